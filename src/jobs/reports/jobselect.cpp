// The jobs selection screen's model: its creation, load, the globals in and out, and the
// user's actions.
#include "jobs/reports/jobselect.h"

#include <algorithm>
#include <cmath>

#include "core/basic.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/storestate.h"
#include "platform/dialogs.h"

namespace jobs {

// Entry 0 is blank so that an option number from 1 indexes its caption directly, and 0 stands for
// no choice.
const char* const unitcaptions[4] = {"", "TONS (show on report)", "PIECES (show on report)",
                                     "LINEAR FT (show on report)"};
const char* const datekindcaptions[5] = {"", "Delivery Date", "Date Tagged", "Date Ordered", "Date Fabbed"};

namespace {

using store::stg;

constexpr std::int32_t rgbwhite = 0xFFFFFF;
constexpr std::int32_t rgbblue = 0xFF0000;  // red + 256 green + 65536 blue

bool isdate(const std::string& text) { return core::parsedatetime(text).has_value(); }

// The box's number rounded to a whole number; 0 when it holds none.
std::int32_t boxnumber(const std::string& text) { return core::clng32(core::val(text)); }

}  // namespace

// The face is settled here once from store::stg.isjobselectionmode, so that flag must be set
// before the screen is created. Changing it afterwards alters neither the caption nor which
// controls are hidden.
jobselectscreen::jobselectscreen() {
  // The designed places (twips). Frames are one control each, their boxes inside them.
  controls = {
      {"lblGrid", {1920, 240, 6255, 240}},        {"zgrid", {1920, 480, 6255, 5925}},
      {"lblList", {120, 0, 1695, 450}},           {"List1", {120, 480, 1695, 5925}},
      {"cmdSelectallmand1", {8280, 480, 1335, 495}}, {"cmdUnselectallCommand2", {8280, 1080, 1335, 495}},
      {"cmdOkay", {10320, 480, 1215, 495}},       {"cmdCancel", {10320, 1080, 1215, 495}},
      {"fraJobline", {8280, 1800, 3255, 1020}},   {"fraJobno", {8280, 2880, 3255, 1020}},
      {"lblDatestart", {8280, 3960, 1035, 315}},  {"txtDatestart", {9360, 3960, 1215, 315}},
      {"lblDateend", {8280, 4350, 1035, 315}},    {"txtDateend", {9360, 4350, 1215, 315}},
      {"lblLengthbreak", {8280, 4740, 1035, 315}}, {"txtLengthbreak1", {9360, 4740, 855, 315}},
      {"txtLengthbreak2", {10320, 4740, 855, 315}},
      {"lblFablocation", {8280, 5130, 3255, 285}}, {"txtOnlythisfablocation", {8280, 5430, 1215, 315}},
      {"fraAndor", {8280, 5880, 3255, 720}},
      {"fraUnits", {8280, 6660, 3255, 1000}},
      {"fraDatekind", {8280, 7720, 3255, 1250}},
  };
  jobselectionface = stg.isjobselectionmode != 0;
  caption = jobselectionface ? "Jobs Selection Screen" : "Production Report Selections Screen";
  // The 3900 limit falls between the job number frame (top 2880), which stays, and the start date
  // row (top 3960), the first to go. The hidden boxes are still filled by load and written back by
  // unload.
  if (jobselectionface)
    for (auto& [name, c] : controls)
      if (c.top > 3900) c.visible = false;
}

// The order matters: the layout must be decided before setupgrid, which takes its column count
// from widelayout. The positions are shifted in place, so load is meant to run once per screen
// object.
void jobselectscreen::load(double screenwidth, double screenheight) {
  formwidth = screenwidth;
  formheight = screenheight;
  selectcontrol& grid = controls["zgrid"];
  grid.height = std::max(0.0, formheight - grid.top - 720);
  controls["List1"].height = grid.height;
  const selectcontrol& ok = controls["cmdOkay"];
  // Wide layout needs room to the right of Okay for three quarters of the grid's width. Okay ends
  // at 10320 + 1215 = 11535 and 0.75 * 6255 = 4691.25, so the form must be wider than 16226.25
  // twips.
  if (0.75 * grid.width < formwidth - (ok.left + ok.width)) {
    widelayout = true;
    const double shift = 0.75 * grid.width;
    const double gridleft = grid.left, gridtop = grid.top;
    // Moves what lies to the right of the grid and not above its top. The grid's own heading
    // shares its left edge and therefore stays, as does the list on the left.
    for (auto& [name, c] : controls)
      if (name != "zgrid" && c.left > gridleft && c.top >= gridtop) c.left += shift;
    // Widened only after the shift was computed from the old width. The grid grows from 6255 to
    // about 10696, that is by 4441 twips, less than the 4691 the buttons moved, so it doesn't run
    // under them.
    grid.width *= 1.71;
  }
  publicvariablesget();
  setupgrid();
  List1.clear();
  // Job numbers start at entry 1 of the table. Blank entries are passed over, among them the one
  // publicvariablesset leaves for an empty list.
  for (std::size_t i = 1; i < stg.joblisttable.size(); ++i) {
    const std::string job = core::trimvariant(stg.joblisttable[i]);
    if (!job.empty()) addtolist(job);
  }
}

void jobselectscreen::publicvariablesget() {
  txtLengthbreak1 = stg.reportlengthbreaks[0];
  txtLengthbreak2 = stg.reportlengthbreaks[1];
  txtDatestart.clear();
  txtDateend.clear();
  // A stored text that is no date leaves its box empty instead of being shown.
  if (isdate(stg.reportdaterange[0])) txtDatestart = core::datetextmmddyy(stg.reportdaterange[0]);
  if (isdate(stg.reportdaterange[1])) txtDateend = core::datetextmmddyy(stg.reportdaterange[1]);
  txtJoblinestart.clear();
  txtJoblineend.clear();
  if (jsg.jobsellinestart > 0) txtJoblinestart = core::numtext(jsg.jobsellinestart);
  if (jsg.jobsellineend > 0) txtJoblineend = core::numtext(jsg.jobsellineend);
  txtJobnostart = jsg.jobseljobnostart;
  txtJobnoend = jsg.jobseljobnoend;
  // The default goes into the global itself, not only into the box, so a blank location reads as
  // "All" from here on.
  if (core::isblanktext(jsg.prodrepfablocation)) jsg.prodrepfablocation = "All";
  txtOnlythisfablocation = jsg.prodrepfablocation;
  optAnd = stg.isjobanddaterange != 0;
  optOr = !optAnd;
  // A number outside 1 to 3 selects no option.
  unitoption = (stg.reportquantitykind >= 1 && stg.reportquantitykind <= 3) ? stg.reportquantitykind : 0;
  datekindoption = (stg.reportdatekind >= 1 && stg.reportdatekind <= 4) ? stg.reportdatekind : 0;
}

// Writes every box back, whichever button closed the screen. The table is rebuilt from two blank
// entries and grows as needed: three chosen jobs give a size of 4, with entry 0 unused, and an
// empty list leaves size 2 with entry 1 blank.
void jobselectscreen::publicvariablesset() {
  stg.joblisttable.assign(2, std::string());
  for (std::size_t i = 0; i < List1.size(); ++i) {
    if (i + 1 >= stg.joblisttable.size()) stg.joblisttable.resize(i + 2);
    stg.joblisttable[i + 1] = List1[i];
  }
  stg.reportlengthbreaks = {txtLengthbreak1, txtLengthbreak2};
  stg.reportdaterange = {txtDatestart, txtDateend};
  jsg.jobsellinestart = boxnumber(txtJoblinestart);
  jsg.jobsellineend = boxnumber(txtJoblineend);
  jsg.jobseljobnostart = txtJobnostart;
  jsg.jobseljobnoend = txtJobnoend;
  jsg.prodrepfablocation = txtOnlythisfablocation;
  stg.isjobanddaterange = core::toflag(optAnd);
  // With no option selected the global keeps its earlier value, so 0 is not written over it. The
  // date kind follows the same rule.
  if (unitoption >= 1 && unitoption <= 3) stg.reportquantitykind = unitoption;
  if (datekindoption >= 1 && datekindoption <= 4) stg.reportdatekind = datekindoption;
}

// Entry 0 of the offered table holds no job, hence the 1 taken off. An entirely empty table gives
// -1, which is why setupgrid clamps the row count and the loops simply don't run.
std::int32_t jobselectscreen::picks() const { return static_cast<std::int32_t>(stg.jobselectionlist.size()) - 1; }

void jobselectscreen::setupgrid() {
  zgrid.setredraw(false);
  zgrid.setfont("courier", 12, false);
  const int cols = widelayout ? 3 : 2;
  zgrid.setmaxcols(cols);
  zgrid.setmaxrows(std::max(0, picks()));
  zgrid.clearcells();
  static const char* const heads[4] = {"", "Job#", "Job Name", "Contractor"};
  static const double widths[4] = {6, 12, 34, 34};
  for (int c = 1; c <= cols; ++c) {
    zgrid.setcolumnheader(c, heads[c]);
    zgrid.setcolumnwidth(c, widths[c]);
    zgrid.setcolumnlocked(c, true);
  }
  if (picks() > 0) {
    zgrid.setblocklocked(1, 1, picks(), cols, true);
    zgrid.setblockcolors(1, 1, picks(), cols, rgbblue, rgbwhite);
  }
  for (std::int32_t k = 1; k <= picks(); ++k) arraytogrid1line(k);
  zgrid.setredraw(true);
}

void jobselectscreen::arraytogrid1line(std::int32_t k) {
  if (k < 1 || k > picks()) return;
  const auto& row = stg.jobselectionlist[static_cast<std::size_t>(k)];
  zgrid.setcelltext(k, 1, core::trimvariant(row[0]));
  zgrid.setcelltext(k, 2, core::trimvariant(row[1]));
  if (widelayout) zgrid.setcelltext(k, 3, core::trimvariant(row[2]));
}

// Ignores case, so "12a" counts as present when the list holds "12A".
bool jobselectscreen::listalreadyhasitem(const std::string& jobnumber) const {
  return std::any_of(List1.begin(), List1.end(),
                     [&](const std::string& e) { return core::sametextignorecase(e, jobnumber) != 0; });
}

// Inserts at the sorted place, which works only while List1 is already in order. The order is that
// of text, so "10" comes before "9". Duplicates are not refused here; callers that must avoid them
// ask listalreadyhasitem first.
void jobselectscreen::addtolist(const std::string& jobnumber) {
  List1.insert(std::upper_bound(List1.begin(), List1.end(), jobnumber), jobnumber);
}

void jobselectscreen::zgrid_Click(std::int32_t row) {
  if (row < 1 || row > picks()) return;  // the heading row and outside the jobs
  const std::string job = core::trimvariant(zgrid.celltext(row, 1));
  if (listalreadyhasitem(job))
    core::playerrorsound();
  else
    addtolist(job);
}

void jobselectscreen::List1_Click(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(List1.size())) return;
  List1.erase(List1.begin() + index);
}

