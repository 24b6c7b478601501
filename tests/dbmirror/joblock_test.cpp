// The jobs lock in Filelocks on every engine.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "dbmirror/mirrorfixture.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/joblock.h"
#include "store/hooks.h"
#include "store/permissions.h"

namespace {

using namespace store::dbmirror;
using platform::db::value;

class joblock : public testsupport::mirrortest {
 protected:
  void lockrow(const std::string& name, const std::string& table = "Jobs", const std::string& relno = "") {
    sql("INSERT INTO Filelocks (name, locktablename, locktablenamerelno, locksetbyprocess, datetimelockset) "
        "VALUES (?, ?, ?, '', ?)",
        {name, table, relno, platform::db::datetime{2026, 3, 15, 14, 30, 0}});
  }
  long long jobsrows(const std::string& name) {
    return countrows("SELECT * FROM Filelocks WHERE locktablename = 'Jobs' AND name = ?", {name});
  }
};

TEST_P(joblock, aTakeHoldsTheLockAndASecondOwnTakeAddsNoRow) {
  EXPECT_TRUE(EDBLocjobmasfilenow(true));
  EXPECT_TRUE(EDBLocjobmasfilenow(true)) << "already held by this station";
  EXPECT_EQ(jobsrows("STATION1"), 1);
  std::string holder, since;
  EXPECT_TRUE(EDBLocjobmasfileis(holder, since));
  EXPECT_EQ(holder, "STATION1");
  EXPECT_NE(since.find(" AM"), since.find(" PM")) << since;
  EXPECT_TRUE(EDBLocjobmasfilenow(false));
  EXPECT_EQ(countrows("SELECT * FROM Filelocks"), 0);
  EXPECT_FALSE(EDBLocjobmasfileis(holder, since));
  EXPECT_EQ(holder, "");
  EXPECT_EQ(since, "");
}

TEST_P(joblock, anotherHolderKeepsTheLockAndIsNamed) {
  lockrow("OTHER STATION");
  EXPECT_FALSE(EDBLocjobmasfilenow(true));
  EXPECT_EQ(jobsrows("STATION1"), 0);
  std::string holder, since;
  EXPECT_TRUE(EDBLocjobmasfileis(holder, since));
  EXPECT_EQ(holder, "OTHER STATION");
  EXPECT_EQ(since, "Sunday, Mar 15 2026 02:30 PM");
}

TEST_P(joblock, aFreeRemovesOnlyThisStationsJobsLock) {
  ASSERT_TRUE(EDBLocjobmasfilenow(true));
  lockrow("OTHER", "Jobs", "1234-1");
  lockrow("STATION1", "Releases", "");
  EXPECT_TRUE(EDBLocjobmasfilenow(false));
  EXPECT_EQ(jobsrows("STATION1"), 0);
  EXPECT_EQ(jobsrows("OTHER"), 1);
  EXPECT_EQ(countrows("SELECT * FROM Filelocks WHERE locktablename = 'Releases'"), 1);
}

TEST_P(joblock, hostileUserNamesMatchOnlyTheirOwnRows) {
  for (const std::string name : {"O'Brien", "12%", "1-1; DROP", "A_B"}) {
    settings::ps.edbsetupprefname = name;
    ASSERT_TRUE(EDBLocjobmasfilenow(true)) << name;
    EXPECT_EQ(jobsrows(name), 1) << name;
    settings::ps.edbsetupprefname = name == "A_B" ? "AxB" : name + "x";
    EXPECT_FALSE(EDBLocjobmasfilenow(true)) << name << " is held by another name";
    EXPECT_TRUE(EDBLocjobmasfilenow(false));
    EXPECT_EQ(jobsrows(name), 1) << "a free under another name leaves it";
    settings::ps.edbsetupprefname = name;
    EXPECT_TRUE(EDBLocjobmasfilenow(false));
    EXPECT_EQ(countrows("SELECT * FROM Filelocks"), 0) << name;
  }
}

// Two stations taking at the same moment: the other station's take is in flight (its row
// added, not yet committed) while this one takes. Whichever way the other's ends, exactly one
// holder is left.
TEST_P(joblock, twoTakesAtOnceLeaveExactlyOneHolder) {
  for (bool othercommits : {true, false}) {
    auto other = connect();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->begin(true)) << other->error();
    ASSERT_TRUE(other->exec("INSERT INTO Filelocks (name, locktablename, locktablenamerelno, locksetbyprocess, "
                            "datetimelockset) VALUES ('OTHER', 'Jobs', '', '', ?)",
                            {platform::db::datetime::now()}))
        << other->error();
    // The take runs here, on the program's thread; the other station ends its take from a
    // thread of its own while this one waits on it.
    bool ended = false;
    std::thread otherends([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      ended = othercommits ? other->commit() : other->rollback();
    });
    const bool mine = EDBLocjobmasfilenow(true);
    otherends.join();
    ASSERT_TRUE(ended) << other->error();
    EXPECT_EQ(mine, !othercommits);
    EXPECT_EQ(countrows("SELECT * FROM Filelocks WHERE locktablename = 'Jobs'"), 1);
    EXPECT_EQ(jobsrows(othercommits ? "OTHER" : "STATION1"), 1);
    sql("DELETE FROM Filelocks");
  }
}

