// One holder at every moment, shown by stepping: copies of the program (each its own open file
// descriptions, whose locks exclude each other as two processes' do, and each its own kind of
// share) take, hold and give back a save lock, and sweep or clear it, one step at a time at each
// point of the lock's take and removal; every order of those steps is tried. At every point at
// most one copy holds a lock file the path names, a file went only by its holder's removal or a
// take-over, and at the end every save a copy reported stands (a copy whose claim was taken
// over finds so at its write and reports nothing). The copies run as coroutines of one thread,
// so the order is the test's choice alone, never the machine's; the lease is counted in looks
// (a claim that shows no sign of life is stale at the second look that finds it unchanged).
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/filelock.h"
#include "store/permissions.h"
#include "support/oldsavelock.h"
#include "support/tempdrive.h"

namespace {

const char* stepname(platform::lockstep s) {
  switch (s) {
    case platform::lockstep::made: return "made";
    case platform::lockstep::empty: return "empty";
    case platform::lockstep::opened: return "opened";
    case platform::lockstep::renamed: return "renamed";
    case platform::lockstep::removing: return "removing";
    case platform::lockstep::looked: return "looked";
    case platform::lockstep::folderbusy: return "folder busy";
  }
  return "?";
}

// The kinds of share a workstation may have, as its lock calls answer.
struct sharekind {
  const char* what;
  platform::sharekind share;
};
const std::vector<sharekind>& everykind() {
  static const std::vector<sharekind> kinds{
      {"locks work", {}},
      {"locks refused with ENOLCK", {ENOLCK, false, false}},
      {"locks refused with EOPNOTSUPP", {EOPNOTSUPP, false, false}},
      {"locks refused with EINVAL", {EINVAL, false, false}},
      {"locks refused with ENOSYS", {ENOSYS, false, false}},
      {"locks refused with EIO", {EIO, false, false}},
      {"locks granted and kept by nobody", {0, true, false}},
      {"no links", {0, false, true}},
      {"no links, locks kept by nobody", {0, true, true}},
  };
  return kinds;
}
bool keepslocks(const platform::sharekind& k) { return k.lockerror == 0 && !k.keepsnolocks; }


// One copy of the program: its script, run a step at a time.
struct copy {
  std::string name;
  std::function<void(copy&)> script;
  ucontext_t context{};
  bool done = false;
  platform::heldfile lock;
  testsupport::oldsavelock old;  // its lock, where it runs the previous build
  store::savelock save;    // its save lock, where it takes it as a save does
  platform::sharekind share;  // how its lock calls answer
  std::string text;        // the holder text it writes
  bool quiet = false;      // goes on without stopping (its steps one step of the test's)
  bool holds = false;      // inside its step under the lock
  bool waited = false;     // has its place in line while another holds the lock
  bool held = false;       // has held the lock
  int holdsafterwait = 0;  // times another copy held the lock again while this one waited
  int stopat = -1;         // stops for good at this pause of its own (its program stopped)
  int pauses = 0;
  bool stopped = false;
  std::string at;          // the point it stopped at last
  long pausedat = 0;       // the test's step it stopped in
};

class stepper {
 public:
  std::string lockpath, hostlock;
  std::vector<std::unique_ptr<copy>> copies;
  std::string fault;  // the first fault found, with the order of steps that showed it
  int counter = 0;    // the shared file: a counter each save reads and writes one more into
  int reported = 0;   // the saves the copies reported done
  std::function<void(stepper&, const std::string&)> atend;  // checks once every copy is done

  // Stops the running copy at this point; the test picks who goes on.
  void pause(const std::string& at) {
    if (!running_ || running_->quiet) return;
    copy* c = running_;
    c->at = at;
    c->pausedat = steps_;
    if (c->stopat >= 0 && ++c->pauses >= c->stopat) {
      // Stopped for good: never goes on, its files and locks kept as they are.
      c->stopped = c->done = true;
      c->at = "stopped at " + at;
    }
    ::swapcontext(&c->context, &scheduler_);
  }

  // A save's write: the check every write makes (the path still names this copy's lock file),
  // then the counter one more than it read, in the same step.
  void write(copy& c, int read, const platform::heldfile& h) {
    if (!platform::stillholds(lockpath, h)) return;
    counter = read + 1;
    ++reported;
  }

