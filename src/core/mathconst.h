#pragma once
// The program's pi and degree factor. Every angle, arc and circle rule of the program has
// always worked with pi to five places, not the exact value; drawn angles, arc lengths and
// cut lengths depend on it, so it is written here once and nowhere else.

namespace core {

inline constexpr double pi = 3.14159;

// Pi held in single precision, for the rules that multiply by 180 and then divide by pi in
// single precision (the angle whose sine is a ratio of two dimensions, the "71" triangle).
// That quotient can differ in the last place from one taken with degreesperradian.
inline constexpr float pisingle = static_cast<float>(pi);

// Radians to degrees: 180 / pi held in single precision (57.29583), as the angle rules use it.
inline constexpr float degreesperradian = static_cast<float>(180.0 / pi);

}  // namespace core
