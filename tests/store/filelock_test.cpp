// The save lock of a shared file: two copies saving at once each start from the other's save,
// a lock left behind is taken over, a live holder is waited for and, past the wait, named.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/files.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/locks.h"
#include "support/atonce.h"
#include "support/tempdrive.h"

namespace {

class filelock : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  const std::string path = "D:\\TRILK97\\DATA\\COUNT.TXT";

  void SetUp() override {
    store::datafilehooks.waitseconds = [](double) {};
    platform::diskflushes(false);
    ASSERT_TRUE(platform::makefolders("D:\\TRILK97\\DATA").ok);
  }
  void TearDown() override { platform::diskflushes(true); }

  static int number(const std::string& p) {
    std::string bytes;
    return platform::readall(p, bytes).ok ? std::atoi(bytes.c_str()) : 0;
  }
  // One save of the counter: read, add one, write, as a save reads, merges and writes its file.
  platform::fileresult addone() const {
    return store::withsharedfile(path, [&] { return platform::writeall(path, std::to_string(number(path) + 1)); });
  }
};

// Two copies adding one each round, back to back or with short pauses: every save stands.
TEST_F(filelock, twoCopiesSavingAtOnceLoseNothing) {
  for (const int pausemicros : {0, 300}) {
    SCOPED_TRACE(pausemicros);
    ASSERT_TRUE(platform::writeall(path, "0").ok);
    const int rounds = 300;
    auto copy = [&](unsigned seed) {
      return [&, seed] {
        unsigned s = seed;
        int failed = 0;
        for (int i = 0; i < rounds; ++i) {
          if (!addone().ok) ++failed;
          if (pausemicros) ::usleep(static_cast<useconds_t>(rand_r(&s) % pausemicros));
        }
        return failed;
      };
    };
    EXPECT_EQ(testsupport::atonce({copy(1), copy(2)}), (std::vector<int>{0, 0}));
    EXPECT_EQ(number(path), 2 * rounds);
    EXPECT_FALSE(platform::fileexists(store::sharedfilelockpath(path)));
  }
}

// A lock still standing when its step is over: a copy of this workstation killed in the step is
// taken over at once; another workstation's is waited for, refused by name while it is young,
// and taken over once it is old and has stood unchanged while this copy waited.
TEST_F(filelock, aLockLeftBehindIsTakenOverAndALiveOneIsNamed) {
  store::sharedfiletimes() = {0.3, 60, 0.1};
  const std::string lock = store::sharedfilelockpath(path);
  EXPECT_EQ(lock, "D:\\TRILK97\\DATA\\~COUNT.TXT.LCK");
  struct left {
    const char* what;
    std::function<void()> make;
    bool taken;
  };
  const std::vector<left> cases = {
      {"a copy of this workstation killed in its step",
       [&] {
         int ready[2];
         ASSERT_EQ(::pipe(ready), 0);
         const pid_t pid = ::fork();
         if (pid == 0) {
           (void)store::withsharedfile(path, [&] {
             char c = 1;
             if (::write(ready[1], &c, 1) != 1) ::_exit(2);
             ::pause();
             return platform::fileresult::success();
           });
           ::_exit(0);
         }
         char c = 0;
         ASSERT_EQ(::read(ready[0], &c, 1), 1);
         ::kill(pid, SIGKILL);
         ::waitpid(pid, nullptr, 0);
         ASSERT_TRUE(platform::fileexists(lock));
       },
       true},
      {"another workstation, a second ago",
       [&] { ASSERT_TRUE(platform::writeall(lock, "ann on ws1 (process 77, start 9)\r\n2026-12-31 09:15:00\r\n").ok); },
       false},
      {"another workstation, five minutes ago",
       [&] {
         ASSERT_TRUE(platform::writeall(lock, "ann on ws1 (process 77, start 9)\r\n2026-12-31 09:15:00\r\n").ok);
         const std::time_t then = std::time(nullptr) - 300;
         std::tm t{};
         localtime_r(&then, &t);
         ASSERT_TRUE(platform::setfilemodified(
                         lock, {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec})
                         .ok);
       },
       true},
  };
  for (const left& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(platform::writeall(path, "5").ok);
    c.make();
    const platform::fileresult r = addone();
    EXPECT_EQ(r.ok, c.taken) << r.error;
    EXPECT_EQ(number(path), c.taken ? 6 : 5);
    if (!c.taken) {
      EXPECT_NE(r.error.find("is being saved by ann on ws1 since 2026-12-31 09:15:00"), std::string::npos) << r.error;
      EXPECT_NE(r.error.find("nothing was written"), std::string::npos);
    }
    EXPECT_EQ(platform::fileexists(lock), !c.taken);  // another's lock stays
    (void)platform::deletefile(lock);
  }
}

