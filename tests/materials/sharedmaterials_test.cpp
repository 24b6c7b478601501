// Two copies of the program saving the materials file in turn, each from what it read before the
// other's save: the rows each changed stand, and a row both changed keeps the first save's and
// is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/materialsstate.h"
#include "materials/materials.h"
#include "support/tempdrive.h"

namespace {

using namespace materials;

struct sharedmaterials : ::testing::Test {
  testsupport::tempdrive drive;
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
  static std::vector<std::string> save(const std::vector<materialrecord>& read, const std::vector<materialrecord>& mine) {
    std::vector<std::string> notwritten;
    EXPECT_TRUE(savematerialedits(read, mine, notwritten).ok);
    return notwritten;
  }
};

TEST_F(sharedmaterials, eachSaveLaysItsRowsOverTheFileAsItStandsAndNamesTheRowsItDidNotWrite) {
  ASSERT_TRUE(loadmaterials().ok);  // a fresh drive: the standard sizes
  const std::vector<materialrecord> read = mg.materials;
  const std::string name5 = core::trimvariant(read[5].mat6);
  std::vector<materialrecord> b = read, a = read;
  b[3].lbsperunit = 1.5;
  b[5].lbsperunit = 2.5;
  a[4].lbsperunit = 3.5;
  a[5].lbsperunit = 4.5;

  EXPECT_TRUE(save(read, b).empty());
  EXPECT_EQ(save(read, a), std::vector<std::string>{"Row 5 (" + name5 + ")"});
  ASSERT_TRUE(loadmaterials().ok);
  EXPECT_EQ(mg.materials[3].lbsperunit, 1.5);
  EXPECT_EQ(mg.materials[4].lbsperunit, 3.5);
  EXPECT_EQ(mg.materials[5].lbsperunit, 2.5);  // the first save's stays
  EXPECT_EQ(mg.materials[6].lbsperunit, read[6].lbsperunit);

  // The first copy saves again from its old read: the second's row stays.
  EXPECT_TRUE(save(read, b).empty());
  ASSERT_TRUE(loadmaterials().ok);
  EXPECT_EQ(mg.materials[4].lbsperunit, 3.5);
}

}  // namespace
