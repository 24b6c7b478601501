#pragma once
// Small services around the job and release records: the prompts of the jobs and releases
// grids, the job's quarter-inch switch and the rounding questions built on it, the "EST" and
// "RS_" release-name tests, the jobs selection screen for reports, and the reader of the
// cutting runs' input records.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/pack.h"
#include "data/storestate.h"
#include "store/records.h"

namespace store {

// Prompt arrays are indexed by grid column; only the listed columns are written (the array
// grows when it is too short, nothing else changes).
void setjobfieldprompts(std::vector<std::string>& prompts);
void setreleasefieldprompts(std::vector<std::string>& prompts);

// The job's quarter-inch switch and the rounding questions on it: data/storestate.h.

// A release name ending in "RS_" (when preference line 572 is on).
bool isrsjobname(const std::string& name);
// A release-number part "EST" (any case), or one ending in "_" for one customer.
bool isestimatename(const std::string& name);

// Lets the user pick jobs for a report from the jobs with a number (1-based array). The
// result is in store::stg: joblisttable, isjoblistcancelled and the report choices.
// Sets the production report's first-use choices when none were made yet.
void presetproductionreportchoices();
void showjobselectionscreen(const std::vector<jobrecord>& jobs);

// The input record of one cutting run, 1952 bytes from offset 0 of its ".INP" file. Only the
// release numbers are used here; the rest is kept as read.
struct runinputrecord {
  std::string numericfields = std::string(14, '\0');  // the cutting program's numbers
  std::string text48 = std::string(48, ' ');
  std::array<std::string, 21> releasenumbers = blankreleasenumbers();  // 1..20; blank = empty
  std::array<std::array<std::int16_t, 21>, 21> table1{};  // [1..20][1..20]
  std::array<std::array<std::int16_t, 21>, 21> table2{};
  std::string text50 = std::string(50, ' ');

  static std::array<std::string, 21> blankreleasenumbers() {
    std::array<std::string, 21> a;
    for (auto& s : a) s = std::string(12, ' ');
    return a;
  }
};
constexpr std::size_t runinputrecordsize = 1952;
void pack(const runinputrecord& r, core::packer& p);
void unpack(core::unpacker& u, runinputrecord& r);

// The cutting runs folder: datadrive + "\trilk97\data\qvrunid\".
std::string runidfolder();
// The folder (made when missing), the trimmed run id, ".INP".
std::string runidfilepath(const std::string& runid);
// Reads the run's record into rec when the run id is not blank, is a plain file name and its
// file exists; otherwise rec is left as it was.
void readrunidrecord(const std::string& runid, runinputrecord& rec);

}  // namespace store
