#include "support/watchdog.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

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

// One process of /proc: its parent and whether it is only a zombie waiting to be reaped.
struct procentry {
  pid_t pid = 0, ppid = 0;
  bool zombie = false;
};

std::vector<procentry> processes() {
  std::vector<procentry> out;
  DIR* proc = ::opendir("/proc");
  if (!proc) return out;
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
    if (close && std::sscanf(close + 1, " %c %ld", &state, &ppid) == 2)
      out.push_back({static_cast<pid_t>(pid), static_cast<pid_t>(ppid), state == 'Z' || state == 'X'});
  }
  ::closedir(proc);
  return out;
}

// Every process below this one (children, theirs, and the orphans adopted as their reaper),
// which would otherwise go on holding the run's output open after the program is gone: a
// grandchild started through a shell keeps ctest waiting for it. Each round kills what lives
// and reaps what died; a child killed before its own child hands that one to this process, and
// one forked in between shows in the next round.
void enddescendants() {
  const pid_t self = ::getpid();
  for (int round = 0; round < 200; ++round) {
    const std::vector<procentry> all = processes();
    std::vector<pid_t> below{self};
    bool live = false;
    for (std::size_t at = 0; at < below.size(); ++at)
      for (const procentry& p : all)
        if (p.ppid == below[at] && p.pid != self) {
          below.push_back(p.pid);
          if (!p.zombie) {
            ::kill(p.pid, SIGKILL);
            live = true;
          }
        }
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    if (!live) return;
    ::usleep(5000);
  }
}

[[noreturn]] void fire(const char* what, double seconds) {
  char line[700];
  const int n = std::snprintf(line, sizeof line, "TIMEOUT: %s ran past %g s\n", what, seconds);
  // Straight to the descriptor: the hung thread may hold stdio's locks.
  if (n > 0) {
    [[maybe_unused]] const ssize_t written = ::write(2, line, std::min<std::size_t>(n, sizeof line - 1));
  }
  enddescendants();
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
    // The orphans of this process's children become its own, so a timeout finds and ends them
    // (a fork does not carry this over: a child that arms a watchdog sets it for itself).
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::thread(watch).detach();
  }
}

testing::TestEventListener* listener() { return new events; }

}  // namespace testsupport::watchdog
