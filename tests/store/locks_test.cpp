#include "store/permissions.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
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

// A lock file of two lines, as a copy of the program writes it.
std::string lockof(const std::string& holder) { return holder + "\r\n2026-12-28 10:00:00\r\n"; }

// A process of this machine that runs until the test ends it.
struct liveprocess {
  pid_t pid = ::fork();
  liveprocess() {
    if (pid == 0) {
      ::pause();
      ::_exit(0);
    }
  }
  ~liveprocess() {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  // Its holder text, as it would write it (the start read as the system tells it).
  std::string holder() const {
    const std::string me = store::thisprocess();
    const std::size_t at = me.find(", start ");
    std::string start;
    if (at != std::string::npos) {
      std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
      std::string stat;
      std::getline(in, stat);
      std::istringstream fields(stat.substr(stat.rfind(')') + 2));
      std::string f;
      for (int i = 3; i <= 22 && fields >> f; ++i) start = f;
    }
    return store::thisworkstation() + " (process " + std::to_string(pid) + (start.empty() ? "" : ", start " + start) + ")";
  }
};

// Who a lock names, judged: a copy of this workstation is live only while its process runs and
// is the one that took the lock (a later process with the same number is not); a lock of an older
// copy that names no start is judged by the number; nothing of another workstation is judged.
TEST_F(locks, HolderJudgedByProcessAndStart) {
  liveprocess live;
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string here = store::thisworkstation();
  const std::string reused = here + " (process " + std::to_string(live.pid) + ", start 1)";
  const struct {
    std::string holder;
    store::lockstate state;
    std::string shown;
  } cases[] = {
      {store::thiscopy(), store::lockstate::thiscopy, here},
      {live.holder(), store::lockstate::livecopy, here + " (process " + std::to_string(live.pid) + ")"},
      {here + " (process " + std::to_string(live.pid) + ")", store::lockstate::livecopy,
       here + " (process " + std::to_string(live.pid) + ")"},
      {reused, store::lockstate::deadcopy, here},
      {here + " (process " + std::to_string(gone) + ")", store::lockstate::deadcopy, here},
      {here, store::lockstate::elsewhere, here},
      {"ben on ws2 (process " + std::to_string(live.pid) + ", start 1)", store::lockstate::elsewhere, "ben on ws2"},
      {"", store::lockstate::unnamed, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store::judgeholder(c.holder), c.state) << c.holder;
    EXPECT_EQ(store::shownholder(c.holder), c.shown) << c.holder;
  }
  // The reused number: the lock is taken over, as a dead copy's.
  drive.write(store::joblockpath("4711"), lockof(reused));
  EXPECT_FALSE(store::joblocked("4711"));
  ASSERT_TRUE(store::setjoblock(true, "4711").ok);
  EXPECT_TRUE(store::heldbythiscopy(store::joblockpath("4711")));
}

// The jobs lock a killed copy of this workstation left is taken over at once, as a job's is; a
// live copy's and another workstation's stay, named.
TEST_F(locks, ADeadCopysJobsLockIsTakenOver) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(store::setjobfilelock(true).ok ? 0 : 1);
  int status = 0;
  ::waitpid(gone, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(platform::fileexists(store::jobfilelockpath()));
  std::string holder, since;
  EXPECT_FALSE(store::jobfilelocked(holder, since)) << "nobody holds it";
  const store::lockresult r = store::setjobfilelock(true);
  ASSERT_TRUE(r.ok) << r.holder << r.error;
  EXPECT_TRUE(store::heldbythiscopy(store::jobfilelockpath()));
  ASSERT_TRUE(store::setjobfilelock(false).ok);

  liveprocess live;
  drive.write(store::jobfilelockpath(), lockof(live.holder()));
  EXPECT_TRUE(store::jobfilelocked(holder, since));
  EXPECT_EQ(holder, store::thisworkstation() + " (process " + std::to_string(live.pid) + ")");
  EXPECT_EQ(since, "2026-12-28 10:00:00");
  const store::lockresult refused = store::setjobfilelock(true);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.holder, holder);
  drive.write(store::jobfilelockpath(), lockof("ben on ws2 (process 1, start 5)"));
  EXPECT_TRUE(store::jobfilelocked(holder, since));
  EXPECT_EQ(holder, "ben on ws2");
  EXPECT_FALSE(store::setjobfilelock(true).ok);
}

// The cleanup lists every lock with its holder, keeps a running copy's of this workstation
// (this copy's own too), and clears each other one only when the question naming its holder
// is answered Yes.
class lockcleanup : public locks {
 protected:
  liveprocess live;
  pid_t gone = 0;
  void SetUp() override {
    locks::SetUp();
    gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    ASSERT_TRUE(store::setjoblock(true, "100").ok);  // this copy
    drive.write(store::joblockpath("200"), lockof(live.holder()));
    drive.write(store::joblockpath("300"), lockof(store::thisworkstation() + " (process " + std::to_string(gone) + ")"));
    drive.write(store::joblockpath("400"), lockof("ben on ws2 (process 77, start 9)"));
    drive.write(store::jobfilelockpath(), lockof("ben on ws2 (process 77, start 9)"));
    gs.isestimatingmode = -1;
    drive.write(store::joblockpath("77"), "site lock template text that runs on for a while\r\n");
    gs.isestimatingmode = 0;
  }
  bool stands(const std::string& job) { return platform::fileexists(store::joblockpath(job)); }
};

