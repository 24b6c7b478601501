// Two workstations on one shared drive, the other inside a save of a file this one's save needs
// for longer than the save waits, and a detailer typing straight on while the save waits, at 30
// and 60 ms a key (under a real display the X server's keyboard types, xdotool): the box that
// says what was refused stays on screen until a key pressed after it showed answers it, every
// line typed during the wait lands in its fields, the window in front says what is waited for,
// and the save's result on the status bar names what was not stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/barlinebytes.h"
#include "data/records.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/nodrawing.h"
#include "detailing/releases.h"
#include "detailing/screenroad.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "jobs/releaseweights.h"
#include "jobs/ui/frmJobmaster.h"
#include "platform/files.h"
#include "platform/qt/typeahead.h"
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

// Watches for the boxes that come up while the keys go in: each one seen is left up until it
// has been read (more than its first second on the screen), then answered with Enter typed at it. What it saw: each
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
    QTimer::singleShot(1300, box, [this, box = QPointer<QMessageBox>(box), at] {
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

namespace {

// A box nobody asked for landing anywhere in what a detailer types straight on: Save clicked
// while the other workstation saves the release file (the release's weights are refused) or the
// list itself (the list is refused), and the next line typed while the save waits. The wait
// ends once a chosen number of the line's keys are typed, so the box comes up between two of
// them; the detailer types on into its first second without having read it (the key or keys a
// moment after it came), then reads it, answers it with Enter and types the rest. Whatever the
// box says, the line is the one the keys meant and the lines saved before are as they were.

// The keys of a line typed during the wait, from the cell the keyboard is in (column `col` of
// line 3, after the two lines saved before). Keys from `popupfrom` on go into the popup (the
// key before it opens it).
struct linestream {
  const char* what;
  int col;
  std::string keys;
  std::size_t popupfrom = std::string::npos;
};
const linestream straightline{"a straight line", 11, "\n4\n6\n11-00\x02"};
const linestream bentline{"a bent line", 15, "3\n4\n\n\n402\nT1\n\n1\n1\n3\n1\n3\n-\n\n", 14};

// One key every `ms` milliseconds in one stream, or (ms 0) one key at a time: each typed once
// the one before has reached the program.
class keytyping {
 public:
  explicit keytyping(int ms) : ms_(ms), keys_(ms > 0 ? ms : 30) {}
  void type(const std::string& keys) {
    if (ms_ > 0) keys_.type(keys);
    else pending_ += keys;
  }
  // All typed (one at a time: the next one typed whenever the last is in).
  bool typed() {
    if (!keys_.typed()) return false;
    if (pending_.empty()) return true;
    keys_.type(pending_.substr(0, 1));
    pending_.erase(0, 1);
    return false;
  }

 private:
  int ms_;
  typingroad::keyboard keys_;
  std::string pending_;
};

// What the detailer does around the box, driven by the program's own event loop (the save's
// wait runs inside the click, so nothing here may wait in a loop of its own).
class readingtypist : public QObject {
 public:
  readingtypist(const std::string& keys, std::size_t at, int ms)
      : keys_(keys), at_(at), ms_(ms), near_(ms), unread_(ms == 0 ? 0 : std::min(ms, 150)), quick_(30),
        answer_(30) {
    qApp->installEventFilter(this);
    QObject::connect(&tick_, &QTimer::timeout, [this] { step(); });
    tick_.start(5);
  }
  ~readingtypist() override { qApp->removeEventFilter(this); }
  bool done() const { return state_ == finished; }
  bool landed() const { return state_ >= boxwait; }
  std::vector<std::string> titles;
  bool stood = false;     // the box was up until the Enter typed once it had been read
  std::string unreadkeys;  // the keys typed in its first second
  std::vector<std::string> others;  // the boxes the keys raised, which none should

 protected:
  // The box on the screen, seen as it is drawn: its first second counts from here.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Expose && o->isWindowType() && static_cast<QWindow*>(o)->isExposed() && titles.empty())
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->windowHandle() == o && b->isVisible()) {
          box_ = b;
          titles.push_back(b->windowTitle().toStdString());
          seen_.start();
        }
    return false;
  }

 private:
  // Far from the box the keys are typed quickly: the program holds them all until the box has
  // gone anyway; the keys next to it are typed at the speed.
  static constexpr std::size_t nearkeys = 2;
  void step() {
    // A box the keys were not meant to raise (a line check, a question) would wait for ever with
    // the save's loop under it: it is named and closed.
    auto* up = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (up && !titles.empty() && up != box_ && up->isVisible()) {
      if (up != other_) {
        other_ = up;
        otherseen_.start();
      } else if (otherseen_.elapsed() > 3000) {
        others.push_back(up->windowTitle().toStdString() + ": " + up->text().toStdString());
        up->reject();
      }
    }
    switch (state_) {
      case start:
        (ms_ == 0 ? near_ : quick_).type(keys_.substr(0, far()));
        state_ = farbefore;
        break;
      case farbefore:
        if (quick_.typed() && near_.typed()) {
          near_.type(keys_.substr(far(), at_ - far()));
          state_ = nearbefore;
        }
        break;
      case nearbefore:
        if (near_.typed()) state_ = boxwait;
        break;
      case boxwait:
        if (box_ && seen_.elapsed() >= (ms_ == 0 ? 0 : std::min(ms_, 150))) {
          // A moment after it came: as many keys as the speed fits in about half a second.
          const std::size_t n = ms_ == 0 || ms_ > 200 ? 1 : static_cast<std::size_t>(std::max(1, 450 / ms_));
          unreadkeys = keys_.substr(at_, n);
          unread_.type(unreadkeys);
          state_ = unread;
        }
        break;
      case unread:
        if (unread_.typed() && seen_.elapsed() >= 1300) {
          stood = box_ && box_->isVisible();
          answer_.type("\n");
          state_ = answered;
        }
        break;
      case answered:
        if (answer_.typed() && !QApplication::activeModalWidget()) {
          near_.type(keys_.substr(std::min(keys_.size(), from()), nearkeys));
          state_ = nearafter;
        }
        break;
      case nearafter:
        if (near_.typed()) {
          (ms_ == 0 ? near_ : quick_).type(keys_.size() > from() + nearkeys ? keys_.substr(from() + nearkeys) : "");
          state_ = farafter;
        }
        break;
      case farafter:
        if (near_.typed() && quick_.typed()) state_ = finished;
        break;
      case finished: break;
    }
  }
  std::size_t far() const { return at_ > nearkeys ? at_ - nearkeys : 0; }
  std::size_t from() const { return at_ + unreadkeys.size(); }
  enum { start, farbefore, nearbefore, boxwait, unread, answered, nearafter, farafter, finished } state_ = start;
  std::string keys_;
  std::size_t at_;
  int ms_;
  keytyping near_, unread_, quick_, answer_;
  QTimer tick_;
  QPointer<QMessageBox> box_, other_;
  QElapsedTimer seen_, otherseen_;
};

// Every field of a line, as the list file holds it.
std::string fieldsof(const store::barline& l) {
  std::string bytes(store::barlinesize, '\0');
  store::packbarlineat(l, bytes.data());
  return bytes;
}
std::string shown(const store::barline& l) {
  std::string dims;
  for (int k = 1; k <= 12; ++k) dims += " " + std::to_string(l.dim[static_cast<std::size_t>(k)]);
  return "code[" + trimmed(l.code) + "] qty " + std::to_string(l.qty) + " sz[" + trimmed(l.szgr) + "] tag " +
         std::to_string(l.taglen) + " cut " + std::to_string(l.cutlen) + " mark[" + trimmed(l.mark) + "] typ[" +
         trimmed(l.typ) + "] note[" + trimmed(l.comment) + "] dims" + dims;
}

// Release 1-1 with the two lines saved before (a straight line and a bent one through its
// popup), the keyboard in line 3.
struct landingday : detailingwait {
  explicit landingday(int speed) : detailingwait(30) {
    (void)speed;
    at(15, 2);
    typeall(keys, "2\n4\n\n\n401\nT1\n\n1\n1\n2\n1\n2\n-\n\n", "the bent line saved before", screen);
    EXPECT_TRUE(detailing::savebarlst());
  }
  std::vector<std::string> lines() {
    std::vector<std::string> all;
    for (int i = 1; i <= std::max(detailing::dg.n(), 4); ++i) all.push_back(fieldsof(line(i)));
    return all;
  }
  // Lines 1 to 3 as the list file holds them (the blank line after them takes its number there).
  std::vector<std::string> savedlines() {
    std::vector<store::barline> read;
    EXPECT_TRUE(store::readbarlistlines("1-1", read, true).ok);
    std::vector<std::string> all;
    for (std::size_t i = 1; i < read.size() && i <= 3; ++i)
      all.push_back(fieldsof(read[i]));
    return all;
  }
};

// Lines `got` against `meant`, every field: each line that differs named with what it holds.
void samelines(const std::vector<std::string>& got, const std::vector<std::string>& meant, const std::string& what) {
  const std::size_t n = std::max(got.size(), meant.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string blank = fieldsof(store::barline{});
    const std::string& g = i < got.size() ? got[i] : blank;
    const std::string& m = i < meant.size() ? meant[i] : blank;
    if (g == m) continue;
    ADD_FAILURE() << what << ": line " << i + 1 << " differs from the line meant at byte "
                  << std::mismatch(g.begin(), g.end(), m.begin()).first - g.begin();
  }
}

// The line a stream means: typed into the same list with the same click of Save, nobody in
// the way and no box.
const std::vector<std::string>& meantlines(const linestream& s) {
  static std::map<std::string, std::vector<std::string>> meant;
  auto at = meant.find(s.what);
  if (at != meant.end()) return at->second;
  landingday day(30);
  day.at(s.col, 3);
  QTimer::singleShot(0, day.savebutton(), [&] { day.savebutton()->click(); });
  typeall(day.keys, s.keys, std::string("the line meant: ") + s.what, day.screen);
  if (std::getenv("TRILK_TYPINGLOG"))
    for (int i = 1; i <= detailing::dg.n(); ++i) std::fprintf(stderr, "meant %d: %s\n", i, shown(day.line(i)).c_str());
  return meant[s.what] = day.lines();
}

struct landing {
  const linestream* line;
  std::size_t at;  // the box comes after this many of its keys
  int speed;       // ms a key; 0: one key at a time
  bool listheld;   // the list itself refused, else the release's weights
};

// The landing points: a sample drawn from every key of both lines at each speed (the same on
// every run), more where a case is quick; TRILK_EVERYLANDING=1 takes every key at every speed,
// TRILK_ONESPEED=<ms> (0: one key at a time) one speed only.
std::vector<landing> landings() {
  struct perspeed {
    int speed, count;
  };
  const bool every = std::getenv("TRILK_EVERYLANDING") != nullptr;
  const char* one = std::getenv("TRILK_ONESPEED");  // a look at one speed
  std::vector<landing> all;
  std::uint32_t seed = 142;
  auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % below;
  };
  for (const perspeed p : {perspeed{30, 6}, perspeed{60, 4}, perspeed{200, 3}, perspeed{500, 3}, perspeed{1000, 4},
                           perspeed{0, 3}}) {
    if (one && std::atoi(one) != p.speed) continue;
    std::vector<landing> points;
    for (const linestream* s : {&straightline, &bentline})
      for (std::size_t k = 0; k < s->keys.size(); ++k) points.push_back({s, k, p.speed, false});
    if (every) {
      for (landing& l : points) l.listheld = next(2) == 1, all.push_back(l);
      continue;
    }
    // One in each part: the straight line, the bent line's cells, its popup; then any key.
    auto pick = [&](auto fits) {
      std::vector<std::size_t> ok;
      for (std::size_t i = 0; i < points.size(); ++i)
        if (fits(points[i])) ok.push_back(i);
      landing l = points[ok[next(static_cast<std::uint32_t>(ok.size()))]];
      l.listheld = next(2) == 1;
      all.push_back(l);
    };
    pick([](const landing& l) { return l.line == &straightline; });
    pick([](const landing& l) { return l.line == &bentline && l.at < bentline.popupfrom; });
    pick([](const landing& l) { return l.line == &bentline && l.at >= bentline.popupfrom; });
    for (int i = 3; i < p.count; ++i) pick([](const landing&) { return true; });
  }
  return all;
}

