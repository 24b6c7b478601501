#pragma once
// Copying a job with all its files between the data drive and an archive drive (the same
// folder tree under another letter), optionally moving it; moving a job's record between two
// job lists; and the valid-file copy that gathers every release's bar lists in one folder.
#include <string>
#include <vector>

#include "store/records.h"

namespace store {

// Copies the job's files to the archive drive (toarchive) or back, deleting each source file
// after its copy when deletesources is set: the release file, each release's lists and
// companions, their backups (DETBACK), its drawing and the drawing's backups (BACKDWG), and
// the job's files. With the mirror on, the archive gets the database's lists as list files
// (rows stay in the database). True only when every copy succeeded; false after
// a refused job number or drive, a cancelled media question, a missing release file on the
// archive, or a release file that cannot be read (nothing is copied then).
bool copyjobtofromarchive(const std::string& archivedrive, const std::string& jobnumber, bool withreleases,
                          bool toarchive, bool deletesources);
// Copies the file to the same path on the target drive ("E:"); false when the source is
// missing or the copy failed. With deletesource the source and its backup companion (.BAK of
// a .REL, .DEK of a .DET, .DAK of a .DAT) are deleted after a good copy.
bool copyfiletodrive(const std::string& source, const std::string& targetdrive, bool makefolders,
                     bool deletesource);
// Puts the job's record of the source list into the target list (replacing a record of the
// same job number) and, when remove is set, takes it out of the source list.
void movejobtoarchivelist(const std::string& jobnumber, std::vector<jobrecord>& source,
                          std::vector<jobrecord>& target, bool remove);
// Asks, then copies every release's .DAT and .DET file into \TRILK97\DATA\VALIDFIL\.
void copyvalidbarlists();

}  // namespace store
