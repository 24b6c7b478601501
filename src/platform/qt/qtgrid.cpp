#include "platform/qt/qtgrid.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QPointer>
#include <QLineEdit>

#include <cmath>

#include "platform/qt/fonts.h"
#include "platform/text.h"

namespace platform::qt {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(cp1252toutf8(s)); }
std::string bytes(const QString& s) { return utf8tocp1252(s.toStdString()); }

// Colours are kept as the program stores them: red + 256 green + 65536 blue.
QColor rgbcolor(std::int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

class gridadapter : public QAbstractTableModel {
 public:
  gridadapter(gridmodel& m, QObject* parent) : QAbstractTableModel(parent), m_(m) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_.maxrows(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_.maxcols(); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int row = index.row() + 1, col = index.column() + 1;
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole: return qs(m_.celltext(row, col));
      case Qt::BackgroundRole: {
        auto c = m_.cellbackcolor(row, col);
        return c == gridnocolor ? QVariant() : QVariant(QBrush(rgbcolor(c)));
      }
      case Qt::ForegroundRole: {
        auto c = m_.cellforecolor(row, col);
        if (m_.lockedforecolor() != gridnocolor && m_.celllocked(row, col)) c = m_.lockedforecolor();
        return c == gridnocolor ? QVariant() : QVariant(QBrush(rgbcolor(c)));
      }
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignVCenter | (m_.columnalign(col) == gridalign::right ? Qt::AlignRight : Qt::AlignLeft));
      default: return {};
    }
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    return m_.usertyped(index.row() + 1, index.column() + 1, bytes(value.toString()));
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_.celllocked(index.row() + 1, index.column() + 1)) f |= Qt::ItemIsEditable;
    return f;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return qs(m_.columnheader(section + 1));
    if (const std::string& h = m_.rowheader(section + 1); !h.empty()) return qs(h);
    return section + 1;
  }

  void cellchanged(int row, int col) {
    auto i = index(row - 1, col - 1);
    emit dataChanged(i, i);
  }
  void columnchanged(int col) { emit headerDataChanged(Qt::Horizontal, col - 1, col - 1); }
  void rowheaderchanged(int row) { emit headerDataChanged(Qt::Vertical, row - 1, row - 1); }
  void reload() {
    beginResetModel();
    endResetModel();
  }
  // Rows already in the grid model; the view is told in the same terms.
  void rowsinserted(int at, int count) {
    beginInsertRows({}, at - 1, at + count - 2);
    endInsertRows();
  }
  void rowsremoved(int at, int count) {
    beginRemoveRows({}, at - 1, at + count - 2);
    endRemoveRows();
  }
  void all() {
    if (m_.maxrows() > 0 && m_.maxcols() > 0) emit dataChanged(index(0, 0), index(m_.maxrows() - 1, m_.maxcols() - 1));
    if (m_.maxcols() > 0) emit headerDataChanged(Qt::Horizontal, 0, m_.maxcols() - 1);
  }

 private:
  gridmodel& m_;
};

}  // namespace

namespace {
Qt::Alignment alignmentof(gridalign a) { return a == gridalign::right ? Qt::AlignRight : Qt::AlignLeft; }
}  // namespace

QWidget* griddelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const int limit = editlength(index);
    if (limit > 0) e->setMaxLength(limit);
    if (const auto a = cellalign(index)) e->setAlignment(alignmentof(*a));
  }
  return w;
}

void griddelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* e = qobject_cast<QLineEdit*>(editor); e && !e->isModified()) return;
  if (committing_) return;
  committing_ = true;
  QStyledItemDelegate::setModelData(editor, model, index);
  committing_ = false;
}

int griddelegate::editlength(const QModelIndex& index) const { return m_.maxeditlength(index.column() + 1); }

void griddelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (const auto a = cellalign(index)) option->displayAlignment = Qt::AlignVCenter | alignmentof(*a);
}

