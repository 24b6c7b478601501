// Packing and unpacking bar lists: 100,000 bar lines to one buffer and back, the work of
// writing and reading a large bar list file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/pack.h"
#include "store/records.h"

namespace {

// Both benchmarks draw on the same generated list and walk it from 1 to linecount. Packing times
// the filling of a new string in each iteration, while unpacking times only the reading of a
// buffer filled once beforehand.
constexpr std::size_t linecount = 100000;

std::vector<store::barline> samplelines() {
  // Slot 0 stays a default record and is never packed.
  std::vector<store::barline> lines(linecount + 1);  // 1-based
  for (std::size_t i = 1; i <= linecount; ++i) {
    store::barline& l = lines[i];
    l.line = static_cast<std::int32_t>(i);
    l.qty = static_cast<std::int32_t>(i % 50 + 1);
    l.szgr = "5 GR60";
    l.mark = "5A" + std::to_string(i % 1000);
    l.typ = "17";
    l.taglen = 1200 + static_cast<std::int32_t>(i % 400);
    l.dim[1] = 48;
    l.dim[2] = 960;
    l.comment = "TOP EACH WAY";
    l.estmult = 1;
  }
  return lines;
}

void BM_PackBarLines(benchmark::State& state) {
  const auto lines = samplelines();
  for (auto _ : state) {
    std::string out;
    // Reserved at barlinesize bytes a line, inside the timed loop, so the allocation counts in the
    // result.
    out.reserve(linecount * store::barlinesize);
    core::packer p(out);
    for (std::size_t i = 1; i <= linecount; ++i) store::pack(lines[i], p);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * linecount));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * linecount * store::barlinesize));
}
BENCHMARK(BM_PackBarLines)->Unit(benchmark::kMillisecond);

void BM_UnpackBarLines(benchmark::State& state) {
  const auto lines = samplelines();
  std::string bytes;
  core::packer p(bytes);
  for (std::size_t i = 1; i <= linecount; ++i) store::pack(lines[i], p);
  // Declared outside the loop, so later iterations unpack over records that are already filled.
  std::vector<store::barline> back(linecount + 1);
  for (auto _ : state) {
    // A new unpacker for each pass over the same bytes.
    core::unpacker u(bytes);
    for (std::size_t i = 1; i <= linecount; ++i) store::unpack(u, back[i]);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * linecount));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * linecount * store::barlinesize));
}
BENCHMARK(BM_UnpackBarLines)->Unit(benchmark::kMillisecond);

}  // namespace
