// The detailing list's choices, run state and layout tests.
#include "printing/detailinglist/dlstate.h"

#include <algorithm>

#include "data/settingsstate.h"
#include "printing/helpers.h"

namespace printing {

void dlpresethideweights() {
  if (dlchoices.hideweightsset) return;
  dlchoices.hideweights = settings::gs.parmsline48 ? -1 : 0;
  dlchoices.hideweightsset = true;
}

void resetdetailinglist() { dls = detailingliststate{}; }

bool dliscutsheet() { return settings::gs.parmsline32b != 0; }
bool dlis11x17() { return settings::gs.parmsline32c != 0; }
bool dlis85x14() { return settings::gs.parmsline32d != 0; }
bool dlweightsinkilograms() { return weightfactorprintskilograms(dlrun.weightfactor); }

bool dlislandscapefont() {
  const auto& gs = settings::gs;
  return gs.parmsline32a || gs.parmsline32b || gs.parmsline32c || gs.parmsline32d ||
         dlchoices.isbendingdetails || dlchoices.islabellist || dlchoices.isvarystrbarslist;
}

double dlpageoffset() { return dlrun.labelindent + dlrun.leftmargincolumns; }

double dllayoutoffset() {
  // The 8.5 x 14 test comes first and wins if both layout flags are set.
  if (dlis85x14()) return settings::gs.parmsline315 * 10;
  if (dlis11x17()) return settings::gs.parmsline249 * 10;
  return 0;
}

std::int32_t dllinesperpage11x17() {
  const std::int32_t n = settings::gs.parmsline248;
  // A value outside the range is not moved to the nearest limit: 0 gives 32, not 1, and 40 also
  // gives 32.
  return n >= 1 && n <= 32 ? n : 32;
}

}  // namespace printing
