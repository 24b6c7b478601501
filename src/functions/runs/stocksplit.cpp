/*
 * Works out how many full stock bars a run takes and how long the remaining bar must be, laps
 * included. The straight split and the curved one share the same count of full bars but treat the
 * ends differently, and the hook-on-stock split adjusts a finished straight split. Intermediate
 * sums are held in 64 bits and narrowed at the end, so products of counts and lengths do not
 * overflow on the way.
 */
#include "functions/runs/stocksplit.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "bending/lengths/arcsplit.h"
#include "bending/types/bendtypes.h"
#include "bending/lengths/linelengths.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace functions {

namespace {

// The counts are searched from the first bar up to this many; a search that does not end
// (a lap as long as the stock bar) gives no full bars.
constexpr std::int64_t searchlimit = 10000;

// Largest n >= lowest with n x step + base <= run, as counting n up one by one would give:
// 0 when the count would reach the search limit, and 0 when not even the lowest fits.
std::int32_t fullbars(std::int64_t run, std::int64_t step, std::int64_t base, std::int64_t lowest) {
  // Passing this test also means run - base is not negative when step is positive, so the division
  // rounds down. For run 2000, step 900 and base 60, 1940 / 900 gives 2.
  if (lowest * step + base > run) return 0;
  if (step <= 0) return 0;  // every n fits: the search never ends
  const std::int64_t n = (run - base) / step;
  return n >= searchlimit ? 0 : static_cast<std::int32_t>(n);
}

// Millimetres are turned into quarter-inches with 0.03937 inches to the millimetre and cut to a
// whole number: 1000 gives 157.48, so 157. Imperial lengths are already quarter-inches and are
// only rounded.
std::int32_t quarterinchesfloor(double length) {
  return settings::gs.isimperiallengths ? core::clng32(core::roundhalfeven(length))
                                        : core::clng32(core::wholepart(length * 0.03937 * 4));
}

double inquarterinches(double length) { return settings::gs.isimperiallengths ? length : length * 4 * 0.03937; }

}  // namespace

// The results are built in steps: full bars, uncovered rest W, short bar, then changes for hooks.
// Run 2000, stock 960 and lap 60 give N = 2, covering 1860; W is 140 and the short bar 200, since
// it needs a lap of its own. A run shorter than the stock bar gives N = 0 and one bar of the run's
// length.
void computestocksplit(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& n, std::int32_t& k,
                       std::int32_t& q, double& t, std::int32_t hook1, std::int32_t hook2, std::int32_t& x,
                       std::int16_t mergeoption, std::int16_t barsize, double maxbar) {
  n = k = q = x = 0;
  t = 0;
  const std::int64_t R = run, S = stock, P = lap;
  std::int64_t N = 0, K = 0, Q = 0, X = 0;
  if (S > 0 && S <= R) N = fullbars(R, S - P, P, 1);
  const std::int64_t W = N >= 1 ? R - (N * S - (N - 1) * P) : R;
  bool merged = false;
  if (W > 0) {
    if (N >= 1) {
      if (maxbar > 0) merged = static_cast<double>(W + S) <= maxbar;
      else merged = shortremaindermergeable(static_cast<double>(S), static_cast<double>(W), barsize) &&
                    hook1 == 0 && hook2 == 0 && mergeoption != 0;
    }
    // A merged bar is one piece and needs no lap: run 1000, stock 960 and maxbar 1200 turn one
    // full bar and a rest of 40 into a single bar of 1000.
    if (merged) {
      --N;
      Q = W + S;
    } else if (N >= 1) {
      Q = W + P;
    } else {
      Q = W;
    }
    K = Q > 0 ? 1 : 0;
  }
  const bool nohooks = hook1 <= 0 && hook2 <= 0;
  const std::int32_t stockquarters = core::lengthinquarterinches(stock);
  // Only hooked runs get past this test. A short bar next to stock of 720 quarter-inches (15 feet)
  // or less is left alone, as are merged and empty runs.
  if (!merged && !(stockquarters <= 720 && (K == 1 || nohooks)) && !nohooks && !(N == 0 && K == 0)) {
    if (K == 1) {
      if (hook1 + Q + hook2 > S) X = Q;
    } else if (stockquarters <= 480) {
      // The full bars cover the run exactly, so no bar is left to carry the hooks. With stock up
      // to 10 feet the last full bar takes that part, and the total length stays the same.
      --N;
      K = 1;
      Q = S;
    } else {
      K = 1;
      if (P > 0) {
        Q = P;
      } else {
        Q = settings::gs.isimperiallengths ? 96 : 750;
        // X is taken before the doubling, so it holds one added piece while Q covers both ends:
        // with two hooks in an imperial job X is -96 and Q is 192.
        X = -Q;
        if (hook1 > 0 && hook2 > 0) Q *= 2;
      }
    }
  }
  n = static_cast<std::int32_t>(N);
  k = static_cast<std::int32_t>(K);
  q = core::clng32(static_cast<double>(Q));
  x = core::clng32(static_cast<double>(X));
  t = (static_cast<double>(K) * static_cast<double>(Q) + static_cast<double>(N) * static_cast<double>(S)) / 48;
}

