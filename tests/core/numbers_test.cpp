/*
 * Checks the number, date and sorting helpers of core by passing fixed inputs and comparing the
 * returned texts and values. The quantity tests run on a fixture that names an error sound file in
 * the settings and counts the recorded error sounds, so a refused quantity shows both in its
 * result and in its sound. Settings are shared global state, so tests that depend on a changed
 * setting assign it before the calls concerned. The sort tests use lists counted from 1, whose
 * element 0 must stay in place.
 */
#include "core/numbers.h"

#include <gtest/gtest.h>

#include "platform/os.h"
#include "data/settingsstate.h"
#include "support/tempdrive.h"

using namespace core;

namespace {
// A drive with an error sound file, so that the error sound can be seen in the recorded calls.
class numbersSound : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override {
    drive.write("C:\\SOUNDS\\ERR.WAV", "w");
    settings::gs.errorsoundfile = "C:\\SOUNDS\\ERR.WAV";
    // Cleared last, so that counting starts at zero for the test body.
    platform::recordedcalls().clear();
  }
  std::size_t errorsounds() const {
    std::size_t n = 0;
    for (const auto& c : platform::recordedcalls()) n += c == "sound:error";
    return n;
  }
};

// Element 0 is an empty filler, because the sorts start at element 1.
std::vector<std::string> texts(std::initializer_list<const char*> l) {
  std::vector<std::string> v{""};
  for (const char* s : l) v.emplace_back(s);
  return v;
}
// Each element holds its own position, so after a sort idx[i] tells where text i stood before.
std::vector<std::int32_t> ordinals(std::size_t n) {
  std::vector<std::int32_t> v(n + 1);
  for (std::size_t i = 0; i <= n; ++i) v[i] = static_cast<std::int32_t>(i);
  return v;
}
}  // namespace

TEST_F(numbersSound, quantityCell) {
  std::string q = "12x4";
  EXPECT_EQ(quantitytext(q), "48 ");
  EXPECT_EQ(q, "48");
  q = "3*5";
  EXPECT_EQ(quantitytext(q), "15 ");
  // A product without its first factor, like the one with three factors below, leaves the typed
  // text alone and makes no sound.
  q = "x4";
  EXPECT_EQ(quantitytext(q), "");
  EXPECT_EQ(q, "x4");
  q = "2X3X4";
  quantitytext(q);
  EXPECT_EQ(q, "2X3X4");
  // 0.4 rounds to zero, which is shown as nothing but the trailing blank.
  q = "0.4";
  EXPECT_EQ(quantitytext(q), " ");
  q = "12.5";
  EXPECT_EQ(quantitytext(q), "13 ");  // display rounds halves away from zero
  EXPECT_EQ(errorsounds(), 0u);
  q = "150000";
  EXPECT_EQ(quantitytext(q), "");
  EXPECT_EQ(q, "0");
  EXPECT_EQ(errorsounds(), 1u);
  // 400 x 250 is 100000, one past the largest accepted quantity; 99999 passes below without a
  // fourth sound.
  q = "400x250";
  EXPECT_EQ(quantitytext(q), "");
  EXPECT_EQ(errorsounds(), 2u);
  q = "1E5";
  EXPECT_EQ(quantitytext(q), "");
  EXPECT_EQ(q, "0");
  q = "99999";
  EXPECT_EQ(quantitytext(q), "99999 ");
  EXPECT_EQ(errorsounds(), 3u);
}

TEST_F(numbersSound, quantityFromFormula) {
  // 84/2 is 42; a setting of 0.5 lifts the result to 43, and 0 leaves it at 42.
  settings::gs.parmsline466 = 0.5;
  EXPECT_EQ(quantityfromformula("84/2"), 43);
  settings::gs.parmsline466 = 0;
  EXPECT_EQ(quantityfromformula("84/2"), 42);
  // A fraction goes up: 3.33 gives 4.
  EXPECT_EQ(quantityfromformula("10/3"), 4);
  EXPECT_EQ(quantityfromformula(" 2x3 "), 6);
  EXPECT_EQ(quantityfromformula("A+5"), 5);  // letters count 0
  EXPECT_EQ(quantityfromformula("2-7"), 0);
  EXPECT_EQ(errorsounds(), 0u);
  EXPECT_EQ(quantityfromformula("1000X100"), 0);
  EXPECT_EQ(errorsounds(), 1u);
}

TEST(numbersTons, wholeAndEstimatingTons) {
  struct c {
    std::int32_t p;
    const char* t;
  };
  // 2000 pounds make a ton and halves round away from zero, so -5000 is -2.5 and gives -3. 999
  // would round to 0 but shows 1; an exact 0 is blank.
  for (const c& k : {c{0, ""}, c{999, "1"}, c{1, "1"}, c{2999, "1"}, c{3000, "2"}, c{-5000, "-3"}})
    EXPECT_EQ(tonstext(k.p), k.t) << k.p;
  settings::resetsettings();
  settings::gs.isestimatingmode = -1;
  EXPECT_EQ(tonstext(1500), ".8");
  EXPECT_EQ(tonstext(19999), "10.0");
  EXPECT_EQ(tonstext(-1500), "-.8");
  EXPECT_EQ(tonstext(20000000), "10000");  // 10000 tons and more are whole
  settings::resetsettings();
}

