#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "functions/inputs/inputslots.h"
#include "functions/handlersfixture.h"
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

TEST_F(circletest, radiFullCircleClosesWithoutADoubleBar) {
  namespace in = inputs::radi;
  settings::gs.isestimatingmode = -1;
  store::barline fl = fnline("RADI", "5", {{in::radius, 480}, {in::spacing, 48}, {in::stock, 2880}});
  auto out = generate(fl);
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{480}));
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{63}));
  // A quarter circle keeps a bar at each end: arc 754 at 48 gives 15 + 2.
  fl = fnline("RADI", "5", {{in::radius, 480}, {in::spacing, 48}, {in::stock, 2880}, {in::degrees, 90}});
  out = generate(fl);
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{17}));
}

TEST_F(circletest, radiStaggeredGroups) {
  namespace in = inputs::radi;
  // Bars of 480 - 240 = 240 (half) and 480 - 120 = 360 (three quarters): half go to the first.
  store::barline fl = fnline("RADI", "5",
                             {{in::radius, 480}, {in::spacing, 48}, {in::stock, 2880}, {in::innerradius1, 120},
                              {in::innerradius2, 240}, {in::innerradius3, 60}});
  const auto out = generate(fl);
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{240, 360, 420}));
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{31, 16, 16}));
}

}  // namespace
