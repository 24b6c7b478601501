// The shipping list's weight summary on page 1: the release's totals by material and class
// (heavy bent, light bent, straight, optionally stock, total), the mesh and grand total rows,
// the imperial table after a metric summary, the closing note with the longest bar and the
// labor codes line.
#include <cmath>
#include <stdexcept>

#include "bending/checks/bartexts.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/linekinds.h"
#include "lines/state.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/barlistbody.h"
#include "printing/shiplayout.h"
#include "printing/shipping/shipping.h"
#include "units/sizes.h"

namespace printing {

namespace {

void put(const std::string& text, double column, double row, bool right) {
  if (core::isblanktext(text)) return;
  std::string t = text;
  printshiptextif(bls.printoutputon, t, column, row, core::toflag(right));
}
double rowline() { return shippinglistrowposition(); }
void titlebox() {
  double from = 0, to = 100;
  drawshiprowbox(rowline(), from, to, 0);
}
void summarybox() { drawshipfourcolumnbox(rowline(), 0, 100); }

std::int32_t classcount() { return settings::gs.parmsline545 ? 5 : 4; }
bool linescolumn() {
  const settings::settingsglobals& g = settings::gs;
  return g.parmsline28 == 4 && !bls.isunitpricelisting && g.parmsline591;
}
bool kilograms() { return weightsinkilograms(); }

// Group g's column for p = 1 Qty, 2 Weight, 3 Lines.
double cellcolumn(std::int32_t g, std::int32_t p) {
  const bool stock = settings::gs.parmsline545 != 0;
  double shift = 0;
  if (p == 3) shift = !stock ? -2 : g == 4 ? -6 : g == 5 ? -4 : -5;
  if (p == 2 && stock && g == 4) shift = -1;
  return 15.0 + (g - 1) * sl.summarygroupwidth + (p - 1) * 8.0 + shift;
}

bool isstockgroup(std::int32_t g) { return settings::gs.parmsline545 && g == 4; }
bool isstraightgroup(std::int32_t g) { return g == 3; }
std::int32_t groupclass(std::int32_t g) {
  switch (g) {
    case 1: return lines::groupheavy;
    case 2: return lines::grouplight;
    case 3: return lines::groupstraight;
    default: return lines::groupall;
  }
}

// The value of a cell: measure 0 lines, 1 pieces, 2 weight (times factor), before rounding.
double cellvalue(std::int32_t r, std::int32_t g, std::int32_t measure, std::int32_t k,
                 double factor) {
  const settings::settingsglobals& gs = settings::gs;
  const lines::weighttotals& t = sl.summarytotals;
  auto stockvalue = [&] { return sl.stocktotals(r, lines::groupall, measure, 1, k); };
  double v = 0;
  if (isstockgroup(g)) v = stockvalue();
  else if (isstraightgroup(g) && gs.parmsline535)
    v = t(r, lines::groupstraight, measure, 1, k) + t(r, lines::groupstock, measure, 1, k);
  else v = t(r, groupclass(g), measure, 1, k);
  const bool weight = measure == lines::qtyweight;
  if (weight) v *= factor;
  if (gs.parmsline545 && isstraightgroup(g)) v -= weight ? stockvalue() * factor : stockvalue();
  return v;
}

void printcell(double value, double column) {
  const double n = core::roundhalfeven(value);
  if (n > 0) put(core::formatnumberwidth(n, 7), column, rowline(), true);
}

std::string materiallabel(std::int32_t r, std::int32_t k) {
  const settings::settingsglobals& g = settings::gs;
  if (r == sl.summarytotals.rows) return "TOTALS";
  const materials::materialrecord& m = materials::mg.materials[static_cast<std::size_t>(r)];
  std::string size, description, grade;
  materials::materiallookup(r, sl.grade, size, description, grade);
  std::string label = description;
  if (core::trimvariant(m.category) == "R") {
    if (core::isfractionsizename(core::trimvariant(m.mat6))) {
      label = core::sametextignorecase(size, description) ? size + " Smooth" : description;
    } else if (g.parmsline144 && bls.lengthsconverted && g.ismetriclengths && g.issoftmetricsizes) {
      label = "#" + std::to_string(core::sizenumbercurrentmode(core::sizenumberfromtext(size)));
    } else if (core::instr(core::ucase(description), "G") > 0) {
      label = core::sizetextbothunitsprint(size);
      if (core::isblanktext(store::stg.currelease.grade) &&
          core::instr(label, core::trimvariant(grade)) == 0)
        label += " Gr " + core::trimvariant(grade);
    }
  }
  if (k > 1) {
    const std::string suffix = materials::coatingsuffix(static_cast<std::int16_t>(k));
    if (!core::isblanktext(suffix))
      label = core::stripsizeunitsuffix(label) + "_" + core::trimvariant(suffix);
  }
  return label;
}

void materialrow(std::int32_t r, std::int32_t k, std::int32_t firstslot) {
  const settings::settingsglobals& g = settings::gs;
  const lines::weighttotals& t = sl.summarytotals;
  const std::int32_t mc = t.rows;
  if (r != mc) {
    const std::string name = materials::mg.materials[static_cast<std::size_t>(r)].mat6;
    if (!((materials::materialisrebar(name) || g.parmsline534) &&
          t(r, lines::groupall, lines::qtypieces, 1, k) > 0))
      return;
  }
  if (r == mc && g.parmsline463) {
    double mesh = 0;
    for (std::size_t i = 1; i < sl.lines->size(); ++i) {
      store::barline& l = (*sl.lines)[i];
      if (lines::ismeshline(l)) mesh += lines::lineweight(l);
    }
    if (mesh > 0) {
      sl.meshtotal = std::trunc(mesh);
      bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 1);
      put("Mesh Total", 1, rowline(), false);
      put(core::formatnumberwidth(core::roundhalfeven(sl.meshtotal * bls.weightfactor), 7),
          cellcolumn(classcount(), 2), rowline(), true);
      summarybox();
    }
  }
  bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 1);
  put(materiallabel(r, k), 1, rowline(), false);
  for (std::int32_t grp = 1; grp <= classcount(); ++grp) {
    printcell(cellvalue(r, grp, lines::qtypieces, k, 1), cellcolumn(grp, 1));
    printcell(cellvalue(r, grp, lines::qtyweight, k, bls.weightfactor), cellcolumn(grp, 2));
    if (linescolumn()) printcell(cellvalue(r, grp, lines::qtylines, k, 1), cellcolumn(grp, 3));
    if (isstraightgroup(grp) && k == firstslot && r < mc) {
      const materials::materialrecord& m = materials::mg.materials[static_cast<std::size_t>(r)];
      const double feet = t(r, lines::groupall, lines::qtyfeet, 1, k);
      if (core::sametextignorecase(m.wtfactor, "F") && feet != 0) {
        const std::string text =
            core::right(std::string(10, ' ') + core::formatnumbertext(core::numstr(feet), "#####.0"), 8) +
            " LnFt.";
        put(text, 40.0 + 2 * sl.summarygroupwidth, rowline(), true);
      }
    }
  }
  summarybox();
  if (bls.printcurrentrow >= sl.rowsperpage) {
    shippingendpage();
    sl.summarycontinued = -1;
    printweightsummaryheading();
  }
}

