/*
 * Gathers the bar lines of many jobs into one list in a common unit system, then sorts them,
 * optionally merges equal bars, and writes them out as pages of text. The first job sets the
 * units, so firstjob must run before any gathering; each estimate or release then passes through
 * the same filter and conversion. The report step runs last, as it reorders the gathered list and
 * changes its quantities. The size and length modes are shared settings in settings::gs, which are
 * set here before the sorting and weighing and are not put back.
 */
#include "jobs/reports/millcut.h"

#include <cmath>

#include "bending/checks/linetext.h"
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/sort.h"
#include "jobs/reports/releasereports.h"
#include "lines/compare.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "settings/remembered.h"
#include "store/barlistfiles.h"
#include "units/lengths.h"
#include "units/quantities.h"
#include "units/sizes.h"

namespace jobs::reports {

namespace {

using core::trimvariant;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
std::int32_t rounded(double v) { return core::clng32(core::roundhalfeven(v)); }
std::int32_t whole(double v) { return core::clng32(std::floor(v)); }

// Right-aligned by appending to blanks and keeping the last characters.
std::string rightof(const std::string& text, std::size_t width) {
  // Text longer than the width loses its leading characters: nine digits in a width of 8 show only
  // the last eight.
  return core::right(std::string(width, ' ') + text, static_cast<std::int64_t>(width));
}

bool isdeduct(const store::barline& l) { return trimvariant(l.plusminus) == "-"; }

}  // namespace

void millcutreport::firstjob(const store::jobrecord& job) {
  // Later calls change nothing, so the basis holds for the whole run even when jobs of other units
  // follow.
  if (!firstjobpending) return;
  firstjobpending = false;
  millcutbasisimperial = core::sametextignorecase(job.lenim, "I") != 0;
  const std::string s = core::ucase(trimvariant(job.szish));
  firstsizemode = s;
  if (s == "I") settings::gs.isimperialsizes = -1;
  if (s == "S") settings::gs.issoftmetricsizes = -1;
  if (s == "H") settings::gs.ishardmetricsizes = -1;
}

void millcutreport::gatherestimate(const store::jobrecord& job) {
  gather(store::barlistfullpath(trimvariant(job.jobnumber)), job);
}

void millcutreport::gatherrelease(const store::jobrecord& job, const std::string& releasenumber) {
  gather(store::barlistfullpath(trimvariant(releasenumber)), job);
}

void millcutreport::gather(const std::string& path, const store::jobrecord& job) {
  // A release or estimate without a list file is passed over without a message.
  if (path.empty() || !platform::fileexists(path)) return;
  std::vector<store::barline> file(2);
  if (!store::readbarlistlines(path, file).ok) return;  // an unreadable list adds nothing

  if (settings::gs.isestimatingmode != 0) {
    // The generated lines of this file only.
    std::vector<store::barline> generated;
    // The generated bars are collected apart and appended after this loop. Adding them to the
    // file's lines here could move the storage that l refers to, and would offer the new bars for
    // generation again.
    const std::size_t count = file.size();
    for (std::size_t i = 1; i < count; ++i) {
      store::barline& l = file[i];
      if (isdeduct(l) || !materials::linehasfunctioncode(l) || functions::iscommentline(l)) continue;
      std::vector<store::barline> out;
      double weight = 0;
      lines::generatefunctionbars(l, out, weight);
      if (weight <= 0) continue;
      for (std::size_t g = 1; g < out.size(); ++g) {
        store::barline b = out[g];
        // qty takes the total pieces, and the other quantity fields are cleared so they can't be
        // counted a second time when the bar goes through the transfer below.
        b.qty = rounded(core::linetotalpieces(b));
        b.req = 0;
        b.times = 0;
        b.estmult = 0;
        generated.push_back(b);
      }
    }
    for (const store::barline& b : generated)
      if (b.qty >= 1 && b.taglen >= 1 && !isdeduct(b) && materials::isrebarsize(b) && !core::isblanktext(b.szgr))
        file.push_back(b);
  }

  const bool joblengthsimperial = core::sametextignorecase(job.lenim, "I") != 0;
  const bool jobsizesimperial = core::sametextignorecase(job.szish, "I") != 0;
  const std::string release = trimvariant(store::releasenamefrompath(path));
  for (std::size_t i = 1; i < file.size(); ++i) {
    store::barline l = file[i];
    // The slot is added before the tests, so a rejected line leaves its slot as constructed. The
    // merge and the printing pass over entries without a length.
    store::barline& slot = millcutlines.emplace_back();
    if (l.qty < 1 || l.taglen < 1) continue;
    if (choices.unshippedonly && core::sametextignorecase(l.fab, "T")) continue;
    if (isdeduct(l) || !materials::isrebarsize(l) || core::isblanktext(l.szgr)) continue;
    // The structure field is borrowed to carry the release name for the RELEASE column. When
    // combining it starts blank, since a merged row may come from several releases, and it later
    // carries the mark flag.
    l.structure = choices.millcutcombine ? std::string() : release;
    l.fab.clear();
    l.relindex = 0;
    l.qty = rounded(core::linetotalpieces(l));
    l.estmult = 0;
    l.req = 0;
    l.times = 0;
    // Must come before the conversion, so that the cut length is converted in place of the tag
    // length.
    if (choices.millcutcutlengths && l.cutlen > 0) l.taglen = l.cutlen;
    const std::string bendtype = l.typ;
    if (millcutbasisimperial) {
      if (!joblengthsimperial) {
        // Millimetres become quarter inches, rounded down: 3000 * 4 * 0.03937 = 472.44 gives 472,
        // or 118 inches.
        l.taglen = whole(l.taglen * 4 * 0.03937);
        for (std::int16_t d = 1; d <= 12; ++d) {
          std::int32_t& v = l.dim[static_cast<std::size_t>(d)];
          // Dimensions that are not lengths are held 48 times larger in the imperial form, so a
          // value of 90 becomes 4320. The metric branch divides by 48 again.
          v = bending::isnonlengthdimension(bendtype, d) ? v * 48 : whole(v * 4 * 0.03937);
        }
      }
      if (!jobsizesimperial)
        l.szgr = std::to_string(core::sizenumberformode(core::sizenumberfromtext(l.szgr), trimvariant(job.szish)));
    } else {
      if (joblengthsimperial) {
        // One quarter inch is 6.35 mm, so 472 gives 2997.2 and is stored as 2997. Rounded here,
        // unlike the other direction, so a length converted there and back may differ slightly.
        l.taglen = rounded(l.taglen * 25.4 / 4);
        for (std::int16_t d = 1; d <= 12; ++d) {
          std::int32_t& v = l.dim[static_cast<std::size_t>(d)];
          v = bending::isnonlengthdimension(bendtype, d) ? rounded(v / 48.0) : rounded(v * 25.4 / 4);
        }
      }
      if (jobsizesimperial) l.szgr = std::to_string(core::softmetricsizeforbar(core::sizenumberfromtext(l.szgr)));
    }
    slot = l;
  }
}

void millcutreport::heading(std::vector<std::string>& text, std::int32_t& pagecount) const {
  const auto& gs = settings::gs;
  ++pagecount;
  // The form feed goes before each page but the first, so the text doesn't open with an empty
  // page.
  if (pagecount >= 2) text.emplace_back("\f");
  std::string l1 = blankline(75);
  putat(l1, 2, datetimenoseconds(reportnow()));
  putat(l1, 27, gs.isestimatingmode != 0  ? "MILLCUT REPORT - ESTIMATING"
                : gs.isdetailingmode != 0 ? "MILLCUT REPORT - DETAILING"
                                          : "MILLCUT REPORT - BARLISTING");
  putending(l1, 75, "PAGE" + counttext(pagecount));
  text.push_back(l1);
  const auto centred = [&](const std::string& t) {
    std::string l = blankline(78);
    // Columns count from 1. A title of 20 characters starts at (78 - 20) / 2 = 29, and one too
    // long to centre starts at column 1.
    putat(l, std::max<std::int64_t>(1, (78 - static_cast<std::int64_t>(t.size())) / 2), t);
    text.push_back(l);
  };
  centred(choices.selectiontext);
  if (!core::isblanktext(choices.filtertext)) {
    centred(choices.filtertext);
    text.emplace_back();
  }
  std::string h = blankline(75);
  putat(h, 3, "QUANTITY");
  putat(h, 15, "    SIZE");
  putat(h, 27, choices.millcutcutlengths ? "  CUTLEN" : "  TAGLEN");
  putat(h, 39, "    MARK");
  putat(h, 49, "TYP");
  if (!choices.millcutcombine) putat(h, 55, "RELEASE");
  putat(h, 68, millcutbasisimperial ? "     LBS" : "      KG");
  text.push_back(h);
  text.emplace_back();
  if (choices.showcontractor && choices.showjobname) text.emplace_back();
  if (choices.estimatelistlayout) text.emplace_back();
}

void millcutreport::report(std::vector<std::string>& text, std::int32_t& pagecount, std::int32_t& linecount) {
  auto& gs = settings::gs;
  // Drops whatever the job report has written and restarts the page numbers. Without this choice
  // the millcut pages follow on and continue the caller's count.
  if (choices.millcutonly) {
    text.clear();
    pagecount = 0;
    linecount = 0;
  }
  gs.isimperiallengths = core::toflag(millcutbasisimperial);
  gs.ismetriclengths = core::toflag(!millcutbasisimperial);
  // The lines hold the first job's sizes: the jobs after it must not leave their size mode
  // to the sort and the weights, which would not find those sizes.
  if (!firstsizemode.empty()) core::setsizemodefromletter(firstsizemode);
  functions::sortaccumulatelines(millcutlines, 96);
  settings::readsortoptions();

  if (choices.millcutcombine) {
    const std::size_t last = millcutlines.size() - 1;
    for (std::size_t a = 1; a + 1 <= last; ++a) {
      if (millcutlines[a].taglen < 1) continue;
      for (std::size_t b = a + 1; b <= last; ++b) {
        // Relies on the sort having put the longer bars first: once a shorter one turns up, no
        // later line can have the length of line a.
        if (millcutlines[b].taglen < millcutlines[a].taglen) break;
        // The comparison works on copies with blanked marks, so bars that differ only in mark can
        // combine. The real marks stay in the list and are compared afterwards.
        store::barline ca = millcutlines[a], cb = millcutlines[b];
        ca.mark = std::string(8, ' ');
        cb.mark = std::string(8, ' ');
        // The same bar whatever its quantity: the line comparison also weighs the quantity,
        // which is what combining adds up.
        cb.qty = ca.qty;
        std::string message;
        if (!(lines::samelineignoringfrel(ca, cb) || lines::samehookedbarreversed(ca, cb) ||
              lines::sametierotated(ca, cb, message)))
          continue;
        // Line a keeps its own mark, and this text records that a differently marked bar was
        // merged into it. The printing turns it into an asterisk beside the mark.
        if (!core::sametextignorecase(millcutlines[a].mark, millcutlines[b].mark))
          millcutlines[a].structure = trimvariant(millcutlines[a].structure) + "*MARK*";
        // Quantities 10 and 15 become 25 and 0. The emptied line stays in the list, so the indexes
        // hold, and the printing skips it.
        millcutlines[a].qty += millcutlines[b].qty;
        millcutlines[b].qty = 0;
      }
    }
  }

  linecount = 0;
  const core::flag basis = core::toflag(millcutbasisimperial);
  for (std::size_t i = 1; i < millcutlines.size(); ++i) {
    store::barline& r = millcutlines[i];
    if (r.taglen <= 0 || r.qty <= 0) continue;
    const double weight = lines::lineweight(r);
    // Rounded down in the unit printed, and the minimum is compared in that unit: 100 pounds
    // becomes 45 kg and is left out when the minimum is 50.
    const std::int32_t w = millcutbasisimperial ? whole(weight) : whole(weight * 0.4536);
    if (w < choices.millcutminweight) continue;
    ++linecount;
    // Only printed bars are counted, so headings come before bars 1, 26 and 51. Each bar takes two
    // text lines, the second being its dimensions or a blank. If no bar qualifies, no heading is
    // written either.
    if ((linecount - 1) % 25 == 0) heading(text, pagecount);
    std::string l = blankline(75);
    putat(l, 3, rightof(std::to_string(r.qty), 8));
    putat(l, 15, rightof(trimvariant(r.szgr), 8));
    putat(l, 27, rightof(trimvariant(core::formatlengthinunit(r.taglen, basis)), 8));
    putat(l, 39, rightof(trimvariant(r.mark), 8));
    if (r.structure.find("*MARK*") != std::string::npos) putat(l, 47, "*");
    putat(l, 49, rightof(trimvariant(r.typ), 3));
    if (!choices.millcutcombine) putat(l, 55, trimvariant(r.structure));
    putat(l, 68, rightof(std::to_string(w), 8));
    text.push_back(l);
    if (choices.millcutcombine && bending::linehasbendtype(r)) {
      std::string dims;
      for (std::int16_t d = 1; d <= 12; ++d) {
        const std::int32_t v = r.dim[static_cast<std::size_t>(d)];
        if (v <= 0) continue;
        std::string t = trimvariant(core::formatlengthinunit(v, basis));
        t = bending::turnsarcstext(t, r.dim, d, r.typ);
        bending::appendholdcritmark(t, d, r.holddims, 0);
        // Tested before each addition, so the row may pass 65 characters by one dimension; any
        // further positive dimension is then replaced by ETC.
        if (dims.size() > 65) {
          dims += " ETC.";
          break;
        }
        dims += bending::dimensionletter(d) + "=" + t + " ";
      }
      text.push_back(dims);
    } else {
      text.emplace_back();
    }
  }
}

}  // namespace jobs::reports
