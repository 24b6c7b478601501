/*
 * Pins down how bend types and dimension letters are classified, rounded and looked up, mostly by
 * running a table of inputs through one or two functions. The answers depend on two shared global
 * states, settings::gs and bending::bs, and several tests change a flag or add a shape before
 * asking. The fixture resets both states around each test, so the tests can run in any order.
 * Dimension letters are passed as positions 1 to 12 in the order A to G, J, O, H, K, R, and flags
 * are on at -1 and off at 0.
 */
#include "bending/bendtypes.h"

#include <gtest/gtest.h>

#include "bending/state.h"
#include "settings/state.h"

namespace {

class BendTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    settings::resetsettings();
    bending::resetbendingstate();
  }
  // The reset is repeated here so that a flag or shape left by the last test cannot reach other
  // suites in the same program.
  void TearDown() override {
    settings::resetsettings();
    bending::resetbendingstate();
  }
  // A shop-defined type in the shapes table.
  static bending::shaperecord& addshape(const std::string& type) {
    // The record goes into the table first and the caller fills in its letters or triangles
    // through the returned reference. Finish with that reference before adding another shape,
    // because growing the table may move the records.
    bending::shaperecord r;
    r.bendtype = type;
    bending::bs.shapes.push_back(r);
    return bending::bs.shapes.back();
  }
};

// The two lookups number the letters differently: J is position 8 but field slot 25, and O is
// position 9 but slot 24. They also read longer text differently: "GJ" gives 7, the position of
// its first letter, but no field slot. Lower case letters match in neither.
TEST_F(BendTypes, LetterPositions) {
  struct tc {
    std::string letter;
    std::int16_t index, fieldslot;
  } cases[] = {
      {"A", 1, 15}, {"B", 2, 16}, {"G", 7, 21}, {"J", 8, 25}, {"O", 9, 24}, {"H", 10, 22},
      {"K", 11, 23}, {"R", 12, 26}, {"a", 0, 0},  {"g", 0, 0},  {"Z", 0, 0},  {"GJ", 7, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bending::dimensionletterindex(c.letter), c.index) << c.letter;
    EXPECT_EQ(bending::dimletterindexab(c.letter), c.fieldslot) << c.letter;
  }
  // Empty text gives the same position as A, not the 0 of an unknown letter, so a caller of
  // dimensionletterindex has to tell blank input apart itself.
  EXPECT_EQ(bending::dimensionletterindex(""), 1);
  EXPECT_EQ(bending::dimletterindexab(""), 0);
}

// The type leaves out E, F and G, so the step from 4 (D) goes straight to 8 (J), and 12 (R) ends
// the walk with 0. The order in which the letters are written does not matter: ZZ has H before J,
// yet 8 still comes before 10.
TEST_F(BendTypes, NextDimensionAndUsedLettersFollowTheTypesLetters) {
  addshape("ZZ").dimletters = "ABCDHJOKR";
  struct tc {
    std::int16_t from, next;
  } cases[] = {{0, 1}, {4, 8}, {8, 9}, {9, 10}, {11, 12}, {12, 0}};
  for (const auto& c : cases) {
    std::int16_t n = c.from;
    EXPECT_EQ(bending::nextdimensionoftype("ZZ", n), c.next) << c.from;
    EXPECT_EQ(n, c.from);
  }
  // The start position is passed by reference: a negative one is set to 0 in the caller's variable
  // and the walk begins at the first letter, while the starts in the table above come back
  // unchanged.
  std::int16_t negative = -3;
  EXPECT_EQ(bending::nextdimensionoftype("ZZ", negative), 1);
  EXPECT_EQ(negative, 0);

  EXPECT_TRUE(bending::dimletterusedbytype("ZZ", 8));   // J
  EXPECT_FALSE(bending::dimletterusedbytype("ZZ", 5));  // E
  // Positions outside 1 to 12 count as unused.
  EXPECT_FALSE(bending::dimletterusedbytype("ZZ", 0));
  EXPECT_FALSE(bending::dimletterusedbytype("ZZ", 13));
}

