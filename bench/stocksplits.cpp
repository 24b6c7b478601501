// Stock splits as a large function expands them (one per VARY bar, ring or chord): 100,000
// straight splits with long runs, 100,000 ring splits, and the run texts of 10,000 runs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "data/settingsstate.h"
#include "functions/runs/runtexts.h"
#include "functions/runs/stocksplit.h"
#include "store/records.h"

namespace {

void straightsplits(benchmark::State& state) {
  settings::resetsettings();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < 100000; ++i) {
      const auto s = functions::computestocksplit(480 + (i % 5000) * 97, 1920, 96, (i % 3) * 24, 0);
      sum += s.full + s.shortlength;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(straightsplits)->Unit(benchmark::kMillisecond);

void ringsplits(benchmark::State& state) {
  settings::resetsettings();
  store::barline ring;
  ring.szgr = "5";
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < 100000; ++i) {
      // Rings shorter than any candidate stock: the count itself is what is measured.
      std::int32_t stock = 2880 + (i % 7) * 480, n = 0, k = 0, q = 0;
      double t = 0;
      functions::computecurvedstocksplit(100 + (i % 300), stock, 120, n, k, q, t, ring, 0, 0, -1);
      sum += n + q;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(ringsplits)->Unit(benchmark::kMillisecond);

void runtexts(benchmark::State& state) {
  settings::resetsettings();
  store::barline fn;
  fn.code = "LINE";
  fn.szgr = "5";
  std::vector<store::barline> lines;
  for (auto _ : state) {
    lines.assign(1, store::barline{});
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < 10000; ++i)
      functions::runtextspacing(2, 0, 0, lines, count, fn, 2000 + (i % 400) * 31, 1920, 96, 1 + i % 20, 48,
                                (i % 2) * 24, 0, 90, 90, "");
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(runtexts)->Unit(benchmark::kMillisecond);

}  // namespace
