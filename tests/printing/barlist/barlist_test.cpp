// The bar list printout: choices, grid helpers, column table, line values, rows, routes.
#include "printing/barlist/barlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/sort.h"
#include "lines/linekinds.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "units/lengths.h"
#include "printing/barlist/choices.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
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
using printtest::placedtexts;

// The dialogs and temporary drive belong to the fixture and are new for each test, but the
// settings, the materials table, the bar list state and the hooks are globals. Several tests that
// loop over layouts therefore call resetbarlist or clear lastdocument themselves between cases.
class barlisttest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;

  void SetUp() override {
    testsupport::qtapp();
    okaychoices();
    std::vector<materials::materialrecord> rows = materials::standardmaterials();
    auto mesh = materialrow("M", "6X6W", 21.0);
    mesh.sqftper = 100;
    rows.push_back(mesh);
    rows.push_back(materialrow("A", "CHAIR", 0.25));
    // The records go in from index 1 and leave index 0 alone, as the material table counts from
    // one. The count is set only once the rows are in place.
    std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
    materials::setmaterialcount();
    // A setup line is forty characters of label followed by its value, so forty blanks stand in
    // for the label. The test that reads the setup file back skips the same forty characters.
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    settings::gs.parmslines[37] = std::string(40, ' ') + " 0";
    testsupport::headlessprinting();
  }

  // The small release: bent, straight, mesh, accessory, comment, zero quantity, a vary group
  // and a line with both F and R.
  static std::vector<store::barline> fixturelines() {
    // Bar lines count from one, so every list starts with an empty element at index 0 and the
    // first real line is lines[1].
    std::vector<store::barline> l(1);
    // Lengths are in quarter inches, 48 to the foot: 960 / 48 = 20 feet, which the style 2
    // printout shows as 20-00.
    l.push_back(bar(10, "5", 960, "", "A1"));
    l.push_back(bar(8, "5", 720, "", "A3"));
    store::barline bent = bar(4, "5", 576, "17", "B1");
    bent.dim[1] = 48;
    bent.dim[2] = 480;
    l.push_back(bent);
    l.push_back(bar(6, "4", 480, "", "A2"));
    // Mesh and accessories carry neither length nor mark, so the tests look for them by their size
    // text, such as CHAIR.
    l.push_back(bar(2, "6X6W", 0, "", ""));
    l.push_back(bar(100, "CHAIR", 0, "", ""));
    store::barline comment;
    comment.comment = "POUR 2 NOTES";
    l.push_back(comment);
    l.push_back(bar(0, "5", 480, "", "Z1"));
    // The shared group number ties the two marks together; style 3 prints them under the heading
    // VARY GROUP V1 TO V2.
    store::barline v1 = bar(3, "6", 400, "", "V1"), v2 = bar(3, "6", 420, "", "V2");
    v1.varygroup = v2.varygroup = 1;
    l.push_back(v1);
    l.push_back(v2);
    // F is dim[6] and R is dim[12]. With both filled, a layout that has one cell for the two must
    // decide which goes there, which linevaluesedgecases checks style by style.
    store::barline fr = bar(2, "4", 300, "T1", "FR1");
    fr.dim[1] = 40;
    fr.dim[6] = 12;
    fr.dim[12] = 30;
    l.push_back(fr);
    return l;
  }

  // The choices dialog answers Okay with the choices as they stand.
  static void okaychoices() {
    // The hook takes the place of the dialog on the screen: it is handed the box already filled
    // from the options and presses Okay without touching it.
    barlisthooks.choicesdialog = [](blinputsbox& b) { b.okay(); };
  }
  // How many times a text stands on the pages of the last document.
  static int occurrences(const std::string& what) {
    // Only a whole text counts, blanks at its ends aside: "17" is not found in "17 (TH)". The
    // count covers all pages together, so a text printed once a page gives the number of pages.
    int n = 0;
    for (const page& p : lastdocument.pages)
      for (const textitem& t : p.texts)
        if (core::trimvariant(t.text) == what) ++n;
    return n;
  }

  void run(std::vector<store::barline>& lines, flag ask = -1) {
    std::array<std::string, 11> notes{};
    printbarlist(lines, "", "J1", "R1", "CONTRACTOR", "JOB NAME", "WALLS", "", "", "", "", "",
                 notes, ask, 0, store::stg.curjob, store::stg.currelease);
  }
  static std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? "|" : "") + v[i];
    return s;
  }
};

TEST_F(barlisttest, choicesdialogcases) {
  struct row {
    const char* name;
    std::int16_t style;    // record style before the dialog
    std::string typed;     // style text typed ("" keeps it)
    bool portraitbyhand;
    std::string pagelength;
    std::int16_t wantstyle, wantpagelength;
  };
  // The smallest page length taken is 30: 29, 40.5, 99999 and x all end at the 75 the record held
  // before. A style that is no whole number ends as style 1, while 7 and 99999 both end as
  // landscape, which is stored as 4.
  const row rows[] = {
      {"4 then Portrait", 4, "", true, "75", 1, 75},
      {"5 stays", 5, "5", false, "75", 5, 75},
      {"7 is landscape", 1, "7", false, "75", 4, 75},
      {"page length 29", 1, "", false, "29", 1, 75},
      {"page length 30", 1, "", false, "30", 1, 30},
      {"style x", 1, "x", false, "x", 1, 75},
      {"style 99999", 1, "99999", false, "99999", 4, 75},
      {"style 2.5", 1, "2.5", false, "40.5", 1, 75},
  };
  for (const row& r : rows) {
    // A fresh record for each case keeps the style and page length one case leaves from becoming
    // the starting point of the next.
    bls.options = printoptionsrecord{};
    bls.options.barliststyle = r.style;
    bls.options.pagelength = 75;
    // The box is filled in the order a person would do it, with the typed style before the option
    // chosen by hand and Okay last, since Okay is what carries the choices into the options.
    barlisthooks.choicesdialog = [&r](blinputsbox& box) {
      if (!r.typed.empty()) box.setstyletext(r.typed);
      if (r.portraitbyhand) box.style = blinputsbox::styleoption::portrait;
      box.pagelengthtext = r.pagelength;
      box.okay();
    };
    showbarlistchoices();
    EXPECT_EQ(bls.options.barliststyle, r.wantstyle) << r.name;
    EXPECT_EQ(bls.options.pagelength, r.wantpagelength) << r.name;
    EXPECT_EQ(bls.options.cancelled, 0) << r.name;
  }
}

