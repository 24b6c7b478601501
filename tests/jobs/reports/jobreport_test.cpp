/*
 * Runs the job report with scripted dialog answers and compares the text file it writes, line by
 * line, with expected lines built column by column. A test queues the questions in the order the
 * report asks them, then run() loads a fresh screen, calls the report command and returns the temp
 * file for checks by position. The script is pieced together from ordinary, tail, display and
 * finish; a test whose answers change the later questions queues its own in between. The job and
 * release files, the settings, the clock and the report hooks are shared state, so they have to be
 * set before the command runs.
 */
#include "jobs/reports/jobreport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers.h"
#include "core/text.h"
#include "lines/weights.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "materials/sizelookups.h"
#include "reportsfixture.h"

namespace {

using platform::resno;
using platform::resyes;

// A report line built the way the report builds it: blanks written over from columns.
struct line {
  std::string text;
  // The report's page lines are 75 wide, hence the default; the lines of the size table are built
  // with 55.
  explicit line(std::size_t width = 75) : text(width, ' ') {}
  // Columns count from 1, so column 6 is index 5. As many characters go out as come in, which
  // keeps the later columns in place; a text running past the end lengthens the string, and the
  // resize cuts it back. A column below 1 or more than one past the width makes replace throw.
  line& put(int col, const std::string& s) {
    const std::size_t width = text.size();
    text.replace(static_cast<std::size_t>(col - 1), s.size(), s);
    text.resize(width);
    return *this;
  }
  // Right-aligns on col: "PAGE 1" ending at 75 has six characters and so starts at 75 - 6 + 1 =
  // 70.
  line& ending(int col, const std::string& s) { return put(col - static_cast<int>(s.size()) + 1, s); }
  line& n(int col, double v, int width) { return put(col, core::formatnumberwidth(v, static_cast<std::int16_t>(width))); }
};

class JobReport : public reportstest::reportsfixture {
 protected:
  void SetUp() override {
    reportsfixture::SetUp();
    store::jobrecord a = job("100", "First Street", "ACME");
    a.contact = core::padright("SMITH", 15);
    // Row 20 holds the job's total weights. Slots 1 and 2 are shipped and 3 and 4 unshipped, so
    // job 100 should print 10000 lb in all, 7000 unshipped and 3000 shipped. Job 300 below has no
    // weights and gives the range tests a third line.
    a.lbstable[20] = {0, 1000, 2000, 3000, 4000};
    store::jobrecord b = job("200", "Second Ave", "BETA");
    b.contact = core::padright("JONES", 15);
    b.lbstable[20] = {0, 0, 0, 500, 0};
    writejoblist({a, b, job("300", "Third")});
    viewershown = 0;
    // The hook is global and captures this fixture, so it is pointed at the current one before a
    // report can run.
    jobs::jobreportshooks.showviewfilebig = [this] { ++viewershown; };
  }
  // The ordinary questions with their answers; the range and material answers as given.
  void ordinary(const std::string& range, bool releases, bool tons, const std::string& weights = "T") {
    dialogs->expectmsgbox("Report on Production Barlists (.dat)", resyes);
    dialogs->expectinput("IMPORTANT NOTE!", weights);
    // The wording question follows the answer T; with D the script goes straight on to sorting.
    if (weights == "T") dialogs->expectmsgbox("Print 'TAGGED' intsted of 'SHPD'", resno);
    dialogs->expectinput("0) DO NOT SORT", "0");
    dialogs->expectinput("Enter job start line, end line", range);
  }
  // ALL to the date and material questions means no filter line joins the headings. Tests that do
  // filter queue those questions themselves and join the common script again at display().
  void tail(bool releases, bool tons, bool orderdelivery = false) {
    dialogs->expectinput("Use a range of Tag Dates or Delivery Dates", "ALL");
    dialogs->expectinput("Important Note: If you choose a particular material", "ALL");
    dialogs->expectmsgbox("Show Only Jobs With Unshipped Tonnage", resno);
    dialogs->expectmsgbox("Show All Releases also", releases ? resyes : resno);
    display(releases, tons, orderdelivery);
  }
  // Some questions hang on earlier answers: tenths are asked after a yes to tons, and the dates
  // and blank lines when releases are listed. The flags must therefore match what the test
  // answered before, or the script and the report part ways.
  void display(bool releases, bool tons, bool orderdelivery = false) {
    dialogs->expectmsgbox("Show Contractor Name", resno);
    dialogs->expectmsgbox("Show Job Name", resyes);
    dialogs->expectmsgbox("Show Tons rather than Lbs", tons ? resyes : resno);
    if (tons) dialogs->expectmsgbox("Show Tenths of Tons", resno);
    dialogs->expectmsgbox("Show Start Date rather than Contact", resno);
    if (releases) {
      dialogs->expectmsgbox("Show Order and Delivery Dates", orderdelivery ? resyes : resno);
      dialogs->expectmsgbox("Eliminate blank lines between releases?", resno);
    }
    dialogs->expectmsgbox("The Millcut Report can help you", resno);
  }
  void finish() {
    dialogs->expectmsgbox("Export Job Report to File", resno);
    dialogs->expectmsgbox("Do you want to continue ?", resno);
  }
  std::vector<std::string> run() {
    jobs::jobscreen s;
    s.Form_Load();
    // Counted after the load, so a focus request made while loading cannot pass for the one the
    // command must make when it hands the focus back to the grid.
    const int focus = s.grid().focusrequests();
    jobs::cmdReport_Click(s);
    EXPECT_GT(s.grid().focusrequests(), focus);
    return tempfile();
  }
  static std::string pageline(const std::string& title = "CONTRACT SUMMARY REPORT", int col = 27) {
    return line().put(2, "12/13/2026 5:14 AM").put(col, title).ending(75, "PAGE 1").text;
  }
  static std::string centred(const std::string& s) {
    return line().put(static_cast<int>((78 - s.size()) / 2), s).text;
  }
  int viewershown = 0;
};

// Four heading lines come first, then a blank follows each job, which puts jobs 100 and 200 at 4
// and 6. The totals add both jobs: 10000 + 500 = 10500, of which 7000 + 500 = 7500 is unshipped.
TEST_F(JobReport, JobLinesInPoundsFromTheJobRecords) {
  ordinary("1, 3", false, false);
  tail(false, false);
  finish();
  const std::vector<std::string> out = run();
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[0], pageline());
  EXPECT_EQ(out[1], centred("For All Job Lines    Weights Based on Tags Printed"));
  EXPECT_EQ(out[2], line().put(6, "JOB #").put(15, "CONTRACTS").put(36, "CONTACT").put(50, "   LBS")
                        .put(60, "  UNSH").put(70, "  SHPD").text);
  EXPECT_EQ(out[3], "");
  EXPECT_EQ(out[4], line().n(1, 1, 4).put(6, "100").put(15, "First Street").put(37, "SMITH").n(47, 10000, 9)
                        .n(57, 7000, 9).n(67, 3000, 9).text);
  EXPECT_EQ(out[5], "");
  EXPECT_EQ(out[6], line().n(1, 2, 4).put(6, "200").put(15, "Second Ave").put(37, "JONES").n(47, 500, 9)
                        .n(57, 500, 9).n(67, 0, 9).text);
  EXPECT_EQ(out[10], "");
  EXPECT_EQ(out[11], line().put(38, "TOTALS").n(47, 10500, 9).n(57, 7500, 9).n(67, 3000, 9).text);
  EXPECT_EQ(viewershown, 1);
}

