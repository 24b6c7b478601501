#pragma once
// The road between the program's three main screens: the detailing screen's "Job and Releases
// Screens" button opens the jobs screen, whose Releases opens a job's releases screen, whose
// "Goto List" hands a release back to the detailing screen.

namespace jobs {

// Fills detailing::screenhooks.showjobsandreleases, jobs::jobscreenhooks.showreleasesscreen and the
// viewers of the two screens (jobutilityhooks.showentrytips, relviewerhook).
void installscreenlinks();

}  // namespace jobs
