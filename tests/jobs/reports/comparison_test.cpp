// The estimated versus production comparison and its SAC code variant, from the jobs screen's
// button to the report file.
#include "jobs/reports/comparison.h"

#include "jobs/reports/saccodes.h"
#include "releasereports_fixture.h"

namespace {

using platform::rescancel;
using platform::resno;
using platform::resok;
using platform::resyes;
using linestest::bar;

// The trailing backslash matters: file names are appended to this directly.
const std::string estimatefolder = "C:\\TRILK97\\DATA\\ESTIMATE\\";

// Lays out one job whose estimate and production lists both hold #5 and #6 bars, in amounts small
// enough that rounding to a tenth of a ton shows in the expected figures.
class comparison : public relreportstest::reportsfixture {
 protected:
  void SetUp() override {
    reportsfixture::SetUp();
    auto j = job("1234", "MAIN ST", "CITY");
    // The estimate is found through this field: trimmed, with .DAT added, it names the file in the
    // estimate folder that is written at the end of SetUp.
    j.jobcomparetothises = core::padright("EST1234", 8);
    setjobs(screen, {j, job("77")});
    auto r1 = release("1234", "1234-1");
    r1.dateordered = "02/01/24";
    // Lower case with a leading space on purpose: the SAC report must still match it to the code
    // FT.
    r1.relbiditem = core::padright(" ft", 10);
    auto r2 = release("1234", "1234-2");
    r2.relbiditem = core::padright("SL", 10);
    writereleases("1234", {r1, r2});
    auto tagged = bar(10, "5", 960);
    // The T in the fab field marks the line as shipped, so an unshipped-only run has no #5
    // production at all.
    tagged.fab = "T ";
    writebarlist("1234-1", {tagged});
    writebarlist("1234-2", {bar(2, "6", 960, "17")});
    ASSERT_TRUE(platform::makefolders(estimatefolder).ok);
    auto estft = bar(20, "5", 960);
    estft.fab = "FT";
    auto estsl = bar(4, "6", 960, "17");
    estsl.fab = "SL";
    ASSERT_TRUE(store::writebarlistfile(estimatefolder + "EST1234.DAT", linestest::list({estft, estsl})).ok);
  }
  // Scripts the questions in the order the report asks them. Start and end are line numbers in the
  // job list, not job numbers, so "1" to "1" is job 1234 alone. Answering ALL for the starting
  // date means no ending date is asked for.
  void standardquestions(const std::string& start, const std::string& end, const std::string& usa) {
    dialogs->expectmsgbox("Do you want the standard Comparison Report", resyes)
        .expectmsgbox("For one (or several jobs)", resok)
        .expectinput("Enter Starting Job Line #", start)
        .expectinput("Enter Ending Job Line #", end)
        .expectinput("Enter Starting Order Date", "ALL")
        .expectmsgbox("Do you want to use Detailing Files (.DET)", resno)
        .expectinput("Do you want to include Unshipped, Shipped, or All (U/S/A) ?", usa);
  }
  // The report row of a label, "" when it has none.
  std::string row(const std::string& label) const {
    // Matches only at the start of a line, and the first match wins.
    for (const auto& l : reportfile())
      if (l.rfind(label, 0) == 0) return l;
    return "";
  }
  jobs::jobscreen screen;
};

TEST_F(comparison, estimateagainstproductionintonsbysizeandclass) {
  standardquestions("1", "1", "a");
  dialogs->expectmsgbox("Do you want to continue ?", resno);
  jobs::reports::reportscommand2(screen, "cmdProdversusestcomparisonreport");
  const auto f = reportfile();
  ASSERT_GE(f.size(), 5u);
  EXPECT_EQ(core::trimvariant(f[0]), "Estimated Tons Versus Production Barlists Comparison Report");
  EXPECT_EQ(core::trimvariant(f[1]), "For Job 1234  MAIN ST  CITY");
  EXPECT_EQ(core::trimvariant(f[2]), "** Shipped & Unshipped **   For All Order Dates");
  // #5: 20 bars of 20 feet estimated (.2 tons) against 10 produced (.1); #6 bent: .1 against .0.
  const std::string five = row("#5");
  // Stops here if the row is missing, because substr(12, 24) on an empty string would throw.
  ASSERT_FALSE(five.empty()) << core::trimvariant(f[3]);
  EXPECT_EQ(five.substr(12, 24), "      .2      .1      .1");
  // Totals are rounded from the full weights, not added up from the printed ones. At 1.043 and
  // 1.502 pounds a foot the estimate is .209 + .060 = .269 tons and production .104 + .030 = .134;
  // the difference, .135, prints as .1 although .3 less .1 would suggest .2.
  const std::string total = row("Total");
  EXPECT_EQ(total.substr(12, 24), "      .3      .1      .1");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].width, 88);
  EXPECT_EQ(store::stg.curjob.jobnumber, screen.joblst[1].jobnumber);
  EXPECT_EQ(screen.grid().focusrequests(), 1);
}

TEST_F(comparison, unshippedleavesthetaggedlineout) {
  standardquestions("1", "1", "U");
  dialogs->expectmsgbox("Do you want to continue ?", resno);
  jobs::reports::prodversusestcomparisonreport(screen);
  EXPECT_EQ(core::trimvariant(reportfile()[2]), "** Unshipped only **   For All Order Dates");
  // The middle eight columns are blank rather than .0 when a size has no production, and the whole
  // estimate is left as the difference.
  EXPECT_EQ(row("#5").substr(12, 24), "      .2              .2");
}

