// Moves that finish whole: the plan, its journal, the steps and putting them back.
#include "store/moves/moves.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "store/hooks.h"
#include "store/moves/movesparts.h"

namespace store {

rowmove rowmove::reversed() const {
  rowmove r;
  r.estimate = estimate;
  r.oldjob = newjob;
  r.newjob = oldjob;
  for (const auto& [o, n] : releases) r.releases.emplace_back(n, o);
  for (const order& o : ordernos) r.ordernos.push_back({o.release, o.neworder, o.oldorder});
  r.mark = mark;
  r.journal = journal;
  r.back = !back;
  return r;
}

bool rowmove::takesout() const {
  if (ishiddenrowname(newjob)) return true;
  for (const auto& [o, n] : releases)
    if (ishiddenrowname(n)) return true;
  return false;
}

std::string freshhiddencode() {
  // Nine digits drawn afresh each time: two stations taking rows out at once never meet.
  std::random_device device;
  std::mt19937 draw(device() ^ static_cast<unsigned>(::getpid()));
  return std::to_string(100000000 + draw() % 900000000);
}

std::string hiddenrowname(const std::string& code, const std::string& number) {
  return "*D" + code + ":" + core::ucase(core::trimvariant(number));
}

bool ishiddenrowname(const std::string& name) { return !hiddenrowcode(name).empty(); }

std::string hiddenrowcode(const std::string& name) {
  if (name.size() < 4 || name[0] != '*' || name[1] != 'D') return "";
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos || colon < 3) return "";
  const std::string code = name.substr(2, colon - 2);
  return code.find_first_not_of("0123456789") == std::string::npos ? code : "";
}

std::string unhiddenrowname(const std::string& name) {
  return ishiddenrowname(name) ? name.substr(name.find(':') + 1) : "";
}

namespace moveparts {


// The move's name: unique across workstations sharing the drive.
std::string freshid() {
  static std::mt19937_64 random(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
  for (;;) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "M%016llx", static_cast<unsigned long long>(random()));
    const journal j = journal::named(buf);
    if (!platform::pathexists(j.path) && !platform::pathexists(movesfolder() + buf)) return buf;
  }
}

// Each journal's sequence rises with the time it was written, so journals are put back newest first.
std::uint64_t freshseq() {
  static std::uint64_t last = 0;
  const auto now = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  last = std::max(last + 1, now);
  return last;
}


}  // namespace moveparts

using namespace moveparts;

std::string movesfolder() { return upper(settings::gs.datadrive + "\\TRILK97\\DATA\\MOVES\\"); }

move::move(std::string title) : title_(std::move(title)) {}

void move::shift(const std::string& from, const std::string& to) {
  if (core::sametextignorecase(from, to)) return;
  steps_.push_back({'F', from, to, "", {}, "", "", ""});
}
void move::replace(const std::string& path, std::string bytes) {
  steps_.push_back({'W', path, "", std::move(bytes), {}, "", "", ""});
}
void move::replace(const std::string& path, std::string bytes, std::string asread) {
  steps_.push_back({'W', path, "", std::move(bytes), {}, "", "", std::move(asread)});
}
std::string move::digest(const std::string& bytes) { return digestof(bytes); }
std::string move::nofile() { return nothing; }
void move::remove(const std::string& path) { steps_.push_back({'R', path, "", "", {}, "", "", ""}); }
void move::remove(const std::string& path, std::string asread) {
  steps_.push_back({'R', path, "", "", {}, "", "", std::move(asread)});
}
void move::rows(const rowmove& r) {
  if (r.empty()) return;
  steps_.push_back({'D', "", "", "", r, "", "", ""});
  // Rows taken out carry their move's code already; every other step gets one of its own.
  rowmove& own = steps_.back().r;
  for (const std::string& n : {own.newjob, own.releases.empty() ? std::string() : own.releases[0].second})
    if (own.mark.empty()) own.mark = hiddenrowcode(n);
  if (own.mark.empty()) own.mark = freshhiddencode();
}

void move::drive(const std::string& letter, const std::string& role) {
  const std::string l = upper(letter).substr(0, 2);
  for (auto& [have, r] : drives_)
    if (have == l) {
      r = upper(role);
      return;
    }
  drives_.emplace_back(l, upper(role));
}

