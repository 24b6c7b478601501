// The detailing list's totals: the breakout and page-one choices, the totals array, the totals
// chart, the shipping list totals page and the weight summary, read back from the page.
#include "printing/detailinglist/dlfoot_fixture.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dlprimitives.h"

namespace {

using namespace dlfoottest;
using platform::resno;
using platform::resyes;

// Each test puts the printer in one style, fills dlloc.printlines or builds totals with add(),
// runs one entry point of the totals code and then reads the page back by column and row. Nearly
// all of what is set and checked lives in globals such as dlloc, dlrun and settings::gs, so a loop
// that tries several cases in one test calls resetall() and then SetUp() by hand before each case.
// Skipping that pair would let one case's switches and totals leak into the next.
class dltotals : public dlfootfixture {
 protected:
  // 1 when a page heading was printed since SetUp: every heading sets the SAC text afresh.
  static int headings() { return dlheadloc.sactext == "unset" ? 0 : 1; }
  void SetUp() override {
    dlfootfixture::SetUp();
    // The marker headings() compares against. It tells only whether a heading was printed at all:
    // two headings since SetUp still give 1.
    dlheadloc.sactext = "unset";
    // The first page's heading loaded the run's weight: the headings of these pages keep the
    // totals built below.
    dlloc.totalweight = 1;
    // The rows expected in the tests follow from this one in steps of two: on a chart the column
    // heads stand at 10, the sub-heads at 12 and the first size at 14. Changing it moves nearly
    // all the expected rows below.
    dlrun.toprow = 10;
  }
  // Totals by hand: pieces and weight of one class of material row m, coating column u, added
  // also to the all-classes column and, for a coating, to column 1, and to the total row.
  lines::weighttotals& totals(std::int32_t coatings = 5) {
    // The array is created on the first call alone, so that call fixes the number of coating
    // columns and a different count passed later has no effect. A test that wants more than five
    // columns must therefore call totals() itself before its first add().
    if (dlloc.totalsarray.rows == 0) dlloc.totalsarray.create(mtotal, coatings);
    return dlloc.totalsarray;
  }
  // One call writes every sum that the printing code reads. add(m5, groupstraight, 10, 209)
  // reaches four cells for the pieces and four for the weight: the #5 row and the total row, each
  // under straight and under all classes. Don't pass mtotal as m or groupall as c, since the loops
  // would then add the same amount twice to one cell. An array given as into must have been
  // created by the caller.
  void add(std::int32_t m, std::int32_t c, double pieces, double weight, std::int32_t u = 1,
           lines::weighttotals* into = nullptr) {
    lines::weighttotals& t = into ? *into : totals();
    for (std::int32_t row : {m, mtotal})
      for (std::int32_t cls : {c, lines::groupall})
        for (std::int32_t col : u == 1 ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{1, u}) {
          // Cells accumulate, so calls for different sizes build up the total row by themselves.
          t.add(row, cls, lines::qtypieces, 1, col, pieces);
          t.add(row, cls, lines::qtyweight, 1, col, weight);
        }
  }
  // A printout of n lines of #5.
  static void lines5(int n) { dlloc.printlines.assign(static_cast<std::size_t>(n) + 1, bar(1, "5", 960)); }
};

// --- choices ---

TEST_F(dltotals, totalsonpageonedecision) {
  // One case: style() picks the list's form, lines the length of the printout, set() the switch
  // that may rule the question out, and the rest is what the decision must leave behind. The rows
  // needed are still recorded when the answer is No or the space is short, but stay 0 where the
  // choice never arises.
  struct row {
    const char* name;
    void (*style)();
    int lines;
    void (*set)();
    const char* setting611;
    int ask;  // 0 no question, else the answer given
    bool onpageone;
    std::int32_t rowsneeded;
  };
  auto none = [] {};
  // The first five rows sit on both sides of the limit. A cut sheet with one bar size needs 1 row
  // for the size, 2 for the total and 3 more, which makes 6. With a page capacity of 20, 13 lines
  // and 6 rows make 19 and fit, while 14 and 6 make 20 and do not. The 8.5 x 14 form needs 8 rows
  // of 22, so the same two line counts decide there.
  const row rows[] = {
      {"cut sheet of 13 fits", cutsheet, 13, none, "", resyes, true, 6},
      {"answered No", cutsheet, 13, none, "", resno, false, 6},
      {"cut sheet of 14 does not fit", cutsheet, 14, none, "", 0, false, 6},
      {"8.5 x 14 of 13 fits", legal, 13, none, "", resyes, true, 8},
      {"8.5 x 14 of 14 does not fit", legal, 14, none, "", 0, false, 8},
      {"11x17 of 20 fits", tabloid, 20, none, "", resyes, true, 8},
      {"21 lines", tabloid, 21, none, "", 0, false, 0},
      {"setup line 611 Y", cutsheet, 5, none, "yes", 0, true, 6},
      {"setup line 611 N", cutsheet, 5, none, "No", 0, false, 6},
      {"setup line 611 other", cutsheet, 5, none, "maybe", resyes, true, 6},
      {"totals only", cutsheet, 5, [] { dlchoices.totalspageonly = -1; }, "Y", 0, false, 0},
      {"hidden weights", cutsheet, 5, [] { dlloc.noweights = -1; }, "Y", 0, false, 0},
      {"no totals page", cutsheet, 5, [] { dlloc.nototalspage = -1; }, "Y", 0, false, 0},
      {"setup line 39", cutsheet, 5, [] { settings::gs.parmsline39 = -1; }, "Y", 0, false, 0},
      {"landscape", [] { settings::gs.parmsline32a = -1; }, 5, none, "Y", 0, false, 0},
      {"portrait", [] {}, 5, none, "Y", 0, false, 0},
      {"bending details", cutsheet, 5, [] { dlchoices.isbendingdetails = -1; }, "Y", 0, false, 0},
      {"label list", cutsheet, 5, [] { dlchoices.islabellist = -1; }, "Y", 0, false, 0},
  };
  for (const row& r : rows) {
    // The framework runs SetUp once for the whole test, so the state is cleared and set up again
    // here for each row of the table.
    resetall();
    SetUp();
    r.style();
    lines5(r.lines);
    r.set();
    settings::gs.parmsline611 = r.setting611;
    // A fresh script for each case, so that an answer left over from one case cannot serve the
    // next.
    testsupport::scripteddialogs d;
    if (r.ask) d->expectmsgbox("all barlines and totals can fit on one page", static_cast<platform::msgboxresult>(r.ask));
    // An exception is turned into a failure that carries the case's name, and the remaining cases
    // still run.
    try {
      dlasktotalsonpageone();
    } catch (const std::exception& e) {
      ADD_FAILURE() << r.name << ": " << e.what();
    }
    EXPECT_TRUE(d->done()) << r.name << d->transcripttext();
    EXPECT_EQ(dlloc.totalsonpageone != 0, r.onpageone) << r.name;
    EXPECT_EQ(dlloc.totalsrowsneeded, r.rowsneeded) << r.name;
  }
}

TEST_F(dltotals, pageonelimits) {
  struct row {
    void (*style)();
    std::int16_t limit, capacity;
  };
  for (const row& r : {row{cutsheet, 42, 20}, row{legal, 46, 22}, row{tabloid, 62, 31}}) {
    resetall();
    SetUp();
    r.style();
    lines5(3);
    settings::gs.parmsline611 = "N";
    dlasktotalsonpageone();
    EXPECT_EQ(dlloc.pageonelimitrow, r.limit);
    EXPECT_EQ(dlloc.pageonecapacity, r.capacity);
    EXPECT_TRUE(dlloc.totalsfitpageone);
  }
}

TEST_F(dltotals, pageonequestiontext) {
  cutsheet();
  lines5(3);
  testsupport::scripteddialogs d;
  d->expectmsgbox("", resno);
  dlasktotalsonpageone();
  ASSERT_EQ(d->transcript().size(), 1u);
  // The transcript entry holds the title in brackets and then the text. The search is for a part
  // of the entry, so whatever follows the text is not compared.
  EXPECT_NE(d->transcript()[0].find("[Include the Totals Chart on page one?]: For this particular "
                                    "Placement List, all barlines and totals can fit on one page.\r\n\r\n"
                                    "Would you like to include the Totals Chart on the one page?\r\n\r\n"),
            std::string::npos)
      << d->transcripttext();
}

TEST_F(dltotals, breakoutbycoating) {
  cutsheet();
  settings::gs.parmsline585 = -1;
  settings::gs.parmsline611 = "N";
  // Both modes start switched on, so a run that turned them off and did not put them back would
  // show in the checks at the end.
  settings::gs.isdetailingmode = -1;
  settings::gs.cadproductmode = -1;
  dlloc.printlines = list({bar(10, "5", 960), bar(4, "5", 960, "", "EP"), bar(2, "4", 960, "", "GA")});
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("Break out the Totals Chart of this Placing List by Material (EP field),\r\n\r\n"
                    "which will print separate total lines per bar size for: black, epoxy, galvanized, etc ?",
                    resyes);
    dlasktotalsonpageone();
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_NE(d->transcripttext().find("Placing List Totals: Breakout by Material (EP field)?"), std::string::npos);
  }
  EXPECT_TRUE(dlloc.breakoutbycoating);
  const auto& t = dlloc.totalsarray;
  // Twelve coating columns with the breakout, against five without it. Column 1 holds all coatings
  // together, which is why the #5 row shows 10 under black, 4 under epoxy and 14 under column 1.
  ASSERT_EQ(t.coatings, 12);
  const auto black = materials::coatingcodefromtext(bar(1, "5", 0, "", "  "));
  const auto epoxy = materials::coatingcodefromtext(bar(1, "5", 0, "", "EP"));
  EXPECT_EQ(t(m5, lines::groupall, lines::qtypieces, 1, black), 10);
  EXPECT_EQ(t(m5, lines::groupall, lines::qtypieces, 1, epoxy), 4);
  EXPECT_EQ(t(m5, lines::groupall, lines::qtypieces, 1, 1), 14);
  // #5 black and epoxy, #4 galvanized, the total's two rows, three added.
  EXPECT_EQ(dlloc.totalsrowsneeded, 3 + 2 + 3);
  // The program's modes and the engine's switches are as before.
  EXPECT_TRUE(settings::gs.isdetailingmode);
  EXPECT_TRUE(settings::gs.cadproductmode);
  EXPECT_FALSE(settings::gs.isestimatingmode);
  EXPECT_FALSE(materials::mg.coatingtotalsflag);
  EXPECT_FALSE(lines::lg.totalsflag1);
  EXPECT_FALSE(lines::lg.totalsnostockgroup);

