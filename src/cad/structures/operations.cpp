/*
 * Measures drawing entities and finds where two of them cross by first breaking each into straight
 * segments and arcs, so that three kinds of crossing cover all the pairs: segment with segment,
 * segment with arc, arc with arc. entitylength sums the pieces; intersectwith tries each piece of
 * one entity against each piece of the other and merges the points found. Kinds that pieces does
 * not handle give an empty list, hence length 0 and no crossings. Nothing is kept between calls.
 */
#include "cad/structures/operations.h"

#include <cmath>
#include <numbers>

namespace cad {

namespace {

using platform::cad::entitykind;
using platform::cad::point;

constexpr double pi = std::numbers::pi;
constexpr double tolerance = 1e-9;

// A piece of an entity: a straight segment, or an arc (a full circle when full).
struct piece {
  bool arc = false;
  point a, b;                                   // segment ends
  point centre;                                 // arc
  double radius = 0, start = 0, sweep = 0;      // arc: start angle and counter-clockwise sweep
  bool full = false;
};

double length(const piece& p) {
  if (!p.arc) return std::hypot(p.b.x - p.a.x, p.b.y - p.a.y);
  return p.radius * (p.full ? 2 * pi : p.sweep);
}

// Brings an angle into the range from 0 up to, but not including, 2 pi. The subtracting loop must
// come second: a tiny negative angle plus 2 pi can round to exactly 2 pi, which it then turns into
// 0.
double normalised(double a) {
  while (a < 0) a += 2 * pi;
  while (a >= 2 * pi) a -= 2 * pi;
  return a;
}

// A polyline segment with its bulge (the tangent of a quarter of its included angle).
piece bulged(const point& a, const point& b, double bulge) {
  piece p;
  if (bulge == 0) {
    p.a = a, p.b = b;
    return p;
  }
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  const double angle = 4 * std::atan(bulge);  // signed: negative turns clockwise
  // From (0,0) to (2,0) with bulge 0.4142 the angle is a quarter turn, the radius 1.414 and d 1,
  // so the centre is (1,1), left of the chord. A negative bulge moves it to the right, and an arc
  // of more than half a circle changes the side again.
  const double radius = chord / (2 * std::sin(std::fabs(angle) / 2));
  const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
  // The centre lies on the chord's normal, on the side the arc bends away from.
  const double d = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4));
  const double nx = -(b.y - a.y) / chord, ny = (b.x - a.x) / chord;
  const double side = (std::fabs(angle) < pi) == (angle > 0) ? 1 : -1;
  p.arc = true;
  p.centre = {mx + side * d * nx, my + side * d * ny, 0};
  p.radius = radius;
  const double sa = std::atan2(a.y - p.centre.y, a.x - p.centre.x);
  const double sb = std::atan2(b.y - p.centre.y, b.x - p.centre.x);
  if (angle > 0) {
    p.start = normalised(sa);
    p.sweep = normalised(sb - sa);
  } else {
    // A clockwise arc is stored from its far end, so that start and sweep run counter-clockwise as
    // onarc expects.
    p.start = normalised(sb);
    p.sweep = normalised(sa - sb);
  }
  return p;
}

std::vector<piece> pieces(const entity& e) {
  std::vector<piece> out;
  switch (e.kind) {
    case entitykind::line:
      if (e.points.size() >= 2) out.push_back(bulged(e.points[0], e.points[1], 0));
      break;
    case entitykind::circle: {
      piece p;
      p.arc = p.full = true;
      p.centre = e.points.empty() ? point{} : e.points[0];
      p.radius = e.radius;
      p.sweep = 2 * pi;
      out.push_back(p);
      break;
    }
    case entitykind::arc: {
      piece p;
      p.arc = true;
      p.centre = e.points.empty() ? point{} : e.points[0];
      p.radius = e.radius;
      p.start = normalised(e.startangle);
      p.sweep = normalised(e.endangle - e.startangle);
      // Equal start and end angles mean a whole circle. The sweep stays 0, so length and onarc
      // have to look at full first.
      if (p.sweep == 0) p.full = true;
      out.push_back(p);
      break;
    }
    case entitykind::lwpolyline:
    case entitykind::polyline: {
      const std::size_t n = e.points.size();
      if (n < 2) break;
      const std::size_t segments = e.closed ? n : n - 1;
      for (std::size_t i = 0; i < segments; ++i)
        out.push_back(bulged(e.points[i], e.points[(i + 1) % n], i < e.bulges.size() ? e.bulges[i] : 0));
      break;
    }
    default:
      break;
  }
  return out;
}

