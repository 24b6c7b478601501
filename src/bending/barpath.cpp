/*
 * Swaps a worked-out length into a bar's dimension text and hands back the old text, which lets
 * the path rules borrow a letter's field and restore it afterwards.
 */
#include "bending/barpath.h"

#include "bending/bendtypes.h"
#include "core/basic.h"
#include "core/bendseqfields.h"

namespace bending {

std::string quarterstocode(const std::string& letter, const std::int16_t& length,
                           std::vector<std::string>& fields) {
  const std::int16_t index = dimletterindexab(letter);
  if (index <= 0) return "";
  const auto i = static_cast<std::size_t>(index);
  // A short array grows first, so the text handed back for a missing field is empty.
  if (fields.size() <= i) fields.resize(i + 1);
  std::string previous = fields[i];
  if (core::savedimperiallengths) {
    // For 74: 1 foot leaves 26, 6 inches leave 2 quarters.
    const std::int64_t feet = static_cast<std::int64_t>(core::wholepart(length / 48.0));
    const std::int64_t rest = length - feet * 48;
    const std::int64_t inches = static_cast<std::int64_t>(core::wholepart(rest / 4.0));
    const std::int64_t quarter = rest - inches * 4;
    fields[i] = letter + core::formatmask(static_cast<double>(feet), "000") +
                core::formatmask(static_cast<double>(inches), "00") +
                core::formatmask(static_cast<double>(quarter), "0");
  } else {
    fields[i] = letter + core::formatmask(length, "000000");
  }
  return previous;
}

}  // namespace bending
