// The labels of a structure's pieces placed together, in named steps: what they must keep clear
// of (survey), the free places of each (nearplaces, outsideplaces), one place a label chosen so
// that no two stand on each other or on each other's leaders (resolve), the labels outside laid
// again in stacks where some found none (stack), and the moves and leaders drawn (apply).
#include "cad/structures/labelplace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadleader.h"
#include "cad/drawing/calloutrecord.h"
#include "core/basic.h"
#include "core/text.h"
#include "platform/cad.h"
#include "platform/cadtextink.h"

namespace cad {

namespace {

using platform::cad::bbox;
using platform::cad::entitykind;
using platform::cad::point;

// --- geometry ---

bbox grown(bbox b, double by) {
  b.min.x -= by, b.min.y -= by, b.max.x += by, b.max.y += by;
  return b;
}
bbox moved(bbox b, double dx, double dy) {
  b.min.x += dx, b.max.x += dx, b.min.y += dy, b.max.y += dy;
  return b;
}
bool meet(const bbox& a, const bbox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bbox boxof(const point& a, const point& b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y), 0}, {std::max(a.x, b.x), std::max(a.y, b.y), 0}};
}

bool through(const point& a, const point& b, const bbox& box) { return segmentthroughbox(a, b, box); }

// Squared distances, so that a gap takes one square root, not six.
double pointsegment2(const point& p, const point& a, const point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  const double ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
  return ex * ex + ey * ey;
}
double pointbox2(const point& p, const bbox& b) {
  const double ex = std::max({0.0, b.min.x - p.x, p.x - b.max.x}), ey = std::max({0.0, b.min.y - p.y, p.y - b.max.y});
  return ex * ex + ey * ey;
}
double pointsegment(const point& p, const point& a, const point& b) { return std::sqrt(pointsegment2(p, a, b)); }
double pointbox(const point& p, const bbox& b) { return std::sqrt(pointbox2(p, b)); }
// The gap between a box and a segment (0 when the segment runs through it or touches it).
double gap(const bbox& b, const point& a, const point& c) {
  if (through(a, c, b)) return 0;
  double g = std::min(pointbox2(a, b), pointbox2(c, b));
  for (const double x : {b.min.x, b.max.x})
    for (const double y : {b.min.y, b.max.y}) g = std::min(g, pointsegment2({x, y, 0}, a, c));
  return std::sqrt(g);
}
// Whether two segments cross or touch.
bool cross(const point& a, const point& b, const point& c, const point& d) {
  const auto side = [](const point& p, const point& q, const point& r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  const auto on = [](const point& p, const point& q, const point& r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  return (d1 == 0 && on(c, d, a)) || (d2 == 0 && on(c, d, b)) || (d3 == 0 && on(a, b, c)) || (d4 == 0 && on(a, b, d));
}
bool inside(const point& p, const std::vector<point>& v) {
  bool in = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      in = !in;
  return in;
}
bool within(const bbox& inner, const bbox& outer) {
  const double e = 1e-6 * std::max(1.0, outer.max.x - outer.min.x + outer.max.y - outer.min.y);
  return inner.min.x >= outer.min.x - e && inner.max.x <= outer.max.x + e && inner.min.y >= outer.min.y - e &&
         inner.max.y <= outer.max.y + e;
}

// The items near a box, by the cells of a grid over the items' extent their boxes cover (a
// dense grid, built at the first question); an item too long for the grid is looked at always.
class boxindex {
 public:
  void reset(double cell) {
    cell_ = cell > 0 ? cell : 1;
    items_.clear(), always_.clear(), built_ = false;
  }
  void add(const bbox& b, std::size_t id) {
    items_.push_back({b, id});
    built_ = false;
    if (id >= seen_.size()) seen_.resize(id + 1, 0);
  }
  // Every item whose cells meet the box's, once each.
  template <class F>
  void near(const bbox& b, F&& f) const {
    build();
    ++stamp_;
    for (const std::size_t id : always_) visit(id, f);
    cellsof(b, f);
  }
  // Every item whose cells meet those of the segment a-b grown by margin, once each: a long
  // leader asks for the cells along it, not for its whole box.
  template <class F>
  void nearsegment(const point& a, const point& b, double margin, F&& f) const {
    build();
    ++stamp_;
    for (const std::size_t id : always_) visit(id, f);
    // Column by column: the cells of each column that the segment, grown by margin, reaches.
    if (nx_ == 0) return;
    const double sx0 = std::min(a.x, b.x), sx1 = std::max(a.x, b.x);
    if (!std::isfinite(sx0) || !std::isfinite(sx1) || !std::isfinite(a.y) || !std::isfinite(b.y)) {
      cellsof(grown(boxof(a, b), margin), f);
      return;
    }
    const range r = cells(grown(boxof(a, b), margin));
    if (sx1 + margin < min_.x || sx0 - margin > max_.x) return;
    for (std::int64_t x = r.x0; x <= r.x1; ++x) {
      const double c0 = min_.x + static_cast<double>(x) * cell_, c1 = c0 + cell_;
      // The first and last columns reach out to everything beyond the grid's edge.
      const double lo = std::max(x == 0 ? sx0 : c0 - margin, sx0), hi = std::min(x == nx_ - 1 ? sx1 : c1 + margin, sx1);
      if (lo > hi) continue;
      double ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
      if (sx1 > sx0) {
        const double ya = a.y + (b.y - a.y) * (lo - a.x) / (b.x - a.x), yb = a.y + (b.y - a.y) * (hi - a.x) / (b.x - a.x);
        ylo = std::min(ya, yb), yhi = std::max(ya, yb);
      }
      const range column = cells({{c0, ylo - margin, 0}, {c0, yhi + margin, 0}});
      if (ylo - margin > max_.y || yhi + margin < min_.y) continue;
      for (std::int64_t y = column.y0; y <= column.y1; ++y) {
        const std::size_t c = static_cast<std::size_t>(y * nx_ + x);
        for (std::size_t k = start_[c]; k < start_[c + 1]; ++k) visit(ids_[k], f);
      }
    }
  }

 private:
  struct item {
    bbox box;
    std::size_t id;
  };
  struct range {
    std::int64_t x0, y0, x1, y1;
  };
  template <class F>
  void visit(std::size_t id, F& f) const {
    if (seen_[id] == stamp_) return;
    seen_[id] = stamp_;
    f(id);
  }
  template <class F>
  void cellsof(const bbox& b, F& f) const {
    if (nx_ == 0 || !(b.max.x >= min_.x && b.min.x <= max_.x && b.max.y >= min_.y && b.min.y <= max_.y)) return;
    const range r = cells(b);
    for (std::int64_t y = r.y0; y <= r.y1; ++y)
      for (std::int64_t x = r.x0; x <= r.x1; ++x) {
        const std::size_t c = static_cast<std::size_t>(y * nx_ + x);
        for (std::size_t k = start_[c]; k < start_[c + 1]; ++k) visit(ids_[k], f);
      }
  }
  range cells(const bbox& b) const {
    const auto at = [&](double v, double lo, std::int64_t n) {
      const double c = std::floor((v - lo) / cell_);
      return static_cast<std::int64_t>(std::clamp(std::isnan(c) ? 0.0 : c, 0.0, static_cast<double>(n - 1)));
    };
    return {at(b.min.x, min_.x, nx_), at(b.min.y, min_.y, ny_), at(b.max.x, min_.x, nx_), at(b.max.y, min_.y, ny_)};
  }
  void build() const {
    if (built_) return;
    built_ = true;
    always_.clear();
    nx_ = ny_ = 0;
    bool any = false;
    for (const item& i : items_) {
      if (!std::isfinite(i.box.min.x) || !std::isfinite(i.box.min.y) || !std::isfinite(i.box.max.x) ||
          !std::isfinite(i.box.max.y))
        continue;
      min_ = any ? point{std::min(min_.x, i.box.min.x), std::min(min_.y, i.box.min.y), 0} : i.box.min;
      max_ = any ? point{std::max(max_.x, i.box.max.x), std::max(max_.y, i.box.max.y), 0} : i.box.max;
      any = true;
    }
    if (!any) {
      for (const item& i : items_) always_.push_back(i.id);
      return;
    }
    // No more than about a quarter of a million cells, however small the texts and large the drawing.
    const double extent = std::max(max_.x - min_.x, max_.y - min_.y);
    cell_ = std::max(cell_, extent / 512);
    nx_ = static_cast<std::int64_t>(std::floor((max_.x - min_.x) / cell_)) + 1;
    ny_ = static_cast<std::int64_t>(std::floor((max_.y - min_.y) / cell_)) + 1;
    start_.assign(static_cast<std::size_t>(nx_ * ny_) + 1, 0);
    std::vector<range> covered(items_.size());
    for (std::size_t k = 0; k < items_.size(); ++k) {
      const item& i = items_[k];
      const bool finite = std::isfinite(i.box.min.x) && std::isfinite(i.box.min.y) && std::isfinite(i.box.max.x) &&
                          std::isfinite(i.box.max.y);
      const range r = cells(i.box);
      if (!finite || (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > 4096) {
        always_.push_back(i.id);
        covered[k] = {0, 0, -1, -1};
        continue;
      }
      covered[k] = r;
      for (std::int64_t y = r.y0; y <= r.y1; ++y)
        for (std::int64_t x = r.x0; x <= r.x1; ++x) ++start_[static_cast<std::size_t>(y * nx_ + x) + 1];
    }
    for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    ids_.assign(start_.back(), 0);
    std::vector<std::size_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t k = 0; k < items_.size(); ++k) {
      const range& r = covered[k];
      for (std::int64_t y = r.y0; y <= r.y1; ++y)
        for (std::int64_t x = r.x0; x <= r.x1; ++x) ids_[fill[static_cast<std::size_t>(y * nx_ + x)]++] = items_[k].id;
    }
  }
  mutable double cell_ = 1;
  std::vector<item> items_;
  mutable bool built_ = false;
  mutable point min_{}, max_{};
  mutable std::int64_t nx_ = 0, ny_ = 0;
  mutable std::vector<std::size_t> start_, ids_, always_;
  mutable std::vector<unsigned> seen_;
  mutable unsigned stamp_ = 0;
};

// --- step 1: what the labels keep clear of ---

struct scene {
  struct text {
    bbox box;
    double height;
  };
  enum class kind { side, bar, line, leader };
  struct line {
    point a, b;
    kind k;
    std::int32_t callno;  // a bar's or leader's call number (0: none)
    const entity* owner;  // the entity it is of
    double width;         // a bar's width
  };
  std::vector<text> texts;
  double tallest = 0;
  std::vector<line> lines;
  std::vector<const entity*> outlines;  // closed polylines
  std::vector<bbox> outlineboxes;
  boxindex textindex, lineindex, outlineindex;
  boxindex crossindex;  // the sides and leaders alone: what a leader may not cross
  // The structure's own outline and its openings (closed outlines within its box).
  const entity* own = nullptr;
  std::vector<const entity*> ownparts;
  bool isown(const entity* e) const { return std::find(ownparts.begin(), ownparts.end(), e) != ownparts.end(); }
};

bool islabel(const entity* e, const std::vector<entity*>& labels) {
  return std::find(labels.begin(), labels.end(), e) != labels.end();
}

scene survey(const platform::cad::document& d, const std::vector<entity*>& labels, const entity* own, double cell) {
  scene s;
  s.textindex.reset(cell), s.lineindex.reset(cell), s.outlineindex.reset(cell), s.crossindex.reset(cell);
  const auto addline = [&](const point& a, const point& b, scene::kind k, std::int32_t callno, const entity* e) {
    s.lineindex.add(boxof(a, b), s.lines.size());
    if (k == scene::kind::side || k == scene::kind::leader) s.crossindex.add(boxof(a, b), s.lines.size());
    s.lines.push_back({a, b, k, callno, e, e ? e->constantwidth : 0});
  };
  for (const entity* e : d.inorder()) {
    if (!e || islabel(e, labels)) continue;
    std::string mark;
    if (e->kind == entitykind::text || e->kind == entitykind::mtext) {
      if (const auto b = asdrawnwidest(d, *e)) {
        s.textindex.add(*b, s.texts.size());
        s.texts.push_back({*b, e->height});
        s.tallest = std::max(s.tallest, e->height);
      }
      continue;
    }
    const bool poly = e->kind == entitykind::lwpolyline || e->kind == entitykind::polyline;
    if (poly && e->closed && e->points.size() >= 2) {
      const std::size_t n = e->points.size();
      for (std::size_t i = 0; i < n; ++i) addline(e->points[i], e->points[(i + 1) % n], scene::kind::side, 0, e);
      if (n >= 3)
        if (const auto b = d.boundingbox(*e)) {
          s.outlineindex.add(*b, s.outlines.size());
          s.outlines.push_back(e);
          s.outlineboxes.push_back(*b);
        }
    } else if (poly) {
      const std::int32_t callno = Coval(e, mark);
      for (std::size_t i = 0; i + 1 < e->points.size(); ++i)
        addline(e->points[i], e->points[i + 1], scene::kind::bar, callno, e);
    } else if (e->kind == entitykind::line || e->kind == entitykind::leader) {
      const std::int32_t callno = Coval(e, mark);
      const scene::kind k = e->kind == entitykind::leader ? scene::kind::leader : scene::kind::line;
      for (std::size_t i = 0; i + 1 < e->points.size(); ++i) addline(e->points[i], e->points[i + 1], k, callno, e);
    } else if (e->kind == entitykind::circle && !e->points.empty() && e->radius > 0) {
      // A circle (a mark's bubble) as the chords the window draws it with.
      const point c = e->points[0];
      for (int k = 0; k < 24; ++k) {
        const double a = k * 3.14159265358979323846 / 12, b = (k + 1) * 3.14159265358979323846 / 12;
        addline({c.x + e->radius * std::cos(a), c.y + e->radius * std::sin(a), 0},
                {c.x + e->radius * std::cos(b), c.y + e->radius * std::sin(b), 0}, scene::kind::line, 0, e);
      }
    }
  }
  s.own = own;
  if (own)
    if (const auto ob = d.boundingbox(*own))
      for (std::size_t i = 0; i < s.outlines.size(); ++i)
        if (s.outlines[i] == own || within(s.outlineboxes[i], *ob)) s.ownparts.push_back(s.outlines[i]);
  return s;
}

// --- step 2: the free places of one label ---

struct place {
  double dx = 0, dy = 0;       // the label's move
  bool leader = false;         // outside, with a leader from..to
  point from{}, to{};
  int clearleader = 1;         // outside: 0 its leader not yet asked (leaderclear), 1 clear, -1 not
  int clear = 1;               // outside: 0 its box not yet asked (outsideall, clearof), 1 clear, -1 not
  std::uint32_t blocker = 0;   // outside: the laid place (its serial) it was last found not to agree with
};

struct label {
  entity* text = nullptr;
  bbox box{};   // where it stands now
  bbox ink{};   // its letters' ink as the window draws them, which a leader ends at
  bbox inkwide{};  // and as the widest renderer draws them
  double h = 0;
  double full = 0;  // its text's height as written, before a smaller try
  point p1{}, p2{};
  bool leader = true;
  bool spacing = false;
  std::int32_t callno = 0;
  double tolerance = 0;  // how far beside the piece's line its own bars lie
  std::vector<place> near;
  // The places outside, found ring by ring as they are asked for (tens of thousands where the
  // label finds none: kept in blocks, never copied as they grow).
  std::deque<place> outside;
  int ring = 0;
  bool rings = true;  // more rings to look at
};

// The room a label keeps from lines, and a ten-millionth of a height more that decides a place
// that only touches the same way wherever the drawing lies (its coordinates' last digits).
double gapof(const label& l) { return 0.1 * l.h; }
double slack(const label& l) { return 1e-7 * l.h; }

// Whether the box stands clear of the scene's texts and lines.
bool clearof(const scene& s, const label& l, const bbox& b) {
  bool clear = true;
  const bbox reach = grown(b, 0.1 * (l.h + s.tallest));
  s.textindex.near(reach, [&](std::size_t i) {
    if (clear && meet(b, grown(s.texts[i].box, 0.1 * (l.h + std::max(0.0, s.texts[i].height)) + slack(l))))
      clear = false;
  });
  if (!clear) return false;
  const bbox kept = grown(b, gapof(l) + slack(l));
  s.lineindex.near(kept, [&](std::size_t i) {
    if (clear && through(s.lines[i].a, s.lines[i].b, kept)) clear = false;
  });
  return clear;
}

// Where a box slid along one axis cannot stand clear (clearof) of the scene: the moves along
// the axis (alongx: x, else y; the move across it fixed) between from and to at which a text
// or line would stand on it, each a little narrower than it is, sorted and merged. A move
// inside one is surely taken; one outside is asked of clearof as before, so a row of places
// is looked at once, not once a place.
struct shifts {
  std::vector<std::pair<double, double>> spans;
  bool taken(double d) const {
    auto it = std::upper_bound(spans.begin(), spans.end(), d, [](double v, const auto& p) { return v < p.first; });
    return it != spans.begin() && d < std::prev(it)->second;
  }
};

shifts blockedalong(const scene& s, const label& l, bool alongx, double across, double from, double to) {
  shifts out;
  const bbox b0 = moved(l.box, alongx ? 0 : across, alongx ? across : 0);
  bbox swept = b0;
  (alongx ? swept.min.x : swept.min.y) += from;
  (alongx ? swept.max.x : swept.max.y) += to;
  const double eps = 1e-6 * std::max(1.0, l.h);
  const auto u = [&](const point& p) { return alongx ? p.x : p.y; };
  const auto v = [&](const point& p) { return alongx ? p.y : p.x; };
  const auto add = [&](double lo, double hi) {
    if (lo + eps < hi - eps) out.spans.emplace_back(lo + eps, hi - eps);
  };
  s.textindex.near(grown(swept, 0.1 * (l.h + s.tallest)), [&](std::size_t i) {
    const bbox t = grown(s.texts[i].box, 0.1 * (l.h + std::max(0.0, s.texts[i].height)) + slack(l));
    if (!(v(b0.min) < v(t.max) && v(t.min) < v(b0.max))) return;
    add(u(t.min) - u(b0.max), u(t.max) - u(b0.min));
  });
  const bbox kept = grown(b0, gapof(l) + slack(l));
  const double band0 = v(kept.min) + eps, band1 = v(kept.max) - eps;
  s.lineindex.near(grown(swept, gapof(l) + slack(l)), [&](std::size_t i) {
    const point &a = s.lines[i].a, &b = s.lines[i].b;
    double lo = 0, hi = 0;
    if (v(a) == v(b)) {
      if (!(band0 < v(a) && v(a) < band1)) return;
      lo = std::min(u(a), u(b)), hi = std::max(u(a), u(b));
    } else {
      const double t1 = (band0 - v(a)) / (v(b) - v(a)), t2 = (band1 - v(a)) / (v(b) - v(a));
      const double tl = std::max(0.0, std::min(t1, t2)), th = std::min(1.0, std::max(t1, t2));
      if (!(tl < th)) return;
      const double ul = u(a) + (u(b) - u(a)) * tl, uh = u(a) + (u(b) - u(a)) * th;
      lo = std::min(ul, uh), hi = std::max(ul, uh);
    }
    add(lo - u(kept.max), hi - u(kept.min));
  });
  std::sort(out.spans.begin(), out.spans.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& sp : out.spans)
    if (!merged.empty() && sp.first <= merged.back().second) merged.back().second = std::max(merged.back().second, sp.second);
    else merged.push_back(sp);
  out.spans = std::move(merged);
  return out;
}

// Whether a bar is of the label's own piece: its call number's, along the piece and on its line
// (a lapped run's every second bar stands beside it), within the piece's stretch.
bool ownbar(const scene::line& g, const label& l) {
  if (g.k != scene::kind::bar || g.callno != l.callno) return false;
  const double lx = l.p2.x - l.p1.x, ly = l.p2.y - l.p1.y, len = std::hypot(lx, ly);
  const double gx = g.b.x - g.a.x, gy = g.b.y - g.a.y, glen = std::hypot(gx, gy);
  if (!(len > 0) || !(glen > 0) || std::fabs(lx * gx + ly * gy) / (len * glen) < 0.985) return false;
  const double ux = lx / len, uy = ly / len;
  for (const point& p : {g.a, g.b}) {
    const double t = (p.x - l.p1.x) * ux + (p.y - l.p1.y) * uy, c = -(p.x - l.p1.x) * uy + (p.y - l.p1.y) * ux;
    if (std::fabs(c) > l.tolerance || t < -l.tolerance || t > len + l.tolerance) return false;
  }
  return true;
}

// Whether the box is nearer its own piece than every other piece's bar and every other
// structure's outline.
bool nearestown(const scene& s, const label& l, const bbox& b) {
  // The nearest of its own bars as drawn (a lapped run's second bar beside the first), else
  // the piece's line.
  double own = gap(b, l.p1, l.p2), drawn = -1;
  s.lineindex.near(grown(b, own + 2 * l.tolerance), [&](std::size_t i) {
    const scene::line& g = s.lines[i];
    if (ownbar(g, l)) drawn = drawn < 0 ? gap(b, g.a, g.b) : std::min(drawn, gap(b, g.a, g.b));
  });
  if (drawn >= 0) own = drawn;
  bool nearest = true;
  s.lineindex.near(grown(b, own + gapof(l)), [&](std::size_t i) {
    if (!nearest) return;
    const scene::line& g = s.lines[i];
    if (g.k == scene::kind::bar ? ownbar(g, l) : g.k != scene::kind::side || s.isown(g.owner)) return;
    // A twentieth of a height to spare, so that no reader's rounding makes it the other's.
    if (gap(b, g.a, g.b) <= own + 0.05 * l.h + slack(l)) nearest = false;
  });
  return nearest;
}

// The places beside the piece, nearest first: ever further from it (a seventh of a height to
// two heights), in line past either end, then beside it on either side from its middle outward.
// Where the label was first written does not count: it stands by its piece alike whatever was
// drawn before it.
void nearplaces(const scene& s, label& l) {
  const auto consider = [&](double dx, double dy) {
    // Clear by its box; nearest its piece by its ink, as the window and the widest renderer draw it.
    if (clearof(s, l, moved(l.box, dx, dy)) && nearestown(s, l, moved(l.ink, dx, dy)) &&
        nearestown(s, l, moved(l.inkwide, dx, dy)))
      l.near.push_back({dx, dy});
  };
  const double length = std::hypot(l.p2.x - l.p1.x, l.p2.y - l.p1.y);
  if (!(length > 0)) return;
  const double ux = (l.p2.x - l.p1.x) / length, uy = (l.p2.y - l.p1.y) / length, nx = -uy, ny = ux;
  // The box's stretch along the piece from its start, and across it to its left.
  double lo = 0, hi = 0, clo = 0, chi = 0;
  bool started = false;
  for (const double cx : {l.box.min.x, l.box.max.x})
    for (const double cy : {l.box.min.y, l.box.max.y}) {
      const double t = (cx - l.p1.x) * ux + (cy - l.p1.y) * uy, c = (cx - l.p1.x) * nx + (cy - l.p1.y) * ny;
      lo = started ? std::min(lo, t) : t, hi = started ? std::max(hi, t) : t;
      clo = started ? std::min(clo, c) : c, chi = started ? std::max(chi, c) : c;
      started = true;
    }
  const double w = hi - lo, across = chi - clo;
  const auto at = [&](double s0, double c0) {
    const double ds = s0 - lo, dc = c0 - clo;
    consider(ds * ux + dc * nx, ds * uy + dc * ny);
  };
  const double slide = std::max(l.h / 2, w / 8);
  std::vector<point> row;  // the moves of one row of places, nearest the piece's middle first
  for (const double k : {0.15, 0.3, 0.5, 0.75, 1.0, 1.5, 2.0}) {
    const double g = k * l.h;
    at(-g - w, -across / 2);
    at(length + g, -across / 2);
    for (const double c0 : {g, -g - across}) {
      row.clear();
      for (int j = 0;; ++j) {
        const double shift = (j % 2 ? -1 : 1) * ((j + 1) / 2) * slide;
        if (std::fabs(shift) > (length + w) / 2 + 1e-9) break;
        const double ds = length / 2 - w / 2 + shift - lo, dc = c0 - clo;
        row.push_back({ds * ux + dc * nx, ds * uy + dc * ny, 0});
      }
      // A piece along an axis slides its label along it: the row's taken stretches found at once.
      const bool alongx = uy == 0, alongy = ux == 0;
      if ((alongx || alongy) && row.size() > 4) {
        double from = 0, to = 0;
        for (std::size_t k2 = 0; k2 < row.size(); ++k2) {
          const double d = alongx ? row[k2].x : row[k2].y;
          from = k2 ? std::min(from, d) : d, to = k2 ? std::max(to, d) : d;
        }
        const shifts blocked = blockedalong(s, l, alongx, alongx ? row[0].y : row[0].x, from, to);
        for (const point& d : row)
          if (!blocked.taken(alongx ? d.x : d.y)) consider(d.x, d.y);
      } else {
        for (const point& d : row) consider(d.x, d.y);
      }
    }
    if (l.near.size() >= 48) return;
  }
}

// A leader no longer than twenty heights of its label: one further out is not followed from the
// label to its piece, and the label is read as another's.
bool shortleader(const label& l, const point& from, const point& to) {
  return std::hypot(to.x - from.x, to.y - from.y) <= 20 * l.h;
}

// The leader's ends for the label moved by (dx, dy): from the piece's point nearest its ink's
// middle to the ink's point nearest that.
void leaderends(const label& l, double dx, double dy, point& from, point& to) {
  const bbox b = moved(l.ink, dx, dy);
  const point mid{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
  const double ux = l.p2.x - l.p1.x, uy = l.p2.y - l.p1.y, l2 = ux * ux + uy * uy;
  const double t = l2 > 0 ? std::clamp(((mid.x - l.p1.x) * ux + (mid.y - l.p1.y) * uy) / l2, 0.0, 1.0) : 0;
  from = {l.p1.x + t * ux, l.p1.y + t * uy, 0};
  to = {std::clamp(from.x, b.min.x, b.max.x), std::clamp(from.y, b.min.y, b.max.y), 0};
}

// Whether the leader crosses no text, no leader and no outline but its own structure's boundary.
bool leaderclear(const scene& s, const label& l, const point& a, const point& b) {
  bool clear = true;
  s.textindex.nearsegment(a, b, l.h, [&](std::size_t i) {
    if (clear && through(a, b, grown(s.texts[i].box, 0.05 * l.h + slack(l)))) clear = false;
  });
  if (!clear) return false;
  s.crossindex.nearsegment(a, b, 1e-6 * std::max(1.0, l.h), [&](std::size_t i) {
    const scene::line& g = s.lines[i];
    if (!clear || g.k == scene::kind::bar || g.k == scene::kind::line) return;
    if (g.k == scene::kind::side && g.owner == s.own) return;
    if (cross(a, b, g.a, g.b)) clear = false;
  });
  return clear;
}

// Whether the box stands outside every outline: its middle in none, none within it.
bool outsideall(const scene& s, const bbox& b) {
  const point mid{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
  bool out = true;
  s.outlineindex.near(b, [&](std::size_t i) {
    if (!out || !meet(b, grown(s.outlineboxes[i], 1e-9))) return;
    const auto& v = s.outlines[i]->points;
    if (inside(mid, v) || pointbox(v[0], b) == 0) out = false;
  });
  return out;
}

// Where along the line (alongx: y = fixed, else x = fixed) within the box a point is surely
// inside an outline: between two crossings of its sides with the line, clear of both by eps,
// where the even-odd rule has it inside. Along a side that lies on the line nothing is sure.
shifts insidealong(const scene& s, bool alongx, double fixed, const bbox& span, double eps) {
  shifts out;
  std::vector<double> at;
  s.outlineindex.near(span, [&](std::size_t i) {
    const auto& v = s.outlines[i]->points;
    at.clear();
    bool onit = false;
    for (std::size_t k = 0, j = v.size() - 1; k < v.size(); j = k++) {
      const double a = (alongx ? v[j].y : v[j].x) - fixed, b = (alongx ? v[k].y : v[k].x) - fixed;
      const double ua = alongx ? v[j].x : v[j].y, ub = alongx ? v[k].x : v[k].y;
      if (a == 0 && b == 0) onit = true;
      if (a == 0) at.push_back(ua);
      if ((a < 0 && b > 0) || (a > 0 && b < 0)) at.push_back(ua + (ub - ua) * a / (a - b));
    }
    if (onit || at.size() < 2) return;
    std::sort(at.begin(), at.end());
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
      const double lo = at[k] + eps, hi = at[k + 1] - eps;
      if (!(lo < hi)) continue;
      const double m = (at[k] + at[k + 1]) / 2;
      if (inside(alongx ? point{m, fixed, 0} : point{fixed, m, 0}, v)) out.spans.emplace_back(lo, hi);
    }
  });
  std::sort(out.spans.begin(), out.spans.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& sp : out.spans)
    if (!merged.empty() && sp.first <= merged.back().second) merged.back().second = std::max(merged.back().second, sp.second);
    else merged.push_back(sp);
  out.spans = std::move(merged);
  return out;
}

// The next places outside: rings ever further from the piece, a quarter of a height apart, each
// tried from the place nearest the piece's middle, until a ring has some not surely taken. Whether
// one stands outside every outline and clear of the scene is asked when it is wanted (boxfree).
void outsideplaces(const scene& s, label& l, const bbox& reach) {
  const double step = l.h / 2;
  const double hw = (l.box.max.x - l.box.min.x) / 2, hh = (l.box.max.y - l.box.min.y) / 2;
  const point centre{(l.box.min.x + l.box.max.x) / 2, (l.box.min.y + l.box.max.y) / 2, 0};
  const point mid{(l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2, 0};
  const double pminx = std::min(l.p1.x, l.p2.x), pmaxx = std::max(l.p1.x, l.p2.x);
  const double pminy = std::min(l.p1.y, l.p2.y), pmaxy = std::max(l.p1.y, l.p2.y);
  // A place on a ring stands at least its radius off the piece's box, and so is its leader long:
  // no ring beyond twenty heights (and one to spare) has a place with a short leader.
  const double rmax = std::min(std::max(reach.max.x - reach.min.x, reach.max.y - reach.min.y) + 8 * l.h + 2 * (hw + hh), 21 * l.h);
  const std::size_t found = l.outside.size();
  // Kept from call to call: a call looks at one ring, most often.
  thread_local std::vector<point> ring;
  thread_local std::vector<bool> surely;  // a place surely not free
  thread_local std::vector<std::pair<long long, std::size_t>> keyed;
  while (l.rings && l.outside.size() == found) {
    const double r = ++l.ring * step / 2;
    if (r > rmax) {
      l.rings = false;
      break;
    }
    const double ax = pminx - r - hw, bx = pmaxx + r + hw, ay = pminy - r - hh, by = pmaxy + r + hh;
    ring.clear(), surely.clear();
    const auto edge = [&](point a, point b) {
      const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step)));
      const std::size_t first = ring.size();
      for (int i = 0; i < n; ++i) ring.push_back({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n, 0});
      surely.resize(ring.size(), false);
      // Along the edge at once: where a place's middle is surely inside an outline, or a text
      // or line surely on its box.
      if (n <= 4) return;
      const bool alongx = a.y == b.y;
      const double fixed = alongx ? a.y : a.x;
      const shifts blocked = blockedalong(s, l, alongx, alongx ? a.y - centre.y : a.x - centre.x,
                                          (alongx ? std::min(a.x, b.x) - centre.x : std::min(a.y, b.y) - centre.y),
                                          (alongx ? std::max(a.x, b.x) - centre.x : std::max(a.y, b.y) - centre.y));
      const shifts within = insidealong(s, alongx, fixed, boxof(a, b), 1e-6 * std::max(1.0, l.h));
      for (std::size_t k = first; k < ring.size(); ++k) {
        const double u = alongx ? ring[k].x : ring[k].y;
        surely[k] = blocked.taken(u - (alongx ? centre.x : centre.y)) || within.taken(u);
      }
    };
    edge({ax, ay, 0}, {bx, ay, 0}), edge({bx, ay, 0}, {bx, by, 0}), edge({bx, by, 0}, {ax, by, 0}),
        edge({ax, by, 0}, {ax, ay, 0});
    // Places as near as each other keep the ring's order (its bottom first, anticlockwise):
    // nearness in millionths of a height, so that the last digits of where the drawing lies
    // decide nothing.
    const auto nearness = [&](const point& p) { return std::llround(std::hypot(p.x - mid.x, p.y - mid.y) / (1e-6 * l.h)); };
    keyed.clear();
    for (std::size_t k = 0; k < ring.size(); ++k)
      if (!surely[k]) keyed.push_back({nearness(ring[k]), k});
    std::sort(keyed.begin(), keyed.end());  // the ring's order among equals: its second
    for (const auto& [key, k] : keyed) {
      if (surely[k]) continue;
      const point& c = ring[k];
      const double dx = c.x - centre.x, dy = c.y - centre.y;
      // Its box and leader are asked when the place is first wanted: most are never.
      place p{dx, dy, true};
      leaderends(l, dx, dy, p.from, p.to);
      if (!shortleader(l, p.from, p.to)) continue;
      p.clearleader = 0, p.clear = 0;
      l.outside.push_back(p);
    }
  }
}

// Whether the place outside (the label's k-th) stands outside every outline and clear of the
// scene, asked once.
bool boxfree(const scene& s, label& l, std::size_t k) {
  place& p = l.outside[k];
  if (p.clear == 0) {
    const bbox b = moved(l.box, p.dx, p.dy);
    p.clear = outsideall(s, b) && clearof(s, l, b) ? 1 : -1;
  }
  return p.clear > 0;
}

// Whether the place outside (the label's k-th) has a clear leader, asked once.
bool leaderfree(const scene& s, label& l, std::size_t k) {
  place& p = l.outside[k];
  if (p.clearleader == 0) p.clearleader = leaderclear(s, l, p.from, p.to) ? 1 : -1;
  return p.clearleader > 0;
}

// --- step 3: one place a label, none on another's ---

struct taken {
  bbox box;
  double h;
  bool leader;
  point from, to;
  std::size_t who;  // the label that took it
  bbox reach;       // its box and leader, grown by a tenth of its height: nothing beyond meets them
  std::uint32_t serial = 0;  // which laying it is (0: one of a stack's trials)
};

// The box and leader of a label at a place, grown by a tenth of its height and a little more.
bbox reachof(const bbox& b, double h, const place& p) {
  bbox r = b;
  if (p.leader)
    for (const point& q : {p.from, p.to})
      r.min.x = std::min(r.min.x, q.x), r.min.y = std::min(r.min.y, q.y), r.max.x = std::max(r.max.x, q.x),
      r.max.y = std::max(r.max.y, q.y);
  return grown(r, 0.1 * h + 1e-6 * std::max(1.0, h));
}

taken takenat(const label& l, const place& at, std::size_t who) {
  const bbox b = moved(l.box, at.dx, at.dy);
  return {b, l.h, at.leader, at.from, at.to, who, reachof(b, l.h, at)};
}

// Whether the label at the place and one taken stand clear of each other: neither box on the
// other, neither leader through the other's box, the leaders not crossing. Reaches apart
// (within is the label's own, reachof) say so at once.
bool agreeswith(const label& l, const place& p, const taken& t, const bbox& within) {
  if (!meet(within, t.reach)) return true;
  const bbox b = moved(l.box, p.dx, p.dy);
  if (meet(b, grown(t.box, 0.1 * (l.h + t.h) + slack(l)))) return false;
  // Each leader asked only where its box reaches the other's.
  const bbox tleader = t.leader ? grown(boxof(t.from, t.to), slack(l)) : bbox{};
  const bbox pleader = p.leader ? grown(boxof(p.from, p.to), slack(l)) : bbox{};
  const bbox bgrown = grown(b, gapof(l) + slack(l));
  if (t.leader && meet(tleader, bgrown) && through(t.from, t.to, bgrown)) return false;
  if (p.leader) {
    const bbox tgrown = grown(t.box, 0.05 * l.h + slack(l));
    if (meet(pleader, tgrown) && through(p.from, p.to, tgrown)) return false;
  }
  if (p.leader && t.leader && meet(pleader, tleader) && cross(p.from, p.to, t.from, t.to)) return false;
  return true;
}

bool agreeswith(const label& l, const place& p, const taken& t) {
  return agreeswith(l, p, t, reachof(moved(l.box, p.dx, p.dy), l.h, p));
}

// The first taken place that the label at the place does not agree with (nullptr: it agrees
// with all).
const taken* firstdisagreeing(const label& l, const place& p, const std::vector<taken>& chosen) {
  const bbox within = reachof(moved(l.box, p.dx, p.dy), l.h, p);
  for (const taken& t : chosen)
    if (!agreeswith(l, p, t, within)) return &t;
  return nullptr;
}

bool agrees(const label& l, const place& p, const std::vector<taken>& chosen) {
  const bbox within = reachof(moved(l.box, p.dx, p.dy), l.h, p);
  return std::all_of(chosen.begin(), chosen.end(), [&](const taken& t) { return agreeswith(l, p, t, within); });
}

// The way a piece runs, in whole degrees from 0 to 179.
int wayof(const label& l) {
  const double degrees = std::atan2(l.p2.y - l.p1.y, l.p2.x - l.p1.x) * 180 / 3.14159265358979323846;
  return static_cast<int>(((std::llround(degrees) % 180) + 180) % 180);
}

// What the labels placed so far have taken: the place of each (nullopt: none yet), the boxes
// and leaders laid, and the ways whose spacing a label says.
struct placing {
  std::vector<std::optional<place>> chosen;
  std::vector<taken> laid;
  std::set<std::pair<std::int32_t, int>> said;
  std::uint32_t serials = 0;  // the last serial given to a laid place; never given twice
  std::vector<char> live;     // by serial: whether that laying is in laid now (see outside)
};

// The labels asked for, those with the fewest places beside their pieces first (piece labels
// before the others), each its first place that agrees with those taken; a piece label with none
// beside its piece looks outside, ring by ring. A run's spacing label with none beside its run is
// left out where another says the spacing of its way beside its run; for a way that none says,
// the first such label looks outside.
void resolve(const scene& s, std::vector<label>& labels, const bbox& reach, std::vector<std::size_t> order,
             placing& p) {
  const auto constrained = [&](std::size_t i) {
    const label& l = labels[i];
    return std::pair{l.spacing ? 1 : 0, l.near.empty() ? std::numeric_limits<std::size_t>::max() : l.near.size()};
  };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return constrained(a) < constrained(b); });
  const auto take = [&](std::size_t i, const place& at) {
    p.chosen[i] = at;
    p.laid.push_back(takenat(labels[i], at, i));
    p.laid.back().serial = ++p.serials;
  };
  const auto beside = [&](std::size_t i) {
    const label& l = labels[i];
    const auto it = std::find_if(l.near.begin(), l.near.end(), [&](const place& at) { return agrees(l, at, p.laid); });
    if (it != l.near.end()) take(i, *it);
    return it != l.near.end();
  };
  const auto outside = [&](std::size_t i) {
    label& l = labels[i];
    // A place found not to agree with a laying still laid does not agree now either: the
    // laying's box and leader are as they were, and so are the label's.
    p.live.assign(p.serials + 1, 0);
    for (const taken& t : p.laid) p.live[t.serial] = 1;
    // The laying in the way of the place before is asked first: places follow each other round
    // the ring, and one laying walls off many of them.
    const taken* hint = nullptr;
    for (std::size_t k = 0;; ++k) {
      if (k == l.outside.size()) {
        if (!l.rings) return false;
        outsideplaces(s, l, reach);
        if (k == l.outside.size()) return false;
      }
      place& at = l.outside[k];
      if (at.clear < 0 || at.clearleader < 0 || (at.blocker && p.live[at.blocker])) continue;
      if (hint && !agreeswith(l, at, *hint)) {
        at.blocker = hint->serial;
        continue;
      }
      if (const taken* t = firstdisagreeing(l, at, p.laid)) {
        at.blocker = t->serial;
        hint = t;
        continue;
      }
      if (boxfree(s, l, k) && leaderfree(s, l, k)) {
        take(i, l.outside[k]);
        return true;
      }
    }
  };
  // A label with no place outside that agrees takes one where a single piece label stands
  // outside in its way, and that label moves to another place of its own; where it finds none,
  // both stay as they were. Labels laid outside nearest first wall in the pieces behind them.
  const auto pushing = [&](std::size_t i) {
    label& l = labels[i];
    int tries = 0;
    for (std::size_t k = 0; k < l.outside.size() && tries < 8; ++k) {
      // The cheaper questions first: its box, the labels in its way, and last its leader.
      if (!boxfree(s, l, k)) continue;
      const place& at = l.outside[k];
      const bbox within = reachof(moved(l.box, at.dx, at.dy), l.h, at);
      std::size_t only = p.laid.size();
      bool many = false;
      for (std::size_t t = 0; t < p.laid.size() && !many; ++t)
        if (!agreeswith(l, at, p.laid[t], within)) many = only != p.laid.size(), only = t;
      if (many || only == p.laid.size()) continue;
      const std::size_t j = p.laid[only].who;
      if (labels[j].spacing || !p.chosen[j] || !p.chosen[j]->leader) continue;
      if (!leaderfree(s, l, k)) continue;
      ++tries;
      const taken was = p.laid[only];
      const place there = *p.chosen[j];
      p.laid.erase(p.laid.begin() + static_cast<std::ptrdiff_t>(only));
      p.chosen[j].reset();
      take(i, l.outside[k]);
      if (outside(j)) return true;
      p.laid.pop_back();
      p.chosen[i].reset();
      p.laid.insert(p.laid.begin() + static_cast<std::ptrdiff_t>(only), was);
      p.chosen[j] = there;
    }
    return false;
  };
  for (const std::size_t i : order) {
    const label& l = labels[i];
    if (beside(i)) {
      if (l.spacing) p.said.insert({l.callno, wayof(l)});
    } else if (!l.spacing && l.leader && !outside(i)) {
      pushing(i);
    }
  }
  for (const std::size_t i : order) {
    const label& l = labels[i];
    if (l.spacing && l.leader && !p.chosen[i] && !p.said.count({l.callno, wayof(l)}) && outside(i))
      p.said.insert({l.callno, wayof(l)});
  }
}

