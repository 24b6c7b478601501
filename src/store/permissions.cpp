// The job and release permissions' lock files: paths, tests, exclusive taking, clearing and the
// one-time cleanup.
#include "core/clock.h"
#include "store/permissions.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/hooks.h"

namespace store {
namespace {

settings::settingsglobals& sg = settings::gs;

// Failures of one call after which a job lock step is given up; the jobs-file lock, which
// guards the whole jobs file, is tried for about a second.
constexpr int joblockfailures = 10;
constexpr int jobfilelockfailures = 1000;


std::string envtext(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The lock files this workstation took in this run and has not cleared yet (upper case).
std::set<std::string>& heldlocks() {
  static std::set<std::string> held;
  return held;
}
// The jobs-file lock was taken through the database mirror.
bool heldmirrorlock = false;

std::string nowtext() { return core::formatnow("%Y-%m-%d %H:%M:%S"); }

std::string jobheldforlist;

bool takeoverdead(const std::string& path);

lockresult takelock(const std::string& path, int failures) {
  lockresult out;
  const std::string folder = platform::folderpart(path);
  if (!core::directoryexists(folder))
    if (platform::fileresult m = core::makedirectorypath(folder); !m) {
      out.error = m.error;
      return out;
    }
  const std::string text = lockholdertext();
  // A refusal that finds no holder in the file met the lock in the instant it was freed or
  // made: the take is tried again, which takes a lock gone meanwhile and reads the holder of
  // one still there once more (a few times at most, so workstations trading the lock cannot
  // hold this one in a loop).
  int looks = 0, takeovers = 0, vanished = 0;
  for (int failed = 0;;) {
    platform::fileresult r = platform::createexclusive(path, text);
    if (r.ok) {
      heldlocks().insert(core::ucase(path));
      out.ok = true;
      return out;
    }
    if (platform::fileexists(path)) {
      // A dead copy's lock is taken over; a few times at most, so nothing can hold the take in a loop.
      if (takeovers < 8 && takeoverdead(path)) {
        ++takeovers;
        continue;
      }
      out.heldbyother = true;
      readlockholder(path, out.holder, out.since);
      if (out.holder.empty()) {
        // Created an instant ago and its holder not written yet.
        if (platform::filelength(path).value_or(-1) == 0) {
          out.holder = "another workstation";
        } else if (++looks < 8) {
          out = lockresult{};
          filesteppause(0.001);
          continue;
        }
      }
      return out;
    }
    if (r.error.find("the file exists") != std::string::npos) {
      // There at the create and gone at the look: freed in that instant, and free now. Tried
      // again at once, a bounded number of times (workstations trading the lock without pause),
      // and never a failure: at worst a refusal.
      if (++vanished < 100) continue;
      out.heldbyother = true;
      out.holder = "another workstation";
      return out;
    }
    if (++failed >= failures) {
      out.error = r.error;
      return out;
    }
    filesteppause(0.001);
  }
}

lockresult clearlock(const std::string& path, int failures) {
  lockresult out;
  for (int failed = 0;;) {
    if (!platform::fileexists(path)) {
      heldlocks().erase(core::ucase(path));
      out.ok = true;
      return out;
    }
    platform::fileresult r = platform::deletefile(path);
    if (r.ok || !platform::fileexists(path)) {
      heldlocks().erase(core::ucase(path));
      out.ok = true;
      return out;
    }
    if (++failed >= failures) {
      out.error = r.error;
      return out;
    }
    filesteppause(0.001);
  }
}

std::string jobfilelockpathfor(bool estimating) {
  return core::ucase(sg.datadrive + "\\TRILK97\\DATA\\" + (estimating ? "ejobmas.loc" : "jobmas.loc"));
}

std::string lockfolderfor(bool estimating) {
  return sg.datadrive + (estimating ? "\\TRILK97\\DATA\\ESTIMATE\\" : "\\TRILK97\\DATA\\REL\\");
}

}  // namespace

std::string thisworkstation() {
  // The login name of the session; where the environment does not carry it (a service, a
  // scheduled run), the account the program runs under.
  std::string user = envtext("USER");
  if (user.empty()) user = envtext("LOGNAME");
  if (user.empty())
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name) user = pw->pw_name;
  if (user.empty()) user = "user " + std::to_string(::geteuid());
  std::string host = envtext("HOSTNAME");
  if (host.empty()) {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0) host = name;
  }
  if (host.empty()) return user;
  return user + " on " + host;
}

