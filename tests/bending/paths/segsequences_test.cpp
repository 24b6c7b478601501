#include "bending/paths/barpath.h"
#include "bending/paths/segsequences.h"
#include "bending/types/bendtypes.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bending/sequences/devlength.h"
#include "bending/types/bendtypes.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"

namespace {

using dims = std::map<char, std::int32_t>;

class segsequences : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    testsupport::resetglobals();
    core::savedimperiallengths = core::flagfalse;
  }

  // A bar's field array with millimetre dimension texts, or feet-inch fields when imperial.
  static std::vector<std::string> fields(const dims& d, bool imperial = false) {
    std::vector<std::string> f(39);
    for (const auto& [letter, value] : d) {
      const auto i = static_cast<std::size_t>(bending::dimletterindexab(std::string(1, letter)));
      f[i] = imperial ? bending::sequencedimensionfield(value) : std::to_string(value);
    }
    return f;
  }

  // Letters, directions run together, then the angles, blank-separated; an empty entry shows
  // as "_".
  static std::string shown(const std::string& letters, const std::vector<std::string>& dirs,
                           const std::vector<std::string>& angles) {
    std::string s = letters + " ";
    for (std::size_t k = 1; k < dirs.size(); ++k) s += dirs[k];
    for (std::size_t k = 1; k < angles.size(); ++k) s += " " + (angles[k].empty() ? "_" : angles[k]);
    return s;
  }

  static std::string special(const std::string& type, const dims& d, bool imperial = false) {
    std::string letters;
    std::vector<std::string> dirs, angles;
    const auto f = fields(d, imperial);
    bending::specialtypesegments(type, f, letters, dirs, angles);
    EXPECT_EQ(dirs.size(), letters.size()) << type;
    EXPECT_EQ(angles.size(), letters.size()) << type;
    if (!dirs.empty()) {
      EXPECT_EQ(dirs[0], "") << type;
    }
    if (!angles.empty()) {
      EXPECT_EQ(angles[0], "") << type;
    }
    return shown(letters, dirs, angles);
  }
};

struct rowcase {
  const char* type;
  dims d;
  const char* expected;
};

// Dimensions in millimetres: sine 0.5 gives 30 degrees, 0.6 gives 37 (36.87), 0.766 gives 50.
TEST_F(segsequences, rowsofthefirsttable) {
  const rowcase cases[] = {
      {"T7G", {{'D', 1000}, {'K', 500}}, "ABCDEG 22222 135 090 060 120 135"},
      // No K, or K longer than D: no slope, so both middle bends are square.
      {"T7G", {{'D', 1000}}, "ABCDEG 22222 135 090 090 090 135"},
      {"T7G", {{'D', 1000}, {'K', 1200}}, "ABCDEG 22222 135 090 090 090 135"},
      // K equal to D counts as one unit shorter.
      {"T7G", {{'D', 1000}, {'K', 1000}}, "ABCDEG 22222 135 090 003 177 135"},
      {"UX", {}, "AAB 11 090 090"},
      {"42", {}, "BCDEF 1111 090 090 090 090"},
      {"43", {}, "BCDEF 1111 090 090 090 090"},
      {"49", {}, "ABRD 211 090 000 090"},
      {"14", {{'B', 1000}, {'H', 500}, {'D', 1000}, {'K', 600}}, "ABCDE 1111 060 030 037 053"},
      // The first bend may exceed a right angle: 180 less the slope of K on B.
      {"74C", {{'B', 1000}, {'K', 500}, {'C', 1000}, {'R', 600}}, "ABCG 121 150 113 053"},
      {"74D", {{'B', 1000}, {'K', 500}, {'C', 1000}, {'R', 600}}, "ABCG 121 060 113 053"},
      {"74E", {{'B', 1000}, {'H', 500}, {'C', 1000}, {'J', 600}}, "ABCG 222 150 067 143"},
      // Bend 3 of T62 is b - c: negative when c is steeper, written with its sign.
      {"T62", {{'C', 1000}, {'H', 500}, {'D', 1000}, {'R', 766}}, "ABCD 121 090 060 -20"},
      {"T62", {{'C', 1000}, {'H', 500}, {'D', 1000}, {'R', 574}}, "ABCD 121 090 060 0-5"},
      {"T62", {{'C', 1000}, {'H', 500}, {'D', 1000}, {'R', 500}}, "ABCD 121 090 060 000"},
      {"T18", {{'C', 1000}, {'H', 500}, {'D', 1000}, {'J', 600}}, "ABCDEFG 111111 090 030 097 053 090 090"},
      {"S25", {{'D', 1000}, {'J', 500}, {'C', 1000}, {'K', 600}}, "DCBCD 1221 067 127 127 067"},
      {"S9L", {{'D', 1000}, {'H', 500}}, "ABCDG 1112 135 090 150 240"},
  };
  for (const auto& c : cases) EXPECT_EQ(special(c.type, c.d), c.expected) << c.type;
}