// The piece labels without a place (and those lifted from outside), stacked outside the
// outline's box: each beside the end of its piece nearer the box's edge (a piece across the box to its left or right, one up
// it below or above), the labels of one side in their pieces' order, so that their leaders fan
// out without crossing; the stack moves further out, a height at a time, until its labels stand
// clear, at each distance tried about its pieces first, then from its first piece on, past its
// last, and between (where a text beside the box walls off one of its ends, its leaders being
// too short to reach round). The leader of each runs from its piece to its ink, as outside.
void stack(const scene& s, std::vector<label>& labels, const bbox& reach, placing& p,
           const std::function<void(std::size_t, const place&)>& take) {
  struct waiting {
    std::size_t i;
    double at;  // where its piece's end lies along the side
  };
  std::vector<waiting> sides[4];  // left, right, below, above
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const label& l = labels[i];
    if (p.chosen[i] || l.spacing || !l.leader) continue;
    const bool across = std::fabs(l.p2.x - l.p1.x) >= std::fabs(l.p2.y - l.p1.y);
    if (across) {
      const point& lo = l.p1.x <= l.p2.x ? l.p1 : l.p2;
      const point& hi = l.p1.x <= l.p2.x ? l.p2 : l.p1;
      const bool left = lo.x - reach.min.x <= reach.max.x - hi.x;
      sides[left ? 0 : 1].push_back({i, left ? lo.y : hi.y});
    } else {
      const point& lo = l.p1.y <= l.p2.y ? l.p1 : l.p2;
      const point& hi = l.p1.y <= l.p2.y ? l.p2 : l.p1;
      const bool below = lo.y - reach.min.y <= reach.max.y - hi.y;
      sides[below ? 2 : 3].push_back({i, below ? lo.x : hi.x});
    }
  }
  const double size = std::max(reach.max.x - reach.min.x, reach.max.y - reach.min.y);
  for (int side = 0; side < 4; ++side) {
    std::vector<waiting>& w = sides[side];
    std::stable_sort(w.begin(), w.end(), [](const waiting& a, const waiting& b) { return a.at < b.at; });
    const bool column = side < 2;
    double tallest = 0;
    for (const waiting& x : w) tallest = std::max(tallest, labels[x.i].h);
    // The stack as it stands at a distance out from the box: the places of those of its labels
    // that stand clear there, of everything laid and of each other.
    const auto arranged = [&](double out, double moveback) {
      std::vector<std::pair<std::size_t, place>> got;
      std::vector<taken> laid = p.laid;
      std::vector<double> mids;
      double last = -std::numeric_limits<double>::infinity();
      for (const waiting& x : w) {
        const label& l = labels[x.i];
        const double extent = column ? l.box.max.y - l.box.min.y : l.box.max.x - l.box.min.x;
        const double mid = std::max(x.at, last + 0.5 * l.h + extent / 2);
        mids.push_back(mid);
        last = mid + extent / 2;
      }
      // Moved back by half of how far it ran past its last piece, so that it stands about its pieces.
      const double back = w.empty() ? 0 : moveback * (mids.back() - w.back().at) / 2;
      for (std::size_t k = 0; k < w.size(); ++k) {
        const label& l = labels[w[k].i];
        const double mid = mids[k] - back;
        double dx = 0, dy = 0;
        if (side == 0) dx = reach.min.x - out - l.box.max.x, dy = mid - (l.box.min.y + l.box.max.y) / 2;
        if (side == 1) dx = reach.max.x + out - l.box.min.x, dy = mid - (l.box.min.y + l.box.max.y) / 2;
        if (side == 2) dy = reach.min.y - out - l.box.max.y, dx = mid - (l.box.min.x + l.box.max.x) / 2;
        if (side == 3) dy = reach.max.y + out - l.box.min.y, dx = mid - (l.box.min.x + l.box.max.x) / 2;
        place at{dx, dy, true};
        leaderends(l, dx, dy, at.from, at.to);
        // The leader ends at the middle of the ink's edge facing the box, clear of the labels
        // stacked either side of it however steeply it comes.
        const bbox ink = moved(l.ink, dx, dy);
        if (column) at.to = {side == 0 ? ink.max.x : ink.min.x, (ink.min.y + ink.max.y) / 2, 0};
        else at.to = {(ink.min.x + ink.max.x) / 2, side == 2 ? ink.max.y : ink.min.y, 0};
        const bbox b = moved(l.box, dx, dy);
        if (shortleader(l, at.from, at.to) && outsideall(s, b) && clearof(s, l, b) && leaderclear(s, l, at.from, at.to) &&
            agrees(l, at, laid)) {
          got.emplace_back(w[k].i, at);
          laid.push_back(takenat(l, at, w[k].i));
        }
      }
      return got;
    };
    // The distance where most of the stack stand; those left over are stacked again behind them.
    while (!w.empty()) {
      std::vector<std::pair<std::size_t, place>> best;
      // A label further out than twenty heights has its leader longer than that: none is taken.
      const double furthest = std::min(size + 20 * tallest, 21 * tallest);
      for (double out = 0.5 * tallest; out <= furthest && best.size() < w.size(); out += tallest)
        for (const double moveback : {1.0, 0.0, 2.0, 0.5, 1.5}) {
          if (best.size() == w.size()) break;
          auto got = arranged(out, moveback);
          if (got.size() > best.size()) best = std::move(got);
        }
      if (best.empty()) break;
      for (const auto& [i, at] : best) {
        take(i, at);
        std::erase_if(w, [&](const waiting& x) { return x.i == i; });
      }
    }
  }
}