namespace {

const std::string processtag = " (process ";
const std::string starttag = ", start ";

// A holder text split into its workstation, the process it names (0 when it names none, as an
// older program's lock does) and that process's start ("" when the lock does not say).
long holderprocess(const std::string& holder, std::string& workstation, std::string& start) {
  workstation = holder;
  start.clear();
  const std::size_t at = holder.rfind(processtag);
  if (at == std::string::npos || holder.empty() || holder.back() != ')') return 0;
  std::string digits = holder.substr(at + processtag.size(), holder.size() - at - processtag.size() - 1);
  if (const std::size_t s = digits.find(starttag); s != std::string::npos) {
    start = digits.substr(s + starttag.size());
    digits.resize(s);
    if (start.empty() || start.size() > 20 || start.find_first_not_of("0123456789") != std::string::npos) {
      start.clear();
      return 0;
    }
  }
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
    start.clear();
    return 0;
  }
  workstation = holder.substr(0, at);
  return std::stol(digits);
}

// When the system started a process, in its own ticks since boot ("" where it does not say):
// with the number it tells one process from a later one that got the same number.
std::string processstart(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!in || !std::getline(in, stat)) return "";
  // The name between the parentheses may hold blanks and parentheses: the fields follow the
  // last ')'. The start is the 22nd field, the 20th after it.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return "";
  std::size_t pos = close + 1;
  for (int field = 3; field <= 22; ++field) {
    while (pos < stat.size() && stat[pos] == ' ') ++pos;
    const std::size_t end = stat.find(' ', pos);
    if (field == 22) {
      std::string token = stat.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
      return token.find_first_not_of("0123456789") == std::string::npos ? token : "";
    }
    if (end == std::string::npos) return "";
    pos = end;
  }
  return "";
}

bool processruns(long pid, const std::string& start) {
  if (pid <= 0 || !(::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) return false;
  if (start.empty()) return true;
  // A start that cannot be read is no proof of another process.
  const std::string now = processstart(pid);
  return now.empty() || now == start;
}

// The holder text of a lock left by a copy on this workstation that no longer runs; empty when
// the lock is missing, live, another workstation's or an older program's that names no copy.
std::string deadholder(const std::string& path) {
  std::vector<std::string> lines;
  if (!platform::readlines(path, lines).ok || lines.empty()) return "";
  const std::string holder = core::trimvariant(lines[0]);
  return judgeholder(holder) == lockstate::deadcopy ? holder : "";
}

}  // namespace