TEST_F(barlisttest, choicesdialogbothclosenumberandcancel) {
  // Flags hold -1 for yes and 0 for no, so the expectations below compare with -1 and not with 1.
  bls.options.lengthsimperial = -1;
  barlisthooks.choicesdialog = [](blinputsbox& box) {
    EXPECT_EQ(box.lengths, blinputsbox::lengthsoption::imperial);
    // The number box stays hidden because the bar list number in the settings is 0 here; further
    // down a number of 12 makes it visible.
    EXPECT_FALSE(box.sequencenumbervisible());
    EXPECT_FALSE(box.colourvisible());
    box.lengths = blinputsbox::lengthsoption::both;
    box.hideweights = true;
    box.closebox();
  };
  showbarlistchoices();
  // BOTH is stored as a flag of its own with the imperial flag off. That is why the next dialog,
  // seeing imperial off, opens on metric.
  EXPECT_EQ(bls.options.lengthsimperial, 0);
  EXPECT_EQ(bls.options.lengthsboth, -1);
  EXPECT_EQ(bls.options.hideweights, -1);  // the close box keeps the choices
  EXPECT_EQ(bls.options.cancelled, 0);
  EXPECT_EQ(settings::gs.parmsline37, 0);
  // The next dialog never opens on BOTH.
  barlisthooks.choicesdialog = [](blinputsbox& box) {
    EXPECT_EQ(box.lengths, blinputsbox::lengthsoption::metric);
    box.cancel();
  };
  showbarlistchoices();
  EXPECT_EQ(bls.options.cancelled, -1);
  // A shown bar list number box: a typed number replaces it, text that is no number does not.
  settings::gs.parmsline37 = 12;
  // The order of the two cases matters: "abc" is refused and must leave the 40 that the first case
  // stored, not the 12 from before the loop.
  for (const auto& [typed, want] : {std::pair<std::string, int>{"40", 40}, {"abc", 40}}) {
    barlisthooks.choicesdialog = [&typed](blinputsbox& box) {
      EXPECT_TRUE(box.sequencenumbervisible());
      box.sequencenumbertext = typed;
      box.okay();
    };
    showbarlistchoices();
    EXPECT_EQ(settings::gs.parmsline37, want) << typed;
  }
}

// With no choices dialog behind the seam the bar list is not printed on choices nobody made.
TEST_F(barlisttest, missingchoicesdialogcancels) {
  barlisthooks.choicesdialog = nullptr;
  auto lines = fixturelines();
  dialogs->allowunscripted();
  // With no handler for unfilled seams the missing dialog is an exception, and it must come before
  // a document is opened.
  EXPECT_THROW(run(lines), platform::seamerror);
  EXPECT_FALSE(vsprinter().isdocopen());
  std::vector<std::string> reported;
  // With a handler set, the same gap is reported by name and the run goes on to its end, where the
  // choices count as cancelled and no page is printed.
  platform::setunfilledhandler([&reported](const std::string& name) { reported.push_back(name); });
  // Cleared so that the empty page list checked at the end can only come from this run.
  lastdocument = document{};
  run(lines);
  // The handler holds a reference to the local list of names, so it is taken away before the
  // checks and before that list goes out of scope.
  platform::setunfilledhandler(nullptr);
  EXPECT_EQ(reported, std::vector<std::string>{"printing::barlisthooks.choicesdialog"});
  EXPECT_EQ(bls.options.cancelled, -1);
  EXPECT_TRUE(lastdocument.pages.empty());
}

TEST_F(barlisttest, compactlistpositionandalignment) {
  bls.printtoprow = 13;
  std::int16_t c = 0, r = 0;
  // A column holds 33 entries of two rows each. Entry 33 is the last of the first column, at row
  // 13 + 2 x 33 = 79; entry 34 starts the second one, at column 25 and row 13 + 2 = 15.
  compactlistposition(33, c, r);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 13 + 66);
  compactlistposition(34, c, r);
  EXPECT_EQ(c, 25);
  EXPECT_EQ(r, 15);

  // Starting the document also gives the first page, which the checks below reach through
  // pages.back().
  vsprinter().startdoc();
  settings::gs.parmsline28 = 1;
  struct row {
    std::string text;
    flag dimcell;
    bool onedigitleft;
  };
  // Only a dimension with one digit of feet and two of inches, such as 5-10, is moved, and only in
  // a dimension cell. It ends one digit's width before the column, while 15-10 and 5-6 end on it.
  for (const row& x : {row{"5-10", -1, true}, row{"15-10", -1, false}, row{"5-6", -1, false},
                       row{"5-10", 0, false}}) {
    bls.dimcellmode = x.dimcell;
    std::string t = "  " + x.text;
    printbarlisttext(t, 30, 20, -1);
    const textitem& item = vsprinter().doc().pages.back().texts.back();
    VSPrinter& v = vsprinter();
    // An item's x is in inches and a text width in twips, 1440 to the inch. Ten columns make an
    // inch, so dividing twips by 144 gives a column.
    const double end = (item.x * 1440 + v.textwidth(x.text)) / 144;
    const double digit = v.textwidth("2") / 144;
    EXPECT_NEAR(end, x.onedigitleft ? 30 - digit : 30, 1e-6) << x.text << " " << x.dimcell;
  }
  bls.dimcellmode = -1;
  // Words in a dimension cell are not set against the right edge as the figures are: the same call
  // starts this text at column 30 and drops its trailing blanks.
  std::string sketch = "See special sketch   ";
  printbarlisttext(sketch, 30, 20, -1);
  EXPECT_EQ(vsprinter().doc().pages.back().texts.back().text, "See special sketch");
  EXPECT_NEAR(vsprinter().doc().pages.back().texts.back().x * 10, 30, 1e-9);
  bls.dimcellmode = 0;
  // The counting run prints nothing.
  const std::size_t before = vsprinter().doc().pages.back().texts.size();
  // The counting run goes through the same printing calls to learn the number of pages, so the
  // text routine itself must hold back the output.
  bls.ispagecountingrun = -1;
  std::string any = "X";
  printbarlisttext(any, 1, 1, 0);
  EXPECT_EQ(vsprinter().doc().pages.back().texts.size(), before);
}

