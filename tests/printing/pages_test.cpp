// The page model, the text-file printout and the preview's PDF output.
#include "printing/pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/ui/FVSP.h"
#include "settings/prefscreens.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using namespace printing;

QApplication& app() { return testsupport::qtapp(); }

std::vector<std::string> numbered(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
  return v;
}

TEST(textfilelayout, sixlinestotheinchandfullpagesgoon) {
  auto doc = layouttextlines(numbered(130), "t", false, false, 1, 9999);
  // Ten printable inches a page: 60 lines.
  ASSERT_EQ(doc.pages.size(), 3u);
  EXPECT_EQ(doc.pages[0].texts.size(), 60u);
  EXPECT_EQ(doc.pages[2].texts.size(), 10u);
  EXPECT_DOUBLE_EQ(doc.pages[0].texts[6].y - doc.pages[0].texts[0].y, 1.0);
  EXPECT_EQ(doc.pages[1].texts[0].text, "line 61");
}

TEST(textfilelayout, formfeedstartsapagebeforethenextprintedline) {
  std::vector<std::string> lines = {"a", "b", "\f", "", "c", "d\f", "e", "\f"};
  auto doc = layouttextlines(lines, "t", false, false, 1, 9999);
  EXPECT_EQ(doc.textdump(), "--- page 1 ---\na\nb\n--- page 2 ---\nc\nd\n--- page 3 ---\ne\n");
  // The page limit stops the printout.
  EXPECT_EQ(layouttextlines(lines, "t", false, false, 1, 2).pages.size(), 2u);
}

TEST(textfilelayout, bandsfromthefirstshadedlineoneverypage) {
  std::vector<std::string> lines = numbered(9);
  lines.insert(lines.begin() + 5, "\f");
  auto doc = layouttextlines(lines, "t", false, true, 3, 9999);
  ASSERT_EQ(doc.pages.size(), 2u);
  // Page 1 holds lines 1..5: bands on its lines 3 and 5; page 2 lines 6..9: band on its 3.
  ASSERT_EQ(doc.pages[0].boxes.size(), 2u);
  EXPECT_DOUBLE_EQ(doc.pages[0].boxes[0].y, doc.pages[0].texts[2].y);
  EXPECT_DOUBLE_EQ(doc.pages[0].boxes[1].y, doc.pages[0].texts[4].y);
  EXPECT_EQ(doc.pages[1].boxes.size(), 1u);
  EXPECT_TRUE(layouttextlines(lines, "t", false, false, 3, 9999).pages[0].boxes.empty());
}

