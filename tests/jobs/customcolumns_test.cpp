/*
 * Checks the table of custom report columns: the rules a layout must meet, the messages shown when
 * it breaks them, and the reading of a layout from its text file. The table is addressed by row
 * and setting, both from 1. Settings 1 to 4 hold the standard name, position, maximum and switch,
 * and 5 to 7 the new position, maximum and switch that the user may change.
 */
#include "jobs/customcolumns.h"

#include <gtest/gtest.h>

#include "core/basic.h"
#include "support/tempdrive.h"

namespace {

using jobs::customcolumntable;

// A standard layout: every column at its own place, maximum 10 (column 20 has 8), shown.
customcolumntable standardtable(int n) {
  customcolumntable t(n);
  for (int i = 1; i <= n; ++i) {
    const std::string k = core::numtext(i);
    t.at(i, 1) = "Col" + k;
    t.at(i, 2) = k;
    t.at(i, 3) = i == 20 ? "8" : "10";
    t.at(i, 4) = "ON";
    t.at(i, 5) = k;
    t.at(i, 6) = i == 20 ? "8" : "10";
    t.at(i, 7) = "ON";
  }
  return t;
}

TEST(checkcolumnsettings, acceptsvalidlayoutsandrejectseachbrokenrule) {
  struct change {
    const char* what;
    int row, setting;
    std::string value;
    bool valid;
  };
  // Each row changes one cell of a valid table, so a rejection can come only from that cell.
  // Moving row 4 to position 5 breaks two things at once: 5 is then used twice and 4 not at all.
  // Text that is not a number reads as 0 and falls outside the range.
  const change cases[] = {
      {"unchanged", 1, 1, "Col1", true},
      {"lower-case off with blanks", 4, 7, "  off ", true},
      {"smaller maximum", 4, 6, "3", true},
      {"column 20 above its standard up to 35", 20, 6, "35", true},
      {"column 20 at 36", 20, 6, "36", false},
      {"other column above its standard", 4, 6, "11", false},
      {"maximum 0", 4, 6, "0", false},
      {"blank maximum", 4, 6, "  ", false},
      {"position 0", 4, 5, "0", false},
      {"position above n", 4, 5, "40", false},
      {"blank position", 4, 5, "", false},
      {"two rows at position 5", 4, 5, "5", false},
      {"word other than ON or OFF", 4, 7, "OF", false},
      {"text position reads as 0", 4, 5, "x4", false},
  };
  for (const auto& c : cases) {
    auto t = standardtable(39);
    t.at(c.row, c.setting) = c.value;
    EXPECT_EQ(jobs::checkcolumnsettings(t), c.valid) << c.what;
  }
  // Column 20 may go past its standard maximum of 8; any other column is held to its own standard.
  for (int m = 1; m <= 35; ++m) {
    auto t = standardtable(39);
    t.at(20, 6) = core::numtext(m);
    EXPECT_TRUE(jobs::checkcolumnsettings(t)) << m;
  }
}

TEST(checkcolumnsettings, acceptspositionsinanyorder) {
  auto t = standardtable(32);
  for (int i = 1; i <= 32; ++i) t.at(i, 5) = core::numtext(33 - i);
  EXPECT_TRUE(jobs::checkcolumnsettings(t));
}

TEST(checkcolumnsettings, messagesformtellseachfailureandcancelstops) {
  testsupport::scripteddialogs d;
  auto t = standardtable(32);
  t.at(4, 5) = "5";  // position 4 unused, 5 twice
  t.at(6, 7) = "maybe";
  // The checks on single rows come before the count of positions, so row 6 is reported ahead of
  // row 4's clash. OK goes on to the next failure and Cancel ends the check; the result is false
  // either way.
  d->expectmsgbox("'New ON or OFF' must be either: ON or OFF", platform::resok)
      .expectmsgbox("New column position 4 appears 0 times!", platform::resok)
      .expectmsgbox("New column position 5 appears 2 times!", platform::rescancel);
  EXPECT_FALSE(jobs::checkcolumnsettings(t, true));
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_NE(d->transcripttext().find("Col Name: Col6"), std::string::npos) << d->transcripttext();
  EXPECT_NE(d->transcripttext().find("Invalid New Column Position Entries"), std::string::npos);

  testsupport::scripteddialogs d2;
  d2->expectmsgbox("'New Max Char' must be between 1 and 10", platform::rescancel);
  auto u = standardtable(32);
  u.at(3, 6) = "12";
  u.at(9, 6) = "12";  // never reached: Cancel ends the check
  EXPECT_FALSE(jobs::checkcolumnsettings(u, true));
  EXPECT_TRUE(d2->done()) << d2->transcripttext();
}

class readcustomcolumns : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  const std::string path = "C:\\TRILK97\\MISC\\rmrel.dat";
  // Title line then the settings of the given number of rows, each "r.s".
  std::string file(int rows, int extra = 0) {
    // The file has one value per line: the title, then seven settings for each row. The extra
    // values start the row after the last complete one.
    std::string s = "Custom\r\n";
    for (int r = 1; r <= rows; ++r)
      for (int k = 1; k <= 7; ++k) s += core::numtext(r) + "." + core::numtext(k) + "\r\n";
    for (int e = 0; e < extra; ++e) s += "x\r\n";
    return s;
  }
};

