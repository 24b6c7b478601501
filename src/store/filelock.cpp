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

// Deletes a lock file of a folder that cannot lock only while it still holds the bytes judged,
// under the folder's system lock, which every copy of this machine takes before it deletes a
// lock there. What makes that safe: the file is judged to be this copy's own, or a dead copy's
// of this workstation, and no other workstation removes either (a live holder's is never taken
// from it, and another workstation cannot tell this one's dead copies), so the only removers
// of the file are this machine's copies, one at a time under the folder's lock, each reading
// the file again first: a file a new holder made after one of them removed the dead one holds
// other bytes and stays. Without the folder's lock that is not so, and a dead copy's lock is
// left for Clear All File Locks (deadcopy); this copy's own still goes, since nobody but its
// holder removes a live lock. True when it is gone.
bool removeifstill(const std::string& lockpath, const std::string& bytes, bool deadcopy) {
  bool gone = false;
  const auto look = [&] {
    std::string now;
    if (!platform::fileexists(lockpath)) {
      gone = !platform::pathexists(lockpath);
      return;
    }
    if (platform::islink(lockpath) || !platform::readall(lockpath, now).ok || now != bytes) return;
    platform::atlockstep(platform::lockstep::removing, lockpath);
    gone = platform::deletefile(lockpath).ok || !platform::fileexists(lockpath);
  };
  if (!underfolderlock(lockpath, look) && !deadcopy) look();
  return gone;
}

// The holder text of a lock file as it stands at its head (a waiting take's note after it).
std::string headof(const std::string& bytes) {
  return bytes.substr(0, std::min(bytes.find('\0'), std::min(bytes.size(), platform::lockwaiteroffset)));
}
// The note of the take that waits its turn at the lock, "" when none is written.
std::string waiternote(const std::string& bytes) {
  if (bytes.size() <= platform::lockwaiteroffset) return "";
  const std::string note = bytes.substr(platform::lockwaiteroffset);
  return note.substr(0, note.find('\0'));
}

std::string holdernamed(const std::string& bytes) {
  const std::string named = firstline(bytes);
  std::string text = named.empty() ? std::string("another workstation") : shownholder(named);
  const std::size_t at = bytes.find('\n');
  if (at != std::string::npos) {
    const std::string since = firstline(bytes.substr(at + 1));
    if (!since.empty() && since.size() <= 40) text += " since " + since;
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
  if (seen == platform::lockseen::waiter) {
    const std::string note = waiternote(bytes);
    return "The file " + path + " waits for " + (note.empty() ? std::string("another workstation") : holdernamed(note)) +
           ", whose save waits its turn at the lock " + lockpath +
           ", so nothing was written. Try again in a moment: that save goes first as soon as that copy of the program "
           "goes on, and if it does not (its program hung or its computer asleep), the next save goes past it.";
  }
  const std::string held =
      "The file " + path + " is being saved by " + holdernamed(head) + " (its lock " + lockpath + "), so nothing was written.";
  // Where the folder cannot lock, the lock file is all there is: nothing frees it when the copy
  // that made it ends, so waiting does not help once that copy is gone.
  const std::string named = firstline(head);
  if (!head.empty() && judgeholder(named) != lockstate::thiscopy && platform::fileexists(lockpath) &&
      (islonesavelock(head) || savelockheld(lockpath) == savelockholding::unknown))
    return held + " This folder cannot hold the system's file locks " +
           (islonesavelock(head) ? std::string("on that workstation") : std::string("here")) +
           ", so the lock file stays until " + (named.empty() ? std::string("its maker") : shownholder(named)) +
           " removes it: once that workstation is not saving (its copy of the program ended or was stopped), "
           "Clear All File Locks (Setup Menu) frees it.";
  return held + " Try again in a moment: the lock is freed as soon as that save is over, or the copy of the program "
                "that holds it ends.";
}

}  // namespace

bool islonesavelock(const std::string& bytes) {
  const std::string head = bytes.substr(0, std::min(bytes.size(), platform::lockwaiteroffset));
  return head.find(lonesavelockmark) != std::string::npos;
}

savelook looksavelock(const std::string& lockpath, savelock& l, const std::string& holdertext, std::string& bytes,
                      std::string& why, bool wait) {
  l.seen = platform::lockseen::nothing;
  // A take that waits keeps its place at the lock's turnstile in l.file between looks.
  switch (platform::takelockfile(lockpath, l.file, true, &why, wait, holdertext)) {
    case platform::locktake::taken: {
      // A lock file made by its creation alone, by a workstation that cannot lock this folder:
      // its holder is in, whatever the system's lock says, and only its holder removes it (or a
      // copy of this workstation, where that holder was a copy of it that no longer runs).
      std::string there;
      if (l.file.read(there).ok && islonesavelock(there)) {
        l.file.release();
        bytes = there;
        if (judgeholder(firstline(there)) == lockstate::deadcopy && removeifstill(lockpath, there, true)) bytes.clear();
        return savelook::busy;
      }
      // The name is for the messages only: a lock whose text could not be written is held all
      // the same.
      l.bytes = holdertext;
      (void)l.file.name(holdertext);
      return savelook::taken;
    }
    case platform::locktake::held: {
      l.seen = l.file.seen();
      bytes = readtext(lockpath);
      return l.seen == platform::lockseen::older ? savelook::older : savelook::busy;
    }
    case platform::locktake::failed: return savelook::failed;
    case platform::locktake::unsupported: break;
  }
  // The folder cannot lock: the file itself is the lock, made exclusively, marked so that a
  // workstation whose locks work there keeps out of it too.
  const std::string mine = holdertext + lonesavelockmark;
  const platform::fileresult r = platform::createexclusive(lockpath, mine);
  if (r.ok) {
    l.bytes = mine;
    platform::atlockstep(platform::lockstep::lone, lockpath);
    return savelook::taken;
  }
  if (!platform::fileexists(lockpath)) {
    if (r.error.find("the file exists") != std::string::npos) return savelook::busy;  // freed in that instant
    why = r.error;
    return savelook::failed;
  }
  bytes = readtext(lockpath);
  // Only a lock file of this kind is taken over: one a workstation whose locks work made is
  // that system's lock, which another workstation may take as it stands.
  if (islonesavelock(bytes) && judgeholder(firstline(bytes)) == lockstate::deadcopy && removeifstill(lockpath, bytes, true)) {
    bytes.clear();
    return savelook::busy;  // looked at again at once
  }
  return savelook::busy;
}