TEST(numbersFormat, masksAndWidths) {
  EXPECT_EQ(formatnumbertext("12.345abc", "#.00"), "12.35");
  EXPECT_EQ(formatnumbertext("abc", "0.0"), "0.0");
  EXPECT_EQ(formatnumberright("7", "####"), "   7");
  // When the mask is too short the rightmost characters stay and the high digits are lost.
  EXPECT_EQ(formatnumberright("123456", "###"), "456");
  struct c {
    double x;
    std::int16_t w;
    const char* t;
  };
  // Numbers too wide for the field are shown in millions. 1234567 is rounded to 1.235, but
  // 12345678 gives 12.34, not 12.35, because the text is cut to the width. Numbers that fit go
  // down to a whole number, so -3.5 gives -4.
  for (const c& k : {c{1234567, 6, "1.235M"}, c{12345678, 6, "12.34M"}, c{123456789, 6, "123.4M"},
                     c{99999, 6, " 99999"}, c{12.7, 4, "  12"}, c{-3.5, 4, "  -4"},
                     c{123456, 3, ".M"}, c{12345678901.0, 12, " 12345678901"},
                     c{123456789012.0, 10, "123456.78M"}})
    EXPECT_EQ(formatnumberwidth(k.x, k.w), k.t) << k.x << " in " << k.w;
}

TEST(numbersConvert, guardedWholeNumbers) {
  EXPECT_EQ(textint16upto32000("32001"), 0);
  // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
  EXPECT_EQ(textint16upto32000(" 12.5 "), 12);
  EXPECT_EQ(textint16upto32000("13.5"), 14);
  EXPECT_EQ(textint16upto32000("-5"), -5);
  EXPECT_THROW(textint16upto32000("abc"), conversionerror);
  // Too large gives 0, but too small for 16 bits throws.
  EXPECT_THROW(textint16upto32000("-40000"), conversionerror);
  EXPECT_EQ(numtextint16("abc"), 0);
  EXPECT_EQ(numtextint16("32001"), 0);
  EXPECT_EQ(numtextint16("-32000"), -32000);
  EXPECT_EQ(numtextint16("2.5"), 2);
  EXPECT_EQ(numtextint32("2000000001"), 0);
  EXPECT_EQ(numtextint32("1999999999.5"), 2000000000);
  EXPECT_EQ(numtextint32("3.5"), 4);
}

TEST(numbersRanges, tests) {
  EXPECT_EQ(withinonetocount(1, 1), flagtrue);
  EXPECT_EQ(withinonetocount(0, 5), flagfalse);
  EXPECT_EQ(withinonetocount(6, 5), flagfalse);
  // The bounds may come in either order, and both ends count as inside.
  EXPECT_EQ(isbetween(5, 10, 1), flagtrue);
  EXPECT_EQ(isbetween(10, 1, 10), flagtrue);
  EXPECT_EQ(isbetween(11, 1, 10), flagfalse);
  EXPECT_EQ(isdivisible(12, 4), flagtrue);
  EXPECT_EQ(isdivisible(12, 5), flagfalse);
  EXPECT_EQ(isdivisible(12, 0), flagfalse);
  // The quotient 2147483648 does not fit 32 bits, so a plain remainder would be undefined here.
  EXPECT_EQ(isdivisible(INT32_MIN, -1), flagtrue);
  struct c {
    std::int32_t a, b, r;
  };
  // A negative value, or a multiple that is zero or negative, comes back unchanged.
  for (const c& k : {c{10, 4, 12}, c{8, 4, 8}, c{3, 4, 4}, c{10, 0, 10}, c{-3, 4, -3}, c{10, -2, 10}})
    EXPECT_EQ(roundupmultiple(k.a, k.b), k.r) << k.a << "," << k.b;
}

TEST(numbersDates, readAndWriteMmDdYy) {
  struct c {
    const char* in;
    const char* out;
  };
  // In 25/12/98 the 25 cannot be a month, so it is read as the day; 13/13/98 fits neither way.
  for (const c& k : {c{"3/15/98", "03/15/98"}, c{"03-15-2005", "03/15/05"}, c{"1998-03-15", "03/15/98"},
                     c{"Mar 15, 1998", "03/15/98"}, c{"15-Mar-98", "03/15/98"},
                     c{"march 15 1998 2:30 PM", "03/15/98"}, c{"2/29/2000", "02/29/00"},
                     c{"1/2/1850", "01/02/1850"}, c{"1/1/29", "01/01/29"}, c{"1/1/30", "01/01/30"},
                     c{"2/29/2001", ""}, c{"13/13/98", ""}, c{"abc", ""}, c{"", ""}, c{"12", ""},
                     c{"25/12/98", "12/25/98"}})
    EXPECT_EQ(datetextmmddyy(k.in), k.out) << k.in;
  // The short text hides the century, so the split between 29 and 30 is checked on the parsed
  // year.
  EXPECT_EQ(parsedatetime("1/1/29")->year, 2029);
  EXPECT_EQ(parsedatetime("1/1/30")->year, 1930);
  EXPECT_EQ(normalizedatetext(" TBA "), "TBA");
  EXPECT_EQ(normalizedatetext(" 3/15/98"), "03/15/98");
  // Text unlike a date is kept trimmed, but an impossible date becomes empty.
  EXPECT_EQ(normalizedatetext("3/45/98"), "");
}

