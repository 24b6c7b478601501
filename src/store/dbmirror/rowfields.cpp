/*
 * Converts column values, whose type can differ from the field's, into record fields. The readers
 * fetch a value by name and refuse what does not fit; numbers pass through a checked double unless
 * a reader has a shorter or more exact path for the type it finds. Column names are upper-cased
 * both when stored and when looked up, so columnset and maprow match them in the same way.
 */
#include "store/dbmirror/rowfields.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/text.h"

namespace store::dbmirror {

namespace {

// A number held as text (some drivers give numeric columns so): the whole text, blanks around
// it allowed, must be the number.
bool parsenumber(const std::string& text, double& out) {
  const std::string t = core::trimvariant(text);
  if (!core::isnumeric(t)) return false;
  char* end = nullptr;
  // out is written before the last checks and may hold a partial number after false, which is why
  // the readers pass a local here and not the record's field.
  out = std::strtod(t.c_str(), &end);
  return end != t.c_str() && *end == '\0' && std::isfinite(out);
}

// A value as a number; false for null, dates and texts that are not numbers.
bool asnumber(const value& v, double& out) {
  if (const auto* s = std::get_if<std::string>(&v)) return parsenumber(*s, out);
  if (platform::db::isnull(v) || std::holds_alternative<platform::db::datetime>(v)) return false;
  out = platform::db::tonumber(v);
  return std::isfinite(out);
}

bool readtext(const rowin& row, std::string_view column, std::string& out) {
  value v;
  if (!row.get(column, v) || platform::db::isnull(v)) return false;
  // A date is refused rather than formatted; other values that are not text, such as an integer,
  // are written out as text.
  if (std::holds_alternative<platform::db::datetime>(v)) return false;
  if (auto* s = std::get_if<std::string>(&v))
    out = std::move(*s);
  else
    out = platform::db::totext(v);
  return true;
}

// Ten-thousandths from a decimal text, exactly (no detour through a binary float).
bool parsefixed(const std::string& text, std::int64_t& out) {
  std::string t = core::trimvariant(text);
  // An exponent is refused because the digit loops below have no way to place it.
  if (!core::isnumeric(t) || t.find_first_of("eE") != std::string::npos) return false;
  bool neg = false;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  std::int64_t whole = 0, frac = 0;
  int fracdigits = 0;
  bool roundup = false, seen = false;
  for (; i < t.size() && t[i] != '.'; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    // Keeps the later scaling within 64 bits: whole may be at most 92233720368546 before another
    // digit, so it ends at 922337203685469 or less, and times 10000 plus the fraction and a
    // round-up still fits.
    if (whole > (INT64_MAX / 10000 - 9) / 10) return false;
    whole = whole * 10 + (t[i] - '0');
    seen = true;
  }
  if (i < t.size() && t[i] == '.') {
    for (++i; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      seen = true;
      if (fracdigits < 4) {
        frac = frac * 10 + (t[i] - '0');
        ++fracdigits;
      } else if (fracdigits == 4) {
        // The fifth decimal alone decides the rounding; later ones are only checked to be digits.
        roundup = t[i] >= '5';
        ++fracdigits;
      }
    }
  }
  if (!seen) return false;
  // Scales a short fraction up: "2.5" leaves 5 after one digit, which becomes 5000.
  for (; fracdigits < 4; ++fracdigits) frac *= 10;
  // The sign comes last, so halves round away from zero: "-1.23456" gives 10000 + 2345 + 1 =
  // 12346, then -12346. A round-up may carry into the whole part, as 0.99995 gives 9999 + 1 =
  // 10000.
  std::int64_t units = whole * 10000 + frac + (roundup ? 1 : 0);
  out = neg ? -units : units;
  return true;
}

}  // namespace

// Only a to z change, whatever the locale; accented bytes stay as they are and match only
// themselves.
std::string uppername(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

columnset::columnset(const std::vector<std::string>& names) {
  for (const auto& n : names) names_.insert(uppername(n));
}

bool columnset::has(std::string_view name) const { return names_.count(uppername(name)) != 0; }

maprow::maprow(const std::vector<std::string>& columns, const std::vector<value>& values) {
  // Surplus names or values are dropped. A repeated name keeps its first place but takes the last
  // value, since put overwrites.
  for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) put(columns[i], values[i]);
}

bool maprow::has(std::string_view column) const {
  const std::string u = uppername(column);
  for (const auto& c : cells_)
    if (c.first == u) return true;
  return false;
}

bool maprow::get(std::string_view column, value& v) const {
  const std::string u = uppername(column);
  for (const auto& c : cells_)
    if (c.first == u) {
      v = c.second;
      return true;
    }
  return false;
}

void maprow::put(std::string_view column, value v) {
  const std::string u = uppername(column);
  for (auto& c : cells_)
    if (c.first == u) {
      c.second = std::move(v);
      return;
    }
  cells_.emplace_back(u, std::move(v));
}

value cleantext(const std::string& field) { return core::trimvariant(field); }

std::string fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The field takes the text into the room it already has (a field of its width): no new text.
bool readcleaned(const rowin& row, std::string_view column, std::string& field, std::size_t width) {
  std::string t;
  if (!readtext(row, column, t)) return false;
  field.assign(core::textdetail::trimmedview(t));
  field.resize(width, ' ');
  return true;
}

bool readasis(const rowin& row, std::string_view column, std::string& field, std::size_t width) {
  std::string t;
  if (!readtext(row, column, t)) return false;
  field.assign(t);
  field.resize(width, ' ');
  return true;
}

bool readint32(const rowin& row, std::string_view column, std::int32_t& field) {
  value v;
  if (!row.get(column, v)) return false;
  if (const auto* i = std::get_if<std::int32_t>(&v)) {
    field = *i;
    return true;
  }
  // SQLite hands every whole number over as 64 bits: one in range is the field as it is (the
  // detour through a double below gives the same), one outside it no field at all.
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    if (*i < INT32_MIN || *i > INT32_MAX) return false;
    field = static_cast<std::int32_t>(*i);
    return true;
  }
  double d = 0;
  return asnumber(v, d) && core::tryint32(d, field);
}

