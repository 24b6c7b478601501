#pragma once
// What the list tables' routines share on top of the mirror's frame (connection.h) and row
// sets (rowset.h): the row routines' rows over a row set and a row being filled, and the
// writing of a whole list in one transaction.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/dbmirror/connection.h"
#include "store/dbmirror/rowfields.h"
#include "store/dbmirror/rowset.h"

namespace store::dbmirror {

// The current row of a row set.
// The row routines ask for the same columns in the same order on every row, so each name is
// looked up once: the n-th column asked for on a row is taken at the position the n-th name
// had on the row before, as long as the name is the same.
class setrow : public rowin {
 public:
  explicit setrow(const rowset& s) : set_(s) {}
  bool has(std::string_view column) const override { return set_.hascolumn(column); }
  bool get(std::string_view column, value& v) const override;

 private:
  const rowset& set_;
  mutable std::vector<std::pair<std::string, std::size_t>> asked_;  // name, position (npos: none)
  mutable std::size_t next_ = 0;
  mutable std::size_t row_ = static_cast<std::size_t>(-1);
};

// The current row of a query taken as the database hands it over, with no row set between:
// for a list read whole from its first row to its last by one field table's walk. Each column
// is found by name on the first row; call nextrow() after each move to the next row. A field
// table's walk asks the same names in the same order on every row (what it skips it asks
// has() about, which answers the same for every row), so from the second row on the n-th
// column asked for is the n-th of the first row, its name not compared again.
class liverow : public rowin {
 public:
  explicit liverow(const platform::db::rows& r);
  bool has(std::string_view column) const override;
  bool get(std::string_view column, value& v) const override;
  void nextrow() {
    next_ = 0;
    learned_ = true;
  }

 private:
  std::size_t columnindex(std::string_view column) const;
  const platform::db::rows& rows_;
  std::map<std::string, std::size_t> index_;  // lower-case name -> position
  mutable std::vector<std::pair<std::string, std::size_t>> asked_;  // name, position (npos: none)
  mutable std::size_t next_ = 0;
  bool learned_ = false;  // the first row's walk is over
};

// A row being filled for a table: its columns in fill order (each set once by the row
// routines), a column the table lacks refused with the missing-column text.
class editrow : public rowout {
 public:
  explicit editrow(const tableinfo& table) : table_(table) {}
  bool has(std::string_view column) const override;
  bool set(std::string_view column, value v) override;
  std::string error() const override { return error_; }
  void clear();
  // The columns set since clear(), in their order.
  const std::vector<std::string>& columns() const {
    if (columns_.size() > count_) {
      columns_.resize(count_);
      layout_ = newlayout();
    }
    return columns_;
  }
  const std::vector<value>& values() const {
    if (values_.size() > count_) values_.resize(count_);
    return values_;
  }
  // A number that stands for the column list: the same while the rows set the same columns
  // in the same order, another one (of any editrow) when they change.
  std::uint64_t layout() const { return layout_; }
  // The rows are filled by one field table's walk, which sets the same columns in the same
  // order on every row (what it skips it asks has() about, which answers the same for every
  // row): after a row whose every column was taken, the n-th column set is the n-th of that
  // row, its name not compared again. Call before filling a row.
  void fixedwalk() { fixedwalk_ = true; }

 private:
  const tableinfo& table_;
  // The row routines set the same columns in the same order on every row, so the names are
  // kept from the row before and only compared (count_ of them are this row's): no name is
  // made again and the table is asked only for a column the row before did not set there.
  mutable std::vector<std::string> columns_;
  std::size_t count_ = 0;
  // This row's values are the first count_; the rest are the row before's, kept so that the
  // next row's values take their places instead of being made anew.
  mutable std::vector<value> values_;
  std::string error_;
  mutable std::uint64_t layout_ = 0;
  static std::uint64_t newlayout();
  // The answers of has() by its n-th question since clear(), kept from the row before.
  mutable std::vector<std::pair<std::string, bool>> asked_;
  mutable std::size_t asks_ = 0;
  bool fixedwalk_ = false;
  bool learned_ = false;  // with fixedwalk_: the row before set its every column
  bool refused_ = false;  // a column of this row was refused
};

// Tells the user that a key was refused: nothing was read from or written to the database.
void refusedkey(const std::string& routine, const std::string& why);

// "UPPER(column)=UPPER(?)": text keys match without regard to letter case, as the record
// files' names do.
std::string samekey(const std::string& column);

// Adds the rows of a list that replaces the old one, inside the frame's transaction, through
// one prepared insert: a row the database refuses asks the question; Yes skips that row alone
// (a savepoint keeps the rest where the engine needs one), No stops the routine and the frame
// rolls everything back.
class listinserter {
 public:
  listinserter(edbframe& frame, std::string table);
  // True when the row was stored; false when it was skipped or the routine must stop
  // (frame.stopped()).
  bool insert(const editrow& row);

