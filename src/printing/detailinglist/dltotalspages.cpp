// The totals pages of the detailing list: the chart of the wide styles, the shipping list
// totals page of the others and the weight summary.
#include <cmath>
#include <stdexcept>

#include "bending/checks/bartexts.h"
#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "printing/detailinglist/dlfoot.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dlsections.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/detailinglist/dltexts.h"
#include "printing/detailinglist/dltotals.h"
#include "printing/surface.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace printing {

namespace {

using lines::groupall;
using lines::groupheavy;
using lines::grouplight;
using lines::groupstraight;
using lines::qtypieces;
using lines::qtyweight;

// The width of a text in the list's font, in tenths of an inch (the font dltextcell sets).
double listtextwidth(const std::string& text) {
  // The measurement must use the font the text is printed in, or centred headings would drift. The
  // printer's own font is saved first and put back afterwards, so measuring leaves no trace on the
  // page.
  VSPrinter& vp = vsprinter();
  const auto& gs = settings::gs;
  const fontstate saved = vp.font();
  if (dlislandscapefont()) {
    vp.setfontname(gs.parmsline33);
    vp.setfontsize(gs.parmsline34);
  } else {
    if (!core::isblanktext(gs.printerport)) vp.setfontname(core::trimvariant(gs.printerport));
    vp.setfontsize(gs.parmsline13 > 0 ? gs.parmsline13 : 7.2);
  }
  if (dlrun.isironlist) vp.setfontbold(true);
  // Dividing by 144 turns 1440ths of an inch into tenths: a width of 720 gives 5.
  const double w = vp.textwidth(text) / 144;
  vp.setfont(saved);
  return w;
}

void cell(const std::string& text, double x, double row, bool right = false) {
  dltextcell(text, x, row, right);
}
// x is the middle of the text: at 24.5 a text 5 wide starts at 22.
void centred(const std::string& text, double x, double row) {
  dltextcell(text, x - listtextwidth(text) / 2, row, false);
}

// The row of the totals row being printed, whole (halves to even).
double totalsrowline() { return core::roundhalfeven(dlfoot.totalsrow + dlrun.toprow); }

// Halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
double nearest(double x) { return core::roundhalfeven(x); }

// The count is also the index of the total row, so the materials proper are rows 1 to count - 1.
std::int32_t materialcount() { return materials::mg.materialcount; }
const materials::materialrecord& material(std::int32_t m) {
  return materials::mg.materials[static_cast<std::size_t>(m)];
}
bool isrebar(const materials::materialrecord& r) { return core::sametextignorecase(r.category, "R"); }

// Coating columns of a material row: 1 alone, or 2 to 12 when the totals are broken out.
void coatingcolumns(std::int32_t m, std::int32_t& first, std::int32_t& last) {
  // The total row stays on column 1 even in a breakout, so the chart ends in one total line and
  // not in one per coating.
  first = last = 1;
  if (dlloc.totalsarray.coatings == 12 && dlloc.breakoutbycoating && m != materialcount()) {
    first = 2;
    last = 12;
  }
}

// A number of 1 or more in seven characters; nothing for smaller ones.
void valuecell(double v, double x, double row) {
  // Callers round first, so 0.6 arrives as 1 and is printed, while 0.4 arrives as 0 and leaves the
  // cell blank.
  if (v >= 1) cell(core::formatnumberwidth(v, 7), x, row, true);
}

// The size labels of the three pages share their start: size text, description and grade of
// the material, rebar with a grade in its description as "#5 Gr 60".
struct materialtexts {
  std::string size, description, grade;
};
materialtexts describe(std::int32_t m) {
  materialtexts t;
  materials::materialdescription(material(m).mat6, dlloc.releasegradetext, t.size, t.description,
                                 t.grade);
  return t;
}
// A capital or small G anywhere in the description counts as a grade.
bool gradeindescription(const materialtexts& t) {
  return core::ucase(t.description).find('G') != std::string::npos;
}

// --- the chart ---

bool chartstock() { return settings::gs.parmsline595 && dliscutsheet(); }
bool chartpercentages() { return chartstock() && settings::gs.parmsline596; }
bool chartremarks() { return dlis11x17() || dlis85x14(); }

// l is the left offset of the layout. The first column is centred on l + 24.5 in both layouts;
// from the second on, the stock layout narrows the pitch from 23 to 17 to make room for a fifth.
// Column 2 is centred on l + 44.5 with stock and l + 47.5 without.
double chartcentre(int j, double l) {
  return j >= 2 && chartstock() ? l + 19 + (j - 0.5) * 17 : l + 13 + (j - 0.5) * 23;
}
// The right edge of a number, with k 1 for pieces and 2 for weight. Column 2 ends at l + 40 and l
// + 52 with stock, at l + 43 and l + 55 without. Change it together with chartcentre, or headings
// and numbers part.
double chartcell(int j, int k, double l) {
  return j >= 2 && chartstock() ? l + 23 + (j - 1) * 17 + (k - 1) * 12
                                : l + 20 + (j - 1) * 23 + (k - 1) * 12;
}
// Indexed by chart column from 1. Column 5, the stock, takes all classes, but from the stock
// totals.
constexpr std::int32_t chartclass[6] = {0, groupall, groupstraight, grouplight, groupheavy, groupall};

// The unit the totals print in: the unit of the lengths, as the weights follow them; in the
// 8.5 x 14 list the weights choice once it converts the weights.
bool dltotalsinkilograms() {
  // The weights are in kilograms when the lengths are printed metric: either metric already and
  // not converted, or imperial and converted.
  const auto& gs = settings::gs;
  if (dlis85x14() && dlrun.weightfactor != 1) return dlweightsinkilograms();
  return (gs.ismetriclengths && !dlrun.convertlengths) || (gs.isimperiallengths && dlrun.convertlengths);
}

// Share of w in the row's weight W in tenths of a percent.
double share(double w, double total) { return std::floor((w / total + 0.0005) * 1000); }

// The value of chart cell (j, k) of row m, coating column u: a whole number, negative for a
// share in tenths of a percent.
double chartvalue(std::int32_t m, std::int32_t u, int j, int k) {
  // The sign tells chartcells how to print the result, so a share is returned as -v. A zero share
  // gives a negative zero, which still equals 0 and leaves the cell empty.
  const lines::weighttotals& t = dlloc.totalsarray;
  const lines::weighttotals& s = dlloc.stocktotals;
  const double f = dlrun.weightfactor;
  const bool stock = chartstock();
  const std::int32_t c = chartclass[j];
  double v;
  // Weights are multiplied by the factor before rounding, so the rounding applies to the unit that
  // is printed.
  if (j == 5) {
    v = k == 1 ? nearest(s(m, groupall, qtypieces, 1, u)) : nearest(f * s(m, groupall, qtyweight, 1, u));
  } else if (j == 2 && stock) {
    // Stock bars have a column of their own here, so they are taken out of the straight column;
    // otherwise they would show in both.
    v = k == 1 ? nearest(t(m, groupstraight, qtypieces, 1, u) - s(m, groupstraight, qtypieces, 1, u))
               : nearest((t(m, groupstraight, qtyweight, 1, u) - s(m, groupstraight, qtyweight, 1, u)) * f);
  } else {
    v = k == 1 ? nearest(t(m, c, qtypieces, 1, u)) : nearest(f * t(m, c, qtyweight, 1, u));
  }
  // Only the pieces cells of columns 2 and up become percentages. The weights and the whole TOTAL
  // column stay plain numbers.
  if (k != 1 || j < 2 || !chartpercentages()) return v;

  const std::int32_t mc = materialcount();
  if (m == mc && settings::gs.iscustomerpalvor) {
    // The total row's shares are of the classes' sum, from which the straight weights of the
    // materials that are not rebar were taken.
    v = nearest(t(mc, j == 5 ? groupheavy : c, qtypieces, 1, u));
    if (v >= 1) {
      // The denominator is added up from the four classes of the total row. The straight column
      // gives up its stock weight, and the stock column takes its weight from the stock totals.
      double tw = 0;
      for (std::int32_t cc = 1; cc <= 4; ++cc) tw += t(mc, cc, qtyweight, 1, u);
      double w = t(mc, c, qtyweight, 1, u);
      if (j == 2) w -= s(mc, groupstraight, qtyweight, 1, u);
      if (j == 5) w = s(mc, groupall, qtyweight, 1, u);
      // Nothing to take a share of: the cell stays empty.
      v = tw > 0 ? share(w, tw) : 0;
      // A share too small to show is raised to one tenth of a percent. For this customer
      // chartcells leaves that value blank.
      if (tw > 0 && v == 0) v = 1;
    }
    return -v;
  }

  // v still holds the rounded piece count here, so a class without pieces skips the division and
  // its cell stays empty.
  if (v >= 1) {
    const double w = t(m, groupall, qtyweight, 1, u);
    if (j == 2) {
      const double pieces = t(m, groupall, qtypieces, 1, u);
      if (w > 0) {
        v = share(t(m, groupstraight, qtyweight, 1, u) - s(m, groupstraight, qtyweight, 1, u), w);
        // A row that has pieces but a negligible share of the weight shows one tenth of a percent
        // instead of looking empty.
        if (v == 0) v = 1;
      } else if (pieces > 0) {
        // Without any weight in the row the share is taken from the pieces: 3 straight of 12 gives
        // 250, printed as 25.0.
        v = share(t(m, groupstraight, qtypieces, 1, u) / pieces, 1);
      } else {
        v = 0;
      }
    } else if (j == 5) {
      // The stock share has no such minimum, so one that rounds to 0 leaves its cell blank.
      v = w > 0 ? share(s(m, groupall, qtyweight, 1, u), w) : 0;
    } else {
      v = w > 0 ? share(t(m, c, qtyweight, 1, u), w) : 0;
      if (v == 0) v = 1;
    }
  }
  return -v;
}

void chartcells(std::int32_t m, std::int32_t u, double l, double row) {
  const int columns = chartstock() ? 5 : 4;
  for (int j = 1; j <= columns; ++j) {
    for (int k = 1; k <= 2; ++k) {
      const double v = chartvalue(m, u, j, k);
      // Also catches the negative zero of an empty share.
      if (v == 0) continue;
      std::string text;
      if (v > 0) {
        // Positive values are plain counts or weights and are printed as they are.
        text = core::formatnumberwidth(v, 7);
      } else if (!(v == -1 && settings::gs.iscustomerpalvor)) {
        // The value is in tenths of a percent, so a point goes in before the last digit: -250 is
        // printed as 25.0.
        const std::string t = core::formatnumberwidth(-v, 7);
        text = t.substr(0, t.size() - 1) + "." + t.substr(t.size() - 1);
      }
      cell(text, chartcell(j, k, l), row, true);
    }
  }
}

// Rebar with a grade in its description gets a label rebuilt from size and grade; other materials
// keep their description. The size conversion comes last and works on the finished label.
std::string chartlabel(std::int32_t m) {
  const materialtexts t = describe(m);
  std::string label = t.description;
  if (isrebar(material(m)) && gradeindescription(t))
    label = core::sizetextwithunit(t.size) + " Gr " + t.grade;
  return dlsizetext(label, material(m).mat6);
}

// Prints the footer of a totals page: the footers then count the page as the totals page.
void totalsfooter() {
  // The flag is on only while the footer is printed, so footers printed later do not count their
  // page as a totals page.
  dlloc.countstotalspage = -1;
  dlprintfooter();
  dlloc.countstotalspage = 0;
}

}  // namespace

