// The printouts as printed: every text inside the printable area and no two texts over each
// other, for the bar list in its heading styles with the totals page, the shipping list, the
// check list and the placing list, on a small release; and every printout with totals read back
// from its PDF for a release of a shop's size, in pounds and in kilograms.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>
#include <functional>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/choices.h"
#include "printing/loadlists/loadlists.h"
#include "functions/engine/engine.h"
#include "functions/engine/functioncodes.h"
#include "functions/inputs/inputslots.h"
#include "printing/detailinglist/dldriver.h"
#include "printing/detailinglist/dlinputs.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "printing/helpers.h"
#include "printing/dialogcheck.h"
#include "printing/pagecheck.h"
#include "printing/pdfread.h"
#include "printing/printoutruns.h"
#include "printing/totalscheck.h"
#include "printing/ui/FVSP.h"
#include "settings/parms.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"
#include "printing/listfixtures.h"

namespace {

using namespace printing;

using printtest::bar;

// Every text inside the printable area, none over another, none on or against a rule.
void expectreadable(const document& doc) {
  EXPECT_EQ(pagecheck::joined(pagecheck::outsidearea(doc)), "");
  EXPECT_EQ(pagecheck::joined(pagecheck::overlappingtexts(doc)), "");
  EXPECT_EQ(pagecheck::joined(pagecheck::textsonrules(doc, 0.02)), "");
}

class pagelayouttest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;

  void SetUp() override {
    testsupport::qtapp();
    dialogs->allowunscripted();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    drive.write("C:\\TRILK97\\SYSTEM\\PARMS.TXT", "");
    drive.write("C:\\TRILK97\\SYSTEM\\misc\\keep.txt", "");
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    settings::gs.parmslines[37] = std::string(40, ' ') + " 0";
    settings::gs.isimperiallengths = -1;
    settings::gs.companylines[1] = {"", "ACME REBAR AND SUPPLY", "1 MILL ROAD", "STEELTOWN TX 75001",
                                    "555-0100", "Fax 555-0101"};
    store::jobrecord& job = store::stg.curjob;
    job.companyindex = 1;
    job.jobnumber = "J100";
    job.jobname = "RIVERSIDE BRIDGE";
    job.customer = "BUILDCO CONSTRUCTION";
    job.location1 = "1200 MAIN STREET";
    job.citystzip = "RIVERTOWN TX 75002";
    job.contact = "PAT SMITH";
    job.phoneno = "555-1234";
    store::releaserecord& rel = store::stg.currelease;
    rel.releasenumber = "J100-R1";
    rel.orderno = "ORD5";
    rel.datetodeliver = "1/5/2027";
    rel.datetofab = "12/31/2026";
    rel.inputby = "ABC";
    rel.fabinfo = "RUSH";
    rel.matcode = "B";
    rel.grade = "60";
    rel.dwgno = "D7";
    testsupport::headlessprinting();
  }
  void TearDown() override {
    dlinputshook = nullptr;
    detailing::resetmenuhooks();
  }

  static std::vector<store::barline> fixturelines() {
    std::vector<store::barline> l(1);
    store::barline bent = bar(4, "5", 576, "17", "B1");
    bent.dim[1] = 48;
    bent.dim[2] = 480;
    l.push_back(bent);
    store::barline hook = bar(12, "4", 300, "T1", "T1");
    hook.dim[1] = 40;
    hook.dim[6] = 12;
    hook.dim[12] = 30;
    l.push_back(hook);
    store::barline spiral = bar(2, "4", 2400, "SP", "S1");  // its turns print as "42 trn"
    spiral.dim[1] = 96;
    spiral.dim[2] = 24;
    spiral.dim[4] = 2016;
    l.push_back(spiral);
    l.push_back(bar(10, "5", 960, "", "A1"));
    l.push_back(bar(6, "4", 480, "", "A2"));
    l.push_back(bar(120, "8", 1440, "", "A3"));
    return l;
  }

