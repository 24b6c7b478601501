/*
 * Finds the dimension letters of a bend type and lays a line's dimensions out for the sketches. A
 * lookup goes from the shapes record to the exact type name, then to the families and the leading
 * number, and ends with all twelve letters when nothing matches. The table of names holds no
 * settings and is built once. The table of numbers depends on settings and is kept until it is
 * reset, while types T3 and 46 read their setting on each lookup.
 */
#include "bending/types/bendletters.h"

#include <cmath>
#include <optional>
#include <unordered_map>

#include "bending/types/bendtypes.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

// The answer for a type nothing else covers, so that no slot of an unknown type is ruled out.
const std::string alltwelve = dimensionletters;

// Letter strings of the named types (a type stands in one row only).
struct namedrow {
  // The order of the letters carries meaning, so they must not be sorted nor rows merged: B1 has
  // "ABCDEFGHJ" and T19 has "ABCDEFGJH", the same letters asked for in another order.
  const char* letters;
  const char* types;  // blank-separated
};

// Types are matched exactly, in upper case. A name found here never reaches the leading-number
// rule, which is why 15 has its entry in this table and none among the numbered rows.
const namedrow namedrows[] = {
    {"A", "U UA UP DT DTT CB DAB DTB DTF NC NCB NLT DPB DB LK9 LKX LKY LKZ"},
    {"C", "C"},
    {"D", "D DA DP"},
    {"AB", "A N AA AP DTH UX 555 112"},
    {"AG", "G GT GP"},
    {"BC", "E W"},
    {"HO", "S11"},
    {"ABC", "CX"},
    {"ABG", "T9 T9A T17 M MT 2A 2B"},
    {"ABJ", "111"},
    {"BCD", "S10"},
    {"OHK", "T42"},
    {"ABCD", "2D 2E 12B T99 SP T27 SR 20A"},
    {"ABCG", "T32"},
    {"ABCO", "S19 DTS"},
    {"ABGJ", "T5 1A 1B"},
    {"ABHK", "OL"},
    {"AGHO", "T15"},
    {"AGOK", "T3A T3B T3G T3H"},
    {"BCDE", "43 72"},
    {"BCDH", "44"},
    {"BHOR", "9A"},
    {"CDHK", "RL RR RT"},
    {"ABCDE", "72B"},
    {"ABCDG", "S4 S5 S6"},
    {"ABCDR", "49"},
    {"ABCEJ", "T5A"},
    {"ACGHK", "T3C T3D T3E T3J"},
    {"BCDEF", "42 45 26A"},
    {"BCDHK", "P 36A"},
    {"CDEHK", "RLX"},
    {"ABCDEF", "72C S5A SPS HJ"},
    {"ABCDEG", "T2 T6 T10 41 T21 T54 T28 B5"},
    {"ABCDEJ", "47"},
    {"ABCDGH", "S1 S2 S2A S3"},
    {"ABCDGJ", "T5B S7A S7B"},
    {"ABCDGK", "T24"},
    {"ABCDGR", "T60"},
    {"ABCDHK", "S23 83"},
    {"ABCDRO", "40"},
    {"ABCGHK", "T3M"},
    {"ABCGJH", "24A"},
    {"ABCHKR", "10C"},
    {"ABCOHK", "12C"},
    {"ABGHOR", "37A 37B 37C 9B 9E 9G 9H 9L"},
    {"ACDEGJ", "26C"},
    {"ACDGHK", "S9J T3N"},
    {"ACDHKJ", "T29"},
    {"ACGHKO", "T3F"},
    {"BCDEFG", "75"},
    {"BCDEFK", "71"},
    {"BCDEHK", "74 74A 74B"},
    {"BCDOHR", "81"},
    {"BCEFHK", "GU"},
    {"ABCDEFG", "45A T30 T31 T1A T1B B4 T33 B7 B8 B9"},
    {"ABCDEGH", "T1"},
    {"ABCDEGJ", "S9R B14"},
    {"ABCDEGK", "ST"},
    {"ABCDEGR", "T36 T59"},
    {"ABCDEHK", "S32 S2D H12 H13 H14"},
    {"ABCDGHK", "S3B S2B T12 T13 S9A S9D S9K S9L S9F T22 T23 S20 S21 S9M S9Q T25"},
    {"ABCDGJH", "S7 S8 S9"},
    {"ABCDHKO", "RLY"},
    {"ABCDHKR", "S31"},
    {"ABCDJHK", "12A"},
    {"ABCGHKO", "T3K"},
    {"ABCGJHK", "T9B"},
    {"ABCGOHR", "80"},
    {"ABGJHKR", "9C 9D"},
    {"ABGOHKR", "S12 S16"},
    {"BCDEFGK", "S4D"},
    {"BCDEFHK", "S5B 48 72A 82 26B 82A"},
    {"BCDEHKO", "TR1"},
    {"BCDEJHK", "T61"},
    {"BCDFJHK", "CU"},
    {"BCDOHKR", "SP1"},
    {"ABCDEFGH", "39 B11 B19 B16"},
    {"ABCDEFGJ", "S4E T20 B6"},
    {"ABCDEFGK", "B5A"},
    {"ABCDEFHK", "S9N T41"},
    {"ABCDEFJG", "T34 T55"},
    {"ABCDEGHK", "S9B T4 T7 T8 T7C T7B T7G T4A T35 S9S"},
    {"ABCDEHKO", "TR2"},
    {"ABCDEHOR", "9F"},
    {"ABCDEJHK", "T51"},
    {"ABCDEOKR", "13B"},
    {"ABCDFJHK", "T52"},
    {"ABCDGHKJ", "T26"},
    {"ABCDGHKO", "T3L T3P"},
    {"ABCDGJHK", "T56 T66"},
    {"ABCDGOHK", "6B 6C 6F"},
    {"ABCDGOHR", "80A 10A"},
    {"ABCDHKJR", "S9T S9U"},
    {"ABCDHKRJ", "48A 48B"},
    {"ABCEFGHK", "T89 T92"},
    {"ABCGJHKR", "74C 74D 74E"},
    {"ABCGJOHK", "5B"},
    {"ABDEGHOR", "9M"},
    {"ACDEGOHK", "7A 7B"},
    {"BCDEFGHK", "S5C 36B"},
    {"BCDEHKRJ", "48C"},
    {"BCDEJHKR", "S26"},
    {"BCDEOHKR", "S33"},
    {"BCDGHOKR", "13A"},
    {"BCDJOHKR", "S24 S25"},
    {"ABCDEFGHJ", "B1 B2"},
    {"ABCDEFGHK", "T64 S9C T11 T87 B12 T38"},
    {"ABCDEFGJH", "T19"},
    {"ABCDEFGJK", "B17"},
    {"ABCDEFJHK", "T48"},
    {"ABCDEFOHK", "6D 6E"},
    {"ABCDEGJHK", "T63 S9G T7A T14 H16 H15 T37 T57 T67"},
    {"ABCDEJHKR", "T43 T45 84 T58"},
    {"ABCDEJOKR", "10B"},
    {"ABCDEOHKR", "13C"},
    {"ABCDGJHKR", "S2C"},
    {"ABCDGJOHK", "5A 6A"},
    {"ABCJOHKRG", "T44"},
    {"ACDEGJOHK", "7C 7D"},
    {"BCDEFJHKR", "25B"},
    {"BCDEJOHKR", "S22 S30"},
    {"ABCDEFGHJK", "B3"},
    {"ABCDEFGJHK", "B13"},
    {"ABCDEFGJOR", "S4A S4B S4C"},
    {"ABCDEFGOHK", "23A 14X T88 4B 3E"},
    {"ABCDEGHKJR", "T7E T7F"},
    {"ABCDEGJHKR", "S9P S28 S29"},
    {"ABCDEJOHKR", "9FX 46B 46C"},
    {"ABCDEKJOHR", "T62"},
    {"ABCDFJOHKR", "T46"},
    {"ACDEFGJHKR", "T40"},
    {"BCDEFJOHKR", "33B 33A"},
    {"ABCDEFGHJOK", "22A"},
    {"ABCDEFGHKJR", "T7D S27"},
    {"ABCDEFGJHKR", "T47 S9H T90 T39 B10"},
    {"ABCDEFGJOHK", "SPR 3D T18 B2A B15"},
    {"ABCDEFGOHKR", "4A"},
    {"ABCDEFJOHKR", "T50 35A 35B"},
    {"ABCDEGJOHKR", "T53"},
    {"ABCDEFGJOHKR", "2C S9E 3A 3B 3F 3C 15 T91 4C S34 B18 T93"},
};

