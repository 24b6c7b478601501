#include "platform/qt/typeahead.h"

#include <QAbstractButton>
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
  }
  qint64 now() const { return clock_ ? clock_() : steady_.elapsed(); }
  void setclock(std::function<qint64()> clock) {
    clock_ = std::move(clock);
    moments_.reset();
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
    if (frames.empty()) {
      if (!key || returned) return false;
      // A key typed after a box was answered goes to the window the box came over, behind the
      // keys typed ahead of the box that are still going back there.
      QWindow* to = window;
      if (window == lastbox.data() && !window->isVisible() && lastbefore) to = lastbefore;
      if (replay_.empty() && to == window) return false;
      queue({order, to, std::unique_ptr<QEvent>(e->clone())});
      if (!timer_.isActive()) timer_.start();
      return true;
    }
    boxframe& f = *frames.back();
    QWindow* boxwindow = f.box ? f.box->windowHandle() : nullptr;
    if (!key && !f.flushing) return false;  // clicks on the box are its own; elsewhere Qt holds them off
    bool keep = f.flushing || returned || window != boxwindow;
    if (!keep) {
      const auto* k = static_cast<QKeyEvent*>(e);
      const int code = k->key();
      const qint64 typed = moments_.typedat(k->timestamp(), now());
      const bool unseen = typed < f.seen + reactionms;
      if (e->type() == QEvent::KeyPress) {
        keep = unseen || answered(f);
        (keep ? f.heldpresses : f.ownpresses).insert(code);
      } else if (f.heldpresses.erase(code) > 0) {
        keep = true;
      } else if (f.ownpresses.erase(code) == 0) {
        keep = unseen || answered(f);
      }
    } else if (key && !returned) {
      (void)moments_.typedat(static_cast<QKeyEvent*>(e)->timestamp(), now());
    }
    if (!keep) return false;
    QWindow* to = window == boxwindow ? f.before.data() : window;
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
      if (!to) continue;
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
  QTimer timer_;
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

int execbox(QDialog& box) {
  watcher* w = thewatcher();
  if (!w) return box.exec();
  boxframe f;
  f.box = &box;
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
  f.seen = w->now();
  const int result = box.exec();
  w->lastbox = box.windowHandle();
  w->frames.pop_back();
  // The keyboard goes back to the window that had it, where a window manager has not given it
  // to another; the kept keys follow it there.
  if (f.before && f.before->isVisible() && !QGuiApplication::focusWindow()) f.before->requestActivate();
  w->giveback(f);
  return result;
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
