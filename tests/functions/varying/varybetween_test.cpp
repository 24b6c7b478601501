/*
 * Checks how a set of bars is filled in between two given lines: marks, stepped lengths,
 * quantities, grouping and the shared vary group number. The smaller helpers are called directly
 * first, then whole sets go through generatevaryingbars. Line vectors count from 1, with entry 0
 * unused. The increments live in a shared array that parsing fills and the adjusting step reads,
 * so parsing has to come first.
 */
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "functions/varying/varybetween.h"
#include "functions/functionsfixture.h"
#include "support/tempdrive.h"

namespace {

using namespace functions;
using functionstest::bar;

class varybetween : public functionstest::functionsfixture {
 protected:
  void SetUp() override {
    functionsfixture::SetUp();
    // Replaces the draw of group numbers by a scripted one: 77 unless a test has queued its own
    // values.
    varygroupdraw = [this] { return draws.empty() ? 77 : next(); };
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be cleared before the object is destroyed.
    varygroupdraw = nullptr;
    functionsfixture::TearDown();
  }
  std::vector<std::int32_t> draws;
  std::int32_t next() {
    const std::int32_t d = draws.front();
    draws.erase(draws.begin());
    return d;
  }
  static std::vector<std::string> marks(std::string m1, std::string m2, int k, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= k; ++i) {
      std::string r;
      varyingmark(m1, m2, i, k, r, n);
      out.push_back(r);
    }
    return out;
  }
  // The set between the two lines, generated with the given count and variance.
  std::vector<store::barline> set(const store::barline& above, const store::barline& vary, std::int16_t n,
                                  std::int16_t variance = 0, bool towardsshorter = true, bool longestfirst = false,
                                  const std::vector<store::barline>* list = nullptr) {
    // Both ends are placed next to each other in entries 1 and 2, and the generator spreads them
    // over the set, so n must be at least 2. It may return fewer lines than n, through grouping or
    // a refusal; the resize cuts the vector to the count it reports.
    std::vector<store::barline> w(static_cast<std::size_t>(n) + 1);
    w[1] = above;
    w[2] = vary;
    std::int16_t out = 0;
    generatevaryingbars(0, core::toflag(longestfirst), 0, n, variance, w, out, core::toflag(towardsshorter), list);
    w.resize(static_cast<std::size_t>(out) + 1);
    return w;
  }
};

