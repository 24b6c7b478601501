// The cut sheet and shipping list: the whole printout of a release through the bar list
// driver, read back from the page model, and its parts (slots, header, delivery block, weight
// summary, notes and closing line) on small fixtures.
#include "core/clock.h"
#include "printing/shipping/shipping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <QImage>
#include <QPainter>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/state.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/choices.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "printing/ui/FVSP.h"
#include "settings/parms.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"
#include "printing/listfixtures.h"
#include "printing/pdfread.h"

namespace {

using namespace printing;

using printtest::bar;
using printtest::findtext;
using printtest::materialrow;
using printtest::placed;

// A text's columns counted from the shipping list's left offset (3 columns), trimmed.
std::vector<placed> placedtexts(const page& p) { return printtest::placedtexts(p, 3, true); }
int counttext(const std::vector<placed>& texts, const std::string& what) {
  return static_cast<int>(std::count_if(texts.begin(), texts.end(),
                                        [&](const placed& p) { return p.text == what; }));
}
bool near(double a, double b, double within = 0.05) { return std::abs(a - b) <= within; }

class shippingtest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;

  void SetUp() override {
    testsupport::qtapp();
    // The choices dialog answers Okay with the choices as they stand.
    barlisthooks.choicesdialog = [](blinputsbox& b) { b.okay(); };
    sl = shippingrun{};
    core::setclock(core::timeof(core::datetime{2024, 3, 4, 15, 7, 0}));
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    auto mesh = materialrow("M", "6X6W", 21.0);
    mesh.sqftper = 100;
    rows.push_back(mesh);
    rows.push_back(materialrow("A", "CHAIR", 0.25));
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    settings::settingsglobals& g = settings::gs;
    g.parmslines[1] = std::string(40, ' ') + "C:";
    g.parmslines[37] = std::string(40, ' ') + " 0";
    g.parmsline28 = 4;
    g.parmsline168 = -1;
    store::jobrecord& job = store::stg.curjob;
    job.jobnumber = "4411";
    job.jobname = "Riverside Garage";
    job.customer = "Acme Concrete";
    job.location1 = "12 Mill Road";
    job.citystzip = "Dayton OH 45402";
    job.dot = "77-1";
    job.idno = "ID9";
    job.inspectedby = "R. Kent";
    job.contact = "Lee";
    job.phoneno = "555-0100";
    store::releaserecord& rel = store::stg.currelease;
    rel.releasenumber = "4411-01.DAT";
    rel.reldescriptor = "A";
    rel.materialusage = "Footings";
    rel.orderno = "ORD77";
    rel.dwgno = "S-101";
    rel.datetodeliver = "03/15/2024";
    rel.inputby = "JD";
    g.parmsline45 = "Pat Detailer";
    g.parmsline46 = "555-0199";
    testsupport::headlessprinting();
  }
  void TearDown() override {
    core::setclock(nullptr);
  }

  // A release with bent bars of two sizes (one with F and R), straight bars of two sizes, a
  // mesh line and an accessory line.
  static std::vector<store::barline> fixturelines() {
    std::vector<store::barline> l(1);
    store::barline b1 = bar(4, "5", 576, "17", "B1");
    b1.dim[1] = 48;
    b1.dim[2] = 480;
    l.push_back(b1);
    store::barline fr = bar(2, "5", 300, "T1", "FR1");
    fr.dim[1] = 40;
    fr.dim[6] = 12;
    fr.dim[12] = 30;
    l.push_back(fr);
    store::barline b2 = bar(6, "4", 400, "2", "B2");
    b2.dim[1] = 100;
    b2.dim[2] = 300;
    l.push_back(b2);
    l.push_back(bar(10, "5", 960, "", "A1"));
    l.push_back(bar(8, "5", 720, "", "A3"));
    l.push_back(bar(6, "4", 480, "", "A2"));
    l.push_back(bar(2, "6X6W", 0, "", ""));
    store::barline acc = bar(100, "ACC", 0, "", "");
    acc.accunits = "EA";
    acc.accdesc = "CHAIRS 3IN";
    l.push_back(acc);
    return l;
  }

  void run(std::vector<store::barline>& lines, std::array<std::string, 11> notes = {}) {
    dialogs->allowunscripted();
    printbarlist(lines, "", "4411", "4411-01", "Acme Concrete", "Riverside Garage", "Footings",
                 "", "", "", "", "", notes, -1, 0, store::stg.curjob, store::stg.currelease);
  }

  // Calls the printout directly, as the driver would for copy 1, with units set up.
  void direct(std::vector<store::barline>& lines, std::array<std::string, 11> notes = {},
              std::int32_t copy = 1) {
    bls.weightunittext = "LB";
    bls.weightfactor = 1;
    std::int16_t copies = 1;
    printshippinglist(lines, "", "4411", "4411-01", "", "", "Footings", "", "", "", "", "", notes,
                      copies, 1, "", copy, 0);
  }
};

