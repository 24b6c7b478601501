/*
 * Lays out reinforcement for wall panels from numbered inputs and checks the resulting bar runs,
 * openings and refusals. The layout helper passes a panel line to panelgenerate and collects the
 * runs, and ofkind picks those of one kind. In a run, entry 1 is the kind, 2 the length, 3 a
 * position code, 4 the bar count, and 5 to 8 the start and end cells. The unit settings are shared
 * state, so a test sets the mode it needs before it calls layout.
 */
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "functions/panels/panel.h"
#include "functions/handlersfixture.h"
#include "support/tempdrive.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class panellayouttest : public handlersfixture {
 protected:
  static store::barline panel(std::initializer_list<std::pair<int, std::int32_t>> inputs) {
    return fnline("PANL", "5", inputs);
  }
  struct result {
    panelruns runs;
    std::int32_t openings = 0, rectangular = 0;
    bool ok = false;
  };
  // A merge value of 0 folds equal runs into the first one, and -1 keeps a run for each bar, which
  // tests need when they look at single positions.
  static result layout(const store::barline& l, core::flag merge = 0, core::flag grouping = 0) {
    result r;
    r.runs.assign(2, panelrun{});
    r.ok = panelgenerate(l, l.dfinputs, r.runs, r.openings, r.rectangular, merge, panelknockouttext(l), grouping);
    return r;
  }
  static std::vector<panelrun> ofkind(const result& r, std::int32_t kind) {
    std::vector<panelrun> v;
    // Entry 0 is a filler, so the search starts at 1.
    for (std::size_t i = 1; i < r.runs.size(); ++i)
      if (r.runs[i][1] == kind) v.push_back(r.runs[i]);
    return v;
  }
  static void setknockouts(store::barline& l, const std::string& digits) {
    // The numbers of the openings that are knockouts stand in the comment from position 37, after
    // 36 other characters.
    l.commentexpanded = core::padright(std::string(36, ' ') + digits, 50);
  }
};

TEST_F(panellayouttest, edgeBarsOfAFlatPanel) {
  settings::gs.cadproductmode = -1;
  const auto r = layout(panel({{1, 100}, {2, 80}, {3, 2}, {5, 5}}));
  ASSERT_TRUE(r.ok);
  const auto left = ofkind(r, 1), right = ofkind(r, 2);
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  // The height of 80 less the cover of 2 at both ends leaves 76. The run goes from cell (3, 3) to
  // (3, 78), both ends included, and the right bar stands at 100 - 2 = 98.
  EXPECT_EQ(left[0][2], 76);
  EXPECT_EQ(left[0][3], 0);
  EXPECT_EQ(left[0][4], 1);
  EXPECT_EQ((std::array<std::int32_t, 4>{left[0][5], left[0][6], left[0][7], left[0][8]}),
            (std::array<std::int32_t, 4>{3, 3, 3, 78}));
  EXPECT_EQ(right[0][5], 98);
  EXPECT_EQ(r.runs[1][1], 1);  // ordered by kind
}

TEST_F(panellayouttest, verticalFieldBarsAndTheirMerge) {
  // 240 wide, c = 2, fv = 0, sv = 12: 21 bars at 3, 15, ..., 231 and 238.
  settings::gs.cadproductmode = -1;
  auto r = layout(panel({{1, 240}, {2, 120}, {3, 2}, {7, 5}, {9, 12}}), -1);
  auto v = ofkind(r, 4);
  ASSERT_EQ(v.size(), 21u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i)][5], 3 + 12 * i);
  EXPECT_EQ(v[20][5], 238);
  // Symmetric: bar 11 on the middle column.
  r = layout(panel({{1, 240}, {2, 120}, {3, 2}, {7, 5}, {9, 12}, {25, 2}}), -1);
  v = ofkind(r, 4);
  ASSERT_EQ(v.size(), 21u);
  EXPECT_EQ(v[0][5], 3);
  // Bars are spaced 12 apart from the middle at 120. Ten steps either way would reach 0 and 240,
  // outside the cover, so the end bars stand at 3 and 238 instead.
  EXPECT_EQ(v[10][5], 120);
  EXPECT_EQ(v[11][5], 132);
  EXPECT_EQ(v[20][5], 238);
  // The dispatcher's call merges equal runs into the first.
  r = layout(panel({{1, 240}, {2, 120}, {3, 2}, {7, 5}, {9, 12}}));
  v = ofkind(r, 4);
  ASSERT_EQ(v.size(), 21u);
  // The first run takes the whole count of 21. The merged runs stay in the table with a count of
  // 0, so a count of entries alone doesn't give the number of bars.
  EXPECT_EQ(v[0][4], 21);
  for (std::size_t i = 1; i < 21; ++i) EXPECT_EQ(v[i][4], 0);
}

