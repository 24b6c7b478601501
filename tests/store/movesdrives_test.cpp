// A move that names a drive besides the data drive is put back only on that very drive: a start
// that finds the archive not connected (its place empty, or not there at all) changes nothing on
// either drive and says which drive to connect, and the next start with the drive back puts the
// move back whole. A record of the drives is believed only as this workstation wrote it, and a
// journal or a record reaches nothing outside the program's own folders.
#include "store/moves/moves.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/files.h"
#include "store/archive.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "store/moves/movesparts.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "settings/parms.h"
#include "support/killcheck.h"
#include "support/ownmove.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;
using settings::gs;
using snapshot = testsupport::filesnapshot;
using testsupport::differ;

const std::string data = "C:\\TRILK97\\DATA\\";
const std::string archive = "E:\\TRILK97\\DATA\\";

class movesdrives : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::diskflushes(false);
    store::datafilehooks.waitseconds = [](double) {};
    gs.archivefolder = "E:";
    fs::create_directories(drive.host("E:\\"));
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
      drive.write(data + "BARLISTS\\" + r + ".DAK", "backup of " + r);
    }
    ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
    for (const char* f : {"UNITPRIC\\", "BUNDLING\\", "MACROS\\", "STOCKLAP\\"}) drive.write(data + f + "1234", f);
    std::vector<store::jobrecord> jobs(3);
    jobs[1].jobnumber = "1234";
    jobs[2].jobnumber = "77";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    std::vector<store::jobrecord> old(2);
    old[1].jobnumber = "55";
    ASSERT_TRUE(store::writejobfiletodrive(old, "E:").ok);
    drive.write("E:\\barlists\\detailer.txt", "PAT       detailer Pat\r\n");
    drive.write("E:\\BARLISTS\\PAT\\archived\\1234-01.DAT", "Pat's copy");
    drive.write("E:\\BARLISTS\\PAT\\archived\\1234-02.DAT", "Pat's other copy");
    // The jobs files' first reads keep their backups: made here, so no move's read adds one.
    ASSERT_TRUE(store::readjobfile(jobs));
    ASSERT_TRUE(store::readjobfilefromdrive(old, "E:"));
  }

  // Both drives, less the preferences and notes a start writes on the workstation.
  snapshot take() const {
    snapshot s = testsupport::snapshotfiles(drive.root());
    std::erase_if(s, [](const auto& f) { return f.first.find("TRILK97/SYSTEM/") != std::string::npos; });
    return s;
  }
  std::vector<std::string> journals() const { return platform::listfiles(store::movesfolder() + "*.JNL"); }

  testsupport::tempdrive drive;
};

bool archivejob(bool toarchive, bool move) {
  store::archivejobsfiles files;
  files.record.jobnumber = "1234";
  return store::copyjobtofromarchive("E:", "1234", true, toarchive, move, &files);
}

// The number of steps of the command's move (its commit counted as one more), run whole.
std::size_t stepsof(const std::function<bool()>& run) {
  std::size_t steps = 0;
  store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
    steps = k + 1;
    return platform::fileresult::success();
  };
  EXPECT_TRUE(run());
  store::resetmovetrial();
  return steps;
}

