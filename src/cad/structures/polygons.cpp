// Mats over a regular hexagon (HEXA) or octagon (OCTA): rows of straight bars in both directions
// cut to the polygon at the clearance, and straight edge bars along its sides.
#include <cmath>

#include "cad/drawing/cadmarker.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/cadselect.h"
#include "cad/structures/dispatch.h"
#include "core/basic.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "functions/runs/stocksplit.h"

namespace cad {

namespace {

std::int32_t whole(double x) { return core::clng32(x); }

struct polygoncall {
  dispatchcall& c;
  double f = 4, x0 = 0, y0 = 0, angle = 0;
  double size = 0, diameter = 0;
  double stock = 0, splitlap = 0, drawlap = 0;
  std::int64_t cap = 0;  // the sets of rows drawn at most

  // One bar of length L (stored) from P1 in the direction of P2, split into stock pieces.
  void bar(double length, double x1, double y1, double x2, double y2, double pieceangle, bool labelled,
           double spacing) {
    std::int32_t full = 0, shorts = 0, shortlen = 0, adjust = 0;
    double feet = 0;
    functions::splitrunintostockbars(whole(length), whole(stock), whole(splitlap), full, shorts, shortlen, feet, 0, 0,
                                     adjust);
    std::int32_t ref = 0;
    caddrawbarrun(whole(labelled ? spacing / f : 0), 0, core::toflag(labelled), pieceangle, x0, y0, angle, c.callno, f,
                  x1, y1, x2, y2, length, stock / f, drawlap / f, full, shortlen / f, size, diameter, 0, ref,
                  core::flagfalse, core::flagfalse);
  }
};

// The reference corner and the structure angle: the line's callout, else the outline's own.
bool reference(dispatchcall& c, polygoncall& p) {
  const entity* e = c.structureentity;
  if (!e || e->kind != platform::cad::entitykind::lwpolyline) return false;
  if (!structurereference(c.callno, p.x0, p.y0, p.angle)) cadentityangle(e, p.x0, p.y0, p.angle);
  p.f = c.unitsfactor;
  p.size = core::val(c.workline.szgr);
  p.diameter = functions::bardiameterfromsize(whole(p.size), settings::gs.isimperiallengths,
                                              settings::gs.isimperialsizes);
  const double most = cg.cadprefline40 <= 0 ? 999999 : cg.cadprefline40;
  p.cap = static_cast<std::int64_t>(std::floor(most / 2 + 0.5));
  p.stock = c.input(5);
  p.splitlap = p.drawlap = c.input(6);
  return true;
}

// A mat without spacing would lay every row on one spot: nothing is drawn and the prompt line
// names the input.
bool usablespacing(const dispatchcall& c, double spacing) {
  if (spacing > 0) return true;
  cadprompt(c.code + ": no bars drawn, the spacing (input 4) must be above 0");
  return false;
}

// A clearance that reaches the centre leaves no bar of positive length.
bool usableclearance(const dispatchcall& c, double apothem) {
  if (apothem > 0) return true;
  cadprompt(c.code + ": no bars drawn, the clearance (input 3) leaves no room inside the outline");
  return false;
}

// The edge bars take the edge size (and its diameter) and the edge lap in the drawing.
void edgesize(dispatchcall& c, polygoncall& p) {
  c.workline.szgr = core::trimvariant(std::to_string(c.input(8)));
  p.size = core::val(c.workline.szgr);
  p.diameter = functions::bardiameterfromsize(whole(p.size), settings::gs.isimperiallengths,
                                              settings::gs.isimperialsizes);
  p.drawlap = c.input(10);
}

// The regular polygon of the half angle (30 degrees for the hexagon, 22.5 for the octagon) from
// its width across flats, else its side, else its corner radius; its centre from the reference
// corner and the apothem inside the clearance. False (said) when the clearance leaves no room.
bool solve(const dispatchcall& c, const polygoncall& p, double half, double clear, double& cx, double& cy,
           double& ai) {
  const double sh = std::sin(half), ch = std::cos(half), f = p.f;
  double R = c.input(1), s = c.input(2), W = c.input(11);
  if (W > 0) R = 0.5 * W / ch, s = 0;
  if (s > 0) R = 0.5 * s / sh;
  else s = 2 * sh * R;
  const double a = std::sqrt(std::max(0.0, R * R - (s / 2) * (s / 2)));
  if (W == 0) W = 2 * R * ch;
  cx = p.x0 + s / (2 * f);
  cy = p.y0 + W / (2 * f);
  ai = a - clear;
  return usableclearance(c, ai);
}

void hexagon(dispatchcall& c) {
  c.workline = c.editedline;
  polygoncall p{c};
  if (!reference(c, p)) return;
  const double f = p.f, sp = c.input(4), clear = c.input(3);
  if (!usablespacing(c, sp)) return;
  const double t30 = std::tan(core::pi / 6), t60 = std::tan(core::pi / 3);
  double cx = 0, cy = 0, ai = 0;
  if (!solve(c, p, core::pi / 6, clear, cx, cy, ai)) return;
  const double si = 2 * ai * t30, Ri = std::sqrt((si / 2) * (si / 2) + ai * ai);
  std::int64_t k = 0;
  for (double y = 0.5 * sp;; y += sp) {
    if (++k > p.cap) break;
    if (y > ai) break;
    const double L = 2 * (Ri - y / t60);
    p.bar(L, cx - L / (2 * f), cy + y / f, cx + L / (2 * f), cy + y / f, 0, true, sp);
    p.bar(L, cx - L / (2 * f), cy - y / f, cx + L / (2 * f), cy - y / f, 0, true, sp);
  }
  const std::int32_t n = static_cast<std::int32_t>(std::floor((si / 2 - 0.5 * sp) / sp)) + 1;
  const double band = 2 * ai;
  k = 0;
  bool capped = false;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (++k > p.cap) {
      capped = true;
      break;
    }
    const double x = (i - 0.5) * sp;
    for (double sign : {1.0, -1.0})
      p.bar(band, cx + sign * x / f, cy - band / (2 * f), cx + sign * x / f, cy + band / (2 * f), 0, true, sp);
  }
  for (double x = (n + 0.5) * sp; !capped && x <= Ri; x += sp) {
    if (++k > p.cap) break;
    const double L = 2 * (ai - (x - si / 2) * t60);
    for (double sign : {1.0, -1.0})
      p.bar(L, cx + sign * x / f, cy - L / (2 * f), cx + sign * x / f, cy + L / (2 * f), 0, true, sp);
  }
  if (c.input(8) == 0) return;
  edgesize(c, p);
  const double S = whole(si), H = whole(si / 2 + c.input(10) / 2.0), e = p.diameter;
  const double sx = S / (2 * f), top = cy + ai / f, bottom = cy - ai / f;
  struct edge {
    double length, x1, y1, dx, dy, angle;
  };
  const edge edges[] = {
      {S, cx - sx, top, 1, 0, 0},
      {S, cx - sx, bottom, 1, 0, 120},
      {S, cx + sx, bottom, -1, 0, -120},
      {H, cx - sx, top, 1, 0, 240},
      {H, cx - (si / f - e) / 2, top, 1, 0, 240},
      {H, cx + (si / f - e) / 2, top, -1, 0, 120},
      {H, cx - sx, bottom, 1, 0, 3},
      {H, cx - Ri / f, cy, 1, 0, 57},
      {H, cx + sx, bottom, -1, 0, 0},
      {H, cx + Ri / f, cy, -1, 0, -57},
  };
  for (const edge& b : edges) p.bar(b.length, b.x1, b.y1, b.x1 + b.dx, b.y1 + b.dy, b.angle, false, 0);
}

// The four runs of one row set, symmetric about the centre.
void fourruns(polygoncall& p, double cx, double cy, double o, double h, double length, double spacing) {
  p.bar(length, cx - h, cy + o, cx + h, cy + o, 0, true, spacing);
  p.bar(length, cx - h, cy - o, cx + h, cy - o, 0, true, spacing);
  p.bar(length, cx + o, cy - h, cx + o, cy + h, 0, true, spacing);
  p.bar(length, cx - o, cy - h, cx - o, cy + h, 0, true, spacing);
}

void octagon(dispatchcall& c) {
  c.workline = c.editedline;
  polygoncall p{c};
  if (!reference(c, p)) return;
  const double f = p.f, sp = c.input(4), clear = c.input(3);
  if (!usablespacing(c, sp)) return;
  const double t22 = std::tan(core::pi / 8), t45 = std::tan(core::pi / 4);
  double cx = 0, cy = 0, ai = 0;
  if (!solve(c, p, core::pi / 8, clear, cx, cy, ai)) return;
  const double si = 2 * ai * t22;
  const bool centrebar = c.input(13) == 1;
  const std::int32_t n = centrebar ? static_cast<std::int32_t>(std::floor((si / 2) / sp)) + 1
                                   : static_cast<std::int32_t>(std::floor((si / 2 - 0.5 * sp) / sp)) + 1;
  const double band = 2 * ai;
  std::int64_t k = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (++k > p.cap) continue;
    const double o = centrebar ? (i - 1) * sp : (i - 0.5) * sp;
    fourruns(p, cx, cy, o / f, band / (2 * f), band, sp);
  }
  for (double y = centrebar ? n * sp : (n + 0.5) * sp; y <= ai + 0.5 * sp; y += sp) {
    if (y > ai) y = ai;
    if (++k > p.cap) break;
    const double L = 2 * (ai - (y - si / 2) / t45);
    fourruns(p, cx, cy, y / f, L / (2 * f), L, sp);
    if (y == ai) break;
  }
  if (c.input(8) == 0) return;
  edgesize(c, p);
  const double S = whole(si), H = whole(si / 2 + c.input(10) / 2.0), e = p.diameter;
  fourruns(p, cx, cy, ai / f, S / (2 * f), S, sp);
  const double u = (si / f - e) / 2, A = ai / f;
  const bool straight = c.input(12) == 1;
  struct edge {
    double x1, y1, dx, dy, angle;
  };
  const edge edges[] = {
      {cx - u, cy + A, 1, 0, 225},  {cx + u, cy + A, -1, 0, 135},
      {cx - u, cy - A, 1, 0, 135},  {cx + u, cy - A, -1, 0, -135},
      {cx + A, cy - u, 0, 1, 133},  {cx + A, cy + u, 0, -1, straight ? 225.0 : 227.0},
      {cx - A, cy - u, 0, 1, straight ? -135.0 : -133.0}, {cx - A, cy + u, 0, -1, 133},
  };
  for (const edge& b : edges) p.bar(H, b.x1, b.y1, b.x1 + b.dx, b.y1 + b.dy, b.angle, false, 0);
}

}  // namespace

void hexagonruns(dispatchcall& c) { hexagon(c); }
void octagonruns(dispatchcall& c) { octagon(c); }

}  // namespace cad
