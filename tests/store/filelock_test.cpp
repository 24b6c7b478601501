// The save lock of a shared file: two copies saving at once each start from the other's save,
// whatever kind of share each has; a holder whose lock is seen is never taken from while it
// lives, whatever the lock file's time says; one that shows no sign of life is taken over once
// its lock file has stood unchanged for the lease, and then writes nothing; a dead copy of this
// workstation's is taken over at once; locks are taken in one order; no box under a lock.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "support/atonce.h"
#include "support/killcheck.h"
#include "support/oldsavelock.h"
#include "support/tempdrive.h"

namespace {

// Sets an environment variable for the test and puts the old value back.
struct envset {
  std::string name, old;
  bool had = false;
  envset(const char* n, const char* value) : name(n) {
    if (const char* v = std::getenv(n)) had = true, old = v;
    ::setenv(n, value, 1);
  }
  ~envset() { had ? (void)::setenv(name.c_str(), old.c_str(), 1) : (void)::unsetenv(name.c_str()); }
};

class filelock : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  const std::string path = "D:\\TRILK97\\DATA\\COUNT.TXT";
  // This process is ann on ws1; the copies it starts as other workstations are ben on ws2.
  envset user{"USER", "ann"}, host{"HOSTNAME", "ws1"};

  void SetUp() override {
    // A holder that ended before it was told to go on makes a write to its pipe fail: the test
    // says so, and the program goes on to the next test.
    oldpipe = ::signal(SIGPIPE, SIG_IGN);
    store::datafilehooks.waitseconds = [](double) {};
    platform::diskflushes(false);
    ASSERT_TRUE(platform::makefolders("D:\\TRILK97\\DATA").ok);
  }
  void TearDown() override {
    for (const pid_t pid : started) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    platform::simulateshare({});
    platform::diskflushes(true);
    ::signal(SIGPIPE, oldpipe);
  }
  void (*oldpipe)(int) = SIG_DFL;

  static int number(const std::string& p) {
    std::string bytes;
    return platform::readall(p, bytes).ok ? std::atoi(bytes.c_str()) : 0;
  }
  // One save of the counter: read, add one, write, as a save reads, merges and writes its file.
  platform::fileresult addone(const std::string& p) const {
    return store::withsharedfile(p, [&] { return platform::writeall(p, std::to_string(number(p) + 1)); });
  }
  platform::fileresult addone() const { return addone(path); }

  // Another workstation (ben on ws2) inside its save of the file: it has read the counter and
  // holds the lock until it is told to go on (a byte on go), then writes the counter plus one.
  struct holder {
    pid_t pid = -1;
    int go = -1;
    bool in = false;  // it is inside its step
  };
  platform::sharekind holdershare;  // the share of the holder holdinsave starts
  std::vector<pid_t> started;
  holder holdinsave(const std::string& p) {
    int ready[2], go[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("USER", "ben", 1);
      ::setenv("HOSTNAME", "ws2", 1);
      platform::simulateshare(holdershare);
      ::close(go[1]);
      const platform::fileresult r = store::withsharedfile(p, [&] {
        const int n = number(p);
        char c = 1;
        if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(2);
        return platform::writeall(p, std::to_string(n + 1));
      });
      ::_exit(r.ok ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char c = 0;
    // A holder that never got in (its take refused) must not pass for one inside its step.
    const bool in = ::read(ready[0], &c, 1) == 1;
    EXPECT_TRUE(in) << "the holder did not get into its step";
    ::close(ready[0]);
    started.push_back(pid);
    return {pid, go[1], in};
  }
  int finish(const holder& h) {
    char c = 1;
    if (::write(h.go, &c, 1) != 1) ADD_FAILURE() << "the holder had ended before it was told to go on";
    ::close(h.go);
    int status = 0;
    ::waitpid(h.pid, &status, 0);
    std::erase(started, h.pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A copy of this workstation killed inside its save of the file: its lock file stays.
  void killedinstep(const std::string& p) const {
    ASSERT_EQ(testsupport::inchild([&] {
                (void)store::withsharedfile(p, [&] {
                  ::_exit(9);
                  return platform::fileresult::success();
                });
                return 1;
              }),
              9);
    ASSERT_TRUE(platform::fileexists(store::sharedfilelockpath(p)));
  }
  void kill(const holder& h) {
    ::kill(h.pid, SIGKILL);
    ::waitpid(h.pid, nullptr, 0);
    ::close(h.go);
    std::erase(started, h.pid);
  }
  // The lock file's time put back by the seconds, as a file server with a clock that far behind
  // has it, or as a step lasting that long would leave it.
  void ageby(const std::string& lock, int seconds) const {
    timespec times[2];
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &times[0]), 0);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, drive.host(lock).c_str(), times, 0), 0);
  }
};

