#include "store/jobsfile.h"

#include <cstring>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;
using store::jobrecord;

const std::string jobmas = "C:\\TRILK97\\DATA\\JOBMAS.TXT";
const std::string update = "C:\\TRILK97\\DATA\\JOBMAS.UPD";

std::int16_t i16at(const std::string& b, std::size_t off) {
  std::int16_t v = 0;
  std::memcpy(&v, b.data() + off, 2);
  return v;
}

// The bytes with every whole record's completeness marks cleared, as a whole read hands them
// over with its jobs.
std::string markscleared(std::string b) {
  for (std::size_t at = 0; at + 1000 <= b.size(); at += 1000) std::memset(b.data() + at + 937, 0, 4);
  return b;
}

std::vector<jobrecord> jobs(std::initializer_list<const char*> numbers) {
  std::vector<jobrecord> v(1);
  for (const char* n : numbers) {
    jobrecord j;
    if (*n) {
      j.jobnumber = n;
      j.jobname = std::string("NAME ") + n;
    }
    v.push_back(j);
  }
  return v;
}

class jobsfile : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    store::datafilehooks.waitseconds = [this](double s) {
      waits.push_back(s);
      if (onwait) onwait(s);
    };
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  testsupport::tempdrive drive;
  std::vector<double> waits;
  std::function<void(double)> onwait;
};

TEST_F(jobsfile, CompleteWriteMarksFirstAndLastRecord) {
  auto v = jobs({"1", "2", "3", "4", "5"});
  ASSERT_TRUE(store::writejobfile(v).ok);
  const std::string b = drive.read(jobmas);
  ASSERT_EQ(b.size(), 5000u);
  EXPECT_EQ(i16at(b, 937), 2468);
  EXPECT_EQ(i16at(b, 939), 5);
  EXPECT_EQ(i16at(b, 4937), 2468);
  EXPECT_EQ(i16at(b, 4939), 5);
  EXPECT_EQ(i16at(b, 1937), 0);
  for (std::size_t i = 2; i <= 4; ++i) EXPECT_EQ(b.substr((i - 1) * 1000, 1000), store::packjobrecord(v[i]));

  std::vector<jobrecord> back(2);
  ASSERT_TRUE(store::readjobfile(back));
  ASSERT_EQ(back.size(), 6u);
  for (std::size_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(back[i].writemarker, 0);
    EXPECT_EQ(back[i].recordcount, 0);
    EXPECT_EQ(back[i].jobnumber.substr(0, 1), std::to_string(i));
  }
}

// A long file: every record must come back from its own bytes, and a last record the file cuts
// short is no record.
TEST_F(jobsfile, LongFileReadsEveryRecordFromItsOwnBytes) {
  constexpr std::size_t count = 3000;
  std::vector<jobrecord> v(count + 1);
  for (std::size_t i = 1; i <= count; ++i) {
    v[i].jobnumber = std::to_string(10000 + i);
    v[i].jobname = "JOB " + std::to_string(i);
    v[i].lbstable[20][1] = static_cast<std::int32_t>(i * 7);
  }
  ASSERT_TRUE(store::writejobfile(v).ok);
  std::string b = drive.read(jobmas);
  ASSERT_EQ(b.size(), count * 1000);
  {
    std::vector<jobrecord> whole;
    std::string wholebytes;
    ASSERT_TRUE(store::readjobfile(whole, wholebytes));
    EXPECT_EQ(wholebytes, markscleared(b));
    ASSERT_EQ(whole.size(), count + 1);
    for (std::size_t i = 1; i <= count; ++i) {
      ASSERT_EQ(whole[i].jobnumber.substr(0, 5), std::to_string(10000 + i)) << i;
      ASSERT_EQ(whole[i].lbstable[20][1], static_cast<std::int32_t>(i * 7)) << i;
      ASSERT_EQ(whole[i].recordcount, 0) << i;  // the marks are cleared once the read is whole
    }
  }
  // Another workstation's file, its last record cut after the job number and name, and no
  // count in record 1 to wait for.
  b.resize((count - 1) * 1000 + 33);
  b[939] = b[940] = '\0';
  drive.write(jobmas, b);
  std::vector<jobrecord> back;
  std::string bytes;
  ASSERT_TRUE(store::readjobfile(back, bytes));
  EXPECT_EQ(bytes, markscleared(b));
  ASSERT_EQ(back.size(), count);
  for (std::size_t i = 1; i < count; ++i) {
    ASSERT_EQ(back[i].jobnumber.substr(0, 5), std::to_string(10000 + i)) << i;
    ASSERT_EQ(back[i].lbstable[20][1], static_cast<std::int32_t>(i * 7)) << i;
    back[i].writemarker = i16at(b, (i - 1) * 1000 + 937);  // the read clears the marks
    back[i].recordcount = i16at(b, (i - 1) * 1000 + 939);
    ASSERT_EQ(store::packjobrecord(back[i]), b.substr((i - 1) * 1000, 1000)) << i;
  }
}

