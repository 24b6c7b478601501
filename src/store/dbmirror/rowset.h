#pragma once
// The row-set layer the table routines work on: the rows of one query held in statement order
// with an exact count and a cursor, fields read by column name (any letter case), and rows
// added or changed by column name. A column the table lacks, a null value or a value that
// does not convert fails that one column: the getters and setters return false with the
// reason, and the row routine marks its row as failed and goes on with the next column.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/database.h"

namespace store::dbmirror {

using platform::db::value;

// The text a missing column reports (the same words whichever engine serves the table).
std::string missingcolumntext(std::string_view column);

class rowset {
 public:
  // Runs a SELECT with bound values and keeps every row. False with `error` on failure (the
  // set is then empty).
  bool open(platform::db::connection& db, std::string_view sql, const std::vector<value>& params, std::string& error);

  bool empty() const { return rows_.empty(); }  // at its start and its end at once
  std::size_t count() const { return rows_.size(); }
  bool bof() const { return rows_.empty() || pos_ < 0; }
  bool eof() const { return rows_.empty() || pos_ >= static_cast<long>(rows_.size()); }
  void movefirst() { pos_ = 0; }
  void movelast() { pos_ = rows_.empty() ? 0 : static_cast<long>(rows_.size()) - 1; }
  void movenext() {
    if (pos_ < static_cast<long>(rows_.size())) ++pos_;
  }
  // Index of the current row from 0; count() when past the last.
  std::size_t position() const { return static_cast<std::size_t>(pos_ < 0 ? 0 : pos_); }
  void moveto(std::size_t i) { pos_ = static_cast<long>(i); }

  const std::vector<std::string>& columns() const { return columns_; }
  bool hascolumn(std::string_view column) const;
  // The position of a column in columns(), any letter case; npos when the set lacks it.
  std::size_t columnindex(std::string_view column) const;
  // The current row's value at a position of columns(); false when there is no current row
  // or no such position.
  bool fieldat(std::size_t index, value& out) const;

  // The current row's value of a column. False with `error` when the column is not in the
  // set or there is no current row. A null value is returned as null (true).
  bool field(std::string_view column, value& out, std::string& error) const;
  // Typed readers for the row routines: false (the output untouched) for a missing column,
  // no current row, a null value, or a value that does not convert to the type (a number out
  // of the 16-bit range fails a 16-bit field).
  bool gettext(std::string_view column, std::string& out, std::string& error) const;
  bool getint16(std::string_view column, std::int16_t& out, std::string& error) const;
  bool getint32(std::string_view column, std::int32_t& out, std::string& error) const;
  bool getfloat(std::string_view column, float& out, std::string& error) const;
  bool getdouble(std::string_view column, double& out, std::string& error) const;
  bool getfixed4(std::string_view column, std::int64_t& units, std::string& error) const;
  bool getdatetime(std::string_view column, platform::db::datetime& out, std::string& error) const;

 private:
  std::vector<std::string> columns_;
  std::map<std::string, std::size_t> index_;  // lower-case name -> position
  std::vector<std::vector<value>> rows_;
  long pos_ = 0;
};

// The columns a table has (any letter case), read once per connection and table.
class tableinfo {
 public:
  // False with `error` when the table does not exist.
  bool load(platform::db::connection& db, std::string_view table, std::string& error);
  const std::string& name() const { return name_; }
  bool has(std::string_view column) const;
  const std::vector<std::string>& columns() const { return columns_; }

 private:
  std::string name_;
  std::vector<std::string> columns_;
  std::map<std::string, std::size_t> index_;
};

// A row being filled: columns set by name. A column the table does not have fails with the
// missing-column text and is not kept.
class rowedit {
 public:
  explicit rowedit(const tableinfo& table) : table_(&table) {}
  bool set(std::string_view column, value v, std::string& error);
  void clear() { values_.clear(); }
  const std::vector<std::pair<std::string, value>>& values() const { return values_; }
  const tableinfo& table() const { return *table_; }

 private:
  const tableinfo* table_;
  std::vector<std::pair<std::string, value>> values_;
};

// Runs a step; with `guard` inside a savepoint of its own, so a statement the database refuses
// is undone alone and the surrounding transaction goes on (a server aborts the whole
// transaction otherwise). On failure `error` keeps the step's own description.
bool guardedstep(platform::db::connection& db, bool guard, const std::function<bool()>& step, std::string& error);

// One INSERT into a table, prepared for a column list and prepared again only when the list
// changes (a whole list goes through one statement).
class preparedinsert {
 public:
  // layout, when not 0, stands for the column list (editrow::layout): the same number is the
  // same list as the last run's, which is then not compared name by name.
  bool run(platform::db::connection& db, const std::string& table, const std::vector<std::string>& columns,
           const std::vector<value>& values, bool guard, std::string& error, std::uint64_t layout = 0);

 private:
  std::vector<std::string> columns_;
  std::uint64_t layout_ = 0;
  std::unique_ptr<platform::db::statement> statement_;
};

// Adds and changes rows of one table on one connection. Inserts of the same columns reuse one
// prepared statement; with `guardeach` every statement is guarded as `guardedstep` says.
class rowwriter {
 public:
  rowwriter(platform::db::connection& db, const tableinfo& table, bool guardeach = false);
  bool insert(const rowedit& row, std::string& error);
  // UPDATE table SET <row's columns> WHERE <where>, the where clause written with "?" for its
  // own bound values (fixed text of the program, never input).
  bool update(const rowedit& row, std::string_view where, const std::vector<value>& whereparams, std::string& error);

 private:
  platform::db::connection& db_;
  const tableinfo& table_;
  bool guardeach_;
  preparedinsert insert_;
};

// Keys and texts as the tables hold them: NUL characters and blanks dropped at both ends
// (double quotes stay: values are bound, never pasted into statements).
std::string edbcleantext(const std::string& text);
// A text set left-aligned into a fixed-width field: cut to the width or padded with blanks.
std::string edbfitfield(const std::string& text, std::size_t width);

}  // namespace store::dbmirror
