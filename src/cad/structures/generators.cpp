// The structure generators. Where each bar of a column, pier, beam, footing, stiffener, panel or
// set of concentric circles lies in the drawing is not laid down yet: until it is, the generator
// works the function line out with the calculation engine and draws each generated bar once, in
// a row to the right of the structure's outline, a bar of its tag length followed by a marker
// with its mark, all linked to the line's call number.
#include <algorithm>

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
    const double length = l.taglen / units;
    const double diameter = functions::bardiameterfromsize(core::sizenumberfromtext(l.szgr),
                                                           settings::gs.isimperiallengths, settings::gs.isimperialsizes);
    std::int32_t labelref = 0;
    caddrawbarrun(0, 0, core::flagfalse, 0, x, y, 0, callno, units, x, y, x + length, y, 0, length, 0, 0, length, 0,
                  diameter, 0, labelref, core::flagfalse, core::flagfalse);
    cadstructurelabel(0, core::trimvariant(l.mark), 0, callno, x + length + height, y, height, 0, 0,
                      core::flagtrue, core::flagfalse);
    y -= 2 * height;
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