// Reads two shared fields: the caller must first put the label in scratchtext and the row's
// coating in coatingcolumn. Without a breakout the label stays as it is.
void dlcoatingsuffixlabel() {
  if (dlloc.breakoutbycoating) dlloc.scratchtext += materials::coatingsuffix(dlfoot.coatingcolumn);
}

void dlprintmtrnotice() { dlmillreportline(); }

// Continues from the totalsrow the last totals row left behind and moves it on, so it must run
// after the rows are printed.
void dlprintlongwidebars() {
  const double l = dllayoutoffset();
  dlfoot.titleblockx = l;
  const auto& lines = dlloc.printlines;
  dlfoot.totalsrow += 3;
  dlloc.currow = static_cast<std::int16_t>(totalsrowline());
  std::string text;
  try {
    text = bending::longestbartext(lines, dlchoices.printimperiallengths, dlchoices.printimperialsizes,
                                   core::trimvariant(store::stg.curjob.jobnumber), 0);
  } catch (const std::invalid_argument&) {
    // A size that cannot be read as a bar number leaves the line out.
  }
  // After a failed reading the text is empty but the row is still used up, so the widest bar keeps
  // its place two rows below.
  cell(text, l + 1, dlloc.currow);
  dlfoot.totalsrow += 2;
  dlloc.currow = static_cast<std::int16_t>(totalsrowline());
  const auto& gs = settings::gs;
  cell(bending::widestbarreport(lines, core::toflag(dlchoices.printimperialsizes && gs.ismetriclengths)),
       l + 1, dlloc.currow);
}