// --- step 4: the labels moved, the leaders drawn ---

void apply(platform::cad::document& d, const std::vector<label>& labels, const std::vector<std::optional<place>>& chosen,
           std::vector<std::string>& unplaced) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const label& l = labels[i];
    if (!chosen[i]) {
      // Tried smaller in vain: it keeps the height it was written with.
      if (l.full > 0) l.text->height = l.full;
      unplaced.push_back(l.text->handle);
      continue;
    }
    const place& p = *chosen[i];
    if (p.dx != 0 || p.dy != 0) d.move(*l.text, {0, 0, 0}, {p.dx, p.dy, 0});
    if (!p.leader) continue;
    leaderpoints points(1);
    points.push_back(p.from);
    points.push_back(p.to);
    cadaddleader(points, l.callno, core::flagtrue, 0.5 * l.h, core::flagtrue, 0);
  }
}

// The outline a piece lies over: the smallest closed polyline whose box holds both its ends.
const entity* outlineofpiece(const platform::cad::document& d, const point& a, const point& b) {
  const entity* best = nullptr;
  double area = 0;
  for (const entity* e : d.inorder()) {
    if (!e || !e->closed || e->points.size() < 3) continue;
    if (e->kind != entitykind::lwpolyline && e->kind != entitykind::polyline) continue;
    const auto box = d.boundingbox(*e);
    if (!box || !within(boxof(a, b), *box)) continue;
    const double size = (box->max.x - box->min.x) * (box->max.y - box->min.y);
    if (!best || size < area) best = e, area = size;
  }
  return best;
}

