/*
 * Answers questions about drawing entities and moves, turns or scales them. Type questions go
 * through cadentitytype, which turns an entity's kind into the running CAD application's number,
 * and the vertex readers build on that with 1-based indexes. The geometry functions work on plain
 * coordinates, most handing results back through reference parameters. Functions that touch the
 * drawing fetch the active document on each call and do nothing, or return 0, when none is open.
 * cadscaleentity also relies on cadscalebasex and cadscalebasey having been set beforehand.
 */
#include "cad/drawing/cadentities.h"

#include <cmath>
#include <variant>

#include "bending/types/envelope.h"
#include "cad/drawing/cadprefs.h"
#include "core/files.h"
#include "core/text.h"
#include "functions/engine/functioncodes.h"

namespace cad {

namespace {

using platform::cad::entitykind;

bool icad() { return cg.isintellicadhost != 0; }
// Pi to five decimals, used in this file for degrees to radians and back.
constexpr double pi5 = 3.14159;

}  // namespace

platform::cad::document* activedocument() { return platform::cad::app().active.get(); }

// Fills the number table in cg on the first call that finds entitycodesset at 0. The code tests
// below compare with that table without filling it, so their argument should come from here.
std::int32_t cadentitytype(const entity& e) {
  if (!cg.entitycodesset) setcadentitycodes();
  switch (e.kind) {
    case entitykind::line: return cg.entitytypeline;
    case entitykind::arc: return cg.entitytypearc;
    case entitykind::lwpolyline: return cg.entitytypelwpolyline;
    case entitykind::polyline: return cg.entitytypepolyline;
    case entitykind::polyline3d: return cg.entitytype3dpolyline;
    case entitykind::circle: return cg.entitytypecircle;
    case entitykind::ellipse: return cg.entitytypeellipse;
    case entitykind::text: return cg.entitytypetext;
    case entitykind::mtext: return cg.entitytypemtext;
    case entitykind::leader: return cg.entitytypeleader;
    case entitykind::blockref: return cg.entitytypeblockref;
    case entitykind::face3d: return cg.entitytype3dface;
    case entitykind::attribute: return cg.entitytypeattribute;
    case entitykind::xref: return cg.entitytypexref;
    case entitykind::kept: break;  // a kind from elsewhere, kept as read: none the commands know
  }
  return cg.entitytypezero;
}

// --- entity queries ---

flag is3dpolycode(std::int32_t code) { return core::toflag(code == cg.entitytype3dpolyline); }
// Outside IntelliCAD the literal 25 counts as well as the table's number; islwpolycode does the
// same with 24.
flag ispolylinecode(std::int32_t code) { return core::toflag(code == cg.entitytypepolyline || (!icad() && code == 25)); }
flag islwpolycode(std::int32_t code) { return core::toflag(code == cg.entitytypelwpolyline || (!icad() && code == 24)); }

flag cadisclosedlwpoly(const entity* e) {
  return core::toflag(e && islwpolycode(cadentitytype(*e)) && e->closed);
}

std::int32_t cadlwpolyvertexcount(const entity* e) {
  if (!e || !islwpolycode(cadentitytype(*e))) return 0;
  return static_cast<std::int32_t>(e->points.size());
}

std::int32_t cadpolyvertexcount(const entity* e) {
  if (!e) return 0;
  const std::int32_t code = cadentitytype(*e);
  if (ispolylinecode(code) || islwpolycode(code)) return static_cast<std::int32_t>(e->points.size());
  return 0;
}

namespace {
// Vertex n is points[n - 1]; an index below 1 or past the end gives nullptr, which the coordinate
// readers turn into 0.
const platform::cad::point* vertex(const entity* e, std::int32_t n) {
  if (!e || n < 1 || static_cast<std::size_t>(n) > e->points.size()) return nullptr;
  return &e->points[static_cast<std::size_t>(n - 1)];
}
}  // namespace

// A missing vertex and a true coordinate of 0 both read as 0, so a caller that must tell them
// apart checks cadlwpolyvertexcount first.
double cadvertexx(const entity* e, std::int32_t n) {
  if (!e || e->kind != entitykind::lwpolyline) return 0;
  const auto* p = vertex(e, n);
  return p ? p->x : 0;
}

double cadvertexy(const entity* e, std::int32_t n) {
  if (!e || e->kind != entitykind::lwpolyline) return 0;
  const auto* p = vertex(e, n);
  return p ? p->y : 0;
}

namespace {
// The 2-D polyline's vertices, and on the application that exposes them the 3-D polyline's.
const platform::cad::point* vertex3d(const entity* e, std::int32_t n) {
  if (!e) return nullptr;
  const std::int32_t code = cadentitytype(*e);
  // On IntelliCAD a 3-D polyline falls through to nullptr, so its coordinates read as 0.
  if (!icad() && is3dpolycode(code)) return vertex(e, n);
  if (ispolylinecode(code)) return vertex(e, n);
  return nullptr;
}
}  // namespace

double cadvertexx3d(const entity* e, std::int32_t n) {
  const auto* p = vertex3d(e, n);
  return p ? p->x : 0;
}

double cadvertexy3d(const entity* e, std::int32_t n) {
  const auto* p = vertex3d(e, n);
  return p ? p->y : 0;
}

double cadvertexz(const entity* e, std::int32_t n) {
  if (!e || icad() || !is3dpolycode(cadentitytype(*e))) return 0;
  const auto* p = vertex(e, n);
  return p ? p->z : 0;
}

// Takes the lowest vertex, the leftmost of equally low ones, as base point and returns the angle
// in degrees of one of the two edges meeting there. For (0,0), (4,0), (4,2), (0,2) the base is
// (0,0), the edge slopes are 0 and 999999, and the angle is 0. Without lightweight polyline
// vertices the three outputs keep the caller's values.
void cadentityangle(const entity* e, double& x, double& y, double& angle) {
  const std::int32_t n = cadlwpolyvertexcount(e);
  if (n < 1) return;
  std::int32_t base = 1;
  for (std::int32_t i = 2; i <= n; ++i) {
    const double yi = cadvertexy(e, i), yb = cadvertexy(e, base);
    if (yi < yb || (yi == yb && cadvertexx(e, i) < cadvertexx(e, base))) base = i;
  }
  // The neighbours wrap round the ends, so the first and last vertex count as joined whether or
  // not the polyline is flagged closed.
  const std::int32_t next = base == n ? 1 : base + 1;
  const std::int32_t prev = base == 1 ? n : base - 1;
  const double bx = cadvertexx(e, base), by = cadvertexy(e, base);
  auto slope = [&](std::int32_t v) {
    const double vx = cadvertexx(e, v), vy = cadvertexy(e, v);
    // 999999 stands for a plumb edge, which has no finite slope; it is turned into 90 degrees
    // below.
    return vx == bx ? 999999.0 : (vy - by) / (vx - bx);
  };
  const double sn = slope(next), sp = slope(prev);
  double s;
  // An edge rising to the left is passed over for the other one; of two edges that do not fall,
  // the flatter wins.
  if (sn < 0) s = sp;
  else if (sp < 0) s = sn;
  else s = sn < sp ? sn : sp;
  angle = s == 999999.0 ? 90 : std::atan(s) * 180 / pi5;
  x = bx;
  y = by;
}

// The four outputs change only when a box is found, so callers should give them starting values.
void cadentitybbox(const entity* e, double& minx, double& maxx, double& miny, double& maxy) {
  platform::cad::document* d = activedocument();
  if (!e || !d) return;
  const auto b = d->boundingbox(*e);
  if (!b) return;
  minx = b->min.x;
  maxx = b->max.x;
  miny = b->min.y;
  maxy = b->max.y;
}

flag nearlyequal(double a, double b) { return core::toflag(std::fabs(a - b) < 0.000001); }
flag withintol(double a, double b, double tolerance) { return core::toflag(std::fabs(a - b) < tolerance); }

// --- plane geometry ---

double pointlinedistance(double px, double py, const double& x1, const double& y1, const double& x2,
                         const double& y2) {
  // The distance is to the endless line through the two points, not to the segment. Plumb and
  // level lines are handled first because the general case divides by x2 - x1 and by m.
  if (x1 == x2) return std::fabs(px - x1);
  if (y1 == y2) return std::fabs(py - y1);
  const double m = (y2 - y1) / (x2 - x1), c = y1 - m * x1;
  const double mp = -1 / m, cp = py - mp * px;
  // The foot of the perpendicular is where the two lines cross. For the line (0,0)-(2,2) and the
  // point (2,0), m is 1, mp is -1 and cp is 2, so the foot is (1,1) and the distance about 1.414.
  const double x = (cp - c) / (m - mp), y = mp * x + cp;
  return bending::distance2d(x, y, px, py);
}

flag segmentsperpendicular(const double& x1, const double& y1, const double& x2, const double& y2,
                           const double& x3, const double& y3, const double& x4, const double& y4) {
  if (x1 == x2 || y1 == y2) return core::toflag(x3 == x4 || y3 == y4);
  const double m1 = (y2 - y1) / (x2 - x1);
  const double m2 = x3 != x4 ? (y4 - y3) / (x4 - x3) : 0;
  // Perpendicular slopes satisfy m1 = -1 / m2, so the sum is near 0: slopes 2 and -0.5 give 2 - 2
  // = 0. A level or plumb second segment has m2 = 0, and 999999 then answers no without dividing
  // by it.
  const double measure = m2 == 0 ? 999999 : std::fabs(m1 + 1 / m2);
  return core::toflag(measure < 0.001);
}

flag cadisrectangle(const entity* e) {
  // Exactly four vertices are required, so an outline that repeats its first point as a fifth
  // vertex is not taken as a rectangle.
  if (!e || !islwpolycode(cadentitytype(*e)) || cadlwpolyvertexcount(e) != 4) return 0;
  double x[5], y[5];
  for (int i = 1; i <= 4; ++i) {
    x[i] = cadvertexx(e, i);
    y[i] = cadvertexy(e, i);
  }
  if (!segmentsperpendicular(x[1], y[1], x[2], y[2], x[2], y[2], x[3], y[3])) return 0;
  return core::toflag(segmentsperpendicular(x[2], y[2], x[3], y[3], x[3], y[3], x[4], y[4]) &&
                      segmentsperpendicular(x[3], y[3], x[4], y[4], x[4], y[4], x[1], y[1]));
}

// Gives the point d from the first point towards the second. The distance is not limited to the
// segment, and a negative d goes backwards.
void pointalongline(const double& x1, const double& y1, const double& x2, const double& y2, double& x, double& y,
                    const double& d) {
  if (x1 == x2) {
    x = x1;
    y = y1 < y2 ? y1 + d : y1 - d;
  } else if (y1 == y2) {
    y = y1;
    x = x1 < x2 ? x1 + d : x1 - d;
  } else {
    // The share of the full length to travel: from (0,0) towards (3,4) with d = 10, t is 10 / 5 =
    // 2 and the point is (6,8).
    const double t = d / bending::distance2d(x1, y1, x2, y2);
    x = x1 + (x2 - x1) * t;
    y = y1 + (y2 - y1) * t;
  }
}

// Shifts both ends by d at right angles to the segment. A positive d moves a plumb segment right,
// a level one up and a slanted one to the side of growing x, whichever end comes first.
void offsetsegment(const double& x1, const double& y1, const double& x2, const double& y2, double& ax, double& ay,
                   double& bx, double& by, const double& d) {
  if (x1 == x2) {
    ax = x1 + d, ay = y1, bx = x2 + d, by = y2;
  } else if (y1 == y2) {
    ax = x1, ay = y1 + d, bx = x2, by = y2 + d;
  } else {
    const double mp = -1 / ((y2 - y1) / (x2 - x1));
    // The helper point 100 to the right only sets the direction. For (0,0)-(4,4), mp is -1, so d =
    // 1.414 moves each end by about (1,-1).
    pointalongline(x1, y1, x1 + 100, y1 + 100 * mp, ax, ay, d);
    pointalongline(x2, y2, x2 + 100, y2 + 100 * mp, bx, by, d);
  }
}

void columnplanoffsets(double colx, double floorheight, double nextx, double offsetright, double offsetleft,
                       double offsettop, double offsetbottom, double coly, double nexty, double& dx1, double& dy1,
                       double& dx2, double& dy2) {
  const double sx = offsetright - offsetleft;
  double w = nextx + sx;
  if (colx > w) w = colx;
  // The larger of the column's own extent and the next one plus the shift sets the clearance. With
  // colx 10, nextx 12, offsetright 2 and offsetleft 1, sx is 1, w is 13, dx1 is 12 x 1.3 = 15.6
  // and dx2 is 16.6.
  dx1 = (w - sx) * 1.3;
  dx2 = sx + dx1;
  const double sy = offsettop - offsetbottom;
  double h = nexty + sy;
  if (coly > h) h = coly;
  // The y offsets are measured down from floorheight and get no 1.3 factor.
  dy1 = floorheight - h;
  dy2 = sy + dy1;
}

void cadmoveentity(double dx, double dy, entity* e) {
  platform::cad::document* d = activedocument();
  if (e && d) d->move(*e, {0, 0, 0}, {dx, dy, 0});
}

// The angle is in degrees and is converted for the document call; a blank or unknown handle
// changes nothing.
void cadrotateentity(double x, double y, double angle, const std::string& handle) {
  if (angle == 0 || core::isblanktext(handle)) return;
  platform::cad::document* d = activedocument();
  if (!d) return;
  if (entity* e = d->byhandle(core::trimvariant(handle))) d->rotate(*e, {x, y, 0}, angle * pi5 / 180);
}

void cadscaleentity(const std::string& handle) {
  // A preference of 1 or less means no scaling at all, so this path never shrinks an entity.
  if (cg.cadprefline49 > 1) cadscaleentityhost(handle, cg.cadprefline49, cadscalebasex, cadscalebasey);
}

void cadscaleentityhost(const std::string& handle, double factor, double bx, double by) {
  if (core::isblanktext(handle)) return;
  platform::cad::document* d = activedocument();
  if (!d) return;
  if (entity* e = d->byhandle(core::trimvariant(handle))) d->scale(*e, {bx, by, 0}, factor);
}

flag isgeneratedline(store::barline& line) {
  return core::toflag(!functions::iscalcfunctionline(line) && line.functiongroup != 0);
}

// --- command line, system variables and status ---

void cadcancelcommand(const std::string& text) {
  if (platform::cad::app().picks) platform::cad::app().picks->prompt(text);
}

namespace {
// Writes value when set is nonzero, otherwise reads into it. A variable that is absent or does not
// hold an integer leaves value as it was, so the caller's starting value acts as the default.
void variable(const char* name, std::int16_t& value, flag set) {
  platform::cad::document* d = activedocument();
  if (!d) return;
  if (set) {
    d->setvariable(name, static_cast<std::int32_t>(value));
    return;
  }
  if (const auto v = d->getvariable(name))
    if (const auto* i = std::get_if<std::int32_t>(&*v)) value = static_cast<std::int16_t>(*i);
}
}  // namespace

void cadblipmode(std::int16_t& value, flag set) { variable("BLIPMODE", value, set); }
void cadsetorthomode(std::int16_t& value, flag set) { variable("ORTHOMODE", value, set); }

void cadregen() {
  // A Y from the 41st character of this settings line onwards turns regeneration off.
  if (core::sametextignorecase(core::trimvariant(cg.cadparmslines[85].substr(40)), "Y")) return;
  platform::cad::document* d = activedocument();
  if (d && platform::cad::app().picks) platform::cad::app().picks->regenerate(*d);
}

double cadcurrenttextheight() {
  platform::cad::document* d = activedocument();
  if (!d) return 0;
  const platform::cad::textstyle* s = d->style(d->activestyle);
  if (!s) return 0;
  // A style height of 0 means the height is not fixed, so the last height used is taken.
  return s->height != 0 ? s->height : s->lastheight;
}

void cadstatuspleasewait() { core::showdisplaybox("Please Wait . . .", 0.3f); }
void cadstatusalldone() { core::showdisplaybox("All Done", 0.3f); }

std::string tickstocommas(const std::string& text) { return core::replaceall(text, "`", ","); }

}  // namespace cad
