// The detailing grid's keys, comment boxes, clicks, right clicks and searches without a window:
// the line editing engine is the program's own, the drawing a stand-in that records what it is
// handed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/basic.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/comments.h"
#include "detailing/gridactions.h"
#include "detailing/gridclicks.h"
#include "detailing/gridkeys.h"
#include "detailing/gridscreen.h"
#include "detailing/screenhooks.h"
#include "detailing/searches.h"
#include "detailing/editing/lineediting.h"
#include "lines/releaseweight.h"
#include "materials/materials.h"
#include "support/kept.h"
#include "support/tempdrive.h"

using namespace detailing;

namespace {

namespace k = platform::gridkeys;

class keys : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::kept<actionhookset> actions{actionhooks};
  void SetUp() override {
    // The checks on leaving a line know the bar sizes.
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    installgridhandlers();
    setupgrid();
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  static void lines(int n, int rows = 10) {
    int count = n;
    resetarraytotallines(count);
    for (int i = 1; i <= n; ++i) {
      auto& l = dg.linearray[static_cast<std::size_t>(i)];
      l.qty = i;
      l.szgr = core::padright("5", 12);
      l.taglen = 480;
    }
    renumberlines();
    dg.rowsperpage = rows;
    dg.vsbCurrenttopindex.value = 1;
    showgridpageofindex(1);
    zactivaterowcol(1, 15);
  }
  static int key(int code) { return dg.zgrid.userkeydown(code, 0); }
  static void comment(int i, const std::string& text) {
    auto& l = dg.linearray[static_cast<std::size_t>(i)];
    l = store::barline{};
    l.line = i;
    l.code = core::padright("C", 4);
    l.commentexpanded = core::padright(text, 50);
  }
};

TEST_F(keys, pagingkeyshandtherowoverfirst) {
  lines(25);
  // A quantity typed in the active cell but not yet committed: the key hands it to the engine.
  auto typed = [](int qty) { dg.zgrid.setcelltext(dg.zgrid.activerow(), dg.zgrid.activecol(), std::to_string(qty)); };
  typed(7);
  key(k::pagedown);
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 11);
  EXPECT_EQ(dg.zgrid.activerow(), 1);
  EXPECT_EQ(dg.zgrid.activecol(), Leftmostcolpermode());
  EXPECT_EQ(dg.linearray[1].qty, 7);
  key(k::pagedown);
  zactivaterowcol(1, 15);
  typed(9);
  key(k::pagedown);  // last page: handed over, nothing moves
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 21);
  EXPECT_EQ(dg.linearray[21].qty, 9);
  key(k::pageup);
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 11);
  key(k::home);
  key(k::home);  // twice: the first line of the list
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 1);
  EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 1);
  key(k::end);
  key(k::end);
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 16);
  EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 25);
  typed(3);
  key(k::up);  // not on row 1: no hand-over
  EXPECT_EQ(dg.linearray[25].qty, 25);
  EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 24);
}

// Ctrl+Home and Ctrl+End go to the list's ends at once; the wheel moves the window, no further
// than the empty row after the last line, while the cursor, its prompt and the current-line
// band stay on the line the user stands on; the band is on the row the cursor ends on, also
// when the cursor added a line.
TEST_F(keys, ctrlkeysthewheelandthebandfollowthecursor) {
  lines(25);
  zactivaterowcol(5, 15);
  EXPECT_EQ(dg.zgrid.userkeydown(k::end, k::ctrlmask), 0);
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 16);
  EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 25);
  EXPECT_EQ(dg.zgrid.userkeydown(k::home, k::ctrlmask), 0);
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 1);
  EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 1);

  ASSERT_TRUE(dg.zgrid.wheel);
  zactivaterowcol(5, 16);
  const std::string prompt = dg.FieldPrompt;
  auto staysonline = [&](int index) {
    EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), index);
    EXPECT_EQ(dg.zgrid.activecol(), 16);
    EXPECT_EQ(dg.currentgridrow, dg.zgrid.activerow());
    EXPECT_EQ(dg.highlightedgridrow, dg.zgrid.activerow());
    EXPECT_EQ(dg.FieldPrompt, prompt);
  };
  // (wheel rows, top after it): the window stops where line 5 would leave it.
  for (const auto& [rows, after] : std::vector<std::pair<int, int>>{{3, 4}, {3, 5}, {-2, 3}, {-9, 1}}) {
    dg.zgrid.wheel(rows);
    EXPECT_EQ(dg.vsbCurrenttopindex.value, after) << rows;
    staysonline(5);
  }
  EXPECT_EQ(dg.zgrid.userkeydown(k::end, k::ctrlmask), 0);
  zactivaterowcol(dg.zgrid.activerow(), 16);
  dg.zgrid.wheel(300);
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 25 + 2 - dg.rowsperpage);
  staysonline(25);

  // Down from the last line adds a line: the band is on it, not on the line left.
  lines(3);
  zactivaterowcol(3, 15);
  key(k::down);
  EXPECT_EQ(indexofgridrow(dg.zgrid.activerow()), 4);
  EXPECT_EQ(dg.highlightedgridrow, dg.zgrid.activerow());
}