TEST(numbersDates, sortKeyOrdersByTime) {
  // The full year moves to the front, so that comparing keys as text follows time across 1999 and
  // 2000.
  EXPECT_EQ(datesortkey("03/15/98"), "199803/15/");
  EXPECT_EQ(datesortkey("01/02/05"), "200501/02/");
  EXPECT_EQ(datesortkey("nope"), "");
  EXPECT_EQ(datesortkey("1/2/1850"), "01/02/1850");
  EXPECT_LT(datesortkey("12/31/98"), datesortkey("01/01/99"));
  EXPECT_LT(datesortkey("01/01/99"), datesortkey("01/01/00"));
}

TEST(numbersDates, rangeAndLongText) {
  EXPECT_EQ(dateinrange("03/01/98", "03/01/98", "03/31/98"), flagtrue);
  // The last day counts up to its end, whatever the time.
  EXPECT_EQ(dateinrange("03/31/98 11:59 PM", "03/01/98", "03/31/98"), flagtrue);
  EXPECT_EQ(dateinrange("04/01/98", "03/01/98", "03/31/98"), flagfalse);
  EXPECT_EQ(dateinrange("x", "03/01/98", "03/31/98"), flagfalse);
  // An unreadable bound throws, while an unreadable tested date is merely out of range.
  EXPECT_THROW(dateinrange("03/05/98", "x", "03/31/98"), conversionerror);
  EXPECT_EQ(longdatetimetext("3/15/98 2:05 PM"), "Sunday, Mar 15 1998 02:05 PM");
  EXPECT_EQ(longdatetimetext("12/25/2026 00:30"), "Friday, Dec 25 2026 12:30 AM");
  EXPECT_EQ(longdatetimetext("soon"), "soon");
}

TEST(numbersSort, shellSortMovesTheIndexInStep) {
  auto t = texts({"pear", "apple", "fig", "apple"});
  auto idx = ordinals(4);
  sortlist(t, idx, flagtrue);
  EXPECT_EQ(t, texts({"apple", "apple", "fig", "pear"}));
  EXPECT_EQ(idx[3], 3);
  EXPECT_EQ(idx[4], 1);
  EXPECT_EQ(idx[0], 0);
  sortlist(t, idx, flagfalse);
  EXPECT_EQ(t[1], "pear");
  // The index was not reset, so it still gives positions in the first list.
  EXPECT_EQ(idx[1], 1);
}

TEST(numbersSort, numbersWithAPointCompareByValue) {
  auto t = texts({"9", "10"});
  auto idx = ordinals(2);
  sortlist(t, idx, flagtrue);
  EXPECT_EQ(t, texts({"10", "9"}));  // whole numbers compare as text
  t = texts({"10.5", "9"});
  sortlist(t, idx, flagtrue);
  EXPECT_EQ(t, texts({"9", "10.5"}));
}

TEST(numbersSort, blanksLast) {
  auto t = texts({"", "b", " ", "a"});
  auto idx = ordinals(4);
  sortstrings(t, idx, flagtrue, flagtrue);
  EXPECT_EQ(t[1], "a");
  EXPECT_EQ(t[2], "b");
  // Either blank text may come third, as their order is left open.
  EXPECT_TRUE(t[3].find_first_not_of(' ') == std::string::npos);
  // Descending ignores the flag: blanks sort as the smallest texts, at the end anyway.
  t = texts({"", "b", "a"});
  sortstrings(t, idx, flagfalse, flagtrue);
  EXPECT_EQ(t, texts({"b", "a", ""}));
  // Without it blanks come first ascending.
  t = texts({"b", "", "a"});
  sortstrings(t, idx, flagtrue, flagfalse);
  EXPECT_EQ(t, texts({"", "a", "b"}));
}

TEST(numbersSort, shortIndexArrayIsTolerated) {
  auto t = texts({"c", "b", "a", "d", "e"});
  // Covers positions 0 to 2 of a list that runs to 5; the texts must still sort completely.
  std::vector<std::int32_t> idx = {0, 1, 2};
  sortlist(t, idx, flagtrue);
  EXPECT_EQ(t, texts({"a", "b", "c", "d", "e"}));
}

TEST(numbersSort, doublesSortByValueNegativesToo) {
  std::vector<double> v = {99, 3, -5, 10.5, -20, 0};
  sortdoublearray(v, flagtrue);
  EXPECT_EQ(v, (std::vector<double>{99, -20, -5, 0, 3, 10.5}));
  sortdoublearray(v, flagfalse);
  EXPECT_EQ(v, (std::vector<double>{99, 10.5, 3, 0, -5, -20}));
}
