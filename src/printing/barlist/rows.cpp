// The per-line values of the bar list and the bar line row with its group breaks.
#include <cmath>

#include "bending/checks/linetext.h"
#include "bending/types/bendtypes.h"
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
#include "printing/barlist/barlistbody.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace printing {

namespace {

// Turns one bar line into a printed row in two steps: getlinevalues loads the line's numbers,
// dimensions, weight and texts into the shared bls.work, then printbarrow formats them into
// rowcells and draws the row. printbarrow does not load the values itself, so they must already
// belong to the same index. Rows are placed from printcurrentrow, while currentsize and
// sizetotalweight carry the size group from one bar row to the next.
std::int16_t style() { return settings::gs.parmsline28; }
bool jobimperial() { return settings::gs.isimperiallengths != 0; }
// Lengths print in imperial units: an imperial job not converted, or a metric job converted.
bool imperialprinted() { return jobimperial() != (bls.lengthsconverted != 0); }

// Both the quantity and the size must be empty: a line with quantity 0 that still names a size
// prints as a bar.
bool iscommentline(const store::barline& l) {
  return settings::gs.isvariant101 && settings::gs.isdetailingmode && l.qty == 0 &&
         core::isblanktext(l.szgr);
}

// Callers test imperialprinted first. With neither switch on, the text comes back unchanged.
std::string imperialrules(std::string text) {
  if (settings::gs.parmsline143) text = core::quarterdigittofraction(text);
  if (bls.pageofpagesmode) text = core::blankinchleadingzero(text);
  return text;
}

// The size cell of a bar row before its coating letter: the description of a material that is
// not rebar, else the size text in the units and with the grade the run prints.
std::string rowsizetext(const store::barline& line) {
  const settings::settingsglobals& g = settings::gs;
  std::string size, description, grade;
  materials::materialdescription(line.szgr, bls.work.grade, size, description, grade);
  if (!materials::isrebarsize(line)) return description;
  // A fraction-named size leaves here, before the unit, grade and soft metric steps can rewrite
  // it.
  if (core::linesizeisfractionname(line)) return size;
  // With no grade set for the whole run, the line's own grade is joined to its size here. The
  // steps below therefore serve only runs that have one grade.
  if (core::isblanktext(bls.work.grade)) return materials::gradetext(core::sizetextwithunit(size), grade);
  std::string t = core::sizetextbothunitsprint(size);
  if (bls.lengthsconverted && !jobimperial())
    t = core::stripsizeunitsuffix(core::replaceall(core::ucase(core::sizetextbothunits(size, -1)), "MM", ""));
  // The name is rebuilt from the looked-up size, not from t. A text that already begins with # is
  // kept.
  if (core::left(t, 1) != "#" && g.parmsline144 && bls.lengthsconverted && !jobimperial() && g.issoftmetricsizes)
    t = "#" + std::to_string(core::sizenumbercurrentmode(core::sizenumberfromtext(size)));
  // The B goes on last so that it stands before a # added above: "#4" becomes "B#4".
  if (core::sametextignorecase(bls.work.grade, "B60")) t = "B" + core::trimvariant(t);
  return t;
}

}  // namespace

namespace {

// The grade from the lookup is not used here, so unlike rowsizetext this text gets no grade added.
std::string straightsizetext(const store::barline& l) {
  const settings::settingsglobals& g = settings::gs;
  std::string size, description, grade;
  materials::materialdescription(l.szgr, bls.work.grade, size, description, grade);
  if (!materials::isrebarsize(l)) return description;
  std::string t = core::linesizeisfractionname(l) ? size : core::sizetextbothunitsprint(core::stripsizeunitsuffix(size));
  // The printed form puts "mm" back on a metric size; the narrow size cell shows the bare
  // number ("13", "4/13"), as the imperial sizes show theirs.
  if (!core::linesizeisfractionname(l) && !g.isimperialsizes) t = core::stripsizeunitsuffix(t);
  // Built from the looked-up size, so it replaces whatever the steps above made of t.
  if (g.parmsline144 && bls.lengthsconverted && !jobimperial() && g.issoftmetricsizes)
    t = "#" + std::to_string(core::sizenumbercurrentmode(core::sizenumberfromtext(size)));
  return t;
}

}  // namespace

// The coating letter has to come last, because straightsizetext strips suffixes and may rebuild
// the whole text.
std::string straightsizecell(const store::barline& l) { return lines::addcoatingtomark(straightsizetext(l), l); }

std::string barrowsizetext(const store::barline& line) {
  std::string t = lines::addcoatingtomark(rowsizetext(line), line);
  if (materials::isrebarsize(line) && settings::gs.isvariant101) t = core::stripsizeunitsuffix(t);
  // Only these two spellings are taken out of a bend schedule's size; another grade text stays.
  if (bls.isbendschedule) {
    t = core::replaceall(t, "Gr420", "");
    t = core::replaceall(t, "Gr60", "");
  }
  return t;
}

