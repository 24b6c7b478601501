#pragma once
// Copying a job with all its files between the data drive and an archive drive (the same
// folder tree under another letter), optionally moving it; moving a job's record between two
// job lists; and the valid-file copy that gathers every release's bar lists in one folder.
#include <functional>
#include <string>
#include <vector>

#include "store/records.h"

namespace store {

// The jobs files a job copy changes in its own move: the job's record goes into the target
// drive's jobs file (replacing one of the same number) and, when moving, out of the source
// drive's, each file as it stands on its drive at the time.
struct archivejobsfiles {
  jobrecord record;         // the job as the target's jobs file is to list it
  // When given, called while the copy holds the jobs files' save locks, before it reads them:
  // the record as the source's jobs file holds it now (the caller's own edits laid over it).
  std::function<jobrecord()> recordasitstands;
  bool data = true;         // the data drive's jobs file may be written (false: the caller saves it)
  bool datawritten = false;     // out: the data drive's file was written in the move
  bool archivewritten = false;  // out: the archive drive's file was
};

// Copies the job's files to the archive drive (toarchive) or back, deleting each source file
// when deletesources is set: the release file, each release's lists and companions, their
// backups (DETBACK), its drawing and the drawing's backups (BACKDWG), and the job's files; a
// moved release file's backup (.BAK) is deleted. With the mirror on, the archive gets the
// database's lists as list files; a move to the archive takes the job's rows out of the
// database in the same move, a copy leaves them. One move (store/moves.h), with
// the jobs files when asked: every file and record arrives (and, moving, leaves), or nothing
// changes. The target's release file keeps the records of releases the source lacks: the
// copied releases' records are laid into it as it stands, zipped or plain. The files
// the copy rewrites (both release files, both jobs files) are written from what it read, and a
// file saved after that read is refused by name, never written over. True only then; false
// after a refused job number or drive, a cancelled media question, a missing release file on
// the archive, a release or jobs file that cannot be read, or a move that failed or was refused
// (failure, when given, says why). The lists, the release files and the jobs files are read
// together while their save locks are held, taken in the order every save takes them (the
// lists' first, then the release files, then the jobs files), so the release weights and the
// job's record laid down belong to the lists copied; no box is shown while they are held. The
// locks are given back before the move runs; a save that lands in between makes the move refuse
// its file, and the copy reads the job again (a few times at most).
// Copied releases laid into a release file's records as it stands (1-based): each takes the
// place of the file's record of its number, or the first free line after the file's last; every
// other record stays as it is there (releases another workstation added, its saved weights).
std::vector<releaserecord> laidinreleases(std::vector<releaserecord> file, const std::vector<releaserecord>& copied);

bool copyjobtofromarchive(const std::string& archivedrive, const std::string& jobnumber, bool withreleases,
                          bool toarchive, bool deletesources, archivejobsfiles* jobsfiles = nullptr,
                          std::string* failure = nullptr);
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