// Saves each page as a PNG in $TRILK_SCREENSHOTS (for looking at the layout by eye).
void screenshots(const document& doc, const std::string& name) {
  const char* dir = std::getenv("TRILK_SCREENSHOTS");
  if (!dir) return;
  for (std::size_t i = 0; i < doc.pages.size(); ++i) {
    const page& p = doc.pages[i];
    QImage image(static_cast<int>(p.paperwidth * 110), static_cast<int>(p.paperheight * 110),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderpage(painter, p, 110);
    painter.end();
    image.save(QString::fromStdString(std::string(dir) + "/" + name + std::to_string(i + 1) + ".png"));
  }
}

// Rows are print lines: row r of the body lies on 11 + 2 r; header line k on 1.4 k.
TEST_F(shippingtest, wholereleasethroughthedriver) {
  std::array<std::string, 11> notes{};
  notes[1] = "DELIVER TO GATE 2";
  notes[3] = "CALL AHEAD";
  settings::gs.parmsline71 = -1;
  settings::gs.companylines[1] = {"", "Trilk Rebar Co.", "1 Steel Way", "", "", ""};
  store::stg.curjob.companyindex = 1;
  auto lines = fixturelines();
  run(lines, notes);
  screenshots(lastdocument, "shipping");
  ASSERT_EQ(lastdocument.pages.size(), 2U) << lastdocument.textdump();
  const page& p1 = lastdocument.pages[0];
  EXPECT_EQ(p1.orientation, 1);
  const auto t1 = placedtexts(p1);
  auto at = [&](const std::string& text, int n = 1) -> const placed* {
    int seen = 0;
    for (const placed& p : t1)
      if (p.text == text && ++seen == n) return &p;
    ADD_FAILURE() << "no text " << text;
    static placed none{};
    return &none;
  };

  // Header: company lines at column 0, the left block's labels end at 42, values from 43, the
  // right block's labels end at 90 and values start at 91.
  EXPECT_TRUE(near(at("Trilk Rebar Co.")->left, 0) && near(at("Trilk Rebar Co.")->row, 1.4));
  EXPECT_TRUE(near(at("Contractor:")->right, 42) && near(at("Contractor:")->row, 1.4));
  EXPECT_TRUE(near(at("ACME CONCRETE")->left, 43));
  EXPECT_TRUE(near(at("RIVERSIDE GARAGE")->row, 2.8));
  EXPECT_TRUE(near(at("Material:")->row, 7.0));
  EXPECT_TRUE(near(at("Order No.:")->right, 90));
  EXPECT_TRUE(near(at("ORD77")->left, 91));
  EXPECT_TRUE(near(at("4411-01 A")->row, 2.8));
  EXPECT_TRUE(near(at("Sheet No.:")->row, 8.4));
  EXPECT_TRUE(near(at("1 of 2")->left, 91) && near(at("1 of 2")->row, 8.4));

  // Delivery block from print line 11, lines 1.333 apart.
  EXPECT_TRUE(near(at("D.O.T.:")->right, 11) && near(at("D.O.T.:")->row, 11));
  EXPECT_TRUE(near(at("03/15/2024")->left, 12) && near(at("03/15/2024")->row, 13.666));
  EXPECT_TRUE(near(at("Inspector:")->right, 42));
  EXPECT_TRUE(near(at("Pat Detailer")->left, 87) && near(at("Pat Detailer")->row, 12.333));

  // Weight summary: title on row 3, heads on 4 and 5, then the sizes and TOTALS.
  EXPECT_TRUE(near(at("WEIGHT SUMMARY (LBS)")->left, 37) && near(at("WEIGHT SUMMARY (LBS)")->row, 17));
  EXPECT_TRUE(near(at("HEAVY BENT")->left, 13) && near(at("HEAVY BENT")->row, 19));
  EXPECT_TRUE(near(at("TOTAL")->left, 82));  // "   TOTAL" at column 82, trimmed here
  EXPECT_TRUE(near(at("#4 REBAR")->row, 23));
  EXPECT_TRUE(near(at("TOTALS")->row, 27));
  EXPECT_TRUE(near(at("470")->right, 92) && near(at("470")->row, 27));  // total weight
  EXPECT_TRUE(near(at("36")->right, 84));                                // total pieces
  EXPECT_TRUE(near(at("Longest bar is:  size 5, Straight, 20-00")->right, 99));

  // Bent table: the summary leaves the body at row 12 (line 35) for the heads, then the rows;
  // a size change puts an empty boxed row between #5 and #4.
  EXPECT_TRUE(near(at("QTY")->row, 35) && near(at("QTY")->right, 5));
  EXPECT_TRUE(near(at("A")->left, 40.71, 0.1));  // "A   " ends at 42.9
  EXPECT_TRUE(near(at("F/R")->row, 35));
  EXPECT_TRUE(near(at("B1")->right, 31) && near(at("B1")->row, 37));
  EXPECT_TRUE(near(at("12-00")->right, 24));
  EXPECT_TRUE(near(at("17")->left, 34));
  EXPECT_TRUE(near(at("10-00")->right, 42.9 + 5 + 2.0 / 12));
  EXPECT_TRUE(near(at("FR1")->row, 39));
  // F above, R below, smaller, both inside the row's box.
  EXPECT_TRUE(near(at("-03")->row, 38.55) && near(at("-072")->row, 39.52));
  EXPECT_LT(at("-072")->points, 10);
  EXPECT_TRUE(near(at("-072")->right, 42.9 + 5 * (5 + 2.0 / 12)));
  EXPECT_TRUE(near(at("B2")->row, 43));
  EXPECT_TRUE(near(at("50", 2)->right, 99) && near(at("50", 2)->row, 37));

  // Straight block: heads in three columns 34 apart, slots down column 1 then column 2, an
  // empty slot between the sizes.
  EXPECT_EQ(counttext(t1, "SIZE"), 4);  // three blocks and the summary head
  EXPECT_TRUE(near(at("A1")->left, 18) && near(at("A1")->row, 49));
  EXPECT_TRUE(near(at("A3")->left, 18) && near(at("A3")->row, 51));
  EXPECT_TRUE(near(at("A2")->left, 34 + 18) && near(at("A2")->row, 51));
  EXPECT_TRUE(near(at("209")->right, 31));
  EXPECT_TRUE(near(at("LENGTH", 4)->right, 68 + 16) && near(at("LENGTH", 4)->row, 47));

  // Mesh and accessories.
  // Mesh and accessories four rows below the block (its rows of slots and two).
  EXPECT_TRUE(near(at("MESH")->left, 10) && near(at("MESH")->row, 55));
  EXPECT_TRUE(near(at("6X6W")->row, 57));
  EXPECT_TRUE(near(at("42")->right, 99));
  const placed* acc = at("Accessories:  100 EA CHAIRS 3IN");
  EXPECT_TRUE(near(acc->left, 6) && near(acc->row, 59));  // a long text starts 4 to the left

  // Page 2: the notes (the missing note 2 an empty row) and the closing line.
  const auto t2 = placedtexts(lastdocument.pages[1]);
  ASSERT_NE(findtext(t2, "2 of 2"), nullptr);
  const placed* n1 = findtext(t2, "DELIVER TO GATE 2");
  const placed* n3 = findtext(t2, "CALL AHEAD");
  ASSERT_TRUE(n1 && n3);
  EXPECT_TRUE(near(n1->row, 11) && near(n3->row, 15));
  EXPECT_NE(findtext(t2, "RECEIVED BY: ____________________   DATE: __________            Report "
                         "Printed Monday, Mar 4 2024 03:07 PM"),
            nullptr);
  EXPECT_EQ(findtext(t2, "QTY"), nullptr);  // no column heads while the closing prints
}

TEST_F(shippingtest, pdfreadback) {
  auto lines = fixturelines();
  run(lines);
  ASSERT_FALSE(lastdocument.pages.empty());
  const std::string pdf = drive.root() + "/shipping.pdf";
  ASSERT_TRUE(savepdf(lastdocument, pdf));
  if (!pdfread::havepoppler()) GTEST_SKIP() << "pdftotext not available";
  using word = pdfread::word;
  // Words with their boxes in points from the page's origin as printed.
  const std::vector<word> words = pdfread::pagewords(pdf, lastdocument).at(0);
  // The rightmost word of that text.
  auto find = [&](const std::string& t) -> const word* {
    const word* best = nullptr;
    for (const word& w : words)
      if (w.text == t && (!best || w.xmax > best->xmax)) best = &w;
    return best;
  };
  // Columns in tenths of an inch from the left offset of 0.3 inch.
  auto column = [](double points) { return points / 7.2 - 3; };
  const word* mark = find("B1");
  const word* unit = find("LB");
  const word* tons = find("470");
  ASSERT_TRUE(mark && unit && tons);
  EXPECT_NEAR(column(mark->xmax), 31, 0.3);
  EXPECT_NEAR(column(unit->xmax), 99, 0.3);
  EXPECT_NEAR(column(tons->xmax), 92, 0.3);
  // The mark's row (print line 37, 1/8 inch each) sits below the summary's TOTALS (27).
  const word* totals = find("TOTALS");
  ASSERT_NE(totals, nullptr);
  EXPECT_NEAR((mark->ymin - totals->ymin) / 9, 37 - 27, 0.3);
}

TEST_F(shippingtest, emptyreleaseprintsnothing) {
  std::vector<store::barline> lines(1);
  store::barline comment;
  comment.comment = "ONLY A COMMENT";
  lines.push_back(comment);
  dialogs->expectmsgbox("No Bars For Printout");
  run(lines);
  EXPECT_TRUE(dialogs->done());
  EXPECT_TRUE(lastdocument.pages.empty());
  EXPECT_FALSE(vsprinter().isdocopen());
}

// Every page's sheet value, in order.
std::vector<std::string> sheetvalues(const document& doc, double line = 8.4) {
  std::vector<std::string> out;
  for (const page& p : doc.pages) {
    std::string v;
    for (const placed& t : placedtexts(p))
      if (near(t.row, line) && t.right > 91) v = t.text;
    out.push_back(v);
  }
  return out;
}

TEST_F(shippingtest, bentrowsrunoverseveralpages) {
  std::vector<store::barline> lines(1);
  for (int i = 1; i <= 40; ++i) {
    store::barline b = bar(2, "6", 480, "17", "M" + std::to_string(i));
    b.dim[1] = 48;
    b.dim[2] = 400;
    lines.push_back(b);
  }
  direct(lines);
  const document& d = lastdocument;
  ASSERT_EQ(d.pages.size(), 3U);
  EXPECT_EQ(sheetvalues(d), (std::vector<std::string>{"1 of 3", "2 of 3", "3 of 3"}));
  // Page 1 holds the summary, then rows up to row 23; every page has the column heads first.
  const auto t1 = placedtexts(d.pages[0]), t2 = placedtexts(d.pages[1]);
  EXPECT_NEAR(findtext(t1, "M1")->row, 11 + 2 * 12, 0.01);
  EXPECT_NEAR(findtext(t1, "M12")->row, 11 + 2 * 23, 0.01);
  EXPECT_EQ(findtext(t1, "M13"), nullptr);
  EXPECT_NEAR(findtext(t2, "QTY")->row, 11, 0.01);
  EXPECT_NEAR(findtext(t2, "M13")->row, 13, 0.01);
  EXPECT_NEAR(findtext(t2, "M35")->row, 11 + 2 * 23, 0.01);
  EXPECT_NE(findtext(placedtexts(d.pages[2]), "M36"), nullptr);
  EXPECT_EQ(findtext(t2, "WEIGHT SUMMARY (LBS)"), nullptr);
}

TEST_F(shippingtest, summaryfillingpageonesendsthebarstopagetwo) {
  // Thirteen sizes leave no row on page 1 for the straight block when the header sits lower:
  // the printout starts over with the summary on a page of its own.
  settings::gs.parmsline138 = -1;
  std::vector<store::barline> lines(1);
  for (const char* size : {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "14", "18", "20"})
    lines.push_back(bar(1, size, 480, "", std::string("S") + size));
  direct(lines);
  const document& d = lastdocument;
  ASSERT_EQ(d.pages.size(), 2U);
  EXPECT_EQ(sheetvalues(d, 8.4 + 3), (std::vector<std::string>{"1 of 2", "2 of 2"}));
  const auto t1 = placedtexts(d.pages[0]), t2 = placedtexts(d.pages[1]);
  EXPECT_NE(findtext(t1, "TOTALS"), nullptr);
  EXPECT_EQ(findtext(t1, "S2"), nullptr);
  EXPECT_NEAR(findtext(t2, "S2")->row, 14 + 2, 0.01);  // the block's heads on row 0, line 14
  EXPECT_NE(findtext(t2, "S20"), nullptr);
  EXPECT_NE(settings::gs.parmsline77, 0);  // kept for later copies of this printout
}

TEST_F(shippingtest, metricjobprintskilogramsthenpounds) {
  settings::settingsglobals& g = settings::gs;
  g.isimperiallengths = 0;
  g.ismetriclengths = -1;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(10, "5", 6000, "", "A1"));
  auto l = lines;
  direct(l);
  const auto t = placedtexts(lastdocument.pages.at(0));
  const placed* kg = findtext(t, "METRIC WEIGHT SUMMARY (KG)");
  const placed* lbs = findtext(t, "IMPERIAL WEIGHT SUMMARY (LBS)");
  ASSERT_TRUE(kg && lbs);
  EXPECT_NEAR(lbs->row, kg->row + 2 * 6, 0.01);  // heads, #5, TOTALS, then two rows on
  // The pound totals are the kilogram totals times 2.2046, rounded.
  const double weight = lines::lineweightwithmarkup(lines[1]) * 0.4536;
  std::vector<std::string> totals;
  for (const placed& p : t)
    if (near(p.row, lbs->row + 2) && near(p.right, 92)) totals.push_back(p.text);
  ASSERT_EQ(totals.size(), 1U);
  EXPECT_EQ(totals[0], core::trimvariant(core::formatnumberwidth(
                           core::roundhalfeven(weight * 2.2046), 7)));
}

