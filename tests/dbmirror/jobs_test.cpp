// The Jobs table: a job to a row and back.
#include <gtest/gtest.h>

#include "data/settingsstate.h"
#include "listrows.h"
#include "store/dbmirror/jobs.h"
#include "store/dbmirror/rowfields.h"
#include "store/dbmirror/schema.h"
#include "support/tempdrive.h"

namespace {

using listrows::anyrow;
using listrows::pad;
using store::dbmirror::maprow;
using store::dbmirror::value;

// A job with every column filled, texts with inch marks, leading blanks and trailing NULs.
store::jobrecord samplejob() {
  store::jobrecord j;
  // The row must hold just "J-17": the two leading blanks and the two NULs are both dropped.
  j.jobnumber = std::string("  J-17") + std::string(2, '\0');
  j.jobname = "Bridge \"A\" deck";
  j.szish = "I";
  j.lenim = "M";
  j.customer = "O'Brien Steel";
  // The largest 32-bit value; highestloadnumber and companyindex below take the two ends of the
  // 16-bit range, so a column that is too narrow would show.
  j.contracttons = 2147483647;
  j.startdate = "01/02/26";
  j.biddate = "12/31/25";
  j.location1 = "Pier 3";
  // An all-blank text must be stored as an empty text and come back as 30 blanks.
  j.location2 = std::string(30, ' ');
  j.citystzip = "Springfield";
  j.pojobno = "PO-9";
  j.phoneno = "555-0100";
  j.dot = "DOT";
  j.idno = "ID1";
  j.inspectedby = "Kay";
  j.contact = "Lee";
  j.fabrule = "rule";
  for (int i = 1; i <= 10; ++i) j.enotes[static_cast<std::size_t>(i)] = "#5 @ 12\" O.C. note " + std::to_string(i);
  j.customerjobno = "CJ-1";
  j.highestloadnumber = -32768;
  j.loadcolor = "RED";
  j.companyindex = 32767;
  j.jobcolor = "BLUE";
  j.muswitch = "Y";
  j.mtrrequired = "D";
  j.jobscrap = "2.5";
  j.roundtaglenroundcu = "R";
  j.jobcomparetothises = "CMP";
  // Each of the 80 cells gets its own number, so a mixed-up row and column would show: row 2,
  // column 1 holds 201 and row 1, column 2 holds 102.
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 4; ++c) j.lbstable[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = r * 100 + c;
  return j;
}

class jobrows : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
};

TEST_F(jobrows, RoundTripKeepsEveryColumnTrimmedAndPadded) {
  const store::jobrecord job = samplejob();
  anyrow out;
  // Starts at a value that is neither true nor false, so the 0 below proves that the routine sets
  // the flag itself on success.
  core::flag failed = 7;
  // 5 is the line number, and the last flag picks the estimating list, stored as barest 2; with
  // the flag false it is 0.
  store::dbmirror::EDBxrecjobfromjobline(out, job, 5, failed, core::flagtrue);
  EXPECT_EQ(failed, 0);
  // line, barest, jobactive, 41 job columns and the pounds table.
  EXPECT_EQ(out.columns.size(), 3u + 38u + 80u);
  EXPECT_EQ(*out.find("line"), value(std::int32_t{5}));
  EXPECT_EQ(*out.find("barest"), value(std::int32_t{2}));
  EXPECT_EQ(*out.find("jobactive"), value(std::int16_t{0}));
  EXPECT_EQ(*out.find("Jobnumber"), value(std::string("J-17")));
  EXPECT_EQ(*out.find("location2"), value(std::string()));  // blank: empty, never null

  store::jobrecord back;
  failed = 0;
  store::dbmirror::EDBxjoblinefromrecjob(out.asrow(), back, failed);
  EXPECT_EQ(failed, 0);
  // Cleaned to "J-17" on the way out, then filled up with four blanks to the width of 8.
  EXPECT_EQ(back.jobnumber, pad("J-17", 8));
  EXPECT_EQ(back.jobname, pad("Bridge \"A\" deck", 25));
  EXPECT_EQ(back.customer, pad("O'Brien Steel", 25));
  EXPECT_EQ(back.contracttons, 2147483647);
  EXPECT_EQ(back.location2, pad("", 30));
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(back.enotes[static_cast<std::size_t>(i)], pad("#5 @ 12\" O.C. note " + std::to_string(i), 30));
  EXPECT_EQ(back.highestloadnumber, -32768);
  EXPECT_EQ(back.companyindex, 32767);
  EXPECT_EQ(back.jobcomparetothises, pad("CMP", 8));
  EXPECT_EQ(back.lbstable, job.lbstable);
}

