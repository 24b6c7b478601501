// An import with the database mirror on, on the embedded database, is one move over the files
// and the rows: a file reported "NOT imported" (a row the database refused, a step that
// failed) leaves the release's row, its list and the files as they were, a kill anywhere is
// put back whole at the next start, and with dual write off the list goes into the database
// alone, no file beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/gridscreen.h"
#include "detailing/releasetools.h"
#include "jobs/jobimport.h"
#include "jobs/jobscreen.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/qt/qtdatabase.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/lists.h"
#include "store/dbmirror/moverows.h"
#include "store/moves/moves.h"
#include "settings/remembered.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/qtapp.h"
#include "support/killcheck.h"
#include "support/killwhole.h"
#include "support/tempdrive.h"

namespace {

using platform::resno;
using platform::resok;
using settings::gs;

class ImportOnTheMirror : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs d;
  const std::string data = "C:\\TRILK97\\DATA\\BARLISTS\\";

  void SetUp() override {
    testsupport::qtapp();
    platform::db::installqtdatabase();
    store::datafilehooks.waitseconds = [](double) {};
    gs.isedbusing = -1;
    gs.isbarlistingmode = -1;
    gs.datadrive = "C:";
    gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\REL"));
    ASSERT_TRUE(platform::makefolders("D:\\IMPORT"));
    d->allowunscriptedwaits();
    store::dbmirror::installdbmirror();
    store::dbmirror::installlisthooks();
  }
  void TearDown() override {
    gs.isedbdualwrite = 0;
    EXPECT_TRUE(d->done()) << d->transcripttext();
  }

  static void makejob(const std::string& job, const std::vector<std::pair<std::string, std::string>>& releases) {
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = core::padright(job, 8);
    jobs[1].jobname = core::padright("Job " + job, 25);
    jobs[1].szish = "I";
    jobs[1].lenim = "I";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    std::vector<store::releaserecord> rels(1);
    for (const auto& [number, usage] : releases) {
      store::releaserecord r;
      r.jobnumber = jobs[1].jobnumber;
      r.releasenumber = core::padright(number, 12);
      r.materialusage = core::padright(usage, 30);
      rels.push_back(r);
    }
    ASSERT_TRUE(store::writereleasefile(job, rels).ok);
    store::stg.curjob = jobs[1];
  }
  // A list of n lines under a header naming the release and the material usage; into the file
  // alone when fileonly (an import folder), else as a save writes it.
  static void makelist(const std::string& path, const std::string& job, const std::string& usage, int n,
                       bool fileonly) {
    store::stg.curjob.jobnumber = core::padright(job, 8);
    store::stg.currelease = store::releaserecord{};
    store::stg.currelease.jobnumber = core::padright(job, 8);
    store::stg.currelease.releasenumber = core::padright(store::releasenamefrompath(path), 12);
    store::stg.currelease.materialusage = core::padright(usage, 30);
    std::vector<store::barline> lines(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
      lines[static_cast<std::size_t>(i)].line = i;
      lines[static_cast<std::size_t>(i)].qty = 10 * i;
      lines[static_cast<std::size_t>(i)].szgr = core::padright("5", 12);
    }
    const settings::flag mirror = gs.isedbusing;
    if (fileonly) gs.isedbusing = 0;
    ASSERT_TRUE(store::writebarlistfile(path, lines, fileonly).ok);
    gs.isedbusing = mirror;
  }
  static std::string usageindatabase(const std::string& job, const std::string& release) {
    std::vector<store::releaserecord> rels(2);
    EXPECT_TRUE(store::storehooks.edbgetreleases(job, rels));
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (core::trimvariant(rels[i].releasenumber) == release) return core::trimvariant(rels[i].materialusage);
    return "(no row)";
  }
  static std::string usageinfile(const std::string& job, const std::string& release) {
    const settings::flag mirror = gs.isedbusing;
    gs.isedbusing = 0;
    std::vector<store::releaserecord> rels(2);
    EXPECT_TRUE(store::readreleasefile(job, rels).ok);
    gs.isedbusing = mirror;
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (core::trimvariant(rels[i].releasenumber) == release) return core::trimvariant(rels[i].materialusage);
    return "(no record)";
  }
  static std::size_t linesindatabase(const std::string& release) {
    std::vector<store::barline> lines(1);
    EXPECT_EQ(store::dbmirror::EDBfgetahbarlst(release, lines), store::edbresult::done);
    return lines.size() - 1;
  }
  void opening() {
    d->expectmsgbox("Browse for Import and Merge FOLDER?", resno)
        .expectinput("Import and Merge Barlist or Detailing Files", "D:\\IMPORT")
        .expectmsgbox("(If necessary) Insert USB Flash Drive or CD into Drive D", resok)
        .expectmsgbox("Files to be Imported = 1", resok);
  }
  void importnow() {
    jobs::jobscreen s;
    s.Form_Load();
    s.buttonclicked("cmdImportmergedatdetfiles");
  }
};

