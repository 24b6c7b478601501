#include "cad/structures/drawrun.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadleader.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadmarker.h"
#include "cad/drawing/cadpoly.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/cadtext.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/rangelabels.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "core/text.h"
#include "detailing/gridstate.h"
#include "units/lengths.h"

namespace cad {

namespace {

constexpr double degree = 3.14159265358979323846 / 180;

struct vec {
  double x = 0, y = 0;
};

// A spacing as its length text. The length field leaves a zero foot blank, which on its own
// reads "-112"; a spacing under a foot is written in inches with its fraction ("11½"") or,
// without a fraction character, with its zero foot ("0-112").
std::string spacingtext(std::int32_t spacing) {
  const std::string t = core::trimvariant(core::formatlengthorinches(spacing));
  if (t.empty() || t[0] != '-') return t;
  const std::string fraction = core::trimvariant(core::formatlengthshortinches(spacing));
  if (!fraction.empty() && fraction.back() == '"' && fraction.find('-') == std::string::npos &&
      core::quarterdigittofraction(core::formatlength(spacing)) != core::trimrightnulsandblanks(core::formatlength(spacing)))
    return fraction;
  return "0" + t;
}

vec along(const vec& a, const vec& b, double d) {
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  if (len == 0) return a;
  return {a.x + (b.x - a.x) * d / len, a.y + (b.y - a.y) * d / len};
}

// A point turned by the run's rotation about its start.
vec turned(const vec& p, const vec& origin, double degrees) {
  if (degrees == 0) return p;
  const double c = std::cos(degrees * degree), s = std::sin(degrees * degree);
  const double dx = p.x - origin.x, dy = p.y - origin.y;
  return {origin.x + dx * c - dy * s, origin.y + dx * s + dy * c};
}

// The hook leg at one end of the bar: from the end point, bent to the bar's left side (as seen
// looking along the run) by the kind's angle.
entity* hookleg(const vec& end, const vec& inward, double length, std::int32_t kind, const vec& origin,
                double rotation, std::int32_t callno, double width) {
  if (length <= 0) return nullptr;
  // Direction from the end back into the bar, and its left normal.
  const double ux = inward.x, uy = inward.y;
  const double nx = -uy, ny = ux;
  vec tip;
  double bulge = 0;
  if (kind == 1) {
    // A half circle of that length: its diameter across the bar's side.
    const double diameter = 2 * length / 3.14159265358979323846;
    tip = {end.x + nx * diameter, end.y + ny * diameter};
    bulge = 1;
  } else if (kind == 2) {
    // 135 degrees: the leg leans back over the bar.
    const double c = std::cos(45 * degree), s = std::sin(45 * degree);
    tip = {end.x + (nx * c + ux * s) * length, end.y + (ny * c + uy * s) * length};
  } else {
    tip = {end.x + nx * length, end.y + ny * length};
  }
  const vec a = turned(tip, origin, rotation), b = turned(end, origin, rotation);
  entity* leg = nullptr;
  cadaddpolylinepts(0, 0, 0, 0, callno, {{}, {a.x, a.y, 0}, {b.x, b.y, 0}}, 0, leg, width, -1);
  if (leg && bulge != 0) {
    leg->bulges.assign(2, 0);
    leg->bulges[0] = bulge;
  }
  return leg;
}

// The box of an entity; a text's as wide as any reader of the drawing may make it: each letter
// as wide as the text is high (times its width factor), the descenders a quarter of the height
// below the baseline, and never less than the drawing's own box. Labels are kept apart by
// these, so they stand clear in whichever font the drawing is shown.
std::optional<platform::cad::bbox> readerbox(const platform::cad::document& d, const entity& e,
                                             double descent = 0.25) {
  auto box = d.boundingbox(e);
  if (!box || e.kind != platform::cad::entitykind::text || e.points.empty() || e.extrusion.z < 0) return box;
  const double h = e.height, factor = e.scalefactor > 0 ? e.scalefactor : 1;
  const double w = static_cast<double>(e.text.size()) * h * factor;
  const double c = std::cos(e.rotation), s = std::sin(e.rotation);
  const platform::cad::point o = e.points[0];
  const double below = h * descent;
  for (const auto& [u, v] : {std::pair{0.0, -below}, std::pair{w, -below}, std::pair{0.0, h}, std::pair{w, h}}) {
    const double x = o.x + u * c - v * s, y = o.y + u * s + v * c;
    box->min.x = std::min(box->min.x, x), box->max.x = std::max(box->max.x, x);
    box->min.y = std::min(box->min.y, y), box->max.y = std::max(box->max.y, y);
  }
  return box;
}

// The deepest descenders a reader gives a text, a third of its height: a label placed clear of
// an outline's sloped side keeps them clear of it too.
constexpr double deepdescent = 1.0 / 3;

// A text that would read upside down (turned past a right angle either way) is turned half a
// turn about its middle: it covers the same place and reads from the left.
void readable(platform::cad::document& d, entity& t) {
  const double pi = 180 * degree;
  double a = std::fmod(t.rotation, 2 * pi);
  if (a < 0) a += 2 * pi;
  if (!(a > pi / 2 + 1e-9 && a < 3 * pi / 2 - 1e-9)) return;
  const auto b = d.boundingbox(t);
  if (!b) return;
  d.rotate(t, {(b->min.x + b->max.x) / 2, (b->min.y + b->max.y) / 2, 0}, pi);
}

}  // namespace

bool overprints(const platform::cad::document& d, const entity& label) {
  const auto mine = readerbox(d, label);
  if (!mine) return false;
  for (const std::string& h : d.order()) {
    const entity* e = d.bykey(h);
    if (!e || e == &label || e->kind != platform::cad::entitykind::text) continue;
    const auto other = readerbox(d, *e);
    if (!other) continue;
    // A text's letters reach a little past its box (descenders, the "@"): boxes nearer than a
    // fifth of the smaller height read as one.
    const double gap = 0.2 * std::min(label.height > 0 ? label.height : 0, e->height > 0 ? e->height : 0);
    if (mine->min.x < other->max.x + gap && other->min.x < mine->max.x + gap && mine->min.y < other->max.y + gap &&
        other->min.y < mine->max.y + gap)
      return true;
  }
  return false;
}

namespace {

// Whether the segment a-b passes through the inside of the box (Liang-Barsky clipping).
bool segmentcrossesbox(const platform::cad::point& a, const platform::cad::point& b, const platform::cad::bbox& box) {
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.min.x, box.max.x - a.x, a.y - box.min.y, box.max.y - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] <= 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 >= t1) return false;
  }
  return true;
}

