// The drives' roles: a journal's paths as this workstation names them, held to the program's folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "settings/remembered.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/movesparts.h"
#include "store/renumber.h"

namespace store::moveparts {

// The data drive is compared before the journal's own table, so its letter yields datarole even if
// drives lists it under another role; a letter found in neither gives an empty string.
std::string journal::roleof(const std::string& path) const {
  const std::string l = upper(letterof(path));
  if (l == dataletter()) return datarole;
  for (const auto& [role, letter] : drives)
    if (upper(letter) == l) return role;
  return "";
}

// Built on the first call and kept in ownfolders_, so a drawing folder setting changed later is
// not seen by this journal object.
const std::vector<std::string>& journal::ownfolders() const {
  if (!ownfolders_.empty()) return ownfolders_;
  ownfolders_ = {"\\TRILK97\\DATA\\", "\\BARLISTS\\"};
  std::string cad;
  settings::flag perjob = 0;
  settings::getcaddrawingfolderparm(cad, perjob);
  for (std::string f : {cad, platform::folderpart(releasedrawingplace("X").drawing)}) {
    if (f.find(':') == std::string::npos) continue;
    f = drivefree(f);
    if (f.empty() || f.back() != '\\') f += "\\";
    // A bare "\" would be a prefix of every path and let the whole drive through decodepath, so it
    // is left out.
    if (f.size() > 1) ownfolders_.push_back(f);
  }
  return ownfolders_;
}

// The two failures lead repairone different ways: unmapped leaves the journal where it stands for
// another workstation, while refused sets it aside for good.
journal::pathis journal::mapped(const std::string& role, std::string& letter, std::string& why) const {
  if (role == datarole) {
    letter = dataletter();
    return pathis::good;
  }
  // What was recorded for this move comes before the present archive setting, so a put-back goes
  // to the drive the move used even if the setting has changed since.
  if (const auto it = own.find(role); it != own.end()) {
    letter = it->second;
    return pathis::good;
  }
  if (role == "ARCHIVE" && !core::isblanktext(settings::gs.archivefolder)) {
    letter = upper(settings::gs.archivefolder).substr(0, 2);
    return pathis::good;
  }
  // The writer itself should hold the record, so waiting for another workstation would not help:
  // this is refused, not unmapped.
  if (core::sametextignorecase(host, hostname())) {
    why = "The move names a drive by its role " + role + ", of which this workstation, which the journal names "
          "as its writer, recorded nothing for this move.";
    return pathis::refused;
  }
  why = "The move names a drive by its role " + role + ", which this workstation does not map. It was "
        "written on workstation " + host + ": start TrilkCAD there and it puts the move back.";
  return pathis::unmapped;
}

journal::pathis journal::decodepath(const std::string& text, std::string& path, std::string& why) const {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) {
    why = "The path " + text + " names no drive role.";
    return pathis::refused;
  }
  // For example, "ARCHIVE:\BARLISTS\A.DAT" splits into the role ARCHIVE and the rest
  // "\BARLISTS\A.DAT"; with the letter "E:" the path becomes "E:\BARLISTS\A.DAT". The rest must
  // start at the drive's root and hold no second colon.
  const std::string role = text.substr(0, colon), rest = text.substr(colon + 1);
  bool named = role == datarole;
  for (const auto& [r, l] : drives) named = named || r == role;
  if (!named || rest.empty() || rest[0] != '\\' || rest.find(':') != std::string::npos) {
    why = "The path " + text + " lies outside the drives of the move.";
    return pathis::refused;
  }
  std::string letter;
  if (const pathis m = mapped(role, letter, why); m != pathis::good) return m;
  path = letter + rest;
  bool ok = false;
  (void)platform::hostpath(path, &ok);
  if (!ok) {
    why = "The path " + path + " cannot be used.";
    return pathis::refused;
  }
  // On the shared drives a move touches the program's own folders only.
  if (role == datarole || role == "ARCHIVE") {
    bool own = false;
    // The folders end in a backslash, so "\BARLISTS2\A.DAT" does not pass as lying in
    // "\BARLISTS\".
    for (const std::string& f : ownfolders())
      own = own || core::sametextignorecase(rest.substr(0, f.size()), f);
    if (!own) {
      why = "The path " + path + " lies outside TrilkCAD's own folders.";
      return pathis::refused;
    }
  }
  // Every folder on the way and the name itself, below the drive: none may be a link, and
  // what stands at the name is a plain file or nothing.
  if (const std::string l = linkontheway(path); !l.empty()) {
    why = "The path " + l + " is a link, which a put-back does not follow.";
    return pathis::refused;
  }
  if (const standing at = standsat(path); at == standing::other) {
    why = "The path " + path + " is no plain file.";
    return pathis::refused;
  }
  return pathis::good;
}

// Rewrites each step's paths in place, from role form to drive letters, so it is run once per
// parsed journal: a second run would take the letter for a role. When it stops early, the steps
// before the failing path are already rewritten and the rest still carry roles.
journal::pathis journal::resolvepaths(std::string& why) {
  for (move::step& s : steps) {
    // A rows step is checked by rowsareitsown and unmarkedrows instead.
    if (s.kind == 'D') continue;
    for (std::string* p : {&s.a, &s.b}) {
      if (p->empty()) continue;
      std::string path;
      if (const pathis r = decodepath(*p, path, why); r != pathis::good) return r;
      *p = path;
    }
  }
  return pathis::good;
}

// Looks at the files the journal keeps in its own folder, named by step index; a missing one is
// accepted. repairone asks this before resolvepaths and treats false as a refusal.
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

}  // namespace store::moveparts
