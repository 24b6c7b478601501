// Path rules of the multi-leg and computed-segment types, the repeated-loop types and the
// spiral, coil and two-arc types.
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

class pathrulestest : public barpathfixture {
 protected:
  void casesettings() override {
    core::savedimperiallengths = core::flagtrue;
    settings::gs.parmsline328 = -1;
  }
  // Millimetre dimension texts, read as written ("81" is 81 mm).
  static void metric() {
    settings::gs.isimperiallengths = 0;
    core::savedimperiallengths = core::flagfalse;
  }
  static bending::pathfields fields(const std::string& type, const dims& d, const std::string& size = "#5") {
    return fieldarray(type, d, size);
  }
  static std::string path(bending::pathfields& f, std::int16_t flag = 0) { return drawpath(f, flag); }
  static std::string path(const std::string& type, const dims& d, const std::string& size = "#5") {
    auto f = fields(type, d, size);
    return path(f);
  }
  static const std::string& field(const bending::pathfields& f, const std::string& letter) {
    return f[static_cast<std::size_t>(bending::dimletterindexab(letter))];
  }
};

struct pathcase {
  const char* type;
  dims d;
  const char* expected;
};

// Every letter its own number of feet, so each item shows which dimension it drew.
const dims everyletter = {{"A", ft(1)}, {"B", ft(2)}, {"C", ft(3)},  {"D", ft(4)},
                          {"E", ft(5)}, {"F", ft(6)}, {"G", ft(7)},  {"J", ft(8)},
                          {"O", ft(9)}, {"H", ft(10)}, {"K", ft(11)}, {"R", ft(12)}};

// --- multi-leg types ---

TEST_F(pathrulestest, multilegrunsofrightanglebends) {
  const pathcase cases[] = {
      {"20A", everyletter, "A010000901@B020000901@C030000902@D040000000@<XXXX"},
      // First and last bends are 135-degree hooks; B and D repeat for equal legs.
      {"B5", everyletter,
       "A010001351@B020000901@C030000901@B020000901@D040000901@B020000901@D040000901@"
       "E050000901@D040001351@G070000000@<XXXX"},
      // Same family, no hooks.
      {"B5A", everyletter,
       "A010000901@K110000901@B020000901@C030000901@B020000901@D040000901@B020000901@"
       "D040000901@E050000901@D040000901@F060000901@G070000000@<XXXX"},
      // The one run turning the other way.
      {"B15", everyletter,
       "A010000902@B020000902@C030000902@D040000902@E050000902@F060000902@G070000902@"
       "J080000902@O090000902@H100000902@K110000000@<XXXX"},
      {"B10", everyletter,
       "A010001351@B020000901@C030000901@B020000901@D040000901@B020000901@E050000901@"
       "B020000901@F060000901@B020000901@G070000901@B020000901@H100000901@B020000901@"
       "R120000901@B020000901@J080000901@K110000901@J080001351@A010000000@<XXXX"},
      {"T33", everyletter,
       "A010001351@B020000901@C030000901@D040000901@E050000901@F060000901@E050001351@"
       "G070000000@<XXXX"},
      {"T31", everyletter,
       "A010000901@B020000901@C030000901@D040000901@E050000901@F060000901@E050000901@"
       "G070000000@<XXXX"},
  };
  for (const auto& c : cases) EXPECT_EQ(path(c.type, c.d), c.expected) << c.type;
}

TEST_F(pathrulestest, multilegbendcounts) {
  struct row {
    const char* type;
    std::size_t items;
    bool hooked;
  };
  const row rows[] = {{"B18", 12, false}, {"B6", 8, false}, {"B7", 12, true},
                      {"B8", 16, true},   {"B9", 18, true}, {"B13", 17, true}};
  for (const auto& r : rows) {
    const std::string p = path(r.type, everyletter);
    ASSERT_EQ(p.size(), r.items * 11 + 5) << r.type;
    EXPECT_EQ(p.substr(6, 3), r.hooked ? "135" : "090") << r.type;
    EXPECT_EQ(p.substr(p.size() - 21, 3), r.hooked ? "135" : "090") << r.type;
  }
}

