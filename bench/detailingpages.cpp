// Opening a 10,000-line release and paging through it without painting: the open against the
// time of reading the file's bytes, and the time of each page.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchjob.h"
#include "core/basic.h"
#include "detailing/gridscreen.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "data/storestate.h"

// Builds a drives root under the temp directory, writes a job and a release of 10,000 lines
// through the store, then times three things in turn: reading the file's bytes, opening the
// release, and moving the grid's scroll value page by page. The steps share state in store::stg
// and detailing::dg, so their order matters: the root is set before anything is written, and the
// open fills the grid that the paging loop walks.
static int run();

static void detailingpages(benchmark::State& state) {
  for (auto _ : state) {
    if (run() != 0) state.SkipWithError("the release was not written or did not open");
  }
}
// One iteration, because run() takes its own timings and prints them; the time the library reports
// also covers the set-up and the writing of the file.
BENCHMARK(detailingpages)->Iterations(1)->Unit(benchmark::kMillisecond);

static int run() {
  using clock = std::chrono::steady_clock;
  const auto root = std::filesystem::temp_directory_path() / "trilk-bench-pages";
  // A run that returned early leaves its directory behind, so the tree is cleared before use.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "C");
  platform::setdrivesroot(root.string());
  if (!detailing::formloadsub()) return 1;
  if (!benchjob::writejob("9", {"9-1"})) return 1;
  // One element more than the lines, since they are numbered from 1; element 0 stays default.
  std::vector<store::barline> lines(10001);
  for (int i = 1; i <= 10000; ++i) {
    auto& l = lines[static_cast<std::size_t>(i)];
    l.line = i;
    l.qty = i % 50 + 1;
    l.szgr = core::padright("#5", 12);
    l.taglen = 480 + i % 100;
    l.mark = core::padright("M" + std::to_string(i), 8);
  }
  store::stg.currelease = store::releaserecord{};
  store::stg.currelease.jobnumber = store::stg.curjob.jobnumber;
  store::stg.currelease.releasenumber = core::padright("9-1", 12);
  const std::string path = store::barlistfullpath("9-1");
  if (!store::writebarlistfile(path, lines)) return 1;

  auto t0 = clock::now();
  std::string bytes;
  if (!platform::readall(path, bytes)) return 1;
  const double readms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
  t0 = clock::now();
  if (!detailing::openrelease("9", "9-1")) return 1;
  const double openms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
  double worst = 0, total = 0;
  int pages = 0;
  // Starts at the second page; with 20 rows to a page the tops would be 21, 41, 61 and so on.
  for (int top = 1 + detailing::dg.rowsperpage; top <= detailing::dg.n(); top += detailing::dg.rowsperpage) {
    t0 = clock::now();
    detailing::dg.vsbCurrenttopindex.setvalue(top);
    const double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    worst = std::max(worst, ms);
    total += ms;
    ++pages;
  }
  std::printf("read bytes %.2f ms, open %.2f ms (%.1fx), %d pages: mean %.3f ms, worst %.3f ms\n", readms, openms,
              readms > 0 ? openms / readms : 0.0, pages, pages ? total / pages : 0.0, worst);
  detailing::releaseinstance();
  std::filesystem::remove_all(root);
  return 0;
}
