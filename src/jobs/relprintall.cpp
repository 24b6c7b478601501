// The releases screen's Print All Barlists command.
#include <exception>

#include "data/storestate.h"
#include "jobs/relscreen.h"
#include "platform/dialogs.h"
#include "printing/barlist/allreleases.h"

namespace jobs {

void releasescreen::cmdprintbarlistforeveryrelease() {
  if (!printallenabled) return;
  std::vector<std::string> names(31);  // read only without a job number
  try {
    printing::printbarlistallreleases(names, store::stg.curjob.jobnumber);
  } catch (const std::exception& e) {
    // The screen carries on; the user learns that the printout stopped.
    platform::msgbox(std::string("The printout stopped: ") + e.what(),
                     platform::okonly + platform::exclamation, "Print All Barlists");
  }
  changed();
}

}  // namespace jobs
