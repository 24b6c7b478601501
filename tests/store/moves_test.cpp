// Moves that finish whole: a release rename and a job renumber over the record files, every
// step made to fail in turn and the program killed at every step and at byte offsets of its
// writes; afterwards (after the next start's recovery) every file is as before, or every file
// is as the finished move leaves it.
#include "store/moves/moves.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/moves/movesparts.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/atonce.h"
#include "support/killcheck.h"
#include "support/ownmove.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;

using testsupport::differ;
const std::string data = "C:\\TRILK97\\DATA\\";

using snapshot = testsupport::filesnapshot;

class moves : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::diskflushes(false);  // the power-cut trial plays what the flushes keep
    store::datafilehooks.waitseconds = [](double) {};
    std::vector<store::releaserecord> rels(1);
    for (const char* r : {"1234-01", "1234-02"}) {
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
        ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(std::string(r) + ext), lines).ok);
      drive.write(data + "BARLISTS\\" + r + ".DAK", std::string("backup of ") + r);
      drive.write(data + "DETBACK\\" + r + ".DEZ", std::string("list backup of ") + r);
      drive.write(data + "CADDWGS\\" + r + ".DXF", std::string("drawing of ") + r);
      drive.write(data + "CADDWGS\\BACKDWG\\" + r + ".DWG", std::string("drawing backup of ") + r);
    }
    ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
    for (const char* f : {"UNITPRIC\\", "BUNDLING\\", "MACROS\\", "STOCKLAP\\"}) drive.write(data + f + "1234", f);
    std::vector<store::jobrecord> jobs(3);
    jobs[1].jobnumber = "1234";
    jobs[2].jobnumber = "77";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
  }

  snapshot take() const { return testsupport::snapshotfiles(drive.root()); }
  void restore(const snapshot& s) const { testsupport::restorefiles(drive.root(), s); }

  testsupport::tempdrive drive;
};

// The two moves under test, as the screens make them.
struct movecase {
  const char* name;
  std::function<platform::fileresult()> run;
};

platform::fileresult renamerelease() {
  store::move m("Rename Release 1234-01 to 1234-09");
  if (auto r = store::planreleaserename("1234-01", "1234-09", m); !r) return r;
  std::vector<store::releaserecord> rels(2);
  if (auto r = store::readreleasefile("1234", rels); !r) return r;
  rels[1].releasenumber = "1234-09";
  std::string path, bytes;
  if (store::releasefilebytes("1234", rels, path, bytes)) m.replace(path, bytes);
  return m.run();
}

const movecase cases[] = {
    {"rename", renamerelease},
    {"renumber", [] { return store::renumberjobfiles(false, "1234", "5678", true); }},
};

// How many steps the move has (its commit counted as one more).
std::size_t countsteps(const movecase& c) {
  std::size_t steps = 0;
  store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
    steps = k + 1;
    return platform::fileresult::success();
  };
  EXPECT_TRUE(c.run().ok) << c.name;
  store::resetmovetrial();
  return steps;
}

TEST_F(moves, EveryStepThatFailsPutsEverythingBack) {
  const snapshot before = take();
  for (const movecase& c : cases) {
    const std::size_t steps = countsteps(c);
    const snapshot after = take();
    ASSERT_NE(after, before) << c.name;
    ASSERT_GE(steps, 8u) << c.name;
    for (std::size_t fail = 0; fail < steps; ++fail) {
      restore(before);
      store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
        return k == fail ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
      };
      const platform::fileresult r = c.run();
      store::resetmovetrial();
      EXPECT_FALSE(r.ok) << c.name << " step " << fail;
      EXPECT_NE(r.error.find("No space left on device"), std::string::npos) << r.error;
      EXPECT_EQ(differ(take(), before), std::vector<std::string>{}) << c.name << " failing at step " << fail;
    }
    restore(before);
  }
}

TEST_F(moves, AMoveRefusedBeforeItStartsNamesWhy) {
  // A drawing of the new number is there already: nothing moves.
  drive.write(data + "CADDWGS\\1234-09.DXF", "someone else's drawing");
  const snapshot before = take();
  const platform::fileresult r = renamerelease();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("1234-09.DXF already exists"), std::string::npos) << r.error;
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
}

TEST_F(moves, TheRenumberMovesDrawingsBackupsHeadersAndTheJobsFile) {
  ASSERT_TRUE(store::renumberjobfiles(false, "1234", "5678", true).ok);
  for (const char* gone : {"CADDWGS\\1234-01.DXF", "CADDWGS\\BACKDWG\\1234-02.DWG", "DETBACK\\1234-01.DEZ",
                           "BARLISTS\\1234-01.DAT", "REL\\1234.REL"})
    EXPECT_FALSE(platform::fileexists(data + gone)) << gone;
  EXPECT_EQ(drive.read(data + "CADDWGS\\5678-01.DXF"), "drawing of 1234-01");
  EXPECT_EQ(drive.read(data + "CADDWGS\\BACKDWG\\5678-02.DWG"), "drawing backup of 1234-02");
  store::jobrecord j;
  store::releaserecord r;
  ASSERT_TRUE(store::readbarlistheader(store::barlistfullpath("5678-02.DET"), j, r).ok);
  EXPECT_EQ(core::trimvariant(j.jobnumber), "5678");
  EXPECT_EQ(core::trimvariant(r.releasenumber), "5678-02");
  std::vector<store::jobrecord> jobs(2);
  ASSERT_TRUE(store::readjobfile(jobs));
  EXPECT_EQ(core::trimvariant(jobs[1].jobnumber), "5678");
  EXPECT_EQ(core::trimvariant(jobs[2].jobnumber), "77");
  EXPECT_FALSE(platform::pathexists(store::movesfolder() + "*.JNL"));
  // Back to the old number: the job's releases are there again, none written over.
  ASSERT_TRUE(store::renumberjobfiles(false, "5678", "1234", true).ok);
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("1234", rels).ok);
  ASSERT_EQ(rels.size(), 3u);
  EXPECT_EQ(core::trimvariant(rels[2].releasenumber), "1234-02");
}

TEST_F(moves, ARenumberNeverWritesOverAnotherReleaseFile) {
  // What a failed renumber of old would have left: a release file under the number typed back.
  drive.write(data + "REL\\5678.REL", "the releases of job 5678");
  const snapshot before = take();
  const platform::fileresult r = store::renumberjobfiles(false, "1234", "5678", true);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("5678.REL already exists"), std::string::npos) << r.error;
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
}

TEST_F(moves, KilledAnywhereTheNextStartFindsEveryReleaseWhole) {
  testsupport::scripteddialogs d;
  d->allowunscripted();  // the repair's box
  const snapshot before = take();
  for (const movecase& c : cases) {
    testsupport::killplan plan;
    plan.name = c.name;
    plan.reset = [&] { restore(before); };
    plan.run = [&] { return c.run().ok ? 0 : 1; };
    plan.start = [] { (void)store::finishinterruptedmoves(); };
    plan.take = [&] {
      snapshot s = take();
      std::erase_if(s, [](const auto& f) { return f.first.find("TRILK97/SYSTEM/") != std::string::npos; });
      return s;  // less the preferences the start writes on a new drive
    };
    plan.powercuts = true;
    const testsupport::killtally t = testsupport::killeverywhere(plan);
    EXPECT_EQ(t.split, std::vector<std::string>{});
    EXPECT_GE(t.runs, 100) << c.name;
    EXPECT_GT(t.whole, 0) << c.name << ": a move not killed finishes";
    EXPECT_GT(t.undone, 0) << c.name;
  }
}

// The program's start finds the journal of a copy killed midway, puts the move back before
// any screen opens and says so in a box naming the files.
TEST_F(moves, TheStartPutsBackAMoveKilledMidway) {
  const snapshot before = take();
  const pid_t child = ::fork();
  if (child == 0) {
    store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
      if (k == 6) ::_exit(9);
      return platform::fileresult::success();
    };
    ::_exit(renamerelease().ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 9);
  ASSERT_NE(differ(take(), before), std::vector<std::string>{});
  testsupport::scripteddialogs d;
  d->expectmsgbox("TrilkCAD was stopped in the middle of moving files; what had been moved was put back:", platform::resok);
  d->allowunscripted();  // a new drive's preferences
  EXPECT_TRUE(store::finishinterruptedmoves());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  for (const auto& changed : differ(take(), before))
    EXPECT_NE(changed.find("PARMS"), std::string::npos) << changed << " is not as before the move";
}

