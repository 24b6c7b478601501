// Keys typed ahead of a box, on a clock the test sets: the keys carry the moments they were
// typed and the test moves the clock from key to key, so what counts is when each key was
// typed, never how fast this machine hands the keys on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/typeahead.h"
#include "support/qtapp.h"
#include "support/qtwait.h"

namespace {

// A key going down or up at a moment (ms after the moment the script is counted from).
struct stroke {
  qint64 at;
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers mods;
  QString text;
};

// The strokes that type `text` from `from`, a key every `gap` ms; a capital is its letter with
// Shift held around it, as a person types it. \n is Enter.
std::vector<stroke> typed(const std::string& text, qint64 from, qint64 gap) {
  std::vector<stroke> s;
  qint64 at = from;
  for (char c : text) {
    const bool capital = c >= 'A' && c <= 'Z';
    const int key = c == '\n' ? Qt::Key_Return : QChar(c).toUpper().unicode();
    const QString t = c == '\n' ? QStringLiteral("\r") : QString(QChar(c));
    const Qt::KeyboardModifiers mods = capital ? Qt::ShiftModifier : Qt::NoModifier;
    if (capital) s.push_back({at - 5, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, {}});
    s.push_back({at, QEvent::KeyPress, key, mods, t});
    s.push_back({at + 5, QEvent::KeyRelease, key, mods, t});
    if (capital) s.push_back({at + 8, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier, {}});
    at += gap;
  }
  return s;
}

// The keyboard: each stroke goes to the window that has the keyboard at its moment, stamped
// with it, once the stroke before has been delivered. A wait for a box starts a new count:
// the strokes after it are timed from the moment the box had the keyboard.
class keyboard : public QObject {
 public:
  qint64 t = 5'000'000;
  keyboard() {
    platform::qt::installtypeahead();
    platform::qt::settypingclock([this] { return t; });
    qApp->installEventFilter(this);
    connect(&timer_, &QTimer::timeout, this, [this] { next(); });
    timer_.start(1);
  }
  ~keyboard() override { platform::qt::settypingclock(nullptr); }
  void play(const std::vector<stroke>& s) {
    for (const stroke& k : s) steps_.push_back({false, k});
  }
  void awaitbox() { steps_.push_back({true, {}}); }
  bool idle() const { return steps_.empty() && !waiting_; }
  // Posts a stroke now, to `to`, stamped with the clock (keys on their way as a box is asked for).
  void post(QWindow* to, const stroke& s) {
    auto* e = new QKeyEvent(s.type, s.key, s.mods, s.text);
    e->setTimestamp(static_cast<quint64>(t));
    QCoreApplication::postEvent(to, e);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e == waiting_) waiting_ = nullptr;
    return false;
  }

 private:
  struct step {
    bool box;
    stroke s;
  };
  void next() {
    if (waiting_ || steps_.empty()) return;
    QWindow* to = QGuiApplication::focusWindow();
    if (steps_.front().box) {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || !to || box->windowHandle() != to) return;
      base_ = t;
      steps_.pop_front();
      return;
    }
    if (!to) return;
    const stroke s = steps_.front().s;
    steps_.pop_front();
    t = std::max(t, base_ + s.at);
    auto* e = new QKeyEvent(s.type, s.key, s.mods, s.text);
    e->setTimestamp(static_cast<quint64>(t));
    waiting_ = e;
    QCoreApplication::postEvent(to, e);
  }
  QTimer timer_;
  std::deque<step> steps_;
  qint64 base_ = 5'000'000;
  const QEvent* waiting_ = nullptr;
};