  // Runs every order of the copies' steps (each made by make() afresh), checking after each
  // step; returns how many orders ran, stopping at the first fault.
  long everyorder(const std::function<void(stepper&)>& make) {
    std::vector<int> prefix;
    long orders = 0;
    for (;;) {
      ::unlink(hostlock.c_str());
      ::unlink((hostlock.substr(0, hostlock.size() - 1) + "T").c_str());
      copies.clear();
      counter = reported = 0;
      make(*this);
      std::vector<int> picks, widths;
      std::string trace;
      while (fault.empty()) {
        std::vector<copy*> ready;
        // One waiting for the folder's lock looks again only once another copy has gone on.
        for (auto& c : copies)
          if (!c->done && !(c->at == "folder busy" && c->pausedat == steps_)) ready.push_back(c.get());
        if (ready.empty()) break;
        const std::size_t k = picks.size();
        const int pick = k < prefix.size() ? prefix[k] : 0;
        picks.push_back(pick);
        widths.push_back(static_cast<int>(ready.size()));
        copy& c = *ready[static_cast<std::size_t>(pick)];
        const std::string from = c.at;
        const bool quiet = c.quiet;
        const ino_t before = named();
        step(c);
        trace += " " + c.name + ":" + c.at;
        // The file at the path goes only by a holder's removal or a take-over's rename (each
        // stops just after), or by the put-back of a take-over (just before).
        if (before != 0 && named() != before && !quiet && !c.quiet && from != "removing" && from != "old removing" && from != "renamed" &&
            c.at != "renamed" && c.at != "stopped at renamed")
          fault = c.name + " removed a lock file it did not hold, after" + trace;
        check(trace);
      }
      if (fault.empty() && counter != reported)
        fault = std::to_string(reported) + " saves reported and " + std::to_string(counter) + " stand, after" + trace;
      if (fault.empty() && atend) atend(*this, trace);
      ++orders;
      copies.clear();
      if (!fault.empty()) return orders;
      std::size_t k = picks.size();
      while (k > 0 && picks[k - 1] + 1 >= widths[k - 1]) --k;
      if (k == 0) return orders;
      prefix.assign(picks.begin(), picks.begin() + static_cast<std::ptrdiff_t>(k));
      ++prefix.back();
    }
  }

  copy& add(const std::string& name, std::function<void(copy&)> script) {
    auto c = std::make_unique<copy>();
    c->name = name;
    c->script = std::move(script);
    // The stacks are kept from order to order: made afresh, they would cost more than the steps.
    const std::size_t n = copies.size(), size = 256 * 1024;
    if (stacks_.size() <= n) stacks_.emplace_back(new char[size]);
    ::getcontext(&c->context);
    c->context.uc_stack.ss_sp = stacks_[n].get();
    c->context.uc_stack.ss_size = size;
    c->context.uc_link = &scheduler_;
    copies.push_back(std::move(c));
    copy& made = *copies.back();
    ::makecontext(&made.context, reinterpret_cast<void (*)()>(&stepper::entry), 0);
    return made;
  }

  // The file the path names now (0: none).
  ino_t named() const {
    struct stat st {};
    return ::lstat(hostlock.c_str(), &st) == 0 ? st.st_ino : 0;
  }

 private:
  ucontext_t scheduler_{};
  copy* running_ = nullptr;
  long steps_ = 0;
  std::vector<std::unique_ptr<char[]>> stacks_;
  static stepper* self_;

  static void entry() {
    copy& c = *self_->running_;
    c.script(c);
    c.at = "done";
    c.done = true;
  }

  void step(copy& c) {
    ++steps_;
    running_ = &c;
    self_ = this;
    // Each copy is a workstation of its own: its lock calls answer as its share does.
    platform::simulateshare(c.share);
    ::swapcontext(&scheduler_, &c.context);
    platform::simulateshare({});
    running_ = nullptr;
  }

