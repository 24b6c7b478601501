// The detailing list's page footers, title blocks and page weights, read back from the page.
#include <ctime>

#include "core/clock.h"
#include "printing/detailinglist/dlfoot_fixture.h"
#include "lines/linekinds.h"
#include "printing/detailinglist/dldriver.h"
#include "printing/detailinglist/dlprimitives.h"

namespace {

using namespace dlfoottest;

class dlfoot : public dlfootfixture {
 protected:
  // Page one of a cut sheet holds lines 1 to 3; line 4 is on the next page.
  void pageoflines() {
    dlloc.printlines = list({bar(10, "5", 960), bar(5, "4", 960), bar(1, "14", 960),
                             bar(2, "5", 480)});
    dlloc.firstlineonpage = 1;
    dlloc.lastlineprinted = 3;
    dlloc.linessincebreak = 2;
  }
};

std::time_t localdate(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  return std::mktime(&t);
}

TEST_F(dlfoot, footerofeachstyle) {
  struct row {
    void (*style)();
    const char* marker;
  };
  for (const row& r : {row{legal, "All Dimensions are out to out of bars"}, row{tabloid, "Note:"},
                       row{cutsheet, "SHIP:"}}) {
    resetall();
    SetUp();
    r.style();
    dlprintfooter();
    EXPECT_TRUE(has(r.marker)) << r.marker;
  }
  // The 8.5 x 14 test comes first.
  resetall();
  SetUp();
  tabloid();
  settings::gs.parmsline32d = -1;
  dlprintfooter();
  EXPECT_TRUE(has("All Dimensions are out to out of bars"));
  EXPECT_FALSE(has("Note:"));
}

TEST_F(dlfoot, notesrowof85x14) {
  legal();
  settings::gs.parmsline34 = 9;
  const std::string q = "\"";
  const std::string notes[] = {"All Dimensions are out to out of bars",
                               q + "O" + q + " Dimensions (over all) only shown where critical",
                               "Standard hooks used unless " + q + "J" + q + " Dimension shown",
                               "Slopes on shear bars are 45 degrees unless otherwise shown"};
  const double columns[] = {8, 32.5, 65, 98};
  // The list's box ends at 135 tenths. A list shifted by 4 tenths takes its notes along, on a
  // page without the totals chart too; shifted by 15 the last would run off the page, so they
  // close up inside the box, in order, clear of its left border.
  dlrun.rightcolumn = 135;
  for (const double shift : {0.0, 4.0, 15.0}) {
    SCOPED_TRACE(shift);
    vsprinter().startdoc();
    settings::gs.parmsline315 = shift / 10;
    ::printing::dlfoot.titleblockx = 0;
    dlloc.totalsonpageone = shift == 0 ? -1 : 0;
    dlloc.currow = 7;
    dlnotesblock();
    EXPECT_EQ(dlloc.currow, 61);
    ASSERT_EQ(pg().texts.size(), 4u);
    double end = 0;
    for (int i = 0; i < 4; ++i) {
      const found f = find(notes[i]);
      ASSERT_TRUE(f) << notes[i];
      if (shift < 15) {
        EXPECT_NEAR(f.column(), columns[i] + shift, 1e-9) << notes[i];
      }
      EXPECT_GE(f.column(), std::max(shift + 1, end + 1) - 1e-9) << notes[i];
      end = f.rightend();
      EXPECT_NEAR(f.row(), 61, 1e-9);
      EXPECT_DOUBLE_EQ(f.item->points, 7);
    }
    EXPECT_LE(end, 134.5 + 1e-9) << "the last note runs out of its box";
    EXPECT_DOUBLE_EQ(settings::gs.parmsline34, 9);
    EXPECT_FALSE(pg().shapes.empty());  // the frame
  }
  dltextcell("AFTER", 1, 1, false);
  EXPECT_DOUBLE_EQ(find("AFTER").item->points, 9);

  // The customer that takes no notes gets neither frame nor notes.
  vsprinter().startdoc();
  settings::gs.iscustomerquarme = -1;
  dlloc.currow = 7;
  dlnotesblock();
  EXPECT_EQ(dlloc.currow, 61);
  EXPECT_TRUE(pg().texts.empty());
  EXPECT_TRUE(pg().shapes.empty());
}

TEST_F(dlfoot, cutsheettitleblock) {
  cutsheet();
  pageoflines();
  dlprintfooter();

  // Block row r stands at (r + 1) + (r - 54) x 0.2.
  EXPECT_EQ(at(0, 53.8), materials::coatingnamefromcode("EP") + " GR60");
  const char* left[] = {"#2", "#3", "#4", "#5", "#6", "#7"};
  const double rows[] = {55, 56.2, 57.4, 58.6, 59.8, 61, 62.2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(at(0, rows[i]), left[i]);
  const char* right[] = {"#8", "#9", "#10", "#11", "OTHER", "SHEET", "LOAD"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(rightat(18, rows[i]), right[i]);

  const char* labels[] = {"CUSTOMER:", "JOB:", "LOCATION:", "", "CITY:", "PO/JOB NO:", "TEL NO."};
  const char* values[] = {"ACME CONCRETE", "RIVER BRIDGE",  "PIER 4",          "NORTH SIDE",
                          "SPRINGFIELD IL 62701", "PO-889", "555-0100 J SMITH"};
  const char* order[] = {"SHIP:", "", "JOB NO:", "DR: AB   DATE: 03/04/26", "REVISED:", "REF. SH:",
                         "SHEET 1 OF 2"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(at(34, rows[i]), labels[i]) << i;
    EXPECT_EQ(at(46, rows[i]), values[i]) << i;
    EXPECT_EQ(at(80, rows[i]), order[i]) << i;
  }
  EXPECT_EQ(at(93, 59.8), "REV2");
  EXPECT_EQ(at(93, 61), "S-101");

  // The delivery date and the release in large type, centred 9.5 inches from the left.
  for (const auto& [text, y] : {std::pair<std::string, double>{"04/01/26", 67.25}, {"R-12", 70.25}}) {
    const found f = find(text);
    ASSERT_TRUE(f) << text;
    EXPECT_NEAR(f.centre(), 95, 1e-6);
    EXPECT_NEAR(f.item->y * 10, y, 1e-9);
    EXPECT_DOUBLE_EQ(f.item->points, 18);
    EXPECT_TRUE(f.item->bold);
  }
  EXPECT_DOUBLE_EQ(dlloc.headingfontsize, 18);

  // Weights of the page's lines: #4 67, #5 209, #14 153 (other), the page 429 and the load 450.
  EXPECT_EQ(rightat(9, 57.4), "67");
  EXPECT_EQ(rightat(9, 58.6), "209");
  EXPECT_EQ(rightat(25, 59.8), "153");
  EXPECT_EQ(rightat(25, 61), "429");
  EXPECT_EQ(rightat(25, 62.2), "450");
  EXPECT_EQ(at(2.5, 57.4), "=");
  EXPECT_EQ(at(18.5, 62.2), "=");
  EXPECT_EQ(at(2.5, 55), "<none>");  // no #2 bars: the label stands alone
  EXPECT_EQ(dlloc.pagenumber, 1);
  EXPECT_EQ(dlloc.pagecount, 2);
  EXPECT_EQ(::printing::dlfoot.footercount, 1);
  EXPECT_EQ(dlloc.firstlineonpage, 4);
  EXPECT_EQ(dlloc.lastlineprinted, 0);
}

TEST_F(dlfoot, cutsheetlaborcodes) {
  cutsheet();
  pageoflines();
  dlloc.printlines[2].lab = "T1";
  dlprintfooter();
  const found f = find(lines::laborcodestext(dlloc.printlines, 1, 22));
  ASSERT_TRUE(f);
  EXPECT_NEAR(f.column(), 0, 1e-9);
  EXPECT_NEAR(f.row(), 53.2, 1e-9);
  EXPECT_DOUBLE_EQ(::printing::dlfoot.laborrow, 52.5);
}

TEST_F(dlfoot, cutsheetsheetnumbersandhiddenweights) {
  struct row {
    const char* name;
    void (*set)();
    const char* sheet;  // nullptr: none printed
    bool weights;
  };
  const row rows[] = {
      {"plain", [] {}, "SHEET 1 OF 2", true},
      {"setup line 464", [] { settings::gs.parmsline464 = 1; }, "SHEET 1 OF 2", false},
      {"hidden weights", [] { dlloc.noweights = -1; }, "SHEET 1 OF 1", false},
      {"totals page footer", [] { dlloc.countstotalspage = -1; }, "SHEET 1 OF 2", false},
      {"no totals page", [] { dlchoices.includetotalspage = 0; }, "SHEET 1 OF 1", true},
      {"suppressed numbers", [] { dlchoices.suppresspagenumbers = -1; }, "SHEET 1 OF_____", true},
      {"extra totals page", [] { ::printing::dlfoot.footercount = 2; }, "TOTALS PAGE", true},
      {"suppressed past the last", [] {
         ::printing::dlfoot.footercount = 2;
         dlchoices.suppresspagenumbers = -1;
       }, "SHEET 3 OF_____", true},
      {"chart on page one", [] {
         ::printing::dlfoot.footercount = 4;
         dlloc.totalsonpageone = -1;
       }, "SHEET 1 OF 1", true},
      {"totals only", [] { dlchoices.totalspageonly = -1; }, nullptr, true},
  };
  for (const row& r : rows) {
    resetall();
    SetUp();
    cutsheet();
    pageoflines();
    r.set();
    dlprintfooter();
    if (r.sheet) EXPECT_EQ(at(80, 62.2), r.sheet) << r.name;
    else EXPECT_FALSE(has("SHEET 1 OF 2") || has("SHEET 1 OF 1")) << r.name;
    EXPECT_EQ(has("#2"), r.weights) << r.name;
    EXPECT_EQ(has("209"), r.weights) << r.name;
    EXPECT_EQ(has("="), r.weights) << r.name;
    // The job, order and drawing blocks and the large texts print in every case.
    EXPECT_TRUE(has("CUSTOMER:") && has("SHIP:") && has("REV2") && has("R-12")) << r.name;
  }
}

TEST_F(dlfoot, cutsheetjobblockvariants) {
  cutsheet();
  pageoflines();
  settings::gs.parmsline39 = -1;
  dlprintfooter();
  // With the description line the rows close up: (r + 1) + (r - 54) x 0.175.
  const char* labels[] = {"CUSTOMER:", "JOB:", "DESCRIPTION:", "LOCATION:", "", "CITY:", "PO/JOB NO:", "TEL NO."};
  const char* values[] = {"ACME CONCRETE", "RIVER BRIDGE", "FOOTINGS", "PIER 4", "NORTH SIDE",
                          "SPRINGFIELD IL 62701", "PO-889", "555-0100 J SMITH"};
  const double rows[] = {55, 56.175, 57.35, 58.525, 59.7, 60.875, 62.05, 63.225};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(at(34, rows[i]), labels[i]) << i;
    EXPECT_EQ(at(46, rows[i]), values[i]) << i;
  }

  // The customer whose job name comes first; a job that takes its place from the release.
  resetall();
  SetUp();
  cutsheet();
  pageoflines();
  settings::gs.iscustomerulvan = -1;
  store::stg.curjob.muswitch = "Y";
  dlprintfooter();
  EXPECT_EQ(at(34, 55), "JOB:");
  EXPECT_EQ(at(46, 55), "RIVER BRIDGE");
  EXPECT_EQ(at(34, 56.2), "CUSTOMER:");
  EXPECT_EQ(at(46, 56.2), "ACME CONCRETE");
  EXPECT_EQ(at(46, 57.4), "FOOTINGS");
}

TEST_F(dlfoot, orderdatefromtheclock) {
  store::stg.currelease.dateordered = "        ";
  struct row {
    int year;
    const char* text;
  };
  for (const row& r : {row{1997, "03-15-97"}, row{2026, "03-15-2026"}, row{1990, "03-15-90"}}) {
    core::setclock(localdate(r.year, 3, 15));
    EXPECT_EQ(dlorderdatetext(), r.text);
  }
  cutsheet();
  pageoflines();
  dlprintfooter();
  EXPECT_EQ(at(80, 58.6), "DR: AB   DATE: 03-15-90");
}

TEST_F(dlfoot, tabloidtitleblock) {
  tabloid();
  pageoflines();
  settings::gs.parmsline248 = 30;
  settings::gs.parmsline249 = 1.5;
  settings::gs.parmsline333 = -1;
  dltitleblock11x17();

  // Two lines fewer in a group: the block stands four rows higher, at 71 to 78.2.
  const double rows[] = {71, 72.2, 73.4, 74.6, 75.8, 77, 78.2};
  EXPECT_DOUBLE_EQ(::printing::dlfoot.titleblockshift, 4);
  EXPECT_DOUBLE_EQ(::printing::dlfoot.titleblocktop, 16);
  EXPECT_DOUBLE_EQ(::printing::dlfoot.titleblockx, 15);
  EXPECT_EQ(at(76, 71), "Note:");
  bool notebox = false;
  for (const shapeitem& s : pg().shapes)
    notebox = notebox || (s.kind == shapeitem::rectangle && std::abs(s.x1 * 10 - 75) < 1e-9 &&
                          std::abs(s.x2 * 10 - 125) < 1e-9 && std::abs(s.y1 * 1440 - (71 * 180 - 90)) < 1e-6 &&
                          std::abs(s.y2 * 1440 - (71 * 180 + 180 + 1728)) < 1e-6);
  EXPECT_TRUE(notebox);

  for (int i = 0; i < 6; ++i) EXPECT_EQ(at(15, rows[i]), "#" + std::to_string(i + 2));
  const char* right[] = {"#8", "#9", "#10", "#11", "OTHER", "SHEET", "LOAD"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(rightat(33, rows[i]), right[i]);
  EXPECT_EQ(rightat(24, 74.6), "209");
  EXPECT_EQ(at(17.5, 74.6), "=");
  EXPECT_EQ(rightat(40, 78.2), "450");

  const char* labels[] = {"CUSTOMER:", "JOB:", "LOCATION:", "", "CITY:", "PO/JOB NO:", "TEL NO."};
  const char* values[] = {"ACME CONCRETE", "RIVER BRIDGE",  "PIER 4",          "NORTH SIDE",
                          "SPRINGFIELD IL 62701", "PO-889", "555-0100 J SMITH"};
  const char* material[] = {"MATERIALS:", "SHIP:", "JOB NO:", "DR: AB   DATE: 03/04/26",
                            "REVISED:",   "REF. SH:", ""};
  const std::string given[] = {materials::coatingnamefromcode("EP") + " GR60", "04/01/26", "R-12",
                               "<none>", "REV2", "S-101", "<none>"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(at(41.5, rows[i]), labels[i]) << i;
    EXPECT_EQ(at(53.5, rows[i]), values[i]) << i;
    EXPECT_EQ(at(130, rows[i]), material[i]) << i;
    EXPECT_EQ(at(143, rows[i]), given[i]) << i;
  }
  EXPECT_EQ(at(125, 0), "SHEET 1 OF 2");
  EXPECT_EQ(::printing::dlfoot.lastpagenumber, 1);
}

TEST_F(dlfoot, tabloidmaterialandsheetvariants) {
  tabloid();
  pageoflines();
  dlloc.releasegradetext = "615";
  store::stg.currelease.relcolor = "BLUE";
  dlloc.pagecount = 9;
  dltitleblock11x17();
  // A full group of 32: rows 75 to 82.2.
  EXPECT_EQ(at(143, 75), materials::coatingnamefromcode("EP") + " ASTM A615 GR. 60");
  EXPECT_EQ(at(130, 82.2), "REL COLOR: ");
  EXPECT_EQ(at(143, 82.2), "BLUE");
  // Without setup line 333 no sheet number, and its counters stay as they were.
  EXPECT_FALSE(has("SHEET 1 OF 2"));
  EXPECT_EQ(dlloc.pagecount, 9);
  EXPECT_EQ(::printing::dlfoot.footercount, 0);
  EXPECT_EQ(::printing::dlfoot.lastpagenumber, 0);

  // A totals page footer: no weights, the blocks still print.
  vsprinter().startdoc();
  dlloc.countstotalspage = -1;
  dltitleblock11x17();
  EXPECT_FALSE(has("#2"));
  EXPECT_FALSE(has("="));
  EXPECT_TRUE(has("CUSTOMER:") && has("MATERIALS:") && has("Note:"));
}

TEST_F(dlfoot, tabloidsheetsofarun) {
  // Three pages of 32 lines and a totals page: SHEET 1 to 3 OF 4, then the totals page's
  // footer counts on to sheet 4.
  tabloid();
  settings::gs.parmsline333 = -1;
  dlloc.printlines.assign(97, bar(1, "5", 480));
  const char* expected[] = {"SHEET 1 OF 4", "SHEET 2 OF 4", "SHEET 3 OF 4", "SHEET 4 OF 4"};
  for (int page = 0; page < 4; ++page) {
    vsprinter().startdoc();
    dlloc.linessincebreak = page < 3 ? 32 * page + 2 : 95;
    dlloc.countstotalspage = page == 3 ? -1 : 0;
    dltitleblock11x17();
    EXPECT_EQ(at(125, 0), expected[page]) << page;
  }
}

TEST_F(dlfoot, pageweightsbysizeslot) {
  struct row {
    const char* name;
    std::vector<store::barline> lines;
    std::array<double, 15> slots;  // 1 to 14
  };
  const row rows[] = {
      {"one size", list({bar(10, "5", 960)}), {0, 0, 0, 0, 0, 209, 0, 0, 0, 0, 0, 0, 0, 209, 209}},
      {"others", list({bar(1, "14", 960), bar(2, "4S", 960), bar(3, "S6W2.9", 0), bar(400, "CHAIR", 0)}),
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 153 + 27 + 63 + 100, 153 + 27 + 63 + 100, 153 + 27 + 63 + 100}},
  };
  for (const row& r : rows) {
    resetall();
    SetUp();
    dlloc.printlines = r.lines;
    ::printing::dlfoot.pagelines = r.lines;
    dlloc.lastlineprinted = 5;
    dlpageweights();
    for (int s = 1; s <= 14; ++s) EXPECT_NEAR(dlloc.sheetweights[s], r.slots[s], 1e-9) << r.name << " slot " << s;
    EXPECT_EQ(dlloc.firstlineonpage, 6);
    EXPECT_EQ(dlloc.lastlineprinted, 0);
  }
}

TEST_F(dlfoot, loadweightoncearun) {
  dlloc.printlines = list({bar(10, "5", 960)});
  ::printing::dlfoot.pagelines = dlloc.printlines;
  dlpageweights();
  EXPECT_DOUBLE_EQ(dlloc.totalweight, 209);
  // Kept for the run: a later page sees the same load.
  dlloc.printlines.push_back(bar(5, "4", 960));
  dlpageweights();
  EXPECT_DOUBLE_EQ(dlloc.sheetweights[14], 209);

  // A run that weighs nothing computes the load again at every page.
  resetall();
  SetUp();
  dlloc.printlines = list({bar(0, "5", 960)});
  ::printing::dlfoot.pagelines = dlloc.printlines;
  dlpageweights();
  EXPECT_DOUBLE_EQ(dlloc.totalweight, 0);
  for (int s = 1; s <= 14; ++s) EXPECT_DOUBLE_EQ(dlloc.sheetweights[s], 0);
  dlloc.printlines.push_back(bar(5, "4", 960));
  dlpageweights();
  EXPECT_DOUBLE_EQ(dlloc.sheetweights[14], 67);
}

TEST_F(dlfoot, metricpageweights) {
  // sheetweights keeps the job's weights: a metric job's kilograms become pounds when its
  // lengths print imperial; an imperial job printed metric keeps its pounds.
  metricjob();
  auto weigh = [](bool convert) {
    resetdetailinglist();
    dlrun.convertlengths = convert ? -1 : 0;
    dlloc.printlines = list({bar(10, "5", 6000), bar(2, "14", 6000)});
    ::printing::dlfoot.pagelines = dlloc.printlines;
    dlpageweights();
    return dlloc.sheetweights;
  };
  const auto kg = weigh(false), lb = weigh(true);
  ASSERT_GT(kg[5], 0);
  ASSERT_GT(kg[12], 0);
  for (int s = 1; s <= 14; ++s) EXPECT_NEAR(lb[s], kg[s] * 2.2046, 1e-9) << s;

  settings::gs.isimperiallengths = -1;
  settings::gs.ismetriclengths = 0;
  resetdetailinglist();
  dlrun.convertlengths = -1;
  dlloc.printlines = list({bar(10, "5", 960)});
  ::printing::dlfoot.pagelines = dlloc.printlines;
  dlpageweights();
  EXPECT_DOUBLE_EQ(dlloc.sheetweights[5], 209);
}

TEST_F(dlfoot, titleblockweightsintheprintedunit) {
  // The title block prints its weights in the unit the list prints them in and names the unit:
  // a metric job printed in pounds shows its lines' pounds, an imperial job printed metric its
  // lines' kilograms, not its pounds. Each weight is its lines' weight rounded once, kilograms
  // to the nearest: the metric sheet's 506 lb are 229.5 kg, printed 230 beside its slots' 93
  // (205 lb, 92.99 kg) and 137; the imperial 209 lb are 94.8 kg, printed 95.
  struct row {
    const char* name;
    bool metric, printimperial;
    std::vector<store::barline> lines;
    const char* unit;
    const char* size5;
    const char* other;
    const char* sheet;
  };
  const row rows[] = {
      {"metric in kg", true, false, {bar(10, "5", 6000), bar(2, "14", 6000)}, "(KG)", "93", "137", "230"},
      {"metric in lb", true, true, {bar(10, "5", 6000), bar(2, "14", 6000)}, "(LBS)", "205", "301", "506"},
      {"imperial in lb", false, true, {bar(10, "5", 960)}, "(LBS)", "209", "<none>", "209"},
      {"imperial in kg", false, false, {bar(10, "5", 960)}, "(KG)", "95", "<none>", "95"},
  };
  for (const row& r : rows) {
    resetdetailinglist();
    SetUp();
    cutsheet();
    settings::gs.isimperiallengths = r.metric ? 0 : -1;
    settings::gs.ismetriclengths = r.metric ? -1 : 0;
    dlchoices.printimperiallengths = r.printimperial ? -1 : 0;
    dlsetunits();
    dlloc.printlines = r.lines;
    dlloc.printlines.insert(dlloc.printlines.begin(), store::barline{});
    dlloc.firstlineonpage = 1;
    dlloc.lastlineprinted = static_cast<std::int16_t>(r.lines.size());
    dlloc.linessincebreak = 2;
    dlprintfooter();
    EXPECT_EQ(rightat(25, 53.8), r.unit) << r.name;
    EXPECT_EQ(rightat(9, 58.6), r.size5) << r.name;
    EXPECT_EQ(r.lines.size() > 1 ? rightat(25, 59.8) : std::string("<none>"), r.other) << r.name;
    EXPECT_EQ(rightat(25, 61), r.sheet) << r.name;
    EXPECT_EQ(rightat(25, 62.2), r.sheet) << r.name;  // one sheet, one load
  }
}

TEST_F(dlfoot, installfillsthetable) {
  cutsheet();
  pageoflines();
  dlprintfooter();
  EXPECT_TRUE(has("CUSTOMER:"));
  dlloc.totalweight = 0;
  dlloadweight();
  EXPECT_DOUBLE_EQ(dlloc.totalweight, 450);
}

}  // namespace
