#include "cad/structures/drawrun.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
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
#include "cad/drawing/companion.h"
#include "cad/drawing/rangelabels.h"
#include "cad/structures/labelplace.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/codeqty.h"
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

// The box of an entity as the widest renderer draws it (a text's: the box of its letters as the
// window draws them and as a stroke font draws them longer).
std::optional<platform::cad::bbox> readerbox(const platform::cad::document& d, const entity& e) {
  if (e.kind == platform::cad::entitykind::text || e.kind == platform::cad::entitykind::mtext) return asdrawnwidest(d, e);
  return d.boundingbox(e);
}

// How far below its baseline a label's letters may reach (a "@", a "g"): a fifth of its height
// beyond the descenders keeps a label's side of its bar clear of the next run.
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

// Whether a bar (an open polyline of the drawing) runs through the text's box.
bool crossedbybar(const platform::cad::document& d, const entity& label) {
  const auto mine = readerbox(d, label);
  if (!mine) return false;
  for (const entity* e : d.inorder()) {
    if (!e || e->closed || e->points.size() < 2) continue;
    if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) continue;
    for (std::size_t i = 0; i + 1 < e->points.size(); ++i)
      if (segmentthroughbox(e->points[i], e->points[i + 1], *mine)) return true;
  }
  return false;
}

// Whether a bar running the label's way (a bar of the label's own run or its neighbour, not
// one of the other direction, which a range's labels stand among) runs through its box.
bool crossedbyownbar(const platform::cad::document& d, const entity& label) {
  // A bar along the label shows through the deepest descenders a reader gives it: a third of
  // the height.
  const auto mine = readerbox(d, label);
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
      if (segmentthroughbox(e->points[i], e->points[i + 1], *mine)) return true;
    }
  }
  return false;
}

}  // namespace

bool crossedbyanyline(const platform::cad::document& d, const entity& label, const entity* level) {
  const auto mine = readerbox(d, label);
  if (!mine) return false;
  for (const entity* e : d.inorder()) {
    if (!e || e == &label || e->points.size() < 2) continue;
    const bool poly = e->kind == platform::cad::entitykind::lwpolyline || e->kind == platform::cad::entitykind::polyline;
    if (!poly && e->kind != platform::cad::entitykind::line && e->kind != platform::cad::entitykind::leader) continue;
    const std::size_t n = e->points.size(), sides = poly && e->closed ? n : n - 1;
    for (std::size_t i = 0; i < sides; ++i) {
      const platform::cad::point &a = e->points[i], &b = e->points[(i + 1) % n];
      if (e == level && a.y == b.y) continue;
      if (segmentthroughbox(a, b, *mine)) return true;
    }
  }
  return false;
}

bool crossedbyoutline(const platform::cad::document& d, const entity& label) {
  const auto mine = readerbox(d, label);
  if (!mine) return false;
  for (const entity* e : d.inorder()) {
    if (!e || !e->closed || e->points.size() < 2) continue;
    if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) continue;
    const std::size_t n = e->points.size();
    for (std::size_t i = 0; i < n; ++i)
      if (segmentthroughbox(e->points[i], e->points[(i + 1) % n], *mine)) return true;
  }
  return false;
}

