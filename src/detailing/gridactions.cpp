// The defaults of the grid actions' services, and the small helpers they share.
#include "detailing/gridactions.h"

#include <chrono>
#include <ctime>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridscreen.h"
#include "detailing/guidelines.h"
#include "detailing/screenhooks.h"
#include "platform/dialogs.h"
#include "store/hooks.h"

namespace detailing {

actionhookset actionhooks;

void resetactionstate() { ag = actionstate{}; }

namespace {

bool defaultgroup(int& first, int& last) {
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

double secondssincemidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double frac = std::chrono::duration<double>(now.time_since_epoch()).count() -
                      static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
}

}  // namespace

void resetactionhooks() {
  actionhooks = actionhookset{};
  auto& h = actionhooks;
  h.deletearraylinesandcallouts = [](int a, int b) { deletearraylines(a, b); };
  h.calloutdrawn = [](int) { return false; };
  h.functiongroupptrsidentify = defaultgroup;
  h.DetEstfcncomputeandshowgeneratedbarlines = [](int) { notbuiltyet("The function computation"); };
  h.zgriddimsinputsgetmodify = [](int) {};
  h.loadbendpic = [](const std::string&, const std::string&) {};
  h.lengthcalcpick = [](std::string& text, bool imperial) -> std::int32_t {
    if (core::isblanktext(text)) return 0;
    std::string t = text;
    const std::int32_t v = screenhooks.lengthcalcwrap(t);
    (void)imperial;
    return v < 0 ? 0 : v;
  };
  h.functioncodeguidelines = [](const std::string& code) {
    std::string c = code;
    functioncodeguidelines(c);
  };
  h.Findtextinnoteorcommentmaybereplace = [] { notbuiltyet("Find text in Note or Comment"); };
  h.CADfrmMiscmenu = [] { notbuiltyet("The Misc. Menu"); };
  h.CADfrmSetup = [] { notbuiltyet("The Setup Menu"); };
  h.cmdLenmode_Click = [] { notbuiltyet("Length Mode"); };
  h.cmdNewrelease_Click = [] { notbuiltyet("New Release"); };
  h.cmdConvertIM_Click = [] { notbuiltyet("Convert"); };
  h.cmdCadsetfocus_Click = [] { notbuiltyet("The CAD Screen"); };
  h.hidescreen = [](bool hidden) { ag.screenhidden = hidden; };
  h.timer = secondssincemidnight;
}

namespace {
const bool installed = (resetactionhooks(), true);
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
