// Leaving a line of the detailing grid: each check with the box it shows and the answer it
// takes, the call number of a new line, and the long straight bar split.
#include <functional>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "detailing/editing/lineediting.h"
#include "detailing/leavingfixture.h"
#include "platform/dialogs.h"
#include "materials/sizelookups.h"
#include "data/storestate.h"
#include "store/stocklap.h"
#include "units/lengths.h"

using namespace leavingtest;
using detailing::dg;
using platform::resno;
using platform::resok;
using platform::resyes;

namespace {

const std::string crlf = "\r\n";

// Takes the bar by value and hands back the copy with whatever computetagcutlengths put into it.
// The failed flag is not looked at, so a bar with a dimension left out still comes back and can be
// used to set off the missing-dimension check.
store::barline solved(store::barline l) {
  std::int16_t failed = 0;
  bending::computetagcutlengths(l, failed);
  return l;
}

// Adds nothing to the fixture: TEST_F takes the suite name from the class, so this is what makes
// the tests run as "leaving".
class leaving : public leavingfixture {};

// One box of a script: a message box answered with a button, or an input box with a text.
struct box {
  // Chooses between the two kinds of box: true uses text as the typed reply and ignores answer,
  // false uses answer as the button and ignores text.
  bool input;
  // A piece of the expected text is enough: "split line?" stands for the whole length warning that
  // ends with it.
  std::string prompt;
  platform::msgboxresult answer = resok;
  std::string text;
};
box msg(std::string prompt, platform::msgboxresult answer = resok) { return {false, std::move(prompt), answer, ""}; }
box input(std::string prompt, std::string text) { return {true, std::move(prompt), resok, std::move(text)}; }

// One run of Leavingline(1). The settings function runs after the loop's defaults and before the
// lines are put in, so it can override any default; check runs last, on the list and settings as
// the leave left them.
struct pathcase {
  const char* name;
  std::function<void()> settings;
  std::vector<store::barline> lines;
  std::vector<box> script;
  std::vector<std::string> titles;  // every one is in the transcript
  std::function<void()> check;
};

// Lengths in these cases are quarter inches, 48 to the foot, so 336 is 7-00. The too-wide bar
// shows the same scale: B and C of 400 are 100 inches, which the box gives as 8-04.
TEST_F(leaving, eachcheckshowsitsboxandhonourstheanswer) {
  const std::vector<pathcase> cases = {
      {"mark against size, Yes turns mark checking off", [] { settings::gs.parmsline14 = -1; },
       {bar(1, "5", feet(20), "", "401")},
       {msg("WARNING: Mark does Not Match the Size on Line 1!!" + crlf + crlf + "Do you want to Turn Mark Checking Off?", resyes)},
       {"msgbox[Mark does not match size]"},
       [] { EXPECT_EQ(settings::gs.parmsline14, 0); }},
      {"mark against size, No keeps it", [] { settings::gs.parmsline14 = -1; },
       {bar(1, "5", feet(20), "", "401")},
       {msg("WARNING: Mark does Not Match the Size on Line 1!!", resno)},
       {},
       [] { EXPECT_NE(settings::gs.parmsline14, 0); }},
      {"61-foot straight bar split into stock bars", [] {},
       {bar(2, "5", feet(61))},
       {input("Warning: Tag length is over 60 feet!" + crlf + "split line?", "20-0,2-0")},
       {"inputbox[Line 1]"},
       [] {
         // The first 20-foot bar covers 20 feet and each further one 18, because 2 feet go into
         // the lap. Three bars reach 20 + 18 + 18 = 56 feet; the last 5 feet plus a lap make a
         // short bar of 7 feet, or 336. The line had 2 pieces, so there are 2 runs: 2 x 3 = 6 full
         // bars and 2 short ones.
         ASSERT_EQ(dg.n(), 2);
         EXPECT_EQ(at(1).qty, 6);
         EXPECT_EQ(at(1).taglen, feet(20));
         EXPECT_EQ(core::trimvariant(at(1).comment), "2 runs, Lap 24\"");
         EXPECT_EQ(at(2).qty, 2);
         EXPECT_EQ(at(2).taglen, 336);
         EXPECT_EQ(core::trimvariant(at(2).comment), "1 run=3x20'+ 1 short");
       }},
      {"61-foot straight bar kept: the line check warns", [] {},
       {bar(2, "5", feet(61))},
       {input("split line?", ""), msg("Warning: Tag length is over 60 feet!")},
       {"msgbox[Line 1 WARNING!]"},
       [] {
         // The empty reply declines the split, so the line keeps its length and both pieces, and
         // the over-60 text comes up a second time as a plain message.
         ASSERT_EQ(dg.n(), 1);
         EXPECT_EQ(at(1).taglen, feet(61));
         EXPECT_EQ(at(1).qty, 2);
       }},
      {"missing bend dimension", [] { settings::gs.parmsline79 = -1; },
       {solved(bar(1, "4", 0, "2", "", {{A, 32}, {G, 32}}))},
       {msg("There is a MISSING BEND DIMENSION in this bent bar line!")},
       {},
       [] {}},
      {"missing bend dimension not checked with line 79 off", [] { settings::gs.parmsline79 = 0; },
       {solved(bar(1, "4", 0, "2", "", {{A, 32}, {G, 32}}))},
       {},
       {},
       [] {}},
      {"mark that must change", [] { detailing::eds.mustchangemark = -1; },
       {bar(1, "5", feet(20), "", "601")},
       {msg("Other line(s) with Mark 601 now have DIFFERENT DATA!" + crlf + crlf + "You must change the mark on LINE 1 NOW!!")},
       {"msgbox[Line 1 -- You MUST Change Mark 601]"},
       [] { EXPECT_EQ(at(1).mark, "changeme"); }},
      {"mark that must change, message off", [] {
         detailing::eds.mustchangemark = -1;
         settings::gs.parmsline120 = 0;
       },
       {bar(1, "5", feet(20), "", "601")},
       {},
       {},
       [] { EXPECT_EQ(at(1).mark, "changeme"); }},
      {"bent bar too wide", [] {},
       {solved(bar(1, "4", 0, "T1", "", {{A, 18}, {B, 400}, {C, 400}, {G, 18}}))},
       {msg("Type T1, Mark  May be too wide, width =  8-04 ")},
       {"msgbox[Line  1 WARNING!]"},
       [] {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroys the old script before the next one is constructed. The assignment alone would
    // construct the new one first, and for a moment both would exist.
    dialogs.reset();
    dialogs = std::make_unique<testsupport::scripteddialogs>();
    settings::gs.parmsline14 = 0;
    settings::gs.parmsline79 = 0;
    settings::gs.parmsline120 = -1;
    detailing::resetleavinghooks();
    c.settings();
    setlines(c.lines);
    for (const auto& b : c.script) {
      if (b.input) (*dialogs)->expectinput(b.prompt, b.text);
      else (*dialogs)->expectmsgbox(b.prompt, b.answer);
    }
    // An exception is recorded as a failure of this case only; its remaining expectations and the
    // cases after it still run.
    try {
      detailing::Leavingline(1);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE((*dialogs)->done()) << shown();
    for (const auto& t : c.titles) EXPECT_NE(shown().find(t), std::string::npos) << t << "\n" << shown();
    c.check();
  }
}

TEST_F(leaving, markcheckingofflastsforeveryline) {
  settings::gs.parmsline14 = -1;
  setlines({bar(1, "5", feet(20), "", "401"), bar(1, "6", feet(20), "", "501")});
  (*dialogs)->expectmsgbox("Mark does Not Match the Size on Line 1!!", resyes);
  detailing::Leavingline(1);
  detailing::Leavingline(2);  // no second question
}

TEST_F(leaving, anewlinegetsitscallnumber) {
  // Typed between two lines of callout 3: joins that callout and its function group.
  store::barline inside = bar(1, "5", feet(10));
  store::barline callout = bar(1, "5", feet(10));
  callout.callno = 3;
  callout.functiongroup = 77;
  callout.calloutondrawing = -1;
  store::barline other = bar(1, "5", feet(10));
  // A number above 3 elsewhere in the list tells the two rules apart: joining the neighbours gives
  // 3, taking the next free number would give 6.
  other.callno = 5;
  std::int32_t pending = 0;
  // Reads editedcallno while the hook is running, because the leave may clear it before it
  // returns.
  detailing::leavinghooks.leavinglineredocalloutmaybe = [&pending](int) { pending = dg.editedcallno; };
  setlines({callout, inside, callout, other});
  detailing::Leavingline(2);
  EXPECT_EQ(at(2).callno, 3);
  EXPECT_EQ(at(2).functiongroup, 77);
  EXPECT_EQ(pending, 3);  // the drawing is asked to redo the callout the line joined

  // After the last line of a callout: the highest call number plus one.
  setlines({callout, bar(1, "5", feet(10)), other});
  // The neighbours now carry different numbers, 3 and 5, so there is no callout to join and the
  // line gets 5 + 1 = 6.
  detailing::Leavingline(2);
  EXPECT_EQ(at(2).callno, 6);

  // No pieces but a mark: none; a blank line: none.
  setlines({callout, bar(0, "5", feet(10), "", "501"), store::barline{}});
  (*dialogs)->expectmsgbox("Warning: Quantity is empty!").expectmsgbox("Zero Quantity?", resno);
  detailing::Leavingline(2);
  detailing::Leavingline(3);
  EXPECT_EQ(at(2).callno, 0);
  EXPECT_EQ(at(3).callno, 0);
}

TEST_F(leaving, indexesoutsidethelistdonothing) {
  setlines({bar(2, "5", feet(61))});
  detailing::Leavingline(0);
  detailing::Leavingline(2);
  EXPECT_EQ(at(1).callno, 0);
}

TEST_F(leaving, thedrawingisofferedthecalloutsafterthechecks) {
  std::vector<int> offered;
  detailing::leavinghooks.leavinglineredocalloutmaybe = [&offered](int i) { offered.push_back(i); };
  store::barline drawn = bar(1, "5", feet(20), "", "501");
  drawn.callno = 2;
  drawn.calloutondrawing = -1;
  setlines({drawn});
  dg.editedcallno = 2;  // the line was edited
  detailing::Leavingline(1);
  EXPECT_EQ(offered, std::vector<int>{1});

  // Nothing of the list on the drawing: the pending numbers and the matching-mark note are
  // used up without asking the drawing.
  drawn.calloutondrawing = 0;
  // The list holds its own copy of the bar, so the changed flag has to be put in again through
  // setlines.
  setlines({drawn});
  dg.editedcallno = 2;
  detailing::eds.changedmatchingmark = "501";
  detailing::Leavingline(1);
  // Still the single entry from the first leave: a second one would mean the hook had been called
  // again.
  EXPECT_EQ(offered, std::vector<int>{1});
  EXPECT_EQ(dg.editedcallno, 0);
  EXPECT_EQ(dg.pendingcallno, 0);
  EXPECT_TRUE(detailing::eds.changedmatchingmark.empty());
}

// --- the long straight bar split ---

struct splitcase {
  const char* name;
  std::function<void()> settings;
  store::barline line;
  std::string warning;  // empty: no question
  std::string answer;
  bool split;
};

// Calls the split step by itself. It leaves its result in dg.dwork and returns whether the line is
// to be replaced; the list is changed only when Leavingline goes on from there.
TEST_F(leaving, longstraightbarlimitsandanswers) {
  auto withcode = [](store::barline l, const char* code) {
    l.code = code;
    return l;
  };
  auto metric = [] {
    settings::gs.isimperiallengths = 0;
    settings::gs.ismetriclengths = -1;
  };
  // The limit itself is allowed: 60 feet passes, and so does 18000 mm, about 59 feet, while 19000
  // mm, about 62, asks. A reply needs a stock length, a comma and a lap above 0 and below the
  // stock; with a lap equal to the stock, further bars would add no length to the run.
  const std::vector<splitcase> cases = {
      {"45 feet, no settings", [] {}, bar(1, "5", feet(45)), "", "", false},
      {"45 feet with the 40-foot limit", [] { settings::gs.parmsline156 = -1; }, bar(1, "5", feet(45)),
       "Warning: Tag length is over 40 feet!", "20-0,2-0", true},
      {"exactly 60 feet", [] {}, bar(1, "5", feet(60)), "", "", false},
      {"limit of 50 feet", [] { settings::gs.taglengthwarning = 50; }, bar(1, "5", feet(55)),
       "Warning: Tag length is over 50 feet!", "20-0,2-0", true},
      {"limit of 50.5 feet, whole feet", [] { settings::gs.taglengthwarning = 50.5; }, bar(1, "5", feet(55)),
       "Warning: Tag length is over 50 feet!", "", false},
      {"bent bar", [] {}, bar(1, "5", feet(70), "17", "", {{B, 48}}), "", "", false},
      {"function line", [] {}, withcode(bar(1, "5", feet(70)), "LINE"), "", "", false},
      {"accessory", [] {}, bar(1, "CHAIR", feet(70)), "", "", false},
      {"no comma", [] {}, bar(1, "5", feet(61)), "over 60 feet!", "20-0", false},
      {"lap 0", [] {}, bar(1, "5", feet(61)), "over 60 feet!", "20-0,0", false},
      {"lap equal to the stock", [] {}, bar(1, "5", feet(61)), "over 60 feet!", "20-0,20-0", false},
      {"comma first", [] {}, bar(1, "5", feet(61)), "over 60 feet!", ",2-0", false},
      {"metric 19000 mm", metric, bar(1, "5", 19000), "over 60 feet!", "6000,600", true},
      {"metric 18000 mm", metric, bar(1, "5", 18000), "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from fresh settings, otherwise a 40-foot or 50-foot limit or the metric units would
    // carry over into the cases that follow.
    settings::resetsettings();
    dialogs.reset();
    dialogs = std::make_unique<testsupport::scripteddialogs>();
    c.settings();
    setlines({c.line});
    if (!c.warning.empty()) (*dialogs)->expectinput(c.warning, c.answer);
    EXPECT_EQ(detailing::longstraightbarmaybesplit(1), c.split);
    EXPECT_TRUE((*dialogs)->done()) << shown();
    EXPECT_EQ(at(1).taglen, c.line.taglen);  // the list itself is never changed here
    if (!c.split) {
      // Lines count from 1 in dwork, so a size of 2 is slot 0 and a single line.
      EXPECT_EQ(dg.dwork.size(), 2u);
    }
  }
}

TEST_F(leaving, thesplitlinescarrytherunsandthelap) {
  store::stg.stocklaptable[static_cast<std::size_t>(core::stocklaprow(5))] = {0, feet(60), 120};
  settings::gs.parmsline156 = -1;  // the 40-foot limit
  setlines({bar(3, "5", feet(45))});
  // Proposed: the stock length and lap of the size.
  struct proposal : platform::headless::scriptdialogs {
    std::string proposed;
    // Keeps the default text offered in the box, then lets the scripted dialog answer as usual.
    std::string inputbox(const std::string& p, const std::string& t, const std::string& d) override {
      proposed = d;
      return scriptdialogs::inputbox(p, t, d);
    }
  };
  auto own = std::make_shared<proposal>();
  own->expectinput("split line?", "20-0,2-0");
  auto previous = platform::setui(own);
  const bool split = detailing::longstraightbarmaybesplit(1);
  // The earlier dialogs go back before anything is asserted, because a failing ASSERT returns from
  // the test at once and would leave this one installed.
  platform::setui(previous);
  ASSERT_TRUE(split);
  std::int32_t lap = 0, stock = 0;
  // The lap comes out first and the stock second, the reverse of the order in the proposed text;
  // both are plain integers, so the compiler would not notice a swap.
  core::stockandlapforline(at(1), lap, stock);
  EXPECT_EQ(stock, feet(60));
  EXPECT_EQ(own->proposed, core::formatlength(stock) + " , " + core::formatlength(lap));
  ASSERT_EQ(dg.dwork.size(), 3u);
  // Two bars reach 20 + 18 = 38 of the 45 feet and a third would overshoot, so each of the 3 runs
  // takes 2 full bars and 1 short one: 6 and 3 pieces.
  EXPECT_EQ(dg.dwork[1].qty, 6);
  EXPECT_EQ(dg.dwork[1].taglen, feet(20));
  EXPECT_EQ(core::trimvariant(dg.dwork[1].comment), "3 runs, Lap 24\"");
  EXPECT_EQ(dg.dwork[2].qty, 3);
  EXPECT_EQ(core::trimvariant(dg.dwork[2].comment).rfind("1 run=2", 0), 0u);

  // A note of its own is kept; with line 530 no notes; with CAD line 45 in capitals.
  at(1).comment = core::padright("east wall", 30);
  (*dialogs)->expectinput("split line?", "20-0,2-0");
  ASSERT_TRUE(detailing::longstraightbarmaybesplit(1));
  EXPECT_EQ(core::trimvariant(dg.dwork[1].comment), "east wall");
  settings::gs.parmsline530 = -1;
  at(1).comment = core::padright("", 30);
  (*dialogs)->expectinput("split line?", "20-0,2-0");
  ASSERT_TRUE(detailing::longstraightbarmaybesplit(1));
  EXPECT_EQ(core::trimvariant(dg.dwork[1].comment), "");
  EXPECT_EQ(core::trimvariant(dg.dwork[2].comment), "");
  settings::gs.parmsline530 = 0;
  settings::gs.cadprefsline45 = -1;
  (*dialogs)->expectinput("split line?", "20-0,2-0");
  ASSERT_TRUE(detailing::longstraightbarmaybesplit(1));
  EXPECT_EQ(core::trimvariant(dg.dwork[1].comment), "3 RUNS, LAP 24\"");

  // A stock bar as long as the run: no full bar, the line comes back unchanged.
  (*dialogs)->expectinput("split line?", "60-0,2-0");
  // Returns true although nothing is divided: the reply is valid, and dwork holds the one line
  // with its 3 pieces and 45 feet.
  ASSERT_TRUE(detailing::longstraightbarmaybesplit(1));
  ASSERT_EQ(dg.dwork.size(), 2u);
  EXPECT_EQ(dg.dwork[1].qty, 3);
  EXPECT_EQ(dg.dwork[1].taglen, feet(45));
}

TEST_F(leaving, thesplitofthelastlineleavesnoblanklinebehind) {
  setlines({bar(1, "5", feet(10)), bar(1, "5", feet(61))});
  (*dialogs)->expectinput("split line?", "20-0,2-0");
  detailing::Leavingline(2);
  // Two lines become exactly three, the short bar is the last of them, and it carries its new line
  // number.
  ASSERT_EQ(dg.n(), 3);
  EXPECT_EQ(at(1).taglen, feet(10));
  EXPECT_EQ(at(2).taglen, feet(20));
  EXPECT_EQ(at(3).taglen, 336);
  EXPECT_EQ(at(3).line, 3);
}

}  // namespace
