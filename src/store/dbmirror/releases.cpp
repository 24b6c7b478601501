/*
 * Moves a job's release list between memory and the Releases table. Storing and loading run the
 * same column walk, eachreleasecolumn, once with a writing and once with a reading visitor, so
 * both directions agree on names and order. The list routines first turn the job number into a key
 * and stop before any statement when it is refused.
 */
#include "store/dbmirror/releases.h"

#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "store/dbmirror/listframe.h"
#include "store/dbmirror/schema.h"
#include "store/barlistfiles.h"

namespace store::dbmirror {

namespace {

// The note column of note i: "note<i>", or "notes<i>" where the table has only that name.
template <class R>
std::string notecolumn(const R& row, int i) {
  // With both spellings present note<i> wins; with neither, note<i> comes back, and the column
  // then fails under that name.
  const std::string note = "note" + std::to_string(i), notes = "notes" + std::to_string(i);
  if (!row.has(note) && row.has(notes)) return notes;
  return note;
}

// The release's columns, by the record's field table; rows 1 to 19 of the pounds table where
// the table has them.
template <class Rel, class V, class Row>
void eachreleasecolumn(Rel& r, V& v, const Row& row) {
  struct notes {
    const Row* row;
    // The result is a temporary that lives only until the visitor's call ends, so a visitor must
    // not keep the name it is given.
    std::string operator()(const char* column) const {
      for (int i = 1; i <= 10; ++i)
        if (column == releasenotecolumns[i]) return notecolumn(*row, i);
      return column;
    }
  };
  recordcolumns<V, notes> c{v, notes{&row}};
  eachreleasefield(r, c);
}

}  // namespace

// key is written only after the number passes, so a refusal leaves it alone; an accepted " ab12 "
// gives "AB12".
bool releasesjobkey(const std::string& jobnumber, std::string& key, std::string& why) {
  const std::string n = core::trimvariant(jobnumber);
  if (!store::issafenumberforpath(n, why)) return false;
  key = core::ucase(n);
  return true;
}

// A failing column sets the flag but does not stop the walk, so the caller has to test failed
// afterwards.
void EDBxrecreleasefromrelline(rowout& row, const releaserecord& rel, const std::string& jobkey,
                               std::int32_t line, core::flag& failed) {
  failed = core::flagfalse;
  fieldwriter w{row, failed};
  if (settings::gs.isdebugedb)
    w.onfailure = [](const std::string& why) {
      platform::msgbox(why + "\r\nError during EDBxrecreleasefromrelline ", platform::okonly,
                       "File Conversion Error");
    };
  w.int32("line", line);
  w.text("jobnumber", jobkey, 0, readas::cleaned);
  eachreleasecolumn(rel, w, row);
  if (settings::gs.isdebugedb)
    platform::msgbox("EDBxrecreleasefromrelline completed for " + rel.releasenumber, platform::okonly,
                     "File Conversion");
}

void EDBxrellinefromrecrelease(const rowin& row, releaserecord& rel) {
  core::flag ignored = 0;
  fieldreader r{row, ignored};
  eachreleasecolumn(rel, r, row);
}

}  // namespace store::dbmirror

namespace store::dbmirror {

bool EDBfputahrellst(const std::string& jobnumber, const std::vector<releaserecord>& rels) {
  std::string key, why;
  if (!releasesjobkey(jobnumber, key, why)) {
    refusedkey("EDBfputahrellst", why);
    return false;
  }
  return edbwritelist("EDBfputahrellst", "File Conversion Error", [&](edbframe& frame) {
    // Element 0 holds no release, so four elements mean three candidates. The empty vector is
    // caught first because size() - 1 would wrap to a huge unsigned count.
    return replacelistrows(frame, "Releases", "Releases " + key, "DELETE FROM Releases WHERE " + samekey("jobnumber"),
                           {key}, rels.empty() ? 0 : rels.size() - 1,
                           [&](editrow& row, std::size_t i, std::int32_t line) {
                             if (core::isblanktext(rels[i].releasenumber)) return false;
                             core::flag failed = 0;
                             EDBxrecreleasefromrelline(row, rels[i], key, line, failed);
                             return !failed;
                           });
  });
}

bool EDBfgetahrellst(const std::string& jobnumber, std::vector<releaserecord>& rels) {
  std::string key, why;
  if (!releasesjobkey(jobnumber, key, why)) {
    rels.assign(2, releaserecord{});  // read as a job without rows
    refusedkey("EDBfgetahrellst", why);
    return false;
  }
  edbframe frame("EDBfgetahrellst", "File Conversion Error");
  rowset rows;
  // A failed select returns before rels is assigned, so the caller's list stays as it was, unlike
  // after a refused number.
  if (!frame.select(rows, "SELECT * FROM Releases WHERE " + samekey("jobnumber") + " ORDER BY line", {key}))
    return false;
  // A job without rows has one empty release.
  rels = listfromrows<releaserecord>(rows, 1, EDBxrellinefromrecrelease);
  return true;
}

}  // namespace store::dbmirror
