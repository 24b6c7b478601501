// The drives' roles: a journal's paths as this workstation names them, held to the program's folders.
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/keyeddigest.h"
#include "platform/paths.h"
#include "settings/remembered.h"
#include "store/moves/movesparts.h"
#include "store/renumber.h"

namespace store::moveparts {

std::string journal::roleof(const std::string& path) const {
  const std::string l = upper(letterof(path));
  if (l == dataletter()) return datarole;
  for (const auto& [role, letter] : drives)
    if (upper(letter) == l) return role;
  return "";
}

const std::vector<std::string>& journal::ownfolders(const std::string& role) const {
  std::vector<std::string>& own = role == datarole ? dataownfolders_ : archiveownfolders_;
  if (!own.empty()) return own;
  // The data drive holds the program's data tree and the drawing folders the preferences put
  // on it; the archive drive the same tree, the detailers' archives and the drawing folders
  // as they are copied there (their path less its drive).
  own = {"\\TRILK97\\DATA\\"};
  if (role != datarole) own.push_back("\\BARLISTS\\");
  std::string cad;
  settings::flag perjob = 0;
  settings::getcaddrawingfolderparm(cad, perjob);
  for (std::string f : {cad, platform::folderpart(releasedrawingplace("X").drawing)}) {
    if (f.find(':') == std::string::npos) continue;
    if (role == datarole && upper(letterof(f)) != dataletter()) continue;
    // As the drives fold it, so that a path is judged inside it exactly when the file is.
    // (A drive's own folder is no folder of the program's.)
    if (std::string canon; !platform::canonicalpath(f, canon) || canon.size() <= 3) continue;
    else f = canon.substr(2) + "\\";
    own.push_back(f);
  }
  return own;
}

std::string journal::floorof(const std::string& path) const {
  const std::string role = roleof(path), rest = drivefree(path), letter = upper(letterof(path));
  if (role == datarole || role == "ARCHIVE")
    for (const std::string& f : ownfolders(role))
      if (platform::pathwithin(rest, f)) return letter + f.substr(0, f.size() - 1);
  return letter + "\\";
}

std::string drivewords(const std::string& role, const std::string& letter) {
  if (role == "ARCHIVE") return "the archive drive " + letter;
  if (role == "STICK") return "the USB drive " + letter;
  return "the drive " + letter + " (" + role + ")";
}

bool journal::formertold(const std::string& letter, std::size_t count) const {
  const std::string data = dataletter();
  const auto on = [](const std::string& p, const std::string& l) { return !p.empty() && upper(letterof(p)) == upper(l); };
  // Only what stands on the drive tells it: a file a made step put there, or one a step not made
  // yet finds there as the move found it. That nothing stands where a step took a file away
  // tells nothing, since any blank disk shows that; that something stands there says it is
  // another disk (a copy across drives cut between its copy and its removal is held too: no
  // disk can tell it from another holding the file as it was).
  bool made = false, told = false;
  for (std::size_t k = 0; k < count && k < steps.size(); ++k) {
    const move::step& s = steps[k];
    if (s.kind == 'D' || !(on(s.a, letter) || on(s.b, letter))) continue;
    // Whether the step was made, as the data drive (which holds the journal) tells it.
    bool wasmade = false;
    if (s.kind == 'F' && on(s.b, data)) wasmade = holds(s.b, s.put);
    else if (s.kind == 'F' && on(s.a, data)) wasmade = standsat(s.a) == standing::nothing;
    else if (s.kind == 'W') wasmade = s.put != s.had && standsat(steppath(folder, k, ".NEW")) == standing::nothing &&
                                       platform::folderexists(folder);
    else if (s.kind == 'R') wasmade = holds(steppath(folder, k, ".OLD"), s.had);
    if (!wasmade) {
      if (on(s.a, letter) && s.had != nothing && holds(s.a, s.had)) told = true;
      continue;
    }
    made = true;
    // What the drive shows of it: a step made whose change is not on it says it is another disk.
    bool contradicts = false;
    if (s.kind == 'F' && on(s.b, letter)) told = told || holds(s.b, s.put), contradicts = !holds(s.b, s.put);
    else if (s.kind == 'F') contradicts = standsat(s.a) != standing::nothing;
    else if (s.kind == 'W') told = told || holds(s.a, s.put), contradicts = !holds(s.a, s.put);
    else if (s.kind == 'R') contradicts = standsat(s.a) != standing::nothing;
    if (contradicts) return false;
  }
  // A drive the move made nothing on yet holds nothing of it to put back.
  return !made || told;
}

// The letter this workstation reaches the role under, as the put-back does (nothing when it maps none).
std::string letterfor(const journal& j, const std::string& role) {
  std::string letter, why;
  return j.mapped(role, letter, why) == journal::pathis::good ? letter : std::string();
}

platform::fileresult journal::drivesthere(std::size_t count) const {
  const auto notthere = [](const std::string& role, const std::string& letter) {
    return platform::fileresult::failure(
        "It cannot be put back while " + drivewords(role, letter) + " is not connected (or is another drive than "
        "the one the move was made on): nothing was changed. Connect " + drivewords(role, letter) +
        ", then start TrilkCAD again or try again.");
  };
  // Every drive the move names carries the mark the move wrote on it, or it is not the drive.
  std::set<std::string> roles;
  for (const auto& [role, letter] : drives) roles.insert(role);
  if (ownmarks.count(datarole) || marks.count(datarole)) roles.insert(datarole);
  for (const std::string& role : roles) {
    const std::string letter = role == datarole ? dataletter() : letterfor(*this, role);
    if (letter.empty() || !driveconnected(letter)) return notthere(role, letter);
    std::string mark;
    if (const auto o = ownmarks.find(role); o != ownmarks.end()) mark = o->second;
    else if (const auto m = marks.find(role); m != marks.end()) mark = m->second;
    if (!mark.empty()) {
      std::string carries;
      const std::string p = markpath(role, letter, id);
      if (!linkontheway(platform::folderpart(p)).empty() || !readplain(p, carries) ||
          !platform::sameinfull(carries, markbytes(role, mark)))
        return notthere(role, letter);
      continue;
    }
    if (role == datarole) continue;  // the journal lies on it
    // A journal of the former version wrote no mark: its drive is the one that version knew it
    // by (the same device and folder number, where this workstation recorded them) and on which
    // every step the data drive shows made stands made; another disk of its kind holds none.
    if (const auto id = formerids.find(role); id != formerids.end() && id->second != formeridentity(letter))
      return notthere(role, letter);
    if (!formertold(letter, count)) return notthere(role, letter);
  }
  return platform::fileresult::success();
}

std::string journal::markbytes(const std::string& role, const std::string& mark) const {
  if (format < 5) return mark;
  return mark + "\t" + sealof("MARK\t" + id + "\t" + role, mark);
}

namespace {
// A mark is written as a step writes its file: never through a link on its way, never over
// anything that stands at its name (another move's mark, a file of anyone's), whole under a
// name of its own first and then given its name by a rename that replaces nothing.
platform::fileresult writemark(const std::string& p, const std::string& bytes) {
  const std::string folder = platform::folderpart(p), staged = p.substr(0, p.size() - 4) + ".MRW";
  const auto linked = [&]() -> platform::fileresult {
    if (const std::string l = linkontheway(folder); !l.empty())
      return platform::fileresult::failure("The folder " + l + " is a link, which a move does not write its mark through.");
    return platform::fileresult::success();
  };
  if (platform::fileresult l = linked(); !l) return l;
  if (platform::fileresult m = makefoldersdurable(folder); !m) return m;
  if (platform::fileresult l = linked(); !l) return l;
  for (const std::string& at : {p, staged})
    if (standsat(at) != standing::nothing) return platform::fileresult::failure("The file " + at + " already exists.");
  if (platform::fileresult w = writecounted(staged, bytes); !w) return w;
  if (platform::fileresult r = platform::renamefresh(staged, p); !r) {
    (void)platform::deletefile(staged);
    return r;
  }
  return platform::syncfolder(folder);
}
}  // namespace

// The data drive's mark first: a kill before it leaves no mark anywhere.
platform::fileresult journal::writemarks() {
  std::vector<std::string> roles;
  if (ownmarks.count(datarole)) roles.push_back(datarole);
  for (const auto& [role, mark] : ownmarks)
    if (role != datarole) roles.push_back(role);
  for (const std::string& role : roles) {
    const std::string letter = role == datarole ? dataletter() : own[role];
    const std::string p = markpath(role, letter, id);
    if (movetrial.beforeown) movetrial.beforeown(p, true);
    if (platform::fileresult w = writemark(p, markbytes(role, ownmarks[role])); !w) return w;
  }
  return platform::fileresult::success();
}

// The data drive's mark last, and only once every other drive's is gone: a kill before it (or a
// drive away) leaves the record and that mark, by which the next start knows the move's other
// marks are still to clear. A write of a mark killed midway leaves its temporary beside it:
// each mark's folder is swept of this workstation's dead ones, and of the mark's own staging.
bool journal::removemarks() const {
  std::map<std::string, std::string> each = marks;
  for (const auto& [role, mark] : ownmarks) each[role] = mark;
  std::vector<std::pair<std::string, std::string>> order;
  for (const auto& [role, mark] : each)
    if (role != datarole) order.emplace_back(role, mark);
  if (const auto data = each.find(datarole); data != each.end()) order.emplace_back(*data);
  bool gone = true;
  for (const auto& [role, mark] : order) {
    const std::string letter = role == datarole ? dataletter() : letterfor(*this, role);
    if (letter.empty()) continue;
    if (role == datarole && !gone) break;
    if (!driveconnected(letter)) {
      gone = false;
      continue;
    }
    const std::string p = markpath(role, letter, id), folder = platform::folderpart(p);
    if (!linkontheway(folder).empty()) continue;
    if (platform::folderexists(folder)) platform::removestaletemporaryfiles(folder);
    const std::string bytes = markbytes(role, mark), staged = p.substr(0, p.size() - 4) + ".MRW";
    if (std::string carries; readplain(staged, carries) && platform::sameinfull(carries, bytes))
      (void)platform::deletefile(staged);
    if (std::string carries; !readplain(p, carries) || !platform::sameinfull(carries, bytes)) continue;
    if (movetrial.beforeown) movetrial.beforeown(p, false);
    if (!platform::deletefile(p)) {
      gone = false;
      continue;
    }
    // A stick keeps no program folder of its own once no move holds a mark there.
    // (Only an empty folder goes.)
    if (role == "STICK" && platform::deletefolder(folder)) (void)platform::deletefolder(platform::folderpart(folder));
    (void)platform::syncfolder(letter + "\\");
    (void)platform::syncfolder(folder);
  }
  return gone;
}

journal::pathis journal::mapped(const std::string& role, std::string& letter, std::string& why) const {
  if (role == datarole) {
    letter = dataletter();
    return pathis::good;
  }
  const std::string setting =
      role == "ARCHIVE" && !core::isblanktext(settings::gs.archivefolder) ? upper(settings::gs.archivefolder).substr(0, 2) : "";
  // Never a letter the journal states, nor a drive found by a mark alone: anyone can write both.
  if (const auto it = own.find(role); it != own.end()) {
    letter = it->second;
  } else if (!setting.empty()) {
    letter = setting;
  }
  if (!letter.empty()) {
    // A role besides the data drive never stands for the data drive itself, whose own files
    // are the DATA role's, held to the program's folders.
    if (letter == dataletter()) {
      why = "The move maps its drive " + role + " onto the data drive " + letter + ", which a put-back refuses.";
      return pathis::refused;
    }
    return pathis::good;
  }
  if (core::sametextignorecase(host, hostname())) {
    why = "The move names a drive by its role " + role + ", of which this workstation, which the journal names "
          "as its writer, recorded nothing for this move.";
    if (!refusedrecord.empty())
      why += " The record " + refusedrecord + " of the version before is not read for it: such a record is read "
             "only for a journal of that version that stood here before this version first ran.";
    return pathis::refused;
  }
  why = "The move names a drive by its role " + role + ", which this workstation does not map. It was "
        "written on workstation " + host + ": start TrilkCAD there and it puts the move back.";
  return pathis::unmapped;
}

// Whether a path (below its drive, spelled as the drives fold it) lies in one of the moves' own
// folders: MOVES with the journals, their marks, what they staged and set aside, a MOVES renamed
// aside (MOVES-SETASIDE...), and a stick's MOVES.
bool inmovesfolders(const std::string& rest) {
  std::string c;
  const std::string aside = "\\TRILK97\\DATA\\MOVES-SETASIDE";
  return platform::pathwithin(rest, "\\TRILK97\\DATA\\MOVES") || platform::pathwithin(rest, "\\TRILK97\\MOVES") ||
         (platform::canonicalpath(rest, c) && upper(c.substr(2)).compare(0, aside.size(), aside) == 0);
}

journal::pathis journal::decodepath(const std::string& text, std::string& path, std::string& why) const {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) {
    why = "The path " + text + " names no drive role.";
    return pathis::refused;
  }
  const std::string role = text.substr(0, colon), rest = text.substr(colon + 1);
  // The system ends a name at a zero byte: such a path would name another file.
  if (text.find('\0') != std::string::npos) {
    why = "The path " + text + " holds a zero byte, which no file's name holds.";
    return pathis::refused;
  }
  bool named = role == datarole || isdriverole(role);
  if (named && role != datarole) {
    named = false;
    for (const auto& [r, l] : drives) named = named || r == role;
  }
  if (!named || rest.empty() || (rest[0] != '\\' && rest[0] != '/') || rest.find(':') != std::string::npos) {
    why = "The path " + text + " lies outside the drives of the move.";
    return pathis::refused;
  }
  std::string letter;
  if (const pathis m = mapped(role, letter, why); m != pathis::good) return m;
  // Every check below judges the path as the drives fold it (separators, doubled and trailing
  // ones, trailing blanks and dots, case), and the step is made on exactly that spelling: no
  // other spelling of a folder the checks keep a move out of reaches it.
  std::string canon;
  bool ok = false;
  if (!platform::canonicalpath(letter + rest, canon) || ((void)platform::hostpath(canon, &ok), !ok)) {
    why = "The path " + letter + rest + " cannot be used.";
    return pathis::refused;
  }
  path = canon;
  const std::string at = canon.substr(2);
  // On the shared drives a move touches the program's own folders only; on any drive it
  // never touches the program's settings.
  if (platform::pathwithin(canon, settings::gs.systemfolder)) {
    why = "The path " + path + " lies in TrilkCAD's settings folder, which a move never touches.";
    return pathis::refused;
  }
  // The moves' own folder (journals, marks, what they staged and set aside) is no step's.
  if (inmovesfolders(at)) {
    why = "The path " + path + " lies in the moves' own folder, which no move's step names.";
    return pathis::refused;
  }
  bool own = false;
  if (role == datarole || role == "ARCHIVE")
    for (const std::string& f : ownfolders(role)) own = own || platform::pathwithin(at, f);
  // Below the program's folder only its data tree is a move's; the rest is the program.
  if (platform::pathwithin(at, "\\TRILK97") && !platform::pathwithin(at, "\\TRILK97\\DATA") && !own) {
    why = "The path " + path + " lies in TrilkCAD's program folders, which a move never touches.";
    return pathis::refused;
  }
  if ((role == datarole || role == "ARCHIVE") && !own) {
    why = "The path " + path + " lies outside TrilkCAD's own folders.";
    return pathis::refused;
  }
  // Every folder on the way and the name itself, below the drive: none may be a link, and
  // what stands at the name is a plain file or nothing.
  if (const std::string l = linkontheway(path); !l.empty()) {
    why = "The path " + l + " is a link, which a put-back does not follow.";
    return pathis::refused;
  }
  if (const standing st = standsat(path); st == standing::other) {
    why = "The path " + path + " is no plain file.";
    return pathis::refused;
  }
  return pathis::good;
}

