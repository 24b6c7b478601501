#include "platform/qt/typeahead.h"

#include "platform/qt/xkblocks.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform::qt {

namespace {

constexpr const char* nokeysproperty = "trilk_takesnokeys";

// An X key press or release as the X server sends it (the protocol's 32 bytes).
struct xkeyevent {
  std::uint8_t responsetype, keycode;
  std::uint16_t sequence;
  std::uint32_t time, root, event, child;
  std::int16_t rootx, rooty, eventx, eventy;
  std::uint16_t state;
  std::uint8_t samescreen, pad;
};

// The Qt key of an X keysym; the keys of the keyboard's character part are their character's.
int qtkeyof(unsigned long sym, const QString& text) {
  struct named {
    unsigned long sym;
    int key;
  };
  static const named names[] = {
      {0xff08, Qt::Key_Backspace}, {0xff09, Qt::Key_Tab},     {0xfe20, Qt::Key_Backtab},   {0xff0d, Qt::Key_Return},
      {0xff8d, Qt::Key_Enter},     {0xff1b, Qt::Key_Escape},  {0xffff, Qt::Key_Delete},    {0xff9f, Qt::Key_Delete},
      {0xff63, Qt::Key_Insert},    {0xff9e, Qt::Key_Insert},  {0xff50, Qt::Key_Home},      {0xff95, Qt::Key_Home},
      {0xff57, Qt::Key_End},       {0xff9c, Qt::Key_End},     {0xff51, Qt::Key_Left},      {0xff96, Qt::Key_Left},
      {0xff52, Qt::Key_Up},        {0xff97, Qt::Key_Up},      {0xff53, Qt::Key_Right},     {0xff98, Qt::Key_Right},
      {0xff54, Qt::Key_Down},      {0xff99, Qt::Key_Down},    {0xff55, Qt::Key_PageUp},    {0xff9a, Qt::Key_PageUp},
      {0xff56, Qt::Key_PageDown},  {0xff9b, Qt::Key_PageDown}, {0xff9d, Qt::Key_Clear},    {0xff67, Qt::Key_Menu},
      {0xffe1, Qt::Key_Shift},     {0xffe2, Qt::Key_Shift},   {0xffe3, Qt::Key_Control},   {0xffe4, Qt::Key_Control},
      {0xffe9, Qt::Key_Alt},       {0xffea, Qt::Key_Alt},     {0xfe03, Qt::Key_AltGr},     {0xffe5, Qt::Key_CapsLock},
      {0xff7f, Qt::Key_NumLock},   {0xff14, Qt::Key_ScrollLock}, {0xffeb, Qt::Key_Meta},   {0xffec, Qt::Key_Meta},
  };
  for (const named& n : names)
    if (n.sym == sym) return n.key;
  if (sym >= 0xffbe && sym <= 0xffd5) return Qt::Key_F1 + static_cast<int>(sym - 0xffbe);  // F1 to F24
  if (sym >= 0x20 && sym <= 0xff) return QChar(static_cast<char16_t>(sym)).toUpper().unicode();
  if (text.size() == 1 && text.at(0).isPrint()) return text.at(0).toUpper().unicode();  // the keypad's digits and signs
  return Qt::Key_unknown;
}

bool iskey(const QEvent* e) { return e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease; }

// A push button of the box on its way down (a letter clicks a message box's button a moment
// later): the box is being answered, and the next key is for what has the keyboard after it.
// Tool buttons are left out: a file dialog keeps the button of its view mode down to show the
// mode, and is not being answered.
bool beinganswered(const QWidget* box) {
  const auto buttons = box->findChildren<QPushButton*>();
  return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isDown(); });
}

// A box nobody asked for is read before it is answered: a key pressed in its first second on the
// screen was meant for what the detailer was typing into, not an answer to the box.
constexpr int readingms = 1000;

// Each pass that runs deferred work (a queued call, a deletion) before the next key goes out
// bounds the wait for work that keeps queueing more: past this many passes the key goes anyway.
constexpr int mostpasses = 200;

