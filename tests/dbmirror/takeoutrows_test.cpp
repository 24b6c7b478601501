// A release delete, a job delete and a job moved to the archive drive with the mirror on (dual
// write off and on), on each engine: the release's or the job's rows leave the database in the
// same move as the files (a copy to the archive leaves them); a failing step at any step puts
// files and rows back; and killed anywhere, the next start finds files and rows whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "dbmirror/mirrorfixture.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "store/archive.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/moverows.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/moves.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/jobfiles.h"
#include "support/killcheck.h"

namespace {

namespace fs = std::filesystem;
using settings::gs;
using testsupport::differ;

struct takeoutcase {
  const char* name;
  std::function<bool()> run;
};

bool deleterelease() {
  std::vector<store::releaserecord> rels(2);
  if (!store::readreleasefile("1234", rels).ok) return false;
  std::vector<store::releaserecord> remaining(1);
  for (std::size_t i = 1; i < rels.size(); ++i)
    if (core::trimvariant(rels[i].releasenumber) != "1234-01") remaining.push_back(rels[i]);
  bool listinmove = false;
  if (!store::deleterelease("1234", remaining, "1234-01", listinmove).ok) return false;
  // Where the move could not write the release file (the mirror alone), the screen saves it.
  return listinmove || store::writereleasefile("1234", remaining).ok;
}

bool archivejob(bool move) {
  store::archivejobsfiles files;
  files.record.jobnumber = "1234";
  return store::copyjobtofromarchive("D:", "1234", true, true, move, &files);
}

const takeoutcase cases[] = {
    {"release delete", deleterelease},
    {"job delete", [] { return store::deletejobfiles("1234", false, true).ok; }},
    {"archive move", [] { return archivejob(true); }},
    {"archive copy", [] { return archivejob(false); }},
};

class takeoutrows : public testsupport::mirrortest {
 protected:
  void SetUp() override {
    testsupport::mirrortest::SetUp();
    store::datafilehooks.waitseconds = [](double) {};
    store::dbmirror::installdbmirror();
    gs.isbarlistingmode = -1;
    dialogs->allowunscripted();
  }
  void TearDown() override {
    gs.isedbdualwrite = 0;
    gs.isdetailingmode = 0;
    testsupport::mirrortest::TearDown();
  }
  // Jobs 1234 (two releases, each with a bar list and a detailing list) and 77, on empty
  // tables and drives.
  void makejobs(bool dual) {
    sql("DELETE FROM Barlines");
    sql("DELETE FROM Releases");
    sql("DELETE FROM Jobs");
    for (const char* d : {"C:\\TRILK97\\DATA\\", "D:\\TRILK97\\"})
      if (fs::exists(drive.host(d)))
        for (const auto& e : fs::directory_iterator(drive.host(d)))
          if (e.path().filename().string().find("TRILK97EDB") == std::string::npos) fs::remove_all(e.path());
    gs.isedbdualwrite = dual ? -1 : 0;
    std::vector<store::jobrecord> jobs(3);
    jobs[1].jobnumber = "1234";
    jobs[2].jobnumber = "77";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    for (const char* job : {"1234", "77"}) {
      std::vector<store::releaserecord> rels(1);
      for (const std::string& r : {std::string(job) + "-01", std::string(job) + "-02"}) {
        store::releaserecord rec;
        rec.jobnumber = job;
        rec.releasenumber = r;
        rels.push_back(rec);
        store::stg.curjob.jobnumber = job;
        store::stg.currelease = rec;
        for (const bool det : {false, true}) {
          gs.isdetailingmode = det ? -1 : 0;
          std::vector<store::barline> lines(4);
          for (int l = 1; l <= 3; ++l) lines[static_cast<std::size_t>(l)].mark = (det ? "D" : "M") + std::to_string(l);
          ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(r + (det ? ".DET" : ".DAT")), lines).ok);
        }
        gs.isdetailingmode = 0;
        drive.write("C:\\TRILK97\\DATA\\CADDWGS\\" + r + ".DXF", "drawing of " + r);
      }
      ASSERT_TRUE(store::writereleasefile(job, rels).ok);
    }
    ASSERT_TRUE(platform::makefolders("D:\\TRILK97\\DATA"));
    ASSERT_EQ(testsupport::jobnumbersondrive("C:").size(), 2u);
  }
  // Every file but the database's own, and every row of the three tables by its keys, those a
  // move took out of sight included.
  testsupport::filesnapshot take() {
    testsupport::filesnapshot s;
    for (const auto& [k, v] : testsupport::snapshotfiles(drive.root()))
      if (k.find("TRILK97EDB") == std::string::npos && k.find("TRILK97/SYSTEM/") == std::string::npos) s[k] = v;
    auto db = connect();
    for (const char* q : {"SELECT releasenumber AS a, bardetest AS b, mark AS c FROM Barlines",
                          "SELECT jobnumber AS a, Releasenumber AS b, line AS c FROM Releases",
                          "SELECT Jobnumber AS a, barest AS b, line AS c FROM Jobs"}) {
      auto rows = db ? db->query(q) : nullptr;
      EXPECT_TRUE(rows) << q;
      while (rows && rows->next()) {
        std::string key;
        for (const char* f : {"a", "b", "c"}) key += core::trimvariant(platform::db::totext(rows->field(f))) + "|";
        s["row " + key] += "+";
      }
    }
    return s;
  }
  long long lines(const std::string& release) {
    return countrows("SELECT id FROM Barlines WHERE releasenumber=?", {release});
  }
  long long hidden() {
    return countrows("SELECT id FROM Barlines WHERE releasenumber LIKE '*D%'") +
           countrows("SELECT id FROM Releases WHERE Releasenumber LIKE '*D%' OR jobnumber LIKE '*D%'") +
           countrows("SELECT id FROM Jobs WHERE Jobnumber LIKE '*D%' OR barest<0");
  }
  std::vector<std::string> releasesinfile(const std::string& job) {
    std::vector<store::releaserecord> rels(2);
    EXPECT_TRUE(store::readreleasefile(job, rels).ok);
    std::vector<std::string> out;
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (!core::isblanktext(rels[i].releasenumber)) out.push_back(core::trimvariant(rels[i].releasenumber));
    return out;
  }
};

