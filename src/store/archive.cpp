// Job copies to and from an archive drive, job list moves and the valid-file copy.
#include "store/archive.h"

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "data/storestate.h"

namespace store {
namespace {

settings::settingsglobals& sg = settings::gs;
const char* const copytitle = "Copy Job to/from Archive drive. Can not proceed.";


std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

std::string companion(const std::string& path) {
  const std::string up = core::ucase(path);
  if (up.find(".REL") != std::string::npos) return core::replaceall(up, ".REL", ".BAK");
  if (up.find(".DET") != std::string::npos) return core::replaceall(up, ".DET", ".DEK");
  if (up.find(".DAT") != std::string::npos) return core::replaceall(up, ".DAT", ".DAK");
  return "";
}

bool sameblank(const std::string& a, const std::string& b) {
  return core::sametextignorecase(core::trimvariant(a), core::trimvariant(b));
}

// With the mirror on the release's lists live in the database: each kind of list it holds is
// written as a list file on the archive drive (the same path under its letter). False when a
// list could not be read or written.
bool archivedatabaselists(const std::string& relno, const std::string& drive) {
  auto& g = sg;
  if (g.isestimatingmode) return true;
  const settings::flag barlisting = g.isbarlistingmode, detailing = g.isdetailingmode;
  const settings::flag tracker = g.isjobtrackerusing;
  const jobrecord job = stg.curjob;
  const releaserecord rel = stg.currelease;
  bool ok = true;
  for (const bool det : {false, true}) {
    g.isbarlistingmode = det ? 0 : -1;
    g.isdetailingmode = det ? -1 : 0;
    const std::string path = barlistfullpath(relno + (det ? ".DET" : ".DAT"));
    if (path.size() < 3) continue;
    std::vector<barline> lines(1);
    if (!readbarlistlines(path, lines).ok) {
      ok = false;
      continue;
    }
    if (lines.size() <= 1) continue;
    if (!readbarlistheader(path, stg.curjob, stg.currelease).ok) ok = false;
    g.isjobtrackerusing = 0;
    if (!writebarlistfile(drive + path.substr(2), lines, true).ok) ok = false;
    g.isjobtrackerusing = tracker;
  }
  g.isbarlistingmode = barlisting;
  g.isdetailingmode = detailing;
  stg.curjob = job;
  stg.currelease = rel;
  return ok;
}

struct hourglassguard {
  hourglassguard() { platform::ui().hourglass(true); }
  ~hourglassguard() { platform::ui().hourglass(false); }
};

}  // namespace

bool copyfiletodrive(const std::string& source, const std::string& targetdrive, bool makefolders,
                     bool deletesource) {
  if (!platform::fileexists(source)) return false;
  const std::string rest = source.size() > 2 ? source.substr(2) : std::string();
  const std::string target = targetdrive + rest;
  if (makefolders && !core::makedirectorypath(platform::folderpart(target))) return false;
  if (!platform::copyfile(source, target).ok) return false;
  if (deletesource) {
    filesteppause(0.05);
    deletefileretry(source);
    const std::string backup = companion(source);
    if (!backup.empty() && platform::fileexists(backup)) {
      filesteppause(0.05);
      deletefileretry(backup);
    }
  }
  return true;
}

bool copyjobtofromarchive(const std::string& archivedrive, const std::string& jobnumber, bool withreleases,
                          bool toarchive, bool deletesources) {
  const std::string job = upper(jobnumber);
  if (job.empty()) {
    core::playerrorsound();
    platform::msgbox("Job Number Empty", platform::okonly + platform::critical, copytitle);
    return false;
  }
  std::string why;
  if (!issafenumberforpath(job, why)) {
    core::playerrorsound();
    platform::msgbox(why, platform::okonly + platform::critical, copytitle);
    return false;
  }
  std::string drive = upper(core::replaceall(archivedrive, ":", ""));
  if (drive.size() != 1 || drive[0] < 'A' || drive[0] > 'Z' || !core::driveisavailable(drive)) {
    platform::msgbox(drive + " is an Invalid Drive. Must cancel.", platform::okonly + platform::critical, copytitle);
    return false;
  }
  drive += ":";
  while (!core::driveisready(drive)) {
    core::beepunlesssoundsoff();
    if (platform::msgbox("Insert media into Drive " + drive, platform::okcancel, "Copy Jobs To/From Archive") ==
        platform::rescancel)
      return false;
  }

  hourglassguard busy;
  const std::string datadrive = upper(sg.datadrive);
  const std::string from = toarchive ? datadrive : drive;
  const std::string to = toarchive ? drive : datadrive;
  bool ok = true;  // every copy so far succeeded
  auto copypattern = [&](const std::string& pattern) {
    const std::string folder = platform::folderpart(from + pattern) + "\\";
    for (const std::string& name : platform::listfiles(from + pattern))
      if (!copyfiletodrive(folder + name, to, true, deletesources)) ok = false;
  };

  std::vector<releaserecord> rels(2);
  if (withreleases) {
    const std::string rel = "\\TRILK97\\DATA\\REL\\" + job + ".REL";
    // Without its releases the job's bar lists would stay behind (and, when moving, lose their
    // release file): a release file that cannot be read stops the copy before anything moves.
    if (toarchive) {
      if (!readreleasefile(job, rels).ok) return false;
    } else {
      if (!platform::fileexists(drive + rel) && !platform::fileexists(drive + rel + ".zip")) return false;
      bool relok = false;
      if (!readreleasefilefromdrive(job, rels, relok, drive).ok) return false;
    }
    const bool plain = copyfiletodrive(from + rel, to, true, deletesources);
    const bool zipped = sg.iszipdatamode && copyfiletodrive(from + rel + ".zip", to, true, deletesources);
    // In zipped-data mode the archive alone is the release file.
    if (!plain && !zipped) ok = false;
  }

  if (withreleases) {
    for (std::size_t i = 1; i < rels.size(); ++i) {
      const std::string relno = upper(rels[i].releasenumber);
      if (relno.empty() || !issafenumberforpath(relno, why)) continue;
      copypattern("\\TRILK97\\DATA\\BARLISTS\\" + relno + ".*");
      // The database's lists are the release's own: they are written over any file copied.
      if (toarchive && storehooks.isedbon() && !sg.isedbreadfromflatfiles && !archivedatabaselists(relno, to))
        ok = false;
      // The list backups go with their release, or a later release of the number is offered them.
      copypattern("\\TRILK97\\DATA\\DETBACK\\" + relno + ".*");
    }
  } else {
    copypattern("\\TRILK97\\DATA\\ESTIMATE\\" + job + ".*");
  }
  copypattern("\\TRILK97\\DATA\\MACROS\\" + job);
  copypattern("\\TRILK97\\DATA\\STOCKLAP\\" + job);
  if (withreleases) {
    copypattern("\\TRILK97\\DATA\\UNITPRIC\\" + job);
    copypattern("\\TRILK97\\DATA\\BUNDLING\\" + job);
    // Each release's drawing, wherever the drawing library keeps it, when it is on the data
    // drive (the archive holds the same tree under another letter).
    for (std::size_t i = 1; i < rels.size(); ++i) {
      const std::string relno = upper(rels[i].releasenumber);
      if (relno.empty() || !issafenumberforpath(relno, why)) continue;
      const std::string drawing = upper(releasedrawingplace(relno).drawing);
      if (drawing.size() < 3 || !sameblank(drawing.substr(0, 2), datadrive)) continue;
      for (const char* ext : {".DXF", ".DWG"}) {
        const std::string source = from + drawing.substr(2, drawing.size() - 6) + ext;
        if (platform::fileexists(source) && !copyfiletodrive(source, to, true, deletesources)) ok = false;
      }
      // The drawing's backups (BACKDWG) beside it.
      const std::string backups = upper(releasedrawingplace(relno).backups);
      if (backups.size() > 2 && sameblank(backups.substr(0, 2), datadrive))
        for (const char* ext : {".DWG", ".DWX", ".DWY"}) {
          const std::string source = from + backups.substr(2) + relno + ext;
          if (platform::fileexists(source) && !copyfiletodrive(source, to, true, deletesources)) ok = false;
        }
    }
  }
  return ok;
}

void movejobtoarchivelist(const std::string& jobnumber, std::vector<jobrecord>& source,
                          std::vector<jobrecord>& target, bool remove) {
  std::size_t found = 0;
  for (std::size_t i = 1; i < source.size(); ++i)
    if (sameblank(source[i].jobnumber, jobnumber)) {
      found = i;
      break;
    }
  if (found == 0) return;
  const jobrecord record = source[found];
  if (target.size() < 2) target.resize(2);
  std::size_t same = 0, lastused = 0;
  for (std::size_t i = 1; i < target.size(); ++i) {
    if (!core::isblanktext(target[i].jobnumber)) lastused = i;
    if (!same && sameblank(target[i].jobnumber, jobnumber)) same = i;
  }
  if (same) {
    target[same] = record;
  } else {
    if (!core::isblanktext(target.back().jobnumber)) target.emplace_back();
    target[lastused + 1] = record;
  }
  if (remove) {
    for (std::size_t i = found; i + 1 < source.size(); ++i) source[i] = source[i + 1];
    clearjobrecord(source.back());
    if (source.size() > 2) source.pop_back();
  }
}

void copyvalidbarlists() {
  const std::string folder = core::ucase(sg.datadrive + "\\trilk97\\data\\validfil\\");
  if (platform::msgbox("Copy all valid .dat and .det files to folder " + folder,
                       platform::yesno + platform::defaultbutton2, "") != platform::resyes)
    return;
  if (platform::fileresult r = core::makedirectorypath(folder); !r) {
    platform::msgbox(r.error, platform::okonly + platform::exclamation, "");
    return;
  }
  std::vector<jobrecord> jobs(2);
  if (!readjobfile(jobs)) {
    platform::msgbox("The jobs file " + jobfilepath(sg.datadrive) + " could not be read; nothing was copied.",
                     platform::okonly + platform::exclamation, "");
    return;
  }
  std::vector<std::string> unread;
  int dats = 0, dets = 0;
  std::string why;
  for (std::size_t j = 1; j < jobs.size(); ++j) {
    const std::string job = core::trimvariant(jobs[j].jobnumber);
    if (job.empty() || !issafenumberforpath(job, why)) continue;
    std::vector<releaserecord> rels(2);
    if (platform::fileresult r = readreleasefile(job, rels); !r) {
      unread.push_back(r.error);
      continue;
    }
    for (std::size_t i = 1; i < rels.size(); ++i) {
      const std::string relno = core::trimvariant(rels[i].releasenumber);
      if (relno.empty() || !issafenumberforpath(relno, why)) continue;
      for (const char* ext : {".DAT", ".DET"}) {
        const std::string path = barlistfullpath(relno + ext);
        if (path.empty() || !platform::fileexists(path)) continue;
        if (platform::fileresult r = platform::copyfile(path, folder + platform::namepart(path)); r)
          ++(std::string(ext) == ".DAT" ? dats : dets);
        else
          unread.push_back(r.error);
      }
    }
  }
  std::string failed;
  for (const auto& u : unread) failed += "\r\n" + u;
  platform::msgbox("all done copying " + std::to_string(dats) + " valid dat files and " + std::to_string(dets) +
                       " valid det files to " + folder + (failed.empty() ? "" : "\r\n\r\nNot copied:" + failed),
                   platform::okonly, "");
}

}  // namespace store
