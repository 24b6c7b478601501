#include "store/dbmirror/listframe.h"

#include "platform/dialogs.h"

namespace store::dbmirror {

bool setrow::get(std::string_view column, value& v) const {
  std::string error;
  return set_.field(column, v, error);
}

bool editrow::set(std::string_view column, value v) {
  if (!table_.has(column)) {
    error_ = missingcolumntext(column);
    return false;
  }
  columns_.emplace_back(column);
  values_.push_back(std::move(v));
  return true;
}

void editrow::clear() {
  columns_.clear();
  values_.clear();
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
  if (insert_.run(*frame_.db(), table_, row.columns(), row.values(), frame_.rowsneedguard(), error)) return true;
  frame_.fail(error);
  return false;
}

bool updaterow(edbframe& frame, const std::string& table, const editrow& row, const std::string& where,
               const std::vector<value>& keys) {
  if (row.columns().empty()) return true;
  std::string sql = "UPDATE " + table + " SET ";
  for (std::size_t i = 0; i < row.columns().size(); ++i) sql += (i ? ", " : "") + row.columns()[i] + " = ?";
  sql += " WHERE " + where;
  std::vector<value> params = row.values();
  params.insert(params.end(), keys.begin(), keys.end());
  return frame.exec(sql, params);
}

}  // namespace store::dbmirror
