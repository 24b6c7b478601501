// The surface: a fixture document using every operation, saved as PDF and read back with the
// poppler tools; the surface's rules for documents that are not open; the font tables.
#include "printing/surface.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "data/storestate.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/pdfread.h"
#include "printing/ui/FVSP.h"
#include "printing/testpictures.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"

namespace {

using namespace printing;

bool havepoppler() { return std::system("pdftotext -v >/dev/null 2>&1") == 0 && std::system("pdfinfo -v >/dev/null 2>&1") == 0; }

using pdfread::findword;
using pdfword = pdfread::word;

class surfacetest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    resetprinthooks();
    testsupport::headlessprinting();
  }
  void TearDown() override { resetprinthooks(); }
  testsupport::tempdrive drive;
  VSPrinter& v = vsprinter();
};

// Every operation of the surface on three papers.
document fixturedocument(const std::string& bmpfile, const std::string& wmffile) {
  VSPrinter& v = vsprinter();
  v.setpreview(true);
  v.setdocname("Fixture");
  v.setmarginleft(0);
  v.setmargintop(0);
  v.setpagevalue(36, 1);
  printpaperletter();
  v.setorientation(0);
  v.startdoc();
  v.setfontname("Arial");
  v.setfontsize(7.2);
  v.setcurrentx(1440);
  v.setcurrenty(1440);
  v.printtext("Sans72");
  v.setfontname("Courier");
  v.setfontsize(10.5);
  v.setfontbold(true);
  v.setcurrentx(1440);
  v.setcurrenty(2160);
  v.printtext("Mono105bold");
  v.setfontbold(false);
  v.setfontname("roman-8");
  v.setfontsize(14);
  v.setfontitalic(true);
  v.setcurrentx(1440);
  v.setcurrenty(2880);
  v.printtext("Serif14italic");
  v.setfontitalic(false);
  v.setfontname("Arial");
  v.setfontsize(10.5);
  v.setfontunderline(true);
  v.setcurrentx(1440);
  v.setcurrenty(3600);
  v.printtext("Underlined");
  v.setfontunderline(false);
  v.settextcolor(255);
  v.setcurrentx(1440);
  v.setcurrenty(4320);
  v.printtext("RedText");
  v.settextcolor(0);
  // Right-aligned at column 75 (7.5 inches).
  const std::string right = "RightAligned";
  v.setcurrentx(75 * 144 - v.textwidth(right));
  v.setcurrenty(5040);
  v.printtext(right);
  printtextat("CentredAt40", 40, 40, 12, 0);
  v.setfontname("Arial");
  v.setfontsize(12);
  v.settextangle(900);
  v.setcurrentx(720);
  v.setcurrenty(10080);
  v.printtext("Upwards");
  v.settextangle(0);
  for (double w : {0.0, 25.0, 100.0}) {
    v.setpenwidth(w);
    v.drawline(1440, 7200 + w * 4, 8640, 7200 + w * 4);
  }
  v.setpenwidth(0);
  v.drawrectangle(1440, 8000, 4320, 9000);
  v.drawellipse(5000, 8000, 8000, 9000);
  v.drawpicture(platform::loadpicture(bmpfile), 1440, 9500, 1440, 720);
  v.drawpicture(platform::loadpicture(wmffile), 5000, 9500);
  printpaperlegal();
  v.setorientation(1);
  v.newpage();
  v.setfontname("Arial");
  v.setfontsize(10.5);
  v.setcurrentx(1440);
  v.setcurrenty(1440);
  v.printtext("LegalLandscape");
  printpapertabloid();
  v.setorientation(0);
  v.newpage();
  v.setcurrentx(1440);
  v.setcurrenty(1440);
  v.printtext("Tabloid");
  v.enddoc();
  return lastdocument;
}

