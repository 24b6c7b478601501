// The test programs' main: gtest's own, taking every --gtest_ flag and GTEST_ variable as it
// does, with the watchdog counting each test's time.
#include <gtest/gtest.h>

#include "support/watchdog.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(testsupport::watchdog::listener());
  return RUN_ALL_TESTS();
}
