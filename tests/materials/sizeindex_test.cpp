// The lookup by size answers from the table as it stands, however its rows were changed.
#include <gtest/gtest.h>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "support/tempdrive.h"

namespace {

using namespace materials;

materialrecord rebar(const std::string& ish, const std::string& mat6) {
  materialrecord m;
  m.category = "R";
  m.ish = ish;
  m.mat6 = core::padright(mat6, 6);
  return m;
}

struct sizeindex : ::testing::Test {
  void SetUp() override {
    testsupport::resetglobals();
    mg.materials.assign(materialfilerecords + 1, materialrecord{});
    mg.materials[1] = rebar("I", "4");
    mg.materials[2] = rebar("I", "10");
    mg.materials[3] = rebar("S", "10");
    mg.materials[4] = rebar("H", "10");
    mg.materials[6] = rebar("", "4");
    setmaterialcount();
  }
  void TearDown() override { testsupport::resetglobals(); }
};

TEST_F(sizeindex, sizemodechoosesamongrowsofonename) {
  EXPECT_EQ(materialindexbysize("10"), 2);
  settings::gs.issoftmetricsizes = -1;
  EXPECT_EQ(materialindexbysize(" 10\0"), 3);
  settings::gs.ishardmetricsizes = -1;
  EXPECT_EQ(materialindexbysize("10"), 4);
  EXPECT_EQ(materialindexbysize("4"), 6);  // row 1 is imperial only; row 6 has no mode
}

TEST_F(sizeindex, rowschangedinplacearefound) {
  ASSERT_EQ(materialindexbysize("4"), 1);
  // Renamed without recounting: the old name moves on to the next row, the new one is found.
  mg.materials[1].mat6 = "X4    ";
  EXPECT_EQ(materialindexbysize("4"), 6);
  EXPECT_EQ(materialindexbysize("X4"), 1);
  // A blank row inside the count given a name.
  mg.materials[5] = rebar("I", "7");
  EXPECT_EQ(materialindexbysize("7"), 5);
  // A mode changed in place counts at once.
  mg.materials[2].ish = "H";
  EXPECT_EQ(materialindexbysize("10"), 0);
  // A new table of the same size, counted again.
  std::vector<materialrecord> other(mg.materials.size());
  other[1] = rebar("I", "10");
  mg.materials = other;
  setmaterialcount();
  EXPECT_EQ(materialindexbysize("10"), 1);
  EXPECT_EQ(materialindexbysize("7"), 0);
  resetmaterials();
  EXPECT_EQ(materialindexbysize("10"), 0);
}

}  // namespace
