// The totals chart by size and bending: its questions, release rules, stock-length columns and
// output, read back from the report file.
#include "jobs/reports/totalschart.h"

#include "releasereports_fixture.h"
#include "settings/parms.h"

namespace {

using linestest::bar;
using platform::rescancel;
using platform::resno;
using platform::resok;
using platform::resyes;

// Drives the chart through its dialogs: questions() queues the answers, the chart runs on the job
// screen, and the test reads the written file by column position. Answers must be queued before
// the run that uses them.
class totalschart : public relreportstest::reportsfixture {
 protected:
  void SetUp() override {
    reportsfixture::SetUp();
    // A setup line holds its label in the first 40 columns and its value from column 40 on.
    settings::gs.parmslines[1] = core::padright("Program drive", 40) + "C:";
    setjobs(screen, {job("1234", "MAIN ST", "CITY CONCRETE"), job("555"), job("Z1234")});
  }
  // Questions 1 to 17 with the usual answers; the caller adds what follows.
  void questions(const std::string& start, const std::string& end, bool tons, bool counts, const std::string& stock,
                 const std::string& material = "ALL", const std::string& letter = "") {
    dialogs->expectinput("Enter Starting Job Line #", start);
    // "S", in either case, picks jobs on the selection screen instead of by range, so no ending
    // line is asked.
    if (!core::sametextignorecase(start, "S")) dialogs->expectinput("Enter Ending Job Line #", end);
    dialogs->expectinput("Enter Starting Order Date", "ALL")
        .expectinput("Enter Starting tag Date", "ALL")
        .expectinput("Enter Starting Delivery Date", "ALL")
        .expectinput("Do you want to include Unshipped, Shipped, or All (U/S/A) ?", "A")
        .expectinput("Valid Material Codes follow:", material)
        .expectmsgbox("Show Tons rather than Lbs or Linear Feet", tons ? resyes : resno)
        .expectmsgbox("Show Bar Line Counts", counts ? resyes : resno);
    // With bar line counts on, this yes/no question is not asked and the stock lengths are asked
    // for directly, so a test that wants counts passes a stock answer too.
    if (!counts) dialogs->expectmsgbox("Show Stock Length Columns", stock.empty() ? resno : resyes);
    if (!stock.empty()) dialogs->expectinput("Enter from 1 to 4 Stock Lengths", stock);
    // Quantity or linear feet is a choice only without stock columns and without tons.
    if (stock.empty() && !tons) dialogs->expectmsgbox("Show Quantity rather than Linear Feet", resyes);
    dialogs->expectmsgbox("Show Rebar Only", resno).expectinput("To exclude any release with a particular letter", letter);
  }
  // The chart of the job on job line n with all its releases, as written.
  std::vector<std::string> chartofjob(const std::string& line, const std::string& jobnumber, bool tons,
                                      const std::string& stock) {
    // The same line as start and end limits the range to one job.
    questions(line, line, tons, false, stock);
    dialogs->expectmsgbox("Include all releases for job " + jobnumber + " in this report?", resyes)
        .expectmsgbox("Do you want to continue ?", resno);
    // Goes in by the command name, so the dispatch from the jobs screen is covered along with the
    // chart.
    jobs::reports::reportscommand2(screen, "cmdJobselectedrelstotalchart");
    return reportfile();
  }
  jobs::jobscreen screen;
};

TEST_F(totalschart, stocklengthsareread) {
  struct c {
    std::string answer;
    std::int16_t count;
    std::int32_t first, second;
  };
  // Feet become quarter-inches: 20 x 12 x 4 = 960 and 30 x 12 x 4 = 1440. An empty entry ends the
  // reading, so "20,,30" gives one length; blanks around a number are ignored and a fifth length
  // is dropped. The blank answer comes last so that the check after the loop can show what it
  // leaves in the settings.
  for (const c& k : std::vector<c>{{"20,30", 2, 960, 1440}, {"20,,30", 1, 960, 0}, {" 20 , 30,40,60,80", 4, 960, 1440},
                                   {"", 0, 0, 0}}) {
    jobs::reports::totalschartrun run;
    jobs::reports::readstocklengths(run, k.answer);
    EXPECT_EQ(run.stockcount, k.count) << k.answer;
    EXPECT_EQ(run.stocklengths[1], k.first) << k.answer;
    EXPECT_EQ(run.stocklengths[2], k.second) << k.answer;
  }
  // The last answer with a length is remembered in setup line 272; a blank one leaves it.
  EXPECT_EQ(settings::gs.parmsline272, "20 , 30,40,60,80");
  // The lengths are also kept as typed, and the remembered answer goes both into the value half of
  // the setup line and into its own setting.
  jobs::reports::totalschartrun run;
  jobs::reports::readstocklengths(run, "20,30");
  EXPECT_EQ(run.stocklengthtexts[1], "20");
  EXPECT_EQ(settings::gs.parmslines[272].substr(40, 40), core::padright("20,30", 40));
  EXPECT_EQ(settings::gs.parmsline272, "20,30");
}

TEST_F(totalschart, releaserules) {
  store::stg.curjob = job("1234");
  // One run serves all the cases below, so each group must clear the filter of the group before it
  // or the results mix.
  jobs::reports::totalschartrun run;
  struct c {
    const char* number;
    const char* mat;
    std::int32_t unshipped;
    bool taken;
  };
  const auto check = [&](const std::vector<c>& cases, const char* what) {
    for (const c& k : cases) {
      auto r = release("1234", k.number, 100, k.unshipped);
      r.matcode = k.mat;
      EXPECT_EQ(jobs::reports::totalschartreleasetaken(run, r), k.taken) << what << " " << k.number << " " << k.mat;
    }
  };
  // With no filter set, an "EST" release and one with a blank number are still left out.
  check({{"1234-1", "  ", 0, true}, {"1234-EST", "  ", 0, false}, {"", "  ", 0, false}}, "all");
  run.exclusionletter = "Z";
  // The letter need not come last: "1234-1ZA" is excluded as well as "1234-2Z".
  check({{"1234-1ZA", "  ", 0, false}, {"1234-2Z", "  ", 0, false}, {"1234-3", "  ", 0, true}}, "letter");
  run.exclusionletter.clear();
  run.materialfilter = true;
  run.material = "EP";
  // One material choice covers several stored codes: "E ", "10" and "7 " all pass for "EP", while
  // "B " does not.
  check({{"1234-1", "E ", 0, true}, {"1234-2", "10", 0, true}, {"1234-3", "7 ", 0, true}, {"1234-4", "B ", 0, false}},
        "epoxy");
  run.material = "B";
  // A release with no material code counts as black.
  check({{"1234-1", "  ", 0, true}, {"1234-2", "B ", 0, true}, {"1234-3", "EP", 0, false}}, "black");
  run.materialfilter = false;
  run.shipping = "U";
  // Any unshipped amount makes a release unshipped: 50 passes "U" and fails "S", and 0 does the
  // reverse.
  check({{"1234-1", "  ", 50, true}, {"1234-2", "  ", 0, false}}, "unshipped");
  run.shipping = "S";
  check({{"1234-1", "  ", 50, false}, {"1234-2", "  ", 0, true}}, "shipped");
  run.shipping = "A";
  run.orderfilter = true;
  run.orderfrom = "01/01/24";
  run.orderto = "01/31/24";
  auto r = release("1234", "1234-1");
  // The end of the range is included, and dates compare as dates: "1/31/2024" equals "01/31/24"
  // though the texts differ.
  r.dateordered = "1/31/2024";
  EXPECT_TRUE(jobs::reports::totalschartreleasetaken(run, r));
  r.dateordered = "02/01/24";
  EXPECT_FALSE(jobs::reports::totalschartreleasetaken(run, r));
  // A release without an order date cannot fall in a range, so it drops out once the order filter
  // is on.
  r.dateordered = "";
  EXPECT_FALSE(jobs::reports::totalschartreleasetaken(run, r));
}

TEST_F(totalschart, stockcolumnsandlinecountsforonejob) {
  auto bent = bar(3, "5", 960, "17");
  writereleases("1234", {release("1234", "1234-1"), release("1234", "1234-2")});
  // The 3 bent bars are 20 ft long too, which shows that length alone does not put a bar in a
  // stock column.
  writebarlist("1234-1", {bar(10, "5", 960), bar(2, "5", 480), bent, bar(1, "6X6W", 960)});
  writebarlist("1234-2", {bar(4, "6", 1920)});
  questions("1", "1", false, true, "20,40");
  dialogs->expectmsgbox("Include all releases for job 1234 in this report?", resyes)
      .expectmsgbox("Do you want to continue ?", resno);
  jobs::reports::reportscommand2(screen, "cmdJobselectedrelstotalchart");
  const auto f = reportfile();
  ASSERT_GE(f.size(), 8u);
  EXPECT_EQ(f[0].size(), 132u);
  EXPECT_EQ(core::trimvariant(f[1]), "For Job 1234  MAIN ST  CITY CONCRETE");
  EXPECT_EQ(core::trimvariant(f[2]),
            "For All Order Dates, For All Tag Dates, For All Delivery Dates, ** Shipped & Unshipped **");
  EXPECT_EQ(f[3].substr(13, 78), "--   TOTAL      --  --   STOCK 20   --  --   STOCK 40   --  --   STRAIGHT   --");
  // #5: 15 pieces in all; the 10 straight bars of 20'-0 (209 lbs) in STOCK 20, the 2 short ones
  // still straight, the 3 bent ones heavy bent; 3 bar lines.
  std::size_t five = 0;
  // Row 0 is a heading, so an index still at 0 afterwards means that no #5 row was found.
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i].rfind("#5", 0) == 0) five = i;
  ASSERT_NE(five, 0u);
  const std::string& r5 = f[five];
  EXPECT_EQ(r5.substr(14, 7), "     15");
  // Column groups start 20 apart, at 14, 34, 54 and 74: 7 places of quantity, then 10 of weight.
  // Here 10 x 20 ft x 1.043 = 208.6, shown as 209.
  EXPECT_EQ(r5.substr(34, 17), "     10       209");
  EXPECT_EQ(r5.substr(54, 7), "      0");
  EXPECT_EQ(r5.substr(74, 7), "      2");
  EXPECT_EQ(core::trimvariant(f[five + 1]), "Lines 3");
  // The mesh line counts as a line but never enters a stock column.
  EXPECT_EQ(core::trimvariant(f.back()), "Tot Lines 5");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].width, 76);
  EXPECT_EQ(shown[0].option, 156);
  // The run hands the focus back to the jobs grid once.
  EXPECT_EQ(screen.grid().focusrequests(), 1);
}

