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

struct run {
  std::string err;  // what every process of the run wrote to stderr
  bool closed = false;  // every process holding stderr ended
  int status = -1;
};

// One fake in a child of this program with the given limit; waits for the end of every process
// that holds the child's stderr, two minutes at most.
run runfake(const std::string& test, const char* limit) {
  run r;
  int err[2];
  if (::pipe2(err, O_CLOEXEC) != 0) return r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err[1], 2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::setenv("TRILK_TEST_LIMIT", limit, 1);
    ::unsetenv("GTEST_OUTPUT");
    const std::string filter = "--gtest_filter=" + std::string(fakes) + "." + test;
    ::execl("/proc/self/exe", "test_support", filter.c_str(), "--gtest_also_run_disabled_tests",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(err[1]);
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!r.closed && std::chrono::steady_clock::now() < until) {
    pollfd p{err[0], POLLIN, 0};
    if (::poll(&p, 1, 1000) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(err[0], buf, sizeof buf);
    if (n > 0) r.err.append(buf, static_cast<std::size_t>(n));
    else r.closed = n == 0;
  }
  ::close(err[0]);
  if (!r.closed) ::kill(pid, SIGKILL);
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid) r.status = status;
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
    const char* line;  // the one TIMEOUT line the run prints
    int exitcode;
  };
  const row cases[] = {
      {"sleepspastthelimit", "TIMEOUT: DISABLED_watchdogfakes.sleepspastthelimit ran past 3 s\n",
       testsupport::watchdog::timeoutexit},
      // Its hung child ends with it: nothing of the run is left holding its output.
      {"waitsforachildthathangs", "TIMEOUT: DISABLED_watchdogfakes.waitsforachildthathangs ran past 3 s\n",
       testsupport::watchdog::timeoutexit},
      // The parent passes and ends; its child's own test is named by the child.
      {"leavesachildthatrunsatestofitsown", "TIMEOUT: child.ownstest ran past 3 s\n", 0},
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.fake);
    const run r = runfake(c.fake, "3");
    EXPECT_TRUE(r.closed) << "a process of the run still holds its output after two minutes";
    EXPECT_EQ(count(r.err, c.line), 1) << r.err;
    EXPECT_EQ(count(r.err, "TIMEOUT"), 1) << r.err;
    ASSERT_TRUE(WIFEXITED(r.status)) << r.status;
    EXPECT_EQ(WEXITSTATUS(r.status), c.exitcode) << r.err;
  }
}

}  // namespace
