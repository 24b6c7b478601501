// The lines behind a selection on a large drawing: 50,000 drawn entities linked to 5,000
// callouts, a release of 10,000 bar lines, every entity selected. selectionlines is the
// lookup alone; the showing command adds the pick's own short pause (a tenth of a second the
// selection leaves the drawing application), the counts, the lists and the report.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "cad/drawing/cadselect.h"
#include "cad/selections/selections.h"
#include "core/text.h"
#include "detailing/gridstate.h"
#include "platform/cad.h"

namespace {

constexpr int entities = 50000, callouts = 5000, barlines = 10000;

std::vector<std::string> largedrawing() {
  platform::cad::resetapp();
  cad::resetcalloutarrays();
  cad::cg.isintellicadhost = -1;
  cad::setcadentitycodes();
  auto doc = platform::cad::app().add("BENCH.dxf");
  std::vector<std::string> handles;
  for (int i = 0; i < entities; ++i) {
    platform::cad::entity e;
    e.kind = platform::cad::entitykind::line;
    e.points = {{0, double(i), 0}, {10, double(i), 0}};
    handles.push_back(doc->add(e).handle);
    cad::calloutlinkrecord r;
    r.handle = core::padright(handles.back(), 8);
    r.callno = 1 + i % callouts;
    cad::ca.calloutlinks.push_back(r);
  }
  auto& lines = detailing::dg.linearray;
  lines.assign(barlines + 1, store::barline{});
  for (int k = 1; k <= barlines; ++k) lines[static_cast<std::size_t>(k)].callno = static_cast<std::int16_t>(1 + k % callouts);
  return handles;
}

void linesbehindselection(benchmark::State& state) {
  const std::vector<std::string> handles = largedrawing();
  platform::cad::document& doc = *platform::cad::app().active;
  std::vector<platform::cad::entity*> selected(1, nullptr);
  for (const std::string& h : handles) selected.push_back(doc.byhandle(h));
  for (auto _ : state) {
    std::vector<std::int32_t> flags(2, 0), lines(1, 0);
    cad::selectionlines(selected, flags, lines);
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(linesbehindselection)->Unit(benchmark::kMillisecond);

// The user's selection as the drawing hands it over (its own pause included).
void selectiononscreen(benchmark::State& state) {
  const std::vector<std::string> handles = largedrawing();
  auto picks = std::make_shared<platform::cad::scriptpicker>();
  platform::cad::app().picks = picks;
  for (auto _ : state) {
    state.PauseTiming();
    picks->selections.assign(1, handles);
    state.ResumeTiming();
    std::vector<platform::cad::entity*> selected(1, nullptr);
    std::vector<std::string> names(1);
    std::array<std::int32_t, 12> counts{};
    std::int32_t total = 0, namematches = 0, blockmatches = 0;
    cad::cadselectbyname("", selected, names, counts, total, namematches, blockmatches, 0);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(selectiononscreen)->Unit(benchmark::kMillisecond);

void showselection(benchmark::State& state) {
  const std::vector<std::string> handles = largedrawing();
  auto picks = std::make_shared<platform::cad::scriptpicker>();
  platform::cad::app().picks = picks;
  for (auto _ : state) {
    state.PauseTiming();
    picks->selections.assign(1, handles);
    picks->transcript.clear();
    state.ResumeTiming();
    cad::Dwgselshowcallnoslinenosfnos();
  }
}
BENCHMARK(showselection)->Unit(benchmark::kMillisecond);

}  // namespace
