// The two layouts of the screen: the main screen sized once from the screen, and the popup
// strip across the top that holds only the grids. Sizes in twips.
#include <cctype>

#include "core/basic.h"
#include "core/text.h"
#include "detailing/gridscreen.h"
#include "settings/prefscreens.h"
#include "data/settingsstate.h"
#include "settings/parms.h"

namespace detailing {

namespace {

// Lines are counted from 1 and the value starts at column 41. A line number outside the list gives
// an empty text, so the callers need no check of their own.
std::string cadvalue(int line) {
  auto& lines = settings::prefscreenhooks.cadparmslines();
  if (line < 1 || line >= static_cast<int>(lines.size())) return "";
  return core::mid(lines[static_cast<std::size_t>(line)], 41);
}
// Case and surrounding blanks do not matter; a line that is not there counts as no.
bool cadyes(int line) { return core::sametextignorecase(core::trimvariant(cadvalue(line)), "Y") != 0; }
// Halves round to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int cadnumber(int line) { return static_cast<int>(core::roundhalfeven(core::val(core::trimvariant(cadvalue(line))))); }

}  // namespace

void decodescreensettings() {
  const std::string v597 = core::ucase(settings::parmstext(597));
  // Flags are held as -1 and 0. Text 597 can switch on one of the two modes at most; any other
  // text leaves both off.
  dg.gridwhitemode = v597 == "Y" ? -1 : 0;
  dg.gridblackmode = v597 == "B" ? -1 : 0;
  const std::string v613 = settings::parmstext(613);
  dg.currentlinecolor = v613.empty() ? 5263440 : static_cast<std::int32_t>(core::roundhalfeven(core::val(v613)));
  dg.linenumbercolour = cadnumber(111);
  dg.lastlinescrollbyone = cadyes(67) ? -1 : 0;
  dg.hidecutlencolumn = cadyes(134) ? -1 : 0;
  settings::gs.isrelfieldmode = cadyes(94) ? -1 : 0;
  int popup = cadnumber(37);
  // A value outside 2..10 falls back to 5 and is not moved to the nearer limit, so 12 gives 5, not
  // 10.
  dg.popuprowssetting = popup < 2 || popup > 10 ? 5 : popup;
  int main = cadnumber(104);
  // Here too 51 gives 25, not 50. The layout below relies on at least 25 rows.
  dg.mainrowssetting = main < 25 || main > 50 ? 25 : main;
  // The value is not trimmed, so the Y must stand exactly in column 41, with the offset in inches
  // right after it: "Y-0.25" switches the fit on with -0.25. Positive offsets become 0.
  const std::string v102 = cadvalue(102);
  dg.rightedgefit = !v102.empty() && std::toupper(static_cast<unsigned char>(v102[0])) == 'Y' ? -1 : 0;
  dg.rightedgeoffset = core::val(core::mid(v102, 2));
  if (dg.rightedgeoffset > 0) dg.rightedgeoffset = 0;
}

void setvalueforxor25lines() {
  int r = dg.popupmode ? dg.popuprowssetting : dg.mainrowssetting;
  // Catches row counts not yet decoded: 0 gives 25.
  if (r < 1 || r > 50) r = 25;
  dg.rowsperpage = r;
}

void barpopupsetformandgridheights() {
  const double h = (dg.rowsperpage + 1) * 1440.0 * 4.94 / 25.0;
  dg.form.height = dg.gridrect.top + 432 + 21 + h;
  dg.gridrect.height = dg.gridrect.top + 21 + h;
}

void zzzcadfrmbarlstadjustmanycontrolstopsettingdownward() {
  // The grid has already grown, so its former height is recovered first. With a top of 600, a
  // height of 5000 and 1000 of it extra, controls below 4600 move down by 1000. A second call
  // would move them again.
  const double b = dg.gridrect.height - dg.extragridheight;
  dg.scrollrect.height += dg.extragridheight;
  for (auto& [name, c] : dg.controls) {
    if (core::sametextignorecase(name, "txtcomment")) continue;
    if (c.rect.top > dg.gridrect.top + b) c.rect.top += dg.extragridheight;
  }
}

void cadfrmbarlstmakesmall() {
  // popupmode must already hold the new mode. Controls with ZGRID in their name keep their
  // visibility in this loop.
  for (auto& [name, c] : dg.controls)
    if (core::ucase(name).find("ZGRID") == std::string::npos) c.visible = !dg.popupmode;
  // The loop has just shown everything else, including lists and buttons that must start hidden on
  // the main screen.
  if (!dg.popupmode) {
    dg.lstMatsvisible = false;
    for (const char* n : {"lstMats", "zgridfcn", "lstFunctioncodes", "cmdRecutalllines", "cmdRecutallbutRorIlines"})
      if (auto it = dg.controls.find(n); it != dg.controls.end()) it->second.visible = false;
  }
  if (dg.popupmode) {
    // The caption names the screen the user can switch to, not the one now shown.
    dg.caption = core::replaceall(dg.caption, "Popup Screen", "Main Screen");
    dg.form.left = 0;
    dg.form.top = 0;
    dg.form.width = dg.screenwidth;
    dg.gridrect.top = 0;
    dg.gridrect.width = dg.screenwidth;
    return;
  }
  dg.caption = core::replaceall(dg.caption, "Main Screen", "Popup Screen");
  auto& s = dg.savedmainlayout;
  // The popup overwrites the form and grid rectangles, so later returns to the main screen restore
  // the saved ones. Computing them again would apply the growth factors below to sizes that have
  // already grown.
  if (s.computed) {
    dg.form = {s.formleft, s.formtop, s.formwidth, s.formheight};
    dg.gridrect.top = s.gridtop;
    dg.gridrect.width = s.gridwidth;
    dg.gridrect.height = s.gridheight;
    return;
  }
  s.computed = true;
  dg.formscreenratio = dg.form.width / dg.screenwidth;
  if (dg.formscreenratio < 0.9) {
    dg.narrowscreenlayout = -1;
    dg.form.width *= 1.21;
    if (dg.mainrowssetting > 25) {
      // With 50 rows and a grid of 5200 twips this adds 5200 * 0.994 * 25 / 26 - 8 = 4962 twips.
      dg.extragridheight = dg.gridrect.height * 0.994 * (dg.mainrowssetting - 25) / 26.0 - 8;
      dg.form.height += dg.extragridheight;
      dg.gridrect.height += dg.extragridheight;
      dg.form.height *= 1.01;
    } else if (dg.mainrowssetting == 25) {
      dg.form.height *= 1.01;
    }
    if (dg.rightedgefit) {
      // Leaves an eighth of an inch, plus the size of the negative offset, free of the screen
      // width. Screen 15360, form 12000 and offset 0 give d = 3180. The scroll bar moves by the
      // same amount to stay at the grid's edge.
      const double d = dg.screenwidth - dg.form.width - (0.125 - dg.rightedgeoffset) * 1440;
      dg.form.width += d;
      dg.gridrect.width += d;
      dg.scrollrect.left += d;
    }
    // Placed from the bottom right corner, so width and height must be final by now.
    dg.form.left = dg.screenwidth - dg.form.width * 1.005;
    dg.form.top = dg.screenheight - dg.form.height * 1.005;
    if (dg.mainrowssetting > 25) zzzcadfrmbarlstadjustmanycontrolstopsettingdownward();
  } else {
    dg.form = {0, 0, dg.screenwidth, dg.screenheight};
  }
  s.formwidth = dg.form.width;
  s.formheight = dg.form.height;
  s.formleft = dg.form.left;
  s.formtop = dg.form.top;
  s.gridtop = dg.gridrect.top;
  s.gridwidth = dg.gridrect.width;
  s.gridheight = dg.gridrect.height;
}

void f12waspressed() {
  dg.popupmode = dg.popupmode ? 0 : -1;
  int remembered = 0;
  // The row is turned into a list index before the layout changes, because a row number has
  // meaning only with the page it was shown on.
  if (dg.currentgridrow > 0) remembered = indexofgridrow(dg.currentgridrow);
  cadfrmbarlstmakesmall();
  setupgrid();
  if (dg.popupmode) barpopupsetformandgridheights();
  int index = remembered;
  if (remembered > 0) {
    // The page start is reckoned with the new page size.
    dg.vsbCurrenttopindex.value = pagestartofindex(remembered);
    dg.vsbCurrenttopindex.setvalue(dg.vsbCurrenttopindex.value);
  } else {
    // Without a current row, the line at the top of the page is activated.
    index = dg.vsbCurrenttopindex.value;
  }
  dg.zgrid.setfocus();
  showgridpageofindex(dg.vsbCurrenttopindex.value);
  // Both row numbers belong to the old page and must be gone before the line is activated again.
  dg.currentgridrow = 0;
  dg.highlightedgridrow = 0;
  zactivateindex(index, Leftmostcolpermode());
}

}  // namespace detailing
