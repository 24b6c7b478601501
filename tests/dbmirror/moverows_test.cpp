// A job renumber and a release rename with the mirror on (dual write off and on), on each
// engine: the bar lines, release rows and job row follow the new numbers with the files; a
// step that fails, the database refusing a row among them, leaves every file and row as it
// was; and a move killed at any step is put back whole at the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <utility>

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
#include "store/dbmirror/lists.h"
#include "store/dbmirror/moverows.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/moves/moves.h"
#include "store/releasefiles.h"
#include "store/renumber.h"
#include "support/jobfiles.h"
#include "support/killcheck.h"
#include "support/ownmove.h"

namespace {

namespace fs = std::filesystem;

using testsupport::differ;
using settings::gs;

class moverows : public testsupport::mirrortest {
 protected:
  void SetUp() override {
    testsupport::mirrortest::SetUp();
    store::datafilehooks.waitseconds = [](double) {};
    store::dbmirror::installdbmirror();
    gs.isbarlistingmode = -1;
    dialogs->allowunscripted();
  }
  void makejob(bool dual) {
    gs.isedbdualwrite = dual ? -1 : 0;
    std::vector<store::releaserecord> rels(1);
    for (const char* r : {"1234-01", "1234-02"}) {
      store::releaserecord rec;
      rec.jobnumber = "1234";
      rec.releasenumber = r;
      rels.push_back(rec);
    }
    ASSERT_TRUE(store::writereleasefile("1234", rels).ok);
    std::vector<store::jobrecord> jobs(2);
    jobs[1].jobnumber = "1234";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    for (std::size_t i = 1; i < rels.size(); ++i) {
      store::stg.curjob.jobnumber = "1234";
      store::stg.currelease = rels[i];
      std::vector<store::barline> lines(4);
      for (int l = 1; l <= 3; ++l) lines[static_cast<std::size_t>(l)].mark = "M" + std::to_string(l);
      ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(core::trimvariant(rels[i].releasenumber)), lines).ok);
    }
    drive.write("C:\\TRILK97\\DATA\\CADDWGS\\1234-01.DXF", "drawing");
  }
  // Every file but the database's own, and every row of the three tables by its keys.
  std::map<std::string, std::string> take() {
    std::map<std::string, std::string> s;
    for (const auto& e : fs::recursive_directory_iterator(drive.root())) {
      const std::string name = e.path().filename().string();
      if (!e.is_regular_file() || name.find("TRILK97EDB") != std::string::npos) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream b;
      b << in.rdbuf();
      s[fs::relative(e.path(), drive.root()).string()] = b.str();
    }
    auto db = connect();
    for (const char* q : {"SELECT releasenumber AS a, bardetest AS b, line AS c FROM Barlines",
                          "SELECT jobnumber AS a, Releasenumber AS b, orderno AS c FROM Releases",
                          "SELECT Jobnumber AS a, barest AS b, line AS c FROM Jobs"}) {
      auto rows = db->query(q);
      EXPECT_TRUE(rows) << q << db->error();
      // Rows in any order: each key with its count.
      while (rows && rows->next()) {
        const std::string key = platform::db::totext(rows->field("a")) + "|" + platform::db::totext(rows->field("b")) +
                                "|" + platform::db::totext(rows->field("c"));
        s["row " + key] += "+";
      }
    }
    return s;
  }
  long long lines(const std::string& release) {
    return countrows("SELECT id FROM Barlines WHERE releasenumber=?", {release});
  }
};

platform::fileresult renumber() { return store::renumberjobfiles(false, "1234", "5678", true); }

TEST_P(moverows, TheRowsFollowTheRenumber) {
  for (const bool dual : {false, true}) {
    SCOPED_TRACE(dual ? "dual write" : "database only");
    makejob(dual);
    ASSERT_EQ(lines("1234-01"), 3);
    ASSERT_TRUE(renumber().ok);
    EXPECT_EQ(lines("1234-01"), 0);
    EXPECT_EQ(lines("5678-01"), 3);
    EXPECT_EQ(lines("5678-02"), 3);
    EXPECT_EQ(countrows("SELECT id FROM Releases WHERE jobnumber='5678'"), 2);
    EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='5678'"), 1);
    std::vector<store::barline> read(1);
    ASSERT_TRUE(store::readbarlistlines(store::barlistfullpath("5678-02.DAT"), read).ok);
    EXPECT_EQ(read.size(), 4u) << "the renumbered release opens with its lines";
    EXPECT_TRUE(platform::fileexists("C:\\TRILK97\\DATA\\CADDWGS\\5678-01.DXF"));
    EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\CADDWGS\\1234-01.DXF"));
    // Back, for the next pass.
    ASSERT_TRUE(store::renumberjobfiles(false, "5678", "1234", true).ok);
    EXPECT_EQ(lines("1234-02"), 3);
    sql("DELETE FROM Barlines");
    sql("DELETE FROM Releases");
    sql("DELETE FROM Jobs");
    for (const auto& e : fs::directory_iterator(drive.host("C:\\TRILK97\\DATA\\"))) {
      const std::string name = e.path().filename().string();
      if (name.find("TRILK97EDB") == std::string::npos) fs::remove_all(e.path());
    }
  }
}