  // No coded line, or the setting off: no question, no breakout.
  for (bool coded : {false, true}) {
    resetall();
    SetUp();
    cutsheet();
    // Each pass meets one condition and breaks the other: first the setting is on but the coating
    // field is blank, then a line is coded EP but the setting is off.
    settings::gs.parmsline585 = coded ? 0 : -1;
    dlloc.printlines = list({bar(10, "5", 960), bar(4, "5", 960, "", coded ? "EP" : "  ")});
    testsupport::scripteddialogs d;
    dlaskmaterialbreakout();
    EXPECT_TRUE(d->transcript().empty()) << d->transcripttext();
    EXPECT_FALSE(dlloc.breakoutbycoating);
  }
}

TEST_F(dltotals, computetotalsandstock) {
  dlloc.printlines = list({bar(10, "5", 960), bar(5, "4", 960)});
  dlcomputetotals();
  EXPECT_EQ(dlloc.totalsarray.coatings, 5);
  // A length of 960 is 20 feet, at 48 units to the foot. Ten #5 bars weigh 10 x 20 x 1.043 = 208.6
  // and five #4 bars 5 x 20 x 0.668 = 66.8. The sizes are rounded to 209 and 67 before they are
  // added, which gives 276; adding first would give 275.4.
  EXPECT_EQ(dlloc.totalsarray(mtotal, lines::groupall, lines::qtyweight, 1, 1), 276);
  EXPECT_EQ(dlloc.stocktotals.rows, 0);  // only the cut sheet with setup line 595
  cutsheet();
  settings::gs.parmsline595 = -1;
  dlcomputetotals();
  EXPECT_EQ(dlloc.stocktotals.rows, mtotal);
}

