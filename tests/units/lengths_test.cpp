/*
 * Pins down how length texts become whole numbers and back, and how those numbers are converted,
 * rounded and labelled. A length counts quarter-inches in an imperial job (4 to the inch, 48 to
 * the foot) and millimetres in a metric one. The job's unit and the preference switches sit in
 * global settings that a test changes between calls, so an expectation holds for the switches set
 * above it and the order of lines matters. Several functions also rewrite the string they are
 * given, which is why many checks look at both the returned value and the text left behind.
 */
#include "units/lengths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/materialsstate.h"
#include "platform/os.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using namespace core;
// A reference, not a copy: assignments through it reach the settings that the conversions under
// test read.
auto& gs = settings::gs;

class lengths : public ::testing::Test {
 protected:
  lengths() {
    // An error sound file exists, so that the error sound is heard (recorded) in these tests.
    drive.write("C:\\windows\\media\\Windows XP Error.wav", "w");
    // Cleared after the drive is filled, so that errorsounds() counts from the start of the test's
    // own body.
    platform::recordedcalls().clear();
    materials::mg = materials::materialsglobals{};
    store::resetstore();
  }
  // Puts the materials and store globals back, so that a switch such as isjobquarterinches, set in
  // roundingRules, does not reach a later test. The body runs before the drive member is
  // destroyed.
  ~lengths() override {
    materials::mg = materials::materialsglobals{};
    store::resetstore();
  }
  // Imperial and metric lengths are two separate flags, so both change together here. The bar size
  // flags are left alone, which barDiameters relies on to combine metric lengths with each kind of
  // size.
  static void metric() {
    gs.isimperiallengths = flagfalse;
    gs.ismetriclengths = flagtrue;
  }
  static int errorsounds() {
    int n = 0;
    for (const auto& c : platform::recordedcalls()) n += c == "sound:error";
    return n;
  }
  // As a member it exists before the constructor's body runs, which writes the sound file to it,
  // and it outlasts the destructor's body.
  testsupport::tempdrive drive;
};

struct parsecase {
  const char* text;
  // Quarter-inches or millimetres, depending on the unit flag the test passes with the text.
  std::int32_t expected;
  const char* rewritten;  // the caller's text afterwards
};

// Feet, inches and a quarter digit add up as 48, 4 and 1: "5-061" is 5 x 48 + 6 x 4 + 1 = 265. The
// parts have no upper limit, so "5-065" is 264 + 5 = 269. In "--5" the first minus separates and
// the second makes the 5 inches negative, -20. "100sq" is an area whose side is 10 feet, 480.
TEST_F(lengths, feetInchTextsParse) {
  const std::vector<parsecase> cases = {
      {"", 0, ""},
      {"   ", 0, "   "},
      {"5-061", 265, "5-061"},
      {"5-06", 264, "5-06"},
      {"5-6", 264, "5-6"},
      {" 5-06 ", 264, " 5-06 "},
      {" 5-061", 265, " 5-061"},
      {"5", 240, "5"},
      {"0-1", 4, "0-1"},
      {"5-061 ", 264, "5-061 "},  // six characters: no quarter digit
      {"-5", 20, "-5"},           // the minus is the separator
      {"5-62", 488, "5-62"},     // inches are not limited to 0..11
      {"5-065", 269, "5-065"},
      {"5.5", 260, "5.5"},  // decimal feet off: the point is the separator
      {"5.", 240, "5."},
      {"5-06.5", 260, "5-06.5"},
      {"5-06\xBD", 264, "5-06\xBD"},  // a fraction character is no quarter digit
      {"abc", 0, "abc"},
      {"--5", -20, "--5"},
      {"100sq", 480, "100"},
      {"100SQ", 480, "100"},
  };
  for (const auto& c : cases) {
    // The parser may rewrite its argument, so it gets a fresh copy and the case keeps the typed
    // text for the failure message.
    std::string t = c.text;
    EXPECT_EQ(parselengthinunit(t, flagtrue), c.expected) << "‹" << c.text << "›";
    EXPECT_EQ(t, c.rewritten) << "‹" << c.text << "›";
  }
  // 10 feet read as 10-00 is 480 quarter-inches; as square feet its side is sqrt(10) feet.
  std::string sq = "10-00sQ";
  EXPECT_EQ(parselengthinunit(sq, flagtrue), 152);  // 3.1623 ft = 151.79 quarter-inches
  EXPECT_EQ(sq, "10-00");
  // Texts that merely hold no number, such as "abc", read as 0 without the error sound.
  EXPECT_EQ(errorsounds(), 0);
}

