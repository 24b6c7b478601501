// The grade beam (elevation with its support stubs, cross-section, plan per span, identifier)
// and the drilled pier (elevation with its cap, plan circles of the shaft and the cage).
#include <utility>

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

// Blank text draws nothing, so callers may pass an identifier that was left empty.
void text(const std::string& t, double x, double y, double height, std::int32_t callno) {
  if (core::isblanktext(t)) return;
  flag error = 0;
  std::string handle;
  cadaddtext(0, 0, x, y, t, height, error, -1, callno, handle, 0, 0);
}

// Callers put an empty entry at index 0 of p and the corners from index 1 on. The result is null
// when no entity was made, so it must be tested before use.
entity* closed(std::int32_t callno, const vertexarray& p) {
  entity* e = nullptr;
  cadaddoutline(callno, p, 0, e, 0, -1);
  if (e) cadsetentitycolor(e, 1);
  return e;
}

}  // namespace

// Walks the spans from left to right, gathering the elevation in p while drawing the section, the
// plans and the texts on the way; the elevation itself is drawn last. outline changes only if that
// succeeds.
void beamoutline(double x0, double y0, double, const store::barline& line, entity*& outline, std::int16_t) {
  // Inputs are divided by 4 with imperial lengths, so 96 becomes 24; otherwise they are taken as
  // they are.
  const double u = settings::gs.isimperiallengths ? 4.0 : 1.0;
  const std::int16_t n = functions::beamspancount(line);
  const double D = line.dfinputs[15] / u, Wb = line.dfinputs[14] / u;
  const double T = core::val(detailing::dg.dwgsettings[1]);
  const std::string id = core::trimvariant(core::decodecharcodes(line.dfinputs[30]));
  const std::int32_t callno = line.callno;
  struct span {
    double a = 0, c = 0, e = 0;
  };
  // Spans count from 1, as beamspanparams is asked for them, so entry 0 stays unused.
  std::vector<span> spans(static_cast<std::size_t>(n) + 1);
  double total = 0;
  for (std::int16_t i = 1; i <= n; ++i) {
    const functions::beamspan b = functions::beamspanparams(i, n, line);
    span& s = spans[static_cast<std::size_t>(i)];
    s.a = b.leftsupport / u, s.c = b.clearspan / u, s.e = b.rightsupport / u;
    // A support between two spans is counted once, as the left one of the span after it; only the
    // last span adds its right support.
    total += i < n ? s.a + s.c : s.a + s.c + s.e;
  }
  vertexarray p(1);
  p.push_back({x0 + total, y0 + D, 0});
  p.push_back({x0, y0 + D, 0});
  double x = x0;
  for (std::int16_t i = 1; i <= n; ++i) {
    const span& s = spans[static_cast<std::size_t>(i)];
    double left = s.a, right = s.e;
    // The support shared with the last span is left to that span, which is drawn with its two
    // supports exchanged. The sum is unchanged, so the walk still ends at total: two spans with a
    // = 10, c = 200, e = 12 give 210 + 222 = 432 both ways.
    if (n > 1 && i == n - 1) right = 0;
    if (n > 1 && i == n) std::swap(left, right);
    const double S = left + s.c + right;
    if (i == 1 && !id.empty()) {
      double w = 0, h = 0;
      cadmeasuretext(id, 2 * T, w, h);
      text(id, x + S / 2 - w / 2, y0 - 2 * h, 2 * T, callno);
    }
    // The stub's lower edge is a break line: for a support 10 wide it runs to 6 at D / 2 below the
    // beam, steps back to 4 at 0.55 D and goes on to 10.
    p.push_back({x, y0 - D / 2, 0});
    p.push_back({x + 0.6 * left, y0 - D / 2, 0});
    p.push_back({x + 0.4 * left, y0 - 0.55 * D, 0});
    p.push_back({x + left, y0 - 0.55 * D, 0});
    p.push_back({x + left, y0, 0});
    const platform::cad::point end{x + S - right, y0, 0};
    p.push_back(end);
    if (n > 1 && i < n) {
      // Repeating the end point gives each span ten vertices whether or not it draws a right stub,
      // so span i starts at index 3 + 10 (i - 1) of p.
      for (int k = 0; k < 4; ++k) p.push_back(end);
    } else {
      p.push_back({x + S - right, y0 - D / 2, 0});
      p.push_back({x + S - 0.4 * right, y0 - D / 2, 0});
      p.push_back({x + S - 0.6 * right, y0 - 0.55 * D, 0});
      p.push_back({x + S, y0 - 0.55 * D, 0});
    }
    // The section is drawn once, half a depth above the beam, and the plan starts half a depth
    // above the section: with D = 20 they stand at 30 to 50 and from 60 up.
    if (i == 1) closed(callno, {{}, {x, y0 + 1.5 * D, 0}, {x + Wb, y0 + 1.5 * D, 0}, {x + Wb, y0 + 2.5 * D, 0},
                                {x, y0 + 2.5 * D, 0}});
    if (cg.cadprefline106) {
      closed(callno, {{}, {x, y0 + 3 * D, 0}, {x + S, y0 + 3 * D, 0}, {x + S, y0 + 3 * D + Wb, 0},
                      {x, y0 + 3 * D + Wb, 0}});
      if (i == 1) {
        const std::string plan = core::trimvariant(id + " Plan View");
        double w = 0, h = 0;
        cadmeasuretext(plan, 2 * T, w, h);
        text(plan, x + S / 2 - w / 2, y0 + 3 * D - 2 * h, 2 * T, callno);
      }
    }
    // The right support is left out of the step because the next span begins on it.
    x += left + s.c;
  }
  if (entity* e = closed(callno, p)) outline = e;
}

