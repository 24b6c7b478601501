// A copy ended inside a bar list save, between its release's weights and the job's roll-up:
// the job's total would stay behind its releases, told nowhere, until the list is saved again.
// The next start rolls it up.
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridstate.h"
#include "detailing/nodrawing.h"
#include "detailing/programhooks.h"
#include "detailing/releases.h"
#include "jobs/releaseweights.h"
#include "jobs/reports/reportsfixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "store/moves/moves.h"
#include "store/releasefiles.h"
#include "store/filelock.h"
#include "support/heldbyanother.h"
#include "support/killcheck.h"

namespace {

class killedsave : public reportstest::reportsfixture {
 protected:
  testsupport::nodrawing drawing;

  void SetUp() override {
    reportsfixture::SetUp();
    store::datafilehooks.waitseconds = [](double) {};
    writejoblist({job("4711", "River Bridge")});
    writerels("4711", {release("4711", "4711-1")});
    jobs::installreleaseweights();
    detailing::installprogramhooks();
    ASSERT_TRUE(detailing::formloadsub());
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    store::stg.curjob = jobs[1];
    store::stg.currelease = release("4711", "4711-1");
    writebarlist("4711-1", {bar(1, "4", 480)});
  }
  void TearDown() override {
    detailing::releaseinstance();
    store::barlistsaved = nullptr;
    store::barlistweighs = nullptr;
    reportsfixture::TearDown();
  }
  // The release's straight pounds not yet shipped, read from the file's bytes as they stand (no
  // file step of the program's, which would pause).
  static int releasepounds() {
    std::string bytes;
    if (!platform::readall(store::releasefilepath("4711"), bytes).ok) return -1;
    for (std::size_t at = 0; at + store::releaserecordsize <= bytes.size(); at += store::releaserecordsize) {
      const store::releaserecord r = store::unpackreleaserecord(bytes, at);
      if (core::trimvariant(r.releasenumber) == "4711-1") return r.lbstable[20][3];
    }
    return -1;
  }
  static int jobpounds() {
    std::vector<store::jobrecord> jobs(2);
    EXPECT_TRUE(store::readjobfile(jobs));
    return jobs[1].lbstable[20][3];
  }
  // The data drive's files (the run marker on the program drive stays this process's own).
  std::string drivedata() const { return drive.host(core::trimvariant(settings::gs.datadrive) + "\\TRILK97\\DATA"); }
  // The list on the drive holds the 100 bars the tests save.
  static bool listwritten() {
    std::vector<store::barline> saved(2);
    return store::readbarlistlines(store::barlistfullpath("4711-1"), saved, true).ok && saved.size() > 1 &&
           saved[1].qty == 100;
  }
  static std::vector<std::string> marks() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(platform::workstationfolder() + "ROLLUP/", ec))
      names.push_back(e.path().filename().string());
    // Nothing of this workstation's own goes onto the drives the shop shares.
    EXPECT_EQ(platform::listfiles(settings::gs.systemfolder + "ROLLUP\\*"), std::vector<std::string>{});
    return names;
  }
};

TEST_F(killedsave, thenextstartrollsupajobthesavedidnot) {
  ASSERT_TRUE(detailing::openrelease("4711", "4711-1"));
  const int before = jobpounds();
  ASSERT_NE(before, 4172);
  detailing::dg.linearray[1] = bar(100, "5", 1920);  // 100 #5 of 40 ft: 4172 lb
  // Ended at the first pause after the release file took the list's weights: the pause of the
  // release file's own write, before the roll-up.
  const int status = testsupport::inchild([] {
    store::datafilehooks.waitseconds = [](double) {
      if (releasepounds() == 4172) ::_exit(9);
    };
    (void)detailing::savebarlst();
    return 0;
  });
  ASSERT_EQ(status, 9);
  std::vector<store::barline> saved(2);
  ASSERT_TRUE(store::readbarlistlines(store::barlistfullpath("4711-1"), saved, true).ok);
  EXPECT_EQ(saved[1].qty, 100);
  ASSERT_EQ(releasepounds(), 4172);
  ASSERT_EQ(jobpounds(), before) << "the kill came after the roll-up";

  jobs::finishinterruptedrollups();
  EXPECT_EQ(jobpounds(), 4172);
  EXPECT_EQ(marks(), std::vector<std::string>{});

  // A save that ends as it should leaves nothing due.
  ASSERT_TRUE(detailing::openrelease("4711", "4711-1"));
  detailing::dg.linearray[1] = bar(50, "5", 1920);
  EXPECT_TRUE(detailing::savebarlst());
  EXPECT_EQ(jobpounds(), 2086);
  EXPECT_EQ(marks(), std::vector<std::string>{});
}

