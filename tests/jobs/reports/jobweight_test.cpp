/*
 * Runs the weight per size report for the job under the cursor and then for all jobs, and checks
 * the text handed to the viewer. click() loads a screen, places the cursor and calls the command;
 * the viewer hook collects one copy of the temp file for each showing, in order. The size mode of
 * the job, its company and the estimating setting decide which questions come and whether anything
 * is shown. The last test turns to the command dispatcher and the release listing.
 */
#include "jobs/reports/jobweight.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/reports/releasereports.h"
#include "reportsfixture.h"

namespace {

using platform::resno;
using platform::resyes;

class JobWeight : public reportstest::reportsfixture {
 protected:
  void SetUp() override {
    reportsfixture::SetUp();
    store::jobrecord a = job("100", "First Street");
    // The one size carries the same figures as the total in row 20, so the table adds up.
    a.lbstable[5] = {0, 10, 20, 30, 40};
    a.lbstable[20] = {0, 10, 20, 30, 40};
    store::jobrecord b = job("200", "Second");
    // This size mode brings the question on kilograms, which job 100 does not get.
    b.szish = "S";
    b.lbstable[20] = {0, 1, 1, 1, 1};
    writejoblist({a, b});
    // The text is copied at each showing, because the report for all jobs writes to the same temp
    // file as the one before it.
    jobs::jobreportshooks.showtotals20viewer = [this] { shown.push_back(tempfile()); };
  }
  void click(std::int32_t row) {
    jobs::jobscreen s;
    s.Form_Load();
    s.zactivaterowcol(row, 1);
    jobs::cmdJobweight_Click(s);
  }
  std::vector<std::vector<std::string>> shown;
};

TEST_F(JobWeight, ImperialJobInPoundsThenAllJobs) {
  dialogs->expectmsgbox("Printout 'Wt Per Size' Report For Job 100", resno);
  dialogs->expectmsgbox("Printout 'Wt Per Size' Report For ALL Jobs", resno);
  click(1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0][0], "Job 100  First Street");
  EXPECT_EQ(shown[0][2], "NOTE: All figures are LBS (except Accessories)");
  EXPECT_EQ(shown[1][0], "**** ALL JOBS **** TOTALS FOLLOW");
  // Row 20 of all jobs: 11, 21, 31, 41 and their sum 104.
  bool found = false;
  for (const std::string& l : shown[1])
    if (l.rfind("Total", 0) == 0) {
      found = true;
      EXPECT_NE(l.find("104"), std::string::npos) << l;
      EXPECT_NE(l.find("41"), std::string::npos) << l;
    }
  EXPECT_TRUE(found);
  // The run over all jobs must leave the selected job as the current one, its number padded to
  // eight characters.
  EXPECT_EQ(store::stg.curjob.jobnumber, core::padright("100", 8));
}

// The answer is asked once and holds for both reports, so the all-jobs figures are in kilograms
// too, though job 100 is kept in pounds.
TEST_F(JobWeight, AnotherSizeModeAsksForKilograms) {
  dialogs->expectmsgbox("Show Kg rather than Lbs", resyes);
  dialogs->expectmsgbox("Printout 'Wt Per Size' Report For Job 200", resno);
  dialogs->expectmsgbox("Printout 'Wt Per Size' Report For ALL Jobs", resno);
  click(2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0][2], "NOTE: All figures are KG. (except Accessories)");
  EXPECT_EQ(shown[1][2], "NOTE: All figures are KG. (except Accessories)");
}

