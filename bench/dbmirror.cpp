// The database mirror's list tables on the embedded SQLite database: a 10,000-line bar list
// written (one transaction, one prepared insert) and read (one query), and a 1,000-job list
// written and read.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QCoreApplication>
#include <filesystem>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/qt/qtdatabase.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/jobs.h"

namespace {

namespace fs = std::filesystem;

// One embedded database in a temporary drives root for the whole run.
void setup() {
  static bool done = false;
  if (done) return;
  done = true;
  static int argc = 1;
  static char name[] = "bench_dbmirror";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  const fs::path root = fs::temp_directory_path() / ("trilk_bench_dbmirror_" + std::to_string(::getpid()));
  fs::create_directories(root / "c");
  platform::setdrivesroot(root.string());
  platform::db::installqtdatabase();
  settings::gs.isedbusing = -1;
  settings::gs.datadrive = "C:";
  settings::gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
  if (!platform::makefolders("C:\\TRILK97\\SYSTEM\\misc") || !platform::makefolders("C:\\TRILK97\\DATA"))
    std::abort();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(fs::path(platform::drivesroot()), ec);
  });
}

std::vector<store::barline> barlist(int n) {
  std::vector<store::barline> v(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    store::barline& l = v[static_cast<std::size_t>(i)];
    l.line = i;
    l.qty = i % 50 + 1;
    l.szgr = "#" + std::to_string(3 + i % 9);
    l.mark = "M" + std::to_string(i);
    l.taglen = 480 + i;
    if (i % 5 < 3) {
      l.typ = "17";
      l.dim[1] = 48;
      l.dim[2] = 120;
    }
    if (i % 97 == 0) l.comment = "#5 @ 12\" O.C.";
  }
  return v;
}

std::vector<store::jobrecord> joblist(int n) {
  std::vector<store::jobrecord> v(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    v[static_cast<std::size_t>(i)].jobnumber = "J" + std::to_string(i);
    v[static_cast<std::size_t>(i)].jobname = "Job number " + std::to_string(i);
    v[static_cast<std::size_t>(i)].contracttons = i;
  }
  return v;
}

void BM_writebarlist(benchmark::State& state) {
  setup();
  const auto lines = barlist(static_cast<int>(state.range(0)));
  for (auto _ : state) store::dbmirror::EDBfputahbarlst("BENCH-1", lines);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_writebarlist)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_readbarlist(benchmark::State& state) {
  setup();
  store::dbmirror::EDBfputahbarlst("BENCH-1", barlist(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::vector<store::barline> back;
    store::dbmirror::EDBfgetahbarlst("BENCH-1", back);
    if (back.size() != static_cast<std::size_t>(state.range(0)) + 1) state.SkipWithError("lines missing");
    benchmark::DoNotOptimize(back);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_readbarlist)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_writejobs(benchmark::State& state) {
  setup();
  const auto jobs = joblist(static_cast<int>(state.range(0)));
  for (auto _ : state) store::dbmirror::EDBfputahjoblst(jobs);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_writejobs)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_readjobs(benchmark::State& state) {
  setup();
  store::dbmirror::EDBfputahjoblst(joblist(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::vector<store::jobrecord> back;
    store::dbmirror::EDBfgetahjoblst(back);
    if (back.size() != static_cast<std::size_t>(state.range(0)) + 1) state.SkipWithError("jobs missing");
    benchmark::DoNotOptimize(back);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_readjobs)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
