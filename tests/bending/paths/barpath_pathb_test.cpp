// Path rules of the computed-radius arc types, the masked-segment types and the segment-table
// types.
#include <gtest/gtest.h>

#include <sstream>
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

class barpathpathbtest : public barpathfixture {
 protected:
  void casesettings() override {
    // Metric texts: the millimetres are the length codes, so the expected paths read plainly.
    core::savedimperiallengths = core::flagfalse;
    settings::gs.isimperiallengths = 0;
    settings::gs.parmsline328 = -1;
  }
  static bending::pathfields fields(const std::string& type, const dims& d, const std::string& size = "#5") {
    return fieldarray(type, d, size);
  }
  static std::string path(bending::pathfields& f) { return drawpath(f); }
  static std::string path(const std::string& type, const dims& d) {
    auto f = fields(type, d);
    return path(f);
  }
};

struct pathcase {
  const char* type;
  dims d;
  const char* expected;
};

void expectpaths(const std::vector<pathcase>& cases) {
  for (const auto& c : cases) {
    auto f = fieldarray(c.type, c.d);
    const auto before = f;
    EXPECT_EQ(drawpath(f), c.expected) << c.type;
    // The worked-out lengths stand in the texts only while the path is built.
    EXPECT_EQ(f, before) << c.type;
  }
}

// --- arc types with a computed radius ---

TEST_F(barpathpathbtest, computedradiusarcs) {
  expectpaths({
      // J blank: bend 2 is 180 and R is the whole part of 2C / 2pi (1920 -> 611).
      {"S30", {{"B", "2000"}, {"C", "1920"}, {"D", "3000"}, {"E", "4000"}, {"H", "2000"}, {"R", "9000"}},
       "B020000002@*006111801@D030000302@E040000000@<XXXX"},
      // The slope of J on B turns bend 2 to 210 and shortens the radius: 360/210 x 1920 / 2pi.
      {"S30", {{"B", "4000"}, {"C", "1920"}, {"D", "3000"}, {"E", "4000"}, {"H", "2000"}, {"J", "2000"}},
       "B040000002@*005232101@D030000302@E040000000@<XXXX"},
      // C of 314: the radius is 100 (99.95 rounded).
      {"T48",
       {{"A", "1000"}, {"B", "2000"}, {"C", "314"}, {"D", "4000"}, {"E", "4000"}, {"H", "2000"}, {"R", "9000"}},
       "A010001801@B020000001@*001001801@D040000301@E040000000@<XXXX"},
      // J of 25: the radius is 12 (12.5 to even); 27 gives 14.
      {"T26",
       {{"A", "1000"}, {"B", "2000"}, {"C", "4000"}, {"D", "3000"}, {"G", "1000"}, {"H", "2000"}, {"J", "25"}},
       "A010000901@B020001201@C040000001@*000121501@D030000901@G010000000@<XXXX"},
      {"T26",
       {{"A", "1000"}, {"B", "2000"}, {"C", "4000"}, {"D", "3000"}, {"G", "1000"}, {"H", "2000"}, {"J", "27"}},
       "A010000901@B020001201@C040000001@*000141501@D030000901@G010000000@<XXXX"},
      {"T29", {{"A", "1000"}, {"C", "4000"}, {"D", "3000"}, {"H", "2000"}, {"J", "2000"}},
       "A010001802@C040000002@*010001501@D030000000@<XXXX"},
      {"24A", {{"A", "1000"}, {"B", "2000"}, {"C", "4000"}, {"G", "1000"}, {"H", "2000"}},
       "A010001802@B020000001@*010001801@C040001802@G010000000@<XXXX"},
      // E drawn as the diagonal of F 300 and R 400 (500); R as (J + 2 diameters of 16) / 2 =
      // 66; bend 3 read from those two: the angle whose sine is 66 / 500.
      {"T46",
       {{"A", "1000"}, {"B", "4000"}, {"D", "3000"}, {"E", "7000"}, {"F", "300"}, {"J", "100"}, {"K", "2000"},
        {"R", "400"}},
       "D030000001@*000661201@B040000082@E005001801@A010000000@<XXXX"},
      // Bend 1 from the bar's own R (sine 2/4: 30), R drawn as half of O; c = 49.
      {"T44", {{"A", "1000"}, {"B", "4000"}, {"C", "4000"}, {"H", "3000"}, {"O", "1000"}, {"R", "2000"}},
       "A010001501@B040000192@C040000001@*005000981@C040000192@B040001501@A010000000@<XXXX"},
      // c (14) smaller than k (30): bends 2 and 5 come out negative and are drawn straight.
      {"T44", {{"A", "1000"}, {"B", "4000"}, {"C", "4000"}, {"H", "1000"}, {"O", "1000"}, {"R", "2000"}},
       "A010001501@B040000002@C040000001@*005000281@C040000002@B040001501@A010000000@<XXXX"},
      // Nothing to work the radius from: R has length 0 and its item stays in the middle.
      {"24A", {{"A", "1000"}, {"B", "2000"}, {"C", "4000"}, {"G", "1000"}, {"R", "3000"}},
       "A010001802@B020000001@*000001801@C040001802@G010000000@<XXXX"},
  });
}

