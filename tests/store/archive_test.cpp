#include "store/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "core/text.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "data/storestate.h"
#include "support/killcheck.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;
using store::releaserecord;

const std::string data = "C:\\TRILK97\\DATA\\";
const std::string archive = "D:\\TRILK97\\DATA\\";

class archivecopy : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    store::datafilehooks.waitseconds = [](double) {};
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  void makejob() {
    std::vector<releaserecord> v(3);
    v[1].releasenumber = "1234-01";
    v[2].releasenumber = "1234-02";
    ASSERT_TRUE(store::writereleasefile("1234", v).ok);
    drive.write(data + "REL\\1234.BAK", "old");
    for (const char* f : {"BARLISTS\\1234-01.DAT", "BARLISTS\\1234-01.DAK", "BARLISTS\\1234-02.DET",
                          "MACROS\\1234", "STOCKLAP\\1234", "UNITPRIC\\1234", "BUNDLING\\1234"})
      drive.write(data + f, f);
  }
  testsupport::tempdrive drive;
};

TEST_F(archivecopy, JobTravelsWithAllItsFiles) {
  makejob();
  ASSERT_TRUE(store::copyjobtofromarchive(" d: ", "1234", true, true, false));
  for (const char* f : {"REL\\1234.REL", "BARLISTS\\1234-01.DAT", "BARLISTS\\1234-01.DAK", "BARLISTS\\1234-02.DET",
                        "MACROS\\1234", "STOCKLAP\\1234", "UNITPRIC\\1234", "BUNDLING\\1234"}) {
    EXPECT_TRUE(platform::fileexists(archive + f)) << f;
    EXPECT_TRUE(platform::fileexists(data + f)) << "copy keeps the source: " << f;
  }
}

TEST_F(archivecopy, MovingDeletesSourcesWithTheirBackups) {
  makejob();
  ASSERT_TRUE(store::copyjobtofromarchive("D", "1234", true, true, true));
  for (const char* f : {"REL\\1234.REL", "REL\\1234.BAK", "BARLISTS\\1234-01.DAT", "BARLISTS\\1234-01.DAK",
                        "MACROS\\1234"})
    EXPECT_FALSE(platform::fileexists(data + f)) << f;
  // And back again.
  ASSERT_TRUE(store::copyjobtofromarchive("D:", "1234", true, false, false));
  EXPECT_TRUE(platform::fileexists(data + "BARLISTS\\1234-02.DET"));
}

TEST_F(archivecopy, BackupsAndDrawingsTravelToo) {
  makejob();
  const char* const extra[] = {"DETBACK\\1234-01.DEZ", "DETBACK\\1234-02.DEX", "CADDWGS\\1234-01.DXF",
                               "CADDWGS\\BACKDWG\\1234-01.DWG", "CADDWGS\\BACKDWG\\1234-02.DWY"};
  for (const char* f : extra) drive.write(data + f, f);
  ASSERT_TRUE(store::copyjobtofromarchive("D:", "1234", true, true, true));
  for (const char* f : extra) {
    EXPECT_EQ(drive.read(archive + f), f);
    EXPECT_FALSE(platform::fileexists(data + f)) << "moved, so a later release of the number finds none: " << f;
  }
}

// With the mirror on the lists live in the database: the archive gets each list the database
// holds as a list file, with its lines and header.
TEST_F(archivecopy, TheDatabasesListsGoToTheArchive) {
  makejob();
  auto& h = store::storehooks;
  h.isedbon = [] { return true; };
  h.edbgetreleases = [](const std::string&, std::vector<releaserecord>& rels) {
    rels.assign(2, releaserecord{});
    rels[1].releasenumber = "1234-01";
    return true;
  };
  h.edbgetbarlist = [](const std::string& name, std::vector<store::barline>& lines) {
    if (name.find("1234-01.DAT") != std::string::npos && !gs.isdetailingmode) {
      lines.assign(3, store::barline{});
      lines[1].mark = "DB1";
      lines[2].mark = "DB2";
    }
    return store::edbresult::done;
  };
  h.edbgetbarlistheader = [](const std::string&, store::jobrecord& job, releaserecord& rel) {
    job.jobnumber = "1234";
    rel.releasenumber = "1234-01";
  };
  drive.write(data + "BARLISTS\\1234-01.DAT", "an older file the database has replaced");
  ASSERT_TRUE(store::copyjobtofromarchive("D:", "1234", true, true, false));
  h.isedbon = [] { return false; };
  std::vector<store::barline> lines(1);
  ASSERT_TRUE(store::readbarlistlines(archive + "BARLISTS\\1234-01.DAT", lines).ok);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(core::trimvariant(lines[2].mark), "DB2");
  store::jobrecord job;
  releaserecord rel;
  ASSERT_TRUE(store::readbarlistheader(archive + "BARLISTS\\1234-01.DAT", job, rel).ok);
  EXPECT_EQ(core::trimvariant(rel.releasenumber), "1234-01");
}

