#include "start.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/shutdown.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/menuforms.h"
#include "jobs/releaseweights.h"
#include "platform/dialogs.h"
#include "platform/qt/endsignals.h"
#include "store/leftedits.h"
#include "store/permissions.h"
#include "store/moves/moves.h"

namespace {

// A shutdown, a logout, a closed terminal or Ctrl+C: nobody is there to answer a box, so every
// box from here on takes its default (its text goes to standard error) and the program ends
// through its orderly end, as a quit does: what screens left with "Leave ... anyway?" Yes kept
// is written for the next start and saved where it can be, and the locks are freed. A second
// signal while that runs (in a wait for another workstation's save, or a box of an end already
// under way) ends the program at once, once this workstation's locks are freed: what the leaves
// kept was written first.
void endfromoutside(int signal) {
  static bool ending = false;
  const std::string what = signal ? std::string(strsignal(signal)) : "The session ends";
  if (ending || detailing::shuttingdown()) {
    std::fprintf(stderr, "trilkcad: %s while ending: TrilkCAD ends now\n", what.c_str());
    for (const std::string& failure : store::releasethisworkstationlocks())
      std::fprintf(stderr, "trilkcad: %s\n", failure.c_str());
    detailing::releaseworkstationlocks();
    detailing::releaseinstance();
    std::fflush(nullptr);
    std::_Exit(signal ? 128 + signal : 1);
  }
  ending = true;
  std::fprintf(stderr, "trilkcad: %s: TrilkCAD ends as its close does\n", what.c_str());
  platform::setui(platform::batchdialogs());
  store::setunattendedend(true);
  detailing::orderlyshutdown(0);
}

}  // namespace

void endfromoutsideasclose() { platform::qt::endonsignals(endfromoutside); }

int startprogram(bool quit) {
  // The program drive away is not a new drive: before anything reads the preferences, lays
  // them down or puts a move back with settings that are not this shop's, the user hears which
  // drive to connect and the program ends.
  if (quit) {
    const auto screens = platform::setui(platform::batchdialogs());
    const bool ready = detailing::programdriveready();
    platform::setui(screens);
    if (!ready) return 1;
  } else if (!detailing::programdriveready()) {
    return 1;
  }
  // From here on the program has something to keep: an end from outside goes through its close.
  if (!quit) endfromoutsideasclose();
  if (quit) {
    const bool loaded = detailing::loadprogramdata();
    // The start's repair runs for scripts too; its report goes to standard error, since no one
    // is there to answer a box. A move that stays is a failed check.
    const auto screens = platform::setui(platform::batchdialogs());
    const bool whole = store::finishinterruptedmoves();
    jobs::finishinterruptedrollups();
    platform::setui(screens);
    return loaded && whole ? 0 : 1;
  }
  // A move a killed copy left half made is put back before any screen shows its files; one that
  // cannot be put back yet keeps holding the releases it touches (store::heldbymove), so the
  // program goes on for the others.
  (void)store::finishinterruptedmoves();
  // Then a job whose total a killed list save left behind its releases is rolled up.
  jobs::finishinterruptedrollups();
  auto* screen = detailing::showdetailingscreen();
  if (!screen) {
    detailing::releaseinstance();
    return 0;
  }
  detailing::addmenubuttons(screen);
  detailing::endprogramwithscreen(screen);
  const int code = QApplication::exec();
  // A clean close leaves no run marker behind.
  detailing::releaseinstance();
  return code;
}
