// A jobs file and a pending-updates file of any content, read and merged.
#include "fuzzsupport.h"
#include "store/jobsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  // The first half is the jobs file, the rest the pending updates.
  const std::size_t half = size / 2;
  fuzzsupport::put(store::jobfilepath("C:"), data, half);
  fuzzsupport::put(store::jobupdatefilepath(true), data + half, size - half);
  std::vector<store::jobrecord> jobs(2);
  if (store::readjobfile(jobs)) store::removeduplicatejobs(jobs);
  bool applied = false;
  (void)store::applyjobupdatefile(true, applied);
  return 0;
}
