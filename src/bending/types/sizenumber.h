#pragma once
// The bar number of a line's size text, as core::sizenumberfromtext reads it. Asked for every
// recomputed line and every total: a text that is only digits between the padding (the usual
// "5", "10") is read here directly; anything else goes the long way.
#include <cstdint>
#include <string>

#include "units/sizes.h"

namespace bending {

inline std::int16_t sizenumberoftext(const std::string& text) {
  // The bounds core::trimmedbounds gives: NULs then blanks from the left, then from the right.
  std::size_t first = 0, last = text.size();
  while (first < last && text[first] == '\0') ++first;
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == '\0') --last;
  while (last > first && text[last - 1] == ' ') --last;
  const std::size_t n = last - first;
  if (n >= 1 && n <= 4) {
    std::int32_t v = 0;
    std::size_t i = first;
    for (; i < last && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
    // An alternate size name made only of digits would be read by its table instead.
    if (i == last && !core::isfractionsizename(text)) return static_cast<std::int16_t>(v);
  }
  return core::sizenumberfromtext(text);
}

}  // namespace bending