// --- computed-segment types ---

TEST_F(pathrulestest, t42drawsworkedoutlegsandgivesthetextsback) {
  // The drawing's millimetre codes: H 10 in, O 25 in, a #8 bar of 4 quarter-inches.
  settings::gs.parmsline327 = -1;
  auto f = fields("T42", {{"K", ft(1)}, {"H", ft(0, 10)}, {"O", ft(2, 1)}, {"A", "old A"}, {"D", ft(9)}},
                  "#8");
  const auto before = f;
  // R (40 - 8 - 2) / 2 = 15 q = 95 mm, A (40 - 4) / 2 = 18 q = 114 mm, D 100 - 40 = 60 q = 381 mm.
  EXPECT_EQ(path(f), "K003050002@*000951802@D003810002@*001141802@D003810000@<XXXX");
  EXPECT_EQ(field(f, "R"), field(before, "R"));
  EXPECT_EQ(field(f, "A"), "old A");
  EXPECT_EQ(field(f, "D"), ft(9));
}

TEST_F(pathrulestest, t42withmillimetretextsusesthediameterinmillimetres) {
  metric();
  // A #8 bar is 25 mm across; R is (h - 52) / 2, halves to even.
  EXPECT_EQ(path("T42", {{"K", "300"}, {"H", "81"}, {"O", "200"}}, "#8"),
            "K003000002@*000141802@D001190002@*000281802@D001190000@<XXXX");
  EXPECT_EQ(path("T42", {{"K", "300"}, {"H", "83"}, {"O", "200"}}, "#8"),
            "K003000002@*000161802@D001170002@*000291802@D001170000@<XXXX");
}

TEST_F(pathrulestest, slopedcrankandarcsubstitutions) {
  metric();
  // sin 30 degrees: H half of D, J half of B.
  const dims common = {{"A", "1000"}, {"B", "2000"}, {"C", "3000"}, {"D", "100"},
                       {"E", "500"},  {"G", "700"},  {"H", "50"}};
  auto t51 = common;
  t51.push_back({"J", "9"});  // R 4.5 -> 4
  auto t63 = common;
  t63.push_back({"J", "11"});  // R 5.5 -> 6
  const pathcase cases[] = {
      {"T51", t51, "A010000901@B020000302@C030000002@*000041801@D001000301@E005000000@<XXXX"},
      {"T63", t63,
       "A010000901@B020000302@C030000002@*000061801@D001000301@E005000902@G007000000@<XXXX"},
      // R is C / pi = 31.8 -> 32; the second bend is 180 less the J-on-B slope.
      {"S22", {{"B", "1000"}, {"C", "100"}, {"D", "2000"}, {"E", "3000"}, {"J", "500"}, {"R", "7"}},
       "B010000001@*000321501@D020000301@E030000000@<XXXX"},
  };
  for (const auto& c : cases) {
    auto f = fields(c.type, c.d);
    const auto before = f;
    EXPECT_EQ(path(f), c.expected) << c.type;
    EXPECT_EQ(field(f, "R"), field(before, "R")) << c.type;
  }
}

// --- repeated-loop types ---

// Loops of C 2 ft and D 1 ft around the pitch J 2 ft; H on C gives the 30-degree slope.
dims loopdims(const std::string& overall, const std::string& e = "") {
  dims d = {{"A", ft(1)}, {"B", ft(1)}, {"C", ft(2)}, {"D", ft(1)}, {"F", ft(1)},
            {"G", ft(1)}, {"H", ft(1)}, {"J", ft(2)}, {"K", ft(1)}, {"O", overall}};
  if (!e.empty()) d.push_back({"E", e});
  return d;
}

dims withr(dims d) {
  d.push_back({"R", ft(1)});
  return d;
}

