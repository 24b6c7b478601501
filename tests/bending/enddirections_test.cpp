/*
 * Runs a table of bend types through the function that returns a line's main length and reports a
 * direction for each of its two ends. Each row is turned into a bar line, the global length unit
 * is set to suit it, and all three results are compared. A second test checks which short texts
 * count as direction codes.
 */
#include "bending/enddirections.h"

#include <gtest/gtest.h>

#include <map>

#include "settings/state.h"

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
  // Slots count from 1 in the sequence of order, so A is 1 and R is 12. Use only letters found
  // there: npos plus 1 wraps to 0, and the value would land in slot 0.
  for (const auto& [letter, value] : c.dims) line.dim[order.find(letter) + 1] = value;
  return line;
}

class EndDirections : public ::testing::Test {
 protected:
  void SetUp() override { settings::resetsettings(); }
  void TearDown() override { settings::resetsettings(); }
  static void setmetric(bool metric) {
    settings::gs.isimperiallengths = metric ? 0 : -1;
    settings::gs.ismetriclengths = metric ? -1 : 0;
  }
};

TEST_F(EndDirections, MainLengthAndEndsByType) {
  // Imperial results are quarter-inches times 6.35: 48 gives 304.8, so 305; 30 gives 190.5, so
  // 190; 10 gives 63.5, so 64. In the formula rows, 39 with H above B yields 0, and so does a 6B
  // sum of 4000000000, too big for 32 bits.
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
    // Both start at 99 so that an output left unwritten shows up, also for types without an end
    // code.
    std::int32_t first = 99, second = 99;
    const store::barline line = makeline(c);
    EXPECT_EQ(bending::enddirections(line, first, second), c.mainlength) << c.type;
    EXPECT_EQ(first, c.first) << c.type;
    EXPECT_EQ(second, c.second) << c.type;
  }
}

// Blanks around a code are ignored but its case counts, unlike the bend type above, where " 2a "
// works as 2A.
TEST_F(EndDirections, ShortCodesAreExact) {
  struct tc {
    const char* text;
    bool code;
  } cases[] = {{"RL", true},  {" RL ", true}, {"rl", false}, {"T1", false}, {"DTS", true},
               {"112", true}, {"G", true},    {"", false},   {"GX", false}, {"LK9", true}};
  for (const auto& c : cases) EXPECT_EQ(bending::enddirectioncode(c.text), c.code) << c.text;
}

}  // namespace