// Insert on an empty line repeats the line above, and the running total counts it at once.
TEST_F(keys, arepeatedlinemovestherunningtotal) {
  lines(2);
  cmdtotwtrefreshsub();
  const std::string before = eds.totalweighttext;
  zactivaterowcol(3, 15);  // the empty line after the last
  key(k::insert);
  ASSERT_EQ(dg.linearray[3].qty, 2);
  runningtotalifstale();
  EXPECT_NE(eds.totalweighttext, before);
  EXPECT_EQ(eds.totalweighttext, lines::releaseweighttext(dg.linearray));
}

TEST_F(keys, entermovesthroughthecellsandfromrtothenextline) {
  lines(3);
  zactivaterowcol(1, 15);
  key(k::enter);
  EXPECT_EQ(dg.zgrid.activecol(), 16);
  zactivaterowcol(2, 36);
  ag.forwardkeypressed = 0;
  key(k::enter);  // leaving R forward: the next line's first editable column
  EXPECT_EQ(dg.zgrid.activerow(), 3);
  EXPECT_EQ(dg.zgrid.activecol(), Leftmostcolpermode());
}

TEST_F(keys, plusmovestothenextlineexceptinthenote) {
  lines(3);
  int plus = '+';
  EXPECT_EQ(dg.zgrid.userkeypress(plus), 0);
  EXPECT_EQ(dg.zgrid.activerow(), 2);
  zactivaterowcol(2, 23);
  EXPECT_EQ(dg.zgrid.userkeypress('+'), '+');
  settings::gs.parmsline180 = -1;
  zactivaterowcol(2, 15);
  EXPECT_EQ(dg.zgrid.userkeypress('+'), '+');
  settings::gs.parmsline180 = 0;
}

TEST_F(keys, insertanddeletelinesinthelincolumn) {
  lines(4);
  dg.linearray[2].varygroup = 3;
  zactivaterowcol(3, 9);
  dialogs->expectmsgbox("Add this line to the adjacent varying group", platform::resyes);
  key(k::insert);
  EXPECT_EQ(dg.n(), 5);
  EXPECT_EQ(dg.linearray[3].qty, 0);
  EXPECT_EQ(dg.linearray[3].varygroup, 3);
  EXPECT_EQ(dg.linearray[4].qty, 3);
  dialogs->expectmsgbox("Are you SURE", platform::resno);
  key(k::del);
  EXPECT_EQ(dg.n(), 5);
  EXPECT_NE(dialogs->transcripttext().find("Delete Line  3"), std::string::npos) << dialogs->transcripttext();
  dialogs->expectmsgbox("Are you SURE", platform::resyes);
  key(k::del);
  EXPECT_EQ(dg.n(), 4);
  EXPECT_EQ(dg.linearray[3].qty, 3);
  // Repeat the line above in the Qty column of an empty line.
  zactivaterowcol(4, 9);
  dialogs->expectmsgbox("Are you SURE", platform::resyes);
  key(k::del);
  int count = 4;
  resetarraytotallines(count);
  zactivaterowcol(4, 15);
  key(k::insert);
  EXPECT_EQ(dg.linearray[4].qty, 3);
  EXPECT_EQ(dg.linearray[4].line, dg.linearray[3].line + 1);
}