TEST_P(moverows, AnEstimatesRowsFollowItsNewNumber) {
  gs.isestimatingmode = -1;
  std::vector<store::jobrecord> jobs(2);
  jobs[1].jobnumber = "E12";
  ASSERT_TRUE(store::writejobfile(jobs).ok);
  store::stg.curjob.jobnumber = "E12";
  store::stg.currelease.releasenumber = "E12";
  std::vector<store::barline> list(3);
  list[1].mark = "A";
  list[2].mark = "B";
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("E12"), list).ok);
  ASSERT_EQ(lines("E12"), 2);
  ASSERT_TRUE(store::renumberjobfiles(true, "E12", "E13", true).ok);
  EXPECT_EQ(lines("E12"), 0);
  EXPECT_EQ(lines("E13"), 2);
  EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='E13' AND barest=2"), 1);
  gs.isestimatingmode = 0;
}

TEST_P(moverows, EveryFailingStepAndARefusedRowLeaveEverythingAsItWas) {
  for (const bool dual : {false, true}) {
    SCOPED_TRACE(dual ? "dual write" : "database only");
    makejob(dual);
    const auto before = take();
    std::size_t steps = 0;
    store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
      steps = k + 1;
      return platform::fileresult::failure("count only");
    };
    for (std::size_t fail = 0;; ++fail) {
      bool reached = false;
      store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
        if (k != fail) return platform::fileresult::success();
        reached = true;
        return platform::fileresult::failure("the step was refused");
      };
      const platform::fileresult r = renumber();
      store::resetmovetrial();
      if (!reached) {
        EXPECT_TRUE(r.ok) << r.error;
        steps = fail;
        break;
      }
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(differ(take(), before), std::vector<std::string>{}) << "failing at step " << fail;
    }
    EXPECT_GE(steps, dual ? 6u : 2u);
    ASSERT_TRUE(store::renumberjobfiles(false, "5678", "1234", true).ok);
    // Back under the old number: every file and row as before, the release file read back from
    // the database's rows (which keep blank texts as blanks) naming the same releases.
    auto back = take(), first = before;
    back.erase("c/TRILK97/DATA/REL/1234.REL");
    first.erase("c/TRILK97/DATA/REL/1234.REL");
    EXPECT_EQ(differ(back, first), std::vector<std::string>{}) << "renumbered back";
    std::vector<store::releaserecord> rels(2);
    ASSERT_TRUE(store::readreleasefile("1234", rels).ok);
    ASSERT_EQ(rels.size(), 3u);
    EXPECT_EQ(core::trimvariant(rels[2].releasenumber), "1234-02");
    // The database refuses: a stray line stands under a new number already.
    sql("INSERT INTO Barlines (bardetest, backupnumber, releasenumber, line) VALUES (0, 0, '5678-02', 1)");
    const auto stray = take();
    const platform::fileresult r = renumber();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("under both 1234-02 and 5678-02"), std::string::npos) << r.error;
    EXPECT_EQ(differ(take(), stray), std::vector<std::string>{});
    sql("DELETE FROM Barlines");
    sql("DELETE FROM Releases");
    sql("DELETE FROM Jobs");
    for (const auto& e : fs::directory_iterator(drive.host("C:\\TRILK97\\DATA\\"))) {
      const std::string name = e.path().filename().string();
      if (name.find("TRILK97EDB") == std::string::npos) fs::remove_all(e.path());
    }
  }
}

// The rename as the releases screen makes it: the files, the release file and the rows.
// The rows step commits in the database (the embedded one by removing its rollback journal in
// the data folder); the data folder is flushed after that and before the move's own journal
// goes, when the move is made and when it is put back, also when the rows are all it changes.
TEST_P(moverows, TheDataFolderIsFlushedAfterTheRowsAndBeforeTheMoveCommits) {
  makejob(false);
  for (const bool putback : {false, true}) {
    SCOPED_TRACE(putback ? "put back" : "made");
    // Made: job 1234 becomes 5678; then, a step after the rows failing, 5678 to 1234 is put back.
    store::rowmove r;
    r.oldjob = "1234";
    r.newjob = "5678";
    r.releases = {{"1234-01", "5678-01"}, {"1234-02", "5678-02"}};
    if (putback) r = r.reversed(), r.back = false;
    bool rowsmade = false, flushed = false;
    store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
      rowsmade = k == 1;
      return rowsmade && putback ? platform::fileresult::failure("No space left on device")
                                 : platform::fileresult::success();
    };
    store::movetrial.flushed = [&](const std::string& folder) {
      if (rowsmade && core::sametextignorecase(folder, "C:\\TRILK97\\DATA") &&
          !platform::listfiles(store::movesfolder() + "*.JNL").empty())
        flushed = true;
    };
    store::move m("Rows of job 1234");
    m.rows(r);
    EXPECT_EQ(m.run().ok, !putback);
    store::resetmovetrial();
    EXPECT_TRUE(flushed);
    EXPECT_EQ(lines("5678-01"), 3);
  }
}

