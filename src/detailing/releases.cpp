#include "detailing/releases.h"
#include "detailing/shutdown.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "core/basic.h"
#include "core/clock.h"
#include "core/files.h"
#include "units/sizes.h"
#include "core/text.h"
#include "detailing/calculators.h"
#include "detailing/editing/lineediting.h"
#include "detailing/functiongrid/functiongrid.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/leaving/leaving.h"
#include "detailing/programhooks.h"
#include "detailing/screenhooks.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "lines/heldnotices.h"
#include "materials/materials.h"
#include "settings/company.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/leftedits.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/macros.h"
#include "store/mirror.h"
#include "store/moves/moves.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "store/stocklap.h"

namespace detailing {

namespace {

int instancefd = -1;
std::string lockedjob;  // the job whose in-use lock this screen holds

double nowseconds() { return static_cast<double>(core::now()); }

std::string backupfolder() { return settings::gs.datadrive + "\\TRILK97\\DATA\\DETBACK\\"; }

std::string backuppath(const std::string& listpath, const std::string& ext) {
  std::string name = store::filenamefrompath(listpath);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return backupfolder() + name + ext;
}

int minutesofday(const platform::filetime& t);

// Who the running copy's marker names: "\r\n\r\nIn use by <copy> since <time>", or "".
std::string runningcopy(int fd) {
  char text[512] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return "";
  const std::string all(text, static_cast<std::size_t>(got));
  const std::size_t cut = all.find("\r\n");
  if (cut == std::string::npos) return "";
  const std::string holder = core::trimvariant(all.substr(0, cut));
  const std::string since = core::trimvariant(all.substr(cut + 2, all.find("\r\n", cut + 2) - cut - 2));
  return holder.empty() ? "" : "\r\n\r\nIn use by " + holder + (since.empty() ? "" : " since " + since);
}

}  // namespace

// --- start-up ---

namespace {
std::string instancemarker;  // host path of the marker this run holds

// One running program per computer: an advisory lock on a marker in the program drive's system
// folder (where the setup preferences are found), which the system frees with the process, so
// a crashed run leaves nothing behind that would refuse the next start. Taken before the
// preferences are read: a second copy says so before any other box (the data drive question,
// the database's).
bool claiminstance() {
  if (instancefd >= 0) return true;
  const std::string folder = settings::getprogramdrive() + "\\TRILK97\\SYSTEM\\";
  const std::string marker = platform::hostpath(folder + "trilkcad.run");
  store::warnonce(core::makedirectorypath(folder));
  // A copy that closes cleanly removes its marker; a start that opened it just before then
  // holds the lock of a removed file, and opens the marker again.
  for (int tries = 0; tries < 3 && instancefd < 0; ++tries) {
    const int fd = ::open(marker.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) break;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const std::string first = runningcopy(fd);
      ::close(fd);
      platform::msgbox("TrilkCAD Is Already Running" + first, platform::exclamation, "TrilkCAD");
      return false;
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::stat(marker.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      instancefd = fd;
      instancemarker = marker;
    } else {
      ::close(fd);
    }
  }
  // The running copy names itself in the marker, for a second copy to say who runs.
  if (instancefd >= 0) {
    const std::string me = store::lockholdertext();
    if (::ftruncate(instancefd, 0) != 0 || ::pwrite(instancefd, me.data(), me.size(), 0) < 0)
      std::fprintf(stderr, "trilkcad: %s not written: %s\n", marker.c_str(), std::strerror(errno));
  }
  return true;
}
}  // namespace

bool formloadsub() {
  settings::gs.cadproductmode = -1;
  installfunctiongrid();
  // The run marker lies on the program drive: with the drive away it is not made there.
  if (!programdriveready()) return false;
  if (!claiminstance()) return false;
  if (!loadprogramdata()) return false;
  // What the last run on this workstation had to leave unsaved when it was ended from outside.
  (void)takeupkeptedits();
  settings::prefscreenhooks.loadcadprefs();
  screenhooks.cadfeaturenotices();
  decodescreensettings();
  materials::loadsizemodes();
  store::loadmacrofile("DEFAULT");
  settings::loadcompanytable();
  store::loaddefaultstocklaptable();
  dg.reversedlengthmode = 0;
  dg.recutmode = 0;
  dg.lastweightrefreshtime = nowseconds();
  int one = 1;
  resetarraytotallines(one);
  dg.zgrid.setvisible(true);
  dg.txtComment.assign(static_cast<std::size_t>(std::max(dg.mainrowssetting, dg.popuprowssetting)) + 1, commentbox{});
  dg.popupmode = 0;
  cadfrmbarlstmakesmall();
  setupgrid();
  dg.caption = captionaddmacro("TrilkCAD - CAD DETAILING Mode - " + core::unitmodescaption());
  dg.vsbCurrenttopindex.value = 1;
  showgridpageofindex(1);
  auto& cad = settings::prefscreenhooks.cadparmslines();
  if (cad.size() > 92 && core::sametextignorecase(core::trimvariant(core::mid(cad[92], 41)), "Y")) {
    if (platform::msgbox("Set Read Only Mode - No Changes?", platform::yesno + platform::question, "TrilkCAD") ==
        platform::resyes) {
      settings::gs.isviewonly = -1;
      setupgrid();
      dg.caption = captionaddmacro(dg.caption);
    }
  }
  return true;
}

void releaseinstance() {
  if (instancefd < 0) return;
  // Removed while still locked, so no other start can have locked this marker meanwhile.
  if (::unlink(instancemarker.c_str()) != 0 && errno != ENOENT)
    std::fprintf(stderr, "trilkcad: %s not removed: %s\n", instancemarker.c_str(), std::strerror(errno));
  ::close(instancefd);
  instancefd = -1;
  instancemarker.clear();
}

// --- recent releases ---

namespace {
std::string recentpath() { return settings::gs.systemfolder + "lastrelz.TXT"; }

// The remembered names; a missing list is an empty one.
platform::fileresult readrecent(std::vector<std::string>& out) {
  out.clear();
  if (!platform::fileexists(recentpath())) return platform::fileresult::success();
  std::vector<std::string> lines;
  auto r = platform::readlines(recentpath(), lines);
  if (!r) return r;
  for (auto& l : lines) {
    const std::string t = core::trimvariant(l);
    if (!t.empty() && out.size() < 10) out.push_back(t);
  }
  return r;
}
}  // namespace

std::vector<std::string> recentreleases() {
  std::vector<std::string> out;
  store::warnonce(readrecent(out));
  return out;
}

void rememberrelease(const std::string& name) {
  // A list that is there but cannot be read is left as it is rather than cut to one name.
  std::vector<std::string> list;
  if (auto r = readrecent(list); !r) {
    store::warnonce(r);
    return;
  }
  const std::vector<std::string> before = list;
  const std::string t = core::ucase(core::trimvariant(name));
  std::erase_if(list, [&](const std::string& s) { return core::sametextignorecase(s, t); });
  list.insert(list.begin(), t);
  if (list.size() > 10) list.resize(10);
  // A release opened again at the head of the list changes nothing: no write (each one is
  // flushed to the disk).
  if (list == before) return;
  store::warnonce(platform::writelines(recentpath(), list));
}

// --- opening a release ---

std::string jobofrelease(const std::string& releasename) {
  const std::string name = core::trimvariant(releasename);
  std::vector<store::jobrecord> jobs;
  if (store::readjobfile(jobs)) {
    // The longest job number the name starts with.
    std::string best;
    for (std::size_t i = 1; i < jobs.size(); ++i) {
      const std::string j = core::trimvariant(jobs[i].jobnumber);
      if (j.empty() || j.size() > name.size()) continue;
      if (core::sametextignorecase(name.substr(0, j.size()), j) && j.size() > best.size()) best = j;
    }
    if (!best.empty()) return best;
  }
  return core::trimvariant(store::jobnumberfromname(name));
}

bool openrelease(const std::string& jobnumber, const std::string& releasenumber) {
  // The list, its drawing and the page are put up as one step: a key typed while the drawing
  // window comes up is handled once the cursor stands on the list's first line.
  const platform::busyscope busy;
  const std::string job = core::ucase(core::trimvariant(jobnumber));
  const std::string rel = core::ucase(core::trimvariant(releasenumber));
  std::string why;
  if (!store::issafenumberforpath(job, why) || !store::issafenumberforpath(rel, why)) {
    platform::msgbox(why, platform::exclamation, "Enter Release Number");
    return false;
  }
  // A move not put back yet is put back first; one that still holds the release keeps it shut.
  if (store::heldbymove(job, rel)) return false;
  std::vector<store::jobrecord> jobs;
  store::readjobfile(jobs);
  const store::jobrecord* found = nullptr;
  for (std::size_t i = 1; i < jobs.size(); ++i)
    if (core::sametextignorecase(jobs[i].jobnumber, job)) found = &jobs[i];
  if (!found) {
    // A job the record files hold while the database mirror reads the database: say where it is.
    std::string where;
    if (store::storehooks.isedbon())
      for (const store::jobrecord& j : store::recordfilejobsnotindatabase(jobs))
        if (core::sametextignorecase(core::trimvariant(j.jobnumber), job))
          where = "\r\n\r\nIt is in the jobs file on the data drive, not in the database that the mirror (Setup "
                  "Preferences line 468) reads; the jobs screen offers to copy it.";
    platform::msgbox("Job " + job + " Not Found" + where, platform::exclamation, "Enter Release Number");
    return false;
  }
  std::vector<store::releaserecord> rels;
  if (auto r = store::readreleasefile(job, rels); !r) {
    platform::msgbox("The release file could not be read: " + r.error, platform::critical + platform::unasked,
                     "Enter Release Number");
    return false;
  }
  const store::releaserecord* frel = nullptr;
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (core::sametextignorecase(rels[i].releasenumber, rel)) frel = &rels[i];
  if (!frel) {
    platform::msgbox("Release " + rel + " Not Found", platform::exclamation, "Enter Release Number");
    return false;
  }
  // The job this copy locked for its open list is taken again only where its lock no longer
  // names this copy: another workstation may have taken it over since.
  if (settings::gs.ismultiuser &&
      !(core::sametextignorecase(lockedjob, job) && store::heldbythiscopy(store::joblockpath(job)))) {
    auto r = store::setjoblock(true, job);
    if (!r.ok && r.heldbyother && r.holder != store::thisworkstation()) {
      platform::msgbox(store::lockbusymessage(r.holder, r.since), platform::exclamation, "Job In Use");
      return false;
    }
    if (!r.ok && !r.heldbyother) {
      platform::msgbox(r.error, platform::exclamation, "Job In Use");
      return false;
    }
    // The lock of the list open before goes, unless it is the job just taken again (the same
    // lock) or no longer this copy's (another workstation holds it now).
    if (!lockedjob.empty() && !core::sametextignorecase(lockedjob, job) &&
        store::heldbythiscopy(store::joblockpath(lockedjob)))
      store::setjoblock(false, lockedjob);
    lockedjob = job;
    store::holdjoblockforlist(job);
  }
  store::stg.curjob = *found;
  store::stg.currelease = *frel;
  core::setunitmodesfromjob();
  const std::string path = store::barlistfullpath(rel);
  if (path.empty()) {
    platform::msgbox("Invalid release number: " + rel, platform::exclamation, "Enter Release Number");
    return false;
  }
  int count = 0;
  store::barlistseen seen;
  // With the mirror on the database keeps the lists: a release whose list has no file is read
  // from it too, into an empty array (a list without rows there is an empty list, never the
  // lines of the list open before).
  const bool filethere = platform::fileexists(path);
  // A list not on the drive yet is seen as missing (a look, no read): a save finds it so, or
  // another workstation made it meanwhile. One that is there is seen by the read below.
  if (!filethere) seen = store::seebarlistfile(path);
  if (filethere || (store::storehooks.isedbon() && !settings::gs.isedbreadfromflatfiles)) {
    // The list is read straight into the screen's array, over the lines it holds (a failed
    // read, or a list cut short the user keeps closed, leaves it as it was); element 0 is the
    // screen's own.
    store::barline zero = dg.linearray.empty() ? store::barline{} : std::move(dg.linearray[0]);
    if (!filethere) dg.linearray.assign(2, store::barline{});
    bool refused = false;
    auto res = filethere ? store::openbarlistlines(path, dg.linearray, refused, &seen)
                         : store::readbarlistlines(path, dg.linearray);
    if (dg.linearray.empty()) dg.linearray.resize(1);
    dg.linearray[0] = std::move(zero);
    if (refused) return false;  // a list cut short, kept closed
    if (!res.ok) {
      platform::msgbox("The bar list could not be read: " + res.error, platform::critical + platform::unasked,
                       "Enter Release Number");
      return false;
    }
    count = dg.n();
  }
  resetarraytotallines(count);
  renumberlines();
  dg.curbarlistpath = path;
  dg.listseen = seen;
  dg.listjob = store::stg.curjob;
  dg.listrelease = store::stg.currelease;
  dg.listindatabase = core::toflag(store::storehooks.isedbon());
  dg.bentmarkschanged = 0;
  dg.lastsavetime = nowseconds();
  screenhooks.loadcadcompanionfiles(path);
  screenhooks.openreleasedrawing(path);
  rememberrelease(rel);
  // The running total of the list just read, before a line is touched.
  cmdtotwtrefreshsub();
  setprompts();
  dg.caption = captionaddmacro("TrilkCAD - CAD DETAILING Mode - " + core::unitmodescaption());
  dg.currentgridrow = 0;
  dg.highlightedgridrow = 0;
  dg.zgrid.setblockbackcolor(1, 1, dg.zgrid.maxrows(), dg.zgrid.maxcols(), normalrowcolor());
  dg.vsbCurrenttopindex.value = 0;  // a different value, so the page is redrawn
  dg.vsbCurrenttopindex.setvalue(1);
  zactivateindex(1, Leftmostcolpermode());
  return true;
}

std::string barlistfilepath() { return dg.curbarlistpath; }
std::string currentbarlistpath() { return dg.curbarlistpath; }

// --- saving ---

namespace {

bool samenumber(const std::string& a, const std::string& b) {
  return core::sametextignorecase(core::trimvariant(a), core::trimvariant(b));
}

// The current records are the open list's own: its job and its release.
bool currentrecordsnamethelist() {
  return samenumber(store::stg.curjob.jobnumber, dg.listjob.jobnumber) &&
         samenumber(store::stg.currelease.releasenumber, dg.listrelease.releasenumber);
}

// The open list's job and release as the jobs and release files hold them now (another screen
// may have changed them while the list was open); what the list was opened with where a file
// does not give them.
void readlistrecords(store::jobrecord& job, store::releaserecord& rel) {
  job = dg.listjob;
  rel = dg.listrelease;
  const std::string jobnumber = core::trimvariant(dg.listjob.jobnumber);
  if (jobnumber.empty()) return;  // a list opened without its records: nothing to read again
  std::vector<store::jobrecord> jobs(2);
  if (store::readjobfile(jobs))
    for (std::size_t i = 1; i < jobs.size(); ++i)
      if (samenumber(jobs[i].jobnumber, jobnumber)) {
        job = jobs[i];
        break;
      }
  std::string why;
  std::vector<store::releaserecord> rels(2);
  if (store::issafenumberforpath(jobnumber, why) && store::readreleasefile(jobnumber, rels))
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (samenumber(rels[i].releasenumber, dg.listrelease.releasenumber)) {
        rel = rels[i];
        break;
      }
}

// While the open list is written, the current records are the list's own, so that its header,
// its database row and the weights its save hands on all name the release the lines belong
// to. By the time a list is left, the screen that chose the next release (the releases or jobs
// screen, an import) has put that release, and maybe another job with its size and length
// modes, into the current records; they are put back once the list is written. The list's
// records keep what the save made of them (its weight totals).
class listrecordsscope {
 public:
  listrecordsscope() : swapped_(!core::trimvariant(dg.listjob.jobnumber).empty() && !currentrecordsnamethelist()) {
    if (!swapped_) return;
    job_ = store::stg.curjob;
    rel_ = store::stg.currelease;
    otherjob_ = !samenumber(job_.jobnumber, dg.listjob.jobnumber);
    readlistrecords(store::stg.curjob, store::stg.currelease);
    if (otherjob_) core::setunitmodesfromjob();
  }
  ~listrecordsscope() {
    if (core::trimvariant(dg.listjob.jobnumber).empty()) return;
    if (swapped_ || currentrecordsnamethelist()) {
      dg.listjob = store::stg.curjob;
      dg.listrelease = store::stg.currelease;
    }
    if (!swapped_) return;
    store::stg.curjob = job_;
    store::stg.currelease = rel_;
    if (otherjob_) core::setunitmodesfromjob();
  }
  listrecordsscope(const listrecordsscope&) = delete;
  listrecordsscope& operator=(const listrecordsscope&) = delete;