// The import of D:\IMPORT\1234-5.DAT over release 1234-5 (WALLS, one line), and of 5555-1.DAT,
// whose job the jobs list lacks: each is one move over the files and the rows.
class ImportMoveOnTheMirror : public ImportOnTheMirror {
 protected:
  struct importcase {
    const char* name;
    const char* answer;  // to the question for a list that is there, "" for a new one
    std::string release, job;
  };
  const std::vector<importcase> cases{{"over a release", "R", "1234-5", "1234"},
                                      {"of a new job", "", "5555-1", "5555"}};

  void lay(const importcase& c, bool dual) {
    // Everything but the database, whose tables the run made once, and its rows emptied.
    for (const auto& e : std::filesystem::directory_iterator(drive.host("C:\\TRILK97\\DATA")))
      if (e.path().filename().string().find("TRILK97EDB") == std::string::npos) std::filesystem::remove_all(e.path());
    std::filesystem::remove_all(drive.host("D:\\IMPORT"));
    {
      std::string error;
      auto db = store::dbmirror::edbopenconnection(error);
      for (const char* table : {"Barlines", "Releases", "Jobs"})
        if (db) ASSERT_TRUE(db->exec(std::string("DELETE FROM ") + table)) << db->error();
    }
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS"));
    ASSERT_TRUE(platform::makefolders("D:\\IMPORT"));
    gs.isedbdualwrite = dual ? -1 : 0;
    makejob("1234", {{"1234-5", "WALLS"}});
    makelist(data + "1234-5.DAT", "1234", "WALLS", 1, false);
    makelist("D:\\IMPORT\\" + c.release + ".DAT", c.job, "SLAB", 2, true);
    settings::lastimpoput("D:\\IMPORT");  // as every import leaves it
    // The jobs list as the jobs screen saves it before its run (read back from the rows).
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    ASSERT_TRUE(store::writejobfile(jobs).ok);
  }
  // The import as the user runs it; 0 when every box came as expected.
  int importas(const importcase& c) {
    opening();
    if (*c.answer)
      d->expectinput("Import File Material Usage: SLAB", c.answer);
    else
      d->expectmsgbox("Importing NEW File " + c.release + ".DAT", resok);
    d->expectmsgbox("Files Imported = 1", resok).expectmsgbox("EMPTY", resno);
    importnow();
    return d->done() ? 0 : 1;
  }
  // Every file but the database's own, and every row a reader can meet (none staged), without
  // their row keys.
  testsupport::filesnapshot take() {
    testsupport::filesnapshot s;
    for (const auto& [k, v] : testsupport::snapshotfiles(drive.root()))
      if (k.find("TRILK97EDB") == std::string::npos) s[k] = v;
    std::string error;
    auto db = store::dbmirror::edbopenconnection(error);
    EXPECT_TRUE(db) << error;
    if (!db) return s;
    for (const char* q :
         {"SELECT releasenumber AS a, bardetest AS b, line AS c, qty AS d FROM Barlines",
          "SELECT jobnumber AS a, Releasenumber AS b, line AS c, materialusage AS d FROM Releases",
          "SELECT Jobnumber AS a, barest AS b, line AS c, jobname AS d FROM Jobs"}) {
      auto rows = db->query(q);
      EXPECT_TRUE(rows) << q << db->error();
      while (rows && rows->next()) {
        std::string key;
        for (const char* f : {"a", "b", "c", "d"}) key += core::trimvariant(platform::db::totext(rows->field(f))) + "|";
        if (key[0] == '*' || key.find("|*") != std::string::npos || key.find("|-") != std::string::npos) continue;
        s["row " + key] += "+";
      }
    }
    return s;
  }
  long long staged() {
    std::string error;
    auto db = store::dbmirror::edbopenconnection(error);
    long long n = 0;
    for (const char* q : {"SELECT id FROM Barlines WHERE releasenumber LIKE '*%'",
                          "SELECT id FROM Releases WHERE Releasenumber LIKE '*%' OR jobnumber LIKE '*%'",
                          "SELECT id FROM Jobs WHERE barest<0"}) {
      auto rows = db ? db->query(q) : nullptr;
      while (rows && rows->next()) ++n;
    }
    return n;
  }
};

