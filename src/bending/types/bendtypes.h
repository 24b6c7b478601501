#pragma once
// Small, heavily used answers about bend types and their dimensions: where a dimension letter
// stands, the named families of types, the dimensions that hold counts instead of lengths, the
// metric rounding to fives, the types that accept an angle typed for a dimension, the
// right-triangle triples of each type, and whether a type is a known one or a special bend that
// only a sketch describes. Fixed tables of the program; only the triangles, the letters and the
// known-type test consult the shapes file.
//
// Dimension numbers 1 to 12 follow "ABCDEFGJOHKR" (8 J, 9 O, 10 H, 11 K, 12 R), the slots of
// barline.dim. Texts are compared in the way each routine states: the family tests ignore case,
// the angle sets and triangles upper-case first, the count dimensions and the named known codes
// are case-sensitive.
#include <array>
#include <cstdint>
#include <string>

#include "bending/types/typetext.h"
#include "store/records.h"

namespace bending {

// --- letters ---

// Position 1..12 of the text in "ABCDEFGJOHKR" (exact case), 0 when absent. An empty text gives
// 1 and two adjacent letters give the first one's position ("GJ" 7); callers pass one letter.
std::int16_t dimensionletterindex(const std::string& letter);
// Slot of a dimension letter among the field texts bars are drawn from: A..G 15..21, H 22,
// K 23, O 24, J 25, R 26; anything else (lower case too) 0.
std::int16_t dimletterindexab(const std::string& letter);
// The first dimension number above n, up to 12, whose letter the type uses; 0 when none. A
// negative n is first set to 0 in the caller's variable.
std::int16_t nextdimensionoftype(const std::string& bendtype, std::int16_t& n);
// n is 1..12 and its letter is among the type's letters.
bool dimletterusedbytype(const std::string& bendtype, std::int32_t n);
// The text trimmed and upper-cased in place; true when it is then the twelve dimension letters,
// each once, in any order.
bool isvalidlettersfield(std::string& text);
// The line is a bent bar: its bend type is not blank.
bool linehasbendtype(const store::barline& line);
// Any of J, O, H or K is above zero.
bool hasdimsjohk(const store::barline& line);

// --- families (trimmed, case ignored) ---

bool istype3family(const std::string& bendtype);  // 3A 3B 3F 3C 15 3D
bool istypes4abc(const std::string& bendtype);    // S4A S4B S4C
bool istype37abc(const std::string& bendtype);    // 37A 37B 37C
bool istype37or9a(const std::string& bendtype);   // 37 9A
// The arc bar type of this site: "9A" under the alternative arc convention, else "37".
std::string type9aor37();

// --- counts and metric rounding ---

// Dimension n of the type holds a count (turns, pitches), not a length. Trimmed, exact case.
bool isnonlengthdimension(const std::string& bendtype, std::int32_t n);
// Down to the ten, plus 5 when the dropped units digit is 5 to 9 (127 -> 125, 123 -> 120).
std::int32_t roundtofives(std::int32_t length);
// Metric lengths only: tag length, cut length and every length dimension to fives.
void roundlinetofives(store::barline& line);

// --- types that accept a dimension typed as an angle ("45<") ---

bool bendtypeset2(const std::string& bendtype);
// For these a lone "=" typed as a dimension stands for "45<".
bool bendtypeset3(const std::string& bendtype);

// --- right triangles ---

// Dimension numbers of right triangle k (1..5) of the type: the slanted leg and its two
// projections; all 0 when the type has no triangle k. A type of the shapes file answers from
// its own triangles only.
void bendtypeset1(const std::string& bendtype, std::int32_t k, std::int32_t& hypotenuse,
                  std::int32_t& leg1, std::int32_t& leg2);

// --- known and special bend types ---

// True for a bend type the program knows (shapes file, the numbered ranges, the named codes,
// the 3 family, the short letter codes); false for a special bend.
bool bendtypestandardcode(const std::string& bendtype);
bool bendtypestandardcode(const linetype& type);
// The text of dimension A of a special bend whose only dimension is A, with the note that
// points to the special sketch when the bar list asks for it; any other text unchanged.
// dims is 1-based (barline.dim).
std::string specialbendtext(const std::string& dimtext, const std::array<std::int32_t, 13>& dims,
                            const std::string& bendtype, std::int32_t dimnumber);

}  // namespace bending
