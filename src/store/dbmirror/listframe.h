#pragma once
// The frame the list tables' routines share: one connection per call, the error question, and
// a list written in one transaction with one prepared insert.
//
// A failed step asks "Error during <routine>. Continue anyway? " (Yes/No, No the default).
// No ends the routine and rolls back what it wrote, so the old rows stay; Yes skips the failed
// step: a failed row is skipped alone (a savepoint keeps the rest of the list), and the
// routine goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/database.h"
#include "store/dbmirror/rowfields.h"

namespace store::dbmirror {

// The list codes of the current program mode: the kind of a bar list (0 barlisting,
// 1 detailing, 2 estimating) and the jobs list (0, or 2 in estimating mode).
std::int32_t listkind();
std::int32_t joblist();

class listcall {
 public:
  listcall(std::string routine, std::string title);
  ~listcall();
  listcall(const listcall&) = delete;
  listcall& operator=(const listcall&) = delete;

  // The open connection; null when it could not be opened (the question has then been asked
  // once: nothing further can be done on this call).
  platform::db::connection* db() const { return db_.get(); }
  // Asks the question with the failure's description; true for Yes.
  bool goon(const std::string& description);
  // The same with the connection's own description of its last failure.
  bool goon();
  // The table's columns; empty (after the question) when it has none.
  columnset columns(const std::string& table);

  // A transaction for the writers: ends in commit() or, on No or unfinished, rollback.
  bool begin();
  bool commit();
  void rollback();

 private:
  std::string routine_, title_;
  std::unique_ptr<platform::db::connection> db_;
  bool intransaction_ = false;
};

// Inserts rows of one table through one prepared statement per column list, each row inside a
// savepoint where the database would otherwise abandon the transaction at a failed row.
class bulkinsert {
 public:
  bulkinsert(listcall& call, std::string table);
  // Inserts the row; false when it failed (the question then decides: `stop` set on No).
  bool insert(const collectedrow& row, bool& stop);

 private:
  listcall& call_;
  std::string table_;
  std::vector<std::string> columns_;
  std::unique_ptr<platform::db::statement> statement_;
  bool savepoints_ = true;
};

// "UPPER(column)=UPPER(?)": text keys match without regard to letter case, as the jobs file
// and bar list file names do.
std::string samekey(const std::string& column);

// Until the connection layer is merged: how a call opens its connection.
void setlistopener(std::function<std::unique_ptr<platform::db::connection>(std::string&)> opener);

}  // namespace store::dbmirror
