#pragma once
// The jobs lock in the table Filelocks: one row with locktablename "Jobs" while a station holds
// the right to change the jobs file. Taking it is atomic: one serializable transaction guarded
// by the table's unique key, so two stations taking at once leave exactly one holder, and a
// second take by the holder adds no row.
#include <string>

namespace store::dbmirror {

// Takes (true) or frees (false) the jobs lock under edbusername(), the row naming this copy's
// process (store::thisprocess()). A take returns true when this copy holds the lock afterwards
// (newly or already), false when another station or another running copy of this one holds it,
// or the take failed; a row a copy of this station left when it ended is taken over. A free
// returns true when this copy's rows are gone. Nothing while the mirror is off (false).
bool EDBLocjobmasfilenow(bool take);
// True when anybody (this station included) holds the jobs lock; the holder's name and the time
// it was taken ("Sunday, Mar 15 1998 02:30 PM") are filled in, else left empty.
bool EDBLocjobmasfileis(std::string& holder, std::string& since);
// The same, the holder named as a lock file names it: "name (process N, start T)" where the row
// says which process set it (this program's rows do), else the name.
bool EDBjobfilelockholder(std::string& holder, std::string& since);
// Deletes the jobs lock's row of that holder (as EDBjobfilelockholder names it), no other row;
// true when done.
bool EDBclearjobfilelock(const std::string& holder);
// After a take refused for another holder: that holder and its time as the take saw them
// (once; false otherwise).
bool EDBlastrefusal(std::string& holder, std::string& since);

}  // namespace store::dbmirror
