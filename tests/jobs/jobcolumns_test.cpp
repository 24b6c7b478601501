/*
 * Checks how the columns of the jobs list show, store, name, hide and rearrange a job's fields.
 * Typed text goes in through zsetjobfield and is read back through zjobfieldtext, so each case
 * tests the pair together. Many results hang on flags in the shared settings, which the tests
 * switch on partway to compare both states. The layout tests write a file to the temporary drive
 * and load it, expecting the standard order whenever the file is not accepted.
 */
#include "jobs/jobcolumns.h"

#include <gtest/gtest.h>

#include "core/numbers.h"
#include "core/text.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

TEST(JobColumns, DisplayAndStoreByColumn) {
  testsupport::tempdrive drive;
  store::jobrecord j;
  // The two weights make 4000 and column 7 shows 2, one for each 2000.
  j.lbstable[20][1] = 3000;
  j.lbstable[20][2] = 1000;
  EXPECT_EQ(jobs::zjobfieldtext(j, 7), "2");
  gs.pinfilevariant = -1;
  EXPECT_EQ(jobs::zjobfieldtext(j, 7), core::tonstext(3629));
  gs.pinfilevariant = 0;

  // Column 6 takes a product, so 12x3 is stored as 36, while text without a number empties it. All
  // rows write to the same job, and the 7 left in column 32 is what the refused load number is
  // checked against below.
  struct row {
    int code;
    std::string typed, shown;
  } rows[] = {
      {6, "12x3", "36"}, {6, "abc", ""}, {32, "7b", "7"}, {33, "12", "12"}, {1, "ab12", "AB12"},
      {4, "s", "S"},     {38, "y", "Y"}, {39, "e12", "E12"}, {31, "  C-9 ", "C-9"}, {25, "note five", "note five"},
  };
  for (const row& r : rows) {
    jobs::zsetjobfield(j, r.code, r.typed);
    EXPECT_EQ(jobs::zjobfieldtext(j, r.code), r.shown) << r.code << " " << r.typed;
  }
  // A load number outside the 16-bit range is refused; the old one stays.
  jobs::zsetjobfield(j, 32, "40000");
  EXPECT_EQ(j.highestloadnumber, 7);
  // Column 25 lands in note 5, padded with blanks to its fixed 30 characters.
  EXPECT_EQ(j.enotes[5].size(), 30u);
}

TEST(JobColumns, NameColumnsTradePlacesAndRecutRulesNeedTheirSetting) {
  testsupport::tempdrive drive;
  store::jobrecord j;
  // With this flag on, column 2 stands for the contractor, so text typed there goes to the
  // customer field.
  gs.parmsline72 = -1;
  jobs::zsetjobfield(j, 2, "Acme Builders");
  EXPECT_EQ(core::trimvariant(j.customer), "Acme Builders");
  EXPECT_EQ(jobs::standardjobcolumn(2).title, "Contractor");
  EXPECT_EQ(jobs::standardjobcolumn(3).title, "Job Name");
  gs.parmsline72 = 0;

  // The blank rule is left out of the list, and a tab follows every entry, the last one too.
  settings::ps.recutrules = {"NONE", "RULE A", "", "RULE C"};
  EXPECT_EQ(jobs::recutcombolist(), "NONE\tRULE A\tRULE C\t");
  // Stored in small letters with trailing blanks, yet shown as NONE below: rules are matched
  // without regard to case or padding.
  j.fabrule = core::padright("none ", 30);
  jobs::zsetjobfield(j, 20, "rule c");
  EXPECT_EQ(jobs::zjobfieldtext(j, 20), "");  // line 21 off: shows and stores nothing
  EXPECT_EQ(core::trimvariant(j.fabrule), "none");
  gs.parmsline21 = -1;
  EXPECT_EQ(jobs::zjobfieldtext(j, 20), "NONE");
  jobs::zsetjobfield(j, 20, "rule c");
  EXPECT_EQ(jobs::zjobfieldtext(j, 20), "RULE C");
  settings::ps.recutrules = {};
}

TEST(JobColumns, HiddenColumnsByMode) {
  testsupport::tempdrive drive;
  jobs::jobcolumnlayout standard;
  const std::vector<int> jobslayout = {10, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
  EXPECT_EQ(standard.hiddencolumns(true), jobslayout);
  EXPECT_TRUE(standard.hiddencolumns(false).empty());
  gs.isestimatingmode = -1;
  EXPECT_EQ(standard.hiddencolumns(false), (std::vector<int>{6, 7, 11, 12, 13, 14, 18, 20, 31, 32}));
  EXPECT_EQ(jobs::standardjobcolumn(8).title, "Tons");
  EXPECT_EQ(standard.rmOTNcolno(17), 17);
}

// A layout file: the job name and contractor trade places, Phone # is narrowed to 10 and Contact switched off.
std::string layoutfile(const std::string& title, int phonemax = 10, int contractorpos = 2) {
  // After the title come seven lines for each column: name, number, standard width, ON, position,
  // new width and whether it is shown.
  std::string f = title + "\r\n";
  for (int k = 1; k <= jobs::colcount; ++k) {
    const jobs::jobcolumn c = jobs::standardjobcolumn(k);
    const int stdmax = c.maxchars == 0 ? 35 : c.maxchars;
    int pos = k, newmax = stdmax;
    if (k == 2) pos = 3;
    if (k == 3) pos = contractorpos;
    if (k == 15) newmax = phonemax;
    const std::string onoff = k == 19 ? "off" : "ON";
    f += "T" + std::to_string(k) + "\r\n" + std::to_string(k) + "\r\n" + std::to_string(stdmax) + "\r\nON\r\n" +
         std::to_string(pos) + "\r\n" + std::to_string(newmax) + "\r\n" + onoff + "\r\n";
  }
  return f;
}

TEST(JobColumns, CustomLayoutReadAndRefusedWhenDamaged) {
  testsupport::tempdrive drive;
  const std::string path = "C:\\TRILK97\\SYSTEM\\misc\\rmjob.dat";
  drive.write(path, layoutfile(" custom "));
  EXPECT_FALSE(jobs::loadjobcolumnlayout().iscustomcols);  // line 296 off: the file is not read
  gs.parmsline296 = -1;
  jobs::jobcolumnlayout l = jobs::loadjobcolumnlayout();
  ASSERT_TRUE(l.iscustomcols);
  // The index is a position and the value the column standing there.
  EXPECT_EQ(l.ntocolno[2], 3);
  EXPECT_EQ(l.ntocolno[3], 2);
  EXPECT_EQ(l.rmOTNcolno(2), 3);
  EXPECT_EQ(l.custommaxchars(15), 10);
  EXPECT_EQ(l.custommaxchars(20), 0);
  // The custom layout's own switched-off column replaces the standard hidden list.
  EXPECT_EQ(l.hiddencolumns(true), std::vector<int>{19});

  drive.write(path, layoutfile("Custom", 16));  // wider than the column allows
  EXPECT_FALSE(jobs::loadjobcolumnlayout().iscustomcols);
  drive.write(path, layoutfile("Custom", 10, 3));  // two columns at position 3
  EXPECT_FALSE(jobs::loadjobcolumnlayout().iscustomcols);
  drive.write(path, layoutfile("Standard"));
  EXPECT_FALSE(jobs::loadjobcolumnlayout().iscustomcols);
  drive.write(path, layoutfile("Custom").substr(0, 60));  // cut short
  jobs::jobcolumnlayout cut = jobs::loadjobcolumnlayout();
  EXPECT_FALSE(cut.iscustomcols);
  EXPECT_EQ(cut.ntocolno[5], 5);
}

}  // namespace
