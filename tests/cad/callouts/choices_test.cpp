// The callout choices dialog through its model, and the checks and options around it.
#include "cad/callouts/calloutfixture.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"

namespace {

using namespace callouttest;

class choicesdialog : public calloutroad {
 protected:
  // This refers to the program's one dialog object, so text and options left by an earlier open
  // stay in it until something resets or reloads them.
  cad::choicesdialog& d = cad::CADfrmzALinputs;
  // Runs load and then activate, the two events that fill the controls from the callout state.
  // State a test wants shown must therefore be set before this call.
  void open() {
    d.Form_Load();
    d.Form_Activate();
  }
};

// Formats 2, 5 and 6 treat the heading differently: 2 forces its own, 5 only fills a blank one,
// and 6 drops whatever a schedule left behind.
TEST_F(choicesdialog, bendscheduletakesthewholelistanditsheading) {
  cad::cs.calloutlinecount = 40;
  cad::cs.calloutformat = 6;
  open();
  d.txtALheading.text = "MY HEADING";
  // Setting the text alone does not run the box's handler, so the test calls it as leaving the box
  // would.
  d.txtALheading_LostFocus();
  d.optFormat_Click(2);
  EXPECT_EQ(d.txtLinenumberstart.text, "1");
  EXPECT_EQ(d.txtLinenumberend.text, "40");
  EXPECT_EQ(d.txtALheading.text, "BEND SCHEDULE");
  EXPECT_TRUE(d.chkDocumentationonly.value);
  EXPECT_FALSE(d.chkDocumentationonly.enabled);
  // Reopened in format 2, the same again.
  d.cmdOkay_Click();
  // A different heading and first line are planted in the saved state, to show that opening in
  // format 2 overrides both.
  cad::cs.calloutchoices.heading = "OTHER";
  cad::cs.calloutfirstline = 3;
  open();
  EXPECT_EQ(d.txtALheading.text, "BEND SCHEDULE");
  EXPECT_EQ(d.txtLinenumberstart.text, "1");
  // Format 5 keeps a typed heading and fills a blank one.
  d.txtALheading.text = "MINE";
  d.txtALheading_LostFocus();
  d.optFormat_Click(5);
  EXPECT_EQ(d.txtALheading.text, "MINE");
  // A detailing callout chosen after a schedule starts without the schedule's heading, and
  // keeps one typed for it.
  for (int schedule : {5, 2}) {
    // The first pass starts with MINE carried into format 5, the second with the BEND SCHEDULE
    // heading that format 2 sets. Switching to 6 must blank both.
    d.optFormat_Click(schedule);
    d.optFormat_Click(6);
    EXPECT_EQ(d.txtALheading.text, "") << schedule;
  }
  d.txtALheading.text = "FOOTINGS";
  d.txtALheading_LostFocus();
  d.cmdOkay_Click();
  open();
  EXPECT_EQ(d.txtALheading.text, "FOOTINGS");
}

TEST_F(choicesdialog, condensedrangeheadingfromline91) {
  struct casedata {
    const char* line91;
    const char* heading;
  };
  // A blank preference gives SLAB, the word none gives an empty heading, and any other text is
  // used with its outer spaces trimmed.
  for (const casedata& k : {casedata{"", "SLAB"}, casedata{"none", ""}, casedata{"  WALL  ", "WALL"}}) {
    // Each case starts from a reset dialog, so the heading set by the case before cannot pass for
    // one typed by the user.
    cad::resetchoicesdialog();
    cad::cg.cadprefline91 = k.line91;
    cad::cs.calloutchoices.heading.clear();
    cad::cs.rangcondensedallowed = -1;
    cad::cs.calloutformat = 6;
    open();
    d.optFormat_Click(8);
    EXPECT_EQ(d.txtALheading.text, k.heading) << k.line91;
    EXPECT_TRUE(d.optFormat[8].value);
    EXPECT_FALSE(d.chkDrawboxes.enabled);
  }
}

TEST_F(choicesdialog, detailingcallouttimesbox) {
  struct casedata {
    cad::flag line12, line11, line128;
    bool enabled;
  };
  for (const casedata& k : {casedata{0, -1, 0, false}, casedata{-1, -1, 0, true}, casedata{0, 0, 0, true},
                            casedata{0, -1, -1, true}}) {
    cad::cg.cadprefline12 = k.line12;
    cad::cg.cadprefline11 = k.line11;
    cad::cg.cadprefline128 = k.line128;
    cad::cs.calloutformat = 6;
    d.setenableddisabled();
    EXPECT_EQ(d.chkIncludetimesfield.enabled, k.enabled) << k.line12 << k.line11 << k.line128;
    EXPECT_FALSE(d.chkDrawboxes.enabled);
  }
}

TEST_F(choicesdialog, closingcheckskeepthedialogopen) {
  struct casedata {
    const char* first;
    const char* last;
    const char* width;
    const char* message;
  };
  // A start of 12 with an end of 5 is a reversed range. An end of 0 after a start of 3 gets the
  // same message, whereas a blank end has its own. The widths 4.5 and 0.19 lie just outside the
  // accepted 0.2 to 4.
  const casedata cases[] = {
      {"12", "5", "1", "Invalid Starting or Ending Line Number "},
      {"0", "5", "1", "Invalid Starting Line Number "},
      {"3", "", "1", "Invalid Ending Line Number "},
      {"3", "0", "1", "Invalid Starting or Ending Line Number "},
      {"3", "5", "4.5", "4.5 is an Invalid Text Width Scale Factor "},
      {"3", "5", "0.19", "0.19 is an Invalid Text Width Scale Factor "},
  };
  // Both bar kinds are switched on so that Okay reaches the range and width checks without the
  // question about having neither kind.
  cad::cs.calloutchoices.includebentbars = cad::cs.calloutchoices.includestraightbars = -1;
  for (const casedata& k : cases) {
    cad::cs.calloutformat = 6;
    // Cleared for each case, so the non-zero value checked at the end can only come from this
    // case's Cancel.
    cad::cs.calloutcancelled = 0;
    open();
    d.txtLinenumberstart.text = k.first;
    d.txtLinenumberend.text = k.last;
    d.txtTextwidthscalefactor.text = k.width;
    dialogs->expectmsgbox(k.message);
    d.cmdOkay_Click();
    // A failed check leaves the form loaded, which is how the model shows that the dialog stays
    // open for a correction.
    EXPECT_TRUE(d.loaded) << k.message;
    d.cmdCancel_Click();
    EXPECT_FALSE(d.loaded);
    EXPECT_NE(cad::cs.calloutcancelled, 0);
  }
  // 0.2 and 4 are accepted, a blank and 0 ignored.
  for (const char* width : {"0.2", "4", "", "0"}) {
    open();
    d.txtLinenumberstart.text = "3";
    d.txtLinenumberend.text = "5";
    d.txtTextwidthscalefactor.text = width;
    d.cmdOkay_Click();
    EXPECT_FALSE(d.loaded) << width;
  }
  // The order of the widths matters: 4 is the last valid one, and the blank and 0 after it must
  // leave it in place.
  EXPECT_FLOAT_EQ(cad::cg.cadtextwidthfactor, 4);
  EXPECT_EQ(cad::cs.calloutfirstline, 3);
  EXPECT_EQ(cad::cs.calloutlastline, 5);
}

// The drawing's single-precision sizes show as typed, not through their double expansion.
TEST_F(choicesdialog, textsizesshowastyped) {
  // As a double, 0.9f is about 0.89999998, so a plain conversion would show a long fraction in the
  // box in place of 0.9.
  const std::pair<float, const char*> widths[] = {{0.9f, "0.9"}, {1.1f, "1.1"}, {0.85f, "0.85"}, {1, "1"}};
  // With this drawing setting blank, the height box shows the cadtextheight value set next.
  detailing::dg.dwgsettings[1] = "";
  cad::cg.cadtextheight = 7.2f;
  for (const auto& [w, shown] : widths) {
    cad::cg.cadtextwidthfactor = w;
    cad::cs.calloutformat = 6;
    open();
    EXPECT_EQ(d.txtTextwidthscalefactor.text, shown);
    EXPECT_EQ(d.txtTextheight.text, "7.2");
    d.cmdCancel_Click();
  }
}

// With neither bent nor straight bars chosen, Okay asks whether to stay. Yes keeps the dialog
// open; No closes it and accepts the empty choice, which is not the same as cancelling.
TEST_F(choicesdialog, neitherbarkindaskswarningnostilltakes) {
  cad::cs.calloutformat = 6;
  cad::cs.calloutfirstline = 12;  // clicked in reverse: shown in order
  cad::cs.calloutlastline = 5;
  open();
  EXPECT_EQ(d.txtLinenumberstart.text, "5");
  EXPECT_EQ(d.txtLinenumberend.text, "12");
  d.chkBentbars.value = d.chkStrbars.value = false;
  dialogs->expectmsgbox("Would you like to stay on this 'TrilkCAD Callout Choices' screen", platform::resyes);
  d.cmdOkay_Click();
  EXPECT_TRUE(d.loaded);
  dialogs->expectmsgbox("Would you like to stay on this 'TrilkCAD Callout Choices' screen", platform::resno);
  d.cmdOkay_Click();
  EXPECT_FALSE(d.loaded);
  EXPECT_EQ(cad::cs.calloutcancelled, 0);
  EXPECT_EQ(cad::cs.calloutchoices.includebentbars, 0);
}

// Options that contradict each other are cleared by the click handlers. Each handler reads the
// control's value, so the test sets the value first and then calls the handler.
TEST_F(choicesdialog, boxrules) {
  cad::cs.calloutformat = 6;
  cad::cs.calloutchoices.documentationonly = -1;
  settings::gs.iscustomerbextool = -1;  // the firm whose callouts are documentation by default
  open();
  d.txtFabvalue.text = "3";
  d.chkSelectbendschedlinesondwg.value = true;
  // Clearing the documentation option also empties the fab value, unticks the bend line selection
  // and disables the fab box.
  d.chkDocumentationonly.value = false;
  d.chkDocumentationonly_Click();
  EXPECT_EQ(d.txtFabvalue.text, "");
  EXPECT_FALSE(d.chkSelectbendschedlinesondwg.value);
  EXPECT_FALSE(d.txtFabvalue.enabled);
  // Leaving the box strips the characters that are not digits, so 3a1 becomes 31.
  d.txtLinenumberstart.text = "3a1";
  d.txtLinenumberstart_LostFocus();
  EXPECT_EQ(d.txtLinenumberstart.text, "31");
  // Format 5: the TIMES field and the quantity, sort exclude each other.
  d.optFormat_Click(5);
  // Sort and times-in-quantity are both on before the TIMES field is ticked, so one click has to
  // clear the two of them. Ticking sort afterwards clears the TIMES field in turn.
  d.chkSort.value = d.chkIncludetimesinqty.value = true;
  d.chkIncludetimesfield.value = true;
  d.chkIncludetimesfield_Click();
  EXPECT_FALSE(d.chkSort.value);
  EXPECT_FALSE(d.chkIncludetimesinqty.value);
  d.chkSort.value = true;
  d.chkSort_Click();
  EXPECT_FALSE(d.chkIncludetimesfield.value);
}

// --- the checks and options ---

class calloutchecks : public calloutroad {
 protected:
  // The default script notes the format the dialog opened with before pressing Okay. A first or
  // last of 0 leaves the range the dialog offered untouched.
  void SetUp() override {
    calloutroad::SetUp();
    choose = [this](cad::choicesdialog& d) {
      shownformat = d.chosenformat();
      if (first) d.txtLinenumberstart.text = std::to_string(first);
      if (last) d.txtLinenumberend.text = std::to_string(last);
      d.cmdOkay_Click();
    };
  }
  // Builds n bars of size 5 with quantities 1 to n; tests then change single lines through line().
  static void list(int n) {
    std::vector<store::barline> v;
    for (int k = 1; k <= n; ++k) v.push_back(bar(k, "5", 960));
    lines(v);
  }
  // The saved first and last lines are zeroed so that the range comes from the screen's start and
  // end, not from an earlier run.
  void run(int start, int end) {
    detailing::dg.calloutstartline = start;
    detailing::dg.calloutendline = end;
    cad::cs.calloutfirstline = cad::cs.calloutlastline = 0;
    cad::CADcreatecallouttxtfileopchoices();
  }
  int first = 0, last = 0, shownformat = 0;
};

TEST_F(calloutchecks, rangelineopensacondensedrange) {
  cad::cg.cadprefline28 = 6;
  list(20);
  line(3).code = "RANG";
  run(3, 8);
  EXPECT_EQ(shownformat, 6);
  EXPECT_EQ(cad::cs.rangcondensedallowed, 0);
  run(3, 9);
  EXPECT_EQ(shownformat, 8);
  EXPECT_NE(cad::cs.rangcondensedallowed, 0);
  EXPECT_EQ(cad::cs.calloutformat, 8);
  // The format is not kept for the next callout.
  line(3).code = "";
  // The same seven lines without the code open as format 6 again, although the run before ended in
  // format 8.
  run(3, 9);
  EXPECT_EQ(shownformat, 6);
}

TEST_F(calloutchecks, storedcalloutpresetsthedialog) {
  list(5);
  line(2).callno = 4;
  cad::choicesdialog& d = cad::CADfrmzALinputs;
  cad::cs.calloutformat = 3;
  cad::cs.calloutchoices.heading = "FOOTINGS";
  cad::cs.calloutchoices.drawboxes = cad::cs.calloutchoices.includebentbars = -1;
  cad::storecalloutrecord(4, -1, 0, 0, -1, -1, 0, 0);
  cad::cs.calloutformat = 6;
  cad::cs.calloutchoices.heading.clear();
  std::string heading;
  // The heading is read before Okay is pressed, so it is what the dialog offered and not what it
  // saved.
  choose = [&](cad::choicesdialog& dd) {
    shownformat = dd.chosenformat();
    heading = dd.txtALheading.text;
    dd.cmdOkay_Click();
  };
  run(2, 3);
  EXPECT_EQ(shownformat, 3);
  EXPECT_EQ(heading, "FOOTINGS");
  EXPECT_FALSE(d.loaded);
}

TEST_F(calloutchecks, rewritewarningforlargetruecallouts) {
  struct casedata {
    int listlines, first, last;
    bool warns;
  };
  // These ranges hold 25 of 200, 15 of 40, 21 of 100 and 11 of 20 lines. The 11 lines warn while
  // the 15 do not, so the length of the range is weighed against the size of the list.
  for (const casedata& k : {casedata{200, 10, 34, true}, casedata{40, 10, 24, false}, casedata{100, 10, 30, true},
                            casedata{20, 5, 15, true}}) {
    list(k.listlines);
    // One line inside the range is marked as already drawn, since the warning is about callouts
    // that are on the drawing.
    line(k.first + 2).calloutondrawing = -1;
    first = k.first;
    last = k.last;
    cad::co.nondocwarningasked = -1;  // the quit question asked already
    if (k.warns) dialogs->expectmsgbox("is not Documentation Only, and already there are", platform::resyes);
    run(k.first, k.last);
    EXPECT_EQ(cad::cs.calloutcancelled, 0);
  }
  // No: the callout goes on as a documentation callout; the quit question comes once a run.
  cad::co.nondocwarningasked = 0;
  list(200);
  line(12).calloutondrawing = -1;
  first = 10;
  last = 34;
  // Cancel stops the callout, and the first time it also brings the question about ending the
  // warnings. That question is not scripted for the second run, as it has been asked by then.
  dialogs->expectmsgbox("is not Documentation Only", platform::rescancel)
      .expectmsgbox("Do you want to end the warnings about Non-Documentation Callouts?", platform::resno);
  run(10, 34);
  EXPECT_NE(cad::cs.calloutcancelled, 0);
  // Answering No turns the callout into a documentation one. With boxes drawn, its 25 lines (10 to
  // 34) then bring up the offer to split the schedule; a blank answer declines it.
  dialogs->expectmsgbox("is not Documentation Only", platform::resno)
      .expectinput("Instead of one large Schedule with 25 Lines", "");
  cad::cs.calloutchoices.drawboxes = -1;
  choose = [this](cad::choicesdialog& d) {
    d.txtLinenumberstart.text = std::to_string(first);
    d.txtLinenumberend.text = std::to_string(last);
    d.chkDrawboxes.value = true;
    d.cmdOkay_Click();
  };
  run(10, 34);
  EXPECT_EQ(cad::cs.calloutcancelled, 0);
  EXPECT_NE(cad::cs.calloutchoices.documentationonly, 0);
}

TEST_F(calloutchecks, splitanswer) {
  list(40);
  first = 1;
  last = 30;
  // Each answer is paired with the row limit it should leave: 6 is kept, 5.4 becomes 5, and both 4
  // and a blank give 0, meaning no limit was taken.
  for (const auto& [answer, rows] : std::vector<std::pair<const char*, int>>{{"6", 6}, {"4", 0}, {"", 0}, {"5.4", 5}}) {
    choose = [this](cad::choicesdialog& d) {
      d.txtLinenumberstart.text = std::to_string(first);
      d.txtLinenumberend.text = std::to_string(last);
      d.optFormat_Click(5);
      d.chkDocumentationonly.value = true;
      d.cmdOkay_Click();
    };
    dialogs->expectinput("Instead of one large Schedule with 30 Lines", answer);
    run(1, 30);
    EXPECT_EQ(cad::co.schedulemaxrows, rows) << answer;
  }
}

TEST_F(calloutchecks, functionlinesonlyfirst) {
  struct casedata {
    int functionat1, functionat2;
    const char* message;
  };
  for (const casedata& k : {casedata{1, 6, "There can be Only ONE Function Code Line in a callout!"},
                            casedata{0, 6, "The Function Code Line must be the FIRST Line of the Callout"}}) {
    // The list is rebuilt for each case, which also removes the codes set by the case before.
    list(10);
    if (k.functionat1) line(k.functionat1).code = "PANL";
    line(k.functionat2).code = "PANL";
    first = 1;
    last = 8;
    dialogs->expectmsgbox(k.message);
    run(1, 8);
    EXPECT_NE(cad::cs.calloutcancelled, 0) << k.message;
  }
  // The lines of the second case are still in place, with a function line at 6. With this
  // preference on, the same range passes and no message is expected.
  cad::cg.cadprefline109 = -1;
  run(1, 8);
  EXPECT_EQ(cad::cs.calloutcancelled, 0);
}

}  // namespace
