#include "detailing/ui/functiongridview.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridstate.h"
#include "detailing/gridactions.h"
#include "detailing/ui/functionlistview.h"
#include "platform/qt/qtgrid.h"
#include "platform/text.h"

namespace detailing {

namespace {

const fcncellformat* cellformat(const QModelIndex& index) {
  const auto f = fcg.cellformats.find({index.row() + 1, index.column() + 1});
  return f == fcg.cellformats.end() ? nullptr : &f->second;
}

// The page layout formats its value cells one by one (alignment and edit length), which the
// column-wide formats of the grid cannot say.
class cellformatdelegate : public platform::qt::griddelegate {
 public:
  explicit cellformatdelegate(QObject* parent) : griddelegate(fcg.zgridfcn, parent) {}

 protected:
  int editlength(const QModelIndex& index) const override {
    const auto* f = cellformat(index);
    return f ? f->maxlength : griddelegate::editlength(index);
  }
  std::optional<platform::gridalign> cellalign(const QModelIndex& index) const override {
    if (const auto* f = cellformat(index)) return f->align;
    return std::nullopt;
  }
  // Enter in a cell's editor hands the text in and then goes on to the grid as a key of its own,
  // so that the grid's key handling and its move to the next cell follow every typed answer.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        auto* view = qobject_cast<QWidget*>(parent());
        const int key = k->key();
        const auto modifiers = k->modifiers();
        const QString text = k->text();
        // A check's message box runs the events while the commit is under way: the editor, or
        // the grid, may be gone when it returns.
        QPointer<QLineEdit> alive(editor);
        QPointer<QWidget> grid(view);
        emit commitData(editor);
        // A confirmed grid has handed the keyboard to the main grid, which closed the editor.
        if (alive && alive->hasFocus()) emit closeEditor(alive.data(), QAbstractItemDelegate::NoHint);
        if (grid && !fcg.tfzgridfcndone && fcg.zgridfcn.visible() && grid->hasFocus()) {
          QKeyEvent copy(QEvent::KeyPress, key, modifiers, text);
          QApplication::sendEvent(grid.data(), &copy);
        }
        return true;
      }
    }
    return griddelegate::eventFilter(object, event);
  }
};

}  // namespace

functiongridview::functiongridview(QWidget* form) : QObject(form), form_(form) {
  grid_ = new platform::qt::qtgrid(form, &fcg.zgridfcn);
  grid_->setObjectName("zgridfcn");
  grid_->setItemDelegate(new cellformatdelegate(grid_));
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionsClickable(false);
  grid_->setentermovesdown(true);  // the page layout's columns are answered top to bottom
  grid_->hide();
  grid_->installEventFilter(this);
  list_ = new functionlistview(form);
  listener_ = fcg.zgridfcn.addlistener([this](platform::gridchange what, int, int) {
    if (what == platform::gridchange::shape || what == platform::gridchange::column) place();
    if (what == platform::gridchange::focus) {
      place();
      if (grid_->isVisible()) grid_->setFocus(Qt::OtherFocusReason);
    }
    if (what == platform::gridchange::activecell || what == platform::gridchange::focus) showprompt();
  });
  // While a function line is edited or a code is picked, the dialogue waits for the grid or the
  // list to be left; each pass of that wait lets the window's events run, sleeping briefly
  // instead of spinning.
  headlesswait_ = fcg.windowwaitpass;
  fcg.windowwaitpass = [this] {
    place();
    ++passes_;
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
    --passes_;
    place();
  };
  headlesslist_ = fcg.listshownorhidden;
  fcg.listshownorhidden = [this] { list_->place(); };
  // A screen closed during a wait is not taken apart under the dialogue that waited.
  if (QWidget* w = form_->window()) w->installEventFilter(this);
  // A click elsewhere on the screen while a cell's editor is open leaves the grid as a click
  // with no editor open does: the editor, not the grid, had the focus, so the grid's own
  // focus-out never comes. A message box or another window taking the keyboard is no leave.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (!old || !now || old == grid_ || !grid_->isAncestorOf(old)) return;
    if (now == grid_ || grid_->isAncestorOf(now) || now->window() != grid_->window()) return;
    if (!open()) return;
    zgridfcn_LostFocus();
    QTimer::singleShot(0, this, [this] { place(); });
  });
}

functiongridview::~functiongridview() {
  fcg.zgridfcn.removelistener(listener_);
  fcg.windowwaitpass = headlesswait_;
  fcg.listshownorhidden = headlesslist_;
}

