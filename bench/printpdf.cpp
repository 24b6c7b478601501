// Writing 300 bar list pages (700 texts and 100 boxes each) to a PDF file, one page at a time;
// reports pages per second. And the bar list PDF of a 10,000-line release against a bare
// QPdfWriter writing the same texts and shapes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QFont>
#include <QGlyphRun>
#include <QPageLayout>
#include <QRawFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "barlistrelease.h"
#include "platform/text.h"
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
// QPdfWriter that draws what the program draws: the same page layouts, each text of printable
// ASCII as one glyph run of the font's own glyphs and advances (others through drawText), a
// font, pen or colour given only when it changes, the shapes with the program's pen. Its file
// is the program's byte for byte (the dates apart), which the bench checks once; no program can
// write that file with less. Without and with a bar list number on every page (setup line 37,
// which the setup file keeps from page to page). layout_ms and pdf_ms split the program's
// time; x_bare is the two over bare_ms, measured in the same iteration.
namespace {

QColor rgb(std::int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

QString text1252(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }

// One font of the texts with its glyph run: the glyph and advance (1/64 dot) of every printable
// ASCII byte, taken from the font the painter resolved.
struct barefont {
  std::string name;
  double points = 0;
  bool bold = false, italic = false, underline = false, strikethrough = false;
  QFont font;
  double ascent = 0;
  bool made = false, ok = false;
  QGlyphRun run;
  std::array<quint32, 128> glyph{};
  std::array<int, 128> advance{};
};

void makeglyphs(barefont& f, const QFont& resolved) {
  f.made = true;
  const QRawFont raw = QRawFont::fromFont(resolved);
  constexpr int count = 0x7F - 0x20;
  QChar chars[count];
  for (int c = 0; c < count; ++c) chars[c] = QChar(static_cast<char16_t>(c + 0x20));
  quint32 glyphs[count];
  QPointF advances[count];
  int made = count;
  if (!raw.glyphIndexesForChars(chars, count, glyphs, &made) || made != count ||
      !raw.advancesForGlyphIndexes(glyphs, advances, count))
    return;
  for (int c = 0; c < count; ++c) {
    if (glyphs[c] == 0) return;
    f.glyph[static_cast<std::size_t>(c + 0x20)] = glyphs[c];
    f.advance[static_cast<std::size_t>(c + 0x20)] = static_cast<int>(std::lround(advances[c].x() * 64));
  }
  f.run.setRawFont(raw);
  f.ok = true;
}

bool barepdf(const printing::document& doc, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setTitle(text1252(doc.title));
  writer.setCreator("TrilkCAD");
  writer.setResolution(600);
  if (doc.pages.empty()) return QPainter(&writer).end();
  const std::vector<printing::paperpoint> origins = printing::printedorigins(doc);
  writer.setPageLayout(printing::pagelayoutfor(doc.pages[0]));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  const double dpi = writer.logicalDpiX();
  std::deque<barefont> fonts;
  std::vector<quint32> indexes;
  std::vector<QPointF> positions;
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    const printing::page& p = doc.pages[i];
    if (i > 0) {
      writer.setPageLayout(printing::pagelayoutfor(p));
      if (!writer.newPage()) return false;
    }
    const double ox = origins[i].x * dpi, oy = origins[i].y * dpi;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    for (const auto& b : p.boxes)
      painter.fillRect(QRectF(b.x * dpi + ox, b.y * dpi + oy, b.width * dpi, b.height * dpi), rgb(b.fill));
    const barefont* current = nullptr;
    bool pen = false;
    std::int32_t pencolour = 0;
    double penwidth = 0;
    const auto draw = [&](const printing::textitem& t, double x, double y) {
      if (t.charstep > 0) {
        for (std::size_t k = 0; k < t.text.size(); ++k)
          painter.drawText(QPointF(x + static_cast<double>(k) * t.charstep * dpi, y), text1252(t.text.substr(k, 1)));
      } else {
        painter.drawText(QPointF(x, y), text1252(t.text));
      }
    };
    const auto text = [&](const printing::textitem& t) {
      if (t.text.empty()) return;
      barefont* f = nullptr;
      for (barefont& b : fonts)
        if (b.points == t.points && b.bold == t.bold && b.italic == t.italic && b.underline == t.underline &&
            b.strikethrough == t.strikethrough && b.name == t.fontname) {
          f = &b;
          break;
        }
      if (!f) {
        f = &fonts.emplace_back();
        f->name = t.fontname;
        f->points = t.points;
        f->bold = t.bold;
        f->italic = t.italic;
        f->underline = t.underline;
        f->strikethrough = t.strikethrough;
        f->font = printing::printfontfor(t);  // the program's font for the text
        f->ascent = printing::ascentpoints(t.fontname, t.points, t.bold, t.italic);
      }
      const double baseline = f->ascent / 72 * dpi;
      if (t.angle != 0 || t.underline || t.strikethrough) {
        painter.save();
        painter.setFont(f->font);
        painter.setPen(rgb(t.color));
        painter.translate(t.x * dpi + ox, t.y * dpi + oy);
        if (t.angle != 0) painter.rotate(-t.angle / 10.0);
        draw(t, 0, baseline);
        painter.restore();
        return;
      }
      if (f != current) {
        painter.setFont(f->font);
        current = f;
      }
      if (!pen || pencolour != t.color) {
        painter.setPen(rgb(t.color));
        pen = true;
        pencolour = t.color;
        penwidth = 1;
      }
      const double x = t.x * dpi + ox, y = t.y * dpi + oy + baseline;
      bool plain = t.charstep <= 0;
      for (const char c : t.text) plain = plain && c >= 0x20 && c <= 0x7E;
      if (plain && !f->made) makeglyphs(*f, painter.font());
      if (!plain || !f->ok) return draw(t, x, y);
      const std::size_t n = t.text.size();
      indexes.resize(n);
      positions.resize(n);
      int at = static_cast<int>(x * 64);
      const double base = static_cast<double>(static_cast<int>(y * 64)) / 64;
      for (std::size_t k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(t.text[k]);
        indexes[k] = f->glyph[c];
        positions[k] = QPointF(static_cast<double>(at) / 64, base);
        at += f->advance[c];
      }
      f->run.setRawData(indexes.data(), positions.data(), static_cast<int>(n));
      painter.drawGlyphRun(QPointF(0, 0), f->run);
    };
    const auto shape = [&](const printing::shapeitem& s) {
      const double width = s.penwidth > 0 ? s.penwidth / 1440 * dpi : 0;
      if (!pen || pencolour != s.color || penwidth != width) {
        QPen q(rgb(s.color));
        q.setWidthF(width);
        painter.setPen(q);
        pen = true;
        pencolour = s.color;
        penwidth = width;
      }
      const QPointF a(s.x1 * dpi + ox, s.y1 * dpi + oy), b(s.x2 * dpi + ox, s.y2 * dpi + oy);
      if (s.kind == printing::shapeitem::line) painter.drawLine(a, b);
      else if (s.kind == printing::shapeitem::rectangle) painter.drawRect(QRectF(a, b).normalized());
      else painter.drawEllipse(QRectF(a, b).normalized());
    };
    if (p.order.size() == p.texts.size() + p.shapes.size() + p.pictures.size()) {
      for (const std::uint32_t o : p.order) {
        const std::size_t k = o & 0x3FFFFFFF;
        if ((o >> 30) == printing::page::textkind) text(p.texts[k]);
        else if ((o >> 30) == printing::page::shapekind) shape(p.shapes[k]);
      }
    } else {
      for (const auto& s : p.shapes) shape(s);
      for (const auto& t : p.texts) text(t);
    }
    painter.restore();
  }
  return painter.end();
}

// The file's bytes without its creation and modification dates and its document id, which
// differ from one writing to the next.
std::string undated(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto blank = [&bytes](const std::string& key, const std::string& ends) {
    for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + key.size())) {
      std::size_t end = bytes.find_first_of(ends, at + key.size());
      if (end == std::string::npos) end = bytes.size();
      bytes.erase(at + key.size(), end - at - key.size());
    }
  };
  for (const char* key : {"CreationDate", "ModDate", "CreateDate>", "ModifyDate>", "MetadataDate>"}) blank(key, "/<\n");
  blank("uuid:", "<\"'\n");
  blank("/ID", "]");
  return bytes;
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
  bool compared = false;
  std::int64_t iteration = 0;
  for (auto _ : state) {
    const auto t0 = clock::now();
    benchrelease::printrelease(lines, 1, static_cast<std::int16_t>(state.range(0)));  // bar list numbers or none
    const auto t1 = clock::now();
    // The two writers take turns going first, so that neither gains from the memory the other
    // has just given back.
    const bool barefirst = iteration++ % 2 == 1;
    double written = 0, referenced = 0;
    for (int k = 0; k < 2; ++k) {
      const auto from = clock::now();
      if ((k == 0) == barefirst) {
        if (!barepdf(printing::lastdocument, bare)) state.SkipWithError("the bare PDF was not written");
        referenced = std::chrono::duration<double>(clock::now() - from).count();
      } else {
        if (!printing::savepdf(printing::lastdocument, path)) state.SkipWithError("the PDF was not written");
        written = std::chrono::duration<double>(clock::now() - from).count();
      }
    }
    if (!compared) {
      compared = true;
      if (undated(path) != undated(bare)) state.SkipWithError("the bare PDF is not the program's");
    }
    const double laidout = std::chrono::duration<double>(t1 - t0).count();
    layout += laidout;
    pdf += written;
    reference += referenced;
    pages = printing::lastdocument.pages.size();
    state.SetIterationTime(laidout + written);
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
// Four iterations a repetition, so that one slow write of the PDF writer does not make a
// repetition's figure.
BENCHMARK(BM_BarListPdf)->Arg(0)->Arg(1)->Iterations(4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
