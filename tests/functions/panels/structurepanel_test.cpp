// Wall panel square feet, the panel and grid totals text, and stiffeners placed from a panel.
#include "functions/panels/structurepanel.h"

#include "functions/engine/install.h"
#include "functions/inputs/structurestore.h"
#include "functions/functionsfixture.h"
#include "lines/linekinds.h"

namespace {

using namespace functions;

class structurepaneltest : public functionstest::functionsfixture {
 protected:
  // A 20 ft by 10 ft panel (quarter-inches), one piece.
  static store::barline panel() {
    store::barline line;
    line.code = "PANL";
    line.qty = 1;
    // 48 quarter-inches make a foot, so 960 by 480 is the 200 square feet from which the cases
    // below add or deduct.
    line.dfinputs[1] = 960;
    line.dfinputs[2] = 480;
    return line;
  }
};

TEST_F(structurepaneltest, panelSquareFeet) {
  struct row {
    const char* what;
    // A plain function pointer, so the setup lambdas cannot capture; each changes a fresh panel,
    // and nothing carries over between rows.
    void (*setup)(store::barline&);
    double squarefeet;
  };
  const row rows[] = {
      {"plain", [](store::barline&) {}, 200},
      {"opening #1 of 4 by 3 ft",
       [](store::barline& l) {
         // 4 ft x 3 ft = 12 square feet come off the 200.
         l.dfinputs[13] = 192;
         l.dfinputs[14] = 144;
       },
       188},
      {"opening #1 a knockout",
       [](store::barline& l) {
         l.dfinputs[13] = 192;
         l.dfinputs[14] = 144;
         // The 1 stored for question 57 names opening #1 as a knockout, so its 12 square feet stay
         // in. A failed ASSERT here leaves just the lambda, and the row is still measured.
         ASSERT_TRUE(storestructureinput(l, inputs::panlindex, 57, inputs::numbertype, "1").ok);
       },
       200},
      {"height 0 with a 4 ft peak, openings ignored",
       [](store::barline& l) {
         // With no height the peak triangle remains: 20 x 4 / 2 = 40. The next row puts the same
         // triangle on the full panel, 200 + 40.
         l.dfinputs[2] = 0;
         l.dfinputs[48] = 192;
         l.dfinputs[13] = 192;
         l.dfinputs[14] = 144;
       },
       40},
      {"a peak on the panel",
       [](store::barline& l) { l.dfinputs[48] = 192; },
       240},
      {"circle of radius 2 ft as opening #4",
       [](store::barline& l) { l.dfinputs[46] = 96; },
       200 - 12.56636},
      {"openings #2, #3 and #6",
       [](store::barline& l) {
         // The three pairs are 1 x 1, 2 x 1 and 1 x 2 ft, kept in three separate places on the
         // line.
         l.dfinputs[17] = 48, l.dfinputs[18] = 48;
         l.dfinputs[38] = 96, l.dfinputs[39] = 48;
         l.dim[5] = 48, l.dim[6] = 96;
       },
       200 - 1 - 2 - 2},
      {"zones: dimensions 5 and 6 are no opening",
       [](store::barline& l) {
         l.dim[5] = 48, l.dim[6] = 96;
         // With dim[9] set, the same 48 by 96 that took off 2 square feet in the row above counts
         // for nothing.
         l.dim[9] = 1;
       },
       200},
      {"two pieces of a deduct line, its multiplier counting 1",
       [](store::barline& l) {
         l.qty = 5;
         // req, not qty, gives the pieces here: 2 x 200 = 400, with the multiplier and the minus
         // sign left out.
         l.req = 2;
         l.estmult = 3;
         l.plusminus = "-";
       },
       400},
  };
  for (const row& r : rows) {
    store::barline line = panel();
    r.setup(line);
    // The tolerance is tight enough to fix pi at 3.14159: the circle is 4 x 3.14159 = 12.56636,
    // and a fuller pi would miss by 0.00001.
    EXPECT_NEAR(panelsquarefeet(line), r.squarefeet, 1e-6) << r.what;
    // The call changes the line it is given: in the deduct row qty goes from 5 to 1 and the minus
    // is blanked.
    EXPECT_EQ(line.qty, 1);
    EXPECT_TRUE(core::isblanktext(line.plusminus));
  }

  // In estimating mode the multiplier and the deduct mark stay.
  settings::gs.isestimatingmode = -1;
  store::barline line = panel();
  line.estmult = 2;
  line.plusminus = "-";
  EXPECT_NEAR(panelsquarefeet(line), -400, 1e-6);

  // Metric: millimetres.
  settings::gs.isestimatingmode = 0;
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  line = panel();
  line.dfinputs[1] = 6096;
  line.dfinputs[2] = 3048;
  EXPECT_NEAR(panelsquarefeet(line), 200, 1e-6);
}

TEST_F(structurepaneltest, panelAndGridTotalsText) {
  store::barline big = panel();
  big.dfinputs[1] = 4 * 12 * 123;   // 123 ft
  big.dfinputs[2] = 4 * 12 * 100;   // 100 ft: 12,300 square feet
  store::barline small = panel();
  small.dfinputs[1] = 1464;  // 366 in by 18 in: 45.75 square feet, 12,345.75 in all
  small.dfinputs[2] = 72;
  store::barline grid;
  grid.code = "grid";
  grid.qty = 1;
  grid.dfinputs[1] = 480;
  grid.dfinputs[2] = 960;
  const double gridsquarefeet = lines::mesharea(grid);
  ASSERT_NEAR(gridsquarefeet, 200, 1e-9);

  // Line lists start at index 1; the empty element 0 is a place holder.
  const std::vector<store::barline> panels{store::barline{}, big, small};
  // 12,300 + 45.75 = 12,345.75 is cut, not rounded, to whole feet.
  EXPECT_EQ(panelgridsquarefeettotals(panels), "Panels Total Square Feet = 12,345");
  EXPECT_EQ(panels[1].qty, 1) << "the list is not changed";
  EXPECT_EQ(panelgridsquarefeettotals({store::barline{}, grid}), "Grid/Grix Total Square Feet = 200");
  EXPECT_EQ(panelgridsquarefeettotals({store::barline{}, big, grid}),
            "Panels Total Square Feet = 12,300\r\n\r\nGrid/Grix Total Square Feet = 200");
  EXPECT_EQ(panelgridsquarefeettotals({store::barline{}, functionstest::bar(5, "5")}), "");

  // The release weight report reaches it through the lines hook.
  installfunctionhooks();
  ASSERT_TRUE(lines::lineshooks.panelgridsquarefeettext);
  EXPECT_EQ(lines::lineshooks.panelgridsquarefeettext(panels), "Panels Total Square Feet = 12,345");
}

TEST_F(structurepaneltest, stiffenersBesideTheOpenings) {
  store::barline p = panel();
  p.dfinputs[3] = 3;
  p.dfinputs[13] = 48, p.dfinputs[14] = 96, p.dfinputs[15] = 36;
  store::barline stif;
  stif.dfinputs[1] = 2;
  stiffenersfrompanel(stif, p, 24);
  EXPECT_EQ(stif.dfinputs[1], 2) << "bars per layer stay";
  // Width, height, position from the left, and the panel's input 3: the height is 480 - 2 x 3 =
  // 474, and the positions are 36 - 24 - 3 = 9 and 36 + 48 + 3 = 87.
  const std::int32_t first[] = {24, 474, 9, 3}, second[] = {24, 474, 87, 3};
  for (int k = 0; k < 4; ++k) {
    // Each stiffener takes six slots, so the positions are inputs 4, 10 and 16.
    EXPECT_EQ(stif.dfinputs[static_cast<std::size_t>(2 + k)], first[k]) << k;
    EXPECT_EQ(stif.dfinputs[static_cast<std::size_t>(8 + k)], second[k]) << k;
  }
  EXPECT_EQ(stif.dfinputs[16], 0) << "no third stiffener";

  // Too little room left of opening #1 (36 < w + c = 40): only the one right of it.
  store::barline narrow;
  stiffenersfrompanel(narrow, p, 37);
  EXPECT_EQ(narrow.dfinputs[4], 36 + 48 + 3);
  EXPECT_EQ(narrow.dfinputs[10], 0);

  // Opening #2 12 from the right edge: no stiffener right of it, only the one left (393).
  store::barline p2 = panel();
  p2.dfinputs[1] = 480;
  p2.dfinputs[3] = 3;
  p2.dfinputs[17] = 48, p2.dfinputs[18] = 96, p2.dfinputs[19] = 12;
  store::barline s2;
  stiffenersfrompanel(s2, p2, 24);
  // Opening #2 is measured from the right edge: 480 - 12 - 48 - 24 - 3 = 393.
  EXPECT_EQ(s2.dfinputs[4], 393);
  EXPECT_EQ(s2.dfinputs[10], 0);
  EXPECT_EQ(s2.dfinputs[8], 0);
  // With room on both sides: right of the opening first, then left of it.
  p2.dfinputs[19] = 60;
  stiffenersfrompanel(s2, p2, 24);
  EXPECT_EQ(s2.dfinputs[4], 480 - 60 + 3);
  EXPECT_EQ(s2.dfinputs[10], 480 - 60 - 48 - 24 - 3);
}

}  // namespace
