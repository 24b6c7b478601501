// The work-order summary, the tag load list with its page heading, the master bundle check list
// and the bar list printout's route to them.
#include "core/clock.h"
#include "printing/loadlists/loadlists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/basic.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "printing/barlist/barlist.h"
#include "printing/helpers.h"
#include "printing/loadlists/clock.h"
#include "printing/loadlists/loadlists_support.h"
#include "printing/surface.h"
#include "printing/ui/FVSP.h"
#include "store/barlistfiles.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"

namespace {

using namespace printing;
using llsupport::bar;
using llsupport::placed;

// Fields are filled by index: 1 the number, 3 the size, 4 the length, 5 the mark, 6 the bend type
// and 9 the kind that groups tags. Without a mark the tag gets M and its number, so tag(25, "#5",
// "17", 1) can be found on a page as "M25". Fields not set here stay empty.
tagfields tag(std::int32_t number, const std::string& size, const std::string& type,
              std::int16_t kind, const std::string& mark = "") {
  tagfields t{};
  t[1] = std::to_string(number);
  t[2] = "4";
  t[3] = size;
  t[4] = "10-06";
  t[5] = mark.empty() ? "M" + std::to_string(number) : mark;
  t[6] = type;
  t[7] = "44";
  t[9] = std::to_string(kind);
  return t;
}

// Sets up the global state the printouts read (clock, materials, settings) beside the records
// handed to them as arguments. Tests fill tagtable, bundletable and lines, call a printout and
// read the result back from lastdocument.
class loadliststest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;

  void SetUp() override {
    testsupport::qtapp();
    // The texts "Report Printed Friday, Mar 15 2024 02:05 PM", "03/15/24" and "Run: 03/15/24" that
    // the tests look for come from this moment. Loops that call resetloadlists set it again after
    // the reset.
    core::setclock(llsupport::fixedclock());
    // The job-tracker link is told of each printed tag load list.
    loadlistprinted = [this](const std::string& release) { told.push_back(release); };
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    // The rows go in from index 1, leaving slot 0 alone, and the count is taken after the copy so
    // that it covers them.
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    // Forty blanks put the "C:" at the 41st and 42nd characters of the line, so the padding is
    // part of the value.
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    job.jobnumber = "J100";
    job.jobname = "Main Street Garage";
    job.customer = "Acme Builders";
    job.location1 = "100 Main St";
    job.location2 = "Level 2";
    job.citystzip = "Springfield IL";
    job.phoneno = "555-0100";
    job.inspectedby = "Kim";
    rel.releasenumber = "J100-R1";
    rel.materialusage = "Walls";
    rel.orderno = "PO9";
    rel.dwgno = "S-1";
    rel.datetodeliver = "03/20/24";
    rel.dateordered = "03/01/24";
    rel.inputby = "JRS";
    // The trailing blank matters: the work order is expected to print it untrimmed, as "AC: B7 ".
    rel.reldescriptor = "B7 ";
    rel.relbiditem = "";
    rel.fablocation = "North";
    rel.datetofab = "03/18/24";
    // Note 10 is the shipping text, which the work order prints as "SHIP VIA Truck".
    rel.note[10] = "Truck";
    testsupport::headlessprinting();
  }
  void TearDown() override {
    // The callback holds a pointer to this fixture and is stored outside it, so it must go before
    // the fixture does. Otherwise a later print would write to a destroyed vector.
    loadlistprinted = nullptr;
  }

  // Release numbers passed to the callback, in the order of the calls.
  std::vector<std::string> told;
  store::jobrecord job;
  store::releaserecord rel;
  // One blank line fills index 0, so the first pushed bar line has index 1. Loops over lines start
  // at 1, and the bundle entries name their line by this index.
  std::vector<store::barline> lines{1};

  // Rows are the height on the page divided by 1/8 inch, so a text 3.125 inches down is on row 25.
  // A missing page makes at() throw, which fails the test instead of reading past the end.
  static std::vector<placed> eighths(std::size_t page) {
    return llsupport::placedtexts(lastdocument.pages.at(page), 1.0 / 8);
  }
  // The same reading for the lists laid out in text lines: row 11 is 11/6 inches down.
  static std::vector<placed> sixths(std::size_t page) {
    return llsupport::placedtexts(lastdocument.pages.at(page), 1.0 / 6);
  }
  // Lines drawn right of 6.2 inches between the two heights: the bend sketches.
  static int sketchlines(const page& p, double top, double bottom) {
    // Both ends must lie right of the limit, which keeps out the table's long rules that begin
    // further left. A line belongs to the band that holds its first end, top included and bottom
    // not, so adjoining bands never count it twice.
    int n = 0;
    for (const shapeitem& s : p.shapes)
      if (s.kind == shapeitem::line && s.x1 > 6.19 && s.x2 > 6.19 && s.y1 >= top && s.y1 < bottom) ++n;
    return n;
  }
};

// --- cells, texts and boxes ---

