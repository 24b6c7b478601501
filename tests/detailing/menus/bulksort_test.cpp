// The Sort Options dialog (its model and its Qt form) and the sort question before the bar
// list printout.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "detailing/menus/bulksort.h"
#include "detailing/ui/frmSortoptions.h"
#include "functions/engine/sort.h"
#include "detailing/leavingfixture.h"
#include "support/qtapp.h"

namespace {

using detailing::sortoptionsform;
using leavingtest::bar;
using settings::gs;

// Holds the saved sort switches as eleven T or F lines ended by CR LF. The tests compare its text
// exactly, so line order and line endings count.
const char* const parmsort = "C:\\TRILK97\\SYSTEM\\parmsort.TXT";

// Dialog and sort hooks are namespace-level state that outlives a test, so they are reset on both
// sides of it.
class sortdialog : public leavingtest::leavingfixture {
 protected:
  void SetUp() override {
    leavingfixture::SetUp();
    detailing::resetsortoptionsdialog();
    functions::resetsorthooks();
  }
  void TearDown() override {
    detailing::resetsortoptionsdialog();
    // Puts the modal default back, because a test's replacement may hold references to its own
    // locals, which are gone by now.
    detailing::showsortoptionsdialog = [](QDialog& d) { d.exec(); };
    functions::resetsorthooks();
    leavingfixture::TearDown();
  }
};

TEST_F(sortdialog, opensWithTheSavedSwitchesAndTheirPrecedence) {
  gs.issortallstrfirst = -1;
  // bent first (line 1) and by length within size (line 7) from the file: the latter wins.
  drive.write(parmsort, "T\r\nT\r\nF\r\nT\r\nF\r\nF\r\nT\r\nF\r\nF\r\nF\r\nF\r\n");
  // Starts at -1 so that the 0 expected below proves Form_Activate clears an earlier cancel.
  functions::sortcancelled = -1;
  sortoptionsform f;
  f.Form_Activate();
  EXPECT_EQ(functions::sortcancelled, 0);
  EXPECT_TRUE(f.value["optSortbylengthwithinsizemixingbentandstr"]);
  EXPECT_FALSE(f.value["optSortallbentfirst"]);
  EXPECT_TRUE(f.value["optSortbymark"]);
  EXPECT_FALSE(f.value["optSortbylength"]);
  EXPECT_TRUE(f.value["chkVarygroupsort"]);
  EXPECT_FALSE(f.value["chkDotsort"]);
}

TEST_F(sortdialog, dotSortDisablesEveryOtherChoice) {
  sortoptionsform f;
  f.Form_Activate();
  f.click("chkDotsort", true);
  // The setting already changes at the click; no Okay has been pressed yet.
  EXPECT_EQ(gs.isdotsort, -1);
  for (const auto& [name, on] : f.enabled)
    EXPECT_EQ(on, name == "chkSortnot" || name == "chkDotsort") << name;
  f.click("optSortallbentfirst");  // disabled: no effect
  // The size option is still the chosen one, so the click on the disabled option neither selected
  // itself nor cleared its neighbour.
  EXPECT_TRUE(f.value["optSortbysize"]);
  f.click("chkDotsort", false);
  for (const auto& [name, on] : f.enabled) EXPECT_TRUE(on) << name;
}

TEST_F(sortdialog, okaySavesTheShownChoicesAndCancelSavesNothing) {
  {
    sortoptionsform f;
    f.Form_Activate();
    f.click("optSortallstrfirst");
    f.click("chkSortallmeshandaccessoriesfirst");
    f.cmdOkay_Click();
  }
  // The two clicked choices are the two T lines, 6 and 11; the other nine are written as F.
  EXPECT_EQ(drive.read(parmsort), "F\r\nF\r\nF\r\nF\r\nF\r\nT\r\nF\r\nF\r\nF\r\nF\r\nT\r\n");
  EXPECT_EQ(gs.issortallstrfirst, -1);
  {
    sortoptionsform f;
    f.Form_Activate();
    f.click("optSortbymark");
    f.click("chkSortbycutlengthnottaglength");
    f.cmdCancel_Click();
  }
  // Cancel is reported through this flag. The same file text and the zero settings below show that
  // the two clicks left neither a saved nor an in-memory trace.
  EXPECT_EQ(functions::sortcancelled, -1);
  EXPECT_EQ(drive.read(parmsort), "F\r\nF\r\nF\r\nF\r\nF\r\nT\r\nF\r\nF\r\nF\r\nF\r\nT\r\n");
  EXPECT_EQ(gs.issortbymark, 0);
  EXPECT_EQ(gs.issortbycutlength, 0);
}

TEST_F(sortdialog, theQuestionAndTheZeroQuantityWarning) {
  // Sends the sort's request for options through frmSortoptions, which hands its form to the
  // replacement on the next line; that one presses Okay at once, so nobody has to answer.
  functions::sorthooks.showsortoptions = [] { detailing::frmSortoptions(); };
  detailing::showsortoptionsform = [](sortoptionsform& f) { f.cmdOkay_Click(); };
  // Element 0 is a placeholder, since bar lines count from 1. Two lines share mark 501 with
  // quantities 2 and 3, and the line with quantity 0 is the one the warning counts.
  std::vector<store::barline> lines = {store::barline{}, bar(2, "5", 48, "", "501"), bar(3, "5", 48, "", "501"),
                                       bar(0, "5", 96, "", "502")};
  // Cancel: no sort, the printout is told.
  (*dialogs)->expectmsgbox("Tag Printing, and Load List Printing\r\nDo you want to Sort this Barlist?",
                           platform::rescancel);
  detailing::Sortandaccumulatemaybe(lines);
  EXPECT_EQ(functions::sortcancelled, -1);
  // No at the warning: nothing sorted, nothing cancelled.
  (*dialogs)->expectmsgbox("Do you want to Sort", platform::resyes)
      .expectmsgbox("There are 1 lines with zero quantity. Sorting will ERASE these lines! Sort Anyway?",
                    platform::resno);
  detailing::Sortandaccumulatemaybe(lines);
  EXPECT_EQ(functions::sortcancelled, 0);
  EXPECT_EQ(lines.size(), 4u);
  // The drawing product never warns; the dialog's Okay sorts and merges.
  gs.cadproductmode = -1;
  (*dialogs)->expectmsgbox("Sorting is strongly recommended before Bar List Printing", platform::resyes);
  // The placeholder stays, the two lines of mark 501 merge into 2 + 3 = 5, and the zero line is
  // dropped, so four elements become two.
  detailing::Sortandaccumulatemaybe(lines);
  EXPECT_EQ(functions::sortcancelled, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].qty, 5);
  EXPECT_NE(shown().find("msgbox[Sort & Accumulate]"), std::string::npos);
}