 private:
  bool swapped_;
  bool otherjob_ = false;
  store::jobrecord job_{};
  store::releaserecord rel_{};
};

// Closes the release's drawing, frees the job's lock and forgets the list: the screen holds no
// release afterwards.
void closeopenlist() {
  screenhooks.closereleasedrawing();
  if (!lockedjob.empty()) {
    // A lock another workstation holds now (cleared and taken since) is not this copy's to free.
    if (store::heldbythiscopy(store::joblockpath(lockedjob))) store::setjoblock(false, lockedjob);
    lockedjob.clear();
    store::holdjoblockforlist("");
  }
  dg.curbarlistpath.clear();
  dg.listseen = {};
}

// With multi-user locks, a save writes only while this copy holds the job's lock; a lock
// nobody holds any more (removed, or left by a copy of this workstation that ended) is taken
// again. "" when the lock serves, else why not.
std::string listlockrefusal() {
  if (!settings::gs.ismultiuser || lockedjob.empty()) return "";
  if (store::heldbythiscopy(store::joblockpath(lockedjob))) return "";
  const store::lockresult r = store::setjoblock(true, lockedjob);
  if (r.ok) return "";
  if (!r.heldbyother) return "the job's in-use lock could not be taken again: " + r.error;
  return "this workstation no longer holds job " + lockedjob + ": " +
         (r.holder.empty() ? std::string("another workstation") : r.holder) + " has held it" +
         (r.since.empty() ? std::string() : " since " + r.since) + ", and may have saved the list since.";
}

// The list file as it stands is the one this workstation read or last wrote; "" when it is,
// else what happened to it, who (the job's lock) and when (the file's time).
std::string listchangedrefusal(const std::string& path) {
  if (store::barlistunchangedsince(path, dg.listseen)) return "";
  if (!dg.listseen.present) {
    // A list made since the release opened that holds no line yet (the first, empty list the
    // releases screen offers to make, here or on another workstation) has nothing a save
    // could undo.
    const store::barlistseen now = store::seebarlistfile(path);
    const std::string empty = store::barlistcopybytes(std::vector<store::barline>(2), dg.listjob, dg.listrelease);
    if (now.present && now.linesdigest == store::barlistlinesdigest(empty)) return "";
    return "another workstation made the list after this workstation opened the release.";
  }
  if (!platform::fileexists(path))
    return "the list is no longer on the drive: it was renamed, renumbered or deleted after this workstation opened "
           "it.";
  std::string text = "the list on the drive was saved";
  std::string holder, since;
  const std::string lock = store::joblockpath(core::trimvariant(dg.listjob.jobnumber));
  if (!lock.empty() && platform::fileexists(lock) && !store::heldbythiscopy(lock)) {
    store::readlockholder(lock, holder, since);
    if (!holder.empty()) text += " by " + holder;
  }
  if (const auto t = platform::filemodified(path)) {
    char b[40];
    std::snprintf(b, sizeof b, " on %02d/%02d/%04d at %02d:%02d", t->month, t->day, t->year, t->hour, t->minute);
    text += b;
  }
  return text + ", after this workstation read it: this copy would undo that save.";
}

// Before a list is written over its file: nothing is written where the file is not the one
// this workstation read, or (with locks) the job's lock is another's. "" when it may be written,
// else why not.
std::string listsaverefusal(const std::string& path) {
  std::string why = listlockrefusal();
  if (why.empty()) why = listchangedrefusal(path);
  return why;
}

// A save refused: the screen's lines are kept under a new name in the backups folder, and the
// box says why and where.
bool keeprefusedlist(const std::string& path, const std::vector<store::barline>& lines, const std::string& why) {
  std::string kept;
  const platform::fileresult k = store::keepunsavedbarlist(path, lines, dg.listjob, dg.listrelease, kept);
  const std::string where =
      k.ok ? "The lines on this screen are kept in " + kept + " (Revert to Backup offers them)."
           : "The lines on this screen could not be kept either: " + k.error +
                 "\r\nDo not leave the release before they are copied elsewhere.";
  platform::msgbox("The bar list " + store::filenamefrompath(path) + " was NOT saved: " + why + "\r\n\r\n" + where +
                       "\r\n\r\nOpen the release again to see the list as it stands now.",
                   platform::critical + platform::unasked, "Save ");
  return false;
}

platform::fileresult writelistandbackups(const std::string& path, const std::vector<store::barline>& lines,
                                         std::optional<listrecordsscope>& own);

}  // namespace

bool savebarlst(bool notskippable, bool) {
  if (dg.curbarlistpath.empty() || settings::gs.isviewonly || listreadonlybymirror()) return true;
  if (!notskippable && dg.skipnextsave) {
    dg.skipnextsave = 0;
    return true;
  }
  const std::string path = dg.curbarlistpath;
  // A move that touches the list and is not put back yet would put its own bytes over this save.
  if (store::heldbymove(dg.listjob.jobnumber, dg.listrelease.releasenumber)) return false;
  // The list as it stands, without the blank lines at its end (one line stays); the screen's
  // array itself when it has none.
  const std::size_t keep = std::max<std::size_t>(store::lastusedbarline(dg.linearray), 1) + 1;
  const bool whole = keep == dg.linearray.size();
  std::vector<store::barline> trimmed;
  if (!whole) {
    const auto n = static_cast<std::ptrdiff_t>(std::min(keep, dg.linearray.size()));
    trimmed.assign(dg.linearray.begin(), dg.linearray.begin() + n);
    trimmed.resize(keep);
  }
  const std::vector<store::barline>& lines = whole ? dg.linearray : trimmed;
  // The check that the list on the drive is the one this workstation read, the backups, the
  // write and the companions are one held step: no other workstation saves the list between
  // the check and the write, locks on or off.
  // What the write tells on the way (the release's and the job's weights, the database copy)
  // is shown once the list's lock is given back.
  std::string why;
  bool ran = false, companions = true;
  std::optional<listrecordsscope> own;
  platform::fileresult r = platform::fileresult::success();
  {
    ::lines::noticesafterlocks after;
    r = store::withsharedfile(path, [&] {
      ran = true;
      why = listsaverefusal(path);
      if (!why.empty()) return platform::fileresult::success();
      platform::fileresult w = writelistandbackups(path, lines, own);
      if (w.ok) companions = screenhooks.savecadcompanionfiles(path);
      return w;
    });
  }
  if (!ran) return keeprefusedlist(path, lines, r.error);
  if (!why.empty()) return keeprefusedlist(path, lines, why);
  if (!r.ok) {
    platform::msgbox("The bar list was NOT saved: " + r.error, platform::critical + platform::unasked, "Save ");
    return false;
  }
  if (!companions) {
    platform::msgbox("The drawing companion files of " + store::filenamefrompath(path) + " were NOT saved.",
                     platform::critical + platform::unasked, "Save ");
    return false;
  }
  dg.lastsavetime = nowseconds();
  return true;
}

namespace {

// The list written over its file, the older copies moved down the backups first. own makes the
// list's own job and release current for the write; the caller keeps it until the save is over.
platform::fileresult writelistandbackups(const std::string& path, const std::vector<store::barline>& lines,
                                         std::optional<listrecordsscope>& own) {
  // Unchanged lists are not rewritten, so their backups keep the older copies.
  if (platform::fileexists(path)) {
    store::warnonce(core::makedirectorypath(backupfolder()));
    const std::string z = backuppath(path, ".DEZ"), x = backuppath(path, ".DEX");
    // The older backup moves down by a rename (the copy of the list it holds is on the disk
    // already); a copy where the rename cannot be made. The newest backup is the list file
    // itself kept under the backup's name (a second link, not a copy): the list is only ever
    // replaced whole by the write below (a new file flushed, then renamed over it), so its old
    // bytes stay whole and on the disk, and after a crash at any step the list is the old one
    // or the new one and the backup is the older one or the old list.
    if (platform::fileexists(z) && !platform::renamefile(z, x)) store::warnonce(platform::copyfile(z, x));
    store::warnonce(platform::keepcopy(path, z));
  }
  // A list opened from its file goes back to it, whatever the mirror setting says now, under
  // the header of its own job and release.
  own.emplace();
  store::barlistseen written;
  const platform::fileresult r = store::writebarlistfile(path, lines, true, &written);
  dg.listseen = written;
  return r;
}

}  // namespace

bool openlistreplaced(const std::string& path) {
  if (dg.curbarlistpath.empty() || !samenumber(path, dg.curbarlistpath)) return true;
  // A list opened from its file is read from it again, whatever the mirror setting says now.
  std::vector<store::barline> lines(2);
  const platform::fileresult r = store::readbarlistlines(dg.curbarlistpath, lines, dg.listindatabase == 0);
  if (!r.ok) {
    // The list held here is not the one on the disk any more: it is let go unsaved, so that
    // nothing writes it over the list that came.
    platform::msgbox("The open list " + store::filenamefrompath(dg.curbarlistpath) +
                         " was replaced, and the new list could not be read: " + r.error +
                         "\r\n\r\nThe list is closed without saving; open it again.",
                     platform::critical, "TrilkCAD");
    closeopenlist();
    return false;
  }
  if (lines.size() < 2) lines.resize(2);
  store::barline zero = dg.linearray.empty() ? store::barline{} : std::move(dg.linearray[0]);
  dg.linearray = std::move(lines);
  dg.linearray[0] = std::move(zero);
  int count = dg.n();
  resetarraytotallines(count);
  renumberlines();
  readlistrecords(dg.listjob, dg.listrelease);
  dg.listseen = store::seebarlistfile(dg.curbarlistpath);
  dg.lastsavetime = nowseconds();
  // The running total of the list that came.
  cmdtotwtrefreshsub();
  dg.vsbCurrenttopindex.value = 0;  // a different value, so the page is redrawn
  dg.vsbCurrenttopindex.setvalue(1);
  zactivateindex(1, Leftmostcolpermode());
  return true;
}

namespace {
bool drawingclosedforrenumber = false;

// A release name under the new job number: only the job number at its start changes.
std::string renumberedname(const std::string& name, const std::string& oldjob, const std::string& newjob) {
  const std::string t = core::trimvariant(name);
  const std::string o = core::ucase(core::trimvariant(oldjob));
  if (o.empty() || core::ucase(t).compare(0, o.size(), o) != 0) return t;
  return core::ucase(core::trimvariant(newjob)) + t.substr(o.size());
}

bool listisofjob(const std::string& job) {
  return !dg.curbarlistpath.empty() && samenumber(dg.listjob.jobnumber, job);
}
}  // namespace

bool beforejobrenumber(const std::string& oldjob) {
  drawingclosedforrenumber = false;
  if (!listisofjob(oldjob)) return true;
  if (!savebarlst()) return false;
  // The drawing moves with the renumber: it is saved and closed first, and opened again under
  // the number it has afterwards, so nothing writes it back under the old name.
  screenhooks.closereleasedrawing();
  drawingclosedforrenumber = true;
  return true;
}

void afterjobrenumber(const std::string& oldjob, const std::string& newjob, bool renumbered) {
  const bool reopen = drawingclosedforrenumber;
  drawingclosedforrenumber = false;
  if (renumbered) {
    std::vector<std::string> list;
    if (readrecent(list)) {
      std::vector<std::string> fresh;
      for (const std::string& name : list) fresh.push_back(core::ucase(renumberedname(name, oldjob, newjob)));
      if (fresh != list) store::warnonce(platform::writelines(recentpath(), fresh));
    }
    std::string last;
    settings::lastjobget(last);
    if (samenumber(last, oldjob)) settings::lastjobput(core::ucase(core::trimvariant(newjob)));
    if (listisofjob(oldjob)) {
      const std::string was = core::trimvariant(dg.listrelease.releasenumber);
      const std::string release = core::ucase(renumberedname(was, oldjob, newjob));
      const std::string job = core::ucase(core::trimvariant(newjob));
      const std::string path = store::barlistfullpath(release);
      if (!path.empty()) {
        dg.curbarlistpath = path;
        dg.listjob.jobnumber = core::padright(job, dg.listjob.jobnumber.size());
        dg.listrelease.releasenumber = core::padright(release, dg.listrelease.releasenumber.size());
        dg.listrelease.jobnumber = core::padright(job, dg.listrelease.jobnumber.size());
        // The renumber rewrote the list's header, not its lines: what was seen of them holds.
        readlistrecords(dg.listjob, dg.listrelease);
        if (samenumber(store::stg.curjob.jobnumber, oldjob)) store::stg.curjob = dg.listjob;
        if (samenumber(store::stg.currelease.releasenumber, was)) store::stg.currelease = dg.listrelease;
        rememberrelease(release);
      }
    }
  }
  if (reopen && !dg.curbarlistpath.empty()) screenhooks.openreleasedrawing(dg.curbarlistpath);
}

void autosavemaybe(double now) {
  const int minutes = settings::gs.autosaveminutes;
  if (minutes < 0 || dg.curbarlistpath.empty()) return;
  if (now == 0) now = nowseconds();
  if (now - dg.lastsavetime < minutes * 60.0) return;
  if (savebarlst()) {
    ++dg.autosavecount;
    if (dg.autosavecount % 2 == 0) screenhooks.savedrawing();
  }
  dg.lastsavetime = now;
}

namespace {
int minutesofday(const platform::filetime& t) { return t.hour * 60 + t.minute; }
std::string datetextof(const platform::filetime& t) {
  char b[32];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", t.month, t.day, t.year);
  return b;
}
}  // namespace

std::vector<backupentry> releasebackups() {
  std::vector<backupentry> out;
  if (dg.curbarlistpath.empty()) return out;
  std::vector<std::string> paths;
  for (const char* ext : {".DEZ", ".DEX"}) paths.push_back(backuppath(dg.curbarlistpath, ext));
  // Lines a save kept aside, since the list on the drive was not the one read.
  for (const std::string& name : platform::listfiles(backuppath(dg.curbarlistpath, ".K??")))
    paths.push_back(backupfolder() + name);
  for (const std::string& p : paths) {
    if (!platform::fileexists(p)) continue;
    backupentry e;
    e.path = p;
    if (auto t = platform::filemodified(p)) e.datetext = datewithweekday(datetextof(*t), false, minutesofday(*t));
    e.lines = static_cast<int>(std::max<std::int64_t>(0, (platform::filelength(p).value_or(3000) - 3000) / 500));
    out.push_back(e);
  }
  return out;
}

void reverttobackupfile() {
  auto list = releasebackups();
  if (list.empty()) {
    platform::msgbox("No backups of this release were found.", platform::information, "Revert to Backup");
    return;
  }
  std::string prompt = "Backups of " + store::filenamefrompath(dg.curbarlistpath) + ":\r\n\r\n";
  for (std::size_t i = 0; i < list.size(); ++i)
    prompt += std::to_string(i + 1) + ")  File date: " + list[i].datetext + "   " + std::to_string(list[i].lines) + " Line" +
              core::pluralsuffix(static_cast<std::int16_t>(list[i].lines)) + "\r\n";
  prompt += "\r\nEnter the number of the backup to restore (empty to cancel):";
  const std::string answer = core::trimvariant(platform::inputbox(prompt, "Revert to Backup", ""));
  if (answer.empty()) return;
  const int k = static_cast<int>(core::val(answer));
  if (k < 1 || k > static_cast<int>(list.size())) {
    platform::msgbox(answer + " is not one of the backups listed.", platform::exclamation, "Revert to Backup");
    return;
  }
  if (platform::msgbox("Are you SURE\r\nThe list on the screen will be replaced by the backup.",
                       platform::yesno + platform::question, "Revert to Backup") != platform::resyes)
    return;
  const std::string path = dg.curbarlistpath;
  const std::string keep = list[static_cast<std::size_t>(k - 1)].path;
  std::string bytes;
  if (!platform::readall(keep, bytes) || !platform::writeall(path, bytes)) {
    platform::msgbox("The backup could not be restored.", platform::critical, "Revert to Backup");
    return;
  }
  dg.listseen = store::seebarlistfile(path);
  std::vector<store::barline> lines(1);
  if (auto r = store::readbarlistlines(path, lines); !r) {
    platform::msgbox("The restored list could not be read: " + r.error, platform::critical + platform::unasked,
                     "Revert to Backup");
    return;
  }
  int count = static_cast<int>(lines.size()) - 1;
  resetarraytotallines(count);
  for (int i = 1; i < static_cast<int>(lines.size()); ++i) dg.linearray[static_cast<std::size_t>(i)] = lines[static_cast<std::size_t>(i)];
  renumberlines();
  dg.vsbCurrenttopindex.value = 0;
  dg.vsbCurrenttopindex.setvalue(1);
  zactivateindex(1, Leftmostcolpermode());
}

// --- leaving ---

bool leavingreleasesub() {
  if (dg.curbarlistpath.empty()) return true;
  // An end nobody attends leaves the release and saves the list, as Yes does.
  if (dg.bentmarkschanged && core::trimvariant(dg.dwgsettings[3]) == "Bend Schedule has been done" &&
      !store::unattendedend()) {
    if (platform::msgbox("Bent marks have changed since the Bend Schedule was done: the Bend Schedule in the drawing "
                         "may be out of date.\r\n\r\nLeave this release anyway?",
                         platform::yesno + platform::exclamation + platform::defaultbutton2,
                         "Bend Schedule WARNING") != platform::resyes)
      return false;
  }
  if (!savebarlst()) {
    if (platform::msgbox("The list could not be saved. Leave this release anyway?",
                         platform::yesno + platform::critical + platform::defaultbutton2 + platform::unasked, "Save ") != platform::resyes)
      return false;
  }
  closeopenlist();
  return true;
}

// What screens left with "Leave ... anyway?" Yes kept is saved before the program ends; what
// still cannot be saved is asked about, and No keeps the program open with it.
static bool keptedits() {
  // An end nobody attends writes them for the next start once the screens are closed.
  if (store::unattendedend()) return true;
  const std::vector<std::string> unsaved = store::saveleftedits();
  if (unsaved.empty()) return true;
  std::string list;
  for (const std::string& what : unsaved) list += "\r\n  " + what;
  return platform::msgbox("These were kept when their screens were left, and could not be saved now:" + list +
                              "\r\n\r\nClose TrilkCAD anyway? What is listed is lost.",
                          platform::yesno + platform::exclamation + platform::defaultbutton2 + platform::unasked,
                          "TrilkCAD") == platform::resyes;
}

bool formqueryunload() {
  if (dg.popupmode) {
    f12waspressed();
    return false;
  }
  if (!keptedits()) return false;
  if (dg.lenmodereversed) cmdLenmode_Click();  // the screen closes in the job's own units
  dg.formunloading = -1;
  dg.detailingscreenclosing = -1;
  if (!leavingreleasesub()) {
    dg.formunloading = 0;
    dg.detailingscreenclosing = 0;
    return false;
  }
  return true;
}

}  // namespace detailing

