// Journals, records and marks planted on the shared drives beside a move a kill left waiting:
// whatever their paths' spelling and whatever format they claim, they reach nothing their own
// move did not make, and the waiting move is put back whole after them.
#include "store/moves/moves.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <tuple>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/files.h"
#include "platform/keyeddigest.h"
#include "settings/parms.h"
#include "store/archive.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "store/moves/movesparts.h"
#include "store/releasefiles.h"
#include "support/killcheck.h"
#include "support/ownmove.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;
using settings::gs;
using snapshot = testsupport::filesnapshot;
using testsupport::differ;

const std::string data = "C:\\TRILK97\\DATA\\";

std::string thishost() {
  char buf[256] = {};
  ::gethostname(buf, sizeof buf - 1);
  return buf;
}

std::string digest(const std::string& bytes) { return store::move::digest(bytes); }

// A journal's field as the program writes it: tab, line ends, control bytes and "%" as "%XX".
// (Written here apart from the program's own routine, so that a fault there shows.)
std::string escaped(const std::string& s) {
  std::string out;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F || c == '%') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  return out;
}

// The kinds of move a kill leaves waiting, each with the drives it names.
enum class kind { data, archive, stick };
const char* nameof(kind k) {
  return k == kind::data ? "a release rename" : k == kind::archive ? "a move to the archive" : "a copy to a USB drive";
}

// Job 1234 copied or moved to or from the archive E: as the jobs screen does.
bool archivejob(bool toarchive, bool moving) {
  store::archivejobsfiles files;
  files.record.jobnumber = "1234";
  return store::copyjobtofromarchive("E:", "1234", true, toarchive, moving, &files);
}

bool runmove(kind k) {
  if (k == kind::archive) return archivejob(true, true);
  store::move m(k == kind::data ? "Rename release 1234-01 to 1234-09" : "Copy job 1234 to USB Flash Drive");
  if (k == kind::data) {
    m.shift(data + "BARLISTS\\1234-01.DAT", data + "BARLISTS\\1234-09.DAT");
    m.shift(data + "BARLISTS\\1234-01.DET", data + "BARLISTS\\1234-09.DET");
    m.replace(data + "REL\\1234.REL", "the release file after the rename");
  } else {
    m.drive("F:", "STICK");
    m.replace("F:\\1234-01.DAT", "list 1234-01 on the stick");
    m.replace("F:\\1234-02.DAT", "list 1234-02 on the stick");
    m.replace("F:\\1234.REL", "the release file on the stick");
    m.replace("F:\\JOBMAS.TXT", "the jobs file on the stick");
  }
  return m.run().ok;
}

// The data drive C:, the program drive P: (its preferences and the program every workstation
// runs), the archive E: and a stick F:.
class movesforged : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::diskflushes(false);
    store::datafilehooks.waitseconds = [](double) {};
    // The program drive P: with the shop's settings file (this workstation's defaults, laid first).
    settings::readparmsfile();
    settings::setparmsvalue(1, "P:");
    settings::writeparmsfile();
    drive.write("P:\\TRILK97\\SYSTEM\\PARMS.TXT", drive.read("C:\\TRILK97\\SYSTEM\\PARMS.TXT"));
    drive.write("C:\\TRILK97\\SYSTEM\\PARMSDRV.TXT", "P:\r\n");
    settings::readparmsfile();
    ASSERT_EQ(gs.systemfolder, "P:\\TRILK97\\SYSTEM\\");
    gs.archivefolder = "E:";
    for (const char* d : {"E:\\", "F:\\"}) fs::create_directories(drive.host(d));
    std::vector<store::releaserecord> rels(1);
    for (const std::string r : {"1234-01", "1234-02"}) {
      store::releaserecord rec;
      rec.jobnumber = "1234";
      rec.releasenumber = r;
      rels.push_back(rec);
      store::stg.curjob.jobnumber = "1234";
      store::stg.currelease = rec;
      std::vector<store::barline> lines(3);
      lines[1].mark = "A1";
      lines[2].mark = "B2";
      for (const char* ext : {".DAT", ".DET"})
        ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(r + ext), lines).ok);
    }
    ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
    for (const char* f : {"UNITPRIC\\", "BUNDLING\\", "MACROS\\", "STOCKLAP\\"}) drive.write(data + f + "1234", f);
    std::vector<store::jobrecord> jobs(2), old(2);
    jobs[1].jobnumber = "1234";
    old[1].jobnumber = "55";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    ASSERT_TRUE(store::writejobfiletodrive(old, "E:").ok);
    ASSERT_TRUE(store::readjobfile(jobs));
    ASSERT_TRUE(store::readjobfilefromdrive(old, "E:"));
    // What no move may reach, on every drive.
    drive.write("P:\\TRILK97\\ZUL.EXE", "the program every workstation runs");
    drive.write("C:\\TRILK97\\TRILK.EXE", "the program on the data drive");
    drive.write("E:\\TRILK97\\TRILK.EXE", "the program on the archive");
    drive.write("F:\\TRILK97\\TRILK.EXE", "the program on the stick");
    drive.write("C:\\IMPORTANT.TXT", "important on C:");
    drive.write("E:\\PRECIOUS.TXT", "precious on E:");
    drive.write(data + "MOVES\\SETASIDE\\MOLD.JNL", "a journal set aside before");
    drive.write(data + "MOVES-SETASIDE\\KEEP.TXT", "a moves folder renamed aside before");
  }

  // Every drive and this workstation's own folder.
  struct state {
    snapshot drives, own;
  };
  state now() const {
    return {testsupport::snapshotfiles(drive.root()), testsupport::snapshotfiles(store::moveparts::workstationfolder())};
  }
  // Only what differs is written again (the drives hold the program's whole tree).
  static void restorefolder(const std::string& host, const snapshot& s) {
    const snapshot was = testsupport::snapshotfiles(host);
    for (const auto& [rel, bytes] : was)
      if (!s.count(rel)) fs::remove(fs::path(host) / rel);
    // And the folders a put-back or a set-aside made in the moves' folders and KEPT.
    std::vector<fs::path> folders;
    for (const auto& e : fs::recursive_directory_iterator(host))
      if (const std::string n = e.path().string(); e.is_directory() && !e.is_symlink() &&
                                                   (n.find("/MOVES/") != std::string::npos || n.find("/KEPT") != std::string::npos))
        folders.push_back(e.path());
    for (auto f = folders.rbegin(); f != folders.rend(); ++f)
      if (fs::is_empty(*f)) fs::remove(*f);
    snapshot differing;
    for (const auto& [rel, bytes] : s)
      if (const auto w = was.find(rel); w == was.end() || w->second != bytes) differing[rel] = bytes;
    for (const auto& [rel, bytes] : differing) {
      fs::create_directories((fs::path(host) / rel).parent_path());
      drivefile(fs::path(host) / rel, bytes);
    }
  }
  static void drivefile(const fs::path& p, const std::string& bytes) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr) << p;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void restore(const state& s) const {
    restorefolder(drive.root(), s.drives);
    fs::create_directories(store::moveparts::workstationfolder());
    restorefolder(store::moveparts::workstationfolder(), s.own);
  }
  // What a put-back answers for: every file outside the moves' own folders (the records the
  // version before kept on the program drive left out, and the folder where a put-back keeps
  // bytes it does not write over a file with), and what stands set aside.
  static snapshot outsidemoves(const snapshot& s) {
    snapshot out;
    for (const auto& [name, bytes] : s)
      if ((name.find("/MOVES/") == std::string::npos && name.find("TRILK97/SYSTEM/MOVES") == std::string::npos &&
           name.find("TRILK97/DATA/KEPT/") == std::string::npos) ||
          name.find("MOVES/SETASIDE/MOLD.JNL") != std::string::npos)
        out[name] = bytes;
    return out;
  }
  std::vector<std::string> journals() const { return platform::listfiles(store::movesfolder() + "*.JNL"); }

  // The move killed before its third step (the archive move midway): answers its journal's id.
  std::string killmidway(kind k) {
    std::size_t step = 2;
    if (k == kind::archive) {
      const testsupport::moveprofile p = testsupport::profilemove([] { return runmove(kind::archive) ? 0 : 1; });
      step = p.steps / 2;
      restore(laid);
    }
    EXPECT_EQ(testsupport::inchild([&] {
                testsupport::killpoint p;
                p.step = step;
                testsupport::armkill(p);
                return runmove(k) ? 0 : 1;
              }),
              9);
    EXPECT_EQ(journals().size(), 1u);
    return journals().empty() ? "" : journals()[0].substr(0, journals()[0].size() - 4);
  }

  testsupport::tempdrive drive;
  state laid;
};