qtgrid::qtgrid(QWidget* parent, gridmodel* model) : QTableView(parent) {
  if (!model) {
    owned_ = std::make_unique<gridmodel>();
    model = owned_.get();
  }
  model_ = model;
  adapter_ = new gridadapter(*model_, this);
  setModel(adapter_);
  setItemDelegate(new griddelegate(*model_, this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  model_->changed = [this](gridchange what, int row, int col) { onchanged(what, row, col); };
  applyfont();
  for (int c = 1; c <= model_->maxcols(); ++c) applycolumn(c);
  applylayout();
}

qtgrid::~qtgrid() {
  if (model_) model_->changed = nullptr;
}

int qtgrid::charwidthpixels(double chars) const {
  QFontMetricsF fm(font());
  return static_cast<int>(std::ceil(chars * fm.horizontalAdvance(QLatin1Char('0')) + 8));
}

void qtgrid::applycolumn(int col) {
  if (col < 1 || col > model_->maxcols()) return;
  setColumnHidden(col - 1, model_->columnhidden(col));
  double w = model_->columnwidth(col);
  if (w > 0) setColumnWidth(col - 1, charwidthpixels(w));
  static_cast<gridadapter*>(adapter_)->columnchanged(col);
}

void qtgrid::applyfont() {
  const QFont f = screenfont(qs(model_->fontname()), model_->fontsize(), model_->fontbold());
  setFont(f);
  verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 4);
  for (int c = 1; c <= model_->maxcols(); ++c)
    if (model_->columnwidth(c) > 0) setColumnWidth(c - 1, charwidthpixels(model_->columnwidth(c)));
}

void qtgrid::onchanged(gridchange what, int row, int col) {
  auto* a = static_cast<gridadapter*>(adapter_);
  switch (what) {
    case gridchange::cell: a->cellchanged(row, col); break;
    case gridchange::shape:
      a->reload();
      for (int c = 1; c <= model_->maxcols(); ++c) applycolumn(c);
      followactivecell();
      break;
    case gridchange::column: applycolumn(col); break;
    case gridchange::font: applyfont(); break;
    case gridchange::activecell: {
      syncing_ = true;
      QModelIndex i = adapter_->index(row - 1, col - 1);
      setCurrentIndex(i);
      scrollTo(i);
      syncing_ = false;
      break;
    }
    case gridchange::focus: setFocus(Qt::OtherFocusReason); break;
    case gridchange::rowsinserted: a->rowsinserted(row, col); break;
    case gridchange::rowsremoved: a->rowsremoved(row, col); break;
    case gridchange::all:
      a->all();
      for (int c = 1; c <= model_->maxcols(); ++c) applycolumn(c);
      followactivecell();
      break;
    case gridchange::layout: applylayout(); break;
    case gridchange::rowheader: a->rowheaderchanged(row); break;
    case gridchange::edit: {
      const auto& texts = model_->edittexts();
      const QString text = texts.empty() ? QString() : qs(texts.back());
      // An editor opened before its window has the keyboard would be closed by the focus going
      // round while the window comes up: it opens once the grid has the keyboard.
      if (isVisible() && hasFocus())
        openeditor(text);
      else
        pendingedit_ = text;
      break;
    }
  }
}

void qtgrid::followactivecell() {
  // A reload drops the view's current cell, and moves made while painting was off were held
  // back: without this the view would take the next keys in its own first cell, which may be a
  // locked one, while the model's handlers still act on the active cell.
  const QModelIndex i = adapter_->index(model_->activerow() - 1, model_->activecol() - 1);
  if (!i.isValid() || currentIndex() == i || state() == QAbstractItemView::EditingState) return;
  syncing_ = true;
  setCurrentIndex(i);
  syncing_ = false;
}

void qtgrid::applylayout() {
  // Without scroll bars the screen pages with its own; sideways the view keeps its bar, since it
  // does not hold the leading columns in place.
  setVerticalScrollBarPolicy(model_->scrollbars() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  if (model_->grayareacolor() != gridnocolor) {
    QPalette p = palette();
    p.setColor(QPalette::Window, rgbcolor(model_->grayareacolor()));
    setPalette(p);
  }
  // The left column: scroll so that it stands right of the frozen ones.
  const int left = model_->leftcol();
  if (model_->frozencols() == 0 && left >= 1 && left <= model_->maxcols() && model_->maxrows() > 0)
    scrollTo(adapter_->index(std::max(0, currentIndex().row()), left - 1), QAbstractItemView::PositionAtTop);
}

void qtgrid::keyPressEvent(QKeyEvent* event) {
  const int vk = virtualkey(event);
  int shift = 0;
  if (event->modifiers() & Qt::ShiftModifier) shift |= gridkeys::shiftmask;
  if (event->modifiers() & Qt::ControlModifier) shift |= gridkeys::ctrlmask;
  if (event->modifiers() & Qt::AltModifier) shift |= gridkeys::altmask;
  if (vk != 0) {
    const int key = model_->userkeydown(vk, shift);
    if (key == 0) {
      event->accept();
      return;
    }
    if (key != vk) {
      QKeyEvent changed(event->type(), qtkey(key), event->modifiers());
      QTableView::keyPressEvent(&changed);
      return;
    }
  }
  if (!event->text().isEmpty() && event->text()[0].unicode() >= 32) {
    const int ascii = model_->userkeypress(event->text()[0].unicode());
    if (ascii == 0) {
      event->accept();
      return;
    }
  }
  if (vk == gridkeys::enter && model_->entermovesnext() && state() != QAbstractItemView::EditingState) {
    const QModelIndex c = currentIndex();
    if (c.isValid() && c.column() + 1 < model_->maxcols()) setCurrentIndex(adapter_->index(c.row(), c.column() + 1));
    return;
  }
  if (vk == gridkeys::enter && entermovesdown_ && !model_->entermovesnext() && state() != QAbstractItemView::EditingState) {
    QKeyEvent down(event->type(), Qt::Key_Down, event->modifiers());
    QTableView::keyPressEvent(&down);
    return;
  }
  QTableView::keyPressEvent(event);
}

int qtgrid::virtualkey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return gridkeys::enter;
    case Qt::Key_Escape: return gridkeys::escape;
    case Qt::Key_PageUp: return gridkeys::pageup;
    case Qt::Key_PageDown: return gridkeys::pagedown;
    case Qt::Key_End: return gridkeys::end;
    case Qt::Key_Home: return gridkeys::home;
    case Qt::Key_Left: return gridkeys::left;
    case Qt::Key_Up: return gridkeys::up;
    case Qt::Key_Right: return gridkeys::right;
    case Qt::Key_Down: return gridkeys::down;
    case Qt::Key_Insert: return gridkeys::insert;
    case Qt::Key_Delete: return gridkeys::del;
    case Qt::Key_Plus: return (e->modifiers() & Qt::KeypadModifier) ? gridkeys::add : 0;
    default:
      if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F24) return gridkeys::f1 + (e->key() - Qt::Key_F1);
      return 0;
  }
}