TEST_F(barlisttest, pagenumbereachlayout) {
  struct row {
    const char* name;
    std::int16_t style;
    flag pageofpages, variant101;
    std::string text;
    double column, rowpos;
    bool right;
  };
  // The layout flags win over the style: the last two rows both have style 2, yet differ in text,
  // place and alignment. The variant 101 number is the only one placed by its left edge.
  const row rows[] = {
      {"style 1", 1, 0, 0, "Page 1", 75, 7, true},
      {"style 5", 5, 0, 0, "Page 1", 75, 8.4, true},
      {"style 3", 3, 0, 0, "1", 75, 4, true},
      {"variant 101", 2, 0, -1, " 1", 68, 7.004, false},
      {"page of pages", 2, -1, 0, "Page 1 of 4", 75, 9.1, true},
  };
  for (const row& r : rows) {
    vsprinter().startdoc();
    settings::gs.parmsline28 = r.style;
    bls.pageofpagesmode = r.pageofpages;
    bls.variant101layout = r.variant101;
    bls.pagestotal = 4;
    bls.printpagecount = 0;
    // printpagenumber acts only on a page marked as started and takes the mark off again, so every
    // case has to set it anew.
    bls.sectionpagestarted = -1;
    // Any row but 0 will do here; it makes the reset to the top of the page visible.
    bls.printcurrentrow = 5;
    printpagenumber();
    const auto texts = placedtexts(vsprinter().doc().pages.back());
    const placed* p = findtext(texts, r.text);
    ASSERT_NE(p, nullptr) << r.name;
    EXPECT_NEAR(r.right ? p->right : p->left, r.column, 1e-6) << r.name;
    EXPECT_NEAR(p->row, r.rowpos, 1e-9) << r.name;
    EXPECT_EQ(bls.printpagecount, 1);
    EXPECT_EQ(bls.printcurrentrow, 0);
    EXPECT_EQ(bls.sectionpagestarted, 0);
  }
  // In a schedule the page is counted and nothing printed; a page not started only clears.
  vsprinter().startdoc();
  bls.isdotschedule = -1;
  bls.sectionpagestarted = -1;
  bls.printpagecount = 0;
  // The first call counts the page and clears the started mark, so the second finds nothing to do
  // and the count stays at 1.
  printpagenumber();
  printpagenumber();
  EXPECT_EQ(bls.printpagecount, 1);
  EXPECT_TRUE(vsprinter().doc().pages.back().texts.empty());
}

TEST_F(barlisttest, barlistnumbersonthreepagesinbothmodes) {
  for (flag pageofpages : {flag{0}, flag{-1}}) {
    resetbarlist();
    // The number lives in two places, as a value in the settings and as text in the setup lines.
    // Both are set to 12, so that the check on the text at the end shows it was written along with
    // the value.
    settings::gs.parmsline37 = 12;
    settings::setparmsvalue(37, " 12");
    settings::gs.parmsline28 = 2;
    bls.pageofpagesmode = pageofpages;
    std::vector<std::string> shown;
    auto threepages = [&] {
      for (int p = 0; p < 3; ++p) {
        bls.sectionpagestarted = -1;
        printpagenumber();
      }
    };
    // The counting run counts pages and takes no number.
    bls.ispagecountingrun = pageofpages;
    // Page of pages needs the total before the first page is printed, so a counting pass goes
    // first. It must leave the bar list number at 12, or the printed pages would start at 15.
    if (pageofpages) {
      threepages();
      EXPECT_EQ(bls.printpagecount, 3);
      EXPECT_EQ(settings::gs.parmsline37, 12);
      bls.ispagecountingrun = 0;
      // The page count goes back to 0 so that the printing pass starts again at page 1.
      bls.printpagecount = 0;
    }
    vsprinter().startdoc();
    for (int p = 0; p < 3; ++p) {
      // The document opens with a page, so a new one is asked for only from the second page on.
      if (p) vsprinter().newpage();
      bls.sectionpagestarted = -1;
      printpagenumber();
    }
    for (const page& pg : vsprinter().doc().pages)
      for (const textitem& t : pg.texts)
        if (t.text.rfind("Bar List No:", 0) == 0) shown.push_back(t.text);
    EXPECT_EQ(joined(shown), "Bar List No: 12|Bar List No: 13|Bar List No: 14") << pageofpages;
    // Three pages took 12, 13 and 14, which leaves 15 for whatever is printed next.
    EXPECT_EQ(settings::gs.parmsline37, 15);
    // The file holds the number the next page takes.
    EXPECT_EQ(core::trimvariant(settings::parmsvalue(37)), "15");
  }
}

