// The hold: what a move not put back yet touches is put back before anyone opens it, or refused.
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "store/jobsfile.h"
#include "store/moves/movesparts.h"

namespace store::moveparts {

bool journal::touches(const std::set<std::string>& stems) const {
  const std::string jobs = upper(platform::namepart(jobfilepath(settings::gs.datadrive)));
  for (const auto& s : steps) {
    if (s.kind == 'D') {
      for (const std::string& n : {s.r.oldjob, s.r.newjob})
        if (stems.count(upper(n))) return true;
      for (const auto& [o, n] : s.r.releases)
        if (stems.count(upper(o)) || stems.count(upper(n))) return true;
      continue;
    }
    for (const std::string* p : {&s.a, &s.b}) {
      if (p->empty()) continue;
      if (upper(platform::namepart(*p)) == jobs) return true;  // the jobs list holds every job
      if (stems.count(stemof(*p))) return true;
    }
  }
  return false;
}

// The stems a plan's steps name, for the hold.
std::set<std::string> stemsof(const std::vector<move::step>& steps) {
  std::set<std::string> stems;
  for (const auto& s : steps) {
    if (s.kind == 'D') {
      for (const std::string& n : {s.r.oldjob, s.r.newjob})
        if (!core::isblanktext(n)) stems.insert(upper(n));
      for (const auto& [o, n] : s.r.releases) stems.insert(upper(o)), stems.insert(upper(n));
      continue;
    }
    for (const std::string* p : {&s.a, &s.b})
      if (!p->empty()) stems.insert(stemof(*p));
  }
  return stems;
}

// The hold's loop: repairs what touches the stems, and while something still holds them asks
// whether to try again. True when they stay held.
bool held(const std::set<std::string>& stems, const std::string& what) {
  for (;;) {
    repairs rep;
    const std::vector<std::string> holding = repairall(&stems, rep);
    if (rep.any() && holding.empty()) platform::msgbox(rep.text(), platform::okonly + platform::exclamation, "Unfinished Move");
    if (holding.empty()) {
      rep.said();
      return false;
    }
    std::string text = rep.any() ? rep.text() + crlf + crlf : std::string();
    text += what + " is held by a move that is not put back yet:";
    for (const auto& h : holding) text += crlf + shown(h);
    text += crlf + crlf + "Try again?";
    if (platform::msgbox(text, platform::retrycancel + platform::exclamation, "Held by a Move") != platform::resretry)
      return true;
  }
}

}  // namespace store::moveparts

namespace store {

using namespace moveparts;

bool heldbymove(const std::string& job, const std::string& release) {
  std::set<std::string> stems;
  if (!core::isblanktext(job)) stems.insert(upper(job));
  if (!core::isblanktext(release)) stems.insert(upper(release));
  if (stems.empty()) stems.insert(upper(platform::namepart(jobfilepath(settings::gs.datadrive))));
  const std::string what = !core::isblanktext(release) ? "Release " + core::trimvariant(release)
                           : !core::isblanktext(job)   ? "Job " + core::trimvariant(job)
                                                       : std::string("The jobs list");
  return held(stems, what);
}

}  // namespace store
