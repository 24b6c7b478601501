/*
 * Checks the number and text helpers against tables of inputs and expected results, with no state
 * carried from one test to the next. Two roundings live side by side and must not be swapped:
 * conversions to integers take a half to the even neighbour, while format masks take it away from
 * zero. Text positions count from 1, and 0 means not found.
 */
#include "core/basic.h"

#include <gtest/gtest.h>

using namespace core;

// Reading stops at the first character that can't continue the number, and blanks are skipped even
// between digits, so "1 2" gives 12. Both E and D start an exponent, one without digits is
// ignored, and an overflow gives 0.
TEST(basicVal, readsTheLeadingNumber) {
  struct c {
    const char* t;
    double v;
  };
  for (const c& k : {c{"12", 12}, c{"  -3.5xyz", -3.5}, c{"1 2", 12}, c{".5", 0.5}, c{"4)", 4},
                     c{".", 0}, c{"-", 0}, c{")", 0}, c{"", 0}, c{"abc", 0}, c{"1.2.3", 1.2},
                     c{"1E3", 1000}, c{"2d2", 200}, c{"1E", 1}, c{"+7", 7}, c{"5-3", 5},
                     c{"\t8", 8}, c{"1e999", 0}})
    EXPECT_DOUBLE_EQ(val(k.t), k.v) << k.t;
  // Unlike val, the whole text has to be a number; only blanks around it are forgiven.
  EXPECT_TRUE(isnumeric(" -12.5 "));
  EXPECT_FALSE(isnumeric("12a"));
  EXPECT_FALSE(isnumeric("."));
  EXPECT_FALSE(isnumeric(""));
}

TEST(basicRounding, halvesToEvenInConversions) {
  struct c {
    double x, r;
  };
  for (const c& k : {c{2.5, 2}, c{3.5, 4}, c{-2.5, -2}, c{-3.5, -4}, c{2.4, 2}, c{2.6, 3}, c{0.5, 0}})
    EXPECT_EQ(roundhalfeven(k.x), k.r) << k.x;
  EXPECT_EQ(cint16(32767.4), 32767);
  // The plain conversions clamp to the type's range, while the try forms below report a misfit by
  // returning false.
  EXPECT_EQ(cint16(40000), 32767);
  EXPECT_EQ(cint16(-40000), -32768);
  EXPECT_EQ(clng32(1.5), 2);
  std::int16_t s = 0;
  EXPECT_FALSE(tryint16(32767.5, s));  // rounds to 32768
  // The range is checked after rounding: -32768.4 becomes -32768 and fits.
  EXPECT_TRUE(tryint16(-32768.4, s));
  EXPECT_EQ(s, -32768);
  std::int32_t l = 0;
  EXPECT_FALSE(tryint32(3e9, l));
}

TEST(basicRounding, halvesAwayFromZeroInMasks) {
  struct c {
    double x;
    int d;
    double r;
  };
  // 1.005 is held in binary as slightly less, and 1.005 * 100 gives 100.49999999999999, yet the
  // result has to be 1.01. Simply scaling and rounding would give 1.
  for (const c& k : {c{2.5, 0, 3}, c{-2.5, 0, -3}, c{0.5, 0, 1}, c{2.675, 2, 2.68}, c{1.005, 2, 1.01},
                     c{2.4, 0, 2}, c{1234567890.2, 0, 1234567890}, c{5, 12, 5},
                     c{123456.25, 1, 123456.3}})
    EXPECT_DOUBLE_EQ(roundhalfaway(k.x, k.d), k.r) << k.x << " to " << k.d;
  // wholepart goes down to the next lower integer, fixpart cuts towards zero; they differ for
  // negative fractions only.
  EXPECT_EQ(wholepart(-1.5), -2);
  EXPECT_EQ(fixpart(-1.5), -1);
}

TEST(basicIntegers, divisionAndRemainderSigns) {
  EXPECT_EQ(intdiv(7, 2), 3);
  EXPECT_EQ(intdiv(-7, 2), -3);
  // The quotient is cut towards zero and the remainder takes the dividend's sign: -7 = -3 * 2 - 1.
  EXPECT_EQ(intmod(-7, 2), -1);
  EXPECT_EQ(intmod(7, -2), 1);
  EXPECT_EQ(intdiv(5, 0), 0);
}

