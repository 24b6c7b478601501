// The spreadsheet grid model and its Qt view.
#include "platform/grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QApplication>

#include "support/qtapp.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionViewItem>

#include "platform/qt/qtgrid.h"

namespace {

using platform::gridmodel;

// Qt needs a QApplication before any widget is built, so the qtgrid tests call this first; the
// gridmodel tests build no widget and do without it.
QApplication& app() { return testsupport::qtapp(); }

// Rows and columns count from 1: with three rows and two columns, (3, 2) is the last cell, while
// row 0, row 4 and column 3 lie outside. A write outside is dropped without an error, and a read
// outside gives an empty text.
TEST(gridmodel, cellsoutsidethegridareignoredandreadempty) {
  gridmodel g;
  g.setmaxrows(3);
  g.setmaxcols(2);
  g.setcelltext(3, 2, "last");
  g.setcelltext(4, 1, "beyond");
  g.setcelltext(0, 1, "zero");
  EXPECT_EQ(g.celltext(3, 2), "last");
  EXPECT_EQ(g.celltext(4, 1), "");
  EXPECT_EQ(g.celltext(1, 3), "");
  g.setmaxrows(2);  // shrinking drops what lay beyond
  // Growing again makes a new third row, so the text it held before the shrink must not come back.
  g.setmaxrows(3);
  EXPECT_EQ(g.celltext(3, 2), "");
}

TEST(gridmodel, rowheadingsmovewiththeirrows) {
  gridmodel g;
  g.setmaxrows(4);
  g.setmaxcols(1);
  g.setrowheader(2, "2  Imperial");
  g.setrowheader(3, "3  Hard metric");
  // Row 5 of four is outside, and a heading set there is dropped just as a cell's text is.
  g.setrowheader(5, "beyond");
  EXPECT_EQ(g.rowheader(1), "");
  EXPECT_EQ(g.rowheader(5), "");
  // One row goes in at row 1, so the headings of rows 2 and 3 move to rows 3 and 4.
  g.insertrows(1, 1);
  EXPECT_EQ(g.rowheader(3), "2  Imperial");
  // Rows 2 and 3 go, and with them the first heading; the one in row 4 moves up by two to row 2.
  g.removerows(2, 2);
  EXPECT_EQ(g.rowheader(2), "3  Hard metric");
  // Headings follow the same rule as cells: row 2 is dropped here and comes back without its
  // heading.
  g.setmaxrows(1);
  g.setmaxrows(2);
  EXPECT_EQ(g.rowheader(2), "");
}

TEST(gridmodel, typingisheldtolocksandtheeditlength) {
  gridmodel g;
  g.setmaxrows(2);
  g.setmaxcols(2);
  g.setcolumnlocked(1, true);
  g.setmaxeditlength(2, 5);
  int edits = 0;
  // Counts the calls the model makes for accepted typing. The refused attempt in the locked column
  // must not add to it, so the count after both attempts is 1.
  g.edited = [&](int, int) { ++edits; };
  EXPECT_FALSE(g.usertyped(1, 1, "x"));
  EXPECT_EQ(g.celltext(1, 1), "");
  // Typing past the limit is cut, not refused: eight letters become the first five, and the call
  // still returns true.
  EXPECT_TRUE(g.usertyped(1, 2, "abcdefgh"));
  EXPECT_EQ(g.celltext(1, 2), "abcde");
  EXPECT_EQ(edits, 1);
  // Column 2 is not locked, so this refusal comes from the lock of the single cell alone.
  g.setcelllocked(2, 2, true);
  EXPECT_FALSE(g.usertyped(2, 2, "x"));
  // Code may set any text, locked or long.
  g.setcelltext(1, 1, "a text longer than the limit");
  EXPECT_EQ(g.celltext(1, 1), "a text longer than the limit");
}

TEST(gridmodel, activecellstaysinside) {
  gridmodel g;
  g.setmaxrows(10);
  g.setmaxcols(2);
  g.setactivecell(7, 2);
  g.setactivecell(11, 1);  // outside: ignored
  EXPECT_EQ(g.activerow(), 7);
  EXPECT_EQ(g.activecol(), 2);
  // Writes to whichever cell is active, here still (7, 2), since the move to row 11 of ten was
  // ignored.
  g.setactivetext("here");
  EXPECT_EQ(g.celltext(7, 2), "here");
  // The active row 7 no longer exists, so the active cell is pulled back to the new last row, 5.
  g.setmaxrows(5);
  EXPECT_EQ(g.activerow(), 5);
}

// The model counts from 1 and Qt's indexes from 0, so cell (r, c) of the grid is index(r - 1, c -
// 1) of the view. The test crosses that boundary in both directions: changes to the model must
// show in the view, and typing and clicking in the view must reach the model.
TEST(qtgrid, viewfollowsthemodelandtypingreachesit) {
  app();
  platform::qt::qtgrid view;
  // A reference to the view's own grid. The settings below come after the view was built, so it
  // has to follow each change and not just read the model once.
  auto& g = view.grid();
  g.setmaxrows(4);
  g.setmaxcols(2);
  g.setfont("courier", 9.75, false);
  g.setcolumnwidth(1, 42);
  g.setcolumnwidth(2, 42);
  g.setcolumnlocked(1, true);
  g.setmaxeditlength(2, 3);
  g.setcolumnheader(2, "Input");
  g.setcelltext(2, 1, "prompt \xe9");  // Windows-1252 e acute
  g.setactivecell(3, 2);

  EXPECT_EQ(view.model()->rowCount(), 4);
  // The single byte E9 in the model must arrive as one character, which is the two bytes C3 A9 in
  // UTF-8. Taken as UTF-8 itself, the lone byte would be invalid.
  EXPECT_EQ(view.model()->index(1, 0).data().toString(), QString::fromUtf8("prompt \xc3\xa9"));
  EXPECT_EQ(view.model()->headerData(1, Qt::Horizontal).toString(), "Input");
  EXPECT_EQ(view.currentIndex().row(), 2);
  EXPECT_EQ(view.currentIndex().column(), 1);
  // Index (0, 0) lies in the model's column 1, the locked one, so Qt must not offer an editor
  // there.
  EXPECT_FALSE(view.model()->flags(view.model()->index(0, 0)) & Qt::ItemIsEditable);
  // The width is set in characters and shown in pixels. Comparing with the view's own conversion
  // keeps the test independent of the size of the font the machine really finds.
  EXPECT_EQ(view.columnWidth(0), view.charwidthpixels(42));

  // Typing through the view: held to three characters.
  view.model()->setData(view.model()->index(0, 1), "abcdef", Qt::EditRole);
  EXPECT_EQ(g.celltext(1, 2), "abc");
  // Clicking another cell moves the model's active cell.
  view.setCurrentIndex(view.model()->index(0, 1));
  EXPECT_EQ(g.activerow(), 1);
  EXPECT_EQ(g.activecol(), 2);
}

TEST(qtgrid, editorclosedwithouttypingkeepsalongertext) {
  app();
  platform::qt::qtgrid view;
  auto& g = view.grid();
  g.setmaxrows(2);
  g.setmaxcols(2);
  g.setmaxeditlength(2, 3);
  g.setcelltext(1, 2, "longer");  // set from code: kept whole
  const QModelIndex idx = view.model()->index(0, 1);
  QAbstractItemDelegate* d = view.itemDelegate();
  // The delegate is driven by hand in the order Qt uses for an edit: create the editor, fill it
  // from the model, write it back.
  QWidget* editor = d->createEditor(view.viewport(), QStyleOptionViewItem(), idx);
  d->setEditorData(editor, idx);
  auto* line = qobject_cast<QLineEdit*>(editor);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), "lon");  // the editor holds only the edit length
  // Nothing was typed, so writing back must leave the cell alone; otherwise merely opening and
  // closing the editor would cut "longer" to "lon".
  d->setModelData(editor, view.model(), idx);
  EXPECT_EQ(g.celltext(1, 2), "longer");

  // The line already holds its full three characters and would take no more. With all of them
  // selected, the key replaces "lon" and leaves "x".
  line->selectAll();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  // A key event enters the line as a user's typing does. Calling setText instead would reset the
  // line edit's modified flag, so it would not stand for typing.
  QApplication::sendEvent(line, &key);
  d->setModelData(editor, view.model(), idx);
  EXPECT_EQ(g.celltext(1, 2), "x");
  delete editor;
}

