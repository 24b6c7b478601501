#include "printing/ui/FVSP.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>

#include "core/text.h"
#include "data/storestate.h"
#include "platform/files.h"
#include "platform/text.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "printing/ui/frmPrinterdialogbox.h"
#include "platform/qt/wmfplayer.h"

namespace printing {

QPageLayout pagelayoutfor(const page& p) {
  QPageSize size;
  switch (p.papersize) {
    case paperlegal: size = QPageSize(QPageSize::Legal); break;
    case papertabloid: size = QPageSize(QPageSize::Tabloid); break;
    case paperletter: size = QPageSize(QPageSize::Letter); break;
    default: {
      const double w = p.orientation == 1 ? p.paperheight : p.paperwidth;
      const double h = p.orientation == 1 ? p.paperwidth : p.paperheight;
      size = QPageSize(QSizeF(w, h), QPageSize::Inch, "User", QPageSize::ExactMatch);
    }
  }
  return QPageLayout(size, p.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// Texts draw in design metrics with kerning off, as the page model measures them.
QFont printfontfor(const textitem& t) {
  QFont f(familyname(facefor(t.fontname)));
  f.setPointSizeF(t.points);
  f.setBold(t.bold);
  f.setItalic(t.italic);
  f.setUnderline(t.underline);
  f.setStrikeOut(t.strikethrough);
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::NoFontMerging));
  return f;
}

namespace {

QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
QColor rgbcolor(std::int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// One printer for the run, so the choices of the print dialog are kept between printouts.
QPrinter& sharedprinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

// The page model's Windows-1252 bytes as the UTF-16 Qt draws, one table look-up a byte rather
// than through UTF-8 and back for every text (the table is made by that same conversion).
const std::array<char16_t, 256>& cp1252table() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
      const QString one = qs(std::string(1, static_cast<char>(c)));
      t[static_cast<std::size_t>(c)] = one.isEmpty() ? char16_t(0) : one.at(0).unicode();
    }
    return t;
  }();
  return table;
}

QString qtext(std::string_view bytes) {
  const auto& table = cp1252table();
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* d = out.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) d[i] = QChar(table[static_cast<unsigned char>(bytes[i])]);
  return out;
}

// The font's own glyph and advance (1/64 dot) of every plain byte, on the device drawn on; not
// ok when the font could not give them (its texts are then drawn as any other).
struct plainglyphs {
  QGlyphRun run;  // holds the raw font
  std::array<quint32, 256> glyph{};
  std::array<int, 256> advance{};
  bool ok = false;
};

// One font of the texts (face, size and style), built once per document with the distance from
// its line's top to its baseline.
struct textfont {
  std::string name;
  double points = 0;
  bool bold = false, italic = false, underline = false, strikethrough = false;
  QFont font;
  double ascentpoints = 0;
  std::unique_ptr<plainglyphs> glyphs;  // made on the first plain text drawn
  bool fits(const textitem& t) const {
    return points == t.points && bold == t.bold && italic == t.italic && underline == t.underline &&
           strikethrough == t.strikethrough && name == t.fontname;
  }
};

// The fonts stay where they were made while more are added: the renderer knows the painter's
// font by its address.
class textfonts {
 public:
  textfont& operator()(const textitem& t) {
    if (last_ && last_->fits(t)) return *last_;
    for (textfont& f : fonts_)
      if (f.fits(t)) return *(last_ = &f);
    fonts_.push_back({t.fontname, t.points, t.bold, t.italic, t.underline, t.strikethrough, printfontfor(t),
                      ascentpoints(t.fontname, t.points, t.bold, t.italic), nullptr});
    return *(last_ = &fonts_.back());
  }

 private:
  std::deque<textfont> fonts_;
  textfont* last_ = nullptr;
};

