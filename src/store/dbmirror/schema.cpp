// The tables the mirror creates, and their DDL on SQLite, PostgreSQL and SQL Server.
#include "store/dbmirror/schema.h"

#include <cctype>

#include "data/materialsstate.h"
#include "data/records.h"

namespace store::dbmirror {
namespace {

// Describes the mirror's tables as data and turns the descriptions into CREATE statements for the
// connected database. Tables that mirror a record take their columns from the same field walk that
// names the record's fields, so the two stay in step; the others spell their columns out.
// schematables holds the finished list, and the functions that create, drop or look for tables go
// through it. A table counts as present when the connection reports columns for it.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

using ct = coltype;

void add(tablespec& t, std::initializer_list<columnspec> cols) {
  t.columns.insert(t.columns.end(), cols.begin(), cols.end());
}

// The columns of a record's field table, in its order: a field without a column adds none,
// and the extra columns (those a table may lack) come after the others, so the classic columns
// keep their places.
struct fieldcolumns {
  // A visitor for the record field walks: it offers the calls a walk makes but notes only the
  // column name and type, never the field's value. A new kind of call in a walk needs a matching
  // method here.
  std::vector<columnspec> columns, extras;
  bool inextra = false;
  void put(const char* column, coltype type) {
    // An empty name means the field has no column. The others go to the list chosen by the last
    // extra() call.
    if (*column) (inextra ? extras : columns).push_back({column, type});
  }
  template <class S>
  void text(const char* column, S&, std::size_t, store::dbread) { put(column, ct::text); }
  template <class I>
  void i32(const char* column, I&) { put(column, ct::int32); }
  template <class I>
  void i16(const char* column, I&) { put(column, ct::int16); }
  template <class F>
  void f32(const char* column, F&) { put(column, ct::float32); }
  template <class F>
  void f64(const char* column, F&) { put(column, ct::float64); }
  template <class I>
  void price(const char* column, I&) { put(column, ct::fixed4); }
  void extra(bool on) { inextra = on; }
  // Resetting a field and reading raw bytes name no column to create, so these two do nothing.
  template <class T, class U>
  void clear(T&, const U&) {}
  template <class S>
  void raw(const char*, S&, std::size_t) {}
  // If a walk gives A, then X between extra(true) and extra(false), then B, the table gets A, B,
  // X.
  void addto(tablespec& t) const {
    t.columns.insert(t.columns.end(), columns.begin(), columns.end());
    t.columns.insert(t.columns.end(), extras.begin(), extras.end());
  }
};

// A table: its row key, the columns that place a row in its list, then the record's fields.
template <class record, class walk>
tablespec fromfields(std::string name, std::initializer_list<columnspec> keys, walk each) {
  tablespec t{std::move(name), {{"id", ct::int32}}, {}};
  add(t, keys);
  // The record exists only because the walk takes references to its fields; it is thrown away
  // afterwards.
  record r{};
  fieldcolumns c;
  each(r, c);
  c.addto(t);
  return t;
}

tablespec jobs() {
  tablespec t = fromfields<store::jobrecord>(
      "Jobs", {{"line", ct::int32}, {"barest", ct::int32}, {"jobactive", ct::int16}},
      [](store::jobrecord& j, fieldcolumns& c) { store::eachjobfield(j, c); });
  // Index columns must exist in the table. "Jobnumber" is not among the keys above, so it has to
  // come from the field walk. With "barest" leading, the rows of one value can be read already in
  // "line" order.
  t.indexes = {{"jobs_list", {"barest", "line"}}, {"jobs_number", {"Jobnumber", "barest"}}};
  return t;
}

tablespec releases() {
  tablespec t = fromfields<store::releaserecord>(
      "Releases", {{"line", ct::int32}, {"jobnumber", ct::text}},
      [](store::releaserecord& r, fieldcolumns& c) { store::eachreleasefield(r, c); });
  t.indexes = {{"releases_list", {"jobnumber", "line"}}, {"releases_number", {"Releasenumber"}}};
  return t;
}

tablespec barlines() {
  tablespec t = fromfields<store::barline>(
      "Barlines", {{"bardetest", ct::int32}, {"backupnumber", ct::int16}, {"releasenumber", ct::text}},
      [](store::barline& l, fieldcolumns& c) { store::eachbarlinefield(l, c); });
  // Here "line" comes from the field walk, unlike in the other lists, where it is a key column.
  t.indexes = {{"barlines_list", {"releasenumber", "bardetest", "line"}}};
  return t;
}

tablespec materials() {
  tablespec t = fromfields<materials::materialrecord>(
      "Materials", {{"line", ct::int32}},
      [](materials::materialrecord& m, fieldcolumns& c) { materials::eachmaterialfield(m, c); });
  t.indexes = {{"materials_list", {"line"}}};
  return t;
}

tablespec setupprompts() {
  tablespec t{"SetupPrompts", {{"id", ct::int32}, {"line", ct::int32}, {"prompt", ct::text}}, {}};
  t.indexes = {{"setupprompts_list", {"line"}}};
  return t;
}

tablespec userssetuppref() {
  tablespec t{"UsersSetupPref", {{"id", ct::int32}, {"name", ct::text}, {"line", ct::int32}, {"parmsline", ct::text}},
              {}};
  t.indexes = {{"userssetuppref_list", {"name", "line"}}};
  return t;
}

tablespec filelocks() {
  tablespec t{"Filelocks",
              {{"id", ct::int32},
               {"name", ct::text},
               {"locktablename", ct::text},
               {"locktablenamerelno", ct::text},
               {"locksetbyprocess", ct::text},
               {"datetimelockset", ct::datetime}},
              {}};
  // One holder per lock: a second take, by anybody, cannot add a row beside the first.
  t.indexes = {{"filelocks_holder", {"locktablename", "locktablenamerelno"}, true}};
  return t;
}

// Names other than "sqlite" and "mssql" get the PostgreSQL spelling.
std::string typetext(coltype type, std::string_view dbms) {
  const bool sqlite = dbms == "sqlite", mssql = dbms == "mssql";
  switch (type) {
    // SQL Server cannot use its unbounded text types as index keys, and several text columns here
    // are indexed, hence the fixed limit of 255.
    case ct::text: return mssql ? "NVARCHAR(255)" : "TEXT";
    case ct::int16: return "SMALLINT";
    case ct::int32: return "INTEGER";
    case ct::float32: return "REAL";
    // REAL is 8 bytes wide in SQLite but 4 in the other two, so they need another name for a
    // double.
    case ct::float64: return sqlite ? "REAL" : mssql ? "FLOAT" : "DOUBLE PRECISION";
    case ct::fixed4: return sqlite ? "NUMERIC" : "NUMERIC(19,4)";
    // SQLite has no date type and keeps dates as text. In SQL Server TIMESTAMP is a row version,
    // not a date, hence DATETIME2.
    case ct::datetime: return sqlite ? "TEXT" : mssql ? "DATETIME2" : "TIMESTAMP";
  }
  return "TEXT";
}

// Supplies the whole definition of the key column, which the database numbers itself; the int32
// given for "id" in the table descriptions is not used. An unknown database gets an empty text,
// and createtabletext then omits the column.
std::string idtext(std::string_view dbms) {
  if (dbms == "sqlite") return "id INTEGER PRIMARY KEY AUTOINCREMENT";
  if (dbms == "postgresql") return "id BIGSERIAL PRIMARY KEY";
  if (dbms == "mssql") return "id BIGINT IDENTITY(1,1) PRIMARY KEY";
  return "";
}

}  // namespace

// Row 1 and class 2 give "totals12". Nothing separates the numbers, so the names stay distinct
// only while both are single digits.
std::string totalscolumn(int row, int cls) { return "totals" + std::to_string(row) + std::to_string(cls); }

const std::vector<tablespec>& schematables() {
  // Built on the first call and kept until the program ends, so pointers returned by schematable
  // stay valid.
  static const std::vector<tablespec> tables = {jobs(),         releases(),       barlines(), materials(),
                                                setupprompts(), userssetuppref(), filelocks()};
  return tables;
}

const tablespec* schematable(std::string_view name) {
  for (const tablespec& t : schematables())
    if (lower(t.name) == lower(name)) return &t;
  return nullptr;
}

// For SetupPrompts on SQLite this gives "CREATE TABLE SetupPrompts (id INTEGER PRIMARY KEY
// AUTOINCREMENT, line INTEGER, prompt TEXT)".
std::string createtabletext(const tablespec& t, std::string_view dbms) {
  std::string sql = "CREATE TABLE " + t.name + " (";
  // A flag rather than the loop position decides the comma, because a skipped id would otherwise
  // leave one in front of the first column.
  bool first = true;
  for (const columnspec& c : t.columns) {
    std::string def;
    if (c.name == "id") {
      def = idtext(dbms);
      if (def.empty()) continue;
    } else if (t.name == "Filelocks" && c.name == "locktablenamerelno") {
      // Part of the unique key: an empty text, never null, so two holders cannot slip past it.
      def = c.name + " " + typetext(c.type, dbms) + " NOT NULL DEFAULT ''";
    } else {
      def = c.name + " " + typetext(c.type, dbms);
    }
    sql += (first ? "" : ", ") + def;
    first = false;
  }
  return sql + ")";
}

std::vector<std::string> createstatements(const tablespec& t, std::string_view dbms) {
  // The table comes first, since its indexes cannot be created before it; createschema also relies
  // on this order to word its errors.
  std::vector<std::string> out = {createtabletext(t, dbms)};
  for (const indexspec& ix : t.indexes) {
    std::string sql = std::string(ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + ix.name + " ON " + t.name + " (";
    for (std::size_t i = 0; i < ix.columns.size(); ++i) sql += (i ? ", " : "") + ix.columns[i];
    out.push_back(sql + ")");
  }
  return out;
}

std::vector<std::string> missingtables(platform::db::connection& db) {
  std::vector<std::string> out;
  for (const tablespec& t : schematables())
    if (db.tablecolumns(t.name).empty()) out.push_back(t.name);
  return out;
}

bool createschema(platform::db::connection& db, std::string& error) {
  const std::string dbms = db.dbms();
  for (const tablespec& t : schematables()) {
    // A table already there is passed over whole, its columns and indexes left as they are.
    if (!db.tablecolumns(t.name).empty()) continue;
    bool first = true;
    for (const std::string& sql : createstatements(t, dbms)) {
      if (!db.exec(sql)) {
        // Only the first statement creates the table, so a later failure reads "Creating an index
        // of Jobs: " and the database's reason.
        error = std::string(first ? "Creating table " + t.name : "Creating an index of " + t.name) + ": " + db.error();
        return false;
      }
      first = false;
    }
  }
  return true;
}

bool dropschema(platform::db::connection& db, std::string& error) {
  for (const tablespec& t : schematables()) {
    // Absent tables are skipped, so a partly created schema can be dropped too. The indexes go
    // with their table and need no statement of their own.
    if (db.tablecolumns(t.name).empty()) continue;
    if (!db.exec("DROP TABLE " + t.name)) {
      error = "Dropping table " + t.name + ": " + db.error();
      return false;
    }
  }
  return true;
}

}  // namespace store::dbmirror