bool functiongridview::open() const {
  return fcg.zgridfcn.visible() && fcg.zgridfcn.maxrows() > 0 && fcg.zgridfcn.maxcols() > 0 && !fcg.tfzgridfcndone;
}

double functiongridview::pixelspertwip() const { return form_->logicalDpiY() / 1440.0; }

int functiongridview::px(double twips) const { return static_cast<int>(std::lround(twips * pixelspertwip())); }

QTableView* functiongridview::mainview() const {
  for (auto* v : form_->findChildren<QTableView*>(QString(), Qt::FindDirectChildrenOnly))
    if (v->objectName() == "zgrid") return v;
  return nullptr;
}

void functiongridview::keepbuttonrow() {
  // The old screen placed its controls by position: the top buttons hidden under the grid leave
  // their row in place, so the main grid does not move up under it (the popup layout has no row).
  for (const auto& name : topbuttonnames) {
    auto* b = form_->findChild<QPushButton*>(QString::fromStdString(name));
    if (!b) continue;
    QSizePolicy p = b->sizePolicy();
    if (p.retainSizeWhenHidden() == !dg.popupmode) continue;
    p.setRetainSizeWhenHidden(!dg.popupmode);
    b->setSizePolicy(p);
  }
}

int functiongridview::rowlayouttop(int height) const {
  QTableView* main = mainview();
  const int rows = main && main->model() ? main->model()->rowCount() : 0;
  if (rows < 1) return std::max(0, px(fcg.rect.top));
  // The layout's top puts the grid's lower edge on the top of main-grid row k (the typed row,
  // or three rows further down with setup line 246); the rows of this screen are measured.
  const int k = static_cast<int>(std::lround((fcg.rect.top / 144.0 + 2.81) / 1.99));
  auto rowtop = [&](int row) {
    int y;
    if (row <= rows) {
      y = main->rowViewportPosition(std::max(0, row - 1)) + (row < 1 ? (row - 1) * main->rowHeight(0) : 0);
    } else {
      y = main->rowViewportPosition(rows - 1) + main->rowHeight(rows - 1) * (row - rows + 1);
    }
    return main->viewport()->mapTo(form_, QPoint(0, y)).y();
  };
  const int r = std::clamp(dg.zgrid.activerow(), 1, rows);
  int top = rowtop(k) - height;
  // The typed row stays in sight: a grid meant below it starts under it, and where no room is
  // left above it the grid goes below it.
  if (k > r) top = std::max(top, rowtop(r + 1));
  if (top < 0) top = rowtop(r + 1);
  return top;
}

void functiongridview::showprompt() {
  if (!open()) return;
  const std::string text = zgridfcncellprompt(fcg.zgridfcn.activecol(), fcg.zgridfcn.activerow());
  if (text.empty()) return;
  if (!prompting_) savedprompt_ = dg.FieldPrompt;
  prompting_ = true;
  shownprompt_ = text;
  dg.FieldPrompt = text;
  if (auto* label = form_->findChild<QLabel*>("FieldPrompt"))
    label->setText(QString::fromStdString(platform::cp1252toutf8(text)));
}

QRect functiongridview::area() const {
  const QRect form(QPoint(0, 0), QSize(std::max(1, form_->width()), std::max(1, form_->height())));
  QTableView* main = mainview();
  // The popup strip's grid is a few rows: there the grid has the window.
  if (!main || !main->isVisible() || dg.popupmode) return form;
  const QRect r(main->mapTo(form_, QPoint(0, 0)), main->size());
  return r.intersected(form).isEmpty() ? form : r.intersected(form);
}

