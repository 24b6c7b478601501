// The drawing path of a bar line: its preparation for drawing (rounded bends and hooks, the bar
// diameter taken off), the start direction by bend type, the line angle of two picks.
#include <gtest/gtest.h>

#include "bending/types/state.h"
#include "cad/bars/barsfixture.h"
#include "cad/bars/bendround.h"
#include "cad/bars/startdirection.h"
#include "units/bendseqfields.h"

namespace {

using namespace barstest;

TEST(barpathwork, bendsAreRoundedIntoAShorterLegAChordAndAShorterNextLeg) {
  // Bar 16 mm, bend diameter 100: d 84, r 42, chord 59 (59.4 down), tangent 41.
  EXPECT_EQ(cad::roundpathbends("A003000901@B004000000@", 100, 16), "A002590451@X000595451@B003590000@");
  // The chord keeps the bend's sense; a clockwise bend's chord turns clockwise too.
  EXPECT_EQ(cad::roundpathbends("A003000902@B004000000@", 100, 16), "A002590452@X000595452@B003590000@");
  // At 135 degrees the tangent is 2.5 bar diameters (40), whatever the chord.
  const auto t = cad::pathtokens(cad::roundpathbends("A003001351@B004000000@", 100, 16));
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].length, 260);
  EXPECT_EQ(t[0].angle, 67);
  EXPECT_EQ(t[1].letter, 'X');
  EXPECT_EQ(t[1].angle, 500 + 68);
  EXPECT_EQ(t[2].length, 360);
  // Arcs, hooks and straight runs are copied; a leg turning 270 degrees is kept, not lost.
  EXPECT_EQ(cad::roundpathbends("*003003601@A002501801@B003002701@C001000000@", 100, 16),
            "*003003601@A002501801@B003002701@C001000000@");
}

TEST(barpathwork, hooksLoseHalfTheBendDiameterAndBecomeATailAndASemicircle) {
  // The first hook of a three-token path: 250 less 50, then a tail of 200 - 78.5 = 121 and a
  // semicircle across the bend diameter.
  const std::string path = "A002501801@B010000901@C003000000@";
  const std::string deducted = cad::deductpathhooks(path, 100);
  EXPECT_EQ(deducted, "A002001801@B010000901@C003000000@");
  EXPECT_EQ(cad::roundpathhooks(deducted, 100, 22, "1"), "A001210901@A001009901@B010000901@C003000000@");
  // A two-token path not starting at A: the hook is the last one; the leg after it loses the
  // half diameter, and a tail too short for the bend is drawn 50 long.
  EXPECT_EQ(cad::deductpathhooks("B010001802@G000600000@", 100), "B010001802@G000100000@");
  EXPECT_EQ(cad::roundpathhooks("B010001802@G000100000@", 100, 22, "2"), "B010000902@B001009902@G000500000@");
}

TEST(barpathwork, anArcOfMoreThanOneTurnIsSplitOneBarDiameterAndSixFurtherOut) {
  EXPECT_EQ(cad::roundpathhooks("*003004001@", 100, 16 + 6, "9"), "*003001801@*003222201@");
}

TEST(barpathwork, lineAnglesAreSnappedToTheAxes) {
  struct row {
    double x2, y2, angle;
  };
  const row rows[] = {{-1, -1, 225}, {3, -0.1, 0}, {0, 0, 270}, {-1, 1, 135}, {2, 0.07, 0}, {-2, 0, 180}, {0, 5, 90}};
  for (const row& r : rows) EXPECT_NEAR(cad::lineangledegrees(0, 0, r.x2, r.y2), r.angle, 1e-3) << r.x2 << "," << r.y2;
}