bool readint16(const rowin& row, std::string_view column, std::int16_t& field) {
  value v;
  if (!row.get(column, v)) return false;
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    if (*i < INT16_MIN || *i > INT16_MAX) return false;
    field = static_cast<std::int16_t>(*i);
    return true;
  }
  // Other types, 32-bit integers among them, go through a double, which holds those whole numbers
  // exactly.
  double d = 0;
  return asnumber(v, d) && core::tryint16(d, field);
}

bool readfloat(const rowin& row, std::string_view column, float& field) {
  value v;
  if (!row.get(column, v)) return false;
  if (const auto* f = std::get_if<float>(&v)) {
    field = *f;
    return true;
  }
  double d = 0;
  // The limit is the largest finite float; converting a double beyond the float range would be
  // undefined.
  if (!asnumber(v, d) || std::fabs(d) > 3.4028234663852886e38) return false;
  field = static_cast<float>(d);
  return true;
}

bool readdouble(const rowin& row, std::string_view column, double& field) {
  value v;
  if (!row.get(column, v)) return false;
  double d = 0;
  if (!asnumber(v, d)) return false;
  field = d;
  return true;
}

bool readfixed(const rowin& row, std::string_view column, std::int64_t& field) {
  value v;
  if (!row.get(column, v)) return false;
  if (const auto* f = std::get_if<platform::db::fixed4>(&v)) {
    field = f->units;
    return true;
  }
  // Text never falls through to the double path, so "1e3" fails the column. parsefixed writes
  // field only on success, so it can be passed directly.
  if (const auto* s = std::get_if<std::string>(&v)) return parsefixed(*s, field);
  if (const auto* i = std::get_if<std::int64_t>(&v)) {
    // Tested before the multiplication, because signed overflow is undefined.
    if (*i > INT64_MAX / 10000 || *i < INT64_MIN / 10000) return false;
    field = *i * 10000;
    return true;
  }
  double d = 0;
  // 9.2e14 times 10000 is 9.2e18, just under the 64-bit limit of about 9.22e18, so the rounded
  // result fits.
  if (!asnumber(v, d) || std::fabs(d) > 9.2e14) return false;
  field = static_cast<std::int64_t>(std::llround(d * 10000.0));
  return true;
}

}  // namespace store::dbmirror