TEST_F(shippingtest, sheetandbarlistnumbers) {
  settings::settingsglobals& g = settings::gs;
  std::vector<store::barline> lines(1);
  for (int i = 1; i <= 40; ++i) lines.push_back(bar(2, "6", 480, "17", "M" + std::to_string(i)));
  struct row {
    const char* name;
    flag line232;
    std::vector<std::string> want;
    std::string firstlabel;
  };
  for (const row& r : {row{"n of m", 0, {"1 of 3", "2 of 3", "3 of 3"}, "Sheet No.:"},
                       row{"summary sheet", -1, {"", "1 of 2", "2 of 2"}, "2 Sheets"}}) {
    g.parmsline232 = r.line232;
    auto l = lines;
    direct(l);
    EXPECT_EQ(sheetvalues(lastdocument), r.want) << r.name;
    EXPECT_NE(findtext(placedtexts(lastdocument.pages[0]), r.firstlabel), nullptr) << r.name;
  }

  // A bar list number: the counting pass takes 5, the printing pass 6.
  g.parmsline232 = 0;
  g.parmsline37 = 5;
  settings::setparmsvalue(37, " 5");
  std::vector<store::barline> one(1);
  one.push_back(bar(2, "6", 480, "", "S1"));
  direct(one);
  ASSERT_EQ(lastdocument.pages.size(), 1U);
  const auto t = placedtexts(lastdocument.pages[0]);
  EXPECT_NE(findtext(t, "Bar List No:"), nullptr);
  const placed* number = findtext(t, "6");
  ASSERT_NE(number, nullptr);
  EXPECT_TRUE(near(number->right, 100) && near(number->row, 8.4));
  EXPECT_EQ(settings::parmsvalue(37).substr(0, 2), " 6");
  EXPECT_EQ(g.parmsline37, 7);
}

