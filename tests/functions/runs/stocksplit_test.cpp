#include "functions/runs/stocksplit.h"

#include "functions/functionsfixture.h"

namespace {

using namespace functions;

class stocksplittest : public functionstest::functionsfixture {};

TEST_F(stocksplittest, straightruns) {
  struct row {
    std::int32_t run, stock, lap, hook1, hook2;
    std::int32_t n, k, q, x;
  };
  const row cases[] = {
      {4800, 1920, 96, 0, 0, 2, 1, 1152, 0},
      {3744, 1920, 96, 0, 0, 2, 0, 0, 0},      // covered exactly, no hooks
      {3744, 1920, 96, 24, 0, 2, 1, 96, 0},    // covered exactly with a hook: one lap piece
      {3840, 1920, 0, 24, 24, 2, 1, 192, -96},  // no lap: 2 ft pieces, doubled for two hooks
      {1440, 480, 0, 24, 0, 2, 1, 480, 0},     // 10-foot stock: a full bar becomes the short bar
      {1000, 1920, 96, 600, 600, 0, 1, 1000, 1000},  // with its hooks longer than a stock bar
      {1000, 480, 480, 0, 0, 0, 1, 1000, 0},   // a lap as long as the stock
      {1000, 0, 96, 0, 0, 0, 1, 1000, 0},
  };
  for (const row& c : cases) {
    const stocksplit s = computestocksplit(c.run, c.stock, c.lap, c.hook1, c.hook2);
    EXPECT_EQ(s.full, c.n) << c.run << "/" << c.stock;
    EXPECT_EQ(s.shorts, c.k) << c.run << "/" << c.stock;
    EXPECT_EQ(s.shortlength, c.q) << c.run << "/" << c.stock;
    EXPECT_EQ(s.extra, c.x) << c.run << "/" << c.stock;
  }
  EXPECT_DOUBLE_EQ(computestocksplit(4800, 1920, 96, 0, 0).totalfeet, 104);
}

TEST_F(stocksplittest, shortremaindermerge) {
  settings::gs.parmsline578 = -1;
  struct row {
    std::int32_t run, stock;
    std::int16_t size, option;
    std::int32_t hook;
    double maxbar;
    std::int32_t n, q;
  };
  const row cases[] = {
      {1200, 960, 4, 1, 0, 0, 0, 1200},   // 5 ft remainder merges
      {1201, 960, 4, 1, 0, 0, 1, 337},
      {1200, 960, 7, 1, 0, 0, 1, 336},    // #7 never merges
      {2160, 1920, 4, 1, 0, 0, 1, 336},   // 40-foot stock never merges
      {1200, 960, 4, 0, 0, 0, 1, 336},    // merge option off
      {1200, 960, 4, 1, 24, 0, 1, 336},   // hooked
      {1200, 960, 7, 0, 24, 1300, 0, 1200},  // a maximum bar replaces the rule
      {900, 960, 4, 1, 0, 2000, 0, 900},   // shorter than the stock: nothing to merge into
  };
  for (const row& c : cases) {
    const stocksplit s = computestocksplit(c.run, c.stock, 96, c.hook, 0, c.option, c.size, c.maxbar);
    EXPECT_EQ(s.full, c.n) << c.run << " #" << c.size;
    EXPECT_EQ(s.shorts, 1) << c.run << " #" << c.size;
    EXPECT_EQ(s.shortlength, c.q) << c.run << " #" << c.size;
  }
}

TEST_F(stocksplittest, hookonstockbar) {
  std::int32_t n, k, q, y, x;
  double t;
  computestocksplithookonstock(2000, 960, 96, n, k, q, t, y, 48, 0, x, 0, 0, 0, -1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(q, 320);
  EXPECT_EQ(y, 912);
  computestocksplithookonstock(2000, 960, 96, n, k, q, t, y, 48, 0, x, 0, 0, 0, 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(q, 272);
  EXPECT_EQ(y, 0);
}

TEST_F(stocksplittest, fullbarcountsofverylongrunsandthesearchlimit) {
  // 9999 bars are still counted; a run that would take 10000 gives no full bars.
  EXPECT_EQ(computestocksplit(9999 * 864 + 96, 960, 96, 0, 0).full, 9999);
  EXPECT_EQ(computestocksplit(10000 * 864 + 96, 960, 96, 0, 0).full, 0);
}

TEST_F(stocksplittest, curvedruns) {
  store::barline ring = functionstest::bar(1, "5");
  std::int32_t stock = 2880, n, k, q;
  double t;
  computecurvedstocksplit(251, stock, 120, n, k, q, t, ring, 0, 0, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(q, 371);
  EXPECT_EQ(stock, 2880);
}

TEST_F(stocksplittest, curvedrunstakeashorterstockthatcanbebent) {
  // A ring of 40 ft diameter: 60-foot stock is too high an arc at that radius; shorter
  // candidates are tried until one passes, which imperial lengths could never reach before.
  store::barline ring = functionstest::bar(1, "5");
  std::int32_t stock = 2880, n, k, q;
  double t;
  const std::int32_t run = 6032;  // circumference of a 40 ft ring, quarter-inches
  computecurvedstocksplit(run, stock, 96, n, k, q, t, ring, 0, 0, -1);
  EXPECT_LT(stock, 2880);
  EXPECT_GT(n, 0);
  EXPECT_EQ(static_cast<std::int64_t>(n) * (stock - 96) + (k ? q - 96 : 0), run);
}

}  // namespace