// A screen whose cells carry their own edit length and alignment derives from the grid's
// delegate: a cell with its own format gets it, the others keep the column's.
TEST(qtgrid, aderiveddelegategivesacellitsownlengthandalignment) {
  app();
  platform::qt::qtgrid view;
  auto& g = view.grid();
  g.setmaxrows(2);
  g.setmaxcols(2);
  g.setmaxeditlength(2, 3);
  struct onecell : platform::qt::griddelegate {
    using griddelegate::griddelegate;
    // Row 0 is the grid's first row. Its length of 8 goes above the column's 3, and the other rows
    // fall through to the base class.
    int editlength(const QModelIndex& i) const override {
      return i.row() == 0 ? 8 : griddelegate::editlength(i);
    }
    // An empty optional means the cell has no alignment of its own, and the column's then applies.
    std::optional<platform::gridalign> cellalign(const QModelIndex& i) const override {
      if (i.row() == 0) return platform::gridalign::right;
      return std::nullopt;
    }
  };
  // setItemDelegate does not take ownership, so the view is given as parent and deletes the
  // delegate.
  auto* d = new onecell(g, &view);
  view.setItemDelegate(d);
  // Both editors are in index column 1, the grid's column 2 with the limit of 3. Only the row
  // differs, so any difference between them comes from the overrides.
  auto editorat = [&](int row) {
    return qobject_cast<QLineEdit*>(d->createEditor(view.viewport(), QStyleOptionViewItem(), view.model()->index(row, 1)));
  };
  QLineEdit* own = editorat(0);
  QLineEdit* column = editorat(1);
  // Stops the test before a null pointer is used, should an editor not be a QLineEdit.
  ASSERT_TRUE(own && column);
  EXPECT_EQ(own->maxLength(), 8);
  EXPECT_TRUE(own->alignment() & Qt::AlignRight);
  EXPECT_EQ(column->maxLength(), 3);
  EXPECT_FALSE(column->alignment() & Qt::AlignRight);
  delete own;
  delete column;
}

}  // namespace
