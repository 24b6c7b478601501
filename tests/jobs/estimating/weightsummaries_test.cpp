// The weight summaries of the jobs screen over fixture jobs with release and bar list files:
// what they ask, which lines they total, and what they hand the estimating list printout.
#include "jobs/estimating/weightsummaries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "estfixture.h"
#include "jobs/jobscreen.h"
#include "jobs/reports/relselect.h"
#include "platform/headless/scriptdialogs.h"
#include "store/barlistfiles.h"
#include "store/hooks.h"
#include "store/releasefiles.h"

namespace {

using namespace esttest;
namespace est = jobs::estimating;
using platform::rescancel;
using platform::resno;
using platform::resok;
using platform::resyes;

// One call of the printout.
struct printed {
  std::string heading, jobstext, releasestext;
  lines::weighttotals totals;
  // Nonzero means on, as with the other est::flag values. pieces is no argument of the printout:
  // the recording hook copies it from the global est::printpiecesnotpercent while the call is
  // running.
  est::flag compact = 0, grand = 0, pieces = 0;
  // Index 5 is the total over the bend classes, the next index picks pieces (1) or weight (2), and
  // c is the coating: 1 all together, 2 black, 3 epoxy, 4 galvanized. With c left out, a check
  // therefore sees the row whatever its coating.
  double pieces5(std::int32_t m, std::int32_t c = 1) const { return totals(m, 5, 1, 1, c); }
  double weight5(std::int32_t m, std::int32_t c = 1) const { return totals(m, 5, 2, 1, c); }
};

struct release {
  // Every field but the number has a default, so a test can write {"R1"} and name just what it is
  // about. Values stay unpadded here; releases() pads them to the record's widths.
  release(std::string n, std::string m = "", std::string g = "", std::string o = "", std::string f = "")
      : number(std::move(n)), matcode(std::move(m)), grade(std::move(g)), orderno(std::move(o)), fablocation(std::move(f)) {}
  std::string number, matcode, grade, orderno, fablocation;
};

class weightsummaries : public estfixture {
 protected:
  // The base set-up runs first and the settings follow, so that barlisting mode and the hook are
  // what a test starts with. Derived fixtures build on this and change the mode afterwards.
  void SetUp() override {
    estfixture::SetUp();
    settings::gs.isbarlistingmode = -1;
    // Recording takes the place of the real printout, so a test can read the totals and texts
    // handed over without laying out a page. The pieces flag has to be copied at this moment,
    // because the tests expect it to be 0 again once a report has returned.
    est::weightsummaryhooks.printlist = [this](const std::string& heading, const lines::weighttotals& t, const std::string& jobs,
                                    const std::string& rels, est::flag compact, est::flag grand) {
      calls.push_back({heading, jobs, rels, t, compact, grand, est::printpiecesnotpercent});
    };
  }

  // Builds the job with fields padded to fixed widths, as the code under test compares and prints
  // them. A blank name becomes "Job " and the number, which then shows up in the releases text of
  // the order report.
  void addjob(const std::string& number, const std::string& lenim = "I", const std::string& biddate = "",
              const std::string& name = "") {
    store::jobrecord j;
    j.jobnumber = core::padright(number, 8);
    j.jobname = core::padright(name.empty() ? "Job " + number : name, 25);
    j.customer = core::padright("Acme", 25);
    j.szish = "I";
    j.lenim = lenim;
    j.biddate = core::padright(biddate, 8);
    // Entry 0 is a placeholder and jobs count from 1. A list that holds just the placeholder and
    // one blank job gets its entry 1 overwritten; otherwise the job is appended. A blank job added
    // after real ones, as some tests do, therefore stays in the list as a line of its own.
    if (core::trimvariant(screen.joblst.back().jobnumber).empty() && screen.joblst.size() == 2)
      screen.joblst[1] = j;
    else
      screen.joblst.push_back(j);
  }
  static void releases(const std::string& job, const std::vector<release>& list) {
    // One record more than there are releases: record 0 stays blank and the releases stand from 1,
    // which is why the loop writes to i + 1.
    std::vector<store::releaserecord> rels(list.size() + 1);
    for (std::size_t i = 0; i < list.size(); ++i) {
      rels[i + 1].jobnumber = core::padright(job, 8);
      rels[i + 1].releasenumber = core::padright(list[i].number, 12);
      rels[i + 1].matcode = core::padright(list[i].matcode, 2);
      rels[i + 1].grade = core::padright(list[i].grade, 4);
      rels[i + 1].orderno = core::padright(list[i].orderno, 8);
      rels[i + 1].fablocation = core::padright(list[i].fablocation, 10);
    }
    // A failing ASSERT in a helper returns from the helper alone, so the test goes on and its
    // later checks fail too.
    ASSERT_TRUE(store::writereleasefile(job, rels).ok);
  }
  // taglen counts 48 to the foot in an imperial job: 480 is 10 ft, 960 is 20 ft and 1920 is 40 ft.
  // The tracking tests put "T" in fab to mark a line as shipped.
  static store::barline bar(std::int32_t qty, const std::string& size, std::int32_t taglen, const std::string& ep = "",
                            const std::string& fab = "") {
    store::barline l;
    l.qty = qty;
    l.szgr = core::padright(size, 12);
    l.taglen = taglen;
    l.ep = core::padright(ep, 2);
    l.fab = core::padright(fab, 2);
    return l;
  }
  // A bar list file of the name with the extension given (".DAT", ".DET"); estimate: in the
  // estimate folder.
  static void list(const std::string& name, const std::vector<store::barline>& lines, const std::string& ext = ".DAT",
                   bool estimate = false) {
    // The estimating flag decides which folder barlistfullpath answers with, so it is switched for
    // that one call and put back before the file is written. The mode the test has set up is thus
    // unchanged when the helper returns.
    const est::flag saved = settings::gs.isestimatingmode;
    settings::gs.isestimatingmode = estimate ? -1 : 0;
    const std::string path = store::barlistfullpath(name + ext);
    settings::gs.isestimatingmode = saved;
    std::vector<store::barline> all(1);
    all.insert(all.end(), lines.begin(), lines.end());
    ASSERT_TRUE(store::writebarlistfile(path, all).ok) << path;
  }

