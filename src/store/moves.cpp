// Moves that finish whole: the plan, its journal, the steps and putting them back.
#include "store/moves.h"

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
#include "store/renumber.h"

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

namespace {

const std::string crlf = "\r\n";
const char* const journalmark = "TRILKMOVE\t2";
const char* const datarole = "DATA";
const char* const nothing = "-";  // the digest of a name that held no file

std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

std::string steppath(const std::string& folder, std::size_t k, const char* ext) {
  return folder + std::to_string(k) + ext;
}

// What a file holds, to tell later whether a name still holds what the move put there: its
// length and two independent 64-bit hashes of its bytes.
std::string digestof(const std::string& bytes) {
  std::uint64_t a = 1469598103934665603ULL, b = 0x9E3779B97F4A7C15ULL;
  for (unsigned char c : bytes) {
    a = (a ^ c) * 1099511628211ULL;
    b = (b + c + 1) * 0xFF51AFD7ED558CCDULL;
    b ^= b >> 29;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%zu.%016llx%016llx", bytes.size(), static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return buf;
}
// What stands at a name, looked at without following a link: a put-back and a move read, move
// and remove plain files only, so a link planted on the shared drive never takes them elsewhere.
enum class standing { nothing, file, link, other };
standing standsat(const std::string& path) {
  bool ok = false;
  const std::string host = platform::hostpath(path, &ok);
  if (!ok) return standing::other;
  struct stat st {};
  if (::lstat(host.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? standing::nothing : standing::other;
  if (S_ISLNK(st.st_mode)) return standing::link;
  return S_ISREG(st.st_mode) ? standing::file : standing::other;
}
// The bytes of a plain file, opened without following a link at its name.
bool readplain(const std::string& path, std::string& bytes) {
  bool ok = false;
  const std::string host = platform::hostpath(path, &ok);
  if (!ok) return false;
  const int fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool good = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  bytes.clear();
  char buf[65536];
  while (good) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) good = false;
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return good;
}
// The first folder on the way to the name, or the name itself, that is a link ("" when none):
// what a move does at a name it does there, on the drive, or not at all.
std::string linkontheway(const std::string& path) {
  for (std::size_t at = 3; at <= path.size(); ++at)
    if (at == path.size() || path[at] == '\\')
      if (platform::islink(path.substr(0, at))) return path.substr(0, at);
  return "";
}
// The digest of the file at the name, or "-" when nothing stands there; false when something
// stands there that is no plain file (a link, a folder) or cannot be read.
bool digestat(const std::string& path, std::string& d) {
  switch (standsat(path)) {
    case standing::nothing: d = nothing; return true;
    case standing::file: break;
    default: return false;
  }
  std::string bytes;
  if (!readplain(path, bytes)) return false;
  d = digestof(bytes);
  return true;
}
bool holds(const std::string& path, const std::string& digest) {
  std::string d;
  return digestat(path, d) && d == digest;
}

std::string letterof(const std::string& path) { return std::string(1, platform::driveletter(path)) + ":"; }
std::string dataletter() { return upper(settings::gs.datadrive).substr(0, 2); }
// A path without its letter: "C:\A\B" gives "\A\B".
std::string drivefree(const std::string& path) {
  std::string rest = path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
  std::replace(rest.begin(), rest.end(), '/', '\\');
  if (rest.empty() || rest[0] != '\\') rest = "\\" + rest;
  return rest;
}

std::string hostname() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0 || buf[0] == '\0') return "host";
  return buf;
}

// Bytes written whole and flushed, counted for the trial hooks.
std::uint64_t writtensofar = 0;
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

// The folder with every missing level, each level's entry flushed in its parent, so a file
// placed in it after stands after a power cut.
platform::fileresult makefoldersdurable(const std::string& folder) {
  std::vector<std::string> missing;
  for (std::string f = folder; f.size() > 3 && !platform::folderexists(f); f = platform::folderpart(f)) missing.push_back(f);
  if (platform::fileresult m = platform::makefolders(folder); !m) return m;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (platform::fileresult s = platform::syncfolder(platform::folderpart(*it)); !s) return s;
  return platform::fileresult::success();
}

// A file to a name where nothing stands: one rename on one file system; across file systems a
// whole copy under the new name, then the old one goes (a move cut between the two leaves
// both holding the same bytes, which putting back reads as the copy made). replacing renames
// over the target (only where the target holds what this move put there).
platform::fileresult shiftfile(const std::string& from, const std::string& to, bool replacing = false) {
  // Only a plain file moves, and only to a plain name: a link at either end, or on the way to
  // either, would take the move off the drive.
  if (standsat(from) != standing::file) return platform::fileresult::failure("The file " + from + " is not a plain file.");
  const standing there = standsat(to);
  if (there == standing::link || there == standing::other || (there == standing::file && !replacing))
    return platform::fileresult::failure("The file " + to + " already exists.");
  for (const std::string* p : {&from, &to})
    if (const std::string l = linkontheway(platform::folderpart(*p)); !l.empty())
      return platform::fileresult::failure("The folder " + l + " is a link, which a move does not follow.");
  if (platform::fileresult m = makefoldersdurable(platform::folderpart(to)); !m) return m;
  platform::fileresult r = replacing ? platform::renamefile(from, to) : platform::renamefresh(from, to);
  if (!platform::iscrossdevice(r)) return r;
  if (!replacing && platform::pathexists(to)) return platform::fileresult::failure("The file " + to + " already exists.");
  std::string bytes;
  if (!readplain(from, bytes)) return platform::fileresult::failure("The file " + from + " cannot be read.");
  if (platform::fileresult c = writecounted(to, bytes); !c) return c;
  if (platform::fileresult s = platform::syncfolder(platform::folderpart(to)); !s) return s;
  return platform::deletefile(from);
}

// Bytes a put-back keeps without writing over a newer file all go into one folder on the data
// drive, under the place they came from, where a person finds them and clears them.
std::string keptfolder() { return upper(settings::gs.datadrive + "\\TRILK97\\DATA\\KEPT\\"); }
std::string keptname(const std::string& path, int n) {
  std::string rest = drivefree(path);
  const std::string own = "\\TRILK97\\DATA\\";
  if (core::sametextignorecase(rest.substr(0, own.size()), own)) rest = rest.substr(own.size());
  else rest = rest.substr(1);
  if (upper(letterof(path)) != dataletter()) rest = std::string(1, platform::driveletter(path)) + "\\" + rest;
  return keptfolder() + rest + (n == 1 ? std::string() : "." + std::to_string(n));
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
std::string untabbed(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return s;
}

// The files whose save locks a step on the file takes, as the saves of those files take them:
// the file's own and, for a file of a bar list (the list, its companions beside it, its backups
// in DETBACK), the list's, whose save writes them all while it holds that one lock. Only in
// folders that stand (a lock would make a missing folder, which the step then would not flush)
// and are no links nor under one.
std::vector<std::string> savelockfilesof(const std::string& path) {
  std::vector<std::string> files{path};
  const std::string data = upper(settings::gs.datadrive + "\\TRILK97\\DATA\\");
  const std::string folder = upper(platform::folderpart(path)) + "\\", name = upper(platform::namepart(path));
  const std::string stem = name.substr(0, name.find('.'));
  std::vector<std::string> listfolders;
  if (folder == data + "BARLISTS\\" || folder == data + "ESTIMATE\\") listfolders = {folder};
  else if (folder == data + "DETBACK\\") listfolders = {data + "BARLISTS\\", data + "ESTIMATE\\"};
  if (!stem.empty())
    for (const std::string& f : listfolders)
      for (const char* ext : {".DET", ".DAT"}) files.push_back(f + stem + ext);
  std::erase_if(files, [](const std::string& f) {
    const std::string in = platform::folderpart(f);
    return !platform::folderexists(in) || !linkontheway(in).empty();
  });
  return files;
}

// The stems a path names for the hold: "4711-1" for 4711-1.DET, "4711" for REL\4711.REL and
// UNITPRIC\4711; the jobs list names every job.
std::string stemof(const std::string& path) {
  const std::string name = upper(platform::namepart(path));
  return name.substr(0, name.find('.'));
}

// The drives a move of this workstation names besides the data drive are recorded on the
// workstation itself (its system folder), bound to the journal's bytes: a journal on the shared
// drive only names a role, and only the workstation that recorded the role's drive for that
// very journal puts its steps back there.
std::string ownrecordpath(const std::string& id) { return upper(settings::gs.systemfolder + "MOVES\\" + id + ".DRV"); }

struct journal {
  std::string id, path, folder, title, host;
  std::uint64_t seq = 0;
  std::vector<std::pair<std::string, std::string>> drives;  // role, letter as the journal states it (never trusted)
  std::map<std::string, std::string> own;  // role, letter as this workstation recorded it for the move
  std::vector<move::step> steps;
  platform::heldfile held;
  std::set<std::string> touched;  // folders the steps renamed into or out of
  // What a put-back did, step by step, and what it did beside putting back, for its box.
  std::vector<std::string> done, kept, removed;

  std::string ownrecord(const std::string& journalbytes) const {
    std::string t = "TRILKMOVEDRIVES\t1" + crlf + "JOURNAL\t" + digestof(journalbytes) + crlf;
    for (const auto& [role, letter] : own) t += "DRIVE\t" + role + "\t" + letter + crlf;
    return t;
  }
  // This workstation's record of the move's drives, where it is the record of these very bytes.
  void readownrecord(const std::string& journalbytes) {
    own.clear();
    std::string text;
    if (!readplain(ownrecordpath(id), text)) return;
    std::vector<std::string> lines(1);
    for (char c : text)
      if (c == '\n') lines.emplace_back();
      else if (c != '\r') lines.back() += c;
    if (lines.size() < 2 || lines[0] != "TRILKMOVEDRIVES\t1" || lines[1] != "JOURNAL\t" + digestof(journalbytes)) return;
    for (std::size_t i = 2; i < lines.size(); ++i) {
      const std::vector<std::string> f = tabfields(lines[i]);
      if (f.size() == 3 && f[0] == "DRIVE" && f[2].size() == 2 && f[2][1] == ':' &&
          std::isalpha(static_cast<unsigned char>(f[2][0])))
        own[f[1]] = upper(f[2]);
    }
  }

  static journal named(const std::string& id) {
    journal j;
    j.id = id;
    j.path = movesfolder() + id + ".JNL";
    j.folder = movesfolder() + id + "\\";
    return j;
  }

  // The role of a path's drive, or empty when the move names no role for it.
  std::string roleof(const std::string& path) const {
    const std::string l = upper(letterof(path));
    if (l == dataletter()) return datarole;
    for (const auto& [role, letter] : drives)
      if (upper(letter) == l) return role;
    return "";
  }
  std::string encodepath(const std::string& path) const { return roleof(path) + ":" + drivefree(path); }

  std::string encode(const move::step& s) const {
    std::string line(1, s.kind);
    auto add = [&](const std::string& f) { line += "\t" + f; };
    switch (s.kind) {
      case 'F': add(encodepath(s.a)), add(encodepath(s.b)), add(s.had); break;
      case 'W': add(encodepath(s.a)), add(s.put), add(s.had); break;
      case 'R': add(encodepath(s.a)), add(s.had); break;
      case 'D':
        add(s.r.estimate ? "E" : "J");
        add(s.r.oldjob);
        add(s.r.newjob);
        add(std::to_string(s.r.releases.size()));
        for (const auto& [o, n] : s.r.releases) add(o), add(n);
        add(std::to_string(s.r.ordernos.size()));
        for (const auto& o : s.r.ordernos) add(o.release), add(o.oldorder), add(o.neworder);
        break;
      default: break;
    }
    return line;
  }

  std::string text() const {
    std::string t = std::string(journalmark) + crlf + "ID\t" + id + crlf + "SEQ\t" + std::to_string(seq) + crlf +
                    "HOST\t" + untabbed(host) + crlf + "TITLE\t" + untabbed(title) + crlf;
    for (const auto& [role, letter] : drives) t += "DRIVE\t" + role + "\t" + letter + crlf;
    for (const auto& s : steps) t += encode(s) + crlf;
    return t + "END" + crlf;
  }

  // The folders, without their drive, that the program keeps on the data and archive drives:
  // its own tree, the detailers' archives and the drawing folder the preferences name.
  mutable std::vector<std::string> ownfolders_;
  const std::vector<std::string>& ownfolders() const {
    if (!ownfolders_.empty()) return ownfolders_;
    ownfolders_ = {"\\TRILK97\\DATA\\", "\\BARLISTS\\"};
    std::string cad;
    settings::flag perjob = 0;
    settings::getcaddrawingfolderparm(cad, perjob);
    for (std::string f : {cad, platform::folderpart(releasedrawingplace("X").drawing)}) {
      if (f.find(':') == std::string::npos) continue;
      f = drivefree(f);
      if (f.empty() || f.back() != '\\') f += "\\";
      if (f.size() > 1) ownfolders_.push_back(f);
    }
    return ownfolders_;
  }

  // The letter this workstation maps the role under: the data drive and the archive drive
  // from its own settings, any other drive only from its own record of this move. A letter
  // the journal states is never taken: a journal that claims to be this workstation's and
  // names a drive it recorded nothing of is refused; one of another workstation waits for it.
  enum class pathis { good, unmapped, refused };
  pathis mapped(const std::string& role, std::string& letter, std::string& why) const {
    if (role == datarole) {
      letter = dataletter();
      return pathis::good;
    }
    if (const auto it = own.find(role); it != own.end()) {
      letter = it->second;
      return pathis::good;
    }
    if (role == "ARCHIVE" && !core::isblanktext(settings::gs.archivefolder)) {
      letter = upper(settings::gs.archivefolder).substr(0, 2);
      return pathis::good;
    }
    if (core::sametextignorecase(host, hostname())) {
      why = "The move names a drive by its role " + role + ", of which this workstation, which the journal names "
            "as its writer, recorded nothing for this move.";
      return pathis::refused;
    }
    why = "The move names a drive by its role " + role + ", which this workstation does not map. It was "
          "written on workstation " + host + ": start TrilkCAD there and it puts the move back.";
    return pathis::unmapped;
  }

  // A path read from the journal, as this workstation names it; refused when it leaves the
  // drives the move names or passes through a link.
  pathis decodepath(const std::string& text, std::string& path, std::string& why) const {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) {
      why = "The path " + text + " names no drive role.";
      return pathis::refused;
    }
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

  // Reads the journal's text; false when it is not a whole journal of this kind.
  bool parse(const std::string& bytes, std::string& why) {
    std::vector<std::string> lines(1);
    for (char c : bytes)
      if (c == '\n')
        lines.emplace_back();
      else if (c != '\r')
        lines.back() += c;
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    const auto bad = [&](const std::string& line) {
      why = "The journal " + path + " cannot be read" + (line.empty() ? std::string(".") : ": " + line);
      return false;
    };
    if (lines.size() < 7 || lines[0] != journalmark || lines.back() != "END") return bad("");
    const auto field = [&](std::size_t i, const char* key, std::string& into) {
      const std::vector<std::string> f = tabfields(lines[i]);
      if (f.size() != 2 || f[0] != key) return false;
      into = f[1];
      return true;
    };
    std::string idtext, seqtext;
    if (!field(1, "ID", idtext) || idtext != id || !field(2, "SEQ", seqtext) || !field(3, "HOST", host) ||
        !field(4, "TITLE", title) || seqtext.empty() || seqtext.find_first_not_of("0123456789") != std::string::npos ||
        seqtext.size() > 19)
      return bad("");
    seq = std::stoull(seqtext);
    std::size_t i = 5;
    for (; i + 1 < lines.size(); ++i) {
      const std::vector<std::string> f = tabfields(lines[i]);
      if (f[0] != "DRIVE") break;
      if (f.size() != 3 || f[1].empty() || f[1] == datarole || f[1].find(':') != std::string::npos) return bad(lines[i]);
      drives.emplace_back(f[1], f[2]);
    }
    std::vector<std::string> encoded;
    for (; i + 1 < lines.size(); ++i) {
      const std::vector<std::string> f = tabfields(lines[i]);
      move::step s;
      if (f[0].size() != 1) return bad(lines[i]);
      s.kind = f[0][0];
      if (s.kind == 'F' && f.size() == 4) {
        s.a = f[1], s.b = f[2], s.had = s.put = f[3];
      } else if (s.kind == 'W' && f.size() == 4) {
        s.a = f[1], s.put = f[2], s.had = f[3];
      } else if (s.kind == 'R' && f.size() == 3) {
        s.a = f[1], s.had = f[2];
      } else if (s.kind == 'D' && f.size() >= 7) {
        s.r.estimate = f[1] == "E";
        s.r.oldjob = f[2];
        s.r.newjob = f[3];
        std::size_t at = 4;
        const auto count = [&](std::size_t& n) {
          if (at >= f.size() || f[at].empty() || f[at].find_first_not_of("0123456789") != std::string::npos ||
              f[at].size() > 6)
            return false;
          n = std::stoul(f[at++]);
          return true;
        };
        std::size_t n = 0;
        if (!count(n) || at + 2 * n > f.size()) return bad(lines[i]);
        for (std::size_t r = 0; r < n; ++r, at += 2) s.r.releases.emplace_back(f[at], f[at + 1]);
        if (!count(n) || at + 3 * n != f.size()) return bad(lines[i]);
        for (std::size_t r = 0; r < n; ++r, at += 3) s.r.ordernos.push_back({f[at], f[at + 1], f[at + 2]});
      } else {
        return bad(lines[i]);
      }
      if ((s.kind == 'F' || s.kind == 'W') && (s.put.empty() || s.put == nothing)) return bad(lines[i]);
      if (s.kind != 'D' && s.had.empty()) return bad(lines[i]);
      steps.push_back(s);
    }
    return true;
  }

  // The journal's paths as this workstation names them.
  pathis resolvepaths(std::string& why) {
    for (move::step& s : steps) {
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

  // The move's own files in its folder (what it staged and kept) are plain files, or absent.
  bool ownfilesareplain(std::string& why) const {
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

  // Whether the move touches one of the stems (releases, jobs); a move of the jobs list
  // touches every job.
  bool touches(const std::set<std::string>& stems) const {
    const std::string jobs = upper(platform::namepart(jobfilepath(settings::gs.datadrive)));
    for (const auto& s : steps) {
      if (s.kind == 'D') {
        for (const std::string& n : {s.r.oldjob, s.r.newjob})
          if (stems.count(upper(n))) return true;
        for (const auto& [o, n] : s.r.releases)
          if (stems.count(upper(o)) || stems.count(upper(n))) return true;
        continue;
      }
      for (const std::string* p : {&s.a, &s.b}) {
        if (p->empty()) continue;
        if (upper(platform::namepart(*p)) == jobs) return true;  // the jobs list holds every job
        if (stems.count(stemof(*p))) return true;
      }
    }
    return false;
  }

  void touch(const std::string& path) { touched.insert(upper(platform::folderpart(path))); }
  platform::fileresult synctouched() {
    for (const std::string& f : touched)
      if (platform::folderexists(f))
        if (platform::fileresult r = platform::syncfolder(f); !r) return r;
    return platform::fileresult::success();
  }

  // The save locks of the files a step names (none for the rows).
  std::vector<std::string> savelocks(const move::step& s) const {
    std::vector<std::string> files;
    if (s.kind != 'F' && s.kind != 'W' && s.kind != 'R') return files;
    for (const std::string* p : {&s.a, &s.b})
      if (!p->empty())
        for (const std::string& f : savelockfilesof(*p)) files.push_back(f);
    return files;
  }

  // A file step's check that its file holds what the plan found and its change are one step
  // under the save locks every save of those files takes (in the same order), so no save lands
  // between the two; a lock it cannot get fails the step, naming its holder.
  platform::fileresult dostep(std::size_t k) {
    const move::step& s = steps[k];
    if (s.kind != 'F' && s.kind != 'W' && s.kind != 'R') return dorows(k);
    return withsharedfiles(savelocks(s), [&] { return dofilestep(k); });
  }

  platform::fileresult dofilestep(std::size_t k) {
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

  platform::fileresult dorows(std::size_t k) {
    const move::step& s = steps[k];
    if (s.kind != 'D') return platform::fileresult::failure("Unknown step in " + path);
    std::string why;
    const edbresult r = storehooks.edbmoverows(s.r, why);
    if (r == edbresult::done) return platform::fileresult::success();
    return platform::fileresult::failure(why.empty() ? "The database did not take the rows of the move." : why);
  }

  // Keeps bytes the put-back cannot put at their name without writing over a newer file.
  platform::fileresult keepbeside(const std::string& kept, const std::string& name, const std::string& newer) {
    platform::fileresult r = platform::fileresult::failure("No free name in " + keptfolder() + " for " + name + ".");
    for (int n = 1; n < 1000; ++n) {
      const std::string aside = keptname(name, n);
      if (standsat(aside) != standing::nothing) continue;
      touch(kept), touch(aside);
      r = shiftfile(kept, aside);
      if (!r && standsat(aside) != standing::nothing) continue;  // taken meanwhile by another workstation
      if (!r) return r;
      this->kept.push_back(newer + " was saved after the move began and stays; what the move had put there is kept as " +
                           aside);
      done.push_back("  " + newer + " stays as it was saved since; the move's bytes are kept in " + keptfolder());
      break;
    }
    return r;
  }

  // What a step put back did, for the box, when it did it.
  platform::fileresult said(platform::fileresult r, const std::string& what) {
    if (r) done.push_back("  " + what);
    return r;
  }

  // Puts the step back where its names still hold what the move put there; a step never made
  // (or put back already) is left as it is, with no write. A file step that may have been made
  // is put back under its files' save locks, as it was made.
  platform::fileresult undostep(std::size_t k) {
    const move::step& s = steps[k];
    if (s.kind != 'F' && s.kind != 'W' && s.kind != 'R') return undofilestep(k);
    if (!maybemade(k)) {
      // A copy across drives cut midway leaves a temporary beside the new name.
      if (s.kind == 'F') platform::removestaletemporaryfiles(platform::folderpart(s.b));
      return platform::fileresult::success();
    }
    return withsharedfiles(savelocks(s), [&] { return undofilestep(k); });
  }

  // Whether the file step may have been made (whole or in part): the names hold what it puts
  // there or what it kept. Otherwise its put-back writes nothing.
  bool maybemade(std::size_t k) const {
    const move::step& s = steps[k];
    const std::string old = steppath(folder, k, ".OLD");
    switch (s.kind) {
      case 'F': return holds(s.b, s.put);
      case 'W': return s.put != s.had && (holds(s.a, s.put) || (s.had != nothing && holds(old, s.had)));
      case 'R': return holds(old, s.had);
      default: return true;
    }
  }

  platform::fileresult undofilestep(std::size_t k) {
    const move::step& s = steps[k];
    switch (s.kind) {
      case 'F': {
        if (!holds(s.b, s.put)) {  // never made, or saved over since; a copy cut midway leaves a temporary
          platform::removestaletemporaryfiles(platform::folderpart(s.b));
          return platform::fileresult::success();
        }
        touch(s.a), touch(s.b);
        if (standsat(s.a) == standing::nothing) return said(shiftfile(s.b, s.a), s.b + " is " + s.a + " again");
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
            return said(shiftfile(old, s.a, true), s.a + " holds what it held before the move again");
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
        if (standsat(s.a) == standing::nothing) return said(shiftfile(old, s.a), s.a + " is back");
        if (holds(s.a, s.had)) return platform::fileresult::success();  // the copy across drives, its source still there
        return keepbeside(old, s.a, s.a);
      }
      case 'D': {
        if (!storehooks.isedbon())
          return platform::fileresult::failure("The database rows of the move cannot be put back while the "
                                               "database mirror is off.");
        std::string why;
        const edbresult r = storehooks.edbmoverows(s.r.reversed(), why);
        if (r == edbresult::done) return said(platform::fileresult::success(), "the database rows of the move are back");
        return platform::fileresult::failure(why.empty() ? "The database did not take the rows back." : why);
      }
      default: return platform::fileresult::failure("Unknown step in " + path);
    }
  }

  // The first count steps, the last first, each flushed with its folders; stops at one that
  // cannot be put back (the journal stays, and the next repair goes on from there).
  platform::fileresult undofirst(std::size_t count) {
    std::size_t undone = 0;
    for (std::size_t k = count; k-- > 0;) {
      if (movetrial.beforeundo)
        if (platform::fileresult r = movetrial.beforeundo(undone++); !r) return r;
      if (platform::fileresult r = undostep(k); !r) return r;
    }
    return synctouched();
  }

  // What the move itself left in its folder (its staged, kept and marker files), then the
  // folder when nothing else is in it; the journal goes first and its removal is flushed.
  void finish() {
    sweepnamedfolders();
    (void)platform::deletefile(path);
    (void)platform::syncfolder(movesfolder());
    held.release();
    clearownfiles(folder, steps.size());
    if (standsat(ownrecordpath(id)) == standing::file) (void)platform::deletefile(ownrecordpath(id));
  }
  // A write killed midway leaves its temporary beside the name it was writing, and a step
  // need not have been put back for that: each folder a step names is swept of this
  // workstation's dead temporaries once the move is over; so are the save locks a copy killed
  // inside a step left there, this workstation's dead ones only, in the folders of the steps'
  // files and of their locks and nowhere else.
  void sweepnamedfolders() const {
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
  static void clearownfiles(const std::string& folder, std::size_t count) {
    if (platform::islink(folder.substr(0, folder.size() - 1)) || !platform::folderexists(folder)) return;
    platform::removestaletemporaryfiles(folder);
    for (std::size_t k = 0; k < count; ++k)
      for (const char* ext : {".NEW", ".OLD", ".NON"}) {
        const std::string p = steppath(folder, k, ext);
        if (!platform::islink(p) && platform::fileexists(p)) (void)platform::deletefile(p);
      }
    (void)platform::deletefolder(folder);
  }
};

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

// What repairs found, for one box.
// What this workstation has said already of a journal that waits (one it cannot put back now,
// one only another workstation can, a MOVES it cannot use): said once, not at every start.
std::string notedpath() { return upper(settings::gs.systemfolder + "MOVES\\NOTED.TXT"); }
std::set<std::string> notedalready() {
  std::set<std::string> keys;
  std::string text;
  if (!readplain(notedpath(), text)) return keys;
  std::string line;
  for (char c : text)
    if (c == '\n') keys.insert(line), line.clear();
    else if (c != '\r') line += c;
  return keys;
}

struct repairs {
  std::vector<std::string> putback, kept, removed, setaside;
  // What waits, and what of it this workstation has not said yet.
  std::vector<std::string> stayed, unsaid;
  void stay(const std::string& text) {
    stayed.push_back(text);
    if (!notedalready().count(digestof(text))) unsaid.push_back(text);
  }
  // Each wait said is noted on this workstation, to be said again only when it changes.
  void said() const {
    if (unsaid.empty()) return;
    std::set<std::string> keys = notedalready();
    for (const auto& u : unsaid) keys.insert(digestof(u));
    std::string t;
    for (const auto& k : keys) t += k + crlf;
    (void)platform::makefolders(platform::folderpart(notedpath()));
    (void)platform::writeall(notedpath(), t);
  }
  bool any() const { return !putback.empty() || !kept.empty() || !setaside.empty() || !unsaid.empty(); }
  std::string text() const {
    std::string t;
    const auto section = [&](const std::vector<std::string>& items, const std::string& head) {
      if (items.empty()) return;
      if (!t.empty()) t += crlf + crlf;
      t += head;
      for (const auto& i : items) t += crlf + i;
    };
    section(putback, "TrilkCAD was stopped in the middle of moving files; what had been moved was put back:");
    section(kept, "Kept in " + keptfolder() + ", since a newer file stands at their names (look at them, then delete "
                  "them there):");
    section(setaside, "Set aside, nothing in it put back:");
    section(unsaid, "A move stopped midway could not be put back yet; the releases and jobs it touches are "
                    "held until it is (it is tried again before anyone opens them, and this is said once):");
    return t;
  }
};

std::string setasidefolder() { return movesfolder() + "SETASIDE\\"; }

// A free name in the folder for what stands at name there now ("<name>", "<name>-2", ...).
std::string freenamein(const std::string& folder, const std::string& name, const std::string& ext) {
  for (int n = 1; n < 10000; ++n) {
    const std::string base = folder + name + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (standsat(base + ext) == standing::nothing && standsat(base) == standing::nothing) return base + ext;
  }
  return folder + name + "-" + freshid() + ext;
}

// SETASIDE is the repair's own folder: a link there is itself set aside (renamed, never
// followed) into a new folder of that name, so what the repair sets aside stays on the drive.
bool setasidefolderisplain(repairs& rep) {
  const std::string aside = setasidefolder().substr(0, setasidefolder().size() - 1);
  const standing at = standsat(aside);
  if (at == standing::nothing || (at == standing::other && platform::folderexists(aside))) return true;
  const std::string away = movesfolder() + "SETASIDE-" + freshid();
  if (platform::fileresult r = platform::renamefresh(aside, away); !r) {
    rep.stay("The folder " + aside + " is no folder of TrilkCAD's own (a link or a file) and cannot be renamed: " +
             r.error + crlf + "  Remove it by hand; until then nothing is set aside.");
    return false;
  }
  (void)platform::makefolders(aside);
  const std::string to = freenamein(setasidefolder(), "SETASIDE", "");
  (void)platform::renamefresh(away, to);
  (void)platform::syncfolder(movesfolder());
  rep.setaside.push_back("The folder " + aside + " was a link or a file, which the repair does not follow." + crlf +
                         "  It is kept as " + to);
  return true;
}

// Moves a journal (or what stands at its name) and its folder out of the way, without following
// links, so it is named once and never read again.
void setaside(const std::string& id, const std::string& why, repairs& rep) {
  if (!setasidefolderisplain(rep)) return;
  const std::string aside = setasidefolder();
  (void)platform::makefolders(aside);
  const std::string to = freenamein(aside, id, ".JNL");
  const std::string from = movesfolder() + id + ".JNL";
  if (standsat(from) != standing::nothing)
    if (platform::fileresult r = platform::renamefresh(from, to); !r) {
      rep.stay(why + crlf + "  It cannot be set aside: " + r.error);
      return;
    }
  const std::string folder = movesfolder() + id;
  if (standsat(folder) != standing::nothing) (void)platform::renamefresh(folder, to.substr(0, to.size() - 4));
  (void)platform::syncfolder(movesfolder());
  (void)platform::syncfolder(aside);
  if (standsat(ownrecordpath(id)) == standing::file) (void)platform::deletefile(ownrecordpath(id));
  rep.setaside.push_back(why + crlf + "  It is kept as " + to);
}

// unread: a journal this copy cannot open or read; what it names is unknown, so it holds
// nothing, and it is said once.
enum class found { putback, notouch, running, stayed, unread, gone };

// Puts back one journal that no live copy holds. With stems, only one that touches them.
found repairone(const std::string& id, repairs& rep, const std::set<std::string>* stems, std::string* title) {
  if (id.empty() || id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos) {
    setaside(id, "The file " + movesfolder() + id + ".JNL is not named as a journal.", rep);
    return found::gone;
  }
  journal j = journal::named(id);
  if (standsat(j.path) == standing::nothing) return found::gone;  // put back meanwhile by another copy
  if (standsat(j.path) != standing::file || (standsat(j.folder.substr(0, j.folder.size() - 1)) == standing::link)) {
    setaside(id, "The journal " + j.path + " or its folder is a link or a folder, which a put-back does not follow.", rep);
    return found::gone;
  }
  std::string why;
  switch (platform::lockfile(j.path, j.held, &why)) {
    case platform::lockstate::taken: break;
    case platform::lockstate::held: {
      // A move still running in another copy: its journal is whole and can be read for the hold.
      std::string bytes;
      if (!stems || !readplain(j.path, bytes) || !j.parse(bytes, why)) return found::running;
      j.readownrecord(bytes);
      if (j.resolvepaths(why) == journal::pathis::refused) return found::notouch;
      if (title) *title = j.title;
      return j.touches(*stems) ? found::running : found::notouch;
    }
    case platform::lockstate::cannotopen:
      if (standsat(j.path) == standing::nothing) return found::gone;  // put back meanwhile by another copy
      rep.stay(why + crlf + "  What it names is not known, so it holds nothing; give TrilkCAD the right to open it "
                            "and start TrilkCAD again.");
      return found::unread;
  }
  std::string bytes;
  if (platform::fileresult r = j.held.read(bytes); !r) {
    rep.stay(r.error + crlf + "  What it names is not known, so it holds nothing.");
    return found::unread;
  }
  if (!j.parse(bytes, why)) {
    j.held.release();
    setaside(id, why, rep);
    return found::gone;
  }
  j.readownrecord(bytes);
  switch (!j.ownfilesareplain(why) ? journal::pathis::refused : j.resolvepaths(why)) {
    case journal::pathis::good: break;
    case journal::pathis::unmapped:
      if (title) *title = j.title;
      if (stems && !j.touches(*stems)) return found::notouch;
      rep.stay(j.title + ": " + why);
      return found::stayed;
    case journal::pathis::refused:
      j.held.release();
      setaside(id, "The journal " + j.path + " (" + j.title + ") was refused: " + why, rep);
      return found::gone;
  }
  if (title) *title = j.title;
  if (stems && !j.touches(*stems)) return found::notouch;
  if (platform::fileresult r = j.undofirst(j.steps.size()); !r) {
    rep.stay(j.title + ": " + r.error);
    return found::stayed;
  }
  std::string what = j.title + ":";
  for (const auto& d : j.done) what += crlf + d;
  if (j.done.empty()) what += crlf + "  nothing had been changed yet";
  rep.putback.push_back(what);
  rep.kept.insert(rep.kept.end(), j.kept.begin(), j.kept.end());
  rep.removed.insert(rep.removed.end(), j.removed.begin(), j.removed.end());
  j.finish();
  return found::putback;
}

// The journals in MOVES, newest first by their own sequence.
std::vector<std::string> journalsnewestfirst() {
  std::vector<std::pair<std::uint64_t, std::string>> order;
  for (const std::string& name : platform::listfiles(movesfolder() + "*.JNL")) {
    const std::string id = name.substr(0, name.size() - 4);
    std::uint64_t seq = 0;
    std::string bytes;
    journal j = journal::named(id);
    std::string why;
    if (readplain(j.path, bytes) && j.parse(bytes, why)) seq = j.seq;
    order.emplace_back(seq, id);
  }
  std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x > y; });
  std::vector<std::string> ids;
  for (const auto& [seq, id] : order) ids.push_back(id);
  return ids;
}

// The folders that hold the journals (TRILK97, DATA) are the drive's own; one that is a link
// takes every journal elsewhere: no move is read or written through it.
std::string movesfolderlink() { return linkontheway(platform::folderpart(movesfolder().substr(0, movesfolder().size() - 1))); }
std::string movesfolderlinkwords(const std::string& l) {
  return "The folder " + l + " is a link; TrilkCAD neither puts back nor makes a move through it. Make it a folder "
         "of the data drive again, then start TrilkCAD.";
}

// MOVES is the moves' own folder: where a link (or a file) stands at its name, that is renamed
// aside once (never followed) and the moves start afresh in a folder of their own.
bool movesfolderisplain(repairs& rep) {
  const std::string f = movesfolder().substr(0, movesfolder().size() - 1);
  if (const std::string l = movesfolderlink(); !l.empty()) {
    rep.stay(movesfolderlinkwords(l));
    return false;
  }
  const standing at = standsat(f);
  if (at == standing::nothing || (at == standing::other && platform::folderexists(f))) return true;
  const std::string to = freenamein(platform::folderpart(f) + "\\", "MOVES-SETASIDE", "");
  if (platform::fileresult r = platform::renamefresh(f, to); !r) {
    rep.stay("The folder " + f + " is a link or a file, which TrilkCAD does not follow, and cannot be renamed: " +
             r.error + crlf + "  Remove it by hand; until then no move can be made.");
    return false;
  }
  (void)platform::syncfolder(platform::folderpart(f));
  rep.setaside.push_back("The folder " + f + " was a link or a file, which TrilkCAD does not follow; it is kept as " +
                         to + " (what it points to was not touched). Delete it once you have looked at it.");
  return true;
}

// Puts back what touches the stems (every journal without them); answers what holds them still.
std::vector<std::string> repairall(const std::set<std::string>* stems, repairs& rep) {
  std::vector<std::string> holding;
  if (!movesfolderisplain(rep) || !platform::folderexists(movesfolder())) return holding;
  platform::removestaletemporaryfiles(movesfolder());
  for (const std::string& id : journalsnewestfirst()) {
    std::string title;
    const std::size_t before = rep.stayed.size();
    switch (repairone(id, rep, stems, &title)) {
      case found::running: holding.push_back((title.empty() ? id : title) + ": the move is running in another copy."); break;
      case found::stayed: holding.push_back(rep.stayed.size() > before ? rep.stayed.back() : title); break;
      default: break;
    }
  }
  if (!stems) {
    // The marks of stagings of database rows that no copy holds any more.
    for (const std::string& name : platform::listfiles(movesfolder() + "S*.STG")) {
      platform::heldfile h;
      if (standsat(movesfolder() + name) == standing::file &&
          platform::lockfile(movesfolder() + name, h) == platform::lockstate::taken)
        (void)platform::deletefile(movesfolder() + name);
    }
    // Folders of moves that are over, or that were stopped before their journal was written.
    for (const std::string& name : platform::listfiles(movesfolder() + "*", true)) {
      if (upper(name) == "SETASIDE" || standsat(movesfolder() + name + ".JNL") != standing::nothing) continue;
      const std::string folder = movesfolder() + name;
      if (platform::islink(folder)) {
        setaside(name, "The folder " + folder + " is a link, which a put-back does not follow.", rep);
        continue;
      }
      std::size_t count = 0;
      for (const std::string& f : platform::listfiles(folder + "\\*")) {
        const std::size_t dot = f.find('.');
        if (dot != std::string::npos && dot > 0 && f.find_first_not_of("0123456789") == dot)
          count = std::max<std::size_t>(count, std::stoul(f.substr(0, std::min<std::size_t>(dot, 6))) + 1);
      }
      journal::clearownfiles(folder + "\\", count);
    }
  }
  return holding;
}

// The stems a plan's steps name, for the hold.
std::set<std::string> stemsof(const std::vector<move::step>& steps) {
  std::set<std::string> stems;
  for (const auto& s : steps) {
    if (s.kind == 'D') {
      for (const std::string& n : {s.r.oldjob, s.r.newjob})
        if (!core::isblanktext(n)) stems.insert(upper(n));
      for (const auto& [o, n] : s.r.releases) stems.insert(upper(o)), stems.insert(upper(n));
      continue;
    }
    for (const std::string* p : {&s.a, &s.b})
      if (!p->empty()) stems.insert(stemof(*p));
  }
  return stems;
}

// The hold's loop: repairs what touches the stems, and while something still holds them asks
// whether to try again. True when they stay held.
bool held(const std::set<std::string>& stems, const std::string& what) {
  for (;;) {
    repairs rep;
    const std::vector<std::string> holding = repairall(&stems, rep);
    if (rep.any() && holding.empty()) platform::msgbox(rep.text(), platform::okonly + platform::exclamation, "Unfinished Move");
    if (holding.empty()) {
      rep.said();
      return false;
    }
    std::string text = rep.any() ? rep.text() + crlf + crlf : std::string();
    text += what + " is held by a move that is not put back yet:";
    for (const auto& h : holding) text += crlf + h;
    text += crlf + crlf + "Try again?";
    if (platform::msgbox(text, platform::retrycancel + platform::exclamation, "Held by a Move") != platform::resretry)
      return true;
  }
}

}  // namespace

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
  if (!r.empty()) steps_.push_back({'D', "", "", "", r, "", "", ""});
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

  journal j = journal::named(freshid());
  j.title = title_;
  j.host = hostname();
  j.seq = freshseq();
  for (const auto& [letter, role] : drives_) {
    j.drives.emplace_back(role, letter);
    j.own[role] = letter;
  }
  j.steps = steps_;

  // The plan is checked whole against the files as each step will find them.
  std::map<std::string, bool> there;
  auto exists = [&](const std::string& p) {
    const auto it = there.find(upper(p));
    return it != there.end() ? it->second : platform::fileexists(p);
  };
  std::vector<std::string> refused;
  for (move::step& s : j.steps) {
    // What the repair would refuse of the journal is refused here, before anything is done.
    for (const std::string* p : {&s.a, &s.b}) {
      if (s.kind == 'D' || p->empty()) continue;
      std::string back, why;
      if (j.roleof(*p).empty()) refused.push_back("The file " + *p + " is on a drive the move does not name.");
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
  // The drives besides the data drive are recorded on this workstation first: only its own
  // record lets a put-back reach them.
  if (!j.own.empty()) {
    const std::string record = ownrecordpath(j.id);
    if (platform::fileresult m = makefoldersdurable(platform::folderpart(record)); !m)
      return platform::fileresult::failure(unchanged + crlf + m.error);
    if (platform::fileresult w = platform::writeall(record, j.ownrecord(j.text())); !w)
      return platform::fileresult::failure(unchanged + crlf + w.error);
    if (platform::fileresult f = platform::syncfolder(platform::folderpart(record)); !f) {
      (void)platform::deletefile(record);
      return platform::fileresult::failure(unchanged + crlf + f.error);
    }
  }
  if (platform::fileresult w = platform::writeheldfile(j.path, j.text(), j.held); !w) {
    (void)platform::deletefile(ownrecordpath(j.id));
    return platform::fileresult::failure(unchanged + crlf + w.error);
  }
  if (movetrial.afterbytes) movetrial.afterbytes(writtensofar += j.text().size());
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
  // The rows the move took out go now; a kill before leaves them to the next sweep, out of sight.
  for (const move::step& s : j.steps)
    if (s.kind == 'D' && s.r.takesout() && storehooks.isedbon()) {
      storehooks.edbsweephiddenrows();
      break;
    }
  return platform::fileresult::success();
}

bool recovermoves() {
  repairs rep;
  const std::vector<std::string> holding = repairall(nullptr, rep);
  if (rep.any()) platform::msgbox(rep.text(), platform::okonly + platform::exclamation, "Unfinished Move");
  rep.said();
  if (storehooks.isedbon()) storehooks.edbsweephiddenrows();
  // A journal stays while it cannot be put back or its move still runs in another copy.
  (void)holding;
  return rep.stayed.empty();
}

bool finishinterruptedmoves() {
  settings::readparmsfile();
  // At the start no move of this workstation runs: a record of a move's drives whose journal
  // is gone (a move stopped before its journal was written) goes.
  const std::string records = upper(settings::gs.systemfolder + "MOVES\\");
  if (linkontheway(records.substr(0, records.size() - 1)).empty())
    for (const std::string& name : platform::listfiles(records + "*.DRV")) {
      const std::string id = name.substr(0, name.size() - 4);
      if (standsat(movesfolder() + id + ".JNL") == standing::nothing && standsat(records + name) == standing::file)
        (void)platform::deletefile(records + name);
    }
  return recovermoves();
}

bool heldbymove(const std::string& job, const std::string& release) {
  std::set<std::string> stems;
  if (!core::isblanktext(job)) stems.insert(upper(job));
  if (!core::isblanktext(release)) stems.insert(upper(release));
  if (stems.empty()) stems.insert(upper(platform::namepart(jobfilepath(settings::gs.datadrive))));
  const std::string what = !core::isblanktext(release) ? "Release " + core::trimvariant(release)
                           : !core::isblanktext(job)   ? "Job " + core::trimvariant(job)
                                                       : std::string("The jobs list");
  return held(stems, what);
}

}  // namespace store