TEST_F(shippingtest, headerrowsmovedownandthetagid) {
  settings::gs.parmsline138 = -1;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(2, "6", 480, "", "S1"));
  bls.weightunittext = "LB";
  std::int16_t copies = 1;
  std::array<std::string, 11> notes{};
  printshippinglist(lines, "", "", "R1", "", "", "", "", "", "", "", "", notes, copies, 1, "A1",
                    1, 0);
  const auto t = placedtexts(lastdocument.pages.at(0));
  EXPECT_NEAR(findtext(t, "Contractor:")->row, 1.4 + 3, 0.01);
  EXPECT_NEAR(findtext(t, "Sheet No.:")->row, 8.4 + 3, 0.01);
  EXPECT_NEAR(findtext(t, "D.O.T.:")->row, 14, 0.01);  // the block's top row is 14
  const placed* tag = nullptr;
  for (const placed& p : t)
    if (p.text == "A1" && p.points == 28) tag = &p;
  ASSERT_NE(tag, nullptr);
  EXPECT_NEAR(tag->left + 3, 7.2 * 10, 0.01);  // no left offset: 7.2 inches from the edge
}

TEST_F(shippingtest, deliveryblockcells) {
  settings::settingsglobals& g = settings::gs;
  store::stg.currelease.datetofab = "02/01/2003";
  g.parmsline45 = "Alexandria Montgomery";
  struct row {
    const char* name;
    std::string dotname;
    std::int16_t customer;
    std::vector<std::string> want;
  };
  for (const row& r :
       {row{"defaults", "", 0, {"D.O.T.:", "D.O.T. ID#:", "Delivery Date:", "03/15/2024", "Inspector:"}},
        row{"named", "DOT#", 0, {"DOT#:", "DOT# ID#:"}},
        row{"customer 32", "", 32, {"Fab Date:", "02/01/03", "Load Color:", "Release Symbol:"}}}) {
    g.parmsline87 = r.dotname;
    g.customernumber = r.customer;
    sl = shippingrun{};
    bls.printoutputon = -1;
    bls.printtoprow = 11;
    vsprinter().startdoc();
    printdeliveryblock();
    const auto t = placedtexts(vsprinter().doc().pages.at(0));
    vsprinter().reset();
    for (const std::string& w : r.want) EXPECT_NE(findtext(t, w), nullptr) << r.name << ": " << w;
    EXPECT_NE(findtext(t, "Alexandria Montg"), nullptr) << r.name;  // cut to 16
  }
}

TEST_F(shippingtest, headerfieldvariants) {
  settings::settingsglobals& g = settings::gs;
  store::jobrecord& job = store::stg.curjob;
  store::releaserecord& rel = store::stg.currelease;
  auto header = [] {
    sl = shippingrun{};
    std::vector<store::barline> none(1);
    sl.lines = &none;
    sl.pagenumber = sl.pagecount = 1;
    bls.printoutputon = -1;
    bls.printleftoffset = 3;
    vsprinter().startdoc();
    printshippingheader();
    auto t = placedtexts(vsprinter().doc().pages.at(0));
    vsprinter().reset();
    return t;
  };
  auto rowof = [](const std::vector<placed>& t, const std::string& w) {
    const placed* p = findtext(t, w);
    return p ? p->row / 1.4 : -1;
  };
  // Both swaps together.
  g.iscustomerulvan = g.iscustomergrellik = -1;
  auto t = header();
  EXPECT_NEAR(rowof(t, "Project:"), 1, 0.01);
  EXPECT_NEAR(rowof(t, "RIVERSIDE GARAGE"), 1, 0.01);
  EXPECT_NEAR(rowof(t, "Contractor:"), 2, 0.01);
  EXPECT_NEAR(rowof(t, "Description:"), 3, 0.01);
  EXPECT_NEAR(rowof(t, "FOOTINGS"), 3, 0.01);
  EXPECT_NEAR(rowof(t, "12 MILL ROAD"), 4, 0.01);
  g.iscustomerulvan = g.iscustomergrellik = 0;

  // Location, material and the date in its short form.
  job.location1 = "";
  rel.grade = "60";
  rel.note[10] = "mat= a615";
  bls.barlistdate = "01/15/2003";
  t = header();
  EXPECT_NEAR(rowof(t, "DAYTON OH 45402"), 3, 0.01);
  EXPECT_NEAR(rowof(t, "GRADE 60 A615"), 5, 0.01);
  EXPECT_NEAR(rowof(t, "01/15/03"), 3, 0.01);

  // The fab information line of customer 4 with its marker file.
  g.customernumber = 4;
  rel.fabinfo = "rush";
  drive.write("c:\\trilk97\\plorvex.exe", "x");
  t = header();
  EXPECT_NEAR(rowof(t, "RUSH"), 5, 0.01);
  EXPECT_NEAR(rowof(t, "Material:"), 6, 0.01);
  EXPECT_NEAR(rowof(t, "GRADE 60 A615"), 6, 0.01);

  // Customer 32's own numbers.
  g.customernumber = 32;
  rel.relbiditem = "SAC-9";
  rel.shipperno = "SH12";
  t = header();
  for (const char* w : {"Job No.:", "Release No.:", "SAC code:", "P.O. No.:", "Shipper No.:", "SAC-9", "SH12"})
    EXPECT_NE(findtext(t, w), nullptr) << w;
  EXPECT_NEAR(rowof(t, "4411"), 1, 0.01);
}

