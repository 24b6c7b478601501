#pragma once
// The detailing screen's start-up and its release files: the load sequence of the screen, the
// second-instance check, the recent releases, opening a release under its job's in-use lock,
// saving its bar list with rotating backups, the automatic save, reverting to a backup and
// leaving a release.
#include <functional>
#include <string>
#include <vector>

namespace detailing {

// The screen's load: setup preferences, the second-instance check ("TrilkCAD Is Already
// Running"), the CAD preferences and the screen settings, the tables, the array, the first
// layout and page, and the read-only offer of CAD preference line 92. False when the program
// must not go on (the message has been shown).
bool formloadsub();
// Frees the instance marker (the program's end; tests).
void releaseinstance();

// Recent releases (lastrelz.TXT in the system folder), the newest first, at most 10.
std::vector<std::string> recentreleases();
void rememberrelease(const std::string& releasename);

// Opens a release of a job: refuses unsafe numbers and a job another workstation holds,
// takes the job's in-use lock (multi-user), makes the job and release current, reads the bar
// list into the grid and shows its first page. False with the message shown.
bool openrelease(const std::string& jobnumber, const std::string& releasenumber);
// The job number of a release name such as "1234-001", from the jobs file when the name does
// not say ("" when none is found).
std::string jobofrelease(const std::string& releasename);

// The full path of the open list (empty when none).
std::string barlistfilepath();
std::string currentbarlistpath();

// Saves the open release's list and its companion files, keeping the two earlier copies in
// the backups folder (.DEZ the last, .DEX the one before). Nothing when no release is open, in
// view-only mode or with the database mirror's read-only lock. A pending skip mark skips one
// save when `notskippable` is false. True when the list was written (or nothing was due).
bool savebarlst(bool notskippable = true, bool librarycall = false);
// The list at path was replaced by a command other than this screen's save (an import, a copy
// from a USB drive). When it is the open list the screen reads it again (its lines, its job
// and release records, the running total) and shows its first page, so the next save writes
// the list that came, never the one held before. A list that cannot be read again is let go
// without a save and the user told. True when path is not the open list or was read again.
bool openlistreplaced(const std::string& path);
// A job renumbered on this workstation's jobs screen. Before the files move, the open list of
// that job is saved and its drawing closed (false when the list could not be saved: the job is
// then not to be renumbered). After: the remembered releases and last job take the new number,
// and where the renumber went through, the open list, its job and release and its drawing take
// it too, so the list's next save writes under the new number; otherwise its drawing is opened
// again as it was.
bool beforejobrenumber(const std::string& oldjob);
void afterjobrenumber(const std::string& oldjob, const std::string& newjob, bool renumbered);
// Saves when the autosave interval (minutes, -1 off) has passed since the last save; now is
// seconds since the epoch (0: the clock).
void autosavemaybe(double now = 0);
// Backups of the open release: path, date text and line count.
struct backupentry {
  std::string path;
  std::string datetext;
  int lines = 0;
};
std::vector<backupentry> releasebackups();
void reverttobackupfile();
// Leaving the open release (another release is opened, or the screen closes): the bend schedule
// warning, the takeoff chart, the save and the job's lock. False when the user stays.
bool leavingreleasesub();
// The close of the screen: the popup returns to the main screen instead; otherwise the release
// is left (the close may be cancelled). True when the screen may close.
bool formqueryunload();

}  // namespace detailing

namespace detailing {
// The screen's first activation: asks for a release until one opens or the user cancels. A
// release chosen on the jobs and releases screens opens directly. True when one was opened.
bool selectreleasesub();
// "New Release": the current job's releases screen for a new release (a new drive without a
// job: the jobs screen); the release it gives is opened once the open one is left. True when one
// was opened.
bool cmdNewrelease_Click();
}  // namespace detailing
