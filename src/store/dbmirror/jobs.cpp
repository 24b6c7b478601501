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
  std::vector<jobrecord> read(rows.count() + 1);
  const setrow row(rows);
  std::size_t i = 1;
  for (rows.movefirst(); !rows.eof(); rows.movenext()) {
    core::flag failed = 0;
    EDBxjoblinefromrecjob(row, read[i++], failed);
  }
  jobs = std::move(read);
  return true;
}

bool EDBfputahjoblst(const std::vector<jobrecord>& jobs) {
  return edbwritelist("EDBfputahjoblst", "EDB Job File Error", [&](edbframe& frame) {
    tableinfo table;
    if (!frame.table(table, "Jobs")) return false;
    if (!frame.begin() && frame.stopped()) return false;
    if (!frame.lockname("Jobs " + std::to_string(edbbarest())) && frame.stopped()) return false;
    if (!frame.exec("DELETE FROM Jobs WHERE barest=?", {edbbarest()}) && frame.stopped()) return false;
    listinserter inserter(frame, table.name());
    editrow row(table);
    std::int32_t line = 0;
    for (std::size_t i = 1; i < jobs.size(); ++i) {
      if (core::isblanktext(jobs[i].jobnumber)) continue;
      row.clear();
      core::flag failed = 0;
      EDBxrecjobfromjobline(row, jobs[i], line + 1, failed, settings::gs.isestimatingmode);
      if (failed) continue;
      if (inserter.insert(row))
        ++line;
      else if (frame.stopped())
        return false;
    }
    return frame.commit();
  });
}

}  // namespace store::dbmirror