TEST_F(shippingtest, notesandclosingline) {
  settings::settingsglobals& g = settings::gs;
  g.parmsline71 = -1;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(2, "6", 480, "", "S1"));
  std::array<std::string, 11> notes{};
  notes[1] = "FIRST";
  notes[3] = "THIRD";
  auto texts = [&] {
    auto l = lines;
    direct(l, notes);
    std::vector<placed> all;
    for (const page& p : lastdocument.pages)
      for (const placed& t : placedtexts(p)) all.push_back(t);
    return all;
  };
  auto t = texts();
  ASSERT_TRUE(findtext(t, "FIRST") && findtext(t, "THIRD"));
  EXPECT_NEAR(findtext(t, "THIRD")->row - findtext(t, "FIRST")->row, 4, 0.01);
  const placed* closing = findtext(t, "RECEIVED BY: ____________________   DATE: __________            "
                                      "Report Printed Monday, Mar 4 2024 03:07 PM");
  ASSERT_NE(closing, nullptr);
  EXPECT_NEAR(closing->row - findtext(t, "THIRD")->row, 4, 0.01);

  g.parmsline250 = -1;
  g.parmsline529 = -1;
  g.parmsline139 = -1;
  g.isline305twenty = -1;
  store::stg.currelease.datetofab = "03/01/2024";
  t = texts();
  EXPECT_NE(findtext(t, "FAB DATE: 03/01/2024  FIRSTTHIRD"), nullptr);
  EXPECT_NE(findtext(t, "RECEIVED BY: ____________________   DATE: __________          "
                        "Report Printed Monday, Mar 4 2024"),
            nullptr);

  notes = {};
  g.parmsline250 = 0;
  t = texts();
  EXPECT_NE(findtext(t, "FAB DATE: 03/01/2024"), nullptr);

  // Customer 38 with setup line 587: notes 8 and 9 change places; the first note moves up.
  g.isline305twenty = 0;
  g.customernumber = 38;
  g.parmsline587 = -1;
  notes[2] = "TWO";
  notes[8] = "EIGHT";
  notes[9] = "NINE";
  t = texts();
  ASSERT_TRUE(findtext(t, "TWO") && findtext(t, "NINE") && findtext(t, "EIGHT"));
  EXPECT_NEAR(findtext(t, "NINE")->row - findtext(t, "TWO")->row, 2 * 6, 0.01);
  EXPECT_NEAR(findtext(t, "EIGHT")->row - findtext(t, "TWO")->row, 2 * 7, 0.01);
}

// One slot drawn on a fresh page; the page comes back.
page drawslot(std::vector<store::barline>& lines, std::int16_t index, std::int16_t block,
              std::int16_t offset, const std::string& grade = "") {
  vsprinter().reset();
  vsprinter().startdoc();
  bls.printoutputon = -1;
  bls.printleftoffset = 3;
  printshippinglistline(lines, index, block, offset, 0, 1, grade);
  page p = vsprinter().doc().pages.at(0);
  vsprinter().reset();
  return p;
}
std::string dump(const page& p) {
  document d;
  d.pages.push_back(p);
  return d.textdump();
}
int rules(const page& p) {
  return static_cast<int>(std::count_if(p.shapes.begin(), p.shapes.end(),
                                        [](const shapeitem& s) { return s.kind == shapeitem::line; }));
}

TEST_F(shippingtest, oneslot) {
  std::vector<store::barline> lines(1);
  store::barline a = bar(12, "5", 960, "", "ABCDEFGHIJ");
  lines.push_back(a);
  store::barline v1 = bar(3, "6", 400, "", "V1"), v2 = bar(3, "6", 420, "", "V2");
  v1.varygroup = v2.varygroup = 7;
  lines.push_back(v1);
  lines.push_back(v2);
  store::barline labor = bar(1, "5", 480, "", "LONGMARK12345");
  labor.lab = "T1";
  lines.push_back(labor);
  bls.weightunittext = "LB";
  bls.printtoprow = 13;
  bls.printcurrentrow = 10;

  // A line in block 2, row 3: column 34, print line (10 + 3) x 2 + 13 = 39.
  page p = drawslot(lines, 1, 2, 3);
  EXPECT_EQ(bls.printcurrentrow, 10);
  auto t = placedtexts(p);
  const placed* mark = findtext(t, "ABCDEFGH");  // cut to 8 without a labor code
  ASSERT_NE(mark, nullptr) << dump(p);
  EXPECT_TRUE(near(mark->left, 34 + 18) && near(mark->row, 39));
  EXPECT_TRUE(near(findtext(t, "12")->right, 34 + 4));
  EXPECT_TRUE(near(findtext(t, "5")->right, 34 + 9));  // a blank grade drops grade 60
  EXPECT_TRUE(near(findtext(t, "20-00")->right, 34 + 16));
  const double w = std::trunc(lines::lineweightwithmarkup(lines[1]));
  EXPECT_NE(findtext(t, core::trimvariant(core::formatnumberwidth(w, 6))), nullptr);
  EXPECT_EQ(rules(p), 4);

  // An empty slot: a box without dividers; a vary heading: left-aligned from column 4.
  p = drawslot(lines, 0, 1, 1);
  EXPECT_TRUE(p.texts.empty());
  EXPECT_EQ(p.shapes.size(), 1U);
  p = drawslot(lines, -2, 3, 1);
  t = placedtexts(p);
  ASSERT_EQ(t.size(), 1U);
  EXPECT_EQ(t[0].text, "VARY GROUP V1 TO V2");
  EXPECT_TRUE(near(t[0].left, 68 + 4));
  EXPECT_EQ(rules(p), 0);

  // A labor code keeps 12 characters of mark and suffix; hidden weights keep the dividers.
  bls.options.hideweights = -1;
  p = drawslot(lines, 4, 1, 1);
  t = placedtexts(p);
  EXPECT_NE(findtext(t, "LONGMARK1234"), nullptr) << dump(p);
  EXPECT_EQ(t.size(), 4U);  // no weight
  EXPECT_EQ(rules(p), 4);

  // A release grade prints the size without a grade.
  p = drawslot(lines, 1, 1, 1, "60");
  t = placedtexts(p);
  EXPECT_NE(findtext(t, "#5"), nullptr) << dump(p);
}

