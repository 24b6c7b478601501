// The row apply on a typed dimension of a bent line, one line of each bend family: the change
// test, the store, the dimension stage, the lengths, weight and running total of the epilogue
// (on the grid model, without a window). The goal is under 50 microseconds a row.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bending/lengths/hookshorthand.h"
#include "core/basic.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridscreen.h"
#include "detailing/screenhooks.h"
#include "materials/materials.h"
#include "platform/headless/scriptdialogs.h"
#include "store/records.h"

namespace {

struct sample {
  const char* type;
  std::array<std::int32_t, 13> dims;  // slots 1..12: A B C D E F G J O H K R
};

const sample samples[] = {
    {"17 ", {0, 0, 48, 264, 48, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"T1 ", {0, 24, 72, 96, 0, 0, 0, 16, 0, 0, 0, 0, 0}},
    {"S1 ", {0, 0, 72, 96, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"2  ", {0, 0, 480, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"3  ", {0, 24, 40, 32, 16, 8, 20, 24, 80, 400, 0, 20, 0}},
    {"82A", {0, 96, 48, 96, 0, 48, 96, 0, 0, 24, 24, 0, 0}},
};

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
  detailing::resetgridstate();
  detailing::setupgrid();
  // The typed lengths hold no lap codes.
  bending::shorthandhooks.islapcode = [](const std::string&) { return false; };
}

void BM_rowapplybentline(benchmark::State& state) {
  setup();
  const std::size_t kinds = sizeof samples / sizeof samples[0];
  int count = static_cast<int>(kinds);
  detailing::resetarraytotallines(count);
  for (std::size_t k = 0; k < kinds; ++k) {
    auto& l = detailing::dg.linearray[k + 1];
    l.qty = 4;
    l.szgr = core::padright("5", 12);
    l.typ = samples[k].type;
    l.dim = samples[k].dims;
    l.line = static_cast<std::int32_t>(k + 1);
  }
  detailing::showgridpageofindex(1);
  std::size_t n = 0;
  const char* texts[] = {"2-00", "2-01"};
  for (auto _ : state) {
    const int i = static_cast<int>(n % kinds) + 1;
    detailing::dg.zgrid.setcelltext(detailing::gridrowofindex(i), 27, texts[(n / kinds) % 2]);
    detailing::aroweditedperformallchanges(i, 27);
    benchmark::DoNotOptimize(detailing::dg.linearray[static_cast<std::size_t>(i)].taglen);
    ++n;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_rowapplybentline)->Unit(benchmark::kMicrosecond);

}  // namespace
