#include "jobs/jobscreen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "jobsfixture.h"
#include "platform/headless/scriptdialogs.h"
#include "store/hooks.h"
#include "store/jobsfile.h"
#include "store/permissions.h"
#include "store/moves/moves.h"

namespace {

using platform::resno;
using platform::resok;
using platform::resyes;

class JobScreen : public jobstest::jobsfixture {
 protected:
  // Types into a cell of the screen's grid as the user would.
  static void type(jobs::jobscreen& s, std::int32_t row, int col, const std::string& text) {
    s.grid().usertyped(row, col + 1, text);
  }
  static void key(jobs::jobscreen& s, std::int16_t code) { s.zgrid_KeyDown(code); }
  static std::string number(const jobs::jobscreen& s, std::int32_t line) {
    if (line < 1 || line > s.n()) return "(no line)";
    return core::trimvariant(s.joblst[static_cast<std::size_t>(line)].jobnumber);
  }
  static std::vector<std::string> manyjobs(int count) {
    std::vector<std::string> v;
    for (int i = 1; i <= count; ++i) v.push_back(std::to_string(1000 + i));
    return v;
  }
};

TEST_F(JobScreen, NewJobOnAFreshDriveWithNextIsSavedAndReadBack) {
  dialogs->expectmsgbox("Your JobMaster File is not available", resno);
  {
    jobs::jobscreen s;
    s.Form_Load();
    EXPECT_EQ(s.control("Form").caption, "TRILK 97 JOBMASTER Screen - (Barlisting)");
    EXPECT_EQ(s.control("txtWhichline").caption, " 1 Job");
    type(s, 1, 1, "next");
    EXPECT_EQ(s.cell(1, 1), "1");
    type(s, 1, 2, "First Street Bridge");
    type(s, 1, 4, "i");
    type(s, 1, 5, "m");
    EXPECT_EQ(s.cell(1, 4), "I");
    EXPECT_EQ(s.cell(1, 5), "M");
    EXPECT_FALSE(s.Form_QueryUnload());
  }
  EXPECT_EQ(readnumbers(), std::vector<std::string>{"1"});
  jobs::jobscreen second;
  second.Form_Load();
  EXPECT_EQ(second.cell(1, 1), "1");
  EXPECT_EQ(second.cell(1, 2), "First Street Bridge");
  EXPECT_EQ(second.cell(1, 0), "1");
  key(second, jobs::key_down);  // below the last job: a new line to fill in
  EXPECT_EQ(second.n(), 2);
  type(second, 2, 1, "NEXT");
  EXPECT_EQ(number(second, 2), "2");
}

TEST_F(JobScreen, JobNumberEntryRules) {
  writejobs({"1040", "2001-17"});
  jobs::jobscreen s;
  s.Form_Load();
  s.zactivaterowcol(3, 1);
  dialogs->expectmsgbox("Duplicate Job Name", resok);
  type(s, 3, 1, "1040");
  EXPECT_EQ(number(s, 3), "");
  type(s, 3, 1, "a/b:c*");  // cleaned to a plain file name
  EXPECT_EQ(number(s, 3), "ABC");
  type(s, 1, 1, " 1040 ");  // its own number again: no renaming
  EXPECT_EQ(number(s, 1), "1040");
  type(s, 3, 4, "x");
  EXPECT_EQ(s.cell(3, 4), "");
  type(s, 3, 4, "sh");
  EXPECT_EQ(s.cell(3, 4), "S");
  type(s, 3, 9, "3/7/2024");
  EXPECT_EQ(s.cell(3, 9), "03/07/24");
  type(s, 3, 9, "soon");
  EXPECT_EQ(s.cell(3, 9), "");
  type(s, 3, 36, "i");
  EXPECT_EQ(s.cell(3, 36), "F");
}

// With the mirror on over a drive whose jobs file holds jobs the database lacks: they are offered
// once for a copy, and their numbers are given out neither by NEXT nor to a number typed.
TEST_F(JobScreen, TheRecordFilesJobsKeepTheirNumbersWithTheMirrorOn) {
  writejobs({"7", "12-3"});
  std::vector<store::jobrecord> database(2);
  database[1].jobnumber = "2";
  mirrorjobsin(database);
  jobs::jobscreen s;
  dialogs->expectmsgbox("holds 2 job(s) the database does not:\r\n  7  ", resno);
  s.Form_Load();
  EXPECT_EQ(number(s, 1), "2");
  s.zactivaterowcol(2, 1);
  type(s, 2, 1, "NEXT");
  EXPECT_EQ(number(s, 2), "13");
  key(s, jobs::key_down);
  dialogs->expectmsgbox("is in the jobs file on the data drive, though not in the database");
  type(s, 3, 1, "7");
  EXPECT_EQ(number(s, 3), "");
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(JobScreen, WindowArithmetic) {
  writejobs(manyjobs(70));
  jobs::jobscreen s;
  s.Form_Load();
  EXPECT_EQ(s.linesperscreen(), 25);
  s.vsbCurrenttopindex_Change(30);
  EXPECT_EQ(s.ztopindexfor(40), 30);
  EXPECT_EQ(s.ztopindexfor(60), 55);
  EXPECT_EQ(s.ztopindexfor(29), 5);
  EXPECT_EQ(s.ztopindexfor(3), 1);
  EXPECT_EQ(s.zrowforindex(54), 25);
  EXPECT_EQ(s.zrowforindex(55), 1);
  EXPECT_EQ(s.cell(1, 1), "1030");
  s.vsbCurrenttopindex_Change(500);  // beyond the list: the empty page after it
  EXPECT_EQ(s.top(), 71);
  EXPECT_EQ(s.cell(1, 0), "71");
  EXPECT_EQ(s.cell(1, 1), "");
}

TEST_F(JobScreen, PagingAtBothEndsOfTheList) {
  writejobs(manyjobs(60));
  jobs::jobscreen s;
  s.Form_Load();
  key(s, jobs::key_pagedown);
  EXPECT_EQ(s.top(), 26);
  EXPECT_EQ(s.activerow(), 1);
  key(s, jobs::key_pagedown);
  EXPECT_EQ(s.top(), 51);
  key(s, jobs::key_pagedown);  // the last page: the cursor stays
  EXPECT_EQ(s.top(), 51);
  key(s, jobs::key_home);
  EXPECT_EQ(s.top(), 51);  // the first Home stays in the window
  key(s, jobs::key_home);
  EXPECT_EQ(s.top(), 1);
  key(s, jobs::key_up);  // first line: nowhere to go
  EXPECT_EQ(s.top(), 1);
  EXPECT_EQ(s.activerow(), 1);
  key(s, jobs::key_pageup);
  EXPECT_EQ(s.top(), 1);
  EXPECT_EQ(s.activerow(), 1);

  key(s, jobs::key_end);
  key(s, jobs::key_end);
  EXPECT_EQ(s.top(), 36);
  EXPECT_EQ(s.activerow(), 25);
  EXPECT_EQ(s.cell(25, 1), "1060");
  key(s, jobs::key_down);  // below the last job: one blank line appended, the window moves one
  EXPECT_EQ(s.n(), 61);
  EXPECT_EQ(s.top(), 37);
  EXPECT_EQ(s.activerow(), 25);
  key(s, jobs::key_down);  // from the blank line: nothing more
  EXPECT_EQ(s.n(), 61);
  EXPECT_EQ(s.activerow(), 25);

  s.vsbCurrenttopindex_Change(26);
  s.zactivaterowcol(1, 3);
  key(s, jobs::key_up);  // up from the first row of a page shows the page before
  EXPECT_EQ(s.top(), 1);
  EXPECT_EQ(s.activerow(), 25);
  s.vsbCurrenttopindex_Change(26);
  s.zactivaterowcol(0, 1);  // the row above the window pages up
  EXPECT_EQ(s.top(), 1);
  EXPECT_EQ(s.activerow(), 1);
}

TEST_F(JobScreen, InsertAndDeleteLines) {
  writejobs(manyjobs(10));
  jobs::jobscreen s;
  s.Form_Load();
  s.zactivaterowcol(3, 2);
  std::int16_t k = jobs::key_insert;
  s.zgrid_KeyDown(k);
  EXPECT_EQ(s.n(), 10);  // only in the job number column
  s.zactivaterowcol(3, 1);
  key(s, jobs::key_insert);
  ASSERT_EQ(s.n(), 11);
  EXPECT_EQ(number(s, 3), "");
  EXPECT_EQ(number(s, 4), "1003");
  dialogs->expectmsgbox("To delete this job, hit spacebar", resok);
  s.zactivaterowcol(4, 1);
  key(s, jobs::key_delete);
  s.zactivaterowcol(3, 1);
  dialogs->expectmsgbox("Are you SURE", resno).expectmsgbox("Are you SURE", resyes);
  key(s, jobs::key_delete);
  EXPECT_EQ(s.n(), 11);
  key(s, jobs::key_delete);
  EXPECT_EQ(s.n(), 10);
  EXPECT_EQ(number(s, 3), "1003");
  ASSERT_GE(dialogs->transcript().size(), 3u);
  EXPECT_NE(dialogs->transcript()[1].find("[Delete Line  3]"), std::string::npos) << dialogs->transcripttext();
  // A shorter list written over a longer file reads back shorter.
  s.joblst[10].jobnumber = core::padright("", 8);
  EXPECT_FALSE(s.Form_QueryUnload());
  EXPECT_EQ(readnumbers().size(), 9u);
  jobs::jobscreen again;
  again.Form_Load();
  EXPECT_EQ(again.n(), 9);
}

TEST_F(JobScreen, RenamingAJobRenamesItsFiles) {
  writejobs({"1234", "777"});
  writereleases("1234", {"1234-1", "1234-2"});
  drive.write("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT", std::string(50, 'x'));
  drive.write("C:\\TRILK97\\DATA\\BARLISTS\\1234-2.DAT", std::string(50, 'y'));
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Rename Job # from 1234 to 5678", resyes).expectmsgbox("you are sure??", resno);
  type(s, 1, 1, "5678");
  EXPECT_EQ(s.cell(1, 1), "1234");
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\REL\\1234.REL"));

  dialogs->expectmsgbox("Rename Job #", resyes).expectmsgbox("you are sure??", resyes).expectmsgbox("Duplicate Job Name: 777");
  type(s, 1, 1, "777");
  EXPECT_EQ(number(s, 1), "1234");

  dialogs->expectmsgbox("Rename Job #", resyes).expectmsgbox("you are sure??", resyes);
  type(s, 1, 1, "5678");
  EXPECT_EQ(number(s, 1), "5678");
  EXPECT_EQ(s.cell(1, 1), "5678");
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\REL\\5678.REL"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\REL\\1234.REL"));
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\BARLISTS\\5678-1.DAT"));
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\BARLISTS\\5678-2.DAT"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"));
}