// A move still running in another copy is left alone by that copy's start: its journal is held.
TEST_F(moves, AStartLeavesAMoveThatIsStillRunning) {
  int go[2], ready[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    ::close(go[1]);
    store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
      if (k == 3) {
        char c = 0;
        if (::write(ready[1], "r", 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(8);
      }
      return platform::fileresult::success();
    };
    ::_exit(store::renumberjobfiles(false, "1234", "5678", true).ok ? 0 : 1);
  }
  // Only the child holds these ends: a child that ends before its step ends the read too.
  ::close(ready[1]);
  ::close(go[0]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the child's move never reached its step";
  EXPECT_TRUE(store::recovermoves());
  EXPECT_EQ(platform::listfiles(store::movesfolder() + "*.JNL").size(), 1u) << "the running move's journal stays";
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  ::close(go[1]);
  ::close(ready[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the move goes on and finishes";
  EXPECT_TRUE(platform::fileexists(data + "REL\\5678.REL"));
  EXPECT_FALSE(platform::fileexists(data + "REL\\1234.REL"));
  EXPECT_TRUE(platform::listfiles(store::movesfolder() + "*.JNL").empty());
}

}  // namespace

namespace {

const std::string list01 = data + "BARLISTS\\1234-01.DET", list09 = data + "BARLISTS\\1234-09.DET",
                  relfile = data + "REL\\1234.REL";

// Runs the rename in a child killed just before the first step that matches (the commit when
// none does), so its journal waits for the next copy.
int killrenamebefore(const std::function<bool(const store::move::step&)>& match) {
  return testsupport::inchild([&] {
    store::movetrial.beforestep = [&](std::size_t, const store::move::step& s) {
      if (s.kind == 0 || match(s)) ::_exit(9);
      return platform::fileresult::success();
    };
    return renamerelease().ok ? 0 : 1;
  });
}
bool names(const store::move::step& s, const std::string& path) {
  return core::sametextignorecase(s.a, path) || core::sametextignorecase(s.b, path);
}
std::string boxes(testsupport::scripteddialogs& d) { return d->transcripttext(); }

// Without the files the start writes on a new drive.
snapshot lessstart(snapshot s) {
  std::erase_if(s, [](const auto& f) { return f.first.find("TRILK97/SYSTEM/") != std::string::npos; });
  return s;
}

}  // namespace

// Another workstation saves while a killed move waits (it did not look, or saved before the
// kill): the put-back keeps every file saved since and never writes the move's bytes over it.
TEST_F(moves, APutBackKeepsWhatWasSavedSinceAndKeepsTheMovesBytesBesideIt) {
  struct savecase {
    const char* name;
    std::string killbefore;  // the path of the first step not made
    std::string saved;  // what the other workstation saved
    std::string kept;  // where the put-back keeps the move's old bytes ("" none)
    std::string gone;  // a name that holds nothing after
  };
  const savecase cases[] = {
      // The list moved, then someone opened the old number (empty) and saved a line there.
      {"a save under the old number", relfile, list01, data + "KEPT\\BARLISTS\\1234-01.DET", list09},
      // Someone saved the list under the new number: the move's bytes there are theirs now.
      {"a save under the new number", relfile, list09, "", ""},
      // The release file rewritten by the move, then another workstation added a release to it.
      {"a save of the rewritten release file", "", relfile, data + "KEPT\\REL\\1234.REL", ""},
      // The release file's step was never made: putting it back writes nothing.
      {"a save before the step was made", relfile, relfile, "", data + "KEPT\\REL\\1234.REL"},
  };
  const snapshot before = take();
  const std::string oldlist = drive.read(list01), oldrel = drive.read(relfile);
  for (const savecase& c : cases) {
    restore(before);
    ASSERT_EQ(killrenamebefore([&](const store::move::step& s) { return !c.killbefore.empty() && names(s, c.killbefore); }),
              9)
        << c.name;
    drive.write(c.saved, std::string("saved by another workstation: ") + c.name);
    testsupport::scripteddialogs d;
    d->allowunscripted();
    EXPECT_TRUE(store::recovermoves()) << c.name;
    EXPECT_EQ(drive.read(c.saved), std::string("saved by another workstation: ") + c.name) << c.name;
    if (!c.kept.empty()) {
      EXPECT_EQ(drive.read(c.kept), c.saved == relfile ? oldrel : oldlist) << c.name;
      EXPECT_NE(boxes(d).find(c.kept), std::string::npos) << c.name << ": the box names it\n" << boxes(d);
    }
    if (!c.gone.empty()) EXPECT_FALSE(platform::pathexists(c.gone)) << c.name << ": " << c.gone;
    EXPECT_TRUE(platform::listfiles(store::movesfolder() + "*.JNL").empty()) << c.name;
  }
}

// A copy already running puts a killed move back before it opens the release; a move that
// cannot be put back now holds its releases: no copy opens them or moves them until it is.
TEST_F(moves, AMoveNotPutBackHoldsItsReleasesUntilItIs) {
  const snapshot before = take();
  {
    ASSERT_EQ(killrenamebefore([&](const store::move::step& s) { return names(s, relfile); }), 9);
    testsupport::scripteddialogs d;
    d->expectmsgbox("what had been moved was put back", platform::resok);
    EXPECT_FALSE(store::heldbymove("1234", "1234-01"));
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
  }
  // A failure whose put-back fails too (a folder that went read-only, say).
  int failing = 0;
  store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
    return k == 4 ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
  };
  store::movetrial.beforeundo = [&](std::size_t) {
    ++failing;
    return platform::fileresult::failure("Read-only file system");
  };
  const platform::fileresult r = renamerelease();
  store::movetrial.beforestep = nullptr;
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("held until it is"), std::string::npos) << r.error;
  EXPECT_EQ(platform::listfiles(store::movesfolder() + "*.JNL").size(), 1u);
  const snapshot split = take();
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("Release 1234-01 is held by a move that is not put back yet:", platform::rescancel)
        .expectmsgbox("Job 1234 is held by a move", platform::rescancel)
        .expectmsgbox("Renumber", platform::rescancel);
    EXPECT_TRUE(store::heldbymove("1234", "1234-01"));
    EXPECT_TRUE(store::heldbymove("1234", ""));
    EXPECT_FALSE(store::heldbymove("77", "")) << "another job is not held";
    // Another move of the same job is refused before it changes anything.
    const platform::fileresult again = store::renumberjobfiles(false, "1234", "5678", true);
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.error.find("nothing was changed"), std::string::npos) << again.error;
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(differ(take(), split), std::vector<std::string>{});
  }
  // The folder is writable again after one more refusal: trying again puts it back.
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("Release 1234-01 is held", platform::resretry)
        .expectmsgbox("what had been moved was put back", platform::resok);
    int refusals = 1;
    store::movetrial.beforeundo = [&](std::size_t) {
      ++failing;
      return refusals-- > 0 ? platform::fileresult::failure("Read-only file system") : platform::fileresult::success();
    };
    EXPECT_FALSE(store::heldbymove("1234", "1234-01"));
    EXPECT_TRUE(d->done()) << d->transcripttext();
    store::resetmovetrial();
  }
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
  EXPECT_TRUE(renamerelease().ok);
  EXPECT_GT(failing, 0);
}

namespace {
// Whether a journal set aside in SETASIDE reads as a move's, with its title.
bool namesitsmove() {
  for (const std::string& name : platform::listfiles(store::movesfolder() + "SETASIDE\\*.JNL")) {
    std::string text;
    if (platform::readall(store::movesfolder() + "SETASIDE\\" + name, text).ok && text.rfind("TRILKMOVE\t", 0) == 0 &&
        text.find("\r\nTITLE\t") != std::string::npos)
      return true;
  }
  return false;
}
// A journal as another copy would leave it (or someone would craft it).
std::string journaltext(const std::string& id, const std::vector<std::string>& lines) {
  std::string t = "TRILKMOVE\t2\r\nID\t" + id + "\r\nSEQ\t5\r\nHOST\telsewhere\r\nTITLE\tA move of " + id + "\r\n";
  for (const auto& l : lines) t += l + "\r\n";
  return t + "END\r\n";
}
}  // namespace

