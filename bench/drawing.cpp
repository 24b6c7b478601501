// The drawing's DXF file: a drawing of callouts (a leader, its text with the program's extended
// data, the bar as a polyline and a line) saved with the program's save and opened with its
// reader, at a shop's sizes (2,000 and 20,000 entities; 100,000 shown without a goal). Each
// iteration also writes the same bytes as the save writes a drawing: into a new file, flushed
// to the disk and renamed over the last copy (flushedwrite_ms), and once without the flush
// (write_ms). x_flushedwrite and x_open are the save's and the open's time over the flushed
// write; the goal is 3x for both at 20,000 entities. BM_DrawingSaveOpenForeign does the same
// with a fifth of the entities of kinds the program keeps as another CAD program wrote them
// (splines, hatches), written back group by group.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/cad.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;
using namespace platform::cad;

double seconds(clock_type::time_point a, clock_type::time_point b) { return std::chrono::duration<double>(b - a).count(); }

document drawing(int entities) {
  document d;
  d.addlayer("REBAR").color = 1;
  d.addlayer("TEXT").color = 3;
  d.registerapp("TrilkCAD");
  for (int i = 0; d.order().size() < static_cast<std::size_t>(entities); ++i) {
    const double x = (i % 100) * 60.0, y = (i / 100) * 40.0;
    entity ld;
    ld.kind = entitykind::leader;
    ld.layer = "TEXT";
    ld.points = {{x, y, 0}, {x + 10, y + 10, 0}, {x + 20, y + 10, 0}};
    ld.arrowsize = 0.18;
    d.add(ld);
    entity t;
    t.kind = entitykind::text;
    t.layer = "TEXT";
    t.points = {{x + 21, y + 9, 0}};
    t.height = 4;
    t.text = "3-#5 x 20'-0\" B" + std::to_string(i);
    t.xdata["TrilkCAD"] = {{1000, "L" + std::to_string(i), 0}, {1070, "", 3}};
    d.add(t);
    entity pl;
    pl.kind = entitykind::lwpolyline;
    pl.layer = "REBAR";
    pl.points = {{x, y - 5, 0}, {x + 40, y - 5, 0}, {x + 40, y - 15, 0}, {x + 45, y - 15, 0}};
    pl.bulges = {0, 0.41421356, 0, 0};
    pl.constantwidth = 0.25;
    d.add(pl);
    d.add([&] {
      entity l;
      l.kind = entitykind::line;
      l.layer = "REBAR";
      l.points = {{x, y - 20, 0}, {x + 50, y - 20, 0}};
      return l;
    }());
  }
  return d;
}

// Kinds the program does not draw but keeps, as another CAD program writes them (R2000).
const char* const foreigntext =
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nSPLINE\n  5\n2F0\n330\n1F\n100\nAcDbEntity\n  8\nREBAR\n100\nAcDbSpline\n210\n0.0\n220\n0.0\n230\n1.0\n"
    " 70\n8\n 71\n3\n 72\n8\n 73\n4\n 74\n0\n 42\n1e-10\n 43\n1e-10\n"
    " 40\n0.0\n 40\n0.0\n 40\n0.0\n 40\n0.0\n 40\n1.0\n 40\n1.0\n 40\n1.0\n 40\n1.0\n"
    " 10\n0.0\n 20\n0.0\n 30\n0.0\n 10\n10.0\n 20\n20.0\n 30\n0.0\n"
    " 10\n30.0\n 20\n10.0\n 30\n0.0\n 10\n40.0\n 20\n40.0\n 30\n0.0\n"
    "  0\nHATCH\n  5\n2F1\n330\n1F\n100\nAcDbEntity\n  8\nTEXT\n 62\n2\n100\nAcDbHatch\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    "210\n0.0\n220\n0.0\n230\n1.0\n  2\nSOLID\n 70\n1\n 71\n0\n 91\n1\n 92\n3\n 72\n0\n 73\n1\n 93\n4\n"
    " 10\n0.0\n 20\n0.0\n 10\n5.0\n 20\n0.0\n 10\n5.0\n 20\n5.0\n 10\n0.0\n 20\n5.0\n 97\n0\n"
    " 75\n1\n 76\n1\n 98\n0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// The drawing with every fifth entity one of the kept kinds, moved along as the others are.