// Sets slots 1 to 5 and leaves the others as they were. Slot 4 is 1 for a line with a bend type,
// and getlinevalues reads it to decide whether to load dimensions.
void barlinevalues(const store::barline& l, std::array<std::int32_t, 10>& v) {
  v[1] = l.qty;
  v[2] = core::sizenumberfromtext(l.szgr);
  v[3] = l.cutlen;
  v[4] = core::isblanktext(l.typ) ? 0 : 1;
  std::int32_t length = l.taglen;
  if (store::roundtaglengths()) length = core::roundtoinchnearest(length);
  // This follows the rounding, so a cut length goes out unrounded. A line whose cut length is 0
  // keeps its tag length.
  if (bls.options.cutlengths && l.cutlen > 0) length = l.cutlen;
  v[5] = length;
}

// An index below 1 or past the last line returns early and leaves the previous line's values in
// place.
void getlinevalues(std::int32_t i) {
  if (i < 1 || i >= static_cast<std::int32_t>(bls.work.lines.size())) return;
  store::barline& l = bls.work.lines[i];
  auto& v = bls.work.linevalues;
  barlinevalues(l, v);
  auto& d = bls.work.linedims;
  // A straight bar skips the loop below, so without this it would show the dimensions of the bent
  // bar before it.
  d.fill(0);
  if (v[4] == 1) {
    for (int k = 1; k <= 12; ++k) d[k] = l.dim[k];
    const std::int16_t s = style();
    const bool style125 = s == 1 || s == 2 || s == 5;
    if (bls.pageofpagesmode) {
      if (style125 && d[12] >= 1) d[8] = d[12];
    } else if (!bls.variant101layout) {
      // Outside variant 101 dimension 12 has no column, so it borrows slot 6: with 0 in slot 6 and
      // 24 in 12, slot 6 becomes 24. In styles 1, 2 and 5 a positive dimension 6 keeps its slot,
      // and printbarrow shows dimension 12 as an "R" text instead.
      if (d[12] != 0 && !(d[6] > 0 && style125)) d[6] = d[12];
    }
  }
  double w = lines::lineweightwithmarkup(l);
  // Metric jobs hold the weight in kilograms, so 100 lb becomes 45.36 before the run's weight
  // factor is applied.
  if (!jobimperial()) w *= 0.4536;
  bls.work.lineprintweight = w * bls.weightfactor;
  bls.work.linemarktext = l.mark;
  bls.work.linetypetext = l.typ;
}

// Draws at the current row but does not advance printcurrentrow; the caller must, or the next row
// lands on this one.
void printblankruledrow() {
  bls.work.rowcells.fill(std::string());
  const auto row = static_cast<std::int16_t>(bls.printtoprow + 2 + 2 * bls.printcurrentrow);
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, -1);
  bls.work.listrow = row;
}

// Like the blank row, this leaves printcurrentrow to the caller. The heading sits in the size
// cell.
void printvaryheadingrow(std::int32_t i) {
  bls.work.rowcells.fill(std::string());
  bls.work.rowcells[2] = lines::varygroupheading(bls.work.lines, i) + " ";
  const auto row = static_cast<std::int16_t>(bls.printtoprow + 2 + 2 * bls.printcurrentrow);
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, 0);
  bls.work.listrow = row;
}

