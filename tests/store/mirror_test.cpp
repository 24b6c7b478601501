// The database switch of the setup without a database mirror: the record files still count.
#include "store/mirror.h"

#include <gtest/gtest.h>

#include "settings/parms.h"
#include "data/settingsstate.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

// Checks that bar lists, jobs and releases survive a write and a read through the record files
// while the database setting is on but no database hook is installed, and what changes once hooks
// are. SetUp turns the setting on and fills the current job and release, then each test calls the
// store functions directly and looks at the files or the returned lists. Settings, hooks and the
// current job are globals shared by the tests, so a value set in one can reach the next.
class databaseswitch : public ::testing::Test {
 protected:
  void SetUp() override {
    store::datafilehooks.waitseconds = [](double) {};
    // As the program installs it: the mirror is "on" whenever the setup says so.
    store::storehooks.isedbon = [] { return settings::isedbon(); };
    gs.isedbusing = -1;
    // writebarlistfile is given only a path and lines, so the job number in the file's header
    // comes from this global state.
    store::stg.curjob.jobnumber = "1234";
    store::stg.currelease.releasenumber = "1234-5";
  }
  testsupport::tempdrive drive;
};

TEST_F(databaseswitch, BarListSavedAndReadFromTheFile) {
  std::vector<store::barline> v(3);
  v[1].mark = "A1";
  v[2].mark = "B2";
  const std::string path = "C:\\TRILK97\\DATA\\BARLISTS\\1234-5.DAT";
  ASSERT_TRUE(store::writebarlistfile(path, v).ok);
  // Element 0 is a placeholder and is not stored: three elements give two line records after the
  // fixed 3000 bytes.
  ASSERT_EQ(drive.read(path).size(), 3000u + 2 * store::barlinesize);
  // Starts one element short of what was saved, so a size of 3 shows that the reader grew the list
  // to fit the file.
  std::vector<store::barline> back(2);
  ASSERT_TRUE(store::readbarlistlines("1234-5.DAT", back).ok);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].mark.substr(0, 2), "B2");
  // Cleared so that the 1234 found below can only have come from the file's header.
  store::stg.curjob = {};
  std::vector<store::barline> withheader(2);
  ASSERT_TRUE(store::readbarlistwithheader("1234-5.DAT", withheader).ok);
  EXPECT_EQ(store::stg.curjob.jobnumber.substr(0, 4), "1234");
}

TEST_F(databaseswitch, JobsAndReleasesSavedAndReadFromTheFiles) {
  std::vector<store::jobrecord> jobs(3);
  jobs[1].jobnumber = "1234";
  jobs[2].jobnumber = "77";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<store::jobrecord> back(2);
  ASSERT_TRUE(store::readjobfile(back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].jobnumber.substr(0, 2), "77");

  std::vector<store::releaserecord> rels(2);
  rels[1].releasenumber = "1234-5";
  ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
  std::vector<store::releaserecord> relsback(2);
  ASSERT_TRUE(store::readreleasefile("1234", relsback).ok);
  ASSERT_EQ(relsback.size(), 2u);
  EXPECT_EQ(relsback[1].releasenumber.substr(0, 6), "1234-5");
}

TEST_F(databaseswitch, MirrorInstalledTakesTheWriteInstead) {
  int puts = 0;
  store::storehooks.edbputjobs = [&](const std::vector<store::jobrecord>&) {
    ++puts;
    // True for the first call only, so one hook plays both a database that takes the list and one
    // that refuses it.
    return puts == 1;  // the second write is refused
  };
  std::vector<store::jobrecord> jobs(2);
  jobs[1].jobnumber = "1";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  EXPECT_EQ(puts, 1);
  EXPECT_FALSE(platform::fileexists(store::jobfilepath("C:")));
  // A list the database did not take is no saved list.
  const platform::fileresult refused = store::writejobfile(jobs);
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("was not saved"), std::string::npos) << refused.error;
}

// A database that gave no jobs or releases is no empty list: the files are read where dual
// write keeps them, otherwise the read fails.
TEST_F(databaseswitch, JobsAndReleasesTheDatabaseDidNotGiveAreNoEmptyLists) {
  std::vector<store::jobrecord> jobs(2);
  jobs[1].jobnumber = "1234";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<store::releaserecord> rels(2);
  rels[1].releasenumber = "1234-5";
  ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
  store::storehooks.edbgetjobs = [](std::vector<store::jobrecord>&) { return false; };
  store::storehooks.edbgetreleases = [](const std::string&, std::vector<store::releaserecord>&) { return false; };
  // -1 is dual write on, 0 is off.
  for (settings::flag dual : {settings::flag{-1}, settings::flag{0}}) {
    gs.isedbdualwrite = dual;
    // One placeholder goes in: with dual write the file's record makes it 2, without it the failed
    // read leaves the size at 1.
    std::vector<store::jobrecord> jobsback(1);
    EXPECT_EQ(store::readjobfile(jobsback), dual != 0);
    EXPECT_EQ(jobsback.size(), dual ? 2u : 1u);
    std::vector<store::releaserecord> relsback(1);
    const platform::fileresult r = store::readreleasefile("1234", relsback);
    EXPECT_EQ(r.ok, dual != 0) << r.error;
    EXPECT_EQ(relsback.size(), dual ? 2u : 1u);
  }
  // The hooks outlive this test, so they are taken out again.
  store::storehooks.edbgetjobs = nullptr;
  store::storehooks.edbgetreleases = nullptr;
  gs.isedbdualwrite = 0;
}

TEST_F(databaseswitch, IgnoredSettingSaidOnceAndOnlyWithoutAMirror) {
  testsupport::scripteddialogs d;
  d->expectmsgbox("The setting is ignored");
  EXPECT_TRUE(store::databasesettingignoredmessage());
  // No second box is scripted, and the false return shows the message is not repeated.
  EXPECT_FALSE(store::databasesettingignoredmessage());
  EXPECT_TRUE(d->done()) << d->transcripttext();

  // Without this reset, the last check could be false merely because the message had already been
  // given.
  store::resetdatabasesettingignoredmessage();
  store::storehooks.edbgetjobs = [](std::vector<store::jobrecord>&) { return true; };
  // A single read hook is enough to count as a mirror, which leaves nothing to say.
  EXPECT_EQ(store::databasesettingignoredtext(), "");
  store::storehooks.edbgetjobs = nullptr;
  // No mirror again, but the setting is now off, so nothing is being ignored.
  gs.isedbusing = 0;
  EXPECT_FALSE(store::databasesettingignoredmessage());
}

}  // namespace
