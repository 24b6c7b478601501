// computelinelengths over a large list of bent lines of mixed types, and over one release of
// 2,000 lines (the recompute that follows a change of the whole list).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "data/settingsstate.h"
#include "store/records.h"

namespace {

struct sample {
  const char* type;
  std::array<std::int32_t, 13> dims;  // slots 1..12: A B C D E F G J O H K R
};

// One of each rule family, with dimensions in quarter-inches.
const sample samples[] = {
    {"17 ", {0, 480, 96, 0, 0, 0, 0, 48, 0, 0, 0, 0, 0}},
    {"84 ", {0, 120, 240, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"B8 ", {0, 40, 80, 120, 20, 24, 28, 32, 0, 0, 0, 0, 0}},
    {"T3 ", {0, 0, 0, 0, 0, 0, 0, 48, 0, 192, 0, 48, 0}},
    {"S11", {0, 40, 0, 0, 0, 0, 0, 40, 0, 160, 120, 0, 0}},
    {"T50", {0, 400, 0, 0, 0, 0, 120, 0, 40, 0, 0, 0, 160}},
    {"9FX", {0, 48, 160, 40, 32, 48, 0, 0, 144, 0, 0, 0, 0}},
    {"3D ", {0, 24, 40, 32, 16, 8, 20, 24, 80, 400, 0, 20, 0}},
    {"S4B", {0, 20, 20, 20, 40, 40, 0, 0, 80, 400, 0, 0, 0}},
    {"T99", {0, 0, 192, 48, 480, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"SPR", {0, 48, 144, 12, 0, 0, 0, 0, 48, 0, 160, 240, 0}},
    {"35 ", {0, 400, 40, 0, 0, 40, 0, 0, 48, 0, 0, 0, 0}},
    {"T31", {0, 10, 20, 30, 40, 50, 60, 70, 0, 0, 0, 0, 0}},
    {"28 ", {0, 300, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

std::vector<store::barline> makelines(std::size_t n) {
  std::vector<store::barline> lines(n);
  const std::size_t kinds = sizeof samples / sizeof samples[0];
  for (std::size_t i = 0; i < n; ++i) {
    const sample& s = samples[i % kinds];
    store::barline& l = lines[i];
    l.szgr = std::to_string(4 + static_cast<int>(i % 7));
    l.typ = s.type;
    l.dim = s.dims;
    l.dim[1] += static_cast<std::int32_t>(i % 13);
  }
  return lines;
}

void run(benchmark::State& state, std::size_t n) {
  settings::resetsettings();
  const std::vector<store::barline> source = makelines(n);
  std::vector<store::barline> lines = source;
  for (auto _ : state) {
    state.PauseTiming();
    lines = source;
    state.ResumeTiming();
    for (auto& l : lines) {
      std::int16_t out = 0;
      bending::computelinelengths(l, out, 0, 0, 0);
      benchmark::DoNotOptimize(l.cutlen);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void bm_computelinelengths_100000(benchmark::State& state) { run(state, 100000); }
void bm_computelinelengths_release2000(benchmark::State& state) { run(state, 2000); }

// The same release with the developed length engine answering 0 at once: the share of the
// solver and the tag lengths alone.
double noengine(const bending::linetype&, std::int16_t, const bending::dimarray&, std::int32_t&,
                std::int16_t&, std::int32_t&, bool* impossible, const bending::enginetype*) {
  if (impossible) *impossible = false;
  return 0;
}
void bm_computelinelengths_release2000_noengine(benchmark::State& state) {
  bending::deductionengine = &noengine;
  run(state, 2000);
  bending::deductionengine = &bending::developedlength;
}

BENCHMARK(bm_computelinelengths_100000)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_computelinelengths_release2000)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_computelinelengths_release2000_noengine)->Unit(benchmark::kMillisecond);

}  // namespace
