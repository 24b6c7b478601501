// The weight totals of the bar list and the standard totals page: one row per material (and
// coating when asked) with pieces and weight by bend class, the pound summary of metric jobs and
// the closing rows (longest and widest bar, release notes, received-by).
#include <algorithm>
#include <stdexcept>

#include "bending/checks/bartexts.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/state.h"
#include "materials/materials.h"
#include "printing/barlist/barlistbody.h"
#include "printing/surface.h"
#include "units/sizes.h"

namespace printing {

namespace {

// Gathers the weight totals and lays them out as a page. gatherbarlisttotals has to run first,
// because printtotalspage only reads bls.totals. Both ask coatingrows and coatingbreakdown whether
// the weights are split by coating, so gathering and printing follow the same choice. On the page
// a row's place is top + off, with off growing as rows are added, so moving one block shifts
// everything below it.
std::int16_t style() { return settings::gs.parmsline28; }
// Variant 101 is left out because it has a shorter split of its own: coating columns 2 and 3,
// against 2 to 12 here.
bool coatingbreakdown() {
  const std::int16_t s = style();
  return (s == 1 || s == 2 || s == 5) && settings::gs.parmsline380 && !settings::gs.isvariant101;
}
bool coatingrows() { return coatingbreakdown() || settings::gs.isvariant101; }

// The local copy lets callers pass literals and const texts on to printbarlisttext.
void text(const std::string& t, double column, double row, bool right = false) {
  std::string s = t;
  printbarlisttext(s, column, row, right ? -1 : 0);
}
// The row just below the lowest text of the page so far (0 on an empty page).
double lowesttextrow() {
  // Only the last page is searched, and blank texts do not count. The factor 8 turns page
  // positions into row units, so a text ending at 1.5 gives row 12.
  const document& d = vsprinter().doc();
  double bottom = 0;
  if (!d.pages.empty())
    for (const textitem& t : d.pages.back().texts)
      if (!core::isblanktext(t.text)) bottom = std::max(bottom, (t.y + t.height) * 8);
  return bottom;
}

void rule(double row) {
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, 0);
}

// Group g: 1 TOTAL, 2 STRAIGHT, 3 LIGHT BENT, 4 HEAVY BENT.
constexpr std::int32_t groupclass[5] = {0, lines::groupall, lines::groupstraight, lines::grouplight,
                                        lines::groupheavy};
// Groups lie 17 columns apart: group 2 has its pieces at 32 and its weight at 40.
double qtycolumn(int g) { return 17.0 * (g - 1) + 15; }
double weightcolumn(int g) { return 17.0 * (g - 1) + 23; }

// The factor applies to the weight, not to the pieces. Values are rounded before the test, so a
// weight of 0.4 leaves its cell blank rather than printing 0.
void valuecells(std::int32_t m, std::int32_t k, double factor, double row) {
  const lines::weighttotals& t = bls.totals;
  for (int g = 1; g <= 4; ++g) {
    const double q = core::roundhalfeven(t(m, groupclass[g], lines::qtypieces, 1, k));
    const double w = core::roundhalfeven(factor * t(m, groupclass[g], lines::qtyweight, 1, k));
    if (q > 0) text(core::formatnumberwidth(q, 7), qtycolumn(g), row, true);
    if (w > 0) text(core::formatnumberwidth(w, 7), weightcolumn(g), row, true);
  }
}

std::string materiallabel(std::int32_t m) {
  const settings::settingsglobals& g = settings::gs;
  const materials::materialrecord& r = materials::mg.materials[static_cast<std::size_t>(m)];
  std::string size, description, grade;
  materials::materialdescription(r.mat6, bls.work.grade, size, description, grade);
  // Materials outside category R go by their description alone.
  if (core::trimvariant(r.category) != "R") return description;
  // "Smooth" is added only when the description says no more than the size itself.
  if (core::isfractionsizename(core::trimvariant(r.mat6)))
    return core::sametextignorecase(core::trimvariant(size), core::trimvariant(description))
               ? size + " Smooth"
               : description;
  // A converted soft metric job shows the imperial size name where there is one, and otherwise a #
  // with the size number.
  if (g.parmsline144 && g.ismetriclengths && g.issoftmetricsizes && bls.lengthsconverted) {
    std::string imperial;
    if (core::imperialsizewithsuffix(size, imperial)) return imperial;
    return "#" + std::to_string(core::sizenumbercurrentmode(core::sizenumberfromtext(size)));
  }
  // A G in the description is taken as a sign of a grade. The grade is added only when the run has
  // no common one.
  if (core::instr(core::ucase(description), "G") > 0) {
    std::string t = core::sizetextbothunitsprint(size);
    if (core::isblanktext(bls.work.grade)) t += " Gr " + grade;
    return t;
  }
  return description;
}

}  // namespace

