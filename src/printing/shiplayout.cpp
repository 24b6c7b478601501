// The shipping list's and the recut list's text and box helpers.
#include "printing/shiplayout.h"

#include <cctype>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "printing/barlist/barlist.h"
#include "printing/surface.h"

namespace printing {

namespace {

// In twips, 1440 to the inch: ten columns and eight rows to the inch.
constexpr double colw = 144, rowh = 180;

// A box reaches from half a row above its text row to one and a half below, 360 twips in all. Rows
// two apart therefore share an edge: row 10 ends at 2070, where row 12 begins.
double boxtop(double r) { return r * rowh - 90; }
double boxbottom(double r) { return r * rowh + 270; }
void box(double from, double to, double row) {
  vsprinter().drawrectangle(from * colw, boxtop(row), to * colw, boxbottom(row));
}
// The column is passed on as a column number, the two heights as twips.
void rule(double column, double row) { drawverticalrule(column, boxtop(row), boxbottom(row)); }

// A short dimension (at most 4 characters, its first "-" second to last, or none in a
// two-character text) starts where a value one digit longer would.
bool shortdimension(const std::string& t) {
  const std::size_t dash = core::instr(t, "-");
  return t.size() <= 4 && dash + 2 == t.size();
}

}  // namespace

// Adds the left offset, which printshiptext does not; direct callers of that one must include it
// themselves.
void printshiptextif(std::int16_t flag, std::string& text, double column, double row,
                     std::int16_t rightalign) {
  if (flag) printshiptext(text, column + bls.printleftoffset, row, rightalign);
}

// With rightalign set, the column is the right edge and the caller's own string is trimmed. A
// positive eighthsnumerator adds a small fraction over 8, for which the text moves left.
void printshiptext(std::string& text, double column, double row, std::int16_t rightalign) {
  const settings::settingsglobals& g = settings::gs;
  VSPrinter& v = vsprinter();
  if (!core::trimvariant(g.parmsline33).empty()) v.setfontname(core::trimvariant(g.parmsline33));
  v.setfontsize(g.parmsline34 > 7 ? g.parmsline34 : 10.5);
  const double y = row * rowh;
  const double x0 = column * colw;
  double x = x0;
  const bool eighths = bls.eighthsnumerator > 0;
  if (rightalign) {
    text = core::trimleftnulsandblanks(text);
    if (bls.dimcellmode) {
      if (!shortdimension(text) || g.parmsline140 != 0) {
        // The setting is in inches: 0.1 moves the text 144 twips, one column, to the right. Any
        // value but 0 also turns off the extra digit's room for short dimensions.
        x = x - v.textwidth(text) + g.parmsline140 * 1440;
        if (eighths) x -= v.textwidth("2");
      } else {
        x -= v.textwidth("2" + text);
      }
    } else {
      x -= v.textwidth(text);
    }
  }
  v.setcurrenty(y);
  if (eighths) x -= 72;
  v.setcurrentx(x);
  v.printtext(text);
  if (!eighths) return;
  const double size = v.fontsize();
  v.setfontsize(6.5);
  // The fraction is placed from x0, not x, so it stays at the column however wide the text is.
  v.setcurrentx(x0 - 158.4);
  v.setcurrenty(y);
  v.printtext(std::to_string(bls.eighthsnumerator));
  // The surface's line width is in twips.
  v.setpenwidth(5);
  v.drawline(x0 - 158.4, y + 208.8, x0 - 14.4, y + 64.8);
  v.setpenwidth(0);
  v.setcurrentx(x0 - 72);
  v.setcurrenty(y + 100.8);
  v.printtext("8");
  // Puts back the size chosen above, so the fraction's 6.5 points do not carry over to later
  // texts.
  v.setfontsize(size);
}

void printshipcells(std::array<std::string, 6>& cells, double column, std::int16_t row,
                    std::int16_t firstcellleft) {
  // Indexed like the cells, whose element 0 is never printed.
  static constexpr double offset[6] = {0, 4, 9, 16, 18, 31};
  for (std::size_t k = 1; k <= 5; ++k) {
    if (core::isblanktext(cells[k])) continue;
    cells[k] = core::trimrightnulsandblanks(cells[k]);
    // For a right-aligned cell the offset marks its right edge. The fourth cell always starts at
    // its offset, the first only when firstcellleft is set.
    const std::int16_t right = core::toflag(k == 1 ? !firstcellleft : k != 4);
    printshiptextif(bls.printoutputon, cells[k], column + offset[k], row, right);
  }
}

void printshipcolumnheads(double column, double row) {
  // A hidden weight head becomes an empty text, which printshipcells skips; its box and rules are
  // still drawn.
  const bool noweights = settings::gs.parmsline340 || bls.options.hideweights;
  std::array<std::string, 6> heads = {"",     "QTY", "SIZE", "LENGTH",
                                      "MARK", noweights ? std::string() : bls.weightunittext};
  printshipcells(heads, column, static_cast<std::int16_t>(row), 0);
  drawshipheadsbox(row, column, -1);
}

void drawshipheadsbox(double row, double column, std::int16_t rules) {
  if (!bls.printoutputon) return;
  const double c = column + bls.printleftoffset;
  box(c, c + 32, row);
  if (!rules) return;
  for (double k : {4.5, 9.5, 16.75, 26.0}) rule(c + k, row);
}

// The left offset is added to the caller's own variables, so pass unshifted values on every call.
// With output off they stay as they were.
void drawshiprowbox(double row, double& from, double& to, std::int16_t rules) {
  if (!bls.printoutputon) return;
  from += bls.printleftoffset;
  to += bls.printleftoffset;
  box(from, to, row);
  if (!rules) return;
  for (double k : {6.0, 16.0, 25.0, 33.0, 38.0}) rule(bls.printleftoffset + k, row);
  const float step = 31.0F / 6.0F;  // the weight columns' step, as the form was laid out
  // Eleven rules split the 62 columns from 38 to 100 into twelve equal parts; the sixth stands at
  // 69.
  for (int i = 1; i <= 11; ++i) rule(bls.printleftoffset + 38 + static_cast<double>(step) * i, row);
}

void drawshipfourcolumnbox(double row, double from, double to) {
  if (!bls.printoutputon) return;
  box(from + bls.printleftoffset, to + bls.printleftoffset, row);
  if (settings::gs.parmsline545) {
    for (double k : {10.0, 27.0, 44.0, 61.0, 77.0}) rule(bls.printleftoffset + k, row);
  } else {
    for (double k : {10.0, 31.0, 54.0, 77.0}) rule(bls.printleftoffset + k, row);
  }
}

// With rows 1 the box is as tall as those of box(), 360 twips; each further row adds 180.
void drawshipbox(std::int16_t row, double from, double to, double rows) {
  if (!bls.printoutputon) return;
  vsprinter().drawrectangle((from + bls.printleftoffset) * colw, row * rowh - 90,
                            (to + bls.printleftoffset) * colw, (row + rows) * rowh + 90);
}

// Unlike the shipping texts, this follows isprintingpass and adds no left offset. With rightalign
// 0 the text simply starts at the column.
void printrightaligned(std::string& text, double column, double row, std::int16_t rightalign) {
  if (!bls.isprintingpass) return;
  VSPrinter& v = vsprinter();
  const std::string font = core::trimvariant(settings::gs.printerport);
  if (!font.empty()) v.setfontname(font);
  v.setfontsize(10.5);
  double x = column * colw;
  if (rightalign) {
    text = core::trimleftnulsandblanks(text);
    x -= v.textwidth(bls.dimcellmode && shortdimension(text) ? "2" + text : text);
  }
  v.setcurrenty(row * rowh);
  v.setcurrentx(x);
  v.printtext(text);
}

void drawrecutrowbox(double row, double from, double to) {
  if (!bls.isprintingpass) return;
  box(from, to, row);
  for (double k : {10.0, 31.0, 54.0, 77.0}) rule(k, row);
}

void printpageof(std::int32_t totalpages) {
  // Counts even when printrightaligned prints nothing, so calls outside the printing pass advance
  // the page number too.
  ++bls.printpagecount;
  std::string text = core::numstr(bls.printpagecount) + " of " + core::trimvariant(core::numstr(totalpages));
  printrightaligned(text, 91, 8.4, 0);
}

// The first m places fill the left column, the rest start again at column 50. With top 10 and m
// 20, both n = 3 and n = 23 land on row 16.
void twocolumnposition(std::int16_t n, std::int16_t& column, std::int16_t& row, double top,
                       std::int16_t m) {
  std::int32_t place = n;
  column = 0;
  if (n > m) {
    column = 50;
    place = n - m;
  }
  row = core::cint16(top + 2.0 * place);
}

std::string shortyeardate(const std::string& text) {
  const auto d = core::parsedatetime(text);
  if (!d) return text;
  // The year must stand in the text as four digits of its own, not only be implied.
  const std::string year = std::to_string(d->year);
  bool fourdigits = false;
  for (std::size_t i = 0; i < text.size();) {
    // The cast is needed because std::isdigit is undefined for negative values, which bytes above
    // 127 become where char is signed.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // The run must be exactly four digits long: "3/5/2024" qualifies, while "3/5/24" has no such
    // run and comes back unchanged.
    if (j - i == 4 && text.compare(i, 4, year) == 0) fourdigits = true;
    i = j;
  }
  if (!fourdigits) return text;
  return core::datetextmmddyy(text);
}

}  // namespace printing