  jobs::jobscreen screen;
  std::vector<printed> calls;
};

// An input box's proposal is seen by the user, not by the script: this one keeps them.
class proposals : public platform::headless::scriptdialogs {
 public:
  // Notes the proposal, then lets the scripted answer through unchanged, so expectations work as
  // with the base class. Proposals are kept in the order asked, start and end questions mixed.
  std::string inputbox(const std::string& prompt, const std::string& title, const std::string& def) override {
    seen.push_back(def);
    return scriptdialogs::inputbox(prompt, title, def);
  }
  std::vector<std::string> seen;
};

// --- the job weight summary ---

TEST_F(weightsummaries, JobSummaryOfAllReleasesFillsCoatingsAndSwapsGrades) {
  addjob("12");
  releases("12", {{"R1", "EP", "75"}, {"R2", "", ""}});
  list("R1", {bar(10, "5", 1920), bar(2, "5G75", 960)});
  list("R2", {bar(5, "4", 960)});
  // The current job is set to one that is not in the list. It has to show up in the first question
  // and be the current job again after the report, although job 12 was the one totalled.
  store::stg.curjob.jobnumber = core::padright("99", 8);
  dialogs->expectmsgbox("Instead of the Job Weight Summary Report, do you want the Job Tracking Report?", resno)
      .expectinput("For a particular Job #: Print a Weight Summary Report 99", "12")
      .expectmsgbox("Do you want to use Detailing Files (.DET) instead of Barlist files (.DAT) ", resno)
      .expectmsgbox("Include all releases for report?", resyes);
  est::cmdJobbysizereport_Click(screen);
  ASSERT_EQ(calls.size(), 1u);
  const printed& p = calls[0];
  EXPECT_EQ(p.heading, "***  BARLISTING (.dat)  ***      Weight Summary Report");
  EXPECT_EQ(p.jobstext, "Job: 12  ");
  EXPECT_EQ(p.releasestext, " All  2 Releases Included");
  EXPECT_EQ(p.compact, 0);
  EXPECT_EQ(p.grand, 0);
  // Grade 75: every #5 line counts as 5G75, under the release's coating EP (column 3).
  EXPECT_EQ(p.pieces5(bar5), 0);
  // The 10 plain #5 pieces move to the 5G75 row and join the 2 that were already there, making 12;
  // the plain row is left at 0.
  EXPECT_EQ(p.pieces5(bar5g75, 3), 12);
  // 10 pieces of 40 ft and 2 of 20 ft are 440 ft; at 1.043 lb per foot that is about 459 lb. The
  // tolerance of 1 leaves room for rounding line by line.
  EXPECT_NEAR(p.weight5(bar5g75, 3), (10 * 40 + 2 * 20) * 1.043, 1);
  // The release without a material code is black.
  EXPECT_EQ(p.pieces5(bar4, 2), 5);
  // 12 pieces of R1 and 5 of R2: the grand row takes in both releases and both coatings.
  EXPECT_EQ(p.pieces5(grand), 17);
  EXPECT_EQ(core::trimvariant(store::stg.curjob.jobnumber), "99");
  // Modes and flags are globals shared with the rest of the program, so a report must leave
  // barlisting mode on and the others at 0, or the next command would start in the wrong state.
  EXPECT_NE(settings::gs.isbarlistingmode, 0);
  EXPECT_EQ(settings::gs.isestimatingmode, 0);
  EXPECT_EQ(materials::mg.coatingtotalsflag, 0);
  EXPECT_EQ(lines::lg.totalsflag1, 0);

  // The number typed is proposed next time; a blank answer ends with nothing printed.
  dialogs->expectmsgbox("Job Tracking Report?", resno).expectinput("Weight Summary Report 12", "");
  est::cmdJobbysizereport_Click(screen);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(weightsummaries, GradeSwapRules) {
  // A size that already carries its grade ("5G75") must not get it a second time, and grade 60
  // leaves the size as it is. When the graded name is not a row of the table, the bar stays on its
  // plain row instead of dropping out of the totals.
  const struct {
    const char* grade;
    const char* size;
    std::int32_t expectedrow;
  } cases[] = {{"75", "5", bar5g75}, {"75", "5G75", bar5g75}, {"40", "5", bar5}, {"60", "5", bar5}, {"100", "4", bar4}};
  // Grade 40 would make "5G", which the table does not hold; grade 100 "4G100" likewise.
  addjob("12");
  for (const auto& c : cases) {
    releases("12", {{"R1", "", c.grade}});
    list("R1", {bar(1, c.size, 480)});
    dialogs->expectmsgbox("Job Tracking Report?", resno)
        .expectinput("Job #", "12")
        .expectmsgbox("Detailing Files", resno)
        .expectmsgbox("Include all releases", resyes);
    // Cleared on each pass, so that calls[0] is this case's printout and not an earlier one.
    calls.clear();
    est::cmdJobbysizereport_Click(screen);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].pieces5(c.expectedrow), 1) << c.grade << " " << c.size;
  }
}

