// The operations on groups of lines: deleting with the questions, multiplying and dividing a
// count field, F field codes, mark prefixes, and find and replace in the notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/calculators.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/menus/bulk.h"
#include "detailing/menus/menus.h"
#include "detailing/leavingfixture.h"

namespace {

using detailing::bk;
using leavingtest::bar;
using platform::resno;
using platform::resok;
using platform::resyes;

// Hooks are reset both before and after each test. Several tests install lambdas that refer to
// their own local variables, and such a hook must not be left for the next test to call.
class bulk : public leavingtest::leavingfixture {
 protected:
  void SetUp() override {
    leavingfixture::SetUp();
    detailing::resetbulkhooks();
    // The group operations move the cursor across the lines they touch; the mark check on
    // leaving a line has its own tests and would question these lists of like bars here.
    settings::gs.parmsline186 = 0;
  }
  void TearDown() override {
    detailing::resetbulkhooks();
    leavingfixture::TearDown();
  }
  // Line i gets quantity i and mark 500 + i, so after a deletion the mark tells which original
  // line now stands at a place.
  static void numbered(int count) {
    std::vector<store::barline> v;
    for (int i = 1; i <= count; ++i) v.push_back(bar(i, "5", 48, "", std::to_string(500 + i)));
    setlines(v);
  }
  static std::string mark(int i) { return core::trimvariant(at(i).mark); }
};

TEST_F(bulk, deleteAsksMoreTheBiggerTheGroup) {
  struct c {
    int count;
    int questions;
  };
  // The sizes sit on both sides of each limit: up to 50 lines one question, from 51 two, from 201
  // three.
  for (const c& k : {c{50, 1}, c{51, 2}, c{200, 2}, c{201, 3}}) {
    numbered(k.count + 2);
    (*dialogs)->expectmsgbox("Are you SURE", resyes);
    if (k.questions >= 2) (*dialogs)->expectmsgbox("lines!" "\r\n\r\nAre you SURE you are SURE", resyes);
    if (k.questions >= 3) (*dialogs)->expectmsgbox("lines!!!\r\n\r\nAre you SURE you are SURE you are SURE", resyes);
    detailing::deletearraylinesask(2, k.count + 1);
    EXPECT_TRUE((*dialogs)->done()) << k.count << shown();
    EXPECT_EQ(detailing::dg.n(), 2) << k.count;
    EXPECT_EQ(mark(2), std::to_string(500 + k.count + 2)) << k.count;
  }
  EXPECT_NE(shown().find("msgbox[Delete Lines  2 thru 202]: Are you SURE"), std::string::npos) << shown();
  EXPECT_NE(shown().find("You are about to Delete 201 lines!!!"), std::string::npos) << shown();
}

TEST_F(bulk, deleteNoAtTheSecondQuestionKeepsEveryLine) {
  numbered(60);
  (*dialogs)->expectmsgbox("Are you SURE", resyes).expectmsgbox("Are you SURE you are SURE", resno);
  // The first Yes alone must delete nothing; the lines go only after the last question is answered
  // Yes.
  detailing::deletearraylinesask(1, 60);
  EXPECT_EQ(detailing::dg.n(), 60);
}

TEST_F(bulk, deleteBeyondTheEndAndTheCurrentLineAfterwards) {
  numbered(9);
  (*dialogs)->expectmsgbox("Are you SURE", resyes);
  detailing::deletearraylinesask(3, 5);
  EXPECT_EQ(detailing::dg.n(), 6);
  EXPECT_EQ(mark(3), "506");
  EXPECT_EQ(detailing::indexofgridrow(detailing::dg.zgrid.activerow()), 3);
  EXPECT_EQ(detailing::dg.zgrid.activecol(), 9);
  (*dialogs)->expectmsgbox("Are you SURE", resyes);
  detailing::deletearraylinesask(2, 99);
  EXPECT_EQ(detailing::dg.n(), 2);
  EXPECT_EQ(mark(1), "501");
  EXPECT_EQ(mark(2), "");
}

TEST_F(bulk, deletingPlacedCalloutsWithoutADrawingSaysSoOnce) {
  numbered(4);
  for (int i = 1; i <= 3; ++i) {
    at(i).callno = static_cast<std::int16_t>(i);
    at(i).calloutondrawing = 1;
  }
  detailing::bulkhooks.deletecalloutsfromdrawingorredoforlines = [](int, int) { return false; };  // no drawing open
  (*dialogs)->expectmsgbox(detailing::nodrawingcallouts);
  detailing::deletearraylinesandcallouts(1, 3);
  EXPECT_EQ(detailing::dg.n(), 1);
  // Callouts first, while the lines still exist.
  int seenlines = 0;
  // Notes the line count at the moment the callouts are handled: it must still be 4, and 3 only
  // after the call returns. Once the lines were deleted, their callout numbers would be gone too.
  detailing::bulkhooks.deletecalloutsfromdrawingorredoforlines = [&](int, int) {
    seenlines = detailing::dg.n();
    return true;
  };
  numbered(4);
  at(2).callno = 1;
  at(2).calloutondrawing = 1;
  detailing::deletearraylinesandcallouts(2, 2);
  EXPECT_EQ(seenlines, 4);
  EXPECT_EQ(detailing::dg.n(), 3);
}

struct counts {
  std::int32_t times, req, qty;
};

class multiplydivide : public bulk {
 protected:
  // Builds lines that differ only in the three count fields; size and length play no part here.
  void setcounts(const std::vector<counts>& cs) {
    std::vector<store::barline> v;
    for (const auto& c : cs) {
      auto l = bar(c.qty, "5", 48);
      l.times = c.times;
      l.req = c.req;
      v.push_back(l);
    }
    setlines(v);
  }
  // refusal: the message expected after the field question.
  void run(std::int32_t factor, bool mult, const std::string& field, const std::string& refusal = "") {
    (*dialogs)->expectmsgbox("Are you SURE", resyes).expectinput("Please enter your choice", field);
    // A refusal comes after the confirmation and the field question, so it is scripted last. When
    // it is empty, the operation must finish without another box.
    if (!refusal.empty()) (*dialogs)->expectmsgbox(refusal);
    detailing::multiplydividelinesask(1, detailing::dg.n(), factor, mult);
  }
};

TEST_F(multiplydivide, chosenFieldChanges) {
  setcounts({{0, 0, 4}, {2, 0, 4}});
  run(3, true, "x");
  // A Times value of 0 counts as 1 when multiplied, so 0 becomes 3 while 2 becomes 6. The quantity
  // is left alone, and the field letter may be typed in lower case.
  EXPECT_EQ(at(1).times, 3);
  EXPECT_EQ(at(2).times, 6);
  EXPECT_EQ(at(1).qty, 4);
  EXPECT_NE(shown().find("msgbox[ Lines  1 thru 2, Multiply by 3]"), std::string::npos) << shown();

  setcounts({{0, 6, 5}, {0, 5, 6}, {0, 0, 0}});
  run(3, false, "R");
  EXPECT_EQ(at(1).req, 2);
  EXPECT_EQ(at(1).qty, 5);
  EXPECT_EQ(at(2).req, 5);
  EXPECT_EQ(at(2).qty, 2);
  EXPECT_EQ(bk.multiplydividechoice, "R");
}

TEST_F(multiplydivide, aGroupThatDoesNotDivideIsRefusedWhole) {
  // A chosen field of 0 makes the other field the divided one: it must divide too.
  setcounts({{0, 6, 5}, {0, 0, 7}});
  run(3, false, "R", "Line 2 qty is not divisible by 3. Must cancel.");
  EXPECT_EQ(at(1).req, 6);
  EXPECT_EQ(at(2).qty, 7);

  setcounts({{4, 0, 1}, {5, 0, 1}});
  run(2, false, "X", "Line 2 Times value (X Field) is not divisible by 2. Must cancel.");
  EXPECT_EQ(at(1).times, 4);

  // The chosen quantity is 0, so the required count of 5 is tried, and it does not divide by 2.
  // The message still names qty.
  setcounts({{0, 5, 0}});
  run(2, false, "Q", "Line 1 qty is not divisible by 2. Must cancel.");
  EXPECT_EQ(at(1).req, 5);
}

TEST_F(multiplydivide, aProductTooLargeRefusesTheGroup) {
  setcounts({{0, 0, 5}, {0, 0, 2000000000}});
  run(2, true, "Q", "Line 2 qty multiplied by 2 is too large. Must cancel.");
  EXPECT_EQ(at(1).qty, 5);
}

TEST_F(multiplydivide, fieldQuestionAndBadFactor) {
  setcounts({{0, 0, 4}});
  (*dialogs)->expectmsgbox("Invalid Factor. Must Cancel.");
  // A factor of 0 is refused before the confirmation is asked.
  detailing::multiplydividelinesask(1, 1, 0, true);
  // Z asks again with Z as default; the box's Cancel ends the operation.
  (*dialogs)->expectmsgbox("Are you SURE", resyes).expectinput("(X or R or Q or C)", "Z").expectinput("(X or R or Q or C)", "");
  detailing::multiplydividelinesask(1, 1, 2, true);
  EXPECT_EQ(at(1).qty, 4);
  EXPECT_EQ(bk.multiplydividechoice, "");
  // C ends it too.
  (*dialogs)->expectmsgbox("Are you SURE", resyes).expectinput("(X or R or Q or C)", "c");
  detailing::multiplydividelinesask(1, 1, 2, true);
  EXPECT_EQ(at(1).qty, 4);
}

TEST_F(bulk, fieldCodesSetAndCleared) {
  numbered(3);
  at(2).fab = "3 ";
  std::string code = "1 2";
  detailing::flag add = -1;
  (*dialogs)->expectmsgbox("Are you SURE", resyes).expectmsgbox("already have an F field code", resno);
  detailing::SorTask(1, 3, code, add);
  // The blank inside the typed code is removed, and the cleaned code is handed back through the
  // argument.
  EXPECT_EQ(code, "12");
  EXPECT_EQ(at(1).fab, "12");
  EXPECT_EQ(at(2).fab, "3 ");
  EXPECT_NE(shown().find("msgbox[ Lines  1 thru 3, Add digit(s) 12]"), std::string::npos) << shown();

  (*dialogs)->expectmsgbox("Are you SURE", resyes).expectmsgbox("already have an F field code", platform::rescancel)
      .expectmsgbox("Operation Cancelled: No Action Taken");
  code = "7";
  detailing::SorTask(1, 3, code, add);
  EXPECT_EQ(at(2).fab, "3 ");

  add = 0;
  code = "12";
  (*dialogs)->expectmsgbox("Are you SURE", resyes);
  detailing::SorTask(1, 3, code, add);
  EXPECT_TRUE(core::isblanktext(at(1).fab));
  EXPECT_EQ(at(2).fab, "3 ");
}

TEST_F(bulk, fieldCodeLengthDependsOnRelFieldMode) {
  numbered(1);
  std::string code = "ABC";
  // Three characters do not fit the F field of two. Once both settings below are on, the same code
  // is accepted and read back through relorftext.
  detailing::flag add = -1;
  (*dialogs)->expectmsgbox("ABC is an Invalid Fab Code. Must cancel.");
  detailing::SorTask(1, 1, code, add);
  settings::gs.cadproductmode = -1;
  settings::gs.isrelfieldmode = -1;
  (*dialogs)->expectmsgbox("Are you SURE", resyes);
  detailing::SorTask(1, 1, code, add);
  EXPECT_EQ(detailing::relorftext(at(1)), "ABC");
}

TEST_F(bulk, markPrefixes) {
  struct c {
    std::string mark;
    std::string prefix;
    bool add, right;
    std::string result;
  };
  // With right set, the prefix goes before the last two characters: 501 gives 5A01 and 1101 gives
  // 11A01. Removal looks in that same place, so 5A, with nothing after its A, stays as it is, and
  // so does 5AB01 with the two-letter AB. Taking A from the mark A leaves it blank.
  for (const c& k : {c{"501", "a", true, false, "A501"}, c{"501", "A", true, true, "5A01"},
                     c{"1101", "A", true, true, "11A01"}, c{"5A01", "A", false, true, "501"},
                     c{"5A", "A", false, true, "5A"}, c{"5AB01", "AB", false, true, "5AB01"},
                     c{"A", "A", false, false, ""}}) {
    setlines({bar(1, "5", 48, "", k.mark)});
    std::string p = k.prefix;
    detailing::flag add = k.add ? -1 : 0;
    (*dialogs)->expectmsgbox("Are you SURE", resyes);
    detailing::markprefixask(1, 1, p, add, k.right);
    EXPECT_EQ(mark(1), k.result) << k.mark << " " << k.prefix;
    // The mark is padded to its full 8 characters again, whatever its new length.
    EXPECT_EQ(at(1).mark.size(), 8u);
  }
}

TEST_F(bulk, aLongMarkRefusesTheWholeGroup) {
  // XYZ on ABC502 would make 9 characters, one too many. The first two marks would fit at 6, but
  // they stay unchanged as well.
  setlines({bar(1, "5", 48, "", "501"), bar(1, "5", 48, "", "502"), bar(1, "5", 48, "", "ABC502")});
  std::string p = "XYZ";
  detailing::flag add = -1;
  (*dialogs)->expectmsgbox("Are you SURE", resyes)
      .expectmsgbox("Line 3 Mark with prefix would be longer than 8 characters. Must cancel.");
  detailing::markprefixask(1, 3, p, add, false);
  EXPECT_EQ(mark(1), "501");
  EXPECT_EQ(mark(2), "502");
}

TEST_F(bulk, prefixRedoesEachPlacedCalloutOnce) {
  setlines({bar(1, "5", 48, "", "501"), bar(1, "5", 48, "", "502"), bar(1, "5", 48, "", "503")});
  at(1).callno = at(2).callno = 2;
  at(1).calloutondrawing = at(2).calloutondrawing = 1;
  at(3).callno = 3;  // not placed
  std::vector<int> redone;
  std::vector<int> linebyline;
  detailing::bulkhooks.calloutkind = [](int c) { return c == 2 ? 6 : 0; };
  detailing::bulkhooks.CADeraseandredocallout = [&](int c) {
    redone.push_back(c);
    // The flag is read while the callout is being redone: it must be -1 during the call and back
    // at 0 when the operation ends.
    linebyline.push_back(bk.redocalloutlinebyline);
    return true;
  };
  std::string p = "B";
  detailing::flag add = -1;
  (*dialogs)->expectmsgbox("Are you SURE", resyes);
  detailing::markprefixask(1, 3, p, add, false);
  EXPECT_EQ(redone, std::vector<int>{2});
  EXPECT_EQ(linebyline, std::vector<int>{-1});
  EXPECT_EQ(bk.redocalloutlinebyline, 0);
}

class findreplace : public bulk {
 protected:
  // Fills both texts to their full widths, 30 for the note and 50 for the comment, so a search
  // meets them with their trailing blanks.
  static store::barline noted(const std::string& note, const std::string& comment = "") {
    auto l = bar(1, "5", 48);
    l.comment = core::padright(note, 30);
    l.commentexpanded = core::padright(comment, 50);
    return l;
  }
};

TEST_F(findreplace, replacesAndUpperCasesTheNote) {
  setlines({noted("2 ties ea way"), noted("none"), noted("", "more Ties")});
  (*dialogs)->expectinput("Enter text to search for:", "ties").expectinput("Enter text to Replace With", "#4 TIES")
      .expectmsgbox("Replace TIES with #4 TIES on Line 1 ?", resyes)
      .expectmsgbox("Do you want to go directly to Line 1 ?", resno)
      .expectmsgbox("Replace TIES with #4 TIES on Line 3 ?", resno)
      .expectmsgbox("Do you want to go directly to Line 3 ?", resno)
      .expectmsgbox("Text search: No additional occurrences of TIES were found.");
  detailing::Findtextinnoteorcommentmaybereplace();
  EXPECT_EQ(core::trimvariant(at(1).comment), "2 #4 TIES EA WAY");
  EXPECT_EQ(core::trimvariant(at(3).commentexpanded), "more Ties");
  EXPECT_EQ(bk.findtext, "TIES");
  EXPECT_EQ(bk.replacetext, "#4 TIES");
  // Running through to the end clears the last found line, so the next search starts from the top.
  EXPECT_EQ(bk.lastfoundline, 0);
}

TEST_F(findreplace, aHitInTheNoteOfACommentLineReplacesTheNote) {
  auto l = noted("see ties", "COMMENT TEXT");
  setlines({l});
  (*dialogs)->expectinput("Enter text to search for:", "ties").expectinput("Enter text to Replace With", "hoops")
      .expectmsgbox("Replace TIES with hoops on Line 1 ?", resyes)
      .expectmsgbox("Do you want to go directly to Line 1 ?", resno)
      .expectmsgbox("Text search: No additional occurrences");
  detailing::Findtextinnoteorcommentmaybereplace();
  // The old note is upper-cased first and the replacement goes in as typed, which gives "SEE
  // hoops".
  EXPECT_EQ(core::trimvariant(at(1).comment), "SEE hoops");
  EXPECT_EQ(core::trimvariant(at(1).commentexpanded), "COMMENT TEXT");
}

TEST_F(findreplace, aCutReplacementIsShownAndNoKeepsTheNote) {
  setlines({noted("ties ties ties ties ties")});
  (*dialogs)->expectinput("Enter text to search for:", "ties").expectinput("Enter text to Replace With", "stirrups")
      .expectmsgbox("The Note is cut to 30 characters: stirrups stirrups stirrups sti", resno)
      .expectmsgbox("Do you want to go directly to Line 1 ?", platform::rescancel);
  detailing::Findtextinnoteorcommentmaybereplace();
  EXPECT_EQ(core::trimvariant(at(1).comment), "ties ties ties ties ties");
}

TEST_F(findreplace, searchJumpsAndGoesOnAfterTheLineReached) {
  std::vector<store::barline> v(14, noted("plain"));
  v[11] = noted("ties");  // line 12
  v[13] = noted("TIES");  // line 14
  setlines(v);
  (*dialogs)->expectinput("Enter text to search for:", "Ties").expectinput("Enter text to Replace With", "")
      .expectmsgbox("TIES is found on Line 12", resyes)
      .expectmsgbox("TIES is also found on Line 14", platform::rescancel);
  detailing::Findtextinnoteorcommentmaybereplace();
  EXPECT_EQ(detailing::indexofgridrow(detailing::dg.zgrid.activerow()), 12);
  EXPECT_EQ(bk.lastfoundline, 0);
  EXPECT_EQ(bk.lastfindtext, "");
  // No hit at all, and a blank search text ends at once.
  (*dialogs)->expectinput("Enter text to search for:", "hoops").expectinput("Enter text to Replace With", "")
      .expectmsgbox("Text search: No occurrences of HOOPS were found.");
  detailing::Findtextinnoteorcommentmaybereplace();
  (*dialogs)->expectinput("Enter text to search for:", " ");
  detailing::Findtextinnoteorcommentmaybereplace();
}

TEST_F(findreplace, changedPlacedCalloutsAreOfferedForUpdate) {
  setlines({noted("ties"), noted("ties")});
  at(1).callno = 4;
  at(1).calloutondrawing = 1;
  std::vector<int> redone;
  detailing::bulkhooks.calloutkind = [](int) { return 1; };
  detailing::bulkhooks.CADeraseandredocallout = [&](int c) {
    redone.push_back(c);
    return true;
  };
  bool waitnote = false;
  // Becomes true only if the wait message comes while no callout has been redone yet; called too
  // late or not at all, it leaves the check below to fail.
  detailing::calculatorhooks.cadstatuspleasewait = [&] { waitnote = redone.empty(); };
  (*dialogs)->expectinput("Enter text to search for:", "ties").expectinput("Enter text to Replace With", "hoops")
      .expectmsgbox("on Line 1 ?", resyes).expectmsgbox("go directly to Line 1 ?", resno)
      .expectmsgbox("on Line 2 ?", resyes).expectmsgbox("go directly to Line 2 ?", resno)
      .expectmsgbox("Text search: No additional")
      .expectmsgbox("You have just changed Text Callout(s) which are already in the drawing.", resyes);
  detailing::Findtextinnoteorcommentmaybereplace();
  EXPECT_EQ(redone, std::vector<int>{4});
  EXPECT_TRUE(waitnote) << "the drawing says to wait before it redoes the callouts";
  // The hook refers to waitnote and redone, which end with this test, so it is cleared before they
  // go.
  detailing::calculatorhooks.cadstatuspleasewait = nullptr;
}

}  // namespace
