#pragma once
// Estimates on the jobs screen in estimating mode: copying the estimating lists of a range of
// lines to a removable drive, and deleting estimates (their files and their lines) one
// confirmed line at a time, from the last line of the range to the first. No button starts
// them in this program.
#include <cstdint>
#include <string>

namespace jobs {

class jobscreen;

// drive: "E" or "E:", one of A, B, D to H. The drive's free space is checked first and the
// number of lists copied is reported.
void Copyestimatestofloppy(jobscreen& s, std::int32_t first, std::int32_t last, const std::string& drive);
// The removed lines reach the jobs file when the screen saves its list.
void Deleteestimates(jobscreen& s, std::int32_t first, std::int32_t last);

}  // namespace jobs
