#include "store/dbmirror/jobs.h"

#include "data/settingsstate.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "store/dbmirror/listframe.h"

namespace store::dbmirror {

namespace {

// The job's columns from Jobnumber to jobcomparetothises in fill order, then the pounds table
// where the table has it.
template <class J, class V>
void eachjobcolumn(J& j, V& v) {
  using r = readas;
  v.text("Jobnumber", j.jobnumber, 8, r::cleaned);
  v.text("Jobname", j.jobname, 25, r::cleaned);
  v.text("szish", j.szish, 1, r::cleaned);
  v.text("lenim", j.lenim, 1, r::cleaned);
  v.text("customer", j.customer, 25, r::cleaned);
  v.int32("contracttons", j.contracttons);
  v.text("startdate", j.startdate, 8, r::cleaned);
  v.text("biddate", j.biddate, 8, r::cleaned);
  v.text("location1", j.location1, 30, r::cleaned);
  v.text("location2", j.location2, 30, r::cleaned);
  v.text("Citystzip", j.citystzip, 30, r::cleaned);
  v.text("pojobno", j.pojobno, 15, r::cleaned);
  v.text("phoneno", j.phoneno, 15, r::cleaned);
  v.text("dot", j.dot, 15, r::cleaned);
  v.text("idno", j.idno, 15, r::cleaned);
  v.text("inspectedby", j.inspectedby, 15, r::cleaned);
  v.text("contact", j.contact, 15, r::cleaned);
  v.text("fabrule", j.fabrule, 30, r::cleaned);
  for (int i = 1; i <= 10; ++i) v.text("enotes" + std::to_string(i), j.enotes[static_cast<std::size_t>(i)], 30, r::cleaned);
  v.text("customerjobno", j.customerjobno, 15, r::asis);
  v.int16("highestloadnumber", j.highestloadnumber);
  v.text("loadcolor", j.loadcolor, 8, r::asis);
  v.int16("companyindex", j.companyindex);
  v.text("jobcolor", j.jobcolor, 8, r::asis);
  v.text("muswitch", j.muswitch, 1, r::asis);
  v.text("mtrrequired", j.mtrrequired, 1, r::asis);
  v.text("jobscrap", j.jobscrap, 5, r::asis);
  v.text("roundtaglenroundcu", j.roundtaglenroundcu, 1, r::asis);
  v.text("jobcomparetothises", j.jobcomparetothises, 8, r::asis);
  v.extra = true;
  for (int row = 1; row <= 20; ++row)
    for (int c = 1; c <= 4; ++c)
      v.int32(poundscolumn(row, c), j.lbstable[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)]);
  v.extra = false;
}

}  // namespace

void EDBxrecjobfromjobline(rowout& row, const jobrecord& job, std::int32_t line, core::flag& failed,
                           core::flag estimating) {
  failed = core::flagfalse;
  rowwriter w{row, failed};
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
  rowreader r{row, failed};
  eachjobcolumn(job, r);
}

}  // namespace store::dbmirror

namespace store::dbmirror {

void EDBfgetahjoblst(std::vector<jobrecord>& jobs) {
  listcall call("EDBfgetahjoblst", "File Conversion Error");
  platform::db::connection* db = call.db();
  if (!db) return;
  auto rows = db->query("SELECT * FROM Jobs WHERE barest=? ORDER BY line", {joblist()});
  if (!rows) {
    call.goon();
    return;
  }
  std::vector<jobrecord> read(1);
  const queryrow row(*rows);
  while (rows->next()) {
    read.emplace_back();
    core::flag failed = 0;
    EDBxjoblinefromrecjob(row, read.back(), failed);
  }
  if (!rows->error().empty() && !call.goon(rows->error())) return;
  // A mode without rows leaves the caller's list, and asks nothing.
  if (read.size() > 1) jobs = std::move(read);
}

void EDBfputahjoblst(const std::vector<jobrecord>& jobs) {
  listcall call("EDBfputahjoblst", "EDB Job File Error");
  platform::db::connection* db = call.db();
  if (!db) return;
  const columnset table = call.columns("Jobs");
  if (table.empty()) return;
  if (!call.begin() && !call.goon()) return;
  if (!db->exec("DELETE FROM Jobs WHERE barest=?", {joblist()}) && !call.goon()) return;
  bulkinsert insert(call, "Jobs");
  collectedrow row(table);
  std::int32_t line = 0;
  for (std::size_t i = 1; i < jobs.size(); ++i) {
    if (core::isblanktext(jobs[i].jobnumber)) continue;
    row.clear();
    core::flag failed = 0;
    EDBxrecjobfromjobline(row, jobs[i], line + 1, failed, settings::gs.isestimatingmode);
    if (failed) continue;
    bool stop = false;
    if (insert.insert(row, stop)) {
      ++line;
    } else if (stop) {
      return;
    }
  }
  call.commit();
}

}  // namespace store::dbmirror