// Totals with the program mode switched to estimating, which the coating columns need.
void estimatingtotals(const std::function<void()>& f) {
  settings::settingsglobals& g = settings::gs;
  g.isbarlistingmode = 0;
  g.isestimatingmode = -1;
  lines::lg.totalsflag1 = -1;
  materials::mg.coatingtotalsflag = -1;
  auto back = [&g] {
    materials::mg.coatingtotalsflag = 0;
    lines::lg.totalsflag1 = 0;
    g.isestimatingmode = 0;
    g.isbarlistingmode = -1;
  };
  try {
    f();
  } catch (...) {
    back();
    throw;
  }
  back();
}

}  // namespace

void gathershippingtotals() {
  const settings::settingsglobals& g = settings::gs;
  std::vector<store::barline>& lines = *sl.lines;
  sl.summarytotals = lines::weighttotals{};
  sl.summarygroupwidth = 23;
  if (g.parmsline545) {
    sl.stocktotals = lines::weighttotals{};
    sl.summarygroupwidth = 17;
  }
  if (g.parmsline535) {
    estimatingtotals([&] {
      lines::totalrebarlines(lines, sl.summarytotals, false);
      if (g.parmsline545) lines::totalrebarlines(lines, sl.stocktotals, true);
    });
  } else {
    if (g.parmsline534) lines::totalalllines(lines, sl.summarytotals, true);
    else lines::totalrebarlines(lines, sl.summarytotals, false);
    if (g.parmsline545) lines::totalrebarlines(lines, sl.stocktotals, true);
  }
  if (g.parmsline338) {
    lines::weighttotals all;
    lines::totalalllines(lines, all, false);
    sl.accessoriesincluded = 0;
    const std::int32_t mc = sl.summarytotals.rows;
    const double summary = sl.summarytotals(mc, lines::groupall, lines::qtyweight, 1, 1);
    const double every = all(all.rows, lines::groupall, lines::qtyweight, 1, 1);
    if (summary < every) {
      sl.accessoriesincluded = core::toflag(every - summary - sl.meshtotal > 0);
      sl.summarytotals.add(mc, lines::groupall, lines::qtyweight, 1, 1, every - summary);
    }
  }
  if (bls.printoutputon) {
    applyscraptototals(sl.summarytotals);
    if (g.parmsline545) applyscraptototals(sl.stocktotals);
  }
}