TEST_F(loadliststest, textsandboxes) {
  VSPrinter& v = vsprinter();
  // With both margins at zero the places asked for and the places on the page can be compared
  // directly.
  v.setmarginleft(0);
  v.setmargintop(0);
  v.startdoc();
  // A blank print font keeps the font in force; right-aligned texts end at their column and
  // lose their leading blanks, the caller's copy too.
  settings::gs.printerport = "";
  // This font has to be in force before the first text, because the blank printer port below
  // leaves the choice to the printer's current font.
  v.setfontname("Courier New");
  std::string text = "   QTY";
  printloadlisttextsized(text, 20, 3, -1, 0, 255);
  EXPECT_EQ(text, "QTY");
  // The text itself is drawn in colour 255, yet the printer's colour reads 0 afterwards, so the
  // red does not run on into the next text.
  EXPECT_EQ(v.textcolor(), 0);
  settings::gs.printerport = "Times New Roman";
  // Only cell 6 has a text, and its trailing blanks must not move its right edge: the page shows
  // "8-00" ending at column 3 + 34 = 37.
  loadlistcells cells = {"", "", "", "", "", "", "8-00   ", ""};
  printloadlistcells(cells, 3, 13);
  // Empty cells must add no text at all; the count of texts below would show it.
  loadlistcells blank{};
  printloadlistcells(blank, 3, 15);
  printloadlistheads(3, 11);
  drawbundletablebox(14.5, 3, 103, 1);
  const page& p = v.doc().pages.at(0);
  // One sized text, one filled cell and seven column heads; the blank row adds nothing.
  ASSERT_EQ(p.texts.size(), 1u + 1u + 7u);
  const auto t = llsupport::placedtexts(p, 1.0 / 6);
  EXPECT_EQ(t[0].text, "QTY");
  EXPECT_NEAR(t[0].right, 20, 0.02);
  EXPECT_NEAR(t[0].row, 3, 0.001);
  EXPECT_EQ(t[0].color, 255);
  EXPECT_EQ(t[0].points, 14);
  EXPECT_TRUE(p.texts[0].bold);
  EXPECT_EQ(p.texts[0].fontname, "Courier New");
  // Cell 6 (the length) stands left of the mark, at 34 past the row's column.
  EXPECT_EQ(t[1].text, "8-00");
  EXPECT_NEAR(t[1].right, 37, 0.02);
  EXPECT_EQ(p.texts[1].fontname, "Times New Roman");
  const placed* type = llsupport::find(t, "TYPE");
  ASSERT_NE(type, nullptr);
  // The heads take the same starting column as the cells, 3, so TYPE ends 56 columns past it.
  EXPECT_NEAR(type->right, 59, 0.02);
  // The heads' box: 11/6 inch less 120 twips to 11/6 inch plus 360 twips, columns 3 to 78.
  ASSERT_EQ(p.shapes.size(), 2u);
  // A text line of 1/6 inch is 240 twips. The box runs from 2640 - 120 = 2520 to 2640 + 360 = 3000
  // twips, that is from 1.75 to about 2.08 inches.
  EXPECT_NEAR(p.shapes[0].y1 * 1440, 11 * 240 - 120, 0.01);
  EXPECT_NEAR(p.shapes[0].y2 * 1440, 11 * 240 + 360, 0.01);
  EXPECT_NEAR(p.shapes[0].x1 * 10, 3, 1e-9);
  EXPECT_NEAR(p.shapes[0].x2 * 10, 78, 1e-9);
  // This box counts in rows of 1/8 inch, 180 twips. From row 14.5 with a height of one row it runs
  // from 2610 - 90 = 2520 to 2790 + 90 = 2880 twips, or 1.75 to 2 inches.
  EXPECT_NEAR(p.shapes[1].y1 * 1440, 14.5 * 180 - 90, 0.01);
  EXPECT_NEAR(p.shapes[1].y2 * 1440, 15.5 * 180 + 90, 0.01);
  v.reset();
}

// --- work-order summary ---

TEST_F(loadliststest, workorderpages) {
  // Type-1 tags k: one group heading, k rows, the blank row, the head row and TOT (no bar lines
  // weigh): k + 4 rows.
  struct row {
    int tags;
    std::size_t pages;
    // Table rows that fall on the last page, which decide whether its right column is used.
    int lastpagerows;
  };
  // A page takes 50 rows in two columns of 25. With 56 tags there are 60 rows, 50 and then 10; 46
  // tags fill one page exactly with 50; 47 make 51, so a single row goes over to page 2.
  for (const row& r : {row{56, 2, 10}, row{46, 1, 50}, row{47, 2, 1}}) {
    // The table must start afresh on each pass, or the tags of the pass before would be counted in
    // "# Tags" and in the number of pages.
    resetloadlists();
    core::setclock(llsupport::fixedclock());
    for (int i = 1; i <= r.tags; ++i) tagtable.push_back(tag(i, "#5", "17", 1));
    printworkordersummary(lines, job, rel);
    ASSERT_EQ(lastdocument.pages.size(), r.pages) << r.tags;
    const std::string count = std::to_string(r.pages);
    for (std::size_t p = 0; p < r.pages; ++p) {
      const auto t = eighths(p);
      const placed* pageof = llsupport::find(t, "Page " + std::to_string(p + 1) + " of " + count);
      ASSERT_NE(pageof, nullptr) << r.tags << " page " << p + 1;
      EXPECT_NEAR(pageof->right, 76, 0.02);
      EXPECT_NEAR(pageof->row, 1.8, 0.01);
      // The first-page texts.
      EXPECT_EQ(llsupport::find(t, "# Tags: " + std::to_string(r.tags)) != nullptr, p == 0);
      EXPECT_EQ(llsupport::find(t, "Report Printed Friday, Mar 15 2024 02:05 PM") != nullptr, p == 0);
      EXPECT_EQ(llsupport::find(t, "RECEIVED BY: ____________________   DATE: __________") != nullptr,
                p == 0);
    }
    const auto last = eighths(r.pages - 1);
    const auto heads = llsupport::findall(last, "Item");
    // The column heads are printed once for each column in use, so "Item" appears twice as soon as
    // the last page has more than 25 rows. The 50-row page has two, the pages with 10 rows and 1
    // row have one.
    EXPECT_EQ(heads.size(), r.lastpagerows > 25 ? 2u : 1u) << r.tags;
  }
  // 60 rows: row 26 (tag 25, after the group heading) stands at the right column's top.
  const auto p1 = eighths(0);
  resetloadlists();
  core::setclock(llsupport::fixedclock());
  for (int i = 1; i <= 56; ++i) tagtable.push_back(tag(i, "#5", "17", 1));
  printworkordersummary(lines, job, rel);
  const auto t = eighths(0);
  const placed* m25 = llsupport::find(t, "M25");
  ASSERT_NE(m25, nullptr);
  EXPECT_NEAR(m25->right, 41 + 21, 0.02);
  // The heads stand on row 25 and the first table row two rows below, in the right column as in
  // the left.
  EXPECT_NEAR(m25->row, 27, 0.01);
  const placed* item = llsupport::find(t, "Item");
  ASSERT_NE(item, nullptr);
  EXPECT_NEAR(item->right, 7, 0.02);
  EXPECT_NEAR(item->row, 25, 0.01);
  EXPECT_NE(llsupport::find(t, "LBS"), nullptr);
  EXPECT_NE(llsupport::find(t, "AC: B7 "), nullptr);  // untrimmed
  EXPECT_NE(llsupport::find(t, "SHIP VIA Truck"), nullptr);
  EXPECT_NE(llsupport::find(t, "Level 2"), nullptr);
  EXPECT_EQ(bls.printtoprow, 13);
}

