/*
 * Decides whether a bent bar line lacks a dimension its type needs. checkbenddimensions solves a
 * copy of the line, asks requiredletterlist for the type's letters in order, and looks for an
 * empty one between the first and last filled ones. The letters come from the first source that
 * knows the type: its shapes record, then the named table, then the rules by leading number and
 * family. The later sources are not asked once one has answered, even when the answer is an empty
 * list.
 */
#include "bending/checks/bendchecks.h"

#include <map>
#include <string>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendtypes.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

// Letters to indexes ("ABG" -> 1 2 7).
std::vector<std::int16_t> indexesof(const std::string& letters) {
  // The order of the letters is kept, not sorted by slot, because the gap check works by position
  // in the list: in "AKBCDEFG" K lies between A and B.
  std::vector<std::int16_t> out;
  for (char c : letters) out.push_back(dimensionletterindex(std::string(1, c)));
  return out;
}

// The named types and their lists; a type mapped to "" has no list. Compared exactly.
const std::map<std::string, std::string>& namedlists() {
  // Built once, on the first call, and only read afterwards.
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> t;
    // emplace keeps the first entry, so a type put into two lists would silently stay with the
    // earlier one.
    auto put = [&t](const std::string& letters, std::initializer_list<const char*> types) {
      for (const char* ty : types) t.emplace(ty, letters);
    };
    // Naming these types keeps them away from rulelist, which would give 4A the letters ABCDEFG
    // for its leading 4 and T3 the letters ABCDEG.
    put("", {"4A", "T3", "T3A", "T3B", "T3C", "T3D", "T3E", "T3F", "T3G", "T3H", "T3J"});
    put("ABCD", {"T46", "T52", "83", "S23"});
    put("ABCDE", {"14", "72B", "T43", "T45", "T51", "TR2", "S32", "T58", "T50"});
    put("ABCDEF", {"T41", "72C"});
    put("ABCDEFG", {"T47", "T11", "T99", "T18", "4B", "T1A", "T1B", "14X", "B4", "T33", "45A",
                    "S9C", "S4B", "S4C", "B7", "B8", "B9", "T38", "T39", "S34", "T64"});
    put("ABCDEFGH", {"B11", "B16", "B19"});
    put("ABCDEFGHJK", {"B1", "B2"});
    put("ABCDEFGHK", {"B12"});
    put("ABCDEFGHKJ", {"B3", "B13"});
    put("ABCDEFGHKJR", {"B10"});
    put("ABCDEFGJ", {"B6", "B17"});
    put("ABCDEFGJOHK", {"B15"});
    put("ABCDEFGJOHKR", {"B18"});
    put("ABCDEFGJR", {"S9E"});
    put("ABCDEG", {"T35", "T37", "B5", "S9B", "S9G", "S9R", "S28", "S29", "S9P", "S9S", "T57",
                   "T67", "T28", "B14", "T63"});
    put("ABCDEJ", {"35A", "35B"});
    put("ABCDFG", {"S4A", "3A", "3B", "3C", "3D", "3F"});
    put("ABCDG", {"T5B", "T3L", "T3P", "T56", "T66", "T22", "T23", "T24", "T25", "T12", "T13",
                  "S9A", "S5B", "S9N", "S9D", "S9K", "S9L", "S9F", "S20", "S21"});
    put("ABCE", {"T5A"});
    put("ABCG", {"T3K", "T3M", "5B", "74C", "74D", "74E", "T9B", "24A", "T32"});
    put("ABCO", {"T44"});
    put("ABEGHOK", {"T93"});
    put("ABG", {"T5", "T9", "T9A"});
    put("ACD", {"T29"});
    put("ACDEFG", {"T40"});
    put("ACDEG", {"26C"});
    put("ACDG", {"S9J", "T3N"});
    put("AKBCDEFG", {"B5A"});
    put("AKBCDEFGHJO", {"B2A"});
    put("BCD", {"S24", "S25"});
    put("BCDE", {"S26", "TR1", "74", "74A", "74B", "S22", "S30"});
    put("BCDEF", {"33A", "33B", "82", "82A", "72A"});
    put("BCDEFG", {"S5C", "36B"});
    put("BCDEG", {"T53"});
    // Types whose own letters these lists follow; the number and family rules would give them
    // letters they do not use (2D and 2E have no G, S2D no G, 3E and S9H more than A to G).
    put("ABCD", {"2D", "2E"});
    put("ACDEFG", {"3E"});
    put("ABCDE", {"S2D"});
    put("ABCDEFG", {"S9H"});
    return t;
  }();
  return table;
}