  void check(const std::string& trace) {
    int holders = 0;
    for (auto& c : copies) {
      if (!c->holds) continue;
      // Held by an open file: the copy's own lock file while the path names it.
      const int fd = c->lock.fd_ >= 0 ? c->lock.fd_ : c->save.file.fd_ >= 0 ? c->save.file.fd_ : c->old.fd;
      struct stat mine {}, there {};
      const bool stands = fd >= 0 && ::fstat(fd, &mine) == 0 && ::lstat(hostlock.c_str(), &there) == 0 &&
                          mine.st_ino == there.st_ino;
      // One whose claim was taken over (it showed no sign of life to the taker) holds nothing:
      // it finds so at its write.
      if (stands) ++holders;
    }
    if (holders > 1) fault = std::to_string(holders) + " copies hold the lock at once, after" + trace;
    for (auto& c : copies) {
      // Taking the lock a second time while a take waited its turn through a whole step.
      if (c->holdsafterwait > 0) fault = c->name + " waited its turn while the lock was taken again, after" + trace;
    }
  }
};
stepper* stepper::self_ = nullptr;

class filelocksteps : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  const std::string folder = "D:\\TRILK97\\DATA\\REL", file = folder + "\\1234.REL";
  stepper s;

  void SetUp() override {
    settings::gs.datadrive = "D:";
    ASSERT_TRUE(platform::makefolders(folder).ok);
    s.lockpath = store::sharedfilelockpath(file);
    s.hostlock = drive.host(s.lockpath);
    // The points of the lock file's own take and removal (a waiter's turn file decides the
    // order of saves, never who holds: its steps run through).
    platform::setlocksteps([this](platform::lockstep at, const std::string& lock) {
      if (lock == s.lockpath || at == platform::lockstep::looked) s.pause(stepname(at));
    });
    platform::diskflushes(false);  // what is on the disk after a power cut is not asked here
    // The lease in looks: stale at the second look that finds a claim unchanged.
    store::sharedfiletimes().lease = 0;
    store::sharedfiletimes().turnlease = 0;
  }
  void TearDown() override {
    platform::setlocksteps(nullptr);
    platform::diskflushes(true);
    platform::simulateshare({});
    store::resetsharedfiletimes();
  }

  // A save: makes the lock file, and when it has it, holds it for a step, writes and removes it
  // as the end of a save does (or, as the last copy to come, stays inside its step to the end:
  // what it does after can no longer meet another copy's take).
  static std::function<void(copy&)> save(stepper& st, int rounds = 1, bool end = true) {
    return [&st, rounds, end](copy& c) {
      for (int r = 0; r < rounds; ++r) {
        if (platform::takelockfile(st.lockpath, c.lock, true) != platform::locktake::taken) continue;
        c.holds = c.held = true;
        const int read = st.counter;
        st.pause("inside its step");
        if (!end) return;
        st.write(c, read, c.lock);
        c.holds = false;
        (void)platform::removeheldfile(st.lockpath, c.lock);
      }
    };
  }
  // A save as the program takes its lock (store::looksavelock): each look one step, looking
  // again while another holds it, waiting its turn when wait is set. A look never names the
  // copy itself as the one in the way.
  static std::function<void(copy&)> storesave(stepper& st, int looks = 1, bool end = true, bool wait = false) {
    return [&st, looks, end, wait](copy& c) {
      for (int r = 0; r < looks; ++r) {
        std::string bytes, why;
        const store::savelook look = store::looksavelock(st.lockpath, c.save, c.text, bytes, why, wait);
        if (look != store::savelook::taken) {
          if (!c.text.empty() && bytes.rfind(c.text, 0) == 0)
            st.fault = c.name + " was told its own name as the one in the way";
          for (auto& o : st.copies)
            if (o.get() != &c && o->holds && c.save.turn.held()) c.waited = true;
          st.pause("looking again");
          continue;
        }
        // A save that waits its turn itself never goes before one waiting ahead of it.
        for (auto& o : st.copies)
          if (wait && o.get() != &c && o->waited) ++o->holdsafterwait;
        c.waited = false;
        c.holds = c.held = true;
        const int read = st.counter;
        st.pause("inside its step");
        if (!end) return;
        st.write(c, read, c.save.file);
        c.holds = false;
        store::givebacksavelock(st.lockpath, c.save);
      }
      c.waited = false;
      store::givebacksavelock(st.lockpath, c.save);  // a take given up leaves its place in line
    };
  }
  // A copy of its own workstation: its holder text, and the kind of share it has.
  static copy& workstation(stepper& st, const std::string& name, const platform::sharekind& share,
                           std::function<void(copy&)> script) {
    copy& c = st.add(name, std::move(script));
    c.share = share;
    c.text = "ann on ws" + name + " (process 1)\r\n2027-01-02 08:00:00\r\n";
    return c;
  }
  // Once every copy is done, neither the lock file nor a turn file stands.
  static void nothingleft(stepper& st, const std::string& trace) {
    for (const std::string& f : {st.hostlock, st.hostlock.substr(0, st.hostlock.size() - 1) + "T"})
      if (::access(f.c_str(), F_OK) == 0) st.fault = f + " was left behind, after" + trace;
  }
};

