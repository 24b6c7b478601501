#pragma once
// The database rows of a move (store/moves.h) in one transaction: bar lines, release rows and
// the job's row under their new numbers.
#include <string>

#include "store/hooks.h"

namespace store::dbmirror {

// Gives each release's bar lines (every kind, its backups too) and its row in Releases the
// new release number, the job's row in Jobs and its release rows the new job number, and the
// named releases their new order number, in one transaction; nothing changes on a failure.
// Refused (failed, with why) when rows are under both the old and the new number of one
// release or job, so a move never mixes two lists. Done also when no row had the old number
// (a move put back twice, or before its rows moved). No question is asked: the move says
// what failed and puts its files back.
store::edbresult EDBmoverows(const store::rowmove& move, std::string& why);

}  // namespace store::dbmirror
