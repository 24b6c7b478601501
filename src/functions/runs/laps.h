#pragma once
// Lap codes: a short text typed in place of a length (AT13, 11BO28E, 11C) that asks for the
// lap-splice length of the bar: a class A or B tension splice of a top or other bar, case 1 or
// 2, at 3000 to 8000 psi, optionally epoxy-coated, or a compression splice. "LAP?" explains the
// syntax to the user.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "store/records.h"

namespace functions {

// The fields of a lap code, each empty when not found: the bar number (decimal digits), the
// class ("A", "B", "C"), the position ("T", "O"), the case ("1", "2"), the strength digit
// ("3" to "8") and the epoxy mark ("E"). The text is upper-cased here; blanks are the caller's.
struct lapcodefields {
  std::string size, splice, position, acicase, strength, epoxy;
};
lapcodefields parselapcode(const std::string& code);

// -1 when the text (any case, blanks anywhere) is a complete lap code, else 0. "LAP?" shows the
// explanation and answers 0.
core::flag islapcode(const std::string& text);

// The lap-code explanation: its text, and the box that shows it every time it is asked for.
std::string lapsplicestext();
void noticelapsplices(std::string& text);

// The lap-splice length of a code in the current length unit (quarter-inches or millimetres);
// 0 when the code names no length. barsize is the line's size number in the job's size mode;
// epoxy -1 when the bar is coated (a trailing E in the code also says so).
std::int32_t laplengthfromcode(const std::string& code, const store::barline& line, std::int32_t barsize,
                               core::flag epoxy);

// The lengths in whole inches behind the codes. splice 'A' or 'B', top for a top bar, acicase 1
// or 2, strength 3 to 8, bar the imperial bar number; 0 for a combination without a length.
std::int32_t tensionlapinches(char splice, bool top, int acicase, int strength, bool epoxy, int bar);
std::int32_t compressionlapinches(int bar);

}  // namespace functions
