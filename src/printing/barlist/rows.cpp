// The per-line values of the bar list and the bar line row with its group breaks.
#include <map>

#include "bending/checks/linetext.h"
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
#include "printing/barlist/barlist.h"
#include "printing/barlist/barlistbody.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace printing {

namespace {

std::int16_t style() { return settings::gs.parmsline28; }
bool jobimperial() { return settings::gs.isimperiallengths != 0; }
// Lengths print in imperial units: an imperial job not converted, or a metric job converted.
bool imperialprinted() { return jobimperial() != (lengthsconverted != 0); }

bool iscommentline(const store::barline& l) {
  return settings::gs.isvariant101 && settings::gs.isdetailingmode && l.qty == 0 &&
         core::isblanktext(l.szgr);
}

std::string imperialrules(std::string text) {
  if (settings::gs.parmsline143) text = core::quarterdigittofraction(text);
  if (pageofpagesmode) text = core::blankinchleadingzero(text);
  return text;
}

// The material part of a size text depends only on the size text and the run's flags, so it
// is looked up once per size for a run (a release has few sizes and many lines).
struct sizeentry {
  bool rebar = false;
  std::string text;  // before the coating letter
};
std::map<std::string, sizeentry>& sizecache() {
  static std::map<std::string, sizeentry> cache;
  return cache;
}

sizeentry sizeentryfor(const store::barline& line) {
  auto& cache = sizecache();
  auto found = cache.find(line.szgr);
  if (found != cache.end()) return found->second;
  const settings::settingsglobals& g = settings::gs;
  sizeentry e;
  std::string size, description, grade;
  materials::materialdescription(line.szgr, blw.grade, size, description, grade);
  e.rebar = materials::isrebarsize(line);
  if (!e.rebar) {
    e.text = description;
  } else if (core::linesizeisfractionname(line)) {
    e.text = size;
  } else if (core::isblanktext(blw.grade)) {
    e.text = materials::gradetext(core::sizetextwithunit(size), grade);
  } else {
    std::string t = core::sizetextbothunitsprint(size);
    if (lengthsconverted && !jobimperial())
      t = core::stripsizeunitsuffix(
          core::replaceall(core::ucase(core::sizetextbothunits(size, -1)), "MM", ""));
    if (core::left(t, 1) != "#" && g.parmsline144 && lengthsconverted && !jobimperial() &&
        g.issoftmetricsizes)
      t = "#" + std::to_string(core::sizenumbercurrentmode(core::sizenumberfromtext(size)));
    if (core::sametextignorecase(blw.grade, "B60")) t = "B" + core::trimvariant(t);
    e.text = t;
  }
  cache.emplace(line.szgr, e);
  return e;
}

}  // namespace

void clearsizecache() { sizecache().clear(); }

std::string barrowsizetext(const store::barline& line) {
  const sizeentry e = sizeentryfor(line);
  std::string t = lines::addcoatingtomark(e.text, line);
  if (e.rebar && settings::gs.isvariant101) t = core::stripsizeunitsuffix(t);
  if (isbendschedule) {
    t = core::replaceall(t, "Gr420", "");
    t = core::replaceall(t, "Gr60", "");
  }
  return t;
}

void barlinevalues(const store::barline& l, std::array<std::int32_t, 10>& v) {
  v[1] = l.qty;
  v[2] = core::sizenumberfromtext(l.szgr);
  v[3] = l.cutlen;
  v[4] = core::isblanktext(l.typ) ? 0 : 1;
  std::int32_t length = l.taglen;
  if (store::roundtaglengths()) length = core::roundtoinchnearest(length);
  if (printoptions.cutlengths && l.cutlen > 0) length = l.cutlen;
  v[5] = length;
}

void getlinevalues(std::int32_t i) {
  if (i < 1 || i >= static_cast<std::int32_t>(blw.lines.size())) return;
  store::barline& l = blw.lines[i];
  auto& v = blw.linevalues;
  barlinevalues(l, v);
  auto& d = blw.linedims;
  d.fill(0);
  if (v[4] == 1) {
    for (int k = 1; k <= 12; ++k) d[k] = l.dim[k];
    const std::int16_t s = style();
    const bool style125 = s == 1 || s == 2 || s == 5;
    if (pageofpagesmode) {
      if (style125 && d[12] >= 1) d[8] = d[12];
    } else if (!variant101layout) {
      if (d[12] != 0 && !(d[6] > 0 && style125)) d[6] = d[12];
    }
  }
  double w = lines::lineweightwithmarkup(l);
  if (!jobimperial()) w *= 0.4536;
  blw.lineprintweight = w * weightfactor;
  blw.linemarktext = l.mark;
  blw.linetypetext = l.typ;
}

void printblankruledrow() {
  blw.rowcells.fill(std::string());
  const auto row = static_cast<std::int16_t>(printtoprow + 2 + 2 * printcurrentrow);
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, -1);
  blw.listrow = row;
}

void printvaryheadingrow(std::int32_t i) {
  blw.rowcells.fill(std::string());
  blw.rowcells[2] = lines::varygroupheading(blw.lines, i) + " ";
  const auto row = static_cast<std::int16_t>(printtoprow + 2 + 2 * printcurrentrow);
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, 0);
  blw.listrow = row;
}

