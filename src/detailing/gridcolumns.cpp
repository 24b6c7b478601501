// The grid's 43 column slots: headings, widths, typed lengths, alignment, locks and which are
// shown in which mode.
#include "detailing/gridscreen.h"
#include "detailing/screenhooks.h"
#include "bending/types/bendletters.h"
#include "materials/materials.h"
#include "data/settingsstate.h"

namespace detailing {

namespace {

// setslot applies all five fields at once, so setting a slot up again leaves nothing of its
// earlier heading, limit or lock.
struct slotsetup {
  const char* header;
  double width;
  int longest;  // 0: no limit
  bool right;
  bool locked;
};

void setslot(int slot, const slotsetup& s) {
  auto& g = dg.zgrid;
  g.setcolumnheader(slot, s.header);
  g.setcolumnwidth(slot, s.width);
  g.setmaxeditlength(slot, s.longest);
  g.setcolumnalign(slot, s.right ? platform::gridalign::right : platform::gridalign::left);
  g.setcolumnlocked(slot, s.locked);
}

bool line600() { return settings::gs.parmsline600 != 0; }

}  // namespace

// Ep stands in slot 17 or slot 3 by this setting. setupgrid gives the other slot a blank heading
// and setmodevisible hides it, so code that needs Ep must ask here and not use a fixed number.
int Epcolindex() { return settings::gs.parmsline533 ? 17 : 3; }
int Markcolindex() { return 20; }
// With line600 the pair changes places as well as slots: X is 7 and Rq 8 without it, but Rq is 12
// and X 13 with it.
int timescolfcn() { return line600() ? 13 : 7; }
int reqcolfcn() { return line600() ? 12 : 8; }
// The || binds tighter than the ?:, so either condition alone gives slot 15 (Qty). Slot 11 (Code)
// is the start only when both are off.
int Leftmostcolpermode() { return dg.accessoriesmode || line600() ? 15 : 11; }
int Leftmostcolpermodeminus() { return 9; }

void zgridhidecol(int slot) { dg.zgrid.setcolumnhidden(slot, true); }
void zgridhidecolundo(int slot) { dg.zgrid.setcolumnhidden(slot, false); }

// Rewrites each line number from its place in the array, which counts from 1, and finds the
// accessory flag afresh. Once a line sets the flag to -1, the later lines are no longer tested for
// it.
void renumberlines() {
  dg.hasaccessorylines = 0;
  for (int i = 1; i <= dg.n(); ++i) {
    auto& l = dg.linearray[static_cast<std::size_t>(i)];
    l.line = i;
    if (!dg.hasaccessorylines) dg.hasaccessorylines = materials::isaccessoryline(l) ? -1 : 0;
  }
}

void setupgrid() {
  auto& g = dg.zgrid;
  g.setredraw(false);
  g.setfont("courier", 12, false);
  g.setreplaceontyping(true);
  g.setfrozencols(22);
  g.setentermovesnext(true);
  setprompts();
  g.setgrayareacolor(dg.buttonfacecolor);
  g.setscrollbars(false);
  g.setmaxcols(slotcount);
  setvalueforxor25lines();
  g.setmaxrows(dg.rowsperpage);
  // Comments are indexed by grid row from 1, hence the one extra entry. The list only grows here,
  // so a smaller page keeps the entries it had.
  if (static_cast<int>(dg.txtComment.size()) < dg.rowsperpage + 1)
    dg.txtComment.resize(static_cast<std::size_t>(dg.rowsperpage) + 1);
  if (dg.accessoriesmode) {
    g.setblockcolors(1, 1, g.maxrows(), slotcount, 16776960, 0);
    g.setlockedforecolor(0);
  } else {
    g.setblockcolors(1, 1, g.maxrows(), slotcount, normalrowcolor(), gridtextcolor());
    g.setlockedforecolor(lockedtextcolor());
  }
  dg.highlightedgridrow = 0;  // every row has its normal colour again
  // Clears the locks of the whole block before the setslot calls below give their columns their
  // own.
  g.setblocklocked(1, 1, g.maxrows(), slotcount, false);

  const bool rel = settings::gs.isrelfieldmode != 0;
  setslot(1, {rel ? "Rel" : "F", rel ? 5.0 : 3.0, rel ? 4 : 2, false, false});
  setslot(2, {"L", 3, 2, false, false});
  setslot(Epcolindex(), {"Ep", 3, 2, false, false});
  setslot(5, {"Ca#", 5, 4, false, true});
  setslot(6, {"C", 4, 3, false, true});
  setslot(timescolfcn(), {"X", 4, 3, false, false});
  setslot(reqcolfcn(), {"Rq", 4, 3, false, false});
  setslot(9, {"Lin", 6, 0, false, true});
  setslot(11, {"Code", 6, 4, false, false});
  // These are the two slots that timescolfcn and reqcolfcn do not name. Without line600 slot 13 is
  // a second X column beside slot 7; with it, slots 7 and 8 lose their headings.
  if (!line600()) {
    setslot(12, {"+", 2, 2, false, false});
    setslot(13, {"X", 4, 3, true, false});
  } else {
    setslot(7, {"", 4, 3, false, false});
    setslot(8, {"", 4, 3, false, false});
  }
  if (!settings::gs.parmsline533) setslot(17, {"", 3, 2, false, false});
  else setslot(3, {"", 3, 2, false, false});
  setslot(15, {"Qty", 6, 15, true, false});
  setslot(16, {"Sz/Gr", 8, 6, false, dg.accessoriesmode != 0});
  setslot(18, {"TagLen", 8, 6, false, false});
  setslot(19, {"CutLen", 8, 6, false, false});
  setslot(20, {"Mark", 10, 8, false, false});
  setslot(21, {"Typ", 5, 3, false, false});
  setslot(23, {"Note", 35, 30, false, false});
  // Slot 25 takes letter 0 and slot 36 letter 11, while the line's dim array is read at slot - 24,
  // so the same slots hold dim 1 to 12.
  for (int s = 25; s <= 36; ++s) {
    const std::string h = "  " + std::string(1, bending::dimensionletters[s - 25]) + "  ";
    setslot(s, {"", 8, 6, false, false});
    g.setcolumnheader(s, h);
  }
  setslot(37, {"Wt Lbs", 9, 0, true, true});
  setslot(38, {"Units", 7, 5, false, false});
  setslot(39, {"Acc Lbs", 9, 5, true, false});
  setslot(40, {"Accessories Description", 33, 30, false, false});
  setslot(41, {"R/I", 5, 1, false, false});
  setslot(42, {"ShipQTY", 10, 5, true, false});
  setslot(43, {"ShipLen", 10, 6, true, false});
  // A slot set up is shown; the mode then hides what it does not use.
  for (int s = 1; s <= slotcount; ++s) zgridhidecolundo(s);
  setmodevisible();
  g.setredraw(true);
  g.setblockselection(false);
  readonlylockgridmaybe();
}

// Shows again only the slots in which the two modes differ. Slots 3, 7, 8, 12 and 13 are hidden
// here but not brought back, so after a change of the Ep or line600 setting setupgrid must run, as
// it shows every slot first.
void setmodevisible() {
  for (int s : {4, 10, 14}) zgridhidecol(s);
  zgridhidecol(Epcolindex() == 17 ? 3 : 17);
  zgridhidecol(22);
  zgridhidecol(24);
  if (line600()) {
    zgridhidecol(7);
    zgridhidecol(8);
  } else {
    zgridhidecol(12);
    zgridhidecol(13);
  }
  if (dg.hidecutlencolumn) zgridhidecol(19);
  zgridhidecol(37);
  const bool ep17 = Epcolindex() == 17;
  if (dg.accessoriesmode) {
    zgridhidecol(11);
    if (ep17) zgridhidecol(17);
    for (int s : {18, 19, 20, 21, 23}) zgridhidecol(s);
    for (int s = 25; s <= 36; ++s) zgridhidecol(s);
    for (int s = 38; s <= 40; ++s) zgridhidecolundo(s);
  } else {
    zgridhidecolundo(11);
    if (ep17) zgridhidecolundo(17);
    zgridhidecolundo(18);
    // Without this test, leaving accessories mode would bring back the CutLen column that was
    // hidden above.
    if (!dg.hidecutlencolumn) zgridhidecolundo(19);
    for (int s : {20, 21, 23}) zgridhidecolundo(s);
    for (int s = 25; s <= 36; ++s) zgridhidecolundo(s);
    for (int s = 38; s <= 40; ++s) zgridhidecol(s);
  }
  for (int s = 41; s <= 43; ++s) zgridhidecol(s);
  // Slot 0 (the row headers) is never shown: the view hides its row heading.
}

}  // namespace detailing
