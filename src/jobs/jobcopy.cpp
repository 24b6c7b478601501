// Jobs to and from an archive drive, and one job to and from a removable drive.
#include "jobs/jobcopy.h"

#include <cstdio>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/freespace.h"
#include "jobs/jobpermission.h"
#include "jobs/jobscreen.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/archive.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/fieldprompts.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/moves/moves.h"
#include "store/records.h"
#include "store/releasefiles.h"
#include "store/renumber.h"

namespace jobs {

using settings::gs;

namespace {

const std::string crlf = "\r\n";
std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }
bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }

bool inlist(const joblist& list, const std::string& number) {
  for (std::size_t i = 1; i < list.size(); ++i)
    if (same(list[i].jobnumber, number)) return true;
  return false;
}

// The file part of a path with one text replaced by another; the folder stays as it is.
std::string replacedinname(const std::string& path, const std::string& from, const std::string& to) {
  return store::folderfrompath(path) + core::replaceall(core::ucase(store::filenamefrompath(path)), from, to);
}

std::vector<store::releaserecord> laidin(std::vector<store::releaserecord> file,
                                         const std::vector<store::releaserecord>& copied) {
  return store::laidinreleases(std::move(file), copied);
}

std::vector<store::releaserecord> recordsof(const std::string& bytes) {
  std::vector<store::releaserecord> rels(1);
  for (std::size_t at = 0; at + store::releaserecordsize <= bytes.size(); at += store::releaserecordsize)
    rels.push_back(store::unpackreleaserecord(bytes, at));
  return rels;
}

std::string packed(std::vector<store::releaserecord> rels) {
  store::normalisereleasearray(rels);
  std::string bytes;
  for (std::size_t i = 1; i < rels.size(); ++i) bytes += store::packreleaserecord(rels[i]);
  return bytes;
}

// The file as it stands at path: its bytes and their digest (store::move::nofile() when none
// stands there). False when it is there but cannot be read.
bool asitstands(const std::string& path, std::string& bytes, std::string& asread, std::string& why) {
  bytes.clear();
  if (!platform::pathexists(path)) {
    asread = store::move::nofile();
    return true;
  }
  if (platform::fileresult r = platform::readall(path, bytes); !r) {
    why = "The release file could not be read:" + crlf + crlf + r.error;
    return false;
  }
  asread = store::move::digest(bytes);
  return true;
}

// The job's record as the jobs file of the drive holds it now (what another workstation saved
// there since the list was read), with the edits this screen made to it since base laid over
// (base: the screen's list as last read or written; none for the archive's list); the list's
// own record where the file holds none.
store::jobrecord recordasitstands(const joblist& list, const joblistimage* base, const std::string& drive,
                                  const std::string& job) {
  store::jobrecord mine;
  if (const std::int32_t at = findjobline(list, job); at > 0) mine = list[static_cast<std::size_t>(at)];
  if (core::isblanktext(mine.jobnumber)) mine.jobnumber = core::padright(job, 8);
  const std::string path = store::jobfilepath(drive);
  if (!platform::fileexists(path) && !platform::fileexists(path + ".zip")) return mine;
  joblist file(2);
  if (!store::readjobfilefromdrive(file, drive)) return mine;
  const std::int32_t at = findjobline(file, job);
  if (at <= 0) return mine;
  store::jobrecord record = file[static_cast<std::size_t>(at)];
  if (base == nullptr) return record;
  const std::int32_t was = base->find(job);
  if (was <= 0) return mine;
  mergechangedfields(record, base->job(was), mine);
  return record;
}

// One job between the data drive and a removable drive D, optionally coming in under the new
// number R.
struct usbcopy {
  std::string J, R, D, relsub, blsub;
  bool tofloppy = false, renaming = false;
  // What the last plan found: the releases copied (renamed when renaming), the job record of
  // the lists' headers, the bytes copied, and whether the release list is to be written after
  // the move (the database alone keeps it).
  std::vector<store::releaserecord> rels;
  store::jobrecord job;
  std::int64_t total = 0;
  bool releasesafter = false;
  // Copying in: the job is listed in the data drive's jobs file by the same move (listing: this
  // workstation may write that file and it is kept as plain bytes); listed: the last plan did.
  bool listing = false, listed = false;
  store::jobrecord listedrecord;  // the record the move lists