TEST_F(dltotals, nonrebarstraightcleared) {
  auto fill = [this] {
    // An empty array has no rows, so the next add() creates it again. Without this the amounts
    // would pile up on those of the previous pass.
    dlloc.totalsarray = lines::weighttotals{};
    add(m5, lines::groupstraight, 10, 209);
    add(mchair, lines::groupstraight, 400, 100);
    add(mmesh, lines::groupstraight, 3, 0.4);
  };
  cutsheet();
  auto& gs = settings::gs;
  gs.iscustomerpalvor = -1;
  gs.parmsline595 = -1;
  gs.parmsline596 = -1;
  fill();
  dlclearnonrebarstraight();
  const auto& t = dlloc.totalsarray;
  // The plain numbers stand for the names used in add(): class 1 is straight and 5 all classes,
  // quantity 1 is pieces and 2 weight. The order is row, class, quantity, a fixed 1, coating
  // column.
  EXPECT_EQ(t(m5, 1, 2, 1, 1), 209);
  EXPECT_EQ(t(mchair, 1, 2, 1, 1), 0);
  EXPECT_EQ(t(mchair, 1, 1, 1, 1), 400);  // keeps its pieces
  EXPECT_EQ(t(mmesh, 1, 1, 1, 1), 0);     // no whole straight weight: loses its pieces
  EXPECT_NEAR(t(mmesh, 1, 2, 1, 1), 0.4, 1e-12);
  // The straight total starts at 209 + 100 + 0.4 = 309.4 and loses the chairs' 100. The mesh keeps
  // its 0.4, so that amount stays in the total too.
  EXPECT_NEAR(t(mtotal, 1, 2, 1, 1), 209.4, 1e-9);
  EXPECT_NEAR(t(mtotal, 5, 2, 1, 1), 309.4, 1e-9);  // the all-classes total stays
  EXPECT_EQ(t(mchair, 5, 2, 1, 1), 100);

  // Any one of the four conditions missing leaves the totals alone.
  for (int missing = 0; missing < 4; ++missing) {
    // Each pass turns off one of the four switches and sets the other three, so a condition
    // dropped from the code would show up under its own number.
    gs.iscustomerpalvor = missing == 0 ? 0 : -1;
    gs.parmsline595 = missing == 1 ? 0 : -1;
    gs.parmsline596 = missing == 2 ? 0 : -1;
    gs.parmsline32b = missing == 3 ? 0 : -1;
    fill();
    dlclearnonrebarstraight();
    EXPECT_EQ(dlloc.totalsarray(mchair, 1, 2, 1, 1), 100) << missing;
  }
}

