/*
 * Drives the job selection screen through its handlers, with no window open. offer() puts the jobs
 * and the mode into the shared store state, the screen object reads them, and Okay or Cancel
 * writes the chosen jobs back to stg, where the tests look. offer() has to come before the screen
 * is constructed, because the caption and the visible controls are already settled then. load()
 * follows wherever a test depends on the screen size.
 */
#include "jobs/reports/jobselect.h"

#include <gtest/gtest.h>

#include "data/storestate.h"
#include "reportsfixture.h"
#include "store/fieldprompts.h"
#include "store/hooks.h"

namespace {

using store::stg;

class JobSelect : public reportstest::reportsfixture {
 protected:
  // The screen as a caller shows it (offered jobs, first-use defaults), loaded on a screen of
  // that width.
  static void offer(const std::vector<std::string>& numbers, bool jobselection = true) {
    // Entry 0 is a placeholder, so the first job is at index 1, the same number as its grid row.
    std::vector<store::jobrecord> jobs(1);
    for (const std::string& n : numbers) jobs.push_back(job(n, "Name " + n, "Builder " + n));
    // An empty hook lets the call below set up the state and return without a screen being shown.
    store::storehooks.showproductionreportscreen = [] {};
    store::showjobselectionscreen(jobs);
    // Set after the call, so the screen reads this mode whatever the call left there.
    stg.isjobselectionmode = jobselection ? -1 : 0;
  }
  static double wide() { return 1920 * 15.0; }
};

TEST_F(JobSelect, FirstUseShowsTheDefaultsAndOkayWithAnEmptyListGivesOneBlankEntry) {
  offer({"100", "200"}, false);
  jobs::jobselectscreen s;
  EXPECT_EQ(s.caption, "Production Report Selections Screen");
  s.load(wide(), 1080 * 15.0);
  EXPECT_EQ(s.txtLengthbreak1, "10-00");
  EXPECT_EQ(s.txtLengthbreak2, "20-00");
  EXPECT_EQ(s.txtDatestart, "");
  EXPECT_TRUE(s.optAnd);
  EXPECT_FALSE(s.optOr);
  EXPECT_EQ(s.unitoption, 1);
  EXPECT_EQ(s.datekindoption, 1);
  EXPECT_EQ(s.txtOnlythisfablocation, "All");
  EXPECT_TRUE(s.List1.empty());
  EXPECT_TRUE(s.controls["fraDatekind"].visible);
  s.cmdOkay_Click();
  // The first entry is the usual blank one; the second stands for the empty choice, so a reader of
  // the table still finds an entry 1.
  EXPECT_EQ(stg.joblisttable, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(stg.isjoblistcancelled, 0);
}

TEST_F(JobSelect, JobsSelectionFaceHidesTheReportChoices) {
  offer({"100"});
  jobs::jobselectscreen s;
  EXPECT_EQ(s.caption, "Jobs Selection Screen");
  for (const char* hidden : {"txtDatestart", "txtLengthbreak1", "txtOnlythisfablocation", "fraAndor", "fraUnits",
                             "fraDatekind"})
    EXPECT_FALSE(s.controls[hidden].visible) << hidden;
  for (const char* shown : {"zgrid", "List1", "cmdOkay", "cmdCancel", "fraJobline", "fraJobno"})
    EXPECT_TRUE(s.controls[shown].visible) << shown;
}

// Job numbers sort as text, which puts 1000 before 200 and 200 before 30. Grid rows count from 1
// but list rows from 0, so List1_Click(1) takes out the second entry, 200.
TEST_F(JobSelect, ClicksKeepTheListSortedAndRefuseAJobTwice) {
  offer({"200", "1000", "30"});
  jobs::jobselectscreen s;
  s.load(wide(), 1080 * 15.0);
  ASSERT_TRUE(s.widelayout);
  EXPECT_EQ(s.zgrid.maxcols(), 3);
  EXPECT_EQ(s.zgrid.celltext(1, 3), "BUILDER 200");
  EXPECT_TRUE(s.zgrid.celllocked(1, 1));
  s.zgrid_Click(1);
  s.zgrid_Click(2);
  s.zgrid_Click(3);
  s.zgrid_Click(3);  // already listed: error sound, nothing added
  EXPECT_EQ(s.List1, (std::vector<std::string>{"1000", "200", "30"}));
  s.List1_Click(1);
  EXPECT_EQ(s.List1, (std::vector<std::string>{"1000", "30"}));
  s.cmdOkay_Click();
  EXPECT_EQ(stg.joblisttable, (std::vector<std::string>{"", "1000", "30"}));
}

TEST_F(JobSelect, NarrowScreenHasNoContractorColumn) {
  offer({"1"});
  jobs::jobselectscreen s;
  s.load(800 * 15.0, 600 * 15.0);
  EXPECT_FALSE(s.widelayout);
  EXPECT_EQ(s.zgrid.maxcols(), 2);
  // The grid gets what the fixed parts leave of the height: 9000 - 480 - 720 = 7800.
  EXPECT_EQ(s.controls["zgrid"].height, 600 * 15.0 - 480 - 720);
}

TEST_F(JobSelect, JobLineApplyAddsTheRangeAndRefusesABadOne) {
  offer({"1", "2", "3", "4", "5"});
  jobs::jobselectscreen s;
  s.load(wide(), 1080 * 15.0);
  s.txtJoblinestart = "3";
  s.txtJoblineend = "5";
  s.cmdJoblineapply_Click();
  s.cmdJoblineapply_Click();  // all listed already: still the completion sound, nothing doubled
  EXPECT_EQ(s.List1, (std::vector<std::string>{"3", "4", "5"}));
  // Emptied first, so that a refused range shows as a list that stays empty.
  s.cmdUnselectall_Click();
  for (auto [start, end] : {std::pair{"0", "5"}, std::pair{"6", "5"}}) {
    s.txtJoblinestart = start;
    s.txtJoblineend = end;
    s.cmdJoblineapply_Click();
    EXPECT_TRUE(s.List1.empty()) << start << "," << end;
  }
  // An end past the last job is pulled back to 5 by the change handler, before any range is
  // applied.
  s.txtJoblineend = "40";
  s.txtJoblineend_Change();
  EXPECT_EQ(s.txtJoblineend, "5");
}

// Compared as text, 1000 and 15A lie between 100 and 200, while 2000 comes after 200 and 99 after
// both. By value, 1000 would be out.
TEST_F(JobSelect, JobNumberApplyComparesAsText) {
  offer({"1000", "15A", "2000", "99"});
  jobs::jobselectscreen s;
  s.load(wide(), 1080 * 15.0);
  s.txtJobnostart = "100";
  s.txtJobnoend = "200";
  s.cmdJobnorangeapply_Click();
  EXPECT_EQ(s.List1, (std::vector<std::string>{"1000", "15A"}));
  s.cmdUnselectall_Click();
  s.txtJobnostart = "100";
  s.txtJobnoend = "";  // a blank end admits nothing
  s.cmdJobnorangeapply_Click();
  EXPECT_TRUE(s.List1.empty());
}

TEST_F(JobSelect, ChoicesSurviveToTheNextShowingAndCancelStillSavesThem) {
  offer({"1", "2"}, false);
  {
    // The block ends this screen's life, so the second one can get the choices from the shared
    // state alone.
    jobs::jobselectscreen s;
    s.load(wide(), 1080 * 15.0);
    s.zgrid_Click(2);
    s.txtDatestart = "3/1/2026";
    s.txtDateend = "3/31/26";
    s.txtJoblinestart = "1";
    s.txtJoblineend = "2";
    s.txtOnlythisfablocation = "East";
    s.optAnd = false;
    s.optOr = true;
    s.unitoption = 2;
    s.datekindoption = 3;
    s.cmdCancel_Click();
  }
  EXPECT_EQ(stg.isjoblistcancelled, -1);
  EXPECT_EQ(stg.joblisttable, (std::vector<std::string>{"", "2"}));
  EXPECT_EQ(stg.reportdatekind, 3);
  EXPECT_EQ(stg.isjobanddaterange, 0);
  EXPECT_EQ(jobs::jsg.prodrepfablocation, "East");
  // Offering the jobs again must not put the first-use defaults back over the saved choices.
  offer({"1", "2"}, false);
  jobs::jobselectscreen again;
  again.load(wide(), 1080 * 15.0);
  EXPECT_EQ(again.datekindoption, 3);
  EXPECT_EQ(again.unitoption, 2);
  EXPECT_TRUE(again.optOr);
  // The date returns in padded form, though it was typed with a four-digit year and no zeros.
  EXPECT_EQ(again.txtDatestart, "03/01/26");
  EXPECT_EQ(again.txtJoblineend, "2");
  EXPECT_EQ(again.txtOnlythisfablocation, "East");
  EXPECT_EQ(again.List1, (std::vector<std::string>{"2"}));
}

TEST_F(JobSelect, AnInvalidDateIsToldAndCleared) {
  offer({"1"}, false);
  jobs::jobselectscreen s;
  s.load(wide(), 1080 * 15.0);
  dialogs->expectmsgbox("13/45/26 is an invalid date!\r\n\r\nPlease re-enter the date");
  std::string box = "13/45/26";
  // The box is passed by reference: an invalid date is cleared in place, a valid one is left
  // exactly as typed and brings no message.
  s.datebox_Validate(box);
  EXPECT_EQ(box, "");
  std::string good = "3/5/26";
  s.datebox_Validate(good);
  EXPECT_EQ(good, "3/5/26");
  EXPECT_EQ(dialogs->transcript().size(), 1u);
}

}  // namespace
