/*
 * Stores lambdas in hook variables through which the jobs, releases and detailing screens open one
 * another. A chosen release comes back as trimmed text, and the job number is read from the shared
 * store::stg.curjob once the screen has returned. The hooks do this only after installscreenlinks
 * has run.
 */
#include "jobs/ui/screenlinks.h"

#include <optional>
#include <string>

#include "core/text.h"
#include "data/storestate.h"
#include "detailing/screenhooks.h"
#include "jobs/jobscreen.h"
#include "jobs/jobutility.h"
#include "jobs/relview.h"
#include "jobs/ui/frmJobmaster.h"
#include "jobs/ui/frmRelmaster.h"
#include "printing/ui/frmViewfile.h"

namespace jobs {

void installscreenlinks() {
  // The viewers the jobs and releases screens open.
  jobutilityhooks.showentrytips = [] { printing::frmViewfile::entrytips(); };
  relviewerhook = [](const std::string& text, const std::string& caption) { showreleaseview(text, caption); };
  // An empty string tells the caller that the screen was left without a choice.
  jobscreenhooks.showreleasesscreen = [](jobscreen&) -> std::string {
    std::optional<store::releaserecord> chosen = showreleasesscreen();
    return chosen ? core::trimvariant(chosen->releasenumber) : std::string();
  };
  detailing::screenhooks.shownewrelease = []() -> std::optional<detailing::releasechoice> {
    std::optional<store::releaserecord> chosen = shownewreleasescreen();
    if (!chosen) return std::nullopt;
    detailing::releasechoice choice;
    choice.jobnumber = core::trimvariant(store::stg.curjob.jobnumber);
    choice.releasenumber = core::trimvariant(chosen->releasenumber);
    return choice;
  };
  detailing::screenhooks.showjobsandreleases = []() -> std::optional<detailing::releasechoice> {
    // This shared field carries the choice out of the jobs screen. Without the clearing, a release
    // left from an earlier visit would be returned after a plain close.
    jg.gotolistrelease.clear();
    showjobsscreen();
    if (jg.gotolistrelease.empty()) return std::nullopt;
    detailing::releasechoice choice;
    choice.jobnumber = core::trimvariant(store::stg.curjob.jobnumber);
    choice.releasenumber = jg.gotolistrelease;
    return choice;
  };
}

}  // namespace jobs
