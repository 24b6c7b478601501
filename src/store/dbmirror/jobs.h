#pragma once
// The Jobs table: both job lists (barlisting and detailing share one, estimating has its own,
// told apart by `barest`), one row a job.
#include <cstdint>
#include <vector>

#include "core/basic.h"
#include "data/records.h"
#include "store/dbmirror/rowfields.h"

namespace store::dbmirror {

// Reads the current mode's jobs, in `line` order, into jobs[1..n]; a mode without rows leaves
// the array as it was.
// False when the database gave no answer (the list is left as it was and is no empty list).
bool EDBfgetahjoblst(std::vector<jobrecord>& jobs);
// Replaces the current mode's rows by the jobs of jobs[1..] that have a job number, numbered
// from 1, in one transaction.
// False when the list was not stored whole (the question answered No, the database out of
// reach).
bool EDBfputahjoblst(const std::vector<jobrecord>& jobs);

// One row from a job: line, barest (2 when estimating, else 0), jobactive 0 and the job's
// columns. `failed` is cleared, and set when a column fails. The row is not stored here.
void EDBxrecjobfromjobline(rowout& row, const jobrecord& job, std::int32_t line, core::flag& failed,
                           core::flag estimating);
// A job from a row: its columns from Jobnumber on; `failed` is set when a column fails (never
// cleared here).
void EDBxjoblinefromrecjob(const rowin& row, jobrecord& job, core::flag& failed);

}  // namespace store::dbmirror
