#pragma once
// The services around the three records (data/records.h): clearing, the blank tests and the
// last used line of an array. The records and their packing live in the data library, so the
// lowest libraries can hold them.
#include <cstddef>
#include <vector>

#include "data/records.h"

namespace store {

// Bar lines.
void clearbarline(barline& line);
// True when the line equals a cleared line once line, req, times, estmult and varygroup are
// disregarded. The equality is the line checks' field-by-field comparison (storehooks.islineblank,
// which the line checks install at start-up); until it is installed, iseveryfieldblank.
bool islineblank(const barline& line);
// The same without the comparison: every other field is zero, or holds only blanks and NULs.
// Stricter than the comparison (it counts the fields the comparison never looks at), so it
// never takes a line holding data for an empty one.
bool iseveryfieldblank(const barline& line);
// Index of the last line that is not blank (1-based array), 0 when none.
std::size_t lastusedbarline(const std::vector<barline>& lines);

// Jobs.
void clearjobrecord(jobrecord& job);
bool isjobrecordblank(const jobrecord& job);
std::size_t lastusedjobline(const std::vector<jobrecord>& jobs);

// Releases.
void clearreleaserecord(releaserecord& rel);
void normalisereleaserecord(releaserecord& rel);
void normalisereleasearray(std::vector<releaserecord>& rels);
bool isreleaserecordblank(const releaserecord& rel);
std::size_t lastusedreleaseline(const std::vector<releaserecord>& rels);

}  // namespace store