void pieroutline(double x0, double y0, double, const store::barline& line, entity*& outline, std::int16_t) {
  const bool imperial = settings::gs.isimperiallengths != 0;
  const double u = imperial ? 4.0 : 1.0;
  const double L = line.dfinputs[1] / u, Dm = line.dfinputs[4] / u, cs = line.dfinputs[5] / u,
               K = line.dfinputs[6] / u, e = imperial ? 12 : 300;
  // Top of the shaft, where the cap begins.
  const double top = y0 + L;
  vertexarray p(1);
  // The cap stands out by e on both sides. Each of its sides is broken: with K = 20 the left one
  // climbs to 12, steps outward by 0.075 Dm while dropping to 8, then climbs to 20.
  if (K > 0) {
    p.insert(p.end(), {{x0, y0, 0},
                       {x0, top, 0},
                       {x0 - e + 0.075 * Dm, top, 0},
                       {x0 - e + 0.075 * Dm, top + 0.6 * K, 0},
                       {x0 - e, top + 0.4 * K, 0},
                       {x0 - e, top + K, 0},
                       {x0 + Dm + e, top + K, 0},
                       {x0 + Dm + e, top + 0.4 * K, 0},
                       {x0 + Dm + e - 0.075 * Dm, top + 0.6 * K, 0},
                       {x0 + Dm + e - 0.075 * Dm, top, 0},
                       {x0 + Dm, top, 0},
                       {x0 + Dm, y0, 0}});
  } else {
    // Without a cap the same twelve vertices are kept, the cap's falling together on the shaft's
    // top left corner, so the shaft's right side stays at indices 11 and 12.
    p.insert(p.end(), {{x0, y0, 0},
                       {x0, top, 0},
                       {x0, top, 0},
                       {x0, top, 0},
                       {x0, top, 0},
                       {x0, top + K, 0},
                       {x0, top + K, 0},
                       {x0, top, 0},
                       {x0, top, 0},
                       {x0, top, 0},
                       {x0 + Dm, top, 0},
                       {x0 + Dm, y0, 0}});
  }
  entity* elevation = closed(line.callno, p);
  // The circles share the shaft's axis, and the larger one starts a tenth of L above the cap: with
  // L = 240 and K = 24 the cap ends at 264 and the circle begins at 288.
  const double cx = x0 + Dm / 2, cy = y0 + 1.1 * L + K + Dm / 2;
  for (double r : {Dm / 2, (Dm - 2 * cs) / 2}) {
    if (!(r > 0)) continue;  // a clearance of half the diameter or more leaves no cage circle
    entity* c = nullptr;
    cadaddcirclelayer(line.callno, cx, cy, r, c, -1, 0, 0, 1);
    if (c) cadsetentitycolor(c, 1);
  }
  if (elevation) {
    outline = elevation;
    cadsetentitycolor(outline, 1);
  }
}

}  // namespace cad
