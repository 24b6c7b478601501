#include "detailing/functionlines/functionlines.h"

#include "detailing/edit_support.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/leaving/leaving.h"
#include "functions/inputs/structurestore.h"
#include "functions/engine/engine.h"
#include "functions/inputs/inputslots.h"
#include "functions/engine/markgenerated.h"
#include "lines/weights.h"

namespace {

using namespace detailing;
namespace in = functions::inputs;

class functionlinestest : public edittest::editscreen {
 protected:
  std::vector<functions::functionhandler> savedhandlers;

  void SetUp() override {
    edittest::editscreen::SetUp();
    savedhandlers = functions::functionhandlers();
    functions::markstate = functions::markglobals{};
    openjob();
  }
  void TearDown() override {
    functions::functionhandlers() = savedhandlers;
    functions::markstate = functions::markglobals{};
    edittest::editscreen::TearDown();
  }

  static store::barline plain(std::int32_t qty, const std::string& size, std::int32_t taglen, std::int16_t group = 0,
                              const std::string& mark = "") {
    store::barline l;
    l.qty = qty;
    l.req = 1;
    l.times = 1;
    l.szgr = core::padright(size, 12);
    l.taglen = taglen;
    l.mark = core::padright(mark, 8);
    l.functiongroup = group;
    return l;
  }
  static store::barline lineline(std::int16_t group = 0) {
    store::barline l = plain(0, "5", 0, group);
    l.code = "LINE";
    l.dfinputs[in::line::length] = 960;
    l.dfinputs[in::line::span] = 480;
    l.dfinputs[in::line::spacing] = 48;
    l.dfinputs[in::line::stock] = 2880;
    return l;
  }
  // The list: line 1.. as given, then one blank line.
  static void setlist(std::vector<store::barline> lines) {
    dg.linearray.assign(1, store::barline{});
    for (auto& l : lines) dg.linearray.push_back(l);
    dg.linearray.emplace_back();
    renumberlines();
  }
  static std::string code(int i) { return core::trimvariant(line(i).code); }
};

TEST_F(functionlinestest, aTypedLineLineComputesThroughTheEngine) {
  // The size is typed on the plain line, then the Code stage turns it into a LINE line with its
  // inputs and has the function lines computed.
  type(1, edittest::csize, "5");
  const store::barline f = lineline();
  line(1).code = f.code;
  line(1).dfinputs = f.dfinputs;
  settings::gs.parmsline505 = -1;  // straight bars are marked too
  detailing::zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(1);
  ASSERT_GE(dg.n(), 3);
  const store::barline& fl = line(1);
  const store::barline& bars = line(2);
  EXPECT_EQ(code(1), "LINE");
  EXPECT_EQ(bars.qty, 11);
  EXPECT_EQ(bars.taglen, 960);
  EXPECT_EQ(core::trimvariant(bars.comment), "11 runs @ 12\"");
  EXPECT_FALSE(core::isblanktext(bars.mark));
  EXPECT_NE(fl.functiongroup, 0);
  EXPECT_EQ(bars.functiongroup, fl.functiongroup);
  EXPECT_EQ(bars.callno, fl.callno);
  EXPECT_GT(fl.callno, 0);
  EXPECT_GT(lines::lineweight(line(2)), 0);
}

TEST_F(functionlinestest, newGroupsTakeTheHighestPlusTwoAndReplaceTheOldLines) {
  setlist({plain(1, "4", 100, 7), lineline(8), plain(5, "5", 999, 8), plain(5, "5", 998, 8), plain(2, "6", 300)});
  ASSERT_TRUE(zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(2));
  // Whichever way the line was worked out again, the status line says what this run made.
  EXPECT_EQ(fcg.notice, "1 line generated for the LINE function on line 2.");
  EXPECT_EQ(line(2).functiongroup, 9);  // the highest left in the list, plus 2
  EXPECT_EQ(line(3).functiongroup, 9);
  EXPECT_EQ(line(3).taglen, 960);
  EXPECT_EQ(line(4).taglen, 300);  // the old derived lines are gone, the next bar follows
  EXPECT_EQ(line(4).functiongroup, 0);
}

// A LINE without a spacing makes no bar: no empty line is left in its group, in the middle of
// the list (the next bar follows at once) or at its end (the cursor's new line is no part of it).
TEST_F(functionlinestest, aFunctionThatMakesNothingLeavesNoEmptyLine) {
  store::barline nospacing = lineline();
  nospacing.dfinputs[in::line::spacing] = 0;
  setlist({nospacing, plain(2, "6", 300)});
  ASSERT_TRUE(zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(1));
  EXPECT_EQ(line(2).taglen, 300);
  EXPECT_NE(line(2).functiongroup, line(1).functiongroup);
  setlist({plain(2, "6", 300), nospacing});
  dg.linearray.pop_back();
  ASSERT_TRUE(zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(2));
  for (int k = 3; k <= dg.n(); ++k) EXPECT_NE(line(k).functiongroup, line(2).functiongroup) << k;
}

TEST_F(functionlinestest, aHandTypedBarBetweenDerivedLinesSurvives) {
  setlist({lineline(4), plain(5, "5", 999, 4), plain(1, "8", 777), plain(5, "5", 998, 4)});
  int first = 1, last = 0;
  ASSERT_TRUE(functiongroupptrsidentify(first, last));
  EXPECT_EQ(last, 2);
  ASSERT_TRUE(zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(1));
  EXPECT_EQ(line(2).taglen, 960);
  EXPECT_EQ(line(3).taglen, 777);

  // Blank gap lines join the group.
  setlist({lineline(4), plain(5, "5", 999, 4), store::barline{}, plain(5, "5", 998, 4)});
  first = 1;
  ASSERT_TRUE(functiongroupptrsidentify(first, last));
  EXPECT_EQ(last, 4);
}

TEST_F(functionlinestest, aFailedSetKeepsTheOldLines) {
  functions::registerfunctionhandler(in::colvindex, [](functions::engineframe& f) {
    f.pendingcount = 1;
    f.pendinglength = 480;
    functions::addbars(f);
    throw functions::generationfailure("no room");
  });
  store::barline fl = plain(0, "5", 0, 4);
  fl.code = "COLV";
  setlist({fl, plain(5, "5", 999, 4, "501"), plain(5, "5", 998, 4, "502")});
  dialogs->expectmsgbox("The lines of this function could not be generated");
  fcg.notice = "2 lines generated for the COLV function on line 1.";
  EXPECT_FALSE(zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(1));
  // The status line does not count the kept lines as made.
  EXPECT_EQ(fcg.notice, "No lines generated for the COLV function on line 1; the lines it had are kept.");
  EXPECT_EQ(line(1).functiongroup, 4);
  EXPECT_EQ(line(2).taglen, 999);
  EXPECT_EQ(line(3).taglen, 998);
  EXPECT_EQ(line(3).functiongroup, 4);
}

TEST_F(functionlinestest, panelSetsMergeTheSameBar) {
  functions::registerfunctionhandler(in::panlindex, [](functions::engineframe& f) {
    for (const std::int32_t q : {4, 6}) {
      f.pendingcount = q;
      f.pendinglength = 480;
      functions::addbars(f);
    }
  });
  store::barline fl = plain(0, "5", 0);
  fl.code = "PANL";
  setlist({fl});
  ASSERT_TRUE(zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(1));
  EXPECT_EQ(line(2).qty, 10);
  EXPECT_EQ(line(3).functiongroup, 0);
  EXPECT_TRUE(core::isblanktext(line(1).szgr));
}

TEST_F(functionlinestest, groupNumbersNearTheLimitAreRenumberedFirst) {
  setlist({plain(1, "4", 100, 32766), plain(1, "4", 101, 32766), lineline(), plain(1, "4", 102, 500)});
  ASSERT_TRUE(zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(3));
  EXPECT_EQ(line(1).functiongroup, line(2).functiongroup);
  EXPECT_NE(line(1).functiongroup, line(5).functiongroup);
  EXPECT_GT(line(3).functiongroup, 0);
  EXPECT_NE(line(3).functiongroup, line(1).functiongroup);
  EXPECT_NE(line(3).functiongroup, line(5).functiongroup);
  EXPECT_EQ(line(4).functiongroup, line(3).functiongroup);
}

// A drilled pier's spiral over zones of different pitches has no one pitch (C is 0): its tag
// length is the one the pier winds it to, through an edit of the line and through the list's
// recompute, until the spiral itself is changed.
TEST_F(functionlinestest, aPierSpiralOfMixedPitchesKeepsItsWoundLength) {
  // A 10-03 pier of 3-00, covers 3: a 2-06 cage wound 2-00 at 6 at each end and 1-00 between.
  store::barline pier = plain(0, "", 0);
  pier.code = "DRPR";
  for (const auto& [k, v] : {std::pair{1, 492}, {2, 12}, {3, 12}, {4, 144}, {5, 12}, {43, 24}, {44, 96}, {45, 48},
                             {47, 24}, {48, 96}})
    pier.dfinputs[static_cast<std::size_t>(k)] = v;
  for (const auto& [q, a] : {std::pair{53, "T99"}, {55, "4"}})
    ASSERT_TRUE(functions::storestructureinput(pier, in::drprindex, q, in::texttype, a).ok) << q;
  setlist({pier});
  // A spiral is wound from a coil; the pier says once that no stock bar is as long.
  dialogs->expectmsgbox("is longer than the longest stock bar");
  ASSERT_TRUE(zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(1));
  int s = 0;
  for (int i = 2; i <= dg.n(); ++i)
    if (core::trimvariant(line(i).typ) == "T99") s = i;
  ASSERT_GT(s, 0);
  EXPECT_EQ(line(s).dim[3], 0);
  EXPECT_EQ(line(s).dim[4], 17 * 48);
  EXPECT_EQ(line(s).taglen, 6436);  // flat turns alone would be 6,408
  store::barline wound = line(s);
  const double weight = lines::lineweight(wound);

  // The note typed again, then the list's "Recompute Tag and Cut Lengths".
  type(s, edittest::cnote, "SPIRAL");
  EXPECT_EQ(line(s).taglen, 6436);
  EXPECT_EQ(line(s).cutlen, 6436);
  wound = line(s);
  EXPECT_DOUBLE_EQ(lines::lineweight(wound), weight);
  std::int16_t bent = 0, entered = 0;
  massageallbentlines(bent, entered);
  EXPECT_EQ(line(s).taglen, 6436);
  EXPECT_EQ(line(s).cutlen, 6436);
  EXPECT_EQ(line(s).taglenentered, 0);

  // A spiral of other turns is no longer the pier's: its bend line gives its length.
  line(s).dim[4] = 16 * 48;
  massageallbentlines(bent, entered);
  EXPECT_LT(line(s).taglen, 6436 - 300);
}

}  // namespace
