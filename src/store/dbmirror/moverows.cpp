// A move's rows: one transaction over Barlines, Releases and Jobs.
#include "store/dbmirror/moverows.h"

#include <unistd.h>

#include <map>
#include <random>
#include <set>

#include "core/text.h"
#include "platform/files.h"
#include "store/dbmirror/barlines.h"
#include "store/moves/moves.h"
#include "store/dbmirror/jobs.h"
#include "store/dbmirror/releases.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/listframe.h"

namespace store::dbmirror {
namespace {

std::string key(const std::string& s) { return core::ucase(core::trimvariant(s)); }

struct mover {
  platform::db::connection& db;
  std::string why;
  std::size_t found = 0;  // how many of the step's keys had rows to move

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
    ++found;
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

  // A release row taken out of sight (or back) under its hidden number: the job it names goes
  // under the same code (or back), unless it is the job the step moves itself, whose own
  // change carries its releases' rows.
  bool hidereleasejob(const std::string& number, const std::string& was, const std::string& movedjob) {
    std::unique_ptr<platform::db::rows> r = db.query("SELECT id, jobnumber FROM Releases WHERE Releasenumber=?", {number});
    if (!r) {
      why = db.error();
      return false;
    }
    std::vector<std::pair<value, std::string>> change;
    const std::string code = store::hiddenrowcode(number), back = store::hiddenrowcode(was);
    while (r->next()) {
      const std::string job = key(platform::db::totext(r->field("jobnumber")));
      if (job == movedjob) continue;
      if (!code.empty() && !store::ishiddenrowname(job))
        change.emplace_back(r->field("id"), store::hiddenrowname(code, job));
      else if (code.empty() && !back.empty() && store::hiddenrowcode(job) == back)
        change.emplace_back(r->field("id"), store::unhiddenrowname(job));
    }
    if (!r->error().empty()) {
      why = r->error();
      return false;
    }
    for (const auto& [id, job] : change)
      if (!db.exec("UPDATE Releases SET jobnumber=? WHERE id=?", {job, id})) {
        why = db.error();
        return false;
      }
    return true;
  }