// Whether a bar (an open polyline of the drawing) runs through the text's box.
bool crossedbybar(const platform::cad::document& d, const entity& label) {
  const auto mine = readerbox(d, label);
  if (!mine) return false;
  for (const entity* e : d.inorder()) {
    if (!e || e->closed || e->points.size() < 2) continue;
    if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) continue;
    for (std::size_t i = 0; i + 1 < e->points.size(); ++i)
      if (segmentcrossesbox(e->points[i], e->points[i + 1], *mine)) return true;
  }
  return false;
}

// Whether a bar running the label's way (a bar of the label's own run or its neighbour, not
// one of the other direction, which a range's labels stand among) runs through its box.
bool crossedbyownbar(const platform::cad::document& d, const entity& label) {
  // A bar along the label shows through the deepest descenders a reader gives it: a third of
  // the height.
  const auto mine = readerbox(d, label, deepdescent);
  if (!mine) return false;
  const double lx = std::cos(label.rotation), ly = std::sin(label.rotation);
  for (const entity* e : d.inorder()) {
    if (!e || e->closed || e->points.size() < 2) continue;
    if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) continue;
    for (std::size_t i = 0; i + 1 < e->points.size(); ++i) {
      const double dx = e->points[i + 1].x - e->points[i].x, dy = e->points[i + 1].y - e->points[i].y;
      const double l = std::hypot(dx, dy);
      // Within about ten degrees of the label's baseline, either way.
      if (!(l > 0) || std::fabs(dx * lx + dy * ly) / l < 0.985) continue;
      if (segmentcrossesbox(e->points[i], e->points[i + 1], *mine)) return true;
    }
  }
  return false;
}

}  // namespace

bool crossedbyoutline(const platform::cad::document& d, const entity& label, double descent) {
  const auto mine = readerbox(d, label, descent);
  if (!mine) return false;
  for (const entity* e : d.inorder()) {
    if (!e || !e->closed || e->points.size() < 2) continue;
    if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) continue;
    const std::size_t n = e->points.size();
    for (std::size_t i = 0; i < n; ++i)
      if (segmentcrossesbox(e->points[i], e->points[(i + 1) % n], *mine)) return true;
  }
  return false;
}

