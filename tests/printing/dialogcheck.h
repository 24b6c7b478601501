#pragma once
// Checks a shown dialog as a person reads it at the default font: the window fits a 1366 x 768
// screen, and no caption, label or box is cut short of its text. Each finding is one line.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <string>

namespace dialogcheck {

inline std::string name(const QWidget* w) {
  const QString n = w->objectName();
  if (!n.isEmpty()) return n.toStdString();
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text().toStdString();
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text().toStdString();
  return w->metaObject()->className();
}

inline std::string clipped(const QWidget& window) {
  std::string found;
  if (window.frameGeometry().width() > 1366 || window.frameGeometry().height() > 768)
    found += "the window is " + std::to_string(window.frameGeometry().width()) + " x " +
             std::to_string(window.frameGeometry().height()) + "\n";
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window)) continue;
    QSize need;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)) {
      need = w->sizeHint();
    } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
      // The box shows its whole text (and at least two characters) inside its frame.
      const QString shown = e->text().isEmpty() ? QString("00") : e->text();
      need = QSize(e->fontMetrics().horizontalAdvance(shown) + 8, e->minimumSizeHint().height());
    } else {
      continue;
    }
    if (w->width() < need.width() || w->height() < need.height())
      found += "\"" + name(w) + "\" is " + std::to_string(w->width()) + " x " + std::to_string(w->height()) +
               ", needs " + std::to_string(need.width()) + " x " + std::to_string(need.height()) + "\n";
  }
  return found;
}

}  // namespace dialogcheck
