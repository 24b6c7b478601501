// The detailing list's comment lines: across the row, joined over several lines on the 11x17
// and 8.5 x 14 lists, and the pictures the 8.5 x 14 list draws from comment lines.
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/pictures.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/surface.h"

namespace printing {

namespace {

// The line selection marks the comment lines of a picture with this.
const std::string picturemarker = "@@ABCWXYZ@@";

bool endswithtwounderscores(const std::string& text) {
  return text.size() >= 3 && text.compare(text.size() - 2, 2, "__") == 0;
}

// A picture line: its side lines, and the picture it names drawn from the misc folder with its
// top at the row. "KEYPLAN.WMF 3X4 @2.5" is 4 inches wide, 3 high, 2.5 from the left edge;
// sizes above 15 are millimetres.
void pictureline(std::string t) {
  dlrowbox(dlloc.currow, 0, dlrun.rightcolumn, true);
  t = core::trimvariant(core::replaceall(t, picturemarker, ""));
  std::size_t p = core::instr(t, ".WMF");
  if (p == 0) p = core::instr(t, ".BMP");
  if (p != 0) {
    const std::string name = core::left(t, static_cast<std::int64_t>(p + 3));
    double left = 0, width = 0, height = 0;
    if (p + 4 < t.size()) {
      std::string rest = core::mid(t, p + 4);
      const std::size_t at = core::instr(rest, "@");
      if (at != 0 && at < rest.size()) left = core::val(core::mid(rest, at + 1));
      rest = core::replaceall(rest, " ", "");
      const std::size_t x = core::instr(rest, "X");
      if (x >= 2 && x < rest.size()) {
        width = core::val(core::mid(rest, x + 1));
        height = core::val(rest);
      }
    }
    if (width > 15 || height > 15) {
      left *= 0.03937;
      width *= 0.03937;
      height *= 0.03937;
    }
    // The name comes from the list's text: it may only name a file of the misc folder.
    const std::string path = settings::gs.miscfolder + name;
    if (platform::issafefilename(name) && platform::fileexists(path)) {
      auto pic = platform::loadpicture(path);
      if (pic) {
        const bool sized = width > 0 && height > 0;
        vsprinter().drawpicture(pic, left * 1440, dlloc.currow * 180.0, sized ? width * 1440 : 0,
                                sized ? height * 1440 : 0);
      }
    }
  }
  dlline.rownotes.clear();
  dlnextline();
}

// Joins the comment lines that follow a comment ending in "__": at most 4 lines to a row on
// the 11x17 list, 3 on the 8.5 x 14 list; lineindex ends on the last line joined.
void joinfollowinglines() {
  const int most = dlis11x17() ? 4 : 3;
  int joined = 1;
  auto& lines = dlloc.printlines;
  while (static_cast<std::size_t>(dlloc.lineindex) + 1 < lines.size()) {
    const store::barline& next = lines[static_cast<std::size_t>(dlloc.lineindex) + 1];
    if (!functions::iscommentline(next)) break;
    std::string n = core::trimvariant(next.commentexpanded);
    ++dlloc.lineindex;
    ++dlloc.joinedlines;
    if (endswithtwounderscores(n)) {
      n.resize(n.size() - 2);
      dlline.rownotes += " " + n;
      if (++joined >= most) break;
    } else {
      dlline.rownotes += " " + n;
      break;
    }
  }
}

}  // namespace

void dlprintcommentline() {
  const store::barline& line = dlloc.printlines.at(static_cast<std::size_t>(dlloc.lineindex));
  const bool tabloid = dlis11x17(), legal = dlis85x14();
  dlloc.currow = dllinerow();

  if (legal) {
    const std::string t = core::ucase(core::trimvariant(line.commentexpanded));
    if (t.find(picturemarker) != std::string::npos) {
      pictureline(t);
      return;
    }
  }

  dlrowboxfull(dlloc.currow, 0, dlrun.rightcolumn);
  dlline.rownotes = line.commentexpanded;
  if (!tabloid && !legal) {
    dltextcell(dlline.rownotes, 2, dlloc.currow, false);
    dlcopycell(dlline.rownotes, 1, true);
    dlline.rownotes.clear();
    dlnextline();
    return;
  }

  const std::string c = core::trimvariant(dlline.rownotes);
  if (endswithtwounderscores(c) && c[c.size() - 3] != '_') {
    dlline.rownotes = c.substr(0, c.size() - 2);
    joinfollowinglines();
  }

  dlsetcolumns();
  if (legal) dlloc.columnx[19] = settings::gs.parmsline315 * 10 + 8;
  dltextcell(dlline.rownotes, dlloc.columnx[19], dlloc.currow, false);
  dlline.rownotes.clear();
  dlrowoutput();
}

}  // namespace printing
