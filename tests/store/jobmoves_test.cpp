// A release deleted, a job deleted, and a job moved or copied to the archive drive: each one
// move. Every step made to fail in turn puts everything back; killed at every step and at byte
// offsets of its writes, the next start finds the drives as before or as the finished move
// leaves them, never a release listed without its files, nor a job on both drives or on none.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/files.h"
#include "store/archive.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "store/moves/moves.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/jobfiles.h"
#include "support/killcheck.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;
using settings::gs;
using snapshot = testsupport::filesnapshot;
using testsupport::differ;

const std::string data = "C:\\TRILK97\\DATA\\";
const std::string archive = "D:\\TRILK97\\DATA\\";

using testsupport::jobnumbersondrive;
using testsupport::releasenumbersof;

class jobmoves : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::diskflushes(false);  // the power-cut trial plays what the flushes keep
    // The archive drive on another file system where the machine has one, so a job moves
    // across file systems as it does to a real second drive: a copy, then the delete.
    struct stat a{}, b{};
    if (::stat("/dev/shm", &a) == 0 && ::stat(drive.root().c_str(), &b) == 0 && a.st_dev != b.st_dev) {
      shm = "/dev/shm/trilk-archive-" + std::to_string(std::random_device{}());
      fs::create_directories(shm);
      fs::remove(fs::path(drive.root()) / "d");
      fs::create_directory_symlink(shm, fs::path(drive.root()) / "d");
    }
    store::datafilehooks.waitseconds = [](double) {};
    for (const char* job : {"1234", "77"}) {
      std::vector<store::releaserecord> rels(1);
      for (const std::string& r : {std::string(job) + "-01", std::string(job) + "-02"}) {
        store::releaserecord rec;
        rec.jobnumber = job;
        rec.releasenumber = r;
        rels.push_back(rec);
        store::stg.curjob.jobnumber = job;
        store::stg.currelease = rec;
        std::vector<store::barline> lines(3);
        lines[1].mark = "A1";
        lines[2].mark = "B2";
        for (const char* ext : {".DAT", ".DET"})
          ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(r + ext), lines).ok);
        drive.write(data + "BARLISTS\\" + r + ".DAK", "backup of " + r);
        drive.write(data + "DETBACK\\" + r + ".DEZ", "list backup of " + r);
        drive.write(data + "CADDWGS\\" + r + ".DXF", "drawing of " + r);
        drive.write(data + "CADDWGS\\BACKDWG\\" + r + ".DWG", "drawing backup of " + r);
      }
      ASSERT_TRUE(store::writereleasefile(job, rels).ok);
    }
    drive.write(data + "REL\\1234.BAK", "yesterday's releases");
    drive.write(data + "DELETED\\BARLISTS\\1234-01.DAK", "an older delete's copy");
    for (const char* f : {"UNITPRIC\\", "BUNDLING\\", "MACROS\\", "STOCKLAP\\"}) drive.write(data + f + "1234", f);
    std::vector<store::jobrecord> jobs(3);
    jobs[1].jobnumber = "1234";
    jobs[1].jobname = "Bridge";
    jobs[2].jobnumber = "77";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    // The archive drive: its own jobs file, an older copy of one of the job's files, and a
    // detailer's archived copy of a release.
    std::vector<store::jobrecord> old(2);
    old[1].jobnumber = "55";
    ASSERT_TRUE(store::writejobfiletodrive(old, "D:").ok);
    drive.write(archive + "MACROS\\1234", "last year's macros");
    drive.write("D:\\barlists\\detailer.txt", "PAT       detailer Pat\r\n");
    drive.write("D:\\BARLISTS\\PAT\\archived\\1234-01.DAT", "Pat's copy");
    // Two estimates in the estimating jobs file, one with its files.
    gs.isestimatingmode = -1;
    std::vector<store::jobrecord> estimates(3);
    estimates[1].jobnumber = "E5";
    estimates[2].jobnumber = "E6";
    ASSERT_TRUE(store::writejobfile(estimates).ok);
    for (const char* ext : {".DAT", ".DAK", ".DOC", ".PRI"}) drive.write(data + "ESTIMATE\\E5" + ext, ext);
    ASSERT_EQ(jobnumbersondrive("C:").size(), 2u);
    gs.isestimatingmode = 0;
    // A jobs file's first read keeps its backup: made here, so a move's read changes nothing.
    ASSERT_EQ(jobnumbersondrive("C:").size(), 2u);
    ASSERT_EQ(jobnumbersondrive("D:").size(), 1u);
  }

  void TearDown() override {
    std::error_code ec;
    if (!shm.empty()) fs::remove_all(shm, ec);
  }

  // Both drives, less the preferences a start writes on a new drive.
  snapshot take() const {
    snapshot s = testsupport::snapshotfiles(drive.root());
    if (!shm.empty())
      for (auto& [name, bytes] : testsupport::snapshotfiles(shm)) s["d/" + name] = bytes;
    std::erase_if(s, [](const auto& f) { return f.first.find("TRILK97/SYSTEM/") != std::string::npos; });
    return s;
  }
  void restore(const snapshot& s) const {
    if (shm.empty()) return testsupport::restorefiles(drive.root(), s);
    snapshot c, d;
    for (const auto& [name, bytes] : s) (name.rfind("d/", 0) == 0 ? d[name.substr(2)] : c[name]) = bytes;
    testsupport::restorefiles(drive.root(), c);
    testsupport::restorefiles(shm, d);
  }

  testsupport::tempdrive drive;
  std::string shm;  // the host folder of D: when it is on another file system
};