// A file that cannot arrive stops the whole job, moved or copied: nothing travels, nothing goes.
TEST_F(archivecopy, AFileThatCannotArriveMovesNothing) {
  makejob();
  ASSERT_TRUE(platform::makefolders(archive + "MACROS\\1234").ok);  // a folder where the file must go
  for (const bool move : {true, false}) {
    std::string why;
    EXPECT_FALSE(store::copyjobtofromarchive("D:", "1234", true, true, move, nullptr, &why));
    EXPECT_NE(why.find("MACROS\\1234"), std::string::npos) << why;
    for (const char* f : {"MACROS\\1234", "REL\\1234.REL", "REL\\1234.BAK", "BARLISTS\\1234-01.DAT", "BUNDLING\\1234"}) {
      EXPECT_TRUE(platform::fileexists(data + f)) << f;
      EXPECT_FALSE(platform::fileexists(archive + f)) << f;
    }
  }
}

TEST_F(archivecopy, RefusedInput) {
  testsupport::scripteddialogs d;
  d->expectmsgbox("Job Number Empty")
      .expectmsgbox("EF is an Invalid Drive. Must cancel.")
      .expectmsgbox("1 is an Invalid Drive")
      .expectmsgbox("X is an Invalid Drive");
  EXPECT_FALSE(store::copyjobtofromarchive("D:", "  ", true, true, false));
  EXPECT_FALSE(store::copyjobtofromarchive("EF", "1234", true, true, false));
  EXPECT_FALSE(store::copyjobtofromarchive("1", "1234", true, true, false));
  EXPECT_FALSE(store::copyjobtofromarchive("x:", "1234", true, true, false)) << "a drive that is not there";
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

TEST_F(archivecopy, NoReleaseFileOnTheArchiveCopiesNothing) {
  EXPECT_FALSE(store::copyjobtofromarchive("D:", "1234", true, false, false));
  drive.write(archive + "ESTIMATE\\E1.DAT", "e");
  drive.write(archive + "MACROS\\E1", "m");
  EXPECT_TRUE(store::copyjobtofromarchive("D:", "E1", false, false, false));
  EXPECT_TRUE(platform::fileexists(data + "ESTIMATE\\E1.DAT"));
  EXPECT_TRUE(platform::fileexists(data + "MACROS\\E1"));
}

TEST_F(archivecopy, JobListMoves) {
  auto list = [](std::initializer_list<const char*> numbers) {
    std::vector<store::jobrecord> v(1);
    for (const char* n : numbers) {
      store::jobrecord j;
      if (*n) j.jobnumber = n;
      v.push_back(j);
    }
    return v;
  };
  auto source = list({"1", "2", "3"});
  auto blank = list({"", ""});
  store::movejobtoarchivelist("2", source, blank, true);
  EXPECT_EQ(blank[1].jobnumber.substr(0, 1), "2");
  EXPECT_EQ(blank.size(), 3u);
  ASSERT_EQ(source.size(), 3u);
  EXPECT_EQ(source[2].jobnumber.substr(0, 1), "3");

  auto full = list({"7", "8"});
  store::movejobtoarchivelist("1", source, full, false);
  ASSERT_EQ(full.size(), 4u);
  EXPECT_EQ(full[3].jobnumber.substr(0, 1), "1");
  EXPECT_EQ(source.size(), 3u);
  store::movejobtoarchivelist("9", source, full, true);
  EXPECT_EQ(full.size(), 4u) << "an unknown job changes nothing";
}

TEST_F(archivecopy, ValidFilesGatheredInOneFolder) {
  std::vector<store::jobrecord> jobs(2);
  jobs[1].jobnumber = "1234";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<releaserecord> v(3);
  v[1].releasenumber = "1234-01";
  v[2].releasenumber = "1234-02";
  ASSERT_TRUE(store::writereleasefile("1234", v).ok);
  drive.write(data + "BARLISTS\\1234-01.DAT", "a");
  drive.write(data + "BARLISTS\\1234-01.DET", "b");
  drive.write(data + "BARLISTS\\1234-02.DAT", "c");
  gs.isdetailingmode = -1;
  testsupport::scripteddialogs d;
  d->expectmsgbox("Copy all valid .dat and .det files to folder C:\\TRILK97\\DATA\\VALIDFIL\\", platform::resyes)
      .expectmsgbox("all done copying 2 valid dat files and 1 valid det files to C:\\TRILK97\\DATA\\VALIDFIL\\");
  store::copyvalidbarlists();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_TRUE(platform::fileexists(data + "VALIDFIL\\1234-02.DAT"));
}

// Moving a job whose release file cannot be read would carry the release file away and leave
// its bar lists behind: nothing moves.
TEST_F(archivecopy, UnreadableReleaseFileMovesNothing) {
  gs.iszipdatamode = -1;
  makejob();
  drive.write(data + "REL\\1234.REL.zip", "not an archive");
  store::datafilehooks.endprogram = [] {};
  testsupport::scripteddialogs d;
  d->allowunscripted();  // the unzip failures
  d->expectmsgbox("File error", platform::resyes);
  EXPECT_FALSE(store::copyjobtofromarchive("D:", "1234", true, true, true));
  EXPECT_TRUE(d->done()) << d->transcripttext();
  for (const char* f : {"REL\\1234.REL.zip", "BARLISTS\\1234-01.DAT", "MACROS\\1234"})
    EXPECT_TRUE(platform::fileexists(data + f)) << f;
  EXPECT_FALSE(platform::fileexists(archive + "REL\\1234.REL.zip"));
}

// A release file's records as "number weight", the blank ones left out.
std::vector<std::string> releasesin(const std::string& bytes) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + store::releaserecordsize <= bytes.size(); at += store::releaserecordsize) {
    const releaserecord r = store::unpackreleaserecord(bytes, at);
    if (!core::isblanktext(r.releasenumber))
      out.push_back(core::trimvariant(r.releasenumber) + " " + std::to_string(r.lightbenttotallbs));
  }
  return out;
}
std::string releasebytes(const std::vector<std::pair<const char*, int>>& records) {
  std::string bytes;
  for (const auto& [number, weight] : records) {
    releaserecord r;
    if (*number) r.jobnumber = core::padright("1234", 8);
    r.releasenumber = core::padright(number, 12);
    r.lightbenttotallbs = weight;
    bytes += store::packreleaserecord(r);
  }
  return bytes;
}

