#pragma once
// The state of the callout command that outlives one callout: the split of a large schedule,
// the warnings the user switched off for the run, and the last callout rotation.
#include <cstdint>

#include "core/basic.h"
#include "platform/state.h"

namespace cad {

struct calloutcommandstate {
  // The largest number of rows in one piece of a split schedule; 0: not split. Set by the
  // checks for each callout, read by the placer.
  std::int32_t schedulemaxrows = 0;
  // The user ended the warnings about non-documentation callouts for this run; the question
  // is asked once a run.
  core::flag nondocwarningsoff = 0;
  core::flag nondocwarningasked = 0;
  // The last angle accepted at the callout rotation prompt, as typed.
  double lastcalloutrotation = 0;
};
inline calloutcommandstate co;
inline void resetcalloutcommandstate() { co = calloutcommandstate{}; }
inline const int calloutcommandstatereset = platform::registerstatereset(&resetcalloutcommandstate);

// The callout checks and options around the choices dialog: presets the choices (customer,
// the range's condensed-range line, the first line's stored callout, the range), shows the
// dialog, refuses misplaced function lines, warns before a true callout rewrites callouts the
// drawing has, and offers to split a large boxed documentation schedule. cs.calloutcancelled
// says whether the callout goes on.
void CADcreatecallouttxtfileopchoices();

}  // namespace cad
