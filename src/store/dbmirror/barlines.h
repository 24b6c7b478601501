#pragma once
// The Barlines table: the lines of every bar list, one row a line, the rows of one list
// selected by its release key and its kind (`bardetest`: 0 barlisting, 1 detailing,
// 2 estimating).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/records.h"
#include "store/hooks.h"
#include "store/dbmirror/rowfields.h"

namespace store::dbmirror {

// The release key of a bar list given by its name or by the full path the record files make of
// it: the file-name part, upper-cased, with ".DAT" and ".DET" removed, trimmed, and a name the
// record files accept. "X:\...\1234-1.DET" and "1234-1" give "1234-1". A relative or
// drive-relative path ("..\1234-1", "X:1234-1") or an unsafe name is no key: false with the
// reason, and no statement may run for it.
bool releasekey(const std::string& barlist, std::string& key, std::string& why);

// Replaces the list's rows of the current kind by every line of lines[1..] that is not blank
// (the record files' blank-line test), in one transaction with one prepared insert. Two
// stations saving the same list take turns (a lock on the list's name for the transaction),
// so the last save wins whole; a conflict the database reports is tried again a few times.
// A database out of reach is not said here: the caller says what became of the list.
store::edbresult EDBfputahbarlst(const std::string& barlist, const std::vector<barline>& lines);
// The same write, for a list whose database copy may be older than its file: refresh runs once
// the list's lock is held and fills the lines to store (from the file read then); when it
// answers false nothing is written (done). A save that took the lock first is never undone by
// lines read before it committed.
store::edbresult EDBhealbarlst(const std::string& barlist, const std::function<bool(std::vector<barline>&)>& refresh);
// Reads the list's rows of the current kind, in `line` order, into lines[1..n] with one query;
// a list without rows leaves the array as it was. A read that failed leaves it too and is no
// empty list: the answer says so.
store::edbresult EDBfgetahbarlst(const std::string& barlist, std::vector<barline>& lines);

// One row from a line: bardetest, backupnumber 0, releasenumber and the 98 line columns.
// `failed` is cleared, and set when a column fails. The row is not stored here.
void EDBxrecbarlinefrombarline(rowout& row, const barline& line, const std::string& key, core::flag& failed,
                               std::int32_t kind);
// A line from a row: the 98 line columns from fab on.
void EDBxbarlinefromrecbarline(const rowin& row, barline& line);

}  // namespace store::dbmirror
