#include "cad/bars/stretch.h"

#include <algorithm>
#include <cmath>

#include "bending/paths/barpath.h"
#include "bending/types/bendtypes.h"
#include "bending/types/envelope.h"
#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/bars/startdirection.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/cadpick.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

bool lwpoly(const entity* e) { return islwpolycode(cadentitytype(*e)) != 0; }
platform::cad::point vertex(const entity* e, std::int32_t i) {
  return lwpoly(e) ? platform::cad::point{cadvertexx(e, i), cadvertexy(e, i), 0}
                   : platform::cad::point{cadvertexx3d(e, i), cadvertexy3d(e, i), 0};
}

}  // namespace

void drawplainbar(const std::string& path, store::barline& line, double x1, double y1, double x2, double y2,
                  bool askview, entity*& e) {
  // A generated line's bar stays a drawing of its own: the line's call number is its function
  // line's callout.
  const bool tied = line.functiongroup <= 0;
  if (tied && line.callno < 1) line.callno = static_cast<std::int16_t>(Callnohigh() + 1);
  platform::cad::document* d = activedocument();
  const std::size_t before = d ? d->count() : 0;
  drawbaroptions o;
  o.link = core::toflag(tied);
  o.askview = askview;
  std::string none;
  e = nullptr;
  caddrawbentbar(path, line, x1, y1, x2, y2, o, e, none);
  if (!d || !tied) return;
  // The label is written without a link outside a callout: it is tied here, as the bar is.
  const std::vector<std::string> handles(d->order().begin() + static_cast<std::ptrdiff_t>(std::min(before, d->count())),
                                         d->order().end());
  for (const auto& h : handles) {
    entity* t = d->byhandle(h);
    if (!t || (t->kind != platform::cad::entitykind::text && t->kind != platform::cad::entitykind::mtext)) continue;
    std::string other, mark;
    cadreadcalloutxdata(t, other, mark);
    if (core::isblanktext(other)) cadlinkentity(t, std::to_string(line.callno), 0);
  }
}

void alignmentpoint(double x1, double y1, double angle, double& x2, double& y2) {
  // The angle is read as an arctangent in the program's degrees plus 180 left of the y axis and
  // plus 360 below the x axis on its right: the point is put so each reads back.
  const double base = angle > 90 && angle < 270 ? 180 : angle >= 270 ? 360 : 0;
  const double r = (angle - base) * core::pi / 180;
  const double sign = base == 180 ? -1 : 1;
  x2 = x1 + sign * std::cos(r);
  y2 = y1 + sign * std::sin(r);
}

bool plainbarplacement(const entity* e, store::barline& line, double& x1, double& y1, double& angle) {
  if (!e) return false;
  const std::int32_t n = cadpolyvertexcount(e);
  if (n < 2) return false;
  const std::string type = core::ucase(core::trimvariant(line.typ));
  const std::string path = barlinebenddims(line);
  std::string drawn;
  entity* none = nullptr;
  drawbaroptions o;
  o.nolabel = core::flagtrue;
  o.returnpath = core::flagtrue;
  caddrawbentbar(path, line, 0, 0, 0, 0, o, none, drawn);
  const platform::cad::point first = vertex(e, 1);
  vertexarray points;
  bulgearray bulges;
  if (bending::isspecialpathtype(type)) {
    walkpointpath(drawn, first.x, first.y, points);
  } else {
    const char startletter = path.empty() ? ' ' : path[0];
    walkbarpath(drawn, first.x, first.y, startdirection(type, startletter, drawn), 0, type, points, bulges);
  }
  if (points.size() != static_cast<std::size_t>(n) + 1) return false;
  const platform::cad::point second = vertex(e, 2);
  const double turn = std::atan2(second.y - first.y, second.x - first.x) -
                      std::atan2(points[2].y - points[1].y, points[2].x - points[1].x);
  // Every vertex where the bar turned by that angle would put it, to a hundredth of the bar.
  const double c = std::cos(turn), s = std::sin(turn);
  const double tolerance = std::max(0.01, drawbardiameter(line) / 100);
  for (std::int32_t i = 1; i <= n; ++i) {
    const double dx = points[static_cast<std::size_t>(i)].x - first.x, dy = points[static_cast<std::size_t>(i)].y - first.y;
    const platform::cad::point v = vertex(e, i);
    if (std::fabs(first.x + dx * c - dy * s - v.x) > tolerance || std::fabs(first.y + dx * s + dy * c - v.y) > tolerance)
      return false;
  }
  x1 = first.x;
  y1 = first.y;
  // In the program's degrees, as the drawing turned the bar.
  angle = turn * 180 / core::pi;
  if (angle < 0) angle += 360;
  if (angle >= 360) angle -= 360;
  return true;
}

