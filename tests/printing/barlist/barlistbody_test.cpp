// The bar list body: heading, schedules, size totals, notes, totals page, unit price listing,
// scrap markup and received-by.
#include "printing/barlist/barlistbody.h"
#include "printing/barlist/choices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/materials.h"
#include "lines/marks.h"
#include "lines/state.h"
#include "printing/helpers.h"
#include "settings/company.h"
#include "printing/metrics.h"
#include "printing/ui/FVSP.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"
#include "printing/listfixtures.h"
#include "printing/pdfread.h"

namespace {

using namespace printing;

using printtest::bar;
using printtest::findstart;
using printtest::findtext;
using printtest::materialrow;
using printtest::placed;
using printtest::placedtexts;

// Each test starts from the state SetUp leaves in the shared globals (materials::mg, settings::gs,
// store::stg and the bar list state bls). A test sets its own options, fills bls.work or
// bls.totals, then lays out one printing step with laidout, or the whole list with run, and looks
// for texts by column and row. Flags in these globals use -1 for on and 0 for off.
class barlistbodytest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;
  // Rows of the two added materials in the table, looked up once the table is filled; they are not
  // fixed numbers because the standard materials come first.
  std::int32_t meshrow = 0, chairrow = 0;

  // The order matters: the material rows go in first, then the count is set, and the size lookups
  // come last because they search the finished table. The settings that follow describe an
  // imperial job in heading style 1, with weights in pounds and a factor of 1, so stored weights
  // print unchanged.
  void SetUp() override {
    testsupport::qtapp();
    // The choices dialog answers Okay with the choices as they stand.
    barlisthooks.choicesdialog = [](blinputsbox& b) { b.okay(); };
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    auto mesh = materialrow("M", "6X6W", 21.0);
    // One unit of this mesh covers 100 square feet, a figure the plain materialrow call does not
    // take.
    mesh.sqftper = 100;
    rows.push_back(mesh);
    rows.push_back(materialrow("A", "CHAIR", 0.25));
    // Material records count from 1, so the copy starts one past the beginning and leaves slot 0
    // alone.
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    meshrow = materials::materialindexbysize("6X6W");
    chairrow = materials::materialindexbysize("CHAIR");
    // The setting's value stands after 40 leading characters, so the blanks in front are needed
    // for it to be found in its place.
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    settings::gs.parmslines[37] = std::string(40, ' ') + " 0";
    settings::gs.isimperiallengths = -1;
    settings::gs.parmsline28 = 1;
    bls.weightfactor = 1;
    bls.weightunittext = "LB";
    testsupport::headlessprinting();
  }

  static std::vector<store::barline> withlines(std::vector<store::barline> l) {
    l.insert(l.begin(), store::barline{});
    return l;
  }
  // Runs a step on a fresh document and gives the pages it laid out.
  template <class F>
  const document& laidout(F step) {
    // The result refers to the shared lastdocument, not to a copy, so a later printout replaces
    // what it shows. Callers turn the page into placed texts before they lay out the next one.
    VSPrinter& v = vsprinter();
    v.startdoc();
    step();
    v.enddoc();
    return lastdocument;
  }
  // Prints the complete list through printbarlist, as the program would, with job J1, release R1
  // and empty notes. The lines must already have the empty record at index 0. The pages are then
  // read from lastdocument.
  void run(std::vector<store::barline>& lines, const std::string& drawing = "") {
    std::array<std::string, 11> notes{};
    printbarlist(lines, "", "J1", "R1", "CONTRACTOR", "JOB NAME", "WALLS", drawing, "", "", "",
                 "", notes, -1, 0, store::stg.curjob, store::stg.currelease);
  }
  // Books one amount in four places: the material's row and the last row, which holds the totals,
  // each under the given group and under groupall. For example totals(5, groupstraight, 10, 1000)
  // adds 10 pieces and 1000 of weight to all four. Passing groupall as the group, or the last row
  // as the material, would count the amount twice.
  void totals(std::int32_t m, std::int32_t group, double pieces, double weight,
              std::int32_t coating = 1) {
    // A table without rows is created on first use. This lets a test start over by assigning an
    // empty weighttotals, as scrapmarkup does.
    if (bls.totals.rows == 0) bls.totals.create(materials::mg.materialcount, 5);
    for (std::int32_t mm : {m, bls.totals.rows})
      for (std::int32_t g : {group, lines::groupall}) {
        bls.totals.add(mm, g, lines::qtypieces, 1, coating, pieces);
        bls.totals.add(mm, g, lines::qtyweight, 1, coating, weight);
      }
  }
};

// --- the whole printout, saved as PDF and read back ---

using word = pdfread::word;
// The words of every page, points from the page's origin as printed.
std::vector<std::vector<word>> pdfwords(const std::string& pdf, const document& doc) {
  return pdfread::pagewords(pdf, doc);
}
// Every word is followed by a blank, so a search can tell whole words apart: "Page 1 " does not
// match "Page 10 ".
std::string pagetext(const std::vector<word>& p) {
  std::string t;
  for (const word& w : p) t += w.text + " ";
  return t;
}

