// Job renumbering, deletion of job, estimate and release files, and bar line range removal.
#include "store/renumber.h"

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/releasefiles.h"

namespace store {
namespace {

settings::settingsglobals& sg = settings::gs;
const std::string crlf = "\r\n";

std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

// The path with the job number at the start of its file name replaced by the new one; the
// folders are never touched (job 97 must not change "\TRILK97\").
std::string renamedpath(const std::string& path, const std::string& oldjob, const std::string& newjob) {
  const std::size_t cut = path.find_last_of(":\\");
  const std::string folder = cut == std::string::npos ? "" : path.substr(0, cut + 1);
  const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  if (oldjob.empty() || name.compare(0, oldjob.size(), oldjob) != 0) return path;
  return folder + newjob + name.substr(oldjob.size());
}

// A number with the old job number at its start changed to the new one.
std::string renumbered(const std::string& number, const std::string& oldjob, const std::string& newjob) {
  const std::string t = core::trimvariant(number);
  if (core::ucase(t).compare(0, oldjob.size(), oldjob) != 0) return t;
  return newjob + t.substr(oldjob.size());
}

struct steps {
  std::vector<std::string> failed;
  void note(const platform::fileresult& r) {
    if (!r.ok) failed.push_back(r.error);
  }
  void rename(const std::string& path, const std::string& oldjob, const std::string& newjob) {
    if (platform::fileexists(path)) note(renamefilereplacing(path, renamedpath(path, oldjob, newjob)));
  }
  platform::fileresult result() const {
    if (failed.empty()) return platform::fileresult::success();
    std::string text = "Some files of the job could not be renamed:";
    for (const auto& f : failed) text += crlf + f;
    return platform::fileresult::failure(text);
  }
};

// Rewrites a renamed list's header under the new job number. A header that could not be read
// is left alone rather than overwritten with empty records.
void renumberheader(const std::string& path, const std::string& oldjob, const std::string& newjob,
                    bool setbothtojob, steps& s) {
  jobrecord job;
  releaserecord rel;
  platform::fileresult read = readbarlistheader(path, job, rel);
  s.note(read);
  if (!read.ok) return;
  if (setbothtojob) {
    job.jobnumber = newjob;
    rel.releasenumber = newjob;
  } else {
    job.jobnumber = renumbered(job.jobnumber, oldjob, newjob);
    rel.releasenumber = renumbered(rel.releasenumber, oldjob, newjob);
  }
  s.note(writebarlistheader(path, job, rel));
}

std::string withoutextension(const std::string& path) {
  const std::string up = upper(path);
  const std::size_t dot = up.find('.');
  return dot == std::string::npos ? up : up.substr(0, dot);
}

void renamerelease(const std::string& releasenumber, const std::string& oldjob, const std::string& newjob,
                   const std::string& cadfolder, bool perjobfolders, steps& s) {
  const std::string base = withoutextension(barlistfullpath(releasenumber));
  if (base.empty()) return;
  static const char* const exts[] = {".DAT", ".DAK", ".DET", ".DEK", ".DEC", ".DEX", ".DEE", ".DEZ", ".DES"};
  for (const char* ext : exts) {
    const std::string path = base + ext;
    if (!platform::fileexists(path)) continue;
    const std::string target = renamedpath(path, oldjob, newjob);
    platform::fileresult r = renamefilereplacing(path, target);
    s.note(r);
    const std::string e = ext;
    if (r.ok && (e == ".DAT" || e == ".DET")) {
      // The list's own kind decides which database list the header belongs to.
      const settings::flag barlisting = sg.isbarlistingmode, detailing = sg.isdetailingmode;
      sg.isbarlistingmode = e == ".DAT" ? -1 : 0;
      sg.isdetailingmode = e == ".DET" ? -1 : 0;
      renumberheader(target, oldjob, newjob, false, s);
      sg.isbarlistingmode = barlisting;
      sg.isdetailingmode = detailing;
    }
  }
  if (core::isblanktext(cadfolder)) return;
  const std::string folder = core::replaceall(platform::folderpart(base) + "\\", "\\BARLISTS\\", "\\CADDWGS\\");
  const std::string name = platform::namepart(base) + ".DWG";
  std::string from, to;
  // Only the job part at the start of the name changes, as for the bar lists themselves
  // (release 12-12-1 of job 12 becomes 56-12-1, never 56-56-1).
  const std::string renamedname = name.compare(0, oldjob.size() + 1, oldjob + "-") == 0
                                      ? newjob + name.substr(oldjob.size())
                                      : name;
  if (perjobfolders) {
    if (platform::fileresult m = core::makedirectorypath(folder + newjob + "\\"); !m) {
      s.note(m);
      return;
    }
    from = folder + oldjob + "\\" + name;
    to = folder + newjob + "\\" + renamedname;
  } else {
    from = folder + name;
    to = folder + renamedname;
  }
  if (platform::fileexists(from) && !core::sametextignorecase(from, to)) s.note(platform::copyfile(from, to));
}

void renamejobfiles(const std::string& oldjob, const std::string& newjob, bool all, steps& s) {
  const std::string data = upper(sg.datadrive + "\\TRILK97\\DATA\\");
  if (all) {
    s.rename(data + "REL\\" + oldjob + ".DOC", oldjob, newjob);
    s.rename(data + "UNITPRIC\\" + oldjob, oldjob, newjob);
    s.rename(data + "BUNDLING\\" + oldjob, oldjob, newjob);
  }
  s.rename(data + "MACROS\\" + oldjob, oldjob, newjob);
  s.rename(data + "STOCKLAP\\" + oldjob, oldjob, newjob);
}

void renameestimate(const std::string& oldjob, const std::string& newjob, steps& s) {
  const settings::flag saved = sg.isestimatingmode;
  sg.isestimatingmode = -1;
  const std::string base = withoutextension(barlistfullpath(oldjob));
  sg.isestimatingmode = saved;
  if (base.empty()) return;
  for (const char* ext : {".DAT", ".DAK", ".DOC", ".PRI"}) {
    const std::string path = base + ext;
    if (!platform::fileexists(path)) continue;
    const std::string target = renamedpath(path, oldjob, newjob);
    platform::fileresult r = renamefilereplacing(path, target);
    s.note(r);
    if (r.ok && std::string(ext) == ".DAT") {
      sg.isestimatingmode = -1;
      renumberheader(target, oldjob, newjob, true, s);
      sg.isestimatingmode = saved;
    }
  }
  renamejobfiles(oldjob, newjob, false, s);
}

}  // namespace

void checkreleasenamesforjobrenumber(bool estimating, const std::string& oldjob, const std::string& newjob,
                                     bool& ok, std::string& message) {
  ok = true;
  message.clear();
  const std::string oldn = core::trimvariant(oldjob), newn = core::trimvariant(newjob);
  if (newn.size() > 8) {
    ok = false;
    message = "Too many characters: " + newn;
    return;
  }
  std::string why;
  if (!issafenumberforpath(newn, why) || !issafenumberforpath(oldn, why)) {
    ok = false;
    message = why;
    return;
  }
  if (estimating) return;
  std::vector<releaserecord> rels(2);
  platform::fileresult read = readreleasefile(oldn, rels);
  if (!read.ok) {
    // Releases that could not be read cannot be checked.
    ok = false;
    message = read.error;
    return;
  }
  for (std::size_t i = 1; i < rels.size(); ++i) {
    const std::string rel = core::trimvariant(rels[i].releasenumber);
    if (rel.empty()) continue;
    if (!core::sametextignorecase(core::leftbounded(rel, static_cast<std::int32_t>(oldn.size())), oldn)) {
      ok = false;
      message = "Release Name prefix does not match Job: " + rel + " versus " + oldn;
      return;
    }
    if (rel.size() + newn.size() - oldn.size() > 12) {
      ok = false;
      message = "Release Name would be too long: " + newn + rel.substr(oldn.size());
      return;
    }
  }
}

platform::fileresult renumberjobfiles(bool estimating, const std::string& oldjob, const std::string& newjob) {
  const std::string oldn = upper(oldjob), newn = upper(newjob);
  std::string why;
  if (!issafenumberforpath(oldn, why) || !issafenumberforpath(newn, why)) return platform::fileresult::failure(why);
  if (oldn == newn) return platform::fileresult::success();
  platform::ui().hourglass(true);
  steps s;
  if (estimating) {
    renameestimate(oldn, newn, s);
    platform::ui().hourglass(false);
    return s.result();
  }

  std::vector<releaserecord> rels(2);
  const std::string oldrel = releasefilepath(oldn), newrel = releasefilepath(newn);
  platform::fileresult read;
  if (sg.iszipdatamode) {
    read = readreleasefile(oldn, rels);
  } else {
    platform::fileresult renamed;
    if (platform::fileexists(oldrel)) renamed = renamefilereplacing(oldrel, newrel);
    s.note(renamed);
    // When the release file kept its old name, its releases still move to the new one.
    read = readreleasefile(renamed.ok ? newn : oldn, rels);
  }
  s.note(read);

  std::string cadfolder;
  settings::flag perjob = 0;
  settings::getcaddrawingfolderparm(cadfolder, perjob);

  bool ordermatch = false;
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (!core::isblanktext(rels[i].releasenumber) && core::sametextignorecase(core::trimvariant(rels[i].orderno), oldn))
      ordermatch = true;
  if (ordermatch &&
      platform::msgbox("Release(s) found in this job with their Order # matching the OLD Job #." + crlf + crlf +
                           "Change the Order # of matching release(s) to match the NEW Job #?" + crlf + crlf,
                       platform::yesno, "Change Matching Order # to New Job number?") == platform::resyes) {
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (!core::isblanktext(rels[i].releasenumber) && core::sametextignorecase(core::trimvariant(rels[i].orderno), oldn))
        rels[i].orderno = newn;
  }

  bool jobfilesdone = false;
  for (std::size_t i = 1; i < rels.size(); ++i) {
    const std::string relno = upper(rels[i].releasenumber);
    if (relno.empty()) continue;
    if (!issafenumberforpath(relno, why)) {
      s.failed.push_back(why);
      continue;
    }
    renamerelease(relno, oldn, newn, cadfolder, perjob != 0, s);
    rels[i].releasenumber = renumbered(relno, oldn, newn);
    if (!jobfilesdone) {
      renamejobfiles(oldn, newn, true, s);
      jobfilesdone = true;
    }
  }

  // Releases that could not be read are never written back: the blank array would overwrite
  // the job's releases with empty slots.
  platform::fileresult written =
      read.ok ? writereleasefile(newn, rels) : platform::fileresult::failure("The releases were not rewritten.");
  s.note(written);
  // The old archive goes only once the releases are safe under the new number.
  if (sg.iszipdatamode && written.ok && platform::fileexists(releasefilepath(newn) + ".zip"))
    deletefileretry(oldrel + ".zip");
  platform::ui().hourglass(false);
  return s.result();
}

platform::fileresult renamefilereplacing(const std::string& oldpath, const std::string& newpath) {
  if (core::sametextignorecase(core::trimvariant(oldpath), core::trimvariant(newpath)))
    return platform::fileresult::success();
  if (!platform::fileexists(oldpath)) return platform::fileresult::success();
  // rename() replaces the target in one step, so the new name is never left without a file.
  return platform::renamefile(oldpath, newpath);
}

bool deletefilestodeleted(const std::string& pattern) {
  const std::string path = upper(pattern);
  if (path.empty()) return true;
  const std::string data = upper(sg.datadrive + "\\TRILK97\\DATA\\");
  if (sg.parmsline407 && path.compare(0, data.size(), data) == 0) {
    const std::string folder = platform::folderpart(path) + "\\";
    const std::string target = core::replaceall(folder, data, data + "DELETED\\");
    // The originals go only once every one of them stands in DELETED: a copy that failed
    // stops the delete, and the files stay where they were.
    for (const std::string& name : platform::listfiles(path)) {
      if (!platform::fileexists(folder + name)) continue;
      platform::fileresult r = core::makedirectorypath(target);
      if (r) r = platform::copyfile(folder + name, target + name);
      if (!r) {
        platform::msgbox("The files " + path + " were not deleted: the copy kept in DELETED could not be made." +
                             crlf + crlf + r.error,
                         platform::okonly + platform::exclamation, "Files Not Deleted");
        return false;
      }
    }
  }
  deletefileretry(path);
  // A file that is still there (held open elsewhere) would come back under a later job or
  // release of the same number: say so.
  return !core::fileexists(path);
}

bool deleteestimatefiles(const std::string& number) {
  std::string why;
  if (!issafenumberforpath(number, why)) return false;
  return deletefilestodeleted(sg.datadrive + "\\TRILK97\\DATA\\ESTIMATE\\" + core::trimvariant(number) + ".*");
}

bool deletereleasefiles(const std::string& releasenumber) {
  std::string why;
  if (!issafenumberforpath(releasenumber, why)) return false;
  return deletefilestodeleted(sg.datadrive + "\\TRILK97\\DATA\\BARLISTS\\" + upper(releasenumber) + ".*");
}

bool deletejobreleasefiles(const std::string& jobnumber, bool includedetailers) {
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) return false;
  std::vector<releaserecord> rels(2);
  // Without the releases their bar lists cannot be found; deleting the release file alone
  // would leave them behind, to come back under a later job of the same number.
  if (!readreleasefile(jobnumber, rels).ok) return false;
  bool alldone = true;
  for (std::size_t i = 1; i < rels.size(); ++i) {
    if (core::isblanktext(rels[i].releasenumber)) continue;
    if (!deletereleasefiles(rels[i].releasenumber)) alldone = false;
    if (includedetailers && !core::isblanktext(sg.archivefolder)) deletefromdetailerarchives(rels[i].releasenumber);
  }
  if (!deletefilestodeleted(sg.datadrive + "\\TRILK97\\DATA\\REL\\" + core::trimvariant(jobnumber) + ".*"))
    alldone = false;
  return alldone;
}