class keybuffer : public QObject, public QAbstractNativeEventFilter {
  // The keys typed before a box of failure could be read, kept until it has gone: those typed
  // before it came and those of its first second on the screen.
  struct asideset {
    QPointer<QWidget> box;
    unsigned long stamp = 0;  // the X server's time as it was about to show
    bool shown = false;
    bool exposed = false;  // on the screen, drawn
    unsigned long shownstamp = 0;  // the X server's time as it came on the screen
    QElapsedTimer shownclock;  // since it came on the screen, for keys that carry no X time
    bool posting = true;  // keys posted before the box came may still be on their way
    std::deque<std::unique_ptr<QEvent>> keys;
    std::vector<int> down;  // keys whose press is here and whose release is still to come
  };

  // The box came on the screen now (shown, then drawn: the later counts).
  void cameon(asideset& a) {
    a.shownstamp = display_ ? xservertime() : 0;
    a.shownclock.start();
  }

  // A key pressed before the box could be read: before it was on the screen or in its first
  // second there. Under X the server's stamp of the key says when it was pressed, however late
  // the key reaches the program; otherwise the moment it reaches it.
  static bool unread(const asideset& a, const std::uint32_t* xtime) {
    if (!a.box) return false;
    if (!a.shown) return true;
    if (xtime && a.shownstamp != 0) return static_cast<std::int32_t>(*xtime - static_cast<std::uint32_t>(a.shownstamp)) < readingms;
    return !a.shownclock.isValid() || a.shownclock.elapsed() < readingms;
  }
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
    // The screen typed in last, for the keys the window system sends while it focuses none of
    // the program's windows or one shown beside (a box is not kept: it is gone with its loop).
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
      if (w && !isbeside(w) && w->modality() == Qt::NonModal) last_ = w;
      if (w) connect(w, &QWindow::visibleChanged, this, &keybuffer::leaving, Qt::UniqueConnection);
    });
  }

  bool pending() const {
    return !keys_.empty() || settling_ ||
           std::any_of(asides_.begin(), asides_.end(), [](const std::unique_ptr<asideset>& a) { return !a->keys.empty(); });
  }

  // A box that tells of a failure comes up: what was typed before it is set aside for after it.
  void setaside(QWidget* box) {
    auto a = std::make_unique<asideset>();
    a->box = box;
    a->stamp = display_ ? xservertime() : 0;
    a->keys = std::move(keys_);
    keys_.clear();
    for (const std::unique_ptr<QEvent>& k : a->keys) track(*a, *k);
    asides_.push_back(std::move(a));
    // Keys already posted to a window were typed before the box, though not handed here yet:
    // they come before this mark, which the queue hands out in the order posted.
    QCoreApplication::postEvent(this, new QEvent(boundary_));
  }

  void drop() {
    std::erase_if(keys_, [](const std::unique_ptr<QEvent>& e) { return e->type() == QEvent::KeyPress; });
  }

  // On X every typed key comes in here, in the order the X server sends them, before the toolkit
  // turns it into an event for the window it thinks has the keyboard: a window under a box that
  // has not got the keyboard yet would drop it, and one that has gone would lose it.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (!display_ || type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xkeyevent*>(message);
    const int kind = e->responsetype & 0x7f;
    if (kind != 2 && kind != 3) return false;  // a key press or release
    unsigned long sym = 0;
    char bytes[16] = {};
    const int n = xkeylookup(display_, e->keycode, e->state, &sym, bytes, sizeof bytes - 1);
    QString text = QString::fromLatin1(bytes, n);
    const int key = qtkeyof(sym, text);
    if (key == Qt::Key_unknown && text.isEmpty()) return false;
    Qt::KeyboardModifiers mods;
    if (e->state & 1) mods |= Qt::ShiftModifier;
    if (e->state & 4) mods |= Qt::ControlModifier;
    if (e->state & 8) mods |= Qt::AltModifier;
    if (e->state & 0x40) mods |= Qt::MetaModifier;
    if (sym >= 0xff80 && sym <= 0xffbd) mods |= Qt::KeypadModifier;
    auto k = std::make_unique<QKeyEvent>(kind == 2 ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, e->keycode, sym,
                                         e->state, text);
    k->setTimestamp(e->time);
    // A key the server stamped before a box of failure showed, or in its first second on the
    // screen, was typed before it could be read: set aside.
    asideset* a = nullptr;
    const std::uint32_t pressed = e->time;
    for (const std::unique_ptr<asideset>& s : asides_)
      if (s->box && (e->time <= s->stamp || (kind == 2 && unread(*s, &pressed)))) {
        a = s.get();
        break;
      }
    if (!a) a = asidewithpress(*k);
    if (a) {
      track(*a, *k);
      a->keys.push_back(std::move(k));
      return true;
    }
    keys_.push_back(std::move(k));
    post();
    return true;
  }
  void readx() {
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) display_ = x11->display();
    if (display_) qApp->installNativeEventFilter(this);
  }
  QPointer<QWindow> handoff;

  // A window with the keyboard focus about to go (a box answered): the focus moves to the window
  // it came over before the window is taken off the screen. Left to the window server, the focus
  // would fall to no window until the window manager gives it to another, and the keys typed
  // meanwhile would reach no program: on a busy desktop the key after a box's answer was lost.
  void leaving(bool visible) {
    auto* w = qobject_cast<QWindow*>(sender());
    if (visible || !display_ || !w || !w->handle() || xfocuswindow(display_) != w->winId()) return;
    QWindow* next = showing(w->transientParent());
    if (!next) next = showing(last_);
    if (next && next != w && next->handle()) xfocusto(display_, next->winId());
  }

  void beside(QWindow* w, bool on) {
    std::erase_if(beside_, [w](const QPointer<QWindow>& b) { return !b || b == w; });
    if (on && w) beside_.emplace_back(w);
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MetaCall || e->type() == QEvent::DeferredDelete) stirred_ = true;
    // A click in a window shown beside is the user's own choice of it: it types there from now on.
    if (e->type() == QEvent::MouseButtonPress && o->isWindowType() && isbeside(static_cast<QWindow*>(o)))
      beside(static_cast<QWindow*>(o), false);
    if (e->type() == tick_) {
      ticking_ = false;
      step();
      return true;
    }
    if (e->type() == boundary_) {
      for (const std::unique_ptr<asideset>& a : asides_)
        if (a->posting) {
          a->posting = false;
          break;
        }
      return true;
    }
    if (!asides_.empty() && o->isWidgetType()) {
      if (e->type() == QEvent::Show)
        for (const std::unique_ptr<asideset>& a : asides_)
          if (a->box == o && !a->shown) {
            a->shown = true;
            cameon(*a);
          }
      if (e->type() == QEvent::Hide) giveback();
    }
    // Drawn on the screen at last (the window manager may take a while to map it): its first
    // second counts from here.
    if (!asides_.empty() && e->type() == QEvent::Expose && o->isWindowType() &&
        static_cast<QWindow*>(o)->isExposed())
      for (const std::unique_ptr<asideset>& a : asides_)
        if (a->box && a->shown && !a->exposed && a->box->windowHandle() == o) {
          a->exposed = true;
          cameon(*a);
        }
    if (!iskey(e) || !o->isWindowType()) return false;
    if (std::find(sending_.begin(), sending_.end(), e) != sending_.end()) return false;  // one of ours
    // A key posted before a box of failure came or pressed before it could be read, or the
    // release of a key set aside, goes with the keys set aside.
    asideset* a = nullptr;
    for (const std::unique_ptr<asideset>& s : asides_)
      if (s->posting || (e->type() == QEvent::KeyPress && unread(*s, nullptr))) {
        a = s.get();
        break;
      }
    if (!a) a = asidewithpress(*e);
    if (a) {
      track(*a, *e);
      a->keys.push_back(std::unique_ptr<QEvent>(e->clone()));
      return true;
    }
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
    // The focus the window system gave a window shown beside is not the user's: the keys go on
    // where they went.
    if (isbeside(w)) w = nullptr;
    if (handoff) {
      if (!handoff->isVisible() || w == handoff) handoff = nullptr;
      else return handoff;
    }
    if ((w = showing(w))) {
      last_ = w;
      return w;
    }
    // The window last typed in has gone (a box): the window it came over.
    return showing(last_);
  }

  // The window, or the nearest it came over that is still shown.
  static QWindow* showing(QWindow* w) {
    while (w && !w->isVisible()) w = w->transientParent();
    return w;
  }

  bool isbeside(const QWindow* w) const {
    return w && std::any_of(beside_.begin(), beside_.end(), [w](const QPointer<QWindow>& b) { return b == w; });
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

  // The keys set aside for boxes that have gone go back to the front of the buffer, ahead of
  // the keys typed after the boxes' answers, the oldest box's first.
  void giveback() {
    for (std::size_t i = 0; i < asides_.size();) {
      asideset& a = *asides_[i];
      if (a.box && (!a.shown || a.box->isVisible())) {
        ++i;
        continue;
      }
      std::deque<std::unique_ptr<QEvent>> keys = std::move(a.keys);
      for (std::unique_ptr<QEvent>& k : keys_) keys.push_back(std::move(k));
      keys_ = std::move(keys);
      asides_.erase(asides_.begin() + static_cast<std::ptrdiff_t>(i));
      post();
    }
  }

  // The set that holds the press of this key's release, if one does.
  asideset* asidewithpress(const QEvent& e) {
    if (e.type() != QEvent::KeyRelease) return nullptr;
    const int key = static_cast<const QKeyEvent&>(e).key();
    for (const std::unique_ptr<asideset>& a : asides_)
      if (std::find(a->down.begin(), a->down.end(), key) != a->down.end()) return a.get();
    return nullptr;
  }
  static void track(asideset& a, const QEvent& e) {
    const int key = static_cast<const QKeyEvent&>(e).key();
    if (e.type() == QEvent::KeyPress) a.down.push_back(key);
    else if (auto at = std::find(a.down.begin(), a.down.end(), key); at != a.down.end()) a.down.erase(at);
  }

  void step() {
    if (!asides_.empty()) giveback();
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

  std::vector<std::unique_ptr<asideset>> asides_;
  const QEvent::Type tick_ = static_cast<QEvent::Type>(QEvent::registerEventType());
  const QEvent::Type boundary_ = static_cast<QEvent::Type>(QEvent::registerEventType());
  void* display_ = nullptr;
  std::deque<std::unique_ptr<QEvent>> keys_;
  std::vector<const QEvent*> sending_;
  QPointer<QWindow> last_;
  std::vector<QPointer<QWindow>> beside_;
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
    b->readx();
  }
  return b;
}

}  // namespace