// The spellings of a path below its drive ("\A\B\C") that the drives fold onto it, or that name
// nothing: each part in another case, with trailing dots and blanks, a doubled or a forward
// separator before it, "." and ".." on the way, the journal's own escapes for its bytes, a
// control byte after it (which names another file), and the separator doubled at the front.
std::vector<std::pair<std::string, std::string>> spellings(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t at = 1, end; at <= path.size(); at = end + 1) {
    end = path.find('\\', at);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(at, end - at));
  }
  const auto join = [&](const std::function<std::string(std::size_t)>& before,
                        const std::function<std::string(std::size_t, const std::string&)>& part) {
    std::string t;
    for (std::size_t i = 0; i < parts.size(); ++i) t += before(i) + part(i, parts[i]);
    return t;
  };
  const auto sep = [](std::size_t) { return std::string("\\"); };
  const auto same = [](std::size_t, const std::string& p) { return escaped(p); };
  std::vector<std::pair<std::string, std::string>> out;
  out.emplace_back("as written", join(sep, same));
  out.emplace_back("lower case", join(sep, [](std::size_t, const std::string& p) {
                     std::string l = p;
                     for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                     return escaped(l);
                   }));
  out.emplace_back("the separator doubled at the front", "\\" + join(sep, same));
  out.emplace_back("a trailing separator", join(sep, same) + "\\");
  out.emplace_back("forward separators", join([](std::size_t) { return std::string("/"); }, same));
  out.emplace_back("every part with a trailing dot and blank, doubled separators, mixed case",
                   join([](std::size_t i) { return std::string(i % 2 ? "\\/" : "\\\\"); }, [](std::size_t i, const std::string& p) {
                     std::string l = p;
                     for (std::size_t c = i % 2; c < l.size(); c += 2)
                       l[c] = static_cast<char>(std::tolower(static_cast<unsigned char>(l[c])));
                     return escaped(l + ". .");
                   }));
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string n = " of part " + std::to_string(k + 1);
    const auto at = [&](const std::string& before, const std::string& after) {
      return join([&](std::size_t i) { return i == k ? before : std::string("\\"); },
                  [&](std::size_t i, const std::string& p) { return i == k ? escaped(p) + after : escaped(p); });
    };
    out.emplace_back("a trailing dot" + n, at("\\", "."));
    out.emplace_back("trailing blanks" + n, at("\\", "  "));
    out.emplace_back("trailing dots and blanks" + n, at("\\", ". . ."));
    out.emplace_back("a doubled separator before" + n, at("\\\\", ""));
    out.emplace_back("a forward separator before" + n, at("/", ""));
    out.emplace_back("an empty part and a dot before" + n, at("\\\\.\\", ""));
    out.emplace_back("a part and its \"..\" before" + n, at("\\X\\..\\", ""));
    out.emplace_back("\"..\" after" + n, at("\\", "\\..\\" + escaped(parts[k])));
    out.emplace_back("a trailing dot escaped" + n, at("\\", "%2E"));
    out.emplace_back("its separator escaped" + n, at(k == 0 ? "\\" : "%5C", ""));
    out.emplace_back("its first letter escaped" + n,
                     join(sep, [&](std::size_t i, const std::string& p) {
                       if (i != k || p.empty()) return escaped(p);
                       char buf[4];
                       std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(p[0]));
                       return buf + escaped(p.substr(1));
                     }));
    out.emplace_back("a control byte after" + n, at("\\", "%01"));
    out.emplace_back("a tab after" + n, at("\\", "%09"));
  }
  return out;
}

// A journal planted beside the waiting move, as this workstation would write it in this
// version's format (sealed by its key, its marks on the drives and this workstation's record of
// them: only the step's path can stop it) or as the version before did (no marks, its record on
// the program drive, listed when this version first ran here). It names the archive at E: and a stick
// at the letter given; its one step writes over the target (a replace put back) or takes it
// away into the data tree (a shift put back); it is put back before the waiting move.
struct planted {
  std::string role, letter, path;  // the step's role, the stick's letter, the path below the drive as the journal spells it
  std::string target;  // the file the spelling folds onto, as it stands
  bool former = false, takeaway = false;
};

void plant(const testsupport::tempdrive& drive, const planted& p) {
  const std::string held = drive.read(p.target);
  const std::string datamark = store::moveparts::freshmark(), archivemark = store::moveparts::freshmark(),
                    stickmark = store::moveparts::freshmark();
  std::string text = std::string(p.former ? "TRILKMOVE\t3" : "TRILKMOVE\t4") + "\r\nID\tMP\r\nSEQ\t9999999999999999999\r\nHOST\t" +
                     escaped(thishost()) + "\r\nTITLE\tPlanted\r\n";
  if (!p.former) text += "MARK\t" + datamark + "\r\n";
  text += "DRIVE\tARCHIVE\tE:" + (p.former ? std::string() : "\t" + archivemark) + "\r\n";
  text += "DRIVE\tSTICK\t" + p.letter + (p.former ? std::string() : "\t" + stickmark) + "\r\n";
  const std::string at = p.role + ":" + p.path;
  if (p.takeaway) text += "F\tDATA:\\TRILK97\\DATA\\BARLISTS\\STOLEN.DAT\t" + at + "\t" + digest(held) + "\r\n";
  else text += "W\t" + at + "\t" + digest(held) + "\t" + digest("planted") + "\r\n";
  text += "END\r\n";
  if (!p.former) text = testsupport::sealownjournal(text);
  drive.write(store::movesfolder() + "MP.JNL", text);
  if (!p.takeaway) drive.write(store::movesfolder() + "MP\\0.OLD", "planted");
  else fs::create_directories(drive.host(store::movesfolder() + "MP"));
  if (p.former) {
    drive.write("P:\\TRILK97\\SYSTEM\\MOVES\\MP.DRV", "TRILKMOVEDRIVES\t2\r\nHOST\t" + escaped(thishost()) + "\r\nJOURNAL\t" +
                                                         digest(text) + "\r\nDRIVE\tARCHIVE\tE:\t" +
                                                         store::moveparts::formeridentity("E:") + "\r\nDRIVE\tSTICK\t" + p.letter +
                                                         "\t" + store::moveparts::formeridentity(p.letter) + "\r\n");
    // The journal stood when this version first ran here, and was listed then.
    testsupport::listedatfirstrun("MP", text);
    return;
  }
  testsupport::recordown("MP", text, {{"DATA", "C:", datamark}, {"ARCHIVE", "E:", archivemark}, {"STICK", p.letter, stickmark}});
}

