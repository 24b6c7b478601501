#pragma once
// Keeping the drawing in step with the bar list once callouts are placed: a callout erased and
// made again from its record at its place when its lines change, the callouts of a range of
// lines deleted or made to blink, recoloured or regenerated, every callout redone after the
// length mode switch, and the collected labels of a range's bent bars written with their final
// marks. All work on the detailing screen's lines (detailing::dg.linearray) and the release's
// callout tables (ca.callouts, ca.calloutlinks); the detailing screen's pending redo numbers are
// detailing::dg.editedcallno (a line's callout) and detailing::dg.pendingcallno (a function
// line's callout), its matching-mark note detailing::eds.changedmatchingmark and its texts-only
// switch detailing::bk.redocalloutlinebyline.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "core/basic.h"

namespace cad {

using core::flag;

// --- erasing and blinking ---

// Deletes the drawn entities of the callouts of lines startline..endline through their links
// and drops the links. textcalloutonly: only the texts go (bars, leaders, outlines stay linked)
// and the record keeps its format unless alsodeletetextcalloutparameters; otherwise the record
// is cleared. donotdeletemainstructure keeps a structure entity the user picked;
// donoteraseleader keeps leaders (their links are dropped all the same).
void deletecalloutsfromdrawingforlines(std::int32_t startline, std::int32_t endline, flag textcalloutonly,
                                       flag alsodeletetextcalloutparameters, flag donotdeletemainstructure,
                                       flag donoteraseleader);

// The entities of call number c alone, with the same choices (the lines of other callouts that
// stand between its lines keep theirs).
void erasecalloutcall(std::int32_t c, flag textcalloutonly, flag alsodeletetextcalloutparameters,
                      flag donotdeletemainstructure, flag donoteraseleader);
// The texts of every text callout no line carries any more (its lines were made again under
// another number) are erased and its record keeps no format: nothing could redo them.
void eraselinelesscallouts();

// Hides and shows the linked entities of the callouts of the lines: 2 passes for structure
// function lines, 6 otherwise, 0.35 s apart, at most 5 s; the entities always end visible.
void blinkcalloutsfromdrawingforlines(std::int32_t startline, std::int32_t endline, flag textcalloutonly);

// --- redoing ---

// Erases callout thiscallnotfcn (or function-line callout thiscallfcn when that is above 0) and
// makes it again from its record at its place. linenomodified: the edited line (0 none); for a
// detailing callout whose lines carry their own texts only that line's text is rewritten.
void CADeraseandredocallout(std::int32_t thiscallnotfcn, std::int32_t thiscallfcn, std::int32_t linenomodified,
                            flag donotdeletemainstructure, flag donoteraseleader);

// The cursor left line ix: redoes the pending callout, then offers to redo the callouts of the
// other lines with the same mark when the line editor just changed them together.
void leavinglineredocalloutmaybe(std::int32_t ix);

// The callout the edit of the current line left pending is redone now (a save while the cursor
// is still on the line saves the drawing as the line stands); the matching-mark offer waits for
// the line to be left.
void redopendingcallout();

// Before lines startline..endline are deleted: the callouts wholly inside go, the others are
// redone without the deleted lines (which get quantity -1; the caller deletes them).
void deletecalloutsfromdrawingorredoforlines(std::int32_t startline, std::int32_t endline);

// --- colours and units ---

// Asks for a colour number 0..7 (empty or Cancel: 0) until the answer lies in that range.
void zcolorask(std::int32_t& zcolorit, const std::string& prompt, const std::string& title);
// Every entity of the marked callouts (list index = call number, element above 0) gets the
// colour (0: only regenerated).
void zcolororjustupdatecallouts(const std::vector<std::int32_t>& listofcalloutstocolor, std::int32_t zcolorit);
// Redoes every callout of the release so that its texts follow the current length units.
void switchcallsimperialtofrommetric(flag switchtonotfrom);

// --- range labels ---

// Writes the collected range bar labels (cad::ranglabels) for the generated lines of
// dg.dwork with their final marks; afterwards ranglabelcount and every line's label index are 0.
void rangbentlabelsdraw();
void rangbentlabelsdraw(std::vector<store::barline>& generated);

// Puts these behind the detailing screen's seams.
void installcalloutredo();

}  // namespace cad
