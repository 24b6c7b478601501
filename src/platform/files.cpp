#include "platform/files.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "platform/paths.h"
#include "platform/state.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

fileresult failwith(const std::string& what, const std::string& path, const std::string& why) {
  return fileresult::failure(what + " " + path + ": " + why);
}
// The same, keeping the system's error number so callers need not read the (localised) text.
fileresult failerrno(const std::string& what, const std::string& path, int err) {
  fileresult r = failwith(what, path, std::strerror(err));
  r.errnum = err;
  return r;
}

// The power-cut trial: what each rename, removal and new file would lose until every folder
// it touched is synced.
struct undoop {
  char kind = 0;  // 'F' renamed a to b, 'C' made a, 'U' removed a, 'D' removed folder a, 'M' made folder a
  fs::path a, b;
  bool hadprior = false;
  std::string prior;  // the bytes b held before a rename over it, or a removed file's bytes
  std::vector<fs::path> folders;  // not yet synced since
};
bool powertrial = false;
bool flushing = true;
int flush(int fd) { return flushing ? ::fsync(fd) : 0; }
std::vector<undoop> pending;

bool slurp(const fs::path& p, std::string& bytes) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}
void remember(undoop op) {
  if (!powertrial) return;
  for (fs::path& f : op.folders) f = f.lexically_normal();
  pending.push_back(std::move(op));
}
// Every missing level of the folder, each remembered as made until its parent is synced.
void makedirs(const fs::path& p, std::error_code& ec) {
  std::vector<fs::path> missing;
  if (powertrial)
    for (fs::path q = p; !q.empty() && !fs::exists(q, ec) && q != q.parent_path(); q = q.parent_path()) missing.push_back(q);
  fs::create_directories(p, ec);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    std::error_code isdir;
    if (fs::is_directory(*it, isdir)) remember({'M', *it, {}, false, "", {it->parent_path()}});
  }
}
void remembermade(const fs::path& p) {
  if (powertrial) remember({'C', p, {}, false, "", {p.parent_path()}});
}

bool resolve(const std::string& winpath, std::string& host) {
  bool ok = true;
  host = hostpath(winpath, &ok);
  return ok && !host.empty();
}

// Listings sort by the lower-case form, with the accented letters of the code page folded too.
std::string lowered(std::string s) {
  for (char& c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') c = static_cast<char>(u + 32);
    else if (u >= 0xC0 && u <= 0xDE && u != 0xD7) c = static_cast<char>(u + 32);
    else if (u == 0x8A || u == 0x8C || u == 0x8E) c = static_cast<char>(u + 16);
    else if (u == 0x9F) c = static_cast<char>(0xFF);
  }
  return s;
}

// Writes the parts to an open descriptor in order, flushes and closes it; on any failure the
// file is removed, so a half-written file never stands as if it were whole. Empty text when it
// worked.
std::string writepartsandclose(int fd, const partsource& parts, const std::string& hostfile) {
  std::string_view part;
  std::string why;
  try {
    for (;;) {
      if (!parts(part)) break;
      const char* p = part.data();
      std::size_t left = part.size();
      while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
          if (errno == EINTR) continue;
          why = std::strerror(errno);
          break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
      }
      if (!why.empty()) break;
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!why.empty()) {
    ::close(fd);
    ::unlink(hostfile.c_str());
    return why;
  }
  // Close even when the flush fails, so no descriptor is left open.
  int synced = flush(fd);
  int syncerr = errno;
  int closed = ::close(fd);
  if (synced != 0 || closed != 0) {
    ::unlink(hostfile.c_str());
    return std::strerror(synced != 0 ? syncerr : errno);
  }
  return "";
}

// The bytes as one part.
partsource onepart(const std::string& bytes) {
  return [&bytes, sent = false](std::string_view& part) mutable {
    if (sent) return false;
    sent = true;
    part = bytes;
    return true;
  };
}

// Temporary files are named ".<file>.tmp.<host>.<process>.<random>", so a workstation can tell
// its own leftovers (a write killed midway) from those of a write still running elsewhere.
std::string hostname() {
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0 || buf[0] == '\0') return "host";
  std::string h = buf;
  for (char& c : h)
    if (c == '/' || c == '\\') c = '_';
  return h;
}

std::string temporaryprefix(const std::string& filename) { return "." + filename + ".tmp." + hostname() + "."; }

// A new temporary's name beside the target: this workstation's prefix, this process and a
// random number.
fs::path temporaryfor(const fs::path& target) {
  static std::mt19937_64 gen(std::random_device{}());
  return target.parent_path() / (temporaryprefix(target.filename().string()) + std::to_string(::getpid()) + "." +
                                 std::to_string(gen() % 1000000000ULL));
}

