// A job change queued while another workstation holds the jobs file, applied later over the
// file as it stands: only the fields the change made go in, and what was saved in the others
// since the change was queued stays.
#include <gtest/gtest.h>

#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/files.h"
#include "store/datafile.h"
#include "store/jobsfile.h"
#include "support/tempdrive.h"

namespace {

using store::jobrecord;

template <class T>
std::string text(const T& field) {
  return core::trimvariant(field.str());
}

jobrecord job(const char* number, const char* contractor, const char* phone) {
  jobrecord j;
  j.jobnumber = number;
  j.jobname = std::string("NAME ") + number;
  j.customer = contractor;
  j.phoneno = phone;
  return j;
}

class jobupdates : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    store::datafilehooks.waitseconds = [](double) {};
    std::vector<jobrecord> file{jobrecord{}, job("4711", "Acme", "111"), job("4720", "Best", "222")};
    ASSERT_TRUE(store::writejobfile(file).ok);
  }
  void TearDown() override { testsupport::resetglobals(); }
  static std::vector<jobrecord> onfile() {
    std::vector<jobrecord> jobs(2);
    EXPECT_TRUE(store::readjobfile(jobs));
    return jobs;
  }
  // The other workstation saves the jobs file: a new contractor and a weight for 4711.
  static void holdersaves() {
    std::vector<jobrecord> jobs = onfile();
    jobs[1].customer = "Acme2";
    jobs[1].lbstable[5][1] = 293;
    ASSERT_TRUE(store::writejobfile(jobs).ok);
  }
  testsupport::tempdrive drive;
};

TEST_F(jobupdates, aChangeQueuedWithItsBaseLaysOnlyItsFieldsOverTheFileAsItStands) {
  const std::vector<jobrecord> read = onfile();
  jobrecord changed = read[1];
  changed.phoneno = "999";
  changed.enotes[3] = "call first";
  ASSERT_TRUE(store::queuejobupdate(changed, true, &read[1]).ok);
  holdersaves();

  bool applied = false;
  ASSERT_TRUE(store::applyjobupdatefile(true, applied).ok);
  EXPECT_TRUE(applied);
  const std::vector<jobrecord> after = onfile();
  EXPECT_EQ(text(after[1].phoneno), "999");
  EXPECT_EQ(text(after[1].enotes[3]), "call first");
  EXPECT_EQ(text(after[1].customer), "Acme2");  // the holder's edit stands
  EXPECT_EQ(after[1].lbstable[5][1], 293);                      // and its weight
  EXPECT_EQ(text(after[2].customer), "Best");
  EXPECT_FALSE(platform::fileexists(store::jobupdatefilepath(true)));

  // A reader that knows no base mark takes the records in order: the change is the last.
  std::vector<jobrecord> records(2);
  bool found = false;
  ASSERT_TRUE(store::queuejobupdate(changed, true, &read[1]).ok);
  ASSERT_TRUE(store::readjobupdatefile(records, true, found, true).ok);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(store::isjobupdatebase(records[1]));
  EXPECT_EQ(store::packjobrecord(records[2]), store::packjobrecord(changed));
}

TEST_F(jobupdates, aRenumberingFindsItsJobByTheOldNumberAndUnmarkedRecordsStillReplaceWhole) {
  const std::vector<jobrecord> read = onfile();
  jobrecord renumbered = read[1];
  renumbered.jobnumber = "4712";
  ASSERT_TRUE(store::queuejobupdate(renumbered, true, &read[1]).ok);
  jobrecord whole = job("4720", "Other", "333");  // queued as a record alone
  ASSERT_TRUE(store::queuejobupdate(whole, true).ok);
  holdersaves();

  bool applied = false;
  ASSERT_TRUE(store::applyjobupdatefile(true, applied).ok);
  const std::vector<jobrecord> after = onfile();
  EXPECT_EQ(text(after[1].jobnumber), "4712");
  EXPECT_EQ(text(after[1].customer), "Acme2");
  EXPECT_EQ(store::packjobrecord(after[2]), store::packjobrecord(whole));
}

TEST_F(jobupdates, aChangeThatChangesNothingOnTheFileIsNotApplied) {
  const std::vector<jobrecord> read = onfile();
  ASSERT_TRUE(store::queuejobupdate(read[1], true, &read[1]).ok);
  holdersaves();
  bool applied = false;
  ASSERT_TRUE(store::applyjobupdatefile(true, applied).ok);
  EXPECT_FALSE(applied);
  EXPECT_EQ(text(onfile()[1].customer), "Acme2");
}

TEST_F(jobupdates, theFieldsOnEitherSideOfTheCompletenessMarksAreTakenAndTheMarksAreNot) {
  jobrecord target = job("4711", "Acme", "111"), base = target, changed = target;
  target.writemarker = 2468;
  target.recordcount = 2;
  changed.writemarker = 11;
  changed.recordcount = 12;
  changed.companyindex = 7;
  changed.jobcolor = "RED";
  const jobrecord out = store::laychangedjobfields(target, base, changed);
  EXPECT_EQ(out.writemarker, 2468);
  EXPECT_EQ(out.recordcount, 2);
  EXPECT_EQ(out.companyindex, 7);
  EXPECT_EQ(text(out.jobcolor), "RED");
}

}  // namespace
