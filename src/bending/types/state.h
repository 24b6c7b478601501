#pragma once
// The bending globals: the tables that the bend-type code keeps for the whole run (the shapes
// table of shop-defined bend types and the two pin size tables), loaded at start-up and only
// read afterwards. Header-only, one program-wide instance, a reset for tests, in the pattern of
// settings/state.h. Other parts of src/bending add their own globals here under their program
// names.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bending/types/shapes.h"
#include "platform/state.h"

namespace bending {

// Pin diameters by bar size number (rows 1..18) and column (1..3); row and column 0 unused.
using pinsizestable = std::array<std::array<std::int16_t, 4>, 19>;
// 90-degree amounts by bar size number (rows 0..18) and column (0..3); row and column 0 are
// never filled.
using pinsizes90table = std::array<std::array<float, 4>, 19>;

struct bendingglobals {
  // Shop-defined bend types, 1-based (element 0 unused); always at least one record, a blank
  // one when nothing was loaded.
  std::vector<shaperecord> shapes = std::vector<shaperecord>(2);
  pinsizestable pinsizes{};
  pinsizes90table pinsizes90{};
  // Set by the drawing code from isimperiallengths when it turns a line into bar field texts:
  // a field text of more than three characters is then feet and three digits of inches and
  // quarters. Read by the pitch count of bendlettersarray and the bar drawing paths.
  std::int16_t isimperialfieldtexts = 0;
};

// The program-wide instance.
inline bendingglobals bs;
// Back to start values (tests).
inline void resetbendingstate() { bs = bendingglobals{}; }
inline const int bendingstatereset = platform::registerstatereset(&resetbendingstate);

}  // namespace bending
