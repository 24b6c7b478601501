#pragma once
// Globals and hooks of the releases screen.
#include "platform/seam.h"
#include "platform/state.h"
#include "store/records.h"

namespace jobs {

struct releaseglobals {
  // The jobs screen was opened from the release-number dialog (how the detailing screen
  // reaches it): the releases screen is then modal, Goto List is hidden and closing offers
  // the first detailing file of every release without one.
  bool jobsfromreleasedialog = false;
  // Size and place of the releases screen when it was last closed in this run (twips); 0
  // until then.
  double relscreenwidth = 0, relscreenheight = 0, relscreentop = 0, relscreenleft = 0;
};

inline releaseglobals rg;

// The job tracker link's services the releases screen uses, filled by the link (installall)
// and asked only while the link is on (settings::gs.isjobtrackerusing).
struct releasehookset {
  // A release edited on the screen, with its job. The answer is not used.
  platform::seam<void(const store::jobrecord& job, const store::releaserecord& rel)> jobtrackerputrelease{
      "jobs::releasehooks.jobtrackerputrelease"};
  // Runs each time the screen becomes active.
  platform::seam<void()> jobtrackerperiodicsync{"jobs::releasehooks.jobtrackerperiodicsync"};
};
inline releasehookset releasehooks;

inline void resetreleaseglobals() {
  rg = releaseglobals{};
  releasehooks = releasehookset{};
}
inline const int releaseglobalsreset = platform::registerstatereset(&resetreleaseglobals);

}  // namespace jobs
