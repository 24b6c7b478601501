/*
 * Draws leaders and bar mark labels into the active document. A leader's points are squared up
 * first, then the entity is added, put on its layer and, through cadaddleader, linked to its call
 * number. A mark label is sized and placed from the segment, the bar width and the gap between
 * bars. It is then either drawn as text or, for a collected range label, appended to the shared
 * ranglabels table, which keeps growing until resetranglabels is called.
 */
#include "cad/drawing/cadleader.h"

#include <cmath>
#include <variant>

#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/cadtext.h"
#include "core/text.h"

namespace cad {

namespace {

constexpr double pi5 = 3.14159;
bool icad() { return cg.isintellicadhost != 0; }

// The variable may be held as a real or an integer, so both are accepted; 0 means no usable size.
double dimasz(platform::cad::document& d) {
  if (const auto v = d.getvariable("DIMASZ")) {
    if (const auto* r = std::get_if<double>(&*v)) return *r;
    if (const auto* i = std::get_if<std::int32_t>(&*v)) return *i;
  }
  return 0;
}

}  // namespace

// The squaring is done in the caller's own vector, so the corrected points are visible after the
// call. With no point or no open document, leader keeps the value passed in.
void cadleaderdraw(leaderpoints& points, entity*& leader, double arrowsize, flag keeppoints, std::int32_t layerno) {
  const std::size_t n = points.empty() ? 0 : points.size() - 1;
  if (!keeppoints)
    for (std::size_t i = 2; i <= n; ++i) {
      platform::cad::point& p = points[i];
      // The previous point has already been corrected, so a shift carries on along the leader.
      const platform::cad::point& q = points[i - 1];
      const bool samex = nearlyequal(p.x, q.x) != 0, samey = nearlyequal(p.y, q.y) != 0;
      if (samex) p.x = q.x;
      if (samey) p.y = q.y;
      if (!samex && !samey) {
        // Neither difference is near 0 here, so the division holds. From (0,0) to (10,1) the angle
        // is about 5.7 degrees, under 15, and the second point becomes (10,0); angles from 15 to
        // 75 stay as drawn.
        const double a = std::atan(std::fabs(p.y - q.y) / std::fabs(p.x - q.x)) * 180 / pi5;
        if (a < 15) p.y = q.y;
        else if (a > 75) p.x = q.x;
      }
    }
  platform::cad::document* d = activedocument();
  if (!d || n == 0) return;
  entity e;
  e.kind = platform::cad::entitykind::leader;
  for (std::size_t i = 1; i <= n; ++i) e.points.push_back({points[i].x, points[i].y, 0});
  if (icad()) {
    // IntelliCAD takes the arrow size through the drawing's dimension style.
    const double size = cg.cadprefline60 ? dimasz(*d) : arrowsize;
    if (size > 0) e.arrowsize = size;
    e.leadertype = 2;
  } else {
    e.leadertype = cg.cadprefline129 ? 3 : 2;
    double size = arrowsize;
    // DIMASZ replaces the passed size only when it is above 0, whereas the IntelliCAD branch takes
    // it even when it is 0.
    if (cg.cadprefline60 && dimasz(*d) > 0) size = dimasz(*d);
    if (size > 0) e.arrowsize = size;
  }
  // The pointer refers to the entity stored in the document, since e has been moved from.
  leader = &d->add(std::move(e));
  cadsetlayer(leader, layerno);
}

void cadaddleader(leaderpoints& points, std::int32_t callno, flag linkflag, double arrowsize, flag keeppoints,
                  std::int32_t layerno) {
  entity* leader = nullptr;
  cadleaderdraw(points, leader, arrowsize, keeppoints, layerno);
  // A call number of 0 draws the leader but stores no link, because cadentityxdata ignores a link
  // text worth 0.
  if (leader) cadlinkentity(leader, std::to_string(callno), linkflag);
}

void cadmarklabeltext(flag collectonly, flag rangelabel, double x1, double y1, double x2, const double& y2,
                      std::string& labeltext, std::int16_t& flagvariable, double calloutindex, bool kept,
                      bool alongsegment, double gap, double barwidth, std::int16_t, std::string& handletext,
                      std::int32_t count, flag skipdrawing, double extravalue, std::int32_t extracount,
                      flag extraflag) {
  // Cleared before the early returns, so an empty handle tells the caller that no text was drawn.
  handletext.clear();
  if (cg.cadprefline38) return;
  // The fixed text overwrites the caller's label and lets a range label with blank text pass the
  // next test and still be collected.
  if (collectonly && rangelabel) labeltext = "Mk402-02";
  if (core::isblanktext(labeltext)) return;
  double h = cadcurrenttextheight();
  double f = 2, o = 0;
  // A positive factor here sets the height outright and bypasses the fitting to the gap.
  if (cg.cadprefline43 > 0) {
    h = cg.cadprefline43 * h;
  } else if ((rangelabel && (cg.cadprefline119 == "N" || !cg.cadprefline117 || cg.cadprefline15 > 1)) ||
             (!rangelabel && cg.cadprefline14 > 1)) {
    if (gap == 0) {
      h = h * 0.5;
    } else {
      // Text taller than the clear space between bars shrinks to 80 percent of it. With gap 10,
      // barwidth 2 and h 12, h becomes 6.4 and o is (10 - 8.4) / 2 = 0.8, which at factor 1
      // centres the text between the bar faces.
      if (gap - barwidth < h) h = std::fabs((gap - barwidth) * 0.8);
      f = 1;
      const double factor = cg.cadprefline48 > 0 && cg.cadprefline48 <= 1 ? cg.cadprefline48 : 1;
      o = std::fabs((gap - (h + barwidth)) * 0.5) * factor;
    }
  }
  const bool horizontal = nearlyequal(y1, y2) != 0;
  const bool vertical = !horizontal && nearlyequal(x1, x2) != 0;
  const double chars = static_cast<double>(labeltext.size());
  const bool quantityplacement = cg.cadprefline117 && rangelabel && cg.cadprefline15 == 1 &&
                                 (cg.pendingrangecount > 1 || count > 1);
  double px = x1, py = y1, a = 0;
  if (alongsegment) {
    if (horizontal) {
      // Centring counts each character as h wide: five characters at height 2 start 5 left of the
      // middle.
      px = quantityplacement ? (x1 + (x2 - x1) * 0.5) + 4 * barwidth : (x1 + (x2 - x1) * 0.5) - chars * 0.5 * h;
      py = barwidth * 0.5 * f + y1 + o;
    } else if (vertical) {
      py = quantityplacement ? (y1 + (y2 - y1) * 0.5) + 4 * barwidth : (y1 + (y2 - y1) * 0.5) - chars * 0.5 * h;
      px = x1 - (barwidth * 0.5 * f + o);
      // This angle is in radians, unlike the degrees cadrotateentity takes.
      a = pi5 / 2;
    } else {
      px = x1 + (x2 - x1) * 0.5;
      py = y1 + (y2 - y1) * 0.5 + barwidth * 0.5 * f + o;
      a = std::atan((y2 - y1) / (x2 - x1));
    }
  }
  if (collectonly && rangelabel) {
    ++ranglabelcount;
    // One slot more than the count keeps element 0 unused.
    ranglabels.resize(static_cast<std::size_t>(ranglabelcount) + 1);
    ranglabelrecord& r = ranglabels[static_cast<std::size_t>(ranglabelcount)];
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    // The record holds blanks rather than the label text passed in.
    r.text = std::string(20, ' ');
    r.flag = flagvariable;
    r.calloutindex = core::clng32(calloutindex);
    r.kept = kept;
    r.alongsegment = alongsegment;
    r.gap = gap;
    r.barwidth = barwidth;
    r.barcount = cg.pendingrangecount;
    if (extracount > 1 || extraflag) {
      r.extravalue = extravalue;
      r.extracount = extracount;
    }
    return;
  }
  // Collected labels have returned already, so skipdrawing affects only labels that would be drawn
  // now.
  if (skipdrawing) return;
  flag error = static_cast<flag>(flagvariable);
  cadaddtext(0, 0, px, py, labeltext, h, error, -1, core::clng32(calloutindex), handletext, 0, a);
  flagvariable = error;
}

}  // namespace cad
