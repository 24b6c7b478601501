// The job-releases listing, the releases report and the shipper report, read back from the
// report file; the bend count; the fixed-column line.
#include "jobs/reports/releasereports.h"

#include <functional>

#include "jobs/relscreen.h"
#include "releasereports_fixture.h"

namespace {

using platform::resno;
using platform::resyes;
using relreportstest::reportsfixture;

// A line of width blanks with the texts at their columns.
std::string cols(std::size_t width, std::initializer_list<std::pair<int, std::string>> fields) {
  // Columns count from 1. The expected lines are built with the same putat that the reports use,
  // so a text too long for the line is cut in both; bendcountandfixedcolumns checks putat itself
  // against plain strings.
  std::string l(width, ' ');
  for (const auto& [c, t] : fields) jobs::reports::putat(l, c, t);
  return l;
}

// A bar has one bend fewer than it has non-zero dimensions, and never less than 0. Slot 0 is not a
// dimension, a gap between slots does not matter, and a negative value counts like a positive one:
// 9 in slot 0 with -5 in slot 4 gives 0, but -5 and 1 in slots 4 and 5 give 1.
TEST(releasereports, bendcountandfixedcolumns) {
  struct c {
    std::vector<std::pair<int, int>> dims;  // slot, value
    std::int32_t bends;
  };
  for (const c& k : std::vector<c>{{{}, 0},
                                   {{{1, 10}}, 0},
                                   {{{1, 10}, {2, 5}}, 1},
                                   {{{1, 10}, {2, 5}, {3, 7}}, 2},
                                   {{{1, 10}, {12, 5}}, 1},
                                   {{{0, 9}, {4, -5}}, 0},
                                   {{{4, -5}, {5, 1}}, 1}}) {
    // Slots that a case does not name must be zero, as any other value would count as a dimension.
    std::array<std::int32_t, 13> d{};
    for (auto [s, v] : k.dims) d[static_cast<std::size_t>(s)] = v;
    EXPECT_EQ(jobs::reports::Bendsinbar(d), k.bends);
  }
  std::array<std::int32_t, 13> all{};
  all.fill(3);
  // Thirteen slots are filled, twelve of them count, and twelve dimensions make 11 bends.
  EXPECT_EQ(jobs::reports::Bendsinbar(all), 11);

  std::string l(10, ' ');
  jobs::reports::putat(l, 8, "ABCDEF");  // never lengthens the line
  jobs::reports::putat(l, 1, "xy");
  EXPECT_EQ(l, "xy     ABC");
  // The column given is where the text ends: six characters ending at 10 cover columns 5 to 10 and
  // overwrite the ABC.
  jobs::reports::putending(l, 10, "PAGE 2");
  EXPECT_EQ(l, "xy  PAGE 2");
  // A positive number keeps a blank where the minus sign would stand, so 5 and -5 come out equally
  // wide.
  EXPECT_EQ(jobs::reports::counttext(5), " 5");
  EXPECT_EQ(jobs::reports::counttext(-5), "-5");
}

// Lists two jobs, of which only the first gets releases. Of its four, two belong in the listing;
// the estimate and the release without a tag date are there to be left out.
class releaselisting : public reportsfixture {
 protected:
  using msgboxanswer = platform::msgboxresult;
  void SetUp() override {
    reportsfixture::SetUp();
    setjobs(screen, {job("1234", "MAIN ST", "CITY CONCRETE"), job("77")});
    auto r1 = release("1234", "1234-1", 2999);
    r1.datetagged = "03/01/24";
    r1.materialusage = core::padright("FOOTINGS", 30);
    r1.orderno = core::padright("PO1", 8);
    auto r2 = release("1234", "1234-2", 0, 3000);
    // The same date is written in another form here, and the listing must print it as 03/02/24.
    r2.datetagged = "3/2/2024";
    r2.matcode = "EP";
    auto est = release("1234", "1234-EST", 500);
    // The tag date lies within the range, so it is the release number ending in EST that keeps
    // this one out.
    est.datetagged = "03/02/24";
    auto untagged = release("1234", "1234-3", 700);
    writereleases("1234", {r1, r2, est, untagged});
  }
  // Queues the answers in the order in which the listing asks. A starting date of ALL, in either
  // case, drops that range, so no ending date is asked for it. Tag dates replace the order
  // numbers, which is why PO1 appears nowhere. The No to the last question does not stop the
  // report: it is still written and shown.
  void questions(const std::string& end, msgboxanswer tons) {
    dialogs->expectinput("Enter Starting Job Line #", "1")
        .expectinput("Enter Ending Job Line #", end)
        .expectmsgbox("Show Only Releases With a Tag Date", resyes)
        .expectinput("Enter Starting Tag Date", "1/1/2024")
        .expectinput("Enter Ending Tag Date", "03/31/24")
        .expectinput("Enter Starting Order Date", "all")
        .expectmsgbox("Print Fab Date instead of Order # ?", resno)
        .expectmsgbox("Print Tag Date instead of Order # ?", resyes)
        .expectinput("Enter Starting Delivery Date", "ALL")
        .expectinput("Enter Starting Fab Date", "ALL")
        .expectmsgbox("Show Tons rather than Lbs", tons)
        .expectinput("To report on just one detailer", "ALL")
        .expectmsgbox("Show Shipper #", resno)
        .expectmsgbox("Show Delivery Date", resno)
        .expectmsgbox("Export Releases Report to File", resno)
        .expectmsgbox("Do you want to continue ?", resno);
  }
  jobs::jobscreen screen;
};

TEST_F(releaselisting, tonslistingwithitsheadingandtotals) {
  questions("500", resyes);  // an ending line past the list stops at the last job
  // Goes in by the command name, so the dispatch to the listing is tested along with it.
  jobs::reports::reportscommand2(screen, "cmdSavejobs");
  // The customer is cut to 8 characters. The total is (2999 + 3000) / 2000 = 2.9995, printed as 3.
  const std::vector<std::string> expected{
      cols(78, {{1, "3/14/2024 2:05 PM"}, {21, "RELEASE LISTING FROM 01/01/24 THRU 03/31/24"}, {73, "PAGE 1"}}),
      "",
      "",
      "",
      cols(78, {{1, "JOB#"}, {10, "RLS NO."}, {23, "TAGDATE"}, {32, "CUSTOMER"}, {41, "DESCRIPTION"}, {75, "TONS"}}),
      "",
      // 2,999 lbs is 1 ton, 3,000 lbs 2 tons; the total is rounded from the summed pounds.
      cols(78, {{1, "1234"}, {10, "1234-1"}, {23, "03/01/24"}, {32, "CITY CON"}, {41, "FOOTINGS"}, {73, "     1"}}),
      cols(78, {{1, "1234"}, {10, "1234-2"}, {23, "03/02/24"}, {32, "CITY CON"}, {71, "EP"}, {73, "     2"}}),
      "",
      cols(78, {{67, "TOTALS"}, {73, "     3"}})};
  EXPECT_EQ(reportfile(), expected);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Job Report");
  // The focus goes back to the job grid once the listing is done.
  EXPECT_EQ(screen.grid().focusrequests(), 1);
  // The remembered answers are offered the next time.
  EXPECT_EQ(jobs::reports::releaselistinganswers.tagfrom, "01/01/24");
}

TEST_F(releaselisting, fiftyonereleasespageafterfifty) {
  std::vector<store::releaserecord> many;
  // Each release needs a tag date inside the scripted range, or it would not be listed and the
  // page would not fill.
  for (int i = 1; i <= 51; ++i) {
    auto r = release("1234", "1234-" + std::to_string(i), 10);
    r.datetagged = "03/05/24";
    many.push_back(r);
  }
  // Replaces the releases that SetUp wrote, so the total is 51 x 10 = 510 pounds.
  writereleases("1234", many);
  questions("1", resno);
  jobs::reports::releaselisting(screen);
  const auto f = reportfile();
  ASSERT_EQ(f.size(), 6u + 50 + 1 + 6 + 1 + 2);
  EXPECT_EQ(f[56], "\f");
  EXPECT_EQ(f[57].substr(72), "PAGE 2");
  EXPECT_EQ(f[63].substr(0, 16), "1234     1234-51");
  EXPECT_EQ(f[65], cols(78, {{63, "TOTALS"}, {70, "      510"}}));
}

// Both ways of ending early give one error sound and hand the focus back to the grid, and neither
// leaves a report file behind.
TEST_F(releaselisting, badrangesandcancelledselectionendwithouttext) {
  // The range runs backwards, and no further question is scripted because the listing ends here.
  dialogs->expectinput("Enter Starting Job Line #", "5").expectinput("Enter Ending Job Line #", "3");
  jobs::reports::releaselisting(screen);
  EXPECT_EQ(errorsounds(), 1);
  // "s" in lower case opens the jobs selection screen; no screen to pick on counts as Cancel.
  dialogs->expectinput("Enter Starting Job Line #", "s");
  jobs::reports::releaselisting(screen);
  EXPECT_EQ(errorsounds(), 2);
  EXPECT_FALSE(platform::fileexists(settings::gs.tempfilepath));
  EXPECT_EQ(screen.grid().focusrequests(), 2);
}

class releasesreport : public reportsfixture {
 protected:
  void SetUp() override {
    reportsfixture::SetUp();
    store::stg.curjob = job("1234", "MAIN ST", "CITY CONCRETE");
    screen.rellst.assign(1, store::releaserecord{});
    for (int i = 1; i <= 30; ++i) {
      auto r = release("1234", "1234-" + std::to_string(i), 100, 50);
      r.note[2] = core::padright("SLAB " + std::to_string(i), 15);
      r.dateordered = "02/01/24";
      screen.rellst.push_back(r);
    }
    screen.rellst[3].releasenumber = std::string(12, ' ');
    screen.rellst[4].releasenumber = core::padright("1234-EST", 12);
  }
  // The report of release lines first to last, with notes and line numbers; the units asked
  // after the range are the caller's.
  std::vector<std::string> rangereport(const std::function<void()>& units, const std::string& last) {
    dialogs->expectmsgbox("Include All releases (or a range of line numbers)", resyes);
    // The script is in order, so the unit questions have to be queued at exactly this point. They
    // differ by setting: one question about tons in imperial units, two in metric.
    units();
    dialogs->expectmsgbox("Show Material Usage rather than 2 Notes", resno)
        .expectmsgbox("Sort by Note #1", resno)
        .expectmsgbox("Show Line Numbers on report", resyes)
        .expectmsgbox("Show 'Revision' in Heading instead of  'Ord. Date'", resno)
        .expectinput("FIRST LINE # of first release", "1")
        .expectinput("LAST LINE # of last release", last)
        .expectmsgbox("Export Job-Releases Report to File", resno)
        .expectmsgbox("Do you want to continue ?", resno);
    jobs::reports::releasescommand(screen, "cmdReport");
    return reportfile();
  }
  jobs::releasescreen screen;
};

TEST_F(releasesreport, rangeoftwopagesinpoundswithnotes) {
  const auto before = screen.rellst;
  const auto f = rangereport([this] { dialogs->expectmsgbox("Show Tons rather than Lbs", resno); }, "30");
  ASSERT_EQ(f.size(), 5u + 50 + 1 + 5 + 10 + 2);
  EXPECT_EQ(f[0], cols(75, {{2, "JOB 1234 RELEASES: MAIN ST"}, {57, "03-14-2024   PAGE 1"}}));
  EXPECT_EQ(f[1], cols(75, {{2, "Contractor: CITY CONCRETE"}}));
  EXPECT_EQ(f[3], cols(75, {{6, "REL #"}, {15, "NOTES"}, {46, "DWG"}, {54, "ORD.DATE"}, {63, "   LBS"}, {70, "  UNSH"}}));
  EXPECT_EQ(f[5], cols(75, {{1, "   1"}, {6, "1234-1"}, {15, "SLAB 1"}, {54, "02/01/24"}, {62, "    150"}, {69, "     50"}}));
  EXPECT_EQ(f[6], "");
  // A blank release number prints "-" with its data; an estimate release only its number.
  EXPECT_EQ(f[9].substr(0, 20), "   3 -        SLAB 3");
  EXPECT_EQ(f[11], cols(75, {{1, "   4"}, {62, "      0"}, {69, "      0"}}));
  EXPECT_EQ(f[55], "\f");
  EXPECT_EQ(f[56], cols(75, {{2, "JOB 1234 RELEASES: MAIN ST"}, {57, "03-14-2024   PAGE 2"}}));
  // The estimate's 150 pounds are left out of the totals: 29 x 100 = 2900 shipped and 29 x 50 =
  // 1450 unshipped, 4350 together. The release with the blank number is counted.
  EXPECT_EQ(f.back(), cols(75, {{2, "BS=2900 BU=1450 ES=0 EU=0 TS=2900"}, {55, "TOT"}, {59, "    4350"}, {68, "    1450"}}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Job-Release Report");
  EXPECT_TRUE(screen.skipnextactivate);
  // The list is as it was: the "-" lived for the run only.
  EXPECT_TRUE(core::isblanktext(screen.rellst[3].releasenumber));
  // Compares the number of records only; the line above is what checks the restored number.
  EXPECT_EQ(screen.rellst.size(), before.size());
}

// In kilograms each row and the TOT row are the weight they total, converted and rounded once:
// 50 lb unshipped is 22.68 kg and prints 23 on each row, and the two rows' 100 lb total 45
// (45.36), not the 46 of the rows added.
TEST_F(releasesreport, kilogramtotalsaretheweightofthereleases) {
  // Both flags are set, as the choice of unit questions follows from them.
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  const auto f = rangereport(
      [this] {
        dialogs->expectmsgbox("Show metric weight instead of imperial weight", resyes)
            .expectmsgbox("Show Metric Tons rather than Kg", resno);
      },
      "2");
  // Joins the whole report, so a failed check shows the page and not just one piece of a line.
  std::string all;
  for (const auto& l : f) all += l + "\n";
  // Stops the test when the report is too short, since f[5] would otherwise be read past the end.
  ASSERT_GE(f.size(), 8u) << all;
  // 150 pounds are 68.04 kg and print as 68. The total of the two rows is 300 pounds, 136.08 kg,
  // printed as 136.
  EXPECT_EQ(f[5].substr(61, 14), "     68     23") << all;
  EXPECT_EQ(f.back().substr(54, 21), "TOT      136       45") << all;
}

TEST_F(releasesreport, pickedreleasesintonswiththeirheading) {
  jobs::reports::showrelselecthook = [](jobs::reports::relselectscreen& s) {
    s.zgrid_Click(1, 5);
    s.zgrid_Click(1, 2);
    s.cmdOkay_Click();
  };
  // Slot 0 is left out because writereleases adds one; passing it along would move each release
  // down by one.
  writereleases("1234", std::vector<store::releaserecord>(screen.rellst.begin() + 1, screen.rellst.end()));
  const std::string title = "Releases report for job 1234 - 2 Selected Releases";
  dialogs->expectmsgbox("Include All releases (or a range of line numbers)", resno)
      .expectmsgbox("Show Tons rather than Lbs", resyes)
      .expectmsgbox("Show Material Usage rather than 2 Notes", resyes)
      .expectmsgbox("Show Line Numbers on report", resno)
      .expectmsgbox("Show 'Revision' in Heading", resno)
      .expectmsgbox("Export Job-Releases Report to File", resno)
      .expectmsgbox("Do you want to continue ?", resno);
  jobs::reports::releasesreport(screen);
  // The number of picked releases appears in the caption of the dialogs, so it is looked up in the
  // transcript.
  EXPECT_NE(dialogs->transcripttext().find("[" + title + "]"), std::string::npos) << dialogs->transcripttext();
  const auto f = reportfile();
  // Five heading lines, two lines for each of the two releases, and two for the totals. Without
  // line numbers the release number moves from column 6 to column 2.
  ASSERT_EQ(f.size(), 5u + 4 + 2);
  EXPECT_EQ(f[0].substr(0, 35), " JOB 1234 Selected Releases: MAIN S");
  EXPECT_EQ(f[3].substr(62, 6), "  TONS");
  // In list order, 2 before 5; 150 lbs is 0 tons.
  EXPECT_EQ(f[5], cols(75, {{2, "1234-2"}, {54, "02/01/24"}, {63, "     0"}, {70, "     0"}}));
  EXPECT_EQ(f[7].substr(0, 13), " 1234-5      ");
}

// Four releases of 1500 + 600 = 2100 pounds, with shippers that are out of order, repeated and
// blank, and with one of them epoxy coated. The screen's list and the release file start out
// equal.
class shipperreport : public reportsfixture {
 protected:
  void SetUp() override {
    reportsfixture::SetUp();
    store::stg.curjob = job("1234", "MAIN ST", "CITY");
    // The color column is narrower than this text, so the report prints ORANG.
    store::stg.curjob.loadcolor = core::padright("ORANGE", 8);
    screen.rellst.assign(1, store::releaserecord{});
    const char* shippers[] = {"B2", "A1", "", "A1"};
    for (int i = 0; i < 4; ++i) {
      auto r = release("1234", "1234-" + std::to_string(i + 1), 1500, 600);
      r.shipperno = core::padright(shippers[i], 8);
      r.relsymbol = "S";
      r.matcode = i == 1 ? "E " : "  ";
      screen.rellst.push_back(r);
    }
    writereleases("1234", std::vector<store::releaserecord>(screen.rellst.begin() + 1, screen.rellst.end()));
  }
  jobs::releasescreen screen;
};

// The lines are 4 of heading, 2 for each of the 4 releases, 2 for each of the 3 shipper groups and
// 2 of totals. The blank shipper is a group of its own with its own subtotal.
TEST_F(shipperreport, shipperordersubtotalsandcoatings) {
  const std::string t = "Shipper report for job 1234";
  dialogs->expectmsgbox("Include all releases for report?", resyes)
      .expectmsgbox("Include separate Shipped and Unshipped columns", resno)
      .expectmsgbox("Include separate Light and Heavy Bent", resno)
      .expectmsgbox("Print Control Code", resno)
      .expectmsgbox("Print Order # instead of Color and Symbol?", resno)
      .expectmsgbox("Print FOR APPROVAL column", resno)
      .expectmsgbox("Show Tons rather than Lbs", resno)
      .expectmsgbox("Include subtotals per shipper number", resyes)
      .expectmsgbox("Do you want to continue ?", resno)
      .expectmsgbox(t + ": Export to File", resno);
  jobs::reports::releasescommand(screen, "cmdReportbyshipper");
  const auto f = reportfile();
  ASSERT_EQ(f.size(), 4u + 8 + 6 + 2);
  EXPECT_EQ(f[0], cols(110, {{1, "SHIPPER REPORT FOR JOB 1234  MAIN ST  CITY"}, {92, "03-14-2024   PAGE 1"}}));
  EXPECT_EQ(f[2], cols(110, {{1, "SHPR"}, {10, "LOD#"}, {15, "SHIPDATE"}, {25, "REL#"}, {39, "MATERIAL USAGE"},
                             {73, "DWG#"}, {83, "MAT"}, {92, "   LBS"}, {99, "COL"}, {103, "SYM"}}));
  // Blank shipper first, then A1 twice, then B2; a subtotal after each group.
  EXPECT_EQ(f[4], cols(110, {{25, "1234-3"}, {91, "   2100"}, {99, "ORANG"}, {105, "S"}}));
  EXPECT_EQ(f[6], cols(110, {{76, "SUBTOTALS"}, {86, "    2100"}}));
  EXPECT_EQ(f[8], cols(110, {{1, "A1"}, {25, "1234-2"}, {83, "E"}, {91, "   2100"}, {99, "ORANG"}, {105, "S"}}));
  EXPECT_EQ(f[10].substr(0, 6), "A1    ");
  // Two releases share shipper A1, so the group comes to 2 x 2100 = 4200.
  EXPECT_EQ(f[12], cols(110, {{76, "SUBTOTALS"}, {86, "    4200"}}));
  EXPECT_EQ(f[14].substr(0, 2), "B2");
  // Two coatings: epoxy from column 62, then black from 49.
  EXPECT_EQ(f.back(), cols(110, {{49, "BL=6300"}, {62, "EP=2100"}, {79, "TOTALS"}, {86, "    8400"}}));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].width, 55);
  // The screen reads its file again: the file's order, shown from line 1.
  EXPECT_EQ(core::trimvariant(screen.rellst[1].shipperno), "B2");
  EXPECT_GE(screen.grid.focusrequests(), 1);
}

TEST_F(shipperreport, controlcodesandtonswithshippedcolumns) {
  screen.rellst[1].note[3] = core::padright("7.25", 15);
  screen.rellst[1].note[5] = core::padright("A.1 B", 15);
  screen.rellst[2].note[2] = core::padright("1.5", 15);
  screen.rellst[2].note[6] = core::padright("2.5", 15);
  screen.rellst[3].note[1] = core::padright("9.", 15);
  settings::gs.iscustomerpolvetris = -1;  // keeps the list order
  // The answers change which questions follow. With separate shipped and unshipped columns the
  // script has the TAGGED question in place of the one on light and heavy bent, and none about FOR
  // APPROVAL.
  dialogs->expectmsgbox("Include all releases for report?", resyes)
      .expectmsgbox("Include separate Shipped and Unshipped columns", resyes)
      .expectmsgbox("Print TAGGED and UNTAGGED", resno)
      .expectmsgbox("Print Control Code", resyes)
      .expectmsgbox("Print Order # instead of Color and Symbol?", resyes)
      .expectmsgbox("Show Tons rather than Lbs", resyes)
      .expectmsgbox("Include subtotals per shipper number", resno)
      .expectmsgbox("Do you want to continue ?", resno)
      .expectmsgbox("Export to File", resno);
  jobs::reports::cmdReportbyshipper_Click(screen);
  const auto f = reportfile();
  // Without subtotals only the heading, two lines per release and the totals remain.
  ASSERT_EQ(f.size(), 4u + 8 + 2);
  // The additional columns widen the line from 110 to 130 characters.
  EXPECT_EQ(f[0].size(), 130u);
  EXPECT_EQ(f[2].substr(101, 16), "  SHPD      UNSH");
  // 1500 shipped and 600 unshipped: 1 ton in all, 1 shipped and 0 unshipped.
  EXPECT_EQ(f[4].substr(14, 4), "7.25");
  // Each column is rounded from its own pounds: 2100 / 2000 = 1.05 gives 1, 1500 / 2000 = 0.75
  // gives 1, and 600 / 2000 = 0.3 gives 0.
  EXPECT_EQ(f[4].substr(91, 6), "     1");
  EXPECT_EQ(f[4].substr(101, 6), "     1");
  EXPECT_EQ(f[4].substr(111, 6), "     0");
  EXPECT_EQ(f[6].substr(14, 3), "2.5");
  EXPECT_EQ(f[8].substr(14, 8), "        ");  // a note ending in its only point never qualifies
}

}  // namespace

