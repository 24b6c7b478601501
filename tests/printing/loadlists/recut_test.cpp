// The union recut list: its cells, its pages of two halves, the summary, the every-release
// document and the road through the bar list printout's choices.
#include "core/clock.h"
#include "printing/loadlists/recutlist.h"
#include "printing/pdfread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/choices.h"
#include "printing/helpers.h"
#include "printing/loadlists/clock.h"
#include "printing/loadlists/loadlists.h"
#include "printing/surface.h"
#include "printing/ui/FVSP.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/loadlists/loadlists_support.h"
#include "units/lengths.h"

namespace {

using namespace printing;
using llsupport::bar;
using llsupport::placed;

class recuttest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;

  void SetUp() override {
    testsupport::qtapp();
    core::setclock(llsupport::fixedclock());
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    bls.options.lengthsimperial = bls.options.weightsimperial = -1;
    store::jobrecord& job = store::stg.curjob;
    job.jobnumber = "J1";
    job.jobname = "Main Street Garage";
    job.customer = "Acme Builders";
    job.location1 = "";
    job.citystzip = "Springfield";
    job.dot = "DOT-77";
    job.idno = "ID-5";
    job.inspectedby = "Kim";
    job.contact = "Lee";
    store::releaserecord& rel = store::stg.currelease;
    rel.releasenumber = "J1-01.DAT";
    rel.materialusage = "Walls";
    rel.orderno = "PO9";
    rel.dwgno = "S-1";
    rel.grade = "60";
    rel.matcode = "";
    rel.fabinfo = "Bay 2";
    rel.datetodeliver = "03/20/24";
    rel.inputby = "JRS";
    rel.fablocation = "North";
    vsprinter().setorientation(1);
    vsprinter().setmarginleft(0);
    vsprinter().setmargintop(0);
  }

  // Eight #4 lines then 40 #5 lines: a size change, a recut line and a remnant line.
  static std::vector<store::barline> fixturelines() {
    std::vector<store::barline> l(1);
    for (int i = 1; i <= 8; ++i) l.push_back(bar(i, "4", 480 + 12 * i, "", "A" + std::to_string(i)));
    for (int i = 1; i <= 40; ++i) l.push_back(bar(2, "5", 960, i % 3 ? "" : "17", "B" + std::to_string(i)));
    store::barline& cut = l[9];
    cut.k9 = 3;
    cut.rcshoplen = 1440;
    cut.qty = 6;
    cut.taglen = 720;
    store::barline& rems = l[10];
    rems.k9 = 1;
    rems.rccode = "r";
    rems.qty = 4;
    rems.taglen = 300;
    return l;
  }
};

TEST_F(recuttest, rowcells) {
  settings::gs.isimperiallengths = -1;
  struct row {
    const char* name;
    store::barline line;
    recutcells want;
  };
  store::barline plain = bar(10, "5", 960, "17", "A1");
  store::barline recut = bar(4, "5", 480, "", "B1");
  recut.k9 = 2;
  recut.rcshoplen = 1920;
  store::barline short_ = recut;
  short_.taglen = 300;
  store::barline rems = bar(4, "4", 300, "", "C1");
  rems.k9 = 1;
  rems.rccode = "R";
  const row rows[] = {
      {"no recut data", plain, {"", "   10", "5", "20-00 ", "A1", "   209", "17", ""}},
      {"recut", recut, {"", "    2", "5", "40-00 ", "B1", "    83", "", "    4  @  10-00 "}},
      // Below ten feet one more blank before the length (which has its own for one digit).
      {"under ten feet", short_, {"", "    2", "5", "40-00 ", "B1", "    83", "", "    4  @    6-03 "}},
      {"remnants", rems, {"", "USE", "4", "REMS", "C1", "     0", "", "    4  @    6-03 "}},
  };
  for (const row& r : rows) {
    const recutcells got = recutrowcells(r.line);
    for (std::size_t k = 1; k <= 7; ++k) EXPECT_EQ(got[k], r.want[k]) << r.name << " cell " << k;
  }
}

