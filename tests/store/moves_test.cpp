// Moves that finish whole: a release rename and a job renumber over the record files, every
// step made to fail in turn and the program killed at every step and at byte offsets of its
// writes; afterwards (after the next start's recovery) every file is as before, or every file
// is as the finished move leaves it.
#include "store/moves.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/killcheck.h"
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
    store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
      if (k == 3) {
        char c = 0;
        if (::write(ready[1], "r", 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(8);
      }
      return platform::fileresult::success();
    };
    ::_exit(store::renumberjobfiles(false, "1234", "5678", true).ok ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_TRUE(store::recovermoves());
  EXPECT_EQ(platform::listfiles(store::movesfolder() + "*.JNL").size(), 1u) << "the running move's journal stays";
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the move goes on and finishes";
  EXPECT_TRUE(platform::fileexists(data + "REL\\5678.REL"));
  EXPECT_FALSE(platform::fileexists(data + "REL\\1234.REL"));
  EXPECT_TRUE(platform::listfiles(store::movesfolder() + "*.JNL").empty());
}

}  // namespace