  const document& barlist(std::int16_t style) {
    settings::gs.parmsline28 = style;
    std::vector<store::barline> lines = fixturelines();
    std::array<std::string, 11> notes{};
    notes[1] = "POUR 1 NOTES";
    printbarlist(lines, "", "J100", "J100-R1.DAT", "BUILDCO CONSTRUCTION", "RIVERSIDE BRIDGE", "WALLS", "D7", "", "",
                 "B", "60", notes, -1, 0, store::stg.curjob, store::stg.currelease);
    return lastdocument;
  }
};

TEST_F(pagelayouttest, pagesbeginattheprintersprintablearea) {
  // Without a printer: a quarter inch all round, and column 0 lies on it.
  VSPrinter& v = vsprinter();
  v.startdoc();
  v.setcurrentx(0);
  v.setcurrenty(0);
  v.printtext("QTY");
  v.enddoc();
  ASSERT_EQ(lastdocument.pages.size(), 1u);
  EXPECT_DOUBLE_EQ(lastdocument.pages[0].originx, 0.25);
  EXPECT_DOUBLE_EQ(lastdocument.pages[0].originy, 0.25);
  EXPECT_EQ(pagecheck::joined(pagecheck::outsidearea(lastdocument)), "");
  // The same page laid from the paper's edge is caught.
  document edge = lastdocument;
  edge.pages[0].originx = edge.pages[0].originy = 0;
  EXPECT_EQ(pagecheck::joined(pagecheck::outsidearea(edge)), "page 1: \"QTY\" outside the printable area\n");
  // Texts over each other and a text against a cell's border are found.
  page& p = edge.pages[0];
  textitem second = p.texts[0];
  second.x += 0.05;
  p.addtext(second);
  p.addshape({shapeitem::line, 0.3, -0.1, 0.3, 0.3, 0, 0});
  EXPECT_EQ(pagecheck::overlappingtexts(edge).size(), 1u);
  EXPECT_EQ(pagecheck::textsonrules(edge, 0.02).size(), 2u);
  // A printer that reports its own area: each page takes the area of its paper as it lies.
  std::vector<std::string> asked;
  printhooks.defaultprinter = [] { return std::string("Shop"); };
  printhooks.printablemargins = [&](const std::string& printer, std::int16_t paper, std::int16_t orientation) {
    asked.push_back(printer + " " + std::to_string(paper) + " " + std::to_string(orientation));
    return orientation == 1 ? printablearea{0.2, 0.17, 0.2, 0.17} : printablearea{0.17, 0.2, 0.17, 0.2};
  };
  v.startdoc();
  v.newpage();
  v.setorientation(1);
  v.printtext("wide");
  v.enddoc();
  ASSERT_EQ(lastdocument.pages.size(), 2u);
  EXPECT_DOUBLE_EQ(lastdocument.pages[0].originx, 0.17);
  EXPECT_DOUBLE_EQ(lastdocument.pages[1].originx, 0.2);
  EXPECT_DOUBLE_EQ(lastdocument.pages[1].area.bottom, 0.17);
  EXPECT_EQ(asked.back(), "Shop 1 1");
}

TEST_F(pagelayouttest, barlistheadingstyles) {
  for (std::int16_t style : {1, 2, 3, 5}) {
    resetbarlist();
    barlisthooks.choicesdialog = [](blinputsbox& b) { b.okay(); };
    const document& doc = barlist(style);
    ASSERT_FALSE(doc.pages.empty()) << style;
    SCOPED_TRACE("style " + std::to_string(style));
    expectreadable(doc);
    if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) {
      EXPECT_TRUE(savepdf(doc, std::string(dir) + "/barliststyle" + std::to_string(style) + ".pdf"));
    }
  }
}