TEST_F(segsequences, rowsofthesecondtable) {
  const rowcase cases[] = {
      {"H12", {{'B', 1000}, {'H', 500}}, "ABCDE 1111 180 030 090 090"},
      {"H13", {{'B', 1000}, {'H', 500}}, "ABCDE 1122 180 030 090 090"},
      {"H14", {{'B', 1000}, {'H', 500}}, "ABCDE 1122 090 030 090 090"},
      {"H15", {{'B', 1000}, {'K', 500}}, "ABCDEG 22111 060 030 090 090 180"},
      {"H16", {{'B', 1000}, {'K', 500}}, "ABCDEG 11111 180 030 090 090 090"},
      {"36A", {{'C', 1000}, {'H', 500}}, "BCD 12 150 150"},
      {"36B", {{'C', 1000}, {'H', 500}}, "BCDEFG 12211 150 150 090 090 090"},
      {"3E", {{'C', 1000}, {'H', 500}}, "ABCDCECFCGA 2122112212 090 030 030 030 030 030 030 030 030 090"},
      {"TR1", {{'C', 1000}}, "BCR 21 000 000"},
      {"TR2", {{'C', 1000}, {'H', 500}}, "ABCR 221 090 030 030"},
      {"S9T", {{'B', 1000}, {'H', 500}, {'D', 1000}, {'J', 600}}, "ABCD 222 030 150 037"},
      {"S9U", {{'B', 1000}, {'H', 500}, {'D', 1000}, {'J', 600}}, "ABCD 111 150 030 037"},
      // Bends set in the order 1, 2, 3, 6, 5, 4: bend 4 reads the two after it.
      {"S34", {{'B', 1000}, {'H', 500}, {'F', 1000}, {'K', 500}}, "ABCDEFG 111111 060 030 000 000 030 060"},
      {"S34", {{'B', 1000}, {'H', 500}, {'C', 1000}, {'J', 600}, {'F', 1000}, {'K', 600}},
       "ABCDEFG 111111 060 0-7 030 000 037 053"},
      {"T45", {{'C', 1000}, {'H', 500}, {'D', 1000}, {'R', 600}},
       "ABCDEDCA 1111111 090 150 053 -23 -23 053 150"},
      // T7D: the fourth bend only while the slope of D is below that of C.
      {"T7D", {{'C', 1000}, {'H', 600}, {'D', 1000}, {'J', 500}}, "ABCDEFG 222222 090 037 030 113 090 090"},
      {"T7D", {{'C', 1000}, {'H', 500}, {'D', 1000}, {'J', 500}}, "ABCDEFG 222222 090 030 030 _ 090 090"},
      {"T7D", {{'C', 1000}, {'H', 500}, {'D', 1000}, {'J', 600}}, "ABCDEFG 222222 090 030 037 _ 090 090"},
      // T47 and T58: inner bends only when K on B is steeper than R on C.
      {"T47", {{'B', 1000}, {'K', 500}}, "ABCDEFG 212222 180 030 090 090 090 090"},
      {"T58", {{'B', 1000}, {'K', 500}}, "ABCDEFG 212122 180 030 090 090 090 090"},
      {"T47", {{'B', 1000}, {'K', 500}, {'C', 1000}, {'R', 500}}, "ABCDEFG 212222 180 _ _ _ _ _"},
      {"T58", {{'C', 1000}, {'R', 500}}, "ABCDEFG 212122 180 _ _ _ _ _"},
  };
  for (const auto& c : cases) EXPECT_EQ(special(c.type, c.d), c.expected) << c.type;
}

