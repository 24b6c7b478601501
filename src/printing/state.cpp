#include "printing/barlist/barlist.h"
#include "printing/barlist/checklist.h"
#include "printing/bendsheet/bendsheet.h"
#include "printing/detailinglist/dldriver.h"
#include "printing/detailinglist/dlfootstate.h"
#include "printing/detailinglist/dlheads.h"
#include "printing/detailinglist/dlinputs.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/loadlists/loadlists.h"
#include "printing/pages.h"

namespace printing {

void resetprintingstate() {
  resetprinthooks();
  resetbarlist();
  resetchecklist();
  resetdetailinglist();
  dldrv = dldriverlocals{};
  dllp = dlloopstate{};
  dlinputshook = nullptr;
  resetdllines();
  resetdlfoot();
  resetdlheads();
  resetloadlists();
  resetbendsheet();
}

}  // namespace printing
