// The grid actions' state, the clock of their two-click window, and the small helpers they share.
#include "detailing/gridactions.h"

#include <chrono>
#include <ctime>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridscreen.h"
#include "detailing/editing/lineediting.h"
#include "platform/dialogs.h"
#include "store/hooks.h"

namespace detailing {

actionhookset actionhooks;

void resetactionstate() { ag = actionstate{}; }

double secondssincemidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double frac = std::chrono::duration<double>(now.time_since_epoch()).count() -
                      static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
}

std::int32_t lengthcalcpick(std::string& text, bool imperial) {
  (void)imperial;  // the cell's unit is the job's own while the grid shows it
  if (core::isblanktext(text)) return 0;
  std::string t = text;
  const std::int32_t v = lengthcalcwrap(t);
  return v < 0 ? 0 : v;
}

bool refusedreadonly() {
  if (!settings::gs.isviewonly && !store::hooks.isedbon()) return false;
  core::playerrorsound();
  platform::msgbox(readonlymessage, platform::exclamation, "TrilkCAD");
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