// 4A: the end legs A and G slope across O - R; the middle bends follow C on H.
TEST_F(segsequences, type4aendanglesfromtheoveralldimensions) {
  const dims base = {{'O', 1200}, {'R', 1000}, {'C', 1000}, {'H', 500}};
  auto with = [&](const dims& more) {
    dims d = base;
    for (const auto& [k, v] : more) d[k] = v;
    return d;
  };
  const rowcase cases[] = {
      // Both legs share the offset of 200: cos = 100/200 and 100/400.
      {"4A", with({{'A', 200}, {'G', 400}}), "ABCDEFG 221122 060 030 030 030 030 076"},
      // Only one leg: it takes the whole offset.
      {"4A", with({{'A', 400}}), "ABCDEFG 221122 060 030 030 030 030 000"},
      {"4A", with({{'G', 400}}), "ABCDEFG 221122 000 030 030 030 030 060"},
      // A leg not longer than its share has no slope.
      {"4A", with({{'A', 150}}), "ABCDEFG 221122 000 030 030 030 030 000"},
      // A negative leg gives a ratio without an arc cosine: that bend stays straight.
      {"4A", with({{'A', -50}, {'G', 400}}), "ABCDEFG 221122 000 030 030 030 030 076"},
      // No offset, or no R: the row ends with the middle bends unset.
      {"4A", with({{'O', 1000}, {'A', 200}}), "ABCDEFG 221122 000 _ _ _ _ 000"},
      {"4A", with({{'R', 0}, {'A', 200}}), "ABCDEFG 221122 000 _ _ _ _ 000"},
  };
  for (const auto& c : cases) EXPECT_EQ(special(c.type, c.d), c.expected);
}

// 48: the last leg E closes on the height H over the slope D on K.
TEST_F(segsequences, type48lastbendsfromtheheight) {
  EXPECT_EQ(special("48", {{'D', 1000}, {'K', 600}, {'H', 1100}, {'E', 500}}), "BCDEF 1111 090 053 090 037");
  // D shorter than K, E not longer than the rise, or no rise: the last two stay straight.
  EXPECT_EQ(special("48", {{'D', 500}, {'K', 600}, {'H', 1100}, {'E', 500}}), "BCDEF 1111 090 090 000 000");
  EXPECT_EQ(special("48", {{'D', 1000}, {'K', 600}, {'H', 1100}, {'E', 300}}), "BCDEF 1111 090 053 000 000");
  EXPECT_EQ(special("48", {{'D', 1000}, {'K', 600}, {'H', 800}, {'E', 500}}), "BCDEF 1111 090 053 000 000");
}

// T52: bend 3 is formed against the diagonal of F and J, not E itself; the fields stay as given.
TEST_F(segsequences, typet52usesthediagonalforbend3) {
  for (const bool imperial : {false, true}) {
    core::savedimperiallengths = core::toflag(imperial);
    const auto f = fields({{'B', 1000}, {'K', 500}, {'E', 100}, {'F', 300}, {'J', 400}}, imperial);
    const auto before = f;
    std::string letters;
    std::vector<std::string> dirs, angles;
    bending::specialtypesegments("T52", f, letters, dirs, angles);
    EXPECT_EQ(shown(letters, dirs, angles), "DCBEA 1121 090 030 053 180") << imperial;
    EXPECT_EQ(f, before);
  }
  // A diagonal beyond what a dimension text holds: E's own length is used.
  core::savedimperiallengths = core::flagfalse;
  EXPECT_EQ(special("T52", {{'E', 80000}, {'F', 30000}, {'J', 40000}}), "DCBEA 1121 090 000 030 180");
}

// The second angle of "19" follows D on H for the variant 101 shop, D on K for everyone else.
TEST_F(segsequences, type19secondanglebyvariant) {
  const dims d = {{'B', 1000}, {'H', 500}, {'D', 1000}, {'K', 600}};
  EXPECT_EQ(special("19", d), "BCD 12 030 037");
  settings::gs.isvariant101 = -1;
  EXPECT_EQ(special("19", d), "BCD 12 030 030");
}

TEST_F(segsequences, imperialfieldsreadasfeetinches) {
  core::savedimperiallengths = core::flagtrue;
  // 10 feet and 5 feet: the slope of K on D is 30 degrees.
  EXPECT_EQ(special("T7G", {{'D', 480}, {'K', 240}}, true), "ABCDEG 22222 135 090 060 120 135");
}