// Draws one page's items, telling the painter only what changes from one item to the next: a
// page's texts come in long runs of one font and colour, and on a PDF each pen or transform the
// painter is given writes a new graphics state into the page, which took as long as the text.
// Items are placed on the paper directly (the page's origin added to each), so a level text
// needs no transform of its own. A text keeps the pen before it when that pen has
// the text's colour: a text is filled in its pen's colour, the width is for lines. A turned,
// underlined or struck-through text is drawn with its own font, pen and transform inside a
// save and restore, which gives the painter back as this renderer knows it.
class pagerenderer {
 public:
  pagerenderer(QPainter& painter, double dpi, paperpoint origin, textfonts& fonts)
      : painter_(painter), dpi_(dpi), ox_(origin.x * dpi), oy_(origin.y * dpi), fonts_(fonts),
        plainglyphs_(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf) {}

  void box(const boxitem& b) {
    painter_.fillRect(QRectF(b.x * dpi_ + ox_, b.y * dpi_ + oy_, b.width * dpi_, b.height * dpi_), rgbcolor(b.fill));
  }

  void text(const textitem& t) {
    if (t.text.empty()) return;
    textfont& f = fonts_(t);
    const double baseline = f.ascentpoints / 72 * dpi_;
    if (t.angle != 0 || t.underline || t.strikethrough) {
      painter_.save();
      painter_.setFont(f.font);
      painter_.setPen(rgbcolor(t.color));
      painter_.translate(t.x * dpi_ + ox_, t.y * dpi_ + oy_);
      if (t.angle != 0) painter_.rotate(-t.angle / 10.0);
      drawstring(t, 0, baseline);
      painter_.restore();
      return;
    }
    if (&f != font_) {
      painter_.setFont(f.font);
      font_ = &f;
    }
    if (pen_ != solidpen || pencolor_ != t.color) {
      painter_.setPen(rgbcolor(t.color));
      pen_ = solidpen;
      pencolor_ = t.color;
      penwidth_ = textpenwidth;
    }
    const double x = t.x * dpi_ + ox_, y = t.y * dpi_ + oy_ + baseline;
    if (plainglyphs_ && t.charstep <= 0 && isplain(t.text) && drawplain(f, t.text, x, y)) return;
    drawstring(t, x, y);
  }

  void shape(const shapeitem& s) {
    const double width = s.penwidth > 0 ? s.penwidth / 1440 * dpi_ : 0;
    if (pen_ != solidpen || pencolor_ != s.color || penwidth_ != width) {
      QPen pen(rgbcolor(s.color));
      pen.setWidthF(width);
      painter_.setPen(pen);
      pen_ = solidpen;
      pencolor_ = s.color;
      penwidth_ = width;
    }
    const QPointF a(s.x1 * dpi_ + ox_, s.y1 * dpi_ + oy_), b(s.x2 * dpi_ + ox_, s.y2 * dpi_ + oy_);
    if (s.kind == shapeitem::line) painter_.drawLine(a, b);
    else if (s.kind == shapeitem::rectangle) painter_.drawRect(QRectF(a, b).normalized());
    else painter_.drawEllipse(QRectF(a, b).normalized());
  }

  // A picture plays its own drawing commands under the page's transform; the painter is put
  // back afterwards to what it was.
  void picture(const pictureitem& p) {
    if (!p.pic) return;
    painter_.save();
    painter_.translate(ox_, oy_);
    const QRectF target(p.x * dpi_, p.y * dpi_, p.width * dpi_, p.height * dpi_);
    if (p.pic->kind == platform::picture::wmf) {
      platform::qt::playwmf(painter_, *p.pic, target,
                            [](const std::string& face) { return QString(familyname(facefor(face))); });
    } else {
      QImage img = QImage::fromData(reinterpret_cast<const uchar*>(p.pic->bytes.data()),
                                    static_cast<int>(p.pic->bytes.size()), "BMP");
      if (!img.isNull()) painter_.drawImage(target, img);
    }
    painter_.restore();
  }

 private:
  // The pen a text would get: QPen's own width.
  static constexpr double textpenwidth = 1;
  enum penstate { nopen, solidpen };

