// The page headings of the cut sheet and shipping list, the 11x17 and 8.5 x 14 placing lists,
// the bending details, the label list and the varying straight bars list.
#include <cmath>
#include <string>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/weights.h"
#include "platform/pictures.h"
#include "printing/barlist/headings.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlfoot.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/helpers.h"
#include "printing/surface.h"
#include "settings/company.h"
#include "store/barlistfiles.h"

namespace printing {

namespace {

void left(const std::string& text, double column, double row) { dltextcell(text, column, row, false); }

// The picture of a logo setting ("*" the company number) at x, y, w, h twips; nothing when the
// file is missing or the box has no area (a zero size draws nothing visible).
void drawlogo(const std::string& setting, double x, double y, double w, double h) {
  // A logo without a file leaves dlheadloc.logox as it was. A file with a zero-sized box still
  // records its x there before the area test turns it away, so the order of the two tests matters.
  const std::string file = companylogofile(setting);
  if (file.empty() || !core::fileexists(file)) return;
  dlheadloc.logox = x;
  if (w <= 0 || h <= 0) return;
  vsprinter().drawpicture(platform::loadpicture(file), x, y, w, h);
}

// The italic Roman-8 of the large heading texts.
void headingfont(double points) {
  // The face, size and italics are set on the shared printer and stay in force after the call, so
  // the headings set another font before they go on to ordinary cells.
  VSPrinter& vp = vsprinter();
  vp.setfontname("Roman-8");
  vp.setfontsize(points);
  vp.setfontitalic(true);
}

// The index of the last print line, 0 for an empty list. A list holding a single element gives 0
// too.
std::int16_t upperbound() {
  return static_cast<std::int16_t>(dlloc.printlines.empty() ? 0 : dlloc.printlines.size() - 1);
}

}  // namespace

// --- cut sheet and shipping list ---

void dlheadingcutsheet() {
  // The company name is taken from dlloc as it stands. Unlike the 11x17 heading, nothing here
  // fetches it, so it must have been loaded before this runs.
  const auto& gs = settings::gs;
  auto& L = dlloc;
  // Heading columns count tenths of an inch: the logo below turns them into twips with / 10.0 *
  // 1440. The right edge at 105 is therefore 10.5 inches.
  L.headingleftcol = 0, L.headingmidcol = 45, L.headingrightcol = 105;
  L.headingfontsize = 22;
  L.headingcolour = qbcolor(gs.parmsline50);
  const double centre = L.headingrightcol / 2;
  const auto points = static_cast<float>(L.headingfontsize);

  headingfont(L.headingfontsize);
  printtextat(L.companyheading[1], centre, 1.0, points, L.headingcolour);
  headingfont(22);
  const std::string title =
      core::isblanktext(gs.parmsline8) ? std::string("REBAR CUT SHEET & SHIPPING LIST") : gs.parmsline8;
  // Its own line below the company's name (at 3.5 the two 22-point lines lay over each other),
  // still above the column heads.
  printtextat(title, centre, 4.55, 22, L.headingcolour);

  // The settings hold inches, and the picture is drawn at 0.67 of them: a width of 2 becomes 0.67
  // * 2 * 1440 = 1929.6 twips.
  drawlogo(gs.parmsline194, L.headingleftcol / 10.0 * 1440, 0.1 * 1440, 0.67 * gs.parmsline195 * 1440,
           0.67 * gs.parmsline196 * 1440);
  if (gs.parmsline154)
    printtextat(core::trimvariant(store::stg.currelease.materialusage) + "  " + dlheadloc.sactext, centre, 6.2, 14, 0);
  // logoleft and logotop are passed as the width and height of this second picture, in inches,
  // with its corner at 0, 0. If either is zero or less, nothing is drawn.
  drawlogo(gs.logofile, 0, 0, gs.logoleft * 1440, gs.logotop * 1440);
  printfontroman8();

  // This heading does not advance the page number itself, so the steel notes print as long as it
  // still stands at 0. They start 25 columns in from the right edge, at column 80.
  if (L.pagenumber == 0 && gs.parmsline300 == 1) {
    const double x = L.headingrightcol - 25;
    left("Reinforcing Steel:", x, 0);
    left("To be ASTM 615 Grade 60", x, 1.4);
    left("#3 and Smaller to be Grade 40", x, 2.8);
    left("All steel to be Imported unless Noted", x, 4.2);
  }
}

// --- 8.5 x 14 ---

void dlheading85x14() {
  const auto& gs = settings::gs;
  const store::jobrecord& job = store::stg.curjob;
  const store::releaserecord& rel = store::stg.currelease;
  auto& L = dlloc;
  auto& H = dlheadloc;

  L.countstotalspage = -1;
  // The heading itself counts the page, before any text is built, so a number of 0 prints as "Page
  // 1". A second call for the same page would skip a number.
  ++L.pagenumber;
  L.headingleftcol = 0, L.headingmidcol = 65, L.headingrightcol = 135;
  L.currow = 2;
  // Either condition selects the boxed heading with the logo at the left. That branch returns
  // early, so the override texts, the total weight and the TOTALS PAGE wording belong to the
  // three-cell layout below it.
  const bool boxed = gs.iscustomerquarme || gs.parmsline527 == 2;

  // Worked out afresh on each call at 24 lines a page, so the extra page added further down does
  // not pile up from page to page. A last index of 24 gives floor(23 / 24) + 1 = 1 page, 25 gives
  // floor(24 / 24) + 1 = 2, and 0 gives floor(-1 / 24) + 1 = 0.
  L.pagecount = static_cast<std::int16_t>(std::floor((upperbound() - 1) / 24.0) + 1);
  // The count is read when the lambda is called, so a totals page must be added to L.pagecount
  // before the call. With page break marks the "of" part is left out, because the count assumes 24
  // lines to a page.
  auto pagetext = [&] {
    std::string t = "Page " + std::to_string(L.pagenumber);
    if (L.pagebreakmarks < 1) t += " of " + std::to_string(L.pagecount);
    return t;
  };
  const std::string material = dlheadingmaterialtext();
  const std::string releasepart = "           Release #: " + store::releasenumberfromname(core::trimvariant(rel.releasenumber));
  const std::string today = core::trimvariant(dlheadingtodaymmddyy());

  if (boxed) {
    dlbox(2, 0, 30, 0.812 * 1440);
    for (int k = 1; k <= 4; ++k) {
      dllinebox(2 * k, 30, dlrun.rightcolumn, false);
      if (k == 1 && gs.parmsline527 == 2)
        dltextstyled(core::trimvariant(rel.releasenumber) + releasepart, 84, 0, false, true, false);
    }
    for (int k = 1; k <= 4; ++k) {
      L.currow = static_cast<std::int16_t>(2 * k);
      const double row = L.currow;
      // 144 twips make one column, so the logo starts half a column (72 twips) in from the left
      // edge and a quarter of an inch (360 twips) down.
      drawlogo(gs.parmsline194, L.headingleftcol * 144 + 72, 360, 0.95 * gs.parmsline195 * 1440,
               0.9 * gs.parmsline196 * 1440);
      H.headingcol = 32;
      if (k == 1) {
        left("Date: " + today, H.headingcol, row);
      } else {
        // Indexed by k itself: the two empty entries fill places 0 and 1, which are not read
        // because k == 1 prints the date instead.
        static const char* const labels[] = {"", "", "CLIENT: ", "PROJECT: ", "PART OF STRUCTURE: "};
        const std::string value = k == 2 ? core::trimvariant(job.customer) : k == 3 ? core::trimvariant(job.jobname) : core::trimvariant(rel.materialusage);
        dltextstyled(labels[k] + value, H.headingcol, row, false, true, false);
        dltextstyled("", H.headingcol, row, false, false, false);
      }
      H.headingcol = 84;
      switch (k) {
        case 1:
          // The totals page is added before pagetext reads the count, and in this row alone so
          // that it is added once a page. With a last index of 24, the first page reads "Page 1 of
          // 2".
          if (L.countstotalspage) ++L.pagecount;
          left(pagetext(), H.headingcol, row);
          break;
        case 2: left("Job #: " + core::trimvariant(job.jobnumber) + releasepart, H.headingcol, row); break;
        case 3: left("Refer to Drawings: " + core::trimvariant(rel.dwgno), H.headingcol, row); break;
        default:
          left("Drawn By: " + core::trimvariant(rel.inputby), H.headingcol, row);
          if (gs.parmsline527 == 2) left(material, 104, row);
      }
    }
    return;
  }

  for (int k = 1; k <= 4; ++k) dllinebox(2 * k, 0, dlrun.rightcolumn, false);
  L.currow = 2;
  const double cell1 = gs.parmsline315 * 10 + 3, cell2 = 135 * 0.334 + 3, cell3 = 135 * 0.667 + 3;
  const auto& override = gs.detailinglisttexts;
  // Setup line 315 narrows the first cell (its rule on the right stays put): a text too long for
  // it is printed smaller so that it ends half a tenth before that rule.
  const double cell1width = cell2 - 3 - cell1 - 0.5;
  auto first = [&](const std::string& text, double row) { dltextcellfit(text, cell1, row, false, cell1width); };
  for (int k = 1; k <= 4; ++k) {
    L.currow = static_cast<std::int16_t>(2 * k);
    const double row = L.currow;
    // The shared column keeps the whole part alone (48.09 becomes 48), while the texts are placed
    // at the exact position.
    H.headingcol = static_cast<std::int16_t>(cell1);
    switch (k) {
      case 1:
        if (core::isblanktext(override[1]) && core::isblanktext(override[4]))
          first(core::trimvariant(L.companyheading[1]) + "  " + core::trimvariant(L.companyheading[4]) + "  " + core::trimvariant(L.companyheading[5]),
                row);
        else
          first(core::trimvariant(override[1]) + "," + core::trimvariant(override[4]), row);
        break;
      case 2: first("Project: " + core::trimvariant(job.jobname), row); break;
      case 3: first("Address: " + core::trimvariant(job.location1), row); break;
      default: first("Customer: " + core::trimvariant(job.customer), row);
    }
    H.headingcol = static_cast<std::int16_t>(cell2);
    switch (k) {
      case 1:
        left(core::trimvariant("Requested Delivery Date: " + core::normalizedatetext(rel.datetodeliver)), cell2, row);
        // row is 2 in this case, so these texts go on row 0, above the first line of cells.
        if (gs.iscustomertavish) left("DETAIL PLACING SHEET", 55, row - 2);
        else left(material, cell2, row - 2);
        break;
      case 2: left("Requested Delivery Time: " + core::trimvariant(rel.note[1]), cell2, row); break;
      case 3: left("Special Instruction #1: " + core::trimvariant(rel.note[2]), cell2, row); break;
      default: left("Special Instruction #2: " + core::trimvariant(rel.note[3]), cell2, row);
    }
    H.headingcol = static_cast<std::int16_t>(cell3);
    switch (k) {
      case 1: {
        std::string location = "Location: " + core::trimvariant(rel.materialusage);
        if (gs.parmsline459) location += " " + core::trimvariant(rel.fabinfo);
        left(location, cell3, row);
        if (core::sametextignorecase(core::trimvariant(job.mtrrequired), "D")) left("DOMESTIC", cell3, row - 2);
        break;
      }
      case 2: {
        // The totals page counts when weights are printed, it was asked for and the totals do not
        // already stand on page one. This has to come before the comparison below, which takes a
        // page number beyond the count for the totals page: page 2 of a count of 1 is headed
        // TOTALS PAGE, of a count of 2 "Page 2 of 2".
        if (!L.noweights && L.countstotalspage && !L.totalsonpageone && dlchoices.includetotalspage)
          ++L.pagecount;
        const std::string page =
            L.pagebreakmarks < 1 && L.pagenumber > L.pagecount ? std::string("TOTALS PAGE") : pagetext();
        left(page + releasepart, cell3, row);
        break;
      }
      case 3: {
        std::string t = "Job #: " + core::trimvariant(job.jobnumber) + "   By: " + core::trimvariant(rel.inputby) + "   Date: " + today;
        if (!core::isblanktext(rel.dwgno)) t += "   Dwg#: " + core::trimvariant(rel.dwgno);
        left(t, cell3, row);
        break;
      }
      default: {
        // Called before L.totalweight is read below. The units are set next because the rounding
        // in wholetotal is told whether they are KG.
        dlloadweight();
        H.weightunits = dlchoices.printweightslbs ? "LBS" : "KG";
        const double weight = lines::wholetotal(L.totalweight * dlrun.weightfactor, H.weightunits == "KG");
        const std::string colour = "Colour: " + core::trimvariant(rel.relcolor);
        const std::string total =
            "Total Wt " + H.weightunits + " " + core::formatnumbertext(core::numtext(weight), "#,###,###");
        // The weight stands 55 blanks on; a line that would run past the heading's right border
        // is printed smaller so that it ends inside.
        dltextcellfit(colour + std::string(55, ' ') + total, cell3, row, false, dlrun.rightcolumn - cell3 - 1);
      }
    }
  }
}

// --- 11x17 ---

void dlheading11x17() {
  const auto& gs = settings::gs;
  auto& L = dlloc;
  VSPrinter& vp = vsprinter();
  L.headingleftcol = 0, L.headingmidcol = 80, L.headingrightcol = 165;
  settings::companyheading company{};
  settings::getcompanylines(company, store::stg.curjob.companyindex, 0);
  // This replaces the shared company lines with those of the current job's company, and later
  // readers of dlloc.companyheading see the new ones.
  for (int k = 0; k <= 5; ++k) L.companyheading[static_cast<std::size_t>(k)] = company[static_cast<std::size_t>(k)];
  L.headingfontsize = 14;
  L.headingcolour = 0;
  vp.setfontsize(14);
  const double centre = L.headingrightcol / 2;
  const auto& override = gs.detailinglisttexts;

  bool allblank = true;
  for (int k = 1; k <= 4; ++k) allblank = allblank && core::isblanktext(override[static_cast<std::size_t>(k)]);
  if (allblank) {
    L.headingfontsize = 18;
    vp.setfontsize(18);
    // The large name at the top and the four small lines in 8 points below it: at 9 points
    // from 2.8 tenths they ran into the name, each other and the column heads' top rule.
    printtextat(core::trimvariant(L.companyheading[1]), centre, 0, 18, 0);
    for (int k = 2; k <= 5; ++k)
      printtextat(core::trimvariant(L.companyheading[static_cast<std::size_t>(k)]), centre, k * 1.26 + 0.38, 8, 0);
  } else {
    auto topline = [&](int k) {
      const std::string& o = override[static_cast<std::size_t>(k)];
      return core::isblanktext(o) ? L.companyheading[static_cast<std::size_t>(k)] : o;
    };
    for (int k = 1; k <= 2; ++k) printtextat(topline(k), centre, (k - 1) * 2 + 0.5, 14, 0);
    L.headingfontsize = 10;
    for (int k = 3; k <= 4; ++k) printtextat(topline(k), centre, k * 1.5 + 0.2, 10, 0);
  }
  printfontcourier();

  const double x = L.headingrightcol - 40;
  left("Steel For:", x, 1.4);
  left(core::trimvariant(L.jobnametext), x, 2.8);
  left(core::trimvariant(L.materialusagetext) + "  " + dlheadloc.sactext, x, 4.2);

  drawlogo(gs.parmsline194, L.headingleftcol / 10.0 * 1440, 0, gs.parmsline195 * 1440,
           0.8 * gs.parmsline196 * 1440);
}

// --- bending details, label list, varying straight bars ---

void dlheadingbendingdetails() {
  auto& L = dlloc;
  L.headingleftcol = 0, L.headingmidcol = 45, L.headingrightcol = 105;
  // Without a heading on every page, pages after the first get none, and a top row of 0 gives its
  // space to the body. The heading columns are set before this return, so they hold on those pages
  // too.
  if (!L.headingeverypage && dlrun.pagecounter != 0) {
    dlrun.toprow = 0;
    return;
  }
  L.headingfontsize = 22;
  L.headingcolour = 0;
  headingfont(22);
  // A hundredth of an inch above where the box would hold it, so its line clears the box's foot.
  printtextat("BENDING DETAILS", static_cast<double>(dlrun.rightcolumn / 2), 0.9, 22, 0);
  printfontroman8();
  // 288 twips make the box a fifth of an inch high.
  dlbox(1, 0, dlrun.rightcolumn, 288);
}

// The heading columns are not set here: L.headingrightcol is used as it was left, so it must be
// right before the call.
void dlheadinglabellist() {
  const auto& gs = settings::gs;
  auto& L = dlloc;
  if (!L.headingeverypage && dlrun.pagecounter != 0) {
    dlrun.toprow = 0;
    return;
  }
  L.headingfontsize = gs.parmsline161 ? 15 : 22;
  L.headingcolour = 0;
  headingfont(L.headingfontsize);
  L.scratchtext = L.labeltitle;
  const double indent = dlrun.labelindent;
  // The title is centred between the indent and the right edge, with the span rounded and its half
  // cut to a whole column. A right edge of 105 and an indent of 10 give 95, half of it 47, and x =
  // 57.
  const auto span = static_cast<std::int64_t>(core::roundhalfeven(L.headingrightcol - indent));
  const double x = indent + static_cast<double>(core::intdiv(span, 2));
  // The 22-point title stands in its box as the bending details title does, clear of its foot.
  const double y = !gs.parmsline161 ? 0.9 : indent > 0 ? 1.0 : 2.0;
  printtextat(L.scratchtext, x, y, static_cast<float>(L.headingfontsize), 0);
  printfontroman8();
  if (!core::isblanktext(L.labelreleasetext))
    dltextcell(L.labelreleasetext, L.headingrightcol - indent - 1, 2.0, true);
  // A list without a title gets no box, though its release text has been printed by now.
  if (core::isblanktext(L.scratchtext)) return;
  if (gs.parmsline161) dlrowboxfull(2, 0, dlrun.rightcolumn);
  else dlbox(1, 0, dlrun.rightcolumn, 288);
}

// There is no first-page test here, so each call prints the heading. The right edge is taken from
// the state and must be set beforehand.
void dlheadingvarystrbars() {
  auto& L = dlloc;
  L.headingfontsize = 15;
  L.headingcolour = 0;
  headingfont(15);
  const std::int32_t r = L.headingrightcol;
  // The odd sixths of the width are the middles of three equal columns. With a right edge of 105
  // they are 17, 52 and 87 after whole division, and the shift of 0.75 * k puts the titles at
  // 16.25, 49.75 and 83.25.
  for (int k = 1; k <= 5; k += 2) {
    const auto product = static_cast<std::int16_t>(k * r);
    printtextat("VARY STR BARS", static_cast<double>(product / 6) - 0.75 * k, 2.0, 15, 0);
  }
  printfontroman8();
  for (int k = 1; k <= 3; ++k) {
    const auto product = static_cast<std::int16_t>(k * r);
    dlrowboxfull(2, product / 6 - 3, product / 6 + 20);
  }
}

}  // namespace printing
