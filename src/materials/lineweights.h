#pragma once
// Feet, weight and length of a bar line by its material's row of the materials table. They sit
// with the materials because they read its rows; totals, cut lists and printouts take their
// numbers from here so that they agree.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "data/records.h"

namespace core {

// Total feet of the line's pieces; imperiallengths tells the unit of taglen (set: quarter-inches,
// clear: millimetres). 0 when the size is not a material.
double linetotalfeet(const store::barline& line, flag imperiallengths);
// The same for a line whose material row is already known (materialindexbysize of its size).
double linetotalfeet(const store::barline& line, flag imperiallengths, std::int16_t row);
// Whole pounds by the material's weight factor (Q, L, F, B); an accessory line weighs its
// acclbs; 0 when the line has no material and is no accessory line.
double lineweightbyweightfactor(const store::barline& line, flag imperiallengths);
// The same for a line whose material row is already known.
double lineweightbyweightfactor(const store::barline& line, flag imperiallengths, std::int16_t row);
// A materials row's weight factor decoded: Q weighs pieces, L and F feet, B bags.
enum class weightfactor : std::uint8_t { none, pieces, length, bags };
weightfactor weightfactorof(const std::string& wtfactor);
// The same for a pass that has decoded the row's factor and knows whether the line is an
// accessory line (materials::isaccessoryline), as a totals pass does once per size.
double lineweightbyweightfactor(const store::barline& line, flag imperiallengths, std::int16_t row,
                                weightfactor factor, bool accessory);
// Quarter-inches of a bar of that size and weight in pounds; 0 when the size is not in the
// materials table or has no weight per foot.
std::int32_t lengthfromweight(double pounds, const std::string& sizetext);

}  // namespace core
