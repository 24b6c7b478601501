// Qt SQL behind platform::db (SQLite and ODBC; PostgreSQL goes through libpq itself,
// platform/pgdatabase.h). Texts are the program's Windows-1252 bytes and travel to the
// database as UTF-8, so other tools read them as ordinary text. Values are always bound.
#include "platform/qt/qtdatabase.h"

#include <algorithm>

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <cctype>
#include <map>

#include "platform/database.h"
#include "platform/paths.h"
#include "platform/pgdatabase.h"
#include "platform/text.h"

namespace platform::db {
namespace {

QString qtext(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }
std::string ptext(const QString& s) { return platform::utf8tocp1252(s.toStdString()); }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A PostgreSQL text cannot hold NUL: on that server (reached through ODBC) texts go in the form
// libpq's connection gives them (pgtext), so no byte is cut off.
QVariant tovariant(const value& v, bool server) {
  struct visitor {
    bool server;
    QVariant operator()(const null&) const { return QVariant(); }
    QVariant operator()(const std::string& s) const {
      return QVariant(server ? QString::fromStdString(pgtext(s)) : qtext(s));
    }
    QVariant operator()(std::int16_t i) const { return QVariant(static_cast<int>(i)); }
    QVariant operator()(std::int32_t i) const { return QVariant(static_cast<int>(i)); }
    QVariant operator()(std::int64_t i) const { return QVariant(static_cast<qlonglong>(i)); }
    QVariant operator()(float f) const { return QVariant(static_cast<double>(f)); }
    QVariant operator()(double d) const { return QVariant(d); }
    // Prices go as their exact decimal text; a NUMERIC column takes it without rounding.
    QVariant operator()(const fixed4& f) const { return QVariant(QString::fromStdString(totext(value(f)))); }
    QVariant operator()(const datetime& d) const {
      return QVariant(QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second)));
    }
  };
  return std::visit(visitor{server}, v);
}

bool postgresqlserver(const QSqlQuery& q) {
  return q.driver() && q.driver()->dbmsType() == QSqlDriver::PostgreSQL;
}

