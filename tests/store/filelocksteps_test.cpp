// One holder at every moment, shown by stepping: copies of the program (each its own open file
// descriptions, whose locks exclude each other as two processes' do) take, hold and give back a
// save lock, and sweep or clear it, one step at a time at each point of the lock's take and
// removal; every order of those steps is tried, and at every point at most one copy holds the
// lock, a holder's file is the one the path names, and a file went only by its holder's removal. The copies run as coroutines of one
// thread, so the order is the test's choice alone, never the machine's.
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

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
  bool holds = false;      // inside its step under the lock
  bool waited = false;     // has waited at the turnstile while another held the lock
  int holdsafterwait = 0;  // times another copy held the lock again while this one waited
  std::string at;          // the point it stopped at last
};

class stepper {
 public:
  std::string lockpath, hostlock;
  std::vector<std::unique_ptr<copy>> copies;
  std::string fault;  // the first fault found, with the order of steps that showed it

  // Stops the running copy at this point; the test picks who goes on.
  void pause(const std::string& at) {
    if (!running_) return;
    copy* c = running_;
    c->at = at;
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
        for (auto& c : copies)
          if (!c->done) ready.push_back(c.get());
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
        if (before != 0 && named() != before && from != "removing")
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
  std::vector<std::unique_ptr<char[]>> stacks_;
  static stepper* self_;

  static void entry() {
    copy& c = *self_->running_;
    c.script(c);
    c.at = "done";
    c.done = true;
  }

  void step(copy& c) {
    running_ = &c;
    self_ = this;
    ::swapcontext(&scheduler_, &c.context);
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
      if (::fstat(c->lock.fd_, &mine) != 0 || ::lstat(hostlock.c_str(), &named) != 0 || mine.st_ino != named.st_ino)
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
  }
  void TearDown() override { platform::setlocksteps(nullptr); }

  // A save: takes the lock without waiting, and when it has it, holds it for a step and
  // removes it as the end of a save does (or, as the last copy to come, stays inside its step
  // to the end: what it does after can no longer meet another copy's take).
  static std::function<void(copy&)> save(stepper& st, int rounds = 1, bool end = true) {
    return [&st, rounds, end](copy& c) {
      for (int r = 0; r < rounds; ++r) {
        if (platform::takelockfile(st.lockpath, c.lock, true) != platform::locktake::taken) continue;
        c.holds = true;
        st.pause("inside its step");
        if (!end) return;
        c.holds = false;
        (void)platform::removeheldfile(st.lockpath, c.lock);
      }
    };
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
        // Waiting at the turnstile while another copy holds the lock: from here it is next.
        if (c.lock.waiting())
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
    EXPECT_GT(orders, 1000);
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
    EXPECT_GT(orders, 1000);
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

}  // namespace
