// The cell texts of a bar line on the detailing list: counts, label, size, length, mark, bend
// type and dimensions, in the places each style reads them from.
#include "bending/checks/linetext.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "lines/marks.h"
#include "materials/materials.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/detailinglist/dltexts.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace printing {

namespace {

std::string& cell(int k) { return dlloc.rowcells[static_cast<std::size_t>(k)]; }

std::string w(double v, std::int16_t n) { return core::formatnumberwidth(v, n); }

// The multiplier and pieces cells, the label and the quantity.
void countingcells(const store::barline& line) {
  // linevalues[1] is the piece count dlprepareline leaves after dividing the total by req and
  // times, so times * req * p builds the total again: 24 pieces with req 2 and times 3 leave p =
  // 4. Cells 17 and 20 can be set more than once below and the last write stands, so the order of
  // the tests matters.
  const auto& gs = settings::gs;
  const bool legal = dlis85x14(), label = dlchoices.islabellist != 0;
  const double p = dlloc.linevalues[1];
  const double times = line.times, req = line.req;
  if (gs.parmsline47) cell(17) = w(times * req * p, 4);
  if (legal && gs.parmsline544) {
    cell(17) = times * req >= 2 ? w(times * req, 4) : "";
    cell(20) = w(p, 4);
    return;  // no label, REQ or QTY cell
  }
  // A req below 1 is left out of the product, which a zero would otherwise wipe out.
  if ((dlis11x17() && gs.parmsline308) || legal) cell(20) = req < 1 ? w(times * p, 4) : w(times * req * p, 4);
  const std::string r = line.req != 0 ? dlmultipliertext(w(req, 3)) : "";
  if (label) {
    cell(2) = dlmultipliertext(line.req >= 2 ? r : "");
    cell(7).clear();
    if (gs.parmsline501 && line.times >= 2) cell(7) = w(times, 3);
  }
  if (gs.parmsline141 || gs.parmsline142) cell(17) = dlmultipliertext(line.req >= 2 ? r : "1");
  // On this list the pieces and the total replace whatever cells 17 and 20 received above.
  if (legal) {
    cell(17) = w(p, 5);
    cell(20) = req < 1 ? w(times * p, 5) : w(times * req * p, 5);
  }

  std::string t = r;
  if (gs.parmsline142 || gs.parmsline131) t = core::trimvariant(line.detlabel);
  if (!gs.parmsline141) {
    if (gs.parmsline142) cell(0) = t;
    else if (label) cell(1) = t;
    else cell(0) = t;
  }
  // In this style dlprepareline keeps the pieces undivided, so a multiplier beside them would
  // count twice.
  if (dlrun.isportrait && gs.parmsline542 && !label) cell(0).clear();
  cell(label ? 3 : 1) = w(p, 5);
}

// The size in the printed size system, with the line's coating letter.
std::string sizecell(const store::barline& line) {
  const auto& gs = settings::gs;
  const std::string releasegrade = core::trimvariant(store::stg.currelease.grade);
  std::string s, d, g;
  materials::materialdescription(line.szgr, releasegrade, s, d, g);
  if (!materials::isrebarsize(line)) return dlsizetext(d, line.szgr);
  const bool fraction = core::linesizeisfractionname(line) != 0;
  std::string t;
  if (!dlis11x17() && !dlis85x14() &&
      (gs.parmsline47 || gs.parmsline131 || gs.parmsline141 || gs.parmsline142)) {
    t = core::sizetextbothunitsprint(s);
    // Keeps the part before the slash and makes sure it carries a number sign: "5/16" is cut to
    // "5" and becomes "#5".
    if (!fraction && gs.parmsline131 && gs.parmsline376) {
      const std::size_t slash = core::instr(t, "/");
      if (slash >= 2) {
        t = core::left(t, static_cast<std::int64_t>(slash - 1));
        if (core::instr(t, "#") == 0) t = "#" + t;
      }
    }
    if (fraction) t = core::replaceall(t, "#", "");
  } else if (fraction) {
    t = gs.parmsline270 ? s : s + " SM";
  } else if (releasegrade.empty()) {
    t = materials::gradetext(core::sizetextwithunit(s), g);
  } else {
    t = core::sizetextbothunitsprint(s);
  }
  t = lines::addcoatingtomark(t, line);
  return dlsizetext(t, line.szgr);
}

// The length of the tag in the printed unit.
std::string lengthcell() {
  const std::int32_t tag = dlloc.linevalues[5];
  // Millimetre tags printed in the other unit take the rounding path only when the store asks for
  // rounded tag lengths.
  if (!settings::gs.isimperiallengths && dlrun.convertlengths && store::roundtaglengths())
    return core::formatmmasfeetinches(tag);
  return dllengthnoquarter(core::formatlengthotherunit(tag, dlrun.convertlengths));
}

// The dimensions 1 to 11 in cells 6 to 16; a radius already stands in the F slot.
void dimensioncells(const store::barline& line) {
  const auto& gs = settings::gs;
  // Converting flips the unit, so the print is imperial when exactly one of the two flags is set.
  const bool printimperial = (gs.isimperiallengths != 0) != (dlrun.convertlengths != 0);
  for (std::int16_t k = 1; k <= 11; ++k) {
    const std::int32_t value = dlloc.linedims[static_cast<std::size_t>(k)];
    // A zero leaves its cell empty. dlprepareline zeroes the dimensions of a line without a bend
    // type, so a straight bar shows none.
    if (value == 0) continue;
    std::string t = core::formatlengthotherunit(value, dlrun.convertlengths);
    t = bending::turnsarcstext(t, dlloc.linedims, k, dlloc.curbendtype);
    bending::appendholdcritmark(t, k, line.holddims, -1);
    if (core::trimvariant(t).size() >= 5) t = core::trimvariant(t);
    if (printimperial && gs.parmsline136) t = core::quarterdigittofraction(t);
    // Dimension 1 lands in cell 6 and dimension 11 in cell 16.
    cell(5 + k) = dllengthnoquarter(core::trimvariant(t));
  }
}

}  // namespace

