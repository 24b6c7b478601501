#pragma once
// Pieces, feet and weight of a bar line, and the small routines around the group numbers that
// tie generated and varying lines together. Totals, cut lists and printouts all take their
// numbers from here so that they agree.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/records.h"

namespace core {

// req x times x qty x estmult (a 0 multiplier counts as 1), negative for a deduct line.
double linetotalpieces(const store::barline& line);
// The same with another quantity in place of the line's own (the recut ship quantity).
double linetotalpieces(const store::barline& line, std::int32_t qty);
// Feet and weight by the materials table: materials/lineweights.h.

flag iseven(std::int32_t n);

// Largest function group of lines 1.., at least 0.
std::int16_t highestfunctiongroupno(const std::vector<store::barline>& lines);
// Gives lines first..last one new vary-group number (1 to 1000000) that no line of the list
// uses yet, or 0 with the clear flag.
void setlinesgroupnumber(std::vector<store::barline>& lines, std::int32_t first,
                         std::int32_t last, flag clear);
// True when every non-zero vary group is one unbroken run; anygroup tells whether any line has one.
flag groupsarecontiguous(const std::vector<store::barline>& lines, flag& anygroup);

// The note after its first "-" up to the next ",", trimmed.
std::string notetextafterdash(const store::barline& line);
flag hasrecutvalues(const store::barline& line);
// Function inputs 1 to 49 all 0.
flag nofunctionparameters(const store::barline& line);

}  // namespace core
