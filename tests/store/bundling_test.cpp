// Bundling tables and custom column files.
#include "store/bundling.h"

#include <gtest/gtest.h>

#include "support/tempdrive.h"

namespace {

const std::string folder = "C:\\TRILK97\\DATA\\BUNDLING\\";

// Table files are written as plain text with one value per line, running through the 18 columns of
// a row before the next row begins.
class bundling : public ::testing::Test {
 protected:
  // Rows of 18 values; value(r, c) gives each.
  template <class f>
  void writerows(const std::string& name, int rows, f value) {
    std::string t;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= 18; ++c) t += value(r, c) + "\r\n";
    drive.write(folder + name, t);
  }
  testsupport::tempdrive drive;
};

TEST_F(bundling, rowsgotothesizestheybelongto) {
  writerows("default", 30, [](int r, int c) -> std::string {
    if (c == 9) return std::to_string(r * 10);
    if (c == 10) return "40-00";
    if (c == 1) return r == 1 ? "2.5" : r == 2 ? "3.5" : "7";
    return "";
  });
  store::bundlingfirsttable first{};
  store::bundletable bundles{};
  // A stale value, so the 10 expected below has to come from the load.
  bundles[2][1][1] = 99;
  store::loadbundlingtables("default", first, bundles);
  // The first index is a size, not a row: row 1 belongs to size 2. Column 9 lands in [1][1],
  // column 10 in [2][1] and column 11 in [1][2].
  EXPECT_EQ(bundles[2][1][1], 10);
  EXPECT_EQ(bundles[2][2][1], 1920);  // 40 feet in quarter-inches
  EXPECT_EQ(bundles[14][1][1], 110);  // row 11
  EXPECT_EQ(bundles[18][1][1], 120);  // row 12
  EXPECT_EQ(bundles[19][1][1], 130);  // row 13
  EXPECT_EQ(bundles[30][1][1], 240);  // row 24; rows 25..30 have no size
  EXPECT_EQ(first[2][1][1], 2);       // 2.5 to the even neighbour
  EXPECT_EQ(first[3][1][1], 4);       // 3.5
  // No row belongs to size 12, so its cells stay zero.
  EXPECT_EQ(bundles[12][1][1], 0);
}

TEST_F(bundling, shortandmissingfiles) {
  std::string t;
  for (int i = 1; i <= 100; ++i) t += std::to_string(i) + "\r\n";
  drive.write(folder + "J1", t);
  store::bundlingfirsttable first{};
  store::bundletable bundles{};
  store::loadbundlingtables("J1", first, bundles);
  EXPECT_EQ(first[7][2][1], 92);   // row 6 column 2: line 92
  EXPECT_EQ(bundles[7][1][1], 99); // row 6 column 9: line 99
  EXPECT_EQ(bundles[7][1][2], 0);  // row 6 column 11: past the end
  EXPECT_EQ(bundles[6][1][5], 89); // row 5 column 17: line 89
  // A missing file clears the tables: this cell held 92 from J1.
  store::loadbundlingtables("none", first, bundles);
  EXPECT_EQ(first[7][2][1], 0);

  store::bundlingrawtable raw(2);
  raw[1][1] = "kept";
  // The raw reader differs: a missing file leaves the caller's values alone.
  store::readbundlingfile("none", raw);
  EXPECT_EQ(raw[1][1], "kept");
}

TEST_F(bundling, customcolumnfileandthemissingcomparecolumn) {
  auto layout = [](int rows) {
    std::string t = " custom \r\n";
    // After the title line, each row takes seven lines.
    for (int r = 1; r <= rows; ++r) t += "Col" + std::to_string(r) + "\r\n2\r\n8\r\nON\r\n3\r\n9\r\nOFF\r\n";
    return t;
  };
  const std::string path = "C:\\TRILK97\\SYSTEM\\misc\\rmjob.dat";
  store::customcolumntable table(40);
  std::string title = "x";
  store::readcustomcolumnfile(path, table, title);
  EXPECT_EQ(title, "");
  drive.write(path, layout(38));
  store::readcustomcolumnfile(path, table, title);
  EXPECT_EQ(title, " custom ");
  EXPECT_EQ(table[38][7], "OFF");
  // The file ends at row 38, so row 39 is filled in by the reader. A file that has its own row 39
  // keeps it, as checked below.
  EXPECT_EQ(table[39][1], "EstCompar");
  EXPECT_EQ(table[39][7], "ON");
  drive.write(path, layout(39));
  store::readcustomcolumnfile(path, table, title);
  EXPECT_EQ(table[39][1], "Col39");

  store::customcolumntable rel(33);
  rel[20][1] = "as sized";
  drive.write(path, layout(10));
  // Rows past the end of a ten-row file keep what the table held.
  store::readcustomcolumnfile(path, rel, title);
  EXPECT_EQ(rel[10][1], "Col10");
  EXPECT_EQ(rel[20][1], "as sized");
}

}  // namespace