stocksplit computestocksplit(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t hook1,
                             std::int32_t hook2, std::int16_t mergeoption, std::int16_t barsize, double maxbar) {
  stocksplit s;
  computestocksplit(run, stock, lap, s.full, s.shorts, s.shortlength, s.totalfeet, hook1, hook2, s.extra,
                    mergeoption, barsize, maxbar);
  return s;
}

void splitrunintostockbars(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& n, std::int32_t& k,
                           std::int32_t& q, double& t, std::int32_t hook1, std::int32_t hook2, std::int32_t& x) {
  computestocksplit(run, stock, lap, n, k, q, t, hook1, hook2, x, 0, 0, 0);
}

bool shortremaindermergeable(double stock, double remainder, std::int16_t barsize) {
  if (!settings::gs.parmsline578) return false;
  const std::int16_t size = settings::gs.isimperialsizes ? barsize : core::sizenumbercurrentmode(static_cast<double>(barsize));
  if (size < 3 || size > 6) return false;
  const std::int32_t w = quarterinchesfloor(remainder), s = quarterinchesfloor(stock);
  // Both limits are in quarter-inches, so 240 is 5 feet. A remainder of exactly 240 still passes,
  // while a stock of exactly 1488 does not.
  if (w > (size == 6 ? 288 : 240)) return false;
  return s < 1488;
}

void computestocksplithookonstock(std::int32_t run, std::int32_t stock, std::int32_t lap, std::int32_t& n,
                                  std::int32_t& k, std::int32_t& q, double& t, std::int32_t& y,
                                  std::int32_t hook1, std::int32_t hook2, std::int32_t& x,
                                  std::int16_t mergeoption, std::int16_t barsize, double maxbar,
                                  std::int16_t hookonstock) {
  y = 0;
  computestocksplit(run, stock, lap, n, k, q, t, hook1, hook2, x, mergeoption, barsize, maxbar);
  if (q <= 0) {
    q = 0;
    y = 0;
  } else if (hookonstock && hook1 > 0 && x == 0 && n >= 1 && q > 0 &&
             static_cast<std::int64_t>(hook1) + q <= static_cast<std::int64_t>(stock) - hook2) {
    // The hooked bar leaves the count n and is reported through y alone. What the hook takes from
    // it goes to the short bar: stock 960, hook 40 and q 200 give y 920 and q 240, the same
    // straight total.
    --n;
    y = stock - hook1;
    q += hook1;
    return;
  }
  if (hookonstock && hook1 > 0 && x > 0 && n == 0 && q > 0 && x > stock - hook1) {
    y = stock - hook1;
    q = 0;
  }
}

