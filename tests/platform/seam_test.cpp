// A seam nobody filled is never silent, and the registry names every live seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/seam.h"

namespace {

bool listed(const std::string& name, bool& filled) {
  for (const auto& s : platform::liveseams())
    if (s.name == name) {
      filled = s.filled;
      return true;
    }
  return false;
}

TEST(seam, anUnfilledSeamThrowsNamingItselfAndAFilledOneAnswers) {
  platform::seam<int(int)> twice{"test::seams.twice"};
  try {
    twice(2);
    FAIL() << "an unfilled seam answered";
  } catch (const platform::seamerror& e) {
    EXPECT_EQ(e.seam, "test::seams.twice");
  }
  twice = [](int v) { return 2 * v; };
  EXPECT_EQ(twice(21), 42);
  twice = nullptr;
  EXPECT_FALSE(twice);
}

TEST(seam, theProgramsHandlerIsToldAndTheCallReturnsAnEmptyValue) {
  std::string told;
  platform::setunfilledhandler([&](const std::string& name) { told = name; });
  platform::seam<std::string()> text{"test::seams.text"};
  EXPECT_EQ(text(), "");
  EXPECT_EQ(told, "test::seams.text");
  platform::setunfilledhandler(nullptr);
}

TEST(seam, liveSeamsListsEachByNameAndGoesWithTheObject) {
  bool filled = true;
  {
    platform::seam<void()> waiting{"test::seams.waiting"};
    ASSERT_TRUE(listed("test::seams.waiting", filled));
    EXPECT_FALSE(filled);
    platform::seam<void()> withfallback{"test::seams.fallback", [] {}};
    ASSERT_TRUE(listed("test::seams.fallback", filled));
    EXPECT_TRUE(filled);
    // A copy of an empty table beside the program's filled one does not hide the filled one.
    platform::seam<void()> copy = withfallback;
    copy = nullptr;
    ASSERT_TRUE(listed("test::seams.fallback", filled));
    EXPECT_TRUE(filled);
  }
  EXPECT_FALSE(listed("test::seams.waiting", filled));
}

}  // namespace
