/*
 * Checks three helpers that rework bar lines: one shows a length slot as a count of turns or arcs,
 * one puts a mark before a dimension text, one rewrites a line as type 17. The global length unit
 * steers the count, so globals are reset around each test.
 */
#include "bending/checks/linetext.h"

#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "support/tempdrive.h"

namespace {

class linetexttest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }
};

TEST_F(linetexttest, countsofturnsandarcs) {
  std::array<std::int32_t, 13> dims{};
  dims[8] = 240;  // 5 feet
  dims[4] = 480;
  dims[3] = 480;
  EXPECT_EQ(bending::turnsarcstext("x", dims, 8, "9FX"), "5 Arcs");
  EXPECT_EQ(bending::turnsarcstext("x", dims, 4, "9FX"), "x");
  EXPECT_EQ(bending::turnsarcstext("x", dims, 4, " SPS"), "10 trn");
  EXPECT_EQ(bending::turnsarcstext("x", dims, 8, "SPR"), "5 trn");
  EXPECT_EQ(bending::turnsarcstext("x", dims, 3, "SPR"), "x");
  // In imperial lengths 48 quarter-inches make one arc or turn, so 240 reads as 5; in metric the
  // stored number is the count itself.
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  dims[8] = 5;
  EXPECT_EQ(bending::turnsarcstext("x", dims, 8, "9FX"), "5 Arcs");
}

TEST_F(linetexttest, holdandcriticalmarks) {
  struct c {
    const char* text;
    std::int32_t slot, code;
    core::flag shortform;
    const char* result;
  };
  const c cases[] = {
      {"2-03 0", 3, 304, 0, "FB2-03 0"}, {"2-03 0", 4, 304, 0, "FB2-03 0"},
      {"2-03 0", 5, 304, 0, "2-03 0"},   {"150", 5, -5, 0, "CR150"},
      {"150", 5, 0, 0, "150"},           {"2-03 0", 3, 304, -1, "F2-03 0"},
      {"1-03", 3, 304, -1, "FB1-03"},    {"1-03 0", 5, -5, -1, "C1-03 0"},
  };
  for (const auto& x : cases) {
    std::string t = x.text;
    bending::appendholdcritmark(t, x.slot, x.code, x.shortform);
    EXPECT_EQ(t, x.result) << x.text << " " << x.slot << " " << x.code;
  }
}

TEST_F(linetexttest, settype17movesthelegs) {
  store::barline l;
  l.typ = "2";
  l.dim[1] = 10;
  l.dim[2] = 20;
  l.dim[3] = 30;
  l.dim[4] = 40;
  l.dim[7] = 70;
  // Distinct values make each move visible: A goes to B, B to C and G to D, while the old C and D
  // (30 and 40) are lost.
  bending::settype17(l);
  EXPECT_EQ(l.typ, "17");
  EXPECT_EQ(l.dim[1], 0);
  EXPECT_EQ(l.dim[2], 10);
  EXPECT_EQ(l.dim[3], 20);
  EXPECT_EQ(l.dim[4], 70);
  EXPECT_EQ(l.dim[7], 0);
}

}  // namespace
