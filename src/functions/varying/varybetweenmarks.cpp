// The marks of a varying set: numeric series (with a size prefix, leading zeros or a letter
// suffix), series of letters and numbers stepping inside a mark, dash series from one mark.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "functions/varying/varybetween.h"
#include "lines/marks.h"
#include "units/sizes.h"

namespace functions {

namespace {

bool isdigitchar(char c) { return c >= '0' && c <= '9'; }

// Never cuts: digits already as wide as asked come back unchanged, which also keeps the unsigned
// subtraction from wrapping. 7 at width 3 gives 007.
std::string zeropad(const std::string& digits, std::size_t width) {
  if (digits.size() >= width) return digits;
  return std::string(width - digits.size(), '0') + digits;
}

std::string numbertext(std::int64_t v) { return std::to_string(v); }

// The number read from the start of a text; an empty text reads 0.
std::int64_t leadvalue(const std::string& text) { return static_cast<std::int64_t>(core::wholepart(core::val(text))); }

bool endswithnocase(const std::string& text, const std::string& tail) {
  return !tail.empty() && text.size() >= tail.size() &&
         core::ucase(text.substr(text.size() - tail.size())) == core::ucase(tail);
}

// Works on its own copies of the two ends, so filling in a blank end here does not reach the
// caller's marks. Two blank ends give a blank result.
void patternseries(std::string a, std::string b, std::int32_t i, std::int32_t k, std::int32_t n, std::string& result) {
  a = core::trimvariant(a);
  b = core::trimvariant(b);
  result.clear();
  if (a.empty() && b.empty()) return;
  if (b.empty()) {
    // A lone mark ending in -001 or -01 already starts a series, so its far end is built from k:
    // B-001 with k = 12 gives B-012. When k needs more digits than the ending has, b stays blank
    // and the pair is treated as two equal marks.
    if (a.size() > 4 && core::right(a, 4) == "-001" && k < 1000)
      b = a.substr(0, a.size() - 4) + "-" + zeropad(numbertext(k), 3);
    else if (a.size() > 3 && core::right(a, 3) == "-01" && k < 100)
      b = a.substr(0, a.size() - 3) + "-" + zeropad(numbertext(k), 2);
  }
  if (a.empty()) a = b;
  if (b.empty()) b = a;
  std::int32_t la = 0, ta = 0, lb = 0, tb = 0;
  std::string ma, mb;
  splitmarkparts(a, la, ma, ta);
  splitmarkparts(b, lb, mb, tb);
  // True when the set got k lines instead of the n asked for and the leading numbers were spaced
  // for exactly n. From 1 to 10 with n = 10 and k = 8, the far number becomes 8, so the step stays
  // 1 and the typed far mark is not used.
  const bool renumbered = k != n && static_cast<std::int64_t>(n) == static_cast<std::int64_t>(lb) - la + 1;
  if (a != b) {
    if (i == 1) {
      result = a;
      return;
    }
    // The far mark is returned as typed because the rounded-down steps below may stop short of it.
    if (i == k && !renumbered) {
      result = b;
      return;
    }
  } else {
    // Equal ends leave nothing to step between, so the position is appended, padded to the digits
    // of k: C5 at position 3 of 12 gives C5-03.
    result = a + "-" + zeropad(numbertext(i), numbertext(k).size());
    return;
  }
  std::string lead, trail, letters;
  if (la > 0 && lb > 0) interpolatemarknumber(la, renumbered ? la + k - 1 : lb, i, k, lead);
  if (ta > 0 && tb > 0) interpolatemarknumber(ta, tb, i, k, trail);
  if (!ma.empty()) interpolatemarkletters(ma, mb, i, k, letters);
  // Marks made only of digits keep their leading zeros: 001 to 010 over 4 lines gives 4 at
  // position 2, written 004.
  if (trail.empty() && letters.empty() && core::isalldigits(a) && core::isalldigits(lead) && lead.size() < a.size()) {
    result = zeropad(lead, a.size());
    return;
  }
  result = lead + letters + trail;
  // Zeros lost from the trailing number are put back in front of it. For B-001 to B-012 at
  // position 5 of 12 the parts are B- and 05, one short of the far mark, so the result is B-005.
  if (result.size() < b.size()) result = lead + letters + std::string(b.size() - result.size(), '0') + trail;
}

}  // namespace

// Splits into the digits at the start, the digits at the end and whatever lies between: 12A05
// gives 12, A and 5. A mark of digits only fills just leading, and a missing number reads 0, the
// same as a written zero.
void splitmarkparts(const std::string& mark, std::int32_t& leading, std::string& middle, std::int32_t& trailing) {
  leading = 0;
  trailing = 0;
  middle.clear();
  std::size_t first = 0;
  while (first < mark.size() && isdigitchar(mark[first])) ++first;
  // At most nine digits are read, so the value fits 32 bits.
  if (first > 0) leading = static_cast<std::int32_t>(core::clng32(core::val(mark.substr(0, std::min<std::size_t>(first, 9)))));
  if (first == mark.size()) return;
  std::size_t last = mark.size();
  while (last > first && isdigitchar(mark[last - 1])) --last;
  middle = mark.substr(first, last - first);
  if (last < mark.size()) trailing = core::clng32(core::val(mark.substr(last, 9)));
}

// The step is the distance divided by k - 1, rounded down, and takes its sign from the direction.
// From 1 to 10 over 4 lines the step is 3 and position 3 gives 7; over 5 lines it is 2 and
// position 5 gives 9, not 10.
void interpolatemarknumber(std::int32_t a, std::int32_t b, std::int32_t i, std::int32_t k, std::string& result) {
  std::int64_t offset = 0;
  if (k > 1) offset = static_cast<std::int64_t>(std::floor(std::fabs(static_cast<double>(b) - a) / (k - 1))) * (i - 1);
  if (b < a) offset = -offset;
  const std::int64_t value = static_cast<std::int64_t>(a) + offset;
  // A number that has not moved is written without padding; the others get at least as many digits
  // as k.
  if (offset == 0) {
    result = numbertext(value);
    return;
  }
  const std::string v = numbertext(value);
  result = zeropad(v, std::max(numbertext(k).size(), v.size()));
}

// Steps each character code on its own, by the same rounded-down rule: A to D over 4 lines gives B
// at position 2. The result follows the length of a; further characters of b are ignored, and
// missing ones count as blanks.
void interpolatemarkletters(const std::string& a, const std::string& b0, std::int32_t i, std::int32_t k,
                            std::string& result) {
  result.clear();
  std::string b = b0;
  if (b.size() < a.size()) b += std::string(std::min<std::size_t>(8, a.size() - b.size()), ' ');
  for (std::size_t p = 0; p < a.size(); ++p) {
    const int ca = static_cast<unsigned char>(a[p]);
    const int cb = p < b.size() ? static_cast<unsigned char>(b[p]) : ' ';
    std::int64_t offset = 0;
    if (k > 1) offset = static_cast<std::int64_t>(std::floor(std::fabs(static_cast<double>(cb - ca)) / (k - 1))) * (i - 1);
    if (cb < ca) offset = -offset;
    const std::int64_t c = ca + offset;
    // A blank or a code outside one byte is dropped, so the result can be shorter than a.
    if (c < 1 || c > 255 || c == ' ') continue;
    result += static_cast<char>(c);
  }
}

void varyingmark(std::string& mark1, std::string& mark2, std::int32_t i, std::int32_t k, std::string& result,
                 std::int32_t n) {
  result.clear();
  std::string prefix1, prefix2, number1, number2;
  const std::string t1 = core::trimvariant(mark1), t2 = core::trimvariant(mark2);
  // Prefix and number are separated only when both marks read as the same size; otherwise all four
  // texts stay empty and parts below is false.
  if (core::sizenumberfromtext(t1) == core::sizenumberfromtext(t2)) {
    number1 = core::trimvariant(lines::stripmarksizeprefix(t1));
    number2 = core::trimvariant(lines::stripmarksizeprefix(t2));
    prefix1 = core::trimvariant(core::replaceall(t1, number1, ""));
    prefix2 = core::trimvariant(core::replaceall(t2, number2, ""));
  }
  std::string suffix;
  if (number1.size() > 1 && number2.size() > 1) {
    const char e1 = number1.back(), e2 = number2.back();
    // A letter shared by both ends after plain digits, as in 01A and 10A, is set aside so that the
    // digits can count. Its case comes from the first mark.
    if (std::toupper(static_cast<unsigned char>(e1)) == std::toupper(static_cast<unsigned char>(e2)) &&
        !isdigitchar(e1) && core::isalldigits(number1.substr(0, number1.size() - 1)) &&
        core::isalldigits(number2.substr(0, number2.size() - 1))) {
      suffix = std::string(1, e1);
      number1.pop_back();
      number2.pop_back();
    }
  }

  if (!suffix.empty() || (core::isalldigits(t1) && core::isalldigits(t2))) {
    const std::int64_t v1 = leadvalue(number1), v2 = leadvalue(number2);
    // Tells whether counting k lines up from the lower number outgrows its digits: 98 with k = 5
    // reaches 102, so padding is dropped, while 01 reaches 05 and keeps its zero.
    const bool widens = v2 > v1 ? numbertext(v1 + k - 1).size() > number1.size()
                                : numbertext(v2 + k - 1).size() > number2.size();
    const bool parts = !number1.empty() && !number2.empty() && core::ucase(prefix1) == core::ucase(prefix2);
    auto markvalue = [](const std::string& m) { return leadvalue(core::trimvariant(m)); };
    const double span = core::roundhalfeven(std::fabs(static_cast<double>(markvalue(mark1) - markvalue(mark2))) + 1);
    // When k does not divide the span, the higher end is moved to the lower number plus k - 1.
    // With prefix 5, numbers 01 and 10 and k = 4, mark2 becomes 504. Equal marks take the downward
    // branch, so mark1 is raised and the series counts down to mark2.
    if (!core::isdivisible(static_cast<std::int32_t>(span), k)) {
      const bool upward = markvalue(mark1) < markvalue(mark2);
      if (parts) {
        if (upward) {
          const std::string d = numbertext(v1 + k - 1);
          mark2 = prefix1 + (widens ? d : zeropad(d, number1.size()));
        } else {
          const std::string d = numbertext(v2 + k - 1);
          mark1 = prefix2 + (widens ? d : zeropad(d, number2.size()));
        }
      } else if (upward) {
        mark2 = numbertext(markvalue(mark1) + k - 1);
      } else {
        mark1 = numbertext(markvalue(mark2) + k - 1);
      }
    }
    const std::int64_t m1 = markvalue(mark1), m2 = markvalue(mark2);
    if (parts) {
      const std::int64_t base = leadvalue(core::trimvariant(lines::stripmarksizeprefix(core::trimvariant(mark1))));
      const std::int64_t number = m2 > m1 ? base + i - 1 : base - (i - 1);
      const std::int64_t width = static_cast<std::int64_t>(core::trimvariant(mark1).size()) -
                                 static_cast<std::int64_t>(prefix1.size()) - static_cast<std::int64_t>(suffix.size());
      const std::string d = numbertext(number);
      // The test for a width below 1 must come before the cast, which would turn a negative width
      // into a huge one.
      result = prefix1 + (widens || width < 1 ? d : zeropad(d, static_cast<std::size_t>(width))) + suffix;
      if (!suffix.empty()) {
        if (!endswithnocase(core::trimvariant(mark1), suffix)) mark1 = core::trimvariant(mark1) + suffix;
        if (!endswithnocase(core::trimvariant(mark2), suffix)) mark2 = core::trimvariant(mark2) + suffix;
      }
      return;
    }
    // Without a common prefix, whole marks count by one only if they span exactly k numbers; other
    // spans go on to the pattern series.
    if (std::llabs(m1 - m2) + 1 == k) {
      result = numbertext(m2 > m1 ? m1 + i - 1 : m1 - (i - 1));
      return;
    }
  }

  // Common tail of two marks of equal length, not made only of digits.
  std::string a = core::trimvariant(mark1), b = core::trimvariant(mark2), tail;
  if (a.size() > 1 && a.size() == b.size()) {
    // Stops one short of the full length so that each mark keeps a character to vary. A tail of
    // digits alone is given back, since those digits belong to the number being stepped.
    for (std::size_t len = 1; len < a.size(); ++len) {
      if (core::ucase(core::right(a, static_cast<std::int64_t>(len))) != core::ucase(core::right(b, static_cast<std::int64_t>(len))))
        break;
      tail = core::right(a, static_cast<std::int64_t>(len));
    }
    if (core::isalldigits(tail)) tail.clear();
  }
  if (!tail.empty()) {
    a = a.substr(0, a.size() - tail.size());
    b = b.substr(0, b.size() - tail.size());
  }
  patternseries(a, b, i, k, n, result);
  if (!tail.empty()) result += tail;
  // The position keeps these substitute marks distinct within one set.
  if (result.size() > 8) result = "XX-" + numbertext(i);
}

}  // namespace functions
