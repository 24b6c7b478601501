// The detailing list printout as a user starts it: the detailing screen's "Print Placement List"
// command and its "Bent" button, through the choices and the questions, to the pages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/text.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/detailinglist/dldriver_support.h"
#include "printing/ui/FVSP.h"
#include "support/qtapp.h"

namespace {

using namespace printing;
using dltestsupport::bar;

// These tests start from the screen's commands, so the fixture installs the print menu and fills
// the grid with a bent bar, a straight bar and a bar carrying a piecemark note. Hooks answer the
// dialogs, and the results are read from the last document and the run's state.
class dlendtoend : public dltestsupport::dlfixture {
 protected:
  void SetUp() override {
    dlfixture::SetUp();
    installdetailinglistmenu();
    auto& job = store::stg.curjob;
    job.jobnumber = core::padright("J77", 8);
    job.customer = core::padright("ACME", 25);
    store::stg.currelease.releasenumber = core::padright("AB_123", store::stg.currelease.releasenumber.size());
    auto& l = detailing::dg.linearray;
    l.assign(1, store::barline{});
    l.push_back(bar(4, "5", 480, "17", "B1"));
    l.push_back(bar(6, "5", 300, "", "S1"));
    store::barline tag = bar(1, "5", 100, "", "P1", "PM,12-A3,5");
    tag.accdesc = core::padright("EMBED PLATE", 30);
    l.push_back(tag);
  }
};

TEST_F(dlendtoend, placementlistfromthemiscmenu) {
  line(30, "Y");
  // The hook takes the place of the user at the choices form. The last line number is already
  // filled in from the grid when it runs.
  dlinputshook = [](dlinputsform& f) {
    EXPECT_EQ(f.txtLinenumberend, "3");
    f.optPortrait_Click();
    f.cmdOkay_Click();
  };
  int printerdialogs = 0;
  printhooks.printerdialog = [&](printerdialogbox& box) {
    ++printerdialogs;
    EXPECT_EQ(box.caption(), "Detailing List - Printer Dialog Box");
    box.okay();
  };
  const std::vector<store::barline> before = detailing::dg.linearray;
  detailing::miscmenuclick("cmdPrintplacementlist");
  EXPECT_EQ(printerdialogs, 1);
  ASSERT_FALSE(lastdocument.pages.empty());
  EXPECT_EQ(lastdocument.pages[0].orientation, 0);
  EXPECT_NE(lastdocument.textdump().find("Page 1"), std::string::npos);
  EXPECT_EQ(dlloc.jobnumbertext, "J77");
  // The count is the three lines plus the empty element 0.
  EXPECT_EQ(dlloc.printlines.size(), 4u);
  // The screen's lines are untouched; the text copy was written.
  EXPECT_EQ(detailing::dg.linearray.size(), before.size());
  // Values worked out for printing must stay in the driver's own copy of the lines and not reach
  // the grid.
  EXPECT_EQ(detailing::dg.linearray[1].req, 0);
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\SYSTEM\\misc\\detlist.TXT"));
  EXPECT_EQ(core::mid(settings::gs.parmslines[32], 41, 6), "N     ");
}

TEST_F(dlendtoend, piecemarktagsfromthemiscmenu) {
  line(302, "Y");
  dlinputshook = [](dlinputsform& f) {
    EXPECT_EQ(f.optPortrait.caption, "Piecemark Tags");
    f.optPortrait_Click();
    f.cmdOkay_Click();
  };
  detailing::miscmenuclick("cmdPrintplacementlist");
  // Only the line whose comment starts with PM, makes tags, so the other two bars add no page.
  ASSERT_EQ(lastdocument.pages.size(), 1u);
  // The PDF is written only when the environment variable names a folder; a normal run skips it
  // and needs no Qt application here.
  if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) {
    testsupport::qtapp();
    EXPECT_TRUE(savepdf(lastdocument, std::string(dir) + "/piecemarktags.pdf"));
  }
  const std::string dump = lastdocument.textdump();
  // The release AB_123 is split at the underscore into AB and 123. The note PM,12-A3,5 supplies
  // 12, A3 and the quantity 5.
  for (const char* text : {"12", "AB", "5", "A3", "123", "EMBED PLATE"}) EXPECT_NE(dump.find(text), std::string::npos) << text;
  EXPECT_EQ(dlloc.ispiecemarktags, -1);
}

TEST_F(dlendtoend, bentbuttonprintsbendingdetailsandrestoresthestyle) {
  line(32, "Y");
  detailing::dlc.islabellist = -1;
  int choicesdialogs = 0;
  // The choices form should not open on this path. The hook still presses Okay, so that if it did
  // open the test would fail on the count instead of waiting.
  dlinputshook = [&](dlinputsform& f) {
    ++choicesdialogs;
    f.cmdOkay_Click();
  };
  // The question is answered No, and done() later confirms that it was really asked.
  dialogs->expectmsgbox("Print Bend Shapes with Bend Dimensions Overlaid", platform::resno);
  detailing::cmdzBendingdetails_Click();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(choicesdialogs, 0);
  ASSERT_FALSE(lastdocument.pages.empty());
  EXPECT_EQ(lastdocument.pages[0].orientation, 1);
  // Only the bent line prints, with quantity 1; the screen's style comes back.
  ASSERT_EQ(dlloc.printlines.size(), 2u);
  EXPECT_EQ(dlloc.printlines[1].qty, 1);
  // The button switches the style to bending details for this run only, so the label list setting
  // must be back afterwards.
  EXPECT_EQ(detailing::dlc.islabellist, -1);
  EXPECT_EQ(detailing::dlc.isbendingdetails, 0);
  EXPECT_EQ(settings::gs.parmsline32a, -1);
}

}  // namespace