// The note line of page one stands clear of the straight bar schedule's first entry when the
// list has no bent lines.
TEST_F(pagelayouttest, noteabovethestraightschedule) {
  barlisthooks.choicesdialog = [](blinputsbox& b) { b.okay(); };
  dialogs->expectinput("If you want a note line at the top of page 1", "DELIVER TO NORTH GATE BEFORE NOON");
  settings::gs.parmsline28 = 1;
  std::vector<store::barline> lines(1);
  lines.push_back(bar(20, "5", 9600, "", "A1"));
  lines.push_back(bar(10, "6", 960, "", "A2"));
  std::array<std::string, 11> notes{};
  printbarlist(lines, "", "J100", "J100-R1.DAT", "BUILDCO CONSTRUCTION", "RIVERSIDE BRIDGE", "WALLS", "D7", "", "",
               "B", "60", notes, -1, 0, store::stg.curjob, store::stg.currelease);
  ASSERT_FALSE(lastdocument.pages.empty());
  bool noted = false;
  for (const textitem& t : lastdocument.pages[0].texts) noted = noted || t.text == "DELIVER TO NORTH GATE BEFORE NOON";
  EXPECT_TRUE(noted);
  expectreadable(lastdocument);
  if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) EXPECT_TRUE(savepdf(lastdocument, std::string(dir) + "/note.pdf"));
}

TEST_F(pagelayouttest, previewfitsasmallscreenandscrollsthepage) {
  barlisthooks.choicesdialog = [](blinputsbox& b) { b.okay(); };
  const document& doc = barlist(1);
  ASSERT_FALSE(doc.pages.empty());
  FVSP preview(doc);
  preview.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogcheck::clipped(preview), "");
  EXPECT_LE(preview.frameGeometry().height(), 768 - 40) << "room for a title bar and a task bar";
  // The page is not shrunk: it scrolls inside the window.
  auto* scroll = preview.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_GE(scroll->widget()->height(), 1000);
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) preview.grab().save(QString(dir) + "/preview.png");
}

TEST_F(pagelayouttest, shippinglistchecklistandrecutlist) {
  using option = blinputsbox::styleoption;
  struct run {
    const char* name;
    std::int16_t barliststyle;
    bool checklist;
    option choice;
  };
  for (const run& r : {run{"shipping list", 4, false, option::none}, run{"check list", 1, true, option::none},
                       run{"recut list", 1, false, option::unionrecut}}) {
    resetbarlist();
    lastdocument = document{};
    barlisthooks.choicesdialog = [&r](blinputsbox& b) {
      b.checklist = r.checklist;
      if (r.choice != option::none) b.style = r.choice;
      b.okay();
    };
    const document& doc = barlist(r.barliststyle);
    ASSERT_FALSE(doc.pages.empty()) << r.name;
    SCOPED_TRACE(r.name);
    expectreadable(doc);
    if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) {
      EXPECT_TRUE(savepdf(doc, std::string(dir) + "/" + r.name + ".pdf"));
    }
  }
}

