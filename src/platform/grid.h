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
};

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

  // --- the user's typing ---
  // Applies text typed into a cell: refused (false) outside the grid or in a locked cell; cut
  // to the column's maximum edit length. The edited handler runs after a change.
  bool usertyped(int row, int col, const std::string& text);
  std::function<void(int row, int col)> edited;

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

  // --- font ---
  const std::string& fontname() const { return fontname_; }
  double fontsize() const { return fontsize_; }
  bool fontbold() const { return fontbold_; }
  void setfont(const std::string& name, double points, bool bold);

  // --- focus ---
  // Asks the view to take the keyboard focus; counted so tests can see it was asked.
  void setfocus();
  int focusrequests() const { return focusrequests_; }

  // The view listens here (one listener; the widget that shows the model).
  std::function<void(gridchange what, int row, int col)> changed;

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
  };
  const cell* findcell(int row, int col) const;
  cell* makecell(int row, int col);
  void notify(gridchange what, int row = 0, int col = 0) {
    if (changed) changed(what, row, col);
  }

  int maxrows_ = 0;
  int maxcols_ = 0;
  // Rows are made when a cell of theirs is first set, so a large empty grid costs little.
  std::vector<std::vector<cell>> rows_;
  std::vector<column> columns_;  // index col - 1
  int activerow_ = 1;
  int activecol_ = 1;
  std::string fontname_ = "Arial";
  double fontsize_ = 9.75;
  bool fontbold_ = false;
  int focusrequests_ = 0;
};

}  // namespace platform
