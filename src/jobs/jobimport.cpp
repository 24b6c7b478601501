// Import/Merge of bar list files and its conflict dialogue.
#include "jobs/jobimport.h"

#include <algorithm>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/records.h"
#include "data/storestate.h"
#include "detailing/releases.h"
#include "jobs/freespace.h"
#include "jobs/jobscreen.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "settings/remembered.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/dbmirror/headers.h"
#include "store/hooks.h"
#include "store/incoming.h"
#include "store/jobsfile.h"
#include "store/moves/moves.h"
#include "store/records.h"
#include "store/releasefiles.h"
#include "store/renumber.h"

namespace jobs {

using settings::gs;

namespace {

const std::string crlf = "\r\n";
const std::string crlf2 = crlf + crlf;
const std::string crlf3 = crlf2 + crlf;

bool on(settings::flag f) { return f != 0; }
std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }
bool estimating() { return on(gs.isestimatingmode); }


// The screen is busy while the run lasts: it refuses to close. The hourglass is on during the
// work and off while a box waits for the user; it is off again whatever way the run ends.
struct busyscreen {
  explicit busyscreen(jobscreen& s) : screen(s), was(s.enabled) { screen.enabled = false; }
  ~busyscreen() {
    screen.enabled = was;
    hourglass(false);
  }
  void hourglass(bool on) {
    if (on == pointer) return;
    pointer = on;
    platform::ui().hourglass(on);
  }
  jobscreen& screen;
  bool was;
  bool pointer = false;
};

// The destination with the release name replaced in its file name only: the folder never
// changes, whatever letters the release name shares with it.
std::string renamedpath(const std::string& destpath, const std::string& oldname, const std::string& newname) {
  const std::string folder = store::folderfrompath(destpath);
  const std::string file = core::ucase(store::filenamefrompath(destpath));
  if (oldname.empty()) return destpath;
  return folder + core::replaceall(file, core::ucase(oldname), newname);
}

std::string pathprompt() {
  if (estimating())
    return "Import and Merge Estimating Files" + crlf2 +
           "You are in ESTIMATING Mode. Only .DAT files will be imported" + crlf3 +
           "Each File will first be copied to your \\TRILK97\\DATA folder" + crlf2 +
           "If the Estimating barlist data file already exists, you have the option to Replace the file" + crlf3 +
           "If the Job does not exist in the Estimating Job screen, a new job line will be added for this Estimate" +
           crlf3 + "Enter Drive letter (or Valid Pathname), of files to be copied " + crlf3 + "examples follow:" +
           crlf + " A:  A:\\   A:\\TEMP   D:\\   M:\\TEMP\\BARFILES";
  return "Import and Merge Barlist or Detailing Files" + crlf2 +
         "If you are in BARLISTING Mode, only .DAT files will be imported" + crlf2 +
         "If you are in DETAILING Mode, only .DET files will be imported" + crlf3 +
         "Each File will first be copied to your \\TRILK97\\DATA folder" + crlf2 +
         "If the barlist data file already exists, you either Replace or reName the file" + crlf3 +
         "If the Job does not exist in the JOBMASTER, a new job line will be added for this file" + crlf2 +
         "If the Release already exists in the Releases Screen, the release line data will be updated" + crlf2 +
         "If the Release does not exist in the Releases Screen, a new release line will be added" + crlf3 +
         "Enter Drive letter (or Valid Pathname), of files to be copied " + crlf3 + "examples follow:" + crlf +
         " A:  A:\\   A:\\TEMP   D:\\   M:\\TEMP\\BARFILES";
}

void importbrowsefolder(importrun& run) {
  if (platform::msgbox("Browse for Import and Merge FOLDER?", platform::yesno + platform::defaultbutton2,
                       "Import and Merge FOLDER") != platform::resyes)
    return;
  const std::string folder =
      settings::parmshooks.winseek("Browse for TRILK 97 Import and Merge FOLDER", core::left(run.importpath, 2),
                                  run.importpath.size() > 2 ? run.importpath.substr(2) : std::string(), "*.D?T");
  if (!core::isblanktext(folder) && on(core::directoryexists(folder))) run.importpath = core::trimvariant(folder);
}

// The mirror keeps the lists and writes no file beside them (dual write off).
bool databaseonly() { return store::storehooks.isedbon() && !on(gs.isedbdualwrite); }

// What the data drive held under the destination before the import wrote it: the file and,
// with the mirror on, the database's lines, so that a step that fails later puts them back.
struct destinationbefore {
  bool existed = false;
  std::string bytes;
  bool mirror = false;
  std::vector<store::barline> lines;