// Two copies saving, and three, in every order of their steps.
TEST_F(filelocksteps, copiesTakingAtOnceNeverBothHoldTheLock) {
  struct scene {
    const char* what;
    std::vector<int> rounds;  // each copy's saves
  };
  for (const scene& sc : std::vector<scene>{{"two copies, two saves each", {2, 2}}, {"three copies", {1, 1, 1}}}) {
    SCOPED_TRACE(sc.what);
    s.fault.clear();
    const long orders = s.everyorder([&](stepper& st) {
      for (std::size_t i = 0; i < sc.rounds.size(); ++i)
        st.add(std::string(1, char('A' + i)), save(st, sc.rounds[i], sc.rounds.size() == 2 || i + 1 < sc.rounds.size()));
    });
    EXPECT_EQ(s.fault, "");
    EXPECT_GT(orders, 20);
  }
}

// Workstations that differ in their shares: one of every kind (its locks refused with each
// error, granted and kept by nobody, no links) beside one whose locks work, and beside one of
// its own kind (those whose locks are refused once, for all), two looks and saves each. Mutual exclusion rests on the lock file made
// exclusively alone: one holder at a time, a claim that shows no sign of life taken over only
// when stale, and its holder then writing nothing; every save reported stands.
TEST_F(filelocksteps, everyKindOfShareBesideAnotherKeepsOneHolderAndEverySave) {
  for (const sharekind& k : everykind())
    for (const bool alike : {false, true}) {
      // Alike, the kinds that show no sign of life behave as one: stepped for two of them.
      if (alike && k.share.lockerror != 0) continue;
      SCOPED_TRACE(std::string(k.what) + (alike ? " beside its own kind" : " beside locks that work"));
      s.fault.clear();
      const long orders = s.everyorder([&](stepper& st) {
        workstation(st, "A", k.share, storesave(st, 2));
        workstation(st, "B", alike ? k.share : platform::sharekind{}, storesave(st, 2));
      });
      EXPECT_EQ(s.fault, "");
      EXPECT_GT(orders, 20);
    }
}

// Every other remover beside two saves: the sweep after a move and Clear All File Locks'
// clearing of a lock nobody holds (its look, then the removal). Each removes only the very
// claim it judged, so no save's held file is ever removed from under it.
TEST_F(filelocksteps, theSweepAndTheClearingRemoveOnlyALockTheyHold) {
  struct scene {
    const char* what;
    std::function<void(copy&)> remover;
  };
  const std::vector<scene> scenes{
      {"the sweep", [this](copy&) { store::sweepdeadsharedfilelocks(folder); }},
      {"the clearing",
       [](copy&) {
         for (const store::listedlock& l : store::listlocks())
           if (l.savelock && !l.saveheld) (void)store::clearlistedlock(l);
       }},
  };
  for (const scene& sc : scenes) {
    SCOPED_TRACE(sc.what);
    s.fault.clear();
    const long orders = s.everyorder([&](stepper& st) {
      st.add("A", save(st));
      st.add("R", sc.remover);
      st.add("B", save(st, 1, false));
    });
    EXPECT_EQ(s.fault, "");
    EXPECT_GT(orders, 100);
  }
}

// A copy saving the same file over and over beside one that waits its turn: once the waiting
// take has its place in line while the other holds the lock, the other does not hold it again
// before the waiting take has had it, in any order of their steps.
TEST_F(filelocksteps, aWaitingTakeIsNextInWhateverTheOtherCopyDoes) {
  store::sharedfiletimes().turnlease = 1e9;  // the waiter goes on: its place is never stale here
  for (const sharekind& k : {everykind()[0]}) {
    SCOPED_TRACE(k.what);
    s.fault.clear();
    const long orders = s.everyorder([&](stepper& st) {
      workstation(st, "W", k.share, storesave(st, 2, true, true));
      workstation(st, "L", k.share, storesave(st, 2, true, true));
    });
    EXPECT_EQ(s.fault, "");
    EXPECT_GT(orders, 100);
  }
}

