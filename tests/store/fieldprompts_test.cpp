/*
 * Checks the text and small rules behind the job and release grids: the prompts per column, the
 * rounding switch, the name tests, the job selection screen and the run input record. The
 * functions under test take much of their input from shared state, so a test sets fields of
 * settings::gs or store::stg, or installs a hook in store::storehooks, and then calls them. The
 * prompt fills write into a vector the caller owns, while the screen and the rounding switch leave
 * their results in shared state. Each test starts from reset globals, and several count on a
 * setting being off until they turn it on.
 */
#include "store/fieldprompts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/pack.h"
#include "data/settingsstate.h"
#include "store/hooks.h"
#include "data/storestate.h"
#include "support/tempdrive.h"

namespace {

class FieldPromptsTest : public ::testing::Test {
 protected:
  // Reset on both sides of a test, because the tests assign settings and hooks without putting
  // them back. ReleaseNameTests, for one, expects a false answer before it sets parmsline572.
  void SetUp() override {
    testsupport::resetglobals();
  }
  void TearDown() override {
    testsupport::resetglobals();
  }
};

TEST_F(FieldPromptsTest, JobPromptsFillOnlyTheirColumns) {
  // The marker text shows which columns a fill leaves alone; 41 slots put one, index 40, past the
  // last column written.
  std::vector<std::string> prompts(41, "keep");
  store::setjobfieldprompts(prompts);
  EXPECT_EQ(prompts[1],
            "Job Number 1 to 8 characters. Examples: 1234  AB567  (INS key inserts line, DEL key "
            "deletes line). NEXT=next #.  ` Key=FIND");
  EXPECT_EQ(prompts[2], "Job Name appears on many documents, including tags, barlists, etc.");
  EXPECT_EQ(prompts[7], "keep");
  EXPECT_EQ(prompts[40], "keep");
  EXPECT_EQ(prompts[38].substr(0, 27), "If you set this to Y for th");

  settings::gs.isestimatingmode = -1;
  // The fill makes room itself: 39 is the highest column it writes, so an empty vector ends with
  // 40 entries. Estimating mode changes the wording of columns 2 and 39.
  std::vector<std::string> est;  // too short: grows
  store::setjobfieldprompts(est);
  ASSERT_EQ(est.size(), 40u);
  EXPECT_EQ(est[2],
            "Job Name appears on many documents, including barlists, pricing reports, etc.");
  EXPECT_EQ(est[39], "Leave empty for Estimating Job screen.");
}

// Every column each fill writes, with its text as the grids show it.
TEST_F(FieldPromptsTest, EveryPromptInItsColumn) {
  // The column is the index in the filled vector, not the place in the table. Gaps in the numbers,
  // such as 7 to 15 for jobs, are columns the fill must not touch.
  struct prompt {
    std::size_t column;
    const char* text;
  };
  const std::vector<prompt> jobprompts = {
      {1, "Job Number 1 to 8 characters. Examples: 1234  AB567  (INS key inserts line, DEL key deletes line). NEXT=next #.  ` Key=FIND"},
      {2, "Job Name appears on many documents, including tags, barlists, etc."},
      {3, "Contractor (Customer). For sorting purposes, try not to use different names for the same customer."},
      {4, "Enter I or S or H for SIZE mode (Imp./Soft/Hard) for this job. SET THIS WHEN CREATING A JOB AND NEVER CHANGE IT!!!"},
      {5, "How will you enter LENGTHS? type I for FT-IN or M for Metric. SET WHEN CREATING A JOB; NEVER CHANGE IT!!!"},
      {6, "Contract tons is the documented job tons (not the actual detailed job weight)."},
      {16, "DOT is for the State of the department of transportation, if applicable."},
      {33, "Optional: company index 1 to 50 to correspond to Company which is fabricating this job."},
      {38, "If you set this to Y for this job, then for Barlists and Tags, Taglengths and Cutlengths will show quarter inches (not round to inch)."},
      {39, "For the 'Fab vs Est' report, available from the barlist mode Jobmaster screen, this estimating job # will automatically be compared."},
  };
  const std::vector<prompt> releaseprompts = {
      {1, "Rel Number, must be UNIQUE!!  STRONGLY recommend 123456-001 system (JOBNO-REL) (12 characters maximum)"},
      {2, "Release Descriptor, 1 to 3 characters"},
      {3, "Release SAC code (Bid Item), 1 to 10 characters"},
      {4, "Material Usage appears on many documents, including tags, barlists, etc. *CI5432-1 copies rel info from 5432-1"},
      {5, "Mat Code - 7 10 mil E EP epoxy, GAlv, SS=Stainless, W=Weld, FX=MMFX, B=black. Leave empty if mixing grades/coatings!"},
      {6, "CAUTION: Leave EMPTY if you will mix grades in this release! If you enter the Grade here, it will apply to EVERY barlist line!"},
      {9, "Release Total Imperial tons (lbs/2000) - you can not enter this item - it is computed for you"},
      {10, "SHIPPED Imperial tons (lbs/2000) (Tagged=Shipped) - you can not enter this item - it is computed for you"},
      {11, "UNSHIPPED Imperial tons (lbs/2000) (Not Tagged=Unshipped) - you can not enter this item - it is computed for you"},
      {19, "Your initials, or type the Line Number of another release to copy Initials and all Notes"},
  };
  // The list of columns comes in by value and collects each column as its text is compared, so the
  // second loop can demand the marker everywhere else. With 45 slots, a stray write to 40 through
  // 44 would show too.
  const auto check = [](void (*fill)(std::vector<std::string>&), const std::vector<prompt>& want,
                        std::vector<std::size_t> alsowritten) {
    std::vector<std::string> prompts(45, "keep");
    fill(prompts);
    for (const auto& p : want) {
      EXPECT_EQ(prompts[p.column], p.text) << "column " << p.column;
      alsowritten.push_back(p.column);
    }
    for (std::size_t c = 0; c < prompts.size(); ++c)
      if (std::find(alsowritten.begin(), alsowritten.end(), c) == alsowritten.end()) {
        EXPECT_EQ(prompts[c], "keep") << "column " << c;
      }
  };
  check(store::setjobfieldprompts, jobprompts, {});
  // Column 15 holds the current date, so it has no fixed text to compare and is only exempted from
  // the marker check.
  check(store::setreleasefieldprompts, releaseprompts, {15});
}

TEST_F(FieldPromptsTest, ReleasePromptsCarryTodaysDate) {
  std::vector<std::string> prompts(21, "keep");
  store::setreleasefieldprompts(prompts);
  EXPECT_EQ(prompts[2], "Release Descriptor, 1 to 3 characters");
  EXPECT_EQ(prompts[7], "keep");
  const std::string& d = prompts[15];
  // The sample date has the eight characters of a real one, so the lengths must agree. The text
  // before it takes 33 characters, which puts the date at 33 to 40, its first slash at 35 and the
  // closing bracket at 41.
  ASSERT_EQ(d.size(), std::string("Delivery Date: for today's date (MM/DD/YY), enter - or .").size());
  EXPECT_EQ(d.substr(0, 33), "Delivery Date: for today's date (");
  EXPECT_EQ(d[35], '/');
  EXPECT_EQ(d.substr(41), "), enter - or .");
}

TEST_F(FieldPromptsTest, QuarterInchJobsAreNeverRounded) {
  // Both settings ask for rounding, so the false answers below can come only from the job's own
  // "y", which counts in lower case too.
  settings::gs.parmsline15 = -1;
  settings::gs.parmsline16 = -1;
  store::jobrecord job;
  job.roundtaglenroundcu = "y";
  store::setjobquarterinchswitch(job);
  EXPECT_FALSE(store::roundtaglengths());
  EXPECT_FALSE(store::roundcutlengths());
  // A blank must lift the previous job's switch, or one quarter-inch job would stop rounding for
  // those loaded after it.
  job.roundtaglenroundcu = " ";
  store::setjobquarterinchswitch(job);
  EXPECT_TRUE(store::roundtaglengths());
  EXPECT_TRUE(store::roundcutlengths());
  // The switch is not set again here: the cut length answer follows the setting at the time of the
  // call.
  settings::gs.parmsline16 = 0;
  EXPECT_FALSE(store::roundcutlengths());
  job.roundtaglenroundcu = "YES";  // assigned in code beyond the field's one character
  store::setjobquarterinchswitch(job);
  EXPECT_FALSE(store::roundtaglengths());
}

TEST_F(FieldPromptsTest, ReleaseNameTests) {
  EXPECT_FALSE(store::isrsjobname("1234-5RS_   "));
  // With the setting on, the ending decides: case and trailing blanks don't matter, but RS_ at the
  // front is not enough.
  settings::gs.parmsline572 = -1;
  EXPECT_TRUE(store::isrsjobname("1234-5RS_   "));
  EXPECT_TRUE(store::isrsjobname("1234-5rs_"));
  EXPECT_FALSE(store::isrsjobname("RS_1"));
  EXPECT_FALSE(store::isrsjobname(""));

  EXPECT_TRUE(store::isestimatename(" est   "));
  EXPECT_FALSE(store::isestimatename("EST1"));
  EXPECT_FALSE(store::isestimatename("1234_"));
  // A trailing underscore marks an estimate only under this setting; an empty name, having no last
  // character, still gives false.
  settings::gs.iscustomergrellik = -1;
  EXPECT_TRUE(store::isestimatename("1234_  "));
  EXPECT_FALSE(store::isestimatename(""));
}

TEST_F(FieldPromptsTest, JobSelectionScreenListsNumberedJobsAndKeepsChoices) {
  // Entries 0 and 2 have no job number. The list keeps its rows from index 1, so the two numbered
  // jobs make a size of 3 and job 77 moves from entry 3 to row 2.
  std::vector<store::jobrecord> jobs(4);
  jobs[1].jobnumber = "1234";
  jobs[1].jobname = "Bridge Deck";
  jobs[1].customer = " acme ";
  jobs[3].jobnumber = "77";
  int shown = 0;
  // Stands in for the screen and runs inside the call, the only time the selection mode is on. A
  // failed ASSERT here leaves just this lambda, before the rows are indexed.
  store::storehooks.showproductionreportscreen = [&] {
    ++shown;
    EXPECT_NE(store::stg.isjobselectionmode, 0);
    ASSERT_EQ(store::stg.jobselectionlist.size(), 3u);
    EXPECT_EQ(store::stg.jobselectionlist[1][0], "1234");
    EXPECT_EQ(store::stg.jobselectionlist[1][1], "BRIDGE DECK");
    EXPECT_EQ(store::stg.jobselectionlist[1][2], "ACME");
    EXPECT_EQ(store::stg.jobselectionlist[2][0], "77");
    store::stg.reportlengthbreaks[0] = "12-00";  // the user changes a break
  };
  store::showjobselectionscreen(jobs);
  EXPECT_EQ(store::stg.reportlengthbreaks[1], "20-00");
  EXPECT_EQ(store::stg.reportquantitykind, 1);
  EXPECT_EQ(store::stg.reportdatekind, 1);
  EXPECT_NE(store::stg.isjobanddaterange, 0);
  EXPECT_EQ(store::stg.isjobselectionmode, 0);
  EXPECT_EQ(store::stg.isjoblistcancelled, 0);
  store::showjobselectionscreen(jobs);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(store::stg.reportlengthbreaks[0], "12-00");

  store::resetstorehooks();  // no screen installed: nothing can be picked
  store::showjobselectionscreen(jobs);
  EXPECT_NE(store::stg.isjoblistcancelled, 0);
}

TEST_F(FieldPromptsTest, RunInputRecordReleaseNumbers) {
  testsupport::tempdrive drive;
  settings::gs.datadrive = "C:";
  EXPECT_EQ(store::runidfilepath(" A17 "), "C:\\trilk97\\data\\qvrunid\\A17.INP");

  store::runinputrecord written;
  written.releasenumbers[1] = "1234-01";
  written.releasenumbers[20] = "1234-20";
  written.table2[20][20] = 5;
  std::string bytes;
  core::packer p(bytes);
  store::pack(written, p);
  ASSERT_EQ(bytes.size(), store::runinputrecordsize);
  // Release numbers are blank-padded to 12 bytes and counted from 1, so number n starts at 62 + (n
  // - 1) * 12; number 20 is at byte 290.
  EXPECT_EQ(bytes.substr(62, 12), "1234-01     ");
  EXPECT_EQ(bytes.substr(62 + 19 * 12, 12), "1234-20     ");
  drive.write("C:\\trilk97\\data\\qvrunid\\A17.INP", bytes);

  store::runinputrecord rec;
  // The reads report nothing back here, so this text is how an untouched record is recognised.
  rec.text50 = "earlier";
  store::readrunidrecord("", rec);  // blank id: untouched
  store::readrunidrecord("B99", rec);  // no file: untouched
  store::readrunidrecord("..\\..\\A17", rec);  // not a plain name: untouched
  EXPECT_EQ(rec.text50, "earlier");
  store::readrunidrecord("A17", rec);
  // Reading keeps the padding: "1234-01" comes back with five blanks, which matters to code that
  // compares it.
  EXPECT_EQ(rec.releasenumbers[1], "1234-01     ");
  EXPECT_EQ(rec.releasenumbers[20], "1234-20     ");
  EXPECT_EQ(rec.table2[20][20], 5);
}

}  // namespace