  // Plans the copy into m from the files as they stand; "" or what could not be read.
  std::string plan(store::move& m);
  std::string planfiles(store::move& m);
  // The job's record into the data drive's jobs file as it stands, checked by the move.
  std::string planlisting(store::move& m);
  // The release numbers of the source's release file as it stands, upper-cased.
  std::vector<std::string> sourcereleases() const;
  // The save locks the plan's reads are made under, in the order every save takes them: the
  // lists', the release files', the jobs file's.
  std::vector<std::vector<std::string>> locks(const std::vector<std::string>& releases) const;
  // The plan made while those locks are held; "" or why it could not be made.
  std::string heldplan(store::move& m);
};

std::vector<std::string> standing(std::vector<std::string> paths) {
  std::erase_if(paths, [](const std::string& p) { return !platform::folderexists(platform::folderpart(p)); });
  return paths;
}

std::vector<std::string> usbcopy::sourcereleases() const {
  std::vector<store::releaserecord> rels(2);
  if (tofloppy) {
    (void)store::readreleasefile(J, rels);
  } else {
    std::string bytes;
    const std::string driverel = D + ":\\" + relsub + J + ".REL";
    if (platform::fileexists(driverel) && platform::readall(driverel, bytes).ok) rels = recordsof(bytes);
  }
  std::vector<std::string> out;
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (const std::string n = upper(rels[i].releasenumber); !n.empty()) out.push_back(n);
  return out;
}

std::vector<std::vector<std::string>> usbcopy::locks(const std::vector<std::string>& releases) const {
  std::vector<std::string> lists, rels, jobsfile;
  std::string why;
  for (const std::string& relno : releases) {
    if (!store::issafenumberforpath(relno, why)) continue;
    const std::string P = core::ucase(store::barlistfullpath(relno));
    if (P.empty()) continue;
    for (const char* ext : {".DAT", ".DET"}) {
      const std::string p = core::replaceall(core::replaceall(P, ".DET", ext), ".DAT", ext);
      lists.push_back(p);
      if (renaming) lists.push_back(replacedinname(p, J, core::ucase(R)));
    }
  }
  rels.push_back(store::releasefilepath(J));
  if (renaming) rels.push_back(store::releasefilepath(core::trimvariant(R)));
  if (listing) jobsfile.push_back(store::jobfilepath(gs.datadrive));
  return {standing(lists), standing(rels), standing(jobsfile)};
}

std::string usbcopy::heldplan(store::move& m) {
  // A release added to the source between the look at its releases and the hold makes the plan
  // look again, under the locks of its lists too.
  for (int tries = 0;; ++tries) {
    const std::vector<std::string> before = sourcereleases();
    const std::vector<std::vector<std::string>> held = locks(before);
    std::string why;
    bool same = true;
    const platform::fileresult r = store::withsharedfiles(held[0], [&] {
      return store::withsharedfiles(held[1], [&] {
        return store::withsharedfiles(held[2], [&] {
          same = sourcereleases() == before;
          if (same || tries == 2) why = plan(m);
          return platform::fileresult::success();
        });
      });
    });
    if (!r) return r.error;
    if (same || tries == 2) return why;
  }
}

std::string usbcopy::plan(store::move& m) {
  listed = false;
  if (std::string why = planfiles(m); !why.empty()) return why;
  return listing ? planlisting(m) : "";
}

std::string usbcopy::planlisting(store::move& m) {
  const std::string number = renaming ? core::trimvariant(R) : J;
  const std::string path = store::jobfilepath(gs.datadrive);
  std::string bytes, asread, why;
  if (!asitstands(path, bytes, asread, why)) return "The jobs file " + path + " could not be read.";
  joblist list(2);
  if (asread != store::move::nofile() && !store::readjobfile(list)) return "The jobs file " + path + " could not be read.";
  if (list.size() < 2) list.resize(2);
  // Another workstation may have listed the number since this screen read the list.
  if (inlist(list, number)) return "Job Number Already in Jobmaster: " + number;
  joblist one(2);
  one[1] = job;
  one[1].jobnumber = core::padright(number, 8);
  listedrecord = one[1];
  store::movejobtoarchivelist(number, one, list, false);
  std::string written;
  if (!store::jobfilebytes(list, gs.datadrive, written, bytes)) return "";
  m.replace(written, std::move(bytes), core::sametextignorecase(written, path) ? asread : std::string());
  listed = true;
  return "";
}

