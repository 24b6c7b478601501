// The structure generators. Where each bar of a column, pier, beam, footing, stiffener, panel or
// set of concentric circles lies in the drawing is not laid down yet: until it is, the generator
// works the function line out with the calculation engine and draws each generated bar once, in
// a row to the right of the structure's outline, the bar drawn to scale followed by a marker
// with its mark, all linked to the line's call number.
#include <algorithm>

#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/drawing/cadmarker.h"
#include "cad/drawing/cadprefs.h"
#include "cad/structures/dispatch.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/columns/columnbars.h"
#include "functions/engine/engine.h"
#include "units/sizes.h"

namespace cad {

namespace {

void drawgeneratedbars(std::int32_t callno, double units, entity* structure, store::barline& workline) {
  std::vector<store::barline> lines;
  double weight = 0;
  functions::generatefunctionbars(workline, lines, weight);
  double minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (structure) cadentitybbox(structure, minx, maxx, miny, maxy);
  const double height = cg.cadtextheight > 0 ? cg.cadtextheight : 12;
  const double x = maxx + 2 * height;
  double y = maxy;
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
    caddrawbentbar(barlinebenddims(bar), bar, x, y, x + 1, y, o, drawn, none);
    double bx0 = x, bx1 = x + l.taglen / units, by0 = y, by1 = y;
    if (drawn) cadentitybbox(drawn, bx0, bx1, by0, by1);
    cadstructurelabel(0, core::trimvariant(l.mark), 0, callno, bx1 + height, y, height, 0, 0, core::flagtrue,
                      core::flagfalse);
    y -= std::max(2 * height, by1 - by0 + height);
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
