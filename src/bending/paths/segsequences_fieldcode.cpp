// The length code of one dimension in the drawing path string.
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "bending/paths/segsequences.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

std::string replacechar(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

std::string withoutchar(const std::string& text, char drop) {
  std::string out;
  for (char c : text)
    if (c != drop) out += c;
  return out;
}

// A length typed in metres as whole millimetres. The product is nudged by far less than a
// millimetre before it is cut down, so a typed 1.001 gives 1001 and not the 1000 that its
// binary form (1000.9999...) would give.
std::string metrestomillimetres(const std::string& text) {
  const double mm = std::floor(core::val(text) * 1000 + 1e-6);
  if (!(mm >= std::numeric_limits<std::int32_t>::min() && mm <= std::numeric_limits<std::int32_t>::max()))
    throw std::overflow_error("dimension field code: length out of range: " + text);
  return std::to_string(static_cast<std::int64_t>(mm));
}

}  // namespace

// A worked-out length as quarterstocode writes it into the field array with imperial texts: the
// letter, the feet in three digits, the inches in two and the quarter digit ("R001062").
static bool isworkedoutlengthtext(const std::string& text) {
  if (text.size() != 7 || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (std::size_t i = 1; i < 7; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::string dimensionfieldcode(std::string text) {
  text = core::replaceall(text, "FB", "");
  text = core::replaceall(text, "CR", "");
  const bool millimetrecodes = settings::gs.parmsline327 != 0;
  const bool imperial = core::savedimperiallengths != 0;
  // Reading such a text from its third character after the letter is dropped would shift it by
  // one place ("R002010", 100 quarter-inches, would code as 20100); its feet, inches and quarter
  // are its last five digits.
  if (!millimetrecodes && imperial && isworkedoutlengthtext(text)) return text.substr(2);
  if (!text.empty() && !core::isnumeric(text.substr(0, 1))) text.erase(0, 1);

  if (!millimetrecodes && imperial) {
    // Feet, inches and quarter as they stand in the text, blanks read as zeros.
    return replacechar(core::leftbounded(core::mid(text, 3, 5) + "     ", 5), ' ', '0');
  }
  if (!millimetrecodes) {
    if (text.find('.') != std::string::npos) text = metrestomillimetres(text);
  } else if (imperial) {
    // The last three characters are the inches and the quarter digit.
    if (text.size() > 3) text = core::left(text, static_cast<std::int64_t>(text.size()) - 3) + "-" + core::right(text, 3);
    const std::int32_t quarters = core::parselengthinunit(text, core::flagtrue);
    text = std::to_string(core::quarterinchestomm(quarters));
  } else {
    text = withoutchar(text, '.');
  }
  text = core::trimvariant(text);
  return core::right("000000" + text, 5);
}

}  // namespace bending
