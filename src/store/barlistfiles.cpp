// Bar list files: readers, writers, the header rewrite and the name helpers.
#include "store/barlistfiles.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/basic.h"
#include "core/clock.h"
#include "core/files.h"
#include "units/sizes.h"
#include "core/text.h"
#include "data/barlinebytes.h"
#include "data/pack.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/permissions.h"
#include "data/storestate.h"

namespace store {
namespace {

settings::settingsglobals& sg = settings::gs;

constexpr std::size_t joboffset = 200;
constexpr std::size_t releaseoffset = 2000;
constexpr std::size_t linesoffset = 3000;



// The release's weights follow a list just written; only a library that can weigh lines
// fills the hand-off.
void handoffweights(const std::string& path, const std::vector<barline>& lines, const poundstable* weighed) {
  if (barlistsaved) barlistsaved(path, lines, weighed);
}

// The database mirror answers a read or takes a write only where it has installed the step;
// until then the record files count, whatever the setup says.
template <class hook>
bool readdb(const hook& h) { return h && storehooks.isedbon() && !sg.isedbreadfromflatfiles; }
template <class hook>
bool writedb(const hook& h) { return h && storehooks.isedbon(); }

std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }
bool sametrimmed(const std::string& a, const std::string& b) {
  return !core::trimvariant(a).empty() && core::sametextignorecase(core::trimvariant(a), core::trimvariant(b));
}

// With dual write the file is written first and the database after it. A mark beside the file
// says that the database copy may be behind it: set before the file is written, cleared once
// the database holds the same list. A save the database missed (out of reach, or the program
// stopped between the two) leaves it, and the next open brings the database up to date from
// the file. The mark names the save that set it, so a save or an open clears only its own and
// never one a later save set; it says "saving" while its save is under way and "behind" once
// that save gave the database up.
std::string mirrormarkpath(const std::string& path) { return core::trimvariant(path) + ".EDBPENDING"; }

bool mirrorbehind(const std::string& path) { return platform::fileexists(mirrormarkpath(path)); }

std::string readmirrormark(const std::string& path) {
  std::string text;
  if (!platform::readall(mirrormarkpath(path), text).ok) return "";
  return text;
}

// Sets the mark of a save; its text, by which the save clears it again.
std::string markmirrorbehind(const std::string& path, bool saving = true) {
  static unsigned long long count = 0;
  const std::string text = "The database copy of this bar list may be older than the file.\r\n" +
                           std::string(saving ? "saving " : "behind ") + thiscopy() + "\r\n" +
                           std::to_string(static_cast<long long>(core::now())) + " " + std::to_string(++count) + "\r\n";
  (void)platform::writeall(mirrormarkpath(path), text);
  return text;
}

void clearmirrormark(const std::string& path, const std::string& mine) {
  if (!mine.empty() && readmirrormark(path) == mine) (void)platform::deletefile(mirrormarkpath(path));
}

// After a dual-write save's database step: a list the database took clears the save's mark; one
// it did not take is said in words and the mark says the save gave it up, for the next open to
// repair.
void settlemirrormark(const std::string& path, const std::string& mark, edbresult put) {
  if (put == edbresult::done) return clearmirrormark(path, mark);
  (void)markmirrorbehind(path, false);
  platform::msgbox(std::string(put == edbresult::unreachable ? "The database could not be reached"
                                                             : "The database did not take the list") +
                       "; the list was saved to its file only.",
                   platform::okonly + platform::exclamation, "Database");
}

// A save is given this long to bring the database up to date after its file; a "saving" mark
// older than that, or of a copy on this workstation that no longer runs, was left by a save
// that stopped between the two.
constexpr long long savingbound = 120;

bool markleftover(const std::string& text) {
  const std::size_t first = text.find("\r\n");
  const std::size_t second = first == std::string::npos ? first : text.find("\r\n", first + 2);
  if (second == std::string::npos) return true;  // a mark that names no save
  const std::string state = text.substr(first + 2, second - first - 2);
  if (state.rfind("saving ", 0) != 0) return true;
  if (!copymayrun(state.substr(7))) return true;
  const long long at = std::atoll(text.c_str() + second + 2);
  return static_cast<long long>(core::now()) - at > savingbound;
}

const char* const databasetitle = "Database";

// Stores the list and then its header in the database; the answer of the lines' write. A
// database out of reach is tried once, not again for the header.
edbresult putindatabase(const std::string& path, const std::vector<barline>& lines, bool& headerwritten) {
  const edbresult r = storehooks.edbputbarlist(path, lines);
  headerwritten = r == edbresult::unreachable || !storehooks.edbputbarlistheader ||
                  storehooks.edbputbarlistheader(path, store::stg.curjob, store::stg.currelease);
  return r;
}

platform::fileresult readlinesfromfile(const std::string& path, std::vector<barline>& lines,
                                       std::string* header = nullptr);
void linesfrombytes(platform::filebuffer& file, std::vector<barline>& lines, std::string* header = nullptr);

// The mark a repair puts in place of the one it repairs while its write is under way: the
// repairing copy and then the mark it replaced.
const std::string healingstate = "healing ";

std::string healingmark(const std::string& repaired) {
  return "The database copy of this bar list is being brought up to date from the file.\r\n" + healingstate +
         thiscopy() + "\r\n" + repaired;
}

// The copy a repair's mark names, or "" for any other mark.
std::string healingcopy(const std::string& text) {
  const std::size_t first = text.find("\r\n");
  const std::size_t second = first == std::string::npos ? first : text.find("\r\n", first + 2);
  if (second == std::string::npos || text.compare(first + 2, healingstate.size(), healingstate) != 0) return "";
  return text.substr(first + 2 + healingstate.size(), second - first - 2 - healingstate.size());
}

// The file is the newer copy: the database takes it again, under the list's lock and from the
// file and mark read again then, so a save that completed meanwhile is never undone. Only a
// mark a stopped save left is a repair the user hears of; a save under way elsewhere is not.
// A database still out of reach keeps the mark for the next time.
//
// The repairing copy puts its own mark in place of the one it repairs while it holds the lock,
// so a workstation that takes the lock next finds the list being repaired by a copy that runs
// and neither repairs nor tells again; once the database took the list the repair's mark goes,
// and a write that failed puts the repaired mark back. A repair's mark left by a copy that
// stopped is repaired again.
bool bringmirroruptodate(const std::string& path) {
  if (!storehooks.edbhealbarlist) return true;
  std::string repaired, mine, cut;
  bool leftover = false, written = false;
  const edbresult r = storehooks.edbhealbarlist(path, [&](std::vector<barline>& lines) {
    std::string seen = readmirrormark(path);
    written = false;
    if (seen.empty()) return false;  // the save that set it is done: the database holds the file's list
    if (seen != mine) {
      // A repair's mark of a copy that runs: that copy tells of it. One of a copy that stopped
      // is repaired as the mark it stood for.
      const std::string repairer = healingcopy(seen);
      if (!repairer.empty() && copymayrun(repairer)) return false;
      if (!repairer.empty()) seen = seen.substr(seen.find("\r\n", seen.find("\r\n") + 2) + 2);
      repaired = seen;
      leftover = markleftover(repaired);
      mine = healingmark(repaired);
      if (!platform::writeall(mirrormarkpath(path), mine).ok) return false;
    }
    // A file cut inside a line (or its header) is no newer list: the database keeps its copy.
    platform::filebuffer file;
    if (!readdatafile(path, file).ok) return false;
    cut = barlistbytesfault(file.bytes());
    if (!cut.empty()) return false;
    linesfrombytes(file, lines);
    core::convertsizestofractionnames(lines);
    return written = true;
  });
  if (!cut.empty())
    platform::msgbox("The bar list file " + core::trimvariant(path) + " is not a whole list: " + cut +
                         "\r\n\r\nThe database keeps its older copy of the list; the file was not copied into it.",
                     platform::okonly + platform::exclamation, databasetitle);
  if (mine.empty()) return cut.empty();
  if (r != edbresult::done || !written) {
    // The database did not take it: the mark it repaired stands again for the next open.
    if (readmirrormark(path) == mine) (void)platform::writeall(mirrormarkpath(path), repaired);
    return cut.empty();
  }
  clearmirrormark(path, mine);
  if (leftover)
    platform::msgbox("The database held an older copy of the bar list " + core::trimvariant(path) +
                         "; it was brought up to date from the file.",
                     platform::okonly + platform::information, databasetitle);
  return true;
}

// Reads the list from the database. A read that failed is no empty list: with dual write the
// file is read instead and the user told; without it the read fails.
platform::fileresult readfromdatabase(const std::string& name, const std::string& path, std::vector<barline>& lines,
                                      const std::function<platform::fileresult()>& readfile,
                                      bool* fromfile = nullptr) {
  const bool filethere = !path.empty() && core::fileexists(path);
  if (fromfile) *fromfile = true;
  // A file cut short is not read instead of the database's whole older copy.
  if (sg.isedbdualwrite && filethere && mirrorbehind(path) && bringmirroruptodate(path)) return readfile();
  const edbresult got = storehooks.edbgetbarlist(name, lines);
  if (got == edbresult::done) {
    if (fromfile) *fromfile = false;
    return platform::fileresult::success();
  }
  const std::string what = got == edbresult::unreachable ? "The database could not be reached"
                                                         : "The bar list could not be read from the database";
  if (sg.isedbdualwrite && filethere) {
    platform::msgbox(what + "; the list was read from its file " + core::trimvariant(path) + ".",
                     platform::okonly + platform::exclamation, databasetitle);
    return readfile();
  }
  return platform::fileresult::failure(what + "; the bar list " + core::trimvariant(name) + " was not read.");
}

platform::fileresult writebarlistheaderfile(const std::string& path, const jobrecord& job, releaserecord rel);

// The failure of a header write to the database.
std::string headernotindatabase(const std::string& path) {
  return "The bar list header of release " + core::trimvariant(releasenamefrompath(path)) +
         " was not stored in the database (it holds no row of that release, or its write was given up).";
}

std::string tagtext() { return sg.isestimatingmode ? "TRILK9XESTMODE" : "TRILK9X"; }

// The trace boxes of the bar list writer (preference line 3 "DEBUGTRACE").
void trace(const char* step) {
  if (sg.isdebugtrace) platform::msgbox(step, platform::okonly, "");
}

void headerfrombytes(const std::string& bytes, jobrecord& job, releaserecord& rel) {
  job = unpackjobrecord(bytes, joboffset);
  rel = unpackreleaserecord(bytes, releaseoffset);
  normalisereleaserecord(rel);
}

void putat(std::string& bytes, std::size_t offset, const std::string& part) {
  if (bytes.size() < offset + part.size()) bytes.resize(offset + part.size(), '\0');
  bytes.replace(offset, part.size(), part);
}

platform::fileresult readwhole(const std::string& path, std::string& bytes) {
  return readdatafile(path, bytes);  // the opener retries; a second loop here would nest it
}

// A read gives its file's bytes back every this many lines (about a megabyte) as it unpacks them.
constexpr std::size_t linesperblock = 2048;

// Bar lines are packed for a write in blocks of this many lines (64,000 bytes), so a long list is
// never held whole as bytes beside its lines, and one small buffer, taken from memory the
// program already holds and used again for every block, stays in the cache while it is packed
// and written (a buffer of a megabyte came fresh from the system on every save, each of its
// pages cleared and faulted in).
constexpr std::size_t linesperwriteblock = 128;

// Block b of a write: the header's bytes ahead of the first block's lines. Packs into buffer,
// which holds room for a block; the number of bytes, or 0 when there is no block b.
std::size_t packblock(const std::string& header, const std::vector<barline>& lines, std::size_t b,
                      std::string& buffer) {
  const std::size_t next = 1 + b * linesperwriteblock;
  if (b > 0 && next >= lines.size()) return 0;
  const std::size_t at = b == 0 ? header.size() : 0;
  if (b == 0) std::memcpy(buffer.data(), header.data(), header.size());
  const std::size_t last = std::min(lines.size(), next + linesperwriteblock);
  char* p = buffer.data() + at;
  for (std::size_t i = next; i < last; ++i, p += barlinesize) packbarlineat(lines[i], p);
  return at + (last > next ? last - next : 0) * barlinesize;
}

// The digest of a list's lines: each 500-byte line (and a piece at the end shorter than a line)
// hashed by the library and folded in order, with the count. It tells one list's lines from
// another's within a run (it is never stored); the header is left out, since other steps
// rewrite it (a release's records, a renumber) without touching the lines.
struct linesdigester {
  std::uint64_t h = 0x84222325cbf29ce4ULL;
  std::uint64_t count = 0;
  void add(const char* p, std::size_t n) {
    h = (h ^ std::hash<std::string_view>{}(std::string_view(p, n))) * 0x100000001b3ULL;
    ++count;
  }
  void addlines(const char* p, std::size_t n) {
    for (std::size_t at = 0; at < n; at += barlinesize) add(p + at, std::min(barlinesize, n - at));
  }
  std::uint64_t value() const { return (h ^ count) * 0x9e3779b97f4a7c15ULL; }
};

// The header's bytes and then lines 1.., replacing the file atomically. The lines are packed
// a block at a time as the write goes, each straight into its place in one buffer sized once
// for a block, the header's bytes ahead of the first. digest (when given) gets the digest of
// the lines as written.
platform::fileresult writeheaderandlines(const std::string& path, const std::string& header,
                                         const std::vector<barline>& lines, std::uint64_t* digest = nullptr) {
  const std::size_t count = lines.size() > 1 ? lines.size() - 1 : 0;
  std::string block(header.size() + std::min(count, linesperwriteblock) * barlinesize, '\0');
  linesdigester d;
  platform::fileresult r = retriedfilestep([&] {
    std::size_t b = 0;
    d = linesdigester{};
    return platform::writeall(path, platform::partsource([&](std::string_view& part) {
      const std::size_t first = b;
      const std::size_t size = packblock(header, lines, b++, block);
      part = std::string_view(block.data(), size);
      if (digest && size > 0) {
        const std::size_t at = first == 0 ? header.size() : 0;
        d.addlines(block.data() + at, size - at);
      }
      return size > 0;
    }));
  });
  if (digest) *digest = d.value();
  return r;
}

// The lines of the file: n = (length - 3000) / 500, one cleared line when there is none. The
// file is read whole first, so a read that fails leaves the caller's lines as they were; only
// then are the lines unpacked, in one pass straight from the bytes into the caller's array, and
// the bytes given back a block at a time as they are used, so a long list is not held twice. A
// line the array already holds is read over in place (its texts keep their storage), so a list
// read again into the same array is neither built nor freed line by line; the others are made
// as they are unpacked. An array much longer than the list gives its memory back. With header,
// the bytes before the lines are kept there.
platform::fileresult readlinesfromfile(const std::string& path, std::vector<barline>& lines,
                                       std::string* header) {
  platform::filebuffer file;
  const platform::fileresult r = readdatafile(path, file);
  if (r.ok) linesfrombytes(file, lines, header);
  return r;
}

void linesfrombytes(platform::filebuffer& file, std::vector<barline>& lines, std::string* header) {
  const std::string_view bytes = file.bytes();
  if (header) header->assign(bytes.substr(0, std::min(bytes.size(), linesoffset)));
  const std::size_t count = bytes.size() > linesoffset ? (bytes.size() - linesoffset) / barlinesize : 0;
  if (count < 1) {
    lines.assign(2, barline{});
    return;
  }
  const std::size_t want = count + 1;
  // Room for every line at once, taken afresh when the array is short of it or holds far more
  // than the list needs; the lines it holds move over with their texts' storage.
  if (lines.capacity() < want || lines.capacity() - want > want / 8 + 64) {
    std::vector<barline> room;
    room.reserve(want);
    const std::size_t keep = std::min(lines.size(), want);
    for (std::size_t i = 0; i < keep; ++i) room.push_back(std::move(lines[i]));
    lines.swap(room);
  }
  if (lines.size() > want) lines.resize(want);
  if (lines.empty()) lines.emplace_back();
  lines[0] = barline{};
  core::unpacker u(bytes, linesoffset);
  for (std::size_t i = 1; i < want; ++i) {
    if (i < lines.size()) {
      unpack(u, lines[i]);
    } else {
      // A fresh line's texts are all read from the bytes: none is cleared first.
      lines.emplace_back(barline::unread);
      unpack(u, lines.back());
    }
    if (i % linesperblock == 0) file.giveback(u.position());
  }
}

platform::fileresult writewhole(const std::string& path, const std::string& bytes) {
  return retriedfilestep([&] { return platform::writeall(path, bytes); });
}

std::string twinof(const std::string& path) {
  if (path.find(".DAT") != std::string::npos) return core::replaceall(path, ".DAT", ".DET");
  return core::replaceall(path, ".DET", ".DAT");
}

std::string fixedlengthrelease(std::string s, std::size_t cut) {
  if (s.size() < cut + 1) return s;
  s = s.substr(cut);
  if (s.size() > 1 && s[0] == '-') s.erase(0, 1);
  s = core::trimvariant(s);
  for (int k = 0; k < 2; ++k)
    if (s.size() > 1 && s[0] == '0') s.erase(0, 1);
  return s;
}

}  // namespace

