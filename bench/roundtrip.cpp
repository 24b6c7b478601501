// A whole release round trip as the program runs it: the release opened, every bent line
// recomputed, every line weighed, the list totalled and saved with the durable save, against a
// flushed copy of the same file timed in the same iteration. A shop's sizes: 100, 500 and 2,000
// lines (10,000 and 32,767, the list's limit, shown without a goal), imperial and hard-metric;
// 40% straight bars, 60% bent over 18 bend types, sizes #3 to #11 (10 to 35 in metric). The
// headline lists have a shop's variety (dimensions in 997 steps, hardly two bent lines alike);
// the Repeating ones repeat their bent lines (9 steps). Each open is a first open: the screen's
// array is emptied and its memory given back to the system before it, as in a program that has
// just started.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/leaving/leaving.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/headless/scriptdialogs.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/records.h"
#include "units/sizes.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

struct bent {
  const char* type;
  std::array<std::int32_t, 13> dims;  // quarter-inches, slots 1..12: A B C D E F G J O H K R
};

// Eighteen bend types over the rule families, with dimensions that make their shapes.
const bent bents[] = {
    {"17 ", {0, 480, 96, 0, 0, 0, 0, 48, 0, 0, 0, 0, 0}},
    {"2  ", {0, 240, 480, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"T1 ", {0, 48, 96, 48, 96, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"84 ", {0, 120, 240, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"B8 ", {0, 40, 80, 120, 20, 24, 28, 32, 0, 0, 0, 0, 0}},
    {"T3 ", {0, 0, 0, 0, 0, 0, 0, 48, 0, 192, 0, 48, 0}},
    {"S11", {0, 40, 0, 0, 0, 0, 0, 40, 0, 160, 120, 0, 0}},
    {"T50", {0, 400, 0, 0, 0, 0, 120, 0, 40, 0, 0, 0, 160}},
    {"9FX", {0, 48, 160, 40, 32, 48, 0, 0, 144, 0, 0, 0, 0}},
    {"3D ", {0, 24, 40, 32, 16, 8, 20, 24, 80, 400, 0, 20, 0}},
    {"S4B", {0, 20, 20, 20, 40, 40, 0, 0, 80, 400, 0, 0, 0}},
    {"T99", {0, 0, 192, 48, 480, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"SPR", {0, 48, 144, 12, 0, 0, 0, 0, 48, 0, 160, 240, 0}},
    {"35 ", {0, 400, 40, 0, 0, 40, 0, 0, 48, 0, 0, 0, 0}},
    {"T31", {0, 10, 20, 30, 40, 50, 60, 70, 0, 0, 0, 0, 0}},
    {"28 ", {0, 300, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"11 ", {0, 96, 480, 96, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"4  ", {0, 48, 240, 48, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

const char* const imperialsizes[] = {"3", "4", "5", "6", "7", "8", "9", "10", "11"};
const char* const metricsizes[] = {"10", "15", "20", "25", "30", "35", "10", "15", "20"};

void setunits(bool metric) {
  settings::resetsettings();
  settings::gs.ismetriclengths = metric ? -1 : 0;
  settings::gs.isimperiallengths = metric ? 0 : -1;
  settings::gs.ishardmetricsizes = metric ? -1 : 0;
  materials::resetmaterials();
  const std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
  lines::forgetrememberedsize();
}

// varied: the dimensions run through 997 steps instead of 9, so that hardly two bent lines of
// a list are alike and every line's lengths are worked out.
std::vector<store::barline> release(std::size_t n, bool metric, bool varied = false) {
  std::vector<store::barline> lines(n + 1);  // 1-based
  const std::size_t kinds = sizeof bents / sizeof bents[0];
  const auto length = [metric](std::int32_t quarters) {
    return metric ? static_cast<std::int32_t>(std::lround(quarters * 6.35)) : quarters;
  };
  for (std::size_t i = 1; i <= n; ++i) {
    store::barline& l = lines[i];
    // Runs of a few lines share a size, as bar lists are usually entered.
    const std::size_t k = (i / 5) % 9;
    l.line = static_cast<std::int32_t>(i);
    l.qty = static_cast<std::int32_t>(i % 40 + 1);
    l.szgr = metric ? metricsizes[k] : imperialsizes[k];
    l.mark = std::to_string(k + 3) + "A" + std::to_string(i % 1000);
    l.comment = i % 3 == 0 ? "TOP EACH WAY" : "";
    if (i % 5 < 2) {
      l.taglen = length(480 + static_cast<std::int32_t>(i % 1500));
    } else {
      const bent& b = bents[i % kinds];
      l.typ = b.type;
      for (std::size_t d = 1; d <= 12; ++d)
        l.dim[d] = b.dims[d] == 0 ? 0 : length(b.dims[d] + static_cast<std::int32_t>(i % (varied ? 997 : 9)));
    }
    if (i % 7 == 0) l.fab = "T ";
    if (i % 4 == 0) l.ep = "EP";
  }
  return lines;
}

// Copies the file as the save writes one: into a new file beside the target, flushed to the
// disk when flush is set, then renamed over the target (whose blocks the rename gives back).
void copyfile(const fs::path& from, const fs::path& to, bool flush) {
  const fs::path fresh = to.string() + ".new";
  const int in = ::open(from.c_str(), O_RDONLY);
  const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  std::vector<char> buf(1 << 20);
  for (ssize_t n; (n = ::read(in, buf.data(), buf.size())) > 0;)
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buf.data() + done, static_cast<std::size_t>(n - done));
      if (w <= 0) break;
      done += w;
    }
  if (flush) ::fsync(out);
  ::close(out);
  ::close(in);
  ::rename(fresh.c_str(), to.c_str());
}

double seconds(clock_type::time_point a, clock_type::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The program as a bench: headless dialogs that answer every message, the detailing screen's
// data loaded as at start-up, the drawing stood in for (a list-only release), and one job with
// one release on the drive.
void openprogram(bool metric) {
  auto quiet = std::make_shared<platform::headless::scriptdialogs>();
  quiet->allowunscripted(true);
  platform::setui(quiet);
  static bool hooked = false;
  if (!hooked) {
    detailing::installprogramhooks();
    hooked = true;
  }
  auto& sh = detailing::screenhooks;
  sh.loadcadcompanionfiles = [](const std::string&) {};
  sh.savecadcompanionfiles = [](const std::string&) { return true; };
  sh.openreleasedrawing = [](const std::string&) {};
  sh.savedrawing = [] {};
  sh.closereleasedrawing = [] {};
  sh.cadfeaturenotices = [] {};
  detailing::formloadsub();
  detailing::releaseinstance();
  store::jobrecord job;
  job.jobnumber = core::padright("7001", 8);
  job.szish = metric ? "H" : "I";
  job.lenim = metric ? "M" : "I";
  std::vector<store::jobrecord> jobs(2);
  jobs[1] = job;
  (void)store::writejobfile(jobs);
  store::releaserecord rel;
  rel.jobnumber = job.jobnumber;
  rel.releasenumber = core::padright("7001-1", 12);
  std::vector<store::releaserecord> rels(2);
  rels[1] = rel;
  (void)store::writereleasefile("7001", rels);
  store::stg.curjob = job;
  core::setunitmodesfromjob();
  materials::resetmaterials();
  const std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
  lines::forgetrememberedsize();
}

// A whole release round trip as the program runs it: the release opened on the detailing
// screen (openrelease), every bent line recomputed by the misc menu's "Recompute All Tag
// Lengths" (massageallbentlines) and every line weighed as the row apply weighs an edited
// line, the list totalled (totalalllines) and saved (savebarlst, with its backups). Each
// iteration also times, on the same file, a plain and a flushed copy written as the save
// writes. The pauses the record layer makes around its reads (10 ms each, asked_ms) are slept
// as in the program and timed as slept (pauses_ms): x_wait is what the user waits for
// (trip_ms, the pauses in it) over those pauses plus the flushed copy, the goal 1.2x at 500
// and 2,000 lines; x_flushcopy is the trip's work, its pauses apart, over the flushed copy.
void roundtrip(benchmark::State& state, bool metric, bool varied) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const fs::path root = fs::temp_directory_path() / ("trilk_bench_roundtrip_" + std::to_string(::getpid()));
  fs::create_directories(root / "c");
  platform::setdrivesroot(root.string());
  settings::resetsettings();
  openprogram(metric);
  const std::string path = store::barlistfullpath("7001-1");
  if (path.empty() || !store::writebarlistfile(path, release(n, metric, varied))) {
    state.SkipWithError("the bar list could not be written");
    return;
  }
  const fs::path host = platform::hostpath(path);
  const fs::path copied = host.parent_path() / "COPY.DET";

  double copytotal = 0, flushtotal = 0, triptotal = 0, pausetotal = 0;
  double readtotal = 0, computetotal = 0, recomputetotal = 0, totalstotal = 0, savetotal = 0;
  lines::weighttotals totals;
  std::int16_t bent = 0, entered = 0;
  // The record layer's pauses around its reads of the jobs and release files still wait as
  // the program does; the bench times each as slept, to count them apart: a sleep runs over
  // what it asked for on a busy machine, and the program does no work meanwhile.
  auto waiting = store::datafilehooks.waitseconds;
  double askedtotal = 0;
  store::datafilehooks.waitseconds = [&pausetotal, &askedtotal](double seconds) {
    const auto from = clock_type::now();
    core::waitseconds(static_cast<float>(seconds));
    pausetotal += std::chrono::duration<double>(clock_type::now() - from).count();
    askedtotal += seconds;
  };
  for (auto _ : state) {
    // A first open: no list in the screen's array, its memory back with the system.
    detailing::dg.linearray.clear();
    detailing::dg.linearray.shrink_to_fit();
    ::malloc_trim(0);
    const auto t0 = clock_type::now();
    copyfile(host, copied, false);
    const auto t1 = clock_type::now();
    copyfile(host, copied, true);
    const auto t2 = clock_type::now();

    if (!detailing::openrelease("7001", "7001-1")) state.SkipWithError("the release could not be opened");
    const auto r1 = clock_type::now();
    bent = entered = 0;
    detailing::massageallbentlines(bent, entered);
    const auto rm = clock_type::now();
    for (int i = 1; i <= detailing::dg.n(); ++i) {
      store::barline& l = detailing::dg.linearray[static_cast<std::size_t>(i)];
      l.lineweightlbs = static_cast<std::int32_t>(core::roundhalfeven(lines::lineweight(l)));
    }
    const auto r2 = clock_type::now();
    lines::totalalllines(detailing::dg.linearray, totals, false);
    benchmark::DoNotOptimize(totals.cells.data());
    const auto r3 = clock_type::now();
    if (!detailing::savebarlst(true)) state.SkipWithError("the bar list could not be saved");
    const auto t3 = clock_type::now();
    readtotal += seconds(t2, r1);
    computetotal += seconds(r1, r2);
    recomputetotal += seconds(r1, rm);
    totalstotal += seconds(r2, r3);
    savetotal += seconds(r3, t3);

    copytotal += seconds(t0, t1);
    flushtotal += seconds(t1, t2);
    triptotal += seconds(t2, t3);
    state.SetIterationTime(seconds(t2, t3));
  }
  state.counters["copy_ms"] = benchmark::Counter(copytotal * 1000, benchmark::Counter::kAvgIterations);
  state.counters["flushcopy_ms"] = benchmark::Counter(flushtotal * 1000, benchmark::Counter::kAvgIterations);
  // Where the round trip's time goes.
  state.counters["open_ms"] = benchmark::Counter(readtotal * 1000, benchmark::Counter::kAvgIterations);
  state.counters["compute_ms"] = benchmark::Counter(computetotal * 1000, benchmark::Counter::kAvgIterations);
  // The recompute alone (massageallbentlines), of compute_ms.
  state.counters["recompute_ms"] = benchmark::Counter(recomputetotal * 1000, benchmark::Counter::kAvgIterations);
  state.counters["totals_ms"] = benchmark::Counter(totalstotal * 1000, benchmark::Counter::kAvgIterations);
  state.counters["save_ms"] = benchmark::Counter(savetotal * 1000, benchmark::Counter::kAvgIterations);
  state.counters["pauses_ms"] = benchmark::Counter(pausetotal * 1000, benchmark::Counter::kAvgIterations);
  // The pauses as asked for (four of 10 ms).
  state.counters["asked_ms"] = benchmark::Counter(askedtotal * 1000, benchmark::Counter::kAvgIterations);
  // The trip's work, its asked pauses apart, over the copies.
  state.counters["trip_ms"] = benchmark::Counter(triptotal * 1000, benchmark::Counter::kAvgIterations);
  state.counters["x_copy"] = copytotal > 0 ? (triptotal - pausetotal) / copytotal : 0;
  state.counters["x_flushcopy"] = flushtotal > 0 ? (triptotal - pausetotal) / flushtotal : 0;
  state.counters["x_wait"] = flushtotal + pausetotal > 0 ? triptotal / (flushtotal + pausetotal) : 0;
  store::datafilehooks.waitseconds = waiting;
  state.counters["bentlines"] = bent;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
  detailing::dg.curbarlistpath.clear();
  detailing::releaseinstance();
  std::error_code ec;
  fs::remove_all(root, ec);
}

// The headline: a list with a shop's variety, hardly two bent lines alike.
void BM_RoundTripImperial(benchmark::State& state) { roundtrip(state, false, true); }
void BM_RoundTripMetric(benchmark::State& state) { roundtrip(state, true, true); }
BENCHMARK(BM_RoundTripImperial)->Arg(100)->Arg(500)->Arg(2000)->Arg(10000)->Arg(32767)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripMetric)->Arg(100)->Arg(500)->Arg(2000)->Arg(10000)->Arg(32767)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same trip over a list that repeats its bent lines (18 shapes in 9 steps of each size).
void BM_RoundTripImperialRepeating(benchmark::State& state) { roundtrip(state, false, false); }
void BM_RoundTripMetricRepeating(benchmark::State& state) { roundtrip(state, true, false); }
BENCHMARK(BM_RoundTripImperialRepeating)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTripMetricRepeating)->Arg(500)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The process's resident memory in KB now (peak set to it first), or its peak since then.
double residentkb(bool now) {
  if (now) {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
  }
  std::ifstream status("/proc/self/status");
  const std::string key = now ? "VmRSS:" : "VmHWM:";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size()));
  return 0;
}

// The two readers of a release side by side on the same 10,000-line file: the lines alone,
// and the lines with the header into the current job and release, as opening a release does.
// Each reads into the same array it read into before, as a screen holding its list does.
void readers(benchmark::State& state, bool withheader, bool fresh) {
  const fs::path root = fs::temp_directory_path() / ("trilk_bench_readers_" + std::to_string(::getpid()));
  fs::create_directories(root / "c" / "lists");
  platform::setdrivesroot(root.string());
  setunits(false);
  const std::string path = "C:\\LISTS\\REL1.DET";
  if (!store::writebarlistfile(path, release(static_cast<std::size_t>(state.range(0)), false))) {
    state.SkipWithError("the bar list could not be written");
    return;
  }
  std::vector<store::barline> lines(2);
  double peak = 0;
  for (auto _ : state) {
    double before = 0;
    if (fresh) {
      state.PauseTiming();
      lines.assign(2, store::barline{});
      lines.shrink_to_fit();
      ::malloc_trim(0);
      before = residentkb(true);
      state.ResumeTiming();
    }
    const bool ok = withheader ? store::readbarlistwithheader(path, lines).ok : store::readbarlistlines(path, lines).ok;
    if (!ok) state.SkipWithError("the bar list could not be read");
    benchmark::DoNotOptimize(lines.data());
    if (fresh) peak = std::max(peak, residentkb(false) - before);
  }
  // A first read's peak memory over the list's lines: the array alone is about 1,100 bytes a
  // line; the file's bytes held whole beside it would add 500.
  if (fresh) state.counters["peak_bytes_per_line"] = peak * 1024 / static_cast<double>(state.range(0));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
  std::error_code ec;
  fs::remove_all(root, ec);
}

void BM_ReadLines(benchmark::State& state) { readers(state, false, false); }
void BM_ReadWithHeader(benchmark::State& state) { readers(state, true, false); }
void BM_ReadLinesFresh(benchmark::State& state) { readers(state, false, true); }
void BM_ReadWithHeaderFresh(benchmark::State& state) { readers(state, true, true); }
BENCHMARK(BM_ReadLines)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWithHeader)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesFresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWithHeaderFresh)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