// The moves as the screens make them.
struct movecase {
  const char* name;
  std::function<bool()> run;
};

bool deleterelease() {
  bool listinmove = false;
  return store::deleterelease("1234", "1234-01", listinmove).ok && listinmove;
}

bool deleteestimate() {
  gs.isestimatingmode = -1;
  const bool ok = store::deleteestimatefiles("E5", true);
  gs.isestimatingmode = 0;
  return ok;
}

bool archivejob(bool move, bool toarchive = true) {
  store::archivejobsfiles files;
  files.record.jobnumber = "1234";
  files.record.jobname = "Bridge";
  return store::copyjobtofromarchive("D:", "1234", true, toarchive, move, &files) &&
         files.datawritten == (move || !toarchive) && files.archivewritten == (move || toarchive);
}

// Each sets what it needs: the next start reads the preferences again.
const movecase deletes[] = {
    {"release delete",
     [] {
       gs.parmsline407 = 0;
       return deleterelease();
     }},
    {"release delete keeping copies",
     [] {
       gs.parmsline407 = -1;
       return deleterelease();
     }},
    {"job delete",
     [] {
       gs.parmsline407 = 0;
       gs.archivefolder = "D:";
       return store::deletejobfiles("1234", true, true).ok;
     }},
    {"estimate delete", deleteestimate},
};
const movecase toarchive[] = {
    {"archive move", [] { return archivejob(true); }},
    {"archive copy", [] { return archivejob(false); }},
};
// From the drives as the archive move leaves them.
const movecase fromarchive[] = {
    {"archive move back", [] { return archivejob(true, false); }},
    {"archive copy back", [] { return archivejob(false, false); }},
};

std::size_t countsteps(const movecase& c) {
  std::size_t steps = 0;
  store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
    steps = k + 1;
    return platform::fileresult::success();
  };
  EXPECT_TRUE(c.run()) << c.name;
  store::resetmovetrial();
  return steps;
}

