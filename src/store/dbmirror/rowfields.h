#pragma once
// What the row routines of the list tables share: a row being filled or read by column name,
// and the conversions of record fields to and from column values.
//
// Texts are the record's Windows-1252 bytes (the database layer converts at its edge). Written
// texts are the field trimmed of blanks and NULs at both ends (double quotes kept: every value is a bound
// parameter, so nothing needs guarding); a blank field is the empty text, never null. Read texts
// are set left-aligned into the field, cut to its width or padded with blanks.
//
// A column that the table lacks, a null, or a value that does not convert to the field's type
// fails that column: the field keeps what it held and the routine goes on with the next one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/basic.h"
#include "data/records.h"
#include "platform/database.h"

namespace store::dbmirror {

using platform::db::value;

// The columns a table has, names matched without regard to letter case.
class columnset {
 public:
  columnset() = default;
  explicit columnset(const std::vector<std::string>& names);
  bool has(std::string_view name) const;
  bool empty() const { return names_.empty(); }

 private:
  std::unordered_set<std::string> names_;  // upper-cased
};

// A row being filled. The row routines set its columns one by one in their fill order.
class rowout {
 public:
  virtual ~rowout() = default;
  virtual bool has(std::string_view column) const = 0;
  // False when the table refuses the column (it has no such column); the description of the
  // refusal is in error().
  virtual bool set(std::string_view column, value v) = 0;
  virtual std::string error() const = 0;
};

// A row being read.
class rowin {
 public:
  virtual ~rowin() = default;
  virtual bool has(std::string_view column) const = 0;
  // False when the row has no such column.
  virtual bool get(std::string_view column, value& v) const = 0;
};

// A row kept as column names and values (tests, and rows read back into memory).
class maprow : public rowin {
 public:
  maprow() = default;
  maprow(const std::vector<std::string>& columns, const std::vector<value>& values);
  bool has(std::string_view column) const override;
  bool get(std::string_view column, value& v) const override;
  void put(std::string_view column, value v);

 private:
  std::vector<std::pair<std::string, value>> cells_;  // names upper-cased
};

// Upper-cased ASCII letters (column names).
std::string uppername(std::string_view name);

// Writing.
value cleantext(const std::string& field);

// Reading. Each returns false when the column fails; the field then keeps what it held.
// cleaned: blanks and NULs dropped at both ends, then fitted; as is: fitted only.
bool readcleaned(const rowin& row, std::string_view column, std::string& field, std::size_t width);
bool readasis(const rowin& row, std::string_view column, std::string& field, std::size_t width);
bool readint32(const rowin& row, std::string_view column, std::int32_t& field);
bool readint16(const rowin& row, std::string_view column, std::int16_t& field);
bool readfloat(const rowin& row, std::string_view column, float& field);
bool readdouble(const rowin& row, std::string_view column, double& field);
// Prices: ten-thousandths.
bool readfixed(const rowin& row, std::string_view column, std::int64_t& field);

// A text fitted into a field of the given width: cut, or padded with blanks.
std::string fitted(std::string text, std::size_t width);


}  // namespace store::dbmirror

namespace store::dbmirror {

// How a text column reads back.
enum class readas { cleaned, asis };

// Walks the columns of a record with a visitor, so the writer and the reader of a table name
// each column once. A visitor has
//   text(name, field, width, readas), int32(name, field), int16(name, field),
//   float32(name, field), float64(name, field), fixed(name, field)
// and `extra` tells it the column may be missing from the table (then skipped, not failed).
struct fieldwriter {
  fieldwriter(rowout& r, core::flag& f) : row(r), failed(f) {}
  rowout& row;
  core::flag& failed;
  bool extra = false;
  std::string lasterror;
  void put(std::string_view name, value v) {
    if (extra && !row.has(name)) return;
    if (!row.set(name, std::move(v))) {
      failed = core::flagtrue;
      lasterror = row.error();
      onfailure(lasterror);
    }
  }
  // Called for each failing column (the trace boxes).
  std::function<void(const std::string&)> onfailure = [](const std::string&) {};
  void text(std::string_view name, const std::string& f, std::size_t, readas) { put(name, cleantext(f)); }
  void int32(std::string_view name, std::int32_t f) { put(name, f); }
  void int16(std::string_view name, std::int16_t f) { put(name, f); }
  void float32(std::string_view name, float f) { put(name, f); }
  void float64(std::string_view name, double f) { put(name, f); }
  void fixed(std::string_view name, std::int64_t f) { put(name, platform::db::fixed4{f}); }
};

// A record's field table (data/records.h) walked for its table's columns with a writer or a
// reader visitor: a field the database holds no column for is passed by, and `rename` may give
// a column another name (a table made with other spellings).
struct samename {
  std::string_view operator()(const char* column) const { return column; }
};
template <class V, class N = samename>
struct recordcolumns {
  V& v;
  N rename{};
  template <class S>
  void text(const char* column, S& field, std::size_t width, dbread how) {
    if (*column) v.text(rename(column), field, width, how == dbread::cleaned ? readas::cleaned : readas::asis);
  }
  template <class I>
  void i32(const char* column, I& field) {
    if (*column) v.int32(rename(column), field);
  }
  template <class I>
  void i16(const char* column, I& field) {
    if (*column) v.int16(rename(column), field);
  }
  template <class F>
  void f32(const char* column, F& field) {
    if (*column) v.float32(rename(column), field);
  }
  template <class F>
  void f64(const char* column, F& field) {
    if (*column) v.float64(rename(column), field);
  }
  template <class I>
  void price(const char* column, I& field) {
    if (*column) v.fixed(rename(column), field);
  }
  void extra(bool on) { v.extra = on; }
  template <class T, class U>
  void clear(T&, const U&) {}
  template <class S>
  void raw(const char*, S&, std::size_t) {}
};

struct fieldreader {
  fieldreader(const rowin& r, core::flag& f) : row(r), failed(f) {}
  const rowin& row;
  core::flag& failed;
  bool extra = false;
  bool ok(bool done) {
    if (!done) failed = core::flagtrue;
    return done;
  }
  // An empty text comes back as a cleared field (NULs, as a fresh record holds its unused
  // fields) instead of blanks, so a line whose untouched fields are cleared reads back as it was
  // written.
  bool emptycleared = false;
  bool skip(std::string_view name) const { return extra && !row.has(name); }
  void text(std::string_view name, std::string& f, std::size_t w, readas how) {
    if (skip(name)) return;
    if (ok(how == readas::cleaned ? readcleaned(row, name, f, w) : readasis(row, name, f, w)) && emptycleared &&
        f.find_first_not_of(' ') == std::string::npos)
      f.assign(w, '\0');
  }
  // A record's own text (data/fixedtext.h) read as a std::string field is.
  template <std::size_t N>
  void text(std::string_view name, store::fixedtext<N>& f, std::size_t w, readas how) {
    std::string t = f;
    text(name, t, w, how);
    f = t;
  }
  void int32(std::string_view name, std::int32_t& f) { if (!skip(name)) ok(readint32(row, name, f)); }
  void int16(std::string_view name, std::int16_t& f) { if (!skip(name)) ok(readint16(row, name, f)); }
  void float32(std::string_view name, float& f) { if (!skip(name)) ok(readfloat(row, name, f)); }
  void float64(std::string_view name, double& f) { if (!skip(name)) ok(readdouble(row, name, f)); }
  void fixed(std::string_view name, std::int64_t& f) { if (!skip(name)) ok(readfixed(row, name, f)); }
};

}  // namespace store::dbmirror