TEST_F(barlistbodytest, style1pdfschedulesandtotalspage) {
  // The full printout may raise dialogs that this test does not script; they are allowed here and
  // do not count as failures.
  dialogs->allowunscripted();
  std::vector<store::barline> lines(1);
  // One line for each kind of schedule: a bent bar with a shape and dimensions, two straight bars
  // of different sizes, and a mesh line without length. Lengths are in quarter inches, so 960 is
  // 20 feet.
  store::barline bent = bar(4, "5", 576, "17", "B1");
  bent.dim[1] = 48;
  bent.dim[2] = 480;
  lines.push_back(bent);
  lines.push_back(bar(10, "5", 960, "", "A1"));
  lines.push_back(bar(6, "4", 480, "", "A2"));
  lines.push_back(bar(2, "6X6W", 0, "", "M1"));
  run(lines);
  const std::string pdf = drive.root() + "/style1.pdf";
  ASSERT_TRUE(savepdf(lastdocument, pdf));
  const auto pages = pdfwords(pdf, lastdocument);
  ASSERT_GE(pages.size(), 4u);
  // Gives the index of the first page holding every word of the phrase, or -1 when no page does.
  // The words are matched one by one and may be apart on the page, so the phrase must contain a
  // word that the other pages lack.
  auto pageof = [&pages](const std::string& phrase) {
    // Words of one line may come in another order: every word of the phrase on the page.
    std::vector<std::string> wanted;
    std::istringstream in(phrase);
    for (std::string w; in >> w;) wanted.push_back(w);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // The blank in front lets the page's first word match too, since each wanted word is
      // searched with a blank on both sides.
      const std::string t = " " + pagetext(pages[p]);
      if (std::all_of(wanted.begin(), wanted.end(), [&t](const std::string& w) {
            return t.find(" " + w + " ") != std::string::npos;
          }))
        return static_cast<int>(p);
    }
    return -1;
  };
  const int bentpage = pageof("** BENT BAR SCHEDULE **");
  const int straightpage = pageof("** STRAIGHT BAR SCHEDULE **");
  const int meshpage = pageof("** MESH AND ACCESSORIES SCHEDULE **");
  const int totalspage = pageof("IMPERIAL WEIGHT SUMMARY (LBS)");
  EXPECT_EQ(bentpage, 0);
  EXPECT_EQ(straightpage, 1);
  EXPECT_EQ(meshpage, 2);
  EXPECT_EQ(totalspage, 3);
  // The checks above only report. This one stops the test, because everything below reads pages[3]
  // as the totals page.
  ASSERT_EQ(totalspage, 3);
  // Page numbers in order, one per page.
  for (std::size_t p = 0; p < 4; ++p) {
    const std::string t = pagetext(pages[p]);
    EXPECT_NE(t.find("Page " + std::to_string(p + 1) + " "), std::string::npos) << t;
  }
  // The totals page: the rows of the materials and TOTALS, their numbers ending at the
  // quantity and weight columns.
  const auto& words = pages[3];
  const word* totalsword = nullptr;
  int materialrows = 0;
  for (const word& w : words) {
    if (w.text == "TOTALS") totalsword = &w;
    // Dividing points by 7.2 gives print columns, ten to the inch. Only sizes starting left of
    // column 2 count, which leaves out the same digits appearing as quantities further right. The
    // size may be printed with or without the number sign.
    if ((w.text == "#4" || w.text == "#5" || w.text == "4" || w.text == "5") && w.xmin / 7.2 < 2)
      ++materialrows;
  }
  ASSERT_NE(totalsword, nullptr);
  EXPECT_GE(materialrows, 2);
  std::vector<double> ends;
  // Collects the right edges, in columns, of the other words on the TOTALS line. Less than one
  // point of vertical difference counts as the same line.
  for (const word& w : words)
    if (std::abs(w.ymin - totalsword->ymin) < 1 && &w != totalsword) ends.push_back(w.xmax / 7.2);
  ASSERT_GE(ends.size(), 4u);
  // The columns where the numbers of the summary end. Numbers are right-aligned, so their right
  // edges are compared and not their left ones, which move with the number of digits.
  const double columns[] = {15, 23, 32, 40, 49, 57, 66, 74};
  for (double e : ends) {
    const bool onecolumn = std::any_of(std::begin(columns), std::end(columns),
                                       [e](double c) { return std::abs(c - e) < 0.2; });
    EXPECT_TRUE(onecolumn) << e;
  }
  EXPECT_NEAR(ends.front(), 15, 0.2);
}

// --- the standard heading ---

TEST_F(barlistbodytest, headingdateinenglish) {
  // The dates cover a leap day in a century year, a Sunday near the end of a year and a one-digit
  // day, which prints without a leading zero. Weekdays are written in full, months with three
  // letters.
  EXPECT_EQ(headingdatetext(2024, 3, 15), "Friday, Mar 15 2024");
  EXPECT_EQ(headingdatetext(2000, 2, 29), "Tuesday, Feb 29 2000");
  EXPECT_EQ(headingdatetext(2026, 12, 27), "Sunday, Dec 27 2026");
  EXPECT_EQ(headingdatetext(1999, 1, 1), "Friday, Jan 1 1999");
}