TEST(refusalroad, aBoxThatComesWhileTheDetailerTypesTakesNoKeyPressedBeforeItCouldBeRead) {
  for (const landing& c : landings()) {
    const linestream& s = *c.line;
    const std::string where = std::string(s.what) + (c.line->popupfrom <= c.at ? " (in the popup)" : "") +
                              ", the box after key " + std::to_string(c.at) + " of " + std::to_string(s.keys.size()) +
                              (c.speed ? ", a key every " + std::to_string(c.speed) + " ms" : ", one key at a time") +
                              (c.listheld ? ", the list refused" : ", the release's weights refused");
    SCOPED_TRACE(where);
    if (std::getenv("TRILK_TYPINGLOG")) std::fprintf(stderr, "case: %s\n", where.c_str());
    const std::vector<std::string> meant = meantlines(s);
    landingday day(c.speed);
    ASSERT_NE(day.screen, nullptr);
    const std::vector<std::string> before = day.lines();
    const std::string held = c.listheld ? store::barlistfullpath("1-1") : store::releasefilepath("1");
    testsupport::heldbyanother other(held);
    ASSERT_TRUE(other.held());
    day.at(s.col, 3);
    readingtypist typist(s.keys, c.at, c.speed);
    QTimer ends;
    QObject::connect(&ends, &QTimer::timeout, [&] {
      if (typist.landed()) store::sharedfiletimes().wait = 0;
    });
    ends.start(5);
    QTimer::singleShot(0, day.savebutton(), [&] { day.savebutton()->click(); });
    const bool done = testsupport::waitfor(
        [&] { return typist.done() && !QApplication::activeModalWidget() && !platform::qt::keystypedahead(); }, 60000);
    testsupport::waitfor([] { return false; }, 100);
    ends.stop();
    if (!done)
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    ASSERT_TRUE(done) << "the keys never all went in";
    EXPECT_EQ(typist.titles, std::vector<std::string>{c.listheld ? "Save " : "Release Weights"});
    EXPECT_EQ(typist.others, std::vector<std::string>{}) << "boxes the line raised";
    EXPECT_TRUE(typist.stood) << "the box was answered by a key typed in its first second: "
                              << testing::PrintToString(typist.unreadkeys);
    const std::vector<std::string> got = day.lines();
    samelines(got, meant, "on the screen");
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_TRUE(got[i] == before[i]) << "line " << i + 1 << ", saved before, changed";
    if (std::getenv("TRILK_TYPINGLOG")) std::fprintf(stderr, "typed in its first second: %s\n", testing::PrintToString(typist.unreadkeys).c_str());
    if (std::getenv("TRILK_TYPINGLOG") || ::testing::Test::HasFailure())
      for (int i = 1; i <= detailing::dg.n(); ++i) std::fprintf(stderr, "line %d: %s\n", i, shown(day.line(i)).c_str());

    // The other is done: the next save writes the lines as meant.
    other.letgo();
    day.savebutton()->click();
    samelines(day.savedlines(), std::vector<std::string>(meant.begin(), meant.begin() + 3), "in the list saved after");
  }
}

}  // namespace

