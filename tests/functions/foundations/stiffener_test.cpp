#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/foundations/foundations.h"
#include "functions/handlersfixture.h"
#include "support/tempdrive.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class stiffenertest : public handlersfixture {
 protected:
  // Stiffener 1: 4 bars per layer, 48 wide and 480 high, size 5 verticals, #3 T2 ties 24 deep.
  static store::barline stiffener(std::initializer_list<std::pair<int, std::int32_t>> inputs) {
    store::barline fl = fnline("STIF", "", {{1, 4}, {2, 48}, {3, 480}, {26, 5}, {27, 2}, {29, 3}, {31, 2}, {35, 24}});
    for (const auto& [k, v] : inputs) fl.dfinputs[static_cast<std::size_t>(k)] = v;
    return fl;
  }
  static std::vector<std::string> notes(const std::vector<store::barline>& out) {
    std::vector<std::string> n;
    for (std::size_t i = 1; i < out.size(); ++i) n.push_back(note(out[i]));
    return n;
  }
};

TEST_F(stiffenertest, edgeVerticalsAndLayers) {
  store::barline fl = stiffener({{28, 6}});
  auto out = generate(fl);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(note(out[1]), "Stiffener 1 Vert Edge");
  EXPECT_EQ(core::trimvariant(out[1].szgr), "6");
  EXPECT_EQ(out[1].qty, 4);
  EXPECT_EQ(out[1].taglen, 480);
  EXPECT_EQ(note(out[2]), "Stiffener 1 Verts");
  EXPECT_EQ(core::trimvariant(out[2].szgr), "5");
  EXPECT_EQ(out[2].qty, 4);

  fl = stiffener({{27, 0}, {28, 5}});
  out = generate(fl);
  EXPECT_EQ(fl.dfinputs[27], 2);
  EXPECT_EQ(notes(out), (std::vector<std::string>{"Stiffener 1 Verts"}));
  EXPECT_EQ(out[1].qty, 8);
}

