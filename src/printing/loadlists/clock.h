#pragma once
// The clock the recut list and the load lists read today's date and time from (tests set it).
#include <ctime>
#include <functional>
#include <string>

namespace printing {

inline std::function<std::time_t()> loadlistclock = [] { return std::time(nullptr); };

// Today as MM/DD/YY.
std::string loadlisttoday();
// Today's local date and time by loadlistclock.
std::tm loadlistnow();

}  // namespace printing