TEST_P(takeoutrows, TheRowsLeaveWithTheFilesAndACopyLeavesThem) {
  for (const bool dual : {false, true}) {
    SCOPED_TRACE(dual ? "dual write" : "database only");
    makejobs(dual);
    ASSERT_EQ(lines("1234-01"), 6) << "both kinds of list";
    ASSERT_TRUE(deleterelease());
    EXPECT_EQ(lines("1234-01"), 0);
    EXPECT_EQ(lines("1234-02"), 6);
    EXPECT_EQ(countrows("SELECT id FROM Releases WHERE Releasenumber='1234-01'"), 0);
    EXPECT_EQ(releasesinfile("1234"), std::vector<std::string>{"1234-02"});
    std::vector<store::barline> read(1);
    EXPECT_TRUE(store::readbarlistlines(store::barlistfullpath("1234-01.DAT"), read).ok);
    EXPECT_EQ(read.size(), 1u) << "a deleted release opens empty, its lines gone with it";
    EXPECT_EQ(hidden(), 0) << "what the move took out goes once it is over";

    makejobs(dual);
    ASSERT_TRUE(store::deletejobfiles("1234", false, true).ok);
    EXPECT_EQ(testsupport::jobnumbersondrive("C:"), std::vector<std::string>{"77"});
    EXPECT_EQ(lines("1234-01") + lines("1234-02"), 0);
    EXPECT_EQ(countrows("SELECT id FROM Releases WHERE jobnumber='1234'"), 0);
    EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='1234'"), 0);
    EXPECT_EQ(lines("77-01"), 6) << "another job keeps its rows";
    EXPECT_EQ(releasesinfile("77"), (std::vector<std::string>{"77-01", "77-02"}));
    EXPECT_EQ(hidden(), 0);

    makejobs(dual);
    ASSERT_TRUE(archivejob(true));
    EXPECT_EQ(lines("1234-01") + lines("1234-02"), 0);
    EXPECT_EQ(countrows("SELECT id FROM Releases WHERE jobnumber='1234'"), 0);
    EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='1234'"), 0);
    EXPECT_EQ(testsupport::jobnumbersondrive("C:"), std::vector<std::string>{"77"});
    EXPECT_EQ(testsupport::jobnumbersondrive("D:"), std::vector<std::string>{"1234"});
    EXPECT_EQ(store::countbarlistlines("D:\\TRILK97\\DATA\\BARLISTS\\1234-02.DET"), 3)
        << "the archive holds the database's list";
    EXPECT_EQ(hidden(), 0);

    makejobs(dual);
    ASSERT_TRUE(archivejob(false));
    EXPECT_EQ(lines("1234-01") + lines("1234-02"), 12) << "a copy leaves the rows";
    EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='1234'"), 1);
    EXPECT_EQ(testsupport::jobnumbersondrive("D:"), std::vector<std::string>{"1234"});
  }
}

// Each step made to fail in turn: the files and rows are as before.
TEST_P(takeoutrows, AFailingStepPutsFilesAndRowsBack) {
  // A server is tried as a shop runs one, the database alone.
  const std::vector<bool> modes = GetParam() == "sqlite" ? std::vector<bool>{false, true} : std::vector<bool>{false};
  for (const bool dual : modes)
    for (const takeoutcase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dual ? ", dual write" : ", database only"));
      makejobs(dual);
      const auto before = take();
      std::size_t steps = 0;
      store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
        steps = k + 1;
        return platform::fileresult::success();
      };
      ASSERT_TRUE(c.run());
      store::resetmovetrial();
      ASSERT_GE(steps, 3u);
      for (std::size_t fail = 0; fail < steps; ++fail) {
        makejobs(dual);
        store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
          return k == fail ? platform::fileresult::failure("No space left on device") : platform::fileresult::success();
        };
        EXPECT_FALSE(c.run()) << "failing at step " << fail;
        store::resetmovetrial();
        EXPECT_EQ(differ(take(), before), std::vector<std::string>{}) << "failing at step " << fail;
      }
    }
}

