#pragma once
// The Releases table: every job's release list, one row a release, the rows of a job selected
// by the upper-cased job number.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/records.h"
#include "store/dbmirror/rowfields.h"

namespace store::dbmirror {

// The job key of the Releases rows: the job number trimmed and upper-cased, when it is a plain
// number the record files accept (no folder, drive or ".."). Anything else is no key: false
// with the reason, and no statement may run for it.
bool releasesjobkey(const std::string& jobnumber, std::string& key, std::string& why);

// Replaces the job's rows by the releases of rels[1..] that have a release number, numbered
// from 1, in one transaction.
// False when the list was not stored whole or the job number was refused.
bool EDBfputahrellst(const std::string& jobnumber, const std::vector<releaserecord>& rels);
// Reads the job's rows, in `line` order, into rels[1..n]; one empty release when it has none.
// False when the database gave no answer or the job number was refused.
bool EDBfgetahrellst(const std::string& jobnumber, std::vector<releaserecord>& rels);

// One row from a release: line, jobnumber (the job key) and the release's columns. `failed` is
// cleared, and set when a column fails. The row is not stored here.
void EDBxrecreleasefromrelline(rowout& row, const releaserecord& rel, const std::string& jobkey,
                               std::int32_t line, core::flag& failed);
// A release from a row: its columns from Releasenumber on. Notes come from note1..note10, or
// from notes1..notes10 in a table that has only those.
void EDBxrellinefromrecrelease(const rowin& row, releaserecord& rel);

}  // namespace store::dbmirror
