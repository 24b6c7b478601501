#pragma once
// What the list tables' routines share on top of the mirror's frame (connection.h) and row
// sets (rowset.h): the row routines' rows over a row set and a row being filled, and the
// writing of a whole list in one transaction.
#include <string>

#include "store/dbmirror/connection.h"
#include "store/dbmirror/rowfields.h"
#include "store/dbmirror/rowset.h"

namespace store::dbmirror {

// The current row of a row set.
class setrow : public rowin {
 public:
  explicit setrow(const rowset& s) : set_(s) {}
  bool has(std::string_view column) const override { return set_.hascolumn(column); }
  bool get(std::string_view column, value& v) const override;

 private:
  const rowset& set_;
};

// A row being filled for a table.
class editrow : public rowout {
 public:
  explicit editrow(const tableinfo& table) : edit_(table) {}
  bool has(std::string_view column) const override { return edit_.table().has(column); }
  bool set(std::string_view column, value v) override { return edit_.set(column, std::move(v), error_); }
  std::string error() const override { return error_; }
  void clear() {
    edit_.clear();
    error_.clear();
  }
  const rowedit& edit() const { return edit_; }

 private:
  rowedit edit_;
  std::string error_;
};

// "UPPER(column)=UPPER(?)": text keys match without regard to letter case, as the record
// files' names do.
std::string samekey(const std::string& column);

// Adds the rows of a list that replaces the old one, inside the frame's transaction: a row
// the database refuses asks the question; Yes skips that row alone (a savepoint keeps the
// rest where the engine needs one), No stops the routine and the frame rolls everything back.
class listinserter {
 public:
  listinserter(edbframe& frame, const tableinfo& table);
  // True when the row was stored; false when it was skipped or the routine must stop
  // (frame.stopped()).
  bool insert(const editrow& row);

 private:
  edbframe& frame_;
  rowwriter writer_;
};

}  // namespace store::dbmirror