TEST_F(pathrulestest, type3loops) {
  const pathcase cases[] = {
      // One loop (O 5 ft leaves less than a pitch), closed by F and G.
      {"3A", loopdims(ft(5)),
       "A010001802@B010000302@C020000301@D010000301@C020000302@F010001802@G010000000@<XXXX"},
      // R given: the bar ends in the open loop, its last item without a bend.
      {"3A", withr(loopdims(ft(5))), "A010001802@B010000302@C020000301@D010000000@<XXXX"},
      // Two loops joined by E.
      {"3A", loopdims(ft(7), ft(3)),
       "A010001802@B010000302@C020000301@D010000301@C020000302@E030000302@C020000301@"
       "D010000301@C020000302@F010001802@G010000000@<XXXX"},
      {"15", loopdims(ft(5)),
       "A010001802@B010000302@C020000301@D010000301@C020000302@F010001802@G010000000@<XXXX"},
      {"3B", loopdims(ft(5)),
       "A010001801@B010000302@C020000301@D010000301@C020000302@F010001801@G010000000@<XXXX"},
      {"3C", loopdims(ft(5)),
       "A010000902@B010000302@C020000301@D010000301@C020000302@F010000902@G010000000@<XXXX"},
      {"3F", loopdims(ft(5)),
       "A010000901@B010000302@C020000301@D010000301@C020000302@F010000901@G010000000@<XXXX"},
      // 3D counts one loop less and always closes with C, F and G.
      {"3D", loopdims(ft(5), ft(3)),
       "A010000902@B010000302@C020000301@D010000301@C020000302@E030000302@C020000301@"
       "F010000902@G010000000@<XXXX"},
      {"3D", withr(loopdims(ft(5), ft(3))),
       "A010000902@B010000302@C020000301@D010000301@C020000302@E030000302@C020000301@"
       "F010000902@G010000000@<XXXX"},
  };
  for (const auto& c : cases) EXPECT_EQ(path(c.type, c.d), c.expected) << c.type << " " << c.d.size();
}

TEST_F(pathrulestest, s4loops) {
  // S4A: O 6 ft leaves 3 ft, no whole number of pitches: the count is 0 and one loop is drawn.
  // S4B: O 5 ft leaves 1 ft after D and E: count 0 as well. S4C: O less D is one pitch.
  const dims s4b = {{"A", ft(1)}, {"B", ft(1)}, {"C", ft(2)}, {"D", ft(1)}, {"E", ft(3)},
                    {"F", ft(1)}, {"G", ft(1)}, {"J", ft(2)}, {"O", ft(5)}};
  const dims s4c = {{"A", ft(1)}, {"B", ft(1)}, {"C", ft(2)}, {"D", ft(1)}, {"E", ft(3)},
                    {"F", ft(1)}, {"G", ft(1)}, {"J", ft(2)}, {"O", ft(3)}};
  const pathcase cases[] = {
      {"S4A", loopdims(ft(6)),
       "A010000902@B010000902@C020000901@D010000901@C020000902@F010000902@G010000000@<XXXX"},
      {"S4B", s4b,
       "A010000901@B010000901@D010000901@C020000902@E030000902@F010000902@G010000000@<XXXX"},
      // R given adds a loop to S4B and leaves it open.
      {"S4B", withr(s4b),
       "A010000901@B010000901@D010000901@C020000902@E030000902@C020000901@D010000000@<XXXX"},
      {"S4C", s4c,
       "A010000902@B010000902@D010000902@C020000901@E030000901@C020000902@D010000902@"
       "F010000902@G010000000@<XXXX"},
      {"S4C", withr(s4c), "A010000902@B010000902@D010000902@C020000901@E030000000@<XXXX"},
  };
  for (const auto& c : cases) EXPECT_EQ(path(c.type, c.d), c.expected) << c.type << " " << c.d.size();
}

