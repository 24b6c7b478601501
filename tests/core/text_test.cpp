/*
 * Checks the text helpers of core: trimming, comparing, replacing, splitting, digit filters, swaps
 * and the packing of short texts into a number. Most tests are tables of calls with their expected
 * results, chosen at the edges where blanks, NULs, empty texts or missing parts change the answer.
 * One test runs the same texts through store::fixedtext and std::string and requires equal answers
 * from both. Split results are counted from 1, so their arrays carry an extra element 0.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace core;
using namespace std::string_literals;

namespace {
// Built by count, since a plain literal holding one NUL would convert to an empty string.
const std::string nul(1, '\0');
}

TEST(textTrim, nulsOnlyGoWhereTheyStandAtTheEdge) {
  EXPECT_EQ(trimvariant(std::optional<std::string>()), "");
  // The blank in front goes, but the NUL it uncovers stays; the NUL at the end goes.
  EXPECT_EQ(trimvariant(" "s + nul + "A" + nul), nul + "A");
  EXPECT_EQ(trimleftnulsandblanks(nul + nul + "  A "), "A ");
  // The tab is neither NUL nor blank, so trimming stops there and the blank before it survives.
  EXPECT_EQ(trimrightnulsandblanks("A \t" + nul + nul), "A \t");
  EXPECT_EQ(trimvariant("ABC  "s + nul + nul), "ABC");
}

TEST(textTrim, blankTest) {
  for (const std::string& t : {""s, "   "s, nul + nul + nul, " " + nul + " "})
    EXPECT_EQ(isblanktext(t), flagtrue) << "[" << t << "]";
  // One NUL between blanks still counts as blank, but two NULs with a blank between them do not.
  EXPECT_EQ(isblanktext(" " + nul + " " + nul + " "), flagfalse);
  EXPECT_EQ(isblanktext(" x "), flagfalse);
}

TEST(textCompare, ignoringCaseTrimsBothSides) {
  EXPECT_EQ(sametextignorecase(" abc", "ABC" + nul + nul), flagtrue);
  EXPECT_EQ(sametextignorecase("abc", "abd"), flagfalse);
  EXPECT_EQ(isnoneorblank(" none "), flagtrue);
  EXPECT_EQ(isnoneorblank(nul), flagtrue);
  EXPECT_EQ(isnoneorblank("NONE1"), flagfalse);
  EXPECT_EQ(normalizeyesno(" yes "), "Y");
  EXPECT_EQ(normalizeyesno("no"), "N");
  // An answer that is neither yes nor no comes back untouched, with its leading blank.
  EXPECT_EQ(normalizeyesno(" maybe"), " maybe");
}

// A record's own text trims, tests blank and compares exactly as the same text in a std::string.
TEST(textCompare, recordTextsAnswerAsTheirStrings) {
  using namespace std::string_literals;
  // The s suffix keeps the NULs inside a literal; without it the text would end at the first one.
  // The last text is longer than both record widths used below.
  const std::vector<std::string> texts = {
      "", "  ", "\0\0\0"s, " ab ", "AB", "ab\0\0"s, "\0 ab"s, " a\0 "s, "a b", "ab  \0"s, "x", "LONGER THAN EIGHT"};
  for (const std::string& a : texts) {
    store::fixedtext<8> fa;
    fa = a;
    EXPECT_EQ(core::trimvariant(fa), core::trimvariant(a)) << a;
    EXPECT_EQ(core::isblanktext(fa), core::isblanktext(a)) << a;
    for (const std::string& b : texts) {
      store::fixedtext<5> fb;
      fb = b;
      const core::flag same = core::sametextignorecase(a, b);
      // Both sides as record texts, then one side at a time, so each mix of argument types is held
      // to the plain string answer.
      EXPECT_EQ(core::sametextignorecase(fa, fb), same) << a << "|" << b;
      EXPECT_EQ(core::sametextignorecase(fa, b), same) << a << "|" << b;
      EXPECT_EQ(core::sametextignorecase(a, fb), same) << a << "|" << b;
    }
  }
}

TEST(textReplace, rules) {
  // The replacement contains the searched quote itself, and must not be replaced again.
  EXPECT_EQ(replaceall("it's", "'", "''"), "it''s");
  EXPECT_EQ(replaceall("a'b'c", "'", "''"), "a''b''c");
  // Replacing the inner ab gives aab, whose newly formed ab is replaced too, leaving aa.
  EXPECT_EQ(replaceall("aabb", "ab", "a"), "aa");
  EXPECT_EQ(replaceall("abc", "", "x"), "abc");
  EXPECT_EQ(replaceall("abc", "b", "b"), "abc");
  EXPECT_EQ(replaceall("1,2,,3", ",", ""), "123");
  EXPECT_EQ(replaceallbyref("xZtox", "Zto", "Sto"), "xStox");
}

TEST(textReplace, aReplacementThatKeepsFormingOccurrencesStops) {
  // Each replacement forms a new "ba" with its neighbours; the loop must still end.
  std::string r = replaceall("bba", "ba", "aabb");
  // Only the return with some text is required; where the replacing stops is left open.
  EXPECT_FALSE(r.empty());
}

TEST(textCount, overlappingOccurrencesCount) {
  // The matches start at the first and second a, so they share the middle one.
  EXPECT_EQ(countoccurrences("aaa", "aa"), 2);
  EXPECT_EQ(countoccurrences("a,b,c,", ","), 3);
  EXPECT_EQ(countoccurrences("abc", "x"), 0);
  EXPECT_EQ(countoccurrences("abc", ""), 0);
}

TEST(textQuotes, rules) {
  EXPECT_EQ(fieldtextnoquotes("\"a\"b\""), "ab");
  EXPECT_EQ(stripquotes("\"ab\""), "ab");
  // Two quotes with nothing between them stay, as does a quote on one side only.
  EXPECT_EQ(stripquotes("\"\""), "\"\"");
  EXPECT_EQ(stripquotes("\"ab"), "\"ab");
}

TEST(textSplit, keepsBlankPiecesAndStopsAtAnEmptyField) {
  std::vector<std::string> a(21);
  std::int16_t n = -1;
  splittextintoarray(",", "A, ,B", a, n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(a[1], "A");
  EXPECT_EQ(a[2], " ");
  EXPECT_EQ(a[3], "B");
  splittextintoarray(",", "A,,B", a, n);
  // The empty field ends the split, so B is not reached; the single blank above was a piece of its
  // own.
  EXPECT_EQ(n, 1);
  splittextintoarray(",", "  ", a, n);
  EXPECT_EQ(n, 0);
  splittextintoarray("|", "x|y", a, n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(a[2], "y");
}

TEST(textSplit, atMostTwentyAndSmallArraysCountWithoutStoring) {
  std::string many;
  for (int i = 1; i <= 25; ++i) many += std::to_string(i) + ",";
  std::vector<std::string> a(21);
  std::int16_t n = 0;
  splittextintoarray(",", many, a, n);
  EXPECT_EQ(n, 20);
  EXPECT_EQ(a[20], "20");
  std::vector<std::string> small(3);
  splittextintoarray(",", "a,b,c,d", small, n);
  // The array has room for pieces 1 and 2; the count still reports all four.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(small[2], "b");
}

TEST(textSplit, commaListSkipsBlanksAndRefusesOverflow) {
  std::vector<std::string> a(21);
  std::int16_t n = 0;
  splitcommalist("A, ,B", a, n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(a[1], "A");
  EXPECT_EQ(a[2], "B");
  splitcommalist("A,,B", a, n);
  // Blank pieces are skipped, but an empty one still ends the list.
  EXPECT_EQ(n, 1);
  std::vector<std::string> small(3);
  // The third piece has no element, and here that throws instead of being counted.
  EXPECT_THROW(splitcommalist("a,b,c", small, n), std::out_of_range);
}

TEST(textCommaField, rules) {
  EXPECT_EQ(commafield("A,B,C", 3), "C");
  EXPECT_EQ(commafield("A,B,C", 2), "B");
  EXPECT_EQ(commafield("A,B", 3), "");
  EXPECT_EQ(commafield("A,B", 0), "");
  // The apostrophe is dropped from the returned field.
  EXPECT_EQ(commafield("O'NEIL,X", 1), "ONEIL");
  EXPECT_EQ(commafield("A,B, ", 3), " ");
  EXPECT_EQ(commafield(" A ,B", 1), " A ");
  // A list that is blank as a whole has no fields, though a blank last field was returned as it is
  // above.
  EXPECT_EQ(commafield("   ", 1), "");
}

TEST(textDigits, rules) {
  EXPECT_EQ(isdigitchar("0"), flagtrue);
  EXPECT_EQ(isdigitchar("9"), flagtrue);
  EXPECT_EQ(isdigitchar("A"), flagfalse);
  EXPECT_EQ(isdigitchar("/"), flagfalse);
  // This character is negative where char is signed, so the test also covers codes outside ASCII.
  EXPECT_EQ(isdigitchar("\xB2"), flagfalse);  // superscript two is not a digit
  EXPECT_EQ(startswithnondigit("  "), flagfalse);
  EXPECT_EQ(startswithnondigit(" A1"), flagtrue);
  EXPECT_EQ(startswithnondigit(" 1A"), flagfalse);
  EXPECT_EQ(fromfirstdigit(" AB12C "), "12C");
  EXPECT_EQ(fromfirstdigit(" ABC "), "ABC");
  EXPECT_EQ(uptolastdigit("12AB"), "12");
  // A last digit in the very first place does not cut the text, unlike the 12 above.
  EXPECT_EQ(uptolastdigit("5AB"), "5AB");
  EXPECT_EQ(uptolastdigit("A1B2C  "s + nul), "A1B2");
  EXPECT_EQ(digitsonly("#4-1/2x"), "412");
  EXPECT_EQ(numericcharsonly("a1b2"), "12");
  EXPECT_EQ(isalldigits("0123"), flagtrue);
  EXPECT_EQ(isalldigits(" 12"), flagfalse);
  EXPECT_EQ(isalldigits("1 2"), flagfalse);
  EXPECT_EQ(isalldigits(""), flagfalse);
}

TEST(textKeys, navigationKeys) {
  for (int k : {13, 33, 34, 35, 36, 38, 40, 45, 46})
    EXPECT_EQ(isnavigationkey(static_cast<std::int16_t>(k)), flagtrue) << k;
  // 37 and 39 lie between accepted codes, so the accepted set is not one plain range.
  for (int k : {37, 39, 9, 27, 0})
    EXPECT_EQ(isnavigationkey(static_cast<std::int16_t>(k)), flagfalse) << k;
}

TEST(textFormatting, rightAlignAndPluralAndLeftBounded) {
  // The padded text is trimmed to 12 and filled on the left to seven characters; a bare 12 is
  // returned as it is.
  EXPECT_EQ(rightalign7chars("  12      "), "     12");
  EXPECT_EQ(rightalign7chars("12"), "12");
  EXPECT_EQ(rightalign7chars("12345678"), "12345678");
  EXPECT_EQ(pluralsuffix(1), "");
  EXPECT_EQ(pluralsuffix(0), "s");
  EXPECT_EQ(pluralsuffix(2), "s");
  EXPECT_EQ(leftbounded("abc", 0), "");
  EXPECT_EQ(leftbounded("abc", -3), "");
  EXPECT_EQ(leftbounded("abc", 2), "ab");
  EXPECT_EQ(leftbounded("abc", 9), "abc");
}

TEST(textSwap, exchanges) {
  double a = 1, b = 2;
  swapdoubles(a, b);
  EXPECT_EQ(a, 2);
  std::string s = "x", t = "y";
  swapstrings(s, t);
  EXPECT_EQ(s, "y");
  std::int16_t i = 1, j = 2;
  swapintegers(i, j);
  EXPECT_EQ(i, 2);
  std::int32_t l = 1, m = 2;
  swaplongs(l, m);
  EXPECT_EQ(m, 1);
}

TEST(textPacking, encodeAndDecode) {
  // Letters are raised to capitals and each character gives two decimal digits of its code: A is
  // 65 and B is 66, so ab packs to 6566.
  EXPECT_EQ(encodecharcodes("ab"), 6566);
  EXPECT_EQ(encodecharcodes("A1"), 6549);
  EXPECT_EQ(decodecharcodes(6566), "AB");
  EXPECT_EQ(decodecharcodes(0), "");
  EXPECT_EQ(encodecharcodes(" ab" + nul), 6566);
  // Only the last four characters of a longer text fit.
  EXPECT_EQ(encodecharcodes("VWXYZ"), encodecharcodes("WXYZ"));
  EXPECT_EQ(decodecharcodes(encodecharcodes("rel1")), "REL1");
  // These texts have no small letters and at most four characters, so packing loses nothing.
  for (const std::string& t : {"A"s, "B7"s, "ZZZ"s, "#3-X"s})
    EXPECT_EQ(decodecharcodes(encodecharcodes(t)), t);
}