// Removes the temporaries of the file name (every name when filename is empty) that this
// workstation left behind: its host, and a process that no longer runs.
int removestale(const fs::path& folder, const std::string& filename) {
  int removed = 0;
  std::error_code ec;
  const std::string host = "." + hostname() + ".";
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < 2 || name[0] != '.') continue;
    const std::size_t tmp = filename.empty() ? name.find(".tmp" + host) : std::string::npos;
    if (!filename.empty() && name.compare(0, temporaryprefix(filename).size(), temporaryprefix(filename)) != 0)
      continue;
    if (filename.empty() && tmp == std::string::npos) continue;
    // Process and random part after the host.
    const std::size_t at = filename.empty() ? tmp + 4 + host.size() : temporaryprefix(filename).size();
    const std::size_t dot = name.find('.', at);
    if (dot == std::string::npos) continue;
    const std::string pidtext = name.substr(at, dot - at);
    if (pidtext.empty() || pidtext.find_first_not_of("0123456789") != std::string::npos || pidtext.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(pidtext));
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

// rename(from, to): the target is either the old file or the new one, never missing.
int renameover(const fs::path& from, const fs::path& to) {
  undoop op{'F', from, to, false, "", {from.parent_path(), to.parent_path()}};
  if (powertrial) op.hadprior = slurp(to, op.prior);
  const int r = ::rename(from.c_str(), to.c_str());
  if (r == 0) remember(std::move(op));
  return r;
}

// Writes the parts to a temporary file beside the target (a host path; winpath names it in a
// failure), flushes it and renames it over the target, so the target is either the old file or
// the whole new one.
fileresult atomicwritehost(const std::string& host, const std::string& winpath, const partsource& parts) {
  fs::path target(host);
  std::error_code ec;
  makedirs(target.parent_path(), ec);
  removestale(target.parent_path(), target.filename().string());
  const fs::path tmp = temporaryfor(target);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return failerrno("Cannot write", winpath, errno);
  remembermade(tmp);
  if (std::string why = writepartsandclose(fd, parts, tmp.string()); !why.empty()) return failwith("Cannot write", winpath, why);
  // Checked at the last moment before the file changes: a save whose lock was taken over
  // writes nothing.
  if (fileresult r = claimsstand(winpath); !r) {
    ::unlink(tmp.c_str());
    return r;
  }
  if (renameover(tmp, target) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return failerrno("Cannot write", winpath, err);
  }
  return fileresult::success();
}

fileresult atomicwriteparts(const std::string& winpath, const partsource& parts) {
  std::string host;
  if (!resolve(winpath, host)) return failwith("Cannot write", winpath, "the path is not allowed");
  return atomicwritehost(host, winpath, parts);
}

fileresult atomicwrite(const std::string& winpath, const std::string& bytes, bool append) {
  // Only an append needs a buffer of its own; a whole-file write sends the caller's bytes.
  std::string content;
  if (append) {
    std::string host;
    if (!resolve(winpath, host)) return failwith("Cannot write", winpath, "the path is not allowed");
    const fs::path target(host);
    std::error_code ec;
    if (fs::exists(target, ec)) {
      // A file that is there but cannot be read must not be replaced by the new line alone.
      std::ifstream in(target, std::ios::binary);
      if (!in) return failwith("Cannot write", winpath, std::strerror(errno));
      content.assign(std::istreambuf_iterator<char>(in), {});
      if (in.bad()) return failwith("Cannot write", winpath, "read error");
    }
    content += bytes;
  }
  return atomicwriteparts(winpath, onepart(append ? content : bytes));
}

}  // namespace

bool pathexists(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return false;
    std::error_code ec;
    return fs::exists(host, ec);
  } catch (const std::exception&) {
    return false;
  }
}

bool fileexists(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return false;
    std::error_code ec;
    return fs::is_regular_file(host, ec);
  } catch (const std::exception&) {
    return false;
  }
}

bool folderexists(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return false;
    std::error_code ec;
    return fs::is_directory(host, ec);
  } catch (const std::exception&) {
    return false;
  }
}

