/*
 * Chains the five screen installers in a fixed order; nothing passes between them, so one call
 * puts all of them in place.
 */
#include "printing/ui/install.h"

#include "printing/barlist/ui/frmzBLinputs.h"
#include "printing/bendsheet/ui/frmZZprintbendtypes.h"
#include "printing/detailinglist/ui/frmzDLinputs.h"
#include "printing/ui/FVSP.h"
#include "printing/ui/generatedlinesviewer.h"

namespace printing {

void installprintingui() {
  installprintpreview();
  installbarlistdialog();
  installdlinputsdialog();
  installbendtypesform();
  installgeneratedlinesviewer();
}

}  // namespace printing