// A valid field holds each of the twelve letters exactly once, in whatever order. The check also
// trims and upper-cases the text in place, so the second case comes back changed.
TEST_F(BendTypes, ValidLettersField) {
  struct tc {
    std::string text, after;
    bool valid;
  } cases[] = {
      {"RKHOJGFEDCBA", "RKHOJGFEDCBA", true},
      {" abcdefgjohkr ", "ABCDEFGJOHKR", true},
      {"ABCDEFGJOHKA", "ABCDEFGJOHKA", false},  // A twice, R missing
      {"ABCDEFGJOHK", "ABCDEFGJOHK", false},
      {"ABCDEFGJOHKRR", "ABCDEFGJOHKRR", false},
  };
  // Each case is copied because the call writes to the text it is given.
  for (auto c : cases) {
    EXPECT_EQ(bending::isvalidlettersfield(c.text), c.valid) << c.after;
    EXPECT_EQ(c.text, c.after);
  }
}

TEST_F(BendTypes, BentLinesAndJohkDimensions) {
  store::barline line;
  EXPECT_FALSE(bending::linehasbendtype(line));  // a cleared line holds NULs
  line.typ = "   ";
  EXPECT_FALSE(bending::linehasbendtype(line));
  line.typ = "17 ";
  EXPECT_TRUE(bending::linehasbendtype(line));

  EXPECT_FALSE(bending::hasdimsjohk(line));
  // Slots 8 to 11 hold J, O, H and K. The neighbours on both sides, 7 (G) and 12 (R), are filled
  // here to catch a range that is one too wide.
  line.dim[12] = 5;  // R alone does not count
  line.dim[7] = 5;
  EXPECT_FALSE(bending::hasdimsjohk(line));
  // A fresh line for each slot shows that one of the four dimensions is enough on its own.
  for (std::size_t slot : {8u, 9u, 10u, 11u}) {
    store::barline l;
    l.dim[slot] = 1;
    EXPECT_TRUE(bending::hasdimsjohk(l)) << slot;
  }
}

// Family checks ignore case and outer blanks, and they match whole type names: 3E is outside the
// family of 3A and 3D, and S4 and 9 need their letter.
TEST_F(BendTypes, Families) {
  struct tc {
    const char* type;
    bool fam3, s4abc, t37abc, t37or9a;
  } cases[] = {
      {"3A", true, false, false, false},   {" 3d ", true, false, false, false},
      {"15", true, false, false, false},   {"3E", false, false, false, false},
      {"s4b", false, true, false, false},  {"S4", false, false, false, false},
      {"37C", false, false, true, false},  {"37", false, false, false, true},
      {"9a", false, false, false, true},   {"9", false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bending::istype3family(c.type), c.fam3) << c.type;
    EXPECT_EQ(bending::istypes4abc(c.type), c.s4abc) << c.type;
    EXPECT_EQ(bending::istype37abc(c.type), c.t37abc) << c.type;
    EXPECT_EQ(bending::istype37or9a(c.type), c.t37or9a) << c.type;
  }
  EXPECT_EQ(bending::type9aor37(), "37");
  // This setting decides which of the two names, 37 or 9A, the program uses for the type.
  settings::gs.parmsline289 = -1;
  EXPECT_EQ(bending::type9aor37(), "9A");
}

// A true answer means the dimension is a count rather than a length, so it must not be rounded or
// converted as one. Outer blanks are ignored but case is not, unlike in the family checks: SPR has
// counts in slots 1, 2, 4, 6 and 8, and spr has none in slot 1.
TEST_F(BendTypes, CountDimensionsAreCaseSensitive) {
  struct tc {
    const char* type;
    std::int32_t n;
    bool count;
  } cases[] = {
      {"9FX", 8, true}, {"9FX", 4, false}, {"T99", 4, true}, {" SP ", 4, true}, {"SPS", 4, true},
      {"SPS", 1, false}, {"SPR", 1, true}, {"SPR", 2, true}, {"SPR", 4, true}, {"SPR", 6, true},
      {"SPR", 8, true}, {"SPR", 3, false}, {"spr", 1, false}, {"9fx", 8, false}, {"17", 4, false},
  };
  for (const auto& c : cases) EXPECT_EQ(bending::isnonlengthdimension(c.type, c.n), c.count) << c.type << " " << c.n;
}

