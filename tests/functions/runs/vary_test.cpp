/*
 * Runs VARY lines through the generator and checks that the bars step evenly from the longer
 * length down to the shorter. The two lengths are also put in that order on the line itself, so
 * each row builds a fresh line. The bar count comes from span and spacing, or from the quantity
 * when no span is given.
 */
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "functions/inputs/inputslots.h"
#include "functions/handlersfixture.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;
namespace in = inputs::vary;

class varytest : public handlersfixture {};

TEST_F(varytest, barsRunBetweenTheTwoLengths) {
  struct row {
    const char* name;
    std::int32_t l1, l2, span, count, clearance;
    std::vector<std::int32_t> want;
  };
  // Span 192 at spacing 48 makes 4 steps and 5 bars, so each bar drops by (480 - 288) / 4 = 48. A
  // clearance of 8 comes off both ends: 480 - 16 = 464.
  const row cases[] = {
      {"span given", 480, 288, 192, 0, 0, {480, 432, 384, 336, 288}},
      {"span given, lengths exchanged", 288, 480, 192, 0, 0, {480, 432, 384, 336, 288}},
      {"no span, count 5", 480, 288, 0, 5, 0, {480, 432, 384, 336, 288}},
      {"no span, equal lengths", 480, 480, 0, 3, 0, {480, 480, 480}},
      {"no span, clearance 8", 480, 288, 0, 5, 8, {464, 416, 368, 320, 272}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.name);
    store::barline fl = fnline("VARY", "5",
                               {{in::length1, c.l1}, {in::length2, c.l2}, {in::span, c.span}, {in::spacing, 48},
                                {in::stock, 2880}, {in::lap, 96}, {in::qty, c.count}, {in::clearance, c.clearance}});
    const auto out = generate(fl);
    EXPECT_EQ(taglens(out), c.want);
    EXPECT_EQ(fl.dfinputs[in::length1], std::max(c.l1, c.l2));
    EXPECT_EQ(fl.dfinputs[in::length2], std::min(c.l1, c.l2));
    EXPECT_EQ(fl.dfinputs[in::span], c.span);  // a spread span is cleared again
    EXPECT_TRUE(iscomment(out[1]));
    EXPECT_EQ(note(out[2]), "Run #1 of" + std::to_string(c.want.size()));
  }
}

TEST_F(varytest, noSpanAndNoCountMakesNothing) {
  store::barline fl = fnline("VARY", "5", {{in::length1, 480}, {in::length2, 288}, {in::spacing, 48}, {in::stock, 2880}});
  const auto out = generate(fl);
  EXPECT_TRUE(bars(out).empty());
}

}  // namespace