// Two or three copies adding one each round, back to back or with short pauses, each with its
// own kind of share: locks that work, locks refused (ENOLCK), locks granted and kept by nobody
// (a share mounted without locks: each workstation sees only its own), no links. Every save
// stands, none is refused, and no lock file or turn file is left.
TEST_F(filelock, twoCopiesSavingAtOnceLoseNothing) {
  const platform::sharekind works{}, cannot{ENOLCK, false, false}, keepsnone{0, true, false}, nolinks{0, false, true};
  struct kinds {
    const char* what;
    std::vector<platform::sharekind> copies;
  };
  for (const kinds& k : std::vector<kinds>{{"both lock", {works, works}},
                                           {"neither can lock", {cannot, cannot}},
                                           {"one cannot lock", {cannot, works}},
                                           {"one keeps no locks", {keepsnone, works}},
                                           {"neither keeps locks", {keepsnone, keepsnone}},
                                           {"one has no links", {nolinks, works}},
                                           {"one cannot lock between two that can", {works, cannot, works}},
                                           {"one keeps no locks between two that can", {works, keepsnone, works}}})
    for (const int pausemicros : {0, 300}) {
      SCOPED_TRACE(std::string(k.what) + ", " + std::to_string(pausemicros));
      ASSERT_TRUE(platform::writeall(path, "0").ok);
      const int rounds = 300;
      std::vector<std::function<int()>> copies;
      for (std::size_t i = 0; i < k.copies.size(); ++i)
        copies.push_back([&, i] {
          platform::simulateshare(k.copies[i]);
          unsigned seed = static_cast<unsigned>(i + 1);
          int failed = 0;
          for (int r = 0; r < rounds; ++r) {
            if (const platform::fileresult saved = addone(); !saved.ok) {
              if (++failed == 1) ADD_FAILURE() << saved.error;
            }
            if (pausemicros) ::usleep(static_cast<useconds_t>(rand_r(&seed) % pausemicros));
          }
          return failed;
        });
      EXPECT_EQ(testsupport::atonce(copies), std::vector<int>(k.copies.size(), 0));
      EXPECT_EQ(number(path), static_cast<int>(k.copies.size()) * rounds);
      const std::string lock = store::sharedfilelockpath(path);
      EXPECT_FALSE(platform::pathexists(lock));
      EXPECT_FALSE(platform::pathexists(lock.substr(0, lock.size() - 1) + "T"));
    }
}

// A holder killed inside its save. A copy of this workstation: its lock is free at once, though
// the lock file stands and names it. Another workstation: where its lock was kept, the system
// freed it, but that is no proof here (a share that keeps no locks shows none of a live holder
// either), so its lock file is taken over once it has stood unchanged for the lease; either
// way the save lands and no lock file is left.
TEST_F(filelock, aHolderKilledInItsStepIsTakenOverAtOnceHereAndAfterTheLeaseElsewhere) {
  store::sharedfiletimes().wait = 60;
  store::sharedfiletimes().lease = 0.3;
  const std::string lock = store::sharedfilelockpath(path);
  EXPECT_EQ(lock, "D:\\TRILK97\\DATA\\~COUNT.TXT.LCK");
  ASSERT_TRUE(platform::writeall(path, "5").ok);
  ASSERT_EQ(testsupport::inchild([&] {
              (void)store::withsharedfile(path, [&] {
                ::_exit(9);
                return platform::fileresult::success();
              });
              return 1;
            }),
            9);
  std::string left;
  ASSERT_TRUE(platform::readall(lock, left).ok);
  EXPECT_EQ(left.rfind(store::thisworkstation() + " (process ", 0), 0u) << left;
  platform::recordedcalls().clear();
  platform::fileresult r = addone();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(number(path), 6);
  EXPECT_FALSE(platform::fileexists(lock));
  for (const std::string& c : platform::recordedcalls()) EXPECT_NE(c.rfind("wait:", 0), 0u) << c;

  kill(holdinsave(path));
  ASSERT_TRUE(platform::readall(lock, left).ok);
  EXPECT_EQ(left.rfind("ben on ws2 (process ", 0), 0u) << left;
  r = addone();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(number(path), 7);
  EXPECT_FALSE(platform::fileexists(lock));
}

// A live holder is never taken over, however long its step and whatever its lock file's time
// says (two minutes back, as a server clock behind or a step past a minute leaves it): the
// save waits, showing for whom, is refused by name, and writes nothing; the holder's save lands
// when it goes on, and nothing reported saved is missing.
TEST_F(filelock, aLiveHolderIsNeverTakenOverWhateverItsLockFileSays) {
  // Longer than the few seconds an unchanged lock once had to stand before it was taken over.
  store::sharedfiletimes().wait = 4;
  for (const bool stopped : {true, false}) {
    SCOPED_TRACE(stopped ? "stopped inside its step" : "a step lasting long");
    ASSERT_TRUE(platform::writeall(path, "5").ok);
    const holder h = holdinsave(path);
    ASSERT_TRUE(h.in);
    if (stopped) {
      ASSERT_EQ(::kill(h.pid, SIGSTOP), 0);
    }
    const std::string lock = store::sharedfilelockpath(path);
    ageby(lock, 120);
    platform::recordedcalls().clear();
    const platform::fileresult r = addone();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("The file " + path + " is being saved by ben on ws2 since "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("(its lock " + lock + "), so nothing was written. Try again in a moment"), std::string::npos)
        << r.error;
    EXPECT_EQ(r.error.find("minute"), std::string::npos) << r.error;
    EXPECT_EQ(number(path), 5);
    const auto& calls = platform::recordedcalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const std::string& c) {
      return c.rfind("wait:Waiting for ben on ws2 since ", 0) == 0 && c.find(path) != std::string::npos;
    }));
    if (stopped) {
      ASSERT_EQ(::kill(h.pid, SIGCONT), 0);
    }
    EXPECT_EQ(finish(h), 0);
    EXPECT_EQ(number(path), 6);  // the holder's save
    ASSERT_TRUE(addone().ok);
    EXPECT_EQ(number(path), 7);
    EXPECT_FALSE(platform::fileexists(lock));
  }
}

