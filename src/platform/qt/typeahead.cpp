#include "platform/qt/typeahead.h"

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

// One box that is up, innermost last.
struct boxframe {
  QPointer<QDialog> box;
  QPointer<QWindow> before;  // the window that had the keyboard when the box was asked for
  bool flushing = false;     // taking in what is on its way before the box shows
  qint64 shown = 0;
  struct kept {
    QPointer<QWindow> to;
    std::unique_ptr<QEvent> event;
  };
  std::vector<kept> keys;
  std::set<int> heldpresses;  // keys whose press was kept: their release is kept too
};

class watcher : public QObject {
 public:
  watcher() {
    clock_.start();
    timer_.setInterval(8);
    connect(&timer_, &QTimer::timeout, this, [this] { replaynext(); });
  }
  qint64 now() const { return clock_.elapsed(); }

  std::vector<boxframe*> frames;
  QPointer<QWindow> lastbefore, lastbox;
  // Events given back and not yet delivered, with their window.
  std::vector<std::pair<const QEvent*, QPointer<QWindow>>> givenback;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (!o->isWindowType()) {
      if (!frames.empty() && e->type() == QEvent::WindowActivate && o == frames.back()->box.data())
        frames.back()->shown = now();  // the box has the keyboard: it can be seen from now on
      return false;
    }
    const bool key = iskey(e);
    if (!key && !isclick(e)) return false;
    auto* window = static_cast<QWindow*>(o);
    bool returned = false;
    for (auto it = givenback.begin(); it != givenback.end(); ++it)
      if (it->first == e) {
        givenback.erase(it);
        returned = true;
        break;
      }
    const qint64 t = now();
    qint64 gap = t - lastpress_;
    if (e->type() == QEvent::KeyPress) lastpress_ = t;
    if (frames.empty()) return false;
    boxframe& f = *frames.back();
    QWindow* boxwindow = f.box ? f.box->windowHandle() : nullptr;
    bool keep = f.flushing || returned || window != boxwindow;
    if (!key && !f.flushing) return false;  // clicks on the box are its own; elsewhere Qt holds them off
    if (!keep) {
      const int code = static_cast<QKeyEvent*>(e)->key();
      if (e->type() == QEvent::KeyPress) {
        keep = t - f.shown < boxunseenms || gap < burstgapms;
        if (keep) f.heldpresses.insert(code);
      } else {
        keep = f.heldpresses.erase(code) > 0;
      }
    }
    if (!keep) return false;
    QWindow* to = window == boxwindow ? f.before.data() : window;
    f.keys.push_back({to, std::unique_ptr<QEvent>(e->clone())});
    return true;
  }

  // The keys kept by a box go back to their windows one at a time, a few milliseconds apart,
  // so that what each one sets going (a cell's commit, the move after Enter) is done before the
  // next arrives, as it would be between a person's keys.
  void giveback(boxframe& f) {
    for (auto& k : f.keys) replay_.push_back(std::move(k));
    f.keys.clear();
    if (!replay_.empty() && !timer_.isActive()) timer_.start();
  }
  bool replaying() const { return !replay_.empty(); }

 private:
  void replaynext() {
    if (!frames.empty()) return;  // a box is up: the keys wait until it is answered
    while (!replay_.empty()) {
      boxframe::kept k = std::move(replay_.front());
      replay_.pop_front();
      QWindow* to = k.to ? k.to.data() : QGuiApplication::focusWindow();
      if (!to) continue;
      QEvent* e = k.event.release();
      givenback.emplace_back(e, to);
      QCoreApplication::postEvent(to, e);
      break;
    }
    if (replay_.empty()) timer_.stop();
  }
  QElapsedTimer clock_;
  qint64 lastpress_ = -1000000;
  QTimer timer_;
  std::deque<boxframe::kept> replay_;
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
  f.shown = w->now();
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
  g.erase(std::remove_if(g.begin(), g.end(), [](const auto& p) { return p.second.isNull(); }), g.end());
  return !g.empty() || w->replaying();
}

}  // namespace platform::qt
