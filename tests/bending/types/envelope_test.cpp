#include "bending/types/envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

struct envcase {
  const char* type;
  std::map<char, std::int32_t> dims;  // by letter
  std::int32_t width;                 // quarter-inches
};

store::barline makeline(const char* type, const std::map<char, std::int32_t>& dims) {
  static const std::string order = "ABCDEFGJOHKR";
  store::barline line;
  line.typ = type;
  for (const auto& [letter, value] : dims) line.dim[order.find(letter) + 1] = value;
  return line;
}

class Envelope : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
};

TEST_F(Envelope, ImperialWidthsByType) {
  const envcase cases[] = {
      {"", {{'B', 40}}, 0},
      {"XX", {{'B', 40}, {'C', 50}}, 0},
      {"S4A", {{'C', 80}, {'O', 60}}, 60},
      {" s4a", {{'C', 80}, {'O', 60}}, 60},
      {"4A", {{'O', 500}, {'H', 70}}, 70},
      {"7", {{'O', 500}, {'H', 70}}, 70},
      {"7C", {{'O', 500}, {'H', 70}}, 140},
      {"36", {{'B', 40}, {'H', 0}}, 40},
      {"T41", {{'C', 100}, {'K', 50}, {'H', 10}, {'E', 15}}, 20},
      {"9G", {{'O', 500}, {'H', 100}, {'A', 100}}, 171},
      {"T48", {{'D', 10}, {'K', 10}, {'C', 100}, {'H', 20}}, 32},
      {"81", {{'O', 100}, {'B', 100}, {'H', 50}}, 191},
      {"36A", {{'H', 90}, {'B', 100}, {'D', 50}, {'K', 30}}, 90},
      {"26", {{'C', 50}, {'B', 2000000000}, {'F', 2000000000}}, 50},  // an overflowing side
      // the tilted types
      {"17", {{'C', 0}, {'B', 200}, {'D', 100}}, 200},
      {"2", {{'B', 40}, {'A', 200}}, 28},
      {"2", {{'B', 40}, {'A', 100}, {'G', 600}}, 32},
      {"2", {{'B', 40}, {'A', 400}}, 28},
      {"2", {{'B', 40}, {'A', 1000}}, 37},
      {"8", {{'B', 100}, {'A', 60}, {'G', 40}}, 71},
      {"18", {{'B', 400}, {'C', 50}, {'H', 50}}, 71},
      // the guarded roots
      {"13", {{'O', 100}, {'R', 10}, {'B', 50}, {'K', 30}}, 50},
      {"13A", {{'O', 100}, {'R', 10}, {'B', 20}, {'K', 30}}, 10},
      {"44", {{'H', 300}, {'B', 10}, {'C', 310}}, 88},
      {"44", {{'H', 300}, {'B', 10}, {'C', 200}, {'D', 100}}, 81},
      {"74", {{'H', 300}, {'B', 10}, {'E', 5}, {'C', 310}}, 171},
      {"T22", {{'C', 100}, {'K', 50}, {'B', 40}}, 200},
      {"T22", {{'C', 100}, {'K', 50}, {'B', 130}}, 120},
      {"4C", {{'O', 300}, {'A', 10}, {'R', 20}}, 300},
      {"4C", {{'O', 300}, {'H', 10}, {'A', 50}, {'R', 30}, {'K', 5}, {'G', 20}, {'J', 10}}, 50},
  };
  for (const auto& c : cases) EXPECT_EQ(bending::bentbarenvelope(makeline(c.type, c.dims)), c.width) << c.type;
}

TEST_F(Envelope, MetricSidesAreTakenInQuarterInches) {
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  EXPECT_EQ(bending::bentbarenvelope(makeline("36", {{'B', 1000}, {'H', 3000}})), 157);
  // Tilted: 1000 mm against 3000 mm (472 quarters, over the limit at a steep angle) is divided
  // by 1.414 in millimetres, then converted.
  EXPECT_EQ(bending::bentbarenvelope(makeline("2", {{'B', 1000}, {'A', 3000}})), 111);
}

TEST_F(Envelope, TiltFollowsTheWidthLimit) {
  settings::gs.archeightlimit = 528;
  EXPECT_EQ(bending::bentbarenvelope(makeline("2", {{'B', 40}, {'A', 600}})), 28);
  EXPECT_EQ(bending::bentbarenvelope(makeline("2", {{'B', 40}, {'A', 800}})), 30);

  std::int32_t e1 = 100, e2 = 100;  // equal extents reduce the first
  bending::tiltedextents(e1, e2);
  EXPECT_EQ(e1, 71);
  EXPECT_EQ(e2, 100);
  e1 = 300;
  e2 = 40;
  bending::tiltedextents(e1, e2);
  EXPECT_EQ(e1, 300);
  EXPECT_EQ(e2, 28);
}