// A holder whose lock nobody sees (its share keeps no locks), stopped inside its step: its lock
// file is taken over once it has stood unchanged for the lease, and when it goes on it finds so
// before it writes and refuses its save with words, so the saves made meanwhile stand. The
// check is every write's: inside a step whose lock file went, a write fails and names it.
TEST_F(filelock, aStoppedHolderTakenOverFindsSoBeforeItWritesAndWritesNothing) {
  store::sharedfiletimes().wait = 30;
  store::sharedfiletimes().lease = 0.3;
  ASSERT_TRUE(platform::writeall(path, "5").ok);
  holdershare = {0, true, false};
  const holder h = holdinsave(path);
  ASSERT_TRUE(h.in);
  ASSERT_EQ(::kill(h.pid, SIGSTOP), 0);
  platform::fileresult r = addone();
  EXPECT_TRUE(r.ok) << r.error;
  ASSERT_TRUE(addone().ok);
  EXPECT_EQ(number(path), 7);
  ASSERT_EQ(::kill(h.pid, SIGCONT), 0);
  EXPECT_EQ(finish(h), 1);  // its save refused: it read 5 and would have written 6
  EXPECT_EQ(number(path), 7);

  const std::string lock = store::sharedfilelockpath(path);
  r = store::withsharedfile(path, [&] {
    EXPECT_TRUE(platform::renamefile(lock, lock + ".GONE").ok);  // as a take-over renames it aside
    return platform::writeall(path, "8");
  });
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("the save lock " + lock + " is no longer this copy's"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("so nothing was written"), std::string::npos) << r.error;
  EXPECT_EQ(number(path), 7);
}

// A workstation that stops while it waits its turn (its program hung, its computer asleep):
// while its place in line is fresh a refusal names it, not the holder whose save is over, and
// once it has stood unchanged for the turn's lease the next save goes past it; when it goes
// on, it saves in its turn.
TEST_F(filelock, aStoppedWaiterKeepsNobodyOutAndIsNamed) {
  settings::gs.datadrive = "D:";
  store::sharedfiletimes().wait = 30;
  const std::string lock = store::sharedfilelockpath(path), turn = lock.substr(0, lock.size() - 1) + "T";
  ASSERT_TRUE(platform::writeall(path, "5").ok);
  const holder h = holdinsave(path);
  ASSERT_TRUE(h.in);
  const pid_t waiter = ::fork();
  if (waiter == 0) {
    ::setenv("USER", "cal", 1);
    ::setenv("HOSTNAME", "ws3", 1);
    ::_exit(addone().ok ? 0 : 1);
  }
  started.push_back(waiter);
  // Its turn file stands once it waits at the lock; then it stops.
  for (int i = 0; i < 20000 && drive.read(turn).find("cal on ws3") == std::string::npos; ++i) ::usleep(500);
  ASSERT_NE(drive.read(turn).find("cal on ws3"), std::string::npos);
  ASSERT_EQ(::kill(waiter, SIGSTOP), 0);
  EXPECT_EQ(finish(h), 0);
  EXPECT_EQ(number(path), 6);

  store::sharedfiletimes().wait = 0;
  store::sharedfiletimes().turnlease = 600;
  platform::fileresult r = addone();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("The file " + path + " waits for cal on ws3 since "), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find("ben on ws2"), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find("ann on ws1"), std::string::npos) << r.error;

  store::sharedfiletimes().wait = 30;
  store::sharedfiletimes().turnlease = 0.3;
  r = addone();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(number(path), 7);
  ASSERT_EQ(::kill(waiter, SIGCONT), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(waiter, &status, 0), waiter);
  std::erase(started, waiter);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(number(path), 8);  // the waiter's save, once it went on
  EXPECT_FALSE(platform::pathexists(lock));
  EXPECT_FALSE(platform::pathexists(turn));
}

// One save of the counter as the previous build makes it (support/oldsavelock.h): its lock
// taken, looking again while it is held, then read, add one, write; false when it never got in.
bool oldaddone(const testsupport::tempdrive& drive, const std::string& p, const std::function<void()>& inside = {}) {
  testsupport::oldsavelock l;
  l.host = drive.host(store::sharedfilelockpath(p));
  for (int i = 0; i < 200000; ++i) {
    const testsupport::oldsavelock::took t = l.take();
    if (t == testsupport::oldsavelock::took::failed) return false;
    if (t == testsupport::oldsavelock::took::taken) break;
    ::usleep(200);
  }
  if (l.fd < 0) return false;
  l.name(store::lockholdertext());
  std::string bytes;
  const int n = platform::readall(p, bytes).ok ? std::atoi(bytes.c_str()) : 0;
  if (inside) inside();
  const bool ok = platform::writeall(p, std::to_string(n + 1)).ok;
  l.release();
  return ok;
}