// A printout of several pages numbers each page and leaves the setup file holding the number
// the next printout starts from.
TEST_F(barlisttest, aprintedlistleavesthenextbarlistnumberinthesetupfile) {
  std::vector<store::barline> lines(1);
  // Two hundred lines, each with a length and mark of its own, are enough for the three pages or
  // more that the test asks for.
  for (int i = 1; i <= 200; ++i) lines.push_back(bar(2, "5", 480 + i, "", "S" + std::to_string(i)));
  settings::gs.parmsline28 = 1;
  settings::gs.parmsline37 = 12;
  settings::setparmsvalue(37, " 12");
  run(lines, 0);
  std::vector<std::string> numbers;
  for (const page& pg : lastdocument.pages)
    for (const textitem& t : pg.texts)
      if (t.text.rfind("Bar List No:", 0) == 0) numbers.push_back(t.text);
  ASSERT_GE(numbers.size(), 3u);
  EXPECT_EQ(numbers.front(), "Bar List No: 12");
  // Each page takes one number, so the next one is 12 plus the pages that show a number. With
  // three pages it would be 15.
  const int next = 12 + static_cast<int>(numbers.size());
  EXPECT_EQ(settings::gs.parmsline37, next);
  std::vector<std::string> file;
  ASSERT_TRUE(platform::readlines(settings::parmsfilepath(), file).ok);
  ASSERT_GE(file.size(), 37u);
  EXPECT_EQ(core::trimvariant(file[36].substr(40)), std::to_string(next));
}

TEST_F(barlisttest, columnpositionsofeverylayout) {
  struct row {
    const char* name;
    std::function<void()> set;
    // The sign only carries the alignment: {2, -5.0} means cell 2 starts at column 5, {3, 16.0}
    // means cell 3 ends at column 16.
    std::vector<std::pair<int, double>> cells;  // cell, column (negative: left-aligned)
  };
  auto& g = settings::gs;
  // For variant 101 the space from column 27 to 76 is cut into twelve equal parts of 49 / 12
  // columns. Cell 6 ends after the first part, at about 31.08, and cells 15, 13, 16 and 14 after
  // parts 8 to 11, in that order.
  const std::vector<row> rows = {
      {"style 1", [&] { g.parmsline28 = 1; },
       {{1, 3.0}, {2, -5.0}, {3, 16.0}, {4, -17.0}, {5, -24.0}, {6, 31}, {16, 71}, {17, 75}}},
      {"style 2", [&] { g.parmsline28 = 2; }, {{1, 3.75}, {2, -5.0}, {3, 16}, {17, 75}}},
      {"style 3", [&] { g.parmsline28 = 3; },
       {{1, 4.5}, {2, -6.5}, {3, 14.5}, {4, -15}, {5, -20}, {6, 33}, {16, 78}, {17, 26}}},
      {"style 5 line 410", [&] { g.parmsline28 = 5; g.parmsline410 = -1; },
       {{0, 19}, {1, 3.75}, {3, 14}, {4, -20.25}, {5, -27.5}, {6, 34}, {16, 71.5}, {17, 75}}},
      {"unit price", [&] { g.parmsline28 = 1; bls.isunitpricelisting = -1; },
       {{1, 6}, {2, -8}, {3, -15}, {4, -22}, {5, -29}, {6, 49}, {7, 57}, {8, 68}, {9, 75.75}}},
      {"variant 101", [&] { g.parmsline28 = 2; bls.variant101layout = -1; },
       {{0, 3}, {1, 13}, {2, -14.5}, {3, 22}, {4, -4}, {5, -24}, {6, 27 + 49.0 / 12},
        {15, 27 + 49.0 * 8 / 12}, {13, 27 + 49.0 * 9 / 12}, {16, 27 + 49.0 * 10 / 12},
        {14, 27 + 49.0 * 11 / 12}, {17, 76}}},
      {"page of pages", [&] { g.parmsline28 = 1; bls.pageofpagesmode = -1; },
       {{1, 4.5}, {2, -6}, {3, 16}, {4, -18}, {6, 32}, {7, 38}, {15, 62}, {16, 66}, {13, 70},
        {14, 75.5}, {17, 18}}},
      {"page of pages felzor", [&] { g.parmsline28 = 1; bls.pageofpagesmode = -1; g.iscustomerfelzor = -1; },
       {{6, 32}, {7, 36}, {15, 60}, {13, 68}, {17, 75.5}}},
      {"page of pages planterox", [&] { g.parmsline28 = 2; bls.pageofpagesmode = -1; bls.isplanteroxrun = -1; },
       {{1, 4.5}, {3, 14}, {4, -16}, {5, -24}}},
  };
  for (const row& r : rows) {
    // Both resets come before the case's own settings, because a case only switches flags on.
    // Without them a layout would inherit the flags of the ones before it.
    resetbarlist();
    settings::resetsettings();
    r.set();
    const columntable t = setcolumntable();
    for (const auto& [cell, column] : r.cells) {
      EXPECT_NEAR(t.position[cell], std::abs(column), 1e-9) << r.name << " cell " << cell;
      EXPECT_EQ(t.rightaligned[cell] != 0, column > 0) << r.name << " cell " << cell;
    }
  }
}

