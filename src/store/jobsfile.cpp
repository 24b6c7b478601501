// The jobs file, its backups and completeness marks, the weight-table update and the update
// queue.
#include "core/clock.h"
#include "store/jobsfile.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/hooks.h"

namespace store {
namespace {

settings::settingsglobals& sg = settings::gs;
const std::string crlf = "\r\n";

// How often a write is checked and repeated, and how often a torn read is read again, before
// the failure is returned.
constexpr int writechecktries = 20;
constexpr int tornreadtries = 20;



std::string upper(const std::string& s) { return core::ucase(core::trimvariant(s)); }

bool isdatadrive(const std::string& drive) {
  return core::sametextignorecase(core::trimvariant(drive), core::trimvariant(sg.datadrive));
}

// Days since 1970-01-01 of a civil date.
long daynumber(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

long filedaynumber(const std::string& path) {
  auto t = platform::filemodified(path);
  if (!t) return -1;
  return daynumber(t->year, t->month, t->day);
}

long todaynumber() {
  const std::tm tm = core::localnow();
  return daynumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

std::string packjobs(const std::vector<jobrecord>& jobs) {
  std::string out;
  for (std::size_t i = 1; i < jobs.size(); ++i) out += packjobrecord(jobs[i]);
  return out;
}

// The array made afresh with elements 1..count, each a cleared record.
void makejobslots(std::vector<jobrecord>& jobs, std::size_t count) {
  jobs.clear();
  jobs.resize(count + 1);
}

// Where a record keeps its completeness marks, as readjobfilecounts reads them: the write
// marker, then the count, 16 bits each.
constexpr std::size_t markat = 937;

// A job's fields from its whole record into a record just made: every field the file holds takes
// its bytes with one copy of a known size, and the parts it does not hold (note 0, row 0 and
// class 0 of the pounds table) stay as the new record has them, cleared.
struct newjobreader {
  const char* at;
  template <class S>
  void text(const char*, S& field, std::size_t width, dbread) { take(field, width); }
  template <class S>
  void raw(const char*, S& field, std::size_t width) { take(field, width); }
  void i32(const char*, std::int32_t& v) { get(&v, 4); }
  void i16(const char*, std::int16_t& v) { get(&v, 2); }
  void extra(bool) {}
  template <class T, class U>
  void clear(T&, const U&) {}

 private:
  template <std::size_t N>
  void take(fixedtext<N>& field, std::size_t width) {
    if (width == N)
      field.fill(at);
    else
      field.assign(at, width);
    at += width;
  }
  void get(void* v, std::size_t n) {  // little-endian hosts, as the packer
    std::memcpy(v, at, n);
    at += n;
  }
};

// A job made from its whole record where the array keeps it: emplace_back(newjob{at}) has the
// record returned here built right in its slot, its fields set as it is made, instead of the
// slot being cleared whole first (as a new element otherwise is) and every field written over
// again. (A compiler that does not build it in place moves it there.)
struct newjob {
  const char* at;
  [[gnu::flatten]] operator jobrecord() const {
    jobrecord job;
    newjobreader v{at};
    eachjobfield(job, v);
    return job;
  }
};

// The array made afresh with elements 1..count read from the bytes. Each record is read as soon
// as it is made, while it is still in the processor's cache: making them all first and reading
// over them after cost twice the trips to memory. Missing bytes leave cleared records; a last
// record cut short reads as far as it goes. clearingmarks: every record's completeness marks are
// cleared, in the bytes too, so the bytes stay the records packed.
void readjobsfrom(std::string& bytes, std::vector<jobrecord>& jobs, std::size_t count, bool clearingmarks) {
  jobs.clear();
  jobs.reserve(count + 1);
  jobs.emplace_back();
  const std::size_t whole = std::min(count, bytes.size() / jobrecordsize);
  for (std::size_t i = 1; i <= whole; ++i) {
    char* at = bytes.data() + (i - 1) * jobrecordsize;
    jobrecord& job = jobs.emplace_back(newjob{at});
    if (clearingmarks && (job.writemarker != 0 || job.recordcount != 0)) {
      job.writemarker = job.recordcount = 0;
      std::memset(at + markat, 0, 4);
    }
  }
  if (whole < count && whole * jobrecordsize < bytes.size()) {
    jobrecord& job = jobs.emplace_back(unpackjobrecord(bytes, whole * jobrecordsize));
    if (clearingmarks) job.writemarker = job.recordcount = 0;
  }
  jobs.resize(count + 1);
}

// The slots of an array as long as count (at least one) with element 0.
std::size_t slotsfor(std::int64_t count) { return static_cast<std::size_t>(count < 1 ? 1 : count); }

void clearmarks(std::vector<jobrecord>& jobs) {
  for (auto& j : jobs) {
    j.writemarker = 0;
    j.recordcount = 0;
  }
}

// Whether the bytes, read into an array of slots elements, are marked complete for m records:
// record m, as the array would hold it, carries the count m.
bool complete(const std::string& bytes, std::size_t slots, std::int32_t m) {
  if (m < 1) return true;
  if (slots < static_cast<std::size_t>(m)) return false;
  const std::size_t at = static_cast<std::size_t>(m - 1) * jobrecordsize;
  return at < bytes.size() && unpackjobrecord(bytes, at).recordcount == m;
}

void makebackups(const std::string& path) {
  if ((sg.isvariant101 || sg.parmsline378 || sg.isedbusing) && !sg.parmsline531) return;
  const long written = filedaynumber(path);
  if (written < 0) return;
  if (todaynumber() - written > 0) warnonce(platform::copyfile(path, core::replaceall(path, ".TXT", ".BAK")));
  const std::string bac = core::replaceall(path, ".TXT", ".bac");
  if (!platform::fileexists(bac) || written - filedaynumber(bac) > 1) warnonce(platform::copyfile(path, bac));
}

bool askquitjobfilemissing(const std::string& drive) {
  std::string text;
  if (isdatadrive(drive)) {
    const std::string b2 = crlf + crlf, b3 = b2 + crlf;
    text = std::string(sg.isestimatingmode ? "Your Estimating Job File is not available"
                                           : "Your JobMaster File is not available") +
           b3 + "Your Datadrive (line 2 of Setup preferences) is currently set to " + sg.datadrive + b3 +
           "This Datadrive may be on a file server which is not working, or" + b2 +
           "Your 'mapping' to this Datadrive might be temporarily broken" + b2 +
           "You may need to be reestablish this 'mapping' to Datadrive " + sg.datadrive + b3 +
           "It is suggested you now quit TRILK 97 and investigate." + b2 + "Quit TRILK 97?" + b2;
  } else {
    text = drive;
  }
  return platform::msgbox(text, platform::yesno + platform::critical,
                          "Job File Not Available on Datadrive " + drive) == platform::resyes;
}

}  // namespace

std::string jobfilepath(const std::string& drive) {
  return upper(drive + "\\TRILK97\\DATA\\" + (sg.isestimatingmode ? "ejobmas.TXT" : "jobmas.TXT"));
}

std::string jobupdatefilepath(bool jobsfile) {
  return upper(sg.datadrive + "\\TRILK97\\DATA\\" + (jobsfile ? "jobmas.UPD" : "ejobmas.UPD"));
}

int daysfromfilewrite(const std::string& path) {
  const long written = filedaynumber(path);
  return written < 0 ? -1 : static_cast<int>(todaynumber() - written);
}

bool readjobfile(std::vector<jobrecord>& jobs) { return readjobfilefromdrive(jobs, sg.datadrive); }

bool readjobfile(std::vector<jobrecord>& jobs, std::string& filebytes) {
  return readjobfilefromdrive(jobs, sg.datadrive, &filebytes);
}

bool readjobfilefromdrive(std::vector<jobrecord>& jobs, const std::string& drive, std::string* filebytes) {
  if (filebytes) filebytes->clear();
  // Only the data drive's jobs file is mirrored: an archive or other drive keeps its own file.
  if (storehooks.edbgetjobs && storehooks.isedbon() && !sg.isedbreadfromflatfiles && isdatadrive(drive)) {
    // A database that gave no list (it has said why) is no empty list: with dual write the
    // file is read, otherwise the read fails.
    if (storehooks.edbgetjobs(jobs)) return true;
    if (!sg.isedbdualwrite) return false;
  }
  const std::string path = jobfilepath(drive);
  const bool ondatadrive =
      core::sametextignorecase(core::trimvariant(core::leftbounded(core::trimvariant(drive), 2)),
                               core::trimvariant(sg.datadrive));
  if (!ondatadrive && !platform::fileexists(path) && !platform::fileexists(path + ".zip")) return false;

  const bool zipped = sg.iszipdatamode != 0;
  const bool plainmode = !(sg.isvariant101 || sg.parmsline378 || sg.isedbusing);
  bool success = true;
  std::int16_t m = 0;
  // The array as long as the file, or as the count that record 1 claims when that is more.
  std::size_t slots = 1;
  std::int64_t length = 0;
  auto sizefromfile = [&] {
    length = core::filelenretry(path);
    std::int64_t count = length < 0 ? 0 : length / 1000;
    m = 0;
    if (plainmode) {
      std::int16_t last = 0;
      readjobfilecounts(path, 0, m, last, false);
      if (m > count) count = m;
    }
    slots = slotsfor(count);
  };
  if (!zipped) {
    if (!platform::fileexists(path)) {
      success = false;
      if (askquitjobfilemissing(drive)) {
        endprogram();
        return false;
      }
      if (!platform::fileexists(path)) {
        clearmarks(jobs);
        return false;
      }
    }
    makebackups(path);
    sizefromfile();
  }

  std::string previous;
  std::vector<jobrecord> fresh;
  for (int attempt = 1;; ++attempt) {
    std::string bytes;
    filesteppause(0.01);
    // The buffer is made as long as the file just before the read, so the read fills memory
    // that is still in the processor's cache (a zipped file's length is known only once it is
    // read); the records are made in a list of the reader's own, so the events the pauses serve
    // never see them half made.
    if (!zipped && length > 0) bytes.resize(static_cast<std::size_t>(length) + 1);
    // Retried once, inside the opener; a buffer already as long as the file is read into as it is.
    const platform::fileresult r = readdatafile(path, bytes);
    if (!r.ok) {
      // A read that failed leaves the cleared array of the file's size.
      if (!zipped) {
        makejobslots(fresh, slots);
        jobs.swap(fresh);
      }
      return false;
    }
    if (zipped) slots = slotsfor(static_cast<std::int64_t>(bytes.size() / 1000));
    // A file marked complete for m records whose record m is not marked yet is being
    // rewritten in place by another workstation: it is read again until it is whole, and a
    // torn copy is never handed on as good. A whole one has its marks cleared as it is read.
    const bool whole = complete(bytes, slots, m);
    readjobsfrom(bytes, fresh, slots, whole && !zipped && plainmode);
    filesteppause(0.01);
    jobs.swap(fresh);
    if (zipped || !plainmode || whole) {
      if (filebytes) *filebytes = std::move(bytes);
      return success;
    }
    // The same bytes twice: nobody is rewriting the file, it is damaged; waiting cannot help.
    if (attempt >= tornreadtries || (attempt > 1 && bytes == previous)) {
      clearmarks(jobs);
      return false;
    }
    previous = std::move(bytes);
    filesteppause(0.05);
    sizefromfile();
  }
}

namespace {
platform::fileresult writejobs(std::vector<jobrecord>& jobs, const std::string& path, std::int64_t n);
}  // namespace

platform::fileresult writejobfile(std::vector<jobrecord>& jobs) { return writejobfiletodrive(jobs, sg.datadrive); }

platform::fileresult writejobfiletodrive(std::vector<jobrecord>& jobs, const std::string& drive) {
  if (sg.isviewonly) return platform::fileresult::success();
  if (storehooks.edbputjobs && storehooks.isedbon() && isdatadrive(drive)) {
    // Without dual write the database is the only copy: a list it did not take is not saved.
    const bool stored = storehooks.edbputjobs(jobs);
    if (!sg.isedbdualwrite)
      return stored ? platform::fileresult::success()
                    : platform::fileresult::failure("The jobs list was not saved: the database did not take it.");
  }
  if (jobs.empty()) jobs.resize(1);
  const std::int64_t n = static_cast<std::int64_t>(jobs.size()) - 1;
  const std::string folder = drive + "\\TRILK97\\DATA\\";
  if (!isdatadrive(drive) || !core::directoryexists(folder))
    if (platform::fileresult m = core::makedirectorypath(folder); !m) return m;
  const std::string path = jobfilepath(drive);
  if (n <= 0) return platform::fileresult::success();
  // Never in the middle of another copy's held read and write of the file (the save that holds
  // it already goes on).
  return withsharedfile(path, [&] { return writejobs(jobs, path, n); });
}

namespace {

platform::fileresult writejobs(std::vector<jobrecord>& jobs, const std::string& path, std::int64_t n) {
  for (std::size_t i : {std::size_t{1}, static_cast<std::size_t>(n)}) {
    jobs[i].writemarker = 2468;
    jobs[i].recordcount = static_cast<std::int16_t>(n);
  }
  const bool zipped = sg.iszipdatamode && iszippedfile(path);
  platform::fileresult r;
  for (int attempt = 0; attempt < writechecktries; ++attempt) {
    if (!sg.iszipdatamode && platform::fileexists(path)) {
      std::int64_t len = core::filelenretry(path);
      if (len > n * 1000) jobs.resize(static_cast<std::size_t>(len / 1000) + 1);
    }
    filesteppause(0.01);
    const std::string bytes = packjobs(jobs);
    r = putdatafile(path, bytes);  // retried once, inside the opener
    if (!r.ok) return r;
    filesteppause(0.01);
    if (zipped || sg.parmsline378) return r;
    std::int16_t first = 0, last = 0;
    readjobfilecounts(path, static_cast<std::int32_t>(n), first, last, true);
    if (first == n && last == n) return r;
    filesteppause(0.05);
  }
  return platform::fileresult::failure("The jobs file " + path + " could not be written completely.");
}

}  // namespace

bool jobfilebytes(std::vector<jobrecord> jobs, std::string& path, std::string& bytes) {
  return jobfilebytes(std::move(jobs), sg.datadrive, path, bytes);
}

bool jobfilebytes(std::vector<jobrecord> jobs, const std::string& drive, std::string& path, std::string& bytes) {
  if (sg.isviewonly || sg.iszipdatamode) return false;
  if (isdatadrive(drive) && storehooks.isedbon() && !sg.isedbdualwrite) return false;
  if (jobs.empty()) return false;
  const std::int64_t n = static_cast<std::int64_t>(jobs.size()) - 1;
  if (n <= 0) return false;
  for (std::size_t i : {std::size_t{1}, static_cast<std::size_t>(n)}) {
    jobs[i].writemarker = 2468;
    jobs[i].recordcount = static_cast<std::int16_t>(n);
  }
  path = jobfilepath(drive);
  if (platform::fileexists(path)) {
    const std::int64_t len = core::filelenretry(path);
    if (len > n * 1000) jobs.resize(static_cast<std::size_t>(len / 1000) + 1);
  }
  bytes = packjobs(jobs);
  return true;
}

bool writejobweighttable(const jobrecord& job, std::int32_t line) {
  if (sg.isviewonly) return false;
  if (sg.iszipdatamode) return false;
  if (core::isblanktext(job.jobnumber)) return false;
  const std::string path = jobfilepath(sg.datadrive);
  if (line <= 0 || !platform::fileexists(path)) return false;
  // The record read and written back in one held step: nobody saves the jobs file between.
  return withsharedfile(path, [&] {
           std::string bytes;
           if (platform::fileresult r = retriedfilestep([&] { return platform::readall(path, bytes); }); !r) return r;
           const std::size_t off = static_cast<std::size_t>(line - 1) * jobrecordsize;
           const auto notthere = platform::fileresult::failure("not the job's record");
           if (bytes.size() < off + jobrecordsize) return notthere;
           jobrecord held = unpackjobrecord(bytes, off);
           if (!core::sametextignorecase(core::trimvariant(held.jobnumber), core::trimvariant(job.jobnumber)) ||
               !core::sametextignorecase(core::trimvariant(held.jobname), core::trimvariant(job.jobname)))
             return notthere;
           held.lbstable = job.lbstable;
           bytes.replace(off, jobrecordsize, packjobrecord(held));
           return retriedfilestep([&] { return platform::writeall(path, bytes); });
         })
      .ok;
}

platform::fileresult readjobupdatefile(std::vector<jobrecord>& records, bool jobsfile, bool& found,
                                       bool deleteafter) {
  const std::string path = jobupdatefilepath(jobsfile);
  if (!platform::fileexists(path)) return platform::fileresult::success();
  std::string bytes;
  platform::fileresult r = retriedfilestep([&] { return platform::readall(path, bytes); });
  if (!r.ok) return r;
  found = true;
  readjobsfrom(bytes, records, slotsfor(static_cast<std::int64_t>(bytes.size() / 1000)), false);
  if (deleteafter) deletefileretry(path);
  return r;
}

platform::fileresult writejobupdatefile(const std::vector<jobrecord>& records, bool jobsfile) {
  if (sg.isviewonly) return platform::fileresult::success();
  const std::string path = jobupdatefilepath(jobsfile);
  const std::string bytes = packjobs(records);
  return retriedfilestep([&] { return platform::writeall(path, bytes); });
}

platform::fileresult queuejobupdate(const jobrecord& job, bool jobsfile, const jobrecord* base) {
  // Read, added to and written in one held step, so two workstations queueing at once keep both.
  return withsharedfile(jobupdatefilepath(jobsfile), [&] {
    std::vector<jobrecord> records(2);
  bool found = false;
  platform::fileresult r = readjobupdatefile(records, jobsfile, found, false);
  if (!r.ok) return r;  // never overwrite updates we could not read
  if (records.size() < 2) records.resize(2);
  std::vector<jobrecord> added;
  if (base) {
    added.push_back(*base);
    added.back().writemarker = jobupdatebasemark;
    added.back().recordcount = 0;
  }
  added.push_back(job);
  if (added.back().writemarker == jobupdatebasemark) added.back().writemarker = 0;
  // A blank first record (an empty queue) is taken by the first one added.
  std::size_t next = 0;
  if (core::isblanktext(records[1].jobnumber)) records[1] = added[next++];
  records.insert(records.end(), added.begin() + static_cast<std::ptrdiff_t>(next), added.end());
  return writejobupdatefile(records, jobsfile);
  });
}

bool isjobupdatebase(const jobrecord& record) { return record.writemarker == jobupdatebasemark; }

namespace {

// Where each field of a job record lies in its packed bytes (the completeness fields left out).
struct jobfieldspans {
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset, width
  std::size_t at = 0;
  void add(std::size_t width, bool kept = true) {
    if (kept) spans.emplace_back(at, width);
    at += width;
  }
  template <class S>
  void text(const char*, S&, std::size_t width, dbread) { add(width); }
  template <class I>
  void i32(const char*, I&) { add(4); }
  // The two unnamed 16-bit fields are the completeness marks.
  template <class I>
  void i16(const char* column, I&) { add(2, *column != '\0'); }
  template <class F>
  void f32(const char*, F&) { add(4); }
  template <class F>
  void f64(const char*, F&) { add(8); }
  template <class I>
  void price(const char*, I&) { add(8); }
  void extra(bool) {}
  template <class T, class U>
  void clear(T&, const U&) {}
  template <class S>
  void raw(const char*, S&, std::size_t width) { add(width); }
};

const std::vector<std::pair<std::size_t, std::size_t>>& jobspans() {
  static const std::vector<std::pair<std::size_t, std::size_t>> spans = [] {
    jobfieldspans s;
    jobrecord r;
    eachjobfield(r, s);
    return s.spans;
  }();
  return spans;
}

}  // namespace

jobrecord laychangedjobfields(const jobrecord& target, const jobrecord& base, const jobrecord& changed) {
  std::string t = packjobrecord(target);
  const std::string b = packjobrecord(base), c = packjobrecord(changed);
  for (const auto& [at, width] : jobspans())
    if (b.compare(at, width, c, at, width) != 0) t.replace(at, width, c, at, width);
  return unpackjobrecord(t);
}

namespace {
platform::fileresult applyjobupdates(const std::string& path, bool& applied);
}  // namespace

platform::fileresult applyjobupdatefile(bool jobsfile, bool& applied) {
  if (sg.isviewonly) return platform::fileresult::success();
  const std::string path = jobupdatefilepath(jobsfile);
  if (!platform::fileexists(path)) return platform::fileresult::success();
  // The queue and the jobs file read, merged and written while nobody else saves either.
  return withsharedfiles({jobfilepath(sg.datadrive), path}, [&] { return applyjobupdates(path, applied); });
}

namespace {

platform::fileresult applyjobupdates(const std::string& path, bool& applied) {
  std::string pending;
  if (!platform::fileexists(path)) return platform::fileresult::success();
  platform::fileresult r = retriedfilestep([&] { return platform::readall(path, pending); });
  if (!r.ok) return r;
  std::vector<jobrecord> records(2);
  readjobsfrom(pending, records, slotsfor(static_cast<std::int64_t>(pending.size() / 1000)), false);

  std::vector<jobrecord> jobs(2);
  if (!readjobfile(jobs))
    return platform::fileresult::failure("The jobs file could not be read; the pending job updates are kept.");
  for (std::size_t k = 1; k < records.size(); ++k) {
    if (isjobupdatebase(records[k])) continue;  // read with the change after it
    const jobrecord* base = k > 1 && isjobupdatebase(records[k - 1]) ? &records[k - 1] : nullptr;
    // A change with its base finds its job by the number the job had (the change may renumber it).
    const std::string key = core::trimvariant((base ? *base : records[k]).jobnumber);
    if (key.empty()) continue;
    for (std::size_t i = 1; i < jobs.size(); ++i) {
      if (core::sametextignorecase(core::trimvariant(jobs[i].jobnumber), key)) {
        const jobrecord now = base ? laychangedjobfields(jobs[i], *base, records[k]) : records[k];
        if (!base || packjobrecord(now) != packjobrecord(jobs[i])) applied = true;
        jobs[i] = now;
        break;
      }
    }
  }
  r = writejobfile(jobs);
  if (!r.ok) return r;
  // Another workstation may have queued more while we merged: keep what it appended.
  std::string now;
  if (retriedfilestep([&] { return platform::readall(path, now); }).ok && now.size() > pending.size() &&
      now.compare(0, pending.size(), pending) == 0)
    return retriedfilestep([&] { return platform::writeall(path, now.substr(pending.size())); });
  deletefileretry(path);
  return r;
}

}  // namespace

void removeduplicatejobs(std::vector<jobrecord>& jobs) {
  std::size_t n = 0;
  for (std::size_t i = jobs.size(); i-- > 1;)
    if (!core::isblanktext(jobs[i].jobnumber)) {
      n = i;
      break;
    }
  if (n == 0) return;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::string key = core::trimvariant(jobs[i].jobnumber);
    if (key.empty()) continue;
    for (std::size_t j = i + 1; j <= n; ++j)
      if (core::sametextignorecase(core::trimvariant(jobs[j].jobnumber), key)) jobs[j].jobnumber = cleartext(8);
  }
  std::vector<jobrecord> kept(1);
  for (std::size_t i = 1; i <= n; ++i)
    if (!core::isblanktext(jobs[i].jobnumber)) kept.push_back(jobs[i]);
  jobs = std::move(kept);
}

}  // namespace store
