/*
 * Keeps the state of a spreadsheet grid and tells whoever shows it what changed. Cell storage is
 * sparse: a row may be absent or shorter than the grid, and the getters then answer with defaults,
 * while a write fills the row out first. Setters check the address, change the state and then call
 * notify, which delivers the event or, while redraw is off, may fold it into one later repaint.
 * The user's typing and cell moves pass the lock and the handlers first, then go through the same
 * setters that code uses.
 */
#include "platform/grid.h"

#include <algorithm>

#include "platform/programthread.h"

namespace platform {

namespace {
// Text getters return references, so an absent text needs an object that outlives the call.
const std::string emptytext;
}

// Storage is only cut here, never grown, because rows are made on first write. The active row is
// clamped to at least 1 even in a grid of no rows, where it names no cell: with row 8 active, a
// cut to 5 rows gives 5 and a cut to 0 gives 1.
void gridmodel::setmaxrows(int rows) {
  maxrows_ = std::max(0, rows);
  if (static_cast<int>(rows_.size()) > maxrows_) rows_.resize(static_cast<std::size_t>(maxrows_));
  if (static_cast<int>(rowheaders_.size()) > maxrows_) rowheaders_.resize(static_cast<std::size_t>(maxrows_));
  activerow_ = std::clamp(activerow_, 1, std::max(1, maxrows_));
  notify(gridchange::shape);
}

void gridmodel::setmaxcols(int cols) {
  maxcols_ = std::max(0, cols);
  // columns_ is kept exactly maxcols_ long, which is why the column getters and setters may index
  // it after checking col against maxcols_ alone. Columns added later start with default settings.
  columns_.resize(static_cast<std::size_t>(maxcols_));
  // Stored rows are cut so that old cells do not come back if the grid is widened again. Widening
  // leaves them short until makecell fills them.
  for (auto& r : rows_)
    if (static_cast<int>(r.size()) > maxcols_) r.resize(static_cast<std::size_t>(maxcols_));
  activecol_ = std::clamp(activecol_, 1, std::max(1, maxcols_));
  notify(gridchange::shape);
}

// Null means either outside the grid or never made; callers that must tell the two apart ask
// inside() first.
const gridmodel::cell* gridmodel::findcell(int row, int col) const {
  if (!inside(row, col)) return nullptr;
  const auto r = static_cast<std::size_t>(row - 1);
  if (r >= rows_.size()) return nullptr;
  const auto c = static_cast<std::size_t>(col - 1);
  if (c >= rows_[r].size()) return nullptr;
  return &rows_[r][c];
}

// Gives a writable cell, null only outside the grid. With 3 columns, cell (5, 2) in an empty grid
// grows rows_ to 5, leaves rows 1 to 4 without cells and gives row 5 all three. The pointer holds
// only until rows_ or that row is resized.
gridmodel::cell* gridmodel::makecell(int row, int col) {
  if (!inside(row, col)) return nullptr;
  const auto r = static_cast<std::size_t>(row - 1);
  if (r >= rows_.size()) rows_.resize(r + 1);
  auto& cells = rows_[r];
  if (cells.size() < static_cast<std::size_t>(maxcols_)) cells.resize(static_cast<std::size_t>(maxcols_));
  return &cells[static_cast<std::size_t>(col - 1)];
}

const std::string& gridmodel::celltext(int row, int col) const {
  const cell* c = findcell(row, col);
  return c ? c->text : emptytext;
}

void gridmodel::setcelltext(int row, int col, const std::string& text) {
  if (!inside(row, col)) return;
  const cell* old = findcell(row, col);
  // Emptying a cell that was never made would change nothing, so no row is allocated for it.
  if (!old && text.empty()) return;
  cell* c = makecell(row, col);
  if (c->text == text) return;
  c->text = text;
  notify(gridchange::cell, row, col);
}

// An address outside the grid counts as locked, so this one test in usertyped refuses both cases.
bool gridmodel::celllocked(int row, int col) const {
  if (!inside(row, col)) return true;
  if (columnlocked(col)) return true;
  const cell* c = findcell(row, col);
  return c && c->locked;
}

void gridmodel::setcelllocked(int row, int col, bool locked) {
  if (cell* c = makecell(row, col)) {
    c->locked = locked;
    notify(gridchange::cell, row, col);
  }
}

std::int32_t gridmodel::cellbackcolor(int row, int col) const {
  const cell* c = findcell(row, col);
  return c ? c->back : gridnocolor;
}

std::int32_t gridmodel::cellforecolor(int row, int col) const {
  const cell* c = findcell(row, col);
  return c ? c->fore : gridnocolor;
}

void gridmodel::setcellcolors(int row, int col, std::int32_t back, std::int32_t fore) {
  if (cell* c = makecell(row, col)) {
    c->back = back;
    c->fore = fore;
    notify(gridchange::cell, row, col);
  }
}

// Row headings, the row count and the active cell stay as they are; only the stored cells go.
void gridmodel::clearcells() {
  rows_.clear();
  notify(gridchange::shape);
}

bool gridmodel::usertyped(int row, int col, const std::string& text) {
  if (celllocked(row, col)) return false;
  std::string t = text;
  const int limit = maxeditlength(col);
  // The limit counts bytes, one to a character in Windows-1252: with a limit of 5, "ABCDEFG"
  // becomes "ABCDE". The cut comes before validate, so the handler judges the shortened text.
  if (limit > 0 && static_cast<int>(t.size()) > limit) t.resize(static_cast<std::size_t>(limit));
  if (validate && !validate(row, col, t)) return false;
  // Retyping the same text is accepted, but edited does not run since nothing changed.
  if (celltext(row, col) == t) return true;
  setcelltext(row, col, t);
  // Runs after the text is stored, so the handler reads the new value through celltext.
  if (edited) edited(row, col);
  return true;
}

void gridmodel::setactivecell(int row, int col) {
  if (!inside(row, col)) return;
  if (row == activerow_ && col == activecol_) return;
  activerow_ = row;
  activecol_ = col;
  notify(gridchange::activecell, row, col);
}

double gridmodel::columnwidth(int col) const {
  return col >= 1 && col <= maxcols_ ? columns_[static_cast<std::size_t>(col - 1)].width : 0;
}

void gridmodel::setcolumnwidth(int col, double chars) {
  if (col < 1 || col > maxcols_) return;
  columns_[static_cast<std::size_t>(col - 1)].width = std::max(0.0, chars);
  notify(gridchange::column, 0, col);
}

bool gridmodel::columnlocked(int col) const {
  return col >= 1 && col <= maxcols_ && columns_[static_cast<std::size_t>(col - 1)].locked;
}

void gridmodel::setcolumnlocked(int col, bool locked) {
  if (col < 1 || col > maxcols_) return;
  columns_[static_cast<std::size_t>(col - 1)].locked = locked;
  notify(gridchange::column, 0, col);
}

int gridmodel::maxeditlength(int col) const {
  return col >= 1 && col <= maxcols_ ? columns_[static_cast<std::size_t>(col - 1)].maxedit : 0;
}

void gridmodel::setmaxeditlength(int col, int chars) {
  if (col < 1 || col > maxcols_) return;
  columns_[static_cast<std::size_t>(col - 1)].maxedit = std::max(0, chars);
  notify(gridchange::column, 0, col);
}

const std::string& gridmodel::columnheader(int col) const {
  return col >= 1 && col <= maxcols_ ? columns_[static_cast<std::size_t>(col - 1)].header : emptytext;
}

void gridmodel::setcolumnheader(int col, const std::string& text) {
  if (col < 1 || col > maxcols_) return;
  columns_[static_cast<std::size_t>(col - 1)].header = text;
  notify(gridchange::column, 0, col);
}

void gridmodel::setfont(const std::string& name, double points, bool bold) {
  fontname_ = name;
  // A size of zero or less keeps the present size, so name and weight can be changed alone.
  fontsize_ = points > 0 ? points : fontsize_;
  fontbold_ = bold;
  notify(gridchange::font);
}

void gridmodel::setfocus() {
  ++focusrequests_;
  notify(gridchange::focus);
}

// The text is stored before the event goes out, so a listener finds it as the last entry of
// edittexts().
void gridmodel::edittext(const std::string& text) {
  edittexts_.push_back(text);
  notify(gridchange::edit, activerow_, activecol_);
}

// While redraw is off, repaint events collapse into pending_. Focus and edit are requests that a
// later repaint could not replace, and row or shape changes must arrive at once so a view's row
// and column counts keep step with the model. The thread is checked only when somebody listens; if
// that check fails the event is dropped, though the model has already changed.
void gridmodel::notify(gridchange what, int row, int col) {
  if (!redraw_ && what != gridchange::focus && what != gridchange::edit && what != gridchange::rowsinserted &&
      what != gridchange::rowsremoved && what != gridchange::shape) {
    pending_ = true;
    return;
  }
  // The view is a widget: it is told of changes on the program's thread alone.
  if ((changed || !listeners_.empty()) && !programthreadonly("a grid on the screen")) return;
  if (changed) changed(what, row, col);
  // A listener must not add or remove listeners from inside its call, as that would disturb the
  // vector being walked.
  for (auto& [id, fn] : listeners_)
    if (fn) fn(what, row, col);
}

// Ids count up from 1 and are not reused, so an old id cannot remove a later listener.
int gridmodel::addlistener(std::function<void(gridchange, int, int)> fn) {
  listeners_.emplace_back(nextlistener_, std::move(fn));
  return nextlistener_++;
}

void gridmodel::removelistener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// Calls do not nest: one switch on undoes any number of switches off. redraw_ is set before
// notify, which would otherwise hold the repaint back again.
void gridmodel::setredraw(bool on) {
  if (redraw_ == on) return;
  redraw_ = on;
  if (on && pending_) {
    pending_ = false;
    notify(gridchange::all);
  }
}

// Clipping lets a block reach past the edges: rows 0 to 3 in a grid of 2 rows become 1 to 2. A
// block wholly outside leaves an empty range. Every cell sends its own event, so redraw is best
// off around a large block.
void gridmodel::setblocklocked(int row1, int col1, int row2, int col2, bool locked) {
  row1 = std::max(1, row1), col1 = std::max(1, col1);
  row2 = std::min(maxrows_, row2), col2 = std::min(maxcols_, col2);
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c)
      if (cell* x = makecell(r, c)) {
        x->locked = locked;
        notify(gridchange::cell, r, c);
      }
}