TEST_F(barlisttest, linevaluesedgecases) {
  auto& g = settings::gs;
  struct row {
    const char* name;
    std::int16_t style;
    flag pageofpages, cutlengths;
    std::string typ;
    std::int32_t f, j, r, cut;
    std::int32_t wantf, wantj, wantlength;
  };
  // Style 1 shows F and falls back on R only when F is 0, while style 3 shows R even beside an F
  // of 12. In page of pages R takes the J cell unless it is 0. A cut length replaces the length
  // only when it was chosen and is not 0: 390 does, 0 leaves 400.
  const row rows[] = {
      {"straight", 1, 0, 0, "", 12, 5, 30, 0, 0, 0, 400},
      {"F 0 R 30 style 1", 1, 0, 0, "17", 0, 0, 30, 0, 30, 0, 400},
      {"F 12 R 30 style 1", 1, 0, 0, "17", 12, 0, 30, 0, 12, 0, 400},
      {"F 12 R 30 style 3", 3, 0, 0, "17", 12, 0, 30, 0, 30, 0, 400},
      {"page of pages R 0", 2, -1, 0, "17", 0, 9, 0, 0, 0, 9, 400},
      {"page of pages R 30", 2, -1, 0, "17", 0, 9, 30, 0, 0, 30, 400},
      {"cut chosen, none", 1, 0, -1, "17", 0, 0, 0, 0, 0, 0, 400},
      {"cut chosen", 1, 0, -1, "17", 0, 0, 0, 390, 0, 0, 390},
  };
  for (const row& x : rows) {
    g.parmsline28 = x.style;
    bls.pageofpagesmode = x.pageofpages;
    bls.options.cutlengths = x.cutlengths;
    store::barline l = bar(3, "5", 400, x.typ, "M1");
    l.dim[1] = 20;
    l.dim[6] = x.f;
    l.dim[8] = x.j;
    l.dim[12] = x.r;
    l.cutlen = x.cut;
    bls.work.lines = {store::barline{}, l};
    getlinevalues(1);
    // A line without a bend type counts as straight, and its dimensions come out as 0 even though
    // the bar line holds figures for them.
    EXPECT_EQ(bls.work.linevalues[4], x.typ.empty() ? 0 : 1) << x.name;
    EXPECT_EQ(bls.work.linedims[1], x.typ.empty() ? 0 : 20) << x.name;
    EXPECT_EQ(bls.work.linedims[6], x.wantf) << x.name;
    EXPECT_EQ(bls.work.linedims[8], x.wantj) << x.name;
    EXPECT_EQ(bls.work.linevalues[5], x.wantlength) << x.name;
    // The size is text in the bar line and a number among the line values.
    EXPECT_EQ(bls.work.linevalues[2], 5) << x.name;
  }
  // A metric job printed in pounds: marked-up weight x 0.4536 x 2.2046.
  g.isimperiallengths = 0;
  g.ismetriclengths = -1;
  bls.weightsconverted = -1;
  bls.weightfactor = 2.2046;
  store::barline l = bar(10, "5", 6096, "", "M");
  bls.work.lines = {store::barline{}, l};
  getlinevalues(1);
  store::barline copy = l;
  // The two factors multiply to about 1.0000066, so the result is nearly the weight before
  // conversion. The tolerance must be this fine to tell a converted weight from one left alone.
  EXPECT_NEAR(bls.work.lineprintweight, lines::lineweightwithmarkup(copy) * 0.4536 * 2.2046, 1e-9);
}

TEST_F(barlisttest, barrowcellsandrstyle1) {
  settings::gs.parmsline28 = 1;
  bls.weightfactor = 1;
  vsprinter().startdoc();
  store::barline fr = bar(2, "4", 300, "T1", "FR1");
  fr.dim[1] = 40;
  fr.dim[6] = 12;
  fr.dim[12] = 30;
  fr.lab = "TH";
  bls.work.lines = {store::barline{}, fr};
  // printbarrow prints what getlinevalues left in the shared work area, so the values have to be
  // worked out first for the same line.
  getlinevalues(1);
  printbarrow(1);
  EXPECT_EQ(bls.work.rowcells[1], "    2");
  EXPECT_EQ(bls.work.rowcells[4], "FR1     ");
  EXPECT_EQ(bls.work.rowcells[5], " T1 (TH)");
  // F is 12 quarter inches, which is 3 inches and prints as -03.
  EXPECT_EQ(bls.work.rowcells[11], "-03");
  // With F in the shared cell, R moves to the last cell under its own letter. Its 30 quarters are
  // 7 inches and 2 quarters, so the figures read 07 and then 2.
  EXPECT_EQ(bls.work.rowcells[17], "R -072");
  EXPECT_EQ(bls.printcurrentrow, 1);
}

TEST_F(barlisttest, routetable) {
  struct row {
    const char* name;
    std::function<void(blinputsbox&)> choose;
    std::int16_t style;
    std::vector<std::string> want, absent;  // texts the printout laid out, and not
  };
  using S = blinputsbox::styleoption;
  const std::string bent = "** BENT BAR SCHEDULE **", schedule = "**** BAR SCHEDULE ****";
  const std::vector<row> rows = {
      {"check list", [](blinputsbox& b) { b.checklist = true; }, 1, {"Checklist Printout Release R1"},
       {bent, "** STRAIGHT BAR SCHEDULE **"}},
      {"union recut", [](blinputsbox& b) { b.style = S::unionrecut; }, 1, {"----RECUT TO----"}, {bent}},
      {"dot schedule", [](blinputsbox& b) { b.style = S::dotschedule; }, 1, {schedule}, {"TOTALS"}},
      {"bend schedule", [](blinputsbox& b) { b.style = S::bendschedule; }, 1, {"** BENDING SCHEDULE **"},
       {"TOTALS"}},
      {"unit price", [](blinputsbox& b) { b.unitpricing = true; }, 1, {"** UNIT PRICE LISTING **"}, {"TOTALS"}},
      {"style 4", [](blinputsbox&) {}, 4, {"Material For:", "Longest bar is:"}, {bent, schedule}},
      {"totals only", [](blinputsbox& b) { b.totalspageonly = true; }, 1, {"TOTALS"}, {bent, "FR1"}},
      {"style 1", [](blinputsbox&) {}, 1,
       {bent, "** STRAIGHT BAR SCHEDULE **", "** MESH AND ACCESSORIES SCHEDULE **", "CHAIR", "TOTALS"}, {}},
      {"style 2", [](blinputsbox&) {}, 2, {schedule, "CHAIR", "FR1", "TOTALS"}, {bent}},
      {"style 3", [](blinputsbox&) {}, 3, {"VARY GROUP V1 TO V2", "CHAIR", "TOTALS"}, {bent, schedule}},
      {"style 5", [](blinputsbox&) {}, 5, {"Order No.:", "CHAIR", "TOTALS"}, {bent}},
  };
  for (const row& r : rows) {
    resetbarlist();
    // Without this a run that printed nothing would be judged by the pages of the case before.
    lastdocument = document{};
    settings::gs.parmsline28 = r.style;
    dialogs->allowunscripted();
    barlisthooks.choicesdialog = [&r](blinputsbox& b) {
      r.choose(b);
      b.okay();
    };
    // Each route gets its own list, so nothing a run does to its lines reaches the next case.
    auto lines = fixturelines();
    run(lines);
    const std::string dump = lastdocument.textdump();
    for (const std::string& w : r.want) EXPECT_NE(dump.find(w), std::string::npos) << r.name << ": " << w;
    // The absent texts show that a route did not also go through another one: totals only, for
    // instance, must not print the mark FR1 of any bar row.
    for (const std::string& w : r.absent) EXPECT_EQ(dump.find(w), std::string::npos) << r.name << ": " << w;
  }
}

