// The shipping list after the bars: the mesh and accessory rows, the release notes (with the
// fabrication date in front when configured) and the closing line with the received-by block
// and the time the report was printed.
#include <ctime>

#include "core/basic.h"
#include "core/clock.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "lines/marks.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/barlistbody.h"
#include "printing/shiplayout.h"
#include "printing/shipping/shipping.h"

namespace printing {

namespace {

bool weightshidden() { return settings::gs.parmsline340 || printoptions.hideweights; }

void boxrow(bool rules) {
  double from = 0, to = 100;
  drawshiprowbox(shippinglistrowposition(), from, to, core::toflag(rules));
}

// A row whose cell 2 holds the text, with the text layout, boxed without rules.
void textline(const std::string& text) {
  // Clears the whole row first, so nothing of the row before prints again. The caller moves the
  // row counter.
  sl.cells.fill(std::string());
  sl.eighths.fill(0);
  sl.cells[2] = text;
  printshiprowcells(true);
  boxrow(false);
}

std::tm now() { return core::localnow(); }

void meshrow(std::int32_t i) {
  const settings::settingsglobals& g = settings::gs;
  // Works on a copy, so the unit text written for an accessory does not reach the job's list.
  // shippinglinevalues still reads the list's own line.
  store::barline line = (*sl.lines)[static_cast<std::size_t>(i)];
  if (g.parmsline395 && materials::isaccessorykindline(line)) materials::accessoryunittext(line);
  shippinglinevalues(i);
  auto& c = sl.cells;
  c.fill(std::string());
  sl.eighths.fill(0);
  c[1] = core::formatnumberwidth(sl.values[1], 5);
  if (sl.weight != 0 && !weightshidden()) c[17] = core::formatnumberwidth(sl.weight, 6);
  if (materials::isaccessoryline(line)) {
    // An accessory row has no separate quantity; its text goes in cell 2. The weight set above
    // stays in cell 17, and the row is boxed without rules.
    c[1].clear();
    flag showweight = 0;
    // The weight text takes "keep the job's units", the inverse of the conversion switch.
    c[2] = materials::accessoriesweighttext(line, core::toflag(!lengthsconverted), showweight, 0);
    printshiprowcells(true);
    boxrow(false);
    return;
  }
  std::string size, description, grade;
  materials::materialdescription(line.szgr, sl.grade, size, description, grade);
  c[2] = stripgradenumbers(lines::addcoatingtomark(description, line));
  c[3] = shippinglengthtext();
  c[4] = core::trimvariant(line.mark) + lines::laborcodesuffix(line);
  printshiprowcells(true);
  boxrow(true);
}

}  // namespace

// The heads print only when the scan found a true mesh line, since accessories share this section.
// Here each row prints at the current row and the counter moves afterwards, so the heads must
// advance it themselves.
void printmeshsection() {
  if (sl.hasmesh) {
    auto& c = sl.cells;
    c.fill(std::string());
    sl.eighths.fill(0);
    c[1] = "QTY";
    c[2] = "MESH";
    c[3] = "LENGTH";
    c[4] = "MARK";
    c[17] = weightshidden() ? std::string() : weightunittext;
    printshiprowcells(false);
    boxrow(true);
    printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 1);
  }
  for (std::size_t i = 1; i < sl.lines->size(); ++i) {
    const store::barline& l = (*sl.lines)[i];
    if (!isaccessoryorweightline(l) || materials::isrebarsize(l)) continue;
    // Tested before the row: with 24 rows a page, row 24 still prints and 25 opens a page.
    // sl.inmesh keeps the bent-bar heads off that page.
    if (printcurrentrow > sl.rowsperpage) shippingnewpage();
    meshrow(static_cast<std::int32_t>(i));
    printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 1);
  }
}

void printnotesblock() {
  const settings::settingsglobals& g = settings::gs;
  if (g.parmsline576) return;
  // A copy, so the fabrication date put in front of note 1 does not stay in sl.notes.
  std::array<std::string, 11> notes = sl.notes;
  std::int32_t last = sl.lastnote;
  // Without notes the block still prints one line when the fabrication date is wanted.
  if (last == 0) {
    if (!g.isline305twenty) return;
    last = 1;
  }
  // The counting pass leaves the date out; this changes no row count, because the line prints
  // either way.
  if (g.isline305twenty && printoutputon)
    notes[1] = "FAB DATE: " + core::trimvariant(store::stg.currelease.datetofab) + "  " + notes[1];
  // Joined notes form one text with nothing put between them and take two rows. Separate notes
  // take a row each and one blank row: three notes move the counter by four.
  if (g.parmsline250) {
    std::string joined;
    for (std::int32_t n = 1; n <= last; ++n) joined += notes[static_cast<std::size_t>(n)];
    textline(joined);
    printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 2);
    return;
  }
  for (std::int32_t n = 1; n <= last; ++n) {
    textline(notes[static_cast<std::size_t>(n)]);
    printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 1);
  }
  printcurrentrow = static_cast<std::int16_t>(printcurrentrow + 1);
}

std::string reportprintedtext() {
  const std::tm tm = now();
  std::string text = "Report Printed " + headingdatetext(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  if (!settings::gs.parmsline529) {
    // Twelve-hour clock: hour 0 gives 12 and hour 15 gives 3, so 00:05 prints as 12:05 AM and
    // 15:07 as 03:07 PM.
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d %s", hour, tm.tm_min, tm.tm_hour < 12 ? "AM" : "PM");
    text += std::string(" ") + buf;
  }
  return text;
}

void printclosingline() {
  const settings::settingsglobals& g = settings::gs;
  if (!g.parmsline71) return;
  std::int32_t extra = 0;
  const std::string receivedby = printreceivedby(extra);
  // Kept in sl, where closingsection adds it to the rows it needs. It outlives the counting pass,
  // so the printing pass reserves room for the block's extra lines.
  sl.receivedbyextra = extra;
  // The received-by text may hold line breaks, which celltext splits, so the printed time stands
  // after its last line.
  textline(receivedby + std::string(g.parmsline139 ? 10 : 12, ' ') + reportprintedtext());
}

}  // namespace printing