int qtgrid::qtkey(int vk) {
  switch (vk) {
    case gridkeys::enter: return Qt::Key_Return;
    case gridkeys::escape: return Qt::Key_Escape;
    case gridkeys::pageup: return Qt::Key_PageUp;
    case gridkeys::pagedown: return Qt::Key_PageDown;
    case gridkeys::end: return Qt::Key_End;
    case gridkeys::home: return Qt::Key_Home;
    case gridkeys::left: return Qt::Key_Left;
    case gridkeys::up: return Qt::Key_Up;
    case gridkeys::right: return Qt::Key_Right;
    case gridkeys::down: return Qt::Key_Down;
    case gridkeys::insert: return Qt::Key_Insert;
    case gridkeys::del: return Qt::Key_Delete;
    default: return vk >= gridkeys::f1 && vk < gridkeys::f1 + 24 ? Qt::Key_F1 + (vk - gridkeys::f1) : 0;
  }
}

void qtgrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  QWidget* next = QApplication::focusWidget();
  if (next && (next == this || isAncestorOf(next))) return;  // the cell editor took the focus
  model_->userleavecell(-1, -1);
  if (model_->lostfocus) model_->lostfocus();
}

void qtgrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  const QModelIndex i = indexAt(event->position().toPoint());
  if (!i.isValid()) return;
  if (event->button() == Qt::LeftButton && model_->click) model_->click(i.column() + 1, i.row() + 1);
  if (event->button() == Qt::RightButton && model_->rightclick)
    model_->rightclick(1, i.column() + 1, i.row() + 1, event->position().toPoint().x(), event->position().toPoint().y());
}

void qtgrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QModelIndex i = indexAt(event->position().toPoint());
  if (i.isValid() && model_->dblclick) {
    model_->dblclick(i.column() + 1, i.row() + 1);
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

void qtgrid::highlightactivecell() {
  // The move that set this change going selects its own target once the change is done (a key's
  // move selects the cell it moved to): the cell the handler put the cursor on is highlighted
  // again after it, so the highlighted cell is the one taking the keys.
  QTimer::singleShot(0, this, [this] {
    const QModelIndex i = adapter_->index(model_->activerow() - 1, model_->activecol() - 1);
    if (!i.isValid() || state() == QAbstractItemView::EditingState) return;
    syncing_ = true;
    if (currentIndex() != i) setCurrentIndex(i);
    if (selectionModel() && !selectionModel()->isSelected(i)) selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
  });
}

void qtgrid::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  if (!pendingedit_) return;
  const QString text = *pendingedit_;
  pendingedit_.reset();
  QTimer::singleShot(0, this, [this, text] { openeditor(text); });
}

