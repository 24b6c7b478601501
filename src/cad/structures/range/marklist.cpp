// The list of the labels a range could place neither beside their pieces nor outside with a
// leader: a column of texts beside the structure's own outline, so that every piece's label is
// in the drawing.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadtext.h"
#include "cad/structures/labelplace.h"
#include "cad/structures/range/range.h"
#include "core/text.h"

namespace cad {

namespace {

using platform::cad::bbox;
using platform::cad::entitykind;
using platform::cad::point;

bool meet(const bbox& a, const bbox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bbox grown(bbox b, double by) {
  b.min.x -= by, b.min.y -= by, b.max.x += by, b.max.y += by;
  return b;
}
bbox moved(bbox b, double dx, double dy) {
  b.min.x += dx, b.max.x += dx, b.min.y += dy, b.max.y += dy;
  return b;
}
bbox boxof(const point& a, const point& b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y), 0}, {std::max(a.x, b.x), std::max(a.y, b.y), 0}};
}
double pointsegment(const point& p, const point& a, const point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}
double pointbox(const point& p, const bbox& b) {
  return std::hypot(std::max({0.0, b.min.x - p.x, p.x - b.max.x}), std::max({0.0, b.min.y - p.y, p.y - b.max.y}));
}
// The gap between a box and a segment (0 when the segment runs through it).
double gap(const bbox& b, const point& a, const point& c) {
  if (segmentthroughbox(a, c, b)) return 0;
  double g = std::min(pointbox(a, b), pointbox(c, b));
  for (const double x : {b.min.x, b.max.x})
    for (const double y : {b.min.y, b.max.y}) g = std::min(g, pointsegment({x, y, 0}, a, c));
  return g;
}
bool inside(const point& p, const std::vector<point>& v) {
  bool in = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      in = !in;
  return in;
}

// What the list keeps clear of, near where it may stand: texts by their widest boxes, every
// segment of a bar, side, line or leader (a circle by its chords), and the closed outlines.
struct surroundings {
  struct text {
    bbox box;
    double height;
  };
  struct segment {
    point a, b;
    bool otherside;  // a side of another structure's outline
  };
  std::vector<text> texts;
  std::vector<segment> segments;
  std::vector<const entity*> outlines;
  std::vector<point> own;  // the structure's own outline
  // The texts and segments by the cells of a grid over the area their boxes meet.
  bbox area{};
  double cell = 1;
  long nx = 1, ny = 1;
  std::vector<std::vector<std::size_t>> textcells, segmentcells;
  void cellsof(const bbox& b, long& x0, long& y0, long& x1, long& y1) const {
    const auto at = [&](double v, double lo, long n) {
      return std::clamp(static_cast<long>(std::floor((v - lo) / cell)), 0L, n - 1);
    };
    x0 = at(b.min.x, area.min.x, nx), x1 = at(b.max.x, area.min.x, nx);
    y0 = at(b.min.y, area.min.y, ny), y1 = at(b.max.y, area.min.y, ny);
  }
  void index() {
    cell = std::max({cell, (area.max.x - area.min.x) / 400, (area.max.y - area.min.y) / 400});
    nx = static_cast<long>((area.max.x - area.min.x) / cell) + 1, ny = static_cast<long>((area.max.y - area.min.y) / cell) + 1;
    textcells.assign(static_cast<std::size_t>(nx * ny), {}), segmentcells.assign(static_cast<std::size_t>(nx * ny), {});
    long x0, y0, x1, y1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      cellsof(texts[i].box, x0, y0, x1, y1);
      for (long y = y0; y <= y1; ++y)
        for (long x = x0; x <= x1; ++x) textcells[static_cast<std::size_t>(y * nx + x)].push_back(i);
    }
    for (std::size_t i = 0; i < segments.size(); ++i) {
      cellsof(boxof(segments[i].a, segments[i].b), x0, y0, x1, y1);
      for (long y = y0; y <= y1; ++y)
        for (long x = x0; x <= x1; ++x) segmentcells[static_cast<std::size_t>(y * nx + x)].push_back(i);
    }
  }
};