TEST_F(pagelayouttest, placinglistlayouts) {
  installdetailinglistmenu();
  store::stg.currelease.releasenumber = core::padright("J100-R1", store::stg.currelease.releasenumber.size());
  detailing::dg.linearray = fixturelines();
  detailing::dg.linearray[3].comment = "NEAR FACE";
  detailing::dg.linearray[4].req = 12;  // a multiplier beside a three-digit quantity
  using pick = void (dlinputsform::*)();
  struct layout {
    const char* name;
    pick choose;
    double titleblock = 0;  // setup line 315: the 8.5 x 14 title block's shift, inches
    double offset11x17 = 0; // setup line 249: the 11x17 list's shift, inches
  };
  const layout layouts[] = {
      {"landscape", &dlinputsform::optLandscape_Click},
      {"portrait", &dlinputsform::optPortrait_Click},
      {"11x17", &dlinputsform::OptLandscape11x17_Click},
      {"bending details", &dlinputsform::optBendingdetails_Click},
      {"label list", &dlinputsform::optLabellist_Click},
      {"varying straight bars", &dlinputsform::optVarystrbarslist_Click},
      {"cut sheet", &dlinputsform::optCutsheet_Click},
      {"8.5x14", &dlinputsform::optLandscape85x14_Click},
      {"8.5x14 title block shifted", &dlinputsform::optLandscape85x14_Click, 1.5},
      {"11x17 shifted", &dlinputsform::OptLandscape11x17_Click, 0, 0.5},
  };
  for (const auto& [name, choose, titleblock, offset11x17] : layouts) {
    // As the setup lines hold them: the list reads its settings afresh.
    settings::setparmsvalue(315, titleblock > 0 ? core::numtext(titleblock) : "");
    settings::setparmsvalue(249, offset11x17 > 0 ? core::numtext(offset11x17) : "");
    settings::refreshparmsettings();
    lastdocument = document{};
    dlinputshook = [choose = choose](dlinputsform& f) {
      (f.*choose)();
      f.cmdOkay_Click();
    };
    detailing::miscmenuclick("cmdPrintplacementlist");
    ASSERT_FALSE(lastdocument.pages.empty()) << name;
    SCOPED_TRACE(name);
    expectreadable(lastdocument);
    if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) {
      EXPECT_TRUE(savepdf(lastdocument, std::string(dir) + "/placinglist " + name + ".pdf"));
    }
  }
}

