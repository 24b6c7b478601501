#include "bending/types/enddirections.h"

#include <gtest/gtest.h>

#include <map>

#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

using bending::enddirdown;
using bending::enddirnone;
using bending::enddirup;

struct endcase {
  const char* type;
  std::map<char, std::int32_t> dims;  // by letter
  bool metric;
  std::int32_t mainlength, first, second;
};

store::barline makeline(const endcase& c) {
  static const std::string order = "ABCDEFGJOHKR";
  store::barline line;
  line.typ = c.type;
  for (const auto& [letter, value] : c.dims) line.dim[order.find(letter) + 1] = value;
  return line;
}

class EndDirections : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
  static void setmetric(bool metric) {
    settings::gs.isimperiallengths = metric ? 0 : -1;
    settings::gs.ismetriclengths = metric ? -1 : 0;
  }
};

TEST_F(EndDirections, MainLengthAndEndsByType) {
  const endcase cases[] = {
      // main leg a letter; imperial quarter-inches come back as millimetres, halves to even
      {"2A", {{'B', 48}, {'A', 24}}, false, 305, enddirup, enddirnone},
      {" 2a ", {{'B', 48}, {'A', 24}}, false, 305, enddirup, enddirnone},
      {"2A", {{'B', 30}, {'A', 24}}, false, 190, enddirup, enddirnone},
      {"2A", {{'B', 10}}, false, 64, enddirnone, enddirnone},
      {"3", {{'O', 1000}, {'A', 150}}, true, 1000, enddirdown, enddirnone},
      {"3", {{'O', 1000}, {'A', 150}, {'G', 150}}, true, 1000, enddirdown, enddirdown},
      {"5", {{'O', 1000}, {'A', 150}, {'G', 150}}, true, 1000, enddirdown, enddirup},
      {"1", {{'B', 500}, {'A', 100}, {'G', 100}}, true, 500, enddirup, enddirup},
      {"36", {{'B', 500}, {'C', 100}}, true, 500, enddirnone, enddirup},
      {"26", {{'D', 0}, {'C', 100}}, true, 0, enddirnone, enddirnone},
      {"T1", {{'B', 700}, {'A', 100}}, true, 700, enddirnone, enddirnone},
      // main length a formula
      {"42", {{'D', 10}, {'F', 12}}, true, 12, enddirnone, enddirnone},
      {"42", {{'D', 12}, {'F', 12}}, true, 12, enddirnone, enddirnone},
      {"6B", {{'B', 100}, {'K', 50}, {'D', 25}}, true, 175, enddirnone, enddirnone},
      {"T48", {{'C', 100}, {'D', 30}, {'K', 40}, {'A', 5}}, true, 85, enddirdown, enddirnone},
      {"S1", {{'A', 100}, {'C', 300}, {'G', 100}}, true, 441, enddirdown, enddirdown},
      {"B17", {{'F', 100}, {'K', 50}, {'A', 10}, {'J', 0}}, true, 200, enddirdown, enddirnone},
      {"39", {{'B', 50}, {'H', 30}, {'A', 10}, {'D', 10}, {'G', 10}}, true, 110, enddirnone, enddirnone},
      {"39", {{'B', 30}, {'H', 50}, {'A', 10}}, true, 0, enddirnone, enddirnone},
      {"36A", {{'B', 10}, {'D', 10}, {'K', 30}}, false, -10, enddirnone, enddirnone},
      {"6B", {{'B', 2000000000}, {'K', 2000000000}}, true, 0, enddirnone, enddirnone},
      // no end code
      {"1A", {{'B', 500}, {'A', 100}}, true, 0, enddirnone, enddirnone},
      {"", {{'B', 500}}, true, 0, enddirnone, enddirnone},
  };
  for (const auto& c : cases) {
    setmetric(c.metric);
    std::int32_t first = 99, second = 99;
    const store::barline line = makeline(c);
    EXPECT_EQ(bending::enddirections(line, first, second), c.mainlength) << c.type;
    EXPECT_EQ(first, c.first) << c.type;
    EXPECT_EQ(second, c.second) << c.type;
  }
}

TEST_F(EndDirections, ShortCodesAreExact) {
  struct tc {
    const char* text;
    bool code;
  } cases[] = {{"RL", true},  {" RL ", true}, {"rl", false}, {"T1", false}, {"DTS", true},
               {"112", true}, {"G", true},    {"", false},   {"GX", false}, {"LK9", true}};
  for (const auto& c : cases) EXPECT_EQ(bending::enddirectioncode(c.text), c.code) << c.text;
}

