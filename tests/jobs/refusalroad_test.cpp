// Two workstations on one shared drive, the other inside a save of a file this one's save needs
// for longer than the save waits, and a detailer typing straight on while the save waits, at 30
// and 60 ms a key (under a real display the X server's keyboard types, xdotool): the box that
// says what was refused stays on screen until a key pressed after it showed answers it, every
// line typed during the wait lands in its fields, the window in front says what is waited for,
// and the save's result on the status bar names what was not stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/nodrawing.h"
#include "detailing/releases.h"
#include "detailing/screenroad.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "jobs/releaseweights.h"
#include "jobs/ui/frmJobmaster.h"
#include "store/barlistfiles.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/heldbyanother.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"
#include "support/typing.h"

namespace {

using namespace typingroad;

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

// The save's wait for the other workstation lasts until every key of the step has been typed
// (then it ends at once, as a wait that ran out), so the refusal comes after the keys however
// slow the machine; never longer than a last guard.
constexpr double savewait = 600;
class waitendsoncetyped {
 public:
  explicit waitendsoncetyped(keyboard& keys) {
    QObject::connect(&watch_, &QTimer::timeout, [this, &keys] {
      if (keys.typed() || guard_.elapsed() > 20000) {
        store::sharedfiletimes().wait = 0;
        watch_.stop();
      }
    });
    guard_.start();
    watch_.start(10);
  }

 private:
  QTimer watch_;
  QElapsedTimer guard_;
};

// Watches for the boxes that come up while the keys go in: each one seen is left up a moment
// after the keys typed so far are in, then answered with Enter typed at it. What it saw: each
// box's title, whether it stood until that Enter, and whether every key of the step had been
// typed before it came.
class boxanswerer {
 public:
  explicit boxanswerer(keyboard& keys) : keys_(keys) {
    QObject::connect(&watch_, &QTimer::timeout, [this] { look(); });
    watch_.start(10);
  }
  std::vector<std::string> titles;
  std::vector<bool> stood;
  bool typedbeforefirst = false;

 private:
  void look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box == current_) return;
    current_ = box;
    if (titles.empty()) {
      typedbeforefirst = keys_.typed();
    }
    titles.push_back(box->windowTitle().toStdString());
    const std::size_t at = stood.size();
    stood.push_back(false);
    QTimer::singleShot(300, box, [this, box = QPointer<QMessageBox>(box), at] {
      stood[at] = box && box->isVisible();
      keys_.type("\n");
    });
  }
  keyboard& keys_;
  QTimer watch_;
  QPointer<QMessageBox> current_;
};

// The keys typed while the save waits, the save started by a click on the screen's Save: the
// click comes first, each key after it as the keyboard types.
void clickandtype(QPushButton* save, keyboard& keys, const std::string& typed) {
  QTimer::singleShot(0, save, [save] { save->click(); });
  keys.type(typed);
}

// Release 1-1 of job 1 on the detailing screen, the release's weights stored at each save, and
// its first line typed.
struct detailingwait {
  explicit detailingwait(int speed) : keys(speed) {
    screen = screenroad::openemptyrelease(dialogs, "1", "1-1");
    jobs::installreleaseweights();
    boxes = std::make_unique<qtboxes>();
    store::sharedfiletimes().wait = savewait;
    at(11, 1);
    typeall(keys, "\n12\n5\n20-00\x02", "the first line", screen);
  }
  ~detailingwait() {
    boxes.reset();
    if (screen) {
      if (screen->isVisible()) {
        EXPECT_TRUE(detailing::formqueryunload());
      }
      delete screen;
    }
    detailing::releaseinstance();
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  void at(int col, int row) {
    detailing::zactivaterowcol(row, col);
    screen->refreshfromstate();
  }
  const store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }
  QPushButton* savebutton() { return screen->findChild<QPushButton*>("cmdSavefile"); }
  std::string status() { return screen->statusBar()->currentMessage().toStdString(); }

  bool app = (testsupport::qtapp(), true);  // before the keyboard's timer
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = nullptr;
  std::unique_ptr<qtboxes> boxes;
  keyboard keys;
};

