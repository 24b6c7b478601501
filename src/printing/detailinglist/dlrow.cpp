// One row of the detailing list (the column heads or a line) and the extra item beside it.
#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "lines/relfield.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlloop.h"
#include "printing/detailinglist/dlstate.h"

namespace printing {

namespace {

std::string& cell(int k) { return dlloc.rowcells[static_cast<std::size_t>(k)]; }

bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }

// The bar line being printed, or null when lineindex names none (the column-head row of an
// empty list).
const store::barline* currentline() {
  const auto& lines = dlloc.printlines;
  if (dlloc.lineindex < 1 || static_cast<std::size_t>(dlloc.lineindex) >= lines.size()) return nullptr;
  return &lines[static_cast<std::size_t>(dlloc.lineindex)];
}

// A number turned upwards in the left margin, 1.2 rows below the row.
void marginnumber(const std::string& text) {
  dlbendcell(text, 0.1, dlloc.currow + 1.2, false, false, false, 900, 6.5, true);
}

// The cut sheet's multiplier begins no nearer the table's left border than this (tenths).
constexpr double multiplierleast = 0.4;

}  // namespace

void dlprintrow() {
  const auto& gs = settings::gs;
  const bool cut = dliscutsheet(), tabloid = dlis11x17(), legal = dlis85x14();
  const int last = dlline.rowcellslast;
  dlloc.columnx.fill(0);
  dlloc.columnright.fill(0);
  dlsetcolumns();

  if (dlrun.isironlist) {
    for (int k = 4; k <= last; ++k) cell(k).clear();
    if (same(cell(1), "0")) cell(1).clear();
  }
  if (dlchoices.isbendingdetails) {
    cell(0).clear();
    cell(1).clear();
  }
  if (legal && !(same(cell(1), "Wt") && dlrun.printweightcolumn)) cell(1).clear();

  if (gs.parmsline590 && dlrun.isportrait && !dlchoices.islabellist && !same(cell(1), "QTY"))
    marginnumber(core::numtext(dlloc.lineindex));
  if (cut && gs.parmsline360 && last >= 18) {
    marginnumber(core::trimvariant(cell(18)));
    cell(18).clear();
  }

  for (int k = 0; k <= last; ++k) {
    if (legal && dlline.onlycolumn >= 1 && k != dlline.onlycolumn && k != 18) continue;
    if (dlchoices.isvarystrbarslist && k == 4) return;
    if (dlchoices.islabellist) {
      if (gs.parmsline501) {
        if (k == 6 && dlrun.labellistnonotes) continue;
        if (k == 8) return;
      } else if (k == 7 || (k == 6 && dlrun.labellistnonotes)) {
        return;
      }
    }
    const std::string text = cell(k);
    if (core::isblanktext(text)) continue;

    if (gs.parmsline192) {
      if (k == 0 && (cut || tabloid || legal)) {
        double width = 0.4, shift = 0;
        if (text.size() >= 4) {
          width = 0.6;
          shift = legal ? -0.2 : -0.1;
        }
        if (dlloc.currow >= (legal ? 12 : 8)) dlcirclevalue(dlloc.currow, width, shift);
      } else if (k == 1 && dlchoices.islabellist && !same(text, "LABEL")) {
        dlcirclevalue(dlloc.currow, 0.55, 0);
      }
    }

    double x = dlloc.columnx[static_cast<std::size_t>(k)];
    if (k == 0 && ((cut && gs.parmsline192 && text.size() < 4) || tabloid)) {
      switch (core::trimvariant(text).size()) {
        case 3: x -= 0.3; break;
        case 2: x -= 0.7; break;
        case 1: x -= 1.1; break;
        default: break;
      }
    }
    if (k == 0 && cut && dlloc.columnright[0] && dlloc.columnright[1] && core::left(core::trimvariant(text), 1) == "x") {
      // The multiplier shares the quantity's column: written close ("x2"), it ends a blank's
      // width before the quantity's first digit, and is made smaller where the column has no
      // room left of that for it.
      const std::string compact = "x" + core::trimvariant(core::trimvariant(text).substr(1));
      const std::string quantity = core::trimvariant(cell(1));
      if (!quantity.empty()) x = std::min(x, dlloc.columnx[1] - dltextwidth(quantity) - dltextwidth(" "));
      dltextcellfit(compact, x, dlloc.currow, true, std::max(0.5, x - multiplierleast));
      dlcopycell(text, static_cast<std::int16_t>(k), false);
      continue;
    }
    if (k >= 6 && k <= 16 && dlloc.columnright[static_cast<std::size_t>(k)]) {
      // A dimension wider than its column ("42 trn") is set smaller so that it stays clear
      // of the rule before it.
      const double rule = dlruleleftof(x, dlloc.currow);
      const double room = rule > 0 ? x - rule - 0.5 : 0;
      if (room > 0 && dltextwidth(text) > room) {
        dltextcellfit(text, x, dlloc.currow, true, room);
        dlcopycell(text, static_cast<std::int16_t>(k), false);
        continue;
      }
    }
    dltextcell(text, x, dlloc.currow, dlloc.columnright[static_cast<std::size_t>(k)] != 0);
    dlcopycell(text, static_cast<std::int16_t>(k), false);
  }

  if (dlline.onlycolumn >= 1) dlline.rownotes.clear();
  if (tabloid || legal) {
    dlsetcolumns();
    const double x19 = dlloc.columnx[19];
    const double width = legal ? dlrun.rightcolumn - x19 : dlloc.columnx[17] - x19 - 10;
    dltextcellfit(dlline.rownotes, x19, dlloc.currow, false, width);
  } else {
    dltextcellfit(dlline.rownotes, dlloc.notescolumn, dlloc.currow, false,
                  dlrun.rightcolumn - dlloc.notescolumn);
  }
  dlcopycell(dlline.rownotes, 13, true);
  dlline.rownotes.clear();
  dlline.onlycolumn = 0;
  dlprintlineextra();
}

void dlprintlineextra() {
  const double r = dlloc.currow;
  if (!dlrun.printshapecolumn && !dlrun.printrelcolumn && !dlrun.printweightcolumn &&
      !dlchoices.bendshapesoverlaid)
    return;
  double x = 0, y = 0;
  if (dliscutsheet() && r >= 8) {
    y = r * 1.25 - 1;
    x = 30;
  }
  if (dlis11x17() && r >= 8) {
    y = r * 1.25 - 1;
    x = dlloc.haslabels ? 30 : 39;
  }
  if (dlis85x14() && r >= 12) {
    y = r * 1.25 - 1;
    x = dllayoutoffset() + 43;
  }
  if (dlchoices.bendshapesoverlaid && r >= 6) {
    y = r * 1.25 + 1.25;
    x = 15;
    // The overlaid shape takes four more line places on the page.
    for (int i = 0; i < 4; ++i) dlnextline();
  }
  if (y <= 0) return;
  const store::barline* line = currentline();
  if (dlrun.printweightcolumn) {
    if (line) dltextcell(core::numtext(std::floor(dlloc.curlineweight)), x + 4, r, true);
  } else if (dlrun.printrelcolumn) {
    if (line) dltextcell(lines::relorftext(*line), x + 1, r, false);
  } else if (line) {
    dlbendsketch(*line, x, y, dlchoices.bendshapesoverlaid != 0);
  }
}

}  // namespace printing
