/*
 * Looks up a line's bend type in a fixed table and works out the straight run for the section view
 * and the way each end turns. An entry is a five-character code, joined by a formula when no
 * single digit can name the run. enddirections trims and upper-cases the type, takes the run from
 * a slot or a formula, tests the two end dimensions and converts to millimetres last, so those
 * tests see the line's own units. The table is built on first use and only read afterwards.
 * enddirectioncode works from a separate set of letter codes and does not consult that table.
 */
#include "bending/types/enddirections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/basic.h"
#include "core/mathconst.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

using dims = std::array<std::int32_t, 13>;
// The main length of a type whose code starts with 0; nullopt when it cannot be worked out.
using mainformula = std::function<std::optional<double>(const dims&)>;

// Slots of barline.dim.
enum : std::size_t { A = 1, B, C, D, E, F, G, J, O, H, K, R };

// Character 0 of the code is the slot of the main length, characters 1 and 2 are the slots that
// decide the first and second end, and characters 3 and 4 are the directions of those ends. In
// "217UD" the run is B, the first end turns up when A is at least 1, and the second turns down
// when G is at least 1. A slot digit of 0 names no dimension, so that end gets no direction.
struct endentry {
  // Has to be five characters long, since enddirections reads positions 0 to 4 directly.
  std::string code;
  mainformula formula;  // only for codes starting with 0
};

// Widening to double first lets a sum pass the 32-bit limit without overflow; enddirections checks
// the range once, on the finished value.
double v(const dims& x, std::size_t slot) { return static_cast<double>(x[slot]); }

// A negative square becomes nullopt instead of the NaN that std::sqrt would give. A square of 0 is
// valid and gives 0.
std::optional<double> rootof(double square) {
  if (square < 0) return std::nullopt;
  return std::sqrt(square);
}

// The types of one call share the code and get copies of the same formula. Adding a type again
// replaces its earlier entry. When the formula is left out the entry holds an empty function,
// which tests false in enddirections.
void add(std::unordered_map<std::string, endentry>& t, std::initializer_list<const char*> types,
         const char* code, mainformula f = {}) {
  for (const char* type : types) t[type] = endentry{code, f};
}