TEST_F(readcustomcolumns, readsrowbyrowuntilfullorended) {
  // The five extra values fill settings 1 to 5 of row 4 and leave 6 and 7 blank. Row 5 is not
  // reached, so what the table held there before stays.
  drive.write(path, file(3, 5));  // three rows and five values of row 4
  customcolumntable t(32);
  t.at(5, 1) = "kept";
  std::string title = "old";
  jobs::readcustomcolumnfile(path, t, title);
  EXPECT_EQ(title, "Custom");
  EXPECT_EQ(t.at(1, 1), "1.1");
  EXPECT_EQ(t.at(3, 7), "3.7");
  EXPECT_EQ(t.at(4, 5), "x");
  EXPECT_EQ(t.at(4, 6), "");
  EXPECT_EQ(t.at(5, 1), "kept");

  // The file has 40 rows for a table of 32; reading stops when the table is full, and the surplus
  // is ignored.
  drive.write(path, file(40));  // more than the table holds
  customcolumntable full(32);
  jobs::readcustomcolumnfile(path, full, title);
  EXPECT_EQ(full.at(32, 7), "32.7");
}

TEST_F(readcustomcolumns, fileendingatrow39getstheestimatecomparecolumn) {
  // The built-in settings for row 39 apply both when the file stops right after row 38 and when it
  // stops partway through row 39. In the second case they also replace the three values already
  // read.
  for (int extra : {0, 3}) {
    drive.write(path, file(38, extra));
    customcolumntable t(39);
    std::string title;
    jobs::readcustomcolumnfile(path, t, title);
    const char* want[7] = {"EstCompar", "39", "8", "ON", "39", "8", "ON"};
    for (int s = 1; s <= 7; ++s) EXPECT_EQ(t.at(39, s), want[s - 1]) << extra << " " << s;
  }
  drive.write(path, file(37));  // ends at row 38: nothing filled in
  customcolumntable t(39);
  std::string title;
  jobs::readcustomcolumnfile(path, t, title);
  EXPECT_EQ(t.at(39, 1), "");
}

TEST_F(readcustomcolumns, missingoremptyfilegivesemptytitle) {
  customcolumntable t(32);
  std::string title = "old";
  jobs::readcustomcolumnfile(path, t, title);
  EXPECT_EQ(title, "");
  drive.write(path, "");
  // The title is set again so that the empty file has to clear it by itself, not rely on the
  // missing-file case above.
  title = "old";
  jobs::readcustomcolumnfile(path, t, title);
  EXPECT_EQ(title, "");
  EXPECT_EQ(t.at(1, 1), "");
}

}  // namespace
