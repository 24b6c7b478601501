#pragma once
// The arithmetic formula evaluator behind every cell that takes a number: "354.25/1.33", "84/2",
// "(A-B)/2", "SQRT(16)+1". It works on the text itself, replacing one operation at a time by the
// text of its result until one number is left; the operand rules and the rounding of each step
// to 5 decimals are part of what users see, so they are kept exactly.
//
// Letters A B C D E F G J O H K R stand for the bar line's twelve dimension values, PI for
// 3.14159; operators are + - * X / and > (the larger of two values, binding loosest); functions
// SQRT SIN COS TAN ARCSIN ARCCOS ARCTAN take radians. Case, commas and blanks do not matter.
#include <array>
#include <cstdint>
#include <string>

#include "core/basic.h"

namespace core {

// Element i (1 to 12) is the value of the i-th letter of "ABCDEFGJOHKR"; element 0 is unused.
using dimvalues = std::array<std::int32_t, 13>;

// The value of the formula; 0 when nothing can be read. Never throws; the square root of a
// negative number plays the error sound and reads as 0.
double evaluateformula(const std::string& formula, const dimvalues& dims);
// True when the text is a formula of plain numbers, operators and functions ("84/2",
// "SQRT(16)"); false for a plain number, for letters, and for ARCCOS.
flag isnumericformula(const std::string& text);

// The steps, for callers that evaluate pieces themselves.
// A text without parentheses: functions first, then arithmetic; the number text of its value.
std::string evaluateflatformula(const std::string& text, const dimvalues& dims);
// Characters first to last (1-based) of the text: PI and letters replaced, then X and /, then
// + and -, then >.
double evaluateformulasegment(const dimvalues& dims, const std::string& text, std::size_t first,
                              std::size_t last);
// Replaces the operation at position q (1-based) of the operator or function name, with its
// operands, by the text of its result.
void applyformulaoperation(std::string& expression, std::size_t q, const std::string& name);
// "0" for 0; otherwise 12 decimals with trailing zeros removed, the point kept: "5.", "2.5".
std::string formulanumbertext(double x);

}  // namespace core
