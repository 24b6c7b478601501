#pragma once
// Lock files on the data drive for several workstations: the jobs-file lock (JOBMAS.LOC,
// EJOBMAS.LOC in estimating mode) and a job's in-use lock (<job>.LOC in the REL folder, or in
// the ESTIMATE folder in estimating mode). A lock is taken by creating its file exclusively,
// so of two workstations taking the same lock at once exactly one succeeds. The file names
// its holder (user and workstation) and the time it was taken. Locks are advisory.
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
// copy of the program that took it ("user on host (process N)"), since one user may run two
// copies on one machine: a lock of this copy, of a copy of this user and machine that no longer
// runs (a run that ended without freeing it), or of an older program that named no copy reads
// as thisworkstation(); a lock of another running copy on this machine reads as that copy's
// full name, and another workstation's lock as that workstation.
void readlockholder(const std::string& lockpath, std::string& holder, std::string& since);
// The text this copy writes into a lock it takes: holder line and time line.
std::string lockholdertext();
// The user and workstation: "user on host".
std::string thisworkstation();
// The copy of the program as its locks name it: thisworkstation() + " (process N)".
std::string thiscopy();
// False only when the holder text names a copy on this workstation whose process has ended;
// a copy on another workstation cannot be asked and may run.
bool copymayrun(const std::string& holder);
// True when the lock file names this very copy (its process, not only its workstation).
bool heldbythiscopy(const std::string& lockpath);

// True when the jobs-file lock is held; holder and since say who and since when (from the
// database mirror when it is on, else from the lock file).
bool jobfilelocked(std::string& holder, std::string& since);
bool joblocked(const std::string& jobnumber);

// Takes (true) or clears (false) the jobs-file lock.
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

// Frees every lock this workstation took in this run and still holds: the jobs-file lock (in
// the database mirror too) and the job in-use locks. A lock file that now names another holder
// is left alone. The orderly shutdown calls it; returns the failures, each naming its file.
std::vector<std::string> releasethisworkstationlocks();

// Forgets which locks this workstation took (tests; the lock files stay).
void resetlocks();
inline const int locksreset = platform::registerstatereset(&resetlocks);

// The one-time cleanup of preference line 74 (with line 73): deletes every lock file of both
// modes and sets line 74 to "N".
void clearallfilelocks();

}  // namespace store