 private:
  edbframe& frame_;
  std::string table_;
  preparedinsert insert_;
};

// The rows of a list that replaces the old one, inside the frame's transaction: the table,
// the transaction, the lock on the list's name (another station's save of the same list
// commits before this one deletes, so its rows are gone with the rest, never left beside
// these), the old rows deleted by `deletesql`, then a row for each of items 1 to count through
// one listinserter, and the commit. fill(row, i, line) fills the cleared row of item i as the
// list's line-th stored row and answers whether it is to be stored (false: an item the list
// leaves out, or a column that failed). False when the list was not committed.
//
// underlock() runs once the lock is held and answers the count of items then, or nothing when
// the rows are to stay as they are (the transaction ends unchanged; true).
template <class counter, class fillrow>
bool replacelistrowsunderlock(edbframe& frame, std::string_view tablename, std::string_view lock,
                              std::string_view deletesql, const std::vector<value>& keys, counter&& underlock,
                              fillrow&& fill) {
  tableinfo table;
  if (!frame.table(table, tablename)) return false;
  if (!frame.beginwrite() && frame.stopped()) return false;
  if (!frame.lockname(lock) && frame.stopped()) return false;
  const std::optional<std::size_t> counted = underlock();
  if (!counted) {
    frame.rollback();
    return true;
  }
  const std::size_t count = *counted;
  if (!frame.exec(deletesql, keys) && frame.stopped()) return false;
  listinserter inserter(frame, table.name());
  editrow row(table);
  std::int32_t line = 0;
  for (std::size_t i = 1; i <= count; ++i) {
    row.clear();
    if (!fill(row, i, line + 1)) continue;
    if (inserter.insert(row))
      ++line;
    else if (frame.stopped())
      return false;
  }
  return frame.commit();
}

template <class fillrow>
bool replacelistrows(edbframe& frame, std::string_view tablename, std::string_view lock,
                     std::string_view deletesql, const std::vector<value>& keys, std::size_t count,
                     fillrow&& fill) {
  return replacelistrowsunderlock(
      frame, tablename, lock, deletesql, keys, [count] { return std::optional<std::size_t>(count); },
      std::forward<fillrow>(fill));
}

// A list read from a row set: its rows in order as items 1 to n (item 0 is left empty), with
// at least `least` items. read(row, item) reads one row into its item.
template <class record, class readrow>
std::vector<record> listfromrows(rowset& rows, std::size_t least, readrow&& read) {
  std::vector<record> list(std::max(rows.count(), least) + 1);
  const setrow row(rows);
  std::size_t i = 1;
  for (rows.movefirst(); !rows.eof(); rows.movenext()) read(row, list[i++]);
  return list;
}

// Runs one write of a list on a frame of its own, again on a new frame (after a pause) while
// the database reports a conflict with another station's transaction, up to edbattempts runs.
// The write answers whether the list was committed; so does this.
template <class body>
bool edbwritelist(const std::string& routine, const std::string& title, body&& write) {
  for (int attempt = 0;; ++attempt) {
    edbframe frame(routine, title);
    frame.allowretry(attempt + 1 < edbattempts);
    const bool done = write(frame);
    if (!frame.retry()) return done;
    frame.rollback();
    edbbackoff(attempt);
  }
}

// UPDATE table SET <the row's columns> WHERE <where> (fixed text of the program with "?" for
// the keys). False with the question asked when the database refuses it.
bool updaterow(edbframe& frame, const std::string& table, const editrow& row, const std::string& where,
               const std::vector<value>& keys);

}  // namespace store::dbmirror
