// The detailing list's line printer: which lines it passes over, the kinds of line it tells
// apart, and the lines that carry only a note (note-only, function and accessory lines).
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/engine/functioncodes.h"
#include "lines/compare.h"
#include "materials/materials.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/surface.h"

namespace printing {

namespace {

store::barline& currentline() { return dlloc.printlines.at(static_cast<std::size_t>(dlloc.lineindex)); }

// A boxed row across the list holding the text two tenths into it.
void fullwidthnote(const std::string& text) {
  dlloc.currow = dllinerow();
  dlrowboxfull(dlloc.currow, 0, dlrun.rightcolumn);
  dltextcell(text, 2, dlloc.currow, false);
  dlcopycell(text, 1, true);
}

// A line that holds nothing but its note.
void noteonlyline(store::barline& line) {
  dlloc.currow = dllinerow();
  dlrowboxfull(dlloc.currow, 0, dlrun.rightcolumn);
  dlline.rownotes = core::trimrightnulsandblanks(line.comment);
  if (dlis11x17() || dlis85x14()) {
    dlsetcolumns();
    dltextcell(dlline.rownotes, dlloc.columnx[19], dlloc.currow, false);
    dlline.rownotes.clear();
    dlrowoutput();
    return;
  }
  const double width = vsprinter().textwidth(dlline.rownotes) / 144;
  if (width < dlrun.rightcolumn - dlloc.notescolumn)
    dltextcell(dlline.rownotes, dlloc.notescolumn, dlloc.currow, false);
  else
    dltextcell(dlline.rownotes, dlrun.rightcolumn - 1, dlloc.currow, true);
  dlcopycell(dlline.rownotes, 13, true);
  dlline.rownotes.clear();
  dlnextline();
}

// The iron list prints its bent bars in the first pass and its straight bars in the second;
// lines marked XR and empty ones are never printed.
bool ironlistpassesover(const store::barline& line) {
  if (line.comment.find("XR") != std::string::npos) return true;
  const bool bent = bending::linehasbendtype(line);
  if (dlloc.ironfirstpass ? !bent : bent) return true;
  if (line.qty < 1 || line.taglen < 1) return true;
  return core::ucase(core::left(line.comment, 2)) == "XR";
}

}  // namespace

std::int16_t dllinerow() {
  return static_cast<std::int16_t>(core::roundhalfeven(dlrun.toprow + 2 + 2.0 * dlrun.pagelinecount));
}

void dlclearrowcells(std::int16_t last) {
  for (auto& c : dlloc.rowcells) c.clear();
  dlline.rowcellslast = last;
}

void dlcopycell(const std::string& text, std::int16_t cell, bool endofline) {
  dltextcopycell(dlloc.textcopy, text, cell, endofline);
}

void resetdllines() { dlline = detailinglistlinelocals{}; }

void dlprintline() {
  const auto& gs = settings::gs;
  if (dlloc.lineindex < 1 || static_cast<std::size_t>(dlloc.lineindex) >= dlloc.printlines.size()) return;
  store::barline& line = currentline();
  const bool tabloid = dlis11x17(), legal = dlis85x14();

  if (dlrun.isironlist && ironlistpassesover(line)) return;
  if (gs.parmsline575 && functions::linehasfunctioncode(line) && !functions::iscommentline(line)) {
    ++dlloc.skippedlines;
    return;
  }

  if (dliscutsheet() && gs.parmsline360) {
    dlclearrowcells(18);
    dlloc.rowcells[18] = core::numtext(line.line);
  } else if (tabloid || legal) {
    dlclearrowcells(20);
    dlloc.rowcells[18] = core::numtext(dlloc.lineindex);
  }

  if (dlrun.isironlist || dlchoices.isbendingdetails) {
    dlbarlinecells();
    return;
  }
  if (dlchoices.islabellist || dlchoices.isvarystrbarslist) {
    if (functions::iscommentline(line)) dlprintcommentline();
    else dlbarlinecells();
    return;
  }

  const std::int16_t carets = static_cast<std::int16_t>(core::countoccurrences(line.commentexpanded, "^") +
                                                        core::countoccurrences(line.comment, "^"));
  if (lines::stripcarets(line)) {
    dlloc.currow = dllinerow();
    dlrevisionmark(dlloc.currow, carets);
  }
  if (lines::isblankexceptnote(line)) {
    noteonlyline(line);
    return;
  }
  if (functions::iscommentline(line)) {
    dlprintcommentline();
    return;
  }

  dlline.rownotes = core::trimrightnulsandblanks(line.comment);
  line.comment = std::string(line.comment.size(), ' ');
  if (!core::isnoneorblank(line.code)) {
    fullwidthnote(dlline.rownotes);
    dlline.rownotes.clear();
    dlnextline();
    return;
  }
  if (materials::isaccessoryline(static_cast<const store::barline&>(line))) {
    dlloc.currow = dllinerow();
    dlrowboxfull(dlloc.currow, 0, dlrun.rightcolumn);
    core::flag showweight = -1;
    const std::string text =
        materials::accessoriesweighttext(line, dlrun.convertlengths ? 0 : -1, showweight, 0);
    dltextcell(text, 2, dlloc.currow, false);
    dlcopycell(text, 1, true);
    dlnextline();
    return;
  }

  // Where the bar line's notes go: over the last dimension columns when the bar has none of
  // J, O, H, K (and always on the large lists), else on a line of their own under the row.
  dlloc.notesindims = 0;
  if (!dlline.rownotes.empty()) {
    if (!bending::hasdimsjohk(line) || tabloid || legal) {
      dlloc.notesindims = -1;
    } else {
      dlloc.notesnextline = -1;
      dlline.deferrednotes = dlline.rownotes;
      dlline.rownotes.clear();
    }
  }
  dlbarlinecells();
}

}  // namespace printing