TEST_F(lockcleanup, KeepsRunningCopiesAndClearsOthersOnlyWhenConfirmed) {
  testsupport::scripteddialogs d;
  d->expectmsgbox("These locks are set:", platform::resok);
  d->expectmsgbox("Clear the lock of the jobs file?", platform::resno);
  d->expectmsgbox("Clear the lock of job 300?", platform::resyes);
  d->expectmsgbox("Clear the lock of job 400?", platform::resyes);
  d->expectmsgbox("Clear the lock of estimate 77?", platform::resno);
  d->expectmsgbox("Cleared:", platform::resok);
  store::clearfilelocks();
  ASSERT_TRUE(d->done()) << d->transcripttext();
  const auto& t = d->transcript();
  const std::string list = t[0];
  EXPECT_NE(list.find("job 100: " + store::thisworkstation() + " since "), std::string::npos) << list;
  EXPECT_NE(list.find("(this copy: kept)"), std::string::npos) << list;
  EXPECT_NE(list.find("job 200: " + store::thisworkstation() + " (process " + std::to_string(live.pid) +
                      ") since 2026-12-28 10:00:00 (still running on this workstation: kept)"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("job 400: ben on ws2 since 2026-12-28 10:00:00"), std::string::npos) << list;
  EXPECT_NE(t[2].find("That copy of the program no longer runs"), std::string::npos) << t[2];
  EXPECT_NE(t[3].find("Clear it only if you are SURE ben on ws2 is not working in it"), std::string::npos) << t[3];
  for (const std::string& box : t)
    EXPECT_EQ(box.find("Clear the lock of job 100"), std::string::npos) << "a running copy's lock is never offered";
  EXPECT_TRUE(stands("100"));
  EXPECT_TRUE(stands("200"));
  EXPECT_FALSE(stands("300"));
  EXPECT_FALSE(stands("400"));
  EXPECT_TRUE(platform::fileexists(store::jobfilelockpath()));
  gs.isestimatingmode = -1;
  EXPECT_TRUE(stands("77"));
}

// A lock freed and set again between the list and the Yes is another lock: it stays, and the
// closing box says who holds it now.
TEST_F(lockcleanup, ALockSetAgainSinceItWasListedStays) {
  std::vector<store::listedlock> listed = store::listlocks();
  auto it = std::find_if(listed.begin(), listed.end(), [](const store::listedlock& l) { return l.what == "job 400"; });
  ASSERT_NE(it, listed.end());
  drive.write(store::joblockpath("400"), lockof("cy on ws3 (process 5)"));
  const store::lockresult r = store::clearlistedlock(*it);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.holder, "cy on ws3");
  EXPECT_TRUE(stands("400"));
  // A running copy's lock is refused even when asked directly.
  auto mine = std::find_if(listed.begin(), listed.end(), [](const store::listedlock& l) { return l.what == "job 100"; });
  ASSERT_NE(mine, listed.end());
  EXPECT_FALSE(store::clearlistedlock(*mine).ok);
  EXPECT_TRUE(stands("100"));
}

// Line 74 runs the same checked cleanup once and turns itself off; without line 73 nothing runs.
TEST_F(lockcleanup, LineSeventyFourAsksAsTheMenuDoesAndTurnsItselfOff) {
  gs.parmslines[1] = std::string(40, ' ') + "X";
  gs.parmslines[73] = std::string(40, ' ') + "Y";
  gs.parmslines[74] = std::string(40, ' ') + "YES";
  gs.ismultiuser = -1;
  gs.parmsline74 = -1;
  testsupport::scripteddialogs d;
  d->expectmsgbox("These locks are set:", platform::resok);
  d->expectmsgbox("Clear the lock of the jobs file?", platform::resyes);
  d->expectmsgbox("Clear the lock of job 300?", platform::resno);
  d->expectmsgbox("Clear the lock of job 400?", platform::resno);
  d->expectmsgbox("Clear the lock of estimate 77?", platform::resyes);
  d->expectmsgbox("Kept:", platform::resok);
  store::clearallfilelocks();
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(gs.parmslines[74].substr(40), "NES");
  EXPECT_FALSE(gs.parmsline74);
  EXPECT_FALSE(platform::fileexists(store::jobfilelockpath()));
  EXPECT_TRUE(stands("100"));
  EXPECT_TRUE(stands("200"));
  EXPECT_TRUE(stands("300"));
  gs.isestimatingmode = -1;
  EXPECT_FALSE(stands("77"));
  gs.isestimatingmode = 0;

  store::clearallfilelocks();  // off now: no box
  settings::resetsettings();
  gs.parmsline74 = -1;
  store::clearallfilelocks();  // line 73 not set: no box
  EXPECT_TRUE(stands("400"));
}

TEST_F(locks, CleanupWithNoLockSaysSo) {
  testsupport::scripteddialogs d;
  d->expectmsgbox("No lock is set on the data drive.");
  store::clearfilelocks();
  EXPECT_TRUE(d->done()) << d->transcripttext();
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
      ASSERT_TRUE(platform::fileexists(store::joblockpath(job)));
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
      for (pid_t r : racers) named += lock.find("(process " + std::to_string(r) + ", start ") != std::string::npos;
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
