// The shipping list's bent-bar table: the line values, the column heads, the bent and labor
// rows with their size gaps and vary-group headings, and the row printer shared with the mesh,
// note and closing lines.
#include "bending/checks/linetext.h"
#include "bending/types/bendletters.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "lines/marks.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/shiplayout.h"
#include "printing/shipping/shipping.h"
#include "printing/surface.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace printing {

namespace {

// Grid columns before the left offset is added: a right edge for right-aligned cells, a left edge
// for cells 2 and 5. Cell 6 lies at 8.4 + 36 - 2 + 0.5 = 42.9, and cell 11 five steps on at about
// 68.73.
constexpr double cellcolumn(std::size_t cell) {
  switch (cell) {
    case 1: return 5.0;
    case 2: return 10.0;
    case 3: return 24.0;
    case 4: return 31.0;
    case 5: return 34.0;
    case 17: return 99.0;
    default: break;
  }
  // The dimension columns: 42.9 for A, then 5 2/12 characters a letter.
  return 8.4 + 36 - 2 + 6.0 / 12 + (5 + 2.0 / 12) * (static_cast<double>(cell) - 6);
}
constexpr bool cellright(std::size_t cell) { return cell != 2 && cell != 5; }

bool weightshidden() { return settings::gs.parmsline340 || printoptions.hideweights; }
bool jobimperial() { return settings::gs.isimperiallengths != 0; }

store::barline& lineat(std::int32_t i) { return (*sl.lines)[static_cast<std::size_t>(i)]; }

void boxrow(bool rules) {
  // Fresh locals on each call, because drawshiprowbox hands them back shifted by the left offset;
  // kept between rows, they would drift further right each time.
  double from = 0, to = 100;
  drawshiprowbox(shippinglistrowposition(), from, to, core::toflag(rules));
}

// The shipping list's text font, as printshiptext sets it, so widths are measured in it.
void shipfont() {
  const settings::settingsglobals& g = settings::gs;
  VSPrinter& v = vsprinter();
  if (!core::trimvariant(g.parmsline33).empty()) v.setfontname(core::trimvariant(g.parmsline33));
  v.setfontsize(g.parmsline34 > 7 ? g.parmsline34 : 10.5);
}

void celltext(std::string text, double column, double row, bool right) {
  // A text of several lines (the received-by block) goes down at the font's line spacing.
  std::size_t at = 0;
  double y = row;
  for (;;) {
    const std::size_t end = text.find("\r\n", at);
    std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // A blank piece draws nothing but still moves y down, so an empty line inside the text keeps
    // its height.
    if (!core::isblanktext(piece))
      printshiptextif(printoutputon, piece, column, y, core::toflag(right));
    if (end == std::string::npos) break;
    at = end + 2;
    shipfont();
    // Twips over 180 give the step in grid rows: a height of 270 is 1.5 rows. A height of 0 falls
    // back to one row, so the pieces do not land on each other.
    const double step = vsprinter().textheight() / 180;
    y += step > 0 ? step : 1;
  }
}

}  // namespace

// A printed row takes two grid rows: with printtoprow 11 and printcurrentrow 3 the result is 17.
// It reads the counter at the time of the call, so callers set printcurrentrow before they print
// or box a row.
double shippinglistrowposition() { return printtoprow + 2.0 * printcurrentrow; }

// Loads sl.values, sl.weight and sl.dims for line i. shippinglengthtext and the row builders read
// these shared fields, so this must run first for each line. The dimensions stay 0 unless value 4
// is 1.
void shippinglinevalues(std::int32_t i) {
  store::barline& l = lineat(i);
  auto& v = sl.values;
  v.fill(0);
  barlinevalues(l, v);
  sl.weight = shippinglistlineweight(l);
  sl.dims.fill(0);
  if (v[4] == 1) {
    for (int k = 1; k <= 12; ++k) sl.dims[static_cast<std::size_t>(k)] = l.dim[static_cast<std::size_t>(k)];
    // Dimension 12 goes to cell 0, which printshiprowcells draws only beside a filled cell 11.
    // When dimension 6 is 0, dimension 12 therefore takes its place and prints in cell 11;
    // otherwise it would not appear.
    if (sl.dims[12] > 0 && sl.dims[6] == 0) {
      sl.dims[6] = sl.dims[12];
      sl.dims[12] = 0;
    }
  }
}

std::string shippinglengthtext() {
  const settings::settingsglobals& g = settings::gs;
  std::string t;
  if (store::roundtaglengths() && g.ismetriclengths && lengthsconverted)
    t = core::formatmmasfeetinches(sl.values[5]);
  else
    t = core::formatlengthotherunit(sl.values[5], lengthsconverted);
  if (g.parmsline143) t = core::quarterdigittofraction(t);
  return t;
}

