/*
 * Totals small bar lists and checks single cells of the resulting table, then checks the truck
 * weight warning that rests on a list's weight. A cell is addressed by material row, group (1
 * straight, 4 stock, 5 all), quantity (0 lines, 1 pieces, 2 weight, 3 feet), portion (1 all, 2
 * shipped) and coating column (1 all). Lists start at index 1, and imperial lengths count 48 to
 * the foot. Settings are globals with -1 for on, so a test sets them before it totals and the
 * table keeps the result after they are put back.
 */
#include "lines/totals.h"

#include <cstring>
#include <iterator>

#include "bending/types/bendclass.h"
#include "linesfixture.h"
#include "settings/parms.h"
#include "store/bundling.h"

namespace {

using linestest::bar;
using linestest::list;
using lines::weighttotals;

class weighttotalstest : public linestest::linesfixture {
 protected:
  // The material rows are 1 to materialcount - 1; the row at materialcount holds the grand totals.
  // The same index is the next free slot of the materials table when a test adds a material.
  std::int32_t grand() const { return materials::mg.materialcount; }
  // The default bundling file: #5 bars 20 ft long come in bundles of 60 (30 rows of 18 values,
  // row 4 the #5 bars).
  void bundletwentyfootfives() const {
    std::string s;
    // The file holds one value per line, row after row: the count 60 is value 3 x 18 + 9 = 63 and
    // its length 20' is value 64.
    for (int r = 1; r <= 30; ++r)
      for (int c = 1; c <= 18; ++c) s += std::string(r == 4 && c == 9 ? "60" : r == 4 && c == 10 ? "20'" : "0") + "\r\n";
    drive.write(store::bundlingfolder() + "default", s);
  }
};

// Weights are rounded line by line before they are added: 208.6 and 41.72 lb give 209 + 42 = 251,
// where rounding the sum would give 250.
TEST_F(weighttotalstest, mixedlistbysizematerialgroupandportion) {
  store::barline tagged = bar(4, "5", 480);
  tagged.fab = "t";
  store::barline acc = bar(1, "ACC");
  acc.acclbs = 50;
  auto l = list({bar(10, "5", 960), tagged, bar(2, "6", 960, "17"), bar(3, "6X6W"),
                 bar(2, "WIRE", 960), acc});
  // l[3] is the #6 line, as index 0 of a list is not a line. Groups count from 1 and bend classes
  // from 0, hence the + 1.
  const std::int32_t bentgroup = bending::bendclass(l[3]) + 1;
  // If the #6 line fell in group 1, the checks below on its own group and on group 1 would
  // contradict each other.
  ASSERT_GE(bentgroup, 2);
  weighttotals t;
  lines::totalalllines(l, t, false);

  const auto m5 = row("5"), m6 = row("6"), mesh = row("6X6W"), wire = row("WIRE");
  ASSERT_EQ(t.rows, grand());
  ASSERT_EQ(t.coatings, 5);
  EXPECT_EQ(t(m5, 1, 0, 1, 1), 2);
  EXPECT_EQ(t(m5, 1, 1, 1, 1), 14);
  EXPECT_EQ(t(m5, 1, 2, 1, 1), 209 + 42);  // 10 x 20 ft and 4 x 10 ft of 1.043 lb/ft
  EXPECT_EQ(t(m5, 1, 1, 2, 1), 4);         // the tagged line is shipped
  EXPECT_EQ(t(m5, 1, 2, 2, 1), 42);
  EXPECT_EQ(t(m5, 1, 2, 1, 2), 0);         // coating columns are for estimating
  EXPECT_EQ(t(m5, 1, 3, 1, 1), 0);         // feet only for materials weighed by "F"
  EXPECT_EQ(t(m6, bentgroup, 2, 1, 1), 60);
  EXPECT_EQ(t(m6, 1, 2, 1, 1), 0);
  EXPECT_EQ(t(mesh, 1, 1, 1, 1), 3);       // mesh units also in column 2
  EXPECT_EQ(t(mesh, 1, 1, 1, 2), 3);
  EXPECT_EQ(t(mesh, 1, 2, 1, 1), 63);
  EXPECT_EQ(t(wire, 1, 3, 1, 1), 40);
  EXPECT_EQ(t(wire, 1, 2, 1, 1), 20);

  EXPECT_EQ(t(m5, 5, 2, 1, 1), 251);
  EXPECT_EQ(t(m5, 5, 0, 1, 1), 2);
  EXPECT_EQ(t(m6, 5, 2, 1, 1), 60);
  // The 60 lb of the #6 line are missing here because it is bent; the next check, over all groups,
  // has them.
  EXPECT_EQ(t(grand(), 1, 2, 1, 1), 251 + 63 + 20);
  EXPECT_EQ(t(grand(), 5, 2, 1, 1), 251 + 60 + 63 + 20);  // the accessory line has no material
  EXPECT_EQ(t(grand(), 5, 0, 1, 1), 5);
  EXPECT_EQ(t(grand(), 5, 2, 2, 1), 42);
  EXPECT_EQ(t(grand(), 1, 3, 1, 1), 0);  // feet are not summed over materials
}

// The totals convert with 0.4536 kg per pound: 400 x 0.25 lb = 100 lb = 45.36 kg. The tolerance is
// too tight for the exact factor, which gives 45.359237.
TEST_F(weighttotalstest, metrictotalsholdkilograms) {
  metriclengths();
  auto l = list({bar(400, "CHAIR")});  // 100 lb
  weighttotals t;
  lines::totalalllines(l, t, false);
  EXPECT_NEAR(t(row("CHAIR"), 1, 2, 1, 1), 45.36, 1e-9);
}

TEST_F(weighttotalstest, estimatinggroupsandcoatingcolumns) {
  settings::gs.isestimatingmode = -1;
  // Type "H" puts this bar in group 2 when estimating, while the stainless one without a type
  // stays in group 1.
  store::barline heavy = bar(10, "5", 960, "H");
  heavy.ep = "EP";
  store::barline stainless = bar(10, "5", 960);
  stainless.ep = "SS";
  auto l = list({heavy, stainless});
  weighttotals t;
  lines::totalalllines(l, t, false);
  const auto m5 = row("5");
  EXPECT_EQ(t(m5, 2, 2, 1, 3), 209);
  EXPECT_EQ(t(m5, 2, 0, 1, 3), 1);
  EXPECT_EQ(t(m5, 1, 2, 1, 2), 209);  // "SS" is black among five columns
  EXPECT_EQ(t.coatings, 5);

  // With this flag the table has twelve coating columns and stainless gets its own, column 5. The
  // same table is passed again and is built anew, so column 2 is back at 0.
  materials::mg.coatingtotalsflag = -1;
  lines::totalalllines(l, t, false);
  materials::mg.coatingtotalsflag = 0;
  EXPECT_EQ(t.coatings, 12);
  EXPECT_EQ(t(m5, 1, 2, 1, 5), 209);
  EXPECT_EQ(t(m5, 1, 2, 1, 2), 0);
}

TEST_F(weighttotalstest, eachcoatingcodelandsinitscolumn) {
  // One tagged #5 bar of 1000 ft (1043 lb) per coating code, in estimating mode, with five and
  // with twelve coating columns.
  settings::gs.isestimatingmode = -1;
  struct coatingcase {
    const char* code;
    // The column the code must land in, with five columns and with twelve.
    std::int32_t five, twelve;
  };
  // With five columns the codes beyond epoxy and galvanized share what there is: "WE" counts as
  // epoxy (3), "GW" as galvanized (4) and "W" as black (2). With twelve they go to 7, 9 and 7.
  const coatingcase cases[] = {{"EP", 3, 3}, {"E", 3, 3},   {"7", 3, 3},   {"1", 3, 3},   {"GA", 4, 4},
                       {"G", 4, 4},  {"SS", 2, 5},  {"BL", 2, 2},  {"", 2, 2},    {"WE", 3, 7},
                       {"W", 2, 7},  {"EW", 3, 8},  {"GW", 4, 9},  {"MA", 2, 10}, {"M", 2, 10},
                       {"FX", 2, 11}, {"F2", 2, 11}, {"F4", 2, 11}, {"FR", 2, 12}, {"XE", 3, 3}};
  const auto m5 = row("5");
  for (const coatingcase& c : cases)
    for (const bool twelve : {false, true}) {
      // 48000 / 48 = 1000 ft, and 1000 x 1.043 is a whole number of pounds, so rounding cannot
      // blur the comparison.
      store::barline l = bar(1, "5", 48000);
      l.ep = c.code;
      l.fab = "T";
      auto one = list({l});
      weighttotals t;
      materials::mg.coatingtotalsflag = twelve ? -1 : 0;
      lines::totalalllines(one, t, false);
      materials::mg.coatingtotalsflag = 0;
      const std::int32_t want = twelve ? c.twelve : c.five;
      ASSERT_EQ(t.coatings, twelve ? 12 : 5);
      // Checking every column from 2 up also catches a weight that lands in two of them. Column 1
      // holds all coatings and is checked after the loop.
      for (std::int32_t q = 2; q <= t.coatings; ++q) {
        const double w = q == want ? 1043 : 0;
        EXPECT_EQ(t(m5, 1, 2, 1, q), w) << c.code << " column " << q << " of " << t.coatings;
        EXPECT_EQ(t(m5, 1, 2, 2, q), w) << c.code << " shipped, column " << q;
        EXPECT_EQ(t(m5, 1, 0, 1, q), q == want ? 1 : 0) << c.code << " column " << q;
        EXPECT_EQ(t(grand(), 5, 2, 1, q), w) << c.code << " grand total, column " << q;
      }
      EXPECT_EQ(t(m5, 1, 2, 1, 1), 1043) << c.code;
    }
}

// Only the 20 ft line matches the bundling table and moves to group 4. Its 10 pieces are enough,
// although a bundle holds 60; the 10 ft line stays in group 1.
TEST_F(weighttotalstest, bundledstraightbarsformthestockgroupunlesskeptout) {
  settings::gs.isestimatingmode = -1;
  settings::gs.parmsline397 = -1;
  bundletwentyfootfives();
  auto l = list({bar(10, "5", 960), bar(10, "5", 480)});
  weighttotals t;
  lines::totalalllines(l, t, false);
  EXPECT_EQ(t(row("5"), 4, 1, 1, 1), 10);
  EXPECT_EQ(t(row("5"), 1, 1, 1, 1), 10);
  // Keeps the stock group out: both lines then count as straight bars, 10 + 10 = 20.
  lines::lg.totalsnostockgroup = -1;
  lines::totalalllines(l, t, false);
  EXPECT_EQ(t(row("5"), 4, 1, 1, 1), 0);
  EXPECT_EQ(t(row("5"), 1, 1, 1, 1), 20);
}

// The last argument of totalalllines asks for labor units. They are added in the row of the labor
// code, beside the bar's own row; the unknown code "XX" adds none, but its bar still counts.
TEST_F(weighttotalstest, laborunitsandlineswithoutmaterial) {
  store::barline threaded = bar(6, "5", 960);
  threaded.lab = "THR";
  store::barline unknown = bar(6, "5", 960);
  unknown.lab = "XX";
  auto l = list({threaded, unknown, bar(5, "NOSUCH", 960)});
  weighttotals t;
  lines::totalalllines(l, t, true);
  EXPECT_EQ(t(row("THR"), 1, 1, 1, 1), 6);
  EXPECT_EQ(t(row("5"), 1, 0, 1, 1), 2);
  EXPECT_EQ(t(grand(), 5, 0, 1, 1), 2);   // the labor units are no line; NOSUCH adds nothing
  EXPECT_EQ(t(grand(), 5, 1, 1, 1), 18);  // 12 pieces of #5 and 6 labor units
  lines::totalalllines(l, t, false);
  EXPECT_EQ(t(row("THR"), 1, 1, 1, 1), 0);
}

// The deduct enters pieces and weight with a minus sign, yet counts as a line of its own, so the
// group cell shows 2 lines. That count is not carried into group 5 or the grand row when the
// pieces cancel.
TEST_F(weighttotalstest, alineanditsdeductcanceloutofthesums) {
  store::barline deduct = bar(10, "4", 960);
  deduct.plusminus = "-";
  auto l = list({bar(10, "4", 960), deduct});
  weighttotals t;
  lines::totalalllines(l, t, false);
  const auto m4 = row("4");
  EXPECT_EQ(t(m4, 1, 0, 1, 1), 2);
  EXPECT_EQ(t(m4, 1, 1, 1, 1), 0);
  EXPECT_EQ(t(m4, 1, 2, 1, 1), 0);
  EXPECT_EQ(t(m4, 5, 0, 1, 1), 0);
  EXPECT_EQ(t(grand(), 1, 0, 1, 1), 0);
}

TEST_F(weighttotalstest, functionlinesbymode) {
  store::barline grid = bar(1, "5", 960);
  grid.code = "GRID";
  store::barline mesh = bar(1, "6X6W");
  mesh.code = "MESH";
  mesh.dfinputs[1] = 480;  // a 10 by 10 ft sheet of 100 sq ft per unit
  mesh.dfinputs[2] = 480;
  // Stands in for the function code calculation: whatever line comes in, it yields ten straight #5
  // bars and four bent #6 bars.
  lines::lineshooks.computefunctioncode = [](const store::barline&, std::vector<store::barline>& out,
                                        double& total, lines::flag) {
    out = list({bar(10, "5", 960), bar(4, "6", 960, "T1")});
    total = 0;
  };
  auto l = list({grid, mesh});
  weighttotals t;
  lines::totalalllines(l, t, false);
  for (double v : t.cells) EXPECT_EQ(v, 0);  // function lines count in estimating only

  settings::gs.isestimatingmode = -1;
  lines::totalalllines(l, t, false);
  EXPECT_EQ(t(row("5"), 1, 1, 1, 1), 10);  // the generated lines, not the function line
  EXPECT_EQ(t(row("6"), bending::bendclass(bar(4, "6", 960, "T1")) + 1, 1, 1, 1), 4);
  EXPECT_DOUBLE_EQ(t(row("6X6W"), 1, 1, 1, 1), 1);  // the mesh line as itself, in units

  // With this flag a function line is not expanded even in estimating mode: GRID counts as its own
  // single #5 piece instead of the ten generated ones, and MESH is left out.
  lines::lg.totalsflag1 = -1;
  lines::totalalllines(l, t, false);
  lines::lg.totalsflag1 = 0;
  EXPECT_EQ(t(row("5"), 1, 1, 1, 1), 1);
  EXPECT_EQ(t(row("6"), 5, 1, 1, 1), 0);
  EXPECT_EQ(t(row("6X6W"), 5, 0, 1, 1), 0);
}

TEST_F(weighttotalstest, estimatinggrandweightcanholdrebaronly) {
  settings::gs.isestimatingmode = -1;
  settings::gs.parmsline398 = -1;
  auto l = list({bar(10, "5", 960), bar(400, "CHAIR")});
  weighttotals t;
  lines::totalalllines(l, t, false);
  EXPECT_EQ(t(grand(), 5, 2, 1, 1), 209);
  EXPECT_EQ(t(grand(), 5, 1, 1, 1), 410);
  lines::lg.totalsflag1 = -1;
  lines::totalalllines(l, t, false);
  EXPECT_EQ(t(grand(), 5, 2, 1, 1), 309);
}

TEST_F(weighttotalstest, rebarlinesonlyandbundledonly) {
  bundletwentyfootfives();
  const auto l = list({bar(10, "5", 960), bar(10, "5", 480), bar(400, "CHAIR")});
  weighttotals t;
  lines::totalrebarlines(l, t, false);
  EXPECT_EQ(t(grand(), 5, 1, 1, 1), 20);
  lines::totalrebarlines(l, t, true);
  EXPECT_EQ(t(grand(), 5, 1, 1, 1), 10);
}

TEST_F(weighttotalstest, areversedrangegivesanemptytable) {
  auto l = list({bar(10, "5", 960)});
  weighttotals t;
  // The table starts with the wrong number of rows and a value in it, so the checks show that it
  // is resized and cleared even when the range holds no line.
  t.create(3, 5);
  t.add(1, 1, 1, 1, 1, 7);
  lines::accumulatelinetotals(2, 1, l, t, false);
  EXPECT_EQ(t.rows, grand());
  for (double v : t.cells) EXPECT_EQ(v, 0);
}

TEST_F(weighttotalstest, thesizememoryfollowsthesizemode) {
  // "10" is the #10 bar in imperial sizes and the #3 bar in soft metric.
  weighttotals t;
  // addlinetotals adds to the cells that are there, so the table must be created first.
  t.create(grand(), 5);
  lines::addlinetotals(bar(1, "10", 480), t, false, false);
  const auto imperial10 = row("10");
  EXPECT_EQ(t(imperial10, 1, 2, 1, 1), 43);  // 10 ft x 4.303
  softmetricsizes();
  const auto soft10 = row("10");
  // The row of a size text is remembered between lines; if both modes gave one row, a stale memory
  // would go unnoticed.
  ASSERT_NE(soft10, imperial10);
  lines::addlinetotals(bar(1, "10", 480), t, false, false);
  EXPECT_EQ(t(soft10, 1, 2, 1, 1), 4);  // 10 ft x 0.376
  EXPECT_EQ(t(imperial10, 1, 0, 1, 1), 1);
}

// One pass learns each size, type and coating text once; every line must still get the answer
// its own bytes give, as when it is totalled alone.
TEST_F(weighttotalstest, apassgiveseachlinetheanswerofitsowntexts) {
  struct linecase {
    std::string size, type, coating, fab;
  };
  // The length is given because a plain literal would end at the NUL and be just "5".
  const std::string nulpadded("5\0", 2);
  // Texts alike but for padding, case or NULs, next to each other and apart.
  const linecase cases[] = {
      {"5", "", "", ""},           {"5 ", "", "EP", "T"},      {nulpadded, "17", "ep", ""},
      {" 5", "17 ", "E", "t"},     {"6", "17", "G ", ""},      {"6", "T1", "GA", "T"},
      {"6", "t1", "SS", ""},       {"4", "2", "", ""},         {"3", "17", "1", ""},
      {"ACC", "", "", ""},         {"acc ", "", "", "T"},      {"6X6W", "", "", ""},
      {"WIRE", "", "", "T"},       {"CHAIR", "", "EP", ""},    {"10", "", "", ""},
      {"10", "17", "W", ""},       {"NOSUCH", "", "", ""},     {"5", " 17", "FX", ""},
      {"11", "DT", "", ""},        {"5", "17", "EP", "T"}};
  // Index 0 is a blank slot, since the lines of a list start at 1.
  std::vector<store::barline> l(1);
  // Each round repeats all texts with another quantity and length (3, 4, 5 pieces of 10, 11, 12
  // ft), so a remembered text must not bring back the earlier line's amounts.
  for (int round = 0; round < 3; ++round)
    for (const linecase& c : cases) {
      store::barline b = bar(3 + round, c.size, 480 + 48 * round, c.type);
      b.ep = c.coating;
      b.fab = c.fab;
      b.acclbs = 7;
      l.push_back(b);
    }
  // More kinds than a pass keeps: the rest are worked out line by line.
  for (int i = 0; i < 700; ++i) l.push_back(bar(1, i % 2 ? "5" : "6 ", 960, std::to_string(100 + i)));

  for (const bool estimating : {false, true})
    for (const bool soft : {false, true}) {
      SCOPED_TRACE(std::string(estimating ? "estimating" : "detailing") + (soft ? ", soft metric" : ""));
      // Starts each of the four combinations from the fixture's own state; otherwise soft metric
      // sizes and the added row would carry over into the next one.
      SetUp();
      // A table with an "ACC" row: an accessory line then weighs its own pounds.
      materials::mg.materials[static_cast<std::size_t>(grand())] = linestest::materialrow("A", "ACC", "Q", 2);
      // The new row took the slot of the grand total, so the count must be taken again before
      // grand() is used.
      materials::setmaterialcount();
      settings::gs.isestimatingmode = estimating ? -1 : 0;
      if (soft) softmetricsizes();
      weighttotals whole;
      lines::totalalllines(l, whole, false);
      // Each line added on its own, with nothing learned from the lines before it.
      weighttotals alone;
      alone.create(whole.rows, whole.coatings);
      // Lines that the full pass skips must be skipped here too, or the two tables would differ
      // for that reason alone.
      for (std::size_t i = 1; i < l.size(); ++i)
        if (lines::linecountsintotals(l[i])) lines::addlinetotals(l[i], alone, false, false);
      // Two empty tables would agree as well; the sum proves that there was something to compare.
      double weight = 0;
      // Only cells that single lines fill are compared; the grand row and group 5 are sums over
      // them.
      for (std::int32_t m = 1; m < grand(); ++m)
        for (std::int32_t k = 1; k <= 4; ++k)
          for (std::int32_t c = 0; c <= 3; ++c)
            for (std::int32_t u = 1; u <= 2; ++u)
              for (std::int32_t q = 1; q <= whole.coatings; ++q) {
                EXPECT_NEAR(whole(m, k, c, u, q), alone(m, k, c, u, q), 1e-6)
                    << "row " << m << " group " << k << " quantity " << c << " portion " << u << " coating " << q;
                if (c == lines::qtyweight) weight += whole(m, k, c, u, q);
              }
      EXPECT_GT(weight, 0);
    }
}

// --- truck weight ---

class truckweight : public weighttotalstest {
 protected:
  testsupport::scripteddialogs boxes;
  // Both start as set, so a test that finds them clear knows the check wrote them.
  lines::flag cancelled = 1, heavy = 1;
};

// The 100 blocks weigh 100,000 lb, far over any truck limit used here, so only the limit of 0 or
// less, or the estimating mode, can keep the check quiet.
TEST_F(truckweight, nolimitorestimatingmodeasksnothing) {
  auto l = list({bar(100, "BLOCK")});
  for (std::int32_t limit : {0, -5}) {
    settings::gs.parmsline253 = limit;
    lines::checktruckweight(l, cancelled, heavy, -1);
    EXPECT_FALSE(cancelled);
    EXPECT_FALSE(heavy);
  }
  settings::gs.parmsline253 = 40000;
  settings::gs.isestimatingmode = -1;
  lines::checktruckweight(l, cancelled, heavy, -1);
  EXPECT_FALSE(heavy);
  EXPECT_TRUE(boxes->transcript().empty());
}

// A block weighs 1000 lb and a chair 0.25 lb: 40 blocks are exactly the limit, and four chairs add
// the one pound that exceeds it. 40,001 / 2000 = 20.0005 is shown as 20.0 tons.
TEST_F(truckweight, warnsonlyaboveexactlythelimit) {
  settings::gs.parmsline253 = 40000;
  auto exact = list({bar(40, "BLOCK")});
  lines::checktruckweight(exact, cancelled, heavy, 0);
  EXPECT_FALSE(heavy);
  auto over = list({bar(40, "BLOCK"), bar(4, "CHAIR")});
  // The expected box is scripted before the call that opens it; done() then tells whether it was
  // really shown.
  boxes->expectmsgbox("Warning: Release exceeds truck weight: \r\n\r\n40,001 lbs = 20.0 tons",
                      platform::resok);
  lines::checktruckweight(over, cancelled, heavy, 0);
  EXPECT_TRUE(heavy);
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
  EXPECT_NE(boxes->transcripttext().find("Release Too Heavy"), std::string::npos);
}

TEST_F(truckweight, metriclistsarecomparedinoneunit) {
  metriclengths();
  settings::gs.parmsline253 = 40000;
  auto exact = list({bar(40, "BLOCK")});  // 40,000 lb = 18,144 kg
  lines::checktruckweight(exact, cancelled, heavy, 0);
  EXPECT_FALSE(heavy) << boxes->transcripttext();
  // 44,000 + 368 x 0.25 = 44,092 lb, about 20,000 kg. Compared as kilograms with the 40,000 of the
  // limit, this list would pass without a warning.
  auto over = list({bar(44, "BLOCK"), bar(368, "CHAIR")});  // 44,092 lb
  boxes->expectmsgbox("44,092 lbs = 22.0 tons", platform::resok);
  lines::checktruckweight(over, cancelled, heavy, 0);
  EXPECT_TRUE(heavy);
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
}

// The last argument, -1, offers Cancel. The answer sets cancelled on each call, so the OK in the
// second box clears what the first one left, while heavy stays set either way.
TEST_F(truckweight, cancelisofferedonlywhenasked) {
  settings::gs.parmsline253 = 1000;
  auto l = list({bar(2, "BLOCK")});
  boxes->expectmsgbox("2,000 lbs = 1.0 tons", platform::rescancel);
  lines::checktruckweight(l, cancelled, heavy, -1);
  EXPECT_TRUE(cancelled);
  boxes->expectmsgbox("2,000 lbs", platform::resok);
  lines::checktruckweight(l, cancelled, heavy, -1);
  EXPECT_FALSE(cancelled);
  EXPECT_TRUE(heavy);
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
}

TEST_F(truckweight, thepreferencelineholdsthelimitinpounds) {
  // A limit of 40000 read from the setup preferences is 40,000 lb (20 short tons): a list of
  // 20 tons does not warn, one of 20.0005 tons does.
  settings::setparmsvalue(253, "40000");
  // The stored text reaches the setting that the check reads only through this refresh.
  settings::refreshparmsettings();
  ASSERT_EQ(settings::gs.parmsline253, 40000);
  auto exact = list({bar(40, "BLOCK")});
  lines::checktruckweight(exact, cancelled, heavy, 0);
  EXPECT_FALSE(heavy) << boxes->transcripttext();
  auto over = list({bar(40, "BLOCK"), bar(4, "CHAIR")});
  boxes->expectmsgbox("40,001 lbs = 20.0 tons", platform::resok);
  lines::checktruckweight(over, cancelled, heavy, 0);
  EXPECT_TRUE(heavy);
  EXPECT_TRUE(boxes->done()) << boxes->transcripttext();
}

// Pounds are cut to whole ones, not rounded: 52340.6 shows as 52,340. The tons are pounds / 2000
// with one decimal: 26.17 becomes 26.2.
TEST(truckweighttext, groupsthousandsandgivesshorttons) {
  EXPECT_EQ(lines::truckweighttext(52340.6), "52,340 lbs = 26.2 tons");
}

}  // namespace