namespace {

// What a range's label may not meet: the other texts (their drawn boxes and heights), the sides
// of the outlines and openings, and the bars, lines and leaders. A side or bar is foreign when
// it belongs to another structure (another outline, another call number's bars): a label must
// stand nearer its own piece than to any of those, or a detailer reads it as theirs.
struct labelobstacles {
  struct text {
    platform::cad::bbox box;
    double height;
  };
  struct segment {
    platform::cad::point a, b;
    bool foreign;
  };
  std::vector<text> texts;
  std::vector<segment> sides, bars;
  // The corners of the other structures' outlines: a label set off its piece stands in none of
  // them, where that structure's bars are or will be drawn.
  std::vector<const std::vector<platform::cad::point>*> outlines;
};

// Whose a label is: its call number and the outline its range lies over (nullptr when unknown;
// closed polylines within that outline's box, its openings, are its own too).
struct labelowner {
  std::int32_t callno = 0;
  const entity* outline = nullptr;
  platform::cad::bbox outlinebox{};
};

bool boxesmeet(const platform::cad::bbox& a, const platform::cad::bbox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

platform::cad::bbox shifted(platform::cad::bbox b, double dx, double dy, double grow) {
  b.min.x += dx - grow, b.max.x += dx + grow, b.min.y += dy - grow, b.max.y += dy + grow;
  return b;
}

double pointsegment(const platform::cad::point& p, const platform::cad::point& a, const platform::cad::point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double pointbox(const platform::cad::point& p, const platform::cad::bbox& b) {
  return std::hypot(std::max({0.0, b.min.x - p.x, p.x - b.max.x}), std::max({0.0, b.min.y - p.y, p.y - b.max.y}));
}

// The gap between a box and a segment (0 when the segment runs through it).
double boxsegment(const platform::cad::bbox& b, const platform::cad::point& a, const platform::cad::point& c) {
  if (segmentcrossesbox(a, c, b) || pointbox(a, b) == 0 || pointbox(c, b) == 0) return 0;
  double g = std::min(pointbox(a, b), pointbox(c, b));
  for (const double x : {b.min.x, b.max.x})
    for (const double y : {b.min.y, b.max.y}) g = std::min(g, pointsegment({x, y, 0}, a, c));
  return g;
}

bool insidepolygon(const platform::cad::point& p, const std::vector<platform::cad::point>& v) {
  bool in = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      in = !in;
  return in;
}

bool within(const platform::cad::bbox& inner, const platform::cad::bbox& outer) {
  const double e = 1e-6 * std::max(1.0, outer.max.x - outer.min.x + outer.max.y - outer.min.y);
  return inner.min.x >= outer.min.x - e && inner.max.x <= outer.max.x + e && inner.min.y >= outer.min.y - e &&
         inner.max.y <= outer.max.y + e;
}

// Everything of the drawing within the region that the label may meet.
labelobstacles obstaclesnear(const platform::cad::document& d, const entity& label, const platform::cad::bbox& region,
                             const std::vector<std::string>* pending, const labelowner& owner) {
  labelobstacles o;
  const auto add = [&](std::vector<labelobstacles::segment>& to, const platform::cad::point& a,
                       const platform::cad::point& b, bool foreign) {
    if (std::max(a.x, b.x) < region.min.x || std::min(a.x, b.x) > region.max.x || std::max(a.y, b.y) < region.min.y ||
        std::min(a.y, b.y) > region.max.y)
      return;
    to.push_back({a, b, foreign});
  };
  for (const entity* e : d.inorder()) {
    if (!e || e == &label) continue;
    if (e->kind == platform::cad::entitykind::text) {
      if (pending && std::find(pending->begin(), pending->end(), e->handle) != pending->end()) continue;
      if (const auto b = d.boundingbox(*e); b && boxesmeet(*b, region)) o.texts.push_back({*b, e->height});
      continue;
    }
    if (e->points.size() < 2) continue;
    const bool polyline =
        e->kind == platform::cad::entitykind::lwpolyline || e->kind == platform::cad::entitykind::polyline;
    if (e->kind == platform::cad::entitykind::line || e->kind == platform::cad::entitykind::leader) {
      for (std::size_t i = 0; i + 1 < e->points.size(); ++i) add(o.bars, e->points[i], e->points[i + 1], false);
    } else if (polyline && e->closed) {
      bool foreign = false;
      if (owner.outline && e != owner.outline) {
        const auto b = d.boundingbox(*e);
        foreign = !b || !within(*b, owner.outlinebox);
        if (foreign && b && boxesmeet(*b, region)) o.outlines.push_back(&e->points);
      }
      const std::size_t n = e->points.size();
      for (std::size_t i = 0; i < n; ++i) add(o.sides, e->points[i], e->points[(i + 1) % n], foreign);
    } else if (polyline) {
      std::string mark;
      const std::int32_t callno = owner.callno > 0 ? Coval(e, mark) : 0;
      const bool foreign = callno > 0 && callno != owner.callno;
      for (std::size_t i = 0; i + 1 < e->points.size(); ++i) add(o.bars, e->points[i], e->points[i + 1], foreign);
    }
  }
  return o;
}

// The outline a piece lies over: the smallest closed polyline whose box holds both its ends.
labelowner ownerofpiece(const platform::cad::document& d, const entity& text, double x1, double y1, double x2,
                        double y2) {
  labelowner w;
  std::string mark;
  w.callno = Coval(&text, mark);
  double best = 0;
  for (const entity* e : d.inorder()) {
    if (!e || !e->closed || e->points.size() < 3) continue;
    if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) continue;
    const auto b = d.boundingbox(*e);
    if (!b || !within({{std::min(x1, x2), std::min(y1, y2), 0}, {std::max(x1, x2), std::max(y1, y2), 0}}, *b)) continue;
    const double area = (b->max.x - b->min.x) * (b->max.y - b->min.y);
    if (!w.outline || area < best) w.outline = e, w.outlinebox = *b, best = area;
  }
  return w;
}

// A range's label by its piece (x1, y1)-(x2, y2), measured as it is drawn. A place is free when
// the label stands on no other text (boxes a tenth of both heights apart), no bar, line, leader
// or outline side runs within a tenth of its height of it or of its descenders, and it stands
// nearer its own piece than to any other structure's bars or outline. The label stays where it stands when
// that is free; else it takes the nearest free place within two of its heights of the piece: in
// line with the piece past either end, then beside it, on its left and its right, from its
// middle outward; at its own height, then at three quarters and half of it. With leader, when
// there is none, it goes at its own height to the nearest free place outside the outline, from
// which a leader to the piece crosses no text, and the leader is drawn. Texts named in pending
// are passed over (labels still to be placed). False when no place was found: the label is then
// back where it stood, at its height.
bool placebesidepiece(platform::cad::document& d, entity& text, double x1, double y1, double x2, double y2,
                      const std::vector<std::string>* pending, const labelowner& owner, bool leader) {
  if (text.points.empty()) return false;
  const double length = std::hypot(x2 - x1, y2 - y1);
  const double fullheight = text.height;
  const auto full = d.boundingbox(text);
  if (!full || !(fullheight > 0)) return false;
  const double size = std::max(full->max.x - full->min.x, full->max.y - full->min.y);
  const platform::cad::point p1{x1, y1, 0}, p2{x2, y2, 0};
  // Everything the near search may reach, and what stands near enough to be nearer than the
  // piece: the piece and the label's stretch, twice two of its heights and its size around.
  const auto regionof = [&](double reach) {
    return platform::cad::bbox{{std::min({x1, x2, full->min.x}) - reach, std::min({y1, y2, full->min.y}) - reach, 0},
                               {std::max({x1, x2, full->max.x}) + reach, std::max({y1, y2, full->max.y}) + reach, 0}};
  };
  labelobstacles o = obstaclesnear(d, text, regionof(2 * (2 * fullheight + size) + fullheight), pending, owner);
  platform::cad::bbox plain{};
  bool nearrule = true;
  // The millionth of a height keeps a place that only touches from being decided by the last
  // digits of the drawing's coordinates.
  const auto clearbox = [&](const platform::cad::bbox& mine) {
    const double h = text.height, slack = 1e-6 * std::max(1.0, h);
    const platform::cad::bbox tight = shifted(mine, 0, 0, -slack);
    for (const labelobstacles::text& t : o.texts)
      if (boxesmeet(tight, shifted(t.box, 0, 0, 0.1 * (h + std::max(t.height, 0.0))))) return false;
    // The letters' descenders, a quarter of the height below the baseline, and a tenth of the
    // height beyond them stay clear of the lines and the bars' own width.
    platform::cad::bbox kept = shifted(mine, 0, 0, 0.1 * h - slack);
    const double downx = 0.25 * h * std::sin(text.rotation), downy = -0.25 * h * std::cos(text.rotation);
    kept.min.x += std::min(0.0, downx), kept.max.x += std::max(0.0, downx);
    kept.min.y += std::min(0.0, downy), kept.max.y += std::max(0.0, downy);
    const auto through = [&](const labelobstacles::segment& g) {
      return std::max(g.a.x, g.b.x) > kept.min.x && std::min(g.a.x, g.b.x) < kept.max.x &&
             std::max(g.a.y, g.b.y) > kept.min.y && std::min(g.a.y, g.b.y) < kept.max.y &&
             segmentcrossesbox(g.a, g.b, kept);
    };
    if (std::any_of(o.sides.begin(), o.sides.end(), through) || std::any_of(o.bars.begin(), o.bars.end(), through))
      return false;
    // Nearer its own piece than to any other structure.
    if (!nearrule) return true;
    const double own = length > 0 ? boxsegment(mine, p1, p2) : pointbox(p1, mine);
    for (const auto* list : {&o.sides, &o.bars})
      for (const labelobstacles::segment& g : *list)
        if (g.foreign && boxsegment(mine, g.a, g.b) <= own) return false;
    return true;
  };
  const auto clear = [&](double dx, double dy) { return clearbox(shifted(plain, dx, dy, 0)); };
  const auto measure = [&] {
    const auto a = d.boundingbox(text);
    if (!a) return false;
    plain = *a;
    return true;
  };
  if (!measure()) return false;
  if (clear(0, 0)) return true;
  const platform::cad::point at = text.points[0];
  if (length > 0) {
    const double ux = (x2 - x1) / length, uy = (y2 - y1) / length, nx = -uy, ny = ux;
    // One search at the text's present height; the move to the place found, if any.
    const auto search = [&]() -> std::optional<vec> {
      if (!measure()) return std::nullopt;
      // The box's stretch along the piece from its start and across it to its left.
      double lo = 0, hi = 0, clo = 0, chi = 0;
      bool started = false;
      for (const double cx : {plain.min.x, plain.max.x})
        for (const double cy : {plain.min.y, plain.max.y}) {
          const double t = (cx - x1) * ux + (cy - y1) * uy, c = (cx - x1) * nx + (cy - y1) * ny;
          lo = started ? std::min(lo, t) : t, hi = started ? std::max(hi, t) : t;
          clo = started ? std::min(clo, c) : c, chi = started ? std::max(chi, c) : c;
          started = true;
        }
      const double w = hi - lo, across = chi - clo;
      // The move that starts the box at s along the piece and at c across it, when it is clear.
      const auto tryat = [&](double s0, double c0) -> std::optional<vec> {
        const double ds = s0 - lo, dc = c0 - clo;
        const vec m{ds * ux + dc * nx, ds * uy + dc * ny};
        if (clear(m.x, m.y)) return m;
        return std::nullopt;
      };
      const double h = text.height;
      const double step = h / 4, slide = std::max(h / 2, w / 4);
      for (int k = 1; k * step <= 2 * fullheight + 1e-9; ++k) {
        const double gap = k * step;
        for (const double s0 : {-gap - w, length + gap})
          if (const auto m = tryat(s0, -across / 2)) return m;
        for (const double c0 : {gap, -gap - across})
          for (int j = 0;; ++j) {
            const double shift = (j % 2 ? -1 : 1) * ((j + 1) / 2) * slide;
            if (std::fabs(shift) > length / 2 + 1e-9) break;
            if (const auto m = tryat(length / 2 - w / 2 + shift, c0)) return m;
          }
      }
      return std::nullopt;
    };
    for (const double scale : {1.0, 0.75, 0.5}) {
      text.height = fullheight * scale;
      if (const auto m = search()) {
        d.move(text, at, {at.x + m->x, at.y + m->y, 0});
        return true;
      }
    }
    text.height = fullheight;
  }
  if (!leader || !owner.outline || !measure()) return false;

  // Outside the outline: rings of places ever further from the piece, a quarter of a height
  // apart, each ring tried from the place nearest the piece's middle. The rings reach past the
  // far side of the outline, so that a piece in its middle finds the nearest way out.
  const platform::cad::bbox& ob = owner.outlinebox;
  const double h = fullheight;
  const double rmax = std::max(ob.max.x - ob.min.x, ob.max.y - ob.min.y) + 4 * h + size;
  o = obstaclesnear(d, text, regionof(2 * rmax + 2 * size), pending, owner);
  const double hw = (plain.max.x - plain.min.x) / 2, hh = (plain.max.y - plain.min.y) / 2;
  const platform::cad::point centre{(plain.min.x + plain.max.x) / 2, (plain.min.y + plain.max.y) / 2, 0};
  const platform::cad::point mid{(x1 + x2) / 2, (y1 + y2) / 2, 0};
  const std::vector<platform::cad::point>& outline = owner.outline->points;
  const double pminx = std::min(x1, x2), pmaxx = std::max(x1, x2), pminy = std::min(y1, y2), pmaxy = std::max(y1, y2);
  const double step = h / 4;
  std::vector<platform::cad::point> ring;
  // Where every place outside is nearer another structure (a piece between two outlines close
  // by), the nearest free place: the leader says whose it is.
  for (const bool rule : {true, false})
  for (int k = 1; k * step <= rmax; ++k) {
    nearrule = rule;
    const double r = k * step;
    const double ax = pminx - r - hw, bx = pmaxx + r + hw, ay = pminy - r - hh, by = pmaxy + r + hh;
    ring.clear();
    const auto edge = [&](platform::cad::point a, platform::cad::point b) {
      const double l = std::hypot(b.x - a.x, b.y - a.y);
      const int n = std::max(1, static_cast<int>(std::ceil(l / (h / 2))));
      for (int i = 0; i < n; ++i) ring.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n, 0});
    };
    edge({ax, ay, 0}, {bx, ay, 0}), edge({bx, ay, 0}, {bx, by, 0}), edge({bx, by, 0}, {ax, by, 0}),
        edge({ax, by, 0}, {ax, ay, 0});
    std::stable_sort(ring.begin(), ring.end(), [&](const platform::cad::point& a, const platform::cad::point& b) {
      return std::hypot(a.x - mid.x, a.y - mid.y) < std::hypot(b.x - mid.x, b.y - mid.y);
    });
    for (const platform::cad::point& c : ring) {
      if (insidepolygon(c, outline) ||
          std::any_of(o.outlines.begin(), o.outlines.end(), [&](const auto* v) { return insidepolygon(c, *v); }))
        continue;
      const platform::cad::bbox mine = shifted(plain, c.x - centre.x, c.y - centre.y, 0);
      if (!clearbox(mine)) continue;
      // The leader from the piece's point nearest the label to the label's nearest point.
      platform::cad::point onpiece = p1;
      if (length > 0) {
        const double t = std::clamp(((c.x - x1) * (x2 - x1) + (c.y - y1) * (y2 - y1)) / (length * length), 0.0, 1.0);
        onpiece = {x1 + t * (x2 - x1), y1 + t * (y2 - y1), 0};
      }
      const platform::cad::point onlabel{std::clamp(onpiece.x, mine.min.x, mine.max.x),
                                         std::clamp(onpiece.y, mine.min.y, mine.max.y), 0};
      bool crosses = false;
      for (const labelobstacles::text& t : o.texts)
        if (segmentcrossesbox(onpiece, onlabel, shifted(t.box, 0, 0, 0.1 * h))) crosses = true;
      if (crosses) continue;
      d.move(text, at, {at.x + c.x - centre.x, at.y + c.y - centre.y, 0});
      leaderpoints points(1);
      points.push_back(onpiece);
      points.push_back(onlabel);
      cadaddleader(points, owner.callno, core::flagtrue, 0.5 * h, core::flagtrue, 0);
      return true;
    }
  }
  return false;
}

}  // namespace

