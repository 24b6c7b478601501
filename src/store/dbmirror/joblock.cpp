// Taking, freeing and testing the jobs lock.
#include "store/dbmirror/joblock.h"

#include <cstdio>

#include "core/numbers.h"
#include "core/text.h"
#include "platform/state.h"
#include "store/dbmirror/connection.h"

namespace store::dbmirror {
namespace {

const char* const title = "File Conversion Error";

std::string holdertext(const rowset& rs) {
  std::string name, error;
  if (!rs.gettext("name", name, error)) return "";
  return core::trimvariant(name);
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

// Reads the lock's rows: whether another station or this one holds it (the other's name and
// time kept for the refusal).
bool readholders(platform::db::connection& db, const std::string& me, bool& other, bool& own, std::string& error) {
  rowset rs;
  other = own = false;
  if (!rs.open(db, "SELECT name, datetimelockset FROM Filelocks WHERE locktablename = 'Jobs' ORDER BY datetimelockset",
               {}, error))
    return false;
  for (rs.movefirst(); !rs.eof(); rs.movenext()) {
    const std::string name = holdertext(rs);
    if (name == me) {
      own = true;
    } else if (!other) {
      other = true;
      lastrefusal = {true, name, sincetext(rs)};
    }
  }
  return true;
}

enum class takeoutcome { taken, heldbyother, failed };

takeoutcome taketry(edbframe& f, const std::string& me, std::string& error) {
  platform::db::connection& db = *f.db();
  if (!db.begin(true)) {
    error = db.error();
    return takeoutcome::failed;
  }
  bool other = false, own = false;
  if (!readholders(db, me, other, own, error)) {
    db.rollback();
    return takeoutcome::failed;
  }
  if (other) {
    db.rollback();
    return takeoutcome::heldbyother;
  }
  if (!own &&
      !db.exec("INSERT INTO Filelocks (name, locktablename, locktablenamerelno, locksetbyprocess, datetimelockset) "
               "VALUES (?, 'Jobs', '', '', ?)",
               {me, platform::db::datetime::now()})) {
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
    std::int64_t gone = 0;
    return f.exec("DELETE FROM Filelocks WHERE locktablename = 'Jobs' AND name = ?", {me}, &gone);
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

bool EDBLocjobmasfileis(std::string& holder, std::string& since) {
  holder.clear();
  since.clear();
  if (!isedbon()) return false;
  edbframe f("EDBLocjobmasfileis", title);
  f.open();
  rowset rs;
  // The earliest row is the holder.
  if (!f.select(rs, "SELECT name, datetimelockset FROM Filelocks WHERE locktablename = 'Jobs' "
                    "ORDER BY datetimelockset"))
    return false;
  if (rs.empty()) return false;
  rs.movefirst();
  std::string error;
  std::string name;
  if (rs.gettext("name", name, error)) {
    holder = core::trimvariant(name);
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

}  // namespace store::dbmirror
