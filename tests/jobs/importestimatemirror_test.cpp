// An estimate imported in estimating mode with the database mirror on (dual write off and on) is
// one move over its list, the estimating jobs file and their rows: imported whole, a step that
// fails leaves everything as it was, and a kill anywhere is put back whole at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/qt/qtdatabase.h"
#include "settings/remembered.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/lists.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/moves.h"
#include "support/killcheck.h"
#include "support/killwhole.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

using platform::resno;
using platform::resok;
using settings::gs;

// Drives the jobs screen's own import button with scripted dialogs, on a temporary drive and the
// embedded database, then compares files and rows with what was there. A test first calls lay to
// build the starting state, then importas to run the import, and reads the outcome through count,
// staged or take. The flags in gs and the current job and release in store::stg are global, so lay
// sets the dual write flag before it writes anything.
const std::string estimates = "C:\\TRILK97\\DATA\\ESTIMATE\\";

struct estimatecase {
  const char* name;
  std::string number;
  bool listed;  // the estimating jobs list has it, with a list of one line
};
// The order matters: the kill test takes cases[1], the estimate for which both the list and the
// job row are new.
const estimatecase cases[] = {{"over an estimate", "E77", true}, {"of a new estimate", "E88", false}};

class ImportEstimateOnTheMirror : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs d;

  void SetUp() override {
    testsupport::qtapp();
    platform::db::installqtdatabase();
    // Waits asked for through this hook return at once, so they cost the tests no real time.
    store::datafilehooks.waitseconds = [](double) {};
    // These flags are -1 for on and 0 for off.
    gs.isedbusing = -1;
    gs.isbarlistingmode = 0;
    gs.isestimatingmode = -1;
    gs.datadrive = "C:";
    gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\ESTIMATE"));
    d->allowunscriptedwaits();
    store::dbmirror::installdbmirror();
    store::dbmirror::installlisthooks();
  }
  void TearDown() override {
    // gs outlives the fixture, so dual write is turned off again for whatever test runs next.
    gs.isedbdualwrite = 0;
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }

  // The header is taken from store::stg, so the job and release there are overwritten. Slot 0 of
  // the lines is unused: n = 2 makes three slots, with quantities 10 and 20 in slots 1 and 2.
  static void makelist(const std::string& path, const std::string& number, int n, bool fileonly) {
    store::stg.curjob = store::jobrecord{};
    store::stg.curjob.jobnumber = core::padright(number, 8);
    store::stg.curjob.jobname = core::padright("Estimate " + number, 25);
    store::stg.currelease = store::releaserecord{};
    store::stg.currelease.releasenumber = core::padright(number, 12);
    std::vector<store::barline> lines(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      lines[static_cast<std::size_t>(i)].line = i;
      lines[static_cast<std::size_t>(i)].qty = 10 * i;
      lines[static_cast<std::size_t>(i)].szgr = core::padright("5", 12);
    }
    const settings::flag mirror = gs.isedbusing;
    // With the mirror off, the list goes into the file alone. Otherwise the list waiting in the
    // import folder could already have rows before the import runs.
    if (fileonly) gs.isedbusing = 0;
    ASSERT_TRUE(store::writebarlistfile(path, lines, fileonly).ok);
    gs.isedbusing = mirror;
  }
  // Can be called repeatedly: it clears what an earlier run left, so every case and every failing
  // step starts from the same files and rows.
  void lay(const estimatecase& c, bool dual) {
    // The database file is kept because it holds the tables; its rows are deleted below instead.
    // The ESTIMATE folder goes with the rest and is made again.
    for (const auto& e : std::filesystem::directory_iterator(drive.host("C:\\TRILK97\\DATA")))
      if (e.path().filename().string().find("TRILK97EDB") == std::string::npos) std::filesystem::remove_all(e.path());
    std::filesystem::remove_all(drive.host("D:\\IMPORT"));
    {
      std::string error;
      auto db = store::dbmirror::edbopenconnection(error);
      ASSERT_TRUE(db) << error;
      for (const char* table : {"Barlines", "Releases", "Jobs"})
        ASSERT_TRUE(db->exec(std::string("DELETE FROM ") + table)) << db->error();
    }
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\ESTIMATE"));
    ASSERT_TRUE(platform::makefolders("D:\\IMPORT"));
    gs.isedbdualwrite = dual ? -1 : 0;
    // Slot 0 is unused here too. E10 is a job the import has no business with, so the list has one
    // job before E88 comes and two when E77 is listed.
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = core::padright("E10", 8);
    if (c.listed) {
      jobs.emplace_back();
      jobs[2].jobnumber = core::padright(c.number, 8);
    }
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    ASSERT_TRUE(store::writejobfile(jobs).ok);  // a first write keeps a backup: made here
    // The estimate's list of one line: in the database (which keeps no estimate's header) and,
    // with dual write, in its file.
    if (c.listed) {
      if (dual) makelist(estimates + c.number + ".DAT", c.number, 1, true);
      std::string error;
      auto db = store::dbmirror::edbopenconnection(error);
      ASSERT_TRUE(db && db->exec("INSERT INTO Barlines (bardetest, backupnumber, releasenumber, line, qty) "
                                 "VALUES (2, 0, ?, 1, 10)",
                                 {c.number}))
          << error;
    }
    // Two lines against the one already listed: for E77 a count of 2 shows the old list replaced,
    // where 1 would mean it was untouched and 3 that the lines were added to it.
    makelist("D:\\IMPORT\\" + c.number + ".DAT", c.number, 2, true);
    settings::lastimpoput("D:\\IMPORT");
    // The jobs list as the jobs screen saves it before its run (read back from the rows).
    std::vector<store::jobrecord> saved(2);
    ASSERT_TRUE(store::readjobfile(saved));
    ASSERT_TRUE(store::writejobfile(saved).ok);
  }
  // Gives a status instead of asserting, so that the profiling and kill helpers can run it too: 0
  // when every scripted box came, 1 when one is still waiting. E77 also gets the "NEW File" box,
  // though its list exists.
  int importas(const estimatecase& c) {
    d->expectmsgbox("Browse", resno)
        .expectinput("You are in ESTIMATING Mode. Only .DAT files will be imported", "D:\\IMPORT")
        .expectmsgbox("Insert USB", resok)
        .expectmsgbox("Files to be Imported = 1", resok)
        .expectmsgbox("Importing NEW File " + c.number + ".DAT", resok)
        .expectmsgbox("Files Imported = 1", resok)
        .expectmsgbox("EMPTY", resno);
    jobs::jobscreen s;
    s.Form_Load();
    s.buttonclicked("cmdImportmergedatdetfiles");
    return d->done() ? 0 : 1;
  }
  // Every file but the database's own, and every row a reader can meet.
  testsupport::filesnapshot take() {
    testsupport::filesnapshot s;
    // The database is compared by its rows, not its bytes, since its file can change while the
    // rows read the same.
    for (const auto& [k, v] : testsupport::snapshotfiles(drive.root()))
      if (k.find("TRILK97EDB") == std::string::npos) s[k] = v;
    std::string error;
    auto db = store::dbmirror::edbopenconnection(error);
    EXPECT_TRUE(db) << error;
    if (!db) return s;
    // The shared names a to d let one loop read both tables. The id is left out because rows laid
    // again may get other ids.
    for (const char* q : {"SELECT releasenumber AS a, bardetest AS b, line AS c, qty AS d FROM Barlines",
                          "SELECT Jobnumber AS a, barest AS b, line AS c, jobname AS d FROM Jobs"}) {
      auto rows = db->query(q);
      EXPECT_TRUE(rows) << q << db->error();
      while (rows && rows->next()) {
        std::string key;
        // Trimming drops the padding of fixed-width fields; the laid line of E77 becomes
        // "E77|2|1|10|".
        for (const char* f : {"a", "b", "c", "d"}) key += core::trimvariant(platform::db::totext(rows->field(f))) + "|";
        // Leaves out staged rows: a release number starting with '*', or a negative barest, which
        // shows as "|-". Four bars are always added, so key[0] exists.
        if (key[0] == '*' || key.find("|-") != std::string::npos) continue;
        // Appending makes duplicates show: two equal rows give "++", which differs from one.
        s["row " + key] += "+";
      }
    }
    return s;
  }
  // Counts by walking the rows; a connection or query that fails gives 0.
  long long count(const std::string& q, const std::vector<platform::db::value>& params = {}) {
    std::string error;
    auto db = store::dbmirror::edbopenconnection(error);
    auto rows = db ? db->query(q, params) : nullptr;
    long long n = 0;
    while (rows && rows->next()) ++n;
    return n;
  }
  // Rows staged for a move carry a '*' before the number or, in Jobs, a negative barest. Once an
  // import has ended, done or refused, the sum must be 0. In LIKE the '*' is an ordinary character
  // and '%' the wildcard.
  long long staged() {
    return count("SELECT id FROM Barlines WHERE releasenumber LIKE '*%'") +
           count("SELECT id FROM Releases WHERE Releasenumber LIKE '*%'") + count("SELECT id FROM Jobs WHERE barest<0");
  }
};

