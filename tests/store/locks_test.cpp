#include "store/locks.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

class locks : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    store::dfhooks.waitseconds = [](double) {};
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
  testsupport::tempdrive drive;
};

TEST_F(locks, PathsByMode) {
  EXPECT_EQ(store::jobfilelockpath(), "C:\\TRILK97\\DATA\\JOBMAS.LOC");
  EXPECT_EQ(store::joblockpath(" 77 "), "C:\\TRILK97\\DATA\\REL\\77.LOC");
  gs.isestimatingmode = -1;
  EXPECT_EQ(store::jobfilelockpath(), "C:\\TRILK97\\DATA\\EJOBMAS.LOC");
  EXPECT_EQ(store::joblockpath("77"), "C:\\TRILK97\\DATA\\ESTIMATE\\77.LOC");
}

TEST_F(locks, TakeNamesTheHolderAndASecondTakeIsRefused) {
  store::lockresult first = store::setjoblock(true, "1234");
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_TRUE(store::joblocked("1234"));
  store::lockresult second = store::setjoblock(true, "1234 ");
  EXPECT_FALSE(second.ok);
  EXPECT_TRUE(second.heldbyother);
  EXPECT_EQ(second.holder, store::thisworkstation());
  EXPECT_FALSE(second.since.empty());
  EXPECT_NE(store::lockbusymessage(second.holder, second.since).find(store::thisworkstation()), std::string::npos);

  EXPECT_TRUE(store::setjoblock(false, "1234").ok);
  EXPECT_FALSE(store::joblocked("1234"));
  EXPECT_TRUE(store::setjoblock(false, "1234").ok) << "clearing a missing lock changes nothing";

  // A lock made from the site's template names nobody.
  drive.write(store::joblockpath("55"), "site lock template text that runs on for a while\r\n");
  store::lockresult byold = store::setjoblock(true, "55");
  EXPECT_TRUE(byold.heldbyother);
  EXPECT_EQ(byold.holder, "");
  EXPECT_EQ(store::lockbusymessage("", ""), "Job File is Being Used by Someone Else - Please Try Later");
}

TEST_F(locks, JobsFileLockTellsWhoHoldsIt) {
  std::string holder, since;
  EXPECT_FALSE(store::jobfilelocked(holder, since));
  ASSERT_TRUE(store::setjobfilelock(true).ok);
  EXPECT_TRUE(store::jobfilelocked(holder, since));
  EXPECT_EQ(holder, store::thisworkstation());
  EXPECT_FALSE(store::setjobfilelock(true).ok);
  ASSERT_TRUE(store::setjobfilelock(false).ok);
  EXPECT_FALSE(store::jobfilelocked(holder, since));
}

// Two workstations taking the same free lock at the same moment: exactly one gets it.
TEST_F(locks, RacingTakesHaveExactlyOneWinner) {
  for (int round = 0; round < 100; ++round) {
    const std::string job = "R" + std::to_string(round);
    std::atomic<bool> go{false};
    store::lockresult a, b;
    std::thread t1([&] {
      while (!go) {
      }
      a = store::setjoblock(true, job);
    });
    std::thread t2([&] {
      while (!go) {
      }
      b = store::setjoblock(true, job);
    });
    go = true;
    t1.join();
    t2.join();
    ASSERT_NE(a.ok, b.ok) << "round " << round;
    EXPECT_TRUE(a.ok ? b.heldbyother : a.heldbyother);
  }
}

TEST_F(locks, UnsafeJobNumberTakesNoLock) {
  store::lockresult r = store::setjoblock(true, "..\\..\\SYSTEM\\X");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_FALSE(store::joblocked("..\\..\\SYSTEM\\X"));
}

TEST_F(locks, OneTimeCleanupDeletesEveryLockAndTurnsItselfOff) {
  gs.parmslines[1] = std::string(40, ' ') + "X";
  gs.parmslines[73] = std::string(40, ' ') + "Y";
  gs.parmslines[74] = std::string(40, ' ') + "YES";
  gs.ismultiuser = -1;
  gs.parmsline74 = -1;
  ASSERT_TRUE(store::setjobfilelock(true).ok);
  ASSERT_TRUE(store::setjoblock(true, "1").ok);
  gs.isestimatingmode = -1;
  ASSERT_TRUE(store::setjobfilelock(true).ok);
  ASSERT_TRUE(store::setjoblock(true, "2").ok);
  store::clearallfilelocks();
  EXPECT_EQ(gs.isestimatingmode, -1) << "the mode is put back";
  EXPECT_EQ(gs.parmslines[74].substr(40), "NES");
  EXPECT_FALSE(gs.parmsline74);
  for (const char* p : {"C:\\TRILK97\\DATA\\JOBMAS.LOC", "C:\\TRILK97\\DATA\\EJOBMAS.LOC",
                        "C:\\TRILK97\\DATA\\REL\\1.LOC", "C:\\TRILK97\\DATA\\ESTIMATE\\2.LOC"})
    EXPECT_FALSE(platform::fileexists(p)) << p;

  // Without line 73 nothing is touched.
  settings::resetsettings();
  gs.parmsline74 = -1;
  ASSERT_TRUE(store::setjoblock(true, "3").ok);
  store::clearallfilelocks();
  EXPECT_TRUE(store::joblocked("3"));
}

}  // namespace