// The screen the user types into: a window with a line edit that has the keyboard.
class typeahead : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    auto* layout = new QVBoxLayout(&screen);
    edit = new QLineEdit(&screen);
    layout->addWidget(edit);
    screen.show();
    screen.activateWindow();
    edit->setFocus();
    ASSERT_TRUE(testsupport::waitforexposed(&screen));
    ASSERT_TRUE(testsupport::waitfor([&] { return QGuiApplication::focusWindow() == screen.windowHandle(); }));
  }
  // Runs `box` through execbox from the event loop, `ahead` on its way to the screen as it is
  // asked for, while the keyboard plays; waits until the box is answered and every key is in.
  int run(QDialog& box, const std::string& ahead, bool* withdrawn = nullptr) {
    int result = -1;
    bool done = false;
    // Every key played and the box still up with no button on its way down: its answer never
    // reached it. It is closed, so the test fails rather than waits.
    QTimer stuck;
    QObject::connect(&stuck, &QTimer::timeout, [&] {
      if (!keys.idle() || !box.isVisible()) return;
      const auto buttons = box.findChildren<QAbstractButton*>();
      if (std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); })) return;
      ADD_FAILURE() << "the box was left waiting for its answer";
      box.reject();
    });
    stuck.start(5);
    QTimer::singleShot(0, &screen, [&] {
      for (const stroke& s : typed(ahead, 0, 0)) keys.post(screen.windowHandle(), s);
      result = platform::qt::execbox(box, withdrawn);
      done = true;
    });
    EXPECT_TRUE(testsupport::waitfor([&] { return done && keys.idle() && !platform::qt::keystypedahead(); }, 20000))
        << "the box or its keys never ended";
    testsupport::waitfor([] { return false; }, 50);
    return result;
  }
  bool app = (testsupport::qtapp(), true);  // before the screen and the keyboard's timer
  QWidget screen;
  QLineEdit* edit = nullptr;
  keyboard keys;
};

// Keys typed before the box could be seen go back to the screen, whole and in order, after the
// answer; every key typed once the box has been up a quarter second is the box's, capitals and
// all, at any speed; keys typed after the answer follow those given back.
TEST_F(typeahead, aboxownseverykeytypedafterthereactiontimeatanyspeed) {
  for (const qint64 gap : {30, 60, 150, 1000}) {
    SCOPED_TRACE("a key every " + std::to_string(gap) + " ms");
    edit->clear();
    keys.play(typed("ab", 0, gap));
    ASSERT_TRUE(testsupport::waitfor([&] { return keys.idle(); }));
    ASSERT_EQ(edit->text(), "ab");
    QInputDialog box(&screen);
    box.setInputMode(QInputDialog::TextInput);
    keys.awaitbox();
    // Typed before the user saw the box: the capital's Shift is not a key of its own.
    keys.play(typed("Ef", 40, 120));
    // The answer, after a look at the box, and the screen's next keys after it.
    const std::string answer = "Walls 2B";
    const qint64 from = platform::qt::reactionms + 50;
    keys.play(typed(answer + "\n", from, gap));
    keys.play(typed("gH", from + (static_cast<qint64>(answer.size()) + 1) * gap, gap));
    EXPECT_EQ(run(box, "cd"), QDialog::Accepted);
    EXPECT_EQ(box.textValue().toStdString(), answer) << "the box got every key of its answer";
    EXPECT_EQ(edit->text().toStdString(), "abcdEfgH") << "the keys typed ahead, then those after the answer";
  }
}

// A message box answered with its button's letter clicks the button a moment later; the keys
// typed straight after the letter are the screen's.
TEST_F(typeahead, keystypedafteraletteransweredamessageboxgotothescreen) {
  for (const qint64 gap : {30, 1000}) {
    SCOPED_TRACE("a key every " + std::to_string(gap) + " ms");
    edit->clear();
    QMessageBox box(QMessageBox::Question, "Line 1", "Split it?", QMessageBox::Yes | QMessageBox::No, &screen);
    box.setDefaultButton(QMessageBox::No);
    keys.awaitbox();
    keys.play(typed("Y12", platform::qt::reactionms + 50, gap));
    EXPECT_EQ(run(box, ""), QMessageBox::Yes);
    EXPECT_EQ(edit->text().toStdString(), "12");
  }
}

