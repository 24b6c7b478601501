/*
 * Checks the production report from single bar lines up to its printed text. prodrepaddline adds a
 * bar line to the totals table in prg, prodrepscan fills the same table from the releases that the
 * job list, date range and fab location let through, and prodreplines turns the table into
 * 75-character lines. The table and those settings are globals that carry over from call to call,
 * so a test that needs fresh counts clears the table first. Lengths are in quarter inches, 48 to
 * the foot.
 */
#include "jobs/reports/production.h"

#include <gtest/gtest.h>

#include "core/numbers.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "lines/weights.h"
#include "reportsfixture.h"
#include "units/lengths.h"

namespace {

using jobs::prg;
using store::stg;

class Production : public reportstest::reportsfixture {
 protected:
  // The base setup runs first, so the report settings below stand over whatever it leaves in the
  // shared globals.
  void SetUp() override {
    reportsfixture::SetUp();
    stg.reportlengthbreaks = {"10-00", "20-00"};
    stg.reportdaterange = {"", ""};
    stg.isjobanddaterange = -1;
    stg.reportquantitykind = 1;
    stg.reportdatekind = 1;
    stg.joblisttable = {"", ""};
    jobs::jsg.prodrepfablocation = "All";
    // Gives the breaks 30, 35, 40, 45, 50 and 55 feet as text; they are indexed from 1.
    for (int k = 1; k <= 6; ++k) prg.prodrepbreaks[k] = std::to_string(25 + 5 * k);
  }
  // Returns a reference, so each use reads the live table. The indexes are size row, column and
  // measure: in the quantity columns measure 1 is tons, 2 is pieces and 3 is feet. Batch columns
  // differ, as (4, 9, 1) holds a number of batches.
  static const jobs::prodreptable& t() { return prg.prodreptotals; }
  static std::string path() { return "D:\\TRILK97\\DATA\\BARLISTS\\100-1.DAT"; }
  // Pieces counted in a column (size row 20).
  static double pieces(int col) { return t()(20, col, 2); }
  // The expected row of 8-character cells after a 4-character label and 4 blanks.
  static std::string row(const std::string& label, const std::vector<std::string>& cells) {
    // "Totals" is longer than the 4-character size labels, so the label is padded to 8 as a whole.
    // Eight cells end at column 72, and the last padding brings the line to 75.
    std::string s = core::padright(label, 8);
    for (const std::string& c : cells) s += core::padleft(c, 8);
    return core::padright(s, 75);
  }
};

// The count follows whichever limit needs more batches. The two limits treat equality differently:
// 200 straight pieces are still one batch and 201 are two, while a stirrup line of exactly 1000
// pounds already takes two. A line without weight still counts as one batch.
TEST_F(Production, BatchesComeFromTheBundleLimits) {
  prg.bundling[5][1][3] = 50;  // ties and stirrups: 50 pieces or 1000 pounds a bundle
  prg.bundling[5][2][3] = 1000;
  prg.bundling[5][1][4] = 10;  // hoops: 10 pieces or 500 pounds
  prg.bundling[5][2][4] = 500;
  struct c {
    std::int32_t qty;
    const char* typ;
    double weight;
    double batches;
  } cases[] = {
      {1, "", 3000, 2},     {200, "", 10, 1},    {201, "", 10, 2},   {1, "17", 2999, 1},
      {51, "T3", 10, 2},    {50, "S4A", 1000, 2}, {11, "15", 10, 2}, {10, "25", 10, 1},
      {1, "26", 500, 2},    {1, "17", 0, 1},
  };
  for (const c& k : cases) {
    // The weight is handed over separately, so the cases can pair a weight with a quantity that
    // this bar would not really have.
    store::barline l = bar(k.qty, "5", 480, k.typ);
    EXPECT_EQ(jobs::prodrepbatchcount(l, 5, k.weight), k.batches) << k.qty << " " << k.typ << " " << k.weight;
  }
}

// Both screen breaks belong to the middle class: 480 and 960 land in column 7, 961 in column 8. A
// typed break belongs to the class below it, so 30 x 48 = 1440 stays in column 24 and 1441 moves
// to 25.
TEST_F(Production, LengthClassesIncludeTheirBreaks) {
  struct c {
    std::int32_t taglen;
    int screencol;
    int typedcol;
  } cases[] = {
      {479, 6, 24},                 // below 10'
      {480, 7, 24},                 // 10' is the first screen break
      {960, 7, 24},                 // 20' the second
      {961, 8, 24},
      {30 * 48, 8, 24},             // equal to typed break 1 (30)
      {30 * 48 + 1, 8, 25},
      {55 * 48, 8, 29},
      {55 * 48 + 1, 8, 30},
  };
  for (const c& k : cases) {
    // Clears the counts of the case before. The typed breaks are set again after it, so the case
    // does not depend on what the reset leaves in them.
    jobs::resetproductionglobals();
    for (int b = 1; b <= 6; ++b) prg.prodrepbreaks[b] = std::to_string(25 + 5 * b);
    store::barline l = bar(3, "5", k.taglen);
    jobs::prodrepaddline(l, 5, path());
    for (int col : {6, 7, 8}) EXPECT_EQ(t()(5, col, 2), col == k.screencol ? 3 : 0) << k.taglen << " col " << col;
    for (int col = 24; col <= 30; ++col)
      EXPECT_EQ(t()(5, col, 2), col == k.typedcol ? 3 : 0) << k.taglen << " col " << col;
    EXPECT_EQ(pieces(1), 3);
    EXPECT_EQ(pieces(2), 3);
    // Feet are summed over the pieces: 3 bars of 480 give 3 x 480 / 48 = 30.
    EXPECT_NEAR(t()(5, 1, 3), 3 * k.taglen / 48.0, 1e-9);
  }
}

// The bars have one, no and two bends by their dimensions. The T1 bar has a single dimension, yet
// its type makes it bent, and it goes to the one-bend column: 1 + 2 = 3 pieces there, 4 with more
// bends, 7 in all.
TEST_F(Production, BendsSplitBentLinesAndAnRSListCountsAgainst) {
  store::barline two = bar(1, "4", 480, "17", {12, 24});
  store::barline one = bar(2, "4", 480, "T1", {12});
  store::barline three = bar(4, "4", 480, "17", {12, 24, 36});
  for (store::barline* l : {&two, &one, &three}) jobs::prodrepaddline(*l, 4, path());
  EXPECT_EQ(t()(4, 4, 2), 7);
  EXPECT_EQ(t()(4, 16, 2), 3);
  EXPECT_EQ(t()(4, 18, 2), 4);
  EXPECT_EQ(t()(4, 2, 2), 0);

  // With this setting on, a list whose name ends in RS_ takes its pieces and tons off the totals.
  settings::gs.parmsline572 = -1;
  jobs::resetproductionglobals();
  for (int b = 1; b <= 6; ++b) prg.prodrepbreaks[b] = std::to_string(25 + 5 * b);
  store::barline l = bar(5, "4", 480);
  const double weight = lines::lineweight(l);
  jobs::prodrepaddline(l, 4, "D:\\TRILK97\\DATA\\BARLISTS\\100-1RS_.DAT");
  EXPECT_EQ(t()(4, 1, 2), -5);
  EXPECT_EQ(t()(20, 2, 2), -5);
  EXPECT_NEAR(t()(4, 1, 1), -weight / 2000, 1e-12);
  EXPECT_EQ(t()(4, 9, 1), 1);  // batches still add
  // 480 / 48 = 10 feet, which stays positive although the pieces are negative.
  EXPECT_EQ(t()(4, 12, 1), 10);
}

// Each scripted answer stands for one more prompt, so the three refused lists prove that the
// question is repeated. Equal neighbours are refused too: the breaks must strictly rise.
TEST_F(Production, BreaksAreAskedUntilValid) {
  dialogs->expectinput("Enter 6 length breaks", "8,9,10,12,15");      // five
  dialogs->expectinput("Enter 6 length breaks", "8,9,10,12,15,15");   // not rising
  dialogs->expectinput("Enter 6 length breaks", "8,9,10,12,15,20,25");  // seven
  dialogs->expectinput("Enter 6 length breaks", "8,9,10,12,15,20");
  jobs::prodrepaskbreaks();
  EXPECT_EQ(prg.prodrepbreakstext, "8,9,10,12,15,20");
  EXPECT_EQ(prg.prodrepbreaks[4], "12");
  dialogs->expectinput("Enter 6 length breaks", "");  // blank: the default breaks
  jobs::prodrepaskbreaks();
  EXPECT_EQ(prg.prodrepbreakstext, "30,35,40,45,50,55");
}

class ProductionScan : public Production {
 protected:
  // Jobs 100 and 200, each with releases whose single #5 line has a quantity of its own, so
  // the pieces counted tell which releases were read.
  void SetUp() override {
    Production::SetUp();
    // The empty first record keeps the jobs numbered from 1.
    list = {{}, job("100", "First"), job("200", "Second")};
    auto rel = [](const std::string& j, const std::string& n, const std::string& delivered, const std::string& fab) {
      store::releaserecord r = release(j, n);
      r.datetodeliver = core::padright(delivered, 8);
      r.fablocation = core::padright(fab, 10);
      return r;
    };
    writerels("100", {rel("100", "100-1", "03/05/26", "EAST"), rel("100", "100-2", "05/05/26", "West"),
                      rel("100", "100-EST", "03/05/26", "EAST")});
    writerels("200", {rel("200", "200-1", "03/10/26", "east"), rel("200", "200-2", "", "EAST")});
    writebarlist("100-1", {bar(1, "5", 480)});
    writebarlist("100-2", {bar(2, "5", 480)});
    writebarlist("100-EST", {bar(64, "5", 480)});
    // The ACC line, and the size 12 line in 200-2, must not be counted: neither 100 nor 16 is part
    // of an expected sum.
    writebarlist("200-1", {bar(4, "5", 480), bar(100, "ACC", 0)});
    writebarlist("200-2", {bar(8, "5", 480), bar(16, "12", 480)});
  }
  // Empties the table before the scan, as prodrepscan adds to what is there and a test scans
  // several times.
  double scan() {
    dialogs->allowunscripted();
    prg.prodreptotals = jobs::prodreptable{};
    jobs::prodrepscan(list);
    return pieces(1);
  }
  jobs::joblist list;
};

// The quantities 1, 2, 4 and 8 make a sum name its releases: 7 can only be 100-1, 100-2 and 200-1.
// Date kind 1 compares the delivery date.
TEST_F(ProductionScan, AndOrDateRangesAndFabLocationChooseTheReleases) {
  stg.joblisttable = {"", "100"};
  EXPECT_EQ(scan(), 1 + 2);  // AND without dates: every release of the chosen job, no estimate
  stg.reportdaterange = {"03/01/26", "03/31/26"};
  EXPECT_EQ(scan(), 1);
  stg.reportdaterange = {"03/01/26", ""};  // half a range is no range
  EXPECT_EQ(scan(), 1 + 2);
  stg.isjobanddaterange = 0;
  stg.reportdaterange = {"03/01/26", "03/31/26"};
  EXPECT_EQ(scan(), 1 + 2 + 4);  // OR: the chosen job whole, others by date (a blank date is out)
  stg.reportdaterange = {"", ""};
  // With OR and no range the date side holds nothing back, so job 200 is counted without being
  // chosen.
  EXPECT_EQ(scan(), 1 + 2 + 4 + 8);
  // Blanks around the location and its case do not matter; only the West release, 2 pieces, drops
  // out.
  jobs::jsg.prodrepfablocation = " east ";
  EXPECT_EQ(scan(), 1 + 4 + 8);
  jobs::jsg.prodrepfablocation = "";
  EXPECT_EQ(scan(), 1 + 2 + 4 + 8);
  EXPECT_EQ(jobs::jsg.prodrepfablocation, "All");
  stg.isjobanddaterange = -1;
  stg.joblisttable = {"", "200", "200"};  // chosen twice, scanned twice
  EXPECT_EQ(scan(), 2 * (4 + 8));
}

// Zero quantities print as a dash, and so do percentages whose whole is zero.
TEST_F(Production, AnEmptyReportPrintsDashesEverywhere) {
  const std::vector<std::string> lines = jobs::prodreplines();
  ASSERT_EQ(lines.size(), 64u);
  // The title is 29 characters long with no job number, so it starts after (75 - 29) / 2 - 1 = 22
  // blanks.
  EXPECT_EQ(lines[0], core::padright(std::string(22, ' ') + "Production Report Tons:  Job ", 75));
  EXPECT_EQ(core::trimblanks(lines[1]), "No Date Range");
  EXPECT_EQ(lines[3], "Size        Tons  StrTot  %ofTot  BntTot  %ofTot    <10'  >10<20    >20'   ");
  EXPECT_EQ(lines[4], row("   3", std::vector<std::string>(8, "-")));
  EXPECT_EQ(lines[15], row("Totals", std::vector<std::string>(8, "-")));
  EXPECT_EQ(lines[18], "Size        Tons    <=30'   <=35'   <=40'   <=45'   <=50'   <=55'    >55'  ");
  EXPECT_EQ(lines[33], core::padright(std::string(20, ' ') + "Batch (Tag) Data", 75));
  EXPECT_EQ(lines[34], core::padright("Size      AvgLbs  MinLbs  MaxLbs  AvgLen  MinLen  MaxLen", 75));
  EXPECT_EQ(lines[35], row("   3", std::vector<std::string>(6, "-")));
  EXPECT_EQ(lines[46], "\f");
  EXPECT_EQ(lines[50], core::padright(std::string(19, ' ') + "Bent Tons", 75));
  EXPECT_EQ(lines[51], core::padright("Size    TonsBend OneBend  %ofTot  >1Bend  %ofTot", 75));
  EXPECT_EQ(lines[63], row("Totals", std::vector<std::string>(5, "-")));
}

// The straight bars are 20 feet long and fall in the 10 to 20 class; the bent ones are 8 feet and
// fall below 10. Three dimensions make two bends, so the bent tons stand under >1Bend.
TEST_F(Production, OneJobsLinesLaidOut) {
  stg.joblisttable = {"", "100"};
  store::barline straight = bar(10, "5", 960);
  store::barline bent = bar(40, "5", 384, "17", {48, 96, 48});
  jobs::prodrepaddline(straight, 5, path());
  jobs::prodrepaddline(bent, 5, path());
  const double ws = lines::lineweight(straight), wb = lines::lineweight(bent);
  auto tons = [](double p) { return core::formatmask(p / 2000, "######.0"); };
  auto pct = [](double part, double whole) { return core::formatmask(part * 100 / whole, "###.0") + "%"; };
  const std::vector<std::string> lines = jobs::prodreplines();
  ASSERT_EQ(lines.size(), 64u);
  EXPECT_EQ(lines[6], row("   5", {tons(ws + wb), tons(ws), pct(ws, ws + wb), tons(wb), pct(wb, ws + wb), tons(wb),
                                   tons(ws), "-"}));
  EXPECT_EQ(lines[15], row("Totals", {tons(ws + wb), tons(ws), pct(ws, ws + wb), tons(wb),
                                                              pct(wb, ws + wb), tons(wb), tons(ws), "-"}));
  EXPECT_EQ(lines[21], row("   5", {tons(ws + wb), tons(ws + wb), "-", "-", "-", "-", "-", "-"}));
  // Each line one batch: average of the two weights, lengths 8' and 20', average 14'.
  EXPECT_EQ(lines[37], row("   5", {core::formatmask((ws + wb) / 2, "########"), core::formatmask(std::min(ws, wb), "########"),
                                   core::formatmask(std::max(ws, wb), "########"), core::trimblanks(core::formatlength(14 * 48)),
                                   core::trimblanks(core::formatlength(8 * 48)),
                                   core::trimblanks(core::formatlength(20 * 48))}));
  EXPECT_EQ(lines[54], row("   5", {tons(wb), "-", "-", tons(wb), "100.0%"}));

  // Only settings change here. The lines are built again from the table already filled, so neither
  // the dates nor the location filter anything: all 50 pieces remain.
  stg.reportquantitykind = 2;
  jobs::jsg.prodrepfablocation = "East";
  stg.reportdaterange = {"03/01/26", "03/31/26"};
  stg.isjobanddaterange = 0;
  stg.reportdatekind = 2;
  const std::vector<std::string> pieces = jobs::prodreplines();
  const std::string title = "Production Report Pieces:  Job 100";
  // The location takes 13 characters without moving the title: (75 - 34) / 2 - 1 = 19 columns lie
  // before it, which leaves 6 blanks between the two.
  EXPECT_EQ(pieces[0], core::padright("Fab Loc. East" + std::string((75 - title.size()) / 2 - 1 - 13, ' ') + title, 75));
  const std::string range = "-OR- any release with a Date Tagged Range of   03/01/26 thru 03/31/26";
  EXPECT_EQ(pieces[1], core::padright(std::string((75 - range.size()) / 2 - 1, ' ') + range, 75));
  EXPECT_EQ(pieces[6], row("   5", {"50", "10", pct(10, 50), "40", pct(40, 50), "40", "10", "-"}));
  EXPECT_EQ(pieces[51], core::padright("Size    Pcs.Bend OneBend  %ofTot  >1Bend  %ofTot", 75));
}

}  // namespace
