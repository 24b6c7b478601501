/*
 * Works the real selection form with key events and clicks, then checks both its model and what it
 * leaves in the shared store state. Each test puts its own function in the showjobselect hook; the
 * store's call runs it with the finished form, and the results are read once that call returns.
 * The last test carries on through the length breaks and the viewer to the printed document. The
 * Qt application has to exist before any form is built.
 */
#include "jobs/reports/ui/frmJobselect.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "platform/qt/qtgrid.h"
#include "printing/ui/frmViewfile.h"
#include "reportsfixture.h"
#include "store/fieldprompts.h"
#include "store/hooks.h"
#include "support/qtapp.h"

namespace {

using platform::resyes;
using store::stg;

// sendEvent delivers at once and leaves the event to its owner, so it can live on the stack and
// its effect is there when the call returns. A press goes out with no release after it.
void key(QWidget* w, int k, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier, text);
  QApplication::sendEvent(w, &down);
}

// The character code serves as the key code, which fits digits; a lower-case letter has another
// key code in Qt. Sending one character at a time makes the change handler run after every digit.
void typeinto(QLineEdit* e, const QString& text) {
  e->setFocus();
  for (QChar c : text) key(e, c.unicode(), QString(c));
}

class JobSelectForm : public reportstest::reportsfixture {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    reportsfixture::SetUp();
    // Installed before the hooks are saved, so what TearDown puts back is the installed screen.
    jobs::installjobreportscreens();
    previous = jobs::showjobselect.get();
    previousviewer = printing::showviewer.get();
  }
  // The tests' functions can hold references to their local variables, so they must not stay in
  // the global hooks after the test.
  void TearDown() override {
    jobs::showjobselect = previous;
    printing::showviewer = previousviewer;
    reportsfixture::TearDown();
  }
  static std::string shot(const std::string& name) {
    const std::string dir = (std::filesystem::temp_directory_path() / "trilk-shots").string();
    std::filesystem::create_directories(dir);
    return dir + "/" + name + ".png";
  }
  std::function<void(jobs::frmJobselect&)> previous;
  std::function<void(QDialog&)> previousviewer;
};

TEST_F(JobSelectForm, TheKeyboardPicksJobsAndRanges) {
  std::vector<store::jobrecord> list = {{}, job("300", "Third Street", "ACME"), job("100", "Main Street", "BETA"),
                                        job("200", "Harbour Bridge", "CIVIC")};
  jobs::showjobselect = [](jobs::frmJobselect& f) {
    f.show();
    f.activateWindow();
    EXPECT_EQ(f.focusWidget(), f.grid());
    f.grid()->setFocus();
    key(f.grid(), Qt::Key_Space, " ");  // row 1: 300
    key(f.grid(), Qt::Key_Down);
    key(f.grid(), Qt::Key_Return);  // row 2: 100
    key(f.grid(), Qt::Key_Return);  // again: refused
    EXPECT_EQ(f.model().List1, (std::vector<std::string>{"100", "300"}));
    f.list()->setFocus();
    f.list()->setCurrentRow(1);
    key(f.list(), Qt::Key_Delete);  // 300 goes
    EXPECT_EQ(f.model().List1, (std::vector<std::string>{"100"}));
    typeinto(f.box("txtJoblinestart"), "2");
    typeinto(f.box("txtJoblineend"), "9");  // more lines than jobs: held to 3
    EXPECT_EQ(f.box("txtJoblineend")->text(), "3");
    key(f.box("txtJoblineend"), Qt::Key_Return);  // applies the range
    EXPECT_EQ(f.model().List1, (std::vector<std::string>{"100", "200"}));
    EXPECT_EQ(f.list()->count(), 2);
    EXPECT_EQ(f.windowTitle(), "Jobs Selection Screen");
    EXPECT_FALSE(f.box("txtDatestart")->isVisible());
    EXPECT_TRUE(f.grab().save(QString::fromStdString(shot("jobs-selection"))));
    // An extra copy of the picture is kept when the environment names a folder, which must already
    // exist.
    if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) f.grab().save(QString(keep) + "/jobs-selection.png");
    f.findChild<QPushButton*>("cmdOkay")->click();
  };
  store::showjobselectionscreen(list);
  EXPECT_EQ(stg.joblisttable, (std::vector<std::string>{"", "100", "200"}));
  EXPECT_EQ(stg.isjoblistcancelled, 0);
  // The corrected end is what gets remembered, not the 9 that was typed.
  EXPECT_EQ(jobs::jsg.jobsellineend, 3);
}

