// Drawing paths of the computed single-arc types, the fixed-angle arc types and the sloped and
// hooked straight types.
#include <gtest/gtest.h>

#include "barpathfixture.h"
#include "bending/paths/barpath.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "data/settingsstate.h"

namespace {

using namespace barpathtesting;

struct row {
  std::string type;
  dims dimensions;
  std::string expected;
};

// Millimetre dimension texts keep the expected length codes readable: a text of 157 is the
// code 00157 and the length 157.
class arcpathtest : public barpathfixture {
 protected:
  void casesettings() override {
    core::savedimperiallengths = core::flagfalse;
    settings::gs.parmsline328 = -1;
  }
  static bending::pathfields fields(const std::string& type, const dims& d) { return fieldarray(type, d); }
  // The path of the type; the field array must come back as it went in.
  static std::string path(const std::string& type, const dims& d) {
    auto f = fields(type, d);
    const auto before = f;
    std::string p = drawpath(f);
    EXPECT_EQ(f, before) << type << ": field texts not put back";
    return p;
  }
  static void check(const std::vector<row>& rows) {
    for (const auto& r : rows) EXPECT_EQ(path(r.type, r.dimensions), r.expected) << r.type;
  }
};

// --- arc types with a worked-out arc angle ---

TEST_F(arcpathtest, arcfromarclengthbetweenlegs) {
  // B = 157 on R = 100 is an arc of 90 degrees, leaving 45 to each end bend; D is drawn as 0.
  const dims d = {{"A", "300"}, {"B", "157"}, {"R", "100"}, {"D", "400"}, {"G", "200"}};
  check({
      {"9B", d, "A003000451@*001000901@D000000451@G002000000@<XXXX"},
      {"9C", d, "A003001802@*001000901@D000001802@G002000000@<XXXX"},
      {"9D", d, "A003001801@*001000901@D000001801@G002000000@<XXXX"},
      {"9G", d, "A003000901@*001000901@D000000901@G002000000@<XXXX"},
      {"9H", d, "A003000902@*001000901@D000000902@G002000000@<XXXX"},
      {"37A", d, "A003000901@*001000901@D000000901@G002000000@<XXXX"},
      {"37B", d, "A003001351@*001000901@D000001351@G002000000@<XXXX"},
      {"37C", d, "A003000901@*001000901@D000001351@G002000000@<XXXX"},
      // No radius: no arc angle, a half turn left to the two ends.
      {"9B", {{"A", "300"}, {"B", "157"}, {"G", "200"}}, "A003000901@*000000001@D000000901@G002000000@<XXXX"},
  });
}

TEST_F(arcpathtest, splitarcputsthesmallerhalffirst) {
  // B = 159 gives an arc of 91 degrees: 45 before it, 46 after.
  check({{"9E", {{"A", "300"}, {"B", "159"}, {"R", "100"}, {"D", "400"}, {"G", "200"}},
          "A003000452@*001000911@D000000462@G002000000@<XXXX"}});
}

TEST_F(arcpathtest, closedarcdrawsfasnothing) {
  check({{"9M",
          {{"A", "300"}, {"B", "157"}, {"R", "100"}, {"D", "400"}, {"E", "600"}, {"F", "500"}, {"G", "200"}},
          "D004000901@A003000451@*001000901@F000000451@G002000901@E006000000@<XXXX"}});
}

TEST_F(arcpathtest, arcfromradiusandrise) {
  check({
      {"9", {{"R", "100"}, {"H", "100"}}, "*001001801@<XXXX"},  // rise of the radius: a half turn
      {"9A", {{"R", "100"}, {"H", "50"}}, "*001001201@<XXXX"},
      {"37", {{"R", "100"}, {"H", "150"}}, "*001002401@<XXXX"},  // past the half turn
      // Without a radius the one item has length 0 and the end trimming leaves nothing.
      {"9", {{"H", "50"}}, "<XXXX"},
      {"81", {{"B", "300"}, {"R", "100"}, {"H", "50"}, {"D", "400"}}, "B003000002@*001001201@D004000000@<XXXX"},
      {"81", {{"B", "300"}, {"H", "50"}, {"D", "400"}}, ""},
  });
}

TEST_F(arcpathtest, arcfromarclengthc) {
  // C = 157 on R = 100: 90 degrees; E = 600 with H = 300 slopes the last leg at 30.
  const dims d = {{"A", "250"}, {"B", "300"}, {"C", "157"}, {"R", "100"},
                  {"D", "400"}, {"E", "600"}, {"G", "200"}, {"H", "300"}};
  // C = 1 on R = 200 rounds to no arc at all.
  const dims flat = {{"A", "250"}, {"B", "300"}, {"C", "1"}, {"R", "200"},
                     {"D", "400"}, {"E", "600"}, {"G", "200"}};
  check({
      {"13", d, "B003000001@*001000901@D004001801@G002000000@<XXXX"},
      {"13A", d, "B003000001@*001000901@D004000901@G002000000@<XXXX"},
      {"13B", d, "A002500902@B003000001@*001001801@D004000901@E006000000@<XXXX"},
      {"13C", d, "A002500902@B003000001@*001001801@D004000601@E006000000@<XXXX"},
      {"13", flat, ""},
      {"13A", flat, ""},
      {"13B", flat, "A002500002@B003000001@*002000901@D004000901@E006000000@<XXXX"},
      {"13", {{"B", "300"}, {"R", "100"}, {"D", "400"}}, ""},
      {"13C", {{"A", "250"}, {"C", "157"}, {"D", "400"}}, ""},
  });
}

TEST_F(arcpathtest, slopedstartsandspiralstart) {
  check({
      // D = 400 with H = 200: a slope of 30, so 60 and then 120.
      {"S33", {{"E", "500"}, {"D", "400"}, {"H", "200"}, {"R", "100"}, {"B", "300"}},
       "E005000601@D004000001@*001001201@B003000000@<XXXX"},
      // D over H less R is sin 30.
      {"SP1", {{"B", "300"}, {"R", "100"}, {"H", "300"}, {"D", "100"}}, "B003000002@*001001502@D001000000@<XXXX"},
      {"SP1", {{"B", "300"}, {"R", "100"}, {"H", "100"}, {"D", "100"}}, "B003000002@*001000002@D001000000@<XXXX"},
      // H below R by less than D: the ratio has no angle, so no bend.
      {"SP1", {{"B", "300"}, {"R", "100"}, {"H", "50"}, {"D", "100"}}, "B003000002@*001000002@D001000000@<XXXX"},
  });
}

TEST_F(arcpathtest, hoopsontheradiusofhalfo) {
  // R is drawn with half of O whatever R's own text; K adds the lap to the full turn.
  check({
      {"T3", {{"O", "200"}, {"R", "999"}}, "*001003601@<XXXX"},
      {"T3", {{"O", "200"}, {"K", "157"}}, "*001004501@<XXXX"},
      {"T3A", {{"A", "300"}, {"D", "400"}, {"G", "200"}, {"O", "200"}}, "A003001351@*001003601@D000001351@G002000000@<XXXX"},
      {"T3B", {{"A", "300"}, {"D", "400"}, {"G", "200"}, {"O", "200"}}, "A003000901@*001003601@D000000901@G002000000@<XXXX"},
      {"T3G", {{"A", "300"}, {"D", "400"}, {"G", "200"}, {"O", "200"}}, "A003000901@*001003601@D000001351@G002000000@<XXXX"},
      {"T3H", {{"A", "300"}, {"D", "400"}, {"G", "200"}, {"O", "200"}}, "A003001801@*001003601@D000001801@G002000000@<XXXX"},
  });
}

TEST_F(arcpathtest, arconhalfofcbetweensloped) {
  // K - C over 2 against H = 100 is tan 45; R is drawn with half of C.
  const dims d = {{"A", "300"}, {"B", "250"}, {"C", "200"}, {"K", "400"},
                  {"H", "100"}, {"D", "350"}, {"G", "150"}, {"R", "999"}};
  auto ck = d;
  ck[2].second = "500";  // C above K
  auto noh = d;
  noh[4].second = "";
  check({
      {"S20", d, "A003000452@B002500001@*001000901@D003500452@G001500000@<XXXX"},
      {"S21", d, "A003001351@B002500001@*001000901@D003501351@G001500000@<XXXX"},
      {"S20", ck, ""},
      {"S21", noh, ""},
      // C = 157 on the typed R = 100 is 90 degrees; R is then drawn with 78 (half of 157, to
      // even); A = 400 with H = 200 slopes by 30: 90 - 30 - 45.
      {"S31", {{"A", "400"}, {"B", "250"}, {"C", "157"}, {"R", "100"}, {"H", "200"}, {"D", "350"}, {"G", "150"}},
       "A004000152@B002500001@*000780901@D003500452@G001500000@<XXXX"},
      {"S31", {{"A", "400"}, {"B", "250"}, {"C", "157"}, {"H", "200"}, {"D", "350"}, {"G", "150"}}, ""},
  });
}

TEST_F(arcpathtest, spreadarcs) {
  const dims d = {{"A", "200"}, {"B", "100"}, {"O", "400"}, {"C", "300"}, {"R", "999"}};
  auto narrow = d;
  narrow[2].second = "150";  // O below A
  check({
      {"S19", d, "B001000001@*001000901@C003000000@<XXXX"},
      {"DTS", d, "B001000001@*001000901@C003000000@<XXXX"},
      {"S19", narrow, ""},
      {"DTS", {{"A", "200"}, {"O", "400"}, {"C", "300"}, {"R", "999"}}, ""},
  });
}

TEST_F(arcpathtest, spreadarcwithoutroundingkeepsitsradius) {
  // Not a drawable type name: only a direct use of the rule draws it.
  EXPECT_EQ(path("S19xx", {{"A", "200"}, {"B", "100"}, {"O", "300"}, {"R", "100"}}), "");
  const bending::pathrule* rule = bending::pathrules().find("DTSxx");
  ASSERT_NE(rule, nullptr);
  auto run = [&](const dims& d) {
    auto f = fields("DTSxx", d);
    std::array<std::int32_t, 2> pair{};
    bending::pathwork work(f, pair);
    work.bendtype = "DTSxx";
    bending::applypathrule(*rule, work);
    return work.path;
  };
  // The spread of 50 over B = 100 is cos 60; the slightly large degree factor makes it just
  // under 120, which is cut down to 119.
  EXPECT_EQ(run({{"A", "200"}, {"B", "100"}, {"O", "300"}, {"R", "100"}, {"C", "300"}}),
            "B001000001@*001001191@C003000000@<XXXX");
  EXPECT_EQ(run({{"A", "200"}, {"O", "300"}, {"R", "100"}}), "");
}

// --- fixed-angle arc types ---

TEST_F(arcpathtest, fixedanglearcs) {
  const dims d = {{"A", "300"}, {"B", "250"}, {"C", "400"}, {"R", "100"},
                  {"D", "400"}, {"E", "500"}, {"G", "200"}};
  check({
      {"T36", d, "A003000901@B002500002@*001001802@D004000901@E005000901@G002000000@<XXXX"},
      {"T59", d, "A003001351@B002500002@*001001802@D004000901@E005001351@G002000000@<XXXX"},
      {"T60", d, "A003000901@B002500002@*001001802@D004000901@G002000000@<XXXX"},
      {"10", d, "A003000002@*001001802@C004000000@<XXXX"},
      {"11", d, "A003001801@B002500001@*001000901@D004000000@<XXXX"},
      {"32", d, "A003001801@B002500001@*001000901@D004000000@<XXXX"},
  });
}

TEST_F(arcpathtest, halfturnsonhalfofo) {
  // O = 100: radius 50; H = 300 and K = 200 less the radius give the legs next to the arc.
  const dims d = {{"A", "400"}, {"D", "777"}, {"F", "888"}, {"G", "350"},
                  {"H", "300"}, {"K", "200"}, {"O", "100"}, {"R", "999"}};
  check({
      {"S11", d, "D002500001@*000501801@D002500000@<XXXX"},
      {"S12", d, "A004000902@D002500002@*000501801@F001500902@G003500000@<XXXX"},
      {"S16", d, "A004000901@D002500002@*000501801@F001500902@G003500000@<XXXX"},
      // Three half turns on half of H, joined by O.
      {"T15", {{"A", "300"}, {"H", "200"}, {"O", "400"}, {"G", "500"}},
       "A003000002@*001001802@O004000002@*001001802@O004000002@*001001802@G005000000@<XXXX"},
  });
}

TEST_F(arcpathtest, halfturnlegshorterthantheradiusisdrawnasnoleg) {
  // H = 30 less the radius 50 is no length: the two D legs go, the half turn stays.
  check({{"S11", {{"H", "30"}, {"O", "100"}, {"D", "777"}}, "*000501801@<XXXX"}});
}

TEST_F(arcpathtest, halfturnwithfeetinchtextsandmillimetrecodes) {
  // As the drawing asks: feet-inch texts, millimetre codes. O = 8'4" (radius 4'2", 1270 mm)
  // and H = 12'6" (leg 8'4", 2540 mm).
  core::savedimperiallengths = core::flagtrue;
  settings::gs.parmsline327 = -1;
  check({{"S11", {{"H", "0012060"}, {"O", "0008040"}}, "D025400001@*012701801@D025400000@<XXXX"}});
}

// --- sloped and hooked straight types ---

TEST_F(arcpathtest, slopedlegs) {
  // Each pair of lengths 400 and 200 is a slope of 30.
  const dims d = {{"A", "400"}, {"B", "400"}, {"C", "400"}, {"D", "500"}, {"E", "600"},
                  {"F", "400"}, {"H", "200"}, {"K", "200"}};
  auto noh = d;
  noh[6].second = "";
  check({
      {"83", d, "A004000601@B004000601@C004000301@D005000000@<XXXX"},
      {"82", d, "B004000301@C004000902@D005000902@E006000302@F004000000@<XXXX"},
      {"82A", d, "B004000302@C004000902@D005000902@E006000302@F004000000@<XXXX"},
      {"82", noh, "B004000001@C004000902@D005000902@E006000302@F004000000@<XXXX"},
  });
}

TEST_F(arcpathtest, hookedbardropsitslastlegfromthedrawing) {
  auto f = fields("1A", {{"A", "300"}, {"B", "400"}, {"G", "500"}});
  std::array<std::int32_t, 2> pair{};
  EXPECT_EQ(bending::barpathstring(f, pair, 0), "A003001801@B004000000@<XXXX");
  EXPECT_EQ(f[21], "0");  // stays so for the caller
  f = fields("1B", {{"A", "300"}, {"B", "400"}, {"G", "500"}});
  EXPECT_EQ(bending::barpathstring(f, pair, 1), "A003001801@B004000901@G005000000@<XXXX");
  EXPECT_EQ(f[21], "500");
}

}  // namespace
