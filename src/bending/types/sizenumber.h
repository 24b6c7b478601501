#pragma once
// The bar number of a line's size text, as core::sizenumberfromtext reads it. Asked for every
// recomputed line and every total: a text that is only digits between the padding (the usual
// "5", "10") is read here directly; anything else goes the long way.
#include <cstdint>
#include <string>

#include "core/state.h"
#include "units/sizes.h"

namespace bending {

// Whether an alternate size name (core::crg.barsizetable), trimmed as core::trimmedbounds
// trims, is these n digits: core::isfractionsizename for a text of digits, whose case cannot
// differ, without folding every name. Asked for every line recomputed, and the names hardly
// ever end in a digit ("5S", "5/8\""), so that is looked at first.
inline bool isdigitsizename(const char* digits, std::size_t n) {
  for (std::size_t row = 1; row <= 12; ++row)
    for (std::size_t col = 1; col <= 2; ++col) {
      const std::string& name = core::crg.barsizetable[row][col];
      // The padding taken from the right without the left bound: the name trimmed is empty or
      // ends where this ends.
      std::size_t b = name.size();
      while (b > 0 && name[b - 1] == '\0') --b;
      while (b > 0 && name[b - 1] == ' ') --b;
      if (b == 0 || name[b - 1] < '0' || name[b - 1] > '9') continue;
      std::size_t a = 0;
      while (a < b && name[a] == '\0') ++a;
      while (a < b && name[a] == ' ') ++a;
      if (b - a == n && name.compare(a, n, digits, n) == 0) return true;
    }
  return false;
}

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
    if (i == last && !isdigitsizename(text.data() + first, n)) return static_cast<std::int16_t>(v);
  }
  return core::sizenumberfromtext(text);
}

}  // namespace bending