TEST_F(shippingtest, gradenumbersofcustomer10) {
  struct row {
    std::int16_t customer;
    std::string in, out;
  };
  for (const row& r : {row{10, "10-420", "10"}, row{10, "5-615", "5"}, row{10, "#5 Gr60", "#5 Gr"},
                       row{10, "6X6W", "6X6W"}, row{32, "10-420", "10-420"}}) {
    settings::gs.customernumber = r.customer;
    EXPECT_EQ(stripgradenumbers(r.in), r.out) << r.customer << " " << r.in;
  }
}

// The marks of the straight block in print order: column by column, each top to bottom.
std::vector<std::string> blockorder(const page& p, double fromrow) {
  std::vector<placed> marks;
  for (const placed& t : placedtexts(p))
    if (t.row > fromrow && !t.text.empty() &&
        (t.text[0] == 'S' || t.text.rfind("VARY", 0) == 0) && t.text != "SIZE")
      marks.push_back(t);
  std::sort(marks.begin(), marks.end(), [](const placed& a, const placed& b) {
    const int ca = static_cast<int>(a.left / 34), cb = static_cast<int>(b.left / 34);
    return ca != cb ? ca < cb : a.row < b.row;
  });
  std::vector<std::string> out;
  for (const placed& m : marks)
    out.push_back(std::to_string(static_cast<int>(m.left / 34) + 1) + ":" + m.text);
  return out;
}

TEST_F(shippingtest, straightblockslots) {
  struct row {
    const char* name;
    std::vector<std::string> sizes;  // one straight line each, marks S1..
    std::vector<int> varygroups;
    flag novary;
    std::vector<std::string> want;
  };
  const std::vector<row> rows = {
      {"seven of one size", {"5", "5", "5", "5", "5", "5", "5"}, {}, 0,
       {"1:S1", "1:S2", "1:S3", "2:S4", "2:S5", "2:S6", "3:S7"}},
      {"two sizes", {"5", "5", "4"}, {}, 0, {"1:S1", "1:S2", "2:S3"}},
      {"vary group", {"5", "6", "6"}, {0, 3, 3}, 0,
       {"1:S1", "1:VARY GROUP S2 TO S3", "2:S2", "2:S3"}},
      {"vary group without messages", {"5", "6", "6"}, {0, 3, 3}, -1, {"1:S1", "2:S2", "2:S3"}},
      {"vary group of one size", {"6", "6", "6"}, {0, 3, 3}, -1, {"1:S1", "2:S2", "3:S3"}},
  };
  for (const row& r : rows) {
    std::vector<store::barline> lines(1);
    for (std::size_t i = 0; i < r.sizes.size(); ++i) {
      store::barline l = bar(1, r.sizes[i], 480, "", "S" + std::to_string(i + 1));
      if (i < r.varygroups.size()) l.varygroup = r.varygroups[i];
      lines.push_back(l);
    }
    bls.weightunittext = "LB";
    std::int16_t copies = 1;
    std::array<std::string, 11> notes{};
    printshippinglist(lines, "", "", "R1", "", "", "", "", "", "", "", "", notes, copies, 1, "", 1,
                      r.novary);
    ASSERT_EQ(lastdocument.pages.size(), 1U) << r.name;
    const page& p = lastdocument.pages[0];
    const placed* heads = nullptr;
    for (const placed& t : placedtexts(p))
      if (t.text == "LENGTH" && (!heads || t.row > heads->row)) heads = &t;
    ASSERT_NE(heads, nullptr);
    EXPECT_EQ(blockorder(p, heads->row), r.want) << r.name;
  }
}

TEST_F(shippingtest, straightlinesbeyondthepagestartanewblock) {
  std::vector<store::barline> lines(1);
  for (int i = 1; i <= 60; ++i) lines.push_back(bar(1, "5", 480, "", "S" + std::to_string(i)));
  direct(lines);
  const document& d = lastdocument;
  ASSERT_EQ(d.pages.size(), 2U);
  EXPECT_EQ(sheetvalues(d), (std::vector<std::string>{"1 of 2", "2 of 2"}));
  // Page 1 has 24 - 11 rows left: 13 rows of three slots take S1..S39.
  const auto t1 = placedtexts(d.pages[0]), t2 = placedtexts(d.pages[1]);
  EXPECT_NE(findtext(t1, "S39"), nullptr);
  EXPECT_EQ(findtext(t1, "S40"), nullptr);
  // Page 2 sizes a block for its 24 rows: the other 21 lines in 7 rows of three.
  EXPECT_NEAR(findtext(t2, "S40")->row, 13, 0.01);
  EXPECT_NEAR(findtext(t2, "S46")->row, 13 + 2 * 6, 0.01);
  EXPECT_NEAR(findtext(t2, "S47")->left, 34 + 18, 0.01);
}