void printweightsummaryheading() {
  const settings::settingsglobals& g = settings::gs;
  bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 1);
  titlebox();
  std::string title;
  if (kilograms()) {
    title = "METRIC WEIGHT SUMMARY (KG)";
  } else if (g.parmsline150) {
    double pounds =
        sl.summarytotals(sl.summarytotals.rows, lines::groupall, lines::qtyweight, 1, 1);
    if (g.ismetriclengths) pounds *= 2.2046;
    title = "WEIGHT SUMMARY (" +
            core::trimvariant(core::formatnumberwidth(core::roundhalfeven(pounds), 7)) + " LBS)";
  } else {
    title = "WEIGHT SUMMARY (LBS)";
  }
  if (sl.summarycontinued) title += "(Continued) ";
  put(title, 37, rowline(), false);

  bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 1);
  static const char* const heads[6] = {"", "HEAVY BENT", " LIGHT BENT", "  STRAIGHT", "   STOCK",
                                       "   TOTAL"};
  for (std::int32_t grp = 1; grp <= classcount(); ++grp) {
    const char* head = heads[grp];
    if (grp == classcount()) head = heads[5];
    put(head, 13.0 + (grp - 1) * sl.summarygroupwidth, rowline(), false);
  }
  summarybox();

  bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 1);
  put("SIZE", 1, rowline(), false);
  for (std::int32_t grp = 1; grp <= classcount(); ++grp) {
    put("Qty", cellcolumn(grp, 1), rowline(), true);
    put("Weight", cellcolumn(grp, 2), rowline(), true);
    if (linescolumn()) put(g.parmsline545 ? "Lin" : "Lines", cellcolumn(grp, 3), rowline(), true);
  }
  summarybox();
}

void printsummaryclosingnote() {
  const settings::settingsglobals& g = settings::gs;
  bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 1);
  titlebox();
  std::string note;
  if (!g.parmsline535) {
    if (sl.accessoriesincluded) note = "Note: Accessories line(s) are included in Total Weight.    ";
    if (sl.meshtotal > 0)
      note = note.empty() ? "Note: Mesh line(s) are included in Total Weight.    "
                          : "Note: Mesh & Accessories line(s) are included in Total Weight.    ";
  }
  std::string job = core::trimvariant(store::stg.curjob.jobnumber);
  std::string longest;
  try {
    if (g.parmsline144 && bls.lengthsconverted && g.ismetriclengths && g.issoftmetricsizes)
      longest = bending::longestbartext(*sl.lines, -1, -1, job, -1);
    else
      longest = bending::longestbartext2(*sl.lines, job, -1);
  } catch (const std::invalid_argument&) {
    longest.clear();  // a size that reads as no number leaves the text out; the page goes on
  }
  if (g.iscustomerrjt) put(note + longest, 1, rowline(), false);
  else put(note + longest, 99, rowline(), true);
  bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 1);
}

void printweightsummary() {
  const settings::settingsglobals& g = settings::gs;
  printweightsummaryheading();
  const lines::weighttotals& t = sl.summarytotals;
  const std::int32_t mc = t.rows;
  for (std::int32_t r = 1; r <= mc; ++r) {
    std::int32_t first = 1, last = 1;
    if (g.parmsline535 && t.coatings == 12 && r != mc) {
      first = 2;
      last = 12;
    }
    for (std::int32_t k = first; k <= last; ++k) materialrow(r, k, first);
  }
  if (g.ismetriclengths && !bls.weightsconverted && !g.parmsline330) {
    bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 2);
    titlebox();
    put("IMPERIAL WEIGHT SUMMARY (LBS)", 37, rowline(), false);
    bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 1);
    put("TOTALS", 1, rowline(), false);
    for (std::int32_t grp = 1; grp <= classcount(); ++grp) {
      printcell(cellvalue(mc, grp, lines::qtypieces, 1, 1), cellcolumn(grp, 1));
      printcell(cellvalue(mc, grp, lines::qtyweight, 1, 2.2046), cellcolumn(grp, 2));
    }
    summarybox();
  }
  printsummaryclosingnote();
  bls.printcurrentrow = static_cast<std::int16_t>(bls.printcurrentrow + 2);
  put(lines::laborcodestext(*sl.lines, 1, static_cast<std::int32_t>(sl.lines->size()) - 1), 1,
      rowline() - 3, false);
}

}  // namespace printing
