// The shipping list's straight bars: three columns of boxed slots across the page, filled top
// to bottom and left to right, with an empty slot between sizes and a heading slot before a
// vary group; and the slot printer itself.
#include <cmath>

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
#include "printing/helpers.h"
#include "printing/shiplayout.h"
#include "printing/shipping/shipping.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace printing {

namespace {

store::barline& lineat(std::int32_t i) { return (*sl.lines)[static_cast<std::size_t>(i)]; }

bool isstraightline(const store::barline& l) {
  return isaccessoryorweightline(l) &&
         !(settings::gs.parmsline145 && lines::linehaslaborwork(l)) && materials::isrebarsize(l) &&
         core::isblanktext(l.typ);
}

struct block {
  std::vector<std::int16_t> slots{0};  // 1-based
  std::int32_t used = 0;
  bool full = false;
  std::int32_t capacity() const { return static_cast<std::int32_t>(slots.size()) - 1; }
};

// A new page for every block after the first, and for the first unless it can follow the bent
// table on its page.
void sectionstart() {
  if (sl.bentpending == 0) shippingnewpage();
  else sl.bentpending = 0;
}

// Sizes a block to the rows left on the page; false when the call must start over.
bool sizeblock(block& b) {
  std::int32_t rowsleft = sl.rowsperpage - bls.printcurrentrow;
  if (rowsleft < 1) {
    if (!sl.restarted) {
      sl.restart = -1;
      return false;
    }
    // Started over already: the block goes to a page of its own.
    shippingnewpage();
    rowsleft = sl.rowsperpage - bls.printcurrentrow;
    if (rowsleft < 1) rowsleft = 1;
  }
  b.slots.assign(static_cast<std::size_t>(3 * rowsleft + 1), 0);
  b.used = 0;
  b.full = false;
  return true;
}

void assign(block& b, std::int32_t i, std::int32_t first) {
  const auto& all = *sl.lines;
  const store::barline& l = all[static_cast<std::size_t>(i)];
  bool sizebreak = false;
  if (i != first && i > 1) {
    const store::barline& prev = all[static_cast<std::size_t>(i - 1)];
    sizebreak = !core::sametextignorecase(l.szgr, prev.szgr) && materials::isrebarsize(prev) &&
                core::isblanktext(prev.typ);
  }
  const bool varystart = lines::isvarygroupstart(all, i) && !sl.novarymessages;
  if (varystart || sizebreak) {
    const std::int32_t need = varystart ? 2 : 1;
    if (b.used + need > b.capacity()) {
      b.full = true;
      return;
    }
    ++b.used;
    if (varystart) b.slots[static_cast<std::size_t>(b.used)] = static_cast<std::int16_t>(-i);
  }
  if (b.used + 1 > b.capacity()) {
    b.full = true;
    return;
  }
  ++b.used;
  b.slots[static_cast<std::size_t>(b.used)] = static_cast<std::int16_t>(i);
}

// Prints the block at the current row; returns the rows it takes.
std::int32_t printblock(const block& b) {
  const std::int32_t rowsleft = b.capacity() / 3;
  std::int32_t rows = (b.used + 2) / 3;
  if (rows > rowsleft) rows = rowsleft;
  for (double c : {0.0, 34.0, 68.0}) printshipcolumnheads(c, shippinglistrowposition());
  for (std::int32_t r = 1; r <= rows; ++r)
    for (std::int16_t col = 1; col <= 3; ++col) {
      const std::int32_t s = r + (col - 1) * rows;
      if (s > b.capacity()) continue;
      printshippinglistline(*sl.lines, b.slots[static_cast<std::size_t>(s)], col,
                            static_cast<std::int16_t>(r), bls.lengthsconverted, bls.weightfactor, sl.grade);
    }
  return rows + 2;
}

}  // namespace

void printstraightsection() {
  const settings::settingsglobals& g = settings::gs;
  sl.instraight = -1;
  if (sl.bentcount > 0 && sl.hasbent && g.parmsline392) shippingnewpage();
  sectionstart();
  block b;
  if (!sizeblock(b)) return;
  std::int32_t first = 0;
  for (std::int32_t i = 1; i <= sl.laststraight; ++i)
    if (isstraightline(lineat(i))) {
      first = i;
      break;
    }
  std::int32_t blockrows = 0;
  for (std::int32_t i = first; i >= 1 && i <= sl.laststraight; ++i) {
    if (!isstraightline(lineat(i))) continue;
    assign(b, i, first);
    if (b.full || b.used >= b.capacity()) {
      const bool waiting = b.full;
      if (b.used > 0) blockrows = printblock(b);
      b.used = 0;
      if (i == sl.laststraight && !waiting) break;
      // A line that did not fit always needs the next page.
      sectionstart();
      bls.printcurrentrow = 0;
      if (!sizeblock(b)) return;
      if (waiting) assign(b, i, first);
    }
  }
  if (b.used > 0) blockrows = printblock(b);

  bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + blockrows);
  if (sl.pagenumber == 1) {
    if (sl.bentcount == 0)
      bls.printcurrentrow = static_cast<std::int16_t>(sl.firstpagebodyrow + blockrows);
    else
      bls.printcurrentrow =
          static_cast<std::int16_t>(sl.firstpagebodyrow + blockrows + sl.bentrowsonpage + 2);
  } else if (sl.bentrowsonpage > 0) {
    bls.printcurrentrow = static_cast<std::int16_t>(blockrows + sl.bentrowsonpage + 2);
  }
  sl.instraight = 0;
}

