/*
 * Converts between numbers and text, rounds numbers and handles strings by positions that start at
 * 1, with 0 for not found. The functions share no changing state, and those that cannot use their
 * input mostly answer with zero, false, an empty text or the nearest limit. Conversion to integers
 * passes through roundhalfeven, while formatmask rounds with roundhalfaway, so the two treat exact
 * halves differently. The text side is layered too: numstr reshapes what numtext prints.
 */
#include "core/basic.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace core {

namespace {
bool isskipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isdigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Reads the number at the start of a text and ignores the rest. Blanks are skipped even between
// digits, so "1 2.5 ft" gives 12.5, and a second point ends the number.
double val(const std::string& text) {
  std::string n;
  std::size_t i = 0;
  const std::size_t len = text.size();
  auto skip = [&] {
    while (i < len && isskipped(text[i])) ++i;
  };
  skip();
  if (i < len && (text[i] == '+' || text[i] == '-')) {
    n += text[i++];
    skip();
  }
  bool digits = false, point = false;
  while (i < len) {
    char c = text[i];
    if (isdigit(c)) {
      n += c;
      digits = true;
    } else if (c == '.' && !point) {
      n += c;
      point = true;
    } else if (!isskipped(c)) {
      break;
    }
    ++i;
  }
  if (!digits) return 0.0;
  // An exponent only counts when digits follow it.
  if (i < len && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // The exponent is gathered apart and joined on only if it has digits, so "5e" stays 5. A D is
    // rewritten as e, which strtod understands: "2D3" gives 2000.
    std::size_t j = i + 1;
    std::string e = "e";
    while (j < len && isskipped(text[j])) ++j;
    if (j < len && (text[j] == '+' || text[j] == '-')) e += text[j++];
    bool edigits = false;
    while (j < len && (isdigit(text[j]) || isskipped(text[j]))) {
      if (isdigit(text[j])) {
        e += text[j];
        edigits = true;
      }
      ++j;
    }
    if (edigits) n += e;
  }
  double v = std::strtod(n.c_str(), nullptr);
  // An overflow such as "1e999" comes back from strtod as infinity and ends as zero.
  if (!std::isfinite(v)) return 0.0;
  return v;
}

// Stricter than val: an exponent, a blank inside or a unit behind the number makes it false. Only
// spaces are trimmed, so a tab at either end fails as well. "5." and ".5" pass, a lone "." does
// not.
bool isnumeric(const std::string& text) {
  std::string t = trimblanks(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (isdigit(t[i])) {
      digits = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

// 2.5 gives 2 and 3.5 gives 4.
double roundhalfeven(double x) {
  if (!std::isfinite(x)) return x;
  return std::nearbyint(x);  // the default rounding mode is to nearest, ties to even
}

double tenpower(int n) {
  static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  // Powers of ten up to 22 are exact in a double; others, negative ones included, come from pow
  // and may be slightly off.
  if (n >= 0 && n <= 22) return exact[n];
  return std::pow(10.0, n);
}

double roundhalfaway(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  const double scale = tenpower(decimals);
  double y = x * scale;
  // Guard against binary representation: 2.675 is stored as 2.67499999...; values that close to
  // a half count as the half, as the masks have always shown them. The margin grows with the
  // value but never beyond a millionth (or a few units in the last place), else large numbers
  // and many decimals would round every value up.
  double r = std::round(y);
  double frac = std::fabs(y - std::trunc(y));
  const double ay = std::fabs(y);
  const double margin = std::max(std::min(1e-9 * std::max(1.0, ay), 1e-6),
                                 4 * std::numeric_limits<double>::epsilon() * ay);
  // 1.005 to two decimals scales to 100.49999999999999, which std::round takes down to 100. It
  // lies within the margin of a half, so the result is 101, or 1.01. A negative value steps away
  // from zero in the same way.
  if (std::fabs(frac - 0.5) < margin) r = std::trunc(y) + (y < 0 ? -1.0 : 1.0);
  return r / scale;
}

// The two differ below zero: -2.5 gives -3 here and -2 from fixpart.
double wholepart(double x) { return std::floor(x); }
double fixpart(double x) { return std::trunc(x); }

// Rounding comes before the range test, so 32767.4 fits and 32767.5, which rounds to 32768, does
// not. On failure out keeps its old value.
bool tryint16(double x, std::int16_t& out) {
  double r = roundhalfeven(x);
  if (!std::isfinite(r) || r < -32768.0 || r > 32767.0) return false;
  out = static_cast<std::int16_t>(r);
  return true;
}

bool tryint32(double x, std::int32_t& out) {
  double r = roundhalfeven(x);
  // Tested before the cast, since casting a double outside the integer's range is undefined.
  if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0) return false;
  out = static_cast<std::int32_t>(r);
  return true;
}

// Never fails: 40000 becomes 32767, an infinity goes to the limit of its sign and NaN becomes 0.
std::int16_t cint16(double x) {
  std::int16_t v = 0;
  if (tryint16(x, v)) return v;
  if (std::isnan(x)) return 0;
  return x < 0 ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int16_t>::max();
}

std::int32_t clng32(double x) {
  std::int32_t v = 0;
  if (tryint32(x, v)) return v;
  if (std::isnan(x)) return 0;
  return x < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
}

// Division truncates towards zero and the remainder takes the sign of a: -7 and 2 give -3 and -1.
// A zero divisor gives 0 from both.
std::int64_t intdiv(std::int64_t a, std::int64_t b) { return b == 0 ? 0 : a / b; }
std::int64_t intmod(std::int64_t a, std::int64_t b) { return b == 0 ? 0 : a % b; }

std::string numtext(double x) {
  if (!std::isfinite(x)) return "0";
  if (x == 0) return "0";
  char buf[64];
  // A whole number of up to 15 digits prints as its digits, as %.15g prints it; printouts
  // write tens of thousands of these, and the integer conversion is many times quicker.
  if (std::fabs(x) < 1e15 && x == std::floor(x)) {
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x));
    return std::string(buf, r.ptr);
  }
  // Fifteen digits hide the binary residue, so 0.1 + 0.2 prints as 0.3.
  std::snprintf(buf, sizeof buf, "%.15g", x);
  std::string s = buf;
  // %g may choose an exponent form for very large or small values; keep it as the old
  // language printed it ("1E+20").
  auto e = s.find('e');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e);
    int ex = std::atoi(s.c_str() + e + 1);
    char eb[16];
    // Rebuilds the exponent with its sign and at least two digits: 1.5e-7 prints as "1.5E-07".
    std::snprintf(eb, sizeof eb, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex));
    return mant + eb;
  }
  return s;
}

