#include "store/dbmirror/listframe.h"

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

std::string samekey(const std::string& column) { return "UPPER(" + column + ")=UPPER(?)"; }

listinserter::listinserter(edbframe& frame, std::string table) : frame_(frame), table_(std::move(table)) {}

bool listinserter::guarded(const std::function<bool()>& step, std::string& error) {
  platform::db::connection& db = *frame_.db();
  if (!frame_.rowsneedguard()) return step();
  if (!db.savepoint("trilklistrow")) {
    error = db.error();
    return false;
  }
  if (step()) return db.releasesavepoint("trilklistrow") || (error = db.error(), false);
  db.rollbacktosavepoint("trilklistrow");
  db.releasesavepoint("trilklistrow");
  return false;
}

bool listinserter::insert(const editrow& row) {
  std::string error;
  if (!statement_ || row.columns() != columns_) {
    columns_ = row.columns();
    std::string names, marks;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      names += (i ? ", " : "") + columns_[i];
      marks += i ? ", ?" : "?";
    }
    statement_ = frame_.db()->prepare("INSERT INTO " + table_ + " (" + names + ") VALUES (" + marks + ")");
    if (!statement_ || !statement_->error().empty()) {
      error = statement_ ? statement_->error() : frame_.db()->error();
      statement_.reset();
      frame_.fail(error);
      return false;
    }
  }
  if (guarded(
          [&] {
            if (statement_->run(row.values())) return true;
            error = statement_->error();
            return false;
          },
          error))
    return true;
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
