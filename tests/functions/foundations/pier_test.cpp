#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/foundations/foundations.h"
#include "functions/inputs/inputslots.h"
#include "functions/inputs/structurestore.h"
#include "functions/inputs/structureinputs.h"
#include "functions/handlersfixture.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class piertest : public handlersfixture {
 protected:
  // A pier 4800 long (100 ft) of 96 diameter, covers 12, with the comment questions typed.
  static store::barline pier(std::initializer_list<std::pair<int, std::int32_t>> inputs,
                             std::initializer_list<std::pair<int, std::string>> answers = {}) {
    store::barline fl = fnline("DRPR", "", {{1, 4800}, {2, 12}, {3, 12}, {4, 144}, {5, 12}});
    for (const auto& [k, v] : inputs) fl.dfinputs[static_cast<std::size_t>(k)] = v;
    for (const auto& [q, a] : answers) {
      const auto r = storestructureinput(fl, inputs::drprindex, q, inputs::texttype, a);
      EXPECT_TRUE(r.ok) << q << " " << a;
    }
    return fl;
  }
  static std::vector<std::string> notes(const std::vector<store::barline>& out) {
    std::vector<std::string> n;
    for (std::size_t i = 1; i < out.size(); ++i) n.push_back(note(out[i]));
    return n;
  }
};

TEST_F(piertest, verticalSetsAreLabelledByTheSetsInUse) {
  struct row {
    std::int32_t set2;
    std::vector<std::string> notes;
  };
  for (const row& c : {row{0, {"Drl Pier Vert"}}, row{6, {"Drl Pier Vert #1", "Drl Pier Vert #2"}}}) {
    SCOPED_TRACE(c.set2);
    store::barline fl = pier({{7, 8}, {8, 8}, {10, 5760}, {19, c.set2}, {20, 6}, {22, 5760}});
    const auto out = generate(fl);
    EXPECT_EQ(notes(out), c.notes);
    EXPECT_EQ(out[1].qty, 8);
    EXPECT_EQ(out[1].taglen, 4800 - 12 - 12);
  }
}

// A coupled run whose last piece would be too short is not taken into one bar longer than the
// stock: it comes out in two coupled pieces, each cut from a stock bar.
TEST_F(piertest, coupledRunsNeverMakeABarLongerThanTheStock) {
  store::barline fl = pier({{7, 8}, {8, 8}, {10, 2880}, {12, 1}, {13, 2976}});
  const auto b = bars(generate(fl));
  ASSERT_FALSE(b.empty());
  std::int32_t perrun = 0;
  for (const auto& l : b) {
    EXPECT_LE(l.taglen, 2880);
    EXPECT_GT(l.taglen, 0);
    perrun += l.qty / 8 * l.taglen;
    EXPECT_NE(note(l).find("use Couplers"), std::string::npos) << note(l);
  }
  EXPECT_EQ(perrun, 2976);
}

TEST_F(piertest, tieSetsOnlyForT2AndT12) {
  struct row {
    std::string type;
    std::int32_t factor;
  };
  for (const row& c : {row{"T3", 1}, row{"T2", 2}, row{"T12", 2}}) {
    SCOPED_TRACE(c.type);
    store::barline fl = pier({{43, 24}, {44, 240}, {45, 48}, {46, 480}}, {{53, c.type}, {54, "2"}, {55, "4"}});
    const auto out = generate(fl);
    ASSERT_EQ(out.size(), 3u);  // top, then the middle with the bottom's one tie
    EXPECT_EQ(out[1].qty, c.factor * 11);
    EXPECT_EQ(out[2].qty, c.factor * 10);  // barsinspan(480, 48) - 2, and 1
    EXPECT_EQ(type(out[2]), c.type);
    EXPECT_EQ(note(out[1]), "Drl Pier TOP TIES @6\"");  // 12 characters
    EXPECT_EQ(note(out[2]), "Drl Pr CNTR TIES @12\"");  // 14 characters
    EXPECT_EQ(core::trimvariant(fl.szgr), "4");
  }
}

TEST_F(piertest, spiralMiddleZoneFillsThePier) {
  store::barline fl = pier({{43, 24}, {44, 480}, {45, 48}, {47, 24}, {48, 480}}, {{53, "T99"}, {55, "4"}});
  const auto out = generate(fl);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_TRUE(iscomment(out[1]));
  // The middle's length is what the bottom and top leave of the pier: 4800 - 12 - 480 - 480.
  EXPECT_EQ(heading(out[1]), "T99: Bot=10-00@6\",Mid=79-09@12\",Top=10-00@6\"");
  EXPECT_EQ(type(out[2]), "T99");
  // Each zone winds the pitches of its height: 480 / 24 = 20 at each end, 3828 / 48 = 79.75,
  // so 80 in the middle; and three more.
  EXPECT_EQ(out[2].dim[4], 123 * 48);
  EXPECT_EQ(out[2].dim[1], 4800 - 12);  // height over the pier with no vertical set
  EXPECT_EQ(out[2].dim[3], 0);           // the zones' spacings differ: no one pitch
  // Two flat turns of 120 diameter, 40 pitched turns at 24 and 81 at 48 (one chord sum each).
  EXPECT_EQ(out[2].taglen, 46646);

  std::array<std::int32_t, 8> zones{};
  std::vector<double> at(1);
  std::int32_t count = 0;
  drilledpiergenerate(fl, count, zones, at, 0);
  EXPECT_EQ(zones[2], 21);
  EXPECT_EQ(zones[4], 79);
  EXPECT_EQ(zones[6], 21);
  EXPECT_EQ(count, 121);
}

