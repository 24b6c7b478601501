// The database mirror's list tables on the embedded SQLite database: a 10,000-line bar list
// written (one transaction, one prepared insert) and read (one query), and a 1,000-job list
// written and read; and the same bar list against SQLite's C interface on the same rows, its
// ratios in x_write and x_read.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/qt/qtdatabase.h"
#include "platform/text.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/jobs.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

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

// --- against SQLite's own C interface on the same rows ---

// A row being filled that keeps its values as SQLite takes them (texts already UTF-8): the
// reference binds these, so its time is SQLite's alone, with no field walk or code-page
// conversion of the program's.
struct plainvalue {
  enum { integer, real, text, none } kind = none;
  std::int64_t i = 0;
  double d = 0;
  std::string t;
};

class plainrow : public store::dbmirror::rowout {
 public:
  std::vector<plainvalue> values;
  bool has(std::string_view) const override { return true; }
  bool set(std::string_view, store::dbmirror::value v) override {
    plainvalue p;
    if (const auto* t = std::get_if<std::string>(&v)) {
      p.kind = plainvalue::text;
      p.t = platform::cp1252toutf8(*t);
    } else if (const auto* i = std::get_if<std::int32_t>(&v)) {
      p.kind = plainvalue::integer;
      p.i = *i;
    } else if (const auto* h = std::get_if<std::int16_t>(&v)) {
      p.kind = plainvalue::integer;
      p.i = *h;
    } else if (const auto* f = std::get_if<float>(&v)) {
      p.kind = plainvalue::real;
      p.d = static_cast<double>(*f);
    }
    values.push_back(std::move(p));
    return true;
  }
  std::string error() const override { return ""; }
};

// The column names the mirror writes for a line, in its order.
class namerow : public store::dbmirror::rowout {
 public:
  std::vector<std::string> names;
  bool has(std::string_view) const override { return true; }
  bool set(std::string_view c, store::dbmirror::value) override {
    names.emplace_back(c);
    return true;
  }
  std::string error() const override { return ""; }
};

void check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

double seconds(clock_type::time_point a, clock_type::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The bar list written and read by the mirror and, on the same database and rows, by SQLite's
// C interface alone (one transaction, one prepared insert bound by position from values made
// beforehand; one query whose values are all fetched as SQLite gives them). x_write
// and x_read are the mirror's time over SQLite's.
void BM_barlistagainstsqlite(benchmark::State& state) {
  setup();
  const auto lines = barlist(static_cast<int>(state.range(0)));
  store::dbmirror::EDBfputahbarlst("BENCH-2", lines);  // the schema is made on first use
  const std::string file = platform::hostpath("C:\\TRILK97\\DATA\\TRILK97EDB.sqlite");
  sqlite3* db = nullptr;
  check(sqlite3_open(file.c_str(), &db), db);
  namerow names;
  core::flag failed = 0;
  store::dbmirror::EDBxrecbarlinefrombarline(names, lines[1], "BENCH-2", failed, 0);
  std::string insert = "INSERT INTO Barlines (";
  for (std::size_t i = 0; i < names.names.size(); ++i) insert += (i ? "," : "") + names.names[i];
  insert += ") VALUES (";
  for (std::size_t i = 0; i < names.names.size(); ++i) insert += i ? ",?" : "?";
  insert += ")";
  // The reference's rows, made before any timing.
  std::vector<std::vector<plainvalue>> plain;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    plainrow row;
    store::dbmirror::EDBxrecbarlinefrombarline(row, lines[i], "BENCH-2", failed, 0);
    plain.push_back(std::move(row.values));
  }
  double mirrorwrite = 0, mirrorread = 0, barewrite = 0, bareread = 0;
  for (auto _ : state) {
    auto t0 = clock_type::now();
    store::dbmirror::EDBfputahbarlst("BENCH-1", lines);
    auto t1 = clock_type::now();
    std::vector<store::barline> back;
    store::dbmirror::EDBfgetahbarlst("BENCH-1", back);
    auto t2 = clock_type::now();
    if (back.size() != lines.size()) state.SkipWithError("lines missing");
    benchmark::DoNotOptimize(back);

    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* del = nullptr;
    check(sqlite3_prepare_v2(db, "DELETE FROM Barlines WHERE releasenumber=? AND bardetest=?", -1, &del, nullptr), db);
    sqlite3_bind_text(del, 1, "BENCH-2", -1, SQLITE_STATIC);
    sqlite3_bind_int(del, 2, 0);
    check(sqlite3_step(del), db);
    sqlite3_finalize(del);
    sqlite3_stmt* ins = nullptr;
    check(sqlite3_prepare_v2(db, insert.c_str(), -1, &ins, nullptr), db);
    for (const std::vector<plainvalue>& r : plain) {
      for (std::size_t c = 0; c < r.size(); ++c) {
        const int at = static_cast<int>(c) + 1;
        const plainvalue& v = r[c];
        switch (v.kind) {
          case plainvalue::integer: sqlite3_bind_int64(ins, at, v.i); break;
          case plainvalue::real: sqlite3_bind_double(ins, at, v.d); break;
          case plainvalue::text: sqlite3_bind_text(ins, at, v.t.data(), static_cast<int>(v.t.size()), SQLITE_STATIC); break;
          case plainvalue::none: sqlite3_bind_null(ins, at); break;
        }
      }
      check(sqlite3_step(ins), db);
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    auto t3 = clock_type::now();
    sqlite3_stmt* sel = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT * FROM Barlines WHERE releasenumber=? AND bardetest=? ORDER BY line, id", -1,
                             &sel, nullptr),
          db);
    sqlite3_bind_text(sel, 1, "BENCH-2", -1, SQLITE_STATIC);
    sqlite3_bind_int(sel, 2, 0);
    // Every value of every row fetched as SQLite gives it (numbers as numbers, texts as their
    // bytes), and nothing else.
    std::size_t rowcount = 0;
    std::int64_t sum = 0;
    const int n = sqlite3_column_count(sel);
    while (sqlite3_step(sel) == SQLITE_ROW) {
      ++rowcount;
      for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(sel, c)) {
          case SQLITE_INTEGER: sum += sqlite3_column_int64(sel, c); break;
          case SQLITE_FLOAT: sum += static_cast<std::int64_t>(sqlite3_column_double(sel, c)); break;
          case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(sel, c);
            const int bytes = sqlite3_column_bytes(sel, c);
            sum += bytes > 0 ? t[0] + bytes : 0;
            break;
          }
          default: break;
        }
      }
    }
    sqlite3_finalize(sel);
    auto t4 = clock_type::now();
    if (rowcount + 1 != lines.size()) state.SkipWithError("bare rows missing");
    benchmark::DoNotOptimize(sum);
    mirrorwrite += seconds(t0, t1);
    mirrorread += seconds(t1, t2);
    barewrite += seconds(t2, t3);
    bareread += seconds(t3, t4);
  }
  sqlite3_close(db);
  using benchmark::Counter;
  state.counters["write_ms"] = Counter(mirrorwrite * 1000, Counter::kAvgIterations);
  state.counters["read_ms"] = Counter(mirrorread * 1000, Counter::kAvgIterations);
  state.counters["sqlite_write_ms"] = Counter(barewrite * 1000, Counter::kAvgIterations);
  state.counters["sqlite_read_ms"] = Counter(bareread * 1000, Counter::kAvgIterations);
  state.counters["x_write"] = barewrite > 0 ? mirrorwrite / barewrite : 0;
  state.counters["x_read"] = bareread > 0 ? mirrorread / bareread : 0;
}
BENCHMARK(BM_barlistagainstsqlite)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
