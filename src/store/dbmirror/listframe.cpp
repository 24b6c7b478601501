#include "store/dbmirror/listframe.h"

#include "data/settingsstate.h"
#include "platform/dialogs.h"

namespace store::dbmirror {

namespace {
// Until the connection layer is merged: tests set it.
std::function<std::unique_ptr<platform::db::connection>(std::string&)>& openerslot() {
  static std::function<std::unique_ptr<platform::db::connection>(std::string&)> o;
  return o;
}
std::unique_ptr<platform::db::connection> openconnection(std::string& error) {
  if (!openerslot()) {
    error = "No database connection";
    return nullptr;
  }
  return openerslot()(error);
}
}  // namespace

void setlistopener(std::function<std::unique_ptr<platform::db::connection>(std::string&)> o) {
  openerslot() = std::move(o);
}

std::int32_t listkind() {
  if (settings::gs.isestimatingmode) return 2;
  return settings::gs.isdetailingmode ? 1 : 0;
}

std::int32_t joblist() { return settings::gs.isestimatingmode ? 2 : 0; }

std::string samekey(const std::string& column) { return "UPPER(" + column + ")=UPPER(?)"; }

listcall::listcall(std::string routine, std::string title) : routine_(std::move(routine)), title_(std::move(title)) {
  std::string error;
  db_ = openconnection(error);
  if (!db_) goon(error);
}

listcall::~listcall() { rollback(); }

bool listcall::goon(const std::string& description) {
  const auto answer = platform::msgbox(description + "\r\nError during " + routine_ + ". Continue anyway? ",
                                       platform::yesno + platform::defaultbutton2, title_);
  return answer == platform::resyes;
}

bool listcall::goon() { return goon(db_ ? db_->error() : std::string("No database connection")); }

columnset listcall::columns(const std::string& table) {
  if (!db_) return {};
  columnset c(db_->tablecolumns(table));
  if (c.empty()) goon("The database has no table " + table + ".");
  return c;
}

bool listcall::begin() {
  if (!db_) return false;
  intransaction_ = db_->begin();
  return intransaction_;
}

bool listcall::commit() {
  if (!intransaction_) return true;
  intransaction_ = false;
  if (db_->commit()) return true;
  const std::string why = db_->error();
  db_->rollback();
  goon(why);
  return false;
}

void listcall::rollback() {
  if (!intransaction_) return;
  intransaction_ = false;
  db_->rollback();
}

bulkinsert::bulkinsert(listcall& call, std::string table) : call_(call), table_(std::move(table)) {
  // SQLite leaves the transaction as it was when one statement fails; the servers abandon it
  // unless the row had its own savepoint.
  savepoints_ = call_.db() && call_.db()->driver() != "QSQLITE";
}

bool bulkinsert::insert(const collectedrow& row, bool& stop) {
  stop = false;
  platform::db::connection* db = call_.db();
  if (!db) return false;
  if (!statement_ || row.columns() != columns_) {
    columns_ = row.columns();
    std::string sql = "INSERT INTO " + table_ + " (", marks;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      sql += (i ? "," : "") + columns_[i];
      marks += i ? ",?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    statement_ = db->prepare(sql);
    if (!statement_) {
      stop = !call_.goon();
      return false;
    }
  }
  if (savepoints_ && !db->savepoint("listrow")) {
    stop = !call_.goon();
    return false;
  }
  if (statement_->run(row.values())) {
    if (savepoints_) db->releasesavepoint("listrow");
    return true;
  }
  const std::string why = statement_->error();
  if (savepoints_) {
    db->rollbacktosavepoint("listrow");
    db->releasesavepoint("listrow");
  }
  stop = !call_.goon(why);
  return false;
}

}  // namespace store::dbmirror