// Cancel is known by the flag alone, since the chosen jobs are stored either way. The second
// showing starts with the flag still at -1, so the 0 afterwards proves that closing the form
// resets it.
TEST_F(JobSelectForm, EscapeCancelsAndTheCloseBoxCountsAsOkay) {
  std::vector<store::jobrecord> list = {{}, job("100", "Main")};
  jobs::showjobselect = [](jobs::frmJobselect& f) {
    f.show();
    f.model().zgrid_Click(1);
    key(&f, Qt::Key_Escape);
  };
  store::showjobselectionscreen(list);
  EXPECT_EQ(stg.isjoblistcancelled, -1);
  EXPECT_EQ(stg.joblisttable, (std::vector<std::string>{"", "100"}));  // kept all the same
  jobs::showjobselect = [](jobs::frmJobselect& f) {
    f.show();
    f.close();
  };
  store::showjobselectionscreen(list);
  EXPECT_EQ(stg.isjoblistcancelled, 0);
}

// The road: the jobs screen's "Prod. Report", the production report face of the selection
// screen, the breaks, the report in the large viewer and on the print preview's pages.
TEST_F(JobSelectForm, ProductionReportFromTheJobsScreenToThePrintedPages) {
  writejoblist({job("100", "Main Street"), job("200", "Harbour")});
  store::releaserecord r = release("100", "100-1");
  writerels("100", {r});
  // One straight and one bent bar, so that the report has bent tons to show.
  writebarlist("100-1", {bar(10, "5", 960), bar(40, "5", 384, "17", {48, 96, 48})});
  jobs::jobscreen s;
  s.Form_Load();
  std::string seen;
  jobs::showjobselect = [&](jobs::frmJobselect& f) {
    f.show();
    seen = f.windowTitle().toStdString();
    EXPECT_TRUE(f.box("txtDatestart")->isVisible());
    EXPECT_EQ(f.box("txtLengthbreak1")->text(), "10-00");
    EXPECT_TRUE(f.grab().save(QString::fromStdString(shot("production-selection"))));
    if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) f.grab().save(QString(keep) + "/production-selection.png");
    f.grid()->setFocus();
    key(f.grid(), Qt::Key_Return);
    // A Qt button clicks when Space is released, and key() sends just the press; the form may
    // therefore still be open, and the click below then closes it.
    key(f.findChild<QPushButton*>("cmdOkay"), Qt::Key_Space, " ");
    QApplication::processEvents();
    if (f.isVisible()) f.findChild<QPushButton*>("cmdOkay")->click();
  };
  std::string viewertitle;
  printing::showviewer = [&](QDialog& d) { viewertitle = d.windowTitle().toStdString(); };
  dialogs->expectinput("Enter 6 length breaks in whole feet", "");
  dialogs->expectmsgbox("Click YES below to proceed with:\r\n\r\nProduction Report", resyes);
  // Lets the boxes that are not in the script take their default answers instead of failing the
  // test.
  dialogs->allowunscripted();  // the timed "Job 100" box
  // Cleared first, so the pages checked below can come from this run alone.
  printing::lastdocument = {};
  EXPECT_TRUE(jobs::reportscommand(s, "cmdProductionreport"));
  EXPECT_EQ(seen, "Production Report Selections Screen");
  EXPECT_EQ(stg.joblisttable, (std::vector<std::string>{"", "100"}));
  // rfind from position 0 matches at the start or nowhere, which makes this a prefix check; the
  // rest of the title is left open.
  EXPECT_EQ(viewertitle.rfind("Production Report", 0), 0u) << viewertitle;
  const std::string pages = printing::lastdocument.textdump();
  EXPECT_NE(pages.find("Production Report Tons:  Job 100"), std::string::npos) << pages;
  EXPECT_NE(pages.find("Batch (Tag) Data"), std::string::npos);
  EXPECT_NE(pages.find("Bent Tons"), std::string::npos);
  EXPECT_EQ(printing::lastdocument.pages.size(), 2u);
}

}  // namespace