// Killed midway, then started without the archive drive: the place it is mounted on stands
// empty, there is no such place at all, or another disk of its kind stands there (its root the
// same folder, as every disk of a kind has the same number for its root, holding the archive
// as it was before the command, but no mark of the move). Nothing changes on any drive, the
// journal stays, the job is held, the box names the drive; then with the drive back the next
// start puts the move back whole.
TEST_F(movesdrives, AStartWithoutTheArchiveDriveChangesNothingAndTheNextPutsTheMoveBackWhole) {
  const struct {
    const char* name;
    bool archivedfirst;  // the job is on the archive before the command
    std::function<bool()> run;
  } cases[] = {
      {"a move back from the archive", true, [] { return archivejob(false, true); }},
      {"a move to the archive", false, [] { return archivejob(true, true); }},
      {"a copy to the archive", false, [] { return archivejob(true, false); }},
      {"a job delete with the detailers' archives", false,
       [] {
         gs.parmsline407 = 0;
         return store::deletejobfiles("1234", true, true).ok;
       }},
  };
  enum class instead { emptyplace, noplace, anotherdisk };
  const snapshot laid = take();
  const fs::path e = drive.host("E:\\"), away = fs::path(drive.root()) / "e-away";
  // The entries of one folder into another (which stands), the folder itself staying.
  const auto moveentries = [](const fs::path& from, const fs::path& to) {
    for (const auto& x : std::vector<fs::directory_entry>(fs::directory_iterator(from), {}))
      fs::rename(x.path(), to / x.path().filename());
  };
  for (const auto& c : cases)
    for (const instead place : {instead::emptyplace, instead::noplace, instead::anotherdisk}) {
      SCOPED_TRACE(std::string(c.name) + (place == instead::emptyplace ? ", an empty place for the drive"
                                          : place == instead::noplace  ? ", no place for the drive"
                                                                       : ", another disk at its letter"));
      testsupport::restorefiles(drive.root(), laid);
      fs::remove_all(store::moveparts::workstationfolder());
      if (c.archivedfirst) ASSERT_TRUE(archivejob(true, true));
      const snapshot before = take();
      const std::size_t steps = stepsof(c.run);
      ASSERT_GT(steps, 3u);
      testsupport::restorefiles(drive.root(), before);
      ASSERT_EQ(testsupport::inchild([&] {
                  testsupport::killpoint p;
                  p.step = steps / 2;
                  testsupport::armkill(p);
                  return c.run() ? 0 : 1;
                }),
                9);
      ASSERT_EQ(journals().size(), 1u);
      // The archive drive is taken away.
      if (place == instead::anotherdisk) {
        fs::create_directory(away);
        moveentries(e, away);
        for (const auto& [name, bytes] : before)
          if (name.rfind("e/", 0) == 0) drive.write("E:\\" + name.substr(2), bytes);
      } else {
        fs::rename(e, away);
        if (place == instead::emptyplace) fs::create_directory(e);
      }
      const snapshot swapped = take();
      {
        testsupport::scripteddialogs d;
        d->expectmsgbox("Connect the archive drive E:", platform::resok);
        EXPECT_FALSE(store::recovermoves());
        EXPECT_TRUE(d->done()) << d->transcripttext();
      }
      {
        testsupport::scripteddialogs d;
        d->expectmsgbox("archive drive E: is not connected", platform::rescancel);
        EXPECT_TRUE(store::heldbymove("1234", ""));
        EXPECT_TRUE(d->done()) << d->transcripttext();
      }
      EXPECT_EQ(journals().size(), 1u);
      EXPECT_EQ(differ(take(), swapped), std::vector<std::string>{});
      // Nothing was made in the drive's place, nor the place itself.
      EXPECT_EQ(fs::exists(e), place != instead::noplace);
      if (place == instead::emptyplace) EXPECT_TRUE(fs::is_empty(e));
      // The drive is back.
      if (place == instead::anotherdisk) {
        fs::remove_all(e);
        fs::create_directory(e);
        moveentries(away, e);
        fs::remove(away);
      } else {
        if (place == instead::emptyplace) fs::remove(e);
        fs::rename(away, e);
      }
      {
        testsupport::scripteddialogs d;
        d->allowunscripted();
        EXPECT_TRUE(store::recovermoves()) << d->transcripttext();
        EXPECT_EQ(d->transcripttext().find("nothing had been changed yet"), std::string::npos) << d->transcripttext();
      }
      EXPECT_TRUE(journals().empty());
      EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
      fs::remove_all(drive.host(data + "MOVES"));
    }
}

// Replaces the value of a line "KEY\t..." of a text.
std::string withline(std::string text, const std::string& key, const std::string& value) {
  const std::size_t at = text.find(key + "\t");
  if (at != std::string::npos) text.replace(at, text.find("\r\n", at) - at, key + "\t" + value);
  return text;
}

