/*
 * Carries the job list between memory and the Jobs table. A read selects the current mode's rows
 * by barest in line order; a write deletes those rows and inserts the list anew in one
 * transaction. Both directions walk the same field table through eachjobcolumn, with a writer or a
 * reader as the visitor, so a field reaches the same column either way.
 */
#include "store/dbmirror/jobs.h"

#include "data/settingsstate.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "store/dbmirror/listframe.h"
#include "store/dbmirror/schema.h"

namespace store::dbmirror {

namespace {

// The job's columns, by the record's field table; the pounds table where the table has it.
template <class J, class V>
void eachjobcolumn(J& j, V& v) {
  recordcolumns<V> c{v};
  eachjobfield(j, c);
}

}  // namespace

void EDBxrecjobfromjobline(rowout& row, const jobrecord& job, std::int32_t line, core::flag& failed,
                           core::flag estimating) {
  failed = core::flagfalse;
  fieldwriter w{row, failed};
  if (settings::gs.isdebugedb)
    w.onfailure = [](const std::string& why) {
      platform::msgbox(why + "\r\nError during EDBxrecjobfromjobline ", platform::okonly, "File Conversion Error");
    };
  w.int32("line", line);
  // EDBfputahjoblst deletes by edbbarest(), so the number set here must agree with it for the
  // mode, or the next save would not replace these rows.
  w.int32("barest", estimating ? 2 : 0);
  w.int16("jobactive", 0);
  eachjobcolumn(job, w);
  if (settings::gs.isdebugedb)
    platform::msgbox("EDBxrecjobfromjobline completed for " + job.jobnumber, platform::okonly, "File Conversion");
}

void EDBxjoblinefromrecjob(const rowin& row, jobrecord& job, core::flag& failed) {
  fieldreader r{row, failed};
  eachjobcolumn(job, r);
}

}  // namespace store::dbmirror

namespace store::dbmirror {

bool EDBfgetahjoblst(std::vector<jobrecord>& jobs) {
  edbframe frame("EDBfgetahjoblst", "File Conversion Error");
  rowset rows;
  if (!frame.select(rows, "SELECT * FROM Jobs WHERE barest=? ORDER BY line", {edbbarest()})) return false;
  // A mode without rows leaves the caller's list, and asks nothing.
  if (rows.empty()) return true;
  jobs = listfromrows<jobrecord>(rows, 0, [](const rowin& row, jobrecord& job) {
    core::flag failed = 0;
    EDBxjoblinefromrecjob(row, job, failed);
  });
  return true;
}

bool EDBfputahjoblst(const std::vector<jobrecord>& jobs) {
  // The body can run again on a new frame after a conflict, so it leaves the job list unchanged.
  return edbwritelist("EDBfputahjoblst", "EDB Job File Error", [&](edbframe& frame) {
    const std::int32_t barest = edbbarest();
    // Item 0 is unused, hence size less one; an empty vector is caught first because 0 - 1 would
    // wrap to a huge count.
    return replacelistrows(frame, "Jobs", "Jobs " + std::to_string(barest), "DELETE FROM Jobs WHERE barest=?",
                           {barest}, jobs.empty() ? 0 : jobs.size() - 1,
                           [&](editrow& row, std::size_t i, std::int32_t line) {
                             // A skipped item uses up no line: with jobs 1 and 3 filled and 2
                             // blank, the stored lines are 1 and 2.
                             if (core::isblanktext(jobs[i].jobnumber)) return false;
                             core::flag failed = 0;
                             EDBxrecjobfromjobline(row, jobs[i], line, failed, settings::gs.isestimatingmode);
                             return !failed;
                           });
  });
}

}  // namespace store::dbmirror