TEST_F(loadliststest, workorderheadingunitsandcity) {
  // With this flag on, the heading shows the city line and leaves out the second location line.
  // With it off, as in the test before, "Level 2" is printed.
  settings::gs.iscustomermirandole = -1;
  // Flags use -1 for yes and 0 for no. Imperial and metric lengths are two separate settings, so
  // both are changed together.
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  tagtable.push_back(tag(1, "16", "", 1));
  printworkordersummary(lines, job, rel);
  ASSERT_EQ(lastdocument.pages.size(), 1u);
  const auto t = eighths(0);
  EXPECT_NE(llsupport::find(t, "Springfield IL"), nullptr);
  EXPECT_EQ(llsupport::find(t, "Level 2"), nullptr);
  EXPECT_NE(llsupport::find(t, "KG"), nullptr);
  // The weight unit follows the metric length setting, which is why the column head reads KG.
  EXPECT_EQ(bls.options.weightsimperial, 0);
}

TEST_F(loadliststest, workorderregroupsbytypewithweightsummary) {
  // The tags are pushed with their kinds mixed, heavy before straight, so that the grouping has
  // something to reorder. Kinds 0 and 6 belong to no printed group, and M3 and M6 are missing from
  // the expected rows.
  tagtable.push_back(tag(1, "#5", "17", 2, "H_1"));
  tagtable.push_back(tag(2, "#4", "STR", 1, "A_1"));
  tagtable.push_back(tag(3, "#4", "", 0));
  tagtable.push_back(tag(4, "#6", "T1", 2));
  tagtable.push_back(tag(5, "#4", "", 1));
  tagtable.push_back(tag(6, "#4", "", 6));
  // Straight #5 weight only: 2 pieces of 20 ft of #5 (1.043 lb/ft).
  lines.push_back(bar(2, "5", 960, "", "L1"));
  // The totals are worked out from the bar lines, not from the tags. The summary therefore has a
  // row for #5 alone, although the tags also name #4 and #6.
  lines::weighttotals totals;
  lines::totalalllines(lines, totals, false);
  clearworkordergroups();
  regroupworkordertable(totals);
  std::vector<std::string> marks;
  for (std::size_t r = 1; r < tagtable.size(); ++r) marks.push_back(tagtable[r][5]);
  // Field 5 of each row from index 1: two group headings with their tags, then the blank row, the
  // summary's head row (whose field 5 is "Heavy"), the #5 row and the TOT row.
  const std::vector<std::string> want = {"Type: Straight", "A_1", "M5", "Type: Heavy", "H_1", "M4",
                                         "",               "Heavy", "", ""};
  ASSERT_EQ(marks, want);
  const tagfields& five = tagtable[9];
  EXPECT_EQ(five[1], "5");
  // 2 x 20 x 1.043 = 41.72 pounds, rounded to 42 and padded on the left to seven characters. The
  // comparison includes the padding.
  EXPECT_EQ(five[3], "     42");
  // The line has no bend type, so the fields for bent weights are empty, not zero, and the row
  // total in field 7 equals the straight weight.
  EXPECT_EQ(five[4], "");
  EXPECT_EQ(five[5], "");
  EXPECT_EQ(five[7], "     42");
  EXPECT_EQ(tagtable[10][1], "TOT");
  EXPECT_EQ(tagtable[10][3], "     42");
  // A second pass keeps the same rows: no second heading, the summary built again.
  const std::vector<tagfields> once = tagtable;
  regroupworkordertable(totals);
  // The whole table is compared, so a repeated pass must recognise its own heading and summary
  // rows and not take them for tags.
  EXPECT_EQ(tagtable, once);
  // The printed cells: bend type in cell 4 without STR, length in cell 6, no underscores.
  const workordercells straight = workorderrowcells(tagtable[2]);
  EXPECT_EQ(straight[4], "");
  EXPECT_EQ(straight[5], "A1");
  EXPECT_EQ(straight[6], "10-06");
  EXPECT_EQ(workorderrowcells(tagtable[5])[4], "17");
  // Nothing printed outside the printing pass.
  vsprinter().startdoc();
  // printworkordertext looks at this global before drawing, so the same code can run through the
  // rows without leaving anything on the page.
  blprintpass = 0;
  std::string text = "X";
  printworkordertext(text, 10, 10, 0);
  EXPECT_TRUE(vsprinter().doc().pages.at(0).texts.empty());
  vsprinter().reset();
}