bool underfolderlock(const std::string& path, const std::function<void()>& fn) {
  bool ok = true;
  const std::string folder = platform::hostpath(platform::folderpart(path), &ok);
  if (!ok || folder.empty()) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Asked without waiting and looked at again while another copy has it (its fn is a few file
  // steps), so a test stepping several copies can let the holder go on meanwhile.
  int held = 0;
  while ((held = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && (errno == EINTR || errno == EWOULDBLOCK)) {
    if (errno == EWOULDBLOCK) {
      platform::atlockstep(platform::lockstep::folderbusy, path);
      ::usleep(200);
    }
  }
  if (held == 0) {
    fn();
    (void)::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return held == 0;
}

namespace {

// A lock left by a copy on this workstation that no longer runs is deleted, and the take is
// tried again, where the exclusive create decides between every copy that tries. Copies racing
// for it decide one at a time: each holds the lock folder (a lock of the system's, which goes
// with the copy however it ends) while it reads the lock again and deletes it, so a copy that
// saw the dead lock a moment ago never deletes the live one a faster copy has made since. Only
// copies of this workstation take a dead copy's lock over, so a lock of this machine's system
// is enough. True when the dead lock is gone: the take is to be tried again.
bool takeoverdead(const std::string& path) {
  if (deadholder(path).empty()) return false;
  bool gone = false;
  underfolderlock(path, [&] {
    const std::string holder = deadholder(path);
    gone = holder.empty() ? !platform::fileexists(path) : platform::deletefile(path).ok;
  });
  return gone;
}

}  // namespace

bool copymayrun(const std::string& holder) {
  std::string workstation, start;
  const long pid = holderprocess(holder, workstation, start);
  return pid == 0 || workstation != thisworkstation() || processruns(pid, start);
}

bool processmayrun(const std::string& process) {
  // Read as the process part of a holder text of this machine.
  std::string workstation, start;
  const long pid = holderprocess("here (" + process + ")", workstation, start);
  return pid == 0 || processruns(pid, start);
}

lockstate judgeholder(const std::string& holder) {
  if (holder.empty()) return lockstate::unnamed;
  std::string workstation, start;
  const long pid = holderprocess(holder, workstation, start);
  if (pid == 0 || workstation != thisworkstation()) return lockstate::elsewhere;
  if (holder == thiscopy()) return lockstate::thiscopy;
  // This process under an older holder text (no start): still this copy.
  if (pid == static_cast<long>(::getpid()) && start.empty()) return lockstate::thiscopy;
  return processruns(pid, start) ? lockstate::livecopy : lockstate::deadcopy;
}

std::string shownholder(const std::string& holder) {
  std::string workstation, start;
  const long pid = holderprocess(holder, workstation, start);
  switch (judgeholder(holder)) {
    case lockstate::livecopy: return workstation + processtag + std::to_string(pid) + ")";
    case lockstate::elsewhere:
    case lockstate::thiscopy:
    case lockstate::deadcopy: return workstation;
    default: return holder;
  }
}

bool heldbythiscopy(const std::string& lockpath) {
  std::vector<std::string> lines;
  return platform::readlines(lockpath, lines).ok && !lines.empty() && core::trimvariant(lines[0]) == thiscopy();
}

void holdjoblockforlist(const std::string& jobnumber) { jobheldforlist = core::ucase(core::trimvariant(jobnumber)); }

bool joblockheldforlist(const std::string& jobnumber) {
  const std::string job = core::ucase(core::trimvariant(jobnumber));
  return !job.empty() && job == jobheldforlist && heldbythiscopy(joblockpath(job));
}

std::string thisprocess() {
  // Read once per process (a forked child is another process with its own start).
  static long cachedpid = 0;
  static std::string cached;
  const long pid = static_cast<long>(::getpid());
  if (pid != cachedpid) {
    const std::string start = processstart(pid);
    cached = "process " + std::to_string(pid) + (start.empty() ? "" : starttag + start);
    cachedpid = pid;
  }
  return cached;
}

std::string thiscopy() { return thisworkstation() + " (" + thisprocess() + ")"; }

std::string lockholdertext() { return thiscopy() + "\r\n" + nowtext() + "\r\n"; }

void readlockholder(const std::string& lockpath, std::string& holder, std::string& since) {
  std::vector<std::string> lines;
  if (!platform::readlines(lockpath, lines).ok) return;
  // A lock made by copying the site's template says nothing of its holder; only a lock of two
  // short lines is read as holder and time.
  if (lines.size() < 2 || lines[0].size() > 200 || lines[1].size() > 40) return;
  // Another workstation is named as a workstation; another copy on this one by its process.
  holder = shownholder(core::trimvariant(lines[0]));
  since = core::trimvariant(lines[1]);
}

std::string jobfilelockpath() { return jobfilelockpathfor(sg.isestimatingmode != 0); }

std::string joblockpath(const std::string& jobnumber) {
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) return "";
  return core::ucase(lockfolderfor(sg.isestimatingmode != 0) + core::trimvariant(jobnumber) + ".LOC");
}

namespace {

// The jobs lock as the database has it: its holder text as the row names it, and the time.
bool mirrorjobfilelock(std::string& named, std::string& since) {
  named.clear();
  since.clear();
  return storehooks.edbjobfilelockis(named, since);
}

bool usemirrorlock() { return storehooks.isedbon() && storehooks.edbjobfilelockis; }

}  // namespace

bool jobfilelocked(std::string& holder, std::string& since) {
  if (usemirrorlock()) {
    std::string named, when;
    if (!mirrorjobfilelock(named, when) || judgeholder(named) == lockstate::deadcopy) return false;
    holder = shownholder(named);
    since = when;
    return true;
  }
  const std::string path = jobfilelockpath();
  if (!platform::fileexists(path)) return false;
  std::vector<std::string> lines;
  if (platform::readlines(path, lines).ok && !lines.empty() &&
      judgeholder(core::trimvariant(lines[0])) == lockstate::deadcopy)
    return false;
  readlockholder(path, holder, since);
  return true;
}

bool joblocked(const std::string& jobnumber) {
  const std::string path = joblockpath(jobnumber);
  return !path.empty() && platform::fileexists(path) && deadholder(path).empty();
}

lockresult setjobfilelock(bool take) {
  if (storehooks.isedbon() && storehooks.edblockjobfilenow) {
    lockresult out;
    out.ok = storehooks.edblockjobfilenow(take);
    if (out.ok) heldmirrorlock = take;
    if (!out.ok && take && storehooks.edbjobfilelockis) {
      std::string named;
      out.heldbyother = storehooks.edbjobfilelockis(named, out.since);
      out.holder = shownholder(named);
    }
    return out;
  }
  const std::string path = jobfilelockpath();
  return take ? takelock(path, jobfilelockfailures) : clearlock(path, jobfilelockfailures);
}

lockresult setjoblock(bool take, const std::string& jobnumber) {
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) {
    lockresult out;
    out.error = why;
    return out;
  }
  const std::string path = joblockpath(jobnumber);
  return take ? takelock(path, joblockfailures) : clearlock(path, joblockfailures);
}

std::string inusebytext(const std::string& holder, const std::string& since) {
  if (holder.empty()) return "";
  return "In use by " + holder + (since.empty() ? "" : " since " + since);
}

std::string lockbusymessage(const std::string& holder, const std::string& since) {
  std::string text = "Job File is Being Used by Someone Else - Please Try Later";
  if (!holder.empty()) text += "\r\n\r\n" + inusebytext(holder, since);
  return text;
}

std::vector<std::string> releasethisworkstationlocks() {
  std::vector<std::string> failed;
  // A step that asked to quit still holds its file's save lock.
  releasesharedfilelocks();
  if (heldmirrorlock && storehooks.edblockjobfilenow) {
    if (storehooks.edblockjobfilenow(false))
      heldmirrorlock = false;
    else
      failed.push_back("The jobs file lock in the database could not be cleared.");
  }
  // Copied first: clearing a lock takes it out of the set.
  const std::set<std::string> held = heldlocks();
  for (const std::string& path : held) {
    // Only a lock that still names this workstation is ours to clear: one cleared and taken
    // again by another workstation in the meantime stays.
    std::string holder, since;
    if (platform::fileexists(path)) {
      readlockholder(path, holder, since);
      if (!holder.empty() && holder != thisworkstation()) {
        heldlocks().erase(path);
        continue;
      }
    }
    lockresult r = clearlock(path, joblockfailures);
    if (!r.ok) failed.push_back(r.error);
  }
  return failed;
}

void resetlocks() {
  heldlocks().clear();
  jobheldforlist.clear();
  heldmirrorlock = false;
}

namespace {

const std::string crlf = "\r\n";

listedlock describe(const std::string& path, const std::string& what, const std::string& bytes) {
  listedlock l;
  l.path = path;
  l.what = what;
  l.bytes = bytes;
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from <= bytes.size() && lines.size() < 3) {
    std::size_t end = bytes.find('\n', from);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(core::trimvariant(line));
    from = end + 1;
  }
  // Only a lock of two short lines names a holder and a time (as readlockholder reads it).
  if (lines.size() >= 2 && lines[0].size() <= 200 && lines[1].size() <= 40 && !lines[0].empty()) {
    l.named = lines[0];
    l.holder = shownholder(l.named);
    l.since = lines[1];
  }
  l.state = judgeholder(l.named);
  return l;
}

std::string describedholder(const listedlock& l) {
  if (l.holder.empty()) return "nobody named (the lock does not say who set it)";
  return l.holder + (l.since.empty() ? "" : " since " + l.since);
}

std::string listline(const listedlock& l) {
  std::string line = "- " + l.what + ": " + describedholder(l);
  if (l.older) {
    std::string machine = l.holder;
    if (const std::size_t on = machine.rfind(" on "); on != std::string::npos) machine = machine.substr(on + 4);
    return line + " (being saved now: kept; " + (machine.empty() ? std::string("that workstation") : machine) +
           " runs an older TrilkCAD: update it before saving here)";
  }
  if (!l.waiter.empty())
    return "- " + l.what + ": nobody saves now; " + l.waiter + " waits its turn (kept: once that copy of the program "
           "goes on it saves, and while it does not, every other save goes past it)";
  if (l.savelock) return line + (l.saveheld ? " (being saved now: kept)" : " (its save is over: nobody holds it)");
  switch (l.state) {
    case lockstate::thiscopy: line += " (this copy: kept)"; break;
    case lockstate::livecopy: line += " (still running on this workstation: kept)"; break;
    case lockstate::deadcopy: line += " (that copy no longer runs)"; break;
    default: break;
  }
  return line;
}

bool keptrunninghere(const listedlock& l) {
  if (l.savelock) return l.saveheld;
  return l.state == lockstate::thiscopy || l.state == lockstate::livecopy;
}

// A save lock nobody holds: its holder has ended, so nobody can be working under it.
bool clearedunasked(const listedlock& l) { return l.savelock && !l.saveheld; }

// The save locks that stand in one folder of the data drive.
void listsavelocks(const std::string& folder, std::vector<listedlock>& out) {
  if (platform::islink(folder) || !platform::folderexists(folder)) return;
  for (const std::string& name : platform::listfiles(folder + "\\~*.LCK")) {
    const std::string path = folder + "\\" + name;
    std::string bytes;
    if (platform::islink(path) || !platform::readall(path, bytes).ok) continue;  // gone meanwhile
    const std::string file = folder + "\\" + name.substr(1, name.size() - 5);
    listedlock l = describe(path, "the save of " + file, bytes);
    switch (savelockheld(path)) {
      case savelockholding::held: l.savelock = l.saveheld = true; break;
      case savelockholding::older: l.savelock = l.saveheld = l.older = true; break;
      case savelockholding::waiting: {
        l.savelock = l.saveheld = true;
        std::string now;
        if (platform::readall(path, now).ok && now.size() > platform::lockwaiteroffset) {
          std::string note = now.substr(platform::lockwaiteroffset);
          note = core::trimvariant(note.substr(0, note.find_first_of(std::string("\r\n\0", 3))));
          l.waiter = note.empty() ? "" : shownholder(note);
        }
        if (l.waiter.empty()) l.waiter = "another workstation";
        break;
      }
      case savelockholding::free: l.savelock = true; break;
      case savelockholding::unknown: break;  // judged by its holder text, as a job's lock
    }
    out.push_back(l);
  }
}

}  // namespace

