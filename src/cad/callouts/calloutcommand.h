#pragma once
// The "CAD Callout" command of the detailing screen: turns a range of bar lines into one
// callout in the drawing. It chooses the range (typed in the choices dialog, clicked on the
// grid, or picked by two call-number clicks), runs the checks and the choices dialog, gives
// the lines their call numbers, writes the callout text, asks for the insertion point, builds
// the lap schedule of a bend schedule and has the callout placed.
#include <cstdint>

#include "cad/callouts/inserttextcallout.h"

namespace cad {

void cmdAutocadcall_Click();

// The lap schedule of the sizes the whole list uses (rebar only), in size order.
lapschedule lapscheduleforlist();

// Puts the command behind the detailing screen's button and call-number clicks.
void installcalloutcommand();

}  // namespace cad