void standclearalong(const std::string& handle, double x1, double y1, double x2, double y2) {
  platform::cad::document* d = activedocument();
  entity* text = d && !core::isblanktext(handle) ? d->byhandle(core::trimvariant(handle)) : nullptr;
  if (text) placebesidepiece(*d, *text, x1, y1, x2, y2, nullptr, ownerofpiece(*d, *text, x1, y1, x2, y2), true);
}

void rangplacelabels(rangstate& s) {
  platform::cad::document* d = activedocument();
  std::vector<std::string> pending;
  for (const rangstate::placedlabel& l : s.placedlabels) pending.push_back(l.handle);
  labelowner owner;
  owner.callno = s.call ? s.call->callno : 0;
  owner.outline = s.boundary;
  owner.outlinebox = {{s.minx, s.miny, 0}, {s.maxx, s.maxy, 0}};
  // The pieces' labels first, which say what is cut, then the spacing labels in what room is left.
  for (const bool spacing : {false, true})
    for (const rangstate::placedlabel& l : s.placedlabels) {
      if (l.spacing != spacing) continue;
      pending.erase(std::find(pending.begin(), pending.end(), l.handle));
      entity* text = d ? d->byhandle(l.handle) : nullptr;
      if (!text) continue;
      // A piece label is never left out: with no free place beside its piece it stands outside
      // the outline with a leader. A spacing label with no free place beside its piece is left
      // out: the range's header and its placing notes give the spacing, its piece labels the count.
      if (!placebesidepiece(*d, *text, l.x1, l.y1, l.x2, l.y2, &pending, owner, !spacing) && spacing)
        d->erase(text->handle);
    }
  s.placedlabels.clear();
}

