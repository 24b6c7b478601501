// Releases opened with the drawing, the keys of their boxes and the first lines typed straight
// on: at 30, 60 and 150 ms a key and at one a second, from the X server's keyboard under a real
// display. The release box takes the number, the drawing's Text Height and Text Width boxes take
// their Enters, and the lines land in the list that has just opened; the list left keeps its
// lines. Every list is the same, byte for byte, at all four speeds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "jobs/ui/frmJobmaster.h"
#include "jobs/ui/frmRelmaster.h"
#include "installall.h"
#include "platform/cad.h"
#include "platform/paths.h"
#include "platform/qt/cadwindow.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"
#include "support/typing.h"

namespace {

using namespace typingroad;

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

const store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }

// Job 4711 with three releases, each a new list of one empty line and no drawing settings yet.
void writejob() {
  std::vector<store::jobrecord> jobs(2);
  jobs[1].jobnumber = "4711";
  jobs[1].jobname = "TYPED ON";
  jobs[1].szish = "I";
  jobs[1].lenim = "I";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<store::releaserecord> rels(4);
  for (std::size_t i = 1; i <= 3; ++i) {
    rels[i].jobnumber = jobs[1].jobnumber;
    rels[i].releasenumber = "4711-" + std::to_string(i);
    std::vector<store::barline> none(2);
    none[1].line = 1;
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("4711-" + std::to_string(i)), none).ok);
  }
  ASSERT_TRUE(store::writereleasefile("4711", rels).ok);
}

// The program started on a fresh drive holding job 4711.
void startonjob(testsupport::tempdrive& drive) {
  installall();
  platform::setdrivesroot(drive.root());
  detailing::shutdownhooks.exitprocess = [](int) { ADD_FAILURE() << "the program ended"; };
  ASSERT_TRUE(detailing::loadprogramdata());
  writejob();
}

// The two lines both roads type first: 10 #5 at 20-00 and 4 #6 at 12-00.
void expecttwolines() {
  EXPECT_EQ(line(1).qty, 10);
  EXPECT_EQ(trimmed(line(1).szgr), "5");
  EXPECT_EQ(line(1).taglen, 20 * 48);
  EXPECT_EQ(line(2).qty, 4);
  EXPECT_EQ(trimmed(line(2).szgr), "6");
  EXPECT_EQ(line(2).taglen, 12 * 48);
}

// The detailing screen closed as the program ends it, its drawing window hidden.
void closescreen(QPointer<detailing::CADfrmBarlst>& screen) {
  EXPECT_TRUE(detailing::formqueryunload());
  delete screen.data();
  detailing::releaseinstance();
  platform::cad::drawingwindow()->hide();
  platform::setunfilledhandler(nullptr);
}

// The first thing a box or screen of type `T` comes up and has the keyboard: `then` runs once.
template <class T>
struct whenup {
  whenup(std::function<void(T*)> then) : then_(std::move(then)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
      if (!w || !w->isActiveWindow()) return;
      poll_.stop();
      then_(w);
    });
    poll_.start(10);
  }
  bool done() const { return !poll_.isActive(); }
  std::function<void(T*)> then_;
  QTimer poll_;
};

