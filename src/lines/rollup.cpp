#include "lines/rollup.h"

#include <cstdint>
#include <limits>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/heldnotices.h"
#include "lines/state.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"
#include "store/fieldprompts.h"
#include "store/filelock.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/releasefiles.h"

namespace lines {

namespace {

using platform::fileresult;

const std::string crlf = "\r\n";

bool lockheldhere(const std::string& holder) {
  return !holder.empty() && core::sametextignorecase(holder, store::thisworkstation());
}

void tell(const fileresult& r) {
  if (!r.ok) platform::notstored("the job's weights were NOT stored: " + r.error.substr(0, r.error.find_first_of("\r\n")));
  if (!r.ok)
    platform::msgbox("The job's weights could not be stored." + crlf + crlf + r.error,
                     platform::okonly + platform::exclamation + platform::unasked, "Job Weights");
}

// One queue line: the job number, a tab, then the 80 cells row by row, tab separated.
std::string queueline(const store::jobrecord& job) {
  std::string s = core::trimvariant(job.jobnumber);
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 4; ++c) s += "\t" + std::to_string(job.lbstable[r][c]);
  return s;
}

std::vector<std::string> tabfields(const std::string& line) {
  std::vector<std::string> parts(1);
  for (char ch : line) {
    if (ch == '\t')
      parts.emplace_back();
    else
      parts.back() += ch;
  }
  return parts;
}

bool parsequeueline(const std::string& line, std::string& jobnumber, store::poundstable& table) {
  const std::vector<std::string> parts = tabfields(line);
  if (parts.size() != 81 || core::trimvariant(parts[0]).empty()) return false;
  jobnumber = core::trimvariant(parts[0]);
  table = {};
  std::size_t k = 1;
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 4; ++c) {
      std::int32_t v = 0;
      if (!core::tryint32(core::val(parts[k++]), v)) return false;
      table[r][c] = v;
    }
  return true;
}

// The job's weight table put into its record as the jobs file holds it now (the quick path
// did not apply). Only the table: every other field of the record is whatever the file holds,
// so an edit another workstation saved since this one opened the job stays.
fileresult weighttableintofile(const store::jobrecord& job);

fileresult writeweighttableintofile(const store::jobrecord& job) {
  // Read and written in one held step: a save of the jobs file cannot come between.
  noticesafterlocks after;
  return store::withsharedfile(store::jobfilepath(settings::gs.datadrive), [&] { return weighttableintofile(job); });
}

fileresult weighttableintofile(const store::jobrecord& job) {
  std::vector<store::jobrecord> jobs(2);
  if (!store::readjobfile(jobs))
    return fileresult::failure("The jobs file could not be read: " +
                               store::jobfilepath(settings::gs.datadrive));
  const std::string key = core::trimvariant(job.jobnumber);
  for (std::size_t i = 1; i < jobs.size(); ++i)
    if (core::sametextignorecase(jobs[i].jobnumber, key)) {
      jobs[i].lbstable = job.lbstable;
      return store::writejobfile(jobs);
    }
  return fileresult::success();  // a job the file does not hold: nothing to write
}

fileresult writejobrecord(const store::jobrecord& job) {
  if (lg.curjobline != 0 && store::writejobweighttable(job, lg.curjobline))
    return fileresult::success();
  return writeweighttableintofile(job);
}

fileresult appendpending(const std::string& jobnumber) {
  const std::string folder = settings::gs.datadrive + "\\TRILK97\\DATA\\JOBTRACKER";
  if (!platform::folderexists(folder))
    if (fileresult r = platform::makefolders(folder); !r) return r;
  return platform::appendline(folder + "\\QJPjobspending.txt", jobnumber);
}

}  // namespace

store::poundstable summedreleaseweights(const std::vector<store::releaserecord>& releases) {
  store::poundstable table{};
  for (std::size_t i = 1; i < releases.size(); ++i) {
    const auto& rel = releases[i];
    if (store::isestimatename(store::releasenumberfromname(rel.releasenumber))) continue;
    for (int r = 1; r <= 20; ++r)
      for (int c = 1; c <= 4; ++c) {
        const std::int64_t sum = static_cast<std::int64_t>(table[r][c]) + rel.lbstable[r][c];
        if (sum >= std::numeric_limits<std::int32_t>::min() &&
            sum <= std::numeric_limits<std::int32_t>::max())
          table[r][c] = static_cast<std::int32_t>(sum);
      }
  }
  return table;
}

void sumreleaseweightsintojob(const std::vector<store::releaserecord>& releases) {
  store::stg.curjob.lbstable = summedreleaseweights(releases);
}

std::string jobweightqueuepath() {
  std::string p = store::jobfilepath(settings::gs.datadrive);
  const std::size_t dot = p.rfind('.');
  return (dot == std::string::npos ? p : p.substr(0, dot)) + ".WTQ";
}

fileresult queuejobweighttable(const store::jobrecord& job) {
  // Never between the holder's read of the queue and its write of what is left.
  const std::string path = jobweightqueuepath();
  return store::withsharedfile(path, [&] { return platform::appendline(path, queueline(job)); });
}

namespace {
fileresult applyweightqueue(const std::string& path, bool& applied);
}  // namespace