// The index is not checked, so i must name an existing line from 1 up.
void printbarrow(std::int32_t i) {
  const settings::settingsglobals& g = settings::gs;
  const std::int16_t s = style();
  const bool format235 = isbarlistformat235() != 0;
  auto& lines = bls.work.lines;
  store::barline& line = lines[i];

  // Breaks between groups of lines.
  const bool breaksoff = g.isvariant101 || bls.work.totalpiecesmode || bls.isunitpricelisting ||
                         (g.parmsline298 && (s == 1 || s == 2 || s == 5));
  if (!breaksoff) {
    const bool varychange = i > 1 && line.varygroup != lines[i - 1].varygroup;
    // In format 235 a switch between straight and bent bars of one size counts as a new group too.
    const bool groupchange =
        i > 1 && (!core::sametextignorecase(line.szgr, bls.work.currentsize) ||
                  (format235 && bending::linehasbendtype(line) != bending::linehasbendtype(lines[i - 1])));
    const bool varystart = lines::isvarygroupstart(lines, i);
    const bool messages = bls.work.varygroupmessages != 0;
    // This must run while currentsize still names the finished size. A printed total row serves as
    // the break itself, so no blank row follows it.
    const bool sizetotal = printsizetotalmaybe(i);
    bool heading = sizetotal;
    if (!sizetotal && !bls.isdotschedule && !bls.isbendschedule) {
      if ((varystart && messages) || (bls.printcurrentrow > 0 && (varychange || groupchange))) {
        // A change of vary group alone gets a blank row only when vary messages are on.
        if (groupchange || (varychange && messages)) {
          printblankruledrow();
          ++bls.printcurrentrow;
        }
      }
      heading = true;
    }
    if (heading && varystart && messages) {
      printvaryheadingrow(i);
      ++bls.printcurrentrow;
    }
  }

  // The cells.
  ++bls.work.itemnumber;
  auto& c = bls.work.rowcells;
  c.fill(std::string());
  const bool comment = iscommentline(line);
  if (bls.variant101layout) c[0] = std::to_string(bls.work.itemnumber);
  // A variant 101 comment line keeps only its item number here; its text is printed after the row
  // is drawn.
  if (!(bls.variant101layout && comment)) {
    const auto& v = bls.work.linevalues;
    if (!bls.isbendschedule) c[1] = core::formatnumberwidth(v[1], 5);
    c[2] = barrowsizetext(line);
    if (materials::isrebarsize(line)) {
      std::string t;
      if (!jobimperial() && bls.lengthsconverted && store::roundtaglengths())
        t = core::formatmmasfeetinches(v[5]);
      else
        t = core::formatlengthotherunit(v[5], bls.lengthsconverted);
      if (g.parmsline143) t = core::quarterdigittofraction(t);
      if (bls.pageofpagesmode) t = core::blankinchleadingzero(t);
      c[3] = t;
      // The inverted switch gives the length in the unit the length cell does not use. It
      // overwrites an item number already in cell 0.
      if (g.parmsline410 && s == 5)
        c[0] = core::formatlengthotherunit(v[5], core::toflag(!bls.lengthsconverted));
    }
    // Padded and cut to eight characters, so a longer mark loses its end.
    c[4] = core::leftbounded(core::padright(core::trimleftnulsandblanks(bls.work.linemarktext), 8), 8);
    const std::string typ = core::trimrightnulsandblanks(bls.work.linetypetext);
    // Type "3" becomes "  3", and a type longer than three characters keeps its last three. The
    // labor suffix follows outside that width.
    c[5] = core::right("   " + typ, 3) + lines::laborcodesuffix(line);
    if (bls.isdotschedule && core::isblanktext(typ)) c[5] = "STR";
    // Dimension k goes to cell k + 5, so dimension 12 would land in cell 17, which holds the
    // weight outside variant 101.
    const int dims = bls.variant101layout ? 12 : 11;
    for (int k = 1; k <= dims; ++k) {
      if (bls.work.linedims[k] == 0) continue;
      std::string t = core::trimvariant(core::formatlengthotherunit(bls.work.linedims[k], bls.lengthsconverted));
      t = bending::turnsarcstext(t, bls.work.linedims, static_cast<std::int16_t>(k), line.typ);
      bending::appendholdcritmark(t, k, line.holddims, -1);
      if (s >= 1 && s <= 3 && !bls.isunitpricelisting)
        t = bending::specialbendtext(t, bls.work.linedims, line.typ, k);
      if (imperialprinted()) t = imperialrules(t);
      c[k + 5] = t;
    }
    if (!bls.variant101layout && !bls.isdotschedule && !bls.isbendschedule) {
      const bool noweights = g.parmsline134 || bls.options.hideweights;
      std::string t = core::formatnumberwidth(bls.work.lineprintweight, 6);
      // Only styles below 4 blank the weight at this point.
      if (s < 4 && noweights) t.clear();
      // The radius text replaces the weight, even a blanked one, when dimensions 6 and 12 are both
      // in use.
      if ((s == 1 || s == 2 || s == 5) && line.dim[6] > 0 && line.dim[12] > 0) {
        std::string r = core::trimvariant(core::formatlengthotherunit(bls.work.linedims[12], bls.lengthsconverted));
        if (imperialprinted()) r = imperialrules(r);
        r = core::trimvariant(r);
        // Only the zero is dropped: "0-6" becomes "-6", and the cell reads "R -6".
        if (core::left(r, 2) == "0-") r = r.substr(1);
        t = "R " + r;
      }
      if (!bls.pageofpagesmode) c[17] = t;
      else if (g.iscustomerfelzor && !noweights) c[17] = t;
    }
    if (bls.isunitpricelisting) printunitpricerow(i);
  }

  // The row.
  auto row = static_cast<std::int16_t>(bls.printtoprow + 2 + 2 * bls.printcurrentrow);
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, comment ? 0 : -1);
  bls.work.listrow = row;
  if (s == 5 && !bls.isunitpricelisting && !core::isblanktext(line.lab)) {
    std::string star = "*";
    printbarlisttext(star, 0.5, row - 0.5, 0);
  }
  if (g.isvariant101 && !core::isblanktext(line.comment)) {
    // The bar's own dimensions would share the space with the comment, so the comment moves to an
    // extra row below.
    if (bending::hasdimsjohk(line) || line.dim[12] > 0) {
      ++bls.printcurrentrow;
      row = static_cast<std::int16_t>(bls.printtoprow + 2 + 2 * bls.printcurrentrow);
      double f2 = 0, t2 = 76;
      drawbarlistrowbox(row, f2, t2, 0);
      bls.work.listrow = row;
    }
    std::string note = core::trimvariant(line.comment);
    printbarlisttext(note, comment ? 5 : 57, row, 0);
  }
  // Updated only now, since the breaks above compare with the previous size. The weight is
  // likewise added after the total check, so it counts toward this line's own size.
  bls.work.currentsize = line.szgr;
  ++bls.printcurrentrow;
  bls.work.sizetotalweight += bls.work.lineprintweight;
}

}  // namespace printing