// A metric job's stock length typed as millimetres counts its bars of exactly that length; the
// feet of the same answer still take the bars within a quarter-inch rounding of them.
TEST_F(totalschart, ametricjobsstocklengthinmillimetres) {
  screen.joblst[2] = job("555", "", "", "M", "H");
  writereleases("555", {release("555", "555-1")});
  // 20 ft is 6096 mm, so the 3 bars go to STOCK 20 and the 20 bars of 6000 mm to their own column.
  // 5990 mm is 10 mm short of 6000, more than a quarter-inch (6.35 mm), and stays in STRAIGHT: 3 +
  // 20 + 2 = 25.
  writebarlist("555-1", {bar(20, "15", 6000), bar(3, "15", 6096), bar(2, "15", 5990)});
  const auto f = chartofjob("2", "555", false, "20,6000");
  ASSERT_GE(f.size(), 8u);
  EXPECT_EQ(f[3].substr(13, 78), "--   TOTAL      --  --   STOCK 20   --  --   STOCK 6000   ----   STRAIGHT   --");
  std::size_t row = 0;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i].rfind("15", 0) == 0) row = i;
  std::string all;
  for (const auto& l : f) all += l + "\n";
  ASSERT_NE(row, 0u) << all;
  EXPECT_EQ(f[row].substr(14, 7), "     25") << all;
  EXPECT_EQ(f[row].substr(34, 7), "      3") << all;
  EXPECT_EQ(f[row].substr(54, 7), "     20") << all;
  EXPECT_EQ(f[row].substr(74, 7), "      2") << all;
}

