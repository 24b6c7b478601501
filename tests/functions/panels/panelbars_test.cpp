/*
 * Builds wall panel lines from numbered inputs, runs them through the generator, and checks the
 * headings, notes, quantities and dialogs that come out. Lengths are in quarter-inches, so 48 is a
 * foot. Dialog answers are queued before the call that uses them. The diagonal tests also call the
 * diagonal routines directly and read the corner choices from shared arrays outside the line.
 */
#include <gtest/gtest.h>

#include <regex>

#include "data/settingsstate.h"
#include "functions/panels/panel.h"
#include "functions/handlersfixture.h"
#include "support/tempdrive.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class panelbarstest : public handlersfixture {
 protected:
  static store::barline panel(std::initializer_list<std::pair<int, std::int32_t>> inputs) {
    return fnline("PANL", "5", inputs);
  }
  // Typed answers sit in six-character fields counted from question 51, so question 57 starts at 6
  // x 6 = 36 and question 58 at 42. Padding to 50 first makes those positions exist, since replace
  // throws when it starts past the end of the string.
  static void settext(store::barline& l, int question, const std::string& text) {
    std::string c = core::padright(l.commentexpanded, 50);
    c.replace(static_cast<std::size_t>(6 * (question - 51)), 6, core::padright(text, 6));
    l.commentexpanded = c;
  }
};

TEST_F(panelbarstest, headingAndEdgeLayers) {
  auto fl = panel({{1, 400}, {2, 480}, {3, 8}, {4, 5}, {5, 5}});
  settext(fl, 58, "W7");
  settext(fl, 57, "23");
  auto out = generate(fl);
  EXPECT_EQ(heading(out[1]), "Panel # W7 Opgs 2,3 are knockout opgs");
  // Generating writes the default of 1 into the caller's own line, so the next run starts from a
  // changed line.
  EXPECT_EQ(fl.dfinputs[31], 1);
  fl.dfinputs[31] = 2;
  out = generate(fl);
  const auto b = bars(out);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(note(b[0]), "VERT EDGE LEFT 1EF");
  EXPECT_EQ(b[0].qty, 2);
}

// The each-face text follows the layers, not the piece count: one layer beside an opening may
// have two pieces a side, but it has one face.
TEST_F(panelbarstest, edgeNotesOfOneLayerHaveNoEachFaceText) {
  // An opening at the left side, centred in the height: two equal left edge pieces.
  auto fl = panel({{1, 400}, {2, 480}, {3, 8}, {4, 5}, {5, 5}, {31, 1}, {13, 96}, {14, 160}, {15, 0}, {16, 160}});
  // The opening has 480 - 160 - 160 = 160 left above it, as much as below, so the two left pieces
  // come out as one line of quantity 2.
  const auto lines = bars(generate(fl));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(note(lines[0]), "VERT EDGE LEFT");
  EXPECT_EQ(lines[0].qty, 2);
  for (const auto& b : lines) {
    const std::string n = note(b);
    if (n.rfind("VERT EDGE", 0) == 0 || n.rfind("HORZ EDGE", 0) == 0) {
      EXPECT_FALSE(std::regex_search(n, std::regex("[0-9]EF$"))) << n << " x " << b.qty;
    }
  }
}