TEST_F(loadliststest, workorderwithouttagsprintsthesummaryonly) {
  // With no tags pushed there is no group heading, but the summary with its head row and TOT is
  // still built, so one page comes out.
  printworkordersummary(lines, job, rel);
  ASSERT_EQ(lastdocument.pages.size(), 1u);
  const auto t = eighths(0);
  EXPECT_NE(llsupport::find(t, "Page 1 of 1"), nullptr);
  EXPECT_NE(llsupport::find(t, "TOT"), nullptr);
  EXPECT_NE(llsupport::find(t, "Total"), nullptr);
}

// --- tag load list ---

TEST_F(loadliststest, tagloadlistpages) {
  // A page takes 25 tags: 25 just fit, and the 26th must open a second page.
  for (int n : {25, 26}) {
    resetloadlists();
    core::setclock(llsupport::fixedclock());
    for (int i = 1; i <= n; ++i) tagtable.push_back(tag(i, "#5", "STR", 1));
    printtagloadlist(lines, job, rel);
    const std::size_t pages = n == 25 ? 1 : 2;
    ASSERT_EQ(lastdocument.pages.size(), pages);
    for (std::size_t p = 0; p < pages; ++p) {
      const auto t = sixths(p);
      const placed* pageof =
          llsupport::find(t, "Page " + std::to_string(p + 1) + " of " + std::to_string(pages));
      ASSERT_NE(pageof, nullptr) << n;
      EXPECT_NEAR(pageof->right, 75, 0.02);
      EXPECT_NEAR(pageof->row, 2, 0.01);
      // The heads are looked for on both pages, since the page heading and the column heads are
      // repeated.
      const placed* head = llsupport::find(t, "TAG");
      ASSERT_NE(head, nullptr);
      EXPECT_NEAR(head->right, 9, 0.02);
      EXPECT_NEAR(head->row, 11, 0.01);
      EXPECT_NE(llsupport::find(t, "LOAD LIST FOR RECENTLY PRINTED TAGS"), nullptr);
      EXPECT_NE(llsupport::find(t, "03/15/24"), nullptr);
    }
  }
  // Tag 26 alone on page 2, on its first row; the straight bar's type cell stays empty.
  const auto t2 = sixths(1);
  const placed* m26 = llsupport::find(t2, "M26");
  ASSERT_NE(m26, nullptr);
  EXPECT_NEAR(m26->right, 50, 0.02);
  EXPECT_NEAR(m26->row, 13, 0.01);
  EXPECT_EQ(llsupport::find(t2, "STR"), nullptr);
  const placed* length = llsupport::find(t2, "10-06");
  ASSERT_NE(length, nullptr);
  EXPECT_NEAR(length->right, 37, 0.02);
  EXPECT_EQ(length->points, 14);
  // The first row's sketch begins 2.063 inches down and this tag is the only one on the page, so
  // whatever is found in the band belongs to it.
  EXPECT_GT(sketchlines(lastdocument.pages[1], 2.0, 2.5), 0);
  // The printout must take the unit for lengths from the settings, whichever way they are set.
  EXPECT_EQ(bls.options.lengthsimperial, settings::gs.isimperiallengths);
}

TEST_F(loadliststest, tagloadlistsketches) {
  tagtable.push_back(tag(1, "#5", "STR", 1));
  // Tags of kind 4 are not bars. Their rows are printed, but the sketch area beside them has to
  // stay empty.
  tagtable.push_back(tag(2, "ACCESSORIES CHAIRS", "", 4));
  tagtable.push_back(tag(3, "6X6W", "", 4));
  tagfields bent = tag(4, "#5", "17", 3);
  // A bent bar needs its dimensions, which tag() leaves empty; they go into the fields from 10 on.
  bent[10] = "1-00";
  bent[11] = "5-00";
  tagtable.push_back(bent);
  printtagloadlist(lines, job, rel);
  ASSERT_EQ(lastdocument.pages.size(), 1u);
  const page& p = lastdocument.pages[0];
  // Row r's sketch stands from (2.063 + (r - 1) / 3) inches down.
  auto rowtop = [](int r) { return 2.063 + (r - 1) / 3.0; };
  EXPECT_GT(sketchlines(p, rowtop(1), rowtop(2)), 0);
  EXPECT_EQ(sketchlines(p, rowtop(2), rowtop(3)), 0);
  EXPECT_EQ(sketchlines(p, rowtop(3), rowtop(4)), 0);
  EXPECT_GT(sketchlines(p, rowtop(4), rowtop(5)), 0);
  const auto t = sixths(0);
  EXPECT_NE(llsupport::find(t, "ACCESSORIES CHAIRS"), nullptr);
}

TEST_F(loadliststest, tagloadlistclosingrows) {
  // This setting adds the loader and receiver lines under the list. It is set once, before the
  // loop, and still holds on the second pass after resetloadlists.
  settings::gs.parmsline440 = -1;
  for (int n : {5, 20}) {
    resetloadlists();
    core::setclock(llsupport::fixedclock());
    for (int i = 1; i <= n; ++i) tagtable.push_back(tag(i, "#5", "STR", 1));
    printtagloadlist(lines, job, rel);
    ASSERT_EQ(lastdocument.pages.size(), 1u) << n;
    const auto t = sixths(0);
    EXPECT_NE(llsupport::find(t, "Page 1 of 1"), nullptr);
    const placed* loader = llsupport::find(t, "__   LOADER:                           CHECKER:");
    ASSERT_NE(loader, nullptr) << n;
    EXPECT_NEAR(loader->row, 11 + 2 * (n + 2), 0.01);
    // A long text placed by its right end or its middle could run out past the table's left edge
    // at column 3.
    EXPECT_GE(loader->left, 3);
    EXPECT_NE(llsupport::find(t, "__   RECEIVED BY:                           DATE:"), nullptr);
  }
}