TEST_F(comparison, missingestimatewithanestreleasewarnstwice) {
  ASSERT_TRUE(platform::deletefile(estimatefolder + "EST1234.DAT").ok);
  auto est = release("1234", "1234-EST");
  // Replaces the release list from SetUp, so 1234-2 no longer counts. The EST release stands in
  // for the estimate and is kept out of production: 30 bars give .313 tons against .104 for the 10
  // bars of 1234-1, while counting it on both sides would print .4 in the middle column.
  writereleases("1234", {release("1234", "1234-1"), est});
  writebarlist("1234-EST", {bar(30, "5", 960)});
  standardquestions("1", "1", "A");
  dialogs->expectmsgbox("Comparing C:\\TRILK97\\DATA\\BARLISTS\\1234-EST.DAT instead", resok)
      .expectmsgbox("EST1234.DAT Estimating Job Comparison file not found!", resok)
      .expectmsgbox("Do you want to continue ?", resno);
  jobs::reports::prodversusestcomparisonreport(screen);
  EXPECT_EQ(row("#5").substr(12, 24), "      .3      .1      .2");

  // Cancel on the warning ends the report before anything is written.
  ASSERT_TRUE(platform::deletefile(settings::gs.tempfilepath).ok);
  standardquestions("1", "1", "A");
  dialogs->expectmsgbox("Comparing", rescancel);
  jobs::reports::prodversusestcomparisonreport(screen);
  EXPECT_FALSE(platform::fileexists(settings::gs.tempfilepath));
  // Still the one report shown by the first run.
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(comparison, anestimatenamethatleavesitsfolderisnotread) {
  screen.joblst[1].jobcomparetothises = core::padright("..\\X", 8);
  // From the estimate folder the name ..\X leads to this file. It has to exist, so that the
  // not-found box shows the name was refused and not merely that nothing was there.
  drive.write("C:\\TRILK97\\DATA\\X.DAT", "");
  standardquestions("1", "1", "A");
  dialogs->expectmsgbox("Estimating Job Comparison file not found!", rescancel);
  jobs::reports::prodversusestcomparisonreport(screen);
  EXPECT_FALSE(platform::fileexists(settings::gs.tempfilepath));
}

TEST_F(comparison, rangeendsandtheestimatingphonesort) {
  // An empty starting line is acted on only after the ending line has been asked for; then the
  // report stops without a file.
  dialogs->expectmsgbox("Do you want the standard Comparison Report", resyes)
      .expectmsgbox("For one (or several jobs)", resok)
      .expectinput("Enter Starting Job Line #", "")
      .expectinput("Enter Ending Job Line #", "2");
  jobs::reports::prodversusestcomparisonreport(screen);
  EXPECT_FALSE(platform::fileexists(settings::gs.tempfilepath));

  settings::gs.isestimatingmode = -1;
  screen.joblst[1].phoneno = core::padright("555-0199", 15);
  screen.joblst[2].phoneno = core::padright("555 0100", 15);
  jobs::reports::reportscommand2(screen, "cmdProdversusestcomparisonreport");
  EXPECT_EQ(core::trimvariant(screen.joblst[1].jobnumber), "77");
  EXPECT_EQ(core::trimvariant(screen.joblst[2].jobnumber), "1234");
}

TEST_F(comparison, saccodesbybiditemandestimatefield) {
  // Each line pairs a bid item with its code text; the blank line between them must be skipped
  // without ending the list.
  drive.write(estimatefolder + "SACCODES-1234.txt", "\"FT\",\"1001 Footings\"\r\n\r\n\"SL\",\"2002 Slabs\"\r\n");
  dialogs->expectmsgbox("Do you want the standard Comparison Report", resno)
      .expectmsgbox("For one job, this SAC report", resok)
      .expectinput("Enter the Job Number below", " 1234 ")
      .expectmsgbox("Do you want to continue ?", resno);
  jobs::reports::prodversusestcomparisonreport(screen);
  const auto f = reportfile();
  EXPECT_EQ(core::trimvariant(f[0]), "SAC Code: Job Estimated Tons Versus Production Barlists Comparison Report");
  EXPECT_EQ(core::trimvariant(f[1]), "For Job 1234  MAIN ST  CITY");
  EXPECT_EQ(f[3].substr(0, 8), "SAC CODE");
  // Rows labelled by the code line (as far as the label column goes). FT: the release with bid item " ft" (.1) against the estimate lines with F field FT (.2).
  EXPECT_EQ(row("FT 1001 FOOT").substr(12, 24), "      .2      .1      .1");
  // The difference comes from unrounded tons: .060 less .030 is .030, printed .0, even though the
  // columns beside it read .1 and .0.
  EXPECT_EQ(row("SL 2002 SLAB").substr(12, 24), "      .1      .0      .0");
  EXPECT_EQ(row("TOTALS").substr(12, 24), "      .3      .1      .1");
}

// An unknown number ends the SAC report with one box and one error sound, before any report file
// is written.
TEST_F(comparison, saccodesofanunknownjob) {
  dialogs->expectmsgbox("Do you want the standard Comparison Report", resno)
      .expectmsgbox("For one job, this SAC report", resok)
      .expectinput("Enter the Job Number below", "999")
      .expectmsgbox("Must cancel. Job not found: 999", resok);
  jobs::reports::prodversusestcomparisonreport(screen);
  EXPECT_EQ(errorsounds(), 1);
  EXPECT_FALSE(platform::fileexists(settings::gs.tempfilepath));
}

}  // namespace