void gridmodel::setblockcolors(int row1, int col1, int row2, int col2, std::int32_t back, std::int32_t fore) {
  row1 = std::max(1, row1), col1 = std::max(1, col1);
  row2 = std::min(maxrows_, row2), col2 = std::min(maxcols_, col2);
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) setcellcolors(r, c, back, fore);
}

// Leaves text colours alone and sends events only for cells whose colour differs, unlike
// setblockcolors, which sets both and reports every cell.
void gridmodel::setblockbackcolor(int row1, int col1, int row2, int col2, std::int32_t back) {
  row1 = std::max(1, row1), col1 = std::max(1, col1);
  row2 = std::min(maxrows_, row2), col2 = std::min(maxcols_, col2);
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c)
      if (cell* x = makecell(r, c); x && x->back != back) {
        x->back = back;
        notify(gridchange::cell, r, c);
      }
}

void gridmodel::setcellforecolor(int row, int col, std::int32_t fore) {
  if (cell* x = makecell(row, col); x && x->fore != fore) {
    x->fore = fore;
    notify(gridchange::cell, row, col);
  }
}

// at may be one past the last row, which appends. Where storage ends before at there is nothing to
// move, and only the count grows.
void gridmodel::insertrows(int at, int count) {
  if (count <= 0 || at < 1 || at > maxrows_ + 1) return;
  maxrows_ += count;
  const auto pos = static_cast<std::size_t>(at - 1);
  if (pos < rows_.size())
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(pos), static_cast<std::size_t>(count), {});
  if (pos < rowheaders_.size())
    rowheaders_.insert(rowheaders_.begin() + static_cast<std::ptrdiff_t>(pos), static_cast<std::size_t>(count), {});
  // The active cell follows its contents: with row 5 active, two rows inserted at 3 make it row 7.
  if (activerow_ >= at) activerow_ += count;
  notify(gridchange::rowsinserted, at, count);
}

