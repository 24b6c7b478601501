/*
 * Lets the user turn, shift and draw leaders from a callout already placed, and moves the view
 * onto a callout. adjustplacedcallout takes rotation first, then the displacement loop, then the
 * leader points; the angle typed in the first stage decides whether the second offers right
 * alignment. Turning and shifting both go through moveall, which reaches the drawn texts by call
 * number. The zoom functions each reduce their input to one rectangle for setview.
 */
#include "cad/callouts/calloutadjust.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/callouts/calloutstate.h"
#include "cad/drawing/cadleader.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadmove.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadtext.h"
#include "cad/drawing/callouttextchoices.h"
#include "core/numbers.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

const std::string crlf = "\r\n";

// Grid lines count from 1, so 0, which stands for no bar line, gives null just as an index past
// the end does.
store::barline* barline(int i) {
  if (i < 1 || i > detailing::dg.n()) return nullptr;
  return &detailing::dg.linearray[static_cast<std::size_t>(i)];
}

void hidescreen(bool hidden) { detailing::actionhooks.hidescreen(hidden); }

// Turns (angle) or moves (dx, dy) every entity of the callout. Right-aligned, each text's right
// end comes where a text of the width given would end.
void moveall(const placedcallout& p, double dx, double dy, double angle, bool rightalign, bool lastrowonly,
             double alignwidth = 0) {
  const double nowidth = rightalign ? alignwidth : 0;
  if (p.onecall) {
    std::int32_t call = p.lastrowcall;
    flag rang = 0;
    if (!lastrowonly) {
      const store::barline* l = barline(p.lastrowbarline);
      if (!l) return;  // the call number is taken from the last row's bar line
      call = l->callno;
      // The flag is set only when the whole callout is handled and its last row's line is a RANG
      // line, whatever the case of the code.
      rang = core::toflag(core::sametextignorecase(core::trimvariant(l->code), "RANG"));
    }
    cadmovecallouttext(call, dx, dy, 0, core::flagtrue, angle, 0, rang, core::toflag(rightalign), nowidth);
    return;
  }
  // Each call number gets the same shift or turn, so the rows of a callout with several numbers
  // keep their places relative to each other.
  for (std::int32_t c : p.distinct)
    cadmovecallouttext(c, dx, dy, 0, core::flagtrue, angle, 0, 0, core::toflag(rightalign), nowidth);
}

// Measured at the callout's own text height. Blank rows are skipped, and with no text at all the
// width is 0.
double widestfirstcolumn(const placedcallout& p) {
  double widest = 0;
  for (const std::string& t : p.firstcolumn) {
    double w = 0, h = 0;
    const std::string text = core::trimvariant(t);
    if (text.empty()) continue;
    cadmeasuretext(text, p.th, w, h);
    widest = std::max(widest, w);
  }
  return widest;
}

}  // namespace

