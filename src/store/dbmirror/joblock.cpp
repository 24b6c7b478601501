// Taking, freeing and testing the jobs lock.
#include "store/dbmirror/joblock.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"
#include "platform/state.h"
#include "store/dbmirror/connection.h"
#include "store/permissions.h"

namespace store::dbmirror {
namespace {

const char* const title = "File Conversion Error";

std::string holdertext(const rowset& rs) {
  std::string name, error;
  if (!rs.gettext("name", name, error)) return "";
  return core::trimvariant(name);
}

// The process a row names ("process N, start T"), "" for a row of an older program.
std::string processtext(const rowset& rs) {
  std::string process, error;
  if (!rs.gettext("locksetbyprocess", process, error)) return "";
  return core::trimvariant(process);
}

// The holder as a lock file names it: the name, and the process where the row names one.
std::string fullholder(const std::string& name, const std::string& process) {
  return process.empty() ? name : name + " (" + process + ")";
}

std::string sincetext(const rowset& rs) {
  platform::db::datetime when;
  std::string error;
  if (!rs.getdatetime("datetimelockset", when, error)) return "";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", when.month, when.day, when.year, when.hour,
                when.minute, when.second);
  return core::longdatetimetext(buf);
}

// The holder a take was refused for, as the table showed it then: the lock may be gone by the
// time the caller asks who held it.
struct refusal {
  bool pending = false;
  std::string holder, since;
} lastrefusal;

void forgetrefusal() { lastrefusal = {}; }
const int refusalreset = platform::registerstatereset(&forgetrefusal);

// Reads the lock's rows: whether another station or another copy running on this one holds it
// (its name and time kept for the refusal), whether this copy does (or an older program of this
// station, which named no process), and the rows a copy of this station left when it ended.
bool readholders(platform::db::connection& db, const std::string& me, bool& other, bool& own,
                 std::vector<std::int32_t>& dead, std::string& error) {
  rowset rs;
  other = own = false;
  dead.clear();
  if (!rs.open(db,
               "SELECT id, name, locksetbyprocess, datetimelockset FROM Filelocks WHERE locktablename = 'Jobs' "
               "ORDER BY datetimelockset",
               {}, error))
    return false;
  const std::string mine = store::thisprocess();
  for (rs.movefirst(); !rs.eof(); rs.movenext()) {
    const std::string name = holdertext(rs);
    const std::string process = processtext(rs);
    if (name == me && (process.empty() || process == mine)) {
      own = true;
    } else if (name == me && !store::processmayrun(process)) {
      std::int32_t id = 0;
      std::string ignored;
      if (rs.getint32("id", id, ignored)) dead.push_back(id);
    } else if (!other) {
      other = true;
      lastrefusal = {true, fullholder(name, process), sincetext(rs)};
    }
  }
  return true;
}

bool readholders(platform::db::connection& db, const std::string& me, bool& other, bool& own, std::string& error) {
  std::vector<std::int32_t> dead;
  return readholders(db, me, other, own, dead, error);
}

enum class takeoutcome { taken, heldbyother, failed };

takeoutcome taketry(edbframe& f, const std::string& me, std::string& error) {
  platform::db::connection& db = *f.db();
  if (!db.begin(true)) {
    error = db.error();
    return takeoutcome::failed;
  }
  bool other = false, own = false;
  std::vector<std::int32_t> dead;
  if (!readholders(db, me, other, own, dead, error)) {
    db.rollback();
    return takeoutcome::failed;
  }
  if (other) {
    db.rollback();
    return takeoutcome::heldbyother;
  }
  // A row a copy of this station left when it ended holds nobody: it goes, in the same
  // transaction that takes the lock.
  for (const std::int32_t id : dead)
    if (!db.exec("DELETE FROM Filelocks WHERE id = ?", {id})) {
      error = db.error();
      db.rollback();
      return takeoutcome::failed;
    }
  if (!own &&
      !db.exec("INSERT INTO Filelocks (name, locktablename, locktablenamerelno, locksetbyprocess, datetimelockset) "
               "VALUES (?, 'Jobs', '', ?, ?)",
               {me, store::thisprocess(), platform::db::datetime::now()})) {
    error = db.error();
    db.rollback();
    return takeoutcome::failed;
  }
  if (!db.commit()) {
    error = db.error();
    db.rollback();
    return takeoutcome::failed;
  }
  return takeoutcome::taken;
}

}  // namespace