TEST_F(Envelope, GeometricHelpers) {
  const double pi = 4 * std::atan(1.0);
  EXPECT_DOUBLE_EQ(bending::arccosratio(1), 0);
  EXPECT_DOUBLE_EQ(bending::arccosratio(2), 0);
  EXPECT_NEAR(bending::arccosratio(0.5), pi / 3, 1e-12);
  EXPECT_NEAR(bending::arccosratio(0), pi / 2, 1e-12);
  EXPECT_NEAR(bending::arccosratio(-0.5), 2 * pi / 3, 1e-12);
  EXPECT_DOUBLE_EQ(bending::arcsinratio(1), pi / 2);
  EXPECT_NEAR(bending::arcsinratio(0.5), 0.5236, 1e-4);
  EXPECT_NEAR(bending::arcsinratio(-0.5), -0.5236, 1e-4);
  EXPECT_THROW(bending::arccosratio(-1), std::domain_error);
  EXPECT_THROW(bending::arcsinratio(-2), std::domain_error);
  EXPECT_DOUBLE_EQ(bending::distance2d(0, 0, 3, 4), 5);
  EXPECT_DOUBLE_EQ(bending::distance2d(1, 1, 1, 1), 0);
  EXPECT_DOUBLE_EQ(bending::distance3d(1, 2, 3, 4, 6, 15), 13);
}

TEST_F(Envelope, WidthsOfManyTypesOverOneLine) {
  // A 130, B 470, C 220, D 610, E 90, F 340, G 180, J 50, O 720, H 260, K 410, R 30.
  const std::map<char, std::int32_t> dims = {{'A', 130}, {'B', 470}, {'C', 220}, {'D', 610},
                                             {'E', 90},  {'F', 340}, {'G', 180}, {'J', 50},
                                             {'O', 720}, {'H', 260}, {'K', 410}, {'R', 30}};
  struct tc {
    const char* type;
    std::int32_t width;
  } cases[] = {
      {"T41", 322}, {"2D", 220}, {"10", 250}, {"10C", 260}, {"12", 470}, {"T48", 260},
      {"19", 670}, {"22", 410}, {"24", 470}, {"T29", 260}, {"26", 220}, {"27", 440},
      {"32", 720}, {"33B", 650}, {"34", 260}, {"35", 470}, {"36A", 260}, {"9E", 260},
      {"9H", 260}, {"9F", 730}, {"9FX", 410}, {"4", 260}, {"4B", 440}, {"41", 220},
      {"43", 220}, {"45", 220}, {"46", 220}, {"47", 310}, {"48", 470}, {"6A", 440},
      {"6D", 260}, {"71", 220}, {"72A", 570}, {"74C", 260}, {"S9P", 480}, {"S2D", 610},
      {"74D", 260}, {"112", 130}, {"80A", 870}, {"81", 925}, {"TR1", 260}, {"RLY", 260},
      {"S2C", 660}, {"S4E", 270}, {"S4D", 470}, {"S19", 665}, {"S31", 470}, {"S4B", 470},
      {"B10", 410}, {"S5C", 660}, {"S9N", 730}, {"S9J", 610}, {"SP1", 260}, {"T11", 220},
      {"B15", 50}, {"B18", 260}, {"S34", 440}, {"T23", 470}, {"T3", 720}, {"T7", 470},
      {"T91", 400}, {"W", 156}, {"82A", 610}, {"83", 830}, {"46B", 470}, {"48A", 390},
      {"S9R", 440}, {"T59", 60}, {"72C", 310}, {"45A", 350}, {"T44", 290}, {"T50", 390},
      {"T57", 570}, {"T62", 550}, {"T58", 400}, {"36B", 180}, {"10A", 218}, {"10B", 558},
      {"11", 436}, {"14", 436}, {"14X", 636}, {"18", 332}, {"20", 208}, {"S10", 180},
      {"1A", 127}, {"AP", 127},
  };
  for (const auto& c : cases) EXPECT_EQ(bending::bentbarenvelope(makeline(c.type, dims)), c.width) << c.type;
}

}  // namespace
