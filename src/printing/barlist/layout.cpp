// The page grid helpers of the bar list printouts and the small tests they share.
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

#include "bending/types/bendtypes.h"
#include "bending/types/pins.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/bendsheet/bendsheet.h"
#include "printing/helpers.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"

namespace printing {

namespace {

// The grid in twips, 1440 to the inch: a column is a tenth of an inch and a row an eighth.
constexpr double colw = 144, rowh = 180;

std::int16_t style() { return settings::gs.parmsline28; }

// The row box of row r: half a row above to one and a half below.
double boxtop(double r) { return r * rowh - 90; }
// Top and bottom lie 360 twips apart, two grid rows: row 10 gives 1710 to 2070. Boxes drawn at
// every second row therefore share their edges.
double boxbottom(double r) { return r * rowh + 270; }

void rules(std::span<const double> columns, double r) {
  for (double c : columns) drawverticalrule(c, boxtop(r), boxbottom(r));
}

}  // namespace

flag isbarlistformat235() {
  const std::int16_t s = style();
  return core::toflag(s == 2 || s == 3 || s == 5);
}

flag isaccessoryorweightline(const store::barline& line) {
  if (materials::isaccessoryline(line)) return -1;
  return core::toflag(functions::linehasweight(line));
}

void printnewpageunlessflag(std::int16_t count) {
  if (!bls.ispagecountingrun) printnewpage(count);
}

flag hasspecialbendtypes(const std::vector<store::barline>& lines) {
  // Lines count from 1, so element 0 is passed over, and an empty vector simply gives 0. A blank
  // type is not special; the first type without a standard code ends the search.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& t = lines[i].typ;
    if (!core::isblanktext(t) && !bending::bendtypestandardcode(t)) return -1;
  }
  return 0;
}

void printbendtypesforlines(flag print, const std::vector<store::barline>& lines, std::int32_t first,
                            std::int32_t last, const std::string& title, std::int16_t copies,
                            std::int16_t option1, std::int16_t option2) {
  if (!print) return;
  // The list starts with two empty strings so that element 1 can be read below even if no bent
  // line is added.
  bls.bendtypeslist.assign(2, std::string());
  bending::bentlinesinrange(lines, first, last, bls.bendtypeslist, 1);
  const bool sheetalways =
      core::sametextignorecase(core::trimvariant(settings::parmsvalue(517)), "Y") != 0;
  // With no bent lines there is nothing to show, unless setting 517 is "Y", which asks for the
  // sheet regardless.
  if (!sheetalways && core::isblanktext(bls.bendtypeslist[1])) return;
  // printreleasebendsheet takes no arguments, so the request travels in these shared fields. They
  // must be filled before the call and are returned to their resting values after it (copies to 1,
  // the rest to 0 or empty), or a later sheet would inherit this title and these options.
  bls.bendtypesprintmode = -1;
  bls.bendtypescopies = copies;
  bls.bendtypestitle = title;
  bls.bendtypesoption1 = option1;
  bls.bendtypesoption2 = option2;
  printreleasebendsheet();
  bls.bendtypesprintmode = 0;
  bls.bendtypestitle.clear();
  bls.bendtypescopies = 1;
  bls.bendtypesoption1 = 0;
  bls.bendtypesoption2 = 0;
}

void printbarlisttext(std::string& text, double column, double row, flag rightalign) {
  // Returning here spares callers the test: a counting run can go through the same printing code
  // without putting text on the page.
  if (bls.ispagecountingrun) return;
  VSPrinter& v = vsprinter();
  const std::string_view port = core::textdetail::trimmedview(settings::gs.printerport);
  if (!port.empty()) v.setfontname(std::string(port));
  double size = settings::gs.parmsline13 > 0 ? settings::gs.parmsline13 : 7.2;
  if (bls.isunitpricelisting) size = 11;
  // Font and size must be in force before the alignment below, which measures the text with them.
  // Size 7.2 applies when the setting is not positive, and a unit price listing takes 11 whatever
  // the setting says.
  v.setfontsize(size);
  const double y = row * rowh;
  double x = column * colw;
  // The sketch note is far longer than a dimension, so it starts at the column even when right
  // alignment was asked for; otherwise it would run back over the cells to its left.
  if (bls.dimcellmode && text.find("See special sketch") != std::string::npos) {
    text = core::trimrightnulsandblanks(core::trimleftnulsandblanks(text));
  } else if (rightalign) {
    core::trimleftnulsandblanksinplace(text);
    const std::size_t n = text.size();
    // With instr counting from 1, this picks short dimensions with two characters after the dash:
    // "5-10" matches (2 + 2 = 4) while "5-3" does not (4 against 3).
    if (bls.dimcellmode && n <= 4 && core::instr(text, "-") + 2 == n)
      x -= v.textwidth("2" + text);  // starts where a value one digit longer would start
    else
      x -= v.textwidth(text);
  }
  // Style 5 has a shift of its own; the other styles use the general one. Callers pass columns
  // without either.
  const double shift = style() == 5 ? bls.style5leftshift : bls.leftshiftcolumns;
  v.setcurrenty(y);
  v.setcurrentx(x + shift * colw);
  const std::int16_t s = style();
  // The job's colour applies to styles 1, 2 and 5. The reset after printing keeps it from carrying
  // over into what is drawn next.
  const bool colour = settings::gs.parmsline313 != 0;
  if (colour && (s == 1 || s == 2 || s == 5))
    v.settextcolor(materials::colorrgbbyname(store::stg.curjob.jobcolor));
  v.printtext(text);
  if (colour) v.settextcolor(0);
}

