/*
 * Checks ties from two sides: function lines sent through the generator, and the tie-group helpers
 * called directly for notes, appending and dimensions. In the generated ties, clearance comes off
 * both sides of the outside size. Results are read back by slot number, and a slot holds different
 * sides in different bend types, so it must be read together with the type.
 */
#include <gtest/gtest.h>

#include "bending/types/bendclass.h"
#include "data/settingsstate.h"
#include "functions/inputs/inputslots.h"
#include "functions/handlersfixture.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class tiestest : public handlersfixture {};

TEST_F(tiestest, rtiTieInsideTheCover) {
  namespace in = inputs::rti;
  for (const char* code : {"RTI", "RTIS"}) {
    SCOPED_TRACE(code);
    const bool seismic = std::string(code) == "RTIS";
    // The clearance of 6 comes off twice, so 96 x 72 becomes 84 x 60. Span 480 at spacing 48 makes
    // 10 spaces and thus 11 ties. The single clearance entered is also copied into the per-side
    // slots, which the loop below reads.
    store::barline fl = fnline(code, "4", {{in::length, 96}, {in::width, 72}, {in::span, 480}, {in::spacing, 48},
                                           {in::clearance, 6}});
    const auto out = generate(fl);
    for (int k = in::leftclearance; k <= in::bottomclearance; ++k) EXPECT_EQ(fl.dfinputs[k], 6);
    const auto b = bars(out);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(type(b[0]), seismic ? "T1" : "T2");
    EXPECT_EQ(b[0].qty, 11);
    const std::int32_t k = bending::hooklengtht1t2("4", core::toflag(seismic));
    EXPECT_EQ(b[0].dim[2], 84);
    EXPECT_EQ(b[0].dim[3], 60);
    EXPECT_EQ(b[0].dim[1], k);
  }
}

TEST_F(tiestest, combinationAndBoxDiamondTies) {
  namespace in = inputs::rt3;
  store::barline fl = fnline("3RT", "4", {{in::length, 96}, {in::width, 72}, {in::qty, 5}, {in::clearance, 6}});
  auto b = bars(generate(fl));
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].dim[2], 84);
  EXPECT_EQ(b[0].dim[3], 60);
  // Each inner tie keeps one inside dimension in full and takes a third of the other: 60 / 3 = 20
  // here, 84 / 3 = 28 for the last tie.
  EXPECT_EQ(b[1].dim[2], 84);
  EXPECT_EQ(b[1].dim[3], 20);
  EXPECT_EQ(b[2].dim[2], 60);
  EXPECT_EQ(b[2].dim[3], 28);
  for (const auto& l : b) EXPECT_EQ(l.qty, 5);

  fl = fnline("BDT", "4", {{in::length, 96}, {in::width, 72}, {in::qty, 5}, {in::clearance, 6}});
  b = bars(generate(fl));
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(type(b[0]), "T2");
  EXPECT_EQ(type(b[1]), "T4");
  EXPECT_EQ(b[1].dim[10], 84);
  EXPECT_EQ(b[1].dim[11], 60);
}

TEST_F(tiestest, ctiOnePieceHoop) {
  namespace in = inputs::cti;
  store::barline fl = fnline("CTI", "4", {{in::diameter, 96}, {in::qty, 4}, {in::stock, 2880}, {in::lap, 120},
                                          {in::clearance, 8}});
  const auto b = bars(generate(fl));
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(type(b[0]), "T3");
  EXPECT_EQ(b[0].qty, 4);
  // The hoop diameter is 96 - 2 * 8 = 80, and the lap of 120 goes into slot 11.
  EXPECT_EQ(b[0].dim[9], 80);
  EXPECT_EQ(b[0].dim[11], 120);
}

TEST_F(tiestest, tieGroupNotes) {
  struct row {
    const char* type;
    std::int32_t location;
    bool pier, metric;
    const char* want;
  };
  // Location -1 or -2 picks a support and 0 gives the plain heading. A positive value is a
  // spacing: 48 quarter-inches print as 12", a metric 300 as millimetres.
  const row cases[] = {
      {"T2", -1, false, false, "GB5 TIES over LT supp"}, {"S4", -1, false, false, "GB5 STIR over LT supp"},
      {"T2", -2, false, false, "GB5 TIES over RT supp"}, {"T2", -2, true, false, "Ties over Pier Cap"},
      {"S4", 0, false, false, "GB5 STIRRUPS"},           {"T2", 48, false, false, "GB5 TIES @12\""},
      {"T2", 300, false, true, "GB5 TIES @ 300mm"},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.want);
    if (c.metric) metriclengths();
    tiegroup g;
    g.tietype = c.type;
    g.label = "GB5";
    g.location = c.location;
    g.piermode = c.pier;
    EXPECT_EQ(tiegroupnote(g), c.want);
    // Puts the length flags back, so that a metric row does not change the unit of the row after
    // it.
    settings::gs.isimperiallengths = -1;
    settings::gs.ismetriclengths = 0;
  }
}

TEST_F(tiestest, tieGroupAppendsThroughTheRectangularStep) {
  store::barline fl = fnline("BEAM", "4", {});
  std::vector<store::barline> lines(2);
  engineframe f(fl, lines);
  f.pendingcount = 7;
  tiegroup g;
  g.tietype = "T2";
  g.label = "GB5";
  g.location = 48;
  g.insidelength = 40;
  g.insidewidth = 64;
  g.variantmark = "GB5T";
  addtiegroup(f, g);
  ASSERT_EQ(f.count, 1);
  EXPECT_EQ(lines[1].qty, 7);
  EXPECT_EQ(note(lines[1]), "GB5 TIES @12\"");
  EXPECT_EQ(mark(lines[1]), "GB5T");
  EXPECT_EQ(type(lines[1]), "T2");
}

TEST_F(tiestest, tieDimensionsByType) {
  struct row {
    const char* type;
    double w, d;
    bool pier;
    std::vector<std::pair<int, std::int32_t>> want;  // slot, value
  };
  // T1 has the hook 24 in slots 1 and 7 and repeats width and depth; T6 holds those two the other
  // way round. T7 halves 41 to 20, and its slot 4 matches the slope sqrt(20*20 + 64*64) = 67. B4
  // and T28 split 100 into 67 and 33. T99 leaves its slots at zero.
  const row cases[] = {
      {"T1", 40, 64, false, {{1, 24}, {2, 40}, {3, 64}, {4, 40}, {5, 64}, {7, 24}}},
      {"T6", 40, 64, false, {{2, 64}, {3, 40}, {4, 64}, {5, 40}}},
      {"T7", 41, 64, false, {{5, 20}, {11, 20}, {10, 64}, {4, 67}}},
      {"B4", 40, 100, false, {{2, 67}, {4, 33}, {5, 67}}},
      {"T28", 40, 100, false, {{2, 67}, {4, 33}, {5, 100}}},
      {"T3", 40, 64, false, {{9, 0}, {11, 0}}},
      {"T3", 40, 64, true, {{9, 200}}},
      {"T99", 40, 64, false, {{1, 0}, {2, 0}}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.pier ? " pier" : ""));
    store::barline fl = fnline("DRPR", "4", {});
    store::barline tie;
    tie.typ = c.type;
    tiedimensions(tie, fl, false, "", 24, c.w, c.d, c.pier, 200, 0);
    for (auto [slot, v] : c.want) EXPECT_EQ(tie.dim[static_cast<std::size_t>(slot)], v) << "slot " << slot;
  }
}

}  // namespace
