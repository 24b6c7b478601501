/*
 * Checks column verticals and ties, both by calling the layout routines directly and by running a
 * COLM function line through generate(). Columnbarsgenerate() places the bars of this column and
 * of the one above, matches them, and writes bar lines; columntiesgenerate() then works from the
 * bars' crank data to build tie rows, which are sorted, merged and given a placement text. Bar
 * positions, tie rows and output lines are all read from index 1, with slot 0 left as a filler.
 * Imperial lengths are quarter-inches, and the input numbers in c.p are the same as the slots
 * given to fnline().
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/settingsstate.h"
#include "bending/types/hooklengths.h"
#include "core/text.h"
#include "functions/columns/columnbars.h"
#include "functions/handlersfixture.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class colmtest : public handlersfixture {
 protected:
  // Several tests switch to metric lengths, so both unit flags are set again before each test.
  void SetUp() override {
    handlersfixture::SetUp();
    settings::gs.isimperiallengths = -1;
    settings::gs.isimperialsizes = -1;
  }
  // A 24" square column, 1.5" tie clearance, N = M = 2, #8 bars from the floor, 10 ft storey,
  // #4 ties; the column above (when given) the same.
  static columnparameters column(bool above) {
    columnparameters c;
    auto& p = c.p;
    p[1] = p[2] = 96;
    p[3] = 6;
    p[10] = 480;
    p[11] = p[16] = 8;
    p[15] = 120;
    p[17] = p[18] = 2;
    p[33] = 4;
    // Without these inputs the size and bar counts above stay unset, which is how the tests
    // express that no column continues upward.
    if (above) {
      p[4] = p[5] = 96;
      p[25] = p[26] = 2;
    }
    return c;
  }
  static std::vector<store::barline> run(columnparameters& c, columnpositions& here, columnpositions& above) {
    std::vector<store::barline> lines(2);
    EXPECT_EQ(columnbarsgenerate(false, lines, here, above, -1, store::barline{}, c), "");
    return lines;
  }
};

TEST_F(colmtest, barDiameters) {
  struct row {
    std::int32_t size;
    flag lengths, sizes;
    double units, inchesormm;
  };
  // A #8 bar is 1", or 4 quarter-inches. A 25 mm bar is 25 x 0.03937 = 0.98425", or 3.937 units;
  // the exact comparison holds for that factor and would fail with 1 / 25.4, which gives 0.984252.
  for (const row r : {row{8, -1, -1, 4, 1.0}, row{25, -1, 0, 3.937, 0.98425}, row{8, 0, -1, 25.4, 25.4},
                      row{0, -1, -1, 0, 0}, row{25, 0, 0, 25, 25}}) {
    SCOPED_TRACE(r.size);
    EXPECT_DOUBLE_EQ(bardiameterunits(r.size, r.lengths, r.sizes), r.units);
    EXPECT_DOUBLE_EQ(bardiameterfromsize(r.size, r.lengths, r.sizes), r.inchesormm);
  }
}

TEST_F(colmtest, positionsAndVisitingOrder) {
  columnpositions pos(9);
  std::int32_t second = 0;
  columnbarpositions(pos, -1, 96, 96, 6, second, 3, 3, 4, "", 0);
  // The size argument 4 means a #4 bar, 2 units thick, so its centre is 6 + 1 = 7 from the face
  // and 96 - 7 = 89 at the far side. Bars 1 to 3 run along y = 7, bars 4 to 6 along y = 89, and 7
  // and 8 are the middles of the other two faces.
  const std::pair<double, double> want[9] = {{0, 0},  {7, 7},   {48, 7}, {89, 7}, {7, 89},
                                             {48, 89}, {89, 89}, {7, 48}, {89, 48}};
  for (std::size_t i = 1; i <= 8; ++i) {
    EXPECT_DOUBLE_EQ(pos[i].x, want[i].first) << i;
    EXPECT_DOUBLE_EQ(pos[i].y, want[i].second) << i;
    EXPECT_EQ(pos[i].corner != 0, i == 1 || i == 3 || i == 4 || i == 6) << i;
  }
  std::vector<std::int32_t> order;
  for (std::int32_t k = 1; k <= 9; ++k) order.push_back(columnbarorder(k, 8, 3));
  // Corners are visited first, then the bars between them; a position past the last bar, here the
  // ninth of 8, gives 0.
  EXPECT_EQ(order, (std::vector<std::int32_t>{1, 3, 4, 6, 2, 5, 7, 8, 0}));
  EXPECT_TRUE(columnbaronside(3, 7, 8, 3));
  EXPECT_TRUE(columnbaronside(4, 8, 8, 3));
  EXPECT_FALSE(columnbaronside(4, 7, 8, 3));
  EXPECT_FALSE(columnbaronside(5, 1, 8, 3));

  // A W-beam with no clear distance keeps the even layout; with one the bars pack from the corners.
  columnbarpositions(pos, -1, 96, 96, 6, second, 3, 3, 4, "W8X31", 0);
  EXPECT_DOUBLE_EQ(pos[2].x, 48);
  columnbarpositions(pos, -1, 96, 96, 6, second, 3, 3, 4, "W8X31", 20);
  // The far corner bar stands at 89, and the bar next to it is set 20 back from there, at 69,
  // instead of midway at 48.
  EXPECT_DOUBLE_EQ(pos[2].x, 96 - 7 - 20);
  EXPECT_DOUBLE_EQ(pos[7].y, 96 - 7 - 20);
}

TEST_F(colmtest, secondBarShares) {
  struct row {
    std::int32_t n, m, q, lowered;
    std::vector<std::size_t> at;
  };
  // Corner bars take no second bar. With 2 by 2 there are only corners, so a request for 3 drops
  // to 0; with 3 by 3 a request for 9 drops to the 4 bars between corners.
  for (const row& r : {row{2, 2, 3, 0, {}}, row{3, 2, 1, 1, {2}}, row{2, 3, 1, 1, {5}}, row{3, 3, 9, 4, {2, 5, 7, 8}}}) {
    SCOPED_TRACE(r.q);
    // Each corner belongs to two faces, so four are taken off: 2 x (3 + 3) - 4 = 8.
    const std::int32_t count = 2 * (r.n + r.m) - 4;
    columnpositions pos(static_cast<std::size_t>(count) + 1);
    // The count is passed by reference and comes back lowered, so a copy keeps the table row
    // unchanged.
    std::int32_t q = r.q;
    columnbarpositions(pos, -1, 96, 96, 6, q, r.n, r.m, 4, "", 0);
    EXPECT_EQ(q, r.lowered);
    std::vector<std::size_t> at;
    for (std::size_t i = 1; i < pos.size(); ++i)
      if (pos[i].secondbar) at.push_back(i);
    EXPECT_EQ(at, r.at);
  }
}

TEST_F(colmtest, fewerThanTwoBarsAFaceIsRefused) {
  // The first pair is the bar counts of this column, the second those of the column above, which
  // is why the column above must be present.
  for (const auto& [slots, words] : {std::pair<std::pair<int, int>, const char*>{{17, 18}, "inputs 17 and 18"},
                                     std::pair<std::pair<int, int>, const char*>{{25, 26}, "inputs 25 and 26"}}) {
    columnparameters c = column(true);
    c.p[static_cast<std::size_t>(slots.first)] = 1;
    std::vector<store::barline> lines(2);
    columnpositions here, above;
    const std::string why = columnbarsgenerate(false, lines, here, above, -1, store::barline{}, c);
    EXPECT_NE(why.find(words), std::string::npos) << why;
    EXPECT_EQ(lines.size(), 2u);
    // A refusal leaves the line list as it was, with no half-written bars.
    EXPECT_EQ(lines[1].qty, 0);
  }
  // The same refusal must also reach the caller of generate() as a failed result with its reason.
  store::barline fl = fnline("COLM", "8", {{1, 96}, {2, 96}, {10, 480}, {11, 8}, {17, 1}, {18, 3}});
  generationresult result;
  const auto out = generate(fl, nullptr, &result);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.reason.find("17 and 18"), std::string::npos);
}

TEST_F(colmtest, noColumnAboveTerminatesEveryBar) {
  columnparameters c = column(false);
  c.p[28] = 24;
  c.p[29] = 8;
  columnpositions here, above;
  const auto lines = run(c, here, above);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].qty, 4);
  EXPECT_EQ(lines[1].comment, "VB term below FF");
  // Input 29 is the distance below the top at which the bars stop: 480 - 8 = 472.
  EXPECT_EQ(lines[1].taglen, 480 - 8);
  for (std::size_t i = 1; i < here.size(); ++i) EXPECT_EQ(here[i].kind, 2);
}

TEST_F(colmtest, matchingDistanceAndDowels) {
  // A bar above 3" away still matches; one farther does not (inside the column above it goes up).
  for (const auto& [offset, kind] : {std::pair<std::int32_t, std::int32_t>{12, 1}, {13, 3}}) {
    columnparameters c = column(true);
    c.p[6] = offset;
    c.p[28] = 24;
    c.p[15] = 1;  // couplers: straight bars
    columnpositions here, above;
    run(c, here, above);
    // The limit is inclusive: 3" is 12 units, so 12 still pairs the bars (kind 1) and 13 does not
    // (kind 3).
    EXPECT_EQ(here[1].kind, kind) << offset;
    EXPECT_EQ(here[1].upperbar != 0, kind == 1) << offset;
  }
  // Same size above with as much steel: no dowels whatever input 28 says.
  columnparameters c = column(true);
  c.p[28] = 24;
  // An offset of 40 is far beyond the matching limit, so the absence of dowels here comes from the
  // equal steel and not from paired bars.
  c.p[6] = 40;
  columnpositions here, above;
  for (const auto& l : run(c, here, above)) EXPECT_EQ(core::trimvariant(l.comment).find("dowel"), std::string::npos);
  // Less steel below: dowels for the bars above that nothing feeds.
  c.p[11] = 6;
  bool dowels = false;
  for (const auto& l : run(c, here, above)) dowels = dowels || l.comment == "VB dowel bar";
  EXPECT_TRUE(dowels);
}

TEST_F(colmtest, couplersAndTransitionCouplers) {
  columnparameters c = column(true);
  c.p[15] = 1;
  c.p[16] = 9;
  c.p[12] = 0;
  c.p[13] = 24;
  columnpositions here, above;
  const auto lines = run(c, here, above);
  EXPECT_DOUBLE_EQ(here[1].points[1][3], 2);
  // Each end is held back 2 units at the coupler, so the bar runs from 2 to 502 and its length is
  // 500, the 480 + 24 - 4 expected below.
  EXPECT_DOUBLE_EQ(here[1].points[2][3], 480 + 24 - 2);
  EXPECT_DOUBLE_EQ(here[1].crankoffset, 0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].comment, "VB use #8-#9 TRAN CPLR");
  EXPECT_EQ(lines[1].qty, 4);
  EXPECT_EQ(lines[1].taglen, 480 + 24 - 4);
  // The couplers get an accessory line of their own, one for each of the 4 bars whose size changes
  // from #8 to #9.
  EXPECT_EQ(lines[2].szgr, "ACC");
  EXPECT_EQ(lines[2].comment, "#8-#9 TRAN CPLR");
  EXPECT_EQ(lines[2].accdesc, "#8-#9 TRAN CPLR");
  EXPECT_EQ(lines[2].qty, 4);

  // With this flag set, the size change brings neither the accessory line nor a note on the bars.
  c.nocrank = true;
  const auto plain = run(c, here, above);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[1].comment, "");
}

TEST_F(colmtest, terminatedHooks) {
  struct row {
    std::int32_t top, bottom;
    const char* type;
  };
  // A hook at one end or equal hooks at both give type 2, while 90 with 91 gives type 8. A lone
  // 180 leaves the type empty.
  for (const row r : {row{90, 91, "8"}, row{90, 90, "2"}, row{180, 0, ""}, row{0, 91, "2"}}) {
    // Packs both hooks into one number for the failure message: 90 and 91 show as 90091.
    SCOPED_TRACE(r.top * 1000 + r.bottom);
    columnparameters c = column(false);
    c.p[30] = r.top;
    c.p[32] = r.bottom;
    columnpositions here, above;
    const auto lines = run(c, here, above);
    EXPECT_EQ(lines[1].typ, r.type);
  }
}

TEST_F(colmtest, cadLabelsInMergedOrder) {
  settings::gs.cadproductmode = -1;
  columnparameters c = column(true);
  c.p[15] = 1;
  c.p[16] = 9;
  columnpositions here, above;
  std::vector<store::barline> lines(2);
  ASSERT_EQ(columnbarsgenerate(true, lines, here, above, -1, store::barline{}, c), "");
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1].detlabel, "1");
  EXPECT_EQ(core::trimvariant(lines.back().detlabel), "");  // the accessory line
  // Weights of accessories stay 0 on all lines in this mode, the coupler line included.
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].acclbs, 0);
  // The label is also stored on the bar position, so the drawing and the bar line agree.
  EXPECT_EQ(here[1].label, "1");
}

class colmtiestest : public colmtest {};

TEST_F(colmtiestest, evenTiesMergeIntoOneLine) {
  // Ties at 2", 8" and 14" of one spacing and kind.
  store::barline fl = fnline("COLM", "8", {{1, 96}, {2, 96}, {3, 6}, {10, 68}, {11, 8}, {15, 120}, {17, 2},
                                           {18, 2}, {33, 4}, {35, 8}, {38, 24}});
  // Starting at 8 with steps of 24 gives 8, 32 and 56; the next, 80, is above the 68 storey.
  const auto out = generate(fl);
  std::vector<store::barline> ties;
  for (const auto& l : bars(out))
    if (note(l).find("TIES") != std::string::npos) ties.push_back(l);
  ASSERT_EQ(ties.size(), 1u);
  EXPECT_EQ(ties[0].qty, 3);
  EXPECT_EQ(note(ties[0]), "Col TIES @6\"");
  EXPECT_EQ(type(ties[0]), "T1");
  // The line was entered with size 8 for the verticals and comes back holding the tie size from
  // input 33.
  EXPECT_EQ(core::trimvariant(fl.szgr), "4");

  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  store::barline metric = fnline("COLM", "8", {{1, 600}, {2, 600}, {3, 40}, {10, 3000}, {11, 8}, {15, 600},
                                               {17, 2}, {18, 2}, {33, 4}, {35, 50}, {38, 150}});
  bool found = false;
  for (const auto& l : bars(generate(metric))) {
    const std::string n = note(l);
    if (n.find("Col TIES") == std::string::npos) continue;
    found = true;
    // The suffix is 7 characters long, and the search for "Col TIES" above guarantees the note has
    // at least 8.
    EXPECT_EQ(n.substr(n.size() - 7), " @150mm");
  }
  EXPECT_TRUE(found);
}

TEST_F(colmtiestest, couplerLapZonesAndCrankTies) {
  store::barline fl = fnline("COLM", "8", {{10, 480}, {12, 0}, {35, 8}, {38, 24}, {39, 12}, {40, 1}, {43, 8}, {44, 2}});
  columnpositions bars(5);
  // Only bar 1 is cranked, with its second point at height 300, so the crank ties must be derived
  // from that bar.
  bars[1].crankoffset = 10;
  bars[1].points[2][3] = 300;
  std::vector<tierow> rows(1);
  columntiesgenerate(fl, bars, rows);
  bool crank = false;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // In a tie row, element 1 is the height, 4 the kind and 5 the number of ties.
    const tierow& r = rows[i];
    if (r[4] == 3) {
      EXPECT_LE(r[1], 48);
      EXPECT_GE(r[1], 0);
    }
    if (r[4] == 5) {
      crank = true;
      EXPECT_DOUBLE_EQ(r[2], 4);
      // Two ties, 8 apart, start one step above the bend: 300 + 8 and 300 + 16.
      EXPECT_TRUE(r[1] == 308 || r[1] == 316) << r[1];
    }
    EXPECT_NE(r[4], 6);
  }
  EXPECT_TRUE(crank);
  bool topoflap = false;
  // The lap zone must reach its upper limit exactly; the loop above would also accept rows that
  // stop short of 48.
  for (std::size_t i = 1; i < rows.size(); ++i) topoflap = topoflap || (rows[i][4] == 3 && rows[i][1] == 48);
  EXPECT_TRUE(topoflap);
}

TEST_F(colmtiestest, sortAndMerge) {
  auto rowsof = [](std::initializer_list<std::pair<double, double>> hk) {
    std::vector<tierow> rows(1);
    for (const auto& [h, k] : hk) rows.push_back(tierow{0, h, 0, 24, k, 1});
    return rows;
  };
  std::vector<tierow> rows = rowsof({{8, 4}, {16, 4}, {24, 1}, {32, 4}});
  sortandmergecolumnties(rows);
  std::vector<double> counts;
  for (std::size_t i = 1; i < rows.size(); ++i) counts.push_back(rows[i][5]);
  // The second row joins the first, which then counts 2, and stays in the list with 0. The row at
  // 32 has the same kind but is not merged, because a row of another kind lies between.
  EXPECT_EQ(counts, (std::vector<double>{2, 0, 1, 1}));

  // The exchange sort: 5, 5, 3 become 3, the second 5, the first 5.
  rows = rowsof({{5, 1}, {5, 2}, {3, 3}});
  sortandmergecolumnties(rows);
  EXPECT_EQ(rows[1][4], 3);
  EXPECT_EQ(rows[2][4], 2);
  EXPECT_EQ(rows[3][4], 1);
}

TEST_F(colmtiestest, tieTypeHooks) {
  store::barline fl = fnline("COLM", "8", {{1, 96}, {2, 96}, {3, 6}, {10, 68}, {11, 8}, {15, 120}, {17, 2},
                                           {18, 2}, {33, 4}, {35, 8}, {38, 24}});
  // Input slots hold integers, so the tie type is stored as character codes.
  fl.dfinputs[34] = core::encodecharcodes("T6");
  const auto out = generate(fl);
  const auto b = bars(out);
  ASSERT_FALSE(b.empty());
  const store::barline& tie = b.back();
  EXPECT_EQ(type(tie), "T6");
  EXPECT_EQ(tie.dim[7], bending::hooklength(7, "T6", 4, true));
}

TEST_F(colmtiestest, placementTexts) {
  struct row {
    std::int16_t kind;
    bool nocrank;
    std::int32_t i54;
    const char* text;
  };
  // Kinds 9 and 0 give the plain text; the no-crank flag and input 54 change the wording for kinds
  // 1 and 8.
  for (const row r : {row{9, false, 0, "Col TIES"}, row{0, false, 0, "Col TIES"}, row{1, false, 0, "TIES below crank"},
                      row{1, true, 1, "ties below beam/slab"}, row{6, false, 0, "TIES over crank"},
                      row{8, false, 0, "alignment ties"}, row{8, true, 6, "ties over lap abv NFF"}}) {
    std::string text;
    std::int32_t spacing = 24;
    columnplacementtext(r.kind, "TIES", text, spacing, r.nocrank, r.i54);
    EXPECT_EQ(text, r.text);
  }
  std::string text;
  std::int32_t spacing = 0;
  columnplacementtext(4, "STIRRUPS", text, spacing, false, 0);
  EXPECT_EQ(text, "STIR bottom ties");
  // Set last because it changes rounding: metric spacings go to the nearest 10 with halves upward,
  // so 1234 becomes 1230 and 1235 becomes 1240.
  settings::gs.isimperiallengths = 0;
  for (const auto& [in, out] : {std::pair<std::int32_t, std::int32_t>{1234, 1230}, {1235, 1240}}) {
    spacing = in;
    columnplacementtext(8, "TIES", text, spacing, false, 0);
    EXPECT_EQ(spacing, out);
  }
}

}  // namespace
