/*
 * Calls the helpers for circular placement, mesh, continuous beam bars and ties directly on
 * hand-built lines, without a run of the whole engine. Vectors of lines keep entry 0 as a filler,
 * so real bars start at index 1. Some helpers also depend on shared tables: the mesh tests rely on
 * the material rows, and the beam test sets the stock and lap table first and reads its result
 * from fg.structurelines too. Lengths are in quarter-inches, 48 to the foot.
 */
#include "functions/macros/elements.h"

#include "functions/functionsfixture.h"
#include "data/storestate.h"

namespace {

using namespace functions;
using functionstest::bar;

class elementstest : public functionstest::functionsfixture {};

TEST_F(elementstest, radialstagger) {
  // The first call is the accepted set. The others swap its second and third values, or set the
  // last or the first to zero, and each change alone rules the stagger out.
  EXPECT_TRUE(radialstaggertest(96, 48, 24, 12));
  EXPECT_FALSE(radialstaggertest(96, 24, 48, 12));
  EXPECT_FALSE(radialstaggertest(96, 48, 24, 0));
  EXPECT_FALSE(radialstaggertest(0, 48, 24, 12));
}

TEST_F(elementstest, circularplacementnotes) {
  store::barline line;
  // The 48 is the spacing of 12 inches, and the first bar sits half of it, 6 inches, from the
  // centre line. The 96 appears only in the later notes, as the 24-inch lap.
  circularplacementtext(line, 0, 1, 0, 96, 48, false, 0, false, 1, 1);
  EXPECT_EQ(line.comment, core::padright("spa12\", 1st bar 6\" from CL", 30));
  circularplacementtext(line, 0, 1, 0, 96, 48, true, 0, false, 1, 1);
  EXPECT_EQ(core::trimvariant(line.comment), "spa12\", plc from CL");
  circularplacementtext(line, 0, 1, 1, 96, 48, false, 0, false, 1, 1);
  EXPECT_EQ(core::trimvariant(line.comment), "spa12\" Lap 24\" w/above");
  // An offset takes the place of the spacing in the note. 2001 is 41 ft (1968) plus 33
  // quarter-inches, or 8.25 inches, and the note shows whole inches: 41-08.
  circularplacementtext(line, 2001, 1, 1, 96, 48, false, 0, false, 1, 1);
  EXPECT_EQ(core::trimvariant(line.comment), "41-08 off ctr Lap 24\" w/above");
  store::barline untouched;
  circularplacementtext(untouched, 0, 1, 0, 96, 48, false, 0, false, 0, 1);
  EXPECT_TRUE(core::isblanktext(untouched.comment));
}

TEST_F(elementstest, meshsheetsandrolls) {
  store::barline mesh = bar(0, "6X6W");
  mesh.code = "MESH";
  mesh.dfinputs[1] = 960;
  mesh.dfinputs[2] = 480;
  std::vector<store::barline> lines(1);
  std::int32_t count = 0;
  EXPECT_TRUE(meshgenerate(mesh, count, lines));
  EXPECT_EQ(mesh.dfinputs[6], 2);
  EXPECT_EQ(mesh.dfinputs[7], 2);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(lines[1].qty, 2);
}

TEST_F(elementstest, meshwithoutanareaperunitisrefused) {
  auto& row = materials::mg.materials[static_cast<std::size_t>(materials::materialindexbysize("6X6W"))];
  // With no area per unit the number of sheets can't be computed, so the mesh is refused with a
  // message that names the size. The 9s set below show that the refusal comes before any count is
  // overwritten.
  row.sqftper = 0;
  store::barline mesh = bar(0, "6X6W");
  mesh.code = "MESH";
  mesh.dfinputs[1] = 960;
  mesh.dfinputs[2] = 480;
  mesh.dfinputs[6] = 9;  // counts of an earlier computation
  mesh.dfinputs[7] = 9;
  std::vector<store::barline> lines(1);
  std::int32_t count = 0;
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("6X6W");
  EXPECT_FALSE(meshgenerate(mesh, count, lines));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(count, 0);
  EXPECT_EQ(mesh.dfinputs[6], 9);
  EXPECT_EQ(mesh.qty, 0);
}

TEST_F(elementstest, continuousbeambarsjoinwithinthelongestbar) {
  for (auto& row : store::stg.stocklaptable) row = {0, 2880, 96};  // 60-foot stock, 2 ft lap
  store::barline beam = bar(1, "5");
  beam.code = "BEAM";
  const std::array<std::vector<std::int32_t>, 4> spans{{{}, {1, 2, 0}, {}, {}}};
  for (std::int32_t longest : {1920, 1440}) {
    // Input 25 limits the joined bar. 960 + 720 less the lap of 96 is 1584, which fits within 1920
    // but not within 1440.
    beam.dfinputs[25] = longest;
    std::vector<store::barline> lines{store::barline{}, bar(2, "5", 960), bar(2, "5", 720)};
    std::int32_t count = 2;
    beamcontinuousbarsjoin(beam, 1, 2, lines, count, spans, "5", 0, "5", 0, "5");
    if (longest == 1920) {
      ASSERT_EQ(count, 1);
      EXPECT_EQ(lines[1].taglen, 1584);  // 33 ft
      ASSERT_EQ(fg.structurelines.size(), 2u);
      EXPECT_EQ(fg.structurelines[1].taglen, 1584);
    } else {
      EXPECT_EQ(count, 2);
      EXPECT_EQ(lines[2].qty, 2);
      // When the join is refused, the structure line keeps its slot but carries a quantity of 0,
      // and both bars stay separate.
      ASSERT_EQ(fg.structurelines.size(), 2u);
      EXPECT_EQ(fg.structurelines[1].qty, 0);
    }
  }
}

TEST_F(elementstest, tiehooksandcoating) {
  store::barline fnline = bar(1, "5");
  std::vector<store::barline> lines{store::barline{}, bar(4, "5", 480), bar(0, "5", 480)};
  seismictiehooks(12, fnline, lines, 1);
  EXPECT_TRUE(core::isblanktext(lines[1].typ));
  seismictiehooks(13, fnline, lines, 1);
  EXPECT_EQ(core::trimvariant(lines[1].typ), "T3A");
  EXPECT_GT(lines[1].dim[1], 0);
  EXPECT_EQ(lines[1].dim[1], lines[1].dim[7]);

  // The value -1 marks both results as unwritten, so a size that can't be read is seen to leave
  // them alone.
  double a = -1, g = -1;
  tieleglengths(a, g, "T3A", bar(1, "ABC"));
  EXPECT_EQ(a, -1);  // no size: unchanged
  tieleglengths(a, g, "T3A", fnline);
  EXPECT_GT(a, 0);
  EXPECT_GT(g, 0);

  fnline.ep = "E";
  piercoatingcopy(fnline, lines);
  EXPECT_EQ(lines[1].ep, "E");
  EXPECT_NE(lines[2].ep, "E");
}

}  // namespace
