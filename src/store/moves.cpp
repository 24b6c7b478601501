// Moves that finish whole: the plan, its journal, the steps and putting them back.
#include "store/moves.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "settings/parms.h"

namespace store {

rowmove rowmove::reversed() const {
  rowmove r;
  r.estimate = estimate;
  r.oldjob = newjob;
  r.newjob = oldjob;
  for (const auto& [o, n] : releases) r.releases.emplace_back(n, o);
  for (const order& o : ordernos) r.ordernos.push_back({o.release, o.neworder, o.oldorder});
  return r;
}

namespace {

const std::string crlf = "\r\n";
const char* const journalmark = "TRILKMOVE\t1";

std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

std::string steppath(const std::string& folder, std::size_t k, const char* ext) {
  return folder + std::to_string(k) + ext;
}

bool crossdevice(const platform::fileresult& r) {
  return !r.ok && r.error.find("cross-device") != std::string::npos;
}

// Bytes written whole and flushed, counted for the trial hooks.
std::uint64_t writtensofar = 0;
std::size_t undone = 0;
platform::fileresult writecounted(const std::string& path, const std::string& bytes) {
  std::size_t at = 0;
  bool first = true;
  return platform::writeall(path, [&](std::string_view& part) {
    if (!first && movetrial.afterbytes) movetrial.afterbytes(writtensofar);
    first = false;
    if (at >= bytes.size()) return false;
    const std::size_t n = std::min<std::size_t>(256, bytes.size() - at);
    part = std::string_view(bytes).substr(at, n);
    at += n;
    writtensofar += n;
    return true;
  });
}

// A file to a new name: one rename on one drive; across drives a whole copy under the new name,
// then the old one goes (a move cut between the two leaves both, which putting back reads as
// the copy made).
platform::fileresult shiftfile(const std::string& from, const std::string& to) {
  if (platform::fileresult m = platform::makefolders(platform::folderpart(to)); !m) return m;
  platform::fileresult r = platform::renamefile(from, to);
  if (!crossdevice(r)) return r;
  if (platform::fileresult c = platform::copyfile(from, to); !c) return c;
  return platform::deletefile(from);
}

std::string encode(const move::step& s) {
  std::string line(1, s.kind);
  auto add = [&](const std::string& f) { line += "\t" + f; };
  if (s.kind == 'D') {
    add(s.r.estimate ? "E" : "J");
    add(s.r.oldjob);
    add(s.r.newjob);
    add(std::to_string(s.r.releases.size()));
    for (const auto& [o, n] : s.r.releases) {
      add(o);
      add(n);
    }
    add(std::to_string(s.r.ordernos.size()));
    for (const auto& o : s.r.ordernos) {
      add(o.release);
      add(o.oldorder);
      add(o.neworder);
    }
  } else {
    add(s.a);
    add(s.b);
  }
  return line;
}

std::vector<std::string> tabfields(const std::string& line) {
  std::vector<std::string> f(1);
  for (char c : line)
    if (c == '\t')
      f.emplace_back();
    else
      f.back() += c;
  return f;
}

bool decode(const std::string& line, move::step& s) {
  const std::vector<std::string> f = tabfields(line);
  if (f.empty() || f[0].size() != 1) return false;
  s.kind = f[0][0];
  if (s.kind == 'F' || s.kind == 'W' || s.kind == 'R') {
    if (f.size() != 3) return false;
    s.a = f[1];
    s.b = f[2];
    return true;
  }
  if (s.kind != 'D' || f.size() < 5) return false;
  s.r.estimate = f[1] == "E";
  s.r.oldjob = f[2];
  s.r.newjob = f[3];
  std::size_t at = 4;
  auto count = [&](std::size_t& n) {
    if (at >= f.size()) return false;
    n = static_cast<std::size_t>(std::atol(f[at++].c_str()));
    return true;
  };
  std::size_t n = 0;
  if (!count(n) || at + 2 * n > f.size()) return false;
  for (std::size_t i = 0; i < n; ++i, at += 2) s.r.releases.emplace_back(f[at], f[at + 1]);
  if (!count(n) || at + 3 * n != f.size()) return false;
  for (std::size_t i = 0; i < n; ++i, at += 3) s.r.ordernos.push_back({f[at], f[at + 1], f[at + 2]});
  return true;
}

// Where a step keeps what it needs to be put back: its staged bytes (<k>.NEW), the old file
// (<k>.OLD), or the mark that the file was not there before (<k>.NON).
struct journal {
  std::string id, path, folder;
  std::vector<move::step> steps;
  int lockfd = -1;

