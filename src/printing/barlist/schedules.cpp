// The straight bar schedule, the mesh and accessories schedule with its material rows, the
// plain cells, the size total rows and the release note rows of the bar list.
#include <cmath>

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
#include "printing/barlist/barlistbody.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace printing {

namespace {

// Prints the sections that pick their own lines out of the shared list, along with the total and
// note rows. Straight bars fill three narrow columns counted by printrowcount, while the other
// rows run full width and are placed through printcurrentrow and listrow. A line's values are
// loaded with getlinevalues before its row is formatted, and sectionpagestarted tells whether a
// page is open. The size total spans calls: printbarrow adds up sizetotalweight, and
// printsizetotalmaybe prints and clears it when the size changes.
std::int16_t style() { return settings::gs.parmsline28; }
// Lines are counted from 1, so the last index is the size less one. An empty list gives -1 and the
// loops do not run.
std::int32_t lastline() { return static_cast<std::int32_t>(bls.work.lines.size()) - 1; }
bool jobimperial() { return settings::gs.isimperiallengths != 0; }
void heading() { printpageheading(); }
// The two hide switches work only in styles below 4; other styles keep their weights.
bool weightshidden() {
  return style() < 4 && (settings::gs.parmsline134 || bls.options.hideweights);
}
std::string laborsuffix(const store::barline& l) { return lines::laborcodesuffix(l); }
// Each line takes two row units: a top row of 10 and a counter of 3 give 10 + 2 + 6 = 18.
std::int16_t nextlistrow() { return static_cast<std::int16_t>(bls.printtoprow + 2 + 2 * bls.printcurrentrow); }

// The printed length of the current line values as the material rows show it.
std::string lengthtext() {
  // Slot 5 must have been loaded by getlinevalues for the line being printed.
  const std::int32_t v = bls.work.linevalues[5];
  std::string t;
  if (!jobimperial() && bls.lengthsconverted && store::roundtaglengths())
    t = core::formatmmasfeetinches(v);
  else
    t = core::formatlengthotherunit(v, bls.lengthsconverted);
  if (settings::gs.parmsline143) t = core::quarterdigittofraction(t);
  if (bls.pageofpagesmode) t = core::blankinchleadingzero(t);
  return t;
}

// --- the straight bar schedule ---

bool pagefull(std::int16_t n) { return n >= 1 && n % 99 == 0; }

// Runs after the entries are placed, so the heading, column heads and page number go onto a page
// that is already filled.
void completestraightpage() {
  bls.work.sectiontitle = "** STRAIGHT BAR SCHEDULE **";
  heading();
  std::array<std::string, 6> heads{};
  printbarlistcolumnheads(heads, 0);
  // A column holds 33 entries, so the second heads appear from entry 34 and the third from entry
  // 67.
  if (bls.printrowcount > 33) printbarlistcolumnheads(heads, 25);
  if (bls.printrowcount > 66) printbarlistcolumnheads(heads, 50);
  printpagenumber();
  printnewpageunlessflag(bls.printpagecount);
}

// A separator leaves its cells blank, a heading fills the first one, and a line fills cells 1 to
// 5.
enum class entrykind { separator, heading, line };

// The position comes from printrowcount, so the caller must raise the count before placing an
// entry.
void placeentry(entrykind kind, std::int32_t i) {
  // The page completion keeps the count within a page; an entry outside it is passed over
  // rather than stopping the printout.
  if (bls.printrowcount < 1 || bls.printrowcount > 99) return;
  std::array<std::string, 6> cells{};
  const store::barline& l = bls.work.lines[i];
  if (kind == entrykind::heading) {
    cells[1] = lines::varygroupheading(bls.work.lines, i);
  } else if (kind == entrykind::line) {
    cells[1] = core::formatnumberwidth(bls.work.linevalues[1], 5);
    cells[2] = straightsizecell(l);
    cells[3] = lengthtext();
    // A blank mark prints as eight blanks without the labor suffix. Otherwise mark and suffix
    // share 12 characters, and a long mark can push the suffix out.
    if (core::isblanktext(bls.work.linemarktext))
      cells[4] = std::string(8, ' ');
    else
      cells[4] = core::leftbounded(
          core::padright(core::trimleftnulsandblanks(bls.work.linemarktext) + laborsuffix(l), 12), 12);
    // The weight is cut, not rounded: 12.9 prints as 12.
    cells[5] = weightshidden() ? std::string()
                               : core::formatnumberwidth(std::trunc(bls.work.lineprintweight), 6);
  }
  std::int16_t column = 0, row = 0;
  compactlistposition(bls.printrowcount, column, row);
  const flag saved = bls.rowdividersoff;
  // Dividers go off for a heading only; the saved setting is put back below for the entries that
  // follow.
  if (kind == entrykind::heading) bls.rowdividersoff = -1;
  printbarlistcells(cells, column, row);
  drawbarlistheadsbox(row, column, kind == entrykind::line ? -1 : 0);
  bls.rowdividersoff = saved;
}

// One bar can take up to three entries: a separator, a vary heading and the line itself. The page
// is checked between them, because each one may fill it.
void printstraightline(std::int32_t i) {
  getlinevalues(i);
  const auto& lines = bls.work.lines;
  const store::barline& l = lines[i];
  const bool varystart = lines::isvarygroupstart(lines, i);
  const bool messages = bls.work.varygroupmessages != 0;
  if (!bls.work.totalpiecesmode) {
    const bool varychange = i > 1 && l.varygroup != lines[i - 1].varygroup;
    const bool sizechange = i > 1 && !core::sametextignorecase(l.szgr, bls.work.currentsize);
    if (bls.printcurrentrow > 0 && (varychange || sizechange || (varystart && messages))) {
      if (!pagefull(bls.printrowcount)) {
        // At 33 or 66 the column has just ended, so the next entry starts a new column and needs
        // no separator.
        if (bls.printrowcount % 33 != 0) {
          ++bls.printrowcount;
          placeentry(entrykind::separator, i);
        }
        if (pagefull(bls.printrowcount)) completestraightpage();
      } else {
        completestraightpage();
      }
    }
  }
  if (varystart && messages) {
    ++bls.printrowcount;
    // A heading that would land on entry 98 or 99 opens the next page as entry 1, which keeps it
    // with its bars.
    if (bls.printrowcount >= 98) {
      completestraightpage();
      bls.sectionpagestarted = -1;
      bls.printrowcount = 1;
    }
    // The last place of a column would part the heading from its first bar, so 33 becomes 34.
    if (bls.printrowcount == 33 || bls.printrowcount == 66) ++bls.printrowcount;
    placeentry(entrykind::heading, i);
  }
  ++bls.printrowcount;
  placeentry(entrykind::line, i);
  if (pagefull(bls.printrowcount)) completestraightpage();
  bls.work.currentsize = l.szgr;
  ++bls.printcurrentrow;
}

// Style 3 has its own row scale, and the fraction is dropped: a counter of 5 gives 17 * 8 / 6 =
// 22.
std::int16_t materiallistrow() {
  if (style() == 3) return static_cast<std::int16_t>((bls.printcurrentrow + 12) * 8 / 6);
  return nextlistrow();
}

// Overwrites the shared rowcells, so it must run before a row's cells are filled. It also sets
// listrow to the top row, from which the page check in printmeshschedule goes on.
void meshheads() {
  auto& c = bls.work.rowcells;
  c.fill(std::string());
  c[1] = "QTY";
  c[2] = "SZ/GR";
  c[3] = "LNGTH";
  c[4] = "MARK";
  if (!bls.isbendschedule && !bls.isdotschedule) c[17] = bls.weightunittext;
  bls.work.listrow = bls.printtoprow;
  printrowcells(bls.work.listrow);
  double from = 0, to = 76;
  drawbarlistrowbox(bls.work.listrow, from, to, -1);
}

}  // namespace