  bool header = false;
  store::jobrecord headerjob;
  store::releaserecord headerrel;

  platform::fileresult take(const std::string& path) {
    existed = platform::fileexists(path);
    if (existed)
      if (platform::fileresult r = platform::readall(path, bytes); !r.ok) return r;
    mirror = store::storehooks.isedbon();
    lines.assign(1, store::barline{});
    if (mirror && store::storehooks.edbgetbarlist(path, lines) != store::edbresult::done)
      return platform::fileresult::failure("its list in the database could not be read, so it could not be kept");
    // The database's header of a release it knows, to go back with the lines.
    header = mirror && store::storehooks.edbgetbarlistheader &&
             store::dbmirror::EDBrelexists(store::releasenamefrompath(path));
    if (header) store::storehooks.edbgetbarlistheader(path, headerjob, headerrel);
    return platform::fileresult::success();
  }
  // The old file and lines back; a step that cannot be undone is named.
  std::string putback(const std::string& path) const {
    std::string failed;
    platform::fileresult r = existed ? platform::writeall(path, bytes)
                             : platform::fileexists(path) ? platform::deletefile(path)
                                                          : platform::fileresult::success();
    if (!r.ok) failed += " " + r.error;
    if (mirror && store::storehooks.edbputbarlist(path, lines) != store::edbresult::done)
      failed += " The database's lines of " + store::filenamefrompath(path) + " could not be put back.";
    if (header && store::storehooks.edbputbarlistheader && !store::storehooks.edbputbarlistheader(path, headerjob, headerrel))
      failed += " The database's header of " + store::filenamefrompath(path) + " could not be put back.";
    return failed;
  }
};

// Copies the file into the data drive (nothing with "REBUILDDATABASENOCOPY"); with the
// database mirror on, the copied lines are stored in the database too.
platform::fileresult importfilecopy(const importrun& run) {
  if (isrebuilddatabasenocopy()) return platform::fileresult::success();
  if (!platform::fileexists(run.sourcepath)) return platform::fileresult::success();
  if (databaseonly()) {
    // The database is the list's only copy: its lines go there, and no file is left on the
    // data drive beside it.
    std::vector<store::barline> lines(2);
    platform::fileresult r = store::readbarlistlines(run.sourcepath, lines, true);
    if (r.ok) r = store::writebarlistlines(run.destpath, lines);
    return r;
  }
  platform::fileresult r = platform::copyfile(run.sourcepath, run.destpath, false);
  if (!r.ok) return r;
  if (store::storehooks.isedbon()) {
    core::waitseconds(0.05f);
    std::vector<store::barline> lines(2);
    r = store::readbarlistlines(run.destpath, lines, true);
    if (r.ok) r = store::writebarlistlines(run.destpath, lines);
  }
  return r;
}

// With the mirror on: the header of the imported list into the database, and the release row
// the merge wrote read back. "" when both hold, else why the import does not stand.
std::string mirrorrelease(const importrun& run, const std::string& release, const std::string& headerfrom,
                          const store::mergeundo& merged) {
  if (!store::storehooks.isedbon() || estimating() || merged.job.empty()) return "";
  store::jobrecord job;
  store::releaserecord rel;
  if (platform::fileresult h = store::readbarlistheader(headerfrom, job, rel, true); !h.ok) return h.error;
  rel.releasenumber = core::padright(release, 12);
  // The release as the merge wrote it: with dual write the release file's record (a read with
  // the mirror on would give the database's row back), else the database's own.
  std::vector<store::releaserecord> rels(2);
  {
    const settings::flag was = gs.isedbreadfromflatfiles;
    if (on(gs.isedbdualwrite)) gs.isedbreadfromflatfiles = -1;
    const bool read = store::readreleasefile(merged.job, rels).ok;
    gs.isedbreadfromflatfiles = was;
    if (read)
      for (std::size_t i = 1; i < rels.size(); ++i)
        if (core::sametextignorecase(core::trimvariant(rels[i].releasenumber), release)) rel = rels[i];
  }
  if (platform::fileresult w = store::writebarlistheader(run.destpath, job, rel); !w.ok) return w.error;
  if (!store::storehooks.edbgetreleases) return "";
  std::vector<store::releaserecord> held(2);
  if (!store::storehooks.edbgetreleases(merged.job, held)) return "";  // out of reach: the file holds it
  for (std::size_t i = 1; i < held.size(); ++i)
    if (core::sametextignorecase(core::trimvariant(held[i].releasenumber), release)) {
      if (core::trimvariant(held[i].materialusage) == core::trimvariant(rel.materialusage)) return "";
      break;
    }
  return "the database did not take its release row; nothing of it was kept";
}

// The list, the jobs file and the release file (where they are files) and, with the mirror on,
// the list's rows in the database: the import of one list is one move, so a failure or a kill
// midway leaves all of them as they were; an estimate's the same, without a release file or row.
bool importasonemove(const importrun& run) {
  if (on(gs.iszipdatamode) || on(gs.isviewonly) || isrebuilddatabasenocopy() || !platform::fileexists(run.sourcepath))
    return false;
  return !store::storehooks.isedbon() || store::storehooks.edbstagelist;
}

// The list that came (its header naming the release it is imported as) and the merge's jobs
// file and release file, written whole or not at all; with the mirror on the list's rows go in
// by the same move. "" when imported, else why not.
std::string importonemove(const importrun& run, std::string& mergename, bool& jobadded, bool& releaseadded) {
  std::string bytes;
  if (platform::fileresult r = platform::readall(run.sourcepath, bytes); !r.ok) return r.error;
  // A list imported under another release number names that number in its own header.
  constexpr std::size_t releaseat = 2000;
  if (bytes.size() >= releaseat + store::releaserecordsize) {
    store::releaserecord rel = store::unpackreleaserecord(bytes, releaseat);
    if (!core::sametextignorecase(core::trimvariant(rel.releasenumber), mergename)) {
      rel.releasenumber = core::padright(mergename, 12);
      bytes.replace(releaseat, store::releaserecordsize, store::packreleaserecord(rel));
    }
  }
  const bool mirror = store::storehooks.isedbon();
  store::move m("Import " + run.name);
  // Without dual write the database is the list's only copy: no file is left beside it.
  if (!databaseonly()) m.replace(run.destpath, std::move(bytes));
  store::mergeundo merged;
  if (auto r = store::mergeincomingbarlist(mergename, true, jobadded, releaseadded, run.sourcepath, estimating(),
                                           &merged, &m);
      !r.ok)
    return r.error;
  if (!mirror) {
    if (auto r = m.run(); !r.ok) return r.error;
    return "";
  }
  std::vector<store::barline> lines(2);
  if (platform::fileresult r = store::readbarlistlines(run.sourcepath, lines, true); !r.ok) return r.error;
  store::rowmove staged;
  // An estimate is its own job.
  const std::string job = estimating() ? mergename : merged.job;
  if (const std::string failed = store::stagelistformove(run.destpath, job, lines, merged.newreleases, mergename,
                                                         jobadded ? &merged.newjobs : nullptr, m, staged);
      !failed.empty())
    return failed;
  const platform::fileresult r = m.run();
  store::storehooks.edbclearstagedlist(staged, r.ok);
  return r.ok ? "" : r.error;
}

void importrebuildjobs(jobscreen& s, const importrun& run) {
  const std::int32_t old = s.n();
  const std::int32_t entries = static_cast<std::int32_t>(run.files.size()) - 1;
  std::int32_t total = old + entries;
  s.resetarraytotallines(total);
  for (std::int32_t i = 1; i <= entries; ++i) {
    const std::string& name = run.files[static_cast<std::size_t>(i)];
    if (core::isblanktext(name)) continue;
    store::jobrecord job;
    store::releaserecord rel;
    if (platform::issafefilename(name)) {
      if (auto r = store::readbarlistheader(run.importfolder + name, job, rel, true); r.ok)
        s.joblst[static_cast<std::size_t>(old + i)] = job;
    }
    if (i % 100 == 0) core::showdisplaybox(core::numstr(i) + " Jobs . . .", 0.1f);
  }
  if (auto r = store::writejobfile(s.joblst); !r.ok)
    platform::msgbox("The Estimating Job file was not updated:" + crlf2 + r.error,
                     platform::okonly + platform::critical, run.runtitle);
}

void reportfailures(const importrun& run) {
  if (run.failures.empty()) return;
  std::string text = "These files were NOT imported:" + crlf;
  for (const std::string& f : run.failures) text += crlf + f;
  platform::msgbox(text, platform::okonly + platform::exclamation, run.runtitle);
}

// The header of a file in the import folder: always the file itself, also with the database
// mirror on (the database knows only the data drive's lists).
void importheader(const std::string& path, store::jobrecord& job, store::releaserecord& rel) {
  (void)store::readbarlistheader(path, job, rel, true);
}

bool validanswer(const std::string& a) {
  return a == "R" || a == "RALL" || a == "S" || a == "SALL" || a == "C" || (a == "N" && !estimating());
}

}  // namespace

