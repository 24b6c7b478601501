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
  int run(QDialog& box, const std::string& ahead) {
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
      result = platform::qt::execbox(box);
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

}  // namespace