TEST_F(keys, viewonlyrefuseslinechanges) {
  lines(4);
  settings::gs.isviewonly = -1;
  zactivaterowcol(2, 9);
  dialogs->expectmsgbox(readonlymessage).expectmsgbox(readonlymessage);
  key(k::insert);
  key(k::del);
  EXPECT_EQ(dg.n(), 4);
  int count = 5;
  resetarraytotallines(count);
  zactivaterowcol(5, 15);
  dialogs->expectmsgbox(readonlymessage);
  key(k::insert);
  EXPECT_EQ(dg.linearray[5].qty, 0);
  // Clicks do nothing in view-only mode.
  zgrid_Click(5, 1);
  EXPECT_FALSE(ag.calloutclickpending);
}

TEST_F(keys, pagingfromacommentboxstorestheeditintoitsownline) {
  lines(25);
  comment(10, "FIRST");
  comment(20, "SECOND");
  showgridpageofindex(1);
  txtComment_GotFocus(10);
  dg.txtComment[10].text = "EDITED";
  txtComment_Change(10);
  int pgdn = k::pagedown;
  txtComment_KeyDown(10, pgdn, 0);
  txtComment_LostFocus(10);  // runs after the key step, on the next page
  EXPECT_EQ(core::trimvariant(dg.linearray[10].commentexpanded), "EDITED");
  EXPECT_EQ(core::trimvariant(dg.linearray[20].commentexpanded), "SECOND");
  EXPECT_EQ(dg.vsbCurrenttopindex.value, 11);
}

TEST_F(keys, leavingacommentboxuneditedkeepsitsmarkers) {
  lines(3);
  actionhooks.fractionstocadcodes = [](const std::string& t) { return core::replaceall(t, "1/2%%", "\xBD"); };
  comment(2, "BARS 1/2%% OFF");
  showgridpageofindex(1);
  EXPECT_EQ(dg.txtComment[2].text, "BARS \xBD OFF");
  txtComment_GotFocus(2);
  int down = k::down;
  txtComment_KeyDown(2, down, 0);
  txtComment_LostFocus(2);
  EXPECT_EQ(core::trimvariant(dg.linearray[2].commentexpanded), "BARS 1/2%% OFF");
  EXPECT_EQ(dg.zgrid.activerow(), 3);
}

TEST_F(keys, commentshorthands) {
  settings::gs.parmsline56 = -1;
  settings::gs.parmslines[57] = core::padright("", 40) + "SEE DETAIL";
  EXPECT_EQ(Shorthandmaybe("\\1 ON S-3"), "SEE DETAIL ON S-3");
  settings::gs.parmsline56 = 0;
  EXPECT_EQ(Shorthandmaybe("\\1 ON S-3"), "\\1 ON S-3");
  settings::gs.parmslines[57].clear();
}

TEST_F(keys, twoclickcalloutrangeineitherorder) {
  lines(12);
  for (int i : {4, 5}) dg.linearray[static_cast<std::size_t>(i)].callno = 3;
  for (int i : {10, 11, 12}) dg.linearray[static_cast<std::size_t>(i)].callno = 7;
  dg.rowsperpage = 25;
  showgridpageofindex(1);
  double now = 100;
  actionhooks.timer = [&] { return now; };
  std::vector<std::pair<int, int>> ranges;
  actionhooks.cmdAutocadcall_Click = [&] {
    ranges.emplace_back(ag.calloutclickfirst, ag.calloutclicklast);
    ag.calloutclickpending = 0;
  };
  zgrid_Click(5, 5);
  now = 105;
  zgrid_Click(5, 11);
  zgrid_Click(5, 11);
  now = 108;
  zgrid_Click(5, 5);
  zgrid_Click(5, 11);
  now = 130;
  zgrid_Click(5, 5);
  now = 150;  // more than 10 seconds after the first pick: a new first pick
  zgrid_Click(5, 11);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], std::make_pair(4, 12));
  EXPECT_EQ(ranges[1], std::make_pair(4, 12));
  EXPECT_TRUE(ag.calloutclickpending);
  EXPECT_EQ(ag.calloutclickfirst, 10);
}

