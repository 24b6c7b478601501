// A bend schedule of a 2,000-line release placed in the drawing on the headless host: about
// 2,000 rows of 16 cells with boxes and column lines, each column measured once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/callouts/inserttextcallout.h"
#include "cad/drawing/callouttextchoices.h"
#include "platform/cad.h"
#include "platform/paths.h"

namespace {

std::vector<std::string> bendschedule(int rows) {
  // Four entries come before the rows; the third starts empty and is filled below with one blank
  // cell for each of the 16 column names.
  std::vector<std::string> file = {"1", "BEND SCHEDULE", std::string(), "SIZE,LENGTH,MARK,TYPE,_A_,_B_,_C_,_D_,_E_,F/R,_G_,_J_,_O_,_H_,_K_,NOTE"};
  for (int c = 1; c < 16; ++c) file[2] += " ,";
  file[2] += " ";
  // Row 1 reads #5, 20-1, M1, 17, 1-0, 18-1, 1-0, then blank cells up to NOTE 1; a row needs as
  // many commas as the header to keep its note in the last column.
  for (int i = 1; i <= rows; ++i)
    file.push_back("#" + std::to_string(4 + i % 6) + ",20-" + std::to_string(i % 12) + ",M" + std::to_string(i) +
                   ",17,1-0,18-" + std::to_string(i % 12) + ",1-0, , , , , , , , ,NOTE " + std::to_string(i));
  return file;
}

void placeschedule(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() / "trilk-bench-callouts";
  std::filesystem::create_directories(root / "C");
  platform::setdrivesroot(root.string());
  // Built once outside the timing; being const, the same rows serve every pass.
  const std::vector<std::string> file = bendschedule(2000);
  for (auto _ : state) {
    state.PauseTiming();
    platform::cad::resetapp();
    platform::cad::document* doc = platform::cad::app().add("BENCH.DXF").get();
    doc->style(doc->activestyle)->height = 2;
    // The reset comes before the choices, which are set again on each pass along with the new
    // drawing.
    cad::resetcalloutsettings();
    cad::cs.calloutformat = 2;
    cad::cs.calloutchoices.documentationonly = cad::cs.calloutchoices.drawboxes = -1;
    cad::cs.calloutchoices.heading = "BEND SCHEDULE";
    state.ResumeTiming();
    double x = 0, y = 0;
    core::flag ok = -1;
    cad::inserttextcallout(x, y, {}, -1, ok, 0, 0, 0, cad::lapschedule(2), file);
    benchmark::DoNotOptimize(doc->count());
    state.counters["entities"] = static_cast<double>(doc->count());
  }
}
// The count is fixed at three, so the untimed preparation is not repeated until enough timed work
// has added up.
BENCHMARK(placeschedule)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
