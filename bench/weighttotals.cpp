// The weight totals pass over a bar list of 100,000 lines of mixed sizes, bends, coatings and
// tagged lines: what every printout and the truck weight check pay for a large list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lines/totals.h"
#include "materials/materials.h"
#include "data/settingsstate.h"
#include "store/records.h"

namespace {

constexpr std::size_t linecount = 100000;

void loadtable() {
  materials::resetmaterials();
  const std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
}

std::vector<store::barline> samplelines() {
  static const char* sizes[] = {"3", "4", "5", "6", "8", "11"};
  static const char* types[] = {"", "", "17", "T1", "2", ""};
  std::vector<store::barline> lines(linecount + 1);  // 1-based
  for (std::size_t i = 1; i <= linecount; ++i) {
    store::barline& l = lines[i];
    // Runs of a few lines share a size, as bar lists are usually entered.
    const std::size_t k = (i / 7) % 6;
    l.line = static_cast<std::int32_t>(i);
    l.qty = static_cast<std::int32_t>(i % 50 + 1);
    l.szgr = sizes[k];
    l.typ = types[(i / 3) % 6];
    l.taglen = 480 + static_cast<std::int32_t>(i % 2000);
    l.fab = i % 5 == 0 ? "T " : "  ";
    l.ep = i % 4 == 0 ? "EP" : "  ";
    l.mark = std::to_string(i % 1000);
  }
  return lines;
}

void BM_TotalAllLines(benchmark::State& state) {
  settings::resetsettings();
  loadtable();
  auto lines = samplelines();
  lines::weighttotals totals;
  for (auto _ : state) {
    lines::totalalllines(lines, totals, false);
    benchmark::DoNotOptimize(totals.cells.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * linecount));
}
BENCHMARK(BM_TotalAllLines)->Unit(benchmark::kMillisecond);

void BM_TotalAllLinesEstimatingTwelveCoatings(benchmark::State& state) {
  settings::resetsettings();
  settings::gs.isestimatingmode = -1;
  loadtable();
  materials::mg.coatingtotalsflag = -1;
  auto lines = samplelines();
  lines::weighttotals totals;
  for (auto _ : state) {
    lines::totalalllines(lines, totals, false);
    benchmark::DoNotOptimize(totals.cells.data());
  }
  materials::mg.coatingtotalsflag = 0;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * linecount));
}
BENCHMARK(BM_TotalAllLinesEstimatingTwelveCoatings)->Unit(benchmark::kMillisecond);

}  // namespace
