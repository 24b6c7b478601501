// The Qty column commands, copy and move of lines, varied lengths and the pop-up macro, applied
// to a small list through the row apply, with the calculators and generators as stand-ins.
#include "detailing/codeqty_support.h"
#include "detailing/calculators.h"
#include "detailing/gridactions.h"

namespace edittest {
namespace {

// The line the command is typed on only starts it: the range comes from the two questions, and the
// lines inside it get one shared nonzero number. Case and surrounding blanks do not matter, as "
// vset ", "VSET" and "vsetx" all work.
TEST_F(codeqtyscreen, varyGroupCommandsSetAndClearOneCommonNumber) {
  openjob();
  fill(5);
  dialogs->expectinput("Starting Line Number", "2").expectinput("Ending Line Number", "4");
  type(5, cqty, " vset ");
  const auto g = line(2).varygroup;
  EXPECT_NE(g, 0);
  EXPECT_EQ(line(3).varygroup, g);
  EXPECT_EQ(line(4).varygroup, g);
  EXPECT_EQ(line(1).varygroup, 0);
  EXPECT_EQ(line(5).varygroup, 0);
  EXPECT_EQ(line(5).qty, 0);
  // A second group never takes a number already used.
  dialogs->expectinput("Starting Line Number", "0").expectinput("Ending Line Number", "1");
  type(5, cqty, "VSET");
  EXPECT_NE(line(1).varygroup, 0);
  EXPECT_NE(line(1).varygroup, g);
  // Reversed range changes nothing; VSETX clears.
  dialogs->expectinput("Starting Line Number", "4").expectinput("Ending Line Number", "2");
  type(5, cqty, "VSETX");
  EXPECT_EQ(line(3).varygroup, g);
  dialogs->expectinput("Starting Line Number", "2").expectinput("Ending Line Number", "4");
  type(5, cqty, "vsetx");
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(line(i).varygroup, 0) << i;
}

// LL takes the line above and NL the line below. The copy overwrites the target but keeps the
// target's own line number and drops the callout number of the source.
TEST_F(codeqtyscreen, lineAboveAndBelowAreCopiedWithoutTheirCallout) {
  openjob();
  fill(4);
  line(1).callno = 3;
  line(3).callno = 4;
  type(2, cqty, "LL");
  EXPECT_EQ(core::trimvariant(line(2).mark), "A1");
  EXPECT_EQ(line(2).qty, 1);
  EXPECT_EQ(line(2).line, 2);
  EXPECT_EQ(line(2).callno, 0);
  type(2, cqty, "nl");
  EXPECT_EQ(core::trimvariant(line(2).mark), "A3");
  EXPECT_EQ(line(2).line, 2);
  EXPECT_EQ(line(2).callno, 0);
  // No line above line 1: the text is no command and the quantity is 0.
  type(1, cqty, "LL");
  EXPECT_EQ(core::trimvariant(line(1).mark), "A1");
  EXPECT_EQ(line(1).qty, 0);
}

// The steps build on each other: 12 survives the cancelled question, 7 comes from the bars
// calculator, and that 7 must then be what the next calculator is given to start from.
TEST_F(codeqtyscreen, calculatorsStartFromTheOldQuantity) {
  openjob();
  fill(2);
  line(1).qty = 12;
  // Starting at -1 makes the later check against 7 fail if the hook is never called.
  std::int32_t seen = -1;
  dialogs->expectinput("This will compute the total quantity of stock bars", "")
      .expectinput("This will compute the total quantity of stock bars", "20-00 , 0 , 7 , 20-00");
  type(1, cqty, "QS");  // cancelled: the old quantity stays
  EXPECT_EQ(line(1).qty, 12);
  type(1, cqty, "QS");  // 7 runs, each one stock bar
  EXPECT_EQ(line(1).qty, 7);

  // The hook plays the calculator window. It finds the old quantity in the shared total, and
  // whatever it leaves there becomes the quantity of the line. With the area question answered no,
  // the picked length must be 0.
  detailing::calculatorhooks.showqtycalc = [&] {
    seen = detailing::cq.qtycalctotalquantity;
    EXPECT_EQ(detailing::cq.qtycalcpickedlength, 0);
    detailing::cq.qtycalctotalquantity = 30;
  };
  dialogs->expectmsgbox("Pick Area from CAD Drawing?", platform::resno);
  type(1, cqty, "q");
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(line(1).qty, 30);
  detailing::codeqtyhooks.qtycalcpickarea = [](std::int32_t& l, std::int32_t& w) {
    l = 480;
    w = 240;
    return true;
  };
  // This hook leaves the total alone, so the 30 it was offered comes back as the quantity. It only
  // checks that the picked width arrived before the window opened.
  detailing::calculatorhooks.showqtycalc = [] { EXPECT_EQ(detailing::cq.qtycalcpickedwidth, 240); };
  dialogs->expectmsgbox("Pick Area from CAD Drawing?", platform::resyes);
  type(1, cqty, "Q");
  EXPECT_EQ(line(1).qty, 30);
  // The hooks are shared state that outlives the test body. Without this reset a later test could
  // run the expectation set above.
  detailing::resetcalculatorhooks();
}

// The row apply hands an entry beginning with "SS" to the multiplier columns' span and spacing
// before the Qty commands; the Qty column's own entry is driven directly.
TEST_F(codeqtyscreen, spanAndSpacingCountsTheBars) {
  openjob();
  fill(1);
  struct row {
    std::string answer;
    std::int32_t qty;
  };
  // A span of 10-0 at 1-0 has ten spaces and so eleven bars, and 12" reads the same as 1-0. A zero
  // spacing, or one wider than the span, gives 0. An answer lacking the span or the spacing leaves
  // the quantity as it was.
  for (const row& r : {row{"10-0,1-0", 11}, row{"10-0,0", 0}, row{"1-0,2-0", 0}, row{",12", 99}, row{"25-2,", 99},
                       row{"10-0,12\"", 11}}) {
    // No expected count comes to 99 by calculation, so a 99 afterwards means the line was not
    // touched.
    line(1).qty = 99;
    dialogs->expectinput("", r.answer);
    detailing::qtyspanspacing(1, "SS");
    EXPECT_EQ(line(1).qty, r.qty) << r.answer;
  }
  // Nine groups of 1@1 and the final R@1 make ten signs, one more than allowed, and the quantity
  // must stay.
  dialogs->expectinput("", "10-0,1@1,1@1,1@1,1@1,1@1,1@1,1@1,1@1,1@1,R@1")
      .expectmsgbox("Too many @ signs, 9 maximum");
  line(1).qty = 99;
  detailing::qtyspanspacing(1, "SS");
  EXPECT_EQ(line(1).qty, 99);
  // Span from two points picked in the drawing: 25 feet 2 inches is offered.
  int picks = 0;
  detailing::actionhooks.cadpickpoint = [&](detailing::point2d& p, const std::string&) {
    ++picks;
    p = {0, 0};
    return true;
  };
  // The second point comes through a different hook, which is also handed a point. The two lie 302
  // apart along x, which is 25 feet 2 inches.
  detailing::actionhooks.cadpickpointfull = [&](detailing::point2d& p, const std::string&, detailing::point2d) {
    ++picks;
    p = {302, 0};
    return true;
  };
  dialogs->expectinput("", "");
  detailing::qtyspanspacing(1, "SSP");
  EXPECT_EQ(picks, 2);
  // Stored lengths are whole quarter inches with the rest cut off: 302.9 x 4 = 1211.6 becomes
  // 1211.
  EXPECT_EQ(detailing::inchestostoredlength(302.9), 1211);
}

// The copies go in before the line the command is typed on, which moves down, and the source lines
// stay as they are.
TEST_F(codeqtyscreen, copyInsertsTheRangeWithFreshCallNumbers) {
  openjob();
  fill(4);
  line(1).callno = 1;
  line(2).callno = 1;
  // Only the target line gets this field, so finding it on a copy shows that it came from the
  // target and not from the source.
  line(4).fab = "T ";
  dialogs->expectinput("Enter start line, end line to Copy", "1,2").expectmsgbox("Copy Lines 1 thru 2 to Line 4",
                                                                                 platform::resyes);
  type(4, cqty, "'C");
  ASSERT_EQ(detailing::dg.n(), 6);
  EXPECT_EQ(marks(), (std::vector<std::string>{"A1", "A2", "A3", "A1", "A2", "A4"}));
  // Lines that shared a call number share a new one; the copies take the target's F field.
  EXPECT_EQ(line(4).callno, line(5).callno);
  // Number 1 still belongs to the source lines, so the copies must be given a higher one.
  EXPECT_GT(line(4).callno, 1);
  EXPECT_EQ(line(4).fab, "T ");
  EXPECT_EQ(line(1).callno, 1);
  // A single line without a call number gets one of its own.
  dialogs->expectinput("Enter start line", "3").expectmsgbox("Copy Lines 3 thru 3 to Line 1", platform::resyes);
  type(1, cqty, "c");
  ASSERT_EQ(detailing::dg.n(), 7);
  EXPECT_EQ(core::trimvariant(line(1).mark), "A3");
  EXPECT_GT(line(1).callno, line(5).callno);
}

// A move is refused when the target lies inside the range or when the range would split a callout.
// A refused move leaves the order of the lines alone.
TEST_F(codeqtyscreen, moveKeepsCalloutsWhole) {
  openjob();
  fill(6);
  dialogs->expectinput("to Move", "3,5").expectmsgbox("Not able to move these lines to line 4");
  type(4, cqty, "M");
  line(2).callno = 7;
  line(3).callno = 7;
  dialogs->expectinput("to Move", "3,4").expectmsgbox("Not able to move just part of existing callout # 7");
  type(6, cqty, "'m");
  EXPECT_EQ(marks(), (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5", "A6"}));
  dialogs->expectinput("to Move", "2,3").expectmsgbox("Move Lines 2 thru 3 to Line 6", platform::resyes);
  type(6, cqty, "'M");
  EXPECT_EQ(marks(), (std::vector<std::string>{"A1", "A4", "A5", "A2", "A3", "A6"}));
  // Unlike a copy, a move keeps the callout number.
  EXPECT_EQ(line(4).callno, 7);
}

// In "-10,2,5" the first number is taken off the Times of each source line, and each number after
// it makes one copy of the range with that Times value.
TEST_F(codeqtyscreen, multipleCopyLowersTheSourceTimes) {
  openjob();
  fill(3);
  // Both values lie above the decrease of 10, which leaves 2 and 1.
  line(1).times = 12;
  line(2).times = 11;
  dialogs->expectinput("For MULTIPLE COPIES", "MC")
      .expectinput("122,134 MC 5,3", "1,2 MC -10,2,5")
      .expectmsgbox("Note: This will decrease the Times value in the original lines by 10", platform::resyes);
  type(3, cqty, "C");
  // Two copies of two lines are added to the three there were: 3 + 2 x 2 = 7.
  ASSERT_EQ(detailing::dg.n(), 7);
  EXPECT_EQ(marks(), (std::vector<std::string>{"A1", "A2", "A1", "A2", "A1", "A2", "A3"}));
  EXPECT_EQ(line(1).times, 2);
  EXPECT_EQ(line(2).times, 1);
  EXPECT_EQ(line(3).times, 2);
  EXPECT_EQ(line(5).times, 5);
  EXPECT_NE(dialogs->transcripttext().find("Make 2 Copies of pre-existing lines 1 thru 2 To line 3"), std::string::npos);
  // A decrease not below every Times value is refused; no number at all copies nothing.
  dialogs->expectinput("For MULTIPLE", "MC").expectinput("MC", "1,2 MC -2,4").expectmsgbox("The Times value on line 1 is 2 Times");
  type(7, cqty, "C");
  // The same decrease of 2 brings no message about Times here, because no copy value follows it.
  dialogs->expectinput("For MULTIPLE", "MC").expectinput("MC", "1,2 MC -2");
  type(7, cqty, "C");
  EXPECT_EQ(detailing::dg.n(), 7);
}

// The two lines above the V line give the end lengths, and the generated lines replace all three.
TEST_F(codeqtyscreen, variedLengthsReplaceTheTwoLinesAndTheVLine) {
  openjob();
  fill(4);
  for (int i = 1; i <= 2; ++i) {
    // Blank marks and equal quantities make the two lines compatible.
    line(i).mark = core::padright("", 8);
    line(i).qty = 4;
  }
  // Lengths are held in quarter inches, so these are 5 feet and 10 feet.
  line(1).taglen = 240;
  line(2).taglen = 480;
  // A count of 1 is refused only after the order question, and then the whole set of questions
  // starts again.
  dialogs->expectinput("Enter TOTAL LINES", "1")
      .expectmsgbox("Shortest bars first", platform::resyes)
      .expectmsgbox("Your bar count must be at least 2!")
      .expectinput("Enter TOTAL LINES", "4,0-3")
      .expectmsgbox("Shortest bars first", platform::resno)
      .expectmsgbox("group towards SHORTER", platform::resyes);
  type(3, cqty, "v");
  // Three of the four lines go and four come in: 4 - 3 + 4 = 5.
  ASSERT_EQ(detailing::dg.n(), 5) << dialogs->transcripttext();
  // Four lines from the longest to the shortest.
  EXPECT_EQ(line(1).taglen, 480);
  EXPECT_EQ(line(4).taglen, 240);
  // Each length must be strictly shorter than the one before, so no two generated lines may be
  // equal.
  for (int i = 2; i <= 4; ++i) EXPECT_LT(line(i).taglen, line(i - 1).taglen) << i;
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(core::isblanktext(line(i).mark)) << i;
  EXPECT_EQ(core::trimvariant(line(5).mark), "A4");
}

// Each step repairs what stopped the one before, so the refusals are met in turn. None of them
// changes the number of lines.
TEST_F(codeqtyscreen, variedLengthsRefusals) {
  openjob();
  fill(4);
  type(2, cqty, "V");  // too high up: nothing
  EXPECT_EQ(detailing::dg.n(), 4);
  dialogs->expectmsgbox("These 2 lines are incompatible for Varied Lengths Function");
  type(4, cqty, "V");  // marks differ only: compatible, but quantities differ
  // With equal quantities the pair is compatible, but on lines with a bend type a blank first mark
  // is refused.
  line(1).qty = line(2).qty = 5;
  line(1).typ = "17 ";
  line(2).typ = "17 ";
  line(1).mark = core::padright("", 8);
  dialogs->expectmsgbox("Mark On First Line Can Not Be Empty");
  type(3, cqty, "V");
  // With the types blank again the empty mark is accepted, and the command gets as far as its
  // question.
  line(1).typ = line(2).typ = "   ";
  dialogs->expectinput("TOTAL LINES", "5,");
  type(3, cqty, "V");
  EXPECT_TRUE(core::isblanktext(line(1).mark));
  EXPECT_EQ(detailing::dg.n(), 4);
}

// The typed formula is lent to the macro table while the generator runs, and the table must be
// unchanged afterwards.
TEST_F(codeqtyscreen, popupMacroEvaluatesTheTypedFormula) {
  openjob();
  fill(3);
  line(2).fab = "T ";
  line(2).times = 3;
  auto& m = store::stg.macrolines;
  // A macro line has fixed fields: a name in the first 40 characters, the formula in the next 40
  // and the number from position 80. Entry 10 already carries number 50, while entry 50 carries
  // another one, so a search by number could find the wrong formula.
  m[10] = core::padright(core::padright("OTHER", 40) + core::padright("S45", 40) + "50", 100);
  m[50] = core::padright(core::padright("NOTE", 40) + core::padright("OLD", 40) + "77X", 100);
  const std::string before10 = m[10], before50 = m[50];
  std::string formulaseen;
  lines::lineshooks.computefunctioncode = [&](const store::barline& f, std::vector<store::barline>& out, double& w, core::flag) {
    EXPECT_EQ(core::trimvariant(f.code), "MACR");
    EXPECT_EQ(f.dfinputs[3], 22);
    EXPECT_EQ(f.dfinputs[4], 5348);
    // The first entry with number 50 wins, so the old S45 in entry 10 must not be met before the
    // typed formula. Entries need at least 80 characters here, or substr throws.
    for (std::size_t k = 1; k < m.size(); ++k)
      if (core::sametextignorecase(m[k].substr(80), "50")) {
        formulaseen = core::trimvariant(m[k].substr(40, 40));
        break;
      }
    // The result counts from 1: element 0 is unused and two lines are returned.
    out.assign(3, store::barline{});
    for (int k = 1; k <= 2; ++k) {
      out[static_cast<std::size_t>(k)].qty = 22;
      out[static_cast<std::size_t>(k)].szgr = f.szgr;
      out[static_cast<std::size_t>(k)].taglen = 100 * k;
    }
    w = 0;
  };
  dialogs->expectinput("Enter Qty, Size, Formula", "22,4,S90+1.33X[23-6]+48D");
  type(2, cqty, "ma");
  EXPECT_EQ(formulaseen, "S90+1.33X[23-6]+48D");
  EXPECT_EQ(m[10], before10);
  EXPECT_EQ(m[50], before50);
  ASSERT_EQ(detailing::dg.n(), 4);
  EXPECT_EQ(core::trimvariant(line(4).mark), "A3");
  EXPECT_EQ(line(2).taglen, 100);
  EXPECT_EQ(line(3).taglen, 200);
  // The generator left these two fields empty, so they must have come from the line the macro was
  // typed on.
  EXPECT_EQ(line(3).fab, "T ");
  EXPECT_EQ(line(3).times, 3);
  EXPECT_EQ(core::trimvariant(line(2).comment), settings::gs.parmsline189 ? "S90+1.33X[23-6]+48D" : "");
  // The three entries fail on a zero quantity, a lacking formula and an unknown size.
  for (const std::string bad : {"0,4,S90", "22,4", "22,ZZ,S90"}) {
    dialogs->expectinput("Enter Qty, Size, Formula", bad).expectmsgbox(bad + "\r\nThis pop-up macro has an invalid qty or size");
    type(1, cqty, "MA");
    EXPECT_EQ(detailing::dg.n(), 4);
  }
}

}  // namespace
}  // namespace edittest