// A number as the box shows it: a byte that would break or hide the text (a tab, a line end,
// any control byte) shows as "%XX", as every name a box shows.
std::string visiblenumber(const std::string& number) { return "\"" + store::shownbytes(core::trimvariant(number)) + "\""; }

std::string usbcopy::planfiles(store::move& m) {
  rels.assign(1, store::releaserecord{});
  job = store::jobrecord{};
  total = 0;
  releasesafter = false;
  const std::string newjob = renaming ? R : J;
  const std::string datarel = upper(gs.datadrive) + "\\TRILK97\\DATA\\REL\\" + newjob + ".REL";
  const std::string driverel = D + ":\\" + relsub + J + ".REL";
  std::string relbytes;
  const bool zipped = gs.iszipdatamode && platform::fileexists((tofloppy ? datarel : driverel) + ".zip");
  const std::string relfrom = (tofloppy ? datarel : driverel) + (zipped ? ".zip" : "");
  if (platform::fileexists(relfrom))
    if (platform::fileresult r = platform::readall(relfrom, relbytes); !r)
      return "The release file could not be read:" + crlf + crlf + r.error;
  if (tofloppy) {
    rels.assign(2, store::releaserecord{});
    if (auto r = store::readreleasefile(J, rels); !r.ok) return "The release file could not be read:" + crlf + crlf + r.error;
  } else if (zipped) {
    // A zipped release file on the drive is read as the copy to a drive writes it, wherever it
    // lies there (the drive's root or its data folder): its entry under the file's own name,
    // whatever number the job is copied in as.
    std::string records;
    if (!store::zippedentry(relbytes, platform::namepart(driverel), records))
      return "The zipped release file " + relfrom + " could not be read.";
    rels = recordsof(records);
    if (rels.size() < 2) rels.resize(2);
  } else {
    rels = recordsof(relbytes);
    if (rels.size() < 2) rels.resize(2);
  }

  total = static_cast<std::int64_t>(relbytes.size());
  std::string why;
  for (std::size_t i = 1; i < rels.size() && why.empty(); ++i) {
    const std::string relno = upper(rels[i].releasenumber);
    if (core::isblanktext(relno)) continue;
    // A release the copy cannot lay down under its number stops the copy before anything is
    // written: left out, it would stay listed under the new job without its files.
    for (const std::string& number : {relno, renaming ? core::replaceall(relno, J, core::ucase(R)) : relno})
      if (!store::issafenumberforpath(number, why)) {
        return "Release " + visiblenumber(number) + " cannot be copied: its number cannot be used as a file name. "
               "Nothing was copied.";
      }
    const std::string P = core::ucase(store::barlistfullpath(relno));
    if (P.empty()) continue;
    const std::string Q = D + ":\\" + blsub + store::filenamefrompath(P);
    for (const auto& [from, to] : {std::pair<const char*, const char*>{".DET", ".DAT"}, {".DAT", ".DET"}}) {
      const std::string p = core::replaceall(P, from, to), q = core::replaceall(Q, from, to);
      const std::string source = tofloppy ? p : q;
      if (!platform::fileexists(source)) continue;
      std::string bytes;
      if (platform::fileresult r = platform::readall(source, bytes); !r) {
        why = source + ": " + r.error;
        break;
      }
      total += static_cast<std::int64_t>(bytes.size());
      if (tofloppy) {
        m.replace(q, std::move(bytes));
        continue;
      }
      store::releaserecord rel;
      if (renaming) {
        // The copy under the new number names it in its own header.
        if (auto h = store::readbarlistheaderfrompath(q, job, rel); h.ok) {
          job.jobnumber = R;
          rel.releasenumber = core::replaceall(core::ucase(core::trimvariant(rel.releasenumber)), J, core::ucase(R));
          bytes = store::barlistbyteswithheader(std::move(bytes), job, rel);
        }
        m.replace(replacedinname(p, J, core::ucase(R)), std::move(bytes));
      } else {
        m.replace(p, std::move(bytes));
        if (core::isblanktext(job.jobnumber)) {
          (void)store::readbarlistheaderfrompath(q, job, rel);
          if (!same(job.jobnumber, J)) job.jobnumber = J;
        }
      }
    }
    if (renaming) rels[i].releasenumber = core::padright(core::replaceall(relno, J, core::ucase(R)), 12);
  }
  if (!why.empty()) return why;

  // The release file the copy writes starts from that file as it stands and changes only the
  // records of the releases copied; the move refuses it when it was saved after this read. A
  // zipped one is laid out so too: its entry unpacked, the copied records laid in and packed
  // again in memory, every other entry of the archive kept.
  if (relbytes.empty() && !renaming) return "";
  const std::string target = tofloppy ? driverel : datarel;
  std::string bytes, asread;
  if (zipped && !renaming) {
    if (!asitstands(target + ".zip", bytes, asread, why)) return why;
    std::string laid = relbytes, records;
    const std::string entry = platform::namepart(target);
    if (asread != store::move::nofile() &&
        (!store::zippedentry(bytes, entry, records) ||
         !store::withzippedentry(bytes, entry, packed(laidin(recordsof(records), rels)), laid)))
      return "The release file " + target + ".zip could not be read; nothing was copied.";
    m.replace(target + ".zip", std::move(laid), asread);
    return "";
  }
  std::vector<store::releaserecord> now;
  if (!tofloppy && store::releasefileasitstands(newjob, now, asread)) {
    std::string path;
    if (asread == store::move::nofile() && !renaming) {
      m.replace(datarel, relbytes, asread);
    } else if (store::releasefilebytes(newjob, laidin(std::move(now), rels), path, bytes)) {
      m.replace(path, std::move(bytes), asread);
    }
    return "";
  }
  if (renaming) {
    // A release list the database alone keeps (or a zipped one) is written after the files
    // came; a release file that is there but cannot be read stops the copy before anything.
    std::string path;
    if (store::releasefilebytes(newjob, {}, path, bytes))
      return "The release file of job " + newjob + " could not be read.";
    releasesafter = true;
    return "";
  }
  if (!asitstands(target, bytes, asread, why)) return why;
  m.replace(target, asread == store::move::nofile() ? relbytes : packed(laidin(recordsof(bytes), rels)), asread);
  return "";
}