TEST_F(recuttest, metricshoplengthisawholemultipleofthetaglength) {
  settings::gs.isimperiallengths = 0;
  settings::gs.ismetriclengths = -1;
  bls.lengthsconverted = -1;
  store::barline l = bar(6, "16", 2000, "", "M1");
  l.k9 = 2;
  l.rcshoplen = 6000;
  const recutcells c = recutrowcells(l);
  // 2000 mm is 315 quarters, 78 inches once rounded; three of them are 19-06, where 6000 mm on
  // its own would round to 19-08.
  EXPECT_EQ(c[3], core::formatlengthinunit(3 * core::roundquarterstoinch(315, -1, 0), -1));
  EXPECT_NE(c[3], core::formatlengthinunit(core::roundquarterstoinch(945, -1, 0), -1));
  EXPECT_EQ(c[7].substr(0, 10), "    6  @  ");
}

TEST_F(recuttest, pagesofhalvesseparatorsandheads) {
  auto lines = fixturelines();
  printrecutlist(lines);
  const document& d = lastdocument;
  // Summary rows #4, #5 and TOTALS: page 1 holds 13 rows a half from row 31; later pages 23.
  // 8 #4 rows, a separator, then 40 #5 rows: 49 rows, 26 on page 1, 23 left for page 2.
  ASSERT_EQ(d.pages.size(), 2u);
  EXPECT_EQ(d.pages[0].orientation, 1);
  const auto p1 = llsupport::placedtexts(d.pages[0], 1.0 / 8);
  const auto p2 = llsupport::placedtexts(d.pages[1], 1.0 / 8);
  const placed* sheet1 = llsupport::find(p1, " 1 of 2");
  const placed* sheet2 = llsupport::find(p2, " 2 of 2");
  ASSERT_NE(sheet1, nullptr);
  ASSERT_NE(sheet2, nullptr);
  EXPECT_TRUE(llsupport::near(sheet1->left, 91));
  EXPECT_TRUE(llsupport::near(sheet1->row, 8.4));
  // Heads over both halves of page 1 at row 31, over the left half only on page 2 at row 11.
  const auto heads1 = llsupport::findall(p1, "QTY");
  ASSERT_EQ(heads1.size(), 2u);
  EXPECT_TRUE(llsupport::near(heads1[0]->right, 4));
  EXPECT_TRUE(llsupport::near(heads1[0]->row, 31));
  EXPECT_TRUE(llsupport::near(heads1[1]->right, 54));
  const auto heads2 = llsupport::findall(p2, "QTY");
  ASSERT_EQ(heads2.size(), 1u);
  EXPECT_TRUE(llsupport::near(heads2[0]->row, 11));
  EXPECT_NE(llsupport::find(p1, "LBS"), nullptr);
  // A8 is row 8 (row 47); the separator takes row 9, so B1 stands in row 10 (row 51).
  const placed* a8 = llsupport::find(p1, "A8");
  const placed* b1 = llsupport::find(p1, "B1");
  ASSERT_NE(a8, nullptr);
  ASSERT_NE(b1, nullptr);
  EXPECT_TRUE(llsupport::near(a8->row, 47));
  EXPECT_TRUE(llsupport::near(a8->left, 17));
  EXPECT_TRUE(llsupport::near(b1->row, 51));
  // Row 14 is the right half's first: B5 at row 33, column 67.
  const placed* b4 = llsupport::find(p1, "B5");
  ASSERT_NE(b4, nullptr);
  EXPECT_TRUE(llsupport::near(b4->row, 33));
  EXPECT_TRUE(llsupport::near(b4->left, 67));
  // The recut and remnant lines.
  EXPECT_NE(llsupport::find(p1, "USE"), nullptr);
  EXPECT_NE(llsupport::find(p1, "REMS"), nullptr);
  EXPECT_NE(llsupport::find(p1, "6  @  15-00"), nullptr);
  // Page 2 starts with B18 in the left half's first row.
  const placed* b18 = llsupport::find(p2, "B18");
  ASSERT_NE(b18, nullptr);
  EXPECT_TRUE(llsupport::near(b18->row, 13));
  // The heading on every page; the project block and the summary on page 1 only.
  for (const auto* p : {&p1, &p2}) {
    EXPECT_NE(llsupport::find(*p, "ACME BUILDERS"), nullptr);
    EXPECT_NE(llsupport::find(*p, "SPRINGFIELD"), nullptr);  // no location line: the city
    EXPECT_NE(llsupport::find(*p, "GRADE 60"), nullptr);
    EXPECT_NE(llsupport::find(*p, "J1-01"), nullptr);
    EXPECT_NE(llsupport::find(*p, "03/15/24"), nullptr);
  }
  EXPECT_NE(llsupport::find(p1, "WEIGHT SUMMARY (LBS)"), nullptr);
  EXPECT_EQ(llsupport::find(p2, "WEIGHT SUMMARY (LBS)"), nullptr);
  EXPECT_NE(llsupport::find(p1, "DOT-77"), nullptr);
  EXPECT_EQ(llsupport::find(p2, "DOT-77"), nullptr);
  const placed* totals = llsupport::find(p1, "TOTALS");
  ASSERT_NE(totals, nullptr);
  EXPECT_TRUE(llsupport::near(totals->row, 27));
  EXPECT_EQ(bls.printtoprow, 13);
  EXPECT_EQ(bls.rowdividersoff, 0);
}