TEST_F(weightsummaries, PickedDetailingReleasesAndRsReleasesSubtracted) {
  // The taking off of "RS_" releases at the end of this test is checked with this setting on.
  settings::gs.parmsline572 = -1;
  addjob("12");
  releases("12", {{"R1"}, {"R2"}, {"R3RS_"}});
  // R1 has 7 pieces in its .DAT file and 3 in its .DET file, so the count alone tells which of the
  // two was read.
  list("R1", {bar(7, "4", 480)}, ".DAT");
  list("R1", {bar(3, "4", 480)}, ".DET");
  list("R2", {bar(10, "5", 480)}, ".DET");
  list("R3RS_", {bar(4, "5", 480)}, ".DET");
  // No to "Include all releases" opens the release selection screen; the user clicks R1 in
  // lower case and R2 on the grid, the listing counts the job's three releases.
  std::string caption, job;
  std::vector<std::string> listed;
  // Runs in place of the selection screen, inside the report's click. It reads the caption, job
  // and rows before it clicks, and the locals it captures by reference are checked after the
  // report has returned.
  jobs::reports::showrelselecthook = [&](jobs::reports::relselectscreen& m) {
    caption = m.caption;
    job = jobs::reports::rs.relselectjob;
    for (int r = 1; r <= m.grid.maxrows(); ++r) listed.push_back(core::trimvariant(m.grid.celltext(r, 1)));
    m.zgrid_Click(1, 1);
    m.zgrid_Click(2, 2);
    m.cmdOkay_Click();
  };
  dialogs->expectmsgbox("Job Tracking Report?", resno)
      .expectinput("Job #", "12")
      .expectmsgbox("Detailing Files", resyes)
      .expectmsgbox("Include all releases", resno);
  est::cmdJobbysizereport_Click(screen);
  EXPECT_EQ(caption, "Select Releases for Job Weight Summary Report");
  EXPECT_EQ(job, "12");
  EXPECT_EQ(listed, (std::vector<std::string>{"R1", "R2", "R3RS_"}));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].heading, "***  DETAILING (.det)  ***      Weight Summary Report");
  EXPECT_EQ(calls[0].releasestext, " 2 Releases selected from  3 Total Releases");
  EXPECT_EQ(calls[0].pieces5(bar4), 3);  // the detailing file, not the barlist one
  // R2 gives 10. R3RS_ was not picked, so its 4 pieces do not come off here.
  EXPECT_EQ(calls[0].pieces5(bar5), 10);
  EXPECT_NE(settings::gs.isbarlistingmode, 0);
  EXPECT_EQ(settings::gs.isdetailingmode, 0);

  // Barlist files of all releases: the "RS_" release takes its bars off.
  list("R3RS_", {bar(4, "5", 480)}, ".DAT");
  list("R2", {bar(10, "5", 480)}, ".DAT");
  calls.clear();
  dialogs->expectmsgbox("Job Tracking Report?", resno)
      .expectinput("Job #", "12")
      .expectmsgbox("Detailing Files", resno)
      .expectmsgbox("Include all releases", resyes);
  est::cmdJobbysizereport_Click(screen);
  ASSERT_EQ(calls.size(), 1u);
  // 10 pieces of R2 less the 4 of R3RS_ leave 6; R1 in the next check gives the 7 of its .DAT
  // file.
  EXPECT_EQ(calls[0].pieces5(bar5), 6);
  EXPECT_EQ(calls[0].pieces5(bar4), 7);
}

