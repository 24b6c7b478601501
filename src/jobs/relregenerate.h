#pragma once
// "Regen Rel File" of the releases screen: rebuilds the job's release list from the headers of
// the job's bar list files (<job>-*.DAT in the data drive's bar list folder). The list replaces
// the screen's and reaches the release file when the screen closes.
namespace jobs {

class releasescreen;

void cmdRegeneraterelfile_Click(releasescreen& s);

}  // namespace jobs
