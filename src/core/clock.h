#pragma once
// The program's one clock and the date and time texts made from it. Every reading of "now"
// goes through core::now(); a test sets the moment with core::setclock, and resetting the core
// globals (core::resetcore, part of the tests' resetglobals) puts the system clock back.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/numbers.h"

namespace core {

// Seconds since the epoch now: the clock a test set, else the system's.
std::time_t now();
// The local calendar time of a moment; of now() when none is given.
std::tm localtm(std::time_t t);
std::tm localnow();
// The same as a datetime (four-digit year, month 1..12).
datetime datetimeof(const std::tm& t);
datetime datetimenow();
// The moment a datetime names, local time (for a clock set from a calendar date).
std::time_t timeof(const datetime& d);

// Seconds of a clock that only moves forward, with their fraction (the spacing of retries and
// periodic work): the steady clock, or a test's waiting clock.
double monotonicseconds();
// Seconds since local midnight of now(), with the fraction of the second (none for a set
// moment).
double secondssincemidnight();

// Tests: a fixed moment, or a clock of their own; nullptr goes back to the system clock.
void setclock(std::function<std::time_t()> clock);
void setclock(std::time_t fixed);
// Tests: a clock that stands at start (seconds since the epoch; the system time when none is
// given) and moves only when the program waits: core::waitseconds adds its seconds instead of
// sleeping and keeps them, in order, in waitsseen(). now() and monotonicseconds() read it
// (a clock set with setclock goes first for now()).
void setwaitingclock(double start);
void setwaitingclock();
std::vector<double>& waitsseen();

// A moment as text in a strftime format ("%m/%d/%Y" gives 03/15/1998); "" for a format that
// gives nothing.
std::string formattime(const std::tm& t, const char* format);
std::string formatnow(const char* format);
// Today as the program writes dates: "03/15/98" and "03/15/1998".
std::string todaymmddyy();
std::string todaymmddyyyy();
// Whole calendar days from a date (year, month 1..12, day) to today; negative for a date to come.
long daysbeforetoday(int year, int month, int day);

}  // namespace core