TEST_F(barlistbodytest, headinglogocontractoranddrawing) {
  bls.work.arguments[4] = "R1";
  bls.work.arguments[5] = "ABC";
  bls.work.arguments[6] = "JOB NAME";
  bls.work.arguments[8] = "D7";
  store::stg.curjob.companyindex = 3;
  store::stg.curjob.location1 = "MAIN ST";
  const auto nologo = placedtexts(laidout(printstandardheading).pages[0]);
  // The five company lines stand at the middle column on lines 1 to 5.
  auto companylines = [](const std::vector<placed>& t) {
    return std::count_if(t.begin(), t.end(), [](const placed& p) {
      return std::abs(p.left - 30) < 0.01 && p.row > 1 && p.row < 7.5;
    });
  };
  EXPECT_EQ(companylines(nologo), 5);
  EXPECT_NE(findtext(nologo, "MAIN ST  Dwg: D7"), nullptr);  // style 1: on the location line

  // The star in the logo setting gives way to the job's company index, so company 3 uses
  // LOGO3.BMP.
  settings::gs.parmsline194 = "C:\\LOGO*.BMP";
  // The content is no real picture. That the file exists is enough for the heading to leave out
  // the five company lines, as the count of 0 below shows.
  drive.write("C:\\LOGO3.BMP", "not a picture");
  EXPECT_EQ(headinglogofile(), "C:\\LOGO3.BMP");
  const auto withlogo = placedtexts(laidout(printstandardheading).pages[0]);
  EXPECT_EQ(companylines(withlogo), 0);

  settings::gs.parmsline176 = -1;
  // Lays out the heading with this contractor name and gives the font size it was printed in. A
  // name that is not found gives 0, so the comparison fails instead of reading through a null
  // pointer.
  auto contractorpoints = [this](const std::string& name) {
    bls.work.arguments[5] = name;
    const auto t = placedtexts(laidout(printstandardheading).pages[0]);
    const placed* p = findtext(t, name);
    return p ? p->points : 0.0;
  };
  EXPECT_EQ(contractorpoints("ABC"), 14);
  // Thirty wide letters do not keep the 14 points of a short name and drop to 12.
  EXPECT_EQ(contractorpoints(std::string(30, 'W')), 12);
  settings::gs.parmsline176 = 0;

  // These styles print the drawing as a text of its own, ending at column 75, and the location
  // line stays free of it. Style 1 above joins both in one text.
  for (std::int16_t style : {2, 5}) {
    settings::gs.parmsline28 = style;
    bls.isunitpricelisting = style == 5 ? -1 : 0;  // style 5 uses this heading for the listing
    const auto t = placedtexts(laidout(printstandardheading).pages[0]);
    const placed* d = findtext(t, "Drawing D7");
    ASSERT_NE(d, nullptr) << style;
    EXPECT_NEAR(d->right, 75, 0.1);
    EXPECT_NEAR(d->row, 4.2, 0.01);
    EXPECT_NE(findtext(t, "MAIN ST"), nullptr);
  }
}

// The company lines are read once per printout: another company, or a default heading whose
// file changed, shows on the next page or printout that asks.
TEST_F(barlistbodytest, headingcompanylinesofeachprintout) {
  // The table is sized so that company indexes can be used directly, and the second index picks
  // the line of the heading.
  settings::gs.companylines.assign(201, settings::companyheading{});
  settings::gs.companylines[3][1] = "THIRD STEEL";
  settings::gs.companylines[4][1] = "FOURTH STEEL";
  const auto headingshows = [this](const std::string& name) {
    return findtext(placedtexts(laidout(printstandardheading).pages[0]), name) != nullptr;
  };
  store::stg.curjob.companyindex = 3;
  EXPECT_TRUE(headingshows("THIRD STEEL"));
  // Only the index changes between the two layouts, so company lines kept from the page before
  // would show here as the wrong name.
  store::stg.curjob.companyindex = 4;
  EXPECT_TRUE(headingshows("FOURTH STEEL"));
  EXPECT_FALSE(headingshows("THIRD STEEL"));

  dialogs->allowunscripted();
  // Index 0 stands for the default heading, whose text comes from comp.TXT in the misc folder.
  store::stg.curjob.companyindex = 0;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(10, "5", 960, "", "A1"));
  // The same file is rewritten between two full printouts. The second must show the new name and
  // no trace of the old one, which fails if the lines read for the first printout are kept.
  for (const char* name : {"FIRST DEFAULT CO", "SECOND DEFAULT CO"}) {
    drive.write(settings::gs.miscfolder + "comp.TXT", std::string(name) + "\r\n");
    run(lines);
    const std::string dump = lastdocument.textdump();
    EXPECT_NE(dump.find(name), std::string::npos) << name;
    if (std::string(name) == "SECOND DEFAULT CO") {
      EXPECT_EQ(dump.find("FIRST DEFAULT CO"), std::string::npos);
    }
  }
}

TEST_F(barlistbodytest, headingcertificatewording) {
  settings::gs.parmsline28 = 2;
  store::stg.currelease.fabinfo = "RUSH";
  struct row {
    flag lumardy;
    // The wording follows the release's fabrication text after two blanks. The lower case "s"
    // shows that case does not matter, "N" adds nothing, and with the customer flag off even "S"
    // adds nothing.
    std::string mtr, wanted;
  } cases[] = {{-1, "s", "RUSH  STATE CERTS REQUIRED"},
               {-1, "Y", "RUSH  MILL CERTS REQUIRED"},
               {-1, "N", "RUSH"},
               {0, "S", "RUSH"}};
  for (const row& c : cases) {
    settings::gs.iscustomerlumardy = c.lumardy;
    store::stg.curjob.mtrrequired = c.mtr;
    const auto t = placedtexts(laidout(printstandardheading).pages[0]);
    const placed* p = findtext(t, c.wanted);
    ASSERT_NE(p, nullptr) << c.mtr;
    EXPECT_NEAR(p->row, 9.8, 0.01);
  }
}

// --- the totals page ---

TEST_F(barlistbodytest, totalspageunitsandsummaries) {
  // Kilograms printed in pounds.
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  bls.weightsconverted = -1;
  // A stored weight of 1000 kilograms prints as 1000 x 2.2046 = 2204.6, rounded to 2205.
  bls.weightfactor = 2.2046;
  totals(5, lines::groupstraight, 10, 1000);
  auto t = placedtexts(laidout(printtotalspage).pages[0]);
  EXPECT_NE(findtext(t, "IMPERIAL WEIGHT SUMMARY (LBS)"), nullptr);
  const placed* w = findtext(t, "2205");
  ASSERT_NE(w, nullptr);
  EXPECT_NEAR(w->right, 23, 0.1);

  // A metric job in kilograms: the pound summary of its totals follows.
  bls.weightsconverted = 0;
  // The same stored totals are laid out a second time. Now 1000 prints unscaled in the kilogram
  // summary and 2205 in the pound summary below it, so the earlier printout must have left the
  // stored values alone.
  bls.weightfactor = 1;
  t = placedtexts(laidout(printtotalspage).pages[0]);
  const placed* kg = findtext(t, "METRIC WEIGHT SUMMARY (KG)");
  const placed* lbs = findtext(t, "IMPERIAL WEIGHT SUMMARY (LBS)");
  ASSERT_NE(kg, nullptr);
  ASSERT_NE(lbs, nullptr);
  EXPECT_GT(lbs->row, kg->row);
  const placed* pounds = findtext(t, "2205");
  ASSERT_NE(pounds, nullptr);
  EXPECT_GT(pounds->row, lbs->row);
  EXPECT_NE(findtext(t, "1000"), nullptr);
}

