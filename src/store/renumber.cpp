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

// The path with its last extension (a "." in the file name) replaced by ext.
std::string withext(const std::string& path, const std::string& ext) {
  const std::size_t dot = path.rfind('.'), cut = path.find_last_of(":\\");
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return path + ext;
  return path.substr(0, dot) + ext;
}

std::string detbackfolder() { return upper(sg.datadrive + "\\TRILK97\\DATA\\DETBACK\\"); }

// The files of a release on disk, each with the name it takes under the new number: the
// lists and companions and the list backups (exactly the release's name before the first
// "."), the drawing and its backups.
std::vector<std::pair<std::string, std::string>> releasefilepairs(const std::string& oldrelease,
                                                                  const std::string& newrelease) {
  const std::string o = upper(oldrelease), n = upper(newrelease);
  std::vector<std::pair<std::string, std::string>> out;
  auto namedlike = [&](const std::string& folder) {
    for (const std::string& name : platform::listfiles(folder + o + ".*")) {
      const std::string up = core::ucase(name);
      const std::size_t dot = up.find('.');
      if (dot == std::string::npos || up.substr(0, dot) != o) continue;
      out.emplace_back(folder + name, folder + n + up.substr(dot));
    }
  };
  if (const std::string list = barlistfullpath(o); !list.empty()) namedlike(folderfrompath(list));
  namedlike(detbackfolder());
  const drawingplace from = releasedrawingplace(o), to = releasedrawingplace(n);
  if (!from.drawing.empty() && !to.drawing.empty())
    for (const std::string& ext : {std::string(".DXF"), std::string(".DWG")})
      if (const std::string a = withext(from.drawing, ext); platform::fileexists(a))
        out.emplace_back(a, withext(to.drawing, ext));
  if (!from.backups.empty() && !to.backups.empty())
    for (const char* ext : {".DWG", ".DWX", ".DWY"})
      if (platform::fileexists(from.backups + o + ext)) out.emplace_back(from.backups + o + ext, to.backups + n + ext);
  return out;
}

// The renames of one renumbering, checked whole before the first one is made and put back
// if one of them fails, so the job stays whole under one number.
struct renames {
  struct move {
    std::string from, to;
    bool header = false;  // a bar list (or estimate) whose header names the job
    std::string ext;
  };
  std::vector<move> moves;
  std::vector<std::string> refused;
  std::size_t done = 0;
  std::string refusedtext = "The job was not renumbered; no file was renamed:";

  void addpair(const std::string& from, const std::string& to) { moves.push_back({from, to, false, ""}); }

  // A file of the job that changes its name; a name that does not start with the old job
  // number keeps it.
  void add(const std::string& path, const std::string& oldjob, const std::string& newjob, bool header = false,
           const std::string& ext = "") {
    if (!platform::fileexists(path)) return;
    const std::string to = renamedpath(path, oldjob, newjob);
    if (core::sametextignorecase(path, to)) return;
    moves.push_back({path, to, header, ext});
  }

  // Every target a safe, fitting name with no file of its own, and no two moves to one name.
  bool check() {
    for (std::size_t i = 0; i < moves.size(); ++i) {
      const move& m = moves[i];
      const std::string name = platform::namepart(m.to);
      if (!platform::issafefilename(name)) {
        refused.push_back("The new name " + m.to + " cannot be used as a file name.");
      } else if (name.size() > 255 || m.to.size() > 4000) {
        refused.push_back("The new name " + m.to + " is too long.");
      } else if (platform::pathexists(m.to)) {
        refused.push_back("The file " + m.to + " already exists.");
      } else {
        for (std::size_t j = 0; j < i; ++j)
          if (core::sametextignorecase(moves[j].to, m.to)) refused.push_back("Two files would be named " + m.to + ".");
      }
    }
    return refused.empty();
  }