bool EDBLocjobmasfilenow(bool take) {
  if (!isedbon()) return false;
  lastrefusal = {};
  const std::string me = edbcleantext(edbusername());
  edbframe f("EDBLocjobmasfilenow", title);
  f.open();
  if (!take) {
    // Only this copy's rows (or an older program's of this station): another copy running on
    // this station keeps its lock.
    std::int64_t gone = 0;
    return f.exec("DELETE FROM Filelocks WHERE locktablename = 'Jobs' AND name = ? AND "
                  "(locksetbyprocess = ? OR locksetbyprocess = '' OR locksetbyprocess IS NULL)",
                  {me, store::thisprocess()}, &gone);
  }
  if (!f.connected()) return false;
  std::string error;
  platform::db::failurekind kind = platform::db::failurekind::none;
  // A take that loses the race to another station fails on the unique key (or on the
  // serializable check); the row that won is then seen and named as the holder. A failure with
  // no holder to show for it (the other station let go meanwhile) is tried again, a few times,
  // before it is asked about.
  for (int attempt = 0; attempt < edbattempts; ++attempt) {
    error.clear();
    switch (taketry(f, me, error)) {
      case takeoutcome::taken: return true;
      case takeoutcome::heldbyother: return false;
      case takeoutcome::failed: break;
    }
    kind = f.db()->lastfailure();
    if (kind == platform::db::failurekind::unreachable) break;
    bool other = false, own = false;
    std::string ignored;
    if (readholders(*f.db(), me, other, own, ignored)) {
      if (other) return false;
      if (own) return true;
    }
    edbbackoff(attempt);
  }
  f.fail(error);
  return false;
}

bool EDBlastrefusal(std::string& holder, std::string& since) {
  if (!lastrefusal.pending) return false;
  holder = lastrefusal.holder;
  since = lastrefusal.since;
  lastrefusal = {};
  return true;
}

namespace {

bool jobfilelockis(std::string& holder, std::string& since, bool withprocess) {
  holder.clear();
  since.clear();
  if (!isedbon()) return false;
  edbframe f("EDBLocjobmasfileis", title);
  f.open();
  rowset rs;
  // The earliest row is the holder.
  if (!f.select(rs, "SELECT name, locksetbyprocess, datetimelockset FROM Filelocks WHERE locktablename = 'Jobs' "
                    "ORDER BY datetimelockset"))
    return false;
  if (rs.empty()) return false;
  rs.movefirst();
  std::string error;
  std::string name;
  if (rs.gettext("name", name, error)) {
    holder = core::trimvariant(name);
    if (withprocess) holder = fullholder(holder, processtext(rs));
  } else if (!f.fail(error)) {
    return true;
  }
  platform::db::datetime when;
  if (rs.getdatetime("datetimelockset", when, error)) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", when.month, when.day, when.year, when.hour,
                  when.minute, when.second);
    since = core::longdatetimetext(buf);
  } else {
    f.fail(error);
  }
  return true;
}

}  // namespace

bool EDBLocjobmasfileis(std::string& holder, std::string& since) { return jobfilelockis(holder, since, false); }

bool EDBjobfilelockholder(std::string& holder, std::string& since) { return jobfilelockis(holder, since, true); }

bool EDBclearjobfilelock(const std::string& holder) {
  if (!isedbon()) return false;
  // The holder text split back into the row's name and process.
  std::string name = holder, process;
  if (const std::size_t at = holder.rfind(" (process "); at != std::string::npos && holder.back() == ')') {
    name = holder.substr(0, at);
    process = holder.substr(at + 2, holder.size() - at - 3);
  }
  edbframe f("EDBclearjobfilelock", title);
  f.open();
  std::int64_t gone = 0;
  if (process.empty())
    return f.exec("DELETE FROM Filelocks WHERE locktablename = 'Jobs' AND name = ? AND "
                  "(locksetbyprocess = '' OR locksetbyprocess IS NULL)",
                  {name}, &gone);
  return f.exec("DELETE FROM Filelocks WHERE locktablename = 'Jobs' AND name = ? AND locksetbyprocess = ?",
                {name, process}, &gone);
}

}  // namespace store::dbmirror