// A question that steps aside: over keys still on their way it never comes up; shown, it closes
// unanswered at a key typed before it could be seen or at a digit it has no use for, and that
// key with every key after it, Enter included, goes to the screen; its own letter still answers
// it at any speed.
TEST_F(typeahead, aquestionthatstepsasidegivesthetypingtothescreenandtakesonlyitsownanswer) {
  QMessageBox box(QMessageBox::Question, "Add", "Add it?", QMessageBox::Yes | QMessageBox::No, &screen);
  box.setDefaultButton(QMessageBox::Yes);
  int returns = 0;
  QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
  struct road {
    std::string ahead, typed;
    qint64 from;  // after the box took the keyboard
    bool withdrawn;
    std::string screen;
    int returns;
  };
  const road roads[] = {
      {"1-2\n", "", 0, true, "1-2", 1},                              // on its way as it is asked for
      {"", "1-2\nab", 40, true, "1-2ab", 1},                         // typed before it could be seen
      {"", "1-2\nab", platform::qt::reactionms + 50, true, "1-2ab", 1},  // a digit it has no use for
      {"", "y12", platform::qt::reactionms + 50, false, "12", 0},     // its own letter answers it
  };
  for (const qint64 gap : {30, 60, 150, 1000}) {
    for (const road& r : roads) {
      SCOPED_TRACE("a key every " + std::to_string(gap) + " ms, " + r.ahead + "|" + r.typed);
      edit->clear();
      returns = 0;
      if (r.ahead.empty()) keys.awaitbox();
      keys.play(typed(r.typed, r.from, gap));
      bool withdrawn = false;
      const int result = run(box, r.ahead, &withdrawn);
      EXPECT_EQ(withdrawn, r.withdrawn);
      if (!r.withdrawn) EXPECT_EQ(result, QMessageBox::Yes);
      EXPECT_EQ(edit->text().toStdString(), r.screen);
      EXPECT_EQ(returns, r.returns) << "Enter typed after the number went to the screen";
    }
  }
}

// Two boxes in a row, the second asked as the first closes: an Enter typed before the second
// could be seen is not its answer and is not lost either: it reaches the screen, and the second
// box waits for its own.
TEST_F(typeahead, akeytypedbetweentwoboxesreachesthescreen) {
  for (const qint64 gap : {30, 60, 150}) {
    SCOPED_TRACE("a key every " + std::to_string(gap) + " ms");
    edit->clear();
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
    QMessageBox first(QMessageBox::Warning, "One", "First", QMessageBox::Ok, &screen);
    QMessageBox second(QMessageBox::Warning, "Two", "Second", QMessageBox::Ok, &screen);
    keys.awaitbox();
    keys.play(typed("\n\n", platform::qt::reactionms + 50, gap));
    keys.awaitbox();
    keys.play(typed("\n", platform::qt::reactionms + 50, gap));
    int results = 0;
    bool done = false;
    QTimer::singleShot(0, &screen, [&] {
      results += platform::qt::execbox(first) == QMessageBox::Ok;
      results += platform::qt::execbox(second) == QMessageBox::Ok;
      done = true;
    });
    EXPECT_TRUE(testsupport::waitfor([&] { return done && keys.idle() && !platform::qt::keystypedahead(); }, 20000));
    testsupport::waitfor([] { return false; }, 50);
    EXPECT_EQ(results, 2);
    EXPECT_EQ(returns, 1) << "the Enter typed before the second box was seen";
    QObject::disconnect(edit, &QLineEdit::returnPressed, nullptr, nullptr);
  }
}

// A question left for after the typing is asked once the keyboard has been left alone, never
// between two keys of a slow typist.
TEST_F(typeahead, aquestionleftforafterthetypingwaitsforthepause) {
  keys.play(typed("abc", 0, 1000));
  bool asked = false;
  platform::qt::whentypingstops([&] { asked = true; });
  ASSERT_TRUE(testsupport::waitfor([&] { return keys.idle(); }));
  testsupport::waitfor([] { return false; }, 200);
  EXPECT_FALSE(asked) << "asked before the pause";
  keys.t += platform::qt::typingpausems;
  EXPECT_TRUE(testsupport::waitfor([&] { return asked; }));
  EXPECT_EQ(edit->text().toStdString(), "abc");
}

}  // namespace
