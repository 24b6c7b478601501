#pragma once
// The release colours of the bar list heading: up to three colours with a one-character code
// each, kept in release notes 9 (first and second colour) and 8 (third colour, customer 38) of
// the release record in a bar list file's header.
//
// Note layout (15 characters): 1 the code character of the first colour, 2-7 its name (6
// characters), 8 blank, 9 the code character of the second colour, 10-15 its name.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace printing {

// Rows 1..30 of 8 columns (1-based; element 0 of each unused): 1 the bar list name, 3/4 the
// first colour's index and code value, 5/6 the second's, 7/8 the third's (customer 38).
using colourrow = std::array<std::string, 9>;
inline std::vector<colourrow> colourtable;

// Makes the table 30 rows of 8 columns, keeping what it holds.
void ensurecolourtable();
// Nothing unless setup line 587 is on. With the load flag, fills the colour columns of every
// named row from its bar list file's header (the row argument is not used for loading). A file
// that is missing or cannot be read gives the row no colours.
void barlistheadercolours(std::int16_t load, std::int16_t row);
// Row of the table into the heading's settings (1..100): 61 the first colour's name, 62 its code
// character, 63 and 64 the second colour's, 95 and 96 the third's.
void colourrowtosettings(std::int16_t row, std::array<std::string, 101>& settings);

}  // namespace printing