// Save clicked on the detailing screen while the other workstation saves the release file (its
// weights are refused) or the list itself (the list is refused), the next line typed during the
// wait: the box stands until the Enter typed at it, the line lands in line 2, and the status bar
// says what was not stored until the next save, which stores it all.
TEST(refusalroad, aRefusalOnTheDetailingScreenStandsUntilAnsweredAndTheLineTypedDuringTheWaitLands) {
  struct refusal {
    const char* held;
    const char* box;
    const char* status;  // in the status bar after it
    bool listsaved;
  };
  for (int speed : {30, 60}) {
    for (const refusal& c : {refusal{"release", "Release Weights", "; its release weights were NOT stored: The file ", true},
                             refusal{"list", "Save ", "NOT saved: 1-1.DET", false}}) {
      SCOPED_TRACE(std::string(c.held) + " held, a key every " + std::to_string(speed) + " ms");
      detailingwait day(speed);
      ASSERT_NE(day.screen, nullptr);
      const std::string held =
          std::string(c.held) == "release" ? store::releasefilepath("1") : store::barlistfullpath("1-1");
      const std::string listbefore = day.drive.read(store::barlistfullpath("1-1"));
      testsupport::heldbyanother other(held);
      ASSERT_TRUE(other.held());
      day.at(11, 2);
      boxanswerer answers(day.keys);
      std::string waiting;
      QTimer look;
      QObject::connect(&look, &QTimer::timeout, [&] {
        if (waiting.empty() && day.status().rfind("Waiting for ben on ws2", 0) == 0) {
          waiting = day.status();
          if (speed == 60) shot(day.screen, std::string("refusal-") + c.held + "-waiting");
        }
      });
      look.start(10);
      waitendsoncetyped ends(day.keys);
      clickandtype(day.savebutton(), day.keys, "\n4\n6\n11-00\x02");
      ASSERT_TRUE(testsupport::waitfor([&] { return !answers.titles.empty() && !QApplication::activeModalWidget() &&
                                                    day.keys.typed() && !platform::qt::keystypedahead(); },
                                       30000));
      testsupport::waitfor([] { return false; }, 100);
      look.stop();
      if (speed == 60) shot(day.screen, std::string("refusal-") + c.held + "-after");
      EXPECT_NE(waiting.find(held), std::string::npos) << "what the screen said during the wait: " << waiting;
      ASSERT_TRUE(answers.typedbeforefirst) << "the keys were still being typed when the box came";
      EXPECT_EQ(answers.titles, std::vector<std::string>{c.box});
      EXPECT_EQ(answers.stood, std::vector<bool>{true}) << "the box was closed by a key typed before it showed";
      EXPECT_EQ(day.line(1).qty, 12);
      EXPECT_EQ(day.line(2).qty, 4) << "the line typed during the wait";
      EXPECT_EQ(trimmed(day.line(2).szgr), "6");
      EXPECT_EQ(day.line(2).taglen, 11 * 48);
      EXPECT_NE(day.status().find(c.status), std::string::npos) << day.status();
      if (c.listsaved) EXPECT_EQ(day.status().rfind("Saved 1-1.DET at ", 0), 0u) << day.status();
      else EXPECT_EQ(day.drive.read(store::barlistfullpath("1-1")), listbefore);

      // The other is done: the next save stores it all and says so.
      other.letgo();
      day.savebutton()->click();
      EXPECT_EQ(day.status().rfind("Saved 1-1.DET at ", 0), 0u) << day.status();
      EXPECT_EQ(day.status().find("NOT"), std::string::npos) << day.status();
      std::vector<store::releaserecord> rels(2);
      ASSERT_TRUE(store::readreleasefile("1", rels).ok);
      EXPECT_GT(rels[1].lbstable[20][3], 0) << "the release's weights after the next save";
    }
  }
}

// The jobs screen left with Escape while the other workstation saves the jobs file, a job's name
// and Enter typed during the wait: the screen in front says what it waits for; the refusal and
// the question whether to leave all the same each stand until the Enter typed at them (No: the
// screen stays), and the name lands in its cell; once the other is done, Escape saves it.
TEST(refusalroad, aRefusedJobsScreenSaveKeepsTheNameTypedDuringItsWait) {
  for (int speed : {30, 60}) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    bool app = (testsupport::qtapp(), true);
    (void)app;
    testsupport::tempdrive drive;
    settings::gs.ismultiuser = 0;
    screenroad::writejob("4711", {"4711-1"});
    qtboxes boxes;
    store::sharedfiletimes().wait = savewait;
    keyboard keys(speed);
    auto form = std::make_unique<jobs::frmJobmaster>();
    form->resize(1366, 768);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(testsupport::waitforexposed(form.get()));
    ASSERT_TRUE(testsupport::waitfor([&] { return form->isActiveWindow(); }));
    jobs::jobscreen& s = form->screen();
    s.zactivaterowcol(1, 2);
    if (s.refreshview) s.refreshview();
    form->zgrid()->setFocus();

    const std::string jobspath = store::jobfilepath(settings::gs.datadrive);
    const std::string before = drive.read(jobspath);
    testsupport::heldbyanother other(jobspath);
    ASSERT_TRUE(other.held());
    boxanswerer answers(keys);
    std::string band;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* note = form->findChild<QLabel*>("waitnote");
      if (band.empty() && note && note->isVisible()) {
        band = note->text().toStdString();
        if (speed == 60) shot(form.get(), "refusal-jobs-waiting");
      }
    });
    look.start(10);
    waitendsoncetyped ends(keys);
    typeall(keys, "\x1bWxy\n", "Escape and the name typed during the wait", form.get());
    ASSERT_TRUE(testsupport::waitfor([&] { return answers.titles.size() >= 2 && !QApplication::activeModalWidget() &&
                                                  keys.typed() && !platform::qt::keystypedahead(); },
                                     30000));
    testsupport::waitfor([] { return false; }, 100);
    look.stop();
    EXPECT_EQ(band.rfind("Waiting for ben on ws2", 0), 0u) << "the jobs screen during the wait: " << band;
    EXPECT_NE(band.find(jobspath), std::string::npos) << band;
    ASSERT_TRUE(answers.typedbeforefirst) << "the keys were still being typed when the box came";
    EXPECT_EQ(answers.titles, (std::vector<std::string>{"Jobmaster", "Jobmaster"}));
    EXPECT_EQ(answers.stood, (std::vector<bool>{true, true})) << "a box was closed by a key typed before it showed";
    ASSERT_TRUE(form->isVisible()) << "No to leaving keeps the screen";
    EXPECT_EQ(form->findChild<QLabel*>("waitnote"), nullptr) << "the note of the wait stays after it";
    EXPECT_EQ(trimmed(s.joblst[1].jobname), "Wxy") << "the name typed during the wait";
    EXPECT_EQ(drive.read(jobspath), before);
    if (speed == 60) shot(form.get(), "refusal-jobs-after");

    other.letgo();
    form->reject();
    EXPECT_FALSE(form->isVisible()) << "the leave once the other is done";
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    EXPECT_EQ(trimmed(jobs[1].jobname), "Wxy");
  }
}

}  // namespace
