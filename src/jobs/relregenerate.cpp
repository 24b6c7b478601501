// Regenerating a job's release list from its bar list files.
#include "jobs/relregenerate.h"

#include <string>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "jobs/relscreen.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/records.h"

namespace jobs {

void cmdRegeneraterelfile_Click(releasescreen& s) {
  const std::string crlf = "\r\n";
  const std::string job = s.jobnumber();
  const int style = platform::yesno + platform::question + platform::defaultbutton2;
  const std::string title = "Regenerate Releases File";
  const std::string text = "This will ERASE your current releases file and Regenerate" + crlf +
                           "the release screen from those Barlist files (.DAT)" + crlf +
                           "which exist in your data directory (line 2, setup preferences)" + crlf + crlf +
                           "The files which will be included are only those that start with: " + job + crlf +
                           "If you have any doubts about this procedure, DO NOT PROCEED - Call First!!" + crlf + crlf +
                           "Are you sure you want to Regenerate the Release File?";
  // The second button is the default, so pressing Enter by habit answers No.
  if (platform::msgbox(text, style, title) != platform::resyes) return s.grid.setfocus();
  if (platform::msgbox("Are you sure you are sure? ", style, title) != platform::resyes) return s.grid.setfocus();
  std::string why;
  if (!store::issafenumberforpath(job, why)) {
    // The job number becomes part of a file pattern: one holding wildcards would take in the
    // lists of other jobs.
    platform::msgbox(why, platform::okonly + platform::exclamation, title);
    return s.grid.setfocus();
  }
  platform::ui().hourglass(true);
  s.rellstchanged = true;
  std::vector<std::string> names;
  // The hyphen after the job number keeps longer numbers out: for job 1234 the pattern takes
  // 1234-5.DAT but not 12345-1.DAT.
  core::listfiles(settings::gs.datadrive + "\\TRILK97\\DATA\\BARLISTS\\" + job + "-*.DAT", names);
  int counted = 0;
  std::vector<std::string> unread;
  // Names count from 1 here; element 0 is passed over.
  for (std::size_t i = 1; i < names.size(); ++i) {
    const std::string rest = core::replaceall(core::ucase(names[i]), ".DAT", "");
    if (core::isblanktext(rest)) continue;
    const std::string clean = core::validfilename(rest);
    const std::string path = store::barlistfullpath(clean);
    // Cleaning can change the name, so the path built from it is checked again before the header
    // is read.
    if (clean.empty() || path.empty() || !platform::fileexists(path)) continue;
    store::jobrecord jobread;
    store::releaserecord rel;
    if (auto r = store::readbarlistheader(clean, jobread, rel); !r.ok) {
      // A header that cannot be read gives no release: a blank or partial one would be saved.
      unread.push_back(r.error);
      continue;
    }
    ++counted;
    // The old list is dropped only once a first header has been read, so when none can be read the
    // screen keeps its releases. Element 0 stays a blank record because releases count from 1:
    // with three files and the second unreadable, the other two land at 1 and 2.
    if (counted == 1) s.rellst.assign(1, store::releaserecord{});
    s.rellst.push_back(rel);
  }
  platform::ui().hourglass(false);
  core::waitseconds(0.1f);
  core::playdonesound();
  // Failures are gathered and told in one box after the loop, so one bad list does not stop the
  // others.
  if (!unread.empty()) {
    std::string list = "These bar lists could not be read and are not in the regenerated list:" + crlf;
    for (const std::string& u : unread) list += crlf + u;
    platform::msgbox(list, platform::okonly + platform::exclamation, title);
  }
  // The new list can be shorter or longer than the one shown, so the last used line is found
  // afresh before the screen is drawn.
  int last = static_cast<int>(store::lastusedreleaseline(s.rellst));
  s.resetarraytotallines(last);
  s.zshowscreen(1);
  s.grid.setfocus();
}

}  // namespace jobs
