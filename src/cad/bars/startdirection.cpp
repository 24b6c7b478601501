/*
 * Finds the direction of a bar's first leg by looking its bend type up in a table of small text
 * formulas. The first row naming the type decides, and the path's start letter picks between the
 * row's two formulas. The formula is then worked out by a recursive reader, with the first four
 * item angles of the path as a1 to a4. Angles the path is too short to supply count as 0.
 */
#include "cad/bars/startdirection.h"

#include <cctype>
#include <cstring>

#include "cad/bars/drawpath.h"
#include "core/basic.h"
#include "core/text.h"

namespace cad {

// clang-format off
const startdirectionrow startdirectionrows[] = {
    {"", "90", "", 0, "S33 RLY B14 B17 9B 10 S4D S5A S7A S7B 6A 6F 48 T21 T99 SP"},
    {"", "180", "", 0, "T50 S9P T91 T3M T3N T7F 7D S16 T5 T5A 5A T20 13C"},
    {"", "270", "", 0, "2 S10 S11 13B"},
    {"", "45", "", 0, "T7E T3P T43"},
    {"", "135", "", 0, "S9L T90 T27 T54"},
    {"", "225", "", 0, "T93"},
    {"", "315", "", 0, "T1A"},
    {"", "-45", "", 0, "T9B T56 T57"},
    {"", "-90", "", 0, "S34 74C T66 T67 T45"},
    {"", "-135", "", 0, "T7G T92 T89"},
    {"", "-180", "", 0, "S9U S4E T5B S9N S5C 74E S26"},
    {"", "0", "", 0, "9 19 33 36 T60"},
    {"", "(180 - a1) * 2", "", 0, "S9S"},
    {"", "180 - a1", "", 0, "T3L"},
    {"", "-a1", "", 0, "48C"},
    {"", "a2 - a1", "", 0, "S24 S25"},
    {"", "180 - a2", "", 0, "S30 S22"},
    {"", "360 - a2", "", 0, "13 13A"},
    {"", "a3 / 2", "", 0, "9G"},
    {"", "a4 - a3 + 180", "", 0, "T47"},
    {"", "a4 - a3", "", 0, "T58"},
    {"", "45 - a3 / 2", "", 43, "S21"},
    {"", "90 - a4 / 2", "", 43, "T3H"},
    {"", "a3", "", 32, "T29"},
    {"A", "45", "180", 0, "S28"},
    {"A", "0", "180", 0, "S29 T19"},
    {"A", "-90 - a3 / 2", "a3 / 2", 0, "9H"},
    {"A", "-(a3 / 2)", "a3 / 2", 0, "9C 9D"},
    {"A", "225 - a2", "-a1", 0, "7C"},
    {"A", "180 - a3", "-a1", 0, "7 7A 7B"},
    {"A", "90", "270", 0, "11 21 S7 S8 S9 T10"},
    {"A", "270", "90", 0, "12 47 12A T18"},
    {"A", "270", "335", 0, "14"},
    {"A", "180", "90", 0, "16 35 35A 35B T11"},
    {"A", "180", "270", 0, "S5 S6"},
    {"A", "0", "270", 0, "S4 S12 S9F"},
    {"A", "45", "270", 0, "S1"},
    {"A", "135", "270", 0, "S2 S2A S3"},
    {"A", "0", "90 - a1", 0, "S9J"},
    {"A", "360 - (a1 + a2)", "360 - a1", 0, "T12"},
    {"B", "270", "0", 0, "17 20"},
    {"B", "180", "270", 0, "42 43"},
    {"B", "0", "270", 0, "45 46 71"},
    {"B", "0", "90", 0, "72 72A"},
    {"A", "90", "0", 0, "6D 6E 4 6 23 27 S4A 3C 3D 3E B18 T2 B5A B15 B2A T23 T24 48A 12C S9G"},
    {"A", "180", "0", 0, "T41 T64 1 1A 1B 3 5 18 22 22A 24 S4B S4C 3A 15 3B S27 T7D T7A T34 T36 S9D T6 T7 T8 20A S9E S9H"},
    {"A", "270", "0", 0, "24A T37 8 72B 72C 45A 4B T39 T38"},
    {"A", "-90", "0", 0, "T51 T63 23A 3F B6 48B"},
    {"A", "45", "0", 0, "B7 T1 T28 B1 B3 B4 B11"},
    {"A", "135", "0", 0, "B5 T35 T55 B12 B19 T4 B2 S9B"},
    {"A", "225", "0", 0, "B8 B9 T9 T9A T17 12B"},
    {"A", "315", "0", 0, "T59 T33"},
    {"A", "-45", "0", 0, "T40 B10 B13 B16"},
    {"A", "a1", "0", 0, "4A"},
    {"A", "a1 - 90", "0", 0, "46B 46C S2B S2C"},
    {"A", "a1 + 90", "0", 0, "S31"},
    {"A", "180 - a1", "0", 0, "S9C"},
    {"A", "180 - a2", "0", 0, "H14"},
    {"A", "180 - a3", "0", 0, "5B"},
    {"A", "90 - a3", "0", 0, "H12 H16 H13"},
    {"A", "270 - a1", "0", 0, "S3B"},
    {"A", "-a1", "0", 0, "4C"},
    {"A", "360 - (a1 + a2)", "0", 0, "T13"},
    {"A", "180 - (a1 - a2)", "0", 0, "T22"},
};
// clang-format on
const std::size_t startdirectionrowcount = sizeof(startdirectionrows) / sizeof(startdirectionrows[0]);

namespace {

// A small recursive reader over the row expressions; the table is the program's own, so an
// expression it cannot read is a fault of the table and reads as 0.
struct reader {
  // Both members are references, so the expression text and the angles must outlive the reader.
  const std::string& s;
  const double (&a)[5];
  std::size_t i = 0;
  void blanks() {
    while (i < s.size() && s[i] == ' ') ++i;
  }
  // A leading minus binds to the next number, angle or bracket alone. "-90 - a3 / 2" with a3 = 60
  // is therefore -90 - 30 = -120, and "-(a3 / 2)" is -30.
  double primary() {
    blanks();
    if (i >= s.size()) return 0;
    if (s[i] == '-') {
      ++i;
      return -primary();
    }
    if (s[i] == '(') {
      ++i;
      const double v = sum();
      blanks();
      if (i < s.size() && s[i] == ')') ++i;
      return v;
    }
    if (s[i] == 'a' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '4') {
      const double v = a[s[i + 1] - '0'];
      i += 2;
      return v;
    }
    // A character that starts no number leaves i where it is. The callers then find no operator
    // there and return, so reading stops instead of looping.
    const std::size_t start = i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) ++i;
    return core::val(s.substr(start, i - start));
  }
  double product() {
    double v = primary();
    for (;;) {
      blanks();
      if (i < s.size() && s[i] == '*') {
        ++i;
        v *= primary();
      } else if (i < s.size() && s[i] == '/') {
        ++i;
        const double d = primary();
        // A zero divisor makes the quotient 0, so no infinity reaches the drawing angles.
        v = d != 0 ? v / d : 0;
      } else {
        return v;
      }
    }
  }
  // Works from left to right over whole products: "a4 - a3 + 180" with a4 = 45 and a3 = 90 gives
  // 135, not 45 - 270 = -225.
  double sum() {
    double v = product();
    for (;;) {
      blanks();
      if (i < s.size() && s[i] == '+') {
        ++i;
        v += product();
      } else if (i < s.size() && s[i] == '-') {
        ++i;
        v -= product();
      } else {
        return v;
      }
    }
  }
};

}  // namespace