TEST_F(jobmoves, EachMoveLeavesTheJobWholeWhereItWent) {
  const snapshot before = take();
  ASSERT_TRUE(deleterelease());
  EXPECT_EQ(releasenumbersof("1234"), std::vector<std::string>{"1234-02"});
  for (const char* gone : {"BARLISTS\\1234-01.DAT", "BARLISTS\\1234-01.DAK", "DETBACK\\1234-01.DEZ",
                           "CADDWGS\\1234-01.DXF", "CADDWGS\\BACKDWG\\1234-01.DWG"})
    EXPECT_FALSE(platform::fileexists(data + gone)) << gone;
  EXPECT_TRUE(platform::fileexists(data + "BARLISTS\\1234-02.DAT"));

  // Copies kept in DELETED replace an older copy of the same name.
  restore(before);
  gs.parmsline407 = -1;
  ASSERT_TRUE(deleterelease());
  EXPECT_EQ(drive.read(data + "DELETED\\BARLISTS\\1234-01.DAK"), "backup of 1234-01");
  EXPECT_EQ(drive.read(data + "DELETED\\CADDWGS\\1234-01.DXF"), "drawing of 1234-01");
  gs.parmsline407 = 0;

  restore(before);
  gs.archivefolder = "D:";
  ASSERT_TRUE(store::deletejobfiles("1234", true, true).ok);
  EXPECT_EQ(jobnumbersondrive("C:"), std::vector<std::string>{"77"}) << "the job's line goes with its files";
  for (const char* gone : {"REL\\1234.REL", "REL\\1234.BAK", "BARLISTS\\1234-02.DET", "CADDWGS\\1234-02.DXF"})
    EXPECT_FALSE(platform::fileexists(data + gone)) << gone;
  EXPECT_FALSE(platform::fileexists("D:\\BARLISTS\\PAT\\archived\\1234-01.DAT"));
  EXPECT_EQ(releasenumbersof("77"), (std::vector<std::string>{"77-01", "77-02"})) << "another job keeps its releases";
  EXPECT_TRUE(platform::fileexists(data + "MACROS\\1234")) << "the job's own files stay with its line";

  restore(before);
  ASSERT_TRUE(deleteestimate());
  EXPECT_FALSE(platform::fileexists(data + "ESTIMATE\\E5.PRI"));
  gs.isestimatingmode = -1;
  EXPECT_EQ(jobnumbersondrive("C:"), std::vector<std::string>{"E6"}) << "the estimate's line goes with its files";
  gs.isestimatingmode = 0;

  // Moved: listed on the archive alone, every file there, the older copy given way.
  restore(before);
  ASSERT_TRUE(archivejob(true));
  EXPECT_EQ(jobnumbersondrive("C:"), std::vector<std::string>{"77"});
  EXPECT_EQ(jobnumbersondrive("D:"), (std::vector<std::string>{"55", "1234"}));
  EXPECT_EQ(drive.read(archive + "MACROS\\1234"), "MACROS\\");
  for (const char* f : {"REL\\1234.REL", "BARLISTS\\1234-01.DET", "DETBACK\\1234-02.DEZ", "CADDWGS\\1234-02.DXF",
                        "CADDWGS\\BACKDWG\\1234-01.DWG", "UNITPRIC\\1234"}) {
    EXPECT_TRUE(platform::fileexists(archive + f)) << f;
    EXPECT_FALSE(platform::fileexists(data + f)) << f;
  }
  EXPECT_FALSE(platform::fileexists(data + "REL\\1234.BAK"));
  EXPECT_FALSE(platform::fileexists(archive + "REL\\1234.BAK")) << "the release file's backup is not carried";
  // And back: listed on the data drive alone again, its files there.
  ASSERT_TRUE(archivejob(true, false));
  EXPECT_EQ(jobnumbersondrive("C:"), (std::vector<std::string>{"77", "1234"}));
  EXPECT_EQ(jobnumbersondrive("D:"), std::vector<std::string>{"55"});
  EXPECT_EQ(drive.read(data + "CADDWGS\\1234-02.DXF"), "drawing of 1234-02");
  EXPECT_FALSE(platform::fileexists(archive + "CADDWGS\\1234-02.DXF"));

  // Copied: listed on both, the data drive as it was.
  restore(before);
  ASSERT_TRUE(archivejob(false));
  EXPECT_EQ(jobnumbersondrive("C:"), (std::vector<std::string>{"1234", "77"}));
  EXPECT_EQ(jobnumbersondrive("D:"), (std::vector<std::string>{"55", "1234"}));
  EXPECT_EQ(drive.read(archive + "BARLISTS\\1234-02.DAK"), "backup of 1234-02");
  EXPECT_TRUE(differ(before, take()).size() > 0);
  for (const auto& changed : differ(before, take())) EXPECT_EQ(changed.rfind("d/", 0), 0u) << changed;
}

