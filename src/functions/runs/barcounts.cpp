/*
 * Turns a span and a spacing into a number of bars by one integer rule, which the line counts and
 * the at-least-one variant share. The line counts go through one helper that settles typed count
 * against computed count, stores the quantity on the line and beeps on zero. Spacing lists take
 * another path: the text is parsed into count and spacing pairs, which are then walked along the
 * span bar by bar. The remaining functions build the entry's note and prompt, scale a value by a
 * setup factor and give an ellipse perimeter.
 */
#include "functions/runs/barcounts.h"

#include <cmath>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "settings/parms.h"
#include "units/lengths.h"

namespace functions {

namespace {

// Returns the count and leaves it in one place only: count is cleared when the span gave the bars,
// and kept when it supplied them.
std::int32_t setcount(store::barline& line, std::int32_t span, std::int32_t spacing, std::int32_t& count,
                      bool atleastone) {
  // Both are zeroed so that the rule below yields 0 and n falls back to the typed count. A spacing
  // left non-zero would make the at-least-one rule answer 1 instead.
  if (count > 0 && span > 0 && spacing > 0) span = spacing = 0;
  std::int32_t n = atleastone ? barsinspanatleastone(span, spacing) : barsinspan(span, spacing);
  if (n != 0) count = 0;
  else n = count;
  line.qty = settings::gs.isestimatingmode ? n : 0;
  if (n == 0) core::beepunlesssoundsoff();
  return n;
}

// A spacing written with an inch mark is inches; otherwise it is read in the job's unit.
std::int32_t spacinglength(std::string text) {
  if (text.find('"') != std::string::npos) text = core::inchtexttolengthtext(text);
  return core::parselength(text);
}


}  // namespace

std::int32_t barsinspan(std::int32_t span, std::int32_t spacing) {
  if (spacing <= 0 || span < spacing) return 0;
  // Subtracting 1 before dividing keeps an exact fit from gaining a space: span 240 at 48 gives
  // 239 / 48 = 4, plus 2 = 6 bars, while span 241 gives 7.
  return static_cast<std::int32_t>((static_cast<std::int64_t>(span) - 1) / spacing + 2);
}

std::int32_t barsinspanreal(std::int32_t span, double spacing) {
  if (spacing <= 0 || span < spacing) return 0;
  // Same rule for a fractional spacing: span 100 at 12.5 gives floor(7.92) + 2 = 9 bars.
  return core::clng32(std::floor((static_cast<double>(span) - 1) / spacing) + 2);
}

std::int32_t barsinspanatleastone(std::int32_t span, std::int32_t spacing) {
  const std::int32_t n = barsinspan(span, spacing);
  // A zero spacing means nothing was asked for, so it stays at 0 without the beep.
  if (spacing != 0 && n == 0) {
    core::beepunlesssoundsoff();
    return 1;
  }
  return n;
}

std::int32_t setbarcount(store::barline& line, std::int32_t span, std::int32_t spacing, std::int32_t& count) {
  return setcount(line, span, spacing, count, false);
}

std::int32_t setbarcountatleastone(store::barline& line, std::int32_t span, std::int32_t spacing,
                                   std::int32_t& count) {
  return setcount(line, span, spacing, count, true);
}

std::int32_t barcountfromspacings(const std::string& entry, std::int32_t span) {
  if (span <= 0) return 0;
  std::string text = core::replaceall(core::replaceall(core::ucase(entry), " ", ""), "REM", "R");
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || comma + 1 == text.size()) return 0;
  text = text.substr(comma + 1);
  // The added comma lets the search for ",R" also find a remainder that opens the list.
  if (!text.empty() && text[0] == 'R') text = "," + text;
  text = core::replaceall(text, ",R@", ",R");

  std::int32_t remainder = 0;
  const std::size_t r = text.find(",R");
  if (r != std::string::npos && r + 2 < text.size()) {
    remainder = spacinglength(text.substr(r + 2));
    // When the list is only a remainder, r is 0 and the text stays uncut; its leading comma then
    // makes the first field empty, which ends the parsing loop at once.
    if (r > 0) text = text.substr(0, r);
  }
  // The closing comma guarantees that each field read below has an end to find.
  if (!text.empty() && text.back() != ',') text += ',';

  constexpr int maxintervals = 50;
  std::vector<std::string> counts(maxintervals), spacings(maxintervals);
  std::size_t pos = 0;
  for (int i = 0; i < maxintervals && pos < text.size(); ++i) {
    const std::size_t next = text.find(',', pos);
    const std::string field = text.substr(pos, next - pos);
    if (field.empty()) break;
    const std::size_t at = field.find('@');
    // One malformed field rejects the whole entry with 0 rather than counting part of it.
    if (at == std::string::npos || at == 0 || at + 1 == field.size()) return 0;
    counts[static_cast<std::size_t>(i)] = field.substr(0, at);
    spacings[static_cast<std::size_t>(i)] = field.substr(at + 1);
    pos = next + 1;
  }

