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

#include <string>
#include <vector>

#include "core/text.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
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

// Job 4711 with two releases, each a new list of one empty line and no drawing settings yet.
void writejob() {
  std::vector<store::jobrecord> jobs(2);
  jobs[1].jobnumber = "4711";
  jobs[1].jobname = "TYPED ON";
  jobs[1].szish = "I";
  jobs[1].lenim = "I";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<store::releaserecord> rels(3);
  for (std::size_t i = 1; i <= 2; ++i) {
    rels[i].jobnumber = jobs[1].jobnumber;
    rels[i].releasenumber = "4711-" + std::to_string(i);
    std::vector<store::barline> none(2);
    none[1].line = 1;
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("4711-" + std::to_string(i)), none).ok);
  }
  ASSERT_TRUE(store::writereleasefile("4711", rels).ok);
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
    installall();
    platform::setdrivesroot(drive.root());
    detailing::shutdownhooks.exitprocess = [](int) { ADD_FAILURE() << "the program ended"; };
    ASSERT_TRUE(detailing::loadprogramdata());
    writejob();
    keyboard keys(speed);
    boxlog seen;
    QTimer spy;
    QObject::connect(&spy, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      auto* c = m ? m->findChild<QComboBox*>() : nullptr;
      QWidget* f = QApplication::focusWidget();
      if (std::getenv("TRILK_TYPINGLOG"))
        std::fprintf(stderr, "spy: %s combo [%s] focus %s cell %d,%d l1 code[%s] qty %d sz[%s] tag %d\n", m ? m->windowTitle().toStdString().c_str() : "-",
                     c ? c->currentText().toStdString().c_str() : "", f ? (std::string(f->metaObject()->className()) + "/" + f->objectName().toStdString() + "@" + f->window()->objectName().toStdString() + ":" + f->window()->windowTitle().toStdString()).c_str() : "none",
                     detailing::dg.zgrid.activerow(), detailing::dg.zgrid.activecol(), detailing::dg.n() >= 1 ? line(1).code.c_str() : "", detailing::dg.n() >= 1 ? line(1).qty : -1, detailing::dg.n() >= 1 ? line(1).szgr.c_str() : "", detailing::dg.n() >= 1 ? line(1).taglen : -1);
    });
    spy.start(100);
    // The detailer starts typing once the program's first box is on the screen: a key typed
    // before the program has a window goes to whatever window had the keyboard.
    QTimer boxup;
    QObject::connect(&boxup, &QTimer::timeout, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || box->windowTitle() != "Enter Release Number" || !box->isActiveWindow()) return;
      boxup.stop();
      keys.type("4711-1\n"              // Enter Release Number
                "\n\n"                  // Text Height, Text Width Scale Factor as offered
                "10\n5\n20-00\x02"       // two lines, from the first one's Qty
                "4\n6\n12-00\x02");
    });
    boxup.start(10);
    QPointer<detailing::CADfrmBarlst> screen;
    QTimer::singleShot(0, [&] { screen = detailing::showdetailingscreen(); });
    ASSERT_TRUE(testsupport::waitfor([&] { return !boxup.isActive(); }, 30000)) << "the release box never came";
    typeall(keys, "", "the first release and its lines");
    if (std::getenv("TRILK_TYPINGLOG"))
      for (int i = 1; i <= detailing::dg.n(); ++i)
        std::fprintf(stderr, "line %d: qty %d sz %s tag %d mark %s\n", i, line(i).qty, line(i).szgr.c_str(), line(i).taglen, line(i).mark.c_str());
    ASSERT_TRUE(screen);
    EXPECT_EQ(trimmed(store::stg.currelease.releasenumber), "4711-1");
    EXPECT_EQ(line(1).qty, 10);
    EXPECT_EQ(trimmed(line(1).szgr), "5");
    EXPECT_EQ(line(1).taglen, 20 * 48);
    EXPECT_EQ(line(2).qty, 4);
    EXPECT_EQ(trimmed(line(2).szgr), "6");
    EXPECT_EQ(line(2).taglen, 12 * 48);

    QPushButton* release = nullptr;
    for (auto* b : screen->findChildren<QPushButton*>())
      if (b->text() == "Release") release = b;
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
                                        "Drawing Settings - Text Width Scale Factor", "Enter Release Number",
                                        "Drawing Settings - Text Height", "Drawing Settings - Text Width Scale Factor"}));
    screen->refreshfromstate();
    EXPECT_TRUE(detailing::savebarlst());
    sameasfirst(firstleft, drive.read(store::barlistfullpath("4711-1")), "the list left", speed);
    sameasfirst(firstnew, drive.read(store::barlistfullpath("4711-2")), "the next release's list", speed);
    EXPECT_TRUE(detailing::formqueryunload());
    delete screen.data();
    detailing::releaseinstance();
    platform::cad::drawingwindow()->hide();
    platform::setunfilledhandler(nullptr);
  }
}

}  // namespace
