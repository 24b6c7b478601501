// Two workstations on one shared data drive, as processes: ann on ws1 maps the data folder as
// D:, ben on ws2 as G:, each with a C: of its own. Ann's copies are forked processes (killed
// while they hold a lock, as a crash leaves it); ben is this process. The locks tell a live
// holder from a dead one across the two, and the cleanup is the way back.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/datafile.h"
#include "store/permissions.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;
using settings::gs;

struct identity {
  std::string user, host, root, datadrive;
};

void become(const identity& who) {
  ::setenv("USER", who.user.c_str(), 1);
  ::setenv("HOSTNAME", who.host.c_str(), 1);
  platform::setdrivesroot(who.root);
  gs.datadrive = who.datadrive;
}

class twoworkstations : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  identity ann, ben;
  std::vector<pid_t> stayers;
  std::string saveduser, savedhost, savedroot;

  void SetUp() override {
    const char* u = std::getenv("USER");
    const char* h = std::getenv("HOSTNAME");
    saveduser = u ? u : "";
    savedhost = h ? h : "";
    savedroot = platform::drivesroot();
    store::datafilehooks.waitseconds = [](double) {};
    const fs::path base(drive.root());
    fs::create_directories(base / "shared");
    for (const auto& [who, letter] : {std::pair{"a", "d"}, std::pair{"b", "g"}}) {
      fs::create_directories(base / who / "c");
      fs::create_symlink(base / "shared", base / who / letter);
    }
    ann = {"ann", "ws1", (base / "a").string(), "D:"};
    ben = {"ben", "ws2", (base / "b").string(), "G:"};
    become(ben);
  }
  void TearDown() override {
    // A copy a failed step left holding its locks ends with the test.
    for (const pid_t pid : stayers) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (saveduser.empty()) ::unsetenv("USER"); else ::setenv("USER", saveduser.c_str(), 1);
    if (savedhost.empty()) ::unsetenv("HOSTNAME"); else ::setenv("HOSTNAME", savedhost.c_str(), 1);
    platform::setdrivesroot(savedroot);
  }

  // Runs a step as a copy of ann's program, in a process of its own. The step's answer (0 for
  // done) comes back once it has run; a copy that stays holds its locks until it is killed.
  struct copy {
    pid_t pid = -1;
    int answer = -1;
  };
  copy runasann(const std::function<int()>& step, bool stays) {
    int pipefd[2];
    EXPECT_EQ(::pipe(pipefd), 0);
    copy c;
    c.pid = ::fork();
    if (c.pid == 0) {
      ::close(pipefd[0]);
      store::resetlocks();
      become(ann);
      const char answer = static_cast<char>(step());
      if (::write(pipefd[1], &answer, 1) != 1) ::_exit(9);
      if (stays) ::pause();
      ::_exit(0);
    }
    ::close(pipefd[1]);
    if (stays) stayers.push_back(c.pid);
    char answer = -1;
    if (::read(pipefd[0], &answer, 1) == 1) c.answer = answer;
    ::close(pipefd[0]);
    return c;
  }
  void kill(copy& c) {
    ::kill(c.pid, SIGKILL);
    ::waitpid(c.pid, nullptr, 0);
    stayers.erase(std::remove(stayers.begin(), stayers.end(), c.pid), stayers.end());
  }
  static void ends(copy& c) { ::waitpid(c.pid, nullptr, 0); }
};

TEST_F(twoworkstations, AKilledCopyKeepsTheOtherOutByNameItsRestartTakesItsLocksAndTheCleanupFindsTheWayBack) {
  const std::string annat = "ann on ws1";
  // Ann is killed holding the permission to modify the jobs file.
  copy first = runasann([] { return store::setjobfilelock(true).ok ? 0 : 1; }, true);
  ASSERT_EQ(first.answer, 0);
  kill(first);
  std::string holder, since;
  EXPECT_TRUE(store::jobfilelocked(holder, since));
  EXPECT_EQ(holder, annat);
  EXPECT_FALSE(since.empty());
  store::lockresult refused = store::setjobfilelock(true);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.holder, annat) << "ben cannot tell whether ann's copy runs: it is named";

  // Ann starts again: her dead copy's jobs lock is hers at once.
  copy restart = runasann(
      [] {
        std::string h, s;
        if (store::jobfilelocked(h, s)) return 1;
        if (!store::setjobfilelock(true).ok) return 2;
        if (!store::heldbythiscopy(store::jobfilelockpath())) return 3;
        return store::setjobfilelock(false).ok ? 0 : 4;
      },
      false);
  EXPECT_EQ(restart.answer, 0);
  ends(restart);
  EXPECT_FALSE(store::jobfilelocked(holder, since));

  // Killed inside job 4711; a copy of hers still works in job 4720.
  copy injob = runasann([] { return store::setjoblock(true, "4711").ok ? 0 : 1; }, true);
  ASSERT_EQ(injob.answer, 0);
  kill(injob);
  copy working = runasann([] { return store::setjoblock(true, "4720").ok ? 0 : 1; }, true);
  ASSERT_EQ(working.answer, 0);
  refused = store::setjoblock(true, "4711");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.holder, annat);
  EXPECT_NE(store::lockbusymessage(refused.holder, refused.since).find("In use by " + annat + " since "),
            std::string::npos);

  // Ben's cleanup names ann for each, and clears only what is confirmed.
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("These locks are set:", platform::resok);
    d->expectmsgbox("Clear the lock of job 4711?", platform::resno);
    d->expectmsgbox("Clear the lock of job 4720?", platform::resno);
    d->expectmsgbox("Kept:", platform::resok);
    store::clearfilelocks();
    EXPECT_TRUE(d->done()) << d->transcripttext();
    EXPECT_NE(d->transcript()[1].find("It was set by " + annat + " since "), std::string::npos) << d->transcript()[1];
  }
  // Ann's cleanup on ws1 keeps her running copy's lock and clears the dead one once confirmed.
  copy cleanup = runasann(
      [] {
        testsupport::scripteddialogs d;
        d->expectmsgbox("These locks are set:", platform::resok);
        d->expectmsgbox("Clear the lock of job 4711?", platform::resyes);
        d->expectmsgbox("Cleared:", platform::resok);
        store::clearfilelocks();
        if (!d->done()) {
          std::fprintf(stderr, "%s\n", d->transcripttext().c_str());
          return 1;
        }
        if (d->transcript()[0].find("job 4720: ann on ws1 (process ") == std::string::npos ||
            d->transcript()[0].find("(still running on this workstation: kept)") == std::string::npos) {
          std::fprintf(stderr, "%s\n", d->transcript()[0].c_str());
          return 2;
        }
        return 0;
      },
      false);
  EXPECT_EQ(cleanup.answer, 0);
  ends(cleanup);
  EXPECT_FALSE(platform::fileexists(store::joblockpath("4711")));
  EXPECT_TRUE(platform::fileexists(store::joblockpath("4720")));
  // The job is free for ben now, under G:, and the lock names him on D: for ann.
  EXPECT_TRUE(store::setjoblock(true, "4711").ok);
  EXPECT_TRUE(fs::exists(fs::path(drive.root()) / "a" / "d" / "TRILK97" / "DATA" / "REL" / "4711.LOC"));
  kill(working);
}

}  // namespace