journal::pathis journal::resolvepaths(std::string& why) {
  // Each file by the spelling its journal first gives it: a second spelling that folds onto the
  // same file (a path that folds onto another) was never written by a move.
  std::map<std::string, std::string> spelled;
  for (move::step& s : steps) {
    if (s.kind == 'D') continue;
    for (std::string* p : {&s.a, &s.b}) {
      if (p->empty()) continue;
      std::string path;
      if (const pathis r = decodepath(*p, path, why); r != pathis::good) return r;
      const auto [first, fresh] = spelled.emplace(upper(path), upper(*p));
      if (!fresh && first->second != upper(*p)) {
        why = "The paths " + first->second + " and " + *p + " name one file, " + path + ", which no move's journal does.";
        return pathis::refused;
      }
      *p = path;
    }
  }
  return pathis::good;
}

bool journal::ownfilesareplain(std::string& why) const {
  for (std::size_t k = 0; k < steps.size(); ++k)
    for (const char* ext : {".NEW", ".OLD", ".NON"}) {
      const std::string p = steppath(folder, k, ext);
      if (const standing at = standsat(p); at != standing::nothing && at != standing::file) {
        why = "The file " + p + " is a link or no plain file, which a put-back does not follow.";
        return false;
      }
    }
  return true;
}