// --- the chart ---

TEST_F(dltotals, cutsheetchart) {
  cutsheet();
  // The chart's counts come from the totals added by hand below. These lines are there for the
  // longest and widest bar notes under the chart.
  dlloc.printlines = list({bar(5, "4", 960), bar(10, "5", 960, "17")});
  add(m4, lines::groupstraight, 5, 66.8);
  add(m5, lines::groupheavy, 10, 209);
  dlprinttotalschart();
  EXPECT_EQ(headings(), 1);

  const char* heads[] = {"TOTAL", "STRAIGHT", "LIGHT BENT", "HEAVY BENT"};
  for (int j = 0; j < 4; ++j) {
    const found f = find(heads[j]);
    ASSERT_TRUE(f);
    // Four columns of 23 start at column 13, so TOTAL is centred at 13 + 11.5 = 24.5 and STRAIGHT
    // at 47.5. The rules checked below stand on the same edges: 13, 36, 59 and 82.
    EXPECT_NEAR(f.centre(), 13 + (j + 0.5) * 23, 1e-6) << heads[j];
    EXPECT_NEAR(f.row(), 10, 1e-9);
  }
  EXPECT_FALSE(has("STOCK") || has("REMARKS"));
  EXPECT_EQ(at(1, 12), "SIZE");
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(rightat(20 + 23 * j, 12), "PIECES") << j;
    EXPECT_EQ(rightat(32 + 23 * j, 12), "WEIGHT") << j;
  }
  // A row is 180 units high, so this height of 1710 is half a row above the heads in row 10.
  EXPECT_EQ(rulesat(10 * 180 - 90), (std::vector<double>{13, 36, 59, 82}));

  EXPECT_EQ(at(1, 14), "#4 Gr 60");
  // Numbers are set in a field of seven characters, and the leading blanks belong to the expected
  // text.
  EXPECT_EQ(rightat(20, 14), "      5");
  EXPECT_EQ(rightat(32, 14), "     67");
  EXPECT_EQ(rightat(43, 14), "      5");
  EXPECT_EQ(rightat(55, 14), "     67");
  // The answer for a place where no text was printed at all. A text that was printed but is empty
  // reads back as an empty string instead, and the tests keep the two apart.
  EXPECT_EQ(rightat(66, 14), "<none>");  // no light bent bars
  EXPECT_EQ(at(1, 16), "#5 Gr 60");
  EXPECT_EQ(rightat(89, 16), "     10");
  EXPECT_EQ(rightat(101, 16), "    209");
  // One blank row, then the total.
  EXPECT_EQ(at(1, 18), "<none>");
  EXPECT_EQ(at(1, 20), "Total");
  EXPECT_EQ(rightat(20, 20), "     15");
  EXPECT_EQ(rightat(32, 20), "    276");
  EXPECT_FALSE(has("#14 REBAR"));  // no pieces: no row

  // The longest and widest bars three and five rows below, then the footer of a totals page.
  ASSERT_EQ(at(1, 23).rfind("Long bar is:", 0), 0u) << at(1, 23);
  EXPECT_NE(at(1, 25), "<none>");
  EXPECT_TRUE(has("CUSTOMER:"));
  EXPECT_FALSE(has("#2"));  // a totals page footer has no weight table
  EXPECT_FALSE(dlloc.countstotalspage);
  EXPECT_TRUE(dlrun.pageopen);
}

