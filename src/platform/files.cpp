#include "platform/files.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <fcntl.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/paths.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

fileresult failwith(const std::string& what, const std::string& path, const std::string& why) {
  return fileresult::failure(what + " " + path + ": " + why);
}

bool resolve(const std::string& winpath, std::string& host) {
  bool ok = true;
  host = hostpath(winpath, &ok);
  return ok && !host.empty();
}

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Writes all bytes to an open descriptor, flushes and closes it; on any failure the file is
// removed, so a half-written file never stands as if it were whole. Empty text when it worked.
std::string writeandclose(int fd, const std::string& bytes, const std::string& hostfile) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(hostfile.c_str());
      return why;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Close even when the flush fails, so no descriptor is left open.
  int synced = ::fsync(fd);
  int syncerr = errno;
  int closed = ::close(fd);
  if (synced != 0 || closed != 0) {
    ::unlink(hostfile.c_str());
    return std::strerror(synced != 0 ? syncerr : errno);
  }
  return "";
}

// Writes bytes to a temporary file beside the target, flushes it and renames it over the
// target, so the target is either the old file or the whole new one.
fileresult atomicwrite(const std::string& winpath, const std::string& bytes, bool append) {
  std::string host;
  if (!resolve(winpath, host)) return failwith("Cannot write", winpath, "the path is not allowed");
  fs::path target(host);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  std::string content;
  if (append) {
    std::ifstream in(target, std::ios::binary);
    if (in) content.assign(std::istreambuf_iterator<char>(in), {});
  }
  content += bytes;
  static std::mt19937_64 gen(std::random_device{}());
  fs::path tmp = target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(gen() % 1000000000ULL));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return failwith("Cannot write", winpath, std::strerror(errno));
  if (std::string why = writeandclose(fd, content, tmp.string()); !why.empty()) return failwith("Cannot write", winpath, why);
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return failwith("Cannot write", winpath, why);
  }
  return fileresult::success();
}

}  // namespace

bool pathexists(const std::string& winpath) {
  std::string host;
  if (!resolve(winpath, host)) return false;
  std::error_code ec;
  return fs::exists(host, ec);
}

bool fileexists(const std::string& winpath) {
  std::string host;
  if (!resolve(winpath, host)) return false;
  std::error_code ec;
  return fs::is_regular_file(host, ec);
}

bool folderexists(const std::string& winpath) {
  std::string host;
  if (!resolve(winpath, host)) return false;
  std::error_code ec;
  return fs::is_directory(host, ec);
}

fileresult makefolders(const std::string& winpath) {
  std::string host;
  if (!resolve(winpath, host)) return failwith("Cannot make folder", winpath, "the path is not allowed");
  std::error_code ec;
  fs::create_directories(host, ec);
  if (ec && !fs::is_directory(host)) return failwith("Cannot make folder", winpath, ec.message());
  return fileresult::success();
}

std::optional<std::int64_t> filelength(const std::string& winpath) {
  std::string host;
  if (!resolve(winpath, host)) return std::nullopt;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

std::optional<filetime> filemodified(const std::string& winpath) {
  std::string host;
  if (!resolve(winpath, host)) return std::nullopt;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return std::nullopt;
  std::tm tm {};
  time_t t = st.st_mtime;
  localtime_r(&t, &tm);
  return filetime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

fileresult setfilemodified(const std::string& winpath, const filetime& ft) {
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
}

fileresult copyfile(const std::string& from, const std::string& to, bool failifexists) {
  std::string hf, ht;
  if (!resolve(from, hf) || !resolve(to, ht)) return failwith("Cannot copy", from, "the path is not allowed");
  std::error_code ec;
  if (!fs::is_regular_file(hf, ec)) return failwith("Cannot copy", from, "no such file");
  if (failifexists && fs::exists(ht, ec)) return failwith("Cannot copy to", to, "the file exists");
  std::string bytes;
  if (auto r = readall(from, bytes); !r) return r;
  return writeall(to, bytes);
}

fileresult renamefile(const std::string& from, const std::string& to) {
  std::string hf, ht;
  if (!resolve(from, hf) || !resolve(to, ht)) return failwith("Cannot rename", from, "the path is not allowed");
  std::error_code ec;
  fs::create_directories(fs::path(ht).parent_path(), ec);
  if (::rename(hf.c_str(), ht.c_str()) != 0) return failwith("Cannot rename", from, std::strerror(errno));
  return fileresult::success();
}

fileresult deletefile(const std::string& winpath) {
  std::string host;
  if (!resolve(winpath, host)) return failwith("Cannot delete", winpath, "the path is not allowed");
  if (::unlink(host.c_str()) != 0) return failwith("Cannot delete", winpath, std::strerror(errno));
  return fileresult::success();
}

fileresult deletefolder(const std::string& winpath) {
  std::string host;
  if (!resolve(winpath, host)) return failwith("Cannot delete folder", winpath, "the path is not allowed");
  if (::rmdir(host.c_str()) != 0) return failwith("Cannot delete folder", winpath, std::strerror(errno));
  return fileresult::success();
}

std::vector<std::string> listfiles(const std::string& winpattern, bool folders) {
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
}

std::optional<std::uint64_t> freespace(const std::string& winpath) {
  std::string host = drivesroot();
  struct statvfs sv {};
  std::string probe = hostpath(std::string(1, driveletter(winpath)) + ":\\");
  if (::statvfs(probe.c_str(), &sv) != 0 && ::statvfs(host.c_str(), &sv) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(sv.f_bavail) * static_cast<std::uint64_t>(sv.f_frsize);
}

fileresult readlines(const std::string& winpath, std::vector<std::string>& lines) {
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
}

fileresult writelines(const std::string& winpath, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  return writeall(winpath, bytes);
}

fileresult appendline(const std::string& winpath, const std::string& line) {
  return atomicwrite(winpath, line + "\r\n", true);
}

fileresult readall(const std::string& winpath, std::string& bytes) {
  bytes.clear();
  std::string host;
  if (!resolve(winpath, host)) return failwith("Cannot read", winpath, "the path is not allowed");
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) return failwith("Cannot read", winpath, "no such file");
  std::ifstream in(host, std::ios::binary);
  if (!in) return failwith("Cannot read", winpath, std::strerror(errno));
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return failwith("Cannot read", winpath, "read error");
  return fileresult::success();
}

fileresult writeall(const std::string& winpath, const std::string& bytes) { return atomicwrite(winpath, bytes, false); }

fileresult readat(const std::string& winpath, std::int64_t offset, std::size_t count, std::string& bytes) {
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
}

fileresult createexclusive(const std::string& winpath, const std::string& bytes) {
  std::string host;
  if (!resolve(winpath, host)) return failwith("Cannot create", winpath, "the path is not allowed");
  std::error_code ec;
  fs::create_directories(fs::path(host).parent_path(), ec);
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return failwith("Cannot create", winpath, errno == EEXIST ? "the file exists" : std::strerror(errno));
  if (std::string why = writeandclose(fd, bytes, host); !why.empty()) return failwith("Cannot create", winpath, why);
  return fileresult::success();
}

}  // namespace platform