fileresult makefolders(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return failwith("Cannot make folder", winpath, "the path is not allowed");
    std::error_code ec;
    makedirs(host, ec);
    std::error_code isdir;
    if (ec && !fs::is_directory(host, isdir)) return failwith("Cannot make folder", winpath, ec.message());
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

std::optional<std::int64_t> filelength(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return std::nullopt;
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<filetime> filemodified(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return std::nullopt;
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return std::nullopt;
    std::tm tm {};
    time_t t = st.st_mtime;
    localtime_r(&t, &tm);
    return filetime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<filestamp> filestampof(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return std::nullopt;
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    filestamp f;
    f.device = static_cast<std::uint64_t>(st.st_dev);
    f.inode = static_cast<std::uint64_t>(st.st_ino);
    f.size = static_cast<std::int64_t>(st.st_size);
    f.modifiednanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return f;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

fileresult setfilemodified(const std::string& winpath, const filetime& ft) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return failwith("Cannot set the time of", winpath, "the path is not allowed");
    std::tm tm {};
    tm.tm_year = ft.year - 1900;
    tm.tm_mon = ft.month - 1;
    tm.tm_mday = ft.day;
    tm.tm_hour = ft.hour;
    tm.tm_min = ft.minute;
    tm.tm_sec = ft.second;
    tm.tm_isdst = -1;
    struct utimbuf ub {};
    ub.actime = ub.modtime = std::mktime(&tm);
    if (::utime(host.c_str(), &ub) != 0) return failwith("Cannot set the time of", winpath, std::strerror(errno));
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

fileresult copyfile(const std::string& from, const std::string& to, bool failifexists) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string hf, ht;
    if (!resolve(from, hf) || !resolve(to, ht)) return failwith("Cannot copy", from, "the path is not allowed");
    std::error_code ec;
    if (!fs::is_regular_file(hf, ec)) return failwith("Cannot copy", from, "no such file");
    if (failifexists && fs::exists(ht, ec)) return failwith("Cannot copy to", to, "the file exists");
    std::string bytes;
    if (auto r = readall(from, bytes); !r) return r;
    return writeall(to, bytes);
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", from, e.what());
  }
}

fileresult keepcopy(const std::string& from, const std::string& to) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string hf, ht;
    if (!resolve(from, hf) || !resolve(to, ht)) return failwith("Cannot copy", from, "the path is not allowed");
    if (fileresult r = claimsstand(to); !r) return r;
    std::error_code ec;
    if (!fs::is_regular_file(hf, ec)) return failwith("Cannot copy", from, "no such file");
    const fs::path target(ht);
    makedirs(target.parent_path(), ec);
    removestale(target.parent_path(), target.filename().string());
    // The link is made under a temporary name and renamed over the target, so the target is
    // never missing and never half made.
    const fs::path tmp = temporaryfor(target);
    if (::link(hf.c_str(), tmp.c_str()) == 0) {
      remembermade(tmp);
      if (renameover(tmp, target) == 0) return fileresult::success();
      const std::string why = std::strerror(errno);
      ::unlink(tmp.c_str());
      return failwith("Cannot copy to", to, why);
    }
    // No links here (another file system, or one without them): a flushed copy with the
    // file's own time.
    struct stat st {};
    const bool timed = ::stat(hf.c_str(), &st) == 0;
    if (auto r = copyfile(from, to); !r) return r;
    if (timed) {
      struct utimbuf ub {};
      ub.actime = st.st_atime;
      ub.modtime = st.st_mtime;
      if (::utime(ht.c_str(), &ub) != 0) return failwith("Cannot set the time of", to, std::strerror(errno));
    }
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", from, e.what());
  }
}

fileresult renamefile(const std::string& from, const std::string& to) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string hf, ht;
    if (!resolve(from, hf) || !resolve(to, ht)) return failwith("Cannot rename", from, "the path is not allowed");
    if (fileresult r = claimsstand(from); !r) return r;
    std::error_code ec;
    makedirs(fs::path(ht).parent_path(), ec);
    if (renameover(hf, ht) != 0) return failerrno("Cannot rename", from, errno);
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", from, e.what());
  }
}

fileresult renamefresh(const std::string& from, const std::string& to) {
  try {
    std::string hf, ht;
    if (!resolve(from, hf) || !resolve(to, ht)) return failwith("Cannot rename", from, "the path is not allowed");
    if (fileresult held = claimsstand(from); !held) return held;
    std::error_code ec;
    makedirs(fs::path(ht).parent_path(), ec);
    int r = ::renameat2(AT_FDCWD, hf.c_str(), AT_FDCWD, ht.c_str(), RENAME_NOREPLACE);
    if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system without the flag: a second link fails when the name is taken.
      r = ::link(hf.c_str(), ht.c_str());
      if (r == 0) {
        ::unlink(hf.c_str());
      } else if (errno == EPERM || errno == EOPNOTSUPP) {
        struct stat st {};
        if (::lstat(ht.c_str(), &st) == 0) return failerrno("Cannot rename", from, EEXIST);
        r = ::rename(hf.c_str(), ht.c_str());
      }
    }
    if (r != 0) return failerrno("Cannot rename", from, errno);
    remember({'F', hf, ht, false, "", {fs::path(hf).parent_path(), fs::path(ht).parent_path()}});
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", from, e.what());
  }
}

fileresult deletefile(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return failwith("Cannot delete", winpath, "the path is not allowed");
    if (fileresult r = claimsstand(winpath); !r) return r;
    undoop op{'U', host, {}, false, "", {fs::path(host).parent_path()}};
    if (powertrial) op.hadprior = slurp(host, op.prior);
    if (::unlink(host.c_str()) != 0) return failerrno("Cannot delete", winpath, errno);
    if (op.hadprior) remember(std::move(op));
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

fileresult deletefolder(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return failwith("Cannot delete folder", winpath, "the path is not allowed");
    if (::rmdir(host.c_str()) != 0) return failerrno("Cannot delete folder", winpath, errno);
    remember({'D', host, {}, false, "", {fs::path(host).parent_path()}});
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

std::vector<std::string> listfiles(const std::string& winpattern, bool folders) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::vector<std::string> out;
    std::string folder = folderpart(winpattern);
    std::string pattern = namepart(winpattern);
    if (pattern.empty()) pattern = "*";
    std::string host;
    if (!resolve(folder.empty() ? std::string("C:\\") : folder + "\\", host)) return out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(host, ec)) {
      bool isdir = entry.is_directory(ec);
      if (isdir != folders) continue;
      std::string name = entry.path().filename().string();
      if (!name.empty() && name[0] == '.' && name.find(".tmp") != std::string::npos) continue;  // our own temporaries
      if (wildcardmatch(pattern, name)) out.push_back(name);
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return lowered(a) < lowered(b); });
    return out;
  } catch (const std::exception&) {
    return {};
  }
}