void dlprinttotalschart() {
  const auto& gs = settings::gs;
  // The weight summary prints its own heading and footer, so nothing of the chart may be started
  // before this test.
  if (gs.parmsline39) {
    dlprintweightsummary();
    return;
  }
  const double l = dllayoutoffset();
  dlfoot.titleblockx = l;
  auto& loc = dlloc;
  if (loc.totalsonpageone) {
    // On page one the chart is placed upwards from its limit row, two rows for each line needed: a
    // limit of 50 and 7 lines start it at 36. The lines already stand on this page, so no new
    // heading is printed.
    dlfoot.totalsrow = loc.pageonelimitrow - 2.0 * loc.totalsrowsneeded;
  } else {
    dlprintheading();
    dlfoot.totalsrow = 0;
  }
  const bool stock = chartstock();
  const std::string heads[] = {"", "TOTAL", "STRAIGHT", "LIGHT BENT", "HEAVY BENT",
                               stock ? "STOCK" : chartremarks() ? "REMARKS" : ""};
  double row = totalsrowline();
  // The fifth heading is STOCK or REMARKS. Only STOCK has figures below it, which is why columns
  // further down counts 5 for stock alone.
  const int headcount = stock || chartremarks() ? 5 : 4;
  for (int j = 1; j <= headcount; ++j) centred(heads[j], chartcentre(j, l), row);
  dltotalsrowbox(row, l, dlrun.rightcolumn);

  dlfoot.totalsrow += 2;
  row = totalsrowline();
  cell("SIZE", l + 1, dlfoot.totalsrow + dlrun.toprow);
  const int columns = stock ? 5 : 4;
  for (int j = 1; j <= columns; ++j) {
    // The later tests override the earlier ones: with percentages column 1 reads QTY and the rest
    // read %.
    std::string pieces = "PIECES";
    if (stock) pieces = "QTY";
    if (chartpercentages() && j >= 2) pieces = "%";
    cell(pieces, chartcell(j, 1, l), row, true);
    cell("WEIGHT", chartcell(j, 2, l), row, true);
  }
  dltotalsrowbox(row, l, dlrun.rightcolumn);

  const std::int32_t mc = materialcount();
  for (std::int32_t m = 1; m <= mc; ++m) {
    std::int32_t first, last;
    coatingcolumns(m, first, last);
    for (std::int32_t u = first; u <= last; ++u) {
      // Rows and coatings without pieces are skipped before totalsrow moves, so they leave no gap.
      if (!(loc.totalsarray(m, groupall, qtypieces, 1, u) > 0)) continue;
      dlrun.pageopen = -1;
      dlfoot.totalsrow += 2;
      if (m == mc) {
        // Two more rows set the total apart, four below the last material instead of two.
        dlfoot.totalsrow += 2;
        loc.scratchtext = "Total";
      } else {
        loc.scratchtext = chartlabel(m);
        // Must be set before the suffix call, which picks the coating code from it.
        dlfoot.coatingcolumn = static_cast<std::int16_t>(u);
        dlcoatingsuffixlabel();
      }
      row = totalsrowline();
      dltotalsrowbox(row, l, dlrun.rightcolumn);
      cell(loc.scratchtext, l + 1, row);
      chartcells(m, u, l, row);
    }
  }

  if (gs.parmsline556) dlprintmtrnotice();
  // The two lines below the table are placed from totalsrow, so they follow the last printed row;
  // the footer comes after them.
  dlprintlongwidebars();
  totalsfooter();
}