void gridmodel::removerows(int at, int count) {
  if (at < 1 || at > maxrows_ || count <= 0) return;
  // The count is cut to the rows that exist, and listeners hear the cut count: from row 8 of 10, a
  // count of 5 becomes 3.
  count = std::min(count, maxrows_ - at + 1);
  maxrows_ -= count;
  const auto pos = static_cast<std::size_t>(at - 1);
  if (pos < rows_.size()) {
    // Storage may end inside the removed range: with 5 rows stored, removing 4 from row 4 erases
    // indexes 3 and 4 only.
    const auto end = std::min(rows_.size(), pos + static_cast<std::size_t>(count));
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(pos), rows_.begin() + static_cast<std::ptrdiff_t>(end));
  }
  if (pos < rowheaders_.size()) {
    const auto end = std::min(rowheaders_.size(), pos + static_cast<std::size_t>(count));
    rowheaders_.erase(rowheaders_.begin() + static_cast<std::ptrdiff_t>(pos),
                      rowheaders_.begin() + static_cast<std::ptrdiff_t>(end));
  }
  // maxrows_ is already the new count here. Removing rows 4 to 6 of 10 moves active row 8 to 5,
  // and active row 5 to 4, the row that took its place. Removing 8 to 10 with 9 active gives 7,
  // the new last row.
  if (activerow_ >= at + count) activerow_ -= count;
  else if (activerow_ >= at) activerow_ = std::clamp(at, 1, std::max(1, maxrows_));
  notify(gridchange::rowsremoved, at, count);
}