  // The renames in order; the first that fails puts back those already done.
  platform::fileresult run() {
    for (done = 0; done < moves.size(); ++done) {
      platform::fileresult r = platform::renamefile(moves[done].from, moves[done].to);
      if (!r.ok) {
        std::string text = r.error;
        putback(text);
        return platform::fileresult::failure(text);
      }
    }
    return platform::fileresult::success();
  }

  // Undoes the renames made so far, the last first; one that cannot be undone is named.
  void putback(std::string& text) {
    while (done > 0) {
      --done;
      platform::fileresult r = platform::renamefile(moves[done].to, moves[done].from);
      if (!r.ok) text += crlf + "The file " + moves[done].to + " could not get its old name back: " + r.error;
    }
  }

  platform::fileresult refusal() const {
    std::string text = refusedtext;
    for (const auto& f : refused) text += crlf + f;
    return platform::fileresult::failure(text);
  }
};

// A renamed list's header under the new number; its kind decides which database list it is.
void renumberheaders(const renames& plan, const std::string& oldjob, const std::string& newjob, bool estimate,
                     steps& s) {
  for (const auto& m : plan.moves) {
    if (!m.header) continue;
    const settings::flag barlisting = sg.isbarlistingmode, detailing = sg.isdetailingmode,
                         estimating = sg.isestimatingmode;
    if (estimate) {
      sg.isestimatingmode = -1;
    } else {
      sg.isbarlistingmode = m.ext == ".DAT" ? -1 : 0;
      sg.isdetailingmode = m.ext == ".DET" ? -1 : 0;
    }
    renumberheader(m.to, oldjob, newjob, estimate, s);
    sg.isbarlistingmode = barlisting;
    sg.isdetailingmode = detailing;
    sg.isestimatingmode = estimating;
  }
}

const char* const releaseexts[] = {".DAT", ".DAK", ".DET", ".DEK", ".DEC", ".DEX", ".DEE", ".DEZ", ".DES"};

void planrelease(const std::string& releasenumber, const std::string& oldjob, const std::string& newjob,
                 renames& plan) {
  const std::string base = withoutextension(barlistfullpath(releasenumber));
  if (base.empty()) return;
  for (const char* ext : releaseexts) {
    const std::string e = ext;
    plan.add(base + e, oldjob, newjob, e == ".DAT" || e == ".DET", e);
  }
  // The backups go with their release, or a later release of the old number is offered them.
  const std::string n = upper(releasenumber);
  for (const char* ext : {".DEZ", ".DEX"}) plan.add(detbackfolder() + n + ext, oldjob, newjob);
  if (const drawingplace place = releasedrawingplace(n); !place.backups.empty())
    for (const char* ext : {".DWG", ".DWX", ".DWY"}) plan.add(place.backups + n + ext, oldjob, newjob);
}

// The release's drawing is copied under the new name (the old one stays), wherever the
// drawing library keeps it.
void copydrawing(const std::string& releasenumber, const std::string& oldjob, const std::string& newjob, steps& s) {
  const std::string fresh = renumbered(releasenumber, oldjob, newjob);
  if (core::sametextignorecase(fresh, releasenumber)) return;
  const drawingplace from = releasedrawingplace(releasenumber), to = releasedrawingplace(fresh);
  if (from.drawing.empty() || to.drawing.empty()) return;
  for (const std::string& ext : {std::string(".DXF"), std::string(".DWG")}) {
    const std::string a = withext(from.drawing, ext), b = withext(to.drawing, ext);
    if (!platform::fileexists(a) || core::sametextignorecase(a, b)) continue;
    if (platform::fileresult m = core::makedirectorypath(platform::folderpart(b)); !m) {
      s.note(m);
      continue;
    }
    s.note(platform::copyfile(a, b));
  }
}

