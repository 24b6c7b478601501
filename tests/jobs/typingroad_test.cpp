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
#include <QLineEdit>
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
#include "detailing/ui/functiongridview.h"
#include "jobs/ui/frmRelmaster.h"
#include "lines/releaseweight.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/typeahead.h"
#include "settings/parms.h"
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
  bool capital = false;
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
    default: return {QChar(c).toUpper().unicode(), QString(QChar(c)), c >= 'A' && c <= 'Z'};
  }
}

// The typist: one key every `ms` milliseconds to the window with the keyboard at that moment,
// whatever the program is doing; the program's own waits and boxes pass the time as the event
// loop runs. A capital is its letter with Shift held around it, as a person types it; every key
// carries the moment it was typed, as the window system stamps it.
class typist {
 public:
  explicit typist(int ms = 60) {
    timer_.setInterval(ms);
    QObject::connect(&timer_, &QTimer::timeout, [this] { next(); });
    clock_.start();
  }
  void type(const std::string& keys) {
    for (char c : keys) queue_.push_back(keyof(c));
    if (!timer_.isActive()) timer_.start();
  }
  bool idle() const { return queue_.empty(); }
  qint64 sincelastkey() const { return clock_.elapsed() - last_; }
  int interval() const { return timer_.interval(); }
  void setinterval(int ms) { timer_.setInterval(ms); }

 private:
  static void post(QWindow* to, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text) {
    auto* e = new QKeyEvent(type, key, mods, text);
    e->setTimestamp(static_cast<quint64>(platform::qt::typingclock()));
    QCoreApplication::postEvent(to, e);
  }
  void next() {
    if (queue_.empty()) {
      timer_.stop();
      return;
    }
    QWindow* to = QGuiApplication::focusWindow();
    if (!to) return;  // no window has the keyboard yet: the key waits for one
    const typedkey k = queue_.front();
    queue_.pop_front();
    const Qt::KeyboardModifiers mods = k.capital ? Qt::ShiftModifier : Qt::NoModifier;
    if (k.capital) post(to, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, {});
    post(to, QEvent::KeyPress, k.key, mods, k.text);
    post(to, QEvent::KeyRelease, k.key, mods, k.text);
    if (k.capital) post(to, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, {});
    last_ = clock_.elapsed();
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  std::deque<typedkey> queue_;
};

// The detailer looks up once the typing is done: a box that has had the keyboard a while is
// read, its title checked, a picture taken, and the answer typed (and what follows it, typed
// straight on). A box nobody expected fails the road. What an input box held when it was
// answered is kept, to be checked against the answer.
class reader {
 public:
  struct answer {
    std::string title;
    std::string keys;
  };
  explicit reader(typist& t, std::string name = "typingroad") : typist_(t), name_(std::move(name)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
  }
  void expect(const std::string& title, const std::string& keys) { answers_.push_back({title, keys}); }
  bool done() const { return answers_.empty() && !box_; }
  std::vector<std::string> seen;
  std::vector<std::string> inputs;  // what each input box held when it was answered