TEST_F(stiffenertest, zonePrefixesBySpacesInUse) {
  struct row {
    std::string name;
    std::vector<std::pair<int, std::int32_t>> zones;
    std::vector<std::string> notes;
  };
  const std::vector<row> rows{
      {"bottom", {{37, 5}, {38, 48}}, {"St 1 TIES @12\""}},
      {"bottom and top", {{37, 5}, {38, 48}, {45, 3}, {46, 24}}, {"St 1 Bot TIES @12\"", "St 1 Top TIES @6\""}},
      {"all three",
       {{37, 5}, {38, 48}, {41, 4}, {42, 96}, {45, 3}, {46, 24}},
       {"St 1 Bot TIES @12\"", "St 1 Mid TIES @24\"", "St 1 Top TIES @6\""}},
      {"count and length", {{37, 5}, {39, 48}}, {"St 1 TIES @3\""}},
      {"one tie over a length", {{37, 1}, {39, 48}}, {"St 1 TIES @12\""}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    store::barline fl = stiffener({});
    for (const auto& [k, v] : c.zones) fl.dfinputs[static_cast<std::size_t>(k)] = v;
    auto out = generate(fl);
    auto n = notes(out);
    ASSERT_GE(n.size(), 1u);
    n.erase(n.begin());  // the verticals
    EXPECT_EQ(n, c.notes);
  }
}

TEST_F(stiffenertest, tieHeightsAndZoneNormalisation) {
  store::barline fl = stiffener({{37, 2}, {38, 48}, {41, 2}, {42, 96}, {45, 3}, {46, 24}});
  std::array<std::int32_t, 8> zones{};
  std::vector<double> at(1);
  std::int32_t count = 0;
  stiffenergenerate(fl, count, zones, at, 480);
  ASSERT_EQ(count, 7);
  EXPECT_EQ(at[1], 8);
  EXPECT_EQ(at[2], 56);
  EXPECT_EQ(at[3], 408);
  EXPECT_EQ(at[4], 432);
  EXPECT_EQ(at[5], 456);
  EXPECT_EQ(at[6], 152);  // the middle zone after the last bottom tie
  EXPECT_EQ(at[7], 248);
  EXPECT_EQ(zones[3], 3);
  EXPECT_EQ(zones[2], 2);

  // Only a bottom spacing: the zone covers the stiffener, the highest ties 2 inches below the top.
  store::barline spacing = stiffener({{38, 96}});
  count = 0;
  zones = {};
  stiffenergenerate(spacing, count, zones, at, 480);
  EXPECT_EQ(spacing.dfinputs[39], 480);
  EXPECT_EQ(zones[1], 6);
  EXPECT_EQ(at[static_cast<std::size_t>(count)], 472);

  // Only a top zone: moved to the middle and then the bottom.
  store::barline top = stiffener({{45, 3}, {46, 24}});
  count = 0;
  zones = {};
  stiffenergenerate(top, count, zones, at, 480);
  EXPECT_EQ(top.dfinputs[37], 3);
  EXPECT_EQ(top.dfinputs[45], 0);
  EXPECT_EQ(zones[1], 3);
  EXPECT_EQ(at[1], 8);
}

// Each stiffener lays its ties over its own height, also when a bottom zone given by its
// spacing alone takes the height; the line keeps the zones as typed.
TEST_F(stiffenertest, eachStiffenerTakesItsOwnHeight) {
  struct row {
    std::string name;
    std::vector<std::pair<int, std::int32_t>> inputs;
    std::vector<std::int32_t> qtys;  // verticals and ties of each stiffener in turn
  };
  const std::vector<row> rows{
      {"10 ft and 5 ft", {{38, 48}, {7, 4}, {8, 48}, {9, 240}}, {8, 11, 8, 6}},
      {"5 ft and 10 ft", {{3, 240}, {38, 48}, {7, 4}, {8, 48}, {9, 480}}, {8, 6, 8, 11}},
      {"5 ft alone", {{3, 240}, {38, 48}}, {8, 6}},
      {"a count alone", {{37, 3}, {7, 4}, {8, 48}, {9, 240}}, {8, 3, 8, 3}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.name);
    store::barline fl = stiffener({});
    for (const auto& [k, v] : c.inputs) fl.dfinputs[static_cast<std::size_t>(k)] = v;
    const auto typed = fl.dfinputs;
    EXPECT_EQ(qtys(generate(fl)), c.qtys);
    for (std::size_t k = 37; k <= 47; ++k) EXPECT_EQ(fl.dfinputs[k], typed[k]) << "input " << k;
    EXPECT_EQ(qtys(generate(fl)), c.qtys) << "computed again";
  }
}

// A zone called Top stands at the top of the stiffener, also when no middle zone is given.
TEST_F(stiffenertest, aTopZoneStandsAtTheTop) {
  store::barline fl = stiffener({{37, 2}, {38, 48}, {45, 3}, {46, 24}});
  std::array<std::int32_t, 8> zones{};
  std::vector<double> at(1);
  std::int32_t count = 0;
  stiffenergenerate(fl, count, zones, at, 480);
  EXPECT_EQ(std::vector<double>(at.begin() + 1, at.begin() + 1 + count), (std::vector<double>{8, 56, 408, 432, 456}));
  EXPECT_EQ(zones[1], 2);
  EXPECT_EQ(zones[2], 0);
  EXPECT_EQ(zones[3], 3);
}

TEST_F(stiffenertest, tieNames) {
  struct row {
    std::int32_t t, s, cap;
    std::string tie, captie;
  };
  for (const row& c : {row{10, 0, 1, "T10", "T5"}, row{3, 0, 3, "", "2"}, row{3, 4, 5, "S4", "T17"},
                       row{2, 0, 6, "T2", ""}}) {
    store::barline fl = stiffener({{31, c.t}, {32, c.s}, {33, c.cap}});
    EXPECT_EQ(stiffenertiename(fl), c.tie);
    EXPECT_EQ(stiffenercaptiename(fl), c.captie);
  }
}

// A stiffener with no tie depth would get flat ties: it gets none, and one warning for the line
// as it stands, however often the line is worked out again.
TEST_F(stiffenertest, tiesWithASideOfZeroAreWarnedAndNotMade) {
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("Stiffener 1's ties would be 1-00 x 0, and no shop can bend a tie with a side of 0");
  store::barline fl = stiffener({{35, 0}, {37, 5}, {38, 48}, {33, 3}});
  for (int run = 0; run < 2; ++run) {
    const auto out = generate(fl);
    EXPECT_EQ(notes(out), (std::vector<std::string>{"Stiffener 1 Verts"}));
  }
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(stiffenertest, capsSettingAndNoHeight) {
  store::barline fl = stiffener({{37, 5}, {38, 48}, {45, 3}, {46, 24}, {33, 3}});
  auto out = generate(fl);
  const store::barline& cap = out[out.size() - 1];
  EXPECT_EQ(note(cap), "St 1 Tie caps");
  EXPECT_EQ(type(cap), "2");
  EXPECT_EQ(cap.qty, 8);

  settings::gs.parmsline549 = -1;
  fl = stiffener({{28, 6}, {37, 5}, {38, 48}, {33, 3}});
  EXPECT_EQ(notes(generate(fl)),
            (std::vector<std::string>{"Zone 1 Vert Edge", "Zone 1 Verts", "Zone 1 TIES @12\"", "Zone 1 Tie caps"}));
  settings::gs.parmsline549 = 0;

  fl = stiffener({{3, 0}});
  out = generate(fl);
  EXPECT_TRUE(bars(out).empty());
}

}  // namespace