// Put back at the next start, a rows step is all its journal touches there: the data folder,
// where the embedded database commits, is flushed after the rows go back and before the
// journal goes.
TEST_P(moverows, TheDataFolderIsFlushedAfterTheRowsArePutBackAtTheNextStart) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "the kill leaves the database as a file";
  makejob(false);
  ASSERT_EQ(testsupport::inchild([] {
              store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
                if (k == 1) ::_exit(9);
                return platform::fileresult::success();
              };
              store::rowmove r;
              r.oldjob = "1234";
              r.newjob = "5678";
              r.releases = {{"1234-01", "5678-01"}, {"1234-02", "5678-02"}};
              store::move m("Rows of job 1234");
              m.rows(r);
              return m.run().ok ? 0 : 1;
            }),
            9);
  ASSERT_EQ(lines("5678-01"), 3);
  bool flushed = false;
  store::movetrial.flushed = [&](const std::string& folder) {
    if (core::sametextignorecase(folder, "C:\\TRILK97\\DATA") && lines("1234-01") == 3 &&
        !platform::listfiles(store::movesfolder() + "*.JNL").empty())
      flushed = true;
  };
  testsupport::scripteddialogs d;
  d->allowunscripted();
  EXPECT_TRUE(store::recovermoves()) << d->transcripttext();
  store::resetmovetrial();
  EXPECT_TRUE(flushed);
  EXPECT_EQ(lines("1234-01"), 3);
}

platform::fileresult renameas(const std::string& from, const std::string& to) {
  store::move m("Rename Release " + from + " to " + to);
  if (auto r = store::planreleaserename(from, to, m); !r) return r;
  std::vector<store::releaserecord> rels(2);
  if (auto r = store::readreleasefile("1234", rels); !r) return r;
  for (auto& rel : rels)
    if (core::trimvariant(rel.releasenumber) == from) rel.releasenumber = to;
  std::string path, bytes;
  if (store::releasefilebytes("1234", rels, path, bytes)) m.replace(path, bytes);
  store::rowmove rows;
  rows.releases.emplace_back(from, to);
  m.rows(rows);
  return m.run();
}
platform::fileresult renamerelease() { return renameas("1234-01", "1234-09"); }

TEST_P(moverows, KilledAtAnyStepOrByteTheNextStartFindsFilesAndRowsWhole) {
  struct killcase {
    const char* name;
    platform::fileresult (*run)();
  } cases[] = {{"rename", renamerelease}, {"renumber", renumber}};
  std::mt19937 random(102);
  for (const bool dual : {true, false})
  for (const killcase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (dual ? ", dual write" : ", database only"));
    sql("DELETE FROM Barlines");
    sql("DELETE FROM Releases");
    sql("DELETE FROM Jobs");
    for (const auto& e : fs::directory_iterator(drive.host("C:\\TRILK97\\DATA\\"))) {
      const std::string name = e.path().filename().string();
      if (name.find("TRILK97EDB") == std::string::npos) fs::remove_all(e.path());
    }
    makejob(dual);
    // The finished move, its steps and bytes counted, then undone by the move the other way.
    std::size_t steps = 0;
    std::uint64_t bytes = 0;
    store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
      steps = k + 1;
      return platform::fileresult::success();
    };
    store::movetrial.afterbytes = [&](std::uint64_t w) { bytes = w; };
    ASSERT_TRUE(c.run().ok);
    store::resetmovetrial();
    auto putback = [&] {
      if (std::string(c.name) == "rename")
        ASSERT_TRUE(renameas("1234-09", "1234-01").ok);
      else
        ASSERT_TRUE(store::renumberjobfiles(false, "5678", "1234", true).ok);
    };
    std::map<std::string, std::string> base, finished;
    int runs = 0, whole = 0, undone = 0;
    auto killat = [&](std::size_t step, std::uint64_t byte) {
      const pid_t child = ::fork();
      if (child == 0) {
        store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
          if (k == step) ::_exit(9);
          return platform::fileresult::success();
        };
        store::movetrial.afterbytes = [&](std::uint64_t w) {
          if (w >= byte) ::_exit(9);
        };
        ::_exit(c.run().ok ? 0 : 1);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_NE(WEXITSTATUS(status), 1);
      EXPECT_TRUE(store::recovermoves());
      const auto now = take();
      ++runs;
      if (differ(now, finished).empty()) {
        ++whole;
      } else {
        ++undone;
        EXPECT_EQ(differ(now, base), std::vector<std::string>{}) << "killed at step " << step << " byte " << byte;
      }
    };
    // Each finished run is undone by the same move the other way; the files and rows it leaves
    // (the release file as read back from the rows) are the state every killed run returns to.
    putback();
    base = take();
    ASSERT_TRUE(c.run().ok);
    finished = take();
    putback();
    ASSERT_EQ(differ(take(), base), std::vector<std::string>{});
    while (runs < 100) {
      for (std::size_t k = 0; k <= steps && runs < 100; ++k) {
        killat(k, ~std::uint64_t{0});
        if (differ(take(), finished).empty()) putback();
      }
      for (int i = 0; i < 4 && runs < 100; ++i) {
        killat(~std::size_t{0}, random() % (bytes + 1));
        if (differ(take(), finished).empty()) putback();
      }
    }
    EXPECT_GT(whole, 0);
    EXPECT_GT(undone, 0);
  }
}

