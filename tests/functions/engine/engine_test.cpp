/*
 * Runs one function line at a time through generate() and checks the bar lines that come back, the
 * changes made to the function line itself and, in places, the weight. Lists are one-based: slot 0
 * is no line, so n generated lines give a size of n + 1. Some tests drive a code with typed
 * inputs; others register a small handler under a code's index, which fills the pending fields of
 * the engineframe and calls addbars() or addties(). Settings in settings::gs are global and must
 * be set before the call that is to see them.
 */
#include "functions/engine/engine.h"

#include <cmath>

#include "bending/types/bendtypes.h"
#include "core/mathconst.h"
#include "functions/enginefixture.h"
#include "functions/engine/install.h"
#include "functions/runs/runtexts.h"
#include "lines/compare.h"
#include "lines/state.h"

namespace {

using namespace functions;
using functionstest::enginefixture;

class enginetest : public enginefixture {};

struct expectedline {
  std::int32_t qty, taglen;
  std::string note;
};

// want[0] is compared with out[1], because slot 0 is skipped. The size check comes first: a fatal
// assertion leaves this function at once, which keeps the loop from reading past a short result.
// The calling test still goes on afterwards.
void expectlines(const std::vector<store::barline>& out, const std::vector<expectedline>& want) {
  ASSERT_EQ(out.size(), want.size() + 1);
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(out[i + 1].qty, want[i].qty);
    EXPECT_EQ(out[i + 1].taglen, want[i].taglen);
    EXPECT_EQ(core::trimvariant(out[i + 1].comment), want[i].note);
  }
}

TEST_F(enginetest, lineRunsAreCutFromStockWithTheirNotes) {
  namespace in = inputs::line;
  const std::string fortyfeet = stocklengthtext(1920);
  struct row {
    const char* name;
    std::initializer_list<std::pair<int, std::int32_t>> inputs;
    std::vector<expectedline> want;
  };
  // Lengths are in quarter inches, so a spacing of 48 prints as 12". A span of 480 gives 480 / 48
  // + 1 = 11 runs. In the first row two stock bars less their laps cover 2 * (1920 - 96) = 3648 of
  // 4800, which leaves one short bar of 1152 in each run. In the last row no length is given, and
  // each of the 22 bars is lap plus hook, 96 + 48 = 144.
  const row cases[] = {
      {"lapped runs",
       {{in::length, 4800}, {in::span, 480}, {in::spacing, 48}, {in::stock, 1920}, {in::lap, 96}},
       {{22, 1920, "11 runs @ 12\", Lap 24\""}, {11, 1152, "1 run=2" + fortyfeet + " + 1 SHORT"}}},
      {"one bar per run",
       {{in::length, 960}, {in::span, 480}, {in::spacing, 48}, {in::stock, 2880}},
       {{11, 960, "11 runs @ 12\""}}},
      {"equal hooks, no short bar",
       {{in::span, 480}, {in::spacing, 48}, {in::stock, 960}, {in::lap, 96}, {in::hook1, 48}, {in::hook2, 48}},
       {{22, 144, "11 runs @ 12\""}}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    store::barline fl = fnline("LINE", "5", c.inputs, 7);
    const auto out = generate(fl);
    expectlines(out, c.want);
    // The 7 typed on the function line is set to 0 in the line that was passed in.
    EXPECT_EQ(fl.qty, 0);
  }
}

TEST_F(enginetest, lineHookedLapBarsCarryTheHook) {
  namespace in = inputs::line;
  // Different hooks: one line per end.
  store::barline fl = fnline("LINE", "5", {{in::span, 480}, {in::spacing, 48}, {in::stock, 960}, {in::lap, 96},
                                           {in::hook1, 48}, {in::hook2, 36}, {in::hookcode, 1}});
  const auto out = generate(fl);
  // Equal hooks fit on one line of 22 bars; here 48 and 36 differ, so each end gets its own line
  // of 11. The first hook goes in dim[1] and the second in dim[7], and the slot of the other end
  // stays 0.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].qty, 11);
  EXPECT_EQ(out[1].dim[1], 48);
  EXPECT_EQ(out[1].dim[7], 0);
  EXPECT_EQ(out[2].dim[1], 0);
  EXPECT_EQ(out[2].dim[7], 36);
  EXPECT_EQ(core::trimvariant(out[1].typ), "1");  // 180-degree hooks
}

// Without a span the spacing cannot give a number of runs. The typed count of 5 is cleared, there
// is one beep, and a single run is generated instead of five.
TEST_F(enginetest, lineTypedCountWithSpacingButNoSpanGivesOneRun) {
  namespace in = inputs::line;
  store::barline fl = fnline("LINE", "5", {{in::length, 960}, {in::spacing, 48}, {in::stock, 2880}, {in::qty, 5}});
  const auto out = generate(fl);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].qty, 1);
  EXPECT_EQ(fl.dfinputs[in::qty], 0);
  EXPECT_EQ(beeps(), 1u);
}

