// Two copies of the program saving the stock and lap sets in turn, each from what it read before
// the other's save: nothing the first saved is written over unless it is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/files.h"
#include "store/stocklap.h"
#include "store/datafile.h"
#include "support/atonce.h"
#include "support/tempdrive.h"

namespace {

using store::stg;

constexpr std::int32_t feet(int f) { return f * 48; }

class sharedstocklap : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    settings::gs.isimperiallengths = -1;
    settings::gs.ismetriclengths = 0;
    stg.stocklaptable = {};
    stg.stocklaptable[4] = {0, feet(60), feet(2)};
    ASSERT_TRUE(store::writestocklapfile(""));
  }
  void TearDown() override { testsupport::resetglobals(); }
  // One copy's save: the sets it read and the sets as it edited them.
  static std::vector<std::string> save(const store::stocklapsetlist& read, const store::stocklapsetlist& edited) {
    stg.stocklapsets = edited;
    std::vector<std::string> notwritten;
    std::string why;
    EXPECT_TRUE(store::savestocklapsetedits(read, notwritten, why)) << why;
    return notwritten;
  }
  static store::stocklapsetlist onfile() {
    store::readstocklapsets();
    return stg.stocklapsets;
  }
  testsupport::tempdrive drive;
};

TEST_F(sharedstocklap, eachSaveLaysItsRowsOverTheFileAsItStandsAndNamesTheRowsItDidNotWrite) {
  // Once without Stockla3.TXT (each set read as the default file), once with it.
  for (const bool threesets : {false, true}) {
    SCOPED_TRACE(threesets ? "Stockla3.TXT there" : "no Stockla3.TXT yet");
    if (threesets) ASSERT_TRUE(store::writestocklapsets());
    const store::stocklapsetlist read = onfile();  // both copies read now
    store::stocklapsetlist b = read, a = read;
    b[1][4][1] = feet(40);  // #5 stock of set 1
    b[3][5][2] = feet(3);   // #6 lap of set 3
    a[1][4][1] = feet(40);  // the same change
    a[2][3][2] = feet(1);   // #4 lap of set 2, only here
    a[3][5][2] = feet(4);   // the other's row, changed otherwise

    EXPECT_TRUE(save(read, b).empty());
    EXPECT_EQ(save(read, a), std::vector<std::string>{"Set 3, #6"});
    const store::stocklapsetlist after = onfile();
    EXPECT_EQ(after[1][4][1], feet(40));
    EXPECT_EQ(after[2][3][2], feet(1));
    EXPECT_EQ(after[3][5][2], feet(3));  // the first save's stays
    EXPECT_EQ(after[2][4][1], feet(60));  // a row nobody touched
    EXPECT_EQ(after, stg.stocklapsets);  // what the screen shows is the file

    // The first copy saves once more from its old read: the second's row stays.
    EXPECT_TRUE(save(read, b).empty());
    EXPECT_EQ(onfile()[2][3][2], feet(1));
    stg.stocklapsets = read;
    ASSERT_TRUE(store::writestocklapsets());
    if (!threesets) ASSERT_TRUE(platform::deletefile(settings::gs.systemfolder + "Stockla3.TXT"));
  }
}

TEST_F(sharedstocklap, aSaveThatCannotReadTheFileAgainWritesNothingAndKeepsTheEdits) {
  const store::stocklapsetlist read = onfile();
  store::stocklapsetlist edited = read;
  edited[2][4][1] = feet(20);
  // A folder in the file's place: it cannot be read as the sets.
  ASSERT_TRUE(platform::makefolders(settings::gs.systemfolder + "Stockla3.TXT\\x"));
  stg.stocklapsets = edited;
  std::vector<std::string> notwritten;
  std::string why;
  EXPECT_FALSE(store::savestocklapsetedits(read, notwritten, why));
  EXPECT_NE(why.find("Stockla3.TXT could not be read again before the save, so nothing was written"), std::string::npos) << why;
  EXPECT_EQ(stg.stocklapsets, edited);
}

TEST_F(sharedstocklap, aFreshFileNeverGoesOverOneThatStandsThere) {
  const std::string path = store::stocklapfilepath("4711");
  drive.write(path, "10-00\r\n");
  EXPECT_EQ(store::writestocklapfilefresh(path), store::freshwrite::exists);
  EXPECT_EQ(drive.read(path), "10-00\r\n");
  ASSERT_TRUE(platform::deletefile(path));
  EXPECT_EQ(store::writestocklapfilefresh(path), store::freshwrite::written);
  std::vector<std::string> lines;
  ASSERT_TRUE(platform::readlines(path, lines));
  EXPECT_EQ(lines.size(), 42u);
  store::loadstocklaptable(0, "4711");
  EXPECT_EQ(stg.stocklaptable[4][1], feet(60));
}

// Two copies saving their own rows at the same moment, again and again: each save starts from
// the other's, so every row ends as its copy last saved it.
TEST_F(sharedstocklap, twoCopiesSavingAtOnceKeepEveryRow) {
  platform::diskflushes(false);
  store::datafilehooks.waitseconds = [](double) {};
  ASSERT_TRUE(store::writestocklapsets());
  const int rounds = 100;
  // Copy k (sets 1 and 2) sets the stock of row i % 21 + 1 of its set to k * 1000 + i.
  auto copy = [&](std::size_t k) {
    return [&, k] {
      int failed = 0;
      for (int i = 0; i < rounds; ++i) {
        const store::stocklapsetlist read = onfile();
        store::stocklapsetlist mine = read;
        mine[k][static_cast<std::size_t>(i % 21 + 1)][1] = static_cast<std::int32_t>(k * 1000) + i;
        stg.stocklapsets = mine;
        std::vector<std::string> notwritten;
        std::string why;
        if (!store::savestocklapsetedits(read, notwritten, why) || !notwritten.empty()) ++failed;
      }
      return failed;
    };
  };
  EXPECT_EQ(testsupport::atonce({copy(1), copy(2)}), (std::vector<int>{0, 0}));
  const store::stocklapsetlist after = onfile();
  int lost = 0;
  for (std::size_t k = 1; k <= 2; ++k)
    for (int i = rounds - 21; i < rounds; ++i)
      lost += after[k][static_cast<std::size_t>(i % 21 + 1)][1] != static_cast<std::int32_t>(k * 1000) + i;
  EXPECT_EQ(lost, 0);
  platform::diskflushes(true);
}

}  // namespace
