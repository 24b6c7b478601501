#include "detailing/ui/functionlistview.h"

#include "platform/qt/fonts.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

#include "detailing/functiongrid/functiongrid.h"
#include "platform/text.h"

namespace detailing {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
}  // namespace

functionlistview::functionlistview(QWidget* form) : QListWidget(form) {
  setObjectName("lstFunctioncodes");
  setSelectionMode(QAbstractItemView::MultiSelection);
  setUniformItemSizes(true);
  setSpacing(0);
  hide();
  // The selection is the picker's: the waiting pick reads it on its next pass.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (syncing_) return;
    const int rows = std::min(count(), static_cast<int>(fcg.lstselected.size()));
    for (int r = 0; r < rows; ++r) fcg.lstselected[static_cast<std::size_t>(r)] = item(r)->isSelected();
  });
}

double functionlistview::pixelspertwip() const {
  const QWidget* w = parentWidget() ? parentWidget() : this;
  return w->logicalDpiY() / 1440.0;
}

void functionlistview::fill() {
  syncing_ = true;
  clear();
  for (const auto& r : fcg.lstrows) addItem(qs(r));
  shown_ = fcg.lstrows;
  syncing_ = false;
}

void functionlistview::showselection() {
  syncing_ = true;
  for (int r = 0; r < count(); ++r) {
    const bool on = r < static_cast<int>(fcg.lstselected.size()) && fcg.lstselected[static_cast<std::size_t>(r)];
    if (item(r)->isSelected() != on) item(r)->setSelected(on);
  }
  syncing_ = false;
}

void functionlistview::place() {
  if (!fcg.lstvisible) {
    if (!isVisible()) return;
    // The keyboard goes back where it was before the pick. The window's own focus counts too:
    // while another window is the active one (the pick began before the window system made
    // this one active, or the user went elsewhere) it is where the keys go on coming back.
    const bool hadfocus = hasFocus() || window()->focusWidget() == this;
    hide();
    if (hadfocus && before_) before_->setFocus(Qt::OtherFocusReason);
    before_ = nullptr;
    return;
  }
  // Each pick fills the list anew, its cursor on the heading row.
  const bool appearing = !isVisible();
  if (appearing || shown_ != fcg.lstrows) fill();
  showselection();
  const double ppt = pixelspertwip();
  const int rows = std::max(1, count());
  const int height = std::max(rows, static_cast<int>(std::lround(fcg.lstrect.height * ppt)));
  // The rows share the list's height, as the pointer-to-row rule of the right button assumes.
  const int rowpixels = std::max(1, (height - 2 * frameWidth()) / rows);
  QFont f = platform::qt::screenfont(qs(fcg.lstfont.empty() ? std::string("courier") : fcg.lstfont));
  f.setPixelSize(std::max(6, rowpixels - 2));
  if (font() != f) setFont(f);
  for (int r = 0; r < count(); ++r) item(r)->setSizeHint(QSize(-1, rowpixels));
  const QWidget* form = parentWidget();
  int left = static_cast<int>(std::lround(fcg.lstrect.left * ppt));
  int top = static_cast<int>(std::lround(fcg.lstrect.top * ppt));
  int width = static_cast<int>(std::lround(fcg.lstrect.width * ppt));
  int shownheight = height;
  if (form) {
    // Kept inside the screen; a list cut short scrolls.
    left = std::clamp(left, 0, std::max(0, form->width() - 1));
    width = std::min(width, std::max(1, form->width() - left));
    top = std::clamp(top, 0, std::max(0, form->height() - 1));
    shownheight = std::min(height, std::max(1, form->height() - top));
  }
  setGeometry(left, top, width, shownheight);
  if (appearing) {
    before_ = QApplication::focusWidget();
    if (!before_) before_ = window()->focusWidget();
    // A cell editor goes when its typing is handed in: the keyboard goes back to its grid.
    if (before_ && before_->parentWidget())
      if (auto* view = qobject_cast<QAbstractItemView*>(before_->parentWidget()->parentWidget());
          view && before_->parentWidget() == view->viewport())
        before_ = view;
    show();
    raise();
    if (count() > 0 && !currentItem()) {
      syncing_ = true;
      setCurrentRow(0, QItemSelectionModel::NoUpdate);
      syncing_ = false;
    }
    setFocus(Qt::OtherFocusReason);
  }
  raise();
}

void functionlistview::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  if (fcg.lstvisible) lstFunctioncodes_GotFocus();
}

void functionlistview::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  if (fcg.lstvisible && isVisible()) lstFunctioncodes_LostFocus();
}

void functionlistview::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) {
    QListWidget::mousePressEvent(event);
    return;
  }
  // The pointer in twips from the list's top, by the row it stands on as the list shows it
  // (scrolled or not), so that the row height rule finds that row.
  const QPoint at = event->position().toPoint();
  const QModelIndex i = indexAt(at);
  const int rows = std::max<int>(1, static_cast<int>(fcg.lstrows.size()));
  const double rowtwips = fcg.lstrect.height / rows;
  double y = -1;
  if (i.isValid()) {
    const QRect r = visualRect(i);
    const double within = r.height() > 0 ? std::clamp(static_cast<double>(at.y() - r.top()) / r.height(), 0.0, 0.999) : 0.5;
    y = (i.row() + within) * rowtwips;
  }
  int shift = 0;
  if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
  if (event->modifiers() & Qt::ControlModifier) shift |= 2;
  if (event->modifiers() & Qt::AltModifier) shift |= 4;
  lstFunctioncodes_MouseDown(2, shift, at.x() / pixelspertwip(), y);
  showselection();
  event->accept();
}

void functionlistview::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const int r = currentRow();
    if (r >= 0 && r < static_cast<int>(fcg.lstselected.size())) {
      fcg.lstselected[static_cast<std::size_t>(r)] = true;
      showselection();
    }
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    lstFunctioncodes_LostFocus();
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace detailing
