/*
 * Reads and rewrites the header of one bar list in the database: its row in Releases, found by the
 * release key, and the row in Jobs which that release names. Both directions start from the
 * release, since the job number is taken from its row and not from the list's name. Each call
 * works through its own edbframe, which asks about failures and rolls back an uncommitted
 * transaction when it goes.
 */
#include "store/dbmirror/headers.h"

#include "core/text.h"
#include "data/settingsstate.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/jobs.h"
#include "store/dbmirror/listframe.h"
#include "store/dbmirror/releases.h"

namespace store::dbmirror {

namespace {

// Several rows may match; reader and writer both take the first in `line` order, so they meet the
// same one.
const std::string releaserowsql = "SELECT * FROM Releases WHERE " + samekey("Releasenumber") + " ORDER BY line";
const std::string jobrowsql = "SELECT * FROM Jobs WHERE " + samekey("Jobnumber") + " AND barest=? ORDER BY line";

// The job number and line of the current row as the table holds them, to find the row again.
struct rowkey {
  // The values as stored go back into the update's WHERE, while jobtext is trimmed for the Jobs
  // lookup: a stored "1234 " is updated as "1234 " but looked up as "1234".
  value jobnumber, line;
  std::string jobtext;
  std::int32_t linenumber = 0;
};

rowkey keyof(const rowset& rows, const char* jobcolumn) {
  rowkey k;
  std::string error;
  rows.field(jobcolumn, k.jobnumber, error);
  rows.field("line", k.line, error);
  k.jobtext = core::trimvariant(platform::db::totext(k.jobnumber));
  rows.getint32("line", k.linenumber, error);
  return k;
}

}  // namespace

void EDBfgetahbarlstheaderonly(const std::string& barlist, jobrecord& job, releaserecord& rel) {
  std::string key, why;
  if (!releasekey(barlist, key, why)) return refusedkey("EDBfgetahbarlstheaderonly", why);
  edbframe frame("EDBfgetahbarlstheaderonly", "File Conversion Error");
  rowset rows;
  // Without a release row both records stay as the caller passed them; without a job row only
  // `rel` is filled.
  if (!frame.select(rows, releaserowsql, {key}) || rows.empty()) return;
  rows.movefirst();
  EDBxrellinefromrecrelease(setrow(rows), rel);
  const std::string jobnumber = keyof(rows, "jobnumber").jobtext;
  rowset jobrows;
  if (!frame.select(jobrows, jobrowsql, {jobnumber, edbbarest()}) || jobrows.empty()) return;
  jobrows.movefirst();
  core::flag failed = 0;
  EDBxjoblinefromrecjob(setrow(jobrows), job, failed);
}

bool EDBfputahbarlstheaderonly(const std::string& barlist, const jobrecord& job, const releaserecord& rel) {
  std::string key, why;
  if (!releasekey(barlist, key, why)) {
    refusedkey("EDBfputahbarlstheaderonly", why);
    return false;
  }
  edbframe frame("EDBfputahbarlstheaderonly", "File Conversion Error");
  rowset rows;
  if (!frame.select(rows, releaserowsql, {key})) return false;
  // No row of the release: nothing is written, and the caller keeps the header elsewhere.
  if (rows.empty()) return false;
  rows.movefirst();
  const rowkey release = keyof(rows, "jobnumber");
  tableinfo releases, jobs;
  if (!frame.table(releases, "Releases") || !frame.table(jobs, "Jobs")) return false;
  if (!frame.begin() && frame.stopped()) return false;

  // The row keeps its job number and line.
  editrow row(releases);
  core::flag failed = 0;
  EDBxrecreleasefromrelline(row, rel, release.jobtext, release.linenumber, failed);
  // After a refused update a Yes goes on to the job row; No returns, and the frame's destructor
  // rolls back.
  if (!updaterow(frame, "Releases", row, samekey("Releasenumber") + " AND jobnumber=? AND line=?",
                 {key, release.jobnumber, release.line}) &&
      frame.stopped())
    return false;

  // A release whose job has no row here is no failure: its own update is still committed.
  rowset jobrows;
  if (frame.select(jobrows, jobrowsql, {release.jobtext, edbbarest()})) {
    if (!jobrows.empty()) {
      jobrows.movefirst();
      const rowkey found = keyof(jobrows, "Jobnumber");
      editrow jobrow(jobs);
      EDBxrecjobfromjobline(jobrow, job, found.linenumber, failed, settings::gs.isestimatingmode);
      if (!updaterow(frame, "Jobs", jobrow, "Jobnumber=? AND barest=? AND line=?",
                     {found.jobnumber, edbbarest(), found.line}) &&
          frame.stopped())
        return false;
    }
  } else if (frame.stopped()) {
    return false;
  }
  return frame.commit();
}

bool EDBrelexists(const std::string& barlist) {
  // Asked first, so no query runs while the mirror is off.
  if (!isedbon()) return false;
  std::string key, why;
  if (!releasekey(barlist, key, why)) return false;  // no such release can be in the database
  edbframe frame("EDBrelexists", "File Conversion Error");
  rowset rows;
  // A failed read also answers false, so false does not prove the release absent.
  if (!frame.select(rows, releaserowsql, {key})) return false;
  return !rows.empty();
}

}  // namespace store::dbmirror
