// Reading and writing lengths: a million typed feet-inch and metric texts parsed, a million
// lengths formatted, the work of loading, checking and showing a very large bar list.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "units/lengths.h"
#include "data/settingsstate.h"

namespace {

// Times the length parser and formatter over a million values per pass, in imperial and metric.
// The text builders make their input before the timed loop, and parseall and formatall each serve
// both units through a flag. Results are summed and handed to DoNotOptimize so that the compiler
// cannot drop the calls.
constexpr std::size_t count = 1000000;

// The forms people type, mixed: feet-inches with and without a quarter, whole feet, the
// field as it is shown.
std::vector<std::string> feetinchtexts() {
  std::vector<std::string> texts;
  texts.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t feet = static_cast<std::int32_t>(i % 60);
    std::int32_t inches = static_cast<std::int32_t>(i % 12);
    // The index picks the form, so the four kinds alternate evenly: 8 gives "8-081" (two inch
    // digits, then the quarter digit), 13 gives "13-1", 2 gives "2", and 3 gives the formatter's
    // own text for length 4.
    switch (i % 4) {
      case 0: texts.push_back(std::to_string(feet) + "-" + (inches < 10 ? "0" : "") + std::to_string(inches) + "1"); break;
      case 1: texts.push_back(std::to_string(feet) + "-" + std::to_string(inches)); break;
      case 2: texts.push_back(std::to_string(feet)); break;
      default: texts.push_back(core::formatlengthinunit(static_cast<std::int32_t>(i % 4800) + 1, core::flagtrue)); break;
    }
  }
  return texts;
}

std::vector<std::string> metrictexts() {
  std::vector<std::string> texts;
  texts.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Odd indexes give whole numbers and even ones decimals: 1 gives "2", 1234 gives "14.234". The
    // fraction is not zero-padded, so 1006 gives "6.6".
    if (i % 2) texts.push_back(std::to_string(i % 20000 + 1));
    else texts.push_back(std::to_string(i % 20) + "." + std::to_string(i % 1000));
  }
  return texts;
}

void parseall(benchmark::State& state, const std::vector<std::string>& texts, core::flag imperial) {
  settings::resetsettings();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const auto& t : texts) {
      // The parser gets a modifiable copy, so the shared texts stay the same for every pass; the
      // copying is part of the measured time.
      std::string s = t;
      sum += core::parselengthinunit(s, imperial);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void BM_ParseFeetInches(benchmark::State& state) {
  // Static, so the texts are built once even when the library calls this function again to settle
  // its iteration count.
  static const auto texts = feetinchtexts();
  parseall(state, texts, core::flagtrue);
}

void BM_ParseMetric(benchmark::State& state) {
  static const auto texts = metrictexts();
  parseall(state, texts, core::flagfalse);
}

void formatall(benchmark::State& state, core::flag imperial) {
  settings::resetsettings();
  for (auto _ : state) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < count; ++i) {
      // Lengths cycle through 1 to 20000, each formatted 50 times a pass; zero is never among
      // them.
      chars += core::formatlengthinunit(static_cast<std::int32_t>(i % 20000) + 1, imperial).size();
    }
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void BM_FormatFeetInches(benchmark::State& state) { formatall(state, core::flagtrue); }
void BM_FormatMetric(benchmark::State& state) { formatall(state, core::flagfalse); }

}  // namespace

BENCHMARK(BM_ParseFeetInches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseMetric)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatFeetInches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatMetric)->Unit(benchmark::kMillisecond);
