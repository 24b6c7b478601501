// Jobs to and from an archive drive, a job to and from a removable drive, and estimates.
#include "jobs/jobcopy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "jobs/estimatecopy.h"
#include "jobsfixture.h"
#include "store/barlistfiles.h"
#include "store/hooks.h"
#include "store/moves.h"
#include "support/jobfiles.h"
#include "support/killwhole.h"

namespace {

using platform::resno;
using platform::resok;
using platform::resyes;

class JobCopy : public jobstest::jobsfixture {
 protected:
  void SetUp() override {
    jobstest::jobsfixture::SetUp();
    std::filesystem::create_directories(drive.host("E:\\"));
  }
  void TearDown() override {
    jobstest::jobsfixture::TearDown();
  }
  // The jobs picked on the selection screen.
  static void pick(const std::vector<std::string>& numbers) {
    store::storehooks.showproductionreportscreen = [numbers] {
      store::stg.joblisttable.assign(1, "");
      for (const auto& n : numbers) store::stg.joblisttable.push_back(n);
    };
  }
  // A bar list under a full path whose header names the job and release.
  static void makelist(const std::string& path, const std::string& job, const std::string& release) {
    store::stg.curjob = store::jobrecord{};
    store::stg.curjob.jobnumber = core::padright(job, 8);
    store::stg.curjob.jobname = core::padright("Name " + job, 25);
    store::stg.currelease = store::releaserecord{};
    store::stg.currelease.jobnumber = core::padright(job, 8);
    store::stg.currelease.releasenumber = core::padright(release, 12);
    ASSERT_TRUE(store::writebarlistfile(path, std::vector<store::barline>(2)).ok);
  }
  static std::vector<std::string> numbersof(const std::string& drive) { return testsupport::jobnumbersondrive(drive); }
  void jobwithlists(const std::string& job) {
    writereleases(job, {job + "-1", job + "-2"});
    makelist("C:\\TRILK97\\DATA\\BARLISTS\\" + job + "-1.DAT", job, job + "-1");
    makelist("C:\\TRILK97\\DATA\\BARLISTS\\" + job + "-2.DET", job, job + "-2");
  }
};

TEST_F(JobCopy, ArchiveMovesJobsAndBringsThemBack) {
  writejobs({"1001", "1002", "1003", "1004"});
  for (const char* j : {"1001", "1002", "1003"}) jobwithlists(j);
  jobs::jobscreen s;
  s.Form_Load();
  pick({"1001", "1002", "1003"});
  dialogs->expectmsgbox(" 3 Jobs have just been Successfully Copied.\r\n\r\n", resok);
  jobs::Copyjobstofromarchivedrive(s, "E:", true, true);
  EXPECT_EQ(numbersof("E:"), (std::vector<std::string>{"1001", "1002", "1003"}));
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1004"}));
  EXPECT_TRUE(exists("E:\\TRILK97\\DATA\\BARLISTS\\1002-2.DET"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1002-2.DET"));
  EXPECT_TRUE(exists("E:\\TRILK97\\DATA\\REL\\1003.REL"));

  // Back again, copied: the archive keeps its file as it was.
  const auto before = std::filesystem::last_write_time(drive.host("E:\\TRILK97\\DATA\\JOBMAS.TXT"));
  pick({"1002"});
  dialogs->expectmsgbox(" 1 Jobs have just been Successfully Copied.", resok);
  jobs::Copyjobstofromarchivedrive(s, "E:", false, false);
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1004", "1002"}));
  EXPECT_EQ(std::filesystem::last_write_time(drive.host("E:\\TRILK97\\DATA\\JOBMAS.TXT")), before);
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1002-2.DET"));

  // Cancel on the selection screen: nothing written, no message.
  store::storehooks.showproductionreportscreen = [] { store::stg.isjoblistcancelled = -1; };
  jobs::Copyjobstofromarchivedrive(s, "E:", true, true);
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1004", "1002"}));
}

// A job whose move fails stays on the data drive, listed there alone with all its files; the
// jobs moved before it are on the archive alone.
TEST_F(JobCopy, AJobWhoseMoveFailsStaysWholeWhereItWas) {
  writejobs({"1001", "1002"});
  for (const char* j : {"1001", "1002"}) jobwithlists(j);
  jobs::jobscreen s;
  s.Form_Load();
  pick({"1001", "1002"});
  store::movetrial.beforestep = [](std::size_t, const store::move::step& step) {
    return step.a.find("1002-2.DET") != std::string::npos ? platform::fileresult::failure("No space left on device")
                                                          : platform::fileresult::success();
  };
  dialogs->expectmsgbox("No space left on device", resok).expectmsgbox("Error copying JOB = 1002", resok);
  jobs::Copyjobstofromarchivedrive(s, "E:", true, true);
  store::resetmovetrial();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(numbersof("E:"), std::vector<std::string>{"1001"});
  EXPECT_EQ(readnumbers(), std::vector<std::string>{"1002"});
  for (const char* f : {"REL\\1002.REL", "BARLISTS\\1002-1.DAT", "BARLISTS\\1002-2.DET"}) {
    EXPECT_TRUE(exists(std::string("C:\\TRILK97\\DATA\\") + f)) << f;
    EXPECT_FALSE(exists(std::string("E:\\TRILK97\\DATA\\") + f)) << f;
  }
  EXPECT_TRUE(exists("E:\\TRILK97\\DATA\\BARLISTS\\1001-2.DET"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\REL\\1001.REL"));
}

TEST_F(JobCopy, RemovableDriveCopyAndItsRefusals) {
  writejobs({"1234"});
  jobwithlists("1234");
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok)
      .expectmsgbox("Copy Procedure successfully completed", resok);
  EXPECT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, " 1234 ", "e:", "", true));
  EXPECT_TRUE(exists("E:\\1234.REL"));
  EXPECT_TRUE(exists("E:\\1234-1.DAT"));
  EXPECT_TRUE(exists("E:\\1234-2.DET"));
  EXPECT_FALSE(exists("E:\\1234-1.DET"));

  struct row {
    const char *job, *drive, *rename;
    bool tofloppy;
    const char* message;
  } rows[] = {
      {"", "E", "", true, "Job Number Empty"},
      {"9999", "E", "", true, "Job Number not found in Jobmaster: 9999"},
      {"1234", "E", "", false, "Job Number Already in Jobmaster: 1234"},
      {"1234", "C:", "", true, "C is an Invalid Drive. Must cancel."},
      {"1234", "EF", "", true, "EF is an Invalid Drive. Must cancel."},
      {"1234", "E", "..\\X", false, "cannot be used as a file name"},
  };
  for (const row& r : rows) {
    dialogs->expectmsgbox(r.message, resok);
    EXPECT_FALSE(jobs::Copyjobwithrelstofromfloppy(s, r.job, r.drive, r.rename, r.tofloppy)) << r.message;
  }
  // A new number while copying to the drive is only warned about.
  dialogs->expectmsgbox("Renaming is only allowed if copying FROM USB Flash Drive", resok)
      .expectmsgbox("Insert USB", resok)
      .expectmsgbox("successfully completed", resok);
  EXPECT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "5678", true));
  EXPECT_FALSE(exists("E:\\5678.REL"));
}

