#include "platform/qt/typeahead.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace platform::qt {

namespace {

constexpr const char* nokeysproperty = "trilk_takesnokeys";

bool iskey(const QEvent* e) { return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease; }

// A button of the box on its way down (a letter clicks a message box's button a moment later):
// the box is being answered, and the next key is for what has the keyboard after it.
bool beinganswered(const QWidget* box) {
  const auto buttons = box->findChildren<QAbstractButton*>();
  return std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isDown(); });
}

// Each pass that runs deferred work (a queued call, a deletion) before the next key goes out
// bounds the wait for work that keeps queueing more: past this many passes the key goes anyway.
constexpr int mostpasses = 200;

class keybuffer : public QObject {
 public:
  keybuffer() {
    retry_.setSingleShot(true);
    retry_.setInterval(5);
    connect(&retry_, &QTimer::timeout, this, [this] { post(); });
    if (auto* d = QAbstractEventDispatcher::instance()) {
      connect(d, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        // The innermost loop running waits for input: what was being handled is done.
        waiting_ = true;
        waitlevel_ = QThread::currentThread()->loopLevel();
        if ((!keys_.empty() || settling_) && !retry_.isActive()) post();
      });
      connect(d, &QAbstractEventDispatcher::awake, this, [this] { waiting_ = false; });
    }
  }

  bool pending() const { return !keys_.empty() || settling_; }
  QPointer<QWindow> handoff;

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MetaCall || e->type() == QEvent::DeferredDelete) stirred_ = true;
    if (e->type() == tick_) {
      ticking_ = false;
      step();
      return true;
    }
    if (!iskey(e) || !o->isWindowType()) return false;
    if (std::find(sending_.begin(), sending_.end(), e) != sending_.end()) return false;  // one of ours
    auto* window = static_cast<QWindow*>(o);
    // Straight through only when nothing is waiting and the key is for the window it was sent to.
    if (keys_.empty() && !settling_ && idle() && keyboardwindow() == window && canhand(*e)) {
      settle();
      return false;
    }
    keys_.push_back(std::unique_ptr<QEvent>(e->clone()));
    post();
    return true;
  }

 private:
  // Directly inside the loop that waits for input, not in a pass of events inside a handler.
  bool idle() const { return waiting_ && QThread::currentThread()->loopLevel() == waitlevel_; }

  // What has the keyboard now: a box or screen that is up, else the window the program handed
  // the keyboard to, else the window with the focus (a window that has gone gives way to the
  // one it came over).
  QWindow* keyboardwindow() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
    if (QWidget* modal = QApplication::activeModalWidget()) {
      handoff = nullptr;
      return modal->windowHandle();
    }
    QWindow* w = QGuiApplication::focusWindow();
    if (handoff) {
      if (!handoff->isVisible() || w == handoff) handoff = nullptr;
      else return handoff;
    }
    while (w && !w->isVisible()) w = w->transientParent();
    if (w) {
      last_ = w;
      return w;
    }
    if (last_ && last_->isVisible()) return last_;
    return nullptr;
  }

  // A key goes out only to a box that takes keys and is not being answered already; releases
  // always go, so a button held by a key's press is let go.
  bool canhand(const QEvent& e) const {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return true;
    if (modal->property(nokeysproperty).toBool()) return false;
    return e.type() == QEvent::KeyRelease || !beinganswered(modal);
  }

  // After a key, the deferred work it set going runs before the next key is taken.
  void settle() {
    settling_ = true;
    passes_ = 0;
    stirred_ = false;
    post();
  }

  void post() {
    if (ticking_) return;
    ticking_ = true;
    QCoreApplication::postEvent(this, new QEvent(tick_), Qt::LowEventPriority);
  }

  void step() {
    if (!idle()) return;  // the next wait of a loop for input posts again
    if (settling_) {
      if (stirred_ && ++passes_ < mostpasses) {
        stirred_ = false;
        post();
        return;
      }
      settling_ = false;
    }
    if (keys_.empty()) return;
    QWindow* to = keyboardwindow();
    if (!to || !canhand(*keys_.front())) {
      // No window has the keyboard yet (a screen still coming up) or the box up takes no keys:
      // look again shortly.
      if (!retry_.isActive()) retry_.start();
      return;
    }
    std::unique_ptr<QEvent> e = std::move(keys_.front());
    keys_.pop_front();
    focusfirstfield(to);
    settle();
    sending_.push_back(e.get());
    QCoreApplication::sendEvent(to, e.get());
    sending_.erase(std::find(sending_.begin(), sending_.end(), e.get()));
  }

  // A box that has not been given the keyboard by the window system yet has no focus of its
  // own: its text field takes the typing, as it would once the box is active.
  static void focusfirstfield(QWindow* to) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->windowHandle() != to || modal->focusWidget()) return;
    for (QLineEdit* field : modal->findChildren<QLineEdit*>())
      if (field->isVisibleTo(modal) && field->isEnabled()) {
        field->setFocus(Qt::OtherFocusReason);
        return;
      }
  }

  const QEvent::Type tick_ = static_cast<QEvent::Type>(QEvent::registerEventType());
  std::deque<std::unique_ptr<QEvent>> keys_;
  std::vector<const QEvent*> sending_;
  QPointer<QWindow> last_;
  QTimer retry_;
  bool waiting_ = false;
  int waitlevel_ = -1;
  bool ticking_ = false;
  bool settling_ = false;
  bool stirred_ = false;
  int passes_ = 0;
};

keybuffer* thebuffer() {
  static QPointer<keybuffer> b;
  if (!b && qApp) {
    b = new keybuffer;
    b->setParent(qApp);
    qApp->installEventFilter(b);
  }
  return b;
}

}  // namespace

void installtypeahead() { (void)thebuffer(); }

bool keystypedahead() {
  keybuffer* b = thebuffer();
  return b && b->pending();
}

void takesnokeys(QWidget* box) {
  if (box) box->setProperty(nokeysproperty, true);
}

void keyboardgoesto(QWindow* window) {
  if (keybuffer* b = thebuffer()) b->handoff = window;
}

}  // namespace platform::qt
