#pragma once
// The mirror's seven tables as this program creates them: the columns the row routines read
// and write, the extra columns that keep what the record files hold beyond the classic layout
// (a job's pounds table, rows 1 to 19 of a release's pounds table, a bar line's REL number), an
// `id` key per row, indexes on the keys the statements select by, and the unique key that lets
// only one holder hold the jobs lock. Tables are created when missing; an existing table is
// never altered, so a database made by other means keeps working with the columns it has.
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"

namespace store::dbmirror {

enum class coltype { text, int16, int32, float32, float64, fixed4, datetime };

struct columnspec {
  std::string name;
  coltype type;
};

struct indexspec {
  std::string name;
  std::vector<std::string> columns;
  bool unique = false;
};

struct tablespec {
  std::string name;  // as the program spells it: "Jobs", "Releases", ...
  std::vector<columnspec> columns;  // `id` first, then in the row routines' order
  std::vector<indexspec> indexes;
};

// The seven tables: Jobs, Releases, Barlines, Materials, SetupPrompts, UsersSetupPref,
// Filelocks.
const std::vector<tablespec>& schematables();
// One of them by name (any letter case); null for another name.
const tablespec* schematable(std::string_view name);

// Column names of the extra pounds columns: "totals" + row + class ("totals11" row 1 class 1,
// "totals201" row 20 class 1). Releases hold rows 1 to 20 (row 20 is the classic totals201 to
// totals204), Jobs rows 1 to 20.
std::string totalscolumn(int row, int cls);

// The CREATE TABLE text of a table for the connection's engine.
std::string createtabletext(const tablespec& t, std::string_view dbms);

// The statements that make a table and its indexes, in order.
std::vector<std::string> createstatements(const tablespec& t, std::string_view dbms);
// The seven tables the database lacks, by the program's names.
std::vector<std::string> missingtables(platform::db::connection& db);
// Creates every table that does not exist yet, with its indexes. False with `error` when a
// statement fails (the tables made before it stay).
bool createschema(platform::db::connection& db, std::string& error);
// Drops the seven tables where they exist (tests and a fresh server).
bool dropschema(platform::db::connection& db, std::string& error);

}  // namespace store::dbmirror