// Ended at each lock step the save takes after the list is written and before the release file
// holds the list's weights (the release file's save lock, however long its wait): the list
// holds 4172 lb, the release and the job nothing yet. The next start, as the program makes it
// (the moves put back, then the roll-ups, before the materials are read), gives both the list's
// weights, once.
TEST_F(killedsave, atanylockstepbeforethereleasefilethenextstartgivesreleaseandjobthelistsweights) {
  // Locks on and off (setup line 73): with them the list's job lock is held too.
  for (const bool multiuser : {false, true}) {
  SCOPED_TRACE(multiuser ? "multi-user" : "single-user");
  settings::gs.ismultiuser = multiuser ? -1 : 0;
  // The job, its release and its list as first saved.
  const auto lay = [] {
    writejoblist({job("4711", "River Bridge")});
    writerels("4711", {release("4711", "4711-1")});
    writebarlist("4711-1", {bar(1, "4", 480)});
  };
  lay();
  const int before = jobpounds();
  ASSERT_NE(before, 4172);
  std::size_t stepsseen = 0;
  for (std::size_t kill = 0;; ++kill) {
    lay();
    ASSERT_EQ(jobpounds(), before);
    // The copy that is killed opens the release itself (with locks on it takes the job's lock).
    const int status = testsupport::inchild([&] {
      if (!detailing::openrelease("4711", "4711-1")) return 2;
      detailing::dg.linearray[1] = bar(100, "5", 1920);
      std::size_t step = 0;
      platform::setlocksteps([&](platform::lockstep, const std::string&) {
        if (releasepounds() != 4172 && listwritten() && step++ == kill) ::_exit(9);
      });
      return detailing::savebarlst() ? 0 : 1;
    });
    if (status == 0) break;  // no step left between the two writes
    ASSERT_EQ(status, 9) << "step " << kill;
    ++stepsseen;
    ASSERT_TRUE(listwritten()) << "step " << kill;
    ASSERT_NE(releasepounds(), 4172) << "step " << kill;
    ASSERT_EQ(jobpounds(), before) << "step " << kill;

    // The program's start: nothing of the materials is read before the roll-ups.
    materials::resetmaterials();
    (void)store::finishinterruptedmoves();
    jobs::finishinterruptedrollups();
    EXPECT_EQ(releasepounds(), 4172) << "step " << kill;
    EXPECT_EQ(jobpounds(), 4172) << "step " << kill;
    EXPECT_EQ(marks(), std::vector<std::string>{}) << "step " << kill;
    // Once: a second start finds nothing due.
    std::vector<store::releaserecord> rels(2);
    ASSERT_TRUE(store::readreleasefile("4711", rels));
    rels[1].lbstable[20][3] = 1;
    ASSERT_TRUE(store::writereleasefile("4711", rels).ok);
    jobs::finishinterruptedrollups();
    EXPECT_EQ(jobpounds(), 4172) << "step " << kill;
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
  }
  // The release file's lock: a lock file made for the take stands held from its first instant
  // (one step); one that stood is opened, passed at its turnstile and locked (three).
  EXPECT_GE(stepsseen, 1u);
  }
}

// A start while another copy of this workstation is inside the same save (stopped between the
// list's write and the release file's): its mark is its own, left alone; the copy then ends
// its save and leaves nothing due.
TEST_F(killedsave, astartleavesarunningcopysmarkalone) {
  ASSERT_TRUE(detailing::openrelease("4711", "4711-1"));
  const int before = jobpounds();
  detailing::dg.linearray[1] = bar(100, "5", 1920);
  int up[2], go[2];
  ASSERT_EQ(::pipe(up), 0);
  ASSERT_EQ(::pipe(go), 0);
  std::fflush(nullptr);
  const pid_t copy = ::fork();
  if (copy == 0) {
    ::close(up[0]);
    ::close(go[1]);
    bool stopped = false;
    platform::setlocksteps([&](platform::lockstep, const std::string&) {
      if (stopped || releasepounds() == 4172 || !listwritten()) return;
      stopped = true;
      char c = 1;
      if (::write(up[1], &c, 1) != 1) ::_exit(3);
      while (::read(go[0], &c, 1) > 0) {
      }
    });
    ::_exit(detailing::savebarlst() ? 0 : 1);
  }
  ::close(up[1]);
  ::close(go[0]);
  char c = 0;
  ASSERT_EQ(::read(up[0], &c, 1), 1);
  ASSERT_EQ(marks().size(), 1u);
  jobs::finishinterruptedrollups();
  EXPECT_EQ(marks().size(), 1u) << "a running copy's mark was taken";
  EXPECT_NE(releasepounds(), 4172);
  EXPECT_EQ(jobpounds(), before);
  ::close(go[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(copy, &status, 0), copy);
  ::close(up[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(releasepounds(), 4172);
  EXPECT_EQ(jobpounds(), 4172);
  EXPECT_EQ(marks(), std::vector<std::string>{});
}

// A start whose roll-up of a killed save fails (another workstation inside a save of the jobs
// file, the release file, or both) keeps the mark, and the next start finishes the work.
TEST_F(killedsave, amarkwhosestartfailedstaysforthenextstart) {
  store::sharedfiletimes().wait = 0.3;
  for (const bool jobsheld : {true, false}) {
    SCOPED_TRACE(jobsheld ? "the jobs file held" : "the release file held");
    writejoblist({job("4711", "River Bridge")});
    writerels("4711", {release("4711", "4711-1")});
    writebarlist("4711-1", {bar(1, "4", 480)});
    ASSERT_TRUE(detailing::openrelease("4711", "4711-1"));
    const int before = jobpounds();
    ASSERT_NE(before, 4172);
    detailing::dg.linearray[1] = bar(100, "5", 1920);
    // Killed at the release file's lock, the list written.
    const int status = testsupport::inchild([] {
      platform::setlocksteps([](platform::lockstep, const std::string& lock) {
        if (core::ucase(lock).find("\\REL\\") != std::string::npos) ::_exit(9);
      });
      (void)detailing::savebarlst();
      return 0;
    });
    ASSERT_EQ(status, 9);
    {
      testsupport::heldbyanother other(jobsheld ? store::jobfilepath("C:") : store::releasefilepath("4711"));
      ASSERT_TRUE(other.held());
      dialogs->allowunscripted();
      jobs::finishinterruptedrollups();
      EXPECT_EQ(jobpounds(), before);
      EXPECT_EQ(marks().size(), 1u) << "the mark went with the work undone";
    }
    jobs::finishinterruptedrollups();
    EXPECT_EQ(releasepounds(), 4172);
    EXPECT_EQ(jobpounds(), 4172);
    EXPECT_EQ(marks(), std::vector<std::string>{});
  }
}

}  // namespace
