// The save lock of a shared file: the file system's lock on a lock file beside it, held for one
// step, taken in one order program-wide.
#include "store/filelock.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "core/text.h"
#include "store/leftedits.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "store/permissions.h"

namespace store {
namespace {

using steady = std::chrono::steady_clock;

struct heldlock {
  int depth = 0;
  savelockrank order;
  savelock lock;
};

// The save locks this copy holds now, by upper-case lock path.
std::map<std::string, heldlock>& held() {
  static std::map<std::string, heldlock> locks;
  return locks;
}

double secondssince(steady::time_point t) { return std::chrono::duration<double>(steady::now() - t).count(); }

std::string firstline(const std::string& bytes) {
  const std::size_t end = bytes.find_first_of("\r\n");
  return core::trimvariant(bytes.substr(0, end));
}

std::string readtext(const std::string& lockpath) {
  std::string bytes;
  if (!platform::readall(lockpath, bytes).ok) bytes.clear();
  return bytes;
}

// The holder text of a lock file as it stands at its head (an older build's waiting note after it).
std::string headof(const std::string& bytes) {
  return bytes.substr(0, std::min(bytes.find('\0'), std::min(bytes.size(), platform::lockwaiteroffset)));
}

std::string holdernamed(const std::string& bytes) {
  const std::string named = firstline(bytes);
  std::string text = named.empty() ? std::string("another workstation") : shownholder(named);
  const std::size_t at = bytes.find('\n');
  if (at != std::string::npos) {
    const std::string since = firstline(bytes.substr(at + 1));
    if (!since.empty() && since.size() <= 40 && since + "\r\n" != lonesavelockmark) text += " since " + since;
  }
  return text;
}

// The workstation a holder text names ("ws2" of "ben on ws2 (process 5)"), "" when none.
std::string machinenamed(const std::string& bytes) {
  std::string named = firstline(bytes);
  if (const std::size_t p = named.rfind(" (process "); p != std::string::npos) named.resize(p);
  const std::size_t on = named.rfind(" on ");
  return on == std::string::npos ? named : named.substr(on + 4);
}

std::string refusal(const std::string& path, const std::string& bytes, platform::lockseen seen) {
  const std::string lockpath = sharedfilelockpath(path);
  const std::string head = headof(bytes);
  if (seen == platform::lockseen::older) {
    const std::string machine = machinenamed(head);
    return "The file " + path + " was not saved: " + (machine.empty() ? std::string("another workstation") : machine) +
           " runs an older TrilkCAD: update it before saving here. (It holds the lock " + lockpath +
           " in a way this program's saves cannot share, so nothing was written.)";
  }
  if (seen == platform::lockseen::waiter)
    return "The file " + path + " waits for " + holdernamed(head) + ", whose save waits its turn at the lock " + lockpath +
           ", so nothing was written. Try again in a moment: that save goes first as soon as that copy of the program "
           "goes on, and if it does not (its program hung or its computer asleep), the next save goes past it.";
  const std::string held =
      "The file " + path + " is being saved by " + holdernamed(head) + " (its lock " + lockpath + "), so nothing was written.";
  // No lock of its holder is seen here: the lock file alone says a save is on, and it is taken
  // over only once it has stood unchanged for the lease.
  if (seen == platform::lockseen::beingmade || seen == platform::lockseen::nothing)
    return held + " No lock of that workstation's can be seen from here, so its lock file is taken over once it "
                  "has stood unchanged for a few seconds, and Clear All File Locks (Setup Menu) frees it at once "
                  "when that workstation is not saving.";
  return held + " Try again in a moment: the lock is freed as soon as that save is over, or the copy of the program "
                "that holds it ends.";
}

// The file where a take that waits keeps its place in line: "~<name>.LCT" beside the lock.
std::string turnpathof(const std::string& lockpath) { return lockpath.substr(0, lockpath.size() - 1) + "T"; }

// Whether a lock file this copy holds is the very file at lockpath under another name.
bool heldunderanothername(const std::string& lockpath);

// Whether a claim that stands is stale: its holder shows no sign of life (no byte lock of it is
// seen here) and it is a dead copy of this workstation, or this very copy's own that it does
// not hold, or it has stood unchanged (same file, bytes and time) for the lease, by this take's
// own clock, from its first look. A claim whose byte lock is seen is never stale.
bool isstale(const platform::lockclaim& c, savelock::claimwatch& w, double lease, const std::string& lockpath) {
  // Given back: nobody's, whatever lock its holder (stopped in its give-back) still shows; but
  // taken over only by the lease like the rest, so a take does not race its giver's next make.
  const bool givenback = !c.link && c.bytes == platform::lockgivenback;
  if (!givenback && (c.link || c.seen == platform::lockseen::holder || c.seen == platform::lockseen::older)) {
    w = {};
    return false;
  }
  switch (judgeholder(firstline(headof(c.bytes)))) {
    case lockstate::deadcopy: return !givenback;
    case lockstate::thiscopy:
      if (!heldunderanothername(lockpath)) return true;
      break;
    default: break;
  }
  if (!w.looked || !w.claim.same(c)) {
    w.looked = true;
    w.claim = c;
    w.since = steady::now();
    return false;
  }
  // A take that would be refused before a longer lease ran out waits half its wait at most.
  return secondssince(w.since) >= std::min(lease, sharedfiletimes().wait / 2);
}

// Whether another take waits its turn ahead of this one: a turn file that stands, not this
// take's, and not stale (one that is goes: the waiter that left it is past). Its bytes name it.
bool waiterahead(const std::string& lockpath, savelock& l, std::string& bytes) {
  const std::string turn = turnpathof(lockpath);
  if (l.turn.held() && platform::stillholds(turn, l.turn)) return false;
  const platform::lockclaim t = platform::lookatlockfile(turn);
  if (!t.stands) return false;
  if (isstale(t, l.turnwatch, sharedfiletimes().turnlease, turn)) {
    (void)platform::removestaleclaim(turn, t);
    return false;
  }
  bytes = t.bytes;
  return true;
}

// Keeps this take's place in line while it waits: its turn file made where none stands (or
// one that stands is stale), and renewed while it is this take's, so the others see it alive.
void keepturn(const std::string& lockpath, savelock& l, const std::string& mine) {
  const std::string turn = turnpathof(lockpath);
  if (l.turn.held() && platform::stillholds(turn, l.turn)) {
    if (secondssince(l.turnrenewed) >= 0.1) {
      platform::renewheldfile(l.turn);
      l.turnrenewed = steady::now();
    }
    return;
  }
  l.turn.release();
  const platform::lockclaim t = platform::lookatlockfile(turn);
  if (t.stands && !(isstale(t, l.turnwatch, sharedfiletimes().turnlease, turn) && platform::removestaleclaim(turn, t)))
    return;
  if (platform::makelockfile(turn, l.turn, mine, nullptr, false) == platform::locktake::taken) l.turnrenewed = steady::now();
}

void leaveturn(const std::string& lockpath, savelock& l) {
  if (l.turn.held()) (void)platform::removeheldfile(turnpathof(lockpath), l.turn);
  l.turn.release();
  l.turnwatch = {};
}

}  // namespace

bool islonesavelock(const std::string& bytes) { return headof(bytes).find(lonesavelockmark) != std::string::npos; }

savelook looksavelock(const std::string& lockpath, savelock& l, const std::string& holdertext, std::string& bytes,
                      std::string& why, bool wait) {
  l.seen = platform::lockseen::nothing;
  // Marked as a lock file alone, so that the build before this one, which takes a file that
  // stands by its byte lock, leaves it to its maker on every kind of share.
  const std::string mine = holdertext + lonesavelockmark;
  // A stale claim removed, or a file made by another in that instant, is looked at again.
  for (int round = 0; round < 4; ++round) {
    const platform::lockclaim c = platform::lookatlockfile(lockpath);
    if (!c.stands) {
      // The free lock is the turn of the take that waits ahead of this one.
      if (wait && waiterahead(lockpath, l, bytes)) {
        l.seen = platform::lockseen::waiter;
        return savelook::busy;
      }
      switch (platform::makelockfile(lockpath, l.file, mine, &why)) {
        case platform::locktake::taken:
          l.bytes = mine;
          l.watch = {};
          leaveturn(lockpath, l);
          return savelook::taken;
        case platform::locktake::held: continue;
        case platform::locktake::unsupported:
        case platform::locktake::failed: return savelook::failed;
      }
    }
    bytes = c.bytes;
    l.seen = c.seen;
    if (c.seen == platform::lockseen::older) return savelook::older;
    if (!isstale(c, l.watch, sharedfiletimes().lease, lockpath)) break;
    std::string ahead;
    if (wait && waiterahead(lockpath, l, ahead)) break;
    if (!platform::removestaleclaim(lockpath, c)) break;
    l.watch = {};
  }
  if (wait) keepturn(lockpath, l, mine);
  return savelook::busy;
}

void givebacksavelock(const std::string& lockpath, savelock& l) {
  if (l.file.held()) (void)platform::removeheldfile(lockpath, l.file);
  l.file.release();
  leaveturn(lockpath, l);
  l.bytes.clear();
  l.watch = {};
}

namespace {

bool heldunderanothername(const std::string& lockpath) {
  const std::optional<platform::filestamp> there = platform::filestampof(lockpath);
  if (!there) return false;
  for (const auto& [name, l] : held()) {
    const std::optional<platform::filestamp> mine = platform::filestampof(name);
    if (mine && mine->device == there->device && mine->inode == there->inode) return true;
  }
  return false;
}

// Takes the save lock of path into l (waiting when wait is set), or says why not.
platform::fileresult take(const std::string& path, const std::string& lockpath, savelock& l, bool wait) {
  const steady::time_point start = steady::now();
  std::minstd_rand jitter(static_cast<unsigned>(start.time_since_epoch().count()));
  std::optional<platform::waitingfor> shown;
  std::string bytes, why, shownfor;
  double pause = 0.0002;
  int errors = 0, ownname = 0, unnamed = 0;
  const std::string mine = lockholdertext();
  auto refused = [&](platform::fileresult r) {
    leaveturn(lockpath, l);
    return r;
  };
  for (int looks = 0;; ++looks) {
    bytes.clear();
    const savelook seen = looksavelock(lockpath, l, mine, bytes, why, wait);
    if (seen == savelook::taken) return platform::fileresult::success();
    // An older build shares no turn with this one: told at once, never waited for (but for the
    // instant before it names itself in the file).
    if (seen == savelook::older && (!firstline(headof(bytes)).empty() || ++unnamed > 20))
      return refused(platform::fileresult::failure(refusal(path, bytes, l.seen)));
    // A passing error of the share is looked at again; a lasting one ends the save.
    if (seen == savelook::failed && (++errors >= 20 || !wait))
      return refused(platform::fileresult::failure("The save lock of " + path +
                                                   " could not be made, so nothing was written.\r\n" + why));
    // Held under this very copy's name by a lock this copy holds: the same file reached by
    // another drive letter by a step of this copy, which no wait can end.
    if (seen == savelook::busy && judgeholder(firstline(bytes)) == lockstate::thiscopy && heldunderanothername(lockpath) &&
        ++ownname >= 3)
      return refused(platform::fileresult::failure(refusal(path, bytes, l.seen)));
    // The limit is read at each look, so a wait shortened meanwhile ends at its new length.
    if (!wait || secondssince(start) >= sharedfiletimes().wait) {
      if (bytes.empty()) bytes = readtext(lockpath);
      return refused(platform::fileresult::failure(refusal(path, bytes, l.seen)));
    }
    // Whose save it waits for: the holder's, or that of the one waiting its turn first.
    const std::string waitsfor = holdernamed(headof(bytes));
    if (looks >= 2 && (!shown || waitsfor != shownfor)) {
      shown.reset();
      shown.emplace("Waiting for " + waitsfor + " to finish saving " + path + "...");
      shownfor = waitsfor;
    }
    // A short, uneven pause, so two copies taking turns do not fall into step.
    std::uniform_real_distribution<double> spread(0.5, 1.5);
    const double p = pause * spread(jitter);
    if (shown) shown->pause(p);
    else std::this_thread::sleep_for(std::chrono::duration<double>(p));
    pause = std::min(pause * 1.5, 0.004);
  }
}

void release(const std::string& lockpath, heldlock& h) { givebacksavelock(lockpath, h.lock); }

bool under(const std::string& folder, const char* name) {
  return folder.size() >= std::char_traits<char>::length(name) &&
         folder.compare(folder.size() - std::char_traits<char>::length(name), std::string::npos, name) == 0;
}

}  // namespace

sharedfilelocktimes& sharedfiletimes() {
  static sharedfilelocktimes times;
  return times;
}

std::vector<std::string>& outofordertakes() {
  static std::vector<std::string> takes;
  return takes;
}

namespace {
const int outoforderreset = platform::registerstatereset([] { outofordertakes().clear(); });
}  // namespace

std::string sharedfilelockpath(const std::string& path) {
  std::string name = platform::namepart(path);
  // The zipped form of a file is the same file to a save: one lock for both.
  if (name.size() > 4 && core::ucase(name.substr(name.size() - 4)) == ".ZIP") name.resize(name.size() - 4);
  return platform::joinpath(platform::folderpart(path), "~" + name + ".LCK");
}

savelockrank savelockorder(const std::string& path) {
  const std::string lock = sharedfilelockpath(path);
  std::string file = core::ucase(platform::joinpath(platform::folderpart(lock), platform::namepart(lock).substr(1)));
  std::replace(file.begin(), file.end(), '/', '\\');
  file.resize(file.size() - 4);  // the file the lock guards, in its plain form
  const std::string folder = core::ucase(platform::folderpart(file));
  const std::string name = core::ucase(platform::namepart(file));
  const std::string ext = name.rfind('.') == std::string::npos ? "" : name.substr(name.rfind('.'));
  savelockrank out;
  if (under(folder, "\\BARLISTS") || under(folder, "\\ESTIMATE") || under(folder, "\\DETBACK"))
    out.rank = 0;
  else if (ext == ".REL")
    out.rank = 1;
  else if (name == "JOBMAS.TXT" || name == "EJOBMAS.TXT" || name == "JOBMAS.UPD" || name == "EJOBMAS.UPD" ||
           name == "JOBMAS.WTQ" || name == "EJOBMAS.WTQ")
    out.rank = 2;
  out.lock = core::ucase(lock);
  std::replace(out.lock.begin(), out.lock.end(), '/', '\\');
  // Its place in the data tree: what follows \TRILK97\, the same on every workstation.
  std::string place = out.lock.size() >= 2 && out.lock[1] == ':' ? out.lock.substr(2) : out.lock;
  const std::string tree = "\\TRILK97\\";
  if (const std::size_t at = place.find(tree); at != std::string::npos) place = place.substr(at + tree.size());
  out.place = place;
  const std::string data = core::ucase(core::trimvariant(settings::gs.datadrive));
  out.drive = !data.empty() && out.lock.size() >= 2 && out.lock[1] == ':' && data[0] == out.lock[0] ? 0 : 1;
  return out;
}

namespace {
// The files whose locks guard the file: itself, and for a list's backup in DETBACK the lists
// of its name whose saves write it (those whose folders stand: a take makes a missing folder).
std::vector<std::string> guardsof(const std::string& path) {
  std::vector<std::string> out{path};
  const std::string folder = platform::folderpart(path);
  if (!under(core::ucase(folder), "\\DETBACK")) return out;
  std::string stem = platform::namepart(path);
  stem = stem.substr(0, stem.find('.'));
  if (stem.empty()) return out;
  const std::string data = platform::folderpart(folder);
  for (const char* lists : {"BARLISTS", "ESTIMATE"}) {
    const std::string in = platform::joinpath(data, lists);
    if (!platform::folderexists(in)) continue;
    for (const char* ext : {".DAT", ".DET"}) out.push_back(platform::joinpath(in, stem + ext));
  }
  return out;
}
}  // namespace

bool holdssharedfile(const std::string& path) {
  const std::vector<std::string> guards = guardsof(path);
  return std::all_of(guards.begin(), guards.end(), [](const std::string& g) { return held().count(savelockorder(g).lock) > 0; });
}

platform::fileresult withsharedfile(const std::string& path, const std::function<platform::fileresult()>& step) {
  return withsharedfiles({path}, step);
}

platform::fileresult withsharedfiles(std::vector<std::string> paths,
                                     const std::function<platform::fileresult()>& step) {
  // A view-only run writes nothing, so it takes nothing on the drive either.
  if (settings::gs.isviewonly) return step();
  struct wanted {
    savelockrank order;
    std::string file;
  };
  std::vector<wanted> locks;
  for (const std::string& p : paths)
    for (const std::string& g : guardsof(p)) locks.push_back({savelockorder(g), g});
  std::sort(locks.begin(), locks.end(), [](const wanted& a, const wanted& b) { return a.order < b.order; });
  locks.erase(std::unique(locks.begin(), locks.end(),
                          [](const wanted& a, const wanted& b) { return a.order.lock == b.order.lock; }),
              locks.end());
  std::vector<std::string> taken;
  auto letgo = [&] {
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
      auto h = held().find(*it);
      if (h == held().end()) continue;
      if (--h->second.depth > 0) continue;
      release(*it, h->second);
      held().erase(h);
      platform::countsavelocks(-1);
    }
    taken.clear();
  };
  for (const wanted& w : locks) {
    const std::string& lock = w.order.lock;
    auto h = held().find(lock);
    if (h == held().end()) {
      // Against the order when a lock this copy holds comes later: tried once, never waited
      // for, since its holder may be waiting for one of ours.
      const std::string* later = nullptr;
      for (const auto& [path, l] : held())
        if (w.order < l.order && (!later || held().at(*later).order < l.order)) later = &path;
      if (later) outofordertakes().push_back(lock + " after " + *later);
      heldlock fresh;
      fresh.order = w.order;
      if (platform::fileresult r = take(w.file, lock, fresh.lock, later == nullptr); !r) {
        letgo();
        return r;
      }
      h = held().emplace(lock, std::move(fresh)).first;
      platform::countsavelocks(1);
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

namespace {
// Who holds a claim that stands, as far as this workstation can tell.
savelockholding holding(const platform::lockclaim& c, const std::string& lockpath) {
  if (!c.stands) return savelockholding::free;
  if (!c.link && c.bytes == platform::lockgivenback) return savelockholding::free;
  if (c.seen == platform::lockseen::older) return savelockholding::older;
  if (c.link || c.seen == platform::lockseen::holder) return savelockholding::held;
  // An empty file: its maker has not named itself (or was killed in that instant).
  if (c.bytes.empty() || c.bytes == platform::lockgivenback) return savelockholding::free;
  switch (judgeholder(firstline(headof(c.bytes)))) {
    case lockstate::deadcopy: return savelockholding::free;
    case lockstate::thiscopy: return heldunderanothername(lockpath) ? savelockholding::held : savelockholding::free;
    case lockstate::livecopy: return savelockholding::held;
    default: return savelockholding::unknown;  // no sign of life here: it may live where locks are not kept
  }
}
}  // namespace

savelockholding savelockheld(const std::string& lockpath) {
  const savelockholding out = holding(platform::lookatlockfile(lockpath), lockpath);
  // What the look saw may be over by now: a remover looks again and removes only that claim.
  platform::atlockstep(platform::lockstep::looked, lockpath);
  return out;
}

bool removeunheldsavelock(const std::string& lockpath, bool empty) {
  const platform::lockclaim c = platform::lookatlockfile(lockpath);
  if (!c.stands) return true;
  if (holding(c, lockpath) != savelockholding::free || (c.bytes.empty() && !empty)) return false;
  // Whatever a look found a moment ago, only the very claim judged goes.
  return platform::removestaleclaim(lockpath, c);
}

void sweepdeadsharedfilelocks(const std::string& folder) {
  for (const char* pattern : {"~*.LCK", "~*.LCT"})
    for (const std::string& name : platform::listfiles(platform::joinpath(folder, pattern))) {
      const std::string lock = platform::joinpath(folder, name);
      if (platform::islink(lock)) continue;
      // Free a moment ago says nothing of now: the removal looks again.
      if (savelockheld(lock) == savelockholding::free) (void)removeunheldsavelock(lock);
    }
}

void releasesharedfilelocks() {
  std::map<std::string, heldlock> locks = std::exchange(held(), {});
  for (auto& [lock, h] : locks) {
    release(lock, h);
    platform::countsavelocks(-1);
  }
}

bool leavescreenanyway(const std::string& screen, const std::string& title) {
  // Nobody to answer: what was typed is kept, which the end writes for the next start.
  if (unattendedend()) return true;
  return platform::msgbox("Leave the " + screen + " screen anyway?\r\n\r\nWhat you typed stays with this copy of the "
                          "program: it is on the " + screen + " screen again when you open it, and is saved from "
                          "there. Clear All File Locks (Setup Menu) frees a lock that a workstation which is not "
                          "saving left behind.",
                          platform::yesno + platform::question + platform::defaultbutton2 + platform::unasked,
                          title) == platform::resyes;
}

}  // namespace store