QPushButton* buttonnamed(QWidget* in, const QString& text) {
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// The detailing screen as the program starts it, its release box answered by the keys typed
// straight on with the lines after them; then the Release button and the next release, its
// boxes' answers and a line, typed straight on after the click.
TEST(typingdrawing, aNewReleasesBoxesTakeTheirEntersAndTheLinesLandInItsList) {
  testsupport::qtapp();
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "typed under a real display";
  std::string firstleft, firstnew;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    testsupport::tempdrive drive;
    startonjob(drive);
    keyboard keys(speed);
    boxlog seen;
    // The detailer starts typing once the program's first box (the release box) is on the
    // screen: a key typed before the program has a window goes to whatever window had the
    // keyboard.
    whenup<QDialog> releasebox([&](QDialog*) {
      keys.type("4711-1\n"              // Enter Release Number
                "\n\n"                  // Text Height, Text Width Scale Factor as offered
                "\n10\n5\n20-00\x02"   // two lines, each from its Code cell, left empty
                "\n4\n6\n12-00\x02");
    });
    QPointer<detailing::CADfrmBarlst> screen;
    QTimer::singleShot(0, [&] { screen = detailing::showdetailingscreen(); });
    ASSERT_TRUE(testsupport::waitfor([&] { return releasebox.done(); }, 30000)) << "the release box never came";
    typeall(keys, "", "the first release and its lines");
    ASSERT_TRUE(screen);
    EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "4711-1");
    expecttwolines();

    QPushButton* release = buttonnamed(screen, "Release");
    ASSERT_NE(release, nullptr);
    keys.type("4711-2\n"          // Enter Release Number
              "\n\n"              // its drawing's Text Height and Text Width
              "\n3\n4\n6-00\n");  // its first line
    QTimer::singleShot(0, release, [release] { release->click(); });
    typeall(keys, "", "the next release and its line");
    EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "4711-2");
    EXPECT_EQ(line(1).qty, 3);
    EXPECT_EQ(trimmed(line(1).szgr), "4");
    EXPECT_EQ(line(1).taglen, 6 * 48);
    std::vector<store::barline> left(2);
    ASSERT_TRUE(store::readbarlistlines("4711-1", left).ok);
    ASSERT_GE(left.size(), 3u);
    EXPECT_EQ(left[1].taglen, 20 * 48) << "the list left was changed";
    EXPECT_EQ(left[2].taglen, 12 * 48) << "the list left was changed";
    EXPECT_EQ(seen.titles,
              (std::vector<std::string>{"Enter Release Number", "Drawing Settings - Text Height",
                                        "Drawing Settings - Text Width Scale Factor", "", "Enter Release Number",
                                        "Drawing Settings - Text Height", "Drawing Settings - Text Width Scale Factor"}));
    screen->refreshfromstate();
    EXPECT_TRUE(detailing::savebarlst());
    sameasfirst(firstleft, drive.read(store::barlistfullpath("4711-1")), "the list left", speed);
    sameasfirst(firstnew, drive.read(store::barlistfullpath("4711-2")), "the next release's list", speed);
    closescreen(screen);
  }
}

// A window manager that gives the drawing window the keyboard after it has come up beside the
// list (as one that focuses new windows does, late): the lines typed on still land in the list,
// not in the drawing's command line, until the user clicks in the drawing.
TEST(typingdrawing, theLinesTypedOnStayInTheListWhenTheDrawingBesideIsGivenTheFocus) {
  testsupport::qtapp();
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "typed under a real display";
  std::string first;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    testsupport::tempdrive drive;
    startonjob(drive);
    keyboard keys(speed);
    boxlog seen;
    whenup<QDialog> releasebox([&](QDialog*) {
      keys.type("4711-1\n"              // Enter Release Number
                "\n\n"                  // Text Height, Text Width Scale Factor as offered
                "\n10\n5\n20-00\x02"   // two lines, each from its Code cell, left empty
                "\n4\n6\n12-00\x02");
    });
    // Once the first line is in, the window system's focus goes to the drawing window.
    bool moved = false;
    QTimer focusdrawing;
    QObject::connect(&focusdrawing, &QTimer::timeout, [&] {
      QWidget* drawing = platform::cad::drawingwindow();
      if (moved || !drawing || !drawing->isVisible() || line(1).taglen != 20 * 48) return;
      moved = true;
      (void)std::system(("xdotool windowfocus --sync " + std::to_string(drawing->winId()) + " >/dev/null 2>&1").c_str());
    });
    focusdrawing.start(5);
    QPointer<detailing::CADfrmBarlst> screen;
    QTimer::singleShot(0, [&] { screen = detailing::showdetailingscreen(); });
    ASSERT_TRUE(testsupport::waitfor([&] { return releasebox.done(); }, 30000)) << "the release box never came";
    typeall(keys, "", "the release and its lines, the drawing given the focus");
    focusdrawing.stop();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(moved) << "the drawing window was never given the focus";
    expecttwolines();
    screen->refreshfromstate();
    EXPECT_TRUE(detailing::savebarlst());
    sameasfirst(first, drive.read(store::barlistfullpath("4711-1")), "the list", speed);
    closescreen(screen);
  }
}