bool issafenumberforpath(const std::string& number, std::string& message) {
  const std::string n = core::trimvariant(number);
  if (n.empty()) {
    message = "The job or release number is blank.";
    return false;
  }
  if (!platform::issafefilename(n)) {
    message = "The number \"" + n +
              "\" cannot be used as a file name: it may not hold \\ / : * ? \" < > | or \"..\".";
    return false;
  }
  // A file name holds 255 bytes: the number and an extension of a dot and three letters.
  if (n.size() > maxnumberlength) {
    message = "The number \"" + n.substr(0, 20) + "...\" is " + std::to_string(n.size()) +
              " characters long: a file name holds at most " + std::to_string(maxnumberlength) + ".";
    return false;
  }
  return true;
}

// --- paths and names ---

std::string barlistfullpath(const std::string& name) {
  const std::string trimmed = core::trimvariant(name);
  if (trimmed.find(':') != std::string::npos) return core::ucase(trimmed);
  std::string why;
  if (!issafenumberforpath(trimmed, why)) return "";
  std::string folder;
  if (sg.isestimatingmode) {
    folder = sg.datadrive + "\\TRILK97\\DATA\\ESTIMATE\\";
    // A folder that cannot be made fails the read or write of the path, which names it.
    if (!core::directoryexists(folder)) (void)core::makedirectorypath(folder);
  } else {
    folder = sg.datadrive + "\\TRILK97\\DATA\\BARLISTS\\";
  }
  std::string path = folder + trimmed;
  if (trimmed.find('.') == std::string::npos)
    path += (sg.isdetailingmode || sg.cadproductmode) ? ".DET" : ".DAT";
  return upper(path);
}

