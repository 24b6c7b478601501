#include "units/bendseqfields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/settingsstate.h"

namespace {

using namespace core;

class bendseqfields : public ::testing::Test {
 protected:
  bendseqfields() {
    settings::resetsettings();
    savedimperiallengths = flagfalse;
  }
  ~bendseqfields() override {
    savedimperiallengths = flagfalse;
  }
  // Dimension texts by slot; the others blank.
  static std::vector<std::string> dims(std::initializer_list<std::pair<std::string, std::string>> set) {
    std::vector<std::string> t(27);
    for (const auto& [letter, text] : set) t[dimletterslot(letter)] = text;
    return t;
  }
};

TEST_F(bendseqfields, lengthAndCheckFields) {
  EXPECT_EQ(sequencecheckfield(""), "XXXX");
  EXPECT_EQ(sequencecheckfield("A00125090<"), "XXXX");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12.5", "00125"}, {"123456.7", "34567"}, {"A  5 62", "05062"}, {"  ", "00000"},
      {"A       ", "00000"}, {"", "00000"}, {"A 12113", "12113"}, {".", "00000"},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(sequencelengthfield(text), field) << "‹" << text << "›";
}

TEST_F(bendseqfields, angleFields) {
  EXPECT_EQ(threedigitfield(0), "000");
  EXPECT_EQ(threedigitfield(7), "007");
  EXPECT_EQ(threedigitfield(45), "045");
  EXPECT_EQ(threedigitfield(180), "180");
  EXPECT_EQ(complementangletext("30"), "060");
  EXPECT_EQ(complementangletext(" 22.5"), "068");  // 67.5 to the even 68
  EXPECT_EQ(complementangletext("23.5"), "066");   // 66.5 to the even 66
  EXPECT_EQ(supplementangletext("45"), "135");
  EXPECT_EQ(supplementangletext("0"), "180");
  EXPECT_EQ(supplementangletext(""), "180");
  EXPECT_EQ(supplementangletext("99999999"), "000");  // beyond 16 bits: no angle
}

TEST_F(bendseqfields, bendAngleFromTwoDimensions) {
  EXPECT_EQ(sequencebendangle("A", "B", dims({{"A", "10"}, {"B", "5"}})), "030");
  EXPECT_EQ(sequencebendangle("A", "B", dims({{"A", "10"}, {"B", "10"}})), "064");  // sine 9/10
  EXPECT_EQ(sequencebendangle("A", "B", dims({{"A", "10"}, {"B", "0"}})), "000");
  EXPECT_EQ(sequencebendangle("A", "B", dims({{"A", "5"}, {"B", "10"}})), "000");
  EXPECT_EQ(sequencebendangle("A", "B", dims({{"A", "X10"}, {"B", "X-10"}})), "000");
  EXPECT_EQ(sequencebendangle("A", "I", dims({{"A", "10"}})), "000");
  // Times 180, then divided by pi in single precision: 53.4999962 rounds to 53, where the
  // single-precision degree factor would give 53.5 and 54.
  EXPECT_EQ(sequencebendangle("A", "B", dims({{"A", "1504"}, {"B", "1209"}})), "053");
  // Metric texts may carry a marker character in front.
  EXPECT_EQ(sequencebendangle("R", "J", dims({{"R", "X1000"}, {"J", "X707"}})), "045");
}

TEST_F(bendseqfields, dimensionValuesInBothLayouts) {
  auto t = dims({{"A", "A  5 62"}, {"H", "H 12113"}, {"K", "K1234"}, {"O", "1234"}, {"J", "."}, {"R", "X"}});
  EXPECT_EQ(dimensionlettervalue("K", t), 1234);  // marker dropped, millimetres
  EXPECT_EQ(dimensionlettervalue("O", t), 1234);
  EXPECT_EQ(dimensionlettervalue("R", t), 0);     // a lone marker is read as it stands
  EXPECT_EQ(dimensionlettervalue("I", t), 0);
  EXPECT_EQ(dimensionlettervalue("a", t), 0);
  EXPECT_EQ(dimensionlettervalue("", t), 0);
  savedimperiallengths = flagtrue;
  EXPECT_EQ(dimensionlettervalue("A", t), 5 * 48 + 6 * 4 + 2);
  EXPECT_EQ(dimensionlettervalue("H", t), 12 * 48 + 11 * 4 + 3);
  EXPECT_EQ(dimensionlettervalue("G", t), 0);  // blank text
  // A short array reads as blank texts, never out of bounds.
  EXPECT_EQ(dimensionlettervalue("R", std::vector<std::string>(3)), 0);
  // A letter without a slot reads as 0.
  EXPECT_EQ(dimensionlettervalue("X", t), 0);
  EXPECT_EQ(dimletterslot("AB"), 0);
}

}  // namespace
