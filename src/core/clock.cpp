#include "core/clock.h"

#include <chrono>
#include <utility>

#include "core/state.h"

namespace core {

std::time_t now() {
  if (crg.clock) return crg.clock();
  if (crg.waitingclock) return static_cast<std::time_t>(*crg.waitingclock);
  return std::time(nullptr);
}

double monotonicseconds() {
  if (crg.waitingclock) return *crg.waitingclock;
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double secondssincemidnight() {
  if (!crg.clock && !crg.waitingclock) {
    // The system's clock, read once, to the fraction of its second.
    const auto moment = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    const std::tm tm = localtm(t);
    const double fraction = std::chrono::duration<double>(moment - std::chrono::system_clock::from_time_t(t)).count();
    return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction;
  }
  const std::tm tm = localnow();
  double fraction = 0;
  if (crg.waitingclock && !crg.clock) fraction = *crg.waitingclock - static_cast<double>(static_cast<std::time_t>(*crg.waitingclock));
  return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction;
}

std::tm localtm(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::tm localnow() { return localtm(now()); }

datetime datetimeof(const std::tm& t) {
  return datetime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

datetime datetimenow() { return datetimeof(localnow()); }

std::time_t timeof(const datetime& d) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

void setclock(std::function<std::time_t()> clock) { crg.clock = std::move(clock); }
void setclock(std::time_t fixed) {
  crg.clock = [fixed] { return fixed; };
}
void setwaitingclock(double start) {
  crg.waitingclock = start;
  crg.waitsseen.clear();
}
void setwaitingclock() { setwaitingclock(static_cast<double>(std::time(nullptr))); }
std::vector<double>& waitsseen() { return crg.waitsseen; }

std::string formattime(const std::tm& t, const char* format) {
  char buffer[128];
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &t);
  return std::string(buffer, n);
}

std::string formatnow(const char* format) { return formattime(localnow(), format); }

std::string todaymmddyy() { return formatnow("%m/%d/%y"); }
std::string todaymmddyyyy() { return formatnow("%m/%d/%Y"); }

long daysbeforetoday(int year, int month, int day) {
  using namespace std::chrono;
  const std::tm t = localnow();
  const sys_days today{std::chrono::year{t.tm_year + 1900} / std::chrono::month{unsigned(t.tm_mon + 1)} /
                       std::chrono::day{unsigned(t.tm_mday)}};
  const sys_days then{std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)}};
  return static_cast<long>((today - then).count());
}

}  // namespace core