double startdirectionexpression(const std::string& expression, const double (&angles)[5]) {
  reader r{expression, angles};
  return r.sum();
}

double startdirection(const std::string& bendtype, char startletter, const std::string& path) {
  const std::string type = core::ucase(core::trimvariant(bendtype));
  double angles[5] = {0, 0, 0, 0, 0};
  for (int k = 1; k <= 4; ++k) {
    // The angle digits start at offset 6 of an 11-character item, so a1 to a4 sit at 6, 17, 28 and
    // 39. The sense digit is not read, so a turn counts as positive whichever way it goes. Slot 0
    // stays unused to let the index match the name.
    const std::size_t at = static_cast<std::size_t>(11 * (k - 1) + 6);
    if (at + 3 <= path.size()) angles[k] = core::val(path.substr(at, 3));
  }
  for (std::size_t r = 0; r < startdirectionrowcount; ++r) {
    const startdirectionrow& row = startdirectionrows[r];
    if (!inwordlist(row.types, type)) continue;
    // Guards formulas that need a later item: above 32 characters means at least three items,
    // above 43 at least four. A shorter path ends the search with 0 and does not try further rows.
    if (row.longerthan > 0 && static_cast<int>(path.size()) <= row.longerthan) return 0;
    // An empty condition holds for any start letter. For type 14 a path starting at A gives 270,
    // and one starting at B, or at another letter, gives 335.
    const bool holds = row.when[0] == '\0' || row.when[0] == startletter;
    // The result is not brought into 0 to 360: type 4C starting at A with a1 = 135 returns -135,
    // so callers must accept negative degrees.
    return startdirectionexpression(holds ? row.value : row.otherwise, angles);
  }
  return 0;
}

}  // namespace cad
