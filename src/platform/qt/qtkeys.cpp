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

namespace platform::qt {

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
  platform::setlockkeyreader([](platform::lockkey) { return false; });
}

}  // namespace platform::qt
