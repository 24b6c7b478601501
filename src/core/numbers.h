#pragma once
// Number, date and sorting helpers: the quantity cell and its formula, weights in tons, number
// formats that fit a report column, guarded conversions of typed text to whole numbers, small
// range tests, dates as MM/DD/YY texts with their sort key, and the one sort of the program.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/basic.h"

namespace core {

// A typed value that cannot be converted (not a number, out of range, not a date). The caller's
// own error handling decides what to do with it.
class conversionerror : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --- quantities and weights ---

// Quantities are whole numbers below this; a larger one is refused (set to 0, error sound).
constexpr double quantitylimit = 100000;
// The quantity cell: "12x4" or "12*4" becomes "48" in place; a quantity of 100000 or more
// becomes "0" with the error sound. Shows the quantity with no decimals and a trailing blank
// when it is above 0, otherwise "".
std::string quantitytext(std::string& quantity);
// A quantity from a formula, letters counting 0: rounded up to a whole number (after adding the
// preference parmsline466 when it divides); 0 for 0 or less, and for 100000 or more (error sound).
std::int32_t quantityfromformula(const std::string& text);
// Pounds as short tons: whole tons, or one decimal below 10000 tons in estimating mode; "" for 0.
std::string tonstext(std::int32_t pounds);

// --- number formats ---

// The leading number of the text (0 when none) with the display mask.
std::string formatnumbertext(const std::string& numbertext, const std::string& mask);
// The same right-aligned in as many characters as the mask has (only the last ones when longer).
std::string formatnumberright(const std::string& numbertext, const std::string& mask);
// The number in exactly w characters: whole and right-aligned, or in millions with "M" when it
// has more than w digits ("1.235M"); a millions text that cannot be cut to w comes back longer.
std::string formatnumberwidth(double x, std::int16_t w);

// --- whole numbers from typed text, range tests ---

// 0 above 32000; otherwise the value as a 16-bit number (halves to even). Throws
// conversionerror for a text that is not a number or lies below the 16-bit range.
std::int16_t textint16upto32000(const std::string& value);
// 0 unless numeric and within -32000..32000 / -2000000000..2000000000; halves to even.
std::int16_t numtextint16(const std::string& value);
std::int32_t numtextint32(const std::string& value);
// 0 < index <= count.
flag withinonetocount(std::int16_t index, std::int32_t count);
// Between the bounds, both included, in either order.
flag isbetween(double value, double a, double b);
// b is not 0 and a / b is whole.
flag isdivisible(std::int32_t a, std::int32_t b);
// a up to a multiple of b: a when a <= 0 or b <= 0, b when b >= a.
std::int32_t roundupmultiple(std::int32_t a, std::int32_t b);

// --- dates ---

// A date (and time of day) read from text the way users type them: month/day/year with "/",
// "-" or "." ("3/15/98", "03-15-1998"), year first with four digits ("1998-03-15"), month
// names ("Mar 15, 1998", "15-Mar-98"), month/day alone (this year), optionally followed or led
// by a time ("2:30 PM", "14:30:05"). Two-digit years 00-29 are 2000-2029, 30-99 1930-1999. A day
// above 12 standing where the month goes is taken as the day. nullopt when not a date.
struct datetime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
std::optional<datetime> parsedatetime(const std::string& text);

// MM/DD/YY (years before 1900 keep four digits); "" when the text is not a date.
std::string datetextmmddyy(const std::string& text);
// The trimmed text unchanged when it starts with a non-digit, else datetextmmddyy of it.
std::string normalizedatetext(const std::string& text);
// A key that sorts dates in time order: "03/15/98" gives "199803/15/".
std::string datesortkey(const std::string& text);
// The date lies from start to end, whole days, both included; false when it is not a date.
// Throws conversionerror when start or end is not a date.
flag dateinrange(const std::string& date, const std::string& start, const std::string& end);
// "Sunday, Mar 15 1998 02:30 PM"; a text that is not a date comes back unchanged.
std::string longdatetimetext(const std::string& text);

// --- sorting (elements 1 to the last; element 0 untouched) ---

// The program's one Shell sort, over elements 1..n with halving gaps: outoforder(j, k) says
// element j must go behind element k (k = j + gap), exchange(j, k) swaps them. Not stable.
template <class outoforderfn, class exchangefn>
void shellsort(std::size_t n, outoforderfn outoforder, exchangefn exchange) {
  for (std::size_t gap = n / 2; gap > 0; gap /= 2)
    for (std::size_t i = 1; i + gap <= n; ++i)
      for (std::size_t j = i;; j -= gap) {
        if (!outoforder(j, j + gap)) break;
        exchange(j, j + gap);
        if (j <= gap) break;
      }
}

// Shell sort of the texts, the index array moved in step (callers fill it 1, 2, 3 ...). Two
// numeric texts of which one holds "." compare by value; all else compares as text, so whole
// numbers to be sorted by value must be right-aligned first. With blanks-last and ascending,
// blank texts go behind all others. Not stable. An index array shorter than the texts is
// moved where it reaches.
void sortstrings(std::vector<std::string>& texts, std::vector<std::int32_t>& index, flag ascending,
                 flag blankslast);
void sortlist(std::vector<std::string>& texts, std::vector<std::int32_t>& index, flag ascending);
// Sorts the numbers by value.
void sortdoublearray(std::vector<double>& numbers, flag ascending);

}  // namespace core
