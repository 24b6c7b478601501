// The type and size tests against the plain readings they stand for.
#include "bending/types/typetext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bending/types/bendtypes.h"
#include "bending/types/shapes.h"
#include "bending/types/sizenumber.h"
#include "bending/types/state.h"
#include "core/state.h"
#include "core/text.h"
#include "support/tempdrive.h"
#include "units/sizes.h"

namespace {

// The tests add shapes and change size names in global state, so the globals are reset on both
// sides of each test.
class typetexttest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
};

// Mostly near misses of the listed types: blanks or a NUL on either side, lower case, one
// character more or less, and a byte outside ASCII. The NUL samples need an explicit length, or
// the text would stop at the NUL.
const std::vector<std::string>& sampletypes() {
  static const std::vector<std::string> types = {
      "", "T1", "T1A", "T1 ", " T1", "t1", std::string("T1\0", 3), std::string("\0T1", 3),
      "T", "1", "12A", "12", "S9E", "S9", "ABCDEFG", "ABCDEFGH", "ABCDEFGHI", "T1A2", "\xC9T1"};
  return types;
}

TEST_F(typetexttest, alistedtypematchesexactlythetextthatspellsit) {
  // Must hold the same types as the isoneof call below, because the expected answer is worked out
  // from this list.
  const std::vector<const char*> listed = {"T1", "T1A", "12A", "S9E", "ABCDEFG", "1"};
  for (const std::string& t : sampletypes()) {
    bool plain = false;
    // A std::string comparison counts the full length, so "T1" followed by a NUL is not equal to
    // "T1". isoneof must be just as strict and neither trim nor fold case.
    for (const char* c : listed) plain = plain || t == c;
    EXPECT_EQ(bending::isoneof(t, "T1", "T1A", "12A", "S9E", "ABCDEFG", "1"), plain)
        << "type [" << t << "]";
  }
  EXPECT_FALSE(bending::isoneof("", "T1"));
  EXPECT_TRUE(bending::isoneof("", ""));
}

// A linetype keeps the raw text beside its trimmed and upper-case forms and the number of its
// shape record. That number must be the same whether it comes from the table or from an index made
// beforehand.
TEST_F(typetexttest, alinetypeholdsitstextitstrimmedandfoldedformsanditsshape) {
  bending::shaperecord r;
  r.bendtype = "q7 ";
  bending::bs.shapes.push_back(r);
  const bending::shapesindex index;
  for (const std::string& text : {std::string(" Q7"), std::string("q7\0", 3), std::string("T1 ")}) {
    const bending::linetype t(text);
    EXPECT_EQ(t.text, text);
    EXPECT_EQ(t.trimmed, core::trimvariant(text));
    EXPECT_EQ(t.upper, core::ucase(core::trimvariant(text)));
    EXPECT_EQ(t.shaperecord, bending::shaperecordfortype(text)) << text;
    EXPECT_EQ(bending::linetype(text, index).shaperecord, t.shaperecord) << text;
  }
  // The table already has two entries after the reset, so the record added above is number 2.
  EXPECT_EQ(bending::linetype(" Q7").shaperecord, 2);
  // A text of blanks and NULs alone counts as blank.
  EXPECT_TRUE(bending::linetype(std::string(" \0 ", 3)).blank());
  EXPECT_FALSE(bending::linetype(" 1 ").blank());
}

TEST_F(typetexttest, sizenumbersasthelongreadinggivesthem) {
  core::buildfractionsizetable();
  // An octal escape takes at most three digits, so \0005 is a NUL followed by the character 5. The
  // lengths given count it that way.
  const std::vector<std::string> texts = {
      "5", "5           ", "  5 ", std::string("\0\0005  \0", 6), std::string("5\0 ", 3),
      std::string(" \0005", 3), "10", "0", "0005", "9999", "12345", "32001", "", "   ",
      "5 5", "+5", "-5", "3.5", "#5", "5D", "5E2", "5-60", "18J", "4S", "4s", "1/2\"",
      "1\"", "1 1/8\"", "#", "x5", "5x"};
  for (const std::string& t : texts)
    EXPECT_EQ(bending::sizenumberoftext(t), core::sizenumberfromtext(t)) << "size [" << t << "]";

  // An alternate name made only of digits is read through its table, as the long way does.
  core::crg.barsizetable[3][2] = "7";
  EXPECT_EQ(bending::sizenumberoftext("7"), core::sizenumberfromtext("7"));
  // Row 3 now lists "7" as a name, so the answer is the row number 3 and not the number the digit
  // spells.
  EXPECT_EQ(bending::sizenumberoftext("7"), 3);
  // Padded as names may be, on either side.
  core::crg.barsizetable[4][1] = std::string("\0 12 \0", 6);
  // "1" and "2" are tried too, because part of a name must not match the whole name "12".
  for (const std::string t : {"12", " 12", "12  ", "1", "2"})
    EXPECT_EQ(bending::sizenumberoftext(t), core::sizenumberfromtext(t)) << "size [" << t << "]";
  // Once "12" is a name in row 4, its digits are no longer taken at face value.
  EXPECT_NE(bending::sizenumberoftext("12"), 12);
}

TEST_F(typetexttest, astandardcodeanswerfollowstheshapestable) {
  // Asked twice before and after a shop defines the type: a remembered answer never hides the
  // shapes table.
  EXPECT_FALSE(bending::bendtypestandardcode("ZQ9"));
  // The repeat is the call that could be served from a remembered answer.
  EXPECT_FALSE(bending::bendtypestandardcode("ZQ9"));
  bending::shaperecord r;
  r.bendtype = "ZQ9";
  bending::bs.shapes.push_back(r);
  EXPECT_TRUE(bending::bendtypestandardcode("ZQ9"));
  // Taking the shape away must turn the answer back to false, so a true that came from the table
  // may not be kept either.
  bending::bs.shapes.pop_back();
  EXPECT_FALSE(bending::bendtypestandardcode("ZQ9"));

  // The remembered answers are those of the text itself, padding and all.
  struct c {
    std::string type;
    bool standard;
  };
  const c cases[] = {{"17 ", true}, {" 17", true}, {"48", true}, {"50", false}, {"T99", true},
                     {"LK9", true}, {std::string("T1\0", 3), true}, {"ZQ8", false}, {"", false}};
  // The second pass asks for texts already seen and must give the same answers. "T1" with a NUL
  // and "17" with a blank on either side stay standard both times.
  for (int pass = 0; pass < 2; ++pass)
    for (const c& k : cases) EXPECT_EQ(bending::bendtypestandardcode(k.type), k.standard) << k.type;
}

}  // namespace