TEST_F(barlistbodytest, totalspagelinearfeet) {
  // The "F" makes this material report linear feet.
  materials::mg.materials[static_cast<std::size_t>(meshrow)].wtfactor = "F";
  totals(meshrow, lines::groupstraight, 2, 42);
  // The helper books pieces and weight only, so the feet are added by hand, in the material's
  // groupall entry.
  bls.totals.add(meshrow, lines::groupall, lines::qtyfeet, 1, 1, 12.5);
  const auto t = placedtexts(laidout(printtotalspage).pages[0]);
  // The number is padded to eight characters before the unit, hence the four blanks in front of
  // 12.5.
  const placed* p = findtext(t, "    12.5 LnFt.");
  ASSERT_NE(p, nullptr);
  EXPECT_NEAR(p->left, 48, 0.01);
}

TEST_F(barlistbodytest, totalspagecoatingrows) {
  settings::gs.parmsline380 = -1;
  store::barline black = bar(10, "5", 960, "", "A1"), epoxy = bar(5, "5", 960, "", "A2");
  epoxy.ep = "E";
  bls.work.lines = withlines({black, epoxy, bar(3, "4", 480, "", "A3")});
  // Builds bls.totals from bls.work.lines. It has to run before the totals page, which prints from
  // those totals and does not read the lines.
  gatherbarlisttotals();
  EXPECT_NE(settings::gs.isestimatingmode, -1);  // the mode comes back
  const auto t = placedtexts(laidout(printtotalspage).pages[0]);
  const placed* size = findtext(t, "SIZE");
  const placed* all = findtext(t, "TOTALS");
  ASSERT_NE(size, nullptr);
  ASSERT_NE(all, nullptr);
  std::vector<std::string> labels;
  // Row labels start at column 1. Taking those between the SIZE head and the TOTALS row leaves the
  // material rows alone.
  for (const placed& p : t)
    if (std::abs(p.left - 1) < 0.01 && p.row > size->row && p.row < all->row) labels.push_back(p.text);
  // #5 black, #5 epoxy and #4 black: three rows; one TOTALS row.
  EXPECT_EQ(labels.size(), 3u) << ::testing::PrintToString(labels);
  EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const placed& p) { return p.text == "TOTALS"; }), 1);
}

TEST_F(barlistbodytest, totalspageclosingrowsandrepeat) {
  settings::gs.parmsline71 = -1;
  store::barline bent = bar(4, "5", 576, "17", "B1");
  bent.dim[1] = 48;
  bent.dim[2] = 480;
  bls.work.lines = withlines({bent, bar(10, "5", 960, "", "A1")});
  gatherbarlisttotals();
  bls.options.totalspageonly = -1;
  // The totals page is laid out twice in one document with a page break between. Both TOTALS rows
  // must land at the same height, so the first pass may not leave a row offset behind for the
  // second.
  const document& doc = laidout([] {
    printtotalspage();
    printnewpage(bls.printpagecount);
    printtotalspage();
  });
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(bls.printtoprow, 13);
  const auto first = placedtexts(doc.pages[0]), second = placedtexts(doc.pages[1]);
  // Either wording of the closing row is accepted; the test is about its distance to the
  // received-by line, five rows.
  const placed* widest = findstart(first, "Largest");
  if (!widest) widest = findstart(first, "Widest");
  const placed* received = findstart(first, "RECEIVED BY: ");
  ASSERT_NE(widest, nullptr);
  ASSERT_NE(received, nullptr);
  EXPECT_NEAR(received->row - widest->row, 5, 0.01);
  EXPECT_EQ(received->text, "RECEIVED BY: " + std::string(20, '_') + "   DATE: " + std::string(10, '_'));
  const placed* a = findtext(first, "TOTALS");
  const placed* b = findtext(second, "TOTALS");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->row, b->row);
  // Ten rows lower for the totals-only page, the title's row above the heads, after the #5 row.
  EXPECT_EQ(a->row, 13 + 10 + 6);
}

// --- the straight bar schedule ---

struct entryat {
  // The column is the left edge of the set of cells an entry stands in, not of the mark itself.
  double column, row;
};
// Finds a mark and gives the place of its entry. The mark cell starts 15 columns into the set, so
// 15 is taken off: a mark at column 40 belongs to the set at column 25. A mark that is not on the
// page gives -1, -1, which matches no real place.
entryat markat(const std::vector<placed>& t, const std::string& mark) {
  for (const placed& p : t)
    if (core::trimvariant(p.text) == mark) return {p.left - 15, p.row};
  return {-1, -1};
}

