#pragma once
// Changing a job number on disk, deleting the files of a job, an estimate or a release (with
// copies kept under DATA\DELETED\ when the site wants them), and small list operations.
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/seam.h"
#include "store/hooks.h"
#include "store/records.h"

namespace store {

// Where a release's drawing lives: the drawing file (`<folder>\<release>.DXF`, the job's own
// folder when the CAD preferences ask for one) and the folder of its backups (BACKDWG\, names
// <release>.DWG/.DWX/.DWY). The drawing library fills it with the folder it draws in; until
// then the folder the CAD preferences name is used.
struct drawingplace {
  std::string drawing;
  std::string backups;
};
drawingplace drawingplacefromprefs(const std::string& releasenumber);
inline platform::seam<drawingplace(const std::string& releasenumber)> releasedrawingplace{
    "store::releasedrawingplace", [](const std::string& r) { return drawingplacefromprefs(r); }};

// Every file of the release on disk now: its lists and companions (BARLISTS\<release>.*), its
// drawing (and an older .DWG of the same name beside it), the list backups in DETBACK\ and the
// drawing backups in BACKDWG\.
std::vector<std::string> releasefilesondisk(const std::string& releasenumber);
// Moves every file of the release to the new number, or none: refused, with every reason, when
// a number is no file name or a file of the new number is there already; a rename that fails
// puts back those already made. The release's lists say the new number in their headers.
// moved (when given) gets the old paths of the files moved.
platform::fileresult renamereleasefiles(const std::string& oldrelease, const std::string& newrelease,
                                        std::vector<std::string>* moved = nullptr);

// The steps of renamereleasefiles added to a move that takes more (the release list, the
// database rows); refused as renamereleasefiles is, with nothing added.
class move;
platform::fileresult planreleaserename(const std::string& oldrelease, const std::string& newrelease, move& m,
                                        std::vector<std::string>* moved = nullptr);

// Whether the new job number can replace the old one: at most 8 characters, usable as a file
// name, and every release of the old job keeps a name of at most 12 characters. ok false and
// the message when not.
void checkreleasenamesforjobrenumber(bool estimating, const std::string& oldjob, const std::string& newjob,
                                     bool& ok, std::string& message);

// Renames the job's files (release file, bar lists and their companions and backups, drawings
// and their backups, job-level files), rewrites the release file and the lists' headers under
// the new number and, with the mirror on, moves the job's rows (its job row, release rows and
// bar lines) in the database: one move (store/moves.h), whole or put back. Only the job-number
// part at the start of each file name changes. With withjobsfile the jobs file's record of the
// job takes the new number in the same move. Refused, with nothing changed, when the releases
// cannot be read, a file of the new number is there (a release file above all: another job's
// releases are never written over), or a name cannot be used.
platform::fileresult renumberjobfiles(bool estimating, const std::string& oldjob, const std::string& newjob,
                                      bool withjobsfile = false);

// The release number inside a list file's header (its release record) becomes number; the rest
// of the file stays byte for byte. Nothing when the file is missing or names it already.
platform::fileresult setheaderreleasenumber(const std::string& path, const std::string& number);

// Renames a file, replacing an existing file of the new name; nothing when both name one file.
platform::fileresult renamefilereplacing(const std::string& oldpath, const std::string& newpath);

// Deletes the file or the files matching the pattern, first copying data files to
// \TRILK97\DATA\DELETED\ (same relative place) when line 407 asks for copies. A copy that
// fails is said (with the file) and nothing is deleted. False when some matching file could
// not be copied or deleted.
bool deletefilestodeleted(const std::string& pattern);
// The deletes below are each one move (store/moves.h): every file goes, or none. Where line
// 407 asks for copies, each data file goes into \TRILK97\DATA\DELETED\ (the same place under
// it, over an older copy) instead of away. Numbers that are not safe file names are refused.
//
// The steps that delete every file of the release (releasefilesondisk: its lists and
// companions, list backups, drawing and drawing backups), added to a larger move.
platform::fileresult planreleasedelete(const std::string& releasenumber, move& m);
// The rows step that takes a job's rows out of the database (a delete, a move to the archive):
// the lines and rows of its releases rels[1..] and, with withjobrow, its own row.
rowmove jobrowsout(const std::string& jobnumber, const std::vector<releaserecord>& rels, bool withjobrow);
// The job's releases as its release file stands now, read once for a move that changes only
// some of them, and asread, what the move then checks the file still holds (move::digest of
// the bytes read, move::nofile() where none stood). False, with nothing read, where a move does
// not write the file (see releasefilebytes) or the file cannot be read.
bool releasefileasitstands(const std::string& jobnumber, std::vector<releaserecord>& rels, std::string& asread);
// The index of the release in rels (1-based), 0 when rels does not hold it.
std::size_t releaseindex(const std::vector<releaserecord>& rels, const std::string& releasenumber);
// A release deleted from its job: its files, its database rows (the mirror on) and, in the
// same move, the job's release file as it stands without that release, every other record as
// it is there (listinmove tells whether it was: not in zipped-data mode or with the mirror on
// without dual write, where the caller saves the list after). A blank job number leaves the
// release file alone.
platform::fileresult deleterelease(const std::string& jobnumber, const std::string& releasenumber, bool& listinmove);
// A job deleted: every release's files, optionally their copies in the detailers' archives
// (on the archive drive), and the job's release files (REL\<job>.*); with the mirror on, its
// releases' rows. With withjobsfile the jobs file without the job's record (and the job's row)
// is a step of the same move. Refused when the release file (or, with withjobsfile, the jobs
// file) cannot be read (nothing is deleted then).
platform::fileresult deletejobfiles(const std::string& jobnumber, bool includedetailers, bool withjobsfile = false);
// The estimate's files (ESTIMATE\<number>.*; with the mirror on its lines, and with
// withjobsfile its record in the estimating jobs file and its row there), a release's files,
// and a job's (deletejobfiles), each answering yes or no; a delete that did not happen is said
// in a box.
bool deleteestimatefiles(const std::string& number, bool withjobsfile = false);
bool deletereleasefiles(const std::string& releasenumber);
bool deletejobreleasefiles(const std::string& jobnumber, bool includedetailers);
// The release's files in every detailer's archived folder on the archive drive.
void deletefromdetailerarchives(const std::string& releasenumber);

// The text stripped when it has at most 8 characters, else ".." and its last 6.
std::string shortento8chars(const std::string& text);
// Removes lines a to b of the 1-based list and closes the gap; the list keeps its size.
void deletebarlinerange(std::vector<barline>& lines, std::size_t a, std::size_t b);
// Every line's line number becomes its position.
void renumberbarlines(std::vector<barline>& lines);

}  // namespace store
