#pragma once
// Today's date and time as the recut list and the load lists print them, by the program's clock
// (core/clock.h; tests set it).
#include <ctime>
#include <string>

namespace printing {

// Today as MM/DD/YY.
std::string loadlisttoday();
// Today's local date and time.
std::tm loadlistnow();

}  // namespace printing