  void drawstring(const textitem& t, double x, double y) {
    if (t.charstep > 0) {
      const double step = t.charstep * dpi_;
      for (std::size_t i = 0; i < t.text.size(); ++i)
        painter_.drawText(QPointF(x + static_cast<double>(i) * step, y), qtext(std::string_view(t.text).substr(i, 1)));
    } else {
      painter_.drawText(QPointF(x, y), qtext(t.text));
    }
  }

  // A text of plain bytes (printable ASCII) shapes to one glyph per byte, the font's own, each
  // after the one before by its advance: the printouts' fonts have no ligatures or contextual
  // forms among these, and kerning is off. So on a PDF such a text goes to the page as glyphs
  // straight away, as QPainter::drawText would put them there after shaping it: the start cut
  // to whole 1/64 dots as drawText cuts it, then the advances added. Shaping was most of the
  // time a text took; the PDF is the same.
  static bool isplain(const std::string& text) {
    for (const char c : text)
      if (c < 0x20 || c > 0x7E) return false;
    return true;
  }

  bool drawplain(textfont& f, const std::string& text, double x, double y) {
    if (!f.glyphs) f.glyphs = makeplainglyphs(painter_.font());
    plainglyphs& g = *f.glyphs;
    if (!g.ok) return false;
    const std::size_t n = text.size();
    indexes_.resize(n);
    positions_.resize(n);
    int at = static_cast<int>(x * 64);
    const double baseline = static_cast<double>(static_cast<int>(y * 64)) / 64;
    for (std::size_t i = 0; i < n; ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      indexes_[i] = g.glyph[c];
      positions_[i] = QPointF(static_cast<double>(at) / 64, baseline);
      at += g.advance[c];
    }
    g.run.setRawData(indexes_.data(), positions_.data(), static_cast<int>(n));
    painter_.drawGlyphRun(QPointF(0, 0), g.run);
    return true;
  }

  // From the font the painter holds, which is the font resolved for its device.
  static std::unique_ptr<plainglyphs> makeplainglyphs(const QFont& font) {
    auto g = std::make_unique<plainglyphs>();
    const QRawFont raw = QRawFont::fromFont(font);
    QChar chars[0x7F - 0x20];
    for (int c = 0x20; c < 0x7F; ++c) chars[c - 0x20] = QChar(static_cast<char16_t>(c));
    constexpr int count = 0x7F - 0x20;
    quint32 glyphs[count];
    QPointF advances[count];
    int made = count;
    if (!raw.glyphIndexesForChars(chars, count, glyphs, &made) || made != count ||
        !raw.advancesForGlyphIndexes(glyphs, advances, count))
      return g;
    // A byte the font has no glyph for would be drawn by another font after shaping: such a
    // font's texts all go through drawText.
    for (int i = 0; i < count; ++i)
      if (glyphs[i] == 0) return g;
    for (int i = 0; i < count; ++i) {
      g->glyph[static_cast<std::size_t>(0x20 + i)] = glyphs[i];
      g->advance[static_cast<std::size_t>(0x20 + i)] = static_cast<int>(std::lround(advances[i].x() * 64));
    }
    g->run.setRawFont(raw);
    g->ok = true;
    return g;
  }

  QPainter& painter_;
  const double dpi_, ox_, oy_;
  textfonts& fonts_;
  const textfont* font_ = nullptr;  // none set yet on this page
  const bool plainglyphs_;  // texts of plain bytes go as glyphs (a PDF)
  std::vector<quint32> indexes_;
  std::vector<QPointF> positions_;
  penstate pen_ = nopen;
  std::int32_t pencolor_ = 0;
  double penwidth_ = 0;
};

void renderpage(QPainter& painter, const page& p, double dpi, paperpoint origin, textfonts& fonts) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::NoBrush);
  pagerenderer r(painter, dpi, origin, fonts);
  for (const auto& b : p.boxes) r.box(b);
  p.foreachitem([&](page::itemkind kind, std::size_t i) {
    if (kind == page::textkind) r.text(p.texts[i]);
    else if (kind == page::shapekind) r.shape(p.shapes[i]);
    else r.picture(p.pictures[i]);
  });
  painter.restore();
}

