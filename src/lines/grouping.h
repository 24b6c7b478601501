#pragma once
// Operations over whole arrays of bar lines: copying, gathering sections by their heading,
// combining identical lines, regrouping generated lines by function group, collecting the lines
// of several bar lists, and grouping lines by their F field or their estimate element for the
// printouts and the add and deduct totals.
//
// Arrays are 1-based (element 0 unused). A group table is 1-based too: entry g holds the first
// and last line of group g. The tables grow as needed, so a list of more than 2000 sections or
// groups is handled like any other.
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace lines {

struct linegroup {
  std::int32_t first = 0;
  std::int32_t last = 0;
};
using grouptable = std::vector<linegroup>;

// The destination becomes 1..count of the source (at least one element) with its lines.
void copylinearray(const std::vector<store::barline>& source, std::vector<store::barline>& destination);

// Gathers the sections of lines first..last (a section starts at a line whose C field begins
// with ">" or "<") so that sections of one heading text stand together at the place of the first
// of them; later headings of a gathered key lose their text. The table describes the sections
// of the new order. Throws std::out_of_range for a range outside the array or reversed.
void sortlinesbykey(std::vector<store::barline>& lines, std::int32_t first, std::int32_t last,
                    std::int16_t& count, grouptable& table);

// Lines carrying the same bar (quantities aside) become their first line with the summed
// quantity; the array keeps the lines whose quantity is not 0 (all, when none is left).
void combineidenticallines(std::vector<store::barline>& lines);

// Reverses the lines, then brings the last line of each function group forward to the first
// line of that group (the order the line editing engine wants its generated lines in).
void regrouplinesbynumber(std::vector<store::barline>& lines);

// The lines that are not blank of every named bar list, in order; count their number. The
// current job and release are kept as they were: the headers of the lists read are not taken.
void loadlinesofbarlists(const std::vector<std::string>& names, std::vector<store::barline>& lines,
                         std::int32_t& count);

// Makes the lines of one F field contiguous (keys in the order they first appear); a blank F
// field becomes "ZZ" first.
void grouplinesbyffield(std::vector<store::barline>& lines, std::int16_t& count, grouptable& table);
// The same for the estimate element: C field and Ca# field together. A line whose C field is
// blank or begins with ">" or "<" continues the group above it; a run moved up to join its
// element loses its C and Ca# fields so that it reads as such a continuation. count is 0 when
// the list's first line is a continuation and no element follows (the lines stay as they are).
void grouplinesbyestimatefields(std::vector<store::barline>& lines, std::int16_t& count,
                                grouptable& table);

}  // namespace lines
