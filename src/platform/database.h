#pragma once
// SQL database access for the optional database mirror. Plain C++: the implementation over Qt
// SQL lives in platform/qt and is installed by `installqtdatabase()` (the program does it at
// start, tests that need a database call it themselves). Statements take their values only as
// bound parameters ("?" placeholders): no value is ever pasted into statement text.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::db {

// A fixed-point number with four decimal places, held as value * 10000 (prices).
struct fixed4 {
  std::int64_t units = 0;
  friend bool operator==(const fixed4&, const fixed4&) = default;
};

struct datetime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  friend bool operator==(const datetime&, const datetime&) = default;
  static datetime now();  // local time of this machine
};

struct null {
  friend bool operator==(const null&, const null&) = default;
};

// Values bound to statements and read from rows.
using value = std::variant<null, std::string, std::int16_t, std::int32_t, std::int64_t, float, double,
                           fixed4, datetime>;

// Conversions the row routines use when reading: a null reads as "" or 0.
std::string totext(const value& v);
double tonumber(const value& v);
bool isnull(const value& v);
// A price read back: fixed point as stored, a number rounded to four places, a decimal text
// read exactly ("12.3450", "-0.5"); anything else gives false and leaves `out` alone.
bool tofixed4(const value& v, fixed4& out);

// The rows of one query, in the order the statement gives them.
class rows {
 public:
  virtual ~rows() = default;
  // Moves to the next row; false after the last (and on a failure: see error()).
  virtual bool next() = 0;
  // The current row's value of a column, the name matched without regard to letter case.
  // A column the query does not return reads as null and sets error().
  virtual value field(std::string_view column) const = 0;
  // The current row's value of the column at that position of columns() (from 0), with no
  // name search; past the last column it reads as null.
  virtual value field(std::size_t index) const = 0;
  // The same value put into `out` (a row's walk reuses one value for every column).
  virtual void fieldinto(std::size_t index, value& out) const { out = field(index); }
  virtual std::vector<std::string> columns() const = 0;
  virtual std::string error() const = 0;
};

// A prepared statement run many times with different values (bulk inserts).
class statement {
 public:
  virtual ~statement() = default;
  virtual bool run(const std::vector<value>& params, std::int64_t* affected = nullptr) = 0;
  virtual std::string error() const = 0;
};

// What kind of failure the last one was: a conflict with another station's transaction that
// a new try may clear (a serialization failure or a deadlock), a database that could not be
// reached or stopped answering (the connection is of no more use), or any other.
enum class failurekind { none, other, retry, unreachable };

class connection {
 public:
  virtual ~connection() = default;
  // "QSQLITE", "QPSQL" or "QODBC".
  virtual std::string driver() const = 0;
  // The database engine behind the driver: "sqlite", "postgresql", "mssql" or "other" (an ODBC
  // data source names its own engine).
  virtual std::string dbms() const = 0;
  // Runs a statement that returns no rows. False on failure, with error() describing it.
  virtual bool exec(std::string_view sql, const std::vector<value>& params = {},
                    std::int64_t* affected = nullptr) = 0;
  // Runs a SELECT; null on failure (error() describes it).
  virtual std::unique_ptr<rows> query(std::string_view sql, const std::vector<value>& params = {}) = 0;
  virtual std::unique_ptr<statement> prepare(std::string_view sql) = 0;
  // The columns of a table as the database names them; empty when the table does not exist.
  virtual std::vector<std::string> tablecolumns(std::string_view table) = 0;
  // Transactions, and savepoints inside one (names are plain identifiers chosen by the caller).
  virtual bool begin(bool serializable = false) = 0;
  virtual bool commit() = 0;
  virtual bool rollback() = 0;
  virtual bool savepoint(std::string_view name) = 0;
  virtual bool releasesavepoint(std::string_view name) = 0;
  virtual bool rollbacktosavepoint(std::string_view name) = 0;
  // The description of the last failure ("" after a success).
  virtual std::string error() const = 0;
  virtual failurekind lastfailure() const { return error().empty() ? failurekind::none : failurekind::other; }
  // Inside a transaction: waits for and holds a lock on the name until the transaction ends,
  // so that two stations replacing the same rows take turns. Engines whose write
  // transactions already take turns (SQLite) have nothing to do.
  virtual bool lockname(std::string_view name) {
    (void)name;
    return true;
  }
};

// The longest a database call may wait for the server (connecting included): past it the call
// fails as unreachable. A call that has waited a second shows the wait box, whose Cancel ends
// it the same way. 30 seconds unless set (tests shorten it).
double waitbound();
void setwaitbound(double seconds);

// Where a connection goes. Built from the mirror's connection text:
//   "SQLite;<path>", "PostgreSQL;host=.. port=.. dbname=.. user=.. sslmode=..",
//   "ODBC;<odbc connection string>".
struct target {
  enum kindtype { sqlite, postgresql, odbc } kind = sqlite;
  std::string path;                   // sqlite: the database file
  std::string host, dbname, user;     // postgresql
  int port = 0;                       // postgresql; 0 for the driver's default
  std::string sslmode;                // postgresql; "" for the driver's default
  std::string odbcstring;             // odbc: passed to the driver as it is
  // postgresql: no password here; the server's own password file (PGPASSFILE / ~/.pgpass) or
  // a trusted local connection supplies it.
};

// Opens a connection, or null with `error` filled. Without an installed opener every open
// fails with "No database driver is installed".
std::unique_ptr<connection> open(const target& where, std::string& error);
void setopener(std::function<std::unique_ptr<connection>(const target&, std::string&)> opener);

}  // namespace platform::db
