// One holder at every moment, shown by stepping: copies of the program (each its own open file
// descriptions, whose locks exclude each other as two processes' do) take, hold and give back a
// save lock, and sweep or clear it, one step at a time at each point of the lock's take and
// removal; every order of those steps is tried, and at every point at most one copy holds the
// lock, a holder's file is the one the path names, and a file went only by its holder's removal. The copies run as coroutines of one
// thread, so the order is the test's choice alone, never the machine's.
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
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
    case platform::lockstep::opened: return "opened";
    case platform::lockstep::gated: return "gated";
    case platform::lockstep::locked: return "locked";
    case platform::lockstep::removing: return "removing";
    case platform::lockstep::looked: return "looked";
    case platform::lockstep::lone: return "lone";
    case platform::lockstep::folderbusy: return "folder busy";
  }
  return "?";
}

// One copy of the program: its script, run a step at a time.
struct copy {
  std::string name;
  std::function<void(copy&)> script;
  ucontext_t context{};
  bool done = false;
  platform::heldfile lock;
  testsupport::oldsavelock old;  // its lock, where it runs the previous build
  store::savelock save;    // its save lock, where it takes it as a save does
  int lockerror = 0;       // what its folder's lock calls answer (ENOLCK: it cannot lock there)
  std::string text;        // the holder text it writes
  ino_t heldino = 0;       // the file it holds, where it holds it by the file alone
  bool quiet = false;      // goes on without stopping (its steps one step of the test's)
  bool holds = false;      // inside its step under the lock
  bool waited = false;     // has waited while another held the lock
  bool held = false;       // has held the lock
  int holdsafterwait = 0;  // times another copy held the lock again while this one waited
  std::string at;          // the point it stopped at last
  long pausedat = 0;       // the test's step it stopped in
};

class stepper {
 public:
  std::string lockpath, hostlock;
  std::vector<std::unique_ptr<copy>> copies;
  std::string fault;  // the first fault found, with the order of steps that showed it

  // Stops the running copy at this point; the test picks who goes on.
  void pause(const std::string& at) {
    if (!running_ || running_->quiet) return;
    copy* c = running_;
    c->at = at;
    c->pausedat = steps_;
    ::swapcontext(&c->context, &scheduler_);
  }

  // Runs every order of the copies' steps (each made by make() afresh), checking after each
  // step; returns how many orders ran, stopping at the first fault.
  long everyorder(const std::function<void(stepper&)>& make) {
    std::vector<int> prefix;
    long orders = 0;
    for (;;) {
      ::unlink(hostlock.c_str());
      copies.clear();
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
        const ino_t before = named();
        step(c);
        trace += " " + c.name + ":" + c.at;
        // The file at the path goes only by a holder's removal, which stops just before it.
        if (before != 0 && named() != before && from != "removing" && from != "old removing")
          fault = c.name + " removed a lock file it did not hold, after" + trace;
        check(trace);
      }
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
    // Each copy is a workstation of its own: its folder's lock calls answer as its own do.
    platform::simulatelockerror(c.lockerror);
    ::swapcontext(&scheduler_, &c.context);
    platform::simulatelockerror(0);
    running_ = nullptr;
  }

  // The file the path names now (0: none).
  ino_t named() const {
    struct stat st {};
    return ::lstat(hostlock.c_str(), &st) == 0 ? st.st_ino : 0;
  }

