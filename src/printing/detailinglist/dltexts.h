#pragma once
// Cell texts and line summaries of the detailing list printouts: a length without its quarter
// digit, a size in the printout's size units, the cut sheet's multiplier, the "RE" size prefix,
// the structure codes and job numbers the lines name, a piece's range of numbers, and the
// page-break lines. Line arrays are 1-based (element 0 unused).
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace printing {

// With setup line 52 "12-034" gives "12-03 " (same width); other texts are unchanged.
std::string dllengthnoquarter(const std::string& text);
// The size text in the size units chosen for the printout (never converted with setup line 18,
// for a material that is not rebar, or on a hard metric job).
std::string dlsizetext(const std::string& sizetext, const std::string& sizegrade);
// On the cut sheet (setup line 185 not N) a text without "x" becomes "x" and the text
// right-aligned in 3.
std::string dlmultipliertext(const std::string& text);
// The trimmed text, after the bar size number and "-" when the note begins with "RE".
std::string dlsizeprefixtext(const store::barline& line, const std::string& text);
// The distinct first six characters of the structure fields, in order, joined by ",".
std::string dlstructurecodes(const std::vector<store::barline>& lines);
// The distinct job numbers of the notes (digitsbeforedash), in order, joined by ",".
std::string dljobnumbersinnotes(const std::vector<store::barline>& lines);
// "3-5" or "7": the first run of piece numbers the piecemark notes ("PM 12-W1,3") give the piece.
std::string dlpiecerange(const std::vector<store::barline>& lines, const std::string& piece);
// The expanded comment, trimmed, is "`>".
bool dlisbreakline(const store::barline& line);
std::int32_t dlcountbreaklines(const std::vector<store::barline>& lines);

}  // namespace printing