bool isrebuilddatabase() { return upper(settings::parmsvalue(3)).find("REBUILDDATABASE") != std::string::npos; }
bool isrebuilddatabasenocopy() { return upper(settings::parmsvalue(3)) == "REBUILDDATABASENOCOPY"; }

bool importdestinationexists(const std::string& path) {
  if (store::storehooks.isedbon()) return store::dbmirror::EDBrelexists(store::releasenamefrompath(path));
  return on(core::fileexists(path));
}

std::string importsuggestion(const std::string& name, const std::string& destpath) {
  const std::string job = store::jobnumberfromname(name);
  std::vector<store::releaserecord> rels(2);
  std::string why;
  // Only for the offer: a release file that cannot be read offers number 1, and an offer that
  // exists is never made.
  if (store::issafenumberforpath(job, why)) (void)store::readreleasefile(job, rels);
  std::string highest;
  for (std::size_t i = 1; i < rels.size(); ++i) {
    const std::string digits = core::digitsonly(store::releasenumberfromname(upper(rels[i].releasenumber)));
    if (core::val(highest) < core::val(digits)) highest = core::trimvariant(digits);
  }
  const std::string relname = store::releasenamefrompath(name);
  const std::size_t width = store::releasenumberfromname(relname).size();
  std::string suggestion = job + (name.find('-') != std::string::npos ? "-" : "") +
                           core::right("000000" + core::numtext(core::val(highest) + 1), static_cast<std::int64_t>(width));
  suggestion = core::trimvariant(suggestion);
  if (on(core::sametextignorecase(suggestion, relname))) return "";
  if (suggestion.size() > 12 || !store::issafenumberforpath(suggestion, why)) return "";
  if (importdestinationexists(renamedpath(destpath, relname, suggestion))) return "";
  return suggestion;
}