std::optional<std::uint64_t> freespace(const std::string& winpath) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host = drivesroot();
    struct statvfs sv {};
    std::string probe = hostpath(std::string(1, driveletter(winpath)) + ":\\");
    if (::statvfs(probe.c_str(), &sv) != 0 && ::statvfs(host.c_str(), &sv) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(sv.f_bavail) * static_cast<std::uint64_t>(sv.f_frsize);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

fileresult readlines(const std::string& winpath, std::vector<std::string>& lines) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    lines.clear();
    std::string bytes;
    if (auto r = readall(winpath, bytes); !r) return r;
    std::string cur;
    bool pending = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      if (c == '\r' || c == '\n') {
        lines.push_back(cur);
        cur.clear();
        pending = false;
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      } else {
        cur += c;
        pending = true;
      }
    }
    if (pending) lines.push_back(cur);
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

fileresult writelines(const std::string& winpath, const std::vector<std::string>& lines) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string bytes;
    for (const auto& l : lines) {
      bytes += l;
      bytes += "\r\n";
    }
    return writeall(winpath, bytes);
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

fileresult appendline(const std::string& winpath, const std::string& line) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    return atomicwrite(winpath, line + "\r\n", true);
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

namespace {

// The whole file read into room the caller keeps: room(n) makes room for n bytes, keeping those
// already read, and gives where they start (nullptr: no memory); the bytes read are counted in
// have. In blocks sized by the file, reading on to the end: a file that grows meanwhile is read
// whole, one that shrinks ends where the system says it does. One byte more than the file is
// asked for first, so that its end is read without growing the room (which would copy every
// byte read so far). Every failure calls clear.
template <class roomfn, class clearfn>
fileresult readwhole(const std::string& winpath, roomfn&& room, std::size_t& have, clearfn&& clear) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  const auto fail = [&](const std::string& what, const std::string& why) {
    clear();
    return failwith(what, winpath, why);
  };
  try {
    have = 0;
    std::string host;
    if (!resolve(winpath, host)) return fail("Cannot read", "the path is not allowed");
    std::error_code ec;
    if (!fs::is_regular_file(host, ec)) return fail("Cannot read", "no such file");
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("Cannot read", std::strerror(errno));
    struct stat st {};
    const std::size_t want = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    std::size_t size = want + 1;
    char* data = room(size);
    for (;;) {
      if (data != nullptr && have == size) data = room(size = have + 64 * 1024);
      if (data == nullptr) {
        ::close(fd);
        return fail("Cannot read", std::strerror(ENOMEM));
      }
      const ssize_t n = ::read(fd, data + have, size - have);
      if (n < 0) {
        if (errno == EINTR) continue;
        const std::string why = std::strerror(errno);
        ::close(fd);
        return fail("Cannot read", why);
      }
      if (n == 0) break;
      have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return fileresult::success();
  } catch (const std::exception& e) {
    return fail("Cannot complete the file step on", e.what());
  }
}

}  // namespace

fileresult readall(const std::string& winpath, std::string& bytes) {
  // The bytes are read over what the buffer holds: one already of the file's length (made ready
  // by a caller) is not cleared first, which for a file of megabytes is a second pass over its
  // memory. Every failure leaves bytes empty.
  std::size_t have = 0;
  fileresult r = readwhole(
      winpath,
      [&](std::size_t n) {
        bytes.resize(n);
        return bytes.data();
      },
      have, [&] { bytes.clear(); });
  if (r.ok) bytes.resize(have);
  return r;
}

namespace {
std::size_t pagesize() {
  static const std::size_t p = [] {
    const long n = ::sysconf(_SC_PAGESIZE);
    return n > 0 ? static_cast<std::size_t>(n) : std::size_t{4096};
  }();
  return p;
}
}  // namespace

filebuffer::~filebuffer() { clear(); }

void filebuffer::clear() {
  if (data_ != nullptr && room_ > givenback_) ::munmap(data_ + givenback_, room_ - givenback_);
  data_ = nullptr;
  size_ = room_ = givenback_ = 0;
}

bool filebuffer::makeroom(std::size_t want) {
  if (want <= room_) return true;
  const std::size_t page = pagesize();
  const std::size_t room = (want + page - 1) / page * page;
  void* p = MAP_FAILED;
  if (data_ == nullptr) {
    p = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  } else {
    if (givenback_ != 0) return false;  // only grown while it is being filled
    p = ::mremap(data_, room_, room, MREMAP_MAYMOVE);
  }
  if (p == MAP_FAILED) return false;
  data_ = static_cast<char*>(p);
  room_ = room;
  return true;
}

void filebuffer::giveback(std::size_t upto) {
  const std::size_t page = pagesize();
  const std::size_t to = std::min(upto, size_) / page * page;
  if (data_ == nullptr || to <= givenback_) return;
  ::munmap(data_ + givenback_, to - givenback_);
  givenback_ = to;
}

