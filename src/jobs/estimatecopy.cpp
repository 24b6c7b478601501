// Copying and deleting estimates.
#include "jobs/estimatecopy.h"

#include <algorithm>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "jobs/freespace.h"
#include "jobs/jobscreen.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/renumber.h"

namespace jobs {

namespace {

const std::string crlf = "\r\n";

// Line numbers count from 1 to s.n(). Both public functions call this before they index joblst,
// and a refusal has already been shown to the user.
bool validrange(const jobscreen& s, std::int32_t first, std::int32_t last, const std::string& title) {
  if (first >= 1 && last >= first && last <= s.n()) return true;
  platform::msgbox("Invalid Line Numbers" + core::numstr(first) + " thru" + core::numstr(last), platform::okonly, title);
  return false;
}

}  // namespace

// Works in two passes: the files are gathered and their sizes added up first, so the space check
// covers the whole range before anything is written.
void Copyestimatestofloppy(jobscreen& s, std::int32_t first, std::int32_t last, const std::string& drive) {
  const std::string title = "Copy To USB Flash Drive";
  if (!validrange(s, first, last, title)) return;
  // Accepts the letter with or without a colon and in either case: e: becomes E.
  const std::string D = core::ucase(core::trimvariant(core::replaceall(drive, ":", "")));
  if (D.size() != 1 || std::string("ABDEFGH").find(D[0]) == std::string::npos) {
    platform::msgbox(D + " is an Invalid Drive. Must cancel.", platform::okonly, "");
    return;
  }
  platform::msgbox("Insert USB Flash Drive into Drive " + D, platform::okonly, title);

  struct item {
    std::string job, from, to;
  };
  std::vector<item> items;
  std::int64_t total = 0;
  for (std::int32_t i = first; i <= last; ++i) {
    const std::string job = core::trimvariant(s.joblst[static_cast<std::size_t>(i)].jobnumber);
    // Blank lines and jobs without a list file are passed over silently, so the count shown at the
    // end can be smaller than the range.
    if (job.empty()) continue;
    const std::string from = store::barlistfullpath(job);  // "" for a number that is no file name
    if (from.empty() || !platform::fileexists(from)) continue;
    // The drive's current folder is its top on a freshly inserted drive.
    items.push_back({job, from, D + ":\\" + store::filenamefrompath(from)});
    // A file whose length cannot be read adds nothing to the total.
    total += platform::filelength(from).value_or(0);
  }
  if (!freespaceallowscopy(D, total, title)) return;
  platform::ui().hourglass(true);
  int copied = 0;
  for (const item& it : items) {
    // Repeats the same file until it is copied or the user gives up. Files copied earlier stay on
    // the drive after a cancel, and the message gives their number.
    for (;;) {
      const platform::fileresult r = platform::copyfile(it.from, it.to, false);
      if (r.ok) {
        ++copied;
        break;
      }
      // A partly written list is not left on the drive.
      if (platform::fileexists(it.to)) (void)platform::deletefile(it.to);
      if (platform::msgbox("Error saving ESTIMATE " + it.job + " (try a new disk?)", platform::retrycancel,
                           "Saving Estimates To USB Flash Drive") != platform::resretry) {
        // The hourglass must be switched off on this way out as well as after the loop.
        platform::ui().hourglass(false);
        platform::msgbox("Estimates copied to Drive " + D + ":" + core::numstr(copied) + crlf + crlf +
                             "The copy was cancelled.",
                         platform::okonly + platform::exclamation, title);
        return;
      }
    }
  }
  platform::ui().hourglass(false);
  platform::msgbox("Estimates copied to Drive " + D + ":" + core::numstr(copied), platform::okonly, title);
}

void Deleteestimates(jobscreen& s, std::int32_t first, std::int32_t last) {
  if (!validrange(s, first, last, "Delete Estimates")) return;
  // Runs from the bottom up so that removing a line does not shift those still to be visited: in 3
  // to 5, deleting 5 leaves 3 and 4 in place.
  for (std::int32_t i = last; i >= first; --i) {
    // The list can shrink during the loop, so the count is read again before indexing.
    if (i > s.n()) continue;
    const std::string job = core::trimvariant(s.joblst[static_cast<std::size_t>(i)].jobnumber);
    if (job.empty()) continue;
    // Each estimate is confirmed separately with No as the default; refusing one moves on to the
    // next.
    if (platform::msgbox("Are you SURE", platform::yesno + platform::question + platform::defaultbutton2,
                         "Delete Estimating Job " + job + " , Estimating List and Pricing?") != platform::resyes)
      continue;
    // Its line in the estimating jobs file goes in the same move where this station may write it.
    if (!store::deleteestimatefiles(job, !settings::gs.ismultiuser || jg.hasjobfilelock)) {
      // The line stays while files of the estimate remain, so it can be deleted again.
      platform::msgbox("The files of estimate " + job + " could not all be deleted; its line stays.",
                       platform::okonly + platform::exclamation, "Delete Estimates");
      continue;
    }
    // The line leaves the screen list only after its files are gone. The view is then set from the
    // line above, but never below 1, and redrawn before a row is activated.
    s.deletearraylines(i, i);
    s.vsbCurrenttopindex_Change(s.ztopindexfor(std::max(i - 1, 1)));
    s.zshowscreen(s.top());
    s.zactivaterowcol(s.zrowforindex(i), 1);
  }
}

}  // namespace jobs
