// The iron list's location and piece tables, its page heading and the chart of pieces against
// locations, read back from the page.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

store::barline noted(const std::string& note, std::int32_t qty, const std::string& size) {
  store::barline l;
  l.comment = note;
  l.qty = qty;
  l.szgr = size;
  return l;
}

class dlirontest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;

  void SetUp() override {
    settings::gs.parmsline33 = "Arial";
    settings::gs.parmsline34 = 8;
    settings::gs.parmsline32a = -1;
    dlrun.isironlist = -1;
    dlrun.rightcolumn = 105;
    store::stg.currelease.note[1] = "deck pour";
    vsprinter().startdoc();
  }
  void TearDown() override {
    vsprinter().reset();
  }
  // The lines of a small deck: piecemark lines naming the locations' numbers, then pieces.
  void decklines() {
    dlloc.printlines = {
        store::barline{},
        noted("PM 12-B2,3", 1, "5"),
        noted("PM 12-A1,1", 1, "5"),
        noted("PM 12-A1,2", 1, "5"),
        noted("XP12-A1,W_", 4, "5"),
        noted("XP12-B2,3-4", 2, "5"),
        noted("SL12-A1,X", 3, "4"),
        noted("SL12-A1,X", 5, "4"),
        noted("XL12-C3,1", 6, "8"),
        noted("XI13-A1,1", 7, "6"),
        noted("XP12-A1,B", 1, "6"),
        noted("", 9, "5"),
        noted("XL12-,5", 9, "9"),
    };
  }
  const page& pg() { return vsprinter().doc().pages.back(); }
};

TEST_F(dlirontest, locationtabledistinctandsortedbyfirstnumber) {
  decklines();
  dlbuildlocationtable();
  const auto& t = dlheadloc.locationtable;
  EXPECT_EQ(dlheadloc.tablerows, 4);
  // C3 has no piecemark line (key 0) and leads; A1 twice, by its two mark numbers; then B2.
  const std::vector<std::pair<std::string, std::string>> want = {
      {"C3", "12"}, {"A1", "12"}, {"A1", "13"}, {"B2", "12"}};
  for (std::size_t r = 1; r <= want.size(); ++r) {
    EXPECT_EQ(t[r][1], want[r - 1].first) << r;
    EXPECT_EQ(t[r][2], want[r - 1].second) << r;
  }
  EXPECT_TRUE(t[5][1].empty());

  // Not an iron list: the tables are left as they are.
  dlrun.isironlist = 0;
  dlloc.printlines = {store::barline{}};
  dlbuildlocationtable();
  EXPECT_EQ(dlheadloc.locationtable[1][1], "C3");
  EXPECT_EQ(dlheadloc.tablerows, 4);
}

TEST_F(dlirontest, locationsortkeepsorderonequalkeysandcutsranges) {
  dlloc.printlines = {store::barline{},      noted("XL-Q,1", 1, "5"),    noted("XL-P,1", 1, "5"),
                      noted("PM 1-R,7", 1, "5"), noted("PM 1-R,8", 1, "5"), noted("PM 1-S,2", 1, "5")};
  dlbuildlocationtable();
  const auto& t = dlheadloc.locationtable;
  // Q and P (key 0) keep their order; S (2) before R (7-8, key 7).
  const char* want[] = {"Q", "P", "S", "R"};
  for (std::size_t r = 1; r <= 4; ++r) EXPECT_EQ(t[r][1], want[r - 1]) << r;
  EXPECT_EQ(t[1][2], "");
}

TEST_F(dlirontest, piecetablekeysquantitiesandtotals) {
  decklines();
  dlbuildlocationtable();
  dlbuildpiecemarktable();
  const auto& p = dlheadloc.piecemarktable;
  EXPECT_EQ(dlheadloc.tablerows, 6);
  // Pieces in category order: XP, then XL, SL; the XI line joins the XP piece of its size.
  const char* keys[] = {"", "5@@W_", "5@@3-4", "6", "8", "9", "4"};
  for (std::size_t j = 1; j <= 6; ++j) EXPECT_EQ(p[1][j], keys[j]) << j;
  EXPECT_TRUE(p[1][7].empty());
  // Rows: 2 C3/12, 3 A1/12, 4 A1/13, 5 B2/12.
  EXPECT_EQ(p[3][1], " 4");
  EXPECT_EQ(p[100][1], " 4");
  EXPECT_EQ(p[5][2], " 2");
  EXPECT_EQ(p[3][3], " 1");
  EXPECT_EQ(p[4][3], " 7");
  EXPECT_EQ(p[100][3], " 8");
  EXPECT_EQ(p[2][4], " 6");
  // The same piece twice at one location: the last quantity there, both in the total.
  EXPECT_EQ(p[3][6], " 5");
  EXPECT_EQ(p[100][6], " 8");
  // A piece whose location is not in the table: its key, no quantities.
  for (std::size_t r = 2; r <= 100; ++r) EXPECT_TRUE(p[r][5].empty()) << r;
}