// A move killed on one workstation, read by a second (the same share is its F:, its E: a drive
// of its own, its own folder apart): this workstation's key does not prove it there, so nothing
// changes on any drive and the box names what it would touch; the first workstation's next
// start puts it back whole.
TEST_F(movesdrives, AnotherWorkstationsMoveWaitsForTheWorkstationThatWroteIt) {
  const snapshot before = take();
  const std::size_t steps = stepsof([] { return archivejob(true, true); });
  testsupport::restorefiles(drive.root(), before);
  ASSERT_EQ(testsupport::inchild([&] {
              testsupport::killpoint p;
              p.step = steps / 2;
              testsupport::armkill(p);
              return archivejob(true, true) ? 0 : 1;
            }),
            9);
  ASSERT_EQ(journals().size(), 1u);
  const fs::path own = store::moveparts::workstationfolder(), ownaway = fs::path(drive.root()).string() + "-first";
  fs::rename(own, ownaway);
  fs::rename(drive.host("E:\\"), fs::path(drive.root()) / "f");
  fs::create_directories(drive.host("E:\\"));
  drive.write("E:\\TRILK97\\DATA\\JOBMAS.TXT", "the second workstation's own E:");
  gs.archivefolder = "F:";
  const snapshot killed = take();
  {
    testsupport::scripteddialogs d;
    d->allowunscripted();
    EXPECT_FALSE(store::recovermoves()) << d->transcripttext();
    EXPECT_NE(d->transcripttext().find("C:\\TRILK97\\DATA\\JOBMAS.TXT"), std::string::npos) << d->transcripttext();
    EXPECT_NE(d->transcripttext().find("ARCHIVE:\\TRILK97\\DATA\\JOBMAS.TXT"), std::string::npos) << d->transcripttext();
    EXPECT_EQ(differ(take(), killed), std::vector<std::string>{});
    testsupport::scripteddialogs held;
    held->expectmsgbox("Job 1234 is held", platform::rescancel);
    EXPECT_TRUE(store::heldbymove("1234", ""));
  }
  fs::remove_all(drive.host("E:\\"));
  fs::rename(fs::path(drive.root()) / "f", drive.host("E:\\"));
  fs::remove_all(own);
  fs::rename(ownaway, own);
  gs.archivefolder = "E:";
  testsupport::scripteddialogs d;
  d->allowunscripted();
  EXPECT_TRUE(store::recovermoves()) << d->transcripttext();
  EXPECT_TRUE(journals().empty());
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
}

// The program drive (its preferences; P: here, named by the workstation's C:) away at the next
// start, or its settings folder there without the settings file: no preferences are laid where
// they should be, the move's journal waits, and with the drive back the next start puts the move
// back whole.
TEST_F(movesdrives, AStartWithTheProgramDriveAwayWaitsForIt) {
  // The program drive P: with the shop's settings file (this workstation's defaults, laid first).
  settings::readparmsfile();
  settings::setparmsvalue(1, "P:");
  settings::writeparmsfile();
  drive.write("P:\\TRILK97\\SYSTEM\\PARMS.TXT", drive.read("C:\\TRILK97\\SYSTEM\\PARMS.TXT"));
  drive.write("C:\\TRILK97\\SYSTEM\\PARMSDRV.TXT", "P:\r\n");
  settings::readparmsfile();
  ASSERT_TRUE(platform::fileexists("P:\\TRILK97\\SYSTEM\\PARMS.TXT"));
  ASSERT_EQ(gs.systemfolder, "P:\\TRILK97\\SYSTEM\\");
  ASSERT_EQ(gs.datadrive, "C:");
  const snapshot before = take(), laid = testsupport::snapshotfiles(drive.root());
  const std::size_t steps = stepsof([] { return archivejob(true, true); });
  testsupport::restorefiles(drive.root(), laid);
  ASSERT_EQ(testsupport::inchild([&] {
              testsupport::killpoint p;
              p.step = steps / 2;
              testsupport::armkill(p);
              return archivejob(true, true) ? 0 : 1;
            }),
            9);
  ASSERT_EQ(journals().size(), 1u);
  const fs::path p = drive.host("P:\\"), away = fs::path(drive.root()) / "p-away";
  fs::rename(p, away);
  const snapshot killed = take();
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("The program drive P: is not connected", platform::resok);
    EXPECT_FALSE(store::finishinterruptedmoves());
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_FALSE(fs::exists(p));
  EXPECT_EQ(differ(take(), killed), std::vector<std::string>{});
  fs::rename(away, p);
  // Its settings folder standing without the settings file is no program drive either: no
  // defaults are laid there for every workstation, and the move waits.
  const fs::path parms = drive.host("P:\\TRILK97\\SYSTEM\\PARMS.TXT"), parmsaway = fs::path(drive.root()) / "PARMS.AWAY";
  fs::rename(parms, parmsaway);
  const snapshot withoutparms = take();
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("The program drive P: is not connected", platform::resok);
    EXPECT_FALSE(store::finishinterruptedmoves());
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_FALSE(fs::exists(parms));
  EXPECT_EQ(differ(take(), withoutparms), std::vector<std::string>{});
  fs::rename(parmsaway, parms);
  {
    testsupport::scripteddialogs d;
    d->allowunscripted();
    EXPECT_TRUE(store::finishinterruptedmoves()) << d->transcripttext();
  }
  EXPECT_TRUE(journals().empty());
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
}

