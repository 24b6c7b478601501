#include <gtest/gtest.h>

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/inputs/inputslots.h"
#include "data/storestate.h"
#include "functions/handlersfixture.h"
#include "support/tempdrive.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;
namespace in = inputs::sprl;

class spiraltest : public handlersfixture {};

TEST_F(spiraltest, turnsFromHeightAndPitchWithTheAdjustment) {
  struct row {
    const char* adjustment;
    std::int32_t height, turns;
  };
  const row cases[] = {{"", 480, 23}, {"-2", 480, 21}, {"-2", 48, 5}, {"-3", 24, 4}};
  for (const row& c : cases) {
    SCOPED_TRACE(std::string(c.adjustment) + " at " + std::to_string(c.height));
    store::barline fl = fnline("SPRL", "4",
                               {{in::diameter, 144}, {in::height, c.height}, {in::pitch, 24}, {in::stock, 99999},
                                {in::turnadjustment, core::encodecharcodes(c.adjustment)}},
                               1);
    const auto out = generate(fl);
    const auto b = bars(out);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(type(b[0]), "SP");
    EXPECT_EQ(b[0].dim[4], c.turns * 48);
    EXPECT_EQ(b[0].dim[2], 144);
  }
}

// Stock pieces give the spiral's turns plus one lap turn at every joint; no piece has fewer
// than one turn or is longer than the stock bar it is bent from.
TEST_F(spiraltest, longSpiralsInStockPiecesWithSetting165) {
  settings::gs.parmsline165 = -1;
  struct row {
    const char* what;
    std::int32_t diameter, stock;
    std::vector<std::int32_t> qtys, turns;
  };
  const row cases[] = {
      // 9 turns a stock bar, 23 turns: 9 + 9 + 7 with two lap turns.
      {"nine turns a bar", 144, 4080, {8, 4}, {9, 7}},
      // 6 turns a bar: four pieces of 6 and one of 3 (the fewest pieces with four laps).
      {"six turns a bar", 144, 2880, {16, 4}, {6, 3}},
      // 9 flat turns fit a 60-ft bar, but 9 pitched ones do not: 8 turns a piece.
      {"pitched turns fitted to the stock", 102, 2880, {16}, {8}},
      // The whole spiral fits one stock bar.
      {"one stock bar", 24, 2880, {4}, {23}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.what);
    store::barline fl = fnline("SPRL", "4",
                               {{in::diameter, c.diameter}, {in::height, 480}, {in::pitch, 24}, {in::stock, c.stock}}, 4);
    const auto b = bars(generate(fl));
    ASSERT_EQ(b.size(), c.qtys.size());
    std::int32_t total = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      EXPECT_EQ(b[i].qty, c.qtys[i]);
      EXPECT_EQ(b[i].dim[4], c.turns[i] * 48);
      EXPECT_GT(b[i].taglen, 0);
      EXPECT_LE(b[i].taglen, c.stock);
      EXPECT_GE(b[i].dim[1], 0);
      total += b[i].qty / 4 * c.turns[i];
    }
    const std::int32_t pieces = [&] {
      std::int32_t n = 0;
      for (const auto& x : b) n += x.qty / 4;
      return n;
    }();
    EXPECT_GE(total, 23 + pieces - 1);
  }
}

// Without setting 165 a long spiral stays one piece, and the detailer is told once that no
// stock bar is that long.
TEST_F(spiraltest, oneLongPieceWithoutSetting165IsWarnedOnce) {
  testsupport::scripteddialogs dialogs;
  settings::gs.parmsline165 = 0;
  store::stg.stocklaptable[4][1] = 2880;
  dialogs->expectmsgbox("longer than the longest stock bar (60-00");
  store::barline fl = fnline("SPRL", "4", {{in::diameter, 144}, {in::height, 480}, {in::pitch, 24}, {in::stock, 4080}}, 4);
  const auto one = bars(generate(fl));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].qty, 4);
  EXPECT_GT(one[0].taglen, 2880);
  fl = fnline("SPRL", "4", {{in::diameter, 144}, {in::height, 480}, {in::pitch, 24}, {in::stock, 4080}}, 4);
  generate(fl);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace
