// The estimating list's page heading and its totals pages: the block header, the coating form
// (one block per coating column with quantities, then all coatings), the two-pass form, the
// rows with their cells, quantity texts and marks, and the page breaks between them.
#include <array>
#include <cmath>

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/estimating/estlist.h"
#include "lines/releaseweight.h"
#include "materials/materials.h"
#include "platform/pictures.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "units/sizes.h"

namespace jobs::estimating {

namespace {

using settings::gs;
using lines::groupall;
using lines::portionall;
using lines::qtyfeet;
using lines::qtypieces;
using lines::qtyweight;

// Prints the totals table row by row, moving to a new headed page when a row would not fit.
// esttotalspages chooses between the coating form and esttwopasstotals; both make a label in
// er.estrowlabel, advance er.estrowoffset, derive er.estrow from it, call esttotalsroomcheck and
// only then print through totalsrow. That order matters, because a page break replaces both the
// offset and the row. Weights are read in pounds from the caller's table and multiplied by
// est.estweightfactor just before printing.
constexpr double twipsperinch = 1440;

// The class columns: caption and bend group of column i (1 to 5).
struct classcolumn {
  const char* caption;
  std::int32_t group;
};
// Entry 0 is filler so that i can run from 1 to 5. The printed order is not the group order: light
// bent, column 3, reads group 3, but heavy bent, column 4, reads group 2. Loops must take the
// group from here and not use i.
constexpr std::array<classcolumn, 6> classcolumns = {{{"", 0},
                                                      {"-------- TOTAL ---------", 5},
                                                      {"------ STRAIGHT ------", 1},
                                                      {"------ LIGHT BENT ------", 3},
                                                      {"------ HEAVY BENT ------", 2},
                                                      {"------ STOCK/MILL ------", 4}}};

const lines::weighttotals& T() {
  // Stands in when no printout has set er.totals, so the readers below need no null test.
  static const lines::weighttotals empty;
  return er.totals ? *er.totals : empty;
}
double t(std::int32_t m, std::int32_t k, std::int32_t q, std::int32_t c) { return T()(m, k, q, portionall, c); }
// Material number materialcount doubles as the total row: the forms below read class totals from
// it and treat it as the last row to print.
std::int32_t mc() { return materials::mg.materialcount; }
std::int32_t lastcoating() { return T().coatings; }

std::int32_t rounded(double x) { return core::clng32(x); }

const materials::materialrecord* material(std::int32_t m) {
  const auto& rows = materials::mg.materials;
  // Entry 0 is not a material. A number outside the table gives null, which the three readers
  // below turn into an empty text, so such a row matches no category or weight factor.
  if (m < 1 || static_cast<std::size_t>(m) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(m)];
}
std::string category(std::int32_t m) {
  const auto* r = material(m);
  return r ? core::ucase(core::trimvariant(r->category)) : "";
}
std::string weightfactor(std::int32_t m) {
  const auto* r = material(m);
  return r ? core::ucase(core::trimvariant(r->wtfactor)) : "";
}
std::string shortname(std::int32_t m) {
  const auto* r = material(m);
  return r ? r->mat6 : "";
}

bool hasquantities(std::int32_t m, std::int32_t c) {
  // Feet are not looked at: a row with feet but neither pieces nor weight is not printed.
  return t(m, groupall, qtypieces, c) != 0 || t(m, groupall, qtyweight, c) != 0;
}

std::string qtytext(double pieces) {
  // The mask keeps one decimal, so 12 pieces give " Qty = 12.0". totalsrow searches for "Qty =" to
  // place this text, so the wording must change in both places.
  return " Qty = " + core::trimvariant(core::formatmask(pieces, "#####.0"));
}

// Pads on the left to eight characters, so "12.5" gets four blanks before it; a text longer than
// eight loses its first characters.
std::string rightin8(const std::string& text) { return core::right(std::string(10, ' ') + text, 8); }

// The printed weights are kilograms.
bool kilogramweights() {
  // A factor other than 1.0 swaps the unit that the length setting implies: pounds for imperial,
  // kilograms for metric. The factor is tested and not estweightsconverted, so the factor forced
  // for variants 101 and 102 counts here too.
  return (gs.ismetriclengths && est.estweightfactor == 1.0) ||
         (gs.isimperiallengths && est.estweightfactor != 1.0);
}

std::string removegrademarks(std::string label) {
  for (const char* mark : {"Gr 60", "Gr 420", "Gr 400"}) label = core::replaceall(label, mark, "");
  return label;
}

// The label of material row m in coating column c.
void materiallabel(std::int32_t m, std::int32_t c, bool graderemoval) {
  std::string size, description, grade;
  materials::materialdescription(shortname(m), er.grade, size, description, grade);
  if (category(m) == "R") {
    // A description with a G anywhere, in either case, is replaced by size and grade, for example
    // the size text followed by " Gr 60".
    if (core::instr(core::ucase(description), "G") > 0)
      er.estrowlabel = core::sizetextwithunit(size) + " Gr " + grade;
    else
      er.estrowlabel = description;
    // Has to come before the coating suffix is added; only the mark itself goes, and the blank
    // before it stays.
    if (graderemoval && gs.parmsline461) er.estrowlabel = removegrademarks(er.estrowlabel);
    estcoatingsuffix(c);
    // Comes last because it replaces the whole label, suffix included, when the material has no
    // size.
    if (core::isblanktext(size)) er.estrowlabel = core::trimvariant(shortname(m));
  } else {
    er.estrowlabel = description;
    estcoatingsuffix(c);
    if (category(m) == "L") {
      // Category L rows start without a count left from an earlier row; totalsrow fills in their
      // own.
      er.estcellvalue = 0;
      er.estpendingqty.clear();
    }
  }
}

// The label of the class total row of coating column c in the coating form.
void tonnagelabel(std::int32_t c) {
  const std::int32_t w = rounded(est.estweightfactor * t(mc(), groupall, qtyweight, c));
  er.estcellvalue = w;
  // Kilograms are told in metric tons, as the two-pass form tells them.
  const bool metric = kilogramweights();
  // Counted from the rounded printed weight, not from the raw pounds: w = 5001 gives 5002 / 2000 =
  // 2.501 tons.
  const double tons = metric ? (w + 0.5) / 1000 : (w + 1.0) / 2000;
  std::string label = estcoatingclassname(c) + " " + core::formatmask(tons, "###,###.000") +
                      (metric ? " MTons" : " Tons");
  // Shortens the unit to T or MT to fit the narrow label column: "BLACK 2.501 Tons" becomes "BLACK
  // 2.501 T", then "TOT BLACK 2.501 T". For column 1, mid drops the six characters of "TOTAL " and
  // leaves "TOT ALL 2.501 T".
  label = core::replaceall(label, "ons", "");
  label = c == 1 ? "TOT ALL " + core::mid(label, 7) : "TOT " + label;
  // The piece count is right-aligned to column 15 of the same line, so a large one grows back
  // towards the label. Above 9999 pieces the word TOT goes, giving "BLACK 2.501 T"; above 999 only
  // the blank before T goes, giving "TOT BLACK 2.501T".
  if (printpiecesnotpercent && label.size() > 14) {
    const double pieces = t(mc(), groupall, qtypieces, c);
    if (pieces > 9999)
      label = core::trimvariant(core::replaceall(label, "TOT", ""));
    else if (pieces > 999)
      label = core::trimvariant(core::replaceall(label, " T", "T"));
  }
  er.estrowlabel = label;
}

// The averages of coating column c on the line given.
void averages(std::int32_t c, std::int32_t line) {
  const auto at = static_cast<std::int16_t>(line);
  const std::string lbs = core::formatmask(lines::averagelbsperfoot(T(), c), "###.0000");
  const std::string size = core::formatmask(lines::averagesizeofrebar(T(), c), "###.00");
  if (c == 1) {
    estprinttext("Average Lbs per Linear Feet = " + lbs, 30, at, 0);
    estprinttext("Average Rebar Size = " + size, 60, at, 0);
    return;
  }
  // Column 2 has its name written out here; the others use their trimmed suffix as the name.
  const std::string name = c == 2 ? "BLACK" : core::trimvariant(materials::coatingsuffix(static_cast<std::int16_t>(c)));
  estprinttext(name + " ONLY: Average Lbs per Linear Feet = " + lbs, 20, at, 0);
  estprinttext(name + " ONLY: Average Rebar Size = " + size, 52, at, 0);
}

void estcolumnmarks(std::int32_t m, std::int32_t i, std::int32_t j) {
  // The same grandtotals and compactpage test decides in esttotalsheader whether the letters C and
  // B are printed. The marks belong under those letters, so the two tests must change together.
  if (er.grandtotals || !er.compactpage || j != 2 || m == mc() || category(m) != "R") return;
  const std::string mark(1, static_cast<char>(25));
  if (i == 2) estprinttext(mark, 29, er.estrow, 0);
  // Columns 3 and 4 give 42 and 55, and column 2 above uses 29: the places where esttotalsheader
  // puts its letters.
  if (i == 3 || i == 4) estprinttext(mark + " " + mark, static_cast<std::int16_t>((i - 1) * 13 + 16), er.estrow, 0);
}

void printextra(const std::string& text) {
  estprinttext(text, 39, er.estrow, 0);
  // The text already tells the row's quantity, so the waiting count is dropped; otherwise
  // totalsrow would print it again on a line of its own.
  er.estpendingqty.clear();
}

void estaccessoryqty(std::int32_t m, std::int32_t c) {
  const std::string f = weightfactor(m);
  // Factors F and B are shut out because extratexts has its own texts for them. An F row with no
  // feet still arrives here and must not be shown as pieces.
  if (category(m) == "A" && f != "F" && f != "B" && t(m, groupall, qtypieces, c) != 0)
    printextra(qtytext(t(m, groupall, qtypieces, c)));
}

// The quantity texts from column 39 after the light-bent weight cell.
void extratexts(std::int32_t m, std::int32_t c, bool twopass) {
  const double pieces = t(m, groupall, qtypieces, c);
  const double area = materials::meshsqftforquantity(m, pieces);
  // The cases exclude one another, as all their texts start at column 39 and would overprint. A
  // nonzero area wins over the weight factor; a short name starting with S is told in sheets,
  // others in rolls, such as "12.0 Sheets, 600.0 SqFt."
  if (area != 0) {
    const bool sheets = core::ucase(core::left(shortname(m), 1)) == "S";
    printextra(core::trimvariant(core::formatmask(pieces, "#####.0")) + (sheets ? " Sheets, " : " Rolls, ") +
               core::trimvariant(core::formatmask(area, "#####.0")) + " SqFt.");
    return;
  }
  // The two-pass form reads feet and factor B pieces from column 1, all coatings together; the
  // coating form reads the block's own column.
  const std::int32_t feetcoating = twopass ? 1 : c;
  const double feet = t(m, groupall, qtyfeet, feetcoating);
  const std::string f = weightfactor(m);
  if (f == "F" && feet != 0) {
    printextra(rightin8(core::formatmask(feet, "#####.#")) + " LnFt.");
  } else if (f == "B" && t(m, groupall, qtypieces, feetcoating) != 0) {
    const double p = t(m, groupall, qtypieces, feetcoating);
    const std::int32_t bags = materials::bagsforpieces(rounded(p), m);
    if (twopass)
      printextra(rightin8(core::formatmask(p, "########")) + " Pcs (" + core::trimvariant(core::numstr(bags)) +
                 " Bags)");
    else
      printextra(rightin8(core::formatmask(bags, "#######")) + " Bags");
  } else {
    estaccessoryqty(m, c);
  }
}

// One row of the table; laborpending: the two-pass form's labor row of pass 2.
void totalsrow(std::int32_t m, std::int32_t c, bool twopass, bool laborpending) {
  estdrawtotalsbox(er.estrow, 0, 76);
  estprinttext(er.estrowlabel, 1, er.estrow, 0);
  const bool share = core::ucase(core::left(core::trimvariant(gs.parmsline9), 1)) == "V";
  for (std::int32_t i = 1; i <= 5; ++i) {
    const std::int32_t k = classcolumns[static_cast<std::size_t>(i)].group;
    for (std::int32_t j = 1; j <= 2; ++j) {
      if (j == 2) {
        er.estcellvalue = rounded(est.estweightfactor * t(m, k, qtyweight, c));
      } else if (printpiecesnotpercent) {
        er.estcellvalue = rounded(t(m, k, qtypieces, c));
      } else {
        // With 300 straight out of 1200 for the material, the cell shows 25; with V and 6000
        // straight in the whole table it shows 5. Both sides are unconverted pounds, so the factor
        // would cancel out. Coating column 1 is the base even in the block of a single coating. A
        // zero divisor leaves the cell blank.
        const double divisor = share ? t(mc(), k, qtyweight, 1) : t(m, groupall, qtyweight, 1);
        er.estcellvalue = divisor != 0 ? rounded(100 * t(m, k, qtyweight, c) / divisor) : 0;
      }
      if (i == 1 && j == 1) {
        if (laborpending) er.estpendingqty = qtytext(t(m, groupall, qtypieces, 1));
        // Runs second so that the row's own count replaces the all-coatings count put there for a
        // labor row.
        if (t(m, groupall, qtypieces, c) != 0) er.estpendingqty = qtytext(t(m, groupall, qtypieces, c));
      }
      // The row's piece count belongs to the TOTAL column: it stands in that column's first
      // cell when the cell has no number, and never under another column's heading.
      const bool countcell = i == 1 && j == 1;
      // Zero cells stay blank. The waiting count may fill only the first cell, and is cleared when
      // it does, so it cannot also appear below the row.
      if (er.estcellvalue != 0 || (countcell && !core::isblanktext(er.estpendingqty))) {
        std::string text;
        if (er.estcellvalue != 0) {
          text = core::formatmask(er.estcellvalue, "#,###,###");
        } else {
          text = er.estpendingqty;
          er.estpendingqty.clear();
        }
        estcolumnmarks(m, i, j);
        // Class columns are 13 wide: the first cell ends at 15, 28, 41 and so on, the weight cell
        // 8 further right. The heavy bent weight ends at 39 + 15 + 8 = 62. A quantity text is
        // longer and may run on to 22, as the weight beside it is normally much shorter than its
        // cell.
        const std::int32_t end = (i - 1) * 13 + (text.find("Qty =") != std::string::npos ? 22 : 15) + (j - 1) * 8;
        estprinttext(text, static_cast<std::int16_t>(end), er.estrow, -1);
      }
      // Has to run inside the loop, before the test for a leftover count below, because printing a
      // text here clears that count.
      if (i == 3 && j == 2) extratexts(m, c, twopass);
    }
  }
  // A count whose TOTAL cell holds the row's percentage stays on the page: it takes a line of
  // its own under the row, in the TOTAL column, and the rows below move down by it. It is
  // never carried to a later row.
  if (!printpiecesnotpercent && !core::isblanktext(er.estpendingqty)) {
    // Offset and row move together, since the callers go on from both: the next row from the
    // offset, the averages from the row. No new room check is needed, as esttotalsroomcheck
    // already left four lines under the row.
    er.estrowoffset = static_cast<std::int16_t>(er.estrowoffset + 2);
    er.estrow = static_cast<std::int16_t>(er.estrow + 2);
    estdrawtotalsbox(er.estrow, 0, 76);
    estprinttext(er.estpendingqty, 22, er.estrow, -1);
  }
  er.estpendingqty.clear();
}

// The page break of the totals: number the page, the heading, the block header, and the next
// row four lines under the body's start.
void totalspagebreak() {
  estendpage();
  estpageheading();
  esttotalsheader();
  er.estrowoffset = 4;
}

}  // namespace

void estcoatingsuffix(std::int32_t c) {
  static const std::array<const char*, 13> suffixes = {"",    "",    "",    " EP", " GA", " SS", " BL",
                                                       " WE", " EW", " GW", " MA", " FX", " FR"};
  if (c >= 3 && c <= 12) er.estrowlabel += suffixes[static_cast<std::size_t>(c)];
}

// --- the page heading ---

void estpageheading() {
  std::string unit;
  // Conversion swaps the unit the length setting implies: imperial is (LBS) unconverted and (KG)
  // converted, metric the reverse.
  if (!est.estweightsconverted)
    unit = gs.isimperiallengths ? "(LBS)" : "(KG)";
  else
    unit = gs.isimperiallengths ? "(KG)" : "(LBS)";
  if (gs.isvariant101) unit = "(KG)";
  const std::string title = "** TOTALS PAGE " + unit + " **";
  er.estrowoffset = 0;

  settings::companyheading company;
  settings::getcompanylines(company, store::stg.curjob.companyindex, 0);

  printing::VSPrinter& v = printing::vsprinter();
  const std::string headingpicture = settings::substitutecompanynumber(core::trimvariant(gs.parmsline194));
  const std::string logo = settings::substitutecompanynumber(core::trimvariant(gs.logofile));
  const bool hasheadingpicture = !headingpicture.empty() && core::fileexists(headingpicture);
  // The logo is drawn only when there is no heading picture, and a name without an existing file
  // counts as none.
  if (!hasheadingpicture && !logo.empty() && core::fileexists(logo))
    v.drawpicture(platform::loadpicture(logo), 1.7 * twipsperinch, 0, gs.logoleft * twipsperinch,
                  gs.logotop * twipsperinch);

  // Rounded to whole columns for the heading, while the table adds the unrounded offset in
  // estprinttext. The texts at columns 30 and 75 are not shifted at all.
  const double leftcol = core::roundhalfeven(gs.parmsline342);
  estprintat(title, 30, est.estlinenumber - 4, 0);
  if (hasheadingpicture) {
    // Centres the picture on 3.7 inches: one 3 inches wide starts at 2.2. It takes the place of
    // the five company lines.
    v.drawpicture(platform::loadpicture(headingpicture), (3.7 - gs.parmsline195 / 2) * twipsperinch,
                  0.1 * twipsperinch, gs.parmsline195 * twipsperinch, gs.parmsline196 * twipsperinch);
  } else {
    for (int i = 1; i <= 5; ++i) estprintat(company[static_cast<std::size_t>(i)], 30, i, 0);
  }
  estprintat(er.heading, 75, 5, -1);
  estprintat(er.jobstext, leftcol, 1, 0);
  estprintat(core::trimleftnulsandblanks(er.releasestext), leftcol, 5, 0);

  // An asked date is the same on every page; otherwise the clock is read anew for each heading.
  const std::string date = gs.parmsline404 ? est.listdatetext : estcurrentdatetext();
  estprintat(date, 75, 2, -1);

  if (gs.parmsline451) {
    estprintat(er.heading2, leftcol, 2, 0);
    estprintat(er.heading1, leftcol, 1, 0);
  } else {
    estprintat(er.heading2, leftcol, 1, 0);
    estprintat(er.heading1, leftcol, 2, 0);
  }
  estprintat(er.heading3, leftcol, 3, 0);
  if (!core::isblanktext(er.drawingtext)) estprintat("Drawing " + er.drawingtext, leftcol, 4, 0);
  if (!core::isblanktext(er.coatingcode) || !core::isblanktext(er.grade))
    estprintat("Material " + materials::coatingnamefromcode(er.coatingcode) + " " + "GR" + er.grade, leftcol, 5, 0);
  const store::jobrecord& job = store::stg.curjob;
  if (!core::isblanktext(job.biddate)) estprintat("Bid Date " + job.biddate, leftcol, 6, 0);
  if (gs.parmsline358)
    for (int i = 1; i <= 4; ++i)
      estprintat(core::trimvariant(job.enotes[static_cast<std::size_t>(i)]), leftcol, 6 + i, 0);
}

// --- the table ---

void esttotalsheader() {
  er.estrow = static_cast<std::int16_t>(er.estrowoffset + est.estlinenumber);
  for (std::int32_t i = 1; i <= 5; ++i)
    estprinttext(classcolumns[static_cast<std::size_t>(i)].caption, static_cast<std::int16_t>((i - 1) * 13 + 23),
                 er.estrow, -1);
  // Leaves the offset at 2, on the SIZE line, so that a caller adding 2 prints right below it.
  // er.estrow still names the caption line afterwards and must be set again before a row is
  // printed.
  er.estrowoffset = static_cast<std::int16_t>(er.estrowoffset + 2);
  const auto line = static_cast<std::int16_t>(er.estrowoffset + est.estlinenumber);
  estprinttext("SIZE", 1, line, 0);
  for (std::int32_t i = 1; i <= 5; ++i)
    for (std::int32_t j = 1; j <= 2; ++j) {
      std::string head;
      if (j == 1) {
        head = printpiecesnotpercent ? "Qty" : "%";
      } else {
        head = "Weight";
        if (!er.grandtotals && er.compactpage) {
          const auto at = static_cast<std::int16_t>((i - 1) * 13 + 16);
          if (i == 2) estprinttext("C", at, line, 0);
          if (i == 3 || i == 4) estprinttext("C B", at, line, 0);
        }
      }
      estprinttext(head, static_cast<std::int16_t>((i - 1) * 13 + 15 + (j - 1) * 8), line, -1);
    }
}

void esttotalsroomcheck() {
  if (er.estrow + 4 < est.estpagelength) return;
  const std::string label = er.estrowlabel;
  totalspagebreak();
  // The line worked out before the break is void, so the row restarts at 4 + 13 = 17, matching the
  // offset left by totalspagebreak.
  er.estrow = static_cast<std::int16_t>(4 + est.estlinenumber);
  er.estrowlabel = label;
}

void esttotalsrow(std::int32_t m, std::int32_t c) { totalsrow(m, c, false, false); }

void estcoatingblockend(std::int32_t c) {
  if (er.estrow + 2 >= est.estpagelength && c != 1) {
    totalspagebreak();
    return;
  }
  if (c == 10 || hasquantities(mc(), c)) er.estrowoffset = static_cast<std::int16_t>(er.estrowoffset + 2);
}

void esttwopasstotals() {
  const std::int32_t count = mc();
  for (int pass = 1; pass <= 2; ++pass) {
    for (std::int32_t m = 1; m <= count; ++m) {
      const bool grand = m == count;
      const bool labor = !grand && category(m) == "L";
      // The grand total waits for pass 2, where it comes after the labor rows because it has the
      // highest material number.
      if (pass == 1 && grand) continue;
      if (pass == 2 && !grand && !labor) continue;
      // The grand total is printed once from column 1, which holds all coatings; materials are
      // printed per coating from column 2 on.
      const std::int32_t first = grand ? 1 : 2;
      const std::int32_t last = grand ? 1 : lastcoating();
      for (std::int32_t c = first; c <= last; ++c) {
        // Lets a labor row through under column 2 when its pieces are found only in column 1;
        // totalsrow then shows that count.
        const bool laborpending = pass == 2 && labor && c == 2 && t(m, groupall, qtypieces, 1) != 0;
        if (!hasquantities(m, c) && !laborpending) continue;
        // Set before the room check, since estendpage would otherwise refuse to close the full
        // page.
        est.estpagehascontent = -1;
        er.estrowoffset = static_cast<std::int16_t>(er.estrowoffset + 2);
        if (grand) {
          // Together with the step above this moves down four lines, while er.estrow still holds
          // the previous row. The averages at er.estrow + 2 therefore land halfway: previous row
          // 21, averages 23, total 25.
          er.estrowoffset = static_cast<std::int16_t>(er.estrowoffset + 2);
          const std::int32_t w = rounded(est.estweightfactor * t(count, groupall, qtyweight, 1));
          const bool metric = kilogramweights();
          const double tons = metric ? (w + 0.5) / 1000 : (w + 1.0) / 2000;
          er.estrowlabel = "Total " + core::formatmask(tons, "###,###.000") + (metric ? " MTons" : " Tons");
          // In the gap above the grand total row.
          averages(1, er.estrow + 2);
        } else {
          materiallabel(m, c, false);
          if (labor) er.estpendingqty.clear();
        }
        er.estrow = static_cast<std::int16_t>(er.estrowoffset + est.estlinenumber);
        esttotalsroomcheck();
        totalsrow(m, c, true, laborpending);
      }
    }
  }
}

void esttotalspages() {
  esttotalsheader();
  const std::int32_t count = mc();
  const std::int32_t lastc = lastcoating();
  bool coated = false;
  // Columns from 3 up are the coated ones here; with quantities in none of them the total row
  // leads to the two-pass form.
  for (std::int32_t c = 3; c <= lastc; ++c)
    if (hasquantities(count, c)) coated = true;
  if (!coated) {
    esttwopasstotals();
    return;
  }
  std::int32_t last = 2;
  for (std::int32_t c = 2; c <= lastc; ++c)
    if (hasquantities(count, c)) last = c;
  // Blocks run from 2 to the highest column in use, then 1 for all coatings: with quantities in 2
  // and 4 the order is 2, 3, 4, 1, and block 3 prints no rows.
  std::vector<std::int32_t> blocks;
  for (std::int32_t c = 2; c <= last; ++c) blocks.push_back(c);
  blocks.push_back(1);
  for (std::int32_t c : blocks) {
    if (hasquantities(count, c)) {
      er.estrowoffset = static_cast<std::int16_t>(er.estrowoffset + 2);
      er.estrow = static_cast<std::int16_t>(er.estrowoffset + est.estlinenumber);
      if (c == 1)
        estprinttext("TOT ALL", 1, static_cast<std::int16_t>(er.estrow - 2), 0);
      else
        estprinttext(estcoatingclassname(c), 1, er.estrow, 0);
      for (std::int32_t m = 1; m <= count; ++m) {
        if (!hasquantities(m, c)) continue;
        est.estpagehascontent = -1;
        er.estrowoffset = static_cast<std::int16_t>(er.estrowoffset + 2);
        if (m < count) {
          if (er.estrowoffset < 4) er.estrowoffset = 4;
          materiallabel(m, c, true);
        } else {
          // The extra step opens the gap that the averages fill; they are placed from er.estrow
          // before it is moved to the total row.
          if (c == 1) er.estrowoffset = static_cast<std::int16_t>(er.estrowoffset + 2);
          tonnagelabel(c);
          // All coatings: in the gap above their total row.
          if (c == 1) averages(1, er.estrow + 2);
        }
        er.estrow = static_cast<std::int16_t>(er.estrowoffset + est.estlinenumber);
        esttotalsroomcheck();
        esttotalsrow(m, c);
        // One coating: two lines under its total row (and under its count).
        if (m == count && c != 1) averages(c, er.estrow + 2);
      }
    }
    estcoatingblockend(c);
  }
}

}  // namespace jobs::estimating
