#include "platform/qt/typeahead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace platform::qt {

namespace {

bool iskey(const QEvent* e) { return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease; }
bool isclick(const QEvent* e) {
  return e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
         e->type() == QEvent::MouseButtonDblClick;
}

// A key kept for its window; `order` is its place among all the keys typed, so keys kept by
// different boxes go back in the order they were typed.
struct keptkey {
  quint64 order = 0;
  QPointer<QWindow> to;
  std::unique_ptr<QEvent> event;
};

// One box that is up, innermost last.
struct boxframe {
  QPointer<QDialog> box;
  QPointer<QWindow> before;  // the window that had the keyboard when the box was asked for
  bool flushing = false;     // taking in what is on its way before the box shows
  bool withdrawable = false; // steps aside for keys typed before it could be seen
  bool withdrawing = false;  // stepping aside: every key from now on is the window's
  qint64 seen = 0;           // when the box took the keyboard, on the typing clock
  std::vector<keptkey> keys;
  std::set<int> heldpresses;  // keys whose press was kept: their release is kept too
  std::set<int> ownpresses;   // keys whose press went to the box: so does their release
};

// A box is answered once a button of it is on its way down (a message box's letter clicks its
// button a moment later) or it is closed: what is typed then is for the window again.
bool answered(const boxframe& f) {
  if (!f.box || !f.box->isVisible()) return true;
  const auto buttons = f.box->findChildren<QAbstractButton*>();
  return std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); });
}

bool ismodifier(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
         key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock;
}

// A key a box has no use for: a letter, digit or sign typed into a box without a text field
// that is none of its buttons' letters. The detailer is typing on, not answering.
bool nouseforkey(const QDialog& box, const QKeyEvent& k) {
  const QString text = k.text();
  if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()) return false;
  if ((k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) return false;
  if (!box.findChildren<QLineEdit*>().isEmpty()) return false;
  for (const QAbstractButton* b : box.findChildren<QAbstractButton*>()) {
    const QKeySequence letter = QKeySequence::mnemonic(b->text());
    if (!letter.isEmpty() && (letter[0].key() & ~Qt::KeyboardModifierMask) == (k.key() & ~Qt::KeyboardModifierMask))
      return false;
  }
  return true;
}

// The moment a key was typed, on the typing clock: its timestamp, moved onto the clock by the
// smallest difference yet seen between the two (that of a key taken in at once). A key without
// a timestamp was typed when it arrived. A jump of the stamps' clock (the window system's 32-bit
// milliseconds wrap after 49 days) starts the reckoning over.
class keymoments {
 public:
  qint64 typedat(ulong stamp, qint64 arrived) {
    if (stamp == 0) return arrived;
    const qint64 s = static_cast<qint64>(stamp);
    const qint64 difference = arrived - s;
    if (!known_ || difference < offset_ || difference - offset_ > 3600 * 1000) {
      offset_ = difference;
      known_ = true;
    }
    return s + offset_;
  }
  void reset() { known_ = false; }

 private:
  bool known_ = false;
  qint64 offset_ = 0;
};

class watcher : public QObject {
 public:
  watcher() {
    steady_.start();
    timer_.setInterval(8);
    connect(&timer_, &QTimer::timeout, this, [this] { replaynext(); });
    connect(&pause_, &QTimer::timeout, this, [this] { askafterthetyping(); });
  }
  qint64 now() const { return clock_ ? clock_() : steady_.elapsed(); }
  void setclock(std::function<qint64()> clock) {
    clock_ = std::move(clock);
    moments_.reset();
    lasttyped = 0;
  }

  std::vector<boxframe*> frames;
  QPointer<QWindow> lastbefore, lastbox;
  struct inflight {
    const QEvent* event;
    QPointer<QWindow> to;
    quint64 order;
  };
  // Events given back and not yet delivered, with their window.
  std::vector<inflight> givenback;
  // Questions to ask again once the typing stops, and the moment the last key was typed.
  std::vector<std::function<void()>> afterthetyping;
  qint64 lasttyped = 0;