 private:
  void look() {
    QWidget* box = QApplication::activeModalWidget();
    if (box && !qobject_cast<QMessageBox*>(box) && !qobject_cast<QInputDialog*>(box)) {
      // A window of another kind that holds the keyboard: nobody expected it either.
      if (box != other_) {
        other_ = box;
        otherfor_.start();
      } else if (otherfor_.elapsed() > 5000 && qobject_cast<QDialog*>(box)) {
        ADD_FAILURE() << "a window nobody expected: " << box->metaObject()->className() << " "
                      << box->objectName().toStdString() << " " << box->windowTitle().toStdString();
        static_cast<QDialog*>(box)->reject();
      }
    }
    if ((!qobject_cast<QMessageBox*>(box) && !qobject_cast<QInputDialog*>(box)) || !box->isActiveWindow()) {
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
    if (auto* input = qobject_cast<QInputDialog*>(box))
      QObject::connect(input, &QInputDialog::textValueSelected,
                       [this](const QString& t) { inputs.push_back(t.toStdString()); });
    if (answers_.empty()) {
      ADD_FAILURE() << "a box nobody expected: " << title;
      static_cast<QDialog*>(box)->reject();
      return;
    }
    const answer a = answers_.front();
    answers_.pop_front();
    EXPECT_NE(title.find(a.title), std::string::npos) << "the box was " << title << ", not " << a.title;
    typist_.type(a.keys);
    // The box with its answer as typed so far: the last picture shows the whole answer.
    if (const char* keep = std::getenv("TRILK_SCREENSHOTS")) {
      const QString file = QString(keep) + "/" + QString::fromStdString(name_) + "-box" +
                           QString::number(seen.size()) + ".png";
      box->grab().save(file);
      if (auto* input = qobject_cast<QInputDialog*>(box))
        QObject::connect(input, &QInputDialog::textValueChanged, [input, file] { input->grab().save(file); });
    }
  }
  typist& typist_;
  std::string name_;
  QTimer timer_;
  QElapsedTimer upfor_, otherfor_;
  QPointer<QWidget> box_, answered_, other_;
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

// A file's bytes against those of the first walk of the road (typed at 30 ms a key).
void sameasfirst(std::string& first, const std::string& bytes, const std::string& what) {
  EXPECT_FALSE(bytes.empty()) << what << " was not written";
  if (first.empty()) first = bytes;
  EXPECT_TRUE(bytes == first) << what << " differs from the one typed at 30 ms a key";
}

// The speeds a person types at; the slowest only where the road is short, so the walk stays quick.
const int speeds[] = {30, 60, 150, 1000};
const int quickspeeds[] = {30, 60, 150};

// The releases screen of job `job` with its releases and an empty line, a detailer typing at
// `speed` ms a key and looking up only once the typing is done.
struct releasesday {
  // `opening`: what the detailer types as the screen opens; `offer`: the answer to the offer of
  // a first release that comes up then.
  releasesday(int speed, const std::string& job, const std::vector<std::string>& releases, const std::string& name,
              const std::string& opening = "", const std::string& offer = "")
      : keys(speed), eyes(keys, name) {
    screenroad::writejob(job, releases);
    if (!offer.empty()) eyes.expect("Add New Release " + job + "-   (At Line1)", offer);
    keys.type(opening);
    form.start();
    form.show();
    form.activateWindow();
    EXPECT_TRUE(testsupport::waitforexposed(&form));
    EXPECT_TRUE(testsupport::waitfor([&] { return form.isActiveWindow(); }));
  }
  ~releasesday() { form.reject(); }
  // A click on Rel # of line `row` and the keys typed straight after it.
  void clickandtype(int row, const std::string& typed) {
    keys.type(typed);
    clickcell(form.grid(), row, 2);
  }
  void settle() {
    EXPECT_TRUE(testsupport::waitfor([&] { return keys.idle() && eyes.done() && !platform::qt::keystypedahead(); }, 30000))
        << "the typing never ended";
    testsupport::waitfor([] { return false; }, 150);
  }
  std::string number(int index) { return form.screen().rellst[static_cast<std::size_t>(index)].releasenumber; }
  // The release file as the screen writes it.
  std::string saved() {
    form.screen().saverellst();
    return drive.read(store::releasefilepath(trimmed(store::stg.curjob.jobnumber)));
  }

  bool app = (testsupport::qtapp(), true);  // before the typist's timers
  testsupport::tempdrive drive;
  qtboxes boxes;
  jobs::frmRelmaster form;
  typist keys;
  reader eyes;
};

// The releases screen of job 1 (release 1-1 and an empty line), the click on the empty line's
// Rel #, and the keys typed straight after it; `answer`, when given, answers the offer once it
// has been seen. Gives the release file.
struct releaseroad {
  int speed;
  std::string typed, answer;
};
std::string walkreleaseoffer(const releaseroad& road) {
  releasesday day(road.speed, "1", {"1-1"}, "typingroad-release-" + std::to_string(road.speed));
  if (!road.answer.empty()) day.eyes.expect("Add New Release 1-   (At Line2)", road.answer);
  day.clickandtype(2, road.typed);  // Rel # of the empty line under the first release
  day.settle();
  if (road.speed == 60) shot(&day.form, "releases");
  const auto& rel = day.form.screen().rellst;
  EXPECT_GE(rel.size(), 3u);
  if (rel.size() >= 3) {
    EXPECT_EQ(trimmed(rel[1].releasenumber), "1-1");
    EXPECT_EQ(trimmed(rel[2].releasenumber), "1-2");
    EXPECT_EQ(trimmed(rel[2].materialusage), "Walls") << "the name goes in the column after Rel #";
  }
  EXPECT_EQ(day.form.grid()->grid().activecol(), 6) << "Enter after the name goes on to the next column";
  EXPECT_FALSE(platform::fileexists(store::barlistfullpath("1WALLS")));
  EXPECT_EQ(day.eyes.seen.size(), road.answer.empty() ? 0u : 1u);
  return day.saved();
}

// The new release's number and name: typed over the offered prefix after the offer (the whole
// number or only its end), or typed straight on after the click, the offer never answered by
// them: the same release at any speed, the same release file.
TEST(typingroad, theReleaseOfferTakesItsAnswerAndTheNumberHoldsThePrefixOnce) {
  testsupport::qtapp();
  std::vector<releaseroad> roads;
  for (int speed : speeds) roads.push_back({speed, "1-2\nWalls\n", ""});
  for (int speed : speeds) roads.push_back({speed, "", "Y1-2\nWalls\n"});
  for (int speed : quickspeeds) roads.push_back({speed, "", "Y2\nWalls\n"});
  std::string first;
  for (const releaseroad& road : roads) {
    SCOPED_TRACE("a key every " + std::to_string(road.speed) + " ms, " + road.typed + " then " + road.answer);
    sameasfirst(first, walkreleaseoffer(road), "the release file");
  }
}

// A job without releases offers its first release as the screen opens. The number typed straight
// on over the offer is the release, with no box and nothing but the number in the cell; the
// offer answered, the number typed after it completes the prefix, and a number that is already
// there is refused once and the release file holds each release once; at any speed.
TEST(typingroad, aFirstReleaseTypedStraightOnAndADuplicateRefused) {
  std::string first, firstdup;
  for (int speed : speeds) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    {
      releasesday day(speed, "2", {}, "typingroad-job2-" + std::to_string(speed), "2-1\nWall\n");
      day.settle();
      EXPECT_EQ(trimmed(day.number(1)), "2-1");
      EXPECT_EQ(trimmed(day.form.screen().rellst[1].materialusage), "Wall");
      EXPECT_EQ(day.eyes.seen.size(), 0u) << "a box came up over the number typed";
      const std::string shown = day.form.grid()->grid().celltext(1, 2);
      EXPECT_EQ(shown.find('\0'), std::string::npos) << "the cell shows NULs";
      EXPECT_EQ(trimmed(shown), "2-1");
      sameasfirst(first, day.saved(), "the release file");
    }
    // The answers are typed once the boxes are seen: two speeds show that, and keep the walk short.
    if (speed != 30 && speed != 150) continue;
    releasesday day(speed, "2", {}, "typingroad-job2dup-" + std::to_string(speed), "", "\n1-1\nWall\n");
    day.settle();
    EXPECT_EQ(trimmed(day.number(1)), "2-1-1");
    // The offer on the next line answered with its prefix, and the number completed to the one
    // above: refused, and the line is left without a number.
    day.eyes.expect("Add New Release 2-   (At Line2)", "Y1-1\n");
    day.eyes.expect("TrilkCAD", "\n");  // "Duplicate Release Name"
    day.clickandtype(2, "");
    day.settle();
    EXPECT_EQ(day.eyes.seen.size(), 3u);
    EXPECT_TRUE(day.form.screen().rellst.size() < 3 || trimmed(day.number(2)).empty());
    const std::string bytes = day.saved();
    std::vector<store::releaserecord> back;
    ASSERT_TRUE(store::readreleasefile("2", back).ok);
    std::size_t count = 0;
    for (std::size_t i = 1; i < back.size(); ++i) count += trimmed(back[i].releasenumber) == "2-1-1";
    EXPECT_EQ(count, 1u) << "the release file holds the release twice";
    sameasfirst(firstdup, bytes, "the release file");
  }
}

// A day on the detailing screen: job 1's release 1-1, a new list of one empty line, shown with
// the keyboard in the grid and the program's own boxes on screen, and a detailer typing at
// `speed` ms a key.
struct detailingday {
  detailingday(int speed, const std::string& name) : keys(speed), eyes(keys, name) {
    screen = screenroad::openemptyrelease(dialogs, "1", "1-1");
    boxes = std::make_unique<qtboxes>();
  }
  ~detailingday() {
    boxes.reset();
    if (screen) {
      if (screen->isVisible()) {
        EXPECT_TRUE(detailing::formqueryunload());
      }
      delete screen;
    }
    detailing::releaseinstance();
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  // Waits until the typing and the answers are done and the screen has caught up.
  void settle() {
    ASSERT_TRUE(testsupport::waitfor(
        [&] { return keys.idle() && eyes.done() && !platform::qt::keystypedahead(); }, 40000))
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
  // The list as saved, byte for byte.
  std::string savedlist() {
    EXPECT_TRUE(detailing::savebarlst());
    return drive.read(store::barlistfullpath("1-1"));
  }
  const store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }
  // The keyboard in line `row`'s cell of column `col`.
  void at(int col, int row = 1) {
    detailing::zactivaterowcol(row, col);
    screen->refreshfromstate();
  }

  bool app = (testsupport::qtapp(), true);  // before the typist's timers
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::nodrawing drawing;
  detailing::CADfrmBarlst* screen = nullptr;
  std::unique_ptr<qtboxes> boxes;
  typist keys;
  reader eyes;
};

// A #5 bar of 70 feet, Down, and the next line's first keys typed at once, before the split
// question could be seen: the question waits for the detailer, who declines it, and the keys
// typed ahead are in the next line. Passing the long line again asks nothing. Then Insert
// repeats the line above, line after line.
TEST(typingroaddetailing, aLineOverStockTheNextLineTypedAheadAndInsertRepeats) {
  for (int speed : {30, 60}) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed, "typingroad-overstock-" + std::to_string(speed));
    ASSERT_NE(day.screen, nullptr);
    day.at(15);
    // The split question, declined, and the line check's warning about the length.
    day.eyes.expect("Line 1", "\x1b");
    day.eyes.expect("Line 1 WARNING!", "\n");
    day.keys.type("1\n5\n70-00\x02" "\n4");
    day.settle();
    day.keys.type("\n5\n15-00\x02");
    day.settle();
    if (speed == 60) shot(day.screen, "overstock");
    EXPECT_EQ(day.line(1).qty, 1);
    EXPECT_EQ(day.line(1).taglen, 70 * 48) << "the declined split leaves the line as typed";
    EXPECT_EQ(day.line(2).qty, 4) << "the next line's quantity was taken by the box";
    EXPECT_EQ(trimmed(day.line(2).szgr), "5");
    EXPECT_EQ(day.line(2).taglen, 15 * 48);
    EXPECT_EQ(day.eyes.seen.size(), 2u);
    day.totalisthesavedweight("the two lines");

