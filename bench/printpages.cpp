// A 10,000-line bar list is about 300 pages of 700 texts and 100 boxes: laying them out on the
// surface (target: under half a second for all 300 pages).
#include <benchmark/benchmark.h>

#include <string>

#include "printing/surface.h"

namespace {

void laybarlistpages(printing::VSPrinter& v) {
  v.startdoc();
  v.setfontname("Arial");
  v.setfontsize(7.2);
  for (int p = 0; p < 300; ++p) {
    if (p > 0) v.newpage();
    for (int row = 0; row < 50; ++row) {
      for (int cell = 0; cell < 14; ++cell) {
        const std::string text = cell % 2 ? "12-06" : "A" + std::to_string(row * 14 + cell);
        const double x = (cell * 5.5 + 2) * 144;
        v.setcurrentx(cell % 3 == 0 ? x - v.textwidth(text) : x);
        v.setcurrenty((row * 2 + 10) * 180.0);
        v.printtext(text);
      }
      for (int k = 0; k < 2; ++k) v.drawrectangle(144, (row * 2 + 10) * 180.0 - 90, 11000, (row * 2 + 10) * 180.0 + 270);
    }
  }
}

void BM_layout300pages(benchmark::State& state) {
  for (auto _ : state) {
    printing::VSPrinter v;
    laybarlistpages(v);
    benchmark::DoNotOptimize(v.doc().pages.size());
  }
}
BENCHMARK(BM_layout300pages)->Unit(benchmark::kMillisecond);

}  // namespace