// A release of a shop's size: typed lines of seven to nine sizes, straight and bent, several to
// a size and bend class, a line whose weight column shows its dimension R, and the lines that
// GRID, CIRC, SPRL, FPAD and COLM generate (each function line stands before its lines). In a
// metric job the same in hard metric sizes and millimetres. Their weights are fractions of a
// pound and of a kilogram that do not add up to whole ones.
std::vector<store::barline> shoprelease(bool metric) {
  namespace in = functions::inputs;
  const std::vector<std::string> sizes =
      metric ? std::vector<std::string>{"10", "15", "20", "25", "30", "35", "45"}
             : std::vector<std::string>{"3", "4", "5", "6", "7", "8", "9", "10", "11"};
  std::vector<store::barline> l(1);
  int mark = 0;
  auto next = [&mark](const char* prefix) { return prefix + std::to_string(++mark); };
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const std::string& s = sizes[i];
    const auto k = static_cast<std::int32_t>(i);
    l.push_back(bar(7 + k, s, metric ? 1853 + 271 * k : 293 + 37 * k, "", next("A").c_str()));
    l.push_back(bar(3 + 2 * k, s, metric ? 3049 + 113 * k : 577 + 19 * k, "", next("A").c_str()));
    store::barline hooked = bar(5 + k, s, metric ? 2281 + 97 * k : 433 + 21 * k, "17", next("B").c_str());
    hooked.dim[1] = metric ? 305 : 48;
    hooked.dim[2] = hooked.taglen - hooked.dim[1];
    l.push_back(hooked);
    store::barline stirrup = bar(11 + k, s, metric ? 1607 + 59 * k : 301 + 13 * k, "T1", next("B").c_str());
    stirrup.dim[1] = metric ? 254 : 40;
    stirrup.dim[6] = metric ? 76 : 12;
    if (i == 1) stirrup.dim[12] = metric ? 190 : 30;  // prints "R ..." for its weight
    l.push_back(stirrup);
  }
  struct function {
    const char* code;
    std::string size;
    std::vector<std::pair<int, std::int32_t>> inputs;
    std::int32_t qty;
  };
  const std::string s4 = metric ? "15" : "4", s5 = metric ? "15" : "5", s8 = metric ? "25" : "8";
  const function functionlines[] = {
      {"GRID", s5,
       metric ? std::vector<std::pair<int, std::int32_t>>{{in::grid::length, 6100}, {in::grid::width, 3050},
                                                          {in::grid::spacing, 305}, {in::grid::stock, 18300}}
              : std::vector<std::pair<int, std::int32_t>>{{in::grid::length, 960}, {in::grid::width, 480},
                                                          {in::grid::spacing, 48}, {in::grid::stock, 2880}},
       4},
      {"CIRC", s5,
       metric ? std::vector<std::pair<int, std::int32_t>>{{in::circ::diameter, 3050}, {in::circ::spacing, 305},
                                                          {in::circ::stock, 18300}, {in::circ::lap, 760}}
              : std::vector<std::pair<int, std::int32_t>>{{in::circ::diameter, 480}, {in::circ::spacing, 48},
                                                          {in::circ::stock, 2880}, {in::circ::lap, 120}},
       0},
      {"SPRL", s4,
       metric ? std::vector<std::pair<int, std::int32_t>>{{in::sprl::diameter, 915}, {in::sprl::height, 3050},
                                                          {in::sprl::pitch, 152}, {in::sprl::stock, 99999}}
              : std::vector<std::pair<int, std::int32_t>>{{in::sprl::diameter, 144}, {in::sprl::height, 480},
                                                          {in::sprl::pitch, 24}, {in::sprl::stock, 99999}},
       1},
      {"FPAD", "",
       metric ? std::vector<std::pair<int, std::int32_t>>{{3, 1830}, {4, 2440}, {5, 610}, {8, 15}, {10, 20},
                                                          {12, 305}, {13, 305}}
              : std::vector<std::pair<int, std::int32_t>>{{3, 288}, {4, 384}, {5, 96}, {8, 5}, {10, 6},
                                                          {12, 48}, {13, 48}},
       0},
      {"COLM", s8,
       metric ? std::vector<std::pair<int, std::int32_t>>{{1, 600}, {2, 600}, {3, 40}, {10, 3000}, {11, 8},
                                                          {15, 600}, {17, 2}, {18, 2}, {33, 15}, {35, 50},
                                                          {38, 150}}
              : std::vector<std::pair<int, std::int32_t>>{{1, 96}, {2, 96}, {3, 6}, {10, 68}, {11, 8},
                                                          {15, 120}, {17, 2}, {18, 2}, {33, 4}, {35, 8},
                                                          {38, 24}},
       0},
  };
  for (const function& f : functionlines) {
    store::barline fl = bar(f.qty, f.size, 0, "", "");
    fl.code = core::padright(f.code, 4);
    fl.req = 1;
    fl.times = 1;
    for (const auto& [slot, v] : f.inputs) fl.dfinputs[static_cast<std::size_t>(slot)] = v;
    std::vector<store::barline> out(2);
    double weight = 0;
    functions::generatefunctionbars(fl, out, weight);
    std::size_t made = 0;
    l.push_back(fl);
    for (std::size_t j = 1; j < out.size(); ++j) {
      if (out[j].qty <= 0 || core::isblanktext(out[j].szgr)) continue;
      if (core::isblanktext(out[j].mark)) out[j].mark = next("G");
      l.push_back(out[j]);
      ++made;
    }
    EXPECT_GE(made, 1u) << f.code << (metric ? " metric" : "") << " generated no line";
  }
  return l;
}

