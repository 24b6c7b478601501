#include "jobs/joblist.h"

#include <stdexcept>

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
  // The erase end is exclusive, hence last + 1. Deleting 2 to 3 of 5 lines leaves 3; deleting 1 to
  // 3 of 3 leaves a count of 0, which the resize turns into one cleared line.
  jobs.erase(jobs.begin() + first, jobs.begin() + last + 1);
  std::int32_t count = n - (last - first + 1);
  resizejoblist(jobs, count);
}

std::int32_t Zlastjobline(const joblist& jobs, std::string jobnumber) {
  if (core::isblanktext(jobnumber)) settings::lastjobget(jobnumber);
  // Each job number lies in a record of its own, a kilobyte from the last: the numbers ahead
  // are asked for while this one is compared, where the processor would not fetch them itself.
  constexpr std::int32_t ahead = 16;
  const std::int32_t n = linecount(jobs);
  for (std::int32_t i = 1; i <= n; ++i) {
    // The bound keeps the prefetch index inside the list for the last 16 lines.
    if (i + ahead <= n) __builtin_prefetch(&jobs[static_cast<std::size_t>(i + ahead)].jobnumber);
    if (core::sametextignorecase(jobs[static_cast<std::size_t>(i)].jobnumber, jobnumber)) return i;
  }
  return 1;
}

namespace {

// Gives 0 both for text without digits and for a value that does not fit 32 bits; maxvaljobs
// ignores either, as an offer must exceed a best that starts at 0.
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
    // A separator at either end does not split the number. "1234-05" offers 1234 and 5, while
    // "1234-" offers 1234 from the whole text.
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

namespace jobs {

namespace {

// Walks a job's field table asking whether every field survives packing: a text exactly of its
// width, and the parts the file does not hold (note 0, row 0 and class 0 of the pounds table)
// as the read leaves them.
struct packcheck {
  bool ok = true;
  template <class S>
  void text(const char*, const S& s, std::size_t width, store::dbread) { ok = ok && s.size() == width; }
  template <class S>
  void raw(const char*, const S& s, std::size_t width) { ok = ok && s.size() == width; }
  void i32(const char*, const std::int32_t&) {}
  void i16(const char*, const std::int16_t&) {}
  void extra(bool) {}
  template <std::size_t N>
  void clear(const store::fixedtext<N>& s, const store::fixedtext<N>& value) { ok = ok && s == value; }
  // Row 0 and column 0 must be zero, since a packed record cannot bring back other values there.
  void clear(const store::poundstable& t, const store::poundstable&) {
    for (std::size_t r = 0; r < t.size(); ++r)
      for (std::size_t c = 0; c < t[r].size(); ++c)
        if ((r == 0 || c == 0) && t[r][c] != 0) ok = false;
  }
};

}  // namespace

bool packsexactly(const store::jobrecord& job) {
  packcheck v;
  store::eachjobfield(job, v);
  return v.ok;
}

void joblistimage::keepcopy(const joblist& list) {
  bytes_.clear();
  bytes_.shrink_to_fit();
  packed_ = false;
  count_ = 0;
  copy_ = list;
}

// Every job is checked before packing starts, so one unsuitable job sends the whole list to the
// plain copy.
void joblistimage::keep(const joblist& list) {
  copy_.clear();
  bytes_.clear();
  if (list.empty()) return keepcopy(list);
  for (std::size_t i = 1; i < list.size(); ++i)
    if (!packsexactly(list[i])) return keepcopy(list);
  element0_ = list[0];
  count_ = linecount(list);
  bytes_.reserve(static_cast<std::size_t>(count_) * store::jobrecordsize);
  core::packer p(bytes_);
  for (std::size_t i = 1; i < list.size(); ++i) store::pack(list[i], p);
  // Jobs are later found by multiplying the line by the record size, so a total of any other
  // length cannot be used as an image.
  if (bytes_.size() != static_cast<std::size_t>(count_) * store::jobrecordsize) return keepcopy(list);
  packed_ = true;
}

void joblistimage::keep(const joblist& list, std::string&& filebytes) {
  // The empty test comes first because size() - 1 would wrap around for an empty list. Only the
  // length is compared, so the caller must pass bytes that match the list's jobs in content and
  // order.
  if (list.empty() || filebytes.size() != (list.size() - 1) * store::jobrecordsize) return keep(list);
  copy_.clear();
  bytes_ = std::move(filebytes);
  element0_ = list[0];
  count_ = linecount(list);
  packed_ = true;
}

joblist joblistimage::list() const {
  if (!packed_) return copy_;
  joblist out(static_cast<std::size_t>(count_) + 1);
  out[0] = element0_;
  for (std::size_t i = 1; i < out.size(); ++i) {
    core::unpacker u(bytes_, (i - 1) * store::jobrecordsize);
    store::unpack(u, out[i]);
  }
  return out;
}

store::jobrecord joblistimage::job(std::int32_t line) const {
  // at() throws out_of_range for a bad line, a negative one included, matching the packed branch.
  if (!packed_) return copy_.at(static_cast<std::size_t>(line));
  if (line < 0 || line > count_) throw std::out_of_range("joblistimage::job");
  if (line == 0) return element0_;
  return store::unpackjobrecord(bytes_, static_cast<std::size_t>(line - 1) * store::jobrecordsize);
}

void joblistimage::setjob(std::int32_t line, const store::jobrecord& job) {
  if (packed_ && line != 0 && !packsexactly(job)) keepcopy(list());  // so this job stays exactly as given
  if (!packed_) {
    copy_.at(static_cast<std::size_t>(line)) = job;
    return;
  }
  if (line < 0 || line > count_) throw std::out_of_range("joblistimage::setjob");
  if (line == 0) {
    element0_ = job;
    return;
  }
  // The replacement has the same length as the old record, so the other jobs keep their offsets.
  bytes_.replace(static_cast<std::size_t>(line - 1) * store::jobrecordsize, store::jobrecordsize,
                 store::packjobrecord(job));
}

std::int32_t joblistimage::find(const std::string& jobnumber) const {
  const std::string key = core::trimvariant(jobnumber);
  if (key.empty()) return 0;
  for (std::int32_t i = 1; i <= count(); ++i) {
    // The job number is the record's first field.
    const std::string number = packed_ ? bytes_.substr(static_cast<std::size_t>(i - 1) * store::jobrecordsize, 8)
                                       : copy_[static_cast<std::size_t>(i)].jobnumber;
    if (core::sametextignorecase(core::trimvariant(number), key)) return i;
  }
  return 0;
}

}  // namespace jobs