void printbarrow(std::int32_t i) {
  const settings::settingsglobals& g = settings::gs;
  const std::int16_t s = style();
  const bool format235 = isbarlistformat235() != 0;
  auto& lines = blw.lines;
  store::barline& line = lines[i];

  // Breaks between groups of lines.
  const bool breaksoff = g.isvariant101 || blw.totalpiecesmode || isunitpricelisting ||
                         (g.parmsline298 && (s == 1 || s == 2 || s == 5));
  if (!breaksoff) {
    const bool varychange = i > 1 && line.varygroup != lines[i - 1].varygroup;
    const bool groupchange =
        i > 1 && (!core::sametextignorecase(line.szgr, blw.currentsize) ||
                  (format235 && bending::linehasbendtype(line) != bending::linehasbendtype(lines[i - 1])));
    const bool varystart = lines::isvarygroupstart(lines, i);
    const bool messages = blw.varygroupmessages != 0;
    const bool sizetotal = printsizetotalmaybe(i);
    bool heading = sizetotal;
    if (!sizetotal && !isdotschedule && !isbendschedule) {
      if ((varystart && messages) || (printcurrentrow > 0 && (varychange || groupchange))) {
        if (groupchange || (varychange && messages)) {
          printblankruledrow();
          ++printcurrentrow;
        }
      }
      heading = true;
    }
    if (heading && varystart && messages) {
      printvaryheadingrow(i);
      ++printcurrentrow;
    }
  }

  // The cells.
  ++blw.itemnumber;
  auto& c = blw.rowcells;
  c.fill(std::string());
  const bool comment = iscommentline(line);
  if (variant101layout) c[0] = std::to_string(blw.itemnumber);
  if (!(variant101layout && comment)) {
    const auto& v = blw.linevalues;
    if (!isbendschedule) c[1] = core::formatnumberwidth(v[1], 5);
    const sizeentry e = sizeentryfor(line);
    c[2] = barrowsizetext(line);
    if (e.rebar) {
      std::string t;
      if (!jobimperial() && lengthsconverted && store::roundtaglengths())
        t = core::formatmmasfeetinches(v[5]);
      else
        t = core::formatlengthotherunit(v[5], lengthsconverted);
      if (g.parmsline143) t = core::quarterdigittofraction(t);
      if (pageofpagesmode) t = core::blankinchleadingzero(t);
      c[3] = t;
      if (g.parmsline410 && s == 5)
        c[0] = core::formatlengthotherunit(v[5], core::toflag(!lengthsconverted));
    }
    c[4] = core::leftbounded(core::padright(core::trimleftnulsandblanks(blw.linemarktext), 8), 8);
    const std::string typ = core::trimrightnulsandblanks(blw.linetypetext);
    c[5] = core::right("   " + typ, 3) + lines::laborcodesuffix(line);
    if (isdotschedule && core::isblanktext(typ)) c[5] = "STR";
    const int dims = variant101layout ? 12 : 11;
    for (int k = 1; k <= dims; ++k) {
      if (blw.linedims[k] == 0) continue;
      std::string t = core::trimvariant(core::formatlengthotherunit(blw.linedims[k], lengthsconverted));
      t = bending::turnsarcstext(t, blw.linedims, static_cast<std::int16_t>(k), line.typ);
      bending::appendholdcritmark(t, k, line.holddims, -1);
      if (s >= 1 && s <= 3 && !isunitpricelisting)
        t = bending::specialbendtext(t, blw.linedims, line.typ, k);
      if (imperialprinted()) t = imperialrules(t);
      c[k + 5] = t;
    }
    if (!variant101layout && !isdotschedule && !isbendschedule) {
      const bool noweights = g.parmsline134 || printoptions.hideweights;
      std::string t = core::formatnumberwidth(blw.lineprintweight, 6);
      if (s < 4 && noweights) t.clear();
      if ((s == 1 || s == 2 || s == 5) && line.dim[6] > 0 && line.dim[12] > 0) {
        std::string r = core::trimvariant(core::formatlengthotherunit(blw.linedims[12], lengthsconverted));
        if (imperialprinted()) r = imperialrules(r);
        r = core::trimvariant(r);
        if (core::left(r, 2) == "0-") r = r.substr(1);
        t = "R " + r;
      }
      if (!pageofpagesmode) c[17] = t;
      else if (g.iscustomerfelzor && !noweights) c[17] = t;
    }
    if (isunitpricelisting) printunitpricerow(i);
  }

  // The row.
  auto row = static_cast<std::int16_t>(printtoprow + 2 + 2 * printcurrentrow);
  printrowcells(row);
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, comment ? 0 : -1);
  blw.listrow = row;
  if (s == 5 && !isunitpricelisting && !core::isblanktext(line.lab)) {
    std::string star = "*";
    printbarlisttext(star, 0.5, row - 0.5, 0);
  }
  if (g.isvariant101 && !core::isblanktext(line.comment)) {
    if (bending::hasdimsjohk(line) || line.dim[12] > 0) {
      ++printcurrentrow;
      row = static_cast<std::int16_t>(printtoprow + 2 + 2 * printcurrentrow);
      double f2 = 0, t2 = 76;
      drawbarlistrowbox(row, f2, t2, 0);
      blw.listrow = row;
    }
    std::string note = core::trimvariant(line.comment);
    printbarlisttext(note, comment ? 5 : 57, row, 0);
  }
  blw.currentsize = line.szgr;
  ++printcurrentrow;
  blw.sizetotalweight += blw.lineprintweight;
}

}  // namespace printing