// A decimal point makes the number metres, so "5.5" is 5500 mm, while a whole number is taken as
// millimetres. "1000000SQ" gives its square root, 1000. A negative area has no root and reads as
// 0, yet its suffix is still cut from the text.
TEST_F(lengths, metricTextsParse) {
  const std::vector<parsecase> cases = {
      {"1234", 1234, "1234"},   {"1.2345", 1234, "1.2345"}, {"5.5", 5500, "5.5"},
      {"45", 45, "45"},         {"-500", -500, "-500"},     {"1000000SQ", 1000, "1000000"},
      {"-100sq", 0, "-100"},    {"", 0, ""},                {"12 34", 1234, "12 34"},
  };
  for (const auto& c : cases) {
    std::string t = c.text;
    EXPECT_EQ(parselengthinunit(t, flagfalse), c.expected) << "‹" << c.text << "›";
    EXPECT_EQ(t, c.rewritten) << "‹" << c.text << "›";
  }
  // Small whole numbers are metres for one site in estimating mode.
  gs.isvariant101 = flagtrue;
  // The first switch alone changes nothing; the scaling needs estimating mode as well. With both
  // on, 45 becomes 45 m = 45000 mm, while 100 is already too large to be taken as metres.
  EXPECT_EQ(parselengthinunit("45", flagfalse), 45);
  gs.isestimatingmode = flagtrue;
  EXPECT_EQ(parselengthinunit("45", flagfalse), 45000);
  EXPECT_EQ(parselengthinunit("100", flagfalse), 100);
  EXPECT_EQ(parselengthinunit("0.045", flagfalse), 45);  // decimal metres are never scaled
}

TEST_F(lengths, parseLengthFollowsTheJobUnit) {
  std::string t = "5.5";
  // With decimal feet off, the point separates feet from inches: 5 x 48 + 5 x 4 = 260. The text
  // must come out of this call unchanged, because the metric call below reads the same string as
  // 5.5 m.
  EXPECT_EQ(parselength(t), 260);
  metric();
  EXPECT_EQ(parselength(t), 5500);
}

TEST_F(lengths, exponentLettersAreRejectedWithTheErrorSound) {
  for (const char* text : {"1E2", "3d", "12E", "5-0e1"}) {
    for (flag imperial : {flagtrue, flagfalse}) {
      std::string t = text;
      EXPECT_EQ(parselengthinunit(t, imperial), 0) << text;
      EXPECT_EQ(t, "0") << text;
    }
  }
  // Four texts in two units, one sound for each rejection. The count is taken before the square
  // text below, which is rejected too.
  EXPECT_EQ(errorsounds(), 8);
  // A square form is stripped first; the letters of the rest still count.
  std::string t = "1e4SQ";
  EXPECT_EQ(parselengthinunit(t, flagfalse), 0);
  EXPECT_EQ(t, "0");
}

TEST_F(lengths, decimalFeetAndPlusSeparator) {
  // Turns on decimal feet: 5.5 feet are 66 inches, 264 quarter-inches, and the text is rewritten
  // in feet and inches.
  gs.parmsline158 = flagtrue;
  std::string t = "5.5";
  EXPECT_EQ(parselengthinunit(t, flagtrue), 264);
  EXPECT_EQ(t, " 5-06 ");
  t = "5.";  // the point is last: not decimal feet
  EXPECT_EQ(parselengthinunit(t, flagtrue), 240);
  EXPECT_EQ(t, "5.");
  t = "5-06.5";  // no number as a whole
  EXPECT_EQ(parselengthinunit(t, flagtrue), 260);
  // Keeps decimal feet to the quarter-inch: 5.53 x 48 = 265.44, so 265, written with the quarter
  // digit 1.
  gs.parmsline267 = flagtrue;
  t = "5.53";
  EXPECT_EQ(parselengthinunit(t, flagtrue), 265);
  EXPECT_EQ(t, " 5-061");

  gs.parmsline267 = flagfalse;
  // Lets a plus stand for the point. As decimal feet is still on, "5+06" is 5.06 feet = 60.72
  // inches, taken to 61 inches, 244 quarter-inches.
  gs.parmsline180 = flagtrue;
  t = "5+06";
  EXPECT_EQ(parselengthinunit(t, flagtrue), 244);  // 5.06 feet
  EXPECT_EQ(t, " 5-01 ");
  // With decimal feet off, the same text is 5 feet 6 inches, 264. The plus is still replaced in
  // the caller's text, and in metric "2+5" becomes 2.5 m.
  gs.parmsline158 = flagfalse;
  t = "5+06";
  EXPECT_EQ(parselengthinunit(t, flagtrue), 264);
  EXPECT_EQ(t, "5.06");
  t = "2+5";
  EXPECT_EQ(parselengthinunit(t, flagfalse), 2500);
  EXPECT_EQ(t, "2.5");
}