TEST_F(surfacetest, fixturedocumentreadsbackfromthepdf) {
  drive.write("C:\\PIX\\LOGO.BMP", testpictures::bmpfile(40, 20));
  drive.write("C:\\PIX\\BEND.WMF", testpictures::wmffile());
  const document doc = fixturedocument("C:\\PIX\\LOGO.BMP", "C:\\PIX\\BEND.WMF");
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(doc.pages[0].pictures.size(), 2u);  // both pictures were read
  // The metafile at its own size: the placeable header's 2 x 1 inches.
  EXPECT_DOUBLE_EQ(doc.pages[0].pictures[1].width, 2.0);
  EXPECT_DOUBLE_EQ(doc.pages[0].pictures[1].height, 1.0);
  const std::string dump = doc.textdump();
  EXPECT_NE(dump.find("[line 1440 7300 8640 7300 pen 25]"), std::string::npos) << dump;
  EXPECT_NE(dump.find("--- page 2 ---\n[paper 14 x 8.5 landscape]\nLegalLandscape"), std::string::npos) << dump;
  EXPECT_NE(dump.find("[paper 11 x 17 portrait]"), std::string::npos);
  EXPECT_NE(dump.find("[ellipse 5000 8000 8000 9000 pen 0]"), std::string::npos);

  const std::string pdf = drive.root() + "/fixture.pdf";
  ASSERT_TRUE(savepdf(doc, pdf));
  if (!havepoppler()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
  const std::string info = pdfread::output("pdfinfo -f 1 -l 3 '" + pdf + "'");
  for (const char* size : {R"(Page\s+1 size:\s+612 x 792 pts)", R"(Page\s+2 size:\s+1008 x 612 pts)",
                           R"(Page\s+3 size:\s+792 x 1224 pts)"})
    EXPECT_TRUE(std::regex_search(info, std::regex(size))) << size << "\n" << info;

  const auto pages = pdfread::paperwords(pdf);
  ASSERT_EQ(pages.size(), 3u);
  const std::vector<paperpoint> origins = printedorigins(doc);
  // Every level text stands where the model put it and is as wide as the model measured it.
  for (std::size_t p = 0; p < doc.pages.size(); ++p) {
    for (const textitem& t : doc.pages[p].texts) {
      if (t.angle != 0) continue;
      const pdfword* w = findword(pages[p], t.text);
      ASSERT_NE(w, nullptr) << t.text;
      const double width = textwidthpoints(t.fontname, t.points, t.bold, t.italic, t.text);
      // On the paper the page's positions begin where its origin was printed.
      const double x0 = origins[p].x * 72, y0 = origins[p].y * 72;
      EXPECT_NEAR(w->xmin, x0 + t.x * 72, 0.5) << t.text;
      EXPECT_NEAR(w->xmax - w->xmin, width, 0.5) << t.text;
      // The top of the text's line (pdftotext's box starts at the font's ascent above the
      // baseline) is the y the model holds.
      EXPECT_NEAR(w->ymin, y0 + t.y * 72, 0.5) << t.text;
    }
  }
  const pdfword* right = findword(pages[0], "RightAligned");
  ASSERT_NE(right, nullptr);
  const double x0 = origins[0].x * 72, y0 = origins[0].y * 72;
  EXPECT_NEAR(right->xmax, x0 + 7.5 * 72, 0.5);
  const pdfword* centred = findword(pages[0], "CentredAt40");
  ASSERT_NE(centred, nullptr);
  EXPECT_NEAR((centred->xmin + centred->xmax) / 2, x0 + 4.0 * 72, 0.5);
  // The turned text reads upwards from its starting point: tall and narrow, above y = 7 inches.
  const pdfword* up = findword(pages[0], "Upwards");
  ASSERT_NE(up, nullptr);
  EXPECT_GT(up->ymax - up->ymin, up->xmax - up->xmin);
  EXPECT_NEAR(up->ymax, y0 + 7 * 72, 0.5);
  EXPECT_NEAR(up->ymax - up->ymin, textwidthpoints("Arial", 12, false, false, "Upwards"), 0.5);
}

TEST_F(surfacetest, documentrulesforclosedandreopeneddocuments) {
  // Nothing open: drawing, a new page and an end change nothing and show nothing.
  int shown = 0;
  printhooks.showpreview = [&](const document&) { ++shown; };
  v.printtext("lost");
  v.drawline(0, 0, 100, 100);
  v.newpage();
  v.enddoc();
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(lastdocument.pages.empty());
  EXPECT_EQ(v.pagecount(), 0);
  // A second start drops the open document unprinted.
  v.startdoc();
  v.printtext("counting pass");
  v.newpage();
  v.startdoc();
  v.printtext("printed");
  v.enddoc();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(lastdocument.textdump(), "--- page 1 ---\nprinted\n");
  // Ending twice shows once and leaves the document as it was.
  v.enddoc();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(lastdocument.textdump(), "--- page 1 ---\nprinted\n");
}

TEST_F(surfacetest, printingtextmovesthecurrentxanddirectoutputusesthecurrentprinter) {
  v.startdoc();
  v.setfontname("Courier New");
  v.setfontsize(12);
  v.setcurrentx(1000);
  v.printtext("ABCD");
  // Courier's advance is 0.6 em: 4 x 0.6 x 12 points x 20 twips.
  EXPECT_NEAR(v.currentx(), 1000 + 4 * 0.6 * 12 * 20, 0.5);
  EXPECT_DOUBLE_EQ(v.currentx() - 1000, v.textwidth("ABCD"));
  v.enddoc();
  // Preview off: the ended document goes to the current printer with its copies.
  std::vector<printjob> jobs;
  printhooks.printdirect = [&](const document&, const printjob& j) {
    jobs.push_back(j);
    return true;
  };
  v.setpreview(false);
  v.startdoc();
  v.enddoc();
  EXPECT_TRUE(jobs.empty());  // no printer: kept as lastdocument only
  printhooks.printers = [] { return std::vector<std::string>{"Shop Laser", "Office"}; };
  v.setdevice("Office");
  printcopiesset(3);
  v.startdoc();
  v.enddoc();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "Office");
  EXPECT_EQ(jobs[0].copies, 3);
  EXPECT_TRUE(jobs[0].collate);
  // The PDF file is written whatever the preview switch says: the preview is not shown first.
  bool previewed = false;
  printhooks.showpreview = [&](const document&) { previewed = true; };
  v.setpreview(true);
  v.setdevice(pdfprinter);
  v.startdoc();
  v.enddoc();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1].printer, pdfprinter);
  EXPECT_FALSE(previewed);
  v.setdevice(previewprinter);
  v.startdoc();
  v.enddoc();
  EXPECT_TRUE(previewed);
  EXPECT_EQ(jobs.size(), 2u);
  // A device that refuses copies keeps one, so the printouts' own copies loop prints them.
  keeponecopy = true;
  printcopiesset(3);
  EXPECT_EQ(v.copies(), 1);
}