// A journal another workstation left (or this one, its folder lost since) is never put back by
// a key that does not prove it: started with an empty place where the archive is mounted, or
// with the archive there, nothing is made or changed anywhere and the journal stays, holding its
// job, never set aside.
TEST_F(movesdrives, AnotherWorkstationsJournalIsNeverPutBackHere) {
  const snapshot before = take();
  const std::size_t steps = stepsof([] { return archivejob(true, true); });
  testsupport::restorefiles(drive.root(), before);
  ASSERT_EQ(testsupport::inchild([&] {
              testsupport::killpoint p;
              p.step = steps / 2;
              testsupport::armkill(p);
              return archivejob(true, true) ? 0 : 1;
            }),
            9);
  ASSERT_EQ(journals().size(), 1u);
  const std::string jnl = store::movesfolder() + journals()[0];
  drive.write(jnl, withline(drive.read(jnl), "HOST", "another-workstation"));
  fs::remove_all(store::moveparts::workstationfolder());
  const fs::path e = drive.host("E:\\"), away = fs::path(drive.root()) / "e-away";
  fs::rename(e, away);
  fs::create_directory(e);
  snapshot killed = take();
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("is not put back: this workstation's own key does not prove it", platform::resok);
    EXPECT_FALSE(store::recovermoves());
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_TRUE(fs::is_empty(e));
  EXPECT_EQ(differ(take(), killed), std::vector<std::string>{});
  fs::remove(e);
  fs::rename(away, e);
  killed = take();
  testsupport::scripteddialogs d;
  d->allowunscripted();
  EXPECT_FALSE(store::recovermoves()) << d->transcripttext();
  EXPECT_EQ(d->transcripttext().find("Set aside"), std::string::npos) << d->transcripttext();
  EXPECT_EQ(differ(take(), killed), std::vector<std::string>{});
}

// A journal's title and paths may hold any byte: the box shows a control byte as "%XX", so a
// zero byte in a name does not cut the box's text short.
TEST_F(movesdrives, AControlByteInAJournalsNameDoesNotCutTheBox) {
  testsupport::plantownjournal("MZ", "TRILKMOVE\t3\r\nID\tMZ\r\nSEQ\t5\r\nHOST\telsewhere\r\n"
                                     "TITLE\tRename 1234%00-01 and the rest\r\nR\tDATA:\\TRILK97\\DATA\\REL\\9999.REL\t" +
                                         store::move::digest("x") + "\r\nEND\r\n");
  drive.write(store::movesfolder() + "MZ\\0.OLD", "x");
  testsupport::scripteddialogs d;
  d->expectmsgbox("Rename 1234%00-01 and the rest:", platform::resok);
  EXPECT_TRUE(store::recovermoves());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(d->transcripttext().find('\0'), std::string::npos);
  EXPECT_NE(d->transcripttext().find("9999.REL is back"), std::string::npos) << d->transcripttext();
}

std::string thishost();