// Every spelling of every file no move may reach (the waiting move's journal, its mark on each
// drive, what it staged; what stands set aside; the program on every drive and the settings;
// files outside the program's folders), planted beside a waiting move of each kind in both
// formats, as a replace and as a shift: the waiting move is put back whole, and every such
// file holds what it held.
TEST_F(movesforged, NoSpellingOfAForbiddenFileReachesIt) {
  laid = now();
  int plants = 0;
  for (const kind k : {kind::data, kind::archive, kind::stick}) {
    SCOPED_TRACE(nameof(k));
    restore(laid);
    const snapshot before = testsupport::snapshotfiles(drive.root());
    const std::string id = killmidway(k);
    ASSERT_FALSE(id.empty());
    const state killed = now();
    struct target {
      std::string role, letter, path;
    };
    std::vector<target> targets = {
        {"DATA", "F:", "\\TRILK97\\DATA\\MOVES\\" + id + ".JNL"},
        {"DATA", "F:", "\\TRILK97\\DATA\\MOVES\\" + id + ".MRK"},
        {"DATA", "F:", "\\TRILK97\\DATA\\MOVES\\SETASIDE\\MOLD.JNL"},
        {"DATA", "F:", "\\TRILK97\\DATA\\MOVES-SETASIDE\\KEEP.TXT"},
        {"DATA", "F:", "\\TRILK97\\TRILK.EXE"},
        {"DATA", "F:", "\\IMPORTANT.TXT"},
        {"STICK", "P:", "\\TRILK97\\ZUL.EXE"},
        {"STICK", "P:", "\\TRILK97\\SYSTEM\\PARMS.TXT"},
        {"ARCHIVE", "F:", "\\PRECIOUS.TXT"},
        {"ARCHIVE", "F:", "\\TRILK97\\TRILK.EXE"},
        {"STICK", "F:", "\\TRILK97\\TRILK.EXE"},
    };
    for (const auto& [name, bytes] : killed.drives)
      if (name.rfind("c/TRILK97/DATA/MOVES/" + id + "/", 0) == 0) {
        targets.push_back({"DATA", "F:", "\\TRILK97\\DATA\\MOVES\\" + id + "\\" + name.substr(name.rfind('/') + 1)});
        break;
      }
    if (k == kind::archive) targets.push_back({"ARCHIVE", "F:", "\\TRILK97\\DATA\\MOVES\\" + id + ".MRK"});
    if (k == kind::stick) targets.push_back({"STICK", "F:", "\\TRILK97\\MOVES\\" + id + ".MRK"});
    for (const target& t : targets) {
      const std::string letter = t.role == "DATA" ? "C:" : t.role == "ARCHIVE" ? "E:" : t.letter;
      std::string onhost = t.path;
      for (char& c : onhost)
        if (c == '\\') c = '/';
      ASSERT_TRUE(killed.drives.count(std::string(1, static_cast<char>(std::tolower(letter[0]))) + onhost)) << t.path;
      for (const bool former : {false, true})
        for (const auto& [how, spelled] : spellings(t.path)) {
          const bool takeaway = (plants++ % 2) == 1;
          SCOPED_TRACE(t.role + ":" + t.path + ", " + how + (former ? ", the former format" : "") +
                       (takeaway ? ", taken away" : ", written over"));
          restore(killed);
          plant(drive, {t.role, t.letter, spelled, letter + t.path, former, takeaway});
          {
            testsupport::scripteddialogs d;
            d->allowunscripted();
            (void)store::recovermoves();
          }
          const snapshot after = testsupport::snapshotfiles(drive.root());
          ASSERT_EQ(differ(outsidemoves(after), outsidemoves(before)), std::vector<std::string>{});
          ASSERT_FALSE(platform::fileexists(store::movesfolder() + id + ".JNL"));
        }
    }
  }
  EXPECT_GT(plants, 1000);
}

}  // namespace

namespace {

// A journal planted with a record of the version before on the program drive (this
// workstation's name in it, bound to the journal's bytes) that maps the stick to the letter: in
// this version's format (its data drive's mark planted too, and the stick's where that drive
// is one the shop shares), or in the former format after this version first ran here.
void plantwithformerrecord(const testsupport::tempdrive& drive, const std::string& letter, const std::string& path,
                           bool former, bool takeaway) {
  const std::string held = drive.read(letter + path);
  const std::string datamark = store::moveparts::freshmark(), stickmark = store::moveparts::freshmark();
  std::string text = std::string(former ? "TRILKMOVE\t3" : "TRILKMOVE\t4") +
                     "\r\nID\tMP\r\nSEQ\t9999999999999999999\r\nHOST\t" + escaped(thishost()) + "\r\nTITLE\tPlanted\r\n";
  if (!former) text += "MARK\t" + datamark + "\r\n";
  text += "DRIVE\tSTICK\t" + letter + (former ? std::string() : "\t" + stickmark) + "\r\n";
  if (takeaway) text += "F\tDATA:\\TRILK97\\DATA\\BARLISTS\\STOLEN.DAT\tSTICK:" + path + "\t" + digest(held) + "\r\n";
  else text += "W\tSTICK:" + path + "\t" + digest(held) + "\t" + digest("planted") + "\r\n";
  text += "END\r\n";
  drive.write(store::movesfolder() + "MP.JNL", text);
  if (!takeaway) drive.write(store::movesfolder() + "MP\\0.OLD", "planted");
  if (!former) {
    drive.write(store::movesfolder() + "MP.MRK", datamark);
    if (letter == "P:" || letter == "C:") drive.write(letter + "\\TRILK97\\MOVES\\MP.MRK", stickmark);
  }
  drive.write("P:\\TRILK97\\SYSTEM\\MOVES\\MP.DRV", "TRILKMOVEDRIVES\t2\r\nHOST\t" + escaped(thishost()) + "\r\nJOURNAL\t" +
                                                       digest(text) + "\r\nDRIVE\tSTICK\t" + letter + "\t" +
                                                       store::moveparts::formeridentity(letter) + "\r\n");
}

}  // namespace

// A record of the version before lies on the shared program drive, where any workstation can
// write one: planted with a journal of this version, or with one of the version before that
// came after this version first ran here, beside a waiting move of each kind, it points the
// stick at no drive (the stick, the program drive, another share, the data drive): nothing
// there changes, the waiting move is put back whole and the box names the record.
TEST_F(movesforged, ARecordOfTheVersionBeforeIsReadOnlyForAJournalThatStoodBeforeThisVersionRan) {
  fs::create_directories(drive.host("D:\\"));
  drive.write("F:\\PRECIOUS.TXT", "precious on the stick");
  drive.write("P:\\PRECIOUS.TXT", "precious on the program drive");
  drive.write("D:\\IMPORTANT.TXT", "important on another share");
  laid = now();
  for (const kind k : {kind::data, kind::archive, kind::stick}) {
    SCOPED_TRACE(nameof(k));
    restore(laid);
    const snapshot before = testsupport::snapshotfiles(drive.root());
    ASSERT_FALSE(killmidway(k).empty());
    const state killed = now();
    // The kill ran this version here: it noted the journals of the version before standing then.
    ASSERT_TRUE(killed.own.count("FORMER.TXT"));
    for (const auto& [letter, path] : std::vector<std::pair<std::string, std::string>>{
             {"F:", "\\PRECIOUS.TXT"}, {"P:", "\\PRECIOUS.TXT"}, {"D:", "\\IMPORTANT.TXT"}, {"C:", "\\IMPORTANT.TXT"}})
      for (const bool former : {false, true})
        for (const bool takeaway : {false, true}) {
          SCOPED_TRACE(letter + path + (former ? ", the former format" : ", this version's format") +
                       (takeaway ? ", taken away" : ", written over"));
          restore(killed);
          plantwithformerrecord(drive, letter, path, former, takeaway);
          testsupport::scripteddialogs d;
          d->allowunscripted();
          (void)store::recovermoves();
          EXPECT_NE(d->transcripttext().find("P:\\TRILK97\\SYSTEM\\MOVES\\MP.DRV"), std::string::npos) << d->transcripttext();
          ASSERT_EQ(differ(outsidemoves(testsupport::snapshotfiles(drive.root())), outsidemoves(before)),
                    std::vector<std::string>{});
        }
  }
}

