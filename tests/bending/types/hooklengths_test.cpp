#include "bending/types/hooklengths.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "bending/types/state.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

using bending::hookkind;

// Letter indexes of "ABCDEFGJOHKR".
constexpr std::int16_t A = 1, B = 2, C = 3, D = 4, E = 5, G = 7, J = 8, O = 9, H = 10, K = 11;

class Hooks : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  static void units(char sizes, bool metriclengths) {
    auto& gs = settings::gs;
    gs.isimperialsizes = sizes == 'I' ? -1 : 0;
    gs.issoftmetricsizes = sizes == 'S' ? -1 : 0;
    gs.ishardmetricsizes = sizes == 'H' ? -1 : 0;
    gs.isimperiallengths = metriclengths ? 0 : -1;
    gs.ismetriclengths = metriclengths ? -1 : 0;
  }
  // The eight standard hooks of one size, through their representative bend types:
  // 90, 180, J height, 90 tie, 135, 135 seismic, H height, H height seismic.
  static std::array<std::int16_t, 8> standardhooks(std::int16_t size) {
    return {bending::hooklength(A, "2", size, false),  bending::hooklength(A, "1", size, false),
            bending::hooklength(J, "1", size, false),  bending::hooklength(A, "T2", size, false),
            bending::hooklength(A, "T1", size, false), bending::hooklength(A, "T1", size, true),
            bending::hooklength(H, "T1", size, false), bending::hooklength(H, "T1", size, true)};
  }
};

using row = std::array<std::int16_t, 8>;

// Imperial bar numbers: quarter-inches and millimetres.
const std::map<std::int16_t, row> quarterinches = {
    {2, {12, 20, 12, 12, 12, 12, 8, 8}},    {3, {24, 20, 12, 16, 16, 17, 10, 12}},
    {4, {32, 24, 16, 18, 18, 18, 12, 12}},  {5, {40, 28, 20, 24, 22, 22, 15, 15}},
    {6, {48, 32, 24, 48, 32, 32, 18, 18}},  {7, {56, 40, 28, 56, 36, 36, 21, 21}},
    {8, {64, 44, 32, 64, 42, 42, 24, 24}},  {9, {76, 60, 47, 0, 0, 0, 0, 0}},
    {10, {88, 68, 53, 0, 0, 0, 0, 0}},      {11, {96, 76, 59, 0, 0, 0, 0, 0}},
    {14, {124, 108, 87, 0, 0, 0, 0, 0}},    {18, {164, 144, 114, 0, 0, 0, 0, 0}}};
const std::map<std::int16_t, row> millimetres = {
    {2, {75, 125, 80, 75, 75, 75, 50, 75}},        {3, {150, 125, 80, 105, 105, 110, 65, 80}},
    {4, {200, 150, 105, 115, 115, 115, 80, 80}},   {5, {250, 175, 130, 155, 140, 140, 95, 95}},
    {6, {300, 200, 155, 305, 205, 205, 115, 115}}, {7, {375, 250, 180, 355, 230, 230, 135, 135}},
    {8, {425, 275, 205, 410, 270, 270, 155, 155}}, {9, {475, 375, 300, 0, 0, 0, 0, 0}},
    {10, {550, 425, 335, 0, 0, 0, 0, 0}},          {11, {600, 475, 375, 0, 0, 0, 0, 0}},
    {14, {775, 675, 550, 0, 0, 0, 0, 0}},          {18, {1050, 925, 725, 0, 0, 0, 0, 0}}};

row expectedforbar(const std::map<std::int16_t, row>& table, std::int16_t bar) {
  auto it = table.find(bar);
  return it == table.end() ? row{} : it->second;
}

TEST_F(Hooks, EveryImperialBarInBothLengthUnits) {
  for (bool metric : {false, true}) {
    units('I', metric);
    for (std::int16_t bar = 1; bar <= 20; ++bar)
      EXPECT_EQ(standardhooks(bar), expectedforbar(metric ? millimetres : quarterinches, bar))
          << "bar " << bar << (metric ? " mm" : " quarters");
  }
}

TEST_F(Hooks, EverySoftMetricSizeCountsAsItsImperialBar) {
  const std::map<std::int16_t, std::int16_t> bars = {{10, 3}, {13, 4}, {16, 5}, {19, 6},  {22, 7},  {25, 8},
                                                     {29, 9}, {32, 10}, {36, 11}, {43, 14}, {57, 18}, {63, 20}};
  for (bool metric : {false, true}) {
    units('S', metric);
    for (const auto& [size, bar] : bars)
      EXPECT_EQ(standardhooks(size), expectedforbar(metric ? millimetres : quarterinches, bar))
          << "size " << size << (metric ? " mm" : " quarters");
  }
}

