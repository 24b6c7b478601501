// The grid window over the bar line array: page arithmetic, redraws, the array operations,
// the current line and its colours, and the read-only lock.
#include <algorithm>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "bending/types/bendtypes.h"
#include "detailing/comments.h"
#include "detailing/dimsgrid/dimsgrid.h"
#include "detailing/editing/lineediting.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/leaving/leaving.h"
#include "detailing/screenhooks.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "store/hooks.h"
#include "store/records.h"

namespace detailing {

namespace {
int top() { return dg.vsbCurrenttopindex.value; }
int rpp() { return dg.rowsperpage; }
}  // namespace

void resetgridstate() {
  dg.zgrid.changed = nullptr;
  dg.linearray.assign(2, store::barline{});
  dg.linearray[1].line = 1;
  gridstate fresh;
  // The grid model and its listeners are not copied; everything else starts over.
  dg.dwork = fresh.dwork;
  dg.curbarlistpath.clear();
  dg.listjob = fresh.listjob;
  dg.listrelease = fresh.listrelease;
  dg.listseen = fresh.listseen;
  dg.rowsperpage = 25;
  dg.currentgridrow = dg.highlightedgridrow = dg.pendingappendindex = 0;
  dg.inleavingline = 0;
  dg.editedcallno = dg.pendingcallno = 0;
  dg.cancelnextleave = dg.copiedfromsamemark = dg.leavecellbusy = 0;
  dg.lenmodereversed = dg.accessoriesmode = dg.recutmode = dg.popupmode = dg.hasaccessorylines = 0;
  dg.calloutpickmode = 0;
  dg.reversesizemode = 0;
  dg.calloutstartline = dg.calloutendline = 0;
  dg.skipsingleblankinsert = 0;
  dg.splitdeclined.reset();
  dg.splitasked = 0;
  dg.formunloading = dg.detailingscreenclosing = dg.reversedlengthmode = dg.truckwarningsoff = 0;
  dg.bentmarkschanged = dg.skipnextsave = 0;
  dg.lastsavetime = 0;
  dg.autosavecount = 0;
  dg.dwgsettings = {};
  dg.sawreleaseselection = 0;
  dg.gridwhitemode = dg.gridblackmode = 0;
  dg.currentlinecolor = 5263440;
  dg.linenumbercolour = 0;
  dg.lastlinescrollbyone = dg.hidecutlencolumn = 0;
  dg.popuprowssetting = 5;
  dg.mainrowssetting = 25;
  dg.rightedgefit = 0;
  dg.rightedgeoffset = 0;
  dg.vsbCurrenttopindex = pagescrollbar{};
  dg.vsbCurrenttopindex.change = vsbCurrenttopindex_Change;
  dg.txtComment.assign(2, commentbox{});
  dg.FieldPrompt.clear();
  dg.txtWhichline = "total lines";
  dg.fieldprompts = {};
  dg.caption = "TrilkCAD Detailing Screen";
  dg.controls.clear();
  dg.lstMatsvisible = false;
  dg.form = fresh.form;
  dg.gridrect = fresh.gridrect;
  dg.scrollrect = fresh.scrollrect;
  dg.savedmainlayout = {};
  dg.narrowscreenlayout = 0;
  dg.formscreenratio = 0;
  dg.extragridheight = 0;
  dg.zgrid.setredraw(true);
  dg.zgrid.setvisible(true);
}

// --- page arithmetic ---

int pagestartofindex(int i) {
  const int r = std::max(1, rpp());
  int p = top() % r;
  while (p <= i) p += r;
  p -= r;
  return p < 1 ? 1 : p;
}

int gridrowofindex(int i) {
  const int t = top(), r = std::max(1, rpp());
  return (i - t + 1) - ((i - t) / r) * r;  // "/" truncates toward zero, as the old division
}

int indexofgridrow(int row) {
  const int n = dg.n();
  int i = top() + row - 1;
  if (i < 1) i = 1;
  if (i > n + 1) i = n;
  return i;
}

bool samescreen(int x, int y) { return pagestartofindex(x) == pagestartofindex(y); }

bool onsamepage(int x, int y) {
  if (x <= 0 || y <= 0) return false;
  return samescreen(x, y);
}

// --- redraw ---

void vsbCurrenttopindex_Change() {
  if (!dg.zgrid.visible()) return;
  auto& sb = dg.vsbCurrenttopindex;
  int v = sb.value;
  if (v < 0) v = 1;
  if (v > dg.n() + 1) v = dg.n() + 1;
  if (v != sb.value) {
    sb.setvalue(v);  // raises the change again, which shows the page
    return;
  }
  dg.zgrid.setfocus();
  showgridpageofindex(v);
}

void showgridpageofindex(int i) {
  if (!samescreen(i, top())) {
    dg.zgrid.setleftcol(23);
    dg.vsbCurrenttopindex.setvalue(pagestartofindex(i));
    return;
  }
  dg.zgrid.setredraw(false);
  const int t = top();
  // Each line is written through the active cell; the cell the user stands on is put back
  // afterwards, so a page shown again (after a callout, a redo) does not leave the keys on its
  // last row while the screen still highlights the user's cell.
  const int row = dg.zgrid.activerow(), col = dg.zgrid.activecol();
  for (int k = t; k <= t + rpp() - 1; ++k) arraylinetogridrow(k);
  dg.zgrid.setactivecell(row, col);
  dg.zgrid.setredraw(true);
}

void arraylinetogridrow(int i) {
  if (!samescreen(i, top())) return;
  const int row = gridrowofindex(i);
  dg.zgrid.setactivecell(row, dg.zgrid.activecol());
  const int n = dg.n();
  if (row >= 1 && row < static_cast<int>(dg.txtComment.size())) {
    auto& box = dg.txtComment[static_cast<std::size_t>(row)];
    if (i <= n) {
      auto& line = dg.linearray[static_cast<std::size_t>(i)];
      std::string expanded = Shorthandmaybe(line.commentexpanded);
      const std::string text = core::trimrightnulsandblanks(expanded);
      if (iscommentline(line)) {
        Settxtcomment(row);
        box.text = text;
        box.visible = true;
        box.row = row;
      } else {
        box.text.clear();
        box.visible = false;
      }
    } else {
      box.text.clear();
      box.visible = false;
    }
  }
  for (int c = 1; c <= dg.zgrid.maxcols(); ++c) {
    dg.zgrid.setcelltext(row, c, gridcelltextbycolumn(i, c));
    colorcelliftaglencutlenentered(row, c, i);
    colorcellifholdthisdimension(row, c, i, false, 0);
    colorcelllinenumbermaybe(row, c, i);
  }
}

void arraytogrid1lineifonsamepage(int i) {
  const int r = dg.zgrid.activerow();
  if (r >= 1 && r <= rpp() && onsamepage(top(), i)) arraylinetogridrow(i);
}

void arraycelltogrid(int i, int c) {
  const int row = gridrowofindex(i);
  dg.zgrid.setactivecell(row, c);
  dg.zgrid.setcelltext(row, c, gridcelltextbycolumn(i, c));
  colorcelliftaglencutlenentered(row, c, i);
  colorcellifholdthisdimension(row, c, i, false, 0);
}

void gridcelltoarray(int i, int c) {
  if (dg.lenmodereversed) return;
  std::string text = dg.zgrid.celltext(gridrowofindex(i), c);
  gridcelltexttobarline(i, text, c);
}

std::string zcelltext(int row, int col) {
  if (row <= 0 || col <= 0) return "";
  return dg.zgrid.celltext(row, col);
}

void samemarkonpage(int i, bool& found, std::vector<int>& list) {
  found = false;
  if (i < 1 || i > dg.n()) return;
  const std::string mark = dg.linearray[static_cast<std::size_t>(i)].mark;
  if (core::isblanktext(mark)) return;
  std::size_t next = 1;
  const int t = top();
  for (int k = t; k <= t + rpp() - 1; ++k) {
    if (k > dg.n() || k == i) continue;
    if (dg.linearray[static_cast<std::size_t>(k)].mark == mark) {
      found = true;
      if (next < list.size()) list[next] = k;
      ++next;
    }
  }
}

// --- the array ---

void resetarraytotallines(int& count) {
  if (count > 0) {
    dg.linearray.resize(static_cast<std::size_t>(count) + 1);
  } else {
    count = 1;
    dg.linearray.resize(2);
    store::clearbarline(dg.linearray[1]);
  }
  dg.linearray[static_cast<std::size_t>(count)].line = count;
  dg.txtWhichline = std::to_string(count) + " Line" + core::pluralsuffix(static_cast<std::int16_t>(std::min(count, 32767)));
  dg.vsbCurrenttopindex.min = 1;
  dg.vsbCurrenttopindex.max = count;
  // Whatever grew or shrank the list (an import, a copy, a split), the running total follows.
  dg.totalweightstale = -1;
}

void insertarraylines(int at) {
  const int m = static_cast<int>(dg.dwork.size()) - 1;
  if (dg.skipsingleblankinsert) {
    dg.skipsingleblankinsert = 0;
    if (m == 1 && store::islineblank(dg.dwork[1])) {
      renumberlines();
      return;
    }
  }
  if (m < 1) {
    renumberlines();
    return;
  }
  const int old = dg.n();
  at = std::clamp(at, 1, old + 1);
  int count = old + m;
  resetarraytotallines(count);
  auto& a = dg.linearray;
  if (old >= at)
    std::move_backward(a.begin() + at, a.begin() + old + 1, a.begin() + old + 1 + m);
  std::copy(dg.dwork.begin() + 1, dg.dwork.begin() + 1 + m, a.begin() + at);
  if (dg.copiedabove.index >= at) dg.copiedabove.index += m;
  renumberlines();
  dg.totalweightstale = -1;
}

void deletearraylines(int a, int b) {
  const int n = dg.n();
  if (b > n || a < 1 || b < a) return;
  auto& arr = dg.linearray;
  for (int i = a; i <= b; ++i) {
    if (i > 1) arr[static_cast<std::size_t>(i - 1)].noteonnextline = 0;
    arr[static_cast<std::size_t>(i)] = store::barline{};
  }
  for (int k = 1; k <= n - b; ++k) arr[static_cast<std::size_t>(a + k - 1)] = arr[static_cast<std::size_t>(b + k)];
  if (dg.copiedabove.index > b) dg.copiedabove.index -= b - a + 1;
  else if (dg.copiedabove.index >= a) dg.copiedabove = {};
  int count = n - (b - a + 1);
  if (count < a) {
    count = a;
    arr[static_cast<std::size_t>(a)] = store::barline{};
  }
  resetarraytotallines(count);
  renumberlines();
  dg.totalweightstale = -1;
  showgridpageofindex(a);
}

// --- colours ---

std::int32_t normalrowcolor() { return dg.gridwhitemode ? 16777215 : dg.gridblackmode ? 0 : 16711680; }
std::int32_t gridtextcolor() { return dg.gridwhitemode ? 0 : 16777215; }
std::int32_t lockedtextcolor() { return dg.gridwhitemode ? 16711680 : 16776960; }
std::int32_t holddimensioncolor() { return dg.gridwhitemode ? 13749760 : 65280; }
std::int32_t currentrowcolor() { return dg.gridwhitemode ? dg.buttonfacecolor : 0; }

void zactivaterowcolsetbackgroundcolormaybe(int row) {
  if (dg.accessoriesmode || dg.currentlinecolor == -1) return;
  const int r = rpp();
  if (row > r) row = 1;
  const int i = indexofgridrow(row);
  if (i < 1 || i > dg.n() || row == dg.highlightedgridrow) return;
  auto& g = dg.zgrid;
  g.setredraw(false);
  const int last = g.maxcols();
  if (dg.highlightedgridrow >= 1 && dg.highlightedgridrow <= r) {
    g.setblockbackcolor(dg.highlightedgridrow, 1, dg.highlightedgridrow, last, normalrowcolor());
    const int hi = indexofgridrow(dg.highlightedgridrow);
    if (hi >= 1 && hi <= dg.n() && iscommentline(dg.linearray[static_cast<std::size_t>(hi)]))
      Settxtcomment(dg.highlightedgridrow);
  }
  std::int32_t back = currentrowcolor();
  if (dg.currentlinecolor != 0 && !dg.gridwhitemode) back = dg.currentlinecolor;
  g.setblockbackcolor(row, 1, row, last, back);
  dg.highlightedgridrow = row;
  g.setredraw(true);
}

void colorcelliftaglencutlenentered(int row, int slot, int i) {
  if (slot != 18 && slot != 19) return;
  std::int32_t color = gridtextcolor();
  if (i >= 1 && i <= dg.n()) {
    const auto& l = dg.linearray[static_cast<std::size_t>(i)];
    const bool typed = slot == 18 ? l.taglenentered != 0 : l.cutlenentered != 0;
    if (typed && bending::linehasbendtype(l)) color = lockedtextcolor();
  }
  dg.zgrid.setcellforecolor(row, slot, color);
}

void colorcelllinenumbermaybe(int row, int slot, int i) {
  if (slot != 9 || dg.linenumbercolour <= 0 || i < 1 || i > dg.n()) return;
  dg.zgrid.setcelllocked(row, slot, false);
  dg.zgrid.setcellforecolor(row, slot, dg.linenumbercolour);
}

void readonlylockgridmaybe() {
  if (!listreadonlybymirror() && !settings::gs.isviewonly) return;
  dg.zgrid.setblocklocked(1, 1, dg.zgrid.maxrows(), dg.zgrid.maxcols(), true);
  dg.zgrid.setcolumnlocked(9, true);
  settings::gs.parmsline29 = 0;
  for (const char* name : {"cmdMiscmenu", "cmdSavefile", "cmdAutocadcall", "cmdStretchedit", "cmdSetup",
                           "cmdCopycallouts", "cmdTcadpreferenceline12onoff", "cmdInsertbendtypes", "cmdTextht",
                           "cmdMatlistonoff", "cmdTrilk97"})
    dg.controls[name].enabled = false;
  // Under the mirror alone the setup menu stays reachable for its lock cleanup (the menu offers
  // nothing else then): the jobs lock's row of a copy that ended is cleared there.
  if (!settings::gs.isviewonly) dg.controls["cmdSetup"].enabled = true;
}

// --- activation ---

void zactivateindex(int i, int slot) {
  const int n = dg.n();
  if (i < 1) i = 1;
  if (i > n) i = n;
  if (!samescreen(i, top())) dg.vsbCurrenttopindex.setvalue(pagestartofindex(i));
  zactivaterowcol(gridrowofindex(i), slot);
}

namespace {
void leaveline(int index) {
  dg.inleavingline = -1;
  Leavingline(index);
  dg.inleavingline = 0;
}
}  // namespace

void zactivaterowcol(int row, int slot) {
  dg.lstMatsvisible = false;
  zactivaterowcolsetbackgroundcolormaybe(row);
  int n = dg.n();
  int t = top();
  const int r = rpp();
  if (dg.pendingappendindex == n + 1 && slot == 11 && indexofgridrow(row) == n && row == gridrowofindex(n)) {
    int count = n + 1;
    resetarraytotallines(count);
    setsomefieldssameaslineabove(n + 1);
    dg.pendingappendindex = 0;
    arraylinetogridrow(n + 1);
    zactivateindex(n + 1, slot);
    return;
  }
  if (dg.currentgridrow == 0) dg.currentgridrow = 1;
  int i = indexofgridrow(row);
  int processed = 0;
  if (i >= 1 && i <= n + 1 && !(row == dg.currentgridrow && dg.pendingcallno == 0)) {
    dg.inleavingline = -1;
    int p = dg.currentgridrow;
    dg.currentgridrow = row;
    if (p > r) p -= r;
    processed = indexofgridrow(p);
    const int before = dg.n();
    Leavingline(processed);
    dg.inleavingline = 0;
    // A split of the line left puts its pieces where it stood: the line asked for below it
    // has moved down past them, and the cursor goes with it, so the keys typed on after the
    // split's box land after the lines the program made, never on one of them.
    if (const int made = dg.n() - before; made > 0 && i > processed) {
      i += made;
      if (!samescreen(i, top())) dg.vsbCurrenttopindex.setvalue(pagestartofindex(i));
      t = top();
      row = gridrowofindex(i);
    }
  }
  dg.currentgridrow = row;
  n = dg.n();  // the leave-line processing may have changed the list
  if (i == n + 1) {
    int count = i;
    resetarraytotallines(count);
    setsomefieldssameaslineabove(i);
    arraylinetogridrow(i);
    n = dg.n();
  }
  if (n < t + r && gridrowofindex(n) < row) row = gridrowofindex(n);
  if (row < 1 && t - r >= 1) {
    dg.vsbCurrenttopindex.setvalue(t - r);
    row = 1;
  }
  if (row > r && n >= t + r) {
    if (dg.lastlinescrollbyone && t + r == n) {
      if (processed != n - 1) leaveline(n - 1);
      dg.vsbCurrenttopindex.setvalue(t + 1);
      row = r;
    } else {
      dg.vsbCurrenttopindex.setvalue(t + r);
      row = 1;
    }
  }
  const int li = indexofgridrow(row);
  if (slot > 11 && li >= 1 && li <= dg.n() && iscommentline(dg.linearray[static_cast<std::size_t>(li)])) slot = 11;
  dg.currentgridrow = row;
  // The band goes with the cursor: painted above for the row asked for, it is painted again for
  // the row the cursor ends on (a line just added, a row moved up to the last line, a new page),
  // so the line shown as current is the one taking the keys.
  zactivaterowcolsetbackgroundcolormaybe(std::max(1, row));
  // A row below 1 (fewer than a page above the window) stays on the first row of the page.
  dg.zgrid.setactivecell(std::max(1, row), slot);
  zpromptit(slot);
}

}  // namespace detailing

namespace detailing {
namespace {
// The scroll bar redraws its page from the start, as the form's control does.
const bool scrollbarwired = (dg.vsbCurrenttopindex.change = vsbCurrenttopindex_Change, true);
}  // namespace
}  // namespace detailing