TEST_F(barlisttest, copiesandcancel) {
  okaychoices();
  settings::gs.parmsline28 = 1;
  // Three copies are asked for. The test counts how often the list is laid out in the document:
  // once with the preview on or off, but three times when one copy is kept or the company is the
  // one tested for by name.
  settings::gs.parmsline174 = 3;
  struct row {
    const char* name;
    flag preview, planterox;
    bool keepone;
    int wantloops;
  };
  for (const row& r : {row{"preview on", -1, 0, false, 1}, row{"preview off", 0, 0, false, 1},
                       row{"keeps one copy", 0, 0, true, 3}, row{"planterox", -1, -1, false, 3}}) {
    // Resetting the print hooks also undoes the headless setup made in SetUp, so that is put back
    // before the case adds its own printers.
    resetprinthooks();
    testsupport::headlessprinting();
    settings::gs.parmsline168 = r.preview;
    keeponecopy = r.keepone;
    printhooks.printers = [] { return std::vector<std::string>{"Shop"}; };
    printhooks.defaultprinter = [] { return std::string("Shop"); };
    printhooks.printdirect = [](const document&, const printjob&) { return true; };
    dialogs->allowunscripted();
    store::stg.curjob.companyindex = 1;
    settings::gs.companylines[1][1] = r.planterox ? "PLANTEROX FABRICATORS INC" : "ACME STEEL";
    auto lines = fixturelines();
    run(lines);
    EXPECT_EQ(occurrences("TOTALS"), r.wantloops) << r.name;
  }
  // A cancelled choices dialog prints and shows nothing.
  resetprinthooks();
  lastdocument = document{};
  int shown = 0;
  // The preview hook only counts its calls. The preview setting is on below, so a cancelled run
  // that still went on to show something would be noticed.
  printhooks.showpreview = [&shown](const document&) { ++shown; };
  settings::gs.parmsline168 = -1;
  barlisthooks.choicesdialog = [](blinputsbox& b) { b.cancel(); };
  auto lines = fixturelines();
  run(lines);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(bls.options.cancelled, -1);
  EXPECT_FALSE(vsprinter().isdocopen());
}

TEST_F(barlisttest, bendscheduleclearstypesandnobars) {
  std::vector<store::barline> lines(1);
  lines.push_back(bar(2, "5", 400, "17", "A1"));
  lines.push_back(bar(2, "5", 400, "17", "A1"));
  // Marks are compared with their case, so a1 is not a repeat of A1.
  lines.push_back(bar(2, "5", 400, "17", "a1"));
  barlisthooks.choicesdialog = [](blinputsbox& b) {
    b.style = blinputsbox::styleoption::bendschedule;
    b.okay();
  };
  // The heading is answered with No, so the texts counted below come from the schedule itself.
  dialogs->expectmsgbox("Print Heading for this Bend Schedule", platform::resno);
  dialogs->allowunscripted();
  run(lines);
  // The repeated A1 lines lose their bend type and drop out; only a1 is scheduled, as a 17.
  EXPECT_EQ(occurrences("A1"), 0);
  EXPECT_EQ(occurrences("a1"), 1);
  EXPECT_EQ(occurrences("17"), 1);
  EXPECT_EQ(core::trimvariant(lines[1].typ), "17");  // the caller's lines keep theirs
  // All straight: no bars for the bend schedule.
  std::vector<store::barline> straight(1);
  straight.push_back(bar(2, "5", 400, "", "S1"));
  // A script of its own covers the second run and names both boxes it is to show: the question
  // about the heading, then the message that there are no bars.
  testsupport::scripteddialogs d2;
  d2->expectmsgbox("Print Heading for this Bend Schedule", platform::resno);
  d2->expectmsgbox("No Bars For Printout");
  run(straight);
  EXPECT_TRUE(d2->done()) << d2->transcripttext();
}

TEST_F(barlisttest, missingprinterkeepscurrentone) {
  printhooks.printers = [] { return std::vector<std::string>{"Shop", "Office"}; };
  vsprinter().setdevice("Office");
  // The setup names a printer that is not in the list of installed ones, while the printer control
  // already stands on Office. Cancelling the printer dialog must leave both the stored name and
  // the device at Office.
  settings::setparmsvalue(609, "Not Installed");
  settings::gs.parmsline28 = 1;
  std::string seen;
  printhooks.printerdialog = [&seen](printerdialogbox& box) {
    seen = box.selected;
    box.cancel();
  };
  dialogs->allowunscripted();
  auto lines = fixturelines();
  run(lines);
  EXPECT_EQ(prs.printername, "Office");
  EXPECT_EQ(vsprinter().device(), "Office");
}