TEST_F(shippingtest, bentrowdetails) {
  settings::settingsglobals& g = settings::gs;
  std::vector<store::barline> lines(1);
  store::barline v1 = bar(2, "5", 480, "17", "V1"), v2 = bar(2, "5", 500, "17", "V2");
  v1.dim[1] = v2.dim[1] = 48;
  v1.varygroup = v2.varygroup = 4;
  lines.push_back(v1);
  lines.push_back(v2);
  store::barline wide = bar(1, "5", 480, "17", "WWWWWWWW");
  wide.dim[1] = 48;
  wide.lab = "T1";
  lines.push_back(wide);
  store::barline ronly = bar(1, "5", 480, "T1", "R1");
  ronly.dim[1] = 40;
  ronly.dim[12] = 30;
  lines.push_back(ronly);
  auto rowsof = [](const page& p, const std::string& what) {
    for (const placed& t : placedtexts(p))
      if (t.text == what) return t;
    return placed{};
  };

  auto l = lines;
  direct(l);
  const page& p = lastdocument.pages.at(0);
  // The vary heading takes a row of its own in the size column, with a trailing blank.
  const placed heading = rowsof(p, "VARY GROUP V1 TO V2");
  EXPECT_NEAR(heading.left, 10 - 4, 0.01);  // a text longer than 9 starts 4 to the left
  EXPECT_NEAR(rowsof(p, "V1").row, heading.row + 2, 0.01);
  // A mark wider than half an inch moves 1.75 characters right; the labor code follows the type.
  EXPECT_NEAR(rowsof(p, "WWWWWWWW").right, 31 + 1.75, 0.01);
  EXPECT_NE(findtext(placedtexts(p), "17 (T1)"), nullptr);
  // R alone prints in the F/R column on the row line.
  const placed r = rowsof(p, "-072");
  EXPECT_NEAR(r.row, rowsof(p, "R1").row, 0.01);
  EXPECT_NEAR(r.right, 42.9 + 5 * (5 + 2.0 / 12), 0.01);
  EXPECT_NE(findtext(placedtexts(p), "LB"), nullptr);

  // Hidden weights: no unit head, no weight cells; "No" to the vary messages: no heading.
  g.parmsline340 = -1;
  l = lines;
  bls.weightunittext = "LB";
  std::int16_t copies = 1;
  std::array<std::string, 11> notes{};
  printshippinglist(l, "", "", "R1", "", "", "", "", "", "", "", "", notes, copies, 1, "", 1, -1);
  const auto t = placedtexts(lastdocument.pages.at(0));
  EXPECT_EQ(findtext(t, "VARY GROUP V1 TO V2"), nullptr);
  for (const placed& x : t) EXPECT_FALSE(near(x.right, 99) && x.row > 30) << x.text;
}

TEST_F(shippingtest, bentrowsnearthepageendsendthestraightbarsover) {
  // The heads take row 11 of page 1: 8 bent rows end on row 19, 5 rows before the end.
  std::vector<store::barline> lines(1);
  for (int i = 1; i <= 8; ++i) lines.push_back(bar(1, "6", 480, "17", "B" + std::to_string(i)));
  lines.push_back(bar(1, "6", 480, "", "S1"));
  auto l = lines;
  direct(l);
  ASSERT_EQ(lastdocument.pages.size(), 2U);
  EXPECT_NEAR(findtext(placedtexts(lastdocument.pages[1]), "S1")->row, 13, 0.01);
  // One bent line fewer: the block follows on page 1.
  lines.erase(lines.begin() + 8);
  l = lines;
  direct(l);
  ASSERT_EQ(lastdocument.pages.size(), 1U);
  EXPECT_NE(findtext(placedtexts(lastdocument.pages[0]), "S1"), nullptr);
}

TEST_F(shippingtest, meshonlyrelease) {
  std::vector<store::barline> lines(1);
  lines.push_back(bar(2, "6X6W", 0, "", "M1"));
  direct(lines);
  ASSERT_EQ(lastdocument.pages.size(), 1U);
  const auto t = placedtexts(lastdocument.pages[0]);
  EXPECT_NE(findtext(t, "WEIGHT SUMMARY (LBS)"), nullptr);
  EXPECT_NE(findtext(t, "MESH"), nullptr);
  EXPECT_EQ(findtext(t, "TYP"), nullptr);  // no bent column heads for a mesh section
  EXPECT_GT(findtext(t, "6X6W")->row, findtext(t, "TOTALS")->row);
}

TEST_F(shippingtest, planteroxcopies) {
  settings::gs.companylines[1][1] = "PLANTEROX FABRICATORS INC";
  store::stg.curjob.companyindex = 1;
  std::vector<store::barline> lines(1);
  for (int i = 1; i <= 30; ++i) lines.push_back(bar(2, "6", 480, "17", "M" + std::to_string(i)));
  struct row {
    std::int32_t copy;
    std::vector<std::string> captions;
    bool firstpageblocks;
  };
  for (const row& r : {row{1, {"", "SIGNED DELIVERY COPY"}, true},
                       row{2, {"CUSTOMER COPY", "CUSTOMER COPY"}, false},
                       row{4, {"OFFICE FILE COPY", "OFFICE FILE COPY"}, false}}) {
    auto l = lines;
    direct(l, {}, r.copy);
    ASSERT_EQ(lastdocument.pages.size(), 2U) << r.copy;
    for (std::size_t i = 0; i < 2; ++i) {
      std::string caption;
      for (const placed& t : placedtexts(lastdocument.pages[i]))
        if (t.points == 14) caption = t.text;
      EXPECT_EQ(caption, r.captions[i]) << r.copy << " page " << i + 1;
    }
    const auto t1 = placedtexts(lastdocument.pages[0]);
    EXPECT_EQ(findtext(t1, "D.O.T.:") != nullptr, r.firstpageblocks) << r.copy;
    EXPECT_EQ(findtext(t1, "TYP") != nullptr, r.firstpageblocks) << r.copy;
    EXPECT_NE(findtext(t1, "M1"), nullptr) << r.copy;
  }
}

TEST_F(shippingtest, lengthsinbothunitsshareonedocument) {
  bls.options.lengthsboth = -1;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(2, "6", 480, "", "S1"));
  bls.weightunittext = "LB";
  std::int16_t copies = 1;
  std::array<std::string, 11> notes{};
  printshippinglist(lines, "", "", "R1", "", "", "", "", "", "", "", "", notes, copies, 1, "", 1, 0);
  EXPECT_TRUE(vsprinter().isdocopen());
  EXPECT_EQ(vsprinter().pagecount(), 2);
  printshippinglist(lines, "", "", "R1", "", "", "", "", "", "", "", "", notes, copies, 2, "", 1, 0);
  EXPECT_FALSE(vsprinter().isdocopen());
  ASSERT_EQ(lastdocument.pages.size(), 2U);
  EXPECT_EQ(counttext(placedtexts(lastdocument.pages[1]), "S1"), 1);
}

