/*
 * Checks a whole list of bar lines and recomputes the lengths of the bent ones. The scan sends
 * rebar and FPAD lines through the per-line check and looks for missing sizes in the others; after
 * that come the findings that need the complete list: mark conflicts, F field counts and function
 * groups. Cancel travels back through a flag that the scan reads after each line, and it skips the
 * whole-list part. Both list operations end by redrawing the current page, since lines may have
 * changed under it.
 */
#include <algorithm>
#include <functional>
#include <span>
#include <string>

#include "bending/lengths/arcsplit.h"
#include "bending/lengths/linelengths.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/functionlines/functionlines.h"
#include "detailing/gridscreen.h"
#include "detailing/leaving/leaving.h"
#include "functions/engine/functioncodes.h"
#include "lines/barcheck.h"
#include "lines/conflicts.h"
#include "lines/marks.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "units/lengths.h"

namespace detailing {

namespace {

const std::string crlf = "\r\n";
// Index in dim of the overall length (O). Dimensions use slots 1..12.
enum slot : std::size_t { O = 9 };

store::barline& lineat(int index) { return dg.linearray[static_cast<std::size_t>(index)]; }
bool inlist(int index) { return index >= 1 && index <= dg.n(); }

// The findings of the scan about the line as it was before the type 9 and arc offers.
void copyfindings(int index, const store::barline& copy, const std::string& number,
                  const std::function<void(const std::string&)>& warn) {
  const bool bent = bending::linehasbendtype(copy);
  const std::string mark = core::trimvariant(copy.mark);
  const std::string type = core::ucase(core::trimvariant(copy.typ));
  if (bent && core::isblanktext(copy.mark) != 0) warn("Bent Line with No Mark!!");
  // Finds lines still carrying the placeholder mark that leaving a line writes when the mark has
  // to change.
  if (core::sametextignorecase(copy.mark, "Changeme") != 0)
    warn("Changeme: Line" + number + " needs Mark to be changed!!");
  // A quantity of 0 is accepted as long as the search finds another line with the same mark.
  if (bent && core::isblanktext(copy.mark) == 0 && copy.qty == 0 &&
      lines::findnextlinewithmark(copy.mark, index, dg.linearray, 1) == 0)
    warn("Mark " + mark + " with quantity = 0 does Not Have a Matching Line !!");
  // 352 quarter-inches are 88 inches; exactly 352 passes and 353 warns.
  if ((type == "10" || type == "S11" || type == "S12" || type == "S16") &&
      core::lengthinquarterinches(copy.dim[O]) > 352)
    warn("Type " + type + ", Mark " + mark + " May be too wide, width = " + core::formatlength(copy.dim[O]));
  // A tag length of 0 counts as not filled in and is not compared.
  if (bent && copy.taglen > 0 && copy.taglen < copy.dim[O]) warn("Overall length (O) is greater than the Tag Length !!");

  if (settings::gs.isestimatingmode != 0 || !bent || !bending::bendtypestandardcode(copy.typ)) return;
  // Each set names three slots of dim: a sloping side q and its legs r and s. If q holds 40 and
  // the legs 24 and 0, the line is reported; with 24 and 32 it passes.
  for (std::int32_t t = 1; t <= 5; ++t) {
    std::int32_t q = 0, r = 0, s = 0;
    bending::bendtypeset1(copy.typ, t, q, r, s);
    // Keeps the slots within dim. A leg of 0 is let through and then counts as a missing leg.
    if (q < 1 || q > 12 || r < 0 || r > 12 || s < 0 || s > 12) continue;
    const auto d = [&copy](std::int32_t k) { return copy.dim[static_cast<std::size_t>(k)]; };
    if ((r >= 1 && d(r) > 0) && (s >= 1 && d(s) > 0)) continue;
    // A side that was not filled in makes no triangle, so its empty legs are no finding.
    if (d(q) < 1) continue;
    warn("Warning: Right Triangle has a zero leg !!");
    // One report per line is enough, even if further triangles lack a leg.
    return;
  }
}

// A calculation function line with a group number and the lines right after it that carry the
// same number: true with last the group's last line. Only the lines that stand together count,
// so a blank line between them ends the group rather than being judged as a derived line.
bool functiongroupfollowing(int index, int& last) {
  // Set first, so last is 0 whenever the answer is false.
  last = 0;
  if (index < 1 || index > dg.n()) return false;
  store::barline& head = lineat(index);
  if (head.functiongroup == 0 || !functions::linehasfunctioncode(head) || functions::iscommentline(head))
    return false;
  int j = index;
  while (j < dg.n() && lineat(j + 1).functiongroup == head.functiongroup) ++j;
  // A head without followers has no derived lines to judge.
  if (j == index) return false;
  last = j;
  return true;
}

// A line the per-line check passes over, its size naming no rebar, that still carries a bar's
// fields (a quantity, a length, a bend type, dimensions or a mark) with no size the materials
// file knows: a bar nobody can cut or weigh, which the scan must not pass in silence. Mesh and
// accessory lines have known sizes; a function line's own size is asked when its code is typed.
void sizelessbarcheck(int index) {
  store::barline& line = lineat(index);
  if (functions::linehasfunctioncode(line) || functions::iscommentline(line)) return;
  bool barfields = line.qty != 0 || line.taglen != 0 || line.cutlen != 0 || core::isblanktext(line.typ) == 0 ||
                   core::isblanktext(line.mark) == 0;
  // Dimensions are looked at just when no other field has shown the line to be a bar.
  for (std::size_t k = 1; k <= 12 && !barfields; ++k) barfields = line.dim[k] != 0;
  if (!barfields) return;
  const std::string finding = lines::sizefinding(line);
  // An empty finding means that the size is known.
  if (finding.empty()) return;
  core::playerrorsound();
  platform::msgbox(finding, platform::okonly + platform::exclamation, "Line" + core::numstr(index) + " WARNING!");
}

}  // namespace

void errorandadjustmentcheck(int index, flag& cancel) {
  if (!inlist(index)) return;
  const std::string number = core::numstr(index);
  const std::string title = "Line " + number + " WARNING!";
  const auto warn = [&title](const std::string& text) {
    core::playerrorsound();
    platform::msgbox(text, platform::okonly + platform::exclamation, title);
  };

  // The box is shown only on a mismatch, as && stops before it otherwise. Cancel does not end the
  // checks of this line; the scan acts on it afterwards.
  if (core::markmatchessize(lineat(index)) == 0 &&
      platform::msgbox("WARNING: Mark does Not Match the Size on Line" + number + "!!",
                       platform::okcancel + platform::exclamation, "") == platform::rescancel)
    cancel = core::flagtrue;

  core::flag problem = 0, adjusted = 0;
  // Passes true for two switches that are false when a line is left by the cursor.
  lines::checkbarline(lineat(index), static_cast<std::int16_t>(index), true, problem, true, true, adjusted);
  if (!inlist(index)) return;

  // Taken after the corrections of the bar check but before the two offers below, so that the
  // findings describe the bar as it was entered and not what an offer made of it.
  const store::barline copy = lineat(index);
  // A cut length of 0 is taken as not given. For a straight bar a given one must equal the tag
  // length.
  if (!bending::linehasbendtype(copy) && copy.cutlen >= 1 && copy.taglen != copy.cutlen)
    warn("Straight bar line with Cutlength not equal to the Taglength!!");

  store::barline& line = lineat(index);
  const std::string prefix = "LINE" + number + " -- ";
  if (!(core::trimvariant(line.typ) == "9" && settings::gs.parmsline450 != 0)) {
    std::int16_t asking = core::flagtrue;
    bending::type9shipstraight(line, asking, prefix);
  }
  std::int16_t asking = core::flagtrue, generated = 0;
  std::int32_t rememberedlap = -1;
  // Unlike on leaving a line, the list is not rebuilt from dwork here, so the indexes of the
  // running scan stay valid.
  bending::arcsplit(line, asking, rememberedlap, prefix, 0, generated, dg.dwork);

  copyfindings(index, copy, number, warn);
}

void errorandadjustmentscan(flag& cancel) {
  auto& gs = settings::gs;
  // The caller's setting must come back at the end, so every way out of this function has to pass
  // the line that restores it.
  const flag saved = gs.parmsline606;
  gs.parmsline606 = 0;
  const int n = dg.n();

  bool stopped = false;
  // Tested against both counts: the scan neither runs past a list that became shorter nor follows
  // one that grows.
  for (int i = 1; i <= n && i <= dg.n(); ++i) {
    store::barline& line = lineat(i);
    if (materials::isrebarsize(line) || core::sametextignorecase(line.code, "FPAD") != 0)
      errorandadjustmentcheck(i, cancel);
    else
      sizelessbarcheck(i);
    // A flag already set by the caller also stops the scan, right after the first line.
    if (cancel != 0) {
      stopped = true;
      break;
    }
  }

  if (!stopped) {
    const int last = dg.n();
    lines::markconflictscan(dg.linearray, 1, last, true);

    int marked = 0, unmarked = 0;
    for (int i = 1; i <= dg.n(); ++i) {
      store::barline& line = lineat(i);
      // Lines without weight are left out of both counts.
      if (!functions::linehasweight(line)) continue;
      if (relorfempty(line)) ++unmarked;
      else ++marked;
    }
    // Silent when no line is marked; otherwise the unmarked ones are given too, for comparison.
    if (marked > 0)
      platform::msgbox(ftorelfieldtext("File Scan has found F fields marked with characters") + crlf + crlf + crlf +
                           ftorelfieldtext("Valid (production) barlines with F field MARKED with characters         =") +
                           core::numstr(marked) + crlf + crlf +
                           ftorelfieldtext("Valid (production) barlines with F field NOT MARKED with characters =") +
                           core::numstr(unmarked) + crlf + crlf,
                       platform::okonly, ftorelfieldtext("File Scan F field results"));

    int i = 1;
    // Steps by hand because a reported group is jumped over as a whole.
    while (i <= dg.n()) {
      store::barline& head = lineat(i);
      const std::int32_t times = head.times, req = head.req;
      // Heads with both multipliers at 1 or less have nothing their derived lines could lose.
      if (!functions::linehasfunctioncode(head) || functions::iscommentline(head) || !(times > 1 || req > 1)) {
        ++i;
        continue;
      }
      int at = i, groupend = 0;
      if (!functiongroupfollowing(at, groupend) || groupend <= i) {
        ++i;
        continue;
      }
      groupend = std::min(groupend, dg.n());
      int found = 0;
      for (int j = i + 1; j <= groupend; ++j) {
        const store::barline& derived = lineat(j);
        if (functions::iscommentline(derived)) continue;
        // Each multiplier is judged only if the head uses it. A head with Times 3 and Required 1
        // reports a derived line with Times 1, but not one whose Required is 1. A 0 counts as lost
        // as well.
        if ((derived.times < 2 && times > 1) || (derived.req < 2 && req > 1)) {
          found = j;
          break;
        }
      }
      // After a group without findings the search moves on by one line, so a function line inside
      // the group is still tested as a head of its own.
      if (found == 0) {
        ++i;
        continue;
      }
      platform::msgbox("File Scan has found a Function Code on line" + core::numstr(i) + " with " + crlf + crlf +
                           "a Required or Times value greater than 1, but" + crlf + crlf +
                           "line(s) derived from this function (e.g. line" + core::numstr(found) + ")" + crlf +
                           crlf + "have a Required or Times value equal to 1" + crlf + crlf,
                       platform::okonly + platform::exclamation,
                       "File Scan warning - please check lines" + core::numstr(i) + " thru" + core::numstr(groupend));
      // Goes on behind the group, which therefore gives one message however many of its lines are
      // affected.
      i = groupend + 1;
    }
  }

  gs.parmsline606 = saved;
  showgridpageofindex(dg.vsbCurrenttopindex.value);
}

void massageallbentlines(std::int16_t& bentlines, std::int16_t& enteredlines) {
  platform::ui().hourglass(true);
  // Each line's lengths depend on that line alone; they are worked out one line after another
  // on the program's thread, so any message the working out shows is met in list order.
  int bent = 0, entered = 0;
  const std::size_t n = static_cast<std::size_t>(std::max(dg.n(), 0));
  // Starts at slot 1, as slot 0 is not a line. The function passed in prepares each line and
  // answers whether its lengths are to be worked out.
  bending::computetagcutlengthsofall(std::span(dg.linearray).subspan(1, n), [&](store::barline& line) {
    if (!bending::linehasbendtype(line) || !bending::bendtypestandardcode(line.typ)) return false;
    ++bent;
    if (line.taglenentered != 0 || line.cutlenentered != 0) ++entered;
    // Lengths that were not typed are cleared so that no old result survives. With a typed tag
    // length of 240 and an untyped cut length, 240 stays and the cut length starts from 0.
    if (line.taglenentered == 0) line.taglen = 0;
    if (line.cutlenentered == 0) line.cutlen = 0;
    return true;
  });
  // Runs over all lines, bent or not, once the lengths are done.
  for (int i = 1; i <= dg.n(); ++i) windpierspiral(i);
  // Added to what the caller passed in, so the counters must be set to 0 beforehand if a single
  // run is to be counted.
  bentlines = static_cast<std::int16_t>(bentlines + bent);
  enteredlines = static_cast<std::int16_t>(enteredlines + entered);
  platform::ui().hourglass(false);
  showgridpageofindex(dg.vsbCurrenttopindex.value);
}

}  // namespace detailing