TEST_F(JobReport, LineRangeAnswers) {
  struct c {
    const char* answer;
    std::vector<std::string> jobs;
    const char* selection;
  } cases[] = {
      {"2", {"200"}, "Just for Job Line 2"},
      {"9,1", {"100"}, "Just for Job Line 1"},
      {"3,2", {"100", "200"}, "Just for Job Lines 1 thru 2"},
      {"2,", {"100", "200", "300"}, "For All Job Lines"},
      {"abc", {"100", "200", "300"}, "For All Job Lines"},
      {"3,0", {}, ""},
  };
  for (const c& k : cases) {
    ordinary(k.answer, false, false);
    tail(false, false);
    finish();
    const std::vector<std::string> out = run();
    std::vector<std::string> jobsfound;
    // A job line is told by its line number in the first four columns; the width is checked first
    // so that substr stays within the text. The job number is then read from column 6 on.
    for (const std::string& l : out)
      if (l.size() == 75 && core::isnumeric(l.substr(0, 4))) jobsfound.push_back(core::trimblanks(l.substr(5, 8)));
    EXPECT_EQ(jobsfound, k.jobs) << k.answer;
    if (k.jobs.empty()) {
      EXPECT_EQ(out.size(), 2u) << k.answer;  // the totals alone
    } else {
      ASSERT_GE(out.size(), 2u);
      EXPECT_EQ(core::trimblanks(out[1]), std::string(k.selection) + "    Weights Based on Tags Printed") << k.answer;
    }
    // The cases share one dialog script, so a question left over here would be waiting when the
    // next case starts.
    EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
}

// Nothing is queued after the range because a blank answer ends the questions there. The command
// is called directly, since run() would go on to read a file that must not exist.
TEST_F(JobReport, ABlankRangeEndsTheReportWithoutAFile) {
  ordinary("", false, false);
  jobs::jobscreen s;
  s.Form_Load();
  jobs::cmdReport_Click(s);
  EXPECT_FALSE(platform::fileexists(settings::gs.tempfilepath));
  EXPECT_EQ(viewershown, 0);
}

TEST_F(JobReport, DeliveryDatesDecideShippedAndReleasesAreListed) {
  store::releaserecord r1 = release("100", "100-1");
  r1.datetodeliver = core::padright("01/15/26", 8);
  r1.dateordered = core::padright("01/02/26", 8);
  r1.materialusage = core::padright("FOOTINGS", 30);
  // This release weighs 2000 lb, or 1 ton shipped; the next weighs 3000 lb, or 1.5 tons unshipped,
  // which prints as 2.
  r1.lbstable[20] = {0, 1000, 1000, 0, 0};
  store::releaserecord r2 = release("100", "100-ABCDEF");
  r2.datetodeliver = core::padright("12/31/99", 8);
  r2.lbstable[20] = {0, 0, 0, 3000, 0};
  writerels("100", {r1, r2});
  ordinary("1", true, true, "D");
  tail(true, true, true);
  finish();
  const std::vector<std::string> out = run();
  ASSERT_EQ(out.size(), 14u);
  EXPECT_EQ(out[1], centred("Just for Job Line 1    Weights Based on Delivery Date"));
  EXPECT_EQ(out[2], line().put(6, "JOB #").put(15, "CONTRACTS").put(36, "ORDERDATE").put(46, "STRT/DLVR")
                        .put(56, "  TONS").put(63, "  UNSH").put(70, "  SHPD").text);
  // The job line adds up its releases, 5000 lb or 2.5 tons printed as 3, and not the 10000 lb of
  // the job record, which would read 5. With order and delivery dates shown, the contact moves to
  // column 46.
  EXPECT_EQ(out[4], line().n(1, 1, 4).put(6, "100").put(15, "First Street").put(46, "SMITH").n(56, 3, 6)
                        .n(63, 2, 6).n(70, 1, 6).text);
  EXPECT_EQ(out[5], "");
  EXPECT_EQ(out[6], line().put(1, "   -").put(6, "100-1").put(15, "FOOTINGS").put(36, "01/02/26").put(45, "01/15/26")
                        .n(56, 1, 6).n(63, 0, 6).n(70, 1, 6).text);
  EXPECT_EQ(out[7], "");
  // A ten-character release number starts at column 4 instead of 6 and so overwrites the dash,
  // which leaves column 14 blank before the next field.
  EXPECT_EQ(out[8], line().put(1, "   -").put(4, "100-ABCDEF").put(45, "12/31/99").n(56, 2, 6).n(63, 2, 6)
                        .n(70, 0, 6).text);
  // This separator is a full line of 75 blanks, unlike the empty strings at 5 and 7, and the
  // comparison tells the two apart.
  EXPECT_EQ(out[10], std::string(75, ' '));
  EXPECT_EQ(out[13], line().put(47, "TOTALS").n(56, 3, 6).n(63, 2, 6).n(70, 1, 6).text);
}

TEST_F(JobReport, TagDateRangeWithASizeTable) {
  store::releaserecord r1 = release("100", "100-1");
  r1.datetagged = core::padright("03/05/26", 8);
  // Row 5 is one size and row 20 the total. The table prints both, so they carry the same figures
  // here.
  r1.lbstable[5] = {0, 100, 0, 200, 0};
  r1.lbstable[20] = {0, 100, 0, 200, 0};
  store::releaserecord r2 = release("100", "100-2");
  r2.datetagged = core::padright("04/05/26", 8);
  // Tagged after the range ends: its 5000 lb would show at once in the job line, which must stay
  // at 300.
  r2.lbstable[20] = {0, 5000, 0, 0, 0};
  writerels("100", {r1, r2});
  ordinary("1", true, false);
  // A lower-case t is accepted and leads to a different set of questions: none on material,
  // unshipped tonnage or releases follow, yet the releases are listed.
  dialogs->expectinput("Use a range of Tag Dates or Delivery Dates", "t");
  dialogs->expectmsgbox("Ignore any job which has zero totals?", resno);
  dialogs->expectmsgbox("For each job, include weight breakdown per size?", resyes);
  dialogs->expectinput("Enter Starting Tag Date", "3/1/2026");
  dialogs->expectinput("Enter Ending Tag Date", "3/31/26");
  dialogs->expectinput("Use a range of Phone Numbers", "ALL");
  display(true, false);
  finish();
  const std::vector<std::string> out = run();
  // The date range adds a heading line and a blank, so the job line sits at 6 rather than at 4.
  EXPECT_EQ(out[2], centred(" For Tag Dates 03/01/26 thru 03/31/26"));
  EXPECT_EQ(out[3], "");
  EXPECT_EQ(out[6], line().n(1, 1, 4).put(6, "100").put(15, "First Street").put(37, "SMITH").n(47, 300, 9)
                        .n(57, 200, 9).n(67, 100, 9).text);
  EXPECT_EQ(out[8], line().put(1, "   -").put(6, "100-1").n(47, 300, 9).n(57, 200, 9).n(67, 100, 9).text);
  EXPECT_EQ(out[10], line(55).put(1, "SIZE").put(10, " SHPD STR").put(19, " SHPD BNT").put(28, " UNSH STR")
                          .put(37, " UNSH BNT").ending(55, "**TOTAL**").text + "    ** JOB 100 **");
  EXPECT_EQ(out[11], "");
  EXPECT_EQ(out[12], line(55).put(1, "Total").n(10, 100, 8).n(28, 200, 8).ending(55, core::formatnumberwidth(300, 8)).text);
  EXPECT_EQ(out[14], line(55).put(1, core::sizetotalsheading(5)).n(10, 100, 8).n(28, 200, 8)
                         .ending(55, core::formatnumberwidth(300, 8)).text);
  // The range is kept in the padded form with a two-digit year, whichever way it was typed.
  EXPECT_EQ(jobs::jrt.jobreprangestart, "03/01/26");
  EXPECT_EQ(jobs::jrt.jobreprangeend, "03/31/26");
}

// A blank date answer moves on to the material question just as ALL does. XY is refused and the
// question comes again; xyz is accepted and printed in capitals.
TEST_F(JobReport, MaterialAnswersAreCheckedAgainstTheCoatingCodes) {
  ordinary("1", false, false);
  dialogs->expectinput("Use a range of Tag Dates or Delivery Dates", "");
  dialogs->expectinput("Important Note: If you choose a particular material", "XY");
  dialogs->expectinput("Important Note: If you choose a particular material", "xyz");
  dialogs->expectmsgbox("Show Only Jobs With Unshipped Tonnage", resno);
  dialogs->expectmsgbox("Show All Releases also", resno);
  display(false, false);
  finish();
  const std::vector<std::string> out = run();
  EXPECT_EQ(out[2], centred("Material = XYZ"));
}

TEST_F(JobReport, DetailingListsGiveTheShippedWeight) {
  writerels("100", {release("100", "100-1")});
  // Entry 0 is an empty placeholder, so the first real bar is at index 1.
  std::vector<store::barline> lines = {{}, bar(10, "5", 960)};
  const double weight = lines::lineweight(lines[1]);
  ASSERT_TRUE(store::writebarlistfile(core::replaceall(store::barlistfullpath("100-1"), ".DAT", ".DET"), lines).ok);
  writebarlist("100-1", {bar(99, "5", 960)});  // the production list is not read
  // With detailing lists the script has no question on weights, dates, unshipped tonnage or
  // export, which is why the common helpers are not used.
  dialogs->expectmsgbox("Report on Production Barlists (.dat)", resno);
  dialogs->expectinput("0) DO NOT SORT", "0");
  dialogs->expectinput("Enter job start line, end line", "1");
  dialogs->expectinput("Important Note: If you choose a particular material", "ALL");
  dialogs->expectmsgbox("Show All Releases also", resno);
  dialogs->expectmsgbox("Show Contractor Name", resno);
  dialogs->expectmsgbox("Show Job Name", resyes);
  dialogs->expectmsgbox("Show Tons rather than Lbs", resno);
  dialogs->expectmsgbox("Show Start Date rather than Contact", resno);
  dialogs->expectmsgbox("Do you want to continue ?", resno);
  // A date that fills its columns keeps a blank before the long title.
  core::setclock(core::timeof(core::datetime{2026, 12, 13, 12, 43, 0}));
  const std::vector<std::string> out = run();
  ASSERT_GE(out.size(), 5u);
  // The date runs from column 2 to 20. The 35-character title would centre at (78 - 35) / 2 = 21
  // and touch it, so it starts at 22.
  EXPECT_EQ(out[0], line().put(2, "12/13/2026 12:43 PM").put(22, "CONTRACT SUMMARY REPORT - DETAILING")
                        .ending(75, "PAGE 1").text);
  EXPECT_EQ(out[1], centred("Just for Job Line 1"));
  // The LBS column alone is filled, with the fraction of a pound cut off and not rounded.
  EXPECT_EQ(out[4], line().n(1, 1, 4).put(6, "100").put(15, "First Street").put(37, "SMITH")
                        .n(47, std::floor(weight), 9).text);
  // Reading the detailing lists must leave the mode settings as they were, with -1 for on and 0
  // for off.
  EXPECT_EQ(settings::gs.isbarlistingmode, -1);
  EXPECT_EQ(settings::gs.isdetailingmode, 0);
}

// The first question offers the production lists only where the drive holds some.
TEST_F(JobReport, ProductionListsAreTheDefaultOnlyWhereTheDriveHasThem) {
  writerels("100", {release("100", "100-1")});
  std::vector<store::barline> lines = {{}, bar(10, "5", 960)};
  ASSERT_TRUE(store::writebarlistfile(core::replaceall(store::barlistfullpath("100-1"), ".DAT", ".DET"), lines).ok);
  // The detailing list is there in both passes and the production list is added for the second, so
  // that list alone changes the default answer.
  for (bool production : {false, true}) {
    if (production) writebarlist("100-1", {bar(99, "5", 960)});
    // The transcript grows over both passes, so its length beforehand is the index of this pass's
    // first question. That question is left unscripted on purpose: it then takes its default,
    // which the transcript records.
    const std::size_t before = dialogs->transcript().size();
    dialogs->allowunscripted();
    if (production) dialogs->expectinput("Weights: (T)agged lines", "T");
    dialogs->expectinput("0) DO NOT SORT", "0");
    dialogs->expectinput("Enter job start line, end line", "");  // a blank answer ends the report
    jobs::jobscreen screen;
    screen.Form_Load();
    jobs::cmdReport_Click(screen);
    ASSERT_GT(dialogs->transcript().size(), before);
    const std::string first = dialogs->transcript()[before];
    EXPECT_NE(first.find("Report on Production Barlists"), std::string::npos) << dialogs->transcripttext();
    EXPECT_NE(first.find(production ? "-> Yes (unscripted)" : "-> No (unscripted)"), std::string::npos) << first;
  }
}

// Month, day and hour carry no leading zero, hour 0 reads 12 AM and 13 reads 1 PM. The 33 seconds
// are dropped without changing the minute.
TEST_F(JobReport, PageHeadingDateTextDropsTheSeconds) {
  EXPECT_EQ(jobs::jobreportdatetext({2026, 12, 13, 5, 14, 33}), "12/13/2026 5:14 AM");
  EXPECT_EQ(jobs::jobreportdatetext({2026, 1, 2, 0, 5, 0}), "1/2/2026 12:05 AM");
  EXPECT_EQ(jobs::jobreportdatetext({2026, 1, 2, 13, 5, 0}), "1/2/2026 1:05 PM");
}

}  // namespace