// A workstation that still runs the previous build (ben on ws2) beside this one: while it holds
// the lock this build's save is refused at once, naming it and telling the shop to update it;
// the two saving at once, round after round, lose nothing.
TEST_F(filelock, aPreviousBuildOnAnotherWorkstationIsToldAndLosesNothing) {
  store::sharedfiletimes().wait = 30;
  ASSERT_TRUE(platform::writeall(path, "5").ok);
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t old = ::fork();
  if (old == 0) {
    ::setenv("USER", "ben", 1);
    ::setenv("HOSTNAME", "ws2", 1);
    const bool ok = oldaddone(drive, path, [&] {
      char c = 1;
      if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(2);
    });
    ::_exit(ok ? 0 : 1);
  }
  started.push_back(old);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  platform::recordedcalls().clear();
  const platform::fileresult r = addone();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("ws2 runs an older TrilkCAD: update it before saving here"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
  for (const std::string& call : platform::recordedcalls()) EXPECT_NE(call.rfind("wait:", 0), 0u) << call;
  EXPECT_EQ(number(path), 5);
  ASSERT_EQ(::write(go[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(old, &status, 0), old);
  std::erase(started, old);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(number(path), 6);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

  // Round after round at once: every save either build reports done stands.
  ASSERT_TRUE(platform::writeall(path, "0").ok);
  const int rounds = 300;
  const std::vector<int> done = testsupport::atonce({[&] {
                                                       ::setenv("HOSTNAME", "ws2", 1);
                                                       int ok = 0;
                                                       for (int i = 0; i < rounds; ++i) ok += oldaddone(drive, path) ? 1 : 0;
                                                       return ok;
                                                     },
                                                     [&] {
                                                       int ok = 0;
                                                       for (int i = 0; i < rounds; ++i) {
                                                         const platform::fileresult saved = addone();
                                                         if (saved.ok) ++ok;
                                                         else if (saved.error.find("ws2 runs an older TrilkCAD") == std::string::npos) {
                                                           ADD_FAILURE() << saved.error;
                                                           return -1;
                                                         }
                                                       }
                                                       return ok;
                                                     }});
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0], rounds);
  EXPECT_GE(done[1], 0);
  EXPECT_EQ(number(path), done[0] + done[1]);
}

// An empty lock file nobody holds is one a copy that makes it before it locks it is making (an
// older build): a save leaves it alone, and so does the sweep; left by such a copy killed in that
// instant, Clear All File Locks clears it, and the next save goes.
TEST_F(filelock, anEmptyLockFileIsLeftAloneButForClearAllFileLocks) {
  settings::gs.datadrive = "D:";
  store::sharedfiletimes().wait = 0;
  const std::string lock = store::sharedfilelockpath(path);
  ASSERT_TRUE(platform::writeall(path, "5").ok);
  ASSERT_TRUE(platform::writeall(lock, "").ok);
  EXPECT_FALSE(addone().ok);
  store::sweepdeadsharedfilelocks("D:\\TRILK97\\DATA");
  EXPECT_TRUE(platform::fileexists(lock));
  EXPECT_EQ(number(path), 5);
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("- the save of " + path + ": nobody named", platform::resok);
    d->expectmsgbox("Cleared:", platform::resok);
    store::clearfilelocks();
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }
  EXPECT_FALSE(platform::fileexists(lock));
  EXPECT_TRUE(addone().ok);
  EXPECT_EQ(number(path), 6);
}