namespace {

// The nearest place for a text that stands clear of every other text (by a tenth of both their
// heights), that no bar, side, line or leader runs through or passes within a tenth of its
// height of, and over no outline but those holding its piece (another's bars may come later): on square rings round where it stands, half a height apart, out to twenty heights,
// each tried from its nearest place. The move there, or none.
std::optional<platform::cad::point> clearplacenear(const platform::cad::document& d, const entity& label,
                                                   const platform::cad::point& piece) {
  const auto start = readerbox(d, label);
  const double h = label.height > 0 ? label.height : 0;
  if (!start || !(h > 0)) return std::nullopt;
  const double reach = 20 * h;
  const platform::cad::bbox region{{start->min.x - reach - h, start->min.y - reach - h, 0},
                                   {start->max.x + reach + h, start->max.y + reach + h, 0}};
  const auto meets = [](const platform::cad::bbox& a, const platform::cad::bbox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  std::vector<std::pair<platform::cad::bbox, double>> texts;
  std::vector<std::pair<platform::cad::point, platform::cad::point>> lines;
  std::vector<const entity*> others;  // outlines that do not hold the piece: a later range's bars may fill them
  const auto inside = [](const platform::cad::point& p, const std::vector<platform::cad::point>& v) {
    bool in = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        in = !in;
    return in;
  };
  for (const entity* e : d.inorder()) {
    if (!e || e == &label) continue;
    const auto b = readerbox(d, *e);
    if (!b || !meets(*b, region)) continue;
    if (e->kind == platform::cad::entitykind::text || e->kind == platform::cad::entitykind::mtext) {
      texts.emplace_back(*b, e->height > 0 ? e->height : 0);
      continue;
    }
    const bool poly = e->kind == platform::cad::entitykind::lwpolyline || e->kind == platform::cad::entitykind::polyline;
    if ((!poly && e->kind != platform::cad::entitykind::line && e->kind != platform::cad::entitykind::leader) ||
        e->points.size() < 2)
      continue;
    const std::size_t n = e->points.size(), sides = poly && e->closed ? n : n - 1;
    for (std::size_t i = 0; i < sides; ++i) lines.emplace_back(e->points[i], e->points[(i + 1) % n]);
    if (poly && e->closed && n >= 3 && !inside(piece, e->points)) others.push_back(e);
  }
  const auto clear = [&](const platform::cad::bbox& b) {
    const platform::cad::point pts[] = {{b.min.x, b.min.y, 0}, {b.max.x, b.min.y, 0}, {b.min.x, b.max.y, 0},
                                        {b.max.x, b.max.y, 0}, {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0}};
    for (const entity* o : others)
      for (const platform::cad::point& p : pts)
        if (inside(p, o->points)) return false;
    for (const auto& [t, th] : texts) {
      const double g = 0.1 * (h + th);
      if (b.min.x < t.max.x + g && t.min.x < b.max.x + g && b.min.y < t.max.y + g && t.min.y < b.max.y + g) return false;
    }
    platform::cad::bbox kept = b;
    kept.min.x -= 0.1 * h, kept.min.y -= 0.1 * h, kept.max.x += 0.1 * h, kept.max.y += 0.1 * h;
    for (const auto& [a, c] : lines)
      if (segmentthroughbox(a, c, kept)) return false;
    return true;
  };
  const double step = 0.5 * h;
  std::vector<std::pair<double, double>> ring;
  for (double r = 0; r <= reach + 1e-9; r += step) {
    ring.clear();
    if (r == 0) ring.emplace_back(0, 0);
    for (double t = -r; t < r - 1e-9; t += step)
      ring.emplace_back(t, -r), ring.emplace_back(r, t), ring.emplace_back(-t, r), ring.emplace_back(-r, -t);
    std::stable_sort(ring.begin(), ring.end(),
                     [](const auto& a, const auto& b) { return std::hypot(a.first, a.second) < std::hypot(b.first, b.second); });
    for (const auto& [dx, dy] : ring) {
      platform::cad::bbox b = *start;
      b.min.x += dx, b.max.x += dx, b.min.y += dy, b.max.y += dy;
      if (clear(b)) return platform::cad::point{dx, dy, 0};
    }
  }
  return std::nullopt;
}

}  // namespace

void standclearalong(const std::string& handle, double x1, double y1, double x2, double y2) {
  platform::cad::document* d = activedocument();
  if (!d || placepiecelabels(*d, {{handle, x1, y1, x2, y2}}, 0, nullptr).empty()) return;
  entity* label = d->byhandle(core::trimvariant(handle));
  if (!label) return;
  if (const auto move = clearplacenear(*d, *label, {(x1 + x2) / 2, (y1 + y2) / 2, 0})) d->move(*label, {0, 0, 0}, {move->x, move->y, 0});
  sg.rangbentunplaced.push_back(core::trimvariant(label->text));
  sg.rangbentunplacedhandles.push_back(label->handle);
  // Told with the range's runs report, which the stage shows once the bent bars' labels are drawn.
  const std::string note = std::to_string(sg.rangbentunplaced.size()) +
                           (sg.rangbentunplaced.size() == 1 ? " bent bar's label found no place beside its bar: "
                                                            : " bent bars' labels found no place beside their bars: ");
  std::string names;
  for (const std::string& t : sg.rangbentunplaced) names += (names.empty() ? "" : ", ") + t;
  std::string& report = detailing::cq.structurerunsreport;
  if (const auto at = report.find(" found no place beside"); at != std::string::npos) {
    const std::size_t from = report.rfind("\r\n", at), start = from == std::string::npos ? 0 : from + 2;
    const std::size_t end = report.find("\r\n", at);
    report.erase(start, end == std::string::npos ? std::string::npos : end + 2 - start);
  }
  if (!core::isblanktext(report) && report.size() >= 2 && report.compare(report.size() - 2, 2, "\r\n") != 0) report += "\r\n";
  report += note + names + "\r\n";
}

// The spacing texts of the ways (a way: its pieces' direction in whole degrees, 0 to 179) whose
// every spacing label found no place: a way's spacing said by none of its runs is told.
std::vector<std::string> unsaidspacings(const platform::cad::document& d,
                                        const std::vector<rangstate::placedlabel>& labels,
                                        const std::vector<std::string>& unplaced) {
  const auto wayof = [](const rangstate::placedlabel& l) {
    const long degrees = std::lround(std::atan2(l.y2 - l.y1, l.x2 - l.x1) / degree);
    return static_cast<int>(((degrees % 180) + 180) % 180);
  };
  std::vector<int> said;
  std::vector<std::pair<int, std::string>> left;  // each way's first label left out, in order
  for (const rangstate::placedlabel& l : labels) {
    if (!l.spacing) continue;
    const int way = wayof(l);
    if (std::find(unplaced.begin(), unplaced.end(), l.handle) == unplaced.end()) {
      said.push_back(way);
    } else if (std::none_of(left.begin(), left.end(), [&](const auto& w) { return w.first == way; })) {
      const entity* t = d.byhandle(core::trimvariant(l.handle));
      left.emplace_back(way, t ? core::trimvariant(t->text) : std::string());
    }
  }
  std::vector<std::string> out;
  for (const auto& [way, text] : left)
    if (std::find(said.begin(), said.end(), way) == said.end()) out.push_back(text);
  return out;
}

namespace {

using platform::cad::bbox;
using platform::cad::point;

bool openbar(const entity* e) {
  return e && !e->closed && e->points.size() >= 2 &&
         (e->kind == platform::cad::entitykind::lwpolyline || e->kind == platform::cad::entitykind::polyline);
}

double pointtosegment(const point& p, const point& a, const point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double pointtobox(const point& p, const bbox& b) {
  return std::hypot(std::max({b.min.x - p.x, 0.0, p.x - b.max.x}), std::max({b.min.y - p.y, 0.0, p.y - b.max.y}));
}

// The gap between a box and a segment: 0 where the segment meets it.
double boxtosegment(const bbox& b, const point& a, const point& c) {
  if (segmentthroughbox(a, c, b)) return 0;
  double g = std::min(pointtobox(a, b), pointtobox(c, b));
  const point corners[] = {{b.min.x, b.min.y, 0}, {b.max.x, b.min.y, 0}, {b.min.x, b.max.y, 0}, {b.max.x, b.max.y, 0}};
  for (const point& q : corners) g = std::min(g, pointtosegment(q, a, c));
  return g;
}

// A bar's own stretch: its longest segment (a hooked bar's legs are shorter than it).
std::pair<point, point> axisof(const entity& e) {
  std::size_t best = 0;
  double longest = -1;
  for (std::size_t i = 0; i + 1 < e.points.size(); ++i) {
    const double l = std::hypot(e.points[i + 1].x - e.points[i].x, e.points[i + 1].y - e.points[i].y);
    if (l > longest) best = i, longest = l;
  }
  return {e.points[best], e.points[best + 1]};
}

struct earlierpiece {
  point p1{}, p2{};
  double diameter = 0;
};

// The piece a bar drawn before is of: the bars of its call number along its line that continue
// it end to end (a lapped run's every second bar stands a diameter and a half beside the
// first, beside within `beside`), from the first of them to the last. A neighbouring run lies
// alongside a bar's whole stretch and adds nothing to it.
earlierpiece pieceof(const entity& seed, const std::vector<const entity*>& bars, double beside) {
  const auto [a, b] = axisof(seed);
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  earlierpiece p{a, b, seed.constantwidth};
  if (!(len > 0)) return p;
  const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len, slack = 1e-6 * std::max(1.0, len);
  double lo = 0, hi = len, first = 0, offset = 0;
  std::vector<bool> in(bars.size(), false);
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      if (in[i] || bars[i] == &seed) continue;
      const auto [c, e] = axisof(*bars[i]);
      const double cl = std::hypot(e.x - c.x, e.y - c.y);
      if (!(cl > 0) || std::fabs((e.x - c.x) * ux + (e.y - c.y) * uy) / cl < 0.985) continue;
      const double o1 = -(c.x - a.x) * uy + (c.y - a.y) * ux, o2 = -(e.x - a.x) * uy + (e.y - a.y) * ux;
      if (std::fabs(o1) > beside || std::fabs(o2) > beside) continue;
      double t1 = (c.x - a.x) * ux + (c.y - a.y) * uy, t2 = (e.x - a.x) * ux + (e.y - a.y) * uy;
      if (t1 > t2) std::swap(t1, t2);
      if (t2 < lo - slack || t1 > hi + slack || (t1 >= lo - slack && t2 <= hi + slack)) continue;
      in[i] = grew = true;
      if (t1 < lo) lo = t1, first = (o1 + o2) / 2;
      hi = std::max(hi, t2);
      if (std::fabs(o1 + o2) / 2 > slack) offset = std::max(offset, std::fabs(o1 + o2) / 2);
    }
  }
  // On the line of its first bar, which the run drawer lays on the run's own line.
  const double nx = -uy * first, ny = ux * first;
  p.p1 = {a.x + ux * lo + nx, a.y + uy * lo + ny, 0};
  p.p2 = {a.x + ux * hi + nx, a.y + uy * hi + ny, 0};
  if (offset > 0) p.diameter = offset / 1.5;
  return p;
}

// Whether the text says a run's spacing ("@ 12"", "7 @ 1-00"").
bool spacingtext(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i > 0 && i < t.size() && t[i] == ' ') ++i;
  else if (i > 0) return false;
  return t.compare(i, 2, "@ ") == 0;
}

