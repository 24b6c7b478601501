// The job tracker's wait box on the screen: a service that stays silent brings it up after a
// second, and its Cancel button ends the call.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QProgressDialog>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "data/settingsstate.h"
#include "lines/linesfixture.h"
#include "links/jobtracker.h"
#include "links/silentservice.h"
#include "platform/dialogs.h"
#include "platform/qt/qtplatform.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "printing/loadlists/loadlists.h"
#include "store/hooks.h"
#include "support/httpserver.h"
#include "support/qtapp.h"

namespace {

class waitbox : public linestest::linesfixture {
 protected:
  testsupport::httpserver server;
  std::shared_ptr<platform::dialogs> previous;
  void SetUp() override {
    linesfixture::SetUp();
    testsupport::qtapp();
    previous = platform::setui(nullptr);
    platform::qt::installqtplatform();
    settings::gs.isjobtrackerusing = -1;
    settings::gs.jobtrackerbaseurl = server.baseurl();
    links::jt.jobtrackertoken = "Bearer T0K";
  }
  void TearDown() override {
    platform::setui(previous);
    linesfixture::TearDown();
  }
};

TEST_F(waitbox, cancelonthewaitboxendsacalltoasilentservice) {
  server.silent("DELETE", "barlists/1234/1234-1");
  bool shown = false, fits = false;
  // Once the box is up: look at it, keep its picture when asked, and press Cancel. The failure
  // that follows is said in a message box, closed as soon as it comes.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->isVisible() && !shown) {
        shown = true;
        fits = box->width() <= 1366 && box->height() <= 768 && box->labelText().contains("Job Tracker");
        if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) box->grab().save(QString(keep) + "/waitbox.png");
        for (auto* b : box->findChildren<QAbstractButton*>()) b->click();
      }
    }
    if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget()); m && !qobject_cast<QProgressDialog*>(m))
      m->accept();
  });
  poll.start(50);
  std::vector<store::barline> lines(1);
  store::releaserecord r;
  r.releasenumber = "1234-1";
  EXPECT_EQ(links::jobtrackerputbarlist(lines, r, "1234"), "");
  EXPECT_TRUE(shown);
  EXPECT_TRUE(fits);
  EXPECT_TRUE(links::jt.lastcancelled);  // ended by the button, not by the call's own limit
}

// A save whose tracker does not answer returns at once, and the status line of every window
// that has one says the tracker is not answering; a window without a status bar gets none.
TEST_F(waitbox, asilenttrackerisnamedonthestatusline) {
  QMainWindow withbar, without;
  withbar.resize(700, 200);
  withbar.statusBar()->showMessage("Saved 1234-1");
  withbar.show();
  without.show();
  const linkstest::silentinuse silent;
  core::setwaitingclock();
  links::installjobtracker();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [] {
    if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) m->accept();
  });
  poll.start(50);
  store::releaserecord r;
  r.releasenumber = "1234-1";
  store::jobrecord j;
  j.jobnumber = "1234";
  store::storehooks.jobtrackerputbarlist(std::vector<store::barline>(1), r, j);
  EXPECT_EQ(silent->calls, std::vector<std::string>{"DELETE barlists/1234/1234-1"});
  ASSERT_EQ(silent->waited.size(), 1u);
  EXPECT_LE(silent->waited[0], links::jt.savecallseconds + linkstest::silentservice::step);
  auto* note = withbar.statusBar()->findChild<QLabel*>("statusline");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text().toStdString(), links::jobtrackernotanswering);
  if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) withbar.grab().save(QString(keep) + "/trackerstatus.png");
  EXPECT_EQ(withbar.statusBar()->currentMessage(), "Saved 1234-1");  // the screen's own message stays
  EXPECT_EQ(without.findChild<QStatusBar*>(), nullptr);
  platform::ui().statusline("");
  EXPECT_FALSE(note->isVisible());
  jobs::jobscreenhooks = jobs::jobscreenhookset{};
  jobs::releasehooks = jobs::releasehookset{};
  printing::loadlistprinted = nullptr;
}

}  // namespace