TEST_F(totalschart, selectedjobsinmetrictonsandthechecklist) {
  settings::gs.iscustomergarvik = -1;
  store::stg.reportdatekind = 1;
  screen.joblst[2] = job("555", "", "", "M", "S");
  writereleases("555", {release("555", "555-1"), release("555", "555-2RS_")});
  writebarlist("555-1", {bar(10, "16", 6096)});
  writebarlist("555-2RS_", {bar(1, "16", 6096)});
  settings::gs.parmsline572 = -1;
  jobs::reports::releasereportshooks.showjobselectionscreen = [](const std::vector<store::jobrecord>&) {
    // Answers for the job selection screen; picks start at index 1. Z1234 has no releases here, so
    // it counts in the heading but adds no bars.
    store::stg.joblisttable = {"", "555", "Z1234"};
  };
  // Selected jobs are not asked about including all releases, so only the closing question
  // follows.
  questions("s", "", true, false, "");
  dialogs->expectmsgbox("Do you want to continue ?", resno);
  jobs::reports::jobselectedreleasestotalchartreport(screen);
  const auto f = reportfile();
  EXPECT_EQ(core::trimvariant(f[1]), "For 2 SELECTED Jobs");
  // 10 bars less the 1 of the "RS_" release; 85 kg is 188 lbs (kg x 2.2046), .1 ton (85 kg
  // would read .0).
  std::size_t row = 0;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (f[i].rfind("16mm", 0) == 0) row = i;
  std::string all;
  for (const auto& l : f) all += l + "\n";
  ASSERT_NE(row, 0u) << all;
  EXPECT_EQ(f[row].substr(14, 7), "      9");
  // A ton is 2000 lbs: 188 / 2000 = .094 rounds to .1, while 85 / 2000 = .0425 would round to .0.
  EXPECT_EQ(f[row].substr(24, 7), "     .1");
  ASSERT_GE(f.size(), 8u);
  // The checklist closes the file after a blank line, so it is found by counting back from the
  // end.
  EXPECT_EQ(f[f.size() - 8], "");
  EXPECT_EQ(f[f.size() - 7], "ARE THERE ANY SMOOTH DOWELS?    ________ YES        ________ NO");
  EXPECT_EQ(f.back(),
            "DOUBLE CHECK THE SQUARE FOOTAGE OF THE ASSUMED WEIGHT TO THE WEIGHT OF THE PRINTOUT.    ________ YES"
            "        ________ NO");
  EXPECT_EQ(shown[0].width, 84);
}