void importfileask(importrun& run) {
  for (;;) {
    if (run.standing == "SALL" && importdestinationexists(run.destpath)) {
      run.skip = true;
      return;
    }
    if (run.standing != "SALL") run.standing.clear();
    const std::string progress = " (" + core::numtext(run.filenumber) + " of" + core::numstr(run.filecount) + ")";
    const std::string destname = store::releasenamefrompath(run.destpath);
    if (!importdestinationexists(run.destpath)) {
      if (isrebuilddatabase()) return;
      platform::msgbox("Importing NEW File " + core::trimvariant(run.name) + crlf2 + progress + crlf, platform::okonly,
                       "Importing NEW File " + destname);
      return;
    }
    std::string prompt = run.destpath + crlf2 + "File Already Exists on file server drive " + core::ucase(gs.datadrive);
    store::jobrecord sourcejob;
    store::releaserecord sourcerel;
    importheader(run.sourcepath, sourcejob, sourcerel);
    if (estimating()) {
      prompt += crlf2 + "File server Job Name: " + store::barlistjobname(run.destpath) + crlf +
                "Import File Jobname: " + core::trimvariant(sourcejob.jobname) + crlf2 +
                "Replace, RALL=replace all, Skip, SALL=skip all, Cancel (R/RALL/S/C/): ";
    } else {
      prompt += crlf2 + "File server Material Usage: " + store::barlistmaterialusage(run.destpath) + crlf +
                "Import File Material Usage: " + core::trimvariant(sourcerel.materialusage) + crlf2 +
                "Replace, RALL=replace all, reName to, Skip, SALL=skip all, Cancel (R/RALL/N/S/C/): ";
    }
    std::string answer;
    for (;;) {
      answer = core::trimvariant(upper(platform::inputbox(prompt, "Importing File " + destname + " " + progress, "")));
      if (validanswer(answer)) break;
      core::playerrorsound();
    }
    run.standing = answer;
    if (answer == "SALL") {
      run.skip = true;
      return;
    }
    if (answer != "N") return;

    // Import under another release name.
    const std::string relname = store::releasenamefrompath(run.name);
    const std::string suggestion = importsuggestion(run.name, run.destpath);
    bool again = false;
    for (;;) {
      const std::string question = suggestion.empty()
                                       ? "Enter New name for " + run.name
                                       : "Next available Release # is: " + suggestion + crlf + "Enter New name for " + run.name;
      const std::string newname =
          core::trimvariant(upper(platform::inputbox(question, "Importing File " + destname, suggestion)));
      if (newname.empty()) {
        core::playerrorsound();
        platform::msgbox("RENAME TO file name must not be empty. Please try again" + crlf,
                         platform::okonly + platform::exclamation, "RENAMING Importing File " + relname);
        again = true;
        break;
      }
      std::string why;
      if (!store::issafenumberforpath(newname, why)) {
        // The new name becomes a file name in the bar list folder and nothing else.
        core::playerrorsound();
        platform::msgbox(why + crlf + "Please enter a different release name", platform::okonly + platform::exclamation,
                         "RENAMING Importing File " + relname);
        continue;
      }
      const std::string newpath = renamedpath(run.destpath, relname, newname);
      if (importdestinationexists(newpath)) {
        platform::msgbox(store::releasenamefrompath(newpath) + ": File already exists." + crlf +
                             "Please enter a different release name",
                         platform::okonly + platform::exclamation, "Release Already Exists!");
        core::playerrorsound();
        continue;
      }
      platform::msgbox(destname + " has been RENAMED to " + store::releasenamefrompath(newpath) + crlf,
                       platform::okonly, "RENAMED Importing File ");
      run.name = store::releasenamefrompath(newpath);
      run.destpath = newpath;
      run.standing = "N";
      return;
    }
    if (!again) return;
  }
}

