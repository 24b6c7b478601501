// The structure generators. Where each bar of a column, pier, beam, footing, stiffener, panel or
// set of concentric circles lies in the drawing is not laid down yet: until it is, the generator
// draws each bar the list holds for the function line once (the bars the calculation engine
// works the line out to when the list has none), in a column of rows to the right of everything
// drawn for the structure, the bar drawn to scale followed by a bubble holding its mark, all
// linked to the line's call number.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/drawing/cadmarker.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "cad/structures/dispatch.h"
#include "cad/drawing/cadpoly.h"
#include "cad/drawing/cadtext.h"
#include "core/text.h"
#include "detailing/gridstate.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "functions/engine/engine.h"
#include "functions/engine/functioncodes.h"
#include "functions/foundations/foundations.h"
#include "functions/inputs/inputslots.h"
#include "platform/cad.h"
#include "units/sizes.h"

namespace cad {

namespace {

// The extents of everything drawn for the call number's structure so far: the outline with its
// other views, its texts and openings. The returned outline is one of them only (a footing pad's section,
// a column's elevation), so the bars go beside the whole of it.
bool structureextents(std::int32_t callno, const entity* structure, double& minx, double& maxx, double& miny,
                      double& maxy) {
  bool any = false;
  auto take = [&](const entity* e) {
    double a = 0, b = 0, c = 0, d = 0;
    cadentitybbox(e, a, b, c, d);
    if (!(a <= b) || !(c <= d)) return;
    if (!any) minx = a, maxx = b, miny = c, maxy = d;
    minx = std::min(minx, a), maxx = std::max(maxx, b), miny = std::min(miny, c), maxy = std::max(maxy, d);
    any = true;
  };
  if (structure) take(structure);
  if (const platform::cad::document* d = activedocument(); d && callno >= 1) {
    // The line's callout (its texts, boxes and leaders, linked as texts) may stand anywhere the
    // detailer put it: it is no part of the structure.
    std::unordered_set<std::string> callout;
    for (const calloutlinkrecord& r : ca.calloutlinks)
      if (r.callno == callno && r.textflag != 0) callout.insert(core::ucase(core::trimvariant(r.handle)));
    std::string mark;
    for (const entity* e : d->inorder()) {
      if (!e || e == structure || e->kind == platform::cad::entitykind::leader) continue;
      if (Coval(e, mark) != callno || callout.count(core::ucase(e->handle))) continue;
      take(e);
    }
  }
  return any;
}

// The extents of a drawn entity, a polyline's arcs (its bulges) with the points where they reach
// furthest, not their end points alone: a ring's bar is all arcs.
void drawnextents(const entity* e, double& minx, double& maxx, double& miny, double& maxy) {
  cadentitybbox(e, minx, maxx, miny, maxy);
  if (!(minx <= maxx) || !(miny <= maxy) || e->bulges.empty()) return;
  if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) return;
  const std::size_t n = e->points.size();
  const double pi = 3.14159265358979323846;
  for (std::size_t i = 0; i < n && i < e->bulges.size(); ++i) {
    const double b = e->bulges[i];
    if (b == 0 || (i + 1 == n && !e->closed)) continue;
    const auto& p = e->points[i];
    const auto& q = e->points[(i + 1) % n];
    const double c = std::hypot(q.x - p.x, q.y - p.y);
    if (!(c > 0)) continue;
    const double ux = (q.x - p.x) / c, uy = (q.y - p.y) / c;
    const double off = c * (1 - b * b) / (4 * b), r = c * (1 + b * b) / (4 * std::fabs(b));
    const double cx = (p.x + q.x) / 2 - uy * off, cy = (p.y + q.y) / 2 + ux * off;
    // The arc runs counter-clockwise from p to q for a positive bulge.
    double from = std::atan2(p.y - cy, p.x - cx), to = std::atan2(q.y - cy, q.x - cx);
    if (b < 0) std::swap(from, to);
    while (to < from) to += 2 * pi;
    for (int k = -4; k <= 8; ++k) {
      const double a = k * pi / 2;
      if (a <= from || a >= to) continue;
      const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
      minx = std::min(minx, x), maxx = std::max(maxx, x), miny = std::min(miny, y), maxy = std::max(maxy, y);
    }
  }
}

// A wide polyline's extents widened by its width: half of it beside every vertex, and at a
// sharp turn the mitre's tip, half the width over the sine of half the turn's angle out along
// the turn's bisector (a spiral's zigzag turns sharply).
void widenbywidth(const entity* e, double& minx, double& maxx, double& miny, double& maxy) {
  if (e->kind != platform::cad::entitykind::lwpolyline && e->kind != platform::cad::entitykind::polyline) return;
  double w = e->constantwidth;
  for (double x : e->startwidths) w = std::max(w, x);
  for (double x : e->endwidths) w = std::max(w, x);
  if (!(w > 0)) return;
  minx -= w / 2, maxx += w / 2, miny -= w / 2, maxy += w / 2;
  for (std::size_t i = 1; i + 1 < e->points.size(); ++i) {
    const auto &a = e->points[i - 1], &p = e->points[i], &b = e->points[i + 1];
    const double lu = std::hypot(a.x - p.x, a.y - p.y), lv = std::hypot(b.x - p.x, b.y - p.y);
    if (!(lu > 0) || !(lv > 0)) continue;
    const double ux = (a.x - p.x) / lu, uy = (a.y - p.y) / lu, vx = (b.x - p.x) / lv, vy = (b.y - p.y) / lv;
    const double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
    const double half = std::sin(std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0)) / 2);
    if (!(lb > 1e-9) || !(half > 1e-6)) continue;
    const double reach = w / 2 / half;
    const double tx = p.x - bx / lb * reach, ty = p.y - by / lb * reach;
    minx = std::min(minx, tx), maxx = std::max(maxx, tx), miny = std::min(miny, ty), maxy = std::max(maxy, ty);
  }
}

