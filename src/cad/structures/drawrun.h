#pragma once
// The run drawer: one run of bars of a structure function drawn as its stock pieces with the
// hooks at its ends and the run's spacing label.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace platform::cad {
class document;
struct entity;
}  // namespace platform::cad

namespace cad {

using core::flag;

// Whether the text stands on another text of the drawing: their boxes overlap or come nearer
// than a fifth of the smaller text height, where the letters of one would touch the other.
bool overprints(const platform::cad::document& d, const platform::cad::entity& label);
// Whether a side of a closed outline of the drawing (a structure's or an opening's) runs through
// the text's box, its descenders the given share of its height below the baseline.
bool crossedbyoutline(const platform::cad::document& d, const platform::cad::entity& label, double descent = 0.25);
// The label of a range's piece (x1, y1)-(x2, y2), by its handle, measured as it is drawn, kept
// where it stands when it stands free there (on no other text, crossed by no outline's side and
// by no bar, line or leader, and nearer its own piece than any other structure's bars or
// outline); else moved to the nearest such place within two of its heights of the piece: in
// line with the piece past either end, then beside it on either side from its middle outward;
// at its own height, then at three quarters and half of it; failing that, to the nearest free
// place outside its outline, with a leader from its piece. A piece near other structures is
// labelled alike whatever else lies beyond them.
void standclearalong(const std::string& handle, double x1, double y1, double x2, double y2);

// The text of a run's spacing label: "@ " and the spacing's length text (the spacing in drawing
// units), the run count in front when sg.runcountdrawn is above 1.
std::string runspacinglabel(double spacing, double unitsfactor);
// The height of a run's labels: the release's text height, else the preference's.
double runlabelheight();
// A label at (x, y) reading at the angle (degrees), linked to the call number, moved on by
// (stepx, stepy) a step at a time, at most twelve, while it would print over another text or a
// side of an outline runs through it. Its handle.
std::string drawlabelclear(const std::string& text, double x, double y, double degrees, double height,
                           std::int32_t callno, double stepx, double stepy);

// Draws one run from (x1, y1) towards (x2, y2) (drawing units), turned by rotation degrees
// about the start: full stock pieces lapped, the short piece last (firstbarlen, when above 0,
// is the first piece's length), every second piece beside the line by 1.5 bar diameters; hook
// legs at the ends by the hook kind (0 a 90-degree leg, 1 a half circle, 2 a 135-degree leg;
// the end's own kind when the hooks differ), joined to the end pieces; the run labelled with its
// spacing (the run count in front when sg.runcountdrawn is above 1). Everything drawn is linked
// to the call number. With the range-of-bars flag, while a range is laid, the piece's bars are
// also appended to newlines as generated lines (one line a bar length, hooked where its end
// carries a hook); a held-back piece of a group is drawn without its label. Without the flag
// no line is appended.
void caddrawbarrunwrap(std::vector<store::barline>& barlines, std::int32_t lineindex, double rotation,
                       std::int32_t callno, double unitsfactor, double x1, double y1, double x2, double y2,
                       double runlength, double stock, double lap, double fullcount, double shortlength,
                       double sizenumber, double bardiameter, flag rangflag, std::vector<store::barline>& newlines,
                       flag grouped, double firstbarlen, double hook1, double hook2, double spacing,
                       double startextension, double endextension, std::int32_t adjust, std::int32_t hookkind,
                       flag hooksdiffer, std::int32_t endhookkind, double groupend, flag wholestructure,
                       std::int32_t last);

}  // namespace cad
