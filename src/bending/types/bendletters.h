#pragma once
// Which dimension letters a bend type uses, the letter of a dimension slot, and a bar line's
// dimensions in the order the bend sketches lay them out.
#include <array>
#include <cstdint>
#include <string>

#include "store/records.h"
#include "units/bendseqfields.h"
#include "platform/state.h"

namespace bending {

// The twelve dimension letters in slot order 1 to 12.
inline constexpr const char* dimensionletters = core::dimensionletters;

// The letters the type uses, in the order the dimension grid asks for them: the shapes file's
// letters when it has a record for the type with letters, else the built-in tables; all twelve
// letters for a type the tables do not know. The type is looked up by its first three
// characters, trimmed of NULs and blanks.
std::string bendtypeletters(const std::string& bendtype);

// The letter of slot n (1 to 12), the empty text for any other n.
std::string dimensionletter(std::int16_t n);

// Values 1 to 12 in the sketch order A B C D E F G H K O J R (element 0 untouched). A positive R
// goes to place 12 with rplacement set, else it takes place 11 in place of J.
void linedimsarray(bool rplacement, const store::barline& line,
                   std::array<std::int32_t, 13>& values);

// The settings-dependent rows of the letters tables are fixed on the first call of a run; this
// forgets them so the next call takes the settings then in force (tests, settings reload).
void resetbendtypeletters();
inline const int bendtypelettersreset = platform::registerstatereset(&resetbendtypeletters);

}  // namespace bending