TEST_F(barlistbodytest, straightschedulecolumnsandpages) {
  std::vector<store::barline> l;
  // A hundred entries are one more than a page holds: three sets of 33. Entry n of a set stands on
  // row 13 + 2n, so M1 is on row 15 and M33 on row 79. M34 opens the set at column 25, M99 ends
  // the one at column 50, and M100 starts the next page.
  for (int n = 1; n <= 100; ++n) l.push_back(bar(2, "5", 480, "", "M" + std::to_string(n)));
  bls.work.lines = withlines(l);
  const document& doc = laidout(printstraightschedule);
  ASSERT_EQ(doc.pages.size(), 3u);  // 99 entries, 1 entry, and the fresh page after it
  const auto p1 = placedtexts(doc.pages[0]), p2 = placedtexts(doc.pages[1]);
  // Rounds column and row to whole numbers and joins them, so one comparison checks both and a
  // failure shows both.
  auto at = [](const std::vector<placed>& t, const std::string& m) {
    const entryat e = markat(t, m);
    return std::to_string(static_cast<int>(std::lround(e.column))) + "," +
           std::to_string(static_cast<int>(std::lround(e.row)));
  };
  EXPECT_EQ(at(p1, "M1"), "0,15");
  EXPECT_EQ(at(p1, "M33"), "0,79");
  EXPECT_EQ(at(p1, "M34"), "25,15");
  EXPECT_EQ(at(p1, "M99"), "50,79");
  EXPECT_EQ(at(p2, "M100"), "0,15");
  // The column heads are printed once for each set in use: three on the full page, one on the page
  // with a single entry.
  EXPECT_EQ(std::count_if(p1.begin(), p1.end(), [](const placed& p) { return p.text == "LNGTH"; }), 3);
  EXPECT_EQ(std::count_if(p2.begin(), p2.end(), [](const placed& p) { return p.text == "LNGTH"; }), 1);
  EXPECT_NE(findtext(p1, "** STRAIGHT BAR SCHEDULE **"), nullptr);
}

TEST_F(barlistbodytest, straightschedulebreaksandvaryheading) {
  // A size change after 10 entries: entry 11 stays empty, the new size starts at entry 12.
  std::vector<store::barline> l;
  for (int n = 1; n <= 10; ++n) l.push_back(bar(2, "5", 480, "", "M" + std::to_string(n)));
  l.push_back(bar(2, "4", 480, "", "N1"));
  bls.work.lines = withlines(l);
  auto t = placedtexts(laidout(printstraightschedule).pages[0]);
  EXPECT_EQ(markat(t, "N1").row, 13 + 2 * 12);
  EXPECT_EQ(markat(t, "N1").column, 0);

  // A vary heading due at entry 33 moves to 34, its line to 35.
  l.clear();
  // The 32 entries leave just the last place of the first set. A heading printed there would be
  // cut off from its bars, so it opens the next set on row 15 and V1 follows on row 17.
  for (int n = 1; n <= 32; ++n) l.push_back(bar(2, "5", 480, "", "M" + std::to_string(n)));
  store::barline v1 = bar(2, "5", 500, "", "V1"), v2 = bar(2, "5", 520, "", "V2");
  v1.varygroup = v2.varygroup = 1;
  l.push_back(v1);
  l.push_back(v2);
  bls.work.lines = withlines(l);
  bls.work.totalpiecesmode = -1;
  bls.work.varygroupmessages = -1;
  // The row count lives in bls and carries over from the layout above, so it is put back before
  // the next one.
  bls.printrowcount = 0;
  t = placedtexts(laidout(printstraightschedule).pages[0]);
  EXPECT_EQ(markat(t, "V1").column, 25);
  EXPECT_EQ(markat(t, "V1").row, 13 + 2 * 2);
  const std::string heading = core::trimvariant(lines::varygroupheading(bls.work.lines, 33));
  bool headingfound = false;
  for (const placed& p : t)
    if (core::trimvariant(p.text) == heading) {
      headingfound = true;
      EXPECT_NEAR(p.row, 15, 0.01);
      EXPECT_NEAR(p.left, 25 + 4, 0.01);  // the set's first cell, left-aligned
    }
  EXPECT_TRUE(headingfound) << heading;
}

// A metric job's straight schedule shows the bare size number in the size cell.
TEST_F(barlistbodytest, straightschedulemetricsizes) {
  struct row {
    const char* name;
    flag soft, hard, bothunits;
    std::vector<std::string> sizes, want;
  };
  const row rows[] = {
      {"soft metric", -1, 0, 0, {"13", "16", "25"}, {"13", "16", "25"}},
      {"hard metric", 0, -1, 0, {"10", "15", "25"}, {"10", "15", "25"}},
  };
  for (const row& r : rows) {
    // The three size flags are set together on each pass, so the system used by the pass before
    // does not stay on.
    settings::gs.isimperialsizes = 0;
    settings::gs.issoftmetricsizes = r.soft;
    settings::gs.ishardmetricsizes = r.hard;
    settings::gs.parmsline18 = r.bothunits;
    std::vector<store::barline> l;
    for (std::size_t k = 0; k < r.sizes.size(); ++k)
      l.push_back(bar(2, r.sizes[k], 3000, "", "M" + std::to_string(k + 1)));
    bls.work.lines = withlines(l);
    bls.printrowcount = 0;
    const auto t = placedtexts(laidout(printstraightschedule).pages[0]);
    for (std::size_t k = 0; k < r.want.size(); ++k) {
      const entryat mark = markat(t, "M" + std::to_string(k + 1));
      std::string size;
      // The size cell has no name to search for. It is taken as the text on the mark's row that
      // starts between 5 and 9 columns into the set. If the mark is missing, no row matches, the
      // size stays empty and the comparison fails.
      for (const placed& p : t)
        if (p.row == mark.row && p.left > mark.column + 5 && p.left < mark.column + 9) size = core::trimvariant(p.text);
      EXPECT_EQ(size, r.want[k]) << r.name;
    }
  }
}

// Lines of one size with different coatings each show their own letter, in the straight
// schedule and in the bar rows, however they alternate.
TEST_F(barlistbodytest, sizecellsfolloweachlinescoating) {
  std::vector<store::barline> l;
  // The order covers each kind of change: coating after none, the same again, none after a
  // coating, and a different letter. A size text reused from the line before would fail at one of
  // these steps.
  const char* coats[] = {"", "E", "E", "", "G", ""};
  for (std::size_t k = 0; k < std::size(coats); ++k) {
    l.push_back(bar(2, "5", 3000, "", "M" + std::to_string(k + 1)));
    // The coating field is two characters wide, so the letter is padded, and an uncoated line
    // holds two blanks.
    l.back().ep = core::padright(coats[k], 2);
  }
  bls.work.lines = withlines(l);
  const auto t = placedtexts(laidout(printstraightschedule).pages[0]);
  const char* want[] = {"#5", "#5E", "#5E", "#5", "#5G", "#5"};
  for (std::size_t k = 0; k < std::size(want); ++k) {
    const entryat mark = markat(t, "M" + std::to_string(k + 1));
    std::string size;
    for (const placed& p : t)
      if (p.row == mark.row && p.left > mark.column + 5 && p.left < mark.column + 9) size = core::trimvariant(p.text);
    EXPECT_EQ(size, want[k]) << k;
  }
  for (std::size_t k = 0; k < std::size(want); ++k)
    EXPECT_EQ(core::trimvariant(barrowsizetext(bls.work.lines[k + 1])), want[k]) << k;
}