TEST_F(shippingtest, summarylayouts) {
  settings::settingsglobals& g = settings::gs;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(2, "6", 480, "17", "B1"));
  lines.push_back(bar(3, "6", 480, "", "S1"));
  lines.push_back(bar(2, "6X6W", 0, "", "M1"));
  auto summary = [&] {
    auto l = lines;
    direct(l);
    return placedtexts(lastdocument.pages.at(0));
  };
  // The STOCK column: five groups 17 apart.
  g.parmsline545 = -1;
  auto t = summary();
  for (const auto& [head, column] : std::vector<std::pair<std::string, double>>{
           {"HEAVY BENT", 13}, {"LIGHT BENT", 30}, {"STRAIGHT", 47}, {"STOCK", 64}, {"TOTAL", 81}})
    EXPECT_NEAR(findtext(t, head)->left, column, 0.01) << head;
  EXPECT_EQ(counttext(t, "Qty"), 5);
  g.parmsline545 = 0;

  // Mesh total, the Lines column and the pounds in the title.
  g.parmsline463 = g.parmsline591 = g.parmsline150 = -1;
  t = summary();
  const placed* mesh = findtext(t, "Mesh Total");
  ASSERT_NE(mesh, nullptr);
  EXPECT_NEAR(findtext(t, "TOTALS")->row, mesh->row + 2, 0.01);
  EXPECT_EQ(counttext(t, "Lines"), 4);
  EXPECT_NEAR(findtext(t, "Lines")->right, 29, 0.01);
  bool notefound = false, titlefound = false;
  for (const placed& x : t) {
    if (x.text.rfind("Note: Mesh line(s) are included in Total Weight.    ", 0) == 0) notefound = true;
    if (x.text.rfind("WEIGHT SUMMARY (", 0) == 0 && x.text.find(" LBS)") != std::string::npos &&
        x.text != "WEIGHT SUMMARY (LBS)")
      titlefound = true;
  }
  EXPECT_TRUE(notefound);
  EXPECT_TRUE(titlefound);
}

TEST_F(shippingtest, summarycontinuesonthenextpage) {
  // Every material with pieces gets a row: more rows than page 1 holds with the lower header.
  settings::settingsglobals& g = settings::gs;
  g.parmsline534 = g.parmsline138 = g.parmsline463 = -1;
  std::vector<store::barline> lines(1);
  for (const char* size : {"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "14", "18", "20"})
    lines.push_back(bar(1, size, 480, "17", std::string("B") + size));
  lines.push_back(bar(2, "6X6W", 0, "", "M1"));
  lines.push_back(bar(10, "CHAIR", 0, "", ""));
  direct(lines);
  ASSERT_GE(lastdocument.pages.size(), 2U);
  const auto t2 = placedtexts(lastdocument.pages[1]);
  const placed* cont = findtext(t2, "WEIGHT SUMMARY (LBS)(Continued)");
  ASSERT_NE(cont, nullptr) << dump(lastdocument.pages[1]);
  EXPECT_NEAR(cont->row, 14 + 2, 0.01);        // row 1, no page header above it
  EXPECT_EQ(findtext(t2, "Contractor:"), nullptr);
  // The continued summary's page has no header; the numbering then skips its number.
  EXPECT_EQ(sheetvalues(lastdocument, 8.4 + 3),
            (std::vector<std::string>{"1 of 3", "", "3 of 3"}));
}

TEST_F(shippingtest, heavybarsplitendsthepage) {
  settings::gs.parmsline393 = 5;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(1, "8", 480, "17", "H1"));
  lines.push_back(bar(1, "8", 480, "17", "H2"));
  lines.push_back(bar(1, "4", 480, "17", "L1"));
  direct(lines);
  ASSERT_EQ(lastdocument.pages.size(), 2U);
  EXPECT_NE(findtext(placedtexts(lastdocument.pages[0]), "H2"), nullptr);
  EXPECT_NEAR(findtext(placedtexts(lastdocument.pages[1]), "L1")->row, 13, 0.01);
}

TEST_F(shippingtest, accessoriespageofitsown) {
  settings::gs.parmsline78 = -1;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(1, "8", 480, "17", "H1"));
  lines.push_back(bar(2, "6X6W", 0, "", "M1"));
  direct(lines);
  ASSERT_EQ(lastdocument.pages.size(), 2U);
  // The accessories page is not counted among the sheets.
  EXPECT_EQ(sheetvalues(lastdocument), (std::vector<std::string>{"1 of 1", "ACCESSORIES"})) << dump(lastdocument.pages[1]);
  const auto t2 = placedtexts(lastdocument.pages[1]);
  EXPECT_EQ(findtext(t2, "Sheet No.:"), nullptr);
  EXPECT_EQ(findtext(t2, "TYP"), nullptr);
  EXPECT_NE(findtext(t2, "6X6W"), nullptr);
}

TEST_F(shippingtest, everyreleaserunfillsonedocument) {
  std::vector<store::barline> lines(1);
  lines.push_back(bar(2, "6", 480, "", "S1"));
  bls.printingallreleases = -1;
  for (int release = 1; release <= 3; ++release) {
    bls.isfirstreleaseprinted = core::toflag(release == 1);
    bls.islastreleaseprinted = core::toflag(release == 3);
    auto l = lines;
    direct(l);
    EXPECT_EQ(vsprinter().isdocopen(), release < 3) << release;
  }
  EXPECT_EQ(lastdocument.pages.size(), 3U);
}

// When the last release of the run prints nothing, the run's end still closes the document
// the shipping list started, so its pages are shown.
TEST_F(shippingtest, everyreleaserunendclosesthedocumentthelistopened) {
  std::vector<store::barline> lines(1);
  lines.push_back(bar(2, "6", 480, "", "S1"));
  bls.printingallreleases = -1;
  bls.isfirstreleaseprinted = -1;
  bls.islastreleaseprinted = 0;
  direct(lines);
  ASSERT_TRUE(vsprinter().isdocopen());
  endeveryreleasedocument();
  EXPECT_FALSE(vsprinter().isdocopen());
  EXPECT_EQ(lastdocument.pages.size(), 1U);
}

}  // namespace