    // Up past the long line and down again: the split was answered and the line has not
    // changed, so only the line check's warning comes again.
    day.eyes.expect("Line 1 WARNING!", "\n");
    day.keys.type("\x03\x03\x02\x02");
    day.settle();
    EXPECT_EQ(day.eyes.seen.size(), 3u) << "the split question came again for an unchanged line";

    // Insert on the empty line repeats the line above; Down goes on to the next.
    const int before = detailing::dg.n();
    for (int k = 1; k <= 4; ++k) {
      day.keys.type("\x01");
      day.settle();
      day.totalisthesavedweight("Insert " + std::to_string(k));
      day.keys.type("\x02");
      day.settle();
    }
    if (speed == 60) shot(day.screen, "repeats");
    EXPECT_GE(detailing::dg.n(), before + 3);
    EXPECT_EQ(day.line(3).qty, 4);
    EXPECT_EQ(day.line(6).taglen, 15 * 48);
    EXPECT_TRUE(day.eyes.done());
  }
}

// A bent line whose mark does not match its size: the box takes the whole answer, a capital
// typed with Shift, at any speed, and the keys typed after it land in the cells after the mark;
// the list is the same, byte for byte, at every speed.
TEST(typingroaddetailing, theMarkBoxTakesItsAnswerAtAnySpeed) {
  std::string first;
  for (int speed : speeds) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed, "typingroad-mark-" + std::to_string(speed));
    ASSERT_NE(day.screen, nullptr);
    settings::gs.parmsline14 = -1;  // marks are checked against the size
    day.at(15);
    day.keys.type("2\n5\n");
    day.settle();
    day.at(20);
    day.eyes.expect("Mark does not match size", "M\n");
    day.keys.type("601\n");
    day.settle();
    EXPECT_EQ(day.eyes.inputs, std::vector<std::string>{"M"}) << "the box got its whole answer";
    EXPECT_EQ(trimmed(day.line(1).mark), "501");
    // The bend type goes in the cell after the mark; Down with no dimension brings the line
    // check's warning, answered with Enter.
    day.eyes.expect("Line 1 WARNING!", "\n");
    day.keys.type("17\x02");
    day.settle();
    EXPECT_EQ(trimmed(day.line(1).typ), "17");
    EXPECT_EQ(trimmed(day.line(1).mark), "501");
    EXPECT_EQ(trimmed(day.line(1).comment), "");
    EXPECT_EQ(day.eyes.seen.size(), 2u);
    sameasfirst(first, day.savedlist(), "the list");
    settings::gs.parmsline14 = 0;
  }
}