TEST_F(loadliststest, tagloadlistheadingvariants) {
  tagtable.push_back(tag(1, "#5", "STR", 1));
  struct row {
    const char* name;
    // The function captures the fixture where a variant changes the release, so the change reaches
    // the record the printout gets.
    std::function<void()> set;
    std::function<void(const std::vector<placed>&)> check;
  };
  const row rows[] = {
      {"plain: four rows, no material line",
       [] {},
       [](const std::vector<placed>& t) {
         const placed* contractor = llsupport::find(t, "Contractor");
         ASSERT_NE(contractor, nullptr);
         EXPECT_NEAR(contractor->row, 4.0, 0.01);
         const placed* location = llsupport::find(t, ": 100 Main St  Level 2  Springfield IL");
         ASSERT_NE(location, nullptr);
         EXPECT_NEAR(location->row, 8.5, 0.01);
         // The order line on r5, which the four-row layout puts on line 0.
         const placed* order = llsupport::find(t, "      PO PO9      Dwg S-1");
         ASSERT_NE(order, nullptr);
         EXPECT_NEAR(order->row, 0, 0.01);
         // The line is centred on column 40 with half a column for each character. The text has
         // 25, blanks included, so it starts at 40 - 12.5 = 27.5.
         EXPECT_NEAR(order->left, 40 - 0.5 * 25, 0.01);
         const placed* deliver = llsupport::find(t, "Deliver: 03/20/24  ");
         ASSERT_NE(deliver, nullptr);
         // The two trailing blanks belong to the printed text and are part of its width, so the
         // last digit ends left of column 77.5.
         EXPECT_NEAR(deliver->right, 77.5, 0.02);
         // Index 0 of lines is not weighed and no other line was added, so the load is zero and is
         // still printed.
         EXPECT_NE(llsupport::find(t, "0 LBS"), nullptr);
       }},
      {"long release number",
       [this] { rel.releasenumber = "J100-R1-ABCD"; },
       [](const std::vector<placed>& t) {
         const placed* release = llsupport::find(t, "Release");
         ASSERT_NE(release, nullptr);
         EXPECT_NEAR(release->left, 52.0, 0.01);
         // Several labels have a colon of their own as a separate text, so all of them are
         // searched for the one that moved along with the Release label.
         const auto colons = llsupport::findall(t, ":");
         bool at595 = false;
         for (const placed* c : colons) at595 = at595 || std::abs(c->left - 59.5) < 0.01;
         EXPECT_TRUE(at595);
       }},
      {"check list firm",
       [] { settings::gs.iscustomertambrex = -1; },
       [](const std::vector<placed>& t) {
         EXPECT_NE(llsupport::find(t, "CHECK LIST FOR RECENTLY PRINTED TAGS"), nullptr);
       }},
      {"customer job firm without its number",
       [] { settings::gs.iscustomersolqua = -1; },
       [](const std::vector<placed>& t) {
         EXPECT_EQ(llsupport::find(t, "Location"), nullptr);
         EXPECT_EQ(llsupport::find(t, "Customer Job"), nullptr);
         EXPECT_EQ(llsupport::find(t, "Deliver: 03/20/24"), nullptr);
       }},
      {"bid item and load number",
       [this] {
         rel.relbiditem = "SAC-42";
         rel.shipperloadno = "7";
         settings::gs.parmsline514 = 1;
       },
       [](const std::vector<placed>& t) {
         // The label is a text of its own, taken from the bid item's first part, while the value
         // after the colon keeps the full "SAC-42".
         const placed* sac = llsupport::find(t, "SAC");
         ASSERT_NE(sac, nullptr);
         EXPECT_EQ(sac->points, 10);
         // Two lines now share the place of the location line at 8.5: the bid item moves up to
         // 8.35 and the location down to 9.05.
         EXPECT_NEAR(sac->row, 8.5 - 0.15, 0.01);
         EXPECT_NE(llsupport::find(t, ": SAC-42"), nullptr);
         // In this layout no blank follows the colon, unlike in the plain heading, and find
         // compares the whole text.
         const placed* location = llsupport::find(t, ":100 Main St  Level 2  Springfield IL");
         ASSERT_NE(location, nullptr);
         EXPECT_NEAR(location->row, 8.5 + 0.55, 0.01);
         const placed* load = llsupport::find(t, "LOAD# 7");
         ASSERT_NE(load, nullptr);
         EXPECT_EQ(load->color, 255);
         EXPECT_EQ(load->points, 18);
       }},
  };
  for (const row& r : rows) {
    // The variants share one release and one set of settings, so everything a variant may have
    // changed is put back before the next one. The single tag stays in the table throughout.
    resetprinthooks();
    settings::gs.iscustomertambrex = settings::gs.iscustomersolqua = 0;
    settings::gs.parmsline514 = 0;
    rel.releasenumber = "J100-R1";
    rel.relbiditem = "";
    rel.shipperloadno = "";
    r.set();
    printtagloadlist(lines, job, rel);
    ASSERT_EQ(lastdocument.pages.size(), 1u) << r.name;
    SCOPED_TRACE(r.name);
    r.check(sixths(0));
  }
}

