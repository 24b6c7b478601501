/*
 * Returns the printing code's shared state to its start by calling the parts' own reset functions
 * in turn.
 */
#include "printing/barlist/barlist.h"
#include "printing/bendsheet/bendsheet.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/loadlists/loadlists.h"
#include "printing/pages.h"

namespace printing {

void resetprintingstate() {
  resetprinthooks();
  resetbarlist();
  resetdetailinglist();
  // Cleared by direct assignment, so a handler installed earlier does not outlive the reset.
  dlinputshook = nullptr;
  resetloadlists();
  resetbendsheet();
}

}  // namespace printing
