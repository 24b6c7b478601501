#pragma once
// Shorthands typed in place of a length (S90, /135, 12D, -18I, a lap code) and the length
// formula dialog. Both answer with a length text in the current unit, or the text they were
// given when they cannot make a length of it.
#include <cstdint>
#include <functional>
#include <string>

#include "core/basic.h"
#include "store/records.h"

namespace bending {

// Services of the calculation functions (laps and macros) that live in a higher library,
// which installs them at start-up. Until then: no lap codes, and no formula gives a length.
struct shorthandservices {
  // The text, blanks removed, is a valid lap code.
  std::function<bool(const std::string& text)> islapcode = [](const std::string&) {
    return false;
  };
  // The lap-splice length (stored unit) of the code for the line, bar size and coating.
  std::function<std::int32_t(const std::string& code, const store::barline& line,
                             std::int16_t barsize, core::flag epoxy)>
      laplengthfromcode = [](const std::string&, const store::barline&, std::int16_t,
                             core::flag) { return 0; };
  // The length (stored unit) of a length formula, worked out as a macro line of the size-grade
  // by the calculation functions; 0 or less when the formula gives no length.
  std::function<std::int32_t(const std::string& formula, std::int32_t count,
                             const std::string& sizegrade)>
      macrocalltext = [](const std::string&, std::int32_t, const std::string&) { return 0; };
};

// The program-wide instance.
inline shorthandservices shorthandhooks;
// Back to the defaults (tests).
inline void resetshorthandhooks() { shorthandhooks = shorthandservices{}; }

// The length text of a shorthand for the line's bar size, else the typed text unchanged. Lap
// codes count only with lapcodes set.
std::string lengthshorthand(const std::string& typed, const store::barline& line,
                            core::flag lapcodes);

// Asks for a length formula and returns its length text; the current text unchanged when the
// user clears the formula or cancels. A formula that gives no length is asked for again.
std::string lengthformulaentry(const std::string& current, const store::barline& line);

// The prompt of the formula dialog for the current length unit.
std::string lengthformulaprompt();

}  // namespace bending
