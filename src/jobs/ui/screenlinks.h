#pragma once
// The road between the program's three main screens: the detailing screen's "Job and Releases
// Screens" button opens the jobs screen, whose Releases opens a job's releases screen, whose
// "Goto List" hands a release back to the detailing screen.

namespace jobs {

// Fills detailing::screenhooks.showjobsandreleases and jobs::jobhooks.showreleasesscreen.
void installscreenlinks();

}  // namespace jobs