// The import whole: the list, its release row and (for a new job) the job's row in the
// database and, with dual write, the same in the files; nothing staged is left.
TEST_F(ImportMoveOnTheMirror, TheListItsReleaseAndItsJobComeAsOne) {
  for (const bool dual : {false, true})
    for (const importcase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dual ? ", dual write" : ", database only"));
      lay(c, dual);
      ASSERT_EQ(importas(c), 0) << d->transcripttext();
      EXPECT_EQ(linesindatabase(c.release), 2u);
      EXPECT_EQ(usageindatabase(c.job, c.release), "SLAB");
      if (dual) {
        EXPECT_EQ(usageinfile(c.job, c.release), "SLAB");
        EXPECT_EQ(store::countbarlistlines(data + c.release + ".DAT"), 2);
      } else {
        EXPECT_FALSE(platform::fileexists(data + c.release + ".DAT")) << "a list file beside the database";
      }
      std::vector<store::jobrecord> jobs(2);
      ASSERT_TRUE(store::storehooks.edbgetjobs(jobs));
      int found = 0;
      for (std::size_t i = 1; i < jobs.size(); ++i) found += core::trimvariant(jobs[i].jobnumber) == c.job;
      EXPECT_EQ(found, 1);
      store::jobrecord hj;
      store::releaserecord hr;
      store::storehooks.edbgetbarlistheader(data + c.release + ".DAT", hj, hr);
      EXPECT_EQ(core::trimvariant(hr.materialusage), "SLAB") << "the list's header is the one that came";
      EXPECT_EQ(staged(), 0);
    }
}

// A row the database refuses, or any step made to fail: the import is refused and every file
// and row is as it was.
TEST_F(ImportMoveOnTheMirror, ARefusedRowOrAFailingStepLeavesEverythingAsItWas) {
  for (const bool dual : {false, true})
    for (const importcase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dual ? ", dual write" : ", database only"));
      lay(c, dual);
      const auto before = take();
      {
        std::string error;
        auto db = store::dbmirror::edbopenconnection(error);
        ASSERT_TRUE(db) << error;
        ASSERT_TRUE(db->exec("CREATE TRIGGER refuse BEFORE INSERT ON Releases WHEN NEW.materialusage LIKE 'SLAB%' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            << db->error();
      }
      EXPECT_EQ(testsupport::inchild([&] {
                  d->allowunscripted(true);
                  (void)importas(c);
                  const std::string said = d->transcripttext();
                  return said.find("These files were NOT imported") != std::string::npos &&
                                 said.find("refused") != std::string::npos
                             ? 0
                             : 1;
                }),
                0);
      EXPECT_EQ(testsupport::differ(take(), before), std::vector<std::string>{});
      {
        std::string error;
        auto db = store::dbmirror::edbopenconnection(error);
        ASSERT_TRUE(db->exec("DROP TRIGGER refuse")) << db->error();
      }
      const testsupport::moveprofile whole = testsupport::profilemove([&] { return importas(c); });
      EXPECT_EQ(whole.steps, dual ? 5u : 2u) << "the list, jobs and release files, the rows, the commit";
      for (std::size_t fail = 0; fail < whole.steps; ++fail) {
        lay(c, dual);
        EXPECT_EQ(testsupport::differ(take(), before), std::vector<std::string>{});
        const int status = testsupport::inchild([&] {
          store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
            return k == fail ? platform::fileresult::failure("Permission denied") : platform::fileresult::success();
          };
          d->allowunscripted(true);
          (void)importas(c);
          return d->transcripttext().find("These files were NOT imported:\r\n\r\n" + c.release +
                                          ".DAT: Import " + c.release + ".DAT failed: Permission denied") !=
                         std::string::npos
                     ? 0
                     : 1;
        });
        EXPECT_EQ(status, 0) << "the box names the failure, failing at step " << fail;
        EXPECT_EQ(testsupport::differ(take(), before), std::vector<std::string>{}) << "failing at step " << fail;
        EXPECT_EQ(staged(), 0) << "failing at step " << fail;
      }
    }
}

