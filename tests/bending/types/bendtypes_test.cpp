/*
 * Checks the questions the program asks about a bend type: which dimension slots it uses, which
 * family it belongs to, which dimensions are counts, which letter triples form its triangles, and
 * whether it is known at all. Types added to the shapes table are consulted along with the
 * built-in tables and can override them. Several answers also depend on global settings, so the
 * fixture resets the globals around each test. Case handling differs between the functions, and
 * many cases exist to pin that down.
 */
#include "bending/types/bendtypes.h"

#include <gtest/gtest.h>

#include <set>

#include "bending/types/state.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

class BendTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  // A shop-defined type in the shapes table.
  static bending::shaperecord& addshape(const std::string& type) {
    bending::shaperecord r;
    r.bendtype = type;
    bending::bs.shapes.push_back(r);
    return bending::bs.shapes.back();
  }
};

// A letter has two numbers: its dimension slot and its field slot. They run in different orders
// after G: the dimension order is J, O, H, K, R, the field order H, K, O, J, R. So J is dimension
// 8 but field 25, and H is dimension 10 but field 22.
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
  // Empty text gives 1, the same as "A", so a nonzero index alone does not prove that a letter was
  // given. The field lookup returns 0 for it.
  EXPECT_EQ(bending::dimensionletterindex(""), 1);
  EXPECT_EQ(bending::dimletterindexab(""), 0);
}

TEST_F(BendTypes, NextDimensionAndUsedLettersFollowTheTypesLetters) {
  // H is written before J on purpose. The step goes by slot number and not by the order in the
  // text, so D (4) is followed by J (8), and H (10) comes after O (9).
  addshape("ZZ").dimletters = "ABCDHJOKR";
  struct tc {
    std::int16_t from, next;
  } cases[] = {{0, 1}, {4, 8}, {8, 9}, {9, 10}, {11, 12}, {12, 0}};
  for (const auto& c : cases) {
    std::int16_t n = c.from;
    EXPECT_EQ(bending::nextdimensionoftype("ZZ", n), c.next) << c.from;
    EXPECT_EQ(n, c.from);
  }
  // The start value is passed by reference: a negative one is set to 0 in the caller's variable
  // and the search begins at A, while the starts above stay as they were.
  std::int16_t negative = -3;
  EXPECT_EQ(bending::nextdimensionoftype("ZZ", negative), 1);
  EXPECT_EQ(negative, 0);

  EXPECT_TRUE(bending::dimletterusedbytype("ZZ", 8));   // J
  EXPECT_FALSE(bending::dimletterusedbytype("ZZ", 5));  // E
  EXPECT_FALSE(bending::dimletterusedbytype("ZZ", 0));
  EXPECT_FALSE(bending::dimletterusedbytype("ZZ", 13));
}

// A valid field holds each of the twelve letters exactly once, in any order. Length alone is not
// enough: "ABCDEFGJOHKA" has twelve characters but repeats A and lacks R.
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
  // Each case is copied because the check trims and upper-cases the text it is given, even though
  // its result is only yes or no.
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
  line.dim[12] = 5;  // R alone does not count
  line.dim[7] = 5;
  EXPECT_FALSE(bending::hasdimsjohk(line));
  // A fresh line for each slot shows that one nonzero value among J, O, H and K is enough by
  // itself.
  for (std::size_t slot : {8u, 9u, 10u, 11u}) {
    store::barline l;
    l.dim[slot] = 1;
    EXPECT_TRUE(bending::hasdimsjohk(l)) << slot;
  }
}

// Case and outer spaces are ignored here. A bare number or code is not a member of its lettered
// family: S4 is outside S4A to S4C, and 37 is outside 37A to 37C but pairs with 9A.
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
  // The 37 and 9A names stand for each other, and this one setting picks which is used.
  EXPECT_EQ(bending::type9aor37(), "37");
  settings::gs.parmsline289 = -1;
  EXPECT_EQ(bending::type9aor37(), "9A");
}

// The number is a dimension slot, so SPS with 4 asks about its D. A true answer means the value is
// a count and not a length, which is what keeps it from being rounded in roundlinetofives.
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

// Rounds down to a multiple of 5 and not to the nearest: 129 becomes 125. Negative values also go
// down, so -1234 becomes -1235, where an integer division that cuts toward zero would give -1230.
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

  // The copy is rounded while the job still has imperial lengths and must come back unchanged; the
  // original is kept for the metric half.
  store::barline imperial = line;
  bending::roundlinetofives(imperial);
  EXPECT_EQ(imperial.taglen, 1238);
  EXPECT_EQ(imperial.dim[1], 101);

  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  bending::roundlinetofives(line);
  EXPECT_EQ(line.taglen, 1235);
  EXPECT_EQ(line.cutlen, 1230);
  EXPECT_EQ(line.dim[1], 100);
  EXPECT_EQ(line.dim[4], 104);  // D of SP is a count
  EXPECT_EQ(line.dim[7], 105);
  EXPECT_EQ(line.dim[12], 110);
}

// The two sets are independent: 6A is in both, and 17 is in neither.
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

