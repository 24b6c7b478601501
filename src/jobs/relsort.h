#pragma once
// The sort buttons of the releases screen. Each builds one text key per release and hands the
// keys to releasescreen::finishsort. Release-number keys are built so that a plain text
// comparison puts numbers of different lengths and numbers with suffixes in natural order
// (9, 10, 10A, 10B).
#include <string>
#include <vector>

#include "store/records.h"

namespace jobs {

class releasescreen;

// Keys of releases 1..n of the list (element 0 unused) for "Sort by Rel #"; the list must hold
// no blank release number among them. jobnumber is the current job's.
std::vector<std::string> relnumbersortkeys(const std::vector<store::releaserecord>& rels, int n,
                                           const std::string& jobnumber);

void cmdSortbyrelno_Click(releasescreen& s);
void cmdSortbymatusage_Click(releasescreen& s);
void cmdSortnotenumber1_Click(releasescreen& s);
void cmdSortorderororderdate_Click(releasescreen& s);
void cmdSorttagdate_Click(releasescreen& s);

}  // namespace jobs