bool move::plans(const std::string& path) const {
  for (const auto& s : steps_)
    if ((s.kind != 'D') && (core::sametextignorecase(s.a, path) || core::sametextignorecase(s.b, path))) return true;
  return false;
}

std::vector<std::string> move::describe() const {
  std::vector<std::string> out;
  for (const auto& s : steps_) {
    std::string line(1, s.kind);
    if (s.kind == 'D') line += "\t" + s.r.oldjob + "\t" + s.r.newjob;
    else line += "\t" + s.a + "\t" + s.b;
    out.push_back(line);
  }
  return out;
}

platform::fileresult move::run() {
  if (steps_.empty()) return platform::fileresult::success();
  const std::string unchanged = title_ + ": nothing was changed.";
  // No move starts over files another move still holds: that one is put back first.
  if (held(stemsof(steps_), title_)) return platform::fileresult::failure(unchanged + crlf + "A move not put back yet holds them.");

  // What this workstation writes it seals with its own key: a start puts back no journal the key
  // does not prove.
  if (workstationkey(true).empty())
    return platform::fileresult::failure(unchanged + crlf + "This workstation's own key cannot be made in " +
                                         workstationfolder() + ".");
  journal j = journal::named(freshid());
  j.title = title_;
  j.host = hostname();
  j.seq = freshseq();
  // Each drive gets a mark of this move before the move's first step there: a put-back knows
  // the drive by it, and another disk at its letter carries none.
  j.marks[datarole] = j.ownmarks[datarole] = freshmark();
  for (const auto& [letter, role] : drives_) {
    j.drives.emplace_back(role, letter);
    j.own[role] = letter;
    j.marks[role] = j.ownmarks[role] = freshmark();
  }
  j.steps = steps_;
  // A rows step's mark row names this journal, so no other journal can take it for its own.
  for (move::step& s : j.steps)
    if (s.kind == 'D') s.r.journal = j.id;

  // The plan is checked whole against the files as each step will find them.
  std::map<std::string, bool> there;
  auto exists = [&](const std::string& p) {
    const auto it = there.find(upper(p));
    return it != there.end() ? it->second : platform::fileexists(p);
  };
  std::vector<std::string> refused;
  // Every path as the drives fold it, the spelling the repair judges and uses: the plan's
  // checks and its steps see one file under one name.
  for (move::step& s : j.steps)
    for (std::string* p : {&s.a, &s.b})
      if (s.kind != 'D' && !p->empty())
        if (std::string canon; platform::canonicalpath(*p, canon)) *p = canon;
        else refused.push_back("The name " + *p + " cannot be used as a file's name.");
  for (move::step& s : j.steps) {
    // What the repair would refuse of the journal is refused here, before anything is done.
    for (const std::string* p : {&s.a, &s.b}) {
      if (s.kind == 'D' || p->empty()) continue;
      std::string back, why;
      if (j.roleof(*p).empty()) refused.push_back("The file " + *p + " is on a drive the move does not name.");
      else if (j.roleof(*p) != datarole && !driveconnected(letterof(*p)))
        refused.push_back("The drive " + letterof(*p) + " is not there.");
      // A folder at the name is said by the step's own check below.
      else if (j.decodepath(j.encodepath(*p), back, why) != journal::pathis::good && !platform::folderexists(*p))
        refused.push_back(why);
    }
    if (s.kind == 'F') {
      if (!exists(s.a)) refused.push_back("The file " + s.a + " is not there.");
      else if (!digestat(s.a, s.had)) refused.push_back("The file " + s.a + " cannot be read.");
      s.put = s.had;
      if (!platform::issafefilename(platform::namepart(s.b)))
        refused.push_back("The new name " + s.b + " cannot be used as a file name.");
      else if (exists(s.b) || platform::folderexists(s.b))
        refused.push_back("The file " + s.b + " already exists.");
      there[upper(s.a)] = false;
      there[upper(s.b)] = true;
    } else if (s.kind == 'R') {
      if (!exists(s.a)) refused.push_back("The file " + s.a + " is not there.");
      else if (!digestat(s.a, s.had)) refused.push_back("The file " + s.a + " cannot be read.");
      else if (!s.asread.empty() && s.had != s.asread)
        refused.push_back("The file " + s.a + " was saved after it was read for this move.");
      there[upper(s.a)] = false;
    } else if (s.kind == 'W') {
      if (platform::folderexists(s.a)) refused.push_back("A folder stands where the file " + s.a + " is to be.");
      else if (!digestat(s.a, s.had)) refused.push_back("The file " + s.a + " cannot be read.");
      else if (!s.asread.empty() && s.had != s.asread)
        refused.push_back("The file " + s.a + " was saved after it was read for this move.");
      s.put = digestof(s.bytes);
      there[upper(s.a)] = true;
    }
  }
  // A file the plan touches twice is read by a later step as an earlier step leaves it.
  std::map<std::string, std::string> digestafter;
  for (move::step& s : j.steps) {
    if (s.kind == 'D') continue;
    if (const auto it = digestafter.find(upper(s.a)); it != digestafter.end()) {
      s.had = it->second;
      if (s.kind == 'F') s.put = s.had;
    }
    if (s.kind == 'F') {
      digestafter[upper(s.b)] = s.had;
      digestafter[upper(s.a)] = nothing;
    } else {
      digestafter[upper(s.a)] = s.kind == 'W' ? s.put : nothing;
    }
  }
  if (!refused.empty()) {
    std::string text = unchanged;
    for (const auto& r : refused) text += crlf + r;
    return platform::fileresult::failure(text);
  }

  // The journal first, held from its first byte and flushed with its folder; then the new
  // bytes are staged: a full drive stops the move before anything changed.
  auto abandon = [&](const std::string& why) {
    j.finish();
    return platform::fileresult::failure(unchanged + crlf + why);
  };
  if (const std::string l = movesfolderlink(); !l.empty())
    return platform::fileresult::failure(unchanged + crlf + movesfolderlinkwords(l));
  if (platform::fileresult m = makefoldersdurable(movesfolder().substr(0, movesfolder().size() - 1)); !m)
    return platform::fileresult::failure(unchanged + crlf + m.error);
  // This workstation's record of the drives first (it names every mark the move lays, so a start
  // after a kill finds and clears them), then the marks, the data drive's first, then the
  // journal: a journal never stands without them, and no mark without the record.
  const auto unmark = [&] {
    if (!j.removemarks()) return;
    if (movetrial.beforeown) movetrial.beforeown(ownrecordpath(j.id), false);
    removelocal(ownrecordpath(j.id));
  };
  if (movetrial.beforeown) movetrial.beforeown(ownrecordpath(j.id), true);
  if (platform::fileresult w = writelocal(ownrecordpath(j.id), j.ownrecord(j.text())); !w) {
    unmark();
    return platform::fileresult::failure(unchanged + crlf + w.error);
  }
  if (platform::fileresult m = j.writemarks(); !m) {
    unmark();
    return platform::fileresult::failure(unchanged + crlf + m.error);
  }
  if (platform::fileresult w = platform::writeheldfile(j.path, j.text(), j.held); !w) {
    unmark();
    return platform::fileresult::failure(unchanged + crlf + w.error);
  }
  if (movetrial.afterbytes) movetrial.afterbytes(writtensofar += j.text().size());
  // The journal as it stands is read back before anything changes: a move whose put-back could
  // not read its own journal, or would read another plan, is not begun.
  if (std::string back, why; !j.held.read(back) || !j.readsback(back, why))
    return abandon(why.empty() ? "The journal " + j.path + " cannot be read back." : why);
  if (platform::fileresult s = platform::syncfolder(movesfolder()); !s) return abandon(s.error);
  if (platform::fileresult m = makefoldersdurable(j.folder.substr(0, j.folder.size() - 1)); !m) return abandon(m.error);
  for (std::size_t k = 0; k < j.steps.size(); ++k)
    if (j.steps[k].kind == 'W')
      if (platform::fileresult w = writecounted(steppath(j.folder, k, ".NEW"), j.steps[k].bytes); !w)
        return abandon(w.error);
  if (platform::fileresult s = platform::syncfolder(j.folder); !s) return abandon(s.error);

  const auto failed = [&](const std::string& text, std::size_t made) {
    if (platform::fileresult back = j.undofirst(made); !back) {
      std::string t = text + crlf + "Not everything could be put back yet: " + back.error + crlf +
                      "What it touches is held until it is; TrilkCAD tries again before anyone opens it.";
      j.held.release();
      return platform::fileresult::failure(t);
    }
    std::string t = text + crlf + "Everything was put back as it was.";
    for (const auto& k : j.kept) t += crlf + k;
    j.finish();
    return platform::fileresult::failure(t);
  };
  for (std::size_t k = 0; k < j.steps.size(); ++k) {
    platform::fileresult r = platform::fileresult::success();
    if (movetrial.beforestep) r = movetrial.beforestep(k, j.steps[k]);
    if (r) r = j.dostep(k);
    if (r) continue;
    // A failed file step may have half happened and is put back too; the rows' transaction
    // that failed changed nothing.
    return failed(title_ + " failed: " + r.error, j.steps[k].kind == 'D' ? k : k + 1);
  }
  if (movetrial.beforestep)
    if (platform::fileresult r = movetrial.beforestep(j.steps.size(), move::step{}); !r)
      return failed(title_ + " failed: " + r.error, j.steps.size());
  // The commit: every folder the steps touched is flushed, then the journal goes.
  if (platform::fileresult s = j.synctouched(); !s) return failed(title_ + " failed: " + s.error, j.steps.size());
  if (platform::fileresult committed = platform::deletefile(j.path); !committed)
    return failed(title_ + " failed: " + committed.error, j.steps.size());
  j.finish();
  // The rows the move took out and its mark go now; a kill before leaves them to the next
  // sweep, out of sight.
  for (const move::step& s : j.steps)
    if (s.kind == 'D' && storehooks.isedbon()) {
      storehooks.edbsweephiddenrows();
      break;
    }
  return platform::fileresult::success();
}