// The texts drawn before the range that its bars run through (as the widest renderer draws
// them) are placed again as the range's own were, clear of everything now drawn: an earlier
// range's piece and spacing labels by their pieces (the bars of their call number: the one
// their leader starts on, else the one nearest them, and those continuing it), their leaders
// drawn anew, and its header by its own outline. The earlier lines are not touched, and a
// callout's record that keeps its first text's offset keeps its placement point. What still
// has a bar through it (a text that names no bars, a list of labels, a label with no free
// place, which stays as it was with its leader) is told.
void placeearlierlabels(platform::cad::document& d, rangstate& s) {
  s.crossedearlier.clear();
  const auto earlier = [&](const std::string& h) { return std::binary_search(s.before.begin(), s.before.end(), h); };
  std::vector<std::pair<point, point>> bars;
  for (const entity* e : d.inorder())
    if (openbar(e) && !earlier(e->handle))
      for (std::size_t i = 0; i + 1 < e->points.size(); ++i) bars.emplace_back(e->points[i], e->points[i + 1]);
  if (bars.empty()) return;
  const auto crossed = [&](const entity& t) {
    const auto box = asdrawnwidest(d, t);
    if (!box) return false;
    for (const auto& [a, b] : bars)
      if (std::max(a.x, b.x) > box->min.x && std::min(a.x, b.x) < box->max.x && std::max(a.y, b.y) > box->min.y &&
          std::min(a.y, b.y) < box->max.y && segmentthroughbox(a, b, *box))
        return true;
    return false;
  };
  std::vector<std::string> texts;
  for (const entity* e : d.inorder())
    if (e && e->kind == platform::cad::entitykind::text && earlier(e->handle) && crossed(*e)) texts.push_back(e->handle);
  if (texts.empty()) return;

  // What the earlier ranges drew, by call number: their bars, leaders and lists of labels.
  std::string mark;
  std::map<std::int32_t, std::vector<const entity*>> barsof;
  std::map<std::int32_t, std::vector<std::string>> leadersof;
  std::map<std::int32_t, bbox> listof;
  for (const entity* e : d.inorder()) {
    if (!e || !earlier(e->handle)) continue;
    if (openbar(e)) {
      barsof[Coval(e, mark)].push_back(e);
    } else if (e->kind == platform::cad::entitykind::leader && e->points.size() >= 2) {
      leadersof[Coval(e, mark)].push_back(e->handle);
    } else if (e->kind == platform::cad::entitykind::text) {
      const std::string t = core::trimvariant(e->text);
      if (t != ranglisttitle && t.rfind("Line ", 0) != 0 && t.rfind("Lines ", 0) != 0) continue;
      if (const auto b = asdrawnwidest(d, *e)) {
        const auto [it, fresh] = listof.try_emplace(Coval(e, mark), *b);
        if (!fresh)
          it->second = {{std::min(it->second.min.x, b->min.x), std::min(it->second.min.y, b->min.y), 0},
                        {std::max(it->second.max.x, b->max.x), std::max(it->second.max.y, b->max.y), 0}};
      }
    }
  }
  // A range's outline: the smallest closed outline round all its bars.
  const auto outlineof = [&](std::int32_t callno) -> entity* {
    const auto own = barsof.find(callno);
    if (own == barsof.end()) return nullptr;
    bbox all{{1e300, 1e300, 0}, {-1e300, -1e300, 0}};
    for (const entity* b : own->second)
      for (const point& p : b->points)
        all = {{std::min(all.min.x, p.x), std::min(all.min.y, p.y), 0}, {std::max(all.max.x, p.x), std::max(all.max.y, p.y), 0}};
    const entity* best = nullptr;
    double area = 0;
    for (const entity* e : d.inorder()) {
      if (!e || !e->closed || e->points.size() < 3 || openbar(e)) continue;
      if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) continue;
      const auto b = d.boundingbox(*e);
      if (!b || b->min.x > all.min.x || b->min.y > all.min.y || b->max.x < all.max.x || b->max.y < all.max.y) continue;
      const double size = (b->max.x - b->min.x) * (b->max.y - b->min.y);
      if (!best || size < area) best = e, area = size;
    }
    return best ? d.byhandle(best->handle) : nullptr;
  };
  // A lapped run's second bar stands a diameter and a half beside the first: at most that of
  // the largest bar there is.
  const double beside = 1.6 * (settings::gs.isimperiallengths ? 2.257 : 57.3);

  std::map<std::int32_t, std::vector<piecelabel>> labels;
  std::map<std::string, entity> leaderof;  // a label's leader, taken out while it is placed
  std::vector<std::pair<std::string, point>> started;
  for (const std::string& h : texts) {
    entity* t = d.byhandle(h);
    if (!t || t->points.empty()) continue;
    const std::int32_t callno = Coval(t, mark);
    const auto own = barsof.find(callno);
    const auto window = d.boundingbox(*t);
    if (callno <= 0 || own == barsof.end() || !window) continue;
    const double th = t->height > 0 ? t->height : 1;
    started.emplace_back(t->handle, t->points[0]);
    if (core::trimvariant(t->text).rfind("Structure below:", 0) == 0) {
      if (entity* o = outlineof(callno)) rangplaceheader(d, *t, *o);
      continue;
    }
    if (const auto l = listof.find(callno); l != listof.end()) {
      const double cx = (window->min.x + window->max.x) / 2, cy = (window->min.y + window->max.y) / 2;
      if (cx >= l->second.min.x && cx <= l->second.max.x && cy >= l->second.min.y && cy <= l->second.max.y) continue;
    }
    // Its leader ends at its ink; it starts on the piece.
    const entity* leader = nullptr;
    double nearest = 0.3 * th;
    for (const std::string& k : leadersof[callno])
      if (const entity* e = d.byhandle(k); e && e->points.size() >= 2)
        if (const double g = pointtobox(e->points.back(), *window); g <= nearest) leader = e, nearest = g;
    const entity* seed = nullptr;
    double best = 0;
    for (const entity* b : own->second)
      for (std::size_t i = 0; i + 1 < b->points.size(); ++i) {
        const double g = leader ? pointtosegment(leader->points.front(), b->points[i], b->points[i + 1])
                                : boxtosegment(*window, b->points[i], b->points[i + 1]);
        if (!seed || g < best) seed = b, best = g;
      }
    // A label stands within two heights of its piece, or has a leader to it.
    if (!seed || (!leader && best > 3 * th)) continue;
    const earlierpiece p = pieceof(*seed, own->second, beside);
    labels[callno].push_back(
        {t->handle, p.p1.x, p.p1.y, p.p2.x, p.p2.y, p.diameter, true, spacingtext(core::trimvariant(t->text))});
    if (leader) {
      leaderof.emplace(t->handle, *leader);
      d.erase(leader->handle);
    }
  }
  // A spacing label with no place is left out where another of its way says the spacing, as
  // the range leaves out its own; any other stays as it was, with its leader.
  const auto saidelsewhere = [&](const entity& t, std::int32_t callno) {
    for (const entity* e : d.inorder()) {
      if (!e || e == &t || e->kind != platform::cad::entitykind::text || !earlier(e->handle)) continue;
      if (Coval(e, mark) != callno || !spacingtext(core::trimvariant(e->text)) || crossed(*e)) continue;
      if (std::fabs(std::sin(e->rotation - t.rotation)) < 0.1) return true;
    }
    return false;
  };
  for (const auto& [callno, wanted] : labels)
    for (const std::string& h : placepiecelabels(d, wanted, callno, outlineof(callno))) {
      const entity* t = d.byhandle(h);
      if (t && spacingtext(core::trimvariant(t->text)) && saidelsewhere(*t, callno)) {
        d.erase(h);
        continue;
      }
      if (const auto it = leaderof.find(h); it != leaderof.end()) d.add(it->second);
    }
  for (const auto& [h, at] : started) {
    const entity* t = d.byhandle(h);
    if (!t || t->points.empty()) continue;
    const double dx = t->points[0].x - at.x, dy = t->points[0].y - at.y;
    if (dx == 0 && dy == 0) continue;
    for (calloutrecord& r : ca.callouts)
      if (!core::isblanktext(r.handle2) && core::sametextignorecase(core::trimvariant(r.handle2), core::trimvariant(h)))
        r.textdx -= dx, r.textdy -= dy;
  }
  for (const std::string& h : texts)
    if (const entity* t = d.byhandle(h); t && crossed(*t)) s.crossedearlier.push_back(core::trimvariant(t->text));
}

}  // namespace

