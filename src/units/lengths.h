#pragma once
// Lengths: what users type and what grids, reports and tags show. A Length is a signed 32-bit
// whole number of quarter-inches when lengths are imperial and of millimetres when they are
// metric (settings::gs.isimperiallengths / ismetriclengths).
//
// The feet-inch field is the one the parser reads back: ‹ 5-061› is 5 feet, 6 inches and one
// quarter (feet right-aligned, "-", two inch digits, a quarter digit or a blank). Metric lengths
// are right-aligned millimetres. Texts are Windows-1252 bytes.
//
// The parser takes the caller's text by reference and may rewrite it (decimal feet, "SQ",
// rejected letters), so that a screen can show what was understood. The const overloads parse a
// copy for callers that have nothing to show.
#include <cstdint>
#include <string>

#include "core/basic.h"

namespace core {

// --- parsing ---

// A typed length in the unit the flag names: non-zero reads feet-inches, 0 millimetres. Never
// fails: text that is no number reads as 0, a text holding E or D gets the error sound and
// becomes "0", a part too big for 32 bits counts as 0.
std::int32_t parselengthinunit(std::string& text, flag imperial);
std::int32_t parselengthinunit(const std::string& text, flag imperial);
// In the current length unit.
std::int32_t parselength(std::string& text);
std::int32_t parselength(const std::string& text);

// Decimal feet (‹5.5›) as the feet-inch field (‹ 5-06 ›), in either length unit: to the nearest
// quarter-inch when parmsline267 is set, else to the nearest whole inch; halves go up. The text
// is read back as the length, so from 100 feet on it is not cut as formatlength cuts it
// (‹120-061›, ‹1050-06 ›).
std::string decimalfeettolengthtext(const std::string& text);
// A text carrying the inch mark (18 and the double quote) is rewritten as the length of its
// inches, the whole part of its number x 4 quarter-inches: the feet-inch field in imperial
// lengths (‹ 1-06 ›, uncut like decimalfeettolengthtext), the millimetres of those
// quarter-inches in metric lengths (‹   457›), so that parselength reads it back. The (possibly
// new) text is also returned.
std::string inchtexttolengthtext(std::string& text);
// 1, 3, 5 or 7 when the exact millimetres lie that many eighths of an inch above the feet-inch
// text's length; then the text loses what was dropped to compare it (its quarter digit when
// the flag says it has one, else its fraction characters). 0 otherwise, the text unchanged.
std::int32_t eighthsdifference(double exactmm, std::string& text, flag hasquarterdigit);

// --- formatting ---

// The length field: ‹ 5-061› (6 characters outside estimating mode; from 100 feet on the
// quarter digit is cut, from 1000 feet on also the last inch digit) or right-aligned
// millimetres in 6 characters (8 in estimating mode). Empty for 0.
std::string formatlengthinunit(std::int32_t length, flag imperial);
std::string formatlength(std::int32_t length);
// With the flag, the length converted to the other unit and formatted there.
std::string formatlengthotherunit(std::int32_t length, flag convert);
// As above; a metric length shown in imperial is rounded to the whole inch when tag lengths
// are rounded.
std::string formatlengthotherunitrounded(std::int32_t length, flag convert);
// Millimetres as feet-inches rounded to the whole inch (while lengths are metric). The mode
// flags are not touched.
std::string formatmmasfeetinches(std::int32_t mm);
// formatlength, but a whole number of inches in imperial mode is written as inches with the
// inch mark (72 -> ‹18"›).
std::string formatlengthwholeinches(std::int32_t length);
// formatlength, but imperial lengths under 49 inches as inches with the inch mark; with
// parmsline548 a quarter is written as its fraction character (74 -> ‹18½"›).
std::string formatlengthorinches(std::int32_t length);
// As formatlengthorinches under 37 inches, the fraction form always.
std::string formatlengthshortinches(std::int32_t length);
// Metres with three decimals right-aligned in 6 characters (‹ 1.500›); 6 blanks for 0.
std::string metrestext6(double mm);
// The text right-trimmed; its quarter digit replaced by the fraction character of
// parmsline5 (1), parmsline4 (2) or parmsline6 (3) when that character is not blank.
std::string quarterdigittofraction(const std::string& text);
// Every "-0" written as "- " (‹ 5-06 › -> ‹ 5- 6 ›).
std::string blankinchleadingzero(const std::string& text);
// Feet and inch marks: ‹ 5-06 › -> ‹5'-6"›, ‹ 5-061› -> ‹5'-6¼"›.
std::string feetinchmarktext(const std::string& text);

// Fixed-width fields of report sketches, for positive lengths.
// Whole inches as ‹   5-6› (at least 6 characters).
void wholeinchesfeettext(std::int32_t inches, std::string& out);
// Half-inches: whole inches as above, ‹ 1/2› appended for an odd half under 2400.
void halfinchesfeettext(std::int32_t halfinches, std::string& out);
// Quarter-inches in 9 characters with the fraction written out: ‹ 5-06 1/4›.
void fractionlengthfield(std::int32_t quarters, std::string& out);
// Quarter-inches in 6 characters with a quarter digit: ‹ 5-061›.
void quarterlengthfield(std::int32_t quarters, std::string& out);
// Quarter-inches without the separator: ‹ 5061  › (7 characters, 6 from 100 feet on).
void fixedlengthfield(std::int32_t quarters, std::string& out);

// --- conversions and rounding ---

// 1 mm = 4 x 0.03937 quarter-inches; rounded, halves to even; out-of-range results clamp.
std::int32_t quarterinchestomm(std::int32_t quarters);
std::int32_t mmtoquarterinches(std::int32_t mm);
// Between the current unit and quarter-inches.
std::int32_t lengthinquarterinches(std::int32_t length);
std::int32_t lengthfromquarterinches(const std::int32_t& quarters);
// Millimetres unchanged in metric mode; whole inches (rounded) in imperial mode.
std::int32_t lengthininchesormm(const std::int32_t& length);
// Whole feet: with the flag quarter-inches / 48 rounded; without it millimetres, as the whole
// feet of their quarter-inches plus 1.
std::int32_t lengthinfeet(const std::int32_t& length, const flag& imperial);
// Nominal diameter of a bar whose size number is written in the current size mode, in the
// current length unit (not rounded).
double bardiameterlength(std::int16_t size);
// The nearest whole inch (two or three quarters up) when tag lengths are rounded (the
// preference, never for a job kept in quarter-inches: store::roundtaglengths).
std::int32_t roundtowholeinchifset(std::int32_t length);
// parmsline42: 11 inches up and 1 inch down to the whole foot; parmsline43: the quarter is
// dropped. With neither (or in metric) roundtowholeinchifset.
std::int32_t roundlengthbyfootrules(std::int32_t length);
// A quarter-inch length rounded to a whole inch. Without the up flag two or three quarters go
// up and one goes down; with it any quarter goes up. In metric length mode the length comes
// back unchanged unless the force flag is set. (Also reached as materials::roundquarterstoinch.)
std::int32_t roundquarterstoinch(std::int32_t length, flag force, flag up);
std::int32_t roundtoinchnearest(const std::int32_t& length);
std::int32_t roundtoinchup(const std::int32_t& length);
// The double quote in imperial, "mm" in metric.
std::string lengthunitmark();
// "" in imperial, "mm" in metric.
std::string lengthunitsuffix();
// "(LBS)" for imperial and "(KG)" for metric lengths; the other one with the flag set.
std::string weightunitlabel(const flag& otherunit);

}  // namespace core
