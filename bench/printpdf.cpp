// Writing 300 bar list pages (700 texts and 100 boxes each) to a PDF file, one page at a time;
// reports pages per second. And the bar list PDF of a 10,000-line release against a bare
// QPdfWriter writing the same texts and shapes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "barlistrelease.h"
#include "printing/metrics.h"
#include "printing/pages.h"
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

// The bar list of a 10,000-line release as the program makes its PDF file: the list laid out
// into pages (printbarlist, style 1, imperial) and the pages written by savepdf, against a bare
// QPdfWriter drawing the same texts and shapes at the same places with one font per run of
// texts alike and the program's pen for the shapes (what no program can do with less). Without and with a bar list number on every
// page (setup line 37, which the setup file keeps from page to page). layout_ms and pdf_ms split the program's
// time; x_bare is the two over bare_ms, measured in the same iteration.
namespace {

bool barepdf(const printing::document& doc, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(600);
  writer.setPageSize(QPageSize(QPageSize::Letter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  const double dpi = writer.logicalDpiX();
  std::string face;
  double points = 0;
  bool bold = false;
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    const printing::page& p = doc.pages[i];
    if (i > 0) writer.newPage();
    for (const auto& s : p.shapes) {
      // The program's pen: the shape's width, 0 (the thinnest line the device draws) where none.
      QPen pen(Qt::black);
      pen.setWidthF(s.penwidth > 0 ? s.penwidth / 1440 * dpi : 0);
      painter.setPen(pen);
      const QPointF a((p.originx + s.x1) * dpi, (p.originy + s.y1) * dpi);
      const QPointF b((p.originx + s.x2) * dpi, (p.originy + s.y2) * dpi);
      if (s.kind == printing::shapeitem::line) painter.drawLine(a, b);
      else painter.drawRect(QRectF(a, b).normalized());
    }
    for (const auto& t : p.texts) {
      if (t.text.empty()) continue;
      if (t.fontname != face || t.points != points || t.bold != bold) {
        face = t.fontname;
        points = t.points;
        bold = t.bold;
        QFont f(printing::familyname(printing::facefor(face)));  // the face the page model measured
        f.setPointSizeF(points);
        f.setBold(bold);
        f.setKerning(false);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::NoFontMerging));
        painter.setFont(f);
      }
      painter.drawText(QPointF((p.originx + t.x) * dpi, (p.originy + t.y + t.height) * dpi), QString::fromLatin1(t.text.data(), static_cast<qsizetype>(t.text.size())));
    }
  }
  return painter.end();
}

void BM_BarListPdf(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench_printpdf";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  const auto root = std::filesystem::temp_directory_path() / ("trilk-bench-barlistpdf-" + std::to_string(::getpid()));
  benchrelease::setupdrive(root);
  std::vector<store::barline> lines = benchrelease::releaselines();
  const std::string path = (root / "list.pdf").string(), bare = (root / "bare.pdf").string();
  using clock = std::chrono::steady_clock;
  double layout = 0, pdf = 0, reference = 0;
  std::size_t pages = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    benchrelease::printrelease(lines, 1, static_cast<std::int16_t>(state.range(0)));  // bar list numbers or none
    const auto t1 = clock::now();
    if (!printing::savepdf(printing::lastdocument, path)) state.SkipWithError("the PDF was not written");
    const auto t2 = clock::now();
    if (!barepdf(printing::lastdocument, bare)) state.SkipWithError("the bare PDF was not written");
    const auto t3 = clock::now();
    layout += std::chrono::duration<double>(t1 - t0).count();
    pdf += std::chrono::duration<double>(t2 - t1).count();
    reference += std::chrono::duration<double>(t3 - t2).count();
    pages = printing::lastdocument.pages.size();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["layout_ms"] = 1000 * layout / n;
  state.counters["pdf_ms"] = 1000 * pdf / n;
  state.counters["bare_ms"] = 1000 * reference / n;
  state.counters["x_bare"] = reference > 0 ? (layout + pdf) / reference : 0;
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_BarListPdf)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