TEST_F(lengths, decimalFeetTypedInFeetInchesWhileTheJobIsMetric) {
  // The rewritten text must read back as the same feet-inches, not as millimetres.
  metric();
  gs.parmsline158 = flagtrue;
  std::string t = "5.5";
  // The unit argument decides here, not the job's unit: the text is read as decimal feet although
  // the job is metric.
  EXPECT_EQ(parselengthinunit(t, flagtrue), 264);
  EXPECT_EQ(t, " 5-06 ");
  EXPECT_EQ(decimalfeettolengthtext("5.5"), " 5-06 ");
}

TEST_F(lengths, rewrittenTextsReadBackAsTheSameLength) {
  // What the parser leaves in the caller's field is read again later: it must give the length
  // the user typed, also from 100 feet on (where the display field cuts) and with a leading blank.
  gs.parmsline158 = flagtrue;
  struct rewrite {
    const char* typed;
    bool quarters;  // parmsline267: decimal feet to the quarter-inch
    std::int32_t expected;
    const char* rewritten;
  };
  const std::vector<rewrite> cases = {
      {" 5.5", false, 264, " 5-06 "},
      {"5.5 ", false, 264, " 5-06 "},
      {" 5.", false, 240, " 5."},
      {"120.52", true, 5785, "120-061"},   // 120.52 ft = 5784.96 quarter-inches
      {"1050.5", false, 50424, "1050-06 "},
      {"1050.52", true, 50425, "1050-061"},
  };
  for (const auto& c : cases) {
    // Set for each case in both directions, since the switch would otherwise carry over from the
    // case before.
    gs.parmsline267 = c.quarters ? flagtrue : flagfalse;
    std::string t = c.typed;
    EXPECT_EQ(parselengthinunit(t, flagtrue), c.expected) << "‹" << c.typed << "›";
    EXPECT_EQ(t, c.rewritten) << "‹" << c.typed << "›";
    // The second read takes the text the first one left, with decimal feet still on. A rewritten
    // text that still looked like a decimal number, or had lost its quarter digit, would give
    // another length here.
    EXPECT_EQ(parselengthinunit(t, flagtrue), c.expected) << "read back ‹" << t << "›";
  }
  gs.parmsline158 = flagfalse;

  // Inches with the inch mark, read back by parselength in the job's unit.
  struct inches {
    bool metriclengths;
    const char* typed;
    const char* rewritten;
    std::int32_t length;
  };
  // 1206.25 inches are 4825 quarter-inches: 100 feet take 4800, and the remaining 25 are 6 inches
  // and one quarter, hence "100-061". In a metric job 49 quarter-inches are 311.15 mm, written as
  // 311.
  const std::vector<inches> marks = {
      {false, "18\"", " 1-06 ", 72},
      {false, "1206.25\"", "100-061", 4825},
      {true, "18\"", "   457", 457},     // 72 quarter-inches are 457.2 mm
      {true, "12.25\"", "   311", 311},  // 49 quarter-inches
      {true, "0\"", "", 0},
  };
  for (const auto& c : marks) {
    gs.isimperiallengths = c.metriclengths ? flagfalse : flagtrue;
    gs.ismetriclengths = c.metriclengths ? flagtrue : flagfalse;
    std::string t = c.typed;
    EXPECT_EQ(inchtexttolengthtext(t), c.rewritten) << c.typed;
    EXPECT_EQ(t, c.rewritten) << c.typed;
    // Reads the rewritten text in the job's unit, so the two flags set above must match the unit
    // the text was written in.
    EXPECT_EQ(parselength(t), c.length) << c.typed;
  }
}