  // The count starts at 1 for the bar at the start of the span. Span 400 with 1@24, 6@48 and R@96
  // reaches 8 bars with 88 left; 96 no longer fits, so a closing bar makes 9.
  std::int32_t remaining = span, count = 1;
  for (int i = 0; i < maxintervals; ++i) {
    std::int32_t n = core::cint16(core::val(counts[static_cast<std::size_t>(i)]));
    std::int32_t s = spacings[static_cast<std::size_t>(i)].empty()
                         ? 0
                         : core::cint16(spacinglength(spacings[static_cast<std::size_t>(i)]));
    // The list ends at the first pair without a usable count or spacing. From there the remainder
    // spacing repeats until the span runs out; without one, the rest of the span gets no bars.
    if (n < 1 || s < 1) {
      if (remainder <= 0) return count;
      n = 32000;
      s = remainder;
    }
    for (std::int32_t k = 0; k < n; ++k) {
      if (remaining < s) return count + (remaining != 0 ? 1 : 0);
      remaining -= s;
      ++count;
    }
  }
  return count;
}

// "112-0,1-6" becomes "spac 1-6". Without text after a comma the trimmed entry comes back whole,
// and a part over 18 characters goes without the prefix.
std::string spacingfromspanspacing(const std::string& entry) {
  const std::string text = core::trimvariant(entry);
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || comma + 1 == text.size()) return text;
  const std::string part = text.substr(comma + 1);
  return part.size() <= 18 ? "spac " + part : part;
}

std::string spanspacinghelptext() {
  static const char* const rows[] = {
      "Enter span, spacing (separate with comma)",
      "",
      "NOTE 1: You might need to subtract either clearance and/or 2 x one-half Spacing from the span length.",
      "For instance, if Span is 25-7, spacing 5\", from each end of beam, 25-7 minus 2 x 1/2 x 5\" = 25-2",
      "",
      "NOTE 2:  If you are coming in from each end of a beam, then",
      "you should double the initial tie quantities.",
      "For instance, instead of 25-2,1@6inches,6@12inches,R@24inches, you",
      "should type 25-2,2@6inches,12@12inches,R@24inches",
      "",
      "",
      "Add the letter N and this spacing will automatically get put in the Note field",
      "",
      "",
      "Example A:  112-0,8inchesN",
      "",
      "Example B:  112-0,1-6",
      "",
      "OR you can enter this way:",
      "",
      "Example C:  25.2,1@6inches,6@12inches,R@24inches",
      "",
      "OR the span can be the sum of several lengths:",
      "",
      "Example D: 23-6 + 10-0 + 5-8 + 11-10 , 8inches",
      "",
      "For any Formula other than the sum of lengths,",
      "you must enclose each length in Square Brackets [ ]",
      "",
      "Example E:  48D + 1.33 x ( [23-6] + [10-0] - [0-6] ),8inches",
      "",
      "For multiple span/spacing intervals, separate with a semicolon ;",
      "",
      "Example F:  112-0,8inches;85-8,12inches",
      "",
  };
  std::string text;
  for (const char* row : rows) text += std::string(row) + "\r\n";
  // The rows spell the inch mark as a word, so each occurrence of that word in them turns into a
  // quote mark here.
  return core::replaceall(text, "inches", "\"");
}

// The code must have exactly 4 characters and is looked for as a substring, ignoring case. A
// factor outside 0 to 1 counts as no factor.
double functioncodefactor(const std::string& code) {
  const std::string c = core::ucase(core::trimvariant(code));
  if (c.size() != 4) return 0;
  bool found = false;
  for (int line = 445; line <= 448 && !found; ++line)
    found = core::ucase(settings::parmstext(line)).find(c) != std::string::npos;
  if (!found) return 0;
  const double f = core::val(settings::parmstext(444));
  return (f < 0 || f > 1) ? 0 : f;
}

std::int32_t functioncodefactorcount(const std::string& code, std::int32_t value) {
  const double f = functioncodefactor(code);
  if (f <= 0 || value <= 0) return 0;
  // Factor 0.5 on a value of 5 gives 2.5 + 0.5, so 3.
  return core::clng32(core::wholepart(f * value + 0.5));
}

double ellipseperimeter(double a, double b) {
  const double product = (a + 3 * b) * (b + 3 * a);
  // Axes of opposite sign can make the product negative, which has no real square root. For a
  // circle, a = b = r, the formula reduces to 3.14159 * 2r.
  if (product < 0) return 0;
  return 3.14159 * (3 * (a + b) - std::sqrt(product));
}

}  // namespace functions