// Another workstation's save, made once while the copy plans its move: the copy looks up the
// drawings after it read the files it rewrites.
class saveduringplan {
 public:
  explicit saveduringplan(std::function<void()> save) : kept_(store::releasedrawingplace) {
    store::releasedrawingplace = [this, save = std::move(save)](const std::string& r) {
      if (std::exchange(once_, false)) save();
      return kept_(r);
    };
  }
  ~saveduringplan() { store::releasedrawingplace = kept_; }
  saveduringplan(const saveduringplan&) = delete;
  saveduringplan& operator=(const saveduringplan&) = delete;

 private:
  decltype(store::releasedrawingplace) kept_;
  bool once_ = true;
};

// The target's release file changes only in the copied releases' records: a release only the
// target holds keeps its record beside its list, copied or moved, either way, in the zipped
// data mode as in the plain one (there a release added on the data drive since the job went to
// the archive survives the copy back).
TEST_F(archivecopy, TheTargetKeepsTheReleasesOnlyItHolds) {
  for (const bool zipped : {false, true})
    for (const bool toarchive : {true, false})
      for (const bool move : {false, true}) {
        SCOPED_TRACE(std::string(zipped ? "zipped, " : "") + (toarchive ? "to" : "from") + " the archive, " +
                     (move ? "moved" : "copied"));
        testsupport::resetglobals();
        store::datafilehooks.waitseconds = [](double) {};
        gs.iszipdatamode = zipped ? -1 : 0;
        std::filesystem::remove_all(drive.host("C:\\TRILK97"));
        std::filesystem::remove_all(drive.host("D:\\TRILK97"));
        const std::string source = toarchive ? data : archive, target = toarchive ? archive : data;
        // A release file as the mode keeps it: zipped, one entry under its own name.
        const auto put = [&](const std::string& path, const std::string& bytes) {
          drive.write(path, bytes);
          if (!zipped) return;
          ASSERT_TRUE(store::zipdatafile(path, path + ".zip"));
          std::filesystem::remove(drive.host(path));
        };
        const auto held = [&](const std::string& path) {
          std::string bytes = drive.read(zipped ? path + ".zip" : path);
          if (zipped) {
            EXPECT_TRUE(store::zippedentry(bytes, "1234.REL", bytes)) << path;
          }
          return releasesin(bytes);
        };
        put(source + "REL\\1234.REL", releasebytes({{"1234-01", 11}, {"1234-02", 22}}));
        drive.write(source + "BARLISTS\\1234-01.DAT", "01");
        drive.write(source + "BARLISTS\\1234-02.DET", "02");
        // The target holds an older copy of 1234-01 and a release the source lacks.
        put(target + "REL\\1234.REL", releasebytes({{"1234-01", 5}, {"1234-03", 7}, {"", 0}}));
        drive.write(target + "BARLISTS\\1234-03.DAT", "03");
        std::string why;
        ASSERT_TRUE(store::copyjobtofromarchive("D:", "1234", true, toarchive, move, nullptr, &why)) << why;
        EXPECT_EQ(held(target + "REL\\1234.REL"), (std::vector<std::string>{"1234-01 11", "1234-03 7", "1234-02 22"}));
        EXPECT_EQ(drive.read(target + "BARLISTS\\1234-03.DAT"), "03");
        EXPECT_EQ(drive.read(target + "BARLISTS\\1234-02.DET"), "02");
        EXPECT_EQ(platform::fileexists(source + "REL\\1234.REL" + (zipped ? ".zip" : "")), !move);
        EXPECT_FALSE(platform::fileexists(target + "REL\\1234.REL" + std::string(zipped ? "" : ".zip")));
      }
}