  static journal named(const std::string& id) {
    journal j;
    j.id = id;
    j.path = movesfolder() + id + ".JNL";
    j.folder = movesfolder() + id + "\\";
    return j;
  }
  void unlock() {
    if (lockfd >= 0) ::close(lockfd);
    lockfd = -1;
  }
  // A write lock on the journal while its move runs, so another copy's start leaves it alone;
  // the system lets go of it when the program ends, killed or not.
  bool lock() {
    bool ok = false;
    const std::string host = platform::hostpath(path, &ok);
    if (!ok) return false;
    lockfd = ::open(host.c_str(), O_RDWR);
    if (lockfd < 0) return false;
    struct flock l{};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    if (::fcntl(lockfd, F_SETLK, &l) == 0) return true;
    unlock();
    return false;
  }
  platform::fileresult write() {
    std::string text = std::string(journalmark) + crlf + "ID\t" + id + crlf;
    for (const auto& s : steps) text += encode(s) + crlf;
    text += "END" + crlf;
    return writecounted(path, text);
  }
  bool read(std::string& why) {
    std::vector<std::string> lines;
    if (platform::fileresult r = platform::readlines(path, lines); !r) {
      why = r.error;
      return false;
    }
    if (lines.size() < 3 || lines[0] != journalmark || lines.back() != "END") {
      why = "The journal " + path + " is not whole.";
      return false;
    }
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
      move::step s;
      if (!decode(lines[i], s)) {
        why = "The journal " + path + " has a line that cannot be read: " + lines[i];
        return false;
      }
      steps.push_back(s);
    }
    return true;
  }

  platform::fileresult dostep(std::size_t k) {
    const move::step& s = steps[k];
    switch (s.kind) {
      case 'F': return shiftfile(s.a, s.b);
      case 'W': {
        if (platform::fileexists(s.a)) {
          if (platform::fileresult r = platform::keepcopy(s.a, steppath(folder, k, ".OLD")); !r) return r;
        } else if (platform::fileresult r = platform::writeall(steppath(folder, k, ".NON"), ""); !r) {
          return r;
        }
        return shiftfile(steppath(folder, k, ".NEW"), s.a);
      }
      case 'R': return shiftfile(s.a, steppath(folder, k, ".OLD"));
      case 'D': {
        std::string why;
        const edbresult r = storehooks.edbmoverows(s.r, why);
        if (r == edbresult::done) return platform::fileresult::success();
        return platform::fileresult::failure(why.empty() ? "The database did not take the rows of the move." : why);
      }
      default: return platform::fileresult::failure("Unknown step in " + path);
    }
  }

  // Puts the step back; a step never made (or put back already) is left as it is.
  platform::fileresult undostep(std::size_t k) {
    const move::step& s = steps[k];
    switch (s.kind) {
      case 'F': {
        const bool from = platform::fileexists(s.a), to = platform::fileexists(s.b);
        if (to && !from) return shiftfile(s.b, s.a);
        if (to && from) return platform::deletefile(s.b);  // the copy across drives, its source still there
        return platform::fileresult::success();
      }
      case 'W': {
        const std::string old = steppath(folder, k, ".OLD"), none = steppath(folder, k, ".NON");
        if (platform::fileexists(old)) return shiftfile(old, s.a);
        if (platform::fileexists(none)) {
          if (platform::fileexists(s.a))
            if (platform::fileresult r = platform::deletefile(s.a); !r) return r;
          return platform::deletefile(none);
        }
        return platform::fileresult::success();
      }
      case 'R': {
        const std::string old = steppath(folder, k, ".OLD");
        const bool kept = platform::fileexists(old), there = platform::fileexists(s.a);
        if (kept && !there) return shiftfile(old, s.a);
        if (kept && there) return platform::deletefile(old);
        return platform::fileresult::success();
      }
      case 'D': {
        if (!storehooks.isedbon())
          return platform::fileresult::failure("The database rows of the move cannot be put back while the "
                                               "database mirror is off.");
        std::string why;
        const edbresult r = storehooks.edbmoverows(s.r.reversed(), why);
        if (r == edbresult::done) return platform::fileresult::success();
        return platform::fileresult::failure(why.empty() ? "The database did not take the rows back." : why);
      }
      default: return platform::fileresult::failure("Unknown step in " + path);
    }
  }