TEST_F(Hooks, EveryHardMetricSizeWithItsOwnTables) {
  // 90, 180, J, 90 tie, 135, H; no seismic variant.
  const std::map<std::int16_t, std::array<std::int16_t, 6>> table = {
      {10, {180, 140, 90, 100, 100, 70}},   {15, {260, 180, 130, 140, 140, 100}},
      {20, {310, 220, 160, 220, 220, 160}}, {25, {400, 280, 200, 280, 280, 200}},
      {30, {510, 400, 310, 400, 400, 290}}, {35, {610, 480, 370, 480, 480, 340}},
      {45, {790, 680, 540, 680, 680, 480}}, {55, {1030, 900, 710, 900, 900, 640}}};
  settings::gs.parmsline359 = -1;
  for (bool metric : {false, true}) {
    units('H', metric);
    for (const auto& [size, mm] : table) {
      const std::array<std::size_t, 8> col = {0, 1, 2, 3, 4, 4, 5, 5};
      row expected{};
      for (std::size_t i = 0; i < 8; ++i) {
        const double v = mm[col[i]];
        expected[i] = static_cast<std::int16_t>(metric ? v : static_cast<int>(v * 4 * 0.03937));
      }
      EXPECT_EQ(standardhooks(size), expected) << "size " << size << (metric ? " mm" : " quarters");
    }
  }
}

TEST_F(Hooks, HardMetricSizesWithoutTheirTablesCountAsImperialBars) {
  const std::map<std::int16_t, std::int16_t> bars = {{10, 4}, {15, 5}, {20, 7}, {25, 8},
                                                     {30, 10}, {35, 11}, {45, 14}, {55, 18}};
  for (bool metric : {false, true}) {
    units('H', metric);
    for (const auto& [size, bar] : bars)
      EXPECT_EQ(standardhooks(size), expectedforbar(metric ? millimetres : quarterinches, bar))
          << "size " << size;
  }
}

TEST_F(Hooks, ImperialTablesConvertedAndLongerHalfCircleHooks) {
  units('I', true);
  settings::gs.parmsline277 = -1;
  EXPECT_EQ(bending::hooklength(A, "2", 5, false), 254);  // 40 quarters
  EXPECT_EQ(bending::hooklength(A, "1", 3, false), 127);  // 20 quarters = 127 mm
  settings::gs.parmsline277 = 0;

  settings::gs.parmsline388 = 2;
  units('I', false);
  EXPECT_EQ(bending::hooklength(A, "1", 5, false), 30);
  EXPECT_EQ(bending::hooklength(A, "2", 5, false), 40);  // only the 180-degree hook grows
  EXPECT_EQ(bending::hooklength(J, "1", 5, false), 20);
  EXPECT_EQ(bending::hooklength(A, "1", 12, false), 0);  // no table row, no hook
  units('I', true);
  EXPECT_EQ(bending::hooklength(A, "1", 5, false), 188);  // 175 + 12.7
  settings::gs.parmsline277 = -1;
  EXPECT_EQ(bending::hooklength(A, "1", 5, false), 190);  // 30 quarters = 190.5, half to even
  units('H', false);
  settings::gs.parmsline359 = -1;
  EXPECT_EQ(bending::hooklength(A, "1", 15, false), 30);  // int(180 x 0.15748) + 2
}

