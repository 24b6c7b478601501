// Stock-and-lap files.
#include "store/stocklap.h"

#include <gtest/gtest.h>

#include "units/lengths.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using store::stg;

class stocklap : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
  // A file of n lines: stock 40 feet, lap 2-06 for the imperial rows, 12000 / 600 mm beyond.
  static std::string file(int lines, const std::string& mark = "") {
    std::string t;
    for (int i = 0; i < lines; ++i) {
      const int row = i / 2 + 1;
      const bool stock = i % 2 == 0;
      t += (row <= 13 ? (stock ? "40-00" + mark : "2-06") : (stock ? "12000" : "600")) + std::string("\r\n");
    }
    return t;
  }
  testsupport::tempdrive drive;
};

TEST_F(stocklap, choosesjobthencompanythendefault) {
  const std::string sys = "C:\\TRILK97\\SYSTEM\\";
  store::loadstocklaptable(7, "J100");  // nothing anywhere
  for (int r = 1; r <= 21; ++r) EXPECT_EQ(stg.stocklaptable[r][1], 0);

  drive.write(sys + "Stocklap.TXT", "10-00\r\n");
  drive.write(sys + "Stocklap.c7", "20-00\r\n");
  store::loadstocklaptable(7, "J100");
  EXPECT_EQ(stg.stocklaptable[1][1], 960);  // company file
  store::loadstocklaptable(0, "J100");
  EXPECT_EQ(stg.stocklaptable[1][1], 480);  // company 0 never looks for one
  drive.write("C:\\TRILK97\\DATA\\STOCKLAP\\J100", "30-00\r\n");
  store::loadstocklaptable(7, " J100 ");
  EXPECT_EQ(stg.stocklaptable[1][1], 1440);  // the job's own file
}

TEST_F(stocklap, rowskeeptheirunitwhateverthejob) {
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  drive.write("C:\\TRILK97\\SYSTEM\\Stocklap.TXT", file(42));
  store::loaddefaultstocklaptable();
  EXPECT_EQ(stg.stocklaptable[13][1], 1920);  // 40 feet in quarter-inches
  EXPECT_EQ(stg.stocklaptable[13][2], 120);
  EXPECT_EQ(stg.stocklaptable[14][1], 12000);
  EXPECT_EQ(stg.stocklaptable[21][2], 600);
  EXPECT_EQ(settings::gs.ismetriclengths, -1);  // the job's mode is back
  EXPECT_EQ(settings::gs.isimperiallengths, 0);

  drive.write("C:\\TRILK97\\SYSTEM\\Stocklap.TXT", file(10) + "\r\nnot a length\r\n");
  store::loaddefaultstocklaptable();
  EXPECT_EQ(stg.stocklaptable[5][2], 120);
  EXPECT_EQ(stg.stocklaptable[6][1], 0);
  EXPECT_EQ(stg.stocklaptable[6][2], 0);
}

TEST_F(stocklap, writingandreadingback) {
  for (int r = 1; r <= 21; ++r) stg.stocklaptable[r] = {0, r * 97 + 1, r * 13 + 2};
  const auto saved = stg.stocklaptable;
  store::writestocklapfile("");
  std::vector<std::string> lines;
  ASSERT_TRUE(platform::readlines("C:\\TRILK97\\SYSTEM\\Stocklap.TXT", lines));
  EXPECT_EQ(lines.size(), 42u);
  store::loaddefaultstocklaptable();
  EXPECT_EQ(stg.stocklaptable, saved);

  // Without Stockla3.TXT the three sets are the default file.
  store::readstocklapsets();
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(stg.stocklapsets[s], saved);
  store::writestocklapsets();
  ASSERT_TRUE(platform::readlines("C:\\TRILK97\\SYSTEM\\Stockla3.TXT", lines));
  ASSERT_EQ(lines.size(), 126u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 42),
            std::vector<std::string>(lines.begin() + 84, lines.end()));
  stg.stocklapsets = {};
  store::readstocklapsets();
  EXPECT_EQ(stg.stocklapsets[2], saved);
}

TEST_F(stocklap, jobfilepathtakesonlythefilename) {
  settings::gs.datadrive = "D:";
  EXPECT_EQ(store::stocklapfilepath(" C:\\X\\J55 "), "D:\\TRILK97\\DATA\\STOCKLAP\\J55");
  EXPECT_EQ(store::stocklapfilepath("   "), "");
  EXPECT_EQ(store::stocklapfilepath("a/../../x"), "D:\\TRILK97\\DATA\\STOCKLAP\\x");  // stays in the folder
  EXPECT_TRUE(platform::folderexists("D:\\TRILK97\\DATA\\STOCKLAP"));
}

}  // namespace

namespace {

// A drive without Stocklap.TXT gets the standard set from the default load, so that "-" in a
// stock or lap cell brings a length; a set already on the drive is never written over.
TEST_F(stocklap, aNewDriveGetsTheStandardSet) {
  const std::string path = "C:\\TRILK97\\SYSTEM\\Stocklap.TXT";
  store::loaddefaultstocklaptable();
  ASSERT_TRUE(platform::fileexists(path));
  struct row {
    int r;
    std::int32_t stock, lap;
  };
  for (const row& w : {row{4, 2880, 100}, row{1, 960, 40}, row{13, 2880, 364}, row{15, 12000, 640},
                       row{21, 12000, 2260}}) {
    EXPECT_EQ(stg.stocklaptable[w.r][1], w.stock) << "row " << w.r;
    EXPECT_EQ(stg.stocklaptable[w.r][2], w.lap) << "row " << w.r;
  }
  drive.write(path, "40-00\r\n");
  store::loaddefaultstocklaptable();
  EXPECT_EQ(stg.stocklaptable[1][1], 1920);
  EXPECT_EQ(stg.stocklaptable[4][1], 0);
}

}  // namespace