TEST_F(barpathpathbtest, metricradiusaddsthediameterinmillimetres) {
  // #5 is 16 mm across: (400 + 2 x 16) / 2 = 216, not 400 plus the diameter in quarter-inches.
  auto t46 = fields("T46", {{"A", "100"}, {"B", "400"}, {"D", "300"}, {"F", "300"}, {"J", "400"},
                            {"K", "200"}, {"R", "400"}});
  EXPECT_EQ(path(t46), "D003000001@*002161201@B004000262@E005001801@A001000000@<XXXX");
  auto t50 = fields("T50", {{"A", "100"}, {"B", "200"}, {"C", "300"}, {"D", "200"}, {"E", "100"},
                            {"F", "100"}, {"H", "100"}, {"J", "400"}, {"R", "50"}});
  EXPECT_NE(path(t50).find("*002161351@"), std::string::npos);
}

TEST_F(barpathpathbtest, aworkedoutlengthbeyondadimensiontextkeepsthebarsowntext) {
  // The diagonal of two 30 m legs (42426 mm) does not fit: the bar's own E is drawn, and bend
  // 3 reads it (the sine of the new R on 40 m is below half a degree).
  auto f = fields("T46", {{"A", "100"}, {"B", "400"}, {"D", "300"}, {"E", "40000"}, {"F", "30000"},
                          {"J", "88"}, {"K", "200"}, {"R", "30000"}});
  const auto before = f;
  EXPECT_EQ(path(f), "D003000001@*000601201@B004000002@E400001801@A001000000@<XXXX");
  EXPECT_EQ(f, before);
}

TEST_F(barpathpathbtest, imperialbarsinthedrawingsmillimetrecodes) {
  core::savedimperiallengths = core::flagtrue;
  settings::gs.isimperiallengths = -1;
  settings::gs.parmsline327 = -1;
  // The radius of C 314 quarter-inches is 100 quarter-inches, 635 mm.
  expectpaths({
      {"T48", {{"A", ft(1)}, {"B", ft(2)}, {"C", q(314)}, {"D", ft(4)}, {"E", ft(4)}, {"H", ft(2)}, {"R", ft(9)}},
       "A003051801@B006100001@*006351801@D012190301@E012190000@<XXXX"},
      // F 100 and R 50: G along their diagonal (111, 705 mm); O and R as (J 40 + 2 diameters of
      // 2) / 2 = 22 (140 mm), both masked; bend 6 from the bar's own R on F.
      {"T50",
       {{"A", ft(1)}, {"B", ft(2)}, {"C", ft(3)}, {"D", ft(2)}, {"E", ft(1)}, {"F", q(100)}, {"G", ft(9)},
        {"H", ft(1)}, {"J", q(40)}, {"O", ft(8)}, {"R", q(50)}},
       "E003050452@D006100001@*001401351@C009140001@*001400601@B006100302@G007051801@A003050000@<XXXX"},
  });
}

// --- masked-segment types ---