// A bar that is drawn: a line of the structure with a quantity and a length.
bool drawnbar(const store::barline& l) { return l.qty > 0 && l.taglen > 0 && core::trimvariant(l.code) != "C"; }

// The lines the list holds for the structure, with the marks the list gave them: those after
// the call number's function line of the same code in its group (element 0 unused). Only the
// element 0 when the list holds no bar of it.
std::vector<store::barline> listedlines(std::int32_t callno, const store::barline& workline) {
  std::vector<store::barline> out(1);
  const std::vector<store::barline>& list = detailing::dg.linearray;
  const std::string code = core::ucase(core::trimvariant(workline.code));
  for (std::size_t i = 1; i < list.size() && callno >= 1; ++i) {
    const store::barline& f = list[i];
    if (f.callno != callno || f.functiongroup == 0 || core::ucase(core::trimvariant(f.code)) != code) continue;
    for (std::size_t k = i + 1; k < list.size() && list[k].functiongroup == f.functiongroup; ++k)
      out.push_back(list[k]);
    break;
  }
  for (std::size_t k = 1; k < out.size(); ++k)
    if (drawnbar(out[k])) return out;
  return std::vector<store::barline>(1);
}

// The letters of a mark, a marker one text height across writes them this high.
double markheight(double height) { return 0.75 * height / 2; }

// The box a reader of the drawing may give the mark: each letter as wide as it is high (times
// the width factor), the descenders a third of the height below the baseline; at least the
// drawing's own measure. w and h: its width and height.
void markbox(const std::string& mark, double height, double& w, double& h) {
  const double th = markheight(height);
  double measured = 0, tall = 0;
  cadmeasuretext(mark, th, measured, tall);
  const double factor = cg.cadtextwidthfactor > 0 ? cg.cadtextwidthfactor : 1;
  w = std::max(measured, static_cast<double>(mark.size()) * th * factor);
  h = th * 4 / 3;
}

// The radius of a bar's mark bubble: half a text height, or what the mark needs to stand inside
// with a little room.
double bubbleradius(const std::string& mark, double height) {
  if (core::isblanktext(mark)) return height / 2;
  double w = 0, h = 0;
  markbox(mark, height, w, h);
  return std::max(height / 2, 0.5 * std::hypot(w, h) + 0.1 * markheight(height));
}

// The bubble of a bar's mark centred at (cx, cy): the mark in its middle; a line without a mark
// gets the crossed circle of a structure marker.
void markbubble(std::int32_t callno, const std::string& mark, double cx, double cy, double height) {
  if (core::isblanktext(mark)) {
    cadstructurelabel(0, "", 0, callno, cx, cy, height, 0, 0, core::flagtrue, core::flagfalse);
    return;
  }
  entity* circle = nullptr;
  cadaddcirclelayer(callno, cx, cy, bubbleradius(mark, height), circle, -1, core::flagfalse, 0, 3);
  double w = 0, h = 0;
  markbox(mark, height, w, h);
  const double th = markheight(height);
  flag error = 0;
  std::string handle;
  // The box from a third below the baseline to the letters' top, centred.
  cadaddtext(0, 0, cx - w / 2, cy - h / 2 + th / 3, mark, th, error, -1, callno, handle, 0, 0);
}