TEST_F(JobCopy, DuplicatingAJobUnderANewNumber) {
  writejobs({"1234"});
  jobwithlists("1234");
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Insert USB Flash Drive into Drive C", resok)
      .expectmsgbox("Utilize folder C:\\trilk97\\data\\\r\nInstead of C:\\", resyes)
      .expectmsgbox("Copy Procedure successfully completed", resok);
  EXPECT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "C", "5678", false));
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("5678", rels).ok);
  EXPECT_EQ(core::trimvariant(rels[1].releasenumber), "5678-1");
  EXPECT_EQ(core::trimvariant(rels[2].releasenumber), "5678-2");
  store::jobrecord job;
  store::releaserecord rel;
  ASSERT_TRUE(store::readbarlistheaderfrompath("C:\\TRILK97\\DATA\\BARLISTS\\5678-2.DET", job, rel).ok);
  EXPECT_EQ(core::trimvariant(job.jobnumber), "5678");
  EXPECT_EQ(core::trimvariant(rel.releasenumber), "5678-2");
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"));
  // The new job line follows the last used one, in the list only.
  ASSERT_EQ(s.n(), 2);
  EXPECT_EQ(core::trimvariant(s.joblst[2].jobnumber), "5678");
  EXPECT_EQ(core::trimvariant(s.joblst[2].jobname), "Name 1234");
  EXPECT_EQ(readnumbers(), (std::vector<std::string>{"1234"}));
}

TEST_F(JobCopy, TooLittleFreeSpaceIsAskedAbout) {
  settings::gs.isvariant101 = -1;  // the free space then reads 9999999 bytes
  writejobs({"1234"});
  writereleases("1234", {"1234-1"});
  makelist("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT", "1234", "1234-1");
  std::filesystem::resize_file(drive.host("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"), 12'000'000);
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Insert USB", resok)
      .expectmsgbox("Apparently, there is Not enough free space on USB Flash Drive E\r\n\r\nOnly if you are sure", resyes);
  EXPECT_FALSE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "", true));
  EXPECT_FALSE(exists("E:\\1234.REL")) << "a copy refused leaves nothing of it on the drive";
  EXPECT_FALSE(exists("E:\\1234-1.DAT"));
}