TEST_F(weightsummaries, CancelledReleaseSelectionPrintsNothing) {
  addjob("12");
  jobs::reports::showrelselecthook = [](jobs::reports::relselectscreen& m) {
    // A release is clicked before the cancel, so the test shows that cancelling wins over a
    // selection already made.
    m.zgrid_Click(1, 1);
    m.cmdCancel_Click();
  };
  dialogs->expectmsgbox("Job Tracking Report?", resno)
      .expectinput("Job #", "12")
      .expectmsgbox("Detailing Files", resno)
      .expectmsgbox("Include all releases", resno);
  est::cmdJobbysizereport_Click(screen);
  EXPECT_TRUE(calls.empty());
}

TEST_F(weightsummaries, JobsScreenButtonsReachTheReports) {
  // Both reports are ended at their first question, by Cancel and below by a blank order number;
  // that is enough to show that the command reached them. The name between them is not handled
  // here and must answer false.
  dialogs->expectmsgbox("Job Tracking Report?", resyes).expectmsgbox("You will select one (or several jobs)", rescancel);
  EXPECT_TRUE(est::estimatingcommand(screen, "cmdJobbysizereport"));
  EXPECT_FALSE(est::estimatingcommand(screen, "cmdReport"));
  dialogs->expectinput("For a particular Order #", "");
  EXPECT_TRUE(est::estimatingcommand(screen, "cmdOrderreport"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(weightsummaries, UnreadableListIsToldBeforeThePrintout) {
  addjob("12");
  releases("12", {{"R1"}, {"R2"}});
  list("R2", {bar(5, "4", 960)});
  // Something that exists under R1's name but cannot be read as a file.
  std::filesystem::create_directories(drive.host(store::barlistfullpath("R1.DAT")));
  // No comes first and calls is not cleared between the passes, so a count of 1 at the end means
  // that the No pass printed nothing and the Yes pass printed once.
  for (auto answer : {resno, resyes}) {
    dialogs->expectmsgbox("Job Tracking Report?", resno)
        .expectinput("Job #", "12")
        .expectmsgbox("Detailing Files", resno)
        .expectmsgbox("Include all releases", resyes)
        .expectmsgbox("These files could not be read and are missing from the totals:", answer);
    est::cmdJobbysizereport_Click(screen);
  }
  ASSERT_EQ(calls.size(), 1u);  // only after Yes
  // The 5 pieces of R2 are still totalled; the unreadable R1 adds nothing but does not stop the
  // rest.
  EXPECT_EQ(calls[0].pieces5(bar4), 5);
}

// --- the order weight summary ---

TEST_F(weightsummaries, OrderFoundInTwoReleasesOfOneJob) {
  addjob("12", "I", "", "Bridge");
  addjob("312");
  // " a7" differs from the order in case and in a leading space and still has to be found. R3
  // belongs to another order.
  releases("12", {{"R1", "", "", "A7"}, {"R2", "GA", "", " a7"}, {"R3", "", "", "B1"}});
  releases("312", {{"R9", "", "", "A7"}});
  list("R1", {bar(10, "5", 480)});
  list("R2", {bar(5, "5", 480)});
  // The 99 pieces of R3 and R9 are there to be left out: either of them would push the expected 15
  // far off. Answering 12 for the job must not take in job 312, although its number ends in 12.
  list("R3", {bar(99, "5", 480)});
  list("R9", {bar(99, "5", 480)});
  dialogs->expectinput("For a particular Order #", "a7")
      .expectinput("Print a Weight Summary Report for Order # A7", "12")
      .expectmsgbox("Print Total Pieces Quantity instead of PerCent?", resyes)
      .expectmsgbox("Note: Order A7 was found associated with 2 different releases\r\n\r\n  R1  R2", resok);
  est::cmdOrderreport_Click(screen);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].heading, "***  Order A7  ***      Weight Summary Report");
  EXPECT_EQ(calls[0].jobstext, "Job: 12   Acme");
  EXPECT_EQ(calls[0].releasestext, "Bridge   R1  R2");
  EXPECT_NE(calls[0].pieces, 0);
  // The flag was on during the printout, as the recorded value shows, and must be off again
  // afterwards, since later printouts read the same global.
  EXPECT_EQ(est::printpiecesnotpercent, 0);
  EXPECT_EQ(calls[0].pieces5(bar5, 2), 10);
  EXPECT_EQ(calls[0].pieces5(bar5, 4), 5);
  EXPECT_EQ(calls[0].pieces5(bar5), 15);
}

TEST_F(weightsummaries, OrderAcrossJobsAndNotFound) {
  addjob("12");
  addjob("312");
  // A blank job line takes part in the search of all jobs but must not appear in the list of jobs
  // found.
  addjob("");
  releases("12", {{"R1", "", "", "A7"}});
  releases("312", {{"R9", "", "", "A7"}});
  // R9 gets no bar list file. It is still named among the releases, because the order is found in
  // the release file and not in the bars.
  list("R1", {bar(1, "4", 480)});
  dialogs->expectinput("Order #", "A7")
      .expectinput("Enter Job Number below:", "")
      .expectmsgbox("Search ALL Jobs. Are you sure?", resyes)
      .expectmsgbox("Print Total Pieces", resno)
      .expectmsgbox("different releases", resok)
      .expectmsgbox("Note: Order A7 was found associated with 2 different Jobs\r\n\r\nJobs: 12  312  ", resok);
  est::cmdOrderreport_Click(screen);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].jobstext, "Jobs: 12  312  ");
  EXPECT_EQ(calls[0].releasestext, "  R1  R9");
  EXPECT_EQ(calls[0].pieces, 0);

  calls.clear();
  // "3" finds job 312, so the answer is about the order; "9" in the next run finds no job, so the
  // answer is about the jobs. None of the three runs from here on may print.
  dialogs->expectinput("Order #", "ZZ")
      .expectinput("Enter Job Number below:", "3")
      .expectmsgbox("Print Total Pieces", resno)
      .expectmsgbox("Order ZZ Not Found", resok);
  est::cmdOrderreport_Click(screen);
  dialogs->expectinput("Order #", "ZZ")
      .expectinput("Enter Job Number below:", "9")
      .expectmsgbox("Print Total Pieces", resno)
      .expectmsgbox("NO Jobs matching 9 were Found", resok);
  est::cmdOrderreport_Click(screen);
  dialogs->expectinput("Order #", "ZZ").expectinput("Enter Job Number below:", "").expectmsgbox("Search ALL", resno);
  est::cmdOrderreport_Click(screen);
  EXPECT_TRUE(calls.empty());
}

