#pragma once
// The width of a bent bar: the shorter side of the rectangle that encloses its shape, from a
// fixed rule per bend type over the line's dimensions, always in quarter-inches. The line checks
// compare it with the width limit (archeightlimit); the report texts name the widest bar. A
// straight bar and a type no rule knows have width 0. For a few types the smaller side is first
// reduced as if the bar were turned until its larger side fits under the limit.
//
// Also the small geometric helpers the bending, drawing and CAD code share.
#include <cstdint>

#include "store/records.h"

namespace bending {

// Width in quarter-inches; 0 without a bend type or for a type no rule names.
std::int32_t bentbarenvelope(const store::barline& line);

// Reduces the smaller of the two extents (stored length units) in place, by the tilt that
// brings the larger one under the width limit; the larger is not changed.
void tiltedextents(std::int32_t& extent1, std::int32_t& extent2);

// Arc cosine and arc sine of a ratio in radians: 0 and pi/2 for a ratio of 1 or more. A ratio
// of -1 or less has no answer here and throws std::domain_error.
double arccosratio(double ratio);
double arcsinratio(double ratio);

double distance2d(double x1, double y1, double x2, double y2);
double distance3d(double x1, double y1, double z1, double x2, double y2, double z2);

}  // namespace bending