// A copy that stops while it waits its turn (its program hung, its computer asleep) keeps its
// place in line and never looks again: once the holder's save is over, a copy that takes the
// lock gets in within a few looks, in every order, and the stopped copy never holds it.
TEST_F(filelocksteps, aStoppedWaiterKeepsNobodyOut) {
  for (const sharekind& k : {everykind()[0]}) {
    SCOPED_TRACE(k.what);
    s.fault.clear();
    const long orders = s.everyorder([&](stepper& st) {
      workstation(st, "H", k.share, storesave(st));
      workstation(st, "W", k.share, [&st](copy& c) {
        // Looks until it has its place in line, then stops for good, its turn file kept.
        for (int i = 0; i < 1 && !c.save.turn.held(); ++i) {
          std::string bytes, why;
          if (store::looksavelock(st.lockpath, c.save, c.text, bytes, why, true) == store::savelook::taken) {
            store::givebacksavelock(st.lockpath, c.save);
            return;
          }
          st.pause("looking again");
        }
      });
      workstation(st, "T", k.share, [&st](copy& c) {
        const copy &h = *st.copies[0], &w = *st.copies[1];
        // One look at any point of the others' steps, then its looks one after another.
        int freelooks = 0;  // looks after H's save was over and W had stopped (or had its turn)
        for (int i = 0; i < 8; ++i) {
          if (h.done && w.done) ++freelooks;
          std::string bytes, why;
          if (store::looksavelock(st.lockpath, c.save, c.text, bytes, why, true) == store::savelook::taken) {
            c.holds = c.held = true;
            st.pause("inside its step");
            c.holds = false;
            store::givebacksavelock(st.lockpath, c.save);
            return;
          }
          st.pause("looking again");
          c.quiet = true;
        }
        if (freelooks > 4)
          st.fault = "T was kept out by a waiter that had stopped, " + std::to_string(freelooks) + " looks after the save was over";
        store::givebacksavelock(st.lockpath, c.save);
      });
    });
    EXPECT_EQ(s.fault, "");
    EXPECT_GT(orders, 100);
  }
}

// A copy stopped for good at any point of its take, its step or its give-back, beside another
// that saves: a stopped holder whose lock the other sees keeps it out and is named; one whose
// lock nobody sees, or a copy stopped before its claim stands or after it went, keeps nobody
// out for longer than the lease, and writes nothing. Every kind of share the stopped copy may
// have; the other's locks work.
TEST_F(filelocksteps, aCopyStoppedAtAnyStepKeepsNobodyOutUnlessItsLockIsSeen) {
  for (const sharekind& k : everykind()) {
    SCOPED_TRACE(k.what);
    for (int stop = 1;; ++stop) {
      SCOPED_TRACE("stopped at its pause " + std::to_string(stop));
      s.fault.clear();
      bool ranthrough = true;
      s.atend = [&](stepper& st, const std::string& trace) {
        const copy &x = *st.copies[0], &t = *st.copies[1];
        if (x.stopped) ranthrough = false;
        // In the way for good: stopped while its claim stands and shows its lock.
        struct stat mine {};
        const bool inway = x.stopped && keepslocks(k.share) && x.save.file.fd_ >= 0 &&
                           ::fstat(x.save.file.fd_, &mine) == 0 && mine.st_ino == st.named();
        // Kept out by nothing in the way: three looks of T after X had stopped.
        if (!inway && !t.held && t.pauses >= 3) st.fault = "T was kept out, after" + trace;
      };
      const long orders = s.everyorder([&](stepper& st) {
        copy& x = workstation(st, "X", k.share, storesave(st, 1, true, true));
        x.stopat = stop;
        workstation(st, "T", {}, [&st](copy& c) {
          for (int i = 0; i < 6; ++i) {
            std::string bytes, why;
            if (store::looksavelock(st.lockpath, c.save, c.text, bytes, why, true) == store::savelook::taken) {
              // Never beside a copy stopped while its lock file stands showing its lock.
              const copy& x = *st.copies[0];
              struct stat mine {};
              std::string xbytes;
              if (x.stopped && keepslocks(x.share) && x.save.file.fd_ >= 0 && ::fstat(x.save.file.fd_, &mine) == 0 &&
                  mine.st_nlink > 0 && !(x.save.file.read(xbytes).ok && xbytes == platform::lockgivenback))
                st.fault = "T got in while a stopped holder's lock file, its lock seen, stood";
              c.holds = c.held = true;
              const int read = st.counter;
              st.write(c, read, c.save.file);
              c.holds = false;
              store::givebacksavelock(st.lockpath, c.save);
              return;
            }
            // In the way is the stopped copy, named by its text (or nobody yet, an instant
            // before its name is written where there are no links).
            if (st.copies[0]->stopped) ++c.pauses;  // its looks after X stopped
            if (!bytes.empty() && bytes != platform::lockgivenback && bytes.rfind("ann on wsX", 0) != 0)
              st.fault = "T was told of " + bytes.substr(0, bytes.find('\r')) + " as the one in the way";
            if (i > 0) c.quiet = true;
            st.pause("looking again");
          }
          store::givebacksavelock(st.lockpath, c.save);
        });
      });
      s.atend = nullptr;
      EXPECT_EQ(s.fault, "");
      EXPECT_GT(orders, 0);
      if (ranthrough || !s.fault.empty()) break;
    }
  }
}

