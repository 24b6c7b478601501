// Top buttons, toggles and the materials list.
#include "detailing/topbuttons.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/menus/menus.h"
#include "detailing/releases.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"
#include "store/macros.h"
#include "units/sizes.h"

namespace detailing {

namespace {

// Column 41 counts from 1, so it is index 40. A shorter line is first filled with blanks up to 41
// characters so that the index exists; the rest of the line stays as it was.
void setcolumn41(std::string& line, char c) {
  if (line.size() < 41) line.resize(41, ' ');
  line[40] = c;
}

// The subscript makes a default entry for a name that has none yet, so callers can set a look
// without checking for it first.
buttonlook& look(const char* name) { return ag.looks[name]; }

}  // namespace

void cmd3Donoff_Click() {
  core::beepunlesssoundsoff();
  ag.is3dview = ag.is3dview ? 0 : -1;
  core::showdisplaybox(ag.is3dview ? "---- 3D ON ----" : "---- 3D OFF ----", 0.4f);
  Somebuttonsset();
  gridtakesfocus();
}

void cmdAccessoriesonoroff_Click() {
  dg.accessoriesmode = dg.accessoriesmode ? 0 : -1;
  // Taken before setupgrid rebuilds the grid, so that the cursor can go back to the same line in
  // the new mode.
  const int noted = indexofgridrow(dg.zgrid.activerow());
  platform::processevents();
  setupgrid();
  gridtakesfocus();
  if (noted >= 1 && noted <= dg.n()) {
    showgridpageofindex(dg.vsbCurrenttopindex.value);
    zactivateindex(noted, Leftmostcolpermode());
    return;
  }
  platform::processevents();
  int target = 0;
  if (dg.accessoriesmode) {
    // Without a usable old line, turning the mode on goes to the first accessory line. If there is
    // none, a line is added: with 12 lines the total becomes 13, and the target is read from n()
    // after the renumbering.
    for (int i = 1; i <= dg.n() && target == 0; ++i)
      if (materials::isaccessoryline(dg.linearray[static_cast<std::size_t>(i)])) target = i;
    if (target == 0) {
      int count = dg.n() + 1;
      resetarraytotallines(count);
      renumberlines();
      target = dg.n();
    }
  } else {
    target = dg.n();
  }
  zactivateindex(target, Leftmostcolpermode());
  platform::processevents();
}

void cmdMatlistonoff_Click() {
  core::beepunlesssoundsoff();
  auto& gs = settings::gs;
  gs.parmsline162 = gs.parmsline162 ? 0 : -1;
  if (gs.parmsline162) noticematlist();
  // The flag's letter has to be in the line before the file is written, because the file is read
  // back straight after.
  if (gs.parmslines.size() > 162) setcolumn41(gs.parmslines[162], gs.parmsline162 ? 'Y' : 'N');
  settings::writeparmsfile();
  settings::readparmsfile();
  Somebuttonsset();
  gridtakesfocus();
}

void cmdTcadpreferenceline12onoff_Click() {
  ag.calloutshowsreq = ag.calloutshowsreq ? 0 : -1;
  auto& lines = settings::prefscreenhooks.cadparmslines();
  if (lines.size() > 12) setcolumn41(lines[12], ag.calloutshowsreq ? 'Y' : 'N');
  settings::prefscreenhooks.savecadprefs();
  settings::prefscreenhooks.loadcadprefs();
  // The preference as read back is what the callouts will use.
  auto& again = settings::prefscreenhooks.cadparmslines();
  // Upper or lower case and blanks around the letter make no difference. If the lines read back do
  // not reach 12, this leaves the flag alone.
  if (again.size() > 12)
    ag.calloutshowsreq = core::sametextignorecase(core::trimvariant(core::mid(again[12], 41)), "Y") ? -1 : 0;
  Somebuttonsset();
  gridtakesfocus();
}

void cmdMiscmenu_Click() {
  savebarlst();
  ag.menubarlistpath = dg.curbarlistpath;
  showmiscmenu();
  core::waitseconds(0.2f);
  platform::processevents();
  gridtakesfocus();
  platform::processevents();
  // Zero means nothing was picked. No is the default button, and the number is cleared below
  // whatever the answer, so that the same pick is not offered again.
  if (ag.dwgselectionfirstline > 0) {
    const std::string text = "Go directly to Line #" + core::numstr(ag.dwgselectionfirstline);
    if (platform::msgbox(text, platform::yesno + platform::defaultbutton2, text) == platform::resyes)
      zactivateindex(ag.dwgselectionfirstline, Leftmostcolpermode());
  }
  ag.dwgselectionfirstline = 0;
}

void cmdSetup_Click() {
  showsetupmenu();
  gridtakesfocus();
  // The setup screens may have changed the job, so the unit modes are set again before the
  // prompts, and the macro file is loaded before the caption is extended.
  core::setunitmodesfromjob();
  setprompts();
  store::loadmacrofile(core::trimvariant(store::stg.curjob.jobnumber));
  dg.caption = captionaddmacro(dg.caption);
}

// Changes only the stored looks and captions; the buttons themselves follow when the screen's
// applybuttons runs.
void Somebuttonsset() {
  look("cmdTcadpreferenceline12onoff").strikeout = !ag.calloutshowsreq;
  auto& d3 = look("cmd3Donoff");
  d3.backcolor = ag.is3dview ? ag.activebordercolor : ag.buttonfacecolor;
  d3.underline = ag.is3dview != 0;
  dg.controls["cmd3Donoff"].caption = ag.is3dview ? "3D ON" : "3D OFF";
  auto& ml = look("cmdMatlistonoff");
  const bool on = settings::gs.parmsline162 != 0;
  ml.backcolor = on ? ag.activebordercolor : ag.buttonfacecolor;
  ml.underline = on;
  dg.controls["cmdMatlistonoff"].caption = on ? "Mat List ON" : "Mat List OFF";
  // Italic tells that the list has accessory lines, whichever mode is on. The caption names what a
  // click will do, while the 3D and Mat List captions name the present state.
  look("cmdAccessoriesonoroff").italic = dg.hasaccessorylines != 0;
  dg.controls["cmdAccessoriesonoroff"].caption = dg.accessoriesmode ? "ACC OFF" : "ACC ON";
}

void Topbuttonshide() {
  ag.topbuttonsvisible = false;
  for (const auto& n : topbuttonnames) dg.controls[n].visible = false;
}

void Topbuttonsshow() {
  ag.topbuttonsvisible = true;
  for (const auto& n : topbuttonnames) dg.controls[n].visible = true;
}

// "#4" with "Grade 60" gives "#4", five blanks, "|", a blank, then "Grade 60". The padding to 9
// makes sure that index 7 exists.
std::string matlistentrytext(const std::string& name, const std::string& description) {
  std::string field = core::padright(core::left(core::trimvariant(name), 9), 9);
  field[7] = '|';
  return field + core::trimvariant(description);
}

void Zmatlistrebuildandshow(const std::string& typed) {
  materials::loadsizemodes();
  const std::string t = core::ucase(core::trimvariant(typed));
  ag.lstMats.clear();
  ag.lstMatsselected = -1;
  const auto& table = materials::mg.sizegradetable;
  std::size_t longest = 0;
  // Measured over the whole table, not just the matches, so the list keeps its width while typing
  // narrows it.
  for (std::size_t e = 1; e < table.size(); ++e) longest = std::max(longest, core::trimvariant(table[e][1]).size());
  for (std::size_t e = 1; e < table.size(); ++e) {
    const std::string name = core::ucase(core::trimvariant(table[e][1]));
    if (name.empty() && !t.empty()) continue;
    // A prefix test: "#1" keeps "#10", but "#10" typed drops "#1". With nothing typed, every entry
    // from 1 on passes, nameless ones too.
    if (name.compare(0, t.size(), t) != 0) continue;
    ag.lstMats.push_back(matlistentrytext(table[e][1], table[e][2]));
  }
  if (!ag.lstMats.empty()) ag.lstMatsselected = 0;
  const int row = dg.zgrid.activerow();
  auto& r = ag.lstMatsrect;
  // In twips: row 5 gives (8 * 1.98 - 2.41) * 144, rounded to 1934. Ten entries are 2880 high, cut
  // where needed to leave 360 free at the bottom. The screen's placematlist uses only the width
  // and height and takes the position from the active cell.
  r.top = std::round(((row + 3) * 1.98 - 2.41) * 144);
  r.height = std::round(static_cast<double>(ag.lstMats.size()) * 0.2 * 1440);
  if (dg.screenheight - r.top - 360 < r.height) r.height = dg.screenheight - r.top - 360;
  r.left = 3.77 * 1440;
  r.width = (1.2 * static_cast<double>(longest) + 15) * 144;
  dg.lstMatsvisible = true;
}

// The list's press handler calls this before it sets the active cell's text again, so the flag is
// already up for whatever that sets off.
void lstMats_MouseDown() { ag.matlistclicked = -1; }

void lstMats_LostFocus() { gridtakesfocus(); }

}  // namespace detailing
