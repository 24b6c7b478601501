/*
 * Drives the jobs selection screen through its real widgets, found by object name, and checks what
 * it leaves in store::gs. A test hands its clicks to run, which queues them on a timer, shows the
 * screen and comes back once the screen is gone; the checks on the globals follow. Two runs within
 * one test share those globals, which is how earlier choices can be seen coming back, while the
 * fixture resets them around each test.
 */
#include "store/ui/frmProductionreport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "support/qtapp.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "store/fieldprompts.h"
#include "store/hooks.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

QApplication& app() { return testsupport::qtapp(); }

class ProductionReportScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    testsupport::resetglobals();
    store::installjobselectionscreen();
    // Record 0 stands unused, so three records give two list rows: row 0 is job 1234 and row 1 is
    // job 77.
    jobs.resize(3);
    jobs[1].jobnumber = "1234";
    jobs[1].jobname = "Deck";
    jobs[2].jobnumber = "77";
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  // Runs the selection screen and lets act work on it once it is up.
  void run(std::function<void(store::frmProductionreport&)> act) {
    // Queued before the screen is shown, because showjobselectionscreen holds the thread until the
    // screen closes and the timer fires inside its event loop. The action has to end by closing
    // the screen, through OK, Cancel or close, or run does not return.
    QTimer::singleShot(0, [act] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<store::frmProductionreport*>(w); f && f->isVisible()) {
          act(*f);
          return;
        }
      ADD_FAILURE() << "screen not shown";
    });
    store::showjobselectionscreen(jobs);
  }
  std::vector<store::jobrecord> jobs;
};

TEST_F(ProductionReportScreen, OkStoresPickedJobsAndChoices) {
  run([](store::frmProductionreport& f) {
    EXPECT_EQ(f.windowTitle(), "Jobs Selection Screen");
    auto* list = f.findChild<QListWidget*>("lstJobs");
    ASSERT_EQ(list->count(), 2);
    list->item(1)->setSelected(true);
    EXPECT_EQ(f.findChild<QLineEdit*>("txtLengthbrk1")->text(), "10-00");
    f.findChild<QLineEdit*>("txtLengthbrk2")->setText("30-00");
    f.findChild<QRadioButton*>("optPieces")->setChecked(true);
    f.findChild<QRadioButton*>("optDatetagged")->setChecked(true);
    f.findChild<QCheckBox*>("chkJobanddaterange")->setChecked(false);
    f.findChild<QPushButton*>("cmdOK")->click();
  });
  EXPECT_EQ(store::gs.isjoblistcancelled, 0);
  // The picked job sits at index 1 behind an unused entry 0, whereas the length breaks count from
  // 0, so txtLengthbrk2 lands in reportlengthbreaks[1].
  ASSERT_EQ(store::gs.joblisttable.size(), 2u);
  EXPECT_EQ(store::gs.joblisttable[1], "77");
  EXPECT_EQ(store::gs.reportlengthbreaks[1], "30-00");
  EXPECT_EQ(store::gs.reportquantitykind, 2);
  EXPECT_EQ(store::gs.reportdatekind, 2);
  EXPECT_EQ(store::gs.isjobanddaterange, 0);

  run([](store::frmProductionreport& f) {  // the last choices come back
    EXPECT_TRUE(f.findChild<QListWidget*>("lstJobs")->item(1)->isSelected());
    EXPECT_EQ(f.findChild<QLineEdit*>("txtLengthbrk2")->text(), "30-00");
    f.findChild<QPushButton*>("cmdCancel")->click();
  });
  EXPECT_NE(store::gs.isjoblistcancelled, 0);
  EXPECT_EQ(store::gs.isjobselectionmode, 0);
}

TEST_F(ProductionReportScreen, ClosingWithoutOkCancelsButKeepsTheChoices) {
  run([](store::frmProductionreport& f) {
    f.findChild<QListWidget*>("lstJobs")->item(0)->setSelected(true);
    f.findChild<QLineEdit*>("txtLengthbrk1")->setText("15-00");
    f.close();  // the window's close button
  });
  EXPECT_NE(store::gs.isjoblistcancelled, 0);
  EXPECT_EQ(store::gs.reportlengthbreaks[0], "15-00");
  ASSERT_EQ(store::gs.joblisttable.size(), 2u);
  EXPECT_EQ(store::gs.joblisttable[1], "1234");

  // Shown by the reports themselves, outside the jobs selection, it keeps its own caption.
  store::frmProductionreport direct;
  EXPECT_EQ(direct.windowTitle(), "Production Report Selections Screen");
}

}  // namespace