std::vector<listedlock> listlocks() {
  std::vector<listedlock> out;
  for (bool estimating : {false, true}) {
    const std::string jobs = jobfilelockpathfor(estimating);
    std::string bytes;
    if (platform::fileexists(jobs) && platform::readall(jobs, bytes).ok)
      out.push_back(describe(jobs, estimating ? "the estimating jobs file" : "the jobs file", bytes));
    const std::string folder = core::ucase(lockfolderfor(estimating));
    for (const std::string& name : platform::listfiles(folder + "*.LOC")) {
      const std::string path = core::ucase(folder + name);
      if (!platform::readall(path, bytes).ok) continue;  // gone meanwhile
      const std::string job = name.substr(0, name.size() - 4);
      out.push_back(describe(path, (estimating ? "estimate " : "job ") + job, bytes));
    }
  }
  const std::string data = core::trimvariant(sg.datadrive) + "\\TRILK97\\DATA";
  listsavelocks(data, out);
  if (!platform::islink(data))
    for (const std::string& sub : platform::listfiles(data + "\\*", true)) listsavelocks(data + "\\" + sub, out);
  if (usemirrorlock()) {
    std::string named, since;
    if (mirrorjobfilelock(named, since)) {
      listedlock l;
      l.what = "the jobs file (in the database)";
      l.named = named;
      l.holder = shownholder(named);
      l.since = since;
      l.state = judgeholder(named);
      out.push_back(l);
    }
  }
  return out;
}

