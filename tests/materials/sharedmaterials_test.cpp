// Two copies of the program saving the materials file in turn, each from what it read before the
// other's save: the rows each changed stand, and a row both changed keeps the first save's and
// is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/materialsstate.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "support/atonce.h"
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
  EXPECT_EQ(save(read, a), std::vector<std::string>{"Row 5 (" + name5 + "): Lbs/Unit stays 2.5 (here 4.5)"});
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

// Two copies saving their own rows at the same moment, back to back and with short pauses,
// multi-user locks off and on: each save starts from the other's, so no row is lost.
TEST_F(sharedmaterials, twoCopiesSavingAtOnceKeepEveryRow) {
  platform::diskflushes(false);
  store::datafilehooks.waitseconds = [](double) {};
  for (const settings::flag locks : {settings::flag{0}, settings::flag{-1}})
    for (const int pausemicros : {0, 2000}) {
      SCOPED_TRACE(std::to_string(locks) + " " + std::to_string(pausemicros));
      testsupport::resetglobals();
      (void)platform::deletefile(materialfilepath());
      settings::gs.ismultiuser = locks;
      ASSERT_TRUE(loadmaterials().ok);
      const int rounds = 150;
      // Copy k sets rows 100 + k * rounds + i, each a save of its own from a fresh read.
      auto copy = [&](int k) {
        return [&, k] {
          unsigned seed = static_cast<unsigned>(k);
          int failed = 0;
          for (int i = 0; i < rounds; ++i) {
            if (!loadmaterials().ok) ++failed;
            const std::vector<materialrecord> read = mg.materials;
            std::vector<materialrecord> mine = read;
            materialrecord& row = mine[static_cast<std::size_t>(100 + k * rounds + i)];
            row.mat6 = core::padright("R" + std::to_string(k * 1000 + i), 6);
            row.lbsperunit = k + i / 1000.0;
            std::vector<std::string> notwritten;
            if (!savematerialedits(read, mine, notwritten).ok || !notwritten.empty()) ++failed;
            if (pausemicros) ::usleep(static_cast<useconds_t>(rand_r(&seed) % pausemicros));
          }
          return failed;
        };
      };
      EXPECT_EQ(testsupport::atonce({copy(0), copy(1)}), (std::vector<int>{0, 0}));
      ASSERT_TRUE(loadmaterials().ok);
      int lost = 0;
      for (int k = 0; k < 2; ++k)
        for (int i = 0; i < rounds; ++i)
          lost += core::trimvariant(mg.materials[static_cast<std::size_t>(100 + k * rounds + i)].mat6) !=
                  "R" + std::to_string(k * 1000 + i);
      EXPECT_EQ(lost, 0);
    }
  platform::diskflushes(true);
}

}  // namespace