void dlbarlinecells() {
  const auto& gs = settings::gs;
  const store::barline& line = dlloc.printlines.at(static_cast<std::size_t>(dlloc.lineindex));
  // For the excluded styles dlprintline has already cleared the cells and put a number in cell 18;
  // clearing again here would lose it.
  if (!dlis11x17() && !dlis85x14() && !(dliscutsheet() && gs.parmsline360)) dlclearrowcells(17);
  const bool label = dlchoices.islabellist != 0;

  countingcells(line);
  cell(label ? 4 : 2) = sizecell(line);

  std::string length = lengthcell();
  if (label) {
    cell(5) = core::isblanktext(line.mark) ? length : core::trimvariant(line.mark);
    // The note is still in the line here, because dlprintline branches off to the label list
    // before it blanks the comment.
    cell(6) = core::trimrightnulsandblanks(line.comment);
    dlrowoutput();
    return;
  }
  if (gs.parmsline136) length = core::quarterdigittofraction(length);
  cell(3) = length;
  // The mark is made exactly eight characters wide: "B12" gets five blanks, a longer mark is cut.
  cell(4) = core::left(core::trimleftnulsandblanks(dlloc.curmark) + std::string(8, ' '), 8);
  if (dlchoices.isvarystrbarslist) {
    // Shifts size, length and mark one cell to the left over the piece count. Going upward reads
    // each cell before it is overwritten.
    cell(1) = cell(2);
    cell(2) = cell(3);
    cell(3) = cell(4);
    cell(0).clear();
    cell(4).clear();
    dlrowoutput();
    return;
  }
  cell(5) = core::padleft(core::trimrightnulsandblanks(dlloc.curbendtype), 3) + lines::laborcodesuffix(line);
  dimensioncells(line);
  dlrowoutput();
}

}  // namespace printing
