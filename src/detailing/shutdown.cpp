// The orderly end of the program: locks of this workstation, screens, process.
#include "detailing/shutdown.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "store/datafile.h"
#include "store/leftedits.h"
#include "store/permissions.h"

namespace detailing {
namespace {

bool shuttingdown = false;

bool heldhere(const std::string& lockpath, const std::string& me) {
  std::string holder, since;
  store::readlockholder(lockpath, holder, since);
  return !holder.empty() && core::sametextignorecase(holder, me);
}

}  // namespace

int releaseworkstationlocks() {
  const std::string me = store::thisworkstation();
  const std::string data = core::trimvariant(settings::gs.datadrive) + "\\TRILK97\\DATA\\";
  std::vector<std::string> candidates = {data + "JOBMAS.LOC", data + "EJOBMAS.LOC"};
  for (const char* folder : {"REL\\", "ESTIMATE\\"})
    for (const std::string& name : platform::listfiles(data + folder + "*.LOC"))
      candidates.push_back(data + folder + name);
  int removed = 0;
  for (const std::string& path : candidates) {
    if (!platform::fileexists(path) || !heldhere(path, me)) continue;
    // Best effort: a lock that cannot be removed now is left for the one-time lock cleanup;
    // the program is ending and has nobody to tell but the error stream.
    if (platform::fileresult r = platform::deletefile(path); r.ok)
      ++removed;
    else
      std::fprintf(stderr, "trilkcad: lock %s not removed: %s\n", path.c_str(), r.error.c_str());
  }
  return removed;
}

void orderlyshutdown(int code) {
  if (shuttingdown) return;
  shuttingdown = true;
  // What screens left with "Leave ... anyway?" Yes kept is saved while the locks are still to
  // be had; an end that cannot wait tells what could not be saved.
  if (const std::vector<std::string> unsaved = store::saveleftedits(); !unsaved.empty()) {
    std::string list;
    for (const std::string& what : unsaved) list += "\r\n  " + what;
    platform::msgbox("TrilkCAD ends now. These were kept when their screens were left, and could not be saved: they "
                     "are lost." + list,
                     platform::okonly + platform::critical + platform::unasked, "TrilkCAD");
    store::forgetleftedits();
  }
  // The locks this run took, then any other lock file that still names this workstation.
  for (const std::string& failure : store::releasethisworkstationlocks())
    std::fprintf(stderr, "trilkcad: %s\n", failure.c_str());
  releaseworkstationlocks();
  // A close that throws leaves the routine usable for the next ending.
  try {
    shutdownhooks.closescreens();
  } catch (...) {
    shuttingdown = false;
    throw;
  }
  std::fflush(nullptr);
  shutdownhooks.exitprocess(code);
  // Only a recording exit (tests) comes back here; the routine is usable again.
  shuttingdown = false;
}

void installshutdown() {
  store::datafilehooks.endprogram = [] { orderlyshutdown(0); };
}

}  // namespace detailing
