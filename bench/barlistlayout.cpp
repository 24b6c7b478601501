// A 10,000-line release printed as a style-1 and a style-2 bar list into the page model (about
// 300 pages), with a bar list number on every page, so the setup file is written once a page.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "barlistrelease.h"

namespace {

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  benchrelease::setupdrive(std::filesystem::temp_directory_path() / "trilk-bench-barlist");
}

void printstyle(benchmark::State& state, std::int16_t style) {
  setup();
  std::vector<store::barline> lines = benchrelease::releaselines();
  std::size_t pages = 0;
  for (auto _ : state) {
    benchrelease::printrelease(lines, style, 1);
    pages = printing::lastdocument.pages.size();
  }
  state.counters["pages"] = static_cast<double>(pages);
}

void BM_barliststyle1(benchmark::State& state) { printstyle(state, 1); }
void BM_barliststyle2(benchmark::State& state) { printstyle(state, 2); }
BENCHMARK(BM_barliststyle1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_barliststyle2)->Unit(benchmark::kMillisecond);

}  // namespace
