/*
 * Checks how an angle text is split into terms and how those terms are then turned into a value.
 * Valid texts go through readangleexpression first; the terms it returns are then passed to
 * angletermtext or anglesum, together with a tablevalues object that supplies slopes, bends and
 * named angles from fixed maps.
 */
#include "bending/types/angleexpressions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Slopes and bends from small tables, so each case shows which term it read.
class tablevalues : public bending::anglevalues {
 public:
  std::string slope(char longer, char side) override {
    return slopes.at(std::string{longer, side});
  }
  std::string bend(std::size_t k) override { return bends.at(k); }
  std::string named(char name) override { return names.at(name); }
  std::map<std::string, std::string> slopes{{"CH", "030"}, {"BK", "045"}};
  // Bend 2 is not a plain number: read alone it comes back unchanged, but in 90-20-(bend 2) = 70
  // it has to count as 0.
  std::map<std::size_t, std::string> bends{{1, "020"}, {2, "0-5"}, {12, "100"}};
  std::map<char, std::string> names{{'a', "030"}, {'b', "014"}};
};

TEST(angleexpressions, singletermskeeptheirtext) {
  tablevalues v;
  for (const auto& [text, expected] : std::map<std::string, std::string>{
           {"090", "090"}, {"135", "135"}, {"sCH", "030"}, {"tBK", "045"}, {"b1", "020"},
           {"b12", "100"}, {"bend 2", "0-5"}, {"a", "030"}}) {
    const auto x = bending::readangleexpression(text);
    ASSERT_TRUE(x.single()) << text;
    EXPECT_EQ(bending::angletermtext(x.terms[0], v), expected) << text;
  }
}

// 180-(90-tBK) is 180-90+45 = 135, because the minus before the parenthesis turns the signs
// inside; without parentheses the same terms give 45.
TEST(angleexpressions, sumsworklefttorightwithparentheses) {
  tablevalues v;
  for (const auto& [text, expected] : std::map<std::string, double>{
           {"90-sCH", 60},           {"180-b1-b1", 140},  {"sCH+90", 120},
           {"180-(90-tBK)", 135},    {"180-90-tBK", 45},  {"(90-a+b)", 74},
           {"(a+(90-b))", 106},      {"(90-bend 1-bend 2)", 70},
           {"-5+b12", 95},           {"22.5+b1", 42.5}}) {
    const auto x = bending::readangleexpression(text);
    ASSERT_TRUE(x.valid) << text;
    EXPECT_FALSE(x.single()) << text;
    EXPECT_DOUBLE_EQ(bending::anglesum(x.terms, v), expected) << text;
  }
}

// A rejected text must leave no terms behind. The space in "b 1" is refused although "bend 2" is
// accepted.
TEST(angleexpressions, textsthatarenoexpression) {
  for (const std::string text : {"", "90-", "(90-a", "90-a)", "sCHX", "sch", "bend", "b 1", "90*2",
                                 "ab", "((((((((((((((((((1))))))))))))))))))"}) {
    const auto x = bending::readangleexpression(text);
    EXPECT_FALSE(x.valid) << text;
    EXPECT_TRUE(x.terms.empty()) << text;
  }
}

}  // namespace
