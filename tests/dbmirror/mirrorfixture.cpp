#include "dbmirror/mirrorfixture.h"

#include "data/settingsstate.h"
#include "platform/files.h"
#include "platform/qt/qtdatabase.h"
#include "settings/parms.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/schema.h"
#include "support/pgcluster.h"
#include "support/qtapp.h"

namespace testsupport {

std::vector<std::string> mirrorbackends() {
  std::vector<std::string> out = {"sqlite", "postgresql"};
  if (!pgcluster::odbcdriverpath().empty()) out.push_back("odbc");
  return out;
}

void mirrortest::SetUp() {
  qtapp();
  platform::db::installqtdatabase();
  settings::gs.isedbusing = -1;
  settings::gs.datadrive = "C:";
  settings::gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
  settings::ps.edbsetupprefname = "STATION1";
  ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc"));
  ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA"));
  // This workstation was told once that the embedded file serves one workstation (the notice
  // has a test of its own): preferences with multi-user locks on do not say it again here.
  ASSERT_TRUE(platform::writeall("C:\\TRILK97\\SYSTEM\\EDBonestation.txt", "told\r\n"));
  const std::string engine = GetParam();
  // A server call past a second shows the wait box; on a loaded machine any call can.
  dialogs->allowunscriptedwaits();
  if (engine == "postgresql" || engine == "odbc") {
    pgcluster& pg = pgcluster::shared();
    ASSERT_TRUE(pg.ok()) << pg.error();
    connectiontext = engine == "odbc" ? pg.odbcconnectiontext() : pg.connectiontext();
    ASSERT_TRUE(platform::writelines(settings::gs.miscfolder + "EDBconnectstring.txt", {connectiontext}));
    // Every test starts from empty tables of the program's own making.
    auto db = connect();
    ASSERT_TRUE(db);
    std::string error;
    ASSERT_TRUE(store::dbmirror::dropschema(*db, error)) << error;
    ASSERT_TRUE(store::dbmirror::createschema(*db, error)) << error;
  }
}

void mirrortest::TearDown() {
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

std::unique_ptr<platform::db::connection> mirrortest::connect() {
  platform::db::target where;
  std::string error;
  const std::string text = connectiontext.empty() ? store::dbmirror::edbembeddedconnectiontext() : connectiontext;
  EXPECT_TRUE(store::dbmirror::edbparseconnectiontext(text, where, error)) << error;
  auto db = platform::db::open(where, error);
  EXPECT_TRUE(db) << error;
  if (db && where.kind == platform::db::target::sqlite) {
    EXPECT_TRUE(store::dbmirror::createschema(*db, error)) << error;
  }
  return db;
}

void mirrortest::sql(const std::string& statement, const std::vector<platform::db::value>& params) {
  auto db = connect();
  ASSERT_TRUE(db);
  ASSERT_TRUE(db->exec(statement, params)) << statement << ": " << db->error();
}

long long mirrortest::countrows(const std::string& query, const std::vector<platform::db::value>& params) {
  auto db = connect();
  if (!db) return -1;
  auto r = db->query(query, params);
  EXPECT_TRUE(r) << query << ": " << db->error();
  if (!r) return -1;
  long long n = 0;
  while (r->next()) ++n;
  return n;
}

}  // namespace testsupport
