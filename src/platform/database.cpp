/*
 * Turns database values into text, numbers and four-place fixed point, and hands the opening of
 * connections to a function installed at run time. The conversions dispatch on the type the
 * variant holds, and tofixed4 falls back on tonumber for plain numbers. The opener and the wait
 * bound are state shared by the whole program, so setopener has to run before open can succeed.
 * The wait bound is only kept here for others to read.
 */
#include "platform/database.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform::db {

namespace {
// A static inside the function is built at its first use, so an opener can be installed even while
// other files' globals are still being initialized.
std::function<std::unique_ptr<connection>(const target&, std::string&)>& openerslot() {
  static std::function<std::unique_ptr<connection>(const target&, std::string&)> slot;
  return slot;
}

std::string fixedtext(fixed4 f) {
  const bool neg = f.units < 0;
  // Negating as unsigned keeps the lowest 64-bit value defined. The sign is printed apart because
  // the whole part may be zero: -5000 units give "-0.5000".
  const std::uint64_t u = neg ? 0 - static_cast<std::uint64_t>(f.units) : static_cast<std::uint64_t>(f.units);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%llu.%04llu", neg ? "-" : "", static_cast<unsigned long long>(u / 10000),
                static_cast<unsigned long long>(u % 10000));
  return buf;
}
}  // namespace

datetime datetime::now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool isnull(const value& v) { return std::holds_alternative<null>(v); }

std::string totext(const value& v) {
  struct visitor {
    std::string operator()(const null&) const { return {}; }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int16_t i) const { return std::to_string(i); }
    std::string operator()(std::int32_t i) const { return std::to_string(i); }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    // A float is widened to double first, so its fifteen digits show the float's own rounding:
    // 0.1f reads "0.100000001490116".
    std::string operator()(float f) const { return number(f); }
    std::string operator()(double d) const { return number(d); }
    std::string operator()(const fixed4& f) const { return fixedtext(f); }
    std::string operator()(const datetime& d) const {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                    d.second);
      return buf;
    }
    static std::string number(double d) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.15g", d);
      return buf;
    }
  };
  return std::visit(visitor{}, v);
}

double tonumber(const value& v) {
  struct visitor {
    double operator()(const null&) const { return 0; }
    double operator()(const std::string& s) const {
      char* end = nullptr;
      const double d = std::strtod(s.c_str(), &end);
      // Text that starts with a number counts up to where the number ends, "12abc" as 12; text
      // with none gives 0.
      return end == s.c_str() ? 0 : d;
    }
    double operator()(std::int16_t i) const { return i; }
    double operator()(std::int32_t i) const { return i; }
    double operator()(std::int64_t i) const { return static_cast<double>(i); }
    double operator()(float f) const { return f; }
    double operator()(double d) const { return d; }
    double operator()(const fixed4& f) const { return static_cast<double>(f.units) / 10000.0; }
    double operator()(const datetime&) const { return 0; }
  };
  return std::visit(visitor{}, v);
}

bool tofixed4(const value& v, fixed4& out) {
  if (const auto* f = std::get_if<fixed4>(&v)) {
    out = *f;
    return true;
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    // Exact decimal reading: sign, digits, an optional point and up to four decimals (more are
    // rounded half away from zero).
    std::size_t i = 0;
    while (i < s->size() && (*s)[i] == ' ') ++i;
    bool neg = false;
    if (i < s->size() && ((*s)[i] == '-' || (*s)[i] == '+')) neg = (*s)[i++] == '-';
    std::uint64_t whole = 0, frac = 0;
    int fracdigits = 0, digits = 0;
    bool roundup = false;
    for (; i < s->size() && (*s)[i] >= '0' && (*s)[i] <= '9'; ++i, ++digits) {
      if (whole > 900000000000000ULL) return false;
      whole = whole * 10 + static_cast<std::uint64_t>((*s)[i] - '0');
    }
    if (i < s->size() && (*s)[i] == '.') {
      ++i;
      for (; i < s->size() && (*s)[i] >= '0' && (*s)[i] <= '9'; ++i, ++digits) {
        if (fracdigits < 4) {
          frac = frac * 10 + static_cast<std::uint64_t>((*s)[i] - '0');
          ++fracdigits;
        } else if (fracdigits == 4) {
          // Only the fifth decimal decides the rounding, and later ones are just passed over.
          // "12.34567" gives 12, 3456 and a round-up, so 123457 units.
          roundup = (*s)[i] >= '5';
          ++fracdigits;
        }
      }
    }
    while (i < s->size() && (*s)[i] == ' ') ++i;
    // Refuses text without a digit ("", "-", ".") or with anything but blanks after the number;
    // ".5" and "5." pass. The output has not been touched yet.
    if (digits == 0 || i != s->size()) return false;
    // Pads the decimals to four places: "0.5" has read 5 with one decimal, which becomes 5000.
    for (int k = std::min(fracdigits, 4); k < 4; ++k) frac *= 10;
    // The round-up is added to the joined units so that it carries into the whole part: "0.99995"
    // becomes 10000 units, exactly 1.
    std::uint64_t units = whole * 10000 + frac + (roundup ? 1 : 0);
    out.units = neg ? -static_cast<std::int64_t>(units) : static_cast<std::int64_t>(units);
    return true;
  }
  // These must be turned away before tonumber, which would make them a valid-looking price of 0.
  if (isnull(v) || std::holds_alternative<datetime>(v)) return false;
  const double d = tonumber(v);
  out.units = static_cast<std::int64_t>(std::llround(d * 10000.0));
  return true;
}

namespace {
double boundseconds = 30;
}

double waitbound() { return boundseconds; }
// Zero, a negative number or a NaN restores the 30 seconds, so the bound is always positive.
void setwaitbound(double seconds) { boundseconds = seconds > 0 ? seconds : 30; }

std::unique_ptr<connection> open(const target& where, std::string& error) {
  auto& o = openerslot();
  // Calling an empty std::function would throw; a missing opener is reported as an ordinary
  // failure instead.
  if (!o) {
    error = "No database driver is installed";
    return nullptr;
  }
  return o(where, error);
}

// Replaces the opener in place; an empty function takes it away again.
void setopener(std::function<std::unique_ptr<connection>(const target&, std::string&)> opener) {
  openerslot() = std::move(opener);
}

}  // namespace platform::db