void cadnearestpolysegment(std::int32_t& segment, const entity* e, double pickx, double picky, double& length) {
  if (!e) return;
  const std::int32_t n = cadpolyvertexcount(e);
  double best = 999999;
  // A lightweight polyline keeps its vertices apart from a 2-D or 3-D polyline's.
  const bool lw = islwpolycode(cadentitytype(*e)) != 0;
  auto vx = [&](std::int32_t i) { return lw ? cadvertexx(e, i) : cadvertexx3d(e, i); };
  auto vy = [&](std::int32_t i) { return lw ? cadvertexy(e, i) : cadvertexy3d(e, i); };
  for (std::int32_t i = 1; i <= n - 1; ++i) {
    const double x1 = vx(i), y1 = vy(i);
    const double x2 = vx(i + 1), y2 = vy(i + 1);
    double d = pointlinedistance(pickx, picky, x1, y1, x2, y2);
    if (pickx < std::min(x1, x2) || pickx > std::max(x1, x2))
      d = std::max(d, std::min(std::fabs(pickx - x1), std::fabs(pickx - x2)));
    if (picky < std::min(y1, y2) || picky > std::max(y1, y2))
      d = std::max(d, std::min(std::fabs(picky - y1), std::fabs(picky - y2)));
    if (d < best) {
      segment = i;
      best = d;
      length = bending::distance2d(x1, y1, x2, y2);
    }
  }
}

void barstretchedit(double& pickx, double& picky, const entity* e, store::barline& line, double basex,
                    double& basey, double& secondx, double& secondy, core::flag& ok, std::string& message) {
  ok = core::flagfalse;
  const bool bent = bending::linehasbendtype(line);
  std::int16_t k = 0;
  if (bent) {
    std::int32_t s = 0;
    double seglength = 0;
    cadnearestpolysegment(s, e, pickx, picky, seglength);
    std::string path = barlinebenddims(line), drawn;
    entity* none = nullptr;
    drawbaroptions o;
    o.nolabel = core::flagtrue;
    o.returnpath = core::flagtrue;
    caddrawbentbar(path, line, 0, 0, 0, 0, o, none, drawn);
    const std::size_t at = 11 * static_cast<std::size_t>(std::max(s - 1, 0));
    if (s >= 1 && at < drawn.size()) k = bending::dimensionletterindex(drawn.substr(at, 1));
    // A bend's arc or chord, or a segment past the path, names no dimension to change.
    if (k < 1 || k > 12) {
      message = stretchbendmessage;
      return;
    }
  }
  const double factor = settings::gs.isimperiallengths ? 4 : 1;
  auto change = static_cast<std::int32_t>(core::roundhalfeven(bending::distance2d(basex, basey, secondx, secondy) * factor));
  if (secondx < basex || (secondx == basex && secondy < basey)) {
    if (platform::msgbox("Decrease length?", platform::yesno, "Bar Stretch Edit") == platform::resyes) change = -change;
  }
  if (change == 0) {
    message = stretchzeromessage;
    return;
  }
  if (bent) {
    auto& v = line.dim[static_cast<std::size_t>(k)];
    if (v + change <= 0) {
      message = stretchdimensionmessage;
      return;
    }
    v += change;
  } else {
    if (line.taglen + change <= 0) {
      message = stretchlengthmessage;
      return;
    }
    if (settings::gs.isimperiallengths) {
      line.taglen = inchestostoredlength2((line.taglen + change) / factor);
    } else {
      // A metric bar takes the program's metric length rounding: tens of millimetres, five up.
      const auto mm = static_cast<std::int32_t>(std::floor(line.taglen + change + 0.01));
      const std::int32_t units = mm % 10;
      line.taglen = units >= 5 ? mm - units + 10 : mm - units;
    }
  }
  ok = core::flagtrue;
  message.clear();
}

}  // namespace cad
