// The job weight report and the release report button.
#include "jobs/reports/jobweight.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "core/files.h"
#include "core/state.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/reports/releasereports.h"
#include "jobs/jobview.h"
#include "jobs/reports/jobreport.h"
#include "lines/reports.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "printing/pages.h"
#include "settings/company.h"
#include "store/barlistfiles.h"
#include "units/sizes.h"

namespace jobs {

namespace {

using settings::gs;

// Tells a failed write to the user and returns false, so the caller can leave out the viewer and
// the printout, which would have no new table to show.
bool showntable(const platform::fileresult& written) {
  if (written) return true;
  platform::msgbox(written.error, platform::okonly + platform::exclamation, "Job Weight Report");
  return false;
}

void showsmallviewer() {
  jobreportshooks.showtotals20viewer();
}

}  // namespace

void cmdJobweight_Click(jobscreen& s) {
  const std::int32_t row = s.activerow();
  if (row < 1 || row > s.linesperscreen()) return;
  std::int32_t index = s.zindexforrow(row);
  // A row below the last job counts as the last job: with 12 jobs, an index of 15 becomes 12. With
  // no jobs the index falls below 1 and the click does nothing.
  if (index > s.n()) index = s.n();
  if (index < 1) return;
  store::stg.curjob = s.joblst[static_cast<std::size_t>(index)];
  const store::jobrecord job = store::stg.curjob;
  if (core::isblanktext(job.jobnumber)) {
    platform::msgbox("No Job selected -- Please click on a job", platform::okonly, "");
    return;
  }
  core::setunitmodesfromjob();
  if (gs.isestimatingmode != 0) {
    // Entry 0 is a placeholder, as in the other line lists, where the loops start at 1.
    std::vector<store::barline> lines(1);
    const std::string path = store::barlistfullpath(core::trimvariant(job.jobnumber));
    const platform::fileresult read = store::readbarlistlines(path, lines);
    if (!read)
      platform::msgbox(read.error, platform::okonly + platform::exclamation, "Job Weight Report");
    else
      (void)showntable(lines::showlinestotals(lines, 0));
    s.grid().setfocus();
    return;
  }
  const std::string mode = core::ucase(core::trimvariant(job.szish));
  bool kg = false;
  // Only a job in size mode "I" with both variant flags off skips the question and is shown in
  // pounds. Otherwise Yes gives kilograms, and the answer holds for the all-jobs table too.
  if (mode != "I" || gs.isvariant101 != 0 || gs.isvariant102 != 0)
    kg = platform::msgbox("Show Kg rather than Lbs", platform::yesno, "Job Weight Report") == platform::resyes;
  const core::flag pounds = core::toflag(!kg);
  const bool hardnames = materials::hashardmetricsizenames() != 0;
  const std::string number = core::trimvariant(job.jobnumber);
  if (!showntable(lines::writeweightbysizetable(job.lbstable, "Job " + number + "  " + core::trimvariant(job.jobname),
                                                pounds, core::toflag(mode == "H" && hardnames)))) {
    s.grid().setfocus();
    return;
  }
  showsmallviewer();
  printing::printtextfile(false, 0, 3, gs.tempfilepath, "Printout 'Wt Per Size' Report For Job " + number, 9999);
  // For this customer a last answer of 0 ends the report after the single job; for others the
  // totals follow regardless of that answer.
  if (core::crg.lastproceedanswer == 0 && settings::iscustomertuvo()) {
    s.grid().setfocus();
    return;
  }
  store::poundstable totals{};
  // Stays true only if each job is in size mode "H". A single job of another mode keeps the hard
  // metric size names off the combined table.
  bool allhard = true;
  for (std::int32_t i = 1; i <= s.n(); ++i) {
    const store::jobrecord& j = s.joblst[static_cast<std::size_t>(i)];
    if (core::ucase(core::trimvariant(j.szish)) != "H") allhard = false;
    for (int r = 1; r <= 20; ++r)
      for (int c = 1; c <= 4; ++c) {
        // Added in 64 bits so the range can be tested before narrowing. A cell at 2147483000 plus
        // 1000 would pass 2147483647, so it stays at 2147483000, while a later, smaller weight may
        // still be added.
        const std::int64_t sum = static_cast<std::int64_t>(totals[r][c]) + j.lbstable[r][c];
        // An addition that would overflow is skipped.
        if (sum >= std::numeric_limits<std::int32_t>::min() && sum <= std::numeric_limits<std::int32_t>::max())
          totals[r][c] = static_cast<std::int32_t>(sum);
      }
  }
  if (showntable(lines::writeweightbysizetable(totals, "**** ALL JOBS **** TOTALS FOLLOW", pounds,
                                               core::toflag(hardnames && allhard)))) {
    showsmallviewer();
    printing::printtextfile(false, 0, 3, gs.tempfilepath, "Printout 'Wt Per Size' Report For ALL Jobs", 9999);
  }
  s.grid().setfocus();
}

void releasereport_Click(jobscreen& s) {
  if (gs.isestimatingmode != 0) {
    notavailablenotice(8);
  } else {
    reports::releaselisting(s);
  }
  s.grid().setfocus();
}

}  // namespace jobs
