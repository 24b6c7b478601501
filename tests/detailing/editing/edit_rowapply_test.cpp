// Typed rows through the row apply: the frame, the change test, the shorthands and the
// size, length, labor and coating stages, in both length units.
#include "detailing/programhooks.h"
#include "detailing/edit_support.h"

#include "store/barlistfiles.h"

namespace edittest {
namespace {

// Quantity, size and length are typed in turn, and the weight can only be worked out once all
// three are there.
TEST_F(editscreen, straightBarTypedOnTheEmptyRowGetsItsLengthAndWeight) {
  openjob();
  const int n = detailing::dg.n();
  // The last line is used if it is still blank, otherwise the one after it, so the test does not
  // depend on how the release opens.
  const int i = core::isblanktext(line(n).szgr) && line(n).qty == 0 ? n : n + 1;
  type(i, cqty, "12");
  EXPECT_EQ(line(i).qty, 12);
  type(i, csize, "5");
  EXPECT_EQ(core::trimvariant(line(i).szgr), "5");
  type(i, ctag, "20-00");
  // 20 feet x 12 x 4 quarter inches.
  EXPECT_EQ(line(i).taglen, 960);
  // 12 bars of 20 feet at 1.043 lb/ft.
  EXPECT_EQ(line(i).lineweightlbs, 250);
  EXPECT_EQ(cell(i, ctag), "20-00");
  EXPECT_NE(detailing::eds.totalweighttext.find("250 lbs"), std::string::npos) << detailing::eds.totalweighttext;
  EXPECT_NE(detailing::eds.releasechanged, 0);
}

// In a metric job the stored length is the millimetres themselves, not quarter inches. The line
// weight stays in pounds and only the total is shown in kg.
TEST_F(editscreen, metricStraightBarKeepsMillimetres) {
  openjob("M");
  ASSERT_NE(settings::gs.ismetriclengths, 0);
  type(1, cqty, "4");
  type(1, csize, "5");
  type(1, ctag, "6096");
  EXPECT_EQ(line(1).taglen, 6096);
  EXPECT_EQ(cell(1, ctag), "6096");
  // 4 x 20 ft x 1.043 lb/ft.
  EXPECT_EQ(line(1).lineweightlbs, 83);
  EXPECT_NE(detailing::eds.totalweighttext.find(" kg"), std::string::npos) << detailing::eds.totalweighttext;
}

// A wrong cut length is planted by hand. It survives only if typing the same quantity again stops
// before the later stages.
TEST_F(editscreen, unchangedCellEndsTheCallWithoutStages) {
  openjob();
  type(1, cqty, "8");
  type(1, csize, "5");
  line(1).cutlen = 123;  // a stage would bring this back in line
  EXPECT_FALSE(detailing::Zcellchanged("8", 1, cqty));
  type(1, cqty, "8");
  EXPECT_EQ(line(1).cutlen, 123);
  // A product equal to the quantity is still a change of text.
  EXPECT_TRUE(detailing::Zcellchanged("4x2", 1, cqty));
  // The rest shows how the text is judged. Shorthands such as 12D count as a change, an empty text
  // equals a dimension of 0, column 9 never reports a change for this text, and a row past the
  // last line always counts as changed here.
  EXPECT_TRUE(detailing::Zcellchanged("Q", 1, cqty));
  EXPECT_TRUE(detailing::Zcellchanged("12D", 1, dimcol('A')));
  EXPECT_TRUE(detailing::Zcellchanged("S90", 1, dimcol('A')));
  EXPECT_FALSE(detailing::Zcellchanged("", 1, dimcol('A')));
  EXPECT_FALSE(detailing::Zcellchanged("anything", 1, 9));
  EXPECT_TRUE(detailing::Zcellchanged("1", detailing::dg.n() + 1, cqty));
}

TEST_F(editscreen, lengthShorthandsInTagLength) {
  openjob();
  type(1, cqty, "1");
  type(1, csize, "5");
  // Twelve #5 diameters are 7.5 inches, up to the whole inch.
  type(1, ctag, "12D");
  EXPECT_EQ(line(1).taglen, 8 * 4);
  EXPECT_EQ(cell(1, ctag), core::trimvariant(core::formatlength(32)));
  // The minus sign does not make the length negative: -6I is stored as 6 inches, 24 quarters.
  type(1, ctag, "-6I");
  EXPECT_EQ(line(1).taglen, 6 * 4);
  type(2, cqty, "3");
  // Two dots take the value of the same column from the line above, here first the size and then
  // the tag length.
  type(2, csize, "..");
  EXPECT_EQ(core::trimvariant(line(2).szgr), "5");
  type(2, ctag, "..");
  EXPECT_EQ(line(2).taglen, 24);
}

// A refusal does two things: it blanks the field and sets the flag that cancels the next leave.
TEST_F(editscreen, sizeNotKnownIsRefusedAndCleared) {
  openjob();
  type(1, cqty, "1");
  dialogs->expectmsgbox("Material Code ZZ           Not Found");
  type(1, csize, "zz");
  EXPECT_TRUE(core::isblanktext(line(1).szgr));
  EXPECT_NE(detailing::dg.cancelnextleave, 0);
}

// The tag length follows from the dimensions alone, while the deduction for the bends depends on
// the bar size. A new size must therefore move only the cut length.
TEST_F(editscreen, bentLineGettingANewSizeHasItsCutLengthRecomputed) {
  openjob();
  type(1, cqty, "2");
  type(1, csize, "6");
  type(1, ctyp, "17");
  type(1, dimcol('B'), "1-00");
  type(1, dimcol('C'), "5-061");
  type(1, dimcol('D'), "1-00");
  const std::int32_t tag = line(1).taglen;
  EXPECT_EQ(tag - line(1).cutlen, 16);  // two 90-degree bends of #6
  // The smaller bar has a smaller deduction, so the gap falls below 16 quarters, which is 4
  // inches.
  type(1, csize, "4");
  EXPECT_EQ(line(1).taglen, tag);
  EXPECT_LT(tag - line(1).cutlen, 16);
}

TEST_F(editscreen, weightEntryGivesTheTagLength) {
  struct cas {
    const char* lenim;
    const char* text;
    std::int32_t tag;
  };
  // 1043 lb of #5 (1.043 lb/ft) are 1000 feet.
  for (const cas& c : {cas{"I", "W1043", 48000}, cas{"I", "W1043K", 105820}, cas{"M", "W1043", 304800},
                       cas{"I", "W20000", 0}}) {
    SCOPED_TRACE(std::string(c.lenim) + " " + c.text);
    // The length unit is chosen when the job is opened, so each case starts again from a fresh
    // grid state.
    detailing::resetgridstate();
    detailing::installprogramhooks();  // as the program installs them, once
    ASSERT_TRUE(detailing::formloadsub());
    openjob(c.lenim, std::string("W") + c.lenim);
    type(1, cqty, "1");
    type(1, csize, "5");
    type(1, ctag, c.text);
    EXPECT_EQ(line(1).taglen, c.tag);
  }
}

TEST_F(editscreen, laborAndCoatingAreChecked) {
  openjob();
  type(1, cqty, "1");
  type(1, csize, "5");
  dialogs->expectmsgbox("Labor Code QQ Not Found");
  type(1, 2, "QQ");
  EXPECT_TRUE(core::isblanktext(line(1).lab));
  // The coating column is looked up rather than written as a number, unlike the labor column 2
  // above.
  const int ep = detailing::Epcolindex();
  type(1, ep, "g");
  EXPECT_EQ(core::trimvariant(line(1).ep), "GA");
  dialogs->expectmsgbox("ZQ is Not a Valid EP Field entry");
  type(1, ep, "ZQ");
  EXPECT_TRUE(core::isblanktext(line(1).ep));
  const auto& t = dialogs->transcript();
  ASSERT_FALSE(t.empty());
  // The last transcript entry is the refusal, and its text must name the rejected value.
  EXPECT_NE(t.back().find("[ZQ is Invalid]"), std::string::npos) << t.back();
}

TEST_F(editscreen, quantityFormulaAndRecutColumns) {
  openjob();
  // A formula may give a fraction: 3 + 2.5 = 5.5 goes up to 6 bars.
  type(1, cqty, "3+2.5");
  EXPECT_EQ(line(1).qty, 6);
  // Both fields are filled first, so the zeros afterwards show that the R in column 41 cleared
  // them.
  line(1).k9 = 5;
  line(1).rcshoplen = 99;
  type(1, 41, "R");
  EXPECT_EQ(line(1).k9, 0);
  EXPECT_EQ(line(1).rcshoplen, 0);
  type(1, 42, "7");
  EXPECT_EQ(core::trimvariant(line(1).rccode), "I");
}

// A line with a function code does not take a typed quantity. The stored 4 stays, and the cell
// must show it again in place of the 9.
TEST_F(editscreen, functionLineRefusesItsBarColumns) {
  openjob();
  line(1).code = core::padright("GRID", 4);
  line(1).qty = 4;
  type(1, cqty, "9");
  EXPECT_EQ(line(1).qty, 4);
  EXPECT_EQ(cell(1, cqty), "4");
}

TEST_F(editscreen, convertingAValidBarLineAsksFirst) {
  openjob();
  for (int i = 1; i <= 3; ++i) {
    type(i, cqty, "2");
    type(i, csize, "5");
  }
  dialogs->expectmsgbox("convert this valid bar line into a Function code line", platform::resno);
  type(2, 11, "GRID");
  EXPECT_TRUE(core::isblanktext(line(2).code));
  // The first line is not asked about.
  type(1, 11, "GRID");
  EXPECT_EQ(core::trimvariant(line(1).code), "GRID");
}

// Here LL is typed in the code column. The copy takes the bar data but gets the next line number
// and no callout.
TEST_F(editscreen, llCopiesTheLineAbove) {
  openjob();
  type(1, cqty, "2");
  type(1, csize, "5");
  type(1, ctag, "10-00");
  line(1).callno = 4;
  type(2, 11, "LL");
  EXPECT_EQ(line(2).qty, 2);
  EXPECT_EQ(line(2).taglen, 480);
  EXPECT_EQ(line(2).callno, 0);
  EXPECT_EQ(line(2).line, line(1).line + 1);
}

TEST_F(editscreen, savedAndReopenedLinesAreAsTyped) {
  openjob();
  type(1, cqty, "12");
  type(1, csize, "5");
  type(1, ctag, "20-00");
  // The whole packed record is compared, so a field lost on the way to disk and back shows up even
  // if no check names it. It has to be taken before the release is left.
  const std::string packed = store::packbarline(line(1));
  ASSERT_TRUE(detailing::savebarlst());
  ASSERT_TRUE(detailing::leavingreleasesub());
  ASSERT_TRUE(detailing::openrelease("24", "24-1"));
  EXPECT_EQ(store::packbarline(line(1)), packed);
}

}  // namespace
}  // namespace edittest