// What stands in MOVES is read from a drive every workstation writes: a link, a crafted or a
// torn journal leaves every file outside the data drive as it was. One this workstation's key
// proves (signed here as its own) whose paths lead out is set aside once with one box naming it;
// one no key proves (a link, a torn or crafted file) is left where it stands, named once.
TEST_F(moves, TheRepairTrustsNothingInMovesThatLeadsOutsideTheMove) {
  const fs::path outside = fs::path(drive.root()).parent_path() / (fs::path(drive.root()).filename().string() + "-outside");
  fs::create_directories(outside);
  std::ofstream(outside / "0.OLD") << "a kept file outside";
  std::ofstream(outside / "PRECIOUS.TXT") << "precious";
  drive.write("E:\\PRECIOUS.TXT", "precious on E:");
  settings::gs.archivefolder = "E:";
  const std::string moves = store::movesfolder();
  struct craftcase {
    const char* name;
    std::function<void()> plant;
    const char* box;
    bool aside;
  };
  const auto jnl = [&](const std::string& id, const std::vector<std::string>& lines) {
    testsupport::plantownjournal(id, journaltext(id, lines));
  };
  const auto link = [&](const std::string& winpath, const fs::path& to) {
    fs::create_directories(fs::path(drive.host(platform::folderpart(winpath))));
    fs::create_symlink(to, fs::path(drive.host(platform::folderpart(winpath))) / platform::namepart(winpath));
  };
  const std::string dat = "DATA:\\TRILK97\\DATA\\BARLISTS\\1234-01.DAT";
  const craftcase cases[] = {
      {"a link in MOVES", [&] { link(moves + "MLINK", outside); }, "MLINK is a link", false},
      {"a journal whose folder is a link",
       [&] {
         jnl("MF", {"R\t" + dat + "\t1.x"});
         link(moves + "MF", outside);
       },
       "is a link", false},
      {"a journal that is a link", [&] { link(moves + "MJ.JNL", outside / "PRECIOUS.TXT"); }, "MJ.JNL", false},
      {"a drive letter", [&] { jnl("ML", {"R\tE:\\PRECIOUS.TXT\t1.x"}); }, "outside the drives of the move", true},
      {"a role the journal does not name", [&] { jnl("MR", {"W\tARCHIVE:\\PRECIOUS.TXT\t1.x\t-"}); },
       "outside the drives of the move", true},
      {"a folder of the path that is a link",
       [&] {
         link(data + "OUT", outside);
         jnl("MO", {"R\tDATA:\\TRILK97\\DATA\\OUT\\PRECIOUS.TXT\t8.x"});
         drive.write(moves + "MO\\0.OLD", "planted");
       },
       "is a link", true},
      {"a way up", [&] { jnl("MU", {"R\tDATA:\\TRILK97\\..\\..\\PRECIOUS.TXT\t8.x"}); }, "cannot be used", true},
      {"a torn journal", [&] { drive.write(moves + "MT.JNL", "TRILKMOVE\t2\r\nID\tMT\r\nSEQ"); }, "MT.JNL cannot be read",
       false},
      {"an empty journal", [&] { drive.write(moves + "ME.JNL", ""); }, "ME.JNL cannot be read", false},
      {"a step that is not a step", [&] { jnl("MS", {"X\tDATA:\\A\tDATA:\\B"}); }, "cannot be read: X", false},
  };
  const snapshot before = take();
  const snapshot outsidebefore = testsupport::snapshotfiles(outside.string());
  for (const craftcase& c : cases) {
    SCOPED_TRACE(c.name);
    restore(before);
    for (const char* f : {"MLINK", "MF", "MJ.JNL", "MO"}) fs::remove(fs::path(drive.host(moves)) / f);
    fs::remove(fs::path(drive.host(data)) / "OUT");
    fs::remove_all(fs::path(drive.host(moves)) / "SETASIDE");
    c.plant();
    const snapshot planted = take();
    {
      testsupport::scripteddialogs d;
      d->expectmsgbox(c.aside ? "Set aside, nothing in it put back:" : "could not be put back yet", platform::resok);
      (void)store::recovermoves();
      EXPECT_TRUE(d->done()) << c.name << "\n" << d->transcripttext();
      EXPECT_NE(d->transcripttext().find(c.box), std::string::npos) << c.name << "\n" << d->transcripttext();
    }
    // What no key proves is not even set aside: nothing on the drive changes.
    if (!c.aside) {
      EXPECT_EQ(differ(take(), planted), std::vector<std::string>{}) << c.name;
      testsupport::scripteddialogs next;
      EXPECT_FALSE(store::recovermoves()) << c.name;
      EXPECT_TRUE(next->done()) << c.name << "\n" << next->transcripttext();
      continue;
    }
    EXPECT_EQ(testsupport::snapshotfiles(outside.string()), outsidebefore) << c.name;
    EXPECT_EQ(drive.read("E:\\PRECIOUS.TXT"), "precious on E:") << c.name;
    for (const auto& [name, bytes] : before)
      if (name.find("MOVES") == std::string::npos) EXPECT_EQ(take()[name], bytes) << c.name << ": " << name;
    // Set aside once; a journal that names its move is said again at the next start, since what
    // it had changed may stand split, and one that names nothing is not.
    testsupport::scripteddialogs next;
    if (namesitsmove()) next->expectmsgbox("Set aside before and still kept", platform::resok);
    EXPECT_TRUE(store::recovermoves()) << c.name;
    EXPECT_TRUE(next->done()) << c.name << "\n" << next->transcripttext();
  }
  fs::remove_all(outside);
}

// A journal names the data drive by its role: a workstation that maps the share under another
// letter puts the move back all the same.
TEST_F(moves, AMoveKilledOnOneLetterIsPutBackUnderAnother) {
  const snapshot before = take();
  ASSERT_EQ(killrenamebefore([&](const store::move::step& s) { return names(s, relfile); }), 9);
  ASSERT_NE(differ(take(), before), std::vector<std::string>{});
  fs::rename(fs::path(drive.root()) / "c", fs::path(drive.root()) / "g");
  settings::gs.datadrive = "G:";
  testsupport::scripteddialogs d;
  d->expectmsgbox("G:\\TRILK97\\DATA\\BARLISTS\\1234-09.DAK is G:\\TRILK97\\DATA\\BARLISTS\\1234-01.DAK again",
                  platform::resok);
  EXPECT_TRUE(store::recovermoves());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  fs::rename(fs::path(drive.root()) / "g", fs::path(drive.root()) / "c");
  settings::gs.datadrive = "C:";
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
}

// Two journals over the same file are put back newest first, by their own sequence: the file
// moved twice comes back to its first name whatever the journals are called.
TEST_F(moves, JournalsArePutBackNewestFirst) {
  const snapshot before = take();
  const std::string a = data + "CADDWGS\\1234-01.DXF", b = data + "CADDWGS\\1234-05.DXF", c = data + "CADDWGS\\1234-06.DXF";
  const auto killedshift = [&](const std::string& from, const std::string& to) {
    return testsupport::inchild([&] {
      store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
        if (k == 1) ::_exit(9);
        return platform::fileresult::success();
      };
      store::move m("Shift " + from);
      m.shift(from, to);
      return m.run().ok ? 0 : 1;
    });
  };
  // The first journal is kept out of the second move's sight, as a copy that ran meanwhile
  // would have held it.
  const fs::path moves = drive.host(store::movesfolder());
  const auto renamejournal = [&](const std::string& to) {
    for (const auto& e : fs::directory_iterator(moves))
      if (e.path().extension() == ".JNL" && e.path().stem().string()[0] == 'M') {
        const std::string id = e.path().stem().string();
        std::string text = drive.read(store::movesfolder() + id + ".JNL");
        text.replace(text.find("ID\t" + id), 3 + id.size(), "ID\t" + to);
        fs::remove(e.path());
        fs::remove(moves / (id + ".MRK"));
        if (fs::exists(moves / id)) fs::rename(moves / id, moves / to);
        // Under its new name it is signed again as this workstation signs its own, with its mark.
        testsupport::plantownjournal(to, text);
        return;
      }
  };
  ASSERT_EQ(killedshift(a, b), 9);
  renamejournal("A0");  // the older comes first by name
  fs::rename(moves / "A0.JNL", moves / "A0.HID");
  ASSERT_EQ(killedshift(b, c), 9);
  renamejournal("Z9");
  fs::rename(moves / "A0.HID", moves / "A0.JNL");
  testsupport::scripteddialogs d;
  d->allowunscripted();
  EXPECT_TRUE(store::recovermoves());
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
}

