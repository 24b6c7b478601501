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
bool isschedule() { return bls.isdotschedule || bls.isbendschedule; }
// Element 0 of the print lines is unused, so the last index is the size less one. With no print
// lines this is 0 and the loops that start at 1 do not run.
std::int32_t lastline() { return static_cast<std::int32_t>(bls.work.lines.size()) - 1; }
bool variant101detailing() { return bls.variant101layout && settings::gs.isdetailingmode; }

// The tests run in order and a later one overrides an earlier one: a dot schedule in style 3 first
// gets the bar schedule title and then loses it. The title goes into the working data, so
// pagebreak can head later pages without working it out again.
void startsectionpage() {
  printnewpageunlessflag(bls.printpagecount);
  bls.sectionpagestarted = -1;
  bls.work.listrow = 0;
  std::string title = "** BENT BAR SCHEDULE **";
  if (bls.isbendschedule) title = "** BENDING SCHEDULE **";
  if (bls.isdotschedule || style() == 2 || style() == 5)
    title = core::isblanktext(bls.work.barlisttitle) ? "**** BAR SCHEDULE ****" : bls.work.barlisttitle;
  if (style() == 3) title.clear();
  if (bls.isunitpricelisting) {
    title = "** UNIT PRICE LISTING **";
    if (bls.work.completejobmode) {
      if (core::sametextignorecase(bls.work.tagdatestext, "for all tag dates")) {
        title = "UNIT PRICE: COMPLETE JOB";
      } else {
        // Upper case comes first so that both replacements match however the text was typed. "For
        // tag dates 3/1 thru 3/8" becomes " 3/1 - 3/8", and the title reads "JOB: " followed by
        // that.
        std::string t = core::ucase(core::trimvariant(bls.work.tagdatestext));
        t = core::replaceall(t, "FOR TAG DATES", "");
        t = core::replaceall(t, "THRU", "-");
        title = "JOB: " + t;
      }
    }
  }
  bls.work.sectiontitle = title;
  printpageheading();
  printcolumnheadrow();
}

// The page number belongs to the page being left, so it is printed before the new page starts. The
// list row goes back to 0 before the heading and column heads are laid out.
void pagebreak() {
  printpagenumber();
  printnewpageunlessflag(bls.printpagecount);
  bls.sectionpagestarted = -1;
  bls.work.listrow = 0;
  printpageheading();
  printcolumnheadrow();
}

}  // namespace

void printbarlistcopies() {
  const std::int16_t saved = settings::gs.parmsline37;
  for (std::int16_t copy = 1; copy <= bls.work.copiestoloop; ++copy) {
    settings::gs.parmsline37 = saved;
    bls.printpagecount = 0;
    if (!isschedule() && !bls.isunitpricelisting && settings::gs.parmsline37 != 0)
      store::stg.currelease.dwgno = core::leftbounded(core::numstr(settings::gs.parmsline37), 8);
    printbarlistrun();
    if (isschedule() || bls.isunitpricelisting) {
      if (bls.isbendschedule && settings::gs.iscustomerflinmar) {
        bls.work.listrow = static_cast<std::int16_t>(bls.work.listrow + 3);
        std::string text =
            "APPROVED BY _____________________________      DATE ___________________";
        printbarlisttext(text, 8 + bls.style5leftshift, bls.work.listrow, 0);
      }
    } else {
      // The totals page takes its weights from bls.totals, so they are gathered from the print
      // lines first. Schedules and the unit price listing take the other branch and get no totals
      // page.
      gatherbarlisttotals();
      printtotalspage();
      printpagenumber();
    }
    // The counting run leaves nothing in the document, the bend types sheet included.
    if (!bls.isdotschedule && !bls.isunitpricelisting && !bls.printingallreleases && !bls.ispagecountingrun)
      printbendtypesinrelease();
  }
}

void printbarlistrun() {
  bls.printcurrentrow = 0;
  bls.printrowcount = 0;
  bls.work.currentsize.clear();
  bls.work.itemnumber = 0;
  bls.work.sizetotalweight = 0;
  // These layouts put bars and other material through one list. The remaining ones split the
  // release into a bent list, a straight schedule and a mesh schedule, each printed only when such
  // lines are present.
  if (isschedule() || bls.isunitpricelisting || isbarlistformat235()) {
    printlistbody();
    return;
  }
  if (bls.work.bentpresent) {
    printlistbody();
  } else if (!core::isblanktext(bls.work.notelinetext) && style() == 1) {
    // Between the section title and the straight schedule's column heads: the schedule's first
    // entry takes the first list row, whose length and mark the note would cover.
    std::string note = bls.work.notelinetext;
    printbarlisttext(note, 9.8, bls.printtoprow - 1.9, 0);
    bls.work.notelinetext.clear();
  }
  if (bls.work.straightpresent) printstraightschedule();
  if (bls.work.otherpresent) printmeshschedule();
}

