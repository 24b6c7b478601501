#include "detailing/ui/flowlayout.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace detailing {

flowlayout::flowlayout(QWidget* parent) : QLayout(parent) {}

flowlayout::~flowlayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void flowlayout::addItem(QLayoutItem* item) { items_.append(item); }

int flowlayout::gap() const {
  // The spacing of the layout it sits in, or the style's.
  const int s = spacing();
  return s >= 0 ? s : 6;
}

QLayoutItem* flowlayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* flowlayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QSize flowlayout::minimumSize() const {
  // As narrow as the widest item: everything else wraps.
  QSize least(0, 0);
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) least = least.expandedTo(item->minimumSize().expandedTo(item->sizeHint()));
  const QMargins m = contentsMargins();
  least.rwidth() += m.left() + m.right();
  least.setHeight(sizeHint().height());
  return least;
}

QSize flowlayout::sizeHint() const {
  // Everything on one row.
  int width = 0, height = 0, shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
    ++shown;
  }
  if (shown > 1) width += (shown - 1) * gap();
  const QMargins m = contentsMargins();
  width += m.left() + m.right();
  // The rows as laid at the width last given (one row until then).
  if (width_ >= 0 && width_ < width) return {width, arrange(QRect(0, 0, width_, 0), false)};
  return {width, shown ? height + m.top() + m.bottom() : 0};
}

void flowlayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const int before = sizeHint().height();
  width_ = rect.width();
  arrange(rect, true);
  // More or fewer rows at the new width: the layouts above ask again (once; at the same width
  // the rows stay as they are).
  if (sizeHint().height() != before) invalidate();
}

int flowlayout::arrange(const QRect& rect, bool place) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.marginsRemoved(m);
  const int gap = this->gap();
  std::vector<QLayoutItem*> row;
  int y = area.top();
  auto finishrow = [&] {
    if (row.empty()) return;
    int height = 0;
    for (QLayoutItem* item : row) height = std::max(height, item->sizeHint().height());
    if (place) {
      // The left items from the left edge, the right ones (in their order) ending at the right.
      int left = area.left();
      int rightwidth = 0;
      for (QLayoutItem* item : row)
        if (item->alignment() & Qt::AlignRight) rightwidth += item->sizeHint().width() + gap;
      int right = std::max(area.left(), area.right() + 1 - rightwidth + gap);
      for (QLayoutItem* item : row) {
        const QSize s = item->sizeHint();
        const int top = y + (height - s.height()) / 2;
        if (item->alignment() & Qt::AlignRight) {
          item->setGeometry(QRect(right, top, s.width(), s.height()));
          right += s.width() + gap;
        } else {
          item->setGeometry(QRect(left, top, s.width(), s.height()));
          left += s.width() + gap;
        }
      }
    }
    y += height + gap;
    row.clear();
  };
  int used = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const int width = item->sizeHint().width();
    if (!row.empty() && used + gap + width > area.width()) {
      finishrow();
      used = 0;
    }
    used += (row.empty() ? 0 : gap) + width;
    row.push_back(item);
  }
  finishrow();
  const int height = y == area.top() ? 0 : y - gap - area.top();
  return height + m.top() + m.bottom();
}

}  // namespace detailing