TEST(basicFormat, masks) {
  struct c {
    double x;
    const char* m;
    const char* t;
  };
  // A # prints no padding zero, so 0 under "#####" is empty, while a 0 in the mask forces its
  // digit. Digits beyond the mask's width are kept, and a value that rounds to nothing loses its
  // minus sign too.
  for (const c& k : {c{48, "#####", "48"}, c{0, "#####", ""}, c{0.4, "#####", ""}, c{12.5, "#####", "13"},
                     c{123456, "#####", "123456"}, c{-7.5, "#####", "-8"}, c{-0.2, "#####", ""},
                     c{0.8, "######.0", ".8"}, c{10.0495, "######.0", "10.0"}, c{0, "######.0", ".0"},
                     c{0.25, "######.0", ".3"}, c{1.2345, "#.000", "1.235"}, c{0.5, "#.000", ".500"},
                     c{1234.5678, "#.000", "1234.568"}, c{0, "0.00", "0.00"}, c{0.005, "0.00", "0.01"},
                     c{-1.5, "0.00", "-1.50"}, c{0.5, "#####.#####", ".5"}, c{12, "#####.#####", "12."},
                     c{1234567, "#,###", "1,234,567"}, c{1e9 + 0.4, "#", "1000000000"}})
    EXPECT_EQ(formatmask(k.x, k.m), k.t) << k.x << " with " << k.m;
}

TEST(basicPrint, leadingBlankOfPositiveNumbers) {
  struct c {
    double x;
    const char* s;
  };
  // numstr puts a blank where the sign would stand and drops the zero before the point; numtext
  // does neither.
  for (const c& k : {c{5, " 5"}, c{-5, "-5"}, c{0, " 0"}, c{0.5, " .5"}, c{-0.5, "-.5"}, c{1.25, " 1.25"},
                     c{1e20, " 1E+20"}, c{0.00001, " 1E-05"}, c{1.0 / 3, " .333333333333333"}})
    EXPECT_EQ(numstr(k.x), k.s) << k.x;
  EXPECT_EQ(numtext(0.5), "0.5");
  EXPECT_EQ(numtext(42), "42");
  // Whole numbers either side of the longest that prints as plain digits.
  for (const c& k : {c{-0.0, "0"}, c{-42, "-42"}, c{999999999999999.0, "999999999999999"},
                     c{-999999999999999.0, "-999999999999999"}, c{1e15, "1E+15"}, c{-1e15, "-1E+15"}})
    EXPECT_EQ(numtext(k.x), k.s) << k.x;
}

TEST(basicText, oneBasedPositions) {
  EXPECT_EQ(instr("ABCABC", "C"), 3u);
  // The search starts at position 4, but the result still counts from the start of the text.
  EXPECT_EQ(instr("ABCABC", "C", 4), 6u);
  EXPECT_EQ(instr("ABC", "X"), 0u);
  EXPECT_EQ(instrrev("ABCABC", "B"), 5u);
  EXPECT_EQ(mid("ABCDE", 2, 3), "BCD");
  EXPECT_EQ(mid("ABC", 5), "");
  EXPECT_EQ(left("ABC", 5), "ABC");
  EXPECT_EQ(left("ABC", -1), "");
  EXPECT_EQ(right("ABC", 2), "BC");
  // Case changes also cover accented letters held as one byte, E9 and C9 here.
  EXPECT_EQ(ucase("ab\xE9"), "AB\xC9");
  EXPECT_EQ(lcase("AB\xC9"), "ab\xE9");
  EXPECT_EQ(padright("ab", 4), "ab  ");
  EXPECT_EQ(padright("abcdef", 4), "abcd");
  EXPECT_EQ(padleft("ab", 4), "  ab");
  // Text that is too long loses its left end here, whereas padright cuts the right.
  EXPECT_EQ(padleft("abcdef", 4), "cdef");
  EXPECT_EQ(trimblanks("  a b  "), "a b");
}
