#pragma once
// Marks of the lines a function line generated, before they go into the list under it: one
// shared mark, a dash series (503-1, 503-2), consecutive marks (503, 504) or the next free
// marks of the list, or for a wall panel marks from its ID; then new lines take the marks of
// identical lines that exist already (asked once per call), and identical new lines share one.
#include <cstdint>
#include <vector>

#include "store/records.h"

namespace functions {

struct markglobals {
  // The lines the function line generated the last time (1-based), whose marks the new lines
  // may take over; one blank line when there are none. Reset by every markgeneratedlines.
  std::vector<store::barline> functionlines = std::vector<store::barline>(2);
};
inline markglobals markstate;

// Writes the marks of newlines (1-based) for the function line list[index]. The list comes
// back as it was (its function line included); markstate.functionlines is reset. A mark that
// would not fit 8 characters is replaced by the next free mark, and the lines concerned are
// named once in a message.
void markgeneratedlines(std::int32_t index, std::vector<store::barline>& newlines, std::vector<store::barline>& list);

}  // namespace functions