fileresult readall(const std::string& winpath, filebuffer& bytes) {
  bytes.clear();
  std::size_t have = 0;
  fileresult r = readwhole(
      winpath, [&](std::size_t n) { return bytes.makeroom(n) ? bytes.data() : nullptr; }, have,
      [&] { bytes.clear(); });
  if (r.ok) bytes.setsize(have);
  return r;
}

fileresult writeall(const std::string& winpath, const std::string& bytes) {
  try {
    return atomicwrite(winpath, bytes, false);
  } catch (const std::exception& e) {
    return failwith("Cannot write", winpath, e.what());
  }
}

fileresult writeall(const std::string& winpath, const partsource& parts) {
  try {
    return atomicwriteparts(winpath, parts);
  } catch (const std::exception& e) {
    return failwith("Cannot write", winpath, e.what());
  }
}

fileresult writehostfile(const std::string& hostpath, std::string_view bytes) {
  try {
    if (hostpath.empty()) return failwith("Cannot write", hostpath, "no file name given");
    return atomicwritehost(hostpath, hostpath, [bytes, sent = false](std::string_view& part) mutable {
      if (sent) return false;
      sent = true;
      part = bytes;
      return true;
    });
  } catch (const std::exception& e) {
    return failwith("Cannot write", hostpath, e.what());
  }
}

int removestaletemporaryfiles(const std::string& winfolder) {
  try {
    std::string host;
    if (!resolve(winfolder, host)) return 0;
    return removestale(fs::path(host), "");
  } catch (const std::exception&) {
    return 0;
  }
}

fileresult readat(const std::string& winpath, std::int64_t offset, std::size_t count, std::string& bytes) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    bytes.clear();
    std::string host;
    if (!resolve(winpath, host)) return failwith("Cannot read", winpath, "the path is not allowed");
    std::ifstream in(host, std::ios::binary);
    if (!in) return failwith("Cannot read", winpath, "no such file");
    in.seekg(offset);
    if (!in) return failwith("Cannot read", winpath, "position beyond the end");
    bytes.resize(count);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

fileresult createexclusive(const std::string& winpath, const std::string& bytes) {
  // No file step throws past its caller: a name the system refuses (too long, say) is a failure.
  try {
    std::string host;
    if (!resolve(winpath, host)) return failwith("Cannot create", winpath, "the path is not allowed");
    if (fileresult r = claimsstand(winpath); !r) return r;
    std::error_code ec;
    makedirs(fs::path(host).parent_path(), ec);
    // The bytes are written to a temporary file first and linked under the name, which fails
    // when the name exists: whoever finds the file finds it whole (a lock names its holder from
    // the instant it stands). A file system without links makes the file in place.
    const fs::path target(host);
    const fs::path tmp = temporaryfor(target);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      if (std::string why = writepartsandclose(fd, onepart(bytes), tmp.string()); !why.empty())
        return failwith("Cannot create", winpath, why);
      const int linked = ::link(tmp.c_str(), host.c_str());
      const int linkerr = errno;
      ::unlink(tmp.c_str());
      if (linked == 0) {
        remembermade(host);
        return fileresult::success();
      }
      if (linkerr == EEXIST) return failwith("Cannot create", winpath, "the file exists");
      if (linkerr != EPERM && linkerr != EOPNOTSUPP && linkerr != ENOSYS && linkerr != EXDEV)
        return failwith("Cannot create", winpath, std::strerror(linkerr));
    }
    fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return failwith("Cannot create", winpath, errno == EEXIST ? "the file exists" : std::strerror(errno));
    remembermade(host);
    if (std::string why = writepartsandclose(fd, onepart(bytes), host); !why.empty()) return failwith("Cannot create", winpath, why);
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

fileresult syncfolder(const std::string& winfolder) {
  try {
    std::string host;
    if (!resolve(winfolder, host)) return failwith("Cannot flush folder", winfolder, "the path is not allowed");
    const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return failerrno("Cannot flush folder", winfolder, errno);
    const int synced = flush(fd);
    const int err = errno;
    ::close(fd);
    // A file system that cannot flush a folder (some shares) keeps its entries as it keeps them.
    if (synced != 0 && err != EINVAL && err != ENOTSUP) return failerrno("Cannot flush folder", winfolder, err);
    if (powertrial) {
      const fs::path f = fs::path(host).lexically_normal();
      for (undoop& op : pending) std::erase(op.folders, f);
      std::erase_if(pending, [](const undoop& op) { return op.folders.empty(); });
    }
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winfolder, e.what());
  }
}

fileresult heldfile::read(std::string& bytes) const {
  bytes.clear();
  if (fd_ < 0) return fileresult::failure("The file is not held.");
  char buf[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd_, buf, sizeof buf, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failerrno("Cannot read", "the held file", errno);
    }
    if (n == 0) return fileresult::success();
    bytes.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
}

namespace {
fileresult writeat(int fd, const char* data, std::size_t size, std::size_t at) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(at + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return failerrno("Cannot write", "the held file", errno);
    }
    done += static_cast<std::size_t>(n);
  }
  return fileresult::success();
}
}  // namespace

