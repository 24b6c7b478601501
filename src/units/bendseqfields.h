#pragma once
// The fields of a bar's bending-sequence text: one fixed-width item per segment, a dimension
// length as 5 digits, an angle as 3 digits, closed by a 4-character check field. The builders
// of the sequence text and of the bar's drawing path take their fields from here.
//
// Dimension texts come in an array indexed by the bar field slot of their letter (A to G in 15
// to 21, H 22, K 23, O 24, J 25, R 26). An imperial one has a fixed layout: two leading
// characters, feet in characters 3-4, inches in 5-6, the quarter in 7 (blanks for leading
// zeros); a metric one is a millimetre text that may begin with one marker character.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "platform/state.h"

namespace core {

// The imperial-lengths flag as the drawing code saved it before building the bar's path; it
// chooses the layout in which dimensionlettervalue reads a dimension text. The drawing code
// sets it; false until then; the bending-sequence builder sets it for the time of its work.
inline flag savedimperiallengths = flagfalse;
inline void resetsavedimperiallengths() { savedimperiallengths = flagfalse; }
inline const int savedimperiallengthsreset = platform::registerstatereset(&resetsavedimperiallengths);

// The twelve dimension letters in slot order 1 to 12.
inline constexpr const char* dimensionletters = "ABCDEFGJOHKR";
// The text, trimmed and upper-cased in place, holds each of the twelve letters once (12 long).
bool isvalidlettersfield(std::string& text);

// The bar field slot of a dimension letter: A to G 15 to 21, H 22, K 23, O 24, J 25, R 26; 0 for
// anything else.
std::int16_t dimletterslot(const std::string& letter);

// Always "XXXX".
std::string sequencecheckfield(const std::string& sequence);
// The 5-digit length field of a dimension text (hold and critical markers already removed):
// a text with a point gives its digits ("12.5" -> "00125"), otherwise characters 3 to 7 with
// blanks as zeros (5 feet 6 inches 2 quarters -> "05062").
std::string sequencelengthfield(const std::string& text);
// 0 to 999 in 3 digits with leading zeros.
std::string threedigitfield(const std::int16_t& value);
// The angle whose sine is d / c, c and d the values of the two letters, as a 3-digit field;
// "000" when d is not above 0 or c is not above d (d equal to c counts as c - 1).
std::string sequencebendangle(const std::string& lettera, const std::string& letterb,
                              const std::vector<std::string>& texts);
// 90 or 180 minus the angle's number, as a 3-digit field.
std::string complementangletext(const std::string& angle);
std::string supplementangletext(const std::string& angle);
// The dimension's length in the current length unit; 0 for a letter without a slot.
std::int32_t dimensionlettervalue(const std::string& letter, const std::vector<std::string>& texts);

}  // namespace core
