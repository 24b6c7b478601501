// One reset for the whole program's state: a test leaves behind whatever it set in any library,
// and resetglobals (every tempdrive's start and end) puts each library back, so no suite resets
// another library by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bending/lengths/linelengths.h"
#include "bending/types/state.h"
#include "cad/connect/connection.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/companion.h"
#include "cad/drawing/rangelabels.h"
#include "core/files.h"
#include "core/state.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/editing/codeqty.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/menus/menus.h"
#include "functions/engine/state.h"
#include "jobs/jobscreen.h"
#include "jobs/relstate.h"
#include "jobs/reports/production.h"
#include "links/jobtracker.h"
#include "printing/barlist/barlist.h"
#include "printing/pages.h"
#include "settings/parms.h"
#include "store/hooks.h"
#include "support/tempdrive.h"
#include "units/bendseqfields.h"

namespace {

// A row of the table that the test below walks: one piece of global state, how to disturb it and
// how to tell that it is back. The test disturbs each row's state, calls resetglobals once and
// then asks each row in turn. The two functions of a row share no data except the global they both
// touch, so a new piece of state needs only a new row here.
struct leftover {
  // Printed when the row fails, so it has to tell the rows apart; several libraries have one row
  // for their values and another for their hooks.
  const char* what;
  // Must leave a value that isback refuses. If it set the starting value, the row would pass even
  // with no reset at all.
  std::function<void()> set;
  // Compares with the starting value, which is not always zero or empty: printtoprow goes from 40
  // back to 13, callouts from 9 entries to 2, activecontrol from lstMats to zgrid, and
  // deductionengine from null to the address of developedlength.
  std::function<bool()> isback;
};

TEST(programstate, resetglobalsPutsEveryLibraryBack) {
  // The lambdas capture nothing and reach the globals by name, so building the table changes no
  // state; that happens only when set is called. A hook row assigns a callable that is never run,
  // as only filled() is asked.
  const std::vector<leftover> cases = {
      {"settings", [] { settings::gs.isjobtrackerusing = -1; }, [] { return settings::gs.isjobtrackerusing == 0; }},
      {"settings' parms state", [] { settings::ps.parmschanged = -1; }, [] { return settings::ps.parmschanged == 0; }},
      {"store", [] { store::stg.curjob.jobnumber = "4711"; }, [] { return store::stg.curjob.jobnumber != "4711"; }},
      {"store seams", [] { store::storehooks.showproductionreportscreen = [] {}; },
       [] { return !store::storehooks.showproductionreportscreen.filled(); }},
      {"materials", [] { materials::mg.materialcount = 7; }, [] { return materials::mg.materialcount == 0; }},
      {"printing", [] { printing::printtoprow = 40; }, [] { return printing::printtoprow == 13; }},
      {"printing seams", [] { printing::barlisthooks.choicesdialog = [](printing::blinputsbox&) {}; },
       [] { return !printing::barlisthooks.choicesdialog.filled(); }},
      {"jobs screen", [] { jobs::jg.lastjobsort = 41; }, [] { return jobs::jg.lastjobsort == 0; }},
      {"jobs seams", [] { jobs::jobscreenhooks.showreleasesscreen = [](jobs::jobscreen&) { return std::string(); }; },
       [] { return !jobs::jobscreenhooks.showreleasesscreen.filled(); }},
      {"releases screen", [] { jobs::rg.relscreenwidth = 9000; }, [] { return jobs::rg.relscreenwidth == 0; }},
      {"production report", [] { jobs::prg.prodrepbreakstext = "30"; }, [] { return jobs::prg.prodrepbreakstext.empty(); }},
      {"job tracker", [] { links::jt.jobtrackertoken = "Bearer T0K"; }, [] { return links::jt.jobtrackertoken.empty(); }},
      {"detailing grid",
       [] {
         // Thirty lines here, against the single line that n() must report after the reset.
         int count = 30;
         detailing::resetarraytotallines(count);
         // The limits are raised before the active cell is placed, so that row 12, column 20 lies
         // within the 25 rows and 44 columns.
         detailing::dg.zgrid.setmaxrows(25);
         detailing::dg.zgrid.setmaxcols(44);
         detailing::dg.zgrid.setactivecell(12, 20);
         detailing::dg.lenmodereversed = -1;
       },
       [] {
         // Grid positions start at 1, so a grid put back has cell 1, 1 active, not 0, 0.
         return detailing::dg.n() == 1 && detailing::dg.zgrid.activerow() == 1 && detailing::dg.zgrid.activecol() == 1 &&
                detailing::dg.lenmodereversed == 0;
       }},
      {"detailing keys and clicks", [] { detailing::ag.activecontrol = "lstMats"; },
       [] { return detailing::ag.activecontrol == "zgrid"; }},
      {"detailing line editing", [] { detailing::eds.releasechanged = -1; }, [] { return detailing::eds.releasechanged == 0; }},
      {"detailing code and qty", [] { detailing::cq.oldqty = 9; }, [] { return detailing::cq.oldqty == 0; }},
      {"detailing function grid", [] { detailing::fcg.lstvisible = true; }, [] { return !detailing::fcg.lstvisible; }},
      {"detailing dimension grid", [] { detailing::dd.activeindex = 4; }, [] { return detailing::dd.activeindex == 0; }},
      {"detailing list choices", [] { detailing::dlc.islabellist = -1; }, [] { return detailing::dlc.islabellist == 0; }},
      {"core", [] { core::crg.displayboxtext = "Saved"; }, [] { return core::crg.displayboxtext.empty(); }},
      {"core's loaded forms", [] { core::loadedformnames = [] { return std::vector<std::string>{"CADfrmBarlst"}; }; },
       [] { return !core::loadedformnames.filled(); }},
      {"the saved unit of field texts", [] { core::savedimperiallengths = core::flagtrue; },
       [] { return core::savedimperiallengths == core::flagfalse; }},
      {"functions", [] { functions::fg.pickedfunctioncode = 12; }, [] { return functions::fg.pickedfunctioncode == 0; }},
      {"bending", [] { bending::bs.isimperialfieldtexts = -1; }, [] { return bending::bs.isimperialfieldtexts == 0; }},
      {"the deduction engine", [] { bending::deductionengine = nullptr; },
       [] { return bending::deductionengine == &bending::developedlength; }},
      {"drawing preferences", [] { cad::cg.cadtextwidthfactor = 0.9f; }, [] { return cad::cg == cad::cadglobals{}; }},
      {"drawing connection", [] { cad::cn.classname = "ICAD.Application"; }, [] { return cad::cn.classname.empty(); }},
      {"callouts", [] { cad::ca.callouts.resize(9); }, [] { return cad::ca.callouts.size() == 2; }},
      {"range labels", [] { cad::rl.pendingrangelabel = "MK A1"; }, [] { return cad::rl.pendingrangelabel.empty(); }},
  };
  // Stands before the sets because its own start resets too: built after them, it would put the
  // state back before the call under test. Its end cleans up even when a row fails.
  testsupport::tempdrive drive;
  // Everything is disturbed before the single reset, so the reset has to cope with all of it at
  // once, the null deductionengine included.
  for (const leftover& c : cases) c.set();
  // Called outright because the drive's closing reset runs only after the checks below.
  testsupport::resetglobals();
  // EXPECT rather than ASSERT, so one run names every row that was not put back.
  for (const leftover& c : cases) EXPECT_TRUE(c.isback()) << c.what << " is not reset";
}

}  // namespace