void rangplacelabels(rangstate& s) {
  platform::cad::document* d = activedocument();
  if (!d) return;
  std::vector<piecelabel> labels;
  for (const rangstate::placedlabel& l : s.placedlabels)
    labels.push_back({l.handle, l.x1, l.y1, l.x2, l.y2, l.diameter, true, l.spacing});
  // A piece label with no free place beside its piece stands outside the outline with a leader.
  // A spacing label with none is left out where another of its way stands beside its run; the
  // first of a way that none says goes outside with a leader (a slab whose two ways' bars cross
  // everywhere has no place inside for the spacing of its second way). No label is left where
  // it was first written over another: one that finds no place even outside is left out (and
  // listed beside the structure once its line is known, rangrebuildlines).
  const std::vector<std::string> unplaced = placepiecelabels(*d, labels, s.call ? s.call->callno : 0, s.boundary);
  s.unsaidspacings = unsaidspacings(*d, s.placedlabels, unplaced);
  for (const std::string& h : unplaced) {
    // A piece's label left out is told by its line; a spacing label another says is not missed.
    // Its text is kept for the list of them beside the structure.
    const entity* t = d->byhandle(core::trimvariant(h));
    for (const rangstate::placedlabel& l : s.placedlabels)
      if (!l.spacing && l.handle == h) {
        s.unlabelledrows.push_back(l.row);
        s.unlabelledtexts.push_back(t ? core::trimvariant(t->text) : "");
        if (t) s.unlabelledheight = std::max(s.unlabelledheight, t->height);
      }
    d->erase(h);
  }
  s.placedlabels.clear();
  placeearlierlabels(*d, s);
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
    double diameter;
    ~labellater() {
      if (!range || range->piecelabel.empty()) return;
      range->placedlabels.push_back({range->piecelabel, range->piecex1, range->piecey1, range->piecex2,
                                     range->piecey2, false, diameter, range->piecerow});
      range->piecelabel.clear();
    }
  } placelabel{range, bardiameter};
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
      return !overprints(*d, *text) && !crossedbyoutline(*d, *text) && !crossedbyownbar(*d, *text);
    };
    // A range's label is placed with the range's others once all its bars are drawn.
    if (range) {
      if (text) range->placedlabels.push_back({text->handle, x1, y1, x2, y2, true, bardiameter});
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
