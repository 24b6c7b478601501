#pragma once
// The spreadsheet grid of the screens, as a model without any view: rows and columns counted
// from 1, cell texts, the active cell, locked columns and cells, colours, column widths in
// characters, the longest text a user may type into a column, column headings and the font.
// The Qt widget (platform/qt/qtgrid.h) shows a model and feeds the user's typing back through
// usertyped(); headless code and tests use the model alone.
//
// Texts are Windows-1252 bytes. A text set from code is kept whole; only typing is held to the
// column's maximum edit length and refused in a locked cell. Addresses outside the grid are
// ignored by the setters and read as empty by the getters, as the old control behaved.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// What changed, for the view.
enum class gridchange {
  cell,        // one cell's text or colours (row, col)
  shape,       // row or column count, a whole reload
  activecell,  // the active cell moved
  column,      // a column's width, lock, heading or edit length (col)
  font,
  focus,       // code asked for the keyboard focus
  rowsinserted,  // rows row .. row + col - 1 are new (col is the count)
  rowsremoved,   // rows row .. row + col - 1 went away (col is the count)
  all,           // repaint every cell and heading (after redraw is switched on again)
  layout,        // frozen columns, scroll bars, left column, grid-wide colours
  rowheader,     // a row's heading (row)
  edit,          // code opened the active cell's editor on a text (edittext)
};

enum class gridalign { left, right };

// Keys as the old control reported them (Windows virtual-key codes).
namespace gridkeys {
constexpr int enter = 13, escape = 27, pageup = 33, pagedown = 34, end = 35, home = 36, left = 37,
              up = 38, right = 39, down = 40, insert = 45, del = 46, f1 = 112, f12 = 123,
              add = 107;  // '+' on the number pad
constexpr int shiftmask = 1, ctrlmask = 2, altmask = 4;
}  // namespace gridkeys

constexpr std::int32_t gridnocolor = -1;  // the view's own colour

class gridmodel {
 public:
  gridmodel() = default;
  gridmodel(const gridmodel&) = delete;
  gridmodel& operator=(const gridmodel&) = delete;

  // --- shape ---
  int maxrows() const { return maxrows_; }
  int maxcols() const { return maxcols_; }
  // Shrinking drops the cells beyond; the active cell is kept inside.
  void setmaxrows(int rows);
  void setmaxcols(int cols);
  bool inside(int row, int col) const { return row >= 1 && row <= maxrows_ && col >= 1 && col <= maxcols_; }

  // --- cells ---
  const std::string& celltext(int row, int col) const;
  void setcelltext(int row, int col, const std::string& text);
  // Locked when its column is locked or the cell itself is.
  bool celllocked(int row, int col) const;
  void setcelllocked(int row, int col, bool locked);
  std::int32_t cellbackcolor(int row, int col) const;
  std::int32_t cellforecolor(int row, int col) const;
  void setcellcolors(int row, int col, std::int32_t back, std::int32_t fore);
  // Every cell emptied (texts, cell locks, colours); columns keep their settings.
  void clearcells();

  // Blocks (first and last row and column, inclusive, clipped to the grid).
  void setblocklocked(int row1, int col1, int row2, int col2, bool locked);
  void setblockcolors(int row1, int col1, int row2, int col2, std::int32_t back, std::int32_t fore);
  void setblockbackcolor(int row1, int col1, int row2, int col2, std::int32_t back);
  void setcellforecolor(int row, int col, std::int32_t fore);

  // Row insert and remove: the rows below move with their cells and headings.
  void insertrows(int at, int count);
  void removerows(int at, int count);
  // A row's heading, shown in place of its number; empty: the number.
  const std::string& rowheader(int row) const;
  void setrowheader(int row, const std::string& text);

  // --- the user's typing ---
  // Applies text typed into a cell: refused (false) outside the grid or in a locked cell; cut
  // to the column's maximum edit length; the validate handler may change or refuse the text
  // before it is committed. The edited handler (the old Change event) runs after a change.
  bool usertyped(int row, int col, const std::string& text);
  std::function<void(int row, int col)> edited;
  std::function<bool(int row, int col, std::string& text)> validate;

  // --- events of the user, in the old control's order ---
  // A cell move the user asks for: the leavecell handler hears (col, row, newcol, newrow) and
  // may cancel it; the new row is -1 when the focus leaves the grid. True when the move stands
  // (the active cell is then the new one).
  bool userleavecell(int newrow, int newcol);
  std::function<void(int col, int row, int newcol, int newrow, bool& cancel)> leavecell;
  // A key: the handler may change it; 0 swallows it. Returns the key the grid then acts on.
  int userkeydown(int key, int shift);
  std::function<void(int& key, int shift)> keydown;
  // A typed character (after keydown): 0 swallows it.
  int userkeypress(int ascii);
  std::function<void(int& ascii)> keypress;
  std::function<void(int col, int row)> click;
  std::function<void(int col, int row)> dblclick;
  std::function<void(int kind, int col, int row, int x, int y)> rightclick;
  std::function<void()> lostfocus;
  // The mouse wheel over a grid without scroll bars of its own (a screen that pages with its
  // own bar): rows to move, positive down. Unset, the view scrolls itself.
  std::function<void(int rows)> wheel;

