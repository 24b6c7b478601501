// A job renumber and a release rename with the mirror on (dual write off and on), on each
// engine: the bar lines, release rows and job row follow the new numbers with the files; a
// step that fails, the database refusing a row among them, leaves every file and row as it
// was; and a move killed at any step is put back whole at the next start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "dbmirror/mirrorfixture.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/datafile.h"
#include "store/dbmirror/install.h"
#include "store/jobsfile.h"
#include "store/moves.h"
#include "store/releasefiles.h"
#include "store/renumber.h"

namespace {

namespace fs = std::filesystem;

// The names whose bytes differ between two snapshots (a failure names them, not the bytes).
std::vector<std::string> differ(const std::map<std::string, std::string>& a,
                                const std::map<std::string, std::string>& b) {
  std::vector<std::string> out;
  for (const auto& [k, v] : a)
    if (!b.count(k) || b.at(k) != v) out.push_back(k);
  for (const auto& [k, v] : b)
    if (!a.count(k)) out.push_back(k);
  return out;
}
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

TEST_P(moverows, KilledAtEveryStepTheNextStartPutsFilesAndRowsBack) {
  makejob(true);
  const auto before = take();
  for (std::size_t kill = 0; kill < 40; ++kill) {
    const pid_t child = ::fork();
    if (child == 0) {
      bool reached = false;
      store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
        if (k == kill) ::_exit(9);
        return platform::fileresult::success();
      };
      (void)reached;
      ::_exit(renumber().ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 1);
    EXPECT_TRUE(store::recovermoves());
    if (WEXITSTATUS(status) == 0) {
      EXPECT_EQ(lines("5678-01"), 3) << "the move not killed is whole";
      EXPECT_EQ(lines("1234-01"), 0);
      break;
    }
    EXPECT_EQ(differ(take(), before), std::vector<std::string>{}) << "killed at step " << kill;
  }
}

TRILK_MIRROR_BACKENDS(moverows);

}  // namespace
