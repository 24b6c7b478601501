// Mats and edge bars over hexagons and octagons.
#include <cmath>

#include "cad/cadtextfixture.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/outlines/outline.h"
#include "cad/drawing/companion.h"
#include "data/settingsstate.h"
#include "detailing/editing/codeqty.h"

namespace {

using namespace cadtest;

class polygonruns : public cadprims {
 protected:
  void SetUp() override {
    cadprims::SetUp();
    settings::gs.isimperiallengths = -1;
    settings::gs.isimperialsizes = -1;
  }
  void clear() {
    const std::vector<std::string> handles = doc->order();
    for (const auto& h : handles) doc->erase(h);
  }
  // The bars drawn over the line's own outline (the outline not counted).
  std::vector<std::vector<point>> bars(const std::string& code, std::initializer_list<std::pair<int, std::int32_t>> in,
                                       double x = 0, double y = 0, std::int16_t callno = 0) {
    store::barline l;
    l.code = code;
    l.szgr = "5";
    l.callno = callno;
    for (const auto& [k, v] : in) l.dfinputs[static_cast<std::size_t>(k)] = v;
    entity* outline = nullptr;
    cad::cadstructureoutline(x, y, 0, l, outline, 1);
    std::vector<store::barline> lines{store::barline{}, l}, generated(1);
    cad::cadstructuredispatch(outline, 1, lines, generated, 0);
    std::vector<std::vector<point>> out;
    for (entity* e : all())
      if (e != outline && e->kind == entitykind::lwpolyline) out.push_back(e->points);
    return out;
  }
};

TEST_F(polygonruns, hexagonRowsCutToTheClearanceAndCapped) {
  // Sides of 12 inches, rows at 6 inches: 2 pairs across, a central and an outer pair upright.
  EXPECT_EQ(bars("HEXA", {{2, 48}, {4, 24}, {5, 2880}}).size(), 8u);
  clear();
  EXPECT_EQ(bars("HEXA", {{2, 48}, {4, 24}, {5, 2880}, {8, 4}, {10, 24}}).size(), 18u);  // and ten edge bars
  clear();
  cad::cg.cadprefline40 = 1;  // one pair each way
  EXPECT_EQ(bars("HEXA", {{2, 48}, {4, 24}, {5, 2880}}).size(), 4u);
  cad::cg.cadprefline40 = 999999;
  clear();
  // A clearance that eats the apothem draws nothing.
  EXPECT_TRUE(bars("HEXA", {{2, 48}, {3, 48}, {4, 24}, {5, 2880}}).empty());
  clear();
  EXPECT_TRUE(bars("HEXA", {{2, 48}, {5, 2880}}).empty());  // no spacing, no rows
}

TEST_F(polygonruns, hexagonFromItsWidthAcrossFlats) {
  const auto from = bars("HEXA", {{1, 999}, {2, 999}, {11, 400}, {4, 24}, {5, 2880}});
  ASSERT_FALSE(from.empty());
  // The first row across lies 3 inches above the centre, at half the width across flats.
  EXPECT_NEAR(from[0][0].y, 50 + 3, 1e-6);
}

// The mat is laid from the reference point of the line's callout, which the redo and the copy
// keep, also when the outline was moved in the drawing; without a record the outline stands.
TEST_F(polygonruns, matsAreLaidFromTheCalloutsReferencePoint) {
  for (const char* code : {"HEXA", "OCTA"}) {
    const auto inputs = {std::pair<int, std::int32_t>{2, 48}, {4, 24}, {5, 2880}, {8, 4}, {10, 24}};
    clear();
    const auto atrecord = bars(code, inputs, 100, 50);
    ASSERT_FALSE(atrecord.empty()) << code;
    struct row {
      const char* what;
      bool inrecord;
    };
    for (const row r : {row{"callout record", true}, row{"line editor's placement", false}}) {
      cad::resetcalloutarrays();
      detailing::resetcodeqtystate();
      if (r.inrecord) {
        cad::ca.callouts.resize(4);
        cad::ca.callouts[3].structureplaced = -1;
        cad::ca.callouts[3].pointx = 100, cad::ca.callouts[3].pointy = 50;
      } else {
        detailing::cq.callouts.resize(4);
        detailing::cq.callouts[3].structureplaced = -1;
        detailing::cq.callouts[3].structurex = 100, detailing::cq.callouts[3].structurey = 50;
      }
      clear();
      EXPECT_EQ(bars(code, inputs, 7, 9, 3), atrecord) << code << " " << r.what;
    }
    detailing::resetcodeqtystate();
  }
}

TEST_F(polygonruns, octagonCentreBarsLieOnTheCentreLines) {
  // Sides of 4 inches and rows at 12: one set of four runs through the centre.
  const auto b = bars("OCTA", {{2, 16}, {4, 48}, {5, 2880}, {13, 1}});
  ASSERT_GE(b.size(), 4u);
  const double cx = 2, cy = 16 * (1 + std::sqrt(2.0)) / 4 / 2;
  EXPECT_NEAR(b[0][0].y, cy, 1e-3);
  EXPECT_NEAR(b[1][0].y, cy, 1e-3);
  EXPECT_NEAR(b[2][0].x, cx, 1e-3);
  EXPECT_NEAR(b[3][0].x, cx, 1e-3);
}

TEST_F(polygonruns, octagonEdgeBarsFlatSidesAndHalves) {
  const auto mats = bars("OCTA", {{2, 96}, {4, 48}, {5, 2880}}).size();
  clear();
  const auto all = bars("OCTA", {{2, 96}, {4, 48}, {5, 2880}, {8, 4}, {10, 24}}).size();
  EXPECT_EQ(all - mats, 12u);  // four flat sides and eight half bars
}

}  // namespace
