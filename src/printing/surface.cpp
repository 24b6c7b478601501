#include "printing/surface.h"

#include <cmath>

#include "printing/metrics.h"

namespace printing {

namespace {
constexpr double twipsperinch = 1440;

void papersizeinches(std::int16_t code, double userw, double userh, double& w, double& h) {
  switch (code) {
    case paperlegal: w = 8.5; h = 14; break;
    case papertabloid: w = 11; h = 17; break;
    case paperuser: w = userw / twipsperinch; h = userh / twipsperinch; break;
    default: w = 8.5; h = 11; break;
  }
}
}  // namespace

VSPrinter& vsprinter() {
  static VSPrinter surface;
  return surface;
}

void VSPrinter::applypaper(page& p) {
  double w = 8.5, h = 11;
  papersizeinches(papersize_, userwidth_, userheight_, w, h);
  p.papersize = papersize_;
  p.orientation = orientation_;
  p.paperwidth = orientation_ == 1 ? h : w;
  p.paperheight = orientation_ == 1 ? w : h;
  // The page's coordinates begin where the printer starts to print, so nothing the printouts
  // place at column 0 or row 0 falls off the paper, on the preview and a PDF file alike.
  // Asked once per document and paper: a printer's driver answers slowly.
  if (!areaknown_ || areapaper_ != papersize_ || areaorientation_ != orientation_) {
    area_ = printhooks.printablemargins(device(), papersize_, orientation_);
    areaknown_ = true;
    areapaper_ = papersize_;
    areaorientation_ = orientation_;
  }
  p.area = area_;
  p.originx = p.area.left;
  p.originy = p.area.top;
  p.layoutshift = layoutshift_;
}

void VSPrinter::setlayoutshift(double inches) {
  layoutshift_ = inches;
  if (open_) current().layoutshift = inches;
}

void VSPrinter::startdoc() {
  areaknown_ = false;  // the printer may have changed since the last document
  doc_ = document{};
  doc_.title = docname_;
  docname_.clear();  // a name is one document's: the next printout names its own
  doc_.pages.emplace_back();
  applypaper(doc_.pages.back());
  doc_.paperwidth = doc_.pages.back().paperwidth;
  doc_.paperheight = doc_.pages.back().paperheight;
  open_ = true;
  x_ = margins_[0];
  y_ = margins_[1];
}

void VSPrinter::newpage() {
  if (!open_) return;
  // A printout's pages are much alike: a new page gets the room its predecessor filled, so its
  // lists are not moved again and again as they grow.
  const page& last = doc_.pages.back();
  const std::size_t texts = last.texts.size(), shapes = last.shapes.size(), order = last.order.size();
  doc_.pages.emplace_back();
  page& next = doc_.pages.back();
  next.texts.reserve(texts);
  next.shapes.reserve(shapes);
  next.order.reserve(order);
  applypaper(doc_.pages.back());
  x_ = margins_[0];
  y_ = margins_[1];
}

void VSPrinter::enddoc() {
  if (!open_) return;
  open_ = false;
  layoutshift_ = 0;  // a shift is one document's: the next printout sets its own
  lastdocument = std::move(doc_);
  doc_ = document{};
  const std::string printer = device();
  // The two printers of the program's own are what they say whatever the preview switch: the
  // preview shows the document, the PDF file asks for its file name and writes it.
  if (printer == pdfprinter) {
    printhooks.printdirect(lastdocument, printjob{printer, copies_, collate_});
    return;
  }
  if (preview_ || printer == previewprinter) {
    printhooks.showpreview(lastdocument);
    return;
  }
  if (printer.empty()) return;
  printhooks.printdirect(lastdocument, printjob{printer, copies_, collate_});
}

void VSPrinter::setpages(std::vector<page> pages) {
  if (!open_ || pages.empty()) return;
  doc_.pages = std::move(pages);
  doc_.paperwidth = doc_.pages.front().paperwidth;
  doc_.paperheight = doc_.pages.front().paperheight;
}

std::vector<std::string> VSPrinter::devices() const {
  return printhooks.printers();
}

std::string VSPrinter::device() const {
  if (!device_.empty()) return device_;
  return printhooks.defaultprinter();
}

void VSPrinter::setcopies(std::int16_t n) { copies_ = keeponecopy ? 1 : (n < 1 ? 1 : n); }

// A page that holds nothing yet takes the new set-up; a page with items keeps its own.
void VSPrinter::setorientation(std::int16_t o) {
  orientation_ = o == 1 ? 1 : 0;
  if (open_ && current().texts.empty() && current().order.empty() && current().boxes.empty())
    applypaper(current());
}

void VSPrinter::setpapersize(std::int16_t code) {
  if (code != paperletter && code != paperlegal && code != papertabloid && code != paperuser) return;
  if (code != paperuser && !printhooks.printeraccepts(device(), code)) return;
  papersize_ = code;
  if (open_ && current().texts.empty() && current().order.empty() && current().boxes.empty())
    applypaper(current());
}

void VSPrinter::setpaperwidth(double twips) {
  if (twips > 0) userwidth_ = twips;
  if (papersize_ == paperuser) setpapersize(paperuser);
}

void VSPrinter::setpaperheight(double twips) {
  if (twips > 0) userheight_ = twips;
  if (papersize_ == paperuser) setpapersize(paperuser);
}

double VSPrinter::paperwidth() const {
  double w = 8.5, h = 11;
  papersizeinches(papersize_, userwidth_, userheight_, w, h);
  return (orientation_ == 1 ? h : w) * twipsperinch;
}

double VSPrinter::paperheight() const {
  double w = 8.5, h = 11;
  papersizeinches(papersize_, userwidth_, userheight_, w, h);
  return (orientation_ == 1 ? w : h) * twipsperinch;
}

void VSPrinter::setpagevalue(int, double) {}

void VSPrinter::setfontsize(double points) {
  if (points > 0) font_.size = points;
}

void VSPrinter::setfontbold(bool on) {
  font_.bold = on;
  font_.weight = on ? 700 : 400;
  metrics_ = nullptr;
}

void VSPrinter::setfontweight(std::int16_t w) {
  font_.weight = w;
  font_.bold = w >= 600;
  metrics_ = nullptr;
}

const facemetrics& VSPrinter::fontmetrics() const {
  if (!metrics_ || metricsgeneration_ != facegeneration()) {
    metrics_ = &metricsfor(font_.name, font_.bold, font_.italic);
    metricsgeneration_ = facegeneration();
  }
  return *metrics_;
}

// As textwidthtwips and lineheightpoints give them, from the font's metrics kept.
double VSPrinter::textwidth(const std::string& text) const {
  return textwidthpoints(fontmetrics(), font_.size, text) * 20;
}

double VSPrinter::textheight() const { return lineheightpoints(fontmetrics(), font_.size) * 20; }

void VSPrinter::printtext(const std::string& text) {
  if (!open_) return;
  // The item is made in its place on the page.
  textitem& t = current().newtext();
  t.x = x_ / twipsperinch;
  t.y = y_ / twipsperinch;
  t.height = textheight() / twipsperinch;
  t.text = text;
  t.fontname = font_.name;
  t.points = font_.size;
  t.bold = font_.bold;
  t.italic = font_.italic;
  t.underline = font_.underline;
  t.strikethrough = font_.strikethrough;
  t.color = textcolor_;
  t.angle = font_.angle;
  const double w = textwidth(text);
  if (font_.angle == 0) {
    x_ += w;
  } else {
    const double a = font_.angle / 10.0 * 3.14159265358979323846 / 180;
    x_ += w * std::cos(a);
    y_ -= w * std::sin(a);
  }
}

void VSPrinter::addshape(shapeitem::kindtype kind, double x1, double y1, double x2, double y2) {
  if (!open_) return;
  shapeitem s;
  s.kind = kind;
  s.x1 = x1 / twipsperinch;
  s.y1 = y1 / twipsperinch;
  s.x2 = x2 / twipsperinch;
  s.y2 = y2 / twipsperinch;
  s.penwidth = penwidth_;
  s.color = pencolor_;
  current().addshape(s);
}

void VSPrinter::drawline(double x1, double y1, double x2, double y2) {
  addshape(shapeitem::line, x1, y1, x2, y2);
}
void VSPrinter::drawrectangle(double x1, double y1, double x2, double y2) {
  addshape(shapeitem::rectangle, x1, y1, x2, y2);
}
void VSPrinter::drawellipse(double x1, double y1, double x2, double y2) {
  addshape(shapeitem::ellipse, x1, y1, x2, y2);
}
void VSPrinter::drawcircle(double cx, double cy, double r) {
  addshape(shapeitem::ellipse, cx - r, cy - r, cx + r, cy + r);
}

void VSPrinter::drawpicture(const std::shared_ptr<const platform::picture>& pic, double x, double y, double width,
                            double height) {
  if (!open_ || !pic) return;
  pictureitem p;
  p.x = x / twipsperinch;
  p.y = y / twipsperinch;
  p.width = width > 0 && height > 0 ? width / twipsperinch : pic->ownwidth;
  p.height = width > 0 && height > 0 ? height / twipsperinch : pic->ownheight;
  p.pic = pic;
  current().addpicture(std::move(p));
}

}  // namespace printing
