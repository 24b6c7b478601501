/*
 * Checks the lines generated from an FCON function line: heading, ties, continuous and transverse
 * bars, wall dowels and standees. Each test builds its input with footing(), passes it to
 * generate() and reads the result from index 1, by position or through find(). Lengths and
 * spacings are in quarter-inches, so a spacing of 48 prints as @12". Settings and expected dialogs
 * must be in place before generate() runs, and the tests that change settings put them back by
 * hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/foundations/foundations.h"
#include "functions/handlersfixture.h"
#include "support/tempdrive.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class footingtest : public handlersfixture {
 protected:
  // A footing 960 long, 96 wide and 48 deep, covers 8 top and 12 sides and bottom.
  static store::barline footing(std::initializer_list<std::pair<int, std::int32_t>> inputs) {
    // The caller's inputs are written over these defaults, so a test can replace the length in
    // slot 33. The default 960 less a cover of 12 at each end leaves the 936 behind the counts
    // below.
    store::barline fl = fnline("FCON", "", {{3, 96}, {4, 48}, {22, 8}, {23, 12}, {24, 12}, {33, 960}});
    for (const auto& [k, v] : inputs) fl.dfinputs[static_cast<std::size_t>(k)] = v;
    return fl;
  }
  // The result points into out, so the vector must outlive it. Null means that no note starts with
  // the prefix.
  static const store::barline* find(const std::vector<store::barline>& out, const std::string& prefix) {
    for (std::size_t i = 1; i < out.size(); ++i)
      if (note(out[i]).rfind(prefix, 0) == 0) return &out[i];
    return nullptr;
  }
};

TEST_F(footingtest, headingOrEstimatingNote) {
  store::barline fl = footing({{2, core::encodecharcodes("F1")}, {12, 4}, {11, 2}});
  auto out = generate(fl);
  ASSERT_GE(out.size(), 3u);
  EXPECT_TRUE(iscomment(out[1]));
  EXPECT_EQ(heading(out[1]), "CONTINUOUS FTG NOTED AS F1");

  // With the setting on (-1), the mark goes into the function line's own comment and out[1] is no
  // longer a heading.
  settings::gs.isestimatingmode = -1;
  fl = footing({{2, core::encodecharcodes("F1")}, {12, 4}, {11, 2}});
  out = generate(fl);
  EXPECT_EQ(note(fl), "CONT FTG F1");
  EXPECT_FALSE(iscomment(out[1]));
  settings::gs.isestimatingmode = 0;
}

TEST_F(footingtest, tiesReplaceTransverseBarsAndStandeesWithOneWarning) {
  store::barline fl = footing({{16, 2}, {17, 4}, {18, 48}, {19, 4}, {20, 48}, {41, 4}, {42, 96}});
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("instead of Transverse Bars and Standees");
  const auto out = generate(fl);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(type(out[1]), "T2");
  // 936 / 48 = 19.5 goes up to 20 spaces, which take 21 ties.
  EXPECT_EQ(out[1].qty, 21);  // 936 at 48
  EXPECT_EQ(note(out[1]), "Ties @12\"");
  EXPECT_EQ(fl.dfinputs[41], 4);  // the line keeps what was typed
}

TEST_F(footingtest, continuousBarsByStockAndPieceRounding) {
  struct row {
    std::int32_t stock;
    std::string label;
  };
  for (const row& c : {row{960, "Bot Cont Stk"}, row{1920, "Bot Cont"}}) {
    SCOPED_TRACE(c.stock);
    // The added 24 is the two end covers, so the run is 1440: longer than a 960 stock bar, which
    // gives the Stk label, but shorter than one of 1920.
    store::barline fl = footing({{33, 1440 + 24}, {11, 3}, {12, 5}, {13, c.stock}, {14, 48}});
    const auto out = generate(fl);
    EXPECT_EQ(note(out[1]).rfind(c.label, 0), 0u) << note(out[1]);
  }
  // A run of 704 from 360 stock: a last piece of 344 rounded up to 360 joins the one before.
  store::barline fl = footing({{33, 704 + 24}, {11, 3}, {12, 5}, {13, 360}, {15, 24}});
  const auto out = generate(fl);
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{360}));
  // Three bars, each in two pieces of 360, make 6 on a single line.
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{6}));
}

TEST_F(footingtest, transverseBarsAcrossTheFooting) {
  store::barline fl = footing({{19, 4}, {20, 48}, {17, 5}, {18, 96}});
  const auto out = generate(fl);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].qty, 21);
  EXPECT_EQ(out[1].taglen, 72);
  EXPECT_EQ(note(out[1]), "Bot trv @12\"");
  // 936 / 96 = 9.75 goes up to 10 spaces and 11 bars.
  EXPECT_EQ(out[2].qty, 11);
  EXPECT_EQ(note(out[2]), "Top trv @24\"");
}

TEST_F(footingtest, wallDowelLengthsAndDeductions) {
  struct row {
    std::string name;
    bool imperialsizes;
    bool setting538;
    std::int32_t override;
    std::int32_t bottom, transverse;
    std::int32_t length;
  };
  // Base length 48 - 12 + 1 = 37.
  for (const row& c : {row{"override", true, true, 200, 5, 4, 200}, row{"no deduction", true, false, 0, 5, 4, 37},
                       row{"imperial #5 and #4", true, true, 0, 5, 4, 32},  // 37 - 4.5, halves to even
                       row{"metric 16 and 13", false, true, 0, 16, 13, 32}}) {  // 37 - 4.57
    SCOPED_TRACE(c.name);
    settings::gs.isimperialsizes = c.imperialsizes ? -1 : 0;
    settings::gs.parmsline538 = c.setting538 ? -1 : 0;
    // A 0 in slot 30 means no override; the 200 wins even with the deduction on. The deduction is
    // the sum of the two bar diameters: 5/8 + 4/8 inch is 4.5 quarter-inches, and 16 + 13 mm is
    // 4.57.
    store::barline fl = footing({{27, 5}, {28, 48}, {29, 1}, {38, 1}, {30, c.override}, {12, c.bottom}, {19, c.transverse}});
    const auto out = generate(fl);
    const store::barline* dowel = find(out, "Dwls");
    ASSERT_NE(dowel, nullptr);
    EXPECT_EQ(dowel->taglen, c.length);
    EXPECT_EQ(type(*dowel), "");  // A of 1 and no G: straight
    EXPECT_EQ(dowel->qty, 21);
  }
  settings::gs.isimperialsizes = -1;
  settings::gs.parmsline538 = 0;

  store::barline twofaces = footing({{26, 2}, {27, 5}, {28, 48}, {29, 1}, {38, 1}});
  const auto out = generate(twofaces);
  const store::barline* dowel = find(out, "Dwls");
  ASSERT_NE(dowel, nullptr);
  EXPECT_EQ(dowel->qty, 42);
  // The quantity covers both faces, 2 * 21 = 42, while the note gives the count for one face.
  EXPECT_EQ(note(*dowel), "Dwls @12\"21 ef");
}

TEST_F(footingtest, standeesOfType26) {
  const auto inputs = std::initializer_list<std::pair<int, std::int32_t>>{
      {7, 4}, {6, 2}, {11, 4}, {12, 4}, {17, 4}, {18, 48}, {19, 4}, {20, 48}, {41, 4}, {42, 96}, {43, 2}};
  store::barline fl = footing(inputs);
  auto out = generate(fl);
  const store::barline* st = find(out, "Standees");
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(type(*st), "26");
  EXPECT_EQ(st->dim[4], 32);  // D
  EXPECT_EQ(st->dim[2], 48);  // B = 24 + 72 / 3
  EXPECT_EQ(st->dim[6], 48);  // F
  // 28 is the depth of 48 less the covers 8 and 12. A #4 bar is 2 quarter-inches thick, so C = 28
  // - 3 * 2.
  EXPECT_EQ(st->dim[3], 22);  // C = 28 less three #4 bars
  EXPECT_EQ(st->dim[5], 22);  // E
  EXPECT_EQ(st->qty, 10);     // along only: the footing is too narrow for two rows

  fl = footing(inputs);
  // A single bar leaves no gap to work B from, so a message with the mark from slot 2 takes the
  // place of the standees.
  fl.dfinputs[11] = 1;
  fl.dfinputs[2] = core::encodecharcodes("F7");
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("FCON F7");
  out = generate(fl);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(find(out, "Standees"), nullptr);
}

}  // namespace
