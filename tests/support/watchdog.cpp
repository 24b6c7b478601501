#include "support/watchdog.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace testsupport::watchdog {
namespace {

struct state {
  std::mutex m;
  pid_t watcher = 0;  // the process whose thread counts; a forked child has none until it arms
  bool armed = false;
  double deadline = 0;  // on the monotonic clock, in seconds
  char what[512] = {};
};

double now() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

state& st();

// A fork made while the watching thread holds the lock would leave the child a lock nobody
// gives back. The child has no watching thread, whatever it copied: watcher names the parent.
void beforefork() { st().m.lock(); }
void afterfork() { st().m.unlock(); }

// Never freed: the watching thread may still read it while the program's statics are destroyed.
state& st() {
  static state* s = [] {
    auto* made = new state;
    ::pthread_atfork(beforefork, afterfork, afterfork);
    return made;
  }();
  return *s;
}

// The children this process forked (a test's helpers or a second workstation), which would
// otherwise go on holding the run's output open after their parent is gone.
void endchildren() {
  const pid_t self = ::getpid();
  DIR* proc = ::opendir("/proc");
  if (!proc) return;
  while (dirent* e = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    if (pid <= 0 || *end != 0) continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "r");
    if (!f) continue;
    char buf[1024] = {};
    const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // pid (name) state ppid ...: the name may hold spaces and parentheses, so read after the last.
    const char* close = std::strrchr(buf, ')');
    char state = 0;
    long ppid = 0;
    if (close && std::sscanf(close + 1, " %c %ld", &state, &ppid) == 2 && ppid == self)
      ::kill(static_cast<pid_t>(pid), SIGKILL);
  }
  ::closedir(proc);
}

[[noreturn]] void fire(const char* what, double seconds) {
  char line[700];
  const int n = std::snprintf(line, sizeof line, "TIMEOUT: %s ran past %g s\n", what, seconds);
  // Straight to the descriptor: the hung thread may hold stdio's locks.
  if (n > 0) {
    [[maybe_unused]] const ssize_t written = ::write(2, line, std::min<std::size_t>(n, sizeof line - 1));
  }
  endchildren();
  ::_exit(timeoutexit);
}

void watch() {
  for (;;) {
    double wait = 1;
    {
      state& s = st();
      std::lock_guard<std::mutex> held(s.m);
      if (s.armed) {
        const double left = s.deadline - now();
        if (left <= 0) fire(s.what, limit());
        wait = std::min(wait, left);
      }
    }
    // A second at most, so that a new limit or a new process's state is seen soon enough.
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
}

class events : public testing::EmptyTestEventListener {
  void OnTestProgramStart(const testing::UnitTest&) override { arm("the test program's start"); }
  void OnTestSuiteStart(const testing::TestSuite& s) override { arm(std::string(s.name()) + " (its set-up)"); }
  void OnTestStart(const testing::TestInfo& t) override {
    arm(std::string(t.test_suite_name()) + "." + t.name());
  }
  void OnTestEnd(const testing::TestInfo& t) override {
    arm(std::string(t.test_suite_name()) + " (after " + t.name() + ")");
  }
  void OnTestSuiteEnd(const testing::TestSuite& s) override {
    arm(std::string("the test program (after ") + s.name() + ")");
  }
  void OnTestProgramEnd(const testing::UnitTest&) override { arm("the test program's end"); }
};

}  // namespace

double limit() {
  static const double seconds = [] {
    const char* given = std::getenv("TRILK_TEST_LIMIT");
    if (!given || !*given) return testlimitseconds;
    char* end = nullptr;
    const double v = std::strtod(given, &end);
    if (end != given && *end == 0 && v >= 0) return v;
    std::fprintf(stderr, "TRILK_TEST_LIMIT=%s is no number of seconds: the limit stays %g s\n", given,
                 testlimitseconds);
    return testlimitseconds;
  }();
  return seconds;
}

void arm(const std::string& what) {
  if (!(limit() > 0)) return;
  state& s = st();
  std::lock_guard<std::mutex> held(s.m);
  std::snprintf(s.what, sizeof s.what, "%s", what.c_str());
  s.deadline = now() + limit();
  s.armed = true;
  if (s.watcher != ::getpid()) {
    s.watcher = ::getpid();
    std::thread(watch).detach();
  }
}

testing::TestEventListener* listener() { return new events; }

}  // namespace testsupport::watchdog