TEST_F(panelbarstest, anOpeningWiderThanThePanelIsRefused) {
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("Opening 1 does not fit the panel");
  auto fl = panel({{1, 240}, {2, 480}, {3, 8}, {4, 5}, {5, 5}, {13, 300}, {14, 96}, {15, 0}, {16, 96}});
  EXPECT_TRUE(bars(generate(fl)).empty());
  // Opening 5 is typed in the dimension slots A to D: the message gives those values.
  dialogs->expectmsgbox("Opening 5 does not fit the panel: it is 300 wide, 4 from its side, in a panel 240 wide");
  fl = panel({{1, 240}, {2, 480}, {3, 8}, {4, 5}, {5, 5}});
  fl.dim[1] = 300, fl.dim[2] = 96, fl.dim[3] = 4, fl.dim[4] = 96;
  EXPECT_TRUE(bars(generate(fl)).empty());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(panelbarstest, matNotesWithAndWithoutOpenings) {
  auto fl = panel({{1, 240}, {2, 480}, {3, 8}, {7, 5}, {9, 48}, {32, 2}});
  auto b = bars(generate(fl));
  ASSERT_FALSE(b.empty());
  // 240 at a spacing of 48 is five spaces and so six bars a face; two faces make the quantity 12.
  EXPECT_EQ(note(b[0]), "VRT @ 12\"  6EF");
  EXPECT_EQ(b[0].qty, 12);
  fl = panel({{1, 240}, {2, 480}, {3, 8}, {7, 5}, {9, 48}, {32, 2}, {13, 48}, {14, 48}, {15, 96}, {16, 96}});
  b = bars(generate(fl));
  ASSERT_FALSE(b.empty());
  EXPECT_NE(note(b[0]).find(" 1/2EF"), std::string::npos) << note(b[0]);
}

TEST_F(panelbarstest, cornerBarsAndMinimumLength) {
  auto fl = panel({{1, 400}, {2, 400}, {10, 1}, {11, 5}, {12, 24}, {26, 36}, {21, 60}});
  auto b = bars(generate(fl));
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(type(b[0]), "17");
  EXPECT_EQ(b[0].dim[2], 24);
  EXPECT_EQ(b[0].dim[3], 36);
  EXPECT_EQ(mark(b[0]), "5CB1");
  EXPECT_EQ(b[0].qty, 4);
  // The legs add up to 24 + 36 = 60, which just meets the minimum of 60 in input 21; at 61 the bar
  // is dropped.
  fl.dfinputs[21] = 61;
  EXPECT_TRUE(bars(generate(fl)).empty());
}

TEST_F(panelbarstest, diagonalDefaultsAndTheDialog) {
  // Two openings, input 24 = 2, input 29 = 0: 16 diagonals, no dialog.
  auto base = panel({{1, 960}, {2, 480}, {3, 8}, {13, 96}, {14, 96}, {15, 96}, {16, 96}, {17, 96}, {18, 96},
                     {19, 96}, {20, 96}, {22, 5}, {23, 96}, {24, 2}});
  auto b = bars(generate(base));
  std::int32_t total = 0;
  for (const auto& l : b)
    if (note(l).rfind("DIAG BARS", 0) == 0) total += l.qty;
  // 2 openings x 4 corners x 2 bars = 16, summed because the diagonals may be spread over several
  // lines.
  EXPECT_EQ(total, 16);

  auto fl = base;
  fl.dfinputs[29] = 40;
  testsupport::scripteddialogs d;
  // The answers add up to 6 for opening 1 and 30 for opening 2, so 36 stands against the 40 asked
  // for. Answer 3 brings the question back, and 1 takes 36 as the new total.
  d->expectinput("Diagonal Bars: 1=lower left", "1 x 2 bars, 3 x 2 bars, 4 x 2 bars");
  d->expectinput("Diagonal Bars: 1=lower left", "1 x 10 bars, 2 x 10 bars, 3 x 10 bars");
  d->expectinput("does not match the total qty you just specified = 36", "3");
  d->expectinput("does not match", "1");
  std::int32_t count = 2;
  paneldiagonalbars(fl, count, fl.dfinputs[29]);
  EXPECT_EQ(fl.dfinputs[29], 36);
  // The first index is the opening and the second the corner; corner 2 of opening 1 was not named
  // in the answer, so it holds 0.
  EXPECT_EQ(diagonalcornerbars[1][1], 2);
  EXPECT_EQ(diagonalcornerbars[1][2], 0);
  EXPECT_EQ(diagonalcornerbars[2][3], 10);
  // An empty choice sounds and asks again; Cancel leaves the total and each corner at input 24.
  fl.dfinputs[29] = 40;
  d->expectinput("Diagonal Bars", "1 x 1 bars").expectinput("Diagonal Bars", "");
  d->expectinput("does not match", "").expectinput("does not match", " ").expectinputcancel("does not match");
  std::int32_t t = 40;
  paneldiagonalbars(fl, count, t);
  EXPECT_EQ(t, 40);
  EXPECT_EQ(fl.dfinputs[29], 40);
  EXPECT_EQ(diagonalcornerschosen, 0);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(panelbarstest, defaultCornerAnswerAndBentDiagonal) {
  auto fl = panel({{1, 960}, {2, 480}, {3, 8}, {13, 96}, {14, 96}, {15, 96}, {16, 96}, {17, 96}, {18, 96},
                   {19, 96}, {20, 96}});
  testsupport::scripteddialogs d;
  d->expectinput("Diagonal Bars", "").expectinput("Diagonal Bars", "").expectinputcancel("does not match");
  std::int32_t count = 2, total = 0;
  paneldiagonalbars(fl, count, total);  // nothing for a total of 0
  EXPECT_TRUE(d->transcript().empty());
  total = 8;
  paneldiagonalbars(fl, count, total);
  ASSERT_FALSE(d->transcript().empty());
  EXPECT_NE(d->transcript()[0].find("Opening # 1 - Diagonal Bar Choices"), std::string::npos) << d->transcripttext();
  // A lower-left diagonal of opening 1 too long for the room below it.
  auto low = panel({{1, 960}, {2, 480}, {3, 8}, {13, 96}, {14, 96}, {15, 300}, {16, 40}, {23, 192}});
  store::barline bar;
  std::int32_t vr = 0, hr = 0;
  panelopeninggenerate(low, bar, 1, 1, 5, vr, hr);
  EXPECT_EQ(type(bar), "3");
  EXPECT_EQ(note(bar), "OPG#1-LLC");
  EXPECT_EQ(bar.dim[5], 0);
  // Dividing by 1.414 gives the side of a 45-degree leg of length dim[3]; the tag length is the
  // sum of the three legs.
  EXPECT_EQ(bar.dim[10], static_cast<std::int32_t>(core::roundhalfeven(bar.dim[3] / 1.414)));
  EXPECT_EQ(bar.taglen, bar.dim[3] + bar.dim[4] + bar.dim[5]);
  // The same bar with room to spare is straight.
  low.dfinputs[16] = 200;
  // The bar from the bent case is passed in again, so the blank type shows that the old 3 is
  // cleared. A 192 bar at 45 degrees drops at most 192 / 1.414 = 136, which 200 allows.
  panelopeninggenerate(low, bar, 1, 1, 5, vr, hr);
  EXPECT_EQ(type(bar), "");
  EXPECT_EQ(bar.taglen, 192);
  // A peak at the left edge takes the right roof line alone.
  low.dfinputs[48] = 96;
  low.dfinputs[49] = 0;
  panelopeninggenerate(low, bar, 1, 2, 5, vr, hr);
  EXPECT_FALSE(core::isblanktext(bar.szgr));
}

TEST_F(panelbarstest, extraNames) {
  std::string text = "keep";
  // 96 is 64 + 32 and matches no single name, so the text stays; 64 and 131072 are single bits,
  // and each replaces it.
  openingextraname(96, text);
  EXPECT_EQ(text, "keep");
  openingextraname(64, text);
  EXPECT_EQ(text, "OPG #1 HORIZ EXTRA");
  openingextraname(131072, text);
  EXPECT_EQ(text, "OPG #6 VERT EXTRA");
}

TEST_F(panelbarstest, setting255KeepsBarsUpTo60FeetWhole) {
  settings::gs.parmsline255 = -1;
  for (const std::int32_t feet : {59}) {
    SCOPED_TRACE(feet);
    // 59 x 48 + 16 = 2848, which is 59 ft 4 in and just under the 60 ft limit.
    auto fl = panel({{1, feet * 48 + 16}, {2, 480}, {3, 8}, {4, 5}, {31, 1}, {36, 1}});
    generationresult res;
    const auto b = bars(generate(fl, nullptr, &res));
    ASSERT_TRUE(res.ok) << res.reason;
    ASSERT_FALSE(b.empty());
    bool split = false;
    for (const auto& l : b) split = split || note(l).find("lap") != std::string::npos;
    EXPECT_FALSE(split);
  }
}

}  // namespace