void printbarlistcells(std::array<std::string, 6>& cells, double column, double row) {
  std::string none;
  // An empty text shows nothing, but it still passes through the font and size setup above.
  printbarlisttext(none, 0, 0, 0);
  if (bls.pageofpagesmode && !bls.ispagecountingrun) printtextbox(" ", 0, 0, 14, 0);
  // Entry 0 is a filler, as cells count from 1. The offsets are right edges, except for the mark,
  // which starts at its offset; with the row dividers off the quantity starts at its offset too.
  static constexpr double offset[6] = {0, 4, 8, 14, 15, 24};
  for (int k = 1; k <= 5; ++k) {
    if (core::isblanktext(cells[k])) continue;
    core::trimrightnulsandblanksinplace(cells[k]);
    const flag right = core::toflag(k == 1 ? !bls.rowdividersoff : k != 4);
    double c = column + offset[k];
    // In style 1 a size of five or more characters ends at offset 9.5 instead of 8, which is where
    // the heads box has its rule.
    if (k == 2 && style() == 1 && core::textdetail::trimmedview(cells[k]).size() >= 5) c += 1.5;
    printbarlisttext(cells[k], c, row, right);
  }
}

void printbarlistcolumnheads(std::array<std::string, 6>& heads, double column) {
  heads = {"", "QTY", "SIZE", "LNGTH", "MARK", bls.weightunittext};
  printbarlistcells(heads, column, bls.printtoprow);
  drawbarlistheadsbox(bls.printtoprow, column, -1);
}

void drawbarlistheadsbox(double row, double column, flag withrules) {
  // Only the rectangle needs the left shift added here: drawverticalrule adds it for the rules, so
  // their columns below are given without it.
  const double c = column + bls.leftshiftcolumns;
  vsprinter().drawrectangle(c * colw, boxtop(row), (c + 25) * colw, boxbottom(row));
  if (!withrules) return;
  // Five places cover the four fixed rules and the optional one; n tells how many are in use.
  std::array<double, 5> at{};
  std::size_t n = 0;
  if (bls.style1option157) at[n++] = column + 1.5;
  for (double k : {4.5, 9.5, 14.75, 20.5}) at[n++] = column + k;
  rules(std::span<const double>(at.data(), n), row);
}

std::vector<double> rowboxrules(double from) {
  std::vector<double> k;
  k.reserve(24);  // every layout's rules at once: each bar row asks
  const std::int16_t s = style();
  if (bls.variant101layout) {
    k = {3.5, 9.5, 14, 17.5, 23, 27.25};
    // Eleven rules cut the stretch from 27 to 76 into twelve equal cells of about 4.08 columns.
    for (int i = 1; i <= 11; ++i) k.push_back(27 + 49.0 * i / 12);
  } else if (bls.pageofpagesmode) {
    k = {5};
    if (bls.isplanteroxrun) k.insert(k.end(), {9, 15});
    else k.insert(k.end(), {11, 17});
    k.insert(k.end(), {23, 27.25});
    const settings::settingsglobals& g = settings::gs;
    if (g.iscustomerfelzor && !g.parmsline134 && !bls.options.hideweights) {
      // Here the rules run evenly from 31.625 to 72.125. In the other branch the first stands
      // alone at 32.55 and the rest follow from 38.1 to 70.5.
      for (int i = 0; i <= 10; ++i) k.push_back(31.625 + 4.05 * i);
    } else {
      k.push_back(32.55);
      for (int i = 2; i <= 10; ++i) k.push_back(30 + 4.05 * i);
    }
  } else if (bls.isunitpricelisting) {
    k = {7, 14.5, 50, 58, 69};
  } else {
    k.push_back(s == 2 || s == 5 ? 4 : 3.5);
    // This rule is measured from the box's left edge, so it moves when drawbarlistrowbox changes
    // from.
    if (bls.style1option157) k.push_back(from + 1.5);
    if (s == 5 && settings::gs.parmsline410) {
      k.insert(k.end(), {9.5, 14.5, 19.5, 26.5});
      for (int i = 0; i <= 11; ++i) k.push_back(30.35 + 3.75 * i);
    } else {
      k.insert(k.end(), {11, 16.5, 23, 27});
      // The last of these falls at 71.25, the right edge that the bend and dot schedules give
      // their boxes.
      for (int i = 1; i <= 11; ++i) k.push_back(27.25 + 4 * i);
    }
  }
  // Only the style-5 shift goes in here, since drawverticalrule adds leftshiftcolumns to every
  // rule; adding it here as well would count it twice.
  for (double& c : k) c += bls.style5leftshift;
  return k;
}

