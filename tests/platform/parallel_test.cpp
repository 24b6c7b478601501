#include "platform/parallel.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Every item is worked exactly once, whether the pass stays on this thread or spreads out, and
// a block's failure reaches the caller after every thread has stopped.
TEST(InBlocks, EveryItemOnceAndTheFirstFailureReachesTheCaller) {
  struct shape {
    std::size_t count, block, perthread;
  };
  for (const shape s : {shape{0, 4, 1}, shape{1, 4, 1}, shape{10, 3, 100}, shape{10'001, 7, 500},
                        shape{4096, 512, 1}, shape{5, 0, 0}}) {
    std::vector<std::atomic<int>> seen(s.count);
    platform::inblocks(s.count, s.block, s.perthread, [&](std::size_t first, std::size_t last) {
      ASSERT_LT(first, last);
      ASSERT_LE(last, s.count);
      for (std::size_t i = first; i < last; ++i) seen[i].fetch_add(1);
    });
    for (std::size_t i = 0; i < s.count; ++i) ASSERT_EQ(seen[i].load(), 1) << s.count << " item " << i;
  }
  std::atomic<int> after{0};
  EXPECT_THROW(platform::inblocks(20'000, 10, 100,
                                  [&](std::size_t first, std::size_t) {
                                    if (first == 5000) throw std::runtime_error("bad record");
                                    after.fetch_add(1);
                                  }),
               std::runtime_error);
  EXPECT_LT(after.load(), 2000);  // the blocks not yet begun were left
}

// Both halves run to their end, and a failure of either reaches the caller only then.
TEST(Alongside, BothRunAndEitherFailureReachesTheCaller) {
  std::atomic<int> ran{0};
  platform::alongside([&] { ran.fetch_add(1); }, [&] { ran.fetch_add(10); });
  EXPECT_EQ(ran.load(), 11);
  std::atomic<bool> sidedone{false};
  EXPECT_THROW(platform::alongside(
                   [&] {
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                     sidedone = true;
                   },
                   [] { throw std::runtime_error("here"); }),
               std::runtime_error);
  EXPECT_TRUE(sidedone.load());  // not left running behind the caller
  EXPECT_THROW(platform::alongside([] { throw std::logic_error("side"); }, [] {}), std::logic_error);
}

// Threads kept from earlier passes are not in a process forked from this one: its passes still
// run to their end there.
TEST(InBlocks, PassesRunInAForkedProcess) {
  std::atomic<std::size_t> items{0};
  const auto pass = [&] {
    platform::inblocks(8000, 100, 1000, [&](std::size_t first, std::size_t last) { items.fetch_add(last - first); });
    platform::alongside([&] { items.fetch_add(1); }, [&] { items.fetch_add(1); });
  };
  pass();  // the parent's threads now wait for more
  ASSERT_EQ(items.load(), 8002u);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    items = 0;
    pass();
    _exit(items.load() == 8002u ? 0 : 1);
  }
  int status = -1;
  for (int waited = 0; waited < 1000 && waitpid(child, &status, WNOHANG) != child; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!WIFEXITED(status)) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the forked process's pass never ended";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
