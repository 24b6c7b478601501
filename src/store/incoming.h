#pragma once
// Bar lists that arrive from outside detailers: making the jobs file and the job's release
// file know them; making a production bar list from a detailing list; and the shipping test.
#include "platform/seam.h"
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/hooks.h"
#include "store/records.h"
#include "platform/state.h"

namespace store {

class move;

struct incominghookset {
  // The line carries weight: no calculation-function code, pieces not 0, a size, and (for a
  // rebar size) a tag or cut length. The calculation functions install the full test with the
  // function-code table and the materials; until then a line with a blank code, pieces and a
  // size counts.
  platform::seam<bool(const barline&)> linehasweight{"store::incominghooks.linehasweight"};
};
inline incominghookset incominghooks;
inline void resetincominghooks() { incominghooks = incominghookset{}; }
inline const int incominghooksreset = platform::registerstatereset(&resetincominghooks);

// Adds the list's job to the jobs file and its release to the job's release file when they are
// missing, and (replacereleaseinfo) refreshes a known release from the list's header. name
// comes back upper case without ".DAT" / ".DET". The list is read under its name, or from
// barlistpath when the name's file (by the mode's extension) is not there. A job number that
// cannot be a file name (separators, wildcards, "..", a drive) is refused with a message and
// nothing changes; so is a jobs file that cannot be read whole.
//
// The merge is whole or nothing: a release file it could not write puts the jobs file and the
// release file back as they were. With undo, what it changed is kept there, so that a step the
// caller takes after it can put both back too.
//
// With plan, nothing is written: the jobs file's and the release file's new bytes become steps
// of the caller's move, and the list is read from barlistpath (the copy that arrived, not yet
// on the data drive). Only where both files are plain bytes (jobfilebytes, releasefilebytes),
// or where the database mirror keeps the lists without files (dual write off). Either way the
// new lists are given back in undo (newjobs, newreleases), for the caller to stage in the
// database.
struct mergeundo {
  std::string job;                     // whose release file the merge wrote ("" for none)
  bool jobswritten = false;
  std::vector<jobrecord> jobs;         // the jobs file before the merge
  bool releaseswritten = false;
  std::vector<releaserecord> releases;  // the job's releases before the merge
  std::vector<jobrecord> newjobs;       // a plan's lists as the merge made them
  std::vector<releaserecord> newreleases;
  // Both back as they were; "" when every step worked, else what could not be put back.
  std::string putback();
};
platform::fileresult mergeincomingbarlist(std::string& name, bool replacereleaseinfo, bool& jobadded,
                                          bool& releaseadded, const std::string& barlistpath, bool estimating,
                                          mergeundo* undo = nullptr, move* plan = nullptr);
// With the database mirror on, a move that replaces a list whole (an import, a copy from a USB
// drive) stages the list's rows first and takes the rows step that puts them in place: the
// lines, the release row numbered release in rels (the job's releases as they are to be) and,
// with jobs, the row of job in that list (added or changed); an estimate's (estimating mode)
// has no release row, and rels may be empty. "" when staged and the step
// added to the move (step is what to clear after it, storehooks.edbclearstagedlist), else why
// not (nothing was staged).
std::string stagelistformove(const std::string& path, const std::string& job, const std::vector<barline>& lines,
                             const std::vector<releaserecord>& rels, const std::string& release,
                             const std::vector<jobrecord>* jobs, move& m, rowmove& step);

// Writes the production list (.DAT) of the release from its detailing list (.DET), keeping the
// lines that carry weight with their quantities multiplied out. Refused for a release name with
// the blocked suffix of line 554, and in view-only mode; a missing detailing list writes nothing
// (the production list stays as it is) and fails.
platform::fileresult createbarlistfromdetailing(const std::string& name);
// Some line of the list has recut or shipping values.
bool barlisthasshippinginfo(const std::string& name);

}  // namespace store
