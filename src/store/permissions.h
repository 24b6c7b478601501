#pragma once
// The permissions several workstations take on the data drive, each a lock file held as long as
// a person works on what it grants (the short save lock every save of a shared file takes is
// store/filelock.h's): the jobs-file permission (JOBMAS.LOC,
// EJOBMAS.LOC in estimating mode) and a job's in-use lock (<job>.LOC in the REL folder, or in
// the ESTIMATE folder in estimating mode). A lock is taken by creating its file exclusively,
// so of two workstations taking the same lock at once exactly one succeeds. The file names
// its holder (user and workstation) and the time it was taken. Locks are advisory.
#include <functional>
#include <string>
#include <vector>
#include "platform/state.h"

namespace store {

std::string jobfilelockpath();
std::string joblockpath(const std::string& jobnumber);

// The result of taking or clearing a lock.
struct lockresult {
  bool ok = false;      // taken, or cleared (clearing a missing lock counts as done)
  bool heldbyother = false;  // take: the lock existed already
  std::string holder;   // take refused: who holds it, when the lock says so
  std::string since;    // take refused: when it was taken
  std::string error;    // a file error, or a refused job number
};

// What a lock file says of its holder and the time, "" when it does not say. A lock names the
// copy of the program that took it ("user on host (process N, start T)"), since one user may
// run two copies on one machine: a lock of this copy, of a copy of this user and machine that no
// longer runs (a run that ended without freeing it), or of an older program that named no copy
// reads as thisworkstation(); a lock of another running copy on this machine reads as that
// copy's name ("user on host (process N)"), and another workstation's lock as that workstation.
void readlockholder(const std::string& lockpath, std::string& holder, std::string& since);
// The text this copy writes into a lock it takes: holder line and time line.
std::string lockholdertext();
// The user and workstation: "user on host". The session names both (USER, HOSTNAME) where it
// sets them, so two sessions of one machine count as two workstations; else the account and
// the machine's name.
std::string thisworkstation();
// The copy of the program as its locks name it: thisworkstation() + " (" + thisprocess() + ")".
std::string thiscopy();
// This process as a lock names it: "process N, start T", T the moment the system started it (so
// a process that later gets the same number is not taken for it); "process N" where the system
// does not tell.
std::string thisprocess();
// False only when the holder text names a copy on this workstation whose process has ended (or
// whose number another process has taken since); a copy on another workstation cannot be asked
// and may run. A lock of an older copy that names its process without its start is judged by the
// number alone.
bool copymayrun(const std::string& holder);
// The same for the process part of a holder text ("process N, start T"), on this machine.
bool processmayrun(const std::string& process);

// Who a lock names, as the lock cleanup and the takes judge it.
enum class lockstate {
  none,       // no lock
  unnamed,    // a lock that names nobody (a site template's copy, one being written)
  thiscopy,   // this very copy
  deadcopy,   // a copy of this workstation that no longer runs: nobody holds it
  livecopy,   // another copy running on this workstation
  elsewhere,  // another workstation's, or a copy this one cannot check: it may run
};
lockstate judgeholder(const std::string& holder);
// A holder text as a box names it: the workstation, and for another copy on this workstation
// its process ("ann on ws1 (process 4711)"); the start is left out.
std::string shownholder(const std::string& holder);

// One lock the cleanup lists: a lock file, or the jobs lock's row with the database mirror on.
struct listedlock {
  std::string path;    // the lock file; empty for the database row
  std::string what;    // what it locks: "the jobs file", "job 4711", "estimate 77"
  lockstate state = lockstate::none;
  std::string holder;  // as a box names it ("" when the lock names nobody)
  std::string since;
  std::string named;   // the holder text as the lock has it
  std::string bytes;   // the lock file's bytes as listed
  // A save lock ("~<name>.LCK", store/filelock.h): held tells whether a save holds it now, as
  // the file system says; one nobody holds is cleared without a question, a held one is kept.
  // In a folder that cannot lock, neither is set and the lock is judged by its holder text.
  bool savelock = false, saveheld = false;
  // A save lock nobody saves under while a take waits its turn there (waiter: as a box names
  // it), or one an older build holds (older).
  std::string waiter;
  bool older = false;
};
// Every lock of both modes on the data drive, the save locks that stand in the data folder
// and its folders (links not followed), and the jobs lock's database row.
std::vector<listedlock> listlocks();
// True when the lock file names this very copy (its process, not only its workstation).
bool heldbythiscopy(const std::string& lockpath);

// True when the jobs-file lock is held; holder and since say who and since when (from the
// database mirror when it is on, else from the lock file). A lock a copy of this workstation
// left when it ended is held by nobody: the next take takes it over.
bool jobfilelocked(std::string& holder, std::string& since);
// True when the job's in-use lock is held, a dead copy's of this workstation not counted.
bool joblocked(const std::string& jobnumber);

// Runs fn while this copy holds the system's lock of the lock file's folder, which every copy of
// this machine takes before it deletes a lock it judged: so none deletes a lock another copy
// made an instant after the judgement. False when the folder cannot be held (fn did not run).
bool underfolderlock(const std::string& lockpath, const std::function<void()>& fn);

// Takes (true) or clears (false) the jobs-file lock. A lock whose copy on this workstation no
// longer runs is taken over (the file as a job's lock, the database row likewise).
lockresult setjobfilelock(bool take);
// Takes (true) or clears (false) a job's in-use lock. A lock whose copy on this workstation no
// longer runs is taken over, by exactly one of the copies that try at once; a live holder
// refuses the take and is named.
lockresult setjoblock(bool take, const std::string& jobnumber);

// The job whose in-use lock this copy holds for the list open on its detailing screen ("" for
// none): the jobs and releases screens use that lock rather than refuse it, and leave it held.
void holdjoblockforlist(const std::string& jobnumber);
bool joblockheldforlist(const std::string& jobnumber);

// "Job File is Being Used by Someone Else - Please Try Later", followed by who and since when
// the lock names them.
std::string lockbusymessage(const std::string& holder, const std::string& since);
// "In use by <holder> since <since>", "" when the lock names nobody.
std::string inusebytext(const std::string& holder, const std::string& since);

// Frees every lock this workstation took in this run and still holds: the jobs-file lock (in
// the database mirror too) and the job in-use locks. A lock file that now names another holder
// is left alone. The orderly shutdown calls it; returns the failures, each naming its file.
std::vector<std::string> releasethisworkstationlocks();

// Forgets which locks this workstation took (tests; the lock files stay).
void resetlocks();
inline const int locksreset = platform::registerstatereset(&resetlocks);

// Clears a lock the cleanup listed, only while it still is what was listed (the same bytes, the
// same row) and not a copy's that runs on this workstation; clearing a lock gone meanwhile is
// done. The rest of a race with another workstation is the instant between the last look and
// the delete.
lockresult clearlistedlock(const listedlock& lock);

// "Clear All File Locks": lists each lock with its holder and time, keeps those of a copy
// running on this workstation (this one included) and the save locks a save holds now, clears
// the save locks nobody holds, and each other one only after a question that names its
// holder; a closing box says what was cleared and what was kept.
void clearfilelocks();

// The one-time cleanup of preference line 74 (with line 73): sets line 74 to "N" and runs the
// same checked cleanup as clearfilelocks().
void clearallfilelocks();

}  // namespace store
