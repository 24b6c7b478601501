#pragma once
// The callout text of one bar line: how many, which size and grade, which mark or length, and
// the note. Reads the bar line, the callout choices, CAD preference lines and two setup
// settings; returns texts and draws nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/records.h"

namespace cad {

using core::flag;

// Fills entry n of lines (resized to 1..n, element 0 unused, all else empty) with the callout
// of the line; a comment line with the COMMENT choice fills entry 1 instead. fill is not used.
// convert: lengths in the other length unit. skipreq: no required-count text. qtywidth: the
// quantity is right-aligned to this width. A required count below 1 is raised to 1 in the line
// when the count is shown.
void composecallouttext(store::barline& line, std::int16_t n, const std::string& fill, flag convert,
                        std::vector<std::string>& lines, flag skipreq, std::int16_t qtywidth);

// True unless a line of the list (1-based) with the call number of line i has a required count
// above 1.
flag calloutlistlookup(const std::vector<store::barline>& lines, std::int32_t i);
// The most digits of a quantity of 1 or more among the lines with the call number of line i;
// at least 1.
std::int16_t calloutlistlookuptext(const std::vector<store::barline>& lines, std::int32_t i);
// The same two under the names the callout file writer uses.
inline flag callallreqone(const std::vector<store::barline>& lines, std::int32_t i) {
  return calloutlistlookup(lines, i);
}
inline std::int16_t callqtydigits(const std::vector<store::barline>& lines, std::int32_t i) {
  return calloutlistlookuptext(lines, i);
}

// The callout as one text for direct drawing: the entries joined, an accessory line as its
// accessory text, commas restored.
std::string accessoriestext(store::barline& line, std::int16_t n, const std::string& fill, flag convert,
                            flag skipreq, std::int16_t qtywidth);

// Every "," as a backquote.
std::string commastobackquote(const std::string& text);

}  // namespace cad
