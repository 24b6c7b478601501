#pragma once
// The drawing path of a bar and the helpers its rules share.
//
// barpathstring turns a bar's sketch field array (1-based, 30 texts: 3 the size text, 14 the
// bend type, 15 to 26 the dimension texts of A..G, H, K, O, J, R) into its path string: one
// 11-character item per straight segment (letter or "*", 5-digit length code, 3-digit angle of
// the bend that follows, direction "1"/"2" or "0" on the last item, "@"), closed by "<XXXX";
// or, for bars bent out of the plane and spirals, a point list of leg extents
// ("x120@y0@z-45@", no end mark). The empty text means the bar is not drawn.
//
// A call runs the prologue and the gates, then either the shapes-file rules (a bend type with a
// record in the shapes file, barpath_shapes.cpp) or the built-in rule of the bend type from the
// registry below, then the path assembly or the point-list assembly.
//
// Adding a family of built-in path rules:
//   1. Write `void add<family>pathrules(pathregistry& registry)` in a new barpath_<family>.cpp
//      and declare it with the others below.
//   2. For each group of types that behave alike, call
//        registry.add("T1 T1A", {letters, directions, angles, computed, finish});
//      - letters: the segment letters in drawing order ("ABG"); they size the bend angles and
//        directions to (letters - 1) entries, angles "000" and directions "1" until set;
//      - directions: one character per bend ("12");
//      - angles: one expression per bend (bending/types/angleexpressions.h): a literal
//        ("090"), sXY (the angle whose sine is Y / X, core::sequencebendangle), bN (bend N's
//        angle, worked out first), or a left-to-right sum and difference of those and plain
//        numbers ("90-sCH+sDR"); "" leaves the bend as it was;
//      - computed (optional): runs after the table part on the working values (pathwork); it
//        may rewrite dimension texts (pathwork::settext), mask letters, resize the bend arrays,
//        fill the point table or build the path itself; returning false gives the empty result;
//        bending/paths/barpath_util.h holds what the computed steps share (heldlengths writes
//        worked-out lengths for one assembly and puts the texts back, angletext, len, ...);
//      - finish: which assembly follows (segments, points, points then segments, or none when
//        the computed step left the result in pathwork::path).
//   3. Call the family function from pathrules() in barpath.cpp at its place in the chain.
//      Types are exact, case-sensitive texts; where two families name a type the earlier one
//      keeps it.
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "bending/paths/segsequences.h"
#include "bending/types/typeregistry.h"
#include "core/basic.h"

namespace bending {

// The sketch field array: 1-based, 30 fields (element 0 unused); a shorter one is extended.
using pathfields = std::vector<std::string>;
constexpr std::size_t pathfieldcount = 31;

// Writes a worked-out length into the dimension text of a letter in a bar's field array (the
// entry dimletterindexab gives) and returns the text that stood there, so the caller can put it
// back. With imperial field texts (core::savedimperiallengths) the new text is the letter, the
// feet in 3 digits, the inches in 2 and the quarter in 1 ("R001062" for 74 quarter-inches);
// otherwise the letter and the millimetres in 6 digits ("R001500"). A letter without an entry
// changes nothing and gives the empty text.
std::string quarterstocode(const std::string& letter, const std::int16_t& length,
                           std::vector<std::string>& fields);

// --- gates and small steps ---

// The built-in bend types the path builder draws (upper case), besides "SP", "T99", the shapes
// file's types and the short letter codes.
const std::set<std::string>& drawabletypes();

// A path can be drawn for the type: a shapes-file type when each used bend slot has a
// direction code; a built-in type of the drawable list (case ignored), "SP" or "T99"; a blank or
// "STR" type only with parmsline328; otherwise the short letter codes (enddirectioncode).
core::flag isdrawablebendtype(const std::string& bendtype);
// The size may be drawn: always when parmsline329 is blank, otherwise when its bar number is
// among the first 20 comma-separated items of parmsline329.
core::flag isdrawablesize(const std::string& sizetext);
// Every occurrence of each masked letter in the path becomes "*".
void maskpathletters(std::string& path, const std::string& masked);
// The type's path is a point list (bends out of the plane, the spiral and out-of-plane leg
// types); always false with parmsline439.
core::flag isspecialpathtype(const std::string& bendtype);

// The length code of a dimension text (dimensionfieldcode), the S28/S29 and short-code
// sequences and the segment tables of the special types (specialtypesegments) come from
// bending/paths/segsequences.h.

// --- the working values of one path request ---

struct pathpoint {
  double x = 0, y = 0, z = 0;
};

struct pathwork {
  pathwork(pathfields& f, std::array<std::int32_t, 2>& pair) : fields(f), outpair(pair) {}

  pathfields& fields;                   // the caller's array; rules may rewrite dimension texts
  std::array<std::int32_t, 2>& outpair;  // set to 0 at the start; rules may write it
  std::int16_t flag = 0;                // the caller's flag argument
  std::string bendtype;                 // field 14 trimmed, case as typed
  std::int32_t bardiameter = 0;         // quarter-inches
  std::string letters;                  // segment letters in drawing order
  std::vector<std::string> angles{""};      // 1-based bend angles, 3 digits
  std::vector<std::string> directions{""};  // 1-based bend directions, "1" or "2"
  std::string masked;                   // letters written as "*"
  std::vector<pathpoint> points{pathpoint{}};  // 1-based point table rows
  std::string path;

