/*
 * Answers questions about a bend type's text: which slots it uses, which family it belongs to,
 * which slots form its right triangles and whether it is a known code. For triangles and known
 * codes a shapes record is asked first, and the built-in lists serve types without one. Slots are
 * numbered 1 to 12, and 0 stands for none. Settings are read at each call, so these answers change
 * with them, except where the letters come from the table that bendtypeletters keeps.
 */
#include "bending/types/bendtypes.h"
#include "bending/types/typetext.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "bending/types/bendletters.h"
#include "bending/types/enddirections.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

using textset = std::unordered_set<std::string>;

bool inset(const textset& set, const std::string& key) { return set.count(key) > 0; }

// The lists below are written in upper case without blanks, so a text has to pass through here
// before it is looked up in them.
std::string trimmedupper(const std::string& text) { return core::ucase(core::trimvariant(text)); }

}  // namespace

// --- letters ---

std::int16_t dimensionletterindex(const std::string& letter) {
  // The position in the letter string is the slot number, counted from 1: C gives 3, H gives 10
  // and K gives 11.
  return static_cast<std::int16_t>(core::instr(dimensionletters, letter));
}

std::int16_t dimletterindexab(const std::string& letter) { return core::dimletterslot(letter); }

// Gives the first slot after n that the type uses, or 0 when there is none; start with n at 0 and
// pass each result back in. A negative n is set to 0 in the caller's variable too, but n is not
// moved on to the result.
std::int16_t nextdimensionoftype(const std::string& bendtype, std::int16_t& n) {
  if (n < 0) n = 0;
  const std::string letters = bendtypeletters(bendtype);
  // Goes by slot number and not by the order of the letter string: for B1, "ABCDEFGHJ", slot 7 is
  // followed by J (8) and then H (10).
  for (std::int16_t i = static_cast<std::int16_t>(n + 1); i <= 12; ++i)
    if (letters.find(dimensionletter(i)) != std::string::npos) return i;
  return 0;
}

bool dimletterusedbytype(const std::string& bendtype, std::int32_t n) {
  // Needed because dimensionletter gives an empty text outside 1 to 12, and find would report that
  // as present.
  if (n < 1 || n > 12) return false;
  return bendtypeletters(bendtype).find(dimensionletter(static_cast<std::int16_t>(n))) !=
         std::string::npos;
}

bool isvalidlettersfield(std::string& text) { return core::isvalidlettersfield(text); }

bool linehasbendtype(const store::barline& line) { return !isblanktype(line.typ); }

bool hasdimsjohk(const store::barline& line) {
  // Slots 8 to 11 are J, O, H and K. R in slot 12 does not count, nor does a value of 0 or less.
  for (std::size_t i = 8; i <= 11; ++i)
    if (line.dim[i] > 0) return true;
  return false;
}

// --- families ---

bool istype3family(const std::string& bendtype) {
  return isoneof(trimmedupper(bendtype), "3A", "3B", "3F", "3C", "15", "3D");
}
bool istypes4abc(const std::string& bendtype) {
  return isoneof(trimmedupper(bendtype), "S4A", "S4B", "S4C");
}
bool istype37abc(const std::string& bendtype) {
  return isoneof(trimmedupper(bendtype), "37A", "37B", "37C");
}
bool istype37or9a(const std::string& bendtype) { return isoneof(trimmedupper(bendtype), "37", "9A"); }

std::string type9aor37() { return settings::gs.parmsline289 ? "9A" : "37"; }

// --- counts and metric rounding ---

bool isnonlengthdimension(const std::string& bendtype, std::int32_t n) {
  // The slots picked out here are the ones roundlinetofives must leave as they are, such as slot 4
  // of SP; any other type has none.
  const std::string t = trimmedtypetext(bendtype);
  if (t == "9FX") return n == 8;
  if (t == "T99" || t == "SP" || t == "SPS") return n == 4;
  if (t == "SPR") return n == 1 || n == 2 || n == 4 || n == 6 || n == 8;
  return false;
}

