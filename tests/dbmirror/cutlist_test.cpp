// A list file cut inside a line never reaches the database: a read that would bring a database
// marked behind up to date from it keeps the database's whole older copy and names the file,
// the copy of the record files' jobs into the database leaves it out and says so, and a total
// read over it says that only its readable lines are counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "dbmirror/mirrorfixture.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/dbmirror/barlines.h"
#include "store/dbmirror/install.h"
#include "store/dbmirror/lists.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/mirror.h"
#include "store/releasefiles.h"
#include "support/jobfiles.h"

namespace {

// Lines 1..n of quantity base + i.
std::vector<store::barline> numbered(int n, int base) {
  std::vector<store::barline> lines(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    lines[static_cast<std::size_t>(i)].line = i;
    lines[static_cast<std::size_t>(i)].qty = base + i;
    lines[static_cast<std::size_t>(i)].szgr = core::padright("5", 12);
  }
  return lines;
}

// The file cut 200 bytes into its fourth line.
void cutinsidefourthline(const std::string& path) {
  std::string bytes;
  ASSERT_TRUE(platform::readall(path, bytes).ok);
  ASSERT_GT(bytes.size(), 3000u + 3 * 500 + 200);
  bytes.resize(3000 + 3 * 500 + 200);
  ASSERT_TRUE(platform::writeall(path, bytes).ok);
}

std::vector<std::int32_t> quantities(const std::vector<store::barline>& lines) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 1; i < lines.size(); ++i) out.push_back(lines[i].qty);
  return out;
}

class cutlist : public testsupport::mirrortest {
 protected:
  std::string path;
  void SetUp() override {
    testsupport::mirrortest::SetUp();
    store::dbmirror::installdbmirror();
    store::dbmirror::installlisthooks();
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS"));
    ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\REL"));
    path = store::barlistfullpath("1-1");
  }
  void TearDown() override {
    settings::gs.isedbdualwrite = 0;
    testsupport::mirrortest::TearDown();
  }
};

TEST_P(cutlist, ABehindDatabaseKeepsItsOlderCopyOverAFileCutInsideALine) {
  settings::gs.isedbdualwrite = -1;
  ASSERT_TRUE(testsupport::writejobwithrelease(store::stg.curjob, store::stg.currelease, "1", "1-1", "WALLS"));
  ASSERT_TRUE(store::writebarlistfile(path, numbered(3, 10)).ok);
  // A later save reached the file (5 lines) and not the database, and the file was cut since.
  settings::gs.isedbusing = 0;
  ASSERT_TRUE(store::writebarlistfile(path, numbered(5, 20)).ok);
  settings::gs.isedbusing = -1;
  ASSERT_TRUE(platform::writeall(path + ".EDBPENDING", std::string("a save that stopped")).ok);
  cutinsidefourthline(path);

  dialogs->expectmsgbox("The bar list file " + path + " is not a whole list: The file ends inside line 4");
  std::vector<store::barline> read(1);
  ASSERT_TRUE(store::readbarlistlines("1-1", read).ok);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(dialogs->transcripttext().find("brought up to date"), std::string::npos) << dialogs->transcripttext();
  // The report reads the database's whole copy; the database keeps it and stays marked behind.
  EXPECT_EQ(quantities(read), (std::vector<std::int32_t>{11, 12, 13}));
  std::vector<store::barline> held(1);
  ASSERT_EQ(store::dbmirror::EDBfgetahbarlst("1-1", held), store::edbresult::done);
  EXPECT_EQ(quantities(held), (std::vector<std::int32_t>{11, 12, 13}));
  EXPECT_TRUE(platform::fileexists(path + ".EDBPENDING"));
}

TEST_P(cutlist, TheCopyOfRecordFileJobsLeavesACutListOutAndSaysSo) {
  // The record files, written while the mirror was off, the list cut since.
  settings::gs.isedbusing = 0;
  ASSERT_TRUE(testsupport::writejobwithrelease(store::stg.curjob, store::stg.currelease, "1", "1-1", "WALLS"));
  ASSERT_TRUE(store::writebarlistfile(path, numbered(5, 20)).ok);
  settings::gs.isedbusing = -1;
  cutinsidefourthline(path);
  std::vector<store::jobrecord> own(2);
  own[1].jobnumber = "2";
  ASSERT_TRUE(store::writejobfile(own).ok);
  std::vector<store::jobrecord> indatabase;
  ASSERT_TRUE(store::readjobfile(indatabase));

  dialogs->expectmsgbox("holds 1 job(s) the database does not", platform::resyes)
      .expectmsgbox("Not everything was copied into the database:\r\n" + path +
                    ": The file ends inside line 4 (200 of 500 bytes). It was not copied into the database.");
  EXPECT_TRUE(store::offerrecordfilejobsonce(indatabase));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(countrows("SELECT * FROM Barlines WHERE releasenumber='1-1'"), 0);
}

TRILK_MIRROR_BACKENDS(cutlist);

// Without the mirror: a total read over a cut file counts its readable lines and says so.
TEST(cutlisttotal, AReadForATotalSaysTheFileIsCut) {
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  ASSERT_TRUE(platform::makefolders("C:\\TRILK97\\DATA\\BARLISTS"));
  const std::string path = store::barlistfullpath("1-1");
  ASSERT_TRUE(store::writebarlistfile(path, numbered(5, 20)).ok);
  cutinsidefourthline(path);
  dialogs->expectmsgbox("is not a whole list: The file ends inside line 4 (200 of 500 bytes).\r\n\r\n"
                        "Only the 3 line(s) that can be read from it are counted.");
  std::vector<store::barline> read(1);
  ASSERT_TRUE(store::readbarlistlines("1-1", read).ok);
  EXPECT_EQ(quantities(read), (std::vector<std::int32_t>{21, 22, 23}));
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

}  // namespace