// The record files' jobs lock goes to the table once the mirror is installed, under this
// workstation's name.
TEST_P(joblock, theRecordFilesLockGoesThroughTheTable) {
  installdbmirror();
  const std::string me = store::thisworkstation();
  EXPECT_EQ(settings::ps.edbsetupprefname, me);
  store::lockresult r = store::setjobfilelock(true);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(jobsrows(me), 1);
  EXPECT_FALSE(platform::fileexists(store::jobfilelockpath())) << "no lock file while the mirror is on";
  std::string holder, since;
  EXPECT_TRUE(store::jobfilelocked(holder, since));
  EXPECT_EQ(holder, me);
  EXPECT_TRUE(store::setjobfilelock(false).ok);
  lockrow("OTHER");
  r = store::setjobfilelock(true);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.heldbyother);
  EXPECT_EQ(r.holder, "OTHER");
  EXPECT_EQ(r.since, "Sunday, Mar 15 2026 02:30 PM");

  // The holder lets go between the refusal and the question who held it: the refusal still
  // names the holder it was refused for, once.
  EXPECT_FALSE(EDBLocjobmasfilenow(true));
  sql("DELETE FROM Filelocks");
  EXPECT_TRUE(store::storehooks.edbjobfilelockis(holder, since));
  EXPECT_EQ(holder, "OTHER");
  EXPECT_FALSE(store::storehooks.edbjobfilelockis(holder, since)) << "the lock is free now";
}

// Two copies on one station: the row names the process that set it. A row of a copy that ended
// is taken over at once, a running copy's refuses the take naming that copy, and a free leaves
// the other copy's row; the cleanup clears exactly the row it was asked for.
TEST_P(joblock, aRowOfACopyThatEndedIsTakenOverAndARunningCopysStays) {
  installdbmirror();
  const std::string me = store::thisworkstation();
  auto rowof = [&](pid_t pid) {
    sql("INSERT INTO Filelocks (name, locktablename, locktablenamerelno, locksetbyprocess, datetimelockset) "
        "VALUES (?, 'Jobs', '', ?, ?)",
        {me, "process " + std::to_string(pid), platform::db::datetime{2026, 3, 15, 14, 30, 0}});
  };
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  rowof(gone);
  std::string holder, since;
  EXPECT_FALSE(store::jobfilelocked(holder, since)) << "nobody holds a row of a copy that ended";
  store::lockresult r = store::setjobfilelock(true);
  ASSERT_TRUE(r.ok) << r.holder;
  EXPECT_EQ(countrows("SELECT * FROM Filelocks WHERE locksetbyprocess = ?", {store::thisprocess()}), 1);
  EXPECT_EQ(jobsrows(me), 1) << "the dead copy's row is gone";
  ASSERT_TRUE(store::setjobfilelock(false).ok);

  pid_t live = ::fork();
  if (live == 0) {
    ::pause();
    ::_exit(0);
  }
  rowof(live);
  const std::string named = me + " (process " + std::to_string(live) + ")";
  EXPECT_TRUE(store::jobfilelocked(holder, since));
  EXPECT_EQ(holder, named);
  EXPECT_EQ(since, "Sunday, Mar 15 2026 02:30 PM");
  r = store::setjobfilelock(true);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.holder, named);
  EXPECT_TRUE(store::setjobfilelock(false).ok);
  EXPECT_EQ(jobsrows(me), 1) << "a free leaves the running copy's row";
  const std::vector<store::listedlock> listed = store::listlocks();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].state, store::lockstate::livecopy);
  EXPECT_FALSE(store::clearlistedlock(listed[0]).ok) << "a running copy's row is not cleared";
  ::kill(live, SIGKILL);
  ::waitpid(live, nullptr, 0);
  sql("DELETE FROM Filelocks");
  lockrow("OTHER");
  const std::vector<store::listedlock> other = store::listlocks();
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].holder, "OTHER");
  EXPECT_TRUE(store::clearlistedlock(other[0]).ok);
  EXPECT_EQ(countrows("SELECT * FROM Filelocks"), 0);
}

TRILK_MIRROR_BACKENDS(joblock);

// Without the mirror, or with a database that cannot be reached.
class joblockoff : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  void SetUp() override {
    settings::gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
    settings::ps.edbsetupprefname = "STATION1";
    drive.write("C:\\TRILK97\\SYSTEM\\misc\\EDBconnectstring.txt", "PostgreSQL;host=127.0.0.1 port=1 dbname=none\r\n");
    resetedbconnectionstate();
  }
  void TearDown() override { EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext(); }
};

TEST_F(joblockoff, theMirrorOffTouchesNothing) {
  std::string holder = "x", since = "y";
  EXPECT_FALSE(EDBLocjobmasfilenow(true));
  EXPECT_FALSE(EDBLocjobmasfilenow(false));
  EXPECT_FALSE(EDBLocjobmasfileis(holder, since));
  EXPECT_EQ(holder, "");
  EXPECT_EQ(since, "");
}

TEST_F(joblockoff, anUnreachableDatabaseIsSaidUnderATitleThatSaysSo) {
  settings::gs.isedbusing = -1;
  dialogs->expectmsgbox("The database could not be reached: ").expectmsgbox("The database could not be reached: ");
  EXPECT_FALSE(EDBLocjobmasfilenow(true));
  std::string holder, since;
  EXPECT_FALSE(EDBLocjobmasfileis(holder, since));
  ASSERT_EQ(dialogs->transcript().size(), 2u);
  EXPECT_EQ(dialogs->transcript()[0].rfind("msgbox[Database Not Reached]", 0), 0u) << dialogs->transcript()[0];
}

}  // namespace