namespace {

// The save's result on the status bar of a detailing screen as large as a 1366x768 desktop
// gives it, after the refusal of the release's weights stood on the screen a while: the whole
// note is read (wrapped over as many lines as it needs rather than cut at the window's edge,
// and in the bar's tooltip), and its time is when the list's file was written, not when the box
// was answered.
TEST(refusalroad, theSavesNoteIsReadWholeAndGivesTheTimeTheListWasWritten) {
  detailingwait day(30);
  ASSERT_NE(day.screen, nullptr);
  day.screen->resize(1366, 700);
  testsupport::waitfor([] { return false; }, 100);
  testsupport::heldbyanother other(store::releasefilepath("1"));
  ASSERT_TRUE(other.held());
  store::sharedfiletimes().wait = 0.2;
  day.at(11, 2);
  boxanswerer answers(day.keys);
  QTime boxat;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->isVisible() && !boxat.isValid()) {
      const QTime now = QTime::currentTime();
      boxat = QTime(now.hour(), now.minute(), now.second());
    }
  });
  look.start(5);
  QTimer::singleShot(0, day.savebutton(), [&] { day.savebutton()->click(); });
  ASSERT_TRUE(testsupport::waitfor(
      [&] { return !answers.titles.empty() && !QApplication::activeModalWidget() && !platform::qt::keystypedahead(); },
      30000));
  testsupport::waitfor([] { return false; }, 200);
  look.stop();
  ASSERT_EQ(answers.titles, std::vector<std::string>{"Release Weights"});
  ASSERT_EQ(answers.stood, std::vector<bool>{true});

  const QString note = day.screen->statusBar()->currentMessage();
  const std::optional<platform::filetime> written = platform::filemodified(store::barlistfullpath("1-1"));
  ASSERT_TRUE(written.has_value());
  const QTime writtenat(written->hour, written->minute, written->second);
  const QString saved = "Saved 1-1.DET at " + writtenat.toString("HH:mm:ss") + ";";
  EXPECT_TRUE(note.startsWith(saved)) << note.toStdString() << "\nthe list was written at "
                                      << writtenat.toString("HH:mm:ss").toStdString();
  EXPECT_LE(QTime::fromString(note.mid(17, 8), "HH:mm:ss"), boxat)
      << "the time named is later than the box that came after the write: " << note.toStdString();
  EXPECT_NE(note.indexOf("ben on ws2"), -1) << note.toStdString();

  QStatusBar* bar = day.screen->statusBar();
  auto* label = bar->findChild<QLabel*>("statusnote");
  ASSERT_NE(label, nullptr) << "no label shows the note whole";
  EXPECT_EQ(label->text(), note);
  EXPECT_EQ(bar->toolTip(), note);
  // The whole screen's width, and the half of it the screen takes beside the drawing: every line
  // of the wrapped note inside the label, the label inside the bar and the bar inside the window.
  for (const int width : {1366, 683}) {
    SCOPED_TRACE("the screen " + std::to_string(width) + " wide");
    day.screen->resize(width, 700);
    testsupport::waitfor([] { return false; }, 200);
    EXPECT_TRUE(label->isVisible());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    const QFontMetrics fm(label->font());
    if (fm.horizontalAdvance(note) > label->width()) {
      EXPECT_GE(label->height(), 2 * fm.height()) << "a note wider than the bar on one line";
    }
    EXPECT_LE(label->geometry().right(), bar->width());
    EXPECT_LE(bar->geometry().bottom(), day.screen->centralWidget()->parentWidget()->height());
    EXPECT_GE(bar->geometry().top(), 0);
    shot(day.screen, "refusal-statusnote-" + std::to_string(width));
  }
  other.letgo();
}

}  // namespace
