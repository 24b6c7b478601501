#include "store/dbmirror/headers.h"

#include "core/text.h"
#include "data/settingsstate.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/jobs.h"
#include "store/dbmirror/listframe.h"
#include "store/dbmirror/releases.h"
#include "platform/text.h"
#include "store/hooks.h"

namespace store::dbmirror {

namespace {

const std::string releaserowsql = "SELECT * FROM Releases WHERE " + samekey("releasenumber") + " ORDER BY line";
const std::string jobrowsql = "SELECT * FROM Jobs WHERE " + samekey("jobnumber") + " AND barest=? ORDER BY line";

// "UPDATE table SET a=?,b=? WHERE <where>" with the row's values followed by the keys.
bool updaterow(platform::db::connection& db, const std::string& table, const collectedrow& row,
               const std::string& where, const std::vector<value>& keys) {
  std::string sql = "UPDATE " + table + " SET ";
  for (std::size_t i = 0; i < row.columns().size(); ++i) sql += (i ? "," : "") + row.columns()[i] + "=?";
  sql += " WHERE " + where;
  std::vector<value> params = row.values();
  params.insert(params.end(), keys.begin(), keys.end());
  return db.exec(sql, params);
}

}  // namespace

void EDBfgetahbarlstheaderonly(const std::string& barlist, jobrecord& job, releaserecord& rel) {
  listcall call("EDBfgetahbarlstheaderonly", "File Conversion Error");
  platform::db::connection* db = call.db();
  if (!db) return;
  auto rows = db->query(releaserowsql, {cleantext(releasekey(barlist))});
  if (!rows) {
    call.goon();
    return;
  }
  if (!rows->next()) {
    if (!rows->error().empty()) call.goon(rows->error());
    return;
  }
  const queryrow releaserow(*rows);
  EDBxrellinefromrecrelease(releaserow, rel);
  value jobnumber;
  releaserow.get("jobnumber", jobnumber);
  const std::string jobkey = core::trimvariant(platform::db::totext(jobnumber));
  rows = db->query(jobrowsql, {jobkey, joblist()});
  if (!rows) {
    call.goon();
    return;
  }
  if (!rows->next()) {
    if (!rows->error().empty()) call.goon(rows->error());
    return;
  }
  core::flag failed = 0;
  EDBxjoblinefromrecjob(queryrow(*rows), job, failed);
}

bool EDBfputahbarlstheaderonly(const std::string& barlist, const jobrecord& job, const releaserecord& rel) {
  listcall call("EDBfputahbarlstheaderonly", "File Conversion Error");
  platform::db::connection* db = call.db();
  if (!db) return false;
  const std::string key = releasekey(barlist);
  auto rows = db->query(releaserowsql, {cleantext(key)});
  if (!rows) {
    call.goon();
    return false;
  }
  if (!rows->next()) {
    if (!rows->error().empty()) call.goon(rows->error());
    return false;
  }
  // The row keeps its job number and line; they also name it for the rewrite.
  value jobnumber, linevalue;
  std::int32_t line = 0;
  {
    const queryrow found(*rows);
    found.get("jobnumber", jobnumber);
    found.get("line", linevalue);
    core::flag ignored = 0;
    rowreader(found, ignored).int32("line", line);
  }
  const std::string jobkey = core::trimvariant(platform::db::totext(jobnumber));
  rows.reset();
  const columnset releases = call.columns("Releases");
  const columnset jobs = call.columns("Jobs");
  if (releases.empty() || jobs.empty()) return false;
  if (!call.begin() && !call.goon()) return false;

  collectedrow row(releases);
  core::flag failed = 0;
  EDBxrecreleasefromrelline(row, rel, platform::utf8tocp1252(jobkey), line, failed);
  const std::string releasewhere = samekey("releasenumber") + " AND jobnumber=? AND line=?";
  if (!updaterow(*db, "Releases", row, releasewhere, {cleantext(key), jobnumber, linevalue}) && !call.goon())
    return false;

  rows = db->query(jobrowsql, {jobkey, joblist()});
  if (!rows) {
    if (!call.goon()) return false;
  } else if (rows->next()) {
    value jobline;
    std::int32_t n = 0;
    {
      const queryrow found(*rows);
      found.get("line", jobline);
      core::flag ignored = 0;
      rowreader(found, ignored).int32("line", n);
    }
    rows.reset();
    collectedrow jobrow(jobs);
    EDBxrecjobfromjobline(jobrow, job, n, failed, settings::gs.isestimatingmode);
    if (!updaterow(*db, "Jobs", jobrow, samekey("jobnumber") + " AND barest=? AND line=?",
                   {jobkey, joblist(), jobline}) &&
        !call.goon())
      return false;
  } else if (!rows->error().empty() && !call.goon(rows->error())) {
    return false;
  }
  rows.reset();
  return call.commit();
}

bool EDBrelexists(const std::string& barlist) {
  if (!store::hooks.isedbon()) return false;
  listcall call("EDBrelexists", "File Conversion Error");
  platform::db::connection* db = call.db();
  if (!db) return false;
  auto rows = db->query(releaserowsql, {cleantext(releasekey(barlist))});
  if (!rows) {
    call.goon();
    return false;
  }
  const bool found = rows->next();
  if (!found && !rows->error().empty()) call.goon(rows->error());
  return found;
}

}  // namespace store::dbmirror