void planjobfiles(const std::string& oldjob, const std::string& newjob, bool all, renames& plan) {
  const std::string data = upper(sg.datadrive + "\\TRILK97\\DATA\\");
  if (all) {
    plan.add(data + "REL\\" + oldjob + ".DOC", oldjob, newjob);
    plan.add(data + "UNITPRIC\\" + oldjob, oldjob, newjob);
    plan.add(data + "BUNDLING\\" + oldjob, oldjob, newjob);
  }
  plan.add(data + "MACROS\\" + oldjob, oldjob, newjob);
  plan.add(data + "STOCKLAP\\" + oldjob, oldjob, newjob);
}

platform::fileresult renameestimate(const std::string& oldjob, const std::string& newjob) {
  const settings::flag saved = sg.isestimatingmode;
  sg.isestimatingmode = -1;
  const std::string base = withoutextension(barlistfullpath(oldjob));
  sg.isestimatingmode = saved;
  renames plan;
  if (!base.empty())
    for (const char* ext : {".DAT", ".DAK", ".DOC", ".PRI"}) {
      const std::string e = ext;
      plan.add(base + e, oldjob, newjob, e == ".DAT", e);
    }
  planjobfiles(oldjob, newjob, false, plan);
  if (!plan.check()) return plan.refusal();
  if (platform::fileresult r = plan.run(); !r.ok) return r;
  steps s;
  renumberheaders(plan, oldjob, newjob, true, s);
  return s.result();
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
  struct hourglass {
    hourglass() { platform::ui().hourglass(true); }
    ~hourglass() { platform::ui().hourglass(false); }
  } pointer;
  if (estimating) return renameestimate(oldn, newn);

  // The releases are read before anything moves: without them the bar lists cannot be found,
  // and an empty list would be written over the job's releases.
  std::vector<releaserecord> rels(2);
  const std::string oldrel = releasefilepath(oldn), newrel = releasefilepath(newn);
  platform::fileresult read = readreleasefile(oldn, rels);
  if (!read.ok) return platform::fileresult::failure(read.error + crlf + "The job was not renumbered.");

  renames plan;
  if (!sg.iszipdatamode) plan.add(oldrel, oldn, newn);
  bool anyrelease = false;
  for (std::size_t i = 1; i < rels.size(); ++i) {
    const std::string relno = upper(rels[i].releasenumber);
    if (relno.empty()) continue;
    const std::string fresh = renumbered(relno, oldn, newn);
    if (!issafenumberforpath(relno, why) || !issafenumberforpath(fresh, why)) {
      plan.refused.push_back(why);
      continue;
    }
    if (fresh.size() > 12) plan.refused.push_back("Release Name would be too long: " + fresh);
    planrelease(relno, oldn, newn, plan);
    anyrelease = true;
  }
  if (anyrelease) planjobfiles(oldn, newn, true, plan);
  if (sg.iszipdatamode && platform::pathexists(newrel + ".zip"))
    plan.refused.push_back("The file " + newrel + ".zip already exists.");
  if (!plan.refused.empty() || !plan.check()) return plan.refusal();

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
  std::vector<std::string> oldrelnos;
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (!core::isblanktext(rels[i].releasenumber)) {
      oldrelnos.push_back(upper(rels[i].releasenumber));
      rels[i].releasenumber = renumbered(oldrelnos.back(), oldn, newn);
    }

  if (platform::fileresult r = plan.run(); !r.ok)
    return platform::fileresult::failure(r.error + crlf + "The job was left under its old number.");
  // The release file under the new number; when it cannot be written, every file goes back
  // and the job stays whole under the old one.
  platform::fileresult written = writereleasefile(newn, rels);
  if (!written.ok) {
    std::string text = written.error;
    plan.putback(text);
    return platform::fileresult::failure(text + crlf + "The job was left under its old number.");
  }
  steps s;
  renumberheaders(plan, oldn, newn, false, s);
  for (const std::string& relno : oldrelnos) copydrawing(relno, oldn, newn, s);
  // The old archive goes only once the releases are safe under the new number.
  if (sg.iszipdatamode && platform::fileexists(newrel + ".zip")) deletefileretry(oldrel + ".zip");
  return s.result();
}

