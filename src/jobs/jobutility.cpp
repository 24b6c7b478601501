// The jobs screen's utility buttons and the install that puts them before the other commands.
#include "jobs/jobutility.h"

#include "jobs/estimating/weightsummaries.h"
#include "jobs/reports/jobreport.h"
#include "jobs/reports/releasereports.h"

#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobimport.h"
#include "jobs/jobscreen.h"
#include "jobs/jobview.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"

namespace jobs {

using settings::gs;

namespace {

// The job of the grid's active row; nullptr when the row shows none.
const store::jobrecord* selectedjob(jobscreen& s) {
  // The active row counts from the top of the screen, so it is turned into a list line before use,
  // and both are range-checked. The pointer leads into s.joblst itself: copy the record before
  // anything that may reload or resize the list.
  const std::int32_t row = s.activerow();
  if (row < 1 || row > s.linesperscreen()) return nullptr;
  const std::int32_t index = s.zindexforrow(row);
  if (index < 1 || index > s.n()) return nullptr;
  return &s.joblst[static_cast<std::size_t>(index)];
}

bool zulrunning = false;

}  // namespace

void cmdDeletejobs_Click(jobscreen& s) {
  if (gs.isestimatingmode) {
    notavailablenotice(9);
    return s.grid().setfocus();
  }
  // The number is handed to the pricing screen through this shared field. Clearing it first means
  // a row without a job opens the screen with no number, and clearing it afterwards keeps it from
  // reaching a later call.
  materials::mg.unitpricingjobnumber.clear();
  if (const store::jobrecord* job = selectedjob(s)) {
    store::stg.curjob = *job;
    if (!core::isblanktext(store::stg.curjob.jobnumber)) {
      // Only the copy in curjob is upper-cased; the record in the screen's list keeps its
      // spelling.
      store::stg.curjob.jobnumber = core::ucase(store::stg.curjob.jobnumber);
      materials::mg.unitpricingjobnumber = core::trimvariant(store::stg.curjob.jobnumber);
    }
  }
  if (materials::materialshooks.showunitpricingscreen) materials::materialshooks.showunitpricingscreen();
  materials::mg.unitpricingjobnumber.clear();
  s.grid().setfocus();
}

void cmdZULprogram_Click(jobscreen& s) {
  // The flag stops a second call that arrives while this one is still at work, for instance behind
  // a message box. Every path below must reach the end, where the flag and the button are
  // restored.
  if (zulrunning) return;
  zulrunning = true;
  s.control("cmdZULprogram").enabled = false;
  const std::string program = gs.programdrive + "\\trilk97\\zul.exe";
  if (!platform::fileexists(program)) {
    core::playerrorsound();
  } else if (const store::jobrecord* job = selectedjob(s)) {
    const std::string number = core::trimvariant(job->jobnumber);
    std::string why;
    if (number.empty()) {
      // The number becomes part of a file path, so an empty one or one that issafenumberforpath
      // refuses ends here, before any file is written.
      core::playerrorsound();
    } else if (!store::issafenumberforpath(number, why)) {
      core::playerrorsound();
      platform::msgbox(why, platform::okonly + platform::exclamation, "ZUL Program");
    } else {
      const store::jobrecord record = *job;
      const std::string last = core::pathondrivec(gs.miscfolder + "lastZUL.TXT");
      platform::fileresult r = platform::writelines(last, {number});
      const std::string list = store::zulbarlistpath(number);
      // An empty list is created only when the job has none, so lines already entered stay. The
      // header is then written in either case. Each step runs only if the one before succeeded,
      // and the first failure is the one reported.
      if (r.ok && !platform::fileexists(list)) r = store::writebarlistlines(list, std::vector<store::barline>(2));
      if (r.ok) r = store::writebarlistheader(list, record, store::releaserecord{});
      std::string error;
      bool bad = !r.ok;
      if (!bad) {
        bool ok = false;
        const std::string host = platform::hostpath(program, &ok);
        bad = !ok || !platform::launchprogram(host, {}, &error);
        if (bad) r = platform::fileresult::failure("The program " + program + " could not be started. " + error);
      }
      if (bad) platform::msgbox(r.error, platform::okonly + platform::exclamation, "ZUL Program");
    }
  }
  s.grid().setfocus();
  zulrunning = false;
  // The button stays disabled for another second after the start.
  core::waitseconds(1);
  s.control("cmdZULprogram").enabled = true;
}

void cmdEntrytips_Click(jobscreen& s) {
  jobutilityhooks.showentrytips();
  s.grid().setfocus();
}

void jobscreencommand(jobscreen& s, const std::string& name) {
    // The weight summaries and the reports take their buttons first.
    if (estimating::estimatingcommand(s, name)) return;
    // Reached only by names the weight summaries did not take, and before the reports look at
    // them.
    resetmillcutlink();
    if (reportscommand(s, name)) return;
    if (reports::reportscommand2(s, name)) return;
    if (name == "cmdImportmergedatdetfiles") return cmdImportmergedatdetfiles_Click(s);
    if (name == "cmdDeletejobs") return cmdDeletejobs_Click(s);
    if (name == "cmdZULprogram") return cmdZULprogram_Click(s);
    if (name == "cmdEntrytips") return cmdEntrytips_Click(s);
    // Ends here without doing anything; passed on, it would bring up the notice for unavailable
    // commands.
    if (name == "cmdEzentry") return;
    jobviewcommand(s, name);
}

}  // namespace jobs
