#pragma once
// The mark conflict scan: marks of a range of lines that also stand on another line carrying
// different data, with the user choosing to accept the difference, rename the mark or stop.
#include <cstdint>
#include <vector>

#include "store/records.h"

namespace lines {

// The text a conflicting mark is renamed to; marks equal to it are never reported.
inline constexpr const char* changememark = "Changeme";

// Scans lines first..last against every line of the array. Quantities, multipliers and the F
// field never make a conflict, nor notes with ignorenotes. Only the marks of lines the user
// chooses to rename change.
void markconflictscan(std::vector<store::barline>& lines, std::int32_t first, std::int32_t last,
                      bool ignorenotes);

}  // namespace lines