// --- size totals and release notes ---

TEST_F(barlistbodytest, sizetotalrowsstyle2) {
  settings::gs.parmsline28 = 2;
  settings::gs.parmsline260 = -1;
  auto lines = withlines({bar(2, "4", 480, "", "A1"), bar(3, "4", 480, "", "A2"),
                          bar(4, "5", 480, "", "A3")});
  // Lays out the body with one value of the setting and gives the marks and size total texts from
  // top to bottom. The reset clears what the previous run left, so the style, weight factor and
  // lines are set again after it. The lines are copied in, and each run starts from the same ones.
  auto rowsof = [&](flag line298) {
    settings::gs.parmsline298 = line298;
    resetbarlist();
    settings::gs.parmsline28 = 2;
    bls.weightfactor = 1;
    bls.work.lines = lines;
    const auto t = placedtexts(laidout(printlistbody).pages[0]);
    std::vector<std::string> out;
    std::vector<placed> sorted = t;
    // Texts come in the order they were drawn, so they are sorted by row. The stable sort keeps
    // texts of one row in drawing order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const placed& a, const placed& b) { return a.row < b.row; });
    for (const placed& p : sorted)
      if (core::trimvariant(p.text) == "A1" || core::trimvariant(p.text) == "A2" ||
          core::trimvariant(p.text) == "A3" || core::left(p.text, 21) == "Total weight for size")
        out.push_back(core::trimvariant(p.text));
    return out;
  };
  // A size's total follows its last line: after A2 when the size changes to 5, and after A3 at the
  // end of the list. The weight is a separate text, so the label ends with "is".
  EXPECT_EQ(rowsof(0), (std::vector<std::string>{"A1", "A2", "Total weight for size 4 is", "A3",
                                                 "Total weight for size 5 is"}));
  EXPECT_EQ(rowsof(-1), (std::vector<std::string>{"A1", "A2", "A3"}));
}

TEST_F(barlistbodytest, releasenoterows) {
  // Each note is 15 characters, and 16 with the blank that joins it. Six of them make a row of 96
  // characters; the seventh would bring it to 112 and goes to the next row.
  for (int n = 1; n <= 10; ++n) store::stg.currelease.note[n] = "NOTE" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "ABCDEFGHI";
  bls.sectionpagestarted = -1;
  const auto t = placedtexts(laidout(printreleasenoterows).pages[0]);
  std::vector<std::string> rows;
  for (const placed& p : t)
    if (std::abs(p.left - 4) < 0.01) rows.push_back(p.text);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "NOTES FROM RELEASE");
  std::string six, four;
  for (int n = 1; n <= 6; ++n) six += " " + store::stg.currelease.note[n];
  for (int n = 7; n <= 10; ++n) four += " " + store::stg.currelease.note[n];
  EXPECT_EQ(rows[1], six);
  EXPECT_EQ(rows[2], four);
}

// --- unit price listing ---

TEST_F(barlistbodytest, unitpricepromptsandpricingfile) {
  settings::gs.cadproductmode = -1;
  settings::gs.isrelfieldmode = -1;
  drive.write("C:\\TRILK97\\DATA\\UNITPRIC\\CASH", "3,S3,1.00\r\n");
  // The script gives the questions in the order they must come. A file name that is refused brings
  // a message and the same question again, until CASH is accepted.
  dialogs->expectinput("Enter Shipment Number to match REL Field (empty=all lines)", "7")
      .expectinput("Enter Freight Price per Ton", "45")
      .expectinput("Enter Tax, example: 15% VAT", "10%")
      .expectinput("Enter Special Pricing File name", "NOPE")
      .expectmsgbox("NOPE: Special Pricing File NOT FOUND")
      .expectinput("Enter Special Pricing File name", "..\\UNITPRIC\\CASH")
      .expectmsgbox("..\\UNITPRIC\\CASH: Special Pricing File NOT FOUND")
      .expectinput("Enter Special Pricing File name", "CASH");
  EXPECT_TRUE(unitpriceprompts());
  // True once every scripted dialog has been asked for, so a question left out by the code is
  // noticed as well.
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  EXPECT_EQ(bls.work.shipmentfilter, "7");
  EXPECT_EQ(bls.work.specialpricingfile, "CASH");
  for (const char* bad : {"..", "A\\B", "C:X", "*", "a/b"}) EXPECT_FALSE(isbarepricingfilename(bad)) << bad;
  EXPECT_TRUE(isbarepricingfilename("GROUP1"));
}

TEST_F(barlistbodytest, unitpricetablefallsbacktodefault) {
  bls.isunitpricelisting = -1;
  drive.write("C:\\TRILK97\\DATA\\UNITPRIC\\default", "DEFAULTROW,ITEM\r\n");
  // The job number names the price file. While there is no file J9, the one called default is
  // read.
  bls.work.arguments[3] = "J9";
  loadunitpricetable();
  ASSERT_GE(bls.work.pricetable.size(), 2u);
  EXPECT_EQ(core::trimvariant(bls.work.pricetable[1][1]), "DEFAULTROW");
  drive.write("C:\\TRILK97\\DATA\\UNITPRIC\\J9", "JOBROW,ITEM\r\n");
  // The job's file now exists and wins. Its row appears at index 1, so loading replaces the table
  // and does not add to it. Row 0 stays a filler, as in the other tables.
  loadunitpricetable();
  EXPECT_EQ(core::trimvariant(bls.work.pricetable[1][1]), "JOBROW");
}

