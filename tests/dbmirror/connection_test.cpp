// The connection text, the trace, the error question, and the row-set layer on every engine.
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "dbmirror/mirrorfixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/qt/qtdatabase.h"
#include "settings/parms.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/rowset.h"
#include "store/dbmirror/schema.h"
#include "store/filelock.h"
#include "platform/dialogs.h"
#include "support/qtapp.h"

namespace {

using namespace store::dbmirror;
using platform::db::value;

// Shared ground for the tests of the connection text and the error question. A test starts with
// the connection state reset and ends with a check that the boxes it scripted were shown, so a
// message that fails to appear fails the test even where the body does not look for it.
class connectiontext : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  void SetUp() override {
    testsupport::qtapp();
    platform::db::installqtdatabase();
    // The connection code remembers things between calls, such as a message already said. Without
    // this reset a test could pass or fail because of the one that ran before it.
    resetedbconnectionstate();
    // The data drive differs from the drive of the misc folder, so an expected path shows which of
    // the two settings it was built from.
    settings::gs.datadrive = "D:";
    settings::gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
    resetedbconnectionstate();
  }
};

// The first line of the file decides. With no file, an empty file or a first line of blanks the
// embedded database is used, even when a later line names another one. Spaces and NUL bytes around
// the text are dropped.
TEST_F(connectiontext, firstLineOfTheFileElseTheEmbeddedDatabase) {
  const std::string embedded = "SQLite;D:\\TRILK97\\DATA\\TRILK97EDB.sqlite";
  EXPECT_EQ(edbconnectionstring(), embedded) << "no file";
  struct row {
    std::string file, expected;
  } rows[] = {
      {"", embedded},
      {"     \r\nSQLite;C:\\other.db\r\n", embedded},
      {"  PostgreSQL;host=db1 dbname=t  " + std::string(2, '\0') + "\r\nODBC;second line\r\n",
       "PostgreSQL;host=db1 dbname=t"},
      {"ODBC;DSN=x\r\n", "ODBC;DSN=x"},
  };
  // The same file is rewritten for the next row with no reset between, so the text has to be read
  // again from the file on a later call and not kept from the first.
  for (const row& r : rows) {
    drive.write("C:\\TRILK97\\SYSTEM\\misc\\EDBconnectstring.txt", r.file);
    EXPECT_EQ(edbconnectionstring(), r.expected) << r.file;
  }
}

// The embedded file on a data drive with multi-user locks on: said once on this workstation,
// naming the connection file; not at all with a server named or with one workstation.
TEST_F(connectiontext, theEmbeddedFileOnASharedDriveIsSaidOnce) {
  settings::gs.systemfolder = "C:\\TRILK97\\SYSTEM\\";
  drive.write("D:\\TRILK97\\DATA\\JOBMAS.TXT", "");
  std::string error;
  EXPECT_TRUE(edbopenconnection(error)) << error;  // one workstation: nothing said
  settings::gs.ismultiuser = -1;
  // The connection was already opened as a single workstation. The reset lets the next open look
  // at the changed multi-user flag afresh.
  resetedbconnectionstate();
  dialogs->expectmsgbox("That file serves one workstation");
  EXPECT_TRUE(edbopenconnection(error)) << error;
  ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_NE(dialogs->transcript().back().find("C:\\TRILK97\\SYSTEM\\misc\\EDBconnectstring.txt"), std::string::npos);
  // A second open in the same run adds no box. The reset after it plays a new start, and that
  // stays silent too, so the memory of the message must outlast the connection state.
  EXPECT_TRUE(edbopenconnection(error)) << error;
  resetedbconnectionstate();  // the next start
  EXPECT_TRUE(edbopenconnection(error)) << error;
  EXPECT_EQ(dialogs->transcript().size(), 1u) << dialogs->transcripttext();
  // With this file gone the message could be said again, so the silence below comes from the
  // connection text naming its own SQLite file.
  std::filesystem::remove(drive.host("C:\\TRILK97\\SYSTEM\\EDBonestation.txt"));
  resetedbconnectionstate();
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\EDBconnectstring.txt",
              "SQLite;" + drive.host("D:\\TRILK97\\DATA\\other.sqlite") + "\r\n");
  (void)edbopenconnection(error);
  EXPECT_EQ(dialogs->transcript().size(), 1u) << "a file named in the connection text is the site's choice";
}