// Every one of the special types has a row: letters, one direction of 1 or 2 and one angle per
// bend, nothing outside the lists; T20 has 14 segments.
TEST_F(segsequences, everyspecialtypehasacompleterow) {
  const char* codes[] = {
      "T7G", "T41", "T64", "T62", "T32", "T9B", "14",  "19",  "72B", "T5A", "S8A", "T20", "T18",
      "T91", "S9R", "GU",  "HJ",  "CU",  "UX",  "S5C", "47",  "5B",  "S9A", "S9D", "S9F", "S9K",
      "S9M", "S9Q", "S9L", "S9S", "S9P", "T89", "T92", "12B", "12C", "T27", "S25", "S5B", "S9N",
      "T1A", "T1B", "B14", "B17", "T5B", "40",  "49",  "72",  "72C", "42",  "43",  "S2D", "74C",
      "74D", "74E", "T22", "3E",  "36A", "36B", "T93", "4A",  "14X", "T35", "T47", "T58", "S34",
      "S32", "48",  "T53", "T43", "S4E", "T52", "H12", "H13", "H14", "H15", "H16", "TR2", "TR1",
      "T45", "S5A", "44",  "T7E", "T7D", "S9T", "S9U", "T7F"};
  EXPECT_EQ(std::size(codes), 86u);
  const dims all = {{'A', 900}, {'B', 1000}, {'C', 1100}, {'D', 1200}, {'E', 1300}, {'F', 1400},
                    {'G', 800},  {'J', 500},  {'O', 2000}, {'H', 600},  {'K', 700},  {'R', 400}};
  for (const char* code : codes) {
    std::string letters;
    std::vector<std::string> dirs{"x", "y"}, angles{"x"};
    const auto f = fields(all);
    ASSERT_NO_THROW(bending::specialtypesegments(code, f, letters, dirs, angles)) << code;
    ASSERT_GE(letters.size(), 3u) << code;
    EXPECT_EQ(letters.find_first_not_of("ABCDEFGJOHKR"), std::string::npos) << code;
    ASSERT_EQ(dirs.size(), letters.size()) << code;
    ASSERT_EQ(angles.size(), letters.size()) << code;
    EXPECT_EQ(dirs[0] + angles[0], "") << code;
    for (std::size_t k = 1; k < letters.size(); ++k) {
      EXPECT_TRUE(dirs[k] == "1" || dirs[k] == "2") << code << " bend " << k;
      EXPECT_EQ(angles[k].size(), 3u) << code << " bend " << k;
    }
  }
  EXPECT_EQ(special("T20", {}), "ABCBDBCEFJFEFG 1111111111111 090 090 090 090 090 090 090 090 090 090 090 090 090");
}

// The type is compared exactly: case and blanks count, and other types leave every output.
TEST_F(segsequences, unknownorunevenlywrittentypesleaveoutputs) {
  for (const char* type : {"t7g", " T7G", "T7G ", "S28", "E", ""}) {
    std::string letters = "XY";
    std::vector<std::string> dirs{"q", "r"}, angles{"s", "t", "u"};
    bending::specialtypesegments(type, fields({{'D', 1000}}), letters, dirs, angles);
    EXPECT_EQ(shown(letters, dirs, angles), "XY r t u") << type;
    EXPECT_EQ(dirs[0] + angles[0], "qs") << type;
  }
}

// --- S28, S29 and the short codes ---

std::string s28s29(const std::string& type, const std::vector<std::string>& f, std::int16_t& count,
                   std::string letters = "") {
  std::vector<std::string> dirs, angles;
  bending::s28s29segments(type, dirs, angles, count, letters, f);
  std::string s = letters + " ";
  for (std::size_t k = 1; k < dirs.size(); ++k) s += dirs[k];
  for (std::size_t k = 1; k < angles.size(); ++k) s += " " + angles[k];
  return s;
}

TEST_F(segsequences, s28ands29middleanglesfromtheslopes) {
  std::int16_t count = 0;
  EXPECT_EQ(s28s29("S28", fields({{'C', 1000}, {'D', 1000}}), count), "ABCDEG 11111 135 000 090 090 135");
  EXPECT_EQ(count, 5);
  EXPECT_EQ(s28s29("S29", fields({{'C', 1000}, {'D', 1000}, {'R', 500}}), count),
            "ABCDEG 11111 180 000 120 060 180");
  EXPECT_EQ(s28s29("S29", fields({{'C', 1000}, {'H', 600}, {'D', 1000}, {'R', 500}}), count),
            "ABCDEG 11111 180 037 083 060 180");
  // Other types, the lower-case code among them, change nothing.
  count = 7;
  EXPECT_EQ(s28s29("s28", fields({{'C', 1000}}), count, "QQ"), "QQ ");
  EXPECT_EQ(count, 7);
}

