/*
 * Runs the chain of checks on one bar line when the cursor leaves it. Leavingline calls the steps
 * in a fixed order, and each step works on dg.linearray by index, may correct the line and redraws
 * it if it is on the page shown. Steps that break a bar into pieces hand them over in dg.dwork;
 * replacebydwork puts them into the list and the chain stops there, because the index then names a
 * different line. Call numbers noted on the way in dg.editedcallno decide at the end whether
 * callouts are redone through the hook.
 */
#include "detailing/leaving/leaving.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "bending/lengths/arcsplit.h"
#include "bending/types/bendtypes.h"
#include "bending/types/envelope.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functionlines/functionlines.h"
#include "detailing/gridscreen.h"
#include "detailing/menus/menus.h"
#include "detailing/screenhooks.h"
#include "functions/engine/functioncodes.h"
#include "lines/barcheck.h"
#include "lines/compare.h"
#include "lines/marks.h"
#include "materials/sizelookups.h"
#include "platform/dialogs.h"
#include "settings/prefscreens.h"
#include "units/lengths.h"
#include "units/quantities.h"

namespace detailing {

leavinghookset leavinghooks;

namespace {

const std::string crlf = "\r\n";

// Does not check the index, so inlist comes first. The reference points into the list itself: take
// it again after lines were deleted or inserted.
store::barline& lineat(int index) { return dg.linearray[static_cast<std::size_t>(index)]; }
// Lines count from 1; slot 0 of the array is not a line.
bool inlist(int index) { return index >= 1 && index <= dg.n(); }

// CAD preference line 74: minutes between refreshes of the running total weight; 0 none.
double weightrefreshminutes() {
  auto& cad = settings::prefscreenhooks.cadparmslines();
  // Entry 74 exists only from a size of 75 on.
  if (cad.size() <= 74) return 0;
  return core::val(core::trimvariant(core::mid(cad[74], 41)));
}

// The qualifier is needed: without it the name would find this function, which takes no minutes,
// and hide the outer one.
void weightrefreshmaybe() { detailing::weightrefreshmaybe(weightrefreshminutes()); }

// A new line gets a call number: the one of the callout it was typed into, else a new one.
void callnumbermaybe(int index) {
  store::barline& line = lineat(index);
  if (isgeneratedline(line) || line.callno != 0) return;
  // Needs a neighbour on both sides. Between two lines of callout 7 the line becomes part of 7,
  // and 7 is noted as edited so that its callout can be redone; between 7 and 8 it goes on to the
  // test for a new number.
  if (index > 1 && index < dg.n()) {
    const store::barline& above = lineat(index - 1);
    const store::barline& below = lineat(index + 1);
    if (above.callno >= 1 && above.callno == below.callno) {
      line.callno = above.callno;
      line.functiongroup = above.functiongroup;
      dg.editedcallno = line.callno;
    }
  }
  // A line with a mark but no pieces gets no number yet.
  if (!lines::islineblank(line) && (core::linetotalpieces(line) != 0 || core::isblanktext(line.mark)) &&
      line.callno == 0) {
    const std::int16_t high = Callnohigh();
    // Call numbers are 16 bits wide. Once 32767 is in use the line keeps 0, as one more would
    // overflow.
    if (high < 32767) line.callno = static_cast<std::int16_t>(high + 1);
  }
  if (line.callno != 0) arraytogrid1lineifonsamepage(index);
}

void markagainstsize(int index) {
  if (core::markmatchessize(lineat(index)) != 0) return;
  const std::string text = "WARNING: Mark does Not Match the Size on Line" + core::numstr(index) + "!!" +
                           crlf + crlf + "Do you want to Turn Mark Checking Off?";
  // No is the default button, so a quick Enter leaves mark checking on.
  if (platform::msgbox(text, platform::yesno + platform::defaultbutton2, "Mark does not match size") ==
      platform::resyes)
    settings::gs.parmsline14 = 0;
}

// Puts the lines of dwork in the place of the line at index and shows the page after it.
void replacebydwork(int index) {
  const int before = dg.n();
  // Slot 0 of dwork is not a piece. Replacing one of 10 lines by two pieces must leave 10 - 1 + 2
  // = 11.
  const int pieces = static_cast<int>(dg.dwork.size()) - 1;
  deletearraylines(index, index);
  insertarraylines(index);
  // Deleting the only or the last line leaves a blank line in its place, which the insert
  // pushes below the pieces; it is not part of the list.
  int count = before - 1 + pieces;
  if (count >= 1 && dg.n() > count && store::islineblank(lineat(dg.n()))) resetarraytotallines(count);
  showgridpageofindex(index + 1);
}

void mustchangemarkmaybe(int index) {
  // The row apply noted that a copy from a line with the same mark was declined.
  if (!eds.mustchangemark) return;
  // Cleared at once, so the demand is made a single time.
  eds.mustchangemark = 0;
  core::playerrorsound();
  store::barline& line = lineat(index);
  const std::string mark = core::trimvariant(line.mark);
  const std::string number = core::numstr(index);
  // The setting silences the message box alone; the sound and the new mark below come either way.
  if (settings::gs.parmsline120 != 0)
    platform::msgbox("Other line(s) with Mark " + mark + " now have DIFFERENT DATA!" + crlf + crlf +
                         "You must change the mark on LINE" + number + " NOW!!",
                     platform::okonly + platform::critical,
                     "Line" + number + " -- You MUST Change Mark " + mark);
  // The whole-list scan looks for this very word, in any case, and reports lines that still carry
  // it.
  line.mark = core::padright("changeme", 8);
  arraytogrid1lineifonsamepage(index);
}

void markcheckmaybe(int index) {
  if (!inlist(index)) return;
  // A list that begins with a RANG line is left out of the mark check.
  if (core::sametextignorecase(dg.linearray[1].code, "RANG") != 0) return;
  // With the setting at 0, just lines with a blank mark are checked.
  if (settings::gs.parmsline186 == 0 && core::isblanktext(lineat(index).mark) == 0) return;
  bool changed = false;
  lines::checkmarkofline(index, dg.linearray, changed);
  if (!changed || !inlist(index)) return;
  // A drawn callout now shows an outdated mark; the note is picked up by redocalloutsonleaving.
  if (lineat(index).calloutondrawing != 0) dg.editedcallno = lineat(index).callno;
  arraytogrid1lineifonsamepage(index);
}

// True when an arc split replaced the line by its pieces.
bool type9andarcs(int index) {
  if (!inlist(index)) return false;
  store::barline& line = lineat(index);
  // Kept from before both offers, so that the end of the function can tell whether either of them
  // changed the line.
  const store::barline before = line;
  const std::string prefix = "LINE" + core::numstr(index) + ": ";
  if (!(core::trimvariant(line.typ) == "9" && settings::gs.parmsline450 != 0)) {
    std::int16_t asking = core::flagtrue;
    bending::type9shipstraight(line, asking, prefix);
  }
  std::int16_t asking = core::flagtrue, generated = 0;
  std::int32_t rememberedlap = -1;
  // Clears pieces left by an earlier split before the arc split gets the array.
  dg.dwork.assign(2, store::barline{});
  bending::arcsplit(line, asking, rememberedlap, prefix, core::flagtrue, generated, dg.dwork);
  if (generated != 0 && dg.dwork.size() >= 2) {
    replacebydwork(index);
    return true;
  }
  // Reached when nothing was split; the line can still have been changed in place.
  store::barline a = lineat(index), b = before;
  if (!lines::samebarline(a, b)) arraytogrid1lineifonsamepage(index);
  return false;
}

void widthwarningmaybe(int index) {
  if (!inlist(index)) return;
  const store::barline& line = lineat(index);
  if (!bending::linehasbendtype(line)) return;
  const std::int32_t width = bending::bentbarenvelope(line);  // quarter-inches
  // Both sides are in quarter-inches. A width equal to the limit passes: with a limit of 384, 385
  // is the first to warn.
  if (width <= settings::gs.archeightlimit) return;
  core::playerrorsound();
  platform::msgbox("Type " + core::trimvariant(line.typ) + ", Mark " + core::trimvariant(line.mark) +
                       " May be too wide, width = " + core::formatlength(core::lengthfromquarterinches(width)),
                   platform::okonly + platform::exclamation, "Line " + core::numstr(index) + " WARNING!");
}

}  // namespace

void resetleavinghooks() { leavinghooks = leavinghookset{}; }


void redocalloutsonleaving(int index) {
  const bool matching = !eds.changedmatchingmark.empty();
  // A pending number is enough by itself; the lines are then not searched.
  bool drawn = dg.pendingcallno > 0;
  for (int i = 1; i <= dg.n() && !drawn; ++i) {
    const store::barline& l = lineat(i);
    // A drawn line counts when matching marks were changed, whatever its number, or when it
    // carries the edited call number.
    drawn = l.calloutondrawing != 0 && (matching || (dg.editedcallno > 0 && l.callno == dg.editedcallno));
  }
  if (drawn) {
    leavinghooks.leavinglineredocalloutmaybe(index);
    return;
  }
  // Dropped so that the notes of this line do not trigger a redo when a later line is left.
  dg.editedcallno = dg.pendingcallno = 0;
  eds.changedmatchingmark.clear();
}

void Leavingline(int index) {
  // Stands before the index test, so the weight is refreshed even when no valid line is left.
  weightrefreshmaybe();
  if (!inlist(index)) return;
  callnumbermaybe(index);
  markagainstsize(index);

  // A long bar whose split the user declined is not asked about again until the line changes.
  const auto declinedbefore = [index] {
    if (!dg.splitdeclined) return false;
    store::barline kept = *dg.splitdeclined, now = lineat(index);
    // The line number is made equal before comparing, so a declined bar that merely moved in the
    // list does not bring the question back.
    kept.line = now.line;
    return lines::samebarline(kept, now);
  };
  if (!declinedbefore()) {
    // Reset before the call so that, afterwards, a set flag means the question was asked for this
    // line.
    dg.splitasked = 0;
    if (longstraightbarmaybesplit(index)) {
      replacebydwork(index);
      return;
    }
    // Asked but not split means the user declined; the line is remembered as it stands now.
    if (dg.splitasked) dg.splitdeclined = lineat(index);
  }

  core::flag problem = 0, adjusted = 0;
  lines::checkbarline(lineat(index), static_cast<std::int16_t>(index), true, problem, false, false, adjusted);
  if (adjusted != 0) arraytogrid1lineifonsamepage(index);

  mustchangemarkmaybe(index);
  markcheckmaybe(index);
  // After an arc split the index holds the first piece, so the width and callout steps are
  // skipped.
  if (type9andarcs(index)) return;
  widthwarningmaybe(index);
  redocalloutsonleaving(index);
}

}  // namespace detailing
