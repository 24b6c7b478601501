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

}  // namespace testsupport