bool renderall(const document& doc, QPagedPaintDevice& device, int from, int to) {
  if (doc.pages.empty()) {
    // An empty document still makes a valid file of one blank page.
    QPainter painter(&device);
    return painter.end();
  }
  from = std::max(from, 1);
  to = std::min(to, static_cast<int>(doc.pages.size()));
  if (from > to) return false;
  const std::vector<paperpoint> origins = printedorigins(doc);
  device.setPageLayout(pagelayoutfor(doc.pages[static_cast<std::size_t>(from - 1)]));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  textfonts fonts;
  for (int i = from; i <= to; ++i) {
    const page& p = doc.pages[static_cast<std::size_t>(i - 1)];
    if (i > from) {
      device.setPageLayout(pagelayoutfor(p));
      if (!device.newPage()) return false;
    }
    renderpage(painter, p, device.logicalDpiX(), origins[static_cast<std::size_t>(i - 1)], fonts);
  }
  return painter.end();
}

}  // namespace

void renderpage(QPainter& painter, const page& p, double dpi) { renderpage(painter, p, dpi, printedorigin(p)); }

void renderpage(QPainter& painter, const page& p, double dpi, paperpoint origin) {
  textfonts fonts;
  renderpage(painter, p, dpi, origin, fonts);
}

bool savepdf(const document& doc, const std::string& hostpath) {
  // The PDF is made in memory and written as one checked replacement of the file: a save that
  // fails (a full disk) leaves the PDF that stood under the name whole and no part file.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return false;
    QPdfWriter writer(&buffer);
    writer.setTitle(qs(doc.title));
    writer.setCreator("TrilkCAD");
    writer.setResolution(600);
    if (!renderall(doc, writer, 1, static_cast<int>(doc.pages.size()))) return false;
  }
  return platform::writehostfile(hostpath, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))).ok;
}

bool printdocument(const document& doc, QPrinter& printer) {
  printer.setFullPage(true);
  printer.setDocName(qs(doc.title));
  int from = 1, to = static_cast<int>(doc.pages.size());
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = printer.fromPage();
    to = std::min(to, printer.toPage());
  }
  return renderall(doc, printer, from, to);
}

FVSP::FVSP(const document& doc, QWidget* parent) : QDialog(parent), doc_(doc), origins_(printedorigins(doc_)) {
  setObjectName("FVSP");
  setWindowTitle(qs(doc.title.empty() ? std::string("Print Preview") : doc.title));
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* prev = new QPushButton("< Previous", this);
  prev->setObjectName("cmdPrevious");
  auto* next = new QPushButton("Next >", this);
  next->setObjectName("cmdNext");
  pagelabel_ = new QLabel(this);
  pagelabel_->setObjectName("lblPage");
  auto* print = new QPushButton("&Print...", this);
  print->setObjectName("cmdPrint");
  auto* pdf = new QPushButton("Save P&DF...", this);
  pdf->setObjectName("cmdSavepdf");
  auto* close = new QPushButton("&Close", this);
  close->setObjectName("cmdClose");
  buttons->addWidget(prev);
  buttons->addWidget(pagelabel_);
  buttons->addWidget(next);
  buttons->addStretch();
  buttons->addWidget(print);
  buttons->addWidget(pdf);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  auto* scroll = new QScrollArea(this);
  view_ = new QLabel(scroll);
  view_->setObjectName("pageview");
  scroll->setWidget(view_);
  scroll->setWidgetResizable(false);
  scroll->setAlignment(Qt::AlignHCenter);
  layout->addWidget(scroll, 1);
  connect(prev, &QPushButton::clicked, this, [this] { showpage(page_ - 1); });
  connect(next, &QPushButton::clicked, this, [this] { showpage(page_ + 1); });
  connect(print, &QPushButton::clicked, this, &FVSP::cmdPrint_Click);
  connect(pdf, &QPushButton::clicked, this, &FVSP::cmdSavepdf_Click);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  close->setDefault(true);
  close->setFocus();
  // A page at full size is taller than most screens: the window takes what the screen leaves
  // (no more than a 1366 x 768 screen holds, title bar and task bar included) and the page
  // scrolls inside it.
  QRect room(0, 0, 1366, 768);
  if (const QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen()) room &= s->availableGeometry();
  resize(std::min(900, room.width() - 16), std::min(1000, room.height() - 48));
  showpage(1);
}