  void check(const std::string& trace) {
    int holders = 0;
    for (auto& c : copies) {
      if (!c->holds) continue;
      ++holders;
      struct stat mine {}, named {};
      // Held by an open file, or (a copy that cannot lock) by the file it made.
      const int fd = c->lock.fd_ >= 0 ? c->lock.fd_ : c->save.file.fd_ >= 0 ? c->save.file.fd_ : c->old.fd;
      if (fd < 0) mine.st_ino = c->heldino;
      else if (::fstat(fd, &mine) != 0) mine.st_ino = 0;
      if (mine.st_ino == 0 || ::lstat(hostlock.c_str(), &named) != 0 || mine.st_ino != named.st_ino)
        fault = c->name + " holds a lock file the path no longer names, after" + trace;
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
    platform::setlocksteps([this](platform::lockstep at, const std::string&) { s.pause(stepname(at)); });
    platform::diskflushes(false);  // what is on the disk after a power cut is not asked here
  }
  void TearDown() override {
    platform::setlocksteps(nullptr);
    platform::diskflushes(true);
  }

  // A save: takes the lock without waiting, and when it has it, holds it for a step and
  // removes it as the end of a save does (or, as the last copy to come, stays inside its step
  // to the end: what it does after can no longer meet another copy's take).
  static std::function<void(copy&)> save(stepper& st, int rounds = 1, bool end = true) {
    return [&st, rounds, end](copy& c) {
      for (int r = 0; r < rounds; ++r) {
        if (platform::takelockfile(st.lockpath, c.lock, true) != platform::locktake::taken) continue;
        c.holds = c.held = true;
        st.pause("inside its step");
        if (!end) return;
        c.holds = false;
        (void)platform::removeheldfile(st.lockpath, c.lock);
      }
    };
  }
  // A save as the program takes its lock (store::looksavelock), by the system's lock or, for a
  // copy whose folder cannot lock, by the lock file alone; it looks again while another holds it.
  static std::function<void(copy&)> storesave(stepper& st, int rounds = 1, bool end = true) {
    return [&st, rounds, end](copy& c) {
      for (int r = 0; r < rounds; ++r) {
        std::string bytes, why;
        if (store::looksavelock(st.lockpath, c.save, c.text, bytes, why, false) != store::savelook::taken) {
          st.pause("looking again");
          continue;
        }
        struct stat named {};
        c.heldino = ::lstat(st.hostlock.c_str(), &named) == 0 ? named.st_ino : 0;
        c.holds = true;
        st.pause("inside its step");
        if (!end) return;
        c.holds = false;
        store::givebacksavelock(st.lockpath, c.save);
      }
    };
  }
  // A copy of its own workstation: its holder text, and whether its folder's lock calls work.
  static copy& workstation(stepper& st, const std::string& name, bool canlock, std::function<void(copy&)> script) {
    copy& c = st.add(name, std::move(script));
    c.lockerror = canlock ? 0 : ENOLCK;
    c.text = "ann on ws" + name + " (process 1)\r\n2027-01-02 08:00:00\r\n";
    return c;
  }
  // A save that waits its turn: looks again a few times while another holds the lock.
  static std::function<void(copy&)> waitingsave(stepper& st, int looks) {
    return [&st, looks](copy& c) {
      for (int i = 0; i < looks; ++i) {
        if (platform::takelockfile(st.lockpath, c.lock, true, nullptr, true) == platform::locktake::taken) {
          c.waited = false;
          c.holds = true;
          st.pause("inside its step");
          c.holds = false;
          (void)platform::removeheldfile(st.lockpath, c.lock);
          return;
        }
        // Refused while another copy holds the lock (not only passing its turnstile): it waits,
        // whether or not it has its place, and from here it is to be next.
        for (auto& o : st.copies)
          if (o.get() != &c && o->holds) c.waited = true;
        st.pause("looking again");
      }
      c.waited = false;  // given up
      c.lock.release();
    };
  }
};

// Two copies saving, and three (where a take whose lock was refused must leave the
// file, which is already the other copy's held lock), in every order of their steps.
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
    EXPECT_GT(orders, 100);
  }
}

// Workstations that differ in whether they can lock the folder: one whose lock calls answer
// ENOLCK holds the lock by the lock file alone, beside copies that hold it by the system's lock.
// Each keeps out of the other's: a lock file alone keeps a taker whose locks work out, and a
// system lock keeps the other out, and neither removes the other's file, in every order.
TEST_F(filelocksteps, workstationsThatDifferInLockingNeverBothHoldTheLock) {
  struct scene {
    const char* what;
    std::vector<std::pair<bool, int>> copies;  // each copy: can it lock, its saves
  };
  for (const scene& sc : std::vector<scene>{{"one that cannot lock beside one that can, two saves each", {{false, 2}, {true, 2}}},
                                            {"one that cannot lock between two that can", {{true, 1}, {false, 1}, {true, 1}}}}) {
    SCOPED_TRACE(sc.what);
    s.fault.clear();
    const long orders = s.everyorder([&](stepper& st) {
      for (std::size_t i = 0; i < sc.copies.size(); ++i)
        workstation(st, std::string(1, char('A' + i)), sc.copies[i].first,
                    storesave(st, sc.copies[i].second, sc.copies.size() == 2 || i + 1 < sc.copies.size()));
    });
    EXPECT_EQ(s.fault, "");
    EXPECT_GT(orders, 100);
  }
}

// Every other remover beside two saves: the sweep after a move and Clear All File Locks'
// clearing of a lock nobody holds (its look, then the removal). Each removes a lock file only
// while it holds that lock, so no save's held file is ever removed from under it.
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
// take stands at the turnstile while the other holds the lock, the other does not hold it
// again before the waiting take has had it, in any order of their steps.
TEST_F(filelocksteps, aWaitingTakeIsNextInWhateverTheOtherCopyDoes) {
  s.fault.clear();
  const long orders = s.everyorder([&](stepper& st) {
    copy& w = st.add("W", waitingsave(st, 2));
    st.add("L", [&st, &w](copy& c) {
      for (int r = 0; r < 2; ++r) {
        if (platform::takelockfile(st.lockpath, c.lock, true) != platform::locktake::taken) {
          st.pause("looking again");
          continue;
        }
        if (w.waited) ++w.holdsafterwait;
        c.holds = true;
        st.pause("inside its step");
        c.holds = false;
        (void)platform::removeheldfile(st.lockpath, c.lock);
      }
    });
  });
  EXPECT_EQ(s.fault, "");
  EXPECT_GT(orders, 100);
}

