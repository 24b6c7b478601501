// The steps of a move and their put-back: each acts on a name only while it holds what the move put there.
#include <algorithm>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/filelock.h"
#include "store/hooks.h"
#include "store/moves/movesparts.h"

namespace store::moveparts {

void journal::touchdatabase() {
  // The embedded database commits by removing its rollback journal beside it in the data
  // folder: that folder is flushed with the move's others, before the move's own journal goes,
  // so a power cut never keeps the move's commit without the rows.
  touch(upper(settings::gs.datadrive + "\\TRILK97\\DATA\\TRILK97EDB.sqlite"));
}

platform::fileresult journal::synctouched() {
  for (const std::string& f : touched) {
    if (!platform::folderexists(f)) continue;
    if (platform::fileresult r = platform::syncfolder(f); !r) return r;
    if (movetrial.flushed) movetrial.flushed(f);
  }
  return platform::fileresult::success();
}

std::vector<std::string> journal::savelocks(const move::step& s) const {
  std::vector<std::string> files;
  if (s.kind != 'F' && s.kind != 'W' && s.kind != 'R') return files;
  for (const std::string* p : {&s.a, &s.b})
    if (!p->empty())
      for (const std::string& f : savelockfilesof(*p)) files.push_back(f);
  return files;
}

platform::fileresult journal::dostep(std::size_t k) {
  const move::step& s = steps[k];
  if (s.kind != 'F' && s.kind != 'W' && s.kind != 'R') return dorows(k);
  return withsharedfiles(savelocks(s), [&] { return dofilestep(k); });
}

platform::fileresult journal::dofilestep(std::size_t k) {
  const move::step& s = steps[k];
  const auto checked = [&] {
    if (movetrial.aftercheck) movetrial.aftercheck(k, s);
  };
  switch (s.kind) {
    case 'F': {
      // The file is moved only while it holds what the plan found: a save since stops the move.
      if (!holds(s.a, s.had)) return platform::fileresult::failure("The file " + s.a + " changed while it was being moved.");
      checked();
      touch(s.a), touch(s.b);
      return shiftfile(s.a, s.b);
    }
    case 'W': {
      const std::string old = steppath(folder, k, ".OLD"), none = steppath(folder, k, ".NON");
      if (!holds(s.a, s.had)) return platform::fileresult::failure("The file " + s.a + " changed while it was being moved.");
      checked();
      if (platform::fileexists(s.a)) {
        if (platform::fileresult r = platform::keepcopy(s.a, old); !r) return r;
      } else if (platform::fileresult r = platform::writeall(none, ""); !r) {
        return r;
      }
      // What was kept stands before the new bytes do.
      if (platform::fileresult r = platform::syncfolder(folder); !r) return r;
      touch(s.a), touch(folder);
      return shiftfile(steppath(folder, k, ".NEW"), s.a, true);
    }
    case 'R':
      if (!holds(s.a, s.had)) return platform::fileresult::failure("The file " + s.a + " changed while it was being moved.");
      checked();
      touch(s.a), touch(folder);
      return shiftfile(s.a, steppath(folder, k, ".OLD"));
    default: return platform::fileresult::failure("Unknown step in " + path);
  }
}

platform::fileresult journal::dorows(std::size_t k) {
  const move::step& s = steps[k];
  if (s.kind != 'D') return platform::fileresult::failure("Unknown step in " + path);
  std::string why;
  const edbresult r = storehooks.edbmoverows(s.r, why);
  if (r == edbresult::done || r == edbresult::untouched) {
    touchdatabase();
    return platform::fileresult::success();
  }
  return platform::fileresult::failure(why.empty() ? "The database did not take the rows of the move." : why);
}

platform::fileresult journal::keepbeside(const std::string& kept, const std::string& name, const std::string& newer) {
  platform::fileresult r = platform::fileresult::failure("No free name in " + keptfolder() + " for " + name + ".");
  for (int n = 1; n < 1000; ++n) {
    const std::string aside = keptname(name, n);
    if (standsat(aside) != standing::nothing) continue;
    touch(kept), touch(aside);
    r = shiftfile(kept, aside, false, floorof(aside));
    if (!r && standsat(aside) != standing::nothing) continue;  // taken meanwhile by another workstation
    if (!r) return r;
    this->kept.push_back(newer + " was saved after the move began and stays; what the move had put there is kept as " +
                         aside);
    done.push_back("  " + newer + " stays as it was saved since; the move's bytes are kept in " + keptfolder());
    break;
  }
  return r;
}

platform::fileresult journal::said(platform::fileresult r, const std::string& what) {
  if (r) done.push_back("  " + what);
  return r;
}

platform::fileresult journal::undostep(std::size_t k) {
  const move::step& s = steps[k];
  if (s.kind != 'F' && s.kind != 'W' && s.kind != 'R') return undofilestep(k);
  if (!maybemade(k)) {
    // A copy across drives cut midway leaves a temporary beside the new name.
    if (s.kind == 'F') platform::removestaletemporaryfiles(platform::folderpart(s.b));
    return platform::fileresult::success();
  }
  return withsharedfiles(savelocks(s), [&] { return undofilestep(k); });
}

bool journal::maybemade(std::size_t k) const {
  const move::step& s = steps[k];
  const std::string old = steppath(folder, k, ".OLD");
  switch (s.kind) {
    case 'F': return holds(s.b, s.put);
    case 'W': return s.put != s.had && (holds(s.a, s.put) || (s.had != nothing && holds(old, s.had)));
    case 'R': return holds(old, s.had);
    default: return true;
  }
}

platform::fileresult journal::undofilestep(std::size_t k) {
  const move::step& s = steps[k];
  switch (s.kind) {
    case 'F': {
      if (!holds(s.b, s.put)) {  // never made, or saved over since; a copy cut midway leaves a temporary
        platform::removestaletemporaryfiles(platform::folderpart(s.b));
        return platform::fileresult::success();
      }
      touch(s.a), touch(s.b);
      if (standsat(s.a) == standing::nothing) return said(shiftfile(s.b, s.a, false, floorof(s.a)), s.b + " is " + s.a + " again");
      if (holds(s.a, s.had)) {  // the copy across drives made, its source still there
        this->removed.push_back(s.b);
        return said(platform::deletefile(s.b), s.b + " removed (a copy of " + s.a + " the move had made)");
      }
      return keepbeside(s.b, s.a, s.a);
    }
    case 'W': {
      const std::string old = steppath(folder, k, ".OLD"), none = steppath(folder, k, ".NON");
      if (s.put == s.had) return platform::fileresult::success();
      if (holds(s.a, s.put)) {
        touch(s.a), touch(old);
        if (s.had != nothing && holds(old, s.had))
          return said(shiftfile(old, s.a, true, floorof(s.a)), s.a + " holds what it held before the move again");
        if (s.had == nothing && standsat(none) == standing::file) {
          this->removed.push_back(s.a);
          return said(platform::deletefile(s.a), s.a + " removed (the move had made it)");
        }
        return platform::fileresult::failure("What " + s.a + " held before the move is not kept in " + folder);
      }
      // Never made, or someone saved since: where the name no longer holds its old bytes,
      // they are kept beside it.
      if (s.had != nothing && holds(old, s.had) && !holds(s.a, s.had) &&
          standsat(steppath(folder, k, ".NEW")) == standing::nothing)
        return keepbeside(old, s.a, s.a);
      return platform::fileresult::success();
    }
    case 'R': {
      const std::string old = steppath(folder, k, ".OLD");
      if (!holds(old, s.had)) return platform::fileresult::success();  // never made
      touch(s.a), touch(old);
      if (standsat(s.a) == standing::nothing) return said(shiftfile(old, s.a, false, floorof(s.a)), s.a + " is back");
      if (holds(s.a, s.had)) return platform::fileresult::success();  // the copy across drives, its source still there
      return keepbeside(old, s.a, s.a);
    }
    case 'D': {
      if (!storehooks.isedbon())
        return platform::fileresult::failure("The database rows of the move cannot be put back while the "
                                             "database mirror is off.");
      std::string why;
      const edbresult r = storehooks.edbmoverows(s.r.reversed(), why);
      // Without the move's mark no row was the move's: nothing moved, and nothing is said.
      if (r == edbresult::untouched) return platform::fileresult::success();
      if (r == edbresult::done) touchdatabase();
      if (r == edbresult::done) return said(platform::fileresult::success(), "the database rows of the move are back");
      return platform::fileresult::failure(why.empty() ? "The database did not take the rows back." : why);
    }
    default: return platform::fileresult::failure("Unknown step in " + path);
  }
}

platform::fileresult journal::undofirst(std::size_t count) {
  // A drive that is not there is no drive whose files were never made: nothing is put back
  // until every drive the steps name is connected.
  if (platform::fileresult there = drivesthere(count); !there) return there;
  std::size_t undone = 0;
  for (std::size_t k = count; k-- > 0;) {
    if (movetrial.beforeundo)
      if (platform::fileresult r = movetrial.beforeundo(undone++); !r) return r;
    if (platform::fileresult r = undostep(k); !r) return r;
  }
  return synctouched();
}

void journal::finish() {
  sweepnamedfolders();
  (void)platform::deletefile(path);
  (void)platform::syncfolder(movesfolder());
  held.release();
  clearownfiles(folder, steps.size());
  // The marks go once the journal has gone; the record last, so a stop between leaves a record
  // whose marks the next start finds and clears.
  if (formerrecord && standsat(formerrecordpath(id)) == standing::file) (void)platform::deletefile(formerrecordpath(id));
  // A drive not connected may still carry its mark: the record stays for the next start to clear it.
  if (!removemarks()) return;
  if (movetrial.beforeown) movetrial.beforeown(ownrecordpath(id), false);
  removelocal(ownrecordpath(id));
}

void journal::sweepnamedfolders() const {
  std::vector<std::string> swept;
  for (const move::step& s : steps)
    for (const std::string& name : savelocks(s)) {
      const std::string f = upper(platform::folderpart(name));
      if (f.empty() || std::find(swept.begin(), swept.end(), f) != swept.end()) continue;
      swept.push_back(f);
      if (platform::islink(f) || !platform::folderexists(f)) continue;
      platform::removestaletemporaryfiles(f);
      sweepdeadsharedfilelocks(f);
    }
}

void journal::clearownfiles(const std::string& folder, std::size_t count) {
  if (platform::islink(folder.substr(0, folder.size() - 1)) || !platform::folderexists(folder)) return;
  platform::removestaletemporaryfiles(folder);
  for (std::size_t k = 0; k < count; ++k)
    for (const char* ext : {".NEW", ".OLD", ".NON"}) {
      const std::string p = steppath(folder, k, ext);
      if (!platform::islink(p) && platform::fileexists(p)) (void)platform::deletefile(p);
    }
  (void)platform::deletefolder(folder);
}

}  // namespace store::moveparts
