// A release rename with the database mirror on, on the mirror's own tables (SQLite, and the
// test program's PostgreSQL server): the bar lines and the release row take the new number with
// the files, and no row of another release or job changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/relscreen.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/qt/qtdatabase.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/schema.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "support/pgcluster.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using settings::gs;

class RenameOnTheMirror : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    testsupport::qtapp();
    platform::db::installqtdatabase();
    store::datafilehooks.waitseconds = [](double) {};
    gs.isedbusing = -1;
    gs.isedbdualwrite = -1;
    gs.isbarlistingmode = -1;
    gs.datadrive = "C:";
    gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA"));
    d->allowunscriptedwaits();
    if (GetParam() == "postgresql") {
      testsupport::pgcluster& pg = testsupport::pgcluster::shared();
      ASSERT_TRUE(pg.ok()) << pg.error();
      ASSERT_TRUE(platform::writelines(gs.miscfolder + "EDBconnectstring.txt", {pg.connectiontext()}));
      auto db = connect();
      ASSERT_TRUE(db);
      std::string error;
      ASSERT_TRUE(store::dbmirror::dropschema(*db, error)) << error;
      ASSERT_TRUE(store::dbmirror::createschema(*db, error)) << error;
    }
    store::dbmirror::installdbmirror();
  }
  void TearDown() override { EXPECT_TRUE(d->done()) << d->transcripttext(); }

  // The program's own connection, to the database the mirror writes.
  std::unique_ptr<platform::db::connection> connect() {
    std::string error;
    auto db = store::dbmirror::edbopenconnection(error);
    EXPECT_TRUE(db) << error;
    return db;
  }
  // Every row of the three tables a release lives in, as text (without the row key), each with
  // how often it is there.
  std::map<std::string, int> rows() {
    std::map<std::string, int> out;
    auto db = connect();
    if (!db) return out;
    for (const char* table : {"Barlines", "Releases", "Jobs"}) {
      auto r = db->query(std::string("SELECT * FROM ") + table);
      EXPECT_TRUE(r) << db->error();
      if (!r) continue;
      const std::vector<std::string> names = r->columns();
      while (r->next()) {
        std::string text = table;
        // The row key is the table's own: a list written again whole gets new ones.
        for (std::size_t i = 0; i < names.size(); ++i)
          if (core::ucase(names[i]) != "ID") text += "|" + core::trimvariant(platform::db::totext(r->field(i)));
        ++out[text];
      }
    }
    return out;
  }
  // The rows of one release's key: Barlines and Releases rows naming it.
  static int naming(const std::map<std::string, int>& rows, const std::string& table, const std::string& release) {
    int n = 0;
    for (const auto& [text, count] : rows)
      if (text.rfind(table + "|", 0) == 0 && text.find("|" + release + "|") != std::string::npos) n += count;
    return n;
  }

  testsupport::tempdrive drive;
  testsupport::scripteddialogs d;
};

TEST_P(RenameOnTheMirror, TheRowsMoveWithTheFiles) {
  std::vector<store::jobrecord> jobs(2);
  jobs[1].jobnumber = core::padright("1", 8);
  jobs[1].jobname = core::padright("BRIDGE", 25);
  jobs[1].szish = "I";
  jobs[1].lenim = "I";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  std::vector<store::releaserecord> rels(1);
  for (const char* n : {"1-1", "1-10"}) {
    rels.emplace_back();
    rels.back().jobnumber = jobs[1].jobnumber;
    rels.back().releasenumber = core::padright(n, 12);
  }
  ASSERT_TRUE(store::writereleasefile("1", rels).ok);
  store::stg.curjob = jobs[1];
  for (const auto& [number, count] : std::vector<std::pair<std::string, int>>{{"1-1", 5}, {"1-10", 2}}) {
    store::stg.currelease = rels[number == "1-1" ? 1 : 2];
    std::vector<store::barline> lines(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
      lines[static_cast<std::size_t>(i)].qty = i;
      lines[static_cast<std::size_t>(i)].szgr = "5";
    }
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(number), lines).ok);
  }
  jobs::releasescreen s;
  d->allowunscripted(true);
  s.formload();
  s.formactivate();
  d->allowunscripted(false);
  const auto before = rows();
  ASSERT_EQ(naming(before, "Barlines", "1-1"), 5);
  d->expectmsgbox("Rename Release 1-1 to 1-2", platform::resyes)
      .expectmsgbox("Release 1-1.DAT has just been RENAMED TO: 1-2.DAT", platform::resok);
  s.type(1, 1, "1-2");
  EXPECT_TRUE(d->done()) << d->transcripttext();
  const auto after = rows();
  EXPECT_EQ(naming(after, "Barlines", "1-1"), 0);
  EXPECT_EQ(naming(after, "Barlines", "1-2"), 5);
  EXPECT_EQ(naming(after, "Releases", "1-1"), 0);
  EXPECT_EQ(naming(after, "Releases", "1-2"), 1);
  // Every other row is as it was.
  for (const auto& [text, count] : before) {
    if (text.find("|1-1|") != std::string::npos) continue;
    EXPECT_EQ(after.count(text) ? after.at(text) : 0, count) << text;
  }
  std::vector<store::barline> back(1);
  ASSERT_TRUE(store::readbarlistlines("1-2", back).ok);
  EXPECT_EQ(back.size(), 6u);
  EXPECT_FALSE(platform::fileexists(store::barlistfullpath("1-1")));
}

INSTANTIATE_TEST_SUITE_P(engines, RenameOnTheMirror, ::testing::Values(std::string("sqlite"), std::string("postgresql")),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