// The first matching case wins: lines that are not rebar show their description, then come
// fraction-named sizes, then releases without a grade of their own, where the line's grade joins
// the size. The unit settings matter only after these.
std::string bentrowsizetext(const store::barline& line) {
  const settings::settingsglobals& g = settings::gs;
  std::string size, description, grade;
  materials::materialdescription(line.szgr, sl.grade, size, description, grade);
  if (!materials::isrebarsize(line)) return description;
  if (core::linesizeisfractionname(line)) {
    if (!core::sametextignorecase(size, description)) return description;
    return g.parmsline270 ? size : size + " SM";
  }
  if (core::isblanktext(sl.grade)) return materials::gradetext(core::sizetextwithunit(size), grade);
  if (lengthsconverted && g.ismetriclengths) {
    if (g.parmsline144 && g.issoftmetricsizes)
      return "#" + std::to_string(core::sizenumbercurrentmode(core::sizenumberfromtext(size)));
    return core::sizetextbothunits(size, -1);
  }
  return core::sizetextbothunitsprint(size);
}

// Prints sl.cells at the current row without moving the row counter. The text layout places cells
// by character count and lets a cell run over several lines; the other layout measures widths and
// handles dimensions, eighths and the shared cell 11.
void printshiprowcells(bool textlayout) {
  auto& c = sl.cells;
  const double line = shippinglistrowposition();
  std::array<double, 18> column{};
  for (std::size_t k = 1; k <= 17; ++k) column[k] = cellcolumn(k);
  if (textlayout) {
    const std::size_t n = c[2].size();
    // A long text starts further left: from column 10 to 6 when the length cell is blank and the
    // text has over 9 characters, or to 7 when it has over 8.
    if (core::isblanktext(c[3]) && n > 9) column[2] -= 4;
    else if (n > 8) column[2] -= 3;
    for (std::size_t k = 1; k <= 17; ++k) {
      if (core::isblanktext(c[k])) continue;
      dimcellmode = 0;
      eighthsnumerator = 0;
      celltext(c[k], column[k], line, cellright(k));
    }
    return;
  }
  shipfont();
  VSPrinter& v = vsprinter();
  // 720 twips are five grid columns. A wider size text starts at 8.25 instead of 10, and a wider
  // mark ends at 32.75 instead of 31. shipfont must run before, since the widths depend on the
  // font set.
  if (v.textwidth(c[2]) > 720) column[2] -= 1.75;
  if (v.textwidth(c[4]) > 720) column[4] += 1.75;
  // The test for "F" keeps the column head "F/R" out of the shared case; a row's value there
  // shares the cell when cell 0 is filled too.
  const bool shared = core::instr(c[11], "F") == 0 && !core::isblanktext(c[11]) &&
                      !core::isblanktext(c[0]);
  for (std::size_t k = 1; k <= 17; ++k) {
    if (core::isblanktext(c[k])) continue;
    const bool dimension = k >= 6 && k <= 16;
    dimcellmode = core::toflag(dimension);
    eighthsnumerator = 0;
    // Hyphens are removed before the number test, so 5-10 is tested as 510 and passes, while a
    // value with a letter added to it gets no small fraction.
    if (dimension && printoutputon && printeighths && sl.eighths[k] >= 1 &&
        core::isnumeric(core::replaceall(c[k], "-", "")))
      eighthsnumerator = static_cast<std::int16_t>(sl.eighths[k]);
    double row = line;
    // F over R in one cell: in a smaller size, so both lines stand inside the row's box
    // instead of over each other and its top rule.
    double& size = settings::gs.parmsline34;
    // size refers to the global setting itself, which printshiptext reads for its font. It has to
    // be put back after the cell, or later texts would print at 7.5 points.
    const double keptsize = size;
    if (k == 11 && shared) {
      // With the row at 17, cell 11 prints at 16.55 and cell 0 at 17.52, both ending at the same
      // column.
      row = line - 0.45;
      size = 7.5;
      std::string r = c[0];
      printshiptextif(printoutputon, r, column[11], line + 0.52, -1);
    }
    std::string t = c[k];
    printshiptextif(printoutputon, t, column[k], row, core::toflag(cellright(k)));
    size = keptsize;
  }
  // printshiptext reads these two shared values on later calls as well, so they must not stay set
  // after the row.
  dimcellmode = 0;
  eighthsnumerator = 0;
}

