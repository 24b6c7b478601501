#include "platform/qt/qtkeys.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/os.h"
#include "platform/text.h"

#include <QGuiApplication>

#include <array>
#include <memory>

#include "platform/qt/xkblocks.h"

namespace platform::qt {

namespace {

int index(lockkey key) { return key == lockkey::capslock ? 0 : key == lockkey::numlock ? 1 : 2; }

int xkey(lockkey key) { return index(key); }

}  // namespace

void installqtkeys() {
  platform::setsendtext([](const std::string& text) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    // Each character as typed; nothing in the text is read as a key name or a modifier.
    const QString chars = QString::fromStdString(platform::cp1252toutf8(text));
    for (const QChar c : chars) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(target, &release);
    }
  });
  platform::setscreenpicturetaker([](bool activewindow) {
    QPixmap picture;
    if (QWidget* w = activewindow ? QApplication::activeWindow() : nullptr) picture = w->grab();
    else if (QScreen* s = QApplication::primaryScreen()) picture = s->grabWindow(0);
    if (!picture.isNull()) QApplication::clipboard()->setPixmap(picture);
  });
  void* display = nullptr;
  if (auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) display = x11->display();
  if (display && xkbready(display)) {
    platform::setlockkeyreader([display](lockkey key) { return xlockon(display, xkey(key)); });
    platform::setlockkeytoggler([display](lockkey key) { xlocktoggle(display, xkey(key)); });
  } else {
    // No window system that tells the lock keys: the program's own state of them.
    auto states = std::make_shared<std::array<bool, 3>>();
    platform::setlockkeyreader([states](lockkey key) { return (*states)[static_cast<std::size_t>(index(key))]; });
    platform::setlockkeytoggler([states](lockkey key) {
      auto& on = (*states)[static_cast<std::size_t>(index(key))];
      on = !on;
    });
  }
}

}  // namespace platform::qt
