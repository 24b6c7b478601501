#pragma once
// The jobs screen's utility buttons: Import/Merge, Unit Pricing (Delete Jobs in estimating
// mode), the sibling program ZUL, Entry Tips and EZ Entry; and the install that puts them in
// front of the screen's other commands.
#include <functional>

#include "platform/seam.h"
#include "platform/state.h"

namespace jobs {

class jobscreen;

// The entry tips viewer lives with the Qt viewers; jobs::installscreenlinks fills it. (The unit
// pricing screen is materials::materialshooks.showunitpricingscreen.)
struct jobutilityhookset {
  // The entry tips in the text viewer.
  platform::seam<void()> showentrytips{"jobs::jobutilityhooks.showentrytips"};
};
inline jobutilityhookset jobutilityhooks;
inline void resetjobutilityhooks() { jobutilityhooks = jobutilityhookset{}; }
inline const int jobutilityhooksreset = platform::registerstatereset(&resetjobutilityhooks);

// "Unit Pricing" (other modes) or "Delete Jobs" (estimating mode: not available).
void cmdDeletejobs_Click(jobscreen& s);
// Hands the selected job to the sibling program ZUL and starts it; a second click while the
// first is handled does nothing.
void cmdZULprogram_Click(jobscreen& s);
void cmdEntrytips_Click(jobscreen& s);

// Every button of the jobs screen by control name (and the sort replay, "sort"): the weight
// summaries and the reports first, then the buttons above and Import/Merge, then jobviewcommand.
void jobscreencommand(jobscreen& s, const std::string& name);

}  // namespace jobs
