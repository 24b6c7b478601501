// A list worked through in one trip gives every line what it gets worked out on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendclass.h"
#include "data/settingsstate.h"
#include "store/records.h"
#include "support/tempdrive.h"

namespace {

using store::barline;

struct outcome {
  barline line;
  std::int16_t flag = 0;
};

outcome computed(barline l, std::int16_t targetmode = 0, std::int32_t targetindex = 0) {
  outcome o;
  bending::computelinelengths(l, o.flag, targetmode, targetindex, 0);
  o.line = std::move(l);
  return o;
}

void expectsame(const outcome& got, const outcome& want, const std::string& what) {
  EXPECT_EQ(got.line.typ, want.line.typ) << what;
  EXPECT_EQ(got.line.dim, want.line.dim) << what;
  EXPECT_EQ(got.line.taglen, want.line.taglen) << what;
  EXPECT_EQ(got.line.cutlen, want.line.cutlen) << what;
  EXPECT_EQ(got.line.taglenentered, want.line.taglenentered) << what;
  EXPECT_EQ(got.line.cutlenentered, want.line.cutlenentered) << what;
  EXPECT_EQ(got.flag, want.flag) << what;
}

barline bent(const char* type, const char* size, std::vector<std::int32_t> dims) {
  barline l;
  l.typ = type;
  l.szgr = size;
  for (std::size_t d = 0; d < dims.size() && d < 12; ++d) l.dim[d + 1] = dims[d];
  return l;
}

class lengthtrip : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::resetglobals(); }
  void TearDown() override { testsupport::resetglobals(); }

  // Lines that differ from the first in one input each, some of them twice over, with the
  // two arc types the solver may swap, pitched bars, spirals, a bar that cannot be formed and
  // an unknown type.
  static std::vector<std::pair<std::string, barline>> cases() {
    std::vector<std::pair<std::string, barline>> c;
    const barline base = bent("2  ", "5", {240, 480});
    c.emplace_back("base", base);
    barline l = base;
    l.szgr = "8";
    c.emplace_back("size", l);
    l = base;
    l.dim[1] += 1;
    c.emplace_back("dimension A", l);
    l = base;
    l.dim[2] += 1;
    c.emplace_back("dimension B", l);
    l = base;
    l.typ = "17 ";
    c.emplace_back("type", l);
    l = base;
    l.taglen = 700;
    l.taglenentered = -1;
    c.emplace_back("typed tag length", l);
    l.taglen = 710;
    c.emplace_back("another typed tag length", l);
    l = base;
    l.taglen = 700;
    c.emplace_back("tag length not typed", l);
    l = base;
    l.cutlen = 650;
    l.cutlenentered = -1;
    c.emplace_back("typed cut length", l);
    l.cutlen = 640;
    c.emplace_back("another typed cut length", l);
    c.emplace_back("unknown type", bent("ZZ ", "5", {400, 40}));
    c.emplace_back("unknown type with a length", [] {
      barline u = bent("ZZ ", "5", {400, 40});
      u.taglen = 300;
      u.cutlen = 290;
      return u;
    }());
    c.emplace_back("arc", bent("9  ", "6", {240, 0, 0, 0, 0, 0, 0, 0, 0, 96, 0, 160}));
    c.emplace_back("spiral", bent("SPR", "4", {48, 144, 12, 0, 0, 0, 0, 48, 0, 160, 240}));
    c.emplace_back("pitched", bent("S4B", "5", {20, 20, 20, 40, 40, 0, 0, 80, 400}));
    c.emplace_back("three family", bent("3D ", "5", {24, 40, 32, 16, 8, 20, 24, 80, 400, 0, 20}));
    c.emplace_back("no shape", bent("T1 ", "5", {48, 0, 4800, 96}));
    c.emplace_back("slope", bent("35 ", "7", {400, 40, 0, 0, 40, 0, 0, 48}));
    c.emplace_back("end direction", bent("DTS", "6", {300, 60}));
    return c;
  }

  // Each case alone, then all of them twice in one trip: the first time worked out, the second
  // answered from memory, both as the case alone.
  static void checkcases(const std::string& mode) {
    const auto c = cases();
    std::vector<outcome> alone;
    for (const auto& [name, l] : c) alone.push_back(computed(l));
    const bending::lengthtrip trip;
    for (int round = 0; round < 2; ++round)
      for (std::size_t i = 0; i < c.size(); ++i)
        expectsame(computed(c[i].second), alone[i],
                   mode + ", " + c[i].first + (round ? ", again" : ""));
  }
};