fileresult heldfile::replace(const std::string& bytes) {
  if (fd_ < 0) return fileresult::failure("The file is not held.");
  if (fileresult r = writeat(fd_, bytes.data(), bytes.size(), 0); !r) return r;
  if (::ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0) return failerrno("Cannot write", "the held file", errno);
  return fileresult::success();
}

namespace {
sharekind share;
std::function<void(lockstep, const std::string&)>& locksteps() {
  static std::function<void(lockstep, const std::string&)> hook;
  return hook;
}
const int nolocksreset = registerstatereset([] {
  share = {};
  locksteps() = nullptr;
});

// The lock files this copy made and holds, by their handle: their path, its host form, and
// when the claim was last renewed.
struct claim {
  std::string winpath, host;
  std::chrono::steady_clock::time_point renewed;
};
std::map<int, claim>& claims() {
  static std::map<int, claim> held;
  return held;
}
// A claim is renewed at most this often (its holder's writes renew it): far below the lease
// after which a look that sees no sign of life takes it for stale.
constexpr double renewevery = 0.25;

bool samefile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }
std::int64_t modifiedns(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

// A lock file's sign of life is a lock on its first byte; an older build locks the whole file,
// and the build before this one's waiting takes the second byte.
constexpr off_t lockbyte = 0, turnstilebyte = 1;

// Takes (F_WRLCK) or lets go of (F_UNLCK) one byte, without waiting: 0, or the error.
int ofdlock(int fd, short type, off_t at) {
  if (type == F_WRLCK && share.lockerror != 0) return share.lockerror;
  if (share.keepsnolocks) return 0;  // granted, and kept by nobody
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = at;
  l.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &l) == 0 ? 0 : errno;
}

// Whether another description holds a lock over the bytes from at (len 0: to the end), without
// taking one: 0 none (or none this share shows), EAGAIN one, or the error.
int lockedby(int fd, off_t at, off_t len) {
  if (share.lockerror != 0) return share.lockerror;
  if (share.keepsnolocks) return 0;
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = at;
  l.l_len = len;
  if (::fcntl(fd, F_OFD_GETLK, &l) != 0) return errno;
  return l.l_type == F_UNLCK ? 0 : EAGAIN;
}

// Whether the path names the open file now, as a plain file (not a link to it).
bool stillnamed(int fd, const std::string& host) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(host.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
         samefile(opened, named);
}

// The claim as the open file holds it: which file, its time and bytes, and the sign of life.
void readclaim(int fd, lockclaim& c) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  c.device = st.st_dev;
  c.inode = st.st_ino;
  c.modifiednanoseconds = modifiedns(st);
  char buf[4096];
  for (off_t at = 0; c.bytes.size() < 65536;) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    c.bytes.append(buf, static_cast<std::size_t>(n));
    at += n;
  }
  if (lockedby(fd, lockbyte, 0) == EAGAIN)
    c.seen = lockedby(fd, turnstilebyte + 1, 0) == EAGAIN ? lockseen::older : lockseen::holder;
  else if (c.bytes.empty())
    c.seen = lockseen::beingmade;
}

