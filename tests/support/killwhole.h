#pragma once
// A move's command killed anywhere (killeverywhere), each time followed by the start's repair:
// no run leaves files (or rows) split, at least `kills` runs are made, and some runs are found
// whole and some put back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "store/moves/moves.h"
#include "support/killcheck.h"

namespace testsupport {

inline void expectkilledwhole(std::string name, std::function<void()> reset, std::function<int()> run,
                              std::function<filesnapshot()> take, int kills = 110) {
  killplan plan;
  plan.name = std::move(name);
  plan.reset = std::move(reset);
  plan.run = std::move(run);
  plan.start = [] { EXPECT_TRUE(store::recovermoves()); };
  plan.take = std::move(take);
  plan.kills = kills;
  const killtally t = killeverywhere(plan);
  EXPECT_EQ(t.split, std::vector<std::string>{}) << plan.name;
  EXPECT_GE(t.runs, kills) << plan.name;
  EXPECT_GT(t.whole, 0) << plan.name;
  EXPECT_GT(t.undone, 0) << plan.name;
}

}  // namespace testsupport