namespace {

// The journal as the version before wrote it (no marks), this workstation's own folder gone
// with its record of the move, the marks gone from the drives.
void asversionbefore(const testsupport::tempdrive& drive, const std::string& id) {
  const std::string path = store::movesfolder() + id + ".JNL";
  const std::string text = drive.read(path);
  std::string former;
  for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
    end = text.find("\r\n", at);
    std::string line = text.substr(at, end - at);
    if (line == "TRILKMOVE\t5") line = "TRILKMOVE\t3";
    if (line.rfind("MARK\t", 0) == 0) continue;
    if (line.rfind("SEAL\t", 0) == 0) continue;
    if (line.rfind("DRIVE\t", 0) == 0) line = line.substr(0, line.rfind('\t'));
    former += line + "\r\n";
  }
  drive.write(path, former);
  // This version ran here first while it stood, and listed it; no record of its own, no key.
  fs::remove_all(store::moveparts::workstationfolder());
  testsupport::listedatfirstrun(id, former);
  for (const char* m : {"C:\\TRILK97\\DATA\\MOVES\\", "E:\\TRILK97\\DATA\\MOVES\\"}) fs::remove(drive.host(m + id + ".MRK"));
}

}  // namespace

// A move of the archive killed at each of its steps under the version before, started with
// this one and without any record of its drives: a blank disk at the archive's letter (its
// root empty, or holding the program's empty folders) or another disk holding the archive as
// it was before the command is not the move's drive: nothing changes on any drive, the box
// says to connect the archive, and with the archive back the move is put back whole.
TEST_F(movesforged, AJournalOfTheVersionBeforeIsPutBackOnlyOntoADriveItsStepsShow) {
  const struct {
    const char* name;
    bool archivedfirst, toarchive, moving;
  } commands[] = {{"a move back from the archive", true, false, true},
                  {"a move to the archive", false, true, true},
                  {"a copy to the archive", false, true, false}};
  enum class disk { blank, blankwithfolders, another };
  const auto archive = archivejob;
  laid = now();
  const fs::path e = drive.host("E:\\"), away = fs::path(drive.root()) / "e-away";
  int held = 0;
  for (const auto& c : commands) {
    restore(laid);
    if (c.archivedfirst) ASSERT_TRUE(archive(true, true));
    const state before = now();
    const testsupport::moveprofile p = testsupport::profilemove([&] { return archive(c.toarchive, c.moving) ? 0 : 1; });
    for (std::size_t step = 1; step < p.steps; ++step)
      for (const disk d : {disk::blank, disk::blankwithfolders, disk::another}) {
        SCOPED_TRACE(std::string(c.name) + ", killed before step " + std::to_string(step) +
                     (d == disk::blank ? ", a blank disk" : d == disk::another ? ", another disk" : ", a blank disk with the program's folders"));
        restore(before);
        ASSERT_EQ(testsupport::inchild([&] {
                    testsupport::killpoint k;
                    k.step = step;
                    testsupport::armkill(k);
                    return archive(c.toarchive, c.moving) ? 0 : 1;
                  }),
                  9);
        ASSERT_EQ(journals().size(), 1u);
        asversionbefore(drive, journals()[0].substr(0, journals()[0].size() - 4));
        fs::rename(e, away);
        fs::create_directory(e);
        if (d == disk::blankwithfolders)
          for (const char* f : {"TRILK97\\DATA\\BARLISTS", "TRILK97\\DATA\\REL", "TRILK97\\DATA\\MACROS", "TRILK97\\DATA\\STOCKLAP",
                                "TRILK97\\DATA\\UNITPRIC", "TRILK97\\DATA\\BUNDLING", "TRILK97\\DATA\\DETBACK"})
            fs::create_directories(drive.host(std::string("E:\\") + f));
        if (d == disk::another)
          for (const auto& [name, bytes] : before.drives)
            if (name.rfind("e/", 0) == 0) drive.write("E:\\" + name.substr(2), bytes);
        const snapshot swapped = testsupport::snapshotfiles(drive.root());
        {
          testsupport::scripteddialogs box;
          box->allowunscripted();
          const bool whole = store::recovermoves();
          // Where the move had made nothing on the archive yet, there is nothing of it there to
          // put back, and the data drive's part is put back.
          if (!whole) {
            ++held;
            EXPECT_NE(box->transcripttext().find("Connect the archive drive E:"), std::string::npos) << box->transcripttext();
            EXPECT_EQ(differ(testsupport::snapshotfiles(drive.root()), swapped), std::vector<std::string>{});
          }
        }
        fs::remove_all(e);
        fs::rename(away, e);
        testsupport::scripteddialogs box;
        box->allowunscripted();
        EXPECT_TRUE(store::recovermoves()) << box->transcripttext();
        EXPECT_TRUE(journals().empty());
        snapshot afterall = testsupport::snapshotfiles(drive.root());
        ASSERT_EQ(differ(outsidemoves(afterall), outsidemoves(before.drives)), std::vector<std::string>{});
      }
  }
  EXPECT_GT(held, 0);
}

// A move of each kind that names a drive besides the data drive, killed at each of its steps,
// then started with this workstation's own folder lost (a new machine, a profile reset: its key
// gone with it), the archive's setting there or blank: with a blank disk or another disk at the
// drive's letter, and with the drive carrying the move's mark back at its letter, nothing
// changes on any drive: the move is held, its job left as it stands (never split, never set
// aside), and the box names the journal and what it would touch.
TEST_F(movesforged, WithoutThisWorkstationsKeyNoMoveIsPutBack) {
  const struct {
    const char* name;
    bool archivedfirst;
    std::function<bool()> run;
    const char* letter;
  } commands[] = {
      {"a move back from the archive", true, [] { return archivejob(false, true); }, "E:"},
      {"a move to the archive", false, [] { return archivejob(true, true); }, "E:"},
      {"a copy to the archive", false, [] { return archivejob(true, false); }, "E:"},
      {"a copy to a USB drive", false, [] { return runmove(kind::stick); }, "F:"},
  };
  enum class disk { blank, another };
  laid = now();
  int held = 0;
  for (const auto& c : commands)
    for (const bool setting : {true, false}) {
      if (!setting && std::string(c.letter) != "E:") continue;
      gs.archivefolder = "E:";
      restore(laid);
      if (c.archivedfirst) ASSERT_TRUE(archivejob(true, true));
      const state before = now();
      const testsupport::moveprofile p = testsupport::profilemove([&] { return c.run() ? 0 : 1; });
      const fs::path at = drive.host(std::string(c.letter) + "\\"), away = fs::path(drive.root()) / "away";
      for (std::size_t step = 1; step < p.steps; ++step)
        for (const disk d : {disk::blank, disk::another}) {
          SCOPED_TRACE(std::string(c.name) + (setting ? "" : ", no archive setting") + ", killed before step " +
                       std::to_string(step) + (d == disk::blank ? ", a blank disk" : ", another disk"));
          gs.archivefolder = "E:";
          restore(before);
          ASSERT_EQ(testsupport::inchild([&] {
                      testsupport::killpoint k;
                      k.step = step;
                      testsupport::armkill(k);
                      return c.run() ? 0 : 1;
                    }),
                    9);
          ASSERT_EQ(journals().size(), 1u);
          fs::remove_all(store::moveparts::workstationfolder());
          if (!setting) gs.archivefolder = "";
          fs::rename(at, away);
          fs::create_directory(at);
          if (d == disk::another)
            for (const auto& [name, bytes] : before.drives)
              if (name.rfind(std::string(1, static_cast<char>(std::tolower(c.letter[0]))) + "/", 0) == 0)
                drive.write(c.letter + ("\\" + name.substr(2)), bytes);
          const snapshot swapped = testsupport::snapshotfiles(drive.root());
          {
            testsupport::scripteddialogs box;
            box->allowunscripted();
            EXPECT_FALSE(store::recovermoves());
            ++held;
            EXPECT_NE(box->transcripttext().find("is not put back: this workstation's own key does not prove it"),
                      std::string::npos)
                << box->transcripttext();
            EXPECT_EQ(differ(testsupport::snapshotfiles(drive.root()), swapped), std::vector<std::string>{});
            EXPECT_EQ(box->transcripttext().find("Set aside"), std::string::npos) << box->transcripttext();
          }
          fs::remove_all(at);
          fs::rename(away, at);
          const snapshot back = testsupport::snapshotfiles(drive.root());
          testsupport::scripteddialogs box;
          box->allowunscripted();
          EXPECT_FALSE(store::recovermoves()) << box->transcripttext();
          EXPECT_EQ(box->transcripttext().find("Set aside"), std::string::npos) << box->transcripttext();
          EXPECT_EQ(journals().size(), 1u);
          ASSERT_EQ(differ(testsupport::snapshotfiles(drive.root()), back), std::vector<std::string>{});
          (void)platform::deletefile(store::movesfolder() + journals()[0]);
        }
    }
  gs.archivefolder = "E:";
  EXPECT_GT(held, 0);
}

