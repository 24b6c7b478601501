#include "cad/connect/connection.h"

#include "cad/drawing/calloutfile.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "detailing/gridstate.h"
#include "detailing/screenhooks.h"
#include "store/barlistfiles.h"

namespace cad {

void installcadconnection() {
  auto& sh = detailing::screenhooks;
  sh.openreleasedrawing = openreleasedrawing;
  // The Save button and the automatic save keep the drawing open and its backups as they are.
  sh.savedrawing = [] { ddsaveandmaybeclose(false, false); };
  // Leaving the release (another release, the end of the program) closes it with its backups.
  sh.closereleasedrawing = [] { ddsaveandmaybeclose(true, true); };
  detailing::actionhooks.cmdCadsetfocus_Click = cmdCadsetfocus_Click;
  // The callout text file writes the release's drawing settings through the connection.
  calloutfilehooks.putdwgsettings = [] {
    putdwgsettings(core::replaceall(core::ucase(store::filenamefrompath(detailing::dg.curbarlistpath)), ".DET", ""));
  };
}

}  // namespace cad