// Killed anywhere, in a step, in its writes or while a failed step is put back, the next start
// finds the list, its release and job rows and the files either as before or as imported; the
// rows staged for a killed import go with the next import's staging.
TEST_F(ImportMoveOnTheMirror, KilledAnywhereTheNextStartFindsFilesAndRowsWhole) {
  d->allowunscripted(true);  // the repair's box
  for (const bool dual : {false, true}) {
    const importcase& c = cases[0];
    SCOPED_TRACE(dual ? "dual write" : "database only");
    lay(c, dual);
    const testsupport::filesnapshot laid = testsupport::snapshotfiles(drive.root());
    testsupport::expectkilledwhole(
        dual ? "import, dual write" : "import, database only", [&] { testsupport::restorefiles(drive.root(), laid); },
        [&] { return importas(c); }, [&] { return take(); });
    store::dbmirror::EDBsweepstagedrows();
    EXPECT_EQ(staged(), 0) << "rows staged by killed imports";
  }
}

// The copy of 1234-5 from a USB drive over the open list, taking the copy's job and release
// information: the lines, the release row and the job's row come as one move with the file
// (dual write), and a kill anywhere is put back whole at the next start.
class CopyFromTheStickOnTheMirror : public ImportMoveOnTheMirror {
 protected:
  void laycopy(bool dual) {
    lay(cases[0], dual);
    std::filesystem::remove_all(drive.host("D:\\IMPORT"));
    ASSERT_TRUE(platform::makefolders("D:\\USB"));
    makelist("D:\\USB\\1234-5.DAT", "1234", "SLAB", 2, true);
    store::jobrecord j;
    store::releaserecord r;
    ASSERT_TRUE(store::readbarlistheader("D:\\USB\\1234-5.DAT", j, r, true).ok);
    j.jobname = core::padright("StickJob", 25);
    gs.isedbusing = 0;  // the stick's file alone
    ASSERT_TRUE(store::writebarlistheader("D:\\USB\\1234-5.DAT", j, r).ok);
    gs.isedbusing = -1;
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    store::stg.curjob = jobs[1];
    std::vector<store::releaserecord> rels(2);
    ASSERT_TRUE(store::readreleasefile("1234", rels).ok);
    store::stg.currelease = rels[1];
  }
  int copyfrom() {
    detailing::dg.curbarlistpath = store::barlistfullpath("1234-5");
    detailing::dg.listindatabase = -1;
    std::string from = "D:\\USB";
    d->expectmsgbox("Insert USB Flash Drive into Drive D:\\USB", resok)
        .expectmsgbox("Replace the job and release information with the copy's?", platform::resyes)
        .expectmsgbox("Are you SURE", platform::resyes)
        .expectmsgbox("Are you SURE you are SURE", platform::resyes)
        .expectmsgbox("Files have been succesfully copied from USB Flash Drive/Path.", resok);
    detailing::copytofromfloppyask(from, 0, 0);
    detailing::dg.curbarlistpath.clear();
    detailing::dg.listindatabase = 0;
    return d->done() ? 0 : 1;
  }
  std::string jobnameindatabase() {
    std::vector<store::jobrecord> jobs(2);
    EXPECT_TRUE(store::storehooks.edbgetjobs(jobs));
    std::string names;
    for (std::size_t i = 1; i < jobs.size(); ++i)
      if (core::trimvariant(jobs[i].jobnumber) == "1234") names += core::trimvariant(jobs[i].jobname) + ";";
    return names;
  }
};

TEST_F(CopyFromTheStickOnTheMirror, TheListItsReleaseAndItsJobComeAsOne) {
  for (const bool dual : {false, true}) {
    SCOPED_TRACE(dual ? "dual write" : "database only");
    laycopy(dual);
    ASSERT_EQ(copyfrom(), 0) << d->transcripttext();
    EXPECT_EQ(linesindatabase("1234-5"), 2u);
    EXPECT_EQ(usageindatabase("1234", "1234-5"), "SLAB");
    EXPECT_EQ(jobnameindatabase(), "StickJob;");
    EXPECT_EQ(platform::fileexists(data + "1234-5.DAT"), dual);
    if (dual) EXPECT_EQ(store::countbarlistlines(data + "1234-5.DAT"), 2);
    EXPECT_EQ(staged(), 0);
  }
}

TEST_F(CopyFromTheStickOnTheMirror, KilledAnywhereTheNextStartFindsFilesAndRowsWhole) {
  d->allowunscripted(true);  // the repair's box
  for (const bool dual : {false, true}) {
    SCOPED_TRACE(dual ? "dual write" : "database only");
    laycopy(dual);
    const testsupport::filesnapshot laid = testsupport::snapshotfiles(drive.root());
    testsupport::expectkilledwhole(
        dual ? "USB copy, dual write" : "USB copy, database only", [&] { testsupport::restorefiles(drive.root(), laid); },
        [&] { return copyfrom(); }, [&] { return take(); });
  }
}

