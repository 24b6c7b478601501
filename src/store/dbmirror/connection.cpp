// The connection text, opening a connection with its trace, and the frame of the table
// routines.
#include "store/dbmirror/connection.h"

#include <sys/stat.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <random>
#include <thread>

#include "core/clock.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "settings/parms.h"
#include "store/dbmirror/schema.h"

namespace store::dbmirror {
namespace {

bool traceshown = false;

// What this run found of the program's tables in its database: not looked at yet, present (or
// made), missing and not to be made by this login, or not looked at because the database could
// not be reached.
enum class tables { unknown, ready, missing, unreached };
tables tablesstate = tables::unknown;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool startsnocase(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == lower(prefix);
}

bool ispasswordkey(const std::string& key) {
  const std::string k = lower(core::trimvariant(key));
  return k == "password" || k == "pwd";
}

std::string connectfilepath() { return settings::gs.miscfolder + "EDBconnectstring.txt"; }

// The connection file can be read by other users of this machine.
bool readablebyothers(const std::string& winpath) {
  bool ok = true;
  const std::string host = platform::hostpath(winpath, &ok);
  struct stat st {};
  if (!ok || ::stat(host.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IROTH) != 0;
}

}  // namespace

const char* const edbbuiltinconnectiontext =
    "ODBC;Data Source='.\\SQLExpress'; Initial Catalog=; Integrated Security=true;";

bool isedbon() {
  if (!settings::isedbon()) return false;
  if (tablesstate == tables::unknown) {
    // The first question opens a connection, which looks at the tables (and makes them).
    std::string ignored;
    (void)edbopenconnection(ignored);
  }
  return tablesstate != tables::missing;
}

std::int32_t edbbardetest() {
  if (settings::gs.isestimatingmode) return 2;
  if (settings::gs.isdetailingmode) return 1;
  return 0;
}

std::int32_t edbbarest() { return settings::gs.isestimatingmode ? 2 : 0; }

std::string edbusername() { return settings::ps.edbsetupprefname; }

std::string edbembeddedconnectiontext() {
  return "SQLite;" + core::trimvariant(settings::gs.datadrive) + "\\TRILK97\\DATA\\TRILK97EDB.sqlite";
}

std::string edbconnectionstring() {
  const std::string path = connectfilepath();
  std::string text;
  if (platform::fileexists(path)) {
    std::vector<std::string> lines;
    if (platform::readlines(path, lines) && !lines.empty()) text = core::trimvariant(lines[0]);
  }
  if (core::isblanktext(text)) return edbembeddedconnectiontext();
  return text;
}

bool edbtextholdspassword(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t eq = text.find('=', start);
    if (eq == std::string::npos) break;
    std::size_t keystart = text.find_last_of("; ", eq == 0 ? 0 : eq - 1);
    keystart = keystart == std::string::npos || keystart < start ? start : keystart + 1;
    if (ispasswordkey(text.substr(keystart, eq - keystart))) return true;
    start = eq + 1;
  }
  return false;
}

std::string edbmaskedconnectiontext(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t eq = text.find('=', i);
    if (eq == std::string::npos) {
      out += text.substr(i);
      break;
    }
    // The key is the word just before "=".
    std::size_t keystart = eq;
    while (keystart > i && text[keystart - 1] != ';' && text[keystart - 1] != ' ') --keystart;
    out += text.substr(i, eq + 1 - i);
    std::size_t valueend = eq + 1;
    if (valueend < text.size() && text[valueend] == '{') {
      valueend = text.find('}', valueend);
      valueend = valueend == std::string::npos ? text.size() : valueend + 1;
    } else {
      while (valueend < text.size() && text[valueend] != ';' && text[valueend] != ' ') ++valueend;
    }
    out += ispasswordkey(text.substr(keystart, eq - keystart)) ? std::string("****")
                                                                : text.substr(eq + 1, valueend - eq - 1);
    i = valueend;
  }
  return out;
}

bool edbparseconnectiontext(const std::string& text, platform::db::target& where, std::string& error) {
  where = platform::db::target{};
  const std::string t = core::trimvariant(text);
  if (startsnocase(t, "SQLite;")) {
    where.kind = platform::db::target::sqlite;
    where.path = core::trimvariant(t.substr(7));
    if (where.path.empty()) {
      error = "The connection text names no SQLite database file";
      return false;
    }
    return true;
  }
  if (startsnocase(t, "PostgreSQL;")) {
    where.kind = platform::db::target::postgresql;
    std::string rest = t.substr(11);
    for (char& c : rest)
      if (c == ';') c = ' ';
    std::size_t i = 0;
    while (i < rest.size()) {
      while (i < rest.size() && rest[i] == ' ') ++i;
      std::size_t end = rest.find(' ', i);
      if (end == std::string::npos) end = rest.size();
      const std::string pair = rest.substr(i, end - i);
      i = end;
      if (pair.empty()) continue;
      const std::size_t eq = pair.find('=');
      if (eq == std::string::npos) {
        error = "Not a key=value pair in the connection text: " + pair;
        return false;
      }
      const std::string key = lower(pair.substr(0, eq)), val = pair.substr(eq + 1);
      if (key == "host" || key == "hostaddr" || key == "server") where.host = val;
      else if (key == "port") {
        int p = 0;
        for (char c : val) {
          if (c < '0' || c > '9' || p > 65535) {
            error = "Not a port number in the connection text: " + val;
            return false;
          }
          p = p * 10 + (c - '0');
        }
        if (p < 1 || p > 65535) {
          error = "Not a port number in the connection text: " + val;
          return false;
        }
        where.port = p;
      } else if (key == "dbname" || key == "database") where.dbname = val;
      else if (key == "user" || key == "uid") where.user = val;
      else if (key == "sslmode") where.sslmode = val;
      // A password is never taken from this file: the server's password file holds it.
      else if (!ispasswordkey(key)) {
        error = "Unknown key in the connection text: " + pair.substr(0, eq);
        return false;
      }
    }
    if (where.dbname.empty()) {
      error = "The connection text names no database (dbname=)";
      return false;
    }
    return true;
  }
  where.kind = platform::db::target::odbc;
  where.odbcstring = startsnocase(t, "ODBC;") ? t.substr(5) : t;
  return true;
}