void printstraightschedule() {
  bls.sectionpagestarted = 0;
  // With the counter at 0 the first bar gets no separator, although the blank currentsize differs
  // from its size.
  bls.printcurrentrow = 0;
  bls.work.currentsize.clear();
  bool any = false;
  for (std::int32_t i = 1; i <= lastline(); ++i) {
    getlinevalues(i);
    const store::barline& l = bls.work.lines[i];
    // Bent bars, lines without a size number and materials other than rebar are passed over.
    if (core::sizenumberfromtext(l.szgr) == 0 || !materials::isrebarsize(l) || bending::linehasbendtype(l)) continue;
    bls.sectionpagestarted = -1;
    any = true;
    printstraightline(i);
  }
  // A list with no straight bars prints no page at all.
  if (any && bls.sectionpagestarted) completestraightpage();
}

void printmeshschedule() {
  bls.sectionpagestarted = 0;
  for (std::int32_t i = 1; i <= lastline(); ++i) {
    if (materials::isrebarsize(bls.work.lines[i])) continue;
    getlinevalues(i);
    if (!bls.sectionpagestarted) {
      bls.sectionpagestarted = -1;
      bls.work.sectiontitle = "** MESH AND ACCESSORIES SCHEDULE **";
      heading();
      meshheads();
    } else if (bls.work.listrow >= bls.work.pagerows) {
      // The check comes before the row, so a full page is closed only when another line is
      // waiting.
      printpagenumber();
      printnewpageunlessflag(bls.printpagecount);
      bls.sectionpagestarted = -1;
      bls.work.listrow = 0;
      heading();
      meshheads();
    }
    printmaterialrow(i);
  }
  if (bls.sectionpagestarted) {
    printpagenumber();
    printnewpageunlessflag(bls.printpagecount);
  }
}