// The label's box as the widest renderer draws it, its ink as the window draws it and as the
// widest renderer does, as its text stands now, and its height.
void measure(platform::cad::document& d, label& l) {
  const entity* t = l.text;
  if (const auto box = asdrawnwidest(d, *t)) l.box = *box;
  l.ink = l.box;
  const platform::cad::textstyle* style = d.style(t->style);
  const double factor = (t->scalefactor > 0 ? t->scalefactor : 1) * (style && style->widthfactor > 0 ? style->widthfactor : 1);
  platform::cad::textinkbox(*t, factor, l.ink.min.x, l.ink.min.y, l.ink.max.x, l.ink.max.y);
  l.inkwide = l.ink;
  platform::cad::textinkbox(*t, factor * strokefontlonger, l.inkwide.min.x, l.inkwide.min.y, l.inkwide.max.x,
                            l.inkwide.max.y);
  l.h = t->height;
}

}  // namespace

bool segmentthroughbox(const point& a, const point& b, const bbox& box) {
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

std::optional<bbox> asdrawnwidest(const platform::cad::document& d, const entity& e) {
  const auto window = d.boundingbox(e);
  if (!window || (e.kind != entitykind::text && e.kind != entitykind::mtext)) return window;
  // The same letters drawn longer: the text widened from the point it is aligned at (its
  // insertion point, or its second point where it hangs from its end or middle).
  entity longer;
  longer.kind = e.kind, longer.points = {e.points.front()}, longer.style = e.style, longer.text = e.text;
  longer.height = e.height, longer.rotation = e.rotation, longer.extrusion = e.extrusion;
  longer.halign = e.halign, longer.valign = e.valign, longer.alignment = e.alignment;
  longer.scalefactor = (e.scalefactor > 0 ? e.scalefactor : 1) * strokefontlonger;
  bbox b = *window;
  if (const auto stroke = d.boundingbox(longer)) {
    b.min.x = std::min(b.min.x, stroke->min.x), b.min.y = std::min(b.min.y, stroke->min.y);
    b.max.x = std::max(b.max.x, stroke->max.x), b.max.y = std::max(b.max.y, stroke->max.y);
  }
  return b;
}

std::vector<std::string> placepiecelabels(platform::cad::document& d, const std::vector<piecelabel>& wanted,
                                          std::int32_t callno, const entity* outline) {
  std::vector<std::string> unplaced;
  std::vector<label> labels;
  std::vector<entity*> texts;
  double tallest = 0;
  for (const piecelabel& w : wanted) {
    entity* t = core::isblanktext(w.handle) ? nullptr : d.byhandle(core::trimvariant(w.handle));
    const auto box = t ? d.boundingbox(*t) : std::nullopt;
    if (!t || !box || !(t->height > 0)) continue;
    label l;
    l.text = t;
    measure(d, l);
    l.p1 = {w.x1, w.y1, 0}, l.p2 = {w.x2, w.y2, 0};
    l.leader = w.leader;
    l.spacing = w.spacing;
    std::string mark;
    l.callno = callno > 0 ? callno : Coval(t, mark);
    l.tolerance = w.diameter > 0 ? 1.6 * w.diameter : 0;
    labels.push_back(l);
    texts.push_back(t);
    tallest = std::max(tallest, l.h);
  }
  if (labels.empty()) return unplaced;
  if (!outline) outline = outlineofpiece(d, labels.front().p1, labels.front().p2);
  const scene s = survey(d, texts, outline, 4 * tallest);
  bbox reach = labels.front().box;
  if (outline)
    if (const auto b = d.boundingbox(*outline)) reach = *b;
  for (label& l : labels) {
    // Without the bar's size, the widest of the bars drawn on the piece's line says it.
    if (!(l.tolerance > 0)) {
      double width = 0;
      s.lineindex.near(grown(boxof(l.p1, l.p2), 1e-6), [&](std::size_t i) {
        const scene::line& g = s.lines[i];
        if (g.k == scene::kind::bar && pointsegment(g.a, l.p1, l.p2) < 1e-6 && pointsegment(g.b, l.p1, l.p2) < 1e-6)
          width = std::max(width, g.width);
      });
      l.tolerance = std::max(1.6 * width, 1e-6 * std::max(1.0, l.h));
    }
    nearplaces(s, l);
  }
  placing p;
  p.chosen.resize(labels.size());
  std::vector<std::size_t> all(labels.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  resolve(s, labels, reach, all, p);
  // Where piece labels are left without a place, those standing outside are stacked again
  // together with them beside the outline's box, in their pieces' order, and the stacks are
  // kept where they place more.
  const auto placed = [&](const placing& q) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) n += !labels[i].spacing && q.chosen[i];
    return n;
  };
  const std::size_t pieces = std::count_if(labels.begin(), labels.end(), [](const label& l) { return !l.spacing; });
  if (placed(p) < pieces) {
    const placing before = p;
    // Those beside their pieces but outside the outline (past a piece's end) are stacked too:
    // standing at the box's edge, they wall in the pieces behind them.
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (!labels[i].spacing && p.chosen[i] &&
          (p.chosen[i]->leader || (outsideall(s, moved(labels[i].box, p.chosen[i]->dx, p.chosen[i]->dy)))))
        p.chosen[i].reset();
    std::erase_if(p.laid, [&](const taken& t) { return !p.chosen[t.who]; });
    stack(s, labels, reach, p, [&](std::size_t i, const place& at) {
      p.chosen[i] = at;
      p.laid.push_back(takenat(labels[i], at, i));
      p.laid.back().serial = ++p.serials;
    });
    if (placed(p) <= placed(before)) {
      const std::uint32_t serials = p.serials;
      p = before;
      p.serials = serials;
    }
  }
  // A label that found no place, a piece's or the one a way's spacing needs, is tried again
  // smaller: three quarters of its height, then half. A smaller label is read; a missing one is
  // not.
  for (const double factor : {0.75, 0.5}) {
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      label& l = labels[i];
      if (p.chosen[i] || (l.spacing && p.said.count({l.callno, wayof(l)}))) continue;
      if (l.full == 0) l.full = l.text->height;
      l.text->height = l.full * factor;
      measure(d, l);
      l.near.clear(), l.outside.clear(), l.ring = 0, l.rings = true;
      nearplaces(s, l);
      left.push_back(i);
    }
    if (left.empty()) break;
    resolve(s, labels, reach, left, p);
  }
  apply(d, labels, p.chosen, unplaced);
  return unplaced;
}

}  // namespace cad