  // The window a key sent to a box that has gone is meant for: the one that box came over.
  QWindow* home(QWindow* window) const {
    if (window && window == lastbox.data() && !window->isVisible() && lastbefore) return lastbefore;
    return window;
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWindowType()) {
      if (!frames.empty() && e->type() == QEvent::WindowActivate && o == frames.back()->box.data())
        frames.back()->seen = now();  // the box has the keyboard: it can be seen from now on
      return false;
    }
    const bool key = iskey(e);
    if (!key && !isclick(e)) return false;
    auto* window = static_cast<QWindow*>(o);
    bool returned = false;
    quint64 order = 0;
    for (auto it = givenback.begin(); it != givenback.end(); ++it)
      if (it->event == e) {
        order = it->order;
        givenback.erase(it);
        returned = true;
        break;
      }
    if (!returned) order = nextorder_++;
    qint64 typed = 0;
    if (key && !returned) {
      const auto* k = static_cast<QKeyEvent*>(e);
      typed = moments_.typedat(k->timestamp(), now());
      if (e->type() == QEvent::KeyPress && !ismodifier(k->key())) lasttyped = typed;
    }
    if (frames.empty()) {
      if (!key || returned) return false;
      // A key typed after a box was answered goes to the window the box came over, behind the
      // keys typed ahead of the box that are still going back there.
      QWindow* to = home(window);
      if (replay_.empty() && to == window) return false;
      queue({order, to, std::unique_ptr<QEvent>(e->clone())});
      if (!timer_.isActive()) timer_.start();
      return true;
    }
    boxframe& f = *frames.back();
    QWindow* boxwindow = f.box ? f.box->windowHandle() : nullptr;
    if (!key && !f.flushing) return false;  // clicks on the box are its own; elsewhere Qt holds them off
    bool keep = f.flushing || returned || window != boxwindow || f.withdrawing;
    if (!keep) {
      const auto* k = static_cast<QKeyEvent*>(e);
      const int code = k->key();
      const bool unseen = typed < f.seen + reactionms;
      if (e->type() == QEvent::KeyPress) {
        keep = unseen || answered(f) || (f.withdrawable && f.box && nouseforkey(*f.box, *k));
        (keep ? f.heldpresses : f.ownpresses).insert(code);
      } else if (f.heldpresses.erase(code) > 0) {
        keep = true;
      } else if (f.ownpresses.erase(code) == 0) {
        keep = unseen || answered(f);
      }
    }
    if (!keep) return false;
    // A question that steps aside does so at the first key it keeps that was typed (not a
    // modifier on its own): that key and those after it are the window's.
    if (f.withdrawable && !f.flushing && !f.withdrawing && key && e->type() == QEvent::KeyPress &&
        !ismodifier(static_cast<QKeyEvent*>(e)->key()) && !answered(f)) {
      f.withdrawing = true;
      QTimer::singleShot(0, f.box.data(), [box = f.box] {
        if (box) box->done(QDialog::Rejected);
      });
    }
    QWindow* to = window == boxwindow ? f.before.data() : home(window);
    f.keys.push_back({order, to, std::unique_ptr<QEvent>(e->clone())});
    return true;
  }

  // The keys kept by a box go back to their windows one at a time, a few milliseconds apart,
  // so that what each one sets going (a cell's commit, the move after Enter) is done before the
  // next arrives, as it would be between a person's keys.
  void giveback(boxframe& f) {
    for (auto& k : f.keys) queue(std::move(k));
    f.keys.clear();
    if (!replay_.empty() && !timer_.isActive()) timer_.start();
  }
  bool replaying() const { return !replay_.empty(); }

  // Asks the questions left for after the typing once the keyboard has been left alone.
  void askafterthetyping() {
    if (afterthetyping.empty()) {
      pause_.stop();
      return;
    }
    givenback.erase(std::remove_if(givenback.begin(), givenback.end(), [](const auto& p) { return p.to.isNull(); }),
                    givenback.end());
    if (!frames.empty() || !replay_.empty() || !givenback.empty() || QApplication::activeModalWidget()) return;
    if (now() - lasttyped < typingpausems) return;
    auto asks = std::move(afterthetyping);
    afterthetyping.clear();
    for (auto& ask : asks) ask();
  }
  void startpause() {
    if (!pause_.isActive()) pause_.start(50);
  }

 private:
  // In the order typed: keys kept by a box inside another go before those typed after them.
  void queue(keptkey k) {
    auto at = std::upper_bound(replay_.begin(), replay_.end(), k.order,
                               [](quint64 order, const keptkey& other) { return order < other.order; });
    replay_.insert(at, std::move(k));
  }
  void replaynext() {
    if (!frames.empty()) return;  // a box is up: the keys wait until it is answered
    while (!replay_.empty()) {
      keptkey k = std::move(replay_.front());
      replay_.pop_front();
      QWindow* to = k.to ? k.to.data() : QGuiApplication::focusWindow();
      if (!to) {
        // Typed before any window had the keyboard (a box over a screen still coming up): the
        // key waits for the window that gets it.
        replay_.push_front(std::move(k));
        return;
      }
      QEvent* e = k.event.release();
      givenback.push_back({e, to, k.order});
      QCoreApplication::postEvent(to, e);
      break;
    }
    if (replay_.empty()) timer_.stop();
  }
  QElapsedTimer steady_;
  std::function<qint64()> clock_;
  keymoments moments_;
  quint64 nextorder_ = 1;
  QTimer timer_, pause_;
  std::deque<keptkey> replay_;
};