// The expected values follow from 39.37 inches to the metre: 2,000,000 m x 39.37 x 4 =
// 314,960,000. The same 2,000,000,000 mm times 4 would be 8,000,000,000, far beyond the 32-bit
// limit of 2,147,483,647.
TEST_F(lengths, millimetreConversionsOfLongLengthsDoNotOverflow) {
  // 2000 km: the quarter-inches still fit 32 bits, the product with 4 alone does not.
  EXPECT_EQ(mmtoquarterinches(2000000000), 314960000);
  EXPECT_EQ(mmtoquarterinches(-2000000000), -314960000);
  metric();
  EXPECT_EQ(lengthinquarterinches(1000000000), 157480000);
  // 1968500 feet: the display field keeps only 4 feet digits, but of the right, positive length.
  EXPECT_EQ(formatmmasfeetinches(600000000), "8500-0");
  EXPECT_EQ(formatlengthotherunit(600000000, flagtrue), "8500-0");
}

TEST_F(lengths, absurdTextsReadAsZeroOrTheirQuarterDigit) {
  EXPECT_EQ(parselengthinunit("99999999999999", flagtrue), 0);
  EXPECT_EQ(parselengthinunit("99999999999-003", flagtrue), 3);  // feet overflow, quarter stays
  // 50,000,000 feet are 600,000,000 inches, but 2,400,000,000 quarter-inches, which is past the
  // 32-bit limit.
  EXPECT_EQ(parselengthinunit("50000000", flagtrue), 0);        // inches fit, quarters do not
  EXPECT_EQ(parselengthinunit("99999999999", flagfalse), 0);
  EXPECT_EQ(parselengthinunit("9999999.9", flagfalse), 0);
  // Four hundred nines are beyond even the range of a double (about 1.8e308), so the conversion
  // has to cope before any check against 32 bits.
  EXPECT_EQ(parselengthinunit(std::string(400, '9'), flagfalse), 0);
  EXPECT_EQ(parselengthinunit("99999999999SQ", flagtrue), 0);
  EXPECT_EQ(parselengthinunit("--", flagtrue), 0);
  EXPECT_EQ(parselengthinunit("+-5", flagfalse), 0);
  EXPECT_EQ(parselengthinunit(".", flagfalse), 0);
  // The explicit length keeps the null character inside the string; the parser passes over it and
  // still finds 5 feet 6 inches.
  EXPECT_EQ(parselengthinunit(std::string("5\0-06", 5), flagtrue), 264);
}

TEST_F(lengths, inchTextsAndEighths) {
  std::string t = "18\"";
  EXPECT_EQ(inchtexttolengthtext(t), " 1-06 ");
  EXPECT_EQ(t, " 1-06 ");
  t = "18";
  EXPECT_EQ(inchtexttolengthtext(t), "18");
  t = "18.6\"";  // 74.4 quarters, whole part 74
  EXPECT_EQ(inchtexttolengthtext(t), " 1-062");

  t = " 5-02 ";
  // 5 feet 2 inches are 62 inches = 1574.8 mm. The remaining 15.2 mm are 4.79 eighths of an inch
  // (3.175 mm each), rounded to 5.
  EXPECT_EQ(eighthsdifference(1590, t, flagtrue), 5);
  EXPECT_EQ(t, " 5-02 ");
  t = " 5-021";  // the quarter digit is dropped to compare
  EXPECT_EQ(eighthsdifference(1590, t, flagtrue), 5);
  EXPECT_EQ(t, "5-02");
  t = " 5-021";
  EXPECT_EQ(eighthsdifference(1574.8 + 25.4 / 4, t, flagtrue), 0);  // two eighths: even
  // With an even result the text keeps its quarter digit, unlike the odd result above, which cut
  // it to "5-02".
  EXPECT_EQ(t, " 5-021");
  gs.parmsline5 = "\xBC";
  t = "5'-2\xBC";
  // Here the quarter is a fraction character, the one set in parmsline5, and it is dropped just as
  // the digit was.
  std::string s = "5-02\xBC";
  EXPECT_EQ(eighthsdifference(1590, s, flagfalse), 5);
  EXPECT_EQ(s, "5-02");
  EXPECT_EQ(eighthsdifference(1000, t, flagfalse), 0);  // below the text's length
}