TEST_F(sortdialog, theQtFormDrivesTheModel) {
  // Qt needs its application object before a widget is built, so this comes first.
  testsupport::qtapp();
  detailing::installsortoptionsdialog();
  const char* shots = std::getenv("TRILK_SCREENSHOTS");
  // Replaces the modal exec: the lambda shows the dialog, clicks through it and returns, so the
  // sort call below does not wait for a user.
  detailing::showsortoptionsdialog = [&](QDialog& d) {
    d.show();
    EXPECT_EQ(d.windowTitle(), "Sort Options");
    auto* dot = d.findChild<QCheckBox*>("chkDotsort");
    dot->click();
    EXPECT_FALSE(d.findChild<QRadioButton*>("optSortbymark")->isEnabled());
    EXPECT_TRUE(d.findChild<QCheckBox*>("chkSortnot")->isEnabled());
    // A picture is saved just when the environment variable is set; its value is the folder put
    // before the file name.
    if (shots) d.grab().save(QString(shots) + "/frmSortoptions.png");
    d.findChild<QCheckBox*>("chkSortnot")->click();
    d.findChild<QPushButton*>("cmdOkay")->click();
  };
  std::vector<store::barline> lines = {store::barline{}, bar(2, "#5", 48, "", "502"), bar(3, "#5", 48, "", "501")};
  functions::sortaccumulatelines(lines, 1);
  EXPECT_EQ(functions::sortnotchosen, -1);
  EXPECT_EQ(lines.size(), 3u);  // not sorted
  // Nine characters are the first three lines at three characters apiece, and the third is the DOT
  // switch.
  EXPECT_EQ(drive.read(parmsort).substr(0, 9), "F\r\nF\r\nT\r\n");  // the DOT sort saved
  // Escape cancels.
  detailing::showsortoptionsdialog = [](QDialog& d) {
    // QDialog answers Escape with reject(), so calling it directly takes the same way out without
    // a key event.
    d.show();
    d.reject();
  };
  functions::sortaccumulatelines(lines, 1);
  EXPECT_EQ(functions::sortcancelled, -1);
}

}  // namespace