QString FVSP::pagetext() const { return pagelabel_->text(); }

// Only the page shown is drawn, so long documents open at once.
void FVSP::showpage(int n) {
  const int count = static_cast<int>(doc_.pages.size());
  page_ = std::clamp(n, 1, std::max(1, count));
  const double dpi = 96;
  double w = doc_.paperwidth, h = doc_.paperheight;
  if (count > 0) {
    w = doc_.pages[static_cast<std::size_t>(page_ - 1)].paperwidth;
    h = doc_.pages[static_cast<std::size_t>(page_ - 1)].paperheight;
  }
  QPixmap pix(static_cast<int>(std::lround(w * dpi)), static_cast<int>(std::lround(h * dpi)));
  pix.fill(Qt::white);
  if (count > 0) {
    QPainter painter(&pix);
    renderpage(painter, doc_.pages[static_cast<std::size_t>(page_ - 1)], pix.logicalDpiX(),
               origins_[static_cast<std::size_t>(page_ - 1)]);
  }
  view_->setPixmap(pix);
  view_->resize(pix.size());
  pagelabel_->setText(QString("Page %1 of %2").arg(page_).arg(count));
}

void FVSP::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_PageDown: showpage(page_ + 1); return;
    case Qt::Key_PageUp: showpage(page_ - 1); return;
    case Qt::Key_Home:
      if (e->modifiers() & Qt::ControlModifier) { showpage(1); return; }
      break;
    case Qt::Key_End:
      if (e->modifiers() & Qt::ControlModifier) { showpage(static_cast<int>(doc_.pages.size())); return; }
      break;
    default: break;
  }
  QDialog::keyPressEvent(e);
}

void FVSP::cmdPrint_Click() {
  QPrinter& printer = sharedprinter();
  const std::string device = vsprinter().device();
  if (!device.empty() && device != pdfprinter && device != previewprinter) printer.setPrinterName(qs(device));
  printer.setCopyCount(vsprinter().copies());
  printer.setCollateCopies(vsprinter().collate());
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, std::max(1, static_cast<int>(doc_.pages.size())));
  if (dialog.exec() != QDialog::Accepted) return;
  if (!printdocument(doc_, printer))
    QMessageBox::warning(this, "Print", "The document could not be printed.");
}

void FVSP::cmdSavepdf_Click() { savepdfas(doc_, this); }