TEST_F(Hooks, WhichHookEachLetterIs) {
  using hk = hookkind;
  struct tc {
    const char* type;
    std::int16_t letter;
    hookkind kind;
  } cases[] = {
      {"17", A, hk::hook180},   {"17", G, hk::hook180},  {"17", J, hk::jheight},   {"17", H, hk::hheight},
      {" 2 ", A, hk::hook90},   {"T1", A, hk::hook135},  {"T2", A, hk::stirrup90}, {"S4", A, hk::stirrup90},
      {"S1", A, hk::hook135},   {"T5", G, hk::stirrup90}, {"T5", A, hk::hook180},  {"T9A", G, hk::hook180},
      {"T9", G, hk::stirrup90}, {"T6", A, hk::stirrup90}, {"T6", G, hk::hook135},  {"T90", A, hk::hook135},
      {"T90", G, hk::none},     {"T34", B, hk::hook135}, {"T37", C, hk::hook180},  {"S7", A, hk::hook180},
      {"S12", B, hk::stirrup90}, {"S9G", K, hk::hook180}, {"S2D", E, hk::hook135}, {"S2D", B, hk::none},
      {"G", A, hk::hook180},    {"G", B, hk::none},      {"RLY", A, hk::hook90},   {"DT", A, hk::none},
      {"46B", J, hk::none},     {"t53", A, hk::hook180}, {"b17", K, hk::jheight},  {"SPS", A, hk::none},
      {"S7A", J, hk::jheight},  {"S7A", H, hk::none},    {"S9H", A, hk::none},     {"7C", J, hk::none},
      {"35B", J, hk::none},     {"3E", A, hk::hook90},   {"3E", G, hk::none},      {"3C", G, hk::stirrup90},
      {"3C", C, hk::hook180},   {"37C", G, hk::hook135}, {"37C", B, hk::none},     {"41", B, hk::hook135},
      {"1A", G, hk::hook90},    {"1A", A, hk::hook180},  {"36B", A, hk::hook180},  {"35", A, hk::hook90},
      {"B14", A, hk::hook180},  {"9M", D, hk::hook90},   {"9M", A, hk::none},      {"T25", A, hk::stirrup90},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bending::hookkindforletter(c.letter, c.type), c.kind) << c.type << " letter " << c.letter;
}

TEST_F(Hooks, ShapesFileHookCodesNameTheirLetters) {
  units('I', false);
  bending::shaperecord r;
  r.bendtype = "ZQ";
  r.hookcodes[1] = "G135";
  bending::bs.shapes.push_back(r);
  r.bendtype = "SQ";
  r.hookcodes[1] = "B90";
  r.hookcodes[2] = "C180";
  bending::bs.shapes.push_back(r);
  r.bendtype = "ZR";
  r.hookcodes[1] = "A45";
  r.hookcodes[2] = "A90";
  bending::bs.shapes.push_back(r);

  EXPECT_EQ(bending::hooklength(G, "ZQ", 3, false), 16);   // 135
  EXPECT_EQ(bending::hooklength(A, "zq", 3, false), 0);    // the blank slot stands for A
  EXPECT_EQ(bending::hooklength(J, "ZQ", 3, false), 12);   // J height all the same
  EXPECT_EQ(bending::hooklength(H, "ZQ", 3, false), 10);
  EXPECT_EQ(bending::hooklength(C, "ZQ", 3, false), 0);    // a shop type has no other hooks
  EXPECT_EQ(bending::hooklength(B, "SQ", 3, false), 16);   // 90 on an S type: the tie hook
  EXPECT_EQ(bending::hooklength(C, "SQ", 3, false), 20);
  EXPECT_EQ(bending::hooklength(A, "ZR", 3, false), 0);    // the first matching slot decides
  EXPECT_EQ(bending::hooklength(O, "ZR", 3, false), 0);
  EXPECT_EQ(bending::hooklength(E, "ZR", 3, false), 0);
}

