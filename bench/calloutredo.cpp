// The callout redo on the headless drawing: the length mode switch of a release of 500
// callouts (4 lines each) redoing every one of them, and one edited line of a callout of 2,000
// lines redoing that callout.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/calloutredo/calloutredo.h"
#include "cad/drawing/companion.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/gridstate.h"
#include "materials/materials.h"
#include "platform/cad.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "units/sizes.h"

namespace {

namespace fs = std::filesystem;

// A drive of its own, the standard materials, and a release of lines lines in callouts of
// size lines each, placed.
void release(int lines, int size) {
  // The lambda runs on the first call only, so every later call works in the same folder, which is
  // made before the drives root is pointed at it.
  static const std::string root = [] {
    const fs::path p = fs::temp_directory_path() / "trilk-bench-calloutredo";
    fs::create_directories(p / "c");
    return p.string();
  }();
  platform::setdrivesroot(root);
  (void)platform::makefolders(settings::gs.acadfolder + "keep");
  std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
  core::buildfractionsizetable();
  platform::cad::resetapp();
  cad::resetcalloutarrays();
  auto doc = platform::cad::app().add("BENCH.dxf");
  doc->style(doc->activestyle)->height = 2;
  auto& v = detailing::dg.linearray;
  // Lines count from 1: entry 0 is an empty placeholder, and the loop appends line i at index i.
  v.assign(1, store::barline{});
  for (int i = 1; i <= lines; ++i) {
    store::barline l;
    l.qty = 10 + i % 7;
    l.szgr = core::padright(std::to_string(4 + i % 5), 12);
    l.taglen = 480 + 4 * (i % 50);
    l.mark = core::padright("M" + std::to_string(i), 8);
    l.req = l.times = 1;
    l.callno = static_cast<std::int16_t>((i - 1) / size + 1);
    v.push_back(l);
  }
  // Rounded up, so a short last callout still counts: 2000 lines by 4 give 500, 2001 would give
  // 501.
  const int callouts = (lines + size - 1) / size;
  cad::ca.callouts.resize(static_cast<std::size_t>(callouts) + 1);
  for (int c = 1; c <= callouts; ++c) {
    cad::calloutrecord& r = cad::ca.callouts[static_cast<std::size_t>(c)];
    r.hasplacement = -1;
    // Spread on a grid 25 columns wide: callout 24 lands at 2400, 0 and callout 25 at 0, 40.
    r.placex = 100.0 * (c % 25);
    r.placey = 40.0 * (c / 25);
    r.calloutformat = 1;
    r.callouttext = std::string(80, ' ');
    r.choiceflags[5] = r.choiceflags[6] = -1;
    cad::CADeraseandredocallout(c, 0, 0, core::flagtrue, core::flagtrue);
  }
}

void unitswitch500(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Rebuilt with the clock stopped, so each timed switch starts from a newly placed release.
    release(2000, 4);
    state.ResumeTiming();
    cad::switchcallsimperialtofrommetric(core::flagtrue);
    state.counters["entities"] = static_cast<double>(platform::cad::app().active->count());
  }
}
BENCHMARK(unitswitch500)->Unit(benchmark::kMillisecond)->Iterations(3);

void editoneline2000(benchmark::State& state) {
  // Placed once, before the loop: all 2000 lines share callout 1, and each pass edits what the
  // last one left.
  release(2000, 2000);
  auto& v = detailing::dg.linearray;
  for (auto _ : state) {
    v[1000].qty = v[1000].qty % 50 + 1;
    cad::CADeraseandredocallout(1, 0, 1000, core::flagtrue, core::flagtrue);
    state.counters["entities"] = static_cast<double>(platform::cad::app().active->count());
  }
}
BENCHMARK(editoneline2000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
