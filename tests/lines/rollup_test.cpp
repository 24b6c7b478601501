#include "lines/rollup.h"

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "linesfixture.h"
#include "lines/state.h"
#include "platform/files.h"
#include "store/jobsfile.h"
#include "store/locks.h"
#include "store/releasefiles.h"

namespace {

class rollup : public linestest::linesfixture {
 protected:
  void SetUp() override {
    linesfixture::SetUp();
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\REL"));
    // Two jobs in the file; the second is the one the releases belong to.
    std::vector<store::jobrecord> jobs(3);
    jobs[1].jobnumber = "J100    ";
    jobs[1].jobname = "OTHER";
    jobs[2].jobnumber = "J200    ";
    jobs[2].jobname = "BRIDGE";
    jobs[2].lbstable[5][1] = 77;
    ASSERT_TRUE(store::writejobfile(jobs));
    std::vector<store::releaserecord> rels(4);
    rels[1].releasenumber = "J200-1";
    rels[1].lbstable[3][4] = 1200;
    rels[1].lbstable[20][4] = 1200;
    rels[2].releasenumber = "J200-2";
    rels[2].lbstable[3][4] = 800;
    rels[2].lbstable[20][4] = 800;
    rels[3].releasenumber = "J200-est";
    rels[3].lbstable[3][4] = 5000;
    ASSERT_TRUE(store::writereleasefile("J200", rels));
    store::stg.curjob = jobs[2];
    store::stg.curjob.jobname = "BRIDGE";
  }