  // The job's row out of every jobs list under its hidden number (a list code no list has),
  // or back, refused when the job has a row of its own again.
  bool hidejob(const std::string& from, const std::string& to, std::int32_t barest) {
    const bool out = store::ishiddenrowname(key(to));
    const std::int32_t hidden = hiddenbarest(barest);
    if (!out) {
      const bool hasold = any("SELECT id FROM Jobs WHERE Jobnumber=? AND barest=?", {key(from), hidden});
      if (!why.empty()) return false;
      if (!hasold) return true;
      ++found;
      const bool hasnew = any("SELECT id FROM Jobs WHERE " + samekey("Jobnumber") + " AND barest=?", {key(to), barest});
      if (!why.empty()) return false;
      if (hasnew) {
        why = "The database holds a job row under " + key(to) + " again.";
        return false;
      }
      if (!db.exec("UPDATE Jobs SET Jobnumber=?, barest=? WHERE Jobnumber=? AND barest=?",
                   {key(to), barest, key(from), hidden})) {
        why = db.error();
        return false;
      }
      return true;
    }
    if (any("SELECT id FROM Jobs WHERE " + samekey("Jobnumber") + " AND barest=?", {key(from), barest})) ++found;
    if (!why.empty()) return false;
    if (!db.exec("UPDATE Jobs SET Jobnumber=?, barest=? WHERE " + samekey("Jobnumber") + " AND barest=?",
                 {key(to), hidden, key(from), barest})) {
      why = db.error();
      return false;
    }
    return true;
  }
  // Below every code a jobs list or a staged job row has.
  static std::int32_t hiddenbarest(std::int32_t barest) { return -2000000000 - barest; }
};

bool exchange(platform::db::connection& db, const stagedlist& s, bool in, std::string& why);

// The row that says a take-out under the code stands (a hidden name with no number).
std::string takenoutmark(const std::string& code) { return "*D" + code + ":"; }
// What a move's mark row holds as its job number: the mark and the id of the journal whose
// step left it, so that no other journal quoting the mark takes it for its own. The version
// before wrote the bare mark, naming no journal.
std::string markowner(const std::string& code, const std::string& journal) { return takenoutmark(code) + journal; }

// The mark rows of the code and the journals they name ("" for a row of the version before).
bool markrows(platform::db::connection& db, const std::string& code, std::vector<std::pair<value, std::string>>& rows,
              std::string& why) {
  rows.clear();
  std::unique_ptr<platform::db::rows> r =
      db.query("SELECT id, jobnumber FROM Releases WHERE Releasenumber=?", {takenoutmark(code)});
  if (!r) {
    why = db.error();
    return false;
  }
  while (r->next()) {
    const std::string job = core::trimvariant(platform::db::totext(r->field("jobnumber")));
    const std::string mark = takenoutmark(code);
    rows.emplace_back(r->field("id"), key(job.substr(0, mark.size())) == key(mark) ? job.substr(mark.size()) : job);
  }
  if (!r->error().empty()) {
    why = r->error();
    return false;
  }
  return true;
}

// The transaction committed when its steps went well, else rolled back with why they failed.
store::edbresult endtransaction(platform::db::connection& db, bool ok, const std::string& failed, std::string& why) {
  if (ok && db.commit()) return store::edbresult::done;
  why = ok ? db.error() : failed;
  const bool lost = db.lastfailure() == platform::db::failurekind::unreachable;
  db.rollback();
  return lost ? store::edbresult::unreachable : store::edbresult::failed;
}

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
  // A staged list's exchange, in (its staged name is the old number) or out.
  if (m.releases.size() == 1 &&
      (isstagedname(m.releases[0].first) || isstagedname(m.releases[0].second))) {
    const bool in = isstagedname(m.releases[0].first);
    stagedlist s;
    if (!stagedlist::parse(in ? m.releases[0].first : m.releases[0].second, s)) {
      db.rollback();
      why = "The rows step names a staged list that cannot be read.";
      return store::edbresult::failed;
    }
    s.release = in ? m.releases[0].second : m.releases[0].first;
    s.job = in ? m.newjob : m.oldjob;
    std::string failed;
    const bool ok = exchange(db, s, in, failed);
    return endtransaction(db, ok, failed, why);
  }
  mover mv{db, ""};
  const std::string kinds = m.estimate ? " AND bardetest=2" : " AND bardetest<>2";
  bool ok = true;
  // A step put back moves rows only while its move's mark stands and names this very journal:
  // without it the step was never made (or is put back already), and with a mark naming another
  // journal the step is not this journal's (one planted beside a move, quoting its mark): the
  // rows under its numbers are not its move's, and the mark is left to the journal it names. A
  // mark row of the version before names no journal and is taken as the step's own.
  std::vector<value> ownmarks;
  if (!m.mark.empty() && m.back) {
    std::vector<std::pair<value, std::string>> rows;
    if (!markrows(db, m.mark, rows, why)) {
      db.rollback();
      return store::edbresult::failed;
    }
    for (const auto& [id, journal] : rows)
      if (journal.empty() || key(journal) == key(m.journal)) ownmarks.push_back(id);
    if (ownmarks.empty()) {
      db.rollback();
      return store::edbresult::untouched;
    }
  }
  // The code of rows this step takes out of sight, or brings back.
  std::string outcode, backcode;
  for (const std::string& n : {m.newjob, m.releases.empty() ? std::string() : m.releases[0].second})
    if (outcode.empty()) outcode = store::hiddenrowcode(key(n));
  for (const std::string& n : {m.oldjob, m.releases.empty() ? std::string() : m.releases[0].first})
    if (backcode.empty()) backcode = store::hiddenrowcode(key(n));
  for (const auto& [from, to] : m.releases) {
    ok = ok && mv.rekey("Barlines", "releasenumber", kinds, from, to, {}, "bar lines");
    if (!m.estimate) ok = ok && mv.rekey("Releases", "Releasenumber", "", from, to, {}, "a release row");
    if (!m.estimate && ok && (store::ishiddenrowname(key(to)) || store::ishiddenrowname(key(from))))
      ok = mv.hidereleasejob(key(to), key(from), key(m.oldjob));
  }
  if (!m.oldjob.empty()) {
    if (store::ishiddenrowname(key(m.newjob)) || store::ishiddenrowname(key(m.oldjob)))
      ok = ok && mv.hidejob(m.oldjob, m.newjob, m.estimate ? 2 : 0);
    else
      ok = ok && mv.rekey("Jobs", "Jobnumber", " AND barest=?", m.oldjob, m.newjob,
                          {std::int32_t{m.estimate ? 2 : 0}}, "a job row");
    if (!m.estimate) ok = ok && mv.rekey("Releases", "jobnumber", "", m.oldjob, m.newjob, {}, "the releases of a job");
  }
  if (!m.mark.empty()) {
    // The rows moved leave the move's mark; put back, the mark goes with them. Rows taken out
    // and found gone when they are brought back (swept by a copy that took the move for over)
    // fail instead of answering done with none.
    if (ok && !m.back && mv.found > 0 &&
        !db.exec("INSERT INTO Releases (Releasenumber, jobnumber, line) VALUES (?, ?, 0)",
                 {takenoutmark(m.mark), markowner(m.mark, m.journal)})) {
      mv.why = db.error();
      ok = false;
    }
    if (ok && m.back && !backcode.empty() && mv.found == 0) {
      mv.why = "The database rows the move had taken out are no longer in the database; they cannot be put back.";
      ok = false;
    }
    for (const value& id : ownmarks)
      if (ok && !db.exec("DELETE FROM Releases WHERE id=?", {id})) {
        mv.why = db.error();
        ok = false;
      }
    outcode.clear();
    backcode.clear();
  }
  // Rows taken out leave a mark that they were: putting them back finds them, or says that they
  // are gone (swept by a copy that took the move for over) instead of answering done with none.
  if (ok && !outcode.empty() && mv.found > 0 &&
      !db.exec("INSERT INTO Releases (Releasenumber, jobnumber, line) VALUES (?, ?, 0)",
               {takenoutmark(outcode), takenoutmark(outcode)})) {
    mv.why = db.error();
    ok = false;
  }
  if (ok && !backcode.empty()) {
    const bool marked = mv.any("SELECT id FROM Releases WHERE Releasenumber=?", {takenoutmark(backcode)});
    if (!mv.why.empty()) {
      ok = false;
    } else if (marked && mv.found == 0) {
      mv.why = "The database rows the move had taken out are no longer in the database; they cannot be put back.";
      ok = false;
    } else if (marked && !db.exec("DELETE FROM Releases WHERE Releasenumber=?", {takenoutmark(backcode)})) {
      mv.why = db.error();
      ok = false;
    }
  }
  for (const auto& o : m.ordernos) {
    if (!ok) break;
    if (!db.exec("UPDATE Releases SET orderno=? WHERE " + samekey("Releasenumber") + " AND " + samekey("orderno"),
                 {core::trimvariant(o.neworder), key(o.release), key(o.oldorder)})) {
      mv.why = db.error();
      ok = false;
    }
  }
  return endtransaction(db, ok, mv.why, why);
}

store::edbresult EDBmarkowner(const std::string& mark, std::string& journal, std::string& why) {
  why.clear();
  journal.clear();
  edbframe frame("EDBmarkowner", "Database Error");
  frame.quietwhenunreachable();
  frame.open();
  if (!frame.connected() || !frame.db()) {
    why = "The database could not be reached.";
    return frame.unreachable() ? store::edbresult::unreachable : store::edbresult::failed;
  }
  std::vector<std::pair<value, std::string>> rows;
  if (!markrows(*frame.db(), mark, rows, why)) return store::edbresult::failed;
  if (rows.empty()) return store::edbresult::untouched;
  // A row of the version before among them names no journal, and that is the answer.
  journal = rows.front().second;
  for (const auto& [id, named] : rows)
    if (named.empty()) journal.clear();
  return store::edbresult::done;
}

namespace {

std::string stagedrest(const stagedlist& s) {
  return std::to_string(s.kind) + (s.jobrow ? "1" : "0") + "-" + std::to_string(s.code);
}
std::string newname(const stagedlist& s) { return "*N" + stagedrest(s); }
std::string keptname(const stagedlist& s) { return "*O" + stagedrest(s); }
std::string markname(const stagedlist& s) { return "*M" + stagedrest(s); }
std::int32_t stagedbarest(const stagedlist& s) { return -2 * s.code; }

// The exchange, one way or the other, inside the transaction of EDBmoverows. In: the staged
// rows take the release's place and its old rows go under the kept name; out: the same the
// other way. Made only while the mark says the exchange stands (out) or does not (in).
bool exchange(platform::db::connection& db, const stagedlist& s, bool in, std::string& why) {
  mover mv{db, ""};
  const bool made = mv.any("SELECT id FROM Releases WHERE Releasenumber=?", {markname(s)});
  if (!mv.why.empty()) {
    why = mv.why;
    return false;
  }
  if (made == in) return true;  // made already, or never made (or put back already)
  const std::string from = in ? newname(s) : keptname(s), away = in ? keptname(s) : newname(s);
  if (in && !mv.any("SELECT id FROM Releases WHERE Releasenumber=?", {newname(s)})) {
    why = mv.why.empty() ? "The rows staged for release " + s.release + " are not in the database." : mv.why;
    return false;
  }
  const std::string release = key(s.release), job = key(s.job);
  std::vector<std::pair<std::string, std::vector<value>>> steps{
      {"UPDATE Barlines SET releasenumber=? WHERE " + samekey("releasenumber") + " AND bardetest=?",
       {away, release, s.kind}},
      {"UPDATE Barlines SET releasenumber=? WHERE releasenumber=? AND bardetest=?", {s.release, from, s.kind}},
  };
  // An estimate has no release row: its staged row in Releases only says that it was staged.
  if (!s.estimate()) {
    steps.push_back({"UPDATE Releases SET Releasenumber=?, jobnumber=? WHERE " + samekey("Releasenumber") + " AND " +
                         samekey("jobnumber"),
                     {away, away, release, job}});
    steps.push_back({"UPDATE Releases SET Releasenumber=?, jobnumber=? WHERE Releasenumber=?", {release, job, from}});
  }
  if (s.jobrow) {
    const std::int32_t staged = stagedbarest(s), kept = stagedbarest(s) - 1, list = s.estimate() ? 2 : 0;
    steps.push_back({"UPDATE Jobs SET barest=? WHERE " + samekey("Jobnumber") + " AND barest=?",
                     {in ? kept : staged, job, list}});
    steps.push_back({"UPDATE Jobs SET barest=? WHERE barest=?", {list, in ? staged : kept}});
  }
  if (in)
    steps.push_back({"INSERT INTO Releases (Releasenumber, jobnumber, line) VALUES (?, ?, 0)",
                     {markname(s), markname(s)}});
  else
    steps.push_back({"DELETE FROM Releases WHERE Releasenumber=?", {markname(s)}});
  for (const auto& [sql, params] : steps)
    if (!db.exec(sql, params)) {
      why = db.error();
      return false;
    }
  return true;
}

// A row being filled whose job list code (barest) is the staged one, whatever the row
// routine sets.
struct stagedjobrow : rowout {
  editrow& row;
  std::int32_t barest;
  stagedjobrow(editrow& r, std::int32_t b) : row(r), barest(b) {}
  bool has(std::string_view column) const override { return row.has(column); }
  bool set(std::string_view column, value v) override {
    if (key(std::string(column)) == "BAREST") return row.set(column, value{barest});
    return row.set(column, std::move(v));
  }
  std::string error() const override { return row.error(); }
};

}  // namespace

stagedlist stagedlist::fresh(const std::string& release, const std::string& job, std::int32_t kind, bool jobrow) {
  stagedlist s;
  s.release = core::trimvariant(release);
  s.job = core::trimvariant(job);
  s.kind = kind;
  s.jobrow = jobrow;
  // Two stations staging at once must not meet: the code is drawn at random (and never 0),
  // afresh each time, so that copies of one process drawn alike do not meet either.
  std::random_device device;
  const unsigned seed = device() ^ static_cast<unsigned>(::getpid());
  std::mt19937 draw(seed);
  s.code = static_cast<std::int32_t>(draw() % (1u << 29)) + 1;
  return s;
}

bool isstagedname(const std::string& number) { return number.size() > 2 && number[0] == '*' && number[1] == 'N'; }

bool stagedlist::parse(const std::string& name, stagedlist& out) {
  if (!isstagedname(name) || name.size() < 6 || name[5 - 1] != '-') return false;
  const char kind = name[2], jobrow = name[3];
  if (kind < '0' || kind > '9' || (jobrow != '0' && jobrow != '1')) return false;
  const std::string digits = name.substr(5);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  out.kind = kind - '0';
  out.jobrow = jobrow == '1';
  out.code = static_cast<std::int32_t>(std::stol(digits));
  return out.code > 0 && out.code <= (1 << 29);
}

store::rowmove stagedlist::rows() const {
  store::rowmove m;
  m.releases.emplace_back(newname(*this), release);
  m.oldjob = newname(*this);
  m.newjob = job;
  return m;
}

namespace {

// The text of every journal on the data drive, those set aside unread too, for the names they
// hold: their moves may run or wait to be put back (by hand, set aside), and need their rows.
// Links are not followed.
std::string journaltexts() {
  std::string named;
  for (const std::string& folder : {store::movesfolder(), store::movesfolder() + "SETASIDE\\"}) {
    if (platform::islink(folder.substr(0, folder.size() - 1))) continue;
    for (const std::string& file : platform::listfiles(folder + "*.JNL")) {
      std::string text;
      if (!platform::islink(folder + file) && platform::readall(folder + file, text)) named += text;
    }
  }
  return named;
}

// Rows are staged before their move's journal is written: a marker in MOVES, held by the
// staging copy until its move is over, tells a sweep elsewhere that the rows are still wanted.
// A copy that ends lets its lock go, and its rows are swept then.
std::string stagingmark(std::int32_t code) { return store::movesfolder() + "S" + std::to_string(code) + ".STG"; }
std::map<std::int32_t, platform::heldfile>& stagingsheld() {
  static std::map<std::int32_t, platform::heldfile> held;
  return held;
}
// Whether a staging of the code still runs; a marker no copy holds goes.
bool stagingruns(std::int32_t code) {
  const std::string mark = stagingmark(code);
  if (platform::islink(mark)) return false;
  platform::heldfile h;
  switch (platform::lockfile(mark, h)) {
    case platform::lockstate::held: return true;
    case platform::lockstate::taken: (void)platform::deletefile(mark); return false;
    case platform::lockstate::cannotopen: return false;
  }
  return false;
}
void endstaging(std::int32_t code) {
  auto& held = stagingsheld();
  const auto it = held.find(code);
  if (it == held.end()) return;
  (void)platform::deletefile(stagingmark(code));
  held.erase(it);
}

}  // namespace

void EDBsweepstagedrows() {
  edbframe frame("EDBsweepstagedrows", "Database Error");
  frame.quietwhenunreachable();
  frame.open();
  if (!frame.connected() || !frame.db()) return;
  platform::db::connection& db = *frame.db();
  std::vector<std::string> names;
  for (const char* sql : {"SELECT DISTINCT Releasenumber AS n FROM Releases WHERE Releasenumber LIKE '*%'",
                          "SELECT DISTINCT releasenumber AS n FROM Barlines WHERE releasenumber LIKE '*%'"}) {
    std::unique_ptr<platform::db::rows> r = db.query(sql);
    while (r && r->next()) names.push_back(platform::db::totext(r->field("n")));
  }
  std::vector<std::int32_t> codes;
  if (std::unique_ptr<platform::db::rows> r = db.query("SELECT DISTINCT barest AS n FROM Jobs WHERE barest<0"))
    while (r->next()) {
      const std::string b = platform::db::totext(r->field("n"));
      if (b.size() > 1 && b.size() < 12 && b.find_first_not_of("-0123456789") == std::string::npos)
        codes.push_back(static_cast<std::int32_t>(std::stol(b)));
    }
  for (const std::int32_t b : codes) names.push_back("*N00-" + std::to_string((-static_cast<std::int64_t>(b) + 1) / 2));
  if (sweeptrial) sweeptrial();
  // The journals are read after the rows are listed: a move whose journal is gone by now is
  // over, and one journaled since listed none of the rows its steps made.
  const std::string named = journaltexts();
  if (sweeptrial) sweeptrial();
  for (const std::string& name : names) {
    if (name.size() < 3) continue;
    stagedlist s;
    if (!stagedlist::parse("*N" + name.substr(2), s)) continue;
    bool held = false;
    for (const bool jobrow : {false, true}) {
      s.jobrow = jobrow;
      for (std::int32_t kind = 0; kind <= 9 && !held; ++kind) {
        s.kind = kind;
        const std::string n = newname(s);
        held = named.find(n + "\t") != std::string::npos || named.find(n + "\r") != std::string::npos;
      }
    }
    if (held || stagingruns(s.code)) continue;
    if (!stagedlist::parse("*N" + name.substr(2), s)) continue;
    // No journal names it: a move killed before its journal, or one whose journal is gone
    // without its rows cleared. Both kinds of the name are tried.
    for (const bool jobrow : {false, true}) {
      s.jobrow = jobrow;
      EDBclearstagedlist(s, true);
    }
  }
}

void EDBsweephiddenrows() {
  edbframe frame("EDBsweephiddenrows", "Database Error");
  frame.quietwhenunreachable();
  frame.open();
  if (!frame.connected() || !frame.db()) return;
  platform::db::connection& db = *frame.db();
  std::set<std::string> codes;
  for (const char* sql : {"SELECT DISTINCT releasenumber AS n FROM Barlines WHERE releasenumber LIKE '*D%'",
                          "SELECT DISTINCT Releasenumber AS n FROM Releases WHERE Releasenumber LIKE '*D%'",
                          "SELECT DISTINCT jobnumber AS n FROM Releases WHERE jobnumber LIKE '*D%'",
                          "SELECT DISTINCT Jobnumber AS n FROM Jobs WHERE Jobnumber LIKE '*D%'"}) {
    std::unique_ptr<platform::db::rows> r = db.query(sql);
    while (r && r->next())
      if (const std::string code = store::hiddenrowcode(platform::db::totext(r->field("n"))); !code.empty())
        codes.insert(code);
  }
  if (sweeptrial) sweeptrial();
  // Read after the rows were listed: rows are taken out only after their move's journal is
  // written, so a code listed above whose journal is gone now belongs to a move that is over.
  const std::string named = journaltexts();
  if (sweeptrial) sweeptrial();
  for (const std::string& code : codes) {
    // A journal that names the code may still run, or wait to be put back: its rows stay.
    if (named.find("*D" + code + ":") != std::string::npos) continue;
    if (!db.begin(db.dbms() == "sqlite")) return;
    const std::string like = "*D" + code + ":%";
    const bool ok = db.exec("DELETE FROM Barlines WHERE releasenumber LIKE ?", {like}) &&
                    db.exec("DELETE FROM Releases WHERE Releasenumber LIKE ? OR jobnumber LIKE ?", {like, like}) &&
                    db.exec("DELETE FROM Jobs WHERE Jobnumber LIKE ?", {like});
    if (!ok || !db.commit()) db.rollback();
  }
}

store::edbresult EDBstagelist(const stagedlist& s, const std::vector<barline>& lines, const releaserecord& rel,
                              std::int32_t releaseline, const jobrecord* job, std::int32_t jobline, std::string& why) {
  why.clear();
  EDBsweepstagedrows();
  edbframe frame("EDBstagelist", "Database Error");
  frame.quietwhenunreachable();
  tableinfo barlines, releases, jobs;
  const bool tables = frame.table(barlines, "Barlines") && frame.table(releases, "Releases") && frame.table(jobs, "Jobs");
  if (!tables || !frame.db()) {
    why = "The database could not take the rows of release " + s.release + ".";
    return frame.unreachable() ? store::edbresult::unreachable : store::edbresult::failed;
  }
  platform::db::connection& db = *frame.db();
  if (!db.begin(db.dbms() == "sqlite")) {
    why = db.error();
    return db.lastfailure() == platform::db::failurekind::unreachable ? store::edbresult::unreachable
                                                                      : store::edbresult::failed;
  }
  // Every row or none: a row the database refuses stops the staging, and the move does not run.
  std::string error;
  const auto insert = [&](const tableinfo& table, preparedinsert& in, const editrow& row) {
    if (in.run(db, table.name(), row.columns(), row.values(), false, error, row.layout())) return true;
    if (error.empty()) error = db.error();
    return false;
  };
  bool ok = true;
  {
    preparedinsert in;
    editrow row(barlines);
    for (std::size_t i = 1; ok && i < lines.size(); ++i) {
      if (store::islineblank(lines[i])) continue;
      row.clear();
      row.fixedwalk();
      core::flag failed = 0;
      EDBxrecbarlinefrombarline(row, lines[i], newname(s), failed, s.kind);
      ok = !failed && insert(barlines, in, row);
      if (failed && error.empty()) error = row.error();
    }
  }
  if (ok && s.estimate()) {
    if (!db.exec("INSERT INTO Releases (Releasenumber, jobnumber, line) VALUES (?, ?, 0)", {newname(s), newname(s)})) {
      error = db.error();
      ok = false;
    }
  } else if (ok) {
    // The release row is stored under its own number and then, in the same transaction, put
    // under the staged name: no reader of the release ever meets it.
    preparedinsert in;
    editrow row(releases);
    core::flag failed = 0;
    EDBxrecreleasefromrelline(row, rel, newname(s), releaseline, failed);
    ok = !failed && insert(releases, in, row);
    if (ok && !db.exec("UPDATE Releases SET Releasenumber=? WHERE jobnumber=?", {newname(s), newname(s)})) {
      error = db.error();
      ok = false;
    }
  }
  if (ok && s.jobrow && job) {
    preparedinsert in;
    editrow row(jobs);
    stagedjobrow staged(row, stagedbarest(s));
    core::flag failed = 0;
    EDBxrecjobfromjobline(staged, *job, jobline, failed, s.estimate() ? -1 : 0);
    ok = !failed && insert(jobs, in, row);
  }
  if (!ok || !db.commit()) {
    if (ok) error = db.error();
    const bool lost = db.lastfailure() == platform::db::failurekind::unreachable;
    db.rollback();
    why = "The database did not take the rows of release " + s.release + (error.empty() ? "." : ": " + error);
    return lost ? store::edbresult::unreachable : store::edbresult::failed;
  }
  return store::edbresult::done;
}

void EDBclearstagedlist(const stagedlist& s, bool committed) {
  edbframe frame("EDBclearstagedlist", "Database Error");
  frame.quietwhenunreachable();
  frame.open();
  if (!frame.connected() || !frame.db()) return;
  platform::db::connection& db = *frame.db();
  if (!db.begin(db.dbms() == "sqlite")) return;
  mover mv{db, ""};
  const bool made = mv.any("SELECT id FROM Releases WHERE Releasenumber=?", {markname(s)});
  if (!mv.why.empty() || (made && !committed)) {
    db.rollback();
    return;
  }
  bool ok = true;
  for (const std::string& name : {newname(s), keptname(s), markname(s)}) {
    ok = ok && db.exec("DELETE FROM Barlines WHERE releasenumber=?", {name});
    ok = ok && db.exec("DELETE FROM Releases WHERE Releasenumber=?", {name});
  }
  ok = ok && db.exec("DELETE FROM Jobs WHERE barest=? OR barest=?", {stagedbarest(s), stagedbarest(s) - 1});
  if (!ok || !db.commit()) db.rollback();
}

store::edbresult EDBstagelistrows(const store::stagedlistrows& list, store::rowmove& step, std::string& why) {
  std::string key;
  if (!releasekey(list.path, key, why)) return store::edbresult::failed;
  const stagedlist s = stagedlist::fresh(key, list.job, edbbardetest(), list.withjob);
  // The marker before the rows: a sweep that lists them finds it held.
  (void)platform::makefolders(store::movesfolder());
  if (platform::islink(store::movesfolder().substr(0, store::movesfolder().size() - 1)) ||
      !platform::writeheldfile(stagingmark(s.code), key + "\r\n", stagingsheld()[s.code])) {
    stagingsheld().erase(s.code);
    why = "The rows of release " + key + " cannot be staged: " + store::movesfolder() + " cannot be written.";
    return store::edbresult::failed;
  }
  const store::edbresult r =
      EDBstagelist(s, list.lines, list.rel, list.relline, list.withjob ? &list.jobrec : nullptr, list.jobline, why);
  if (r == store::edbresult::done) step = s.rows();
  else endstaging(s.code);
  return r;
}

void EDBclearstagedrows(const store::rowmove& step, bool committed) {
  if (step.releases.size() != 1) return;
  stagedlist s;
  if (!stagedlist::parse(step.releases[0].first, s)) return;
  s.release = step.releases[0].second;
  s.job = step.newjob;
  EDBclearstagedlist(s, committed);
  endstaging(s.code);
}

}  // namespace store::dbmirror