void qtgrid::openeditor(const QString& text) {
  const QModelIndex i = adapter_->index(model_->activerow() - 1, model_->activecol() - 1);
  if (!i.isValid()) return;
  if (currentIndex() != i) {
    syncing_ = true;
    setCurrentIndex(i);
    syncing_ = false;
  }
  // The user already typing in the cell has the last word.
  if (state() == QAbstractItemView::EditingState) return;
  edit(i);
  auto* e = qobject_cast<QLineEdit*>(indexWidget(i));
  if (!e) return;
  e->setText(text);
  e->setModified(true);  // handed in when the editor commits, as typing is
  // The keys typed after the offer go on after the text offered.
  e->end(false);
}

void qtgrid::wheelEvent(QWheelEvent* event) {
  if (model_->scrollbars() || !model_->wheel) {
    QTableView::wheelEvent(event);
    return;
  }
  // A notch (120) moves three rows, as the desktop's lists do; a fine wheel's parts add up.
  wheelangle_ += event->angleDelta().y();
  const int notches = wheelangle_ / 120;
  wheelangle_ -= notches * 120;
  event->accept();
  if (notches == 0) return;
  // The typing in an open cell is handed in first: the rows are about to show other lines.
  if (state() == QAbstractItemView::EditingState)
    if (QWidget* e = indexWidget(currentIndex())) {
      commitData(e);
      closeEditor(e, QAbstractItemDelegate::NoHint);
    }
  model_->wheel(-3 * notches);
}

QModelIndex qtgrid::editorindex(const QWidget* editor) const {
  if (!editor) return {};
  // Compared by address first: an editor that a nested dialogue has deleted meanwhile is not
  // among the viewport's children any more, and its pointer is never read.
  if (!viewport()->children().contains(const_cast<QWidget*>(editor))) return {};
  if (indexWidget(currentIndex()) == editor) return currentIndex();
  const QModelIndex at = indexAt(editor->geometry().center());
  return at.isValid() && indexWidget(at) == editor ? at : QModelIndex();
}

bool qtgrid::holdseditor(const QWidget* editor) const { return editorindex(editor).isValid(); }

void qtgrid::commitData(QWidget* editor) {
  // As the base does, but the editor is looked at after the model's handlers only when it has
  // outlived them; a commit of the same editor from inside those handlers is not made twice.
  if (!editor || committing_ == editor) return;
  const QModelIndex index = editorindex(editor);
  if (!index.isValid()) return;
  QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
  if (!delegate) return;
  const QWidget* outer = committing_;
  committing_ = editor;
  QPointer<QWidget> alive(editor);
  QPointer<QAbstractItemDelegate> filter(delegate);
  editor->removeEventFilter(delegate);
  delegate->setModelData(editor, model(), index);
  if (alive && filter) alive->installEventFilter(filter);
  committing_ = outer;
}

void qtgrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (!holdseditor(editor)) return;
  // The base hands the focus back to the grid only when the editor has the keyboard of an
  // active window. In a window just shown, that the window system has not activated yet, the
  // window's focus would fall to another of its controls, and the keys typed on (the next
  // cell's) would go there once it is active.
  const QWidget* focus = window()->focusWidget();
  const bool editorheldit = focus && (focus == editor || editor->isAncestorOf(focus));
  QTableView::closeEditor(editor, hint);
  if (editorheldit && focusPolicy() != Qt::NoFocus && window()->focusWidget() != this) setFocus(Qt::OtherFocusReason);
}

void qtgrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The base commits an open editor first, so the change is reported before the leave.
  QTableView::currentChanged(current, previous);
  if (syncing_ || !current.isValid()) return;
  if (!model_->userleavecell(current.row() + 1, current.column() + 1)) {
    // Cancelled by the screen: the cursor stays (or goes where the handler put it).
    syncing_ = true;
    QModelIndex back = adapter_->index(model_->activerow() - 1, model_->activecol() - 1);
    setCurrentIndex(back);
    syncing_ = false;
    highlightactivecell();
    return;
  }
  if (model_->activerow() != current.row() + 1 || model_->activecol() != current.column() + 1) {
    // The handler moved the cursor itself.
    syncing_ = true;
    setCurrentIndex(adapter_->index(model_->activerow() - 1, model_->activecol() - 1));
    syncing_ = false;
    highlightactivecell();
  }
}

}  // namespace platform::qt