void computecurvedstocksplit(std::int32_t run, std::int32_t& stock, std::int32_t lap, std::int32_t& n,
                             std::int32_t& k, std::int32_t& q, double& t, const store::barline& functionline,
                             std::int16_t openarc, std::int32_t radius, std::int16_t noshipstraight) {
  const auto& gs = settings::gs;
  std::vector<std::int32_t> candidates;
  if (gs.pinfilevariant) {
    candidates = {stock, 18000, 12000, 10000, 9000, 8000, 6000};
  } else {
    std::vector<std::int32_t> quarters;
    // The lists hold the stock length and even divisions of it, longest first, in quarter-inches:
    // 60 feet is 2880, then a half, a third, down to a sixth. Any other stock length has itself as
    // the only candidate.
    switch (core::lengthinfeet(stock, gs.isimperiallengths)) {
      case 20: quarters = {960, 480}; break;
      case 30: quarters = {1440, 720, 480}; break;
      case 40: quarters = {1920, 960, 480}; break;
      case 60: quarters = {2880, 1440, 960, 720, 576, 480}; break;
      default: break;
    }
    if (quarters.empty()) candidates = {stock};
    for (std::int32_t qi : quarters) candidates.push_back(core::lengthfromquarterinches(qi));
  }

  // The first candidate not longer than the run whose arc can be bent (or shipped straight)
  // is taken. Heights and the ring's diameter are compared in quarter-inches in both units.
  for (std::int32_t f : candidates) {
    if (f <= 0 || f > run) continue;
    store::barline test;
    test.typ = (f <= run / 2.0 || openarc) ? "9" : bending::type9aor37();
    test.dim[2] = f;
    // For a ring the run is the circumference, so the radius is run / 6.28318.
    test.dim[12] = openarc ? radius : core::clng32(core::roundhalfeven(run / 6.28318));
    const double height = bending::type9variants(test, 0);
    if (!noshipstraight && core::rtrimblanks(core::trimvariant(test.typ)) == "9") {
      store::barline copy = test;
      copy.szgr = functionline.szgr;
      std::int16_t asking = 0;
      bending::type9shipstraight(copy, asking, "");
      if (core::isblanktext(copy.typ)) {
        stock = f;
        break;
      }
    }
    if (height <= gs.archeightlimit) {
      // In metric jobs a candidate less than 300 mm from the given stock counts as the same bar
      // and leaves stock unchanged, so a converted 12192 does not replace 12190. The search ends
      // either way.
      if (gs.isimperiallengths || std::abs(static_cast<std::int64_t>(f) - stock) >= 300) stock = f;
      break;
    }
  }

  // An open arc has a free end, so N bars cover N x (S - P) + P. In a ring every bar laps the next
  // one, the last lapping the first, so E is 0. Run 2000, stock 960 and lap 60 give N = 2 for
  // both, with a last bar of 200 for the arc and 260 for the ring.
  const std::int64_t R = run, S = stock, P = lap, E = openarc ? P : 0;
  std::int64_t N = S > 0 ? fullbars(R, S - P, E, 0) : 0;
  // This matters when the run equals S - P: stock 960, lap 60 and run 900 would count one full
  // bar, and give a single short bar of 960 instead.
  if (!openarc && inquarterinches(run / 3.14159) <= gs.archeightlimit && R + P <= S) N = 0;
  const std::int64_t W = N >= 1 ? R - (N * (S - P) + E) : R;
  std::int64_t K = 0, Q = 0;
  if (W > 0) {
    // One bar on its own needs no lap in an open arc, but in a ring it must still lap itself.
    Q = (N == 0 && openarc) ? W : W + P;
    K = Q > 0 ? 1 : 0;
  }
  n = static_cast<std::int32_t>(N);
  k = static_cast<std::int32_t>(K);
  q = core::clng32(static_cast<double>(Q));
  t = (static_cast<double>(K) * static_cast<double>(Q) + static_cast<double>(N) * static_cast<double>(S)) / 48;
}

}  // namespace functions