std::string zulbarlistpath(const std::string& name) {
  return core::replaceall(upper(barlistfullpath(name)), ".DAT", ".ZUL");
}

std::string filenamefrompath(const std::string& path) {
  std::size_t p = path.find_last_of(":\\");
  if (p == std::string::npos || p + 1 == path.size()) return path;
  return path.substr(p + 1);
}

std::string folderfrompath(const std::string& path) {
  std::size_t p = path.find_last_of(":\\");
  if (p == std::string::npos) return "";
  return upper(path.substr(0, p + 1));
}

std::string filenamewithoutdat(const std::string& path) {
  return core::replaceall(core::ucase(filenamefrompath(path)), ".DAT", "");
}

std::string releasenamefrompath(const std::string& path) {
  return core::replaceall(core::replaceall(core::ucase(filenamefrompath(path)), ".DAT", ""), ".DET", "");
}

std::string releasenamewithoutext(const std::string& path) {
  std::string f = filenamefrompath(path);
  std::size_t p = f.find('.');
  if (p == std::string::npos || p == 0) return f;
  return f.substr(0, p);
}

std::string jobnumberfromname(const std::string& name) {
  const std::string s = core::trimvariant(filenamewithoutdat(name));
  if (sg.parmsline243) return core::leftbounded(s, 5);
  if (sg.parmsline86) return core::leftbounded(s, 3);
  if (sg.parmsline304) return core::leftbounded(s, 4);
  std::size_t p = s.find('-');
  return p == std::string::npos ? s : s.substr(0, p);
}

