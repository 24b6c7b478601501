// What a move reads, writes and moves on the drives: plain files only, never through a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/keyeddigest.h"
#include "platform/paths.h"
#include "store/moves/movesparts.h"

namespace store::moveparts {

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
  return ok && readlocal(host, bytes);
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
platform::fileresult makefoldersdurable(const std::string& folder, const std::string& floor) {
  // A drive's own folder is never made: where it is not there, the drive is not connected,
  // and what a move writes would land in the empty place the drive is mounted on. Below a
  // floor (a put-back's), only what lies under that folder is made, and the floor must stand.
  const std::string root = letterof(folder) + "\\";
  if (!platform::folderexists(root)) return platform::fileresult::failure("The drive " + letterof(folder) + " is not there.");
  if (!floor.empty()) {
    const std::string below = floor.back() == '\\' ? floor : floor + "\\";
    if (!platform::folderexists(below))
      return platform::fileresult::failure("The folder " + floor + " is not there; a put-back does not make it.");
    if (!core::sametextignorecase((folder + "\\").substr(0, below.size()), below))
      return platform::fileresult::failure("The folder " + folder + " lies outside " + floor + ".");
  }
  std::vector<std::string> missing;
  for (std::string f = folder; f.size() > 3 && !platform::folderexists(f); f = platform::folderpart(f)) missing.push_back(f);
  if (platform::fileresult m = platform::makefolders(folder); !m) return m;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (platform::fileresult s = platform::syncfolder(platform::folderpart(*it)); !s) return s;
  return platform::fileresult::success();
}

bool driveconnected(const std::string& letter) {
  bool ok = false;
  const std::string host = platform::hostpath(upper(letter).substr(0, 2) + "\\", &ok);
  struct stat st {};
  return ok && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string formeridentity(const std::string& letter) {
  bool ok = false;
  const std::string host = platform::hostpath(upper(letter).substr(0, 2) + "\\", &ok);
  struct stat st {};
  if (!ok || ::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + "." +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// 128 bits drawn afresh: no two moves, and no two disks, carry the same mark.
std::string freshmark() {
  std::random_device device;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x", device(), device(), device(), device());
  return buf;
}

// The data drive and the archive keep it in the moves' folder of their data tree; a stick in
// a program folder of its own (so a stick without a data tree does not get one).
std::string markpath(const std::string& role, const std::string& letter, const std::string& id) {
  return upper(letter).substr(0, 2) + (role == "STICK" ? "\\TRILK97\\MOVES\\" : "\\TRILK97\\DATA\\MOVES\\") + id + ".MRK";
}

// Beside the drives root on this machine, in the user's own data folder (a drive's folder in
// the root may be a share; this one never is).
std::string workstationfolder() { return platform::workstationfolder() + "MOVES/"; }

namespace {
std::string keypath() { return workstationfolder() + "KEY"; }
bool iskey(const std::string& k) {
  return k.size() == 64 && k.find_first_not_of("0123456789abcdef") == std::string::npos;
}
}  // namespace

// Made whole under a temporary name, flushed, then given its name by a hard link, which fails
// where a key stands already: two starts at once end with one key, and a key once made is never
// written over (what it sealed would no longer be proved).
std::string workstationkey(bool make) {
  std::string key;
  if (readlocal(keypath(), key) && iskey(key)) return key;
  if (!make) return "";
  const std::string bytes = platform::randombytes(32);
  if (bytes.size() != 32) return "";
  key.clear();
  for (unsigned char c : bytes) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", c);
    key += buf;
  }
  std::error_code ec;
  std::filesystem::create_directories(workstationfolder(), ec);
  const std::string tmp = keypath() + "." + std::to_string(::getpid()) + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return "";
  bool good = ::fchmod(fd, 0600) == 0 && ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
              ::fsync(fd) == 0;
  ::close(fd);
  if (good && ::link(tmp.c_str(), keypath().c_str()) != 0 && errno != EEXIST) good = false;
  (void)::unlink(tmp.c_str());
  if (!good) return "";
  const int dir = ::open(workstationfolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) (void)::fsync(dir), ::close(dir);
  std::string stands;
  return readlocal(keypath(), stands) && iskey(stands) ? stands : "";
}

std::string sealof(const std::string& what, const std::string& bytes) {
  const std::string key = workstationkey(false);
  return key.empty() ? "" : platform::keyeddigest(key, what + "\n" + bytes);
}

std::string sealed(const std::string& what, const std::string& body) {
  return body + "SEAL\t" + sealof(what, body) + crlf;
}

bool sealproves(const std::string& what, const std::string& bytes, const std::string& tail) {
  const std::size_t at = bytes.rfind("SEAL\t");
  if (at == std::string::npos || (at > 0 && bytes[at - 1] != '\n')) return false;
  const std::string body = bytes.substr(0, at), seal = sealof(what, body);
  return !seal.empty() && platform::sameinfull(bytes.substr(at), "SEAL\t" + seal + crlf + tail);
}

// Never blocks on a pipe planted at the name.
bool readlocal(const std::string& hostpath, std::string& bytes) {
  const int fd = ::open(hostpath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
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

namespace {
void synclocalfolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}
}  // namespace

// Written whole under a temporary name, flushed, renamed into place and its folder flushed:
// a record stands whole or not at all.
platform::fileresult writelocal(const std::string& hostpath, const std::string& bytes) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(hostpath).parent_path();
  std::filesystem::create_directories(folder, ec);
  const std::string tmp = hostpath + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return platform::fileresult::failure("The file " + hostpath + " cannot be written: " + std::strerror(errno));
  std::size_t at = 0;
  bool good = true;
  while (good && at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) good = false;
    else at += static_cast<std::size_t>(n);
  }
  good = good && ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!good || ::rename(tmp.c_str(), hostpath.c_str()) != 0) {
    (void)::unlink(tmp.c_str());
    return platform::fileresult::failure("The file " + hostpath + " cannot be written: " + std::strerror(good ? errno : err));
  }
  synclocalfolder(folder.string());
  return platform::fileresult::success();
}

void removelocal(const std::string& hostpath) {
  if (::unlink(hostpath.c_str()) == 0) synclocalfolder(std::filesystem::path(hostpath).parent_path().string());
}

std::string shown(const std::string& s) { return shownbytes(s, true); }

// A file to a name where nothing stands: one rename on one file system; across file systems a
// whole copy under the new name, then the old one goes (a move cut between the two leaves
// both holding the same bytes, which putting back reads as the copy made). replacing renames
// over the target (only where the target holds what this move put there).
platform::fileresult shiftfile(const std::string& from, const std::string& to, bool replacing, const std::string& floor) {
  // Only a plain file moves, and only to a plain name: a link at either end, or on the way to
  // either, would take the move off the drive.
  if (standsat(from) != standing::file) return platform::fileresult::failure("The file " + from + " is not a plain file.");
  const standing there = standsat(to);
  if (there == standing::link || there == standing::other || (there == standing::file && !replacing))
    return platform::fileresult::failure("The file " + to + " already exists.");
  for (const std::string* p : {&from, &to})
    if (const std::string l = linkontheway(platform::folderpart(*p)); !l.empty())
      return platform::fileresult::failure("The folder " + l + " is a link, which a move does not follow.");
  if (platform::fileresult m = makefoldersdurable(platform::folderpart(to), floor); !m) return m;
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

// The drives a move of this workstation names are recorded on the workstation itself, bound
// to the journal's bytes: a journal on the shared drive only names a role, and only the
// workstation that recorded the role's drive for that very journal puts its steps back there.
std::string ownrecordpath(const std::string& id) { return workstationfolder() + id + ".DRV"; }
std::string formerrecordpath(const std::string& id) { return upper(settings::gs.systemfolder + "MOVES\\" + id + ".DRV"); }

}  // namespace store::moveparts
