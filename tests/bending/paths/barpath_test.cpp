#include "bending/paths/barpath.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "barpathfixture.h"
#include "bending/types/bendtypes.h"
#include "bending/types/state.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "data/settingsstate.h"

namespace {

using namespace barpathtesting;

class barpathtest : public barpathfixture {
 protected:
  void casesettings() override {
    core::savedimperiallengths = core::flagtrue;
    // Feet-inch codes keep the expected strings readable; the drawing's millimetre codes are
    // covered where they matter.
    settings::gs.parmsline328 = -1;
  }
  static bending::pathfields fields(const std::string& type,
                                    const std::vector<std::pair<std::string, std::string>>& dims,
                                    const std::string& size = "#5") {
    return fieldarray(type, dims, size);
  }
  static std::string path(const std::string& type,
                          const std::vector<std::pair<std::string, std::string>>& dims) {
    auto f = fields(type, dims);
    return drawpath(f);
  }
  static bending::shaperecord& addshape(const std::string& type) {
    bending::bs.shapes.emplace_back();
    auto& r = bending::bs.shapes.back();
    r.bendtype = type;
    return r;
  }
};

// --- gates and small steps ---

TEST_F(barpathtest, drawablebendtypes) {
  EXPECT_TRUE(bending::isdrawablebendtype("t3"));  // the list ignores case
  EXPECT_TRUE(bending::isdrawablebendtype("SPR"));
  EXPECT_TRUE(bending::isdrawablebendtype("T99"));
  EXPECT_TRUE(bending::isdrawablebendtype("RL"));   // short letter code
  EXPECT_FALSE(bending::isdrawablebendtype("rl"));  // short letter codes keep their case
  EXPECT_FALSE(bending::isdrawablebendtype("Q7"));
  EXPECT_TRUE(bending::isdrawablebendtype("STR"));
  EXPECT_TRUE(bending::isdrawablebendtype(""));
  settings::gs.parmsline328 = 0;
  EXPECT_FALSE(bending::isdrawablebendtype("STR"));
  EXPECT_FALSE(bending::isdrawablebendtype(""));
}

TEST_F(barpathtest, shapesfiletypeisdrawableonlywithdirectionsonitsusedslots) {
  auto& r = addshape("X1");
  r.segments[1] = "AB 1.5++";
  r.segments[2] = "708";
  r.segments[3] = "BC 1.5708";
  r.benddirections[1] = 1;
  r.benddirections[2] = 1;
  // Two used slots (1 joined with 2, then 3): slots 1 and 2 are checked, not slot 3.
  EXPECT_TRUE(bending::isdrawablebendtype("x1"));
  bending::bs.shapes.back().benddirections[2] = 0;
  EXPECT_FALSE(bending::isdrawablebendtype("X1"));
}

TEST_F(barpathtest, drawablesizes) {
  EXPECT_TRUE(bending::isdrawablesize("#9"));  // no list: every size
  settings::gs.parmsline329 = "4,5,6";
  EXPECT_TRUE(bending::isdrawablesize("#5"));
  EXPECT_FALSE(bending::isdrawablesize("#7"));
  settings::gs.isimperialsizes = 0;
  settings::gs.issoftmetricsizes = -1;
  EXPECT_TRUE(bending::isdrawablesize("16"));   // soft metric 16 is #5
  EXPECT_FALSE(bending::isdrawablesize("22"));  // #7
}

TEST_F(barpathtest, maskingreplaceseverymaskedletter) {
  std::string p = "O010000901@R020000901@A030000000@";
  bending::maskpathletters(p, "OR");
  EXPECT_EQ(p, "*010000901@*020000901@A030000000@");
}

TEST_F(barpathtest, specialpathtypes) {
  EXPECT_TRUE(bending::isspecialpathtype("spr"));
  EXPECT_TRUE(bending::isspecialpathtype("26A"));
  EXPECT_FALSE(bending::isspecialpathtype("2"));
  auto& r = addshape("X3");
  r.benddirections[4] = 3;
  EXPECT_TRUE(bending::isspecialpathtype("X3"));
  settings::gs.parmsline439 = -1;
  EXPECT_FALSE(bending::isspecialpathtype("SPR"));
  EXPECT_FALSE(bending::isspecialpathtype("X3"));
}

TEST_F(barpathtest, quarterstocodegivesbackthepreviousfield) {
  bending::pathfields f(bending::pathfieldcount);
  f[26] = "old";
  EXPECT_EQ(bending::quarterstocode("R", 74, f), "old");
  EXPECT_EQ(f[26], "R001062");
}

// --- request and assembly ---

TEST_F(barpathtest, straightbarkeepsitsonedrawnsegment) {
  EXPECT_EQ(path("STR", {{"A", ft(10)}}), "A100000000@<XXXX");
}

TEST_F(barpathtest, outpairisclearedandtheswitchesgatetherequest) {
  auto f = fields("2", {{"A", ft(1)}, {"B", ft(5)}, {"G", ft(1)}});
  std::array<std::int32_t, 2> pair{3, 4};
  EXPECT_EQ(bending::barpathstring(f, pair, 0), "A010000901@B050000901@G010000000@<XXXX");
  EXPECT_EQ(pair[0], 0);
  EXPECT_EQ(pair[1], 0);

  settings::gs.parmsline377 = -1;
  EXPECT_EQ(path("2", {{"A", ft(1)}}), "");
  settings::gs.parmsline377 = 0;

  settings::gs.parmsline329 = "4,6";
  EXPECT_EQ(path("2", {{"A", ft(1)}}), "");  // size #5 not drawn
}

TEST_F(barpathtest, alldimensionsblank) {
  auto f = fields("2", {});
  std::array<std::int32_t, 2> pair{};
  EXPECT_EQ(bending::barpathstring(f, pair, 0), "<XXXX");
  EXPECT_EQ(f[14], "STR");  // the array says straight; the rule of the typed type still ran
  settings::gs.parmsline328 = 0;
  EXPECT_EQ(path("2", {}), "");
}

TEST_F(barpathtest, unknownorwrongcasetypesgivenothing) {
  EXPECT_EQ(path("t5", {{"A", ft(1)}, {"B", ft(2)}}), "");  // drawable, but rules match exactly
  EXPECT_EQ(path("Q7", {{"A", ft(1)}}), "");
}

TEST_F(barpathtest, zerolengthsegmentsaredroppedatbothends) {
  // A of 0 before the one bend: the path starts at B, whose bend is gone with the trimming.
  EXPECT_EQ(path("N", {{"B", ft(3)}}), "B030000000@<XXXX");
  // A hooked bar with a blank hook.
  EXPECT_EQ(path("2", {{"A", ft(1)}, {"B", ft(5)}}), "A010000901@B050000000@<XXXX");
}

TEST_F(barpathtest, millimetrecodesofimperialdimensions) {
  settings::gs.parmsline327 = -1;
  // 1 foot = 305 mm, 5 feet = 1524 mm.
  EXPECT_EQ(path("2", {{"A", ft(1)}, {"B", ft(5)}}), "A003050901@B015240000@<XXXX");
}

TEST_F(barpathtest, fieldbends) {
  struct row {
    std::vector<std::pair<std::string, std::string>> dims;
    std::string expected;
  };
  const std::string a = ft(1), b = ft(5), g = ft(2);
  const row rows[] = {
      // A leading field bend is added to B.
      {{{"A", a + "FB"}, {"B", b}, {"G", g}}, "B060000901@G020000000@<XXXX"},
      // A trailing one is added to B from the other end.
      {{{"A", a}, {"B", b}, {"G", g + "FB"}}, "A010000901@B070000000@<XXXX"},
      // Both ends.
      {{{"A", a + "FB"}, {"B", b}, {"G", g + "FB"}}, "B080000000@<XXXX"},
      // A field bend in the middle, or on the only drawn leg, is refused.
      {{{"A", a}, {"B", b + "FB"}, {"G", g}}, ""},
      {{{"B", b + "FB"}}, ""},
      // The lower-case marker is no field bend.
      {{{"A", a + "fb"}, {"B", b}, {"G", g}}, "A010000901@B050000901@G020000000@<XXXX"},
  };
  for (const auto& r : rows) EXPECT_EQ(path("2", r.dims), r.expected) << r.expected;
}

TEST_F(barpathtest, endtrimming) {
  // A masked last item keeps its bend.
  EXPECT_EQ(bending::trimpathends("A010000901@*050000902@<XXXX", "2"), "A010000901@*050000902@<XXXX");
  EXPECT_EQ(bending::trimpathends("A010000901@B050000902@<XXXX", "2"), "A010000901@B050000000@<XXXX");
  // Type 84 keeps its trailing items of length 0.
  EXPECT_EQ(bending::trimpathends("A010000901@B000000902@<XXXX", " 84"), "A010000901@B000000000@<XXXX");
  EXPECT_EQ(bending::trimpathends("A010000901@B000000902@<XXXX", "2"), "A010000000@<XXXX");
  // Not made of whole items: left as it came.
  EXPECT_EQ(bending::trimpathends("A0100@0901@B0000000@<XXXX", "2"), "A0100@0901@B0000000@<XXXX");
  EXPECT_EQ(bending::trimpathends("A000000901@B000000000@<XXXX", "2"), "<XXXX");
}

TEST_F(barpathtest, negativeangleiswrittenasnobend) {
  bending::pathfields f = fields("X", {{"A", ft(1)}, {"B", ft(2)}});
  std::array<std::int32_t, 2> pair{};
  bending::pathwork work(f, pair);
  bending::pathrule rule{"AB", "2", {"0-5"}, {}};
  bending::applypathrule(rule, work);
  EXPECT_EQ(work.angles[1], "0-5");
  EXPECT_EQ(work.path, "A010000002@B020000000@<XXXX");
}

TEST_F(barpathtest, angleexpressions) {
  bending::pathfields f = fields("X", {{"C", ft(2)}, {"H", ft(1)}});
  std::array<std::int32_t, 2> pair{};
  bending::pathwork work(f, pair);
  bending::pathrule rule{"ABCD", "111", {"sCH", "90-b1", "b2+b1+5"}, {}};
  bending::applypathrule(rule, work);
  EXPECT_EQ(work.angles[1], "030");
  EXPECT_EQ(work.angles[2], "060");
  EXPECT_EQ(work.angles[3], "095");

  // A computed step that refuses the dimensions leaves no path.
  bending::pathrule refused{"AB", "1", {"090"}, [](bending::pathwork&) { return false; }};
  bending::applypathrule(refused, work);
  EXPECT_EQ(work.path, "");
}

TEST_F(barpathtest, pointlistassembly) {
  // Rows of x, y, z cells in the dimension unit; halves go to even before and after scaling.
  struct pointcase {
    bool imperial;
    bool millimetrecodes;
    const char* expected;
  } const cases[] = {
      // Quarter-inch cells as inches: 10.5 -> 10 -> 2.5 -> 2.
      {true, false, "x2@y0@z-45@x120@y2@z0@x75@y0@z0@"},
      // Quarter-inch cells as millimetres.
      {true, true, "x64@y0@z-1143@x3048@y44@z0@x1905@y0@z0@"},
      // Millimetre cells stay millimetres: a 300 mm leg is 300, not 300 quarter-inches.
      {false, true, "x10@y0@z-180@x480@y7@z0@x300@y0@z0@"},
      {false, false, "x10@y0@z-180@x480@y7@z0@x300@y0@z0@"},
  };
  for (const pointcase& c : cases) {
    SCOPED_TRACE(std::string(c.imperial ? "imperial" : "metric") + (c.millimetrecodes ? " mm" : ""));
    core::savedimperiallengths = c.imperial ? core::flagtrue : core::flagfalse;
    settings::gs.parmsline327 = c.millimetrecodes ? core::flagtrue : core::flagfalse;
    bending::pathfields f(bending::pathfieldcount);
    std::array<std::int32_t, 2> pair{};
    bending::pathwork work(f, pair);
    work.addpoint() = {10.5, 0, -180};
    work.addpoint() = {480, 7, 0};
    work.addpoint() = {300, 0, 0};
    bending::assemblepointlist(work);
    EXPECT_EQ(work.path, c.expected);
    settings::gs.parmsline438 = core::flagtrue;
    bending::assemblepointlist(work);
    EXPECT_EQ(work.path, "");
    settings::gs.parmsline438 = core::flagfalse;
  }
}

TEST_F(barpathtest, metricshapeoutofplanegivesmillimetrepoints) {
  // The drawing's own settings for a metric job: millimetre codes, metric dimension texts.
  core::savedimperiallengths = core::flagfalse;
  settings::gs.isimperiallengths = core::flagfalse;
  settings::gs.parmsline327 = core::flagtrue;
  auto& r = addshape("X3");
  r.dimletters = "ABC";
  r.segments[1] = "AB 1.5708";
  r.segments[2] = "BC 1.5708";
  r.benddirections[1] = 1;
  r.benddirections[2] = 3;
  EXPECT_EQ(path("X3", {{"A", "300"}, {"B", "600"}, {"C", "300"}}),
            "x300@y0@z0@x-600@y0@z0@x0@y0@z300@");
}

// --- straight, end-code and two-bend types ---

TEST_F(barpathtest, plaintypesofthetable) {
  const std::vector<std::pair<std::string, std::string>> dims = {
      {"A", ft(1)}, {"B", ft(2)}, {"C", ft(3)}, {"D", ft(4)}, {"E", ft(5)}, {"G", ft(6)}};
  struct row {
    const char* type;
    const char* expected;
  };
  const row rows[] = {
      {"DTT", "A010000001@B020000000@<XXXX"},
      {"C", "C030000001@D040000000@<XXXX"},
      {"DP", "D040000001@E050000000@<XXXX"},
      {"1", "A010001801@B020001801@G060000000@<XXXX"},
      {"24", "A010001801@B020001802@G060000000@<XXXX"},  // second bend the other way from 1
      {"2", "A010000901@B020000901@G060000000@<XXXX"},
      {"8", "A010000901@B020000902@G060000000@<XXXX"},   // second bend the other way from 2
      {"S10", "B020000901@C030000901@D040000000@<XXXX"},
      {"T5", "A010001801@B020000901@G060000000@<XXXX"},
      {"T9", "A010001351@B020000901@G060000000@<XXXX"},
      {"T9A", "A010001351@B020001801@G060000000@<XXXX"},
      {"17", "B020000901@C030000901@D040000000@<XXXX"},
      {"18", "A010001801@B020000902@C030000000@<XXXX"},
      {"20", "B020000901@C030000902@D040000000@<XXXX"},
      {"T17", "A010001351@B020001351@G060000000@<XXXX"},
      {"AP", "A010000901@B020000901@G060000000@<XXXX"},
      {"E", "B020000901@C030000000@<XXXX"},
      {"GT", "A010001801@G060000000@<XXXX"},
      {"M", "A010000901@B020000901@G060000000@<XXXX"},
      {"MT", "A010000001@B020000001@G060000000@<XXXX"},
      {"N", "A010001801@B020000000@<XXXX"},
      {"W", "B020001351@C030000000@<XXXX"},
  };
  for (const auto& r : rows) EXPECT_EQ(path(r.type, dims), r.expected) << r.type;
}

TEST_F(barpathtest, endcodetypeswithworkedoutangles) {
  // sin 30 degrees: H is half of D.
  const std::vector<std::pair<std::string, std::string>> dims = {
      {"A", ft(1)}, {"B", ft(2)}, {"C", ft(4)}, {"D", ft(4)}, {"E", ft(3)}, {"H", ft(2)}};
  EXPECT_EQ(path("P", dims), "B020000901@C040000301@D040000000@<XXXX");
  EXPECT_EQ(path("RR", dims), "B020000001@C040000301@D040000000@<XXXX");
  EXPECT_EQ(path("RLX", dims), "B020000001@C040000301@D040000302@E030000000@<XXXX");
  EXPECT_EQ(path("RLY", dims), "A010000901@B020000301@C040000302@D040000001@E030000000@<XXXX");
  // H longer than C: no angle.
  auto longh = dims;
  longh[5].second = ft(5);
  EXPECT_EQ(path("RLY", longh), "A010000901@B020000001@C040000002@D040000001@E030000000@<XXXX");
}

TEST_F(barpathtest, fivebendarctypes) {
  const std::vector<std::pair<std::string, std::string>> dims = {
      {"A", ft(1)}, {"B", ft(1)}, {"C", ft(4)}, {"D", ft(4)}, {"E", ft(1)}, {"G", ft(1)}};
  // H and R of 0: 135, 000, 090, 090, 135.
  EXPECT_EQ(path("S28", dims),
            "A010001351@B010000001@C040000901@D040000901@E010001351@G010000000@<XXXX");
  auto withh = dims;
  withh.push_back({"H", ft(2)});
  EXPECT_EQ(path("S29", withh),
            "A010001801@B010000301@C040000601@D040000901@E010001801@G010000000@<XXXX");
}

// --- shapes-file types ---

TEST_F(barpathtest, shapeinplane) {
  auto& r = addshape("X1");
  r.dimletters = "ABC";
  r.segments[1] = "AB 1.5708";
  r.segments[2] = "BC PI/4";
  r.benddirections[1] = 1;
  r.benddirections[2] = 2;
  // The file's senses are the path's the other way round.
  EXPECT_EQ(path("x1", {{"A", ft(1)}, {"B", ft(2)}, {"C", ft(3)}}),
            "A010000902@B020000451@C030000000@<XXXX");
  // A bend with one leg of length 0 has no angle (and the leg is trimmed away).
  EXPECT_EQ(path("X1", {{"B", ft(2)}, {"C", ft(3)}}), "B020000451@C030000000@<XXXX");
}

TEST_F(barpathtest, shapejoinedslotsshareadirection) {
  auto& r = addshape("X2");
  r.dimletters = "ABC";
  r.segments[1] = "AB 1.5++";
  r.segments[2] = "708";
  r.segments[3] = "BC 3.14159";
  r.benddirections[1] = 2;
  r.benddirections[2] = 1;
  r.benddirections[3] = 1;
  // Bend 2 takes slot 3's text but the direction of the joined slot 1.
  EXPECT_EQ(path("X2", {{"A", ft(1)}, {"B", ft(2)}, {"C", ft(3)}}),
            "A010000901@B020001801@C030000000@<XXXX");
}

TEST_F(barpathtest, shapeoutofplanegivesapointlist) {
  auto& r = addshape("X3");
  r.dimletters = "ABC";
  r.segments[1] = "AB 1.5708";
  r.segments[2] = "BC 1.5708";
  r.benddirections[1] = 1;
  r.benddirections[2] = 3;
  const std::vector<std::pair<std::string, std::string>> dims = {
      {"A", ft(1)}, {"B", ft(2)}, {"C", ft(1)}};
  // Legs of 48, 96 and 48 quarter-inches: along x, back along x (path sense 2), up along z.
  EXPECT_EQ(path("X3", dims), "x12@y0@z0@x-24@y0@z0@x0@y0@z12@");
  settings::gs.parmsline439 = -1;
  EXPECT_EQ(path("X3", dims), "A010000902@B020000901@C010000000@<XXXX");
}

TEST_F(barpathtest, shapewithbaddirectionorsinglelegs) {
  auto& bad = addshape("X4");
  bad.dimletters = "AB";
  bad.segments[1] = "AB 1.5708";
  bad.benddirections[1] = 5;
  EXPECT_EQ(path("X4", {{"A", ft(1)}, {"B", ft(2)}}), "");

  auto& one = addshape("X5");
  one.dimletters = "A";
  one.benddirections[1] = 1;
  auto f = fields("X5", {{"A", ft(7)}});
  std::array<std::int32_t, 2> pair{};
  EXPECT_EQ(bending::barpathstring(f, pair, 0), "A070000000@<XXXX");
  EXPECT_EQ(f[14], "STR");

  bending::bs.shapes.back().benddirections[1] = 0;
  EXPECT_EQ(path("X5", {{"A", ft(7)}}), "");
  settings::gs.parmsline328 = 0;
  bending::bs.shapes.back().benddirections[1] = 1;
  EXPECT_EQ(path("X5", {{"A", ft(7)}}), "");
}

// --- every drawable type ---

// Empty, a run of whole 11-character items closed by "<XXXX", x/y/z items in turn, or the
// spiral items (r, w, n and g keys); the text of the first fault otherwise.
std::string pathfault(const std::string& p) {
  const auto digits = [&](std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < from + n; ++i)
      if (p[i] < '0' || p[i] > '9') return false;
    return true;
  };
  if (p.empty()) return "";
  if (p[0] == 'r') {
    for (std::size_t i = 0; i < p.size();) {
      if (std::string("rwng").find(p[i]) == std::string::npos)
        return "bad spiral key at " + std::to_string(i);
      std::size_t j = i + 1;
      if (j < p.size() && p[j] == '-') ++j;
      const std::size_t start = j;
      while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
      if (j == start || j >= p.size() || p[j] != '@') return "bad spiral item at " + std::to_string(i);
      i = j + 1;
    }
    return "";
  }
  if (p[0] == 'x') {
    std::size_t i = 0;
    int axis = 0;
    while (i < p.size()) {
      if (p[i] != "xyz"[axis]) return "axis out of turn at " + std::to_string(i);
      std::size_t j = i + 1;
      if (j < p.size() && p[j] == '-') ++j;
      const std::size_t start = j;
      while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
      if (j == start || j >= p.size() || p[j] != '@') return "bad point item at " + std::to_string(i);
      i = j + 1;
      axis = (axis + 1) % 3;
    }
    return axis == 0 ? "" : "point list ends inside a row";
  }
  if (p.size() < 5 || p.compare(p.size() - 5, 5, "<XXXX") != 0) return "no end mark";
  const std::size_t body = p.size() - 5;
  if (body % 11 != 0) return "not whole items";
  for (std::size_t k = 0; k < body; k += 11) {
    const char letter = p[k];
    if (!((letter >= 'A' && letter <= 'Z') || letter == '*')) return "bad letter at " + std::to_string(k);
    if (!digits(k + 1, 8) || p[k + 10] != '@') return "bad item at " + std::to_string(k);
    if (p[k + 9] < '0' || p[k + 9] > '2') return "bad direction at " + std::to_string(k);
  }
  return "";
}