std::string releasenumberfromname(const std::string& name) {
  std::string s = core::trimvariant(name);
  if (sg.parmsline304) return fixedlengthrelease(s, 4);
  if (sg.parmsline243) return fixedlengthrelease(s, 5);
  if (sg.parmsline86) {
    if (s.size() < 4) return s;
    s = s.substr(3);
    if (s.size() >= 2 && s[0] == '-') s.erase(0, 1);
    return s;
  }
  const std::string job = core::trimvariant(store::stg.curjob.jobnumber);
  if (core::countoccurrences(s, "-") > 1 && !job.empty() && s.size() > job.size() &&
      core::sametextignorecase(s.substr(0, job.size()), job))
    return s.substr(job.size() + 1);
  std::size_t p = s.rfind('-');
  return p == std::string::npos ? s : s.substr(p + 1);
}

// --- whole files ---

namespace {

// Where a bar line's text fields lie in its 500 bytes, from its field table.
struct textspans {
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset and width
  std::size_t at = 0;
  template <class S>
  void text(const char*, S&, std::size_t width, dbread) {
    spans.emplace_back(at, width);
    at += width;
  }
  template <class I>
  void i32(const char*, I&) { at += 4; }
  template <class I>
  void i16(const char*, I&) { at += 2; }
  template <class F>
  void f32(const char*, F&) { at += 4; }
  void extra(bool) {}
};

// The text fields' bytes as runs: fields side by side make one run.
const std::vector<std::pair<std::size_t, std::size_t>>& barlinetextspans() {
  static const std::vector<std::pair<std::size_t, std::size_t>> spans = [] {
    textspans t;
    barline l;
    eachbarlinefield(l, t);
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (const auto& [at, width] : t.spans) {
      if (!runs.empty() && runs.back().first + runs.back().second == at)
        runs.back().second += width;
      else
        runs.emplace_back(at, width);
    }
    return runs;
  }();
  return spans;
}

// A control byte no text of the program holds: below a blank but for NUL and tab, or DEL.
constexpr bool iscontrolbyte(unsigned char c) { return (c >= 1 && c < 0x20 && c != '\t') || c == 0x7F; }

// A text the program writes holds letters, digits, marks and the code page's accented
// letters, blanks or NULs where it is short; other control bytes come from another kind of
// file. A stray one is let pass (an older program's odd comment); a line of them is no text.
bool linetextsarenottext(std::string_view line) {
  std::size_t count = 0;
  for (const auto& [at, width] : barlinetextspans()) {
    if (at >= line.size()) break;
    for (const char c : line.substr(at, width))
      if (iscontrolbyte(static_cast<unsigned char>(c))) ++count;
  }
  return count > 3;
}

}  // namespace

std::string barlistbytesfault(std::string_view bytes) {
  if (bytes.size() < linesoffset)
    return "The file ends inside its header (" + std::to_string(bytes.size()) + " of " + std::to_string(linesoffset) +
           " bytes).";
  // Every writer puts the product tag first; a list whose header was never written (lines
  // alone to a new file) begins with NULs.
  const std::string_view tag = "TRILK9X";
  if (bytes.substr(0, tag.size()) != tag &&
      bytes.substr(0, joboffset).find_first_not_of('\0') != std::string_view::npos)
    return "The file does not begin as a bar list does (its first bytes are not \"TRILK9X\").";
  const std::size_t whole = (bytes.size() - linesoffset) / barlinesize;
  for (std::size_t i = 0; i < whole; ++i)
    if (linetextsarenottext(bytes.substr(linesoffset + i * barlinesize, barlinesize)))
      return "Line " + std::to_string(i + 1) + " of the file holds no bar line (its text fields hold control bytes).";
  const std::size_t rest = (bytes.size() - linesoffset) % barlinesize;
  if (rest != 0)
    return "The file ends inside line " + std::to_string(whole + 1) + " (" + std::to_string(rest) + " of " +
           std::to_string(barlinesize) + " bytes).";
  return "";
}