std::string suggestedpdfname(const document& doc) {
  // The release and the printout, each kept to letters, digits and a few marks, so that the
  // name is a plain file name whatever a release number or title holds.
  const auto plain = [](const std::string& text) {
    std::string out;
    for (const char c : text) {
      const auto u = static_cast<unsigned char>(c);
      if (std::isalnum(u) || c == '-' || c == '_' || c == '.') out += c;
      else if (!out.empty() && out.back() != ' ') out += ' ';
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
    while (!out.empty() && (out.front() == ' ' || out.front() == '.')) out.erase(out.begin());
    return out;
  };
  const std::string release = plain(core::trimvariant(store::stg.currelease.releasenumber));
  const std::string printout = plain(doc.title.empty() ? std::string("Printout") : doc.title);
  return (release.empty() ? printout : release + " " + printout) + ".pdf";
}

bool savepdfas(const document& doc, QWidget* parent) {
  QFileDialog dialog(parent, "Save PDF", QString(), "PDF files (*.pdf)");
  dialog.setObjectName("savepdfdialog");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix("pdf");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.selectFile(QString::fromStdString(platform::cp1252toutf8(suggestedpdfname(doc))));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  QString name = dialog.selectedFiles().front();
  if (!name.endsWith(".pdf", Qt::CaseInsensitive)) name += ".pdf";
  if (savepdf(doc, name.toStdString())) return true;
  QMessageBox::warning(parent, "Save PDF", "The file " + name + " could not be written.");
  return false;
}

void installprintpreview() {
  printhooks.printerdialog = [](printerdialogbox& box) {
    frmPrinterdialogbox dialog(box, QApplication::activeWindow());
    dialog.exec();
  };
  printhooks.showpreview = [](const document& doc) {
    FVSP preview(doc, QApplication::activeWindow());
    preview.exec();
  };
  printhooks.printers = [] {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(platform::utf8tocp1252(n.toStdString()));
    names.push_back(pdfprinter);
    names.push_back(previewprinter);
    return names;
  };
  // Without an installed printer the document goes to the preview, from where it prints or
  // becomes a PDF file.
  printhooks.defaultprinter = [] {
    const std::string name = platform::utf8tocp1252(QPrinterInfo::defaultPrinterName().toStdString());
    if (!name.empty()) return name;
    return std::string(QPrinterInfo::availablePrinterNames().isEmpty() ? previewprinter : "");
  };
  printhooks.printeraccepts = [](const std::string& name, std::int16_t code) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(qs(name));
    if (info.isNull() || code == paperuser) return true;
    const QPageSize::PageSizeId id = code == paperlegal     ? QPageSize::Legal
                                     : code == papertabloid ? QPageSize::Tabloid
                                                            : QPageSize::Letter;
    const auto sizes = info.supportedPageSizes();
    if (sizes.isEmpty()) return true;
    return std::any_of(sizes.begin(), sizes.end(), [&](const QPageSize& s) { return s.id() == id; });
  };
  printhooks.printablemargins = [](const std::string& name, std::int16_t code, std::int16_t orientation) {
    // Asking a printer for its margins goes through its driver: once per printer and paper.
    static std::map<std::tuple<std::string, std::int16_t, std::int16_t>, printablearea> known;
    const auto key = std::make_tuple(name, code, orientation);
    if (const auto found = known.find(key); found != known.end()) return found->second;
    printablearea area;
    const QPrinterInfo info = name.empty() ? QPrinterInfo() : QPrinterInfo::printerInfo(qs(name));
    if (!info.isNull()) {
      QPrinter printer(info, QPrinter::HighResolution);
      const QPageSize::PageSizeId id = code == paperlegal     ? QPageSize::Legal
                                       : code == papertabloid ? QPageSize::Tabloid
                                                              : QPageSize::Letter;
      printer.setPageSize(QPageSize(id));
      printer.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
      QPageLayout layout = printer.pageLayout();
      layout.setUnits(QPageLayout::Inch);
      const QMarginsF m = layout.minimumMargins();
      // A driver that reports no margins at all says nothing about its printer: keep the
      // quarter inch rather than print to the paper's edge.
      if (m.left() > 0 || m.top() > 0 || m.right() > 0 || m.bottom() > 0) area = {m.left(), m.top(), m.right(), m.bottom()};
    }
    known.emplace(key, area);
    return area;
  };
  printhooks.printdirect = [](const document& doc, const printjob& job) {
    if (job.printer == pdfprinter) return savepdfas(doc, QApplication::activeWindow());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(qs(job.printer));
    printer.setCopyCount(job.copies);
    printer.setCollateCopies(job.collate);
    const bool ok = printdocument(doc, printer);
    if (!ok)
      QMessageBox::warning(QApplication::activeWindow(), "Print",
                           "The document could not be printed on " + qs(job.printer) + ".");
    return ok;
  };
  printhooks.clipboardpicture = []() -> std::shared_ptr<const platform::picture> {
    const QImage img = QApplication::clipboard()->image();
    if (img.isNull()) return nullptr;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!img.save(&buffer, "BMP")) return nullptr;
    return platform::decodepicture(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  };
}

}  // namespace printing