TEST_F(Hooks, NamedTypesHookOnlyTheirListedLetters) {
  using hk = hookkind;
  // Each named type with its hooked letters; every other letter of it has no hook (but J of
  // S7A and S7B is the J height).
  struct tc {
    const char* type;
    std::map<std::int16_t, hookkind> letters;
  } cases[] = {
      {"SPS", {{E, hk::hook135}, {6, hk::hook135}}},
      {"T89", {{A, hk::hook135}}},
      {"t92", {{A, hk::hook135}}},
      {"S28", {{A, hk::hook135}, {G, hk::hook135}}},
      {"S29", {{A, hk::hook180}, {G, hk::hook180}}},
      {"T50", {{A, hk::hook180}}},
      {"B17", {{A, hk::hook180}, {J, hk::hook180}, {K, hk::jheight}}},
      {"H16", {{A, hk::hook180}, {G, hk::hook90}, {J, hk::jheight}}},
      {"H15", {{A, hk::hook90}, {G, hk::hook180}, {J, hk::jheight}}},
      {"T56", {{A, hk::hook135}, {G, hk::hook135}, {J, hk::jheight}}},
      {"T9B", {{A, hk::hook135}, {G, hk::hook180}, {J, hk::jheight}}},
      {"T66", {{A, hk::stirrup90}, {G, hk::stirrup90}, {J, hk::jheight}}},
      {"T58", {{A, hk::hook180}, {J, hk::jheight}}},
      {"H14", {{A, hk::hook90}}},
      {"9H", {{A, hk::stirrup90}, {G, hk::stirrup90}}},
      {"T63", {{A, hk::stirrup90}, {G, hk::stirrup90}}},
      {"T7E", {{A, hk::hook135}, {G, hk::hook135}}},
      {"T51", {{A, hk::hook180}}},
      {"T47", {{A, hk::hook180}, {G, hk::stirrup90}}},
      {"S7B", {{A, hk::hook180}, {G, hk::stirrup90}, {J, hk::jheight}}},
      {"10A", {{A, hk::hook90}, {G, hk::hook90}}},
      {"9M", {{D, hk::hook90}, {E, hk::hook90}}},
      {"S9H", {}},
      {"B16", {{A, hk::hook135}, {H, hk::hook135}}},
      {"B12", {{A, hk::hook135}, {K, hk::stirrup90}}},
      {"B2A", {{A, hk::stirrup90}, {O, hk::stirrup90}}},
      {"B3", {{A, hk::hook135}, {J, hk::hook135}}},
      {"B19", {{A, hk::hook135}, {G, hk::hook135}}},
      {"B5A", {{A, hk::stirrup90}, {G, hk::stirrup90}}},
      {"B6", {{A, hk::stirrup90}, {J, hk::stirrup90}}},
      {"B10", {{A, hk::hook135}}},
      {"46C", {}},
      {"T53", {}},
      // the arc family, in either case
      {"37A", {{A, hk::stirrup90}, {G, hk::stirrup90}, {J, hk::jheight}, {H, hk::hheight}}},
      {"37b", {{A, hk::hook135}, {G, hk::hook135}, {J, hk::jheight}, {H, hk::hheight}}},
      {"37C", {{A, hk::stirrup90}, {G, hk::hook135}, {J, hk::jheight}, {H, hk::hheight}}},
      {"3E", {{A, hk::hook90}, {J, hk::jheight}, {H, hk::hheight}}},
  };
  for (const auto& c : cases)
    for (std::int16_t letter = 1; letter <= 12; ++letter) {
      auto it = c.letters.find(letter);
      const hookkind want = it == c.letters.end() ? hk::none : it->second;
      EXPECT_EQ(bending::hookkindforletter(letter, c.type), want) << c.type << " letter " << letter;
    }
}

TEST_F(Hooks, GeneralRulesByFirstCharacterAndNumber) {
  using hk = hookkind;
  struct tc {
    const char* type;
    std::int16_t letter;
    hookkind kind;
  } cases[] = {
      // S types: named ones, then by the number after the S
      {"S9M", B, hk::stirrup90}, {"S9J", G, hk::stirrup90}, {"S9R", A, hk::stirrup90},
      {"S9R", G, hk::hook180},   {"S9R", B, hk::none},      {"S9L", C, hk::hook135},
      {"S8", B, hk::hook180},    {"S13", A, hk::hook180},   {"S5", G, hk::stirrup90},
      {"S12", A, hk::stirrup90}, {"S3", A, hk::hook135},    {"S", A, hk::hook135},
      // T types: the named rules first, then the number after the T
      {"T34", A, hk::stirrup90}, {"T60", G, hk::stirrup90}, {"T35", G, hk::hook135},
      {"T54", A, hk::hook135},   {"T54", B, hk::hook135}, {"T5B", A, hk::hook180},
      {"T3G", A, hk::stirrup90}, {"T3G", G, hk::hook135},   {"T3H", G, hk::hook180},
      {"T23", A, hk::hook180},   {"T23", G, hk::hook135},   {"T24", A, hk::hook180},
      {"T25", G, hk::hook135},   {"T10", B, hk::stirrup90}, {"T18", C, hk::stirrup90},
      {"T8", A, hk::stirrup90},  {"T8", G, hk::hook135},    {"T9", A, hk::hook135},
      {"T1", G, hk::hook135},
      // everything else by its leading number
      {"16", A, hk::hook90},     {"23", G, hk::hook90},     {"27", A, hk::hook90},
      {"4", B, hk::hook90},      {"41", A, hk::hook135},    {"1B", G, hk::hook90},
      {"1B", A, hk::hook180},    {"3", A, hk::hook180},     {"H12", A, hk::hook180},
      {"XX", A, hk::hook180},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bending::hookkindforletter(c.letter, c.type), c.kind) << c.type << " letter " << c.letter;
}

}  // namespace
