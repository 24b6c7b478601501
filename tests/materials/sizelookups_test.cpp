// Size lookups and the extra settings file.
#include "materials/sizelookups.h"

#include <gtest/gtest.h>

#include "units/sizes.h"
#include "core/state.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

// The lookups read process-wide settings and tables, so the globals are reset before and after
// each test. The fraction table is built after the first reset, so that reset cannot undo it.
class sizelookups : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    core::buildfractionsizetable();
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  static void mode(const char* m) { core::setsizemodefromletter(m); }
  testsupport::tempdrive drive;
};

store::barline line(const std::string& szgr, const std::string& mark = "") {
  store::barline b;
  b.szgr = szgr;
  b.mark = mark;
  return b;
}

// Row 0 means that the size has no row. Imperial 2 and 12 give rows 1 and 11, one less than the
// size; 14 and 18 then follow on as rows 12 and 13. Hard-metric 10 gives row 14, so both systems
// fit in one table.
TEST_F(sizelookups, stocklaprowbysizemode) {
  struct {
    const char* mode;
    std::int16_t size, row;
  } cases[] = {{"I", 2, 1},  {"I", 12, 11}, {"I", 13, 0},  {"I", 14, 12},  {"I", 18, 13},  {"I", 20, 0},
               {"S", 16, 4}, {"H", 10, 14}, {"H", 15, 15}, {"H", 44, 19},  {"H", 55, 21},  {"H", 1000, 0}};
  for (const auto& c : cases) {
    mode(c.mode);
    EXPECT_EQ(core::stocklaprow(c.size), c.row) << c.mode << c.size;
  }
}

TEST_F(sizelookups, stockandlapinthejobsunit) {
  auto& t = store::stg.stocklaptable;
  // The second value is the stock length and the third the lap: 2400 quarter-inches are 600
  // inches, 120 are 30 inches.
  t[1] = {0, 2400, 120};     // row 1 (#2), quarter-inches
  t[5] = {0, 2880, 200};     // #6
  t[14] = {0, 12000, 600};   // hard-metric 10, millimetres
  std::int32_t lap = 0, stock = 0;
  core::stockandlapforline(line("13"), lap, stock);  // no row: row 1
  EXPECT_EQ(stock, 2400);
  EXPECT_EQ(lap, 120);
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  core::stockandlapforline(line("6"), lap, stock);
  EXPECT_EQ(stock, 18288);  // 720 inches in millimetres
  mode("H");
  settings::gs.isimperiallengths = -1;
  settings::gs.ismetriclengths = 0;
  core::stockandlapforline(line("10"), lap, stock);
  EXPECT_EQ(stock, 1890);  // 12000 x 0.15748 = 1889.76
  // 600 x 0.15748 = 94.488 goes down to 94 while the stock length goes up to 1890, so both round
  // to the nearest quarter-inch.
  EXPECT_EQ(lap, 94);
}

TEST_F(sizelookups, totalscolumnsandheadings) {
  EXPECT_EQ(core::sizetotalscolumn("#5"), 4);
  EXPECT_EQ(core::sizetotalscolumn(" 14"), 11);
  EXPECT_EQ(core::sizetotalscolumn("18"), 12);
  // Size 12 has a stock row but no totals column of its own, so it shares column 13, headed
  // "Other", with names such as "5S".
  EXPECT_EQ(core::sizetotalscolumn("12"), 13);
  EXPECT_EQ(core::sizetotalscolumn("5S"), 13);
  mode("S");
  EXPECT_EQ(core::sizetotalscolumn("16"), 4);
  const std::pair<std::int16_t, const char*> headings[] = {
      {1, "2"}, {10, "11"}, {11, "14"}, {12, "18"}, {13, "Other"}, {16, "Mesh"}, {17, "Acc QTY"}, {20, "Total"}, {14, ""}};
  for (const auto& [c, h] : headings) EXPECT_EQ(core::sizetotalsheading(c), h) << c;
}

TEST_F(sizelookups, markmustbeginwiththesize) {
  EXPECT_TRUE(core::markmatchessize(line("5", "6A01")));  // rule off
  settings::gs.parmsline14 = -1;
  // The whole leading number is compared with the size: "1B" fails for size 11 although its first
  // digit agrees. A mark without a leading number, such as "A", passes.
  struct {
    const char* size;
    const char* mark;
    bool ok;
  } cases[] = {{"5", "5A01", true}, {"5", "6A01", false}, {"5", "A", true}, {"11", "11B", true}, {"11", "1B", false}};
  for (const auto& c : cases) EXPECT_EQ(core::markmatchessize(line(c.size, c.mark)) != 0, c.ok) << c.mark;
  settings::gs.isestimatingmode = -1;
  EXPECT_TRUE(core::markmatchessize(line("5", "6A01")));
}

TEST_F(sizelookups, hardmetricweightandbendclass) {
  auto& mg = materials::mg;
  mg.materials[1].mat6 = "20    ";
  mg.materials[1].category = "R";
  mg.materials[2].mat6 = "60    ";
  mg.materials[2].category = "R";
  mg.materialcount = 3;
  EXPECT_DOUBLE_EQ(core::hardmetricweighttoimperialbar(100, 1, 0), 100);
  // With the last argument set, 100 becomes about 129.17; with 0 it stays 100.
  EXPECT_NEAR(core::hardmetricweighttoimperialbar(100, 1, -1), 100 * 3.042 / 2.355, 1e-9);
  EXPECT_DOUBLE_EQ(core::hardmetricweighttoimperialbar(100, 2, -1), 100);  // outside 10..55
  EXPECT_EQ(core::bendclassfromcode(" m "), 3);
  EXPECT_EQ(core::bendclassfromcode("H"), 1);
  EXPECT_EQ(core::bendclassfromcode("2"), 2);
  EXPECT_EQ(core::bendclassfromcode("x"), 0);
}

TEST_F(sizelookups, extrasettingsfile) {
  std::int16_t last = -7;
  core::readextraparmsfile(last);  // no file: nothing set
  EXPECT_EQ(last, -7);
  EXPECT_EQ(settings::gs.pinfilevariant, 0);
  EXPECT_EQ(core::extrasizetableindex("12"), 0);

  std::string file;
  for (int i = 1; i <= 34; ++i) {
    std::string v = i == 31 ? "y" : i == 32 ? " 10" : i == 33 ? "15" : i == 34 ? "20mm" : "";
    file += std::string(40, ' ') + v + std::string(i == 31 ? 120 : 0, 'z') + "\r\n";
  }
  file += std::string(100, ' ') + "beyond column 100\r\n\r\n";  // cut at 100: a blank line
  drive.write("C:\\TRILK97\\SYSTEM\\parmsQV.txt", file);
  core::readextraparmsfile(last);
  EXPECT_EQ(last, 34);
  EXPECT_EQ(settings::gs.pinfilevariant, -1);
  EXPECT_EQ(settings::gs.extrasizetable[3], "20MM");
  // Both 15 and 20 lie above 12, and the later element wins; an exact name is taken first, as 15
  // shows.
  EXPECT_EQ(core::extrasizetableindex("12"), 3);  // the last element above 12
  EXPECT_EQ(core::extrasizetableindex("15"), 2);  // named exactly
  EXPECT_EQ(core::extrasizetableindex("20mm"), 3);
  EXPECT_EQ(core::extrasizetableindex(" "), 0);
  EXPECT_TRUE(core::imperiallengthsflagtest());
  settings::gs.isvariant101 = -1;
  EXPECT_FALSE(core::imperiallengthsflagtest());
}

}  // namespace