// linevalues must already hold line i. The totals page calls this too, for its accessory lines.
void printmaterialrow(std::int32_t i) {
  const store::barline& l = bls.work.lines[i];
  ++bls.work.itemnumber;
  auto& c = bls.work.rowcells;
  c.fill(std::string());
  c[1] = core::formatnumberwidth(bls.work.linevalues[1], 5);
  if (!bls.isbendschedule && !bls.isdotschedule)
    c[17] = weightshidden() ? std::string() : core::formatnumberwidth(bls.work.lineprintweight, 6);
  double from = 0, to = 76;
  if (materials::isaccessoryline(l)) {
    // An accessory shows no quantity; its whole text goes into the size cell.
    c[1].clear();
    flag showweight = 0;
    // The weight text takes "keep the job's units", the inverse of the conversion switch.
    c[2] = materials::accessoriesweighttext(l, core::toflag(!bls.lengthsconverted), showweight, 0);
    // On the totals page the caller has set listrow already, and working it out here would move
    // the row.
    if (!bls.work.totalspageaccessories) bls.work.listrow = materiallistrow();
    printplaincells(bls.work.listrow);
    drawbarlistrowbox(bls.work.listrow, from, to, 0);
    ++bls.printcurrentrow;
    return;
  }
  std::string size, description, grade;
  materials::materialdescription(l.szgr, bls.work.grade, size, description, grade);
  std::string t = description;
  if (materials::isrebarsize(l))
    t = core::linesizeisfractionname(l) ? size : materials::gradetext(core::sizetextwithunit(size), grade);
  c[2] = lines::addcoatingtomark(t, l);
  c[3] = lengthtext();
  c[4] = core::leftbounded(core::padright(core::trimleftnulsandblanks(bls.work.linemarktext), 8), 8) +
         laborsuffix(l);
  bls.work.listrow = materiallistrow();
  printplaincells(bls.work.listrow);
  drawbarlistrowbox(bls.work.listrow, from, to, -1);
  ++bls.printcurrentrow;
}