bool linkrefused(int err) { return err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EXDEV; }
bool renamerefused(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

// Puts a name where nothing stands (a link, or a rename that does not replace): 0, or the error.
int linkfresh(const std::string& from, const std::string& to, bool keepfrom) {
  if (!share.nolinks) {
    if (::link(from.c_str(), to.c_str()) == 0) {
      if (!keepfrom) ::unlink(from.c_str());
      return 0;
    }
    if (!linkrefused(errno)) return errno;
    if (!keepfrom && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (!keepfrom && !renamerefused(errno)) return errno;
  }
  return ENOTSUP;
}
}  // namespace

void heldfile::release() {
  if (fd_ >= 0) {
    claims().erase(fd_);
    ::close(fd_);
  }
  fd_ = -1;
}

void simulateshare(const sharekind& k) { share = k; }
sharekind simulatedshare() { return share; }
void simulatenolocks(bool on) { share.lockerror = on ? ENOLCK : 0; }
void simulatelockerror(int err) { share.lockerror = err; }
int simulatedlockerror() { return share.lockerror; }
void setlocksteps(std::function<void(lockstep, const std::string&)> hook) { locksteps() = std::move(hook); }
void atlockstep(lockstep step, const std::string& winpath) {
  if (locksteps()) locksteps()(step, winpath);
}

lockclaim lookatlockfile(const std::string& winpath) {
  lockclaim c;
  std::string host;
  struct stat st {};
  if (!resolve(winpath, host) || ::lstat(host.c_str(), &st) != 0) return c;
  c.stands = true;
  if (!S_ISREG(st.st_mode)) {
    // A link or a folder at the lock's name is nobody's claim to take over: held for good.
    c.link = true;
    c.seen = lockseen::holder;
    return c;
  }
  int fd = ::open(host.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return lockclaim{};  // removed in that instant
    c.seen = lockseen::holder;  // cannot be judged: kept as held
    return c;
  }
  atlockstep(lockstep::opened, winpath);
  readclaim(fd, c);
  ::close(fd);
  return c;
}

locktake makelockfile(const std::string& winpath, heldfile& h, const std::string& given, std::string* why,
                      bool claim) {
  h.release();
  h.seen_ = lockseen::nothing;
  auto fail = [&](locktake state, const std::string& what, int err) {
    if (why) *why = what + " " + winpath + ": " + std::strerror(err);
    return state;
  };
  std::string host;
  if (!resolve(winpath, host)) {
    if (why) *why = "Cannot create " + winpath + ": the path is not allowed";
    return locktake::failed;
  }
  // Never empty: an empty lock file is one whose maker has not written its name yet.
  const std::string bytes = given.empty() ? std::string("\r\n") : given;
  try {
    std::error_code ec;
    makedirs(fs::path(host).parent_path(), ec);
    const fs::path tmp = temporaryfor(fs::path(host));
    auto made = [&](int fd) {
      h.fd_ = fd;
      remembermade(host);
      if (claim) claims()[fd] = {winpath, host, std::chrono::steady_clock::now()};
      atlockstep(lockstep::made, winpath);
      return locktake::taken;
    };
    if (!share.nolinks) {
      const int t = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (t < 0) return fail(locktake::failed, "Cannot create", errno);
      if (!writeat(t, bytes.data(), bytes.size(), 0).ok) {
        const int err = errno;
        ::close(t);
        ::unlink(tmp.c_str());
        return fail(locktake::failed, "Cannot create", err);
      }
      if (claim) (void)ofdlock(t, F_WRLCK, lockbyte);  // a sign of life, where the share keeps it
      const int err = linkfresh(tmp.string(), host, false);
      if (err == 0) return made(t);
      ::close(t);
      ::unlink(tmp.c_str());
      if (err == EEXIST) {
        h.seen_ = lockseen::holder;
        return locktake::held;
      }
      if (err != ENOTSUP) return fail(locktake::failed, "Cannot create", err);
    }
    // Neither links nor renames that keep a name: created exclusively in place, empty for the
    // instant before its bytes.
    const int t = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (t < 0) {
      if (errno == EEXIST) {
        h.seen_ = lockseen::holder;
        return locktake::held;
      }
      return fail(locktake::failed, "Cannot create", errno);
    }
    if (claim) (void)ofdlock(t, F_WRLCK, lockbyte);
    h.fd_ = t;  // its maker's from this instant, though it does not name it yet
    atlockstep(lockstep::empty, winpath);
    if (!writeat(t, bytes.data(), bytes.size(), 0).ok) {
      const int err = errno;
      if (stillnamed(t, host)) ::unlink(host.c_str());
      h.fd_ = -1;
      ::close(t);
      return fail(locktake::failed, "Cannot create", err);
    }
    return made(t);
  } catch (const std::exception& e) {
    if (why) *why = "Cannot create " + winpath + ": " + e.what();
    return locktake::failed;
  }
}

bool removestaleclaim(const std::string& winpath, const lockclaim& judged) {
  std::string host;
  if (!resolve(winpath, host) || !judged.stands || judged.link) return false;
  const fs::path aside = temporaryfor(fs::path(host));
  // One rename of the name succeeds, however many copies try: the one that gets the file aside
  // decides alone whether it is the claim judged.
  if (::rename(host.c_str(), aside.c_str()) != 0) return errno == ENOENT;
  atlockstep(lockstep::renamed, winpath);
  lockclaim now;
  now.stands = true;
  if (const int fd = ::open(aside.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC); fd >= 0) {
    readclaim(fd, now);
    ::close(fd);
  }
  now.seen = judged.seen;
  if (now.same(judged)) {
    ::unlink(aside.c_str());
    return true;
  }
  // Another claim (made or renewed since it was judged) is not put back: a holder may have
  // come and gone at the name meanwhile, and one put back would let its holder write after
  // that. It is removed, and its holder finds so before it writes and writes nothing.
  ::unlink(aside.c_str());
  return false;
}

locktake takelockfile(const std::string& winpath, heldfile& h, bool create, std::string* why, const std::string& bytes) {
  if (create) return makelockfile(winpath, h, bytes, why);
  h.release();
  const lockclaim c = lookatlockfile(winpath);
  h.seen_ = c.seen;
  if (c.stands) return locktake::held;
  if (why) *why = "Cannot open " + winpath + ": " + std::strerror(ENOENT);
  return locktake::failed;
}

bool stillholds(const std::string& winpath, const heldfile& h) {
  std::string host;
  return h.held() && resolve(winpath, host) && stillnamed(h.fd_, host);
}

fileresult removeheldfile(const std::string& winpath, heldfile& h) {
  if (!h.held()) return fileresult::failure("Cannot remove " + winpath + ": it is not held");
  std::string host;
  fileresult out;
  if (!resolve(winpath, host)) {
    out = failwith("Cannot remove", winpath, "the path is not allowed");
  } else {
    // Marked given back first, wherever the file is now: met from now on (by a remover that
    // renamed it aside in this instant and puts it back), it is nobody's.
    (void)h.replace(lockgivenback);
  }
  if (out.ok && stillnamed(h.fd_, host)) {
    atlockstep(lockstep::removing, winpath);
    // Renamed aside first, so the remove is of the file renamed, never of a name another copy
    // fills in that instant.
    const fs::path aside = temporaryfor(fs::path(host));
    if (::rename(host.c_str(), aside.c_str()) == 0) {
      atlockstep(lockstep::renamed, winpath);
      // Another's claim met so (this copy was taken over as it gave back) is not put back
      // either: its holder finds it gone before it writes.
      if (::unlink(aside.c_str()) != 0) out = failerrno("Cannot remove", winpath, errno);
    } else if (errno != ENOENT) {
      out = failerrno("Cannot remove", winpath, errno);
    }
  }
  h.release();
  return out;
}

void renewheldfile(heldfile& h) {
  if (!h.held()) return;
  (void)::futimens(h.fd_, nullptr);
  if (auto it = claims().find(h.fd_); it != claims().end()) it->second.renewed = std::chrono::steady_clock::now();
}

fileresult claimsstand(const std::string& winpath) {
  const auto now = std::chrono::steady_clock::now();
  for (auto& [fd, c] : claims()) {
    if (!stillnamed(fd, c.host))
      return fileresult::failure("Cannot write " + winpath + ": the save lock " + c.winpath +
                                 " is no longer this copy's (another workstation took it over while this copy did "
                                 "not go on), so nothing was written.");
    if (std::chrono::duration<double>(now - c.renewed).count() >= renewevery) {
      (void)::futimens(fd, nullptr);
      c.renewed = now;
    }
  }
  return fileresult::success();
}

namespace {
// A lock of the open description (closing another handle of the same file keeps it), or the
// process's lock where the system has no such locks. 0, or the error number.
int trywritelock(int fd) {
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &l) == 0) return 0;
  if (errno != EINVAL) return errno;
  return ::fcntl(fd, F_SETLK, &l) == 0 ? 0 : errno;
}
}  // namespace

