#include "cad/connect/connection.h"

#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/screenhooks.h"

namespace cad {

void installcadconnection() {
  auto& sh = detailing::screenhooks;
  sh.openreleasedrawing = openreleasedrawing;
  // The Save button and the automatic save keep the drawing open and its backups as they are.
  sh.savedrawing = [] { ddsaveandmaybeclose(false, false); };
  // Leaving the release (another release, the end of the program) closes it with its backups.
  sh.closereleasedrawing = [] { ddsaveandmaybeclose(true, true); };
  detailing::actionhooks.cmdCadsetfocus_Click = cmdCadsetfocus_Click;
}

}  // namespace cad