TEST_F(dlirontest, piecekeysuffixes) {
  struct row {
    std::string note, key;
  } cases[] = {{"XP12-A1,W_", "5@@W_"},  {"SP12-A1,w_", "5"},  {"XP12-A1,3-4", "5@@3-4"},
               {"XP12-A1,12-4", "5@@12-4"}, {"XP12-A1,B", "5"},     {"XP12-A1,3-B", "5"},
               {"XP1-A", "5"},             {"SL12-A1,3-4", "5"},    {"XP12-A1,34", "5"}};
  for (const row& c : cases) {
    dlloc.printlines = {store::barline{}, noted(c.note, 1, " 5 ")};
    dlbuildlocationtable();
    dlbuildpiecemarktable();
    EXPECT_EQ(dlheadloc.piecemarktable[1][1], c.key) << c.note;
  }
}

TEST_F(dlirontest, tablesholdtheirroomandquantitiesfitsixteenbits) {
  // 40 pieces and 120 locations: 33 pieces and 100 locations kept, 98 of them charted.
  dlloc.printlines = {store::barline{}};
  for (int i = 1; i <= 120; ++i)
    dlloc.printlines.push_back(noted("XL1-L" + std::to_string(i) + ",1", 1, "S" + std::to_string(i % 40)));
  dlloc.printlines.push_back(noted("XL1-L1,1", 40000, "BIG"));
  dlbuildlocationtable();
  EXPECT_EQ(dlheadloc.tablerows, 120);
  EXPECT_EQ(dlheadloc.locationtable[100][1], "L100");
  dlbuildpiecemarktable();
  const auto& p = dlheadloc.piecemarktable;
  EXPECT_EQ(p[1][33], "S33");
  // S19 stands at L19, L59 and L99; L99 has no chart row of its own (row 100 is the total), so
  // it counts in the total only. The same for S20 at L100.
  EXPECT_EQ(p[20][19], " 1");
  EXPECT_EQ(p[60][19], " 1");
  EXPECT_EQ(p[100][19], " 3");
  EXPECT_EQ(p[100][20], " 3");
  // The huge quantity is taken at the 16-bit limit, not wrapped.
  dlloc.printlines = {store::barline{}, noted("XL1-L1,1", 40000, "BIG")};
  dlbuildlocationtable();
  dlbuildpiecemarktable();
  EXPECT_EQ(p[2][1], " 32767");
  EXPECT_EQ(p[100][1], " 32767");
}

// Texts of the page with their columns and rows.
struct placed {
  std::string text;
  double x, row;
  std::int16_t angle;
  double points;
};
std::vector<placed> texts(const page& pg) {
  std::vector<placed> out;
  for (const textitem& t : pg.texts) out.push_back({t.text, t.x * 10, t.y * 8, t.angle, t.points});
  return out;
}
const placed* find(const std::vector<placed>& t, const std::string& what, double row) {
  for (const placed& p : t)
    if (p.text == what && std::abs(p.row - row) < 1e-6) return &p;
  return nullptr;
}