// A folder whose file system cannot lock: the lock file alone keeps others out. A dead copy of
// this workstation's is taken over at once; another workstation's shows no sign of life here,
// so it is taken over only once it has stood unchanged for the lease by this copy's own clock:
// its file time, however old, decides nothing.
TEST_F(filelock, aFolderThatCannotLockKeepsTheLockFileAndNoClockDecides) {
  platform::simulatenolocks(true);
  store::sharedfiletimes().wait = 0.3;
  store::sharedfiletimes().lease = 1;
  const std::string lock = store::sharedfilelockpath(path);
  ASSERT_TRUE(platform::writeall(path, "5").ok);
  ASSERT_EQ(testsupport::inchild([&] {
              (void)store::withsharedfile(path, [&] {
                ::_exit(9);
                return platform::fileresult::success();
              });
              return 1;
            }),
            9);
  ASSERT_TRUE(platform::fileexists(lock));
  EXPECT_TRUE(addone().ok);
  EXPECT_EQ(number(path), 6);
  EXPECT_FALSE(platform::fileexists(lock));

  ASSERT_TRUE(platform::writeall(lock, "ben on ws2 (process 77, start 9)\r\n2026-12-31 09:15:00\r\n").ok);
  ageby(lock, 300);
  store::sharedfiletimes().wait = 0;
  platform::fileresult r = addone();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("is being saved by ben on ws2 since 2026-12-31 09:15:00"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("taken over once it has stood unchanged"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("Clear All File Locks"), std::string::npos) << r.error;
  EXPECT_EQ(number(path), 6);
  EXPECT_TRUE(platform::fileexists(lock));
  store::sharedfiletimes().wait = 10;
  r = addone();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(number(path), 7);
  EXPECT_FALSE(platform::fileexists(lock));
}

// Held for the step only: a save calling another save of the same file uses the lock it holds,
// and the lock goes after the step whatever it came to; a lock file put in its place meanwhile
// is not this copy's and stays.
TEST_F(filelock, theLockIsHeldForTheStepAndOnlyItsOwnIsRemoved) {
  const std::string lock = store::sharedfilelockpath(path), other = "D:\\TRILK97\\DATA\\OTHER.TXT";
  bool inner = false;
  const platform::fileresult r = store::withsharedfile(path, [&] {
    EXPECT_TRUE(store::holdssharedfile(path));
    EXPECT_TRUE(platform::fileexists(lock));
    EXPECT_EQ(platform::savelocksheld(), 1);
    return store::withsharedfiles({path, other}, [&] {
      inner = true;
      EXPECT_EQ(platform::savelocksheld(), 2);
      return platform::fileresult::failure("the step failed");
    });
  });
  EXPECT_TRUE(inner);
  EXPECT_EQ(r.error, "the step failed");
  EXPECT_FALSE(platform::fileexists(lock));
  EXPECT_FALSE(platform::fileexists(store::sharedfilelockpath(other)));
  EXPECT_FALSE(store::holdssharedfile(path));
  EXPECT_EQ(platform::savelocksheld(), 0);

  (void)store::withsharedfile(path, [&] {
    EXPECT_TRUE(platform::writeall(lock, "ben on ws2 (process 5)\r\n2026-12-31 10:00:00\r\n").ok);
    return platform::fileresult::success();
  });
  EXPECT_TRUE(platform::fileexists(lock));
}

// A take-over removes only the very claim it judged stale; one renewed or rewritten since, or
// a new claim made at the name since, is met aside and removed all the same, never put back
// (a holder may have come and gone at the name meanwhile): its holder finds so before it writes.
TEST_F(filelock, aClaimChangedSinceItWasJudgedIsNeverPutBack) {
  const std::string lock = store::sharedfilelockpath(path);
  platform::heldfile other;
  ASSERT_EQ(platform::makelockfile(lock, other, "ben on ws2 (process 77, start 9)\r\n"), platform::locktake::taken);
  platform::lockclaim judged = platform::lookatlockfile(lock);
  ASSERT_TRUE(judged.stands);
  EXPECT_EQ(judged.seen, platform::lockseen::holder);
  EXPECT_EQ(judged.bytes, "ben on ws2 (process 77, start 9)\r\n");
  EXPECT_TRUE(platform::claimsstand(path).ok);
  ASSERT_TRUE(other.replace("ben on ws2 (process 77, start 9)\r\n2026-12-31 09:15:00\r\n").ok);
  EXPECT_FALSE(platform::removestaleclaim(lock, judged));
  EXPECT_FALSE(platform::stillholds(lock, other));
  EXPECT_FALSE(platform::pathexists(lock));
  const platform::fileresult r = platform::claimsstand(path);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("the save lock " + lock + " is no longer this copy's"), std::string::npos) << r.error;
  other.release();

  platform::heldfile third;
  ASSERT_EQ(platform::makelockfile(lock, third, "cal on ws3 (process 78, start 9)\r\n"), platform::locktake::taken);
  judged = platform::lookatlockfile(lock);
  EXPECT_TRUE(platform::removestaleclaim(lock, judged));
  EXPECT_FALSE(platform::stillholds(lock, third));
  third.release();
  EXPECT_EQ(platform::listfiles("D:\\TRILK97\\DATA\\*"), std::vector<std::string>{}) << "a file put aside stayed";
}

// The file reached under a second drive letter by a step that holds it under the first: the
// lock names this very copy, so no wait can end it, and the take is refused without one.
TEST_F(filelock, aLockThisCopyHoldsUnderAnotherLetterIsRefusedWithoutAWait) {
  store::sharedfiletimes().wait = 60;
  ASSERT_EQ(::symlink((drive.root() + "/d").c_str(), (drive.root() + "/g").c_str()), 0);
  ASSERT_TRUE(platform::writeall(path, "5").ok);
  platform::recordedcalls().clear();
  const platform::fileresult r = store::withsharedfile(path, [&] { return addone("G:\\TRILK97\\DATA\\COUNT.TXT"); });
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("is being saved by ann on ws1"), std::string::npos) << r.error;
  EXPECT_EQ(number(path), 5);
  for (const std::string& c : platform::recordedcalls()) EXPECT_NE(c.rfind("wait:", 0), 0u) << c;
}