bool recovermoves() {
  repairs rep;
  const std::vector<std::string> holding = repairall(nullptr, rep);
  rep.remindsetaside();
  if (rep.any()) platform::msgbox(rep.text(), platform::okonly + platform::exclamation, "Unfinished Move");
  rep.said();
  if (storehooks.isedbon()) storehooks.edbsweephiddenrows();
  // A journal stays while it cannot be put back or its move still runs in another copy.
  (void)holding;
  return rep.stayed.empty();
}

bool finishinterruptedmoves() {
  // The preferences lie on the program drive: while it is away the start lays none in its place
  // and puts nothing back (what a move recorded waits for the drive).
  // (Its settings file says it is there: a shared drive without one is no program drive.)
  const std::string programdrive = upper(settings::getprogramdrive()).substr(0, 2);
  if (!driveconnected(programdrive) || !settings::programdriveconnected()) {
    platform::msgbox("The program drive " + programdrive + " is not connected: a move stopped midway is put back once "
                     "it is. Connect it, then start TrilkCAD again.",
                     platform::okonly + platform::exclamation, "Unfinished Move");
    return false;
  }
  settings::readparmsfile();
  // At the start no move of this workstation runs: a record of a move's drives whose journal
  // is gone from the data drive (a move stopped before its journal was written, or after its
  // commit, or put back by another workstation) goes with the marks it names. A data drive
  // that carries the record's mark still has the move's marks to clear; one where no mark of
  // the move stands had its mark cleared last, or never laid (the record is written before
  // any mark, the data drive's mark before the others): the record alone goes, and marks on
  // other drives, which then belong to a journal on another data drive, stay with it.
  clearleftrecords();
  // The records the version before kept on the program drive go as that version let them go:
  // once their journal is gone from the data drive's moves folder (not while it is away).
  const std::string former = upper(settings::gs.systemfolder + "MOVES\\");
  if (linkontheway(former.substr(0, former.size() - 1)).empty() && platform::folderexists(movesfolder()))
    for (const std::string& name : platform::listfiles(former + "*.DRV")) {
      const std::string id = name.substr(0, name.size() - 4);
      if (standsat(movesfolder() + id + ".JNL") == standing::nothing && standsat(former + name) == standing::file)
        (void)platform::deletefile(former + name);
    }
  return recovermoves();
}

}  // namespace store
