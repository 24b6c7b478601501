/*
 * Checks the rings made for circular mats with a hole (DNUT) and for nested ellipses (ELLI). The
 * tests feed radii, spacing, stock and lap to generate() and recover the rings from the order of
 * the bar lines, so they depend on all pieces of a ring standing together. Lengths are
 * quarter-inches: a spacing of 48 is 12" and a lap of 120 is 30".
 */
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "functions/inputs/inputslots.h"
#include "functions/handlersfixture.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class ringtest : public handlersfixture {};

TEST_F(ringtest, dnutRingsFromOuterToInnerAfterTheHeading) {
  namespace in = inputs::dnut;
  // The same two radii in either order must give the same rings, largest first.
  for (auto [r1, r2] : {std::pair{480, 288}, std::pair{288, 480}}) {
    store::barline fl = fnline("DNUT", "5",
                               {{in::radius1, r1}, {in::radius2, r2}, {in::spacing, 48}, {in::stock, 2880},
                                {in::lap, 120}, {in::bendall, 1}});
    const auto out = generate(fl);
    ASSERT_GT(out.size(), 2u);
    EXPECT_TRUE(iscomment(out[1]));
    EXPECT_EQ(heading(out[1]), "spac @ 12\"  place from ctr to ext edge, lap 30\"");
    std::vector<std::int32_t> radii;
    // Pieces of one ring share a radius in dim[12] and are counted once. A closed hoop has 0
    // there, so its radius comes from the diameter in dim[9].
    for (const auto& l : bars(out))
      if (radii.empty() || radii.back() != l.dim[12]) radii.push_back(l.dim[12] ? l.dim[12] : l.dim[9] / 2);
    EXPECT_EQ(radii, (std::vector<std::int32_t>{480, 432, 384, 336, 288}));
    // Generation leaves the larger radius in the first slot of the function line, even when it was
    // entered second.
    EXPECT_EQ(fl.dfinputs[in::radius1], 480);
  }
}

TEST_F(ringtest, dnutSectorOnlyFromFiveTo359Degrees) {
  namespace in = inputs::dnut;
  for (auto [degrees, sector] : {std::pair{4, false}, std::pair{360, false}, std::pair{5, true}, std::pair{359, true}}) {
    SCOPED_TRACE(degrees);
    store::barline fl = fnline("DNUT", "5",
                               {{in::radius1, 480}, {in::radius2, 288}, {in::spacing, 48}, {in::stock, 2880},
                                {in::lap, 120}, {in::degrees, degrees}, {in::bendall, 1}});
    const auto out = generate(fl);
    // A position of 0 from rfind(text, 0) means the heading starts with that text; either letter
    // case is accepted.
    EXPECT_EQ(heading(out[1]).rfind("CIRC SECTOR", 0) == 0 || heading(out[1]).rfind("circ sector", 0) == 0, sector);
  }
}

TEST_F(ringtest, dnutRingInOnePieceIsAT3Hoop) {
  namespace in = inputs::dnut;
  store::barline fl = fnline("DNUT", "5", {{in::radius1, 48}, {in::radius2, 48}, {in::stock, 2880}, {in::lap, 120}});
  const auto out = generate(fl);
  const auto b = bars(out);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(type(b[0]), "T3");
  // The diameter is 2 x 48 = 96. The circumference of about 302 plus the lap of 120 fits the 2880
  // stock, so one bar closes the ring.
  EXPECT_EQ(b[0].dim[9], 96);
  EXPECT_EQ(b[0].dim[11], 120);
}

TEST_F(ringtest, dnutEqualPiecesRefuseALapAsLongAsTheStock) {
  namespace in = inputs::dnut;
  settings::gs.parmsline414 = -1;
  // With lap and stock both 960, each piece would be used up by its own overlap and cover none of
  // the ring.
  store::barline fl = fnline("DNUT", "5", {{in::radius1, 480}, {in::radius2, 480}, {in::stock, 960}, {in::lap, 960}});
  generationresult r;
  const auto out = generate(fl, nullptr, &r);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.reason.find("10'-0"), std::string::npos) << r.reason;
  EXPECT_TRUE(bars(out).empty());
}

TEST_F(ringtest, elliInnerRingsTakeTheirOwnRadiiAndStopAtTheCentre) {
  namespace in = inputs::elli;
  store::barline fl = fnline("ELLI", "5",
                             {{in::radiuslong, 480}, {in::radiusshort, 240}, {in::span, 480}, {in::spacing, 48},
                              {in::stock, 1920}, {in::lap, 120}});
  const auto out = generate(fl);
  // Ring 2 starts at the note "first inner ellipse"; its pieces lie between its semi-axes.
  bool ring2 = false;
  int rings = 0;
  // The notes mark where a ring begins, so the flag stays on for the unmarked pieces that follow
  // until the next ring's note.
  for (const auto& l : bars(out)) {
    const std::string n = note(l);
    if (n == "first inner ellipse") ring2 = true;
    else if (n == "next inner ellipse") ring2 = false;
    if (n == "outer run - center LW" || n == "first inner ellipse" || n == "next inner ellipse") ++rings;
    if (ring2 && l.dim[12] > 0) {
      EXPECT_LE(l.dim[12], 432);
      EXPECT_GE(l.dim[12], 192);
    }
  }
  EXPECT_EQ(rings, 5);  // b = 240, 192, 144, 96, 48: the sixth would have no short axis
}

}  // namespace
