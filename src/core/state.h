#pragma once
// Globals of the core helpers. One program-wide instance; others in src/core add theirs here.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/state.h"

namespace core {

struct coreglobals {
  // Alternate size names: barsizetable[n][1] is "nS", barsizetable[n][2] the size as an inch
  // fraction with the inch mark, for n = 2 to 12 (n eighths of an inch); row 1 and index 0
  // are empty. Filled when the materials file is read.
  std::array<std::array<std::string, 3>, 13> barsizetable{};

  // The timed display box: its message and how long it stays, in seconds.
  std::string displayboxtext;
  float displayboxseconds = 0;
  // The answer of the last yes/no confirmation: true for Yes.
  std::int16_t lastproceedanswer = 0;  // -1 Yes, 0 No
  // The clock every reading of the date and time goes through (core/clock.h); empty: the
  // system's. Tests set it with core::setclock.
  std::function<std::time_t()> clock;
  // A test's waiting clock (core::setwaitingclock): seconds since the epoch, moved on only by
  // core::waitseconds, which keeps every wait it was asked for in waitsseen.
  std::optional<double> waitingclock;
  std::vector<double> waitsseen;
};

// The program-wide instance.
inline coreglobals crg;
// Back to start values (tests).
inline void resetcore() { crg = coreglobals{}; }
inline const int corereset = platform::registerstatereset(&resetcore);

}  // namespace core