TEST_F(JobScreen, DeletingAJobDeletesOnlyItsOwnFiles) {
  writejobs({"1234", "9999"});
  // A release number holding a wildcard must not reach the other job's files.
  writereleases("1234", {"1234-1", "1234-1*"});
  writereleases("9999", {"1234-10"});
  drive.write("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT", "a");
  drive.write("C:\\TRILK97\\DATA\\BARLISTS\\1234-10.DAT", "b");
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("Are you SURE", resno);
  type(s, 1, 1, "");
  EXPECT_EQ(s.cell(1, 1), "1234");
  EXPECT_EQ(s.n(), 2);

  // The number that is no file name has no files to delete: the job goes whole.
  dialogs->expectmsgbox("Are you SURE", resyes);
  type(s, 1, 1, "");
  ASSERT_EQ(s.n(), 1);
  EXPECT_EQ(number(s, 1), "9999");
  EXPECT_EQ(s.activerow(), 1);
  EXPECT_EQ(s.activecol(), 1);
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1234-1.DAT"));
  EXPECT_FALSE(exists("C:\\TRILK97\\DATA\\REL\\1234.REL"));
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\BARLISTS\\1234-10.DAT"));
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\REL\\9999.REL"));
}

// A job delete whose move fails midway keeps the job's line and every one of its files.
TEST_F(JobScreen, AJobDeleteThatFailsKeepsTheJob) {
  writejobs({"1234"});
  writereleases("1234", {"1234-1", "1234-2"});
  for (const char* f : {"BARLISTS\\1234-1.DAT", "BARLISTS\\1234-2.DAT", "DETBACK\\1234-2.DEZ"})
    drive.write(std::string("C:\\TRILK97\\DATA\\") + f, f);
  jobs::jobscreen s;
  s.Form_Load();
  store::movetrial.beforestep = [](std::size_t k, const store::move::step&) {
    return k == 2 ? platform::fileresult::failure("Permission denied") : platform::fileresult::success();
  };
  dialogs->expectmsgbox("Are you SURE", resyes).expectmsgbox("Job 1234 was not deleted", resok);
  type(s, 1, 1, "");
  store::resetmovetrial();
  EXPECT_NE(dialogs->transcripttext().find("Permission denied"), std::string::npos);
  EXPECT_EQ(s.cell(1, 1), "1234");
  EXPECT_EQ(s.n(), 1);
  for (const char* f : {"REL\\1234.REL", "BARLISTS\\1234-1.DAT", "BARLISTS\\1234-2.DAT", "DETBACK\\1234-2.DEZ"})
    EXPECT_TRUE(exists(std::string("C:\\TRILK97\\DATA\\") + f)) << f;
}