const std::string& gridmodel::rowheader(int row) const {
  // For row 0 this wraps to a huge index, which is harmless because the row test comes before the
  // lookup.
  const auto r = static_cast<std::size_t>(row - 1);
  return row >= 1 && row <= maxrows_ && r < rowheaders_.size() ? rowheaders_[r] : emptytext;
}

void gridmodel::setrowheader(int row, const std::string& text) {
  if (row < 1 || row > maxrows_) return;
  const auto r = static_cast<std::size_t>(row - 1);
  if (r >= rowheaders_.size()) rowheaders_.resize(r + 1);
  rowheaders_[r] = text;
  notify(gridchange::rowheader, row);
}

// The handler takes column before row, the reverse of setactivecell, and runs while the old cell
// is still active. A newrow of -1 still asks the handler but leaves the active cell where it was.
bool gridmodel::userleavecell(int newrow, int newcol) {
  bool cancel = false;
  if (leavecell) leavecell(activecol_, activerow_, newcol, newrow, cancel);
  if (cancel) return false;
  if (newrow > 0) setactivecell(newrow, newcol);
  return true;
}

// The handler changes the local copy through its reference, and the result is what the caller must
// act on. Without a handler the key comes back unchanged.
int gridmodel::userkeydown(int key, int shift) {
  if (keydown) keydown(key, shift);
  return key;
}

int gridmodel::userkeypress(int ascii) {
  if (keypress) keypress(ascii);
  return ascii;
}

bool gridmodel::columnhidden(int col) const {
  return col >= 1 && col <= maxcols_ && columns_[static_cast<std::size_t>(col - 1)].hidden;
}

void gridmodel::setcolumnhidden(int col, bool hidden) {
  if (col < 1 || col > maxcols_) return;
  columns_[static_cast<std::size_t>(col - 1)].hidden = hidden;
  column_notify(col);
}

gridalign gridmodel::columnalign(int col) const {
  return col >= 1 && col <= maxcols_ ? columns_[static_cast<std::size_t>(col - 1)].align : gridalign::left;
}

void gridmodel::setcolumnalign(int col, gridalign align) {
  if (col < 1 || col > maxcols_) return;
  columns_[static_cast<std::size_t>(col - 1)].align = align;
  column_notify(col);
}

// There is no upper bound against maxcols_, so this may be set before the columns exist.
void gridmodel::setfrozencols(int cols) {
  frozencols_ = std::max(0, cols);
  notify(gridchange::layout);
}

void gridmodel::setleftcol(int col) {
  leftcol_ = std::max(1, col);
  notify(gridchange::layout);
}

void gridmodel::setscrollbars(bool on) {
  scrollbars_ = on;
  notify(gridchange::layout);
}

// Locked cells can be anywhere in the grid, so every cell is repainted rather than only the
// layout.
void gridmodel::setlockedforecolor(std::int32_t c) {
  lockedfore_ = c;
  notify(gridchange::all);
}

void gridmodel::setgrayareacolor(std::int32_t c) {
  grayarea_ = c;
  notify(gridchange::layout);
}

}  // namespace platform
