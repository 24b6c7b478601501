/*
 * Generates vertical bars for masonry walls and checks how the height is cut into lift pieces and
 * a top piece, and where the number of positions ends up.
 */
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "functions/inputs/inputslots.h"
#include "functions/handlersfixture.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;
namespace in = inputs::cmuv;

class masonrytest : public handlersfixture {
 protected:
  static store::barline wall() {
    // In quarter-inches: 24 ft high, 20 ft long, bars at 48 in, lifts of 8 ft and a 30 in lap.
    return fnline("CMUV", "5", {{in::wallheight, 1152}, {in::span, 960}, {in::spacing, 192}, {in::liftheight, 384},
                                {in::lap, 120}});
  }
};

TEST_F(masonrytest, liftAndTopBarsWithThePositionsAsRequired) {
  store::barline fl = wall();
  auto out = generate(fl);
  auto b = bars(out);
  ASSERT_EQ(b.size(), 2u);
  // A lift bar is 384 + 120 = 504; two lifts leave 1152 - 768 = 384 for the top.
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{504, 384}));
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{2, 1}));  // at most one top piece per bar
  EXPECT_EQ(note(b[0]), "CMU Verts@48\" LAP30\"");
  EXPECT_EQ(note(b[1]), "TOP CMU Vert Bars");
  // 960 / 192 = 5 spaces, so 6 positions.
  EXPECT_EQ(b[0].req, 6);
  EXPECT_EQ(b[1].req, 6);
  EXPECT_EQ(fl.dfinputs[in::barsperposition], 1);
}

TEST_F(masonrytest, shortTopPieceMerges) {
  struct row {
    std::int32_t p396, p460;
    std::vector<std::int32_t> lengths;
  };
  // 768 is the last lift and the top piece in one: 384 + 384 with no lap between them.
  for (const row& c : {row{0, 72, {504, 384}}, row{0, 200, {504, 768}}, row{66, 0, {504, 768}}}) {
    SCOPED_TRACE(std::to_string(c.p396) + "/" + std::to_string(c.p460));
    settings::gs.parmsline396 = c.p396;
    settings::gs.parmsline460 = c.p460;
    store::barline fl = wall();
    const auto out = generate(fl);
    EXPECT_EQ(taglens(out), c.lengths);
  }
}

TEST_F(masonrytest, metricNoteAndManyPositions) {
  metriclengths();
  store::barline fl = fnline("CMUV", "15", {{in::wallheight, 7200}, {in::qty, 1000}, {in::liftheight, 2400},
                                            {in::lap, 760}, {in::spacing, 400}, {in::span, 0}});
  const auto out = generate(fl);
  const auto b = bars(out);
  ASSERT_FALSE(b.empty());
  EXPECT_EQ(note(b[0]), "CMU Verts@400 LAP760");
  EXPECT_EQ(b[0].req, 1);
  // Here the 1000 positions go into the quantity and req is 1, unlike the 6 of the first test.
  EXPECT_EQ(b[0].qty % 1000, 0);
}

}  // namespace
