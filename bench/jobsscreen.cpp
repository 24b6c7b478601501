// The jobs screen on a jobs file of 5,000 jobs: opening it (read, cut to the last job, lay out
// the grid, show the first page) against reading the file's bytes alone, and paging through
// it to the end without painting. Opening should stay under three times the plain read and a
// page under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/basic.h"
#include "jobs/jobscreen.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "data/settingsstate.h"
#include "store/jobsfile.h"

namespace {

constexpr int jobcount = 5000;

// A drives root with a jobs file of 5,000 jobs, made once.
void preparedrive() {
  static bool done = false;
  if (done) return;
  done = true;
  const auto root = std::filesystem::temp_directory_path() / "trilk-bench-jobsscreen";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "C");
  platform::setdrivesroot(root.string());
  settings::gs.isbarlistingmode = -1;
  std::vector<store::jobrecord> jobs(jobcount + 1);
  for (int i = 1; i <= jobcount; ++i) {
    store::jobrecord& j = jobs[static_cast<std::size_t>(i)];
    j.jobnumber = core::padright(std::to_string(10000 + i), 8);
    j.jobname = core::padright("Job name " + std::to_string(i), 25);
    j.customer = core::padright("Contractor " + std::to_string(i % 97), 25);
    j.szish = "I";
    j.lenim = "I";
    j.contracttons = i % 300;
    j.lbstable[20][1] = i * 13;
  }
  if (!store::writejobfile(jobs)) {
    std::fprintf(stderr, "the jobs file was not written\n");
    std::exit(1);
  }
}

void BM_ReadJobsFileBytes(benchmark::State& state) {
  preparedrive();
  const std::string path = store::jobfilepath(settings::gs.datadrive);
  for (auto _ : state) {
    std::string bytes;
    if (!platform::readall(path, bytes)) {
      state.SkipWithError("the jobs file could not be read");
      break;
    }
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadJobsFileBytes)->Unit(benchmark::kMillisecond);

void BM_OpenJobsScreen(benchmark::State& state) {
  preparedrive();
  for (auto _ : state) {
    jobs::jobscreen s;
    s.Form_Load();
    benchmark::DoNotOptimize(s.n());
  }
}
BENCHMARK(BM_OpenJobsScreen)->Unit(benchmark::kMillisecond);

void BM_PageDownToTheEnd(benchmark::State& state) {
  preparedrive();
  jobs::jobscreen s;
  s.Form_Load();
  std::int64_t pages = 0;
  for (auto _ : state) {
    std::int16_t key = jobs::key_pagedown;
    if (s.top() + s.linesperscreen() > s.n()) s.vsbCurrenttopindex_Change(1);
    s.zgrid_KeyDown(key);
    ++pages;
  }
  state.SetItemsProcessed(pages);
}
BENCHMARK(BM_PageDownToTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