// A move killed under the version before (its journal without marks, its record of the drives
// on the program drive, each drive by its device and folder number), then started with this
// one: with its archive there it is put back whole; with another disk of its kind at the letter
// (the same root, holding the archive as it was before the command) nothing changes and the
// box names the drive; with the archive back it is put back whole.
TEST_F(movesdrives, AMoveKilledUnderTheVersionBeforeIsPutBackOnlyOntoItsOwnDrive) {
  const struct {
    const char* name;
    bool archivedfirst;
    std::function<bool()> run;
  } cases[] = {
      {"a move back from the archive", true, [] { return archivejob(false, true); }},
      {"a move to the archive", false, [] { return archivejob(true, true); }},
      {"a copy to the archive", false, [] { return archivejob(true, false); }},
  };
  const snapshot laid = take();
  const fs::path e = drive.host("E:\\"), away = fs::path(drive.root()) / "e-away";
  const auto moveentries = [](const fs::path& from, const fs::path& to) {
    for (const auto& x : std::vector<fs::directory_entry>(fs::directory_iterator(from), {}))
      fs::rename(x.path(), to / x.path().filename());
  };
  for (const auto& c : cases)
    for (const bool anotherdisk : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (anotherdisk ? ", another disk at its letter" : ", its own drive"));
      testsupport::restorefiles(drive.root(), laid);
      fs::remove_all(store::moveparts::workstationfolder());
      if (c.archivedfirst) ASSERT_TRUE(archivejob(true, true));
      const snapshot before = take();
      const std::size_t steps = stepsof(c.run);
      testsupport::restorefiles(drive.root(), before);
      ASSERT_EQ(testsupport::inchild([&] {
                  testsupport::killpoint p;
                  p.step = steps / 2;
                  testsupport::armkill(p);
                  return c.run() ? 0 : 1;
                }),
                9);
      ASSERT_EQ(journals().size(), 1u);
      // The journal and record as the version before wrote them, and no marks.
      const std::string id = journals()[0].substr(0, journals()[0].size() - 4);
      std::string text = drive.read(store::movesfolder() + journals()[0]), former;
      for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
        end = text.find("\r\n", at);
        std::string line = text.substr(at, end - at);
        if (line == "TRILKMOVE\t5") line = "TRILKMOVE\t3";
        if (line.rfind("MARK\t", 0) == 0) continue;
        if (line.rfind("SEAL\t", 0) == 0) continue;
        if (line.rfind("DRIVE\t", 0) == 0) line = line.substr(0, line.rfind('\t'));
        former += line + "\r\n";
      }
      drive.write(store::movesfolder() + journals()[0], former);
      drive.write("C:\\TRILK97\\SYSTEM\\MOVES\\" + id + ".DRV",
                  "TRILKMOVEDRIVES\t2\r\nHOST\t" + thishost() + "\r\nJOURNAL\t" + store::move::digest(former) +
                      "\r\nDRIVE\tARCHIVE\tE:\t" + store::moveparts::formeridentity("E:") + "\r\n");
      // This version ran here first while the journal stood and listed it; it keeps no record
      // of its own of it and no key yet.
      fs::remove_all(store::moveparts::workstationfolder());
      testsupport::listedatfirstrun(id, former);
      for (const char* m : {"C:\\TRILK97\\DATA\\MOVES\\", "E:\\TRILK97\\DATA\\MOVES\\"})
        fs::remove(drive.host(m + id + ".MRK"));
      if (anotherdisk) {
        fs::create_directory(away);
        moveentries(e, away);
        for (const auto& [name, bytes] : before)
          if (name.rfind("e/", 0) == 0) drive.write("E:\\" + name.substr(2), bytes);
        const snapshot swapped = take();
        {
          testsupport::scripteddialogs d;
          d->expectmsgbox("Connect the archive drive E:", platform::resok);
          EXPECT_FALSE(store::recovermoves());
          EXPECT_TRUE(d->done()) << d->transcripttext();
        }
        EXPECT_EQ(differ(take(), swapped), std::vector<std::string>{});
        // The drive's own folder stays the same one, as a disk's root does.
        for (const auto& x : std::vector<fs::directory_entry>(fs::directory_iterator(e), {})) fs::remove_all(x.path());
        moveentries(away, e);
        fs::remove(away);
      }
      {
        testsupport::scripteddialogs d;
        d->allowunscripted();
        EXPECT_TRUE(store::recovermoves()) << d->transcripttext();
      }
      EXPECT_TRUE(journals().empty());
      EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
      EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\SYSTEM\\MOVES\\" + id + ".DRV"));
    }
}

std::string thishost() {
  char buf[256] = {};
  ::gethostname(buf, sizeof buf - 1);
  return buf;
}