namespace {

// A database starts empty (the embedded one, a new server database): the program's tables are
// made on first use. Where this login may not make them, the user hears once which are missing
// and how to make them, and the run keeps its lists in the files (isedbon() no longer holds), so
// no save asks about a table that is not there.
void preparetables(platform::db::connection& db, const std::string& text) {
  std::string why;
  if (createschema(db, why)) {
    tablesstate = tables::ready;
    return;
  }
  const std::vector<std::string> missing = missingtables(db);
  // Every table there, an index not: the tables work without it.
  tablesstate = missing.empty() ? tables::ready : tables::missing;
  if (missing.empty()) return;
  std::string names, statements;
  for (std::size_t i = 0; i < missing.size(); ++i) {
    names += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + missing[i];
    for (const std::string& sql : createstatements(*schematable(missing[i]), db.dbms())) statements += sql + ";\r\n";
  }
  const std::string file = settings::gs.miscfolder + "EDBcreatetables.sql";
  const bool written = platform::writeall(file, statements).ok;
  platform::msgbox(
      "The database " + edbmaskedconnectiontext(text) + " lacks the program's table" + (missing.size() == 1 ? " " : "s ") +
          names + ", and this login may not make " + (missing.size() == 1 ? "it" : "them") + " (" + why +
          ").\r\n\r\nUntil the program is started again after they are made, job, release and bar list data is kept "
          "in the files only and the database is not used.\r\n\r\n" +
          (written ? "The statements that make them are in " + file + ": a login that may create tables runs them there."
                   : "A login that may create tables makes them with these statements:\r\n\r\n" + statements),
      platform::okonly + platform::exclamation, "Database Tables Missing");
}

// The embedded SQLite file on a data drive several workstations share: said once for this
// workstation (its marker in the system folder), since a file database on a shared drive serves
// one workstation at a time and the way to a server is the connection file.
bool onestationnoticedone = false;

void sayembeddedononestation(const std::string& text) {
  if (onestationnoticedone || !settings::gs.ismultiuser || text != edbembeddedconnectiontext()) return;
  onestationnoticedone = true;
  const std::string marker = settings::gs.systemfolder + "EDBonestation.txt";
  if (platform::fileexists(marker)) return;
  const std::string file = core::trimvariant(settings::gs.datadrive) + "\\TRILK97\\DATA\\TRILK97EDB.sqlite";
  platform::msgbox("The database mirror keeps its data in the SQLite file " + file +
                       " on the data drive, since EDBconnectstring.txt names no database server.\r\n\r\n"
                       "That file serves one workstation. With several workstations on this data drive (multi-user "
                       "locks, Setup Preferences line 73), write the connection text of a database server into " +
                       connectfilepath() + ".\r\n\r\nThis is said once on this workstation.",
                   platform::okonly + platform::exclamation, "Database For One Workstation");
  // Said once: a marker that cannot be written says it again at the next start, no worse.
  (void)platform::writeall(marker, core::formatnow("%Y-%m-%d %H:%M:%S") + "\r\n");
}

}  // namespace

std::unique_ptr<platform::db::connection> edbopenconnection(std::string& error) {
  const std::string text = edbconnectionstring();
  sayembeddedononestation(text);
  if (settings::gs.isdebugedb && !traceshown) {
    traceshown = true;
    std::string trace = "connect string is " + edbmaskedconnectiontext(text);
    const std::string path = connectfilepath();
    if (edbtextholdspassword(text) && platform::fileexists(path) && readablebyothers(path))
      trace += "\r\n\r\nWarning: " + path +
               " holds a password and can be read by other users of this computer. Keep the password in the "
               "database server's own password file instead.";
    platform::msgbox(trace, platform::okonly, "");
  }
  platform::db::target where;
  if (!edbparseconnectiontext(text, where, error)) {
    if (tablesstate == tables::unknown) tablesstate = tables::unreached;
    return nullptr;
  }
  // The embedded file's folder on a new data drive is made before the first open, which may come
  // before the start lays down the data folders: the database is there from the first start.
  if (text == edbembeddedconnectiontext()) {
    const std::string drive = core::trimvariant(settings::gs.datadrive);
    if (platform::folderexists(drive + "\\") && !platform::folderexists(drive + "\\TRILK97\\DATA"))
      (void)platform::makefolders(drive + "\\TRILK97\\DATA");
  }
  std::unique_ptr<platform::db::connection> db = platform::db::open(where, error);
  if (!db) {
    if (tablesstate == tables::unknown) tablesstate = tables::unreached;
  } else if (tablesstate == tables::unknown || tablesstate == tables::unreached) {
    preparetables(*db, text);
  }
  return db;
}

