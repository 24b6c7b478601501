// The detailing printout choices dialog: its model through scripted boxes, and one walk on the
// Qt form.
#include "printing/detailinglist/dlinputs.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/seam.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "data/settingsstate.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/detailinglist/ui/frmzDLinputs.h"
#include "printing/dialogcheck.h"
#include "printing/helpers.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

class dlinputstest : public ::testing::Test {
 protected:
  void SetUp() override { dlchoices.lastprintline = 40; }
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
};

TEST_F(dlinputstest, linerangemessages) {
  struct row {
    const char *start, *end;
    bool startmsg, endmsg;
    const char *newstart, *newend;
  };
  const row rows[] = {
      {"0", "40", true, false, "1", "40"},
      {"50", "40", true, false, "1", "40"},
      {"-3", "0", true, true, "1", "40"},  // both messages in one attempt
      {"abc", "41", true, true, "1", "40"},
      {"5", "41", false, true, "5", "40"},
      {"5", "4.4", true, false, "1", "4.4"},
  };
  for (const row& r : rows) {
    dlchoices.lastprintline = 40;  // a close writes the range back; the printout sets it anew
    dlinputsform form;
    form.txtLinenumberstart = r.start;
    form.txtLinenumberend = r.end;
    if (r.startmsg) dialogs->expectmsgbox("Invalid Starting Line Number ");
    if (r.endmsg) dialogs->expectmsgbox("Invalid Ending Line Number ");
    EXPECT_FALSE(form.cmdOkay_Click()) << r.start << " " << r.end;
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    EXPECT_EQ(form.txtLinenumberstart, r.newstart);
    EXPECT_EQ(form.txtLinenumberend, r.newend);
    EXPECT_TRUE(form.cmdOkay_Click());  // put right, the next attempt closes
  }
  // A Cancel refused by the range leaves cancelled set until the close that succeeds says again.
  dlchoices.lastprintline = 40;
  dlinputsform form;
  form.txtLinenumberstart = "0";
  dialogs->expectmsgbox("Invalid Starting Line Number ");
  EXPECT_FALSE(form.cmdCancel_Click());
  EXPECT_EQ(dlchoices.choicescancelled, -1);
  form.txtLinenumberstart = "2";
  form.txtLinenumberend = "30";
  EXPECT_TRUE(form.closebox());
  EXPECT_EQ(dlchoices.choicescancelled, 0);  // the close box prints as Okay does
  EXPECT_EQ(dlchoices.firstprintline, 2);
  EXPECT_EQ(dlchoices.lastprintline, 30);
}

TEST_F(dlinputstest, listoptionsunitsandcopyback) {
  auto& gs = settings::gs;
  // More than one layout on entry: 8.5 x 14 wins.
  gs.parmsline32c = -1, gs.parmsline32d = -1;
  {
    dlinputsform form;
    EXPECT_TRUE(form.optLandscape85x14.value);
    EXPECT_TRUE(form.optWtlbs.enabled);
    form.optBendingdetails_Click();
    EXPECT_FALSE(form.optWtlbs.enabled);
    EXPECT_FALSE(form.optWtkg.enabled);
    EXPECT_FALSE(form.optLandscape85x14.value);
    form.optLandscape85x14_Click();
    EXPECT_TRUE(form.optWtkg.enabled);
    form.optBendingdetails_Click();
    form.chkTotalspageonly = 1;
    form.chkWeightssuppress = 2;  // greyed counts as checked
    EXPECT_TRUE(form.cmdOkay_Click());
  }
  EXPECT_EQ(dlchoices.isbendingdetails, -1);
  EXPECT_EQ(gs.parmsline32d, 0);
  EXPECT_EQ(gs.parmsline32c, 0);
  EXPECT_EQ(dlchoices.hideweights, -1);
  EXPECT_EQ(dlchoices.totalspageonly, -1);
  // The printout writes "N" for bending details: the next showing starts at Portrait.
  dlchoices.totalspageonly = 0;
  {
    dlinputsform form;
    EXPECT_TRUE(form.optPortrait.value);
    EXPECT_FALSE(form.optBendingdetails.value);
    EXPECT_EQ(form.chkTotalspageonly, 0);
    EXPECT_EQ(form.chkWeightssuppress, 1);
    EXPECT_TRUE(form.optSzImperial.enabled);
    EXPECT_TRUE(form.cmdCancel_Click());
  }
  EXPECT_EQ(dlchoices.choicescancelled, -1);
  // Iron list captions, hard metric sizes.
  gs.parmsline302 = -1;
  gs.ishardmetricsizes = -1;
  dlinputsform form;
  EXPECT_EQ(form.optLandscape.caption, "Iron List");
  EXPECT_EQ(form.optPortrait.caption, "Piecemark Tags");
  EXPECT_FALSE(form.optSzImperial.enabled);
  EXPECT_FALSE(form.optSzMetric.enabled);
  EXPECT_EQ(form.txtLinenumberend, "40");
}