TEST(textfileprintout, cancelledprinterdialogprintsnothing) {
  testsupport::tempdrive drive;
  resetprinthooks();
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "one\r\ntwo\r\n");
  testsupport::scripteddialogs dialogs;
  dialogs->expectmsgbox("Do you want to continue ?", platform::resyes)
      .expectmsgbox("Do you want to continue ?", platform::resyes)
      .expectmsgbox("Do you want to continue ?", platform::resyes);
  std::vector<std::string> shown;
  printhooks.printerdialog = [](printerdialogbox& box) { box.cancel(); };
  printhooks.showpreview = [&](const document& d) { shown.push_back(d.title); };
  printtextfile(false, -1, 6, "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "Printout Setup File", 9999);
  EXPECT_TRUE(shown.empty());
  printhooks.printerdialog = [](printerdialogbox& box) { box.okay(); };
  printtextfile(false, -1, 6, "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "Printout Setup File", 9999);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(lastdocument.textdump(), "--- page 1 ---\none\ntwo\n");
  // The preference screens reach the same printout once it is installed for them.
  installsettingshooks();
  settings::prefscreenhooks.printtextfile(false, 0, 6, "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT", "Again", 9999);
  EXPECT_EQ(shown.back(), "Again");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  settings::resetprefscreenhooks();
  resetprinthooks();
}

TEST(printpreview, savespagesaspdfthattextcanbereadfrom) {
  app();
  testsupport::tempdrive drive;
  auto doc = layouttextlines({"SETUP FILE PRINTOUT", "\f", "second page text"}, "Printout Setup File",
                             false, true, 1, 9999);
  FVSP preview(doc);
  EXPECT_NE(preview.findChild<QPushButton*>("cmdSavepdf"), nullptr);
  preview.showpage(2);
  EXPECT_EQ(preview.currentpage(), 2);
  const std::string pdf = drive.root() + "/out.pdf";
  ASSERT_TRUE(savepdf(doc, pdf));
  const std::string txt = drive.root() + "/out.txt";
  if (std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "pdftotext not available";
  std::ifstream in(txt);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_NE(s.str().find("SETUP FILE PRINTOUT"), std::string::npos);
  EXPECT_NE(s.str().find("\f"), std::string::npos);  // two pages
  EXPECT_NE(s.str().find("second page text"), std::string::npos);
}


// The text objects of a PDF's pages in order, as the writer put them: each text's fill colour,
// then its font and size and every glyph with its step from the one before (the lines from BT
// to ET). Fonts are named by the order they first appear in, so two files compare alike.
std::vector<std::string> pdftextobjects(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto object = [&](const std::string& number) {
    const std::size_t at = pdf.find("\n" + number + " 0 obj\n");
    return at == std::string::npos ? std::string() : pdf.substr(at, pdf.find("endobj", at) - at);
  };
  std::vector<std::string> out;
  std::map<std::string, std::string> fonts;
  const QRegularExpression contents(R"(/Type /Page\n(?:.*\n)*?/Contents (\d+) 0 R)");
  const QString text = QString::fromLatin1(pdf.data(), static_cast<qsizetype>(pdf.size()));
  for (auto m = contents.globalMatch(text); m.hasNext();) {
    const std::string obj = object(m.next().captured(1).toStdString());
    const std::size_t from = obj.find("stream\n") + 7, to = obj.rfind("endstream");
    if (from < 7 || to == std::string::npos || to < from) continue;
    // The page's stream is zlib data; qUncompress wants its length first, which it takes as a start.
    QByteArray packed(4, '\0');
    packed[0] = '\x01';  // 16 MB
    packed += QByteArray(obj.data() + from, static_cast<qsizetype>(to - from));
    std::istringstream page(qUncompress(packed).toStdString());
    std::string colour, current;
    bool inside = false;
    for (std::string line; std::getline(page, line);) {
      if (line.find(" scn") != std::string::npos) colour = line;
      if (line == "BT") {
        inside = true;
        current = colour + "\n";
      } else if (line == "ET") {
        inside = false;
        out.push_back(current);
      } else if (inside) {
        static const QRegularExpression font(R"(^/F(\d+) )");
        if (const auto f = font.match(QString::fromStdString(line)); f.hasMatch()) {
          const std::string n = f.captured(1).toStdString();
          if (!fonts.count(n)) fonts[n] = std::to_string(fonts.size());
          line = "/F" + fonts[n] + line.substr(static_cast<std::size_t>(f.capturedLength()) - 1);
        }
        current += line + "\n";
      }
    }
  }
  return out;
}

// The renderer tells the painter only what changes between texts and writes texts of plain
// characters as glyphs without shaping them: the PDF still holds every text as QPainter::
// drawText writes it at its place, font and colour (fonts taken up, changed and taken up again,
// colours changed by rules between texts, a new page, characters that are not plain, a turned
// and an underlined text in the run).
TEST(printpreview, pdfholdseverytextasdrawtextwritesit) {
  app();
  testsupport::tempdrive drive;
  std::string plain;
  for (int c = 0x20; c < 0x7F; ++c) plain += static_cast<char>(c);
  struct fontuse {
    const char* name;
    double points;
    bool bold, italic;
  };
  const fontuse fonts[] = {{"Arial", 7.2, false, false}, {"Arial", 10.5, true, false},  {"Courier New", 9, false, true},
                           {"Times New Roman", 12, true, true}, {"Arial", 7.2, false, false}, {"Times New Roman", 8.25, false, false}};
  const std::int32_t colours[] = {0, 0x0000FF, 0xFF0000, 0};
  document doc;
  doc.pages.resize(2);
  double y = 0.3;
  int k = 0;
  for (const fontuse& f : fonts)
    for (std::size_t at = 0; at < plain.size(); at += 24, ++k) {
      page& pg = doc.pages[k < 12 ? 0 : 1];
      textitem t;
      t.x = 0.3 + 0.0137 * k;  // places that fall between the writer's 1/64 dots
      t.y = y += 0.2337;
      t.text = plain.substr(at, 24);
      t.fontname = f.name;
      t.points = f.points;
      t.bold = f.bold;
      t.italic = f.italic;
      t.color = colours[k % 4];
      if (k == 5) t.text = "Gr\xF6\xDF" "e 5\xB0 \x80 1\t2";  // not plain: shaped as before
      if (k == 7) t.angle = 900;
      if (k == 9) t.underline = true;
      pg.addtext(t);
      if (k % 3 == 0) pg.addshape({shapeitem::line, 0.3, y + 0.2, 7, y + 0.2, k % 2 ? 0.0 : 10.0, colours[(k + 1) % 4]});
      if (k == 11) y = 0.3;
    }
  const std::string saved = drive.root() + "/saved.pdf", drawn = drive.root() + "/drawn.pdf";
  ASSERT_TRUE(savepdf(doc, saved));

  // The same texts, each with its own font and pen, by drawText at the place the page gives it.
  {
    QPdfWriter writer(QString::fromStdString(drawn));
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    const double dpi = writer.logicalDpiX();
    const std::vector<paperpoint> origins = printedorigins(doc);
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
      if (p > 0) writer.newPage();
      const double ox = origins[p].x * dpi, oy = origins[p].y * dpi;
      for (const textitem& t : doc.pages[p].texts) {
        QFont f(familyname(facefor(t.fontname)));
        f.setPointSizeF(t.points);
        f.setBold(t.bold);
        f.setItalic(t.italic);
        f.setUnderline(t.underline);
        f.setKerning(false);
        f.setHintingPreference(QFont::PreferNoHinting);
        f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::NoFontMerging));
        painter.save();
        painter.setFont(f);
        painter.setPen(QColor(t.color & 0xff, (t.color >> 8) & 0xff, (t.color >> 16) & 0xff));
        const double baseline = ascentpoints(t.fontname, t.points, t.bold, t.italic) / 72 * dpi;
        const QString s = QString::fromLatin1(t.text.data(), static_cast<qsizetype>(t.text.size()))
                              .replace(QChar(0x80), QChar(0x20AC));
        if (t.angle != 0 || t.underline) {
          painter.translate(t.x * dpi + ox, t.y * dpi + oy);
          painter.rotate(-t.angle / 10.0);
          painter.drawText(QPointF(0, baseline), s);
        } else {
          painter.drawText(QPointF(t.x * dpi + ox, t.y * dpi + oy + baseline), s);
        }
        painter.restore();
      }
    }
  }
  const std::vector<std::string> got = pdftextobjects(saved), want = pdftextobjects(drawn);
  ASSERT_GE(want.size(), doc.pages[0].texts.size() + doc.pages[1].texts.size());
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "text object " << i;
}