value fromvariant(const QVariant& v, bool server) {
  if (!v.isValid() || v.isNull()) return null{};
  switch (v.metaType().id()) {
    case QMetaType::Bool: return static_cast<std::int32_t>(v.toBool() ? 1 : 0);
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt: return static_cast<std::int32_t>(v.toInt());
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return static_cast<std::int64_t>(v.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QDateTime: {
      const QDateTime t = v.toDateTime();
      return datetime{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                      t.time().second()};
    }
    case QMetaType::QDate: {
      const QDate d = v.toDate();
      return datetime{d.year(), d.month(), d.day(), 0, 0, 0};
    }
    case QMetaType::QByteArray: return ptext(QString::fromUtf8(v.toByteArray()));
    default: return server ? pgbytes(v.toString().toStdString()) : ptext(v.toString());
  }
}

std::string errortext(const QSqlError& e) {
  std::string t = ptext(e.text());
  return t.empty() ? std::string("The database reported an error") : t;
}

bool isidentifier(std::string_view s) {
  if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

class qtrows : public rows {
 public:
  explicit qtrows(QSqlQuery q) : q_(std::move(q)), server_(postgresqlserver(q_)) {
    const QSqlRecord r = q_.record();
    for (int i = 0; i < r.count(); ++i) {
      names_.push_back(ptext(r.fieldName(i)));
      index_.emplace(lower(names_.back()), i);
    }
  }
  bool next() override {
    if (q_.next()) return true;
    if (q_.lastError().isValid()) error_ = errortext(q_.lastError());
    return false;
  }
  value field(std::string_view column) const override {
    auto it = index_.find(lower(column));
    if (it == index_.end()) {
      error_ = "Item cannot be found in the collection corresponding to the requested name: " + std::string(column);
      return null{};
    }
    return fromvariant(q_.value(it->second), server_);
  }
  value field(std::size_t index) const override {
    if (index >= names_.size()) return null{};
    return fromvariant(q_.value(static_cast<int>(index)), server_);
  }
  std::vector<std::string> columns() const override { return names_; }
  std::string error() const override { return error_; }

 private:
  QSqlQuery q_;
  bool server_;
  std::vector<std::string> names_;
  std::map<std::string, int> index_;
  mutable std::string error_;
};

bool bindall(QSqlQuery& q, const std::vector<value>& params) {
  const bool server = postgresqlserver(q);
  for (std::size_t i = 0; i < params.size(); ++i) q.bindValue(static_cast<int>(i), tovariant(params[i], server));
  return true;
}

class qtstatement : public statement {
 public:
  qtstatement(QSqlQuery q, bool ok, std::string error) : q_(std::move(q)), prepared_(ok), error_(std::move(error)) {}
  bool run(const std::vector<value>& params, std::int64_t* affected) override {
    if (!prepared_) return false;
    bindall(q_, params);
    if (!q_.exec()) {
      error_ = errortext(q_.lastError());
      return false;
    }
    error_.clear();
    if (affected) *affected = q_.numRowsAffected();
    return true;
  }
  std::string error() const override { return error_; }

 private:
  QSqlQuery q_;
  bool prepared_;
  std::string error_;
};

// A prepared statement of the embedded SQLite database run through SQLite's own interface on
// the connection Qt opened: values bound by position straight into the statement, as Qt would
// store them (texts as UTF-8, whole numbers as integers, floats as doubles, prices as their
// exact decimal text). A run with a date and time goes through Qt's statement, which writes
// those in its own form.
bool isascii(const char* t, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(t[i]) >= 0x80) return false;
  return true;
}

// One value bound at a position of a SQLite statement as Qt would store it; a date and time is
// not bound here (false). `lasting`: the caller keeps the value alive and unchanged until the
// statement has run and binds the position again (or clears it) before any other run, so a
// text that needs no conversion is bound where it lies instead of being copied.
bool bindsqlite(sqlite3_stmt* s, int at, const value& v, bool lasting = false) {
  struct visitor {
    sqlite3_stmt* s;
    int at;
    bool lasting;
    int operator()(const null&) const { return sqlite3_bind_null(s, at); }
    int operator()(const std::string& t) const {
      // A text of plain ASCII is its own UTF-8 (most texts are): SQLite takes it as it is.
      if (isascii(t.data(), t.size()))
        return sqlite3_bind_text(s, at, t.data(), static_cast<int>(t.size()), lasting ? SQLITE_STATIC : SQLITE_TRANSIENT);
      const std::string u = platform::cp1252toutf8(t);
      return sqlite3_bind_text(s, at, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
    }
    int operator()(std::int16_t i) const { return sqlite3_bind_int(s, at, i); }
    int operator()(std::int32_t i) const { return sqlite3_bind_int(s, at, i); }
    int operator()(std::int64_t i) const { return sqlite3_bind_int64(s, at, i); }
    int operator()(float f) const { return sqlite3_bind_double(s, at, static_cast<double>(f)); }
    int operator()(double d) const { return sqlite3_bind_double(s, at, d); }
    int operator()(const fixed4& f) const {
      const std::string t = totext(value(f));
      return sqlite3_bind_text(s, at, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    int operator()(const datetime&) const { return SQLITE_MISUSE; }
  };
  return std::visit(visitor{s, at, lasting}, v) == SQLITE_OK;
}

bool hasdatetime(const std::vector<value>& params) {
  for (const value& v : params)
    if (std::holds_alternative<datetime>(v)) return true;
  return false;
}

// The rows of a query on the embedded SQLite database read through SQLite itself, each value
// as Qt's driver gives it (whole numbers as 64-bit integers, floating values as doubles,
// texts from UTF-8, blobs as their bytes).
class sqliterows : public rows {
 public:
  sqliterows(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {
    const int n = sqlite3_column_count(s_);
    for (int i = 0; i < n; ++i) {
      const char* name = sqlite3_column_name(s_, i);
      names_.push_back(ptext(QString::fromUtf8(name ? name : "")));
      index_.emplace(lower(names_.back()), static_cast<std::size_t>(i));
    }
  }
  ~sqliterows() override { sqlite3_finalize(s_); }
  bool next() override {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
      error_ = ptext(QString::fromUtf8(sqlite3_errmsg(db_)));
      if (error_.empty()) error_ = "The database reported an error";
    }
    return false;
  }
  value field(std::string_view column) const override {
    auto it = index_.find(lower(column));
    if (it == index_.end()) {
      error_ = "Item cannot be found in the collection corresponding to the requested name: " + std::string(column);
      return null{};
    }
    return field(it->second);
  }
  value field(std::size_t index) const override {
    value v;
    fieldinto(index, v);
    return v;
  }
  void fieldinto(std::size_t index, value& out) const override {
    if (index >= names_.size()) {
      out.emplace<null>();
      return;
    }
    const int i = static_cast<int>(index);
    switch (sqlite3_column_type(s_, i)) {
      case SQLITE_INTEGER: out.emplace<std::int64_t>(sqlite3_column_int64(s_, i)); return;
      case SQLITE_FLOAT: out.emplace<double>(sqlite3_column_double(s_, i)); return;
      case SQLITE_NULL: out.emplace<null>(); return;
      case SQLITE_BLOB: {
        const char* b = static_cast<const char*>(sqlite3_column_blob(s_, i));
        out.emplace<std::string>(ptext(QString::fromUtf8(b, sqlite3_column_bytes(s_, i))));
        return;
      }
      default: {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        const std::size_t n = t ? static_cast<std::size_t>(sqlite3_column_bytes(s_, i)) : 0;
        // Plain ASCII is the same text in Windows-1252 (most texts are): taken as it is.
        if (isascii(t, n))
          out.emplace<std::string>(t ? t : "", n);
        else
          out.emplace<std::string>(platform::utf8tocp1252(std::string(t, n)));
        return;
      }
    }
  }
  std::vector<std::string> columns() const override { return names_; }
  std::string error() const override { return error_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* s_;
  std::vector<std::string> names_;
  std::map<std::string, std::size_t> index_;
  mutable std::string error_;
};

class sqlitestatement : public statement {
 public:
  sqlitestatement(sqlite3* db, sqlite3_stmt* s, QSqlDatabase qt, QString sql)
      : db_(db), s_(s), qt_(std::move(qt)), sql_(std::move(sql)) {}
  ~sqlitestatement() override { sqlite3_finalize(s_); }
  bool run(const std::vector<value>& params, std::int64_t* affected) override {
    if (hasdatetime(params)) return runqt(params, affected);
    sqlite3_reset(s_);
    // Parameters this run leaves unbound must not keep the last run's values; when it binds
    // every one (a list's inserts) there is nothing to clear.
    if (static_cast<int>(params.size()) < sqlite3_bind_parameter_count(s_)) sqlite3_clear_bindings(s_);
    for (std::size_t i = 0; i < params.size(); ++i)
      if (!bind(static_cast<int>(i) + 1, params[i])) return failed();
    const int rc = sqlite3_step(s_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return failed();
    sqlite3_reset(s_);
    error_.clear();
    if (affected) *affected = sqlite3_changes(db_);
    return true;
  }
  std::string error() const override { return error_; }

 private:
  // The values stay with the caller through the step, and every run binds each position again
  // or clears them all first: nothing reads a value bound where it lies after its run.
  bool bind(int at, const value& v) { return bindsqlite(s_, at, v, true); }
  bool failed() {
    error_ = ptext(QString::fromUtf8(sqlite3_errmsg(db_)));
    if (error_.empty()) error_ = "The database reported an error";
    sqlite3_reset(s_);
    return false;
  }
  bool runqt(const std::vector<value>& params, std::int64_t* affected) {
    if (!fallback_) {
      fallback_ = std::make_unique<QSqlQuery>(qt_);
      if (!fallback_->prepare(sql_)) {
        error_ = errortext(fallback_->lastError());
        fallback_.reset();
        return false;
      }
    }
    bindall(*fallback_, params);
    if (!fallback_->exec()) {
      error_ = errortext(fallback_->lastError());
      return false;
    }
    error_.clear();
    if (affected) *affected = fallback_->numRowsAffected();
    return true;
  }

  sqlite3* db_;
  sqlite3_stmt* s_;
  QSqlDatabase qt_;
  QString sql_;
  std::unique_ptr<QSqlQuery> fallback_;
  std::string error_;
};

// The SQLite handle behind a QSQLITE connection (the driver shares the system's SQLite).
sqlite3* sqlitehandle(const QSqlDatabase& db) {
  if (db.driverName() != "QSQLITE" || !db.isOpen()) return nullptr;
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

class qtconnection : public connection {
 public:
  qtconnection(QString name, QSqlDatabase db) : name_(std::move(name)), db_(std::move(db)) {
    switch (db_.driver()->dbmsType()) {
      case QSqlDriver::SQLite: dbms_ = "sqlite"; break;
      case QSqlDriver::PostgreSQL: dbms_ = "postgresql"; break;
      case QSqlDriver::MSSqlServer: dbms_ = "mssql"; break;
      default: dbms_ = "other"; break;
    }
  }
  ~qtconnection() override {
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  std::string driver() const override { return db_.driverName().toStdString(); }
  std::string dbms() const override { return dbms_; }

  bool exec(std::string_view sql, const std::vector<value>& params, std::int64_t* affected) override {
    QSqlQuery q(db_);
    if (!run(q, sql, params)) return false;
    if (affected) *affected = q.numRowsAffected();
    error_.clear();
    return true;
  }
  std::unique_ptr<rows> query(std::string_view sql, const std::vector<value>& params) override {
    if (sqlite3* handle = sqlitehandle(db_); handle && !hasdatetime(params)) {
      sqlite3_stmt* s = nullptr;
      const std::string text(sql);
      if (sqlite3_prepare_v2(handle, text.c_str(), static_cast<int>(text.size()), &s, nullptr) != SQLITE_OK) {
        error_ = ptext(QString::fromUtf8(sqlite3_errmsg(handle)));
        sqlite3_finalize(s);
        return nullptr;
      }
      for (std::size_t i = 0; i < params.size(); ++i)
        if (!bindsqlite(s, static_cast<int>(i) + 1, params[i])) {
          error_ = ptext(QString::fromUtf8(sqlite3_errmsg(handle)));
          sqlite3_finalize(s);
          return nullptr;
        }
      error_.clear();
      return std::make_unique<sqliterows>(handle, s);
    }
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // NUMERIC columns come back as their exact text, not as a rounded double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!run(q, sql, params)) return nullptr;
    error_.clear();
    return std::make_unique<qtrows>(std::move(q));
  }
  std::unique_ptr<statement> prepare(std::string_view sql) override {
    if (sqlite3* handle = sqlitehandle(db_)) {
      sqlite3_stmt* s = nullptr;
      const std::string text(sql);
      if (sqlite3_prepare_v2(handle, text.c_str(), static_cast<int>(text.size()), &s, nullptr) != SQLITE_OK) {
        error_ = ptext(QString::fromUtf8(sqlite3_errmsg(handle)));
        sqlite3_finalize(s);
        return std::make_unique<qtstatement>(QSqlQuery(db_), false, error_);
      }
      error_.clear();
      return std::make_unique<sqlitestatement>(handle, s, db_, QString::fromStdString(text));
    }
    QSqlQuery q(db_);
    const bool ok = prepare(q, sql);
    return std::make_unique<qtstatement>(std::move(q), ok, error_);
  }
  std::vector<std::string> tablecolumns(std::string_view table) override {
    std::vector<std::string> out;
    QSqlRecord r = db_.record(QString::fromStdString(std::string(table)));
    if (r.isEmpty() && dbms_ == "postgresql") r = db_.record(QString::fromStdString(lower(table)));
    for (int i = 0; i < r.count(); ++i) out.push_back(ptext(r.fieldName(i)));
    return out;
  }
  bool begin(bool serializable) override {
    if (dbms_ == "sqlite" && db_.driverName() == "QSQLITE")
      // IMMEDIATE takes the write lock at once, so two writers queue instead of deadlocking
      // when both read first.
      return raw(serializable ? "BEGIN IMMEDIATE" : "BEGIN");
    if (!db_.transaction()) return fail(db_.lastError());
    if (serializable && !raw("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE")) {
      const std::string why = error_;
      db_.rollback();
      error_ = why;
      return false;
    }
    return true;
  }
  bool commit() override {
    if (db_.driverName() == "QSQLITE") return raw("COMMIT");
    if (!db_.commit()) return fail(db_.lastError());
    error_.clear();
    return true;
  }
  bool rollback() override {
    if (db_.driverName() == "QSQLITE") return raw("ROLLBACK");
    if (!db_.rollback()) return fail(db_.lastError());
    error_.clear();
    return true;
  }
  bool savepoint(std::string_view name) override { return named("SAVEPOINT ", name); }
  bool releasesavepoint(std::string_view name) override { return named("RELEASE SAVEPOINT ", name); }
  bool rollbacktosavepoint(std::string_view name) override { return named("ROLLBACK TO SAVEPOINT ", name); }
  std::string error() const override { return error_; }
  failurekind lastfailure() const override {
    if (error_.empty()) return failurekind::none;
    // The kind belongs to the failure Qt reported; any later one found here is of no kind.
    return error_ == kinderror_ && kind_ != failurekind::none ? kind_ : failurekind::other;
  }
  bool lockname(std::string_view name) override {
    std::uint64_t h = 1469598103934665603ULL;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    if (dbms_ == "postgresql") return exec("SELECT pg_advisory_xact_lock(?)", {static_cast<std::int64_t>(h)}, nullptr);
    if (dbms_ == "mssql")
      return exec("EXEC sp_getapplock @Resource = ?, @LockMode = 'Exclusive', @LockOwner = 'Transaction'",
                  {std::string(name)}, nullptr);
    return true;
  }

 private:
  bool prepare(QSqlQuery& q, std::string_view sql) {
    if (!db_.isOpen()) {
      error_ = "The connection is not open";
      return false;
    }
    if (!q.prepare(QString::fromStdString(std::string(sql)))) return fail(q.lastError());
    return true;
  }
  // A statement without values runs as it is (a server cannot prepare table definitions);
  // one with values is prepared and bound.
  bool run(QSqlQuery& q, std::string_view sql, const std::vector<value>& params) {
    if (params.empty()) {
      if (!db_.isOpen()) {
        error_ = "The connection is not open";
        return false;
      }
      if (!q.exec(QString::fromStdString(std::string(sql)))) return fail(q.lastError());
      return true;
    }
    if (!prepare(q, sql)) return false;
    bindall(q, params);
    if (!q.exec()) return fail(q.lastError());
    return true;
  }
  bool raw(const char* sql) {
    QSqlQuery q(db_);
    if (!q.exec(QString::fromLatin1(sql))) return fail(q.lastError());
    error_.clear();
    return true;
  }
  bool named(const char* verb, std::string_view name) {
    if (!isidentifier(name)) {
      error_ = "Not a savepoint name: " + std::string(name);
      return false;
    }
    return raw((std::string(verb) + std::string(name)).c_str());
  }
  bool fail(const QSqlError& e) {
    error_ = errortext(e);
    const QString code = e.nativeErrorCode();
    kind_ = e.type() == QSqlError::ConnectionError ? failurekind::unreachable
            : (code == "40001" || code == "40P01") ? failurekind::retry
                                                   : failurekind::other;
    kinderror_ = error_;
    return false;
  }

  QString name_;
  QSqlDatabase db_;
  std::string dbms_;
  std::string error_;
  failurekind kind_ = failurekind::none;
  std::string kinderror_;
};

std::atomic<unsigned> counter{0};

std::unique_ptr<connection> qtopen(const target& where, std::string& error) {
  const QString name = QStringLiteral("trilkdb-%1").arg(++counter);
  QSqlDatabase db;
  switch (where.kind) {
    case target::sqlite: {
      db = QSqlDatabase::addDatabase("QSQLITE", name);
      bool ok = true;
      // A drive path ("C:\...") is a file under the drives root; anything else is a host path.
      std::string path = where.path;
      if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        path = platform::hostpath(path, &ok);
      if (!ok) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        error = "Not a database path: " + where.path;
        return nullptr;
      }
      db.setDatabaseName(QString::fromStdString(path));
      // Another station (or connection) writing waits its turn instead of failing at once.
      db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
      break;
    }
    case target::postgresql:
      // libpq itself: values as real parameters and every call bounded, which Qt's driver
      // (values written into the statement text, no bound on a statement) cannot give.
      return openpostgresql(where, error);
    case target::odbc:
      db = QSqlDatabase::addDatabase("QODBC", name);
      db.setDatabaseName(qtext(where.odbcstring));
      {
        // The driver's own bounds on the login and on every request (where it has them).
        const QString bound = QString::number(static_cast<int>(waitbound() + 0.5));
        db.setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=" + bound + ";SQL_ATTR_CONNECTION_TIMEOUT=" + bound);
      }
      break;
  }
  if (!db.isValid()) {
    error = "The database driver is not available: " + db.driverName().toStdString();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    return nullptr;
  }
  if (!db.open()) {
    error = errortext(db.lastError());
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    return nullptr;
  }
  if (where.kind == target::sqlite) {
    QSqlQuery q(db);
    q.exec("PRAGMA foreign_keys = ON");
  }
  return std::make_unique<qtconnection>(name, db);
}

}  // namespace

void installqtdatabase() { setopener(qtopen); }

}  // namespace platform::db
