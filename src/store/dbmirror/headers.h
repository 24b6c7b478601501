#pragma once
// A bar list's header in the database: its release record in the release's Releases row and
// its job record in the Jobs row of that release's job (current jobs list).
#include <string>

#include "data/records.h"

namespace store::dbmirror {

// Fills the release record, then the job record, from their rows; a record whose row is not
// found keeps what it held.
void EDBfgetahbarlstheaderonly(const std::string& barlist, jobrecord& job, releaserecord& rel);
// Rewrites the release's row from the release record and the job's row from the job record
// (each keeping its job number and line), in one transaction. False when nothing was written:
// the release has no row, or a failure was answered No; the record files then keep the header.
bool EDBfputahbarlstheaderonly(const std::string& barlist, const jobrecord& job, const releaserecord& rel);
// True when Releases holds a row for the bar list's release (false with the mirror off).
bool EDBrelexists(const std::string& barlist);

}  // namespace store::dbmirror
