/*
 * Generates SPRL lines and checks the bars that come out: the turn count in dim[4], at 48 to the
 * turn, the diameter in dim[2], and how a long spiral divides into stock pieces.
 */
#include <gtest/gtest.h>

#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/inputslots.h"
#include "handlersfixture.h"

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
  // Height 480 at pitch 24 is 20 pitches; plus 3 that makes 23 turns, and -2 leaves 21. The 48 and
  // 24 high rows also expect pitches plus 3, so their adjustments change nothing.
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

TEST_F(spiraltest, longSpiralsInStockPiecesWithSetting165) {
  settings::gs.parmsline165 = -1;
  store::barline fl = fnline("SPRL", "4",
                             {{in::diameter, 144}, {in::height, 480}, {in::pitch, 24}, {in::stock, 4080}}, 4);
  const auto out = generate(fl);
  const auto b = bars(out);
  // Pieces of 9 and 5 turns: 9 turns at diameter 144 run about 4072, within the stock of 4080. Two
  // nines and a five make 23 turns, and 4 spirals double the first quantity to 8.
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].qty, 8);
  EXPECT_EQ(b[0].dim[4], 432);
  EXPECT_EQ(b[1].qty, 4);
  EXPECT_EQ(b[1].dim[4], 240);

  settings::gs.parmsline165 = 0;
  fl = fnline("SPRL", "4", {{in::diameter, 144}, {in::height, 480}, {in::pitch, 24}, {in::stock, 4080}}, 4);
  const auto one = bars(generate(fl));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].qty, 4);
}

}  // namespace
