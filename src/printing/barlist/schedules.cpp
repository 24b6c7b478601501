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
#include "materials/materials.h"
#include "printing/barlist/barlistbody.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace printing {

namespace {

std::int16_t style() { return settings::gs.parmsline28; }
std::int32_t lastline() { return static_cast<std::int32_t>(blw.lines.size()) - 1; }
bool jobimperial() { return settings::gs.isimperiallengths != 0; }
void heading() { printpageheading(); }
bool weightshidden() {
  return style() < 4 && (settings::gs.parmsline134 || printoptions.hideweights);
}
std::string laborsuffix(const store::barline& l) { return lines::laborcodesuffix(l); }
std::int16_t nextlistrow() { return static_cast<std::int16_t>(printtoprow + 2 + 2 * printcurrentrow); }

// The printed length of the current line values as the material rows show it.
std::string lengthtext() {
  const std::int32_t v = blw.linevalues[5];
  std::string t;
  if (!jobimperial() && lengthsconverted && store::roundtaglengths())
    t = core::formatmmasfeetinches(v);
  else
    t = core::formatlengthotherunit(v, lengthsconverted);
  if (settings::gs.parmsline143) t = core::quarterdigittofraction(t);
  if (pageofpagesmode) t = core::blankinchleadingzero(t);
  return t;
}

// --- the straight bar schedule ---

bool pagefull(std::int16_t n) { return n >= 1 && n % 99 == 0; }

void completestraightpage() {
  blw.sectiontitle = "** STRAIGHT BAR SCHEDULE **";
  heading();
  std::array<std::string, 6> heads{};
  printbarlistcolumnheads(heads, 0);
  if (printrowcount > 33) printbarlistcolumnheads(heads, 25);
  if (printrowcount > 66) printbarlistcolumnheads(heads, 50);
  printpagenumber();
  printnewpageunlessflag(printpagecount);
}

enum class entrykind { separator, heading, line };

void placeentry(entrykind kind, std::int32_t i) {
  // The page completion keeps the count within a page; an entry outside it is passed over
  // rather than stopping the printout.
  if (printrowcount < 1 || printrowcount > 99) return;
  std::array<std::string, 6> cells{};
  const store::barline& l = blw.lines[i];
  if (kind == entrykind::heading) {
    cells[1] = lines::varygroupheading(blw.lines, i);
  } else if (kind == entrykind::line) {
    const settings::settingsglobals& g = settings::gs;
    cells[1] = core::formatnumberwidth(blw.linevalues[1], 5);
    std::string size, description, grade;
    materials::materialdescription(l.szgr, blw.grade, size, description, grade);
    std::string t = description;
    if (materials::isrebarsize(l)) {
      t = core::linesizeisfractionname(l) ? size
                                          : core::sizetextbothunitsprint(core::stripsizeunitsuffix(size));
      // The printed form puts "mm" back on a metric size; the narrow size cell shows the bare
      // number ("13", "4/13"), as the imperial sizes show theirs.
      if (!core::linesizeisfractionname(l) && !settings::gs.isimperialsizes) t = core::stripsizeunitsuffix(t);
      if (g.parmsline144 && lengthsconverted && !jobimperial() && g.issoftmetricsizes)
        t = "#" + std::to_string(core::sizenumbercurrentmode(core::sizenumberfromtext(size)));
    }
    cells[2] = lines::addcoatingtomark(t, l);
    cells[3] = lengthtext();
    if (core::isblanktext(blw.linemarktext))
      cells[4] = std::string(8, ' ');
    else
      cells[4] = core::leftbounded(
          core::padright(core::trimleftnulsandblanks(blw.linemarktext) + laborsuffix(l), 12), 12);
    cells[5] = weightshidden() ? std::string()
                               : core::formatnumberwidth(std::trunc(blw.lineprintweight), 6);
  }
  std::int16_t column = 0, row = 0;
  compactlistposition(printrowcount, column, row);
  const flag saved = rowdividersoff;
  if (kind == entrykind::heading) rowdividersoff = -1;
  printbarlistcells(cells, column, row);
  drawbarlistheadsbox(row, column, kind == entrykind::line ? -1 : 0);
  rowdividersoff = saved;
}

void printstraightline(std::int32_t i) {
  getlinevalues(i);
  const auto& lines = blw.lines;
  const store::barline& l = lines[i];
  const bool varystart = lines::isvarygroupstart(lines, i);
  const bool messages = blw.varygroupmessages != 0;
  if (!blw.totalpiecesmode) {
    const bool varychange = i > 1 && l.varygroup != lines[i - 1].varygroup;
    const bool sizechange = i > 1 && !core::sametextignorecase(l.szgr, blw.currentsize);
    if (printcurrentrow > 0 && (varychange || sizechange || (varystart && messages))) {
      if (!pagefull(printrowcount)) {
        if (printrowcount % 33 != 0) {
          ++printrowcount;
          placeentry(entrykind::separator, i);
        }
        if (pagefull(printrowcount)) completestraightpage();
      } else {
        completestraightpage();
      }
    }
  }
  if (varystart && messages) {
    ++printrowcount;
    if (printrowcount >= 98) {
      completestraightpage();
      sectionpagestarted = -1;
      printrowcount = 1;
    }
    if (printrowcount == 33 || printrowcount == 66) ++printrowcount;
    placeentry(entrykind::heading, i);
  }
  ++printrowcount;
  placeentry(entrykind::line, i);
  if (pagefull(printrowcount)) completestraightpage();
  blw.currentsize = l.szgr;
  ++printcurrentrow;
}

std::int16_t materiallistrow() {
  if (style() == 3) return static_cast<std::int16_t>((printcurrentrow + 12) * 8 / 6);
  return nextlistrow();
}

void meshheads() {
  auto& c = blw.rowcells;
  c.fill(std::string());
  c[1] = "QTY";
  c[2] = "SZ/GR";
  c[3] = "LNGTH";
  c[4] = "MARK";
  if (!isbendschedule && !isdotschedule) c[17] = weightunittext;
  blw.listrow = printtoprow;
  printrowcells(blw.listrow);
  double from = 0, to = 76;
  drawbarlistrowbox(blw.listrow, from, to, -1);
}

}  // namespace