// An estimate imported in estimating mode is one move over its list, the estimating jobs file
// and their rows (an estimate has no release row): E77 over the estimate's list of one line,
// and E88, which the estimating jobs list lacks.
class ImportEstimateOnTheMirror : public ImportMoveOnTheMirror {
 protected:
  struct estimatecase {
    const char* name;
    std::string number;
    bool listed;
  };
  const std::vector<estimatecase> estimates{{"over an estimate", "E77", true}, {"of a new estimate", "E88", false}};
  const std::string folder = "C:\\TRILK97\\DATA\\ESTIMATE\\";

  void layestimate(const estimatecase& c, bool dual) {
    gs.isestimatingmode = 0;
    gs.isbarlistingmode = -1;
    lay(cases[0], dual);
    std::filesystem::remove_all(drive.host("D:\\IMPORT"));
    ASSERT_TRUE(platform::makefolders("D:\\IMPORT"));
    gs.isbarlistingmode = 0;
    gs.isestimatingmode = -1;
    ASSERT_TRUE(platform::makefolders(folder));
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
      if (dual) makelist(folder + c.number + ".DAT", c.number, "", 1, true);
      std::string error;
      auto db = store::dbmirror::edbopenconnection(error);
      ASSERT_TRUE(db && db->exec("INSERT INTO Barlines (bardetest, backupnumber, releasenumber, line, qty) "
                                 "VALUES (2, 0, ?, 1, 10)",
                                 {c.number}))
          << error;
    }
    makelist("D:\\IMPORT\\" + c.number + ".DAT", c.number, "", 2, true);
    std::vector<store::jobrecord> saved(2);
    ASSERT_TRUE(store::readjobfile(saved));
    ASSERT_TRUE(store::writejobfile(saved).ok);
  }
  int importestimate(const estimatecase& c) {
    d->expectmsgbox("Browse", resno)
        .expectinput("You are in ESTIMATING Mode. Only .DAT files will be imported", "D:\\IMPORT")
        .expectmsgbox("Insert USB", resok)
        .expectmsgbox("Files to be Imported = 1", resok)
        .expectmsgbox("Importing NEW File " + c.number + ".DAT", resok)
        .expectmsgbox("Files Imported = 1", resok)
        .expectmsgbox("EMPTY", resno);
    importnow();
    return d->done() ? 0 : 1;
  }
  long long count(const std::string& q, const std::vector<platform::db::value>& params) {
    std::string error;
    auto db = store::dbmirror::edbopenconnection(error);
    auto rows = db ? db->query(q, params) : nullptr;
    long long n = 0;
    while (rows && rows->next()) ++n;
    return n;
  }
};

TEST_F(ImportEstimateOnTheMirror, TheListAndItsJobRowComeAsOne) {
  for (const bool dual : {false, true})
    for (const estimatecase& c : estimates) {
      SCOPED_TRACE(std::string(c.name) + (dual ? ", dual write" : ", database only"));
      layestimate(c, dual);
      ASSERT_EQ(importestimate(c), 0) << d->transcripttext();
      EXPECT_EQ(count("SELECT id FROM Barlines WHERE releasenumber=? AND bardetest=2", {c.number}), 2);
      EXPECT_EQ(count("SELECT id FROM Jobs WHERE Jobnumber=? AND barest=2", {c.number}), 1);
      EXPECT_EQ(count("SELECT id FROM Releases WHERE Releasenumber=?", {c.number}), 0) << "an estimate has no release row";
      EXPECT_EQ(platform::fileexists(folder + c.number + ".DAT"), dual) << "a list file beside the database";
      if (dual) {
        EXPECT_EQ(store::countbarlistlines(folder + c.number + ".DAT"), 2);
      }
      EXPECT_EQ(staged(), 0);
    }
}