  static store::jobrecord jobinfile(const std::string& number) {
    std::vector<store::jobrecord> jobs(2);
    EXPECT_TRUE(store::readjobfile(jobs));
    for (std::size_t i = 1; i < jobs.size(); ++i)
      if (core::sametextignorecase(jobs[i].jobnumber, number)) return jobs[i];
    ADD_FAILURE() << "job " << number << " not in the file";
    return {};
  }
};

TEST_F(rollup, sumsreleasesleavingestimatesandoverflowsout) {
  std::vector<store::releaserecord> rels(4);
  rels[1].releasenumber = "J1-1";
  rels[1].lbstable[2][1] = 2147483000;
  rels[2].releasenumber = "J1-2";
  rels[2].lbstable[2][1] = 1000;  // would overflow: the cell keeps 2147483000
  rels[2].lbstable[2][2] = 5;
  rels[3].releasenumber = "J1-Est";
  rels[3].lbstable[2][2] = 100;
  store::stg.curjob.lbstable[9][3] = 4;  // cleared first
  lines::sumreleaseweightsintojob(rels);
  EXPECT_EQ(store::stg.curjob.lbstable[2][1], 2147483000);
  EXPECT_EQ(store::stg.curjob.lbstable[2][2], 5);
  EXPECT_EQ(store::stg.curjob.lbstable[9][3], 0);
}

TEST_F(rollup, singleuserwritesthewholerecordandsendsthejob) {
  int sent = 0;
  settings::gs.isjobtrackerusing = -1;
  lines::lineshooks.jobtrackerputjob = [&](const store::jobrecord& j) {
    ++sent;
    EXPECT_EQ(j.lbstable[3][4], 2000);
  };
  EXPECT_TRUE(lines::updateallreleaseweights());
  const auto j = jobinfile("J200");
  EXPECT_EQ(j.lbstable[3][4], 2000);
  EXPECT_EQ(j.lbstable[20][4], 2000);
  EXPECT_EQ(j.lbstable[5][1], 0);  // rows no release fills are 0
  EXPECT_EQ(jobinfile("J100").lbstable[3][4], 0);
  EXPECT_EQ(sent, 1);
}

TEST_F(rollup, lockfreeistakenandfreed) {
  settings::gs.ismultiuser = -1;
  lines::lg.curjobline = 1;  // stale: the record there is another job, so the full path runs
  EXPECT_TRUE(lines::updateallreleaseweights());
  EXPECT_EQ(jobinfile("J200").lbstable[3][4], 2000);
  std::string holder, since;
  EXPECT_FALSE(store::jobfilelocked(holder, since));
}

TEST_F(rollup, quickpathrewritesonlythetable) {
  settings::gs.ismultiuser = -1;
  lines::lg.curjobline = 2;
  store::stg.curjob.customer = "CHANGED HERE";
  EXPECT_TRUE(lines::updateallreleaseweights());
  const auto j = jobinfile("J200");
  EXPECT_EQ(j.lbstable[3][4], 2000);
  EXPECT_NE(core::trimvariant(j.customer), "CHANGED HERE");
}

TEST_F(rollup, lockheldherestaysheld) {
  settings::gs.ismultiuser = -1;
  ASSERT_TRUE(store::setjobfilelock(true).ok);  // the jobs screen took it
  EXPECT_TRUE(lines::updateallreleaseweights());
  EXPECT_EQ(jobinfile("J200").lbstable[3][4], 2000);
  std::string holder, since;
  EXPECT_TRUE(store::jobfilelocked(holder, since));
  EXPECT_FALSE(platform::fileexists(lines::jobweightqueuepath()));
  ASSERT_TRUE(store::setjobfilelock(false).ok);
}

TEST_F(rollup, lockheldelsewherequeuesthetablealone) {
  settings::gs.ismultiuser = -1;
  settings::gs.jobtrackerdisabled = -1;
  drive.write(store::jobfilelockpath(), "someone on another-host\r\n01/01/24 10:00\r\n");
  const std::string before = drive.read(store::jobfilepath("C:"));
  EXPECT_TRUE(lines::updateallreleaseweights());
  EXPECT_EQ(drive.read(store::jobfilepath("C:")), before);
  EXPECT_TRUE(platform::fileexists(lines::jobweightqueuepath()));
  EXPECT_FALSE(platform::fileexists(store::jobupdatefilepath(true)));
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\JOBTRACKER\\QJPjobspending.txt"), "J200\r\n");

  // Meanwhile the holder changed the job's name in the file; applying the queue keeps it.
  std::vector<store::jobrecord> jobs(2);
  ASSERT_TRUE(store::readjobfile(jobs));
  jobs[2].jobname = "BRIDGE RENAMED";
  ASSERT_TRUE(store::writejobfile(jobs));
  bool applied = false;
  EXPECT_TRUE(lines::applyjobweightqueue(applied));
  EXPECT_TRUE(applied);
  const auto j = jobinfile("J200");
  EXPECT_EQ(j.lbstable[3][4], 2000);
  EXPECT_EQ(core::trimvariant(j.jobname), "BRIDGE RENAMED");
  EXPECT_FALSE(platform::fileexists(lines::jobweightqueuepath()));
}

TEST_F(rollup, pendinglistgrowsoneachrunandblankjobdoesnothing) {
  settings::gs.jobtrackerdisabled = -1;
  EXPECT_TRUE(lines::updateallreleaseweights());
  EXPECT_TRUE(lines::updateallreleaseweights());
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\JOBTRACKER\\QJPjobspending.txt"), "J200\r\nJ200\r\n");

  store::stg.curjob.jobnumber = "        ";
  int sent = 0;
  settings::gs.isjobtrackerusing = -1;
  lines::lineshooks.jobtrackerputjob = [&](const store::jobrecord&) { ++sent; };
  EXPECT_TRUE(lines::updateallreleaseweights());
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\JOBTRACKER\\QJPjobspending.txt"), "J200\r\nJ200\r\n");
}

TEST_F(rollup, jobnotinfileisnotwrittenandthelockisfreed) {
  settings::gs.ismultiuser = -1;
  store::stg.curjob.jobnumber = "J999";
  std::vector<store::releaserecord> none(2);
  ASSERT_TRUE(store::writereleasefile("J999", none));
  const std::string before = drive.read(store::jobfilepath("C:"));
  EXPECT_TRUE(lines::updateallreleaseweights());
  EXPECT_EQ(drive.read(store::jobfilepath("C:")), before);
  std::string holder, since;
  EXPECT_FALSE(store::jobfilelocked(holder, since));
}

}  // namespace
