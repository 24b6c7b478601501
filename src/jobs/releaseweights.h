#pragma once
// A release's weights follow its bar list: each time a list is saved, its release record in
// the job's release file takes the list's pounds by size and class, the release file is
// written, and the job's own table is summed again from its releases (lines::
// updateallreleaseweights), so the jobs and releases screens, the job weight report and the
// tracker see what the lists hold.
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/records.h"

namespace jobs {

// The pounds table of a list of bar lines (1-based), as the jobs and releases records keep it:
// rows by the material's size column (1 to 10 bars #2 to #11, 11 #14, 12 #18, 13 any other
// size), 16 mesh, 17 accessories (pieces, not pounds), 20 the sum of rows 1 to 16; classes
// 1 straight and 2 bent of the lines whose F field is "T" (shipped), 3 and 4 of the others.
// Whole pounds, also for a metric job.
store::poundstable releasepoundstable(const std::vector<store::barline>& lines);

// The list at path was saved for the current job: the release whose number is the list's name
// takes its table (also store::stg.currelease when it is that release), the release file is
// written and the job rolled up (a mark in this workstation's own folder on this machine, ROLLUP,
// made before the list was written, says both are due until they are stored). A list of no
// release of the current job changes nothing. A
// failed step is told to the user; the result says whether every step worked. weighed: the
// lines' table when the save has weighed them already.
platform::fileresult storereleaseweights(const std::string& path, const std::vector<store::barline>& lines,
                                         const store::poundstable* weighed = nullptr);

// At the start: for each list save a copy of this workstation ended inside (after the list's
// write, before its release and job held its weights) the release takes the table the list's
// header holds and the job is rolled up from its release file as it stands. A running copy's
// saves, and those made on another data drive or in the other mode, are left alone; a step that
// fails is told and tried again at the next start.
void finishinterruptedrollups();

// Makes storereleaseweights the bar list save's hand-off (store::barlistsaved) and
// releasepoundstable its weighing (store::barlistweighs).
void installreleaseweights();

}  // namespace jobs
