// The structure generators. Where each bar of a column, pier, beam, footing, stiffener, panel or
// set of concentric circles lies in the drawing is not laid down yet: until it is, the generator
// works the function line out with the calculation engine and draws each generated bar once, in
// a column of rows to the right of everything drawn for the structure, the bar drawn to scale
// followed by a marker with its mark, all linked to the line's call number.
#include <algorithm>
#include <unordered_set>

#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/drawing/cadmarker.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "cad/structures/dispatch.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "functions/engine/engine.h"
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

void drawgeneratedbars(std::int32_t callno, double units, entity* structure, store::barline& workline) {
  std::vector<store::barline> lines;
  double weight = 0;
  functions::generatefunctionbars(workline, lines, weight);
  double minx = 0, maxx = 0, miny = 0, maxy = 0;
  structureextents(callno, structure, minx, maxx, miny, maxy);
  const double height = cg.cadtextheight > 0 ? cg.cadtextheight : 12;
  const double x = maxx + 2 * height;
  platform::cad::document* d = activedocument();
  // Each bar stands in a row of its own, the rows downwards from the structure's top, a text
  // height apart: the bar's top at the row's top, its mark label beside its right end.
  double top = maxy;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const store::barline& l = lines[i];
    if (l.qty <= 0 || l.taglen <= 0 || core::trimvariant(l.code) == "C") continue;
    // Each bar to scale with its bends, linked to the call number, without a label of its own.
    store::barline bar = l;
    bar.callno = static_cast<std::int16_t>(callno);
    drawbaroptions o;
    o.nolabel = core::flagtrue;
    o.link = core::flagtrue;
    entity* drawn = nullptr;
    std::string none;
    const std::size_t before = d ? d->count() : 0;
    caddrawbentbar(barlinebenddims(bar), bar, x, top, x + 1, top, o, drawn, none);
    // A bent bar reaches above or below the point it was drawn from: all it drew moves down
    // (or up) so its top is the row's top.
    double bx0 = x, bx1 = x + l.taglen / units, by0 = top, by1 = top;
    bool measured = false;
    if (d) {
      for (std::size_t k = before; k < d->count(); ++k) {
        const entity* e = d->bykey(d->order()[k]);
        if (!e || e->kind == platform::cad::entitykind::text) continue;
        double a = 0, b = 0, c = 0, f = 0;
        cadentitybbox(e, a, b, c, f);
        if (!(a <= b) || !(c <= f)) continue;
        if (!measured) bx0 = a, bx1 = b, by0 = c, by1 = f, measured = true;
        bx0 = std::min(bx0, a), bx1 = std::max(bx1, b), by0 = std::min(by0, c), by1 = std::max(by1, f);
      }
      if (measured && by1 != top) {
        const double dy = top - by1;
        std::vector<std::string> added(d->order().begin() + static_cast<std::ptrdiff_t>(before), d->order().end());
        for (const std::string& h : added)
          if (entity* e = d->byhandle(h)) d->move(*e, {0, 0, 0}, {0, dy, 0});
        by0 += dy, by1 += dy;
      }
    }
    // The label's circle is a text height across, its middle level with the bar's.
    const double mid = (by0 + by1) / 2;
    cadstructurelabel(0, core::trimvariant(l.mark), 0, callno, bx1 + height, mid, height, 0, 0, core::flagtrue,
                      core::flagfalse);
    top = std::min(by0, mid - height / 2) - height;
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
