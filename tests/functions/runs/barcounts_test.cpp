/*
 * Checks how spans, spacings and typed spacing lists become bar counts, and the texts and factors
 * that go with them. The cases pin down rounding, short spans and zero or negative spacings.
 * Warnings are checked through a beep counter that adds up within a test.
 */
#include "functions/runs/barcounts.h"

#include <cmath>

#include "functions/functionsfixture.h"

namespace {

using namespace functions;
using functionstest::bar;

class barcountstest : public functionstest::functionsfixture {};

TEST_F(barcountstest, barsinspanvariants) {
  struct row {
    std::int32_t span, spacing, bars;
  };
  // A part space counts as a whole one: 121 / 12 gives 11 spaces and 12 bars. A span shorter than
  // the spacing gives 0.
  for (row c : {row{120, 12, 11}, row{121, 12, 12}, row{12, 12, 2}, row{11, 12, 0}, row{100, 0, 0}, row{100, -5, 0}})
    EXPECT_EQ(barsinspan(c.span, c.spacing), c.bars) << c.span << "," << c.spacing;
  EXPECT_EQ(barsinspanreal(100, 12.5), 9);
  EXPECT_EQ(beeps(), 0u);
  EXPECT_EQ(barsinspanatleastone(100, 0), 0);
  EXPECT_EQ(beeps(), 0u);
  EXPECT_EQ(barsinspanatleastone(11, 12), 1);
  EXPECT_EQ(barsinspanatleastone(100, -5), 1);
  // Two beeps, for the short span and the negative spacing, each raised to 1 bar; spacing 0
  // returned 0 silently.
  EXPECT_EQ(beeps(), 2u);
}

TEST_F(barcountstest, setbarcountkeepsacountorspanandspacing) {
  store::barline line = bar(9, "5");
  std::int32_t count = 5;
  EXPECT_EQ(setbarcount(line, 120, 12, count), 5);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(line.qty, 0);  // outside estimating
  count = 0;
  EXPECT_EQ(setbarcount(line, 120, 12, count), 11);
  // The computed 11 is returned but not stored in count, so a later call still works from span and
  // spacing.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(beeps(), 0u);
  EXPECT_EQ(setbarcount(line, 120, 0, count), 0);
  EXPECT_EQ(beeps(), 1u);
  settings::gs.isestimatingmode = -1;
  EXPECT_EQ(setbarcountatleastone(line, 11, 12, count), 1);
  EXPECT_EQ(line.qty, 1);
}

TEST_F(barcountstest, spacinglists) {
  struct row {
    const char* text;
    std::int32_t span, bars;
  };
  // 25-2 is 1208 quarter-inches. The listed spaces use 24 + 6 x 48 = 312, leaving 896; at 96 that
  // is 10 spaces, so 1 + 6 + 10 spaces make 18 bars. Without R the rest stays empty: 7 spaces, 8
  // bars.
  const row cases[] = {
      {"25-2,1@6\",6@12\",R@24\"", 1208, 18},
      {"25-2,1@6\",6@12\"", 1208, 8},
      {"25-2, 1 @ 6\", 6@12\", rem@24\"", 1208, 18},  // blanks, lower case and REM
      {"10-0,R@12\"", 480, 11},                       // only the rest: as barsinspan
      {"1-0,R@24\"", 48, 2},                          // shorter than one space still two bars
      {"25-2", 1208, 0},
      {"25-2,", 1208, 0},
      {"25-2,12\"", 1208, 0},
      {"25-2,@12\"", 1208, 0},
      {"25-2,3@", 1208, 0},
      {"25-2,1@6\"", 0, 0},
  };
  for (const row& c : cases) EXPECT_EQ(barcountfromspacings(c.text, c.span), c.bars) << c.text;
}

TEST_F(barcountstest, notetextandhelp) {
  EXPECT_EQ(spacingfromspanspacing(" 112-0,8\" "), "spac 8\"");
  EXPECT_EQ(spacingfromspanspacing("112-0"), "112-0");
  EXPECT_EQ(spacingfromspanspacing("112-0,"), "112-0,");
  // A spacing this long, 19 characters, comes back without the spac prefix.
  EXPECT_EQ(spacingfromspanspacing("1,1234567890123456789"), "1234567890123456789");
  const std::string help = spanspacinghelptext();
  EXPECT_EQ(help.rfind("Enter span, spacing (separate with comma)\r\n\r\nNOTE 1:", 0), 0u);
  EXPECT_NE(help.find("Example A:  112-0,8\"N\r\n"), std::string::npos);
  EXPECT_NE(help.find("5\", from each end of beam, 25-7 minus 2 x 1/2 x 5\" = 25-2"), std::string::npos);
  EXPECT_EQ(help.find("inches"), std::string::npos);
  EXPECT_EQ(help.substr(help.size() - 4), "\r\n\r\n");
}

TEST_F(barcountstest, countfactorandellipse) {
  setparm(444, ".5");
  setparm(447, "GRID, LINE");
  setparm(445, "RTI CTI");
  // 7 x .5 = 3.5 becomes 4. Further down a factor of 1.5 gives 0, while 1 itself is accepted.
  EXPECT_EQ(functioncodefactorcount("LINE", 7), 4);
  EXPECT_EQ(functioncodefactorcount("line ", 0), 0);
  EXPECT_EQ(functioncodefactorcount("RTI", 7), 0);
  EXPECT_EQ(functioncodefactorcount("VARY", 7), 0);
  setparm(444, "1.5");
  EXPECT_EQ(functioncodefactorcount("LINE", 7), 0);
  setparm(444, "1");
  EXPECT_EQ(functioncodefactorcount("LINE", 7), 7);
  EXPECT_NEAR(ellipseperimeter(10, 10), 2 * 3.14159 * 10, 1e-9);
  EXPECT_EQ(ellipseperimeter(0, 0), 0);
}

}  // namespace
