#include "jobs/joblist.h"

#include "core/basic.h"
#include "core/text.h"
#include "settings/remembered.h"
#include "data/settingsstate.h"

namespace jobs {

void resizejoblist(joblist& jobs, std::int32_t& count) {
  if (count > 0) {
    jobs.resize(static_cast<std::size_t>(count) + 1);
    return;
  }
  count = 1;
  jobs.resize(2);
  store::clearjobrecord(jobs[1]);
}

std::string totallinestext(std::int32_t count) {
  return core::numstr(count) + " Job" + (count == 1 ? "" : "s");
}

void deletejoblines(joblist& jobs, std::int32_t first, std::int32_t last) {
  const std::int32_t n = linecount(jobs);
  if (first <= 0 || last > n || last < first) return;
  jobs.erase(jobs.begin() + first, jobs.begin() + last + 1);
  std::int32_t count = n - (last - first + 1);
  resizejoblist(jobs, count);
}

std::int32_t Zlastjobline(const joblist& jobs, std::string jobnumber) {
  if (core::isblanktext(jobnumber)) settings::lastjobget(jobnumber);
  for (std::int32_t i = 1; i <= linecount(jobs); ++i)
    if (core::sametextignorecase(jobs[static_cast<std::size_t>(i)].jobnumber, jobnumber)) return i;
  return 1;
}

namespace {

std::int32_t digitsvalue(const std::string& text) {
  const std::string d = core::digitsonly(text);
  if (d.empty()) return 0;
  std::int32_t v = 0;
  return core::tryint32(core::val(d), v) ? v : 0;
}

}  // namespace

std::int32_t maxvaljobs(const joblist& jobs) {
  const std::int32_t limit = settings::gs.parmsline449;
  std::int32_t best = 0;
  auto offer = [&](std::int32_t v) {
    if (v > best && (limit < 1 || v < limit)) best = v;
  };
  for (std::int32_t i = 1; i <= linecount(jobs); ++i) {
    const std::string s = core::trimvariant(jobs[static_cast<std::size_t>(i)].jobnumber);
    std::size_t p = core::instr(s, "-");
    if (p == 0) p = core::instr(s, "_");
    if (p > 1 && p < s.size()) {
      offer(digitsvalue(core::left(s, static_cast<std::int64_t>(p) - 1)));
      offer(digitsvalue(core::mid(s, p + 1)));
    } else {
      offer(digitsvalue(s));
    }
  }
  return best;
}

}  // namespace jobs
