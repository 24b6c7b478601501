/*
 * Checks two simpler codes run through generate(): column verticals cut into stock lengths (COLV)
 * and bars whose length is the sum of entered parts (MLEN). Lengths are quarter-inches.
 */
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "functions/inputs/inputslots.h"
#include "functions/handlersfixture.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class columntest : public handlersfixture {};

TEST_F(columntest, colvVerticalsCutFromStock) {
  namespace in = inputs::colv;
  struct row {
    std::int32_t height;
    std::vector<std::int32_t> lengths;
  };
  // A 3360 height takes a full 2880 bar, and the remaining 480 gains the 120 lap to make 600. A
  // height of 576 fits in one bar and gets no lap.
  for (const row& c : {row{3360, {2880, 600}}, row{576, {576}}}) {
    SCOPED_TRACE(c.height);
    store::barline fl = fnline("COLV", "8", {{in::length, c.height}, {in::qty, 6}, {in::stock, 2880}, {in::lap, 120}});
    const auto out = generate(fl);
    EXPECT_EQ(taglens(out), c.lengths);
    EXPECT_EQ(qtys(out), std::vector<std::int32_t>(c.lengths.size(), 6));
  }
}

TEST_F(columntest, mlenAddsTheLengthsLessTheClearance) {
  namespace in = inputs::mlen;
  store::barline fl = fnline("MLEN", "5", {{in::span, 480}, {in::spacing, 48}, {in::length1, 480},
                                           {in::length1 + 1, 96}, {in::clearance, 8}, {in::bendtype, 2}});
  const auto out = generate(fl);
  // The clearance comes off both ends: 480 + 96 - 2 x 8 = 560.
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{560}));
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{11}));  // 464 at 48
  EXPECT_EQ(type(bars(out)[0]), "L");

  fl = fnline("MLEN", "5", {{in::qty, 3}, {in::length1, 480}, {in::bendtype, 2}});
  // A type left on the line from before must not survive: one length alone is a straight bar,
  // although a bend type is entered.
  fl.typ = "1  ";
  EXPECT_EQ(type(bars(generate(fl))[0]), "");
}

}  // namespace
