#include "detailing/ui/dimsgridview.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <QRect>
#include <QWidget>

#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/gridactions.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/wmfplayer.h"

namespace detailing {

namespace {
// The screen's layout is in twips; the form shows 15 twips a pixel.
int px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }
// The room between the popup's rows and the picture below them (a sixth of an inch).
constexpr double popuppicturegap = 240;

// The letters column is bold.
class bolddelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->font.setBold(true);
  }
};
}  // namespace

dimsgridview::dimsgridview(QWidget* form) : QObject(form), form_(form) {
  grid_ = new platform::qt::qtgrid(form, &dd.Zgriddims);
  grid_->setObjectName("Zgriddims");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  // Rows take the height the layout gives them, below the header's default minimum too.
  grid_->verticalHeader()->setMinimumSectionSize(1);
  grid_->setFrameShape(QFrame::NoFrame);
  // The box has no scroll bars; a value is never cut to "..." but shown as far as it fits.
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setTextElideMode(Qt::ElideNone);
  grid_->setItemDelegateForColumn(0, new bolddelegate(grid_));
  grid_->hide();
  grid_->installEventFilter(this);
  picture_ = new platform::qt::pictureimage(form);
  picture_->setObjectName("imgBendpic");
  picture_->hide();
  // The grid view sets its own column widths and scrolls to the active cell when the model
  // changes; this listener runs after it and fits the columns to the box again.
  // The keyboard going from a value being typed to another control of the screen (a click in
  // the main grid) leaves the grid as it would from the grid itself: the cell editor's own
  // focus-out is not the grid's, so the grid would stay open and its wait go on.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (!ineditor_ || !old || !grid_->isAncestorOf(old) || !now) return;
    if (now == grid_ || grid_->isAncestorOf(now) || now->window() != grid_->window()) return;
    ineditor_ = false;
    // Once the focus change is told everywhere: the leave closes the editor, which the other
    // listeners of this change are still to hear of.
    QTimer::singleShot(0, this, [this] {
      QWidget* f = QApplication::focusWidget();
      if (ag.activecontrol != "Zgriddims" || (f && (f == grid_ || grid_->isAncestorOf(f)))) return;
      dd.Zgriddims.userleavecell(-1, -1);
      if (dd.Zgriddims.lostfocus) dd.Zgriddims.lostfocus();
      place();
    });
  });
  listener_ = dd.Zgriddims.addlistener([this](platform::gridchange what, int, int) {
    if (what == platform::gridchange::focus || what == platform::gridchange::shape) place();
    else fit();
  });
}

dimsgridview::~dimsgridview() { dd.Zgriddims.removelistener(listener_); }

bool dimsgridview::open() const { return ag.activecontrol == "Zgriddims" && dd.Zgriddims.maxrows() > 0; }

void dimsgridview::fit() {
  if (!open()) return;
  const auto& box = dg.controls["Zgriddims"];
  const int rows = dd.Zgriddims.maxrows();
  // The rows share the box's height.
  const int rowheight = std::max(1, px(box.rect.height / (rows + 0.125)));
  for (int r = 0; r < rows; ++r)
    if (grid_->rowHeight(r) != rowheight) grid_->setRowHeight(r, rowheight);
  // The letters and the values fill the box's width: the grid's column widths in characters of
  // its font would be wider than the box, and the view would scroll the letters out of sight.
  const int inner = std::max(2, grid_->width() - 2 * grid_->frameWidth());
  const int letters = std::min(inner / 3, grid_->charwidthpixels(1));
  if (grid_->columnWidth(0) != letters) grid_->setColumnWidth(0, letters);
  if (grid_->columnWidth(1) != inner - letters) grid_->setColumnWidth(1, inner - letters);
  grid_->horizontalScrollBar()->setValue(0);
  grid_->verticalScrollBar()->setValue(0);
}

void dimsgridview::place() {
  const auto& box = dg.controls["Zgriddims"];
  if (open()) {
    // Beside the line as the layout places it, but inside the screen: the screen beside the
    // drawing window is narrower than the layout's place for the grid, which would leave the
    // values cut off at its right edge.
    const int width = px(box.rect.width);
    const int left = std::max(0, std::min(px(box.rect.left), form_->width() - width));
    grid_->setGeometry(left, px(box.rect.top), width, px(box.rect.height));
    fit();
    grid_->raise();
    grid_->show();
    QWidget* f = QApplication::focusWidget();
    if (f != grid_ && !grid_->isAncestorOf(f)) grid_->setFocus();
  } else {
    grid_->hide();
  }
  const auto& pic = dg.controls["imgBendpic"];
  if (open() && pic.visible) {
    QRect at(px(pic.rect.left), px(pic.rect.top), px(pic.rect.width), px(pic.rect.height));
    // The popup's window grows below its strip of rows for the picture: it stands there, a
    // little below the rows, whatever height the rows have at this font.
    const QWidget* rows = dg.popupmode ? form_->findChild<QWidget*>("zgrid", Qt::FindDirectChildrenOnly) : nullptr;
    if (rows) at.moveTop(rows->geometry().bottom() + 1 + px(popuppicturegap));
    picture_->setGeometry(at);
    picture_->setpicture(dd.picture);
    picture_->raise();
    picture_->show();
  } else {
    picture_->hide();
  }
  if (placed) placed();
}

int dimsgridview::shownbottom() const {
  int bottom = -1;
  for (const QWidget* w : {static_cast<const QWidget*>(grid_), static_cast<const QWidget*>(picture_)})
    if (w->isVisibleTo(form_)) bottom = std::max(bottom, w->geometry().bottom());
  return bottom;
}

bool dimsgridview::eventFilter(QObject* watched, QEvent* event) {
  if (watched != grid_) return QObject::eventFilter(watched, event);
  // A message box or another window taking the keyboard for a while is no leave of the grid:
  // the popup stays open, and the grid has the keyboard again when the screen is back.
  if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
    if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return true;
  }
  // Typing a value opens the cell editor, which takes the focus from the grid and gives it back
  // when the value is done: that is still the grid's own focus, not a leave of the popup.
  if (event->type() == QEvent::FocusIn) {
    if (!ineditor_) Zgriddims_GotFocus();
    ineditor_ = false;
  }
  if (event->type() == QEvent::FocusOut) {
    QWidget* next = QApplication::focusWidget();
    ineditor_ = next && grid_->isAncestorOf(next);
    // The grid's own focus-out handler ends the popup's wait; hide once that has run.
    if (!ineditor_) QTimer::singleShot(0, this, [this] { place(); });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace detailing
