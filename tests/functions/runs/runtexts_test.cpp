/*
 * Checks how a run of bars is cut into stock and short pieces, and what notes, quantities and
 * grades the resulting lines get. New lines go in after the one that count points at, and count
 * moves on, so repeated calls with the same list and count add to it. The lists start at index 1,
 * with an empty element 0.
 */
#include "functions/runs/runtexts.h"

#include "functions/functionsfixture.h"
#include "materials/materials.h"

namespace {

using namespace functions;
using functionstest::bar;

class runtextstest : public functionstest::functionsfixture {
 protected:
  store::barline fn(const char* code) {
    store::barline f = bar(1, "5");
    f.code = code;
    return f;
  }
};

TEST_F(runtextstest, lineruns) {
  std::vector<store::barline> lines(1);
  std::int32_t count = 0;
  // 100 ft at 12", 40-foot stock lapped 2 ft: two full bars and one short bar per run.
  runtextspacing(2, 0, 0, lines, count, fn("LINE"), 4800, 1920, 96, 11, 48, 0, 0, 90, 90, "");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(lines[1].qty, 2);
  EXPECT_EQ(lines[1].taglen, 1920);
  EXPECT_EQ(core::trimvariant(lines[1].comment), "11 runs @ 12\", Lap 24\"");
  EXPECT_EQ(lines[2].qty, 1);
  // Each full bar covers 1920 - 96 = 1824, so 4800 - 2 x 1824 = 1152 is left.
  EXPECT_EQ(lines[2].taglen, 1152);
  // The fraction is the quantity of 2 full bars divided by 11 runs, printed unrounded.
  EXPECT_EQ(core::trimvariant(lines[2].comment), "1 run=0.181818181818182x40' +");

  // A run that fits one bar with its hooks: one hooked line of the run length.
  lines.assign(1, store::barline{});
  count = 0;
  runtextspacing(2, 0, 0, lines, count, fn("LINE"), 480, 1920, 96, 1, 0, 24, 24, 90, 90, "");
  ASSERT_EQ(count, 1);
  EXPECT_EQ(core::trimvariant(lines[1].typ), "2");
  EXPECT_EQ(lines[1].dim[2], 480);
  EXPECT_EQ(core::trimvariant(lines[1].comment), "1 run");
  settings::gs.parmsline443 = -1;
  lines.assign(1, store::barline{});
  count = 0;
  runtextspacing(2, 0, 0, lines, count, fn("LINE"), 480, 1920, 96, 1, 0, 0, 0, 90, 90, "");
  EXPECT_EQ(core::trimvariant(lines[1].comment), "");
}

TEST_F(runtextstest, varyfirstrunaddsthecommentline) {
  std::vector<store::barline> lines(1);
  std::int32_t count = 0;
  runtextspacing(4, 1, 5, lines, count, fn("VARY"), 480, 1920, 96, 1, 48, 0, 0, 90, 90, "");
  // The first of the varying runs puts a code C comment line ahead of its bars, so one call adds
  // two lines; run 2 adds just one.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(core::trimvariant(lines[1].code), "C");
  EXPECT_EQ(core::trimvariant(lines[1].commentexpanded), "Spacing  @ 12\" 5 Different Run Lengths:");
  EXPECT_EQ(core::trimvariant(lines[2].comment), "Run #1 of5");
  runtextspacing(4, 2, 5, lines, count, fn("VARY"), 480, 1920, 96, 1, 48, 0, 0, 90, 90, "");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(core::trimvariant(lines[3].comment), "Run #2 of5");
}

TEST_F(runtextstest, circanddrprquantities) {
  std::vector<store::barline> lines(1);
  std::int32_t count = 0;
  store::barline circ = fn("CIRC");
  runtextspacing(6, 1, 0, lines, count, circ, 480, 1920, 96, 1, 48, 0, 0, 90, 90, "");
  // Half of the 12 in spacing is 6 in; such a run lies on both sides of the center, so its
  // quantity is 2. Input 10 set to 1 moves it onto the center line, where there is one.
  EXPECT_EQ(core::trimvariant(lines[1].comment), "-06 off of center");
  EXPECT_EQ(lines[1].qty, 2);
  circ.dfinputs[10] = 1;
  runtextspacing(6, 1, 0, lines, count, circ, 480, 1920, 96, 1, 48, 0, 0, 90, 90, "");
  EXPECT_EQ(core::trimvariant(lines[2].comment), "@ center line");
  EXPECT_EQ(lines[2].qty, 1);

  // Couplers: a remainder shorter than 36" joins a full bar; every quantity times 3.
  lines.assign(1, store::barline{});
  count = 0;
  // 2000 - 2 x 960 = 80, which is 20 in and too short, so one full bar is given up: (80 + 960) / 2
  // = 520 for two pieces. Times 3 that makes 3 full bars and 6 short.
  runtextspacing(30, 0, 3, lines, count, fn("DRPR"), 2000, 960, 0, 1, 0, 0, 0, 90, 90, "VERT");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(core::trimvariant(lines[1].comment), "VERT, use Couplers");
  EXPECT_EQ(lines[1].qty, 3);
  EXPECT_EQ(lines[2].taglen, 520);  // 80 + one full bar, in two pieces
  EXPECT_EQ(lines[2].qty, 6);
  EXPECT_EQ(core::trimvariant(lines[2].comment), "1 run=1x20' + 1 SHORT");
}

TEST_F(runtextstest, beamnotes) {
  std::vector<store::barline> lines(1);
  std::int32_t count = 0;
  runtextspacing(19, 1, 0, lines, count, fn("BEAM"), 4800, 1920, 96, 1, 0, 0, 0, 90, 90, "2-#5");
  ASSERT_EQ(count, 2);
  EXPECT_EQ(core::trimvariant(lines[1].comment), "2-#5 Top Stk, Lap24\"");
  EXPECT_EQ(core::trimvariant(lines[2].comment), "2-#5 T.B. Lap24\" w/stk");
}

TEST_F(runtextstest, smalltexts) {
  EXPECT_EQ(stocklengthtext(0), " stock");
  EXPECT_EQ(stocklengthtext(960), "x20'");
  // Half the count goes on each face; an odd count or 0 has no such text.
  EXPECT_EQ(eachfacetext(10), "5EF");
  EXPECT_EQ(eachfacetext(7), "");
  EXPECT_EQ(eachfacetext(0), "");
  EXPECT_EQ(shortbartext(100, 0, 0), " SHORT");
  settings::gs.parmsline610 = -1;
  // 96 / 4 = 24 in; the length is shown here with setting 610 on and the second argument 0.
  EXPECT_EQ(shortbartext(96, 0, 0), "x24\"");
  EXPECT_EQ(shortbartext(96, 4, 0), " SHORT");
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  // Whole metres are shortened to m; 12500 stays in millimetres.
  EXPECT_EQ(stocklengthtext(12000), "x12m");
  EXPECT_EQ(stocklengthtext(12500), "x12500");

  store::barline line;
  line.commentexpanded = std::string(42, ' ') + " AB12  ";
  EXPECT_EQ(lineinputfieldtext(line), "AB12");
  settings::gs.uppercasetextoption = -1;
  EXPECT_EQ(uppercaseifoption("Run #1"), "RUN #1");
}

TEST_F(runtextstest, placementtextshortensthenote) {
  std::vector<store::barline> lines(4);
  lines[1].code = "C";
  lines[2].comment = "2 runs STK, TOP CONT";
  std::int32_t count = 2;
  std::string note;
  stockplacementtext(count, lines, "1-0, ", note);
  EXPECT_EQ(core::trimvariant(lines[2].comment), "2 runs STK, TOP CONT");  // two lines: nothing
  count = 3;
  // Room for the placement is made by dropping STK, and the note comes out in capitals. The long
  // note further down has nothing to drop and is kept as it was.
  stockplacementtext(count, lines, "12-0, ", note);
  EXPECT_EQ(core::trimvariant(lines[2].comment), "12-0, 2 RUNS TOP CONT");
  lines[2].comment = "A VERY LONG NOTE WITHOUT ANY WAY";
  stockplacementtext(count, lines, "12-0, ", note);
  EXPECT_EQ(core::trimvariant(lines[2].comment), "A VERY LONG NOTE WITHOUT ANY WAY");
}

TEST_F(runtextstest, gradeisappliedtoeverylineeventhroughthetaggrade) {
  auto& rows = materials::mg.materials;
  const std::size_t r = static_cast<std::size_t>(materials::mg.materialcount);
  // The row goes in at the index equal to the count, and the count is set again before the lookup,
  // where index 0 means not found.
  rows[r] = linestest::materialrow("R", "5W", "L", 1.043);
  rows[r].taggradetoprint = "60";
  materials::setmaterialcount();
  ASSERT_NE(materials::materialindexbysize("5W"), 0);
  std::vector<store::barline> lines{store::barline{}, bar(2, "5", 960), bar(3, "5", 480), bar(0, "5", 480)};
  // G60 finds 5W through the row's printed tag grade of 60; the line with quantity 0 is passed
  // over.
  applygradetolines("G60", lines);
  EXPECT_EQ(core::trimvariant(lines[1].szgr), "5W");
  EXPECT_EQ(core::trimvariant(lines[2].szgr), "5W");
  EXPECT_EQ(core::trimvariant(lines[3].szgr), "5");  // carries no weight

  rows[materials::mg.materialcount] = linestest::materialrow("R", "6-60", "L", 1.5);
  materials::setmaterialcount();
  std::vector<store::barline> direct{store::barline{}, bar(2, "6", 960)};
  // Here the size and grade joined, 6-60, are themselves a size in the table.
  applygradetolines("60", direct);
  EXPECT_EQ(core::trimvariant(direct[1].szgr), "6-60");
}

}  // namespace
