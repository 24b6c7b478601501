#pragma once
// One writer at a time for a file that several workstations save on a shared drive. A save
// that reads the file, checks or merges, and writes it does all three while it holds the file's
// save lock, with multi-user locks on or off.
//
// The lock lives with its holder: it is the file system's own lock (platform::takelockfile, a
// lock of the open file) on a lock file beside the file, "~<name>.LCK", which the system and the
// file server let go of the moment the holder's program ends, killed or not, or its machine
// drops off. A dead holder's lock is free at once for every workstation; a live holder's is
// never taken from it, however long its step lasts. No clock and no file time decides anything.
// The file's text names the holder (store::lockholdertext) for the messages only. The lock file
// is removed at the end of the step by its holder, while still held, so none stands between
// saves but one left for a take that waits its turn (that take's now) or one that take gave up
// on; one a killed copy left is held by nobody and taken by the next save as it stands. Nothing
// else removes a lock file but a copy that has taken its lock (removeunheldsavelock).
//
// A folder whose file system cannot lock falls back to the lock file alone: made exclusively,
// taken over only where it names a copy of this workstation that no longer runs (and only
// under the folder's lock that every copy of this workstation takes to remove one), and
// otherwise waited for and refused; nothing there ever counts as left behind by its age (Clear
// All File Locks is the way back from another workstation's).
//
// A save that has to wait shows so (platform::waitingfor: the busy pointer, whose save it waits
// for, the screen repainted, the user's input kept queued) for at most the wait; then its step
// does not run and the result names the file and the holder.
//
// The one order, program-wide: a list's files (BARLISTS, ESTIMATE, DETBACK), then a release
// file (.REL), then the jobs file and its queues, then anything else, each rank by the lock's
// place in the data tree (its folder and name under \TRILK97\), then the data drive's before
// another drive's (savelockorder). Never by the letter a workstation maps a drive to: every
// workstation ranks the same two locks alike. Every take while no lock is held, or of a lock
// that comes after every lock this copy holds, may wait; so no two copies ever wait on each
// other. A take that would go against the order (a nested save needing a lock earlier than one
// already held) is tried once and, when busy, refused at once; such takes are recorded
// (outofordertakes), and a step that needs several locks takes them up front in one call of
// withsharedfiles.
//
// One lock per file whatever its form: a file and its zipped form ("4711.REL.zip") share the
// plain file's lock, and a list's backup in DETBACK is guarded by the locks of the lists whose
// saves write it (the list of its name in BARLISTS and ESTIMATE).
//
// A waiting take gets its turn: it waits at the lock's turnstile (platform::takelockfile), so a
// copy saving the same file over and over lets it in at the end of the step it is in.
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/state.h"

