#pragma once
// Seams through which the record files reach the database mirror, the line checks, the job
// tracker and the report screens. They live in higher libraries (store/dbmirror, lines, links,
// the screens), which fill them once at start-up (installall). A seam nobody filled is never
// silent (platform/seam.h); only the mirror switch and the blank-line test have a behaviour of
// their own until then: the mirror is off, and blank lines are those with every field blank.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "store/records.h"
#include "platform/state.h"

namespace store {

bool iseveryfieldblank(const barline& l);

// What a database mirror call came to: done; the database could not be reached (nothing was
// read or stored); or it failed otherwise (a refused key, a failure answered No). untouched:
// a move's rows put back where its mark is not in the database, so no row was the move's and
// none was moved (only the rows of a move answer it).
enum class edbresult { done, unreachable, failed, untouched };

// The database rows of a move (store/moves.h): each release number's bar lines, release row
// and header go to its new number, the job's row and its releases' rows to the new job
// number, and the releases named in ordernos (by their new number) have their order number
// changed. Undone, the same change the other way. An estimate's rows are its own bar list
// (bar lines of the estimating kind) and its row in the estimating jobs list.
struct rowmove {
  bool estimate = false;
  std::string oldjob, newjob;  // empty when no job row changes
  std::vector<std::pair<std::string, std::string>> releases;  // old number, new number
  struct order {
    std::string release, oldorder, neworder;
  };
  std::vector<order> ordernos;
  // The move's own mark (a code of hiddenrowname below): the step leaves a mark row with the
  // rows it moved, naming the journal whose step it is, and putting it back moves rows only
  // while that mark stands and names this journal, so a journal never moves rows, nor removes
  // a mark, its own move did not make. journal: the id of that journal (set when the move runs
  // and when its journal is read back; the file's name is the id). back: the step put back.
  std::string mark;
  std::string journal;
  bool back = false;
  rowmove reversed() const;
  bool empty() const { return oldjob.empty() && releases.empty() && ordernos.empty(); }
  // Whether the step takes rows out of sight (a new number is a hidden name, below).
  bool takesout() const;
};

// Rows a move takes out of the database (a release deleted, a job deleted or moved to the
// archive drive) go under a hidden name in its rows step, "*D<code>:<number>", which no reader
// asks for: the release's bar lines and row, the job's row and its releases' rows. Put back,
// they have their own numbers again; once the move is over, hidden rows no journal names are
// cleared (storehooks.edbsweephiddenrows). One code serves every name of one move.
std::string freshhiddencode();
std::string hiddenrowname(const std::string& code, const std::string& number);
bool ishiddenrowname(const std::string& name);
// The number a hidden name stands for ("" when the name is not hidden), and its code.
std::string unhiddenrowname(const std::string& name);
std::string hiddenrowcode(const std::string& name);

// A list a move replaces whole (an import, a copy from a USB drive), for the database mirror to
// stage before the move: its lines, its release row as the given line of the job's releases,
// and with withjob the job's row (added or changed) as the given line of the jobs list. The
// staged rows are out of every reader's sight until the move's rows step puts them in place,
// in one transaction with the list's old rows going out of sight; put back, the same the other
// way.
struct stagedlistrows {
  std::string path;  // the list's path on the data drive
  std::string job;
  std::vector<barline> lines;  // 1-based
  releaserecord rel;
  std::int32_t relline = 0;
  bool withjob = false;
  jobrecord jobrec;
  std::int32_t jobline = 0;
};

struct storehookset {
  // The database mirror is on: every record-file reader and writer asks it first.
  platform::seam<bool()> isedbon{"store::storehooks.isedbon", [] { return false; }};
  // Sends a saved bar list (1-based lines, its release and job) to the job tracker; what the
  // tracker does not take waits there for its next sync.
  platform::seam<void(const std::vector<barline>&, const releaserecord&, const jobrecord&)> jobtrackerputbarlist{
      "store::storehooks.jobtrackerputbarlist"};
  // Whether a bar line is blank, by the line checks' field-by-field comparison (a coating "B"
  // alone and the fields it never compares do not count). store::islineblank asks it; until
  // the line checks fill it, store::iseveryfieldblank decides. What is installed must not call
  // store::islineblank.
  platform::seam<bool(const barline&)> islineblank{"store::storehooks.islineblank",
                                                   [](const barline& l) { return iseveryfieldblank(l); }};
  // Shows the production report selections screen modally (the reports screens install it).
  platform::seam<void()> showproductionreportscreen{"store::storehooks.showproductionreportscreen"};

