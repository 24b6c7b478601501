// The calculation-function engine: one LINE line expanded (what the weight totals ask of every
// function line), and the regeneration of 200 LINE and GRID lines in a list of 10,000 lines,
// with the matching of new lines against the list's marks. The goal: a LINE expansion under
// 50 microseconds; the 200 regenerations in well under a second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/functionlines/functionlines.h"
#include "detailing/gridscreen.h"
#include "functions/engine/engine.h"
#include "functions/inputs/inputslots.h"
#include "materials/materials.h"
#include "platform/headless/scriptdialogs.h"
#include "store/records.h"

namespace {

namespace in = functions::inputs;

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  auto quiet = std::make_shared<platform::headless::scriptdialogs>();
  quiet->allowunscripted(true);
  platform::setui(quiet);
  materials::mg.materials.assign(materials::materialfilerecords + 1, materials::materialrecord{});
  const auto rows = materials::standardmaterials();
  for (std::size_t k = 0; k < rows.size() && k + 1 < materials::mg.materials.size(); ++k)
    materials::mg.materials[k + 1] = rows[k];
  materials::setmaterialcount();
  settings::gs.parmsline505 = -1;
  detailing::resetgridstate();
  detailing::setupgrid();
}

store::barline functionline(bool grid, int k) {
  store::barline l;
  l.code = grid ? "GRID" : "LINE";
  l.szgr = core::padright(k % 2 ? "5" : "4", 12);
  l.req = 1;
  l.times = 1;
  l.dfinputs[1] = 4800 + 48 * (k % 7);
  l.dfinputs[2] = 480 + 48 * (k % 5);
  l.dfinputs[3] = 48;
  l.dfinputs[4] = 1920;
  l.dfinputs[5] = 96;
  return l;
}

void BM_expandline(benchmark::State& state) {
  setup();
  std::vector<store::barline> out(2);
  for (auto _ : state) {
    store::barline fl = functionline(false, 3);
    double weight = 0;
    functions::generatefunctionbars(fl, out, weight);
    benchmark::DoNotOptimize(weight);
  }
}
BENCHMARK(BM_expandline)->Unit(benchmark::kMicrosecond);

void BM_regenerate200in10000(benchmark::State& state) {
  setup();
  for (auto _ : state) {
    state.PauseTiming();
    auto& a = detailing::dg.linearray;
    a.assign(1, store::barline{});
    std::vector<int> functions;
    for (int i = 1; i <= 10000; ++i) {
      if (i % 50 == 1 && functions.size() < 200) {
        a.push_back(functionline(functions.size() % 2 == 1, i));
        functions.push_back(i);
      } else {
        store::barline b;
        b.qty = 3;
        b.req = 1;
        b.times = 1;
        b.szgr = core::padright(i % 3 ? "5" : "6", 12);
        b.taglen = 100 + i % 900;
        b.mark = core::padright((i % 3 ? "5" : "6") + std::to_string(i % 1000), 8);
        a.push_back(b);
      }
    }
    detailing::renumberlines();
    state.ResumeTiming();
    // From the end, so the indexes before stay where they are.
    for (auto it = functions.rbegin(); it != functions.rend(); ++it)
      detailing::zgridfcnfunctioninputsgetmodifyandcomputesubforcomputinglines(*it);
    benchmark::DoNotOptimize(detailing::dg.linearray.size());
  }
}
BENCHMARK(BM_regenerate200in10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