// A workstation that runs the previous build beside this one's: its take makes the file empty
// before it locks it and, refused, removes whatever the path names. This build's takes never
// lock another's file, so neither removes the other's file and one holds at a time, in every
// order; the previous build's hold is met as such (an older build's), not waited for.
TEST_F(filelocksteps, aPreviousBuildBesideThisOneNeverHoldsTheLockWithIt) {
  s.fault.clear();
  bool toldolder = false;
  const long orders = s.everyorder([&](stepper& st) {
    workstation(st, "A", {}, [&st](copy& c) {
      c.old.host = st.hostlock;
      c.old.pause = [&st](const char* at) { st.pause(at); };
      for (int r = 0; r < 2; ++r) {
        if (c.old.take() != testsupport::oldsavelock::took::taken) {
          st.pause("looking again");
          continue;
        }
        c.old.name(c.text);
        c.holds = true;
        const int read = st.counter;
        st.pause("inside its step");
        // The previous build writes whatever the lock file says by then.
        st.counter = read + 1;
        ++st.reported;
        c.holds = false;
        c.old.release();
      }
    });
    workstation(st, "B", {}, [&st, &toldolder](copy& c) {
      for (int r = 0; r < 2; ++r) {
        std::string bytes, why;
        const store::savelook look = store::looksavelock(st.lockpath, c.save, c.text, bytes, why, false);
        if (look == store::savelook::older) toldolder = true;
        if (look != store::savelook::taken) {
          st.pause("looking again");
          continue;
        }
        c.holds = true;
        const int read = st.counter;
        st.pause("inside its step");
        st.write(c, read, c.save.file);
        c.holds = false;
        store::givebacksavelock(st.lockpath, c.save);
      }
    });
  });
  EXPECT_EQ(s.fault, "");
  EXPECT_GT(orders, 100);
  EXPECT_TRUE(toldolder);
}

// Two copies of this workstation, both finding the lock file a dead copy of this workstation
// left: each takes it over by renaming it aside, and only the one whose rename got that very
// file removes it; neither removes the file the other has made since, in every order.
TEST_F(filelocksteps, twoCopiesTakingOverADeadCopysLockFileNeverBothHoldIt) {
  s.fault.clear();
  const std::string dead = store::thisworkstation() + " (process " + std::to_string(::getpid()) + ", start 1)\r\n" +
                           "2027-01-02 07:00:00\r\n" + store::lonesavelockmark;
  ASSERT_EQ(store::judgeholder(dead.substr(0, dead.find('\r'))), store::lockstate::deadcopy);
  const long orders = s.everyorder([&](stepper& st) {
    ASSERT_TRUE(platform::writeall(st.lockpath, dead).ok);
    for (const char* name : {"A", "B"}) {
      copy& c = st.add(name, storesave(st, 2, std::string(name) == "A"));
      c.share = {ENOLCK, false, false};
      c.text = store::thiscopy() + "\r\n2027-01-02 08:00:0" + name + "\r\n";
    }
  });
  EXPECT_EQ(s.fault, "");
  EXPECT_GT(orders, 100);
}

}  // namespace
