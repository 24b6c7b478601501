// A server database without the program's tables: the program makes them on first use where its
// login may; where it may not, it says once which are missing and how to make them, and the run
// keeps its lists in the files without a question at every save.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/qt/qtdatabase.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/releases.h"
#include "store/dbmirror/schema.h"
#include "store/hooks.h"
#include "support/pgcluster.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using testsupport::pgcluster;

class emptydatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    platform::db::installqtdatabase();
    settings::gs.isedbusing = -1;
    settings::gs.datadrive = "C:";
    settings::gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS"));
    dialogs->allowunscriptedwaits();
    ASSERT_TRUE(pg().ok()) << pg().error();
  }
  void TearDown() override { EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext(); }

  static pgcluster& pg() { return pgcluster::shared(); }
  static std::string text(const std::string& dbname, const std::string& user) {
    return "PostgreSQL;host=127.0.0.1 port=" + std::to_string(pg().port()) + " dbname=" + dbname + " user=" + user;
  }
  static std::unique_ptr<platform::db::connection> open(const std::string& connectiontext) {
    platform::db::target where;
    std::string error;
    EXPECT_TRUE(store::dbmirror::edbparseconnectiontext(connectiontext, where, error)) << error;
    auto db = platform::db::open(where, error);
    EXPECT_TRUE(db) << error;
    return db;
  }
  // A new, empty database (made again when a run before left one).
  static void freshdatabase(const std::string& dbname) {
    auto admin = open(pg().connectiontext());
    ASSERT_TRUE(admin);
    ASSERT_TRUE(admin->exec("DROP DATABASE IF EXISTS " + dbname)) << admin->error();
    ASSERT_TRUE(admin->exec("CREATE DATABASE " + dbname)) << admin->error();
  }
  static void useserver(const std::string& connectiontext) {
    ASSERT_TRUE(platform::writelines(settings::gs.miscfolder + "EDBconnectstring.txt", {connectiontext}));
    store::dbmirror::installdbmirror();
  }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
};

TEST_F(emptydatabase, TheProgramMakesItsTablesOnFirstUseAndSaysNothing) {
  freshdatabase("trilkfresh");
  useserver(text("trilkfresh", pg().user()));
  EXPECT_TRUE(store::storehooks.isedbon());
  std::vector<store::releaserecord> rels(2), back;
  rels[1].jobnumber = "1";
  rels[1].releasenumber = "1-1";
  ASSERT_TRUE(store::dbmirror::EDBfputahrellst("1", rels));
  ASSERT_TRUE(store::dbmirror::EDBfgetahrellst("1", back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(core::trimvariant(back[1].releasenumber), "1-1");
  auto db = open(text("trilkfresh", pg().user()));
  ASSERT_TRUE(db);
  EXPECT_EQ(store::dbmirror::missingtables(*db), std::vector<std::string>{});
}

// A login without the right to create tables: the user hears once which tables are missing and
// where the statements that make them are; the lists go to their files, with no question at a
// save; the statements, run by a login that may, make every table.
TEST_F(emptydatabase, ALoginThatMayNotMakeThemIsToldOnceAndTheFilesKeepTheLists) {
  freshdatabase("trilkbare");
  {
    auto admin = open(pg().connectiontext());
    ASSERT_TRUE(admin);
    ASSERT_TRUE(admin->exec("DO $$ BEGIN CREATE ROLE trilkreader LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$"))
        << admin->error();
    auto bare = open(text("trilkbare", pg().user()));
    ASSERT_TRUE(bare);
    ASSERT_TRUE(bare->exec("REVOKE CREATE ON SCHEMA public FROM PUBLIC")) << bare->error();
  }
  useserver(text("trilkbare", "trilkreader"));
  const std::string sqlfile = "C:\\TRILK97\\SYSTEM\\misc\\EDBcreatetables.sql";
  dialogs->expectmsgbox("lacks the program's tables Jobs, Releases, Barlines, Materials, SetupPrompts, UsersSetupPref "
                        "and Filelocks, and this login may not make them");
  EXPECT_FALSE(store::storehooks.isedbon());
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_NE(dialogs->transcripttext().find("The statements that make them are in " + sqlfile), std::string::npos)
      << dialogs->transcripttext();

  // Saves and opens of the run use the files and ask nothing.
  store::stg.curjob.jobnumber = "1";
  store::stg.currelease.releasenumber = "1-1";
  std::vector<store::barline> lines(3);
  lines[1].qty = 4;
  lines[2].qty = 7;
  const std::string path = "C:\\TRILK97\\DATA\\BARLISTS\\1-1.DAT";
  for (int save = 0; save < 3; ++save) ASSERT_TRUE(store::writebarlistfile(path, lines).ok);
  std::vector<store::barline> back(1);
  ASSERT_TRUE(store::readbarlistlines(path, back).ok);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].qty, 7);
  EXPECT_FALSE(store::storehooks.isedbon());

  std::vector<std::string> statements;
  ASSERT_TRUE(platform::readlines(sqlfile, statements));
  std::string all;
  for (const std::string& s : statements) all += s + "\n";
  EXPECT_NE(all.find("CREATE TABLE Releases ("), std::string::npos) << all;
  auto owner = open(text("trilkbare", pg().user()));
  ASSERT_TRUE(owner);
  for (const std::string& s : statements) {
    if (!s.empty()) {
      ASSERT_TRUE(owner->exec(s.substr(0, s.size() - 1))) << s << ": " << owner->error();
    }
  }
  EXPECT_EQ(store::dbmirror::missingtables(*owner), std::vector<std::string>{});
}

}  // namespace
