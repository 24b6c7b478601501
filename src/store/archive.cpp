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
#include "store/filelock.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/moves/moves.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "data/storestate.h"

namespace store {

std::vector<releaserecord> laidinreleases(std::vector<releaserecord> file, const std::vector<releaserecord>& copied) {
  if (file.empty()) file.resize(1);
  for (std::size_t i = 1; i < copied.size(); ++i) {
    const std::string number = core::ucase(core::trimvariant(copied[i].releasenumber));
    if (number.empty()) continue;
    std::size_t at = releaseindex(file, number);
    if (at == 0) {
      at = lastusedreleaseline(file) + 1;
      if (at >= file.size()) file.resize(at + 1);
    }
    file[at] = copied[i];
  }
  return file;
}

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
// laid out as a list file for the archive drive (the same path under its letter), as bytes
// for the move; nothing is written outside it. False when a list could not be read.
bool databaselistbytes(const std::string& relno, std::vector<std::pair<std::string, std::string>>& out) {
  auto& g = sg;
  if (g.isestimatingmode) return true;
  const settings::flag barlisting = g.isbarlistingmode, detailing = g.isdetailingmode;
  bool ok = true;
  for (const bool det : {false, true}) {
    g.isbarlistingmode = det ? 0 : -1;
    g.isdetailingmode = det ? -1 : 0;
    const std::string path = upper(barlistfullpath(relno + (det ? ".DET" : ".DAT")));
    if (path.size() < 3) continue;
    std::vector<barline> lines(1);
    if (!readbarlistlines(path, lines).ok) {
      ok = false;
      continue;
    }
    if (lines.size() <= 1) continue;
    jobrecord j;
    releaserecord r;
    if (!readbarlistheader(path, j, r).ok)
      ok = false;
    else
      out.emplace_back(path, barlistcopybytes(lines, j, r));
  }
  g.isbarlistingmode = barlisting;
  g.isdetailingmode = detailing;
  return ok;
}

// A file the copy rewrites, as it stood when read: its bytes and what the move checks it still
// holds (move::digest of the bytes, move::nofile() where none stood).
struct asread {
  std::string path, bytes, digest;
};
platform::fileresult readasitstands(const std::string& path, asread& out) {
  out = asread{path, "", move::nofile()};
  if (!platform::pathexists(path)) return platform::fileresult::success();
  if (platform::fileresult r = platform::readall(path, out.bytes); !r) return r;
  out.digest = move::digest(out.bytes);
  return platform::fileresult::success();
}

// The copied releases laid into a release file as it stands (the target's): each takes the place
// of the file's record of its number, or the first free line after the file's last; every other
// record stays as the file has it (releases only the target holds keep their record, as their
// lists stay there). Laid out as a plain release file is written.
std::string laidinto(const std::string& filebytes, const std::vector<releaserecord>& copied) {
  std::vector<releaserecord> file(1);
  for (std::size_t at = 0; at + releaserecordsize <= filebytes.size(); at += releaserecordsize)
    file.push_back(unpackreleaserecord(filebytes, at));
  file = laidinreleases(std::move(file), copied);
  normalisereleasearray(file);
  std::string bytes;
  for (std::size_t i = 1; i < file.size(); ++i) bytes += packreleaserecord(file[i]);
  return bytes;
}

struct hourglassguard {
  hourglassguard() { platform::ui().hourglass(true); }
  ~hourglassguard() { platform::ui().hourglass(false); }
};

// The files of the job on the source drive, in the order they travel, with the companions a
// move deletes instead of carrying, and the lists the database gives.
struct jobfileset {
  std::vector<std::string> files, companions;
  std::vector<std::pair<std::string, std::string>> databaselists;  // data-drive path, bytes

  void add(const std::string& path) {
    const std::string p = upper(path);
    for (const auto& f : files)
      if (f == p) return;
    if (platform::fileexists(p)) files.push_back(p);
  }
  void addpattern(const std::string& pattern) {
    const std::string folder = upper(platform::folderpart(pattern)) + "\\";
    for (const std::string& name : platform::listfiles(pattern)) add(folder + name);
  }
};


// The save locks of files in folders that stand (a lock would make a missing folder).
std::vector<std::string> standing(std::vector<std::string> paths) {
  std::erase_if(paths, [](const std::string& p) { return !platform::folderexists(platform::folderpart(p)); });
  return paths;
}

// The release numbers of a list of releases, upper-cased, in order.
std::vector<std::string> numbersof(const std::vector<releaserecord>& rels) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (const std::string n = upper(rels[i].releasenumber); !n.empty()) out.push_back(n);
  return out;
}