// With no dialog behind the seam the printout does not run on choices nobody made: a test is
// told which seam is missing, the program tells the user and cancels.
TEST_F(dlinputstest, missingdialogcancels) {
  EXPECT_THROW(showdlinputs(), platform::seamerror);
  std::vector<std::string> reported;
  platform::setunfilledhandler([&reported](const std::string& name) { reported.push_back(name); });
  dlchoices.choicescancelled = 0;
  showdlinputs();
  platform::setunfilledhandler(nullptr);
  EXPECT_EQ(reported, std::vector<std::string>{"printing::dlinputshook"});
  EXPECT_EQ(dlchoices.choicescancelled, -1);
}

TEST_F(dlinputstest, qtwalk) {
  testsupport::qtapp();
  installdlinputsdialog();
  settings::gs.parmsline32a = -1;
  dialogs->expectmsgbox("Invalid Ending Line Number ");
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<frmzDLinputs*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Detailing Printout Choices");
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("optLandscape")->isChecked());
    EXPECT_EQ(dialog->findChild<QRadioButton*>("optCutsheet")->text(), "Cut Sheet && Shipping List");
    EXPECT_FALSE(dialog->findChild<QRadioButton*>("optWtkg")->isEnabled());
    dialog->findChild<QRadioButton*>("optLandscape85x14")->click();
    EXPECT_TRUE(dialog->findChild<QRadioButton*>("optWtkg")->isEnabled());
    dialog->findChild<QRadioButton*>("optWtkg")->click();
    dialog->findChild<QCheckBox*>("chkPagenumberssupress")->click();
    auto* end = dialog->findChild<QLineEdit*>("txtLinenumberend");
    end->setText("99");
    dialog->findChild<QPushButton*>("cmdOkay")->click();  // refused: the end is reset
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(end->text(), "40");
    // Laid out by its controls: nothing cut at the default font, well inside a small screen.
    EXPECT_EQ(dialogcheck::clipped(*dialog), "");
    EXPECT_LT(dialog->width(), 900);
    EXPECT_LT(dialog->height(), 650);
    const char* dir = std::getenv("TRILK_SCREENSHOTS");
    dialog->grab().save(QString::fromStdString((dir ? std::string(dir) + "/" : ::testing::TempDir()) + "frmzDLinputs.png"));
    dialog->findChild<QPushButton*>("cmdOkay")->click();
  });
  showdlinputs();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(settings::gs.parmsline32d, -1);
  EXPECT_EQ(settings::gs.parmsline32a, 0);
  EXPECT_EQ(dlchoices.printweightslbs, 0);
  EXPECT_EQ(dlchoices.suppresspagenumbers, -1);
  EXPECT_EQ(dlchoices.choicescancelled, 0);
  EXPECT_EQ(dlchoices.lastprintline, 40);
}

}  // namespace