TEST_F(dlirontest, headingprintsthechartonthefirstpageonly) {
  decklines();
  dlprintheading();
  const auto t = texts(pg());
  ASSERT_NE(find(t, "DECK POUR - IRON LIST", 0), nullptr);
  const double step = 85.0 / 33;
  // Head row on row 8: the labels, the piece keys written upwards, the suffix small above.
  const placed* loc = find(t, "LOCATION", 8);
  ASSERT_NE(loc, nullptr);
  EXPECT_NEAR(loc->x, 1, 1e-6);
  ASSERT_NE(find(t, "PIECE MARK", 8), nullptr);
  const placed* key = find(t, "5", 9.2);
  ASSERT_NE(key, nullptr);
  EXPECT_NEAR(key->x, 7 + step, 1e-6);
  EXPECT_EQ(key->angle, 900);
  EXPECT_EQ(key->points, 8);
  const placed* w = find(t, " _W_", 5.6);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->points, 6.5);
  EXPECT_NEAR(w->x * 144 + textwidthtwips("Arial", 8, true, false, " _W_"), (9.35 + step) * 144, 1e-3);
  const placed* range = find(t, "3-4", 5.6);
  ASSERT_NE(range, nullptr);
  EXPECT_NEAR(range->x * 144 + textwidthtwips("Arial", 8, true, false, "3-4"), (9.35 + 2 * step) * 144, 1e-3);
  // Location rows from row 10: the range at 2, the location at 94, quantities right-aligned.
  struct locrow {
    double row;
    std::string location, range;
  } rows[] = {{10, "C3", ""}, {12, "A1", "1-2"}, {14, "A1", "1-2"}, {16, "B2", "3"}};
  for (const locrow& r : rows) {
    const placed* l = find(t, r.location, r.row);
    ASSERT_NE(l, nullptr) << r.row;
    EXPECT_NEAR(l->x, 94, 1e-6);
    const placed* g = find(t, r.range, r.row);
    ASSERT_NE(g, nullptr) << r.row;
  }
  const placed* q = find(t, "7", 14);
  ASSERT_NE(q, nullptr);
  EXPECT_NEAR(q->x * 144 + textwidthtwips("Arial", 8, true, false, "7"), (8.25 + 3 * step) * 144, 1e-3);
  // The totals row right after the last location.
  ASSERT_NE(find(t, "TOTALS", 18), nullptr);
  ASSERT_NE(find(t, "8", 18), nullptr);
  EXPECT_EQ(dlloc.lastlocationrow, 5);
  EXPECT_EQ(dlrun.pagelinecount, 10);
  EXPECT_EQ(dlloc.currow, 20);
  EXPECT_EQ(dlloc.bodyfirstrow, 22);
  // The sign-off boxes stay on row 60.1.
  for (const char* label : {"Done By:", "Checked By:", "Delivered By:", "Received By:"})
    EXPECT_NE(find(t, label, 60.1), nullptr) << label;
  int signoff = 0;
  for (const shapeitem& s : pg().shapes)
    if (s.kind == shapeitem::rectangle && std::abs(s.y1 * 8 - 59.6) < 1e-6) ++signoff;
  EXPECT_EQ(signoff, 4);

  // The next page: the title block only, the body from row 8.
  vsprinter().newpage();
  dlrun.pagelinecount = 0;
  dlloc.currow = 0;
  dlprintheading();
  const auto u = texts(pg());
  EXPECT_NE(find(u, "DECK POUR - IRON LIST", 0), nullptr);
  EXPECT_EQ(find(u, "LOCATION", 8), nullptr);
  EXPECT_EQ(dlloc.bodyfirstrow, 8);
  EXPECT_EQ(dlloc.ironlistpagenumber, 2);
}

TEST_F(dlirontest, chartwithoutlocationsandwithafullone) {
  // No locations: the head row, then the totals row right below it.
  dlloc.printlines = {store::barline{}};
  dlloc.lastlocationrow = 3;
  dlprintheading();
  auto t = texts(pg());
  ASSERT_NE(find(t, "LOCATION", 8), nullptr);
  ASSERT_NE(find(t, "TOTALS", 10), nullptr);
  EXPECT_EQ(dlloc.lastlocationrow, 3);

  // 98 locations: chart rows 2 to 99, the totals row as row 100.
  vsprinter().startdoc();
  resetdetailinglist();
  dlrun.isironlist = -1;
  dlrun.rightcolumn = 105;
  dlloc.printlines = {store::barline{}};
  for (int i = 1; i <= 98; ++i) dlloc.printlines.push_back(noted("XL1-L" + std::to_string(i) + ",1", 1, "5"));
  dlprintheading();
  t = texts(pg());
  EXPECT_EQ(dlloc.lastlocationrow, 99);
  ASSERT_NE(find(t, "L98", 8 + 2 * 98.0), nullptr);
  ASSERT_NE(find(t, "TOTALS", 8 + 2 * 99.0), nullptr);
  ASSERT_NE(find(t, "98", 8 + 2 * 99.0), nullptr);
}

}  // namespace
