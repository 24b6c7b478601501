/*
 * Runs the printing library's three installers: settings hooks, bar list menu, detailing list
 * menu.
 */
#include "printing/install.h"

#include "printing/barlist/barlist.h"
#include "printing/detailinglist/dldriver.h"
#include "printing/pages.h"

namespace printing {

void installprinting() {
  installsettingshooks();
  installbarlistmenu();
  installdetailinglistmenu();
}

}  // namespace printing