TEST_F(panellayouttest, openingsVoidAndGiveCodes) {
  settings::gs.cadproductmode = -1;
  // Opening 2, 36 wide at 24 from the right of a 240 panel: columns 181 to 216.
  auto l = panel({{1, 240}, {2, 120}, {3, 0}, {6, 5}, {8, 12}, {7, 5}, {9, 12}, {17, 36}, {18, 40}, {19, 24}, {20, 40}});
  auto r = layout(l, -1);
  EXPECT_EQ(r.openings, 1);
  EXPECT_EQ(r.rectangular, 1);
  // Codes 1 and 3 mark the pieces of a bar below and above the opening. A bar cut by the opening
  // leaves both pieces, so the two sets of columns have to match.
  std::set<std::int32_t> below, above, full;
  for (const auto& run : ofkind(r, 4)) {
    if (run[3] == 1) below.insert(run[5]);
    if (run[3] == 3) above.insert(run[5]);
    if (run[3] == 4 || run[3] == 6) full.insert(run[5]);
  }
  EXPECT_EQ(below, above);
  ASSERT_FALSE(below.empty());
  EXPECT_GE(*below.begin(), 181);
  EXPECT_LE(*below.rbegin(), 216);
  EXPECT_EQ(full.count(181), 0u);
  // As a knockout nothing is voided: the field bars run through it.
  setknockouts(l, "2");
  r = layout(l, -1);
  EXPECT_EQ(r.openings, 1);
  EXPECT_EQ(r.rectangular, 1);
  // A knockout still counts as an opening, but each vertical field bar keeps the full panel height
  // of 120.
  for (const auto& run : ofkind(r, 4)) EXPECT_EQ(run[2], 120);
}

TEST_F(panellayouttest, shortRunsAreDropped) {
  struct row {
    std::int32_t height, minimum;
    std::size_t runs;
  };
  // Input 21 is the shortest run kept, and the limit itself is included: with 24 a run of 23 is
  // dropped and one of 24 stays. A run of 3 is dropped even when the minimum is 0.
  for (const row& c : {row{3, 0, 0}, row{23, 24, 0}, row{24, 24, 1}}) {
    SCOPED_TRACE(c.height);
    const auto r = layout(panel({{1, 10}, {2, c.height}, {5, 5}, {21, c.minimum}}), -1);
    EXPECT_EQ(ofkind(r, 1).size(), c.runs);
  }
}

TEST_F(panellayouttest, unitsOfMetricAndEstimating) {
  metriclengths();
  auto r = layout(panel({{1, 6095}, {2, 2400}, {5, 5}}));
  auto v = ofkind(r, 2);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0][2], 2400);  // 240 cells of a centimetre
  settings::gs.ismetriclengths = 0;
  settings::gs.isimperiallengths = -1;
  settings::gs.isestimatingmode = -1;
  r = layout(panel({{1, 400}, {2, 960}, {5, 5}}));
  v = ofkind(r, 1);
  ASSERT_EQ(v.size(), 1u);
  // Whatever the cell size in this mode, the length comes back in the unit of the input: 960 in,
  // 960 out.
  EXPECT_EQ(v[0][2], 960);
}

TEST_F(panellayouttest, zonesAndSlotOpenings) {
  auto l = panel({{1, 240}});
  l.dim = {0, 24, 40, 30, 10, 24, 40, 30, 10, 0, 0, 0, 0};
  std::int32_t w = 0, h = 0, b = 0, left = 0;
  core::flag zones = 0;
  panelslotopening(l, 6, w, h, b, left, zones);
  // The left edge is the panel width less the opening's width and its distance from the right: 240
  // - 24 - 30 = 186.
  EXPECT_EQ(left, 186);
  EXPECT_EQ(zones, 0);
  // With the zone switch on, the same dimensions no longer describe an opening, so the width comes
  // back as 0 and the zone flag is set.
  l.dim[9] = 1;
  panelslotopening(l, 6, w, h, b, left, zones);
  EXPECT_EQ(zones, -1);
  EXPECT_EQ(w, 0);
  settings::gs.isestimatingmode = -1;
  panelzonetable t{};
  l.dim[1] = 6, l.dim[2] = 10;
  panelverticalzones(l, zones, t);
  // Both 6 and 10 become 2, which fits a scale of four quarter-inches to a cell with halves
  // rounded to even: 1.5 and 2.5 both give 2.
  EXPECT_EQ(t[0], 2);
  EXPECT_EQ(t[1], 2);
}

TEST_F(panellayouttest, peakAndRefusals) {
  // D = 0: only the right roof line, falling to the right.
  EXPECT_TRUE(panelbelowpeak(100, 100, 48, 0, 100, 200, 0));
  EXPECT_FALSE(panelbelowpeak(140, 190, 48, 0, 100, 200, 0));
  EXPECT_TRUE(panelbelowpeak(40000, 10, 48000, 0, 39990, 70000, 0));  // beyond 16 bits
  testsupport::scripteddialogs d;
  // The messages are expected in the order of the three calls below: zero width, excessive size,
  // and a peak at 120 on a panel only 100 wide.
  d->expectmsgbox("Panel Width can not be zero");
  d->expectmsgbox("width 480000, height 480000");
  d->expectmsgbox("Peak Dist from Left");
  EXPECT_FALSE(layout(panel({{1, 0}, {2, 100}})).ok);
  EXPECT_FALSE(layout(panel({{1, 480000}, {2, 480000}})).ok);
  EXPECT_FALSE(layout(panel({{1, 100}, {2, 100}, {48, 20}, {49, 120}})).ok);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(panellayouttest, flatPanelCoverStripsAreVoid) {
  // Horizontal field bars at every row show which rows are void: rows 3 to H - 2 only.
  const auto r = layout(panel({{1, 40}, {2, 40}, {3, 2}, {6, 4}, {8, 1}, {33, 1}}), -1);
  const auto h = ofkind(r, 32);
  ASSERT_FALSE(h.empty());
  // A width of 40 less 2 at each side leaves columns 3 to 38, which is 36 cells.
  for (const auto& run : h) EXPECT_EQ(run[2], 36);
}

}  // namespace
