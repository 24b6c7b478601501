#include "detailing/ui/dimsgridview.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <QWidget>

#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/gridactions.h"
#include "platform/qt/qtgrid.h"
#include "platform/qt/wmfplayer.h"

namespace detailing {

namespace {
// The screen's layout is in twips; the form shows 15 twips a pixel.
int px(double twips) { return static_cast<int>(twips / 15.0 + 0.5); }
}  // namespace

dimsgridview::dimsgridview(QWidget* form) : QObject(form), form_(form) {
  grid_ = new platform::qt::qtgrid(form, &dd.Zgriddims);
  grid_->setObjectName("Zgriddims");
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->hide();
  grid_->installEventFilter(this);
  picture_ = new platform::qt::pictureimage(form);
  picture_->setObjectName("imgBendpic");
  picture_->hide();
  listener_ = dd.Zgriddims.addlistener([this](platform::gridchange what, int, int) {
    if (what == platform::gridchange::focus || what == platform::gridchange::shape) place();
  });
}

dimsgridview::~dimsgridview() { dd.Zgriddims.removelistener(listener_); }

void dimsgridview::place() {
  const auto& box = dg.controls["Zgriddims"];
  const bool open = ag.activecontrol == "Zgriddims" && dd.Zgriddims.maxrows() > 0;
  if (open) {
    grid_->setGeometry(px(box.rect.left), px(box.rect.top), px(box.rect.width), px(box.rect.height));
    QFont bold = grid_->font();
    bold.setBold(true);
    for (int r = 1; r <= dd.Zgriddims.maxrows(); ++r) {
      grid_->setRowHeight(r - 1, px(box.rect.height / (dd.Zgriddims.maxrows() + 0.125)));
      if (auto* m = grid_->model()) m->setData(m->index(r - 1, dd.boldcolumn - 1), bold, Qt::FontRole);
    }
    // The letters column and the value column fill the box; the box has no scroll bars.
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setColumnWidth(0, grid_->charwidthpixels(2) + 6);
    grid_->setColumnWidth(1, std::max(10, px(box.rect.width) - grid_->columnWidth(0) - 2));
    grid_->horizontalScrollBar()->setValue(0);
    grid_->raise();
    grid_->show();
    QWidget* f = QApplication::focusWidget();
    if (f != grid_ && !grid_->isAncestorOf(f)) grid_->setFocus();
  } else {
    grid_->hide();
  }
  const auto& pic = dg.controls["imgBendpic"];
  if (open && pic.visible) {
    picture_->setGeometry(px(pic.rect.left), px(pic.rect.top), px(pic.rect.width), px(pic.rect.height));
    picture_->setpicture(dd.picture);
    picture_->raise();
    picture_->show();
  } else {
    picture_->hide();
  }
}

bool dimsgridview::eventFilter(QObject* watched, QEvent* event) {
  if (watched != grid_) return QObject::eventFilter(watched, event);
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
