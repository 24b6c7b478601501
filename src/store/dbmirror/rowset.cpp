// Rows of a query held in order, fields by name, rows added and changed by name.
#include "store/dbmirror/rowset.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/text.h"

namespace store::dbmirror {
namespace {

// Runs a query, copies its whole result into memory and serves the current row's fields by name,
// converted to the type the caller wants; the other half gathers values by column name and writes
// them out as INSERT or UPDATE. A set has to be opened before it is read, and the getters share
// one cursor that picks the row. Names are matched through maps keyed in lower case. Values to
// write go from rowedit to rowwriter, which runs its statements through guardedstep. A call that
// takes `error` returns false and leaves the reason there.
bool samename(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast to unsigned char matters: tolower is undefined for a negative char, which bytes above
  // 127 can be.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Makes the keys of the column maps. Filling a map and looking a name up must both use it, or
// "Line" would not be found under "line".
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const char* nulltext = "Invalid use of Null";

std::string mismatch(std::string_view column) {
  return "Type mismatch in column " + std::string(column);
}

// A whole number from a value: integers as they are, a float only when it is whole, a text
// only when it is a plain decimal number.
bool wholenumber(const value& v, std::int64_t& out) {
  // Integers leave here without passing through a double, which is exact for whole numbers only up
  // to 2^53.
  if (const auto* i = std::get_if<std::int16_t>(&v)) return out = *i, true;
  if (const auto* i = std::get_if<std::int32_t>(&v)) return out = *i, true;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return out = *i, true;
  // The other kinds go through a double. A fixed4 counts ten-thousandths: 125000 units give 12.5,
  // which the rounding below turns into 13.
  double d;
  if (const auto* f = std::get_if<float>(&v)) d = *f;
  else if (const auto* g = std::get_if<double>(&v)) d = *g;
  else if (const auto* f4 = std::get_if<platform::db::fixed4>(&v)) d = static_cast<double>(f4->units) / 10000.0;
  else if (const auto* s = std::get_if<std::string>(&v)) {
    const std::string t = core::trimvariant(*s);
    // Blank text is a failed conversion, not zero.
    if (t.empty()) return false;
    char* end = nullptr;
    d = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12 kg" ends early and is refused.
    if (end != t.c_str() + t.size()) return false;
  } else {
    return false;
  }
  // The bound lies just under the largest int64 (about 9.22e18), so llround stays in range. The
  // finite test also turns away "inf" and "nan", which strtod accepts as text.
  if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return false;
  // Whole numbers are what the integer columns hold; a fraction rounds as the database would.
  out = static_cast<std::int64_t>(std::llround(d));
  return true;
}

bool realnumber(const value& v, double& out) {
  if (const auto* s = std::get_if<std::string>(&v)) {
    const std::string t = core::trimvariant(*s);
    if (t.empty()) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size();
  }
  // Null and date values are refused before tonumber is asked for a number.
  if (platform::db::isnull(v) || std::holds_alternative<platform::db::datetime>(v)) return false;
  out = platform::db::tonumber(v);
  return true;
}

// "YYYY-MM-DD HH:MM:SS" (a "T" between, fractions of a second ignored) or a bare date.
bool parsedatetime(const std::string& text, platform::db::datetime& out) {
  platform::db::datetime d;
  int n = std::sscanf(text.c_str(), "%d-%d-%d%*1[T ]%d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                      &d.second);
  // The separator is matched but not counted, so a bare date gives 3 and "2024-03-05 14:30" gives
  // 5, its seconds keeping their default. A count of 4, an hour without minutes, is refused.
  if (n != 3 && n < 5) return false;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
  // Written only on success, so a failed parse leaves the caller's date as it was.
  out = d;
  return true;
}

}  // namespace

std::string missingcolumntext(std::string_view column) {
  return "Item cannot be found in the collection corresponding to the requested name or ordinal: " +
         std::string(column);
}

bool rowset::open(platform::db::connection& db, std::string_view sql, const std::vector<value>& params,
                  std::string& error) {
  // The old result goes first, so a query that fails cannot leave earlier rows to be read by
  // mistake.
  columns_.clear();
  index_.clear();
  rows_.clear();
  pos_ = 0;
  std::unique_ptr<platform::db::rows> r = db.query(sql, params);
  if (!r) {
    error = db.error();
    return false;
  }
  columns_ = r->columns();
  // emplace keeps the first entry: when two result columns differ only in case, the name finds the
  // earlier one and the later is reached by position through fieldat.
  for (std::size_t i = 0; i < columns_.size(); ++i) index_.emplace(lower(columns_[i]), i);
  while (r->next()) {
    std::vector<value> row;
    row.reserve(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) row.push_back(r->field(c));
    rows_.push_back(std::move(row));
  }
  // next() also returns false when reading breaks off, so the error text is what tells a finished
  // result from a partial one. Partial rows are dropped, while the column names stay.
  if (!r->error().empty()) {
    error = r->error();
    rows_.clear();
    return false;
  }
  return true;
}

std::size_t rowset::columnindex(std::string_view column) const {
  const auto it = index_.find(lower(column));
  return it == index_.end() ? std::string::npos : it->second;
}

// Spares the name lookup when the caller has kept a position from columnindex. An npos from there
// is out of range and gives false.
bool rowset::fieldat(std::size_t index, value& out) const {
  if (pos_ < 0 || pos_ >= static_cast<long>(rows_.size())) return false;
  const auto& row = rows_[static_cast<std::size_t>(pos_)];
  if (index >= row.size()) return false;
  out = row[index];
  return true;
}

bool rowset::hascolumn(std::string_view column) const { return index_.count(lower(column)) != 0; }

bool rowset::field(std::string_view column, value& out, std::string& error) const {
  auto it = index_.find(lower(column));
  if (it == index_.end()) {
    error = missingcolumntext(column);
    return false;
  }
  // The cursor can stand past the last row after movenext or moveto, so it is tested before rows_
  // is indexed.
  if (bof() || eof()) {
    error = "Either BOF or EOF is True, or the current record has been deleted.";
    return false;
  }
  out = rows_[static_cast<std::size_t>(pos_)][it->second];
  return true;
}

bool rowset::gettext(std::string_view column, std::string& out, std::string& error) const {
  value v;
  if (!field(column, v, error)) return false;
  // The comma operator sets the error first and then returns false; the other getters use the same
  // form.
  if (platform::db::isnull(v)) return error = nulltext, false;
  out = platform::db::totext(v);
  return true;
}

bool rowset::getint16(std::string_view column, std::int16_t& out, std::string& error) const {
  value v;
  if (!field(column, v, error)) return false;
  if (platform::db::isnull(v)) return error = nulltext, false;
  std::int64_t n;
  if (!wholenumber(v, n)) return error = mismatch(column), false;
  // The range is tested on the 64-bit number before narrowing: 40000 reports an overflow instead
  // of wrapping to a negative value.
  if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
    return error = "Overflow in column " + std::string(column), false;
  out = static_cast<std::int16_t>(n);
  return true;
}

bool rowset::getint32(std::string_view column, std::int32_t& out, std::string& error) const {
  value v;
  if (!field(column, v, error)) return false;
  if (platform::db::isnull(v)) return error = nulltext, false;
  std::int64_t n;
  if (!wholenumber(v, n)) return error = mismatch(column), false;
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return error = "Overflow in column " + std::string(column), false;
  out = static_cast<std::int32_t>(n);
  return true;
}

bool rowset::getdouble(std::string_view column, double& out, std::string& error) const {
  value v;
  if (!field(column, v, error)) return false;
  if (platform::db::isnull(v)) return error = nulltext, false;
  // realnumber may write its output even when it fails, so a local takes the result and `out`
  // changes only on success.
  double d;
  if (!realnumber(v, d)) return error = mismatch(column), false;
  out = d;
  return true;
}

bool rowset::getfloat(std::string_view column, float& out, std::string& error) const {
  double d;
  if (!getdouble(column, d, error)) return false;
  out = static_cast<float>(d);
  return true;
}

bool rowset::getfixed4(std::string_view column, std::int64_t& units, std::string& error) const {
  value v;
  if (!field(column, v, error)) return false;
  if (platform::db::isnull(v)) return error = nulltext, false;
  platform::db::fixed4 f;
  if (!platform::db::tofixed4(v, f)) return error = mismatch(column), false;
  // Handed out in ten-thousandths, so 12.5 arrives as 125000.
  units = f.units;
  return true;
}

bool rowset::getdatetime(std::string_view column, platform::db::datetime& out, std::string& error) const {
  value v;
  if (!field(column, v, error)) return false;
  if (platform::db::isnull(v)) return error = nulltext, false;
  if (const auto* d = std::get_if<platform::db::datetime>(&v)) return out = *d, true;
  if (const auto* s = std::get_if<std::string>(&v); s && parsedatetime(*s, out)) return true;
  error = mismatch(column);
  return false;
}

bool tableinfo::load(platform::db::connection& db, std::string_view table, std::string& error) {
  name_ = std::string(table);
  columns_ = db.tablecolumns(table);
  index_.clear();
  for (std::size_t i = 0; i < columns_.size(); ++i) index_.emplace(lower(columns_[i]), i);
  // An empty column list is how a table that does not exist shows itself.
  if (columns_.empty()) {
    error = "The table " + name_ + " does not exist in the database";
    return false;
  }
  return true;
}

bool tableinfo::has(std::string_view column) const { return index_.count(lower(column)) != 0; }

bool rowedit::set(std::string_view column, value v, std::string& error) {
  if (!table_->has(column)) {
    error = missingcolumntext(column);
    return false;
  }
  // Setting a column again, in any letter case, replaces its value but keeps its first spelling
  // and place, so a statement never names a column twice.
  for (auto& [name, old] : values_)
    if (samename(name, column)) {
      old = std::move(v);
      return true;
    }
  values_.emplace_back(std::string(column), std::move(v));
  return true;
}

rowwriter::rowwriter(platform::db::connection& db, const tableinfo& table, bool guardeach)
    : db_(db), table_(table), guardeach_(guardeach) {}

// The step must put its reason into the same `error` string that is passed here. Without `guard`
// it runs bare, and undoing a failure is left to the caller's transaction.
bool guardedstep(platform::db::connection& db, bool guard, const std::function<bool()>& step, std::string& error) {
  if (!guard) return step();
  if (!db.savepoint("trilkrow")) {
    error = db.error();
    return false;
  }
  if (step()) {
    if (db.releasesavepoint("trilkrow")) return true;
    error = db.error();
    return false;
  }
  const std::string why = error;
  db.rollbacktosavepoint("trilkrow");
  // Rolling back to a savepoint leaves it defined, so it is released as well.
  db.releasesavepoint("trilkrow");
  error = why;
  return false;
}

bool preparedinsert::run(platform::db::connection& db, const std::string& table,
                         const std::vector<std::string>& columns, const std::vector<value>& values, bool guard,
                         std::string& error, std::uint64_t layout) {
  // An equal nonzero layout skips the comparison of names; the column count is still checked. The
  // table is not compared, so one object must serve a single table and connection.
  const bool samelayout = statement_ && layout != 0 && layout == layout_ && columns.size() == columns_.size();
  if (!samelayout && (!statement_ || columns != columns_)) {
    std::string names, marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      names += (i ? ", " : "") + columns[i];
      marks += i ? ", ?" : "?";
    }
    columns_ = columns;
    // Zeroed until the prepare succeeds, so a failed one leaves no layout number that a later call
    // could match.
    layout_ = 0;
    statement_ = db.prepare("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")");
    if (!statement_ || !statement_->error().empty()) {
      error = statement_ ? statement_->error() : db.error();
      statement_.reset();
      return false;
    }
  }
  // Also reached when the names matched under a new number, which is then remembered for the next
  // run.
  layout_ = layout;
  return guardedstep(
      db, guard,
      [&] {
        if (statement_->run(values)) return true;
        error = statement_->error();
        return false;
      },
      error);
}

bool rowwriter::insert(const rowedit& row, std::string& error) {
  if (row.values().empty()) {
    error = "No column was set for the new row of " + table_.name();
    return false;
  }
  std::vector<std::string> columns;
  std::vector<value> params;
  columns.reserve(row.values().size());
  params.reserve(row.values().size());
  // Names and values are split in step, so each mark binds its own column. Rows that set the same
  // columns in the same order share the prepared statement.
  for (const auto& [name, v] : row.values()) {
    columns.push_back(name);
    params.push_back(v);
  }
  return insert_.run(db_, table_.name(), columns, params, guardeach_, error);
}

bool rowwriter::update(const rowedit& row, std::string_view where, const std::vector<value>& whereparams,
                       std::string& error) {
  std::string sets;
  std::vector<value> params;
  for (const auto& [name, v] : row.values()) {
    sets += (sets.empty() ? "" : ", ") + name + " = ?";
    params.push_back(v);
  }
  // With nothing set there is nothing to change: this succeeds without touching the database.
  if (sets.empty()) return true;
  // Marks bind from left to right, so the SET values must come before those of the WHERE clause.
  params.insert(params.end(), whereparams.begin(), whereparams.end());
  const std::string sql = "UPDATE " + table_.name() + " SET " + sets + " WHERE " + std::string(where);
  return guardedstep(
      db_, guardeach_,
      [&] {
        if (db_.exec(sql, params)) return true;
        error = db_.error();
        return false;
      },
      error);
}

std::string edbcleantext(const std::string& text) { return core::trimvariant(text); }

// The width counts bytes: at width 4, "AB" gains two blanks and "ABCDE" becomes "ABCD".
std::string edbfitfield(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return text + std::string(width - text.size(), ' ');
}

}  // namespace store::dbmirror
