#include "bending/lengths/linelengths.h"

#include <gtest/gtest.h>

#include <vector>

#include "bending/lengths/solver.h"
#include "bending/lengthstestsupport.h"
#include "core/state.h"

namespace {

using namespace lengthstest;
using namespace bending::dimslot;

class linelengths : public lengthsfixture {
 protected:
  static store::barline computed(store::barline l, std::int16_t* outflag = nullptr) {
    std::int16_t out = 0;
    bending::computetagcutlengths(l, out);
    if (outflag) *outflag = out;
    return l;
  }
};

TEST_F(linelengths, StraightLineKeepsItsLengthsAndTakesTheCutLengthAsTagLength) {
  store::barline l = line("   ", "A=100");
  l.cutlen = 480;
  l.taglenentered = -1;
  l.cutlenentered = -1;
  const store::barline r = computed(l);
  EXPECT_EQ(r.dim, l.dim);
  EXPECT_EQ(r.taglen, 480);
  EXPECT_EQ(r.cutlen, 480);
  EXPECT_EQ(r.taglenentered, 0);
  EXPECT_EQ(r.cutlenentered, 0);
  EXPECT_EQ(fakeengine::calls, 0);
}

TEST_F(linelengths, TypedLengthsAreKept) {
  store::barline l = line("17 ", "A=100 B=20");
  l.taglen = 200;
  l.taglenentered = -1;
  store::barline r = computed(l);
  EXPECT_EQ(r.taglen, 200);
  EXPECT_EQ(r.taglenentered, -1);
  EXPECT_EQ(r.cutlen, 196);  // from the typed tag length

  l.cutlen = 150;
  l.cutlenentered = -1;
  r = computed(l);
  EXPECT_EQ(r.cutlen, 150);
  EXPECT_EQ(r.cutlenentered, -1);
}

TEST_F(linelengths, UnknownTypeKeepsALengthItHas) {
  store::barline l = line("28 ", "A=100 B=20");
  EXPECT_EQ(computed(l).taglen, 120);
  l.taglen = 300;
  l.cutlen = 290;
  const store::barline r = computed(l);
  EXPECT_EQ(r.taglen, 300);
  EXPECT_EQ(r.cutlen, 290);
  // A known type is always recomputed.
  l.typ = "17 ";
  EXPECT_EQ(computed(l).taglen, 120);
}

TEST_F(linelengths, TypeComesBackLeftAligned) {
  const store::barline r = computed(line(" 17", "A=100"));
  EXPECT_EQ(r.typ, "17 ");
  EXPECT_EQ(fakeengine::type, "17 ");
}

TEST_F(linelengths, SpiralsAndSwitchedOffDeductionsCutAtTheTagLength) {
  for (const char* t : {"SP ", "SPS", "T99"}) {
    const store::barline r = computed(line(t, "B=48 C=12 D=96"));
    EXPECT_EQ(r.cutlen, r.taglen) << t;
  }
  EXPECT_EQ(fakeengine::calls, 0);

  settings::gs.parmsline153 = -1;
  const store::barline r = computed(line("17 ", "A=100 B=20"));
  EXPECT_EQ(r.cutlen, 120);
}

TEST_F(linelengths, DeductionIsTheEnginesHalfDoubledAndRoundedToEven) {
  const struct {
    double answer;
    std::int32_t cut;
  } cases[] = {{3.25, 114}, {3.75, 112}, {-1, 122}};
  for (const auto& c : cases) {
    fakeengine::answer = c.answer;
    const store::barline r = computed(line("17 ", "A=100 B=20"));
    EXPECT_EQ(r.cutlen, c.cut) << c.answer;
    EXPECT_EQ(fakeengine::size, 5);
    EXPECT_EQ(fakeengine::taglength, 120);
  }
}

TEST_F(linelengths, MetricLinesAskTheEngineInQuarterInchesAndImperialBarNumbers) {
  metric();
  fakeengine::answer = 12.5;
  store::barline l = line("17 ", "A=600 B=400");
  const store::barline r = computed(l);
  EXPECT_EQ(r.taglen, 1000);
  EXPECT_EQ(fakeengine::taglength, 157);
  EXPECT_EQ(fakeengine::size, 5);  // soft metric 16 is bar #5
  EXPECT_EQ(r.cutlen, 1000 - 159);
}

TEST_F(linelengths, ExtraSizeTableTakesTheEnginesAnswerAsItComes) {
  settings::gs.pinfilevariant = -1;
  metric();
  // The bar number is looked up as its text: "16" sits at entry 7.
  settings::gs.extrasizetable[7] = "16";
  fakeengine::answer = 12.5;
  const store::barline r = computed(line("17 ", "A=600 B=400"));
  EXPECT_EQ(fakeengine::size, 7);
  EXPECT_EQ(fakeengine::taglength, 1000);
  EXPECT_EQ(r.cutlen, 1000 - 12);  // 12.5 to the even neighbour
}

TEST_F(linelengths, ExtraSizeTableOfTheSettingsServesWithoutAReplacement) {
  settings::gs.pinfilevariant = -1;
  metric();
  settings::gs.extrasizetable[3] = "16";
  fakeengine::answer = 12.5;
  const store::barline r = computed(line("17 ", "A=600 B=400"));
  EXPECT_EQ(fakeengine::size, 3);
  EXPECT_EQ(r.cutlen, 1000 - 12);
}

TEST_F(linelengths, AnArcOverHalfACircleIsStoredAndMeasuredAsItsNewType) {
  const struct {
    bool line289;
    const char* type;
  } cases[] = {{false, "37 "}, {true, "9A "}};
  for (const auto& c : cases) {
    settings::gs.parmsline289 = c.line289 ? -1 : 0;
    store::barline l = line("9  ", "R=40 B=200 A=12");
    std::int16_t out = 0;
    bending::computelinelengths(l, out, 0, 0, 0);
    EXPECT_EQ(l.typ, c.type);
    EXPECT_EQ(fakeengine::type, c.type);
    EXPECT_EQ(l.dim[O], 80);
    EXPECT_EQ(l.dim[H], 72);
    EXPECT_EQ(l.taglen, 212);  // A + B: the new type's rule, not the arc of the old one
    EXPECT_EQ(l.cutlen, 208);
  }
}

TEST_F(linelengths, DeductionThatCannotBeHadFlagsTheLineWithNoCutLength) {
  const double answers[] = {40000, 1.0 / 0.0};
  for (double a : answers) {
    fakeengine::answer = a;
    store::barline l = line("17 ", "A=100 B=20");
    l.cutlen = 0;
    std::int16_t out = 0;
    const store::barline r = computed(l, &out);
    EXPECT_EQ(r.taglen, 120);
    EXPECT_EQ(r.cutlen, 0);
    EXPECT_EQ(out, -1);
  }
  fakeengine::answer = 2;
  fakeengine::impossible = true;
  std::int16_t out = 0;
  store::barline l = line("17 ", "A=100 B=20");
  l.cutlen = 0;
  const store::barline r = computed(l, &out);
  EXPECT_EQ(r.cutlen, 0);
  EXPECT_EQ(out, -1);

  // The switch that turns deductions off also silences the engine's objection.
  settings::gs.parmsline153 = -1;
  EXPECT_EQ(computed(l, &out).cutlen, 120);
  EXPECT_EQ(out, 0);
}

// The deduction engine counts the pitches of these bars over another run than the tag length
// does (3D and the R2 form leave D or K in it, and a run of 0 has no pitch): a bar whose tag
// length was found keeps it as its cut length, unflagged.
TEST_F(linelengths, PitchedBarsWithoutAWholePitchCountCutAtTheTagLength) {
  bending::deductionengine = &bending::developedlength;
  const struct {
    const char* type;
    const char* dims;
    std::int32_t tag;
  } cases[] = {
      {"3D ", "O=100 B=10 K=5 F=5 J=20 A=6 C=8 D=4 E=2 G=6", 123},
      {"3A ", "O=100 B=10 K=5 D=10 R=96 J=25 A=6 C=8", 112},
      {"3D ", "O=20 B=10 K=5 F=5 J=20 A=6 C=8 D=4 G=6", 35},
  };
  for (const auto& c : cases) {
    std::int16_t out = 0;
    const store::barline r = computed(line(c.type, c.dims), &out);
    EXPECT_EQ(r.taglen, c.tag) << c.type << c.dims;
    EXPECT_EQ(r.cutlen, c.tag) << c.type << c.dims;
    EXPECT_EQ(out, 0) << c.type << c.dims;
  }
}

TEST_F(linelengths, MetricLineIsCutToFivesWhenAsked) {
  metric();
  settings::gs.parmsline362 = -1;
  fakeengine::answer = 0;
  const store::barline r = computed(line("17 ", "A=1237 B=1232"));
  EXPECT_EQ(r.dim[A], 1235);
  EXPECT_EQ(r.dim[B], 1230);
  EXPECT_EQ(r.taglen, 2465);
  EXPECT_EQ(r.cutlen, 2465);
}

TEST_F(linelengths, WholeListRecomputeFollowsTheShapesAndSizeTablesBetweenRuns) {
  // Two runs over the same list; between them a shop defines the type and gives a size name
  // of digits: the second run sees both, as a line worked out alone does.
  fakeengine::answer = 0;
  std::vector<store::barline> list = {line("ZZ1", "A=100 B=20"), line("ZZ1", "A=100 B=20")};
  list[1].szgr = "7";
  bending::computetagcutlengthsofall(list);
  EXPECT_EQ(list[0].taglen, 120);  // no record: the sum of the legs
  EXPECT_EQ(fakeengine::size, 7);

  auto& s = addshape("zz1");
  s.taglenformula = "A+B*2";
  core::crg.barsizetable[3][2] = "7";
  for (auto& l : list) l.taglen = l.cutlen = 0;
  bending::computetagcutlengthsofall(list);
  for (const auto& l : list) EXPECT_EQ(l.taglen, 140);
  EXPECT_EQ(fakeengine::size, 3);
  store::barline alone = list[1];
  alone.taglen = alone.cutlen = 0;
  std::int16_t out = 0;
  bending::computetagcutlengths(alone, out);
  EXPECT_EQ(alone.taglen, list[1].taglen);
  EXPECT_EQ(alone.cutlen, list[1].cutlen);
}

// A circular tie of a millimetre job, worked out with the list as the grid and the save do and
// with the real deduction engine: tag and cut are a multiple of 4 millimetres.
TEST_F(linelengths, MetricCircularTieOfTheListKeepsTheStepOfFour) {
  bending::deductionengine = &bending::developedlength;
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  std::vector<store::barline> list = {line("T3 ", "G=150 O=600 K=150"), line("T3 ", "O=48 G=12 K=12")};
  for (auto& l : list) {
    l.qty = 6;
    l.szgr = "10";
  }
  bending::computetagcutlengthsofall(list);
  EXPECT_EQ(list[0].taglen, 2184);
  EXPECT_EQ(list[0].cutlen, 2184);
  EXPECT_EQ(list[1].taglen, 176);
  EXPECT_EQ(list[1].cutlen, 176);
}

TEST_F(linelengths, OneDimensionFromTheOthers) {
  auto& s = addshape("ZZ1");
  s.triangles[1] = "CHK";
  store::barline l = line("ZZ1", "C=99 H=3 K=4");
  l.taglen = 77;
  l.taglenentered = -1;
  EXPECT_EQ(bending::linedimensionvalue(C, l), -1);
  EXPECT_EQ(l.dim[C], 5);
  EXPECT_EQ(l.taglen, 77);
  EXPECT_EQ(l.dim[H], 3);

  // Nothing derives A: the line stays as it was.
  const store::barline before = l;
  EXPECT_EQ(bending::linedimensionvalue(A, l), 0);
  EXPECT_EQ(l.dim, before.dim);
  EXPECT_EQ(bending::linedimensionvalue(13, l), 0);
}

TEST_F(linelengths, ArcDimensionOfArcBars) {
  store::barline l = line("9  ", "B=100");  // one arc measure only: nothing to solve R from
  EXPECT_EQ(bending::type9variants(l, 0), 0);
  l = line("37 ", "B=100 O=80 H=20 R=50");
  EXPECT_EQ(bending::type9variants(l, 0), 20);
  l = line("T3 ", "O=48 G=12 K=12");
  EXPECT_EQ(bending::type9variants(l, 0), 48);
  EXPECT_EQ(l.taglen, 176);  // the line is computed on the way
  l = line("T3 ", "G=12");
  EXPECT_EQ(bending::type9variants(l, 0), 0);
  metric();
  l = line("9B ", "B=100 O=1000 H=20 R=50");
  EXPECT_EQ(bending::type9variants(l, 0), 157);
}

TEST_F(linelengths, Type36GetsDefaultOffsets) {
  store::barline l = line("36 ", "C=100");
  bending::type36fix(l);
  EXPECT_EQ(l.dim[H], 71);
  EXPECT_EQ(l.dim[K], 71);
  l = line("36 ", "C=100 H=5");
  bending::type36fix(l);
  EXPECT_EQ(l.dim[H], 5);
  EXPECT_EQ(l.dim[K], 0);
}

TEST_F(linelengths, LoopFormOfTheType3AndS4Families) {
  const struct {
    bool metricunits;
    const char* type;
    const char* dims;
    bool form;
    std::int32_t geometry, deduction;
  } cases[] = {
      {false, "3A", "R=96 C=40 K=12", true, 12, 40},
      {false, "3A", "R=96 C=40 K=12 F=8", false, 0, 0},
      {true, "S4B", "R=2 C=100 E=30", true, 30, 130},
      {true, "S4C", "R=96 C=100 D=30", false, 0, 0},
      {false, "S4C", "R=96 C=100 D=30", true, 30, 130},
      {false, "3D", "R=96 C=40 K=12", true, 0, 40},
      {false, "s4b", "R=96 C=100 E=30", true, 0, 130},
      {false, "17", "R=96 C=40 K=12", false, 0, 0},
  };
  for (const auto& c : cases) {
    settings::resetsettings();
    if (c.metricunits) metric();
    const auto d = dims(c.dims);
    EXPECT_EQ(bending::isr2loopform(c.type, d) != 0, c.form) << c.type << " " << c.dims;
    EXPECT_EQ(bending::type3s4geometry(c.type, d), c.geometry) << c.type << " " << c.dims;
    EXPECT_EQ(bending::type3s4loopdeduction(c.type, d), c.deduction) << c.type << " " << c.dims;
  }
}

}  // namespace