// An estimate deleted from the estimating jobs screen: its lines and its row in the estimating
// jobs list go with its files, or on a failing step stay with them.
TEST_P(takeoutrows, AnEstimateTakesItsLinesAndItsRowWithItsFiles) {
  for (const bool dual : {false, true}) {
    SCOPED_TRACE(dual ? "dual write" : "database only");
    makejobs(dual);
    gs.isestimatingmode = -1;
    std::vector<store::jobrecord> estimates(3);
    estimates[1].jobnumber = "E5";
    estimates[2].jobnumber = "E6";
    ASSERT_TRUE(store::writejobfile(estimates).ok);
    store::stg.curjob.jobnumber = "E5";
    store::stg.currelease = store::releaserecord{};
    store::stg.currelease.releasenumber = "E5";
    std::vector<store::barline> list(3);
    list[1].mark = "A";
    list[2].mark = "B";
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("E5"), list).ok);
    drive.write("C:\\TRILK97\\DATA\\ESTIMATE\\E5.PRI", "prices");
    ASSERT_EQ(countrows("SELECT id FROM Barlines WHERE releasenumber='E5' AND bardetest=2"), 2);
    const auto before = take();
    for (std::size_t fail = 0;; ++fail) {
      bool reached = false;
      store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
        if (k != fail) return platform::fileresult::success();
        reached = true;
        return platform::fileresult::failure("No space left on device");
      };
      const bool done = store::deleteestimatefiles("E5", true);
      store::resetmovetrial();
      if (!reached) {
        ASSERT_TRUE(done);
        EXPECT_GE(fail, 3u) << "its list, its prices, the rows and the commit";
        break;
      }
      EXPECT_FALSE(done);
      EXPECT_EQ(differ(take(), before), std::vector<std::string>{}) << "failing at step " << fail;
    }
    EXPECT_EQ(countrows("SELECT id FROM Barlines WHERE releasenumber='E5'"), 0);
    EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='E5'"), 0);
    EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='E6' AND barest=2"), 1);
    EXPECT_EQ(testsupport::jobnumbersondrive("C:"), std::vector<std::string>{"E6"});
    EXPECT_EQ(hidden(), 0);
    gs.isestimatingmode = 0;
  }
}

// Hidden rows a move took out stay while its journal waits to be put back (another copy may
// still run it) or stands set aside, and go once no journal names them.
TEST_P(takeoutrows, HiddenRowsStayWhileAJournalNamesThemAndGoAfter) {
  makejobs(true);
  const std::string code = store::freshhiddencode();
  sql("UPDATE Barlines SET releasenumber=? WHERE releasenumber='1234-01'", {store::hiddenrowname(code, "1234-01")});
  const std::string step = "D\tJ\t\t\t1\t1234-01\t*D" + code + ":1234-01\t0\r\n";
  for (const std::string& journal : {store::movesfolder() + "X.JNL", store::movesfolder() + "SETASIDE\\X.JNL"}) {
    ASSERT_TRUE(platform::makefolders(platform::folderpart(journal)));
    ASSERT_TRUE(platform::writeall(journal, step));
    store::dbmirror::EDBsweephiddenrows();
    EXPECT_EQ(hidden(), 6) << journal;
    ASSERT_TRUE(platform::deletefile(journal));
  }
  store::dbmirror::EDBsweephiddenrows();
  EXPECT_EQ(hidden(), 0);
  EXPECT_EQ(lines("1234-02"), 6);
}

// Killed at every step, at byte offsets of its writes and while a failed step is put back; the
// next start (its repair) finds files and rows as before or as the finished command leaves
// them. The embedded database is a file on the data drive, laid back with the files.
TEST_P(takeoutrows, KilledAnywhereTheNextStartFindsFilesAndRowsWhole) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "the kills lay the database back as a file";
  struct killcase {
    const takeoutcase& c;
    bool dual;
  };
  const killcase runs[] = {{cases[0], false}, {cases[0], true}, {cases[1], false},
                           {cases[1], true},  {cases[2], false}, {cases[2], true}};
  for (const killcase& k : runs) {
    const std::string name = std::string(k.c.name) + (k.dual ? ", dual write" : ", database only");
    SCOPED_TRACE(name);
    makejobs(k.dual);
    const testsupport::filesnapshot laid = testsupport::snapshotfiles(drive.root());
    testsupport::killplan plan;
    plan.name = name;
    plan.reset = [&] { testsupport::restorefiles(drive.root(), laid); };
    plan.run = [&] { return k.c.run() ? 0 : 1; };
    plan.start = [] { (void)store::recovermoves(); };
    plan.take = [&] { return take(); };
    const testsupport::killtally t = testsupport::killeverywhere(plan);
    EXPECT_EQ(t.split, std::vector<std::string>{});
    EXPECT_GE(t.runs, 100);
    EXPECT_GT(t.whole, 0);
    EXPECT_GT(t.undone, 0);
  }
}

TRILK_MIRROR_BACKENDS(takeoutrows);

}  // namespace
