#pragma once
// Shorthands typed in place of a length (S90, /135, 12D, -18I, a lap code) and the length
// formula dialog. Both answer with a length text in the current unit, or the text they were
// given when they cannot make a length of it.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "platform/seam.h"
#include "platform/state.h"
#include "store/records.h"

namespace bending {

// Services of the calculation functions (laps and macros), a higher library that fills them
// once at start-up.
struct shorthandhookset {
  // The text, blanks removed, is a valid lap code.
  platform::seam<bool(const std::string& text)> islapcode{"bending::shorthandhooks.islapcode"};
  // The lap-splice length (stored unit) of the code for the line, bar size and coating.
  platform::seam<std::int32_t(const std::string& code, const store::barline& line, std::int16_t barsize,
                              core::flag epoxy)>
      laplengthfromcode{"bending::shorthandhooks.laplengthfromcode"};
  // The length (stored unit) of a length formula, worked out as a macro line of the size-grade
  // by the calculation functions; 0 or less when the formula gives no length.
  platform::seam<std::int32_t(const std::string& formula, std::int32_t count, const std::string& sizegrade)>
      macrocalltext{"bending::shorthandhooks.macrocalltext"};
};

// The program-wide instance.
inline shorthandhookset shorthandhooks;
// Back to unfilled (tests).
inline void resetshorthandhooks() { shorthandhooks = shorthandhookset{}; }
inline const int shorthandhooksreset = platform::registerstatereset(&resetshorthandhooks);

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