// The one order: a list's files, a release file, the jobs file and its queues, anything else,
// whatever the drive letter or the spelling. A nested take against it never waits: with the
// earlier lock busy it is refused at once and recorded; in the order the same take waits.
TEST_F(filelock, aTakeAgainstTheOrderIsRefusedAtOnceAndRecorded) {
  struct rankcase {
    const char* path;
    int rank;
  };
  for (const rankcase& c : std::vector<rankcase>{{"D:\\TRILK97\\DATA\\BARLISTS\\1234-01.DET", 0},
                                                  {"g:\\trilk97\\data\\estimate\\77-01.dat", 0},
                                                  {"D:\\TRILK97\\DATA\\DETBACK\\1234-01.DE1", 0},
                                                  {"D:\\TRILK97\\DATA\\REL\\1234.REL", 1},
                                                  {"E:\\TRILK97\\DATA\\REL\\1234.rel", 1},
                                                  {"D:\\TRILK97\\DATA\\REL\\1234.REL.zip", 1},
                                                  {"D:\\TRILK97\\DATA\\JOBMAS.TXT", 2},
                                                  {"G:\\trilk97\\data\\ejobmas.upd", 2},
                                                  {"D:\\TRILK97\\DATA\\JOBMAS.WTQ", 2},
                                                  {"D:\\TRILK97\\DATA\\MATERIAL\\MATERIAL.TXT", 3}})
    EXPECT_EQ(store::savelockorder(c.path).rank, c.rank) << c.path;

  store::sharedfiletimes().wait = 60;
  const std::string rel = "D:\\TRILK97\\DATA\\REL\\1234.REL", jobs = "D:\\TRILK97\\DATA\\JOBMAS.TXT";
  ASSERT_TRUE(platform::makefolders("D:\\TRILK97\\DATA\\REL").ok);
  ASSERT_TRUE(platform::writeall(rel, "1").ok);
  const holder h = holdinsave(rel);
  platform::recordedcalls().clear();
  store::outofordertakes().clear();
  bool ran = false;
  const platform::fileresult r = store::withsharedfile(jobs, [&] {
    return store::withsharedfile(rel, [&] {
      ran = true;
      return platform::fileresult::success();
    });
  });
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(ran);
  EXPECT_NE(r.error.find("is being saved by ben on ws2"), std::string::npos) << r.error;
  EXPECT_EQ(store::outofordertakes(),
            std::vector<std::string>{store::sharedfilelockpath(rel) + " after " + store::sharedfilelockpath(jobs)});
  for (const std::string& c : platform::recordedcalls()) EXPECT_NE(c.rfind("wait:", 0), 0u) << c;
  EXPECT_FALSE(platform::fileexists(store::sharedfilelockpath(jobs)));
  EXPECT_EQ(finish(h), 0);

  // Both up front, or nested in the order: nothing recorded.
  store::outofordertakes().clear();
  EXPECT_TRUE(store::withsharedfiles({jobs, rel}, [&] {
                return store::withsharedfile(rel, [&] { return store::withsharedfile(jobs, [] { return platform::fileresult::success(); }); });
              }).ok);
  EXPECT_TRUE(store::withsharedfile(rel, [&] { return store::withsharedfile(jobs, [] { return platform::fileresult::success(); }); }).ok);
  EXPECT_TRUE(store::outofordertakes().empty());
}

// The sweep after a move removes the lock files nobody holds, whoever they name; a lock a save
// holds, a link and a lock below the folder stay.
TEST_F(filelock, theSweepRemovesOnlyTheLocksNobodyHolds) {
  const std::string folder = "D:\\TRILK97\\DATA\\REL", rel = folder + "\\1234.REL", held = folder + "\\5678.REL";
  ASSERT_TRUE(platform::makefolders(folder + "\\SUB").ok);
  ASSERT_TRUE(platform::writeall(rel, "1").ok);
  ASSERT_TRUE(platform::writeall(held, "1").ok);
  killedinstep(rel);
  const std::string unseen = folder + "\\~4321.REL.LCK";  // another workstation's, no sign of life seen
  ASSERT_TRUE(platform::writeall(unseen, "ben on ws2 (process 77, start 9)\r\n2026-12-31 09:15:00\r\n").ok);
  const holder h = holdinsave(held);
  const std::string below = folder + "\\SUB\\~9.REL.LCK", target = "D:\\TRILK97\\DATA\\TARGET.TXT";
  ASSERT_TRUE(platform::writeall(below, "ben on ws2 (process 77, start 9)\r\n").ok);
  ASSERT_TRUE(platform::writeall(target, "kept").ok);
  ASSERT_EQ(::symlink(drive.host(target).c_str(), drive.host(folder + "\\~LINK.REL.LCK").c_str()), 0);
  store::sweepdeadsharedfilelocks(folder);
  EXPECT_FALSE(platform::fileexists(store::sharedfilelockpath(rel)));
  EXPECT_TRUE(platform::fileexists(store::sharedfilelockpath(held)));
  EXPECT_TRUE(platform::fileexists(unseen));
  EXPECT_TRUE(platform::fileexists(below));
  EXPECT_TRUE(platform::islink(folder + "\\~LINK.REL.LCK"));
  EXPECT_EQ(drive.read(target), "kept");
  EXPECT_EQ(finish(h), 0);
}

