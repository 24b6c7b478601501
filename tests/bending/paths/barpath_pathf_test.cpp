// Paths of the out-of-plane leg types, the two-slope offsets, the multi-pitch spiral and the
// arc-length types. Point lists are quarter-inch cells over 4, halves to even.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "barpathfixture.h"
#include "bending/paths/barpath.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "data/settingsstate.h"

namespace {

using namespace barpathtesting;

struct pathcase {
  std::string type;
  dims d;
  std::string expected;
};

class barpathpathftest : public barpathfixture {
 protected:
  void casesettings() override {
    core::savedimperiallengths = core::flagtrue;
    settings::gs.parmsline328 = -1;
  }
  static bending::pathfields fields(const std::string& type, const dims& d,
                                    const std::string& size = "#5") {
    return fieldarray(type, d, size);
  }
  static std::string path(const std::string& type, const dims& d, const std::string& size = "#5") {
    auto f = fields(type, d, size);
    return drawpath(f);
  }
  static void expectall(const std::vector<pathcase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(path(c.type, c.d), c.expected) << c.type << " " << c.expected;
  }
};

// --- out-of-plane legs ---

TEST_F(barpathpathftest, outofplanelegsgivepointlists) {
  const dims sixb = {{"A", q(0)}, {"B", q(48)}, {"C", q(60)}, {"D", q(0)},
                     {"G", q(0)}, {"H", q(36)}, {"K", q(24)}};
  const dims sixbfull = {{"A", q(8)},  {"B", q(48)}, {"C", q(60)}, {"D", q(96)},
                         {"G", q(16)}, {"H", q(36)}, {"K", q(24)}};
  const dims peak = {{"C", q(60)}, {"D", q(60)}, {"H", q(36)}, {"K", q(96)}};
  auto peakends = peak;
  peakends.push_back({"B", q(16)});
  peakends.push_back({"E", q(32)});
  const dims u = {{"C", q(48)}, {"D", q(96)}, {"E", q(48)}, {"H", q(16)}};
  auto uends = u;
  uends.push_back({"B", q(16)});
  uends.push_back({"F", q(8)});
  const dims twoa = {{"A", q(48)}, {"B", q(96)}, {"G", q(16)}};
  const dims twod = {{"A", q(48)}, {"B", q(96)}, {"C", q(16)}, {"D", q(32)}};
  expectall({
      {"6B", sixb, "x12@y0@z0@x12@y9@z0@"},
      // A and G point the opposite ways along z in the two types.
      {"6B", sixbfull, "x0@y0@z-2@x12@y0@z0@x12@y9@z0@x24@y0@z0@x0@y0@z4@"},
      {"6C", sixbfull, "x0@y0@z2@x12@y0@z0@x12@y9@z0@x24@y0@z0@x0@y0@z-4@"},
      // Two half rows of the peak: 18 / 4 = 4.5 is written 4.
      {"74A", peak, "x12@y4@z0@x12@y-4@z0@"},
      {"74A", peakends, "x0@y0@z4@x12@y4@z0@x12@y-4@z0@x8@y0@z0@"},
      // H only drops 26B's bottom leg.
      {"26", u, "x0@y12@z0@x24@y0@z0@x0@y-12@z0@"},
      {"26B", u, "x0@y12@z0@x24@y-4@z0@x0@y-12@z0@"},
      {"26", uends, "x0@y0@z4@x0@y12@z0@x24@y0@z0@x0@y-12@z0@x0@y0@z2@"},
      {"26A", uends, "x0@y0@z4@x0@y12@z0@x24@y0@z0@x0@y-12@z0@x0@y0@z-2@"},
      {"2A", twoa, "x0@y-12@z0@x24@y0@z0@x0@y0@z4@"},
      {"2B", twoa, "x0@y-12@z0@x24@y0@z0@x0@y0@z-4@"},
      {"2D", twod, "x0@y-12@z0@x24@y0@z0@x0@y0@z4@x0@y-8@z0@"},
      {"2E", twod, "x0@y-12@z0@x24@y0@z0@x0@y0@z-4@x0@y-8@z0@"},
      // The B leg alone is always drawn.
      {"2A", {{"A", q(0)}, {"B", q(0)}, {"G", q(0)}}, "x0@y0@z0@"},
  });
}

TEST_F(barpathpathftest, outofplanelegsrefusedbytheirconditions) {
  const dims sixb = {{"B", q(48)}, {"C", q(60)}, {"H", q(36)}, {"K", q(24)}};
  auto ceqh = sixb;
  ceqh[1].second = q(36);
  auto ceqk = sixb;
  ceqk[3].second = q(60);
  const dims peaknod = {{"B", q(16)}, {"C", q(60)}, {"H", q(36)}, {"K", q(96)}};
  const dims peaklow = {{"C", q(36)}, {"D", q(60)}, {"H", q(36)}, {"K", q(96)}};
  const dims unoe = {{"B", q(16)}, {"C", q(48)}, {"D", q(96)}, {"F", q(8)}};
  expectall({
      {"6B", ceqh, ""}, {"6C", ceqk, ""}, {"74A", peaknod, ""}, {"74A", peaklow, ""}, {"26", unoe, ""},
  });
  // The 26 group has no flat form.
  settings::gs.parmsline439 = -1;
  EXPECT_EQ(path("26", unoe), "");
}

TEST_F(barpathpathftest, outofplanepointlistsinmillimetresornone) {
  const dims sixb = {{"B", q(48)}, {"C", q(60)}, {"H", q(36)}, {"K", q(24)}};
  settings::gs.parmsline327 = -1;
  EXPECT_EQ(path("6B", sixb), "x305@y0@z0@x305@y229@z0@");
  settings::gs.parmsline327 = 0;
  settings::gs.parmsline438 = -1;
  const dims all = {{"A", q(8)},  {"B", q(48)}, {"C", q(60)}, {"D", q(96)}, {"E", q(48)},
                    {"F", q(8)},  {"G", q(16)}, {"H", q(36)}, {"K", q(24)}};
  for (const char* type : {"6B", "6C", "74A", "26", "26A", "26B", "2A", "2B", "2D", "2E"})
    EXPECT_EQ(path(type, all), "") << type;
}

TEST_F(barpathpathftest, outofplanelegsflattenedwhenasked) {
  settings::gs.parmsline439 = -1;
  const dims sixb = {{"A", q(8)},  {"B", q(48)}, {"C", q(60)}, {"D", q(96)},
                     {"G", q(16)}, {"H", q(36)}, {"K", q(24)}};
  // The peak's slopes of 50 rising by 30 are 37 degrees each: 180 - 37 - 37 at its top.
  const dims peak = {{"B", q(48)}, {"C", q(50)}, {"D", q(50)}, {"E", q(96)}, {"H", q(30)}};
  auto peaknod = peak;
  peaknod[2].second = q(0);
  expectall({
      {"6B", sixb, "A000200902@B010000372@C010300371@D020000901@G000400000@<XXXX"},
      {"74A", peak, "B010000901@C010021062@D010020371@E020000000@<XXXX"},
      // Without both slopes the peak has no bends, and every item keeps its width.
      {"74A", peaknod, "B010000001@C010020002@D000000001@E020000000@<XXXX"},
      {"2B", {{"A", q(48)}, {"B", q(96)}, {"G", q(16)}}, "A010000901@B020000901@G000400000@<XXXX"},
      {"2D", {{"A", q(48)}, {"B", q(96)}, {"C", q(16)}, {"D", q(32)}},
       "A010000901@B020000901@C000400901@D000800000@<XXXX"},
      // The 26 group stays a point list.
      {"26", {{"C", q(48)}, {"D", q(96)}, {"E", q(48)}}, "x0@y12@z0@x24@y0@z0@x0@y-12@z0@"},
  });
}

// --- two-slope offsets ---

TEST_F(barpathpathftest, twoslopeoffsetpointlists) {
  const dims base = {{"C", q(50)}, {"D", q(40)}, {"E", q(50)}, {"H", q(30)}, {"K", q(16)}};
  auto ends = base;
  ends.push_back({"B", q(12)});
  ends.push_back({"F", q(12)});
  auto ceqh = base;
  ceqh[0].second = q(30);
  auto shorte = base;
  shorte[2].second = q(20);
  // 25B: C 40 rising by J 24, the run D rising by H - J.
  const dims b = {{"C", q(40)}, {"D", q(40)}, {"E", q(50)}, {"H", q(30)}, {"J", q(24)}, {"K", q(16)}};
  auto heqj = b;
  heqj[4].second = q(30);
  auto longj = b;
  longj[4].second = q(48);
  auto eeqc = b;
  eeqc[2].second = q(40);
  auto eeqh = b;
  eeqh[2].second = q(30);
  eeqh[0].second = q(20);
  expectall({
      // 7.5 and -7.5 are written 8 and -8.
      {"25", base, "x10@y8@z2@x10@y0@z0@x10@y-8@z2@"},
      {"25", ends, "x-3@y0@z0@x10@y8@z2@x10@y0@z0@x10@y-8@z2@x-3@y0@z0@"},
      {"25", ceqh, ""},
      // A slope shorter than its drop has no x extent.
      {"25", shorte, "x10@y8@z2@x10@y0@z0@x0@y-8@z2@"},
      {"25B", b, "x8@y6@z2@x10@y2@z0@x10@y-8@z2@"},
      {"25B", heqj, "x6@y8@z2@x10@y0@z0@x10@y-8@z2@"},
      {"25B", longj, "x0@y12@z2@x10@y-4@z0@x10@y-8@z2@"},
      {"25B", eeqc, ""},
      {"25B", eeqh, ""},
  });
  settings::gs.parmsline327 = -1;
  EXPECT_EQ(path("25", base), "x254@y190@z51@x254@y0@z0@x254@y-190@z51@");
}

TEST_F(barpathpathftest, twoslopeoffsetflatandsquareruns) {
  const dims base = {{"B", q(12)}, {"C", q(50)}, {"D", q(40)}, {"E", q(50)},
                     {"F", q(12)}, {"H", q(30)}, {"K", q(16)}};
  auto ceqh = base;
  ceqh[1].second = q(30);
  const dims b = {{"B", q(12)}, {"C", q(40)}, {"D", q(40)}, {"E", q(50)}, {"F", q(12)},
                  {"H", q(30)}, {"J", q(24)}, {"K", q(16)}};
  auto bwithr = b;
  bwithr.push_back({"R", q(36)});
  settings::gs.parmsline439 = -1;
  expectall({
      {"25", base, "B000301431@C010020371@D001000371@E010021431@F000300000@<XXXX"},
      // Bend 2 of 37 - (90 - 0) is negative and written as no bend.
      {"25B", b, "B000301431@C001000001@D001002331@E010021431@F000300000@<XXXX"},
      // With D over R at 64 degrees: 37 - 26 and 143 + 26.
      {"25B", bwithr, "B000301431@C001000111@D001001691@E010021431@F000300000@<XXXX"},
  });
  // The square form of 25 wins over the flat one and over a refused shape; 25B has none.
  const std::string square = "B000300901@C010020901@D001000901@E010020901@F000300000@<XXXX";
  settings::gs.parmsline462 = -1;
  EXPECT_EQ(path("25", base), square);
  EXPECT_EQ(path("25B", b), "B000301431@C001000001@D001002331@E010021431@F000300000@<XXXX");
  settings::gs.parmsline439 = 0;
  EXPECT_EQ(path("25", base), square);
  EXPECT_EQ(path("25", ceqh), "B000300901@C000720901@D001000901@E010020901@F000300000@<XXXX");
  EXPECT_EQ(path("25B", b), "x-3@y0@z0@x8@y6@z2@x10@y2@z0@x10@y-8@z2@x-3@y0@z0@");
}

// --- multi-pitch spiral ---

TEST_F(barpathpathftest, spiralturns) {
  const std::string flat = "x12@y0@z0@x0@y12@z0@x-12@y0@z0@x0@y-12@";
  const dims oneturn = {{"A", q(48)}, {"H", q(48)}, {"K", q(48)}};
  // Bar diameter 2 (#5 rounded to even) rises 0.5, written 0.
  EXPECT_EQ(path("SPR", oneturn), flat + "z0@");
  // #8 is 4 quarter-inches: a rise of 1.
  EXPECT_EQ(path("SPR", oneturn, "#8"), flat + "z1@");
  // The last turn of the last section does not rise.
  EXPECT_EQ(path("SPR", {{"J", q(48)}, {"H", q(48)}, {"K", q(48)}}, "#8"), flat + "z0@");
  // 2.5 turns draw two, neither of them the exact last turn.
  EXPECT_EQ(path("SPR", {{"J", q(120)}, {"H", q(48)}, {"K", q(48)}}, "#8"),
            flat + "z1@" + flat + "z1@");
  // Sections in order, each with its pitch: A at the diameter, B at C, D at E, F at G.
  EXPECT_EQ(path("SPR", {{"A", q(48)}, {"B", q(96)}, {"C", q(8)}, {"D", q(48)}, {"E", q(16)},
                         {"F", q(48)}, {"G", q(24)}, {"J", q(48)}, {"H", q(48)}, {"K", q(48)}},
                 "#8"),
            flat + "z1@" + flat + "z2@" + flat + "z2@" + flat + "z4@" + flat + "z6@" + flat + "z0@");
  EXPECT_EQ(path("SPR", {{"H", q(48)}, {"K", q(48)}}), "");
  settings::gs.parmsline327 = -1;
  EXPECT_EQ(path("SPR", oneturn), "x305@y0@z0@x0@y305@z0@x-305@y0@z0@x0@y-305@z13@");
}

TEST_F(barpathpathftest, spiralinmetriclengthscountsplainturns) {
  settings::gs.isimperiallengths = 0;
  core::savedimperiallengths = core::flagfalse;
  // Millimetre dimensions give millimetre points.
  const std::string turn = "x40@y0@z0@x0@y100@z0@x-40@y0@z0@x0@y-100@z8@";
  EXPECT_EQ(path("SPR", {{"B", "3"}, {"C", "8"}, {"H", "100"}, {"K", "40"}}), turn + turn + turn);
  // A pitch of one bar diameter rises by the millimetres of the bar (#5: 16), not by its
  // quarter-inches.
  EXPECT_EQ(path("SPR", {{"A", "1"}, {"H", "100"}, {"K", "40"}}),
            "x40@y0@z0@x0@y100@z0@x-40@y0@z0@x0@y-100@z16@");
}

TEST_F(barpathpathftest, spiralinthedrawingproductandflat) {
  const dims d = {{"A", q(48)},  {"B", q(96)}, {"C", q(2)}, {"D", q(48)}, {"E", q(4)},
                  {"F", q(48)},  {"H", q(48)}, {"K", q(48)}};
  const std::string flat = "B020000901@C000020901@D010000901@E000100901@F010000000@<XXXX";
  settings::gs.cadproductmode = -1;
  EXPECT_EQ(path("SPR", d), "");
  settings::gs.parmsline439 = -1;
  EXPECT_EQ(path("SPR", d), flat);
  settings::gs.cadproductmode = 0;
  EXPECT_EQ(path("SPR", d), flat);
}

// --- arc lengths ---

TEST_F(barpathpathftest, tenbsweepsarewidenedtoahalfturn) {
  const auto tenb = [](int r, int b, int c, int d) {
    return dims{{"A", q(96)}, {"R", q(r)}, {"J", q(r)}, {"K", q(r)}, {"B", q(b)},
                {"C", q(c)},  {"D", q(d)}, {"E", q(72)}};
  };
  const std::string a = "A020000001@", e = "E010600000@<XXXX";
  auto tinyr = tenb(48, 48, 50, 50);
  tinyr[1].second = q(1);
  expectall({
      // 60 degrees each on radius 48: the arc items carry "*" and the radius.
      {"10B", tenb(48, 50, 50, 50), a + "*010000601@*010000601@*010000601@" + e},
      // 48 each is widened twelve times.
      {"10B", tenb(48, 40, 40, 40), a + "*010000601@*010000601@*010000601@" + e},
      // 59 + 60 + 59 = 178: only the outer two are widened.
      {"10B", tenb(96, 99, 100, 99), a + "*020000601@*020000601@*020000601@" + e},
      // 59 + 59 + 58 = 176: all three once, stopping at 179.
      {"10B", tenb(96, 99, 99, 98), a + "*020000601@*020000601@*020000591@" + e},
      // 2750 degrees keep their last three digits.
      {"10B", tinyr, a + "*000017501@*010000601@*010000601@" + e},
      {"10B", tenb(48, 50, 50, 0), ""},
      {"10B", tenb(0, 50, 50, 50), ""},
  });
}

TEST_F(barpathpathftest, ninefarcsandthefieldsitleaves) {
  // Millimetre codes, as the drawing asks for them: R's coded text and the bar's own texts read
  // alike there (1 foot is 305).
  settings::gs.parmsline327 = -1;
  const dims d = {{"A", q(48)}, {"B", q(24)}, {"C", q(100)}, {"D", q(144)},
                  {"E", q(72)}, {"F", q(12)}, {"G", "junk"},  {"R", q(48)}};
  auto f = fields("9F", d);
  std::array<std::int32_t, 2> pair{};
  // Sweep 119.37 is 119; the half-turn rest 30.5 is 30.
  EXPECT_EQ(bending::barpathstring(f, pair, 0),
            "A003050902@B001520301@*003051191@F000760301@B001520902@D009140902@B001520301@"
            "*003051191@F000760301@B001520902@E004570000@<XXXX");
  EXPECT_EQ(f[static_cast<std::size_t>(bending::dimletterindexab("R"))], q(48));
  EXPECT_EQ(f[static_cast<std::size_t>(bending::dimletterindexab("G"))], "");

  // Feet-inch codes read R's coded text too.
  settings::gs.parmsline327 = 0;
  EXPECT_EQ(path("9F", d),
            "A010000902@B000600301@*010001191@F000300301@B000600902@D030000902@B000600301@"
            "*010001191@F000300301@B000600902@E010600000@<XXXX");
  settings::gs.parmsline327 = -1;

  auto nor = d;
  nor.back().second = q(0);
  EXPECT_EQ(path("9F", nor),
            "A003050902@B001520901@*000000001@F000760901@B001520902@D009140902@B001520901@"
            "*000000001@F000760901@B001520902@E004570000@<XXXX");
}

}  // namespace