// Every byte of a record lands in its own field, as the records' own unpacking places it, and
// the bytes handed over are the jobs as read, packed: a plain read clears the marks in both, a
// mode whose files another program keeps leaves them in both.
TEST_F(jobsfile, EveryFieldReadFromItsOwnBytes) {
  constexpr std::size_t count = 40;
  std::string file;
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < count * 1000; ++i) {
    seed = seed * 1103515245u + 12345u;
    file += static_cast<char>(seed >> 16);
  }
  file[937] = file[938] = 0;  // record 1 claims no count: nothing to wait for
  for (const bool plain : {true, false}) {
    SCOPED_TRACE(plain ? "plain" : "variant");
    gs.isvariant101 = plain ? 0 : -1;
    drive.write(jobmas, file);
    std::vector<jobrecord> back;
    std::string bytes;
    ASSERT_TRUE(store::readjobfile(back, bytes));
    ASSERT_EQ(back.size(), count + 1);
    EXPECT_EQ(bytes, plain ? markscleared(file) : file);
    for (std::size_t i = 1; i <= count; ++i) {
      jobrecord expected = store::unpackjobrecord(file, (i - 1) * 1000);
      if (plain) expected.writemarker = expected.recordcount = 0;
      ASSERT_EQ(store::packjobrecord(back[i]), store::packjobrecord(expected)) << i;
      ASSERT_EQ(store::packjobrecord(back[i]), bytes.substr((i - 1) * 1000, 1000)) << i;
      ASSERT_EQ(back[i].lbstable, expected.lbstable) << i;  // row 0 and class 0 stay cleared
      ASSERT_EQ(back[i].enotes[0], expected.enotes[0]) << i;
    }
  }
}

TEST_F(jobsfile, FewerRecordsNeverShortenTheFile) {
  auto five = jobs({"1", "2", "3", "4", "5"});
  ASSERT_TRUE(store::writejobfile(five).ok);
  auto three = jobs({"A", "B", "C"});
  ASSERT_TRUE(store::writejobfile(three).ok);
  EXPECT_EQ(three.size(), 6u);
  const std::string b = drive.read(jobmas);
  ASSERT_EQ(b.size(), 5000u);
  EXPECT_EQ(i16at(b, 939), 3);
  EXPECT_EQ(i16at(b, 2939), 3);
  EXPECT_EQ(b.substr(3000), std::string(2000, '\0')) << "records 4 and 5 written cleared";
}

// Record 1 claims n records, the file holds n - 1 and record n is not yet marked: another
// workstation is rewriting it. The reader waits and reads again until the file is whole (a
// file that reads the same twice is not being rewritten: the reader then gives up). A long
// file is read the same way: the pauses and the list are the same.
TEST_F(jobsfile, TornFileIsReadAgainUntilWhole) {
  for (const std::size_t n : {std::size_t{7}, std::size_t{1500}}) {
    std::string whole;
    for (std::size_t i = 1; i <= n; ++i) {
      jobrecord r;
      r.jobnumber = std::to_string(i);
      r.jobname = "NAME " + std::to_string(i);
      if (i == 1 || i == n) {
        r.writemarker = 2468;
        r.recordcount = static_cast<std::int16_t>(n);
      }
      whole += store::packjobrecord(r);
    }
    drive.write(jobmas, whole.substr(0, (n - 1) * 1000));
    int longwaits = 0;
    waits.clear();
    onwait = [&](double s) {
      if (s == 0.05 && ++longwaits == 1) drive.write(jobmas, whole);  // the other writer finishes
    };
    std::vector<jobrecord> back(2);
    std::string bytes;
    ASSERT_TRUE(store::readjobfile(back, bytes)) << n;
    ASSERT_EQ(back.size(), n + 1) << n;
    EXPECT_EQ(bytes, markscleared(whole)) << n;
    for (std::size_t i = 1; i <= n; ++i) {
      ASSERT_EQ(back[i].jobnumber.substr(0, std::to_string(i).size()), std::to_string(i)) << n << " " << i;
      ASSERT_EQ(back[i].recordcount, 0) << n << " " << i;  // the marks are cleared once whole
    }
    EXPECT_EQ(longwaits, 1) << n;
    // Record counts, the read, another wait; the counts again, the read that is whole.
    const std::vector<double> asked = {0.01, 0.01, 0.01, 0.01, 0.05, 0.01, 0.01, 0.01, 0.01};
    EXPECT_EQ(waits, asked) << n;
  }
}