lockstate lockfile(const std::string& winpath, heldfile& h, std::string* why) {
  h.release();
  std::string host;
  if (!resolve(winpath, host)) {
    if (why) *why = "Cannot open " + winpath + ": the path is not allowed";
    return lockstate::cannotopen;
  }
  const int fd = ::open(host.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = fd < 0 ? errno : EISDIR;
    if (fd >= 0) ::close(fd);
    if (why) *why = "Cannot open " + winpath + ": " + std::strerror(err);
    return lockstate::cannotopen;
  }
  const int err = trywritelock(fd);
  if (err == 0) {
    h.fd_ = fd;
    return lockstate::taken;
  }
  ::close(fd);
  if (err == EAGAIN || err == EACCES) return lockstate::held;
  if (why) *why = "Cannot lock " + winpath + ": " + std::strerror(err);
  return lockstate::cannotopen;
}

fileresult writeheldfile(const std::string& winpath, const std::string& bytes, heldfile& h) {
  try {
    h.release();
    std::string host;
    if (!resolve(winpath, host)) return failwith("Cannot write", winpath, "the path is not allowed");
    const fs::path target(host);
    std::error_code ec;
    makedirs(target.parent_path(), ec);
    removestale(target.parent_path(), target.filename().string());
    const fs::path tmp = temporaryfor(target);
    const int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failerrno("Cannot write", winpath, errno);
    remembermade(tmp);
    auto fail = [&](int err) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return failerrno("Cannot write", winpath, err);
    };
    if (const int err = trywritelock(fd); err != 0) return fail(err);
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
      if (n < 0) {
        if (errno == EINTR) continue;
        return fail(errno);
      }
      at += static_cast<std::size_t>(n);
    }
    if (flush(fd) != 0) return fail(errno);
    if (renameover(tmp, target) != 0) return fail(errno);
    h.fd_ = fd;
    return fileresult::success();
  } catch (const std::exception& e) {
    return failwith("Cannot complete the file step on", winpath, e.what());
  }
}

bool islink(const std::string& winpath) {
  std::string host;
  if (!resolve(winpath, host)) return false;
  struct stat st {};
  return ::lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void diskflushes(bool on) { flushing = on; }

namespace {
const int trialsreset = registerstatereset([] {
  flushing = true;
  powertrial = false;
  pending.clear();
});
}  // namespace

void powercuttrial(bool on) {
  powertrial = on;
  pending.clear();
}

void powercut() {
  const bool was = powertrial;
  powertrial = false;
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    std::error_code ec;
    switch (it->kind) {
      case 'F':
        if (fs::exists(it->b, ec)) ::rename(it->b.c_str(), it->a.c_str());
        if (it->hadprior) std::ofstream(it->b, std::ios::binary) << it->prior;
        break;
      case 'C': ::unlink(it->a.c_str()); break;
      case 'U':
        if (!fs::exists(it->a, ec)) std::ofstream(it->a, std::ios::binary) << it->prior;
        break;
      case 'D': ::mkdir(it->a.c_str(), 0755); break;
      case 'M': fs::remove_all(it->a, ec); break;
      default: break;
    }
  }
  pending.clear();
  powertrial = was;
}

}  // namespace platform