  // The database mirror's readers and writers of bar lists, jobs, releases and the jobs-file
  // lock. They are asked only while isedbon() holds, which only the mirror turns on when it
  // fills them all.
  // A bar list read is done only when the database gave the list (a list without rows
  // leaves the array as it was); a write only when the list replaced the old one whole.
  platform::seam<edbresult(const std::string& name, std::vector<barline>& lines)> edbgetbarlist{
      "store::storehooks.edbgetbarlist"};
  platform::seam<void(const std::string& path, jobrecord& job, releaserecord& rel)> edbgetbarlistheader{
      "store::storehooks.edbgetbarlistheader"};
  platform::seam<edbresult(const std::string& path, const std::vector<barline>& lines)> edbputbarlist{
      "store::storehooks.edbputbarlist"};
  // Brings the database copy of a list up to date from its file, under the same lock a save of
  // the list takes: once the lock is held, refresh reads what is to be stored (the file and
  // its mark, read again then) and answers whether to write it. A save that completed before
  // the lock is therefore never undone by an older read; done also when nothing was written.
  platform::seam<edbresult(const std::string& path, const std::function<bool(std::vector<barline>&)>& refresh)>
      edbhealbarlist{"store::storehooks.edbhealbarlist"};
  // The header writer answers whether it wrote: false when the database holds no row of the
  // release (or the write was given up), and the bar list file then keeps the header.
  platform::seam<bool(const std::string& path, const jobrecord& job, const releaserecord& rel)>
      edbputbarlistheader{"store::storehooks.edbputbarlistheader"};
  // The jobs and releases readers answer whether the database gave the list; a list it did
  // not give is left as it was and read from the file where dual write keeps one.
  platform::seam<bool(std::vector<jobrecord>& jobs)> edbgetjobs{"store::storehooks.edbgetjobs"};
  // The writers answer whether the database took the list whole.
  platform::seam<bool(const std::vector<jobrecord>& jobs)> edbputjobs{"store::storehooks.edbputjobs"};
  platform::seam<bool(const std::string& jobnumber, std::vector<releaserecord>& rels)> edbgetreleases{
      "store::storehooks.edbgetreleases"};
  platform::seam<bool(const std::string& jobnumber, const std::vector<releaserecord>& rels)> edbputreleases{
      "store::storehooks.edbputreleases"};
  // Moves the rows of a move in one transaction (done), or changes nothing (failed, with why;
  // unreachable). Refused when rows are under both the old and the new number of a release
  // or job. Asked only while isedbon() holds.
  platform::seam<edbresult(const rowmove& move, std::string& why)> edbmoverows{"store::storehooks.edbmoverows"};
  // Whose a move's mark row is (rowmove::mark): done, with the id of the journal the row names
  // ("" for a row of the version before, which names none); untouched when no row of the mark
  // stands. Asked only while isedbon() holds.
  platform::seam<edbresult(const std::string& mark, std::string& journal, std::string& why)> edbmarkowner{
      "store::storehooks.edbmarkowner"};
  // Stages a list a move replaces whole (stagedlistrows) and gives the move's rows step; done
  // only when every row was stored. Asked only while isedbon() holds.
  platform::seam<edbresult(const stagedlistrows& list, rowmove& step, std::string& why)> edbstagelist{
      "store::storehooks.edbstagelist"};
  // Clears what the staging left once the move is over (committed, or not: then only when its
  // rows step stands put back, never made, or cannot be found).
  platform::seam<void(const rowmove& step, bool committed)> edbclearstagedlist{"store::storehooks.edbclearstagedlist"};
  // Clears the hidden rows (rowmove above) that no journal on the data drive names: what a
  // finished move took out. Called after such a move and by the start's repair, while the
  // mirror is on.
  platform::seam<void()> edbsweephiddenrows{"store::storehooks.edbsweephiddenrows", [] {}};
  // Takes (true) or clears (false) the jobs-file lock in the database; true when done.
  platform::seam<bool(bool take)> edblockjobfilenow{"store::storehooks.edblockjobfilenow"};
  // True when the database holds the jobs-file lock; fills its holder and the time it was set.
  // The holder names the process as a lock file does ("user on host (process N, start T)")
  // where the row says which.
  platform::seam<bool(std::string& holder, std::string& since)> edbjobfilelockis{"store::storehooks.edbjobfilelockis"};
  // Deletes the jobs-file lock's row whose holder (as edbjobfilelockis names it) is the one
  // given, and no other; true when no such row is left.
  platform::seam<bool(const std::string& holder)> edbclearjobfilelock{"store::storehooks.edbclearjobfilelock"};
};

// The program-wide instance.
inline storehookset storehooks;
// Back to the defaults (tests).
inline void resetstorehooks() { storehooks = storehookset{}; }
inline const int storehooksreset = platform::registerstatereset(&resetstorehooks);

}  // namespace store
