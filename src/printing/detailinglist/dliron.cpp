// The iron list's lines: each bent mark once as a sketch in a grid of three columns at the left
// of the page (first pass), the straight bars as rows of a table at the right (second pass).
#include <cmath>

#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/detailinglist/dltexts.h"
#include "printing/helpers.h"
#include "printing/sketch/sketch.h"
#include "printing/surface.h"
#include "units/lengths.h"

namespace printing {

namespace {

std::string& cell(int k) { return dlloc.rowcells[static_cast<std::size_t>(k)]; }

bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }

// The Courier font, then the list's font (a blank cell sets it).
void listfont() {
  printfontcourier();
  dltextcell(" ", 1, 1, false);
}

void sketchbentbar(const store::barline& line) {
  VSPrinter& vp = vsprinter();
  auto& lines = dlloc.printlines;

  dlline.ironmarks.push_back(dlironmark{line.mark, "", ""});
  ++dlline.ironsketchcount;
  dlironmark& mark = dlline.ironmarks.back();
  for (std::size_t j = 1; j < lines.size(); ++j) {
    const store::barline& other = lines[j];
    if (!same(other.mark, mark.mark) || !same(other.szgr, line.szgr)) continue;
    mark.pieces = core::numtext(core::val(mark.pieces) + other.qty);
    mark.sizegrade = core::trimvariant(other.szgr);
  }

  dlloc.linedims.fill(0);
  bending::linedimsarray(false, line, dlloc.linedims);
  sketchfields fields;
  sketchtexts14 labels, letters;
  const core::flag imperial = settings::gs.isimperiallengths;
  barlinetosketchfields(imperial, imperial, line, dlloc.linedims, fields, labels, letters);

  // The grid fills column 1 from the top, then columns 2 and 3; its last row always starts
  // 6.7 inches down the page.
  const std::int32_t rows = dlline.ironsketchrows, n = dlline.ironsketchcount;
  if (n <= rows) {
    dlline.ironsketchcolumn = 1;
    dlline.ironsketchrow = static_cast<std::int16_t>(n);
  } else if (n <= 2 * rows) {
    dlline.ironsketchcolumn = 2;
    dlline.ironsketchrow = static_cast<std::int16_t>(n - rows);
  } else {
    dlline.ironsketchcolumn = 3;
    dlline.ironsketchrow = static_cast<std::int16_t>(n - 2 * rows);
  }
  const double x = core::roundhalfeven((dlline.ironsketchcolumn * 2.4 - 1.4) * 1440);
  const double y = core::roundhalfeven(((dlline.ironsketchrow - 1 + 7 - rows) * 0.65 + 2.8) * 1440);
  printbendsketches(fields, x + 72, y, 0.5, false, "");

  vp.setpagevalue(36, 0);
  vp.setpagevalue(74, 1);
  listfont();
  vp.setfontsize(dlline.ironfontsize);
  const double boxleft = (x - 1440) / 144;
  dlrulings(3, y / 180, boxleft, dlline.ironsketchcolumn * 24.0, true);

  vp.setfontitalic(true);
  const double texty = y / 144 + 3;
  dltextat(core::trimvariant(dlsizeprefixtext(line, cell(4))), boxleft + 0.5, texty);
  cell(1) = core::trimvariant(mark.pieces);
  const double pieces = core::val(cell(1));
  if (pieces > 999) dltextat(core::formatnumbertext(cell(1), "####"), boxleft + 7, texty);
  else if (pieces > 99) dltextat(core::formatnumbertext(cell(1), "###"), boxleft + 8, texty);
  else dltextat(core::formatnumbertext(cell(1), "###"), boxleft + 9, texty);
  // Neither font leaves italics: the texts after the first sketch stay italic.
  listfont();

  if (dlline.ironsketchcolumn == 3 && dlline.ironsketchrow == rows) {
    dlline.ironnewpage = -1;
    dlnewpage();
    // The new page is open, as after the print loop's own breaks: a later full grid then
    // starts its page too instead of drawing over this one.
    dlrun.pageopen = -1;
    dlironlistnewpage();
    dlline.ironsketchcount = 0;
    dlline.ironsketchpage = 0;
    dlrun.toprow = dlloc.bodyfirstrow;
  }
}

void straightbarrow(store::barline& line) {
  auto& lines = dlloc.printlines;
  ++dlline.ironstraightcount;
  const std::string note = core::trimvariant(line.comment);
  // The same straight bar further down the list is added to this row and passed over there.
  for (std::size_t j = static_cast<std::size_t>(dlloc.lineindex) + 1; j < lines.size(); ++j) {
    store::barline& other = lines[j];
    if (bending::linehasbendtype(other) || !same(other.szgr, line.szgr) || other.taglen != line.taglen)
      continue;
    line.qty += other.qty;
    other.qty = 0;
  }
  cell(1) = core::formatnumberwidth(line.qty, 5);
  if (note.find("STK") != std::string::npos) cell(0) = "STOCK";
  else if (note.find("CR") != std::string::npos) cell(0) = "CRITICAL";
  else cell(0).clear();
  cell(3) = core::quarterdigittofraction(core::formatlength(line.taglen));
  cell(2) = core::trimvariant(line.szgr);
  dlloc.currow = static_cast<std::int16_t>(dlloc.bodyfirstrow + 2 * dlline.ironstraightcount);
  dlprintrow();
  dlrulings(2, dlloc.currow, 73.5, dlrun.rightcolumn, materials::isrebarsize(line));
  dlnextline();
}

}  // namespace

void dlironlistline() {
  store::barline& line = dlloc.printlines.at(static_cast<std::size_t>(dlloc.lineindex));
  dlrun.toprow = dlloc.bodyfirstrow;
  dlline.ironfontsize = 7.2;

  if (dlline.ironsketchpage) {
    dlloc.currow = dllinerow();
    for (const dlironmark& m : dlline.ironmarks)
      if (same(m.mark, line.mark) && same(m.sizegrade, line.szgr)) return;  // sketched already
  } else {
    dlironlistnewpage();
    dlloc.currow = dllinerow();
  }
  if (bending::linehasbendtype(line)) sketchbentbar(line);
  else straightbarrow(line);
}

void dlironlistnewpage() {
  dlline.ironsketchrows =
      7 - static_cast<std::int32_t>(std::floor((dlloc.lastlocationrow - 5) * 0.25 / 0.65 + 0.99));
  dlrun.toprow = (7 - dlline.ironsketchrows) * 0.65 * 8 + dlloc.bodyfirstrow;
  for (int k = 1; k <= 4; ++k) dlline.ironsavedcells[k] = cell(k);
  dlprintcolumnheads();
  --dlrun.pagelinecount;
  for (int k = 1; k <= 4; ++k) cell(k) = dlline.ironsavedcells[k];
  dlline.ironsketchpage = -1;
}

}  // namespace printing
