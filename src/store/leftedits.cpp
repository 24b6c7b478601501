/*
 * Keeps edits in a list in memory, in the order kept, and can carry them over to a later run as
 * one .KPT file per key. keepleftedit and takeleftedit change the list and remove the key's file
 * with it; saveleftedits tries each edit's own save, and writeleftedits packs those that can give
 * parts. At the next start takeupwrittenleftedits unpacks the files and hands each to the reader
 * registered for its kind, so the readers must be registered before it runs.
 */
#include "store/leftedits.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/files.h"
#include "platform/state.h"

namespace store {
namespace {

std::vector<std::pair<std::string, leftedit>>& kept() {
  static std::vector<std::pair<std::string, leftedit>> edits;
  return edits;
}
const int keptreset = platform::registerstatereset([] { kept().clear(); });

std::map<std::string, leftreader>& readers() {
  static std::map<std::string, leftreader> kinds;
  return kinds;
}

bool unattended = false;

// While a kind's reader keeps again what was written, the file it was read from stays.
bool takingup = false;

// unpacked compares this whole line, so a changed layout needs a changed text here, or old files
// would be misread.
const char* const header = "TrilkCAD kept edit 1";

// One file for each key: the key's bytes in hex, so any key makes a plain file name.
std::string writtenpath(const std::string& key) {
  static const char digits[] = "0123456789ABCDEF";
  std::string name;
  // Unsigned, so a byte above 127 still indexes the digits from 0 to 15. Key "A7" gives 4137.KPT.
  for (const unsigned char c : key) {
    name += digits[c >> 4];
    name += digits[c & 15];
  }
  return leftwritingfolder() + name + ".KPT";
}

bool line(const std::string& bytes, std::size_t& at, std::string& out) {
  const std::size_t end = bytes.find('\n', at);
  if (end == std::string::npos) return false;
  out = bytes.substr(at, end - at);
  at = end + 1;
  return true;
}

bool count(const std::string& text, std::size_t& n) {
  // At most 12 digits, so stoull cannot overflow and throw.
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  n = static_cast<std::size_t>(std::stoull(text));
  return true;
}

// The count of texts on a line, then each as its length on a line and its bytes.
std::string joined(const std::vector<std::string>& texts) {
  std::string out = std::to_string(texts.size()) + "\n";
  // No line feed follows the bytes, and a text may hold any: "ab" and "" give 2, 2, then ab0 on
  // one line.
  for (const std::string& t : texts) out += std::to_string(t.size()) + "\n" + t;
  return out;
}

bool split(const std::string& bytes, std::size_t& at, std::vector<std::string>& texts) {
  std::size_t n = 0;
  std::string number;
  if (!line(bytes, at, number) || !count(number, n)) return false;
  texts.clear();
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t size = 0;
    // line leaves at no further than the end, so the subtraction cannot wrap, as at + size might.
    if (!line(bytes, at, number) || !count(number, size) || size > bytes.size() - at) return false;
    texts.push_back(bytes.substr(at, size));
    at += size;
  }
  return true;
}

// header, kind, key, what and the count of parts, each on its line; then each part as its
// length on a line and its bytes.
std::string packed(const std::string& key, const leftedit& edit, const std::vector<std::string>& parts) {
  // kind, key and what go in unescaped, so none may hold a line feed; the parts may.
  return std::string(header) + "\n" + edit.kind + "\n" + key + "\n" + edit.what + "\n" + joined(parts);
}

struct written {
  std::string kind, key, what;
  std::vector<std::string> parts;
};

bool unpacked(const std::string& bytes, written& w) {
  std::size_t at = 0;
  std::string first;
  return line(bytes, at, first) && first == header && line(bytes, at, w.kind) && line(bytes, at, w.key) &&
         line(bytes, at, w.what) && split(bytes, at, w.parts) && at == bytes.size();
}

}  // namespace

// Taking the key first keeps one entry per key and moves a replaced edit to the end of the save
// order.
void keepleftedit(const std::string& key, leftedit edit) {
  takeleftedit(key);
  kept().emplace_back(key, std::move(edit));
}

// key must not refer into the kept list: the erase would change it before the path is built.
void takeleftedit(const std::string& key) {
  auto& edits = kept();
  edits.erase(std::remove_if(edits.begin(), edits.end(), [&](const auto& e) { return e.first == key; }), edits.end());
  if (takingup) return;
  const std::string path = writtenpath(key);
  if (platform::fileexists(path))
    if (const platform::fileresult r = platform::deletefile(path); !r)
      std::fprintf(stderr, "trilkcad: %s not removed: %s\n", path.c_str(), r.error.c_str());
}

void forgetleftedits() { kept().clear(); }

bool anyleftedits() { return !kept().empty(); }

std::vector<std::string> saveleftedits() {
  std::vector<std::string> unsaved;
  // A save takes the edit up itself (takeleftedit): go over a copy.
  const std::vector<std::pair<std::string, leftedit>> edits = kept();
  for (const auto& [key, edit] : edits) {
    // An edit without a save function counts as unsaved and stays kept.
    if (edit.save && edit.save()) {
      takeleftedit(key);
      continue;
    }
    unsaved.push_back(edit.what);
  }
  return unsaved;
}

std::string leftwritingfolder() { return "C:\\TRILK97\\SYSTEM\\KEPT\\"; }

std::vector<std::string> writeleftedits() {
  std::vector<std::string> failed;
  for (const auto& [key, edit] : kept()) {
    // This failure stands for an edit without parts or kind.
    platform::fileresult r = platform::fileresult::failure("nothing of it can be written");
    if (edit.parts && !edit.kind.empty()) {
      r = platform::makefolders(leftwritingfolder());
      if (r) r = platform::writeall(writtenpath(key), packed(key, edit, edit.parts()));
    }
    if (!r) {
      std::fprintf(stderr, "trilkcad: %s not written for the next start: %s\n", edit.what.c_str(), r.error.c_str());
      failed.push_back(edit.what);
    }
  }
  return failed;
}

int registerleftkind(const std::string& kind, leftreader reader) {
  readers()[kind] = std::move(reader);
  return static_cast<int>(readers().size());
}

std::vector<std::string> takeupwrittenleftedits(std::vector<std::string>* unreadable) {
  std::vector<std::string> takenup;
  const std::string folder = leftwritingfolder();
  if (!platform::folderexists(folder)) return takenup;
  std::vector<std::string> names = platform::listfiles(folder + "*.KPT");
  // Edits come back in the order of their keys' bytes, not the order they were kept in.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string bytes;
    written w;
    // A renamed or copied file is refused, since takeleftedit finds the file to delete by its key
    // alone.
    bool read = platform::readall(folder + name, bytes).ok && unpacked(bytes, w) && writtenpath(w.key) == folder + name;
    if (read) {
      const auto reader = readers().find(w.kind);
      takingup = true;
      read = reader != readers().end() && reader->second(w.key, w.parts);
      takingup = false;
    }
    if (read)
      takenup.push_back(w.what);
    else if (unreadable)
      unreadable->push_back(folder + name);
  }
  return takenup;
}

void setunattendedend(bool on) { unattended = on; }
bool unattendedend() { return unattended; }

std::string joinedparts(const std::vector<std::string>& texts) { return joined(texts); }

bool splitparts(const std::string& part, std::vector<std::string>& texts) {
  std::size_t at = 0;
  // Bytes left over refuse the part; texts may then already be filled.
  return split(part, at, texts) && at == part.size();
}

}  // namespace store