// Another workstation saves a file the copy rewrites after the copy read it and before the move
// runs. A file the copy only writes into (the target's) is refused by name and nothing changes,
// so that save stands; asked again, the copy starts from the file as it stands and keeps it. A
// file the copy carries (the source's) is read again at once, and the copy goes with that save.
TEST_F(archivecopy, AFileSavedAfterTheCopyReadItIsRefusedNotWrittenOver) {
  struct savecase {
    const char* name;
    bool move;
    std::string path;  // the file the other workstation saves
    bool carried;      // the copy carries it (read again) rather than writing into it (refused)
  };
  const savecase cases[] = {
      {"the archive's release file, copying", false, archive + "REL\\1234.REL", false},
      {"the archive's release file, moving", true, archive + "REL\\1234.REL", false},
      {"the data drive's release file, moving", true, data + "REL\\1234.REL", true},
      {"the archive's jobs file, copying", false, archive + "JOBMAS.TXT", false},
      {"the data drive's jobs file, moving", true, data + "JOBMAS.TXT", true},
  };
  for (const savecase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(drive.host("C:\\TRILK97"));
    std::filesystem::remove_all(drive.host("D:\\TRILK97"));
    makejob();
    drive.write(archive + "REL\\1234.REL", releasebytes({{"1234-03", 7}}));
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = "1234";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    jobs[1].jobnumber = "5555";
    ASSERT_TRUE(store::writejobfiletodrive(jobs, "D:").ok);
    // The other's save: a release added to the release file, a job to the jobs file.
    const auto theirsave = [&] {
      if (c.path.find("REL") != std::string::npos) {
        drive.write(c.path, drive.read(c.path) + releasebytes({{"1234-09", 9}}));
        return;
      }
      std::vector<store::jobrecord> list(2);
      ASSERT_TRUE(store::readjobfilefromdrive(list, c.path.substr(0, 2)));
      list.emplace_back().jobnumber = "7777";
      ASSERT_TRUE(store::writejobfiletodrive(list, c.path.substr(0, 2)).ok);
    };
    const auto copy = [&](std::string& why) {
      store::archivejobsfiles files;
      files.record.jobnumber = "1234";
      return store::copyjobtofromarchive("D:", "1234", true, true, c.move, &files, &why);
    };
    const testsupport::filesnapshot before = testsupport::snapshotfiles(drive.root());
    std::string why;
    bool copied = false;
    {
      const saveduringplan other(theirsave);
      copied = copy(why);
    }
    if (!c.carried) {
      EXPECT_FALSE(copied);
      EXPECT_NE(why.find("The file " + c.path + " was saved after it was read for this move."), std::string::npos)
          << why;
      std::vector<std::string> changed = testsupport::differ(before, testsupport::snapshotfiles(drive.root()));
      // The jobs file's first read of the day keeps a backup of it; that read is no change.
      std::erase_if(changed, [](const std::string& p) { return core::ucase(p).ends_with("JOBMAS.BAC"); });
      EXPECT_EQ(changed.size(), 1u) << "only their save: " << ::testing::PrintToString(changed);
      const std::string theirs = drive.read(c.path);
      EXPECT_TRUE(theirs.find("1234-09") != std::string::npos || theirs.find("7777") != std::string::npos);
      ASSERT_TRUE(copy(why)) << why;
    } else {
      ASSERT_TRUE(copied) << why;
    }
    if (c.path.find("REL") == std::string::npos) {
      std::vector<store::jobrecord> list(2);
      ASSERT_TRUE(store::readjobfilefromdrive(list, c.path.substr(0, 2)));
      bool kept = false, left = true;
      for (const auto& j : list) {
        kept = kept || core::trimvariant(j.jobnumber) == "7777";
        left = left && !(c.carried && core::trimvariant(j.jobnumber) == "1234");
      }
      EXPECT_TRUE(kept) << "their job stays in the jobs file";
      EXPECT_TRUE(left) << "the moved job leaves the jobs file it was in";
    } else {
      const std::vector<std::string> held = releasesin(drive.read(archive + "REL\\1234.REL"));
      for (const char* r : {"1234-01 0", "1234-02 0", "1234-03 7", "1234-09 9"})
        EXPECT_NE(std::find(held.begin(), held.end(), r), held.end()) << r;
    }
  }
}

