#include "lines/rollup.h"

#include "data/settingsstate.h"
#include "data/storestate.h"
#include "linesfixture.h"
#include "lines/state.h"
#include "platform/files.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/releasefiles.h"
#include "store/datafile.h"
#include "platform/dialogs.h"
#include "store/hooks.h"
#include "support/atonce.h"
#include "support/boxesunderlock.h"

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

TEST_F(rollup, singleuserwritesthetableandsendsthejob) {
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

// Each path of the write (quick path with the job's line, the line gone stale, the full path)
// changes only the weight table of the record as the jobs file holds it when the roll-up runs:
// the customer and the name another workstation saved after this one read the job stay.
TEST_F(rollup, anothersaveoftherecordstayswhateverthepath) {
  for (const std::int32_t line : {0, 1, 2}) {
    SCOPED_TRACE(line);
    const store::jobrecord asread = store::stg.curjob;
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    jobs[2].customer = core::padright("ACME2", 25);
    jobs[2].jobname = core::padright("BRIDGE " + std::to_string(line), 25);
    ASSERT_TRUE(store::writejobfile(jobs));

    store::stg.curjob = asread;  // this copy's record as it read it, before the edit
    lines::lg.curjobline = line;
    EXPECT_TRUE(lines::updateallreleaseweights());
    const auto j = jobinfile("J200");
    EXPECT_EQ(j.lbstable[3][4], 2000);
    EXPECT_EQ(core::trimvariant(j.customer), "ACME2");
    EXPECT_EQ(core::trimvariant(j.jobname), "BRIDGE " + std::to_string(line));
    EXPECT_EQ(core::trimvariant(store::stg.curjob.customer), core::trimvariant(asread.customer));
  }
}

// A table queued while the lock was held elsewhere is an older sum than a roll-up written
// after it: applying the queue keeps the newer total, summed from the release file as it
// stands, and what another workstation queued meanwhile waits.
TEST_F(rollup, aqueuedtablenevergoesbacktoanoldertotal) {
  settings::gs.ismultiuser = -1;
  drive.write(store::jobfilelockpath(), "ben on ws2\r\n01/01/24 10:00\r\n");
  EXPECT_TRUE(lines::updateallreleaseweights());  // queues 2000
  ASSERT_TRUE(platform::fileexists(lines::jobweightqueuepath()));
  ASSERT_TRUE(platform::deletefile(store::jobfilelockpath()));

  // A line is added to J200-1 and saved: its release now weighs 1500, the job 2300.
  std::vector<store::releaserecord> rels(2);
  ASSERT_TRUE(store::readreleasefile("J200", rels));
  rels[1].lbstable[3][4] = 1500;
  rels[1].lbstable[20][4] = 1500;
  ASSERT_TRUE(store::writereleasefile("J200", rels));
  EXPECT_TRUE(lines::updateallreleaseweights());  // writes 2300, then applies the queue
  EXPECT_EQ(jobinfile("J200").lbstable[3][4], 2300);
  EXPECT_EQ(jobinfile("J200").lbstable[20][4], 2300);
  EXPECT_FALSE(platform::fileexists(lines::jobweightqueuepath()));

  // A queued edit of the jobs screen carries the table of its moment too: applied by the next
  // roll-up, its other fields go in and the table stays the sum of the releases.
  store::jobrecord queued = jobinfile("J200");
  queued.customer = core::padright("QUEUED", 25);
  queued.lbstable[3][4] = 286;
  ASSERT_TRUE(store::queuejobupdate(queued, true));
  EXPECT_TRUE(lines::updateallreleaseweights());
  EXPECT_EQ(core::trimvariant(jobinfile("J200").customer), "QUEUED");
  EXPECT_EQ(jobinfile("J200").lbstable[3][4], 2300);
}

// One workstation queueing job weights while the holder applies the queue at the same moment:
// no queued job is lost, so each ends with the sum of its releases.
TEST_F(rollup, weightsqueuedwhiletheholderappliesthemareallstored) {
  platform::diskflushes(false);
  store::datafilehooks.waitseconds = [](double) {};
  const int count = 120;
  std::vector<store::jobrecord> jobs(static_cast<std::size_t>(count) + 1);
  for (int k = 1; k <= count; ++k) {
    const std::string number = "W" + std::to_string(k);
    jobs[static_cast<std::size_t>(k)].jobnumber = core::padright(number, 8);
    jobs[static_cast<std::size_t>(k)].jobname = core::padright("JOB", 25);
    std::vector<store::releaserecord> rels(2);
    rels[1].releasenumber = core::padright(number + "-1", 12);
    rels[1].lbstable[3][4] = 100 + k;
    ASSERT_TRUE(store::writereleasefile(number, rels));
  }
  ASSERT_TRUE(store::writejobfile(jobs));
  auto queuer = [&] {
    int failed = 0;
    for (int k = 1; k <= count; ++k) {
      store::jobrecord j = jobs[static_cast<std::size_t>(k)];
      j.lbstable[3][4] = 100 + k;
      if (!lines::queuejobweighttable(j)) ++failed;
    }
    return failed;
  };
  auto holder = [&] {
    int failed = 0;
    for (int i = 0; i < count; ++i) {
      bool applied = false;
      if (!lines::applyjobweightqueue(applied)) ++failed;
    }
    return failed;
  };
  EXPECT_EQ(testsupport::atonce({queuer, holder}), (std::vector<int>{0, 0}));
  bool applied = false;
  ASSERT_TRUE(lines::applyjobweightqueue(applied));
  int lost = 0;
  for (int k = 1; k <= count; ++k) lost += jobinfile("W" + std::to_string(k)).lbstable[3][4] != 100 + k;
  EXPECT_EQ(lost, 0);
  platform::diskflushes(true);
}

// Two workstations rolling up jobs of one jobs file at the same moment (the table written into
// the record as the file holds it), back to back: every job's table that was reported stored
// is in the file.
TEST_F(rollup, tworollupsatonceloseneithertable) {
  platform::diskflushes(false);
  store::datafilehooks.waitseconds = [](double) {};
  settings::gs.ismultiuser = 0;
  lines::lg.curjobline = 0;  // not the jobs screen's line: the record is found in the file
  const int count = 60;
  std::vector<store::jobrecord> jobs(1);
  for (const char who : {'A', 'B'})
    for (int k = 1; k <= count; ++k) {
      store::jobrecord j;
      j.jobnumber = core::padright(std::string(1, who) + std::to_string(k), 8);
      j.jobname = core::padright("JOB", 25);
      jobs.push_back(j);
    }
  ASSERT_TRUE(store::writejobfile(jobs));
  auto copy = [&](char who) {
    return [&, who] {
      ::setenv("HOSTNAME", who == 'A' ? "ws-A" : "ws-B", 1);
      int stored = 0;
      for (int k = 1; k <= count; ++k) {
        store::stg.curjob.jobnumber = core::padright(std::string(1, who) + std::to_string(k), 8);
        std::vector<store::releaserecord> rels(2);
        rels[1].lbstable[3][4] = 100 + k;
        if (lines::updateallreleaseweights(&rels)) ++stored;
      }
      return stored;
    };
  };
  const std::vector<int> stored = testsupport::atonce({copy('A'), copy('B')});
  int a = 0, b = 0;
  for (int k = 1; k <= count; ++k) {
    a += jobinfile("A" + std::to_string(k)).lbstable[3][4] == 100 + k;
    b += jobinfile("B" + std::to_string(k)).lbstable[3][4] == 100 + k;
  }
  EXPECT_EQ(a, stored[0]);
  EXPECT_EQ(b, stored[1]);
  EXPECT_GE(stored[0], 1);
  EXPECT_GE(stored[1], 1);
  platform::diskflushes(true);
}

// A box the database copy raises while the queue is applied to the jobs file, or while the
// roll-up writes it, comes once the jobs file's locks are given back.
TEST_F(rollup, adatabaseboxinarollupcomesafteritslocks) {
  testsupport::scripteddialogs dialogs;
  settings::gs.isedbdualwrite = -1;
  settings::gs.isedbreadfromflatfiles = -1;
  store::storehooks.isedbon = [] { return true; };
  store::storehooks.edbputjobs = [](const std::vector<store::jobrecord>&) {
    platform::msgbox("The database could not be reached: test", platform::okonly, "Database Not Reached");
    return false;
  };
  lines::lg.curjobline = 0;
  testsupport::watchboxes watch({store::jobfilepath("C:"), lines::jobweightqueuepath()});
  ASSERT_TRUE(lines::queuejobweighttable(store::stg.curjob));
  dialogs->expectmsgbox("The database could not be reached: test");
  bool applied = false;
  EXPECT_TRUE(lines::applyjobweightqueue(applied));
  EXPECT_TRUE(applied);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  dialogs->expectmsgbox("The database could not be reached: test");
  EXPECT_TRUE(lines::updateallreleaseweights());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(jobinfile("J200").lbstable[3][4], 2000);
  EXPECT_TRUE(watch.watch->seen.empty()) << watch.watch->seen.front();
}

}  // namespace
