// Bars drawn to scale and the bend-type chart: one bent bar (a U bar with rounded bends and its
// label) drawn from its bar line, and the chart of every block the program writes (about 340),
// each block file read once, on a drawing opened fresh for each chart. The block set is written
// once before the runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/bars/bendchart.h"
#include "cad/bars/drawbar.h"
#include "cad/bars/drawpath.h"
#include "cad/drawing/cadprefs.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "materials/materials.h"
#include "platform/cad.h"
#include "platform/dialogs.h"
#include "platform/paths.h"

namespace {

// Answers every box with its default; the columns question with 18.
class answers : public platform::dialogs {
 public:
  platform::msgboxresult msgbox(const std::string&, int style, const std::string&) override {
    return platform::defaultanswer(style);
  }
  std::string inputbox(const std::string& prompt, const std::string&, const std::string& defaulttext) override {
    return prompt.find("How Many Bend Types per Row") != std::string::npos ? "18" : defaulttext;
  }
  void displaybox(const std::string&, double) override {}
  void hourglass(bool) override {}
  void waitboxopen(const std::string&, const std::string&) override {}
  bool waitboxcancelled() override { return false; }
  void waitboxclose() override {}
};

void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  const auto root = std::filesystem::temp_directory_path() / "trilk-bench-bars";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "C" / "TRILK97" / "SYSTEM" / "misc");
  platform::setdrivesroot(root.string());
  std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
  settings::gs.isimperiallengths = settings::gs.isimperialsizes = -1;
  platform::setui(std::make_shared<answers>());
  detailing::dg.dwgsettings[1] = "4";
  cad::cg.cadprefline101 = -1;
  platform::cad::app().add("BENCH.DXF");
  cad::writebendtypeblocks();
}

void drawonebar(benchmark::State& state) {
  setup();
  store::barline line;
  line.typ = "2";
  line.szgr = "5";
  line.qty = 4;
  line.dim[1] = 48;
  line.dim[2] = 240;
  line.dim[7] = 48;
  for (auto _ : state) {
    state.PauseTiming();
    platform::cad::resetapp();
    platform::cad::app().add("BENCH.DXF");
    state.ResumeTiming();
    cad::entity* e = nullptr;
    std::string none;
    cad::caddrawbentbar(cad::barlinebenddims(line), line, 0, 0, 10, 0, cad::drawbaroptions{}, e, none);
    benchmark::DoNotOptimize(e);
  }
}
BENCHMARK(drawonebar)->Unit(benchmark::kMicrosecond);

void chartofeveryblock(benchmark::State& state) {
  setup();
  std::size_t cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::cad::resetapp();
    platform::cad::app().add("BENCH.DXF");
    auto picks = std::make_shared<platform::cad::scriptpicker>();
    picks->points.push_back(platform::cad::point{0, 0, 0});
    platform::cad::app().picks = picks;
    std::vector<std::string> types(1);
    for (const std::string& t : cad::drawablebendtypes()) types.push_back(t);
    cells = types.size() - 1;
    state.ResumeTiming();
    cad::bendchartblocks(types, 4 * 4, -1);
  }
  state.counters["blocks"] = static_cast<double>(cells);
}
BENCHMARK(chartofeveryblock)->Unit(benchmark::kMillisecond);

}  // namespace