// Every printout that prints totals, for an imperial and a metric job, in pounds and in
// kilograms as a person chooses them in its choices dialog, read back from its PDF: a totals
// row printed, the unit named and no two words over each other. (What the totals print is held
// to the weight of their lines in tests/jobs/loadweights_test.cpp.)
TEST_F(pagelayouttest, shopreleaseprintoutsnametheirunitandnowordsoverlap) {
  if (!pdfread::havepoppler()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  settings::gs.cadproductmode = -1;
  functions::loadfunctioncodetable();
  settings::setparmsvalue(260, "Y");  // the size total rows of styles 2 and 5
  settings::refreshparmsettings();
  bool kilograms = false;
  std::vector<store::barline> lines;
  installdetailinglistmenu();
  store::stg.currelease.releasenumber = core::padright("J100-R1", store::stg.currelease.releasenumber.size());
  const std::vector<printoutruns::printout> runs = printoutruns::shopprintouts(lines, kilograms);
  for (const bool metric : {false, true}) {
    settings::gs.isimperiallengths = metric ? 0 : -1;
    settings::gs.ismetriclengths = metric ? -1 : 0;
    settings::gs.isimperialsizes = metric ? 0 : -1;
    settings::gs.ishardmetricsizes = metric ? -1 : 0;
    lines = shoprelease(metric);
    ASSERT_GE(lines.size(), 31u);
    for (const bool kg : {false, true}) {
      for (const printoutruns::printout& r : runs) {
        if (r.jobsunit && kg != metric) continue;
        kilograms = kg;
        const std::string name = std::string(r.name) + (metric ? ", metric job" : ", imperial job") +
                                 (kg ? ", in kg" : ", in lb");
        SCOPED_TRACE(name);
        resetbarlist();
        lastdocument = document{};
        r.print();
        ASSERT_FALSE(lastdocument.pages.empty());
        const std::string pdf = drive.root() + "/totals.pdf";
        ASSERT_TRUE(savepdf(lastdocument, pdf));
        const auto pages = pdfread::paperwords(pdf);
        std::vector<std::string> found;
        int tables = 0;
        for (std::size_t n = 0; n < pages.size(); ++n) {
          for (const auto& row : totalscheck::rows(pages[n]))
            if (totalscheck::istotallabel(row.front().text)) ++tables;
          for (const std::string& f : totalscheck::overlappingwords(pages[n], n)) found.push_back(f);
        }
        EXPECT_GE(tables, 1) << "a totals row was printed";
        EXPECT_EQ(pagecheck::joined(found), "");
        EXPECT_EQ(totalscheck::namesunit(pages, kg ? "KG" : "LB"), "") << "the unit is named";
        if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) EXPECT_TRUE(savepdf(lastdocument, std::string(dir) + "/totals " + name + ".pdf"));
      }
    }
  }
}

// The ink of the first page of each printout as poppler draws it from the PDF: as far from the
// paper's left edge as from its right, inside the printable area, and where the layout put it
// up and down.
TEST_F(pagelayouttest, printoutsstandcentredontheirpaper) {
  if (!pdfread::havepoppler()) GTEST_SKIP() << "pdftotext and pdftoppm (poppler-utils) are not installed";
  // A printer whose driver reports an uneven area, as real ones do.
  printhooks.defaultprinter = [] { return std::string("Shop"); };
  printhooks.printablemargins = [](const std::string&, std::int16_t, std::int16_t) {
    return printablearea{0.15, 0.2, 0.24, 0.25};
  };
  printhooks.printdirect = [](const document&, const printjob&) { return true; };
  installdetailinglistmenu();
  store::stg.currelease.releasenumber = core::padright("J100-R1", store::stg.currelease.releasenumber.size());
  detailing::dg.linearray = fixturelines();
  struct printout {
    const char* name;
    std::function<void()> print;
  };
  const printout printouts[] = {
      {"bar list", [this] {
         barlisthooks.choicesdialog = [](blinputsbox& b) { b.okay(); };
         barlist(1);
       }},
      {"shipping list", [this] {
         barlisthooks.choicesdialog = [](blinputsbox& b) { b.okay(); };
         barlist(4);
       }},
      {"placing list", [] {
         dlinputshook = [](dlinputsform& f) {
           f.optPortrait_Click();
           f.cmdOkay_Click();
         };
         detailing::miscmenuclick("cmdPrintplacementlist");
       }},
      {"landscape detailing list", [] {
         dlinputshook = [](dlinputsform& f) {
           f.optLandscape_Click();
           f.cmdOkay_Click();
         };
         detailing::miscmenuclick("cmdPrintplacementlist");
       }},
  };
  for (const printout& p : printouts) {
    SCOPED_TRACE(p.name);
    resetbarlist();
    lastdocument = document{};
    p.print();
    ASSERT_FALSE(lastdocument.pages.empty());
    const std::string pdf = drive.root() + "/centred.pdf";
    ASSERT_TRUE(savepdf(lastdocument, pdf));
    const page& first = lastdocument.pages[0];
    const pdfread::inkbox ink = pdfread::pageink(pdf, 1);
    ASSERT_FALSE(ink.empty);
    const double left = ink.left, right = first.paperwidth * 72 - ink.right;
    EXPECT_NEAR(left, right, 2) << "ink from " << ink.left << " to " << ink.right << " pt";
    EXPECT_GE(left, first.area.left * 72 - 0.5);
    EXPECT_GE(right, first.area.right * 72 - 0.5);
    EXPECT_GE(ink.top, first.area.top * 72 - 0.5);
    EXPECT_LE(ink.bottom, (first.paperheight - first.area.bottom) * 72 + 0.5);
    // Up and down the page stays as laid out: its top at the printable area's top plus the
    // layout's own first row.
    EXPECT_NEAR(ink.top, (first.originy + pageink(first).top) * 72, 1.5);
    EXPECT_EQ(pagecheck::joined(pagecheck::outsidearea(lastdocument)), "");
    if (const char* dir = std::getenv("TRILK_SCREENSHOTS")) {
      EXPECT_TRUE(savepdf(lastdocument, std::string(dir) + "/centred " + p.name + ".pdf"));
    }
  }
}