namespace {

// The shipper report normally ends by reading the release file again, which would replace the list
// and lose what was typed. When the first read has failed, the report must instead put back the
// list it started with, edits included.
TEST_F(shipperreport, alistthatcouldnotbesavedkeepsitsedits) {
  // Brings up the one extra message in this script, the notice that is answered with OK.
  screen.readfailed = true;
  // Changed in the list only. The file still has the old text, so finding EDITED afterwards proves
  // that the list was not read again.
  screen.rellst[1].materialusage = core::padright("EDITED", 30);
  dialogs->expectmsgbox("Include all releases for report?", resyes)
      .expectmsgbox("Include separate Shipped and Unshipped columns", resno)
      .expectmsgbox("Include separate Light and Heavy Bent", resno)
      .expectmsgbox("Print Control Code", resno)
      .expectmsgbox("Print Order # instead of Color and Symbol?", resno)
      .expectmsgbox("Print FOR APPROVAL column", resno)
      .expectmsgbox("could not be read when the screen opened", platform::resok)
      .expectmsgbox("Show Tons rather than Lbs", resno)
      .expectmsgbox("Include subtotals per shipper number", resno)
      .expectmsgbox("Do you want to continue ?", resno)
      .expectmsgbox("Export to File", resno);
  jobs::reports::cmdReportbyshipper_Click(screen);
  // Four releases and the empty slot 0. The check comes first because the lines below index into
  // the list.
  ASSERT_EQ(screen.rellst.size(), 5u);
  EXPECT_EQ(core::trimvariant(screen.rellst[1].shipperno), "B2");  // the order before the sort
  EXPECT_EQ(core::trimvariant(screen.rellst[1].materialusage), "EDITED");
}

}  // namespace
