#pragma once
// The job's weight table summed from its releases, after a release of the job was saved: the
// table is stored in the jobs file under the jobs lock, or queued while another workstation
// holds that lock; the job is noted for, or sent to, the job tracker.
//
// A queued entry carries the weight table alone (the file JOBMAS.WTQ, EJOBMAS.WTQ in
// estimating mode, beside the jobs file): applying it changes only that table of the job, so
// the lock holder's own changes to the record are kept. Every write of the table changes only
// the table, in the record as the jobs file holds it at that moment.
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/records.h"

namespace lines {

// The current job's weight table becomes the cell-by-cell sum of the releases' tables
// (1-based), estimate releases left out. A cell whose sum would leave the 32-bit range keeps
// the value it had reached.
void sumreleaseweightsintojob(const std::vector<store::releaserecord>& releases);
store::poundstable summedreleaseweights(const std::vector<store::releaserecord>& releases);

// Re-sums store::stg.curjob's weight table from the job's release file and stores it (see
// above). Nothing happens for a blank job number. A file step that fails is told to the user
// ("Job Weights"); the result says whether every step worked.
platform::fileresult updateallreleaseweights();

// The queue of weight tables waiting for the jobs lock.
std::string jobweightqueuepath();
platform::fileresult queuejobweighttable(const store::jobrecord& job);
// Brings the table of every queued job up to date and writes the jobs file; the queue goes
// only after a good write. The table is summed again from the job's release file as it stands
// then (the queued cells are a sum of an earlier moment, maybe older than a roll-up written
// since); an entry whose release file cannot be read stays queued. Whoever frees the jobs lock
// calls it (with store::applyjobupdatefile). applied: some record changed.
platform::fileresult applyjobweightqueue(bool& applied);

}  // namespace lines