surroundings survey(const platform::cad::document& d, const std::vector<std::string>& list, const entity& outline,
                    const bbox& ownbox, const bbox& area, double cell) {
  surroundings s;
  s.cell = cell > 0 ? cell : 1;
  s.own = outline.points;
  const auto mine = [&](const entity* e) { return std::find(list.begin(), list.end(), e->handle) != list.end(); };
  const auto within = [&](const bbox& b) {
    return b.min.x >= ownbox.min.x - 1e-9 && b.max.x <= ownbox.max.x + 1e-9 && b.min.y >= ownbox.min.y - 1e-9 &&
           b.max.y <= ownbox.max.y + 1e-9;
  };
  for (const entity* e : d.inorder()) {
    if (!e || mine(e)) continue;
    if (e->kind == entitykind::text || e->kind == entitykind::mtext) {
      if (const auto b = asdrawnwidest(d, *e); b && meet(*b, area)) s.texts.push_back({*b, e->height});
      continue;
    }
    const bool poly = e->kind == entitykind::lwpolyline || e->kind == entitykind::polyline;
    if (e->kind == entitykind::circle && !e->points.empty() && e->radius > 0) {
      const point c = e->points[0];
      for (int k = 0; k < 24; ++k) {
        const double a = k * 3.14159265358979323846 / 12, b = (k + 1) * 3.14159265358979323846 / 12;
        s.segments.push_back({{c.x + e->radius * std::cos(a), c.y + e->radius * std::sin(a), 0},
                              {c.x + e->radius * std::cos(b), c.y + e->radius * std::sin(b), 0}, false});
      }
      continue;
    }
    if (!poly && e->kind != entitykind::line && e->kind != entitykind::leader) continue;
    const std::size_t n = e->points.size();
    if (n < 2) continue;
    const bool closed = poly && e->closed;
    bool other = false;
    if (closed && n >= 3) {
      s.outlines.push_back(e);
      const auto b = d.boundingbox(*e);
      other = e != &outline && !(b && within(*b));
    }
    for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
      const point &a = e->points[i], &b = e->points[(i + 1) % n];
      if (meet(grown(boxof(a, b), 1e-9), area)) s.segments.push_back({a, b, other});
    }
  }
  s.area = area;
  s.index();
  return s;
}

// Whether the list's box (b, its texts' boxes each) stands clear there: on no text (a tenth of
// both heights apart), no segment within a tenth of its height, its middle inside no outline,
// and each of its texts nearer its own structure's outline than any other's.
bool standsclear(const surroundings& s, const bbox& b, const std::vector<bbox>& each, double h, double tallest) {
  long x0, y0, x1, y1;
  s.cellsof(grown(b, 0.1 * (h + tallest) + h), x0, y0, x1, y1);
  const bbox kept = grown(b, 0.1 * h);
  for (long y = y0; y <= y1; ++y)
    for (long x = x0; x <= x1; ++x) {
      const std::size_t c = static_cast<std::size_t>(y * s.nx + x);
      for (const std::size_t i : s.textcells[c])
        if (meet(b, grown(s.texts[i].box, 0.1 * (h + std::max(0.0, s.texts[i].height))))) return false;
      for (const std::size_t i : s.segmentcells[c])
        if (segmentthroughbox(s.segments[i].a, s.segments[i].b, kept)) return false;
    }
  const point mid{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
  for (const entity* o : s.outlines)
    if (inside(mid, o->points)) return false;
  for (const bbox& t : each) {
    double own = 1e300, other = 1e300;
    for (std::size_t i = 0; i < s.own.size(); ++i) own = std::min(own, gap(t, s.own[i], s.own[(i + 1) % s.own.size()]));
    for (const auto& g : s.segments)
      if (g.otherside && (other = std::min(other, gap(t, g.a, g.b))) <= own + 0.05 * h) return false;
  }
  return true;
}

}  // namespace

