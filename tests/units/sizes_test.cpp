/*
 * Checks how bar sizes are read, converted and labelled when sizes are imperial, soft metric or
 * hard metric. The size mode, the preference lines and the current job are globals, so the fixture
 * resets them around each test, and a test chooses its mode before it calls a function. Switches
 * are numbers, with -1 written for on and 0 for off, and the checks compare them with 0 rather
 * than with one particular value.
 */
#include "units/sizes.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

class SizesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    // Built afresh after the reset, because the fraction names are looked up in this shared table,
    // which FractionNames also reads directly.
    core::buildfractionsizetable();
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  // Takes "I" for imperial, "S" for soft metric or "H" for hard metric; the mode holds until the
  // next call.
  static void mode(const char* m) { core::setsizemodefromletter(m); }
};

TEST_F(SizesTest, UnitModesFromTheCurrentJob) {
  struct modecase {
    std::string szish, lenim;
    bool imp, soft, hard, metriclen;
    const char* caption;
  };
  // Blanks around the letter and its case do not matter, and "metric" counts like "m". A null
  // character or an unknown letter falls back to imperial.
  const std::vector<modecase> cases = {
      {"s", " m ", false, true, false, true, "Soft Metric Sizes - Metric Lengths"},
      {std::string(1, '\0'), std::string(1, '\0'), true, false, false, false,
       "Imperial Sizes - Imperial Lengths"},
      {"H", "I", false, false, true, false, "Hard Metric Sizes - Imperial Lengths"},
      {"X", "Q", true, false, false, false, "Imperial Sizes - Imperial Lengths"},
      {" ", "", true, false, false, false, "Imperial Sizes - Imperial Lengths"},
      {" h ", "metric", false, false, true, true, "Hard Metric Sizes - Metric Lengths"},
  };
  for (const auto& c : cases) {
    // A wrong mode is set on purpose: setunitmodesfromjob must clear the old flag as well as set
    // the new one, or two size modes would be on together.
    settings::gs.issoftmetricsizes = -1;  // left from an earlier job
    settings::gs.isimperialsizes = 0;
    store::stg.curjob.szish = c.szish;
    store::stg.curjob.lenim = c.lenim;
    core::setunitmodesfromjob();
    const auto& g = settings::gs;
    EXPECT_EQ(g.isimperialsizes != 0, c.imp) << c.szish;
    EXPECT_EQ(g.issoftmetricsizes != 0, c.soft) << c.szish;
    EXPECT_EQ(g.ishardmetricsizes != 0, c.hard) << c.szish;
    EXPECT_EQ(g.ismetriclengths != 0, c.metriclen) << c.lenim;
    EXPECT_EQ(g.isimperiallengths != 0, !c.metriclen) << c.lenim;
    EXPECT_EQ(core::unitmodescaption(), c.caption);
  }
  settings::gs.isimperialsizes = -1;
  settings::gs.issoftmetricsizes = 0;
  settings::gs.ishardmetricsizes = 0;
  settings::gs.isimperiallengths = -1;
  // The blanks next to the dash belong to the two parts, so that joining them with "-" gives the
  // full caption checked above.
  EXPECT_EQ(core::sizemodecaption(), "Imperial Sizes ");
  EXPECT_EQ(core::lengthmodecaption(), " Imperial Lengths");
}

TEST_F(SizesTest, SetUnitModesAlsoSetsTheQuarterInchSwitch) {
  settings::gs.parmsline15 = -1;
  store::stg.curjob.roundtaglenroundcu = "y";
  core::setunitmodesfromjob();
  EXPECT_NE(store::stg.isjobquarterinches, 0);
}

TEST_F(SizesTest, SizeNumberForMode) {
  struct c { const char* size; const char* mode; std::int16_t want; };
  // Gives the imperial bar number: soft 16 and hard 15 are both bar 5. Values too large for the
  // 16-bit result stop at 32767 instead of wrapping.
  for (const c& x : std::vector<c>{{"16", "S", 5}, {"15", "H", 5}, {"20", "H", 7}, {"12", "S", 4},
                                   {"40", "H", 14}, {"60", "S", 18}, {"5", "I", 5},
                                   {"63", "S", 20}, {"55", "H", 18}, {"0", "S", 0},
                                   {"", "H", 0}, {"1E300", "S", 32767}, {"99999", "I", 32767}})
    EXPECT_EQ(core::sizenumberformode(std::string(x.size), x.mode), x.want) << x.size << x.mode;
  EXPECT_EQ(core::softmetricsizeforbar(5), 16);
  // Bar 12 has no soft metric size, and 0 says so.
  EXPECT_EQ(core::softmetricsizeforbar(12), 0);
  EXPECT_TRUE(core::ishardmetricsize(45));
  EXPECT_FALSE(core::ishardmetricsize(40));
  EXPECT_FALSE(core::ishardmetricsizeflagged(15, 0));
}

TEST_F(SizesTest, SizeNumberFromText) {
  struct c { const char* text; std::int16_t want; };
  // Reading stops at the first character that cannot belong to the number, so "5E3" is 5 and no
  // exponent. "1 1/2\"" is found as a fraction name and gives 12, its eighths of an inch. Unlike
  // sizenumberformode, a number past 16 bits gives 0 here, not 32767.
  for (const c& x : std::vector<c>{{"#5", 5}, {" 5 ", 5}, {"5S", 5}, {"5/8\"", 5},
                                   {"1 1/2\"", 12}, {"15M-60", 15}, {"5D", 5}, {"D5", 0},
                                   {"40000", 0}, {"ABC", 0}, {"", 0}, {"5E3", 5},
                                   {"-99999999", 0}, {"#", 0}})
    EXPECT_EQ(core::sizenumberfromtext(x.text), x.want) << x.text;
}

