#include "platform/paths.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {
std::string& rootref() {
  static std::string root = [] {
    if (const char* env = std::getenv("TRILK_DRIVES"); env && *env) return std::string(env);
    return (fs::temp_directory_path() / "trilkcad-drives").string();
  }();
  return root;
}

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool sameignorecase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldcase(a[i]) != foldcase(b[i])) return false;
  return true;
}

bool issep(char c) { return c == '\\' || c == '/'; }
}  // namespace

char foldcase(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
  if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 16);
  if (u == 0xFF) return static_cast<char>(0x9F);
  return c;
}

void setdrivesroot(const std::string& hostfolder) { rootref() = hostfolder; }
const std::string& drivesroot() { return rootref(); }
std::string workstationfolder() {
  std::string root = drivesroot();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root + "-workstation/";
}

char driveletter(const std::string& winpath) {
  if (winpath.size() >= 2 && winpath[1] == ':' && std::isalpha(static_cast<unsigned char>(winpath[0])))
    return static_cast<char>(std::toupper(static_cast<unsigned char>(winpath[0])));
  return 'C';
}

namespace {
std::string hostpathof(const std::string& winpath, bool* ok);

// A path's parts below its drive as the drives take them: "\" and "/" both separate, an empty
// part (a doubled or trailing separator) is no part, and a part's trailing blanks and dots
// never name a different file on the old platform ("JOB." and "JOB " are "JOB"). False for a
// part "." or "..", or one of nothing but dots and blanks, which names no file at all.
bool partsof(const std::string& rest, std::vector<std::string>& comps) {
  std::size_t i = 0;
  while (i <= rest.size()) {
    std::size_t j = i;
    while (j < rest.size() && !issep(rest[j])) ++j;
    std::string comp = rest.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) {
      if (j >= rest.size()) break;
      continue;
    }
    if (comp == "." || comp == "..") return false;
    while (!comp.empty() && (comp.back() == '.' || comp.back() == ' ')) comp.pop_back();
    if (comp.empty()) return false;
    comps.push_back(std::move(comp));
    if (j >= rest.size()) break;
  }
  return true;
}

std::string folded(std::string s) {
  for (char& c : s) c = foldcase(c);
  return s;
}
}  // namespace

bool canonicalpath(const std::string& winpath, std::string& canonical) {
  const std::string rest = winpath.size() >= 2 && winpath[1] == ':' ? winpath.substr(2) : winpath;
  std::vector<std::string> comps;
  canonical.clear();
  if (!partsof(rest, comps)) return false;
  canonical = std::string(1, driveletter(winpath)) + ":";
  for (const std::string& c : comps) canonical += "\\" + c;
  if (comps.empty()) canonical += "\\";
  return true;
}

bool samepath(const std::string& a, const std::string& b) {
  std::string ca, cb;
  return canonicalpath(a, ca) && canonicalpath(b, cb) && folded(ca) == folded(cb);
}

bool pathwithin(const std::string& path, const std::string& folder) {
  std::string cp, cf;
  if (!canonicalpath(path, cp) || !canonicalpath(folder, cf)) return false;
  cp = folded(cp), cf = folded(cf);
  if (cf.back() != '\\') cf += "\\";
  if (cp.back() != '\\') cp += "\\";
  return cp.compare(0, cf.size(), cf) == 0;
}

// A name the system refuses while matching (too long, say) gives no path rather than an
// exception: the file step that asked fails with "the path is not allowed".
std::string hostpath(const std::string& winpath, bool* ok) {
  try {
    return hostpathof(winpath, ok);
  } catch (const std::exception&) {
    if (ok) *ok = false;
    return "";
  }
}

namespace {
std::string hostpathof(const std::string& winpath, bool* ok) {
  if (ok) *ok = true;
  std::string rest = winpath;
  char drive = driveletter(winpath);
  if (rest.size() >= 2 && rest[1] == ':') rest = rest.substr(2);
  // The parts as canonicalpath takes them, so a check of its spelling judges the file reached.
  std::vector<std::string> comps;
  if (!partsof(rest, comps)) {
    if (ok) *ok = false;
    return "";
  }
  const fs::path base = fs::path(drivesroot()) / std::string(1, lower(drive));
  std::error_code ec;
  // A path written as the disk spells it (nearly every path the program makes) is found with
  // one look: every folder on the way is then spelled as on the disk too.
  if (!comps.empty()) {
    fs::path whole = base;
    for (const std::string& c : comps) whole /= c;
    if (fs::exists(whole, ec)) return whole.string();
  }
  // Otherwise the folders that are there as written are taken as they are: the walk starts
  // below the deepest of them (most often the file's own folder, found with one more look),
  // and a folder's listing is read only for a name not there as written. A name found in no
  // spelling ends the walk: nothing below it can be there, and the rest stays as written.
  std::size_t known = comps.empty() ? 0 : comps.size() - 1;
  fs::path current = base;
  for (std::size_t k = 0; k < known; ++k) current /= comps[k];
  while (known > 0 && !fs::is_directory(current, ec)) {
    --known;
    current = current.parent_path();
  }
  std::size_t k = known;
  bool aswritten = true;  // current is the path as written so far
  for (; k < comps.size(); ++k) {
    const std::string& comp = comps[k];
    fs::path found;
    // The whole path as written was looked for above.
    if (!(aswritten && k + 1 == comps.size()) && fs::exists(current / comp, ec)) {
      found = current / comp;
    } else {
      aswritten = false;
      for (const auto& entry : fs::directory_iterator(current, ec)) {
        if (sameignorecase(entry.path().filename().string(), comp)) {
          found = entry.path();
          break;
        }
      }
    }
    if (found.empty()) break;
    current = found;
  }
  for (; k < comps.size(); ++k) current /= comps[k];
  return current.string();
}
}  // namespace

std::string folderpart(const std::string& winpath) {
  auto p = winpath.find_last_of("\\/");
  if (p == std::string::npos) {
    if (winpath.size() >= 2 && winpath[1] == ':') return winpath.substr(0, 2);
    return "";
  }
  return winpath.substr(0, p);
}

std::string namepart(const std::string& winpath) {
  auto p = winpath.find_last_of("\\/");
  if (p == std::string::npos) {
    if (winpath.size() >= 2 && winpath[1] == ':') return winpath.substr(2);
    return winpath;
  }
  return winpath.substr(p + 1);
}

std::string joinpath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (issep(folder.back())) return folder + name;
  return folder + "\\" + name;
}

bool issafefilename(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|')
      return false;
  }
  if (name.find("..") != std::string::npos) return false;
  return true;
}

bool wildcardmatch(const std::string& pattern, const std::string& name) {
  // "*.*" matches every name, a name without a dot too, as directory listings always have.
  if (pattern == "*.*" || pattern == "*") return true;
  std::string p = pattern;
  // "NAME.*" also matches "NAME" without an extension.
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos) {
    p = p.substr(0, p.size() - 2);
  }
  std::size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
  while (ni < name.size()) {
    if (pi < p.size() && (p[pi] == '?' || foldcase(p[pi]) == foldcase(name[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

}  // namespace platform