document withforeign(int entities) {
  document kept;
  if (!opendxftext(foreigntext, "C:\\DWG\\FOREIGN.DXF", kept) || kept.count() != 2) return drawing(entities);
  document d = drawing(entities * 4 / 5);
  for (int i = 0; d.count() < static_cast<std::size_t>(entities); ++i) {
    entity e = *kept.inorder()[static_cast<std::size_t>(i % 2)];
    e.handle.clear();
    d.add(std::move(e));
  }
  return d;
}

// The bytes into a new file beside the copy, flushed when asked, then renamed over the copy: the
// work of a save's write, whose rename gives the old file's blocks back.
double onewrite(const fs::path& file, const std::string& bytes, bool flush) {
  const fs::path fresh = file.string() + ".new";
  const auto a = clock_type::now();
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return 0;
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  if (flush) ::fsync(fd);
  ::close(fd);
  const bool renamed = ::rename(fresh.c_str(), file.c_str()) == 0;
  const auto b = clock_type::now();
  return n == static_cast<ssize_t>(bytes.size()) && renamed ? seconds(a, b) : 0;
}

void saveopen(benchmark::State& state, const document& d) {
  const fs::path root = fs::temp_directory_path() / ("trilk_bench_drawing_" + std::to_string(::getpid()));
  fs::create_directories(root / "c" / "dwg");
  platform::setdrivesroot(root.string());
  const std::string path = "C:\\DWG\\J100-1.DXF";
  double save = 0, open = 0, write = 0, flushed = 0, bytes = 0;
  for (auto _ : state) {
    const auto t0 = clock_type::now();
    if (!savedxf(d, path)) state.SkipWithError("the save failed");
    const auto t1 = clock_type::now();
    document back;
    if (!opendxf(path, back) || back.order().size() != d.order().size()) state.SkipWithError("the open failed");
    const auto t2 = clock_type::now();
    const std::string text = dxftext(d);
    bytes = static_cast<double>(text.size());
    write += onewrite(root / "c" / "dwg" / "COPY.DXF", text, false);
    flushed += onewrite(root / "c" / "dwg" / "COPY.DXF", text, true);
    save += seconds(t0, t1);
    open += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  state.counters["save_ms"] = benchmark::Counter(save * 1000, benchmark::Counter::kAvgIterations);
  state.counters["open_ms"] = benchmark::Counter(open * 1000, benchmark::Counter::kAvgIterations);
  state.counters["write_ms"] = benchmark::Counter(write * 1000, benchmark::Counter::kAvgIterations);
  state.counters["flushedwrite_ms"] = benchmark::Counter(flushed * 1000, benchmark::Counter::kAvgIterations);
  state.counters["MB"] = bytes / 1e6;
  state.counters["x_write"] = write > 0 ? save / write : 0;
  state.counters["x_flushedwrite"] = flushed > 0 ? save / flushed : 0;
  state.counters["x_open"] = flushed > 0 ? open / flushed : 0;
  std::error_code ec;
  fs::remove_all(root, ec);
}

void BM_DrawingSaveOpen(benchmark::State& state) { saveopen(state, drawing(static_cast<int>(state.range(0)))); }
void BM_DrawingSaveOpenForeign(benchmark::State& state) { saveopen(state, withforeign(static_cast<int>(state.range(0)))); }

}  // namespace

BENCHMARK(BM_DrawingSaveOpen)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DrawingSaveOpen)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawingSaveOpenForeign)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

namespace {

// The drawing's text alone, as the save makes it before its one write.
void BM_DrawingText(benchmark::State& state) {
  const document d = drawing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::string text = dxftext(d);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}

}  // namespace

BENCHMARK(BM_DrawingText)->Arg(20000)->Unit(benchmark::kMillisecond);

namespace {

// The drawing's text read into a document, as the open does after its one read of the file.
void BM_DrawingReadText(benchmark::State& state) {
  const std::string text = dxftext(drawing(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    document back;
    if (!opendxftext(text, "C:\\DWG\\J100-1.DXF", back)) state.SkipWithError("the read failed");
    benchmark::DoNotOptimize(back.count());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}

}  // namespace

BENCHMARK(BM_DrawingReadText)->Arg(20000)->Unit(benchmark::kMillisecond);