  // The first count steps, the last first; stops at one that cannot be put back (the journal
  // stays, and the next start goes on from there).
  platform::fileresult undofirst(std::size_t count) {
    for (std::size_t k = count; k-- > 0;) {
      if (movetrial.beforeundo) movetrial.beforeundo(undone++);
      if (platform::fileresult r = undostep(k); !r) return r;
    }
    return platform::fileresult::success();
  }

  // What is left of a move that is over (finished or put back): its kept files, then the journal.
  void clearfolder() {
    platform::removestaletemporaryfiles(folder);
    for (const std::string& name : platform::listfiles(folder + "*")) (void)platform::deletefile(folder + name);
    (void)platform::deletefolder(folder);
  }
};

std::string freshid() {
  static unsigned counter = 0;
  for (;;) {
    const std::string id = "M" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    const journal j = journal::named(id);
    if (!platform::pathexists(j.path) && !platform::pathexists(movesfolder() + id)) return id;
  }
}

}  // namespace

std::string movesfolder() { return upper(settings::gs.datadrive + "\\TRILK97\\DATA\\MOVES\\"); }

move::move(std::string title) : title_(std::move(title)) {}

void move::shift(const std::string& from, const std::string& to) {
  if (core::sametextignorecase(from, to)) return;
  steps_.push_back({'F', from, to, "", {}});
}
void move::replace(const std::string& path, std::string bytes) { steps_.push_back({'W', path, "", std::move(bytes), {}}); }
void move::remove(const std::string& path) { steps_.push_back({'R', path, "", "", {}}); }
void move::rows(const rowmove& r) {
  if (!r.empty()) steps_.push_back({'D', "", "", "", r});
}

void move::drive(const std::string& letter, const std::string& role) { drives_.emplace_back(letter, role); }

bool move::plans(const std::string& path) const {
  for (const auto& s : steps_)
    if ((s.kind != 'D') && (core::sametextignorecase(s.a, path) || core::sametextignorecase(s.b, path))) return true;
  return false;
}

std::vector<std::string> move::describe() const {
  std::vector<std::string> out;
  for (const auto& s : steps_) out.push_back(encode(s));
  return out;
}

