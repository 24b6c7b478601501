// The jobs that the record files hold and the database lacks, once the mirror is switched on over
// a drive that has them: found, offered once, and copied with their releases and bar lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "dbmirror/mirrorfixture.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/lists.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/mirror.h"
#include "store/releasefiles.h"
#include "support/jobfiles.h"

namespace {

// Puts one job in the record files while the mirror is off and another in the database while it is
// on, so that each side holds a job the other may lack. The tests then ask which record file jobs
// the database misses, answer the offer to copy them, and read jobs, releases and bar lines back
// through the ordinary store calls. The order in SetUp matters: the hooks go in first, and the
// switch decides where each later write lands. Lists keep slot 0 unused, so every expected size is
// one more than the number of entries.
class recordfilecopy : public testsupport::mirrortest {
 protected:
  void SetUp() override {
    testsupport::mirrortest::SetUp();
    store::dbmirror::installdbmirror();
    store::dbmirror::installlisthooks();
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\REL"));
    // The record files, written while the mirror was off: job 1 with release 1-1 of 3 lines.
    settings::gs.isedbusing = 0;
    ASSERT_TRUE(testsupport::writejobwithrelease(store::stg.curjob, store::stg.currelease, "1", "1-1", "METRIC WALLS"));
    std::vector<store::barline> lines(4);
    for (int i = 1; i <= 3; ++i) {
      lines[static_cast<std::size_t>(i)].line = i;
      lines[static_cast<std::size_t>(i)].qty = 10 + i;
      lines[static_cast<std::size_t>(i)].szgr = "15";
    }
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("1-1"), lines).ok);
    settings::gs.isedbusing = -1;
    // The database's own job, made with the mirror on.
    std::vector<store::jobrecord> own(2);
    own[1].jobnumber = "2";
    own[1].jobname = "DB JOB";
    ASSERT_TRUE(store::writejobfile(own).ok);
  }
  std::vector<store::jobrecord> indatabase() {
    std::vector<store::jobrecord> jobs;
    EXPECT_TRUE(store::readjobfile(jobs));
    return jobs;
  }
};

TEST_P(recordfilecopy, TheRecordFilesJobsAreOfferedOnceAndCopiedWithTheirListsOnYes) {
  const std::vector<store::jobrecord> missing = store::recordfilejobsnotindatabase(indatabase());
  // Slot 0 plus job 1. The database's own job 2 is not reported.
  ASSERT_EQ(missing.size(), 2u);
  EXPECT_EQ(core::trimvariant(missing[1].jobnumber), "1");

  // The count in the box leaves out slot 0: a list of size 2 is announced as 1 job.
  dialogs->expectmsgbox("holds 1 job(s) the database does not:\r\n  1  METRIC WALLS", platform::resyes)
      .expectmsgbox("1 job(s) copied into the database");
  EXPECT_TRUE(store::offerrecordfilejobsonce(indatabase()));
  EXPECT_FALSE(store::offerrecordfilejobsonce(indatabase())) << "offered once a run";
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  const std::vector<store::jobrecord> jobs = indatabase();
  // Slot 0, then job 2 that was there before, then the copied job 1 after it: a copy appends and
  // doesn't replace.
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(core::trimvariant(jobs[1].jobnumber), "2");
  EXPECT_EQ(core::trimvariant(jobs[2].jobname), "METRIC WALLS");
  EXPECT_TRUE(store::recordfilejobsnotindatabase(jobs).empty());
  std::vector<store::releaserecord> rels;
  ASSERT_TRUE(store::readreleasefile("1", rels).ok);
  ASSERT_EQ(rels.size(), 2u);
  EXPECT_EQ(core::trimvariant(rels[1].releasenumber), "1-1");
  std::vector<store::barline> lines(1);
  ASSERT_TRUE(store::readbarlistlines("1-1", lines).ok);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].qty, 13);
  store::jobrecord header;
  store::releaserecord rel;
  // Only the release number is given, so the job's name must be found through the copied release.
  ASSERT_TRUE(store::readbarlistheader("1-1", header, rel).ok);
  EXPECT_EQ(core::trimvariant(header.jobname), "METRIC WALLS");
}

TEST_P(recordfilecopy, NoLeavesTheDatabaseAsItWas) {
  // A single box is scripted: after No there is no second one telling of copied jobs.
  dialogs->expectmsgbox("Copy them, with their releases and bar lists, into the database now?", platform::resno);
  EXPECT_FALSE(store::offerrecordfilejobsonce(indatabase()));
  EXPECT_EQ(indatabase().size(), 2u);
}

TRILK_MIRROR_BACKENDS(recordfilecopy);

}  // namespace