// A copy that stops while it waits its turn (its program hung, its computer asleep) keeps the
// turnstile and never looks again: once the holder's save is over, a copy that takes the lock
// gets in within its few looks, in every order, and the stopped copy never holds it.
TEST_F(filelocksteps, aStoppedWaiterKeepsNobodyOut) {
  s.fault.clear();
  const long orders = s.everyorder([&](stepper& st) {
    st.add("H", save(st));
    st.add("W", [&st](copy& c) {
      // Waits once while H holds the lock, then stops for good, its place kept in c.lock.
      for (int i = 0; i < 2 && !c.lock.waiting(); ++i) {
        if (platform::takelockfile(st.lockpath, c.lock, true, nullptr, true) == platform::locktake::taken) {
          c.lock.release();
          return;
        }
        st.pause("looking again");
      }
    });
    st.add("T", [&st](copy& c) {
      const copy &h = *st.copies[0], &w = *st.copies[1];
      // One look at any point of the others' steps, then its looks one after another.
      int freelooks = 0;  // looks after H's save was over and W had stopped (or had its turn)
      for (int i = 0; i < 3 * platform::lookstowaiter; ++i) {
        if (h.done && w.done) ++freelooks;
        if (platform::takelockfile(st.lockpath, c.lock, true) == platform::locktake::taken) {
          c.quiet = false;
          c.holds = c.held = true;
          st.pause("inside its step");
          c.holds = false;
          (void)platform::removeheldfile(st.lockpath, c.lock);
          return;
        }
        st.pause("looking again");
        c.quiet = true;
      }
      if (freelooks > platform::lookstowaiter)
        st.fault = "T was kept out by a waiter that had stopped, " + std::to_string(freelooks) + " looks after the save was over";
    });
  });
  EXPECT_EQ(s.fault, "");
  EXPECT_GT(orders, 100);
}

// A workstation that runs the previous build beside this one's: its take makes the file empty
// before it locks it and, refused, removes whatever the path names. This build's takes never
// lock a file in that instant, so neither removes the other's file and one holds at a time, in
// every order; the previous build's hold is met as such (an older build's), not waited for.
TEST_F(filelocksteps, aPreviousBuildBesideThisOneNeverHoldsTheLockWithIt) {
  s.fault.clear();
  bool toldolder = false;
  const long orders = s.everyorder([&](stepper& st) {
    workstation(st, "A", true, [&st](copy& c) {
      c.old.host = st.hostlock;
      c.old.pause = [&st](const char* at) { st.pause(at); };
      for (int r = 0; r < 2; ++r) {
        if (c.old.take() != testsupport::oldsavelock::took::taken) {
          st.pause("looking again");
          continue;
        }
        c.old.name(c.text);
        c.holds = true;
        st.pause("inside its step");
        c.holds = false;
        c.old.release();
      }
    });
    workstation(st, "B", true, [&st, &toldolder](copy& c) {
      for (int r = 0; r < 2; ++r) {
        std::string bytes, why;
        const store::savelook look = store::looksavelock(st.lockpath, c.save, c.text, bytes, why, false);
        if (look == store::savelook::older) toldolder = true;
        if (look != store::savelook::taken) {
          st.pause("looking again");
          continue;
        }
        c.holds = true;
        st.pause("inside its step");
        c.holds = false;
        store::givebacksavelock(st.lockpath, c.save);
      }
    });
  });
  EXPECT_EQ(s.fault, "");
  EXPECT_GT(orders, 100);
  EXPECT_TRUE(toldolder);
}

// Two copies of this workstation in a folder that cannot lock, both finding the lock file a dead
// copy of this workstation left: each reads it again and removes it only under the folder's own
// lock, so neither removes the file the other has made since, in every order.
TEST_F(filelocksteps, twoCopiesTakingOverADeadCopysLockFileAloneNeverBothHoldIt) {
  s.fault.clear();
  const std::string dead = store::thisworkstation() + " (process " + std::to_string(::getpid()) + ", start 1)\r\n" +
                           "2027-01-02 07:00:00\r\n" + store::lonesavelockmark;
  ASSERT_EQ(store::judgeholder(dead.substr(0, dead.find('\r'))), store::lockstate::deadcopy);
  const long orders = s.everyorder([&](stepper& st) {
    ASSERT_TRUE(platform::writeall(st.lockpath, dead).ok);
    for (const char* name : {"A", "B"}) {
      copy& c = st.add(name, storesave(st, 3, std::string(name) == "A"));
      c.lockerror = ENOLCK;
      c.text = store::thiscopy() + "\r\n2027-01-02 08:00:0" + name + "\r\n";
    }
  });
  EXPECT_EQ(s.fault, "");
  EXPECT_GT(orders, 100);
}

}  // namespace