// The texts on the row of a printed mark, left to right (empty when the mark is not printed).
std::vector<std::string> rowofmark(const std::string& mark) {
  for (const page& p : lastdocument.pages)
    for (const textitem& m : p.texts) {
      // The mark has to be the whole text of its cell. A mark printed with its labour code, as in
      // "A1 (T1)", is found only under that full text.
      if (core::trimvariant(m.text) != mark) continue;
      std::vector<const textitem*> row;
      for (const textitem& t : p.texts)
        if (std::fabs(t.y - m.y) < 1e-6 && !core::trimvariant(t.text).empty()) row.push_back(&t);
      // Texts are kept in the order they were printed, which need not be their order across the
      // page, so they are sorted by x before the cells are compared.
      std::stable_sort(row.begin(), row.end(), [](const textitem* a, const textitem* b) { return a->x < b->x; });
      std::vector<std::string> out;
      for (const textitem* t : row) out.push_back(core::trimvariant(t->text));
      // The first place the mark is printed decides; a later page that repeats it is not looked
      // at.
      return out;
    }
  return {};
}
bool contains(const std::vector<std::string>& v, const std::string& what) {
  return std::find(v.begin(), v.end(), what) != v.end();
}

// A line's labour code follows its bend type in the bar rows and its mark in the straight
// schedule; the heading names the codes.
TEST_F(barlisttest, labourcodesuffixprinted) {
  std::vector<store::barline> lines(1);
  store::barline bent = bar(4, "5", 576, "17", "B1");
  bent.dim[1] = 48;
  bent.dim[2] = 480;
  bent.lab = "TH";
  lines.push_back(bent);
  store::barline straight = bar(6, "4", 480, "", "A1");
  straight.lab = "T1";
  lines.push_back(straight);
  for (std::int16_t style : {1, 2}) {
    resetbarlist();
    okaychoices();
    lastdocument = document{};
    settings::gs.parmsline28 = style;
    dialogs->allowunscripted();
    // Each style prints from a copy, so both start from the same bars.
    auto copy = lines;
    run(copy);
    EXPECT_TRUE(contains(rowofmark("B1"), "17 (TH)")) << "style " << style;
    const std::string dump = lastdocument.textdump();
    EXPECT_NE(dump.find("THREADING/LABOR:  TH"), std::string::npos) << "style " << style;
    // Style 1 puts straight bars in a schedule without a bend type column, so the code joins the
    // mark in one cell. Style 2 has one schedule for all bars and prints the code in a cell of its
    // own.
    if (style == 1)
      EXPECT_FALSE(rowofmark("A1 (T1)").empty());  // the straight schedule's mark cell
    else
      EXPECT_TRUE(contains(rowofmark("A1"), "(T1)"));  // after the blank bend type
  }
}

// The heading's labour legend covers the whole list on every page, a code on the last line
// included, and the next printout names its own codes, not those of the one before.
TEST_F(barlisttest, labourlegendofthewholelistoneverypage) {
  auto release = [](const std::string& code, int n) {
    std::vector<store::barline> lines(1);
    for (int i = 1; i <= n; ++i) lines.push_back(bar(2, "4", 480, "", "A" + std::to_string(i)));
    // Only the last line carries the code, so a heading made from the lines printed so far would
    // lack it on the first pages.
    lines.back().lab = code;
    return lines;
  };
  resetbarlist();
  okaychoices();
  dialogs->allowunscripted();
  const std::string legend = lines::laborcodestext(release("TH", 1), 1, 1);
  // Checked before it is used as the text to count, so that an empty legend cannot stand in for
  // the real one.
  ASSERT_EQ(legend.rfind("THREADING/LABOR:  TH", 0), 0u) << legend;
  lastdocument = document{};
  auto first = release("TH", 150);
  run(first);
  ASSERT_GE(lastdocument.pages.size(), 3u);
  // One legend on each page: fewer would mean a page without it, more a page that repeats it.
  EXPECT_EQ(occurrences(core::trimvariant(legend)), static_cast<int>(lastdocument.pages.size()));
  lastdocument = document{};
  // The bar list state is deliberately not reset between the two printouts, as the test is about
  // what the first one leaves behind.
  auto second = release("T1", 3);
  run(second);
  const std::string dump = lastdocument.textdump();
  EXPECT_NE(dump.find("THREADING/LABOR:  T1"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("TH ="), std::string::npos) << "the legend of the printout before";
}

// With the sort options' "Do NOT Sort" the quantities print as total pieces, the multipliers
// folded in; otherwise the quantity stays as typed.
TEST_F(barlisttest, donotsortprintstotalpieces) {
  struct row {
    flag sortnot;
    std::string want;
  };
  for (const row& r : {row{-1, "6"}, row{0, "2"}}) {
    resetbarlist();
    okaychoices();
    settings::gs.parmsline28 = 2;
    // This choice belongs to the sort functions and not to the bar list state, so the test sets it
    // for each case and puts it back to 0 at the end.
    functions::sortnotchosen = r.sortnot;
    dialogs->allowunscripted();
    std::vector<store::barline> lines(1);
    store::barline bent = bar(2, "5", 576, "17", "B1");
    bent.dim[1] = 48;
    bent.dim[2] = 480;
    // Two bars three times over: 2 x 3 = 6 pieces when nothing is sorted, 2 as typed otherwise.
    bent.times = 3;
    lines.push_back(bent);
    run(lines);
    const std::vector<std::string> cells = rowofmark("B1");
    ASSERT_FALSE(cells.empty());
    // The cells run from left to right and the quantity is the first column, so the front cell is
    // the quantity.
    EXPECT_EQ(cells.front(), r.want) << "sortnot " << r.sortnot;
  }
  functions::sortnotchosen = 0;
}

TEST_F(barlisttest, style2pdfreadback) {
  settings::gs.parmsline28 = 2;
  dialogs->allowunscripted();
  std::vector<store::barline> lines(1);
  // Mesh, accessory, comment and zero quantity lines are left out, so that only bar rows with a
  // quantity go into the list.
  for (const store::barline& l : fixturelines())
    if (materials::isrebarsize(l) && l.qty > 0) lines.push_back(l);
  run(lines);
  ASSERT_FALSE(lastdocument.pages.empty());
  const std::string pdf = drive.root() + "/barlist.pdf";
  ASSERT_TRUE(savepdf(lastdocument, pdf));
  // Words with their boxes in points from the page's origin as printed.
  std::vector<pdfread::word> words = pdfread::pagewords(pdf, lastdocument).at(0);
  using word = pdfread::word;
  // Figures such as 10 or #5 can stand on more than one row, so of all the words with the same
  // text the one nearest to the given height is taken.
  auto first = [&words](const std::string& t, double near) -> const word* {
    const word* best = nullptr;
    for (const word& w : words)
      if (w.text == t && (!best || std::abs(w.ymin - near) < std::abs(best->ymin - near))) best = &w;
    return best;
  };
  // Searching from height 0 gives the topmost A1, and its height then picks out the other cells of
  // the same row.
  const word* mark = first("A1", 0);
  ASSERT_NE(mark, nullptr);
  const double top = mark->ymin;
  // Ten columns to the inch and 72 points to the inch make 7.2 points a column.
  auto column = [](double points) { return points / 7.2; };
  const word* qty = first("10", top);
  const word* size = first("#5", top);
  const word* length = first("20-00", top);
  // Ten #5 bars of 20 feet at 1.043 pounds a foot weigh 208.6 pounds, printed as 209.
  const word* weight = first("209", top);
  for (const word* w : {qty, size, length, weight}) ASSERT_NE(w, nullptr);
  // The edges compared follow the alignment in the column table for style 2: right edges for
  // quantity, length and weight, left edges for size and mark.
  EXPECT_NEAR(column(qty->xmax), 3.75, 0.15);
  EXPECT_NEAR(column(size->xmin), 5, 0.15);
  // The length keeps the blank of its quarter digit, so the inches of every row line up: the
  // text with that blank ends at the column.
  EXPECT_NEAR(column(length->xmax + textwidthpoints("Arial", 7.2, false, false, " ")), 16, 0.15);
  EXPECT_NEAR(column(mark->xmin), 17, 0.15);
  EXPECT_NEAR(column(weight->xmax), 75, 0.15);
  // Row 15 is 1.875 inches down; the text's line starts there.
  for (const word* w : {qty, size, length, mark, weight}) EXPECT_NEAR(w->ymin, top, 0.5);
  EXPECT_NEAR(top / 72, 1.875, 0.06);
  const word* next = first("A3", top + 18);
  ASSERT_NE(next, nullptr);
  // Row 15 at 1.875 inches makes a row an eighth of an inch, or 9 points, so two rows are 18
  // points.
  EXPECT_NEAR(next->ymin - top, 18, 0.5);  // two rows lower
}

}  // namespace

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QKeyEvent>