void drawgeneratedbars(std::int32_t callno, double units, entity* structure, store::barline& workline) {
  std::vector<store::barline> lines = listedlines(callno, workline);
  if (lines.size() < 2) {
    double weight = 0;
    functions::generatefunctionbars(workline, lines, weight);
  }
  double minx = 0, maxx = 0, miny = 0, maxy = 0;
  structureextents(callno, structure, minx, maxx, miny, maxy);
  // The release drawing's own text height, the preference only for a drawing without one.
  const double dwgheight = core::val(detailing::dg.dwgsettings[1]);
  const double height = dwgheight > 0 ? dwgheight : cg.cadtextheight > 0 ? cg.cadtextheight : 12;
  const double x = maxx + 2 * height;
  platform::cad::document* d = activedocument();
  // Each bar stands in a row of its own, the rows downwards from the structure's top, a text
  // height apart: the bar's top at the row's top, its mark label beside its right end.
  double top = maxy;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const store::barline& l = lines[i];
    if (!drawnbar(l)) continue;
    const std::string mark = core::trimvariant(l.mark);
    const double r = bubbleradius(mark, height);
    // Each bar to scale with its bends, linked to the call number, without a label of its own.
    store::barline bar = l;
    bar.callno = static_cast<std::int16_t>(callno);
    drawbaroptions o;
    o.nolabel = core::flagtrue;
    o.link = core::flagtrue;
    // A pier's spiral of zones at different pitches has no one pitch to wind it by: it is drawn
    // turn by turn where the pier's layout puts each turn.
    std::vector<double> turns;
    if (core::sametextignorecase(core::trimvariant(l.typ), "T99") && l.dim[3] == 0 &&
        functions::traitsofcode(core::trimvariant(workline.code)).index == functions::inputs::drprindex) {
      std::int32_t count = 0;
      std::array<std::int32_t, 8> zones{};
      functions::drilledpiergenerate(workline, count, zones, turns, 1);
      o.spiralturns = &turns;
    }
    entity* drawn = nullptr;
    std::string none;
    const std::size_t before = d ? d->count() : 0;
    caddrawbentbar(barlinebenddims(bar), bar, x, top, x + 1, top, o, drawn, none);
    // A bent bar reaches above or below the point it was drawn from: all it drew moves down
    // (or up) so its top is the row's top, and right so it starts at the column's left.
    // Nothing drawn (a bar that cannot be drawn): its bubble stands at the column's left, not
    // a bar's length away from the structure.
    double bx0 = x, bx1 = x, by0 = top, by1 = top;
    bool measured = false;
    if (d) {
      for (std::size_t k = before; k < d->count(); ++k) {
        const entity* e = d->bykey(d->order()[k]);
        if (!e || e->kind == platform::cad::entitykind::text) continue;
        double a = 0, b = 0, c = 0, f = 0;
        drawnextents(e, a, b, c, f);
        if (!(a <= b) || !(c <= f)) continue;
        widenbywidth(e, a, b, c, f);
        if (!measured) bx0 = a, bx1 = b, by0 = c, by1 = f, measured = true;
        bx0 = std::min(bx0, a), bx1 = std::max(bx1, b), by0 = std::min(by0, c), by1 = std::max(by1, f);
      }
      // The bubble beside the bar's middle may reach higher than the bar, and a bar that bends
      // back (a ring's arc) reaches left of where it was drawn from.
      const double reach = measured ? std::max(by1, (by0 + by1) / 2 + r) : top;
      const double dx = measured && bx0 < x ? x - bx0 : 0;
      if (measured && (reach != top || dx != 0)) {
        const double dy = top - reach;
        std::vector<std::string> added(d->order().begin() + static_cast<std::ptrdiff_t>(before), d->order().end());
        for (const std::string& h : added)
          if (entity* e = d->byhandle(h)) d->move(*e, {0, 0, 0}, {dx, dy, 0});
        by0 += dy, by1 += dy, bx0 += dx, bx1 += dx;
      }
    }
    // The bubble's middle level with the bar's.
    const double mid = (by0 + by1) / 2;
    markbubble(callno, mark, bx1 + height / 2 + r, mid, height);
    top = std::min(by0, mid - r) - height;
  }
}

// The footings draw with CAD preference line 38 on, and leave it as they found it.
void drawfootingbars(std::int32_t callno, double units, entity* structure, store::barline& workline) {
  const core::flag saved = cg.cadprefline38;
  struct restore {
    core::flag v;
    ~restore() { cg.cadprefline38 = v; }
  } back{saved};
  cg.cadprefline38 = core::flagtrue;
  drawgeneratedbars(callno, units, structure, workline);
}

}  // namespace

void caddonutgenerate(std::int32_t, std::vector<store::barline>&, std::int32_t callno, double units, entity* structure,
                      store::barline& workline) {
  drawgeneratedbars(callno, units, structure, workline);
}
void cadcolumngenerate(std::int32_t callno, double units, entity* structure, store::barline& workline) {
  drawgeneratedbars(callno, units, structure, workline);
}
void caddrilledpiergenerate(std::int32_t callno, double units, entity* structure, store::barline& workline) {
  drawgeneratedbars(callno, units, structure, workline);
}
void cadbeamgenerate(std::int32_t, std::vector<store::barline>&, std::int32_t callno, double units, entity* structure,
                     store::barline& workline) {
  drawgeneratedbars(callno, units, structure, workline);
}
void cadfootingpadgenerate(std::int32_t, std::vector<store::barline>&, std::int32_t callno, double units,
                           entity* structure, store::barline& workline) {
  drawfootingbars(callno, units, structure, workline);
}
void cadfootinggenerate(std::int32_t, std::vector<store::barline>&, std::int32_t callno, double units,
                        entity* structure, store::barline& workline) {
  drawfootingbars(callno, units, structure, workline);
}
void cadstiffenergenerate(std::int32_t, std::vector<store::barline>&, std::int32_t callno, double units,
                          entity* structure, store::barline& workline) {
  drawgeneratedbars(callno, units, structure, workline);
}
void cadpanelgenerate(std::int32_t callno, double units, entity* structure, store::barline& workline) {
  drawgeneratedbars(callno, units, structure, workline);
}

}  // namespace cad