// The second argument picks a triangle, counted from 1, and the outputs are three dimension slots.
// T62 with 1 gives 2, 9, 5, which are B, O and E. A number below 1 or past the last triangle gives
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
    std::int32_t h = -1, a = -1, b = -1;
    bending::bendtypeset1(c.type, c.k, h, a, b);
    EXPECT_EQ(h, c.h) << c.type << " " << c.k;
    EXPECT_EQ(a, c.l1) << c.type << " " << c.k;
    EXPECT_EQ(b, c.l2) << c.type << " " << c.k;
  }
}

// With both switches on, 3A gains a second triangle on A, H and K, and 46 moves its first slot
// from E (5) to D (4). For 19 both triangles become B, H, K, so the same triple may come back
// twice.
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
  // Once the type is in the shapes table its built-in triangles are no longer used, so an unfilled
  // triangle 1 gives 0 instead of the built-in B.
  auto& r = addshape("T62");  // also a built-in type; its blank triangles win
  // Triples are trimmed and read without regard to case, so this one gives E, H, K as 5, 10, 11.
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
  // h still holds 1 from the call before, so the 0 shows that a triple of only two letters clears
  // the output.
  bending::bendtypeset1("T62", 5, h, a, b);
  EXPECT_EQ(h, 0);
}

// A numeric text is rounded half to even before the range check: 26.5 becomes 26 and is known,
// 27.5 becomes 28 and is not. Shapes table types match in any case, while a built-in code such as
// T3 must be in capitals.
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

TEST_F(BendTypes, SpecialBendNote) {
  const std::string note = "10-0   Special Bend Type - See special sketch";
  std::array<std::int32_t, 13> onlya{};
  // 480 quarter-inches are 10 feet, the length that "10-0" spells out.
  onlya[1] = 480;
  std::array<std::int32_t, 13> withb = onlya;
  withb[2] = 12;

  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "28", 1), "10-0");  // note switched off
  // The note needs all of these at once: this switch, a type that is not blank and not known, A as
  // the only filled dimension, and 1 as the last argument. Each case below breaks one of them and
  // must get its text back unchanged.
  settings::gs.parmsline363 = -1;
  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "28", 1), note);
  EXPECT_EQ(bending::specialbendtext("10-0", withb, "28", 1), "10-0");
  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "28", 2), "10-0");
  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "17", 1), "10-0");
  EXPECT_EQ(bending::specialbendtext("10-0", onlya, "  ", 1), "10-0");
  EXPECT_EQ(bending::specialbendtext("10-0", std::array<std::int32_t, 13>{}, "28", 1), "10-0");
}

// Going through each whole number from 0 to 120 pins both ends of each range, so gaps such as 28
// to 31, 38 and 73 are checked as well.
TEST_F(BendTypes, EveryNumberedTypeByItsRange) {
  // Known as plain numbers: 1-27, 32-37, 41-48, 71-72; a few more only as named codes.
  const std::set<int> named = {39, 40, 49, 74, 75, 80, 81, 82, 83, 84, 111, 112};
  for (int n = 0; n <= 120; ++n) {
    const bool known = (n >= 1 && n <= 27) || (n >= 32 && n <= 37) || (n >= 41 && n <= 48) ||
                       (n >= 71 && n <= 72) || named.count(n) > 0;
    EXPECT_EQ(bending::bendtypestandardcode(std::to_string(n)), known) << n;
  }
  EXPECT_TRUE(bending::bendtypestandardcode("555"));
  EXPECT_FALSE(bending::bendtypestandardcode("554"));
  EXPECT_FALSE(bending::bendtypestandardcode("-0.6"));  // -1
  EXPECT_FALSE(bending::bendtypestandardcode("0.4"));   // 0
  EXPECT_TRUE(bending::bendtypestandardcode("71.5"));   // 72
  EXPECT_TRUE(bending::bendtypestandardcode("72.5"));   // half to even: 72
  // 74 is known only as the named text "74", not as a value that rounds to it.
  EXPECT_FALSE(bending::bendtypestandardcode("73.5"));
  EXPECT_TRUE(bending::bendtypestandardcode(" 74 "));
}

// Named codes are matched exactly, so 12A is known and 12a is not. The type 3 codes are the
// exception, as 3f passes. Neighbours do not count either: T93 is known, T94 is not.
TEST_F(BendTypes, NamedCodesKeepTheirCase) {
  struct tc {
    const char* type;
    bool known;
  } cases[] = {
      {"12A", true},  {"12a", false}, {"S9H", true},  {"T99", true},  {"SPR", true},
      {"spr", false}, {"9FX", true},  {"9fx", false}, {"B14", true},  {"b14", false},
      {"LK9", true},  {"lk9", false}, {"HJ", true},   {"CU", true},   {"T93", true},
      {"T94", false}, {"S33", false}, {"SP1", false}, {"10C", false}, {"T41", false},
      {"3f", true},   {"15", true},   {" 3D ", true}, {"3E", false},  {"DTS", true},
      {"dts", false}, {"NLT", true},  {"TR2", true},
  };
  for (const auto& c : cases) EXPECT_EQ(bending::bendtypestandardcode(c.type), c.known) << c.type;
}

