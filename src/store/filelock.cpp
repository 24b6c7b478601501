// The save lock of a shared file: taken exclusively beside the file, held for one step, a lock
// left behind taken over.
#include "store/filelock.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <utility>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/paths.h"
#include "store/locks.h"

namespace store {
namespace {

using steady = std::chrono::steady_clock;

struct heldlock {
  int depth = 0;
  std::string bytes;  // what this copy wrote into it
};

// The save locks this copy holds now, by upper-case lock path.
std::map<std::string, heldlock>& held() {
  static std::map<std::string, heldlock> locks;
  return locks;
}

double secondssince(steady::time_point t) { return std::chrono::duration<double>(steady::now() - t).count(); }

void pausefor(double seconds) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  while (::nanosleep(&ts, &ts) != 0) {
  }
}

std::string firstline(const std::string& bytes) {
  const std::size_t end = bytes.find_first_of("\r\n");
  return core::trimvariant(bytes.substr(0, end));
}

// How long ago the file was last written, by this machine's clock (seconds; 0 when unknown).
double ageof(const platform::filestamp& s) {
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  return std::max(0.0, static_cast<double>(now - s.modifiednanoseconds) / 1e9);
}

// Deletes the lock only while it is still the one judged (the same bytes, the same file and
// write), under the folder's system lock so no copy of this machine makes a new one between the
// look and the delete. True when it is gone.
bool removeifstill(const std::string& lockpath, const std::string& bytes, const platform::filestamp& stamp) {
  bool gone = false;
  const auto look = [&] {
    std::string now;
    const auto s = platform::filestampof(lockpath);
    if (!s) {
      gone = !platform::fileexists(lockpath);
      return;
    }
    if (!(*s == stamp) || !platform::readall(lockpath, now).ok || now != bytes) return;
    gone = platform::deletefile(lockpath).ok || !platform::fileexists(lockpath);
  };
  // A folder the system cannot lock (some network file systems) is looked at without it: the
  // check just before the delete is then all there is.
  if (!underfolderlock(lockpath, look)) look();
  return gone;
}

std::string refusal(const std::string& path, const std::string& bytes) {
  std::string text = "The file " + path + " is being saved by ";
  const std::string named = firstline(bytes);
  text += named.empty() ? std::string("another workstation") : shownholder(named);
  const std::size_t at = bytes.find('\n');
  if (at != std::string::npos) {
    const std::string since = firstline(bytes.substr(at + 1));
    if (!since.empty() && since.size() <= 40) text += " since " + since;
  }
  return text + " (its lock " + sharedfilelockpath(path) +
         "), so nothing was written. Try again in a moment; a lock that stays is taken over once it is a minute old.";
}

// Takes the save lock of path: the lock file made exclusively, a lock left behind taken over,
// a live holder waited for up to the wait. mine gets the bytes written into it.
platform::fileresult take(const std::string& path, const std::string& lockpath, std::string& mine) {
  const sharedfilelocktimes& times = sharedfiletimes();
  const steady::time_point start = steady::now();
  std::minstd_rand jitter(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(start.time_since_epoch().count()));
  std::string seenbytes, lastbytes;
  std::optional<platform::filestamp> seenstamp;
  steady::time_point seensince = start;
  double pause = 0.0002;
  int errors = 0;
  for (;;) {
    if (!platform::fileexists(lockpath)) {
      mine = lockholdertext();
      const platform::fileresult r = platform::createexclusive(lockpath, mine);
      if (r.ok) return r;
      // Another copy made it first (or freed it in that instant): the look below decides.
      if (!platform::fileexists(lockpath) && r.error.find("the file exists") == std::string::npos && ++errors >= 20)
        return platform::fileresult::failure("The save lock of " + path + " could not be made, so nothing was written.\r\n" +
                                             r.error);
    } else if (const auto stamp = platform::filestampof(lockpath)) {
      std::string bytes;
      if (platform::readall(lockpath, bytes).ok) {
        lastbytes = bytes;
        if (!seenstamp || !(*seenstamp == *stamp) || seenbytes != bytes) {
          seenstamp = stamp;
          seenbytes = bytes;
          seensince = steady::now();
        }
        bool leftbehind = false;
        switch (judgeholder(firstline(bytes))) {
          case lockstate::deadcopy: leftbehind = true; break;
          // This very copy: the same file named under another drive letter by a step that holds
          // it; never taken from under that step.
          case lockstate::thiscopy:
          case lockstate::livecopy: break;
          default:
            leftbehind = ageof(*stamp) >= times.stale && secondssince(seensince) >= times.unchanged;
            break;
        }
        if (leftbehind && removeifstill(lockpath, bytes, *stamp)) continue;
      }
    }
    if (secondssince(start) >= times.wait) return platform::fileresult::failure(refusal(path, lastbytes));
    // A short, uneven pause, so two copies taking turns do not fall into step.
    std::uniform_real_distribution<double> spread(0.5, 1.5);
    pausefor(pause * spread(jitter));
    pause = std::min(pause * 1.5, 0.004);
  }
}

void release(const std::string& lockpath, const std::string& mine) {
  // Only this copy's own lock goes: one taken over meanwhile (this step outlived the staleness)
  // is the other copy's now.
  const auto stamp = platform::filestampof(lockpath);
  std::string bytes;
  if (stamp && platform::readall(lockpath, bytes).ok && bytes == mine) (void)removeifstill(lockpath, mine, *stamp);
}

}  // namespace

