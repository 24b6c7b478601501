// The fixed blocks of the detailing list printouts.
#include "core/clock.h"
#include "printing/detailinglist/dlsections.h"

#include <ctime>

#include "core/basic.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/detailinglist/dltexts.h"
#include "printing/helpers.h"
#include "settings/company.h"
#include "units/sizes.h"

namespace printing {

namespace {

std::string todaymmddyy() { return core::todaymmddyy(); }

}  // namespace

// The empty entry at index 0 lets the number index the table directly: 1 gives "XP" and 6 gives
// "SI". Zero, negative numbers and anything above 6 give an empty string, so the range test has to
// grow with the table.
std::string dlironcode(std::int16_t number) {
  static const char* const codes[] = {"", "XP", "SP", "XL", "SL", "XI", "SI"};
  return number >= 1 && number <= 6 ? codes[number] : "";
}

// Materials count from 1, so index 0 is refused along with negative and too large ones. The result
// is cleared first, which means every early return and every unlisted size or name hands back an
// empty code, not the caller's old text.
void dlitemcode(std::string& itemcode, std::int32_t materialindex) {
  itemcode.clear();
  const auto& table = materials::mg.materials;
  if (materialindex < 1 || static_cast<std::size_t>(materialindex) >= table.size()) return;
  const materials::materialrecord& m = table[static_cast<std::size_t>(materialindex)];
  const std::string shortname = core::trimvariant(m.mat6);
  // A fraction size is settled here whatever the material's category, and returns even when its
  // number has no code.
  if (core::isfractionsizename(shortname)) {
    switch (core::fractionsizenumber(shortname)) {
      case 4: itemcode = "908368"; break;
      case 5: itemcode = "908459"; break;
      case 6: itemcode = "908541"; break;
      case 7: itemcode = "908640"; break;
      case 8: itemcode = "908731"; break;
      default: break;
    }
    return;
  }
  const std::string category = core::ucase(core::trimvariant(m.category));
  if (category == "R") {
    std::int32_t bar = static_cast<std::int32_t>(core::val(shortname));
    // The conversion comes before the switch, so the cases below match the converted number, not
    // the one in the material's name.
    if (dlrun.convertlengths && !settings::gs.isimperialsizes)
      bar = core::sizenumbercurrentmode(static_cast<double>(bar));
    // Sizes 3 to 6 hold several codes in one string, parted by one or two blanks; a caller gets
    // them as a single text.
    switch (bar) {
      case 3: itemcode = "900300 999300 943092 999303"; break;
      case 4: itemcode = "900400 999400 943373 999404"; break;
      case 5: itemcode = "900500  943647  999505"; break;
      case 6: itemcode = "900600  943837  999606"; break;
      case 7: itemcode = "943928"; break;
      case 8: itemcode = "944017"; break;
      case 9: itemcode = "944108"; break;
      case 10: itemcode = "944199"; break;
      case 11: itemcode = "944280"; break;
      case 14: itemcode = "944300"; break;
      case 18: itemcode = "944310"; break;
      default: break;
    }
  } else if (category == "M") {
    static const char* const mesh[][2] = {
        {"R6W1.4", "942821"}, {"R6W2.9", "942730"}, {"S6W2.9", "942750"}, {"S6W1.4", "961010"},
        {"S6W2.1", "960808"}, {"S4W4.5", "944545"}, {"S4W2.9", "940606"}};
    // The comparison is exact and the table is in capitals, so the name is raised first: "r6w1.4"
    // finds "942821".
    const std::string name = core::ucase(shortname);
    for (const auto& row : mesh)
      if (name == row[0]) itemcode = row[1];
  }
}

// Counts the chart's rows by the same totals that fill them. With three materials, no breakout and
// pieces only for 1 and 3, the result is 1 + 2 = 3, because the last material takes two rows.
std::int32_t dltotalschartlines(const lines::weighttotals& totals, bool breakout) {
  const std::int32_t count = materials::mg.materialcount;
  std::int32_t rows = 0;
  for (std::int32_t m = 1; m <= count; ++m) {
    std::int32_t first = 1, last = 1;
    // The breakout counts a row for each of the indexes 2 to 12 that has pieces, so a material
    // with pieces under 3 and 7 adds two. The last material stays on index 1 even then.
    if (totals.coatings == 12 && breakout && m < count) first = 2, last = 12;
    for (std::int32_t q = first; q <= last; ++q)
      if (totals(m, lines::groupall, lines::qtypieces, lines::portionall, q) > 0) rows += m == count ? 2 : 1;
  }
  return rows;
}

void dlnoticeblock() {
  printtextat(std::string("RECEIVED BY  ___________________") + " DATE _________", 56.5, 56.75, 12, 0);
  printtextat("NOTICE TO CONTRACTOR AND STEEL PLACER", 56.5, 58.75, 12, 0);
  // The styled texts below pass no size, so it has to be set before them.
  printfontset(10, 0);
  settings::companyheading heading{};
  settings::getcompanylines(heading, store::stg.curjob.companyindex, 0);
  const std::string firm = core::trimvariant(heading[1]);
  // Bold and underline stay in force after each call, so every fragment states both; the last one
  // leaves them off. A sentence is split wherever its style changes, and each x is fixed by hand:
  // rewording a fragment means moving those after it on the same row.
  dltextstyled("Backcharges", 37, 48.4, false, true, true);
  dltextstyled("for corrective work", 46.5, 48.4, false, false, false);
  dltextstyled("will not be accepted", 58.5, 48.4, false, false, true);
  dltextstyled("unless", 71, 48.4, false, false, false);
  dltextstyled("Authorized in writing", 34.5, 49.6, false, true, false);
  dltextstyled("by: " + firm, 48.5, 49.6, false, false, false);
  dltextstyled("Before", 62, 49.6, false, true, true);
  dltextstyled("any such costs are", 66.8, 49.6, false, false, false);
  dltextstyled("incurred. Claims for shortages/damaged goods must be made within", 35.4, 50.8, false,
               false, false);
  dltextstyled("7 days of delivery to qualify for credit or replacement consideration.", 36, 52,
               false, false, false);
  VSPrinter& vp = vsprinter();
  // The pen width belongs to the shared printer, so the heavy one is put back before later rulings
  // are drawn.
  const double pen = vp.penwidth();
  vp.setpenwidth(100);
  // The extra 1440 twips are eight rows of 180, which takes the box from just above row 45 past
  // the last text at row 52.
  dlbox(45, 33.65, 79.35, 1440);
  vp.setpenwidth(pen);
  dltextcell("", 37, 52, false);
}

// Prints one row of the colour code block per call. The label is chosen by the rounded row, halves
// going to the even number (52.5 counts as 52), while the position uses the row as given. Rows
// without a label print nothing.
void dlcolorcodecell(double row, double x) {
  std::string label;
  const int r = static_cast<int>(core::roundhalfeven(row));
  if (r == 52) label = "COLOR CODE:";
  else if (r == 54) label = "AREA";
  else if (r == 56) label = "BNDLS";
  else if (r == 58) label = "PLTS";
  else if (r == 60) label = "BSK";
  if (row <= 53) {
    if (!label.empty()) dltextcell(label, x + 1, row, false);
    return;
  }
  // Rows are eighths of an inch and this call takes tenths, hence the factor 1.25: row 54 becomes
  // 67.5, the height at which the codes beside "AREA" are fixed.
  if (!label.empty()) printtextat(label, x + 1.8, row * 1.25, 7.5f, 0);
  if (r == 54) {
    static const char* const codes[] = {"2E2", "2D2", "0E2", "3B1", "3C1", "3D1", "3E1"};
    // The codes stand 3.75 apart, the first at x + 5.55 and the seventh at x + 28.05.
    for (int i = 0; i < 7; ++i) printtextat(codes[i], x + 1.8 + 3.75 * (i + 1), 67.5, 7.5f, 0);
  }
}

void dlmillreportline() {
  const std::string mtr = core::ucase(core::trimvariant(store::stg.curjob.mtrrequired));
  // "D" passes both tests and prints both texts; "Y" prints only this one, and any other value
  // nothing.
  if (mtr == "Y" || mtr == "D") printtextat("MTR'S REQUIRED", 15, 58, 28, 0);
  if (mtr == "D") printtextat("DOMESTIC", 15, 55, 28, 0);
}

// Prints the title and two heading lines, and hands the position back through its references: with
// headingcounter 1 the lines fall on rows 4 and 6, row is left at 6 and the counter at 2.
void dlironlistheader(std::int32_t& colour, const std::vector<store::barline>& lines,
                      std::int16_t& headingcounter, double& row, std::int32_t rightedge) {
  VSPrinter& vp = vsprinter();
  colour = 0;
  vp.setfontname("Roman-8");
  vp.setfontsize(15);
  vp.setfontitalic(true);
  const auto& release = store::stg.currelease;
  const auto& job = store::stg.curjob;
  const std::string title = core::ucase(core::trimvariant(release.note[1])) + " - IRON LIST";
  // This is an integer division, so a right edge of 105 puts the title at 52.
  printtextat(title, rightedge / 2, 0, 15, 0);
  printfontroman8();

  const std::int16_t r = headingcounter;
  row = 2.0 * r + 2;
  dlrulings(0, row, 0, rightedge, false);
  dlrowboxfull(row, 0, rightedge);
  dltextcell("BED:", 1, row, false);
  dltextcell(core::trimvariant(job.jobnumber), 8, row, false);
  dltextcell("JOB NUMBER:", 30, row, false);
  dltextcell(dljobnumbersinnotes(lines), 42, row, false);
  dltextcell("CODE:", 59, row, false);
  dltextcell(dlstructurecodes(lines), 71, row, false);
  dltextcell("ISSUED:", 85, row, false);
  dltextcell(todaymmddyy(), 93, row, false);

  headingcounter = static_cast<std::int16_t>(r + 1);
  row = 2.0 * r + 4;
  // This second frame is as deep as the first but starts two rows lower, so it ends a quarter inch
  // further down.
  dlrulings(0, row, 0, rightedge, false);
  dlrowboxfull(row, 0, rightedge);
  dltextcell("ID DATE:", 1, row, false);
  // Only the right end is trimmed, because mid counts characters from the left.
  dltextcell(core::mid(core::trimrightnulsandblanks(release.releasenumber), 4), 8, row, false);
  dltextcell("POUR DATE:", 30, row, false);
  dltextcell(core::trimvariant(release.datetodeliver), 42, row, false);
  dltextcell("TAGGED FOR:", 59, row, false);
  // The three notes are joined with nothing between them: "A1 " and "B2" print as "A1B2".
  dltextcell(core::trimvariant(release.note[8]) + core::trimvariant(release.note[9]) +
                 core::trimvariant(release.note[10]),
             71, row, false);
}

}  // namespace printing
