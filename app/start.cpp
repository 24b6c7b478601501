#include "start.h"

#include <QApplication>

#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "detailing/ui/CADfrmBarlst.h"
#include "detailing/ui/menuforms.h"
#include "jobs/releaseweights.h"
#include "platform/dialogs.h"
#include "store/moves/moves.h"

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
