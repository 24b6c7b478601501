// The misc menu's two drawing commands: the F (or REL) column set on the lines behind a
// selection, and a selection's F values, call numbers and lines shown.
#include "cad/selections/selectionsfixture.h"

#include <algorithm>

#include "lines/weights.h"

namespace {

using namespace cadtest;
using seltest::selections;

const std::string fcoltitle = "Set F column from Cad Screen selection";

class drawingcommands : public selections {
 protected:
  std::string bar2, text1;
  std::vector<std::int32_t> recoloured;  // the call numbers handed to the callout redraw
  int colour = -1;

  // The release: line 7 carries call 1, lines 3, 4, 5, 8 and 9 call 2; a bar of
  // callout 2 and the text of callout 1 are drawn.
  void SetUp() override {
    selections::SetUp();
    barlines({0, 0, 2, 2, 2, 0, 1, 2, 2});
    bar2 = calloutbar(2, 0, 0, 20, 0);
    text1 = callouttext(1, 0, 5);
    detailing::actionhooks.zcolororjustupdatecallouts = [this](const std::vector<std::int32_t>& flags, int c) {
      recoloured.clear();
      for (std::size_t n = 1; n < flags.size(); ++n)
        if (flags[n] > 0) recoloured.push_back(static_cast<std::int32_t>(n));
      colour = c;
    };
  }
  static std::string fab(int k) { return core::trimvariant(bar(k).fab); }
};

TEST_F(drawingcommands, showsTheListsRangeAndFirstLineOfASelection) {
  bar(4).fab = "x1";
  bar(8).fab = "X1";  // the same value in another case: shown once
  bar(9).fab = "B";
  select({bar2, text1});
  dialogs->expectmsgbox("F field values are:   x1  B  \r\n\r\n"
                        "Call numbers are :   1  2  \r\n\r\n"
                        "Line numbers are:   7  3-5  8-9  \r\n\r\n" +
                        std::string(80, '_'));
  ASSERT_TRUE(detailing::menuhooks.Dwgselshowcallnoslinenosfnos());
  const std::string report = dialogs->transcript().back();
  EXPECT_NE(report.find("3 = Lines you selected with the F column set"), std::string::npos) << report;
  EXPECT_NE(report.find("6 = Total Lines you selected"), std::string::npos);
  EXPECT_NE(report.find("range of Line Numbers: 3 thru 9\r\n"), std::string::npos);
  EXPECT_EQ(report.find("EPOXY"), std::string::npos);
  EXPECT_EQ(detailing::ag.dwgselectionfirstline, 7);
  EXPECT_EQ(dialogs->hourglassdepth(), 0);
}

// Function lines count but weigh nothing; an epoxy release makes every plain line epoxy.
TEST_F(drawingcommands, weightsLeaveFunctionLinesOutAndEpoxyFollowsTheRelease) {
  bar(5).code = "LINE";
  store::stg.currelease.matcode = "E ";
  auto weight = [](double pounds) { return core::replaceall(cad::weighttext(pounds), "\n", " "); };
  const double plain = 4 * lines::lineweightplain(bar(3));
  ASSERT_GT(plain, 0);
  select({bar2});
  dialogs->expectmsgbox("Line numbers are:   3-5  8-9  ");
  ASSERT_TRUE(detailing::menuhooks.Dwgselshowcallnoslinenosfnos());
  const std::string report = dialogs->transcript().back();
  EXPECT_NE(report.find("5 = Total Lines you selected"), std::string::npos) << report;
  EXPECT_NE(report.find(weight(plain) + " = Weight of All Lines in these call numbers\r\n\r\nEPOXY = " + weight(plain)),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("F column set"), std::string::npos) << "no line has its F field set";
}

TEST_F(drawingcommands, aLongListIsCutByTheNextSingleLineNotByARun) {
  // Twelve runs of two lines (7 characters each), then single lines 47 and 50, all call 3.
  std::vector<int> calls(50, 0);
  for (int p = 10; p <= 43; p += 3) calls[static_cast<std::size_t>(p - 1)] = calls[static_cast<std::size_t>(p)] = 3;
  calls[46] = calls[49] = 3;
  barlines(calls);
  select({calloutbar(3, 0, 9, 9, 9)});
  std::string runs;
  for (int p = 10; p <= 43; p += 3) runs += std::to_string(p) + "-" + std::to_string(p + 1) + "  ";
  dialogs->expectmsgbox("Line numbers are:   " + runs + "47   and others . . .\r\n\r\n");
  ASSERT_TRUE(detailing::menuhooks.Dwgselshowcallnoslinenosfnos());
}

TEST_F(drawingcommands, anEmptySelectionIsAskedAgainOrLeftWithoutAReport) {
  selectnothing();
  dialogs->expectmsgbox("No Bars Selected!\r\n\r\nTry to select Again?", platform::resno);
  ASSERT_TRUE(detailing::menuhooks.Dwgselshowcallnoslinenosfnos());
  EXPECT_EQ(dialogs->transcript().size(), 1u);
  EXPECT_EQ(detailing::ag.dwgselectionfirstline, 0);
  // Yes picks again; a selection of no callout gives the empty report.
  selectnothing();
  select({addline(90, 90, 95, 95)});
  dialogs->expectmsgbox("No Bars Selected!\r\n\r\nTry to select Again?", platform::resyes)
      .expectmsgbox("0 = Total Lines you selected\r\n\r\nThe selected Lines fall into this range of Line Numbers: 0 thru 0");
  ASSERT_TRUE(detailing::menuhooks.Dwgselshowcallnoslinenosfnos());
  EXPECT_EQ(detailing::ag.dwgselectionfirstline, 0);
}

// The empty fields of the selection's lines get "A" after No to the overwrite
// question, three characters are refused first, the callouts of the changed lines are redrawn.
TEST_F(drawingcommands, theFColumnFillsTheEmptyFieldsAfterNoToOverwrite) {
  bar(4).fab = "X ";
  select({bar2, text1});
  const std::string enter = "Enter one or two characters to be set in the F column.";
  dialogs->expectmsgbox("Warning: Some of the Lines you selected have the F column set already!\r\n\r\n"
                        "1 = Lines you selected with the F column set already")
      .expectinput(enter, "abc")
      .expectmsgbox("ABC is an Invalid F column setting (1-2 characters required)\r\n\r\nPlease try again")
      .expectinput(enter, " a ")
      .expectmsgbox("do you want to change the F col in those lines, resetting it to: A", platform::resno)
      .expectinput("You can Color the drawing objects for every Callout", "")
      .expectmsgbox("Procedure Successfully Completed");
  ASSERT_TRUE(detailing::menuhooks.zsetfcolfromcadscreen());
  for (int k : {3, 5, 7, 8, 9}) EXPECT_EQ(fab(k), "A") << k;
  EXPECT_EQ(fab(4), "X");
  EXPECT_EQ(fab(1), "");
  EXPECT_EQ(recoloured, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(colour, 0);
  const auto& t = dialogs->transcript();
  EXPECT_NE(std::find_if(t.begin(), t.end(),
                         [&](const std::string& e) { return e.find("[" + fcoltitle + "]: ABC is an Invalid") != std::string::npos; }),
            t.end())
      << dialogs->transcripttext();
  EXPECT_NE(t.front().find("range of Line Numbers: 3 thru 9\r\n"), std::string::npos) << t.front();
  EXPECT_EQ(dialogs->hourglassdepth(), 0);
}

TEST_F(drawingcommands, theRelColumnTakesFourCharacters) {
  settings::gs.cadproductmode = -1;
  settings::gs.isrelfieldmode = -1;
  select({bar2});
  const std::string title = "Set REL Column from Cad Screen selection";
  dialogs->expectmsgbox("5 = Total Lines you selected")
      .expectinput("Enter from one to four characters to be set in the REL column.", "abcde")
      .expectmsgbox("ABCDE is an Invalid REL column setting (1-4 characters required)")
      .expectinput("Enter from one to four characters to be set in the REL column.", "abcd")
      .expectinput("of which you're setting the REL Col.", "3")
      .expectmsgbox("Procedure Successfully Completed");
  ASSERT_TRUE(detailing::menuhooks.zsetfcolfromcadscreen());
  for (int k : {3, 4, 5, 8, 9}) EXPECT_EQ(detailing::relorftext(bar(k)), "ABCD") << k;
  EXPECT_TRUE(detailing::relorfempty(bar(7)));
  EXPECT_EQ(colour, 3);
  EXPECT_NE(dialogs->transcript().front().find("[" + title + "]"), std::string::npos) << dialogs->transcripttext();
}

// Black and non-black lines among them: the answer is rounded halves to even (2.5 is 2, only
// black), an answer outside 1 to 4 asked again.
TEST_F(drawingcommands, onlyTheBlackLinesWhenChosen) {
  bar(3).ep = "E ";
  bar(4).ep = "G ";
  bar(5).ep = "B ";
  store::stg.currelease.matcode = "B ";  // blank coating in a black release: black
  select({bar2, text1});
  dialogs->expectmsgbox("6 = Total Lines you selected")
      .expectinput("4 = Lines you selected which are Black\r\n\r\n2 = Lines you selected which are Non-Black", "9")
      .expectinput("Enter your choice 1-4 below", "2.5")
      .expectinput("Enter one or two characters", "z")
      .expectinput("You can Color", "")
      .expectmsgbox("Procedure Successfully Completed");
  ASSERT_TRUE(detailing::menuhooks.zsetfcolfromcadscreen());
  for (int k : {5, 7, 8, 9}) EXPECT_EQ(fab(k), "Z") << k;
  EXPECT_EQ(fab(3), "");
  EXPECT_EQ(fab(4), "");
}

TEST_F(drawingcommands, cancelsAndNothingSelected) {
  selectnothing();
  dialogs->expectmsgbox("No Bars Selected!");
  ASSERT_TRUE(detailing::menuhooks.zsetfcolfromcadscreen());
  // Entities of no callout: an empty summary; Cancel ends it, as an empty answer does later.
  const std::string stray = addline(90, 90, 95, 95);
  select({stray});
  dialogs->expectmsgbox("0 = Total Lines you selected\r\n\r\nThe selected Lines fall into this range of Line Numbers: 0 thru 0",
                        platform::rescancel)
      .expectmsgbox("Procedure canceled");
  ASSERT_TRUE(detailing::menuhooks.zsetfcolfromcadscreen());
  select({bar2});
  dialogs->expectmsgbox("5 = Total Lines you selected")
      .expectinput("Enter one or two characters", "  ")
      .expectmsgbox("Procedure canceled");
  ASSERT_TRUE(detailing::menuhooks.zsetfcolfromcadscreen());
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(fab(k), "") << k;
  // A list in view-only mode is not changed: the read-only message, no selection.
  settings::gs.isviewonly = -1;
  select({bar2});
  dialogs->expectmsgbox(detailing::readonlymessage);
  ASSERT_TRUE(detailing::menuhooks.zsetfcolfromcadscreen());
  EXPECT_EQ(picks->selections.size(), 1u) << "no selection asked";
  settings::gs.isviewonly = 0;
  // Without a drawing the menu is told so.
  platform::cad::app().active = nullptr;
  EXPECT_FALSE(detailing::menuhooks.zsetfcolfromcadscreen());
  EXPECT_FALSE(detailing::menuhooks.Dwgselshowcallnoslinenosfnos());
}

}  // namespace
