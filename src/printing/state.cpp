#include "printing/barlist/barlist.h"
#include "printing/barlist/checklist.h"
#include "printing/bendsheet/bendsheet.h"
#include "printing/detailinglist/dlfootstate.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/loadlists/loadlists.h"
#include "printing/pages.h"

namespace printing {

void resetprintingstate() {
  resethooks();
  resetbarlist();
  resetchecklist();
  resetdetailinglist();
  resetdllines();
  resetdlfoot();
  resetdlheads();
  resetloadlists();
  resetbendsheet();
}

}  // namespace printing