void printstraightschedule() {
  sectionpagestarted = 0;
  printcurrentrow = 0;
  blw.currentsize.clear();
  bool any = false;
  for (std::int32_t i = 1; i <= lastline(); ++i) {
    getlinevalues(i);
    const store::barline& l = blw.lines[i];
    if (blw.linevalues[2] == 0 || !materials::isrebarsize(l) || bending::linehasbendtype(l)) continue;
    sectionpagestarted = -1;
    any = true;
    printstraightline(i);
  }
  if (any && sectionpagestarted) completestraightpage();
}

void printmeshschedule() {
  sectionpagestarted = 0;
  for (std::int32_t i = 1; i <= lastline(); ++i) {
    if (materials::isrebarsize(blw.lines[i])) continue;
    getlinevalues(i);
    if (!sectionpagestarted) {
      sectionpagestarted = -1;
      blw.sectiontitle = "** MESH AND ACCESSORIES SCHEDULE **";
      heading();
      meshheads();
    } else if (blw.listrow >= blw.pagerows) {
      printpagenumber();
      printnewpageunlessflag(printpagecount);
      sectionpagestarted = -1;
      blw.listrow = 0;
      heading();
      meshheads();
    }
    printmaterialrow(i);
  }
  if (sectionpagestarted) {
    printpagenumber();
    printnewpageunlessflag(printpagecount);
  }
}

