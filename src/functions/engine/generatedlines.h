#pragma once
// Lines generated from a function line start as a copy of its header (F field, REL number,
// labour and coating codes, required count, size and grade, sign, times and estimating
// multipliers) and never carry its function code. Arrays are 1-based (element 0 unused) with
// a 32-bit count of the lines in use beside them; an append grows the array as needed.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/records.h"

namespace functions {

// Appends one line with the header of functionline and the quantity.
// A computation that cannot be finished: the engine drops what it made and reports the reason.
struct generationfailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The most lines one function line may generate: line numbers on the screen are 16-bit.
constexpr std::int32_t maxgeneratedlines = 32767;

// Appends one blank line after the count (lines 1-based, grown as needed) and returns it;
// past maxgeneratedlines it throws generationfailure. Every generated line goes through here.
store::barline& appendblankline(std::vector<store::barline>& lines, std::int32_t& count);

void appendgeneratedline(std::vector<store::barline>& lines, std::int32_t& count,
                         const store::barline& functionline, std::int32_t quantity);
// Copies the header into lines[index]; with setquantity also the quantity. An index outside
// the array changes nothing.
void copyfunctionheader(std::vector<store::barline>& lines, std::int32_t index,
                        const store::barline& functionline, std::int32_t quantity, std::int16_t setquantity);
// Appends a run bar of the length with optional hooks (angles 90, 135 or 180; an angle one
// above a multiple of 90 marks an offset bar); the bend type follows from the hooks. Nothing
// is appended for a quantity below 1.
void addhookedbarline(std::vector<store::barline>& lines, std::int32_t& count,
                      const store::barline& functionline, std::int32_t quantity, std::int32_t length,
                      const std::string& note, std::int32_t hook1, std::int32_t hook2,
                      const std::string& mark, std::int32_t angle1, std::int32_t angle2);
// The same with one angle for both ends: hook code 1 180 degrees, 2 135 degrees, else 90.
void addhookedbarlinebycode(std::vector<store::barline>& lines, std::int32_t& count,
                            const store::barline& functionline, std::int32_t quantity, std::int32_t length,
                            const std::string& note, std::int32_t hook1, std::int32_t hook2,
                            std::int16_t hookcode, const std::string& mark);

}  // namespace functions