TEST_F(jobsfile, FileThatStaysTornIsReportedAndBlocksTheUpdateMerge) {
  jobrecord first;
  first.jobnumber = "12";
  first.writemarker = 2468;
  first.recordcount = 7;
  drive.write(jobmas, store::packjobrecord(first) + std::string(5000, '\0'));
  const std::string before = drive.read(jobmas);
  std::vector<jobrecord> back(2);
  EXPECT_FALSE(store::readjobfile(back));

  jobrecord pending;
  pending.jobnumber = "12";
  pending.jobname = "CHANGED";
  ASSERT_TRUE(store::queuejobupdate(pending, true).ok);
  bool applied = false;
  EXPECT_FALSE(store::applyjobupdatefile(true, applied).ok);
  EXPECT_FALSE(applied);
  EXPECT_EQ(drive.read(jobmas), before) << "no write after a failed read";
  EXPECT_TRUE(platform::fileexists(update)) << "the pending update is kept";
}

TEST_F(jobsfile, MissingJobsFileAsksWhetherToQuit) {
  testsupport::scripteddialogs d;
  d->expectmsgbox("Your JobMaster File is not available", platform::resno);
  auto v = jobs({"1"});
  v[1].writemarker = 2468;
  EXPECT_FALSE(store::readjobfile(v));
  EXPECT_EQ(v[1].writemarker, 0);
  EXPECT_EQ(v.size(), 2u);
  EXPECT_TRUE(d->done()) << d->transcripttext();

  // Another drive without the file: no question.
  EXPECT_FALSE(store::readjobfilefromdrive(v, "D:"));
}

TEST_F(jobsfile, FirstReadOfTheDayKeepsABackup) {
  auto v = jobs({"1", "2"});
  ASSERT_TRUE(store::writejobfile(v).ok);
  ASSERT_TRUE(platform::setfilemodified(jobmas, {2020, 1, 2, 12, 0, 0}).ok);
  std::vector<jobrecord> back(2);
  ASSERT_TRUE(store::readjobfile(back));
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\DATA\\JOBMAS.BAK"));
  EXPECT_EQ(drive.read("C:\\TRILK97\\DATA\\JOBMAS.BAK"), drive.read(jobmas));
}