TEST_F(segsequences, shorttypesfixedsequences) {
  struct shortcase {
    const char* type;
    const char* expected;
    std::int16_t bends;
  };
  const shortcase cases[] = {
      {"E", "BC 1 090", 1},       {"W", "BC 1 135", 1},      {"G", "AG 1 180", 1},
      {"GT", "AG 1 180", 1},      {"GP", "AG 1 180", 1},     {"N", "AB 1 180", 1},
      {"M", "ABG 11 090 090", 2}, {"MT", "ABG 11 000 000", 2},
      // Any other type: the caller's letters, straight bends.
      {"XX", "ABCD 111 000 000 000", 3}, {"e", "ABCD 111 000 000 000", 3},
  };
  for (const auto& c : cases) {
    std::string letters = "ABCD";
    std::vector<std::string> dirs{"z"}, angles;
    std::int16_t count = 0;
    bending::shorttypesegments(c.type, dirs, angles, count, letters);
    EXPECT_EQ(shown(letters, dirs, angles), c.expected) << c.type;
    EXPECT_EQ(count, c.bends) << c.type;
    EXPECT_EQ(dirs[0] + angles[0], "") << c.type;
  }
  std::string none;
  std::vector<std::string> dirs, angles;
  std::int16_t count = 0;
  bending::shorttypesegments("XX", dirs, angles, count, none);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(dirs, std::vector<std::string>{""});
}

// --- dimension field codes ---

struct codecase {
  const char* text;
  const char* code;
};

TEST_F(segsequences, fieldcodeimperial) {
  core::savedimperiallengths = core::flagtrue;
  const codecase cases[] = {
      {"00 5021", "05021"},  {"A00 5021", "05021"}, {" 00 5021", "05021"},
      {"00 5021FB", "05021"}, {"00 50CR21", "05021"}, {"12345", "34500"},
      {"", "00000"},         {"CR", "00000"},
  };
  for (const auto& c : cases) EXPECT_EQ(bending::dimensionfieldcode(c.text), c.code) << c.text;
}

TEST_F(segsequences, workedOutLengthsCodeTheirOwnFeetInchesAndQuarter) {
  core::savedimperiallengths = core::flagtrue;
  bending::pathfields fields(bending::pathfieldcount);
  for (std::int16_t quarters : {std::int16_t{74}, std::int16_t{100}, std::int16_t{4}}) {
    bending::quarterstocode("R", quarters, fields);
    const std::string code = bending::dimensionfieldcode(fields[static_cast<std::size_t>(bending::dimletterindexab("R"))]);
    // feet in two digits, inches in two, the quarter digit
    const int feet = quarters / 48, inches = (quarters % 48) / 4, quarter = quarters % 4;
    const std::string want = std::to_string(100 + feet).substr(1) + std::to_string(100 + inches).substr(1) +
                             std::to_string(quarter);
    EXPECT_EQ(code, want) << quarters;
  }
}

TEST_F(segsequences, fieldcodemillimetres) {
  const codecase cases[] = {
      {"2500", "02500"}, {"2.5", "02500"}, {"M2500", "02500"}, {"2500FB", "02500"},
      {"123456", "23456"}, {" 1.25", "01250"}, {"1.001", "01001"}, {"", "00000"},
  };
  for (const auto& c : cases) EXPECT_EQ(bending::dimensionfieldcode(c.text), c.code) << c.text;
  EXPECT_THROW(bending::dimensionfieldcode("9999999.5"), std::overflow_error);
}

TEST_F(segsequences, fieldcodemillimetrecodes) {
  settings::gs.parmsline327 = -1;
  EXPECT_EQ(bending::dimensionfieldcode("1.25"), "00125");
  EXPECT_EQ(bending::dimensionfieldcode("A1500CR"), "01500");
  core::savedimperiallengths = core::flagtrue;
  // 5 feet 2 1/4 inches is 249 quarter-inches, 1581 mm.
  EXPECT_EQ(bending::dimensionfieldcode("5021"), "01581");
  EXPECT_EQ(bending::dimensionfieldcode("A5021FB"), "01581");
  // Three characters or fewer get no feet mark.
  EXPECT_EQ(bending::dimensionfieldcode("021"),
            core::right("000000" + std::to_string(core::quarterinchestomm(core::parselengthinunit(
                                       std::string("021"), core::flagtrue))),
                        5));
  EXPECT_EQ(bending::dimensionfieldcode(""), "00000");
}

}  // namespace