void cmdImportmergedatdetfiles_Click(jobscreen& s) {
  busyscreen busy(s);
  importrun run;
  settings::lastimpoget(run.importpath);
  run.importpath = upper(run.importpath);
  if (run.importpath.empty()) run.importpath = "A:\\";
  importbrowsefolder(run);

  run.runtitle = estimating()                ? "Import and Merge Estimating Barlist Files"
                 : on(gs.isbarlistingmode) ? "Import and Merge BARLIST Files"
                                             : "Import and Merge DETAILING Files";
  run.importpath = upper(platform::inputbox(pathprompt(), run.runtitle, run.importpath));
  run.driveletter = upper(core::replaceall(core::left(run.importpath, 1), ":", ""));

  const auto finish = [&](bool remember) {
    if (remember) settings::lastimpoput(run.importpath);
    s.grid().setfocus();
  };

  const std::string& d = run.driveletter;
  const bool valid = d.size() == 1 && d >= "A" && d <= "Z" && (d + ":" != gs.datadrive || run.importpath.size() > 3);
  if (!valid) {
    if (d.empty())
      platform::msgbox("Import cancelled by user.", platform::okonly + platform::critical, run.runtitle);
    else
      platform::msgbox(d + " is an Invalid Drive for this procedure - Must cancel.",
                       platform::okonly + platform::critical, run.runtitle + " - Can not proceed.");
    return finish(true);
  }
  if (!on(core::sametextignorecase(d, "C")))
    platform::msgbox("(If necessary) Insert USB Flash Drive or CD into Drive " + d, platform::okonly, run.runtitle);
  if (!run.importpath.empty() && !on(core::directoryexists(run.importpath))) {
    platform::msgbox(run.importpath + ": Invalid Import Path for this procedure - Must cancel.",
                     platform::okonly + platform::critical, run.runtitle + " - Can not proceed.");
    return finish(false);
  }

  run.importfolder = run.importpath;
  const std::string barlists = d + ":\\trilk97\\data\\barlists\\";
  if (run.importpath.size() <= 3 && d >= "C" && on(core::directoryexists(barlists))) {
    if (platform::msgbox("Utilize folder " + barlists + crlf + "Instead of " + d + ":\\", platform::yesno,
                         run.runtitle) == platform::resyes)
      run.importfolder = barlists;
  }
  busy.hourglass(true);
  if (run.importfolder.empty() || run.importfolder.back() != '\\') run.importfolder += "\\";
  const bool datfiles = estimating() || on(gs.isbarlistingmode);
  run.filepattern = run.importfolder + (datfiles ? "*.DAT" : "*.DET");

  bool otherkind = false;
  if (!estimating()) {
    std::vector<std::string> other;
    core::listfiles(run.importfolder + (on(gs.isbarlistingmode) ? "*.DET" : "*.DAT"), other);
    otherkind = other.size() > 1 && !core::isblanktext(other[1]);
  }
  core::listfiles(run.filepattern, run.files);
  core::listfiles(run.filepattern, run.emptylist);

  std::string listtext;
  const std::int32_t entries = static_cast<std::int32_t>(run.files.size()) - 1;
  for (std::int32_t i = 1; i <= entries; ++i) {
    const std::string& name = run.files[static_cast<std::size_t>(i)];
    if (core::isblanktext(name)) continue;
    ++run.filecount;
    if (run.filecount <= 51) {
      listtext += core::padright(name, 16);
      if (run.filecount % 3 == 0) listtext += crlf;
    } else if (run.filecount == 52) {
      listtext += crlf2 + "Plus" + core::numstr(entries - 51) + " more files";
    }
  }

  if (run.filecount == 0) {
    busy.hourglass(false);
    std::string reason = "No Files to Import!";
    if (otherkind && on(gs.isbarlistingmode))
      reason = "No Barlist (.DAT) Files to Import!" + crlf2 + "However, there are Detailing (.DET) Files to Import." +
               crlf2 + "Suggest you exit back to the Master Menu, click Standalone Detailing, then click Import/Merge";
    else if (otherkind)
      reason = "No Detailing (.DET) Files to Import!" + crlf2 + "However, there are Barlist (.DAT) Files to Import." +
               crlf2 + "Suggest you exit back to the Master Menu, click on Barlisting, then click Import/Merge";
    platform::msgbox(reason + crlf3 + "Import cancelled.", platform::okonly + platform::critical, run.runtitle);
    return finish(true);
  }

  busy.hourglass(false);
  if (platform::msgbox("Files to be Imported =" + core::numstr(run.filecount) + crlf2 + listtext, platform::okcancel,
                       run.runtitle) == platform::rescancel) {
    platform::msgbox("Import cancelled by user.", platform::okonly + platform::critical, run.runtitle);
    return finish(true);
  }
  busy.hourglass(true);

  if (estimating() && isrebuilddatabasenocopy()) {
    importrebuildjobs(s, run);
    busy.hourglass(false);
    core::playdonesound();
    platform::msgbox("Estimating Job file updated.", platform::okonly, "Estimating Job file updated.");
    s.setnewmasmode();
    return finish(true);
  }

  if (!isrebuilddatabasenocopy()) {
    std::int64_t total = 0;
    for (std::int32_t i = 1; i <= entries; ++i) {
      const std::string& name = run.files[static_cast<std::size_t>(i)];
      if (!core::isblanktext(name) && platform::issafefilename(name))
        total += platform::filelength(run.importfolder + name).value_or(0);
    }
    busy.hourglass(false);
    if (!freespaceallowscopy(core::ucase(gs.datadrive), total, run.runtitle, false)) return finish(true);
    busy.hourglass(true);
  }

  // The run rewrites the jobs file and reads it back at the end: what was typed on the screen
  // goes into the file first, or the re-read would drop it.
  s.savejoblst();

  for (std::int32_t i = 1; i <= entries; ++i) {
    run.skip = false;
    run.name = run.files[static_cast<std::size_t>(i)];
    if (core::isblanktext(run.name)) continue;
    ++run.filenumber;
    run.sourcepath = run.importfolder + run.name;
    std::string why;
    const std::string relname = store::releasenamefrompath(run.name);
    if (!platform::issafefilename(run.name) || !store::issafenumberforpath(relname, why)) {
      run.failures.push_back(run.name + ": not a usable release name");
      continue;
    }
    run.destpath = store::barlistfullpath(run.name);
    if (run.destpath.empty()) {
      run.failures.push_back(run.name + ": not a usable release name");
      continue;
    }
    if (run.destpath.find('_') != std::string::npos && run.destpath.find('-') == std::string::npos) {
      if (!run.underscoreasked &&
          platform::msgbox("STRONGLY Recommend you change any underscore to a dash in release names." + crlf +
                               "Okay to change to dash?",
                           platform::yesno, run.destpath + " Underscore in name") == platform::resyes)
        run.convertunderscores = true;
      if (run.convertunderscores) {
        run.destpath = core::replaceall(run.destpath, "_", "-");
        run.name = core::replaceall(run.name, "_", "-");
      }
      run.underscoreasked = true;
    }
    // A cut-short or garbage list is no list: refused before it is offered, so nothing is
    // written over a list by it.
    if (!isrebuilddatabasenocopy() && platform::fileexists(run.sourcepath))
      if (const std::string fault = store::barlistfilefault(run.sourcepath); !fault.empty()) {
        run.failures.push_back(run.name + ": " + fault);
        continue;
      }
    busy.hourglass(false);
    if (run.standing != "RALL") importfileask(run);
    busy.hourglass(true);
    if (run.standing == "C") {
      busy.hourglass(false);
      platform::msgbox("File Import CANCELLED by User ", platform::okonly, "Operation Cancelled");
      reportfailures(run);
      return finish(true);
    }
    if (run.standing == "SALL" && run.skip) continue;
    if (run.standing == "S") {
      busy.hourglass(false);
      platform::msgbox(run.destpath + crlf2 + "Skipping this File " + crlf, platform::okonly,
                       "SKIP Importing File " + store::releasenamefrompath(run.destpath));
      continue;
    }
    // A list that came: the detailing screen holding it reads it, so that its next save does
    // not write the old lines over it, and the run counts it.
    const auto imported = [&run](bool jobadded, bool releaseadded) {
      (void)detailing::openlistreplaced(run.destpath);
      if (jobadded) ++run.newjoblines;
      if (releaseadded) ++run.newreleaselines;
      ++run.importcount;
      if (isrebuilddatabase() && run.importcount % 10 == 0) core::beepunlesssoundsoff();
      run.importednames += " " + store::filenamewithoutdat(run.name);
    };
    if (importasonemove(run)) {
      std::string mergename = upper(store::releasenamefrompath(run.name));
      bool jobadded = false, releaseadded = false;
      if (const std::string failed = importonemove(run, mergename, jobadded, releaseadded); !failed.empty()) {
        run.failures.push_back(run.name + ": " + failed);
        continue;
      }
      imported(jobadded, releaseadded);
      continue;
    }
    // A move not put back yet that touches the list or the jobs list is put back before the
    // list is copied; one another copy still holds keeps the file out.
    if (store::heldbymove("", upper(store::releasenamefrompath(run.name))) || store::heldbymove("", "")) {
      run.failures.push_back(run.name + ": a move that touches it is not finished");
      continue;
    }
    // With the mirror on, a file reported not imported leaves the data drive and the database
    // as they were: the list the copy replaced and the jobs file the merge wrote are put back.
    destinationbefore before;
    std::vector<store::jobrecord> jobsbefore(2);
    if (auto b = before.take(run.destpath); !b.ok) {
      run.failures.push_back(run.name + ": " + b.error);
      continue;
    }
    const bool jobsread = store::readjobfile(jobsbefore);
    if (auto c = importfilecopy(run); !c.ok) {
      // Not copied: the release is not registered, so nothing claims a list that did not come.
      const std::string undone = before.putback(run.destpath);
      run.failures.push_back(run.name + ": " + c.error + undone);
      continue;
    }
    std::string mergename = upper(store::releasenamefrompath(run.name));
    // A list imported under another release number names that number in its own header; one
    // that cannot is not imported.
    if (auto h = store::setheaderreleasenumber(run.destpath, mergename); !h.ok) {
      const std::string undone = before.putback(run.destpath);
      run.failures.push_back(run.name + ": its header could not name release " + mergename + ": " + h.error + undone);
      continue;
    }
    bool jobadded = false, releaseadded = false;
    store::mergeundo merged;
    // Without a file on the data drive the header that arrived is read where it came from.
    const std::string headerfrom = databaseonly() && !isrebuilddatabasenocopy() ? run.sourcepath : run.destpath;
    if (auto m = store::mergeincomingbarlist(mergename, true, jobadded, releaseadded, headerfrom, estimating(), &merged);
        !m.ok) {
      std::string undone = before.putback(run.destpath);
      if (jobadded && jobsread)
        if (auto j = store::writejobfile(jobsbefore); !j.ok) undone += " " + j.error;
      run.failures.push_back(run.name + ": " + m.error + undone);
      continue;
    }
    // With the mirror on, the database takes the header that arrived and must hold the
    // release row the merge wrote (a row it refused is no import: its old row and the
    // release file would differ).
    if (const std::string refused = mirrorrelease(run, mergename, headerfrom, merged); !refused.empty()) {
      std::string undone = merged.putback();
      undone += before.putback(run.destpath);
      run.failures.push_back(run.name + ": " + refused + undone);
      continue;
    }
    imported(jobadded, releaseadded);
  }

  s.readjoblst();
  const std::int32_t lastused = static_cast<std::int32_t>(store::lastusedjobline(s.joblst));
  busy.hourglass(false);
  core::playdonesound();
  std::string summary = (estimating() ? "Estimating Files on Import Drive =" : "Files on Import Drive =") +
                        core::numstr(run.filecount) + crlf2 + "Files Imported =" + core::numstr(run.importcount) +
                        crlf2 + "Files Skipped =" + core::numstr(run.filecount - run.importcount) + crlf2 +
                        "Job Screen: new lines added =" + core::numstr(run.newjoblines);
  if (!estimating()) summary += crlf2 + "Release Screen: new lines added =" + core::numstr(run.newreleaselines);
  summary += crlf2 + run.importednames;
  platform::msgbox(summary, platform::okonly, run.runtitle);
  reportfailures(run);

  if (platform::msgbox("Would you like to EMPTY (ERASE all files from) the Import FOLDER?",
                       platform::yesno + platform::defaultbutton2, "EMPTY Import and Merge FOLDER") == platform::resyes) {
    std::vector<std::string> kept;
    for (std::size_t i = 1; i < run.emptylist.size(); ++i) {
      const std::string& name = run.emptylist[i];
      if (core::isblanktext(name)) continue;
      // Only plain names of the listing are deleted: never a pattern or another folder.
      if (!platform::issafefilename(name)) {
        kept.push_back(name);
        continue;
      }
      const std::string path = run.importfolder + name;
      store::deletefileretry(path);
      if (platform::fileexists(path)) kept.push_back(name);
    }
    core::beepunlesssoundsoff();
    if (kept.empty()) {
      platform::msgbox("Import FOLDER has been Emptied", platform::okonly, "EMPTY Import and Merge FOLDER");
    } else {
      std::string text = "The Import FOLDER could not be emptied. These files are still there:" + crlf;
      for (const std::string& k : kept) text += crlf + k;
      platform::msgbox(text, platform::okonly + platform::exclamation, "EMPTY Import and Merge FOLDER");
    }
  }

  s.grid().setfocus();
  std::int32_t next = lastused + 1;
  if (next > s.n()) s.resetarraytotallines(next);
  s.zshowscreen(next);
  s.zactivateindex(next, 1);
  finish(true);
}

}  // namespace jobs