TEST_F(JobScreen, DeletingAJobInUseElsewhereIsRefused) {
  writejobs({"1234"});
  writereleases("1234", {"1234-1"});
  drive.write("C:\\TRILK97\\DATA\\REL\\1234.LOC", "pat on office-pc\r\n03/07/24 09:15\r\n");
  jobs::jobscreen s;
  s.Form_Load();
  dialogs->expectmsgbox("in use by pat on office-pc", resok);
  type(s, 1, 1, "");
  EXPECT_EQ(s.cell(1, 1), "1234");
  EXPECT_EQ(s.n(), 1);
  EXPECT_TRUE(exists("C:\\TRILK97\\DATA\\REL\\1234.REL"));
}

TEST_F(JobScreen, LeavingCellsAndClosing) {
  writejobs({"1234"});
  settings::gs.parmsline240 = "S";
  jobs::jobscreen s;
  s.Form_Load();
  s.joblst[1].szish = " ";
  s.joblst[1].lenim = " ";
  dialogs->expectmsgbox("Size Mode: Use S", resyes);
  s.zgrid_LeaveCell(3, 1, 4, 1);
  EXPECT_EQ(s.cell(1, 4), "S");
  s.zgrid_LeaveCell(6, 1, 4, 1);  // not from the column before: nothing offered
  EXPECT_EQ(s.control("FieldPrompt").caption.rfind("Enter I or S or H for SIZE mode", 0), 0u);

  s.zactivaterowcol(2, 1);  // a new line
  dialogs->expectmsgbox("Job Number must not be empty", resok);
  s.zgrid_LeaveCell(1, 2, 2, 2);
  EXPECT_EQ(s.activecol(), 1);

  // The length mode is missing: Cancel keeps the screen open on that job's size column, and
  // nothing is saved until the screen really closes.
  dialogs->expectmsgbox("MISSING SZ (Size code) and/or LN (Length code) at Line(s)\r\nLine 1\r\n",
                        platform::rescancel);
  EXPECT_TRUE(s.Form_QueryUnload());
  EXPECT_EQ(s.activecol(), 4);
  {
    std::vector<store::jobrecord> file;
    store::readjobfile(file);
    EXPECT_EQ(file[1].szish, "I");
  }
  s.joblst[1].lenim = "M";
  EXPECT_FALSE(s.Form_QueryUnload());
  std::vector<store::jobrecord> file;
  store::readjobfile(file);
  EXPECT_EQ(file[1].szish + file[1].lenim, "SM");
}

TEST_F(JobScreen, MultiUserScreenWithoutTheLockChangesNothing) {
  writejobs({"1234"});
  settings::gs.ismultiuser = -1;
  jobs::jobscreen s;
  s.Form_Load();
  EXPECT_FALSE(s.grid().usertyped(1, 3, "Renamed"));  // the grid is locked
  s.joblst[1].jobname = core::padright("Changed", 25);
  EXPECT_FALSE(s.Form_QueryUnload());
  jobs::jobscreen again;
  again.Form_Load();
  EXPECT_EQ(again.cell(1, 2), "Job 1234");
  EXPECT_FALSE(again.control("cmdEzentry").visible);
  EXPECT_FALSE(again.control("cmdTruncatejobmasemptylinesatend").enabled);
}

}  // namespace
