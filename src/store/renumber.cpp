// Job renumbering, deletion of job, estimate and release files, and bar line range removal.
#include "store/renumber.h"

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"
#include "store/archive.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/moves/moves.h"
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

// A list file's header (its job record at 200, its release record at 2000) changed in its
// bytes, the rest of the file byte for byte; a file too short to hold a header is left alone.
constexpr std::size_t joboffset = 200, releaseoffset = 2000;
void patchheader(std::string& bytes, const std::function<void(jobrecord&, releaserecord&)>& change) {
  if (bytes.size() < releaseoffset + releaserecordsize) return;
  jobrecord job = unpackjobrecord(bytes, joboffset), was = job;
  releaserecord rel = unpackreleaserecord(bytes, releaseoffset);
  change(job, rel);
  if (packjobrecord(job) != packjobrecord(was)) bytes.replace(joboffset, jobrecordsize, packjobrecord(job));
  bytes.replace(releaseoffset, releaserecordsize, packreleaserecord(rel));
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

  // The renames as steps of the move: a list whose header names the job is written under the
  // new name with its header changed, and the old one goes; every other file is renamed.
  platform::fileresult tomove(store::move& m, const std::function<void(jobrecord&, releaserecord&)>& change) const {
    for (const auto& mv : moves) {
      if (!mv.header) {
        m.shift(mv.from, mv.to);
        continue;
      }
      std::string bytes;
      if (platform::fileresult r = platform::readall(mv.from, bytes); !r) return r;
      // The old list goes only while it holds what its new copy was made from.
      const std::string asread = store::move::digest(bytes);
      patchheader(bytes, change);
      m.replace(mv.to, std::move(bytes));
      m.remove(mv.from, asread);
    }
    return platform::fileresult::success();
  }

  platform::fileresult refusal() const {
    std::string text = refusedtext;
    for (const auto& f : refused) text += crlf + f;
    return platform::fileresult::failure(text);
  }
};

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

// The release's drawing moves to the new name, wherever the drawing library keeps it.
void plandrawing(const std::string& releasenumber, const std::string& oldjob, const std::string& newjob,
                 renames& plan) {
  const std::string fresh = renumbered(releasenumber, oldjob, newjob);
  if (core::sametextignorecase(fresh, releasenumber)) return;
  const drawingplace from = releasedrawingplace(releasenumber), to = releasedrawingplace(fresh);
  if (from.drawing.empty() || to.drawing.empty()) return;
  for (const std::string& ext : {std::string(".DXF"), std::string(".DWG")}) {
    const std::string a = withext(from.drawing, ext), b = withext(to.drawing, ext);
    if (platform::fileexists(a) && !core::sametextignorecase(a, b)) plan.addpair(a, b);
  }
}

bool mirroron() { return storehooks.isedbon() && !sg.isedbreadfromflatfiles; }
// The record files are written too: the mirror is off, or dual write keeps them.
bool fileswritten() { return !storehooks.isedbon() || sg.isedbdualwrite; }