// A journal planted as this workstation would write it, with this workstation's own record of
// its drive and the marks on the drives, so that only the role it names can stop it. Each role
// is refused outside the set, spelled otherwise or with a control byte, and no role reaches the
// program's files or the moves' own folder: nothing outside MOVES changes, and the journal is
// set aside with words that say why.
TEST_F(movesdrives, AForgedRoleOrAStepIntoTheProgramReachesNothing) {
  using store::move;
  const std::string mark = store::moveparts::freshmark(), datamark = store::moveparts::freshmark();
  drive.write("E:\\PRECIOUS.TXT", "precious on E:");
  drive.write("E:\\TRILK97\\TRILK.EXE", "the program on E:");
  drive.write("C:\\TRILK97\\TRILK.EXE", "the program");
  const struct {
    const char* name;
    std::string role;  // as the journal writes it
    std::string recordrole;  // as this workstation's record writes it
    std::string path;  // the step's path
    const char* box;
  } cases[] = {
      {"a role outside the set", "X", "X", "X:\\PRECIOUS.TXT", "cannot be read"},
      {"the archive's role spelled otherwise", "archive", "archive", "archive:\\PRECIOUS.TXT", "cannot be read"},
      {"a role with a control byte after it", "ARCHIVE%00", "ARCHIVE", "ARCHIVE%00:\\PRECIOUS.TXT", "cannot be read"},
      {"a stick's role with a control byte in it", "ST%01ICK", "STICK", "STICK:\\PRECIOUS.TXT", "cannot be read"},
      {"a record of a role outside the set", "STICK", "X", "STICK:\\PRECIOUS.TXT", "recorded nothing"},
      {"a stick's step on the program's files", "STICK", "STICK", "STICK:\\TRILK97\\TRILK.EXE", "program folders"},
      {"a stick's step on the stick's own mark", "STICK", "STICK", "STICK:\\TRILK97\\MOVES\\MF.MRK", "moves' own folder"},
      {"a data step on the program's files", "STICK", "STICK", "DATA:\\TRILK97\\TRILK.EXE", "program folders"},
      {"a data step on the moves' own folder", "STICK", "STICK", "DATA:\\TRILK97\\DATA\\MOVES\\MF.MRK", "moves' own folder"},
      {"a path with a zero byte, which the system would cut", "STICK", "STICK", "STICK:\\PRECIOUS.TXT%00.OLD", "zero byte"},
  };
  const snapshot laid = take();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::restorefiles(drive.root(), laid);
    fs::remove_all(store::moveparts::workstationfolder());
    const std::string target = c.path.rfind("DATA:", 0) == 0 ? "C:" + c.path.substr(5) : "E:" + c.path.substr(c.path.find(':') + 1);
    const std::string held = platform::fileexists(target) ? drive.read(target) : "";
    const std::string journal = "TRILKMOVE\t4\r\nID\tMF\r\nSEQ\t5\r\nHOST\t" + thishost() + "\r\nTITLE\tPlanted\r\nMARK\t" +
                                datamark + "\r\nDRIVE\t" + c.role + "\tE:\t" + mark + "\r\nW\t" + c.path + "\t" +
                                move::digest(held) + "\t" + move::digest("planted") + "\r\nEND\r\n";
    const std::string bytes = testsupport::sealownjournal(journal);
    drive.write(store::movesfolder() + "MF.JNL", bytes);
    drive.write(store::movesfolder() + "MF\\0.OLD", "planted");
    testsupport::recordown("MF", bytes, {{"DATA", "C:", datamark}, {c.recordrole, "E:", mark}});
    const snapshot planted = take();
    // A journal that cannot be read is no move's: it stays, said, and changes nothing; one this
    // workstation's key proves is set aside with the words that say why.
    const bool unread = std::string(c.box) == "cannot be read";
    testsupport::scripteddialogs d;
    d->expectmsgbox(c.box, platform::resok);
    EXPECT_EQ(store::recovermoves(), !unread);
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(journals().empty(), !unread);
    if (unread) EXPECT_EQ(differ(take(), planted), std::vector<std::string>{});
    snapshot now = take(), was = planted;
    // The moves' own folders aside (a journal set aside takes the marks this workstation
    // recorded for it with it).
    for (snapshot* s : {&now, &was})
      std::erase_if(*s, [](const auto& f) {
        return f.first.find("TRILK97/DATA/MOVES") != std::string::npos || f.first.find("TRILK97/MOVES/") != std::string::npos;
      });
    EXPECT_EQ(differ(now, was), std::vector<std::string>{});
  }
}

}  // namespace