std::int32_t roundtofives(std::int32_t length) {
  // Down to the ten below (a negative length too: -1234 goes to -1240, then -1235).
  const std::int64_t tens = static_cast<std::int64_t>(core::wholepart(length / 10.0));
  // Since tens was rounded down, units lies between 0 and 9 for negative lengths too. 1234 gives
  // 1230 and 1237 gives 1235, so the result is never above the length.
  const std::int64_t units = length - tens * 10;
  return static_cast<std::int32_t>(tens * 10 + (units >= 5 ? 5 : 0));
}

void roundlinetofives(store::barline& line) {
  // Rounding to fives applies to metric lengths; in other units the line must stay untouched.
  if (!settings::gs.ismetriclengths) return;
  line.taglen = roundtofives(line.taglen);
  line.cutlen = roundtofives(line.cutlen);
  for (std::int32_t n = 1; n <= 12; ++n)
    if (!isnonlengthdimension(line.typ, n)) line.dim[n] = roundtofives(line.dim[n]);
}

// --- angle sets ---

bool bendtypeset2(const std::string& bendtype) {
  // Plain membership by name: neither the shapes records nor the triangle table is consulted, so a
  // type added there has to be added here separately.
  static const textset types = {
      "12",  "12A", "T48", "12C", "16",  "19",  "21",  "27",  "3",   "33",  "33A", "33B", "34",
      "35",  "36",  "3A",  "3B",  "3C",  "3F",  "3D",  "3E",  "15",  "4",   "4B",  "46",  "4A",
      "5",   "5A",  "5B",  "6",   "7",   "7A",  "7B",  "7C",  "7D",  "6B",  "6C",  "T3C", "T3D",
      "T3M", "T3N", "T3E", "T3F", "T3K", "T3L", "T3P", "T3J", "P",   "RL",  "RLX", "RLY", "RT",
      "TR1", "TR2", "RR",  "S9A", "S5B", "S5C", "S9N", "S9D", "S9K", "S9L", "S9F", "S9J", "T11",
      "T12", "T13", "T26", "T35", "T29", "35A", "35B", "T7",  "T7A", "T14", "T7B", "T7G", "T8",
      "T7C", "T7D", "T7E", "T7F", "S27", "48A", "46B", "46C", "48B", "48C", "S9B", "S9G", "72A",
      "H12", "H16", "H13", "H14", "H15", "S9E", "S9H", "T25", "T37", "T90", "T89", "T92", "36A",
      "T38", "T39", "T40", "S28", "S29", "S22", "S30", "T41", "T64", "T43", "T53", "T45", "S24",
      "S26", "S25", "T44", "T46", "T52", "T50", "T47", "T51", "T63", "S23", "S32", "S3B", "26B",
      "25B", "S2B", "S2C", "6A",  "6D",  "6E",  "6F",  "74C", "S9M", "S9P", "S9T", "S9U", "S9S",
      "S9Q", "S2D", "74D", "74E", "S31", "T87", "T91", "10C", "T57", "T56", "T66", "T67", "T9B",
      "T58", "36B", "T61", "T62", "T93"};
  return inset(types, trimmedupper(bendtype));
}

bool bendtypeset3(const std::string& bendtype) {
  // Independent of the list in bendtypeset2: 6A, 46B and 46C stand in both, so neither answer
  // rules out the other.
  static const textset types = {"14",  "22", "22A", "23",  "23A", "6A",  "T24",
                                "83",  "82A", "48", "37",  "37A", "37B", "37C",
                                "4C",  "46B", "46C", "82", "S34"};
  return inset(types, trimmedupper(bendtype));
}

// --- triangles ---