void installtypeahead() { (void)thebuffer(); }

bool keystypedahead() {
  keybuffer* b = thebuffer();
  return b && b->pending();
}

void droptypedahead() {
  if (keybuffer* b = thebuffer()) b->drop();
}

void answeredafter(QWidget* box) {
  if (keybuffer* b = thebuffer(); b && box) b->setaside(box);
}

void takesnokeys(QWidget* box) {
  if (box) box->setProperty(nokeysproperty, true);
}

void retirebox(QWidget* box) {
  if (!box) return;
  box->hide();
  QWindow* window = box->windowHandle();
  if (!window || QGuiApplication::focusWindow() != window) {
    box->deleteLater();
    return;
  }
  auto watch = std::make_shared<QMetaObject::Connection>();
  *watch = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, box, [box, window, watch](QWindow* now) {
    if (now == window) return;
    QObject::disconnect(*watch);
    box->deleteLater();
  });
}

void showsbeside(QWindow* window) {
  if (keybuffer* b = thebuffer()) b->beside(window, true);
}

void bringsforward(QWindow* window) {
  if (keybuffer* b = thebuffer()) b->beside(window, false);
}

void keyboardgoesto(QWindow* window) {
  if (keybuffer* b = thebuffer()) b->handoff = window;
}

}  // namespace platform::qt