// The jobs screen's road: the program's release box, its "Job and Releases Screens", the job's
// Releases and Goto List on a new release, and the answers of the drawing's boxes with two lines
// typed straight on after the click: the lines land in that list and nothing else is saved.
TEST(typingdrawing, theListGoneToFromTheReleasesScreenTakesTheLinesTypedOn) {
  testsupport::qtapp();
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "typed under a real display";
  std::string first;
  for (int speed : speedstotype()) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    testsupport::tempdrive drive;
    startonjob(drive);
    keyboard keys(speed);
    boxlog seen;
    whenup<QDialog> releasebox([](QDialog* box) {
      if (QPushButton* b = buttonnamed(box, "Job and Releases Screens")) QTimer::singleShot(0, b, [b] { b->click(); });
      else ADD_FAILURE() << "no Job and Releases Screens on " << box->windowTitle().toStdString();
    });
    std::unique_ptr<whenup<jobs::frmRelmaster>> releases;
    whenup<jobs::frmJobmaster> jobsscreen([&](jobs::frmJobmaster* form) {
      releases = std::make_unique<whenup<jobs::frmRelmaster>>([&](jobs::frmRelmaster* rel) {
        // 4711-3, the third line: the click on it, then Goto List and the keys typed on.
        rel->screen().zactivaterowcol(3, 2);
        keys.type("\n\n"                  // Text Height, Text Width Scale Factor as offered
                  "\n10\n5\n20-00\x02"   // two lines, each from its Code cell, left empty
                  "\n4\n6\n12-00\x02");
        QPushButton* go = rel->gotolistbutton();
        QTimer::singleShot(0, go, [go] { go->click(); });
      });
      QPushButton* b = buttonnamed(form, "Releases");
      ASSERT_NE(b, nullptr);
      QTimer::singleShot(0, b, [b] { b->click(); });
    });
    QPointer<detailing::CADfrmBarlst> screen;
    QTimer::singleShot(0, [&] { screen = detailing::showdetailingscreen(); });
    ASSERT_TRUE(testsupport::waitfor([&] { return releases && releases->done(); }, 60000)) << "the releases screen never came";
    typeall(keys, "", "the list gone to and its lines");
    ASSERT_TRUE(screen);
    EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "4711-3");
    ASSERT_GE(detailing::dg.n(), 2);
    expecttwolines();
    for (int i = 3; i <= detailing::dg.n(); ++i)
      EXPECT_TRUE(trimmed(line(i).szgr).empty() && line(i).qty == 0) << "a stray line " << i << ": " << line(i).szgr;
    screen->refreshfromstate();
    EXPECT_TRUE(detailing::savebarlst());
    std::vector<store::barline> saved(2);
    ASSERT_TRUE(store::readbarlistlines("4711-3", saved).ok);
    for (std::size_t i = 3; i < saved.size(); ++i)
      EXPECT_TRUE(trimmed(saved[i].szgr).empty()) << "a stray line saved: " << saved[i].szgr;
    for (const char* other : {"4711-1", "4711-2"}) {
      std::vector<store::barline> untouched(2);
      ASSERT_TRUE(store::readbarlistlines(other, untouched).ok);
      for (std::size_t i = 1; i < untouched.size(); ++i)
        EXPECT_TRUE(trimmed(untouched[i].szgr).empty()) << other << " was changed";
    }
    sameasfirst(first, drive.read(store::barlistfullpath("4711-3")), "the list gone to", speed);
    closescreen(screen);
  }
}

}  // namespace