TEST_F(ImportEstimateOnTheMirror, TheListAndItsJobRowComeAsOne) {
  for (const bool dual : {false, true})
    for (const estimatecase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dual ? ", dual write" : ", database only"));
      lay(c, dual);
      ASSERT_EQ(importas(c), 0) << d->transcripttext();
      EXPECT_EQ(count("SELECT id FROM Barlines WHERE releasenumber=? AND bardetest=2", {c.number}), 2);
      EXPECT_EQ(count("SELECT id FROM Jobs WHERE Jobnumber=? AND barest=2", {c.number}), 1);
      EXPECT_EQ(count("SELECT id FROM Releases"), 0) << "an estimate has no release row";
      // The file must exist exactly when dual write is on, so this one comparison covers both
      // modes.
      EXPECT_EQ(platform::fileexists(estimates + c.number + ".DAT"), dual) << "a list file beside the database";
      if (dual) {
        EXPECT_EQ(store::countbarlistlines(estimates + c.number + ".DAT"), 2);
      }
      EXPECT_EQ(staged(), 0);
    }
}

TEST_F(ImportEstimateOnTheMirror, AFailingStepLeavesEverythingAsItWas) {
  for (const bool dual : {false, true})
    for (const estimatecase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dual ? ", dual write" : ", database only"));
      lay(c, dual);
      const auto before = take();
      // One undisturbed import tells how many steps there are to fail. The snapshot is taken
      // before it, as the import may change what was laid.
      const testsupport::moveprofile whole = testsupport::profilemove([&] { return importas(c); });
      ASSERT_GE(whole.steps, 2u) << "the rows and the commit at least";
      for (std::size_t fail = 0; fail < whole.steps; ++fail) {
        lay(c, dual);
        // The hook and the dialog setting are made inside the child and never undone here; the
        // next lay and the comparisons run outside it, without them.
        const int status = testsupport::inchild([&] {
          store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
            // Steps before the chosen one go through, so a later failure has real work to put
            // back: with fail = 1, step 0 is already done.
            return k == fail ? platform::fileresult::failure("Permission denied") : platform::fileresult::success();
          };
          // A refused import shows other boxes than those importas scripts, so its status is
          // ignored and the transcript is searched instead.
          d->allowunscripted(true);
          (void)importas(c);
          return d->transcripttext().find("These files were NOT imported") != std::string::npos ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << "failing at step " << fail;
        EXPECT_EQ(testsupport::differ(take(), before), std::vector<std::string>{}) << "failing at step " << fail;
        EXPECT_EQ(staged(), 0) << "failing at step " << fail;
      }
    }
}

TEST_F(ImportEstimateOnTheMirror, KilledAnywhereTheNextStartFindsFilesAndRowsWhole) {
  d->allowunscripted(true);  // the repair's box
  for (const bool dual : {false, true}) {
    const estimatecase& c = cases[1];
    SCOPED_TRACE(dual ? "dual write" : "database only");
    lay(c, dual);
    // Unlike take, this snapshot includes the database's own file, so restoring it before a run
    // brings back the rows as well as the files.
    const testsupport::filesnapshot laid = testsupport::snapshotfiles(drive.root());
    testsupport::expectkilledwhole(
        dual ? "estimate import, dual write" : "estimate import, database only",
        [&] { testsupport::restorefiles(drive.root(), laid); }, [&] { return importas(c); }, [&] { return take(); });
  }
}

}  // namespace
