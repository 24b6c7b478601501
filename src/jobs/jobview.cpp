// The vertical job view, the not-available notice and the screen's command table.
#include "jobs/jobview.h"

#include <algorithm>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "jobs/jobpermission.h"
#include "jobs/jobscreen.h"
#include "jobs/jobsort.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "data/settingsstate.h"

namespace jobs {

using settings::gs;

// Shows one job as a dotted list of titles and values, and carries out or declines the screen
// commands that reach this table. A right click checks the row, writes one line per shown column
// to a temporary file, opens the text viewer on it and then runs the ordinary click. The command
// table compares names from top to bottom, and a name that matches nothing ends in a notice.
std::string verticalviewline(const std::string& title, const std::string& value) {
  const bool est = gs.isestimatingmode != 0;
  const std::size_t titlewidth = est ? 21 : 18, valuestart = est ? 22 : 19;
  std::string line(75, '.');
  const std::string t = core::ucase(core::trimvariant(title)).substr(0, titlewidth);
  line.replace(0, t.size(), t);
  std::string v = core::ucase(core::trimvariant(value));
  if (v.size() > 75 - valuestart) v.resize(75 - valuestart);
  line.replace(valuestart, v.size(), v);
  return line;
}

void jobviewvertically(jobscreen& s, std::int32_t row) {
  const platform::gridmodel& g = s.grid();
  const std::vector<int>& hidden = s.hiddencolumns();
  std::vector<std::string> lines;
  // A column's title is read one position higher than its cell, so the loop stops one short of the
  // last header.
  for (int col = 1; col + 1 <= g.maxcols(); ++col) {
    if (std::find(hidden.begin(), hidden.end(), col) != hidden.end()) continue;
    lines.push_back(verticalviewline(g.columnheader(col + 1), s.cell(row, col)));
  }
  const std::string path = gs.tempfilepath;
  const platform::fileresult r = platform::writelines(path, lines);
  if (!r.ok)
    platform::msgbox("The job could not be written for viewing." + std::string("\r\n\r\n") + path + "\r\n" + r.error,
                     platform::okonly + platform::exclamation, "Jobmaster");
  const std::string caption = "View JOB " + core::trimvariant(s.cell(row, 1)) +
                              "   . . . . . .     (Click on X to EXIT) > > > > > ";
  jobscreenhooks.showtextviewer(path, caption);
  s.grid().setfocus();
}

void zgrid_RightClick(jobscreen& s, int col, std::int32_t row) {
  const std::int32_t index = s.zindexforrow(row);
  if (row >= 1 && row <= s.linesperscreen() && index >= 1 && index <= s.n() && s.top() + row - 1 <= s.n()) {
    jobviewvertically(s, row);
    s.zgrid_Click(col, row);
  } else {
    core::playerrorsound();
  }
}

// The command number does not affect the notice; each caller passes its own.
void notavailablenotice(std::int16_t) {
  core::playerrorsound();
  platform::msgbox("This command is not available in TrilkCAD mode", platform::okonly + platform::information,
                   "Command not available in TrilkCAD");
}

void jobviewcommand(jobscreen& s, const std::string& name) {
    const bool est = gs.isestimatingmode != 0;
    if (name == "sort") return replaylastjobsort(s);
    if (name == "Command1" || name == "Command2" || name == "Command3" || name == "Command4")
      return sortbuttonclick(s, name);
    if (name == "cmdTruncatejobmasemptylinesatend") {
      jobmastruncateemptylinesatend(s);
      return s.grid().setfocus();
    }
    // Only gives the focus back to the grid.
    if (name == "cmdGotojobnumber") return s.grid().setfocus();
    if (name == "cmdArchivejobstoorfromdatadrive") {
      notavailablenotice(13);
      // The list returns to its first line, with the cursor on it.
      s.zshowscreen(1);
      s.zactivateindex(1, 1);
      return s.grid().setfocus();
    }
    // The two job buttons are declined only in estimating mode; the floppy command is declined in
    // every mode.
    if (name == "cmdJobandrelstofromfloppyorzip" || (est && (name == "cmdDeletejobs" || name == "cmdSavejobs"))) {
      notavailablenotice(name == "cmdJobandrelstofromfloppyorzip" ? 12 : name == "cmdDeletejobs" ? 9 : 8);
      return s.grid().setfocus();
    }
    // The notice names the button by its caption, or by its control name when the caption is
    // blank.
    const std::string caption = core::trimvariant(s.control(name).caption);
    platform::msgbox("\"" + (caption.empty() ? name : caption) + "\" is not available in this version yet.",
                     platform::okonly + platform::information, "Jobmaster");
}

}  // namespace jobs
