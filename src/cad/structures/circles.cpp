// Bars over a circle the user drew or picked: parallel chords one or each way (CIRC), and bars
// radiating from the centre in up to three groups of inner radii (RADI). Over the circle the
// bars lie close and cross each other: each direction's spacing is written once, outside the
// circle, where neither the circle nor a bar runs through it.
#include <algorithm>
#include <cmath>

#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadtext.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/drawrun.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "functions/engine/engine.h"
#include "functions/macros/elements.h"
#include "functions/runs/barcounts.h"

namespace cad {

namespace {

std::int32_t whole(double x) { return core::clng32(x); }

// The circle's centre: the structure point kept for the line's callout, else the circle's own.
void centreof(const dispatchcall& c, double& cx, double& cy) {
  double angle = 0;
  if (structurereference(c.callno, cx, cy, angle)) return;
  cx = c.structureentity->points.empty() ? 0 : c.structureentity->points[0].x;
  cy = c.structureentity->points.empty() ? 0 : c.structureentity->points[0].y;
}

struct onebar {
  double runlength = 0, stock = 0, lap = 0;
  std::int32_t full = 0, shorts = 0, shortlen = 0, first = 0, adjust = 0;
  double totalfeet = 0;
};

// A bar's stock split: lengths go in stored, come back stored.
onebar split(double runlength, double stock, double lap, std::int32_t hook1, std::int32_t hook2, double f) {
  onebar b;
  b.runlength = runlength, b.stock = stock, b.lap = lap;
  cadrangrunswrap(whole(runlength), whole(stock), whole(lap), b.full, b.shorts, b.shortlen, b.totalfeet, b.first,
                  hook1, hook2, f, b.adjust);
  return b;
}

void draw(dispatchcall& c, std::vector<store::barline>& lines, double rotation, double x1, double y1, double x2,
          double y2, const onebar& b, double size, double diameter, double hook1, double hook2, double spacing,
          std::int32_t hookkind) {
  const double f = c.unitsfactor;
  caddrawbarrunwrap(*c.barlines, c.lineindex, rotation, c.callno, f, x1, y1, x2, y2, b.runlength / f, b.stock / f,
                    b.lap / f, b.full, b.shortlen / f, size, diameter, core::flagfalse, lines, core::flagfalse,
                    b.first / f, hook1, hook2, spacing / f, 0, 0, whole(b.adjust / f), hookkind, core::flagfalse, 0, 0,
                    core::flagfalse, 0);
}

bool iscircle(const dispatchcall& c) {
  return c.structureentity && c.structureentity->kind == platform::cad::entitykind::circle;
}

// The radius (drawing units) about (cx, cy) that the drawn circle and the typed one stay inside.
double outerradius(const dispatchcall& c, double typed, double cx, double cy) {
  const entity* e = c.structureentity;
  double r = typed;
  if (e && !e->points.empty()) r = std::max(r, e->radius + std::hypot(e->points[0].x - cx, e->points[0].y - cy));
  return r;
}

void circ(dispatchcall& c) {
  c.workline = c.editedline;
  if (!iscircle(c)) return;
  const double f = c.unitsfactor;
  double cx = 0, cy = 0;
  centreof(c, cx, cy);
  const double size = core::val(c.editedline.szgr);
  const double diameter = functions::bardiameterfromsize(whole(size), settings::gs.isimperiallengths,
                                                         settings::gs.isimperialsizes);
  const double stock = c.input(3), lap = c.input(4), spacing = c.input(2);
  const std::int32_t hook = whole(c.input(6) / f);
  const double D = c.input(1) - 2.0 * c.input(5);
  const std::int32_t half = whole(c.input(1) / 2.0 - spacing * 0.5 - c.input(5));
  const std::int32_t m = functions::barsinspan(half, whole(spacing));
  if (!(D > spacing)) return;
  const double limit = std::floor(cg.cadprefline40 / 2.0 + 0.5);
  const bool eachway = c.input(8) == 2 || c.editedline.req >= 2;
  bool drawn = false;
  for (std::int32_t k = 1; k <= m; ++k) {
    if (k > limit) continue;
    double o = (k - 1 + 0.5) * spacing;
    if (c.input(10) == 1) o = k == 1 ? 0 : (k - 1) * spacing;
    const double chord = o > D / 2 ? 0 : 2 * std::sqrt((D / 2) * (D / 2) - o * o);
    const double run = std::floor(chord);
    if (run <= 0) continue;
    const onebar b = split(run, stock, lap, whole(hook * f), whole(hook * f), f);
    const double halfc = chord / f / 2;
    for (double sign : {1.0, -1.0})
      draw(c, *c.newlines, 0, cx - halfc, cy + sign * o / f, cx + halfc, cy + sign * o / f, b, size, diameter, hook,
           hook, 0, c.input(7));
    if (eachway)
      for (double sign : {1.0, -1.0})
        draw(c, *c.newlines, 0, cx + sign * o / f, cy - halfc, cx + sign * o / f, cy + halfc, b, size, diameter, hook,
             hook, 0, c.input(7));
    drawn = true;
  }
  if (!drawn) return;
  // The bars one way are labelled over the circle's top, reading along them; the bars the
  // other way beside its left side, reading up along them. A label that would print over
  // another text moves further out.
  const double h = runlabelheight(), r = outerradius(c, c.input(1) / 2.0 / f, cx, cy);
  const std::string label = runspacinglabel(spacing / f, f);
  double w = 0, th = 0;
  cadmeasuretext(label, h, w, th);
  drawlabelclear(label, cx - w / 2, cy + r + h / 2, 0, h, c.callno, 0, 1.25 * h);
  if (eachway) drawlabelclear(label, cx - r - h / 2, cy - w / 2, 90, h, c.callno, -1.25 * h, 0);
}

}  // namespace

bool radialpatterntest(std::int32_t a, std::int32_t r1, std::int32_t r2, std::int32_t r3) {
  if (a <= 0 || r1 <= 0 || r2 <= 0 || r3 <= 0) return false;
  if (!(a - r1 < a - r2)) return false;
  return std::fabs(0.5 - static_cast<double>(a - r1) / a) < 0.15 &&
         std::fabs(0.75 - static_cast<double>(a - r2) / a) < 0.15;
}

namespace {

void radi(dispatchcall& c) {
  c.workline = c.editedline;
  const double f = c.unitsfactor;
  // The bars the list cuts, by inner radius: the drawing lays these and no others.
  const functions::radialgroups set =
      functions::radialgroupsof(c.input(1), c.input(2), c.input(5), {c.input(6), c.input(7), c.input(8)}, c.input(9));
  const double sector = c.input(9) >= 5 && c.input(9) <= 359 ? c.input(9) : 0;
  std::vector<store::barline> lines;
  double weight = 0;
  functions::generatefunctionbars(c.workline, lines, weight);
  if (!iscircle(c)) return;
  double cx = 0, cy = 0;
  centreof(c, cx, cy);
  const double size = core::val(c.editedline.szgr);
  const double diameter = functions::bardiameterfromsize(whole(size), settings::gs.isimperiallengths,
                                                         settings::gs.isimperialsizes);
  const std::int32_t circumference = whole((c.input(1) - c.input(5)) * 2 * core::pi);
  const std::int32_t n = functions::barsinspan(circumference, c.input(2));
  // The groups take turns around the circle, a group the list gives the odd bar to before the
  // others, so that any count leaves each group the list's number of bars: long, middle,
  // short; in the half and three-quarter stagger every second bar is a short one with long and
  // middle bars between them. The radii are taken largest first however they were typed.
  static const std::vector<std::size_t> one{0}, two{1, 0}, three{2, 1, 0}, stagger{2, 0, 1, 0};
  const std::vector<std::size_t>& cycle =
      set.radii == 3 ? (set.staggered ? stagger : three) : set.radii == 2 ? two : one;
  bool labelled = false;
  for (std::int32_t k = 1; k <= n && k <= set.count; ++k) {
    const double ri = set.radius[cycle[static_cast<std::size_t>(k - 1) % cycle.size()]];
    const double e = c.input(1) - ri - c.input(5);
    const double run = std::floor(e);
    const double a = static_cast<double>(k - 1) / n * 360;
    if (run > 0) {
      const onebar b = split(run, c.input(3), c.input(4), 0, 0, f);
      const double rad = a * core::pi / 180;
      const double sx = cx + ri / f * std::cos(rad), sy = cy + ri / f * std::sin(rad);
      // The run drawer lays the bar from the start along x and turns it by the angle.
      draw(c, lines, a, sx, sy, sx + e / f, sy, b, size, diameter, 0, 0, 0, 0);
      if (!labelled) {
        // The spacing of the bars' outer ends, once: beyond the circle, in line with the first
        // bar and reading along it; further out while it would print over another text.
        const double h = runlabelheight(), r = outerradius(c, c.input(1) / f, cx, cy);
        const double ux = std::cos(rad), uy = std::sin(rad);
        drawlabelclear(runspacinglabel(c.input(2) / f, f), cx + (r + h / 2) * ux + h / 2 * uy,
                       cy + (r + h / 2) * uy - h / 2 * ux, a, h, c.callno, 1.25 * h * ux, 1.25 * h * uy);
        labelled = true;
      }
    }
    if (sector > 0 ? a >= sector : a > 30) break;
  }
}

}  // namespace

void circleruns(dispatchcall& c) { circ(c); }
void radialruns(dispatchcall& c) { radi(c); }

}  // namespace cad