TEST_F(jobrows, PoundsTableOnlyWhereTheTableHasIt) {
  // Names all 80 pounds columns as missing, to stand for a table made without them.
  std::vector<std::string> lacking;
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 4; ++c) lacking.push_back(store::dbmirror::totalscolumn(r, c));
  anyrow out(lacking);
  core::flag failed = 0;
  store::dbmirror::EDBxrecjobfromjobline(out, samplejob(), 1, failed, core::flagfalse);
  // Missing pounds columns are no failure, unlike a missing job column such as Jobname, which
  // fails the row in a later test.
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(*out.find("barest"), value(std::int32_t{0}));
  store::jobrecord back;
  store::dbmirror::EDBxjoblinefromrecjob(out.asrow(), back, failed);
  EXPECT_EQ(failed, 0);
  // The job read back keeps the empty pounds table it was created with.
  EXPECT_EQ(back.lbstable, store::poundstable{});
}

TEST_F(jobrows, ReadingCleanedAndAsIsColumnsAndFailures) {
  maprow row;
  row.put("Jobnumber", std::string("  12345678901  "));  // cleaned: trimmed, then cut
  row.put("Jobname", std::string("  name\"  "));
  row.put("customerjobno", std::string("  cj  "));       // as is: kept, padded
  row.put("contracttons", std::string(" 42 "));          // a number held as text
  row.put("highestloadnumber", std::int32_t{40000});     // does not fit 16 bits
  row.put("companyindex", platform::db::null{});
  store::jobrecord job;
  // Set beforehand to show that a column that cannot be read leaves the old value: 9 stays for the
  // null, and 3 stays for 40000, which is above 32767.
  job.companyindex = 9;
  job.highestloadnumber = 3;
  core::flag failed = 0;
  store::dbmirror::EDBxjoblinefromrecjob(row, job, failed);
  // One bad column marks the row as failed but does not stop the others from being read, as the
  // checks below show.
  EXPECT_EQ(failed, core::flagtrue);  // missing columns, the overflow and the null
  // Eleven digits remain after trimming, and the first eight are kept.
  EXPECT_EQ(job.jobnumber, "12345678");
  EXPECT_EQ(job.jobname, pad("name\"", 25));
  EXPECT_EQ(job.customerjobno, pad("  cj  ", 15));
  EXPECT_EQ(job.contracttons, 42);
  EXPECT_EQ(job.highestloadnumber, 3);
  EXPECT_EQ(job.companyindex, 9);
  EXPECT_EQ(job.location1, store::cleartext(30));  // its column is missing: kept
}

TEST_F(jobrows, AMissingColumnFailsTheRowAndTracesWhenDebugging) {
  settings::gs.isdebugedb = core::flagtrue;
  testsupport::scripteddialogs d;
  // The boxes are expected in this order. The completion box comes even after the error, so it
  // does not mean that the row succeeded.
  d->expectmsgbox("Error during EDBxrecjobfromjobline ", platform::resok);
  // One of the three blanks belongs to the message and two to the job number, which is shown here
  // as it stands in the record, not cleaned.
  d->expectmsgbox("EDBxrecjobfromjobline completed for   J-17", platform::resok);
  anyrow out({"Jobname"});
  core::flag failed = 0;
  store::dbmirror::EDBxrecjobfromjobline(out, samplejob(), 1, failed, core::flagfalse);
  EXPECT_EQ(failed, core::flagtrue);
  EXPECT_EQ(out.find("Jobname"), nullptr);
  EXPECT_TRUE(d->done()) << d->transcripttext();
}

}  // namespace

// --- the table on every engine ---

#include "dbmirror/mirrorfixture.h"
#include "platform/qt/qtdatabase.h"
#include "store/dbmirror/connection.h"
#include "support/qtapp.h"

namespace {

using store::dbmirror::EDBfgetahjoblst;
using store::dbmirror::EDBfputahjoblst;

store::jobrecord job(const std::string& number, std::int32_t tons = 0) {
  store::jobrecord j;
  j.jobnumber = number;
  j.contracttons = tons;
  return j;
}

class jobstable : public testsupport::mirrortest {};

TEST_P(jobstable, JobListRoundTripPacksTheJobsAndNumbersThem) {
  std::vector<store::jobrecord> jobs = {store::jobrecord{}, samplejob(), job(""), job("b-2", 7)};
  EDBfputahjoblst(jobs);
  EXPECT_EQ(countrows("SELECT * FROM Jobs WHERE barest=0 AND line=1 AND Jobnumber='J-17'"), 1);
  EXPECT_EQ(countrows("SELECT * FROM Jobs WHERE barest=0 AND line=2 AND Jobnumber='b-2'"), 1);
  std::vector<store::jobrecord> back;
  EDBfgetahjoblst(back);
  // The placeholder at index 0 and the two stored jobs.
  ASSERT_EQ(back.size(), 3u);
  const store::jobrecord sample = samplejob();
  EXPECT_EQ(back[1].jobnumber, pad("J-17", 8));
  EXPECT_EQ(back[1].jobname, pad("Bridge \"A\" deck", 25));
  EXPECT_EQ(back[1].enotes[10], pad("#5 @ 12\" O.C. note 10", 30));
  EXPECT_EQ(back[1].contracttons, sample.contracttons);
  EXPECT_EQ(back[1].highestloadnumber, sample.highestloadnumber);
  EXPECT_EQ(back[1].lbstable, sample.lbstable);
  EXPECT_EQ(back[1].jobcomparetothises, pad("CMP", 8));
  EXPECT_EQ(back[2].jobnumber, pad("b-2", 8));
  EXPECT_EQ(back[2].contracttons, 7);
}

TEST_P(jobstable, EstimatingListIsKeptApart) {
  EDBfputahjoblst({store::jobrecord{}, job("P1"), job("P2")});
  settings::gs.isestimatingmode = -1;
  // Storing a list replaces only the rows of the current mode; P1 and P2 must survive this call.
  EDBfputahjoblst({store::jobrecord{}, job("E1")});
  std::vector<store::jobrecord> back;
  EDBfgetahjoblst(back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].jobnumber, pad("E1", 8));
  settings::gs.isestimatingmode = 0;
  settings::gs.isdetailingmode = -1;  // detailing shares the barlisting list
  EDBfgetahjoblst(back);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].jobnumber, pad("P2", 8));
}