platform::fileresult move::run() {
  if (steps_.empty()) return platform::fileresult::success();
  // The plan is checked whole against the files as each step will find them.
  std::map<std::string, bool> there;
  auto exists = [&](const std::string& p) {
    const auto it = there.find(upper(p));
    return it != there.end() ? it->second : platform::fileexists(p);
  };
  std::vector<std::string> refused;
  for (const step& s : steps_) {
    if (s.kind == 'F') {
      if (!exists(s.a)) refused.push_back("The file " + s.a + " is not there.");
      if (!platform::issafefilename(platform::namepart(s.b)))
        refused.push_back("The new name " + s.b + " cannot be used as a file name.");
      else if (exists(s.b) || platform::folderexists(s.b))
        refused.push_back("The file " + s.b + " already exists.");
      there[upper(s.a)] = false;
      there[upper(s.b)] = true;
    } else if (s.kind == 'R') {
      if (!exists(s.a)) refused.push_back("The file " + s.a + " is not there.");
      there[upper(s.a)] = false;
    } else if (s.kind == 'W') {
      if (platform::folderexists(s.a)) refused.push_back("A folder stands where the file " + s.a + " is to be.");
      there[upper(s.a)] = true;
    }
  }
  if (!refused.empty()) {
    std::string text = title_ + ": nothing was changed.";
    for (const auto& r : refused) text += crlf + r;
    return platform::fileresult::failure(text);
  }

  journal j = journal::named(freshid());
  j.steps = steps_;
  auto abandon = [&](const std::string& why) {
    j.unlock();
    j.clearfolder();
    (void)platform::deletefile(j.path);
    return platform::fileresult::failure(title_ + ": nothing was changed." + crlf + why);
  };
  // The new bytes are staged first: a full drive stops the move before anything changed.
  if (platform::fileresult m = platform::makefolders(j.folder); !m) return abandon(m.error);
  for (std::size_t k = 0; k < steps_.size(); ++k)
    if (steps_[k].kind == 'W')
      if (platform::fileresult w = writecounted(steppath(j.folder, k, ".NEW"), steps_[k].bytes); !w)
        return abandon(w.error);
  if (platform::fileresult w = j.write(); !w) return abandon(w.error);
  if (!j.lock()) return abandon("The journal " + j.path + " could not be held.");

  for (std::size_t k = 0; k < steps_.size(); ++k) {
    platform::fileresult r = platform::fileresult::success();
    if (movetrial.beforestep) r = movetrial.beforestep(k, steps_[k]);
    if (r) r = j.dostep(k);
    if (r) continue;
    std::string text = title_ + " failed: " + r.error;
    // A failed file step may have half happened and is put back too; the rows' transaction
    // that failed changed nothing.
    if (platform::fileresult back = j.undofirst(steps_[k].kind == 'D' ? k : k + 1); !back) {
      j.unlock();
      return platform::fileresult::failure(text + crlf + "Not everything could be put back yet: " + back.error + crlf +
                                           "The rest is put back the next time TrilkCAD starts.");
    }
    j.unlock();
    j.clearfolder();
    (void)platform::deletefile(j.path);
    return platform::fileresult::failure(text + crlf + "Everything was put back as it was.");
  }
  if (movetrial.beforestep) {
    if (platform::fileresult r = movetrial.beforestep(steps_.size(), step{}); !r) {
      // The commit itself refused: as any failed step, everything goes back.
      if (platform::fileresult back = j.undofirst(steps_.size()); !back) {
        j.unlock();
        return platform::fileresult::failure(title_ + " failed: " + r.error + crlf + back.error);
      }
      j.unlock();
      j.clearfolder();
      (void)platform::deletefile(j.path);
      return platform::fileresult::failure(title_ + " failed: " + r.error + crlf + "Everything was put back as it was.");
    }
  }
  // The commit: the journal goes; what it kept is cleared after.
  platform::fileresult committed = platform::deletefile(j.path);
  j.unlock();
  if (!committed) {
    if (platform::fileresult back = j.undofirst(steps_.size()); back) {
      j.clearfolder();
      return platform::fileresult::failure(title_ + " failed: " + committed.error + crlf +
                                           "Everything was put back as it was.");
    }
    return platform::fileresult::failure(title_ + " failed: " + committed.error);
  }
  j.clearfolder();
  return platform::fileresult::success();
}

bool recovermoves() {
  const std::string folder = movesfolder();
  if (!platform::folderexists(folder)) return true;
  // A journal or a staged file cut by the kill is a temporary file beside them.
  platform::removestaletemporaryfiles(folder);
  std::vector<std::string> putback, stayed;
  for (const std::string& name : platform::listfiles(folder + "*.JNL")) {
    const std::string id = name.substr(0, name.size() - 4);
    journal j = journal::named(id);
    if (!j.lock()) continue;  // a move still running in another copy
    std::string why;
    if (!j.read(why)) {
      j.unlock();
      stayed.push_back(why);
      continue;
    }
    if (platform::fileresult r = j.undofirst(j.steps.size()); !r) {
      j.unlock();
      stayed.push_back(r.error);
      continue;
    }
    std::string what;
    for (const auto& s : j.steps)
      if (s.kind == 'F') what += crlf + "  " + s.b + " is " + s.a + " again";
    j.clearfolder();
    (void)platform::deletefile(j.path);
    j.unlock();
    putback.push_back(what);
  }
  // Folders of moves that are over, or that were stopped before their journal was written.
  for (const std::string& name : platform::listfiles(folder + "*", true)) {
    if (platform::fileexists(folder + name + ".JNL")) continue;
    journal::named(name).clearfolder();
  }
  if (!putback.empty() || !stayed.empty()) {
    std::string text;
    if (!putback.empty()) {
      text = "TrilkCAD was stopped in the middle of moving files; what had been moved was put back:";
      for (const auto& p : putback) text += p;
    }
    if (!stayed.empty()) {
      if (!text.empty()) text += crlf + crlf;
      text += "A move stopped midway could not be put back yet (it is tried again at the next start):";
      for (const auto& s : stayed) text += crlf + s;
    }
    platform::msgbox(text, platform::okonly + platform::exclamation, "Unfinished Move");
  }
  return stayed.empty();
}

bool finishinterruptedmoves() {
  settings::readparmsfile();
  return recovermoves();
}

}  // namespace store