namespace store {

// The save lock's file of a shared file: "~" + its name + ".LCK" in the same folder (a name no
// listing of a release's or a job's files takes in); of a zipped file, its plain form's.
std::string sharedfilelockpath(const std::string& path);

// Where the file's save lock stands in the one order: its rank (0 a list's file, 1 a release
// file, 2 the jobs file or one of its queues, 3 anything else), its upper-case place under
// \TRILK97\ (the path without its drive where it lies elsewhere), 0 on the data drive and 1 on
// any other, and last its upper-case lock path, which tells two locks apart and is the lock's
// name in this copy. All but the last come of the file's folder and name, whatever the drive
// letter or the spelling.
struct savelockrank {
  int rank = 3;
  std::string place;
  int drive = 0;
  std::string lock;
  auto operator<=>(const savelockrank&) const = default;
};
savelockrank savelockorder(const std::string& path);

// Runs step while this copy holds the save lock of the file at path, and returns its result;
// the lock goes when the step returns. Taken again inside step (a save calling another), the
// lock already held serves. When the lock cannot be had, step does not run and the failure
// names the file and its holder ("The file ... is being saved by ann on ws1 since ... (its lock
// ...), so nothing was written. Try again in a moment: ...").
platform::fileresult withsharedfile(const std::string& path, const std::function<platform::fileresult()>& step);
// The same for a step that reads and writes several files (the jobs file and its queues): the
// locks are taken in the one order.
platform::fileresult withsharedfiles(std::vector<std::string> paths,
                                     const std::function<platform::fileresult()>& step);
// Whether this copy holds the file's save lock now (inside a withsharedfile step).
bool holdssharedfile(const std::string& path);

// Every take against the order this copy made ("<lock path> after <lock path held>"), oldest
// first, whether it got the lock or not; tests read and clear it.
std::vector<std::string>& outofordertakes();

// Frees every save lock this copy holds: the orderly end (a step that asked "Quit TRILK 97?").
void releasesharedfilelocks();

// Removes from the folder (not below it) every save lock file nobody holds: what a copy killed
// inside a step leaves beside the file. Each is removed by taking its lock first, so only while
// this copy holds it: a held lock, one a take waits for, or one that is a link, stays. In a
// folder that cannot lock, only a lock naming a copy of this workstation that no longer runs
// goes, under the folder's lock that every remover of this workstation takes.
void sweepdeadsharedfilelocks(const std::string& folder);

// Whether anybody holds the save lock file at the path now: held (by another copy, or by this
// one under another name), free (nobody: its holder has ended), or unknown (the folder cannot
// lock, or the file cannot be opened).
// waiting: nobody saves, and a take waits its turn at the lock (its note names it); older: an
// older build holds it (a lock over the whole file).
enum class savelockholding { held, free, unknown, waiting, older };
savelockholding savelockheld(const std::string& lockpath);
// Removes the save lock file only while nobody holds it: its lock taken, then the file removed
// while held. An empty one (being made by a copy that locks after it makes, or left by one
// killed in that instant) is left unless empty is set, as Clear All File Locks sets it. True
// when it is gone.
bool removeunheldsavelock(const std::string& lockpath, bool empty = false);

// One copy's take of a save lock, as withsharedfiles takes it, for the tests that step several
// copies: one look (taken; busy, bytes then the text of the lock file or of the waiter ahead;
// older: an older build holds it; failed, why says so), holdertext the text this copy writes
// into a lock file it makes (followed by lonesavelockmark). A take that waits keeps its place
// in line in a turn file of its own ("~<name>.LCT") between looks.
struct savelock {
  platform::heldfile file;  // the lock file this copy made and holds
  platform::heldfile turn;  // its turn file while it waits
  std::string bytes;        // what this copy wrote into the lock file
  platform::lockseen seen = platform::lockseen::nothing;  // what the last look met
  // A claim watched for its lease: as last seen, and since when (this take's clock) unchanged.
  struct claimwatch {
    bool looked = false;
    platform::lockclaim claim;
    std::chrono::steady_clock::time_point since;
  };
  claimwatch watch, turnwatch;
  std::chrono::steady_clock::time_point turnrenewed;
};
enum class savelook { taken, busy, older, failed };
savelook looksavelock(const std::string& lockpath, savelock& l, const std::string& holdertext, std::string& bytes,
                      std::string& why, bool wait);
void givebacksavelock(const std::string& lockpath, savelock& l);
// Every lock file of this build ends its holder text with this mark: the build before this one
// took a lock file that stood by its byte lock, and leaves a file so marked to its maker.
inline const std::string lonesavelockmark = "no file lock here\r\n";
// Whether a lock file's text bears the mark.
bool islonesavelock(const std::string& bytes);

// A screen whose save was refused or failed, on its way out: asks whether to leave it all the
// same, what was typed kept for the screen's next opening in this run (No is the default; the
// box is one of failure, answered only by a key typed while it shows). True for Yes.
bool leavescreenanyway(const std::string& screen, const std::string& title);

// How long a take waits for a live holder (seconds); how long a lock file whose holder shows
// no sign of life here stands unchanged before it is taken for stale (lease), and a waiter's
// turn file likewise (turnlease: a waiter renews it at each look). Tests shorten or lengthen
// them.
struct sharedfilelocktimes {
  double wait = 10;
  double lease = 3;
  double turnlease = 1;
};
sharedfilelocktimes& sharedfiletimes();
inline void resetsharedfiletimes() { sharedfiletimes() = sharedfilelocktimes{}; }
inline const int sharedfiletimesreset = platform::registerstatereset(&resetsharedfiletimes);

}  // namespace store
