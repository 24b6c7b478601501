// A detailer typing at a person's speed, a key every 60 ms, without looking up: the keys go to
// the window that has the keyboard when they are typed, as the window system hands them, while
// the program works and its boxes come up. The releases screen takes a new release's number and
// name typed straight after the click on its empty line; a line over stock and the next line are
// typed in one go over the split question; Insert repeats lines. Every key lands in the cell it
// was typed for, the boxes take only the answers given after they came up, and the running
// total is the weight the saved list weighs after each step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/screenroad.h"
#include "detailing/nodrawing.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "jobs/ui/frmRelmaster.h"
#include "lines/releaseweight.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/typeahead.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"

namespace {

std::string trimmed(const std::string& s) { return core::trimvariant(s); }

// Key names in a typed text: \n Enter, \x1b Escape, \x01 Insert, \x02 Down, \x03 Up.
struct typedkey {
  int key;
  QString text;
};
typedkey keyof(char c) {
  switch (c) {
    case '\n': return {Qt::Key_Return, "\r"};
    case '\x1b': return {Qt::Key_Escape, "\x1b"};
    case '\x01': return {Qt::Key_Insert, {}};
    case '\x02': return {Qt::Key_Down, {}};
    case '\x03': return {Qt::Key_Up, {}};
    case '-': return {Qt::Key_Minus, "-"};
    case ' ': return {Qt::Key_Space, " "};
    default: return {QChar(c).toUpper().unicode(), QString(QChar(c))};
  }
}

// The typist: one key every 60 ms to the window with the keyboard at that moment, whatever the
// program is doing; the program's own waits and boxes pass the time as the event loop runs.
class typist {
 public:
  typist() {
    timer_.setInterval(60);
    QObject::connect(&timer_, &QTimer::timeout, [this] { next(); });
    clock_.start();
  }
  void type(const std::string& keys) {
    for (char c : keys) queue_.push_back(keyof(c));
    if (!timer_.isActive()) timer_.start();
  }
  bool idle() const { return queue_.empty(); }
  qint64 sincelastkey() const { return clock_.elapsed() - last_; }

 private:
  void next() {
    if (queue_.empty()) {
      timer_.stop();
      return;
    }
    QWindow* to = QGuiApplication::focusWindow();
    if (!to) return;  // no window has the keyboard yet: the key waits for one
    const typedkey k = queue_.front();
    queue_.pop_front();
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, k.key, Qt::NoModifier, k.text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, k.key, Qt::NoModifier, k.text));
    last_ = clock_.elapsed();
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  std::deque<typedkey> queue_;
};

// The detailer looks up once the typing is done: a box that has been up a while is read, its
// title checked, a picture taken, and the answer typed. A box nobody expected fails the road.
class reader {
 public:
  struct answer {
    std::string title;
    std::string keys;
  };
  explicit reader(typist& t) : typist_(t) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
  }
  void expect(const std::string& title, const std::string& keys) { answers_.push_back({title, keys}); }
  bool done() const { return answers_.empty() && !box_; }
  std::vector<std::string> seen;

 private:
  void look() {
    QWidget* box = QApplication::activeModalWidget();
    if (!qobject_cast<QMessageBox*>(box) && !qobject_cast<QInputDialog*>(box)) {
      box_ = nullptr;
      return;
    }
    if (box != box_) {
      box_ = box;
      upfor_.start();
      return;
    }
    if (answered_ == box || !typist_.idle() || upfor_.elapsed() < 600 || typist_.sincelastkey() < 600) return;
    answered_ = box;
    const std::string title = box->windowTitle().toStdString();
    seen.push_back(title);
    if (const char* keep = std::getenv("TRILK_SCREENSHOTS"))
      box->grab().save(QString(keep) + "/typingroad-box" + QString::number(seen.size()) + ".png");
    if (answers_.empty()) {
      ADD_FAILURE() << "a box nobody expected: " << title;
      static_cast<QDialog*>(box)->reject();
      return;
    }
    const answer a = answers_.front();
    answers_.pop_front();
    EXPECT_NE(title.find(a.title), std::string::npos) << "the box was " << title << ", not " << a.title;
    typist_.type(a.keys);
  }
  typist& typist_;
  QTimer timer_;
  QElapsedTimer upfor_;
  QPointer<QWidget> box_, answered_;
  std::deque<answer> answers_;
};

void shot(QWidget* w, const std::string& name) {
  if (const char* keep = std::getenv("TRILK_SCREENSHOTS"))
    w->grab().save(QString(keep) + "/typingroad-" + QString::fromStdString(name) + ".png");
}

// The program's own boxes on screen, the drives of the test kept.
struct qtboxes {
  std::shared_ptr<platform::dialogs> previous;
  qtboxes() {
    const std::string root = platform::drivesroot();
    previous = platform::setui(nullptr);
    platform::qt::installqtplatform();
    platform::setdrivesroot(root);
  }
  // The program's event pump, sounds and launcher go with the boxes, so a later test's waits do
  // not run its timers early.
  ~qtboxes() {
    platform::setui(previous);
    platform::setprocessevents(nullptr);
    platform::setsoundplayer(nullptr);
    platform::setlauncher(nullptr);
  }
};

void clickcell(QAbstractItemView* view, int row, int col) {
  const QRect r = view->visualRect(view->model()->index(row - 1, col - 1));
  ASSERT_TRUE(r.isValid()) << "cell " << row << "," << col << " is not shown";
  const QPointF at = r.center();
  view->setFocus(Qt::MouseFocusReason);
  QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view->viewport(), &release);
}