#include "printing/barlist/ui/frmzBLinputs.h"
#include "printing/dialogcheck.h"

namespace {

using namespace printing;

// Sends the text as single key presses, so the field handles each character as typed input, which
// setting its text from code would not do. sendEvent returns only after the widget has dealt with
// the key, so the result can be checked at once.
void type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
  }
}

// The dialog as a person uses it: type a style, see the option follow, press Okay; the run
// then prints the bar list with those choices.
TEST_F(barlisttest, choicesdialogscreenendtoend) {
  settings::gs.parmsline37 = 7;
  settings::gs.parmsline28 = 1;
  installbarlistdialog();
  // This replaces whatever hook is in place with one that opens the real form but runs no dialog
  // loop: the test itself presses the keys and buttons, then hands control back to the run.
  barlisthooks.choicesdialog = [](blinputsbox& box) {
    frmzBLinputs dialog(box);
    dialog.show();
    EXPECT_TRUE(dialog.txtBarlistsequencenumber->isVisible());
    EXPECT_EQ(dialog.txtBarlistsequencenumber->text().toStdString(), " 7");
    EXPECT_TRUE(dialog.optStandardbarlist->isChecked());
    // The old text is selected first, so that the typed digit replaces it and is not added to it.
    dialog.txtBarliststyle->selectAll();
    type(dialog.txtBarliststyle, "7");
    EXPECT_TRUE(dialog.optLandscapebarlist->isChecked());
    dialog.txtBarliststyle->selectAll();
    type(dialog.txtBarliststyle, "2");
    EXPECT_TRUE(dialog.optStandardbarlist->isChecked());
    // Laid out by its controls: nothing cut at the default font, well inside a small screen.
    EXPECT_EQ(dialogcheck::clipped(dialog), "");
    EXPECT_LT(dialog.width(), 900);
    EXPECT_LT(dialog.height(), 600);
    // A picture of the dialog is saved only when the environment names a folder for it; the test's
    // outcome does not depend on it.
    if (const char* dir = std::getenv("TRILK_SCREENSHOTS"))
      dialog.grab().save(QString(dir) + "/frmzBLinputs.png");
    dialog.cmdOkay->click();
  };
  dialogs->allowunscripted();
  auto lines = fixturelines();
  run(lines);
  // The 2 typed last must reach the options; the setting started at 1 and 7 was typed in between.
  EXPECT_EQ(bls.options.barliststyle, 2);
  ASSERT_FALSE(lastdocument.pages.empty());
  EXPECT_NE(lastdocument.textdump().find("A1"), std::string::npos);
  EXPECT_NE(lastdocument.textdump().find("Bar List No: 7"), std::string::npos);
  // Two numbered pages: the list and its totals page.
  EXPECT_EQ(settings::gs.parmsline37, 9);
}

}  // namespace