// Where the pages of a document are printed: pages of one paper move alike (their columns stay
// over each other), a blank page and the page model's own coordinates stay as they are, and a
// printout's own shift is kept as far as the area allows.
TEST(printedorigins, pagesofonepapermovealikeandashiftiskept) {
  auto pagewith = [](double width, double x1, double x2, double shift = 0) {
    page p;
    p.paperwidth = width;
    p.originx = p.originy = 0.25;
    p.layoutshift = shift;
    if (x2 > x1) p.addshape({shapeitem::line, x1, 1, x2, 1, 0, 0});
    return p;
  };
  struct row {
    const char* name;
    std::vector<page> pages;
    std::vector<double> want;  // each page's origin across the paper, inches
  };
  const row rows[] = {
      {"a narrow page centred", {pagewith(8.5, 0, 6)}, {1.25}},
      {"a full page stays", {pagewith(8.5, 0, 8)}, {0.25}},
      {"two pages take their widest ink", {pagewith(8.5, 0, 6), pagewith(8.5, 1, 7)}, {0.75, 0.75}},
      {"a blank page keeps its origin", {pagewith(8.5, 0, 0)}, {0.25}},
      {"another paper is centred apart",
       {pagewith(8.5, 0, 6), pagewith(11, 0, 10), pagewith(8.5, 0, 4)},
       {1.25, 0.5, 1.25}},
      {"a shift moves the centred page", {pagewith(8.5, 0, 6, 0.5)}, {1.75}},
      {"a shift stops at the area's edge", {pagewith(8.5, 0, 7.5, 1)}, {0.75}},
  };
  for (const row& r : rows) {
    document doc;
    doc.pages = r.pages;
    const std::string before = doc.textdump();
    const std::vector<paperpoint> at = printedorigins(doc);
    ASSERT_EQ(at.size(), r.want.size()) << r.name;
    for (std::size_t i = 0; i < at.size(); ++i) {
      EXPECT_NEAR(at[i].x, r.want[i], 1e-9) << r.name << " page " << i + 1;
      EXPECT_DOUBLE_EQ(at[i].y, 0.25) << r.name;
    }
    EXPECT_EQ(doc.textdump(), before) << r.name;
    EXPECT_DOUBLE_EQ(doc.pages[0].originx, 0.25) << r.name;
  }
}

}  // namespace