// The lock says whether another copy holds the file or whether it cannot be opened at all.
TEST_F(moves, TheLockTellsHeldFromCannotOpen) {
  const std::string path = store::movesfolder() + "X.JNL";
  platform::heldfile h;
  std::string why;
  EXPECT_EQ(platform::lockfile(path, h, &why), platform::lockstate::cannotopen);
  EXPECT_NE(why.find("X.JNL"), std::string::npos) << why;
  ASSERT_TRUE(platform::writeheldfile(path, "journal", h).ok);
  // Another handle, in this copy or another, finds it held, and reading it keeps it held.
  platform::heldfile other;
  EXPECT_EQ(platform::lockfile(path, other), platform::lockstate::held);
  std::string bytes;
  ASSERT_TRUE(platform::readall(path, bytes).ok);
  EXPECT_EQ(testsupport::inchild([&] {
              platform::heldfile mine;
              return platform::lockfile(path, mine) == platform::lockstate::held ? 0 : 1;
            }),
            0);
  h.release();
  EXPECT_EQ(platform::lockfile(path, other), platform::lockstate::taken);
}

// A move onto another file system (the archive drive here, a small tmpfs of its own): each
// file crosses as a whole copy then a removal, known by the system's error number; killed
// anywhere, inside a copy too, or by a power cut, the next start finds every file on one side.
TEST_F(moves, AMoveAcrossFileSystemsIsWholeOnOneDriveAfterAnyKill) {
  const std::string e = platform::hostpath("E:\\");
  fs::create_directories(e);
  if (::mount("tmpfs", e.c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
  struct unmount {
    std::string at;
    ~unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } mounted{e};
  const std::string dxf = data + "CADDWGS\\1234-01.DXF", archive = "E:\\TRILK97\\DATA\\";
  drive.write(dxf, std::string(3000, 'x') + "the drawing");
  drive.write(archive + "REL\\1234.REL", "the archive's releases before");
  testsupport::scripteddialogs d;
  d->allowunscripted();
  const snapshot before = take();
  const auto run = [&] {
    store::move m("Archive Release 1234-01");
    m.drive("E:", "ARCHIVE");
    m.shift(dxf, archive + "CADDWGS\\1234-01.DXF");
    m.shift(list01, archive + "BARLISTS\\1234-01.DET");
    m.replace(archive + "REL\\1234.REL", "the archive's releases with 1234-01");
    m.remove(data + "DETBACK\\1234-01.DEZ");
    return m.run();
  };
  ASSERT_TRUE(run().ok);
  EXPECT_FALSE(platform::fileexists(dxf));
  EXPECT_EQ(drive.read(archive + "CADDWGS\\1234-01.DXF"), std::string(3000, 'x') + "the drawing");
  testsupport::killplan plan;
  plan.name = "archive";
  plan.reset = [&] { restore(before); };
  plan.run = [&] { return run().ok ? 0 : 1; };
  plan.start = [] { (void)store::finishinterruptedmoves(); };
  plan.take = [&] { return lessstart(take()); };
  plan.powercuts = true;
  const testsupport::killtally t = testsupport::killeverywhere(plan);
  EXPECT_EQ(t.split, std::vector<std::string>{});
  EXPECT_GE(t.runs, 100);
  EXPECT_GT(t.whole, 0);
  EXPECT_GT(t.undone, 0);
}

// A journal of this workstation's whose steps stay on the data drive but do not match the files
// (left by a move whose files were changed since) deletes and overwrites nothing; one of another
// workstation's stays, holding what it touches, for the workstation whose key proves it.
TEST_F(moves, AJournalThatDoesNotMatchTheFilesChangesNoFile) {
  const std::string moves = store::movesfolder();
  const std::string dat1 = "DATA:\\TRILK97\\DATA\\BARLISTS\\1234-01.DAT", dat2 = "DATA:\\TRILK97\\DATA\\BARLISTS\\1234-02.DAT";
  drive.write("E:\\PRECIOUS.TXT", "precious on E:");
  struct mismatch {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::string>> planted;  // extra files in the journal's folder
    bool stays;
  };
  const mismatch cases[] = {
      // Both names exist: the target is not the copy the move made.
      {"a shift whose two names both exist", {"F\t" + dat2 + "\t" + dat1 + "\t3.0000000000000000aaaaaaaaaaaaaaaa"}, {}, false},
      // A planted mark that the file was new: the file does not hold what the move would have put.
      {"a replace with a planted mark", {"W\t" + dat1 + "\t3.0000000000000000aaaaaaaaaaaaaaaa\t-"}, {{"0.NON", ""}}, false},
      // A planted old file: the name does not hold what the move put there.
      {"a replace with a planted old file",
       {"W\t" + dat1 + "\t3.0000000000000000aaaaaaaaaaaaaaaa\t7.0000000000000000bbbbbbbbbbbbbbbb"},
       {{"0.OLD", "planted"}},
       false},
      {"a drive another workstation maps", {"DRIVE\tSTICK\tE:", "R\tSTICK:\\PRECIOUS.TXT\t1.x"}, {{"0.OLD", "x"}}, true},
  };
  const snapshot before = take();
  for (const mismatch& c : cases) {
    restore(before);
    if (c.stays) drive.write(moves + "MX.JNL", journaltext("MX", c.lines));
    else testsupport::plantownjournal("MX", journaltext("MX", c.lines));
    for (const auto& [name, bytes] : c.planted) drive.write(moves + "MX\\" + name, bytes);
    testsupport::scripteddialogs d;
    d->allowunscripted();
    EXPECT_EQ(store::recovermoves(), !c.stays) << c.name << "\n" << d->transcripttext();
    for (const auto& [name, bytes] : before) EXPECT_EQ(take()[name], bytes) << c.name << ": " << name;
    EXPECT_EQ(drive.read("E:\\PRECIOUS.TXT"), "precious on E:") << c.name;
    EXPECT_EQ(platform::fileexists(moves + "MX.JNL"), c.stays) << c.name;
    if (c.stays) {
      EXPECT_NE(d->transcripttext().find("is not put back: this workstation's own key does not prove it"), std::string::npos)
          << d->transcripttext();
      EXPECT_NE(d->transcripttext().find("STICK:\\PRECIOUS.TXT (made again)"), std::string::npos) << d->transcripttext();
      testsupport::scripteddialogs held;
      EXPECT_FALSE(store::heldbymove("1234", "1234-01")) << "the journal touches the stick's file only";
      held->expectmsgbox("Release PRECIOUS is held", platform::rescancel);
      EXPECT_TRUE(store::heldbymove("", "PRECIOUS"));
      EXPECT_TRUE(held->done()) << held->transcripttext();
      fs::remove(drive.host(moves + "MX.JNL"));
    }
  }
}

// The archive drive is named by its role and reached through this workstation's own record: the
// journal read by another workstation (which maps the archive share as F:) changes nothing
// there and names what it would touch; back on the workstation that wrote it, it is put back.
TEST_F(moves, AnArchiveStepIsPutBackOnlyByTheWorkstationThatWroteIt) {
  const std::string dxf = data + "CADDWGS\\1234-01.DXF";
  fs::create_directories(drive.host("E:\\"));  // the archive drive is connected
  const snapshot before = take();
  ASSERT_EQ(testsupport::inchild([&] {
              testsupport::killpoint commit;
              commit.step = 1;
              testsupport::armkill(commit);
              store::move m("Archive Release 1234-01");
              m.drive("E:", "ARCHIVE");
              m.shift(dxf, "E:\\TRILK97\\DATA\\CADDWGS\\1234-01.DXF");
              return m.run().ok ? 0 : 1;
            }),
            9);
  ASSERT_FALSE(platform::fileexists(dxf));
  const fs::path own = store::moveparts::workstationfolder(), ownaway = fs::path(drive.root()).string() + "-own-away";
  fs::rename(own, ownaway);
  fs::rename(fs::path(drive.root()) / "e", fs::path(drive.root()) / "f");
  settings::gs.archivefolder = "F:";
  const snapshot killed = take();
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("ARCHIVE:\\TRILK97\\DATA\\CADDWGS\\1234-01.DXF (moved back to C:\\TRILK97\\DATA\\CADDWGS\\1234-01.DXF)",
                    platform::resok);
    EXPECT_FALSE(store::recovermoves());
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(differ(take(), killed), std::vector<std::string>{});
  }
  fs::remove_all(own);
  fs::rename(ownaway, own);
  fs::rename(fs::path(drive.root()) / "f", fs::path(drive.root()) / "e");
  settings::gs.archivefolder = "E:";
  testsupport::scripteddialogs d;
  d->expectmsgbox("E:\\TRILK97\\DATA\\CADDWGS\\1234-01.DXF is C:\\TRILK97\\DATA\\CADDWGS\\1234-01.DXF again", platform::resok);
  EXPECT_TRUE(store::recovermoves());
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
}

// A file saved by another workstation after the move read it and before its step stops the
// move: everything goes back, and the save stays as it was made.
TEST_F(moves, AFileSavedWhileTheMoveRunsStopsItAndStays) {
  for (const std::string& saved : {relfile, list01}) {
    const snapshot before = take();
    store::movetrial.beforestep = [&](std::size_t, const store::move::step& s) {
      if (names(s, saved)) drive.write(saved, "saved meanwhile");
      return platform::fileresult::success();
    };
    const platform::fileresult r = renamerelease();
    store::resetmovetrial();
    EXPECT_FALSE(r.ok) << saved;
    EXPECT_NE(r.error.find("changed while it was being moved"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("Everything was put back"), std::string::npos) << r.error;
    snapshot expected = before;
    expected[fs::path(drive.host(saved)).lexically_relative(drive.root()).string()] = "saved meanwhile";
    EXPECT_EQ(differ(take(), expected), std::vector<std::string>{}) << saved;
    restore(before);
  }
}

namespace {

// The journal's own format, with the host it names.
std::string journalof(const std::string& id, const std::string& host, const std::vector<std::string>& lines) {
  std::string t = "TRILKMOVE\t2\r\nID\t" + id + "\r\nSEQ\t7\r\nHOST\t" + host + "\r\nTITLE\tA move of " + id + "\r\n";
  for (const auto& l : lines) t += l + "\r\n";
  return t + "END\r\n";
}
std::string thishost() {
  char buf[256] = {};
  ::gethostname(buf, sizeof buf - 1);
  return buf;
}
std::string dig(const std::string& bytes) { return store::move::digest(bytes); }

// The drive, E: and a folder outside every drive, planted with files; what a crafted MOVES may
// change is MOVES itself (set aside) and this workstation's own notes, nothing else.
class crafted : public moves {
 protected:
  void SetUp() override {
    moves::SetUp();
    outside = fs::path(drive.root()).parent_path() / (fs::path(drive.root()).filename().string() + "-outside");
    fs::create_directories(outside / "MV");
    std::ofstream(outside / "OUT.DET") << "the outside file's lines";
    std::ofstream(outside / "PRECIOUS.TXT") << "precious outside";
    drive.write("E:\\PRECIOUS.TXT", "precious on E:");
    drive.write("E:\\MOVED.TXT", "moved on E:");
    drive.write("E:\\MADE.TXT", "made on E:");
    drive.write("C:\\ACCOUNTS\\LEDGER.TXT", "the ledger");
    // A journal outside the drive that would take its kept file into the drive.
    std::ofstream(outside / "MV" / "MO.JNL", std::ios::binary) << journalof(
        "MO", "elsewhere",
        {"R\tDATA:\\TRILK97\\DATA\\BARLISTS\\1234-02.DET\t" + dig("not the list")});
    fs::create_directories(outside / "MV" / "MO");
    std::ofstream(outside / "MV" / "MO" / "0.OLD", std::ios::binary) << "not the list";
  }
  void TearDown() override { fs::remove_all(outside); }

  // Every file but MOVES and the workstation's own system folder (its notes, the preferences a
// start writes), links shown as links.
  snapshot places() const {
    snapshot s = take();
    std::erase_if(s, [](const auto& f) {
      return f.first.find("TRILK97/DATA/MOVES") != std::string::npos || f.first.find("TRILK97/SYSTEM/") != std::string::npos;
    });
    for (const auto& [name, bytes] : testsupport::snapshotfiles(outside.string())) s["outside/" + name] = bytes;
    return s;
  }
  void link(const std::string& winpath, const fs::path& to) const {
    fs::create_directories(fs::path(drive.host(platform::folderpart(winpath))));
    fs::create_symlink(to, fs::path(drive.host(platform::folderpart(winpath))) / platform::namepart(winpath));
  }
  void jnl(const std::string& id, const std::string& host, const std::vector<std::string>& lines) const {
    drive.write(store::movesfolder() + id + ".JNL", journalof(id, host, lines));
  }
  // Every journal in MOVES listed as the first start of this version lists a journal of the
  // version before standing then (no other is ever read for a put-back), so that only what it
  // names can stop it.
  void listall() const {
    for (const std::string& name : platform::listfiles(store::movesfolder() + "*.JNL"))
      if (std::string bytes; platform::readall(store::movesfolder() + name, bytes).ok)
        testsupport::listedatfirstrun(name.substr(0, name.size() - 4), bytes);
  }

  fs::path outside;
};

}  // namespace

// A journal is data, never a map: crafted in the program's own format with digests that match
// the files, it reaches no drive this workstation did not record for that move, follows no link
// in its own folder and in MOVES, and what stops it is said once; a journal that waits for
// another workstation holds only the releases it names.
TEST_F(crafted, AJournalReachesNothingButWhatItsOwnMoveMade) {
  const std::string moves = store::movesfolder(), list02 = data + "BARLISTS\\1234-02.DET";
  const std::string dat02 = "DATA:\\TRILK97\\DATA\\BARLISTS\\1234-02.DAT";
  // Put back, these would write E:\PRECIOUS.TXT over, move E:\MOVED.TXT into the data drive
  // and delete E:\MADE.TXT.
  const auto stick = [&](const std::string& id, const std::string& host) {
    jnl(id, host,
        {"DRIVE\tSTICK\tE:", "W\tSTICK:\\PRECIOUS.TXT\t" + dig("precious on E:") + "\t" + dig("planted"),
         "F\t" + dat02 + "\tSTICK:\\MOVED.TXT\t" + dig("moved on E:"), "W\tSTICK:\\MADE.TXT\t" + dig("made on E:") + "\t-"});
    drive.write(moves + id + "\\0.OLD", "planted");
    drive.write(moves + id + "\\2.NON", "");
  };
  struct craftcase {
    const char* name;
    std::function<void()> plant;
    const char* box;  // what the first start says
    bool stays;  // the journal waits in MOVES
  };
  const craftcase cases[] = {
      {"a stick the journal says this workstation wrote", [&] { stick("MS", thishost()); }, "recorded nothing", false},
      {"a stick of another workstation", [&] { stick("MW", "elsewhere"); }, "start TrilkCAD there", true},
      {"a kept file that is a link outside",
       [&] {
         jnl("MK", "elsewhere",
             {"W\tDATA:\\TRILK97\\DATA\\BARLISTS\\1234-02.DET\t" + dig(drive.read(list02)) + "\t" + dig("the outside file's lines")});
         link(moves + "MK\\0.OLD", outside / "OUT.DET");
       },
       "is a link or no plain file", false},
      {"a file of another program on the data drive",
       [&] {
         jnl("MP", "elsewhere",
             {"F\tDATA:\\TRILK97\\DATA\\LEDGER.TXT\tDATA:\\ACCOUNTS\\LEDGER.TXT\t" + dig("the ledger")});
       },
       "outside TrilkCAD's own folders", false},
      {"MOVES a link",
       [&] {
         link(data + "MOVES", outside / "MV");
       },
       "MOVES was a link", false},
      {"SETASIDE a link, a journal it refuses and a torn journal, which stays",
       [&] {
         drive.write(moves + "MT.JNL", "TRILKMOVE\t2\r\nID\tMT\r\nSEQ");
         jnl("MP", "elsewhere",
             {"F\tDATA:\\TRILK97\\DATA\\LEDGER.TXT\tDATA:\\ACCOUNTS\\LEDGER.TXT\t" + dig("the ledger")});
         link(moves + "SETASIDE", outside / "MV");
       },
       "SETASIDE was a link", true},
  };
  const snapshot before = places();
  for (const craftcase& c : cases) {
    SCOPED_TRACE(c.name);
    restore(before);
    for (const std::string& f : {data + "MOVES", data + "MOVES-SETASIDE", data + "KEPT", std::string("C:\\TRILK97\\SYSTEM\\MOVES")})
      fs::remove_all(drive.host(f));
    fs::remove_all(store::moveparts::workstationfolder());
    c.plant();
    listall();
    {
      testsupport::scripteddialogs d;
      d->expectmsgbox(c.box, platform::resok);
      EXPECT_EQ(store::finishinterruptedmoves(), !c.stays);
      EXPECT_TRUE(d->done()) << d->transcripttext();
    }
    EXPECT_EQ(differ(places(), before), std::vector<std::string>{});
    EXPECT_EQ(platform::listfiles(moves + "*.JNL").size(), c.stays ? 1u : 0u);
    // Said once: the next start, and an open of a release the journal does not name, say nothing
    // more than that a move set aside still stands.
    testsupport::scripteddialogs quiet;
    if (namesitsmove()) quiet->expectmsgbox("Set aside before and still kept", platform::resok);
    EXPECT_EQ(store::finishinterruptedmoves(), !c.stays);
    EXPECT_FALSE(store::heldbymove("1234", "1234-01"));
    EXPECT_TRUE(quiet->done()) << quiet->transcripttext();
    EXPECT_EQ(differ(places(), before), std::vector<std::string>{});
  }
}

// What the put-back would refuse, a move refuses before it begins: a link on the way.
TEST_F(crafted, AMoveThroughALinkIsRefusedBeforeAnythingMoves) {
  fs::create_directories(outside / "BD");
  fs::rename(drive.host(data + "CADDWGS\\BACKDWG\\1234-01.DWG"), outside / "BD" / "1234-01.DWG");
  fs::remove_all(drive.host(data + "CADDWGS\\BACKDWG"));
  link(data + "CADDWGS\\BACKDWG", outside / "BD");
  const snapshot before = places();
  testsupport::scripteddialogs d;
  const platform::fileresult r = renamerelease();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("BACKDWG is a link"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("nothing was changed"), std::string::npos) << r.error;
  EXPECT_EQ(differ(places(), before), std::vector<std::string>{});
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

// The box of a put-back says what each step put back, and only the steps that were made.
TEST_F(moves, TheBoxSaysWhatWasPutBackStepByStep) {
  const snapshot before = take();
  ASSERT_EQ(testsupport::inchild([&] {
              store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
                if (k == 2) ::_exit(9);
                return platform::fileresult::success();
              };
              return renamerelease().ok ? 0 : 1;
            }),
            9);
  testsupport::scripteddialogs d;
  d->allowunscripted();
  EXPECT_TRUE(store::recovermoves());
  const std::string box = d->transcripttext();
  const std::size_t title = box.find("Rename Release 1234-01 to 1234-09:");
  ASSERT_NE(title, std::string::npos) << box;
  std::size_t lines = 0;
  for (std::size_t at = box.find("\n  ", title); at != std::string::npos && box.compare(at + 3, 1, " ") != 0;
       at = box.find("\n  ", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u) << box;
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
}

// A replace made from the file as its caller read it is refused when someone saved the file
// after that read, even before the move itself looked: the save stays, nothing changes.
TEST_F(moves, AReplaceOrRemoveFromAReadRefusesAFileSavedSinceThatRead) {
  const snapshot start = take();
  // A rewrite of the release file; the old list of a rename, whose new copy was made from it.
  for (const bool removes : {false, true}) {
    SCOPED_TRACE(removes ? "remove" : "replace");
    restore(start);
    const std::string path = removes ? list01 : relfile;
    const auto plan = [&](store::move& m, const std::string& asread) {
      if (removes) m.remove(path, asread);
      else m.replace(path, "the caller's bytes", asread);
    };
    std::string read;
    ASSERT_TRUE(platform::readall(path, read).ok);
    drive.write(path, "saved by another workstation");
    const snapshot before = take();
    store::move m("Rename Release 1234-01 to 1234-09");
    plan(m, store::move::digest(read));
    const platform::fileresult r = m.run();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("was saved after it was read"), std::string::npos) << r.error;
    EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
    // Read as it stands now, it goes.
    store::move again("Rename Release 1234-01 to 1234-09");
    plan(again, store::move::digest(drive.read(path)));
    EXPECT_TRUE(again.run().ok);
    EXPECT_EQ(platform::fileexists(path), !removes);
    if (!removes) EXPECT_EQ(drive.read(path), "the caller's bytes");
  }
}

// Each role is held to what it may reach: the data drive to the program's data tree (not a
// BARLISTS folder at its root, which only the archive has), a role besides it never to the data
// drive itself nor to the program's settings, and this workstation's record of a move's drives
// is believed only as it writes it: its name, the journal's bytes, each drive as it is now.
TEST_F(crafted, AForgedDriveRecordOrAJournalReachesNoFolderOutsideItsRole) {
  const std::string moves = store::movesfolder(), parms = "C:\\TRILK97\\SYSTEM\\PARMS.TXT";
  drive.write("C:\\BARLISTS\\PRECIOUS.TXT", "precious at the root");
  // A record as this workstation writes it, for the journal as planted.
  const auto record = [&](const std::string& id, const std::string& mark, const std::string& host,
                          const std::string& driveline) {
    const std::string journal = drive.read(store::movesfolder() + id + ".JNL");
    drive.write("C:\\TRILK97\\SYSTEM\\MOVES\\" + id + ".DRV",
                mark + "\r\nHOST\t" + host + "\r\nJOURNAL\t" + dig(journal) + "\r\n" + driveline + "\r\n");
  };
  const auto overwrite = [&](const std::string& id, const std::string& path, const std::string& holds) {
    jnl(id, thishost(), {"DRIVE\tSTICK\tE:", "W\t" + path + "\t" + dig(holds) + "\t" + dig("planted")});
    drive.write(store::movesfolder() + id + "\\0.OLD", "planted");
  };
  struct forgecase {
    const char* name;
    std::function<void()> plant;
    const char* box;
    bool stays;
  };
  const forgecase cases[] = {
      {"a data drive's BARLISTS at its root",
       [&] {
         jnl("MB", "elsewhere", {"W\tDATA:\\BARLISTS\\PRECIOUS.TXT\t" + dig("precious at the root") + "\t-"});
         drive.write(moves + "MB\\0.NON", "");
       },
       "outside TrilkCAD's own folders", false},
      {"a record in the former form, naming no workstation",
       [&] {
         overwrite("M1", "STICK:\\PRECIOUS.TXT", "precious on E:");
         record("M1", "TRILKMOVEDRIVES\t1", thishost(), "DRIVE\tSTICK\tE:");
       },
       "recorded nothing", false},
      {"a record of this workstation's name whose drive is not the drive there now",
       [&] {
         overwrite("M2", "STICK:\\PRECIOUS.TXT", "precious on E:");
         record("M2", "TRILKMOVEDRIVES\t2", thishost(), "DRIVE\tSTICK\tE:\t1.1");
       },
       "Connect the USB drive E:", true},
      {"a record of the former version whose drive holds nothing its step names",
       [&] {
         overwrite("M5", "STICK:\\ELSEWHERE.TXT", "what the move found there");
         record("M5", "TRILKMOVEDRIVES\t2", thishost(), "DRIVE\tSTICK\tE:\t" + store::moveparts::formeridentity("E:"));
       },
       "Connect the USB drive E:", true},
      {"a record that maps a stick onto the data drive",
       [&] {
         overwrite("M3", "STICK:\\TRILK97\\SYSTEM\\PARMS.TXT", "the preferences");
         record("M3", "TRILKMOVEDRIVES\t2", thishost(), "DRIVE\tSTICK\tC:\t1.2");
       },
       "onto the data drive", false},
      {"a record that maps a stick onto the program's settings",
       [&] {
         settings::gs.datadrive = "D:";
         fs::create_directories(drive.host("D:\\TRILK97\\DATA"));
         overwrite("M4", "STICK:\\TRILK97\\SYSTEM\\PARMS.TXT", "the preferences");
         record("M4", "TRILKMOVEDRIVES\t2", thishost(), "DRIVE\tSTICK\tC:\t1.2");
       },
       "settings folder", false},
  };
  const snapshot before = places();
  for (const forgecase& c : cases) {
    SCOPED_TRACE(c.name);
    settings::gs.datadrive = "C:";
    restore(before);
    for (const std::string& f : {data + "MOVES", std::string("D:\\TRILK97"), std::string("C:\\TRILK97\\SYSTEM\\MOVES")})
      fs::remove_all(drive.host(f));
    fs::remove_all(store::moveparts::workstationfolder());
    drive.write(parms, "the preferences");
    c.plant();
    listall();
    testsupport::scripteddialogs d;
    d->expectmsgbox(c.box, platform::resok);
    EXPECT_EQ(store::recovermoves(), !c.stays);
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_EQ(platform::listfiles(store::movesfolder() + "*.JNL").size(), c.stays ? 1u : 0u);
    EXPECT_EQ(drive.read(parms), "the preferences");
    EXPECT_EQ(drive.read("E:\\PRECIOUS.TXT"), "precious on E:");
    snapshot now = places();
    std::erase_if(now, [](const auto& f) { return f.first.rfind("d/", 0) == 0; });
    EXPECT_EQ(differ(now, before), std::vector<std::string>{});
  }
  settings::gs.datadrive = "C:";
}

// MOVES a link stops no move: the link is set aside once, said in one box, and the move is
// journaled in a folder of the drive's own; nothing outside the drive changes.
TEST_F(crafted, AMoveStillRunsWhenMovesWasALink) {
  link(data + "MOVES", outside / "MV");
  const snapshot outsidebefore = testsupport::snapshotfiles(outside.string());
  testsupport::scripteddialogs d;
  d->expectmsgbox("MOVES was a link", platform::resok);
  EXPECT_TRUE(renamerelease().ok);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_TRUE(platform::fileexists(list09));
  EXPECT_EQ(testsupport::snapshotfiles(outside.string()), outsidebefore);
  EXPECT_FALSE(platform::islink(data + "MOVES"));
}

namespace {

// The release renamed from 1234-01 to 1234-09 as the releases screen renames it, and back by
// plain renames of its files; the release file as it stands, refused when saved since that read.
platform::fileresult renamewhereitstands() {
  const bool forth = platform::fileexists(list01);
  const std::string from = forth ? "1234-01" : "1234-09", to = forth ? "1234-09" : "1234-01";
  store::move m("Rename Release " + from + " to " + to);
  if (forth) {
    if (auto r = store::planreleaserename(from, to, m); !r) return r;
  } else {
    for (const std::string& f : store::releasefilesondisk(from))
      m.shift(f, platform::joinpath(platform::folderpart(f), core::replaceall(platform::namepart(f), from, to)));
  }
  std::vector<store::releaserecord> rels(2);
  std::string asread, path, bytes;
  if (!store::releasefileasitstands("1234", rels, asread)) return platform::fileresult::failure("no release file");
  if (const std::size_t at = store::releaseindex(rels, from)) rels[at].releasenumber = core::padright(to, 12);
  if (store::releasefilebytes("1234", rels, path, bytes)) m.replace(path, bytes, asread);
  return m.run();
}

// A release added to the job, as the releases screen adds one, and deleted again.
platform::fileresult addanddelete() {
  const platform::fileresult added = store::withsharedfile(relfile, [] {
    std::vector<store::releaserecord> rels(2);
    if (auto r = store::readreleasefile("1234", rels); !r) return r;
    if (store::releaseindex(rels, "1234-03") == 0) {
      store::releaserecord rec;
      rec.jobnumber = core::padright("1234", 8);
      rec.releasenumber = core::padright("1234-03", 12);
      rels.push_back(rec);
    }
    return store::writereleasefile("1234", rels);
  });
  if (!added) return added;
  if (auto w = platform::writeall(data + "BARLISTS\\1234-03.DET", "the lines of 1234-03"); !w) return w;
  bool listinmove = false;
  return store::deleterelease("1234", "1234-03", listinmove);
}

// Another workstation's saves, each from the file as it stands under its save lock: release
// 1234-02's record in the release file, and line 1 of list 1234-01 where that list stands.
// Each answers whether it wrote, and names the holder when it could not get the lock.
struct saver {
  int written = 0, unnamed = 0;
  void counted(const std::function<platform::fileresult(bool& wrote)>& save) {
    bool wrote = false;
    const platform::fileresult r = save(wrote);
    if (!r.ok && r.error.find("is being saved by") == std::string::npos) ++unnamed;
    if (r.ok && wrote) ++written;
  }
};
void saverelease(saver& s) {
  s.counted([](bool& wrote) {
    return store::withsharedfile(relfile, [&] {
              std::vector<store::releaserecord> rels(2);
              if (auto r = store::readreleasefile("1234", rels); !r) return r;
              const std::size_t at = store::releaseindex(rels, "1234-02");
              if (at == 0) return platform::fileresult::failure("1234-02 is gone from the release file");
              ++rels[at].lightbenttotallbs;
              platform::fileresult w = store::writereleasefile("1234", rels);
              wrote = w.ok;
              return w;
            });
  });
}
void savelist(saver& s) {
  s.counted([](bool& wrote) {
    return store::withsharedfile(list01, [&] {
              if (!platform::fileexists(list01)) return platform::fileresult::success();  // renamed meanwhile
              std::vector<store::barline> lines(2);
              if (auto r = store::readbarlistlines(list01, lines, true); !r) return r;
              ++lines[1].qty;
              platform::fileresult w = store::writebarlistcopy(list01, lines, store::stg.curjob, store::stg.currelease);
              wrote = w.ok;
              return w;
            });
  });
}

}  // namespace

// One workstation renames a release back and forth and adds and deletes another while a second
// saves the release file and the first release's list, over and over: a save never lands
// between a step's check of its file and its change, so every save stands (in the list under
// whichever number it ends) and every move refused says why. The moving copy's steps get
// through: none is ever refused its lock, however often the other copy takes it (a waiting
// take is next in), and every fifth round, where the saving copy stands still at the mover's
// word until that round is over, each move goes through whole.
TEST_F(moves, SavesWhileAMoveRunsAreNeverLost) {
  const std::string done = data + "MOVER.END", counts = data + "SAVER.TXT", moved = data + "MOVER.TXT";
  // The mover's word to stand still, the saver's answer that it does, and the word to go on.
  int hush[2], hushed[2], resume[2];
  ASSERT_EQ(::pipe(hush), 0);
  ASSERT_EQ(::pipe(hushed), 0);
  ASSERT_EQ(::pipe(resume), 0);
  ASSERT_EQ(::fcntl(hush[0], F_SETFL, O_NONBLOCK), 0);
  auto mover = [&] {
    // A step's check and its change a moment apart, as on a busy network drive.
    store::movetrial.aftercheck = [](std::size_t, const store::move::step&) { ::usleep(300); };
    int unnamed = 0, renamed = 0, deleted = 0, refusedlock = 0, quietfailed = 0;
    const auto named = [&](const platform::fileresult& r) {
      if (!r.ok && r.error.find("is being saved by") != std::string::npos) ++refusedlock;
      else if (!r.ok && r.error.find("changed while it was being moved") == std::string::npos &&
               r.error.find("was saved after it was read") == std::string::npos)
        ++unnamed;
      return r.ok;
    };
    char c = 1;
    for (int i = 0; i < 200; ++i) {
      const bool quiet = i % 5 == 0;
      if (quiet && (::write(hush[1], &c, 1) != 1 || ::read(hushed[0], &c, 1) != 1)) return -3;
      const bool r = named(renamewhereitstands()), d = i % 2 && named(addanddelete());
      renamed += r, deleted += d;
      if (quiet) quietfailed += !r + (i % 2 && !d);
      if (quiet && ::write(resume[1], &c, 1) != 1) return -3;
    }
    (void)platform::writeall(moved, std::to_string(renamed) + " " + std::to_string(deleted) + " " +
                                        std::to_string(refusedlock) + " " + std::to_string(quietfailed));
    (void)platform::writeall(done, "");
    return unnamed;
  };
  auto other = [&] {
    saver rel, list;
    unsigned seed = 7;
    for (int i = 0; i < 100000 && !platform::fileexists(done); ++i) {
      saverelease(rel);
      savelist(list);
      char c = 0;
      if (::read(hush[0], &c, 1) == 1 && (::write(hushed[1], &c, 1) != 1 || ::read(resume[0], &c, 1) != 1)) return -3;
      // Back to back or a moment apart.
      ::usleep(static_cast<useconds_t>(rand_r(&seed) % 20000));
    }
    (void)platform::writeall(counts, std::to_string(rel.written) + " " + std::to_string(list.written));
    return rel.unnamed + list.unnamed;
  };
  EXPECT_EQ(testsupport::atonce({mover, other}), (std::vector<int>{0, 0}));
  for (int* p : {hush, hushed, resume}) ::close(p[0]), ::close(p[1]);
  int relsaves = 0, listsaves = 0, renamed = 0, deleted = 0, refusedlock = -1, quietfailed = -1;
  ASSERT_EQ(std::sscanf(drive.read(counts).c_str(), "%d %d", &relsaves, &listsaves), 2);
  ASSERT_EQ(std::sscanf(drive.read(moved).c_str(), "%d %d %d %d", &renamed, &deleted, &refusedlock, &quietfailed), 4);
  EXPECT_GT(relsaves, 0);
  EXPECT_GT(listsaves, 0);
  EXPECT_EQ(refusedlock, 0);
  EXPECT_EQ(quietfailed, 0);
  EXPECT_GE(renamed, 40);
  EXPECT_GE(deleted, 20);

  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("1234", rels).ok);
  ASSERT_NE(store::releaseindex(rels, "1234-02"), 0u);
  EXPECT_EQ(rels[store::releaseindex(rels, "1234-02")].lightbenttotallbs, relsaves);
  EXPECT_NE(platform::fileexists(list01), platform::fileexists(list09));
  std::vector<store::barline> lines(2);
  ASSERT_TRUE(store::readbarlistlines(platform::fileexists(list01) ? list01 : list09, lines, true).ok);
  EXPECT_EQ(lines[1].qty, listsaves);
  EXPECT_TRUE(platform::listfiles(store::movesfolder() + "*.JNL").empty());
  for (const auto& [name, bytes] : take()) EXPECT_EQ(name.find(".LCK"), std::string::npos) << name << " stays";
}

// A step whose file another workstation is saving, past the wait: the move fails as a failed
// step does, everything put back, and the box names who holds the file.
TEST_F(moves, AStepThatCannotHaveItsFileFailsNamingTheHolderAndPutsEverythingBack) {
  store::sharedfiletimes().wait = 0.2;
  const std::string lock = store::sharedfilelockpath(relfile);
  platform::heldfile holder;  // held as the other workstation's save holds it
  ASSERT_EQ(platform::takelockfile(lock, holder, true), platform::locktake::taken);
  ASSERT_TRUE(holder.replace("ann on ws1 (process 77, start 9)\r\n2026-12-31 09:15:00\r\n").ok);
  const snapshot before = take();
  const platform::fileresult r = renamewhereitstands();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("is being saved by ann on ws1 since 2026-12-31 09:15:00"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("Everything was put back"), std::string::npos) << r.error;
  EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
}

// A bar list's save writes its companions and backups while it holds the list's one lock: a
// step on any of them takes that lock too, so another workstation saving the list stops the
// step, named, and nothing changes.
TEST_F(moves, AStepOnAListsCompanionTakesTheListsLock) {
  store::sharedfiletimes().wait = 0.2;
  platform::heldfile holder;  // as the other workstation's save of the list holds it
  ASSERT_EQ(platform::takelockfile(store::sharedfilelockpath(data + "BARLISTS\\1234-01.DET"), holder, true),
            platform::locktake::taken);
  ASSERT_TRUE(holder.replace("ann on ws1 (process 77, start 9)\r\n2026-12-31 09:15:00\r\n").ok);
  for (const std::string file : {data + "BARLISTS\\1234-01.DAK", data + "DETBACK\\1234-01.DE1"}) {
    SCOPED_TRACE(file);
    drive.write(file, "beside the list");
    const snapshot before = take();
    store::move m("Rename a companion");
    m.shift(file, file + "X");
    const platform::fileresult r = m.run();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("is being saved by ann on ws1"), std::string::npos) << r.error;
    EXPECT_EQ(differ(take(), before), std::vector<std::string>{});
  }
}

