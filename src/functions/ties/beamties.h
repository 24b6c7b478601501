#pragma once
// The ties of a grade beam span, zone by zone (over the supports, outer and next ties at each
// end, the remaining ties between), the tie bend types a beam line asks for, and the placement
// wording of a beam's generated notes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace functions {

// Tie counts of zones 1..7 (1 over the left support, 2 outer left, 3 next left, 4 remaining,
// 5 next right, 6 outer right, 7 over the right support) and the tie positions along the
// span from the outer face of its left support (1-based, element 0 unused). count is the
// number of positions. With more than one span and no support ties asked for, input 42 of the
// line is set to 1. With draw set, the last span of a multi-span beam is laid out from its
// other end.
struct beamzones {
  std::int32_t count = 0;
  std::vector<double> positions = std::vector<double>(1);
  std::array<std::int32_t, 8> zonecounts{};
};
void beamtiezones(bool draw, std::int32_t span, std::int32_t spancount, store::barline& line, beamzones& out);

// "T" and input 47 (1, 4, 6, 7, 8, 10), or "S" and input 48 (1..9), else empty.
std::string beamtietype(const store::barline& line);
// The cap tie type by input 46: 1 "T5", 2 "T9", 3 "2", 4 "1", 5 "T17"; else empty.
std::string beamtiename(const store::barline& line);
// With setting 561 at 2 the notes of lines 1..upper become placement texts ("... TIES OC",
// "<qty> @ TOP <lap>" ...); otherwise nothing changes.
void beamtiesplacement(std::vector<store::barline>& lines, const store::barline& line);

}  // namespace functions