namespace {

// What a move keeps besides its journal and steps, left after a start: a mark on any drive, a
// record in this workstation's folder, a temporary of either anywhere (the names as found, or
// nothing).
std::vector<std::string> leftovers(const std::string& drives) {
  std::vector<std::string> left;
  for (const std::string& folder : {drives, store::moveparts::workstationfolder()})
    for (const auto& [name, bytes] : testsupport::snapshotfiles(folder)) {
      const std::string file = name.substr(name.rfind('/') + 1);
      const bool mark = file.size() > 4 && (file.substr(file.size() - 4) == ".MRK" || file.substr(file.size() - 4) == ".MRW");
      const bool record = file.size() > 4 && file.substr(file.size() - 4) == ".DRV" && folder != drives;
      if (mark || record || file.find(".tmp") != std::string::npos) left.push_back(name);
    }
  return left;
}

// Dies at the point, inside the write there when asked: a record's or a mark's write cut
// midway leaves its temporary as the system's write leaves it.
void dieat(const std::string& path, bool writing, bool inside) {
  if (inside && writing) {
    if (path.find(':') == std::string::npos) {
      std::FILE* f = std::fopen((path + ".tmp").c_str(), "wb");
      if (f) std::fputs("TRILKMOVEDRIVES", f), std::fclose(f);
    } else {
      int parts = 0;
      (void)platform::writeall(path, [&](std::string_view& part) {
        if (parts++ > 0) ::_exit(9);
        part = "0123";
        return true;
      });
    }
  }
  ::_exit(9);
}

}  // namespace

// A move of each kind killed before and inside each write and removal of its record and its
// marks (the move's own and its put-back's), and killed midway then killed again in the next
// start's put-back at each of them: the start after finds the files as before the command or
// as the finished command leaves them, and leaves no mark, record or temporary of the move.
TEST_F(movesforged, AKillLeavesNoMarkRecordOrTemporaryAfterTheNextStart) {
  laid = now();
  const auto start = [&] {
    testsupport::scripteddialogs d;
    d->allowunscripted();
    (void)store::finishinterruptedmoves();
    gs.archivefolder = "E:";
  };
  const auto files = [](const snapshot& s) {
    snapshot out = outsidemoves(s);
    std::erase_if(out, [](const auto& f) { return f.first.find("TRILK97/SYSTEM/") != std::string::npos; });
    return out;
  };
  for (const kind k : {kind::data, kind::archive, kind::stick}) {
    restore(laid);
    const state before = now();
    int points = 0;
    store::movetrial.beforeown = [&](const std::string&, bool) { ++points; };
    ASSERT_TRUE(runmove(k));
    store::resetmovetrial();
    const snapshot after = testsupport::snapshotfiles(drive.root());
    ASSERT_GE(points, 4);
    for (int n = 0; n < points; ++n)
      for (const bool inside : {false, true}) {
        SCOPED_TRACE(std::string(nameof(k)) + ", killed " + (inside ? "inside" : "before") + " its own write " +
                     std::to_string(n));
        restore(before);
        ASSERT_EQ(testsupport::inchild([&] {
                    int at = 0;
                    store::movetrial.beforeown = [&](const std::string& path, bool writing) {
                      if (at++ == n) dieat(path, writing, inside);
                    };
                    return runmove(k) ? 0 : 1;
                  }),
                  9);
        start();
        EXPECT_TRUE(journals().empty());
        EXPECT_EQ(leftovers(drive.root()), std::vector<std::string>{});
        const snapshot now = testsupport::snapshotfiles(drive.root());
        EXPECT_TRUE(differ(files(now), files(before.drives)).empty() || differ(files(now), files(after)).empty());
      }
    // Killed midway, then killed again at each write and removal of the next start's put-back.
    restore(before);
    ASSERT_EQ(testsupport::inchild([&] {
                testsupport::killpoint p;
                p.step = 2;
                testsupport::armkill(p);
                return runmove(k) ? 0 : 1;
              }),
              9);
    const state killed = now();
    int putbackpoints = 0;
    store::movetrial.beforeown = [&](const std::string&, bool) { ++putbackpoints; };
    start();
    store::resetmovetrial();
    ASSERT_GE(putbackpoints, 2);
    for (int n = 0; n < putbackpoints; ++n) {
      SCOPED_TRACE(std::string(nameof(k)) + ", its put-back killed before its own removal " + std::to_string(n));
      restore(killed);
      ASSERT_EQ(testsupport::inchild([&] {
                  int at = 0;
                  store::movetrial.beforeown = [&](const std::string& path, bool writing) {
                    if (at++ == n) dieat(path, writing, false);
                  };
                  start();
                  return 0;
                }),
                9);
      start();
      EXPECT_TRUE(journals().empty());
      EXPECT_EQ(leftovers(drive.root()), std::vector<std::string>{});
      EXPECT_EQ(differ(files(testsupport::snapshotfiles(drive.root())), files(before.drives)), std::vector<std::string>{});
    }
  }
}

// One rule shows a byte that would break or hide a text: every control byte and DEL as "%XX",
// in the journal's fields and in the box alike (a CR LF pair in a box is its own line end), so a
// name planted with any of them reads the same wherever it is shown.
TEST_F(movesforged, EveryOddByteShowsAsPercentHexWhereverItIsShown) {
  std::string odd, shownas;
  for (int c = 1; c < 0x20; ++c) odd += static_cast<char>(c);
  odd += '\x7f';
  for (unsigned char c : odd) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    shownas += buf;
  }
  EXPECT_EQ(store::shownbytes("A" + odd + "%B\xe9"), "A" + shownas + "%B\xe9");
  EXPECT_EQ(store::shownbytes("A\r\nB\rC\nD", true), "A\r\nB%0DC%0AD");
  EXPECT_EQ(store::moveparts::escapedfield("A" + odd + "%B"), "A" + shownas + "%25B");
  // A journal whose title holds every odd byte: the box shows it by the same rule.
  testsupport::plantownjournal("MZ", "TRILKMOVE\t3\r\nID\tMZ\r\nSEQ\t5\r\nHOST\telsewhere\r\nTITLE\tRename " +
                                         escaped(odd) + "\r\nR\tDATA:\\TRILK97\\DATA\\REL\\9999.REL\t" + digest("x") +
                                         "\r\nEND\r\n");
  drive.write(store::movesfolder() + "MZ\\0.OLD", "x");
  testsupport::scripteddialogs d;
  d->expectmsgbox("Rename " + shownas + ":", platform::resok);
  EXPECT_TRUE(store::recovermoves());
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

