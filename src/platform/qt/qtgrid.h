#pragma once
// The spreadsheet grid on screen: a table view over a platform::gridmodel. The view follows
// the model (texts, locks, colours, widths, headings, font, active cell, focus requests) and
// hands what the user types back to the model, which holds it to the column's edit length.
#include <QStyledItemDelegate>
#include <QTableView>

#include <memory>
#include <optional>

#include "platform/grid.h"

class QAbstractTableModel;

namespace platform::qt {

// The grid's cell delegate: holds the editor to the cell's edit length while typing and hands a
// cell's typing in once. A screen whose cells carry their own edit length or alignment derives
// from it.
class griddelegate : public QStyledItemDelegate {
 public:
  griddelegate(gridmodel& m, QObject* parent) : QStyledItemDelegate(parent), m_(m) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // An editor closed without typing hands nothing back: its line edit may have cut a longer
  // text set from code to the edit length, and that text must stay whole.
  // A commit whose handlers move the focus (a message box, a nested dialogue) makes the editor
  // commit again on its focus-out; that second commit is the same typing and is not handed in
  // twice.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  // The longest text the user may type into the cell, 0 for no limit: the column's.
  virtual int editlength(const QModelIndex& index) const;
  // The cell's own alignment where it has one; none: the column's.
  virtual std::optional<gridalign> cellalign(const QModelIndex&) const { return std::nullopt; }
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  gridmodel& model() const { return m_; }

 private:
  gridmodel& m_;
  mutable bool committing_ = false;
};

class qtgrid : public QTableView {
  Q_OBJECT
 public:
  // The widget shows the model it is given, or one of its own.
  explicit qtgrid(QWidget* parent = nullptr, gridmodel* model = nullptr);
  ~qtgrid() override;

  gridmodel& grid() { return *model_; }
  const gridmodel& grid() const { return *model_; }

  // Enter, when the model does not move it to the next cell, moves to the cell below (as Down);
  // off by default, where Enter is left to the window (a dialog's default button).
  void setentermovesdown(bool on) { entermovesdown_ = on; }

  // Width in pixels of a column that is that many characters wide in the grid's font.
  int charwidthpixels(double chars) const;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  // Keys go to the model's keydown handler first, which may change or swallow them.
  void keyPressEvent(QKeyEvent* event) override;
  // The focus leaving the grid is a cell leave to row -1.
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Without scroll bars of its own the grid hands the wheel to the model's wheel handler.
  void wheelEvent(QWheelEvent* event) override;
  // An editor code asked for before the grid had the keyboard opens now.
  void focusInEvent(QFocusEvent* event) override;
 protected slots:
  // An editor the view no longer holds is left alone: a handler of its commit may have run a
  // nested dialogue whose focus change already closed it.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  // Hands the editor's text to the model. The handlers of the change may run a nested dialogue
  // (the function grid's wait) whose events close and delete this very editor; the editor is
  // touched again only while it still lives.
  void commitData(QWidget* editor) override;

 private:
  void onchanged(gridchange what, int row, int col);
  void applycolumn(int col);
  void applyfont();
  void applylayout();
  // The view's current cell made the model's active cell again (after a reload, or a move held
  // back while painting was off).
  void followactivecell();
  // Opens the active cell's editor on a text code gave it (gridmodel::edittext).
  void openeditor(const QString& text);
  // Highlights the model's active cell once the move under way is done.
  void highlightactivecell();
  static int virtualkey(const QKeyEvent* e);
  static int qtkey(int vk);
  bool holdseditor(const QWidget* editor) const;
  QModelIndex editorindex(const QWidget* editor) const;

  std::unique_ptr<gridmodel> owned_;
  gridmodel* model_;
  QAbstractTableModel* adapter_;
  bool syncing_ = false;
  bool entermovesdown_ = false;
  const QWidget* committing_ = nullptr;  // the editor whose commit is under way
  std::optional<QString> pendingedit_;  // asked for while the grid was not shown
  int wheelangle_ = 0;  // eighths of a degree turned and not yet handed on as rows
};

}  // namespace platform::qt