std::string journal::unmarkedrows() const {
  std::string rows, files;
  for (const move::step& s : steps) {
    if (s.kind == 'D') {
      if (!s.r.mark.empty()) continue;
      rows += "\r\n  the database rows of job " + (s.r.oldjob.empty() ? s.r.newjob : s.r.oldjob) + " (" +
              (s.r.oldjob.empty() ? std::string() : "job " + s.r.oldjob + " to " + s.r.newjob + "; ");
      for (const auto& [o, n] : s.r.releases) rows += "release " + o + " to " + n + "; ";
      rows.resize(rows.size() - 2);
      rows += ")";
      continue;
    }
    for (const std::string* p : {&s.a, &s.b})
      if (!p->empty()) files += "\r\n  " + *p + (standsat(*p) == standing::file ? " is there" : " is not there");
  }
  if (rows.empty()) return "";
  return "It was written by the version before, whose database step carries no mark: whether the rows under its "
         "numbers are its own cannot be told, so nothing was put back:" + rows + "\r\nIts files, as they stand:" + files +
         "\r\nLook at the job's rows and files; once they are where they belong, delete the journal " + path +
         " and it no longer holds them.";
}

bool journal::rowsareitsown(std::string& why) const {
  for (const move::step& s : steps) {
    if (s.kind != 'D') continue;
    // No move brings hidden rows back as its step: a put-back that would take rows out of the
    // database is no put-back of a move.
    if (s.r.reversed().takesout()) {
      why = "Its database step would take rows out of the database when put back, which no move does.";
      return false;
    }
    // The version before wrote no mark: such a step is held (unmarkedrows), never taken on trust.
    if (s.r.mark.empty() && format >= 4) {
      why = "Its database step carries no mark of its move, so the rows under its numbers may not be its own.";
      return false;
    }
  }
  return true;
}

}  // namespace store::moveparts