lockresult clearlistedlock(const listedlock& lock) {
  lockresult out;
  if (keptrunninghere(lock)) {
    out.heldbyother = true;
    out.holder = lock.holder;
    out.since = lock.since;
    out.error = "it is held by a copy of the program that runs on this workstation";
    return out;
  }
  if (lock.savelock) {
    // Looked at again: only while nobody holds it is it removed, under the lock just taken.
    if (removeunheldsavelock(lock.path, true)) {
      out.ok = true;
      return out;
    }
    out.heldbyother = true;
    readlockholder(lock.path, out.holder, out.since);
    out.error = "it is being saved now";
    return out;
  }
  if (lock.path.empty()) {
    if (!storehooks.edbclearjobfilelock) {
      out.error = "the database lock cannot be cleared by this program";
      return out;
    }
    out.ok = storehooks.edbclearjobfilelock(lock.named);
    if (!out.ok) out.error = "the database did not clear it";
    return out;
  }
  // Looked at again under the folder's lock, so no copy of this machine takes it meanwhile: a
  // lock freed and taken again since it was listed is another lock, and stays.
  bool changed = false, done = false;
  std::string why;
  const bool held = underfolderlock(lock.path, [&] {
    std::string now;
    if (!platform::fileexists(lock.path)) {
      done = true;
      return;
    }
    if (!platform::readall(lock.path, now).ok || now != lock.bytes) {
      changed = true;
      return;
    }
    const platform::fileresult r = platform::deletefile(lock.path);
    done = r.ok || !platform::fileexists(lock.path);
    if (!done) why = r.error;
  });
  if (!held) why = "its folder could not be locked for the check";
  if (changed) {
    out.heldbyother = true;
    readlockholder(lock.path, out.holder, out.since);
    out.error = "it was set again since it was listed";
    return out;
  }
  out.ok = done;
  if (done) heldlocks().erase(core::ucase(lock.path));
  else out.error = why;
  return out;
}

