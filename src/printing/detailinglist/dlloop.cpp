// The detailing list's print loop and page breaks, the piecemark tags and the line values.
#include "printing/detailinglist/dlloop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/weights.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlfoot.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/detailinglist/dltexts.h"
#include "printing/helpers.h"
#include "printing/sketch/sketchtexts.h"
#include "printing/surface.h"
#include "units/quantities.h"

namespace printing {

namespace {

std::int32_t toint32(double v) {
  // Only a NaN differs from itself. It has to be caught first, since clamp would let it through
  // and converting it to an integer is undefined.
  if (!(v == v)) return 0;
  const double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

// Removes every back-tick of a fixed-width field, keeping its width.
void dropbackticks(std::string& field) {
  const std::size_t width = field.size();
  field.erase(std::remove(field.begin(), field.end(), '`'), field.end());
  field.resize(width, ' ');
}

// Styles that end their pages with dlprintfooter. They break after a fixed number of lines, not
// when the row reaches pagerows, unless the list holds break markers.
bool isfootedstyle() {
  const auto& gs = settings::gs;
  return gs.parmsline32b || gs.parmsline32c || gs.parmsline32d;
}

// The varying straight bars list goes on in its next block across the page.
void nextvaryblock() {
  // Starts again at the top of the same page; only varyblock tells the blocks apart.
  dlrun.pagelinecount = 0;
  dlrun.pagelinecount2 = 0;
  dlloc.currow = 0;
  ++dlrun.varyblock;
}

void newpagewithheading() {
  // dlnewpage clears pageopen, so the flag is set again at once; otherwise dlprintlist would take
  // the next line for the first of the list and print another heading.
  dlnewpage();
  dlrun.pageopen = -1;
  dlloc.currow = 0;
  dlprintheading();
  dlprintcolumnheads();
}

bool breakisdue(const store::barline& line) {
  const auto& gs = settings::gs;
  auto& L = dlloc;
  auto& S = dllp;
  S.forcepagebreak = 0;
  // Overlaid bend shapes break four rows early, which is the height of two list lines.
  if (dlchoices.bendshapesoverlaid && L.currow >= L.pagerows - 4) S.forcepagebreak = -1;
  const bool marks = L.pagebreakmarks > 0;
  if (L.currow >= L.pagerows && (marks || (!isfootedstyle() && !L.ironfirstpass))) return true;
  if (S.forcepagebreak) return true;
  // Counted breaks apply only to lists without break markers. breakarmed is off for the line after
  // a break, because a skipped line leaves the count unchanged and the same multiple would break
  // again.
  if (!marks && S.breakarmed) {
    const std::int32_t skipped = dlloc.skippedlines;
    if (gs.parmsline32b && core::intmod(L.lineindex - skipped - 1, 22) == 0) return true;
    if (gs.parmsline32c && core::intmod(L.linessincebreak, dllinesperpage11x17()) == 0) return true;
    if (gs.parmsline32d && core::intmod(L.linessincebreak, dllinesperpage85x14) == 0) return true;
  }
  return dlisbreakline(line);
}

}  // namespace

bool dlispiecemarknote(const std::string& note) {
  return core::ucase(core::left(core::trimvariant(note), 3)) == "PM,";
}

void dlprintlist() {
  const auto& gs = settings::gs;
  auto& L = dlloc;
  auto& R = dlrun;
  auto& S = dllp;
  if (L.ispiecemarktags) {
    dlprintpiecemarktags();
    return;
  }
  R.pagelinecount = 0;
  L.ironfirstpass = R.isironlist ? -1 : 0;
  L.pagebreakmarks = static_cast<std::int16_t>(dlcountbreaklines(L.printlines));
  S.breakarmed = 0;
  // Entry 0 of printlines is not a list line, so the last index is the size less one.
  auto count = [&] { return static_cast<std::int32_t>(L.printlines.size()) - 1; };
  for (L.lineindex = 1; L.lineindex <= count(); ++L.lineindex) {
    const std::size_t i = static_cast<std::size_t>(L.lineindex);
    R.atlastline = core::toflag(L.lineindex == count());
    dlprepareline();
    L.linessincebreak = L.lineindex - dlloc.skippedlines - 1 - dlloc.joinedlines;
    bool printit = true;
    if (!R.pageopen) {
      R.pageopen = -1;
      const std::string title = core::trimvariant(gs.parmsline8);
      L.cutsheettitle = title.empty() ? "** REBAR CUT SHEET & SHIPPING LIST **" : "** " + title + " **";
      dlprintheading();
      if (!R.isironlist) dlprintcolumnheads();
    } else if (dlchoices.isvarystrbarslist && L.lineindex >= 2 &&
               L.printlines[i].varygroup != L.printlines[i - 1].varygroup && R.varyblock < 3) {
      nextvaryblock();
    } else {
      if (dlchoices.isvarystrbarslist && L.lineindex >= 2 && L.printlines[i].varygroup != L.printlines[i - 1].varygroup)
        L.currow = 500;  // the third block is full: the page breaks below
      if (breakisdue(L.printlines[i])) {
        // A full block moves on to the next one across; the page is left only from the third.
        if (dlchoices.isvarystrbarslist && R.varyblock < 3) {
          nextvaryblock();
        } else {
          if (dlchoices.isvarystrbarslist) R.varyblock = 1;
          // The footer has to come first, while the page it belongs to is still the current one.
          if (isfootedstyle()) dlprintfooter();
          newpagewithheading();
          S.breakarmed = 0;
          if (dlisbreakline(L.printlines[i])) printit = false;  // the marker itself prints nothing
        }
      } else {
        S.breakarmed = -1;
      }
    }
    if (printit) {
      store::barline& line = L.printlines[static_cast<std::size_t>(L.lineindex)];
      // Three back-ticks are tested before two, since such a text also begins with two. The
      // expanded comment is blanked at its old width.
      if (line.commentexpanded.rfind("```", 0) == 0) {
        line.commentexpanded.assign(line.commentexpanded.size(), ' ');
      } else {
        // A leading pair of back-ticks makes dltextcellfit print the line bold and italic; the
        // ticks themselves are removed before printing.
        R.backtickline =
            core::toflag(line.comment.rfind("``", 0) == 0 || line.commentexpanded.rfind("``", 0) == 0);
        if (R.backtickline) {
          dropbackticks(line.comment);
          dropbackticks(line.commentexpanded);
        }
      }
      // May move lineindex on over joined comment lines, so the bookkeeping after it must read the
      // index afresh.
      dlprintline();
      if (L.ironfirstpass && L.lineindex >= count()) {
        // The second pass lists the straight bars under the same heading.
        L.ironfirstpass = 0;
        L.currow = static_cast<std::int16_t>(std::lround(static_cast<double>(dlloc.bodyfirstrow)));
        L.lineindex = 0;
        continue;
      }
    }
    L.lastlineprinted = L.lineindex;
    if (L.firstlineonpage == 0) L.firstlineonpage = L.lineindex;
  }
  if (isfootedstyle()) dlprintfooter();
  const bool totalsfirst = gs.parmsline32b && gs.parmsline39;
  if (!L.nototalspage && !totalsfirst && !L.totalsonpageone) dlnewpage();
}

void dlprintpiecemarktags() {
  const auto& L = dlloc;
  auto& S = dllp;
  const std::size_t n = L.printlines.size();
  S.lasttagline = 0;
  // The last tag line is found beforehand so that no page is started after it.
  for (std::size_t i = 1; i < n; ++i)
    if (dlispiecemarknote(L.printlines[i].comment)) S.lasttagline = static_cast<std::int16_t>(i);
  const std::string release = L.releasenumbertext;
  const std::string prefix = trimtrailingunderscores(core::trimvariant(core::left(release, 3)));
  const std::string releaserest = core::trimvariant(core::mid(release, 4));
  const double offset = -8 * settings::gs.parmsline318;
  for (std::size_t i = 1; i < n; ++i) {
    const store::barline& line = L.printlines[i];
    if (!dlispiecemarknote(line.comment)) continue;
    const std::string note = core::trimvariant(line.comment);
    const std::string digits = digitsbeforedash(note);
    std::string rest = core::mid(note, 4);
    const std::size_t dash = core::instr(rest, "-");
    // For "PM,B7-EAST,5" the text after "PM," is "B7-EAST,5" with its dash at 3, which leaves
    // "EAST,5"; the comma at 5 then gives location EAST and quantity 5. Without a usable dash the
    // rest is empty and the line is passed over.
    rest = dash <= 1 ? std::string() : core::mid(rest, dash + 1);
    const std::size_t comma = core::instr(rest, ",");
    if (comma <= 1) continue;
    const std::string location = core::left(rest, static_cast<std::int64_t>(comma) - 1);
    const std::string quantity = core::trimvariant(core::numstr(core::roundhalfeven(core::val(core::mid(rest, comma + 1)))));
    const std::string description = core::trimvariant(line.accdesc);
    for (int k = 1; k <= 4; ++k) {
      // Each tag stands 12.5 below the one before: with no offset, tag 2 has its upper texts at
      // 13.75 and its lower ones at 17.5.
      const double top = 1.25 * (10 * (k - 1) + 1 + offset);
      const double bottom = 1.25 * (10 * (k - 1) + 4 + offset);
      printtextcell(digits, 3, top, 13, 0);
      printtextcell(prefix, 16, top, 13, 0);
      printtextcell(quantity, 28, top, 13, 0);
      printtextcell(location, 3, bottom, 13, 0);
      printtextcell(releaserest, 16, bottom, 13, 0);
      printtextcell(description, 28, bottom, 13, 0);
    }
    if (static_cast<std::int16_t>(i) != S.lasttagline) vsprinter().newpage();
  }
}

void dlprepareline() {
  const auto& gs = settings::gs;
  auto& L = dlloc;
  // Outside the list nothing is set, and the values of the line before stay in force.
  if (L.lineindex < 1 || L.lineindex > L.printlast || static_cast<std::size_t>(L.lineindex) >= L.printlines.size())
    return;
  const store::barline& line = L.printlines[static_cast<std::size_t>(L.lineindex)];
  L.curmark = line.mark;
  L.curbendtype = line.typ;
  const double total = core::roundhalfeven(core::linetotalpieces(line));
  std::int64_t pieces = toint32(total);
  if (!(dlrun.isportrait && gs.parmsline542 && !dlchoices.islabellist)) {
    if (line.req != 0) pieces /= line.req;
    if (line.times >= 1) pieces /= line.times;
  }
  L.linevalues[1] = toint32(static_cast<double>(pieces));
  L.linevalues[5] = line.taglen;
  const bool bent = !core::isblanktext(line.typ);
  L.linevalues[4] = bent ? 1 : 0;
  // The weight is worked out on a copy, so the line in the list stays as it is.
  store::barline copy = line;
  double weight = lines::lineweight(copy);
  if (!gs.isimperiallengths) weight *= 0.4536;
  L.curlineweight = weight * dlrun.weightfactor;
  for (std::size_t k = 1; k <= 12; ++k) L.linedims[k] = bent ? line.dim[k] : 0;
  // Must follow the loop, which would otherwise overwrite the sixth slot. Slot 12 has no cell of
  // its own on the row, so its value is shown through slot 6.
  if (bent && line.dim[12] != 0) L.linedims[6] = line.dim[12];
}

// dllinerow turns each count into two rows, so the next line prints a quarter inch lower.
void dlnextline() { ++dlrun.pagelinecount; }

}  // namespace printing