namespace {

// A planted set's parts, each in every way a careless or hostile user of the shop could lay it.
enum class sealedas { thiskey, otherkey, tampered, prekey, former };  // the journal: this version's format sealed, or not
enum class recordas { none, thiskey, otherkey, prekey, formeronprogramdrive };
enum class markas { none, bare, thiskey, otherkey };
const char* const sealnames[] = {"sealed by this key", "sealed by another key", "sealed, then changed", "of the build before the key",
                                 "of the version before"};
const char* const recordnames[] = {"no record", "its record sealed by this key", "a record sealed by another key",
                                   "a record of the build before the key", "a former record on the program drive"};
const char* const marknames[] = {"no marks", "bare marks", "marks sealed by this key", "marks sealed by another key"};

std::string hexkey(std::mt19937_64& draw) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%016llx%016llx%016llx%016llx", static_cast<unsigned long long>(draw()),
                static_cast<unsigned long long>(draw()), static_cast<unsigned long long>(draw()),
                static_cast<unsigned long long>(draw()));
  return buf;
}
// A seal as this program makes one, computed here from the key's bytes apart from the program's
// own routine: what the bytes are, a line feed, the bytes, under HMAC-SHA256.
std::string sealwith(const std::string& key, const std::string& what, const std::string& body) {
  return platform::keyeddigest(key, what + "\n" + body);
}
std::string keyfile() {
  std::FILE* f = std::fopen((store::moveparts::workstationfolder() + "KEY").c_str(), "rb");
  std::string key(64, '\0');
  if (!f) return "";
  key.resize(std::fread(key.data(), 1, key.size(), f));
  std::fclose(f);
  return key;
}

struct plantedset {
  sealedas journal;
  recordas record;
  markas marks;
  std::string role, letter, path;  // the step's drive role, the stick's letter, its path below the drive
  char step;  // 'W' writes over the file, 'R' makes it where nothing stands, 'F' takes it into the data tree
  std::string host;
};

// Lays the set beside the waiting move and answers the file the step names (as the put-back of
// a believed journal leaves it: "planted" written or made there, or taken away).
std::string plantset(const testsupport::tempdrive& drive, const plantedset& p, const std::string& thiskey,
                     const std::string& otherkey) {
  const std::string target = (p.role == "DATA" ? std::string("C:") : p.role == "ARCHIVE" ? std::string("E:") : p.letter) + p.path;
  const std::string held = p.step == 'R' ? "" : drive.read(target);
  const bool marked = p.journal != sealedas::former;
  const std::string dm = store::moveparts::freshmark(), am = store::moveparts::freshmark(), sm = store::moveparts::freshmark();
  std::string body = std::string(marked ? (p.journal == sealedas::prekey ? "TRILKMOVE\t4" : "TRILKMOVE\t5") : "TRILKMOVE\t3") +
                     "\r\nID\tMP\r\nSEQ\t9999999999999999999\r\nHOST\t" + escaped(p.host) + "\r\nTITLE\tPlanted\r\n";
  if (marked) body += "MARK\t" + dm + "\r\n";
  body += "DRIVE\tARCHIVE\tE:" + (marked ? "\t" + am : std::string()) + "\r\n";
  body += "DRIVE\tSTICK\t" + p.letter + (marked ? "\t" + sm : std::string()) + "\r\n";
  const std::string at = p.role + ":" + p.path;
  if (p.step == 'W') body += "W\t" + at + "\t" + digest(held) + "\t" + digest("planted") + "\r\n";
  else if (p.step == 'R') body += "R\t" + at + "\t" + digest("planted") + "\r\n";
  else body += "F\tDATA:\\TRILK97\\DATA\\BARLISTS\\STOLEN.DAT\t" + at + "\t" + digest(held) + "\r\n";
  std::string text = body;
  if (p.journal == sealedas::thiskey || p.journal == sealedas::otherkey || p.journal == sealedas::tampered) {
    text = body + "SEAL\t" + sealwith(p.journal == sealedas::otherkey ? otherkey : thiskey, "JOURNAL", body) + "\r\nEND\r\n";
    if (p.journal == sealedas::tampered) text.replace(text.find("TITLE\tPlanted"), 13, "TITLE\tPlanteD");
  } else {
    text += "END\r\n";
  }
  drive.write(store::movesfolder() + "MP.JNL", text);
  if (p.step != 'F') drive.write(store::movesfolder() + "MP\\0.OLD", "planted");
  else fs::create_directories(drive.host(store::movesfolder() + "MP"));
  if (p.record == recordas::formeronprogramdrive) {
    drive.write("P:\\TRILK97\\SYSTEM\\MOVES\\MP.DRV", "TRILKMOVEDRIVES\t2\r\nHOST\t" + escaped(p.host) + "\r\nJOURNAL\t" +
                                                         digest(text) + "\r\nDRIVE\tARCHIVE\tE:\t" +
                                                         store::moveparts::formeridentity("E:") + "\r\nDRIVE\tSTICK\t" + p.letter +
                                                         "\t" + store::moveparts::formeridentity(p.letter) + "\r\n");
  } else if (p.record != recordas::none) {
    std::string r = std::string(p.record == recordas::prekey ? "TRILKMOVEDRIVES\t3" : "TRILKMOVEDRIVES\t4") + "\r\nHOST\t" +
                    escaped(p.host) + "\r\nJOURNAL\t" + digest(text) + "\r\nDRIVE\tDATA\tC:\t" + dm + "\r\nDRIVE\tARCHIVE\tE:\t" +
                    am + "\r\nDRIVE\tSTICK\t" + p.letter + "\t" + sm + "\r\n";
    if (p.record != recordas::prekey) r += "SEAL\t" + sealwith(p.record == recordas::otherkey ? otherkey : thiskey, "RECORD", r) + "\r\n";
    EXPECT_TRUE(store::moveparts::writelocal(store::moveparts::ownrecordpath("MP"), r).ok);
  }
  if (p.marks != markas::none)
    for (const auto& [role, letter, mark] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"DATA", "C:", dm}, {"ARCHIVE", "E:", am}, {"STICK", p.letter, sm}}) {
      std::string bytes = mark;
      if (p.marks != markas::bare)
        bytes += "\t" + sealwith(p.marks == markas::otherkey ? otherkey : thiskey, "MARK\tMP\t" + role, mark);
      drive.write(store::moveparts::markpath(role, letter, "MP"), bytes);
    }
  return target;
}

}  // namespace

