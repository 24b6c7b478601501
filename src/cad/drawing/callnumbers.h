#pragma once
// Call numbers: every bar line carries the number of the callout it belongs to (0 = none), and
// a callout's lines are found again by it. These work on the detailing screen's bar line array
// (detailing::dg.linearray, lines 1 to its upper bound, blank lines at the end included); the
// forms taking a list work on any 1-based list.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/records.h"

namespace cad {

using core::flag;

// The highest call number; 0 when no line has one above 0.
std::int32_t Callnohigh();
std::int32_t Callnohigh(const std::vector<store::barline>& lines);
// The highest label number (the digits of the detailing label) of the lines that are neither
// comment lines nor function-code lines; 0 when none.
std::int32_t Labelnohigh();
std::int32_t Labelnohigh(std::vector<store::barline>& lines);
// The first (tffirst) or last line holding callno; 0 when callno is 0 or no line has it.
std::int32_t Lastorfirstlineofcallout(std::int32_t callno, flag tffirst);
std::int32_t Lastorfirstlineofcallout(const std::vector<store::barline>& lines, std::int32_t callno, flag tffirst);
// Every line without a call number gets the next one above the highest, in line order.
// Numbers that no longer fit in a line's 16 bits are not given; false when a line was left so.
bool zassigncallnumberinDarrayifzero();
bool zassigncallnumberinDarrayifzero(std::vector<store::barline>& lines);
// The callout lines of this function code are written in reverse order (CAD preference lines
// 68, 69 and 70 list such codes, separated by blanks or commas).
flag calloutreverseorderoflines(const std::string& zcode);
// "MK" and the mark with CAD preference line 55; otherwise, and for a blank mark, unchanged.
std::string MKmarkprefixmaybe(const std::string& mark);

// Puts these behind the detailing screen's hooks (the call number of a new line, the size
// text of the reversed size view).
void installcallnumbers();

}  // namespace cad
