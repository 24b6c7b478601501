#pragma once
// One writer at a time for a file that several workstations save on a shared drive. A save
// that reads the file, checks or merges, and writes it does all three while it holds the file's
// save lock: a lock file beside it, "~<name>.LCK", made exclusively (so of two copies taking it
// at once exactly one succeeds, on one machine or across the network), naming its holder as the
// job locks do (store::lockholdertext) and deleted again as soon as the step is over. Every copy
// takes it, with multi-user locks on or off: it guards a step of milliseconds, not a user's
// session, so it costs a shop nothing to have it always.
//
// A lock left behind by a copy that died in the step is taken over: at once where the copy was
// of this workstation and no longer runs; where it was another workstation's, once the lock is
// older than a minute by its file time and has stood unchanged for a few seconds of this
// copy's wait (a live holder's step never lasts that long). A copy that cannot get the lock
// within about ten seconds writes nothing, and the result says which file and who holds it.
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/state.h"

namespace store {

// The save lock's file of a shared file: "~" + its name + ".LCK" in the same folder (a name no
// listing of a release's or a job's files takes in).
std::string sharedfilelockpath(const std::string& path);

// Runs step while this copy holds the save lock of the file at path, and returns its result;
// the lock goes when the step returns. Taken again inside step (a save calling another), the
// lock already held serves. When the lock cannot be had, step does not run and the failure
// names the file and its holder ("... is being saved by ann on ws1 since ...: nothing was
// written.").
platform::fileresult withsharedfile(const std::string& path, const std::function<platform::fileresult()>& step);
// The same for a step that reads and writes several files (the jobs file and its queues): every
// copy takes their locks in one order (by upper-case path), so two never wait on each other.
platform::fileresult withsharedfiles(std::vector<std::string> paths,
                                     const std::function<platform::fileresult()>& step);
// Whether this copy holds the file's save lock now (inside a withsharedfile step).
bool holdssharedfile(const std::string& path);

// Frees every save lock this copy holds: the orderly end (a step that asked "Quit TRILK 97?").
void releasesharedfilelocks();

// Deletes from the folder (not below it) every save lock left by a copy of this workstation
// that no longer runs: what a copy killed inside a step leaves beside the file. A lock of a
// live copy, of another workstation, or one that is a link, stays.
void sweepdeadsharedfilelocks(const std::string& folder);

// How long a take waits for a live holder, how old another workstation's lock must be by its
// file time before it counts as left behind, and how long it must stand unchanged while this
// copy waits (seconds). Tests shorten them.
struct sharedfilelocktimes {
  double wait = 10;
  double stale = 60;
  double unchanged = 3;
};
sharedfilelocktimes& sharedfiletimes();
inline void resetsharedfiletimes() { sharedfiletimes() = sharedfilelocktimes{}; }
inline const int sharedfiletimesreset = platform::registerstatereset(&resetsharedfiletimes);

}  // namespace store
