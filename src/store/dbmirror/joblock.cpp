// Taking, freeing and testing the jobs lock.
#include "store/dbmirror/joblock.h"

#include <cstdio>

#include "core/numbers.h"
#include "core/text.h"
#include "store/dbmirror/connection.h"

namespace store::dbmirror {
namespace {

const char* const title = "File Conversion Error";

std::string holdertext(const rowset& rs) {
  std::string name, error;
  if (!rs.gettext("name", name, error)) return "";
  return core::trimvariant(name);
}

enum class takeoutcome { taken, heldbyother, failed };

takeoutcome taketry(edbframe& f, const std::string& me, std::string& error) {
  platform::db::connection& db = *f.db();
  if (!db.begin(true)) {
    error = db.error();
    return takeoutcome::failed;
  }
  rowset rs;
  if (!rs.open(db, "SELECT name FROM Filelocks WHERE locktablename = 'Jobs'", {}, error)) {
    db.rollback();
    return takeoutcome::failed;
  }
  bool other = false, own = false;
  for (rs.movefirst(); !rs.eof(); rs.movenext()) (holdertext(rs) == me ? own : other) = true;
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
  const std::string me = edbcleantext(edbusername());
  edbframe f("EDBLocjobmasfilenow", title);
  f.open();
  if (!take) {
    std::int64_t gone = 0;
    return f.exec("DELETE FROM Filelocks WHERE locktablename = 'Jobs' AND name = ?", {me}, &gone);
  }
  if (!f.connected()) return false;
  std::string error;
  // A take that loses the race to another station fails on the unique key (or, without it, on
  // the serializable check); the row that won is then seen and reported as the holder. A failure
  // with no other holder to show for it is tried once more before it is asked about.
  for (int attempt = 0; attempt < 2; ++attempt) {
    error.clear();
    switch (taketry(f, me, error)) {
      case takeoutcome::taken: return true;
      case takeoutcome::heldbyother: return false;
      case takeoutcome::failed: break;
    }
    bool other = false, own = false;
    std::string ignored;
    rowset rs;
    if (rs.open(*f.db(), "SELECT name FROM Filelocks WHERE locktablename = 'Jobs'", {}, ignored)) {
      for (rs.movefirst(); !rs.eof(); rs.movenext()) (holdertext(rs) == me ? own : other) = true;
      if (other) return false;
      if (own) return true;
    }
  }
  f.fail(error);
  return false;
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
