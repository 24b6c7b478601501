#pragma once
// A job as a fresh drive's screens need it: one imperial job with one release, written as the
// jobs file and the job's release file.
#include <string>
#include <vector>

#include "core/text.h"
#include "store/jobsfile.h"
#include "store/records.h"
#include "store/releasefiles.h"

namespace testsupport {

// job and rel receive the records as written; false when either file could not be written.
inline bool writejobwithrelease(store::jobrecord& job, store::releaserecord& rel, const std::string& jobnumber,
                                const std::string& releasenumber, const std::string& jobname = "") {
  job = store::jobrecord{};
  job.jobnumber = core::padright(jobnumber, 8);
  if (!jobname.empty()) job.jobname = core::padright(jobname, 25);
  job.szish = "I";
  job.lenim = "I";
  std::vector<store::jobrecord> jobs(2);
  jobs[1] = job;
  if (!store::writejobfile(jobs).ok) return false;
  rel = store::releaserecord{};
  rel.jobnumber = job.jobnumber;
  rel.releasenumber = core::padright(releasenumber, 12);
  std::vector<store::releaserecord> rels(2);
  rels[1] = rel;
  return store::writereleasefile(jobnumber, rels).ok;
}

// The job numbers the jobs file of a drive ("C:", "E:") lists, in its order, blanks left out.
inline std::vector<std::string> jobnumbersondrive(const std::string& drive) {
  std::vector<store::jobrecord> list(2);
  store::readjobfilefromdrive(list, drive);
  std::vector<std::string> out;
  for (std::size_t i = 1; i < list.size(); ++i)
    if (!core::isblanktext(list[i].jobnumber)) out.push_back(core::trimvariant(list[i].jobnumber));
  return out;
}

// The release numbers the job's release file lists; empty when it cannot be read.
inline std::vector<std::string> releasenumbersof(const std::string& job) {
  std::vector<store::releaserecord> rels(2);
  std::vector<std::string> out;
  if (!store::readreleasefile(job, rels).ok) return out;
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (!core::isblanktext(rels[i].releasenumber)) out.push_back(core::trimvariant(rels[i].releasenumber));
  return out;
}

}  // namespace testsupport