  // Sets the letters and sizes both bend arrays to (letters - 1) entries, "000" and "1".
  void setletters(const std::string& l);
  // Sizes both bend arrays to n entries, new ones "000" and "1".
  void setbendcount(std::int16_t n);
  std::int16_t bendcount() const { return static_cast<std::int16_t>(angles.size() - 1); }
  // The dimension text of a letter, empty for a letter without a field.
  std::string text(const std::string& letter) const;
  // Replaces the dimension text of a letter; returns the text that stood there.
  std::string settext(const std::string& letter, const std::string& t);
  // The path length code of the letter's dimension text (dimensionfieldcode); "00000" when the
  // text gives no code (a metre text beyond any length).
  std::string code(const std::string& letter) const;
  // The dimension's length in the bar's unit (core::dimensionlettervalue).
  std::int32_t value(const std::string& letter) const;
  // A new point table row after the last one.
  pathpoint& addpoint();
  std::size_t pointrows() const { return points.size() - 1; }
};

// The path assembly: items from the letters, angles and directions, the field-bend rules,
// masking, the end mark and the end trimming. Leaves the result in work.path (empty when the
// field bends reject the bar).
void assemblesegmentpath(pathwork& work);
// The point-list assembly: the point table as x, y and z items; quarter-inch cells (imperial
// dimension texts) as inches, or as millimetres with parmsline327, millimetre cells as they are;
// nothing with parmsline438.
void assemblepointlist(pathwork& work);
// The field-bend rules on an assembled path without its end mark; false when they reject it.
bool applyfieldbends(pathwork& work);
// The end trimming of a path that ends in its end mark.
std::string trimpathends(const std::string& path, const std::string& bendtype);

// --- the rule registry ---

using pathstep = std::function<bool(pathwork&)>;
enum class pathfinish { segments, points, pointsthensegments, none };

struct pathrule {
  std::string letters;
  std::string directions;
  std::vector<std::string> angles;
  pathstep computed;  // optional
  pathfinish finish = pathfinish::segments;
};

using pathregistry = typeregistry<pathrule>;

// All built-in rules, gathered on first use from the family functions in chain order.
const pathregistry& pathrules();
// Runs a rule on the working values: table part, computed step, assembly. The result is
// work.path.
void applypathrule(const pathrule& rule, pathwork& work);
// The text of an angle expression of a rule (see the top of this file).
std::string pathangle(const std::string& expression, const pathrule& rule, pathwork& work);

// The families.
void addstraightandtwobendpathrules(pathregistry& registry);  // STR, end codes, 1 2 8 ... S28 S29 P RL
void addmultilegpathrules(pathregistry& registry);  // zig-zag, polygon, closed and sloped multi-leg types
void addinclinedlegpathrules(pathregistry& registry);  // inclined-leg types
void addstypespathrules(pathregistry& registry);  // S1 to S9, S23, T19, T34, T55
void addcomputedradiusarcpathrules(pathregistry& registry);  // arc types with a computed radius
void addmaskedsegmentpathrules(pathregistry& registry);  // masked-segment types
void addsegmenttablepathrules(pathregistry& registry);  // segment-table types
void addttypespathrules(pathregistry& registry);  // T-series types
void addnumberedsbpathrules(pathregistry& registry);  // numbered, S-series and B-series types
void addslopedlegpathrules(pathregistry& registry);  // sloped-leg types
void addcomputedsegmentpathrules(pathregistry& registry);  // multi-leg and computed-segment types
void addrepeatedlooppathrules(pathregistry& registry);  // repeated-loop types
void addspiralcoilpathrules(pathregistry& registry);  // spiral, coil and compound-arc types
void addcomputedsinglearcpathrules(pathregistry& registry);  // computed single-arc types
void addfixedanglearcpathrules(pathregistry& registry);  // fixed-angle arc types and the sloped and hooked straight types
void addoutofplanepathrules(pathregistry& registry);  // out-of-plane leg types
void addtwoslopeoffsetpathrules(pathregistry& registry);  // two-slope offset types
void addmultipitchspiralpathrules(pathregistry& registry);  // multi-pitch spiral type
void addarclengthpathrules(pathregistry& registry);  // arc-length types

// The shapes-file rules for the record index of the bend type; the result is work.path.
void shapesfilepath(std::int32_t record, pathwork& work);

// --- the request ---

// The path string of the bar in the field array; outpair is set to 0 first; flag is 0 from the
// drawing. Reads parmsline377, 327, 328, 329, 438, 439, core::savedimperiallengths (the
// drawing's copy of isimperiallengths) and the shapes table.
std::string barpathstring(pathfields& fields, std::array<std::int32_t, 2>& outpair,
                          std::int16_t flag);

}  // namespace bending
