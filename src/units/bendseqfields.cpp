/*
 * Turns dimension and angle texts into the zero-filled digit fields of a bending sequence. Angles
 * are computed or subtracted as numbers and cut to three characters by anglefield. A dimension
 * letter is mapped to its slot in the caller's texts, whose layout is then read according to
 * savedimperiallengths, so that flag must be set before sequencebendangle or dimensionlettervalue
 * is called.
 */
#include "units/bendseqfields.h"

#include <cmath>

#include "core/mathconst.h"
#include "units/lengths.h"
#include "core/text.h"

namespace core {

namespace {

// The number's text without leading NULs and blanks, "000" in front, the last 3 characters.
std::string anglefield(std::int64_t n) { return right("000" + trimleftnulsandblanks(std::to_string(n)), 3); }

std::string anglefrom(double value) {
  std::int16_t n = 0;
  // An angle text beyond 16 bits is no angle.
  if (!tryint16(value, n)) n = 0;
  return anglefield(n);
}

}  // namespace

std::string sequencecheckfield(const std::string&) { return "XXXX"; }

std::string sequencelengthfield(const std::string& text) {
  if (text.find('.') != std::string::npos) {
    std::string digits;
    for (char c : text) {
      if (c != '.') digits += c;
    }
    return right("0000000" + numtext(val(digits)), 5);
  }
  // Padding comes before the zeros, so characters missing from a short text count as 0 as well:
  // feet " 5" with nothing after them give "05000".
  std::string s = padright(mid(text, 3, 5), 5);
  for (char& c : s) {
    if (c == ' ') c = '0';
  }
  return s;
}

std::string threedigitfield(const std::int16_t& value) { return anglefield(value); }

std::string sequencebendangle(const std::string& lettera, const std::string& letterb,
                              const std::vector<std::string>& texts) {
  float c = static_cast<float>(dimensionlettervalue(lettera, texts));
  float d = static_cast<float>(dimensionlettervalue(letterb, texts));
  // Equal sides would divide by zero below. With both 100, d becomes 99 and the result is "082";
  // with both 1, d becomes 0 and the next line returns "000".
  if (d > 0 && d == c) d = c - 1;
  if (!(d > 0) || !(c > d)) return "000";
  // Times 180, then divided by pi, in single precision (not degreesperradian: the two can
  // differ in the last place, and the rounding below falls on the other side of a half).
  float angle = std::atan(d / std::sqrt(c * c - d * d)) * 180.0f / pisingle;
  // Halves round up. For c 100 and d 50 the arctangent of 50 / 86.6 gives 30 degrees, so "030".
  return anglefield(static_cast<std::int64_t>(std::floor(angle + 0.5f)));
}

std::string complementangletext(const std::string& angle) { return anglefrom(90 - val(angle)); }

std::string supplementangletext(const std::string& angle) { return anglefrom(180 - val(angle)); }

// The caller's text stays trimmed and upper-cased even when the answer is false.
bool isvalidlettersfield(std::string& text) {
  text = ucase(trimvariant(text));
  // With exactly 12 characters and twelve different letters to find, no letter can occur twice.
  if (text.size() != 12) return false;
  for (const char* p = dimensionletters; *p; ++p)
    if (text.find(*p) == std::string::npos) return false;
  return true;
}

// Upper case only: "a" has no slot.
std::int16_t dimletterslot(const std::string& letter) {
  if (letter.size() != 1) return 0;
  const char c = letter[0];
  if (c >= 'A' && c <= 'G') return static_cast<std::int16_t>(c - 'A' + 15);
  switch (c) {
    case 'H': return 22;
    case 'K': return 23;
    case 'O': return 24;
    case 'J': return 25;
    case 'R': return 26;
    default: return 0;
  }
}

std::int32_t dimensionlettervalue(const std::string& letter, const std::vector<std::string>& texts) {
  const std::int16_t index = dimletterslot(letter);
  if (index <= 0) return 0;
  // A slot past the end of texts reads as an empty text, which gives length 0.
  std::string t = static_cast<std::size_t>(index) < texts.size() ? texts[index] : std::string();
  if (savedimperiallengths) {
    // Quarter-inches: 5 feet 6 inches 2 quarters give 240 + 24 + 2 = 266.
    return clng32(val(mid(t, 3, 2)) * 48 + val(mid(t, 5, 2)) * 4 + val(mid(t, 7, 1)));
  }
  // The marker must go before parsing, since the parser turns a text containing E or D into 0.
  if (t.size() > 1 && !isdigitchar(left(t, 1))) t = mid(t, 2);
  return parselengthinunit(t, flagfalse);
}

}  // namespace core