// The surface keeps its font's metrics between texts: every change of the font's name or
// style, and faces dropped for a new provider, measure in the new font.
TEST_F(surfacetest, textsmeasureinthefontasitisnow) {
  v.startdoc();
  v.setfontsize(10);
  const std::string text = "Wij 0123";
  const auto expectfont = [&](const std::string& name, bool bold, bool italic, const char* step) {
    EXPECT_DOUBLE_EQ(v.textwidth(text), textwidthtwips(name, 10, bold, italic, text)) << step;
    EXPECT_DOUBLE_EQ(v.textheight(), lineheightpoints(name, 10, bold, italic) * 20) << step;
  };
  v.setfontname("Arial");
  expectfont("Arial", false, false, "sans");
  v.setfontname("Courier New");
  expectfont("Courier New", false, false, "name");
  v.setfontbold(true);
  expectfont("Courier New", true, false, "bold");
  v.setfontitalic(true);
  expectfont("Courier New", true, true, "italic");
  v.setfontweight(400);
  expectfont("Courier New", false, true, "weight");
  fontstate f;
  f.name = "Times New Roman";
  f.size = 10;
  f.bold = true;
  v.setfont(f);
  expectfont("Times New Roman", true, false, "whole font");

  struct restore {
    ~restore() { setfaceprovider({}); }
  } restoreprovider;
  const double before = v.textwidth(text);
  setfaceprovider([](fontface, bool, bool, facemetrics& m) {
    m.advance.fill(1);
    return true;
  });
  EXPECT_DOUBLE_EQ(v.textwidth(text), static_cast<double>(text.size()) * 10 * 20);
  v.setcurrentx(0);
  v.printtext(text);
  EXPECT_DOUBLE_EQ(v.currentx(), static_cast<double>(text.size()) * 10 * 20);
  setfaceprovider({});
  EXPECT_DOUBLE_EQ(v.textwidth(text), before);
  v.enddoc();
}

TEST_F(surfacetest, refusedpapersizesbecomeuserdefinedpaper) {
  printhooks.printeraccepts = [](const std::string&, std::int16_t code) { return code == paperletter; };
  printpaperlegal();
  EXPECT_EQ(v.papersize(), paperuser);
  EXPECT_DOUBLE_EQ(v.paperheight(), 14 * 1440);
  printpapertabloid();
  EXPECT_EQ(v.papersize(), paperuser);
  EXPECT_DOUBLE_EQ(v.paperwidth(), 11 * 1440);
  v.setorientation(1);
  EXPECT_DOUBLE_EQ(v.paperwidth(), 17 * 1440);
  printhooks.printeraccepts = [](const std::string&, std::int16_t) { return true; };
  printpaperlegal();
  EXPECT_EQ(v.papersize(), paperlegal);
}