void dlprinttotalspage() {
  auto& loc = dlloc;
  if (loc.nototalspage) return;
  if (dliscutsheet() || dlis11x17() || dlis85x14()) {
    dlprinttotalschart();
    return;
  }
  const auto& gs = settings::gs;
  const std::string unit = dltotalsinkilograms() ? "(KG)" : "(LBS)";
  if (core::isblanktext(gs.parmsline8))
    loc.cutsheettitle = "** SHIPPING LIST TOTALS PAGE " + unit + " **";
  else
    loc.cutsheettitle = "** " + gs.parmsline8 + " TOTALS PAGE" + unit + " **";
  dlprintheading();

  const bool portrait = dlrun.isportrait != 0;
  // Portrait packs the columns 14 apart instead of 23: column 1 is centred on 26.5 and column 4 on
  // 68.5, against 24.5 and 93.5 in landscape. cellend follows the same pitch, so both must change
  // together.
  auto centre = [portrait](int j) { return portrait ? 19.5 + (j - 0.5) * 14 : 13 + (j - 0.5) * 23; };
  auto cellend = [portrait](int j, int k) {
    return portrait ? 25 + (j - 1) * 14.0 + (k - 1) * 7 : 20 + (j - 1) * 23.0 + (k - 1) * 12;
  };
  dlfoot.totalsrow = 0;
  double row = totalsrowline();
  static const char* const heads[] = {"", "TOTAL", "STRAIGHT", "LIGHT BENT", "HEAVY BENT"};
  for (int j = 1; j <= 4; ++j) centred(heads[j], centre(j), row);
  dltotalsrowbox(row, 0, dlrun.rightcolumn);
  dlfoot.totalsrow += 2;
  row = totalsrowline();
  cell("SIZE", 1, row);
  for (int j = 1; j <= 4; ++j) {
    cell("Qty", cellend(j, 1), row, true);
    cell("Weight", cellend(j, 2), row, true);
  }
  dltotalsrowbox(row, 0, dlrun.rightcolumn);

  const lines::weighttotals& t = loc.totalsarray;
  const std::int32_t mc = materialcount();
  for (std::int32_t m = 1; m <= mc; ++m) {
    std::int32_t first, last;
    coatingcolumns(m, first, last);
    for (std::int32_t u = first; u <= last; ++u) {
      if (!(t(m, groupall, qtypieces, 1, u) > 0)) continue;
      dlrun.pageopen = -1;
      dlfoot.totalsrow += 2;
      if (m == mc) {
        dlfoot.totalsrow += 2;
        loc.scratchtext = "Total";
      } else {
        const materialtexts d = describe(m);
        const auto& r = material(m);
        // Rebar has three labels: a size with a fraction name is marked SMOOTH, one with a grade
        // in its description becomes size and grade, and others keep the description. Materials
        // that are not rebar skip the size conversion.
        if (isrebar(r)) {
          std::string label = d.description;
          if (core::isfractionsizename(core::trimvariant(r.mat6)))
            label = d.size + "  SMOOTH";
          else if (gradeindescription(d))
            label = core::sizetextwithunit(d.size) + " Gr " + d.grade;
          loc.scratchtext = dlsizetext(label, r.mat6);
        } else {
          loc.scratchtext = d.description;
        }
        dlfoot.coatingcolumn = static_cast<std::int16_t>(u);
        dlcoatingsuffixlabel();
      }
      row = totalsrowline();
      dltotalsrowbox(row, 0, dlrun.rightcolumn);
      cell(loc.scratchtext, 1, row);
      for (int j = 1; j <= 4; ++j) {
        const std::int32_t c = chartclass[j];
        // Column j reads the class chartclass gives it, as in the chart. Numbers that round to 0
        // stay blank.
        valuecell(nearest(t(m, c, qtypieces, 1, u)), cellend(j, 1), row);
        valuecell(nearest(dlrun.weightfactor * t(m, c, qtyweight, 1, u)), cellend(j, 2), row);
      }
    }
  }
  dlprintlongwidebars();
}