// Counts the lines and then applies the scrap, so the table already holds marked-up weights when
// the page is printed.
void gatherbarlisttotals() {
  settings::settingsglobals& g = settings::gs;
  if (!coatingrows()) {
    lines::totalalllines(bls.work.lines, bls.totals, false);
    applyscraptototals(bls.totals);
    return;
  }
  // The totals engine fills the coating columns in estimating mode only; the mode holds for
  // this call alone.
  const flag barlisting = g.isbarlistingmode, estimating = g.isestimatingmode;
  // Each switch is saved before the first one changes, so both ways out below can put them back.
  const flag flag1 = lines::lg.totalsflag1, nostock = lines::lg.totalsnostockgroup;
  g.isbarlistingmode = 0;
  g.isestimatingmode = -1;
  lines::lg.totalsflag1 = 0;
  lines::lg.totalsnostockgroup = 0;
  if (coatingbreakdown()) materials::mg.coatingtotalsflag = -1;
  try {
    lines::totalalllines(bls.work.lines, bls.totals, false);
    applyscraptototals(bls.totals);
  } catch (...) {
    // Without this a failed count would leave the whole program in estimating mode. The exception
    // then goes on to the caller.
    materials::mg.coatingtotalsflag = 0;
    lines::lg.totalsflag1 = flag1;
    lines::lg.totalsnostockgroup = nostock;
    g.isbarlistingmode = barlisting;
    g.isestimatingmode = estimating;
    throw;
  }
  materials::mg.coatingtotalsflag = 0;
  lines::lg.totalsflag1 = flag1;
  lines::lg.totalsnostockgroup = nostock;
  g.isbarlistingmode = barlisting;
  g.isestimatingmode = estimating;
}

