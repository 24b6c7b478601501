/*
 * Holds the state of the folder and file chooser and searches a folder tree for files matching the
 * pattern. setdirpath() moves the open folder, drive, highlight and file list together, and the
 * search walks the tree by moving that same open folder. The search runs inside cmdSearch_Click()
 * and yields once per folder, which is when cmdExit_Click() can clear searching to stop it.
 * showwinseek() passes input and results through the shared browse globals, so each use overwrites
 * those of the one before.
 */
#include "detailing/menus/winseek.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/basic.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "settings/parms.h"

namespace fs = std::filesystem;

namespace detailing {
namespace {

std::string lowered(std::string s) {
  for (char& ch : s) ch = platform::foldcase(ch);
  return s;
}

// "D:\A\B" without a trailing separator; a drive's top keeps it ("D:\").
std::string normalfolder(std::string p, const std::string& drive) {
  p = core::trimvariant(p);
  for (char& ch : p)
    if (ch == '/') ch = '\\';
  // Text without a drive letter goes on the given drive, or C: when there is none: with "D:", both
  // "A\B" and "\A\B" give "D:\A\B", and blank text gives "D:\".
  if (p.size() < 2 || p[1] != ':') p = (drive.empty() ? std::string("C:") : drive) + (p.empty() || p[0] != '\\' ? "\\" : "") + p;
  p[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
  while (p.size() > 3 && p.back() == '\\') p.pop_back();
  if (p.size() == 2) p += "\\";
  return p;
}

}  // namespace

void winseekmodel::load() {
  // A yield set beforehand is kept, so a test can supply its own.
  if (!yield) yield = [] { platform::processevents(); };
  caption = browse.browsetitle;
  setsearchpattern(browse.browsepattern);
  // The drive comes before the folder, because a start folder without a drive letter is completed
  // with it. If that folder does not exist, the drive's top stays open.
  setdrive(browse.browsedrive);
  const std::string f = core::trimvariant(browse.browsefolder);
  if (!f.empty()) setdirpath(normalfolder(f, drive));
}

void winseekmodel::unload() {
  browse.browseresult1 = selectedfile;
  browse.browseresult2 = filepath;
}

// Only the first letter counts, so "d:\x" tries "D:\".
void winseekmodel::setdrive(const std::string& d) {
  const std::string letter = core::ucase(core::left(core::trimvariant(d), 1));
  if (letter.size() == 1 && std::isalpha(static_cast<unsigned char>(letter[0])) && setdirpath(letter + ":\\")) {
    drive = letter + ":";
    return;
  }
  if (!dirpath.empty()) drive = dirpath.substr(0, 2);
}

bool winseekmodel::setdirpath(const std::string& path) {
  const std::string p = normalfolder(path, drive);
  // Checked before anything is assigned, so a refused path leaves the whole state as it was.
  if (!platform::folderexists(p)) return false;
  dirpath = p;
  highlighted = p;
  drive = p.substr(0, 2);
  filepath = p;
  // The selected file belonged to the folder just left.
  selectedfile.clear();
  return true;
}

void winseekmodel::setsearchpattern(const std::string& text) { searchpattern = text; }

std::vector<std::string> winseekmodel::subfolders(const std::string& path) const {
  std::vector<std::string> out;
  bool ok = false;
  const std::string host = platform::hostpath(path, &ok);
  if (!ok || host.empty()) return out;
  std::error_code ec;
  // The error_code forms keep an unreadable folder from throwing: it simply yields no names, and
  // an entry whose type cannot be read is skipped.
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
    // A link to a folder may lead back up the tree or out of the drives: not followed.
    const fs::file_status st = it->symlink_status(ec);
    if (ec || !fs::is_directory(st)) continue;
    out.push_back(it->path().filename().string());
  }
  // The search picks subfolders by position in this list, so the order must be the same at each
  // reading.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return lowered(a) < lowered(b); });
  return out;
}

std::vector<std::string> winseekmodel::files() const {
  if (filepath.empty()) return {};
  const std::string pattern = core::trimvariant(searchpattern).empty() ? "*.*" : core::trimvariant(searchpattern);
  return platform::listfiles(platform::joinpath(filepath, pattern));
}

std::string winseekmodel::subfolderpath(const std::string& name) const {
  // A drive's top already ends in a separator: "D:\" gives "D:\A", while "D:\A" gives "D:\A\B".
  return dirpath.size() <= 3 ? dirpath + name : dirpath + "\\" + name;
}

void winseekmodel::cmdSearch_Click() {
  if (cmdSearchcaption == "&Reset") {
    zresetsearch();
    return;
  }
  // When another folder is highlighted, this press only opens it; the next one searches.
  if (!highlighted.empty() && lowered(highlighted) != lowered(dirpath)) {
    setdirpath(highlighted);
    return;
  }
  picture1visible = false;
  picture2visible = true;
  cmdExitcaption = "Cancel";
  // A copy, because the walk changes dirpath.
  const std::string start = dirpath;
  (void)zsearchfoldertree(start, "", 0);
  filepath = dirpath;
  cmdSearchcaption = "&Reset";
  cmdExitcaption = "O&kay";
  searching = false;
}

// Goes depth first, the last subfolder before the first, and lists a folder's own files after its
// subfolders: a start folder holding A and B is listed as B, A, then itself. True ends the whole
// walk, through a Cancel or a full list, and leaves the open folder where it stopped. In nested
// calls folder refers to dirpath itself, which works because a finished child moves back to
// returnto.
bool winseekmodel::zsearchfoldertree(const std::string& folder, const std::string& returnto, int depth) {
  searching = true;
  if (yield) yield();
  // A Cancel handled during the yield shows up here, and the callers pass the true upwards.
  if (!searching) return true;
  std::size_t n = subfolders(dirpath).size();
  while (n > 0 && searching) {
    const std::string remember = dirpath;
    setdirpath(folder);
    // Read again each round, since the folder may have changed meanwhile; the test of n against
    // the size keeps the index valid.
    const std::vector<std::string> subs = subfolders(dirpath);
    if (!subs.empty() && n <= subs.size() && depth < maxdepth) {
      if (setdirpath(subfolderpath(subs[n - 1])) && zsearchfoldertree(dirpath, remember, depth + 1)) return true;
    }
    --n;
  }
  const std::vector<std::string> list = files();
  if (!list.empty()) {
    const std::string prefix = dirpath.size() <= 3 ? dirpath : dirpath + "\\";
    for (const std::string& name : list) {
      // Tested before adding, so with 32000 rows the 32001st match stops the search and the
      // earlier ones remain listed.
      if (foundfiles.size() >= capacity) {
        platform::msgbox("You've filled the list box. Abandoning search...", platform::okonly, "");
        return true;
      }
      foundfiles.push_back(prefix + name);
      lblCount = core::numstr(static_cast<double>(foundfiles.size()));
    }
  }
  if (!returnto.empty()) setdirpath(returnto);
  return false;
}

bool winseekmodel::cmdExit_Click() {
  // The caption doubles as the state: while it reads "Cancel" the press stops the search and the
  // dialog stays open.
  if (cmdExitcaption == "O&kay") return true;
  searching = false;
  return false;
}

void winseekmodel::zresetsearch() {
  foundfiles.clear();
  lblCount = "0";
  searching = false;
  picture2visible = false;
  cmdSearchcaption = "&Search";
  cmdExitcaption = "O&kay";
  picture1visible = true;
  // Falls back to C: when the program drive's top is not there.
  if (!setdirpath(settings::getprogramdrive() + "\\")) setdirpath("C:\\");
  if (!dirpath.empty()) drive = dirpath.substr(0, 2);
}

void showwinseek() {
  winseekmodel m;
  m.load();
  showwinseekform(m);
  m.unload();
}

void installwinseek() {
  settings::parmshooks.winseek = [](const std::string& title, const std::string& drive, const std::string& folder,
                                   const std::string& pattern) {
    browse.browsetitle = title;
    browse.browsepattern = pattern;
    browse.browsedrive = drive;
    browse.browsefolder = folder;
    showwinseek();
    return browse.browseresult2;
  };
}

}  // namespace detailing
