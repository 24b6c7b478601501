#pragma once
// Globals of the calculation functions: the function-code table, the lines the structure
// functions generated last, and the code picked in the function-code list. One program-wide
// instance; later parts of this library add their globals here.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "functions/engine/functioncodes.h"
#include "store/records.h"
#include "platform/state.h"

namespace functions {

struct functionsglobals {
  // Slots 0..lastfunctioncode; slot 0 stays empty (index 0 = no known code). Filled by
  // loadfunctioncodetable.
  std::vector<std::string> functioncodes = std::vector<std::string>(lastfunctioncode + 1);
  // Lines of the last structure function expansion (1-based, element 0 unused).
  std::vector<store::barline> structurelines = std::vector<store::barline>(2);
  // Index of the code last picked from the function-code list (0 = none).
  std::int16_t pickedfunctioncode = 0;
  // Function lines already warned of a bar they make (kind of warning, code, line and inputs).
  std::set<std::string> warnedlines;
};

inline functionsglobals fg;
// Back to start values (tests).
inline void resetfunctions() { fg = functionsglobals{}; }
inline const int functionsreset = platform::registerstatereset(&resetfunctions);

}  // namespace functions
