// The program's one clock: a test sets the moment, every date text follows it, and resetting the
// core globals gives the system clock back.
#include "core/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/state.h"

namespace {

TEST(clock, asetmomentdrivesthedatetextsuntilthecoreisreset) {
  core::setclock(core::timeof(core::datetime{1998, 3, 15, 14, 30, 5}));
  EXPECT_EQ(core::todaymmddyy(), "03/15/98");
  EXPECT_EQ(core::todaymmddyyyy(), "03/15/1998");
  EXPECT_EQ(core::formatnow("%H:%M:%S"), "14:30:05");
  const core::datetime d = core::datetimenow();
  EXPECT_EQ(d.year, 1998);
  EXPECT_EQ(d.month, 3);
  EXPECT_EQ(d.day, 15);
  // Calendar days, across a month end and a leap day.
  EXPECT_EQ(core::daysbeforetoday(1998, 3, 15), 0);
  EXPECT_EQ(core::daysbeforetoday(1998, 2, 28), 15);
  EXPECT_EQ(core::daysbeforetoday(1998, 3, 20), -5);
  core::setclock(core::timeof(core::datetime{2000, 3, 1, 0, 0, 0}));
  EXPECT_EQ(core::daysbeforetoday(2000, 2, 28), 2);

  core::resetcore();
  const std::time_t system = std::time(nullptr);
  EXPECT_LE(std::abs(static_cast<long>(core::now() - system)), 2L);
}

}  // namespace
