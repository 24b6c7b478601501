#pragma once
// The checks of a bar line that need the whole line: those run when the cursor leaves a line
// of the detailing grid (call number, mark against size, the long straight bar split, the bar
// line check, a mark that must change, the mark check, type 9 and arc bars, the width of a bent
// bar, the callouts of lines with a changed mark), the same checks over the whole list with
// its own extra findings, and recomputing the lengths of every bent line. They work on
// detailing::dg and run without a window.
#include <cstdint>
#include <functional>

#include "detailing/gridstate.h"
#include "platform/seam.h"

namespace detailing {

// What leaving a line needs of the drawing; the drawing library fills it at start-up.
struct leavinghookset {
  // Redoes the callout the edit of the line left pending (dg.editedcallno, dg.pendingcallno),
  // then offers to redo the callouts of the lines whose mark was just changed together
  // (eds.changedmatchingmark); both are used up.
  platform::seam<void(int index)> leavinglineredocalloutmaybe{"detailing::leavinghooks.leavinglineredocalloutmaybe"};
};
extern leavinghookset leavinghooks;
void resetleavinghooks();

// The callouts the edit of a line left to redo (leavinghooks.leavinglineredocalloutmaybe),
// asked only while some callout is on the drawing to be redone; otherwise the pending numbers
// and the matching-mark note are simply used up. index 0: the cursor left by a paging key.
void redocalloutsonleaving(int index);


// The checks of the line at index (1..n) as the cursor leaves it. A split replaces the line by
// its pieces and ends the checks; the pieces are checked when they are left in their turn.
void Leavingline(int index);

// A straight rebar line longer than the tag length limit: warns, proposes the stock length and
// lap of its size and, when the user keeps a lap shorter than the stock length, leaves in
// dwork (1..1 or 1..2) the line of full stock bars and the line of short bars. True when dwork
// holds the replacement lines; dwork is reset on every call.
bool longstraightbarmaybesplit(int index);

// The error and adjustment check of one line, with the findings only the whole-list scan
// makes. cancel is set (never cleared) by Cancel at the mark question.
void errorandadjustmentcheck(int index, flag& cancel);

// Every rebar and FPAD line checked, every other line that carries a bar's fields without a
// size the materials file knows reported ("Warning: Size is empty!"), then the mark conflicts, the F field counts and the
// function groups whose derived lines lost their Required or Times multiplier. Stops after the
// line at which the user cancelled. Empty tag lengths are reported during the scan whatever
// the run-long switch says; the switch is restored afterwards.
void errorandadjustmentscan(flag& cancel);

// Recomputes the dependent dimensions, tag and cut lengths of every bent line of a standard
// bend type, keeping the typed tag and cut lengths. bentlines and enteredlines are increased
// by the lines recomputed and by those among them with a typed tag or cut length.
void massageallbentlines(std::int16_t& bentlines, std::int16_t& enteredlines);

}  // namespace detailing