bool oneof(int n, std::initializer_list<int> set) {
  for (int v : set)
    if (v == n) return true;
  return false;
}

// The rules by leading number and family, for types the table does not name.
std::string rulelist(const std::string& code) {
  // A code that starts with a letter has no leading number and gets 0, which is in none of the
  // number sets, so only the T and S family tests can match it. T7 has rest 7 and gets ABCDEG; T14
  // has rest 14 and gets no list.
  std::int16_t lead = 0;
  if (!core::tryint16(core::val(code), lead)) lead = 0;
  const std::string first = core::leftbounded(code, 1);
  const double rest = core::val(core::mid(code, 2));
  const bool restonetoten = rest >= 1 && rest <= 10;
  if (oneof(lead, {3, 4, 22, 23, 25, 26, 35, 75})) return "ABCDEFG";
  if (lead == 7) return "ACDEG";
  if (lead >= 42 && lead <= 46) return "BCDEF";
  if (oneof(lead, {1, 2, 8, 24})) return "ABG";
  if (first == "T" && restonetoten) return "ABCDEG";
  if (oneof(lead, {5, 6, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 27, 33, 34, 36}) ||
      (first == "S" && restonetoten))
    return "ABCDG";
  return "";
}

}  // namespace

// The caller passes the code already trimmed; the table lookup compares it exactly, so a
// lower-case code misses its entry there.
std::vector<std::int16_t> requiredletterlist(const std::string& typecode, bool& singleletter) {
  singleletter = false;
  const std::int32_t shape = shaperecordfortype(typecode);
  // Record 0 means no shape was found, and the upper bound keeps a stale index from reading past
  // the loaded shapes.
  if (shape > 0 && static_cast<std::size_t>(shape) < bs.shapes.size()) {
    std::string letters = core::ucase(core::trimvariant(bs.shapes[static_cast<std::size_t>(shape)].dimletters));
    // J, O, H, K and R never make a hole: they hold counts, overall sizes or radii.
    for (const char* drop : {"J", "O", "H", "K", "R"}) letters = core::replaceall(letters, drop, "");
    // A record left without letters, such as one holding only "JK", means no check at all; the
    // table is not tried instead.
    if (core::isblanktext(letters)) return {};
    std::vector<std::int16_t> list = indexesof(letters);
    // "BK" shrinks to "B" and counts as a single letter. A lone character with index 0 does not,
    // as it names no dimension.
    singleletter = list.size() == 1 && list[0] > 0;
    return list;
  }
  // Lists from here on keep J, O, H, K and R, so with "ABCO" an empty C between B and O is
  // reported.
  const auto& named = namedlists();
  const auto it = named.find(typecode);
  if (it != named.end()) return indexesof(it->second);
  return indexesof(rulelist(typecode));
}

core::flag checkbenddimensions(const store::barline& line) {
  if (settings::gs.parmsline79 == 0) return core::flagfalse;
  if (!linehasbendtype(line)) return core::flagfalse;

  store::barline work = line;
  std::int16_t outflag = 0;
  computelinelengths(work, outflag, 0, 0, 0);

  bool singleletter = false;
  // The type is read from the solved copy, so the letters and the dimensions compared come from
  // the same state of the line.
  const std::vector<std::int16_t> list =
      requiredletterlist(core::trimvariant(work.typ), singleletter);
  if (list.empty()) return core::flagfalse;

  const std::size_t n = list.size();
  // Takes a 1-based position in the list, not a slot number; list[i - 1] turns it into the slot.
  auto v = [&](std::size_t i) { return work.dim[static_cast<std::size_t>(list[i - 1])]; };
  std::size_t first = 0;
  for (std::size_t i = 1; i <= n && first == 0; ++i)
    if (v(i) > 0) first = i;
  // A line with nothing filled in is not reported.
  if (first == 0) return core::flagfalse;
  // With "ABG" and only G filled, A and B are missing. In a single-letter list the last letter is
  // also the first, so the line is complete.
  if (first == n) return core::toflag(!singleletter);
  std::size_t last = first;
  for (std::size_t i = n; i >= 1; --i)
    if (v(i) > 0) {
      last = i;
      break;
    }
  // With "ABCDG", B and D filled and C zero is reported, while an empty A before B or an empty G
  // after D is not.
  for (std::size_t i = first; i <= last; ++i)
    if (v(i) == 0) return core::flagtrue;
  return core::flagfalse;
}

}  // namespace bending