// A number and its expected field. The number's unit is the test's affair: quarter-inches in most
// tables, whole inches in the first table of sketchFields.
struct formatcase {
  std::int32_t length;
  const char* expected;
};

// The field has room for two digits of feet, so 5785, which is 120-061, is cut to "120-06" and
// loses its quarter digit. 4799 is the longest length that still fits whole: 99 feet 11 inches and
// 3 quarters.
TEST_F(lengths, feetInchFieldsFormat) {
  const std::vector<formatcase> cases = {
      {265, " 5-061"},  {264, " 5-06 "},    {4, "  -01 "},      {1, "  -001"},
      {0, ""},          {5785, "120-06"},   {5784, "120-06 "},  {50425, "1050-0"},
      {-265, "-5--06"}, {48, " 1-00 "},     {4799, "99-113"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatlength(c.length), c.expected) << c.length;
  // Estimating mode widens the field to nine characters, so 120 feet keep their quarter digit.
  gs.isestimatingmode = flagtrue;
  EXPECT_EQ(formatlength(265), "    5-061");
  EXPECT_EQ(formatlength(5785), "  120-061");
  gs.isestimatingmode = flagfalse;
  // Shows the zero feet that are otherwise left blank: 4 is " 0-01 " instead of "  -01 ".
  gs.parmsline137 = flagtrue;
  EXPECT_EQ(formatlength(4), " 0-01 ");
  EXPECT_EQ(formatlength(264), " 5-06 ");
  gs.parmsline137 = flagfalse;
  gs.iscustomermirandole = flagtrue;
  EXPECT_EQ(formatlength(264), " 5- 6 ");
  EXPECT_EQ(formatlength(240), " 5- 0 ");
}

TEST_F(lengths, formattedFieldsReadBackToTheSameLength) {
  // Stops at 4799 because from 100 feet on the six-character field cuts the text and it can no
  // longer read back. The millimetres below stop at 999999, the largest number of six digits, for
  // the same reason.
  for (std::int32_t q : {1, 3, 4, 47, 48, 264, 265, 2000, 4799}) {
    EXPECT_EQ(parselengthinunit(formatlengthinunit(q, flagtrue), flagtrue), q) << q;
  }
  for (std::int32_t mm : {1, 45, 1234, 999999}) {
    EXPECT_EQ(parselengthinunit(formatlengthinunit(mm, flagfalse), flagfalse), mm) << mm;
  }
}

TEST_F(lengths, millimetreFieldsFormat) {
  metric();
  EXPECT_EQ(formatlength(1234), "  1234");
  EXPECT_EQ(formatlength(-500), "  -500");
  // Cut on the left: the last six digits stay and the millions are lost.
  EXPECT_EQ(formatlength(1234567), "234567");
  EXPECT_EQ(formatlength(0), "");
  gs.isestimatingmode = flagtrue;
  EXPECT_EQ(formatlength(1234), "    1234");
  EXPECT_EQ(formatlengthinunit(265, flagtrue), "    5-061");
}

// The flag asks for the unit the job does not use; without it the length is written in the job's
// own. 264 quarter-inches x 6.35 = 1676.4 mm, written as 1676, and 1676 mm come back as 263.94,
// rounded to 264.
TEST_F(lengths, otherUnitForms) {
  EXPECT_EQ(formatlengthotherunit(264, flagtrue), "  1676");
  EXPECT_EQ(formatlengthotherunit(264, flagfalse), " 5-06 ");
  // The functions must leave the job's unit as they found it, or every length formatted afterwards
  // would be in the wrong one.
  EXPECT_EQ(gs.isimperiallengths, flagtrue);
  metric();
  EXPECT_EQ(formatlengthotherunit(1676, flagtrue), " 5-06 ");
  EXPECT_EQ(formatlengthotherunit(1676, flagfalse), "  1676");
  // 1683 mm = 265.04 quarters: rounded to the inch only when tag lengths are rounded.
  EXPECT_EQ(formatlengthotherunitrounded(1683, flagtrue), " 5-061");
  gs.parmsline15 = flagtrue;  // tag lengths rounded
  EXPECT_EQ(formatlengthotherunitrounded(1683, flagtrue), " 5-06 ");
  EXPECT_EQ(formatlengthotherunitrounded(1690, flagtrue), " 5-07 ");  // 266.1: two quarters up
  EXPECT_EQ(formatlengthotherunitrounded(1683, flagfalse), "  1683");

  EXPECT_EQ(formatmmasfeetinches(1683), " 5-06 ");
  EXPECT_EQ(formatmmasfeetinches(1690), " 5-07 ");
  EXPECT_EQ(gs.ismetriclengths, flagtrue);
  EXPECT_EQ(gs.isimperiallengths, flagfalse);
}

TEST_F(lengths, millimetresAsFeetInchesLeaveTheUnitAlone) {
  // Called from an imperial screen it must not switch the job to metric lengths.
  EXPECT_EQ(formatmmasfeetinches(1683), " 5-06 ");
  EXPECT_EQ(gs.isimperiallengths, flagtrue);
  EXPECT_EQ(gs.ismetriclengths, flagfalse);
  EXPECT_EQ(formatlength(264), " 5-06 ");
}

TEST_F(lengths, inchForms) {
  EXPECT_EQ(formatlengthwholeinches(72), "18\"");
  EXPECT_EQ(formatlengthwholeinches(480), "120\"");
  EXPECT_EQ(formatlengthwholeinches(0), "0\"");
  // 74 quarter-inches are 18 inches and two quarters. Not being whole inches, they fall back to
  // the feet-inches form.
  EXPECT_EQ(formatlengthwholeinches(74), " 1-062");
  // Unlike the whole-inch form above, this one turns to feet and inches for long lengths: 480 is
  // 10 feet, while 72 still shows as 18 inches.
  EXPECT_EQ(formatlengthorinches(480), "10-00 ");
  EXPECT_EQ(formatlengthorinches(72), "18\"");
  EXPECT_EQ(formatlengthorinches(74), " 1-062");
  gs.parmsline548 = flagtrue;
  EXPECT_EQ(formatlengthorinches(74), "182\"");  // no fraction character: the digit stays
  gs.parmsline4 = "\xBD";
  EXPECT_EQ(formatlengthorinches(74), "18\xBD\"");
  // 196 quarter-inches are 49 inches, too long for the inch form even with parmsline548 on. The
  // short form below gives up earlier, at the latest by 37 inches (148).
  EXPECT_EQ(formatlengthorinches(196), " 4-01 ");
  gs.parmsline548 = flagfalse;
  EXPECT_EQ(formatlengthshortinches(74), "18\xBD\"");
  EXPECT_EQ(formatlengthshortinches(148), " 3-01 ");
  metric();
  EXPECT_EQ(formatlengthwholeinches(72), "    72");
  EXPECT_EQ(formatlengthorinches(74), "    74");
}

TEST_F(lengths, fractionAndMarkTexts) {
  gs.parmsline4 = "\xBD";
  gs.parmsline5 = "\xBC";
  gs.parmsline6 = "\xBE";
  EXPECT_EQ(quarterdigittofraction(" 5-06 "), " 5-06");
  EXPECT_EQ(quarterdigittofraction(" 5-061"), " 5-06\xBC");
  EXPECT_EQ(quarterdigittofraction(" 5-062"), " 5-06\xBD");
  EXPECT_EQ(quarterdigittofraction(" 5-063"), " 5-06\xBE");
  // Trailing null characters are dropped first; otherwise the last character would not be the
  // quarter digit.
  EXPECT_EQ(quarterdigittofraction(std::string(" 5-061\0\0", 8)), " 5-06\xBC");
  // A blank fraction character counts as none set, so the digit stays readable instead of
  // vanishing.
  gs.parmsline6 = " ";
  EXPECT_EQ(quarterdigittofraction(" 5-063"), " 5-063");

  EXPECT_EQ(blankinchleadingzero(" 5-06 "), " 5- 6 ");
  EXPECT_EQ(blankinchleadingzero(" 5-00 "), " 5- 0 ");
  EXPECT_EQ(blankinchleadingzero("  1234"), "  1234");

  EXPECT_EQ(feetinchmarktext(" 5-06 "), "5'-6\"");
  EXPECT_EQ(feetinchmarktext(" 5-061"), "5'-6\xBC\"");
  EXPECT_EQ(feetinchmarktext("10-11 "), "10'-11\"");
  EXPECT_EQ(feetinchmarktext(" 5-00 "), "5'-0\"");
  EXPECT_EQ(feetinchmarktext("  1234 "), "1234");
}

// The field is six characters wide and cut on the left, so 123.456 m loses its hundreds digit.
TEST_F(lengths, metresText) {
  EXPECT_EQ(metrestext6(0), "      ");
  EXPECT_EQ(metrestext6(1500), " 1.500");
  EXPECT_EQ(metrestext6(250), "  .250");
  EXPECT_EQ(metrestext6(123456), "23.456");
}

// One string serves all the calls, so each function must replace its whole content. The inputs
// differ in unit: the first table is in whole inches, the next two calls in half inches (133 is 66
// 1/2 inches), the rest in quarter-inches.
TEST_F(lengths, sketchFields) {
  std::string t;
  const std::vector<formatcase> whole = {{66, "   5-6"}, {60, "  5- 0"}, {131, " 10-11"}, {1206, " 100-6"}};
  for (const auto& c : whole) {
    wholeinchesfeettext(c.length, t);
    EXPECT_EQ(t, c.expected) << c.length;
  }
  halfinchesfeettext(133, t);
  EXPECT_EQ(t, "   5-6 1/2");
  // 2401 half inches are 100 feet and a half inch; at this length the half is no longer written.
  halfinchesfeettext(2401, t);
  EXPECT_EQ(t, "100- 0");

  const std::vector<formatcase> fraction = {
      {265, " 5-06 1/4"}, {266, " 5-06 1/2"}, {264, " 5-06    "}, {267, " 5-06 3/4"},
      {4799, "99-11 3/4"}, {0, "         "}, {4800, "100- 0   "}, {1200, "25-00    "}};
  for (const auto& c : fraction) {
    fractionlengthfield(c.length, t);
    EXPECT_EQ(t, c.expected) << c.length;
  }
  const std::vector<formatcase> quarter = {{265, " 5-061"}, {264, " 5-06 "}, {0, "      "},
                                           {4800, "100-00"}, {4824, " 100-6"}, {4840, "100-10"}};
  for (const auto& c : quarter) {
    quarterlengthfield(c.length, t);
    EXPECT_EQ(t, c.expected) << c.length;
  }
  const std::vector<formatcase> fixed = {{265, " 5061  "}, {264, " 506   "}, {1200, "2500   "},
                                         {4800, "10000 "}, {0, "       "}, {4, " 001   "}};
  // The dash is left out: 265 is feet 5, inches 06, quarter 1, so "5061".
  for (const auto& c : fixed) {
    fixedlengthfield(c.length, t);
    EXPECT_EQ(t, c.expected) << c.length;
  }
}

TEST_F(lengths, unitConversions) {
  EXPECT_EQ(quarterinchestomm(264), 1676);
  EXPECT_EQ(quarterinchestomm(1), 6);
  EXPECT_EQ(mmtoquarterinches(1676), 264);
  EXPECT_EQ(mmtoquarterinches(1000), 157);
  EXPECT_EQ(quarterinchestomm(2147483647), 2147483647);  // clamped, not wrapped

  // Halves go to the even number: 6 quarter-inches are 1.5 inches and give 2, while 10 are 2.5 and
  // also give 2. The feet below behave alike, with 72 (1.5 feet) and 120 (2.5 feet) both giving 2.
  const std::vector<std::pair<std::int32_t, std::int32_t>> inches = {{6, 2}, {2, 0}, {10, 2}, {264, 66}};
  for (auto [q, in] : inches) EXPECT_EQ(lengthininchesormm(q), in) << q;
  EXPECT_EQ(lengthinquarterinches(264), 264);
  EXPECT_EQ(lengthfromquarterinches(264), 264);

  const std::vector<std::pair<std::int32_t, std::int32_t>> feet = {{72, 2}, {120, 2}, {480, 10}};
  for (auto [q, f] : feet) EXPECT_EQ(lengthinfeet(q, flagtrue), f) << q;
  EXPECT_EQ(lengthinfeet(1000, flagfalse), 4);
  EXPECT_EQ(lengthinfeet(3048, flagfalse), 11);

  metric();
  EXPECT_EQ(lengthininchesormm(6), 6);
  EXPECT_EQ(lengthinquarterinches(1676), 264);
  EXPECT_EQ(lengthfromquarterinches(264), 1676);
}

// The size flags tell how the number is read, the length flags the unit of the result. Size 5 is
// 5/8 inch, 2.5 quarter-inches, and soft metric 16 is the same bar. Hard metric 15 is a true 15
// mm: 15 x 0.15748 = 2.3622. The old size flag is cleared before the next is set, so that one mode
// is on at a time.
TEST_F(lengths, barDiameters) {
  EXPECT_DOUBLE_EQ(bardiameterlength(5), 2.5);
  gs.isimperialsizes = flagfalse;
  gs.issoftmetricsizes = flagtrue;
  EXPECT_DOUBLE_EQ(bardiameterlength(16), 2.5);
  gs.issoftmetricsizes = flagfalse;
  gs.ishardmetricsizes = flagtrue;
  EXPECT_NEAR(bardiameterlength(15), 2.3622, 1e-9);
  metric();
  EXPECT_DOUBLE_EQ(bardiameterlength(15), 15);
  gs.ishardmetricsizes = flagfalse;
  gs.issoftmetricsizes = flagtrue;
  EXPECT_DOUBLE_EQ(bardiameterlength(16), 16);
  gs.issoftmetricsizes = flagfalse;
  gs.isimperialsizes = flagtrue;
  EXPECT_DOUBLE_EQ(bardiameterlength(5), 16);
  EXPECT_DOUBLE_EQ(bardiameterlength(1), 0);
}

TEST_F(lengths, roundingRules) {
  EXPECT_EQ(roundtowholeinchifset(266), 266);
  gs.parmsline15 = flagtrue;  // tag lengths rounded
  EXPECT_EQ(roundtowholeinchifset(266), 268);
  EXPECT_EQ(roundtowholeinchifset(265), 264);
  EXPECT_EQ(roundlengthbyfootrules(265), 264);  // no foot rule: the whole-inch rounding
  store::stg.isjobquarterinches = flagtrue;      // a quarter-inch job is never rounded
  EXPECT_EQ(roundtowholeinchifset(266), 266);
  store::stg.isjobquarterinches = flagfalse;

  gs.parmsline42 = flagtrue;  // foot rules replace the whole-inch rounding
  // 574 is 11 feet 11 inches and two quarters. The 11 inches go up to the next foot and the
  // quarters stay: 12 x 48 + 2 = 578. For 244 the single inch over 5 feet is dropped, and 265, at
  // 6 inches, is left alone.
  EXPECT_EQ(roundlengthbyfootrules(574), 578);
  EXPECT_EQ(roundlengthbyfootrules(244), 240);
  EXPECT_EQ(roundlengthbyfootrules(265), 265);
  // Also drops the quarters, so 574 now ends on 12 feet exactly, 576.
  gs.parmsline43 = flagtrue;
  EXPECT_EQ(roundlengthbyfootrules(574), 576);
  EXPECT_EQ(roundlengthbyfootrules(265), 264);
  gs.parmsline42 = flagfalse;
  // The quarters are cut, not rounded: rounding 143.5 inches to the even 144 would have given 576.
  EXPECT_EQ(roundlengthbyfootrules(574), 572);  // 11 inches stay; the quarters go
  metric();
  EXPECT_EQ(roundlengthbyfootrules(574), 574);
}

TEST_F(lengths, unitMarksAndLabels) {
  EXPECT_EQ(lengthunitmark(), "\"");
  EXPECT_EQ(lengthunitsuffix(), "");
  // The flag asks for the unit opposite to the job's, so the same argument gives the other label
  // once the job is metric.
  EXPECT_EQ(weightunitlabel(flagfalse), "(LBS)");
  EXPECT_EQ(weightunitlabel(flagtrue), "(KG)");
  metric();
  EXPECT_EQ(lengthunitmark(), "mm");
  EXPECT_EQ(lengthunitsuffix(), "mm");
  EXPECT_EQ(weightunitlabel(flagfalse), "(KG)");
  EXPECT_EQ(weightunitlabel(flagtrue), "(LBS)");
}

}  // namespace
