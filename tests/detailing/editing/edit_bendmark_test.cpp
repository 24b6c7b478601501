// Bend types, marks, lines with the same mark, dimensions and the fields from the line above,
// typed through the row apply with the questions answered by the dialog script.
#include "detailing/programhooks.h"
#include "detailing/edit_support.h"

#include "settings/parms.h"

namespace edittest {
namespace {

TEST_F(editscreen, bendTypeNamesAndDitto) {
  openjob();
  struct cas {
    const char* typed;
    const char* stored;
  };
  // 60 and 60A lie in no letter range and keep their digits.
  for (const cas& c : {cas{"51", "S1"}, cas{"51a", "S1A"}, cas{"519", "S19"}, cas{"617", "T17"}, cas{"61B", "T1B"},
                       cas{"37", "37"}, cas{"T3", "T3"}, cas{"60", "60"}, cas{"60A", "60A"}, cas{"1/7", "17"}}) {
    SCOPED_TRACE(c.typed);
    type(1, ctyp, c.typed);
    EXPECT_EQ(core::trimvariant(line(1).typ), c.stored);
  }
  type(1, ctyp, "17");
  type(2, ctyp, ".");
  EXPECT_EQ(core::trimvariant(line(2).typ), "17");
  // On the first line the dot is not copied; cleaning leaves a straight bar.
  type(1, ctyp, ".");
  EXPECT_TRUE(core::isblanktext(line(1).typ));
}

TEST_F(editscreen, newBendTypeErasesTheDimensionsAndResetsLengths) {
  openjob();
  type(1, cqty, "1");
  type(1, csize, "5");
  type(1, ctyp, "17");
  type(1, dimcol('B'), "1-00");
  type(1, dimcol('C'), "4-00");
  type(1, dimcol('D'), "1-00");
  ASSERT_GT(line(1).taglen, 0);
  type(1, ctyp, "2");
  EXPECT_EQ(line(1).dim[dimslot('C')], 0);
  // With setup line 181 a typed tag length stays.
  settings::gs.parmsline181 = -1;
  type(1, ctyp, "");
  type(1, ctag, "8-00");
  type(1, ctyp, "1");
  EXPECT_EQ(line(1).taglen, 384);
}

TEST_F(editscreen, typeTwelveWithDimensionsSolvesTagAndCut) {
  openjob();
  type(1, cqty, "6");
  type(1, csize, "6");
  type(1, ctyp, "17");
  type(1, dimcol('B'), "1-00");
  type(1, dimcol('C'), "5-061");
  type(1, dimcol('D'), "1-00");
  EXPECT_EQ(line(1).dim[dimslot('C')], (5 * 12 + 6) * 4 + 1);
  EXPECT_EQ(line(1).taglen, core::roundtowholeinchifset(7 * 48 + 6 * 4 + 1));
  EXPECT_EQ(line(1).taglen - line(1).cutlen, 16);
  EXPECT_GT(line(1).lineweightlbs, 0);
}

TEST_F(editscreen, markAgainstSizeAnswers) {
  struct cas {
    const char* answer;
    const char* mark;
    const char* size;
  };
  for (const cas& c : {cas{"M", "501", "5"}, cas{"S", "601", "6"}, cas{"Y", "601", "5"}}) {
    SCOPED_TRACE(c.answer);
    detailing::resetgridstate();
    detailing::installprogramhooks();  // as the program installs them, once
    ASSERT_TRUE(detailing::formloadsub());
    openjob("I", std::string("M") + c.answer);
    type(1, cqty, "1");
    type(1, csize, "5");
    dialogs->expectinput("Mark 601 does not match size 5", c.answer);
    type(1, cmark, "601");
    EXPECT_EQ(core::trimvariant(line(1).mark), c.mark);
    EXPECT_EQ(core::trimvariant(line(1).szgr), c.size);
  }
  // Mark checking stays off after Y.
  EXPECT_EQ(settings::gs.parmsline14, 0);
  type(1, cmark, "701");
  EXPECT_EQ(core::trimvariant(line(1).mark), "701");
}

TEST_F(editscreen, markRefusedWithNoOrCancelIsErased) {
  openjob();
  type(1, cqty, "1");
  type(1, csize, "5");
  dialogs->expectinput("does not match size", "X").expectinput("does not match size", "");
  dialogs->expectmsgbox("Erasing invalid mark 601      You must re-enter mark!");
  type(1, cmark, "601");
  EXPECT_TRUE(core::isblanktext(line(1).mark));
  EXPECT_NE(detailing::dg.cancelnextleave, 0);
  // Sizes above 9 compare two digits.
  type(1, csize, "11");
  type(1, cmark, "1101");
  EXPECT_EQ(core::trimvariant(line(1).mark), "1101");
}

TEST_F(editscreen, nextMarkShorthand) {
  openjob();
  type(1, cqty, "1");
  type(1, csize, "5");
  type(1, cmark, "N");
  EXPECT_EQ(core::trimvariant(line(1).mark), "501");
}

TEST_F(editscreen, copyFromALineWithTheSameMark) {
  openjob();
  type(1, cqty, "2");
  type(1, csize, "5");
  type(1, ctag, "10-00");
  type(1, cmark, "501");
  type(1, cnote, "TOP");
  type(2, cqty, "7");
  type(2, cnote, "BOT");
  settings::gs.parmsline51 = -1;
  dialogs->expectmsgbox("Copy from Line # 1?", platform::resyes);
  type(2, cmark, "501");
  EXPECT_EQ(line(2).taglen, 480);
  EXPECT_EQ(core::trimvariant(line(2).szgr), "5");
  EXPECT_EQ(line(2).qty, 7);
  EXPECT_EQ(core::trimvariant(line(2).comment), "BOT");
  EXPECT_NE(detailing::dg.copiedfromsamemark, 0);
  const auto& t = dialogs->transcript();
  EXPECT_NE(t.back().find("[MARK 501]"), std::string::npos) << t.back();
  EXPECT_NE(t.back().find("LEN     10-00"), std::string::npos) << t.back();
  // Declined: nothing copied and the leave-line check must ask for a new mark.
  type(3, cqty, "1");
  type(3, csize, "5");
  dialogs->expectmsgbox("Copy from Line # 1?", platform::resno);
  type(3, cmark, "501");
  EXPECT_EQ(line(3).taglen, 0);
  EXPECT_NE(detailing::eds.mustchangemark, 0);
}

TEST_F(editscreen, editedBentMarkOffersToChangeTheMatchingLines) {
  openjob();
  for (int i = 1; i <= 3; ++i) {
    type(i, cqty, std::to_string(i));
    type(i, csize, "5");
    type(i, cmark, "B5");
    line(i).comment = core::padright("N" + std::to_string(i), 30);
  }
  settings::gs.parmsline120 = -1;
  dialogs->expectmsgbox("Change ALL data on EVERY OTHER LINE matching mark B5 to match LINE 2?", platform::resyes);
  type(2, ctyp, "17");
  for (int i : {1, 3}) {
    EXPECT_EQ(core::trimvariant(line(i).typ), "17");
    EXPECT_EQ(line(i).qty, i);
    EXPECT_EQ(core::trimvariant(line(i).comment), "N" + std::to_string(i));
  }
  EXPECT_EQ(detailing::eds.changedmatchingmark, core::padright("B5", 8));
  dialogs->expectmsgbox("Change ALL data", platform::resno).expectmsgbox("You must change the mark on LINE 2 NOW!!");
  type(2, ctyp, "2");
  EXPECT_EQ(core::trimvariant(line(2).mark), "Changeme");
  EXPECT_EQ(core::trimvariant(line(1).typ), "17");
}

TEST_F(editscreen, matchingMarkNoteChoice) {
  openjob();
  std::vector<store::barline> l(5);
  for (int i = 1; i <= 4; ++i) l[static_cast<std::size_t>(i)].mark = core::padright(i == 4 ? "a1" : "A1", 8);
  l[1].comment = core::padright("TOP", 30);
  l[3].comment = core::padright("top", 30);
  bool nonote = true;
  l[2].comment = core::padright("TOP", 30);
  EXPECT_EQ(detailing::choosematchingmarknote(2, l, nonote), "TOP");
  EXPECT_FALSE(nonote);
  l[2].comment = core::padright("", 30);
  dialogs->expectinput("1    TOP", "").expectinput("1    TOP", "3").expectinput("1    TOP", "1");
  EXPECT_EQ(detailing::choosematchingmarknote(2, l, nonote), "");
  EXPECT_TRUE(nonote);
  EXPECT_EQ(detailing::choosematchingmarknote(2, l, nonote), "");
  EXPECT_EQ(detailing::choosematchingmarknote(2, l, nonote), "TOP");
  EXPECT_FALSE(nonote);
  // The answer's leading digits choose: "1.5" is note 1, "-1" none.
  dialogs->expectinput("1    TOP", "1.5").expectinput("1    TOP", "-1");
  EXPECT_EQ(detailing::choosematchingmarknote(2, l, nonote), "TOP");
  EXPECT_EQ(detailing::choosematchingmarknote(2, l, nonote), "");
  EXPECT_TRUE(nonote);
}

TEST_F(editscreen, dimensionAngleAndArcRules) {
  openjob();
  type(1, cqty, "1");
  type(1, csize, "5");
  type(1, ctyp, "37");
  type(1, dimcol('R'), "2-00");
  // The solver then finds the arc too short for a 37.
  dialogs->expectmsgbox("ARCLENGTH UNDER HALF THE CIRCUMFERENCE");
  type(1, dimcol('A'), "90<");
  // 96 x 2 x 3.14159 x 90 / 360, whole part.
  EXPECT_EQ(line(1).dim[dimslot('B')], 150);
  type(2, cqty, "1");
  type(2, csize, "5");
  type(2, ctyp, "82A");
  type(2, dimcol('B'), "1-00");
  type(2, dimcol('H'), "150<");
  EXPECT_EQ(line(2).dim[dimslot('H')], 24);
  type(2, dimcol('H'), "90<");
  EXPECT_EQ(line(2).dim[dimslot('H')], 0);
}

TEST_F(editscreen, dimensionHoldMarksAndWholeLineReapply) {
  openjob();
  type(1, cqty, "1");
  type(1, csize, "5");
  type(1, ctyp, "17");
  type(1, dimcol('B'), "1-00H");
  EXPECT_EQ(line(1).dim[dimslot('B')], 48);
  EXPECT_EQ(line(1).holddims, 2 * 100);
  // One kind of mark on a line: the K mark replaces the H marks.
  type(1, dimcol('C'), "3-00K");
  EXPECT_EQ(line(1).holddims, -(3 * 100));
  type(1, dimcol('C'), "3-01");
  EXPECT_EQ(line(1).holddims, 0);
  type(1, dimcol('B'), "1-01H");
  EXPECT_EQ(line(1).holddims, 2 * 100);
  // 999 re-applies the line through dimension A without touching the marks.
  line(1).dim[dimslot('D')] = 48;
  line(1).taglen = 1;
  detailing::aroweditedperformallchanges(1, 999);
  EXPECT_EQ(line(1).holddims, 2 * 100);
  EXPECT_GT(line(1).taglen, 48 * 4);
}

TEST_F(editscreen, fieldsFromTheLineAboveAskAboutLine581Once) {
  openjob();
  type(1, cqty, "1");
  type(1, csize, "5");
  line(1).fab = "T ";
  line(1).req = 2;
  line(1).times = 3;
  int count = 3;
  detailing::resetarraytotallines(count);
  line(2).code = core::padright("C", 4);
  dialogs->expectmsgbox("intervening comment line will TURN OFF", platform::resno)
      .expectmsgbox("has just been set for you to: N");
  detailing::setsomefieldssameaslineabove(3);
  EXPECT_EQ(core::trimvariant(settings::parmsvalue(581)), "N");
  EXPECT_EQ(core::trimvariant(line(3).fab), "T");
  EXPECT_EQ(line(3).req, 2);
  EXPECT_EQ(line(3).times, 3);
  // Asked only once: the answer is kept.
  line(3) = store::barline{};
  detailing::setsomefieldssameaslineabove(3);
  EXPECT_EQ(line(3).times, 3);
}

// A range's own Rq and X, and the Rq of its generated lines (the runs it drew), are no
// multipliers a new line below takes over; the coating, F field and REL number still come.
TEST_F(editscreen, aNewLineTakesNoRqOrXFromARange) {
  openjob();
  struct row {
    const char* above;  // the line the new one is made under: the range line or its generated line
    std::int32_t req, times;
  };
  for (const row& r : {row{"range line", 0, 0}, row{"generated line", 0, 0}, row{"other function's line", 7, 2}}) {
    int count = 3;
    detailing::resetarraytotallines(count);
    const bool other = std::string(r.above) == "other function's line";
    line(1) = store::barline{};
    line(1).code = core::padright(other ? "LINE" : "RANG", 4);
    line(1).szgr = core::padright("5", 12);
    line(1).functiongroup = 5;
    line(1).req = 7;
    line(1).times = 2;
    line(1).fab = "T ";
    line(2) = line(1);
    line(2).code = core::padright("", 4);
    line(2).qty = 1;
    line(3) = store::barline{};
    const int made = std::string(r.above) == "range line" ? 2 : 3;
    if (made == 2) line(2) = store::barline{};
    detailing::setsomefieldssameaslineabove(made);
    EXPECT_EQ(line(made).req, r.req) << r.above;
    EXPECT_EQ(line(made).times, r.times) << r.above;
    EXPECT_EQ(core::trimvariant(line(made).fab), "T") << r.above;
  }
}

}  // namespace
}  // namespace edittest