// Clear All File Locks lists the save locks that stand: one nobody holds is cleared without a
// question, one a save holds now is kept; with none left, it says no lock is set.
TEST_F(filelock, clearAllFileLocksListsTheSaveLocksAndClearsOnlyTheUnheld) {
  settings::gs.datadrive = "D:";
  const std::string rel = "D:\\TRILK97\\DATA\\REL\\1234.REL", jobs = "D:\\TRILK97\\DATA\\JOBMAS.TXT";
  ASSERT_TRUE(platform::makefolders("D:\\TRILK97\\DATA\\REL").ok);
  ASSERT_TRUE(platform::writeall(rel, "1").ok);
  ASSERT_TRUE(platform::writeall(jobs, "1").ok);
  killedinstep(rel);
  const holder h = holdinsave(jobs);
  {
    testsupport::scripteddialogs d;
    d->expectmsgbox("- the save of " + rel + ": ann on ws1 since ", platform::resok);
    d->expectmsgbox("Cleared:\r\n- the save of " + rel + ": ann on ws1", platform::resok);
    store::clearfilelocks();
    EXPECT_TRUE(d->done()) << d->transcripttext();
    const std::string all = d->transcripttext();
    EXPECT_NE(all.find("- the save of " + jobs + ": ben on ws2 since "), std::string::npos) << all;
    EXPECT_NE(all.find("(being saved now: kept)"), std::string::npos) << all;
    EXPECT_EQ(all.find("Clear the lock of"), std::string::npos) << all;
  }
  EXPECT_FALSE(platform::fileexists(store::sharedfilelockpath(rel)));
  EXPECT_TRUE(platform::fileexists(store::sharedfilelockpath(jobs)));
  EXPECT_EQ(finish(h), 0);
  testsupport::scripteddialogs d;
  d->expectmsgbox("No lock is set on the data drive.", platform::resok);
  store::clearfilelocks();
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

// No box waits for a person under a save lock: a box that only tells is answered at once and
// shown once the lock is given back, in its place among the others; a question asked there is
// kept as a fault. Outside the lock both are shown as asked.
TEST_F(filelock, aBoxUnderASaveLockWaitsForTheLockOrIsRecorded) {
  testsupport::scripteddialogs d;
  // In this order, or the script fails: the notice comes after the question asked after it.
  d->expectmsgbox("Before the save", platform::resok)
      .expectmsgbox("Keep going?", platform::resyes)
      .expectmsgbox("Release Weights", platform::resok)
      .expectmsgbox("After the save", platform::resok);
  platform::boxesunderlock().clear();
  platform::msgbox("Before the save", platform::okonly, "Save");
  (void)store::withsharedfile(path, [&] {
    EXPECT_EQ(platform::msgbox("Release Weights", platform::okonly, "Save"), platform::resok);
    (void)platform::msgbox("Keep going?", platform::yesno, "Save");
    return platform::fileresult::success();
  });
  platform::msgbox("After the save", platform::okonly, "Save");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(platform::boxesunderlock(), std::vector<std::string>{"Save: Keep going?"});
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

// Two workstations that map the data drive and the archive under letters sorting either side
// of each other (D: and F: on one, K: and B: on the other) take the same locks in the same
// order: by each file's place under \TRILK97\, the data drive's first where the place is one.
TEST_F(filelock, twoWorkstationsTakeTheSameLocksInTheSameOrderWhateverTheirLetters) {
  ASSERT_EQ(::symlink((drive.root() + "/d").c_str(), (drive.root() + "/k").c_str()), 0);
  ASSERT_TRUE(platform::makefolders("F:\\TRILK97\\DATA\\REL").ok);
  ASSERT_EQ(::symlink((drive.root() + "/f").c_str(), (drive.root() + "/b").c_str()), 0);
  ASSERT_TRUE(platform::makefolders("D:\\TRILK97\\DATA\\REL").ok);
  ASSERT_TRUE(platform::makefolders("D:\\TRILK97\\DATA\\BARLISTS").ok);
  ASSERT_TRUE(platform::makefolders("F:\\TRILK97\\DATA\\BARLISTS").ok);
  struct pair {
    const char *ondata, *onarchive;  // under \TRILK97\DATA\ on each drive
  };
  // The lock files each workstation takes, as the disk knows them, in the order it takes them.
  auto takes = [&](const std::string& data, const std::string& archive, const pair& p) {
    settings::gs.datadrive = data;
    std::vector<std::string> order;
    platform::setlocksteps([&](platform::lockstep at, const std::string& lock) {
      if (at == platform::lockstep::made || at == platform::lockstep::opened)
        order.push_back(std::filesystem::weakly_canonical(drive.host(lock)).string());
    });
    const platform::fileresult r = store::withsharedfiles(
        {archive + "\\TRILK97\\DATA\\" + p.onarchive, data + "\\TRILK97\\DATA\\" + p.ondata},
        [] { return platform::fileresult::success(); });
    platform::setlocksteps(nullptr);
    EXPECT_TRUE(r.ok) << r.error;
    return order;
  };
  for (const pair& p : std::vector<pair>{{"REL\\1234.REL", "REL\\1234.REL"},
                                         {"REL\\1235.REL", "REL\\1234.REL"},
                                         {"REL\\1234.REL", "BARLISTS\\1234-01.DET"},
                                         {"JOBMAS.TXT", "REL\\1234.REL"}}) {
    SCOPED_TRACE(std::string(p.ondata) + " and " + p.onarchive);
    const std::vector<std::string> one = takes("D:", "F:", p), other = takes("K:", "B:", p);
    EXPECT_EQ(one.size(), 2u);
    EXPECT_EQ(one, other);
  }
}

// One lock per file whatever its form: a release file and its zipped form, and a list and its
// backups in DETBACK. While another workstation saves the one, the other is refused by name.
TEST_F(filelock, aFileAndItsOtherFormsShareOneLock) {
  store::sharedfiletimes().wait = 0.2;
  for (const char* folder : {"REL", "BARLISTS", "ESTIMATE", "DETBACK"})
    ASSERT_TRUE(platform::makefolders(std::string("D:\\TRILK97\\DATA\\") + folder).ok);
  struct form {
    const char *saved, *other;  // under \TRILK97\DATA\ on D:
  };
  for (const form& f : std::vector<form>{{"REL\\4711.REL", "REL\\4711.REL.zip"},
                                         {"REL\\4711.REL.ZIP", "REL\\4711.REL"},
                                         {"BARLISTS\\4711-1.DET", "DETBACK\\4711-1.DEZ"},
                                         {"ESTIMATE\\77-01.DAT", "DETBACK\\77-01.DEX"}}) {
    SCOPED_TRACE(std::string(f.saved) + " and " + f.other);
    const std::string saved = std::string("D:\\TRILK97\\DATA\\") + f.saved, other = std::string("D:\\TRILK97\\DATA\\") + f.other;
    ASSERT_TRUE(platform::writeall(saved, "1").ok);
    const holder h = holdinsave(saved);
    bool ran = false;
    const platform::fileresult r = store::withsharedfile(other, [&] {
      ran = true;
      return platform::fileresult::success();
    });
    EXPECT_FALSE(ran);
    EXPECT_NE(r.error.find("is being saved by ben on ws2"), std::string::npos) << r.error;
    EXPECT_EQ(finish(h), 0);
    EXPECT_EQ(store::savelockorder(other).rank, store::savelockorder(saved).rank);
  }
}

// Whatever a share does with byte locks (refused with each error, or granted and kept by
// nobody) and whether it has links, the save runs under its lock file, made exclusively and
// naming this copy from the instant it stands, and no file is left after it.
TEST_F(filelock, everyKindOfShareSavesUnderALockFileNamingItsHolder) {
  const std::string lock = store::sharedfilelockpath(path);
  struct kind {
    const char* what;
    platform::sharekind share;
  };
  for (const kind& k : std::vector<kind>{{"ENOLCK", {ENOLCK, false, false}},
                                         {"EOPNOTSUPP", {EOPNOTSUPP, false, false}},
                                         {"EINVAL", {EINVAL, false, false}},
                                         {"ENOSYS", {ENOSYS, false, false}},
                                         {"EIO", {EIO, false, false}},
                                         {"kept by nobody", {0, true, false}},
                                         {"no links", {0, false, true}}}) {
    SCOPED_TRACE(k.what);
    platform::simulateshare(k.share);
    std::string first;
    platform::setlocksteps([&](platform::lockstep at, const std::string& l) {
      if (at == platform::lockstep::made && l == lock) first = drive.read(lock);
    });
    std::string during;
    bool ran = false;
    const platform::fileresult r = store::withsharedfile(path, [&] {
      ran = true;
      during = drive.read(lock);
      return platform::fileresult::success();
    });
    platform::setlocksteps(nullptr);
    platform::simulateshare({});
    EXPECT_TRUE(ran) << r.error;
    EXPECT_EQ(first.rfind(store::thiscopy(), 0), 0u) << first;
    EXPECT_EQ(during.rfind(store::thiscopy(), 0), 0u) << during;
    EXPECT_FALSE(platform::pathexists(lock));
  }
}

// A view-only copy writes nothing, so it takes no save lock: its step runs at once while
// another workstation saves the file, and it leaves no lock file of its own on the drive.
TEST_F(filelock, aViewOnlyCopyTakesNoSaveLock) {
  store::sharedfiletimes().wait = 5;
  const std::string other = "D:\\TRILK97\\DATA\\OTHER.TXT";
  ASSERT_TRUE(platform::writeall(path, "5").ok);
  const holder h = holdinsave(path);
  settings::gs.isviewonly = -1;
  platform::recordedcalls().clear();
  bool ran = false, lockmade = true;
  const platform::fileresult r = store::withsharedfiles({path, other}, [&] {
    ran = true;
    lockmade = platform::fileexists(store::sharedfilelockpath(other));
    return platform::fileresult::success();
  });
  settings::gs.isviewonly = 0;
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(ran);
  EXPECT_FALSE(lockmade);
  for (const std::string& c : platform::recordedcalls()) EXPECT_NE(c.rfind("wait:", 0), 0u) << c;
  EXPECT_EQ(finish(h), 0);
}

}  // namespace
