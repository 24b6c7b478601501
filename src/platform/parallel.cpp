#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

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
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(run);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one share the work.
  } catch (const std::bad_alloc&) {
  }
  run();
  for (std::thread& h : helpers) h.join();
  if (failed) std::rethrow_exception(failed);
}

void alongside(const std::function<void()>& side, const std::function<void()>& here) {
  std::exception_ptr sidefailed;
  std::thread helper;
  try {
    helper = std::thread([&] {
      try {
        side();
      } catch (...) {
        sidefailed = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    side();
  }
  std::exception_ptr herefailed;
  try {
    here();
  } catch (...) {
    herefailed = std::current_exception();
  }
  if (helper.joinable()) helper.join();
  if (herefailed) std::rethrow_exception(herefailed);
  if (sidefailed) std::rethrow_exception(sidefailed);
}

}  // namespace platform
