#pragma once
// End directions of a bent bar for its section view: the straight run that the view draws (the
// main length) and, at each end of that run, whether a hook or leg turns up, down or not at all.
// One table gives every bend type that has a section view a 5-character end code and, where the
// code says so, a formula for the main length. Also the test for the short letter codes (G, RL,
// DT and the like) that stand beside the numbered, S, T, B and H types.
#include <cstdint>
#include <string>

#include "store/records.h"

namespace bending {

// Directions returned for the two ends.
constexpr std::int32_t enddirnone = 0;
constexpr std::int32_t enddirup = 1;
constexpr std::int32_t enddirdown = 2;

// The main length of the line's bar in millimetres (converted from quarter-inches in imperial
// lengths), with the directions of its first and second end. A main length below 1 means the
// bar has no section view; it is then returned as computed and both directions stay 0. A type
// without an end code, or a formula that cannot be worked out (an overflow, the root of a
// negative number), gives 0.
std::int32_t enddirections(const store::barline& line, std::int32_t& firstend,
                           std::int32_t& secondend);

// The text, trimmed of blanks and NULs, is one of the 46 short letter codes (exact case).
bool enddirectioncode(const std::string& bendtype);

}  // namespace bending
