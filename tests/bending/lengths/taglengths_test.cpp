/*
 * Checks the tag length, the sum a bend type makes of its dimensions, and the cut length, which is
 * the tag length less a deduction for the bends. The first table sends whole bar lines through
 * computetagcutlengths, which completes dimensions, applies the type's rule and takes off the
 * deduction. The second calls taglengthbytype directly, so that nothing but the sum is tested. The
 * single tests at the end cover what tables show badly: results reported by status, stored shape
 * formulas, overflow and the spiral formulas. Unit and rule switches are global settings, so they
 * have to be set before a length is computed.
 */
#include "bending/lengths/taglengths.h"

#include <gtest/gtest.h>

#include "bending/lengths/linelengths.h"
#include "bending/lengthstestsupport.h"

namespace {

using namespace lengthstest;

enum unit { inch, mm };

// The note and the type describe the row; the remaining members are its input and its two expected
// results. The blanks in the type count: "9F " finds its own rule and gives 24, while " 9F" falls
// to the default sum 1 + 2 + 3 + 4 + 5 = 15.
struct tagcase {
  const char* note;
  unit u;
  const char* type;   // as stored, 3 characters
  const char* dims;
  const char* flags;  // settings switched on: "289", "302", "500"
  // The length before any deduction. T3D with A=12, C=40 and G=12 gives 12 + 6 x 40 + 12 = 264.
  std::int32_t tag;
  // May fall below zero, since the deduction is taken without a lower limit: a tag of 24 mm less
  // 25 gives -1.
  std::int32_t cut;   // with a deduction of 4 quarter-inches (25 mm); spirals take none
};

// Every rule family, in both length units. Imperial lines are size #5 (diameter 2.5
// quarter-inches), metric lines size 16 (16 mm).
const tagcase tagcases[] = {
    // segment sums
    {"84 adds A B C", inch, "84 ", "A=10 B=20 C=30", "", 60, 56},
    {"B8 repeats its segments", inch, "B8 ", "A=10 B=20 C=30 D=5 E=6 F=7 G=8", "", 154, 150},
    {"10C doubles A and B", mm, "10C", "A=10 B=20 C=30", "", 90, 65},
    {"35 adds J", inch, "35 ", "A=100 B=-4 E=10 J=12", "", 122, 118},
    {"35 without J under line 289", inch, "35 ", "A=100 B=-4 E=10 J=12", "289", 110, 106},
    {"35A subtracts a negative J", mm, "35A", "A=100 J=-6", "", 94, 69},
    {"34 adds only positive A to E", inch, "34 ", "A=100 B=-4 E=10 J=12", "", 110, 106},
    {"T3D takes 6 C", inch, "T3D", "A=12 C=40 G=12", "", 264, 260},
    {"T3J takes 8 C", mm, "T3J", "A=12 C=40 G=12", "", 344, 319},
    {"46 under line 289 leaves E and F out", inch, "46 ",
     "A=10 B=10 C=10 D=10 E=10 F=10 G=10", "289", 50, 46},
    {"46 otherwise takes the default", inch, "46 ",
     "A=10 B=10 C=10 D=10 E=10 F=10 G=10", "", 70, 66},
    {"T15 matched as stored", inch, "T15", "A=10 G=10 O=20 H=5", "", 65, 61},
    {"9F matched with its pad blank", mm, "9F ", "A=1 B=2 C=3 D=4 E=5", "", 24, -1},
    {"9F behind a blank is no 9F", inch, " 9F", "A=1 B=2 C=3 D=4 E=5", "", 15, 11},
    {"T53", inch, "T53", "B=10 C=1 D=2 E=3 G=4", "", 30, 26},
    // circles and diagonals
    {"T3 to the inch", inch, "T3 ", "O=48 G=12 K=12", "", 176, 172},
    {"T3 on the centre line under line 500", inch, "T3 ", "O=48 G=12 K=12", "500", 168, 164},
    {"T3A", inch, "T3A", "O=48 G=12 K=12 A=8", "", 184, 180},
    {"CX under line 302", inch, "CX ", "A=24 B=40", "302", 148, 144},
    // In millimetres the circular types keep the step of 4: 174.8 gives 176, not 175.
    {"T3 in millimetres up to a multiple of 4", mm, "T3 ", "O=48 G=12 K=12", "", 176, 151},
    {"T3 in millimetres under line 500", mm, "T3 ", "O=48 G=12 K=12", "500", 124, 99},
    {"T3 in millimetres down to a multiple of 4", mm, "T3 ", "O=600 G=150 K=150", "", 2184, 2159},
    {"T3A in millimetres", mm, "T3A", "O=48 G=12 K=12 A=8", "", 184, 159},
    {"T3B in millimetres, a half goes up", mm, "T3B", "K=4 A=3 G=3", "", 12, -13},
    {"T3G in millimetres", mm, "T3G", "O=100 K=20 A=10 G=10", "", 356, 331},
    {"T3H in millimetres", mm, "T3H", "O=250 K=100 G=100", "", 984, 959},
    {"CX in millimetres", mm, "CX ", "A=24 B=40", "302", 148, 123},
    {"CX without line 302 takes the default", inch, "CX ", "A=24 B=40", "", 64, 60},
    {"S11 floors", inch, "S11", "O=40 H=30 A=10 G=10", "", 98, 94},
    {"S11 in millimetres", mm, "S11", "O=40 H=30 A=10 G=10", "", 77, 52},
    {"S11 with a leg under half of O", inch, "S11", "O=40 H=19 A=10 G=10", "", 0, -4},
    {"S12", inch, "S12", "O=40 H=30 K=26 A=10 G=10", "", 94, 90},
    {"S16 with K under half of O", inch, "S16", "O=40 H=30 K=19 A=10 G=10", "", 0, -4},
    {"T42", inch, "T42", "H=20 O=60 K=10", "", 153, 149},
    {"T46", mm, "T46", "F=30 R=40 A=100", "", 150, 125},
    {"T50 rounds twice", inch, "T50", "F=30 R=40 A=100 J=10", "", 181, 177},
    {"S19 half circle", inch, "S19", "A=20 B=10 C=10", "", 51, 47},
    {"T57", inch, "T57", "J=20 A=10", "", 41, 37},
    // counted loops
    {"9FX with three loops", inch, "9FX", "J=144 B=40 C=10 D=8 A=12 E=12", "", 310, 306},
    {"9FX with a part loop", inch, "9FX", "J=150 B=40 C=10 D=8 A=12 E=12", "", 322, 318},
    {"9FX counts plainly in millimetres", mm, "9FX", "J=3 B=40 C=10 D=8 A=12 E=12", "", 310,
     285},
    {"3D", inch, "3D ", "O=100 B=10 K=5 F=5 J=20 A=6 C=8 D=4 E=2 G=6", "", 123, 119},
    {"3D with a spacing that does not divide", inch, "3D ",
     "O=100 B=10 K=5 F=5 J=30 A=6 C=8 D=4 E=2 G=6", "", 0, -4},
    {"3A in the R2 form", inch, "3A ", "O=100 B=10 K=5 D=10 R=96 J=25 A=6 C=8", "", 112, 108},
    {"3A in the R2 form, millimetres", mm, "3A ", "O=100 B=10 K=5 D=10 R=2 J=25 A=6 C=8", "",
     112, 87},
    {"3A with R 96 in millimetres is no R2 form", mm, "3A ",
     "O=100 B=10 K=5 D=10 R=96 J=25 A=6 C=8", "", 0, -25},
    {"3A without a spacing", inch, "3A ", "O=100 B=10 K=5 D=10 A=6 C=8", "", 0, -4},
    {"S4B", inch, "S4B", "O=100 D=10 E=10 J=20 A=5 B=5 C=5", "", 155, 151},
    {"S4C", mm, "S4C", "O=100 D=10 J=30 A=5 B=5 C=5", "", 80, 55},
    // spirals: the circular ones take no deduction
    {"T99 five turns", inch, "T99", "B=48 C=12 D=240", "", 755, 755},
    {"T99 five turns in millimetres", mm, "T99", "B=48 C=12 D=5", "", 755, 755},
    {"SPS adds E and F", inch, "SPS", "B=48 C=12 D=240 E=10 F=20", "", 785, 785},
    {"SP two flat turns", inch, "SP ", "B=48 C=12 D=96", "", 301, 301},
    {"SP 5.5 turns count as 6", inch, "SP ", "B=48 C=0 D=264", "", 904, 904},
    {"SPR", inch, "SPR", "A=48 B=144 C=12 H=40 J=48 K=60", "", 1005, 1001},
    {"SPR in millimetres", mm, "SPR", "A=1 B=3 C=12 H=40 J=1 K=60", "", 1005, 980},
    // the default
    {"default leaves out zero and negative and J to R", inch, "17 ",
     "A=120 B=-8 G=24 H=50", "", 144, 140},
    {"a type in lower case takes the default", inch, "t15", "A=10 G=10 O=20 H=5", "", 20, 16},
};

void PrintTo(const tagcase& c, std::ostream* os) { *os << c.note; }

class taglengthtable : public lengthsfixture, public ::testing::WithParamInterface<tagcase> {};

TEST_P(taglengthtable, GivesTagAndCutLength) {
  const tagcase& c = GetParam();
  // The unit is set before the line is built and computed. It decides the deduction, and also how
  // turns are read: 5 turns are D=240 in quarter-inches but D=5 in metric.
  if (c.u == mm) metric();
  const std::string f = c.flags;
  // All three switches are written in every row, on or off, so a row with an empty flags text
  // states plainly that they are off.
  settings::gs.parmsline289 = f.find("289") != std::string::npos ? -1 : 0;
  settings::gs.parmsline302 = f.find("302") != std::string::npos ? -1 : 0;
  settings::gs.parmsline500 = f.find("500") != std::string::npos ? -1 : 0;
  store::barline l = line(c.type, c.dims);
  std::int16_t out = 0;
  // Takes the line and fills both lengths in place.
  bending::computetagcutlengths(l, out);
  EXPECT_EQ(l.taglen, c.tag) << c.note;
  EXPECT_EQ(l.cutlen, c.cut) << c.note;
  // A tag of 0 is not an error in itself. 3D with a spacing that does not divide gives tag 0 and
  // cut -4, and the out flag still stays 0.
  EXPECT_EQ(out, 0) << c.note;
}

INSTANTIATE_TEST_SUITE_P(families, taglengthtable, ::testing::ValuesIn(tagcases));

// Every built-in sum rule over dimensions that are distinct powers of two, so that a letter
// added too often, too seldom or in place of another gives a different total. The rules are
// asked directly: the solver would complete some of these dimensions first.
struct everycodecase {
  // Mostly written without padding, as the rules are called directly here. "9F " keeps its blank
  // because its rule is matched with it.
  const char* type;
  std::int32_t tag;
};

void PrintTo(const everycodecase& c, std::ostream* os) { *os << c.type; }

// The totals can be read as letters: 84 is A + B + C = 1 + 2 + 4 = 7, and T3D is A + 6C + G = 1 +
// 24 + 64 = 89. A doubled letter equals the next one, so 10C, 2A + 2B + C = 10, is easier to read
// beside its row in the first table, where the dimensions 10, 20 and 30 give 90.
const everycodecase everycodecases[] = {
    // segment sums
    {"84", 7}, {"10C", 10}, {"S4D", 1150}, {"555", 1}, {"LK9", 1}, {"LKX", 1}, {"LKY", 1},
    {"LKZ", 1}, {"HJ", 31}, {"T15", 1089}, {"9F ", 41}, {"T48", 31}, {"T43", 44}, {"T45", 44},
    {"T53", 186}, {"S24", 26}, {"S25", 26}, {"S23", 22}, {"S32", 46}, {"S9E", 2303},
    {"T31", 143}, {"T87", 128}, {"T88", 128}, {"T91", 383}, {"T89", 120}, {"T92", 120},
    {"T20", 343}, {"B1", 785}, {"B2", 787}, {"B2A", 2067}, {"B3", 1809}, {"B4", 139},
    {"B5", 115}, {"B5A", 1171}, {"B6", 255}, {"B7", 144}, {"B8", 218}, {"B9", 306},
    {"B10", 3982}, {"B11", 675}, {"B12", 1695}, {"B13", 1829}, {"B14", 111}, {"B15", 2047},
    {"B16", 649}, {"B17", 259}, {"B18", 4095}, {"B19", 649}, {"T38", 130}, {"T39", 130},
    {"T40", 126}, {"T33", 143}, {"T34", 255}, {"T55", 255}, {"T21", 149}, {"T54", 149},
    {"3E", 140}, {"T62", 15}, {"T93", 1876}, {"T90", 128}, {"UX", 4}, {"T28", 109},
    {"34", 31}, {"19", 31}, {"35", 159}, {"35A", 159}, {"35B", 159}, {"T3N", 89}, {"T3M", 85},
    {"T3K", 89}, {"T3L", 101}, {"T3P", 101}, {"T3C", 85}, {"T3D", 89}, {"T3E", 93},
    {"T3F", 97}, {"T3J", 97},
    // circles and diagonals (bar diameter 2.5)
    {"T42", 2120}, {"T44", 416}, {"T46", 2063}, {"T52", 147}, {"T50", 2481}, {"T57", 296},
    {"T67", 296}, {"T61", 231}, {"T56", 280}, {"T66", 280}, {"S19", 8}, {"DTS", 8},
    {"S20", 81}, {"S21", 81}, {"T3", 1892}, {"T3A", 1892}, {"T3B", 1892}, {"T3G", 1892},
    {"T3H", 1892},
};

class everycode : public lengthsfixture, public ::testing::WithParamInterface<everycodecase> {};

TEST_P(everycode, AddsEachLetterAsOftenAsTheShapeHasIt) {
  const everycodecase& c = GetParam();
  // All twelve letters are filled, so a rule that reads a letter it should ignore changes the
  // total.
  const auto d = dims("A=1 B=2 C=4 D=8 E=16 F=32 G=64 J=128 O=256 H=512 K=1024 R=2048");
  bending::lengthstatus st = bending::lengthstatus::ok;
  // 2.5 is the diameter of a #5 bar in quarter-inches. The circle and diagonal types need it; the
  // plain segment sums don't.
  EXPECT_EQ(bending::taglengthbytype(c.type, d, 2.5, &st), c.tag);
  EXPECT_EQ(st, bending::lengthstatus::ok);
}

INSTANTIATE_TEST_SUITE_P(sums, everycode, ::testing::ValuesIn(everycodecases));

class taglength : public lengthsfixture {};

TEST_F(taglength, LoopsOfS4BAndS4CWithoutSpacingAreFlaggedWithNoLengths) {
  // Neither type has a spacing J here, so the number of loops can't be worked out.
  for (const char* type : {"S4B", "S4C"}) {
    store::barline l = line(type, "O=100 D=0 E=10 A=5 B=5 C=5");
    l.taglen = 999;  // an earlier result must not survive
    l.cutlen = 990;
    std::int16_t out = 0;
    bending::computetagcutlengths(l, out);
    EXPECT_EQ(l.taglen, 0) << type;
    EXPECT_EQ(l.cutlen, 0) << type;
    // Differs from the zero tags in the first table: here the line is flagged and its cut length
    // is 0 too, with no deduction taken from it.
    EXPECT_EQ(out, -1) << type;
    bending::lengthstatus st = bending::lengthstatus::ok;
    // The same case asked directly. The 0 alone could be a real sum, so the status has to carry
    // the difference.
    EXPECT_EQ(bending::taglengthbytype(type, l.dim, 2.5, &st), 0);
    EXPECT_EQ(st, bending::lengthstatus::impossible);
  }
}

TEST_F(taglength, ShapesFormulaWinsOverTheBuiltInRule) {
  // Taken by reference, so that the formulas are written into the stored shape and not into a
  // copy. The shape is added as "t3a" and still found for "T3A".
  auto& s = addshape("t3a");
  // The formula is stored in two halves padded with blanks. Read together they are a+b+c, which
  // gives 1 + 2 + 4 = 7; O is ignored, although the built-in T3A rule uses it.
  s.taglenformula = "a+b                 ";
  s.taglenformula2 = "+c                  ";
  EXPECT_EQ(bending::taglengthbytype("T3A", dims("A=1 B=2 C=4 O=48"), 2.5), 7);

  addshape("XY1");
  // Blank halves: the sum of A to G as they are, negatives included.
  EXPECT_EQ(bending::taglengthbytype("XY1", dims("A=120 B=-8 G=24 H=50"), 2.5), 136);
}

TEST_F(taglength, OverflowGivesNoValue) {
  bending::lengthstatus st = bending::lengthstatus::ok;
  // The sum of 4000000000 does not fit in 32 bits. The function returns 0 and reports the overflow
  // through the status.
  EXPECT_EQ(bending::taglengthbytype("84 ", dims("A=2000000000 B=2000000000"), 2.5, &st), 0);
  EXPECT_EQ(st, bending::lengthstatus::overflow);
  // The line keeps the tag length it had.
  store::barline l = line("84 ", "A=2000000000 B=2000000000");
  // An earlier result that must survive, in contrast to the loops without a spacing, where the old
  // lengths are cleared.
  l.taglen = 480;
  std::int16_t out = 0;
  bending::computetagcutlengths(l, out);
  EXPECT_EQ(l.taglen, 480);
  // The deduction is taken from the tag length that was kept: 480 - 4 = 476.
  EXPECT_EQ(l.cutlen, 476);
}

TEST_F(taglength, SpiralLengths) {
  // 240 is 5 turns of 48. One flat turn is pi x 48 = 150.80; two of the five are flat, and the
  // other three climb the pitch of 12 at the root of 150.80² + 12² = 151.27 each. Together that is
  // 755.41, which the table stores as 755.
  EXPECT_NEAR(bending::spirallength(48, 12, 240), 755.406, 0.01);
  // A single turn is flat, so the pitch does not enter and the plain circumference remains.
  EXPECT_NEAR(bending::spirallength(48, 12, 48), 150.796, 0.001);
  // 4.5 turns count as 4 (halves to even).
  EXPECT_NEAR(bending::spirallength(48, 12, 216), bending::spirallength(48, 12, 192), 1e-9);
  EXPECT_NEAR(bending::rectspirallength(dims("A=48 B=144 C=12 H=40 J=48 K=60")), 1005.28, 0.01);
  // A count of turns beyond 32 bits leaves no length, not a wrapped one.
  bending::lengthstatus st = bending::lengthstatus::ok;
  EXPECT_EQ(bending::taglengthbytype("SPR", dims("A=2000000000 B=2000000000 H=1 K=1"), 2.5, &st),
            0);
  EXPECT_EQ(st, bending::lengthstatus::overflow);
}

}  // namespace