bool ranglistunlabelled(const rangstate& s, const std::vector<std::pair<std::int32_t, std::string>>& entries,
                        double height) {
  platform::cad::document* d = activedocument();
  if (!d || !s.boundary || entries.empty() || !(height > 0)) return false;
  const auto ob = d->boundingbox(*s.boundary);
  if (!ob) return false;
  // One entry a label text, with the lines that read it in their order ("Lines 17, 19: ...").
  std::vector<std::pair<std::string, std::vector<std::int32_t>>> bytext;
  for (const auto& [line, text] : entries) {
    auto it = std::find_if(bytext.begin(), bytext.end(), [&](const auto& e) { return e.first == text; });
    if (it == bytext.end()) it = bytext.insert(bytext.end(), {text, {}});
    if (line > 0 && std::find(it->second.begin(), it->second.end(), line) == it->second.end()) it->second.push_back(line);
  }
  std::vector<std::string> words{ranglisttitle};
  for (auto& [text, lines] : bytext) {
    std::sort(lines.begin(), lines.end());
    std::string w = lines.empty() ? "" : lines.size() == 1 ? "Line " : "Lines ";
    for (std::size_t i = 0; i < lines.size(); ++i) w += (i ? ", " : "") + std::to_string(lines[i]);
    words.push_back(lines.empty() ? text : w + ": " + text);
  }
  // Written a line and a half apart in columns no taller than the outline (three lines at the
  // least), the title first, the columns a height apart: a long list stands beside its
  // structure, not along its neighbours.
  const double pitch = 1.5 * height;
  const std::size_t rows = std::max<std::size_t>(3, static_cast<std::size_t>((ob->max.y - ob->min.y + height) / pitch));
  const std::int32_t callno = s.call ? s.call->callno : 0;
  std::vector<std::string> handles;
  std::vector<entity*> texts;
  double x = ob->max.x, widest = 0;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k > 0 && k % rows == 0) x += widest + height, widest = 0;
    flag error = 0;
    std::string handle;
    cadaddtext(0, 0, x, ob->max.y - height - static_cast<double>(k % rows) * pitch, words[k], height, error, -1, callno,
               handle, 0, 0);
    entity* t = handle.empty() ? nullptr : d->byhandle(handle);
    const auto b = t ? asdrawnwidest(*d, *t) : std::nullopt;
    if (!t || !b) continue;
    widest = std::max(widest, b->max.x - x);
    handles.push_back(t->handle);
    texts.push_back(t);
  }
  // Each text nearer its own outline as the window draws it and as the widest renderer does.
  std::vector<bbox> each, near;
  for (const entity* t : texts)
    if (const auto b = asdrawnwidest(*d, *t)) each.push_back(*b);
  for (const entity* t : texts)
    if (const auto b = d->boundingbox(*t)) near.push_back(*b);
  near.insert(near.end(), each.begin(), each.end());
  if (texts.size() < 2 || 2 * each.size() != near.size() || each.size() != texts.size()) {
    for (const std::string& h : handles) d->erase(h);
    return false;
  }
  bbox column = each.front();
  for (const bbox& b : each)
    column = {{std::min(column.min.x, b.min.x), std::min(column.min.y, b.min.y), 0},
              {std::max(column.max.x, b.max.x), std::max(column.max.y, b.max.y), 0}};
  const double w = column.max.x - column.min.x, ch = column.max.y - column.min.y;
  // Ever further from the outline's box, half a height at a time, up to eight heights beyond
  // the list's own size: under it from its left, right of it from its top down, left of it
  // likewise, each slid along the box and past its ends, nearest the start first; only where
  // none of those is clear, over it and up its sides, where the headers of later ranges over the
  // outline look for their places.
  const double step = height / 2, size = std::max(ob->max.x - ob->min.x, ob->max.y - ob->min.y);
  const double farthest = 8 * height + std::max(w, ch);
  const bbox area = grown(*ob, farthest + w + ch + height);
  surroundings around = survey(*d, handles, *s.boundary, *ob, area, 2 * height);
  double tallest = height;
  for (const auto& t : around.texts) tallest = std::max(tallest, t.height);
  for (int pass = 0; pass < 2; ++pass)
  for (double g = step; g <= farthest; g += step) {
    std::vector<std::pair<double, double>> corners;  // the column box's low left corner
    const int along = static_cast<int>(std::ceil((size + 2 * (w + ch)) / step));
    for (int k = 0; k <= along; ++k) {
      const double shift = k * step;
      if (pass == 0) {
        corners.push_back({ob->min.x + shift, ob->min.y - g - ch});
        corners.push_back({ob->max.x + g, ob->max.y - ch - shift});
        corners.push_back({ob->min.x - g - w, ob->max.y - ch - shift});
        if (k > 0) corners.push_back({ob->min.x - shift, ob->min.y - g - ch});
      } else {
        corners.push_back({ob->min.x + shift, ob->max.y + g});
        if (k > 0) {
          corners.push_back({ob->max.x + g, ob->max.y - ch + shift});
          corners.push_back({ob->min.x - g - w, ob->max.y - ch + shift});
          corners.push_back({ob->min.x - shift, ob->max.y + g});
        }
      }
    }
    for (const auto& [x, y] : corners) {
      const double dx = x - column.min.x, dy = y - column.min.y;
      std::vector<bbox> there;
      for (const bbox& b : near) there.push_back(moved(b, dx, dy));
      if (!standsclear(around, moved(column, dx, dy), there, height, tallest)) continue;
      for (entity* t : texts) d->move(*t, {0, 0, 0}, {dx, dy, 0});
      return true;
    }
  }
  for (const std::string& h : handles) d->erase(h);
  return false;
}

}  // namespace cad
