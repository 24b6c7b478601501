#pragma once
// The developed length engine: the bend deduction that turns a bent bar's tag length into its
// cut length, worked out from the bar's bending sequence and the pin tables; and the bending
// sequence builder with its rules by bend type.
//
// A bending sequence is a text of 11-character items, one per straight segment in bending
// order: the segment letter, a 5-character length field, the 3-digit angle of the bend at the
// segment's end, its direction code and "@"; the last item carries "000" and "0". The text is
// closed by "<" and the check field "XXXX", so a bar of n segments gives 11 * n + 5 characters.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bending/types/typeregistry.h"
#include "bending/types/typetext.h"
#include "core/basic.h"

namespace bending {

// Dimensions of a bar as the bar line holds them: slots 1 to 12 in the order of
// "ABCDEFGJOHKR", slot 0 unused (so `barline.dim` can be passed as it is).
using dimarray = std::array<std::int32_t, 13>;

// --- the engine ---

// The bend deduction of one bent bar in half-inches (the caller doubles it into quarter-inches
// and subtracts it from the tag length); with the extra settings file in use, in quarter-inches
// for imperial lengths and millimetres for metric lengths.
//   bendtype   the bend type as the line holds it (bending/types/typetext.h); the engine reads
//              it upper-cased, stripped of NULs and blanks
//   barsize    the imperial bar number (entry 1 to 12 of the extra size table with the extra
//              settings file in use)
//   dims       the twelve dimensions in the stored length unit
//   taglength  quarter-inches; rounded to a whole inch in place on the rounded paths
//   pinclass   the pin table column used (1 or 2); unchanged where the pin steps are skipped
//   bendcount  the bends counted (for spirals a length measure)
//   impossible when given, set true when the dimensions do not allow the shape (a rule could
//              not form the bending sequence): the result is then 0 and the caller should flag
//              the line instead of taking the tag length as the cut length. A pitched bar whose
//              run is no whole number of pitches (or a 3-family slope that is no angle) only
//              gets no deduction: that run is not the one its tag length counts.
// What the engine reads of a bend type's text alone (the type stripped and upper-cased, as
// linetype::upper holds it): the same for every bar of that type, so a run over a whole list
// works it out once a type and hands it in (bending/lengths/linelengths.cpp).
struct enginetype {
  bool enddir = false;        // an end-direction code
  std::string base;           // the type the engine works with (the code's base type)
  bool kept = false;          // a code that keeps its own amount and no bends
  bool fixedcount = false;    // bends counted by a fixed rule
  bool straightlist = false;  // S12, S16, 25: bends counted from the given legs
  bool starts26 = false;
  bool s12ors16 = false;
  bool pitched = false;
  bool threefamily = false;
  bool spr = false, ninefx = false, nine = false;
  bool wideasninetylist = false;  // right-angle amounts for wide bends, with the setting
  bool twiceninety = false;
  bool widesupplement = false;
  bool halfsupplement = false;
  std::int16_t pinbytype = 0;    // the pin class the base type's text alone gives, else 0
  bool pinst = false;            // base starts with S or T
  bool pingroup = false;         // the 25 and 26 family, 11, 13..., 37A-C
  bool pinsizeexcluded = false;  // 9, 10, T3, 37, 9A: not class 1 by size
  bool pinlate = false;          // the T3C group
};
enginetype enginetypeof(const std::string& upper);

double developedlength(const linetype& bendtype, std::int16_t barsize, const dimarray& dims,
                       std::int32_t& taglength, std::int16_t& pinclass, std::int32_t& bendcount,
                       bool* impossible = nullptr, const enginetype* known = nullptr);

// The same, also handing out the pin diameter used (inches; millimetres with the extra
// settings file). known (when given) is enginetypeof(bendtype.upper), worked out before.
double developedlengthengine(const linetype& bendtype, std::int16_t barsize,
                             const dimarray& dims, std::int32_t& taglength,
                             std::int16_t& pinclass, double& pindiameter,
                             std::int32_t& bendcount, bool* impossible = nullptr,
                             const enginetype* known = nullptr);

// The rounding of a deduction x (inches) with the tag length's quarter remainder moved into it;
// a negative result is lifted to 0 unless keepnegative is set or preference line 593 is used.
double roundbenddeduction(double x, std::int32_t taglength, core::flag keepnegative);
// The tag length (quarter-inches) rounded to a whole inch, two quarters going down; never
// below 0.
std::int32_t roundtowholeinch(std::int32_t taglength);
// The deduction allowance of the end codes 555, 111 and 112 by bar size (inches), doubled
// with the flag set.
double enddirectionallowance(std::int16_t barsize, bool doubled);
// 25, 26, 26A, 26C, 25B or 26B (trimmed, any case).
core::flag istype2526(const std::string& bendtype);

// --- the bending sequence builder ---

// The builder's field array, entries 0 to 38: 14 the bend type (3 characters), 15 to 21 the
// dimension texts of A to G, 22 H, 23 K, 24 O, 25 J, 26 R; the other entries are not read.
// (A vector of 39 texts; a shorter one is taken as blank where it ends.)
using sequencefieldarray = std::vector<std::string>;
constexpr std::size_t sequencefieldcount = 39;

// The bending sequence of the bar described by the field array. The dimension entries are
// fixed feet-inch fields (feet in characters 3 and 4, inches in 5 and 6, quarters in 7, as
// `fixedlengthfield` writes quarter-inches) when imperialfields is set, which is what the engine
// hands in whatever the job's unit; clear, they are millimetre texts. extralength (inches) is
// set by a user shape's length slot, else 0. The empty text when all twelve dimensions are
// blank, when no user shape and no rule knows the type, or when a rule finds that the
// dimensions do not allow the shape; *impossible (when given) tells the last case apart.
std::string bendingsequence(sequencefieldarray& fields, double& extralength, std::int16_t barsize,
                            core::flag imperialfields = core::flagtrue,
                            bool* impossible = nullptr);

// The dimension entry of the field array for a length in quarter-inches: characters 3 and 4
// the feet, 5 and 6 the inches, 7 the quarter, blanks for leading zeros ("   5061" for 5 feet
// 6 1/4 inches); seven blanks for 0. Lengths under 100 feet.
std::string sequencedimensionfield(std::int32_t quarters);

// The four results of a sequence rule. The lists are 1-based (element 0 unused) and hold one
// entry per bend; an entry no step writes stays the empty text.
struct sequenceresults {
  std::string segmentletters;            // one dimension letter per straight segment
  std::int16_t bendcount = 0;            // segments less one
  std::vector<std::string> directioncodes;  // "1" or "2" per bend
  std::vector<std::string> bendangles;      // 3-digit whole degrees per bend ("090")
  // Dimension texts (letter, text) that the item step reads in place of the field array's own
  // entries, for a segment the rule gives a worked-out length; the field array is not changed.
  std::vector<std::pair<std::string, std::string>> substitutedtexts;