// Rounding goes down to a multiple of five, not to the nearest one: 129 becomes 125. Negative
// values also go down, away from zero, so -1234 becomes -1235.
TEST_F(BendTypes, RoundToFives) {
  struct tc {
    std::int32_t in, out;
  } cases[] = {{125, 125}, {129, 125}, {127, 125}, {123, 120}, {130, 130}, {0, 0}, {4, 0}, {5, 5}, {9, 5}, {-1234, -1235}, {-1230, -1230}};
  for (const auto& c : cases) EXPECT_EQ(bending::roundtofives(c.in), c.out) << c.in;
}

TEST_F(BendTypes, RoundLineToFivesInMetricOnlyAndSparesCounts) {
  store::barline line;
  line.typ = "SP ";
  line.taglen = 1238;
  line.cutlen = 1233;
  for (std::size_t i = 1; i <= 12; ++i) line.dim[i] = static_cast<std::int32_t>(100 + i);

  // The copy is rounded under the settings left by the reset, which are imperial, and must keep
  // its values.
  store::barline imperial = line;
  bending::roundlinetofives(imperial);
  EXPECT_EQ(imperial.taglen, 1238);
  EXPECT_EQ(imperial.dim[1], 101);

  // Imperial and metric are two separate flags, so both are changed together.
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  bending::roundlinetofives(line);
  EXPECT_EQ(line.taglen, 1235);
  EXPECT_EQ(line.cutlen, 1230);
  EXPECT_EQ(line.dim[1], 100);
  // Slot 4 keeps 104 where a length would have become 100.
  EXPECT_EQ(line.dim[4], 104);  // D of SP is a count
  EXPECT_EQ(line.dim[7], 105);
  EXPECT_EQ(line.dim[12], 110);
}

// The two sets are independent: 6A belongs to both, 17 to neither.
TEST_F(BendTypes, AngleEntrySets) {
  struct tc {
    const char* type;
    bool set2, set3;
  } cases[] = {
      {"37", false, true}, {"22", false, true}, {"S34", false, true}, {"12", true, false},
      {" t3c ", true, false}, {"6A", true, true}, {"T93", true, false}, {"17", false, false},
      {"1", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bending::bendtypeset2(c.type), c.set2) << c.type;
    EXPECT_EQ(bending::bendtypeset3(c.type), c.set3) << c.type;
  }
}

