// A wall panel line's inputs taken from a panel drawn in the drawing: the outline (with a peak)
// and the rectangles and circle inside it as its openings, read back as the panel outline draws
// them.
#include <algorithm>
#include <cmath>

#include "cad/drawing/cadentities.h"
#include "cad/structures/outlines/outline.h"
#include "core/basic.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"

namespace cad {

namespace {

using platform::cad::entitykind;

bool refuse() {
  platform::msgbox("PANL: Invalid Polyline or Openings was picked", platform::okonly + platform::exclamation,
                   "Panel Function");
  return false;
}

struct box {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

box boxof(const entity& e) {
  box b;
  cadentitybbox(&e, b.x1, b.x2, b.y1, b.y2);
  return b;
}

bool inside(const box& inner, const box& outer) {
  const double t = 1e-6;
  return inner.x1 >= outer.x1 - t && inner.x2 <= outer.x2 + t && inner.y1 >= outer.y1 - t && inner.y2 <= outer.y2 + t;
}

}  // namespace

bool cadpanelinit(store::barline& line, const entity& outline) {
  platform::cad::document* d = activedocument();
  if (!d) return refuse();
  if (outline.kind != entitykind::lwpolyline || !outline.closed ||
      (outline.points.size() != 4 && outline.points.size() != 5))
    return refuse();
  const double u = settings::gs.isimperiallengths ? 4.0 : 1.0;
  auto stored = [u](double v) { return core::clng32(v * u); };
  const box panel = boxof(outline);
  // The eaves are the two highest corners besides the peak; with a peak the fifth vertex stands
  // above them.
  double top = panel.y2, peakx = 0, peakh = 0;
  if (outline.points.size() == 5) {
    std::vector<double> ys;
    for (const auto& p : outline.points) ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    top = ys[3];
    for (const auto& p : outline.points)
      if (p.y > top + 1e-9) {
        peakx = p.x - panel.x1;
        peakh = p.y - top;
      }
    if (peakh <= 0) return refuse();
  }
  const double W = panel.x2 - panel.x1, H = top - panel.y1;

  std::vector<box> rectangles;
  const entity* circle = nullptr;
  for (const std::string& h : d->order()) {
    const entity* e = d->byhandle(h);
    if (!e || e->handle == outline.handle || !e->visible) continue;
    const bool closedpoly = (e->kind == entitykind::lwpolyline || e->kind == entitykind::polyline) && e->closed;
    if (!closedpoly && e->kind != entitykind::circle) continue;  // diagonals and labels are no openings
    const box b = boxof(*e);
    if (!inside(b, panel)) continue;
    if (e->kind == entitykind::circle) {
      if (circle) return refuse();
      circle = e;
    } else if (e->points.size() == 4 && cadisrectangle(e)) {
      rectangles.push_back(b);
    } else {
      return refuse();
    }
  }
  const std::size_t openings = rectangles.size() + (circle ? 1 : 0);
  if (openings > 6) return refuse();
  std::sort(rectangles.begin(), rectangles.end(), [](const box& a, const box& b) { return a.x1 < b.x1; });

  store::barline l = line;
  for (int k = 13; k <= 20; ++k) l.dfinputs[static_cast<std::size_t>(k)] = 0;
  for (int k = 38; k <= 49; ++k) l.dfinputs[static_cast<std::size_t>(k)] = 0;
  for (int k = 1; k <= 12; ++k) l.dim[static_cast<std::size_t>(k)] = 0;
  l.dfinputs[1] = stored(W);
  l.dfinputs[2] = stored(H);
  if (peakh > 0) {
    l.dfinputs[48] = stored(peakh);
    l.dfinputs[49] = stored(peakx);
  }
  // Openings 1 to 4 in the inputs (the odd ones measured from the left, the even from the
  // right), 5 and 6 in the dimension slots.
  std::vector<int> numbers;
  for (int n : {1, 2, 3, 4, 5, 6})
    if (!(circle && n == 4)) numbers.push_back(n);
  const int bases[5] = {0, 13, 17, 38, 42};
  for (std::size_t i = 0; i < rectangles.size(); ++i) {
    const int n = numbers[i];
    const box& b = rectangles[i];
    const double w = b.x2 - b.x1, h = b.y2 - b.y1, bottom = b.y1 - panel.y1;
    const double side = n % 2 == 1 ? b.x1 - panel.x1 : panel.x2 - b.x2;
    if (n <= 4) {
      const std::size_t base = static_cast<std::size_t>(bases[n]);
      l.dfinputs[base] = stored(w);
      l.dfinputs[base + 1] = stored(h);
      l.dfinputs[base + 2] = stored(side);
      l.dfinputs[base + 3] = stored(bottom);
    } else {
      const std::size_t base = static_cast<std::size_t>(4 * (n - 5) + 1);
      l.dim[base] = stored(w);
      l.dim[base + 1] = stored(h);
      l.dim[base + 2] = stored(side);
      l.dim[base + 3] = stored(bottom);
    }
  }
  if (circle) {
    const auto& c = circle->points.empty() ? platform::cad::point{} : circle->points[0];
    l.dfinputs[46] = stored(circle->radius);
    l.dfinputs[44] = stored(panel.x2 - c.x);
    l.dfinputs[45] = stored(c.y - panel.y1);
  }
  line = l;
  return true;
}

}  // namespace cad