// Positions are set for cells 1 to 4 and 17; another filled cell would print from column 0.
void printplaincells(double row) {
  for (int k = 1; k <= 17; ++k) {
    std::string t = bls.work.rowcells[k];
    if (core::isblanktext(t)) continue;
    double column = 0;
    flag right = 0;
    switch (k) {
      case 1: column = 3.0, right = -1; break;
      case 2: column = 4.0; break;
      case 3: column = 16.0, right = -1; break;
      case 4: column = 17.0; break;
      case 17: column = 75.0, right = -1; break;
      default: break;
    }
    printbarlisttext(t, column, row, right);
  }
}

// Returns true only when a total was printed and the row counter advanced. An index past the last
// line is allowed and closes the final size.
bool printsizetotalmaybe(std::int32_t i) {
  const settings::settingsglobals& g = settings::gs;
  const std::int16_t s = style();
  if (bls.isunitpricelisting || bls.variant101layout || bls.pageofpagesmode) return false;
  if (!((s == 2 || s == 5) && g.parmsline260)) return false;
  // With the group breaks off the total would gather every size under the last one's name.
  if (g.parmsline298) return false;
  if (bls.work.sizetotalweight == 0 || g.parmsline134 || bls.options.hideweights) return false;
  // The test is on the size just finished, not on that of line i, because the total belongs to the
  // former.
  if (!materials::materialisrebar(bls.work.currentsize)) return false;
  // The range test comes first, so the line is not looked up when i is past the end.
  const bool changed =
      i > lastline() || !core::sametextignorecase(bls.work.lines[i].szgr, bls.work.currentsize);
  if (!changed) return false;
  printsizetotalrow();
  ++bls.printcurrentrow;
  // The next size starts from zero, and a repeated call finds no weight and prints nothing.
  bls.work.sizetotalweight = 0;
  return true;
}

void printsizetotalrow() {
  auto& c = bls.work.rowcells;
  c.fill(std::string());
  c[16] = "Total weight for size " + core::trimvariant(bls.work.currentsize) + " is ";
  c[17] = core::formatnumberwidth(lines::wholetotal(bls.work.sizetotalweight, weightsinkilograms()), 6);
  const std::int16_t row = nextlistrow();
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, 0);
  bls.work.listrow = row;
}

void printreleasenoterows() {
  const auto& notes = store::stg.currelease.note;
  int last = 0;
  // Searching from the end finds the last filled note; blank notes before it still take part in
  // the joining below.
  for (int n = 10; n >= 1 && last == 0; --n)
    if (!core::isblanktext(notes[n])) last = n;
  if (last == 0) return;
  auto startpage = [] {
    bls.sectionpagestarted = -1;
    bls.work.sectiontitle = "NOTES FROM RELEASE";
    heading();
  };
  int next = 1;
  // Pass 0 prints the title, and each later pass prints one row of joined notes.
  for (int k = 0; k == 0 || next <= last; ++k) {
    if (!bls.sectionpagestarted) {
      startpage();
    } else if (k == 0) {
      // Room is kept for the block as a whole: with 3 notes and 100 page rows, it must start above
      // row 95.
      if (nextlistrow() < bls.work.pagerows - (last + 2)) {
        ++bls.printcurrentrow;
      } else {
        printpagenumber();
        printnewpageunlessflag(bls.printpagecount);
        startpage();
      }
    }
    std::string t;
    if (k == 0) {
      t = "NOTES FROM RELEASE";
    } else {
      while (next <= last) {
        t += " " + core::trimvariant(notes[next]);
        ++next;
        // The length is tested after a note is added, so three notes of 30 characters give 31, 62
        // and 93 and share one row.
        if (t.size() > 80) break;
      }
    }
    auto& c = bls.work.rowcells;
    c.fill(std::string());
    c[2] = t;
    const std::int16_t row = nextlistrow();
    printplaincells(row);
    double from = 0, to = 76;
    drawbarlistrowbox(row, from, to, 0);
    bls.work.listrow = row;
    ++bls.printcurrentrow;
  }
}

}  // namespace printing