namespace {

// Triangles of a built-in type as letter triples; "" for none. Rows whose triples change with
// the arc convention or the site variant are worked out per call.
std::array<std::string, 4> builtintriangles(const std::string& type) {
  // Each triple names the hypotenuse first and then the two legs; bendtypeset1 relies on that
  // order.
  struct row {
    std::string t1, t2, t3;
  };
  static const std::unordered_map<std::string, row> fixed = [] {
    std::unordered_map<std::string, row> m;
    auto put = [&m](std::initializer_list<const char*> types, row r) {
      // Plain assignment, so a type listed in two calls would keep the triples of the last one.
      for (const char* t : types) m[t] = r;
    };
    put({"T48", "S2D", "T92"}, {"EHK", "", ""});
    put({"S2B", "S31", "10C"}, {"AHK", "", ""});
    put({"S2C"}, {"AHK", "GJR", ""});
    put({"3E", "TR1", "TR2", "S32", "36B", "T9B", "T56", "T57", "T66", "T67", "T61"},
        {"CHK", "", ""});
    put({"T62"}, {"BOE", "CHK", "DRJ"});
    put({"T93"}, {"EFD", "BCR", ""});
    put({"5B", "12C", "S23", "S9S", "H12", "H13", "H14", "H15", "H16", "T46", "T50", "T52"},
        {"BHK", "", ""});
    put({"S3B"}, {"AHK", "GHK", ""});
    put({"S9H", "T91"}, {"DHK", "FJR", ""});
    put({"46B", "46C"}, {"AHK", "EJR", ""});
    put({"48A", "48B", "74C", "74D", "74E", "T47", "T58"}, {"BHK", "CJR", ""});
    put({"48C", "S9P"}, {"BHK", "EJR", ""});
    put({"33A", "33B"}, {"CHK", "EJR", ""});
    put({"3", "4", "4B", "25"}, {"CHK", "EHK", ""});
    put({"S27"}, {"BHK", "FJR", ""});
    put({"T7D", "T43", "T45", "T53", "S24", "S25", "S26", "S28", "S29"}, {"CHK", "DJR", ""});
    put({"T7F", "S9T", "S9U"}, {"BHK", "DJR", ""});
    put({"T7E"}, {"DHK", "EJR", ""});
    put({"12", "12A", "16", "21", "P", "RL", "RLX", "RT", "RR", "T7", "T7A", "T7B", "T7C", "T7G",
         "T8", "T12", "T13", "T14", "T25", "T35", "T41", "T64", "26B", "S5B", "S9K", "S9L", "S9M",
         "S9Q"},
        {"DHK", "", ""});
    put({"T90"}, {"CHK", "FJR", ""});
    put({"T37"}, {"CHK", "DHK", ""});
    put({"7C", "7D"}, {"CHK", "EHJ", ""});
    put({"34"}, {"BHK", "DJF", ""});
    put({"72A", "T89", "S5C", "T38"}, {"FHK", "", ""});
    put({"T87", "T88", "S9E"}, {"DHK", "FHK", ""});
    put({"T39", "T40"}, {"EHK", "FJR", ""});
    put({"S22", "S30"}, {"EHK", "BJR", ""});
    put({"T44"}, {"CHK", "BJR", ""});
    put({"T51", "T63"}, {"CHK", "CHK", ""});
    return m;
  }();
  // These types share CHK as their first triangle and gain AHK as a second one under parmsline289,
  // so they cannot stand in the fixed table.
  static const textset chkfamily = {
      "3A",  "3B",  "3C",  "3D",  "3F",  "4A",  "5",   "5A",  "6",   "6A",  "6B",  "6C",
      "6D",  "6E",  "6F",  "7",   "7A",  "7B",  "15",  "27",  "33",  "36",  "36A", "S9A",
      "S9B", "S9D", "S9F", "S9G", "S9J", "S9N", "T18", "T26", "T29", "T3C", "T3D", "T3E",
      "T3F", "T3J", "T3K", "T3L", "T3M", "T3N", "T3P", "RLY"};

  // Read on each call, whereas the numbered letter rows that depend on the same settings are kept
  // until resetbendtypeletters. After a settings change the two agree again once that reset has
  // run.
  const bool arcs289 = settings::gs.parmsline289 != 0;
  const bool variant101 = settings::gs.isvariant101 != 0;
  // Element 0 is left empty in every answer so that the set number 1 to 3 is the index.
  if (auto it = fixed.find(type); it != fixed.end()) return {"", it->second.t1, it->second.t2, it->second.t3};
  if (inset(chkfamily, type)) return {"", "CHK", arcs289 ? "AHK" : "", ""};
  // The triples have to use letters the type has under the same setting: with variant101 type 19
  // has neither F nor J, so BHK stands in both places.
  if (type == "19") return {"", variant101 ? "BHK" : "BHF", variant101 ? "BHK" : "DKJ", ""};
  if (type == "35" || type == "35A" || type == "35B")
    return {"", arcs289 ? "DJO" : "DHK", arcs289 ? "ERK" : "ERF", ""};
  // Type 46 has no E under parmsline289 and no D as a hypotenuse otherwise; its letters in
  // bendletters switch on the same setting.
  if (type == "46") return {"", arcs289 ? "DHK" : "EHK", "", ""};
  if (type == "T11") return {"", arcs289 ? "CHK" : "EHK", "", ""};
  return {"", "", "", ""};
}

}  // namespace