  // Sets the letters, the bend count from them and sizes both lists with empty entries.
  void setletters(const std::string& letters);
};

// What a rule reads of the bar: its type and its dimension values in one explicit unit.
class sequenceinput {
 public:
  sequenceinput(const sequencefieldarray& fields, core::flag imperialfields, std::string type)
      : fields_(fields), imperialfields_(imperialfields), type_(std::move(type)) {}
  const std::string& type() const { return type_; }
  const sequencefieldarray& fields() const { return fields_; }
  core::flag imperialfields() const { return imperialfields_; }
  // value(X): the dimension of the letter as a whole number of length units, 0 for a letter
  // without an entry or a blank one.
  std::int32_t value(const std::string& letter) const;
  // θ(X,Y): the angle whose sine is value(Y) / value(X), whole degrees rounded half up, as a
  // 3-digit text from "000" to "090"; value(X) - 1 stands in for value(Y) when they are equal.
  std::string theta(const std::string& longer, const std::string& side) const;

 private:
  const sequencefieldarray& fields_;
  core::flag imperialfields_;
  std::string type_;
};

// The computed part of a rule. It runs after the table part of the rule has filled the
// results and may overwrite any of them; returning false ends the builder at once with the
// empty sequence because the dimensions do not allow the shape.
using sequencestep = std::function<bool(const sequenceinput&, sequenceresults&)>;

// One rule of the chain. The table part: the segment letters, one direction code per bend
// ("2211") and one angle expression per bend (bending/types/angleexpressions.h), each of
//   "090"       a literal angle text (three characters), kept as it stands
//   "tCH"       θ(C,H)
//   "b2"        the angle text of bend 2 (any bend, earlier or later, of the same rule)
//   "90-tAR"    a sum or difference worked out in whole degrees ("90-b1", "180-(90-tBK)")
//   ""          left unset (for the computed part to fill)
// Directions or angles may be left empty altogether for a rule that the computed part fills.
struct sequencerule {
  std::string letters;
  std::string directions;
  std::vector<std::string> angles;
  sequencestep computed;  // optional
};

// The rules by bend type (exact, case-sensitive type texts). The chain of type tests names each
// type once; families are added in chain order and the first family that names a type keeps
// it.
using sequenceregistry = typeregistry<sequencerule>;

// All built-in rules, gathered on first use from the family functions below.
const sequenceregistry& sequencerules();

// The families of built-in rules, each adding its types to the registry.
void addstubtyperules(sequenceregistry& registry);      // GU HJ CU UX
void addnumerictyperules1to26(sequenceregistry& registry);  // 1 to 26 and the types sharing them
// The arc types and the later families (27 to 84, T, S, H, S9): bending/sequences/seqrules.h.

// Works out a rule's results for the bar (table part, then the computed part); false when the
// computed part ends the builder.
bool applysequencerule(const sequencerule& rule, const sequenceinput& input,
                       sequenceresults& results);
// The item step: the items of the results over the field array, then the trimming step.
std::string buildsequenceitems(const sequenceresults& results, const sequencefieldarray& fields);
// The trimming step: items of zero length dropped at both ends, the new last item's angle and
// direction set to "000" and "0".
std::string trimsequence(const std::string& sequence);

// total + step added count times one addition after another, with the same result, but a run
// of additions that all round alike is taken in one step (a metric spiral counts thousands of
// turns).
void addrepeated(double& total, double step, std::int32_t count);

}  // namespace bending
