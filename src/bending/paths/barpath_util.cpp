/*
 * Converts worked-out angles, halves and diameters to the form the path rules need, and swaps
 * computed lengths into the dimension texts until the heldlengths object goes: put rounds and
 * filters, putcoded writes and keeps the old text.
 */
#include "bending/paths/barpath_util.h"

#include "core/basic.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "units/sizes.h"
#include "data/settingsstate.h"

namespace bending {

std::string angletext(double degrees) { return core::threedigitfield(core::cint16(degrees)); }

// Needs at least one bend; 4 give 135 090 090 135, and a single one is just 135.
std::vector<std::string> hookedrun(std::size_t bends) {
  std::vector<std::string> angles(bends, "090");
  angles.front() = "135";
  angles.back() = "135";
  return angles;
}

double halflength(std::int32_t value) { return core::roundhalfeven(value / 2.0); }

double diameterindimensionunit(const pathwork& work) {
  if (core::savedimperiallengths != 0) return work.bardiameter;
  if (settings::gs.isimperiallengths == 0 && work.fields.size() > 3)
    return core::roundhalfeven(core::bardiameterlength(core::sizenumberfromtext(work.fields[3])));
  return core::quarterinchestomm(work.bardiameter);
}

heldlengths::~heldlengths() {
  // A letter written twice has the caller's text saved first, so only the reverse order ends on
  // that text.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) work_.settext(it->first, it->second);
}

void heldlengths::put(const std::string& letter, double length, negativelength negative) {
  std::int16_t n = 0;
  if (!core::tryint16(length, n)) return;
  // The sign is tested after rounding, so -0.4 counts as 0 and is written.
  if (n < 0) {
    if (negative == negativelength::keeptext) return;
    n = 0;
  }
  putcoded(letter, n);
}

void heldlengths::putcoded(const std::string& letter, std::int16_t length) {
  saved_.emplace_back(letter, quarterstocode(letter, length, work_.fields));
}

}  // namespace bending