namespace detailing {

std::string askreleasenumberbybox(const std::vector<std::string>& recent) {
  std::string prompt = "Enter Release Number";
  if (!recent.empty()) {
    prompt += "\r\n\r\nMost recent releases:";
    for (const auto& r : recent) prompt += "\r\n  " + r;
  }
  return platform::inputbox(prompt, "Enter Release Number", recent.empty() ? "" : recent.front());
}

bool cmdNewrelease_Click() {
  const bool nojob = core::trimvariant(store::stg.curjob.jobnumber).empty();
  const auto chosen = nojob ? screenhooks.showjobsandreleases() : screenhooks.shownewrelease();
  if (!chosen) return false;
  if (!leavingreleasesub()) return false;
  if (openrelease(chosen->jobnumber, chosen->releasenumber)) return true;
  // The release could not be opened: the user picks another as at the start.
  return selectreleasesub();
}

bool selectreleasesub() {
  dg.sawreleaseselection = -1;
  for (;;) {
    const std::string answer = core::ucase(core::trimvariant(screenhooks.askreleasenumber(recentreleases())));
    if (answer.empty()) return false;
    if (answer == "*JOBS*") {  // the dialog's "Job and Releases Screens" button
      auto chosen = screenhooks.showjobsandreleases();
      if (!chosen) continue;
      if (!leavingreleasesub()) return false;
      if (openrelease(chosen->jobnumber, chosen->releasenumber)) return true;
      continue;
    }
    const std::string job = jobofrelease(answer);
    if (!leavingreleasesub()) return false;
    if (openrelease(job, answer)) return true;
  }
}

}  // namespace detailing