// A copy killed inside a step, holding its files' save locks: the next start puts the move back
// and clears those locks, and only those: another workstation's lock in the same folder and a
// dead copy's in a folder the move never named stay.
TEST_F(moves, TheNextStartClearsTheSaveLocksOfAMoveKilledInsideAStep) {
  const std::string theirs = data + "BARLISTS\\~1234-02.DET.LCK", elsewhere = data + "UNITPRIC\\~1234.LCK";
  platform::heldfile holder;  // another workstation in the middle of its save
  ASSERT_EQ(platform::takelockfile(theirs, holder, true), platform::locktake::taken);
  ASSERT_TRUE(holder.replace("ann on ws1 (process 77, start 9)\r\n2026-12-31 09:15:00\r\n").ok);
  ASSERT_EQ(testsupport::inchild([&] { return platform::writeall(elsewhere, store::lockholdertext()).ok ? 9 : 1; }), 9);
  const snapshot before = take();
  ASSERT_EQ(testsupport::inchild([] {
              store::movetrial.aftercheck = [](std::size_t, const store::move::step& s) {
                if (s.kind == 'F' && core::sametextignorecase(platform::namepart(s.a), "1234-01.DAK")) ::_exit(9);
              };
              return renamewhereitstands().ok ? 0 : 1;
            }),
            9);
  EXPECT_TRUE(platform::fileexists(data + "BARLISTS\\~1234-01.DAK.LCK"));
  testsupport::scripteddialogs d;
  d->allowunscripted();
  EXPECT_TRUE(store::finishinterruptedmoves());
  EXPECT_EQ(differ(lessstart(take()), lessstart(before)), std::vector<std::string>{});
}