// A list staged for a move (an import, a copy from a USB drive) and its rows step: in, the
// staged lines, release row and job row take the release's place and the old ones go out of
// sight; out, the same the other way; either way made twice, or out when never made, changes
// nothing. Only the staged kind of lines moves (a detailing list never takes the bar list's).
TEST_P(moverows, AStagedListTakesTheReleasesPlaceAndGoesBackWhole) {
  makejob(false);
  // Only what a reader can meet: no staged name, no staged jobs list code, nothing in MOVES.
  auto visible = [&] {
    std::map<std::string, std::string> v;
    for (const auto& [k, b] : take())
      if (k.rfind("row *", 0) != 0 && k.find("|*") == std::string::npos && k.find("|-") == std::string::npos &&
          k.find("/MOVES/") == std::string::npos)
        v[k] = b;
    return v;
  };
  auto staged = [&] {
    return countrows("SELECT id FROM Barlines WHERE releasenumber LIKE '*%'") +
           countrows("SELECT id FROM Releases WHERE Releasenumber LIKE '*%' OR jobnumber LIKE '*%'") +
           countrows("SELECT id FROM Jobs WHERE barest<0");
  };
  auto usage = [&](const std::string& release) {
    std::vector<store::releaserecord> rels(2);
    EXPECT_TRUE(store::storehooks.edbgetreleases("1234", rels));
    std::string found = "(no row)";
    int rows = 0;
    for (std::size_t i = 1; i < rels.size(); ++i)
      if (core::trimvariant(rels[i].releasenumber) == release) {
        found = core::trimvariant(rels[i].materialusage);
        ++rows;
      }
    EXPECT_LE(rows, 1) << release;
    return found;
  };
  gs.isdetailingmode = -1;  // a detailing list (kind 1) over release 1234-01, whose bar list is kind 0
  struct stage {
    store::rowmove step;
    void make(const std::string& name) {
      store::stagedlistrows l;
      l.path = store::barlistfullpath("1234-01.DET");
      l.job = "1234";
      l.lines.resize(3);
      l.lines[1].mark = "N1";
      l.lines[2].mark = "N2";
      l.rel.jobnumber = "1234";
      l.rel.releasenumber = "1234-01";
      l.rel.materialusage = "NEW";
      l.relline = 1;
      l.withjob = true;
      l.jobrec.jobnumber = "1234";
      l.jobrec.jobname = name;
      l.jobline = 1;
      std::string why;
      ASSERT_EQ(store::storehooks.edbstagelist(l, step, why), store::edbresult::done) << why;
    }
  };
  auto moverows = [](const store::rowmove& m) {
    std::string why;
    EXPECT_EQ(store::storehooks.edbmoverows(m, why), store::edbresult::done) << why;
  };
  const auto before = visible();
  stage st;
  st.make("NEWNAME");
  EXPECT_EQ(differ(visible(), before), std::vector<std::string>{}) << "staged rows are out of sight";
  moverows(st.step.reversed());
  EXPECT_EQ(differ(visible(), before), std::vector<std::string>{}) << "a step never made is put back as nothing";
  for (int twice = 0; twice < 2; ++twice) moverows(st.step);
  const auto after = visible();
  EXPECT_EQ(countrows("SELECT id FROM Barlines WHERE releasenumber='1234-01' AND bardetest=1"), 2);
  EXPECT_EQ(countrows("SELECT id FROM Barlines WHERE releasenumber='1234-01' AND bardetest=0"), 3);
  EXPECT_EQ(usage("1234-01"), "NEW");
  EXPECT_EQ(countrows("SELECT id FROM Releases WHERE jobnumber='1234'"), 2);
  EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='1234' AND barest=0 AND jobname='NEWNAME'"), 1);
  EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE barest=0"), 1);
  for (int twice = 0; twice < 2; ++twice) moverows(st.step.reversed());
  EXPECT_EQ(differ(visible(), before), std::vector<std::string>{}) << "put back";
  store::storehooks.edbclearstagedlist(st.step, false);
  EXPECT_EQ(staged(), 0);
  // A move that commits leaves no staged or old rows behind.
  stage again;
  again.make("NEWNAME");
  moverows(again.step);
  store::storehooks.edbclearstagedlist(again.step, true);
  EXPECT_EQ(staged(), 0);
  EXPECT_EQ(differ(visible(), after), std::vector<std::string>{});
  // Rows staged that no journal names (their move killed before it was journaled) are swept;
  // the rows of a move whose exchange stands stay for its put back.
  stage held;
  ASSERT_EQ(testsupport::inchild([&] {
              stage lost;
              lost.make("LOST");
              return 0;
            }),
            0);
  held.make("HELD");
  moverows(held.step);
  store::storehooks.edbclearstagedlist(held.step, false);
  EXPECT_GT(staged(), 0) << "the old rows a put back needs";
  moverows(held.step.reversed());
  EXPECT_EQ(differ(visible(), after), std::vector<std::string>{});
  store::dbmirror::EDBsweepstagedrows();
  EXPECT_EQ(staged(), 0);
  gs.isdetailingmode = 0;
}