TEST_F(barpathpathbtest, maskedsegments) {
  // C 1000 and H 500: the slope is 30 degrees; R is drawn as half of J.
  const dims slope = {{"A", "1000"}, {"B", "2000"}, {"C", "1000"}, {"D", "3000"}, {"E", "2000"},
                      {"G", "1000"}, {"H", "500"},  {"J", "600"},  {"R", "9000"}};
  auto withj = [&](const char* j) {
    dims d = slope;
    d[7].second = j;
    return d;
  };
  auto withouth = slope;
  withouth.erase(withouth.begin() + 6);
  expectpaths({
      {"T37", slope, "A010001802@B020000301@C010000001@*003001201@D030000301@E020001802@G010000000@<XXXX"},
      {"T57", slope, "A010001351@B020000301@C010000001@*003001201@D030000301@E020001351@G010000000@<XXXX"},
      {"T67", slope, "A010000901@B020000301@C010000001@*003001201@D030000301@E020000901@G010000000@<XXXX"},
      {"T56", slope, "A010001351@B020000301@C010000001@*003001501@D030001351@G010000000@<XXXX"},
      {"T66", slope, "A010000901@B020000301@C010000001@*003001501@D030000901@G010000000@<XXXX"},
      {"T61", slope, "B020001201@C010000001@*003001201@D030001201@E020000000@<XXXX"},
      // J of 61: 30.5 to even is 30; 63: 31.5 is 32.
      {"T37", withj("61"), "A010001802@B020000301@C010000001@*000301201@D030000301@E020001802@G010000000@<XXXX"},
      {"T37", withj("63"), "A010001802@B020000301@C010000001@*000321201@D030000301@E020001802@G010000000@<XXXX"},
      // No H: no slope, bend 4 straightens to 180.
      {"T37", withouth, "A010001802@B020000001@C010000001@*003001801@D030000001@E020001802@G010000000@<XXXX"},
      // G along the diagonal of F 100 and R 50 (111); O and R as (40 + 2 x 16) / 2 = 36.
      {"T50",
       {{"A", "1000"}, {"B", "2000"}, {"C", "3000"}, {"D", "2000"}, {"E", "1000"}, {"F", "100"}, {"G", "9000"},
        {"H", "1000"}, {"J", "40"}, {"O", "8000"}, {"R", "50"}},
       "E010000452@D020000001@*000361351@C030000001@*000360601@B020000302@G001111801@A010000000@<XXXX"},
  });
}

TEST_F(barpathpathbtest, asecondcallwiththesamearraygivesthesamepath) {
  auto f = fields("T50", {{"A", "1000"}, {"B", "2000"}, {"F", "100"}, {"J", "40"}, {"R", "50"}});
  const std::string first = path(f);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(path(f), first);
}

// --- segment-table types ---

TEST_F(barpathpathbtest, segmenttabletypes) {
  expectpaths({
      // T32 is also listed further down the chain; the tables draw it.
      {"T32", {{"A", "1000"}, {"B", "2000"}, {"C", "3000"}, {"G", "1000"}},
       "A010001801@B020000901@C030001801@G010000000@<XXXX"},
      {"44", {{"B", "2000"}, {"C", "4000"}, {"D", "3000"}, {"H", "2000"}}, "B020000301@C040000902@D030000000@<XXXX"},
      // R drawn as D + E whatever R holds; nothing is masked.
      {"TR1", {{"B", "2000"}, {"C", "4000"}, {"D", "1000"}, {"E", "2000"}, {"H", "2000"}, {"R", "9000"}},
       "B020000302@C040000301@R030000000@<XXXX"},
      {"TR2", {{"A", "1000"}, {"B", "2000"}, {"C", "4000"}, {"D", "40"}, {"E", "60"}, {"H", "2000"}},
       "A010000902@B020000302@C040000301@R001000000@<XXXX"},
      // No O over R: the tables give the four middle bends no angle; they are drawn straight.
      {"4A",
       {{"A", "1000"}, {"B", "1000"}, {"C", "1000"}, {"D", "1000"}, {"E", "1000"}, {"F", "1000"}, {"G", "1000"}},
       "A010000002@B010000002@C010000001@D010000001@E010000002@F010000002@G010000000@<XXXX"},
  });
}

TEST_F(barpathpathbtest, everytypeofthethreefamiliesgivesawellformedpath) {
  const std::string types =
      "S30 T48 T26 T29 24A T46 T44 T37 T57 T56 T66 T67 T61 T50 "
      "T7F S9T S9U T7D T7E 44 S5A T45 TR1 TR2 H12 H16 H13 H14 H15 T52 74C S2D 74D 74E 42 43 72 72C 40 "
      "49 S4E T5B B14 B17 T1A T1B S5B S5C S9N S25 T43 T53 T27 12B 12C T89 T92 S9P S9S S9A S9D S9F "
      "S9K S9L S9M S9Q 48 5B 47 S9R T91 S32 T18 T20 72B T5A 14 19 S34 T47 T58 T9B T35 T32 14X 4A T62 "
      "T93 36A 36B 3E T41 T64 T22 T7G";
  dims d;
  int length = 2000;
  for (const char* letter : {"A", "B", "C", "D", "E", "F", "G", "H", "K", "O", "J", "R"}) {
    d.push_back({letter, std::to_string(length)});
    length += 1000;
  }
  std::istringstream in(types);
  std::string type;
  while (in >> type) {
    const std::string p = path(type, d);
    ASSERT_GE(p.size(), 16u) << type << ": " << p;
    EXPECT_EQ(p.substr(p.size() - 5), "<XXXX") << type;
    EXPECT_EQ(p.size() % 11, 5u) << type << ": " << p;
    for (std::size_t k = 10; k + 5 < p.size(); k += 11) EXPECT_EQ(p[k], '@') << type << ": " << p;
  }
}

}  // namespace
