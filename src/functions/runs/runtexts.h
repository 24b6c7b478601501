#pragma once
// One run of bars turned into its generated lines with their notes (run counts, spacing, lap or
// couplers, the stock bars of a run, the offset from a centre line), and the small texts the
// element functions word and tidy their notes and sizes with.
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace functions {

// Splits the run into stock bars and appends the full-bar line, the short-bar line(s) and, for
// the first run of a VARY set, a comment line before them (see the function-code indexes 4
// VARY, 6 CIRC, 19 BEAM, 30 DRPR, 32 FCON; every other index takes the general path).
// sub: VARY run number, CIRC chord from the centre, BEAM 1 top / 2 bottom / 3 centre bars;
// multiplier: VARY number of runs in the set, DRPR factor of every quantity appended.
void runtextspacing(std::int16_t codeindex, std::int16_t sub, std::int32_t multiplier,
                    std::vector<store::barline>& lines, std::int32_t& count, const store::barline& functionline,
                    std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t runs,
                    std::int32_t spacing, std::int32_t hook1, std::int32_t hook2, std::int32_t angle1,
                    std::int32_t angle2, const std::string& label);

// "x" and the stock length (whole feet without inches, whole metres as "m"); " stock" for 0.
std::string stocklengthtext(std::int32_t length);
// Puts text in front of the note of the first bar line of a set (line 2 after a comment line),
// shortening the old note to fit 23 characters with the text; note receives the old note as
// shortened. Nothing for two lines or fewer, or when the note cannot be made short enough.
void stockplacementtext(std::int32_t& count, std::vector<store::barline>& lines, const std::string& text,
                        std::string& note);
// Half an even quantity followed by "EF"; empty otherwise.
std::string eachfacetext(std::int32_t quantity);
// Text parameter 58 (characters 43 to 48 of commentexpanded), trimmed.
std::string lineinputfieldtext(const store::barline& line);
// Gives every weighed line the material of its size in the grade: size and grade joined
// directly or by "G", "GR", "A" or "-", a grade 40 material, the grade without its leading
// "G", or a material of the size with that tag grade.
void applygradetolines(const std::string& grade, std::vector<store::barline>& lines);

// " SHORT"; with the short-bar option and no hooks "x" and the length.
std::string shortbartext(std::int32_t length, std::int32_t hook1, std::int32_t hook2);
// The text in capitals when the CAD preferences ask for capitals.
std::string uppercaseifoption(const std::string& text);

}  // namespace functions
