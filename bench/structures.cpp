// Typed lengths as the detailing screen reads them (no drawing touched), and a
// GRID of 500 by 500 bars drawn over a rectangle on the headless drawing with every run drawn,
// octagons and hexagons, and a range of bars over a wall with openings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/drawing/cadprefs.h"
#include "cad/structures/dispatch.h"
#include "cad/structures/outlines/outline.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridstate.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "platform/cad.h"

namespace {

void typedlengths(benchmark::State& state) {
  settings::gs.isimperiallengths = -1;
  const char* forms[] = {"7-11", "7-113", "12", "7.5", "SQ64", "0-06", "120-003", "10"};
  std::vector<std::string> texts;
  for (int i = 0; i < 100000; ++i) texts.emplace_back(forms[i % 8]);
  for (auto _ : state) {
    std::int64_t total = 0;
    for (const std::string& t : texts) {
      std::string text = t;
      total += detailing::lengthcalcwrap(text);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(typedlengths)->Unit(benchmark::kMillisecond);

void grid500(benchmark::State& state) {
  settings::gs.isimperiallengths = -1;
  settings::gs.isimperialsizes = -1;
  functions::loadfunctioncodetable();
  cad::cg.cadprefline14 = 0;
  cad::cg.cadprefline40 = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::cad::resetapp();
    auto doc = platform::cad::app().add("BENCH.dxf");
    platform::cad::entity r;
    r.kind = platform::cad::entitykind::lwpolyline;
    // 500 bars each way at 12 inches: a square of 499 feet.
    r.points = {{0, 0, 0}, {5988, 0, 0}, {5988, 5988, 0}, {0, 5988, 0}};
    r.closed = true;
    const std::string h = doc->add(r).handle;
    store::barline line;
    line.code = "GRID";
    line.szgr = "5";
    line.dfinputs[1] = line.dfinputs[2] = 5988 * 4;
    line.dfinputs[3] = 48;
    line.dfinputs[4] = 2880;
    line.dfinputs[5] = 120;
    std::vector<store::barline> lines{store::barline{}, line}, generated(1);
    state.ResumeTiming();
    cad::cadstructuredispatch(doc->byhandle(h), 1, lines, generated, 0);
    benchmark::DoNotOptimize(doc->count());
  }
}
BENCHMARK(grid500)->Unit(benchmark::kMillisecond)->Iterations(3);

// An octagon and a hexagon 100 feet across their flats with rows at 6 inches, every row drawn.
void polygons(benchmark::State& state) {
  settings::gs.isimperiallengths = -1;
  settings::gs.isimperialsizes = -1;
  cad::cg.cadprefline40 = 0;
  const char* code = state.range(0) == 0 ? "HEXA" : "OCTA";
  for (auto _ : state) {
    state.PauseTiming();
    platform::cad::resetapp();
    auto doc = platform::cad::app().add("BENCH.dxf");
    store::barline line;
    line.code = code;
    line.szgr = "5";
    line.dfinputs[11] = 4800;
    line.dfinputs[3] = 12;
    line.dfinputs[4] = 24;
    line.dfinputs[5] = 2880;
    line.dfinputs[6] = 120;
    line.dfinputs[8] = 5;
    line.dfinputs[10] = 120;
    platform::cad::entity* outline = nullptr;
    cad::cadstructureoutline(0, 0, 0, line, outline, 1);
    std::vector<store::barline> lines{store::barline{}, line}, generated(1);
    state.ResumeTiming();
    cad::cadstructuredispatch(outline, 1, lines, generated, 0);
    state.counters["entities"] = static_cast<double>(doc->count());
    benchmark::DoNotOptimize(doc->count());
  }
}
BENCHMARK(polygons)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

platform::cad::entity closedpolygon(std::vector<platform::cad::point> corners) {
  platform::cad::entity r;
  r.kind = platform::cad::entitykind::lwpolyline;
  r.points = std::move(corners);
  r.closed = true;
  return r;
}

// With BENCH_DUMP set, every text (its string, insertion point, height) and every leader's
// points of the last drawing, each number to 17 digits, are written to that file, so that two
// builds' drawings can be compared.
void dumpdrawing(const platform::cad::document& d) {
  const char* path = std::getenv("BENCH_DUMP");
  if (!path || !*path) return;
  std::FILE* f = std::fopen(path, "a");
  if (!f) return;
  for (const platform::cad::entity* e : d.inorder()) {
    if (!e) continue;
    if (e->kind == platform::cad::entitykind::text || e->kind == platform::cad::entitykind::mtext) {
      std::fprintf(f, "T %s", e->text.c_str());
      for (const auto& p : e->points) std::fprintf(f, " %.17g %.17g", p.x, p.y);
      std::fprintf(f, " h %.17g\n", e->height);
    } else if (e->kind == platform::cad::entitykind::leader) {
      std::fprintf(f, "L");
      for (const auto& p : e->points) std::fprintf(f, " %.17g %.17g", p.x, p.y);
      std::fprintf(f, "\n");
    }
  }
  std::fputs("--\n", f);
  std::fclose(f);
}

void rangematerials() {
  settings::gs.isimperiallengths = -1;
  settings::gs.isimperialsizes = -1;
  const std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
}

// Ranges over the outlines with texts of the height: the outlines drawn first, then a range
// over each (their first corners), both ways at the spacing, 20-foot stock lapped 2 feet.
void rangesover(benchmark::State& state, const std::vector<std::vector<std::vector<platform::cad::point>>>& outlines,
                double height, std::int32_t spacing) {
  rangematerials();
  if (const char* other = std::getenv("BENCH_HEIGHT"); other && std::atof(other) > 0) height = std::atof(other);
  for (auto _ : state) {
    state.PauseTiming();
    platform::cad::resetapp();
    auto doc = platform::cad::app().add("BENCH.dxf");
    detailing::dg.dwgsettings[1] = std::to_string(static_cast<int>(height));
    doc->style(doc->activestyle)->height = height;
    std::vector<std::string> handles;
    for (const auto& o : outlines) {
      handles.push_back(doc->add(closedpolygon(o[0])).handle);
      for (std::size_t k = 1; k < o.size(); ++k) doc->add(closedpolygon(o[k]));
    }
    state.ResumeTiming();
    std::size_t lines = 0;
    for (std::size_t k = 0; k < handles.size(); ++k) {
      store::barline line;
      line.code = "RANG";
      line.szgr = "5";
      line.callno = static_cast<std::int16_t>(10 + k);
      line.dfinputs[1] = spacing;
      line.dfinputs[2] = 960;
      line.dfinputs[3] = 96;
      line.dfinputs[12] = 12;
      std::vector<store::barline> barlines{store::barline{}, line}, generated(2);
      cad::cadstructuredispatch(doc->byhandle(handles[k]), 1, barlines, generated, 0);
      lines += generated.size() - 1;
    }
    state.counters["entities"] = static_cast<double>(doc->count());
    state.counters["lines"] = static_cast<double>(lines);
    benchmark::DoNotOptimize(doc->count());
    dumpdrawing(*doc);
  }
  detailing::dg.dwgsettings[1].clear();
}

std::vector<platform::cad::point> rect(double x, double y, double w, double h) {
  return {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
}

// A wall whose top rises 2 in 1 over 100 inches, bars at 6 inches, texts 12 high: every piece
// under the slope has a length of its own and its label no room beside it.
void rangeslope(benchmark::State& state) {
  rangesover(state, {{{{0, 0, 0}, {100, 0, 0}, {100, 296, 0}, {0, 96, 0}}}}, 12, 24);
}
BENCHMARK(rangeslope)->Unit(benchmark::kMillisecond)->Iterations(3);

// The nine outlines of a wall job eight feet apart (a flat top, tops of 1 in 4, 1 in 1 and 4 in 1,
// an L, a trapezoid, a wall with a door and a window, a strip and a slab over it), texts 12 high.
void rangenine(benchmark::State& state) {
  rangesover(state,
             {{rect(0, 0, 240, 96)},
              {{{336, 0, 0}, {576, 0, 0}, {576, 156, 0}, {336, 96, 0}}},
              {{{672, 0, 0}, {912, 0, 0}, {912, 336, 0}, {672, 96, 0}}},
              {{{1008, 0, 0}, {1068, 0, 0}, {1068, 336, 0}, {1008, 96, 0}}},
              {{{0, -400, 0}, {240, -400, 0}, {240, -304, 0}, {96, -304, 0}, {96, -160, 0}, {0, -160, 0}}},
              {{{336, -400, 0}, {576, -400, 0}, {528, -304, 0}, {384, -304, 0}}},
              {rect(672, -400, 240, 120), rect(708, -388, 36, 84), rect(792, -352, 72, 36)},
              {rect(0, -600, 240, 12)},
              {rect(0, -570, 240, 72)}},
             12, 48);
}
BENCHMARK(rangenine)->Unit(benchmark::kMillisecond)->Iterations(3);

// A range of bars over a wall 100 by 20 feet at 12 inches each way with six openings: about
// 120 runs, each cut at the outline and at every opening, drawn and its lines rebuilt and merged.
void rangewall(benchmark::State& state) {
  settings::gs.isimperiallengths = -1;
  settings::gs.isimperialsizes = -1;
  const std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
  auto rectangle = [](double x, double y, double w, double h) {
    platform::cad::entity r;
    r.kind = platform::cad::entitykind::lwpolyline;
    r.points = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
    r.closed = true;
    return r;
  };
  for (auto _ : state) {
    state.PauseTiming();
    platform::cad::resetapp();
    auto doc = platform::cad::app().add("BENCH.dxf");
    const std::string h = doc->add(rectangle(0, 0, 1200, 240)).handle;
    for (int i = 0; i < 6; ++i) doc->add(rectangle(60 + i * 190, 60 + (i % 2) * 40, 72, 60));
    store::barline line;
    line.code = "RANG";
    line.szgr = "5";
    line.callno = 1;
    line.dfinputs[1] = 48;     // 12 inches
    line.dfinputs[2] = 1920;   // 40-foot stock
    line.dfinputs[3] = 120;    // 30-inch lap
    line.dfinputs[12] = 8;     // 2 inches clear
    line.dfinputs[18] = 160;   // laps up to 40 inches
    std::vector<store::barline> lines{store::barline{}, line}, generated(2);
    state.ResumeTiming();
    cad::cadstructuredispatch(doc->byhandle(h), 1, lines, generated, 0);
    state.counters["entities"] = static_cast<double>(doc->count());
    state.counters["lines"] = static_cast<double>(generated.size() - 1);
    benchmark::DoNotOptimize(doc->count());
    dumpdrawing(*doc);
  }
}
BENCHMARK(rangewall)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
