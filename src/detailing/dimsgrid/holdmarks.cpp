// The hold marks of a line's dimensions, shared by the main grid's dimension columns and the
// dimension grid.
#include <cstdlib>

#include "core/text.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridstate.h"

namespace detailing {

void setorclearholddimension(std::string& text, int index, int k) {
  // Only a real dimension of a line of the list carries a mark.
  if (index < 1 || index > dg.n() || k < 1 || k > 12) return;
  auto& l = dg.linearray[static_cast<std::size_t>(index)];
  for (;;) {
    const std::string t = core::trimvariant(text);
    const char last = t.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
    // A line carries one kind of mark: the other kind goes first.
    if ((last == 'H' && l.holddims < 0) || (last == 'K' && l.holddims > 0)) {
      l.holddims = 0;
      continue;
    }
    int first = std::abs(l.holddims) / 100, second = std::abs(l.holddims) % 100;
    if (last == 'H' || last == 'K') {
      text = t.substr(0, t.size() - 1);
      if (k == first || k == second) return;
      if (first == 0) first = k;
      else second = k;
      const int code = first * 100 + second;
      l.holddims = static_cast<std::int16_t>(last == 'K' ? -code : code);
      return;
    }
    if (k != first && k != second) return;
    if (k == first) first = 0;
    else second = 0;
    const int code = first * 100 + second;
    l.holddims = static_cast<std::int16_t>(l.holddims < 0 ? -code : code);
    return;
  }
}

}  // namespace detailing
