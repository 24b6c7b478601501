#include "cad/callouts/calloutcommand.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cad/callouts/calloutstate.h"
#include "cad/callouts/choicesdialog.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/cadprefs.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/calloutfile.h"
#include "cad/drawing/calloutsize.h"
#include "cad/drawing/callouttextchoices.h"
#include "cad/drawing/callouttextheight.h"
#include "cad/drawing/companion.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "functions/engine/functioncodes.h"
#include "materials/materials.h"
#include "materials/sizelookups.h"
#include "platform/cad.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "units/lengths.h"
#include "units/sizes.h"

namespace cad {

namespace {

const std::string crlf = "\r\n";
auto& dg() { return detailing::dg; }
auto& ag() { return detailing::ag; }
store::barline& line(int i) { return detailing::dg.linearray[static_cast<std::size_t>(i)]; }

// To end: the focus back on the grid.
void endcommand() { detailing::gridtakesfocus(); }

void showscreen(bool shown) { detailing::actionhooks.hidescreen(!shown); }

// The click mode of step 2: waits for the two lines to be clicked on the grid; false when the
// user cancelled or the screen is closing.
bool waitforclicks() {
  auto& d = dg();
  d.calloutpickmode = core::flagtrue;
  d.calloutstartline = d.calloutendline = 0;
  detailing::gridtakesfocus();
  double noted = detailing::actionhooks.timer();
  while (d.calloutstartline < 1 || d.calloutendline < 1) {
    core::waitseconds(0.02f);
    const double now = detailing::actionhooks.timer();
    if (now - noted < 10 && now >= noted) continue;
    if (d.detailingscreenclosing) {
      d.calloutpickmode = 0;
      return false;
    }
    const std::string text =
        d.calloutstartline == 0 ? "Waiting for you to click starting line" : "Waiting for you to click ending line";
    if (platform::msgbox(text, platform::okcancel, "TrilkCAD Call") == platform::rescancel) {
      d.calloutpickmode = 0;
      return false;
    }
    noted = detailing::actionhooks.timer();
  }
  d.calloutpickmode = 0;
  return true;
}

// What the call-number passes change, so that a callout that is not placed after all leaves
// the lines and the callout records as they were.
struct numberingsnapshot {
  int first = 0, last = 0;
  std::vector<std::int16_t> callnos;
  std::vector<std::int16_t> formats;  // the records' formats, by call number
  std::vector<bool> structures;       // the line's old number is a structure's, kept on the drawing
  void take(int a, int b) {
    first = a;
    last = b;
    callnos.clear();
    for (int i = a; i <= b; ++i) callnos.push_back(line(i).callno);
    structures.assign(callnos.size(), false);
    formats.clear();
    for (const calloutrecord& r : ca.callouts) formats.push_back(r.calloutformat);
  }
  // Exchanges the range's call numbers with the snapshot's (twice gives back the first).
  void swapcallnos() {
    for (int i = first; i <= last; ++i) std::swap(line(i).callno, callnos[static_cast<std::size_t>(i - first)]);
  }
  // The old callouts of the range erased, found by the numbers the lines had; a structure's
  // callout stays.
  void eraseold() {
    std::vector<std::int16_t> fresh;
    for (int i = first; i <= last; ++i) {
      const auto k = static_cast<std::size_t>(i - first);
      fresh.push_back(line(i).callno);
      line(i).callno = structures[k] ? std::int16_t{0} : callnos[k];
    }
    // A bar drawn to scale as a line's callout stays when a text callout of the line is placed:
    // its bar and label are linked without the text flag, so neither this erase nor a later redo
    // of the text callout takes it away. When the line keeps its number it is the line's kept
    // bar, drawn again with the line at every redo where it stands (its insertion point kept
    // beside the text callout's); otherwise it stays a plain drawing of the line, as the grid's
    // right click draws one.
    for (int i = first; i <= last; ++i) {
      const std::int32_t c = line(i).callno;
      if (c < 1 || static_cast<std::size_t>(c) >= formats.size() || formats[static_cast<std::size_t>(c)] != 11) continue;
      const bool kept = fresh[static_cast<std::size_t>(i - first)] == c;
      for (std::size_t k = 1; k < ca.calloutlinks.size(); ++k) {
        calloutlinkrecord& l = ca.calloutlinks[k];
        if (l.callno != c) continue;
        if (kept) markkeptbarlink(l);
        else l.textflag = 0;
      }
      if (kept && static_cast<std::size_t>(c) < ca.callouts.size()) {
        calloutrecord& r = ca.callouts[static_cast<std::size_t>(c)];
        r.pointx = r.placex;
        r.pointy = r.placey;
      }
    }
    detailing::actionhooks.deletecalloutsfromdrawingforlines(first, last);
    for (int i = first; i <= last; ++i) line(i).callno = fresh[static_cast<std::size_t>(i - first)];
    // The callout placed now takes its own first text as its reference: a record that named a
    // text of the callout just erased, or the label of a bar drawn as the line's callout, would
    // have every redo placed from that text instead of where the detailer picked.
    for (const std::int16_t c : fresh)
      if (c >= 1 && static_cast<std::size_t>(c) < ca.callouts.size()) {
        calloutrecord& r = ca.callouts[static_cast<std::size_t>(c)];
        r.handle2 = std::string(8, ' ');
        r.textdx = r.textdy = 0;
      }
  }
  void restore() {
    swapcallnos();
    for (std::size_t k = 0; k < formats.size() && k < ca.callouts.size(); ++k) ca.callouts[k].calloutformat = formats[k];
  }
};

// A run of the range that starts inside a structure's lines (its function line not in the run)
// would share the structure's number, and so its record and every line of it: redone, such a
// callout would show the whole structure and stand where the structure's first text does. The
// run gets a number of its own, and the structure's callout is not erased for it.
void ownnumbersforstructurelines(int first, int last, numberingsnapshot& before) {
  const int n = dg().n();
  for (int start = first; start <= last; ++start) {
    if (start != first && !functions::iscalcfunctionline(line(start))) continue;
    int end = start;
    while (end < last && !functions::iscalcfunctionline(line(end + 1))) ++end;
    const std::int16_t c = line(start).callno;
    bool structures = false;
    if (c >= 1 && !functions::iscalcfunctionline(line(start)))
      for (int j = 1; j <= n && !structures; ++j)
        structures = (j < start || j > end) && line(j).callno == c && functions::iscalcfunctionline(line(j));
    if (structures) {
      line(start).callno = static_cast<std::int16_t>(std::min<std::int32_t>(Callnohigh() + 1, 32767));
      for (int i = start; i <= end; ++i)
        if (before.callnos[static_cast<std::size_t>(i - first)] == c) before.structures[static_cast<std::size_t>(i - first)] = true;
    }
    start = end;
  }
}

// A run of the range that starts at a structure's function line and takes some of its lines but
// ends before the last of them: the lines after it carry another number, so that the callout redone
// shows the lines picked, not the rest of the structure's (its notes, its other bars).
void splitstructuretail(int first, int last) {
  const int n = dg().n();
  for (int start = first; start <= last; ++start) {
    if (!functions::iscalcfunctionline(line(start))) continue;
    int end = start;
    while (end < last && !functions::iscalcfunctionline(line(end + 1))) ++end;
    // A callout of the function line alone takes the structure's lines as they are made again.
    if (end == start) continue;
    const std::int16_t c = line(start).callno, group = line(start).functiongroup;
    std::int16_t tail = 0;
    for (int j = end + 1; j <= n && group != 0 && line(j).functiongroup == group; ++j) {
      if (line(j).callno != c) continue;
      if (tail == 0) tail = static_cast<std::int16_t>(std::min<std::int32_t>(Callnohigh() + 1, 32767));
      line(j).callno = tail;
    }
    start = end;
  }
}

// Step 12: after a bend schedule or a varying group the next callout starts as a detailing
// callout with an empty range.
void closing(const std::string& activatethisafter) {
  if (cs.calloutformat == 2 || cs.calloutformat == 9) {
    cs.calloutfirstline = cs.calloutlastline = 0;
    CADfrmzALinputs.optformat6clicksub();
    CADfrmzALinputs.Publicvariablesset();
  }
  if (!core::isblanktext(activatethisafter)) platform::cad::app().activate(activatethisafter);
}

bool wantlapschedule() {
  if (cs.calloutformat != 2) return false;
  const std::string v = core::trimvariant(cg.cadprefline126);
  const char c = v.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
  if (c == 'N') return false;
  if (c == 'Y') return true;
  return platform::msgbox("Would you like to include a Lap Schedule?" + crlf + crlf +
                              "Lap Schedule values will be the same as your currently active lap settings." + crlf +
                              crlf + "Please review the laps for validity after the Lap Schedule is drawn." + crlf +
                              crlf,
                          platform::yesno + platform::defaultbutton2, "Lap Schedule") == platform::resyes;
}

}  // namespace

lapschedule lapscheduleforlist() {
  lapschedule laps(2);
  std::vector<bool> used(101, false);
  for (int i = 1; i <= dg().n(); ++i) {
    const std::string& sz = line(i).szgr;
    if (!materials::materialisrebar(sz)) continue;
    const int n = core::sizenumberfromtext(sz);
    if (n >= 1 && n <= 100) used[static_cast<std::size_t>(n)] = true;
  }
  for (int n = 1; n <= 100; ++n) {
    if (!used[static_cast<std::size_t>(n)]) continue;
    store::barline blank;
    blank.szgr = core::padright(std::to_string(n), 12);
    std::int32_t lap = 0, stock = 0;
    core::stockandlapforline(blank, lap, stock);
    laps.push_back({barsizecallouttext(std::to_string(n)),
                    core::trimvariant(core::formatlengthorinches(lap)) + core::lengthunitsuffix()});
  }
  return laps;
}

void cmdAutocadcall_Click() {
  auto& d = dg();
  auto& a = ag();
  // 1 and 2: the range.
  bool typed = false;
  if (a.calloutclickpending) {
    a.calloutclickpending = 0;
    d.calloutstartline = a.calloutclickfirst;
    d.calloutendline = a.calloutclicklast;
    a.calloutclicktime = 0;
    a.calloutclickfirst = a.calloutclicklast = 0;
  } else {
    const auto answer = platform::msgbox(crlf + "You can TYPE the Starting and Ending Line Numbers" + crlf +
                                             "--OR--  You can CLICK on Start line - CLICK on End line" + crlf + crlf +
                                             "Do you want to CLICK the line numbers?" + crlf,
                                         platform::yesnocancel, "TrilkCAD Callout Lines");
    if (answer == platform::rescancel) return endcommand();
    if (answer == platform::resno) {
      d.calloutstartline = d.calloutendline = 0;
      typed = true;
    } else if (!waitforclicks()) {
      if (!d.detailingscreenclosing) endcommand();
      return;
    }
  }
  // 3.
  if (!typed) {
    cs.calloutfirstline = static_cast<std::int16_t>(d.calloutstartline);
    cs.calloutlastline = static_cast<std::int16_t>(d.calloutendline);
  }
  // 4. The checks and the choices dialog.
  std::vector<std::int32_t> mcallnos;
  CADcreatecallouttxtfileopchoices();
  if (cs.calloutcancelled) return endcommand();
  // 5. The range to use.
  if (d.calloutstartline == 0) d.calloutstartline = cs.calloutfirstline;
  if (d.calloutendline == 0 || cs.calloutlastline > cs.calloutfirstline) d.calloutendline = cs.calloutlastline;
  if (d.calloutstartline < 1) d.calloutstartline = 1;
  if (d.calloutendline > d.n()) d.calloutendline = d.n();
  const int first = d.calloutstartline, last = d.calloutendline;
  // 6. A varying group: every line of the range in the first line's group.
  if (cs.calloutformat == 9) {
    bool valid = first >= 1 && first <= d.n() && line(first).varygroup != 0;
    for (int i = first; valid && i <= last; ++i) valid = line(i).varygroup == line(first).varygroup;
    if (!valid) {
      CADfrmzALinputs.optformat6clicksub();
      platform::msgbox("Warning: This is not a valid varygroup. Must Cancel", platform::okonly + platform::exclamation,
                       "Vary Group Callout not suitable!");
      return endcommand();
    }
  }
  const bool truecallout = !cs.calloutchoices.documentationonly;
  // 7. Many call numbers in one callout.
  if (truecallout) {
    int counter = 0;
    std::int32_t remembered = 0;
    for (int i = first; i <= last && i >= 1; ++i) {
      const std::int32_t c = line(i).callno;
      if (c == 0 || c == remembered) continue;
      remembered = c;
      if (++counter > 10) {
        const auto answer =
            platform::msgbox("Warning: There are More than 10 different callout numbers in this callout",
                             platform::okcancel + platform::exclamation + platform::defaultbutton2,
                             "Callout Has Many Different Call Numbers!");
        if (answer != platform::resok) {
          cs.calloutcancelled = core::flagtrue;
          return endcommand();
        }
        counter = -999;
      }
    }
  }
  // 8. Call numbers. The old callouts of the range are erased only once the new one is ready
  // to be placed; until then the lines and records can go back to what they were.
  numberingsnapshot before;
  if (first >= 1 && last >= first) before.take(first, last);
  if (truecallout && first >= 1) {
    for (int i = first; i <= last; ++i)
      if (line(i).callno < 1) line(i).callno = static_cast<std::int16_t>(std::min<std::int32_t>(Callnohigh() + 1, 32767));
    ownnumbersforstructurelines(first, last, before);
    for (int i = first; i <= last; ++i) {
      for (int j = i + 1; j <= last; ++j) {
        if (functions::iscalcfunctionline(line(j))) break;
        line(j).callno = line(i).callno;
      }
    }
    for (int i = first; i <= last; ++i) {
      const int c = line(i).callno;
      if (c >= 1 && c < static_cast<int>(ca.callouts.size()))
        ca.callouts[static_cast<std::size_t>(c)].calloutformat = cs.calloutformat;
    }
  }
  auto giveback = [&] {
    if (truecallout && first >= 1 && last >= first) before.restore();
  };
  // 9. The callout text.
  std::string activatethisafter;
  flag tfsuccess = 0;
  std::vector<std::string> rows;
  CADcreatecallouttxtfile(activatethisafter, tfsuccess, mcallnos, rows);
  if (!tfsuccess) {
    // Lines with no complete bar (no quantity, size or length yet) give nothing to draw: the
    // user is told so rather than left with an empty drawing. A bend schedule says its own.
    if (calloutnolinetaken && cs.calloutformat != 2) {
      const int a = cs.calloutfirstline, b = cs.calloutlastline;
      const std::string which = a == b || b < a ? "Line " + std::to_string(a) + " has"
                                                : "Lines " + std::to_string(a) + " to " + std::to_string(b) + " have";
      platform::msgbox("Nothing was drawn: " + which +
                           " no complete bar to call out (a quantity, a size and a length are needed).",
                       platform::okonly, "TrilkCAD Callout");
    }
    giveback();
    closing(activatethisafter);
    return;
  }
  // 10. The insertion point, the lap schedule, the placing.
  showscreen(false);
  double x = 0, y = 0;
  flag picked = 0;
  cadpickpoint(x, y, picked, "");
  if (!picked) {
    giveback();
    showscreen(true);
    return endcommand();
  }
  flag lapscheduledotf = 0;
  lapschedule lapsarray(2);
  if (wantlapschedule()) {
    lapsarray = lapscheduleforlist();
    lapscheduledotf = core::toflag(lapsarray.size() > 2);
  }
  if (truecallout && first >= 1 && last >= first) {
    before.eraseold();
    splitstructuretail(first, last);
  }
  inserttextcallout(x, y, mcallnos, core::flagtrue, tfsuccess, core::flagtrue, 0, lapscheduledotf, lapsarray, rows);
  showscreen(true);
  if (!tfsuccess) return endcommand();
  detailing::showgridpageofindex(d.vsbCurrenttopindex.value);
  // 12.
  closing(activatethisafter);
}

void installcalloutcommand() {
  detailing::actionhooks.cmdAutocadcall_Click = [] { cmdAutocadcall_Click(); };
  installtextheightlist();
}

}  // namespace cad
