// One reset for the whole program's state: a test leaves behind whatever it set in any library,
// and resetglobals (every tempdrive's start and end) puts each library back, so no suite resets
// another library by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "jobs/reports/production.h"
#include "links/jobtracker.h"
#include "printing/barlist/barlist.h"
#include "printing/pages.h"
#include "settings/parms.h"
#include "store/hooks.h"
#include "support/tempdrive.h"

namespace {

struct leftover {
  const char* what;
  std::function<void()> set;
  std::function<bool()> isback;
};

TEST(programstate, resetglobalsPutsEveryLibraryBack) {
  const std::vector<leftover> cases = {
      {"settings", [] { settings::gs.isjobtrackerusing = -1; }, [] { return settings::gs.isjobtrackerusing == 0; }},
      {"settings' parms state", [] { settings::ps.parmschanged = -1; }, [] { return settings::ps.parmschanged == 0; }},
      {"store", [] { store::gs.curjob.jobnumber = "4711"; }, [] { return store::gs.curjob.jobnumber != "4711"; }},
      {"store seams", [] { store::hooks.showproductionreportscreen = [] {}; },
       [] { return !store::hooks.showproductionreportscreen.filled(); }},
      {"materials", [] { materials::mg.materialcount = 7; }, [] { return materials::mg.materialcount == 0; }},
      {"printing", [] { printing::printtoprow = 40; }, [] { return printing::printtoprow == 13; }},
      {"printing seams", [] { printing::blhooks.choicesdialog = [](printing::blinputsbox&) {}; },
       [] { return !printing::blhooks.choicesdialog.filled(); }},
      {"jobs screen", [] { jobs::jg.lastjobsort = 41; }, [] { return jobs::jg.lastjobsort == 0; }},
      {"jobs seams", [] { jobs::jobhooks.showreleasesscreen = [](jobs::jobscreen&) { return std::string(); }; },
       [] { return !jobs::jobhooks.showreleasesscreen.filled(); }},
      {"releases screen", [] { jobs::rg.relscreenwidth = 9000; }, [] { return jobs::rg.relscreenwidth == 0; }},
      {"production report", [] { jobs::prg.prodrepbreakstext = "30"; }, [] { return jobs::prg.prodrepbreakstext.empty(); }},
      {"job tracker", [] { links::jt.jobtrackertoken = "Bearer T0K"; }, [] { return links::jt.jobtrackertoken.empty(); }},
  };
  testsupport::tempdrive drive;
  for (const leftover& c : cases) c.set();
  testsupport::resetglobals();
  for (const leftover& c : cases) EXPECT_TRUE(c.isback()) << c.what << " is not reset";
}

}  // namespace
