/*
 * Builds polylines, circles and ellipses in the active document and hands the new entity back
 * through a reference argument. The polyline routes share one helper that copies a 1-based vertex
 * array into a new entity; width, closing, turns and bulges are then applied to the entity the
 * document holds. Where an entity is linked to a line number, that comes after its geometry is
 * finished. The caller's pointer is assigned only when an entity was made, so without an active
 * document it stays as it was.
 */
#include "cad/drawing/cadpoly.h"

#include <cmath>

#include "bending/types/envelope.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadselect.h"
#include "cad/drawing/cadstyle.h"

namespace cad {

namespace {

using platform::cad::entitykind;
using platform::cad::point;

bool icad() { return cg.isintellicadhost != 0; }
constexpr double pi5 = 3.14159;
double radians(double degrees) { return degrees * pi5 / 180; }

// Element 0 is a filler, so an array of four elements holds three vertices; an empty array counts
// as none instead of wrapping below zero.
std::size_t vertexcount(const vertexarray& points) { return points.empty() ? 0 : points.size() - 1; }

// The polyline the application adds through vertices 1..n; nullptr when it refuses (no
// drawing, no vertex).
entity* addpolyline(entitykind kind, const vertexarray& points, bool keepz) {
  platform::cad::document* d = activedocument();
  const std::size_t n = vertexcount(points);
  if (!d || n == 0) return nullptr;
  entity e;
  e.kind = kind;
  for (std::size_t i = 1; i <= n; ++i) e.points.push_back({points[i].x, points[i].y, keepz ? points[i].z : 0});
  e.bulges.assign(n, 0);
  return &d->add(std::move(e));
}

// The width of every segment (IntelliCAD) or the constant width (AutoCAD).
void setwidth(entity& e, double width) {
  if (icad()) {
    e.startwidths.assign(e.points.size(), width);
    e.endwidths.assign(e.points.size(), width);
  } else {
    e.constantwidth = width;
  }
}

// The bulge of segment i (1-based); a segment the polyline does not have is refused.
void setbulge(entity& e, std::size_t i, double bulge) {
  // i may equal the number of vertices: that is the closing segment from the last vertex back to
  // the first. The resize fills the list with zeros where cadaddpolyline3d has emptied it.
  if (i < 1 || i > e.points.size()) return;
  e.bulges.resize(e.points.size(), 0);
  e.bulges[i - 1] = bulge;
}

void turn(entity& e, const point& base, double degrees) {
  if (platform::cad::document* d = activedocument()) d->rotate(e, base, radians(degrees));
}

void update() {
  if (platform::cad::document* d = activedocument()) d->modified = true;
}

}  // namespace

void cadaddlwpoly(flag textflag, double angle1, double x0, double y0, std::int32_t lineno, const vertexarray& points,
                  double angle2, entity*& e, double width, std::int16_t colour, flag closed) {
  (void)nocolourchange(colour);
  if (!cg.cadprefline52) width = 0;
  entity* p = addpolyline(entitykind::lwpolyline, points, false);
  if (!p) return;
  if (width > 0) setwidth(*p, width);
  if (closed && vertexcount(points) > 2) p->closed = true;
  // The first vertex is the centre here, so it stays put, and the second turn carries the already
  // turned shape round (x0, y0). points[1] exists, since an array without vertices was refused
  // above.
  if (angle1 != 0) turn(*p, {points[1].x, points[1].y, 0}, angle1);
  if (angle2 != 0) turn(*p, {x0, y0, 0}, angle2);
  update();
  if (lineno >= 1) cadlinkentity(p, std::to_string(lineno), textflag);
  e = p;
  cadlastlwpolyline = p->handle;
}

void cadaddpolylinepts(flag textflag, double angle1, double x0, double y0, std::int32_t lineno,
                       const vertexarray& points, double angle2, entity*& e, double width, std::int16_t colour) {
  cadaddlwpoly(textflag, angle1, x0, y0, lineno, points, angle2, e, width, colour, core::flagtrue);
}

void cadaddoutline(std::int32_t lineno, const vertexarray& points, double angle, entity*& e, double width,
                   std::int16_t colour) {
  const double x0 = points.size() > 1 ? points[1].x : 0, y0 = points.size() > 1 ? points[1].y : 0;
  cadaddpolylinepts(0, 0, x0, y0, lineno, points, angle, e, width, colour);
}

void cadaddpolyline3d(double angle1, double x0, double y0, double z0, std::int32_t lineno, const vertexarray& points,
                      const bulgearray& bulges, double angle2, entity*& e, double width, std::int16_t colour,
                      flag closed, flag textflag) {
  (void)nocolourchange(colour);
  (void)z0;  // turns happen in the drawing plane
  bool three = false;
  // One vertex off the plane is enough to make the whole polyline 3-D, and then width and bulges
  // are left out.
  for (std::size_t i = 1; i < points.size(); ++i)
    if (points[i].z != 0) {
      three = true;
      break;
    }
  if (!cg.cadprefline52) width = 0;
  entity* p = addpolyline(three ? entitykind::polyline3d : entitykind::polyline, points, three);
  if (!p) return;
  if (!three) {
    p->bulges.clear();
    if (width > 0) setwidth(*p, width);
  }
  if (closed && vertexcount(points) > 2) p->closed = true;
  if (angle1 != 0) turn(*p, {points[1].x, points[1].y, 0}, angle1);
  if (angle2 != 0) turn(*p, {x0, y0, 0}, angle2);
  // Turning leaves a bulge unchanged, as it depends only on the arc's angle. Entries past the last
  // vertex are dropped by setbulge.
  if (!three)
    for (std::size_t i = 1; i < bulges.size(); ++i)
      if (bulges[i] != 0) setbulge(*p, i, bulges[i]);
  update();
  if (lineno > 0) cadlinkentity(p, std::to_string(lineno), textflag);
  e = p;
}

void cadaddpolyline3dwrap(std::int32_t lineno, const vertexarray& points, const bulgearray& bulges, double angle,
                          entity*& e, double width, std::int16_t colour, flag closed, flag textflag) {
  const point first = points.size() > 1 ? points[1] : point{};
  cadaddpolyline3d(0, first.x, first.y, first.z, lineno, points, bulges, angle, e, width, colour, closed, textflag);
}

void cadaddhalfcircle(std::int32_t lineno, double x1, double y1, double x2, double y2, double width,
                      std::int16_t colour, entity*& e) {
  (void)nocolourchange(colour);
  if (!cg.cadprefline52) width = 0;
  entity* p = addpolyline(entitykind::lwpolyline, {{}, {x1, y1, 0}, {x2, y2, 0}}, false);
  if (!p) return;
  if (width > 0) setwidth(*p, width);
  // A bulge is the tangent of a quarter of the arc's angle: for 180 degrees that is tan 45 = 1,
  // and the minus sign makes it clockwise.
  setbulge(*p, 1, -1);
  update();
  if (lineno > 0) cadlinkentity(p, std::to_string(lineno), 0);
  e = p;
  cadsetentitycolor(e, 3);
}

void cadaddhalfcirclewrap(std::int32_t lineno, double x1, double y1, double x2, double y2, double width,
                          std::int16_t colour) {
  entity* e = nullptr;
  cadaddhalfcircle(lineno, x1, y1, x2, y2, width, colour, e);
}

void cadaddcircle(double cx, double cy, const double& radius, entity*& e) {
  platform::cad::document* d = activedocument();
  // The application refuses a circle without a radius.
  if (!d || !(radius > 0)) return;
  entity c;
  c.kind = entitykind::circle;
  c.points = {{cx, cy, 0}};
  c.radius = radius;
  e = &d->add(std::move(c));
}

void cadaddcirclelayer(std::int32_t lineno, double cx, double cy, const double& radius, entity*& e,
                       std::int16_t colour, flag textflag, flag skipmark, std::int32_t kind) {
  (void)nocolourchange(colour);
  entity* c = nullptr;
  cadaddcircle(cx, cy, radius, c);
  if (!c) return;
  e = c;
  cadsetlayer(c, kind);
  update();
  cadlinkentity(c, std::to_string(lineno) + (skipmark ? "  SA" : ""), textflag);
}

void cadaddellipse(std::int32_t lineno, double cx, double cy, const double& semimajor, entity*& e, std::int16_t colour,
                   flag textflag, std::int32_t kind) {
  (void)nocolourchange(colour);
  platform::cad::document* d = activedocument();
  // The application refuses an ellipse without a major axis.
  if (!d || semimajor == 0 || !std::isfinite(semimajor)) return;
  entity el;
  el.kind = entitykind::ellipse;
  el.points = {{cx, cy, 0}};
  el.majoraxis = {semimajor, 0, 0};
  el.ratio = 0.33;
  el.startangle = 0;
  el.endangle = 6.283185307179586;
  entity* p = &d->add(std::move(el));
  e = p;
  cadsetlayer(p, kind);
  update();
  cadlinkentity(p, std::to_string(lineno), textflag);
}

// The pieces are all checked before anything is built, so a refusal adds nothing to the drawing.
// The joined polyline runs from the start piece's outer end, along the bar, to the end piece's
// outer end. It is neither linked nor given a width here, and the pieces themselves stay in the
// drawing.
void cadjoinbarpolyline(entity* startpiece, entity* bar, entity* endpiece, entity*& result) {
  if (startpiece && cadpolyvertexcount(startpiece) != 2) return;
  if (!bar || cadpolyvertexcount(bar) != 2) return;
  if (endpiece && cadpolyvertexcount(endpiece) != 2) return;
  // The bulge of the piece's one segment (index cadindexbase(1) in the application's numbering).
  auto bulgeof = [](const entity* piece) { return piece->bulges.empty() ? 0.0 : piece->bulges[0]; };
  // Each axis is levelled by itself: an outer end at (100.3, 40) against a bar end at (100, 0)
  // becomes (100, 40), which squares up a slightly skewed hook.
  auto snapto = [](point& p, double px, double py) {
    if (std::fabs(p.x - px) < 0.5) p.x = px;
    if (std::fabs(p.y - py) < 0.5) p.y = py;
  };
  vertexarray v(1);
  double s = 0, en = 0;
  const double b1x = cadvertexx(bar, 1), b1y = cadvertexy(bar, 1), b2x = cadvertexx(bar, 2), b2y = cadvertexy(bar, 2);
  if (startpiece) {
    s = bulgeof(startpiece);
    const point p1{cadvertexx(startpiece, 1), cadvertexy(startpiece, 1), 0};
    const point p2{cadvertexx(startpiece, 2), cadvertexy(startpiece, 2), 0};
    point start;
    // The end farther from the bar is the outer one. If that is the second vertex, the piece is
    // run through backwards, and an arc followed the other way needs the opposite bulge sign.
    if (bending::distance2d(p2.x, p2.y, b1x, b1y) < bending::distance2d(p1.x, p1.y, b1x, b1y)) {
      start = p1;
    } else {
      start = p2;
      s = -s;
    }
    snapto(start, b1x, b1y);
    v.push_back(start);
  }
  v.push_back({b1x, b1y, 0});
  v.push_back({b2x, b2y, 0});
  if (endpiece) {
    en = bulgeof(endpiece);
    const point p1{cadvertexx(endpiece, 1), cadvertexy(endpiece, 1), 0};
    const point p2{cadvertexx(endpiece, 2), cadvertexy(endpiece, 2), 0};
    point end;
    // Here the path leaves the bar, so the case is mirrored: a piece whose second vertex lies
    // nearer the bar is the one walked backwards and negated.
    if (bending::distance2d(p2.x, p2.y, b2x, b2y) < bending::distance2d(p1.x, p1.y, b2x, b2y)) {
      end = p1;
      en = -en;
    } else {
      end = p2;
    }
    snapto(end, b2x, b2y);
    v.push_back(end);
  }
  entity* p = addpolyline(entitykind::lwpolyline, v, false);
  if (!p) return;
  const std::size_t n = vertexcount(v);
  if (s != 0) setbulge(*p, 1, s);
  // The last of n vertices ends segment n - 1: with both hooks n is 4 and the end hook is segment
  // 3; without a start hook it is segment 2.
  if (en != 0) setbulge(*p, n - 1, en);
  result = p;
}

}  // namespace cad
