// The vertical release view.
#include "jobs/relview.h"

#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "jobs/relscreen.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace jobs {

std::string relviewline(const std::string& title, const std::string& value) {
  std::string line(75, '.');
  // Overwrites in place and cuts at the end, so the line stays 75 characters long.
  const auto put = [&line](std::size_t from, const std::string& text) {
    if (from >= line.size()) return;
    line.replace(from, std::min(text.size(), line.size() - from), text.substr(0, line.size() - from));
  };
  put(0, core::ucase(core::trimvariant(title)));
  // Written second, so a title of more than 17 characters gives way to the value. Title Qty with
  // value 5 gives QTY, 14 dots, 5 and 57 dots.
  put(17, core::ucase(core::trimvariant(value)));
  return line;
}

void relviewvertically(releasescreen& s, int irow) {
  s.skipnextactivate = true;
  std::vector<std::string> lines;
  for (int g = 1; g <= relcolcount; ++g) {
    // Columns beyond the end of hiddencols count as visible.
    if (g < static_cast<int>(s.hiddencols.size()) && s.hiddencols[static_cast<std::size_t>(g)]) continue;
    // Grid row 0 supplies the titles.
    lines.push_back(relviewline(s.zcelltext(0, g), s.zcelltext(irow, g)));
  }
  const std::string path = settings::gs.tempfilepath;
  if (const platform::fileresult r = platform::writelines(path, lines); !r.ok) {
    platform::msgbox("The release could not be written for viewing." + std::string("\r\n\r\n") + r.error,
                     platform::okonly + platform::exclamation, "View Release");
  } else {
    const std::string caption = "View RELEASE " + core::trimvariant(s.zcelltext(irow, 1)) +
                                "   . . . . . .     (Click on X to EXIT) > > > > ";
    // The viewer gets the text read back from the file, so it opens only after the write has
    // succeeded.
    relviewerhook(core::readtextfile(path), caption);
  }
  s.grid.setfocus();
}

void relgrid_RightClick(releasescreen& s, int gcol, int row) {
  // Row 1 shows release topindex, so with topindex 21 row 3 is release 23.
  const int index = s.topindex + row - 1;
  // Rows below the list map to no release (the index is not clamped to the last one).
  if (row >= 1 && row <= s.linesperscreen && index >= 1 && index <= s.n()) {
    relviewvertically(s, row);
    s.zgridclick(gcol, row);
  } else {
    core::playerrorsound();
  }
}

}  // namespace jobs
