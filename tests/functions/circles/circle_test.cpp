#include <gtest/gtest.h>

#include <cmath>

#include "data/settingsstate.h"
#include "functions/inputs/inputslots.h"
#include "functions/handlersfixture.h"
#include "materials/lineweights.h"
#include "platform/os.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class circletest : public handlersfixture {};

TEST_F(circletest, circChordsAndTheCentreBar) {
  namespace in = inputs::circ;
  settings::gs.isestimatingmode = -1;
  store::barline fl = fnline("CIRC", "5", {{in::diameter, 480}, {in::spacing, 48}, {in::stock, 2880}, {in::lap, 120}});
  auto out = generate(fl);
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{477, 457, 415, 342, 209}));
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>(5, 2)));
  EXPECT_EQ(fl.qty, 10);

  fl = fnline("CIRC", "5",
              {{in::diameter, 480}, {in::spacing, 48}, {in::stock, 2880}, {in::lap, 120}, {in::centrebar, 1}});
  out = generate(fl);
  const auto t = taglens(out);
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(std::vector<std::int32_t>(t.begin(), t.begin() + 5), (std::vector<std::int32_t>{480, 470, 439, 384, 288}));
  EXPECT_EQ(qtys(out)[0], 1);
  EXPECT_EQ(qtys(out)[1], 2);
}

TEST_F(circletest, circEachWayAndLayersMultiply) {
  namespace in = inputs::circ;
  store::barline fl = fnline("CIRC", "5",
                             {{in::diameter, 480}, {in::spacing, 48}, {in::stock, 2880}, {in::eachway, 2},
                              {in::layers, 3}});
  const auto out = generate(fl);
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>(5, 12)));
  EXPECT_EQ(heading(out[1]), "spac @ 12\" 1/2 EW place from center to ext edge");
}

// A spacing of 0 or below makes no bars (not two diameters under "spac @ 0") and beeps.
TEST_F(circletest, circWithoutASpacingMakesNothingAndSaysSo) {
  namespace in = inputs::circ;
  for (std::int32_t spacing : {0, -48}) {
    SCOPED_TRACE(spacing);
    platform::recordedcalls().clear();
    store::barline fl = fnline("CIRC", "5", {{in::diameter, 480}, {in::spacing, spacing}, {in::stock, 2880}}, 4);
    const auto out = generate(fl);
    EXPECT_TRUE(bars(out).empty());
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_EQ(heading(out[i]), "");
    EXPECT_EQ(beeps(), 1u);
  }
}

// A full circle counts its edge as a run: R 10-00 at 1-00 has an edge of 754 inches and
// (753 \ 12) + 2 = 64 bars; R 6-00 one of 1810 quarter-inches and 39 bars.
TEST_F(circletest, radiFullCircleCountsItsEdgeAsARun) {
  namespace in = inputs::radi;
  settings::gs.isestimatingmode = -1;
  struct row {
    std::int32_t radius, degrees, qty;
  } rows[] = {{480, 0, 64}, {288, 0, 39}, {480, 360, 64}, {480, 4, 64},
              // A quarter circle keeps a bar at each end: arc 754 at 48 gives 15 + 2.
              {480, 90, 17}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.radius << " " << r.degrees);
    store::barline fl = fnline("RADI", "5", {{in::radius, r.radius}, {in::spacing, 48}, {in::stock, 2880},
                                             {in::degrees, r.degrees}});
    const auto out = generate(fl);
    EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{r.radius}));
    EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{r.qty}));
    EXPECT_EQ(fl.qty, r.qty);
  }
}

// Two inner radii share the 64 bars of R 10-00 half and half; the 5-00 bars weigh
// 32 x 5 ft x 1.043 lb.
TEST_F(circletest, radiTwoInnerRadiiShareTheFullCount) {
  namespace in = inputs::radi;
  settings::gs.isestimatingmode = -1;
  store::barline fl = fnline("RADI", "5", {{in::radius, 480}, {in::spacing, 48}, {in::stock, 2880},
                                           {in::innerradius1, 240}, {in::innerradius2, 120}});
  const auto out = generate(fl);
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{240, 360}));
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{32, 32}));
  ASSERT_EQ(bars(out).size(), 2u);
  EXPECT_EQ(std::lround(core::lineweightbyweightfactor(bars(out)[0], -1)), 167);
}

TEST_F(circletest, radiStaggeredGroups) {
  namespace in = inputs::radi;
  // Bars of 480 - 240 = 240 (half) and 480 - 120 = 360 (three quarters): half go to the first.
  store::barline fl = fnline("RADI", "5",
                             {{in::radius, 480}, {in::spacing, 48}, {in::stock, 2880}, {in::innerradius1, 120},
                              {in::innerradius2, 240}, {in::innerradius3, 60}});
  const auto out = generate(fl);
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{240, 360, 420}));
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{32, 16, 16}));
}

}  // namespace