drawingplace drawingplacefromprefs(const std::string& releasenumber) {
  std::string folder;
  settings::flag perjob = 0;
  settings::getcaddrawingfolderparm(folder, perjob);
  // The drawing library's own default when the preferences name no folder on a drive.
  if (folder.find(':') == std::string::npos) folder = "C:\\TRILK97\\DATA\\CADDWGS\\";
  drawingplace p;
  p.backups = folder + "BACKDWG\\";
  const std::string n = upper(releasenumber);
  std::string own = folder;
  if (perjob && n.find('-') != std::string::npos) {
    const std::string job = core::trimvariant(jobnumberfromname(n));
    if (!job.empty() && job.find_first_of("\\/:.") == std::string::npos) own += job + "\\";
  }
  p.drawing = own + n + ".DXF";
  return p;
}

std::vector<std::string> releasefilesondisk(const std::string& releasenumber) {
  std::vector<std::string> out;
  std::string why;
  if (!issafenumberforpath(releasenumber, why)) return out;
  for (const auto& [from, to] : releasefilepairs(releasenumber, releasenumber)) out.push_back(from);
  return out;
}

platform::fileresult renamereleasefiles(const std::string& oldrelease, const std::string& newrelease,
                                        std::vector<std::string>* moved) {
  std::string why;
  if (!issafenumberforpath(oldrelease, why) || !issafenumberforpath(newrelease, why))
    return platform::fileresult::failure(why);
  if (moved) moved->clear();
  if (core::sametextignorecase(upper(oldrelease), upper(newrelease))) return platform::fileresult::success();
  renames plan;
  plan.refusedtext = "Release " + upper(oldrelease) + " was not renamed; no file was renamed:";
  for (const auto& [from, to] : releasefilepairs(oldrelease, newrelease)) plan.addpair(from, to);
  if (!plan.check()) return plan.refusal();
  for (const auto& m : plan.moves)
    if (platform::fileresult f = core::makedirectorypath(platform::folderpart(m.to)); !f)
      return platform::fileresult::failure(plan.refusedtext + crlf + f.error);
  if (platform::fileresult r = plan.run(); !r.ok)
    return platform::fileresult::failure(r.error + crlf + "Release " + upper(oldrelease) + " kept its number.");
  if (moved)
    for (const auto& m : plan.moves) moved->push_back(m.from);
  return platform::fileresult::success();
}

platform::fileresult setheaderreleasenumber(const std::string& path, const std::string& number) {
  constexpr std::size_t releaseat = 2000;
  if (sg.isviewonly || !platform::fileexists(path)) return platform::fileresult::success();
  std::string bytes;
  if (platform::fileresult r = platform::readall(path, bytes); !r.ok) return r;
  if (bytes.size() < releaseat + releaserecordsize) return platform::fileresult::success();
  releaserecord rel = unpackreleaserecord(bytes, releaseat);
  if (core::sametextignorecase(core::trimvariant(rel.releasenumber), core::trimvariant(number)))
    return platform::fileresult::success();
  rel.releasenumber = core::padright(upper(number), 12);
  bytes.replace(releaseat, releaserecordsize, packreleaserecord(rel));
  return platform::writeall(path, bytes);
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
  const std::string n = upper(releasenumber);
  bool done = deletefilestodeleted(sg.datadrive + "\\TRILK97\\DATA\\BARLISTS\\" + n + ".*");
  if (!deletefilestodeleted(detbackfolder() + n + ".*")) done = false;
  const drawingplace place = releasedrawingplace(n);
  if (!place.backups.empty())
    for (const char* ext : {".DWG", ".DWX", ".DWY"})
      if (platform::fileexists(place.backups + n + ext) && !deletefilestodeleted(place.backups + n + ext)) done = false;
  return done;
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
