/*
 * Compares the printed weight reports, character by character, with the text they should contain.
 * Lines are summed into totals tables, by the functions under test or by direct adds, and a writer
 * turns the tables into a report in the file named by settings::gs.tempfilepath. Each write
 * replaces the report that the tests read back, so it must be checked before the next writer runs.
 * Settings such as isvariant102 and isestimatingmode change units and layout, and are set before
 * the writer is called.
 */
#include "lines/reports.h"

#include "data/settingsstate.h"
#include "linesfixture.h"
#include "platform/files.h"

namespace {

using linestest::bar;
using linestest::list;

// The fixture list: straight #5, bent #6, chairs.
std::vector<store::barline> fixturelist() {
  return list({bar(10, "5", 960), bar(2, "6", 960, "17"), bar(4, "CHAIR")});
}

class reports : public linestest::linesfixture {
 protected:
  std::vector<std::string> report() const {
    std::vector<std::string> l;
    EXPECT_TRUE(platform::readlines(settings::gs.tempfilepath, l));
    return l;
  }
  // The raw text, for checks on line ends and form feeds that a list of lines would not show.
  std::string bytes() const { return drive.read(settings::gs.tempfilepath); }
  std::int32_t grand() const { return materials::mg.materialcount; }
  static std::string pad(const std::string& s, std::size_t w) { return core::padright(s, w); }
};

TEST_F(reports, totalschartinquantityandlinearfeet) {
  auto l = fixturelist();
  ASSERT_TRUE(lines::showlinestotals(l, 0));
  const std::vector<std::string> qty{
      pad("             --   TOTAL      --  --   STRAIGHT   --  --   LIGHT BENT --  --   HEAVY BENT --", 92),
      pad("SIZE              Qty       LBS       Qty       LBS       Qty       LBS       Qty       LBS", 92),
      "",
      pad("#5 REBAR           10       209        10       209         0                   0", 92),
      "",
      pad("#6 REBAR            2        60         0                   0                   2        60", 92),
      "",
      pad("CHAIR               4         1         4         1         0                   0", 92),
      "",
      pad("Total              16       270        14       210         0                   2        60", 92)};
  // A group without pieces prints a quantity of 0 but leaves its weight blank. The total adds the
  // rows: 10, 2 and 4 pieces make 16, and 209, 60 and 1 lb make 270.
  EXPECT_EQ(report(), qty);

  // With -1 the first column of each group holds feet instead of pieces, and a zero there is left
  // blank.
  ASSERT_TRUE(lines::showlinestotals(l, -1));
  const auto feet = report();
  ASSERT_EQ(feet.size(), 10u);
  EXPECT_EQ(feet[1], pad("SIZE             LnFt       LBS      LnFt       LBS      LnFt       LBS      LnFt       LBS", 92));
  EXPECT_EQ(feet[3], pad("#5 REBAR          200       209       200       209", 92));
  EXPECT_EQ(feet[7], pad("CHAIR                         1                   1", 92));  // no feet for accessories
  // The total's feet are the sum of the rows' feet.
  EXPECT_EQ(feet[9], pad("Total             240       270       200       210                            40        60", 92));
}

TEST_F(reports, totalscharttitlesstamptonsandpages) {
  lines::weighttotals t;
  t.create(grand(), 5);
  // Four rows of 3 pieces and 0.4 each are enough to run past a page of 6 lines.
  for (const char* size : {"4", "5", "6", "7"}) {
    t.add(row(size), lines::groupall, lines::qtypieces, 1, 1, 3);
    t.add(row(size), lines::groupall, lines::qtyweight, 1, 1, 0.4);
  }
  const std::string longtitle(120, 'T');
  // The empty second title takes up no line, so the long one comes right under JOB 12.
  ASSERT_TRUE(lines::writetotalschart(t, -1, "JOB 12", "", longtitle, 6, -1, 0));
  const auto r = report();
  ASSERT_GE(r.size(), 4u);
  const std::string stamp = lines::printedstamp();
  ASSERT_EQ(stamp.size(), 25u);
  EXPECT_EQ(r[0].substr(0, 49), std::string(42, ' ') + "JOB 12 ");
  // The stamp's 25 characters begin at column 67 and so end at the chart's width of 92.
  EXPECT_EQ(r[0].substr(67), lines::printedstamp());
  EXPECT_EQ(r[1], std::string(90, 'T') + "  ");  // too long a title is cut to fit
  EXPECT_EQ(r[3].substr(0, 31), "SIZE              Qty       TON");
  // A weight below 1 is printed without a zero before the point.
  EXPECT_EQ(r[5].substr(14, 17), "      3        .4");
  // Titles count toward the first page: 2 titles, 2 headings, then the second row passes 6.
  ASSERT_GE(r.size(), 11u);
  EXPECT_EQ(r[7].substr(0, 8), "#5 REBAR");
  // The new page repeats the two heading lines but not the titles.
  const std::vector<std::string> after{"\f", r[2], r[3], ""};
  EXPECT_EQ(std::vector<std::string>(r.begin() + 8, r.begin() + 12), after);
}

TEST_F(reports, weightbysizeinpoundsandkilograms) {
  // The second index follows the printed columns: shipped straight, shipped bent, unshipped
  // straight, unshipped bent. Row 20 is the total, and it is printed as stored: the 7 in row 14 is
  // not in it, and the total still reads 1510. Rows holding nothing but zeros are left out.
  store::poundstable t{};
  t[1][1] = 10;
  t[3][1] = 1000;
  t[3][4] = 500;
  t[14][2] = 7;
  t[17][3] = 12;
  t[20][1] = 1010;
  t[20][4] = 500;
  const std::string rule(55, '_');
  ASSERT_TRUE(lines::writeweightbysizetable(t, "JOB 1", -1, 0));
  const std::vector<std::string> lbs{
      "JOB 1", rule, "NOTE: All figures are LBS (except Accessories)", rule,
      "SIZE     SHPD STR SHPD BNT UNSH STR UNSH BNT  **TOTAL**", rule,
      "", "Total        1010                        500       1510", rule,
      "", "1/4\"           10                                    10", rule,
      "", "4            1000                        500       1500", rule,
      "", "                         7                            7", rule,
      "", "Acc QTY                          12                  12", rule};
  EXPECT_EQ(report(), lbs);

  // Switches the report to kilograms, and the #4 row is then labelled 13.
  settings::gs.isvariant102 = -1;
  ASSERT_TRUE(lines::writejobweightbysize(t, "JOB 1", 0));
  auto kg = report();
  ASSERT_EQ(kg.size(), lbs.size());
  EXPECT_EQ(kg[2], "NOTE: All figures are KG. (except Accessories)");
  // The row's total is its 1500 lb converted and rounded once (680.4), not the sum of the
  // rounded kilograms it prints beside it.
  EXPECT_EQ(kg[13], "13            454                        227        680");
  // The last argument changes the label of the same row from 13 to 10; the weights stay the same.
  ASSERT_TRUE(lines::writeweightbysizetable(t, "JOB 1", 0, -1));
  EXPECT_EQ(report()[13], "10            454                        227        680");
}

TEST_F(reports, estimateversusproduction) {
  auto produced = fixturelist();
  // Tags the #5 line, which matters for the unshipped report at the end of this test.
  produced[1].fab = "T ";
  lines::weighttotals e, p;
  lines::totalalllines(produced, p, false);
  auto estimated = list({bar(12, "5", 960)});
  lines::totalalllines(estimated, e, false);
  // Copies taken before the first report, so that the second starts from the same totals whatever
  // the first does with its tables.
  lines::weighttotals e2 = e, p2 = p;
  // The difference is estimate less production: 250 less 209 gives 41, and a size that was never
  // estimated comes out negative, as the #6 bars do with -60.
  ASSERT_TRUE(lines::writeproductionvsestimate("a", e, p, 0, "EST VS PROD", "", "", 0, -1, 0, {}));
  const auto pad112 = [](const std::string& s) { return core::padright(s, 112); };
  const std::vector<std::string> all{
      pad112(std::string(49, ' ') + "EST VS PROD"),
      pad112("             -----   TOTAL     -----  -----  STRAIGHT   -----  -----  LIGHT BENT -----  -----  HEAVY BENT -----"),
      pad112("SIZE             EST  - PROD  = DIFF      EST  - PROD  = DIFF      EST  - PROD  = DIFF      EST  - PROD  = DIFF"),
      "",
      pad112("#5 REBAR        250     209      41      250     209      41"),
      "",
      pad112("#6 REBAR                 60     -60                                                                 60     -60"),
      "",
      pad112("CHAIR                     1      -1                1      -1"),
      "",
      pad112("Total           250     270     -20      250     210      40                                        60     -60")};
  EXPECT_EQ(report(), all);

  // Unshipped: production less the tagged #5 line.
  ASSERT_TRUE(lines::writeproductionvsestimate("U", e2, p2, 0, "", "", "", 0, -1, 0, {}));
  // The tagged line leaves no #5 production, so that column is blank and the difference is the
  // whole estimate of 250.
  EXPECT_EQ(report()[3], pad112("#5 REBAR        250             250      250             250"));
}

TEST_F(reports, releaseschartwithstocklengthsandlinecounts) {
  auto l = fixturelist();
  lines::weighttotals t;
  lines::totalalllines(l, t, false);
  lines::stocklengthtotals st;
  st.create(grand());
  // The first number picks the stock length, here 60 at index 1, and the third tells weight (1)
  // from quantity (2). Length 2 has no column in this chart, yet its 30 lb are what bring up the
  // #4 row of zeros.
  st.add(1, row("5"), 1, 150);
  st.add(1, row("5"), 2, 7);
  st.add(2, row("4"), 1, 30);  // stock weight alone still gives a row
  // Entry 5 holds the line counts printed under each row; one for each of three sizes makes the
  // last count 3.
  for (const char* size : {"5", "6", "CHAIR"}) st.add(5, row(size), 1, 1);
  ASSERT_TRUE(lines::writereleasestotalschart({"", "60"}, 1, st, t, 0, "", "", "", 6, -1, -1));
  const auto pad112 = [](const std::string& s) { return core::padright(s, 112); };
  const std::string headings = pad112(
      "             --   TOTAL      --  --   STOCK 60   --  --   STRAIGHT   --  --   LIGHT BENT --  --   HEAVY BENT --");
  const std::string columns = pad112(
      "SIZE              Qty       LBS       Qty       LBS       Qty       LBS       Qty       LBS       Qty       LBS");
  const std::string crlf = "\r\n";
  const std::string expected =
      headings + crlf + columns + crlf + crlf +
      pad112("#4 REBAR            0                   0                   0                   0                   0") + crlf +
      "    Lines 0" + crlf +
      pad112("#5 REBAR           10       209         7       150        10       209         0                   0") + crlf +
      "    Lines 1" + crlf +
      pad112("#6 REBAR            2        60         0                   0                   0                   2        60") + crlf +
      "    Lines 1\f" + crlf + headings + crlf + columns + crlf + crlf +
      pad112("CHAIR               4         1         0                   4         1         0                   0") + crlf +
      "    Lines 1" + crlf +
      pad112("Total              16       270         0                  14       210         0                   2        60") + crlf +
      "  Tot Lines 3";  // the last count text stays open: no line end
  // Compared as raw text because the form feed follows a line count directly and the last line has
  // no end.
  EXPECT_EQ(bytes(), expected);
}

class estimatingpage : public reports {
 protected:
  void SetUp() override {
    reports::SetUp();
    settings::gs.isestimatingmode = -1;
  }
  // Structure and add or deduct code are padded to 15 and 3 characters. An empty code marks a line
  // of the base estimate.
  static store::barline element(store::barline l, const std::string& structure,
                                const std::string& code) {
    l.structure = core::padright(structure, 15);
    l.adde = core::padright(code, 3);
    return l;
  }
};

TEST_F(estimatingpage, sectionsalternatesandgrandtotals) {
  store::barline epoxy = bar(4, "5", 960);
  epoxy.ep = "EP";
  // The epoxy line has no structure of its own and is counted in the section before it, WALL W2,
  // which therefore totals 14 pieces.
  auto l = list({element(bar(10, "5", 960), "WALL W2", ""), element(epoxy, "", ""),
                 element(bar(2, "5", 960), "WALL W2", "A1"), element(bar(4, "CHAIR"), "FOOTING", "D2")});
  const auto before = l;
  ASSERT_TRUE(lines::showlinestotals(l, 0));
  EXPECT_EQ(l[3].adde, before[3].adde);  // the caller's lines keep their order
  const auto r = report();
  std::vector<std::string> titles;
  // Picks out titles by their form: rows and headings contain runs of spaces, titles do not.
  for (const auto& s : r)
    if (!s.empty() && s[0] != ' ' && s.rfind("SIZE", 0) != 0 && s.find("  ") == std::string::npos)
      titles.push_back(s);
  EXPECT_EQ(titles, (std::vector<std::string>{"WALL W2", "WALL W2", "ADD 1> WALL W2", "FOOTING", "DED 2> FOOTING",
                                              "GRAND TOTALS"}));
  const auto pad112 = [](const std::string& s) { return core::padright(s, 112); };
  std::size_t first = 0;
  while (first < r.size() && r[first] != "WALL W2") ++first;
  ASSERT_LT(first + 8, r.size());
  EXPECT_EQ(r[first + 1], pad112("             --   TOTAL      --  --   STRAIGHT   --  --   LIGHT BENT --  --   HEAVY BENT --  --  STOCK/MILL  --"));
  EXPECT_EQ(r[first + 4], pad112("#5 REBAR           10       209        10       209"));
  EXPECT_EQ(r[first + 6], pad112("#5 REBAR EP         4        83         4        83"));
  EXPECT_EQ(r[first + 8], pad112("Total              14       292        14       292"));
  // The grand totals leave the add alternate out.
  EXPECT_EQ(r.back(), pad112("Total              18       293        18       293"));
}

TEST_F(estimatingpage, adddeducttotalsandmerging) {
  auto l = list({element(bar(10, "5", 960), "WALL", ""), element(bar(2, "5", 960), "WALL", "a1"),
                 element(bar(4, "5", 960), "SLAB", " D1")});
  lines::weighttotals base, add, deduct;
  lines::groupcounts counts{};
  lines::totalswithadddeduct(l, base, add, deduct, counts);
  // Entry 0 is unused; the others show one base, one add and one deduct line. The codes a1 and "
  // D1" are recognised despite the lower case and the leading space.
  EXPECT_EQ(counts, (lines::groupcounts{0, 1, 1, 1}));
  const auto m5 = row("5");
  // The base includes the deduct line, 10 + 4, while the 2 added bars are kept apart.
  EXPECT_EQ(base(m5, 5, lines::qtypieces, 1, 1), 14);
  EXPECT_EQ(add(m5, 5, lines::qtypieces, 1, 1), 2);
  EXPECT_EQ(deduct(m5, 5, lines::qtypieces, 1, 1), 4);
  EXPECT_EQ(base(m5, 5, lines::qtylines, 1, 1), 0);  // line counts are not carried over

  lines::weighttotals dest = base;
  // With 0 as the last argument the first table is taken away from the second: 14 less 2 leaves
  // 12.
  lines::mergetotals(add, dest, 0);
  EXPECT_EQ(dest(m5, 5, lines::qtypieces, 1, 1), 12);
  lines::weighttotals small;
  // Three rows do not match the size of the base table, and adding the two is refused with an
  // exception.
  small.create(3, 5);
  EXPECT_THROW(lines::addtotals(base, small), std::invalid_argument);
}

}  // namespace
