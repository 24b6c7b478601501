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

// A job list kept the way the jobs file holds it: every job packed into its record, the whole
// list in one buffer. The jobs screen keeps the list as last read or written like this to
// measure its edits against; a copy of every job's forty texts cost it more than reading the
// file. What it gives back is always exactly the list it was given: a list with a job that
// would not pack back to itself (a text not of its field's width, as the database mirror may
// hand them) is kept as a plain copy instead.
class joblistimage {
 public:
  void keep(const joblist& list);
  // The same for a list just read from the jobs file, with its jobs 1 to n packed as the reader
  // hands them over (store::readjobfile): those bytes become the image as they are, unread. Bytes
  // that are not as long as the list's jobs are packed afresh.
  void keep(const joblist& list, std::string&& filebytes);
  // The list as kept, element 0 included.
  joblist list() const;
  std::int32_t count() const { return packed_ ? count_ : linecount(copy_); }
  store::jobrecord job(std::int32_t line) const;
  void setjob(std::int32_t line, const store::jobrecord& job);
  // The first line whose trimmed job number equals the trimmed number ignoring case; 0 when
  // none or the number is blank.
  std::int32_t find(const std::string& jobnumber) const;
  bool ispacked() const { return packed_; }

 private:
  void keepcopy(const joblist& list);
  std::string bytes_;  // jobs 1..count_, one record each
  store::jobrecord element0_;
  joblist copy_;
  std::int32_t count_ = 0;
  bool packed_ = false;
};
// True when the job packs to a record that reads back as the same job.
bool packsexactly(const store::jobrecord& job);

}  // namespace jobs
