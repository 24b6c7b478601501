// The function-parameter grid: questions, layout, lookups, the code picker, cell edits and a
// function line entered end to end through the grid.
#include "detailing/functiongrid/functiongrid.h"

#include <deque>
#include <functional>

#include "detailing/edit_support.h"
#include "detailing/editing/codeqty.h"
#include "detailing/gridactions.h"
#include "detailing/gridkeys.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "functions/engine/state.h"
#include "units/lengths.h"

namespace {

using namespace detailing;
namespace in = functions::inputs;
// Column of the main grid that takes the function code; tests type into it or make it the active
// cell.
constexpr int ccode = 11;

// Drives the function grid without a screen. The code under test waits by calling waitpass over
// and over, so a test queues its steps in script first and then makes the call that opens the grid
// or the code list.
class functiongridtest : public edittest::editscreen {
 protected:
  std::deque<std::function<void()>> script;  // one step per pass of a wait
  void SetUp() override {
    edittest::editscreen::SetUp();
    resetfunctiongridstate();
    resetfunctiongridhooks();
    installfunctiongrid();
    // An empty script ends the wait by setting the done flags of both the grid and the code list,
    // so a test that queues nothing still returns instead of hanging.
    functiongridhooks.waitpass = [this] {
      if (script.empty()) {
        fcg.tfzgridfcndone = -1;  // nothing more to do: leave the grid
        fcg.functionlistleft = -1;
        return;
      }
      // The step is copied and taken off the queue before it runs, so a wait started inside it
      // goes on with the next step rather than repeating this one.
      auto step = script.front();
      script.pop_front();
      step();
    };
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it has to go before the fixture does.
    resetfunctiongridhooks();
    edittest::editscreen::TearDown();
  }
  // The detailer types question q's cell.
  static void answer(int q, const std::string& text) {
    // The cell is looked up from the question number, so the same helper serves the one-row layout
    // and the pages of several columns.
    const auto [row, col] = zgridfcncellof(q);
    fcg.zgridfcn.setactivecell(row, col);
    // A failed assertion here leaves just this helper; the calling test runs on, and the printed
    // question number tells which answer was refused.
    ASSERT_TRUE(fcg.zgridfcn.usertyped(row, col, text)) << q;
  }
  // Cell texts may be padded for alignment, so they are compared trimmed.
  static std::string shown(int q) {
    const auto [row, col] = zgridfcncellof(q);
    return core::trimvariant(fcg.zgridfcn.celltext(row, col));
  }
};

TEST_F(functiongridtest, questionsOfEveryFamily) {
  struct row {
    std::int16_t code;
    int count;
  };
  for (const row& r : {row{2, 13}, row{4, 12}, row{9, 5}, row{23, 14}, row{27, 12}, row{28, 50}, row{19, 75},
                       row{33, 50}}) {
    int n = 0;
    std::vector<std::int16_t> types;
    std::vector<std::string> labels;
    zgridfcnsetupprompts(r.code, n, types, labels);
    EXPECT_EQ(n, r.count) << r.code;
    // Both lists are indexed by question number from 1, with element 0 spare: LINE's 13 questions
    // need 14 elements. The last question, which for LINE takes the Y, has an empty label and type
    // 0.
    ASSERT_EQ(static_cast<int>(labels.size()), n + 1);
    EXPECT_EQ(labels[static_cast<std::size_t>(n)], "") << r.code;
    EXPECT_EQ(types[static_cast<std::size_t>(n)], 0) << r.code;
  }
  int n = 0;
  std::vector<std::int16_t> types;
  std::vector<std::string> labels;
  zgridfcnsetupprompts(22, n, types, labels);
  EXPECT_EQ(labels[4], "Len 1");
  EXPECT_EQ(labels[9], "Len 6");
  EXPECT_EQ(labels[10], "Clrance");
  settings::gs.isimperiallengths = 0;
  zgridfcnsetupprompts(28, n, types, labels);
  EXPECT_EQ(labels[35], "");
  EXPECT_EQ(types[35], 1);
  EXPECT_EQ(labels[28], "");
  // The length setting is shared state, so it goes back to imperial before the calls that follow.
  settings::gs.isimperiallengths = -1;
  // Codes without questions leave everything as it was.
  for (std::int16_t code : {std::int16_t{1}, std::int16_t{26}, std::int16_t{0},
                            static_cast<std::int16_t>(functions::lastfunctioncode + 1)}) {
    // 7 is a marker that must survive the call. The codes tried include 0 and one past the last
    // code, so an index outside the table must change nothing either.
    int m = 7;
    auto t = types;
    auto l = labels;
    zgridfcnsetupprompts(code, m, t, l);
    EXPECT_EQ(m, 7);
    EXPECT_EQ(l, labels);
  }
}

TEST_F(functiongridtest, rowAndPageLayouts) {
  openjob();
  int n = 0;
  zgridfcnsetupprompts(2, n, fcg.fprompttype, fcg.fpromptlabel);
  struct row {
    int mainrow;
    bool line246;
    double top;
  };
  dg.zgrid.setmaxrows(30);
  // One main row further down moves the grid by 286.56: -118.08 + 286.56 = 168.48. With
  // parmsline246 on, the grid for row 1 lies three such steps lower: -118.08 + 859.68 = 741.6.
  for (const row& r : {row{1, false, -118.08}, row{2, false, 168.48}, row{1, true, 741.6}}) {
    dg.zgrid.setactivecell(r.mainrow, 1);
    settings::gs.parmsline246 = r.line246 ? -1 : 0;
    // The expected positions hold for this width, so it is fixed before each configure call.
    dg.form.width = dg.screenwidth = 19200;
    zgridfcnconfigure(2, fcg.fprompttype, fcg.fpromptlabel, 1, false, false);
    EXPECT_NEAR(fcg.rect.top, r.top, 1e-6);
    EXPECT_NEAR(fcg.rect.width, 14283, 1e-6);
  }
  settings::gs.parmsline246 = 0;
  EXPECT_EQ(fcg.zgridfcn.columnheader(6), "Qty");
  // Codes with many questions are laid out as a page of equal columns, 2059.2 wide each: 4 columns
  // make 8236.8 for code 28, and 6 make 12355.2 for code 19.
  zgridfcnsetupprompts(28, n, fcg.fprompttype, fcg.fpromptlabel);
  zgridfcnconfigure(28, fcg.fprompttype, fcg.fpromptlabel, 1, false, false);
  EXPECT_NEAR(fcg.rect.left, 3312, 1e-6);
  EXPECT_NEAR(fcg.rect.width, 8236.8, 1e-6);
  EXPECT_NEAR(fcg.rect.height, 7169.76, 1e-6);
  EXPECT_EQ(fcg.zgridfcn.maxcols(), 4);
  zgridfcnsetupprompts(19, n, fcg.fprompttype, fcg.fpromptlabel);
  zgridfcnconfigure(19, fcg.fprompttype, fcg.fpromptlabel, 1, false, false);
  EXPECT_NEAR(fcg.rect.left, 0, 1e-6);
  EXPECT_NEAR(fcg.rect.width, 12355.2, 1e-6);
  EXPECT_EQ(fcg.zgridfcn.maxcols(), 6);
}

// A wall picked from the drawing by any of its edges: the side nearest the pick is its height and
// the other its span, for every code whose row lays its runs up a wall.
TEST_F(functiongridtest, aPickedWallGivesItsHeightAndSpan) {
  openjob();
  struct row {
    double nearest;
    bool at0to89;  // the picked side lies at 0 to 89 degrees
    double height, span;
  };
  // In the first two cases the side nearest the pick becomes the height. In the third that side,
  // 96, lies at 0 to 89 degrees, so it is taken as the span and the other side, 300, as the
  // height.
  const row cases[] = {{300, false, 300, 96}, {96, false, 96, 300}, {96, true, 300, 96}};
  const auto feet = [](double inches) {
    // Lengths are stored in quarter inches, so 96 inches become 384, which is 8 feet.
    return core::trimvariant(core::formatlength(static_cast<std::int32_t>(4 * inches)));
  };
  int walls = 0;
  for (std::int16_t code = 1; code <= functions::lastfunctioncode; ++code) {
    // Wall codes are found by their run layout instead of being listed, so a code added with that
    // layout is tested too.
    if (functions::traitsofindex(code).runs != functions::runlayout::wall) continue;
    ++walls;
    SCOPED_TRACE(functions::traitsofindex(code).code);
    for (const row& r : cases) {
      cq.pickedentity = cadentity{};
      cq.pickedentity.handle = "2B";
      cq.pickedentity.kind = entitykind::lwpolyline;
      // The case is captured by value because the hook is kept in shared state and outlives this
      // pass of the loop.
      functiongridhooks.rectanglepickedindex = [r](const cadentity&, double, double, double& side1, double& side2,
                                                   double& nearest, bool& at0to89) {
        side1 = 96;
        side2 = 300;
        nearest = r.nearest;
        at0to89 = r.at0to89;
        return true;
      };
      // A blank line makes sure the height and span shown come from the pick and not from stored
      // answers.
      dg.linearray[1] = store::barline{};
      int n = 0;
      zgridfcnsetupprompts(code, n, fcg.fprompttype, fcg.fpromptlabel);
      zgridfcnconfigure(code, fcg.fprompttype, fcg.fpromptlabel, 1, false, false);
      // The CMUV slots are read for every wall code, so all codes with the wall layout must keep
      // height and span at these same question numbers.
      EXPECT_EQ(shown(in::cmuv::wallheight), feet(r.height)) << r.nearest;
      EXPECT_EQ(shown(in::cmuv::span), feet(r.span)) << r.nearest;
    }
  }
  // Without this the test would pass even if no code had the wall layout and the loop checked
  // nothing.
  EXPECT_GE(walls, 1);
  // The picked entity is shared state; left set, it could fill cells in a later grid.
  cq.pickedentity = cadentity{};
}

TEST_F(functiongridtest, displayTextsOfStoredInputs) {
  openjob();
  line(1).code = "RANG";
  line(1).szgr = core::padright("5", 12);
  // A negative stored length is shown as its size in brackets: -48 quarter inches appear as one
  // foot inside [ ].
  line(1).dfinputs[14] = -48;
  line(1).dfinputs[1] = 48;
  int n = 0;
  zgridfcnsetupprompts(28, n, fcg.fprompttype, fcg.fpromptlabel);
  zgridfcnconfigure(28, fcg.fprompttype, fcg.fpromptlabel, 1, false, false);
  EXPECT_EQ(shown(14), "[" + core::trimvariant(core::rightalign7chars(core::formatlength(48))) + "]");
  line(1).code = "COLM";
  line(1).dfinputs.fill(0);
  // This COLM input is stored as a bare number and shown with its letter, so 2 reads T2.
  line(1).dfinputs[34] = 2;
  zgridfcnsetupprompts(31, n, fcg.fprompttype, fcg.fpromptlabel);
  zgridfcnconfigure(31, fcg.fprompttype, fcg.fpromptlabel, 1, false, false);
  EXPECT_EQ(shown(34), "T2");
}

TEST_F(functiongridtest, cellLookupsByCaption) {
  openjob();
  struct row {
    std::string code;
    int span, spacing, qty;
  };
  // The results are question numbers, and 0 stands for no such question: GRID gives 3 for spacing
  // but 0 for span and quantity.
  for (const row& r : {row{"LINE", 2, 3, 6}, row{"MACR", 1, 2, 3}, row{"RTI", 3, 4, 5}, row{"GRID", 0, 3, 0}}) {
    line(1).code = core::padright(r.code, 4);
    std::int16_t sp = 0, sc = 0, q = 0;
    Zgridfcncodespanspacingqtyptr(1, sp, sc, q);
    EXPECT_EQ(sp, r.span) << r.code;
    EXPECT_EQ(sc, r.spacing) << r.code;
    EXPECT_EQ(q, r.qty) << r.code;
  }
  struct stockrow {
    std::string code;
    int stock, lap;
  };
  for (const stockrow& r : {stockrow{"LINE", 4, 5}, stockrow{"GRIX", 4, 5}, stockrow{"RANG", 2, 3},
                            stockrow{"OCTA", 5, 6}, stockrow{"MLEN", 0, 0}, stockrow{"CMUV", 0, 7}}) {
    line(1).code = core::padright(r.code, 4);
    // The flag chooses what is looked up: true asks for the stock length's question, false for the
    // lap's. CMUV has a lap question, 7, but no stock one.
    EXPECT_EQ(Zgridfcncodestockorlapptr(1, true), r.stock) << r.code;
    EXPECT_EQ(Zgridfcncodestockorlapptr(1, false), r.lap) << r.code;
  }
}

TEST_F(functiongridtest, codePickerResolvesOrShowsTheList) {
  struct row {
    std::string typed;
    std::function<void()> pick;  // what the detailer does while the list is shown
    std::string code;
    int index;
  };
  settings::gs.cadproductmode = 0;
  functions::loadfunctioncodetable();
  // Rows without a pick must resolve from the text alone, ignoring blanks and case and accepting a
  // beginning such as LIN. Were the list to open for them, the empty script would leave it and the
  // code would come back empty. Choosing row 0 gives index 0, while the empty row or losing the
  // focus gives 1.
  const std::vector<row> rows{
      {"LINE", nullptr, "LINE", 2},
      {" beam ", nullptr, "BEAM", 19},
      {"LIN", nullptr, "LINE", 2},
      {"ZZZ", [] { lstFunctioncodes_Click(19); }, "BEAM", 19},
      {"ZZZ", [] { lstFunctioncodes_Click(0); }, "", 0},
      {"ZZZ", [] { lstFunctioncodes_Click(28); }, "", 1},  // the empty row names no code
      {"ZZZ", [] { lstFunctioncodes_LostFocus(); }, "", 1},
  };
  for (const row& r : rows) {
    if (r.pick) script.push_back(r.pick);
    std::string code = r.typed;
    // -5 is no valid result, so each outcome has to be written by the call itself.
    std::int16_t index = -5;
    zpickfunctioncode(code, index);
    EXPECT_EQ(code, r.code) << r.typed;
    EXPECT_EQ(index, r.index) << r.typed;
    EXPECT_FALSE(fcg.lstvisible);
    EXPECT_TRUE(script.empty());
  }
  std::string guidelines;
  actionhooks.showguidelinesviewer = [&](const std::string&, const std::string& title, int) {
    guidelines = title.substr(19, title.find(':') - 19);  // the title names the code
  };
  script.push_back([] {
    // A height of 3500 makes each of 35 rows 100 high, so a press at 1150 falls in the middle of
    // row 11, counted from 0, which is RTIS.
    fcg.lstrect.height = 35 * 100;
    lstFunctioncodes_MouseDown(2, 0, 0, 11 * 100 + 50);
  });
  std::string code = "QQQ";
  std::int16_t index = 0;
  zpickfunctioncode(code, index);
  EXPECT_EQ(code, "RTIS");
  EXPECT_EQ(index, 11);
  EXPECT_EQ(guidelines, "RTIS");
}

TEST_F(functiongridtest, cellEditsCheckAndFillCells) {
  openjob();
  line(1).code = "LINE";
  line(1).szgr = core::padright("5", 12);
  const auto open = [&](std::int16_t code, const std::string& text) {
    line(1).code = core::padright(text, 4);
    int n = 0;
    zgridfcnsetupprompts(code, n, fcg.fprompttype, fcg.fpromptlabel);
    fcg.editedline = line(1);
    fcg.editedlineindex = 1;
    zgridfcnconfigure(code, fcg.fprompttype, fcg.fpromptlabel, 1, false, false);
  };
  open(2, "LINE");
  answer(2, "10'");
  answer(3, "12\"");
  answer(6, "5");
  // A quantity replaces span and spacing: typing 5 in question 6 empties questions 2 and 3.
  EXPECT_EQ(shown(2), "");
  EXPECT_EQ(shown(3), "");
  EXPECT_EQ(shown(6), "5");
  open(3, "GRID");
  // The message is scripted before the answer because the box comes up while the cell is being
  // typed. 8 is the largest value taken; 9 is refused and the cell emptied.
  dialogs->expectmsgbox("Layers can not exceed the value: 8");
  answer(12, "9");
  EXPECT_EQ(shown(12), "");
  answer(12, "8");
  EXPECT_EQ(shown(12), "8");
  open(28, "RANG");
  answer(26, "2.0");
  EXPECT_EQ(shown(26), "2");
  dialogs->expectmsgbox("5 is an Invalid R-L/T-B input.");
  answer(26, "5");
  EXPECT_EQ(shown(26), "");
  // These stored inputs conflict with the bend type typed into question 25 below, and the message
  // comes up twice.
  line(1).dfinputs[22] = 1;
  line(1).dfinputs[24] = 2;
  open(28, "RANG");
  dialogs->expectmsgbox("8: RANG Bend type takes precedence.").expectmsgbox("8: RANG Bend type takes precedence.");
  answer(25, "8");
  line(1).dfinputs.fill(0);
  open(19, "BEAM");
  answer(26, ".33");
  EXPECT_EQ(shown(26), "33");
  line(1).callno = 7;
  open(2, "LINE");
  answer(13, "y");
  // Y, in either case, ends the grid and carries over the line's call number, so that its callout
  // can be redone.
  EXPECT_EQ(fcg.redocallnofcn, 7);
  EXPECT_TRUE(fcg.tfzgridfcndone);
}

TEST_F(functiongridtest, aLineLineEnteredThroughTheGrid) {
  openjob();
  // The size goes in first, since a code typed on a line without one brings up the size box, for
  // which no answer is scripted here.
  type(1, edittest::csize, "5");
  settings::gs.parmsline505 = -1;
  script.push_back([] {
    answer(in::line::length, "80'");
    answer(in::line::span, "40'");
    answer(in::line::spacing, "1'");
    answer(in::line::stock, "240'");
    answer(13, "Y");
  });
  // Bars of 80 feet are longer than a new drive's 60-foot standard stock, and said so.
  dialogs->expectmsgbox("a bar of 80-00 is longer than the longest stock bar (60-00)");
  type(1, ccode, "l");
  EXPECT_EQ(core::trimvariant(line(1).code), "LINE");
  // In quarter inches 80 feet are 80 x 12 x 4 = 3840, 40 feet are 1920 and 1 foot is 48.
  EXPECT_EQ(line(1).dfinputs[in::line::length], 3840);
  EXPECT_EQ(line(1).dfinputs[in::line::span], 1920);
  EXPECT_EQ(line(1).dfinputs[in::line::spacing], 48);
  ASSERT_GE(dg.n(), 3);
  // Generated lines carry the group number of their function line; a number other than 0 shows
  // that the line has been computed.
  EXPECT_EQ(line(2).functiongroup, line(1).functiongroup);
  EXPECT_NE(line(2).functiongroup, 0);
  EXPECT_GT(line(2).qty, 0);
  EXPECT_FALSE(fcg.zgridfcn.visible());
}

TEST_F(functiongridtest, leftWithoutYStoresAndClosingReadsNothing) {
  openjob();
  type(1, edittest::csize, "5");
  line(1).code = "LINE";
  script.push_back([] {
    answer(in::line::span, "10'");
    // Ends the wait as leaving the grid does, with no Y given: the 10 feet are stored as 480, but
    // no lines are added.
    fcg.tfzgridfcndone = -1;
  });
  const int before = dg.n();
  zgridfcnfunctioninputsgetmodifyandcompute(1, false);
  EXPECT_EQ(line(1).dfinputs[in::line::span], 480);
  EXPECT_EQ(dg.n(), before);
  script.push_back([] {
    answer(in::line::span, "20'");
    dg.detailingscreenclosing = -1;
  });
  zgridfcnfunctioninputsgetmodifyandcompute(1, false);
  dg.detailingscreenclosing = 0;
  // While the screen is closing the cells are not read back: 20 feet would have been 960, yet the
  // earlier 480 stays.
  EXPECT_EQ(line(1).dfinputs[in::line::span], 480);
}

// A LINE line left without "Act Y/N" answered Y keeps its code when a stray letter's code list
// is left, and Enter on its Code cell opens its inputs again; Y there generates its lines, and
// the status line says so instead of the earlier "No lines generated".
TEST_F(functiongridtest, aLineLeftWithoutYIsReopenedByEnterOnItsCode) {
  openjob();
  type(1, edittest::csize, "5");
  // Enter on the Code cell of a line without a function is left to the grid.
  showgridpageofindex(1);
  dg.zgrid.setactivecell(gridrowofindex(1), ccode);
  int key = 13;
  zgrid_KeyDown(key, 0);
  // The handler sets the key to 0 when it has used it; an unchanged 13 means the grid gets its
  // normal Enter.
  EXPECT_EQ(key, 13);
  // No Y is among the answers, so the next pass finds the script empty and closes the grid with
  // the answers kept.
  script.push_back([] {
    answer(in::line::length, "20'");
    answer(in::line::span, "10'");
    answer(in::line::spacing, "1'");
  });
  type(1, ccode, "LINE");
  const int before = dg.n();
  EXPECT_EQ(core::trimvariant(line(1).code), "LINE");
  EXPECT_EQ(fcg.notice.rfind("No lines generated", 0), 0u) << fcg.notice;
  fcg.notice.clear();

  // A letter typed over the code opens the code list; leaving the list keeps LINE and its answers.
  type(1, ccode, "Q");
  // No step is queued for the list, so the first pass of its wait leaves it with nothing chosen.
  EXPECT_TRUE(fcg.lstabandoned);
  EXPECT_EQ(core::trimvariant(line(1).code), "LINE");
  EXPECT_EQ(cell(1, ccode), "LINE");
  EXPECT_EQ(line(1).dfinputs[in::line::span], 480);
  EXPECT_EQ(dg.n(), before);

  // Set inside the step, so it proves that Enter opened the grid and not merely that the key was
  // swallowed.
  bool reopened = false;
  script.push_back([&] {
    reopened = true;
    EXPECT_EQ(shown(in::line::span), core::trimvariant(core::rightalign7chars(core::formatlength(480))));
    answer(13, "Y");
  });
  showgridpageofindex(1);
  dg.zgrid.setactivecell(gridrowofindex(1), ccode);
  key = 13;
  zgrid_KeyDown(key, 0);
  EXPECT_EQ(key, 0);
  ASSERT_TRUE(reopened);
  ASSERT_GT(dg.n(), before);
  int made = 0;
  for (int k = 2; k <= dg.n() && line(k).functiongroup == line(1).functiongroup; ++k) ++made;
  ASSERT_GT(made, 0);
  EXPECT_NE(line(1).functiongroup, 0);
  EXPECT_EQ(fcg.notice, std::to_string(made) + (made == 1 ? " line" : " lines") +
                            " generated for the LINE function on line 1.");
}

TEST_F(functiongridtest, drawChoiceMarkedDrawnOnlyWhenDrawn) {
  openjob();
  line(1).code = "BEAM";
  line(1).szgr = core::padright("5", 12);
  // 2 is the choice to draw both structure and bars, passed on as DD. The sign records the
  // outcome: it stays 2 while the drawing refuses, so the next call tries again, and turns to -2
  // once drawn.
  line(1).dfinputs[49] = 2;
  // The drawing could not place it.
  functiongridhooks.cadpickstructure = [](const functions::codedline& at) {
    // The line goes to the drawing with its code's slot.
    EXPECT_EQ(at.index, 1);
    EXPECT_STREQ(at.traits().code, "BEAM");
    return false;
  };
  zgridfcnfunctioninputsgetmodifyandcompute(1, false);
  EXPECT_EQ(cq.pickedfunctioncode, "DD");
  EXPECT_EQ(line(1).dfinputs[49], 2);
  functiongridhooks.cadpickstructure = [](const functions::codedline&) { return true; };
  zgridfcnfunctioninputsgetmodifyandcompute(1, false);
  EXPECT_EQ(line(1).dfinputs[49], -2);
}

// "?" in the macro ID's neighbour cell (row 1, column 5) of a MACR line shows the macro's formula
// and note and is swallowed; anywhere else, or on another code, it is typed.
TEST_F(functiongridtest, questionMarkShowsTheMacroNote) {
  openjob();
  auto& m = store::stg.macrolines;
  // A macro record has fixed columns: 40 characters of note, 40 of formula, then the ID. The ID
  // typed in column 4 finds it, whichever slot it is in.
  m[3] = core::padright(core::padright("lap both ends", 40) + core::padright("S90+48D", 40) + "LB", 100);
  auto& g = fcg.zgridfcn;
  g.setmaxrows(1);
  g.setmaxcols(6);
  g.setcelltext(1, 4, "LB");
  fcg.editedline.code = core::padright("MACR", 4);
  g.setactivecell(1, 5);
  dialogs->expectmsgbox("Formula = S90+48D");
  int key = '?';
  zgridfcn_KeyPress(key);
  EXPECT_EQ(key, 0);
  EXPECT_NE(dialogs->transcripttext().find("Usage Note = lap both ends"), std::string::npos) << dialogs->transcripttext();
  g.setactivecell(1, 4);
  key = '?';
  zgridfcn_KeyPress(key);
  EXPECT_EQ(key, '?');
  fcg.editedline.code = core::padright("LINE", 4);
  g.setactivecell(1, 5);
  // The key is still '?' from the call before, which left it alone.
  zgridfcn_KeyPress(key);
  EXPECT_EQ(key, '?');
}

}  // namespace