// Splits each row's types into single keys on the first call; later calls share the finished map.
const std::unordered_map<std::string, std::string>& namedtypes() {
  static const std::unordered_map<std::string, std::string> table = [] {
    std::unordered_map<std::string, std::string> t;
    for (const auto& row : namedrows) {
      std::string types = row.types;
      std::size_t start = 0;
      while (start < types.size()) {
        // The last type of a row has no blank after it, so the end of the text closes it.
        std::size_t end = types.find(' ', start);
        if (end == std::string::npos) end = types.size();
        // emplace keeps the first entry, so a type repeated in a later row would be ignored
        // without notice. Two blanks in a row would add an empty key.
        t.emplace(types.substr(start, end - start), row.letters);
        start = end + 1;
      }
    }
    return t;
  }();
  return table;
}

// Rows 1 to 37 by the leading number of a type; built on first use with the settings then in
// force and kept for the run, as the grid and the checks must agree for the whole session.
std::optional<std::array<std::string, 38>> numbertable;

// The reference stays good until resetbendtypeletters empties the table, so callers should copy
// the text they need.
const std::array<std::string, 38>& numberrows() {
  if (!numbertable) {
    const auto& gs = settings::gs;
    // Element 0 is unused so that the type number is the index. Numbers without a row, such as 28
    // to 31, stay empty and end up with all twelve letters.
    std::array<std::string, 38> t{};
    t[1] = "ABGJ";
    t[2] = "ABG";
    t[3] = "ABCDEFGJOHK";
    t[4] = "ABCDEFGOHK";
    t[5] = "ABCDGJOHK";
    t[6] = "ABCDGOHK";
    t[7] = "ACDEGJOHK";
    t[8] = "ABG";
    t[9] = "BHOR";
    t[10] = "ABCOR";
    t[11] = "ABCDJOHR";
    t[12] = "ABCDEJOHK";
    t[13] = "BCDGJHOKR";
    t[14] = "ABCDEHOK";
    t[16] = "ABCDHK";
    t[17] = "BCD";
    t[18] = "ABCJ";
    // The triangles of type 19 switch on the same setting and use letters from this row: BHK in
    // one case, BHF and DKJ in the other. Change the two together.
    t[19] = gs.isvariant101 ? "BCDHOK" : "BCDFHJOK";
    t[20] = "BCD";
    t[21] = "ABCDJHK";
    t[22] = "ABCDEFGHJOK";
    t[23] = "ABCDEFGOHK";
    t[24] = "ABGJ";
    t[25] = "BCDEFHK";
    t[26] = "BCDEF";
    t[27] = "ABCDGOHK";
    t[32] = "ABCDHJOKR";
    t[33] = "BCDOHK";
    t[34] = "BCDFJHK";
    // Without parmsline289 the row also holds F, which the second triangle of type 35 (ERF) then
    // needs.
    t[35] = gs.parmsline289 ? "ABCDEJOHKR" : "ABCDEFJOHKR";
    t[36] = gs.parmsline287 ? "BCHK" : "ABCHK";
    t[37] = "BHOR";
    numbertable = t;
  }
  return *numbertable;
}

