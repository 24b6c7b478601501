// The body of the bar list: the print run for each copy, the sections, the line loop with its
// selection and page breaks, the note row and the bend types of the release.
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/barlistbody.h"

namespace printing {

namespace {

std::int16_t style() { return settings::gs.parmsline28; }
bool isschedule() { return isdotschedule || isbendschedule; }
std::int32_t lastline() { return static_cast<std::int32_t>(blw.lines.size()) - 1; }
bool variant101detailing() { return variant101layout && settings::gs.isdetailingmode; }

void startsectionpage() {
  printnewpageunlessflag(printpagecount);
  sectionpagestarted = -1;
  blw.listrow = 0;
  std::string title = "** BENT BAR SCHEDULE **";
  if (isbendschedule) title = "** BENDING SCHEDULE **";
  if (isdotschedule || style() == 2 || style() == 5)
    title = core::isblanktext(blw.barlisttitle) ? "**** BAR SCHEDULE ****" : blw.barlisttitle;
  if (style() == 3) title.clear();
  if (isunitpricelisting) {
    title = "** UNIT PRICE LISTING **";
    if (blw.completejobmode) {
      if (core::sametextignorecase(blw.tagdatestext, "for all tag dates")) {
        title = "UNIT PRICE: COMPLETE JOB";
      } else {
        std::string t = core::ucase(core::trimvariant(blw.tagdatestext));
        t = core::replaceall(t, "FOR TAG DATES", "");
        t = core::replaceall(t, "THRU", "-");
        title = "JOB: " + t;
      }
    }
  }
  blw.sectiontitle = title;
  printpageheading();
  printcolumnheadrow();
}

void pagebreak() {
  printpagenumber();
  printnewpageunlessflag(printpagecount);
  sectionpagestarted = -1;
  blw.listrow = 0;
  printpageheading();
  printcolumnheadrow();
}

}  // namespace

void printbarlistcopies() {
  const std::int16_t saved = settings::gs.parmsline37;
  for (std::int16_t copy = 1; copy <= blw.copiestoloop; ++copy) {
    settings::gs.parmsline37 = saved;
    printpagecount = 0;
    if (!isschedule() && !isunitpricelisting && settings::gs.parmsline37 != 0)
      store::stg.currelease.dwgno = core::leftbounded(core::numstr(settings::gs.parmsline37), 8);
    printbarlistrun();
    if (isschedule() || isunitpricelisting) {
      if (isbendschedule && settings::gs.iscustomerflinmar) {
        blw.listrow = static_cast<std::int16_t>(blw.listrow + 3);
        std::string text =
            "APPROVED BY _____________________________      DATE ___________________";
        printbarlisttext(text, 8 + style5leftshift, blw.listrow, 0);
      }
    } else {
      gatherbarlisttotals();
      printtotalspage();
      printpagenumber();
    }
    // The counting run leaves nothing in the document, the bend types sheet included.
    if (!isdotschedule && !isunitpricelisting && !printingallreleases && !ispagecountingrun)
      printbendtypesinrelease();
  }
}

void printbarlistrun() {
  printcurrentrow = 0;
  printrowcount = 0;
  blw.currentsize.clear();
  blw.itemnumber = 0;
  blw.sizetotalweight = 0;
  clearsizecache();
  if (isschedule() || isunitpricelisting || isbarlistformat235()) {
    printlistbody();
    return;
  }
  if (blw.bentpresent) {
    printlistbody();
  } else if (!core::isblanktext(blw.notelinetext) && style() == 1) {
    std::string note = blw.notelinetext;
    printbarlisttext(note, 9.8, printtoprow + 2 + 2 * printcurrentrow, 0);
    blw.notelinetext.clear();
  }
  if (blw.straightpresent) printstraightschedule();
  if (blw.otherpresent) printmeshschedule();
}

void printlistbody() {
  const settings::settingsglobals& g = settings::gs;
  auto& lines = blw.lines;
  blw.unitpriceweight = 0;
  blw.unitpriceamount = 0;
  const bool format235 = isbarlistformat235() != 0;
  for (int pass = 1; pass <= 3; ++pass) {
    if (pass > 1 && !blw.completejobmode) break;
    for (std::int32_t i = 1; i <= lastline(); ++i) {
      if (!core::isblanktext(blw.notelinetext)) {
        printnoteline();
        blw.notelinetext.clear();
      }
      getlinevalues(i);
      store::barline& line = lines[i];
      if (blw.completejobmode) {
        if (pass == 1 && !materials::isrebarsize(line)) continue;
        if (pass == 2 && !lines::ismeshline(line)) continue;
        if (pass == 3 && !materials::isaccessorykindline(line)) continue;
      }
      if (isunitpricelisting && !core::isblanktext(blw.shipmentfilter) &&
          !core::sametextignorecase(blw.shipmentfilter, detailing::relorftext(line)))
        continue;
      const bool alllines = format235 || isunitpricelisting || variant101detailing();
      if (blw.linevalues[2] == 0 && !alllines) continue;
      if (blw.linevalues[4] == 0 && !(isdotschedule || alllines)) continue;

      if (!sectionpagestarted) {
        startsectionpage();
      } else if ((style() == 3 && printcurrentrow >= 48) ||
                 (style() != 3 && blw.listrow >= blw.pagerows)) {
        pagebreak();
      }

      if (!isunitpricelisting && format235 && !materials::isrebarsize(line) &&
          !variant101detailing()) {
        if (i > 1 && materials::isrebarsize(lines[i - 1])) {
          const bool printed = printsizetotalmaybe(i);
          if (!printed) {
            printblankruledrow();
            ++printcurrentrow;
          }
        }
        printmaterialrow(i);
      } else {
        printbarrow(i);
      }

      if (!isschedule() && !isunitpricelisting && (style() == 2 || style() == 5) &&
          g.parmsline415) {
        const double column = 0.1 + (style() == 5 ? 2.5 : leftshiftcolumns);
        dlbendcell(std::to_string(i), column, blw.listrow + 1.2, false, true, false, 900, 6.5, true);
      }
    }
    if (isunitpricelisting) printunitpricetotals();
  }
  printsizetotalmaybe(lastline() + 1);
  if (pageofpagesmode) {
    bool anynote = false;
    for (int n = 10; n >= 1 && !anynote; --n)
      anynote = !core::isblanktext(core::left(store::stg.currelease.note[n], 15));
    if (anynote) printnoteline();
  }
  printpagenumber();
  if (!isschedule() && !isunitpricelisting) printnewpageunlessflag(printpagecount);
}

void printnoteline() {
  if (core::isblanktext(blw.notelinetext)) {
    printreleasenoterows();
    return;
  }
  blw.rowcells.fill(std::string());
  blw.rowcells[2] = blw.notelinetext;
  const auto row = static_cast<std::int16_t>(printtoprow + 2 + 2 * printcurrentrow);
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, 0);
  blw.listrow = row;
  ++printcurrentrow;
  if (style() == 5) ++printcurrentrow;
}

void printbendtypesinrelease() {
  const std::string title = "Bend Types in Release " + blw.releasetext + ", " +
                            core::trimvariant(blw.materialusage);
  printbendtypesforlines(printoptions.printbendtypes, blw.lines, 1, lastline(), title,
                         blw.copiestoloop, 0, 0);
}

}  // namespace printing
