// A move's rows: one transaction over Barlines, Releases and Jobs.
#include "store/dbmirror/moverows.h"

#include "core/text.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/listframe.h"

namespace store::dbmirror {
namespace {

std::string key(const std::string& s) { return core::ucase(core::trimvariant(s)); }

struct mover {
  platform::db::connection& db;
  std::string why;

  bool any(const std::string& sql, const std::vector<value>& params) {
    std::unique_ptr<platform::db::rows> r = db.query(sql, params);
    if (!r) {
      why = db.error();
      return false;
    }
    const bool found = r->next();
    if (!found && !r->error().empty()) why = r->error();
    return found;
  }
  // The rows of `where` with the old key go to the new one, unless the new key has rows too.
  bool rekey(const std::string& table, const std::string& column, const std::string& where, const std::string& from,
             const std::string& to, std::vector<value> extra, const std::string& what) {
    if (key(from) == key(to)) return true;
    const std::string match = samekey(column) + where;
    std::vector<value> oldp{key(from)}, newp{key(to)};
    for (const auto& v : extra) {
      oldp.push_back(v);
      newp.push_back(v);
    }
    const bool hasold = any("SELECT id FROM " + table + " WHERE " + match, oldp);
    if (!why.empty()) return false;
    if (!hasold) return true;
    const bool hasnew = any("SELECT id FROM " + table + " WHERE " + match, newp);
    if (!why.empty()) return false;
    if (hasnew) {
      why = "The database holds " + what + " under both " + key(from) + " and " + key(to) + ".";
      return false;
    }
    std::vector<value> params{key(to)};
    params.insert(params.end(), oldp.begin(), oldp.end());
    if (!db.exec("UPDATE " + table + " SET " + column + "=? WHERE " + match, params)) {
      why = db.error();
      return false;
    }
    return true;
  }
};

}  // namespace

store::edbresult EDBmoverows(const store::rowmove& m, std::string& why) {
  why.clear();
  edbframe frame("EDBmoverows", "Database Error");
  frame.quietwhenunreachable();
  frame.open();
  if (!frame.connected() || !frame.db()) {
    why = "The database could not be reached.";
    return frame.unreachable() ? store::edbresult::unreachable : store::edbresult::failed;
  }
  platform::db::connection& db = *frame.db();
  if (!db.begin(db.dbms() == "sqlite")) {
    why = db.error();
    return db.lastfailure() == platform::db::failurekind::unreachable ? store::edbresult::unreachable
                                                                      : store::edbresult::failed;
  }
  mover mv{db, ""};
  const std::string kinds = m.estimate ? " AND bardetest=2" : " AND bardetest<>2";
  bool ok = true;
  for (const auto& [from, to] : m.releases) {
    ok = ok && mv.rekey("Barlines", "releasenumber", kinds, from, to, {}, "bar lines");
    if (!m.estimate) ok = ok && mv.rekey("Releases", "Releasenumber", "", from, to, {}, "a release row");
  }
  if (!m.oldjob.empty()) {
    ok = ok && mv.rekey("Jobs", "Jobnumber", " AND barest=?", m.oldjob, m.newjob,
                        {std::int32_t{m.estimate ? 2 : 0}}, "a job row");
    if (!m.estimate) ok = ok && mv.rekey("Releases", "jobnumber", "", m.oldjob, m.newjob, {}, "the releases of a job");
  }
  for (const auto& o : m.ordernos) {
    if (!ok) break;
    if (!db.exec("UPDATE Releases SET orderno=? WHERE " + samekey("Releasenumber") + " AND " + samekey("orderno"),
                 {core::trimvariant(o.neworder), key(o.release), key(o.oldorder)})) {
      mv.why = db.error();
      ok = false;
    }
  }
  if (!ok) {
    const bool lost = db.lastfailure() == platform::db::failurekind::unreachable;
    db.rollback();
    why = mv.why;
    return lost ? store::edbresult::unreachable : store::edbresult::failed;
  }
  if (!db.commit()) {
    why = db.error();
    const bool lost = db.lastfailure() == platform::db::failurekind::unreachable;
    db.rollback();
    return lost ? store::edbresult::unreachable : store::edbresult::failed;
  }
  return store::edbresult::done;
}

}  // namespace store::dbmirror