void adjustplacedcallout(const placedcallout& p) {
  const std::int16_t format = cs.calloutformat;
  double a = 0;
  // 1. Rotation.
  if ((format == 6 || format == 9) && cg.cadprefline46 && !p.documentation) {
    const std::string answer = platform::inputbox(
        "Enter the Rotation Angle for this Callout: " + crlf + "(Must be between 0 and (+ or -) 359.99)", "Rotation",
        core::formatnumbertext(core::numtext(co.lastcalloutrotation), "##0.0"));
    a = core::val(answer);
    if (std::fabs(a) < 360) {
      co.lastcalloutrotation = a;
      // A negative angle becomes the same turn counted the other way: -90 gives 270. An entry of 0
      // is remembered but moves nothing.
      double turn = a < 0 ? a + 360 : a;
      if (turn != 0) {
        // With an angle, the reference point goes in the places that otherwise hold dx and dy.
        moveall(p, p.zptx, p.zpty, turn, false, false);
        hidescreen(true);
      }
    }
  }
  // 2. Displacement and leaders.
  const bool line41 = cg.cadprefline41 != 0, line42 = cg.cadprefline42 != 0;
  const bool offered = (format == 6 && (line41 || (line42 && !p.documentation))) ||
                       (format == 8 && p.onecall && cg.cadprefline112 && !p.documentation);
  if (!offered) return;
  hidescreen(true);
  // The base follows each pick, so every shift is measured from the last position: from (10,5),
  // picking (14,5) and then (14,8) moves by (4,0) and then (0,3).
  double bx = p.zptx, by = p.zpty;
  if (line42 && !p.documentation) {
    for (;;) {
      bool rightalign = false;
      std::string prompt = "Adjust Callout - Pick a DISPLACEMENT POINT (Rt-click if done): ";
      if (a == 0)
        prompt = cg.isintellicadhost
                     ? "Adjust Callout - Pick a DISPLACEMENT POINT, Rt-click if done. (To Right Align/Adjust Callout, "
                       "enter 1,1 or 2,2): "
                     : "Adjust Callout - Pick a DISPLACEMENT POINT, Rt-click if done. (To Right Align/Adjust Callout, "
                       "enter 1,1 or 2,2 in the command line, or #1,1 or #2,2 dynamic input): ";
      double px = 0, py = 0;
      flag ok = 0;
      cadpickpointfull(px, py, ok, prompt, bx, by);
      if (!ok) break;
      double widest = 0;
      // These typed points are commands, not places. The base moves left by the widest
      // first-column text: base x 50 and width 12 give px 38, a shift of -12. rightalign must be
      // read before px is overwritten.
      if (a == 0 && ((px == 1 && py == 1) || (px == 2 && py == 2))) {
        rightalign = px == 2;
        widest = widestfirstcolumn(p);
        px = bx - widest;
        py = by;
      }
      moveall(p, px - bx, py - by, 0, format != 8 && rightalign, format == 8, widest);
      bx = px;
      by = py;
    }
  }
  if (line41 || format == 8) {
    // Slot 0 is a filler and picks start at index 1, which is why a size of 3 below means two
    // picked points, the fewest that make a leader.
    leaderpoints points(1);
    double x = 0, y = 0;
    flag ok = 0;
    cadpickpoint(x, y, ok, "Pick STARTING Leader Point (Rt-click if none): ");
    while (ok) {
      points.push_back({x, y, 0});
      const double fx = x, fy = y;
      cadpickpointfull(x, y, ok, "Pick Next Leader Point (Rt-click if done): ", fx, fy);
    }
    if (points.size() >= 3) cadaddleader(points, p.lastrowcall, core::flagtrue, 0.75 * p.th, 0, 2);
  }
  hidescreen(false);
}

namespace {

void setview(double minx, double miny, double maxx, double maxy) {
  platform::cad::document* d = activedocument();
  // An inverted rectangle means there is nothing to show, and the view stays as it is.
  if (!d || minx > maxx || miny > maxy) return;
  const double cx = (minx + maxx) / 2, cy = (miny + maxy) / 2;
  // Fits the larger of the height and the width scaled to 4:3, plus half again: 40 wide by 10 high
  // gives max(10, 30) * 1.5 = 45.
  const double size = std::max(maxy - miny, (maxx - minx) * 0.75) * 1.5;
  d->setvariable("VIEWCTR", core::numtext(cx) + "," + core::numtext(cy));
  d->setvariable("VIEWSIZE", size);
  // The window on screen follows the same view: the size is its height, on a 4:3 window.
  const double halfh = size / 2, halfw = halfh / 0.75;
  platform::cad::app().zoomwindow({cx - halfw, cy - halfh, 0}, {cx + halfw, cy + halfh, 0});
}

}  // namespace

void zoomcallout(std::int32_t callno) {
  platform::cad::document* d = activedocument();
  if (!d || callno <= 0) return;
  // The bounds start inverted so that the first box replaces them. If no linked entity has a box
  // they stay inverted, and setview does nothing.
  double minx = std::numeric_limits<double>::max(), miny = minx, maxx = -minx, maxy = -minx;
  const std::string key = std::to_string(callno);
  for (const std::string& h : d->order()) {
    const entity* e = d->bykey(h);
    if (!e) continue;
    const auto it = e->xdata.find("TrilkCAD");
    if (it == e->xdata.end()) continue;
    bool linked = false;
    // The whole trimmed text must equal the number, so call 12 does not match an entry of 112.
    for (const auto& x : it->second) linked = linked || core::trimvariant(x.text) == key;
    if (!linked) continue;
    if (const auto b = d->boundingbox(*e)) {
      minx = std::min(minx, b->min.x);
      miny = std::min(miny, b->min.y);
      maxx = std::max(maxx, b->max.x);
      maxy = std::max(maxy, b->max.y);
    }
  }
  setview(minx, miny, maxx, maxy);
}

// The two points may be any opposite corners, in either order.
void zoomcalloutbypts(double x1, double y1, double x2, double y2) {
  setview(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

}  // namespace cad