TEST_F(enginetest, gridGivesTwoSetsWithDirectionPrefixesAndLayers) {
  namespace in = inputs::grid;
  for (const std::int32_t layers : {0, 2}) {
    SCOPED_TRACE(layers);
    // Layers 0 counts as one layer. Two layers double the quantities to 22 and 42, while the notes
    // keep the count of one layer. The 960 bars are spread over the width, 480 / 48 + 1 = 11, and
    // the 480 bars over the length, 960 / 48 + 1 = 21.
    const std::int32_t k = layers > 1 ? layers : 1;
    store::barline fl = fnline("GRID", "5", {{in::length, 960}, {in::width, 480}, {in::spacing, 48},
                                             {in::stock, 2880}, {in::layers, layers}}, 4);
    const auto out = generate(fl);
    expectlines(out, {{11 * k, 960, "LW 11runs@12\""}, {21 * k, 480, "SW 21runs@12\""}});
    EXPECT_EQ(fl.qty, 0);
  }
}

TEST_F(enginetest, grixWidthBarsTakeTheirOwnSize) {
  namespace in = inputs::grix;
  store::barline fl = fnline("GRIX", "4", {{in::length, 960}, {in::width, 960}, {in::lengthspacing, 48},
                                           {in::lengthstock, 2880}, {in::widthsize, 5}});
  const auto out = generate(fl);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(core::trimvariant(out[1].szgr), "4");
  EXPECT_EQ(core::trimvariant(out[2].szgr), "5");
  EXPECT_EQ(note(out[1]), "21runs@12\"");  // a square has no direction prefix
}

TEST_F(enginetest, noneKeepsItsQuantityOnlyInEstimating) {
  for (const bool estimating : {false, true}) {
    settings::gs.isestimatingmode = estimating ? -1 : 0;
    // The code is typed in lower case, so the check on fl.code also covers its rewriting.
    store::barline fl = fnline("none", "5", {}, 12);
    const auto out = generate(fl);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(lines::islineblank(out[1]));
    EXPECT_EQ(fl.qty, estimating ? 12 : 0);
    EXPECT_EQ(fl.code, "NONE");
  }
}

TEST_F(enginetest, codesAreNormalisedAndUnknownOnesGenerateNothing) {
  store::barline fl = fnline("grid", "5", {{1, 480}, {2, 480}, {3, 48}, {4, 2880}});
  EXPECT_GT(generate(fl).size(), 2u);
  EXPECT_EQ(fl.code, "GRID");
  store::barline unknown = fnline("ZZZZ", "5", {{1, 480}});
  // An unknown code still gives one line after slot 0, and its text is blanked in the function
  // line.
  EXPECT_EQ(generate(unknown).size(), 2u);
  EXPECT_TRUE(core::isblanktext(unknown.code));
}