TEST_F(recuttest, aseparatorthatfillsthepagesendsitslinetothenext) {
  // Page 1 with one summary row (TOTALS only, no rebar sizes weigh): 15 rows a half. 29 #4
  // lines, then a #5 line: the separator is row 30, the page's last, so the #5 line goes on.
  materials::mg.materialcount = materials::mg.materialcount;  // as loaded
  std::vector<store::barline> lines(1);
  for (int i = 1; i <= 29; ++i) lines.push_back(bar(1, "ZZ", 480, "", "A" + std::to_string(i)));
  lines.push_back(bar(1, "YY", 480, "", "LAST"));
  printrecutlist(lines);
  const document& d = lastdocument;
  ASSERT_EQ(d.pages.size(), 2u);
  const auto p2 = llsupport::placedtexts(d.pages[1], 1.0 / 8);
  const placed* last = llsupport::find(p2, "LAST");
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(llsupport::near(last->row, 13));
  EXPECT_NE(llsupport::find(p2, " 2 of 2"), nullptr);
}

TEST_F(recuttest, everyreleaseonedocument) {
  auto first = fixturelines();
  std::vector<store::barline> second(1);
  second.push_back(bar(5, "6", 600, "", "Z1"));
  bls.printingallreleases = -1;
  bls.isfirstreleaseprinted = -1;
  bls.islastreleaseprinted = 0;
  lastdocument = document{};
  printrecutlist(first);
  EXPECT_TRUE(vsprinter().isdocopen());
  EXPECT_TRUE(lastdocument.pages.empty());
  bls.isfirstreleaseprinted = 0;
  bls.islastreleaseprinted = -1;
  printrecutlist(second);
  EXPECT_FALSE(vsprinter().isdocopen());
  ASSERT_EQ(lastdocument.pages.size(), 3u);
  const auto p3 = llsupport::placedtexts(lastdocument.pages[2], 1.0 / 8);
  EXPECT_NE(llsupport::find(p3, " 1 of 1"), nullptr);
  EXPECT_NE(llsupport::find(p3, "Z1"), nullptr);
}

// The road: the bar list printout's choices take "Union Recut List"; the landscape list comes
// out, read back from its PDF.
TEST_F(recuttest, throughthebarlistchoicestoapdf) {
  settings::gs.parmsline28 = 1;
  dialogs->allowunscripted();
  barlisthooks.choicesdialog = [](blinputsbox& b) {
    b.style = blinputsbox::styleoption::unionrecut;
    b.okay();
  };
  auto lines = fixturelines();
  std::array<std::string, 11> notes{};
  printbarlist(lines, "", "J1", "J1-01", "ACME", "MAIN", "WALLS", "", "", "", "", "60", notes, -1,
               0, store::stg.curjob, store::stg.currelease);
  ASSERT_EQ(lastdocument.pages.size(), 2u);
  EXPECT_EQ(lastdocument.pages[0].orientation, 1);
  const std::string pdf = drive.root() + "/recut.pdf";
  ASSERT_TRUE(savepdf(lastdocument, pdf));
  if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) savepdf(lastdocument, std::string(dir) + "/recut.pdf");
  // "----RECUT TO----" ends at column 46 of each half: 331.2 and 691.2 points from the page's
  // origin as printed.
  std::vector<double> ends;
  const auto pages = pdfread::pagewords(pdf, lastdocument);
  ASSERT_FALSE(pages.empty());
  for (const pdfread::word& w : pages[0])
    if (w.text == "----RECUT") ends.push_back(w.xmin);
  ASSERT_EQ(ends.size(), 2u);
  const placed* head = llsupport::find(llsupport::placedtexts(lastdocument.pages[0], 1.0 / 8),
                                       "----RECUT TO----");
  ASSERT_NE(head, nullptr);
  EXPECT_NEAR(ends[0], head->left * 7.2, 1.5);
  EXPECT_NEAR(head->right, 46, 0.05);
}

}  // namespace