std::string barlistfilefault(const std::string& path) {
  if (path.empty() || !core::fileexists(path)) return "";
  std::string bytes;
  const platform::fileresult r = readwhole(path, bytes);
  if (!r.ok) return r.error.empty() ? "The file could not be read." : r.error;
  return barlistbytesfault(bytes);
}

namespace {

// A free name beside the file for a copy of it as it stands: "<file>.CUT", or with a number when
// an earlier cut file holds other bytes ("" when the file's bytes are kept already).
std::string cutcopyname(const std::string& path, std::string_view bytes) {
  for (int n = 1; n < 100; ++n) {
    const std::string name = core::trimvariant(path) + ".CUT" + (n == 1 ? std::string() : std::to_string(n));
    if (!platform::fileexists(name)) return name;
    std::string kept;
    if (platform::readall(name, kept).ok && kept == bytes) return "";
  }
  return core::trimvariant(path) + ".CUT";
}

}  // namespace

namespace {

// The question of mayopenbarlistfile over the bytes read of the file at path.
bool mayopenbarlistbytes(const std::string& path, std::string_view bytes) {
  const std::string fault = barlistbytesfault(bytes);
  if (fault.empty()) return true;
  const std::string file = core::trimvariant(path);
  const std::size_t lines = bytes.size() > linesoffset ? (bytes.size() - linesoffset) / barlinesize : 0;
  std::string kept = cutcopyname(file, bytes), where;
  if (!kept.empty()) {
    if (platform::fileresult c = platform::writeall(kept, std::string(bytes)); c.ok)
      where = "The file as it stands is kept as " + kept + ".";
    else
      where = "A copy of the file as it stands could not be kept (" + c.error + ").";
  } else {
    where = "The file as it stands is kept already.";
  }
  const std::string prompt =
      "The bar list file " + file + " is not a whole list: " + fault + "\r\n\r\n" +
      (lines == 1 ? std::string("1 line can be read from it. ") : std::to_string(lines) + " lines can be read from it. ") +
      where +
      "\r\n\r\nOpen the lines read? A save then writes them over the file.";
  return platform::msgbox(prompt, platform::yesno + platform::exclamation + platform::defaultbutton2,
                          "Bar List Cut Short") == platform::resyes;
}

}  // namespace

bool mayopenbarlistfile(const std::string& path) {
  // A list the database alone keeps is not read from its file nor written to it.
  if (storehooks.isedbon() && !sg.isedbdualwrite) return true;
  if (path.empty() || !core::fileexists(path)) return true;
  std::string bytes;
  if (!readwhole(path, bytes).ok) return true;  // the read that follows says why it fails
  return mayopenbarlistbytes(path, bytes);
}

// --- readers ---

namespace {

// The lines of a file read for a total, a report or a copy: a file that is not a whole list
// gives the lines that can be read, and the user is told which file it is and what is wrong,
// so that a total over it never reads as the list's whole.
platform::fileresult readlinessaying(const std::string& path, std::vector<barline>& lines, std::string* header = nullptr) {
  platform::filebuffer file;
  const platform::fileresult r = readdatafile(path, file);
  if (!r.ok) return r;
  if (const std::string fault = barlistbytesfault(file.bytes()); !fault.empty()) {
    const std::size_t size = file.bytes().size();
    const std::size_t whole = size > linesoffset ? (size - linesoffset) / barlinesize : 0;
    platform::msgbox("The bar list file " + core::trimvariant(path) + " is not a whole list: " + fault +
                         "\r\n\r\nOnly the " + std::to_string(whole) + " line(s) that can be read from it are counted.",
                     platform::okonly + platform::exclamation, "Bar List Cut Short");
  }
  linesfrombytes(file, lines, header);
  return r;
}

}  // namespace

platform::fileresult readbarlistlines(const std::string& name, std::vector<barline>& lines,
                                      bool fileonly) {
  const std::string path = barlistfullpath(name);
  auto readfile = [&] {
    platform::fileresult r;
    if (!path.empty() && core::fileexists(path)) r = fileonly ? readlinesfromfile(path, lines) : readlinessaying(path, lines);
    core::convertsizestofractionnames(lines);
    return r;
  };
  if (!fileonly && readdb(storehooks.edbgetbarlist)) return readfromdatabase(name, path, lines, readfile);
  return readfile();
}

platform::fileresult openbarlistlines(const std::string& name, std::vector<barline>& lines, bool& refused,
                                      barlistseen* seen) {
  refused = false;
  if (seen) *seen = barlistseen{};
  const std::string path = barlistfullpath(name);
  const bool fromfileonly = !(storehooks.isedbon() && !sg.isedbdualwrite) && !readdb(storehooks.edbgetbarlist);
  if (!fromfileonly || path.empty() || !core::fileexists(path)) {
    // The lines may come from the database: the file is looked at on its own first.
    if (!mayopenbarlistfile(path)) {
      refused = true;
      return platform::fileresult::success();
    }
    if (seen && fromfileonly && !path.empty()) *seen = seebarlistfile(path);
    return readbarlistlines(name, lines);
  }
  // The file alone holds the list: the one read is looked at whole, then unpacked. Its stamp
  // is taken before the read: a file replaced meanwhile then shows another stamp, and the save
  // compares the lines' digest, which is of the bytes read.
  const std::optional<platform::filestamp> stamp = platform::filestampof(path);
  platform::filebuffer file;
  platform::fileresult r = readdatafile(path, file);
  if (!r.ok) return r;
  if (!mayopenbarlistbytes(path, file.bytes())) {
    refused = true;
    return r;
  }
  if (seen) {
    seen->known = true;
    seen->present = true;
    seen->stamp = stamp.value_or(platform::filestamp{});
    seen->linesdigest = barlistlinesdigest(file.bytes());
  }
  linesfrombytes(file, lines);
  core::convertsizestofractionnames(lines);
  return r;
}

