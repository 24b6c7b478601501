#pragma once
// The database interface (platform/database.h) over Qt SQL: SQLite and ODBC, and PostgreSQL
// through libpq (platform/pgdatabase.h).
// Qt SQL needs a QCoreApplication; the program has one, tests take the shared one.
namespace platform::db {

// Makes platform::db::open use Qt SQL. Every open gets a connection of its own under a unique
// name, removed again when the connection object goes.
void installqtdatabase();

}  // namespace platform::db
