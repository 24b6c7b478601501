#include "platform/parallel.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

// The threads that take over work from the passes below. Starting a thread costs 50 to 100 us
// and ending it some 30 more, where handing work to one that waits costs a few: the threads
// started stay, waiting, for the next pass. A task is handed on only to a thread of its own (one
// waiting, or one started for it), so a task never waits behind another, and a pass inside a
// handed task simply runs more of its work itself once no thread is to be had.
class crew {
 public:
  bool hand(std::function<void()> task) {
    std::unique_lock<std::mutex> hold(lock_);
    if (waiting_ <= tasks_.size()) {
      if (started_ >= most) return false;
      try {
        std::thread(&crew::serve, this).detach();
      } catch (const std::system_error&) {
        return false;
      }
      ++started_;
      ++waiting_;  // counted now, so the next hand does not take this thread too
      ++unborn_;
    }
    tasks_.push_back(std::move(task));
    hold.unlock();
    wake_.notify_one();
    return true;
  }

 private:
  static constexpr std::size_t most = 32;
  void serve() {
    std::unique_lock<std::mutex> hold(lock_);
    if (unborn_ > 0) {
      --unborn_;
    } else {
      ++waiting_;
    }
    for (;;) {
      wake_.wait(hold, [this] { return !tasks_.empty(); });
      --waiting_;
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      hold.unlock();
      task();  // every task handed on catches its own failures
      task = nullptr;
      hold.lock();
      ++waiting_;
    }
  }
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::size_t waiting_ = 0, started_ = 0, unborn_ = 0;
};

// Kept to the end of the program: its threads wait in it until the process ends. A process
// forked from this one has none of them, so it starts a crew of its own (the old one, with
// its count of threads that are not there, would be handed work nobody takes).
crew*& crewref() {
  static crew* c = nullptr;
  return c;
}
crew& thecrew() {
  static std::once_flag made;
  std::call_once(made, [] {
    crewref() = new crew;
    (void)::pthread_atfork(nullptr, nullptr, [] { crewref() = new crew; });
  });
  return *crewref();
}

// The tasks a pass handed on that have not ended yet. Shared with the tasks, so a task that
// ends after its pass has stopped waiting still has it.
struct handedtasks {
  std::mutex lock;
  std::condition_variable ended;
  std::size_t running = 0;
  // Hands task on, counted; false when no thread is to be had.
  static bool hand(const std::shared_ptr<handedtasks>& h, std::function<void()> task) {
    {
      const std::lock_guard<std::mutex> hold(h->lock);
      ++h->running;
    }
    bool handed = false;
    try {
      handed = thecrew().hand([h, task = std::move(task)] {
        try {
          task();
        } catch (...) {
          // Every task handed on keeps its failure for its pass; nothing reaches here.
        }
        const std::lock_guard<std::mutex> hold(h->lock);
        if (--h->running == 0) h->ended.notify_all();
      });
    } catch (...) {
      // No memory for the task: it is not handed on.
    }
    if (!handed) {
      const std::lock_guard<std::mutex> hold(h->lock);
      --h->running;
    }
    return handed;
  }
  void waitall() {
    std::unique_lock<std::mutex> hold(lock);
    ended.wait(hold, [this] { return running == 0; });
  }
};

}  // namespace

void inblocks(std::size_t count, std::size_t block, std::size_t perthread,
              const std::function<void(std::size_t, std::size_t)>& work, unsigned mostthreads) {
  if (count == 0) return;
  if (block == 0) block = 1;
  // Asking the system costs about 10 us; the answer does not change while the program runs.
  static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t byitems = perthread == 0 ? count : count / perthread;
  const auto threads = static_cast<unsigned>(std::min<std::size_t>({cores, std::max(1u, mostthreads), byitems}));
  if (threads <= 1) {
    work(0, count);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::mutex failedlock;
  std::exception_ptr failed;
  const auto run = [&] {
    try {
      for (;;) {
        const std::size_t first = next.fetch_add(block, std::memory_order_relaxed);
        if (first >= count) return;
        work(first, std::min(first + block, count));
      }
    } catch (...) {
      const std::lock_guard<std::mutex> hold(failedlock);
      if (!failed) failed = std::current_exception();
      next.store(count, std::memory_order_relaxed);
    }
  };
  const auto helpers = std::make_shared<handedtasks>();
  // Where no more threads are to be had, the ones given and this one share the work.
  for (unsigned t = 1; t < threads; ++t)
    if (!handedtasks::hand(helpers, run)) break;
  run();
  helpers->waitall();
  if (failed) std::rethrow_exception(failed);
}

void alongside(const std::function<void()>& side, const std::function<void()>& here) {
  std::exception_ptr sidefailed;
  const auto sidetask = [&] {
    try {
      side();
    } catch (...) {
      sidefailed = std::current_exception();
    }
  };
  const auto helper = std::make_shared<handedtasks>();
  if (!handedtasks::hand(helper, sidetask)) sidetask();
  std::exception_ptr herefailed;
  try {
    here();
  } catch (...) {
    herefailed = std::current_exception();
  }
  helper->waitall();
  if (herefailed) std::rethrow_exception(herefailed);
  if (sidefailed) std::rethrow_exception(sidefailed);
}

}  // namespace platform