TEST_P(jobstable, RowsInsertedScrambledComeBackInLineOrder) {
  // The tons equal the line number, so the loop below can tell the order from the tons alone.
  for (int line : {2, 3, 1})
    sql("INSERT INTO Jobs (line, barest, jobactive, Jobnumber, contracttons) VALUES (?, 0, 0, ?, ?)",
        {std::int32_t{line}, "J" + std::to_string(line), std::int32_t{line}});
  std::vector<store::jobrecord> back;
  EDBfgetahjoblst(back);
  ASSERT_EQ(back.size(), 4u);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(back[static_cast<std::size_t>(i)].contracttons, i);
}

// No rows: the caller's list stays and no question is asked (the fixture fails on any box).
TEST_P(jobstable, AnEmptyJobListAsksNoQuestion) {
  std::vector<store::jobrecord> mine = {store::jobrecord{}, job("MINE")};
  EDBfgetahjoblst(mine);
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[1].jobnumber, "MINE");
}

TEST_P(jobstable, AFailedRowAnsweredNoKeepsTheOldJobsAndYesSkipsIt) {
  EDBfputahjoblst({store::jobrecord{}, job("OLD1"), job("OLD2")});
  // Makes the second N1, the third of the four new jobs, fail in the database after two rows have
  // already gone in.
  sql("CREATE UNIQUE INDEX jobs_test_number ON Jobs (Jobnumber)");
  const std::vector<store::jobrecord> next = {store::jobrecord{}, job("N1"), job("N2"), job("N1"), job("N4")};
  // Answering no undoes the whole store: the old rows and their order come back, and N1 and N2
  // leave no trace.
  dialogs->expectmsgbox("Error during EDBfputahjoblst. Continue anyway? ", platform::resno);
  EDBfputahjoblst(next);
  std::vector<store::jobrecord> back;
  EDBfgetahjoblst(back);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].jobnumber, pad("OLD1", 8));

  // Answering yes drops only the failing job and goes on, which leaves N1, N2 and N4.
  dialogs->expectmsgbox("Error during EDBfputahjoblst. Continue anyway? ", platform::resyes);
  EDBfputahjoblst(next);
  EDBfgetahjoblst(back);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[3].jobnumber, pad("N4", 8));
  // The skipped job takes no number: the lines run 1 to 3.
  EXPECT_EQ(countrows("SELECT * FROM Jobs WHERE Jobnumber='N4' AND line=3"), 1);
  EXPECT_NE(dialogs->transcripttext().find("msgbox[EDB Job File Error]"), std::string::npos);
}

TRILK_MIRROR_BACKENDS(jobstable);

// A server that cannot be reached: one question, and the caller's list stays.
TEST_F(jobrows, AnUnreachableDatabaseIsSaidAndKeepsTheList) {
  // This test does not use the mirror fixture, so it sets up the database layer itself. The
  // application object comes first because Qt's database drivers need one.
  testsupport::qtapp();
  platform::db::installqtdatabase();
  settings::gs.isedbusing = -1;
  settings::gs.miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
  // Port 1 on the local machine is used as a port where no server answers, so the connection fails
  // without any outside host.
  drive.write("C:\\TRILK97\\SYSTEM\\misc\\EDBconnectstring.txt", "PostgreSQL;host=127.0.0.1 port=1 dbname=none\r\n");
  testsupport::scripteddialogs d;
  // One box for the read and one for the write: each call tries to connect and reports its own
  // failure.
  d->expectmsgbox("The database could not be reached: ");
  d->expectmsgbox("The database could not be reached: ");
  std::vector<store::jobrecord> mine = {store::jobrecord{}, job("MINE")};
  EDBfgetahjoblst(mine);
  EDBfputahjoblst(mine);
  // Neither call may empty or change the list, since the caller's copy is the only one left when
  // the database is away.
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[1].jobnumber, "MINE");
  // Fails if an expected box never came, which would mean that one of the calls failed silently.
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_NE(d->transcripttext().find("msgbox[Database Not Reached]"), std::string::npos) << d->transcripttext();
}

}  // namespace