// In tons the Total row is the load's weight rounded once: three sizes of 0.14 tons each read
// .1 apiece and .4 together (0.42 tons), not the .3 of the rounded rows.
TEST_F(totalschart, thetotalrowistheloadroundedonce) {
  writereleases("1234", {release("1234", "1234-1")});
  // About 280 lb of each of #4, #5 and #6.
  writebarlist("1234-1", {bar(21, "4", 960), bar(13, "5", 992), bar(9, "6", 992)});
  const auto f = chartofjob("1", "1234", true, "");
  std::string all;
  for (const auto& l : f) all += l + "\n";
  // The total starts at -1, so a chart without a Total row fails instead of passing as zero.
  double rows = 0, total = -1;
  int sizes = 0;
  for (const std::string& l : f) {
    // The weight fills columns 24 to 30; a shorter line cannot hold it, and substr would throw on
    // one shorter than 24.
    if (l.size() < 31) continue;
    const double v = core::val(core::trimvariant(l.substr(24, 7)));
    if (l.rfind("Total", 0) == 0) total = v;
    else if (l.rfind("#", 0) == 0) {
      rows += v;
      ++sizes;
    }
  }
  EXPECT_EQ(sizes, 3) << all;
  EXPECT_NEAR(rows, 0.3, 1e-9) << all;
  EXPECT_NEAR(total, 0.4, 1e-9) << all;
}

TEST_F(totalschart, earlyendsandpickedreleases) {
  // A bad range ends without a message; a material code that names nothing is asked again.
  dialogs->expectinput("Enter Starting Job Line #", "5").expectinput("Enter Ending Job Line #", "3");
  jobs::reports::jobselectedreleasestotalchartreport(screen);
  dialogs->expectinput("Enter Starting Job Line #", "1")
      .expectinput("Enter Ending Job Line #", "1")
      .expectinput("Enter Starting Order Date", "1/5/2024")
      .expectinput("Enter Ending Order Date", "not a date");
  jobs::reports::jobselectedreleasestotalchartreport(screen);
  dialogs->expectinput("Enter Starting Job Line #", "1")
      .expectinput("Enter Ending Job Line #", "1")
      .expectinput("Enter Starting Order Date", "ALL")
      .expectinput("Enter Starting tag Date", "ALL")
      .expectinput("Enter Starting Delivery Date", "ALL")
      .expectinput("(U/S/A)", "x")
      .expectinput("Valid Material Codes follow:", "X")
      .expectinput("Valid Material Codes follow:", "")
      ;
  jobs::reports::jobselectedreleasestotalchartreport(screen);
  // One sound over all three runs, and none of them got as far as writing a report file.
  EXPECT_EQ(errorsounds(), 1);
  EXPECT_FALSE(platform::fileexists(settings::gs.tempfilepath));

  // Releases picked on the selection screen: none chosen takes no release.
  writereleases("1234", {release("1234", "1234-1")});
  writebarlist("1234-1", {bar(10, "5", 960)});
  // Okay with an empty list hands back no release numbers, which must not be taken to mean all
  // releases.
  jobs::reports::showrelselecthook = [](jobs::reports::relselectscreen& s) { s.cmdOkay_Click(); };
  questions("1", "1", false, false, "");
  dialogs->expectmsgbox("Include all releases for job 1234", resno).expectmsgbox("Do you want to continue ?", resno);
  jobs::reports::jobselectedreleasestotalchartreport(screen);
  // The report is still written, and its heading says the releases were selected.
  const auto f = reportfile();
  EXPECT_EQ(core::trimvariant(f[2]).rfind("For Selected Releases, For All Order Dates", 0), 0u) << f[2];
  // The bar list does hold 10 #5 bars, so a #5 row here would mean an unpicked release was
  // counted.
  for (const auto& l : f) EXPECT_NE(l.rfind("#5", 0), 0u) << l;
  EXPECT_EQ(jobs::reports::rs.relselectcaption, "Select Releases for Totals Chart by Size/Bending Report");
}

}  // namespace
