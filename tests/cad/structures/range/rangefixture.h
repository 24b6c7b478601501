#pragma once
// The range of bars on the drawing fixture: imperial lengths and sizes, the standard materials,
// outlines and openings drawn as closed polylines, and a RANG line run through the dispatcher.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cad/cadtextfixture.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/range/range.h"
#include "cad/structures/state.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "materials/materials.h"

namespace rangetest {

using namespace cadtest;

class range : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    settings::gs.isimperiallengths = -1;
    settings::gs.ismetriclengths = 0;
    settings::gs.isimperialsizes = -1;
    cad::resetstructureglobals();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
  }
  // A closed rectangle from (x, y), w by h inches.
  entity* rectangle(double x, double y, double w, double h) {
    entity r;
    r.kind = entitykind::lwpolyline;
    r.points = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
    r.closed = true;
    return doc->byhandle(doc->add(r).handle);
  }
 public:
  // A RANG line of size 5 and call number 7 with its inputs (stored quarter-inches).
  static store::barline rang(std::initializer_list<std::pair<int, std::int32_t>> inputs, const std::string& size = "5") {
    store::barline l;
    l.code = "RANG";
    l.szgr = core::padright(size, 12);
    l.callno = 7;
    for (const auto& [k, v] : inputs) l.dfinputs[static_cast<std::size_t>(k)] = v;
    return l;
  }

 protected:
  // The range drawn over the outline; the generated lines come back (1-based).
  std::vector<store::barline> draw(const store::barline& line, entity* outline) {
    std::vector<store::barline> lines{store::barline{}, line};
    std::vector<store::barline> generated(2);
    cad::cadstructuredispatch(outline, 1, lines, generated, 0);
    EXPECT_EQ(cad::sg.rangrunactive, 0);
    return generated;
  }
  // The bars drawn (open polylines): their end points.
  std::vector<std::pair<point, point>> bars() {
    std::vector<std::pair<point, point>> out;
    for (entity* e : all())
      if (e->kind == entitykind::lwpolyline && !e->closed) out.emplace_back(e->points.front(), e->points.back());
    return out;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (entity* e : all())
      if (e->kind == entitykind::text) out.push_back(e->text);
    return out;
  }
  static std::string trimmed(const std::string& t) { return core::trimvariant(t); }
};

}  // namespace rangetest
