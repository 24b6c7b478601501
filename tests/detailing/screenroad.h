#pragma once
// What the offscreen screen tests of the detailing window share: keys sent to the widget that
// has the keyboard, as a person types, and a shown screen on a new release of one empty line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "detailing/functiongrid/functiongrid.h"
#include "detailing/programhooks.h"
#include "core/text.h"
#include "data/storestate.h"
#include "detailing/releases.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "platform/qt/qtgrid.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"

namespace screenroad {

inline QWidget* target(detailing::CADfrmBarlst* s) {
  QWidget* f = QApplication::focusWidget();
  return f ? f : s->gridview();
}

inline void press(detailing::CADfrmBarlst* s, int qtkey, const QString& text = {}) {
  QKeyEvent down(QEvent::KeyPress, qtkey, Qt::NoModifier, text);
  QApplication::sendEvent(target(s), &down);
  QKeyEvent up(QEvent::KeyRelease, qtkey, Qt::NoModifier, text);
  QApplication::sendEvent(target(s), &up);
  QCoreApplication::processEvents();
}

inline void type(detailing::CADfrmBarlst* s, const std::string& text) {
  for (char c : text) press(s, QChar(c).toUpper().unicode(), QString(QChar(c)));
}

// Types a cell's text and moves on with Enter.
inline void cell(detailing::CADfrmBarlst* s, const std::string& text) {
  type(s, text);
  press(s, Qt::Key_Return);
}

// Job `job` (imperial sizes and lengths unless told: "S" or "H" sizes, "M" lengths) with the
// releases named, written as the jobs file and the job's release file, and made the current job.
inline store::jobrecord writejob(const std::string& job, const std::vector<std::string>& releases,
                                 const std::string& sizes = "I", const std::string& lengths = "I") {
  store::jobrecord j;
  j.jobnumber = core::padright(job, 8);
  j.szish = sizes;
  j.lenim = lengths;
  std::vector<store::jobrecord> jobs(2);
  jobs[1] = j;
  EXPECT_TRUE(store::writejobfile(jobs).ok);
  std::vector<store::releaserecord> rels(1);
  for (const auto& r : releases) {
    store::releaserecord rel;
    rel.jobnumber = j.jobnumber;
    rel.releasenumber = core::padright(r, 12);
    rels.push_back(rel);
  }
  EXPECT_TRUE(store::writereleasefile(job, rels).ok);
  store::stg.curjob = j;
  return j;
}

// Job `job` (imperial sizes and lengths unless told) with release `release`, a new list of one
// empty line, chosen through "Enter Release Number" and shown with the keyboard in the grid.
inline detailing::CADfrmBarlst* openemptyrelease(testsupport::scripteddialogs& dialogs, const std::string& job,
                                                 const std::string& release, const std::string& sizes = "I",
                                                 const std::string& lengths = "I") {
  auto* screen = new detailing::CADfrmBarlst;
  detailing::installprogramhooks();  // as the program installs them, once
  EXPECT_TRUE(screen->loadform());
  const store::jobrecord j = writejob(job, {release}, sizes, lengths);
  store::releaserecord rel;
  rel.jobnumber = j.jobnumber;
  rel.releasenumber = core::padright(release, 12);
  std::vector<store::barline> none(2);
  none[1].line = 1;
  store::stg.curjob = j;
  store::stg.currelease = rel;
  EXPECT_TRUE(store::writebarlistfile(store::barlistfullpath(release), none).ok);
  dialogs->expectinput("Enter Release Number", release);
  EXPECT_TRUE(detailing::selectreleasesub());
  screen->resize(1366, 768);
  screen->show();
  screen->activateWindow();
  screen->refreshfromstate();
  QCoreApplication::processEvents();
  screen->gridview()->setFocus();
  // A real display puts the screen up and makes it the active window a little later: the
  // detailer's keys go to it once it is.
  EXPECT_TRUE(testsupport::waitforexposed(screen)) << "the detailing screen never came on screen";
  EXPECT_TRUE(testsupport::waitfor([screen] { return screen->isActiveWindow(); }))
      << "the detailing screen never became the active window";
  return screen;
}

// The screen closed as the detailer closes it (the release left), deleted, and the program's
// instance let go.
inline void closescreen(detailing::CADfrmBarlst*& screen) {
  if (screen) {
    if (screen->isVisible()) {
      EXPECT_TRUE(detailing::formqueryunload());
    }
    delete screen;
    screen = nullptr;
  }
  detailing::releaseinstance();
}

// The detailer's steps during the function grid's waits: each pass of a wait runs the
// screen's own pass, then the next step; a wait that goes on once the steps are done is a
// fault, and is ended. Made once the screen is up; puts the wait back when it goes.
class gridsteps {
 public:
  gridsteps() : pump_(detailing::functiongridhooks.waitpass) {
    detailing::functiongridhooks.waitpass = [this] {
      pump_();
      if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
      } else if (++idle_ > 300) {
        ADD_FAILURE() << "the function grid's wait was not ended";
        detailing::fcg.tfzgridfcndone = -1;
      }
    };
  }
  ~gridsteps() { detailing::functiongridhooks.waitpass = pump_; }
  gridsteps(const gridsteps&) = delete;
  gridsteps& operator=(const gridsteps&) = delete;

  void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  bool done() const { return steps_.empty(); }

 private:
  std::function<void()> pump_;
  std::deque<std::function<void()>> steps_;
  int idle_ = 0;
};

}  // namespace screenroad
