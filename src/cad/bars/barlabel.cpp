// The label of a drawn bar: its text, its place over the first horizontal leg, its turns, and
// as the line's callout its link and its entry in the callout table.
#include <algorithm>
#include <cmath>

#include "bending/types/bendtypes.h"
#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/cadtext.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/calloutsize.h"
#include "cad/drawing/callouttextchoices.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace cad {

namespace {

std::string sizetext(const store::barline& line) {
  if (!cg.cadprefline77 || (cg.cadprefline93 && bending::linehasbendtype(line))) return "";
  if (core::linesizeisfractionname(line)) {
    std::string s = core::trimvariant(line.szgr);
    if (!settings::gs.isimperialsizes) s += "m";
    if (core::instr(core::ucase(cg.cadtextstyle), "ARIAL") > 0) s += static_cast<char>(216);
    else s += "SM";
    return core::trimvariant(sizegradetext(line.ep, s));
  }
  return barsizecallouttext(core::trimvariant(sizegradetext(line.ep, line.szgr)));
}

std::string rtrim(const std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return s.substr(0, n);
}

}  // namespace

std::string drawnbarlabel(const store::barline& line, bool asthecallout) {
  const std::string s = sizetext(line);
  const std::string mark = core::trimvariant(line.mark);
  const std::string prefix = cg.cadprefline75 ? "MK" : "MK ";
  const std::string length = core::trimvariant(core::formatlength(line.taglen));
  std::string t;
  if (cg.cadprefline83 || asthecallout) {
    t = core::trimvariant(std::to_string(line.qty)) + "-" + s;
    if (!mark.empty()) t += (cg.cadprefline93 ? "" : " ") + prefix + mark;
    else t += "x" + length;
  } else if (!mark.empty()) {
    t = prefix + mark;
  } else {
    t = s + (cg.cadprefline77 || asthecallout ? " x " : "") + length;
  }
  if (asthecallout && !core::isblanktext(line.comment)) t = rtrim(t) + " " + core::trimvariant(line.comment);
  if (cg.cadprefline108) {
    if (line.times > 1) t = std::to_string(line.times) + "x" + t;
    if (line.req > 1) t = std::to_string(line.req) + "x" + t;
  }
  if (cg.cadprefline107 && !core::isblanktext(line.detlabel))
    t = "(" + core::trimvariant(line.detlabel) + ") " + core::trimvariant(t);
  return core::trimvariant(t);
}

void drawbarlabel(store::barline& line, const std::string& placetype, const vertexarray& points, double x1,
                  double y1, double angle, bool asthecallout, std::int32_t callno, bool kept) {
  const std::string text = drawnbarlabel(line, asthecallout || kept);
  const double h = cg.cadprefline72 * core::val(detailing::dg.dwgsettings[1]);
  double w = 0, th = 0;
  cadmeasuretext(text, h, w, th);
  const std::size_t n = points.size() > 1 ? points.size() - 1 : 0;
  std::size_t k = 1;
  if (bending::linehasbendtype(line)) {
    for (std::size_t i = 1; i + 1 <= n; ++i)
      if (lineangledegrees(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y) == 0) {
        k = i;
        break;
      }
  }
  const platform::cad::point a = n >= 1 ? points[1 <= k && k <= n ? k : 1] : platform::cad::point{x1, y1, 0};
  const platform::cad::point b = k + 1 <= n ? points[k + 1] : a;
  double x = a.x + (b.x - a.x - w) / 2;
  double y = a.y + (b.y - a.y) / 2 + h / 2;
  if (placetype == "9" || placetype == "37" || bending::istype37abc(placetype)) {
    x = a.x;
    y = a.y - 2.5 * h;
  } else if (placetype == "T99" || placetype == "SP") {
    y = a.y - 1.5 * h;
  } else if (n >= 2) {
    // A label wider than its leg would have the legs at its ends through it (a short leg between
    // two that rise, and a text height of 300 mm): under the leg, else over or under the whole
    // bar, wherever no leg runs through it.
    const auto crossed = [&](double ty) {
      const double x0 = x, x1b = x + w, y0 = ty - h / 4, y1b = ty + h;
      for (std::size_t i = 1; i < n; ++i) {
        const platform::cad::point &p = points[i], &q = points[i + 1];
        // A segment's box against the label's: the legs of a drawn bar run square or nearly.
        if (std::max(p.x, q.x) > x0 && std::min(p.x, q.x) < x1b && std::max(p.y, q.y) > y0 && std::min(p.y, q.y) < y1b)
          return true;
      }
      return false;
    };
    if (crossed(y)) {
      double top = points[1].y, bottom = points[1].y;
      for (std::size_t i = 1; i <= n; ++i) top = std::max(top, points[i].y), bottom = std::min(bottom, points[i].y);
      for (const double ty : {a.y - 1.5 * h, top + h / 2, bottom - 1.5 * h})
        if (!crossed(ty)) {
          y = ty;
          break;
        }
    }
  }
  std::string handle;
  flag error = 0;
  if (asthecallout) {
    cadcoatingcode = line.ep;
    cadaddtext(x, y, x, y, text, h, error, 0, callno, handle, core::flagtrue, 0);
    line.cadentityhandle = core::padright(core::left(handle, 8), 8);
    const std::int16_t format = cs.calloutformat;
    cs.calloutformat = 11;
    storecalloutrecord(callno, core::flagfalse, x, y, core::flagtrue, core::flagtrue, 0, 0);
    cs.calloutformat = format;
    line.calloutondrawing = core::flagtrue;
  } else if (kept) {
    // The text callout that took the line's number keeps its own first text as its reference.
    const structuretextsscope unnamed;
    cadcoatingcode = line.ep;
    cadaddtext(x, y, x, y, text, h, error, 0, callno, handle, core::flagfalse, 0);
  } else {
    cadaddtext(x, y, x, y, text, h, error, 0, 0, handle, core::flagfalse, 0);
  }
  cadrotateentity(x1, y1, angle, handle);
  if (angle >= 180 && !handle.empty()) {
    platform::cad::document* d = activedocument();
    entity* t = d ? d->byhandle(handle) : nullptr;
    if (t) {
      double minx = 0, maxx = 0, miny = 0, maxy = 0;
      cadentitybbox(t, minx, maxx, miny, maxy);
      cadrotateentity((minx + maxx) / 2, (miny + maxy) / 2, 180, handle);
    }
  }
}

}  // namespace cad