TEST_F(pathrulestest, noloopsnopath) {
  auto nopitch = loopdims(ft(5));
  nopitch[7].second = "";  // J blank: no loops to count
  EXPECT_EQ(path("3A", nopitch), "");
  // 3D whose count is 1 (O 4 ft) has no loop left.
  EXPECT_EQ(path("3D", loopdims(ft(4))), "");
  auto s4c = loopdims(ft(4));  // O less D is 3 ft: no whole pitch
  EXPECT_EQ(path("S4C", s4c), "");
  // A 1 mm pitch over 100 m: more loops than a path can hold are not drawn.
  metric();
  EXPECT_EQ(path("3A", {{"B", "100"}, {"C", "200"}, {"D", "100"}, {"F", "100"}, {"K", "100"},
                        {"H", "100"}, {"J", "1"}, {"O", "100500"}}),
            "");
}

TEST_F(pathrulestest, loopcountreadsthefieldsinthelayoutofthepath) {
  // The drawing's layout flag, not the one left from an earlier caller, reads the texts: a
  // pitch of 6 inches into 6 ft less 5 ft of legs is three loops.
  bending::bs.isimperialfieldtexts = 0;
  auto d = loopdims(ft(6), ft(3));
  d[7].second = ft(0, 6);
  EXPECT_EQ(path("3F", d),
            "A010000901@B010000302@C020000301@D010000301@C020000302@E030000302@C020000301@"
            "D010000301@C020000302@E030000302@C020000301@D010000301@C020000302@F010000901@"
            "G010000000@<XXXX");
  EXPECT_EQ(bending::bs.isimperialfieldtexts, 0);
}

// --- spirals ---

TEST_F(pathrulestest, spiralitemsforthedrawingsownspiral) {
  auto f = fields("SP", {{"B", ft(0, 60)}, {"C", ft(0, 15)}, {"D", ft(3, 5)}});
  const auto before = f;
  // Codes 00600, 00150, 03050: radius 300, 3050 / 305 + 1 = 11 turns less 3 pitched.
  EXPECT_EQ(path(f), "r300@w360@n2@g50@n8@g150@n1@g50@");
  EXPECT_EQ(f, before);
  auto t99 = fields("T99", {{"B", ft(0, 60)}, {"C", ft(0, 15)}, {"D", ft(3, 5)}});
  EXPECT_EQ(path(t99), "r300@w360@n2@g50@n8@g150@n1@g50@");
}

TEST_F(pathrulestest, spiralinelevation) {
  settings::gs.cadproductmode = -1;
  settings::gs.parmsline327 = -1;
  // B 10 in (254 mm), pitch C 7.5 in: half the pitch on B is 20.556 degrees; the sloped legs
  // are 42 quarter-inches (267 mm). D "0000300" reads 300, over 100 for feet-inch texts: 3 turns.
  const auto spiral = [](const std::string& turns) {
    return fields("SP", {{"A", ft(1)}, {"B", ft(0, 10)}, {"C", ft(0, 7, 2)}, {"D", turns}, {"E", "x"}});
  };
  auto three = spiral("0000300");
  EXPECT_EQ(path(three), "B002541592@B002540000@<XXXX");
  EXPECT_EQ(field(three, "E"), "");
  auto five = spiral("0000500");
  EXPECT_EQ(path(five), "B002541592@E002671381@E002671382@E002671381@E002671592@B002540000@<XXXX");

  // A steep pitch on a narrow width: half the pitch C (802 q) on B (7 q) is a hair above 89
  // degrees with the degree factor the drawing uses, so the end bend is 90, not 91.
  auto steep = fields("SP", {{"A", ft(1)}, {"B", q(7)}, {"C", q(802)}, {"D", "0000300"}});
  EXPECT_EQ(path(steep), "B000440902@B000440000@<XXXX");

  // The flag of the sequence text asks for the elevation as well.
  settings::gs.cadproductmode = 0;
  auto flagged = spiral("0000300");
  EXPECT_EQ(path(flagged, 1), "B002541592@B002540000@<XXXX");
}