// Each triangle is answered as three letter positions: T62's first gives 2, 9 and 5, which are B,
// O and E. A triangle number of 0, one past the type's last, or a type without triangles gives
// three zeros.
TEST_F(BendTypes, BuiltInTriangles) {
  struct tc {
    const char* type;
    std::int32_t k, h, l1, l2;
  } cases[] = {
      {"T62", 1, 2, 9, 5},  {"T62", 2, 3, 10, 11}, {"T62", 3, 4, 12, 8}, {"T62", 4, 0, 0, 0},
      {"t48", 1, 5, 10, 11}, {"S2C", 2, 7, 8, 12},  {"3", 2, 5, 10, 11},  {"3A", 1, 3, 10, 11},
      {"3A", 2, 0, 0, 0},   {"19", 1, 2, 10, 6},   {"19", 2, 4, 11, 8},  {"35A", 2, 5, 12, 6},
      {"46", 1, 5, 10, 11}, {"T11", 1, 5, 10, 11}, {"17", 1, 0, 0, 0},   {"T62", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that the call itself writes the zeros when there is no triangle.
    std::int32_t h = -1, a = -1, b = -1;
    bending::bendtypeset1(c.type, c.k, h, a, b);
    EXPECT_EQ(h, c.h) << c.type << " " << c.k;
    EXPECT_EQ(a, c.l1) << c.type << " " << c.k;
    EXPECT_EQ(b, c.l2) << c.type << " " << c.k;
  }
}

// With both flags on, some built-in answers differ from those in the test above: 3A gains a second
// triangle, and the first side of 46 moves from 5 to 4. Both are set at once, so these cases do
// not show which flag causes which change.
TEST_F(BendTypes, TrianglesChangeWithArcConventionAndSiteVariant) {
  settings::gs.parmsline289 = -1;
  settings::gs.isvariant101 = -1;
  struct tc {
    const char* type;
    std::int32_t k, h, l1, l2;
  } cases[] = {
      {"3A", 2, 1, 10, 11}, {"19", 1, 2, 10, 11}, {"19", 2, 2, 10, 11}, {"35", 1, 4, 8, 9},
      {"35B", 2, 5, 12, 11}, {"46", 1, 4, 10, 11}, {"T11", 1, 3, 10, 11},
  };
  for (const auto& c : cases) {
    std::int32_t h = 0, a = 0, b = 0;
    bending::bendtypeset1(c.type, c.k, h, a, b);
    EXPECT_EQ(h, c.h) << c.type << " " << c.k;
    EXPECT_EQ(a, c.l1) << c.type << " " << c.k;
    EXPECT_EQ(b, c.l2) << c.type << " " << c.k;
  }
}

TEST_F(BendTypes, ShapesFileTypeAnswersFromItsOwnTriangles) {
  auto& r = addshape("T62");  // also a built-in type; its blank triangles win
  // Triangle text is read without regard to case or outer blanks, so this one gives E, H and K, or
  // 5, 10 and 11.
  r.triangles[2] = " ehk";
  r.triangles[4] = "AHK";
  r.triangles[5] = "AH";
  std::int32_t h = 0, a = 0, b = 0;
  bending::bendtypeset1("t62", 1, h, a, b);
  EXPECT_EQ(h, 0);
  bending::bendtypeset1("T62", 2, h, a, b);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 11);
  bending::bendtypeset1("T62", 4, h, a, b);
  EXPECT_EQ(h, 1);
  // Two letters do not make a triangle, so the answer is 0 although A and H are valid letters.
  bending::bendtypeset1("T62", 5, h, a, b);
  EXPECT_EQ(h, 0);
}

// Numeric types are judged by value, so 12.0 counts as 12. Case matters for some built-in names
// (RL is known, rl is not), while a type from the shapes table matches in either case.
TEST_F(BendTypes, KnownAndSpecialTypes) {
  addshape("zq");
  struct tc {
    std::string type;
    bool known;
  } cases[] = {
      {"12", true},   {" 12 ", true},  {"12.0", true}, {"28", false}, {"0", false},
      {"1.5", true},  {"27.5", false}, {"26.5", true}, {"38", false}, {"39", true},
      {"555", true},  {"73", false},   {"72", true},   {"T3", true},  {"t3", false},
      {"3a", true},   {"RL", true},    {"rl", false},  {"DTS", true}, {"ZQ", true},
      {"Zq", true},   {"", false},     {"XX", false},  {"S9H", true}, {"s9h", false},
  };
  for (const auto& c : cases) EXPECT_EQ(bending::bendtypestandardcode(c.type), c.known) << "'" << c.type << "'";
}

// The note needs everything at once: the setting on, a type that is neither blank nor known, A as
// the only dimension, and 1 as the last argument. Each call after the matching one breaks a single
// condition and gets its text back unchanged.
TEST_F(BendTypes, SpecialBendNote) {
  const std::string note = "10-0   Special Bend Type - See special sketch";
  std::array<std::int32_t, 13> onlya{};
  onlya[1] = 480;
  std::array<std::int32_t, 13> withb = onlya;
  withb[2] = 12;

  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "28", 1), "10-0");  // note switched off
  settings::gs.parmsline363 = -1;
  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "28", 1), note);
  EXPECT_EQ(bending::specialbendtext("10-0", withb, "28", 1), "10-0");
  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "28", 2), "10-0");
  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "17", 1), "10-0");
  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "  ", 1), "10-0");
  EXPECT_EQ(bending::specialbendtext("10-0", std::array<std::int32_t, 13>{}, "28", 1), "10-0");
}

}  // namespace
