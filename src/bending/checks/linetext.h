#pragma once
// Texts printed for a bar line's dimensions: counts of turns and arcs, the hold and critical
// marks; and turning a line into bend type 17.
#include <array>
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "store/records.h"

namespace bending {

// The text to print for dimension n of the type: for the dimensions that hold a count (9FX J:
// arcs; T99, SP, SPS D and SPR A, B, D, F, J: turns) the count and " Arcs" or " trn", else the
// caller's text unchanged. dims is 1-based in slot order (barline.dim).
std::string turnsarcstext(const std::string& text, const std::array<std::int32_t, 13>& dims,
                          std::int16_t n, const std::string& bendtype);

// Puts "FB" (held, code above 0) or "CR" (critical, code below 0) in front of the text when
// slot n is one of the two slots packed in the code (first * 100 + second); with shortform
// set and a text of 5 or more characters only "F" or "C".
void appendholdcritmark(std::string& text, std::int32_t n, std::int32_t code, core::flag shortform);

// Type 17 with B, C and D taking A, B and G; A and G cleared.
void settype17(store::barline& line);

}  // namespace bending