// Each step made to fail in turn, and killed anywhere: everything as before, or as imported.
TEST_F(ImportEstimateOnTheMirror, AFailingStepOrAKillLeavesItWhole) {
  for (const bool dual : {false, true})
    for (const estimatecase& c : estimates) {
      SCOPED_TRACE(std::string(c.name) + (dual ? ", dual write" : ", database only"));
      layestimate(c, dual);
      const auto before = take();
      const testsupport::moveprofile whole = testsupport::profilemove([&] { return importestimate(c); });
      ASSERT_GE(whole.steps, 2u) << "the rows and the commit at least";
      for (std::size_t fail = 0; fail < whole.steps; ++fail) {
        layestimate(c, dual);
        const int status = testsupport::inchild([&] {
          store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
            return k == fail ? platform::fileresult::failure("Permission denied") : platform::fileresult::success();
          };
          d->allowunscripted(true);
          (void)importestimate(c);
          return d->transcripttext().find("These files were NOT imported") != std::string::npos ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << "failing at step " << fail;
        EXPECT_EQ(testsupport::differ(take(), before), std::vector<std::string>{}) << "failing at step " << fail;
        EXPECT_EQ(staged(), 0) << "failing at step " << fail;
      }
      if (c.listed) continue;  // one estimate is killed, the new one
      layestimate(c, dual);
      d->allowunscripted(true);  // the repair's box
      const testsupport::filesnapshot laid = testsupport::snapshotfiles(drive.root());
      testsupport::expectkilledwhole(
          std::string("estimate import") + (dual ? ", dual write" : ", database only"),
          [&] { testsupport::restorefiles(drive.root(), laid); }, [&] { return importestimate(c); },
          [&] { return take(); });
    }
}

TEST_F(ImportOnTheMirror, WithoutDualWriteTheListGoesIntoTheDatabaseAlone) {
  gs.isedbdualwrite = 0;
  makejob("1234", {{"1234-5", "WALLS"}});
  makelist("D:\\IMPORT\\1234-6.DAT", "1234", "SLAB", 2, true);
  opening();
  d->expectmsgbox("Importing NEW File 1234-6.DAT", resok)
      .expectmsgbox("Files Imported = 1", resok)
      .expectmsgbox("EMPTY", resno);
  importnow();
  EXPECT_FALSE(platform::fileexists(data + "1234-6.DAT")) << "a list file was left on the data drive";
  EXPECT_EQ(linesindatabase("1234-6"), 2u);
  EXPECT_EQ(usageindatabase("1234", "1234-6"), "SLAB");
  std::vector<store::barline> lines(1);
  ASSERT_TRUE(store::readbarlistlines("1234-6", lines).ok);
  EXPECT_EQ(lines.size(), 3u);
}

// A copy to a USB drive "with drawing" of a list the database alone keeps (dual write off):
// the list is written onto the drive from the database beside the drawing and callout files,
// and the copy says it succeeded.
TEST_F(ImportOnTheMirror, ACopyToTheStickOfAListTheDatabaseKeepsSucceeds) {
  gs.isedbdualwrite = 0;
  makejob("1234", {{"1234-5", "WALLS"}});
  makelist(data + "1234-5.DAT", "1234", "WALLS", 2, false);
  ASSERT_FALSE(platform::fileexists(data + "1234-5.DAT"));
  const std::string drawing = store::releasedrawingplace("1234-5").drawing;
  ASSERT_TRUE(platform::makefolders(platform::folderpart(drawing)).ok);
  ASSERT_TRUE(platform::writeall(drawing, std::string("the drawing")).ok);
  ASSERT_TRUE(platform::writeall(data + "1234-5.DEE", std::string("callouts")).ok);
  ASSERT_TRUE(platform::makefolders("D:\\USB").ok);
  detailing::dg.curbarlistpath = store::barlistfullpath("1234-5");
  detailing::dg.listindatabase = -1;
  std::string target = "D:\\USB";
  d->expectmsgbox("Insert USB Flash Drive into Drive D:\\USB", resok)
      .expectmsgbox("Files have been succesfully copied to USB Flash Drive/Path.", resok);
  detailing::copytofromfloppyask(target, -1, -1);
  detailing::dg.curbarlistpath.clear();
  detailing::dg.listindatabase = 0;
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(store::countbarlistlines("D:\\USB\\1234-5.DAT"), 2);
  EXPECT_EQ(store::barlistfilefault("D:\\USB\\1234-5.DAT"), "");
  store::jobrecord j;
  store::releaserecord r;
  ASSERT_TRUE(store::readbarlistheader("D:\\USB\\1234-5.DAT", j, r, true).ok);
  EXPECT_EQ(core::trimvariant(r.releasenumber), "1234-5");
  EXPECT_EQ(core::trimvariant(r.materialusage), "WALLS");
  EXPECT_TRUE(platform::fileexists("D:\\USB\\" + platform::namepart(drawing)));
  EXPECT_TRUE(platform::fileexists("D:\\USB\\1234-5.DEE"));
}

}  // namespace