// Tests only the direction from the centre, so q must already lie on the circle. A point a hair
// before the start measures almost 2 pi, hence the second comparison.
bool onarc(const piece& p, const point& q) {
  if (p.full) return true;
  const double a = normalised(std::atan2(q.y - p.centre.y, q.x - p.centre.x) - p.start);
  return a <= p.sweep + 1e-9 || a >= 2 * pi - 1e-9;
}

// The parameter of q along the segment (0 at a, 1 at b).
double along(const piece& s, const point& q) {
  const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
  const double l2 = dx * dx + dy * dy;
  return l2 == 0 ? 0 : ((q.x - s.a.x) * dx + (q.y - s.a.y) * dy) / l2;
}

bool onsegment(const piece& s, const point& q, bool endless) {
  if (endless) return true;
  const double t = along(s, q);
  return t >= -tolerance && t <= 1 + tolerance;
}

void segmentsegment(const piece& s, bool sext, const piece& t, bool text, std::vector<point>& out) {
  const double rx = s.b.x - s.a.x, ry = s.b.y - s.a.y, qx = t.b.x - t.a.x, qy = t.b.y - t.a.y;
  const double den = rx * qy - ry * qx;
  if (std::fabs(den) < tolerance) return;  // parallel: no single crossing
  // With s from (0,0) to (4,0) and t from (6,-1) to (6,1), den is 8 and u is 12 / 8 = 1.5: the
  // crossing (6,0) lies beyond s and counts only when sext is set.
  const double u = ((t.a.x - s.a.x) * qy - (t.a.y - s.a.y) * qx) / den;
  const point q{s.a.x + u * rx, s.a.y + u * ry, 0};
  if (onsegment(s, q, sext) && onsegment(t, q, text)) out.push_back(q);
}

void segmentarc(const piece& s, bool sext, const piece& c, std::vector<point>& out) {
  const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
  const double fx = s.a.x - c.centre.x, fy = s.a.y - c.centre.y;
  const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), cc = fx * fx + fy * fy - c.radius * c.radius;
  if (a == 0) return;
  const double disc = b * b - 4 * a * cc;
  if (disc < 0) return;
  const double root = std::sqrt(disc);
  for (double t : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) {
    const point q{s.a.x + t * dx, s.a.y + t * dy, 0};
    if ((sext || (t >= -tolerance && t <= 1 + tolerance)) && onarc(c, q)) out.push_back(q);
    if (disc == 0) break;
  }
}

void arcarc(const piece& p, const piece& q, std::vector<point>& out) {
  const double dx = q.centre.x - p.centre.x, dy = q.centre.y - p.centre.y;
  const double d = std::hypot(dx, dy);
  // Arcs about one centre give no points, even where they coincide; d is a divisor below.
  if (d == 0 || d > p.radius + q.radius || d < std::fabs(p.radius - q.radius)) return;
  // a runs from p's centre to the common chord and h is half that chord: radii of 5 with centres 6
  // apart give a = 3 and h = 4.
  const double a = (p.radius * p.radius - q.radius * q.radius + d * d) / (2 * d);
  const double h = std::sqrt(std::max(0.0, p.radius * p.radius - a * a));
  const double mx = p.centre.x + a * dx / d, my = p.centre.y + a * dy / d;
  for (double sign : {1.0, -1.0}) {
    const point r{mx + sign * h * dy / d, my - sign * h * dx / d, 0};
    if (onarc(p, r) && onarc(q, r)) out.push_back(r);
    if (h == 0) break;
  }
}

// A crossing at a polyline's corner is found on both segments that meet there; this keeps one of
// the two.
void addonce(std::vector<point>& out, const point& p) {
  for (const point& q : out)
    if (std::fabs(q.x - p.x) < 1e-7 && std::fabs(q.y - p.y) < 1e-7) return;
  out.push_back(p);
}

}  // namespace

double entitylength(const entity& e) {
  double total = 0;
  for (const piece& p : pieces(e)) total += length(p);
  return total;
}

std::vector<point> intersectwith(const entity& a, const entity& b, bool extend) {
  std::vector<point> out;
  const std::vector<piece> pa = pieces(a), pb = pieces(b);
  for (const piece& s : pa) {
    std::vector<point> found;
    for (const piece& t : pb) {
      // extend lengthens every straight piece of a, not just the end ones, and never a piece of b.
      // Within one piece of a the points follow b's pieces, not the distance along s.
      if (!s.arc && !t.arc) segmentsegment(s, extend, t, false, found);
      else if (!s.arc) segmentarc(s, extend, t, found);
      else if (!t.arc) segmentarc(t, false, s, found);
      else arcarc(s, t, found);
    }
    for (const point& p : found) addonce(out, p);
  }
  return out;
}

}  // namespace cad