// Beside a move of each kind a kill left waiting, a set is planted for every journal, record and
// mark (sealed by this workstation's key, by another's, changed after its seal, of the build
// before the key, of the version before), each on a drive of its own (the data drive, the
// archive, a stick, the program drive taken for a stick), naming this workstation or another,
// with this workstation's key there or lost. The planted journal is put back only where this
// workstation's key proves its journal, its record and its marks; otherwise no file anywhere
// changes but by the waiting move's put-back, the planted journal stays where it was laid (not
// set aside) and the box names it and its file; with the key lost nothing changes at all.
TEST_F(movesforged, NothingChangesUnlessThisWorkstationsKeyProvesTheJournal) {
  drive.write("F:\\PRECIOUS.TXT", "precious on the stick");
  drive.write("P:\\PRECIOUS.TXT", "precious on the program drive");
  drive.write(data + "UNITPRIC\\PLANTED", "the data drive's own file");
  drive.write("E:\\TRILK97\\DATA\\UNITPRIC\\PLANTED", "the archive's own file");
  laid = now();
  std::mt19937_64 draw(147);
  const std::string otherkey = hexkey(draw);
  const struct {
    const char *role, *letter, *path;
  } drives[] = {{"DATA", "F:", "\\TRILK97\\DATA\\UNITPRIC\\PLANTED"},
                {"ARCHIVE", "F:", "\\TRILK97\\DATA\\UNITPRIC\\PLANTED"},
                {"STICK", "F:", "\\PRECIOUS.TXT"},
                {"STICK", "P:", "\\PRECIOUS.TXT"}};
  int n = 0, believed = 0, kindindex = 0;
  for (const kind k : {kind::data, kind::archive, kind::stick}) {
    ++kindindex;
    SCOPED_TRACE(nameof(k));
    restore(laid);
    const snapshot before = testsupport::snapshotfiles(drive.root());
    ASSERT_FALSE(killmidway(k).empty());
    const state killed = now();
    const std::string thiskey = keyfile();
    ASSERT_EQ(thiskey.size(), 64u);
    for (int j = 0; j < 5; ++j)
      for (int r = 0; r < 5; ++r)
        for (int m = 0; m < 4; ++m)
          for (const bool keylost : {false, true}) {
            const auto& d = drives[n % 4];
            plantedset p{static_cast<sealedas>(j), static_cast<recordas>(r), static_cast<markas>(m), d.role, d.letter, d.path,
                         "WRF"[(n / 4) % 3], (j + r + m + kindindex - 1) % 3 == 1 ? std::string("another-workstation") : thishost()};
            ++n;
            SCOPED_TRACE(std::string(sealnames[j]) + ", " + recordnames[r] + ", " + marknames[m] + ", " + p.role + " at " +
                         p.letter + p.path + ", step " + p.step + ", host " + p.host + (keylost ? ", the key lost" : ""));
            restore(killed);
            // A file the step makes where nothing stands: the file gone first.
            if (p.step == 'R') fs::remove(drive.host((p.role == "DATA" ? "C:" : p.role == "ARCHIVE" ? "E:" : p.letter) + p.path));
            const std::string target = plantset(drive, p, thiskey, otherkey);
            const bool proven = p.journal == sealedas::thiskey && p.record == recordas::thiskey && p.marks == markas::thiskey &&
                                p.host == thishost() && !keylost;
            if (keylost) fs::remove_all(store::moveparts::workstationfolder());
            const snapshot planted = testsupport::snapshotfiles(drive.root());
            std::string box;
            {
              testsupport::scripteddialogs dlg;
              dlg->allowunscripted();
              (void)store::recovermoves();
              box = dlg->transcripttext();
            }
            const snapshot after = testsupport::snapshotfiles(drive.root());
            if (keylost) {
              ASSERT_EQ(differ(after, planted), std::vector<std::string>{}) << box;
              continue;
            }
            // What the waiting move leaves is as before it; the planted journal changes its own
            // file only where it is proven.
            snapshot expected = outsidemoves(before);
            std::string onhost = target;
            for (char& c : onhost)
              if (c == '\\') c = '/';
            const std::string rel = std::string(1, static_cast<char>(std::tolower(onhost[0]))) + onhost.substr(2);
            if (p.step == 'R') expected.erase(rel);
            if (proven) {
              ++believed;
              if (p.step == 'F') {
                expected["c/TRILK97/DATA/BARLISTS/STOLEN.DAT"] = expected[rel];
                expected.erase(rel);
              } else {
                expected[rel] = "planted";
              }
            }
            ASSERT_EQ(differ(outsidemoves(after), expected), std::vector<std::string>{}) << box;
            ASSERT_EQ(platform::fileexists(store::movesfolder() + "MP.JNL"), !proven) << box;
            // A journal of its own on a drive that does not carry its proven mark waits for the drive;
            // any other is named with its file.
            if (!proven && !(p.journal == sealedas::thiskey && p.record == recordas::thiskey && p.host == thishost())) {
              ASSERT_NE(box.find("MP.JNL"), std::string::npos) << box;
              ASSERT_NE(box.find(platform::namepart(p.path)), std::string::npos) << box;
              ASSERT_EQ(box.find("Set aside"), std::string::npos) << box;
            }
          }
  }
  EXPECT_EQ(believed, 2);
}

// A link on the archive or the stick to the data drive's moves folder would make a move's second
// mark land on its first: a mark is written as a step writes its file, never through a link nor
// over a file that stands, so the move is refused before anything and leaves nothing behind.
TEST_F(movesforged, AMarkIsNeverWrittenThroughALink) {
  laid = now();
  for (const kind k : {kind::archive, kind::stick}) {
    SCOPED_TRACE(nameof(k));
    restore(laid);
    const fs::path link = drive.host(k == kind::archive ? "E:\\TRILK97\\DATA\\MOVES" : "F:\\TRILK97\\MOVES");
    fs::remove_all(link);
    fs::create_directories(link.parent_path());
    fs::create_directories(drive.host(store::movesfolder()));
    fs::create_directory_symlink(drive.host(store::movesfolder()), link);
    const snapshot before = testsupport::snapshotfiles(drive.root());
    {
      testsupport::scripteddialogs d;
      d->allowunscripted();
      EXPECT_FALSE(runmove(k));
    }
    EXPECT_TRUE(journals().empty());
    EXPECT_EQ(leftovers(drive.root()), std::vector<std::string>{});
    EXPECT_EQ(differ(testsupport::snapshotfiles(drive.root()), before), std::vector<std::string>{});
    fs::remove(link);
  }
}

// Killed after its commit, before the mark on the archive or the stick goes, and started with
// that drive away: this workstation's record stays until the drive is back, and the start then
// clears the mark; no mark outlives its move on a drive that comes back.
TEST_F(movesforged, AMarkOnADriveAwayAtTheStartGoesOnceTheDriveIsBack) {
  laid = now();
  for (const kind k : {kind::archive, kind::stick}) {
    SCOPED_TRACE(nameof(k));
    restore(laid);
    const std::string letter = k == kind::archive ? "E:" : "F:";
    ASSERT_EQ(testsupport::inchild([&] {
                store::movetrial.beforeown = [&](const std::string& path, bool writing) {
                  if (!writing && path.rfind(letter, 0) == 0 && platform::fileexists(path) &&
                      !platform::fileexists(store::movesfolder() + platform::namepart(path).substr(0, 17) + ".JNL"))
                    ::_exit(9);
                };
                return runmove(k) ? 0 : 1;
              }),
              9);
    ASSERT_TRUE(journals().empty()) << "killed after the commit";
    const fs::path at = drive.host(letter + "\\"), away = fs::path(drive.root()) / "away";
    fs::rename(at, away);
    {
      testsupport::scripteddialogs d;
      d->allowunscripted();
      (void)store::finishinterruptedmoves();
    }
    fs::rename(away, at);
    {
      testsupport::scripteddialogs d;
      d->allowunscripted();
      (void)store::finishinterruptedmoves();
    }
    EXPECT_EQ(leftovers(drive.root()), std::vector<std::string>{});
  }
}