TEST_F(dltotals, chartbrokenoutbycoating) {
  cutsheet();
  dlloc.breakoutbycoating = -1;
  // Must come before the first add(), which would otherwise create the array with five columns and
  // leave no room for the coatings' own.
  totals(12);
  const auto black = materials::coatingcodefromtext(bar(1, "5", 0, "", "  "));
  const auto epoxy = materials::coatingcodefromtext(bar(1, "5", 0, "", "EP"));
  add(m5, lines::groupstraight, 10, 209, black);
  add(m5, lines::groupstraight, 4, 84, epoxy);
  dlprinttotalschart();
  // The two characters of the coating follow the grade. For black they are blanks, so the label
  // ends in two spaces.
  EXPECT_EQ(at(1, 14), "#5 Gr 60  ");
  EXPECT_EQ(rightat(20, 14), "     10");
  EXPECT_EQ(at(1, 16), "#5 Gr 60EP");
  EXPECT_EQ(rightat(32, 16), "     84");
  EXPECT_EQ(at(1, 20), "Total");
  // The total is read from column 1, where both coatings meet: 10 + 4 pieces and 209 + 84 = 293
  // pounds.
  EXPECT_EQ(rightat(20, 20), "     14");
  EXPECT_EQ(rightat(32, 20), "    293");
}

TEST_F(dltotals, chartonpageone) {
  cutsheet();
  add(m5, lines::groupstraight, 10, 209);
  dlloc.totalsonpageone = -1;
  dlloc.pageonelimitrow = 42;
  dlloc.totalsrowsneeded = 6;
  dlprinttotalschart();
  // The chart goes under bar lines that are already on the page, so it must not start a page with
  // a heading of its own.
  EXPECT_EQ(headings(), 0);
  // The chart is pushed to the bottom of the page: 6 rows of two lines are 12, and 42 - 12 = 30 is
  // the shift added to the usual top row of 10. The heads land in row 40, the first size in 44 and
  // the total in 48.
  EXPECT_NEAR(find("TOTAL").row(), 42 - 12 + 10, 1e-9);
  EXPECT_EQ(at(1, 44), "#5 Gr 60");
  EXPECT_EQ(at(1, 48), "Total");
}

TEST_F(dltotals, widechartsinkilograms) {
  // The 8.5 x 14 list printed in kilograms: the chart shifted right by setup line 315, a
  // REMARKS column without sub-heads or values.
  legal();
  // Given in inches and turned into columns at ten to the inch, so 1.5 moves the whole chart by
  // 15: SIZE goes from column 1 to 16 and the first rule from 13 to 28.
  settings::gs.parmsline315 = 1.5;
  dlrun.weightfactor = 0.4536;
  add(m5, lines::groupstraight, 10, 209);
  dlprinttotalschart();
  EXPECT_DOUBLE_EQ(::printing::dlfoot.titleblockx, 15);
  const found remarks = find("REMARKS");
  ASSERT_TRUE(remarks);
  EXPECT_NEAR(remarks.centre(), 15 + 13 + 4.5 * 23, 1e-6);
  EXPECT_NEAR(find("TOTAL").centre(), 15 + 24.5, 1e-6);
  EXPECT_EQ(at(16, 12), "SIZE");
  // The index counts from zero, so this looks for a fifth PIECES. Four columns have the sub-head
  // and REMARKS must not.
  EXPECT_FALSE(static_cast<bool>(find("PIECES", 4)));
  EXPECT_EQ(at(16, 14), "#5 Gr 60");
  EXPECT_EQ(rightat(15 + 32, 14), "     95");  // 209 lb is 94.8 kg
  EXPECT_EQ(rulesat(10 * 180 - 90), (std::vector<double>{28, 51, 74, 97, 120}));
  EXPECT_TRUE(has("All Dimensions are out to out of bars"));  // its footer
}

TEST_F(dltotals, chartwithstockandpercentages) {
  cutsheet();
  settings::gs.parmsline595 = -1;
  settings::gs.parmsline596 = -1;
  add(m5, lines::groupstraight, 6, 100);
  add(m5, lines::groupheavy, 4, 109);
  // The stock array has to be created here, because add() creates only the main one.
  dlloc.stocktotals.create(mtotal, 5);
  add(m5, lines::groupstraight, 2, 30, 1, &dlloc.stocktotals);
  dlprinttotalschart();

  const char* heads[] = {"STRAIGHT", "LIGHT BENT", "HEAVY BENT", "STOCK"};
  EXPECT_NEAR(find("TOTAL").centre(), 24.5, 1e-6);
  // With percentages the TOTAL column keeps its width of 23, from 13 to 36, and the four after it
  // are 17 wide. STRAIGHT is therefore centred at 36 + 8.5 = 44.5.
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(find(heads[j]).centre(), 19 + (j + 1.5) * 17, 1e-6) << heads[j];
  EXPECT_EQ(rightat(20, 12), "QTY");
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(rightat(40 + 17 * j, 12), "%") << j;
    EXPECT_EQ(rightat(52 + 17 * j, 12), "WEIGHT") << j;
  }
  EXPECT_EQ(rulesat(10 * 180 - 90), (std::vector<double>{13, 36, 53, 70, 87}));

  // Shares of the row's 209 in tenths of a percent: straight not in stock 70 (33.5), heavy bent
  // 109 (52.2), stock 30 (14.4).
  EXPECT_EQ(rightat(20, 14), "     10");
  EXPECT_EQ(rightat(32, 14), "    209");
  // Stock is taken out of the straight bars, not added to the row: 100 less 30 leaves 70, and 70 +
  // 109 + 30 is again 209. Each share is rounded by itself, so the three printed shares add up to
  // 100.1.
  EXPECT_EQ(rightat(40, 14), "    33.5");
  EXPECT_EQ(rightat(52, 14), "     70");
  EXPECT_EQ(rightat(57, 14), "<none>");
  EXPECT_EQ(rightat(74, 14), "    52.2");
  EXPECT_EQ(rightat(86, 14), "    109");
  EXPECT_EQ(rightat(91, 14), "    14.4");
  EXPECT_EQ(rightat(103, 14), "     30");
}