TEST_F(jobmoves, EveryStepThatFailsPutsEverythingBack) {
  snapshot before = take();
  std::vector<movecase> all(std::begin(deletes), std::end(deletes));
  all.insert(all.end(), std::begin(toarchive), std::end(toarchive));
  for (const movecase& c : all) {
    const std::size_t steps = countsteps(c);
    ASSERT_NE(take(), before) << c.name;
    ASSERT_GE(steps, 6u) << c.name;
    for (std::size_t fail = 0; fail < steps; ++fail) {
      restore(before);
      store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
        return k == fail ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
      };
      EXPECT_FALSE(c.run()) << c.name << " step " << fail;
      store::resetmovetrial();
      EXPECT_EQ(differ(take(), before), std::vector<std::string>{}) << c.name << " failing at step " << fail;
    }
    restore(before);
    gs.parmsline407 = 0;
    gs.archivefolder.clear();
  }
}

// Killed at every step, at byte offsets of its writes, while a failed step is put back and by
// power cuts; after each the program starts again (its repair) and finds the drives as before
// or as after.
void killeach(const std::vector<movecase>& cases, const std::function<snapshot()>& take,
              const std::function<void(const snapshot&)>& restore) {
  testsupport::scripteddialogs d;
  d->allowunscripted();  // the repair's box
  const snapshot before = take();
  auto outsidemoves = [&] {
    snapshot s = take();
    std::erase_if(s, [](const auto& f) { return f.first.find("TRILK97/DATA/MOVES/") != std::string::npos; });
    return s;
  };
  for (const movecase& c : cases) {
    // All the command changes is a step of its one move: the drives just before the commit
    // are the drives it leaves.
    snapshot atcommit;
    int moves = 0;
    store::movetrial.beforestep = [&](std::size_t, const store::move::step& step) {
      if (step.kind == 0) {
        atcommit = outsidemoves();
        ++moves;
      }
      return platform::fileresult::success();
    };
    ASSERT_TRUE(c.run()) << c.name;
    store::resetmovetrial();
    EXPECT_EQ(moves, 1) << c.name;
    EXPECT_EQ(differ(atcommit, outsidemoves()), std::vector<std::string>{}) << c.name;
    restore(before);

    testsupport::killplan plan;
    plan.name = c.name;
    plan.reset = [&] { restore(before); };
    plan.run = [&] { return c.run() ? 0 : 1; };
    plan.start = [] { (void)store::finishinterruptedmoves(); };
    plan.take = take;
    plan.seed = 111;
    plan.powercuts = true;
    const testsupport::killtally t = testsupport::killeverywhere(plan);
    std::printf("%s: %d kills, %d finished, %d put back\n", c.name, t.runs, t.whole, t.undone);
    EXPECT_EQ(t.split, std::vector<std::string>{});
    EXPECT_GE(t.runs, 100) << c.name;
    EXPECT_GT(t.whole, 0) << c.name;
    EXPECT_GT(t.undone, 0) << c.name;
    restore(before);
  }
}

TEST_F(jobmoves, KilledAnywhereADeleteIsWholeAtTheNextStart) {
  killeach({std::begin(deletes), std::end(deletes)}, [&] { return take(); }, [&](const snapshot& s) { restore(s); });
}

TEST_F(jobmoves, KilledAnywhereAnArchivedJobIsOnOneDriveWithItsFiles) {
  killeach({std::begin(toarchive), std::end(toarchive)}, [&] { return take(); },
           [&](const snapshot& s) { restore(s); });
  ASSERT_TRUE(archivejob(true));
  killeach({std::begin(fromarchive), std::end(fromarchive)}, [&] { return take(); },
           [&](const snapshot& s) { restore(s); });
}

}  // namespace
