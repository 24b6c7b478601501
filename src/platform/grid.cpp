#include "platform/grid.h"

#include <algorithm>

namespace platform {

namespace {
const std::string emptytext;
}

void gridmodel::setmaxrows(int rows) {
  maxrows_ = std::max(0, rows);
  if (static_cast<int>(rows_.size()) > maxrows_) rows_.resize(static_cast<std::size_t>(maxrows_));
  activerow_ = std::clamp(activerow_, 1, std::max(1, maxrows_));
  notify(gridchange::shape);
}

void gridmodel::setmaxcols(int cols) {
  maxcols_ = std::max(0, cols);
  columns_.resize(static_cast<std::size_t>(maxcols_));
  for (auto& r : rows_)
    if (static_cast<int>(r.size()) > maxcols_) r.resize(static_cast<std::size_t>(maxcols_));
  activecol_ = std::clamp(activecol_, 1, std::max(1, maxcols_));
  notify(gridchange::shape);
}

const gridmodel::cell* gridmodel::findcell(int row, int col) const {
  if (!inside(row, col)) return nullptr;
  const auto r = static_cast<std::size_t>(row - 1);
  if (r >= rows_.size()) return nullptr;
  const auto c = static_cast<std::size_t>(col - 1);
  if (c >= rows_[r].size()) return nullptr;
  return &rows_[r][c];
}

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
  if (!old && text.empty()) return;
  cell* c = makecell(row, col);
  if (c->text == text) return;
  c->text = text;
  notify(gridchange::cell, row, col);
}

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

void gridmodel::clearcells() {
  rows_.clear();
  notify(gridchange::shape);
}

bool gridmodel::usertyped(int row, int col, const std::string& text) {
  if (celllocked(row, col)) return false;
  std::string t = text;
  const int limit = maxeditlength(col);
  if (limit > 0 && static_cast<int>(t.size()) > limit) t.resize(static_cast<std::size_t>(limit));
  if (celltext(row, col) == t) return true;
  setcelltext(row, col, t);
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
  fontsize_ = points > 0 ? points : fontsize_;
  fontbold_ = bold;
  notify(gridchange::font);
}

void gridmodel::setfocus() {
  ++focusrequests_;
  notify(gridchange::focus);
}

}  // namespace platform