TEST_F(varybetween, marksOfASetFollowTheirSeries) {
  struct row {
    const char *m1, *m2;
    int k, n;
    std::vector<std::string> want;
  };
  // Four marks from 405 to 412 step by 7 / 3 and drop the fraction: 407.33 gives 407 and 409.67
  // gives 409. With k 6 but n 8 the step is 7 / 7, so the series ends at 410 short of the second
  // mark. In A9 to C1 the letter counts as tens, so B5 (15) lies halfway between 9 and 21.
  const row cases[] = {
      {"405", "412", 3, 3, {"405", "406", "407"}},
      {"405", "412", 4, 4, {"405", "407", "409", "412"}},
      {"405", "412", 8, 8, {"405", "406", "407", "408", "409", "410", "411", "412"}},
      {"405", "412", 6, 8, {"405", "406", "407", "408", "409", "410"}},
      {"405", "405", 5, 5, {"409", "408", "407", "406", "405"}},
      {"A9", "C1", 3, 3, {"A9", "B5", "C1"}},
      {"E1", "A1", 5, 5, {"E1", "D1", "C1", "B1", "A1"}},
      {"A1X", "A9X", 9, 9, {"A1X", "A2X", "A3X", "A4X", "A5X", "A6X", "A7X", "A8X", "A9X"}},
      {"405-01", "", 7, 7, {"405-01", "405-02", "405-03", "405-04", "405-05", "405-06", "405-07"}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(std::string(c.m1) + " to " + c.m2 + " k " + std::to_string(c.k));
    EXPECT_EQ(marks(c.m1, c.m2, c.k, c.n), c.want);
  }
}

TEST_F(varybetween, aBlankVaryMarkMakesADashSeriesOrTheFallback) {
  // The number after the dash is padded to the width of the count: two digits for 12 bars, one for
  // 9. A first mark that already ends in a dash number keeps its own width.
  const auto twelve = marks("405", "", 12, 12);
  EXPECT_EQ(twelve.front(), "405-01");
  EXPECT_EQ(twelve.back(), "405-12");
  EXPECT_EQ(marks("405", "", 9, 9).back(), "405-9");
  const auto hundred = marks("405-001", "", 120, 120);
  EXPECT_EQ(hundred[0], "405-001");
  EXPECT_EQ(hundred[119], "405-120");
  // Bar 1000 does not fit the three digits of 405-001, so the whole set, from its first bar on,
  // takes the unpadded XX marks.
  const auto thousand = marks("405-001", "", 1000, 1000);
  EXPECT_EQ(thousand[0], "XX-1");
  EXPECT_EQ(thousand[999], "XX-1000");
}

TEST_F(varybetween, incrementsAreReadInQuarterInches) {
  struct row {
    const char* answer;
    core::flag entered;
    std::vector<std::pair<std::size_t, std::int32_t>> stored;
  };
  const row cases[] = {
      {"b=1/2,a= 1 1/2", -1, {{2, 2}, {1, 6}}},
      {"C=1 3/4", -1, {{3, 7}}},
      {"C=1 1/4", -1, {{3, 5}}},
      {"A=1.5, G=2", -1, {{1, 6}, {7, 8}}},
      {"Q=1", -1, {}},
      {"A=,A1,B=0", 0, {}},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(parseevenincrements(c.answer), c.entered);
    // The slot is the letter's place in the alphabet, A being 1. Comparing the whole array also
    // proves that a new answer clears what the previous row stored. Q=1 counts as entered although
    // it stores nothing.
    std::array<std::int32_t, 13> want{};
    for (auto [slot, v] : c.stored) want[slot] = v;
    EXPECT_EQ(evenincrements, want);
  }
}

TEST_F(varybetween, incrementsAreAskedOnlyWhenTheSetupOffersThem) {
  testsupport::scripteddialogs d;
  flag entered = 0;
  evenincrementsask(bar(1, "5", 0, "17"), entered);  // line 356 off: no box
  EXPECT_EQ(entered, 0);
  settings::gs.parmsline356 = -1;
  evenincrementsask(bar(1, "5"), entered);  // straight: no box
  // The answer is queued only now, so a box opened by either call above would not match the
  // script.
  d->expectinput("Enter Imperial increments", "A=1");
  evenincrementsask(bar(1, "5", 0, "17"), entered);
  EXPECT_EQ(entered, -1);
  EXPECT_EQ(evenincrements[1], 4);
  EXPECT_TRUE(d->done());
}

TEST_F(varybetween, innerLinesStepByTheIncrementsFromTheBase) {
  std::vector<store::barline> w(6, bar(1, "5", 0, "17"));
  const std::int32_t a[] = {0, 40, 50, 60, 70, 80};
  for (int i = 1; i <= 5; ++i) w[static_cast<std::size_t>(i)].dim[1] = a[i], w[static_cast<std::size_t>(i)].dim[2] = 100;
  parseevenincrements("A=1");
  // Inner lines are counted from the first line, not from their own old values: 40 + 4 = 44, then
  // 48 and 52. The last line keeps its 80.
  evenincrementsadjust(w, 5, 0);
  EXPECT_EQ(w[2].dim[1], 44);
  EXPECT_EQ(w[3].dim[1], 48);
  EXPECT_EQ(w[4].dim[1], 52);
  EXPECT_EQ(w[5].dim[1], 80);

  metriclengths();
  w[1].dim[1] = 1000;
  evenincrementsadjust(w, 5, 0);
  // 1000 mm is 39.37 inches; the next quarter is 39.5 inches or 1003.3 mm, which is stored as
  // 1004.
  EXPECT_EQ(w[1].dim[1], 1004);  // nudged to the next whole quarter-inch
}

TEST_F(varybetween, aStraightSetStepsItsLengthsUnderOneGroup) {
  auto out = set(bar(2, "5", 480, "", "405"), bar(3, "5", 576, "", "407"), 3);
  ASSERT_EQ(out.size(), 4u);
  const std::int32_t want[] = {0, 480, 528, 576};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(out[static_cast<std::size_t>(i)].taglen, want[i]);
    EXPECT_EQ(out[static_cast<std::size_t>(i)].cutlen, 0);
    EXPECT_EQ(out[static_cast<std::size_t>(i)].qty, 2);
    EXPECT_EQ(out[static_cast<std::size_t>(i)].varygroup, 77);
  }
  EXPECT_EQ(core::trimvariant(out[2].mark), "406");
}

TEST_F(varybetween, twoLinesComeBackWithTheShorterOnesHeader) {
  auto above = bar(2, "5", 576, "", "410");
  above.comment = core::padright("ABOVE", 30);
  auto vary = bar(7, "6", 480, "", "411");
  vary.comment = core::padright("VARY", 30);
  // The VARY line is the shorter one, so it becomes the first end, and its quantity 7 and size 6
  // apply to both lines.
  auto out = set(above, vary, 2);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].taglen, 480);
  EXPECT_EQ(out[2].taglen, 576);
  EXPECT_EQ(out[1].qty, 7);
  EXPECT_EQ(out[2].qty, 7);
  EXPECT_EQ(core::trimvariant(out[2].szgr), "6");
  // Each note stays with its own end.
  EXPECT_EQ(core::trimvariant(out[1].comment), "VARY");
  EXPECT_EQ(core::trimvariant(out[2].comment), "ABOVE");
}

