#include "printing/ui/FVSP.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/text.h"

namespace printing {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
QColor rgbcolor(std::int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// One printer for the run, so the choices of the printer dialog are kept between printouts.
QPrinter& sharedprinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

bool renderall(const document& doc, QPaintDevice& device, QPagedPaintDevice* paged, int from, int to) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double dpi = device.logicalDpiX();
  bool first = true;
  for (int i = from; i <= to && i <= static_cast<int>(doc.pages.size()); ++i) {
    if (!first && paged) paged->newPage();
    first = false;
    renderpage(painter, doc.pages[static_cast<std::size_t>(i - 1)], dpi);
  }
  return painter.end();
}

}  // namespace

void renderpage(QPainter& painter, const page& p, double dpi) {
  painter.save();
  painter.setPen(Qt::NoPen);
  for (const auto& b : p.boxes)
    painter.fillRect(QRectF(b.x * dpi, b.y * dpi, b.width * dpi, b.height * dpi), rgbcolor(b.fill));
  painter.setPen(Qt::black);
  for (const auto& t : p.texts) {
    QFont f(qs(t.fontname));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(t.points);
    f.setBold(t.bold);
    painter.setFont(f);
    // Point sizes follow the painter's device, so the same page fits screen, printer and PDF.
    QRectF r(t.x * dpi, t.y * dpi, 100 * dpi, t.height * dpi);
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, qs(t.text));
  }
  painter.restore();
}

bool savepdf(const document& doc, const std::string& hostpath) {
  QPdfWriter writer(QString::fromStdString(hostpath));
  writer.setTitle(qs(doc.title));
  writer.setCreator("TrilkCAD");
  writer.setPageSize(QPageSize(QPageSize::Letter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(600);
  if (doc.pages.empty()) {
    // An empty document still makes a valid file of one blank page.
    QPainter painter(&writer);
    return painter.end();
  }
  return renderall(doc, writer, &writer, 1, static_cast<int>(doc.pages.size()));
}

bool printdocument(const document& doc, QPrinter& printer) {
  printer.setFullPage(true);
  printer.setDocName(qs(doc.title));
  int from = 1, to = static_cast<int>(doc.pages.size());
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = printer.fromPage();
    to = std::min(to, printer.toPage());
  }
  return renderall(doc, printer, &printer, from, to);
}

FVSP::FVSP(const document& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName("FVSP");
  setWindowTitle(qs(doc.title.empty() ? std::string("Print Preview") : doc.title));
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* prev = new QPushButton("<", this);
  prev->setObjectName("cmdPrevious");
  auto* next = new QPushButton(">", this);
  next->setObjectName("cmdNext");
  pagelabel_ = new QLabel(this);
  pagelabel_->setObjectName("lblPage");
  auto* print = new QPushButton("Print", this);
  print->setObjectName("cmdPrint");
  auto* pdf = new QPushButton("Save PDF", this);
  pdf->setObjectName("cmdSavepdf");
  auto* close = new QPushButton("Close", this);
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
  layout->addWidget(scroll, 1);
  connect(prev, &QPushButton::clicked, this, [this] { showpage(page_ - 1); });
  connect(next, &QPushButton::clicked, this, [this] { showpage(page_ + 1); });
  connect(print, &QPushButton::clicked, this, &FVSP::cmdPrint_Click);
  connect(pdf, &QPushButton::clicked, this, &FVSP::cmdSavepdf_Click);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  resize(900, 1000);
  showpage(1);
}

void FVSP::showpage(int n) {
  const int count = static_cast<int>(doc_.pages.size());
  page_ = std::clamp(n, 1, std::max(1, count));
  const double dpi = 96;
  QPixmap pix(static_cast<int>(doc_.paperwidth * dpi), static_cast<int>(doc_.paperheight * dpi));
  pix.fill(Qt::white);
  if (count > 0) {
    QPainter painter(&pix);
    renderpage(painter, doc_.pages[static_cast<std::size_t>(page_ - 1)], dpi);
  }
  view_->setPixmap(pix);
  view_->resize(pix.size());
  pagelabel_->setText(QString("Page %1 of %2").arg(page_).arg(count));
}

void FVSP::cmdPrint_Click() {
  QPrintDialog dialog(&sharedprinter(), this);
  dialog.setMinMax(1, std::max(1, static_cast<int>(doc_.pages.size())));
  if (dialog.exec() == QDialog::Accepted) printdocument(doc_, sharedprinter());
}

void FVSP::cmdSavepdf_Click() {
  QString name = QFileDialog::getSaveFileName(this, "Save PDF", QString(), "PDF files (*.pdf)");
  if (name.isEmpty()) return;
  if (!name.endsWith(".pdf", Qt::CaseInsensitive)) name += ".pdf";
  savepdf(doc_, name.toStdString());
}

void installprintpreview() {
  hooks.printerdialog = [](const std::string& title) {
    QPrintDialog dialog(&sharedprinter(), QApplication::activeWindow());
    dialog.setWindowTitle(qs(title));
    return dialog.exec() == QDialog::Accepted;
  };
  hooks.showpreview = [](const document& doc) {
    FVSP preview(doc, QApplication::activeWindow());
    preview.exec();
  };
}

}  // namespace printing