// Keys must be upper case without outer blanks, because the lookup normalises the type that way
// and a lower-case key would not be found. The returned reference stays valid until the program
// ends.
const std::unordered_map<std::string, endentry>& endtable() {
  static const std::unordered_map<std::string, endentry> table = [] {
    std::unordered_map<std::string, endentry> t;
    // Main leg is a dimension letter.
    add(t, {"T1", "T2", "T7F", "T7E", "T45", "B1", "B7", "B8", "B9", "B12"}, "200XX");
    // The first end has slot 0 and direction X, so only C, the second end, can turn here; the run
    // is B.
    add(t, {"36"}, "203XU");
    add(t, {"2B"}, "210DX");
    add(t, {"2A", "2D", "2E"}, "210UX");
    add(t, {"18"}, "213UD");
    add(t, {"8", "24", "24A"}, "217UD");
    add(t, {"1", "2", "T5", "T9", "T9A", "T17"}, "217UU");
    add(t, {"S6", "T1A", "T1B", "T6", "T7", "T7A", "T7B", "T7G", "T7C", "T8", "T12", "T13", "T14",
            "T27", "T32", "T34", "T89", "T92", "T55", "B2", "B2A"},
        "300XX");
    add(t, {"20A"}, "304XD");
    add(t, {"21"}, "310DX");
    add(t, {"12A"}, "314UD");
    add(t, {"S3", "S9"}, "317DD");
    add(t, {"B14"}, "317UU");
    add(t, {"20"}, "324UD");
    add(t, {"17", "S10"}, "324UU");
    add(t, {"26", "26A", "25", "26C", "S9C", "T10", "T11", "T19", "S27", "T29", "T30", "T31",
            "T38", "B5", "B5A", "B6", "H12", "H16", "T46", "T52", "T50"},
        "400XX");
    add(t, {"41"}, "407XD");
    add(t, {"82A"}, "426UU");
    add(t, {"T28", "T33", "T35", "T36", "T59", "T60", "T43", "T53", "B19"}, "500XX");
    add(t, {"T7D", "B4", "T47"}, "600XX");
    add(t, {"B3", "B11", "B16"}, "700XX");
    add(t, {"9", "9A", "9B", "9M", "9G", "9E", "9H", "37", "37A", "37B", "37C", "S11", "S19",
            "DTS", "S24", "S25", "T3", "T3A", "T3B", "T3G", "T3H", "T3K", "T3L", "T3P", "T15",
            "T42", "19", "35A", "4C", "S4B", "S4C", "S9E"},
        "900XX");
    add(t, {"33B"}, "906XD");
    add(t, {"13", "13A", "13B", "13C"}, "907XU");
    add(t, {"35B"}, "908XD");
    add(t, {"6D", "6E", "11", "12C"}, "910DX");
    add(t, {"12"}, "910UX");
    add(t, {"3E"}, "911DD");
    add(t, {"10"}, "913DD");
    add(t, {"32"}, "914UU");
    add(t, {"10A"}, "915DD");
    add(t, {"14"}, "915UU");
    add(t, {"3", "3A", "4", "4A", "5A", "6A", "6F", "7", "7C", "7D", "15", "22", "23", "23A",
            "27", "S4A", "3C", "3F", "3D"},
        "917DD");
    add(t, {"5", "6", "7A"}, "917DU");
    add(t, {"3B", "4B", "7B", "22A", "5B"}, "917UU");

    // Main length is a formula of the dimensions.
    auto sum = [](std::initializer_list<std::size_t> slots) -> mainformula {
      // The slots are copied into a vector that the lambda owns, because the array behind an
      // initializer_list no longer exists when the formula runs later.
      std::vector<std::size_t> s(slots);
      return [s](const dims& x) -> std::optional<double> {
        double total = 0;
        // A slot listed twice counts twice: {F, K, K} with F = 400 and K = 50 gives 500.
        for (auto slot : s) total += v(x, slot);
        return total;
      };
    };
    // Both formulas are worked out, and a failure of either one fails the result, even if the
    // other has a value.
    auto larger = [](mainformula a, mainformula b) -> mainformula {
      return [a, b](const dims& x) -> std::optional<double> {
        auto p = a(x), q = b(x);
        if (!p || !q) return std::nullopt;
        return std::max(*p, *q);
      };
    };
    // A code digit reaches slots 1 to 9 only, so a run along H, K or R (slots 10 to 12) needs a
    // formula even when it is a single dimension.
    add(t, {"26B", "T61", "9C", "9D", "9FX", "S9D", "T4", "T4A", "T26"}, "000XX", sum({K}));
    add(t, {"6B", "6C"}, "000XX", sum({B, K, D}));
    add(t, {"T57", "T56", "T67", "T66", "T9B"}, "000XX", sum({B, K}));
    add(t, {"T62"}, "000XX", sum({A, O, H, R}));
    add(t, {"T93", "B15"}, "000XX", sum({O}));
    add(t, {"74A"}, "000XX", sum({K, E}));
    add(t, {"B17"}, "018DD", sum({F, K, K}));
    add(t, {"9F"}, "000XX", sum({A, D, E, O, O}));
    // Only the term with C is rounded down, before the whole dimensions are added: C = 1000 gives
    // 500 / pi = 159.15, counted as 159.
    add(t, {"10C"}, "000XX", [](const dims& x) -> std::optional<double> {
      return std::floor(v(x, C) * 0.5 / core::pi) + v(x, B) + v(x, K);
    });
    add(t, {"T48"}, "010DX", [](const dims& x) -> std::optional<double> {
      return std::floor(v(x, C) * 0.5 / core::pi) + v(x, D) + v(x, K);
    });
    add(t, {"12B"}, "010UX", sum({B, D}));
    add(t, {"16"}, "004XD", sum({C, K}));
    add(t, {"34"}, "024UU", sum({C, K, F}));
    add(t, {"TR1", "TR2"}, "000XX", sum({O, E}));
    add(t, {"35"}, "000XX", sum({O, J}));
    add(t, {"36A"}, "000XX", [](const dims& x) -> std::optional<double> {
      return v(x, B) + v(x, D) - v(x, K);
    });
    add(t, {"36B"}, "000XX", [](const dims& x) -> std::optional<double> {
      return v(x, B) + v(x, D) + v(x, F) - v(x, K);
    });
    // The root is one leg of a right triangle with hypotenuse B and other leg H, counted twice. B
    // = 500 and H = 300 give 400, so the run is 800 + A + D + G. H greater than B has no root, and
    // enddirections then returns 0.
    add(t, {"39"}, "000XX", [](const dims& x) -> std::optional<double> {
      auto root = rootof(v(x, B) * v(x, B) - v(x, H) * v(x, H));
      if (!root) return std::nullopt;
      return core::roundhalfeven(2 * *root + v(x, A) + v(x, D) + v(x, G));
    });
    add(t, {"40"}, "000XX", sum({R, D}));
    add(t, {"42"}, "000XX", larger(sum({D}), sum({F})));
    add(t, {"43"}, "000XX", larger(sum({D}), sum({B})));
    // With D = 300, F = 200 and B = 450 the sum of 500 wins over B.
    add(t, {"45"}, "000XX", larger(sum({D, F}), sum({B})));
    add(t, {"45A"}, "000XX", larger(sum({E, G}), sum({A, C})));
    add(t, {"46"}, "000XX", larger(sum({D, F, K}), sum({B})));
    add(t, {"S26"}, "000XX", larger(sum({B, K, J}), sum({E})));
    add(t, {"47"}, "010UX", sum({C, E}));
    add(t, {"48"}, "020DX", sum({C, K}));
    add(t, {"46B", "46C"}, "000XX", sum({C, O, E}));
    add(t, {"48A", "48B"}, "014DD", sum({K, R}));
    add(t, {"48C", "T41", "T64", "T88", "T87", "T91"}, "000XX", sum({K, C}));
    add(t, {"49"}, "000XX", sum({A, R, D}));
    add(t, {"71"}, "000XX", larger(sum({K}), sum({B})));
    add(t, {"72", "75"}, "000XX", sum({B, D}));
    add(t, {"72A"}, "000XX", sum({B, D, K}));
    add(t, {"72B", "72C"}, "015UU", sum({B, D, F}));
    add(t, {"74"}, "000XX", sum({B, K, E}));
    add(t, {"74B"}, "025UU", sum({K}));
    add(t, {"74C"}, "010UX", sum({K, R, G}));
    add(t, {"T58"}, "010UX", sum({K, R, D}));
    add(t, {"S9M", "S2D"}, "000XX", sum({A, C, K}));
    add(t, {"74D"}, "000XX", sum({A, K, R, G}));
    add(t, {"74E"}, "000XX", sum({K, R}));
    add(t, {"82"}, "026UU", sum({D, H, K}));
    add(t, {"83"}, "000XX", sum({B, H, K}));
    add(t, {"84"}, "000XX", sum({K, B, E}));
    // The rounding is done once, on the full sum: A = G = 141 and C = 500 give 699.43, so 699.
    add(t, {"S1"}, "017DD", [](const dims& x) -> std::optional<double> {
      return core::roundhalfeven(v(x, A) / 1.414 + v(x, C) + v(x, G) / 1.414);
    });
    add(t, {"S2"}, "017DD", [](const dims& x) -> std::optional<double> {
      return core::roundhalfeven(v(x, G) / 1.414 + v(x, C));
    });
    add(t, {"S2A"}, "010DX", sum({C, G}));
    add(t, {"S2B", "S9Q"}, "000XX", sum({K, C, G}));
    add(t, {"S9P"}, "000XX", sum({D, R, G}));
    add(t, {"S9S"}, "000DD", sum({D, H}));
    add(t, {"S2C"}, "000XX", sum({K, C, R}));
    // The difference can fall below 1, as with K = 300 and C = 700, which gives -100;
    // enddirections then returns it as it is and leaves both ends at 0.
    add(t, {"S3B"}, "000XX", [](const dims& x) -> std::optional<double> {
      return 2 * v(x, K) - v(x, C);
    });
    add(t, {"S4E"}, "000XX", sum({B, D, F}));
    add(t, {"T5B"}, "000XX", sum({B, E}));
    add(t, {"S4D"}, "000XX", sum({C, E, G}));
    add(t, {"S4"}, "000XX", sum({A, C, G}));
    add(t, {"S5"}, "000XX", sum({C, G}));
    add(t, {"S5A"}, "000XX", sum({D, F}));
    add(t, {"S7", "S7A"}, "017DD", sum({C, J, J}));
    add(t, {"S7B"}, "017DX", sum({C, A}));
    add(t, {"S8"}, "017DD", sum({C, J}));
    add(t, {"S9A"}, "017DD", sum({K}));
    add(t, {"S5B"}, "000XX", larger(sum({H, E}), sum({C})));
    add(t, {"S5C"}, "000XX", larger(sum({D, K}), sum({B})));
    add(t, {"S9N"}, "000XX", sum({D, K, F}));
    add(t, {"S9B"}, "017DD", sum({D, K}));
    add(t, {"S9K"}, "000XX", sum({A, C}));
    add(t, {"S9L"}, "000XX", sum({C}));
    add(t, {"S9F", "S9J", "S20"}, "000XX", sum({A, K, G}));
    add(t, {"S9G"}, "017DD", sum({K, D}));
    add(t, {"S9R"}, "007XD", sum({A, C, E}));
    add(t, {"S9H"}, "000XX", larger(sum({C, K, E, R, G}), sum({A})));
    add(t, {"S12"}, "000XX", sum({A, O, G}));
    add(t, {"S16"}, "000XX", sum({O, G}));
    add(t, {"T90"}, "000XX", sum({D, K}));
    add(t, {"S31"}, "000XX", sum({A, R, R}));
    add(t, {"S21"}, "017UU", sum({K}));
    add(t, {"S22", "S30"}, "000XX", sum({R}));
    add(t, {"S23"}, "000XX", sum({D}));
    add(t, {"S32"}, "000XX", sum({E}));
    add(t, {"T3M"}, "000XX", sum({B, K, K}));
    add(t, {"S9T", "S9U"}, "000XX", sum({C, R}));
    add(t, {"T3N"}, "000XX", sum({D, K, K}));
    add(t, {"T3C", "T3D", "T3E", "T3F", "T3J"}, "000XX", sum({C, K, K}));
    add(t, {"T5A"}, "010UX", sum({B, E}));
    add(t, {"T18"}, "000XX", larger(sum({B, K}), sum({O})));
    add(t, {"T20"}, "000XX", larger(sum({F}), sum({B})));
    add(t, {"T21", "T54"}, "000XX", larger(sum({C}), sum({B})));
    add(t, {"T22"}, "017DD", [](const dims& x) -> std::optional<double> {
      return core::roundhalfeven(v(x, A) / 1.414 + 2 * v(x, K) + v(x, C) + v(x, G) / 1.414);
    });
    add(t, {"T23"}, "017DD", [](const dims& x) -> std::optional<double> {
      return core::roundhalfeven(v(x, A) / 1.414 + v(x, K) + v(x, C));
    });
    add(t, {"T24"}, "001XD", sum({G, K, C}));
    add(t, {"T25"}, "070DX", [](const dims& x) -> std::optional<double> {
      return core::roundhalfeven(v(x, G) / 1.414 + v(x, K) + v(x, C));
    });
    add(t, {"T37", "S28", "S29"}, "000XX", sum({K, B}));
    add(t, {"T39", "T40"}, "000XX", sum({K, D}));
    add(t, {"T44"}, "000XX", sum({O, K, J, K, J}));
    add(t, {"B18"}, "000XX", [](const dims& x) -> std::optional<double> {
      return v(x, O) + v(x, E) - v(x, G);
    });
    add(t, {"H13", "H14", "H15"}, "000XX", sum({H, D}));
    add(t, {"T51", "T63"}, "000XX", sum({E, K}));
    add(t, {"B10"}, "000XX", sum({J}));
    add(t, {"B13"}, "000XX", sum({B}));
    add(t, {"SP1", "S33"}, "000XX", sum({H}));
    return t;
  }();
  return table;
}

