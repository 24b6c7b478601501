// The mirror on a database that several workstations share: two saves of one list at once, a
// server that is stopped or stops answering, records' bytes that a server text cannot hold as
// they are, and numbers no file takes.
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include <gtest/gtest.h>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "dbmirror/mirrorfixture.h"
#include "platform/files.h"
#include "platform/qt/qtdatabase.h"
#include "store/barlistfiles.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/lists.h"
#include "store/dbmirror/releases.h"
#include "store/dbmirror/schema.h"
#include "store/hooks.h"
#include "support/pgcluster.h"
#include "support/qtapp.h"

namespace {

using store::dbmirror::EDBfgetahbarlst;
using store::dbmirror::EDBfputahbarlst;
using store::edbresult;

// A list of n bars all marked with the text: which save a read-back came from.
std::vector<store::barline> marked(const std::string& mark, int n) {
  std::vector<store::barline> v(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    store::barline& l = v[static_cast<std::size_t>(i)];
    l.line = i;
    l.szgr = "#5";
    l.qty = i;
    l.mark = mark;
  }
  return v;
}

// "" when the lines are one whole save of one of the two lists, else what is wrong.
std::string wholesave(const std::vector<store::barline>& back, const std::string& a, int na, const std::string& b,
                      int nb) {
  std::set<std::string> marks;
  std::set<int> numbers;
  for (std::size_t i = 1; i < back.size(); ++i) {
    marks.insert(core::trimvariant(back[i].mark));
    if (!numbers.insert(back[i].line).second) return "line " + std::to_string(back[i].line) + " twice";
  }
  if (marks.size() != 1) return std::to_string(marks.size()) + " saves mixed";
  const std::string m = *marks.begin();
  const int n = static_cast<int>(back.size()) - 1;
  if (!((m == a && n == na) || (m == b && n == nb))) return "a list of " + std::to_string(n) + " lines marked " + m;
  return "";
}

class sharedsaves : public testsupport::mirrortest {};

// Each station saves its own list of one release again and again until the reader has read it
// a fixed number of times; every read in between, and the last, is one station's list whole.
TEST_P(sharedsaves, TwoStationsSavingOneReleaseLeaveOneSaveWhole) {
  const std::vector<store::barline> first = marked("FIRST", 40), second = marked("SECOND", 25);
  EDBfputahbarlst("100-9", first);
  const std::string stop = "C:\\TRILK97\\DATA\\READING.DONE";
  std::vector<pid_t> children;
  for (const auto* list : {&first, &second}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int code = 0;
      try {
        dialogs->allowunscripted();
        store::dbmirror::resetedbconnectionstate();
        do
          if (EDBfputahbarlst("100-9", *list) != edbresult::done) code = 1;
        while (!platform::fileexists(stop));
      } catch (...) {
        code = 3;
      }
      _exit(code);
    }
    children.push_back(child);
  }
  std::string torn;
  for (int reads = 0; reads < 40; ++reads) {
    std::vector<store::barline> back(1);
    const edbresult got = EDBfgetahbarlst("100-9", back);
    EXPECT_EQ(got, edbresult::done);
    if (got != edbresult::done) break;
    if (const std::string why = wholesave(back, "FIRST", 40, "SECOND", 25); !why.empty() && torn.empty()) torn = why;
  }
  ASSERT_TRUE(platform::writeall(stop, "done\r\n").ok);
  for (pid_t c : children) {
    int status = 0;
    waitpid(c, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a station's save failed: " << status;
  }
  EXPECT_EQ(torn, "") << "a read-back held a torn list";
  std::vector<store::barline> last(1);
  ASSERT_EQ(EDBfgetahbarlst("100-9", last), edbresult::done);
  EXPECT_EQ(wholesave(last, "FIRST", 40, "SECOND", 25), "");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

// One station saves a release again and again with dual write while three others open it: no
// open puts an older list back in the database, none calls a save under way a repair, and
// when the saving is over the database, the file and a fresh open hold the last save. The run
// is a fixed number of saves, however fast the machine.
TEST_P(sharedsaves, OpensDuringAnotherStationsSavesNeverBringBackAnOlderList) {
  store::dbmirror::installdbmirror();
  store::dbmirror::installlisthooks();
  settings::gs.isedbdualwrite = -1;
  ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS"));
  const std::string path = "C:\\TRILK97\\DATA\\BARLISTS\\100-9.DAT";
  store::stg.curjob.jobnumber = "100";
  store::stg.currelease.releasenumber = "100-9";
  std::vector<store::releaserecord> rels(2);
  rels[1].jobnumber = "100";
  rels[1].releasenumber = "100-9";
  store::dbmirror::EDBfputahrellst("100", rels);
  const int saves = 30;
  auto save = [](int n) { return marked("S" + std::to_string(n), 200 + n % 50); };
  ASSERT_TRUE(store::writebarlistfile(path, save(0)).ok);
  const std::string done = "C:\\TRILK97\\DATA\\SAVING.DONE";
  auto station = [&](bool writer) {
    int code = 0;
    try {
      dialogs->allowunscripted();
      store::dbmirror::resetedbconnectionstate();
      if (writer) {
        for (int n = 1; n <= saves; ++n)
          if (!store::writebarlistfile(path, save(n)).ok) code = 1;
        (void)platform::writeall(done, "done\r\n");
      } else {
        while (!platform::fileexists(done)) {
          std::vector<store::barline> lines(1);
          if (!store::readbarlistlines("100-9", lines).ok) code = 1;
        }
      }
      if (dialogs->transcripttext().find("older copy") != std::string::npos) code = 2;
      if (dialogs->transcripttext().find("could not") != std::string::npos) code = 4;
    } catch (...) {
      code = 3;
    }
    _exit(code);
  };
  std::vector<pid_t> children;
  for (int i = 0; i < 4; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) station(i == 0);
    children.push_back(child);
  }
  for (pid_t c : children) {
    int status = 0;
    waitpid(c, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "station " << c << ": " << status << " (1 a step failed, 2 a save called a repair, 4 a failure said)";
  }
  std::vector<store::barline> indatabase(1), infile(1), opened(1);
  ASSERT_EQ(EDBfgetahbarlst("100-9", indatabase), edbresult::done);
  ASSERT_TRUE(store::readbarlistlines("100-9", infile, true).ok);
  ASSERT_TRUE(store::readbarlistlines("100-9", opened).ok);
  const std::string last = "S" + std::to_string(saves);
  const int n = 200 + saves % 50;
  EXPECT_EQ(wholesave(indatabase, last, n, last, n), "") << "the database";
  EXPECT_EQ(wholesave(infile, last, n, last, n), "") << "the file";
  EXPECT_EQ(wholesave(opened, last, n, last, n), "") << "a fresh open";
  EXPECT_FALSE(platform::fileexists(path + ".EDBPENDING"));
}

// A text keeps every byte of the record: NUL inside it and the five bytes Windows-1252 leaves
// undefined.
TEST_P(sharedsaves, EveryByteOfATextComesBack) {
  std::vector<store::barline> v = marked("B", 1);
  const std::string odd = std::string("A\0B", 3) + "\x81\x8D\x8F\x90\x9D" + "\xE9\x80";
  v[1].comment = odd;
  v[1].mark = std::string("M\0\x81", 3);
  ASSERT_EQ(EDBfputahbarlst("8-8", v), edbresult::done);
  std::vector<store::barline> back(1);
  ASSERT_EQ(EDBfgetahbarlst("8-8", back), edbresult::done);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].comment.substr(0, odd.size()), odd);
  EXPECT_EQ(back[1].mark.substr(0, 3), std::string("M\0\x81", 3));
}

