// The continuous footing in section (with its wall, the slab edge and the keyway) and in plan,
// and the footing pad in section and plan.
#include "cad/drawing/cadpoly.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadstyle.h"
#include "cad/drawing/cadtext.h"
#include "cad/structures/outlines/outline.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "functions/inputs/structureinputs.h"

namespace cad {

namespace {

std::int32_t whole(double x) { return core::clng32(x); }

double drawingtextheight() { return core::val(detailing::dg.dwgsettings[1]); }

}  // namespace

// The section is one polyline that retraces some of its edges, so footing, wall and slab edge come
// back as a single entity in outline. The angle is not read: both shapes are laid along x.
void continuousfootingoutline(double x, double y, double, const store::barline& line, entity*& outline,
                              std::int16_t) {
  const bool imperial = settings::gs.isimperiallengths != 0;
  // Imperial lengths are stored 4 to the inch, so a stored 96 is drawn as 24; metric lengths are
  // drawn as stored.
  const double u = imperial ? 4.0 : 1.0, perinch = imperial ? 4.0 : 25.0;
  const functions::footinginputs in = functions::footingwallinputs(line);
  const auto& p = in.p;
  const std::int64_t style = p[1], W = p[3], D = p[4], T = p[31], L = p[33], R = p[34];
  const double Es = p[35], Ef = p[36], Hw = p[37];
  const std::int64_t Kr = p[51], Kd = p[52];
  // Half the wall's thickness. A wall without one counts as 12 inches thick, which makes h 24 in
  // imperial and 150 in metric lengths.
  const std::int64_t h = T <= 0 ? whole(12 * perinch / 2) : whole(T / 2.0);
  // The wall's centre from the footing's left edge. With W 96, R 8 and h 16 it is 72, so the right
  // face lies at 88, which is R short of the edge.
  const std::int64_t c = R == 0 ? whole(W / 2.0) : W - R - h;
  const double xl = x + (c - h) / u, xr = x + (c + h) / u, yf = y + D / u;
  const double ys = Ef < Es ? y + (D + Es - Ef) / u : y + 2.5 * D / u;
  double yw = Hw <= 0 ? y + 4.0 * D / u : y + (Hw + D) / u;
  if (Ef < Es) {
    // Where Ef is below Es the wall must reach the slab's top, or 12 inches above it when no wall
    // height is given; a top already higher is kept.
    const double candidate = Hw <= 0 ? y + (12 * perinch + D + Es - Ef) / u : y + (D + Es - Ef) / u;
    if (candidate > yw) yw = candidate;
  }
  // A wall without a height ends in a break mark: its right part stops 1 percent lower, so the top
  // gets a sloped step.
  const double yb = Hw <= 0 ? y + 0.99 * (yw - y) : yw;
  const bool a = style == 1;
  const double sb = ys - 0.5 * D / u;
  vertexarray t(1);
  auto row = [&](double px, double py) { t.push_back({px, py, 0}); };
  row(x, y), row(x, yf), row(x + W / u, yf), row(x, yf), row(xl, yf), row(xl, yw);
  row(x + (c + 0.33 * h) / u, yw), row(x + (c - 0.33 * h) / u, yb), row(xr, yb), row(xr, ys);
  row(a ? xl : xr, ys), row(x + 2.0 * W / u, ys), row(x + 2.0 * W / u, sb), row(a ? xl : xr, sb), row(xr, sb);
  row(xr, a ? sb : ys), row(xr, a ? sb : ys), row(xr, yf), row(x + W / u, yf), row(x + W / u, y);
  if (Kr > 0 && Kd > 0) {
    row(x + (W - Kr) / u, y), row(x + (W - Kr) / u, y - Kd / u);
    row(x + (W - Kr - 2 * h) / u, y - Kd / u), row(x + (W - Kr - 2 * h) / u, y);
  } else {
    // The corner is repeated so that the polyline has the same number of points with and without a
    // keyway.
    for (int i = 0; i < 4; ++i) row(x + W / u, y);
  }
  entity* section = nullptr;
  cadaddoutline(line.callno, t, 0, section, 0, -1);
  if (cg.cadprefline114) {
    const double Wd = W / u, Ld = L / u, px = x + 3 * Wd, py = y;
    entity* plan = nullptr;
    cadaddoutline(line.callno, {{}, {px, py, 0}, {px + Ld, py, 0}, {px + Ld, py + Wd, 0}, {px, py + Wd, 0}}, 0, plan,
                  0, -1);
    if (plan) cadsetentitycolor(plan, 1);
    const std::string text = core::trimvariant(in.footingid + " Plan View");
    const double height = 2 * drawingtextheight();
    double w = 0, k = 0;
    cadmeasuretext(text, height, w, k);
    flag error = 0;
    std::string handle;
    cadaddtext(0, 0, px + Ld / 2 - w / 2, py - 2 * k, text, height, error, -1, line.callno, handle, 0, 0);
  }
  if (section) {
    outline = section;
    cadsetentitycolor(outline, 1);
  }
}

void footingpadoutline(double x, double y, double, const store::barline& line, entity*& outline, std::int16_t) {
  const double u = settings::gs.isimperiallengths ? 4.0 : 1.0;
  const double Wd = line.dfinputs[3] / u, Ld = line.dfinputs[4] / u, Dd = line.dfinputs[5] / u;
  double x0 = x, h = Dd;
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 2) x0 += 1.1 * Wd, h = Ld;
    entity* e = nullptr;
    cadaddoutline(line.callno, {{}, {x0, y, 0}, {x0, y + h, 0}, {x0 + Wd, y + h, 0}, {x0 + Wd, y, 0}}, 0, e, 0, -1);
    if (!e) continue;
    // Only the section, width by depth, is returned; the plan stands 1.1 widths to the right as a
    // separate entity.
    if (pass == 1) outline = e;
    cadsetentitycolor(e, 1);
  }
}

}  // namespace cad