fileresult applyjobweightqueue(bool& applied) {
  applied = false;
  if (settings::gs.isviewonly) return fileresult::success();
  const std::string path = jobweightqueuepath();
  if (!platform::fileexists(path)) return fileresult::success();
  // The queue and the jobs file read and written while nobody else saves either.
  noticesafterlocks after;
  return store::withsharedfiles({store::jobfilepath(settings::gs.datadrive), path},
                                [&] { return applyweightqueue(path, applied); });
}

namespace {

fileresult applyweightqueue(const std::string& path, bool& applied) {
  if (!platform::fileexists(path)) return fileresult::success();
  std::string consumed;
  if (fileresult r = platform::readall(path, consumed); !r) return r;
  std::vector<std::string> queued;
  if (fileresult r = platform::readlines(path, queued); !r) return r;
  std::vector<store::jobrecord> jobs(2);
  if (!store::readjobfile(jobs))
    return fileresult::failure("The jobs file could not be read; the queued job weights are kept: " +
                               path);
  // A queued table is what a release save summed at its moment; a roll-up written since may
  // hold a newer sum. So a queued job is summed again from its release file as it stands now,
  // and its table never goes back to an older total. Where the release file cannot be read,
  // the entry waits in the queue.
  std::vector<std::string> kept;
  std::vector<std::string> done;
  for (const std::string& line : queued) {
    std::string key;
    store::poundstable table;
    if (!parsequeueline(line, key, table)) continue;
    bool seen = false;
    for (const std::string& d : done) seen = seen || core::sametextignorecase(d, key);
    if (seen) continue;
    std::size_t at = 0;
    for (std::size_t i = 1; i < jobs.size() && at == 0; ++i)
      if (core::sametextignorecase(jobs[i].jobnumber, key)) at = i;
    if (at == 0) continue;  // a job the file no longer holds
    std::vector<store::releaserecord> releases(2);
    std::string why;
    if (!store::issafenumberforpath(key, why) || !store::readreleasefile(key, releases)) {
      kept.push_back(line);
      continue;
    }
    done.push_back(key);
    const store::poundstable now = summedreleaseweights(releases);
    if (jobs[at].lbstable == now) continue;
    jobs[at].lbstable = now;
    applied = true;
  }
  if (applied)
    if (fileresult r = store::writejobfile(jobs); !r) return r;
  // Another workstation may have queued more while this one applied the queue: what it
  // appended stays, with the entries that wait.
  std::string after;
  if (platform::readall(path, after).ok && after.size() > consumed.size() &&
      after.compare(0, consumed.size(), consumed) == 0) {
    std::string rest = after.substr(consumed.size());
    for (const std::string& k : kept) rest = k + crlf + rest;
    return platform::writeall(path, rest);
  }
  if (!kept.empty()) return platform::writelines(path, kept);
  return platform::deletefile(path);
}

}  // namespace

fileresult updateallreleaseweights(const std::vector<store::releaserecord>* written) {
  auto& job = store::stg.curjob;
  const std::string jobnumber = core::trimvariant(job.jobnumber);
  if (jobnumber.empty()) return fileresult::success();
  const auto& gs = settings::gs;

  if (written) {
    sumreleaseweightsintojob(*written);
  } else {
    std::vector<store::releaserecord> releases(2);
    if (fileresult r = store::readreleasefile(jobnumber, releases); !r) {
      // Summing what could not be read would store a wrong table; keep the old one.
      tell(r);
      return r;
    }
    sumreleaseweightsintojob(releases);
  }

  fileresult result = fileresult::success();
  bool queue = false, tooklock = false;
  if (gs.ismultiuser) {
    std::string holder, since;
    if (store::jobfilelocked(holder, since)) {
      queue = !lockheldhere(holder);
    } else {
      const store::lockresult taken = store::setjobfilelock(true);
      tooklock = taken.ok;
      queue = !taken.ok;  // another workstation was quicker, or the lock cannot be made
    }
  }
  if (queue) {
    result = queuejobweighttable(job);
  } else if (tooklock) {
    // Only the lock this call took is freed, after the updates others queued meanwhile. A
    // queued edit carries the weight table of its moment, so the edits go in first and the
    // table summed now after them; the queued tables are summed again as they are applied.
    bool applied = false;
    result = store::applyjobupdatefile(!gs.isestimatingmode, applied);
    if (fileresult r = writejobrecord(job); !r && result) result = r;
    if (fileresult r = applyjobweightqueue(applied); !r && result) result = r;
    if (store::lockresult freed = store::setjobfilelock(false); !freed.ok && result)
      result = fileresult::failure(freed.error.empty() ? store::jobfilelockpath() : freed.error);
  } else {
    result = writejobrecord(job);
    // Edits queued for the holder (this workstation) carry the table of their moment; they go in
    // when it frees the lock, and the table is summed again after them.
    if (gs.ismultiuser && result && platform::fileexists(store::jobupdatefilepath(!gs.isestimatingmode)))
      result = queuejobweighttable(job);
  }
  tell(result);

  if (gs.jobtrackerdisabled) {
    fileresult r = appendpending(jobnumber);
    tell(r);
    if (!r && result) result = r;
  }
  if (gs.isjobtrackerusing) lineshooks.jobtrackerputjob(job);
  return result;
}

}  // namespace lines
