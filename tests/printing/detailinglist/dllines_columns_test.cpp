// The detailing list's column table and column heads, style by style.
#include <functional>

#include "printing/detailinglist/dllines_fixture.h"

namespace dllinestest {
namespace {

// One expected entry of the column table. x is in tenths of an inch: the left edge of the cell's
// text when right is false, its right end when right is true.
struct pos {
  int cell;
  double x;
  bool right;
};

// One style to try. setup runs on freshly reset globals; a cell named in neither expected nor
// unset is not checked, so a case may list just the cells its flag moves.
struct layoutcase {
  std::string name;
  std::function<void()> setup;
  std::vector<pos> expected;
  std::vector<int> unset;  // cells left at 0
};

// Eleven right-aligned dimension cells at an even step, numbered from n0. dims(44.4, 6) puts cell
// 6 at 44.4, cell 7 at 50.4 and cell 16 at 104.4.
std::vector<pos> dims(double first, double step, int n0 = 6) {
  std::vector<pos> v;
  for (int n = 0; n < 11; ++n) v.push_back({n0 + n, first + step * n, true});
  return v;
}
// Lets a case join its own cells to a run of dimension cells. The left operand must be spelled
// std::vector<pos>{...}, since a bare braced list cannot stand beside +.
std::vector<pos> operator+(std::vector<pos> a, const std::vector<pos>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Letter order of the large lists: the place across the page of the cell of dimension n.
std::vector<pos> letterdims(double last, double step) {
  // Entry 0 is filler so that n can index directly. Dimensions 8 to 11 are headed J, O, H, K, so
  // their places 9, 11, 8, 10 put them in the order H, J, K, O.
  const int place[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 8, 10};
  std::vector<pos> v;
  // The dimension in place 11 ends at last and the others are counted back from it. With
  // letterdims(124.45, 5.3), n = 9 gives cell 14 at 124.45, n = 10 gives cell 15 at 108.55 and n =
  // 1 gives cell 6 at 71.45.
  for (int n = 1; n <= 11; ++n) v.push_back({5 + n, last - step * (11 - place[n]), true});
  return v;
}

class dllinescolumns : public dllinesfixture {};

TEST_F(dllinescolumns, tableofeachstyle) {
  auto& gs = settings::gs;
  const std::vector<layoutcase> cases = {
      {"iron list, every other flag on too",
       [&] {
         dlrun.isironlist = -1;
         dlrun.isportrait = -1;
         dlchoices.islabellist = -1;
         gs.parmsline32d = -1;
       },
       {{0, 74.5, false}, {2, 82.5, false}, {3, 89.5, false}, {1, 103.5, true}},
       {4, 5, 6, 17, 18, 19, 20}},
      {"varying straight bars, block 3",
       [&] {
         dlrun.isportrait = -1;
         dlchoices.isvarystrbarslist = -1;
         // Blocks lie 24 tenths apart, so block 3 starts its first cell at 1 + 2 * 24 = 49.
         dlrun.varyblock = 3;
       },
       {{1, 49, false}, {2, 60, true}, {3, 63, false}},
       {0, 4, 5}},
      {"label list",
       [&] {
         dlrun.isportrait = -1;
         dlchoices.islabellist = -1;
       },
       {{1, 1, false}, {2, 12, true}, {3, 18, true}, {4, 21, false}, {5, 27, false}, {6, 37, false}},
       {0, 7}},
      {"label list with the times column",
       [&] {
         dlrun.isportrait = -1;
         dlchoices.islabellist = -1;
         // The times column takes cell 7, which is otherwise 0, and ends at 10. To make room cell
         // 2 moves from 12 to 14.5 and cell 3 from 18 to 18.5; the rest keep their places.
         gs.parmsline501 = -1;
       },
       {{1, 1, false}, {7, 10, true}, {2, 14.5, true}, {3, 18.5, true}, {4, 21, false}, {5, 27, false}, {6, 37, false}},
       {0}},
      {"portrait placing list",
       [&] { dlrun.isportrait = -1; },
       std::vector<pos>{{0, 3, true}, {1, 7, true}, {2, 9, false}, {3, 20, true}, {4, 21, false}, {5, 28, false}} +
           dims(34.8, 4),
       {17, 18}},
      {"landscape placing list",
       [&] { gs.parmsline32a = -1; },
       std::vector<pos>{{0, 3.5, true}, {1, 8, true}, {2, 10, false}, {3, 24, true}, {4, 26, false}, {5, 34, false}} +
           dims(44.4, 6),
       {17, 18, 19, 20}},
      {"landscape with setup line 47",
       [&] {
         gs.parmsline32a = -1;
         // Cell 17, left at 0 in the plain landscape list, comes into use between cells 1 and 2,
         // pushing cell 2 from 10 to 14.
         gs.parmsline47 = -1;
       },
       {{0, 3.5, true}, {1, 7.5, true}, {17, 12.5, true}, {2, 14, false}, {3, 24, true}},
       {}},
      {"landscape with setup line 131",
       [&] {
         gs.parmsline32a = -1;
         gs.parmsline131 = -1;
       },
       {{0, 5.5, true}, {1, 10, true}, {2, 12.5, false}},
       {17}},
      {"landscape with setup line 142",
       [&] {
         gs.parmsline32a = -1;
         // Here cell 17 falls between cells 0 and 1 instead, so cell numbers do not give the order
         // across the page.
         gs.parmsline142 = -1;
       },
       {{0, 3.5, true}, {1, 11, true}, {2, 13, false}, {17, 7, true}},
       {}},
      {"landscape with setup line 141",
       [&] {
         gs.parmsline32a = -1;
         gs.parmsline141 = -1;
       },
       {{0, 3.5, true}, {1, 9.5, true}, {2, 12.5, false}, {17, 4.5, true}},
       {}},
      {"cut sheet",
       [&] { gs.parmsline32b = -1; },
       std::vector<pos>{{0, 3.5, true}, {1, 5, true}, {2, 8, false}, {3, 23, true}, {4, 26, false}, {5, 34, false}} +
           dims(44.4, 6),
       {17, 18}},
      {"cut sheet with the shape column",
       [&] {
         gs.parmsline32b = -1;
         // The cells listed are those that differ from the plain cut sheet: 4 goes from 26 to 24
         // and 5 from 34 to 36.
         dlrun.printshapecolumn = -1;
       },
       {{4, 24, false}, {5, 36, false}},
       {}},
      {"bending details",
       [&] { dlchoices.isbendingdetails = -1; },
       std::vector<pos>{{0, 3.5, true}, {1, 8, true}, {2, 1, false}, {3, 13, true}, {4, 15.5, false}, {5, 24, false}} +
           dims(34.4, 6.5),
       {17}},
      {"8.5 x 14",
       [&] {
         gs.parmsline32d = -1;
         gs.parmsline142 = -1;
         gs.parmsline315 = 1.5;
       },
       // Shifted by the 15 tenths of line 315, as the row's rules are.
       std::vector<pos>{{0, 25, true}, {1, 11, true}, {2, 47, false}, {3, 60, true}, {4, 27, false}, {5, 63, false},
                        {17, 38, true}, {18, 19, true}, {19, 126, false}, {20, 44.5, true}} +
           letterdims(124.45, 5.3),
       {}},
      {"8.5 x 14 with the weight column",
       [&] {
         gs.parmsline32d = -1;
         dlrun.printweightcolumn = -1;
       },
       {{0, 10, true}, {18, 4, true}, {1, 47, true}, {3, 42, true}, {5, 49, false}},
       {}},
      {"11x17",
       [&] {
         gs.parmsline32c = -1;
         gs.parmsline142 = -1;
         gs.parmsline249 = 1;
       },
       // Shifted by the 10 tenths of line 249, as the row's rules are.
       std::vector<pos>{{0, 52, true}, {1, 67, true}, {2, 72, false}, {3, 85, true}, {4, 88, false}, {5, 96, false},
                        {17, 60, true}, {18, 15, true}, {19, 18, false}} +
           letterdims(170, 6.3),
       {20}},
      {"11x17 with the total column",
       [&] {
         gs.parmsline32c = -1;
         gs.parmsline308 = -1;
       },
       {{17, 50, true}, {1, 54.5, true}, {20, 58.5, true}, {18, 5, true}, {19, 8, false}},
       {}},
  };
  for (const layoutcase& c : cases) {
    SCOPED_TRACE(c.name);
    // The setups only switch things on, so flags left from the case before would change this one's
    // style.
    reset();
    c.setup();
    // Zeros first, so that a nonzero value in an unset cell can only have come from dlsetcolumns.
    dlloc.columnx.fill(0);
    dlloc.columnright.fill(0);
    dlsetcolumns();
    for (const pos& p : c.expected) {
      EXPECT_NEAR(dlloc.columnx[static_cast<std::size_t>(p.cell)], p.x, 1e-9) << "cell " << p.cell;
      EXPECT_EQ(dlloc.columnright[static_cast<std::size_t>(p.cell)] != 0, p.right) << "cell " << p.cell;
    }
    for (int k : c.unset) {
      EXPECT_EQ(dlloc.columnx[static_cast<std::size_t>(k)], 0) << "cell " << k;
      EXPECT_EQ(dlloc.columnright[static_cast<std::size_t>(k)], 0) << "cell " << k;
    }
    // Set twice, the table is the same.
    const auto x = dlloc.columnx;
    dlsetcolumns();
    EXPECT_EQ(dlloc.columnx, x);
  }
}

// heads pairs a cell number with its exact text. An empty string is a real expectation: that cell
// must be blank in this style.
struct headcase {
  std::string name;
  std::function<void()> setup;
  std::vector<std::pair<int, std::string>> heads;
};

TEST_F(dllinescolumns, headsofeachstyle) {
  auto& gs = settings::gs;
  // In dimension order, not letter order: O comes before H and K. The trailing blanks are part of
  // the cell text and are compared too.
  const std::string dimheads[] = {"A   ", "B   ", "C   ", "D   ", "E   ", "F/R  ", "G   ", "J   ", "O   ", "H   ", "K   "};
  auto withdims = [&](std::vector<std::pair<int, std::string>> v) {
    for (int k = 0; k < 11; ++k) v.push_back({6 + k, dimheads[k]});
    return v;
  };
  const std::vector<headcase> cases = {
      {"portrait", [] { portrait(); },
       withdims({{0, "REQ"}, {1, "QTY"}, {2, "SIZE"}, {3, "LNGTH"}, {4, "MARK"}, {5, "TYP"}, {17, ""}})},
      {"portrait with total pieces",
       [&] {
         portrait();
         gs.parmsline542 = -1;
       },
       {{0, ""}, {1, "TOTAL QTY"}}},
      {"landscape", [] { landscape(); },
       withdims({{0, "REQ"}, {1, "QTY"}, {2, "SIZE"}, {3, "LNGTH"}, {4, "MARK"}, {5, "TYP"}})},
      {"landscape with setup line 47",
       [&] {
         landscape();
         gs.parmsline47 = -1;
       },
       {{0, "REQ"}, {1, "QTY"}, {2, "SZ"}, {3, "LNGTH"}, {17, "BARS"}}},
      {"landscape with setup line 141",
       [&] {
         landscape();
         // The REQ head moves from cell 0 to cell 17, leaving cell 0 blank.
         gs.parmsline141 = -1;
       },
       {{0, ""}, {1, "QTY"}, {2, "SZ"}, {17, "REQ"}}},
      {"cut sheet with labels",
       [&] {
         cutsheet();
         gs.parmsline131 = -1;
       },
       {{0, "LABEL"}, {1, "QTY"}, {2, "SIZE"}, {3, "LENGTH"}}},
      {"cut sheet", [] { cutsheet(); }, {{0, ""}, {3, "LENGTH"}}},
      {"bending details",
       [] {
         // The fixture has no set-up for this style, so the right column is given here as well.
         dlchoices.isbendingdetails = -1;
         dlrun.rightcolumn = 105;
       },
       withdims({{0, ""}, {1, ""}, {2, "SIZE"}, {3, "LENGTH"}, {4, "MARK"}, {5, "TYPE"}})},
      {"11x17 with labels and totals",
       [&] {
         tabloid();
         dlloc.haslabels = -1;
         gs.parmsline308 = -1;
       },
       {{0, "LAB"}, {1, "QTY"}, {2, "SZ"}, {3, "LENGTH"}, {17, "REQ"}, {18, "ITEM"}, {19, "PLACING INSTRUCTIONS"},
        {20, "TOT"}}},
      {"11x17 without labels", [] { tabloid(); }, {{0, ""}, {20, ""}}},
      {"8.5 x 14", [] { legal(); },
       withdims({{0, ""}, {1, ""}, {2, "Size"}, {3, "Length"}, {4, "Barmark"}, {5, "Type"}, {17, "Each"}, {18, "Item"},
                 {19, "Notes"}, {20, "Pieces"}})},
      {"8.5 x 14 with labels, multipliers and weights",
       [&] {
         legal();
         dlloc.haslabels = -1;
         // Cell 17 changes from Each to Mult, and Each moves to cell 20 in place of Pieces.
         gs.parmsline544 = -1;
         dlrun.printweightcolumn = -1;
       },
       {{0, "Label"}, {1, "Wt"}, {4, "Barmark"}, {17, "Mult"}, {20, "Each"}}},
      {"label list",
       [] {
         portrait();
         dlchoices.islabellist = -1;
       },
       {{1, "LABEL"}, {2, "REQ"}, {3, "QTY"}, {4, "SIZE"}, {5, "MK/LGTH"}, {6, "NOTE"}, {7, ""}}},
      {"label list, times and no notes",
       [&] {
         portrait();
         dlchoices.islabellist = -1;
         dlrun.labellistnonotes = -1;
         gs.parmsline501 = -1;
       },
       {{6, ""}, {7, " X "}}},
      {"varying straight bars",
       [] {
         portrait();
         dlchoices.isvarystrbarslist = -1;
       },
       {{0, ""}, {1, "SIZE"}, {2, "LENGTH"}, {3, "MARK"}}},
      {"iron list",
       [] {
         dlrun.isironlist = -1;
         dlrun.rightcolumn = 105;
       },
       {{0, "Note"}, {1, "Qty"}, {2, "Size"}, {3, "Rebar Length"}, {4, ""}}},
  };
  for (const headcase& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    c.setup();
    dlrun.toprow = 10;
    dlprintcolumnheads();
    for (const auto& [k, head] : c.heads) {
      // The comparison is untrimmed, and it relies on the heads staying in rowcells after they are
      // printed.
      EXPECT_EQ(dlloc.rowcells[static_cast<std::size_t>(k)], head) << "cell " << k;
    }
  }
}

TEST_F(dllinescolumns, headsprintattheircolumnsandareframed) {
  landscape();
  dlrun.toprow = 9.5;  // halves to even: row 10
  dlprintcolumnheads();
  EXPECT_EQ(dlloc.currow, 10);
  const placed qty = text("QTY"), size = text("SIZE"), mark = text("MARK"), a = text("A");
  // QTY is right-aligned, so its end is checked against the table; SIZE and MARK are left-aligned
  // and checked by x. The test does not call dlsetcolumns, so dlprintcolumnheads has to see to the
  // table itself.
  EXPECT_NEAR(qty.end, 8, 1e-6);
  EXPECT_NEAR(size.x, 10, 1e-6);
  EXPECT_NEAR(mark.x, 26, 1e-6);
  EXPECT_NEAR(qty.row, 10, 1e-6);
  // "A   " ends, blanks and all, at 44.4.
  EXPECT_LT(a.x, 44.4);
  EXPECT_EQ(count(shapeitem::rectangle), 1);
}

// The weight unit is LB when exactly one of imperialjob and convert is set, otherwise KG: an
// imperial job converted gives KG, a metric one converted gives LB. When REL and weight are both
// on, the weight head wins.
TEST_F(dllinescolumns, markheadbytheunitsthelengthsprintin) {
  struct row {
    bool imperialjob, convert, rel, weight;
    std::string head;
  };
  for (const row& r : {row{true, false, true, false, "MARK        REL"}, row{true, false, false, true, "MARK           LB"},
                       row{true, true, false, true, "MARK           KG"}, row{false, false, true, true, "MARK           KG"},
                       row{false, true, false, true, "MARK           LB"}}) {
    reset();
    landscape();
    settings::gs.isimperiallengths = r.imperialjob ? -1 : 0;
    dlrun.convertlengths = r.convert ? -1 : 0;
    dlrun.printrelcolumn = r.rel ? -1 : 0;
    dlrun.printweightcolumn = r.weight ? -1 : 0;
    dlprintcolumnheads();
    EXPECT_EQ(dlloc.rowcells[4], r.head);
  }
}

TEST_F(dllinescolumns, bendingdetailsandlabellistheadsonthefirstpageonly) {
  for (bool label : {false, true}) {
    reset();
    if (label) {
      portrait();
      dlchoices.islabellist = -1;
    } else {
      dlchoices.isbendingdetails = -1;
      dlrun.rightcolumn = 105;
    }
    // At this count both styles must hold their heads back, leaving the page and the row cells
    // empty, until headingeverypage is set.
    dlrun.pagecounter = 1;
    dlprintcolumnheads();
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(pg().shapes.empty());
    for (const auto& c : dlloc.rowcells) EXPECT_EQ(c, "");
    dlloc.headingeverypage = -1;
    dlprintcolumnheads();
    EXPECT_TRUE(printed("SIZE"));
  }
}

TEST_F(dllinescolumns, varyingbarsheadsthreeblocksacross) {
  portrait();
  dlchoices.isvarystrbarslist = -1;
  // Starts at block 2 to show that the heads still cover all three blocks and leave the block at
  // 1, ready for the first line.
  dlrun.varyblock = 2;
  dlrun.toprow = 6;
  dlprintcolumnheads();
  EXPECT_EQ(dlrun.varyblock, 1);
  std::vector<double> sizes;
  for (const placed& p : texts())
    if (p.text == "SIZE") sizes.push_back(p.x);
  // An assertion that stops the test, because the lines after it index the vector.
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_NEAR(sizes[0], 1, 1e-6);
  EXPECT_NEAR(sizes[1], 25, 1e-6);
  EXPECT_NEAR(sizes[2], 49, 1e-6);
  EXPECT_EQ(count(shapeitem::rectangle), 3);  // the three blocks' boxes
}

TEST_F(dllinescolumns, ironlistheadsoverthestraightbartable) {
  dlrun.isironlist = -1;
  dlrun.rightcolumn = 105;
  dlloc.bodyfirstrow = 30;
  // A count left over from earlier lines, nonzero so that its return to 0 can be seen.
  dlline.ironstraightcount = 5;
  dlprintcolumnheads();
  EXPECT_EQ(dlloc.currow, 30);
  EXPECT_EQ(dlline.ironstraightcount, 0);
  EXPECT_EQ(dlrun.pagelinecount, 2);
  EXPECT_NEAR(text("Note").x, 74.5, 1e-6);
  EXPECT_NEAR(text("Qty").end, 103.5, 1e-6);
  EXPECT_NEAR(text("Size").x, 82.5, 1e-6);
  EXPECT_NEAR(text("Rebar Length").x, 89.5, 1e-6);
  // A page started by the sketch grid puts the heads on row 8.
  dlline.ironnewpage = -1;
  dlprintcolumnheads();
  EXPECT_EQ(dlloc.bodyfirstrow, 8);
  EXPECT_EQ(dlloc.currow, 8);
}

}  // namespace
}  // namespace dllinestest