// A failed move putting back its release file while another workstation is in the middle of
// saving it: the put-back waits for that save, keeps it, and keeps the bytes it would have put
// back where the box says, rather than putting them back and having the save land over them.
TEST_F(moves, APutBackWaitsForASaveInProgressAndKeepsIt) {
  pid_t other = -1;
  store::movetrial.beforestep = [](std::size_t, const store::move::step& s) {
    return s.kind == 0 ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
  };
  store::movetrial.beforeundo = [&](std::size_t undone) {
    if (undone != 0) return platform::fileresult::success();  // the release file's step, the last made
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    other = ::fork();
    if (other == 0)
      ::_exit(store::withsharedfile(relfile, [&] {
                std::vector<store::releaserecord> rels(2);
                if (auto r = store::readreleasefile("1234", rels); !r) return r;
                const char c = 1;
                if (::write(ready[1], &c, 1) != 1) return platform::fileresult::failure("no pipe");
                ::usleep(300000);
                ++rels[store::releaseindex(rels, "1234-02")].lightbenttotallbs;
                return store::writereleasefile("1234", rels);
              }).ok
                  ? 0
                  : 1);
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    return platform::fileresult::success();
  };
  const platform::fileresult r = renamewhereitstands();
  store::resetmovetrial();
  int status = -1;
  ASSERT_EQ(::waitpid(other, &status, 0), other);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(r.ok);
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("1234", rels).ok);
  EXPECT_EQ(rels[store::releaseindex(rels, "1234-02")].lightbenttotallbs, 1);
  EXPECT_NE(r.error.find(data + "KEPT\\REL\\1234.REL"), std::string::npos) << r.error;
  EXPECT_TRUE(platform::fileexists(list01));
}