// .BAK holds the file as it was at the first read on a day on which it had not been written;
// .bac is made once and renewed when the file has become more than a day newer than it.
TEST_F(jobsfile, BackupsFollowTheWriteDates) {
  const std::string bak = "C:\\TRILK97\\DATA\\JOBMAS.BAK", bac = "C:\\TRILK97\\DATA\\JOBMAS.bac";
  auto v = jobs({"1"});
  ASSERT_TRUE(store::writejobfile(v).ok);
  std::vector<jobrecord> back(2);
  ASSERT_TRUE(store::readjobfile(back));
  EXPECT_FALSE(platform::fileexists(bak)) << "written today: no daily backup";
  ASSERT_TRUE(platform::fileexists(bac)) << "the first .bac is made at once";

  const std::string yesterdays = drive.read(jobmas);
  ASSERT_TRUE(platform::setfilemodified(jobmas, {2020, 1, 10, 12, 0, 0}).ok);
  ASSERT_TRUE(platform::setfilemodified(bac, {2020, 1, 9, 12, 0, 0}).ok);
  ASSERT_TRUE(store::readjobfile(back));
  EXPECT_EQ(drive.read(bak), yesterdays);
  v = jobs({"1", "2"});
  ASSERT_TRUE(store::writejobfile(v).ok);
  ASSERT_TRUE(platform::setfilemodified(bac, {2020, 1, 9, 12, 0, 0}).ok);
  ASSERT_TRUE(store::readjobfile(back));
  EXPECT_EQ(drive.read(bak), yesterdays) << "written in between: the day's backup stays";
  EXPECT_EQ(drive.read(bac), drive.read(jobmas)) << "more than a day newer: .bac renewed";

  // The modes that keep their files elsewhere make no backups, unless line 531 asks for them.
  EXPECT_TRUE(platform::deletefile(bak));
  ASSERT_TRUE(platform::setfilemodified(jobmas, {2020, 1, 10, 12, 0, 0}).ok);
  gs.isvariant101 = -1;
  ASSERT_TRUE(store::readjobfile(back));
  EXPECT_FALSE(platform::fileexists(bak));
  gs.parmsline531 = -1;
  ASSERT_TRUE(store::readjobfile(back));
  EXPECT_TRUE(platform::fileexists(bak));
}

TEST_F(jobsfile, QueuedUpdatesMergeInOrderAndTheQueueGoes) {
  auto v = jobs({"11", "12", "13"});
  ASSERT_TRUE(store::writejobfile(v).ok);
  jobrecord a = v[2], b = v[2], stranger;
  a.lbstable[20][1] = 100;
  b.lbstable[20][1] = 200;
  stranger.jobnumber = "99";
  ASSERT_TRUE(store::queuejobupdate(a, true).ok);
  ASSERT_TRUE(store::queuejobupdate(stranger, true).ok);
  ASSERT_TRUE(store::queuejobupdate(b, true).ok);
  EXPECT_EQ(drive.read(update),
            store::packjobrecord(a) + store::packjobrecord(stranger) + store::packjobrecord(b));
  bool applied = false;
  ASSERT_TRUE(store::applyjobupdatefile(true, applied).ok);
  EXPECT_TRUE(applied);
  EXPECT_FALSE(platform::fileexists(update));
  std::vector<jobrecord> back(2);
  ASSERT_TRUE(store::readjobfile(back));
  ASSERT_EQ(back.size(), 4u) << "the job not in the file is dropped";
  EXPECT_EQ(back[2].lbstable[20][1], 200);
}

TEST_F(jobsfile, WeightTableWrittenInPlaceOnlyForTheSameJob) {
  auto v = jobs({"11", "12", "13", "14"});
  ASSERT_TRUE(store::writejobfile(v).ok);
  jobrecord j = v[4];
  j.lbstable[3][2] = 77;
  jobrecord other = j;
  other.jobname = "SOMETHING ELSE";
  EXPECT_FALSE(store::writejobweighttable(other, 4));
  EXPECT_FALSE(store::writejobweighttable(j, 9));
  EXPECT_TRUE(store::writejobweighttable(j, 4));
  std::vector<jobrecord> back(2);
  ASSERT_TRUE(store::readjobfile(back));
  EXPECT_EQ(back[4].lbstable[3][2], 77);
  EXPECT_EQ(back[3].lbstable[3][2], 0);
}

TEST_F(jobsfile, DuplicatesAndEmptySlotsRemoved) {
  auto v = jobs({"A", "", "a", "B", ""});
  store::removeduplicatejobs(v);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].jobnumber.substr(0, 1), "A");
  EXPECT_EQ(v[2].jobnumber.substr(0, 1), "B");
  auto none = jobs({"", ""});
  store::removeduplicatejobs(none);
  EXPECT_EQ(none.size(), 3u);
}

TEST_F(jobsfile, EstimatingModeUsesItsOwnFile) {
  gs.isestimatingmode = -1;
  auto v = jobs({"E1"});
  ASSERT_TRUE(store::writejobfile(v).ok);
  EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\DATA\\EJOBMAS.TXT"));
  EXPECT_EQ(store::jobupdatefilepath(false), "C:\\TRILK97\\DATA\\EJOBMAS.UPD");
}

}  // namespace