void givebacksavelock(const std::string& lockpath, savelock& l) {
  if (l.file.held()) {
    (void)platform::removeheldfile(lockpath, l.file);
  } else if (!l.bytes.empty() && readtext(lockpath) == l.bytes) {
    // A folder that cannot lock: only this copy's own lock file goes.
    (void)removeifstill(lockpath, l.bytes, false);
  }
  l.file.release();
  l.bytes.clear();
}

namespace {

// Whether a lock this copy holds is the very file at lockpath under another name.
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
  for (int looks = 0;; ++looks) {
    bytes.clear();
    const savelook seen = looksavelock(lockpath, l, mine, bytes, why, wait);
    if (seen == savelook::taken) return platform::fileresult::success();
    // An older build shares no turn with this one: told at once, never waited for (but for the
    // instant before it names itself in the file).
    if (seen == savelook::older && (!firstline(headof(bytes)).empty() || ++unnamed > 20))
      return platform::fileresult::failure(refusal(path, bytes, l.seen));
    // A passing error of the share is looked at again; a lasting one ends the save.
    if (seen == savelook::failed && (++errors >= 20 || !wait))
      return platform::fileresult::failure("The save lock of " + path + " could not be made, so nothing was written.\r\n" +
                                           why);
    // Held under this very copy's name by a lock this copy holds: the same file reached by
    // another drive letter by a step of this copy, which no wait can end. (A lock file that
    // names this copy and is held by no lock of it is one its last step left for a take that
    // waited its turn: that take holds it now.)
    if (seen == savelook::busy && judgeholder(firstline(bytes)) == lockstate::thiscopy && heldunderanothername(lockpath) &&
        ++ownname >= 3)
      return platform::fileresult::failure(refusal(path, bytes, l.seen));
    // The limit is read at each look, so a wait shortened meanwhile ends at its new length.
    if (!wait || secondssince(start) >= sharedfiletimes().wait) {
      if (bytes.empty()) bytes = readtext(lockpath);
      return platform::fileresult::failure(refusal(path, bytes, l.seen));
    }
    // Whose save it waits for: the holder's, or that of the one waiting its turn first.
    const std::string waitsfor = l.seen == platform::lockseen::waiter && !waiternote(bytes).empty()
                                     ? holdernamed(waiternote(bytes))
                                     : holdernamed(headof(bytes));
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

savelockholding savelockheld(const std::string& lockpath) {
  savelockholding out = savelockholding::unknown;
  {
    // Looked at by taking it, never by making it: a file this look made would be a lock.
    platform::heldfile h;
    switch (platform::takelockfile(lockpath, h, false)) {
      case platform::locktake::taken: {
        // A lock file alone is held by its maker, whatever the system's lock says.
        std::string bytes;
        out = h.read(bytes).ok && islonesavelock(bytes) ? savelockholding::unknown : savelockholding::free;
        break;
      }
      case platform::locktake::held:
        // An empty file nobody holds: being made this instant, or left by a copy killed then.
        out = h.seen() == platform::lockseen::beingmade ? savelockholding::free
              : h.seen() == platform::lockseen::waiter  ? savelockholding::waiting
              : h.seen() == platform::lockseen::older ? savelockholding::older
                                                       : savelockholding::held;
        break;
      default: break;
    }
  }
  // What the look saw may be over by now: a remover takes the lock again before it removes.
  platform::atlockstep(platform::lockstep::looked, lockpath);
  return out;
}

bool removeunheldsavelock(const std::string& lockpath, bool empty) {
  if (!platform::pathexists(lockpath)) return true;
  if (platform::islink(lockpath)) return false;
  // Whatever a look found a moment ago, the file goes only while this copy holds its lock.
  platform::heldfile h;
  if (platform::takelockfile(lockpath, h, false, nullptr, false, {}, empty) != platform::locktake::taken)
    return !platform::pathexists(lockpath);
  std::string bytes;
  if (!h.read(bytes).ok || islonesavelock(bytes)) return false;
  return platform::removeheldfile(lockpath, h).ok && !platform::pathexists(lockpath);
}

void sweepdeadsharedfilelocks(const std::string& folder) {
  for (const std::string& name : platform::listfiles(platform::joinpath(folder, "~*.LCK"))) {
    const std::string lock = platform::joinpath(folder, name);
    if (platform::islink(lock)) continue;
    switch (savelockheld(lock)) {
      case savelockholding::free:
        // Free a moment ago says nothing of now: the removal takes the lock itself.
        (void)removeunheldsavelock(lock);
        break;
      case savelockholding::held:
      case savelockholding::waiting:
      case savelockholding::older: break;
      case savelockholding::unknown: {
        const std::string bytes = readtext(lock);
        if (islonesavelock(bytes) && judgeholder(firstline(bytes)) == lockstate::deadcopy)
          (void)removeifstill(lock, bytes, true);
        break;
      }
    }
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