TEST_F(barpathtest, everydrawabletypegivesawellformedpathorapointlist) {
  // The drawable list, the two spirals and the end codes.
  const std::string types =
      "1 1A 1B 2 2A 2B 2D 2E T41 T64 3 4 4A 4B 5 5A 5B 6 6A 6F 6D 6E 7 7A 7B 7C 7D 8 12 12A T48 14 16 "
      "17 18 19 20 21 22 22A 23 23A 24 27 33 33A 33B 34 35 36 39 40 41 42 43 44 45 46 47 48 49 71 72 "
      "72A 74 74B 9L S1 S2 S2A S2B S2C S3 S3B S4 S4D S4E T5B S5 S5A S6 S7 S7A S7B S8 S9 S9A S5B S5C "
      "S9N S9D S9K S9L S9F S9J S10 T1 T1A T1B T2 T4 T4A T5 T6 T7 T7A T7C T7B T7G T7D T7E T7F S9T S9U "
      "S27 T8 T9 T9A T10 T11 T12 T13 T14 T17 T18 T19 T26 T29 35A 35B T27 T30 T88 T87 T91 T89 T92 36A "
      "9 9A 9B 9M 9F 9FX 9E 9G 9H 9C 9D 37 37A 37B 37C 10 11 32 13 13A 13B 13C S31 81 S11 S12 S16 T90 "
      "SP1 S33 T3 T15 T3A T3B T3G T3H 3A 15 3B 3C 3F 3D 3E S4A 82 82A 83 84 T22 T23 T24 T31 T32 T20 "
      "T21 T54 B1 B2 B2A B3 14X B4 B11 B19 B16 B14 B17 B12 B5 B5A B15 B18 B6 T33 48A 46B 46C 48B 48C "
      "20A S19 DTS S20 S21 25 26 26A 25B 26B 6B 6C 74A T3C T3D T3M T3N 4C T3E T3F T3K T3L T3P T3J 75 "
      "T28 S9B S9G S9R S9C 12B 12C S9E S9H T34 T55 T35 T36 T59 T60 72B 72C T5A 45A H12 H16 H13 H14 "
      "H15 T25 24A T37 S4B S4C B7 B8 B9 B10 B13 T38 T39 T40 S28 S34 S29 S22 S30 T42 T43 T53 T45 S24 "
      "S26 S25 T44 T46 T52 T50 T47 T51 T63 S23 S32 74C S9M S9P S9S S9Q S2D 74D 74E 10B SPR T57 T56 "
      "T67 T66 T9B T58 36B T61 T62 T93 SP T99 STR C A D E G U M N RL RLX RLY RT TR1 TR2 RR P W DA AA "
      "UA DP AP UP DT GT GP DTT MT DTH CB DAB DTB DTF NC NCB DPB NLT DB LK9 555 LKX LKY LKZ 111 112";
  // A plain bar, one with slopes too steep for their rises, one with only A and R given, and
  // one with loops of C 2 ft and D 1 ft around the pitch J 2 ft over O 7 ft.
  const std::vector<std::string> dimsets = {
      "A=02000 B=03000 C=01060 D=02060 E=01000 F=00090 G=01030 H=00060 K=00040 O=00030 J=00080 "
      "R=01000",
      "A=01000 B=00060 C=00060 D=00030 E=00060 F=00060 G=01000 H=05000 K=04000 O=00100 J=03000 "
      "R=00020",
      "A=04000 R=00100",
      "A=01000 B=01000 C=02000 D=01000 E=03000 F=01000 G=01000 H=01000 J=02000 K=01000 "
      "O=07000"};
  // End codes that pass the drawable test but that no rule draws: the request gives nothing.
  const std::set<std::string> undrawn = {"LK9", "555", "LKX", "LKY", "LKZ", "111", "112"};
  // The CAD product draws no spiral turns, so the multi-pitch spiral gives nothing there.
  const std::set<std::string> undrawnincad = {"SPR"};
  {
    std::istringstream in(types);
    std::string type;
    while (in >> type) {
      EXPECT_EQ(bending::pathrules().find(type) == nullptr, undrawn.count(type) != 0) << type;
      EXPECT_TRUE(bending::isdrawablebendtype(type)) << type;
    }
  }
  for (const bool cad : {false, true}) {
    std::istringstream in(types);
    std::string type;
    while (in >> type) {
      // Every type with a rule draws at least one of the bars, so a type that the drawable
      // test or its rule no longer lets through shows here.
      bool drawn = false;
      for (const auto& set : dimsets) {
        reset();
        settings::gs.cadproductmode = cad ? -1 : 0;
        auto f = fields(type, {});
        std::istringstream changes(set);
        std::string change;
        while (changes >> change) dimfield(f, change.substr(0, 1)) = "00" + change.substr(2);
        const std::string p = drawpath(f);
        EXPECT_EQ(pathfault(p), "") << type << " with " << set << " gives " << p;
        drawn = drawn || !p.empty();
      }
      const bool nopath = undrawn.count(type) != 0 || (cad && undrawnincad.count(type) != 0);
      EXPECT_EQ(drawn, !nopath) << type << (cad ? " in the CAD product" : "");
    }
  }
}

}  // namespace
