#pragma once
// Globals and hooks of the releases screen.
#include <functional>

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

// Services of the job tracker link that the releases screen uses. Default: off (nothing sent,
// nothing synchronised); the link installs its own when it exists.
struct releasehooks {
  // A release edited on the screen, with its job; asked only while the link is on
  // (settings::gs.isjobtrackerusing). The answer is not used.
  std::function<void(const store::jobrecord& job, const store::releaserecord& rel)> jobtrackerputrelease =
      [](const store::jobrecord&, const store::releaserecord&) {};
  // Runs each time the screen becomes active.
  std::function<void()> jobtrackerperiodicsync = [] {};
  // After Goto List closed the screen: where a bar list screen of another program mode would
  // open. Nothing by default; the chosen release is in store::gs.currelease.
  std::function<void()> showbarlistsub = [] {};
};

inline releasehooks relhooks;

inline void resetreleaseglobals() {
  rg = releaseglobals{};
  relhooks = releasehooks{};
}

}  // namespace jobs