// Gives set k as three slot numbers, or three zeros when the type has no such set. For built-in
// type 3, k 2 finds "EHK" and gives 5, 10, 11.
void bendtypeset1(const std::string& bendtype, std::int32_t k, std::int32_t& hypotenuse,
                  std::int32_t& leg1, std::int32_t& leg2) {
  hypotenuse = leg1 = leg2 = 0;
  const std::string type = trimmedupper(bendtype);
  std::string triple;
  // A record replaces the built-in triangles entirely: if its triple k is blank, the answer is
  // zeros even for a type the tables know.
  if (std::int32_t rec = shaperecordfortype(type)) {
    if (k < 1 || k > 5) return;
    triple = trimmedupper(bs.shapes[static_cast<std::size_t>(rec)].triangles[static_cast<std::size_t>(k)]);
  } else {
    // Built-in types have three sets at most, records five. A caller may count up to 5 for either,
    // as the zeros are already set.
    if (k < 1 || k > 3) return;
    triple = builtintriangles(type)[static_cast<std::size_t>(k)];
  }
  // Covers the empty text of a missing set as well as a record entry of the wrong length.
  if (triple.size() != 3) return;
  hypotenuse = dimensionletterindex(triple.substr(0, 1));
  leg1 = dimensionletterindex(triple.substr(1, 1));
  leg2 = dimensionletterindex(triple.substr(2, 1));
}

// --- known and special bend types ---

namespace {
// The answer of bendtypestandardcode for a type without a shapes record.
bool builtinstandardcode(const std::string& bendtype, const std::unordered_set<std::string>& named);
}  // namespace

namespace {

// The named codes of the built-in rules beside the numbered ones.
const textset& namedstandardcodes() {
  // Compared exactly as written; builtinstandardcode trims the type but does not upper-case it
  // before looking here.
  static const textset named = {
      "S2",  "S1",  "S2A", "S2B", "S2C", "S3",  "S3B", "S4",  "S4D", "S4E", "T5B", "S5",  "S5A",
      "S6",  "S7A", "S7",  "S7B", "S8",  "S9",  "S10", "S11", "S12", "S16", "T90", "T1",  "T1A",
      "T1B", "T2",  "T3",  "T4",  "T5",  "T6",  "T8",  "T7",  "T9",  "T9A", "T10", "T11", "T12",
      "T13", "5B",  "5A",  "6A",  "6F",  "6B",  "6C",  "6D",  "6E",  "7A",  "7B",  "7C",  "7D",
      "T99", "SP",  "SPS", "SPR", "74B", "74",  "T26", "S9A", "S5B", "S5C", "S9N", "S9D", "S9K",
      "S9L", "S9F", "S9J", "S4A", "T7A", "T7C", "T7D", "T7E", "T7F", "S27", "T14", "12A", "T48",
      "T17", "T18", "T19", "S9M", "74C", "S9P", "S9T", "S9U", "S9S", "S9Q", "S2D", "74D", "74E",
      "T24", "T20", "S19", "S20", "S21", "80",  "80A", "T21", "T54", "81",  "T22", "82",  "82A",
      "83",  "84",  "T23", "T3A", "T27", "T3B", "T3G", "T3H", "26A", "26C", "25B", "26B", "T7B",
      "T7G", "T4A", "T88", "T87", "T91", "T89", "T92", "36A", "T31", "13B", "13A", "13C", "S31",
      "2A",  "2B",  "2D",  "2E",  "1A",  "1B",  "9B",  "9A",  "9M",  "9F",  "9FX", "9E",  "9G",
      "9H",  "9C",  "9D",  "39",  "40",  "T15", "49",  "9L",  "T32", "HJ",  "CU",  "SR",  "GU",
      "CX",  "OL",  "UX",  "ST",  "T3D", "T3C", "T3M", "T3N", "4C",  "T3E", "T3F", "T3K", "T3L",
      "T3P", "T3J", "75",  "T28", "4B",  "74A", "33A", "B2",  "B1",  "B2A", "B3",  "14X", "B4",
      "B11", "B19", "B16", "B14", "B17", "B12", "B5",  "B5A", "B15", "B18", "B6",  "T33", "48A",
      "46B", "46C", "48B", "48C", "20A", "S9B", "S9G", "S9R", "S9E", "S9H", "S9C", "12B", "12C",
      "72A", "T29", "35A", "35B", "T34", "T55", "T35", "T36", "T59", "T60", "72C", "72B", "T5A",
      "45A", "H12", "H16", "H13", "H14", "H15", "555", "LK9", "LKX", "LKY", "LKZ", "111", "112",
      "33B", "T25", "24A", "T37", "S4C", "S4B", "B7",  "B8",  "B9",  "B10", "B13", "T38", "T39",
      "T40", "S28", "S34", "S29", "S22", "S30", "22A", "T43", "T42", "T53", "T45", "S24", "S26",
      "S25", "T44", "T46", "T52", "T50", "T47", "T51", "T63", "S23", "S32", "T56", "T57", "T67",
      "T66", "T9B", "T58", "36B", "T61", "T62", "T93"};
  return named;
}

}  // namespace

