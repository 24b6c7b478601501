#pragma once
// Small operations on bar lines that totals, printouts and the detailing screen share: how
// many pieces or square feet a line stands for, which kinds of lines a list holds, and the
// labor (threading) codes of lines. Arrays are 1-based (element 0 unused).
#include <cstdint>
#include <string>
#include <vector>

#include "lines/state.h"
#include "store/records.h"

namespace lines {

// The lines from 1 to the last non-blank line whose total pieces are 0.
std::int16_t countzeroquantitylines(const std::vector<store::barline>& lines);
// Square feet of a mesh line: (input 1 / 48) x (input 2 / 48) x its pieces with quantity 1.
double mesharea(const store::barline& line);
// A "MESH" line: its net mesh area with the lap percentage, times its multipliers. Another
// line: its total pieces times the unit factor of its material.
double lineunitquantity(const store::barline& line);
// lineunitquantity divided by the unit factor of the line's material.
double lineunitcount(const store::barline& line);
double maxofdoubles(double a, double b);  // the second when equal
double minofdoubles(double a, double b);  // the first when equal
// Which kinds the lines that carry weight are: straight rebar, bent rebar, other materials.
void findlinekinds(const std::vector<store::barline>& lines, flag& bent, flag& straight,
                   flag& other);
// " (T1)" for a labor code T1, "" for a blank code.
std::string laborcodesuffix(const store::barline& line);
// "THREADING/LABOR:  T1 = description,  T2 = ..." over the distinct codes of lines first to
// last in order of first appearance; "" when there are none.
std::string laborcodestext(const std::vector<store::barline>& lines, std::int32_t first,
                           std::int32_t last);
// A rebar line with a labor code, or whose bend type is one of the special end codes.
bool linehaslaborwork(const store::barline& line);

}  // namespace lines