void jobselectscreen::cmdSelectall_Click() {
  platform::ui().hourglass(true);
  // Emptying the list first means earlier picks can't appear a second time, so no duplicate check
  // is made in the loop.
  List1.clear();
  for (std::int32_t k = 1; k <= picks(); ++k)
    addtolist(core::trimvariant(stg.jobselectionlist[static_cast<std::size_t>(k)][0]));
  platform::ui().hourglass(false);
}

void jobselectscreen::cmdUnselectall_Click() {
  List1.clear();
  // The global table is emptied at once, whereas other changes to the list reach it only at
  // unload.
  stg.joblisttable.assign(2, std::string());
}

void jobselectscreen::cmdJoblineapply_Click() {
  platform::ui().hourglass(true);
  const double start = core::val(txtJoblinestart), end = core::val(txtJoblineend);
  if (start <= 0 || start > end) {
    core::playerrorsound();
  } else {
    const std::int32_t first = core::clng32(start), last = core::clng32(end);
    for (std::int32_t i = first; i <= last; ++i) {
      if (i < 1 || i > picks()) continue;
      const std::string job = core::trimvariant(stg.jobselectionlist[static_cast<std::size_t>(i)][0]);
      if (!listalreadyhasitem(job)) addtolist(job);
    }
    core::playdonesound();
  }
  platform::ui().hourglass(false);
}