// The type is trimmed for the record lookup alone; builtinstandardcode does its own trimming.
bool bendtypestandardcode(const std::string& bendtype) {
  // What bendtypestandardcode(linetype(bendtype)) reads of the type: its record and its text.
  if (shaperecordfortype(core::trimvariant(bendtype)) > 0) return true;
  return builtinstandardcode(bendtype, namedstandardcodes());
}

bool bendtypestandardcode(const linetype& type) {
  // The record number was already found when the linetype was made, so the shapes are not searched
  // again.
  if (type.shaperecord > 0) return true;
  return builtinstandardcode(type.text, namedstandardcodes());
}

namespace {

bool builtinstandardcode(const std::string& bendtype, const textset& named) {
  // Trailing NULs and blanks first, then leading ones, taken as one copy.
  std::size_t first = 0;
  // Each loop runs once, so the order counts: trailing NULs go first and then the blanks before
  // them. A NUL that has blanks after it stays in the text.
  std::size_t last = bendtype.size();
  while (last > 0 && bendtype[last - 1] == '\0') --last;
  while (last > 0 && bendtype[last - 1] == ' ') --last;
  while (first < last && bendtype[first] == '\0') ++first;
  while (first < last && bendtype[first] == ' ') ++first;
  const std::string t = bendtype.substr(first, last - first);
  if (core::isnumeric(t)) {
    // Fractions are rounded half to even before the ranges are tested: 48.5 becomes 48 and counts,
    // 27.5 becomes 28 and does not.
    const double n = core::roundhalfeven(core::val(t));
    if ((n >= 1 && n <= 27) || (n >= 32 && n <= 37) || (n >= 41 && n <= 48) || (n >= 71 && n <= 72))
      return true;
  }
  // Also catches 39, 40 and 49, which are numeric but lie outside the ranges above.
  if (inset(named, t)) return true;
  if (istype3family(t)) return true;
  // The last resort: a text no list holds still counts when it is an end direction code.
  return enddirectioncode(t);
}

}  // namespace

// Adds the note to the text of dimension 1 when the setting asks for it, the type is neither blank
// nor known, and dimension 1 is the one dimension given. In all other cases the text comes back
// unchanged.
std::string specialbendtext(const std::string& dimtext, const std::array<std::int32_t, 13>& dims,
                            const std::string& bendtype, std::int32_t dimnumber) {
  if (dimnumber != 1 || !settings::gs.parmsline363 || core::isblanktext(bendtype)) return dimtext;
  if (bendtypestandardcode(bendtype) || dims[1] == 0) return dimtext;
  // Starts at 2 because dimension 1 was tested above and element 0 holds no dimension. One other
  // value that is not zero, even a negative one, suppresses the note.
  for (std::size_t i = 2; i < dims.size(); ++i)
    if (dims[i] != 0) return dimtext;
  return dimtext + "   Special Bend Type - See special sketch";
}

}  // namespace bending
