/*
 * Checks the rules that derive bar dimensions and pitch counts from a bend type.
 * stirrupdimsdefault changes a line in place, filling one dimension from a companion chosen by
 * type. s4typesdims takes the lettered dimensions, subtracts the fixed parts from O and counts how
 * many pitches J fit the remainder exactly, with 0 when there is no count. bendlettersarray
 * reaches the same count from field texts, whose reading depends on a global imperial flag.
 * Lengths in the pitch tests are quarter-inches.
 */
#include "bending/types/stirrups.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "bending/lengths/solver.h"
#include "bending/lengthstestsupport.h"
#include "bending/types/state.h"

namespace {

using namespace lengthstest;
using namespace bending::dimslot;

class stirrups : public lengthsfixture {};

// k is the slot asked for and written; from is the slot its value must come from.
struct defaultcase {
  const char* type;
  std::int16_t k;
  std::int16_t from;
};

// The target starts at 7 and the source at 40, so the copy has to overwrite a value already there.
// Type "s2" shows that letter case does not matter here.
TEST_F(stirrups, ADashCopiesTheCompanionDimension) {
  const defaultcase cases[] = {
      {"S1", D, B},   {"S2", B, D},  {"S10", D, B},  {"T37", B, D}, {"s2", D, B},
      {"17", D, B},   {"20", D, B},  {"3", C, E},    {"4B", E, C},  {"T1", B, D},
      {"T1A", C, E},  {"T6", D, B},  {"T2", E, C},   {"25", B, F},  {"25", E, C},
      {"26B", F, B},  {"26", C, E},
  };
  for (const auto& c : cases) {
    store::barline l = line(c.type, "");
    l.dim[static_cast<std::size_t>(c.from)] = 40;
    l.dim[static_cast<std::size_t>(c.k)] = 7;
    EXPECT_TRUE(bending::stirrupdimsdefault(c.k, l)) << c.type << " " << c.k;
    EXPECT_EQ(l.dim[static_cast<std::size_t>(c.k)], 40) << c.type << " " << c.k;
  }
}

// A from of 0 marks a pair without a rule: the call must answer false and leave the line alone.
struct companionrow {
  std::initializer_list<const char*> types;
  std::int16_t k;
  std::int16_t from;
};

// Every type of every companion rule, and a dimension of each that has no rule.
TEST_F(stirrups, EveryTypeOfTheCompanionRules) {
  // An initializer_list does not own its elements, so the rows below point into the arrays behind
  // these lists. Keep the lists in scope as long as the rows.
  const auto stirrups = {"S1", "S2", "S2A", "S3", "S3B", "S4", "S5", "S6", "S7", "S7A", "S7B",
                         "S8", "S9", "S10", "T37"};
  const auto ties = {"T1", "T1A", "T1B", "T2", "T6"};
  const auto open = {"3", "4", "4B"};
  const auto twentysix = {"25", "26", "26A", "26B", "26C", " 26"};
  const companionrow rows[] = {
      {stirrups, D, B}, {stirrups, B, D}, {stirrups, C, 0}, {stirrups, E, 0},
      {{"17", "20"}, D, B}, {{"17", "20"}, B, 0},
      {open, C, E}, {open, E, C}, {open, B, 0}, {open, D, 0},
      {ties, B, D}, {ties, C, E}, {ties, D, B}, {ties, E, C}, {ties, A, 0},
      {twentysix, B, F}, {twentysix, F, B}, {twentysix, C, E}, {twentysix, E, C},
      {twentysix, D, 0},
      {{"S4A", "S4B", "S4C", "S11", "S1A", "T3", "T37A", "1", "27", "   "}, D, 0},
  };
  for (const auto& row : rows)
    for (const char* t : row.types) {
      // Each letter has its own value, so a copy from the wrong slot shows. For S1 and D, D must
      // go from 14 to 12, the value of B.
      store::barline l = line(t, "A=11 B=12 C=13 D=14 E=15 F=16 G=17");
      store::barline expected = l;
      if (row.from != 0) expected.dim[static_cast<std::size_t>(row.k)] =
          l.dim[static_cast<std::size_t>(row.from)];
      EXPECT_EQ(bending::stirrupdimsdefault(row.k, l) != 0, row.from != 0) << t << " " << row.k;
      // Compares the whole set of dimensions, which also catches a write to a slot that was not
      // asked for.
      EXPECT_EQ(l.dim, expected.dim) << t << " " << row.k;
    }
}

// B is empty here, so D drops from 25 to 0 and the call still answers true: an empty source is no
// reason to skip the copy.
TEST_F(stirrups, AnEmptyCompanionIsCopiedToo) {
  store::barline l = line("S2", "D=25");
  EXPECT_TRUE(bending::stirrupdimsdefault(D, l));
  EXPECT_EQ(l.dim[D], 0);
}

// B and D differ at the start, so an unwanted copy between them could not go unseen.
TEST_F(stirrups, TypesAndDimensionsWithoutARuleChangeNothing) {
  for (const char* t : {"   ", "1", "T3", "S11", "S4A"}) {
    store::barline l = line(t, "B=40 D=10");
    const store::barline before = l;
    EXPECT_FALSE(bending::stirrupdimsdefault(D, l)) << t;
    EXPECT_EQ(l.dim, before.dim) << t;
  }
  store::barline l = line("17", "D=40");
  EXPECT_FALSE(bending::stirrupdimsdefault(B, l));  // 17 copies one way only
  EXPECT_EQ(l.dim[B], 0);
}

// For type 25, an empty H becomes twice K (2 x 30 = 60) and an empty K becomes half of H, while an
// H already set is kept. The call answers false even when it has filled the value, so the answer
// does not tell whether the line changed.
TEST_F(stirrups, Type25HalvesAndDoublesBetweenHAndK) {
  store::barline l = line("25", "K=30");
  EXPECT_FALSE(bending::stirrupdimsdefault(H, l));
  EXPECT_EQ(l.dim[H], 60);
  l = line("25", "H=50 K=30");
  EXPECT_FALSE(bending::stirrupdimsdefault(H, l));
  EXPECT_EQ(l.dim[H], 50);
  l = line("25", "H=50");
  EXPECT_FALSE(bending::stirrupdimsdefault(K, l));
  EXPECT_EQ(l.dim[K], 25);
  l = line("25", "H=45");
  bending::stirrupdimsdefault(K, l);
  EXPECT_EQ(l.dim[K], 22);  // 22.5, half to even
}

struct pitchcase {
  const char* type;
  const char* dims;
  std::int32_t count;
};

// First case: 292 - 52 - 32 - 64 = 144, which is 2 x 72, so 2. With O at 288 the remainder is 140,
// no whole number of pitches, so 0. For 3A, 400 - 40 - 2 x 20 - 40 - 64 = 216 is 3 pitches, plus
// one makes 4. When the remainder is below one pitch, the short rule gives 1 for S4A and 3A if C
// is present and E is empty. Unlike the companion rules, the type must match in case: "s4a" gives
// 0.
TEST_F(stirrups, PitchCountsOfEveryType) {
  const pitchcase cases[] = {
      // S4A: O - B - D - F
      {"S4A", "O=292 B=52 F=64 D=32 J=72", 2},
      {"S4A", "O=288 B=52 F=64 D=32 J=72", 0},
      {"S4A", "O=364 B=52 F=64 D=32 J=72", 3},
      {"S4A", "O=200 B=52 D=32 F=64 C=10 J=72", 1},    // short: C and D, no E
      {"S4A", "O=200 B=52 D=32 F=64 C=10 E=5 J=72", 0},
      {"S4A", "O=292 B=52 F=64 D=32", 0},              // no pitch
      // S4B: O - D - E; no short rule
      {"S4B", "O=300 D=60 E=24 J=72", 3},
      {"S4B", "O=300 D=60 E=24 J=70", 0},
      {"S4B", "O=100 D=10 E=20 J=72", 0},
      // S4C: O - D
      {"S4C", "O=300 D=84 J=72", 3},
      {"S4C", "O=300 D=80 J=72", 0},
      {"S4C", "O=80 D=10 J=72", 0},
      // the 3 family: O - B - 2K - D - F, and one more than the pitches
      {"3A", "O=400 B=40 K=20 D=40 F=64 J=72", 4},
      {"3B", "O=399 B=40 K=20 D=40 F=64 J=72", 0},
      {"15", "O=400 B=40 K=20 D=40 F=64 J=72", 4},
      {"3A", "O=400 B=40 K=20 D=40 F=64", 0},
      {"3A", "O=150 B=40 K=20 D=40 C=10 J=72", 1},     // short: C, D, K, no E
      {"3A", "O=150 B=40 K=20 D=40 C=10 E=1 J=72", 0},
      // 3D: O - B - K - F
      {"3D", "O=348 B=40 K=20 F=72 J=72", 4},
      // other types and other cases
      {"17", "O=292 B=52 F=64 D=32 J=72", 0},
      {"S4", "O=292 B=52 F=64 D=32 J=72", 0},
      {"s4a", "O=292 B=52 F=64 D=32 J=72", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bending::s4typesdims(c.type, dims(c.dims)), c.count) << c.type << " " << c.dims;
}

// S4B: 324 - 60 - 24 - 24 = 216, or 3 pitches of 72. 3A: 316 - 40 - 20 - 40 = 216, or 3 pitches
// plus one. S4C: 216 - 30 + 30 = 216, again 3.
TEST_F(stirrups, TheLoopFormAddsItsLegToTheRemainder) {
  // R = 2 feet with F and G empty: S4B counts O - D - E - E, 3A O - B - K - D.
  EXPECT_EQ(bending::s4typesdims("S4B", dims("O=324 D=60 E=24 R=96 J=72")), 3);
  EXPECT_EQ(bending::s4typesdims("3A", dims("O=316 B=40 K=20 D=40 R=96 J=72")), 4);
  // S4C adds D back: O - D + D.
  EXPECT_EQ(bending::s4typesdims("S4C", dims("O=216 D=30 R=96 J=72")), 3);
}

// O - D would be -4000000000, below the smallest 32-bit integer. The count must throw, not wrap
// round or return 0.
TEST_F(stirrups, AnOverflowReachesTheCaller) {
  EXPECT_THROW(bending::s4typesdims("S4B", dims("O=-2000000000 D=2000000000 J=72")),
               std::overflow_error);
}

// The list is addressed by fixed positions that do not follow the alphabet: O sits at 24 and J at
// 25. The values repeat the first S4A case, (292 - 52 - 32 - 64) / 72 = 2.
TEST_F(stirrups, PitchCountFromFieldTexts) {
  std::vector<std::string> f(27);
  f[24] = "6010";  // O 6-010 = 292 quarter-inches
  f[16] = "1010";  // B 1-010 = 52
  f[20] = "1040";  // F 1-040 = 64
  f[18] = "0080";  // D 0-080 = 32
  f[25] = "1060";  // J 1-060 = 72
  bending::bs.isimperialfieldtexts = -1;
  EXPECT_EQ(bending::bendlettersarray("S4A", f), 2);
  bending::bs.isimperialfieldtexts = 0;  // "6010" is not a feet-inch text then
  EXPECT_EQ(bending::bendlettersarray("S4A", f), 0);
  // Three entries do not reach the positions of the letters, and such a short list must count as
  // 0.
  EXPECT_EQ(bending::bendlettersarray("S4A", std::vector<std::string>(3)), 0);
}

}  // namespace