// Whether a move not put back yet holds a release of the job (its lists), as the release file on
// the drive names them: asked before the copy holds any file, so the move's own look finds
// nothing to ask about.
bool releaseheld(const std::string& job, const std::string& drive) {
  if (gs.isestimatingmode) return false;
  std::vector<store::releaserecord> rels(2);
  bool read = false;
  (void)store::readreleasefilefromdrive(job, rels, read, drive);
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (const std::string relno = upper(rels[i].releasenumber); !relno.empty() && store::heldbymove(job, relno))
      return true;
  return false;
}

struct hourglass {
  hourglass() { platform::ui().hourglass(true); }
  ~hourglass() { platform::ui().hourglass(false); }
};

}  // namespace

void Copyjobstofromarchivedrive(jobscreen& s, const std::string& archivedrive, bool toarchive, bool deletejobs) {
  std::string J;
  const auto failed = [&J] {
    platform::msgbox("Error copying JOB = " + J + crlf + crlf + "Copying process must now cancel.",
                     platform::okonly + platform::critical, "Error copying JOB " + J);
  };
  const std::string letter = upper(core::replaceall(archivedrive, ":", ""));
  if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z') return failed();
  const std::string drive = letter + ":";

  joblist archive(2);
  bool success = store::readjobfilefromdrive(archive, drive);
  if (archive.size() < 2) archive.resize(2);
  if (toarchive) {
    // An archive jobs file that is there but could not be read is never written over.
    if (!success && (platform::fileexists(store::jobfilepath(drive)) || platform::fileexists(store::jobfilepath(drive) + ".zip"))) {
      platform::msgbox("The jobs file of the archive drive could not be read:" + crlf + store::jobfilepath(drive),
                       platform::okonly + platform::critical, "Copy/Archive Jobs");
      return failed();
    }
    store::showjobselectionscreen(s.joblst);
    success = true;
  } else {
    if (core::isblanktext(archive[1].jobnumber)) return core::playerrorsound();
    store::showjobselectionscreen(archive);
  }
  const std::vector<std::string>& chosen = store::stg.joblisttable;
  if (store::stg.isjoblistcancelled || !success || chosen.size() < 2 ||
      (chosen.size() == 2 && core::isblanktext(chosen[1])))
    return core::playerrorsound();

  {
    // Room on the drive the jobs go to, for their release files and bar lists.
    const std::string from = toarchive ? upper(gs.datadrive) : drive;
    std::int64_t total = 0;
    std::string why;
    for (std::size_t i = 1; i < chosen.size(); ++i) {
      const std::string job = upper(chosen[i]);
      if (job.empty() || !store::issafenumberforpath(job, why)) continue;
      const std::string rel = from + "\\TRILK97\\DATA\\REL\\" + job + ".REL";
      total += platform::filelength(rel).value_or(0);
      std::vector<store::releaserecord> rels(2);
      bool read = false;
      (void)store::readreleasefilefromdrive(job, rels, read, from);
      for (std::size_t k = 1; k < rels.size(); ++k) {
        const std::string relno = upper(rels[k].releasenumber);
        if (relno.empty() || !store::issafenumberforpath(relno, why)) continue;
        // The lists and companions, their backups, and the drawing with its backups.
        for (const char* sub : {"BARLISTS\\", "DETBACK\\"}) {
          const std::string folder = from + "\\TRILK97\\DATA\\" + sub;
          for (const std::string& name : platform::listfiles(folder + relno + ".*"))
            total += platform::filelength(folder + name).value_or(0);
        }
        const store::drawingplace place = store::releasedrawingplace(relno);
        for (const std::string& p : {place.drawing, place.backups + relno + ".DWG", place.backups + relno + ".DWX",
                                     place.backups + relno + ".DWY"})
          if (p.size() > 2) total += platform::filelength(from + p.substr(2)).value_or(0);
      }
    }
    if (!freespaceallowscopy(toarchive ? drive : upper(gs.datadrive), total, "Copy/Archive Jobs", false)) return;
  }
  joblist& source = toarchive ? s.joblst : archive;
  joblist& target = toarchive ? archive : s.joblst;
  const std::vector<std::string> picks = chosen;
  const std::string datadrive = upper(gs.datadrive);
  std::vector<store::jobrecord> unrecorded;
  int count = 0;
  bool stopped = false;
  for (std::size_t i = 1; i < picks.size(); ++i) {
    J = upper(picks[i]);
    if (J.empty()) continue;
    // A move another copy left midway on the job or the jobs list is put back first; one
    // still running stops the run here, as a failed copy does.
    if (store::heldbymove(J, "") || store::heldbymove("", "") || releaseheld(J, toarchive ? datadrive : drive)) {
      stopped = true;
      break;
    }
    // The job's files and its records in both jobs files travel as one move, so a job stopped
    // midway is listed on exactly one drive, with its files there. The copy reads the jobs files,
    // the release files and the lists under their save locks and asks nothing while it holds
    // them; the record it carries is read with them.
    store::archivejobsfiles files;
    // Without the permission this workstation leaves the data drive's jobs file to its holder.
    files.data = !(gs.ismultiuser && !jg.hasjobfilelock);
    files.recordasitstands = [&] {
      return recordasitstands(source, toarchive ? &s.filelist : nullptr, toarchive ? datadrive : drive, J);
    };
    std::string why;
    const bool ok = store::copyjobtofromarchive(drive, J, gs.isestimatingmode == 0, toarchive, deletejobs, &files, &why);
    core::showdisplaybox((gs.isestimatingmode ? "Estimating Job " : "Job ") + J, 0.2f);
    if (!ok) {
      platform::msgbox("Error copying job " + J + crlf + crlf + "Job copying terminated" +
                           (why.empty() ? "" : crlf + crlf + why),
                       platform::okonly + platform::critical, "Error Copy Jobs");
      failed();
      stopped = true;
      break;
    }
    ++count;
    // The data drive's list takes the record as the copy carried it.
    if (!toarchive)
      if (const std::int32_t at = findjobline(source, J); at > 0) source[static_cast<std::size_t>(at)] = files.record;
    if ((toarchive || deletejobs) && !files.archivewritten) unrecorded.push_back(files.record);
    store::movejobtoarchivelist(J, source, target, deletejobs);
  }
  // The jobs handled before a failure are recorded too: moved jobs must not vanish from both
  // jobs files. A job's move records it in the archive's jobs file as that file stands; where it
  // could not (a file not kept as plain bytes), the job goes into the file as it stands now, so
  // what another workstation saved there meanwhile stays.
  if (!unrecorded.empty()) {
    const std::string path = store::jobfilepath(drive);
    const platform::fileresult r = store::withsharedfile(path, [&] {
      joblist now(2);
      if (!store::readjobfilefromdrive(now, drive) && (platform::fileexists(path) || platform::fileexists(path + ".zip")))
        return platform::fileresult::failure("The jobs file " + path + " could not be read.");
      if (now.size() < 2) now.resize(2);
      for (const store::jobrecord& record : unrecorded) {
        joblist one(2);
        if (toarchive) {
          one[1] = record;
          store::movejobtoarchivelist(record.jobnumber, one, now, false);
        } else {
          store::movejobtoarchivelist(record.jobnumber, now, one, true);
        }
      }
      return store::writejobfiletodrive(now, drive);
    });
    if (!r)
      platform::msgbox("The archive jobs file was not written:" + crlf + crlf + r.error,
                       platform::okonly + platform::critical, "Copy/Archive Jobs");
  }
  if (!toarchive || deletejobs) {
    std::int32_t last = static_cast<std::int32_t>(store::lastusedjobline(s.joblst));
    s.resetarraytotallines(last);
    s.savejoblst();
    s.zshowscreen(s.top());
  }
  if (stopped) return;
  core::playdonesound();
  const std::string what =
      gs.isestimatingmode ? "" : "Each job went with its releases, bar lists, list backups, drawings and drawing backups" +
                                     std::string(deletejobs ? ", and none of them stays on the drive it left." : ".");
  platform::msgbox(core::numstr(count) + " Jobs have just been Successfully Copied." + crlf + crlf + what,
                   platform::okonly, "Copy/Archive Jobs");
}