// A zipped release file on the target that is no archive cannot be laid into: the copy stops
// before anything, and the file stays for the user to mend.
TEST_F(archivecopy, AZippedTargetThatCannotBeReadCopiesNothing) {
  gs.iszipdatamode = -1;
  makejob();
  std::string why;
  ASSERT_TRUE(store::copyjobtofromarchive("D:", "1234", true, true, false, nullptr, &why)) << why;
  drive.write(data + "REL\\1234.REL.zip", "not an archive");
  const testsupport::filesnapshot before = testsupport::snapshotfiles(drive.root());
  EXPECT_FALSE(store::copyjobtofromarchive("D:", "1234", true, false, false, nullptr, &why));
  EXPECT_NE(why.find("1234.REL.ZIP could not be read; nothing was copied."), std::string::npos) << why;
  EXPECT_EQ(testsupport::differ(before, testsupport::snapshotfiles(drive.root())), std::vector<std::string>{});
}

// A zipped release file is laid into too, only over the file the copy read.
TEST_F(archivecopy, AZippedReleaseFileSavedAfterTheReadIsRefusedToo) {
  gs.iszipdatamode = -1;
  makejob();
  ASSERT_TRUE(platform::fileexists(data + "REL\\1234.REL.zip"));
  std::string why;
  ASSERT_TRUE(store::copyjobtofromarchive("D:", "1234", true, true, false, nullptr, &why)) << why;
  const std::string target = archive + "REL\\1234.REL.zip";
  ASSERT_TRUE(platform::fileexists(target));
  {
    const saveduringplan other([&] { drive.write(target, "their archive"); });
    EXPECT_FALSE(store::copyjobtofromarchive("D:", "1234", true, true, false, nullptr, &why));
  }
  EXPECT_NE(why.find("1234.REL.ZIP was saved after it was read for this move."), std::string::npos) << why;
  EXPECT_EQ(drive.read(target), "their archive");
}

}  // namespace