TEST_F(enginetest, ringTiesUpToHalfACircleAreType9) {
  const std::int32_t radius = 100000;
  const double half = core::pi * radius;
  for (const double length : {half, half + 1}) {
    // At a radius of 100000 half a circle is about 314159.27. A length equal to that is still type
    // 9, and one unit more switches to the type that type9aor37() names. Comparing doubles with ==
    // works below because length is a plain copy of half.
    registerfunctionhandler(inputs::ctiindex, [length, radius](engineframe& f) {
      f.pendingcount = 2;
      f.pendinglength = length;
      f.ringradius = radius;
      addties(f);
    });
    store::barline fl = fnline("CTI", "4", {});
    const auto out = generate(fl);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(core::trimvariant(out[1].typ), length == half ? "9" : bending::type9aor37());
    EXPECT_EQ(out[1].dim[12], radius);
  }
}

TEST_F(enginetest, panelMarksAreClearedThenTheMarkStyleApplies) {
  registerfunctionhandler(inputs::panlindex, [](engineframe& f) {
    for (const char* m : {"P1", "P2"}) {
      f.pendingcount = 3;
      f.pendinglength = 480;
      addbars(f);
      // addbars() has already raised f.count to the line it wrote, so this marks that line.
      f.lines[static_cast<std::size_t>(f.count)].mark = core::padright(m, 8);
    }
  });
  settings::gs.parmsline539 = -1;
  store::barline fl = fnline("PANL", "5", {});
  const auto cleared = generate(fl);
  ASSERT_EQ(cleared.size(), 3u);
  EXPECT_EQ(mark(cleared[1]), "");
  EXPECT_EQ(mark(cleared[2]), "");
  // With a mark style the style's marks come after the clearing.
  settings::gs.markstyle = 1;
  store::barline fl2 = fnline("PANL", "5", {});
  const auto styled = generate(fl2);
  ASSERT_EQ(styled.size(), 3u);
  EXPECT_NE(mark(styled[1]), "");
  EXPECT_NE(mark(styled[1]), "P1");
  EXPECT_EQ(styled[1].mark, styled[2].mark);  // the same straight bar
}

TEST_F(enginetest, aHandlerThatFailsLeavesNoHalfSet) {
  registerfunctionhandler(inputs::colvindex, [](engineframe& f) {
    f.pendingcount = 4;
    f.pendinglength = 480;
    addbars(f);
    // The first addbars() has written a line by now, so the failure comes with the set half done.
    f.pendinglength = 1e12;  // cannot be stored
    addbars(f);
  });
  store::barline fl = fnline("COLV", "5", {}, 3);
  // Starts at -1, so the 0 expected below shows that the failed call did write the weight.
  double weight = -1;
  generationresult r;
  const auto out = generate(fl, &weight, &r);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.reason.empty());
  ASSERT_EQ(out.size(), 2u);
  // The line from the first addbars() is gone as well, and one blank line stands in its place.
  EXPECT_TRUE(lines::islineblank(out[1]));
  EXPECT_EQ(weight, 0);
}

TEST_F(enginetest, installedHooksExpandThroughTheEngineOnACopy) {
  installfunctionhooks();
  namespace in = inputs::line;
  const store::barline fl = fnline("LINE", "5", {{in::length, 960}, {in::span, 480}, {in::spacing, 48}, {in::stock, 2880}}, 9);
  std::vector<store::barline> out(2);
  double weight = 0;
  lines::lineshooks.computefunctioncode(fl, out, weight, -1);
  EXPECT_EQ(out[1].qty, 11);
  EXPECT_GT(weight, 0);
  // A direct generate() sets the quantity to 0; through the hook the caller's 9 must survive.
  EXPECT_EQ(fl.qty, 9);
  std::vector<store::barline> out2(2);
  bending::arcsplithooks.generatefunctionbars(fl, out2, weight);
  EXPECT_EQ(out2[1].taglen, 960);
}

}  // namespace