TEST_F(pathrulestest, spiralelevationrefusesshapesitcannotdraw) {
  settings::gs.cadproductmode = -1;
  const dims good = {{"A", ft(1)}, {"B", ft(0, 10)}, {"C", ft(0, 7, 2)}, {"D", "0000500"}};
  auto noc = good;
  noc[2].second = "";
  EXPECT_EQ(path("SP", noc), "");
  auto noa = good;
  noa[0].second = "";
  EXPECT_EQ(path("T99", noa), "");
  // One or two turns leave no bend between the end legs.
  auto two = good;
  two[3].second = "0000200";
  EXPECT_EQ(path("SP", two), "");
  auto none = good;
  none[3].second = "0000000";
  EXPECT_EQ(path("SP", none), "");
}

// --- two arcs and coils ---

TEST_F(pathrulestest, twoarcbar) {
  // A 63 q on R 40 q: 90 degrees; C 31 q on J 40 q: 44 degrees, and 45 - 44 between.
  auto f = fields("84", {{"A", ft(1, 3, 3)}, {"B", ft(1)}, {"C", ft(0, 7, 3)},
                         {"J", ft(0, 10)}, {"R", ft(0, 10)}, {"F", "old F"}});
  // The zero-length F items stay, the last one too.
  EXPECT_EQ(path(f), "*001000901@F000000902@B010000442@F000000012@*001000442@F000000000@<XXXX");
  EXPECT_EQ(field(f, "F"), "F000000");

  auto noj = fields("84", {{"A", ft(1, 3, 3)}, {"B", ft(1)}, {"C", ft(0, 7, 3)}, {"R", ft(0, 10)}});
  EXPECT_EQ(path(noj), "");
}

TEST_F(pathrulestest, coiledbar) {
  settings::gs.parmsline327 = -1;
  // R 10 in (254 mm), arc C 63 q: 90 degrees of arc, 45 on each side.
  const auto coil = [](const std::string& arcs) {
    return fields("9FX", {{"A", ft(1)}, {"B", ft(2)}, {"C", ft(1, 3, 3)}, {"D", ft(3)},
                          {"E", ft(4)}, {"J", arcs}, {"R", ft(0, 10)}, {"G", "old G"}});
  };
  const std::string head = "A003050902@";
  const std::string arc = "B006100451@*002540901@F000000451@B006100902@";
  const std::string straight = "D009140902@";
  const std::string tail = "E012190000@<XXXX";
  const std::string twoarcs = head + arc + straight + arc + tail;

  auto two = coil(ft(2));
  EXPECT_EQ(path(two), twoarcs);
  EXPECT_EQ(field(two, "R"), ft(0, 10));
  EXPECT_EQ(field(two, "G"), "");
  auto three = coil(ft(3));
  EXPECT_EQ(path(three), head + arc + straight + arc + straight + arc + tail);
  auto ten = coil(ft(10));
  std::string tenarcs = head;
  for (int k = 0; k < 9; ++k) tenarcs += arc + straight;
  EXPECT_EQ(path(ten), tenarcs + arc + tail);
  auto eleven = coil(ft(11));
  EXPECT_EQ(path(eleven), twoarcs);
}

TEST_F(pathrulestest, coiledbarwithoutradiusorwithtrimmedends) {
  settings::gs.parmsline327 = -1;
  auto f = fields("9FX", {{"A", ft(1)}, {"B", ft(2)}, {"C", ft(1, 3, 3)}, {"D", ft(3)}, {"E", ft(4)},
                          {"J", ft(3)}});
  // No radius: no arc, the legs at right angles; R has no code.
  EXPECT_EQ(path(f),
            "A003050902@B006100901@*000000001@F000000901@B006100902@D009140902@B006100901@"
            "*000000001@F000000901@B006100902@D009140902@B006100901@*000000001@F000000901@"
            "B006100902@E012190000@<XXXX");
  // Without A the items no longer line up with the arc, so the bar is drawn as built.
  auto noa = fields("9FX", {{"B", ft(2)}, {"C", ft(1, 3, 3)}, {"D", ft(3)}, {"E", ft(4)},
                            {"J", ft(3)}, {"R", ft(0, 10)}});
  EXPECT_EQ(path(noa),
            "B006100451@*002540901@F000000451@B006100902@D009140902@B006100451@*002540901@"
            "F000000451@B006100902@E012190000@<XXXX");
}

}  // namespace
