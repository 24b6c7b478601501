#pragma once
// The detailing screen's state, kept apart from the Qt form so that the line editing engine
// and the tests work on it without a window: the bar line array of the open release with its
// paging state, the grid model, the controls the grid routines read and set (the page scroll bar,
// the comment boxes, the field prompt, the line count, the buttons), the layout in twips and
// the form flags. One program-wide instance, `dg`.
#include <array>
#include <optional>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "detailing/detailingstate.h"
#include "platform/grid.h"
#include "store/barlistfiles.h"
#include "store/records.h"

namespace detailing {

using flag = std::int16_t;

// The screen's own page scroll bar. Setting its value runs its change handler also when the
// value is set from code, as the old control did.
struct pagescrollbar {
  int value = 1;
  int min = 1;
  int max = 1;
  std::function<void()> change;
  void setvalue(int v) {
    value = v;
    if (change) change();
  }
};

// A comment box over one grid row.
struct commentbox {
  std::string text;
  bool visible = false;
  int row = 0;
  int zorder = 0;  // 1 brought to the front of the screen's controls, -1 sent behind them, 0 as laid out
};

// A rectangle in twips.
struct twipsrect {
  double left = 0, top = 0, width = 0, height = 0;
};

// A control of the form as the layout code sees it.
struct formcontrol {
  std::string name;
  twipsrect rect;
  bool visible = true;
  bool enabled = true;
  std::string caption;
};

// The main layout as first computed, restored on every return from the popup.
struct mainlayout {
  bool computed = false;
  double formwidth = 0, formheight = 0, formleft = 0, formtop = 0;
  double gridtop = 0, gridwidth = 0, gridheight = 0;
};

struct gridstate {
  // --- the open release ---
  std::vector<store::barline> linearray = std::vector<store::barline>(2);  // 1..n, never empty
  std::vector<store::barline> dwork = std::vector<store::barline>(1);      // 1..m
  std::string curbarlistpath;  // empty when no release is open
  flag listindatabase = 0;  // the open list was read with the database mirror on
  // The job and release the open list belongs to, as the list was opened or last saved: its
  // header is made from them (savebarlst), whatever the current records hold by then.
  store::jobrecord listjob{};
  store::releaserecord listrelease{};
  // What this workstation last read or wrote of the open list's file: a save writes over the
  // file only while it still holds that (store::barlistunchangedsince).
  store::barlistseen listseen{};
  int n() const { return static_cast<int>(linearray.size()) - 1; }

  // --- paging and the current line ---
  int rowsperpage = 25;
  int currentgridrow = 0;
  int highlightedgridrow = 0;
  int pendingappendindex = 0;
  flag inleavingline = 0;
  std::int32_t editedcallno = 0, pendingcallno = 0;
  flag cancelnextleave = 0, copiedfromsamemark = 0, leavecellbusy = 0;
  flag lenmodereversed = 0, accessoriesmode = 0, recutmode = 0, popupmode = 0, hasaccessorylines = 0;
  flag calloutpickmode = 0;
  flag reversesizemode = 0;  // rebar sizes shown in the other size mode
  int calloutstartline = 0, calloutendline = 0;
  flag skipsingleblankinsert = 0;
  // The over-long line whose split the user declined, as it stood: left again unchanged, it is
  // not asked about again.
  std::optional<store::barline> splitdeclined;
  flag splitasked = 0;  // the split question was asked on this leave
  // The Rq and X a new line took over from the line above, and what it held before: when its
  // code then becomes RANG, whose bars are counted by the runs it draws, it gets its own back.
  // The index follows lines inserted or deleted above it.
  struct copiedmultipliers {
    int index = 0;
    std::int32_t req = 0, times = 0, ownreq = 0, owntimes = 0;
  };
  copiedmultipliers copiedabove;

  // --- form flags of the release files ---
  flag formunloading = 0;
  flag detailingscreenclosing = 0;
  flag reversedlengthmode = 0;
  flag truckwarningsoff = 0;
  double lastweightrefreshtime = 0;
  flag bentmarkschanged = 0;
  flag totalweightstale = 0;   // lines were inserted or deleted since the running total was shown
  flag skipnextsave = 0;       // a pending mark that asks the next save to be skipped
  double lastsavetime = 0;     // seconds since the epoch of the last save (autosave interval)
  int autosavecount = 0;       // automatic saves of the run (every second one saves the drawing)
  std::array<std::string, 11> dwgsettings{};  // 1..10: the release's drawing settings (.DES)
  flag sawreleaseselection = 0;  // the first activation opened the release dialog

  // --- settings decoded for the screen ---
  flag gridwhitemode = 0, gridblackmode = 0;
  std::int32_t currentlinecolor = 5263440;
  std::int32_t linenumbercolour = 0;
  flag lastlinescrollbyone = 0;
  flag hidecutlencolumn = 0;
  int popuprowssetting = 5, mainrowssetting = 25;
  flag rightedgefit = 0;
  double rightedgeoffset = 0;
  std::int32_t buttonfacecolor = 0xF0F0F0;  // the system colour, set by the Qt form

  // --- the grid and the controls ---
  platform::gridmodel zgrid;
  pagescrollbar vsbCurrenttopindex;
  std::vector<commentbox> txtComment = std::vector<commentbox>(2);  // 1..rowsperpage
  std::string FieldPrompt;
  std::string txtWhichline = "total lines";
  std::array<std::string, 51> fieldprompts{};
  std::string caption = "TrilkCAD Detailing Screen";
  std::map<std::string, formcontrol> controls;  // by name, for the layout and the lock
  bool lstMatsvisible = false;

  // --- layout (twips) ---
  double screenwidth = 19200, screenheight = 10800;
  twipsrect form{1575, 2145, 11595, 8610};
  twipsrect gridrect{75, 210, 13500, 7455};
  twipsrect scrollrect{13650, 480, 300, 7150};
  mainlayout savedmainlayout;
  flag narrowscreenlayout = 0;
  double formscreenratio = 0;
  double extragridheight = 0;
};

inline gridstate dg;
// A fresh screen state (tests and a new form).
void resetgridstate();

// The grid's slot count.
constexpr int slotcount = 43;

}  // namespace detailing
