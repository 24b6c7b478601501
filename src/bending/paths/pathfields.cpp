/*
 * Builds the field array of one bar line in a single pass: size, type and unit first, then the
 * positive dimensions, converted, formatted in fixed columns and marked when held. Places follow
 * the sketch order but the hold code counts letters in another, so a place is translated through
 * its letter first.
 */
#include "bending/paths/pathfields.h"

#include <algorithm>
#include <cstdlib>

#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "units/lengths.h"

namespace bending {

namespace {

const char* const sketchletters = "ABCDEFGHKOJR";  // places 1 to 12 of the sketch order

std::string imperialfieldtext(std::int32_t quarters) {
  // 266 quarter-inches are 5 feet and 26 quarters, hence 6 inches and 2 quarters. Feet beyond 999
  // are written as 999 to keep the columns.
  const std::int32_t feet = quarters / 48;
  const std::int32_t rest = quarters % 48;
  const std::string feettext = core::right(std::to_string(std::min(feet, 999)), 3);
  return " " + core::padleft(feettext, 3) + core::formatmask(rest / 4, "00") + std::to_string(rest % 4);
}

std::string metricfieldtext(std::int32_t mm) { return " " + core::padleft(core::right(std::to_string(mm), 6), 6); }

// Whether slot n (1 to 12 in "ABCDEFGJOHKR") is one of the two the code holds.
bool holdsslot(std::int32_t code, std::int16_t n) {
  // Two slots are packed as hundreds and units: 1107 and -1107 both hold 11 and 7. Testing n > 0
  // keeps the empty half of a code such as 7 from matching.
  const std::int32_t c = std::abs(code);
  return n > 0 && (c / 100 == n || c % 100 == n);
}

}  // namespace

void barlinepathfields(core::flag storedimperial, core::flag fieldimperial, const store::barline& line,
                       const std::array<std::int32_t, 13>& dims, std::vector<std::string>& fields) {
  fields.assign(31, std::string());
  const std::string size = core::trimvariant(line.szgr);
  std::string type = core::trimvariant(line.typ);
  const bool straight = type.empty() || !materials::isrebarsize(line);
  if (straight) type = "STR";
  fields[3] = size;
  fields[14] = " " + type + " ";
  fields[27] = fieldimperial ? "I" : "M";
  bs.isimperialfieldtexts = fieldimperial ? -1 : 0;

  std::array<std::int32_t, 13> values = dims;
  if (straight && settings::gs.parmsline328) values[1] = line.taglen;

  for (std::size_t k = 1; k <= 12; ++k) {
    std::int32_t v = values[k];
    if (v <= 0) continue;
    if (storedimperial && !fieldimperial) v = core::quarterinchestomm(v);
    else if (!storedimperial && fieldimperial) v = core::mmtoquarterinches(v);
    std::string text = fieldimperial ? imperialfieldtext(v) : metricfieldtext(v);
    // K, for example, is place 9 in the sketch order but slot 11 in the hold code.
    const std::int16_t slot = dimensionletterindex(std::string(1, sketchletters[k - 1]));
    if (line.holddims != 0 && holdsslot(line.holddims, slot)) text += line.holddims > 0 ? "FB" : "CR";
    fields[14 + k] = text;
  }
}

}  // namespace bending