// Prints the heads at the current row and leaves the counter there; rowend moves it on before it
// prints the first row below them.
void printbentcolumnheads() {
  auto& c = sl.cells;
  c.fill(std::string());
  sl.eighths.fill(0);
  c[1] = "QTY";
  c[2] = core::isblanktext(store::stg.currelease.grade) ? "SZ/GR" : "SIZE";
  c[3] = printoptions.cutlengths ? "CUTLEN" : "LENGTH";
  c[4] = "MARK";
  c[5] = "TYP";
  c[17] = weightshidden() ? std::string() : weightunittext;
  for (std::size_t k = 6; k <= 16; ++k)
    c[k] = bending::dimensionletter(static_cast<std::int16_t>(k - 5)) + "   ";
  c[11] = "F/R  ";
  printshiprowcells(false);
  boxrow(true);
}

namespace {

// After a row's cells are set (or for a separating row): the row, its box and the page end.
void rowend(std::int32_t i, bool separating, bool varystart) {
  // The counter moves before printing, so printcurrentrow names the row just printed when the
  // page-end tests below run.
  ++sl.bentrowsonpage;
  printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 1);
  if (separating) {
    sl.cells.fill(std::string());
    sl.eighths.fill(0);
    if (varystart) {
      sl.cells[2] = lines::varygroupheading(*sl.lines, i) + " ";
      printshiprowcells(true);
      boxrow(false);
    } else {
      boxrow(true);
    }
    return;
  }
  printshiprowcells(false);
  boxrow(true);
  // The section's last row opens no new page, whatever its position; the next section decides
  // that. With 24 rows a page, ending at row 19 or later clears sl.bentpending.
  if (i == sl.sectionlast) {
    if (printcurrentrow >= sl.rowsperpage - 5) sl.bentpending = 0;
    return;
  }
  // With 24 rows a page the break comes after row 23, or earlier after the split line chosen in
  // bentsection.
  if (printcurrentrow >= sl.rowsperpage - 1 || (sl.splitline != 0 && i == sl.splitline))
    shippingnewpage();
}

}  // namespace

void printbentrow(std::int32_t i) {
  const settings::settingsglobals& g = settings::gs;
  store::barline& line = lineat(i);
  const bool varystart = lines::isvarygroupstart(*sl.lines, i) && !sl.novarymessages;
  const bool sizechanged = i != 1 && !core::sametextignorecase(line.szgr, sl.lastbentsize);
  // A size change leaves a ruled empty row only once a row has been printed, so the first row
  // follows the heads directly. A vary group's start gets its heading row in any case.
  if (varystart || (sizechanged && printcurrentrow != 0 && printcurrentrow != sl.rowsperpage &&
                    sl.bentrowprinted))
    rowend(i, true, varystart);
  else
    sl.bentrowprinted = -1;

  // Comes after the separating row, which prints from sl.cells and wipes it.
  shippinglinevalues(i);
  auto& c = sl.cells;
  c.fill(std::string());
  sl.eighths.fill(0);
  c[1] = core::formatnumberwidth(sl.values[1], 5);
  c[2] = stripgradenumbers(lines::addcoatingtomark(bentrowsizetext(line), line));
  c[3] = shippinglengthtext();
  c[4] = core::trimvariant(line.mark);
  // Pads the type to three characters, so "3" becomes two blanks and 3, and the labor suffix
  // follows.
  c[5] = core::right("   " + core::trimrightnulsandblanks(line.typ), 3) + lines::laborcodesuffix(line);
  // Exactly one of the two must hold: an imperial job printed unconverted, or a metric job printed
  // converted. The quarter digit becomes a fraction only then.
  const bool imperialprinted = jobimperial() != (lengthsconverted != 0);
  for (int k = 1; k <= 12; ++k) {
    const std::int32_t d = sl.dims[static_cast<std::size_t>(k)];
    if (d == 0) continue;
    std::string t = core::trimvariant(core::formatlengthotherunit(d, lengthsconverted));
    t = bending::turnsarcstext(t, sl.dims, static_cast<std::int16_t>(k), line.typ);
    bending::appendholdcritmark(t, k, line.holddims, -1);
    if (imperialprinted && g.parmsline143) t = core::quarterdigittofraction(t);
    // Dimensions 1 to 11 go to cells 6 to 16; dimension 12 goes to cell 0, the lower half of cell
    // 11.
    const std::size_t cell = k == 12 ? 0 : static_cast<std::size_t>(k + 5);
    if (k <= 11 && printeighths && g.parmsline379 && g.ismetriclengths && lengthsconverted)
      sl.eighths[cell] = core::eighthsdifference(d, t, core::toflag(!g.parmsline143));
    c[cell] = t;
  }
  c[17] = weightshidden() ? std::string() : core::formatnumberwidth(sl.weight, 6);
  rowend(i, false, false);
  // Set after the row is out, for the next call's size comparison.
  sl.lastbentsize = line.szgr;
}

}  // namespace printing
