#pragma once
// The program's one orderly end. Whatever asks to quit (the "Quit TRILK 97?" question of a
// file step, the main window) ends here: this workstation's locks are freed so other
// workstations can go on, the screens are closed, and the process ends.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/seam.h"

namespace detailing {

struct shutdownhookset {
  // Closes every screen and stops the event loop; the Qt program fills it at start-up.
  platform::seam<void()> closescreens{"detailing::shutdownhooks.closescreens"};
  // Ends the process with the given code (std::exit); tests record it instead.
  platform::seam<void(int code)> exitprocess{"detailing::shutdownhooks.exitprocess", [](int code) { std::exit(code); }};
};
inline shutdownhookset shutdownhooks;
inline void resetshutdownhooks() { shutdownhooks = shutdownhookset{}; }

// Deletes the lock files on the data drive that name this workstation as their holder: the
// jobs-file lock and the job locks of both the production and the estimating folders. Locks
// of other workstations stay. Returns how many were removed.
int releaseworkstationlocks();

// Writes what screens left with "Leave ... anyway?" Yes kept where the next start takes it up,
// saves what it can of it, frees this workstation's locks, closes the screens and ends the
// process with the code. A second call while one is running (a screen that asks again while
// closing) does nothing.
void orderlyshutdown(int code = 0);
// True while orderlyshutdown runs.
bool shuttingdown();

// At the start: what an earlier run wrote because it ended before it could save it is kept
// again for its screens and saved now as their next opening would; the user is told what was
// saved and what stays kept. Answers what is still not saved.
std::vector<std::string> takeupkeptedits();

// Installs orderlyshutdown as the record files' end of program.
void installshutdown();

}  // namespace detailing