// A function code typed in Code: the function's size box takes the whole size typed, capitals
// and all, at any speed, and none of its keys reaches the function grid that opens after it;
// Escape leaves the grid. The slowest speed only for LINE, so the walk stays quick.
TEST(typingroaddetailing, theFunctionSizeBoxesTakeTheirAnswerAtAnySpeed) {
  struct function {
    std::string code, size;
    bool slowtoo;
  };
  const function functions[] = {{"LINE", "5", true}, {"CIRC", "5", false}, {"MESH", "SW2.1", false}};
  for (const function& f : functions) {
    std::string first;
    for (int speed : speeds) {
      if (speed == 1000 && !f.slowtoo) continue;
      SCOPED_TRACE(f.code + ", a key every " + std::to_string(speed) + " ms");
      detailingday day(speed, "typingroad-" + f.code + "-" + std::to_string(speed));
      ASSERT_NE(day.screen, nullptr);
      day.at(11);
      day.eyes.expect("Detailing Function: " + f.code, f.size + "\n");
      // The function grid runs until it is left: once it is up and the keys are in, what its
      // cell holds is read and Escape typed.
      bool gridseen = false;
      std::string gridtext;
      QTimer look;
      QObject::connect(&look, &QTimer::timeout, [&] {
        if (gridseen || !day.screen->functionview()->grid()->isVisible() || !day.keys.idle() ||
            platform::qt::keystypedahead() || day.keys.sincelastkey() < 300)
          return;
        gridseen = true;
        if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) gridtext = e->text().toStdString();
        if (speed == 60) shot(day.screen, f.code + "grid");
        day.keys.type("\x1b");
      });
      look.start(20);
      day.keys.type(f.code + "\n");
      day.settle();
      ASSERT_TRUE(testsupport::waitfor([&] { return gridseen && day.keys.idle(); }, 20000))
          << "the function grid never opened after the size";
      day.settle();
      EXPECT_EQ(day.eyes.inputs, std::vector<std::string>{f.size}) << "the box got its whole answer";
      EXPECT_EQ(trimmed(day.line(1).szgr), f.size);
      EXPECT_EQ(gridtext, "") << "a key of the box's answer reached the function grid";
      EXPECT_FALSE(day.screen->functionview()->grid()->isVisible());
      sameasfirst(first, day.savedlist(), "the list");
    }
  }
}

