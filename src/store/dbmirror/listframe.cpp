#include "store/dbmirror/listframe.h"

namespace store::dbmirror {

bool setrow::get(std::string_view column, value& v) const {
  std::string error;
  return set_.field(column, v, error);
}

std::string samekey(const std::string& column) { return "UPPER(" + column + ")=UPPER(?)"; }

listinserter::listinserter(edbframe& frame, const tableinfo& table)
    : frame_(frame), writer_(*frame.db(), table, frame.rowsneedguard()) {}

bool listinserter::insert(const editrow& row) {
  std::string error;
  if (writer_.insert(row.edit(), error)) return true;
  frame_.fail(error);
  return false;
}

}  // namespace store::dbmirror
