// The texts, cell rows, column heads and boxes the tag load list and the master bundle check
// list print through.
#include <cmath>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "printing/barlist/barlist.h"
#include "printing/loadlists/loadlists.h"
#include "printing/surface.h"

namespace printing {

namespace {

constexpr double colw = 144, linew = 240, rowh = 180;

// Font, size and weight are set before textwidth, since a right-aligned text is placed by its
// measured width: at column 16 a text 300 twips wide starts at 2304 - 300 = 2004. The font stays
// set afterwards, while a colour goes back to 0.
void placetext(std::string& text, double column, double line, flag rightalign, double size,
               std::int32_t colour, bool usecolour) {
  VSPrinter& v = vsprinter();
  const std::string font = core::trimvariant(settings::gs.printerport);
  if (!font.empty()) v.setfontname(font);
  v.setfontsize(size);
  v.setfontbold(true);
  double x = column * colw;
  const double y = line * linew;
  if (rightalign) {
    text = core::trimleftnulsandblanks(text);
    x -= v.textwidth(text);
  }
  v.setcurrenty(y);
  v.setcurrentx(x);
  if (usecolour && colour != 0) v.settextcolor(colour);
  v.printtext(text);
  if (usecolour && colour != 0) v.settextcolor(0);
}

// Offsets and alignments of the cells.
constexpr double loadlistoffset[8] = {0, 6, 13, 22, 56, 47, 34, 73};
// Indexed like the cells, with element 0 unused. Where bundleright is true the offset marks the
// text's right edge, otherwise its left, so the three tables must change together.
constexpr double bundleheadoffset[12] = {0, 12, 15, 22, 34, 42, 45, 56, 67, 75, 84, 94};
constexpr double bundledataoffset[12] = {0, 10, 15, 22, 33, 41, 45, 56, 63, 74, 83, 93};
constexpr bool bundleright[12] = {false, true, false, false, true, true,
                                  false, true, true,  true,  true, true};

void rectangle(double x1, double y1, double x2, double y2) {
  vsprinter().drawrectangle(x1, y1, x2, y2);
}

}  // namespace

void printloadlisttextsized(std::string& text, double column, double line, flag rightalign,
                            double size, std::int32_t colour) {
  placetext(text, column, line, rightalign, size > 0 ? size : 14, colour, true);
}

void printloadlisttext(std::string& text, double column, double line, flag rightalign) {
  printloadlisttextsized(text, column, line, rightalign, 0, 0);
}

void printbundletext(std::string& text, double column, double line, flag rightalign, double size) {
  placetext(text, column, line, rightalign, size, 0, false);
}

// Every cell is right-aligned, its offset being the right edge. Cells 4 to 6 do not run left to
// right: their offsets are 56, 47 and 34, so MARK ends left of TYPE, and LENGTH left of MARK.
void printloadlistcells(loadlistcells& cells, double column, double line) {
  for (std::size_t k = 1; k < cells.size(); ++k) {
    if (core::isblanktext(cells[k])) continue;
    // Works on a copy, so the caller's cells stay unchanged. Trailing blanks would count in the
    // width and push the text left of its edge.
    std::string text = core::trimrightnulsandblanks(cells[k]);
    printloadlisttext(text, column + loadlistoffset[k], line, -1);
  }
}

void printbundletablecells(bundletablecells& cells, double column, double line, double size,
                           flag headlayout) {
  const double* offset = headlayout ? bundleheadoffset : bundledataoffset;
  for (std::size_t k = 1; k < cells.size(); ++k) {
    if (core::isblanktext(cells[k])) continue;
    std::string text = core::trimrightnulsandblanks(cells[k]);
    printbundletext(text, column + offset[k], line, core::toflag(bundleright[k]), size);
  }
}

void printloadlistheads(double column, double line) {
  loadlistcells heads = {"", "TAG", "QTY", "SIZE", "TYPE", "MARK", "LENGTH", "LBS"};
  printloadlistcells(heads, column, line);
  drawloadlistlinebox(core::cint16(line), column);
}

void printbundletableheads(double column, double line) {
  bundletablecells heads = {"",      "Master Bundle", "Load",        "Color/Shape",
                            "Size",  "Grade",         "Coating",     "Bend",
                            "No. Of Tags", "Pieces",  bls.options.weightsimperial ? "Lbs" : "Kg",
                            "Longest"};
  // Uses the head offsets but the same alignments as the data rows.
  printbundletablecells(heads, column, line, 10, -1);
}

void drawloadlistlinebox(std::int16_t line, double column, flag /*dividers*/) {
  rectangle(column * colw, line * linew - 120, (column + 75) * colw, line * linew + 360);
}

// Adds half a box row above and below: row 4 with height 2 spans 630 to 1170.
void drawbundletablebox(double row, double left, double right, double height) {
  rectangle(left * colw, row * rowh - 90, right * colw, (row + height) * rowh + 90);
}

void drawloadlistheadingbox(std::int16_t row, double left, double right, double height) {
  drawbundletablebox(row, left, right, height);
}

void loadlistlineposition(std::int16_t rowcount, std::int16_t& column, std::int16_t& line,
                          double topline, std::int16_t /*rowsperpage*/) {
  column = 3;
  line = core::cint16(2.0 * rowcount + topline);
}

}  // namespace printing