TEST_F(weightsummaries, OrderInMoreThanFourReleases) {
  addjob("12");
  releases("12", {{"R1", "", "", "A7"}, {"R2", "", "", "A7"}, {"R3", "", "", "A7"}, {"R4", "", "", "A7"}, {"R5", "", "", "A7"}});
  dialogs->expectinput("Order #", "A7")
      .expectinput("Enter Job Number below:", "12")
      .expectmsgbox("Print Total Pieces", resno)
      .expectmsgbox("with 5 different releases\r\n\r\nOrder found in More than 4 releases", resok);
  est::cmdOrderreport_Click(screen);
  ASSERT_EQ(calls.size(), 1u);
  // "Job 12" has 6 characters and this text 35, which is 41 before any gap between them, so the
  // job name is dropped. In the test with two releases "Bridge   R1  R2" is short enough to keep
  // it.
  EXPECT_EQ(calls[0].releasestext, "Order found in More than 4 releases");  // job name and list exceed 40
}

// --- the job tracking report ---

class tracking : public weightsummaries {
 protected:
  void SetUp() override {
    weightsummaries::SetUp();
    addjob("12");
    addjob("13");
    // The locations differ in case and outer blanks (" north " here, "NORTH" in job 13), which the
    // location limit has to see past. 12-EST is the estimate release, whose 50 bars would stand
    // out in any total.
    releases("12", {{"R1", "", "", "", " north "}, {"R2", "", "", "", "SOUTH"}, {"12-EST"}});
    releases("13", {{"R7", "EP", "", "", "NORTH"}});
    // Three lines for three rules: 10 shipped bars, 4 unshipped bars and 25 shipped chairs, so the
    // shipped choice and the rebar choice can be told apart by the counts.
    list("R1", {bar(10, "5", 480, "", "T"), bar(4, "5", 480), bar(25, "CHAIR", 0, "", "T")});
    list("R2", {bar(3, "4", 480)});
    list("12-EST", {bar(50, "4", 480)});
    list("R7", {bar(6, "4", 480, "", "T")});
  }
  // The questions up to the limit choice, lines 1 to 2.
  void start() {
    dialogs->expectmsgbox("You will select one (or several jobs)", resok)
        .expectinput("Enter Starting Job Line #", "1")
        .expectinput("Enter Ending Job Line #", "2");
  }
  // The questions after the limit choice, in the order the report asks them. Pieces are always
  // chosen here, so the tests can check that the flag is set for the printout and cleared after
  // it.
  void rest(const std::string& shipped, bool rebaronly, bool grandonly) {
    dialogs->expectmsgbox("Detailing Files (.DET)", resno)
        .expectinput("Do you want to include Unshipped, Shipped, or All (U/S/A) ?", shipped)
        .expectmsgbox("Print Total Pieces Quantity instead of PerCent?", resyes)
        .expectmsgbox("Show Rebar Only", rebaronly ? resyes : resno)
        .expectmsgbox("print ONLY the Grand Totals?", grandonly ? resyes : resno);
  }
};

