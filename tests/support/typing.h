#pragma once
// A detailer's keyboard for the typing roads: one stream of keys, a key every N milliseconds,
// whatever the program does meanwhile. Under a real display (Xvfb with openbox) the X server's
// own keyboard types it (xdotool), so each key goes where the window system sends it; offscreen
// each key is posted into the program's event queue to the window the window system has
// focused as it is typed. With it: the program's own boxes on screen, the titles of the boxes
// that came up, a step typed until every key is in, and the speeds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/qt/qtplatform.h"
#include "platform/qt/typeahead.h"
#include "support/qtwait.h"

namespace typingroad {

inline bool realdisplay() { return QGuiApplication::platformName() == "xcb"; }

// Key names in a typed text: \n Enter, \x1b Escape, \x01 Insert, \x02 Down, \x03 Up, \x04 Home.
struct typedkey {
  int key;
  QString text;
  const char* keysym;  // the X name of a key that is not a character of its own
};
inline typedkey keyof(char c) {
  switch (c) {
    case '\n': return {Qt::Key_Return, "\r", "Return"};
    case '\x1b': return {Qt::Key_Escape, "\x1b", "Escape"};
    case '\x01': return {Qt::Key_Insert, {}, "Insert"};
    case '\x02': return {Qt::Key_Down, {}, "Down"};
    case '\x03': return {Qt::Key_Up, {}, "Up"};
    case '\x04': return {Qt::Key_Home, {}, "Home"};
    case '\x05': return {Qt::Key_Right, {}, "Right"};
    case '-': return {Qt::Key_Minus, "-", "minus"};
    case ' ': return {Qt::Key_Space, " ", "space"};
    case '.': return {Qt::Key_Period, ".", "period"};
    case '/': return {Qt::Key_Slash, "/", "slash"};
    case '_': return {Qt::Key_Underscore, "_", "underscore"};
    case '<': return {Qt::Key_Less, "<", "less"};  // an angle typed as a dimension
    default: return {QChar(c).toUpper().unicode(), QString(QChar(c)), nullptr};
  }
}

// The keyboard: one stream of keys, a key every `ms` milliseconds, whatever the program does
// meanwhile.
class keyboard {
 public:
  explicit keyboard(int ms) : ms_(ms) {
    timer_.setInterval(ms);
    QObject::connect(&timer_, &QTimer::timeout, [this] { next(); });
  }
  ~keyboard() {
    if (xdotool_.state() != QProcess::NotRunning) {
      xdotool_.kill();
      xdotool_.waitForFinished(2000);
    }
  }
  void type(const std::string& keys) {
    if (keys.empty()) return;
    if (realdisplay()) {
      QStringList args{"key", "--delay", QString::number(ms_)};
      for (char c : keys) {
        const typedkey k = keyof(c);
        args << (k.keysym ? QString(k.keysym) : QString(QChar(c)));
      }
      xdotool_.start("xdotool", args);
      EXPECT_TRUE(xdotool_.waitForStarted(5000)) << "xdotool did not start";
      return;
    }
    for (char c : keys) queue_.push_back(c);
    if (!timer_.isActive()) timer_.start();
  }
  // Every key typed (under X: sent to the X server and read by the program).
  int ms() const { return ms_; }
  bool typed() {
    if (realdisplay()) {
      if (xdotool_.state() != QProcess::NotRunning) return false;
      QGuiApplication::sync();
      return true;
    }
    return queue_.empty();
  }

 private:
  // To the window the window system has focused, as a keyboard's key reaches the program; with
  // none focused (a box has just gone) to the one the last key went to, as a window system
  // sends keys to the window it still thinks has them. A capital is its letter with Shift held
  // around it.
  void next() {
    if (queue_.empty()) {
      timer_.stop();
      return;
    }
    QWindow* to = QGuiApplication::focusWindow();
    if (!to) to = last_;
    if (!to) {
      // The window that had the keyboard has gone: the window manager gives it to another.
      const auto windows = QGuiApplication::topLevelWindows();
      for (QWindow* w : windows)
        if (w->isVisible() && w->type() != Qt::ToolTip) to = w;
    }
    if (!to) return;  // no window is up yet: the key waits for one
    last_ = to;
    const char c = queue_.front();
    queue_.pop_front();
    const typedkey k = keyof(c);
    const bool capital = c >= 'A' && c <= 'Z';
    const Qt::KeyboardModifiers mods = capital ? Qt::ShiftModifier : Qt::NoModifier;
    if (capital) QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, k.key, mods, k.text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, k.key, mods, k.text));
    if (capital) QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier));
  }
  int ms_;
  QTimer timer_;
  std::deque<char> queue_;
  QPointer<QWindow> last_;
  QProcess xdotool_;
};

inline void shot(QWidget* w, const std::string& name) {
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
    platform::setwaitforuserpass(nullptr);
    platform::setsoundplayer(nullptr);
    platform::setlauncher(nullptr);
  }
};

// The titles of the boxes and screens that came up, in order.
class boxlog : public QObject {
 public:
  boxlog() { qApp->installEventFilter(this); }
  ~boxlog() override { qApp->removeEventFilter(this); }
  std::vector<std::string> titles;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
        qobject_cast<QDialog*>(o)) {
      titles.push_back(static_cast<QWidget*>(o)->windowTitle().toStdString());
      if (std::getenv("TRILK_TYPINGLOG")) std::fprintf(stderr, "box: %s\n", titles.back().c_str());
    }
    return false;
  }
};

// Types `keys` in one stream and waits until the program has taken every key and no box is
// left up; a box left up (the stream did not answer it) fails the step and is closed.
// `screen` is the window the step starts from (a modal screen itself, or none).
inline void typeall(keyboard& keys, const std::string& typed, const std::string& step, QWidget* screen = nullptr) {
  keys.type(typed);
  auto boxup = [screen] {
    QWidget* m = QApplication::activeModalWidget();
    return m && m != screen ? m : nullptr;
  };
  const bool done = testsupport::waitfor(
      [&] { return keys.typed() && !platform::qt::keystypedahead() && !boxup(); },
      30000 + static_cast<int>(typed.size()) * keys.ms());
  if (!done) {
    QWidget* box = boxup();
    ADD_FAILURE() << step << ": the keys never all went in" << (keys.typed() ? "" : " (still typing)")
                  << (platform::qt::keystypedahead() ? " (keys waiting)" : "")
                  << (box ? ", a box left up: " + box->windowTitle().toStdString() : std::string());
    for (int tries = 0; tries < 20; ++tries) {
      auto* d = qobject_cast<QDialog*>(boxup());
      if (!d) break;
      d->reject();
      testsupport::waitfor([] { return false; }, 50);
    }
  }
  // Anything the last key set going has run.
  testsupport::waitfor([] { return false; }, 100);
}

// A file's bytes against those the road wrote at the first speed.
inline void sameasfirst(std::string& first, const std::string& bytes, const std::string& what, int speed) {
  EXPECT_FALSE(bytes.empty()) << what << " was not written";
  if (first.empty()) first = bytes;
  EXPECT_TRUE(bytes == first) << what << " typed at " << speed << " ms a key differs from the one typed at 30 ms";
}

// The four speeds, or the one TRILK_ONESPEED names (a look at one speed while writing a step).
inline std::vector<int> speedstotype() {
  const char* one = std::getenv("TRILK_ONESPEED");
  if (one) return {std::atoi(one)};
  return {30, 60, 150, 1000};
}

}  // namespace typingroad