watcher* thewatcher() {
  static watcher* w = nullptr;
  if (!w && qApp) {
    w = new watcher;
    w->setParent(qApp);
    qApp->installEventFilter(w);
  }
  return w;
}

}  // namespace

void installtypeahead() { (void)thewatcher(); }

int execbox(QDialog& box, bool* withdrawn) {
  if (withdrawn) *withdrawn = false;
  watcher* w = thewatcher();
  if (!w) return box.exec();
  boxframe f;
  f.box = &box;
  f.withdrawable = withdrawn != nullptr;
  // The window the keyboard was in: a box straight after another finds none with it yet, and
  // takes the one the first box came over.
  f.before = QGuiApplication::focusWindow();
  if (!f.before || f.before == w->lastbox) f.before = w->lastbefore;
  w->lastbefore = f.before;
  w->frames.push_back(&f);
  // What the window system already holds reaches the program now, before the box takes the
  // keyboard: the user typed it ahead of the box.
  f.flushing = true;
  QGuiApplication::sync();
  QCoreApplication::processEvents();
  f.flushing = false;
  // A question that steps aside does not come up at all over keys still on their way.
  if (f.withdrawable && (!f.keys.empty() || w->replaying())) f.withdrawing = true;
  int result = QDialog::Rejected;
  if (!f.withdrawing) {
    f.seen = w->now();
    result = box.exec();
  }
  if (withdrawn) *withdrawn = f.withdrawing;
  if (f.withdrawing) result = QDialog::Rejected;
  if (box.windowHandle()) w->lastbox = box.windowHandle();
  w->frames.pop_back();
  // The keyboard goes back to the window that had it, where a window manager has not given it
  // to another; the kept keys follow it there.
  if (f.before && f.before->isVisible() && !QGuiApplication::focusWindow()) f.before->requestActivate();
  w->giveback(f);
  return result;
}

void whentypingstops(std::function<void()> ask) {
  watcher* w = thewatcher();
  if (!w) {
    ask();
    return;
  }
  w->afterthetyping.push_back(std::move(ask));
  w->startpause();
}

bool keystypedahead() {
  watcher* w = thewatcher();
  if (!w) return false;
  auto& g = w->givenback;
  g.erase(std::remove_if(g.begin(), g.end(), [](const auto& p) { return p.to.isNull(); }), g.end());
  return !g.empty() || w->replaying();
}

void settypingclock(std::function<qint64()> clock) {
  if (watcher* w = thewatcher()) w->setclock(std::move(clock));
}

qint64 typingclock() {
  watcher* w = thewatcher();
  return w ? w->now() : 0;
}

}  // namespace platform::qt