std::string runspacinglabel(double spacing, double unitsfactor) {
  std::string label = "@ " + spacingtext(core::clng32(spacing * unitsfactor));
  if (sg.runcountdrawn > 1) label = std::to_string(sg.runcountdrawn) + " " + label;
  return label;
}

double runlabelheight() {
  const double dwgheight = core::val(detailing::dg.dwgsettings[1]);
  return dwgheight > 0 ? dwgheight : cg.cadtextheight > 0 ? cg.cadtextheight : 12;
}

std::string drawlabelclear(const std::string& text, double x, double y, double degrees, double height,
                           std::int32_t callno, double stepx, double stepy) {
  flag error = 0;
  std::string handle;
  cadaddtext(0, 0, x, y, text, height, error, -1, callno, handle, 0, degrees * degree);
  platform::cad::document* d = activedocument();
  entity* label = d && !handle.empty() ? d->byhandle(handle) : nullptr;
  if (label) readable(*d, *label);
  for (int k = 0; label && k < 12 && (overprints(*d, *label) || crossedbyoutline(*d, *label)); ++k)
    d->move(*label, {0, 0, 0}, {stepx, stepy, 0});
  return handle;
}

void caddrawbarrunwrap(std::vector<store::barline>& barlines, std::int32_t lineindex, double rotation,
                       std::int32_t callno, double unitsfactor, double x1, double y1, double x2, double y2,
                       double runlength, double stock, double lap, double fullcount, double shortlength,
                       double sizenumber, double bardiameter, flag rangflag, std::vector<store::barline>& newlines,
                       flag grouped, double firstbarlen, double hook1, double hook2, double spacing,
                       double startextension, double endextension, std::int32_t adjust, std::int32_t hookkind,
                       flag hooksdiffer, std::int32_t endhookkind, double groupend, flag wholestructure,
                       std::int32_t last) {
  (void)barlines, (void)lineindex, (void)adjust, (void)groupend, (void)wholestructure, (void)last;
  // A range's piece: its bars become generated lines whatever the drawing makes of them.
  rangstate* range = rangflag ? activerange() : nullptr;
  if (range)
    rangappendpiecelines(*range, newlines, fullcount, stock, shortlength, firstbarlen, sizenumber, hook1, hook2,
                         startextension, endextension, hookkind, hooksdiffer != 0, endhookkind, runlength, x1, y1, x2,
                         y2, grouped != 0);
  // The piece's own label is placed once every bar of the range is drawn, however this ends.
  struct labellater {
    rangstate* range;
    ~labellater() {
      if (!range || range->piecelabel.empty()) return;
      range->placedlabels.push_back({range->piecelabel, range->piecex1, range->piecey1, range->piecex2, range->piecey2});
      range->piecelabel.clear();
    }
  } placelabel{range};
  // A range piece that its clearances left without length has no bar to draw.
  if (range && (!(runlength > 0) || rangstubpiece(runlength))) return;
  platform::cad::document* d = activedocument();
  if (!d) return;
  const vec start{x1, y1}, finish{x2, y2};
  const double total = std::hypot(x2 - x1, y2 - y1);
  if (!(total > 0)) return;

  // The pieces, first to last: a first bar of its own length, the full stock bars, the short bar.
  std::vector<double> pieces;
  if (firstbarlen > 0) pieces.push_back(firstbarlen);
  const long full = fullcount > 0 ? std::lround(std::floor(fullcount)) : 0;
  if (full > 100000) return;  // a run beyond reason
  for (long i = 0; i < full; ++i) pieces.push_back(stock);
  if (shortlength > 0) pieces.push_back(shortlength);
  if (pieces.empty()) pieces.push_back(total);
  pieces.front() += startextension;
  pieces.back() += endextension;

  const double width = bardiameter;
  std::vector<entity*> drawn;
  double at = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const double length = pieces[i];
    if (length <= 0) continue;
    vec a = along(start, finish, at), b = along(start, finish, at + length);
    if (drawn.size() % 2 == 1) {
      double ax = 0, ay = 0, bx = 0, by = 0;
      offsetsegment(a.x, a.y, b.x, b.y, ax, ay, bx, by, 1.5 * width);
      a = {ax, ay}, b = {bx, by};
    }
    const vec ta = turned(a, start, rotation), tb = turned(b, start, rotation);
    entity* e = nullptr;
    cadaddpolylinepts(0, 0, 0, 0, callno, {{}, {ta.x, ta.y, 0}, {tb.x, tb.y, 0}}, 0, e, width, -1);
    if (e) {
      cadsetentitycolor(e, 3);
      drawn.push_back(e);
    }
    at += length - lap;
  }
  if (drawn.empty()) return;

  // The hooks, joined to the pieces they end.
  const double ux = (x2 - x1) / total, uy = (y2 - y1) / total;
  const std::int32_t endkind = hooksdiffer ? endhookkind : hookkind;
  auto endpoint = [&](entity* e, bool first) {
    const std::int32_t n = cadpolyvertexcount(e);
    const vec p{cadvertexx(e, first ? 1 : n), cadvertexy(e, first ? 1 : n)};
    // Back from the turned point to the run's own frame.
    return turned(p, start, -rotation);
  };
  entity* startleg = hook1 > 0 ? hookleg(endpoint(drawn.front(), true), {ux, uy}, hook1, hookkind, start, rotation,
                                         callno, width)
                               : nullptr;
  entity* endleg = hook2 > 0 ? hookleg(endpoint(drawn.back(), false), {-ux, -uy}, hook2, endkind, start, rotation,
                                       callno, width)
                             : nullptr;
  auto join = [&](entity* leg1, entity*& piece, entity* leg2) {
    entity* result = nullptr;
    cadjoinbarpolyline(leg1, piece, leg2, result);
    if (!result) return;
    for (entity* old : {leg1, piece, leg2})
      if (old) d->erase(old->handle);
    if (callno >= 1) cadlinkentity(result, std::to_string(callno), 0);
    cadsetentitycolor(result, 3);
    piece = result;
  };
  if (drawn.size() == 1) {
    if (startleg || endleg) join(startleg, drawn.front(), endleg);
  } else {
    if (startleg) join(startleg, drawn.front(), nullptr);
    if (endleg) join(nullptr, drawn.back(), endleg);
  }

  // The run's label beside its middle: the spacing, the run count in front when it counts runs.
  // A range piece held back in a group is drawn without one: its group's first piece says it.
  if (spacing > 0 && !(range && grouped)) {
    const std::string label = runspacinglabel(spacing, unitsfactor);
    // A range's label stands between its bar and the next run of its way, as its piece labels
    // do: no higher than three fifths of the spacing, and on either side of its bar no nearer
    // the next run than its descenders and a fifth of a height.
    const double height = range ? std::min(runlabelheight(), 0.6 * spacing) : runlabelheight();
    const double nearside = range ? std::min(height, spacing - 1.2 * height) : height,
                 farside = range ? -std::min(2 * height, spacing - height * (deepdescent + 0.2)) : -2 * height;
    const vec mid = along(start, finish, total / 2);
    // The label's baseline across its bar (along the bar's left-hand side): a height over it,
    // or, for a run that labels its structure from outside, half a height beyond the outline's
    // edge, the text reading away from the edge on the side it stands.
    const std::int16_t outside = range ? 0 : sg.runlabelside;
    const double edge = sg.runlabeledge + height / 2;
    const double base = outside > 0 ? edge : outside < 0 ? -(edge + height) : nearside;
    const vec spot = turned({mid.x - uy * base, mid.y + ux * base}, start, rotation);
    flag error = 0;
    std::string handle;
    cadaddtext(0, 0, spot.x, spot.y, label, height, error, -1, callno, handle, 0,
               (rotation + std::atan2(uy, ux) / degree) * degree);
    // A label that would overprint the label of a neighbouring run (another structure over the
    // same outline, a run beside this one), or that a side of an outline or opening runs
    // through, moves along the bar, then to the bar's other side, to the nearest place where it
    // stands alone, one that no bar crosses if there is one. A label outside the outline keeps
    // to its side and moves further out instead of across.
    platform::cad::document* d = activedocument();
    entity* text = d && !handle.empty() ? d->byhandle(handle) : nullptr;
    if (text) readable(*d, *text);
    auto alone = [&] {
      return !overprints(*d, *text) && !crossedbyoutline(*d, *text, deepdescent) && !crossedbyownbar(*d, *text);
    };
    // A range's label is placed with the range's others once all its bars are drawn.
    if (range) {
      if (text) range->placedlabels.push_back({text->handle, x1, y1, x2, y2, true});
      return;
    }
    if (text && !alone()) {
      const auto b = d->boundingbox(*text);
      const double size = b ? std::max(b->max.x - b->min.x, b->max.y - b->min.y) : 2 * height;
      const double step = (size + height) / 2;
      vec at = spot;
      std::optional<vec> first;  // the nearest place of the pass where it stands alone
      bool free = false;         // and where no bar runs through it either
      auto tryplace = [&](const vec& next) {
        d->move(*text, {at.x, at.y, 0}, {next.x, next.y, 0});
        at = next;
        if (!alone()) return;
        if (!first) first = next;
        free = !crossedbybar(*d, *text);
      };
      // Along the bar on its side, then on the other side, the shifts from the middle between
      // from and to.
      auto alongpass = [&](double from, double to) {
        for (int side = 1; side >= -1 && !free; side -= 2) {
          if (outside && side == -1) break;
          for (int k = side == 1 ? 1 : 0; !free; ++k) {
            const double shift = (k % 2 ? 1 : -1) * ((k + 1) / 2) * step;
            if (std::fabs(shift) > to) break;
            if (std::fabs(shift) <= from && from > 0) continue;
            const vec p = along(start, finish, total / 2 + shift);
            const double off = outside ? base : side == 1 ? nearside : farside;
            tryplace(turned({p.x - uy * off, p.y + ux * off}, start, rotation));
          }
        }
      };
      // Each pass ends the search where it found the label a place: the first that no bar
      // crosses, else its nearest. Along its piece first.
      alongpass(0, total / 2);
      // A run too short to move along (a circle's outer chord): further out from its bar, on
      // either side.
      for (int k = 1; k <= 6 && !free && !first; ++k) {
        for (int side = 1; side >= -1 && !free; side -= 2) {
          if (outside && side != outside) continue;
          const double off = outside ? base + outside * 1.25 * k * height
                             : side == 1 ? height * (1 + 1.25 * k)
                                         : -height * (2 + 1.25 * k);
          tryplace(turned({mid.x - uy * off, mid.y + ux * off}, start, rotation));
        }
      }
      // A piece shorter than its label (over an opening, under an edge): past the piece's ends,
      // by as much as the label is long.
      if (!free && !first) alongpass(total / 2, total / 2 + size + height);
      // With no place at all it stays at the middle.
      const vec best = free ? at : first ? *first : spot;
      d->move(*text, {at.x, at.y, 0}, {best.x, best.y, 0});
    }
  }
}

}  // namespace cad