std::string builtinletters(const std::string& key) {
  // Trailing blanks of the three-character key do not count ("9C " is 9C).
  const std::string name = core::rtrimblanks(key);
  const auto& gs = settings::gs;
  // Read on each call, so these two types follow a changed setting at once, unlike the numbered
  // rows.
  if (name == "T3") return gs.parmsline290 ? "OK" : "GOK";
  if (name == "46") return gs.parmsline289 ? "ABCDGHK" : "BCDEFHK";
  const auto& named = namedtypes();
  if (auto it = named.find(name); it != named.end()) return it->second;
  // The name table is case-sensitive, but both family tests upper-case the name, so "37a" and "3a"
  // are still recognised here.
  if (istype37abc(name)) return "ABGHOR";
  if (istype3family(name)) return alltwelve;
  // A name with another suffix falls back on its number: "8X" takes row 8, "ABG". A name
  // containing A does not, so "16A" is left unknown. The floor test turns away fractions such as
  // 2.5, which have no row.
  if (name.find('A') == std::string::npos) {
    const double n = core::val(name);
    if (n >= 1 && n <= 37 && n == std::floor(n)) return numberrows()[static_cast<std::size_t>(n)];
  }
  return "";
}

}  // namespace

// The result is never empty. A shapes record whose letters are blank does not stop the search; the
// built-in tables are asked next.
std::string bendtypeletters(const std::string& bendtype) {
  const std::string key = core::padright(core::trimvariant(bendtype), 3);
  if (const auto rec = shaperecordfortype(key); rec != 0) {
    std::string letters = core::trimvariant(bs.shapes[static_cast<std::size_t>(rec)].dimletters);
    if (!core::isblanktext(letters)) return letters;
  }
  std::string letters = builtinletters(key);
  return letters.empty() ? alltwelve : letters;
}

std::string dimensionletter(std::int16_t n) {
  if (n < 1 || n > 12) return "";
  return std::string(1, dimensionletters[n - 1]);
}

void linedimsarray(bool rplacement, const store::barline& line,
                   std::array<std::int32_t, 13>& values) {
  // Slots 1 to 7 (A to G) have the same place in both orders. From slot 8 on they differ: the
  // slots run J, O, H, K and the sketch wants H, K, O, J.
  for (int i = 1; i <= 7; ++i) values[i] = line.dim[i];
  values[8] = line.dim[10];   // H
  values[9] = line.dim[11];   // K
  values[10] = line.dim[9];   // O
  values[11] = line.dim[8];   // J
  values[12] = 0;
  // With J 50 and R 120, rplacement gives place 11 = 50 and place 12 = 120; without it place 11 =
  // 120, place 12 = 0 and J is not shown. An R of 0 or less changes neither place.
  if (line.dim[12] > 0) {
    if (rplacement)
      values[12] = line.dim[12];
    else
      values[11] = line.dim[12];
  }
}

// The table of names needs no reset, since no setting enters it.
void resetbendtypeletters() { numbertable.reset(); }

}  // namespace bending
