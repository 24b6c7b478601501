#pragma once
// How many bars fit a span at a spacing (the one rule: spaces rounded up, plus one), the count
// a function line keeps, spacing lists with intervals, the note text and the help text of a
// span/spacing entry; the count factor of the setup preferences and the ellipse perimeter.
#include <cstdint>
#include <string>

#include "store/records.h"

namespace functions {

// (span - 1) \ spacing + 2; 0 when the spacing is 0 or less or the span shorter than it.
std::int32_t barsinspan(std::int32_t span, std::int32_t spacing);
std::int32_t barsinspanreal(std::int32_t span, double spacing);
// As barsinspan, but a non-zero spacing that gives no bar gives 1 bar, with the beep.
std::int32_t barsinspanatleastone(std::int32_t span, std::int32_t spacing);

// The count of a function line: a typed count wins over span and spacing; otherwise the span
// count, and count is cleared so the line keeps one or the other. qty becomes the count in
// estimating mode, 0 otherwise; a zero count beeps.
std::int32_t setbarcount(store::barline& line, std::int32_t span, std::int32_t spacing, std::int32_t& count);
std::int32_t setbarcountatleastone(store::barline& line, std::int32_t span, std::int32_t spacing,
                                   std::int32_t& count);

// Bars of a spacing list "span,n@s,n@s,...,R@s" over span (the span part is not read).
std::int32_t barcountfromspacings(const std::string& text, std::int32_t span);
// The note of a span/spacing entry: "spac " and the part after the comma.
std::string spacingfromspanspacing(const std::string& text);
// The prompt of the span/spacing entry.
std::string spanspacinghelptext();

// Factor of setup line 444 for a code listed in lines 445..448 (0 when not listed).
double functioncodefactor(const std::string& code);
// The value scaled by the code's factor, rounded half up; 0 without a factor.
std::int32_t functioncodefactorcount(const std::string& code, std::int32_t value);
// Perimeter of an ellipse of semi-axes a and b (Ramanujan's first approximation).
double ellipseperimeter(double a, double b);

}  // namespace functions
