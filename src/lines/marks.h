#pragma once
// Bar marks: taking a mark apart (size prefix, number part, letters, coating and dash suffix),
// padding and coating letters, the headings of varying groups, the automatic marks (by mark
// style, or the next free mark within a size or across sizes), and the checks made when a line
// is entered: another line carrying the same bar under another mark, the next mark for an
// empty one, and a generated mark that another bar already uses.
//
// Marks are up to 8 characters; lines arrays are 1-based (element 0 unused).
#include <cstdint>
#include <string>
#include <vector>

#include "lines/state.h"
#include "store/records.h"

namespace lines {

// --- reading marks ---

// The mark without its leading size digits in the current size mode (601 -> 01, 1001 -> 01;
// a mark whose first number is below 2 in imperial sizes comes back as passed).
std::string stripmarksizeprefix(const std::string& mark);
// Position just after the last letter before the last character, after the coating dash
// suffix is cut; 0 when none.
std::int16_t letterendposition(const std::string& mark);
// The number part of the mark: after its last letter, or its first run of digits. The mark is
// trimmed in place; first and last are 0 when there is none.
void markdigitrun(std::string& mark, std::int16_t& first, std::int16_t& last);
// The running number of the mark (601 -> 1, B601 -> 601, 6A03 -> 3); 0 when none.
std::int32_t marknumber(const std::string& mark);
// Characters before the first "-", the whole length when none.
std::int16_t lengthbeforedash(const std::string& mark);
// 601E-2 -> 601: a coating letter (E, G, S, W, F) just before a dash at position 3 or later is
// cut with everything after it.
void stripcoatingdashsuffix(std::string& mark);
// Zeros after the dash up to 8 characters (B1-5 -> B1-00005); always 8 characters.
std::string zeropadmark(const std::string& mark);
// The mark with the coating letter of the line appended when the release's coating allows
// coating letters; unchanged when the mark already ends with that letter.
std::string addcoatingtomark(const std::string& mark, const store::barline& line);
// "VARY GROUP 501 TO 508", or "VARY GROUP FOLLOWS" for a line without a mark.
std::string varygroupheading(const std::vector<store::barline>& lines, std::int32_t n);
bool isvarygroupstart(const std::vector<store::barline>& lines, std::int32_t n);

// First line from start on, other than current, whose trimmed mark equals the trimmed mark
// exactly (case counts); 0 when none or when the mark is blank.
std::int32_t findnextlinewithmark(const std::string& mark, std::int32_t current,
                                  const std::vector<store::barline>& lines, std::int32_t start);

// --- automatic marks ---

// The mark of the mark style of the setup (1: straight bars by size and tag length, 505-06;
// 2: ties by size and legs, 4T1207), with the coating letter when coating letters are on; the
// line's own mark when the style does not apply. At most 8 characters.
std::string markfrommarkstyle(std::vector<store::barline>& lines, std::int32_t n,
                              flag imperiallengths);
// The next free mark for line n: within its bar size (samesize, the "N" answer: 601 602 401) or
// across sizes ("NN": 601 402 503). Not cut to 8 characters.
std::string nextmarkforline(std::vector<store::barline>& lines, std::int32_t n, bool samesize);

// --- checks on entering a line ---

// Offers the mark of another line carrying the same bar, then the next mark for a bent line
// whose mark is still empty; answers may be kept for the rest of the run (lg.runchoices).
// changed is set when the mark of line n was changed.
void checkmarkofline(std::int32_t n, std::vector<store::barline>& lines, bool& changed);
// True when a mark of the new lines stands on another bar of the existing lines (another bend
// type, size or dimensions), skipping the line number and the two lines before it; the message
// then reads "601 on line 12".
bool markusedbyotherbar(const std::vector<store::barline>& newlines,
                        const std::vector<store::barline>& existing, std::int32_t linenumber,
                        std::string& message);

}  // namespace lines