// Being in an angle set does not depend on being a known type: 10C and T41 are in the first set
// although bendtypestandardcode refuses them. A suffix is not inherited from the base number
// either, since 37 is in the second set and 37D is in neither.
TEST_F(BendTypes, AngleEntrySetsBeyondTheNumberedTypes) {
  struct tc {
    const char* type;
    bool set2, set3;
  } cases[] = {
      {"P", true, false},     {"RLX", true, false},  {"TR2", true, false},  {"10C", true, false},
      {"T41", true, false},   {"T64", true, false},  {"S3B", true, false},  {"s2d", true, false},
      {"36B", true, false},   {"T9B", true, false},  {"46B", true, true},   {"46C", true, true},
      {"T24", false, true},   {"83", false, true},   {"82A", false, true},  {"4C", false, true},
      {"23A", false, true},   {"S9R", false, false}, {"2", false, false},   {"T1", false, false},
      {"S4A", false, false},  {"RL", true, false},   {"37D", false, false}, {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bending::bendtypeset2(c.type), c.set2) << c.type;
    EXPECT_EQ(bending::bendtypeset3(c.type), c.set3) << c.type;
  }
}

TEST_F(BendTypes, TrianglesOfEveryRowOfTheBuiltInTable) {
  // Triples as letters ("" for none), one or two types of each row.
  struct tc {
    const char* type;
    const char* t1;
    const char* t2;
    const char* t3;
  } cases[] = {
      {"T48", "EHK", "", ""},    {"T92", "EHK", "", ""},    {"S2B", "AHK", "", ""},
      {"10C", "AHK", "", ""},    {"S2C", "AHK", "GJR", ""}, {"3E", "CHK", "", ""},
      {"T61", "CHK", "", ""},    {"T62", "BOE", "CHK", "DRJ"}, {"T93", "EFD", "BCR", ""},
      {"5B", "BHK", "", ""},     {"T52", "BHK", "", ""},    {"S3B", "AHK", "GHK", ""},
      {"S9H", "DHK", "FJR", ""}, {"T91", "DHK", "FJR", ""}, {"46B", "AHK", "EJR", ""},
      {"48A", "BHK", "CJR", ""}, {"T58", "BHK", "CJR", ""}, {"48C", "BHK", "EJR", ""},
      {"S9P", "BHK", "EJR", ""}, {"33B", "CHK", "EJR", ""}, {"25", "CHK", "EHK", ""},
      {"4B", "CHK", "EHK", ""},  {"RLY", "CHK", "", ""},    {"T3P", "CHK", "", ""},
      {"S27", "BHK", "FJR", ""}, {"T7D", "CHK", "DJR", ""}, {"S29", "CHK", "DJR", ""},
      {"T7F", "BHK", "DJR", ""}, {"S9U", "BHK", "DJR", ""}, {"T7E", "DHK", "EJR", ""},
      {"12", "DHK", "", ""},     {"S9Q", "DHK", "", ""},    {"T64", "DHK", "", ""},
      {"19", "BHF", "DKJ", ""},  {"T90", "CHK", "FJR", ""}, {"T37", "CHK", "DHK", ""},
      {"7D", "CHK", "EHJ", ""},  {"34", "BHK", "DJF", ""},  {"35B", "DHK", "ERF", ""},
      {"46", "EHK", "", ""},     {"T11", "EHK", "", ""},    {"T38", "FHK", "", ""},
      {"72A", "FHK", "", ""},    {"T88", "DHK", "FHK", ""}, {"S9E", "DHK", "FHK", ""},
      {"T40", "EHK", "FJR", ""}, {"S30", "EHK", "BJR", ""}, {"T44", "CHK", "BJR", ""},
      {"T63", "CHK", "CHK", ""}, {"17", "", "", ""},        {"S4A", "", "", ""},
      {"9", "", "", ""},
  };
  // A letter's place in this text, counted from 1, is its dimension slot, so "BOE" is expected as
  // 2, 9, 5.
  const std::string order = "ABCDEFGJOHKR";
  auto position = [&order](const char* triple, std::size_t i) {
    // An empty triple stands for a missing triangle and is expected as 0 in all three outputs.
    return std::string(triple).empty() ? 0 : static_cast<std::int32_t>(order.find(triple[i]) + 1);
  };
  for (const auto& c : cases) {
    // Padded with empty triples to five, so asking past a type's last triangle is checked for each
    // row too.
    const char* triples[] = {c.t1, c.t2, c.t3, "", ""};
    for (std::int32_t k = 1; k <= 5; ++k) {
      // Starting at -1 makes an output that was never written differ from the expected 0.
      std::int32_t h = -1, a = -1, b = -1;
      bending::bendtypeset1(c.type, k, h, a, b);
      const char* want = triples[k - 1];
      EXPECT_EQ(h, position(want, 0)) << c.type << " " << k;
      EXPECT_EQ(a, position(want, 1)) << c.type << " " << k;
      EXPECT_EQ(b, position(want, 2)) << c.type << " " << k;
    }
  }
}

}  // namespace