void printmaterialrow(std::int32_t i) {
  const store::barline& l = blw.lines[i];
  ++blw.itemnumber;
  auto& c = blw.rowcells;
  c.fill(std::string());
  c[1] = core::formatnumberwidth(blw.linevalues[1], 5);
  if (!isbendschedule && !isdotschedule)
    c[17] = weightshidden() ? std::string() : core::formatnumberwidth(blw.lineprintweight, 6);
  double from = 0, to = 76;
  if (materials::isaccessoryline(l)) {
    c[1].clear();
    flag showweight = 0;
    // The weight text takes "keep the job's units", the inverse of the conversion switch.
    c[2] = materials::accessoriesweighttext(l, core::toflag(!lengthsconverted), showweight, 0);
    if (!blw.totalspageaccessories) blw.listrow = materiallistrow();
    printplaincells(blw.listrow);
    drawbarlistrowbox(blw.listrow, from, to, 0);
    ++printcurrentrow;
    return;
  }
  std::string size, description, grade;
  materials::materialdescription(l.szgr, blw.grade, size, description, grade);
  std::string t = description;
  if (materials::isrebarsize(l))
    t = core::linesizeisfractionname(l) ? size : materials::gradetext(core::sizetextwithunit(size), grade);
  c[2] = lines::addcoatingtomark(t, l);
  c[3] = lengthtext();
  c[4] = core::leftbounded(core::padright(core::trimleftnulsandblanks(blw.linemarktext), 8), 8) +
         laborsuffix(l);
  blw.listrow = materiallistrow();
  printplaincells(blw.listrow);
  drawbarlistrowbox(blw.listrow, from, to, -1);
  ++printcurrentrow;
}

void printplaincells(double row) {
  for (int k = 1; k <= 17; ++k) {
    std::string t = blw.rowcells[k];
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

bool printsizetotalmaybe(std::int32_t i) {
  const settings::settingsglobals& g = settings::gs;
  const std::int16_t s = style();
  if (isunitpricelisting || variant101layout || pageofpagesmode) return false;
  if (!((s == 2 || s == 5) && g.parmsline260)) return false;
  // With the group breaks off the total would gather every size under the last one's name.
  if (g.parmsline298) return false;
  if (blw.sizetotalweight == 0 || g.parmsline134 || printoptions.hideweights) return false;
  if (!materials::materialisrebar(blw.currentsize)) return false;
  const bool changed =
      i > lastline() || !core::sametextignorecase(blw.lines[i].szgr, blw.currentsize);
  if (!changed) return false;
  printsizetotalrow();
  ++printcurrentrow;
  blw.sizetotalweight = 0;
  return true;
}

void printsizetotalrow() {
  auto& c = blw.rowcells;
  c.fill(std::string());
  c[16] = "Total weight for size " + core::trimvariant(blw.currentsize) + " is ";
  c[17] = core::formatnumberwidth(blw.sizetotalweight, 6);
  const std::int16_t row = nextlistrow();
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, 0);
  blw.listrow = row;
}

void printreleasenoterows() {
  const auto& notes = store::stg.currelease.note;
  int last = 0;
  for (int n = 10; n >= 1 && last == 0; --n)
    if (!core::isblanktext(notes[n])) last = n;
  if (last == 0) return;
  auto startpage = [] {
    sectionpagestarted = -1;
    blw.sectiontitle = "NOTES FROM RELEASE";
    heading();
  };
  int next = 1;
  for (int k = 0; k == 0 || next <= last; ++k) {
    if (!sectionpagestarted) {
      startpage();
    } else if (k == 0) {
      if (nextlistrow() < blw.pagerows - (last + 2)) {
        ++printcurrentrow;
      } else {
        printpagenumber();
        printnewpageunlessflag(printpagecount);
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
        if (t.size() > 80) break;
      }
    }
    auto& c = blw.rowcells;
    c.fill(std::string());
    c[2] = t;
    const std::int16_t row = nextlistrow();
    printplaincells(row);
    double from = 0, to = 76;
    drawbarlistrowbox(row, from, to, 0);
    blw.listrow = row;
    ++printcurrentrow;
  }
}

}  // namespace printing
