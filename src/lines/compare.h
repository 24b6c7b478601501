#pragma once
// Whether two bar lines carry the same bar, and whether a bar line is empty: the field-by-field
// comparison that names the first difference, its variants (F field and REL number ignored, a
// hooked bar entered end for end, a tie entered rotated, dimensions alone), the blank-line
// tests, the reset of a line's bar data and the removal of carets from notes.
//
// Texts compare trimmed of blanks and NULs and ignoring case, so a field of only blanks or
// only NULs equals an empty one.
#include <cstdint>
#include <string>

#include "lines/state.h"
#include "store/records.h"

namespace lines {

// True when every compared field is equal; otherwise message holds the text of the first
// difference (empty for a field that has none). An estimating multiplier of exactly 1 is
// stored back as 0 in either line, so that 1 and 0 compare equal.
bool comparelines(store::barline& a, store::barline& b, std::string& message, bool withdimensions);
bool comparelineswithmessage(store::barline& a, store::barline& b, std::string& message);
bool samebarline(store::barline& a, store::barline& b);
// On copies with the F field blank and the REL number 0.
bool samelineignoringfrel(const store::barline& a, const store::barline& b);
// Dimensions 1 to 12 pairwise equal.
bool samedimensions(const store::barline& a, const store::barline& b);
// Types "1", "2" or "T17" entered with A and G exchanged.
bool samehookedbarreversed(const store::barline& a, const store::barline& b);
// Ties "T1" or "T2" entered with B/C and D/E exchanged; message as the last comparison left it.
bool sametierotated(const store::barline& a, const store::barline& b, std::string& message);

// Blank once line number, req, times, estmult and vary group are disregarded, by the rules of
// comparelines: a coating "B" alone, callout and CAD fields do not count; the estimate fields
// count only in estimating mode. Call it qualified: store::islineblank (a stricter test of
// every field) is found by argument lookup too.
bool islineblank(const store::barline& line);
bool isblankexceptnote(const store::barline& line);
// A line that holds a note and nothing else (F field, labor and coating codes aside).
bool isnoteonlyline(const store::barline& line);
// Reset to a cleared line keeping fab, adde, structure, req, line, times and estmult; in the
// CAD product also its drawing links (entity handle, callout flag, function group, call number).
void clearlinebardata(store::barline& line);
// Every "^" removed from the note and the expanded note; true when there was one.
bool stripcarets(store::barline& line);
// At most 5 with imperial sizes, at most 15 otherwise.
bool issizeuptofive(std::int32_t size, flag imperialsizes);

}  // namespace lines