TEST_F(bars, theBarDiameterComesOffTheFirstLegTheTypeNames) {
  std::string path = "A000190901@B000190901@B004000000@";
  cad::pathdeductbardiameter(path, "1", 0.75);  // imperial: 19.05 mm is 19; the leg of 19 is passed over
  EXPECT_EQ(path, "A000190901@B000190901@B003810000@");
  imperial(false);
  path = "A003000901@B004000000@";
  cad::pathdeductbardiameter(path, "1", 19.5);  // metric: 19.5 to the even 20
  EXPECT_EQ(path, "A003000901@B003800000@");
  path = "A003000901@C004000000@";
  cad::pathdeductbardiameter(path, "B17", 16);  // B17 lengthens its C leg
  EXPECT_EQ(path, "A003000901@C004160000@");
  path = "A003000901@C004000000@";
  cad::pathdeductbardiameter(path, "Q1", 16);  // a type without letters is left alone
  EXPECT_EQ(path, "A003000901@C004000000@");
  path = "A003000901@*003001801@*000101801@";
  cad::pathdeductbardiameter(path, "37", 16);  // arc types shrink the radius of the first arc
  EXPECT_EQ(path, "A003000901@*002841801@*000101801@");
}

TEST_F(bars, aBendDiameterTypedAsJCountsForTheTypesThatCarryIt) {
  auto l = line("11", "5", {{'J', 24}});
  EXPECT_EQ(cad::benddiameterfromj(l), 24);
  l.typ = "10";
  EXPECT_EQ(cad::benddiameterfromj(l), 0);
  // 6 inches is 152 mm, within 25 to 900: it is the bend diameter.
  l.typ = "11";
  EXPECT_EQ(cad::drawbenddiameter(l, "11"), 152);
}

TEST_F(bars, theDrawingPathLeavesThePrintoutsPathSettingsAsTheyWere) {
  auto& gs = settings::gs;
  gs.parmsline327 = 0;
  gs.parmsline328 = 0;
  gs.parmsline377 = -1;
  gs.parmsline438 = -1;
  gs.parmsline439 = -1;
  core::savedimperiallengths = 0;
  bending::bs.isimperialfieldtexts = 0;
  auto straight = line("", "5", {}, 240);
  // Millimetre lengths and a straight bar from its tag length, whatever the printouts use.
  EXPECT_EQ(cad::barlinebenddims(straight), "A015240000@");
  EXPECT_EQ(gs.parmsline327, 0);
  EXPECT_EQ(gs.parmsline328, 0);
  EXPECT_EQ(gs.parmsline377, -1);
  EXPECT_EQ(gs.parmsline438, -1);
  EXPECT_EQ(gs.parmsline439, -1);
  EXPECT_EQ(core::savedimperiallengths, 0);
  EXPECT_EQ(bending::bs.isimperialfieldtexts, 0);
  // A special path type keeps its point list whole; a size that is no rebar size has no path.
  auto planbar = line("2A", "5", {{'A', 48}, {'B', 96}});
  EXPECT_EQ(cad::barlinebenddims(planbar).back(), '@');
  auto mesh = line("2", "MESH", {{'A', 48}});
  EXPECT_EQ(cad::barlinebenddims(mesh), "");
}

TEST(barstartdirection, byTypeAndTheLetterThePathStartsAt) {
  struct row {
    const char* type;
    char start;
    const char* path;
    double degrees;
  };
  const row rows[] = {
      {"S5", 'A', "A001000901@", 180},
      {"S5", 'B', "B001000901@", 270},
      {"13", 'A', "A001000451@B001000901@", 270},  // 360 - a2
      {"B6", 'B', "B001000901@", 0},                // a value for A only
      {"B6", 'A', "A001000901@", -90},
      {"14", 'B', "B001000901@", 335},
      {"2", 'B', "B001000901@", 270},  // whatever the first letter
      {"t12", 'B', "B001000301@", 330},
      {"T3H", 'A', "A001000901@B001000901@C001000901@D001000601@", 60},  // 44 characters
      {"T3H", 'A', "A001000901@B001000901@C001000601@", 0},
      {"S9S", 'A', "A001001201@", 120},
      {"Q9", 'A', "A001000901@", 0},  // a type the table does not name
  };
  for (const row& r : rows)
    EXPECT_DOUBLE_EQ(cad::startdirection(r.type, r.start, r.path), r.degrees) << r.type << " " << r.start;
}

}  // namespace
