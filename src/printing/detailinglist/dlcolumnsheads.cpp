// The row of column heads under the detailing list's page heading.
#include <cctype>

#include "bending/types/bendletters.h"
#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlprimitives.h"
#include "printing/detailinglist/dlstate.h"

namespace printing {

namespace {

// The cells are shared with the row printing, and the numbers are those dlsetcolumns gives places
// to, so a head and its column must use the same index.
std::string& cell(int k) { return dlloc.rowcells[static_cast<std::size_t>(k)]; }

// The heads of the placing lists, the cut sheet, the bending details and the large lists.
void listheads() {
  const auto& gs = settings::gs;
  const bool cut = dliscutsheet(), tabloid = dlis11x17(), legal = dlis85x14();
  const bool large = cut || tabloid || legal;
  if (gs.parmsline131 && large) cell(0) = "LABEL";
  if (gs.parmsline47) cell(17) = "BARS";
  cell(1) = "QTY";
  if (dlrun.isportrait && gs.parmsline542) cell(1) = "TOTAL QTY";
  else if (gs.parmsline47 || !large) cell(0) = "REQ";
  cell(2) = "SIZE";
  cell(3) = large ? "LENGTH" : "LNGTH";
  if (gs.parmsline47) {
    cell(1) = "QTY";
    cell(2) = "SZ";
    cell(3) = "LNGTH";
  }
  cell(4) = "MARK";
  // The extra column has no cell of its own and shares the mark's head. If both extras are on, the
  // weight text below replaces this one.
  if (dlrun.printrelcolumn) cell(4) = "MARK        REL";
  if (dlrun.printweightcolumn) {
    // By the unit the lengths print in, not by the weight unit chosen.
    const bool imperialjob = gs.isimperiallengths != 0, convert = dlrun.convertlengths != 0;
    // Equal flags mean metric: an imperial job that is converted, or a metric job that is not.
    const bool metric = imperialjob == convert;
    cell(4) = metric ? "MARK           KG" : "MARK           LB";
  }
  cell(5) = "TYP";
  if (dlchoices.isbendingdetails) {
    cell(0).clear();
    cell(1).clear();
    cell(2) = "SIZE";
    cell(3) = "LENGTH";
    cell(5) = "TYPE";
  }
  if (gs.parmsline142) {
    cell(0) = "LAB";
    cell(1) = "QTY";
    cell(2) = "SZ";
    cell(17) = "REQ";
  }
  if (gs.parmsline141) {
    cell(0).clear();
    cell(1) = "QTY";
    cell(2) = "SZ";
    cell(17) = "REQ";
  }
  for (std::int16_t k = 1; k <= 11; ++k) cell(5 + k) = bending::dimensionletter(k) + "   ";
  // Overwrites the letter that the loop gave the sixth dimension, 5 + 6 = 11.
  cell(11) = "F/R  ";
  if (legal) {
    cell(0) = dlloc.haslabels ? "Label" : "";
    cell(1).clear();
    cell(2) = "SIZE";
    cell(4) = "BARMARK";
    cell(5) = "Type";
    cell(17) = "EACH";
    cell(18) = "ITEM";
    cell(19) = "NOTES";
    cell(20) = "PIECES";
    if (gs.parmsline544) {
      cell(17) = "MULT";
      cell(20) = "EACH";
    }
    // Word heads print with only their first letter in capitals.
    for (int k = 0; k <= 20; ++k) {
      std::string& c = cell(k);
      if (c.empty() || core::sametextignorecase(c, "F/R")) continue;
      // For example "BARMARK" becomes "Barmark".
      c = c.substr(0, 1) + core::lcase(c.substr(1));
    }
    if (dlrun.printweightcolumn) cell(1) = "Wt";
  }
  if (tabloid) {
    // Clears the label head set earlier when no label is present.
    if (!dlloc.haslabels) cell(0).clear();
    cell(18) = "ITEM";
    cell(19) = "PLACING INSTRUCTIONS";
    if (gs.parmsline308) cell(20) = "TOT";
  }
}

}  // namespace

void dlprintcolumnheads() {
  const auto& gs = settings::gs;
  // Emptied first, so heads that are not set below print blank and do not repeat the previous
  // row's text. The large lists also use cells 18 to 20.
  dlclearrowcells(dlis11x17() || dlis85x14() ? 20 : 17);
  if (dlrun.isironlist) {
    cell(0) = "Note";
    cell(1) = "Qty";
    cell(2) = "Size";
    cell(3) = "Rebar Length";
  } else if (!dlloc.headingeverypage && dlrun.pagecounter >= 1 &&
             (dlchoices.isbendingdetails || dlchoices.islabellist)) {
    return;
  } else if (dlchoices.isvarystrbarslist) {
    cell(1) = "SIZE";
    cell(2) = "LENGTH";
    cell(3) = "MARK";
  } else if (dlchoices.islabellist) {
    if (gs.parmsline501) cell(7) = " X ";
    cell(1) = "LABEL";
    cell(2) = "REQ";
    cell(3) = "QTY";
    cell(4) = "SIZE";
    cell(5) = "MK/LGTH";
    cell(6) = dlrun.labellistnonotes ? "" : "NOTE";
  } else {
    listheads();
  }

  // A half goes to the even row: 2.5 gives 2 and 3.5 gives 4.
  dlloc.currow = static_cast<std::int16_t>(core::roundhalfeven(dlrun.toprow));
  if (dlchoices.isvarystrbarslist) {
    dllinebox(dlloc.currow, 0, dlrun.rightcolumn, false);
    // The same heads are printed for three blocks side by side, which dlsetcolumns places 24
    // apart; the block number then returns to 1 for the rows that follow.
    for (std::int16_t block = 1; block <= 3; ++block) {
      dlrun.varyblock = block;
      dlprintrow();
    }
    dlrun.varyblock = 1;
  } else if (dlrun.isironlist) {
    if (dlline.ironnewpage) dlloc.bodyfirstrow = 8;
    // The iron list's heads stand at its first body row, not at the top row set above, and they
    // use up two lines of the page count.
    dlloc.currow = dlloc.bodyfirstrow;
    dlline.ironstraightcount = 0;
    dlprintrow();
    dlrulings(2, dlloc.currow, 73.5, dlrun.rightcolumn, true);
    dlrun.pagelinecount = static_cast<std::int16_t>(dlrun.pagelinecount + 2);
  } else {
    dlprintrow();
    dllinebox(dlloc.currow, 0, dlrun.rightcolumn, false);
  }
}

}  // namespace printing
