// The tables the mirror creates, and their DDL on SQLite, PostgreSQL and SQL Server.
#include "store/dbmirror/schema.h"

#include <cctype>

namespace store::dbmirror {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

using ct = coltype;

void add(tablespec& t, std::initializer_list<columnspec> cols) {
  t.columns.insert(t.columns.end(), cols.begin(), cols.end());
}
void addtexts(tablespec& t, std::initializer_list<const char*> names) {
  for (const char* n : names) t.columns.push_back({n, ct::text});
}
void addnumbered(tablespec& t, const std::string& stem, int from, int to, coltype type) {
  for (int i = from; i <= to; ++i) t.columns.push_back({stem + std::to_string(i), type});
}
void addtotals(tablespec& t, int fromrow, int torow) {
  for (int r = fromrow; r <= torow; ++r)
    for (int c = 1; c <= 4; ++c) t.columns.push_back({totalscolumn(r, c), ct::int32});
}

tablespec jobs() {
  tablespec t{"Jobs", {{"id", ct::int32}}, {}};
  add(t, {{"line", ct::int32}, {"barest", ct::int32}, {"jobactive", ct::int16}});
  addtexts(t, {"Jobnumber", "Jobname", "szish", "lenim", "customer"});
  add(t, {{"contracttons", ct::int32}});
  addtexts(t, {"startdate", "biddate", "location1", "location2", "Citystzip", "pojobno", "phoneno", "dot", "idno",
               "inspectedby", "contact", "fabrule"});
  addnumbered(t, "enotes", 1, 10, ct::text);
  addtexts(t, {"customerjobno"});
  add(t, {{"highestloadnumber", ct::int16}, {"loadcolor", ct::text}, {"companyindex", ct::int16}});
  addtexts(t, {"jobcolor", "muswitch", "mtrrequired", "jobscrap", "roundtaglenroundcu", "jobcomparetothises"});
  addtotals(t, 1, 20);
  t.indexes = {{"jobs_list", {"barest", "line"}}, {"jobs_number", {"Jobnumber", "barest"}}};
  return t;
}

tablespec releases() {
  tablespec t{"Releases", {{"id", ct::int32}}, {}};
  add(t, {{"line", ct::int32}, {"jobnumber", ct::text}});
  addtexts(t, {"Releasenumber", "Materialusage", "Matcode", "grade", "datetagged", "dwgno", "revision", "orderno",
               "dateordered", "datetodeliver", "datetofab", "fablocation", "fabinfo", "inputby"});
  addnumbered(t, "note", 1, 10, ct::text);
  addtexts(t, {"relcolor", "shipperno", "relsymbol", "shipperloadno"});
  add(t, {{"lasttagnumber", ct::int16}});
  addtexts(t, {"reldescriptor", "relbiditem"});
  add(t, {{"lightbenttotallbs", ct::int32}, {"epoxytotallbs", ct::int32}, {"epoxytotallbsshipp", ct::int32}});
  addtotals(t, 20, 20);
  addtotals(t, 1, 19);
  t.indexes = {{"releases_list", {"jobnumber", "line"}}, {"releases_number", {"Releasenumber"}}};
  return t;
}

tablespec barlines() {
  tablespec t{"Barlines", {{"id", ct::int32}}, {}};
  add(t, {{"bardetest", ct::int32}, {"backupnumber", ct::int16}, {"releasenumber", ct::text}});
  addtexts(t, {"fab", "lab", "ep", "adde", "structure"});
  add(t, {{"req", ct::int32}, {"line", ct::int32}, {"code", ct::text}, {"plusminus", ct::text}, {"times", ct::int32},
          {"qty", ct::int32}, {"szgr", ct::text}, {"taglen", ct::int32}, {"cutlen", ct::int32}, {"mark", ct::text},
          {"typ", ct::text}, {"comment", ct::text}});
  addnumbered(t, "dim", 1, 12, ct::int32);
  add(t, {{"markexists", ct::text}, {"varygroup", ct::int32}, {"k9", ct::int32}, {"rccode", ct::text},
          {"rcshoplen", ct::int32}, {"lineweightlbs", ct::int32}});
  addnumbered(t, "dfinputs", 1, 49, ct::int32);
  add(t, {{"noteonnextline", ct::int16}, {"taglenentered", ct::int16}, {"cutlenentered", ct::int16},
          {"callno", ct::int16}, {"functiongroup", ct::int16}, {"calloutondrawing", ct::int16}, {"acclbs", ct::int32},
          {"accunits", ct::text}, {"accdesc", ct::text}, {"cadentityhandle", ct::text},
          {"cadautolabelfcnco", ct::text}, {"estmult", ct::float32}, {"detlabel", ct::text},
          {"commentexpanded", ct::text}, {"relindex", ct::int32}});
  t.indexes = {{"barlines_list", {"releasenumber", "bardetest", "line"}}};
  return t;
}

tablespec materials() {
  tablespec t{"Materials", {{"id", ct::int32}}, {}};
  add(t, {{"line", ct::int32}});
  addtexts(t, {"category", "ish", "mat6", "mat12", "wtfactor"});
  add(t, {{"lbsperunit", ct::float64}, {"priceunits", ct::text}, {"price1", ct::fixed4}, {"price2", ct::fixed4},
          {"price3", ct::fixed4}});
  addtexts(t, {"fabcode", "keycode", "tagsizetoprint", "taggradetoprint", "millcerttoprint"});
  add(t, {{"sqftper", ct::int32}, {"mathashcode", ct::int32}, {"qtyperbag", ct::int32}, {"tagqtyperbundle", ct::int32},
          {"qbiitemname", ct::text}});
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

std::string typetext(coltype type, std::string_view dbms) {
  const bool sqlite = dbms == "sqlite", mssql = dbms == "mssql";
  switch (type) {
    case ct::text: return mssql ? "NVARCHAR(255)" : "TEXT";
    case ct::int16: return "SMALLINT";
    case ct::int32: return "INTEGER";
    case ct::float32: return "REAL";
    case ct::float64: return sqlite ? "REAL" : mssql ? "FLOAT" : "DOUBLE PRECISION";
    case ct::fixed4: return sqlite ? "NUMERIC" : "NUMERIC(19,4)";
    case ct::datetime: return sqlite ? "TEXT" : mssql ? "DATETIME2" : "TIMESTAMP";
  }
  return "TEXT";
}

std::string idtext(std::string_view dbms) {
  if (dbms == "sqlite") return "id INTEGER PRIMARY KEY AUTOINCREMENT";
  if (dbms == "postgresql") return "id BIGSERIAL PRIMARY KEY";
  if (dbms == "mssql") return "id BIGINT IDENTITY(1,1) PRIMARY KEY";
  return "";
}

}  // namespace

std::string totalscolumn(int row, int cls) { return "totals" + std::to_string(row) + std::to_string(cls); }

const std::vector<tablespec>& schematables() {
  static const std::vector<tablespec> tables = {jobs(),         releases(),       barlines(), materials(),
                                                setupprompts(), userssetuppref(), filelocks()};
  return tables;
}

const tablespec* schematable(std::string_view name) {
  for (const tablespec& t : schematables())
    if (lower(t.name) == lower(name)) return &t;
  return nullptr;
}

std::string createtabletext(const tablespec& t, std::string_view dbms) {
  std::string sql = "CREATE TABLE " + t.name + " (";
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

bool createschema(platform::db::connection& db, std::string& error) {
  const std::string dbms = db.dbms();
  for (const tablespec& t : schematables()) {
    if (!db.tablecolumns(t.name).empty()) continue;
    if (!db.exec(createtabletext(t, dbms))) {
      error = "Creating table " + t.name + ": " + db.error();
      return false;
    }
    for (const indexspec& ix : t.indexes) {
      std::string sql = std::string(ix.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + ix.name + " ON " + t.name + " (";
      for (std::size_t i = 0; i < ix.columns.size(); ++i) sql += (i ? ", " : "") + ix.columns[i];
      sql += ")";
      if (!db.exec(sql)) {
        error = "Creating index " + ix.name + ": " + db.error();
        return false;
      }
    }
  }
  return true;
}

bool dropschema(platform::db::connection& db, std::string& error) {
  for (const tablespec& t : schematables()) {
    if (db.tablecolumns(t.name).empty()) continue;
    if (!db.exec("DROP TABLE " + t.name)) {
      error = "Dropping table " + t.name + ": " + db.error();
      return false;
    }
  }
  return true;
}

}  // namespace store::dbmirror