TEST_F(SizesTest, FractionNames) {
  // The row is the bar number, in eighths of an inch; column 1 holds the S name and column 2 the
  // inch fraction, so 12 eighths are 1 1/2 inches.
  EXPECT_EQ(core::crg.barsizetable[5][1], "5S");
  EXPECT_EQ(core::crg.barsizetable[12][2], "1 1/2\"");
  EXPECT_TRUE(core::isfractionsizename("5s"));
  EXPECT_TRUE(core::isfractionsizename(" 5/8\" "));
  EXPECT_FALSE(core::isfractionsizename(""));
  EXPECT_FALSE(core::isfractionsizename("13S"));
  EXPECT_EQ(core::fractionsizenumber("5/8\""), 5);
  EXPECT_EQ(core::fractionsizenumber("Z"), 0);
  store::barline named;
  // Stored sizes may be padded with blanks, which must not hide the name.
  named.szgr = "3/4\"       ";
  EXPECT_TRUE(core::linesizeisfractionname(named));
  named.szgr = "6";
  EXPECT_FALSE(core::linesizeisfractionname(named));

  std::vector<store::barline> lines(4);
  lines[1].szgr = "5S";
  lines[2].szgr = "5";
  lines[3].szgr = "13S";
  core::convertsizestofractionnames(lines);
  EXPECT_EQ(lines[1].szgr, "5S");  // off without preference line 41
  settings::gs.parmsline41 = -1;
  core::convertsizestofractionnames(lines);
  // The S name is found in row 5 and replaced by that row's fraction, padded to twelve characters.
  // A plain "5" is no fraction name, and "13S" has no row, so both stay.
  EXPECT_EQ(lines[1].szgr, "5/8\"        ");
  EXPECT_EQ(lines[2].szgr, "5");
  EXPECT_EQ(lines[3].szgr, "13S");
}

TEST_F(SizesTest, SizeTextWithUnit) {
  struct c { const char* mode; bool line384; const char* text; const char* want; };
  for (const c& x : std::vector<c>{{"I", false, "5", "#5"},   {"I", false, "5S", "5S"},
                                   {"I", false, "5s", "#5s"}, {"S", false, "16", "16mm"},
                                   {"H", false, "15", "15m"}, {"H", false, "12", "12mm"},
                                   {"H", true, "15", "#15"}}) {
    mode(x.mode);
    settings::gs.parmsline384 = x.line384 ? -1 : 0;
    EXPECT_EQ(core::sizetextwithunit(x.text), x.want) << x.mode << x.text;
  }
  settings::gs.parmsline384 = 0;
  // With this switch on, the metric modes write the bare number.
  settings::gs.iscustomerpellan = -1;
  mode("S");
  EXPECT_EQ(core::sizetextwithunit("16"), "16");
  mode("H");
  EXPECT_EQ(core::sizetextwithunit("15"), "15");
  EXPECT_EQ(core::stripsizeunitsuffix("16mm"), "16");
  EXPECT_EQ(core::stripsizeunitsuffix("15m"), "15");
  EXPECT_EQ(core::stripsizeunitsuffix("5"), "5");
}

TEST_F(SizesTest, SizeTextBothUnits) {
  struct c { const char* mode; const char* text; const char* want; };
  // Both units appear when the bar has a partner size: 5 and soft 16 are the same bar. Bar 12 has
  // none and stays "#12". A letter after the number is kept in capitals, and then the imperial
  // size stands alone, as in "#5W".
  for (const c& x : std::vector<c>{{"I", "5", "5/16mm"}, {"I", "12", "#12"}, {"I", "18j", "18J"},
                                   {"S", "16", "5/16mm"}, {"S", "16W", "#5W"},
                                   {"H", "15", "15m"}}) {
    mode(x.mode);
    EXPECT_EQ(core::sizetextbothunits(x.text, -1), x.want) << x.mode << x.text;
  }
  mode("I");
  EXPECT_EQ(core::sizetextbothunits("5", 0), "#5");
  EXPECT_EQ(core::sizetextbothunitsprint("5"), "#5");
  settings::gs.parmsline18 = -1;
  EXPECT_EQ(core::sizetextbothunitsprint("5"), "5/16mm");
  // Overrides parmsline18, which is still on, so the print form returns to one unit.
  settings::gs.pinfilevariant = -1;
  EXPECT_EQ(core::sizetextbothunitsprint("5"), "#5");

  // Filled beforehand to show that a refused text leaves the caller's string as it was.
  std::string out = "untouched";
  EXPECT_FALSE(core::imperialsizewithsuffix("16", out));
  EXPECT_FALSE(core::imperialsizewithsuffix("W16", out));
  EXPECT_EQ(out, "untouched");
}

// The size goes from hard 15 to its soft metric equivalent 16, and the letter behind it is kept.
// With the flag at 0, or with no number in the text, nothing changes.
TEST_F(SizesTest, HardToSoftMetricText) {
  std::string t = "15M";
  EXPECT_EQ(core::hardtosoftmetricsizetext(t, -1), "16M");
  t = "15";
  EXPECT_EQ(core::hardtosoftmetricsizetext(t, -1), "16");
  t = "15";
  EXPECT_EQ(core::hardtosoftmetricsizetext(t, 0), "15");
  t = "ABC";
  EXPECT_EQ(core::hardtosoftmetricsizetext(t, -1), "ABC");
}

}  // namespace
