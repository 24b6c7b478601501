#include "printing/ui/FVSP.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

#include "core/text.h"
#include "data/storestate.h"
#include "platform/text.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "printing/ui/frmPrinterdialogbox.h"
#include "platform/qt/wmfplayer.h"

namespace printing {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
QColor rgbcolor(std::int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// One printer for the run, so the choices of the print dialog are kept between printouts.
QPrinter& sharedprinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

QPageLayout layoutfor(const page& p) {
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
QFont fontfor(const textitem& t) {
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

void drawtext(QPainter& painter, const textitem& t, double dpi) {
  if (t.text.empty()) return;
  painter.save();
  painter.setFont(fontfor(t));
  painter.setPen(rgbcolor(t.color));
  painter.translate(t.x * dpi, t.y * dpi);
  if (t.angle != 0) painter.rotate(-t.angle / 10.0);
  const double baseline = ascentpoints(t.fontname, t.points, t.bold, t.italic) / 72 * dpi;
  if (t.charstep > 0) {
    for (std::size_t i = 0; i < t.text.size(); ++i)
      painter.drawText(QPointF(static_cast<double>(i) * t.charstep * dpi, baseline), qs(t.text.substr(i, 1)));
  } else {
    painter.drawText(QPointF(0, baseline), qs(t.text));
  }
  painter.restore();
}

void drawshape(QPainter& painter, const shapeitem& s, double dpi) {
  QPen pen(rgbcolor(s.color));
  pen.setWidthF(s.penwidth > 0 ? s.penwidth / 1440 * dpi : 0);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QPointF a(s.x1 * dpi, s.y1 * dpi), b(s.x2 * dpi, s.y2 * dpi);
  if (s.kind == shapeitem::line) painter.drawLine(a, b);
  else if (s.kind == shapeitem::rectangle) painter.drawRect(QRectF(a, b).normalized());
  else painter.drawEllipse(QRectF(a, b).normalized());
}

void drawpictureitem(QPainter& painter, const pictureitem& p, double dpi) {
  if (!p.pic) return;
  const QRectF target(p.x * dpi, p.y * dpi, p.width * dpi, p.height * dpi);
  if (p.pic->kind == platform::picture::wmf) {
    platform::qt::playwmf(painter, *p.pic, target,
                          [](const std::string& face) { return QString(familyname(facefor(face))); });
    return;
  }
  QImage img = QImage::fromData(reinterpret_cast<const uchar*>(p.pic->bytes.data()),
                                static_cast<int>(p.pic->bytes.size()), "BMP");
  if (!img.isNull()) painter.drawImage(target, img);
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
  device.setPageLayout(layoutfor(doc.pages[static_cast<std::size_t>(from - 1)]));
  QPainter painter;
  if (!painter.begin(&device)) return false;
  for (int i = from; i <= to; ++i) {
    const page& p = doc.pages[static_cast<std::size_t>(i - 1)];
    if (i > from) {
      device.setPageLayout(layoutfor(p));
      if (!device.newPage()) return false;
    }
    renderpage(painter, p, device.logicalDpiX());
  }
  return painter.end();
}

}  // namespace

void renderpage(QPainter& painter, const page& p, double dpi) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.translate(p.originx * dpi, p.originy * dpi);
  painter.setPen(Qt::NoPen);
  for (const auto& b : p.boxes)
    painter.fillRect(QRectF(b.x * dpi, b.y * dpi, b.width * dpi, b.height * dpi), rgbcolor(b.fill));
  p.foreachitem([&](page::itemkind kind, std::size_t i) {
    if (kind == page::textkind) drawtext(painter, p.texts[i], dpi);
    else if (kind == page::shapekind) drawshape(painter, p.shapes[i], dpi);
    else drawpictureitem(painter, p.pictures[i], dpi);
  });
  painter.restore();
}

bool savepdf(const document& doc, const std::string& hostpath) {
  QPdfWriter writer(QString::fromStdString(hostpath));
  writer.setTitle(qs(doc.title));
  writer.setCreator("TrilkCAD");
  writer.setResolution(600);
  return renderall(doc, writer, 1, static_cast<int>(doc.pages.size()));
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

FVSP::FVSP(const document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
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
    renderpage(painter, doc_.pages[static_cast<std::size_t>(page_ - 1)], pix.logicalDpiX());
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
