// The program's one clock: a test sets the moment, every date text follows it, and resetting the
// core globals gives the system clock back.
#include "core/clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "core/files.h"
#include "core/state.h"

namespace {

// now() reads the system clock: it lies between two readings of that clock taken around it,
// however long the machine takes in between.
void expectsystemclock() {
  const std::time_t before = std::time(nullptr);
  const std::time_t now = core::now();
  const std::time_t after = std::time(nullptr);
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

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
  expectsystemclock();
}

// A waiting clock stands still until the program waits: each wait moves it on and is kept, in
// order, and the date texts, the seconds since midnight and the forward-only clock all follow.
TEST(clock, awaitingclockmovesonlybythewaitsandkeepsthem) {
  const std::time_t start = core::timeof(core::datetime{2024, 5, 3, 23, 59, 58});
  core::setwaitingclock(static_cast<double>(start));
  const double before = core::monotonicseconds();
  EXPECT_EQ(core::monotonicseconds(), before);
  core::waitseconds(0.05);
  core::waitseconds(0);
  core::waitseconds(1.5f);
  EXPECT_EQ(core::waitsseen(), (std::vector<double>{0.05, 0, 1.5}));
  EXPECT_NEAR(core::monotonicseconds() - before, 1.55, 1e-6);
  EXPECT_NEAR(core::secondssincemidnight(), 23 * 3600 + 59 * 60 + 59.55, 1e-6);
  core::waitseconds(1);  // past midnight
  EXPECT_EQ(core::todaymmddyyyy(), "05/04/2024");
  EXPECT_LT(core::secondssincemidnight(), 1);
  // A set moment goes first for the date texts.
  core::setclock(core::timeof(core::datetime{1998, 3, 15, 0, 1, 40}));
  EXPECT_EQ(core::secondssincemidnight(), 100);

  core::resetcore();
  EXPECT_TRUE(core::waitsseen().empty());
  expectsystemclock();
}

}  // namespace