TEST_F(barlistbodytest, unitpricecompletejobtagdates) {
  store::stg.curjob.jobnumber = "J5";
  std::vector<store::releaserecord> rels(1);
  // One release is tagged on the last day of the range asked for below, one on the day after it,
  // and one not at all. Each gets a bar list file with a single line whose mark names the release.
  for (auto [number, tagged] : {std::pair{"J5-1", "01/31/24"}, {"J5-2", "02/01/24"}, {"J5-3", ""}}) {
    store::releaserecord r;
    r.releasenumber = number;
    r.datetagged = tagged;
    rels.push_back(r);
    std::vector<store::barline> l = withlines({bar(1, "5", 480, "", std::string("M") + number)});
    store::stg.currelease = r;
    ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath(number), l));
  }
  ASSERT_TRUE(store::writereleasefile("J5", rels));
  // Answers the dialogs and gives the marks of the lines gathered, or "ended" first when the
  // report is given up. An empty end date means that the second question must not come.
  auto marks = [this](const std::string& start, const std::string& end) {
    resetbarlist();
    dialogs->expectmsgbox("Unit Price Report for the Complete Job", platform::resyes)
        .expectinput("Enter Starting tag Date", start);
    if (!end.empty()) dialogs->expectinput("Enter Ending Tag Date", end);
    std::vector<store::barline> lines(2);
    const bool go = unitpricecompletejob(lines);
    std::string out = go ? "" : "ended";
    for (std::size_t i = 1; i < lines.size(); ++i) out += core::trimvariant(lines[i].mark) + " ";
    return out;
  };
  // The end date is included: 01/31/24 is taken and 02/01/24 is not. An untagged release is left
  // out of a range, but "all" takes it in.
  EXPECT_EQ(marks("01/05/24", "01/31/24"), "MJ5-1 ");
  EXPECT_EQ(bls.work.tagdatestext, "For Tag Dates 01/05/24 thru 01/31/24");
  EXPECT_EQ(marks("all", ""), "MJ5-1 MJ5-2 MJ5-3 ");
  EXPECT_EQ(bls.work.tagdatestext, "For All Tag Dates");
  // A start that is no date is refused only after both questions. The single blank line passed in
  // stays as it was and adds an empty mark, which is why the text ends with a blank.
  EXPECT_EQ(marks("nodate", "01/31/24"), "ended ");
}

TEST_F(barlistbodytest, unitpricerows) {
  bls.isunitpricelisting = -1;
  // Index 0 is a filler. In the rows added below, cell 1 holds the size, 2 the item, 3 the price
  // and 10 the unit it is charged by.
  bls.work.pricetable.assign(1, {});
  std::array<std::string, 21> lf{}, ea{};
  lf[1] = "5";
  lf[2] = "S5";
  lf[3] = "1.50";
  lf[10] = "LF";
  ea[1] = "4";
  ea[2] = "S4";
  ea[3] = "2";
  ea[10] = "ea";
  bls.work.pricetable.push_back(lf);
  bls.work.pricetable.push_back(ea);
  bls.work.lines = withlines({bar(10, "5", 960, "", "A1"), bar(12, "4", 480, "", "A2"),
                         bar(3, "6", 480, "", "A3")});
  struct row {
    int line;
    // Priced by length, 10 pieces of 960 quarter inches are 10 x 20 = 200 feet, at 1.50 each
    // 300.00. Priced by piece, 12 x 2 = 24.00. Size 6 has no row in the price table, so its total
    // and price stay empty and the amount shows question marks.
    std::string total, price, amount;
  } cases[] = {{1, "200.000", "1.50LF", "300.00"}, {2, "12.000", "2EA", "24.00"}, {3, "", "", "???"}};
  for (const row& c : cases) {
    // Must come before the cells are filled, because the piece count in cell 1 is taken from the
    // line values it sets.
    getlinevalues(c.line);
    bls.work.rowcells.fill(std::string());
    bls.work.rowcells[1] = core::formatnumberwidth(bls.work.linevalues[1], 5);
    // The price is looked up by the bar line's own size, so this cell may name another one. It
    // tests the shortening: "#10 Gr60" becomes "#10G60", while the shorter "#5 Gr60" further down
    // stays as it is.
    bls.work.rowcells[2] = "#10 Gr60";
    printunitpricerow(c.line);
    EXPECT_EQ(bls.work.rowcells[7], c.total) << c.line;
    EXPECT_EQ(bls.work.rowcells[8], c.price) << c.line;
    EXPECT_EQ(bls.work.rowcells[9], c.amount) << c.line;
    EXPECT_EQ(bls.work.rowcells[4], "#10G60");
  }
  // 300 and 24 are added up as the rows are printed; the line without a price adds nothing.
  EXPECT_DOUBLE_EQ(bls.work.unitpriceamount, 324.0);
  // Dimensions joined with "x", cut with "x etc".
  store::barline bent = bar(1, "5", 480, "17", "B1");
  bls.work.lines = withlines({bent});
  bls.work.rowcells.fill(std::string());
  // Five dimensions go in, 1-01 to 1-05. Four are joined and the fifth gives way to the closing "x
  // etc".
  for (int k = 6; k <= 10; ++k) bls.work.rowcells[k] = "1-0" + std::to_string(k - 5);
  bls.work.rowcells[2] = "#5 Gr60";
  printunitpricerow(1);
  EXPECT_EQ(bls.work.rowcells[5], "1-01x1-02x1-03x1-04x etc");
  EXPECT_EQ(bls.work.rowcells[4], "#5 Gr60");
}