// Slot of barline.dim named by a digit of an end code ("ABCDEFGJO"); 0 for "0" or anything else.
std::size_t codeslot(char digit) { return (digit >= '1' && digit <= '9') ? std::size_t(digit - '0') : 0; }

// X, like any character other than U or D, means that the end does not turn.
std::int32_t codedirection(char c) {
  if (c == 'U' || c == 'u') return enddirup;
  if (c == 'D' || c == 'd') return enddirdown;
  return enddirnone;
}

}  // namespace

// Both outputs are cleared before the first return, so an unknown type leaves no directions from
// an earlier call in the caller's variables.
std::int32_t enddirections(const store::barline& line, std::int32_t& firstend,
                           std::int32_t& secondend) {
  firstend = enddirnone;
  secondend = enddirnone;
  const std::string type = core::ucase(core::trimvariant(line.typ));
  const auto& table = endtable();
  auto it = table.find(type);
  if (it == table.end()) return 0;
  const std::string& code = it->second.code;

  // A first digit of 1 to 9 reads the dimension directly; a 0 hands over to the formula. An entry
  // with neither would keep the length 0 and so have no section view.
  std::int32_t mainlength = 0;
  if (std::size_t slot = codeslot(code[0])) {
    mainlength = line.dim[slot];
  } else if (it->second.formula) {
    auto value = it->second.formula(line.dim);
    std::int32_t whole = 0;
    // A formula that fails or leaves the 32-bit range gives no section view.
    if (!value || !core::tryint32(*value, whole)) return 0;
    mainlength = whole;
  }
  // This return comes before the end tests and the conversion, so the directions are still 0 and
  // the value is in the line's own unit.
  if (mainlength < 1) return mainlength;

  // The direction in the code applies only if the bar has that leg. Type 1 has "217UU": with A = 0
  // and G = 150 the first end stays 0 and the second becomes enddirup.
  if (std::size_t slot = codeslot(code[1]); slot && line.dim[slot] >= 1)
    firstend = codedirection(code[3]);
  if (std::size_t slot = codeslot(code[2]); slot && line.dim[slot] >= 1)
    secondend = codedirection(code[4]);

  // Lengths are quarter-inches here: 40 of them are 10 inches, and 40 * 25.4 / 4 = 254 mm. The
  // factor 25.4 makes the product a double, so it cannot overflow an integer before tryint32
  // checks it.
  if (settings::gs.isimperiallengths) {
    std::int32_t mm = 0;
    if (!core::tryint32(mainlength * 25.4 / 4, mm)) return 0;
    mainlength = mm;
  }
  return mainlength;
}

// The text is trimmed but not upper-cased, unlike the lookup in enddirections, so "rl" is not
// found. Membership says nothing about a section view: "RL" is in this set but has no end code,
// while "TR1" has both.
bool enddirectioncode(const std::string& bendtype) {
  static const std::unordered_set<std::string> codes = {
      "C",   "A",   "D",   "E",   "G",   "U",   "M",   "N",   "RL",  "RLX", "RLY", "RT",
      "TR1", "TR2", "RR",  "P",   "W",   "DA",  "AA",  "UA",  "DP",  "AP",  "UP",  "DT",
      "GT",  "GP",  "DTT", "DTS", "MT",  "DTH", "CB",  "DAB", "DTB", "DTF", "NC",  "NCB",
      "DPB", "NLT", "DB",  "LK9", "555", "LKX", "LKY", "LKZ", "111", "112"};
  return codes.count(core::trimvariant(bendtype)) > 0;
}

}  // namespace bending