TEST_F(tracking, EachJobThenGrandTotalsWithShippedRebarOnly) {
  start();
  // A number out of range and a blank answer are both refused and the choice is asked again; 0
  // then means no limit.
  dialogs->expectinput("Please enter your choice below (0-8)", "9")
      .expectmsgbox("Invalid entry - please try again", resok)
      .expectinput("Please enter your choice below (0-8)", "")
      .expectmsgbox("Invalid entry - please try again", resok)
      .expectinput("Please enter your choice below (0-8)", "0");
  rest("s", true, false);
  est::zjobtrackingreport(screen);
  // One printout for each of the two jobs, then the grand totals.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].heading, "***  Job 12  ***      Job Tracking Report - Barlisting");
  EXPECT_EQ(calls[0].jobstext, "***  Job 12  ***          ** Shipped only **   ");
  EXPECT_EQ(calls[0].releasestext, "");
  EXPECT_NE(calls[0].compact, 0);
  EXPECT_EQ(calls[0].grand, 0);
  EXPECT_NE(calls[0].pieces, 0);
  EXPECT_EQ(calls[0].pieces5(bar5), 10);  // shipped bars only; no chairs; the estimate left out
  EXPECT_EQ(calls[0].pieces5(chair), 0);
  // Job 12 has #4 bars in R2, which are not shipped, and in the estimate release; neither may
  // count.
  EXPECT_EQ(calls[0].pieces5(bar4), 0);
  EXPECT_EQ(calls[1].pieces5(bar4, 3), 6);
  EXPECT_EQ(calls[2].heading, "GRAND TOTALS Job Tracking Report - Barlisting");
  EXPECT_NE(calls[2].grand, 0);
  // 10 shipped bars of job 12 and 6 of job 13.
  EXPECT_EQ(calls[2].pieces5(grand), 16);
  EXPECT_EQ(est::printpiecesnotpercent, 0);
}

TEST_F(tracking, FabLocationLimitAndGrandTotalsOnly) {
  start();
  dialogs->expectinput("(0-8)", "6").expectinput("Enter Fab Location", "north");
  // A blank answer to the shipped question counts as all, as the jobs text below shows.
  rest("", false, true);
  est::zjobtrackingreport(screen);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].releasestext, "For Fab Location north");
  EXPECT_EQ(calls[0].jobstext, "GRAND TOTALS     ** Shipped & Unshipped **   ");
  // Shipped and unshipped together: 10 + 4 from R1. The 25 chairs count as well, since rebar only
  // was declined.
  EXPECT_EQ(calls[0].pieces5(bar5), 14);
  EXPECT_EQ(calls[0].pieces5(chair), 25);
  EXPECT_EQ(calls[0].pieces5(bar4), 6);  // R2 (SOUTH) left out
  // The limit is kept as it was typed, not in the upper case of the release record.
  EXPECT_EQ(est::ws.trackinglimitstart, "north");
}

TEST_F(tracking, EstimateReleasesAreNeverCounted) {
  start();
  dialogs->expectinput("(0-8)", "0");
  rest("A", false, true);
  est::zjobtrackingreport(screen);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].pieces5(bar4), 9);  // R2 and R7; the 50 bars of 12-EST stay out
  EXPECT_EQ(calls[0].releasestext, "");
}

TEST_F(tracking, InvalidRangeIsAskedAgainAndItsBoxCanEndTheReport) {
  start();
  // The first range ends before it starts, the second has an end that is no date. After the box is
  // answered with OK the questions begin again from the starting date; Cancel ends the report
  // before any printout.
  dialogs->expectinput("(0-8)", "3")
      .expectinput("Enter Starting Delivery Date Range", "5/31/24")
      .expectinput("Enter Ending Delivery Date Range", "5/1/24")
      .expectmsgbox("Invalid entry - please try again", resok)
      .expectinput("Enter Starting Delivery Date Range", "5/1/24")
      .expectinput("Enter Ending Delivery Date Range", "x")
      .expectmsgbox("Invalid entry - please try again", rescancel);
  est::zjobtrackingreport(screen);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(est::printpiecesnotpercent, 0);
}

