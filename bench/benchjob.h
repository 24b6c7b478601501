#pragma once
// A job as the benchmarks' drives hold it: one imperial job with its releases, written as the
// jobs file and the job's release file, and made the current job.
#include <string>
#include <vector>

#include "core/text.h"
#include "data/storestate.h"
#include "store/jobsfile.h"
#include "store/records.h"
#include "store/releasefiles.h"

namespace benchjob {

// False when either file could not be written.
inline bool writejob(const std::string& number, const std::vector<std::string>& releases) {
  store::jobrecord job;
  job.jobnumber = core::padright(number, 8);
  job.szish = "I";
  job.lenim = "I";
  std::vector<store::jobrecord> jobs(2);
  jobs[1] = job;
  if (!store::writejobfile(jobs)) return false;
  std::vector<store::releaserecord> rels(1);
  for (const std::string& r : releases) {
    rels.emplace_back();
    rels.back().jobnumber = job.jobnumber;
    rels.back().releasenumber = core::padright(r, 12);
  }
  if (!store::writereleasefile(number, rels)) return false;
  store::stg.curjob = job;
  return true;
}

}  // namespace benchjob