// The release number and the name typed straight after the click on the empty line: the offer
// comes at the click, the keys typed before it came up wait for the cell, and the answer is the
// key typed after it.
TEST(typingroad, releaseNumberAndNameTypedOverTheNewReleaseOffer) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  qtboxes boxes;
  screenroad::writejob("1", {"1-1"});
  jobs::frmRelmaster form;
  form.start();
  form.show();
  form.activateWindow();
  ASSERT_TRUE(testsupport::waitforexposed(&form));
  ASSERT_TRUE(testsupport::waitfor([&] { return form.isActiveWindow(); }));
  auto& g = form.grid()->grid();
  typist keys;
  reader eyes(keys);
  eyes.expect("Add New Release 1-   (At Line2)", "y");
  keys.type("1-2\nWalls\n");
  clickcell(form.grid(), 2, 2);  // Rel # of the empty line under the first release
  ASSERT_TRUE(testsupport::waitfor(
      [&] { return keys.idle() && eyes.done() && !platform::qt::keystypedahead(); }, 15000))
      << "the typing never ended";
  testsupport::waitfor([] { return false; }, 150);
  shot(&form, "releases");
  const auto& rel = form.screen().rellst;
  ASSERT_GE(rel.size(), 3u);
  EXPECT_EQ(trimmed(rel[1].releasenumber), "1-1");
  EXPECT_EQ(trimmed(rel[2].releasenumber), "1-2");
  EXPECT_EQ(trimmed(rel[2].materialusage), "Walls") << "the name goes in the column after Rel #";
  EXPECT_EQ(g.activecol(), 6) << "Enter after the name goes on to the next column";
  EXPECT_FALSE(platform::fileexists(store::barlistfullpath("1WALLS")));
  EXPECT_EQ(eyes.seen.size(), 1u);
  form.reject();
}

class typingroaddetailing : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    screen = screenroad::openemptyrelease(dialogs, "1", "1-1");
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override {
    if (screen) {
      if (screen->isVisible()) EXPECT_TRUE(detailing::formqueryunload());
      delete screen;
    }
    detailing::releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  // Waits until the typing and the answers are done and the screen has caught up.
  void settle() {
    ASSERT_TRUE(testsupport::waitfor(
        [&] { return keys.idle() && eyes.done() && !platform::qt::keystypedahead(); }, 20000))
        << "the typing never ended";
    testsupport::waitfor([] { return false; }, 150);
    screen->refreshfromstate();
  }
  // The running total on the screen, against what the list weighs once saved and read back.
  void totalisthesavedweight(const std::string& step) {
    const std::string shown = detailing::dg.controls["txtTotalweight"].caption;
    ASSERT_TRUE(detailing::savebarlst());
    std::vector<store::barline> saved(2);
    ASSERT_TRUE(store::readbarlistlines("1-1", saved).ok);
    EXPECT_EQ(trimmed(shown), trimmed(lines::releaseweighttext(saved))) << "after " << step;
  }
  const store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }

  bool app = (testsupport::qtapp(), true);  // before the typist's timers
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = nullptr;
  typist keys;
  reader eyes{keys};
};

// A #5 bar of 70 feet, Down, and the next line typed at once: the split question waits for the
// detailer, who declines it; the next line's keys are in the next line; passing the long line
// again asks nothing. Then Insert repeats the line above, line after line.
TEST_F(typingroaddetailing, aLineOverStockTheNextLineAndInsertRepeats) {
  qtboxes boxes;
  detailing::zactivaterowcol(1, 15);
  screen->refreshfromstate();
  // The split question, declined, and the line check's warning about the length.
  eyes.expect("Line 1", "\x1b");
  eyes.expect("Line 1 WARNING!", "\n");
  keys.type("1\n5\n70-00\x02" "\n4\n5\n15-00\x02");
  settle();
  shot(screen, "overstock");
  EXPECT_EQ(line(1).qty, 1);
  EXPECT_EQ(line(1).taglen, 70 * 48) << "the declined split leaves the line as typed";
  EXPECT_EQ(line(2).qty, 4) << "the next line's quantity was taken by the box";
  EXPECT_EQ(trimmed(line(2).szgr), "5");
  EXPECT_EQ(line(2).taglen, 15 * 48);
  EXPECT_EQ(eyes.seen.size(), 2u);
  totalisthesavedweight("the two lines");

  // Up past the long line and down again: the split was answered and the line has not changed,
  // so only the line check's warning comes again.
  eyes.expect("Line 1 WARNING!", "\n");
  keys.type("\x03\x03\x02\x02");
  settle();
  EXPECT_EQ(eyes.seen.size(), 3u) << "the split question came again for an unchanged line";

  // Insert on the empty line repeats the line above; Down goes on to the next.
  const int before = detailing::dg.n();
  for (int k = 1; k <= 4; ++k) {
    keys.type("\x01");
    settle();
    totalisthesavedweight("Insert " + std::to_string(k));
    keys.type("\x02");
    settle();
  }
  shot(screen, "repeats");
  EXPECT_GE(detailing::dg.n(), before + 3);
  EXPECT_EQ(line(3).qty, 4);
  EXPECT_EQ(line(6).taglen, 15 * 48);
  EXPECT_TRUE(eyes.done());
}

}  // namespace