// The prefix is matched without regard to case and picks the engine. PostgreSQL settings may be
// parted by spaces or semicolons, while ODBC text after the prefix is passed on whole.
TEST_F(connectiontext, textsAreReadByTheirPrefix) {
  platform::db::target t;
  std::string error;
  ASSERT_TRUE(edbparseconnectiontext("postgresql;host=db1 port=5433;dbname=trilk user=det sslmode=require password=x",
                                     t, error))
      << error;
  EXPECT_EQ(t.kind, platform::db::target::postgresql);
  EXPECT_EQ(t.host, "db1");
  EXPECT_EQ(t.port, 5433);
  EXPECT_EQ(t.dbname, "trilk");
  EXPECT_EQ(t.user, "det");
  EXPECT_EQ(t.sslmode, "require");
  ASSERT_TRUE(edbparseconnectiontext("SQLite;C:\\TRILK97\\DATA\\x.db", t, error));
  EXPECT_EQ(t.kind, platform::db::target::sqlite);
  EXPECT_EQ(t.path, "C:\\TRILK97\\DATA\\x.db");
  ASSERT_TRUE(edbparseconnectiontext(edbbuiltinconnectiontext, t, error));
  EXPECT_EQ(t.kind, platform::db::target::odbc);
  EXPECT_EQ(t.odbcstring, "Data Source='.\\SQLExpress'; Initial Catalog=; Integrated Security=true;");
  // One reason for refusal per text: no database name, a port above 65535, a word that is not a
  // key=value pair, and a path of blanks only.
  for (const char* bad : {"PostgreSQL;host=db1", "PostgreSQL;dbname=t port=99999", "PostgreSQL;dbname=t nonsense",
                          "SQLite;  "}) {
    // Cleared first, so a message left from the text before cannot satisfy the check that this one
    // gave its own.
    error.clear();
    EXPECT_FALSE(edbparseconnectiontext(bad, t, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// Where a password ends depends on the text: at a space for PostgreSQL, at a semicolon for ODBC,
// and at the closing brace when the value is braced, so {a;b c} is masked as a whole. The key
// keeps its spelling, and an equals sign in an SQLite path masks nothing.
TEST_F(connectiontext, passwordsAreMasked) {
  struct row {
    const char *text, *masked;
  } rows[] = {
      {"PostgreSQL;host=h password=s3cret user=u", "PostgreSQL;host=h password=**** user=u"},
      {"ODBC;Driver=x;PWD=abc;UID=u", "ODBC;Driver=x;PWD=****;UID=u"},
      {"ODBC;Driver=x;Pwd={a;b c};UID=u", "ODBC;Driver=x;Pwd=****;UID=u"},
      {"SQLite;C:\\a=b.db", "SQLite;C:\\a=b.db"},
  };
  for (const row& r : rows) EXPECT_EQ(edbmaskedconnectiontext(r.text), r.masked) << r.text;
}

TEST_F(connectiontext, theTraceShowsOncePerRunMaskedAndWarnsOfAReadablePassword) {
  settings::gs.isdebugedb = -1;
  const std::string file = "C:\\TRILK97\\SYSTEM\\misc\\EDBconnectstring.txt";
  drive.write(file, "PostgreSQL;host=127.0.0.1 port=1 dbname=none password=hunter2\r\n");
  ::chmod(platform::hostpath(file).c_str(), 0644);
  // The scripted text is only a part of the box. The warning about other users, checked below,
  // stands in the same box, which is why the transcript holds one entry.
  dialogs->expectmsgbox("connect string is PostgreSQL;host=127.0.0.1 port=1 dbname=none password=****");
  // The opens fail each time with an error for the caller, but the trace is shown for the first of
  // them only.
  for (int call = 0; call < 3; ++call) {
    std::string error;
    EXPECT_FALSE(edbopenconnection(error));
    EXPECT_FALSE(error.empty());
  }
  ASSERT_EQ(dialogs->transcript().size(), 1u);
  EXPECT_EQ(dialogs->transcript()[0].find("hunter2"), std::string::npos);
  EXPECT_NE(dialogs->transcript()[0].find("can be read by other users"), std::string::npos);
}

// A server out of reach is said once in words, never asked about step by step with its raw
// text; a connection text the program cannot read is a failure like any other and asked.
// A new data drive has no data folder yet when the mirror first opens its embedded file: the
// folder is made, and the database opens with nothing said.
TEST_F(connectiontext, theEmbeddedFileOpensOnANewDataDrive) {
  // Only the root of the drive is made here. The next check makes sure the data folder is absent,
  // otherwise the open would prove nothing about creating it.
  std::filesystem::create_directories(drive.host("D:\\"));
  ASSERT_FALSE(platform::folderexists("D:\\TRILK97\\DATA"));
  edbframe f("EDBtest", "EDB Error");
  f.open();
  EXPECT_TRUE(f.connected());
  EXPECT_TRUE(platform::fileexists("D:\\TRILK97\\DATA\\TRILK97EDB.sqlite"));
}

TEST_F(connectiontext, anUnreachableDatabaseIsSaidOnceAndStopsTheRoutine) {
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\EDBconnectstring.txt", "PostgreSQL;host=127.0.0.1 port=1 dbname=none\r\n");
  // A single box is scripted for open, exec and select together. Once the database is found out of
  // reach the frame is stopped, and the later calls return false without a further box.
  dialogs->expectmsgbox("The database could not be reached: ");
  edbframe f("EDBtest", "EDB Error");
  f.open();
  EXPECT_FALSE(f.exec("DELETE FROM Jobs"));
  EXPECT_TRUE(f.stopped());
  EXPECT_TRUE(f.unreachable());
  rowset rs;
  EXPECT_FALSE(f.select(rs, "SELECT * FROM Jobs"));
  ASSERT_EQ(dialogs->transcript().size(), 1u);
  EXPECT_NE(dialogs->transcript()[0].find("msgbox[Database Not Reached]"), std::string::npos)
      << dialogs->transcript()[0];

  // An unknown key makes the text unreadable, which is not the same as a server out of reach: the
  // user is asked, and unreachable() stays false.
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\EDBconnectstring.txt", "PostgreSQL;colour=blue dbname=none\r\n");
  // The answers are given in this order. After the yes, exec still reports failure but the routine
  // may go on; after the no, the frame is stopped.
  dialogs->expectmsgbox("Error during EDBtest. Continue anyway? ", platform::resyes)
      .expectmsgbox("Error during EDBtest. Continue anyway? ", platform::resno);
  edbframe g("EDBtest", "EDB Error");
  g.open();
  EXPECT_FALSE(g.exec("DELETE FROM Jobs"));
  EXPECT_FALSE(g.stopped());
  EXPECT_FALSE(g.select(rs, "SELECT * FROM Jobs"));
  EXPECT_TRUE(g.stopped());
  EXPECT_FALSE(g.unreachable());
}

TEST_F(connectiontext, theQuestionHasNoAsItsDefault) {
  // An unscripted box is answered with its default button, so the false result below shows that
  // the default is No.
  dialogs->allowunscripted();
  EXPECT_FALSE(edbaskcontinue("boom", "EDBputparms", "EDB Error"));
}

// Under a save lock the question is not asked: it takes its default and says so after the lock.
TEST_F(connectiontext, underASaveLockTheQuestionTakesItsDefaultAndIsToldAfter) {
  dialogs->expectmsgbox("Error during EDBputparms. It was stopped.");
  platform::boxesunderlock().clear();
  drive.write("D:\\TRILK97\\DATA\\JOBMAS.TXT", "");
  // Both variables start at the opposite of what is expected, so the checks fail if the body under
  // the lock never runs.
  bool answer = true;
  std::size_t shownunderlock = 1;
  const platform::fileresult held = store::withsharedfile("D:\\TRILK97\\DATA\\JOBMAS.TXT", [&] {
    answer = edbaskcontinue("boom", "EDBputparms", "EDB Error");
    // Counted while the lock is still held. Zero here, together with the scripted box being done
    // at the end, shows that the message waits until the lock is released.
    shownunderlock = dialogs->transcript().size();
    return platform::fileresult::success();
  });
  ASSERT_TRUE(held.ok) << held.error;
  EXPECT_FALSE(answer);
  EXPECT_EQ(shownunderlock, 0u);
  EXPECT_TRUE(platform::boxesunderlock().empty()) << platform::boxesunderlock().front();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

// Estimating wins over detailing: with both flags on, the codes are 2 and 2, as with estimating
// alone. Detailing alone changes only the first code, to 1.
TEST_F(connectiontext, listCodesFollowTheProgramMode) {
  struct row {
    settings::flag detailing, estimating;
    int bardetest, barest;
  } rows[] = {{0, 0, 0, 0}, {-1, 0, 1, 0}, {0, -1, 2, 2}, {-1, -1, 2, 2}};
  for (const row& r : rows) {
    settings::gs.isdetailingmode = r.detailing;
    settings::gs.isestimatingmode = r.estimating;
    EXPECT_EQ(edbbardetest(), r.bardetest);
    EXPECT_EQ(edbbarest(), r.barest);
  }
}

// The row-set layer on each engine.
class rowlayer : public testsupport::mirrortest {};

TEST_P(rowlayer, valuesComeBackAsTheyWentIn) {
  auto db = connect();
  ASSERT_TRUE(db);
  tableinfo mats, bars, locks;
  std::string error;
  // Table and column names are given in differing case here and in the reads below, since lookups
  // must not depend on how an engine spells them.
  ASSERT_TRUE(mats.load(*db, "materials", error)) << error;
  ASSERT_TRUE(bars.load(*db, "BARLINES", error)) << error;
  ASSERT_TRUE(locks.load(*db, "Filelocks", error)) << error;
  // Quotes, LIKE wildcards, a statement separator, a comment mark and a byte outside ASCII. The
  // value must travel as a bound parameter and come back byte for byte, both as data and as the
  // key of the query below.
  const std::string hostile = "O'Brien \"12\" 100% A_B; DROP --\xe9";
  rowedit m(mats);
  ASSERT_TRUE(m.set("line", std::int32_t{1}, error));
  ASSERT_TRUE(m.set("MAT6", hostile, error));
  ASSERT_TRUE(m.set("price1", platform::db::fixed4{123456789}, error));  // 12345.6789
  ASSERT_TRUE(m.set("price2", platform::db::fixed4{-5}, error));         // -0.0005
  ASSERT_TRUE(m.set("lbsperunit", 2.67 / 3.0, error));
  // An unknown column is refused by name and leaves the row usable: the insert that follows still
  // succeeds.
  EXPECT_FALSE(m.set("nosuchcolumn", std::int32_t{1}, error));
  EXPECT_NE(error.find("nosuchcolumn"), std::string::npos);
  rowwriter mw(*db, mats);
  ASSERT_TRUE(mw.insert(m, error)) << error;

  rowedit b(bars);
  ASSERT_TRUE(b.set("releasenumber", std::string("1-1"), error));
  ASSERT_TRUE(b.set("callno", std::int16_t{-32768}, error));
  ASSERT_TRUE(b.set("qty", std::int32_t{2147483647}, error));
  // Written as a subtraction because 2147483648 does not fit a 32-bit int literal, so the lowest
  // value cannot be spelled directly as one.
  ASSERT_TRUE(b.set("taglen", std::int32_t{-2147483647 - 1}, error));
  ASSERT_TRUE(b.set("estmult", 1.25f, error));
  rowwriter bw(*db, bars);
  ASSERT_TRUE(bw.insert(b, error)) << error;

  const platform::db::datetime when{2026, 3, 15, 14, 30, 5};
  rowedit l(locks);
  ASSERT_TRUE(l.set("name", std::string("ST1"), error));
  ASSERT_TRUE(l.set("locktablename", std::string("Jobs"), error));
  ASSERT_TRUE(l.set("datetimelockset", when, error));
  rowwriter lw(*db, locks);
  ASSERT_TRUE(lw.insert(l, error)) << error;

  rowset rs;
  ASSERT_TRUE(rs.open(*db, "SELECT * FROM Materials WHERE mat6 = ?", {hostile}, error)) << error;
  ASSERT_EQ(rs.count(), 1u);
  std::string text;
  std::int64_t units = 0;
  double d = 0;
  ASSERT_TRUE(rs.gettext("Mat6", text, error)) << error;
  EXPECT_EQ(text, hostile);
  ASSERT_TRUE(rs.getfixed4("PRICE1", units, error)) << error;
  EXPECT_EQ(units, 123456789);
  ASSERT_TRUE(rs.getfixed4("price2", units, error)) << error;
  EXPECT_EQ(units, -5);
  ASSERT_TRUE(rs.getdouble("lbsperunit", d, error)) << error;
  EXPECT_DOUBLE_EQ(d, 2.67 / 3.0);
  // This price was never set. A null makes the getter fail instead of passing for a price of zero.
  EXPECT_FALSE(rs.getfixed4("price3", units, error)) << "a null price fails its column";
  EXPECT_FALSE(rs.gettext("Qbiitemname", text, error));
  EXPECT_FALSE(rs.gettext("notacolumn", text, error));

  ASSERT_TRUE(rs.open(*db, "SELECT * FROM Barlines WHERE releasenumber = ?", {std::string("1-1")}, error));
  ASSERT_EQ(rs.count(), 1u);
  std::int16_t s = 0;
  std::int32_t i = 0;
  float f = 0;
  ASSERT_TRUE(rs.getint16("callno", s, error)) << error;
  EXPECT_EQ(s, -32768);
  ASSERT_TRUE(rs.getint32("qty", i, error));
  EXPECT_EQ(i, 2147483647);
  ASSERT_TRUE(rs.getint32("taglen", i, error));
  EXPECT_EQ(i, -2147483647 - 1);
  // The stored -2147483648 does not fit 16 bits. Plain truncation would give 0, so the getter has
  // to fail rather than narrow the value.
  EXPECT_FALSE(rs.getint16("taglen", s, error)) << "out of the 16-bit range";
  ASSERT_TRUE(rs.getfloat("estmult", f, error));
  EXPECT_EQ(f, 1.25f);
  EXPECT_FALSE(rs.getint32("szgr", i, error)) << "null";

  ASSERT_TRUE(rs.open(*db, "SELECT * FROM Filelocks", {}, error));
  platform::db::datetime back;
  ASSERT_TRUE(rs.getdatetime("datetimelockset", back, error)) << error;
  EXPECT_EQ(back, when);
}

TEST_P(rowlayer, keysMatchOnlyTheirOwnRows) {
  // Chosen to collide if a key were treated as a pattern or cut short: as LIKE patterns "A_B"
  // would also match "AxB", and "12%" would also match "12".
  const std::vector<std::string> keys = {"O'Brien", "12%", "1-1; DROP", "A_B", "AxB", "12", "1-1"};
  auto db = connect();
  ASSERT_TRUE(db);
  for (std::size_t k = 0; k < keys.size(); ++k)
    ASSERT_TRUE(db->exec("INSERT INTO UsersSetupPref (name, line, parmsline) VALUES (?, ?, ?)",
                         {keys[k], std::int32_t(k + 1), std::string("v")}))
        << db->error();
  for (std::size_t k = 0; k < keys.size(); ++k) {
    rowset rs;
    std::string error;
    ASSERT_TRUE(rs.open(*db, "SELECT * FROM UsersSetupPref WHERE name = ?", {keys[k]}, error)) << error;
    ASSERT_EQ(rs.count(), 1u) << keys[k];
    std::int32_t line = 0;
    ASSERT_TRUE(rs.getint32("line", line, error));
    // The line number is the key's place in the list plus one, so it proves that the single row
    // found is the key's own.
    EXPECT_EQ(line, static_cast<std::int32_t>(k + 1)) << keys[k];
  }
  EXPECT_EQ(countrows("SELECT * FROM UsersSetupPref"), static_cast<long long>(keys.size())) << "nothing dropped";
}

TEST_P(rowlayer, aGuardedRowTheDatabaseRefusesIsUndoneAloneAndTheTransactionGoesOn) {
  auto db = connect();
  ASSERT_TRUE(db);
  std::string error;
  tableinfo locks;
  ASSERT_TRUE(locks.load(*db, "Filelocks", error));
  ASSERT_TRUE(db->begin(false)) << db->error();
  // The last argument turns the guard on for engines other than SQLite. PostgreSQL refuses further
  // statements in a transaction after an error until it is rolled back, at least to a savepoint,
  // whereas SQLite undoes just the failed insert by itself.
  rowwriter w(*db, locks, db->dbms() != "sqlite");
  rowedit row(locks);
  ASSERT_TRUE(row.set("name", std::string("A"), error));
  ASSERT_TRUE(row.set("locktablename", std::string("Jobs"), error));
  ASSERT_TRUE(row.set("locktablenamerelno", std::string(""), error));
  ASSERT_TRUE(w.insert(row, error)) << error;
  // Only the name changes, so the row still claims the same jobs lock as A and breaks the unique
  // key. Giving it release 9-1 below makes the key differ, and the same writer then inserts it in
  // the same transaction.
  ASSERT_TRUE(row.set("name", std::string("B"), error));
  EXPECT_FALSE(w.insert(row, error)) << "the unique key of the jobs lock";
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(row.set("locktablenamerelno", std::string("9-1"), error));
  ASSERT_TRUE(w.insert(row, error)) << error;
  ASSERT_TRUE(db->commit()) << db->error();
  // A and the second try of B are there; the refused insert took neither A nor the transaction
  // with it.
  EXPECT_EQ(countrows("SELECT * FROM Filelocks"), 2);

  ASSERT_TRUE(db->begin(false));
  ASSERT_TRUE(db->exec("DELETE FROM Filelocks"));
  ASSERT_TRUE(db->rollback());
  EXPECT_EQ(countrows("SELECT * FROM Filelocks"), 2) << "rolled back";
}

TRILK_MIRROR_BACKENDS(rowlayer);

}  // namespace