TRILK_MIRROR_BACKENDS(sharedsaves);

// Numbers that no record file takes never reach a statement: the connection text names a
// server that is not there, so any statement would say so.
TEST(sharedrefusals, NumbersNoFileTakesAreRefusedBeforeAnyStatement) {
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  testsupport::qtapp();
  platform::db::installqtdatabase();
  settings::gs.isedbusing = -1;
  settings::gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\EDBconnectstring.txt", "PostgreSQL;host=127.0.0.1 port=1 dbname=none\r\n");
  store::dbmirror::resetedbconnectionstate();
  for (std::size_t n : {std::size_t{300}, std::size_t{5000}}) {
    const std::string number(n, '4');
    dialogs->expectmsgbox("a file name holds at most 251").expectmsgbox("a file name holds at most 251");
    dialogs->expectmsgbox("a file name holds at most 251").expectmsgbox("a file name holds at most 251");
    EXPECT_EQ(EDBfputahbarlst(number + "-1", marked("X", 2)), edbresult::failed);
    std::vector<store::barline> back = marked("KEEP", 1);
    EXPECT_EQ(EDBfgetahbarlst(number + "-1", back), edbresult::failed);
    EXPECT_EQ(core::trimvariant(back[1].mark), "KEEP");
    store::dbmirror::EDBfputahrellst(number, std::vector<store::releaserecord>(2));
    std::vector<store::releaserecord> rels;
    store::dbmirror::EDBfgetahrellst(number, rels);
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  EXPECT_EQ(dialogs->transcripttext().find("could not be reached"), std::string::npos);
}

// A server of its own that the tests stop and freeze, with the mirror in dual write through
// the record files' own open and save.
class serverlost : public ::testing::Test {
 protected:
  static std::unique_ptr<testsupport::pgcluster>& server() {
    static std::unique_ptr<testsupport::pgcluster> s = testsupport::pgcluster::own();
    return s;
  }
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  const std::string path = "C:\\TRILK97\\DATA\\BARLISTS\\77-1.DAT";

  void SetUp() override {
    ASSERT_TRUE(server()->ok()) << server()->error();
    testsupport::qtapp();
    platform::db::installqtdatabase();
    platform::db::setwaitbound(2);
    store::dbmirror::installdbmirror();
    store::dbmirror::installlisthooks();
    settings::gs.isedbusing = -1;
    settings::gs.isedbdualwrite = -1;
    settings::gs.datadrive = "C:";
    settings::gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\SYSTEM\\misc"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS"));
    ASSERT_TRUE(platform::writelines(settings::gs.miscfolder + "EDBconnectstring.txt", {server()->connectiontext()}));
    platform::db::target where;
    std::string error;
    ASSERT_TRUE(store::dbmirror::edbparseconnectiontext(server()->connectiontext(), where, error));
    auto db = platform::db::open(where, error);
    ASSERT_TRUE(db) << error;
    ASSERT_TRUE(store::dbmirror::dropschema(*db, error)) << error;
    ASSERT_TRUE(store::dbmirror::createschema(*db, error)) << error;
    store::stg.curjob.jobnumber = "77";
    store::stg.currelease.releasenumber = "77-1";
    ASSERT_TRUE(store::writebarlistfile(path, marked("OLD", 10), true).ok);
    ASSERT_EQ(EDBfputahbarlst(path, marked("OLD", 10)), edbresult::done);
  }
  void TearDown() override {
    server()->freeze(false);
    platform::db::setwaitbound(30);
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
};

