// The detailing window's X clicked while the program waits for another workstation (the list's
// save waiting to store its weights in the release file or the job's in the jobs file, the
// other workstation inside its save of that file) is taken up once that save is over: the save
// tells what it could not store, then the close saves what "Leave ... anyway?" Yes kept, tells
// that it could not, and asks "Close TrilkCAD anyway?". Nothing is asked while this workstation
// holds a save lock, and No keeps the window. For a kept release and for a kept job list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/detailingstate.h"
#include "detailing/menus/menus.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/menuforms.h"
#include "jobs/jobscreen.h"
#include "jobs/releaseweights.h"
#include "jobs/relscreen.h"
#include "jobs/ui/screenlinks.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/qt/qtplatform.h"
#include "store/barlistfiles.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/leftedits.h"
#include "store/releasefiles.h"
#include "support/heldbyanother.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using platform::resno;
using platform::resok;
using platform::resyes;

struct kept {
  std::string name;
  std::function<std::string()> file;  // the file the other workstation saves
  std::function<void(testsupport::scripteddialogs&)> leave;
  std::string weightsbox;   // what the list's save could not store
  std::string failurebox;   // the close's save of what was kept
};

std::vector<kept> keptedits() {
  return {
      {"a kept release", [] { return store::releasefilepath("4711"); },
       [](testsupport::scripteddialogs& d) {
         jobs::releasescreen s;
         s.formload();
         s.formactivate();
         ASSERT_TRUE(s.type(1, 4, "SLAB ON GRADE"));
         d->expectmsgbox("The releases could not be saved:", resok)
             .expectmsgbox("Leave the releases screen anyway?", resyes);
         EXPECT_TRUE(s.close());
       },
       "The weights of release 4711-1 could not be stored", "The releases typed for job 4711 could not be saved"},
      {"a kept job list", [] { return store::jobfilepath("C:"); },
       [](testsupport::scripteddialogs& d) {
         jobs::jobscreen s;
         s.Form_Load();
         ASSERT_TRUE(s.grid().usertyped(1, 3, "Harbour Deck"));
         d->expectmsgbox("The job list could not be saved.", resok).expectmsgbox("Leave the jobs screen anyway?", resyes);
         EXPECT_FALSE(s.Form_QueryUnload());
       },
       "The job's weights could not be stored", "The job list could not be saved."},
  };
}

class closeduringwait : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::nodrawing drawing;

  void SetUp() override {
    testsupport::qtapp();
    detailing::installprogramhooks();
    platform::qt::installqtplatform();
    detailing::installreleasedialog();
    detailing::installmenus();
    detailing::installmenuforms();
    jobs::installscreenlinks();
    jobs::installreleaseweights();
    settings::gs.isbarlistingmode = -1;
    detailing::shutdownhooks.closescreens = [] { QApplication::closeAllWindows(); };
    detailing::shutdownhooks.exitprocess = [](int) {};
  }
  void TearDown() override {
    platform::setprocessevents(nullptr);
    detailing::resetmenuhooks();
    jobs::resetjobscreenhooks();
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    detailing::releaseinstance();
  }

  void laydrive() {
    ASSERT_TRUE(materials::loadmaterials().ok);
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = core::padright("4711", 8);
    jobs[1].jobname = core::padright("River Bridge", 25);
    jobs[1].szish = "I";
    jobs[1].lenim = "I";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    std::vector<store::releaserecord> rels(2);
    rels[1].jobnumber = core::padright("4711", 8);
    rels[1].releasenumber = core::padright("4711-1", 12);
    ASSERT_TRUE(store::writereleasefile("4711", rels).ok);
    std::vector<store::barline> lines(2);
    lines[1].line = 1;
    lines[1].qty = 10;
    lines[1].szgr = core::padright("5", 12);
    lines[1].taglen = 480;
    store::stg.currelease = rels[1];
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("4711-1"), lines, true).ok);
    store::stg.curjob = jobs[1];
    store::stg.currelease = store::releaserecord{};
  }

  // The detailing screen with release 4711-1 open, as the start opens it.
  detailing::CADfrmBarlst* openscreen() {
    store::stg.curjob = store::jobrecord{};
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg || dlg->objectName() != "CADfrmzRelnumber" || !dlg->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      auto* box = dlg->findChild<QComboBox*>();
      box->setEditText("4711-1");
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(box->lineEdit(), &enter);
    });
    timer->start();
    detailing::CADfrmBarlst* screen = detailing::showdetailingscreen();
    for (int i = 0; i < 200 && detailing::dg.curbarlistpath.empty(); ++i) QCoreApplication::processEvents();
    return screen;
  }
};

TEST_F(closeduringwait, theXClickedWhileASaveWaitsIsTakenUpAfterItWithItsQuestion) {
  for (const kept& k : keptedits()) {
    SCOPED_TRACE(k.name);
    testsupport::resetglobals();
    SetUp();
    laydrive();
    if (HasFatalFailure()) return;
    testsupport::scripteddialogs d;
    std::optional<testsupport::heldbyanother> other(std::in_place, k.file());
    ASSERT_TRUE(other->held());
    // Kept while the other workstation saves the file, and it saves it still.
    store::sharedfiletimes().wait = 0.3;
    k.leave(d);
    ASSERT_TRUE(d->done()) << d->transcripttext();
    store::stg.curjob = store::jobrecord{};
    detailing::CADfrmBarlst* screen = openscreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(detailing::dg.curbarlistpath, store::barlistfullpath("4711-1"));
    ASSERT_TRUE(d->done()) << d->transcripttext();
    platform::boxesunderlock().clear();

    // The list is saved; while it waits for the other workstation the X is clicked.
    store::sharedfiletimes().wait = 1.5;
    d->expectmsgbox(k.weightsbox, resok)
        .expectmsgbox(k.failurebox, resok)
        .expectmsgbox("Close TrilkCAD anyway? What is listed is lost.", resno);
    bool clicked = false;
    QTimer::singleShot(500, screen, [&] {
      clicked = platform::busy();
      screen->close();
    });
    EXPECT_TRUE(detailing::savebarlst());
    EXPECT_TRUE(clicked) << "the X came while the save waited";
    for (int i = 0; i < 100 && !d->done(); ++i) {
      QCoreApplication::processEvents();
      platform::sleepprocessing(0.05);
    }
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(platform::boxesunderlock(), std::vector<std::string>{}) << "nothing asked under a save lock";
    EXPECT_TRUE(screen->isVisible()) << "No keeps the window";
    EXPECT_TRUE(store::anyleftedits());

    // The other workstation done, the X closes the program with what was kept saved.
    other.reset();
    screen->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_FALSE(store::anyleftedits());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