// A PDF that cannot be written whole (the disk full: here the file size limit, at nothing,
// 4 KB and 64 KB of room) fails and leaves the PDF that stood under the name byte for byte,
// with no part file beside it.
TEST(printpreview, afailedpdfsavekeepstheolderpdf) {
  app();
  testsupport::tempdrive drive;
  const std::string pdf = drive.root() + "/older.pdf";
  {
    auto small = layouttextlines(numbered(10), "older", false, false, 1, 9999);
    ASSERT_TRUE(savepdf(small, pdf));
  }
  std::string older;
  {
    std::ifstream in(pdf, std::ios::binary);
    older.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(older.size(), 100u);
  // Many pages, so the new PDF is far larger than any room left.
  const auto big = layouttextlines(numbered(6000), "newer", false, false, 1, 9999);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldsignal = std::signal(SIGXFSZ, SIG_IGN);
  for (const rlim_t room : {rlim_t{0}, rlim_t{4096}, rlim_t{65536}}) {
    rlimit limit = old;
    limit.rlim_cur = room;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool saved = savepdf(big, pdf);
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved) << room;
    std::ifstream in(pdf, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), older) << room;
    std::vector<std::string> names;
    for (const auto& f : std::filesystem::directory_iterator(drive.root()))
      if (f.is_regular_file()) names.push_back(f.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"older.pdf"}) << room;
  }
  std::signal(SIGXFSZ, oldsignal);
  EXPECT_TRUE(savepdf(big, pdf));
  std::ifstream in(pdf, std::ios::binary);
  const std::string newer(std::istreambuf_iterator<char>(in), {});
  EXPECT_GT(newer.size(), 65536u);
  EXPECT_EQ(newer.substr(newer.size() - 6, 5), "%%EOF");
}

}  // namespace