void functiongridview::place() {
  // The main grid's box changes when the status line's note takes more or fewer lines: the open
  // grid is laid in it again, so its rows stay whole and the page never scrolls under a click.
  if (QTableView* main = mainview(); main && main != watchedmain_) {
    main->installEventFilter(this);
    watchedmain_ = main;
  }
  list_->place();
  keepbuttonrow();
  if (!open()) {
    grid_->hide();
    placed_ = QRect();
    if (prompting_) {
      // The main grid's prompt comes back, unless something has said something else meanwhile.
      prompting_ = false;
      if (dg.FieldPrompt == shownprompt_) dg.FieldPrompt = savedprompt_;
      if (auto* label = form_->findChild<QLabel*>("FieldPrompt"))
        label->setText(QString::fromStdString(platform::cp1252toutf8(dg.FieldPrompt)));
    }
    return;
  }
  auto& g = fcg.zgridfcn;
  const bool header = fcg.headershown;
  grid_->horizontalHeader()->setVisible(header);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The layout's size is the old screen's; the grid is made at least large enough for its
  // captions and rows in the font shown here, and kept inside the form.
  int columns = 0;
  for (int c = 0; c < g.maxcols(); ++c) columns += grid_->columnWidth(c);
  const int frame = 2 * grid_->frameWidth();
  const int headerheight = header ? grid_->horizontalHeader()->sizeHint().height() : 0;
  const int natural = QFontMetrics(grid_->font()).height() + 4;
  if (!fcg.tfzgridfcnstructure && grid_->verticalHeader()->defaultSectionSize() != natural)
    grid_->verticalHeader()->setDefaultSectionSize(natural);
  if (fcg.tfzgridfcnstructure && g.maxrows() > 0) {
    // The page's rows are made as tall as its box allows, down to a pixel under the text's own
    // height, so that all of them are shown whole: a last row the box cuts would scroll the page
    // by part of a row as the cursor reaches it, and every click after would land a row lower.
    const int least = natural - 3;
    int room = area().height() - headerheight - frame;
    if (columns + frame > area().width()) room -= grid_->horizontalScrollBar()->sizeHint().height();
    const int fits = std::clamp(room / g.maxrows(), least, natural);
    if (grid_->verticalHeader()->defaultSectionSize() != fits) {
      grid_->verticalHeader()->setMinimumSectionSize(std::min(least, grid_->verticalHeader()->minimumSectionSize()));
      grid_->verticalHeader()->setDefaultSectionSize(fits);
    }
  }
  int rows = 0;
  for (int r = 0; r < g.maxrows(); ++r) rows += grid_->rowHeight(r);
  int width = std::max(px(fcg.rect.width), columns + frame);
  int height = std::max(px(fcg.rect.height), rows + headerheight + frame);
  if (!fcg.tfzgridfcnstructure) height = rows + headerheight + frame;  // one row under its captions
  // Inside the main grid's box, so the screen's buttons and prompt stay in sight and usable,
  // whatever the screen's width beside the drawing; a layout made for a wider screen moves left
  // rather than being cut.
  // The row layout stands on the typed row, over the top buttons the dialogue hides: it has the
  // form's height.
  QRect box = area();
  if (!fcg.tfzgridfcnstructure) box = QRect(box.left(), 0, box.width(), std::max(1, form_->height()));
  width = std::min(width, box.width());
  if (width < columns + frame) height += grid_->horizontalScrollBar()->sizeHint().height();
  height = std::min(height, box.height());
  int left = std::clamp(px(fcg.rect.left), box.left(), std::max(box.left(), box.right() + 1 - width));
  int top = fcg.tfzgridfcnstructure ? px(fcg.rect.top) : rowlayouttop(height);
  top = std::clamp(top, box.top(), std::max(box.top(), box.bottom() + 1 - height));
  // Once open it stays where it is (a pick in the drawing, the screens placed again) for as
  // long as it still fits there.
  const QRect here(placed_.topLeft(), QSize(width, height));
  if (grid_->isVisible() && !placed_.isNull() && box.contains(here)) {
    left = here.left();
    top = here.top();
  }
  placed_ = QRect(left, top, width, height);
  grid_->setGeometry(left, top, width, height);
  grid_->raise();
  grid_->show();
}

bool functiongridview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_->window() && event->type() == QEvent::DeferredDelete && passes_ > 0) {
    // Deleted inside a wait, the screen would go while its handlers are still running. Its close
    // ends the program, so the hidden window simply stays until the program has ended.
    return true;
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Escape leaves the grid: the main grid takes the focus and the editing ends as on any leave.
    dg.zgrid.setfocus();
    zgridfcn_LostFocus();
    place();
    return true;
  }
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    // BackSpace or Delete on an answer not being typed in takes it back, as an answer typed
    // empty: the grid itself would only search its cells for the key. A cell's editor has its
    // own keys, and a prompt cell is locked.
    const auto* k = static_cast<QKeyEvent*>(event);
    const QModelIndex at = grid_->currentIndex();
    if ((k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) && k->modifiers() == Qt::NoModifier &&
        at.isValid()) {
      fcg.zgridfcn.usertyped(at.row() + 1, at.column() + 1, "");
      return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::FocusOut) {
    QTimer::singleShot(0, this, [this] { place(); });
  }
  if (watched == watchedmain_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && open())
    QTimer::singleShot(0, this, [this] { place(); });
  return QObject::eventFilter(watched, event);
}

}  // namespace detailing
