/*
 * Checks how missing bend dimensions are filled in, from a single right triangle up to a whole
 * type solved through benddimensionswrap. The first tests call the helpers directly on a dimension
 * array or a type name. The solverframe tests register a shape with triangles and formulas, give
 * some dimensions as text and look at the solved array. Zero stands for an empty slot, and an out
 * flag of -1 reports a triangle that cannot exist.
 */
#include "bending/lengths/solver.h"

#include <gtest/gtest.h>

#include "bending/lengths/linelengths.h"
#include "bending/lengthstestsupport.h"
#include "core/basic.h"

namespace {

using namespace lengthstest;
using namespace bending::dimslot;

// One triangle before and after solving. The test puts h, a and b into slots C, H and K, and 0
// marks a side that is not given.
struct trianglecase {
  const char* note;
  std::int32_t h, a, b;        // hypotenuse, first leg, second leg before
  std::int32_t eh, ea, eb;     // after
  std::int16_t outflag;        // after
};

// GoogleTest finds this overload through the namespace of the type and prints the note for a
// failing case instead of its raw bytes.
void PrintTo(const trianglecase& c, std::ostream* os) { *os << c.note; }

// Sides are whole numbers, so rounding can make a leg equal the hypotenuse: legs 100 and 5 give
// 100.12, which rounds to 100 and is raised to 101. A leg given equal to the hypotenuse is
// replaced if the other leg is known, as 50, 50, 30 becomes 50, 40, 30. With the other leg empty
// there is nothing to work from, and the triangle is flagged.
const trianglecase trianglecases[] = {
    {"legs 3 and 4", 0, 3, 4, 5, 3, 4, 0},
    {"a hypotenuse equal to a leg gets one more", 0, 100, 5, 101, 100, 5, 0},
    {"a first leg equal to the hypotenuse gets one less", 100, 0, 1, 100, 99, 1, 0},
    {"second leg from hypotenuse and first leg", 13, 5, 0, 13, 5, 12, 0},
    {"a leg as long as the hypotenuse cannot exist", 5, 0, 5, 5, 0, 5, -1},
    {"the second leg too", 5, 6, 0, 5, 6, 0, -1},
    {"a given leg equal to the hypotenuse is recomputed", 50, 50, 30, 50, 40, 30, 0},
    {"so is a second leg", 50, 40, 50, 50, 40, 30, 0},
    {"a consistent triangle stays", 50, 40, 30, 50, 40, 30, 0},
    {"two empty slots change nothing", 0, 0, 30, 0, 0, 30, 0},
};

class righttriangle : public ::testing::TestWithParam<trianglecase> {};

TEST_P(righttriangle, FillsTheOneEmptySlot) {
  const trianglecase& c = GetParam();
  bending::dimarray d{};
  d[C] = c.h;
  d[H] = c.a;
  d[K] = c.b;
  std::int16_t keep = 0, out = 0;
  bending::solverighttriangle(d, C, H, K, keep, out);
  EXPECT_EQ(d[C], c.eh);
  EXPECT_EQ(d[H], c.ea);
  EXPECT_EQ(d[K], c.eb);
  EXPECT_EQ(out, c.outflag);
}

INSTANTIATE_TEST_SUITE_P(cases, righttriangle, ::testing::ValuesIn(trianglecases));

TEST(righttrianglekeep, AnEmptyCIsLeftWhileTheFlagIsSet) {
  bending::dimarray d{};
  d[H] = 3;
  d[K] = 4;
  // The keep flag is passed by reference and carries over from one call to the next, so the order
  // of the three calls below matters.
  std::int16_t keep = -1, out = 0;
  bending::solverighttriangle(d, C, H, K, keep, out);
  EXPECT_EQ(d[C], 0);
  EXPECT_EQ(keep, -1);
  // A triangle with another hypotenuse clears the flag and is solved.
  d[E] = 0;
  bending::solverighttriangle(d, E, H, K, keep, out);
  EXPECT_EQ(d[E], 5);
  EXPECT_EQ(keep, 0);
  // The same call that left C empty at first now fills it, because solving for E has set keep to
  // 0.
  bending::solverighttriangle(d, C, H, K, keep, out);
  EXPECT_EQ(d[C], 5);
}

TEST(relativechange, IsSymmetricAndRelativeToTheLarger) {
  // Both orders divide the difference of 1 by 100; dividing by the smaller value would give about
  // 0.0101.
  EXPECT_FLOAT_EQ(bending::relativechange(100, 99), 0.01f);
  EXPECT_FLOAT_EQ(bending::relativechange(99, 100), 0.01f);
  EXPECT_EQ(bending::relativechange(7, 7), 0.0f);
}

TEST(leadingnumber, OfTheTypesTheRulesKeyOn) {
  EXPECT_EQ(bending::leadingnumberoftype("7B"), 7);
  EXPECT_EQ(bending::leadingnumberoftype("22A"), 22);
  EXPECT_EQ(bending::leadingnumberoftype("36B"), 36);
  EXPECT_EQ(bending::leadingnumberoftype("9E"), 9);
  EXPECT_EQ(bending::leadingnumberoftype("3D"), 3);
  EXPECT_EQ(bending::leadingnumberoftype("T50"), 0);
  EXPECT_EQ(bending::leadingnumberoftype("12C"), 0);
  EXPECT_EQ(bending::leadingnumberoftype("5B"), 0);
  // Digits alone, the exponent letter and a number too long for 16 bits.
  EXPECT_EQ(bending::leadingnumberoftype("17"), 17);
  EXPECT_EQ(bending::leadingnumberoftype("084"), 84);
  // Between digits the D is an exponent, 1 times ten squared, unlike the plain suffix in "3D".
  EXPECT_EQ(bending::leadingnumberoftype("1D2"), 100);
  EXPECT_EQ(bending::leadingnumberoftype("99999"), 0);
  // Digits and then a letter are read directly: the same as the number read of the text, an
  // exponent letter, a point or a blank included.
  for (const std::string t : {"9FX", "35A", "13b", "1E2", "2e1", "1.5A", "7 B", "0A", "9999Z"}) {
    std::int16_t read = 0;
    if (!core::tryint16(core::val(t), read)) read = 0;
    EXPECT_EQ(bending::leadingnumberoftype(t), read) << t;
  }
}

class solverframe : public lengthsfixture {
 protected:
  // Solves through the wrapper, as a line's computation does.
  static bending::dimarray solve(const std::string& type, const std::string& dimtext,
                                 std::int16_t* outflag = nullptr) {
    bending::dimarray d = dims(dimtext);
    // The wrapper takes the type by reference and may rename it, so it works on a copy; callers of
    // this helper do not see a changed type.
    std::string t = type;
    std::int16_t out = 0;
    bending::benddimensionswrap(5, t, d, out, 0, 0, 0);
    if (outflag) *outflag = out;
    return d;
  }
};

TEST_F(solverframe, ShapesTrianglesAndFormulasSolveTheType) {
  auto& s = addshape("ZZ1");
  // Lower case letters name the same slots as upper case ones, here and in the second formula.
  s.triangles[1] = "chk";
  s.dimformulas[1] = "O=B+D+K";
  s.dimformulas[2] = "d=c*2";  // a later slot that the first one reads on the second pass
  const auto d = solve("ZZ1", "H=3 K=4 B=10");
  EXPECT_EQ(d[C], 5);
  EXPECT_EQ(d[D], 10);
  // C is 5 from legs 3 and 4, so D becomes 10. O needs that D: 10 + 10 + 4 = 24, whereas a single
  // pass over the formulas would leave it at 14.
  EXPECT_EQ(d[O], 24);
}

TEST_F(solverframe, FormulaSlotsSkipZeroResultsAndNonLetters) {
  auto& s = addshape("ZZ2");
  // B - C is 0 here, and a zero result must not wipe out the 7 already in A. The next two slots
  // have a target that is no letter and a missing equals sign.
  s.dimformulas[1] = "A=B-C";
  s.dimformulas[2] = "1=B";
  s.dimformulas[3] = "G B";
  const auto d = solve("ZZ2", "A=7 B=5 C=5");
  EXPECT_EQ(d[A], 7);
  EXPECT_EQ(d[G], 0);
}

TEST_F(solverframe, TriangleSlotOfANonLetterUsesTheScratchSlot) {
  auto& s = addshape("ZZ3");
  s.triangles[1] = "CH1";
  bending::dimarray d = dims("C=13 H=5");
  std::string t = "ZZ3";
  std::int16_t out = 0;
  bending::benddimensionswrap(5, t, d, out, 0, 0, 0);
  // The third side would be 12, from 13 and 5. It belongs to no lettered dimension, so slot 0 must
  // not still hold it afterwards.
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[C], 13);
  EXPECT_EQ(d[H], 5);
}