TEST_F(loadliststest, tagloadlistmetricweightandmaterial) {
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  materials::materialrecord row;
  row.category = "R";
  row.ish = " ";
  row.mat6 = "16G60";
  row.wtfactor = "L";
  row.lbsperunit = 1.552;
  // A row for the metric size is added by hand and the count is taken again after it, so that the
  // bar line below finds a weight.
  materials::mg.materials[static_cast<std::size_t>(materials::mg.materialcount)] = row;
  materials::setmaterialcount();
  lines.push_back(bar(10, "16G60", 6000, "", "M1"));
  tagtable.push_back(tag(1, "16", "", 1));
  // The code is stored padded to two characters, while the coating name below is looked up with
  // the bare "E".
  rel.matcode = "E ";
  rel.grade = "60";
  printtagloadlist(lines, job, rel);
  // The heading prints the load in pounds: the lines' own whole pounds, not kilograms converted back.
  double lb = 0;
  // The expected load is summed here by the same function line by line, from index 1, so the test
  // does not depend on a weight worked out by hand.
  for (std::size_t i = 1; i < lines.size(); ++i) lb += lines::lineweightplain(lines[i]);
  ASSERT_GT(lb, 0);
  const auto t = sixths(0);
  // The cast drops any fraction, so the comparison is with whole pounds.
  const std::string pounds = std::to_string(static_cast<long>(lb)) + " LBS";
  const placed* weight = llsupport::find(t, pounds);
  ASSERT_NE(weight, nullptr) << pounds << "\n" << lastdocument.textdump();
  EXPECT_NEAR(weight->right, 75, 0.02);
  EXPECT_EQ(bls.options.weightsimperial, 0);
  // The material check passed: five rows, the material leads the order line on r5.
  const placed* contractor = llsupport::find(t, "Contractor");
  ASSERT_NE(contractor, nullptr);
  // With the material line the heading has five rows in place of four. It starts 0.3 of a line
  // higher than the plain one at 4.0, and the order line has its own place at 8.7.
  EXPECT_NEAR(contractor->row, 3.7, 0.01);
  const std::string order = "Material: " + materials::coatingnamefromcode("E") +
                            ", GRADE 60      PO PO9      Dwg S-1";
  const placed* line = llsupport::find(t, order);
  ASSERT_NE(line, nullptr) << order;
  EXPECT_NEAR(line->row, 8.7, 0.01);
  EXPECT_NEAR(line->left, 40 - 0.5 * static_cast<double>(order.size()), 0.01);
}

TEST_F(loadliststest, loadsymbolcolours) {
  tagtable.push_back(tag(1, "#5", "STR", 1));
  prs.loadsymbol = "AB";
  prs.loadsymbolcolor1 = "Red";
  prs.loadsymbolcolor2 = "Blue";
  printtagloadlist(lines, job, rel);
  // Tenths of an inch are used for the rows here because the symbol stands one inch down, which
  // gives row 1.0.
  const auto t = llsupport::placedtexts(lastdocument.pages.at(0), 1.0 / 10);
  const placed* a = llsupport::find(t, "A");
  const placed* b = llsupport::find(t, "B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->points, 42);
  // Each letter is a separate text with its own colour, the second five columns right of the
  // first.
  EXPECT_NEAR(a->left, 52, 0.01);
  EXPECT_NEAR(b->left, 57, 0.01);
  EXPECT_NEAR(a->row, 1.0, 0.01);
  EXPECT_EQ(a->color, materials::colorrgbblackoption("Red"));
  EXPECT_EQ(b->color, materials::colorrgbblackoption("Blue"));
  // When a load symbol is printed the heading has a shorter wording than the usual "LOAD LIST FOR
  // RECENTLY PRINTED TAGS".
  EXPECT_NE(llsupport::find(sixths(0), "LOAD LIST FOR RECENT TAGS"), nullptr);
}

TEST_F(loadliststest, jobtrackerkeepsthelasttagnumber) {
  // The file has to exist first, because the printout rewrites the header of a stored bar list.
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(rel.releasenumber), {store::barline{}}));
  settings::gs.isjobtrackerusing = -1;
  for (int i = 1; i <= 3; ++i) tagtable.push_back(tag(i, "#5", "STR", 1));
  printtagloadlist(lines, job, rel);
  EXPECT_EQ(rel.lasttagnumber, 3);
  // Reading into fresh records proves that the number reached the file and not just the record in
  // memory.
  store::jobrecord backjob;
  store::releaserecord backrel;
  ASSERT_TRUE(store::readbarlistheader(rel.releasenumber, backjob, backrel));
  EXPECT_EQ(backrel.lasttagnumber, 3);
}

TEST_F(loadliststest, jobtrackerheaderthatcannotbewrittenissaid) {
  settings::gs.isjobtrackerusing = -1;
  tagtable.push_back(tag(1, "#5", "STR", 1));
  // A folder where the bar list file should be: its header cannot be rewritten.
  ASSERT_TRUE(platform::makefolders(store::barlistfullpath(rel.releasenumber)));
  // The message has to be announced before the print call that raises it; done() then tells
  // whether it came.
  dialogs->expectmsgbox("last tag number was not saved");
  printtagloadlist(lines, job, rel);
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  // The failed save does not stop the printout: the page is still there after the message.
  EXPECT_EQ(lastdocument.pages.size(), 1u);
}

TEST_F(loadliststest, emptytagtablegivesnopages) {
  printtagloadlist(lines, job, rel);
  // Either no page or a single page without texts is accepted.
  EXPECT_TRUE(lastdocument.pages.size() <= 1u);
  if (!lastdocument.pages.empty()) {
    EXPECT_TRUE(lastdocument.pages[0].texts.empty());
  }
}

// --- master bundle check list ---

