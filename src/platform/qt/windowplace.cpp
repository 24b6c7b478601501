#include "platform/qt/windowplace.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

namespace {

// The place waiting for its window to come on screen (one per window, the last asked for).
class pendingplace : public QObject {
 public:
  pendingplace(QWindow* window, QWidget* w) : QObject(window), widget_(w) {
    setObjectName(QStringLiteral("pendingplace"));
    window->installEventFilter(this);
  }
  void set(const QPoint& at, const QSize& size) {
    at_ = at;
    size_ = size;
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed()) return false;
    watched->removeEventFilter(this);
    setObjectName(QString());
    // By now Qt holds the manager's place, so the window moves where a move would have been
    // dropped as already done.
    if (widget_ && widget_->isVisible() && !widget_->isMaximized() && !widget_->isMinimized() &&
        !widget_->isFullScreen()) {
      widget_->resize(size_);
      widget_->move(at_);
    }
    deleteLater();
    return false;
  }

 private:
  QPointer<QWidget> widget_;
  QPoint at_;
  QSize size_;
};

}  // namespace

void placewindow(QWidget* w, const QPoint& at, const QSize& size) {
  w->resize(size);
  w->move(at);
  QWindow* shown = w->windowHandle();
  if (!shown || !w->isVisible() || shown->isExposed()) return;
  auto* pending = shown->findChild<pendingplace*>(QStringLiteral("pendingplace"), Qt::FindDirectChildrenOnly);
  if (!pending) pending = new pendingplace(shown, w);
  pending->set(at, size);
}

}  // namespace platform::qt