// A spiral of one pitch has the turns and the developed length of its bend line: the pitches
// its height needs and three more, and two flat turns with the rest pitched.
TEST_F(piertest, spiralOfOnePitchWindsAsItsBendLine) {
  struct row {
    const char* what;
    std::initializer_list<std::pair<int, std::int32_t>> inputs;
    std::int32_t height, diameter, pitch, turns, taglen;
  };
  const row rows[] = {
      // 20-00 pier, covers 3, 2-06 across, side cover 3, 8 #8, mid pitch 6: 19-06 / 6 = 39.
      {"pier 20-00", {{1, 960}, {4, 120}, {7, 8}, {8, 8}, {45, 24}}, 936, 96, 24, 42, 12704},
      // Five turns of 1-00 at 3: two flat and three of 151.2711 each.
      {"five turns", {{1, 36}, {2, 0}, {4, 72}, {45, 12}}, 24, 48, 12, 5, 755},
      // 10-00 at 6: 20 pitches and 3.
      {"10-00 at 6", {{1, 504}, {4, 120}, {7, 8}, {8, 8}, {47, 24}}, 480, 96, 24, 23, 6956},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    store::barline fl = pier(r.inputs, {{53, "T99"}, {55, "4"}});
    const auto out = generate(fl);
    ASSERT_GE(out.size(), 3u);
    const store::barline& spiral = out.back();
    EXPECT_EQ(type(spiral), "T99");
    EXPECT_EQ(spiral.dim[1], r.height);
    EXPECT_EQ(spiral.dim[2], r.diameter);
    EXPECT_EQ(spiral.dim[3], r.pitch);
    EXPECT_EQ(spiral.dim[4], r.turns * 48);
    EXPECT_EQ(spiral.taglen, r.taglen);
  }
}

TEST_F(piertest, spiralPitchAndCapText) {
  store::barline same = pier({{43, 24}, {44, 480}, {45, 24}, {46, 960}, {47, 24}, {48, 480}}, {{53, "T99"}, {55, "4"}});
  EXPECT_EQ(generate(same)[2].dim[3], 24);

  store::barline cap = pier({{6, 96}, {45, 48}, {46, 960}}, {{53, "T99"}, {55, "4"}, {52, "4"}});
  const auto out = generate(cap);
  const std::string text = heading(out[1]);
  EXPECT_EQ(text.substr(text.size() - 11), "Cap:4 turns") << text;
  EXPECT_EQ(out[2].dim[1], 960 + 96);  // the zones' heights and the cap
}

TEST_F(piertest, dowelsAlignmentBarsAndEmptyPier) {
  store::barline fl = pier({}, {{56, "6"}, {57, "8"}, {58, "10-0"}, {64, "3"}});
  auto out = generate(fl);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].qty, 6);
  EXPECT_EQ(out[1].taglen, 480);
  EXPECT_EQ(note(out[1]), "Drl Pier Dowel Bars");
  EXPECT_EQ(core::trimvariant(out[2].szgr), "ACC");
  EXPECT_EQ(out[2].qty, 3);
  EXPECT_EQ(core::trimvariant(out[2].accdesc), "Drl Pier Alignment Bars");

  store::barline none = pier({});
  out = generate(none);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(core::trimvariant(out[1].comment), "Drl Pier");
}

TEST_F(piertest, onlyABottomPitchBecomesTheMiddlePitch) {
  store::barline fl = pier({{47, 48}, {48, 480}});
  std::array<std::int32_t, 8> zones{};
  std::vector<double> at(1);
  std::int32_t count = 0;
  drilledpiergenerate(fl, count, zones, at, 1);
  EXPECT_EQ(zones[2], 0);
  EXPECT_EQ(zones[6], 0);
  ASSERT_GE(count, 2);
  EXPECT_EQ(at[1], 12 + 4);
  EXPECT_EQ(at[2], 4800 - 12 - 4);
  const std::int32_t middle = (4768 - 1) / 48 + 2 - 2;
  EXPECT_EQ(zones[4], middle + 2);
  EXPECT_EQ(count, middle + 2);

  store::barline nothing = pier({});
  count = 0;
  zones = {};
  drilledpiergenerate(nothing, count, zones, at, 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(zones, (std::array<std::int32_t, 8>{}));
}

}  // namespace
