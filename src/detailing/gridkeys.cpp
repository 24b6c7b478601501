// Keys, changes and cell leaves of the detailing grid.
#include "detailing/gridkeys.h"

#include <algorithm>

#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/comments.h"
#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridactions.h"
#include "detailing/gridclicks.h"
#include "detailing/gridscreen.h"
#include "detailing/leaving/leaving.h"
#include "detailing/menus/bulk.h"
#include "detailing/releases.h"
#include "detailing/screenhooks.h"
#include "detailing/topbuttons.h"
#include "functions/engine/functioncodes.h"
#include "lines/compare.h"
#include "platform/dialogs.h"
#include "platform/os.h"

namespace detailing {

namespace {

namespace k = platform::gridkeys;

int top() { return dg.vsbCurrenttopindex.value; }
int rpp() { return dg.rowsperpage; }
bool withinpage(int row) { return row >= 1 && row <= rpp(); }
const settings::settingsglobals& gs() { return settings::gs; }
void edited(int index, int col) { aroweditedperformallchanges(index, col); }
std::string lead(int n) { return core::numstr(n); }

// A function line's inputs shown again in the function grid; Y there computes its lines anew.
void reopenfunctionline(int index) {
  eds.releasechanged = -1;
  eds.fcnline = *lineat(index);
  eds.fcnlineindex = index;
  zgridfcnfunctioninputsgetmodifyandcompute(index, false);
  showgridpageofindex(top());
  cmdtotwtrefreshsub();
}

// Insert in the Lin column: an empty line before the current one.
void insertlineatrow(int row) {
  const int activerow = dg.zgrid.activerow(), activecol = dg.zgrid.activecol();
  int count = dg.n() + 1;
  resetarraytotallines(count);
  const int ub = dg.n();
  int n = std::min(top() + row - 1, ub);
  if (n < 1) n = 1;
  for (int j = ub; j >= n + 1; --j) dg.linearray[static_cast<std::size_t>(j)] = dg.linearray[static_cast<std::size_t>(j - 1)];
  store::clearbarline(dg.linearray[static_cast<std::size_t>(n)]);
  renumberlines();
  showgridpageofindex(top());
  dg.zgrid.setactivecell(activerow, activecol);  // the redraw addressed other rows
  core::beepunlesssoundsoff();
  int v = n > 1 ? dg.linearray[static_cast<std::size_t>(n - 1)].varygroup : 0;
  if (v == 0 && n < dg.n()) v = dg.linearray[static_cast<std::size_t>(n + 1)].varygroup;
  if (v != 0 && platform::msgbox("Add this line to the adjacent varying group", platform::yesno + platform::question,
                                 "Line Insertion") == platform::resyes)
    dg.linearray[static_cast<std::size_t>(n)].varygroup = v;
}

// The contiguous run of lines around first that carry its function group; false when the line
// has none.
bool functiongroupptrsidentify(int& first, int& last) {
  const store::barline* l = lineat(first);
  if (!l || l->functiongroup == 0) return false;
  const auto g = l->functiongroup;
  int a = first, b = first;
  while (a > 1 && dg.linearray[static_cast<std::size_t>(a - 1)].functiongroup == g) --a;
  while (b < dg.n() && dg.linearray[static_cast<std::size_t>(b + 1)].functiongroup == g) ++b;
  first = a;
  last = b;
  return true;
}

// Delete in the Lin column: the line, or the whole group of a function line.
void deletelineatrow(int row) {
  int n = top() + row - 1;
  if (n < 1 || n > dg.n()) return;
  int last = n;
  std::string title = "Delete Line " + lead(n);
  int first = n, end = n;
  if (functions::iscalcfunctionline(dg.linearray[static_cast<std::size_t>(n)]) &&
      functiongroupptrsidentify(first, end)) {
    last = end;
    title = "Delete Function Group, Lines " + lead(n) + " thru " + lead(last);
  }
  if (platform::msgbox("Are you SURE", platform::yesno + platform::question + platform::defaultbutton2, title) !=
      platform::resyes)
    return;
  platform::ui().hourglass(true);
  deletearraylinesandcallouts(n, last);
  if (n > dg.n()) n = dg.n();
  if (!samescreen(top(), n))
    dg.vsbCurrenttopindex.setvalue(pagestartofindex(n));
  else
    showgridpageofindex(top());
  zactivaterowcol(gridrowofindex(n), 9);
  platform::ui().hourglass(false);
}

// Insert in Code or Qty of an empty line: the line above repeated. True when it was.
bool repeatlineabove(int row) {
  const int n = top() + row - 1;
  if (n <= 1 || n > dg.n()) return false;
  auto& l = dg.linearray[static_cast<std::size_t>(n)];
  if (l.qty != 0 || l.taglen != 0 || !core::isblanktext(l.code)) return false;
  if (refusedreadonly()) return true;
  const int activerow = dg.zgrid.activerow(), activecol = dg.zgrid.activecol();
  l = dg.linearray[static_cast<std::size_t>(n - 1)];
  l.line = dg.linearray[static_cast<std::size_t>(n - 1)].line + 1;
  functions::clearlinecalloutfields(l, 0);
  // The repeated line weighs as its original does: the running total counts it at once.
  dg.totalweightstale = -1;
  showgridpageofindex(top());
  dg.zgrid.setactivecell(activerow, activecol);
  core::beepunlesssoundsoff();
  return true;
}

// The dimensions popup of a bent line; false when the screen started to close meanwhile.
bool dimensionspopup(int row, int i, const std::string& t) {
  store::barline kept = dg.linearray[static_cast<std::size_t>(i)];
  dg.leavecellbusy = -1;
  dg.zgrid.setcellcolors(row, 21, holddimensioncolor(), dg.zgrid.cellforecolor(row, 21));
  dg.controls["txtJobRelInfo"].visible = false;
  dg.controls["FieldPrompt"].visible = false;
  loadbendpic(t, dg.linearray[static_cast<std::size_t>(i)].lab);
  ag.dimslineindex = i;
  ag.dimslinecopy = dg.linearray[static_cast<std::size_t>(i)];
  zgriddimsinputsgetmodify(i);
  while (ag.activecontrol == "Zgriddims") {
    platform::waitforuserpass();
    if (dg.formunloading) return false;
  }
  if (dg.formunloading) return false;
  dg.leavecellbusy = 0;
  auto& dims = dg.controls["Zgriddims"];
  if (dims.rect.top + dims.rect.height > dg.screenheight - 1296 ||
      (dg.narrowscreenlayout && dims.rect.top + dims.rect.height > dg.gridrect.top + dg.gridrect.height - 1440))
    dims.rect.height = 144;
  dg.controls["txtJobRelInfo"].visible = true;
  dg.controls["FieldPrompt"].visible = true;
  dg.controls["imgBendpic"].visible = false;
  dg.controls["cmdzBendingdetails"].visible = true;
  if (dg.popupmode) barpopupsetformandgridheights();
  dg.zgrid.setcellcolors(row, 21, dg.zgrid.cellbackcolor(row, 20), dg.zgrid.cellforecolor(row, 21));
  if (!lines::samebarline(dg.linearray[static_cast<std::size_t>(i)], kept)) {
    arraylinetogridrow(i);
    edited(i, 999);
  }
  zactivaterowcol(row + 1, Leftmostcolpermode());
  return true;
}

}  // namespace

bool Isleavinglinekey(int key) {
  switch (key) {
    case 33: case 34: case 35: case 36: case 38: case 40: case 45: case 46: case 107: return true;
    default: return false;
  }
}

void Form_KeyDown(int& key, int shift) {
  if (key == k::f12 && shift == 0) {
    key = 0;
    f12waspressed();
  }
}

void zgrid_KeyDown(int& key, int shift) {
  auto& g = dg.zgrid;
  const int row = g.activerow(), col = g.activecol();
  const int i = indexofgridrow(row);
  const int left = Leftmostcolpermode();
  const int codetyped = ag.codetypedline;
  ag.codetypedline = 0;
  // 1. Typing into a coloured line number is refused.
  if (dg.linenumbercolour > 0 && col == 9 && key >= 48 && key <= 90) {
    core::beepunlesssoundsoff();
    key = 0;
    return;
  }
  // 2. In a filled Note of a line with J, O, H or K the moving keys commit as Enter.
  if (withinpage(row) && i <= dg.n() && bending::hasdimsjohk(dg.linearray[static_cast<std::size_t>(i)]) &&
      !core::isblanktext(zcelltext(row, col)) && core::isnavigationkey(static_cast<std::int16_t>(key)) && col == 23) {
    key = k::enter;
    ag.forwardkeypressed = -1;
    return;
  }
  // 3. Typing on a line whose callout is drawn: a leaving key commits first.
  if (Isleavinglinekey(key) && ag.typedoncalloutline) key = k::enter;
  ag.forwardkeypressed = key == 13 || key == 35 || key == 40 || key == 34 ? -1 : 0;
  // Ctrl+Home and Ctrl+End go to the list's first and last line at once, as a second Home or
  // End does.
  const bool ctrl = (shift & k::ctrlmask) != 0;
  if (key == k::home) {
    if (ag.lastkeycode == k::home || ctrl) {
      if (top() != 1) redocalloutsonleaving(0);
      showgridpageofindex(1);
    }
    zactivaterowcol(1, left);
    ag.lastkeycode = k::home;
    key = 0;
    return;
  }
  if (key == k::end) {
    if (ag.lastkeycode == k::end || ctrl) {
      const int n = dg.n();
      if (n > top() + rpp() - 1) redocalloutsonleaving(0);
      if (n - rpp() + 1 >= 1)
        dg.vsbCurrenttopindex.setvalue(n - rpp() + 1);
      else
        showgridpageofindex(n);
    }
    zactivaterowcol(rpp(), left);
    ag.lastkeycode = k::end;
    key = 0;
    return;
  }
  ag.lastkeycode = key;
  if (key == k::up) {
    if (row == 1) {
      redocalloutsonleaving(0);
      edited(i, col);
    }
    key = 0;
    zactivateindex(i - 1, col);
    return;
  }
  if (key == k::down) {
    ag.forwardkeypressed = -1;
    key = 0;
    if (row == rpp()) edited(i, col);
    zactivaterowcol(row + 1, left);
    return;
  }
  // Enter on the untouched Code cell of a function line opens its inputs again, so a line
  // left without "Act Y/N" answered Y is finished without retyping its code.
  if (key == k::enter && col == 11 && codetyped != i && !dg.lenmodereversed && !settings::gs.isviewonly &&
      withinpage(row)) {
    auto* l = lineat(i);
    if (l && functions::linehasfunctioncode(*l) && !iscommentline(*l) &&
        core::sametextignorecase(core::trimvariant(zcelltext(row, col)), core::trimvariant(l->code))) {
      key = 0;
      if (refusedreadonly()) return;
      reopenfunctionline(i);
      return;
    }
  }
  if (key == k::enter && row == rpp() && col == 36) {
    edited(i, col);
    zactivateindex(i + 1, left);
    key = 0;
    return;
  }
  if (key == k::pagedown) {
    ag.lastkeycode = k::pagedown;
    key = 0;
    if (dg.n() > top() + rpp() - 1) redocalloutsonleaving(0);
    if (withinpage(row)) edited(i, col);
    if (top() + rpp() - 1 < dg.n()) {
      dg.vsbCurrenttopindex.setvalue(top() + rpp());
      zactivaterowcol(1, left);
    }
    return;
  }
  if (key == k::pageup) {
    ag.lastkeycode = k::pageup;
    key = 0;
    const int t = top();
    if (t != 1) redocalloutsonleaving(0);
    if (withinpage(row)) edited(i, col);
    if (t > rpp())
      dg.vsbCurrenttopindex.setvalue(t - rpp());
    else if (t != 1)
      dg.vsbCurrenttopindex.setvalue(1);
    zactivaterowcol(1, left);
    return;
  }
  if ((col == 11 || col == 15) && !dg.lenmodereversed && key == k::insert) {
    if (repeatlineabove(row)) return;
  }
  if (col == 9 && !dg.lenmodereversed && (key == k::insert || key == k::del)) {
    // Lines change only where changes are allowed; the read-only lock locks cells alone.
    if (refusedreadonly()) return;
    if (key == k::insert)
      insertlineatrow(row);
    else
      deletelineatrow(row);
    return;
  }
  if (key == 120 && shift == 0) {
    auto* l = lineat(i);
    if (l && functions::linehasfunctioncode(*l) && !iscommentline(*l))
      DetEstfcncomputeandshowgeneratedbarlines(i);
  }
}

void zgrid_KeyPress(int& ascii) {
  auto& g = dg.zgrid;
  const int row = g.activerow(), col = g.activecol();
  ag.lastkeycode = 0;
  if (ascii == '+' && ag.typedoncalloutline) {
    ascii = 0;
    return;
  }
  if (ascii == '+' && !(col == 23 && !gs().parmsline147) && !gs().parmsline180) {
    ag.forwardkeypressed = -1;
    ascii = 0;
    if (row == rpp()) edited(indexofgridrow(row), col);
    zactivaterowcol(row + 1, Leftmostcolpermode());
    return;
  }
  if (ascii >= 48 && col != 1) {
    const int i = indexofgridrow(row);
    const auto* l = lineat(i);
    if (l && l->callno != 0 && !(col == 11 && !core::isblanktext(l->code)) && l->calloutondrawing != 0)
      ag.typedoncalloutline = -1;
  }
}

void zgrid_KeyUp(int, int, const std::string* typed) {
  auto& g = dg.zgrid;
  if (!gs().parmsline162 || g.activecol() != 16) return;
  const std::string t = typed ? *typed : zcelltext(g.activerow(), g.activecol());
  const auto* l = lineat(indexofgridrow(g.activerow()));
  if (core::isblanktext(t) || !l || !core::sametextignorecase(t, l->szgr)) Zmatlistrebuildandshow(t);
}

void zgrid_Change(int col, int row) {
  if (ag.typedoncalloutline) ag.typedoncalloutline = 0;
  if (!withinpage(row)) return;
  const int i = indexofgridrow(row);
  if (col == 11) ag.codetypedline = i;
  edited(i, col);
  const auto* l = lineat(i);
  if (col == 1 || !l || l->callno == 0 || (col == 11 && !core::isblanktext(l->code))) return;
  dg.editedcallno = l->callno;
}

void zgrid_LeaveCell(int col, int row, int newcol, int newrow, bool& cancel) {
  bool moved = false;
  auto go = [&](int r, int c) {
    zactivaterowcol(r, c);
    moved = true;
  };
  auto finish = [&] {
    if (moved) cancel = true;  // the cursor stands where the screen put it
    autosavemaybe();
  };
  dg.lstMatsvisible = false;
  if (ag.activecontrol == "lstMats") ag.activecontrol = "zgrid";
  if (dg.inleavingline || dg.leavecellbusy || !withinpage(row)) return;
  const int i = indexofgridrow(row);
  const int left = Leftmostcolpermode();
  if (col == 11 && newcol > 11 && newrow == row && i <= dg.n() && iscommentline(dg.linearray[static_cast<std::size_t>(i)])) {
    Settxtcomment(row);
    txtComment_GotFocus(row);
  }
  auto& g = dg.zgrid;
  g.setreplaceontyping(!(newcol == 23 || newcol >= 38));
  if (gs().parmsline437 && newcol == Markcolindex()) g.setreplaceontyping(false);
  // The grid losing the focus (to a refusal's box, say) leaves for no cell: the refused cell's
  // stay is kept for the key that really moves the cursor.
  if (newrow <= -1) return;
  if (dg.cancelnextleave) {
    dg.cancelnextleave = 0;
    cancel = true;
    finish();
    return;
  }
  const int j = indexofgridrow(newrow);
  zpromptit(newcol);
  if (j > dg.n() + 1 || j < 1) {
    go(gridrowofindex(dg.n()), left);
    return finish();
  }
  if (col == 36 && ag.forwardkeypressed) {
    go(row + 1, left);
    return finish();
  }
  if (i > dg.n() || i < 1) return finish();
  auto& line = dg.linearray[static_cast<std::size_t>(i)];
  const std::string t = core::trimvariant(line.typ);
  if (col == 15 && newcol == 16) {
    if (dg.accessoriesmode) {
      if (core::isblanktext(line.szgr)) {
        line.szgr = core::padright("ACC", 12);
        dg.hasaccessorylines = -1;
        arraycelltogrid(i, 16);
      }
    } else if (gs().parmsline70 && core::isblanktext(line.szgr) && line.qty != 0 && core::isblanktext(line.code)) {
      for (int kk = i - 1; kk >= 1; --kk) {
        const auto& above = dg.linearray[static_cast<std::size_t>(kk)];
        if (lines::islineblank(above) || iscommentline(above)) continue;
        if (core::isblanktext(above.szgr) || core::sametextignorecase(above.szgr, "ACC")) continue;
        if (above.taglen == 0 && core::isblanktext(above.code)) continue;
        line.szgr = above.szgr;
        arraycelltogrid(i, 16);
        break;
      }
    }
  }
  if (gs().parmsline257 && dg.copiedfromsamemark) {
    dg.copiedfromsamemark = 0;
    if (!core::isblanktext(line.mark) && col == 20 && newcol == 21 && newrow == row) {
      go(row + 1, left);
      return finish();
    }
  }
  if (settings::gs.isbarlistingmode && gs().parmsline258 && !settings::gs.isestimatingmode &&
      !bending::linehasbendtype(line) && line.taglen != 0 && col == 18 && newcol == 20 && newrow == row) {
    go(row + 1, left);
    return finish();
  }
  if (gs().parmsline132 && !settings::gs.isestimatingmode && col == 18 && newcol == 19 && newrow == row) {
    if (gs().parmsline437) g.setreplaceontyping(false);
    go(row, 20);
    return finish();
  }
  const bool routed = col == 21 || col == 23 || (col >= 24 && col <= 36) || col == 40;
  if (!routed) return finish();
  if ((col == 23 || col == 40) && ag.forwardkeypressed) {
    if (t.empty()) {
      go(row + 1, left);
      return finish();
    }
    if (gs().parmsline29 && newrow == row) {
      if (!dimensionspopup(row, i, t)) return;  // the screen is closing: nothing more
      moved = true;
      return finish();
    }
  }
  if (newrow != row) {
    go(newrow, newcol == 5 ? 5 : left);
    return finish();
  }
  if (col >= 23 && col <= 36 && newcol > col) {
    std::int16_t n = static_cast<std::int16_t>(col - 24);
    const int c = bending::nextdimensionoftype(t, n) + 24;
    if (c == 24 && ag.forwardkeypressed)
      go(row + 1, left);
    else
      go(row, c);
  }
  finish();
}

void zgrid_LostFocus() {}

void zgrid_Wheel(int rows) {
  // The wheel scrolls the view only: the cursor stays on its line and cell, so nothing is left
  // or entered. The top goes no further than shows the empty row after the last line on the
  // last grid row, nor so far that the cursor's line leaves the window: the grid holds no
  // cursor off its rows.
  auto& g = dg.zgrid;
  const int r = std::max(1, rpp());
  const int row = g.activerow(), col = g.activecol();
  const int current = top() + std::clamp(row, 1, r) - 1;
  const int most = std::max(1, dg.n() + 2 - r);
  int t = std::clamp(top() + rows, 1, std::max(most, top()));
  t = std::clamp(t, std::max(1, current - r + 1), std::max(1, current));
  if (t == top()) return;
  dg.vsbCurrenttopindex.setvalue(t);
  if (top() != t) return;  // the window could not move there
  const int moved = gridrowofindex(current);
  g.setactivecell(moved, col);
  dg.currentgridrow = moved;
  zactivaterowcolsetbackgroundcolormaybe(moved);
}

void gridentermove() {
  auto& g = dg.zgrid;
  const int row = g.activerow(), col = g.activecol();
  int c = col + 1;
  while (c <= g.maxcols() && g.columnhidden(c)) ++c;
  if (c <= g.maxcols()) {
    g.userleavecell(row, c);
  } else if (row < g.maxrows()) {
    g.userleavecell(row + 1, Leftmostcolpermode());
  }
}

void installgridhandlers() {
  auto& g = dg.zgrid;
  g.edited = [](int row, int col) { zgrid_Change(col, row); };
  g.leavecell = [](int col, int row, int newcol, int newrow, bool& cancel) {
    zgrid_LeaveCell(col, row, newcol, newrow, cancel);
  };
  g.keydown = [](int& key, int shift) {
    Form_KeyDown(key, shift);
    if (key == 0) return;
    zgrid_KeyDown(key, shift);
    if (key == platform::gridkeys::enter) {
      key = 0;
      gridentermove();
    }
  };
  g.keypress = [](int& ascii) { zgrid_KeyPress(ascii); };
  g.wheel = [](int rows) { zgrid_Wheel(rows); };
  g.click = [](int col, int row) { zgrid_Click(col, row); };
  g.dblclick = [](int col, int row) { zgrid_DblClick(col, row); };
  g.rightclick = [](int, int col, int row, int, int) { zgrid_RightClick(col, row); };
  g.lostfocus = [] { zgrid_LostFocus(); };
}

}  // namespace detailing