TEST_F(EndDirections, EveryEndCodeWhoseMainLegIsALetter) {
  // One type of each code: main leg, first end, second end (positions in "ABCDEFGJO"), then
  // the two directions.
  struct tc {
    const char* type;
    const char* code;
  } cases[] = {
      {"T1", "200XX"},  {"B12", "200XX"}, {"36", "203XU"},  {"2B", "210DX"},  {"2E", "210UX"},
      {"18", "213UD"},  {"24A", "217UD"}, {"T17", "217UU"}, {"T92", "300XX"}, {"20A", "304XD"},
      {"21", "310DX"},  {"12A", "314UD"}, {"S9", "317DD"},  {"B14", "317UU"}, {"20", "324UD"},
      {"S10", "324UU"}, {"T50", "400XX"}, {"41", "407XD"},  {"82A", "426UU"}, {"B19", "500XX"},
      {"T47", "600XX"}, {"B16", "700XX"}, {"S9E", "900XX"}, {"DTS", "900XX"}, {"33B", "906XD"},
      {"13C", "907XU"}, {"35B", "908XD"}, {"12C", "910DX"}, {"12", "910UX"},  {"3E", "911DD"},
      {"10", "913DD"},  {"32", "914UU"},  {"10A", "915DD"}, {"14", "915UU"},  {"3D", "917DD"},
      {"7A", "917DU"},  {"5B", "917UU"},
  };
  setmetric(true);
  auto direction = [](char c) { return c == 'U' ? enddirup : c == 'D' ? enddirdown : enddirnone; };
  for (const auto& c : cases) {
    store::barline line;
    line.typ = c.type;
    for (std::size_t i = 1; i <= 12; ++i) line.dim[i] = static_cast<std::int32_t>(100 * i);
    std::int32_t first = 99, second = 99;
    const auto slot = [&c](int pos) { return static_cast<std::size_t>(c.code[pos] - '0'); };
    EXPECT_EQ(bending::enddirections(line, first, second), line.dim[slot(0)]) << c.type;
    EXPECT_EQ(first, slot(1) ? direction(c.code[3]) : enddirnone) << c.type;
    EXPECT_EQ(second, slot(2) ? direction(c.code[4]) : enddirnone) << c.type;

    // Without the end dimensions the ends are not turned.
    for (std::size_t i = 1; i <= 12; ++i)
      if (i != slot(0)) line.dim[i] = 0;
    EXPECT_EQ(bending::enddirections(line, first, second), line.dim[slot(0)]) << c.type;
    EXPECT_EQ(first, enddirnone) << c.type;
    EXPECT_EQ(second, enddirnone) << c.type;
  }
}

TEST_F(EndDirections, FormulaMainLengths) {
  // A..R hold 10, 20, ... 120 (J 80, O 90, H 100, K 110, R 120), in millimetres.
  struct tc {
    const char* type;
    std::int32_t mainlength, first, second;
  } cases[] = {
      {"T61", 110, enddirnone, enddirnone},  {"6C", 170, enddirnone, enddirnone},
      {"T9B", 130, enddirnone, enddirnone},  {"T62", 320, enddirnone, enddirnone},
      {"B15", 90, enddirnone, enddirnone},   {"74A", 160, enddirnone, enddirnone},
      {"B17", 280, enddirdown, enddirdown},  {"9F", 280, enddirnone, enddirnone},
      {"10C", 134, enddirnone, enddirnone},  {"12B", 60, enddirup, enddirnone},
      {"16", 140, enddirnone, enddirdown},   {"34", 200, enddirup, enddirup},
      {"TR2", 140, enddirnone, enddirnone},  {"35", 170, enddirnone, enddirnone},
      {"36B", 10, enddirnone, enddirnone},   {"39", 0, enddirnone, enddirnone},
      {"40", 160, enddirnone, enddirnone},   {"45", 100, enddirnone, enddirnone},
      {"45A", 120, enddirnone, enddirnone},  {"46", 210, enddirnone, enddirnone},
      {"S26", 210, enddirnone, enddirnone},  {"47", 80, enddirup, enddirnone},
      {"48", 140, enddirdown, enddirnone},   {"46B", 170, enddirnone, enddirnone},
      {"48B", 230, enddirdown, enddirdown},    {"T91", 140, enddirnone, enddirnone},
      {"49", 170, enddirnone, enddirnone},   {"71", 110, enddirnone, enddirnone},
      {"75", 60, enddirnone, enddirnone},    {"72C", 120, enddirup, enddirup},
      {"74B", 110, enddirup, enddirup},    {"74C", 300, enddirup, enddirnone},
      {"T58", 270, enddirup, enddirnone},    {"S2D", 150, enddirnone, enddirnone},
      {"74D", 310, enddirnone, enddirnone},  {"82", 250, enddirup, enddirup},
      {"S1", 87, enddirdown, enddirdown},   {"S2", 80, enddirdown, enddirdown},
      {"S2A", 100, enddirdown, enddirnone},    {"S9S", 140, enddirnone, enddirnone},
      {"S3B", 190, enddirnone, enddirnone},  {"S7A", 190, enddirdown, enddirdown},
      {"S7B", 40, enddirdown, enddirnone},   {"S9R", 90, enddirnone, enddirdown},
      {"S9H", 380, enddirnone, enddirnone},  {"S21", 110, enddirup, enddirup},
      {"S31", 250, enddirnone, enddirnone},  {"T3M", 240, enddirnone, enddirnone},
      {"T18", 130, enddirnone, enddirnone},  {"T22", 307, enddirdown, enddirdown},
      {"T23", 147, enddirdown, enddirdown},  {"T24", 210, enddirnone, enddirdown},
      {"T25", 190, enddirdown, enddirnone},  {"T44", 470, enddirnone, enddirnone},
      {"B18", 70, enddirnone, enddirnone},   {"H14", 140, enddirnone, enddirnone},
      {"SP1", 100, enddirnone, enddirnone},  {"S33", 100, enddirnone, enddirnone},
  };
  setmetric(true);
  for (const auto& c : cases) {
    store::barline line;
    line.typ = c.type;
    for (std::size_t i = 1; i <= 12; ++i) line.dim[i] = static_cast<std::int32_t>(10 * i);
    std::int32_t first = 99, second = 99;
    EXPECT_EQ(bending::enddirections(line, first, second), c.mainlength) << c.type;
    EXPECT_EQ(first, c.first) << c.type;
    EXPECT_EQ(second, c.second) << c.type;
  }
}

}  // namespace