// Stopped before the open: with dual write the file is read and the user told; without it the
// open fails and the caller's array is left alone. Never an empty list.
TEST_F(serverlost, AnOpenWithTheServerStoppedReadsTheFileOrFails) {
  ASSERT_TRUE(server()->stopserver());
  dialogs->expectmsgbox("The database could not be reached; the list was read from its file");
  std::vector<store::barline> lines(1);
  EXPECT_TRUE(store::readbarlistlines("77-1", lines).ok);
  EXPECT_EQ(lines.size(), 11u);
  settings::gs.isedbdualwrite = 0;
  std::vector<store::barline> kept = marked("MINE", 3);
  const platform::fileresult r = store::readbarlistlines("77-1", kept);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("could not be reached"), std::string::npos) << r.error;
  EXPECT_EQ(kept.size(), 4u);
  EXPECT_FALSE(store::writebarlistfile(path, marked("NEW", 2)).ok) << "without the database the list is not saved";
  ASSERT_TRUE(server()->startserver());
}

// A server that stops answering holds a save no longer than the bound: the file is written,
// the user told, and the next open brings the database up to date from it. What ended a wait
// is read from the mirror's own open on the frozen server: the bound (not the network's
// keepalives or the server's statement timeout), or Cancel in the wait box.
TEST_F(serverlost, ASaveOnAFrozenServerEndsWithinItsBoundWithTheFileWritten) {
  ASSERT_TRUE(server()->freeze(true));
  dialogs->expectwaitbox("Waiting for the database server", false)
      .expectmsgbox("The database could not be reached; the list was saved to its file only.");
  EXPECT_TRUE(store::writebarlistfile(path, marked("NEW", 12)).ok);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  dialogs->expectwaitbox("Waiting for the database server", false);
  std::string error;
  EXPECT_FALSE(store::dbmirror::edbopenconnection(error));
  EXPECT_EQ(error, "The database server did not answer within 2 seconds");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  // Cancel in the wait box ends the wait, however long the bound.
  platform::db::setwaitbound(20);
  dialogs->expectwaitbox("Waiting for the database server", true)
      .expectmsgbox("The database could not be reached; the list was saved to its file only.");
  EXPECT_TRUE(store::writebarlistfile(path, marked("NEW", 12)).ok);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  dialogs->expectwaitbox("Waiting for the database server", true);
  EXPECT_FALSE(store::dbmirror::edbopenconnection(error));
  EXPECT_EQ(error, "The wait for the database server was cancelled");
  ASSERT_TRUE(server()->freeze(false));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();

  dialogs->expectmsgbox("brought up to date from the file");
  std::vector<store::barline> lines(1);
  ASSERT_TRUE(store::readbarlistlines("77-1", lines).ok);
  EXPECT_EQ(lines.size(), 13u);
  std::vector<store::barline> indatabase(1);
  ASSERT_EQ(EDBfgetahbarlst("77-1", indatabase), edbresult::done);
  EXPECT_EQ(wholesave(indatabase, "NEW", 12, "NEW", 12), "");
}

}  // namespace