sharedfilelocktimes& sharedfiletimes() {
  static sharedfilelocktimes times;
  return times;
}

std::string sharedfilelockpath(const std::string& path) {
  return platform::joinpath(platform::folderpart(path), "~" + platform::namepart(path) + ".LCK");
}

bool holdssharedfile(const std::string& path) {
  return held().count(core::ucase(sharedfilelockpath(path))) > 0;
}

platform::fileresult withsharedfile(const std::string& path, const std::function<platform::fileresult()>& step) {
  return withsharedfiles({path}, step);
}

platform::fileresult withsharedfiles(std::vector<std::string> paths,
                                     const std::function<platform::fileresult()>& step) {
  // A view-only run writes nothing, so it takes nothing on the drive either.
  if (settings::gs.isviewonly) return step();
  std::vector<std::pair<std::string, std::string>> locks;  // upper-case lock path, file path
  for (const std::string& p : paths) locks.emplace_back(core::ucase(sharedfilelockpath(p)), p);
  std::sort(locks.begin(), locks.end());
  locks.erase(std::unique(locks.begin(), locks.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              locks.end());
  std::vector<std::string> taken;
  auto letgo = [&] {
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
      auto h = held().find(*it);
      if (h == held().end()) continue;
      if (--h->second.depth > 0) continue;
      const std::string mine = h->second.bytes;
      held().erase(h);
      release(*it, mine);
    }
    taken.clear();
  };
  for (const auto& [lock, file] : locks) {
    auto h = held().find(lock);
    if (h == held().end()) {
      std::string mine;
      if (platform::fileresult r = take(file, lock, mine); !r) {
        letgo();
        return r;
      }
      h = held().emplace(lock, heldlock{0, mine}).first;
    }
    ++h->second.depth;
    taken.push_back(lock);
  }
  platform::fileresult r;
  try {
    r = step();
  } catch (...) {
    letgo();
    throw;
  }
  letgo();
  return r;
}

void sweepdeadsharedfilelocks(const std::string& folder) {
  for (const std::string& name : platform::listfiles(platform::joinpath(folder, "~*.LCK"))) {
    const std::string lock = platform::joinpath(folder, name);
    std::string bytes;
    const auto stamp = platform::filestampof(lock);
    if (platform::islink(lock) || !stamp || !platform::readall(lock, bytes).ok) continue;
    if (judgeholder(firstline(bytes)) == lockstate::deadcopy) (void)removeifstill(lock, bytes, *stamp);
  }
}

void releasesharedfilelocks() {
  const std::map<std::string, heldlock> locks = std::exchange(held(), {});
  for (const auto& [lock, h] : locks) release(lock, h.bytes);
}

}  // namespace store