TEST_F(dltotals, palvortotalrowshares) {
  // The total row's shares are of the classes 1 to 4; an accessory's straight weight taken out
  // of the straight total leaves the all-classes total higher.
  cutsheet();
  auto& gs = settings::gs;
  gs.parmsline595 = -1;
  gs.parmsline596 = -1;
  add(m5, lines::groupstraight, 6, 100);
  add(m5, lines::groupheavy, 4, 109);
  add(m5, lines::grouplight, 1, 0.1);
  // Raises a single cell, the total row's all-classes weight, from 209.1 to 309.1. add() would
  // have raised the straight total as well and hidden the difference between the two ways of
  // taking shares.
  totals().add(mtotal, lines::groupall, lines::qtyweight, 1, 1, 100);
  // Created but left at zero, so no straight weight is moved to the STOCK column and the full 100
  // is shared out.
  dlloc.stocktotals.create(mtotal, 5);
  for (bool palvor : {false, true}) {
    // Starts a new document, so that the values read in row 18 are those of this pass and not of
    // the one before.
    vsprinter().startdoc();
    gs.iscustomerpalvor = palvor ? -1 : 0;
    dlprinttotalschart();
    // Straight 100 of 209.1 for the customer, of 309.1 otherwise.
    EXPECT_EQ(rightat(40, 18), palvor ? "    47.8" : "    32.4") << palvor;
    // A light bent share of 0.1 percent prints empty for the customer.
    EXPECT_EQ(rightat(57, 18), palvor ? "" : "      .1") << palvor;
  }
}

TEST_F(dltotals, millreportmarks) {
  struct row {
    const char* setting;
    bool mtr, domestic;
  };
  // D asks for both marks, Y for the mill report alone. The small y shows that the case of the
  // letter does not matter.
  for (const row& r : {row{"D", true, true}, row{"y", true, false}, row{"N", false, false}}) {
    resetall();
    SetUp();
    cutsheet();
    settings::gs.parmsline556 = -1;
    store::stg.curjob.mtrrequired = r.setting;
    add(m5, lines::groupstraight, 10, 209);
    dlprinttotalschart();
    EXPECT_EQ(has("MTR'S REQUIRED"), r.mtr) << r.setting;
    EXPECT_EQ(has("DOMESTIC"), r.domestic) << r.setting;
  }
  // Without setup line 556 the chart has none.
  resetall();
  SetUp();
  cutsheet();
  store::stg.curjob.mtrrequired = "D";
  add(m5, lines::groupstraight, 10, 209);
  dlprinttotalschart();
  EXPECT_FALSE(has("MTR'S REQUIRED"));
}

// --- the totals page of the other styles ---

