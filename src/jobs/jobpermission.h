#pragma once
// Sharing the jobs file between workstations: the modify permission (the jobs lock), the way
// from a job to its releases or its estimating list under the job's in-use lock, and the
// queue of job edits made while another workstation holds the permission.
//
// Edits of a workstation without the permission are queued in the job update file as whole
// job records; the holder merges them field by field: a field of a queued record counts as
// changed where it differs from the jobs file as it stands when the holder saves, so the
// holder's own edits of the job's other fields stay.
#include <cstdint>
#include <string>
#include <vector>

#include "jobs/joblist.h"
#include "platform/files.h"

namespace jobs {

class jobscreen;

// The permission can be had on this workstation: multi-user mode, with the database mirror off
// or with its lock installed.
bool permissionmode();
// This workstation holds the jobs lock now: it is set and its file names this workstation (a
// lock that names nobody, or the database's lock, counts as ours).
bool holdsjobfilelock();

// Copies onto target every field in which changed differs from base.
void mergechangedfields(store::jobrecord& target, const store::jobrecord& base, const store::jobrecord& changed);
// The jobs list this screen writes over the jobs file as it stands (file): mine, the screen's
// list, measured against base (the list as last read or written), with what the file changed
// since laid in: a job changed only there is taken from the file, a job changed in both takes
// each field changed here that the file left alone (a field both changed keeps the file's
// value), a job added there is appended, one removed there is removed. The weight table is the
// file's. notwritten names, job by job, what of this screen's edits was not written.
joblist mergejoblistintofile(const joblist& mine, const joblistimage& base, const joblist& file,
                             std::vector<std::string>& notwritten);
// The first line (1-based) of the list with the job number (trimmed, ignoring case); 0 when none.
std::int32_t findjobline(const joblist& list, const std::string& jobnumber);

// Without the permission: queues every job of the list that differs from the same job of
// filelist (its changed fields laid onto the job as the jobs file holds it now, after the
// record it was changed from); filelist then holds the queued state. queuedjobs gets the job
// numbers queued, notqueued what no queue carries ("Job 4711 (added here)", removed here, no
// longer in the jobs file).
platform::fileresult queuejobedits(const joblist& list, joblistimage& filelist,
                                   std::vector<std::string>* queuedjobs = nullptr,
                                   std::vector<std::string>* notqueued = nullptr);
// With the permission, before the list is written: lays the pending updates onto the list,
// field by field. consumed gets the update file's bytes that were merged, for
// removeconsumedupdates once the list is written. True when a job changed.
bool mergependingupdates(joblist& list, std::string& consumed);
void removeconsumedupdates(const std::string& consumed);

// Modify Jobs / Clear Modify.
void cmdModify_Click(jobscreen& s);
// The Releases button's work for the job on the line (after the screen's own checks).
void openjobreleases(jobscreen& s, std::int32_t line);
// Estimating mode: the job on the active row towards its estimating list.
void gotoestlist(jobscreen& s);

// The in-use message of a job whose lock is set.
std::string jobinusetitle(const std::string& jobnumber);
std::string jobinusetext(const std::string& jobnumber, const std::string& holder = "",
                         const std::string& since = "");

}  // namespace jobs