void jobselectscreen::txtJoblineend_Change() {
  if (core::clng32(core::val(txtJoblineend)) > picks()) txtJoblineend = core::numtext(picks());
}

void jobselectscreen::cmdJobnorangeapply_Click() {
  platform::ui().hourglass(true);
  if (core::isblanktext(txtJobnostart) && core::isblanktext(txtJobnoend)) {
    core::playerrorsound();
  } else {
    const std::string lo = core::ucase(core::trimvariant(txtJobnostart));
    const std::string hi = core::ucase(core::trimvariant(txtJobnoend));
    int added = 0;
    for (std::int32_t k = 1; k <= picks(); ++k) {
      const std::string job = core::ucase(core::trimvariant(stg.jobselectionlist[static_cast<std::size_t>(k)][0]));
      // The bounds compare as text, not as numbers: from "100" to "200" also takes job "1500".
      // Both sides are in upper case, so the case typed doesn't matter.
      if (job >= lo && job <= hi && !listalreadyhasitem(job)) {
        addtolist(job);
        ++added;
      }
    }
    if (added > 0)
      core::playdonesound();
    else
      core::playerrorsound();
  }
  platform::ui().hourglass(false);
}

// publicvariablesset stores the date texts unchecked, so this is where a mistyped date is stopped.
// The box is passed by reference because one routine serves both date boxes and may empty them.
void jobselectscreen::datebox_Validate(std::string& box) {
  if (core::isblanktext(box) || isdate(box)) return;
  core::playerrorsound();
  platform::msgbox(box + " is an invalid date!\r\n\r\nPlease re-enter the date",
                   platform::okonly + platform::exclamation, "Invalid Date - please re-enter date");
  box.clear();
}

void jobselectscreen::cmdOkay_Click() {
  platform::ui().hourglass(true);
  unload();
  platform::ui().hourglass(false);
}

// The flag is the only difference from Okay: the list and the boxes are written to the globals all
// the same, so a caller must look at the flag before using them.
void jobselectscreen::cmdCancel_Click() {
  stg.isjoblistcancelled = -1;
  unload();
}

void jobselectscreen::unload() {
  // Okay and Cancel both unload, and the closing of the form may call it again. The guard makes
  // later calls do nothing, so the globals are written once.
  if (unloaded) return;
  unloaded = true;
  publicvariablesset();
}

}  // namespace jobs
