#include "store/locks.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <vector>
#include <thread>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

class locks : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::resetglobals();
    store::datafilehooks.waitseconds = [](double) {};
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

// Two workstations (this process and a second one) taking the same free lock at the same
// moment: exactly one gets it.
TEST_F(locks, RacingTakesHaveExactlyOneWinner) {
  for (int round = 0; round < 100; ++round) {
    const std::string job = "R" + std::to_string(round);
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      char c = 0;
      ::close(go[1]);
      const bool read = ::read(go[0], &c, 1) == 1;
      const store::lockresult r = store::setjoblock(true, job);
      ::_exit(!read ? 3 : r.ok ? 0 : r.heldbyother ? 1 : 2);
    }
    ::close(go[0]);
    const char c = 'g';
    ASSERT_EQ(::write(go[1], &c, 1), 1);
    const store::lockresult mine = store::setjoblock(true, job);
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int theirs = WEXITSTATUS(status);
    ASSERT_LT(theirs, 2) << "round " << round << ": the other take failed outright";
    ASSERT_NE(mine.ok, theirs == 0) << "round " << round;
    if (!mine.ok) EXPECT_TRUE(mine.heldbyother) << mine.error;
  }
}

// Another workstation (a second process) takes and frees the lock without pause: a take refused
// in the moment it is freed names the holder, or takes the lock.
TEST_F(locks, ARefusalAsTheHolderFreesTheLockNamesTheHolderOrTakesIt) {
  constexpr int rounds = 3000;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int i = 0; i < rounds; ++i)
      if (store::setjoblock(true, "RACE").ok) (void)store::setjoblock(false, "RACE");
    ::_exit(0);
  }
  int refused = 0, nameless = 0;
  for (int i = 0; i < rounds; ++i) {
    const store::lockresult r = store::setjoblock(true, "RACE");
    if (r.ok) {
      EXPECT_TRUE(store::setjoblock(false, "RACE").ok);
    } else if (r.heldbyother) {
      ++refused;
      if (r.holder.empty()) ++nameless;
    } else {
      ADD_FAILURE() << r.error;
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(nameless, 0) << "of " << refused << " refusals";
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

// Quitting on a file error goes through the one installed ending, which frees exactly the locks
// this workstation took: the jobs-file lock and its job locks, not a lock another one holds.
TEST_F(locks, QuitOnAMissingJobsFileFreesThisWorkstationsLocks) {
  ASSERT_TRUE(store::setjobfilelock(true).ok);
  ASSERT_TRUE(store::setjoblock(true, "12").ok);
  ASSERT_TRUE(store::setjoblock(true, "13").ok);
  ASSERT_TRUE(store::setjoblock(false, "13").ok);
  drive.write(store::joblockpath("99"), "ben on other\r\n2024-01-01 10:00:00\r\n");
  int ended = 0;
  std::vector<std::string> failures{"not called"};
  store::datafilehooks.endprogram = [&] {
    ++ended;
    failures = store::releasethisworkstationlocks();
  };
  testsupport::scripteddialogs d;
  d->expectmsgbox("Quit TRILK 97?", platform::resyes);
  std::vector<store::jobrecord> jobs(2);
  EXPECT_FALSE(store::readjobfile(jobs)) << "a read ended by the quit never reads as done";
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(failures.empty());
  std::string holder, since;
  EXPECT_FALSE(store::jobfilelocked(holder, since));
  EXPECT_FALSE(store::joblocked("12"));
  EXPECT_TRUE(store::joblocked("99"));
}

TEST_F(locks, ReleaseLeavesALockTakenOverByAnotherWorkstation) {
  ASSERT_TRUE(store::setjoblock(true, "12").ok);
  // Cleared by the site's cleanup and taken by another workstation since.
  ASSERT_TRUE(platform::deletefile(store::joblockpath("12")).ok);
  drive.write(store::joblockpath("12"), "ben on other\r\n2024-01-01 10:00:00\r\n");
  EXPECT_TRUE(store::releasethisworkstationlocks().empty());
  EXPECT_TRUE(store::joblocked("12"));
}

TEST_F(locks, HolderOfALockFileNotYetWrittenIsAnotherWorkstation) {
  drive.write(store::joblockpath("12"), "");
  store::lockresult r = store::setjoblock(true, "12");
  EXPECT_TRUE(r.heldbyother);
  EXPECT_EQ(r.holder, "another workstation");
  EXPECT_NE(store::lockbusymessage(r.holder, r.since).find("In use by another workstation"), std::string::npos);
}

// Two copies of the program run by one user on one machine: the second is refused the lock
// the first holds, naming it, as another workstation would be; the lock of a copy that no
// longer runs, or of an older program that named no copy, is this workstation's own.
TEST_F(locks, ASecondCopyOnThisMachineIsRefusedNamingTheFirst) {
  const pid_t other = ::fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string first = store::thisworkstation() + " (process " + std::to_string(other) + ")";
  const std::string path = store::joblockpath("1234");
  drive.write(path, first + "\r\n2026-12-28 10:00:00\r\n");
  const store::lockresult refused = store::setjoblock(true, "1234");
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.heldbyother);
  EXPECT_EQ(refused.holder, first);
  EXPECT_NE(refused.holder, store::thisworkstation());
  EXPECT_NE(store::lockbusymessage(refused.holder, refused.since).find(first), std::string::npos);
  // Another workstation's lock names the workstation.
  drive.write(store::joblockpath("77"), "ben on other (process 12)\r\n2026-12-28 10:00:00\r\n");
  std::string elsewhere, when;
  store::readlockholder(store::joblockpath("77"), elsewhere, when);
  EXPECT_EQ(elsewhere, "ben on other");
  // Ending this copy frees only what this copy took.
  EXPECT_TRUE(store::releasethisworkstationlocks().empty());
  EXPECT_TRUE(platform::fileexists(path));

  ::kill(other, SIGKILL);
  ::waitpid(other, nullptr, 0);
  std::string holder, since;
  store::readlockholder(path, holder, since);
  EXPECT_EQ(holder, store::thisworkstation());  // that copy is gone: a lock of this workstation
  drive.write(path, store::thisworkstation() + "\r\n2026-12-28 10:00:00\r\n");
  store::readlockholder(path, holder, since);
  EXPECT_EQ(holder, store::thisworkstation());
  // A lock this copy takes names it, and reads as its own.
  ASSERT_TRUE(store::setjoblock(false, "1234").ok);
  ASSERT_TRUE(store::setjoblock(true, "1234").ok);
  EXPECT_EQ(drive.read(path).substr(0, store::thiscopy().size()), store::thiscopy());
  store::readlockholder(path, holder, since);
  EXPECT_EQ(holder, store::thisworkstation());
}

// A copy holding a job's lock is killed: of the copies that race for the lock it left (two, and
// eight started at once), exactly one takes it over and every other is refused naming that one,
// never taking the lock as its own. Every racer stays alive until all have answered, so no
// winner's lock is left dead for a late racer to take over in turn.
TEST_F(locks, AKilledCopysLockIsTakenOverByExactlyOneOfTheRacingCopies) {
  for (const int count : {2, 8}) {
    for (int round = 0; round < 30; ++round) {
      const std::string job = "K" + std::to_string(count) + "-" + std::to_string(round);
      const pid_t holder = ::fork();
      ASSERT_GE(holder, 0);
      if (holder == 0) {
        ::_exit(store::setjoblock(true, job).ok ? 0 : 1);
      }
      int status = 0;
      ::waitpid(holder, &status, 0);  // gone, its lock left behind
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      ASSERT_TRUE(store::joblocked(job));
      int go[2], answers[2], quit[2];
      ASSERT_EQ(::pipe(go), 0);
      ASSERT_EQ(::pipe(answers), 0);
      ASSERT_EQ(::pipe(quit), 0);
      std::vector<pid_t> racers;
      for (int i = 0; i < count; ++i) {
        const pid_t racer = ::fork();
        ASSERT_GE(racer, 0);
        if (racer == 0) {
          ::close(go[1]);
          ::close(answers[0]);
          ::close(quit[1]);
          char c = 0;
          if (::read(go[0], &c, 1) != 1) ::_exit(9);
          const store::lockresult r = store::setjoblock(true, job);
          // Taken ('T'), refused by another racer named by its process ('N'), or else ('X').
          const bool named = r.heldbyother && r.holder != store::thisworkstation() &&
                             r.holder.find(" (process ") != std::string::npos;
          const char answer = r.ok ? 'T' : named ? 'N' : 'X';
          if (::write(answers[1], &answer, 1) != 1) ::_exit(8);
          (void)::read(quit[0], &c, 1);  // alive until every racer has answered
          ::_exit(0);
        }
        racers.push_back(racer);
      }
      ::close(go[0]);
      ::close(answers[1]);
      ::close(quit[0]);
      const std::string gg(static_cast<std::size_t>(count), 'g');
      ASSERT_EQ(::write(go[1], gg.data(), gg.size()), static_cast<ssize_t>(gg.size()));
      ::close(go[1]);
      int took = 0, refused = 0;
      for (int i = 0; i < count; ++i) {
        char answer = 0;
        ASSERT_EQ(::read(answers[0], &answer, 1), 1);
        took += answer == 'T';
        refused += answer == 'N';
      }
      const std::string lock = drive.read(store::joblockpath(job));
      ::close(answers[0]);
      ::close(quit[1]);
      for (pid_t r : racers) ::waitpid(r, &status, 0);
      ASSERT_EQ(took, 1) << count << " racers, round " << round;
      EXPECT_EQ(refused, count - 1) << count << " racers, round " << round;
      int named = 0;
      for (pid_t r : racers) named += lock.find("(process " + std::to_string(r) + ")") != std::string::npos;
      EXPECT_EQ(named, 1) << lock;
    }
  }
}

// A live copy's lock is not taken over; the lock of this very copy is known as this copy's.
TEST_F(locks, ALiveCopysLockStaysAndThisCopysOwnIsKnown) {
  const std::string live = store::thisworkstation() + " (process " + std::to_string(::getppid()) + ")";
  drive.write(store::joblockpath("5"), live + "\r\n2026-12-28 10:00:00\r\n");
  const store::lockresult r = store::setjoblock(true, "5");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.holder, live);
  EXPECT_FALSE(store::heldbythiscopy(store::joblockpath("5")));
  ASSERT_TRUE(store::setjoblock(true, "6").ok);
  EXPECT_TRUE(store::heldbythiscopy(store::joblockpath("6")));
  store::holdjoblockforlist("6");
  EXPECT_TRUE(store::joblockheldforlist(" 6 "));
  EXPECT_FALSE(store::joblockheldforlist("5"));
}

TEST_F(locks, HolderNamedFromTheAccountWithoutTheEnvironment) {
  const char* user = std::getenv("USER");
  const char* logname = std::getenv("LOGNAME");
  const std::string saveduser = user ? user : "", savedlogname = logname ? logname : "";
  ::unsetenv("USER");
  ::unsetenv("LOGNAME");
  const std::string name = store::thisworkstation();
  if (!saveduser.empty()) ::setenv("USER", saveduser.c_str(), 1);
  if (!savedlogname.empty()) ::setenv("LOGNAME", savedlogname.c_str(), 1);
  EXPECT_EQ(name.find("unknown user"), std::string::npos) << name;
  EXPECT_FALSE(name.empty());
  EXPECT_NE(name.rfind(" on "), std::string::npos) << name;
}

}  // namespace