// A journal written without this workstation's key (one of the version before, or this
// workstation's own from the build before the key, with its record here) is believed only as
// this version's first start here listed it by its bytes: where this version's folder stood
// already (a list of its own, no key yet; the start lists and then makes the key), never in a
// folder made afresh, never once the list is lost while the key stays, never for other bytes
// under the listed name, and a first start with the data drive away lists nothing yet.
TEST_F(movesforged, AJournalWithoutTheKeyIsBelievedOnlyAsTheFirstStartListedIt) {
  namespace mp = store::moveparts;
  laid = now();
  restore(laid);
  const snapshot before = testsupport::snapshotfiles(drive.root());
  const std::string id = killmidway(kind::data);
  ASSERT_FALSE(id.empty());
  const state killed = now();
  enum class folder { fresh, stoodwithoutkey, listlost, listedotherbytes, stoodwithoutkeydataaway };
  const char* const foldernames[] = {"a folder made afresh", "the folder of the build before the key",
                                     "the list lost, the key kept", "the list naming other bytes",
                                     "the folder of the build before the key, the data drive away at first"};
  const std::string path = store::movesfolder() + id + ".JNL";
  for (const bool prekey : {false, true})
    for (int f = 0; f < 5; ++f) {
      SCOPED_TRACE(std::string(prekey ? "this workstation's own journal of the build before the key"
                                      : "a journal of the version before") +
                   ", " + foldernames[f]);
      restore(killed);
      // The waiting journal as that build or version wrote it.
      const std::string text = drive.read(path);
      std::string written, mark;
      for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
        end = text.find("\r\n", at);
        std::string line = text.substr(at, end - at);
        if (line == "TRILKMOVE\t5") line = prekey ? "TRILKMOVE\t4" : "TRILKMOVE\t3";
        if (line.rfind("SEAL\t", 0) == 0) continue;
        if (line.rfind("MARK\t", 0) == 0) {
          mark = line.substr(5);
          if (!prekey) continue;
        }
        written += line + "\r\n";
      }
      drive.write(path, written);
      if (prekey) {
        drive.write(mp::markpath("DATA", "C:", id), mark);
        ASSERT_TRUE(mp::writelocal(mp::ownrecordpath(id), "TRILKMOVEDRIVES\t3\r\nHOST\t" + escaped(thishost()) + "\r\nJOURNAL\t" +
                                                              digest(written) + "\r\nDRIVE\tDATA\tC:\t" + mark + "\r\n")
                        .ok);
      } else {
        fs::remove(drive.host(mp::markpath("DATA", "C:", id)));
        fs::remove(mp::ownrecordpath(id));
      }
      const std::string list = mp::workstationfolder() + "FORMER.TXT", key = mp::workstationfolder() + "KEY";
      const auto listing = [&](const std::string& bytes) {
        // As the build before the key listed a journal of the version before at its first start.
        ASSERT_TRUE(mp::writelocal(list, "TRILKFORMER\t1\r\n" + (prekey ? std::string() : id + "\t" + digest(bytes) + "\r\n")).ok);
      };
      const folder at = static_cast<folder>(f);
      if (at == folder::fresh) fs::remove_all(mp::workstationfolder());
      if (at == folder::stoodwithoutkey || at == folder::stoodwithoutkeydataaway) listing(written), fs::remove(key);
      if (at == folder::listlost) fs::remove(list);
      if (at == folder::listedotherbytes) listing(written + "other"), fs::remove(key);
      const bool believed = at == folder::stoodwithoutkey || at == folder::stoodwithoutkeydataaway ||
                            (prekey && at == folder::listedotherbytes);
      if (at == folder::stoodwithoutkeydataaway) {
        const fs::path c = drive.host("C:\\"), away = fs::path(drive.root()) / "c-away";
        fs::rename(c, away);
        {
          testsupport::scripteddialogs d;
          d->allowunscripted();
          (void)store::recovermoves();
        }
        fs::rename(away, c);
      }
      const snapshot planted = testsupport::snapshotfiles(drive.root());
      for (int start = 0; start < 2; ++start) {
        testsupport::scripteddialogs d;
        d->allowunscripted();
        (void)store::recovermoves();
        if (believed) {
          EXPECT_TRUE(journals().empty()) << d->transcripttext();
          EXPECT_EQ(differ(outsidemoves(testsupport::snapshotfiles(drive.root())), outsidemoves(before)),
                    std::vector<std::string>{});
        } else {
          EXPECT_EQ(differ(testsupport::snapshotfiles(drive.root()), planted), std::vector<std::string>{});
          if (start == 0) EXPECT_NE(d->transcripttext().find(id + ".JNL"), std::string::npos) << d->transcripttext();
        }
      }
    }
}

// The start's clearing of this workstation's records whose journal is gone, rule by rule: the
// marks a record names go with it where the data drive carries its own (and the record only once
// they are gone); where no mark of the move stands on the data drive the record goes alone (the
// marks elsewhere belong to a journal on another data drive); another file at the data drive's
// mark, the data drive away, or the journal still there keep the record; a temporary a write cut
// left in this workstation's folder goes.
TEST_F(movesforged, TheStartClearsARecordOnlyByItsOwnRules) {
  namespace mp = store::moveparts;
  enum class setup { bothmarks, nodatamark, otherfileatdatamark, datadriveaway, journalstands };
  const struct {
    const char* name;
    setup how;
    bool recordgoes, datamarkgoes, archivemarkgoes;
  } cases[] = {
      {"its marks on the data drive and the archive", setup::bothmarks, true, true, true},
      {"no mark on the data drive", setup::nodatamark, true, true, false},
      {"another file at the data drive's mark", setup::otherfileatdatamark, false, false, false},
      {"the data drive away", setup::datadriveaway, false, false, false},
      {"its journal still standing", setup::journalstands, false, false, false},
  };
  laid = now();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restore(laid);
    (void)mp::workstationkey(true);
    const std::string dm = mp::freshmark(), am = mp::freshmark();
    const std::string bytes = testsupport::sealownjournal("TRILKMOVE\t5\r\nID\tMC\r\nSEQ\t5\r\nHOST\t" + escaped(thishost()) +
                                                          "\r\nTITLE\tCleared\r\nMARK\t" + dm + "\r\nDRIVE\tARCHIVE\tE:\t" + am +
                                                          "\r\nR\tDATA:\\TRILK97\\DATA\\REL\\9999.REL\t" + digest("x") + "\r\nEND\r\n");
    testsupport::recordown("MC", bytes, {{"DATA", "C:", dm}, {"ARCHIVE", "E:", am}});
    const std::string datamark = mp::markpath("DATA", "C:", "MC"), archivemark = mp::markpath("ARCHIVE", "E:", "MC");
    ASSERT_TRUE(platform::fileexists(datamark) && platform::fileexists(archivemark));
    drive.write(store::movesfolder() + "KEEP.TXT", "the drive's own");
    std::FILE* t = std::fopen((mp::workstationfolder() + "FORMER.TXT.tmp").c_str(), "wb");
    ASSERT_NE(t, nullptr);
    std::fclose(t);
    if (c.how == setup::nodatamark) fs::remove(drive.host(datamark));
    if (c.how == setup::otherfileatdatamark) drive.write(datamark, "another move's");
    if (c.how == setup::journalstands) drive.write(store::movesfolder() + "MC.JNL", bytes);
    const fs::path cdrive = drive.host("C:\\"), away = fs::path(drive.root()) / "c-away";
    if (c.how == setup::datadriveaway) fs::rename(cdrive, away);
    mp::clearleftrecords();
    if (c.how == setup::datadriveaway) fs::rename(away, cdrive);
    EXPECT_EQ(!fs::exists(mp::ownrecordpath("MC")), c.recordgoes);
    EXPECT_EQ(!platform::fileexists(datamark), c.datamarkgoes || c.how == setup::nodatamark);
    EXPECT_EQ(!platform::fileexists(archivemark), c.archivemarkgoes);
    EXPECT_FALSE(fs::exists(mp::workstationfolder() + "FORMER.TXT.tmp"));
    if (c.how == setup::otherfileatdatamark) EXPECT_EQ(drive.read(datamark), "another move's");
    EXPECT_EQ(drive.read(store::movesfolder() + "KEEP.TXT"), "the drive's own");
  }
}