void drawbarlistrowbox(double row, double& from, double& to, flag withrules) {
  if (style() == 3) return;
  const double s = style() == 5 ? bls.style5leftshift : bls.leftshiftcolumns;
  if (bls.isbendschedule) {
    // The schedules write their own edges back to the caller, which sees the box as it was drawn.
    // This has to come before the rules are worked out from the left edge.
    from = 3.5;
    to = 71.25;
  } else if (bls.isdotschedule) {
    to = 71.25;
  }
  vsprinter().drawrectangle((s + from) * colw, boxtop(row), (s + to) * colw, boxbottom(row));
  if (withrules) rules(rowboxrules(from), row);
}

void drawfourcolumnbox(double row, double from, double to) {
  const double s = bls.leftshiftcolumns + bls.style5leftshift;
  vsprinter().drawrectangle((s + from) * colw, boxtop(row), (s + to) * colw, boxbottom(row));
  // The box edges carry both shifts, but the rules carry only this one, because drawverticalrule
  // supplies the other.
  const double s5 = bls.style5leftshift;
  rules(std::array<double, 4>{s5 + 10, s5 + 25, s5 + 42, s5 + 59}, row);
}

void drawbox(std::int16_t row, double from, double to, double rows) {
  // Both edges lie half a row outside the rows named: row 10 with rows 2 runs from 1710 to 2250
  // twips. No shift is added, so the caller passes final columns.
  vsprinter().drawrectangle(from * colw, row * rowh - 90, to * colw, (row + rows) * rowh + 90);
}

void drawverticalrule(double column, double top, double bottom) {
  const double x = (bls.leftshiftcolumns + column) * colw;
  vsprinter().drawline(x, top, x, bottom);
}

void printpagenumber() {
  // The flag makes one started page count once: it is cleared below, so a second call before the
  // next page starts neither counts nor prints.
  if (bls.sectionpagestarted) {
    // The bend and dot schedules are counted as well, although they print no number.
    ++bls.printpagecount;
    if (!bls.isdotschedule && !bls.isbendschedule) {
      std::string text;
      settings::settingsglobals& g = settings::gs;
      // A positive bar list number takes the place of the page number in every layout.
      if (g.parmsline37 > 0) {
        // The counting run of the page-of-pages layout takes no bar list number: only the
        // printed pages do.
        if (!bls.ispagecountingrun) {
          text = "Bar List No:" + core::numstr(g.parmsline37);
          printbarlisttext(text, 75, 7, -1);
          // The number is printed before it is raised, and it stops at 32767 because one more
          // would not fit in 16 bits.
          if (g.parmsline37 < INT16_MAX) ++g.parmsline37;
          // The file keeps the number the next page takes, so a restart does not repeat it
          // (written when the printout is laid out).
          settings::setparmsvalue(37, core::numstr(g.parmsline37));
          bls.barlistnumbertaken = -1;
        }
      } else if (style() == 5) {
        text = "Page" + core::numstr(bls.printpagecount);
        printbarlisttext(text, 75, 8.4, -1);
      } else if (style() == 3) {
        text = core::numstr(bls.printpagecount);
        printbarlisttext(text, 75, 4, -1);
      } else if (bls.variant101layout) {
        text = core::numstr(bls.printpagecount);
        const std::size_t l =
            core::trimvariant(store::releasenumberfromname(store::stg.currelease.releasenumber))
                .size();
        // The column moves right as the release number grows, to stay behind it in the release
        // cell: two characters or fewer give 68, five give 69 + 0.75 * 3 = 71.25.
        const double column = l > 2 ? 69 + 0.75 * static_cast<double>(l - 2) : 68;
        printbarlisttext(text, column, 7.004, 0);
      } else if (bls.pageofpagesmode) {
        text = "Page" + core::numstr(bls.printpagecount) + " of" + core::numstr(bls.pagestotal);
        printbarlisttext(text, 75, 9.1, -1);
      } else {
        text = "Page" + core::numstr(bls.printpagecount);
        printbarlisttext(text, 75, 7, -1);
      }
    }
    bls.sectionpagestarted = 0;
  }
  // The row counters start over even when no page was begun.
  bls.printcurrentrow = 0;
  bls.printrowcount = 0;
}

void compactlistposition(std::int16_t n, std::int16_t& column, std::int16_t& row) {
  // Items count from 1 and fill columns of 33, each 25 grid columns wide, with two rows to an
  // item. Item 33 lands in column 0 at 66 rows below printtoprow; item 34 starts column 25 at 2
  // rows below it.
  const std::int16_t k = static_cast<std::int16_t>((n - 1) / 33 + 1);
  column = static_cast<std::int16_t>((k - 1) * 25);
  row = static_cast<std::int16_t>(bls.printtoprow + 2 * (n - 33 * (k - 1)));
}

}  // namespace printing