// Uses column 1 of the totals throughout, so a breakout by coating does not split the rows here.
void dlprintweightsummary() {
  const auto& gs = settings::gs;
  const auto& release = store::stg.currelease;
  auto& loc = dlloc;
  dlprintheading();

  // Light bent bars are counted with the heavy bent ones on this page.
  lines::weighttotals& t = loc.totalsarray;
  const std::int32_t mc = materialcount();
  for (std::int32_t m = 1; m <= mc; ++m) {
    for (std::int32_t k : {qtypieces, qtyweight}) {
      // The light bars move into the heavy class of the shared totals: 12 light and 30 heavy
      // become 0 and 42. Running this again changes nothing, as light is then 0, but whatever
      // reads the totals later sees no light bent bars.
      const double light = t(m, grouplight, k, 1, 1);
      t.add(m, groupheavy, k, 1, 1, light);
      t.add(m, grouplight, k, 1, 1, -light);
    }
  }

  dlfoot.totalsrow = 0;
  double row = totalsrowline();
  dlrowboxfull(row, 0, dlrun.rightcolumn);
  const bool metric = dltotalsinkilograms();
  cell(metric ? "METRIC WEIGHT SUMMARY (KG)" : "IMPERIAL WEIGHT SUMMARY (LBS)", 38, row);

  dlfoot.totalsrow += 2;
  row = totalsrowline();
  static const char* const heads[] = {"", "BENT", "STRAIGHT", "TOTAL", "ITEM NUMBER"};
  static const double centres[] = {0, 24.5, 47.5, 70.5, 93.5};
  for (int j = 1; j <= 4; ++j) centred(heads[j], centres[j], row);
  dltotalsrowbox(row, 0, dlrun.rightcolumn);

  dlfoot.totalsrow += 2;
  row = totalsrowline();
  cell("SIZE", 1, row);
  static const double piecesend[] = {0, 20, 43, 66}, weightend[] = {0, 32, 55, 78};
  for (int j = 1; j <= 3; ++j) {
    cell("PIECES", piecesend[j], row, true);
    cell("WEIGHT", weightend[j], row, true);
  }
  std::string gradetext;
  const bool graded = !core::isblanktext(release.grade);
  if (graded) {
    const std::string stored = release.grade;
    gradetext = "GRADE: " + core::trimvariant(stored);
    const bool sixty = stored.find("60") != std::string::npos;
    // Grades 60 and 420 name the same steel in imperial and metric terms. With converted lengths
    // the printed sizes are the opposite of isimperialsizes, so a stored 60 on an imperial job is
    // shown as 420 and a stored 420 on a metric job as 60. The tests read the stored text, so at
    // most one replacement applies.
    if (dlrun.convertlengths) {
      if (sixty && gs.isimperialsizes) gradetext = "GRADE: " + std::string("420");
      if (stored.find("420") != std::string::npos && !gs.isimperialsizes)
        gradetext = "GRADE: " + std::string("60");
    } else if (sixty && !gs.isimperialsizes) {
      gradetext = "GRADE: " + std::string("420");
    }
  }
  cell("", 76, row);
  cell(gradetext, 88, row);
  dltotalsrowbox(row, 0, dlrun.rightcolumn);

  // In the order of the headings: bent, straight, total. The heavy class stands for all bent bars
  // after the merge above.
  static const std::int32_t classes[] = {0, groupheavy, groupstraight, groupall};
  for (std::int32_t m = 1; m <= mc; ++m) {
    if (!(t(m, groupall, qtypieces, 1, 1) > 0)) continue;
    dlrun.pageopen = -1;
    dlfoot.totalsrow += 2;
    std::string label;
    if (m == mc) {
      dlfoot.totalsrow += 2;
      label = "Total";
    } else {
      const materialtexts d = describe(m);
      const auto& r = material(m);
      label = d.description;
      if (isrebar(r)) {
        // When the release has a grade it already stands in the heading, so the rows say REBAR
        // instead of repeating it.
        if (core::isfractionsizename(core::trimvariant(r.mat6)))
          label = d.size + "  SMOOTH";
        else if (graded)
          label = core::sizetextwithunit(d.size) + "   REBAR";
        else if (gradeindescription(d))
          label = core::sizetextwithunit(d.size) + " Gr " + d.grade;
      }
      label = dlsizetext(label, r.mat6);
    }
    loc.scratchtext = label;
    row = totalsrowline();
    dltotalsrowbox(row, 0, dlrun.rightcolumn);
    // Labels with REBAR and no mm end at 10, so that the word lines up under sizes of different
    // length; the others start at the left edge.
    if (label.find("REBAR") != std::string::npos && label.find("mm") == std::string::npos)
      cell(label, 10, row, true);
    else
      cell(label, 1, row);
    for (int j = 1; j <= 3; ++j) {
      valuecell(nearest(t(m, classes[j], qtypieces, 1, 1)), piecesend[j], row);
      valuecell(nearest(dlrun.weightfactor * t(m, classes[j], qtyweight, 1, 1)), weightend[j], row);
    }
    // Fills dlfoot.celltext, which items refers to, so the texts tested below are the new ones.
    // For the total row the result is not printed.
    dlitemcode(dlfoot.celltext, m);
    const std::string& items = dlfoot.celltext;
    if (m != mc && !core::isblanktext(items)) {
      // Longer item lists start further left to fit: up to 20 characters at 88, 21 to 25 at 83.5,
      // and longer ones go through dlbendcell at 83.
      if (items.size() < 21) cell(items, 88, row);
      else if (items.size() <= 25) cell(items, 83.5, row);
      else dlbendcell(items, 83, row, false, false, false, 0, 9, false);
    }
    // Emptied after items was last used, so one material's item numbers cannot carry over to the
    // next.
    dlfoot.celltext.clear();
  }

  totalsfooter();
  dlprintmtrnotice();
  dlnoticeblock();
  cell("DATE SHIPPED", 80, 55 - 2 * 1.2);
  dlrowboxfull(52, 93, dlrun.rightcolumn);
  // Seven rows of shipping boxes: 50 and 52 have one box 30 wide, and 54 to 62 have nine boxes of
  // 3.75 each, 33.75 in all.
  for (int r = 50; r <= 62; r += 2) {
    dlcolorcodecell(r, 0);
    if (r <= 52) {
      dlrowboxfull(r, 0, 30);
    } else {
      for (int s = 1; s <= 9; ++s) dlrowboxfull(r, (s - 1) * 3.75, 3.75);
    }
  }
}

}  // namespace printing