void resetedbconnectionstate() {
  traceshown = false;
  onestationnoticedone = false;
  tablesstate = tables::unknown;
}

bool edbaskcontinue(const std::string& description, const std::string& routine, const std::string& title) {
  // Under a save lock nobody may be kept waiting for the answer (every other workstation's save
  // of that file waits with it): the question takes its default, No, and what happened is told
  // once the lock is given back.
  if (platform::savelocksheld() > 0) {
    platform::msgbox(description + "\r\n" + "Error during " + routine + ". It was stopped.",
                     platform::okonly + platform::exclamation, title);
    return false;
  }
  const std::string prompt = description + "\r\n" + "Error during " + routine + ". Continue anyway? ";
  return platform::msgbox(prompt, platform::yesno + platform::defaultbutton2, title) == platform::resyes;
}

edbframe::edbframe(std::string routine, std::string title) : routine_(std::move(routine)), title_(std::move(title)) {}

edbframe::~edbframe() {
  if (intx_ && db_) db_->rollback();
}

void edbframe::open() {
  opened_ = true;
  db_ = edbopenconnection(openerror_);
  if (!db_ && openerror_.empty()) openerror_ = "The database connection could not be opened";
  // A connection text the program cannot read is no server out of reach: that is asked about.
  platform::db::target where;
  std::string ignored;
  openunreachable_ = !db_ && edbparseconnectiontext(edbconnectionstring(), where, ignored);
}

void edbsayunreachable(const std::string& description) {
  platform::msgbox("The database could not be reached: " + description, platform::okonly + platform::exclamation,
                   "Database Not Reached");
}

void edbbackoff(int attempt) {
  static std::minstd_rand random(static_cast<unsigned>(::getpid()) ^
                                 static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const int ms = 10 * (attempt + 1) + static_cast<int>(random() % 40);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool edbframe::fail(const std::string& description) {
  using platform::db::failurekind;
  return failas(description, db_ ? db_->lastfailure() : openunreachable_ ? failurekind::unreachable : failurekind::other);
}

bool edbframe::failas(const std::string& description, platform::db::failurekind kind) {
  if (stopped_ || retry_) return false;
  if (kind == platform::db::failurekind::retry && retryallowed_) {
    retry_ = true;
    return false;
  }
  if (kind == platform::db::failurekind::unreachable) {
    unreachable_ = stopped_ = true;
    if (!quiet_) edbsayunreachable(description);
    return false;
  }
  if (edbaskcontinue(description, routine_, title_)) return true;
  stopped_ = true;
  return false;
}

bool edbframe::lockname(std::string_view name) {
  if (!ready()) return false;
  if (db_->lockname(name)) return true;
  fail(db_->error());
  return false;
}

bool edbframe::ready() {
  if (stopped_ || retry_) return false;
  if (!opened_) open();
  if (db_) return true;
  fail(openerror_);
  return false;
}

bool edbframe::exec(std::string_view sql, const std::vector<value>& params, std::int64_t* affected) {
  if (!ready()) return false;
  if (db_->exec(sql, params, affected)) return true;
  fail(db_->error());
  return false;
}

bool edbframe::select(rowset& out, std::string_view sql, const std::vector<value>& params) {
  if (!ready()) return false;
  std::string error;
  if (out.open(*db_, sql, params, error)) return true;
  fail(error);
  return false;
}

bool edbframe::table(tableinfo& out, std::string_view name) {
  if (!ready()) return false;
  std::string error;
  if (out.load(*db_, name, error)) return true;
  fail(error);
  return false;
}

bool edbframe::begin(bool serializable) {
  if (!ready()) return false;
  if (db_->begin(serializable)) {
    intx_ = true;
    return true;
  }
  fail(db_->error());
  return false;
}

bool edbframe::beginwrite() { return ready() && begin(db_->dbms() == "sqlite"); }

bool edbframe::commit() {
  if (!intx_) return true;
  if (!ready()) return false;
  intx_ = false;
  if (db_->commit()) return true;
  const std::string why = db_->error();
  const platform::db::failurekind kind = db_->lastfailure();
  db_->rollback();
  failas(why, kind);
  return false;
}

void edbframe::rollback() {
  if (intx_ && db_) db_->rollback();
  intx_ = false;
}

bool edbframe::rowsneedguard() const { return db_ && db_->dbms() != "sqlite"; }

}  // namespace store::dbmirror
