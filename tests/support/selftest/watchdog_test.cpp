// The test programs' watchdog seen from outside: this program runs again as a child with a
// limit of a few seconds and one fake test, and the child's stderr and end are read. The fakes
// are disabled tests, run only by the child that asks for them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/watchdog.h"

namespace {

constexpr const char* fakes = "DISABLED_watchdogfakes";

// Longer than any wait below: a fake that sleeps this long is only ever ended by a watchdog.
void sleeplong() { std::this_thread::sleep_for(std::chrono::minutes(10)); }

TEST(DISABLED_watchdogfakes, sleepspastthelimit) { sleeplong(); }

// The child hangs and the test waits for it: the parent's clock goes on counting the test.
TEST(DISABLED_watchdogfakes, waitsforachildthathangs) {
  const pid_t child = ::fork();
  if (child == 0) {
    sleeplong();
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
}

// The test is over at once; its child goes on into a test of its own, which hangs, and the
// child's own watchdog ends it, not one it took along from the parent.
TEST(DISABLED_watchdogfakes, leavesachildthatrunsatestofitsown) {
  if (::fork() == 0) {
    testsupport::watchdog::arm("child.ownstest");
    sleeplong();
    ::_exit(0);
  }
}

// The test waits for a shell whose own child hangs too and holds the run's output open.
TEST(DISABLED_watchdogfakes, waitsforashellwhosechildhangs) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", "sleep 1000 & wait", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::waitpid(child, nullptr, 0);
}

// The shell is gone at once and leaves its child behind, an orphan that no parent of its own
// ends; then the test hangs.
TEST(DISABLED_watchdogfakes, hangsafterashellleftitschildbehind) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", "sleep 1000 &", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::waitpid(child, nullptr, 0);
  sleeplong();
}

struct run {
  std::string err;  // what every process of the run wrote to stderr
  bool closed = false;  // every process holding stderr ended
  int status = -1;
};

// One fake in a child of this program with the given limit (null: the limit it was built with);
// waits for the end of every process that holds the child's stderr, two minutes at most. The
// child's own watchdog is what is tried, so this test's clock is held off while it waits; the
// two minutes bound the wait instead, and end whatever of the child's run is left.
run runfake(const std::string& test, const char* limit) {
  run r;
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err[1], 2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    // A group of its own, so that what a failed watchdog leaves can be ended here.
    ::setpgid(0, 0);
    if (limit) ::setenv("TRILK_TEST_LIMIT", limit, 1);
    else ::unsetenv("TRILK_TEST_LIMIT");
    ::unsetenv("GTEST_OUTPUT");
    const std::string filter = "--gtest_filter=" + std::string(fakes) + "." + test;
    ::execl("/proc/self/exe", "test_support", filter.c_str(), "--gtest_also_run_disabled_tests",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(err[1]);
  const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
  const std::string waiting = std::string(self->test_suite_name()) + "." + self->name();
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!r.closed && std::chrono::steady_clock::now() < until) {
    testsupport::watchdog::arm(waiting);
    pollfd p{err[0], POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(err[0], buf, sizeof buf);
    if (n > 0) r.err.append(buf, static_cast<std::size_t>(n));
    else r.closed = n == 0;
  }
  ::close(err[0]);
  if (!r.closed) ::kill(-pid, SIGKILL);
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid) r.status = status;
  // Orphans of the run that came to this program, the reaper of its descendants.
  while (::waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  return r;
}

int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(watchdog, aTestPastItsLimitEndsItsProgramByName) {
  struct row {
    const char* fake;
    std::string line;  // the one TIMEOUT line the run prints
    int exitcode;
    const char* limit = "3";  // null: the limit the program was built with
  };
  const std::string built = std::to_string(TRILK_BUILT_LIMIT);
  const row cases[] = {
      {"sleepspastthelimit", "TIMEOUT: DISABLED_watchdogfakes.sleepspastthelimit ran past 3 s\n",
       testsupport::watchdog::timeoutexit},
      // Its hung child ends with it: nothing of the run is left holding its output.
      {"waitsforachildthathangs", "TIMEOUT: DISABLED_watchdogfakes.waitsforachildthathangs ran past 3 s\n",
       testsupport::watchdog::timeoutexit},
      // The parent passes and ends; its child's own test is named by the child.
      {"leavesachildthatrunsatestofitsown", "TIMEOUT: child.ownstest ran past 3 s\n", 0},
      // Every process the test started ends with it, grandchildren too, whether their shell
      // still waits for them or left them behind.
      {"waitsforashellwhosechildhangs", "TIMEOUT: DISABLED_watchdogfakes.waitsforashellwhosechildhangs ran past 3 s\n",
       testsupport::watchdog::timeoutexit},
      {"hangsafterashellleftitschildbehind",
       "TIMEOUT: DISABLED_watchdogfakes.hangsafterashellleftitschildbehind ran past 3 s\n",
       testsupport::watchdog::timeoutexit},
      // Without a limit in the environment, the one this program was built with.
      {"sleepspastthelimit", "TIMEOUT: DISABLED_watchdogfakes.sleepspastthelimit ran past " + built + " s\n",
       testsupport::watchdog::timeoutexit, nullptr},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(std::string(c.fake) + (c.limit ? "" : " (the built limit)"));
    const run r = runfake(c.fake, c.limit);
    EXPECT_TRUE(r.closed) << "a process of the run still holds its output after two minutes";
    EXPECT_EQ(count(r.err, c.line), 1) << r.err;
    EXPECT_EQ(count(r.err, "TIMEOUT"), 1) << r.err;
    ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
    EXPECT_EQ(WEXITSTATUS(r.status), c.exitcode) << r.err;
  }
}

}  // namespace
