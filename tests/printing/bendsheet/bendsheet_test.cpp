// The bend types sheet: the family order of the sheet of all bend types, the release sheet
// appended to a printout's document with its heading, notes and cells, and the form's listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/clock.h"
#include "platform/smallwmf.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/files.h"
#include "printing/barlist/barlist.h"
#include "printing/bendsheet/bendsheet.h"
#include "printing/helpers.h"
#include "printing/pages.h"
#include "printing/surface.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

class bendsheet : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  void SetUp() override {
    vsprinter().reset();
    lastdocument = document{};
    core::setclock(core::timeof(core::datetime{2024, 3, 15, 9, 0, 0}));
    // The Qt form traces the drawn part of a picture; here every picture is drawn whole.
    bendsheethooks.dotpattern = [](const platform::picture&, int) {
      return std::optional<std::vector<std::pair<int, int>>>{};
    };
    ASSERT_TRUE(platform::makefolders(settings::gs.miscfolder + "bendswmf"));
    store::stg.curjob.customer = "ACME";
    store::stg.curjob.jobname = "MAIN STREET";
    store::stg.currelease.releasenumber = "J1-1";
    store::stg.currelease.inputby = "ABC";
  }
  void TearDown() override {
    vsprinter().reset();
  }
  void picture(const std::string& type) {
    drive.write(settings::gs.miscfolder + "bendswmf\\" + type + ".wmf", smallwmf::filled(40, 20, 0x000000));
  }
  static std::string dump(const page& p) {
    document d;
    d.pages.push_back(p);
    return d.textdump();
  }
  static int count(const std::string& dump, const std::string& what) {
    int n = 0;
    for (std::size_t at = dump.find(what); at != std::string::npos; at = dump.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(bendsheet, familyorderofthesheetofallbendtypes) {
  std::vector<std::string> names = {"T1.WMF", "17A.WMF", "DA.WMF", "B5A.WMF", "2.WMF", "S1.WMF", "B5.WMF",
                                    "17.WMF", "X9.WMF", "10.WMF", "1.WMF", "B2.WMF", "B2A.WMF"};
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return bendsheetsortkey(a) < bendsheetsortkey(b);
  });
  const std::vector<std::string> expected = {"1.WMF",  "2.WMF",   "10.WMF",  "17.WMF", "17A.WMF", "S1.WMF", "T1.WMF",
                                             "B2.WMF", "B2A.WMF", "B5.WMF", "B5A.WMF", "X9.WMF",  "DA.WMF"};
  EXPECT_EQ(names, expected);
}

TEST_F(bendsheet, releasesheetappendspageswithitsheadingandnotes) {
  for (const char* t : {"1", "2", "17"}) picture(t);
  VSPrinter& v = vsprinter();
  v.setorientation(1);
  v.setpreview(false);
  v.startdoc();
  bls.bendtypeslist = {""};
  for (int i = 1; i <= 13; ++i) bls.bendtypeslist.push_back(i == 5 ? "" : (i == 13 ? "17" : std::to_string(i % 3 + 1)));
  dialogs->expectinput("Note #1", "CALL BEFORE DELIVERY").expectinput("Note #2", "");
  std::vector<store::barline> none(1);
  bls.bendtypesprintmode = -1;
  bls.bendtypestitle = "Bend Types in Release J1-1, WALLS";
  printreleasebendsheet();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_TRUE(btf.unloaded);
  ASSERT_TRUE(v.isdocopen());  // the printout's document stays open for it
  v.enddoc();
  // The new page the sheet started and a second for the thirteenth cell.
  ASSERT_EQ(lastdocument.pages.size(), 3u);
  const std::string p1 = dump(lastdocument.pages[1]), p2 = dump(lastdocument.pages[2]);
  EXPECT_NE(p1.find("Bend Types in Release J1-1, WALLS"), std::string::npos) << p1;
  EXPECT_NE(p1.find("PRODUCTION BARLIST BEND TYPES"), std::string::npos);
  EXPECT_NE(p1.find("CALL BEFORE DELIVERY"), std::string::npos);
  EXPECT_NE(p1.find("DR: ABC   DATE: 03-15-2024"), std::string::npos) << p1;
  EXPECT_EQ(count(p1, "Type "), 11);  // twelve cells, one left blank
  EXPECT_EQ(count(p2, "Type 17"), 1);
  EXPECT_NE(p2.find("CUSTOMER:"), std::string::npos);  // every page has its job block
}

TEST_F(bendsheet, ownsheetasksthecountandlistsbyprefix) {
  for (const char* t : {"S1", "S2", "T1"}) picture(t);
  btf.subset = "s";
  bendtypesformload();
  EXPECT_EQ(btf.files.size(), 2u);
  bendtypesfileclicked("S2.wmf");
  EXPECT_EQ(pickedbendtype, "S2");
  EXPECT_EQ(btf.label2, "Type S2");
  dialogs->expectmsgbox("Print 2 Bend Types", platform::rescancel);
  cmdPrintbendtypes_Click();
  EXPECT_FALSE(btf.unloaded);  // declined: nothing printed, the form stays
  EXPECT_TRUE(lastdocument.pages.empty());
  dialogs->expectmsgbox("Print 2 Bend Types", platform::resok);
  cmdPrintbendtypes_Click();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_TRUE(btf.unloaded);
  ASSERT_EQ(lastdocument.pages.size(), 1u);
  EXPECT_EQ(count(dump(lastdocument.pages[0]), "Type S"), 2);
  // A prefix a file name cannot hold is cleaned, with the error sound.
  bendtypessubsetchanged("S\\1");
  EXPECT_EQ(btf.subset, "S1");
}

}  // namespace