TEST_F(dltotals, shippinglisttotalspage) {
  // The positions of the first column and the step to the next; both layouts have four columns. In
  // portrait the step is 14, so the light bent weight, two columns on, ends at 32 + 28 = 60.
  struct row {
    const char* name;
    bool portrait;
    double centre1, step, qty1, weight1;
  };
  for (const row& r : {row{"portrait", true, 26.5, 14, 25, 32}, row{"landscape", false, 24.5, 23, 20, 32}}) {
    resetall();
    SetUp();
    if (r.portrait) dlrun.isportrait = -1;
    else settings::gs.parmsline32a = -1;
    dlrun.rightcolumn = r.portrait ? 76 : 105;
    add(m4, lines::groupstraight, 5, 67);
    add(msmooth, lines::groupstraight, 2, 27);
    add(mchair, lines::groupstraight, 400, 100);
    // Added last but printed second: the rows follow the order of the materials, not the order in
    // which they were added.
    add(m5, lines::grouplight, 3, 40);
    dlprinttotalspage();
    EXPECT_EQ(headings(), 1) << r.name;
    EXPECT_EQ(dlloc.cutsheettitle, "** SHIPPING LIST TOTALS PAGE (LBS) **");
    const char* heads[] = {"TOTAL", "STRAIGHT", "LIGHT BENT", "HEAVY BENT"};
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(find(heads[j]).centre(), r.centre1 + j * r.step, 1e-6) << r.name;
    EXPECT_EQ(at(1, 12), "SIZE");
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(rightat(r.qty1 + j * r.step, 12), "Qty") << r.name << j;
      EXPECT_EQ(rightat(r.weight1 + j * r.step, 12), "Weight") << r.name << j;
    }
    EXPECT_EQ(at(1, 14), "#4 Gr 60");
    EXPECT_EQ(rightat(r.qty1 + r.step, 14), "      5") << r.name;
    EXPECT_EQ(at(1, 16), "#5 Gr 60");
    EXPECT_EQ(rightat(r.weight1 + 2 * r.step, 16), "     40") << r.name;  // light bent
    EXPECT_EQ(at(1, 18), "4S  SMOOTH");
    EXPECT_EQ(at(1, 20), "BAR CHAIR");
    EXPECT_EQ(at(1, 24), "Total");
    // 67 + 27 + 100 + 40 = 234: smooth bars and chairs count in the total as well as rebar.
    EXPECT_EQ(rightat(r.weight1, 24), "    234");
  }
}

TEST_F(dltotals, totalspagetitlesandskips) {
  settings::gs.parmsline32a = -1;
  metricjob();
  add(m5, lines::groupstraight, 10, 95);
  dlprinttotalspage();
  EXPECT_EQ(dlloc.cutsheettitle, "** SHIPPING LIST TOTALS PAGE (KG) **");
  settings::gs.parmsline8 = "PLACING LIST";
  dlrun.convertlengths = -1;
  dlprinttotalspage();
  EXPECT_EQ(dlloc.cutsheettitle, "** PLACING LIST TOTALS PAGE(LBS) **");

  // No totals page in any style.
  for (void (*style)() : {cutsheet, tabloid, legal}) {
    resetall();
    SetUp();
    style();
    // Set after the style, on a case that has totals to print, so the empty page can come only
    // from this switch.
    dlloc.nototalspage = -1;
    add(m5, lines::groupstraight, 10, 95);
    dlprinttotalspage();
    EXPECT_EQ(headings(), 0);
    EXPECT_TRUE(pg().texts.empty());
  }
  // The wide styles get the chart.
  resetall();
  SetUp();
  cutsheet();
  add(m5, lines::groupstraight, 10, 95);
  dlprinttotalspage();
  // PIECES is the chart's sub-head. The totals page of the narrow styles prints Qty there, so this
  // tells which of the two was printed.
  EXPECT_TRUE(has("PIECES"));
}

// --- the weight summary ---

