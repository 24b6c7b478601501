// A MESH line through the engine, as the detailing screen computes it: the sheets or rolls that
// cover the area, on one line of the mesh size, weighed by the piece, in either unit system.
#include "functions/enginefixture.h"

namespace {

using namespace functionstest;

class meshtest : public enginefixture {
 protected:
  static void imperialunits() {
    auto& g = settings::gs;
    g.isimperiallengths = g.isimperialsizes = -1;
    g.ismetriclengths = g.issoftmetricsizes = g.ishardmetricsizes = 0;
  }
};

struct meshcase {
  const char* name;
  bool metric;
  const char* size;
  std::int32_t length, width, scrap, clearance;
  std::int32_t sheets, rolls, qty;
  double pounds;  // 46.4 a sheet, 157.5 a roll
};

TEST_F(meshtest, sheetsorrollsthatcoverthearea) {
  const meshcase cases[] = {
      // 20 x 10 ft = 200 sq ft; a material's own area per unit serves sheets and rolls alike.
      {"imperial sheets", false, "SW2.1", 960, 480, 0, 0, 2, 2, 2, 93},
      // 10 000 x 3 000 mm = 1575 x 472 quarter-inches, 322.7 sq ft.
      {"metric sheets", true, "SW2.1", 10000, 3000, 0, 0, 3, 3, 3, 139},
      {"metric roll", true, "RW1.4", 10000, 3000, 0, 0, 1, 1, 1, 158},
      // 6 in off every side leaves 19 x 9 ft, 10 % scrap makes 188.1 sq ft.
      {"scrap and clearance", false, "SW2.1", 960, 480, 10, 24, 2, 2, 2, 93},
      // Exactly one sheet's area (16 x 10 ft) is one sheet, not two.
      {"one sheet", false, "SW2.1", 768, 480, 0, 0, 1, 1, 1, 46},
  };
  for (const meshcase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.metric) {
      metriclengths();
      softmetricsizes();
    } else {
      imperialunits();
    }
    store::barline fl = fnline("MESH", c.size, {{1, c.length}, {2, c.width}, {3, c.scrap}, {4, c.clearance}});
    double weight = 0;
    functions::generationresult result;
    const auto lines = generate(fl, &weight, &result);
    ASSERT_TRUE(result.ok) << result.reason;
    ASSERT_EQ(lines.size(), 2u);
    const store::barline& sheet = lines[1];
    EXPECT_EQ(sheet.qty, c.qty);
    EXPECT_EQ(core::trimvariant(sheet.szgr), c.size);
    EXPECT_TRUE(core::isblanktext(sheet.code));
    EXPECT_EQ(sheet.taglen, 0);
    EXPECT_EQ(fl.dfinputs[6], c.sheets);
    EXPECT_EQ(fl.dfinputs[7], c.rolls);
    EXPECT_DOUBLE_EQ(weight, c.pounds);
    EXPECT_EQ(fl.qty, 0);  // the function line itself weighs nothing
  }
}

TEST_F(meshtest, aclearancethatleavesnoareagivesnosheets) {
  // 2 ft off every side of a 3 x 3 ft area: both net sides are negative.
  store::barline fl = fnline("MESH", "SW2.1", {{1, 144}, {2, 144}, {4, 96}});
  fl.dfinputs[6] = 5;  // counts of an earlier computation
  fl.dfinputs[7] = 5;
  double weight = 0;
  const auto lines = generate(fl, &weight);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(store::islineblank(lines[1]));
  EXPECT_EQ(fl.dfinputs[6], 0);
  EXPECT_EQ(fl.dfinputs[7], 0);
  EXPECT_EQ(weight, 0);
}

}  // namespace