TEST_F(loadliststest, masterbundlepagesandtotals) {
  lines.push_back(bar(4, "5", 960, "", "A1"));
  store::barline bent = bar(2, "6", 1200, "17", "B1");
  bent.ep = "E ";
  lines.push_back(bent);
  // The code and the suffix are set once and must outlast resetbarlist, as the second pass still
  // expects them on the page.
  controlcode = "ABC";
  bundlelabelsuffix = "-M";
  for (int n : {20, 21}) {
    resetbarlist();
    // One blank entry keeps index 0 free, as in the tag table, so the bundles start at 1.
    bundletable.assign(1, bundleentry{});
    for (int i = 1; i <= n; ++i) {
      // An entry holds the bundle number first, the index of its bar line third and the pieces
      // last. Each bundle gets two entries with 4 + 2 = 6 pieces, and bundle 3 alone takes its
      // second entry from the bent line.
      bundletable.push_back({i, 0, 1, 4});
      bundletable.push_back({i, 0, i == 3 ? 2 : 1, 2});
    }
    printmasterbundlechecklist(lines, job, rel);
    const std::size_t pages = n == 20 ? 1 : 2;
    ASSERT_EQ(lastdocument.pages.size(), pages);
    const auto last = llsupport::placedtexts(lastdocument.pages.back(), 1.0 / 6);
    const placed* total = llsupport::find(last, "Control Code ABC Total:");
    ASSERT_NE(total, nullptr) << n;
    // A page takes 20 bundles and still has room for the totals row, which is then row 21. With 21
    // bundles the last one is row 1 of page 2 and the totals follow on row 2.
    const int row = n == 20 ? 21 : 2;
    // Rows are 1.5 text lines apart, so row 21 stands at 10.9 + 31.5 = 42.4 and row 2 at 13.9.
    EXPECT_NEAR(total->row, 10.9 + 1.5 * row, 0.01);
    EXPECT_NEAR(total->right, 4 + 56, 0.02);
    // Six pieces a bundle make 120 for 20 bundles and 126 for 21; the tags, one for each entry,
    // make 40 and 42.
    const placed* pieces = llsupport::find(last, std::to_string(6 * n));
    ASSERT_NE(pieces, nullptr);
    EXPECT_NEAR(pieces->right, 4 + 74, 0.02);
    EXPECT_NE(llsupport::find(last, std::to_string(2 * n)), nullptr);  // tags
    EXPECT_NE(llsupport::find(last, "25-00"), nullptr);                  // the longest, of bundle 3
    const auto tenths = llsupport::placedtexts(lastdocument.pages.back(), 1.0 / 10);
    EXPECT_NE(llsupport::find(tenths, "Page " + std::to_string(pages) + " of " + std::to_string(pages)),
              nullptr);
  }
  EXPECT_EQ(lastdocument.pages[0].orientation, 0);
  const auto p1 = llsupport::placedtexts(lastdocument.pages[0], 1.0 / 6);
  // The label is the bundle number followed by bundlelabelsuffix.
  EXPECT_NE(llsupport::find(p1, "1-M"), nullptr);
  EXPECT_NE(llsupport::find(p1, "Blk"), nullptr);
  EXPECT_NE(llsupport::find(p1, "E"), nullptr);  // bundle 3 ends with the epoxy bent line
  EXPECT_NE(llsupport::find(p1, "BENT"), nullptr);
  EXPECT_NE(llsupport::find(p1, "STR"), nullptr);
  EXPECT_NE(llsupport::find(p1, "Lbs"), nullptr);
  // Weights are not known: the weight cells stay empty.
  const auto tenths = llsupport::placedtexts(lastdocument.pages[0], 1.0 / 10);
  const placed* code = llsupport::find(tenths, "ABC");
  ASSERT_NE(code, nullptr);
  // Three characters are set at 52 points; the next test shows four characters going down to 40.
  EXPECT_EQ(code->points, 52);
  EXPECT_NE(llsupport::find(tenths, "Master Bundle Check List"), nullptr);
  EXPECT_NE(llsupport::find(tenths, "Run: 03/15/24"), nullptr);
  EXPECT_NE(llsupport::find(tenths, "Rel: R1"), nullptr);
  const placed* name = llsupport::find(tenths, "Job Name: MAIN STREET GARAGE");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->points, 11);
}

TEST_F(loadliststest, masterbundlelongnameandcodesizes) {
  job.jobname = "Main Street Parking Garage";
  controlcode = "ABCD";
  lines.push_back(bar(4, "5", 960, "", "A1"));
  // Here the table has not been reset, so the entry goes in behind the blank one the fixture
  // starts with.
  bundletable.push_back({1, 0, 1, 4});
  printmasterbundlechecklist(lines, job, rel);
  const auto tenths = llsupport::placedtexts(lastdocument.pages.at(0), 1.0 / 10);
  EXPECT_EQ(llsupport::find(tenths, "ABCD")->points, 40);
  // The longer job name goes down from 11 points to 10. Names are printed in capitals, whatever
  // their spelling in the job record.
  EXPECT_EQ(llsupport::find(tenths, "Job Name: MAIN STREET PARKING GARAGE")->points, 10);
  EXPECT_EQ(llsupport::find(tenths, "Customer: ACME BUILDERS")->points, 10);
}

TEST_F(loadliststest, masterbundlewithoutbundlesprintsthetotalsrow) {
  controlcode = "AB";
  printmasterbundlechecklist(lines, job, rel);
  ASSERT_EQ(lastdocument.pages.size(), 1u);
  const auto t = llsupport::placedtexts(lastdocument.pages[0], 1.0 / 6);
  const placed* total = llsupport::find(t, "Control Code AB Total:");
  ASSERT_NE(total, nullptr);
  // Without bundles the totals take row 1, at 10.9 + 1.5 = 12.4, and the table's column head is
  // left out.
  EXPECT_NEAR(total->row, 10.9 + 1.5, 0.01);
  EXPECT_EQ(llsupport::find(t, "Master Bundle"), nullptr);
}

// --- route ---

