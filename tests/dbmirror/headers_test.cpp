// A bar list's header in the Releases and Jobs rows, the release test, and the record files
// with the mirror on.
#include <gtest/gtest.h>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "dbmirror/mirrorfixture.h"
#include "listrows.h"
#include "platform/files.h"
#include "store/barlistfiles.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/headers.h"
#include "store/dbmirror/jobs.h"
#include "store/dbmirror/lists.h"
#include "store/dbmirror/releases.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/releasefiles.h"

namespace {

using listrows::pad;
using namespace store::dbmirror;

// Sets the texts at their bare length. Text read back from the database comes padded to its column
// width, so the tests compare it with pad() or trim it first.
store::jobrecord job(const std::string& number, const std::string& name) {
  store::jobrecord j;
  j.jobnumber = number;
  j.jobname = name;
  return j;
}

store::releaserecord release(const std::string& number, const std::string& usage) {
  store::releaserecord r;
  r.releasenumber = number;
  r.materialusage = usage;
  return r;
}

class headerrows : public testsupport::mirrortest {
 protected:
  // Job J-17 (second in its list) with releases 17-A and 17-B (second in theirs).
  void SetUp() override {
    testsupport::mirrortest::SetUp();
    EDBfputahjoblst({store::jobrecord{}, job("J-1", "first"), job("J-17", "Bridge")});
    EDBfputahrellst("J-17", {store::releaserecord{}, release("17-A", "deck"), release("17-B", "piers")});
  }
};

TEST_P(headerrows, HeaderWrittenIntoItsRowsAndReadBack) {
  // The inch marks and quotes in the job name and the note must come back unchanged, so they
  // cannot be allowed to end a quoted text in a statement.
  store::jobrecord j = job("J-17", "Bridge \"north\"");
  j.contracttons = 55;
  store::releaserecord r = release("17-B", "piers and caps");
  r.note[3] = "12\" O.C.";
  r.lbstable[20][4] = 4000;
  // The path gives the release in lower case with a folder and an extension, yet the row 17-B must
  // be the one filled.
  EXPECT_TRUE(EDBfputahbarlstheaderonly("C:\\TRILK97\\DATA\\BARLISTS\\17-b.DET", j, r));
  // Each row keeps its job number and line.
  EXPECT_EQ(countrows("SELECT * FROM Releases WHERE Releasenumber='17-B' AND jobnumber='J-17' AND line=2"), 1);
  // barest=0 is the barlisting list; the estimating list has its own rows.
  EXPECT_EQ(countrows("SELECT * FROM Jobs WHERE Jobnumber='J-17' AND line=2 AND barest=0"), 1);
  // Still two rows: the header updates the release's row and never adds one.
  EXPECT_EQ(countrows("SELECT * FROM Releases"), 2);

  store::jobrecord jb;
  store::releaserecord rb;
  // Both records go in empty, so the job can only be found through the job number in the release's
  // row.
  EDBfgetahbarlstheaderonly("17-B", jb, rb);
  EXPECT_EQ(rb.materialusage, pad("piers and caps", 30));
  EXPECT_EQ(rb.note[3], pad("12\" O.C.", 15));
  EXPECT_EQ(rb.lbstable[20][4], 4000);
  EXPECT_EQ(jb.jobname, pad("Bridge \"north\"", 25));
  EXPECT_EQ(jb.contracttons, 55);
}

TEST_P(headerrows, AReleaseWithoutItsRow) {
  store::jobrecord j = job("J-17", "kept");
  store::releaserecord r = release("NOROW", "kept");
  // Job J-17 does have a row here; only the release is missing, and that alone must refuse the
  // whole header.
  EXPECT_FALSE(EDBfputahbarlstheaderonly("NOROW.DAT", j, r));
  EXPECT_EQ(countrows("SELECT * FROM Releases"), 2);
  // The job's row must not be changed when the release cannot be stored, or the two would
  // disagree.
  EXPECT_EQ(countrows("SELECT * FROM Jobs WHERE Jobname='kept'"), 0);
  // A read that finds no release leaves both records as the caller passed them.
  EDBfgetahbarlstheaderonly("NOROW", j, r);
  EXPECT_EQ(j.jobname, "kept");
  EXPECT_EQ(r.materialusage, "kept");
  EXPECT_FALSE(EDBrelexists("C:\\X\\NOROW.DET"));
  // The release test drops folder and extension and ignores case: 17-a.dat finds the row 17-A.
  EXPECT_TRUE(EDBrelexists("C:\\TRILK97\\DATA\\BARLISTS\\17-a.dat"));
}

TEST_P(headerrows, AReleaseWhoseJobHasNoRowFillsTheReleaseOnly) {
  // A release list can be stored under a job number that the Jobs table does not hold.
  EDBfputahrellst("GONE", {store::releaserecord{}, release("G-1", "orphan")});
  store::jobrecord j = job("", "untouched");
  store::releaserecord r;
  EDBfgetahbarlstheaderonly("G-1", j, r);
  EXPECT_EQ(r.materialusage, pad("orphan", 30));
  EXPECT_EQ(j.jobname, "untouched");
}

TEST_P(headerrows, TheEstimatingListHoldsTheEstimatingJob) {
  settings::gs.isestimatingmode = -1;
  // The same job number now stands in both lists. The release row is shared, so the mode alone
  // decides which J-17 fills the job record: "estimate" here, "Bridge" once the mode is back to 0.
  EDBfputahjoblst({store::jobrecord{}, job("J-17", "estimate")});
  store::jobrecord j;
  store::releaserecord r;
  EDBfgetahbarlstheaderonly("17-A", j, r);
  EXPECT_EQ(j.jobname, pad("estimate", 25));
  settings::gs.isestimatingmode = 0;
  EDBfgetahbarlstheaderonly("17-A", j, r);
  EXPECT_EQ(j.jobname, pad("Bridge", 25));
}

TEST_P(headerrows, TheReleaseTestWithTheMirrorOff) {
  settings::gs.isedbusing = 0;
  // SetUp stored a row for 17-A, so the false answer comes from the switch alone.
  EXPECT_FALSE(EDBrelexists("17-A"));  // no question either: the fixture fails on any box
}

// A TEST_P body runs only when its suite is instantiated; without this line the tests above would
// not run on any engine.
TRILK_MIRROR_BACKENDS(headerrows);

// --- the record files with the mirror on ---

class recordfiles : public testsupport::mirrortest {
 protected:
  void SetUp() override {
    testsupport::mirrortest::SetUp();
    // The hooks go in before the first write, so that the jobs and releases below reach the
    // database. Both rows must be there before a bar list is saved, because its header is written
    // into them.
    store::storehooks.isedbon = [] { return isedbon(); };
    installlisthooks();
    store::stg.curjob = job("J-17", "Bridge \"north\"");
    store::stg.curjob.contracttons = 120;
    store::stg.currelease = release("17-A", "deck");
    store::stg.currelease.note[1] = "2\" clear";
    std::vector<store::jobrecord> jobs = {store::jobrecord{}, store::stg.curjob};
    ASSERT_TRUE(store::writejobfile(jobs));
    std::vector<store::releaserecord> rels = {store::releaserecord{}, store::stg.currelease};
    ASSERT_TRUE(store::writereleasefile("J-17", rels));
    path = store::barlistfullpath("17-A");
    lines.resize(6);
    lines[1].line = 1;
    lines[1].szgr = "#5";
    lines[1].qty = 3;
    lines[1].typ = "17";
    lines[1].dim[1] = 48;
    lines[2].line = 2;
    lines[2].code = "C";
    lines[2].commentexpanded = "Top mat";
    lines[4].line = 4;
    lines[4].comment = "#5 @ 12\" O.C.";
    lines[5].line = 5;
    lines[5].szgr = "#4";
    lines[5].relindex = 3;
  }
  void expectlines(const std::vector<store::barline>& back) {
    // The database returns the placeholder and the four filled lines, closed up: for k = 2,
    // back[3] is compared with lines[4]. A failed ASSERT here leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(back.size(), 5u);
    const std::size_t kept[] = {1, 2, 4, 5};
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(store::packbarline(back[k + 1]), store::packbarline(lines[kept[k]])) << k;
  }
  std::string path;
  std::vector<store::barline> lines;
};

TEST_P(recordfiles, AReleaseSavedAndReopenedThroughTheDatabase) {
  ASSERT_TRUE(store::writebarlistfile(path, lines));
  // Without dual write the database is the only store, so no file may appear.
  EXPECT_FALSE(platform::fileexists(path));
  // Emptied so that the values checked below can only come from the read.
  store::stg.curjob = store::jobrecord{};
  store::stg.currelease = store::releaserecord{};
  std::vector<store::barline> back;
  ASSERT_TRUE(store::readbarlistwithheader("17-A", back));
  expectlines(back);
  EXPECT_EQ(store::stg.curjob.jobname, pad("Bridge \"north\"", 25));
  EXPECT_EQ(store::stg.curjob.contracttons, 120);
  EXPECT_EQ(store::stg.currelease.materialusage, pad("deck", 30));
  EXPECT_EQ(store::stg.currelease.note[1], pad("2\" clear", 15));
}

TEST_P(recordfiles, DualWriteFillsBothStoresAndLine471ReadsTheFile) {
  settings::gs.isedbdualwrite = -1;
  ASSERT_TRUE(store::writebarlistfile(path, lines));
  EXPECT_TRUE(platform::fileexists(path));
  EXPECT_EQ(countrows("SELECT * FROM Barlines"), 4);
  // With the rows gone, the lines read below can only come from the file.
  sql("DELETE FROM Barlines");
  settings::gs.isedbreadfromflatfiles = -1;
  std::vector<store::barline> back;
  ASSERT_TRUE(store::readbarlistlines("17-A", back));
  ASSERT_EQ(back.size(), 6u);  // the file holds every line, blank ones too
  EXPECT_EQ(core::trimvariant(back[4].comment), "#5 @ 12\" O.C.");
}

TEST_P(recordfiles, ViewOnlyWritesNothing) {
  settings::gs.isviewonly = -1;
  // View only reports success although nothing is stored, so a true result is no proof of a write.
  ASSERT_TRUE(store::writebarlistfile(path, lines));
  std::vector<store::releaserecord> rels = {store::releaserecord{}, release("NEW", "")};
  ASSERT_TRUE(store::writereleasefile("J-17", rels));
  EXPECT_FALSE(platform::fileexists(path));
  EXPECT_EQ(countrows("SELECT * FROM Barlines"), 0);
  EXPECT_EQ(countrows("SELECT * FROM Releases WHERE Releasenumber='NEW'"), 0);
}

// The database has no row for the release: the bar list file keeps the header, and the user
// and the caller hear of it.
TEST_P(recordfiles, AHeaderTheDatabaseCannotTakeStaysInTheFile) {
  // 17-Z was never put in a release list, so there is no row to take its header.
  store::stg.currelease = release("17-Z", "no row");
  const std::string zpath = store::barlistfullpath("17-Z");
  dialogs->expectmsgbox("header of release 17-Z was not stored in the database", platform::resok);
  ASSERT_TRUE(store::writebarlistfile(zpath, lines));
  ASSERT_TRUE(platform::fileexists(zpath));
  store::jobrecord j;
  store::releaserecord r;
  // Sends the read to the file, the one place that holds this header.
  settings::gs.isedbreadfromflatfiles = -1;
  ASSERT_TRUE(store::readbarlistheader("17-Z", j, r));
  EXPECT_EQ(core::trimvariant(r.materialusage), "no row");
  settings::gs.isedbreadfromflatfiles = 0;

  // Writing the header alone reports the refusal in its result, and no box is scripted for it. The
  // file is rewritten all the same, as the read of "again" shows, so ok = false does not mean that
  // nothing changed.
  const platform::fileresult rewrite = store::writebarlistheader(zpath, j, release("17-Z", "again"));
  EXPECT_FALSE(rewrite.ok);
  EXPECT_NE(rewrite.error.find("header of release 17-Z was not stored"), std::string::npos) << rewrite.error;
  settings::gs.isedbreadfromflatfiles = -1;
  ASSERT_TRUE(store::readbarlistheader("17-Z", j, r));
  EXPECT_EQ(core::trimvariant(r.materialusage), "again");
}

// An archive copy of the jobs file is written and read as a file: the database's job list
// stays the data drive's.
TEST_P(recordfiles, OnlyTheDataDrivesJobsFileIsMirrored) {
  ASSERT_TRUE(platform::makefolders("E:\\TRILK97\\DATA"));
  std::vector<store::jobrecord> archive = {store::jobrecord{}, job("OLD-1", "archived")};
  ASSERT_TRUE(store::writejobfiletodrive(archive, "E:"));
  EXPECT_TRUE(platform::fileexists(store::jobfilepath("E:")));
  EXPECT_EQ(countrows("SELECT * FROM Jobs WHERE Jobnumber='OLD-1'"), 0);
  std::vector<store::jobrecord> back;
  ASSERT_TRUE(store::readjobfilefromdrive(back, "E:"));
  ASSERT_GE(back.size(), 2u);
  EXPECT_EQ(core::trimvariant(back[1].jobnumber), "OLD-1");
  std::vector<store::jobrecord> data;
  // This read goes through the mirror and must still give the one job from SetUp, not the archived
  // one.
  ASSERT_TRUE(store::readjobfile(data));
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(core::trimvariant(data[1].jobnumber), "J-17");
}

TRILK_MIRROR_BACKENDS(recordfiles);

}  // namespace