TEST_F(keys, renameamarkafterthesamebarcheck) {
  lines(4);
  auto mark = [](int i, const char* m) { dg.linearray[static_cast<std::size_t>(i)].mark = core::padright(m, 8); };
  mark(1, "A1");
  mark(2, "A1");
  mark(3, "LONGMARK");
  dg.linearray[3].typ = core::padright("17", 3);
  showgridpageofindex(1);
  // A 9-character new mark is cut to 8 and then collides with the different bar of line 3.
  dialogs->expectmsgbox("Match found on Line 2", platform::rescancel)
      .expectmsgbox("Add total Quantity", platform::resno)
      .expectmsgbox("Rename the following mark", platform::resyes)
      .expectinput("Careful! This will rename ALL", "longmark9")
      .expectmsgbox("Renaming Canceled!" "\r\n\r\n" "On line 3, Mark LONGMARK was found")
      .expectmsgbox("Total Lines with Mark Renamed to LONGMARK = 0");
  zgrid_RightClick(20, 1);
  EXPECT_EQ(core::trimvariant(dg.linearray[1].mark), "A1");
  // The same bar apart from quantity and note takes the mark.
  dg.linearray[3].typ = core::padright("", 3);
  dialogs->expectmsgbox("Match found on Line 2", platform::rescancel)
      .expectmsgbox("Add total Quantity", platform::resyes)
      .expectmsgbox("Total Quantity = 3")
      .expectmsgbox("Rename the following mark", platform::resyes)
      .expectinput("Careful!", "longmark")
      .expectmsgbox("Total Lines with Mark Renamed to LONGMARK = 2");
  zgrid_RightClick(20, 1);
  EXPECT_EQ(core::trimvariant(dg.linearray[2].mark), "LONGMARK");
  EXPECT_FALSE(ag.rightclickbusy);
  // In view-only mode the rename is refused.
  settings::gs.isviewonly = -1;
  dialogs->expectmsgbox("Match found on Line 2", platform::rescancel)
      .expectmsgbox("Add total Quantity", platform::resno)
      .expectmsgbox("Rename the following mark", platform::resyes)
      .expectinput("Careful!", "B2")
      .expectmsgbox(readonlymessage)
      .expectmsgbox("Renamed to B2 = 0");
  zgrid_RightClick(20, 1);
  EXPECT_EQ(core::trimvariant(dg.linearray[1].mark), "LONGMARK");
}

TEST_F(keys, movequestioncancelends) {
  lines(3);
  auto& l = dg.linearray[2];
  l.callno = 4;
  l.calloutondrawing = -1;
  bool picked = false;
  actionhooks.cadpickpoint = [&](point2d&, const std::string&) { return picked = true; };
  dialogs->expectinput("Please enter your choice below (1-3)", "5").expectinput("(1-3)", "");
  zgrid_RightClick(11, 2);
  EXPECT_FALSE(picked);
  settings::gs.isviewonly = -1;
  dialogs->expectmsgbox(readonlymessage);
  zgrid_RightClick(11, 2);
}

TEST_F(keys, erasetextcalloutrenumbersamultilinecallout) {
  lines(5);
  for (int i : {2, 3, 4}) {
    dg.linearray[static_cast<std::size_t>(i)].callno = 20;
    dg.linearray[static_cast<std::size_t>(i)].calloutondrawing = -1;
  }
  std::pair<int, int> erased;
  actionhooks.deletecalloutsfromdrawingforlines = [&erased](int first, int last) { erased = {first, last}; };
  dialogs->expectmsgbox("ERASE from the drawing?", platform::resok).expectmsgbox("has just been ERASED");
  zgrid_RightClick(6, 3);
  EXPECT_EQ(erased, std::make_pair(2, 4));
  EXPECT_EQ(dg.linearray[2].callno, 21);
  EXPECT_EQ(dg.linearray[3].callno, 22);
  EXPECT_EQ(dg.linearray[4].callno, 23);
}

// A refused value keeps the cursor in its cell even when its box took the keyboard first: the
// grid losing the focus leaves for no cell and does not use up the refusal.
TEST_F(keys, arefusalsboxdoesnotletthenextleavemovethecursor) {
  lines(2);
  zactivaterowcol(1, 16);
  dg.cancelnextleave = -1;  // as the engine does before its box about a refused size
  dg.zgrid.userleavecell(-1, -1);
  EXPECT_FALSE(dg.zgrid.userleavecell(1, 17));
  EXPECT_EQ(dg.zgrid.activerow(), 1);
  EXPECT_EQ(dg.zgrid.activecol(), 16);
  EXPECT_TRUE(dg.zgrid.userleavecell(1, 17)) << "the refusal holds for one leave only";
}

}  // namespace
