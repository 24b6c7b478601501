// The dependent-dimension rules of the bend types, run through the whole solver so that the
// order of the groups and the places where a group ends the stage count.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "bending/lengths/solver.h"
#include "bending/lengths/solverrules.h"
#include "bending/lengthstestsupport.h"
#include "data/settingsstate.h"
#include "bending/lengthstestsupport.h"
#include "support/tempdrive.h"

namespace {

using namespace lengthstest;
using namespace bending::dimslot;

// Holds everything one solver run can change. The type is a copy held next to the dimensions
// because some arcs come back under another type: a 9 with R=40 and B=200 returns as 37.
struct solved {
  bending::dimarray dims{};
  std::string type;
  std::int16_t outflag = 0;
};

// target: the slot asked for in target mode, 0 outside target mode.
solved solve(const std::string& type, const std::string& given, std::int16_t target = 0,
             std::int16_t size = 5, std::int16_t showwarnings = 0) {
  // The input is copied into the result first and then solved in place, so a dimension the rules
  // leave alone comes back exactly as it was given.
  solved s;
  s.dims = dims(given);
  s.type = type;
  // Target mode takes two arguments that must agree: the flag, -1 for on and 0 for off, and the
  // slot. Deriving the flag from the slot means a row names just the slot. Slot 0 can stand for
  // "no target" because the letters are numbered from 1.
  bending::solvebenddimensions(size, s.type, s.dims, s.outflag, target != 0 ? -1 : 0, target,
                               showwarnings);
  return s;
}

// The letters named in expected ("C=5 R=0") differ from the solved ones: the differences.
std::string mismatches(const bending::dimarray& got, const std::string& expected) {
  // The expected text is parsed by the same helper as the input, so both sides have the same slot
  // layout and can be compared number by number.
  const bending::dimarray want = dims(expected);
  // The position of a letter in this string, plus one, is its slot: A is 1, J is 8, O is 9 and R
  // is 12. J and O stand before H and K, so the string must follow the slot order and not the
  // alphabet.
  const std::string order = "ABCDEFGJOHKR";
  std::ostringstream out;
  std::istringstream in(expected);
  std::string item;
  // Walks the letters named in the expected text, separated by blanks. A letter that is not named
  // is not compared, so a row that must prove a slot stayed empty has to say so, as in "E=0".
  while (in >> item) {
    // Looks at the first character of the item alone; the number behind it has already been read
    // into want.
    const auto k = order.find(item[0]) + 1;
    // Collects every wrong letter instead of stopping at the first, so that one failure message
    // shows the whole state of a broken rule. An empty result means that all the named letters
    // agree.
    if (got[k] != want[k]) out << item[0] << "=" << got[k] << " (want " << want[k] << ") ";
  }
  return out.str();
}

// One row is one complete run of the solver. The last two members have defaults, so a row adds a
// target slot or a bar size just when its rule depends on it. A row that needs a size but no
// target must still write the 0 for the target, as the T3F row with size 8 does.
struct rulecase {
  const char* note;
  const char* type;
  const char* given;
  const char* expected;
  std::int16_t target = 0;
  std::int16_t size = 5;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. Without it a failing row would be printed as raw bytes.
void PrintTo(const rulecase& c, std::ostream* os) { *os << c.type << ": " << c.note; }

// Imperial lengths (quarter-inches), setup switches at their start values.
const rulecase imperialcases[] = {
    // Offset types: the target-mode step, K from O, the inclined C and where the block ends.
    {"target B of 6 from O, D and K", "6", "O=100 D=30 K=20", "B=50", B},
    {"target B needs O above D + K", "6", "O=50 D=30 K=20", "B=0", B},
    {"target D needs K", "27", "O=100 B=30", "D=0", D},
    {"the target step ignores case", "5a", "O=100 D=30 K=20", "B=50", B},
    {"3: K from O, then H from C and K", "3", "B=10 C=15 D=20 E=15 F=10 O=60",
     "K=10 H=11 E=15 O=60"},
    {"3: half of 25 goes to the even 12", "3", "B=10 C=15 D=20 E=15 F=10 O=65", "K=12"},
    {"3: half of 27 goes to the even 14", "3", "B=10 C=15 D=20 E=15 F=10 O=67", "K=14"},
    {"3A ends the block before E is solved", "3A", "B=10 H=3 K=4 F=10", "C=5 E=0"},
    {"4B without B keeps C empty", "4B", "H=12 K=5", "C=0"},
    {"4B asked for C gets it", "4B", "H=12 K=5", "C=13", C},
    {"6D in target mode: K from O less B, D and F", "6D", "B=10 C=12 D=20 F=5 O=50", "K=15",
     K},
    {"6D outside target mode: no K", "6D", "B=10 C=12 D=20 F=5 O=50", "K=0"},
    {"7C: E from H and J ends the block; O = D + K + J", "7C", "A=5 H=3 K=4 J=4 D=10 G=40",
     "C=5 E=5 O=18"},
    {"7c in lower case: only the case-blind C rule", "7c", "A=5 H=3 K=4 J=4 D=10 G=40",
     "C=5 E=0 O=14"},
    {"7C with E, D empty goes on", "7C", "A=5 H=3 K=4 G=40", "C=5 E=0"},

    // Right triangles by bend type.
    {"T48: E from H and K", "T48", "H=30 K=40", "E=50"},
    {"T48: K from E and H", "T48", "E=50 H=30", "K=40"},
    {"t48 in lower case knows no triangle", "t48", "H=30 K=40", "E=0"},
    {"33A: C, then E, then O summed", "33A", "H=3 K=4 J=6 R=8", "C=5 E=10 O=12"},
    {"S3B: A and G from H and K", "S3B", "H=3 K=4", "A=5 G=5"},
    {"34: B from H and K, D from F and J", "34", "H=5 K=12 F=9 J=12", "B=13 D=15"},
    {"T12: a consistent triangle stays", "T12", "H=5 K=12 B=13", "K=12 B=13"},
    {"T12: a K as long as B is recomputed", "T12", "H=5 K=12 B=12", "K=11"},
    {"25: C and E from H and half of K", "25", "K=24 H=5", "C=13 E=13 R=0"},
    {"25B: K from C and J, scratch A cleared", "25B", "C=50 J=30", "K=80 A=0 E=0"},
    {"25: K from the first triangle feeds the second", "25", "C=50 H=30", "K=80 E=50 R=0"},
    {"74: D copies C", "74", "K=24 H=5", "C=13 D=13"},
    {"S20: a given D stays", "S20", "K=24 H=5 D=40", "B=13 D=40"},
    {"T18: D from J and the part of O above H", "T18", "O=100 H=40 J=30", "D=67 O=100 R=0"},
    {"T18: O from H and the run of D", "T18", "H=40 J=30 D=50", "O=80 R=0"},
    {"S9E without G: no F", "S9E", "H=3 K=4 E=6", "F=0 D=5"},
    {"S9E with E and G: F and D from H and K, O summed", "S9E", "H=3 K=4 E=6 G=2 C=10",
     "F=5 D=5 O=26"},

    // Ties and the later triangle block.
    {"T1 copies opposite sides, not A without the switch", "T1", "A=30 B=20 C=10",
     "G=0 D=20 E=10"},
    {"T1A copies B into F too", "T1A", "B=20", "D=20 F=20"},
    {"T2 does not copy F", "T2", "B=20", "D=20 F=0"},
    {"t1 in lower case copies nothing", "t1", "B=20 C=10", "D=0 E=0"},
    {"T4: H from B and K, then corrected", "T4", "B=50 D=50 K=60", "H=68"},
    {"T4: a diagonal too long for the side gives nothing", "T4", "B=20 D=30 K=45", "H=0"},
    {"T4: a corrected side too short keeps the first value", "T4", "B=20 D=20 K=39", "H=6"},
    {"T4: K not less than B + D gives nothing", "T4", "B=20 D=20 K=40", "H=0"},
    {"T4: all four sides from the diagonals", "T4", "H=60 K=80", "B=56 C=56 D=56 E=56"},
    {"T21: E is the corrected diagonal, D half of B", "T21", "B=30 C=40", "E=31 D=15"},
    {"T21: half of 25 goes to the even 12", "T21", "B=25 C=40", "D=12"},
    {"35: F from O, C and K, then O summed", "35", "E=10 O=100 C=30 K=20", "F=50 O=100"},
    {"35: a negative F becomes 0", "35", "E=10 O=40 C=30 K=20", "F=0"},
    {"35 without E or R: no F", "35", "O=100 C=30 K=20", "F=0"},
    {"35A: no F rule, E from F and R", "35A", "O=100 C=30 K=20 F=8 R=6", "F=8 E=10 O=58"},
    {"T44: G from O, J and K replaces a given G", "T44", "O=100 J=10 K=5 G=7", "G=130"},
    {"12C: B from H and K, not D; O = C + K", "12C", "H=3 K=4 C=30 O=99", "B=5 D=0 O=34"},
    {"46A: E from H and K", "46A", "H=3 K=4", "E=5"},
    {"12A: D from H and K, by name and by number", "12A", "H=3 K=4", "D=5"},
    {"46B: its own triangles only", "46B", "H=3 K=4", "A=5 E=0"},
    {"46b in lower case: nothing at the later position", "46b", "H=3 K=4", "E=0"},
    {"19: D from J and K, then O", "19", "J=30 K=40 C=40 F=10", "D=50 O=80"},
    {"t7 in lower case: nothing", "t7", "H=3 K=4", "D=0"},

    // Special types: overall lengths and circles.
    {"S34: O within 4 of the legs stays", "S34", "D=100 B=50 H=30 O=138", "O=138"},
    {"S34: an empty O is the sum", "S34", "D=100 B=50 H=30", "O=140"},
    {"S34: a far O is replaced", "S34", "D=100 B=50 H=30 O=130", "O=140"},
    {"S34: a side not longer than its offset adds nothing", "S34", "D=100 B=30 H=30", "O=100"},
    {"T36: C from R", "T36", "R=100", "C=314"},
    {"T36: R from C", "T36", "C=100", "R=32"},
    {"T60 with both given", "T60", "C=100 R=100", "C=100 R=100"},
    {"S33: arc of 120 degrees", "S33", "R=100 H=50 D=100", "C=209"},
    {"S33: H equal to D gives the half circle", "S33", "R=100 H=100 D=100", "C=314"},
    {"T46: O from D and half of J", "T46", "D=100 J=25", "O=112"},
    {"T46: 113.5 goes to the even 114", "T46", "D=100 J=27", "O=114"},
    {"T53 asked for A", "T53", "O=100 G=70", "A=40", A},
    {"T53 asked for A with G not above half of O", "T53", "O=100 G=50", "A=0", A},
    {"T53 asked for O", "T53", "B=10 J=5 K=3", "O=26", O},
    {"T53 outside target mode", "T53", "B=10 J=5 K=3", "O=0"},
    {"3E replaces a given O", "3E", "B=10 K=5 D=20 E=30 F=40 G=50 O=500", "O=170"},
    {"S24", "S24", "B=10 J=5 K=3", "O=26"},
    {"S25 may come out negative", "S25", "B=10 J=1 K=20", "O=-28"},
    {"TR1: O from B, K and D", "TR1", "B=10 K=5 D=20", "O=35"},
    {"T3K: O from B and K", "T3K", "B=10 C=20 H=5 K=3", "O=16"},
    {"T3F: the offsets from O and the bar", "T3F", "O=1000", "H=294 K=294 C=412", 0, 8},
    {"T3F: O from C and equal offsets", "T3F", "C=400 H=300 K=300", "O=1000"},
    {"T3F: unequal offsets give no O", "T3F", "C=400 H=300 K=299", "O=0"},
    {"T3F: offsets from O and C", "T3F", "O=1000 C=400", "H=300 K=300"},

    // Arcs.
    {"11: quarter circle C from R, H and O", "11", "R=40 B=20 D=10", "C=62 H=60 O=50"},
    {"11: R from C", "11", "C=100", "R=63"},
    {"S12: 20.5 goes to the even 20", "S12", "O=41", "R=20"},
    {"S12: O and B from R", "S12", "R=20", "O=40 B=63"},
    {"37 over half: diameter and rise over the larger part", "37", "R=40 B=200", "O=80 H=72"},
    {"9C: chord K", "9C", "B=314 R=100", "K=200 H=100"},
    {"9F: arc letters C R O H", "9F", "C=314 R=100", "O=200 H=100"},
    {"9FX: K from the end legs and 3 arcs", "9FX", "A=12 E=12 O=48 D=24 J=144", "K=216"},
    {"37 with the rise past the centre: B from R and H", "37", "R=40 H=72", "B=200 O=80"},

    // Spirals.
    {"SP: 23 turns stored as feet", "SP", "A=480 B=40 C=24", "D=1104"},
    {"SP: 20 turns are close enough", "SP", "A=480 B=40 C=24 D=960", "D=960"},
    {"SP: without a pitch nothing changes", "SP", "A=480 B=40 D=912", "D=912"},
    {"SPR: flat turns add a bar diameter in quarter-inches", "SPR", "A=48 J=48 B=480 C=24",
     "O=244", 0, 4},

    // Types 13 and 32.
    {"13: K from the arc beyond a quarter circle", "13", "B=30 R=40 C=100", "K=40 H=0"},
    {"13: C by search", "13", "B=30 R=40 K=44", "C=103"},
    {"13: B and C from the height", "13", "R=40 K=30 H=100", "B=47 C=82", 0, 4},
    {"13: O = D + R", "13", "R=40 D=24", "O=64"},
    {"32: H and K from O, then J from R and K", "32", "O=100 B=40 R=80", "K=65 J=7 H=26"},
    {"32: only C changes nothing", "32", "C=100", "C=100 R=0 K=0 J=0 H=0"},

    // Summed lengths.
    {"S9E: O summed", "S9E", "C=10 K=5 E=10 G=20", "O=50"},
    {"3A: J from D, K and E", "3A", "C=1 K=12 E=20 D=30", "J=74"},
    {"S4B: J from D and E", "S4B", "D=30", "J=30"},
    {"4A: E from C, then R", "4A", "B=10 D=20 F=30 K=5 C=8", "E=8 R=70"},
    {"4A: D from R", "4A", "R=70 B=10 F=30 K=5", "D=20"},
    {"14X: inclined legs from O", "14X", "B=10 F=10 O=100 D=40 H=40 K=40",
     "C=50 E=50 R=0 O=100"},
    {"14X: O from the legs", "14X", "O=100 D=40 H=40 K=40 C=50 E=50", "O=100"},
    {"14X: a run of half a unit gives nothing", "14X", "B=10 F=10 O=41 D=40 H=40 K=40",
     "C=0 E=0"},

    // The dispatch tail.
    {"6A: J from B and K, then O", "6A", "B=40 K=12", "J=52 O=52"},
    {"6A: a given J stays", "6A", "B=40 K=12 J=50", "J=50"},
    {"4C", "4C", "B=10 D=20 J=5 C=13 H=5", "O=47"},
    {"T50", "T50", "D=100 E=50 J=20", "O=131"},
    {"T50 keeps a given O", "T50", "D=100 E=50 J=20 O=200", "O=200"},
    {"7B: both K", "7B", "D=100 C=10 E=10 K=6", "O=112"},
    {"7B: E not equal to C", "7B", "D=100 C=10 E=12 K=6", "O=106"},
    {"7 replaces a far O", "7", "D=100 C=10 E=12 K=6 O=500", "O=112"},
    {"7 keeps an O within 1 %", "7", "D=100 C=10 E=12 K=6 O=113", "O=113"},
    {"7A: H from C and K, O by the rule of 7", "7A", "D=100 C=10 E=12 K=6", "H=8 O=112"},
    {"12", "12", "C=10 K=5 E=5", "O=20"},
    {"12B is not 12", "12B", "C=10 K=5 E=5", "O=0"},
    {"5: legs plus K", "5", "B=20 D=30 F=10 K=8", "O=68"},
    {"4: K twice", "4", "B=20 D=30 F=10 K=8 C=12 E=15 H=9", "O=76"},
    {"4 without B or C: K once", "4", "D=30 F=10 K=8 E=15 H=9", "C=0 O=48"},
    {"5: K from C and H, then O", "5", "B=20 D=30 F=10 C=13 H=5", "K=12 O=72"},
    {"5: C without H clears O", "5", "C=13 O=100", "O=0"},
    {"5: C shorter than H changes nothing", "5", "C=4 H=5 O=100", "O=100"},
    {"22: runs of C over H and E over K", "22", "B=10 D=10 F=10 C=13 H=5 E=5 K=3", "O=46"},
    {"22: E without K clears O", "22", "B=10 C=13 H=5 E=5 O=70", "O=0"},
    {"14: diagonals from O", "14", "A=10 E=10 O=100 C=40 H=40 K=40",
     "F=0 B=50 D=50 O=100"},
    {"14: O from C and the run of B", "14", "B=50 H=30 C=40", "O=80"},
    {"19: O from C, F and J", "19", "C=40 F=10 J=5", "O=55"},
    {"10C: C from R", "10C", "R=40", "C=125"},
    {"10C: R from C", "10C", "C=126", "R=40"},
    {"10: R and B from O", "10", "O=81", "R=40 B=125"},
    {"10: R and O from B", "10", "B=100", "R=31 O=62"},
    {"10: a short B gives O only", "10", "B=2", "R=0 O=1"},
    {"10: nothing given", "10", "", "R=0 O=0 B=0"},
};

// Adds nothing to the shared fixture but a suite name of its own. The plain tests below use it
// directly, while the table tests derive from it, because a class with a parameter can't serve
// TEST_F.
class solverrules : public lengthsfixture {};
class imperialrules : public solverrules, public ::testing::WithParamInterface<rulecase> {};

TEST_P(imperialrules, SolvesTheDependentDimensions) {
  const rulecase& c = GetParam();
  const solved s = solve(c.type, c.given, c.target, c.size);
  // Comparing with an empty string, rather than testing for emptiness, makes the failure print the
  // differing letters. Rounding belongs to the single rule: 100 divided by pi is 31.8, which T36
  // stores as R=32 but type 10 as R=31. An expected number therefore can't be carried over from
  // one type to another.
  EXPECT_EQ(mismatches(s.dims, c.expected), "");
}

// The cases are numbered by their position in the table, so a row inserted in the middle renumbers
// the ones after it. The printed type and note identify a row more reliably than its number.
INSTANTIATE_TEST_SUITE_P(bytype, imperialrules, ::testing::ValuesIn(imperialcases));

// Cases under one setup switch.
struct switchcase {
  // Tells rows of the same type apart in the output, such as the two CX rows that differ in
  // nothing but the switch.
  const char* note;
  // A callable instead of a stored value, because the rows set different members of the settings.
  // It runs inside the test body, not when the table is built, so building the table changes no
  // setting.
  std::function<void()> setup;
  const char* type;
  const char* given;
  // Read like the expected text of the other table: letters that are not named are not compared,
  // so "no O" has to be written as O=0.
  const char* expected;
};

void PrintTo(const switchcase& c, std::ostream* os) { *os << c.type << ": " << c.note; }

// A switch is on at -1. Several rows have their counterpart in the table above: T4 with H=60 and
// K=80 gives sides of 50 here, the plain root of 30² + 40², but 56 there, where the corrections
// are added. 46A fills D here and E there, and type 14 loses the O of 80 it gets there. A change
// to a switched rule should be checked against both tables.
const switchcase switchcases[] = {
    {"CX with line 302: C = pi B", [] { settings::gs.parmsline302 = -1; }, "CX", "B=40",
     "C=126"},
    {"CX without line 302: no C", [] {}, "CX", "B=40", "C=0"},
    {"T1 with line 357 copies A into G", [] { settings::gs.parmsline357 = -1; }, "T1",
     "A=30 B=20 C=10", "G=30 D=20 E=10"},
    {"T4 with line 129: the plain half diagonal", [] { settings::gs.parmsline129 = -1; }, "T4",
     "H=60 K=80", "B=50"},
    {"35 with line 289: D from J and O, E from R and K", [] { settings::gs.parmsline289 = -1; },
     "35", "E=0 J=30 O=50 R=3 K=4 C=10", "D=58 E=5 F=0"},
    {"46A with line 289: D from H and K", [] { settings::gs.parmsline289 = -1; }, "46A",
     "H=3 K=4", "D=5 E=0"},
    {"T11 with line 289: C from H and K", [] { settings::gs.parmsline289 = -1; }, "T11",
     "H=3 K=4", "C=5 E=0"},
    {"19 of variant 101: triangles on H and K, no O", [] { settings::gs.isvariant101 = -1; },
     "19", "H=3 K=4 C=40 F=10 J=5", "D=5 B=5 O=0"},
    {"14 with line 289: no O", [] { settings::gs.parmsline289 = -1; }, "14", "B=50 H=30 C=40",
     "O=0"},
};

class switchedrules : public solverrules, public ::testing::WithParamInterface<switchcase> {};

// Same comparison as in the first table, but with one setting changed beforehand.
TEST_P(switchedrules, FollowTheSwitch) {
  const switchcase& c = GetParam();
  // Has to come before the solve, which depends on the setting while it runs.
  c.setup();
  // Target and size stay at their defaults, so these rows cover neither target mode nor sizes
  // other than 5.
  const solved s = solve(c.type, c.given);
  EXPECT_EQ(mismatches(s.dims, c.expected), "");
}

INSTANTIATE_TEST_SUITE_P(bysetting, switchedrules, ::testing::ValuesIn(switchcases));

TEST_F(solverrules, MetricCorrectionsAndDiametersAreInMillimetres) {
  // Must come before the first solve, and holds for the whole loop. The same type rules then read
  // lengths as millimetres and spiral turns as plain counts instead of feet.
  metric();
  const struct {
    const char* note;
    const char* type;
    const char* given;
    const char* expected;
    // Matters where the bar diameter enters. T3F with O=1000 gives 1000 / 3.414 + 12.5 = 305.4, so
    // H and K are 305 and C is the remaining 390. SPR has 10 turns at a pitch of 100 and 2 flat
    // turns of 16 mm, which makes 1032.
    std::int16_t size;
  } cases[] = {
      // Corrections of 2 and 3.1987 quarter-inches are 12.7 and 20.3 mm.
      {"diamond tie sides", "T4", "H=600 K=800", "B=534 C=534 D=534 E=534", 5},
      {"tie diagonal", "T21", "B=300 C=400", "E=284", 5},
      // The side less 12.7 + 14.4 mm of corrections, not less 4.3 "units".
      {"diamond tie diagonal from a side", "T4", "B=500 D=500 K=600", "H=730", 5},
      // A #8 bar is 25 mm: half of it with O / 3.414.
      {"T3F offsets", "T3F", "O=1000", "H=305 K=305 C=390", 8},
      // A #4 bar is 13 mm: the leg is the tangent to the 393.5 mm centre line radius.
      {"type 13 leg from the height", "13", "R=400 K=300 H=1000", "B=464", 4},
      {"SPR flat turns of a 16 mm bar", "SPR", "A=1 J=1 B=10 C=100", "O=1032", 5},
      {"SP turns are plain counts", "SP", "A=3000 B=100 C=150", "D=23", 5},
  };
  // A plain loop in one test, so all rows share the metric setting. EXPECT lets the loop go on
  // after a failure, and the note in the message tells which row it was.
  for (const auto& c : cases) {
    const solved s = solve(c.type, c.given, 0, c.size);
    EXPECT_EQ(mismatches(s.dims, c.expected), "") << c.note;
  }
}

// The sums are close to the 32-bit limit of 2147483647. For type 12, C + K is 2147484000, which is
// 353 too much. The rule must then leave the given O alone and store neither a wrapped nor a
// shortened sum.
TEST_F(solverrules, AnOverflowingSumKeepsTheGivenO) {
  const struct {
    const char* type;
    const char* given;
  } cases[] = {
      {"7C", "D=2147483000 K=1000 O=1000"},
      {"12", "C=2147483000 K=1000 O=1000"},
      {"5", "B=2147483000 D=1000 K=8 O=1000"},
      {"22", "B=2147483000 D=1000 C=13 H=5 O=1000"},
  };
  for (const auto& c : cases) {
    const solved s = solve(c.type, c.given);
    // The given text is parsed again for the expected value, because the array that went into the
    // solver has been worked on in place.
    EXPECT_EQ(s.dims[O], dims(c.given)[O]) << c.type;
  }
}

TEST_F(solverrules, AnAbsentCLegOfTypes3And4CountsTheLegsAndE) {
  // Without F no triangle fills K, so O is B + D + the run of E over H.
  const solved s = solve("4", "B=20 D=30 C=0 H=9 E=15");
  // 20 + 30 plus the run of E over H, the root of 15² - 9² = 12, makes 62.
  EXPECT_EQ(s.dims[O], 62);
}

// The diagonal E is no longer than the leg H, so the root of 30² - 30² leaves no length for K. The
// solver reports this through the flag, and K stays empty.
TEST_F(solverrules, ImpossibleInclinedLegsSetTheOutFlag) {
  const solved s = solve("T48", "E=30 H=30");
  // Checked for exactly -1, the same value that stands for "on" in the settings.
  EXPECT_EQ(s.outflag, -1);
  EXPECT_EQ(s.dims[K], 0);
}

// --- arcs that change type ---

TEST_F(solverrules, AType9ArcOverHalfBecomes37WithAWarning) {
  testsupport::scripteddialogs d;
  // The expectation is a part of the text, and it has to be registered before the solve that opens
  // the box. The full text is compared further down.
  d->expectmsgbox("ARCLENGTH OVER HALF");
  // Half the circumference for R=40 is about 125.7, so an arc length of 200 is over half. The last
  // argument, -1, turns the warnings on; size 5 is written out just to reach it.
  const solved s = solve("9", "R=40 B=200", 0, 5, -1);
  EXPECT_EQ(s.type, "37");
  // After the change O is the diameter, 2 x 40, and no longer a chord. The arc spans 200 / 40 = 5
  // radians, so the rise is 40 x (1 - cos 2.5) = 72.04, stored as 72.
  EXPECT_EQ(mismatches(s.dims, "O=80 H=72"), "");
  // ASSERT and not EXPECT, because the next statement reads the first transcript entry and there
  // is none if no box was shown.
  ASSERT_TRUE(d->done()) << d->transcripttext();
  // Each marker becomes a blank; the texts keep their own trailing blanks.
  EXPECT_EQ(d->transcript()[0], std::string("msgbox[]: ") + "   " +
                                    "ARCLENGTH OVER HALF THE CIRCUMFERENCE: " + "   " + "\r" +
                                    "   " + "MUST CHANGE FROM TYPE 9 TO TYPE 37     " + "   " +
                                    " -> OK");
}

TEST_F(solverrules, ArcSwitchesHappenSilentlyWithoutWarnings) {
  testsupport::scripteddialogs d;  // any box would fail the test
  // Chooses the type an over-long 9 turns into: 9A with this switch, 37 without it. It stays on
  // for the rest of the test, where the way back from 37 still leads to 9.
  settings::gs.parmsline289 = -1;
  EXPECT_EQ(solve("9", "R=40 B=200").type, "9A");
  // Exactly at half the circumference nothing switches.
  EXPECT_EQ(solve("9", "R=40 B=125").type, "9");
  const solved back = solve("37", "R=40 B=100");
  EXPECT_EQ(back.type, "9");
  // An arc of 100 at radius 40 spans 2.5 radians. The chord is 80 x sin 1.25 = 75.9 and the rise
  // 40 x (1 - cos 1.25) = 27.4, which gives 76 and 27. O is a chord here, not the diameter it is
  // for type 37.
  EXPECT_EQ(mismatches(back.dims, "O=76 H=27"), "");
  // Given all four measures the switch still happens and nothing is recomputed.
  const solved kept = solve("37", "R=40 B=100 O=80 H=72");
  EXPECT_EQ(kept.type, "9");
  EXPECT_EQ(mismatches(kept.dims, "O=80 H=72"), "");
  // The switch depends on the exact type: 37B with the same arc keeps its name and gets neither O
  // nor H.
  const solved abc = solve("37B", "R=40 B=100");
  EXPECT_EQ(abc.type, "37B");
  EXPECT_EQ(mismatches(abc.dims, "O=0 H=0"), "");
}

TEST_F(solverrules, AType37ArcUnderHalfWarnsAndBecomes9) {
  testsupport::scripteddialogs d;
  d->expectmsgbox("MUST CHANGE FROM TYPE 37 TO TYPE 9");
  // Arc length 100 is below the half circumference of about 125.7. The dialog script covers the
  // opposite direction to the test for type 9, with the types in the text exchanged.
  EXPECT_EQ(solve("37", "R=40 B=100", 0, 5, -1).type, "9");
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

// --- spirals ---

TEST_F(solverrules, DoubtfulSpiralTurnsAreAskedAbout) {
  {
    // The inner blocks end the life of one dialog script before the next is created, so an answer
    // can't reach the wrong question.
    testsupport::scripteddialogs d;
    // Both counts in the question come from feet stored as quarter-inches, 48 to a turn: D=912 is
    // 19 turns, and 480 / 24 + 3 is 23.
    d->expectmsgbox("Okay to modify turns from  19 to 23", platform::resyes);
    // A yes writes the computed 23 turns back as 23 x 48 = 1104.
    EXPECT_EQ(solve("SP", "A=480 B=40 C=24 D=912", 0, 5, -1).dims[D], 1104);
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("Bad Spiral line", platform::resno);
    // A no keeps the given 912, although the same dimensions are doubted. T99 goes through the
    // same question as SP.
    EXPECT_EQ(solve("T99", "A=480 B=40 C=24 D=912", 0, 5, -1).dims[D], 912);
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  // Without warnings the turns are put right without a question.
  testsupport::scripteddialogs d;
  // This script expects no box, so a question asked with warnings off would fail the test as well.
  EXPECT_EQ(solve("SPS", "A=480 B=40 C=24 D=912").dims[D], 1104);
}

TEST_F(solverrules, TooManySpiralTurnsAreClearedWithAWarning) {
  // In metric the result is a plain count, so the number of turns itself is tested here and not
  // its value in feet.
  metric();
  testsupport::scripteddialogs d;
  d->expectmsgbox("THERE ARE TOO MANY TURNS IN THIS SPIRAL");
  // 100000 at a pitch of 3 needs more than 33000 turns. D starts at 0 and must still be 0
  // afterwards: the count is dropped, not cut down to a limit.
  EXPECT_EQ(solve("SP", "A=100000 B=10 C=3 D=0", 0, 5, -1).dims[D], 0);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(solverrules, SpiralTurnsAndTheDoubtTest) {
  // Length over pitch plus three turns, in feet: 480 / 24 + 3 = 23, times 48 is 1104.
  EXPECT_DOUBLE_EQ(bending::spiralturns(dims("A=480 C=24")), 1104);
  // A rest below a thousandth of a pitch is dropped, anything more counts.
  EXPECT_DOUBLE_EQ(bending::spiralturns(dims("A=200005 C=10000")), 23 * 48);
  // 200020 / 10000 is 20.002. The rest is above the thousandth, so a 21st turn is begun and the
  // total becomes 24; with 200005 it stays at 23.
  EXPECT_DOUBLE_EQ(bending::spiralturns(dims("A=200020 C=10000")), 24 * 48);
  // Without a pitch there is nothing to divide by, and the count is 0 instead of an error.
  EXPECT_DOUBLE_EQ(bending::spiralturns(dims("A=480")), 0);
  // 960 is 20 turns, three away from the computed 23, and still passes. 912 is 19 turns, four
  // away, and is doubted. Without a length A there is nothing to compare with, so the given count
  // is not doubted.
  EXPECT_FALSE(bending::spiralturnsoff(dims("A=480 C=24 D=960")));
  EXPECT_TRUE(bending::spiralturnsoff(dims("A=480 C=24 D=912")));
  EXPECT_FALSE(bending::spiralturnsoff(dims("C=24 D=10")));
  metric();
  // Within three turns but more than 40 % away.
  EXPECT_TRUE(bending::spiralturnsoff(dims("A=10 C=5 D=2")));
}

// --- diagonals and the arc solver ---

TEST_F(solverrules, CorrectedDiagonalByRatioClassAndSize) {
  // The two diagonals cross at their middles, so the side starts as the root of 40² + 80² = 89.44
  // and the corrections lift it to 100. The second call swaps the diagonals to show that their
  // order doesn't matter.
  std::int32_t len = 0;
  ASSERT_TRUE(bending::diagonalcorrectedlength(5, 80, 160, len));
  EXPECT_EQ(len, 100);
  ASSERT_TRUE(bending::diagonalcorrectedlength(5, 160, 80, len));
  EXPECT_EQ(len, 100);
  // Both corrections are outputs of one call. The first follows the bar size, 0 for size 3 and 2
  // for size 4; the second also depends on the ratio of the two lengths.
  double c1 = 0, c2 = 0;
  // A ratio on a threshold belongs to that class; just above it, to the next one down.
  ASSERT_TRUE(bending::sideratiocorrection(3, 19.001, 37, c1, c2));
  EXPECT_EQ(c1, 0);
  EXPECT_NEAR(c2, 5.8135, 1e-4);
  ASSERT_TRUE(bending::sideratiocorrection(4, 19.002, 37, c1, c2));
  EXPECT_NEAR(c1, 2, 1e-12);
  EXPECT_NEAR(c2, 5.3508, 1e-4);
  // Equal lengths and ratios above 1 are class 1.
  ASSERT_TRUE(bending::sideratiocorrection(3, 50, 10, c1, c2));
  EXPECT_NEAR(c2, 2.2599, 1e-4);
  // A negative ratio is class 14.
  ASSERT_TRUE(bending::sideratiocorrection(3, -1, 10, c1, c2));
  EXPECT_NEAR(c2, 7.3066, 1e-4);
  // A second length of 0 allows no ratio, so the call is refused.
  EXPECT_FALSE(bending::sideratiocorrection(3, 10, 0, c1, c2));
  // Set to a value no calculation here would give, so that a write on the failing path would show.
  len = 7;
  EXPECT_FALSE(bending::diagonalcorrectedlength(5, 0, 0, len));
  EXPECT_EQ(len, 7);
  // Switches the corrections off. The bare 89.44 becomes 90, which shows that the result is
  // rounded up and not to the nearest.
  settings::gs.parmsline129 = -1;
  ASSERT_TRUE(bending::diagonalcorrectedlength(5, 80, 160, len));
  EXPECT_EQ(len, 90);
}

TEST_F(solverrules, ArcSolverFromAnyTwo) {
  // Arc length, radius, chord and rise, in the order in which the solver takes them. A 0 means
  // "not given".
  struct arc {
    double l, r, c, h;
  };
  const struct {
    const char* note;
    // Where nothing can be solved, out repeats in, so such a row proves that the solver left all
    // four values alone.
    arc in, out;
  } cases[] = {
      {"radius and rise of a half circle form no arc", {0, 100, 0, 100}, {0, 100, 0, 100}},
      {"radius and chord of a half circle", {0, 100, 200, 0}, {314.159, 100, 200, 100}},
      {"chord and rise", {0, 0, 200, 100}, {314.159, 100, 200, 100}},
      {"length and radius", {314, 100, 0, 0}, {314, 100, 199.99994, 99.92037}},
      {"three given: the rise is recomputed", {314, 100, 0, 5}, {314, 100, 199.99994, 99.92037}},
      {"three given without rise: the chord is", {314, 100, 150, 0},
       {314, 100, 199.99994, 99.92037}},
      {"too short for its rise", {10, 0, 0, 20}, {10, 0, 0, 20}},
      {"all four", {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"only one", {0, 7, 0, 0}, {0, 7, 0, 0}},
      {"a negative value", {-100, 40, 0, 0}, {-100, 40, 0, 0}},
  };
  for (const auto& c : cases) {
    // Works on a copy, because the solver fills the missing measures in place and the rows are
    // const.
    arc a = c.in;
    bending::arcsolve(a.l, a.r, a.c, a.h);
    // The tolerance leaves room for measures found by a numeric search, and for expected values
    // such as 314.159 that are written with few digits.
    EXPECT_NEAR(a.l, c.out.l, 2e-3) << c.note;
    EXPECT_NEAR(a.r, c.out.r, 2e-3) << c.note;
    EXPECT_NEAR(a.c, c.out.c, 2e-3) << c.note;
    EXPECT_NEAR(a.h, c.out.h, 2e-3) << c.note;
  }
  // In whole numbers the unrounded values are 63.57 for the radius and 18.67 for the rise, so 64
  // and 19 are stored. The two given measures must come back unchanged.
  std::int32_t l = 100, r = 0, ch = 90, h = 0;
  ASSERT_TRUE(bending::arcsolveint(l, r, ch, h));
  EXPECT_EQ(r, 64);
  EXPECT_EQ(h, 19);
  EXPECT_EQ(l, 100);
  EXPECT_EQ(ch, 90);
  // All four are set again, because the call before has filled them and four given measures would
  // leave nothing to solve.
  l = 100, r = 0, ch = 0, h = 20;
  ASSERT_TRUE(bending::arcsolveint(l, r, ch, h));
  EXPECT_EQ(r, 59);
  EXPECT_EQ(ch, 88);
  // The searches and their error measures on their own.
  double angle = 0, radius = 0;
  bending::arcfromlengthchord(angle, radius, 100, 90);
  EXPECT_NEAR(radius, 63.574, 2e-3);
  // Cleared so that the second search can't profit from what the first one found.
  angle = 0, radius = 0;
  bending::arcfromlengthrise(angle, radius, 100, 20);
  EXPECT_NEAR(radius, 58.840, 2e-3);
  double err = 0;
  // A marker: with an angle of 0 no radius can be formed from the length, so the -1 must survive
  // while the error is set to 32000.
  radius = -1;
  bending::lengthchorderror(err, 0, 100, 90, radius);
  EXPECT_EQ(err, 32000);
  EXPECT_EQ(radius, -1);
  // Here a radius is formed, 100 / 0.001 = 100000, and written, yet the error is still 32000. The
  // two calls differ in whether the radius is touched.
  bending::lengthriseerror(err, 0.001, 100, 20, radius);
  EXPECT_EQ(err, 32000);
  EXPECT_DOUBLE_EQ(radius, 100000);
  double len = 0, chord = 0;
  // A rise equal to the radius gives no arc in this function, and length and chord stay 0. The
  // first row of the table above shows the same case through the full solver.
  bending::arcfromradiusrise(len, 100, chord, 100);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(chord, 0);
  // No radius up to 32000 fits this arc length: the search fails and nothing is written.
  l = 200000, r = 0, ch = 10, h = 0;
  EXPECT_FALSE(bending::arcsolveint(l, r, ch, h));
  EXPECT_EQ(h, 0);
}

}  // namespace