  // --- active cell ---
  int activerow() const { return activerow_; }
  int activecol() const { return activecol_; }
  // Moves the active cell; a place outside the grid is ignored.
  void setactivecell(int row, int col);
  // The active cell's text (the old control's Text property for the active cell).
  const std::string& activetext() const { return celltext(activerow_, activecol_); }
  void setactivetext(const std::string& text) { setcelltext(activerow_, activecol_, text); }

  // --- columns ---
  double columnwidth(int col) const;  // characters; 0 until set, the view's default then
  void setcolumnwidth(int col, double chars);
  bool columnlocked(int col) const;
  void setcolumnlocked(int col, bool locked);
  int maxeditlength(int col) const;  // 0: no limit
  void setmaxeditlength(int col, int chars);
  const std::string& columnheader(int col) const;
  void setcolumnheader(int col, const std::string& text);
  bool columnhidden(int col) const;
  void setcolumnhidden(int col, bool hidden);
  gridalign columnalign(int col) const;
  void setcolumnalign(int col, gridalign align);

  // --- the whole grid ---
  // Leading columns that stay in place when the grid scrolls sideways.
  int frozencols() const { return frozencols_; }
  void setfrozencols(int cols);
  // The leftmost scrolled column shown right of the frozen ones.
  int leftcol() const { return leftcol_; }
  void setleftcol(int col);
  bool scrollbars() const { return scrollbars_; }
  void setscrollbars(bool on);
  // Text colour of locked cells (gridnocolor: the cell's own).
  std::int32_t lockedforecolor() const { return lockedfore_; }
  void setlockedforecolor(std::int32_t c);
  // Colour of the area outside the cells.
  std::int32_t grayareacolor() const { return grayarea_; }
  void setgrayareacolor(std::int32_t c);
  bool replaceontyping() const { return replaceontyping_; }
  void setreplaceontyping(bool on) { replaceontyping_ = on; }
  bool entermovesnext() const { return entermovesnext_; }
  void setentermovesnext(bool on) { entermovesnext_ = on; }
  bool blockselection() const { return blockselection_; }
  void setblockselection(bool on) { blockselection_ = on; }
  // Repainting switched off: changes are held back and shown at once when it is switched on.
  bool redraw() const { return redraw_; }
  void setredraw(bool on);
  bool visible() const { return visible_; }
  void setvisible(bool on) { visible_ = on; }

  // --- font ---
  const std::string& fontname() const { return fontname_; }
  double fontsize() const { return fontsize_; }
  bool fontbold() const { return fontbold_; }
  void setfont(const std::string& name, double points, bool bold);

  // --- focus ---
  // Asks the view to take the keyboard focus; counted so tests can see it was asked.
  void setfocus();
  int focusrequests() const { return focusrequests_; }
  // Opens the active cell's editor on `text` with the caret after it, as if the user had typed
  // it, so the user goes on typing the rest; the text reaches the cell as typing does, when the
  // editor commits. Keys the user typed ahead meanwhile replace it. The view opens the editor
  // once it is on screen; headless, the text is only kept (edittexts).
  void edittext(const std::string& text);
  const std::vector<std::string>& edittexts() const { return edittexts_; }

  // The view listens here (the widget that shows the model); further listeners may be added.
  std::function<void(gridchange what, int row, int col)> changed;
  int addlistener(std::function<void(gridchange what, int row, int col)> fn);
  void removelistener(int id);

 private:
  struct cell {
    std::string text;
    bool locked = false;
    std::int32_t back = gridnocolor;
    std::int32_t fore = gridnocolor;
  };
  struct column {
    double width = 0;
    bool locked = false;
    int maxedit = 0;
    std::string header;
    bool hidden = false;
    gridalign align = gridalign::left;
  };
  const cell* findcell(int row, int col) const;
  cell* makecell(int row, int col);
  void notify(gridchange what, int row = 0, int col = 0);
  void column_notify(int col) { notify(gridchange::column, 0, col); }

  int maxrows_ = 0;
  int maxcols_ = 0;
  // Rows are made when a cell of theirs is first set, so a large empty grid costs little.
  std::vector<std::vector<cell>> rows_;
  std::vector<column> columns_;  // index col - 1
  std::vector<std::string> rowheaders_;  // index row - 1, as far as one is set
  int activerow_ = 1;
  int activecol_ = 1;
  std::string fontname_ = "Arial";
  double fontsize_ = 9.75;
  bool fontbold_ = false;
  int focusrequests_ = 0;
  std::vector<std::string> edittexts_;
  int frozencols_ = 0;
  int leftcol_ = 1;
  bool scrollbars_ = true;
  std::int32_t lockedfore_ = gridnocolor;
  std::int32_t grayarea_ = gridnocolor;
  bool replaceontyping_ = false;
  bool entermovesnext_ = false;
  bool blockselection_ = true;
  bool redraw_ = true;
  bool pending_ = false;  // something changed while redraw was off
  bool visible_ = true;
  std::vector<std::pair<int, std::function<void(gridchange, int, int)>>> listeners_;
  int nextlistener_ = 1;
};

}  // namespace platform