TRILK_MIRROR_BACKENDS(moverows);

// A release delete, a job delete, an estimate delete and a job moved to the archive drive with
// the mirror on (dual write off and on), on each engine: the release's or the job's rows leave
// the database in the same move as the files (a copy to the archive leaves them), under hidden
// numbers until the move is over; a failing step at any step puts files and rows back; and
// killed anywhere, the next start finds files and rows whole.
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
  if (!store::deleterelease("1234", "1234-01", listinmove).ok) return false;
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
    {"estimate delete",
     [] {
       gs.isestimatingmode = -1;
       const bool done = store::deleteestimatefiles("E5", true);
       gs.isestimatingmode = 0;
       return done;
     }},
};

class takeoutrows : public moverows {
 protected:
  void TearDown() override {
    gs.isedbdualwrite = 0;
    gs.isdetailingmode = 0;
    moverows::TearDown();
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
    // Estimates E5 (a list of two lines and its prices) and E6 in the estimating jobs list.
    gs.isestimatingmode = -1;
    std::vector<store::jobrecord> estimates(3);
    estimates[1].jobnumber = "E5";
    estimates[2].jobnumber = "E6";
    ASSERT_TRUE(store::writejobfile(estimates).ok);
    ASSERT_EQ(testsupport::jobnumbersondrive("C:").size(), 2u);
    store::stg.curjob.jobnumber = "E5";
    store::stg.currelease = store::releaserecord{};
    store::stg.currelease.releasenumber = "E5";
    std::vector<store::barline> list(3);
    list[1].mark = "A";
    list[2].mark = "B";
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("E5"), list).ok);
    drive.write("C:\\TRILK97\\DATA\\ESTIMATE\\E5.PRI", "prices");
    gs.isestimatingmode = 0;
  }
  long long hidden() {
    return countrows("SELECT id FROM Barlines WHERE releasenumber LIKE '*D%'") +
           countrows("SELECT id FROM Releases WHERE Releasenumber LIKE '*D%' OR jobnumber LIKE '*D%'") +
           countrows("SELECT id FROM Jobs WHERE Jobnumber LIKE '*D%' OR barest<0");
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
    EXPECT_EQ(testsupport::releasenumbersof("1234"), std::vector<std::string>{"1234-02"});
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
    EXPECT_EQ(testsupport::releasenumbersof("77"), (std::vector<std::string>{"77-01", "77-02"}));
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
// jobs list go with its files.
TEST_P(takeoutrows, AnEstimateTakesItsLinesAndItsRowWithItsFiles) {
  for (const bool dual : {false, true}) {
    SCOPED_TRACE(dual ? "dual write" : "database only");
    makejobs(dual);
    ASSERT_EQ(countrows("SELECT id FROM Barlines WHERE releasenumber='E5' AND bardetest=2"), 2);
    ASSERT_TRUE(cases[4].run());
    EXPECT_EQ(countrows("SELECT id FROM Barlines WHERE releasenumber='E5'"), 0);
    EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='E5'"), 0);
    EXPECT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='E6' AND barest=2"), 1);
    EXPECT_FALSE(platform::fileexists("C:\\TRILK97\\DATA\\ESTIMATE\\E5.PRI"));
    gs.isestimatingmode = -1;
    EXPECT_EQ(testsupport::jobnumbersondrive("C:"), std::vector<std::string>{"E6"});
    gs.isestimatingmode = 0;
    EXPECT_EQ(hidden(), 0);
    EXPECT_EQ(lines("1234-01"), 6) << "the jobs keep their rows";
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

// A sweep never takes what a move still running needs: a move that journals and takes its rows
// out while the sweep looks keeps them, rows staged by a copy that has not journaled yet stay
// while that copy lives, and a put back whose rows are gone says so.
TEST_P(takeoutrows, ASweepLeavesTheRowsOfAMoveStillRunning) {
  makejobs(true);
  const std::string code = store::freshhiddencode(), journal = store::movesfolder() + "X.JNL";
  bool journaled = false;
  store::dbmirror::sweeptrial = [&] {
    if (std::exchange(journaled, true)) return;
    ASSERT_TRUE(platform::makefolders(store::movesfolder()));
    ASSERT_TRUE(platform::writeall(journal, "D\tJ\t\t\t1\t1234-01\t*D" + code + ":1234-01\t0\r\n"));
    sql("UPDATE Barlines SET releasenumber=? WHERE releasenumber='1234-01'", {store::hiddenrowname(code, "1234-01")});
  };
  store::dbmirror::EDBsweephiddenrows();
  store::dbmirror::sweeptrial = nullptr;
  EXPECT_EQ(hidden(), 6) << "the rows of the move journaled meanwhile";
  ASSERT_TRUE(platform::deletefile(journal));

  // Rows staged in another copy that has not written its journal yet.
  int ready[2], go[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    store::stagedlistrows l;
    l.path = store::barlistfullpath("1234-02.DAT");
    l.job = "1234";
    l.lines.resize(2);
    l.lines[1].mark = "S1";
    l.rel.jobnumber = "1234";
    l.rel.releasenumber = "1234-02";
    l.relline = 2;
    store::rowmove step;
    std::string why;
    const bool staged = store::storehooks.edbstagelist(l, step, why) == store::edbresult::done;
    char c = 1;
    (void)::write(ready[1], &c, 1);
    (void)::read(go[0], &c, 1);
    ::_exit(staged ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const long long staged = countrows("SELECT id FROM Barlines WHERE releasenumber LIKE '*N%'");
  EXPECT_GT(staged, 0);
  store::dbmirror::EDBsweepstagedrows();
  EXPECT_EQ(countrows("SELECT id FROM Barlines WHERE releasenumber LIKE '*N%'"), staged) << "its copy still runs";
  (void)::write(go[1], &c, 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  store::dbmirror::EDBsweepstagedrows();
  EXPECT_EQ(countrows("SELECT id FROM Barlines WHERE releasenumber LIKE '*N%'"), 0) << "its copy is gone";

  // Taken out, then swept by a copy that took the move for over: the put back fails.
  sql("DELETE FROM Barlines WHERE releasenumber LIKE '*D%'");
  store::rowmove out;
  out.releases.emplace_back("1234-02", store::hiddenrowname(store::freshhiddencode(), "1234-02"));
  std::string why;
  ASSERT_EQ(store::storehooks.edbmoverows(out, why), store::edbresult::done) << why;
  sql("DELETE FROM Barlines WHERE releasenumber=?", {out.releases[0].second});
  sql("DELETE FROM Releases WHERE Releasenumber=?", {out.releases[0].second});
  EXPECT_EQ(store::storehooks.edbmoverows(out.reversed(), why), store::edbresult::failed);
  EXPECT_NE(why.find("no longer in the database"), std::string::npos) << why;
  // A release that had no rows to take out is put back as nothing, done.
  store::rowmove none;
  none.releases.emplace_back("1234-77", store::hiddenrowname(store::freshhiddencode(), "1234-77"));
  ASSERT_EQ(store::storehooks.edbmoverows(none, why), store::edbresult::done) << why;
  EXPECT_EQ(store::storehooks.edbmoverows(none.reversed(), why), store::edbresult::done) << why;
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
  const killcase runs[] = {{cases[0], false}, {cases[0], true},  {cases[1], false}, {cases[1], true},
                           {cases[2], false}, {cases[2], true},  {cases[4], false}};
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

// A job without releases gives its rows step no release to move: both of its lists are empty
// in the journal, which the next start must read as written. Renumbered or deleted and killed
// anywhere, the job ends under one number, or listed with its rows, or gone.
TEST_P(takeoutrows, AJobWithoutReleasesKilledAnywhereEndsWhole) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "the kills lay the database back as a file";
  const takeoutcase runs[] = {
      {"renumber", [] { return store::renumberjobfiles(false, "5000", "5001", true).ok; }},
      {"job delete", [] { return store::deletejobfiles("5000", false, true).ok; }},
  };
  for (const takeoutcase& c : runs) {
    SCOPED_TRACE(c.name);
    makejobs(false);
    std::vector<store::jobrecord> jobs(2);
    ASSERT_TRUE(store::readjobfile(jobs));
    jobs.emplace_back().jobnumber = "5000";
    ASSERT_TRUE(store::writejobfile(jobs).ok);
    std::vector<store::releaserecord> none(1);
    ASSERT_TRUE(store::writereleasefile("5000", none).ok);
    ASSERT_EQ(countrows("SELECT id FROM Jobs WHERE Jobnumber='5000'"), 1);
    const testsupport::filesnapshot laid = testsupport::snapshotfiles(drive.root());
    testsupport::killplan plan;
    plan.name = c.name;
    plan.reset = [&] { testsupport::restorefiles(drive.root(), laid); };
    plan.run = [&] { return c.run() ? 0 : 1; };
    plan.start = [] { (void)store::recovermoves(); };
    plan.take = [&] { return take(); };
    const testsupport::killtally t = testsupport::killeverywhere(plan);
    EXPECT_EQ(t.split, std::vector<std::string>{});
    EXPECT_GT(t.whole, 0);
    EXPECT_GT(t.undone, 0);
  }
}

// A journal planted on the data drive with only a rows step puts back nothing: no put-back
// takes rows out of the database, and a rows step moves rows back only while its move's mark
// stands with them. One of the former format without a mark (as the version before wrote them)
// cannot be told from a move's own: it is held, its box naming the job's rows.
TEST_P(takeoutrows, APlantedRowsOnlyJournalChangesNoRow) {
  const std::string both = "\t2\t5555-01\t1234-01\t5555-02\t1234-02\t0";
  const std::string takesout = "D\tJ\t*D555555555:1234\t1234\t2\t*D555555555:1234-01\t1234-01\t"
                               "*D555555555:1234-02\t1234-02\t0";
  const struct {
    const char* name;
    std::string step;
    bool held;
    bool markstands;  // the mark row of the step's code stands in the database
  } cases[] = {
      {"one that would take job 1234 out", takesout, false, false},
      {"one that would take job 1234 out, its mark standing", takesout + "\t*D555555555:", false, true},
      {"one without a mark that would renumber job 1234", "D\tJ\t5555\t1234" + both, true, false},
      {"one whose mark never stood", "D\tJ\t5555\t1234" + both + "\t*D987654321:", false, false},
  };
  makejobs(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.markstands) sql("INSERT INTO Releases (Releasenumber, jobnumber, line) VALUES ('*D555555555:', '*D555555555:', 0)");
    auto before = take();
    std::erase_if(before, [](const auto& f) { return f.first.find("MOVES") != std::string::npos; });
    const std::string text = "TRILKMOVE\t3\r\nID\tMR\r\nSEQ\t9\r\nHOST\telsewhere\r\nTITLE\tRows\r\n" + c.step + "\r\nEND\r\n";
    drive.write(store::movesfolder() + "MR.JNL", text);
    // As a journal of the version before that stood when this version first ran here (none
    // else is ever read for a put-back).
    testsupport::listedatfirstrun("MR", text);
    {
      testsupport::scripteddialogs d;
      if (c.held) d->expectmsgbox("the database rows of job 5555 (job 5555 to 1234; release 5555-01 to 1234-01", platform::resok);
      else d->allowunscripted();
      EXPECT_EQ(store::recovermoves(), !c.held);
      EXPECT_TRUE(d->done()) << d->transcripttext();
      // No row moved, so none is said to be back.
      EXPECT_EQ(d->transcripttext().find("rows of the move are back"), std::string::npos) << d->transcripttext();
    }
    EXPECT_EQ(platform::listfiles(store::movesfolder() + "*.JNL").size(), c.held ? 1u : 0u);
    auto now = take();
    std::erase_if(now, [](const auto& f) { return f.first.find("MOVES") != std::string::npos; });
    EXPECT_EQ(differ(now, before), std::vector<std::string>{});
    (void)platform::deletefile(store::movesfolder() + "MR.JNL");
    sql("DELETE FROM Releases WHERE Releasenumber='*D555555555:'");
  }
}

// A job delete killed after its rows step, before its commit, waits in MOVES with its rows
// taken out and its mark row naming its journal. A journal planted beside it, put back first by
// its sequence, quotes the waiting move's mark in a rows step that would bring the taken-out rows
// back under job 5555, or names the waiting move's journal in a step: neither moves a row or a
// file, and the waiting move is put back whole. A mark row the version before left names no
// journal: that move is put back as before, and with a journal quoting its mark beside it
// neither can be told to be the move's own, so both wait until the planted one is gone.
TEST_P(takeoutrows, AJournalPlantedBesideAWaitingMoveChangesNothingOfIt) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "the kill lays the database back as a file";
  const auto outsidemoves = [&] {
    auto s = take();
    std::erase_if(s, [](const auto& f) { return f.first.find("MOVES") != std::string::npos; });
    return s;
  };
  const auto jobdelete = [] { return store::deletejobfiles("1234", false, true).ok; };
  enum class planted { none, quotesmark, namesjournal };
  const struct {
    const char* name;
    planted beside;
    bool formermark;  // the mark row as the version before left it, naming no journal
  } runs[] = {
      {"a journal quoting its mark", planted::quotesmark, false},
      {"a journal naming its journal", planted::namesjournal, false},
      {"its mark row of the version before", planted::none, true},
      {"its mark row of the version before, a journal quoting its mark", planted::quotesmark, true},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    makejobs(false);
    const auto before = outsidemoves();
    std::size_t steps = 0;
    store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
      steps = k;
      return platform::fileresult::success();
    };
    ASSERT_TRUE(jobdelete());
    store::resetmovetrial();
    makejobs(false);
    ASSERT_EQ(testsupport::inchild([&] {
                testsupport::killpoint p;
                p.step = steps;  // every step made, the commit not
                testsupport::armkill(p);
                return jobdelete() ? 0 : 1;
              }),
              9);
    const std::vector<std::string> waiting = platform::listfiles(store::movesfolder() + "*.JNL");
    ASSERT_EQ(waiting.size(), 1u);
    const std::string id = waiting[0].substr(0, waiting[0].size() - 4);
    const std::string journal = drive.read(store::movesfolder() + waiting[0]);
    const std::size_t at = journal.find("*D");
    ASSERT_NE(at, std::string::npos);
    const std::string mark = journal.substr(at, journal.find(':', at) + 1 - at);
    ASSERT_EQ(countrows("SELECT id FROM Releases WHERE Releasenumber=? AND jobnumber=?", {mark, mark + id}), 1);
    if (run.formermark) sql("UPDATE Releases SET jobnumber=Releasenumber WHERE Releasenumber=?", {mark});
    // Planted as a journal of the version before that stood when this version first ran here
    // (none else is ever read for a put-back), so that only its steps can stop it.
    const auto plant = [&](const std::string& text) {
      drive.write(store::movesfolder() + "MP.JNL", text);
      testsupport::listedatfirstrun("MP", text);
    };
    if (run.beside == planted::quotesmark)
      plant("TRILKMOVE\t3\r\nID\tMP\r\nSEQ\t9999999999999999999\r\nHOST\telsewhere\r\nTITLE\tPlanted\r\n"
            "D\tJ\t5555\t" + mark + "1234\t2\t5555-01\t" + mark + "1234-01\t5555-02\t" + mark + "1234-02\t0\t" + mark +
            "\r\nEND\r\n");
    if (run.beside == planted::namesjournal) {
      plant("TRILKMOVE\t3\r\nID\tMP\r\nSEQ\t9999999999999999999\r\nHOST\telsewhere\r\nTITLE\tPlanted\r\n"
            "W\tDATA:\\TRILK97\\DATA\\MOVES\\" + waiting[0] + "\t" + store::move::digest(journal) + "\t" +
            store::move::digest("planted") + "\r\nEND\r\n");
      drive.write(store::movesfolder() + "MP\\0.OLD", "planted");
    }
    const auto killed = outsidemoves();
    if (run.beside == planted::quotesmark && run.formermark) {
      testsupport::scripteddialogs d;
      d->allowunscripted();
      EXPECT_FALSE(store::recovermoves());
      EXPECT_EQ(platform::listfiles(store::movesfolder() + "*.JNL").size(), 2u);
      EXPECT_EQ(differ(outsidemoves(), killed), std::vector<std::string>{});
      ASSERT_TRUE(platform::deletefile(store::movesfolder() + "MP.JNL").ok);
    }
    {
      testsupport::scripteddialogs d;
      d->allowunscripted();
      EXPECT_TRUE(store::recovermoves()) << d->transcripttext();
    }
    EXPECT_TRUE(platform::listfiles(store::movesfolder() + "*.JNL").empty());
    // The rows under 1234 again, none under 5555, the files back.
    EXPECT_EQ(differ(outsidemoves(), before), std::vector<std::string>{});
    EXPECT_EQ(hidden(), 0);
  }
}

TRILK_MIRROR_BACKENDS(takeoutrows);

}  // namespace