bool Copyjobwithrelstofromfloppy(jobscreen& s, const std::string& jobno, const std::string& fdrive,
                                 std::string renameto, bool tofloppy) {
  const std::string usbtitle = "Copy Job to/from USB Flash Drive. Can not proceed.";
  if (tofloppy && !core::isblanktext(renameto)) {
    core::playerrorsound();
    platform::msgbox("Renaming is only allowed if copying FROM USB Flash Drive", platform::okonly,
                     "Copy Job to/from USB Flash Drive");
    renameto.clear();
  }
  const std::string J = upper(jobno);
  if (J.empty()) {
    core::playerrorsound();
    platform::msgbox("Job Number Empty", platform::okonly + platform::critical, usbtitle);
    return false;
  }
  const std::string R = renameto;
  const bool renaming = !core::isblanktext(R);
  std::string why;
  for (const std::string& number : {J, renaming ? core::trimvariant(R) : J}) {
    // The numbers name the files written: none may lead out of its folder.
    if (!store::issafenumberforpath(number, why)) {
      core::playerrorsound();
      platform::msgbox(why, platform::okonly + platform::critical, usbtitle);
      return false;
    }
  }
  if (tofloppy && !inlist(s.joblst, J)) {
    core::playerrorsound();
    platform::msgbox("Job Number not found in Jobmaster: " + J, platform::okonly + platform::critical,
                     "Copy Job to USB Flash Drive. Can not proceed.");
    return false;
  }
  if (!tofloppy && inlist(s.joblst, renaming ? R : J)) {
    core::playerrorsound();
    platform::msgbox("Job Number Already in Jobmaster: " + (renaming ? R : J), platform::okonly + platform::critical,
                     "Copy Job from USB Flash Drive. Can not proceed.");
    return false;
  }
  const std::string D = upper(core::replaceall(fdrive, ":", ""));
  const bool letter = D.size() == 1 && D[0] >= 'A' && D[0] <= 'Z';
  if (!letter || (D + ":" == upper(gs.datadrive) && !(!tofloppy && renaming))) {
    platform::msgbox(D + " is an Invalid Drive. Must cancel.", platform::okonly + platform::critical, usbtitle);
    return false;
  }
  platform::msgbox("Insert USB Flash Drive into Drive " + D, platform::okonly, "Copy Job + Releases To/From USB Flash Drive");
  std::string relsub, blsub;
  if (!tofloppy && D >= "C" && core::directoryexists(D + ":\\trilk97\\data\\")) {
    if (platform::msgbox("Utilize folder " + D + ":\\trilk97\\data\\" + crlf + "Instead of " + D + ":\\",
                         platform::yesno, "Copy Job from Drive " + D) == platform::resyes) {
      relsub = "trilk97\\data\\rel\\";
      blsub = "trilk97\\data\\barlists\\";
    }
  }

  // Copied in, the job is listed by the move that lays down its files, so a copy stopped at any
  // point leaves the job either not there or listed with its files. Where this workstation
  // leaves the jobs file to the permission's holder, or the file is not kept as plain bytes,
  // the screen's list takes the job and its save writes it.
  const bool listing = !tofloppy && !(gs.ismultiuser && !jg.hasjobfilelock) && !store::storehooks.isedbon() &&
                       !gs.iszipdatamode && !gs.isviewonly;
  // A move another copy left midway on the job (or the number it comes in under, or the jobs
  // list the copy writes) is put back before anything of it is read; one still running keeps
  // the copy back. Asked before the copy holds any file, as every question is.
  if (store::heldbymove(J, "") || (renaming && store::heldbymove(upper(R), "")) ||
      (listing && store::heldbymove("", "")))
    return false;

  hourglass busy;
  usbcopy c;
  c.J = J;
  c.R = R;
  c.D = D;
  c.relsub = relsub;
  c.blsub = blsub;
  c.tofloppy = tofloppy;
  c.renaming = renaming;
  c.listing = listing;
  const auto fail = [&](const std::string& what) {
    platform::msgbox(what, platform::okonly + platform::critical, usbtitle);
    return false;
  };
  // The release file and every list go as one move: onto the drive all of them or none, and
  // onto the data drive the same, so a failure or a kill midway leaves both drives as they were.
  // Each try plans the move afresh from the files as they stand then: a Retry after a file was
  // saved meanwhile starts from what was saved.
  for (bool asked = false;;) {
    store::move m((tofloppy ? "Copy Job to USB Flash Drive " : "Copy Job from USB Flash Drive ") + J);
    if (tofloppy || !same(D + ":", gs.datadrive)) m.drive(D + ":", "STICK");
    if (const std::string unread = c.heldplan(m); !unread.empty()) return fail(unread);
    if (tofloppy && !asked) {
      asked = true;
      if (!freespaceallowscopy(D, c.total, "Copy Job to/from USB Flash Drive - Problem.")) return false;
    }
    const platform::fileresult r = m.run();
    if (r.ok) break;
    if (platform::msgbox("Error saving JOB (try a new disk?)" + crlf + crlf + r.error, platform::retrycancel,
                         "Saving Job To USB Flash Drive") != platform::resretry)
      return false;
  }
  if (c.releasesafter) {
    // The database alone keeps the release list: the copy's releases go into it as it stands,
    // in one held step.
    const platform::fileresult w = store::withsharedfile(store::releasefilepath(R), [&] {
      std::vector<store::releaserecord> now(2);
      if (platform::fileresult rd = store::readreleasefile(R, now); !rd) return rd;
      std::vector<store::releaserecord> merged = laidin(std::move(now), c.rels);
      return store::writereleasefile(R, merged);
    });
    if (!w) return fail("The release file of job " + R + " was not written:" + crlf + crlf + w.error);
  }
  store::jobrecord job = c.job;
  if (!tofloppy) {
    const std::int32_t last = static_cast<std::int32_t>(store::lastusedjobline(s.joblst));
    if (last >= s.n()) s.resetarraytotallines(last + 1);
    if (renaming) job.jobnumber = R;
    if (c.listed) {
      // The move listed the job in the jobs file already: the screen shows that record and
      // counts it as read from the file, so its next save does not add it a second time.
      job = c.listedrecord;
      joblist base = s.filelist.list();
      if (base.size() < 2) base.resize(2);
      base.push_back(job);
      s.filelist.keep(base);
    }
    s.joblst[static_cast<std::size_t>(last + 1)] = job;
    s.zshowscreen(last + 1);
    s.zactivateindex(last + 1, 1);
  }
  core::playdonesound();
  platform::msgbox("Copy Procedure successfully completed", platform::okonly, "Copy Job to/from USB Flash Drive");
  return true;
}

}  // namespace jobs
