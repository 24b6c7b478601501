#pragma once
// In-memory rows for the list tables' row routines: a filled row becomes a row to read.
#include <string>
#include <vector>

#include "store/dbmirror/rowfields.h"

namespace listrows {

using store::dbmirror::value;

// A row that takes every column (a table that has them all), or all but the given ones.
class anyrow : public store::dbmirror::rowout {
 public:
  explicit anyrow(std::vector<std::string> lacking = {}) : lacking_(std::move(lacking)) {}
  bool has(std::string_view c) const override {
    for (const auto& l : lacking_)
      if (store::dbmirror::uppername(l) == store::dbmirror::uppername(c)) return false;
    return true;
  }
  bool set(std::string_view c, value v) override {
    if (!has(c)) return false;
    columns.emplace_back(c);
    values.push_back(std::move(v));
    return true;
  }
  std::string error() const override { return "no such column"; }
  // What was set, as a row to read back.
  store::dbmirror::maprow asrow() const { return store::dbmirror::maprow(columns, values); }
  const value* find(std::string_view c) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (store::dbmirror::uppername(columns[i]) == store::dbmirror::uppername(c)) return &values[i];
    return nullptr;
  }
  std::vector<std::string> columns;
  std::vector<value> values;

 private:
  std::vector<std::string> lacking_;
};

inline std::string pad(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}

}  // namespace listrows