TEST_F(varybetween, groupingAddsCloseLinesToTheFirstOfTheirGroup) {
  // 480 .. 520 in 9 lines: steps of 5 quarter-inches, variance 8.
  auto out = set(bar(1, "5", 480, "", "405"), bar(1, "5", 520, "", "413"), 9, 8);
  std::vector<std::int32_t> qty, tag;
  for (std::size_t i = 1; i < out.size(); ++i) qty.push_back(out[i].qty), tag.push_back(out[i].taglen);
  EXPECT_EQ(tag, (std::vector<std::int32_t>{480, 490, 500, 510, 520}));
  EXPECT_EQ(qty, (std::vector<std::int32_t>{2, 2, 2, 2, 1}));  // the last line is never absorbed
}

TEST_F(varybetween, equalTagLengthsPutTheSmallerRadiusFirst) {
  auto a = bar(4, "5", 480, "", "1");
  auto b = bar(5, "5", 480, "", "2");
  a.dim[12] = 90;
  b.dim[12] = 30;
  EXPECT_EQ(set(a, b, 2)[1].qty, 5);  // the VARY line, with the smaller R, is the first end
  auto x = set(bar(4, "5", 480, "", "A1"), bar(5, "5", 480, "", "A2"), 2);
  EXPECT_EQ(x[1].qty, 4);  // equal R as well: the line above stays first
}

TEST_F(varybetween, bendType9LeavesOAndHToTheSolver) {
  store::barline a = bar(1, "5", 0, "9", "1"), b = bar(1, "5", 0, "9", "5");
  EXPECT_EQ(dimensionmayvary(0, 9, a, b), -1);  // equal on both ends
  // O is slot 9 and H slot 10. Once O differs between the ends of a type 9 bar, neither may be
  // stepped on its own, while slot 2 still may. The same difference does not matter for type 14.
  // For type 17 the flag in the first argument decides whether H or K is the solved one.
  a.dim[9] = 10;
  a.dim[10] = 10;
  EXPECT_EQ(dimensionmayvary(0, 9, a, b), 0);
  EXPECT_EQ(dimensionmayvary(0, 10, a, b), 0);
  a.dim[2] = 10;
  EXPECT_EQ(dimensionmayvary(0, 2, a, b), -1);
  a.typ = "14";
  EXPECT_EQ(dimensionmayvary(0, 9, a, b), -1);
  a.typ = "17";
  a.dim[11] = 4;
  EXPECT_EQ(dimensionmayvary(0, 10, a, b), 0);   // H solved from K
  EXPECT_EQ(dimensionmayvary(-1, 11, a, b), 0);  // K solved from H
}

TEST_F(varybetween, aSetWithoutQuantityOrCountKeepsTheTwoLines) {
  testsupport::scripteddialogs d;
  const auto above = bar(0, "5", 480, "", "405"), vary = bar(3, "5", 576, "", "406");
  // A line above with quantity 0 stops the set after one message: the two lines come back
  // untouched, without a group number, although 4 were asked for.
  d->expectmsgbox("no quantity");
  auto out = set(above, vary, 4);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].taglen, 480);
  EXPECT_EQ(out[2].qty, 3);
  EXPECT_EQ(out[2].varygroup, 0);
  EXPECT_TRUE(d->done()) << d->transcripttext();

  std::vector<store::barline> w{store::barline{}, above, vary};
  std::int16_t n = 1, v = 0, outcount = 0;
  EXPECT_FALSE(generatevaryingbars(0, 0, 0, n, v, w, outcount, -1));
  EXPECT_EQ(outcount, 2);
  EXPECT_EQ(w[2].taglen, 576);
}

TEST_F(varybetween, theVaryGroupIsNotOneTheListUses) {
  auto list = linestest::list({bar(1, "5"), bar(1, "5")});
  list[2].varygroup = 500;
  // 500 is taken by a line of the list, so it is drawn again until 12 turns up free.
  draws = {500, 500, 12};
  auto out = set(bar(1, "5", 480, "", "1"), bar(1, "5", 576, "", "3"), 3, 0, true, false, &list);
  EXPECT_EQ(out[1].varygroup, 12);
  EXPECT_EQ(out[3].varygroup, 12);
}

TEST_F(varybetween, longestFirstKeepsTheMarkSeriesRunningDown) {
  // Only the lengths are reversed: the longest bar comes first but still gets 405-01, and the
  // marks count up from there.
  auto out = set(bar(1, "5", 480, "", "405-01"), bar(1, "5", 576, "", ""), 3, 0, true, true);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1].taglen, 576);
  EXPECT_EQ(core::trimvariant(out[1].mark), "405-01");
  EXPECT_EQ(core::trimvariant(out[3].mark), "405-03");
}

}  // namespace