TEST_F(surfacetest, fonttablesmatchqtsownmetrics) {
  const std::string sample = "Wij 0123 #5 @ 12'-6 1/2\" \xB0 \xBD";
  for (const char* name : {"Arial", "Courier New", "roman-8"})
    for (int style = 0; style < 4; ++style) {
      const bool bold = style & 2, italic = style & 1;
      QFont f(familyname(facefor(name)));
      f.setPixelSize(1000);
      f.setBold(bold);
      f.setItalic(italic);
      f.setKerning(false);
      f.setHintingPreference(QFont::PreferNoHinting);
      const QRawFont raw = QRawFont::fromFont(f);
      ASSERT_TRUE(raw.isValid());
      ASSERT_TRUE(raw.familyName().startsWith("Liberation")) << raw.familyName().toStdString();
      const QString text = QString::fromLatin1("Wij 0123 #5 @ 12'-6 1/2\" ") + QChar(0xB0) + ' ' + QChar(0xBD);
      const auto glyphs = raw.glyphIndexesForString(text);
      double qtwidth = 0;
      for (const QPointF& a : raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics)) qtwidth += a.x();
      EXPECT_NEAR(textwidthpoints(name, 1000, bold, italic, sample), qtwidth, 0.5) << name << style;
    }
  EXPECT_EQ(facefor(" COURIER "), fontface::mono);
  EXPECT_EQ(facefor("Roman-8"), fontface::serif);
  EXPECT_EQ(facefor("Helvetica Narrow"), fontface::sans);
}

TEST_F(surfacetest, damagedpicturesarerefusedandnevercrash) {
  const std::string bmp = testpictures::bmpfile(16, 8), wmf = testpictures::wmffile();
  ASSERT_NE(platform::decodepicture(bmp), nullptr);
  ASSERT_NE(platform::decodepicture(wmf), nullptr);
  EXPECT_EQ(platform::decodepicture(bmp.substr(0, bmp.size() - 1)), nullptr);  // pixels cut short
  EXPECT_EQ(platform::decodepicture(wmf.substr(0, 60)), nullptr);                // record runs past the end
  EXPECT_EQ(platform::decodepicture(testpictures::bmpfile(platform::picturemaxside + 1, 1)), nullptr);
  EXPECT_EQ(platform::decodepicture(""), nullptr);
  EXPECT_EQ(platform::loadpicture("C:\\PIX\\MISSING.BMP"), nullptr);
  // Random damage: whatever is accepted still draws.
  QImage canvas(200, 200, QImage::Format_ARGB32);
  std::uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (const std::string* original : {&bmp, &wmf})
    for (int round = 0; round < 400; ++round) {
      std::string b = *original;
      const int changes = 1 + static_cast<int>(next() % 6);
      for (int k = 0; k < changes; ++k) b[next() % b.size()] = static_cast<char>(next() >> 24);
      if (next() % 4 == 0) b.resize(next() % b.size());
      auto pic = platform::decodepicture(b);
      if (!pic) continue;
      page pg;
      pg.addpicture({0.1, 0.1, 1, 1, pic});
      QPainter painter(&canvas);
      renderpage(painter, pg, 96);
    }
}

}  // namespace

namespace {

// "Save PDF..." offers the release and the printout as the file's name, a plain file name
// whatever the release number or title holds; each document carries its own printout's name.
TEST(savepdfname, releaseAndPrintoutMakeAPlainFileName) {
  testsupport::tempdrive drive;
  testsupport::headlessprinting();
  struct nameof {
    const char* release;
    const char* title;
    const char* expected;
  };
  for (const nameof& c : {nameof{"4711-1", "Bar List", "4711-1 Bar List.pdf"},
                          nameof{"  4711-2 ", "Placement List", "4711-2 Placement List.pdf"},
                          nameof{"", "Bar List", "Bar List.pdf"},
                          nameof{"4711-1", "", "4711-1 Printout.pdf"},
                          nameof{"../A/B", "Bar/List", "A B Bar List.pdf"}}) {
    store::stg.currelease.releasenumber = c.release;
    printing::document doc;
    doc.title = c.title;
    EXPECT_EQ(printing::suggestedpdfname(doc), c.expected) << c.release << " / " << c.title;
  }
  printing::VSPrinter& v = printing::vsprinter();
  v.setdocname("Bar List");
  v.startdoc();
  v.enddoc();
  EXPECT_EQ(printing::lastdocument.title, "Bar List");
  v.startdoc();
  v.enddoc();
  EXPECT_EQ(printing::lastdocument.title, "") << "the next document does not take the last one's name";
}

}  // namespace