// --- one slot ---

std::string stripgradenumbers(const std::string& text) {
  if (settings::gs.customernumber != 10) return text;
  if (core::instr(text, "60") == 0 && core::instr(text, "420") == 0 && core::instr(text, "615") == 0)
    return text;
  std::string t = text;
  for (const char* cut : {"-615", "615", "-60", "60", "-420", "420"}) t = core::replaceall(t, cut, "");
  return t;
}

namespace {
double lineweightwith(store::barline& line, double factor) {
  double w = lines::lineweightwithmarkup(line);
  if (!settings::gs.isimperiallengths) w *= 0.4536;
  return w * factor;
}
}  // namespace

double shippinglistlineweight(store::barline& line) { return lineweightwith(line, bls.weightfactor); }

void printshippinglistline(std::vector<store::barline>& lines, std::int16_t index,
                           std::int16_t block, std::int16_t rowoffset, flag convertlengths,
                           double factor, const std::string& grade) {
  settings::settingsglobals& g = settings::gs;
  const std::int16_t kept = bls.printcurrentrow;
  bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + rowoffset);
  std::array<std::string, 6> c{};
  const bool heading = index < 0;
  if (heading) {
    c[1] = lines::varygroupheading(lines, -index);
  } else if (index > 0 && index < static_cast<std::int32_t>(lines.size())) {
    store::barline& l = lines[static_cast<std::size_t>(index)];
    c[1] = core::formatnumberwidth(l.qty, 5);
    std::string size, description, gradeout;
    materials::materialdescription(l.szgr, grade, size, description, gradeout);
    std::string t;
    if (materials::isrebarsize(l)) {
      if (core::linesizeisfractionname(l)) {
        t = size;
      } else {
        const flag both = g.parmsline18;
        if (g.iscustomerrjt && g.issoftmetricsizes) g.parmsline18 = -1;
        t = core::sizetextbothunitsprint(size);
        g.parmsline18 = both;
        t = core::stripsizeunitsuffix(t);
        if (g.parmsline144 && convertlengths && g.ismetriclengths && g.issoftmetricsizes)
          t = "#" + std::to_string(core::sizenumbercurrentmode(core::sizenumberfromtext(size)));
        const std::string trimmed = core::trimvariant(t);
        if (trimmed.size() > 6 && trimmed[0] == '#') t = trimmed.substr(1);
      }
      if (core::isblanktext(grade)) {
        t = core::ucase(materials::gradetext(core::sizetextwithunit(size), gradeout));
        t = core::replaceall(t, " ", "");
        t = core::replaceall(t, "GR", "G");
        t = core::replaceall(t, "G60", "");
        t = core::replaceall(t, "#", "");
        if (core::instr(t, "AG706") > 0) t = core::replaceall(t, "AG706", "A706");
        if (t.size() > 4) t = core::stripsizeunitsuffix(core::stripsizeunitsuffix(t));
      }
      t = lines::addcoatingtomark(t, l);
    } else {
      t = description;
    }
    c[2] = stripgradenumbers(t);
    std::string len;
    if (g.ismetriclengths && convertlengths && store::roundtaglengths())
      len = core::formatmmasfeetinches(l.taglen);
    else
      len = core::formatlengthotherunit(l.taglen, convertlengths);
    if (g.parmsline143) len = core::quarterdigittofraction(len);
    c[3] = len;
    const std::string m = core::trimleftnulsandblanks(l.mark);
    const std::string suffix = lines::laborcodesuffix(l);
    if (core::isblanktext(suffix))
      c[4] = core::leftbounded(m + std::string(12, ' '), 8);
    else
      c[4] = core::leftbounded(m + suffix + std::string(16, ' '), 12);
    c[5] = core::formatnumberwidth(std::trunc(lineweightwith(l, factor)), 6);
    if (g.parmsline340 || bls.options.hideweights) c[5].clear();
  }
  const double x = (block - 1) * 34.0;
  const auto y = static_cast<std::int16_t>(std::lround(shippinglistrowposition()));
  printshipcells(c, x, y, core::toflag(heading));
  drawshipheadsbox(y, x, core::toflag(index > 0));
  bls.printcurrentrow = kept;
}

}  // namespace printing
