#pragma once
// Moving jobs between drives from the jobs screen: chosen jobs with all their files to or from
// an archive drive (which keeps its own jobs file), and one job with its release file and bar
// lists to or from a removable drive (optionally under a new job number). No button starts them
// in this program; they are the screen's methods for whoever offers them.
//
// Job and release numbers read from the other drive or typed by the user only ever become one
// file name in their folder. A copy to the removable drive is checked for free space first; a
// copy that fails asks Retry (the copy again) or Cancel.
#include <string>

namespace jobs {

class jobscreen;

// archivedrive: "E:"; toarchive: from the data drive to the archive; deletejobs: move.
void Copyjobstofromarchivedrive(jobscreen& s, const std::string& archivedrive, bool toarchive, bool deletejobs);

// Copies job jobno between the data drive and drive fdrive ("E" or "E:"); renameto is the new
// number when copying from the drive. True when the copy finished.
bool Copyjobwithrelstofromfloppy(jobscreen& s, const std::string& jobno, const std::string& fdrive,
                                 std::string renameto, bool tofloppy);

}  // namespace jobs