// A comment line and the bar line after it typed in one go: the one-time question about copying
// fields past comments is never answered by the keys of the line, which land in its cells; it is
// asked once the typing stops, and the preference is what the detailer answered then, at any
// speed.
TEST(typingroaddetailing, theCommentQuestionWaitsForTheLineTypedAfterTheComment) {
  std::string first, firstsetup;
  for (int speed : speeds) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed, "typingroad-comment-" + std::to_string(speed));
    ASSERT_NE(day.screen, nullptr);
    ASSERT_EQ(settings::parmstext(581), "");
    // The bar line above, typed quickly: only the road after it is timed.
    day.keys.setinterval(30);
    day.at(15);
    day.keys.type("1\n5\n10-00\n");
    day.settle();
    day.keys.setinterval(speed);
    day.at(11, 2);
    day.eyes.expect("Copy Fields from prior barline", "\n");  // No, the default
    day.eyes.expect("Setup Preference 581 has just been set for you", "\n");
    // The comment goes on to the next line's Code cell; Enter past it to the quantity.
    day.keys.type("C\nedge\n\n2\n5\n8-00\n");
    day.settle();
    if (speed == 60) shot(day.screen, "comment");
    EXPECT_EQ(day.eyes.seen.size(), 2u);
    EXPECT_EQ(trimmed(day.line(1).code), "") << "a key reached the bar line above the comment";
    EXPECT_EQ(day.line(1).taglen, 10 * 48);
    EXPECT_EQ(trimmed(day.line(2).code), "C");
    EXPECT_EQ(day.line(3).qty, 2);
    EXPECT_EQ(trimmed(day.line(3).szgr), "5");
    EXPECT_EQ(day.line(3).taglen, 8 * 48);
    EXPECT_EQ(settings::parmstext(581), "N") << "the answer given once the question was seen";
    sameasfirst(first, day.savedlist(), "the list");
    sameasfirst(firstsetup, day.drive.read(settings::parmsfilepath()), "the setup preferences");
  }
}

// A tie's dimensions typed in one go, the first a hook: the warning about the dimensions still
// missing never takes the keys meant for the next ones, which land in their cells, at any speed.
TEST(typingroaddetailing, theMissingDimensionWarningStepsAsideForTheNextDimension) {
  std::string first;
  for (int speed : speeds) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    detailingday day(speed, "typingroad-tie-" + std::to_string(speed));
    ASSERT_NE(day.screen, nullptr);
    day.keys.setinterval(30);
    day.at(15);
    day.keys.type("2\n4\n");
    day.settle();
    day.at(21);
    day.keys.type("T1\n");
    day.settle();
    day.keys.setinterval(speed);
    day.at(25);
    day.keys.type("-\n1-00\n2-00\n");
    day.settle();
    if (speed == 60) shot(day.screen, "tie");
    EXPECT_GT(day.line(1).dim[1], 0) << "the hook";
    EXPECT_EQ(day.line(1).dim[2], 48);
    EXPECT_EQ(day.line(1).dim[3], 96);
    EXPECT_TRUE(day.eyes.seen.empty()) << "a box was answered by the keys of a dimension";
    sameasfirst(first, day.savedlist(), "the list");
  }
}

}  // namespace
