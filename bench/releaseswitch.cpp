// Switching releases on the detailing screen as the program does it when the detailer picks
// another release: the open one left (its list saved, its drawing saved and closed with its
// backups, the job's lock given up) and the next one opened (the jobs and release files, its
// list into the screen's array, its drawing opened with its load-time copy). The program is
// installed as it starts (installall), on a drive of its own, with one job of two releases: a
// 63-line one whose drawing holds the entities asked for (range 0) and a one-line one with an
// empty drawing. Each iteration switches to the short release and back.
//
// The detailing screen is shown, so the grid's view follows the list as in the program. Two
// runs: with the waits the program asks for (the record layer's, the drawing's) counted apart
// by the program's waiting clock, not slept (/0): work_ms is what the switch does besides them
// one way (the longer of the two), pauses_ms what those waits add to it; and with every wait
// slept as the program sleeps it, the screen painted meanwhile (/1): switch_ms is then what
// the detailer waits for, one way. The goal is work_ms under 250 ms. TRILK_BENCH_WAITS=1 prints
// the waits asked for in each iteration (both ways), in order.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "benchjob.h"
#include "cad/connect/connection.h"
#include "cad/drawing/cadprefs.h"
#include "core/clock.h"
#include "core/state.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "installall.h"
#include "platform/cad.h"
#include "platform/headless/scriptdialogs.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/jobsfile.h"
#include "store/records.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

std::vector<store::barline> barlist(int n) {
  std::vector<store::barline> l(static_cast<std::size_t>(n) + 1);
  const char* const types[] = {"   ", "17 ", "2  ", "T1 ", "   "};
  for (int i = 1; i <= n; ++i) {
    store::barline& b = l[static_cast<std::size_t>(i)];
    b.line = i;
    b.qty = i % 20 + 1;
    b.szgr = core::padright("#" + std::to_string(3 + i % 6), 12);
    b.mark = std::to_string(3 + i % 6) + "A" + std::to_string(i);
    b.typ = types[i % 5];
    if (b.typ == "   ") {
      b.taglen = 480 + 12 * i;
    } else {
      b.dim[1] = 480 + 4 * i;
      b.dim[2] = 96;
      b.dim[3] = b.typ == "T1 " ? 48 : 0;
      b.dim[4] = b.typ == "T1 " ? 96 : 0;
    }
  }
  return l;
}

// The program, installed once, with its drive and the two releases.
struct program {
  fs::path root;
  std::shared_ptr<platform::headless::scriptdialogs> boxes;
  std::unique_ptr<detailing::CADfrmBarlst> screen;
  explicit program(int entities) {
    testsupport::qtapp();
    root = fs::temp_directory_path() / ("trilk_bench_switch_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "c");
    fs::create_directories(root / "d");
    platform::setdrivesroot(root.string());
    settings::gs.cadproductmode = -1;
    installall();
    // In place of the screen's boxes: a new drive's notices and the first drawing's questions
    // take their default answers.
    boxes = std::make_shared<platform::headless::scriptdialogs>();
    boxes->allowunscripted(true);
    platform::setui(boxes);
    detailing::formloadsub();
    detailing::releaseinstance();
    (void)benchjob::writejob("7001", {"7001-1", "7001-2"});
    (void)store::writebarlistfile(store::barlistfullpath("7001-1"), barlist(63));
    (void)store::writebarlistfile(store::barlistfullpath("7001-2"), barlist(1));
    cad::cg.cadtextheight = 4;
    cad::cg.cadtextwidthfactor = 0.9f;
    // The screen asks for a release as it first shows: the short one, whose drawing it makes.
    screen = std::make_unique<detailing::CADfrmBarlst>();
    detailing::screenhooks.askreleasenumber = [](const std::vector<std::string>&) { return std::string("7001-2"); };
    screen->show();
    QCoreApplication::processEvents();
    // The long release's drawing, made by its first open and saved by leaving it.
    detailing::leavingreleasesub();
    detailing::openrelease("7001", "7001-1");
    if (auto doc = cad::cadcurrentdoc()) {
      for (int i = 0; i < entities; ++i) {
        platform::cad::entity e;
        if (i % 2 == 0) {
          e.kind = platform::cad::entitykind::line;
          e.points = {{0.0 + i % 100, 1.0 * (i / 100), 0}, {12.0 + i % 100, 1.0 * (i / 100), 0}};
        } else {
          e.kind = platform::cad::entitykind::text;
          e.points = {{0.0 + i % 100, 0.5 + i / 100, 0}};
          e.text = std::to_string(i % 20 + 1) + "-#5 x 20'-0\"";
          e.height = 1;
        }
        doc->add(e);
      }
      doc->modified = true;
    }
  }
};

double ms(clock_type::time_point a, clock_type::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_ReleaseSwitch(benchmark::State& state) {
  // Made once and kept to the end (its screen goes with the process); its drive is removed at exit.
  static program* p = nullptr;
  if (!p) {
    p = new program(static_cast<int>(state.range(0)));
    static const fs::path root = p->root;
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(root, ec);
    });
  }
  const bool slept = state.range(1) != 0;
  if (slept)
    core::crg.waitingclock.reset();
  else
    core::setwaitingclock();
  double tolong = 0, toshort = 0, pauses = 0;
  for (auto _ : state) {
    core::waitsseen().clear();
    const auto t0 = clock_type::now();
    bool ok = detailing::leavingreleasesub() && detailing::openrelease("7001", "7001-2");
    const auto t1 = clock_type::now();
    ok = ok && detailing::leavingreleasesub() && detailing::openrelease("7001", "7001-1");
    const auto t2 = clock_type::now();
    if (!ok || detailing::dg.curbarlistpath.empty()) {
      state.SkipWithError("a release did not open");
      break;
    }
    toshort += ms(t0, t1);
    tolong += ms(t1, t2);
    const auto& w = core::waitsseen();
    if (std::getenv("TRILK_BENCH_WAITS")) {
      std::string seen;
      for (double x : w) seen += std::to_string(x) + " ";
      std::fprintf(stderr, "waits: %s\n", seen.c_str());
    }
    pauses += 1000 * std::accumulate(w.begin(), w.end(), 0.0) / 2;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["toshort_ms"] = toshort / n;
  state.counters["tolong_ms"] = tolong / n;
  if (slept) {
    state.counters["switch_ms"] = std::max(toshort, tolong) / n;
  } else {
    state.counters["work_ms"] = std::max(toshort, tolong) / n;
    state.counters["pauses_ms"] = pauses / n;
  }
  core::crg.waitingclock.reset();
}
BENCHMARK(BM_ReleaseSwitch)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