// The job's copy onto the drive, and back under a new number, are each one move: killed at any
// step, byte or put-back, the next start finds both drives as before or as the copy leaves them.
TEST_F(JobCopy, ACopyToOrFromTheDriveKilledAnywhereIsWholeAtTheNextStart) {
  dialogs->allowunscripted();  // the repair's box
  writejobs({"1234"});
  jobwithlists("1234");
  struct copycase {
    const char* name;
    bool tofloppy;
    const char* rename;
  } cases[] = {{"to the drive", true, ""}, {"from the drive under a new number", false, "5678"}};
  for (const copycase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The screen's open makes the day's backup of the jobs file first; the job is on the
      // drive for the copy back.
      jobs::jobscreen s;
      s.Form_Load();
      if (!c.tofloppy) {
        dialogs->expectmsgbox("Insert USB", resok).expectmsgbox("successfully completed", resok);
        ASSERT_TRUE(jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", "", true));
      }
    }
    const testsupport::filesnapshot before = testsupport::snapshotfiles(drive.root());
    testsupport::expectkilledwhole(
        c.name, [&] { testsupport::restorefiles(drive.root(), before); },
        [&] {
          jobs::jobscreen s;
          s.Form_Load();
          dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok)
              .expectmsgbox("Copy Procedure successfully completed", resok);
          const bool copied = jobs::Copyjobwithrelstofromfloppy(s, "1234", "E", c.rename, c.tofloppy);
          return copied && dialogs->done() ? 0 : 1;
        },
        [&] { return testsupport::snapshotfiles(drive.root()); });
    testsupport::restorefiles(drive.root(), before);
  }
}

class Estimates : public JobCopy {
 protected:
  void SetUp() override {
    JobCopy::SetUp();
    settings::gs.isbarlistingmode = 0;
    settings::gs.isestimatingmode = -1;
  }
};

TEST_F(Estimates, CopyTheListsOfARange) {
  writejobs({"1001", "", "1003", "1004"});
  for (const char* j : {"1001", "1003"}) makelist(std::string("C:\\TRILK97\\DATA\\ESTIMATE\\") + j + ".DAT", j, j);
  jobs::jobscreen s;
  s.Form_Load();
  ASSERT_GE(s.n(), 4);
  struct row {
    std::int32_t first, last;
    const char* drive;
    const char* message;
  } refused[] = {
      {5, 3, "E", "Invalid Line Numbers 5 thru 3"},
      {0, 2, "E", "Invalid Line Numbers 0 thru 2"},
      {1, 2, "c:", "C is an Invalid Drive. Must cancel."},
      {1, 2, "Z", "Z is an Invalid Drive. Must cancel."},
  };
  for (const row& r : refused) {
    dialogs->expectmsgbox(r.message, resok);
    jobs::Copyestimatestofloppy(s, r.first, r.last, r.drive);
  }
  dialogs->expectmsgbox("Insert USB Flash Drive into Drive E", resok)
      .expectmsgbox("Estimates copied to Drive E: 2", resok);
  jobs::Copyestimatestofloppy(s, 1, 4, "e:");
  EXPECT_TRUE(exists("E:\\1001.DAT"));
  EXPECT_TRUE(exists("E:\\1003.DAT"));
  EXPECT_FALSE(exists("E:\\1004.DAT"));
}

TEST_F(Estimates, DeleteFromTheLastLineUp) {
  writejobs({"1001", "1002", "1003", "1004"});
  for (const char* j : {"1002", "1003", "1004"}) makelist(std::string("C:\\TRILK97\\DATA\\ESTIMATE\\") + j + ".DAT", j, j);
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Are you SURE", resyes)
      .expectmsgbox("Are you SURE", resno)
      .expectmsgbox("Are you SURE", resyes);
  jobs::Deleteestimates(s, 2, 4);
  const auto& t = dialogs->transcript();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_NE(t[0].find("Delete Estimating Job 1004 , Estimating List and Pricing?"), std::string::npos) << t[0];
  EXPECT_NE(t[1].find("Delete Estimating Job 1003"), std::string::npos);
  EXPECT_NE(t[2].find("Delete Estimating Job 1002"), std::string::npos);
  EXPECT_EQ(core::trimvariant(s.joblst[1].jobnumber), "1001");
  EXPECT_EQ(core::trimvariant(s.joblst[2].jobnumber), "1003");
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\ESTIMATE\\1004.DAT"));
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\ESTIMATE\\1003.DAT"));
  dialogs->expectmsgbox("Invalid Line Numbers 3 thru 9", resok);
  jobs::Deleteestimates(s, 3, 9);
}

}  // namespace
