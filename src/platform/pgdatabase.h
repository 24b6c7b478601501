#pragma once
// The database interface (platform/database.h) on a PostgreSQL server through libpq itself:
// every value travels as a real parameter of the statement (never inside its text), every
// call waits at most `waitbound()` (the wait box with Cancel after a second), and the texts
// keep every byte of the program's Windows-1252 records.
#include <memory>
#include <string>

#include "platform/database.h"

namespace platform::db {

std::unique_ptr<connection> openpostgresql(const target& where, std::string& error);

// How a record's bytes are written as UTF-8 text on the server and read back: Windows-1252,
// the five bytes it leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) as the control characters
// of the same number, and NUL, which a server text cannot hold, as U+2400 (the symbol for
// null; no Windows-1252 byte gives it).
std::string pgtext(const std::string& bytes);
std::string pgbytes(const std::string& utf8);

}  // namespace platform::db