TEST_F(lengthtrip, EveryInputOfALineHasItsOwnAnswerInEachUnitMode) {
  checkcases("imperial");

  auto& g = settings::gs;
  g.isimperiallengths = 0;
  g.ismetriclengths = -1;
  g.isimperialsizes = 0;
  g.ishardmetricsizes = -1;
  g.parmsline362 = -1;  // cut to fives
  checkcases("metric");

  testsupport::resetglobals();
  g.parmsline269 = 2;
  g.parmsline302 = -1;
  g.parmsline127 = -1;
  checkcases("shop settings");
}

TEST_F(lengthtrip, TargetDimensionIsPartOfTheQuestion) {
  const barline l = bent("T1 ", "5", {48, 96, 0, 96});
  const outcome plain = computed(l);
  const outcome target = computed(l, -1, 3);
  const bending::lengthtrip trip;
  expectsame(computed(l), plain, "plain");
  expectsame(computed(l, -1, 3), target, "C asked for");
}

TEST_F(lengthtrip, ANewTripReadsTheSettingsAfresh) {
  const barline l = bent("17 ", "5", {480, 96, 0, 0, 0, 0, 48});
  {
    const bending::lengthtrip trip;
    computed(l);
  }
  settings::gs.parmsline153 = -1;  // deductions switched off
  const outcome off = computed(l);
  EXPECT_EQ(off.line.cutlen, off.line.taglen);
  const bending::lengthtrip trip;
  expectsame(computed(l), off, "after the change");
}

TEST_F(lengthtrip, BendClassesAreThoseOfEachTypeAndSize) {
  // Sizes under 4 and over, the types the size decides and those it does not, more pairs
  // than the remembered slots hold.
  std::vector<barline> all;
  const char* types[] = {"2  ", "17 ", "9  ", "T1 ", "SPR", "3D ", "ZZ ", "DT ", "   "};
  for (const char* t : types)
    for (int size = 2; size <= 60; ++size) all.push_back(bent(t, std::to_string(size).c_str(), {}));
  std::vector<std::int16_t> alone;
  for (const barline& l : all) alone.push_back(bending::bendclass(l));
  EXPECT_NE(std::count(alone.begin(), alone.end(), 1), 0);
  EXPECT_NE(std::count(alone.begin(), alone.end(), 2), 0);
  {
    const bending::lengthtrip trip;
    for (int round = 0; round < 2; ++round)
      for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(bending::bendclass(all[i]), alone[i]) << all[i].typ << " " << all[i].szgr;
  }
  // A new trip reads the settings again: type 9 is class 2 when estimating asks for it.
  const barline arc = bent("9  ", "5", {});
  {
    const bending::lengthtrip trip;
    ASSERT_EQ(bending::bendclass(arc), 1);
  }
  settings::gs.isestimatingmode = -1;
  settings::gs.parmsline367 = -1;
  const bending::lengthtrip trip;
  EXPECT_EQ(bending::bendclass(arc), 2);
}

TEST_F(lengthtrip, AReplacedEngineIsAskedForEveryLine) {
  static int calls = 0;
  calls = 0;
  bending::deductionengine = [](const std::string&, std::int16_t, const bending::dimarray&,
                                std::int32_t&, std::int16_t&, std::int32_t&, bool*) {
    ++calls;
    return 2.0;
  };
  const barline l = bent("17 ", "5", {480, 96, 0, 0, 0, 0, 48});
  const bending::lengthtrip trip;
  computed(l);
  computed(l);
  EXPECT_EQ(calls, 2);
}

}  // namespace
