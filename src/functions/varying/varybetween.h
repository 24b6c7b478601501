#pragma once
// Varying bars between two lines: the line above and the line on which VARY was typed become a
// whole set whose lengths and bend dimensions step evenly from one end to the other, grouped by
// a variance, each line with its own mark of a series and all with one vary group number.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace functions {

using flag = core::flag;

// --- even increments: fixed steps in quarter-inches by dimension slot (1..12) ---
inline std::array<std::int32_t, 13> evenincrements{};
// Asks for the increments when setup line 356 is on and the line has a bend type; entered
// becomes -1 when at least one field was accepted.
void evenincrementsask(const store::barline& line, flag& entered);
// Reads an answer of the increments box into evenincrements; the entered flag.
flag parseevenincrements(const std::string& answer);
// The inner lines of lines 1..count re-dimensioned by evenincrements from the base end.
void evenincrementsadjust(std::vector<store::barline>& lines, std::int32_t count, flag longestfirst);

// --- marks of a set ---
void splitmarkparts(const std::string& mark, std::int32_t& leading, std::string& middle, std::int32_t& trailing);
void interpolatemarknumber(std::int32_t a, std::int32_t b, std::int32_t i, std::int32_t k, std::string& result);
void interpolatemarkletters(const std::string& a, const std::string& b, std::int32_t i, std::int32_t k,
                            std::string& result);
// The mark of position i of k lines (n asked for); may rewrite the far end mark so that later
// positions of the same set follow the same series.
void varyingmark(std::string& mark1, std::string& mark2, std::int32_t i, std::int32_t k, std::string& result,
                 std::int32_t n);

// -1 when dimension slot k (1..12) is interpolated over the set of a and b.
flag dimensionmayvary(flag holdk, std::int16_t k, const store::barline& a, const store::barline& b);

// Where the vary group number comes from (1..1000000); tests replace it to make draws known.
inline std::function<std::int32_t()> varygroupdraw;

// The varying set between work[1] (line above) and work[2] (VARY line); work is sized n + 1.
// On return work[1..outcount] is the set. A count below 2, or a set in which no line keeps a
// quantity, leaves the two lines as they were (outcount 2) and returns false. list, when given,
// is the bar list whose vary groups the new number must not repeat.
bool generatevaryingbars(flag wholeinch, flag longestfirst, flag evenlyh, std::int16_t& n, std::int16_t& variance,
                         std::vector<store::barline>& work, std::int16_t& outcount, flag towardsshorter,
                         const std::vector<store::barline>* list = nullptr);

}  // namespace functions
