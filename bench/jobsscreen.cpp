// The jobs screen on a jobs file of 5,000 jobs: opening it (read, cut to the last job, lay out
// the grid, show the first page) against a warm read of the file's bytes alone (the file in the
// page cache, read with one open and read into fresh pages of its size), and paging through it
// to the end without painting. Opening should stay within five times the warm read
// plus the pauses the open is meant to make (the record layer's waits around its reads,
// counted as the program spends them, and the screen's own 0.03 s before the lock clean-up); a page
// under 2 ms. x_read is (open - pauses) / read, measured in the same iteration; under 5 meets
// the goal.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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
#include "store/datafile.h"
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
    j.szish.assign(1, 'I');  // a one-character field
    j.lenim.assign(1, 'I');
    j.contracttons = i % 300;
    j.lbstable[20][1] = i * 13;
  }
  if (!store::writejobfile(jobs)) {
    std::fprintf(stderr, "the jobs file was not written\n");
    std::exit(1);
  }
}

// The floor: the file's bytes from the page cache with the bare system calls.
bool warmread(const std::string& hostpath, std::string& bytes) {
  const int fd = ::open(hostpath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

// The floor as the open's reference: the file's bytes from the page cache read with the bare
// system calls into a buffer of fresh pages of its size, mapped for the read and given back
// after it, as a program that reads the file into memory of its own pays for them. The pages
// are the system's own, so the floor does not move with what the allocator happens to hold
// (a buffer from std::string lands on pages used before in one run and fresh ones in the
// next, which moved this floor by a factor of five). inplace: the read into pages already in
// use (the copy out of the page cache alone), shown beside it.
bool freshread(const std::string& hostpath, std::size_t size, char* inplace = nullptr) {
  const int fd = ::open(hostpath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  void* fresh = inplace != nullptr ? nullptr
                                   : ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  char* buffer = inplace != nullptr ? inplace : static_cast<char*>(fresh);
  bool ok = buffer != MAP_FAILED;
  std::size_t done = 0;
  while (ok && done < size) {
    const ssize_t n = ::read(fd, buffer + done, size - done);
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  if (ok) benchmark::DoNotOptimize(buffer[size / 2]);
  if (fresh != nullptr && fresh != MAP_FAILED) ::munmap(fresh, size);
  ::close(fd);
  return ok;
}

void BM_ReadJobsFileBytes(benchmark::State& state) {
  preparedrive();
  const std::string path = platform::hostpath(store::jobfilepath(settings::gs.datadrive));
  for (auto _ : state) {
    std::string bytes;
    if (!warmread(path, bytes)) {
      state.SkipWithError("the jobs file could not be read");
      break;
    }
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadJobsFileBytes)->Unit(benchmark::kMillisecond);

// fresh (1): the open as the first in a run, its records on pages fresh from the system as the
// floor's bytes are: the allocator gives back what it holds free before each open. reused
// (0): the open again at once, on the pages the last open freed, against the read into pages
// already in use.
void BM_OpenJobsScreen(benchmark::State& state) {
  preparedrive();
  const bool fresh = state.range(0) != 0;
  using clock = std::chrono::steady_clock;
  constexpr double screenpause = 0.03;  // the screen's own wait before the lock clean-up
  const std::string path = platform::hostpath(store::jobfilepath(settings::gs.datadrive));
  // The record layer's pauses still wait as the program does; the bench adds up the time the
  // program spends in them (a sleep ends a little after it was asked to), nothing done in them.
  double asked = 0;
  auto saved = store::datafilehooks.waitseconds;
  store::datafilehooks.waitseconds = [&asked](double seconds) {
    const auto a = std::chrono::steady_clock::now();
    core::waitseconds(static_cast<float>(seconds));
    asked += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
  };
  double openseconds = 0, readseconds = 0, inplaceseconds = 0, pauseseconds = 0;
  std::string bytes;
  for (auto _ : state) {
    if (!warmread(path, bytes)) {  // in the page cache before the timed read
      state.SkipWithError("the jobs file could not be read");
      break;
    }
    if (fresh) ::malloc_trim(0);
    const auto r0 = clock::now();
    if (!freshread(path, bytes.size())) {
      state.SkipWithError("the jobs file could not be read");
      break;
    }
    const auto r1 = clock::now();
    if (!freshread(path, bytes.size(), bytes.data())) {
      state.SkipWithError("the jobs file could not be read");
      break;
    }
    const auto r2 = clock::now();
    asked = 0;
    {
      jobs::jobscreen s;
      s.Form_Load();
      benchmark::DoNotOptimize(s.n());
    }
    const auto r3 = clock::now();
    readseconds += std::chrono::duration<double>(r1 - r0).count();
    inplaceseconds += std::chrono::duration<double>(r2 - r1).count();
    openseconds += std::chrono::duration<double>(r3 - r2).count();
    pauseseconds += asked + screenpause;
  }
  store::datafilehooks.waitseconds = saved;
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && readseconds > 0) {
    state.counters["open_ms"] = 1000 * openseconds / n;
    state.counters["read_ms"] = 1000 * (fresh ? readseconds : inplaceseconds) / n;
    state.counters["pauses_ms"] = 1000 * pauseseconds / n;
    state.counters["x_read"] = (openseconds - pauseseconds) / (fresh ? readseconds : inplaceseconds);
  }
}
BENCHMARK(BM_OpenJobsScreen)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