void deletefromdetailerarchives(const std::string& releasenumber) {
  if (core::isblanktext(sg.archivefolder)) return;
  std::string why;
  if (!issafenumberforpath(releasenumber, why)) return;
  const std::string list = sg.archivefolder + "\\barlists\\detailer.txt";
  std::vector<std::string> lines;
  if (!platform::fileexists(list) || !platform::readlines(list, lines).ok) return;
  for (const std::string& raw : lines) {
    const std::string line = core::trimvariant(raw);
    if (line.size() <= 10) continue;
    const std::string detailer = core::trimvariant(line.substr(0, 8));
    if (!platform::issafefilename(detailer)) continue;
    const std::string pattern =
        sg.archivefolder + "\\BARLISTS\\" + detailer + "\\archived\\" + upper(releasenumber) + ".*";
    if (core::fileexists(pattern)) deletefileretry(pattern);
  }
}

std::string shortento8chars(const std::string& text) {
  const std::string t = core::trimvariant(text);
  if (t.size() <= 8) return t;
  return ".." + t.substr(t.size() - 6);
}

void deletebarlinerange(std::vector<barline>& lines, std::size_t a, std::size_t b) {
  if (lines.empty()) return;
  const std::size_t ub = lines.size() - 1;
  if (a < 1 || a > b || b > ub) return;
  for (std::size_t i = a; i <= b; ++i) {
    if (i > 1) lines[i - 1].noteonnextline = 0;
    clearbarline(lines[i]);
  }
  std::size_t moved = 0;
  for (std::size_t j = b + 1; j <= ub; ++j, ++moved) lines[a + moved] = lines[j];
  for (std::size_t k = a + moved; k <= ub; ++k) clearbarline(lines[k]);
  renumberbarlines(lines);
}

void renumberbarlines(std::vector<barline>& lines) {
  for (std::size_t i = 1; i < lines.size(); ++i) lines[i].line = static_cast<std::int32_t>(i);
}

}  // namespace store