TEST_F(loadliststest, routebychoices) {
  tagtable.push_back(tag(1, "#5", "STR", 1));
  bundletable.push_back({1, 0, 1, 4});
  lines.push_back(bar(4, "5", 960, "", "A1"));
  controlcode = "AB";
  // Tags and bundles alone select nothing: until a choice or the control code mode is set, the
  // route prints nothing of its own and returns false.
  EXPECT_FALSE(printloadlistroute(lines, job, rel));
  struct row {
    flag choice19, choice20, controlmode;
    const char* heading;
    std::int16_t orientation;
    const char* marker;
    bool told;  // the job-tracker link heard of the printed load list
  };
  // The rows show the order of precedence. choice19 wins over everything and gives the work order;
  // choice20 comes next and in control code mode just adds the code to its heading; the mode by
  // itself gives the master bundle list, the one printout that is turned to orientation 1.
  const row rows[] = {
      {-1, -1, -1, "", 0, "JOB DESC", false},
      {0, -1, 0, "Load List Printout", 0, "LOAD LIST FOR RECENTLY PRINTED TAGS", true},
      {0, -1, -1, "Load List Printout for control code AB", 0, "LOAD LIST FOR RECENTLY PRINTED TAGS", true},
      {0, 0, -1, "Master Bundle Check List Printout for control code AB", 1, "Master Bundle Check List", false},
  };
  for (const row& r : rows) {
    // This leaves the loadlistprinted callback in place, otherwise the load list rows below would
    // find told empty.
    resetprinthooks();
    told.clear();
    // The work order sets no heading, so one left from another row would show up in the
    // comparison.
    prs.printheading2.clear();
    // The printer keeps its orientation between printouts, so it is turned back before each route.
    vsprinter().setorientation(0);
    bls.options.choice19 = r.choice19;
    bls.options.choice20 = r.choice20;
    controlcodemode = r.controlmode;
    ASSERT_TRUE(printloadlistroute(lines, job, rel)) << r.marker;
    EXPECT_EQ(prs.printheading2, r.heading);
    ASSERT_FALSE(lastdocument.pages.empty());
    EXPECT_EQ(lastdocument.pages[0].orientation, r.orientation) << r.marker;
    EXPECT_NE(lastdocument.textdump().find(r.marker), std::string::npos) << r.marker;
    // The callback gets the release number trimmed, once for each load list; the other two
    // printouts must not call it.
    EXPECT_EQ(told, r.told ? std::vector<std::string>{core::trimvariant(rel.releasenumber)} : std::vector<std::string>{})
        << r.marker;
  }
}

// The pages as the user sees them (TRILK_SCREENSHOTS keeps the PDFs).
TEST_F(loadliststest, pdfsofthethreeprintouts) {
  // Every third tag is bent, type 17 and kind 3, the others are straight; every fourth is #4.
  for (int i = 1; i <= 30; ++i) tagtable.push_back(tag(i, i % 4 ? "#5" : "#4", i % 3 ? "STR" : "17", i % 3 ? 1 : 3));
  for (int i = 1; i <= 4; ++i) {
    // Since index 0 is blank, the index equals the tag number: tags 3, 6, 9 and 12, all bent, get
    // dimensions for their sketches.
    tagfields& t = tagtable[static_cast<std::size_t>(i * 3)];
    t[10] = "1-00";
    t[11] = "4-00";
    t[12] = "1-00";
  }
  lines.push_back(bar(60, "5", 960, "", "A1"));
  lines.push_back(bar(40, "4", 720, "17", "B1"));
  for (int i = 1; i <= 5; ++i) bundletable.push_back({i, 0, i % 2 + 1, 10 * i});
  controlcode = "ABC";
  // Null when the variable is not set; the PDFs then go just to the temporary drive.
  const char* dir = std::getenv("TRILK_SCREENSHOTS");
  // The PDF's text of every page, as pdftotext lays it out.
  auto save = [&](const std::string& name) {
    const std::string pdf = drive.root() + "/" + name + ".pdf";
    EXPECT_TRUE(savepdf(lastdocument, pdf));
    // The extra copy is for people to look at, so a failure to write it does not fail the test.
    if (dir) (void)savepdf(lastdocument, std::string(dir) + "/" + name + ".pdf");
    const std::string txt = drive.root() + "/" + name + ".txt";
    // pdftotext must be installed, as a missing program gives a nonzero status and fails here. The
    // single quotes keep a path with blanks in one piece.
    EXPECT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "' 2>/dev/null").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  // The work-order summary regroups tagtable in place, adding headings and summary rows, so the
  // plain tags are kept here and put back before the load list is printed.
  std::vector<tagfields> tags = tagtable;
  printworkordersummary(lines, job, rel);
  const std::string workorder = save("workorder");
  EXPECT_NE(workorder.find("Page 1 of 1"), std::string::npos) << workorder;
  EXPECT_NE(workorder.find("Type: Straight"), std::string::npos);
  EXPECT_NE(workorder.find("# Tags: 30"), std::string::npos);
  tagtable = tags;
  printtagloadlist(lines, job, rel);
  const std::string loadlist = save("tagloadlist");
  EXPECT_NE(loadlist.find("LOAD LIST FOR RECENTLY PRINTED TAGS"), std::string::npos) << loadlist;
  // 30 tags at 25 a page need two pages, with M30 on the second.
  EXPECT_NE(loadlist.find("Page 2 of 2"), std::string::npos);
  EXPECT_NE(loadlist.find("M30"), std::string::npos);
  // Called directly, the check list keeps the printer's orientation; it is the route that turns
  // the page, so the test does it here.
  vsprinter().setorientation(1);
  printmasterbundlechecklist(lines, job, rel);
  const std::string bundles = save("masterbundle");
  EXPECT_NE(bundles.find("Control Code ABC Total:"), std::string::npos) << bundles;
  EXPECT_NE(bundles.find("Master Bundle Check List"), std::string::npos);
  EXPECT_EQ(lastdocument.pages.at(0).orientation, 1);
}

}  // namespace
