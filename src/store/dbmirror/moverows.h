#pragma once
// The database rows of a move (store/moves.h) in one transaction: bar lines, release rows and
// the job's row under their new numbers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/state.h"
#include "store/hooks.h"
#include "store/records.h"

namespace store::dbmirror {

// Gives each release's bar lines (every kind, its backups too) and its row in Releases the
// new release number, the job's row in Jobs and its release rows the new job number, and the
// named releases their new order number, in one transaction; nothing changes on a failure.
// Refused (failed, with why) when rows are under both the old and the new number of one
// release or job, so a move never mixes two lists. Done also when no row had the old number
// (a move put back twice, or before its rows moved). No question is asked: the move says
// what failed and puts its files back. A step whose old or new release number is a staged
// name (stagedlist below) exchanges that staged list with the release's rows instead.
store::edbresult EDBmoverows(const store::rowmove& move, std::string& why);
// Whose the mark row of a move's mark is: done with the id of the journal it names ("" for a
// row of the version before, which names none), untouched when none stands.
store::edbresult EDBmarkowner(const std::string& mark, std::string& journal, std::string& why);

// A list replaced whole by a move (an import, a copy from a USB drive) has its new rows staged
// first under a name no reader asks for, and the move's rows step then puts them in place in
// one transaction: its bar lines of the kind, its row in Releases, and (where the move adds or
// changes the job's row) the job's row in Jobs. The old rows go under the kept name meanwhile, so that putting
// the step back is the same exchange the other way; a mark row says that the exchange was
// made, so that putting back a step never made, or twice, changes nothing.
struct stagedlist {
  std::string name;  // "*N<kind><job row 0/1>-<code>", the rows step's old release number
  std::string release, job;  // where the rows go
  std::int32_t kind = 0;  // the bar lines' kind (bardetest)
  bool jobrow = false;  // a row of the job is staged too (the move adds or changes it)
  std::int32_t code = 0;
  // An estimate's list (its kind is the estimating one): no release row is staged or moved,
  // and the job's row is its row in the estimating jobs list.
  bool estimate() const { return kind == 2; }
  // A fresh name for this release's list.
  static stagedlist fresh(const std::string& release, const std::string& job, std::int32_t kind, bool jobrow);
  // Read back from a rows step's staged name; false for a name that is not one.
  static bool parse(const std::string& name, stagedlist& out);
  // The rows step of the move: the staged rows in, the release's and job's rows out.
  store::rowmove rows() const;
};
// Whether a release number of a rows step is a staged name.
bool isstagedname(const std::string& number);

// Stages the list's new rows: its bar lines, its release row (given as line `releaseline` of
// the job's list) and, with jobrow, the job's row (line `jobline` of the jobs list). One
// transaction; done only when every row was stored.
store::edbresult EDBstagelist(const stagedlist& s, const std::vector<barline>& lines, const releaserecord& rel,
                              std::int32_t releaseline, const jobrecord* job, std::int32_t jobline, std::string& why);
// Clears what a staged list leaves once its move is over: committed, the old rows; else the
// staged ones, unless the exchange still stands (the move's put back, at the next start,
// needs the old rows then).
void EDBclearstagedlist(const stagedlist& s, bool committed);

// Clears the staged rows no journal on the data drive names any more (a move killed before its
// journal was written, or put back at a start). Staging a list does it first.
void EDBsweepstagedrows();

// Clears the rows moves took out of sight (store::hiddenrowname) whose code no journal on the
// data drive names any more (in MOVES, or set aside in MOVES\SETASIDE): the moves are over,
// and what they took out goes.
void EDBsweephiddenrows();

// For tests: what a sweep does after it has listed the rows and after it has read the journals
// (another workstation's move may journal and take out rows meanwhile).
inline std::function<void()> sweeptrial;
inline void resetsweeptrial() { sweeptrial = nullptr; }
inline const int sweeptrialreset = platform::registerstatereset(&resetsweeptrial);

// The seams' forms (store::storehooks.edbstagelist, edbclearstagedlist): the list named by its
// path, staged for the current mode's kind, and cleared by its rows step.
store::edbresult EDBstagelistrows(const store::stagedlistrows& list, store::rowmove& step, std::string& why);
void EDBclearstagedrows(const store::rowmove& step, bool committed);

}  // namespace store::dbmirror