std::string numstr(double x) {
  std::string s = numtext(x);
  // No leading zero before the point: "0.5" prints as ".5", "-0.5" as "-.5".
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  // A number that isn't negative gets a blank where the minus would stand: 0.5 gives " .5".
  if (s[0] != '-') s = " " + s;
  return s;
}

// Formats a number by a mask of 0 (digit always shown) and # (digit shown if needed): 1234.5 with
// "#,##0.00" gives "1,234.50".
std::string formatmask(double x, const std::string& mask) {
  // Split the mask into its integer and decimal parts at the first point.
  std::size_t point = mask.find('.');
  std::string intmask = point == std::string::npos ? mask : mask.substr(0, point);
  std::string decmask = point == std::string::npos ? "" : mask.substr(point + 1);
  bool grouping = intmask.find(',') != std::string::npos;
  int decimals = 0, mindecimals = 0;
  for (char c : decmask) {
    if (c == '0' || c == '#') ++decimals;
    // Everything up to the last 0 is compulsory: "0.0##" allows three decimals and needs one, so
    // 2.5 prints as "2.5".
    if (c == '0') mindecimals = decimals;
  }
  int intdigits = 0;
  for (char c : intmask) if (c == '0') ++intdigits;  // digits always shown before the point
  bool negative = x < 0;
  // The sign is set aside here and put back at the end, once it is known whether any digit but
  // zero is left.
  double r = roundhalfaway(std::fabs(x), decimals);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
  std::string digits = buf;
  std::string ip = digits, dp;
  if (auto p = digits.find('.'); p != std::string::npos) {
    ip = digits.substr(0, p);
    dp = digits.substr(p + 1);
  }
  // A lone zero is dropped and comes back only through the padding, so 0.5 shows as ".50" under
  // "#.00" and as "0.50" under "0.00".
  if (ip == "0") ip = "";
  while (static_cast<int>(ip.size()) < intdigits) ip = "0" + ip;
  // Optional decimals ("#") drop trailing zeros.
  while (static_cast<int>(dp.size()) > mindecimals && !dp.empty() && dp.back() == '0') dp.pop_back();
  if (grouping && ip.size() > 3) {
    std::string g;
    int n = 0;
    for (auto it = ip.rbegin(); it != ip.rend(); ++it) {
      // Counts digits from the right, so a comma is added only when another digit follows to its
      // left.
      if (n && n % 3 == 0) g.insert(g.begin(), ',');
      g.insert(g.begin(), *it);
      ++n;
    }
    ip = g;
  }
  // Literal characters of the mask before its first digit place and after its last one.
  std::string prefix, suffix;
  {
    std::size_t first = mask.find_first_of("0#.");
    std::size_t last = mask.find_last_of("0#.");
    if (first != std::string::npos) {
      prefix = mask.substr(0, first);
      suffix = mask.substr(last + 1);
    } else {
      prefix = mask;
    }
  }
  std::string out = ip;
  // The mask's point stays even when all decimals were dropped: 3 under "0.##" gives "3.".
  if (point != std::string::npos) out += "." + dp;
  bool allzero = std::all_of(out.begin(), out.end(), [](char c) { return c == '0' || c == '.' || c == ','; });
  // A value rounded to nothing loses its minus: -0.004 under "0.00" gives "0.00". The minus goes
  // after the mask's prefix.
  if (negative && !allzero) out = "-" + out;
  return prefix + out + suffix;
}

