// The row of a line once its cells are filled: printed, ruled, counted, and followed by the
// notes that did not fit in it.
#include "functions/engine/functioncodes.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlstate.h"

namespace printing {

void dlrowoutput() {
  const store::barline& line = dlloc.printlines.at(static_cast<std::size_t>(dlloc.lineindex));
  dlloc.currow = dllinerow();
  if (dlrun.isironlist) {
    dlironlistline();
    return;
  }
  if (functions::iscommentline(line) && dlis85x14()) {
    // The comment itself is printed already: only the ITEM number, no rulings.
    dlline.onlycolumn = 18;
    dlprintrow();
  } else {
    dlline.onlycolumn = 0;
    dlprintrow();
    dllinebox(dlloc.currow, 0, dlrun.rightcolumn, dlloc.notesindims != 0);
  }
  dlnextline();

  if (dlloc.notesnextline && !dliscutsheet() && !dlis11x17() && !dlis85x14()) {
    dlloc.notesnextline = 0;
    dlloc.currow = dllinerow();
    dlrowboxfull(dlloc.currow, 0, dlrun.rightcolumn);
    if (dlline.deferrednotes.size() > 20)
      dltextcell(dlline.deferrednotes, dlrun.rightcolumn, dlloc.currow, true);
    else
      dltextcell(dlline.deferrednotes, dlloc.notescolumn, dlloc.currow, false);
    dlcopycell(dlline.deferrednotes, 13, true);
    dlnextline();
  }
}

}  // namespace printing
