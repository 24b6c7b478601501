// Worked cases of the outlines and the round and polygon runs, read back from the drawing.
#include <cmath>

#include "cad/cadtextfixture.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/outlines/outline.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"

namespace {

using namespace cadtest;

// Fixture for one worked case at a time: fn() makes a list line, outline() draws its shape at the
// origin, and bars() runs the dispatch on that shape and collects what was added. In the imperial
// cases the drawn lengths are a quarter of the inputs, so 480 is drawn as 120.
class worked : public cadprims {
 protected:
  // The base set-up goes first. A test may change these settings, as footings does, so they are
  // set again before each one.
  void SetUp() override {
    cadprims::SetUp();
    settings::gs.isimperiallengths = -1;
    settings::gs.isimperialsizes = -1;
    functions::loadfunctioncodetable();
    detailing::dg.dwgsettings[1] = "4";
  }
  // Each pair is an input's number and its value; inputs not named keep the line's default.
  static store::barline fn(const std::string& code, std::initializer_list<std::pair<int, std::int32_t>> in) {
    store::barline l;
    l.code = code;
    l.szgr = "5";
    l.callno = 2;
    for (const auto& [k, v] : in) l.dfinputs[static_cast<std::size_t>(k)] = v;
    return l;
  }
  entity* outline(const store::barline& l) {
    entity* e = nullptr;
    cad::cadstructureoutline(0, 0, 0, l, e, 1);
    return e;
  }
  // Returns just the polylines the dispatch added. The count is taken after the outline is drawn,
  // so the outline itself is left out, and entities of other kinds are passed over.
  std::vector<entity*> bars(const store::barline& l) {
    entity* o = outline(l);
    const std::size_t before = doc->count();
    std::vector<store::barline> lines{store::barline{}, l}, generated(1);
    cad::cadstructuredispatch(o, 1, lines, generated, 0);
    std::vector<entity*> out;
    const auto order = doc->order();
    for (std::size_t i = before; i < order.size(); ++i) {
      entity* e = doc->byhandle(order[i]);
      if (e->kind == entitykind::lwpolyline) out.push_back(e);
    }
    return out;
  }
  // End to end in a straight line, which is the bar's length only when it has no bends.
  static double length(const entity* e) {
    return std::hypot(e->points.back().x - e->points.front().x, e->points.back().y - e->points.front().y);
  }
  // The count is asserted before the loop, so the loop can't index past the shorter list. A failed
  // ASSERT leaves this helper only; the calling test goes on.
  static void rows(const entity* e, const std::vector<std::pair<double, double>>& want, double tol = 1e-3) {
    ASSERT_TRUE(e);
    ASSERT_EQ(e->points.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) near(e->points[i], want[i].first, want[i].second, tol);
  }
};

TEST_F(worked, runStructures) {
  // 480/4 = 120 across the flats. Each corner cuts off 120/(2 + sqrt 2) = 35.147, which leaves a
  // side of 49.706.
  rows(outline(fn("OCTA", {{11, 480}})), {{0, 0}, {49.706, 0}, {84.853, 35.147}, {84.853, 84.853}, {49.706, 120},
                                          {0, 120}, {-35.147, 84.853}, {-35.147, 35.147}});
  // The side is 96/4 = 24 and the height 24 * sqrt 3 = 41.569.
  near(outline(fn("HEXA", {{2, 96}}))->points[3], 24, 41.569, 1e-3);
  rows(outline(fn("VARY", {{1, 192}, {2, 96}, {3, 480}})), {{0, 0}, {0, 48}, {120, 24}, {120, 0}});
  // Both flag values must give the same outline.
  for (std::int16_t flag : {0, 1}) {
    entity* e = nullptr;
    cad::cadstructureoutline(0, 0, 0, fn("CMUV", {{1, 384}, {3, 960}}), e, flag);
    rows(e, {{0, 0}, {240, 0}, {240, 96}, {0, 96}});
  }
  const std::size_t before = doc->count();
  entity* d = outline(fn("DNUT", {{1, 240}, {2, 120}, {7, 120}}));
  EXPECT_DOUBLE_EQ(d->radius, 30);
  const auto order = doc->order();
  ASSERT_EQ(order.size() - before, 4u);
  // The last two of the four new entities are lines, found by their place in the drawing order.
  // Their far ends are measured about the origin and mirror each other: 180 - 150 = 30.
  const entity* l1 = doc->byhandle(order[before + 2]);
  const entity* l2 = doc->byhandle(order[before + 3]);
  EXPECT_NEAR(std::atan2(l1->points[1].y, l1->points[1].x) * 180 / 3.14159, 150, 0.01);
  EXPECT_NEAR(std::atan2(l2->points[1].y, l2->points[1].x) * 180 / 3.14159, 30, 0.01);
}

TEST_F(worked, footings) {
  // Repeated points are real vertices of the polyline and count towards the 24 that rows()
  // expects.
  rows(outline(fn("FCON", {{1, 1}, {3, 144}, {4, 48}, {31, 40}})),
       {{0, 0},      {0, 12},  {36, 12}, {0, 12},  {13, 12}, {13, 48}, {19.65, 48}, {16.35, 47.52},
        {23, 47.52}, {23, 30}, {13, 30}, {72, 30}, {72, 24}, {13, 24}, {23, 24},    {23, 24},
        {23, 24},    {23, 12}, {36, 12}, {36, 0},  {36, 0},  {36, 0},  {36, 0},     {36, 0}});
  // With imperial lengths off the inputs are drawn unscaled: 1200 stays 1200. The second rectangle
  // starts 120 to the right of the first, at 1320.
  settings::gs.isimperiallengths = 0;
  rows(outline(fn("FPAD", {{3, 1200}, {4, 1500}, {5, 300}})), {{0, 0}, {0, 300}, {1200, 300}, {1200, 0}});
  rows(last(), {{1320, 0}, {1320, 1500}, {2520, 1500}, {2520, 0}});
}

TEST_F(worked, panelPierAndColumn) {
  rows(outline(fn("PANL", {{1, 480}, {2, 384}, {48, 48}, {49, 240}})), {{0, 0}, {0, 96}, {60, 108}, {120, 96}, {120, 0}});
  entity* pier = outline(fn("DRPR", {{1, 400}, {4, 120}, {5, 12}, {6, 96}}));
  // The top edge lies at 400/4 + 96/4 = 124 and reaches 12 beyond each side of the 120/4 = 30 wide
  // pier, from -12 to 42.
  near(pier->points[5], -12, 124);
  near(pier->points[6], 42, 124);
  near(pier->points[2], -9.75, 100);
  near(pier->points[3], -9.75, 114.4);
  near(pier->points[8], 39.75, 114.4);
  near(pier->points[4], -12, 109.6);
  EXPECT_DOUBLE_EQ(last()->radius, 12);
  near(last()->points[0], 15, 149);
  // Doubles the section alone: 80/4 = 20 becomes 40 and 64/4 = 16 becomes 32.
  cad::cg.cadprefline49 = 2;
  store::barline col = fn("COLM", {{1, 80}, {2, 64}, {10, 480}});
  col.commentexpanded = core::padright("W8X31", 50);
  entity* e = outline(col);
  ASSERT_TRUE(e);
  EXPECT_DOUBLE_EQ(cad::cadscalebasex, 26);
  EXPECT_DOUBLE_EQ(cad::cadscalebasey, 120);
  near(e->points[19], 20, 0);  // the elevation is not scaled
  // The section, doubled about its top-left corner (26, 120): 40 wide, 32 deep.
  const auto order = doc->order();
  // Counted back from the end, so an entity added to or dropped from the column's drawing after
  // the section moves this index.
  const entity* section = doc->byhandle(order[order.size() - 14]);
  rows(section, {{26, 88}, {66, 88}, {66, 120}, {26, 120}});
  cad::cg.cadprefline49 = 0;
  double dd = 0, bf = 0, tf = 0, tw = 0;
  // The sizes come back in millimetres: a depth of 8 inches is 203.2.
  cad::wshapedimensions("W8X31", 0, dd, bf, tf, tw);
  EXPECT_NEAR(dd, 203.2, 1e-9);
  EXPECT_NEAR(bf, 203.073, 1e-9);
  EXPECT_NEAR(tf, 11.049, 1e-9);
  EXPECT_NEAR(tw, 7.239, 1e-9);
}

TEST_F(worked, roundAndPolygonRuns) {
  const auto chords = bars(fn("CIRC", {{1, 384}, {2, 48}, {3, 2880}, {5, 12}}));
  ASSERT_EQ(chords.size(), 8u);
  EXPECT_NEAR(length(chords[0]), 89, 1e-9);
  // Input 8 set to 2 doubles the 8 chords to 16.
  EXPECT_EQ(bars(fn("CIRC", {{1, 384}, {2, 48}, {3, 2880}, {5, 12}, {8, 2}})).size(), 16u);
  const auto radial = bars(fn("RADI", {{1, 480}, {2, 96}, {3, 2880}}));
  ASSERT_EQ(radial.size(), 4u);
  const double last = std::atan2(radial[3]->points[1].y - radial[3]->points[0].y,
                                 radial[3]->points[1].x - radial[3]->points[0].x) * 180 / 3.14159;
  EXPECT_NEAR(last, 32.7, 0.05);
  EXPECT_NEAR(length(radial[0]), 120, 1e-6);  // from the centre out to the radius
  // A quarter circle lays the 9 bars its arc lists, the last short of the sector's edge
  // rather than a tenth beyond it.
  EXPECT_EQ(bars(fn("RADI", {{1, 480}, {2, 96}, {3, 2880}, {9, 90}})).size(), 9u);
  const auto hex = bars(fn("HEXA", {{2, 96}, {3, 8}, {4, 48}, {5, 2880}}));
  ASSERT_GE(hex.size(), 4u);
  // Each row as its stock split draws it: whole quarter-inches of 36.45 and 22.60 inches.
  EXPECT_NEAR(length(hex[0]), 36.45, 0.13);
  // The tolerance is just over half of a quarter-inch, the most that rounding to the nearest one
  // can shift a length.
  EXPECT_NEAR(length(hex[2]), 22.60, 0.13);
  // Emptied first, so the prompt found below can only come from this run.
  picks->transcript.clear();
  // Input 4 is not given and stays 0, so the run must stop with a prompt instead of dividing the
  // shape by a zero spacing.
  EXPECT_TRUE(bars(fn("OCTA", {{2, 96}, {5, 2880}})).empty());
  EXPECT_NE(std::find(picks->transcript.begin(), picks->transcript.end(),
                      "prompt: OCTA: no bars drawn, the spacing (input 4) must be above 0"),
            picks->transcript.end());
}

}  // namespace
