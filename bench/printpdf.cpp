// Writing 300 bar list pages (700 texts and 100 boxes each) to a PDF file, one page at a time;
// reports pages per second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <string>

#include "printing/surface.h"
#include "printing/ui/FVSP.h"

namespace {

printing::document barlistpages(int pages) {
  printing::VSPrinter v;
  v.startdoc();
  v.setfontname("Arial");
  v.setfontsize(7.2);
  for (int p = 0; p < pages; ++p) {
    if (p > 0) v.newpage();
    for (int row = 0; row < 50; ++row) {
      for (int cell = 0; cell < 14; ++cell) {
        v.setcurrentx((cell * 5.5 + 2) * 144);
        v.setcurrenty((row * 2 + 10) * 180.0);
        v.printtext("A" + std::to_string(row * 14 + cell));
      }
      for (int k = 0; k < 2; ++k) v.drawrectangle(144, (row * 2 + 10) * 180.0 - 90, 11000, (row * 2 + 10) * 180.0 + 270);
    }
  }
  return v.doc();
}

void BM_pdf300pages(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench_printpdf";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  const printing::document doc = barlistpages(300);
  const std::string path = "/tmp/bench_printpdf.pdf";
  for (auto _ : state) benchmark::DoNotOptimize(printing::savepdf(doc, path));
  state.counters["pages/s"] = benchmark::Counter(300.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  std::remove(path.c_str());
}
BENCHMARK(BM_pdf300pages)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
