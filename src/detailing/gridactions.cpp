// The grid actions' state, the clock of their two-click window, and the small helpers they share.
#include "detailing/gridactions.h"


#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridscreen.h"
#include "detailing/editing/lineediting.h"
#include "platform/dialogs.h"
#include "store/hooks.h"

namespace detailing {

// Keeps the grid's action state and answers questions about lines and their call numbers for the
// mouse actions. Call numbers are found by scanning dg.linearray from index 1, so answers follow
// the list's present order. Marking and testing drawn callouts both walk from a call number's
// first to its last line and skip other call numbers between them.
actionhookset actionhooks;

void resetactionstate() { ag = actionstate{}; }

std::int32_t lengthcalcpick(std::string& text, bool imperial) {
  (void)imperial;  // the cell's unit is the job's own while the grid shows it
  if (core::isblanktext(text)) return 0;
  std::string t = text;
  // Worked out on a copy, so the caller's text stays as typed; a negative result becomes 0, which
  // conversionutility takes as nothing to convert.
  const std::int32_t v = lengthcalcwrap(t);
  return v < 0 ? 0 : v;
}

bool listreadonlybymirror() {
  return dg.curbarlistpath.empty() ? store::storehooks.isedbon() : dg.listindatabase != 0;
}

bool refusedreadonly() {
  if (!settings::gs.isviewonly && !listreadonlybymirror()) return false;
  core::playerrorsound();
  // View-only mode wins when both reasons hold; the mirror is explained only when it alone blocks
  // the change.
  platform::msgbox(settings::gs.isviewonly ? std::string(readonlymessage)
                                           : std::string(readonlymessage) + "\r\n\r\n" + mirrorreadonlytext + ".",
                   platform::exclamation, "TrilkCAD");
  return true;
}

void gridtakesfocus() {
  ag.activecontrol = "zgrid";
  ag.focusedcomment = 0;
  dg.zgrid.setfocus();
}

store::barline* lineat(int index) {
  if (index < 1 || index > dg.n()) return nullptr;
  return &dg.linearray[static_cast<std::size_t>(index)];
}

int lastorfirstlineofcallout(int callno, bool first) {
  if (callno == 0) return 0;
  int found = 0;
  for (int i = 1; i <= dg.n(); ++i) {
    if (dg.linearray[static_cast<std::size_t>(i)].callno != callno) continue;
    if (first) return i;
    found = i;
  }
  return found;
}

void showthiscalltobeondrawing(int callno) {
  if (callno <= 0) return;
  const int first = lastorfirstlineofcallout(callno, true), last = lastorfirstlineofcallout(callno, false);
  // A call number no line carries gives first 0, and i >= 1 then ends the loop at once.
  for (int i = first; i >= 1 && i <= last; ++i) {
    store::barline& l = dg.linearray[static_cast<std::size_t>(i)];
    if (l.callno == callno) l.calloutondrawing = -1;
  }
}

bool Iscalloutondrawing(int thiscall) {
  if (thiscall == 0) return false;
  const int first = lastorfirstlineofcallout(thiscall, true), last = lastorfirstlineofcallout(thiscall, false);
  for (int i = first; i >= 1 && i <= last; ++i) {
    const store::barline& l = dg.linearray[static_cast<std::size_t>(i)];
    if (l.callno == thiscall && l.calloutondrawing != 0) return true;
  }
  return false;
}

int callnohigh() {
  int high = 0;
  for (int i = 1; i <= dg.n(); ++i) high = std::max<int>(high, dg.linearray[static_cast<std::size_t>(i)].callno);
  return high;
}

}  // namespace detailing