// The jobs file with the job's record under the new number (every other byte kept); empty
// when the file is not there or zipped.
std::string jobsfilerenumbered(const std::string& oldjob, const std::string& newjob, const std::string& path) {
  std::string bytes;
  if (sg.iszipdatamode || !platform::fileexists(path) || !platform::readall(path, bytes).ok) return "";
  bool changed = false;
  for (std::size_t at = 0; at + jobrecordsize <= bytes.size(); at += jobrecordsize)
    if (upper(bytes.substr(at, 8)) == oldjob) {
      bytes.replace(at, 8, core::padright(newjob, 8));
      changed = true;
    }
  return changed ? bytes : "";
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

platform::fileresult renameestimate(const std::string& oldjob, const std::string& newjob, bool withjobsfile) {
  const settings::flag saved = sg.isestimatingmode;
  sg.isestimatingmode = -1;
  const std::string base = withoutextension(barlistfullpath(oldjob));
  const std::string jobspath = jobfilepath(sg.datadrive);
  sg.isestimatingmode = saved;
  renames plan;
  if (!base.empty())
    for (const char* ext : {".DAT", ".DAK", ".DOC", ".PRI"}) {
      const std::string e = ext;
      plan.add(base + e, oldjob, newjob, e == ".DAT", e);
    }
  planjobfiles(oldjob, newjob, false, plan);
  if (!plan.check()) return plan.refusal();
  move m("Renumber estimate " + oldjob + " to " + newjob);
  if (platform::fileresult r = plan.tomove(m, [&](jobrecord& j, releaserecord& r) {
        j.jobnumber = newjob;
        r.releasenumber = newjob;
      });
      !r)
    return r;
  if (withjobsfile && fileswritten())
    if (std::string bytes = jobsfilerenumbered(oldjob, newjob, jobspath); !bytes.empty())
      m.replace(jobspath, std::move(bytes));
  if (mirroron()) {
    rowmove rows;
    rows.estimate = true;
    rows.oldjob = oldjob;
    rows.newjob = newjob;
    rows.releases.emplace_back(oldjob, newjob);
    m.rows(rows);
  }
  return m.run();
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

platform::fileresult renumberjobfiles(bool estimating, const std::string& oldjob, const std::string& newjob,
                                      bool withjobsfile) {
  const std::string oldn = upper(oldjob), newn = upper(newjob);
  std::string why;
  if (!issafenumberforpath(oldn, why) || !issafenumberforpath(newn, why)) return platform::fileresult::failure(why);
  if (oldn == newn) return platform::fileresult::success();
  struct hourglass {
    hourglass() { platform::ui().hourglass(true); }
    ~hourglass() { platform::ui().hourglass(false); }
  } pointer;
  if (estimating) return renameestimate(oldn, newn, withjobsfile);

  // The releases are read before anything moves: without them the bar lists cannot be found,
  // and an empty list would be written over the job's releases.
  std::vector<releaserecord> rels(2);
  const std::string oldrel = releasefilepath(oldn), newrel = releasefilepath(newn);
  platform::fileresult read = readreleasefile(oldn, rels);
  if (!read.ok) return platform::fileresult::failure(read.error + crlf + "The job was not renumbered.");

  renames plan;
  const bool relwritten = fileswritten() && !sg.iszipdatamode;
  // The release file is written under the new number in the move; a file of the new number
  // (another job's releases, or what a failed renumber left) is never written over.
  if (!sg.iszipdatamode && !relwritten) plan.add(oldrel, oldn, newn);
  if (platform::pathexists(newrel)) plan.refused.push_back("The file " + newrel + " already exists.");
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
    plandrawing(relno, oldn, newn, plan);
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
  rowmove rows;
  rows.oldjob = oldn;
  rows.newjob = newn;
  const bool neworders =
      ordermatch &&
      platform::msgbox("Release(s) found in this job with their Order # matching the OLD Job #." + crlf + crlf +
                           "Change the Order # of matching release(s) to match the NEW Job #?" + crlf + crlf,
                       platform::yesno, "Change Matching Order # to New Job number?") == platform::resyes;
  for (std::size_t i = 1; i < rels.size(); ++i) {
    if (core::isblanktext(rels[i].releasenumber)) continue;
    const std::string was = upper(rels[i].releasenumber);
    rels[i].releasenumber = renumbered(was, oldn, newn);
    // The record names its job (one read from the database comes without it), or, where the
    // releases screen put a short release number there, its release: either follows.
    if (const std::string job = upper(rels[i].jobnumber); job.empty() || job == oldn)
      rels[i].jobnumber = newn;
    else if (job == was && upper(rels[i].releasenumber).size() <= 8)
      rels[i].jobnumber = upper(rels[i].releasenumber);
    rows.releases.emplace_back(was, upper(rels[i].releasenumber));
    if (neworders && core::sametextignorecase(core::trimvariant(rels[i].orderno), oldn)) {
      rows.ordernos.push_back({upper(rels[i].releasenumber), upper(rels[i].orderno), newn});
      rels[i].orderno = newn;
    }
  }

  move m("Renumber job " + oldn + " to " + newn);
  if (platform::fileresult r = plan.tomove(m, [&](jobrecord& j, releaserecord& r) {
        j.jobnumber = renumbered(j.jobnumber, oldn, newn);
        const std::string was = upper(r.releasenumber), first = upper(r.jobnumber);
        r.releasenumber = renumbered(r.releasenumber, oldn, newn);
        if (first == oldn)
          r.jobnumber = newn;
        else if (!first.empty() && first == was && upper(r.releasenumber).size() <= 8)
          r.jobnumber = upper(r.releasenumber);
      });
      !r)
    return platform::fileresult::failure(r.error + crlf + "The job was not renumbered.");
  if (relwritten) {
    std::string bytes;
    normalisereleasearray(rels);
    for (std::size_t i = 1; i < rels.size(); ++i) bytes += packreleaserecord(rels[i]);
    if (platform::fileexists(oldrel)) m.remove(oldrel);
    m.replace(newrel, std::move(bytes));
  }
  if (withjobsfile && fileswritten())
    if (const std::string jobspath = jobfilepath(sg.datadrive);
        !m.plans(jobspath))
      if (std::string bytes = jobsfilerenumbered(oldn, newn, jobspath); !bytes.empty())
        m.replace(jobspath, std::move(bytes));
  if (storehooks.isedbon()) m.rows(rows);
  if (platform::fileresult r = m.run(); !r)
    return platform::fileresult::failure(r.error + crlf + "The job was left under its old number.");
  // In zipped-data mode the release file is its archive, written once the files are moved;
  // the old archive goes only once the releases are safe under the new number.
  if (sg.iszipdatamode) {
    if (platform::fileresult w = writereleasefile(newn, rels); !w)
      return platform::fileresult::failure(w.error + crlf + "The releases of job " + oldn +
                                           " are still in " + oldrel + ".zip.");
    if (platform::fileexists(newrel + ".zip")) deletefileretry(oldrel + ".zip");
  }
  return platform::fileresult::success();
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

platform::fileresult planreleaserename(const std::string& oldrelease, const std::string& newrelease, move& m,
                                        std::vector<std::string>* moved) {
  std::string why;
  if (!issafenumberforpath(oldrelease, why) || !issafenumberforpath(newrelease, why))
    return platform::fileresult::failure(why);
  if (moved) moved->clear();
  if (core::sametextignorecase(upper(oldrelease), upper(newrelease))) return platform::fileresult::success();
  renames plan;
  plan.refusedtext = "Release " + upper(oldrelease) + " was not renamed; no file was renamed:";
  const std::string lists = upper(folderfrompath(barlistfullpath(upper(oldrelease))));
  for (const auto& [from, to] : releasefilepairs(oldrelease, newrelease)) {
    plan.addpair(from, to);
    // The release's own lists name it in their headers.
    const std::string up = upper(from);
    if (!lists.empty() && up.compare(0, lists.size(), lists) == 0 &&
        (up.size() > 4 && (up.substr(up.size() - 4) == ".DAT" || up.substr(up.size() - 4) == ".DET")))
      plan.moves.back().header = true;
  }
  if (!plan.check()) return plan.refusal();
  const std::string newno = upper(newrelease);
  if (platform::fileresult r = plan.tomove(m, [&](jobrecord&, releaserecord& r) {
        r.releasenumber = core::padright(newno, 12);
      });
      !r)
    return r;
  if (moved)
    for (const auto& mv : plan.moves) moved->push_back(mv.from);
  return platform::fileresult::success();
}

platform::fileresult renamereleasefiles(const std::string& oldrelease, const std::string& newrelease,
                                        std::vector<std::string>* moved) {
  move m("Rename release " + upper(oldrelease) + " to " + upper(newrelease));
  if (platform::fileresult r = planreleaserename(oldrelease, newrelease, m, moved); !r) return r;
  if (platform::fileresult r = m.run(); !r) {
    if (moved) moved->clear();
    return platform::fileresult::failure(r.error + crlf + "Release " + upper(oldrelease) + " kept its number.");
  }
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

namespace {

// The file goes in the move. Where the site keeps copies of deleted data files it goes into
// DELETED\ (the same place under it) instead, over an older copy there: a rename, so the
// delete needs no room and nothing is copied twice.
void plandeletedfile(const std::string& path, move& m) {
  const std::string data = upper(sg.datadrive + "\\TRILK97\\DATA\\");
  const std::string p = upper(path);
  if (m.plans(p)) return;
  if (sg.parmsline407 && p.compare(0, data.size(), data) == 0) {
    const std::string kept = data + "DELETED\\" + p.substr(data.size());
    if (platform::fileexists(kept)) m.remove(kept);
    m.shift(p, kept);
    return;
  }
  m.remove(p);
}

void plandeletedpattern(const std::string& pattern, move& m) {
  const std::string folder = platform::folderpart(pattern) + "\\";
  for (const std::string& name : platform::listfiles(pattern))
    if (platform::fileexists(folder + name)) plandeletedfile(folder + name, m);
}

// The release's copies in every detailer's archived folder (on the archive drive).
void plandetailerarchives(const std::string& releasenumber, move& m) {
  if (core::isblanktext(sg.archivefolder)) return;
  const std::string list = sg.archivefolder + "\\barlists\\detailer.txt";
  std::vector<std::string> lines;
  if (!platform::fileexists(list) || !platform::readlines(list, lines).ok) return;
  for (const std::string& raw : lines) {
    const std::string line = core::trimvariant(raw);
    if (line.size() <= 10) continue;
    const std::string detailer = core::trimvariant(line.substr(0, 8));
    if (!platform::issafefilename(detailer)) continue;
    const std::string folder = upper(sg.archivefolder + "\\BARLISTS\\" + detailer + "\\archived\\");
    for (const std::string& name : platform::listfiles(folder + upper(releasenumber) + ".*"))
      if (const std::string p = folder + core::ucase(name); platform::fileexists(p) && !m.plans(p)) m.remove(p);
  }
}

// The archive drive's letter as a move names it, when it is another drive than the data drive.
void declarearchivedrive(move& m) {
  const std::string letter = upper(core::leftbounded(core::trimvariant(sg.archivefolder), 2));
  if (letter.size() == 2 && letter[1] == ':' && !core::sametextignorecase(letter, upper(sg.datadrive)))
    m.drive(letter, "ARCHIVE");
}

// The jobs file of the mode without the job's record, as the file stands now, as a step of the
// move (where it is written as plain bytes); refused when the file is there but cannot be read.
platform::fileresult planjobsfilewithout(const std::string& job, bool withjobsfile, move& m) {
  if (!withjobsfile) return platform::fileresult::success();
  std::vector<jobrecord> list(2), none(2);
  const std::string jobspath = jobfilepath(sg.datadrive);
  // What the file holds when it is read: the move refuses it once someone saved it since.
  std::string asread, raw;
  if (!platform::pathexists(jobspath)) asread = move::nofile();
  else if (platform::readall(jobspath, raw)) asread = move::digest(raw);
  if (!readjobfile(list) && (platform::fileexists(jobspath) || platform::fileexists(jobspath + ".zip")))
    return platform::fileresult::failure("The jobs file " + jobspath + " could not be read; nothing was deleted.");
  movejobtoarchivelist(job, list, none, true);
  std::string path, bytes;
  if (jobfilebytes(list, path, bytes)) {
    if (core::sametextignorecase(path, jobspath) && !asread.empty()) m.replace(path, std::move(bytes), asread);
    else m.replace(path, std::move(bytes));
  }
  return platform::fileresult::success();
}

// A failed delete's text for a caller that answers only yes or no.
bool saidwhennotdone(const platform::fileresult& r, const std::string& what) {
  if (r) return true;
  platform::msgbox(what + " were not deleted." + crlf + crlf + r.error, platform::okonly + platform::exclamation,
                   "Files Not Deleted");
  return false;
}

}  // namespace

rowmove jobrowsout(const std::string& jobnumber, const std::vector<releaserecord>& rels, bool withjobrow) {
  const std::string code = freshhiddencode(), job = upper(jobnumber);
  rowmove rows;
  if (withjobrow) {
    rows.oldjob = job;
    rows.newjob = hiddenrowname(code, job);
  }
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (const std::string relno = upper(rels[i].releasenumber); !relno.empty())
      rows.releases.emplace_back(relno, hiddenrowname(code, relno));
  return rows;
}

platform::fileresult planreleasedelete(const std::string& releasenumber, move& m) {
  std::string why;
  if (!issafenumberforpath(releasenumber, why)) return platform::fileresult::failure(why);
  for (const std::string& path : releasefilesondisk(releasenumber)) plandeletedfile(path, m);
  return platform::fileresult::success();
}

bool releasefileasitstands(const std::string& jobnumber, std::vector<releaserecord>& rels, std::string& asread) {
  std::string path, bytes;
  if (!releasefilebytes(jobnumber, std::vector<releaserecord>(1), path, bytes)) return false;
  rels.assign(1, releaserecord{});
  if (!platform::pathexists(path)) {
    asread = move::nofile();
    return true;
  }
  if (!platform::readall(path, bytes)) return false;
  asread = move::digest(bytes);
  const std::size_t count = bytes.size() / releaserecordsize;
  rels.assign((count < 1 ? 1 : count) + 1, releaserecord{});
  for (std::size_t i = 1; i <= count; ++i) rels[i] = unpackreleaserecord(bytes, (i - 1) * releaserecordsize);
  normalisereleasearray(rels);
  return true;
}

std::size_t releaseindex(const std::vector<releaserecord>& rels, const std::string& releasenumber) {
  const std::string n = upper(releasenumber);
  if (n.empty()) return 0;
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (upper(rels[i].releasenumber) == n) return i;
  return 0;
}

platform::fileresult deleterelease(const std::string& jobnumber, const std::string& releasenumber, bool& listinmove) {
  listinmove = false;
  const std::string n = upper(releasenumber);
  move m("Delete release " + n);
  if (platform::fileresult r = planreleasedelete(n, m); !r) return r;
  // The release file as it stands, without this release: what another workstation added or
  // saved there since this one read it stays, and the move refuses a save made after this read.
  std::vector<releaserecord> rels;
  std::string asread, path, bytes;
  if (!jobnumber.empty() && releasefileasitstands(jobnumber, rels, asread)) {
    listinmove = true;
    if (const std::size_t at = releaseindex(rels, n); at > 0) {
      rels.erase(rels.begin() + static_cast<std::ptrdiff_t>(at));
      if (releasefilebytes(jobnumber, rels, path, bytes)) m.replace(path, std::move(bytes), asread);
    }
  }
  // The database's lines and row of the release go out of sight in the same move, so that the
  // release is listed, and opens with its lines, exactly while its files are there.
  if (storehooks.isedbon()) {
    rowmove rows;
    rows.releases.emplace_back(n, hiddenrowname(freshhiddencode(), n));
    m.rows(rows);
  }
  platform::fileresult r = m.run();
  if (!r) listinmove = false;
  return r;
}

bool deleteestimatefiles(const std::string& number, bool withjobsfile) {
  std::string why;
  if (!issafenumberforpath(number, why)) return false;
  const std::string n = upper(number);
  move m("Delete estimate " + n);
  plandeletedpattern(upper(sg.datadrive + "\\TRILK97\\DATA\\ESTIMATE\\") + n + ".*", m);
  if (platform::fileresult r = planjobsfilewithout(n, withjobsfile, m); !r)
    return saidwhennotdone(r, "The files of estimate " + n);
  // The estimate's lines, and with the jobs file its row in the estimating jobs list, go out of
  // the database in the same move.
  if (storehooks.isedbon()) {
    const std::string code = freshhiddencode();
    rowmove rows;
    rows.estimate = true;
    rows.releases.emplace_back(n, hiddenrowname(code, n));
    if (withjobsfile) {
      rows.oldjob = n;
      rows.newjob = hiddenrowname(code, n);
    }
    m.rows(rows);
  }
  return saidwhennotdone(m.run(), "The files of estimate " + n);
}

bool deletereleasefiles(const std::string& releasenumber) {
  std::string why;
  if (!issafenumberforpath(releasenumber, why)) return false;
  const std::string n = upper(releasenumber);
  move m("Delete release " + n);
  platform::fileresult r = planreleasedelete(n, m);
  if (r) r = m.run();
  return saidwhennotdone(r, "The files of release " + n);
}

platform::fileresult deletejobfiles(const std::string& jobnumber, bool includedetailers, bool withjobsfile) {
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) return platform::fileresult::failure(why);
  const std::string job = upper(jobnumber);
  std::vector<releaserecord> rels(2);
  // Without the releases their bar lists cannot be found; deleting the release file alone
  // would leave them behind, to come back under a later job of the same number.
  if (platform::fileresult r = readreleasefile(job, rels); !r) return r;
  move m("Delete job " + job);
  for (std::size_t i = 1; i < rels.size(); ++i) {
    const std::string relno = upper(rels[i].releasenumber);
    // A number that is no file name has no files.
    if (relno.empty() || !issafenumberforpath(relno, why)) continue;
    if (platform::fileresult r = planreleasedelete(relno, m); !r) return r;
    if (includedetailers) plandetailerarchives(relno, m);
  }
  if (includedetailers) declarearchivedrive(m);
  plandeletedpattern(upper(sg.datadrive + "\\TRILK97\\DATA\\REL\\") + job + ".*", m);
  // The jobs file without the job, as it stands now, is a step of the same move: the job is
  // listed exactly while its release file is there.
  if (platform::fileresult r = planjobsfilewithout(job, withjobsfile, m); !r) return r;
  // The database's rows of the job go out of sight with its files: its releases' lines and
  // rows and, with the jobs file, its own row.
  if (storehooks.isedbon()) m.rows(jobrowsout(job, rels, withjobsfile));
  return m.run();
}

bool deletejobreleasefiles(const std::string& jobnumber, bool includedetailers) {
  std::string why;
  if (!issafenumberforpath(jobnumber, why)) return false;
  return saidwhennotdone(deletejobfiles(jobnumber, includedetailers), "The files of job " + upper(jobnumber));
}

void deletefromdetailerarchives(const std::string& releasenumber) {
  if (core::isblanktext(sg.archivefolder)) return;
  std::string why;
  if (!issafenumberforpath(releasenumber, why)) return;
  move m("Delete release " + upper(releasenumber) + " from the detailers' archives");
  plandetailerarchives(releasenumber, m);
  declarearchivedrive(m);
  (void)saidwhennotdone(m.run(), "The archived copies of release " + upper(releasenumber));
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