TEST_F(tracking, StartLineProposalsAndPickedJobs) {
  auto script = std::make_shared<proposals>();
  // Proposals are needed here, so this script replaces the fixture's for the length of the test.
  // The previous one is kept to be put back.
  auto previous = platform::setui(script);
  screen.grid().setmaxrows(25);
  screen.grid().setmaxcols(40);
  screen.grid().setactivecell(2, 1);
  script->expectmsgbox("You will select one", resok)
      .expectinput("Enter Starting Job Line #", "2")
      .expectinput("Enter Ending Job Line #", "0")
      .expectmsgbox("You will select one", resok)
      .expectinput("Enter Starting Job Line #", "1")
      .expectinput("Enter Ending Job Line #", "0");
  // In the first run the start 2 is above 1 and is proposed again as the end. In the second the
  // start is 1, so the end proposes the number of jobs, which is also 2.
  est::zjobtrackingreport(screen);
  est::zjobtrackingreport(screen);
  // The active row's job line with its sign blank; the start again when above 1, else the
  // number of jobs.
  EXPECT_EQ(script->seen, (std::vector<std::string>{" 2", "2", " 2", "2"}));
  EXPECT_TRUE(calls.empty());  // an end line of 0 ends the report

  // "s" (any case) picks jobs on the job selection screen.
  store::storehooks.showproductionreportscreen = [] {
    // Stands for the user picking job 13 and confirming: entry 0 is unused, and the cancelled flag
    // must be 0 for the report to go on.
    store::stg.joblisttable = {"", "13"};
    store::stg.isjoblistcancelled = 0;
  };
  // Picking jobs replaces the range, so no ending line is asked. With detailing files chosen, the
  // shipped question is left out too, and the text below says shipped and unshipped.
  script->expectmsgbox("You will select one", resok)
      .expectinput("Enter Starting Job Line #", "s")
      .expectinput("(0-8)", "0")
      .expectmsgbox("Detailing Files (.DET)", resyes)
      .expectmsgbox("Print Total Pieces", resno)
      .expectmsgbox("Show Rebar Only", resno)
      .expectmsgbox("print ONLY the Grand Totals?", resno);
  est::zjobtrackingreport(screen);
  // The result is read and the earlier script put back before the checks, because a failing ASSERT
  // leaves the test at once and would otherwise skip the restoring.
  const bool done = script->done();
  const std::string transcript = script->transcripttext();
  platform::setui(previous);
  EXPECT_TRUE(done) << transcript;
  // A job without any files still gets its page, with totals of 0, and the grand totals follow.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].heading, "***  Job 13  ***      Job Tracking Report - Detailing");
  EXPECT_EQ(calls[0].jobstext, "***  Job 13  ***          ** Detailing (Shipped & Unshipped) **   ");
  EXPECT_EQ(calls[0].pieces5(grand), 0);  // job 13 has no detailing files
  EXPECT_EQ(calls[1].heading, "GRAND TOTALS Job Tracking Report - Detailing");
}

TEST_F(tracking, CancelledPrintDialogStopsTheReport) {
  est::weightsummaryhooks.printlist = est::printsummarylist;  // the real printout and its print dialog
  int dialogsshown = 0;
  printing::printhooks.printerdialog = [&](printing::printerdialogbox& box) {
    // Three printouts are due: job 12, job 13 and the grand totals. Cancelling the second must
    // stop the third as well, so the dialog is seen twice.
    if (++dialogsshown == 2)
      box.cancel();
    else
      box.okay();
  };
  start();
  dialogs->expectinput("(0-8)", "0");
  rest("A", false, false);
  est::zjobtrackingreport(screen);
  EXPECT_EQ(dialogsshown, 2);  // the first job printed, the second cancelled, no grand totals
  // The cancel flag must be 0 again, or it would still stand when the next report starts.
  EXPECT_EQ(printing::printdialogcancelled, 0);
  EXPECT_FALSE(printing::lastdocument.pages.empty());
  bool jobpage = false;
  for (const auto& t : printing::lastdocument.pages[0].texts)
    if (t.text == "***  Job 12  ***      Job Tracking Report - Barlisting") jobpage = true;
  EXPECT_TRUE(jobpage);
}

// --- the estimating job weight summary ---

class estimating : public weightsummaries {
 protected:
  // The base set-up turns barlisting mode on, so it is turned off here before estimating mode is
  // set.
  void SetUp() override {
    weightsummaries::SetUp();
    settings::gs.isbarlistingmode = 0;
    settings::gs.isestimatingmode = -1;
    addjob("E1", "I", "05/31/24");
    addjob("E2", "M", "06/01/24");
    // A blank job line whose bid date lies inside the May range; it has no estimate behind it and
    // must add nothing.
    addjob("", "I", "05/15/24");
    addjob("E3", "I", "");
    list("E1", {bar(10, "5", 1920), bar(2, "5", 1920, "EP")}, ".DAT", true);
    // 12192 mm is exactly 40 ft, the same length as 1920 in E1, so the two estimates must weigh
    // the same once the units are settled.
    list("E2", {bar(10, "5", 12192)}, ".DAT", true);
    list("E3", {bar(1, "4", 480)}, ".DAT", true);
  }
};

TEST_F(estimating, AllJobsImperialAndMetricInPounds) {
  dialogs->expectinput("Use a range of Bid Dates or Start Dates or ALL Dates (B/D/ALL): ", "d");
  est::cmdJobbysizereport_Click(screen);  // estimating mode asks nothing else
  ASSERT_EQ(calls.size(), 1u);
  const printed& p = calls[0];
  EXPECT_EQ(p.heading, "***  ESTIMATING  ***      Weight Summary Report");
  EXPECT_EQ(p.jobstext, "");
  EXPECT_EQ(p.releasestext, "All Jobs");
  // The imperial and the metric estimate hold the same bars: the metric one reaches the
  // printout in pounds too, its pieces as they are.
  EXPECT_EQ(p.pieces5(bar5, 2), 20);
  EXPECT_EQ(p.pieces5(bar5, 3), 2);
  // Two estimates of 10 pieces, each 40 ft at 1.043 lb per foot: about 834 lb. Metric lengths read
  // as imperial ones, or a weight left in kilograms, would miss this by far.
  EXPECT_NEAR(p.weight5(bar5, 2), 2 * 10 * 40 * 1.043, 0.5);
  EXPECT_EQ(p.pieces5(bar4), 1);
  EXPECT_NE(settings::gs.isimperiallengths, 0);
  EXPECT_EQ(materials::mg.coatingtotalsflag, 0);
}