TEST_F(dltotals, weightsummary) {
  cutsheet();
  settings::gs.parmsline39 = -1;
  add(m5, lines::groupstraight, 6, 100);
  add(m5, lines::grouplight, 2, 30);
  add(m5, lines::groupheavy, 4, 109);
  add(m4, lines::groupstraight, 5, 67);
  dlprinttotalschart();
  EXPECT_EQ(headings(), 1);
  EXPECT_EQ(at(38, 10), "IMPERIAL WEIGHT SUMMARY (LBS)");
  const char* heads[] = {"BENT", "STRAIGHT", "TOTAL", "ITEM NUMBER"};
  for (int j = 0; j < 4; ++j) {
    EXPECT_NEAR(find(heads[j]).centre(), 24.5 + 23 * j, 1e-6) << heads[j];
    EXPECT_NEAR(find(heads[j]).row(), 12, 1e-9);
  }
  EXPECT_FALSE(has("LIGHT BENT"));
  EXPECT_EQ(at(1, 14), "SIZE");
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(rightat(20 + 23 * j, 14), "PIECES");
    EXPECT_EQ(rightat(32 + 23 * j, 14), "WEIGHT");
  }
  // An empty sub-head is printed over the item numbers, which is not the same as nothing printed
  // there.
  EXPECT_EQ(at(76, 14), "");
  EXPECT_EQ(at(88, 14), "GRADE: 60");

  // #4 first: its item numbers are long and print small from column 83.
  EXPECT_EQ(rightat(10, 16), "#4   REBAR");
  EXPECT_EQ(rightat(43, 16), "      5");
  const found items4 = find("900400 999400 943373 999404");
  ASSERT_TRUE(items4);
  EXPECT_NEAR(items4.column(), 83, 1e-9);
  EXPECT_DOUBLE_EQ(items4.item->points, 9);
  // #5: bent is heavy and light together.
  EXPECT_EQ(rightat(10, 18), "#5   REBAR");
  EXPECT_EQ(rightat(20, 18), "      6");
  // 109 heavy and 30 light make 139 bent, and with the 100 straight the row comes to 239. The #4
  // bars add 67, which gives the 306 of the total row.
  EXPECT_EQ(rightat(32, 18), "    139");
  EXPECT_EQ(rightat(43, 18), "      6");
  EXPECT_EQ(rightat(55, 18), "    100");
  EXPECT_EQ(rightat(66, 18), "     12");
  EXPECT_EQ(rightat(78, 18), "    239");
  EXPECT_EQ(at(83.5, 18), "900500  943647  999505");
  // The total: pieces and weights, no item numbers.
  EXPECT_EQ(at(1, 22), "Total");
  EXPECT_EQ(rightat(78, 22), "    306");
  EXPECT_EQ(at(88, 22), "<none>");
  // The summary moves the light bent amounts into heavy bent in the shared array itself, not in a
  // copy. Code that needs the two classes apart must read them before the summary is printed.
  EXPECT_EQ(dlloc.totalsarray(m5, lines::groupheavy, lines::qtypieces, 1, 1), 6);
  EXPECT_EQ(dlloc.totalsarray(m5, lines::grouplight, lines::qtyweight, 1, 1), 0);

  // The footer, the notice, DATE SHIPPED and the shipping boxes on the same page.
  EXPECT_TRUE(has("CUSTOMER:"));
  EXPECT_FALSE(has("#2"));
  EXPECT_FALSE(dlloc.countstotalspage);
  EXPECT_TRUE(has("NOTICE TO CONTRACTOR AND STEEL PLACER"));
  EXPECT_EQ(at(80, 52.6), "DATE SHIPPED");
  EXPECT_EQ(at(1, 52), "COLOR CODE:");
  EXPECT_TRUE(has("BNDLS") && has("PLTS") && has("BSK") && has("2E2"));
}

TEST_F(dltotals, weightsummarytitleandgrade) {
  struct row {
    const char* name;
    bool metric, convert, imperialsizes;
    const char* grade;
    const char* title;
    const char* gradetext;
  };
  // Two independent choices. The title says KG when just one of metric job and converted lengths
  // holds, and LBS when both or neither do. The grade follows the bar sizes instead: imperial
  // sizes show 60 and metric sizes 420, and converting swaps them. That is how a metric job with
  // imperial sizes, printed converted, gets pounds and grade 420 together. Grade 75 is printed as
  // it is.
  const row rows[] = {
      {"imperial", false, false, true, "60", "IMPERIAL WEIGHT SUMMARY (LBS)", "GRADE: 60"},
      {"imperial printed metric", false, true, true, "60", "METRIC WEIGHT SUMMARY (KG)", "GRADE: 420"},
      {"metric", true, false, true, "60", "METRIC WEIGHT SUMMARY (KG)", "GRADE: 60"},
      {"metric printed imperial", true, true, true, "60", "IMPERIAL WEIGHT SUMMARY (LBS)", "GRADE: 420"},
      {"metric sizes", true, false, false, "60", "METRIC WEIGHT SUMMARY (KG)", "GRADE: 420"},
      {"metric sizes converted", true, true, false, "420", "IMPERIAL WEIGHT SUMMARY (LBS)", "GRADE: 60"},
      {"other grade", false, false, true, "75", "IMPERIAL WEIGHT SUMMARY (LBS)", "GRADE: 75"},
      {"no grade", false, false, true, "    ", "IMPERIAL WEIGHT SUMMARY (LBS)", ""},
  };
  for (const row& r : rows) {
    resetall();
    SetUp();
    legal();
    if (r.metric) metricjob();
    dlrun.convertlengths = r.convert ? -1 : 0;
    if (!r.imperialsizes) {
      settings::gs.isimperialsizes = 0;
      settings::gs.issoftmetricsizes = -1;
    }
    store::stg.currelease.grade = r.grade;
    add(m5, lines::groupstraight, 10, 209);
    dlprintweightsummary();
    EXPECT_EQ(at(38, 10), r.title) << r.name;
    EXPECT_EQ(at(88, 14), r.gradetext) << r.name;
  }
  // Without a release grade the rows are labelled as on the chart, from column 1.
  EXPECT_EQ(at(1, 16), "#5 Gr 60");
}

TEST_F(dltotals, installfillsthetable) {
  cutsheet();
  lines5(3);
  settings::gs.parmsline611 = "Y";
  dlasktotalsonpageone();
  EXPECT_TRUE(dlloc.totalsonpageone);
  vsprinter().startdoc();
  dlprinttotalspage();
  EXPECT_TRUE(has("Total"));
}

}  // namespace