platform::fileresult readbarlistheader(const std::string& name, jobrecord& job,
                                       releaserecord& rel, bool fileonly) {
  const std::string path = barlistfullpath(name);
  if (!fileonly && readdb(storehooks.edbgetbarlistheader)) {
    storehooks.edbgetbarlistheader(path, job, rel);
    return platform::fileresult::success();
  }
  if (path.empty() || !core::fileexists(path)) return platform::fileresult::success();
  std::string bytes;
  platform::fileresult r = readwhole(path, bytes);
  if (r.ok) headerfrombytes(bytes, job, rel);
  return r;
}

platform::fileresult readbarlistheaderfrompath(const std::string& path, jobrecord& job,
                                               releaserecord& rel) {
  if (readdb(storehooks.edbgetbarlistheader)) {
    storehooks.edbgetbarlistheader(path, job, rel);
    return platform::fileresult::success();
  }
  if (!core::fileexists(path)) return platform::fileresult::success();
  std::string bytes;
  platform::fileresult r = retriedfilestep([&] { return platform::readall(path, bytes); });
  if (r.ok) headerfrombytes(bytes, job, rel);
  return r;
}

platform::fileresult readbarlistwithheader(const std::string& name, std::vector<barline>& lines) {
  const std::string path = barlistfullpath(name);
  auto readfile = [&] {
    platform::fileresult r;
    if (!path.empty() && core::fileexists(path)) {
      // The header comes from the same read as the lines.
      std::string header;
      r = readlinessaying(path, lines, &header);
      if (r.ok) headerfrombytes(header, store::stg.curjob, store::stg.currelease);
    }
    core::convertsizestofractionnames(lines);
    return r;
  };
  if (readdb(storehooks.edbgetbarlist)) {
    // The header comes from where the lines came from: a file read instead of the database
    // brings its own.
    bool fromfile = false;
    platform::fileresult r = readfromdatabase(path, path, lines, readfile, &fromfile);
    if (r.ok && !fromfile && storehooks.edbgetbarlistheader)
      storehooks.edbgetbarlistheader(path, store::stg.curjob, store::stg.currelease);
    return r;
  }
  return readfile();
}

// A header that cannot be read names nothing: the empty text, never another list's value.
std::string barlistjobnumber(const std::string& name) {
  jobrecord job;
  releaserecord rel;
  if (!readbarlistheaderfrompath(barlistfullpath(name), job, rel)) return "";
  return core::trimvariant(job.jobnumber);
}

std::string barlistjobname(const std::string& name) {
  jobrecord job;
  releaserecord rel;
  if (!readbarlistheaderfrompath(barlistfullpath(name), job, rel)) return "";
  return core::trimvariant(job.jobname);
}

std::string barlistmaterialusage(const std::string& path) {
  jobrecord job;
  releaserecord rel;
  if (!readbarlistheaderfrompath(path, job, rel)) return "";
  return core::trimvariant(rel.materialusage);
}

std::int16_t countbarlistlines(const std::string& name) {
  const std::string path = barlistfullpath(name);
  if (path.empty() || !core::fileexists(path)) return 0;
  std::int64_t len = core::filelenretry(path);
  if (len < 0) return 0;
  return static_cast<std::int16_t>((len - 3000) / 500);
}

bool barlisthastaggedlines(const std::string& name) {
  std::vector<barline> lines(2);
  // A list that cannot be read may hold tagged bars: the caller must not take it as untagged.
  if (!readbarlistlines(name, lines)) return true;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (core::ucase(core::trimvariant(lines[i].fab)) == "T") return true;
  return false;
}

// --- writers ---

namespace {
platform::fileresult writebarlistfileordatabase(const std::string& path, const std::vector<barline>& lines,
                                                bool fileonly, barlistseen* written);
}  // namespace

platform::fileresult writebarlistfile(const std::string& path, const std::vector<barline>& lines,
                                      bool fileonly, barlistseen* written) {
  if (written) *written = barlistseen{};
  if (sg.isviewonly) return platform::fileresult::success();
  // The detailer's lines reach the disk first, whatever the job tracker does; the tracker is
  // told of a saved list only, and what it does not take waits for its next sync.
  platform::fileresult r = writebarlistfileordatabase(path, lines, fileonly, written);
  if (r.ok && sg.isjobtrackerusing) storehooks.jobtrackerputbarlist(lines, store::stg.currelease, store::stg.curjob);
  return r;
}