TEST_F(solverframe, ImpossibleShapeTriangleSetsTheOutFlag) {
  auto& s = addshape("ZZ4");
  s.triangles[1] = "CHK";
  std::int16_t out = 0;
  const auto d = solve("ZZ4", "C=5 K=5", &out);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(d[H], 0);
}

TEST_F(solverframe, AGivenOSurvivesAChangeOfAtMostOnePercent) {
  auto& s = addshape("ZZ5");
  s.dimformulas[1] = "O=B";
  // The change is measured against the larger value: 1000 to 990 is exactly 0.01 and keeps the
  // given O, while 1000 to 1011 is 11/1011, about 0.0109, and takes the computed one. An O of 0
  // was not given, so there is nothing to keep.
  const struct {
    std::int32_t given, computed, kept;
  } cases[] = {{1000, 990, 1000}, {1000, 1010, 1000}, {1000, 1011, 1011},
               {1000, 989, 989},  {0, 990, 990}};
  for (const auto& c : cases) {
    const auto d =
        solve("ZZ5", "O=" + std::to_string(c.given) + " B=" + std::to_string(c.computed));
    EXPECT_EQ(d[O], c.kept) << c.given << " " << c.computed;
  }
}

TEST_F(solverframe, MetricDimensionsAreCutToFivesWhenAsked) {
  metric();
  settings::gs.parmsline362 = -1;
  auto d = solve("17", "A=1237 B=1232 C=1230");
  EXPECT_EQ(d[A], 1235);
  EXPECT_EQ(d[B], 1230);
  EXPECT_EQ(d[C], 1230);
  // The turns of a spiral are a count, not a length.
  d = solve("SP", "B=1237 D=7");
  EXPECT_EQ(d[B], 1235);
  EXPECT_EQ(d[D], 7);

  // This reset returns to imperial lengths and also clears the cut to fives, so that setting is
  // switched on again to show it has no effect there.
  settings::resetsettings();
  settings::gs.parmsline362 = -1;
  d = solve("17", "A=1237");
  EXPECT_EQ(d[A], 1237);
}

}  // namespace