// Held for the step only: a save calling another save of the same file uses the lock it holds,
// and the lock goes after the step whatever it came to; one another copy took over meanwhile
// stays that copy's.
TEST_F(filelock, theLockIsHeldForTheStepAndOnlyItsOwnIsFreed) {
  const std::string lock = store::sharedfilelockpath(path);
  bool inner = false;
  const platform::fileresult r = store::withsharedfile(path, [&] {
    EXPECT_TRUE(store::holdssharedfile(path));
    EXPECT_TRUE(platform::fileexists(lock));
    return store::withsharedfiles({path, "D:\\TRILK97\\DATA\\OTHER.TXT"}, [&] {
      inner = true;
      return platform::fileresult::failure("the step failed");
    });
  });
  EXPECT_TRUE(inner);
  EXPECT_EQ(r.error, "the step failed");
  EXPECT_FALSE(platform::fileexists(lock));
  EXPECT_FALSE(platform::fileexists(store::sharedfilelockpath("D:\\TRILK97\\DATA\\OTHER.TXT")));
  EXPECT_FALSE(store::holdssharedfile(path));

  (void)store::withsharedfile(path, [&] {
    // Taken over by another copy while this step ran too long.
    EXPECT_TRUE(platform::writeall(lock, "ben on ws2 (process 5)\r\n2026-12-31 10:00:00\r\n").ok);
    return platform::fileresult::success();
  });
  EXPECT_TRUE(platform::fileexists(lock));
}

// Two workstations queueing job changes for the holder at the same moment: every change is in
// the queue, and one applying the queue while the other adds to it loses none either.
TEST_F(filelock, jobChangesQueuedAtOnceAreAllKept) {
  settings::gs.datadrive = "D:";
  std::vector<store::jobrecord> jobs(4);
  for (int j = 1; j <= 3; ++j) {
    jobs[static_cast<std::size_t>(j)].jobnumber = core::padright(std::to_string(4700 + j), 8);
    jobs[static_cast<std::size_t>(j)].jobname = core::padright("Job", 25);
  }
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  const int rounds = 150;
  auto queuer = [&](int first) {
    return [&, first] {
      int failed = 0;
      for (int i = 0; i < rounds; ++i) {
        store::jobrecord base = jobs[static_cast<std::size_t>(1 + (first + i) % 3)], changed = base;
        changed.contracttons = first * 1000 + i;
        if (!store::queuejobupdate(changed, true, &base).ok) ++failed;
      }
      return failed;
    };
  };
  EXPECT_EQ(testsupport::atonce({queuer(1), queuer(2)}), (std::vector<int>{0, 0}));
  std::vector<store::jobrecord> queued(2);
  bool found = false;
  ASSERT_TRUE(store::readjobupdatefile(queued, true, found, false).ok);
  EXPECT_EQ(queued.size() - 1, std::size_t{4 * rounds});  // each change after its base

  // Applied by one while the other queues: the last change of each job stands at the end.
  ASSERT_TRUE(platform::deletefile(store::jobupdatefilepath(true)).ok);
  auto applier = [&] {
    int failed = 0;
    for (int i = 0; i < 60; ++i) {
      bool applied = false;
      if (!store::applyjobupdatefile(true, applied).ok) ++failed;
    }
    return failed;
  };
  EXPECT_EQ(testsupport::atonce({queuer(1), applier}), (std::vector<int>{0, 0}));
  bool applied = false;
  ASSERT_TRUE(store::applyjobupdatefile(true, applied).ok);
  std::vector<store::jobrecord> now(2);
  ASSERT_TRUE(store::readjobfile(now));
  for (int j = 1; j <= 3; ++j) {
    int last = -1;
    for (int i = 0; i < rounds; ++i)
      if (1 + (1 + i) % 3 == j) last = 1000 + i;
    EXPECT_EQ(now[static_cast<std::size_t>(j)].contracttons, last) << "job " << j;
  }
}

}  // namespace
