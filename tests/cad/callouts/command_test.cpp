// The "CAD Callout" command end to end on the headless host: the range, the call numbers, the
// insertion point, the lap schedule and what the next press starts with.
#include "cad/callouts/calloutcommand.h"
#include "cad/callouts/calloutfixture.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/companion.h"
#include "materials/sizelookups.h"
#include "detailing/gridclicks.h"
#include "platform/os.h"
#include "units/lengths.h"

namespace {

using namespace callouttest;

const char* const clickquestion = "Do you want to CLICK the line numbers?";

class command : public calloutroad {
 protected:
  // The user types the range in the dialog.
  void typed(int first, int last, int format = 0) {
    choose = [first, last, format](cad::choicesdialog& d) {
      if (format) d.optFormat_Click(format);
      if (first) d.txtLinenumberstart.text = std::to_string(first);
      if (last) d.txtLinenumberend.text = std::to_string(last);
      d.cmdOkay_Click();
    };
  }
  void press() {
    dialogs->expectmsgbox(clickquestion, platform::resno);
    cad::cmdAutocadcall_Click();
  }
  static store::barline function(const std::string& code) {
    store::barline l = bar(1, "5", 960);
    l.code = code;
    return l;
  }
  int pointsasked() {
    return static_cast<int>(std::count_if(picks->transcript.begin(), picks->transcript.end(),
                                          [](const std::string& t) { return t.rfind("point:", 0) == 0; }));
  }
  std::vector<int> callnos() {
    std::vector<int> out;
    for (int i = 1; i <= detailing::dg.n(); ++i) out.push_back(line(i).callno);
    return out;
  }
};

TEST_F(command, newcallnumbersfollowthefunctionruns) {
  cad::cg.cadprefline109 = -1;  // function lines anywhere in the range
  lines({bar(1, "5", 960, "", 20), bar(2, "5", 960), bar(3, "5", 960), function("PANL"), bar(5, "5", 960),
         bar(6, "5", 960), function("PANL"), bar(8, "4", 480)});
  typed(4, 8);
  picks->points = {platform::cad::point{20, 20, 0}};
  press();
  EXPECT_EQ(callnos(), (std::vector<int>{20, 0, 0, 21, 21, 21, 24, 24}));
  EXPECT_EQ(deleted, (std::vector<std::pair<int, int>>{{4, 8}}));
  EXPECT_GT(texts().size(), 0u);
  EXPECT_NE(line(5).calloutondrawing, 0);
}

TEST_F(command, cancelledpointleavestheoldcallout) {
  lines({bar(1, "5", 960, "A1", 3), bar(2, "5", 960), bar(3, "6", 480, "B1", 3)});
  std::string handle;
  cad::flag err = 0;
  cad::cadaddtextwrap(0, 0, 0, 0, "OLD", 2, err, 0, 3, handle);
  typed(1, 3);
  picks->points = {std::nullopt};
  press();
  EXPECT_TRUE(deleted.empty());
  EXPECT_EQ(callnos(), (std::vector<int>{3, 0, 3}));  // the numbers given for the callout are taken back
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_EQ(texts()[0]->text, "OLD");
  EXPECT_FALSE(detailing::ag.screenhidden);
}

// A bent line not finished yet (no length) has nothing to draw: the user is told which lines,
// no point is asked and the drawing stays empty.
TEST_F(command, incompletelinestellwhynothingwasdrawn) {
  struct casedata {
    int first, last;
    const char* message;
  };
  const casedata cases[] = {
      {2, 2, "Nothing was drawn: Line 2 has no complete bar"},
      {2, 3, "Nothing was drawn: Lines 2 to 3 have no complete bar"},
  };
  for (const casedata& k : cases) {
    store::barline bent = bar(4, "5", 0);
    bent.typ = core::padright("T1", 3);
    lines({bar(1, "5", 960), bent, bent});
    typed(k.first, k.last);
    dialogs->expectmsgbox(clickquestion, platform::resno).expectmsgbox(k.message, platform::resok);
    cad::cmdAutocadcall_Click();
    EXPECT_EQ(pointsasked(), 0) << k.message;
    EXPECT_TRUE(texts().empty()) << k.message;
  }
}

TEST_F(command, clickedrangewaitsforbothclicks) {
  lines({bar(1, "5", 960), bar(2, "5", 960), bar(3, "5", 960), bar(4, "5", 960), bar(5, "5", 960)});
  double now = 0;
  detailing::actionhooks.timer = [&] { return now; };
  // The user clicks line 4, waits past the ten seconds, then clicks line 2.
  platform::setprocessevents([&] {
    now += 1;
    if (now == 3) detailing::zgrid_Click(1, 4);
    if (now == 15) detailing::zgrid_Click(1, 2);
  });
  std::string shown;
  choose = [&](cad::choicesdialog& d) {
    shown = d.txtLinenumberstart.text + "-" + d.txtLinenumberend.text;
    d.cmdCancel_Click();
  };
  dialogs->expectmsgbox(clickquestion, platform::resyes)
      .expectmsgbox("Waiting for you to click ending line", platform::resok);
  cad::cmdAutocadcall_Click();
  platform::setprocessevents(nullptr);
  EXPECT_EQ(shown, "2-4");  // clicked in reverse, shown in order
  EXPECT_EQ(detailing::dg.calloutpickmode, 0);
  // Cancel in a waiting box ends the command and the click mode.
  now = 100;
  platform::setprocessevents([&] { now += 1; });
  dialogs->expectmsgbox(clickquestion, platform::resyes)
      .expectmsgbox("Waiting for you to click starting line", platform::rescancel);
  cad::cmdAutocadcall_Click();
  platform::setprocessevents(nullptr);
  EXPECT_EQ(detailing::dg.calloutpickmode, 0);
  EXPECT_EQ(dialogsshown, 1);
}

TEST_F(command, twocallnumberclickstaketherange) {
  cad::installcalloutcommand();
  lines({bar(1, "5", 960), bar(2, "5", 960, "", 7), bar(3, "5", 960, "", 7), bar(4, "5", 960, "", 8),
         bar(5, "5", 960, "", 8)});
  double now = 100;
  detailing::actionhooks.timer = [&] { return now; };
  std::string shown;
  choose = [&](cad::choicesdialog& d) {
    shown = d.txtLinenumberstart.text + "-" + d.txtLinenumberend.text;
    d.cmdCancel_Click();
  };
  // The later callout first: the range still runs from call 7's first line to call 8's last.
  detailing::zgrid_Click(5, 5);
  now += 3;
  detailing::zgrid_Click(5, 3);
  EXPECT_EQ(shown, "2-5");
  EXPECT_EQ(detailing::ag.calloutclickpending, 0);
}

TEST_F(command, manycallnumbersaskonce) {
  std::vector<store::barline> v;
  for (int k = 1; k <= 12; ++k) v.push_back(bar(k, "5", 960, "", static_cast<std::int16_t>(k)));
  lines(v);
  typed(1, 12);
  picks->points = {std::nullopt};
  dialogs->expectmsgbox(clickquestion, platform::resno)
      .expectmsgbox("Warning: There are More than 10 different callout numbers in this callout", platform::resok);
  cad::cmdAutocadcall_Click();
  EXPECT_EQ(pointsasked(), 1);  // went on to the insertion point
  // Cancel stops before any number or drawing changes.
  typed(1, 12);
  dialogs->expectmsgbox(clickquestion, platform::resno)
      .expectmsgbox("Warning: There are More than 10 different callout numbers", platform::rescancel);
  cad::cmdAutocadcall_Click();
  EXPECT_NE(cad::cs.calloutcancelled, 0);
  EXPECT_EQ(pointsasked(), 1);
}

TEST_F(command, bendschedulewithlapscheduleandthenextpress) {
  cad::cg.cadprefline126 = "Y";
  store::barline b4 = bar(6, "4", 576, "A1");
  b4.typ = core::padright("2", 3);
  b4.dim[1] = 480;
  b4.dim[2] = 96;
  store::barline b6 = b4;
  b6.szgr = core::padright("6", 12);
  b6.mark = core::padright("B1", 8);
  lines({b4, bar(2, "5", 960), b6});
  typed(0, 0, 2);
  picks->points = {platform::cad::point{0, 100, 0}};
  press();
  ASSERT_NE(textof("BEND SCHEDULE"), nullptr);
  ASSERT_NE(textof("BAR"), nullptr);
  ASSERT_NE(textof("LAP"), nullptr);
  // Sizes 4, 5 and 6 are used; each lap beside its size, in size order.
  std::vector<std::string> column;
  const double barx = textof("BAR")->points[0].x;
  std::vector<entity*> t = texts();
  for (entity* e : t)
    if (std::abs(e->points[0].x - barx) < 1e-9 && e->text != "BAR") column.push_back(e->text);
  EXPECT_EQ(column, (std::vector<std::string>{"#4", "#5", "#6"}));
  std::vector<std::string> laps, expected;
  const double lapx = textof("LAP")->points[0].x;
  for (entity* e : t)
    if (std::abs(e->points[0].x - lapx) < 1e-9 && e->text != "LAP") laps.push_back(e->text);
  for (const char* size : {"4", "5", "6"}) {
    store::barline blank;
    blank.szgr = core::padright(size, 12);
    std::int32_t lap = 0, stock = 0;
    core::stockandlapforline(blank, lap, stock);
    expected.push_back(core::trimvariant(core::formatlengthorinches(lap)));
  }
  EXPECT_EQ(laps, expected);
  // The next press starts as a detailing callout over an empty range.
  EXPECT_EQ(cad::cs.calloutformat, 6);
  EXPECT_EQ(cad::cs.calloutfirstline, 0);
  EXPECT_EQ(cad::cs.calloutlastline, 0);
  int shownformat = 0;
  choose = [&](cad::choicesdialog& d) {
    shownformat = d.chosenformat();
    d.cmdCancel_Click();
  };
  press();
  EXPECT_EQ(shownformat, 6);
}

TEST_F(command, varyinggroupneedsthefirstlinesgroup) {
  lines({bar(1, "5", 960), bar(2, "5", 960), bar(3, "5", 960)});
  typed(1, 3, 9);
  dialogs->expectmsgbox(clickquestion, platform::resno).expectmsgbox("Warning: This is not a valid varygroup. Must Cancel");
  cad::cmdAutocadcall_Click();
  EXPECT_EQ(cad::CADfrmzALinputs.chosenformat(), 6);
  EXPECT_TRUE(picks->transcript.empty());
  EXPECT_EQ(callnos(), (std::vector<int>{0, 0, 0}));
}

}  // namespace
