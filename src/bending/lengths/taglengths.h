#pragma once
// Tag lengths by bend type: the length a bar's tag shows, from the bend type and the solved
// dimensions A to R. A type of the shapes file is measured by its own formula; the built-in
// types by the rule of their family (segment sums, circles and diagonals, counted loops,
// spirals); every other type, and the blank type, by the sum of the positive A to G.
//
// Dimensions are in the stored length unit (quarter-inches or millimetres), slot k = letter k
// of "ABCDEFGJOHKR". A dimension holding a count of turns or loops holds it as that many feet
// (count x 48) with imperial lengths and as the plain number with metric lengths. Pi is taken
// as 3.14159 throughout.
#include <cstdint>
#include <string>

#include "bending/sequences/devlength.h"
#include "bending/types/typetext.h"

namespace bending {

// How a length computation that can fail ended.
enum class lengthstatus {
  ok,          // the value is the length
  overflow,    // a sum or conversion left the 32-bit (or 16-bit) range: no value (0 returned)
  impossible,  // the dimensions cannot form the shape: 0, and the line is to be flagged
};

// The tag length of one bar. bendtype is the stored 3-character type (blank padded; a shorter
// text is padded); dims is only read; bardiameter is the nominal diameter of the bar in the
// stored length unit. Some rules give 0 when the dimensions do not fit their shape.
std::int32_t taglengthbytype(const std::string& bendtype, const dimarray& dims,
                             double bardiameter, lengthstatus* status = nullptr);
// The same of a type already made from the line's text.
std::int32_t taglengthbytype(const linetype& type, const dimarray& dims, double bardiameter,
                             lengthstatus* status = nullptr);

// Developed length of a circular spiral of diameter b, pitch c and d turns (a count).
double spirallength(const std::int32_t& b, const std::int32_t& c, const std::int32_t& d);
// Developed length of a rectangular spiral: sides H and K, flat turns A and J, pitched turns
// B, D and F with the pitches C, E and G (counts as above). Not a number when the count of
// turns A + B + D + F + J leaves the 32-bit range.
double rectspirallength(const dimarray& dims);

}  // namespace bending
