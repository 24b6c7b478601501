#pragma once
// The program's one orderly end. Whatever asks to quit (the "Quit TRILK 97?" question of a
// file step, the main window) ends here: this workstation's locks are freed so other
// workstations can go on, the screens are closed, and the process ends.
#include <cstdlib>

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

// Frees this workstation's locks, closes the screens and ends the process with the code.
// A second call while one is running (a screen that asks again while closing) does nothing.
void orderlyshutdown(int code = 0);

// Installs orderlyshutdown as the record files' end of program.
void installshutdown();

}  // namespace detailing
