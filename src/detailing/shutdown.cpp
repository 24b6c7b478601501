// The orderly end of the program: locks of this workstation, screens, process.
#include "detailing/shutdown.h"

#include <algorithm>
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

bool closing = false;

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

bool shuttingdown() { return closing; }

void orderlyshutdown(int code) {
  if (closing) return;
  closing = true;
  // What screens left with "Leave ... anyway?" Yes kept is first written where the next start
  // on this workstation keeps it again for its screens (a later signal cannot lose it), then
  // saved while the locks are still to be had; a saved one's writing goes. An end that cannot
  // wait tells what stays for the next start, and what could not even be written is lost.
  const std::vector<std::string> notwritten = store::writeleftedits();
  if (const std::vector<std::string> unsaved = store::saveleftedits(); !unsaved.empty()) {
    std::string kept, lost;
    for (const std::string& what : unsaved)
      (std::find(notwritten.begin(), notwritten.end(), what) == notwritten.end() ? kept : lost) += "\r\n  " + what;
    std::string text = "TrilkCAD ends now. These were kept when their screens were left, and could not be saved:";
    if (!kept.empty())
      text += kept + "\r\n\r\nThe next start of TrilkCAD on this workstation saves them, or has them on their "
                     "screens again.";
    if (!lost.empty()) text += "\r\n\r\nThese could not be kept for the next start either, and are lost:" + lost;
    platform::msgbox(text, platform::okonly + platform::critical + platform::unasked, "TrilkCAD");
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
    closing = false;
    throw;
  }
  // A screen the close left with "... anyway?" Yes (an end nobody attends answers so) kept
  // what was typed: it is written for the next start too.
  if (store::anyleftedits()) {
    for (const std::string& what : store::writeleftedits())
      std::fprintf(stderr, "trilkcad: %s is lost\n", what.c_str());
    store::forgetleftedits();
  }
  std::fflush(nullptr);
  shutdownhooks.exitprocess(code);
  // Only a recording exit (tests) comes back here; the routine is usable again.
  closing = false;
}

std::vector<std::string> takeupkeptedits() {
  std::vector<std::string> unreadable;
  const std::vector<std::string> taken = store::takeupwrittenleftedits(&unreadable);
  if (!unreadable.empty()) {
    // Left where they are, for whoever can tell what they hold.
    std::string list;
    for (const std::string& path : unreadable) list += "\r\n  " + path;
    platform::msgbox("TrilkCAD ended last time before it could save what its screens kept, and these of it cannot be "
                     "read back:" + list,
                     platform::okonly + platform::exclamation + platform::unasked, "TrilkCAD");
  }
  if (taken.empty()) return {};
  const std::vector<std::string> unsaved = store::saveleftedits();
  std::string saved, still;
  for (const std::string& what : taken)
    (std::find(unsaved.begin(), unsaved.end(), what) == unsaved.end() ? saved : still) += "\r\n  " + what;
  std::string text = "TrilkCAD ended last time before it could save what its screens kept when they were left.";
  if (!saved.empty()) text += "\r\n\r\nSaved now:" + saved;
  if (!still.empty())
    text += "\r\n\r\nStill not saved, and kept again: they are on their screens when you open them, and are "
            "saved from there or when TrilkCAD closes:" + still;
  platform::msgbox(text, platform::okonly + (still.empty() ? platform::information : platform::exclamation), "TrilkCAD");
  return unsaved;
}

void installshutdown() {
  store::datafilehooks.endprogram = [] { orderlyshutdown(0); };
}

}  // namespace detailing