enum class copyoutcome { done, failed, again };
struct copyattempt {
  std::string why;
  // The source's files read for the plan, as they were read: a move refused after a save landed
  // on one of them is tried again from the files as they stand.
  std::vector<asread> reads;
  bool anychanged() const {
    for (const asread& r : reads) {
      asread now;
      if (!readasitstands(r.path, now) || now.digest != r.digest) return true;
    }
    return false;
  }
};

// One try of a job's copy: read under the save locks, then planned and run as one move.
copyoutcome copyjobonce(const std::string& drive, const std::string& job, bool withreleases, bool toarchive,
                        bool deletesources, archivejobsfiles* jobsfiles, copyattempt& a) {
  auto fail = [&](const std::string& text) {
    a.why = text;
    return copyoutcome::failed;
  };
  std::string why;
  const std::string datadrive = upper(sg.datadrive);
  const std::string from = toarchive ? datadrive : drive;
  const std::string to = toarchive ? drive : datadrive;
  const std::string rel = "\\TRILK97\\DATA\\REL\\" + job + ".REL";

  // The lists to hold are the releases' as the release file names them before the hold; a
  // release added meanwhile makes the copy read again under the locks of all of them.
  std::vector<std::string> relnos;
  if (withreleases) {
    std::vector<releaserecord> before(2);
    bool read = false;
    if (toarchive) (void)readreleasefile(job, before);
    else (void)readreleasefilefromdrive(job, before, read, drive);
    relnos = numbersof(before);
  }
  std::vector<std::string> listlocks, rellocks, jobslocks;
  for (const std::string& side : {datadrive, drive}) {
    if (withreleases) {
      for (const std::string& relno : relnos)
        if (issafenumberforpath(relno, why))
          for (const char* ext : {".DAT", ".DET"}) listlocks.push_back(side + "\\TRILK97\\DATA\\BARLISTS\\" + relno + ext);
      rellocks.push_back(side == datadrive ? releasefilepath(job) : upper(side + rel));
    } else {
      for (const char* ext : {".DAT", ".DET"}) listlocks.push_back(side + "\\TRILK97\\DATA\\ESTIMATE\\" + job + ext);
    }
    jobslocks.push_back(jobfilepath(side));
  }

  jobfileset set;
  std::vector<releaserecord> rels(2);
  std::string relbytes;  // the release file laid out from the database's rows, when no file holds it
  // The source's release files (and, zipped, their archive) as they stand on both sides of the
  // read of their records, and the target's as they stand: the move refuses any of them saved
  // after these reads.
  std::vector<asread> relsources;
  std::vector<std::pair<asread, std::string>> reltargets;  // as read, the new bytes
  std::vector<asread> lists;  // the release's lists on the source, read with the release file
  // The lists' backups, read under their lists' locks: a list save moves them down its backups
  // folder while it holds its list's lock.
  std::vector<asread> backups;
  auto readsources = [&](std::vector<asread>& out) {
    out.clear();
    for (const std::string& p : {from + rel, from + rel + ".zip"}) {
      if ((p != from + rel && !sg.iszipdatamode) || !platform::fileexists(p)) continue;
      asread r;
      if (platform::fileresult f = readasitstands(upper(p), r); !f) return f;
      out.push_back(std::move(r));
    }
    return platform::fileresult::success();
  };
  auto samesources = [](const std::vector<asread>& x, const std::vector<asread>& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if (x[i].path != y[i].path || x[i].digest != y[i].digest) return false;
    return true;
  };
  // Each jobs file as it stands now on its drive: the job's record put into the target's and,
  // when moving, taken out of the source's; the move refuses a file saved after this read.
  struct jobsfilestep {
    asread there;
    std::string bytes;
    bool ondata = false;
  };
  std::vector<jobsfilestep> jobsfilesteps;
  bool again = false;

  auto readheld = [&]() -> platform::fileresult {
    const auto failed = [](const std::string& text) { return platform::fileresult::failure(text); };
    if (withreleases) {
      // Records and bytes of one version of the file: read again when a save came between (a
      // zipped file is not under the plain file's lock, or the zipped mode's first read packed
      // a plain file).
      for (int tries = 0;; ++tries) {
        std::vector<asread> before;
        if (platform::fileresult r = readsources(before); !r) return r;
        // Without its releases the job's bar lists would stay behind (and, when moving, lose
        // their release file): a release file that cannot be read stops the copy before anything.
        rels.assign(2, releaserecord{});
        if (toarchive) {
          if (platform::fileresult r = readreleasefile(job, rels); !r) return r;
        } else {
          if (!platform::fileexists(drive + rel) && !platform::fileexists(drive + rel + ".zip"))
            return failed("The archive drive holds no release file for job " + job + ".");
          bool relok = false;
          if (platform::fileresult r = readreleasefilefromdrive(job, rels, relok, drive); !r) return r;
        }
        if (platform::fileresult r = readsources(relsources); !r) return r;
        if (samesources(before, relsources)) break;
        if (tries == 2)
          return failed("The release file " + upper(from + rel) + " kept changing while it was read; nothing was copied.");
      }
      if (numbersof(rels) != relnos) {
        again = true;
        return platform::fileresult::success();
      }
      if (!platform::fileexists(from + rel) && !sg.iszipdatamode && toarchive && storehooks.isedbon()) {
        std::vector<releaserecord> v = rels;
        normalisereleasearray(v);
        for (std::size_t i = 1; i < v.size(); ++i) relbytes += packreleaserecord(v[i]);
      }
      // The target's release file changes only in the records of the releases copied: releases
      // it holds that the source lacks keep their records (their lists stay on the target). A
      // zipped file is laid out so too, its entry unpacked and packed again in memory.
      std::vector<std::pair<std::string, std::string>> arriving;  // target path, bytes when none stands
      for (const asread& r : relsources) arriving.emplace_back(to + r.path.substr(2), r.bytes);
      if (!relbytes.empty()) arriving.emplace_back(upper(to + rel), relbytes);
      for (auto& [t, whole] : arriving) {
        asread there;
        if (platform::fileresult r = readasitstands(t, there); !r) return r;
        std::string bytes = std::move(whole);
        if (there.digest != move::nofile()) {
          const bool plain = t.size() < 4 || t.substr(t.size() - 4) != ".ZIP";
          const std::string entry = platform::namepart(plain ? t : t.substr(0, t.size() - 4));
          std::string records;
          if (plain)
            bytes = laidinto(there.bytes, rels);
          else if (!zippedentry(there.bytes, entry, records) ||
                   !withzippedentry(there.bytes, entry, laidinto(records, rels), bytes))
            return failed("The release file " + t + " could not be read; nothing was copied.");
        }
        reltargets.emplace_back(std::move(there), std::move(bytes));
      }
      // The lists themselves, with the weights just read.
      for (const std::string& relno : relnos) {
        if (!issafenumberforpath(relno, why)) continue;
        const std::string folder = from + "\\TRILK97\\DATA\\BARLISTS\\";
        for (const std::string& name : platform::listfiles(folder + relno + ".*")) {
          asread r;
          if (platform::fileresult f = readasitstands(upper(folder + name), r); !f) return f;
          if (r.digest != move::nofile()) lists.push_back(std::move(r));
        }
        // The list backups go with their release, or a later release of the number is offered them.
        const std::string backupfolder = from + "\\TRILK97\\DATA\\DETBACK\\";
        for (const std::string& name : platform::listfiles(backupfolder + relno + ".*")) {
          asread r;
          if (platform::fileresult f = readasitstands(upper(backupfolder + name), r); !f) return f;
          if (r.digest != move::nofile()) backups.push_back(std::move(r));
        }
      }
    } else {
      const std::string folder = from + "\\TRILK97\\DATA\\ESTIMATE\\";
      for (const std::string& name : platform::listfiles(folder + job + ".*")) {
        asread r;
        if (platform::fileresult f = readasitstands(upper(folder + name), r); !f) return f;
        if (r.digest != move::nofile()) lists.push_back(std::move(r));
      }
    }
    if (!jobsfiles) return platform::fileresult::success();
    if (jobsfiles->recordasitstands) jobsfiles->record = jobsfiles->recordasitstands();
    for (const bool ondata : {true, false}) {
      const bool issource = ondata == toarchive;
      if ((issource && !deletesources) || (ondata && !jobsfiles->data)) continue;
      const std::string d = ondata ? datadrive : drive;
      const std::string unread = "The jobs file " + jobfilepath(d) + " could not be read; nothing was copied.";
      asread there;
      if (!readasitstands(upper(jobfilepath(d)), there)) return failed(unread);
      std::vector<jobrecord> list(2), one(2);
      if (!readjobfilefromdrive(list, d) &&
          (platform::fileexists(jobfilepath(d)) || platform::fileexists(jobfilepath(d) + ".zip")))
        return failed(unread);
      if (list.size() < 2) list.resize(2);
      if (issource) {
        movejobtoarchivelist(job, list, one, true);
      } else {
        one[1] = jobsfiles->record;
        movejobtoarchivelist(job, one, list, false);
      }
      std::string path, bytes;
      if (!jobfilebytes(list, d, path, bytes)) continue;
      // Only the plain file read above is checked (jobfilebytes writes no other).
      if (!sameblank(path, there.path)) there.digest.clear();
      there.path = path;
      jobsfilesteps.push_back({std::move(there), std::move(bytes), ondata});
    }
    return platform::fileresult::success();
  };
  const platform::fileresult held = withsharedfiles(standing(listlocks), [&] {
    return withsharedfiles(standing(rellocks), [&] { return withsharedfiles(standing(jobslocks), readheld); });
  });
  if (!held) return fail(held.error);
  if (again) return copyoutcome::again;
  // What the copy carries is read again when a save lands on it before the move; a file it
  // only writes into (the target's) saved meanwhile is refused by name instead.
  for (const auto* group : {&relsources, &lists, &backups}) a.reads.insert(a.reads.end(), group->begin(), group->end());
  for (const jobsfilestep& j : jobsfilesteps)
    if (!j.there.digest.empty() && j.ondata == toarchive) a.reads.push_back(j.there);

  if (withreleases) {
    if (const std::string bak = companion(from + rel); platform::fileexists(bak)) set.companions.push_back(bak);
    for (const std::string& relno : relnos) {
      if (!issafenumberforpath(relno, why)) continue;
      // The database's lists are the release's own: they stand for any file of the same name.
      if (toarchive && storehooks.isedbon() && !sg.isedbreadfromflatfiles &&
          !databaselistbytes(relno, set.databaselists))
        return fail("The lists of release " + relno + " could not be read from the database.");
    }
  }
  set.add(from + "\\TRILK97\\DATA\\MACROS\\" + job);
  set.add(from + "\\TRILK97\\DATA\\STOCKLAP\\" + job);
  if (withreleases) {
    set.add(from + "\\TRILK97\\DATA\\UNITPRIC\\" + job);
    set.add(from + "\\TRILK97\\DATA\\BUNDLING\\" + job);
    // Each release's drawing, wherever the drawing library keeps it, when it is on the data
    // drive (the archive holds the same tree under another letter), and its backups (BACKDWG).
    for (const std::string& relno : relnos) {
      if (!issafenumberforpath(relno, why)) continue;
      const drawingplace place = releasedrawingplace(relno);
      const std::string drawing = upper(place.drawing);
      if (drawing.size() >= 6 && sameblank(drawing.substr(0, 2), datadrive))
        for (const char* ext : {".DXF", ".DWG"}) set.add(from + drawing.substr(2, drawing.size() - 6) + ext);
      const std::string backups = upper(place.backups);
      if (backups.size() > 2 && sameblank(backups.substr(0, 2), datadrive))
        for (const char* ext : {".DWG", ".DWX", ".DWY"}) set.add(from + backups.substr(2) + relno + ext);
    }
  }

  // One move: every file on the target drive, the moved ones gone from the source, and the
  // jobs files' records, or nothing.
  move m(std::string(deletesources ? "Move" : "Copy") + " job " + job + (toarchive ? " to " : " from ") +
         "the archive drive " + drive);
  m.drive(drive, "ARCHIVE");
  auto targetof = [&](const std::string& path) { return to + path.substr(2); };
  auto fromdatabase = [&](const std::string& path) {
    for (const auto& [p, bytes] : set.databaselists)
      if (sameblank(p.substr(2), path.substr(2))) return true;
    return false;
  };
  // The lists go first, as they were read with their release's weights: a list saved since is
  // refused, and a save that finds its list gone keeps its lines aside, so no list save meets a
  // release file the move has taken away.
  for (asread& l : lists) {
    if (fromdatabase(l.path)) {
      if (deletesources) m.remove(l.path, l.digest);
      continue;
    }
    m.replace(targetof(l.path), std::move(l.bytes));
    if (deletesources) m.remove(l.path, l.digest);
  }
  for (asread& b : backups) {
    m.replace(targetof(b.path), std::move(b.bytes));
    if (deletesources) m.remove(b.path, b.digest);
  }
  for (const std::string& f : set.files) {
    const std::string t = targetof(f);
    if (deletesources) {
      // A copy the target holds already (an earlier copy of the job) gives way to this one.
      if (platform::fileexists(t)) m.remove(t);
      m.shift(f, t);
      continue;
    }
    // Read under the file's own save lock, so a save of it meanwhile is read whole.
    std::string bytes;
    if (platform::fileresult r = withsharedfile(f, [&] { return platform::readall(f, bytes); }); !r)
      return fail(r.error);
    m.replace(t, std::move(bytes));
  }
  for (auto& [there, bytes] : reltargets) m.replace(there.path, std::move(bytes), there.digest);
  if (deletesources)
    for (const asread& r : relsources) m.remove(r.path, r.digest);
  for (const auto& [path, bytes] : set.databaselists) m.replace(targetof(path), bytes);
  if (deletesources)
    for (const std::string& c : set.companions) m.remove(c);

  for (jobsfilestep& j : jobsfilesteps) {
    m.replace(j.there.path, std::move(j.bytes), j.there.digest);
    (j.ondata ? jobsfiles->datawritten : jobsfiles->archivewritten) = true;
  }

  // Moved to the archive, the job's rows leave the data drive's database in the same move (the
  // archive holds its lists as files): its releases' lines and rows and, where this move
  // changes the data drive's jobs list, its own row. A copy leaves them.
  if (toarchive && deletesources && withreleases && storehooks.isedbon())
    m.rows(jobrowsout(job, rels, jobsfiles && jobsfiles->data));

  if (platform::fileresult r = m.run(); !r) {
    if (jobsfiles) jobsfiles->datawritten = jobsfiles->archivewritten = false;
    a.why = r.error;
    return a.anychanged() ? copyoutcome::again : copyoutcome::failed;
  }
  return copyoutcome::done;
}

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
                          bool toarchive, bool deletesources, archivejobsfiles* jobsfiles, std::string* failure) {
  if (jobsfiles) jobsfiles->datawritten = jobsfiles->archivewritten = false;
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
  // A list saved while the copy reads the job changes its release's weights and the job's total
  // too: the lists, the release files and the jobs files are read while their save locks are
  // held (in the order every save takes them), so what the copy lays down belongs together. The
  // locks go before the move runs, whose steps take them one file at a time and may ask about a
  // move left on the job; a save that lands between the read and the move makes the move refuse
  // the file it changed, and the copy reads the job again.
  for (int tries = 0;; ++tries) {
    copyattempt a;
    const copyoutcome o = copyjobonce(drive, job, withreleases, toarchive, deletesources, jobsfiles, a);
    if (o == copyoutcome::done) return true;
    if (o == copyoutcome::again && tries < 9) continue;
    if (failure)
      *failure = !a.why.empty() ? a.why
                                : "The releases of job " + job + " kept changing while they were read; nothing was copied.";
    if (jobsfiles) jobsfiles->datawritten = jobsfiles->archivewritten = false;
    return false;
  }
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