void printlistbody() {
  const settings::settingsglobals& g = settings::gs;
  auto& lines = bls.work.lines;
  bls.work.unitpriceweight = 0;
  bls.work.unitpriceamount = 0;
  const bool format235 = isbarlistformat235() != 0;
  // Passes 2 and 3 run only for a complete job, which lists rebar first, then mesh, then
  // accessories. Any other printout goes through the lines once, in their own order.
  for (int pass = 1; pass <= 3; ++pass) {
    if (pass > 1 && !bls.work.completejobmode) break;
    for (std::int32_t i = 1; i <= lastline(); ++i) {
      if (!core::isblanktext(bls.work.notelinetext)) {
        printnoteline();
        bls.work.notelinetext.clear();
      }
      // The selection below reads the values this call fills in for the line, so it has to come
      // before the tests.
      getlinevalues(i);
      store::barline& line = lines[i];
      if (bls.work.completejobmode) {
        if (pass == 1 && !materials::isrebarsize(line)) continue;
        if (pass == 2 && !lines::ismeshline(line)) continue;
        if (pass == 3 && !materials::isaccessorykindline(line)) continue;
      }
      if (bls.isunitpricelisting && !core::isblanktext(bls.work.shipmentfilter) &&
          !core::sametextignorecase(bls.work.shipmentfilter, detailing::relorftext(line)))
        continue;
      const bool alllines = format235 || bls.isunitpricelisting || variant101detailing();
      // Value 2 is the size number and value 4 is 1 for a bent bar. In an ordinary style 1 list a
      // straight bar therefore stops at the second test and is left to the straight schedule,
      // while a dot schedule lets it through.
      if (bls.work.linevalues[2] == 0 && !alllines) continue;
      if (bls.work.linevalues[4] == 0 && !(bls.isdotschedule || alllines)) continue;

      // Pages are opened only once a line has passed the selection, so skipped lines at the end of
      // the list cannot cause a page with headings and no rows.
      if (!bls.sectionpagestarted) {
        startsectionpage();
      } else if ((style() == 3 && bls.printcurrentrow >= 48) ||
                 (style() != 3 && bls.work.listrow >= bls.work.pagerows)) {
        pagebreak();
      }

      if (!bls.isunitpricelisting && format235 && !materials::isrebarsize(line) &&
          !variant101detailing()) {
        // At the change from rebar to other material the last bar size gets its total, or a blank
        // ruled row when no total is printed. The test looks at the preceding line in the list,
        // whether or not that line was printed, and i > 1 keeps it off the unused element 0.
        if (i > 1 && materials::isrebarsize(lines[i - 1])) {
          const bool printed = printsizetotalmaybe(i);
          if (!printed) {
            printblankruledrow();
            ++bls.printcurrentrow;
          }
        }
        printmaterialrow(i);
      } else {
        printbarrow(i);
      }

      if (!isschedule() && !bls.isunitpricelisting && (style() == 2 || style() == 5) &&
          g.parmsline415) {
        // The line's number goes at the left edge of its row: column 2.6 in style 5, and 0.1 plus
        // the left shift in style 2.
        const double column = 0.1 + (style() == 5 ? 2.5 : bls.leftshiftcolumns);
        dlbendcell(std::to_string(i), column, bls.work.listrow + 1.2, false, true, false, 900, 6.5, true);
      }
    }
    // This stands inside the pass loop, so a complete job gets a totals block after each of its
    // three kinds.
    if (bls.isunitpricelisting) printunitpricetotals();
  }
  // The index one past the last line stands for the end of the list, where no following line can
  // bring about the last size's total.
  printsizetotalmaybe(lastline() + 1);
  if (bls.pageofpagesmode) {
    bool anynote = false;
    // Only the first 15 characters of a note count here. The loop above has already cleared the
    // note line text if there was any line, so printnoteline then goes to the release notes.
    for (int n = 10; n >= 1 && !anynote; --n)
      anynote = !core::isblanktext(core::left(store::stg.currelease.note[n], 15));
    if (anynote) printnoteline();
  }
  printpagenumber();
  if (!isschedule() && !bls.isunitpricelisting) printnewpageunlessflag(bls.printpagecount);
}

// One entry serves two uses: with note line text it prints that text as a list row, and without it
// the release's note rows.
void printnoteline() {
  if (core::isblanktext(bls.work.notelinetext)) {
    printreleasenoterows();
    return;
  }
  bls.work.rowcells.fill(std::string());
  bls.work.rowcells[2] = bls.work.notelinetext;
  // List rows are two grid rows high. With a top row of 13 and four rows already printed, this
  // gives 13 + 2 + 8 = 23. The same value is stored as the list row, so the page-full test takes
  // the note into account.
  const auto row = static_cast<std::int16_t>(bls.printtoprow + 2 + 2 * bls.printcurrentrow);
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, 0);
  bls.work.listrow = row;
  ++bls.printcurrentrow;
  if (style() == 5) ++bls.printcurrentrow;
}

void printbendtypesinrelease() {
  const std::string title = "Bend Types in Release " + bls.work.releasetext + ", " +
                            core::trimvariant(bls.work.materialusage);
  printbendtypesforlines(bls.options.printbendtypes, bls.work.lines, 1, lastline(), title,
                         bls.work.copiestoloop, 0, 0);
}

}  // namespace printing
