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

// Whether the text stands on another text of the drawing: their boxes (the ink of their letters
// as the window draws them) overlap or come nearer than a fifth of the smaller text height.
bool overprints(const platform::cad::document& d, const platform::cad::entity& label);
// Whether a side of a closed outline of the drawing (a structure's or an opening's) runs through
// the text's box.
bool crossedbyoutline(const platform::cad::document& d, const platform::cad::entity& label);
// Whether any line of the drawing (an outline's side, a bar, a line, a leader) runs through the
// text's box, but the level sides of the outline given (the edge a header stands over).
bool crossedbyanyline(const platform::cad::document& d, const platform::cad::entity& label,
                      const platform::cad::entity* level = nullptr);
// The label of a piece (x1, y1)-(x2, y2), by its handle, placed as placepiecelabels places a
// range's: kept where it stands free, else the nearest free place beside its piece, else
// outside every outline with a leader to its piece. One that finds no place keeps its height,
// is moved up off any text it stands on (a height and a half at a time, forty at most), and is
// told: its text joins sg.rangbentunplaced and the runs report's note of bent bars' labels.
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