std::size_t instr(const std::string& text, const std::string& what, std::size_t start) {
  if (start < 1) start = 1;
  if (start > text.size() + 1) return 0;
  // An empty search text is found at the start position itself, which may be one past the end.
  if (what.empty()) return start;
  auto p = text.find(what, start - 1);
  return p == std::string::npos ? 0 : p + 1;
}

std::size_t instrrev(const std::string& text, const std::string& what) {
  if (what.empty()) return text.size();
  auto p = text.rfind(what);
  return p == std::string::npos ? 0 : p + 1;
}

std::string mid(const std::string& text, std::size_t start, std::size_t count) {
  if (start < 1) start = 1;
  if (start > text.size()) return "";
  return text.substr(start - 1, count);
}

std::string left(const std::string& text, std::int64_t count) {
  // Tested before the cast, which would turn a negative count into a huge one and return the whole
  // text.
  if (count <= 0) return "";
  return text.substr(0, static_cast<std::size_t>(count));
}

std::string right(const std::string& text, std::int64_t count) {
  if (count <= 0) return "";
  // Keeps the subtraction below from wrapping when more characters are asked for than there are.
  if (static_cast<std::size_t>(count) >= text.size()) return text;
  return text.substr(text.size() - static_cast<std::size_t>(count));
}

std::string ucase(std::string text) {
  for (char& c : text) {
    // A plain char may be signed, and accented letters would then be negative and miss the ranges
    // below.
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 32);
    // Windows-1252 accented lower-case letters
    else if ((u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 32);
    else if (u == 0x9A || u == 0x9C || u == 0x9E) c = static_cast<char>(u - 16);
    else if (u == 0xFF) c = static_cast<char>(0x9F);
  }
  return text;
}

// The mirror of ucase; 0xD7 is left out because it is the multiplication sign, as 0xF7 there is
// the division sign.
std::string lcase(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') c = static_cast<char>(u + 32);
    else if ((u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 32);
    else if (u == 0x8A || u == 0x8C || u == 0x8E) c = static_cast<char>(u + 16);
    else if (u == 0x9F) c = static_cast<char>(0xFF);
  }
  return text;
}

// Only spaces count as blanks here; tabs and line ends stay.
std::string ltrimblanks(const std::string& text) {
  auto p = text.find_first_not_of(' ');
  return p == std::string::npos ? "" : text.substr(p);
}
std::string rtrimblanks(const std::string& text) {
  auto p = text.find_last_not_of(' ');
  return p == std::string::npos ? "" : text.substr(0, p + 1);
}
std::string trimblanks(const std::string& text) { return rtrimblanks(ltrimblanks(text)); }

// Always gives exactly n characters: a longer text loses its end here and its beginning in
// padleft, where "12345" to 3 gives "345".
std::string padright(const std::string& text, std::size_t n) {
  if (text.size() >= n) return text.substr(0, n);
  return text + std::string(n - text.size(), ' ');
}

std::string padleft(const std::string& text, std::size_t n) {
  if (text.size() >= n) return text.substr(text.size() - n);
  return std::string(n - text.size(), ' ') + text;
}

}  // namespace core