TEST_F(barlistbodytest, unitpricetotals) {
  bls.isunitpricelisting = -1;
  struct row {
    std::string freight, tax;
    std::vector<std::string> texts;  // expected, in order
    bool totalrow;
  } cases[] = {
      {"45", "10%", {"Freight @ 45 per ton = $90.00", "4000 lbs", "2.000", "1000.00", "With Shipping & 10%", "1199.00"}, true},
      {"", "15% VAT", {"With 15% VAT", "1150.00"}, true},
      {"", "0", {"Subtotal"}, false},
  };
  for (const row& c : cases) {
    bls.work.freighttext = c.freight;
    bls.work.taxtext = c.tax;
    bls.work.unitpriceweight = 4000;
    bls.work.unitpriceamount = 1000;
    bls.printcurrentrow = 0;
    const auto t = placedtexts(laidout(printunitpricetotals).pages[0]);
    for (const std::string& s : c.texts) EXPECT_NE(findtext(t, s), nullptr) << s;
    EXPECT_EQ(findtext(t, "Total") != nullptr, c.totalrow) << c.tax;
    // Printing the totals clears both running sums, so a listing that follows starts from zero.
    // That is why each case sets them anew.
    EXPECT_EQ(bls.work.unitpriceamount, 0);
    EXPECT_EQ(bls.work.unitpriceweight, 0);
    if (!c.freight.empty()) {
      EXPECT_NEAR(findstart(t, "Freight @")->left, 0, 0.01);
    }
  }
}

// --- scrap and received-by ---

TEST_F(barlistbodytest, scrapmarkup) {
  const std::int32_t m5 = materials::materialindexbysize("5");
  // Books one weight in an empty table, applies the scrap percentage and gives the raised entry.
  // The table is emptied first, otherwise the weights of earlier calls would add up.
  auto raised = [this, m5](double scrap, double weight, std::int32_t coating = 1) {
    bls.totals = lines::weighttotals{};
    totals(m5, lines::groupstraight, 1, weight, coating);
    settings::gs.scrappercent = scrap;
    applyscraptototals(bls.totals);
    return bls.totals(m5, lines::groupstraight, lines::qtyweight, 1, coating);
  };
  materials::mg.markuppersizecount = 0;
  // Marks the per-size percentages as already looked for, so the values set by this test are the
  // ones in use.
  lines::lg.markuploadtried = true;
  EXPECT_EQ(raised(5, 1000), 1050);
  // 999 x 1.05 = 1048.95 is cut to 1048, not rounded up.
  EXPECT_EQ(raised(5, 999), 1048);
  // A percentage of 100 leaves the weight as it is, just as 0 does.
  EXPECT_EQ(raised(100, 1000), 1000);
  EXPECT_EQ(raised(0, 1000), 1000);
  EXPECT_EQ(bls.totals(bls.totals.rows, lines::groupall, lines::qtyweight, 1, 1), 1000);
  // Per size: #5 at 3 %, epoxy 4 %.
  materials::mg.markuppersizecount = -1;
  materials::mg.markuppersize[5][1] = 3;
  materials::mg.markuppersize[5][2] = 4;
  // The per-size rate takes the place of the general 5 percent, which would give 1050.
  EXPECT_EQ(raised(5, 1000), 1030);
  EXPECT_EQ(raised(5, 1000, 3), 1040);
  // The class-5 and total rows are sums of the raised entries.
  bls.totals = lines::weighttotals{};
  totals(m5, lines::groupstraight, 1, 999);
  totals(m5, lines::groupheavy, 1, 999);
  settings::gs.scrappercent = 5;
  applyscraptototals(bls.totals);
  // Each 999 becomes 1028.97, cut to 1028, and the two make 2056. Raising the sum instead would
  // give 1998 x 1.03 = 2057.94, so the order of raising and adding shows in the result.
  EXPECT_EQ(bls.totals(m5, lines::groupall, lines::qtyweight, 1, 1), 2 * 1028);
  EXPECT_EQ(bls.totals(bls.totals.rows, lines::groupall, lines::qtyweight, 1, 1), 2 * 1028);
}

TEST_F(barlistbodytest, receivedbyvariants) {
  // Starts at -1 so that the 0 expected below proves the call sets it.
  std::int32_t count = -1;
  const std::string plain = "RECEIVED BY: " + std::string(20, '_') + "   DATE: " + std::string(10, '_');
  EXPECT_EQ(printreceivedby(count), plain);
  EXPECT_EQ(plain.size(), 52u);
  EXPECT_EQ(count, 0);
  settings::gs.iscustomersolqua = -1;
  EXPECT_EQ(printreceivedby(count),
            "RECEIVED BY: " + std::string(60, '_') + "   DATE: " + std::string(10, '_'));
  settings::gs.iscustomersolqua = 0;
  settings::gs.parmsline509 = -1;
  EXPECT_EQ(core::left(printreceivedby(count), 8), "APPROVED");
  settings::gs.parmsline509 = 0;
  const std::string misc = settings::gs.miscfolder;
  drive.write(misc + "recdby.txt", "SIGN HERE\r\n");
  // The text of recdby.txt takes the place of the usual line, indented by ten blanks, and the
  // count stays 0.
  EXPECT_EQ(printreceivedby(count), std::string(10, ' ') + "SIGN HERE\r\n");
  EXPECT_EQ(count, 0);
  drive.write(misc + "recdbyalso.txt", "LINE ONE\r\nLINE TWO\r\n");
  // With recdbyalso.txt present the usual line comes back and the file's lines follow it after an
  // empty line, although recdby.txt is still there. The count is now the number of added lines, 2.
  EXPECT_EQ(printreceivedby(count), plain + "\r\n\r\n" + std::string(10, ' ') + "LINE ONE\r\n" +
                                        std::string(10, ' ') + "LINE TWO\r\n");
  EXPECT_EQ(count, 2);
}

}  // namespace
