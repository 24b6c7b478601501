#pragma once
// Where the labels of a structure's pieces stand. A place is free when the label's box (its ink
// as the widest renderer draws it, asdrawnwidest, as every other text is measured) stands on no
// other text, no bar, line, leader or outline side runs
// through it or within a tenth of its height of it, and it is nearer its own piece than any
// other piece or structure; where no such place lies beside its piece, the label stands outside
// every outline, joined to its piece by a leader no longer than twenty of its heights that ends
// at its ink and crosses no text, leader or other structure's outline.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad.h"

namespace cad {

struct piecelabel {
  std::string handle;                     // the label's text
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the piece it names
  double diameter = 0;                    // the piece's bar (0: taken from the drawn bars)
  bool leader = true;                     // may stand outside with a leader; else it needs a place beside
  bool spacing = false;                   // a run's spacing: placed after the piece labels
};

// The labels placed together: those with the fewest free places beside their pieces first (the
// piece labels before the others), each taking its nearest free place that none placed before
// it stands on or draws its leader through; a label with none beside its piece goes outside with
// its leader (stacked with the others outside in their pieces' order where nearest places wall
// some in, and smaller where even so it finds none). The outline is the structure's own (its openings are the closed outlines within
// its box); nullptr: the smallest outline holding the piece. The handles of the labels that
// found no place come back: one without a leader and none beside its piece, or one with no
// room even outside.
// How much longer than the window's face a CAD program's stroke font draws a line of text,
// from its insertion point along its reading direction (its letters as high).
inline constexpr double strokefontlonger = 1.13;

// A text's box as the widest of the renderers draws it: the window's (document::boundingbox),
// and the same letters drawn strokefontlonger times as long from the insertion point; nullopt
// for an entity without a box. A label kept clear by these boxes stands clear in the window,
// the printout and a CAD program with a stroke font alike.
std::optional<platform::cad::bbox> asdrawnwidest(const platform::cad::document& d, const platform::cad::entity& e);

// Whether the segment a-b passes through the inside of the box (Liang-Barsky clipping).
bool segmentthroughbox(const platform::cad::point& a, const platform::cad::point& b, const platform::cad::bbox& box);

std::vector<std::string> placepiecelabels(platform::cad::document& d, const std::vector<piecelabel>& labels,
                                          std::int32_t callno, const platform::cad::entity* outline);

}  // namespace cad
