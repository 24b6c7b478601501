// The whole-list recompute spread over threads against the same lines worked out one by one:
// a varied list of every kind of bend type, imperial and metric, must come out line for line
// the same, with the same messages in the same order, all shown on the calling thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/headless/scriptdialogs.h"
#include "store/records.h"
#include "support/tempdrive.h"

namespace {

using store::barline;

// Every box is logged with whether it came on the test's own thread; a question is answered
// No, so a line the user refuses to change comes out differently from one nobody asked about.
class threadcheckingdialogs : public platform::headless::scriptdialogs {
 public:
  explicit threadcheckingdialogs(std::thread::id owner) : owner_(owner) { allowunscripted(true); }
  platform::msgboxresult msgbox(const std::string& prompt, int style, const std::string& title) override {
    shown.push_back((std::this_thread::get_id() == owner_ ? "" : "(other thread) ") + title + ": " + prompt);
    return (style & 7) == platform::yesno ? platform::resno : platform::resok;
  }
  std::vector<std::string> shown;

 private:
  std::thread::id owner_;
};

const char* const types[] = {
    "17 ", "2  ", "T1 ", "84 ", "B8 ", "T3 ", "S11", "T50", "9FX", "3D ", "S4B", "T99", "SPR", "35 ",
    "T31", "28 ", "11 ", "4  ", "9  ", "37 ", "9A ", "SP ", "SPS", "3A ", "S4C", "T3C", "26A", "13B",
    "36 ", "10 ", "S9 ", "T7 ", "74 ", "H12", "B2 ", "1A ", "ZZ ", "t1 ", "S12", "T9B"};

// Dimension sets in quarter-inches, slots A B C D E F G J O H K R: shapes the types were made
// for, arcs past half a circle, spirals with turns that do not fit (the ones that warn or ask).
const std::int32_t dimsets[][12] = {
    {480, 96, 0, 0, 0, 0, 48, 0, 0, 0, 0, 0},
    {48, 96, 48, 96, 0, 0, 0, 0, 0, 0, 0, 0},
    {40, 80, 120, 20, 24, 28, 32, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 48, 0, 192, 0, 48, 0},
    {400, 0, 0, 0, 0, 120, 0, 40, 0, 0, 0, 160},
    {48, 160, 40, 32, 48, 0, 0, 144, 0, 0, 0, 0},
    {24, 40, 32, 16, 8, 20, 24, 80, 400, 0, 20, 0},
    {48, 144, 12, 0, 0, 0, 0, 48, 0, 160, 240, 0},
    {0, 400, 0, 0, 0, 0, 0, 0, 96, 90, 0, 60},
    {0, 150, 0, 0, 0, 0, 0, 0, 96, 80, 0, 60},
    {960, 48, 12, 480, 0, 0, 0, 0, 0, 0, 0, 0},
    {96, 480, 96, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

struct mode {
  const char* name;
  bool metric;
};
void PrintTo(const mode& m, std::ostream* os) { *os << m.name; }

class alllengths : public ::testing::TestWithParam<mode> {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    auto& g = settings::gs;
    const bool metric = GetParam().metric;
    g.isimperiallengths = metric ? 0 : -1;
    g.ismetriclengths = metric ? -1 : 0;
    g.isimperialsizes = metric ? 0 : -1;
    g.ishardmetricsizes = metric ? -1 : 0;
    g.parmsline362 = metric ? -1 : 0;
  }
  void TearDown() override {
    platform::setui(previous_);
    testsupport::resetglobals();
  }

  // Dimensions in many steps, so that hardly two lines are alike; a few lengths typed by hand.
  std::vector<barline> varied() const {
    const bool metric = GetParam().metric;
    const char* const sizes[] = {"3", "4", "5", "6", "8", "11", "14"};
    const char* const metricsizes[] = {"10", "15", "20", "25", "30", "35", "45"};
    std::vector<barline> lines;
    std::size_t i = 0;
    for (int round = 0; round < 3; ++round)
      for (const char* type : types)
        for (const auto& set : dimsets) {
          ++i;
          barline l;
          l.line = static_cast<std::int32_t>(i);
          l.qty = 1;
          l.szgr = metric ? metricsizes[i % 7] : sizes[i % 7];
          l.typ = type;
          for (std::size_t d = 1; d <= 12; ++d) {
            const std::int32_t q = set[d - 1] == 0 ? 0 : set[d - 1] + static_cast<std::int32_t>(i % 997);
            l.dim[d] = metric ? static_cast<std::int32_t>(std::lround(q * 6.35)) : q;
          }
          if (i % 13 == 0) {
            l.taglen = metric ? 3000 : 480;
            l.taglenentered = -1;
          }
          if (i % 17 == 0) {
            l.cutlen = metric ? 2900 : 470;
            l.cutlenentered = -1;
          }
          lines.push_back(l);
        }
    return lines;
  }

  // The lines worked out one way, with what was shown meanwhile.
  template <class F>
  std::vector<std::string> workout(F&& how) {
    auto d = std::make_shared<threadcheckingdialogs>(std::this_thread::get_id());
    const auto before = platform::setui(d);
    if (!previous_) previous_ = before;
    how();
    platform::setui(before);
    return d->shown;
  }

  std::shared_ptr<platform::dialogs> previous_;
};

// What the whole-list recompute asks first: every fifth line is left alone, the others lose
// the lengths that were not typed.
bool pick(barline& l) {
  if (l.line % 5 == 0) return false;
  if (l.taglenentered == 0) l.taglen = 0;
  if (l.cutlenentered == 0) l.cutlen = 0;
  return true;
}

TEST_P(alllengths, ThreadedRecomputeGivesTheLinesAndMessagesOfTheOneByOneRecompute) {
  const std::vector<barline> start = varied();
  std::vector<barline> plain = start, spread = start;

  const std::vector<std::string> plainshown = workout([&] {
    for (barline& l : plain) {
      if (!pick(l)) continue;
      std::int16_t failed = 0;
      bending::computetagcutlengths(l, failed);
    }
  });
  const std::vector<std::string> spreadshown =
      workout([&] { bending::computetagcutlengthsofall(spread, pick, 4); });

  // The list meets the solver's warnings and its question, or the test shows nothing of them.
  ASSERT_FALSE(plainshown.empty());
  EXPECT_EQ(spreadshown, plainshown);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < start.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + " type " + start[i].typ);
    EXPECT_EQ(spread[i].typ, plain[i].typ);
    EXPECT_EQ(spread[i].dim, plain[i].dim);
    EXPECT_EQ(spread[i].taglen, plain[i].taglen);
    EXPECT_EQ(spread[i].cutlen, plain[i].cutlen);
    EXPECT_EQ(spread[i].taglenentered, plain[i].taglenentered);
    EXPECT_EQ(spread[i].cutlenentered, plain[i].cutlenentered);
    if (plain[i].taglen != start[i].taglen || plain[i].dim != start[i].dim) ++changed;
  }
  EXPECT_GT(changed, start.size() / 2);

  // A short list is worked out on the calling thread alone, the same way.
  std::vector<barline> few(start.begin(), start.begin() + 40), fewplain = few;
  const std::vector<std::string> fewshown = workout([&] { bending::computetagcutlengthsofall(few); });
  const std::vector<std::string> fewplainshown = workout([&] {
    for (barline& l : fewplain) {
      std::int16_t failed = 0;
      bending::computetagcutlengths(l, failed);
    }
  });
  EXPECT_EQ(fewshown, fewplainshown);
  for (std::size_t i = 0; i < few.size(); ++i) EXPECT_EQ(few[i].taglen, fewplain[i].taglen) << i;
}

INSTANTIATE_TEST_SUITE_P(modes, alllengths, ::testing::Values(mode{"imperial", false}, mode{"metric", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
