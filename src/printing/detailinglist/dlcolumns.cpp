// The detailing list's column table: where each cell of a row stands for the style in force.
#include "data/settingsstate.h"
#include "printing/detailinglist/dllinestate.h"
#include "printing/detailinglist/dlstate.h"

namespace printing {

namespace {

void place(int cell, double x, bool right) {
  dlloc.columnx[static_cast<std::size_t>(cell)] = x;
  dlloc.columnright[static_cast<std::size_t>(cell)] = right ? -1 : 0;
}
void at(int cell, double x) { dlloc.columnx[static_cast<std::size_t>(cell)] = x; }
void rightaligned(int cell) { dlloc.columnright[static_cast<std::size_t>(cell)] = -1; }

// The 8.5 x 14 and 11x17 lists put the dimensions in letter order (A B C D E F G H J K O): the
// place across the page of dimension n, stored in the order A B C D E F G J O H K.
int letterplace(int n) {
  switch (n) {
    case 8: return 9;   // J
    case 9: return 11;  // O
    case 10: return 8;  // H
    case 11: return 10; // K
    default: return n;
  }
}

}  // namespace

void dlsetcolumns() {
  const auto& gs = settings::gs;
  const bool cut = dliscutsheet(), tabloid = dlis11x17(), legal = dlis85x14();

  if (dlrun.isironlist) {
    place(0, 74.5, false);
    place(2, 82.5, false);
    place(3, 89.5, false);
    place(1, 103.5, true);
    return;
  }
  if (dlrun.isportrait && dlchoices.isvarystrbarslist) {
    const double shift = (dlrun.varyblock - 1) * 24.0;
    place(1, 1 + shift, false);
    place(2, 12 + shift, true);
    place(3, 15 + shift, false);
    return;
  }
  if (dlrun.isportrait && dlchoices.islabellist) {
    if (gs.parmsline501) {
      place(1, 1, false);
      place(7, 10, true);
      place(2, 14.5, true);
      place(3, 18.5, true);
    } else {
      place(1, 1, false);
      place(2, 12, true);
      place(3, 18, true);
    }
    place(4, 21, false);
    place(5, 27, false);
    place(6, 37, false);
    return;
  }
  if (dlrun.isportrait) {
    place(0, 3, true);
    place(1, 7, true);
    place(2, 9, false);
    place(3, 20, true);
    at(4, 21);
    at(5, 28);
    // A dimension ends a little inside its cell, clear of the cell's right border.
    for (int n = 1; n <= 11; ++n) place(5 + n, 34.8 + 4 * (n - 1), true);
    return;
  }

  // The landscape family, built up in stages.
  place(0, 3.5, true);
  place(1, 8, true);
  place(2, 10, false);
  place(3, 24, true);
  if (cut || tabloid || legal) {
    at(1, 5);
    at(2, 8);
    at(3, 23);
  }
  if (gs.parmsline47) {
    at(0, 3.5);
    at(1, 7.5);
    place(17, 12.5, true);
    at(2, 14);
  }
  if (gs.parmsline131) {
    at(0, 5.5);
    at(1, 10);
    at(2, 12.5);
  }
  if (gs.parmsline142) {
    at(0, 3.5);
    at(1, 11);
    at(2, 13);
    place(17, 7, true);
  }
  if (gs.parmsline141) {
    at(1, 9.5);
    at(2, 12.5);
    place(17, 4.5, true);
  }
  at(4, 26);
  at(5, 34);
  const bool extra = dlrun.printshapecolumn || dlrun.printrelcolumn || dlrun.printweightcolumn;
  if (extra && cut) {
    at(4, 24);
    at(5, 36);
  }
  if (dlchoices.isbendingdetails) {
    at(2, 1);
    at(3, 13);
    at(4, 15.5);
    at(5, 24);
    for (int n = 1; n <= 11; ++n) place(5 + n, 34.4 + 6.5 * (n - 1), true);
    return;
  }
  for (int n = 1; n <= 11; ++n) place(5 + n, 44.4 + 6 * (n - 1), true);

  if (legal) {
    // Setup line 315 shifts the whole list right (the item column widens by it), and the rules
    // of every row shift with it: every cell keeps its place between its rules.
    const double lo = 10 * gs.parmsline315;
    place(18, lo + 4, true);
    place(19, lo + 111, false);
    at(0, lo + 10);
    at(4, lo + 12);
    place(17, lo + 23, true);
    // Half a tenth right of where it was: the head "Pieces" otherwise touches the rule on its left.
    place(20, lo + 29.5, true);
    at(2, lo + 32);
    at(3, lo + 45);
    rightaligned(1);
    at(5, lo + 48);
    if (extra) {
      at(3, lo + 42);
      at(5, lo + 49);
      if (dlrun.printweightcolumn) at(1, dlloc.columnx[5] - 2);
    }
    for (int n = 1; n <= 11; ++n) place(5 + n, lo + 109.45 - 5.3 * (11 - letterplace(n)), true);
  }
  if (tabloid) {
    // Setup line 249 shifts the list right, and the rules of every row shift with it (as line
    // 315 does on 8.5 x 14): every cell moves with its rules, or the rules cross the texts.
    const double lo = 10 * gs.parmsline249;
    place(18, lo + 5, true);
    place(19, lo + 8, false);
    at(0, lo + 42);
    place(17, lo + 50, true);
    if (gs.parmsline308) {
      place(1, lo + 54.5, true);
      place(20, lo + 58.5, true);
    } else {
      place(1, lo + 57, true);
    }
    at(2, lo + 62);
    at(3, lo + 75);
    rightaligned(1);
    at(4, lo + 78);
    at(5, lo + 86);
    for (int n = 1; n <= 11; ++n) place(5 + n, lo + 160 - 6.3 * (11 - letterplace(n)), true);
  }
}

}  // namespace printing