namespace {
platform::fileresult writebarlistfileordatabase(const std::string& path, const std::vector<barline>& lines,
                                                bool fileonly, barlistseen* written) {
  const bool todatabase = !fileonly && writedb(storehooks.edbputbarlist);
  bool headerwritten = true;
  // The header of the list's own release carries the totals of the lines written now.
  std::optional<poundstable> weighed;
  if (barlistweighs && sametrimmed(store::stg.currelease.releasenumber, releasenamewithoutext(path))) {
    weighed = barlistweighs(lines);
    store::stg.currelease.lbstable = *weighed;
  }
  // Held until the weights have followed the list, or the write failed.
  std::shared_ptr<void> due;
  if (barlistwriting && barlistsaved) due = barlistwriting(path, weighed.has_value());
  if (todatabase && !sg.isedbdualwrite) {
    // The database is the only copy: a list it did not take is not saved.
    const edbresult put = putindatabase(path, lines, headerwritten);
    if (put == edbresult::unreachable)
      return platform::fileresult::failure("The database could not be reached; the bar list " +
                                           core::trimvariant(path) + " was not saved.");
    if (put == edbresult::failed)
      return platform::fileresult::failure("The database did not take the bar list " + core::trimvariant(path) +
                                           "; it was not saved.");
    if (headerwritten) {
      handoffweights(path, lines, weighed ? &*weighed : nullptr);
      return platform::fileresult::success();
    }
    // A header the database could not take stays in the bar list file, and the user is told.
    platform::msgbox(headernotindatabase(path) + " It is kept in the bar list file " + path + ".",
                     platform::okonly + platform::exclamation, databasetitle);
  }
  const std::string target = core::trimvariant(path);
  if (target.empty()) return platform::fileresult::failure("No bar list file name given.");
  const bool dual = todatabase && sg.isedbdualwrite;
  const std::string mark = dual ? markmirrorbehind(target) : "";
  trace("b1");
  trace("b2");
  std::string bytes(linesoffset, '\0');
  trace("b3");
  trace("b4");
  putat(bytes, 0, tagtext());
  trace("b5");
  putat(bytes, joboffset, packjobrecord(store::stg.curjob));
  trace("b6");
  normalisereleaserecord(store::stg.currelease);
  trace("b7");
  putat(bytes, releaseoffset, packreleaserecord(store::stg.currelease));
  trace("b8");
  trace("b9");
  trace("b10");
  // One atomic replacement: the file ends with the last line written, and an interrupted write
  // leaves the previous file as it was. In local-copy mode the result on the data drive is the
  // same, so no separate local copy is made. The lines are packed a block at a time as the
  // write goes, so a long list is never held whole as bytes.
  std::uint64_t digest = 0;
  platform::fileresult r = writeheaderandlines(target, bytes, lines, written ? &digest : nullptr);
  if (r.ok && written) {
    if (const std::optional<platform::filestamp> stamp = platform::filestampof(target)) {
      written->known = true;
      written->present = true;
      written->stamp = *stamp;
      written->linesdigest = digest;
    }
  }
  if (!r.ok && sg.isdebugtrace) platform::msgbox("error berror", platform::okonly, "");
  if (r.ok && dual) {
    // The file holds the list; the database follows it, and a copy it missed is said in words
    // and marked, to be brought up to date at the next save or open.
    const edbresult put = putindatabase(target, lines, headerwritten);
    settlemirrormark(target, mark, put);
    if (put == edbresult::done && !headerwritten)
      platform::msgbox(headernotindatabase(path) + " It is kept in the bar list file " + path + ".",
                       platform::okonly + platform::exclamation, databasetitle);
  }
  if (r.ok) handoffweights(target, lines, weighed ? &*weighed : nullptr);
  trace("b11");
  trace("b12");
  return r;
}
}  // namespace

namespace {
std::string copyheader(const jobrecord& job, releaserecord rel) {
  std::string bytes(linesoffset, '\0');
  putat(bytes, 0, tagtext());
  putat(bytes, joboffset, packjobrecord(job));
  normalisereleaserecord(rel);
  putat(bytes, releaseoffset, packreleaserecord(rel));
  return bytes;
}
}  // namespace

platform::fileresult writebarlistcopy(const std::string& path, const std::vector<barline>& lines, const jobrecord& job,
                                      releaserecord rel) {
  const std::string target = core::trimvariant(path);
  if (target.empty()) return platform::fileresult::failure("No bar list file name given.");
  return writeheaderandlines(target, copyheader(job, std::move(rel)), lines);
}

std::string barlistcopybytes(const std::vector<barline>& lines, const jobrecord& job, releaserecord rel) {
  std::string bytes = copyheader(job, std::move(rel));
  std::string block;
  for (std::size_t b = 0;; ++b) {
    block.assign(linesperwriteblock * barlinesize + (b == 0 ? linesoffset : 0), '\0');
    const std::size_t size = packblock(b == 0 ? bytes : std::string(), lines, b, block);
    if (size == 0) break;
    if (b == 0) bytes.clear();
    bytes.append(block.data(), size);
  }
  return bytes;
}

platform::fileresult writebarlistheader(const std::string& path, const jobrecord& job,
                                        releaserecord rel) {
  if (sg.isviewonly) return platform::fileresult::success();
  bool headerwritten = true;
  if (writedb(storehooks.edbputbarlistheader)) {
    headerwritten = storehooks.edbputbarlistheader(path, job, rel);
    if (headerwritten && !sg.isedbdualwrite) return platform::fileresult::success();
  }
  // A header the database could not take is kept in the file where there is one; either way
  // the caller learns that the database does not hold it.
  if (!core::fileexists(path))
    return headerwritten ? platform::fileresult::success() : platform::fileresult::failure(headernotindatabase(path));
  if (!headerwritten) {
    platform::fileresult kept = writebarlistheaderfile(path, job, rel);
    return kept ? platform::fileresult::failure(headernotindatabase(path) + " It is kept in the bar list file.")
                : kept;
  }
  return writebarlistheaderfile(path, job, rel);
}

namespace {
platform::fileresult writebarlistheaderfile(const std::string& path, const jobrecord& job, releaserecord rel) {
  std::string bytes;
  platform::fileresult r = retriedfilestep([&] { return platform::readall(path, bytes); });
  if (!r.ok) return r;
  return writewhole(path, barlistbyteswithheader(std::move(bytes), job, std::move(rel)));
}
}  // namespace

std::string barlistbyteswithheader(std::string bytes, const jobrecord& job, releaserecord rel) {
  if (bytes.size() < linesoffset) bytes.resize(linesoffset, '\0');
  std::int64_t total = 0;
  for (int c = 1; c <= 4; ++c) total += rel.lbstable[20][static_cast<std::size_t>(c)];
  putat(bytes, 0, tagtext() + "   WT = " + std::to_string(total) + std::string(10, ' '));
  putat(bytes, joboffset, packjobrecord(job));
  normalisereleaserecord(rel);
  putat(bytes, releaseoffset, packreleaserecord(rel));
  return bytes;
}

