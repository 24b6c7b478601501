#pragma once
// The field array of a bar line that the drawing path reads (bending/paths/barpath.h), as the
// printed bend sketches and the bars drawn to scale both build it.
//
// 1-based, 31 entries: 3 the size text, 14 the bend type with a blank on each side ("STR" for a
// straight bar or a line not of a rebar size), 15 to 26 the twelve dimension texts in the order
// A B C D E F G H K O J R (bending::dimletterindexab). A dimension text is fixed-column:
// imperial a blank, the feet right-aligned in 3, the inches in 2 and the quarter digit
// ("   5062" is 5'-6 1/2"); metric a blank and the millimetres right-aligned in 6; a blank text
// for 0. A held dimension's text ends in "FB", a critical one's in "CR". Field 27 says the unit
// of the texts, "I" or "M".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace bending {

// Fills the fields from the line and its dimension array (1 to 12 in sketch order, as
// linedimsarray gives it). storedimperial is the unit of the line's lengths, fieldimperial the
// unit of the texts; a length is converted when they differ. With parmsline328 a straight bar's
// tag length stands in dimension place 1. Sets bs.isimperialfieldtexts to fieldimperial.
void barlinepathfields(core::flag storedimperial, core::flag fieldimperial, const store::barline& line,
                       const std::array<std::int32_t, 13>& dims, std::vector<std::string>& fields);

}  // namespace bending
