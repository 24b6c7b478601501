// PostgreSQL through libpq: statements with their values as parameters, each call bounded.
#include "platform/pgdatabase.h"

#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dialogs.h"
#include "platform/text.h"

namespace platform::db {

namespace {

using steady = std::chrono::steady_clock;

// Stands in for a NUL byte, which a PostgreSQL text cannot hold. pgtext puts it in and pgbytes
// takes it out again, so both must use this same symbol.
const char* const nulsymbol = "\xE2\x90\x80";  // U+2400 in UTF-8

// The search goes on after the text just put in, so a replacement that contains from is not
// replaced again. from must not be empty: it would be found at every position and the loop would
// not end.
std::string replaceall(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Takes libpq's own texts, whose messages end in a newline; null counts as empty. The result is in
// the program's code page, through pgbytes.
std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return pgbytes(s);
}

// "?" placeholders become "$1", "$2"... outside quoted texts and names.
std::string numbered(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int n = 0;
  char quote = 0;
  for (char c : sql) {
    if (quote) {
      // A doubled quote inside a text needs no case of its own: in 'it''s ?' the second quote ends
      // the text and the third opens it again, so the "?" stays as it is.
      if (c == quote) quote = 0;
      out += c;
    } else if (c == '\'' || c == '"') {
      quote = c;
      out += c;
    } else if (c == '?') {
      // The numbers follow the order of the placeholders, so values[0] goes to $1: "a = ? AND b =
      // '?' AND c = ?" becomes "a = $1 AND b = '?' AND c = $2".
      out += '$' + std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

// Turns a lock's name into the 64-bit key that lockname needs. Programs that are to exclude each
// other must compute the same key, so a change here stops them from seeing each other's locks. Two
// names that happen to share a key merely wait for one another.
std::int64_t namehash(std::string_view name) {
  std::uint64_t h = 1469598103934665603ULL;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return static_cast<std::int64_t>(h);
}

// The values of one run in libpq's text form. Texts go untyped so the server takes each as
// the type its place asks for; numbers keep their own type outside prepared statements.
struct params {
  std::vector<std::string> texts;
  std::vector<const char*> pointers;
  std::vector<Oid> types;

  params(const std::vector<value>& values, bool typed) {
    // Sized once before the loop: pointers holds addresses inside texts, and a later growth of
    // texts would leave them dangling. For the same reason a params object is used where it was
    // made and not copied.
    texts.resize(values.size());
    pointers.resize(values.size(), nullptr);
    types.resize(values.size(), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const value& v = values[i];
      bool isnullvalue = false;
      Oid type = 0;
      char buf[64];
      if (std::holds_alternative<null>(v)) {
        // The pointer stays null, which libpq sends as SQL NULL. An empty string gets a pointer to
        // "" below, so the two stay different in the database.
        isnullvalue = true;
      } else if (const auto* s = std::get_if<std::string>(&v)) {
        texts[i] = pgtext(*s);
      } else if (const auto* a = std::get_if<std::int16_t>(&v)) {
        texts[i] = std::to_string(*a), type = 21;
      } else if (const auto* b = std::get_if<std::int32_t>(&v)) {
        texts[i] = std::to_string(*b), type = 23;
      } else if (const auto* c = std::get_if<std::int64_t>(&v)) {
        texts[i] = std::to_string(*c), type = 20;
      } else if (const auto* f = std::get_if<float>(&v)) {
        // Nine significant digits bring a float back exactly, and the 17 below do the same for a
        // double; fewer could change the value on its way through text.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
        texts[i] = buf, type = 700;
      } else if (const auto* d = std::get_if<double>(&v)) {
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        texts[i] = buf, type = 701;
      } else if (std::holds_alternative<fixed4>(v)) {
        texts[i] = totext(v), type = 1700;
      } else {
        texts[i] = totext(v), type = 1114;
      }
      if (!isnullvalue) pointers[i] = texts[i].c_str();
      // Type 0 leaves the choice to the server. Prepared runs pass typed as false because their
      // parameter types were settled when the statement was prepared.
      types[i] = typed ? type : 0;
    }
  }
  int count() const { return static_cast<int>(texts.size()); }
};

// Three fields are enough, so a plain date is taken and the time keeps what d held before. Reading
// ends at the whole seconds: "2024-03-05 14:07:09.25" gives 14:07:09. A text such as "infinity"
// yields no field and is refused.
bool parsedatetime(const char* s, datetime& d) {
  return std::sscanf(s, "%d-%d-%d %d:%d:%d", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second) >= 3;
}

// Picks the C++ type by the column's type number as PQftype reports it. A boolean becomes 1 or 0,
// and 16-bit and 32-bit integers both come back as int32, so a value written as int16 is not read
// back as one.
value cellvalue(const PGresult* r, int row, int col) {
  if (PQgetisnull(r, row, col)) return null{};
  const char* s = PQgetvalue(r, row, col);
  switch (PQftype(r, col)) {
    case 16: return static_cast<std::int32_t>(s[0] == 't' ? 1 : 0);
    case 21:
    case 23: return static_cast<std::int32_t>(std::strtol(s, nullptr, 10));
    case 20:
    case 26: return static_cast<std::int64_t>(std::strtoll(s, nullptr, 10));
    case 700:
    case 701: return std::strtod(s, nullptr);
    case 1700: return std::string(s);  // exact decimal text
    case 1082:
    case 1114:
    case 1184: {
      datetime d;
      if (parsedatetime(s, d)) return d;
      // A date the scan cannot take apart is handed over as the server wrote it, rather than lost
      // as a null.
      return std::string(s);
    }
    // The length comes from libpq, and the text goes back to the program's code page with its NUL
    // bytes restored.
    default: return pgbytes(std::string(s, static_cast<std::size_t>(PQgetlength(r, row, col))));
  }
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Owns the PGresult and frees it at the end. The whole answer is already in memory, so reading
// rows needs no connection and goes on working after the connection is closed.
class pgrows : public rows {
 public:
  explicit pgrows(PGresult* r) : r_(r), count_(PQntuples(r)) {
    for (int i = 0; i < PQnfields(r_); ++i) {
      names_.push_back(trimmed(PQfname(r_, i)));
      index_.emplace_back(lower(names_.back()));
    }
  }
  ~pgrows() override { PQclear(r_); }
  // row_ starts at -1, so next must be called once before the first row can be read. Before that,
  // and after the last row, field gives null.
  bool next() override { return ++row_ < count_; }
  value field(std::string_view column) const override {
    // Both sides are folded to lower case, ASCII letters alone. Where two columns have the same
    // name, the first one is found; the other can be reached by its index.
    const std::string want = lower(column);
    for (std::size_t i = 0; i < index_.size(); ++i)
      if (index_[i] == want) return field(i);
    // A missing column gives null just as an empty cell does; error() tells the two apart. The
    // message stays set through later successful reads.
    error_ = "Item cannot be found in the collection corresponding to the requested name: " + std::string(column);
    return null{};
  }
  value field(std::size_t index) const override {
    if (index >= names_.size() || row_ < 0 || row_ >= count_) return null{};
    return cellvalue(r_, row_, static_cast<int>(index));
  }
  std::vector<std::string> columns() const override { return names_; }
  std::string error() const override { return error_; }

 private:
  PGresult* r_;
  int count_;
  int row_ = -1;
  std::vector<std::string> names_, index_;
  mutable std::string error_;
};

class pgconnection;

// Holds a reference to its connection, so it must not be run after the connection object is
// destroyed. One whose prepare failed still exists: it carries the error, and each run of it
// returns false.
class pgstatement : public statement {
 public:
  pgstatement(pgconnection& c, std::string name, std::string error) : c_(c), name_(std::move(name)), error_(std::move(error)) {}
  bool run(const std::vector<value>& values, std::int64_t* affected) override;
  std::string error() const override { return error_; }

 private:
  pgconnection& c_;
  std::string name_;  // "" when the prepare failed
  std::string error_;
};

// Shows the wait box once a call has waited a second and ends the wait at the bound or on
// Cancel.
class waiter {
 public:
  // The clock starts when the waiter is made, not with each wait. One waiter serves a whole
  // exchange, so the bound covers all its waits together.
  waiter() : start_(steady::now()) {}
  ~waiter() {
    if (box_) platform::ui().waitboxclose();
  }
  waiter(const waiter&) = delete;
  waiter& operator=(const waiter&) = delete;
  enum outcome { ready, timedout, cancelled };
  outcome wait(int fd, bool forwrite) {
    for (;;) {
      const double waited = std::chrono::duration<double>(steady::now() - start_).count();
      if (waited >= waitbound()) return timedout;
      if (waited >= 1.0 && !box_) {
        box_ = true;
        platform::ui().waitboxopen("Waiting for the database server...", "Database");
      }
      if (box_ && platform::ui().waitboxcancelled()) return cancelled;
      pollfd p{fd, static_cast<short>(forwrite ? POLLOUT : POLLIN), 0};
      // Each poll is kept short so the loop gets back to the bound, the box and its Cancel button:
      // 100 ms before the box is shown, 50 ms after, when a click should be noticed soon.
      const int slice = box_ ? 50 : 100;
      const int rc = ::poll(&p, 1, slice);
      if (rc > 0) return ready;
      if (rc < 0 && errno != EINTR) return ready;  // libpq reports the socket's failure itself
    }
  }

 private:
  steady::time_point start_;
  bool box_ = false;
};

// Statements go out through send, prepare or runprepared, and finish waits for the answer. A null
// result means error_ and kind_ hold the failure. After a timeout or a cancel c_ is null, and
// later calls fail in usable() without touching libpq.
class pgconnection : public connection {
 public:
  explicit pgconnection(PGconn* c) : c_(c) {}
  ~pgconnection() override {
    if (c_) PQfinish(c_);
  }
  std::string driver() const override { return "libpq"; }
  std::string dbms() const override { return "postgresql"; }

  bool exec(std::string_view sql, const std::vector<value>& values, std::int64_t* affected) override {
    PGresult* r = send(sql, values);
    if (!r) return false;
    if (affected) {
      // PQcmdTuples gives an empty text for commands that count no rows, such as BEGIN; affected
      // is then 0.
      const char* n = PQcmdTuples(r);
      *affected = n && *n ? std::strtoll(n, nullptr, 10) : 0;
    }
    PQclear(r);
    return true;
  }
  std::unique_ptr<rows> query(std::string_view sql, const std::vector<value>& values) override {
    PGresult* r = send(sql, values);
    if (!r) return nullptr;
    // The rows object takes over the result and frees it, so there is no PQclear here.
    return std::make_unique<pgrows>(r);
  }
  std::unique_ptr<statement> prepare(std::string_view sql) override {
    // The counter makes each name new on this connection ("trilk1", "trilk2"), as the server
    // refuses to prepare a second statement under a name in use. A failed prepare uses up its
    // number too.
    const std::string name = "trilk" + std::to_string(++prepared_);
    const std::string text = numbered(sql);
    PGresult* r = nullptr;
    if (usable() && PQsendPrepare(c_, name.c_str(), text.c_str(), 0, nullptr)) r = finish();
    else if (c_) sendfailed();
    // The caller gets a statement object even on failure, not null, and finds the reason in its
    // error().
    if (!r) return std::make_unique<pgstatement>(*this, "", error_);
    PQclear(r);
    return std::make_unique<pgstatement>(*this, name, "");
  }
  std::vector<std::string> tablecolumns(std::string_view table) override {
    std::vector<std::string> out;
    auto r = query(
        "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() AND "
        "lower(table_name) = lower(?) ORDER BY ordinal_position",
        {std::string(table)});
    // An empty list can mean a failed query as well as a table that is not there; error() is set
    // in the first case.
    if (!r) return out;
    while (r->next()) out.push_back(totext(r->field(std::size_t{0})));
    return out;
  }
  bool begin(bool serializable) override {
    return exec(serializable ? "BEGIN ISOLATION LEVEL SERIALIZABLE" : "BEGIN", {}, nullptr);
  }
  bool commit() override {
    // Sent directly rather than through exec, because the command tag in the result is needed
    // below.
    PGresult* r = send("COMMIT", {});
    if (!r) return false;
    // A transaction that had failed ends in a rollback although COMMIT "succeeds".
    const bool rolledback = std::strcmp(PQcmdStatus(r), "ROLLBACK") == 0;
    PQclear(r);
    if (rolledback) return failed("The transaction was rolled back by the database", failurekind::other);
    return true;
  }
  bool rollback() override { return exec("ROLLBACK", {}, nullptr); }
  bool savepoint(std::string_view name) override { return named("SAVEPOINT ", name); }
  bool releasesavepoint(std::string_view name) override { return named("RELEASE SAVEPOINT ", name); }
  bool rollbacktosavepoint(std::string_view name) override { return named("ROLLBACK TO SAVEPOINT ", name); }
  std::string error() const override { return error_; }
  failurekind lastfailure() const override { return kind_; }
  bool lockname(std::string_view name) override {
    // The lock belongs to the transaction and the server lets it go at commit or rollback, so this
    // must be called after begin. Outside a transaction it would be gone as soon as the statement
    // ends.
    return exec("SELECT pg_advisory_xact_lock(?)", {namehash(name)}, nullptr);
  }

  bool runprepared(const std::string& name, const std::vector<value>& values, std::int64_t* affected,
                   std::string& error) {
    // Untyped, see params: the values must be in the order of the placeholders the statement was
    // prepared with.
    const params p(values, false);
    PGresult* r = nullptr;
    if (usable() &&
        PQsendQueryPrepared(c_, name.c_str(), p.count(), p.pointers.data(), nullptr, nullptr, 0))
      r = finish();
    else if (c_)
      sendfailed();
    if (!r) {
      error = error_;
      return false;
    }
    if (affected) {
      const char* n = PQcmdTuples(r);
      *affected = n && *n ? std::strtoll(n, nullptr, 10) : 0;
    }
    PQclear(r);
    error.clear();
    return true;
  }

 private:
  bool usable() {
    if (c_ && PQstatus(c_) == CONNECTION_OK) return true;
    failed("The connection to the database was lost", failurekind::unreachable);
    return false;
  }
  // Returns false so that a caller can record the failure and leave in one statement.
  bool failed(const std::string& why, failurekind kind) {
    error_ = why;
    kind_ = kind;
    return false;
  }
  void sendfailed() {
    const std::string why = trimmed(PQerrorMessage(c_));
    failed(why.empty() ? "The database did not take the statement" : why,
           PQstatus(c_) == CONNECTION_BAD ? failurekind::unreachable : failurekind::other);
  }
  // The connection is given up: a server that stopped answering leaves nothing to wait for.
  void drop(const std::string& why) {
    // Results already fetched do not depend on the connection, so finish can still clear them
    // after this.
    PQfinish(c_);
    c_ = nullptr;
    failed(why, failurekind::unreachable);
  }
  PGresult* send(std::string_view sql, const std::vector<value>& values) {
    if (!usable()) return nullptr;
    const std::string text = numbered(sql);
    const params p(values, true);
    if (!PQsendQueryParams(c_, text.c_str(), p.count(), p.types.data(), p.pointers.data(), nullptr, nullptr, 0)) {
      sendfailed();
      return nullptr;
    }
    return finish();
  }
  // Waits for the whole answer of the statement just sent; its last result, or null with the
  // failure recorded.
  PGresult* finish() {
    // One waiter for sending and receiving together, so both share a single time bound and a
    // single wait box.
    waiter w;
    for (;;) {
      // The connection is non-blocking, so part of a long statement may still sit in libpq's
      // buffer. 0 means all of it is sent, 1 that the socket must take more first.
      const int f = PQflush(c_);
      if (f == 0) break;
      if (f < 0) {
        sendfailed();
        return nullptr;
      }
      if (!waited(w, true)) return nullptr;
    }
    PGresult* last = nullptr;
    PGresult* firsterror = nullptr;
    // Results are read until PQgetResult gives null, even after an error: libpq takes no new
    // statement before that. The first error is kept, since it names the cause, and otherwise the
    // last result.
    for (;;) {
      while (PQisBusy(c_)) {
        if (!waited(w, false)) {
          PQclear(last);
          PQclear(firsterror);
          return nullptr;
        }
        if (!PQconsumeInput(c_)) {
          sendfailed();
          // Set after sendfailed, which judges by PQstatus: a failed read counts as a lost server
          // whatever the status says.
          kind_ = failurekind::unreachable;
          PQclear(last);
          PQclear(firsterror);
          return nullptr;
        }
      }
      PGresult* r = PQgetResult(c_);
      if (!r) break;
      const ExecStatusType st = PQresultStatus(r);
      if (st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE || st == PGRES_NONFATAL_ERROR) {
        if (!firsterror) firsterror = r;
        else PQclear(r);
      } else {
        PQclear(last);
        last = r;
      }
    }
    if (firsterror) {
      PQclear(last);
      resultfailed(firsterror);
      PQclear(firsterror);
      return nullptr;
    }
    if (!last) {
      sendfailed();
      return nullptr;
    }
    // A success wipes the previous failure, so error() and lastfailure() speak of the latest
    // statement.
    error_.clear();
    kind_ = failurekind::none;
    return last;
  }
  bool waited(waiter& w, bool forwrite) {
    switch (w.wait(PQsocket(c_), forwrite)) {
      case waiter::ready: return true;
      case waiter::timedout: {
        char buf[96];
        std::snprintf(buf, sizeof buf, "The database server did not answer within %g seconds", waitbound());
        drop(buf);
        return false;
      }
      case waiter::cancelled: drop("The wait for the database server was cancelled"); return false;
    }
    return false;
  }
  void resultfailed(const PGresult* r) {
    std::string why = trimmed(PQresultErrorMessage(r));
    if (why.empty()) why = "The database reported an error";
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    const std::string code = state ? state : "";
    failurekind kind = failurekind::other;
    // A serialization failure or a deadlock is the fault of the moment: the same transaction may
    // succeed when run again from its start. 57014 below is what the server reports when its
    // statement timeout strikes; it counts as unreachable, although the connection stays open.
    if (code == "40001" || code == "40P01") kind = failurekind::retry;
    else if (code.rfind("08", 0) == 0 || code == "57P01" || code == "57P02" || code == "57P03" || code == "57014" ||
             PQstatus(c_) == CONNECTION_BAD)
      kind = failurekind::unreachable;
    failed(why, kind);
  }
  // A savepoint's name cannot be sent as a parameter and becomes part of the statement's text.
  // Letters, digits and "_" are therefore all it may hold: "step_2" passes, "step 2" is refused
  // before anything is sent.
  bool named(const char* verb, std::string_view name) {
    for (char c : name)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
        return failed("Not a savepoint name: " + std::string(name), failurekind::other);
    // The loop above has nothing to object to in an empty name, so it is caught here.
    if (name.empty()) return failed("Not a savepoint name", failurekind::other);
    return exec(std::string(verb) + std::string(name), {}, nullptr);
  }

  PGconn* c_;
  std::string error_;
  failurekind kind_ = failurekind::none;
  unsigned prepared_ = 0;
};

bool pgstatement::run(const std::vector<value>& values, std::int64_t* affected) {
  if (name_.empty()) return false;
  return c_.runprepared(name_, values, affected, error_);
}

}  // namespace

// The conversion comes first and the NUL bytes are replaced after it. libpq reads the value up to
// its first NUL, so without this "A", NUL, "B" would arrive as "A".
std::string pgtext(const std::string& bytes) {
  std::string out = cp1252toutf8(bytes);
  if (out.find('\0') != std::string::npos) out = replaceall(out, std::string(1, '\0'), nulsymbol);
  return out;
}

// The symbol is turned back while the text is still UTF-8, because Windows-1252 has no character
// for it.
std::string pgbytes(const std::string& utf8) {
  if (utf8.find(nulsymbol) == std::string::npos) return utf8tocp1252(utf8);
  return utf8tocp1252(replaceall(utf8, nulsymbol, std::string(1, '\0')));
}

std::unique_ptr<connection> openpostgresql(const target& where, std::string& error) {
  // The server's statement timeout bounds a statement that the server itself is slow with (a
  // lock another station holds); the client's own bound covers a server that stopped
  // answering, and TCP keepalives a network that went away without a word.
  const std::string timeout = "-c statement_timeout=" + std::to_string(static_cast<long>(waitbound() * 1000));
  const std::string port = where.port > 0 ? std::to_string(where.port) : std::string();
  std::vector<const char*> keys, values;
  // Keeps the address of the value's text, so each value must be a named string that lives until
  // the connection is started, not a temporary. An empty value is left out, and libpq then uses
  // its own default for that setting.
  auto add = [&](const char* k, const std::string& v) {
    if (v.empty()) return;
    keys.push_back(k);
    values.push_back(v.c_str());
  };
  const std::string one = "1", idle = "10", interval = "5", count = "3", app = "TrilkCAD", utf8 = "UTF8";
  add("host", where.host);
  add("port", port);
  add("dbname", where.dbname);
  add("user", where.user);
  add("sslmode", where.sslmode);
  add("options", timeout);
  add("keepalives", one);
  // On an idle connection the first probe goes out after 10 seconds and three follow at 5-second
  // steps, so a dead network shows after about 25 seconds.
  add("keepalives_idle", idle);
  add("keepalives_interval", interval);
  add("keepalives_count", count);
  add("application_name", app);
  // Must stay UTF-8: pgtext produces it and pgbytes expects it.
  add("client_encoding", utf8);
  // libpq finds the end of both lists by a null entry.
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* c = PQconnectStartParams(keys.data(), values.data(), 0);
  if (!c) {
    error = "The database connection could not be started";
    return nullptr;
  }
  if (PQstatus(c) == CONNECTION_BAD) {
    error = trimmed(PQerrorMessage(c));
    PQfinish(c);
    return nullptr;
  }
  waiter w;
  // libpq asks that a new connection be treated as waiting to write before the first
  // PQconnectPoll.
  PostgresPollingStatusType st = PGRES_POLLING_WRITING;
  for (;;) {
    if (st == PGRES_POLLING_OK) break;
    if (st == PGRES_POLLING_FAILED) {
      error = trimmed(PQerrorMessage(c));
      if (error.empty()) error = "The database connection could not be opened";
      PQfinish(c);
      return nullptr;
    }
    // The socket is asked for on each round, since libpq may change to another one while
    // connecting, for instance when it tries the host's next address.
    const waiter::outcome o = w.wait(PQsocket(c), st == PGRES_POLLING_WRITING);
    if (o != waiter::ready) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "The database server did not answer within %g seconds", waitbound());
      error = o == waiter::cancelled ? "The wait for the database server was cancelled" : buf;
      PQfinish(c);
      return nullptr;
    }
    st = PQconnectPoll(c);
  }
  // From here on sending does not block, which leaves all waiting to finish and its waiter;
  // without it a stalled server could hold the program past the bound.
  PQsetnonblocking(c, 1);
  return std::make_unique<pgconnection>(c);
}

}  // namespace platform::db
