#pragma once
// The mirror's switches, list codes, user name and connection, and the frame every table
// routine follows: its own connection for the call, bound statements, the Yes/No error
// question ("Error during <routine>. Continue anyway? ", No the default) and, while a list is
// written, one transaction that No rolls back.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "store/dbmirror/rowset.h"
#include "platform/state.h"

namespace store::dbmirror {

// The mirror is on: line 468 "EDBUSING" and not the one-time create of line 469.
bool isedbon();
// List codes of the current program mode: bardetest 0 barlisting, 1 detailing, 2 estimating
// (estimating wins); barest 2 in estimating mode, else 0.
std::int32_t edbbardetest();
std::int32_t edbbarest();
// The user the mirror files preferences and jobs-lock rows under (settings::ps.edbsetupprefname,
// set by installdbmirror to this workstation's name).
std::string edbusername();

// The classic built-in text for a local SQL Server Express instance. No such server is reached
// from this platform, so a missing or blank EDBconnectstring.txt selects the embedded SQLite
// database instead.
extern const char* const edbbuiltinconnectiontext;
// "SQLite;" and the embedded database in the data folder: <data drive>\TRILK97\DATA\TRILK97EDB.sqlite.
std::string edbembeddedconnectiontext();
// The first line of EDBconnectstring.txt in the system misc folder, without blanks and NULs
// at its ends; the embedded default when the file is missing, unreadable or its line blank.
std::string edbconnectionstring();
// Reads a connection text: "SQLite;<path>", "PostgreSQL;host=.. port=.. dbname=.. user=..
// sslmode=.." (pairs apart by blanks or ";"; a password there is ignored: the server's own
// password file supplies it), "ODBC;<ODBC connection string>"; a text without one of these
// prefixes is taken as an ODBC connection string. False with `error` on a text it cannot use.
bool edbparseconnectiontext(const std::string& text, platform::db::target& where, std::string& error);
// The text with the value of every password key ("password", "pwd") shown as "****".
std::string edbmaskedconnectiontext(const std::string& text);
// True when the text names a password.
bool edbtextholdspassword(const std::string& text);
// Opens a new connection by the connection text, showing the connection trace once per run
// while DEBUGEDB is on. The embedded database (and any SQLite file named) gets its missing
// tables created. Null with `error` on failure; nothing is shown.
std::unique_ptr<platform::db::connection> edbopenconnection(std::string& error);
// Forgets that the trace was shown and which databases were set up (tests).
void resetedbconnectionstate();
inline const int edbconnectionstatereset = platform::registerstatereset(&resetedbconnectionstate);

// What a routine says when the database could not be reached: the reason, with OK alone, under
// a title that says so (not the routine's conversion-error title: nothing was converted).
void edbsayunreachable(const std::string& description);
// How many times a routine is run when other stations' transactions keep conflicting with it,
// and the pause before the next run (a little longer each time, never the same for two
// stations).
inline constexpr int edbattempts = 8;
void edbbackoff(int attempt);

// The error question of a table routine: the description, CR LF, "Error during " + routine +
// ". Continue anyway? ", Yes/No with No the default, no icon, under the title. True for Yes.
bool edbaskcontinue(const std::string& description, const std::string& routine, const std::string& title);

// One call of one table routine. Each step returns true when it worked; a failed step asks
// the question, and after No stopped() holds and the routine returns at once (its open
// transaction is rolled back when the frame goes). A connection that failed to open makes
// every step fail and ask in turn.
class edbframe {
 public:
  edbframe(std::string routine, std::string title);
  ~edbframe();
  edbframe(const edbframe&) = delete;
  edbframe& operator=(const edbframe&) = delete;

  // Opens the routine's own connection (a failure waits for the first step).
  void open();
  platform::db::connection* db() { return db_.get(); }
  const std::string& routine() const { return routine_; }
  const std::string& title() const { return title_; }
  // The routine must return now: No was answered, the database could not be reached, or a
  // conflict with another station's transaction is to be tried again (retry()).
  bool stopped() const { return stopped_ || retry_; }
  // The database could not be reached or stopped answering (a failed open, a lost connection,
  // a call past its bound or cancelled): that is said in words, never asked about, and the
  // routine stops. A routine whose caller says it (with what became of the list) is quiet.
  bool unreachable() const { return unreachable_; }
  void quietwhenunreachable() { quiet_ = true; }
  // While retries are allowed, a serialization failure or deadlock ends the attempt without a
  // question and retry() holds: the routine runs again on a new frame.
  void allowretry(bool allowed) { retryallowed_ = allowed; }
  bool retry() const { return retry_; }
  // Holds a lock on the name until the transaction ends (another station's save of the same
  // rows waits its turn).
  bool lockname(std::string_view name);
  // True when the connection is open; otherwise asks about the failed open (as any step would).
  bool connected() { return ready(); }

  // Asks about a failure the routine found itself. True: go on; false: stop (stopped() holds).
  bool fail(const std::string& description);

  bool exec(std::string_view sql, const std::vector<value>& params = {}, std::int64_t* affected = nullptr);
  bool select(rowset& out, std::string_view sql, const std::vector<value>& params = {});
  bool table(tableinfo& out, std::string_view name);
  // One transaction for the call (serializable where the engine offers it). commit() ends it;
  // a frame that goes without commit rolls it back.
  bool begin(bool serializable = false);
  // A transaction that writes a list: on an engine without named locks (SQLite) it holds the
  // write lock from its start, so what is read under lockname() cannot change before the write.
  bool beginwrite();
  bool commit();
  void rollback();
  bool intransaction() const { return intx_; }
  // Whether a statement the database refuses spoils the open transaction (servers do, SQLite
  // does not): the writers then guard each row with a savepoint.
  bool rowsneedguard() const;

 private:
  bool ready();
  std::string routine_, title_;
  std::unique_ptr<platform::db::connection> db_;
  std::string openerror_;
  bool opened_ = false, stopped_ = false, intx_ = false;
  bool unreachable_ = false, quiet_ = false, retryallowed_ = false, retry_ = false, openunreachable_ = false;
  bool failas(const std::string& description, platform::db::failurekind kind);
};

}  // namespace store::dbmirror