// In kilograms each cell and total is its pounds converted and rounded once: 3 lb of each of
// three sizes read 1 kg apiece and the Total row 4 (their 9 lb are 4.08 kg), not the 3 of the
// rounded sizes.
TEST_F(JobWeight, KilogramTotalsAreThePoundsConvertedOnce) {
  store::jobrecord c = job("300", "Third");
  c.szish = "S";
  // 3 lb is 1.36 kg and reads 1, so the three sizes add up to 3, while the 9 lb in row 20 read 4.
  for (int r : {3, 4, 5}) c.lbstable[static_cast<std::size_t>(r)] = {0, 0, 0, 3, 0};
  c.lbstable[20] = {0, 0, 0, 9, 0};
  writejoblist({c});
  dialogs->expectmsgbox("Show Kg rather than Lbs", resyes);
  dialogs->expectmsgbox("Printout 'Wt Per Size' Report For Job 300", resno);
  dialogs->expectmsgbox("Printout 'Wt Per Size' Report For ALL Jobs", resno);
  click(1);
  ASSERT_FALSE(shown.empty());
  std::string all;
  // The total starts at -1, so a report without a Total row fails the check for 4.
  double sizes = 0, total = -1, rowtotals = 0;
  for (const std::string& l : shown[0]) {
    all += l + "\n";
    // A row: its label, its one filled cell (unshipped straight) and its **TOTAL**.
    std::istringstream words(l);
    std::string label, cell, rowtotal;
    // Headings and notes are passed over, since their third word does not begin with a digit. The
    // cast is needed because isdigit is undefined for a negative char.
    if (!(words >> label >> cell >> rowtotal) || !std::isdigit(static_cast<unsigned char>(rowtotal[0]))) continue;
    const double unsh = core::val(cell), sum = core::val(rowtotal);
    if (l.rfind("Total", 0) == 0) {
      total = unsh;
      EXPECT_EQ(sum, unsh) << all;
    } else if (unsh != 0) {
      sizes += unsh;
      rowtotals += sum;
    }
  }
  EXPECT_EQ(sizes, 3) << all;
  EXPECT_EQ(total, 4) << all;
  EXPECT_EQ(rowtotals, sizes) << all;
}

TEST_F(JobWeight, ACursorPastTheJobsTakesTheLastLineAndABlankOneIsTold) {
  // The cursor on the empty line after the last job: that new, blank line is the last one.
  dialogs->expectmsgbox("No Job selected -- Please click on a job");
  click(3);
  EXPECT_TRUE(shown.empty());
}

TEST_F(JobWeight, TuvoEndsAfterTheJobWhenItsPrintoutIsDeclined) {
  store::jobrecord a = job("100", "First Street");
  a.companyindex = 1;
  writejoblist({a});
  settings::gs.companylines[1][1] = "Tuvo Steel Supply";
  dialogs->expectmsgbox("For Job 100", resno);
  click(1);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(JobWeight, EstimatingModeWritesTheEstimatesTotalsPageAndShowsNothing) {
  settings::gs.isestimatingmode = -1;
  // The two modes are set together, as estimating replaces barlisting. The bar list is then stored
  // under the job number itself, not under a release.
  settings::gs.isbarlistingmode = 0;
  writejoblist({job("100", "Bid One")});
  writebarlist("100", {bar(10, "5", 960)});
  click(1);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(tempfile().empty());
}

// A refused command still counts as handled and returns true; false means the dispatcher does not
// know the name. A null screen in the answers shows that the listing never started.
TEST_F(JobWeight, ReleaseReportIsNotAvailableInEstimatingMode) {
  settings::gs.isestimatingmode = -1;
  settings::gs.isbarlistingmode = 0;
  jobs::jobscreen s;
  dialogs->allowunscripted();
  s.Form_Load();
  dialogs->expectmsgbox("This command is not available in TrilkCAD mode");
  // The listing takes its answers for the screen it runs on before its first question.
  jobs::reports::releaselistinganswers = {};
  EXPECT_TRUE(jobs::reportscommand(s, "cmdSavejobs"));
  EXPECT_EQ(jobs::reports::releaselistinganswers.screen, nullptr);
  // With the mode off, the same command reaches the listing, which notes the screen it runs on.
  settings::gs.isestimatingmode = 0;
  EXPECT_TRUE(jobs::reportscommand(s, "cmdSavejobs"));
  EXPECT_EQ(jobs::reports::releaselistinganswers.screen, &s);
  EXPECT_FALSE(jobs::reportscommand(s, "cmdModify"));
}

}  // namespace