TEST_F(estimating, BidDateRange) {
  // Both ends of a range count: E1 is dated on the last day of the first range (10 black and 2
  // epoxy pieces, 12) and E2 on the first day of the second. A range that matches no job still
  // prints, with 0. The kind may be typed in any case and with blanks around it.
  const struct {
    const char* kind;
    const char* start;
    const char* end;
    const char* releasestext;
    double pieces;
  } cases[] = {{" b ", "5/1/24", "5/31/24", " For Bid Dates 05/01/24 thru 05/31/24", 12},
               {"B", "6/1/24", "6/30/24", " For Bid Dates 06/01/24 thru 06/30/24", 10},
               {"b", "1/1/23", "1/2/23", " For Bid Dates 01/01/23 thru 01/02/23", 0}};
  for (const auto& c : cases) {
    calls.clear();
    dialogs->expectinput("(B/D/ALL)", c.kind).expectinput("Enter Starting Bid Date", c.start).expectinput(
        "Enter Ending Bid Date", c.end);
    est::cmdJobbysizereportESTMODE(screen);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].releasestext, c.releasestext);
    EXPECT_EQ(calls[0].pieces5(bar5), c.pieces) << c.start;
  }
  // ALL as the starting date takes every job with an empty releases text.
  calls.clear();
  dialogs->expectinput("(B/D/ALL)", "s").expectinput("Enter Starting Start Date", "all");
  est::cmdJobbysizereportESTMODE(screen);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].releasestext, "");
  // 12 pieces of E1, 10 of E2 and 1 of E3, which has no bid date.
  EXPECT_EQ(calls[0].pieces5(grand), 23);
  // A starting date that is not a date still asks for the end, then prints nothing.
  calls.clear();
  dialogs->expectinput("(B/D/ALL)", "B").expectinput("Enter Starting", "soon").expectinput("Enter Ending", "5/1/24");
  est::cmdJobbysizereportESTMODE(screen);
  EXPECT_TRUE(calls.empty());
}

TEST_F(estimating, EstimatePrintsItsTotalsPageEndToEnd) {
  // The totals the summary makes over the imperial and the metric estimate ...
  dialogs->expectinput("(B/D/ALL)", "ALL");
  est::cmdJobbysizereportESTMODE(screen);
  ASSERT_EQ(calls.size(), 1u);
  // The totals are taken from a first run with the recording hook. The second run gives the same
  // answer over the same files, so its page can be checked against them.
  const lines::weighttotals totals = calls[0].totals;
  // ... and the page the real printout lays out of them.
  est::weightsummaryhooks.printlist = est::printsummarylist;
  dialogs->expectinput("(B/D/ALL)", "ALL");
  est::cmdJobbysizereportESTMODE(screen);
  ASSERT_EQ(printing::lastdocument.pages.size(), 1u);
  const auto labelsat1 = [] {
    std::vector<std::string> out;
    for (const auto& t : texts())
      if (std::abs(column(t) - 1) < 1e-6) out.push_back(t.text);
    return out;
  }();
  const std::int32_t pounds = core::clng32(totals(grand, 5, 2, 1, 1));
  // The label adds one pound before dividing by 2000: 2001 lb would read 1.001.
  const std::string tons = core::formatmask((pounds + 1.0) / 2000, "###,###.000");
  // Each material stands in its coating's block and again in the block of all coatings. The
  // coating totals are given without their figures.
  const std::vector<std::string> expected = {
      "SIZE",       "BLACK",      "#4 Gr 60", "#5 Gr 60", "TOT BLACK ",          "EPOXY",
      "#5 Gr 60 EP", "TOT EPOXY ", "TOT ALL",  "#4 Gr 60", "#5 Gr 60", "TOT ALL " + tons + " T"};
  ASSERT_EQ(labelsat1.size(), expected.size());
  // Each label is compared up to the length of the expected text, so the unfigured totals match by
  // their beginning. The size check before keeps the index inside both lists.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(labelsat1[i].substr(0, expected[i].size()), expected[i]) << i;
  EXPECT_TRUE(has("***  ESTIMATING  ***      Weight Summary Report"));
  EXPECT_TRUE(has("All Jobs"));
  EXPECT_TRUE(has("** TOTALS PAGE (LBS) **"));
  EXPECT_TRUE(has(core::formatmask(pounds, "#,###,###")));
}

}  // namespace