platform::fileresult updatereleasebarlistheaders(const jobrecord& job, const releaserecord& rel) {
  const std::string name = core::validfilename(rel.releasenumber);
  if (core::isblanktext(name)) return platform::fileresult::success();
  const std::string path = upper(barlistfullpath(name));
  if (path.empty()) return platform::fileresult::success();
  // Both twins are tried; every header that could not be rewritten is named. A file whose
  // header names another job is that job's list (a release name two jobs share): it is left
  // as it is, never taken over.
  auto rewrite = [&](const std::string& file) {
    jobrecord owner;
    releaserecord ownerrel;
    const std::string mine = core::trimvariant(job.jobnumber);
    if (core::fileexists(file) && readbarlistheader(file, owner, ownerrel, true)) {
      const std::string theirs = core::trimvariant(owner.jobnumber);
      if (!theirs.empty() && !mine.empty() && !core::sametextignorecase(theirs, mine))
        return platform::fileresult::failure("The bar list file " + file + " belongs to job " + theirs + " (" +
                                             core::trimvariant(owner.jobname) +
                                             "); its header was left as it is.");
    }
    return writebarlistheader(file, job, rel);
  };
  const platform::fileresult first = rewrite(path);
  const platform::fileresult second = rewrite(twinof(path));
  if (first && second) return first;
  std::string why = first ? "" : first.error;
  if (!second) why += (why.empty() ? "" : "\r\n") + second.error;
  return platform::fileresult::failure(why);
}

platform::fileresult writebarlistlines(const std::string& path, const std::vector<barline>& lines) {
  if (sg.isviewonly) return platform::fileresult::success();
  const bool todatabase = writedb(storehooks.edbputbarlist);
  if (todatabase && !sg.isedbdualwrite) {
    const edbresult put = storehooks.edbputbarlist(path, lines);
    if (put == edbresult::done) return platform::fileresult::success();
    return platform::fileresult::failure(std::string(put == edbresult::unreachable
                                                         ? "The database could not be reached"
                                                         : "The database did not take the bar list") +
                                         "; the bar list " + core::trimvariant(path) + " was not saved.");
  }
  std::string bytes;
  if (core::fileexists(path)) {
    platform::fileresult r = retriedfilestep([&] { return platform::readall(path, bytes); });
    if (!r.ok) return r;
  }
  bytes.resize(linesoffset, '\0');  // the header stays; the old lines go
  const std::string mark = todatabase ? markmirrorbehind(path) : "";
  platform::fileresult r = writeheaderandlines(path, bytes, lines);
  if (r.ok && todatabase) {
    const edbresult put = storehooks.edbputbarlist(path, lines);
    settlemirrormark(path, mark, put);
  }
  return r;
}

platform::fileresult copydatfiletodet(const std::string& path) {
  const std::string source = core::replaceall(path, ".DET", ".DAT");
  const std::string target = core::replaceall(path, ".DAT", ".DET");
  // A path of neither kind names one file as source and target: nothing to copy.
  if (core::sametextignorecase(source, target)) return platform::fileresult::success();
  return retriedfilestep([&] { return platform::copyfile(source, target); }, 0, 50);
}

// --- what this workstation read of a list ---

std::uint64_t barlistlinesdigest(std::string_view bytes) {
  linesdigester d;
  if (bytes.size() > linesoffset) d.addlines(bytes.data() + linesoffset, bytes.size() - linesoffset);
  return d.value();
}

barlistseen seebarlistfile(const std::string& path) {
  barlistseen seen;
  const std::optional<platform::filestamp> stamp = platform::filestampof(path);
  if (!stamp) {
    seen.known = !platform::pathexists(path);  // a list not there yet; something else in the way is not known
    return seen;
  }
  std::string bytes;
  if (!readdatafile(path, bytes).ok) return seen;
  seen.known = true;
  seen.present = true;
  seen.stamp = *stamp;
  seen.linesdigest = barlistlinesdigest(bytes);
  return seen;
}

bool barlistunchangedsince(const std::string& path, const barlistseen& seen) {
  if (!seen.known) return true;
  const std::optional<platform::filestamp> now = platform::filestampof(path);
  if (!seen.present) return !now && !platform::pathexists(path);
  if (!now) return false;
  if (*now == seen.stamp) return true;
  // Another stamp: the lines may still be the same (the header rewritten, a copy put back).
  std::string bytes;
  if (!readdatafile(path, bytes).ok) return false;
  return barlistlinesdigest(bytes) == seen.linesdigest;
}

platform::fileresult keepunsavedbarlist(const std::string& listpath, const std::vector<barline>& lines,
                                        const jobrecord& job, releaserecord rel, std::string& keptpath) {
  keptpath.clear();
  std::string name = filenamefrompath(core::trimvariant(listpath));
  if (const std::size_t dot = name.find('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  name = upper(name);
  if (name.empty()) return platform::fileresult::failure("No bar list file name given.");
  const std::string folder = upper(sg.datadrive + "\\TRILK97\\DATA\\DETBACK\\");
  if (platform::fileresult r = core::makedirectorypath(folder); !r) return r;
  std::string bytes(linesoffset, '\0');
  putat(bytes, 0, tagtext());
  putat(bytes, joboffset, packjobrecord(job));
  normalisereleaserecord(rel);
  putat(bytes, releaseoffset, packreleaserecord(rel));
  bytes.reserve(linesoffset + (lines.size() > 1 ? lines.size() - 1 : 0) * barlinesize);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t at = bytes.size();
    bytes.resize(at + barlinesize);
    packbarlineat(lines[i], bytes.data() + at);
  }
  // The first free name: a file made only where none stands, so no kept list is written over.
  platform::fileresult last = platform::fileresult::failure("No free name for the kept lines in " + folder);
  for (int k = 1; k <= 99; ++k) {
    const std::string candidate = folder + name + (k < 10 ? ".K0" : ".K") + std::to_string(k);
    if (platform::pathexists(candidate)) continue;
    last = platform::createexclusive(candidate, bytes);
    if (last.ok) {
      keptpath = candidate;
      return last;
    }
  }
  return last;
}

}  // namespace store
