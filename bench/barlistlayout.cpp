// A 10,000-line release printed as a style-1 and a style-2 bar list into the page model (about
// 300 pages), with a bar list number on every page, so the setup file is written once a page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/bundles.h"
#include "materials/materials.h"
#include "platform/paths.h"
#include "printing/barlist/barlist.h"
#include "printing/pages.h"
#include "settings/parms.h"

namespace {

std::vector<store::barline> releaselines() {
  std::vector<store::barline> lines(1);
  const char* sizes[] = {"4", "5", "6", "8"};
  for (int i = 0; i < 10000; ++i) {
    store::barline l;
    l.qty = 2 + i % 17;
    l.szgr = sizes[(i / 250) % 4];
    l.taglen = 480 + (i % 40) * 12;
    l.mark = "M" + std::to_string(i + 1);
    if (i % 3 == 0) {
      l.typ = "17";
      l.dim[1] = 48;
      l.dim[2] = l.taglen - 96;
    }
    lines.push_back(l);
  }
  return lines;
}

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  const auto root = std::filesystem::temp_directory_path() / "trilk-bench-barlist";
  std::filesystem::create_directories(root / "C" / "TRILK97" / "SYSTEM");
  platform::setdrivesroot(root.string());
  std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
  settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
  // The longest-bar texts append the line checks' weight summary (off here, as by default).
  lines::installweighthooks();
}

void printstyle(benchmark::State& state, std::int16_t style) {
  setup();
  std::vector<store::barline> lines = releaselines();
  std::array<std::string, 11> notes{};
  std::size_t pages = 0;
  for (auto _ : state) {
    printing::resetbarlist();
    printing::printoptions.barliststyle = style;
    printing::printoptions.lengthsimperial = printing::printoptions.weightsimperial = -1;
    settings::gs.parmsline28 = style;
    settings::gs.parmsline37 = 1;
    printing::printbarlist(lines, "", "J1", "R1", "C", "JOB", "USE", "", "", "", "", "", notes, 0,
                           0, store::stg.curjob, store::stg.currelease);
    pages = printing::lastdocument.pages.size();
  }
  state.counters["pages"] = static_cast<double>(pages);
}

void BM_barliststyle1(benchmark::State& state) { printstyle(state, 1); }
void BM_barliststyle2(benchmark::State& state) { printstyle(state, 2); }
BENCHMARK(BM_barliststyle1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_barliststyle2)->Unit(benchmark::kMillisecond);

}  // namespace
