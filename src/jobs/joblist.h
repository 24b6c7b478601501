#pragma once
// Operations on the job list of the jobs screen: a 1-based array of job records (element 0
// unused) that always holds at least one line, in the order of the jobs file.
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace jobs {

using joblist = std::vector<store::jobrecord>;

// Number of lines (the upper bound), at least 1 once the list is set up.
inline std::int32_t linecount(const joblist& jobs) { return jobs.empty() ? 0 : static_cast<std::int32_t>(jobs.size()) - 1; }

// Resizes the list to count lines, keeping its records (new ones cleared); a count of 0 or
// less becomes 1 (in the caller's variable too) with line 1 cleared.
void resizejoblist(joblist& jobs, std::int32_t& count);
// The total-lines text: " 12 Jobs", " 1 Job".
std::string totallinestext(std::int32_t count);
// Removes lines first to last and closes the gap; nothing for an empty or outside range.
void deletejoblines(joblist& jobs, std::int32_t first, std::int32_t last);
// The first line whose trimmed job number equals the number ignoring case, 1 when none. An
// empty number stands for the remembered last job.
std::int32_t Zlastjobline(const joblist& jobs, std::string jobnumber);
// The highest job-number value in use, for "NEXT": a number with a "-" (or "_") inside offers
// the digits before and after it, any other the digits of the whole; values at or above the
// job number limit (preference line 449, when 1 or more) do not count.
std::int32_t maxvaljobs(const joblist& jobs);

}  // namespace jobs
