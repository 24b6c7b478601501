#pragma once
// Services of the database mirror, the job tracker and the report screens that the record
// files call. They live in higher libraries (store/dbmirror, links, the screens), which install
// their own functions at start-up; until then the defaults do the least: the mirror is off,
// nothing is sent, no screen is shown.
#include <functional>
#include <vector>

#include "store/records.h"

namespace store {

struct storehooks {
  // The database mirror is on: every record-file reader and writer asks it first.
  std::function<bool()> isedbon = [] { return false; };
  // Sends a bar list (1-based lines, its release and job) to the job tracker; no result.
  std::function<void(const std::vector<barline>&, const releaserecord&, const jobrecord&)>
      jobtrackerputbarlist = [](const std::vector<barline>&, const releaserecord&,
                                const jobrecord&) {};
  // Shows the production report selections screen modally (the reports screens install it).
  // Without a screen nobody can pick: the selection counts as cancelled.
  std::function<void()> showproductionreportscreen;
};

// The program-wide instance.
inline storehooks hooks;
// Back to the defaults (tests).
inline void resethooks() { hooks = storehooks{}; }

}  // namespace store