// Ends with the page number and starts no new page after it, so that is left to the caller.
void printtotalspage() {
  const settings::settingsglobals& g = settings::gs;
  const std::int16_t s = style();
  bls.work.sectiontitle.clear();
  printpageheading();

  // The page's own rows move down for a totals-only printout; the run's top row stays as it
  // is, so a second pass or the printing run of the page count puts the page at the same rows.
  double top = bls.printtoprow;
  double off = -2;
  if (s == 3) off = 5;
  if (bls.variant101layout) off = 2;
  if (g.iscustomersolqua) {
    off = 2;
    // Each value is cut or padded to 15 characters, which keeps the labels after it in place.
    auto field = [](const std::string& v) {
      return core::padright(core::leftbounded(core::trimvariant(v), 15), 15);
    };
    text("Our Order # " + field(store::stg.currelease.orderno) + "     " + "Customer P.O. # " +
             field(store::stg.curjob.pojobno) + "     " + "Customer Job # " +
             field(store::stg.curjob.customerjobno) + "     ",
         0, top + 2);
    off = 7;
  }
  if (bls.options.totalspageonly) {
    top += 10;
    if (s == 5 && g.iscustomervt) top += 10;
  }
  const bool kilograms = weightsinkilograms();
  // The table keeps clear of the heading: the heading of style 2 prints its delivery and
  // contact lines down to the rows the table would begin on.
  while (top + off - 0.5 < lowesttextrow()) ++off;
  // With top at 10 and the lowest text at 12, off has moved from -2 to 3, the first step where 10
  // + off - 0.5 is no longer below 12.
  rule(top + off);
  text(kilograms ? "METRIC WEIGHT SUMMARY (KG)" : "IMPERIAL WEIGHT SUMMARY (LBS)", 28, top + off);
  if (g.iscustomersolqua) {
    off += 2;
  } else {
    // The title has a row of its own above the group heads, which would cover it.
    off += s == 3 || !bls.variant101layout ? 2 : 0;
    if (bls.variant101layout) off += 4;
  }
  static const char* const heads[5] = {"", "        TOTAL           ", "        STRAIGHT        ",
                                       "       LIGHT BENT       ", "        HEAVY BENT      "};
  for (int grp = 1; grp <= 4; ++grp) text(heads[grp], weightcolumn(grp), top + off, true);
  drawfourcolumnbox(top + off, 0, 76);
  off += 2;
  text("SIZE", 1, top + off);
  for (int grp = 1; grp <= 4; ++grp) {
    text("Qty", qtycolumn(grp), top + off, true);
    text("Weight", weightcolumn(grp), top + off, true);
  }
  drawfourcolumnbox(top + off, 0, 76);

  const lines::weighttotals& t = bls.totals;
  // The last row of the table holds the totals over the materials, so the same loop prints it,
  // from column 1 only.
  const std::int32_t mc = t.rows;
  for (std::int32_t m = 1; m <= mc; ++m) {
    std::int32_t first = 1, last = 1;
    if (m < mc && coatingrows()) {
      first = 2;
      last = coatingbreakdown() ? 12 : 3;
    }
    for (std::int32_t k = first; k <= last; ++k) {
      // A material without pieces in this coating gets no row and takes up no space.
      if (!(t(m, lines::groupall, lines::qtypieces, 1, k) > 0)) continue;
      off += 2;
      bls.sectionpagestarted = -1;
      const double row = top + off;
      std::string label = m == mc ? "TOTALS" : materiallabel(m);
      if (m < mc && coatingrows()) {
        // The unit comes off first so that the coating suffix follows the size directly.
        label = core::stripsizeunitsuffix(label);
        if (coatingbreakdown())
          label += materials::coatingsuffix(static_cast<std::int16_t>(k));
        else if (k == 3)
          label += "EP";
      }
      text(label, 1, row);
      valuecells(m, k, bls.weightfactor, row);
      // Footage goes only with the first coating column, so a split material does not repeat it on
      // each row.
      if (m < mc && k == first) {
        const materials::materialrecord& r = materials::mg.materials[static_cast<std::size_t>(m)];
        const double feet = t(m, lines::groupall, lines::qtyfeet, 1, k);
        if (core::sametextignorecase(core::trimvariant(r.wtfactor), "F") && feet != 0) {
          // Eight characters, filled from the left: 123.5 prints as "   123.5 LnFt."
          std::string length =
              core::right(std::string(10, ' ') +
                              core::formatnumbertext(core::trimvariant(core::numstr(feet)), "#####.0"),
                          8) +
              " LnFt.";
          printbarlisttext(length, 48 + settings::gs.parmsline342, row, 0);
        }
      }
      drawfourcolumnbox(row, 0, 76);
      // Only style 5 breaks the table over pages. Each row raises off by 2 before printing, so the
      // first row on the new page lands at 12.
      if (s == 5 && row >= bls.work.pagerows) {
        printpagenumber();
        printnewpageunlessflag(bls.printpagecount);
        bls.sectionpagestarted = -1;
        off = 0;
        top = 10;
      }
    }
  }

  // A metric job with unconverted weights gets a second summary in pounds: 100 kg prints as 220.
  // Without pieces only its title appears.
  if (g.ismetriclengths && !bls.weightsconverted && !g.isvariant101) {
    off += 6;
    rule(top + off);
    text("IMPERIAL WEIGHT SUMMARY (LBS)", 28, top + off);
    if (t(mc, lines::groupall, lines::qtypieces, 1, 1) > 0) {
      bls.sectionpagestarted = -1;
      off += 2;
      text("TOTALS", 1, top + off);
      valuecells(mc, 1, 2.2046, top + off);
      drawfourcolumnbox(top + off, 0, 76);
    }
  }
  off += 2;

  if (s == 5) {
    for (std::int32_t i = 1; i < static_cast<std::int32_t>(bls.work.lines.size()); ++i) {
      if (!materials::isaccessoryline(bls.work.lines[i])) continue;
      off += 2;
      getlinevalues(i);
      // The flag makes printmaterialrow keep the listrow set here. It is cleared straight after,
      // since the mesh schedule needs the row worked out.
      bls.work.totalspageaccessories = -1;
      bls.work.listrow = static_cast<std::int16_t>(top + off);
      printmaterialrow(i);
      bls.work.totalspageaccessories = 0;
    }
  }

  off += 3;
  std::string job = core::trimvariant(store::stg.curjob.jobnumber);
  if (!g.isvariant101) {
    std::string longest;
    try {
      if (g.parmsline144 && g.ismetriclengths && g.issoftmetricsizes && bls.lengthsconverted)
        longest = bending::longestbartext(bls.work.lines, -1, -1, job, -1);
      else
        longest = bending::longestbartext2(bls.work.lines, job, -1);
    } catch (const std::invalid_argument&) {
      longest.clear();  // a size that is no number leaves the line empty; the page goes on
    }
    // Printed even when empty, and off moves on by the same amount, so the rows below keep their
    // places.
    text(longest, 1, top + off);
  }
  off += 2;
  if (!g.isvariant101) {
    std::string widest = bending::widestbarreport(
        bls.work.lines, core::toflag(bls.lengthsconverted && g.ismetriclengths));
    // The seven blanks part the note from the widest bar text; with no such text the note starts
    // the line.
    if (hasspecialbendtypes(bls.work.lines)) {
      if (!core::isblanktext(widest)) widest += "       ";
      widest += "Note: Barlist Includes Non-standard Bend Type(s)";
    }
    text(widest, 1, top + off);
  }
  off += 2;
  // Blank notes leave no gap. Notes advance one unit each, half the spacing of the table rows.
  for (int n = 1; n <= 10; ++n) {
    if (core::isblanktext(bls.work.releasenotes[static_cast<std::size_t>(n)])) continue;
    text(bls.work.releasenotes[static_cast<std::size_t>(n)], 1, top + off);
    off += 1;
  }
  // Either setting prints the block; parmsline509 also changes its wording in printreceivedby.
  if (g.parmsline71 || g.parmsline509) {
    off += 3;
    std::int32_t count = 0;
    const std::string block = printreceivedby(count);
    // The block's lines follow each other at the font's line spacing.
    const double step = vsprinter().textheight() / 180;
    double row = top + off;
    std::size_t at = 0;
    // Splits the block at its line breaks. An empty piece prints nothing but still moves the row
    // down, so the blank line before the extra texts is kept.
    while (at <= block.size()) {
      std::size_t end = block.find("\r\n", at);
      if (end == std::string::npos) end = block.size();
      const std::string piece = block.substr(at, end - at);
      if (!piece.empty()) text(piece, 1, row);
      // A line spacing of 0 would print the lines over each other, so one row unit is used
      // instead.
      row += step > 0 ? step : 1;
      if (end == block.size()) break;
      at = end + 2;
    }
  }
  printpagenumber();
}

}  // namespace printing