void clearfilelocks() {
  const std::string title = "Clear All File Locks";
  const std::vector<listedlock> locks = listlocks();
  if (locks.empty()) {
    platform::msgbox("No lock is set on the data drive" + std::string(storehooks.isedbon() ? " nor in the database" : "") +
                         ".",
                     platform::okonly + platform::information, title);
    return;
  }
  std::string list;
  bool anyclearable = false;
  for (const listedlock& l : locks) {
    list += listline(l) + crlf;
    anyclearable = anyclearable || !keptrunninghere(l);
  }
  const bool anysaving = std::any_of(locks.begin(), locks.end(), [](const listedlock& l) { return l.saveheld; });
  const bool anyunheld = std::any_of(locks.begin(), locks.end(), clearedunasked);
  if (!anyclearable) {
    platform::msgbox(std::string(anysaving ? "These locks are held by copies of the program that run now"
                                           : "These locks are held by copies of the program running on this "
                                             "workstation") +
                         ", so none is cleared:" + crlf + crlf + list,
                     platform::okonly + platform::information, title);
    return;
  }
  if (platform::msgbox("These locks are set:" + crlf + crlf + list + crlf +
                           "Each lock not held by a copy running on this workstation is offered for clearing, one "
                           "at a time." +
                           (anyunheld ? crlf + "A save lock nobody holds any more is cleared without a question."
                                      : std::string()),
                       platform::okcancel + platform::information, title) != platform::resok)
    return;
  std::string cleared, kept;
  for (const listedlock& l : locks) {
    if (keptrunninghere(l)) {
      kept += listline(l) + crlf;
      continue;
    }
    if (clearedunasked(l)) {
      const lockresult r = clearlistedlock(l);
      if (r.ok)
        cleared += "- " + l.what + ": " + describedholder(l) + crlf;
      else
        kept += "- " + l.what + ": " + (r.holder.empty() ? describedholder(l) : r.holder) + " (" + r.error + ")" + crlf;
      continue;
    }
    std::string question = "Clear the lock of " + l.what + "?" + crlf + crlf + "It was set by " + describedholder(l) + ".";
    if (l.state == lockstate::deadcopy)
      question += crlf + "That copy of the program no longer runs.";
    else
      question += crlf + crlf + "Clear it only if you are SURE " +
                  (l.holder.empty() ? std::string("nobody") : l.holder) + " is not working in it.";
    if (platform::msgbox(question, platform::yesno + platform::exclamation + platform::defaultbutton2, title) !=
        platform::resyes) {
      kept += "- " + l.what + ": " + describedholder(l) + " (not cleared)" + crlf;
      continue;
    }
    const lockresult r = clearlistedlock(l);
    if (r.ok)
      cleared += "- " + l.what + ": " + describedholder(l) + crlf;
    else
      kept += "- " + l.what + ": " + (r.holder.empty() ? describedholder(l) : r.holder) + " (" + r.error + ")" + crlf;
  }
  std::string summary;
  if (!cleared.empty()) summary += "Cleared:" + crlf + cleared;
  if (!kept.empty()) summary += (summary.empty() ? "" : crlf) + "Kept:" + crlf + kept;
  platform::msgbox(summary, platform::okonly + platform::information, title);
}

void clearallfilelocks() {
  if (!(sg.ismultiuser && sg.parmsline74)) return;
  if (sg.parmslines.size() > 74) {
    std::string& line = sg.parmslines[74];
    if (line.size() < 41) line.resize(41, ' ');
    line[40] = 'N';
  }
  settings::writeparmsfile();
  settings::refreshparmsettings();
  sg.parmsline74 = 0;
  // The same checks as the menu's cleanup: a lock is never deleted unasked, nor a running
  // copy's at all.
  clearfilelocks();
}

}  // namespace store
