#include "platform/qt/qtgrid.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include <cmath>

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
        return c == gridnocolor ? QVariant() : QVariant(QBrush(rgbcolor(c)));
      }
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
    return section + 1;
  }

  void cellchanged(int row, int col) {
    auto i = index(row - 1, col - 1);
    emit dataChanged(i, i);
  }
  void columnchanged(int col) { emit headerDataChanged(Qt::Horizontal, col - 1, col - 1); }
  void reload() {
    beginResetModel();
    endResetModel();
  }

 private:
  gridmodel& m_;
};

// Holds the editor to the column's maximum edit length while typing.
class griddelegate : public QStyledItemDelegate {
 public:
  griddelegate(gridmodel& m, QObject* parent) : QStyledItemDelegate(parent), m_(m) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      int limit = m_.maxeditlength(index.column() + 1);
      if (limit > 0) e->setMaxLength(limit);
    }
    return w;
  }
  // An editor closed without typing hands nothing back: its line edit may have cut a longer
  // text set from code to the edit length, and that text must stay whole.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* e = qobject_cast<QLineEdit*>(editor); e && !e->isModified()) return;
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  gridmodel& m_;
};

}  // namespace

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
  double w = model_->columnwidth(col);
  if (w > 0) setColumnWidth(col - 1, charwidthpixels(w));
  static_cast<gridadapter*>(adapter_)->columnchanged(col);
}

void qtgrid::applyfont() {
  QFont f(qs(model_->fontname()));
  f.setPointSizeF(model_->fontsize());
  f.setBold(model_->fontbold());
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
  }
}

void qtgrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (syncing_ || !current.isValid()) return;
  model_->setactivecell(current.row() + 1, current.column() + 1);
}

}  // namespace platform::qt
