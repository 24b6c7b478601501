// Lock files: paths, tests, exclusive taking, clearing and the one-time cleanup.
#include "core/clock.h"
#include "store/locks.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <ctime>
#include <set>
#include <vector>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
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
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return user;
  return user + " on " + host;
}

namespace {

const std::string processtag = " (process ";

// A holder text split into its workstation and the process it names (0 when it names none,
// as an older program's lock does).
long holderprocess(const std::string& holder, std::string& workstation) {
  workstation = holder;
  const std::size_t at = holder.rfind(processtag);
  if (at == std::string::npos || holder.back() != ')') return 0;
  const std::string digits = holder.substr(at + processtag.size(), holder.size() - at - processtag.size() - 1);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  workstation = holder.substr(0, at);
  return std::stol(digits);
}

bool processruns(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The holder text of a lock left by a copy on this workstation that no longer runs; empty when
// the lock is missing, live, another workstation's or an older program's that names no copy.
std::string deadholder(const std::string& path) {
  std::vector<std::string> lines;
  if (!platform::readlines(path, lines).ok || lines.empty()) return "";
  const std::string holder = core::trimvariant(lines[0]);
  std::string workstation;
  if (holderprocess(holder, workstation) == 0 || copymayrun(holder)) return "";
  return holder;
}

// A lock left by a copy on this workstation that no longer runs is deleted, and the take is
// tried again, where the exclusive create decides between every copy that tries. Copies racing
// for it decide one at a time: each holds the lock folder (a lock of the system's, which goes
// with the copy however it ends) while it reads the lock again and deletes it, so a copy that
// saw the dead lock a moment ago never deletes the live one a faster copy has made since. Only
// copies of this workstation take a dead copy's lock over, so a lock of this machine's system
// is enough. True when the dead lock is gone: the take is to be tried again.
bool takeoverdead(const std::string& path) {
  if (deadholder(path).empty()) return false;
  bool ok = true;
  const std::string folder = platform::hostpath(platform::folderpart(path), &ok);
  if (!ok || folder.empty()) return false;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int held = 0;
  while ((held = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
  }
  bool gone = false;
  if (held == 0) {
    const std::string holder = deadholder(path);
    gone = holder.empty() ? !platform::fileexists(path) : platform::deletefile(path).ok;
    (void)::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return gone;
}

}  // namespace

bool copymayrun(const std::string& holder) {
  std::string workstation;
  const long pid = holderprocess(holder, workstation);
  return pid == 0 || workstation != thisworkstation() || processruns(pid);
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

std::string thiscopy() { return thisworkstation() + processtag + std::to_string(::getpid()) + ")"; }

std::string lockholdertext() { return thiscopy() + "\r\n" + nowtext() + "\r\n"; }

void readlockholder(const std::string& lockpath, std::string& holder, std::string& since) {
  std::vector<std::string> lines;
  if (!platform::readlines(lockpath, lines).ok) return;
  // A lock made by copying the site's template says nothing of its holder; only a lock of two
  // short lines is read as holder and time.
  if (lines.size() < 2 || lines[0].size() > 200 || lines[1].size() > 40) return;
  holder = core::trimvariant(lines[0]);
  since = core::trimvariant(lines[1]);
  // Another workstation is named as a workstation; another copy on this one by its process.
  std::string workstation;
  const long pid = holderprocess(holder, workstation);
  if (workstation != thisworkstation()) holder = workstation;
  else if (pid == 0 || pid == static_cast<long>(::getpid()) || !processruns(pid)) holder = workstation;
}

std::string jobfilelockpath() { return jobfilelockpathfor(sg.isestimatingmode != 0); }

std::string joblockpath(const std::string& jobnumber) {
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) return "";
  return core::ucase(lockfolderfor(sg.isestimatingmode != 0) + core::trimvariant(jobnumber) + ".LOC");
}

bool jobfilelocked(std::string& holder, std::string& since) {
  if (storehooks.isedbon() && storehooks.edbjobfilelockis) return storehooks.edbjobfilelockis(holder, since);
  const std::string path = jobfilelockpath();
  if (!platform::fileexists(path)) return false;
  readlockholder(path, holder, since);
  return true;
}

bool joblocked(const std::string& jobnumber) {
  const std::string path = joblockpath(jobnumber);
  return !path.empty() && platform::fileexists(path);
}

lockresult setjobfilelock(bool take) {
  if (storehooks.isedbon() && storehooks.edblockjobfilenow) {
    lockresult out;
    out.ok = storehooks.edblockjobfilenow(take);
    if (out.ok) heldmirrorlock = take;
    if (!out.ok && take) {
      out.heldbyother = storehooks.edbjobfilelockis && storehooks.edbjobfilelockis(out.holder, out.since);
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

std::string lockbusymessage(const std::string& holder, const std::string& since) {
  std::string text = "Job File is Being Used by Someone Else - Please Try Later";
  if (!holder.empty()) {
    text += "\r\n\r\nIn use by " + holder;
    if (!since.empty()) text += " since " + since;
  }
  return text;
}

std::vector<std::string> releasethisworkstationlocks() {
  std::vector<std::string> failed;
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
  for (bool estimating : {true, false}) {
    const std::string lock = jobfilelockpathfor(estimating);
    if (platform::fileexists(lock)) deletefileretry(lock);
    deletefileretry(core::ucase(lockfolderfor(estimating)) + "*.LOC");
  }
}

}  // namespace store
