#pragma once
// The number and text rules the program has always followed, written once. Everything else
// uses these instead of writing its own: reading a number from text, the two rounding rules
// (halves to even in conversions, halves away from zero in display masks), the leading blank
// of a printed positive number, whole part, integer division and remainder signs, 1-based
// text positions.
#include <cstdint>
#include <string>

namespace core {

using flag = std::int16_t;  // -1 true, 0 false, as records and settings store it
constexpr flag flagtrue = -1;
constexpr flag flagfalse = 0;
inline flag toflag(bool b) { return b ? flagtrue : flagfalse; }

// Reading a number from text: the longest leading part that forms a decimal number (optional
// sign, digits, at most one ".", an exponent after E or D); blanks, tabs and line feeds inside
// and before it are skipped; 0 when the text does not begin with a number.
double val(const std::string& text);

// True when the whole text, blanks around it allowed, is a number: optional sign, digits with
// at most one decimal point, at least one digit.
bool isnumeric(const std::string& text);

// Rounded: to the nearest whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundhalfeven(double x);
// Halves away from zero (2.5 -> 3, -2.5 -> -3), as display masks round.
double roundhalfaway(double x, int decimals = 0);
// Ten to the power n, the value std::pow(10, n) gives; the powers a double holds exactly
// (0 to 22) from a table, as the number formats ask for them on every value.
double tenpower(int n);
// Whole part: the largest whole number not above x (-1.5 -> -2).
double wholepart(double x);
// Toward zero (-1.5 -> -1).
double fixpart(double x);

// Conversions that round halves to even; they report whether the value fits.
bool tryint16(double x, std::int16_t& out);
bool tryint32(double x, std::int32_t& out);
// Rounded and clamped conversions for places where an overflow cannot be reported.
std::int16_t cint16(double x);
std::int32_t clng32(double x);

// Integer division truncating toward zero and a remainder with the sign of the dividend.
// Division by zero gives 0 (callers that care test first).
std::int64_t intdiv(std::int64_t a, std::int64_t b);
std::int64_t intmod(std::int64_t a, std::int64_t b);

// A number as printed with a leading blank when not negative (" 5", "-5", " .5", " 1.25");
// up to 15 significant digits, no trailing zeros, no leading zero before the point.
std::string numstr(double x);
// The same without the leading blank, and with "0." before a fraction ("0.5").
std::string numtext(double x);

// Formats with a display mask: "0" digit always shown, "#" digit shown when significant, "."
// the decimal point, "," thousands grouping; other characters stand as they are. Rounds to the
// mask's decimals, halves away from zero; an integer part longer than the mask is shown whole.
std::string formatmask(double x, const std::string& mask);

// 1-based text positions, as the whole program counts them.
// Position of the first occurrence of what at or after start (1-based), 0 when none.
std::size_t instr(const std::string& text, const std::string& what, std::size_t start = 1);
std::size_t instrrev(const std::string& text, const std::string& what);
// Characters from position start (1-based), count of them (npos: to the end).
std::string mid(const std::string& text, std::size_t start, std::size_t count = std::string::npos);
std::string left(const std::string& text, std::int64_t count);
std::string right(const std::string& text, std::int64_t count);
std::string ucase(std::string text);
std::string lcase(std::string text);
// Blanks only, both ends / one end (NUL characters are not blanks here).
std::string trimblanks(const std::string& text);
std::string ltrimblanks(const std::string& text);
std::string rtrimblanks(const std::string& text);
// The text cut or padded with blanks on the right to exactly n characters.
std::string padright(const std::string& text, std::size_t n);
// The text right-aligned in n characters: blanks in front, or its last n characters.
std::string padleft(const std::string& text, std::size_t n);

}  // namespace core
