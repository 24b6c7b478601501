#pragma once
// The print-preview surface every printout draws on (the form FVSP's VSPrinter control): a
// document of pages built in twips (1440 to the inch) over the page model. Its rules:
// - drawing, a new page or an end while no document is open does nothing, so a printout that
//   was cancelled before it started a document shows and prints nothing;
// - starting a document while one is open drops the open one unprinted (the counting passes of
//   the printouts rely on it);
// - ending a document keeps it as lastdocument, then shows it in the preview (preview switch
//   on) or prints it on the current printer with its copies (off); without a printer nothing
//   else happens.
// Paper, orientation and margins apply to the page being laid out while it is still empty, and
// to every later page. Positions are measured from the printable area's top left corner (the
// current printer's, a quarter inch in from the paper's edges when it reports none): each page
// records that area and where its origin lies on the paper.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "printing/metrics.h"
#include "printing/pages.h"

namespace printing {

// Everything that shapes a printed text. previewfontstate keeps one of these.
struct fontstate {
  std::string name = "Arial";
  double size = 10;
  bool bold = false, italic = false, underline = false, strikethrough = false;
  std::int16_t weight = 400;
  std::int16_t charset = 0;
  std::int16_t angle = 0;  // tenths of a degree
};

class VSPrinter {
 public:
  // --- the document ---
  void startdoc();
  void newpage();
  void enddoc();
  bool isdocopen() const { return open_; }
  // The document being laid out (pages so far); empty when none is open.
  const document& doc() const { return doc_; }
  // Puts laid-out pages in place of the open document's pages (nothing when none is open); the
  // last of them becomes the page being laid out.
  void setpages(std::vector<page> pages);
  void setdocname(const std::string& name) { docname_ = name; }
  const std::string& docname() const { return docname_; }
  int pagecount() const { return open_ ? static_cast<int>(doc_.pages.size()) : 0; }

  // --- preview, printers, copies ---
  void setpreview(bool on) { preview_ = on; }
  bool preview() const { return preview_; }
  std::vector<std::string> devices() const;  // the installed printers
  int ndevices() const { return static_cast<int>(devices().size()); }
  std::string device() const;                // the current printer; the default until one is set
  void setdevice(const std::string& name) { device_ = name; }
  void setcopies(std::int16_t n);
  std::int16_t copies() const { return copies_; }
  void setcollate(bool on) { collate_ = on; }
  bool collate() const { return collate_; }

  // --- page set-up ---
  void setorientation(std::int16_t o);  // 0 portrait, 1 landscape
  std::int16_t orientation() const { return orientation_; }
  // A paper code (paperletter, paperlegal, papertabloid, paperuser); a size the printer refuses
  // leaves the paper as it was.
  void setpapersize(std::int16_t code);
  std::int16_t papersize() const { return papersize_; }
  // The user-defined paper, twips, portrait.
  void setpaperwidth(double twips);
  void setpaperheight(double twips);
  double paperwidth() const;   // twips, as the page lies
  double paperheight() const;
  void setmarginleft(double t) { margins_[0] = t; }
  void setmargintop(double t) { margins_[1] = t; }
  void setmarginright(double t) { margins_[2] = t; }
  void setmarginbottom(double t) { margins_[3] = t; }
  double marginleft() const { return margins_[0]; }
  double margintop() const { return margins_[1]; }
  // How far right the printout's own setting moves its layout, inches (page::layoutshift): for
  // the page being laid out and every later one, until the document ends.
  void setlayoutshift(double inches);
  double layoutshift() const { return layoutshift_; }
  // The further page values the printouts set by their member numbers: accepted, no effect.
  void setpagevalue(int member, double value);

  // --- position and font ---
  void setcurrentx(double twips) { x_ = twips; }
  void setcurrenty(double twips) { y_ = twips; }
  double currentx() const { return x_; }
  double currenty() const { return y_; }
  void setfontname(const std::string& n) {
    font_.name = n;
    metrics_ = nullptr;
  }
  void setfontsize(double points);
  void setfontbold(bool on);
  void setfontitalic(bool on) {
    font_.italic = on;
    metrics_ = nullptr;
  }
  void setfontunderline(bool on) { font_.underline = on; }
  void setfontstrikethru(bool on) { font_.strikethrough = on; }
  void setfontweight(std::int16_t w);
  void setfontcharset(std::int16_t c) { font_.charset = c; }
  void settextangle(std::int16_t tenths) { font_.angle = tenths; }
  const std::string& fontname() const { return font_.name; }
  double fontsize() const { return font_.size; }
  bool fontbold() const { return font_.bold; }
  bool fontitalic() const { return font_.italic; }
  bool fontunderline() const { return font_.underline; }
  bool fontstrikethru() const { return font_.strikethrough; }
  std::int16_t fontweight() const { return font_.weight; }
  std::int16_t fontcharset() const { return font_.charset; }
  std::int16_t textangle() const { return font_.angle; }
  const fontstate& font() const { return font_; }
  void setfont(const fontstate& f) {
    font_ = f;
    metrics_ = nullptr;
  }
  void settextcolor(std::int32_t c) { textcolor_ = c; }
  std::int32_t textcolor() const { return textcolor_; }
  void setpenwidth(double twips) { penwidth_ = twips < 0 ? 0 : twips; }
  double penwidth() const { return penwidth_; }
  void setpencolor(std::int32_t c) { pencolor_ = c; }

  // --- output ---
  // Prints the text with the top of its line at the current position; the current x then
  // stands at its end (along the text's angle).
  void printtext(const std::string& text);
  double textwidth(const std::string& text) const;  // twips, in the current font
  double textheight() const;                        // twips, one line of the current font
  void drawline(double x1, double y1, double x2, double y2);
  void drawrectangle(double x1, double y1, double x2, double y2);
  void drawellipse(double x1, double y1, double x2, double y2);
  void drawcircle(double cx, double cy, double radius);
  // The picture at its own size when width or height is 0; a null picture draws nothing.
  void drawpicture(const std::shared_ptr<const platform::picture>& pic, double x, double y, double width = 0,
                   double height = 0);

  // Everything back to a fresh control (tests).
  void reset() { *this = VSPrinter{}; }

 private:
  page& current() { return doc_.pages.back(); }
  void applypaper(page& p);
  void addshape(shapeitem::kindtype kind, double x1, double y1, double x2, double y2);
  // The current font's face metrics (the font's name and style), kept until the font or the
  // cached faces change: every text of a printout is measured in them.
  const facemetrics& fontmetrics() const;

  document doc_;
  bool open_ = false;
  std::string docname_;
  bool preview_ = true;
  std::string device_;
  std::int16_t copies_ = 1;
  bool collate_ = false;
  std::int16_t orientation_ = 0;
  std::int16_t papersize_ = paperletter;
  double userwidth_ = 8.5 * 1440, userheight_ = 11 * 1440;
  double margins_[4] = {1440, 1440, 1440, 1440};
  double layoutshift_ = 0;
  double x_ = 0, y_ = 0;
  fontstate font_;
  mutable const facemetrics* metrics_ = nullptr;
  mutable std::uint32_t metricsgeneration_ = 0;
  std::int32_t textcolor_ = 0;
  std::int32_t pencolor_ = 0;
  double penwidth_ = 0;
  // The printable area of the current printer and paper, as last asked.
  printablearea area_;
  bool areaknown_ = false;
  std::int16_t areapaper_ = 0, areaorientation_ = 0;
};

// FVSP.VSPrinter: the one surface of the run.
VSPrinter& vsprinter();

}  // namespace printing
