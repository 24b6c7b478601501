/*
 * Works out where a column sits once and reuses the answer on later rows, relying on the row
 * routines asking for columns in a steady order. The two readers, setrow and liverow, turn a
 * column name into a position; editrow gathers names and values that listinserter inserts or
 * updaterow writes over existing rows. An editrow must be cleared before each new row, since its
 * counters tell this row's columns from those kept from the row before.
 */
#include "store/dbmirror/listframe.h"

#include <atomic>
#include <cctype>

#include "platform/dialogs.h"

namespace store::dbmirror {

bool setrow::get(std::string_view column, value& v) const {
  // A changed position marks a new row and restarts the count, so the caller has no reset to call.
  if (set_.position() != row_) {
    row_ = set_.position();
    next_ = 0;
  }
  const std::size_t k = next_++;
  if (k >= asked_.size()) asked_.resize(k + 1, {std::string(), std::string::npos});
  auto& [name, at] = asked_[k];
  // An ask out of the usual order costs a fresh lookup but still gets the right column.
  if (name != column) {
    name = std::string(column);
    at = set_.columnindex(column);
  }
  return at != std::string::npos && set_.fieldat(at, v);
}

namespace {

std::string lowercase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

liverow::liverow(const platform::db::rows& r) : rows_(r) {
  const std::vector<std::string> names = r.columns();
  // Of two columns whose names differ only in letter case, emplace keeps the first.
  for (std::size_t i = 0; i < names.size(); ++i) index_.emplace(lowercase(names[i]), i);
}

std::size_t liverow::columnindex(std::string_view column) const {
  const auto it = index_.find(lowercase(column));
  return it == index_.end() ? std::string::npos : it->second;
}

bool liverow::has(std::string_view column) const { return columnindex(column) != std::string::npos; }

bool liverow::get(std::string_view column, value& v) const {
  const std::size_t k = next_++;
  std::size_t at = std::string::npos;
  // Position alone decides here, so a walk that changed its order after the first row would get
  // another column's value. An ask beyond those remembered is still looked up by name.
  if (learned_ && k < asked_.size()) {
    at = asked_[k].second;
  } else {
    if (k >= asked_.size()) asked_.resize(k + 1, {std::string(), std::string::npos});
    auto& [name, found] = asked_[k];
    if (name != column) {
      name = std::string(column);
      found = columnindex(column);
    }
    at = found;
  }
  if (at == std::string::npos) return false;
  rows_.fieldinto(at, v);
  return true;
}

std::uint64_t editrow::newlayout() {
  // Counting starts at 1, which leaves 0 to a row that has had no column set.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

bool editrow::has(std::string_view column) const {
  const std::size_t k = asks_++;
  if (k < asked_.size() && asked_[k].first == column) return asked_[k].second;
  if (k >= asked_.size()) asked_.resize(k + 1);
  asked_[k] = {std::string(column), table_.has(column)};
  return asked_[k].second;
}

bool editrow::set(std::string_view column, value v) {
  // The row before set this column here: the table has it and the name is kept.
  if (!(count_ < columns_.size() && (learned_ || columns_[count_] == column))) {
    if (!table_.has(column)) {
      error_ = missingcolumntext(column);
      refused_ = true;
      return false;
    }
    // The first name that differs drops the rest of the kept list: with A, B, C kept and D set
    // second, the list becomes A, D, and a C set next is checked and added anew.
    columns_.resize(count_);
    columns_.emplace_back(column);
    layout_ = newlayout();
  }
  if (count_ < values_.size())
    values_[count_] = std::move(v);
  else
    values_.push_back(std::move(v));
  ++count_;
  return true;
}

void editrow::clear() {
  // A row left unfilled (an item the list leaves out) tells nothing about the walk.
  if (count_ > 0 || refused_) learned_ = fixedwalk_ && !refused_ && count_ == columns_.size();
  // Only the counts return to 0; names, values and has() answers stay for the next row to compare
  // with or overwrite.
  refused_ = false;
  count_ = 0;
  asks_ = 0;
  error_.clear();
}

void refusedkey(const std::string& routine, const std::string& why) {
  platform::msgbox(why + "\r\nNothing was read from or written to the database (" + routine + ").",
                   platform::okonly + platform::exclamation, "File Conversion Error");
}

std::string samekey(const std::string& column) { return "UPPER(" + column + ")=UPPER(?)"; }

listinserter::listinserter(edbframe& frame, std::string table) : frame_(frame), table_(std::move(table)) {}

bool listinserter::insert(const editrow& row) {
  std::string error;
  if (insert_.run(*frame_.db(), table_, row.columns(), row.values(), frame_.rowsneedguard(), error, row.layout()))
    return true;
  // The user's answer is not passed back: the caller reads frame.stopped() to tell a skipped row
  // from an ended routine.
  frame_.fail(error);
  return false;
}

bool updaterow(edbframe& frame, const std::string& table, const editrow& row, const std::string& where,
               const std::vector<value>& keys) {
  // With no columns the SET list would be empty and the statement malformed, so there is nothing
  // to run and that counts as done.
  if (row.columns().empty()) return true;
  std::string sql = "UPDATE " + table + " SET ";
  for (std::size_t i = 0; i < row.columns().size(); ++i) sql += (i ? ", " : "") + row.columns()[i] + " = ?";
  sql += " WHERE " + where;
  std::vector<value> params = row.values();
  // The keys go last because their placeholders follow those of SET: two columns and one key give
  // three parameters, the key third.
  params.insert(params.end(), keys.begin(), keys.end());
  return frame.exec(sql, params);
}

}  // namespace store::dbmirror
