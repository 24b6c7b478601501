// The site heading layouts of the bar list (style 5 and its job-information box, variant 101,
// page of pages, style 3), the heading items and the release colours.
#include "printing/barlist/headings.h"

#include <gtest/gtest.h>

#include "lines/linekinds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <fstream>
#include <sstream>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/materials.h"
#include "printing/barlist/barlistbody.h"
#include "printing/barlist/choices.h"
#include "printing/barlist/colours.h"
#include "printing/barlist/headingitems.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/shiplayout.h"
#include "printing/ui/FVSP.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/testpictures.h"
#include "printing/headlessprint.h"
#include "printing/pdfread.h"

namespace {

using namespace printing;

// A text of a page with its ends in columns (tenths of an inch) and its row (eighths).
struct placed {
  std::string text;
  // The x and y of a page item are in inches, so x 1.5 and y 0.7 become column 15 and row 5.6. The
  // expected positions in the tests are written in these units.
  double left, right, row, points;
  std::int32_t color;
};
// Keeps the order in which the texts were printed. A page stores only where a text starts, so its
// right end is worked out from the measured width in the item's own font, size and weight; that
// lets the tests check right-aligned labels.
std::vector<placed> placedtexts(const page& p) {
  std::vector<placed> out;
  for (const textitem& t : p.texts) {
    // The width comes in points, 72 to the inch. A text 36 points wide that starts at x 1 is 0.5
    // inch wide and runs from column 10 to column 15.
    const double w = textwidthpoints(t.fontname, t.points, t.bold, t.italic, t.text) / 72;
    out.push_back({t.text, t.x * 10, (t.x + w) * 10, t.y * 8, t.points, t.color});
  }
  return out;
}
// Matches the whole text exactly, trailing blanks included, and returns the first match in
// printing order, or null. The pointer leads into the caller's vector, so it must not be used once
// that vector is reassigned; a temporary vector will do only where the result is used within the
// same expression.
const placed* findtext(const std::vector<placed>& texts, const std::string& what) {
  for (const placed& p : texts)
    if (p.text == what) return &p;
  return nullptr;
}
// A rectangle's corners in columns and rows.
struct rect {
  double left, top, right, bottom;
};
// Keeps drawing order and drops other kinds of shape, so the number of entries can be compared
// directly with the number of boxes a heading should draw.
std::vector<rect> rectangles(const page& p) {
  std::vector<rect> out;
  for (const shapeitem& s : p.shapes)
    if (s.kind == shapeitem::rectangle) out.push_back({s.x1 * 10, s.y1 * 8, s.x2 * 10, s.y2 * 8});
  return out;
}

// Local date as MM-DD-YYYY, the form the Date cell of variant 101 is compared with. The month
// counts from 0 and the year from 1900, so month 2, day 5 and year 124 give 03-05-2024.
std::string todaydashes() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

// Common ground for the heading tests. The headings read their values from the globals
// settings::gs, store::stg and bls, so SetUp fills these with one known job and release, and each
// test then changes just the fields it is about. The sample values differ from one another so that
// a text found on the page can be traced to its field.
class headingstest : public ::testing::Test {
 protected:
  // Built before SetUp runs and kept until after TearDown, so bar list files and logos that a test
  // writes stay in place for all of its layouts.
  testsupport::tempdrive drive;
  testsupport::scripteddialogs dialogs;

  void SetUp() override {
    testsupport::qtapp();
    // The choices dialog answers Okay with the choices as they stand.
    barlisthooks.choicesdialog = [](blinputsbox& b) { b.okay(); };
    colourtable.clear();
    // The value of a setup line follows 40 characters of caption space, here left blank.
    settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
    settings::gs.parmslines[37] = std::string(40, ' ') + " 0";
    settings::gs.isimperiallengths = -1;
    settings::gs.companylines[3] = {"", "ACME REBAR", "1 MILL ROAD", "STEELTOWN", "555-0100",
                                    "Fax 555-0101 ! note"};
    store::jobrecord& job = store::stg.curjob;
    // Selects companylines[3] above, and is also the 3 in the logo file names LOGO3.BMP and
    // CO3.BMP.
    job.companyindex = 3;
    job.jobnumber = "J100";
    job.jobname = "BRIDGE";
    job.customer = "BUILDCO";
    job.location1 = "MAIN ST";
    job.citystzip = "TOWN ST 12345";
    job.dot = "DOT7";
    job.idno = "ID8";
    job.inspectedby = "INSPECTOR";
    job.contact = "PAT";
    job.phoneno = "555-1234";
    job.loadcolor = "RED";
    store::releaserecord& rel = store::stg.currelease;
    // Job number, dash, release. Some layouts print it whole and others only the part after the
    // dash, R1.
    rel.releasenumber = "J100-R1";
    rel.orderno = "ORD5";
    rel.datetagged = "3/1/2024";
    rel.dateordered = "2/1/2024";
    // One-digit month and day on purpose: the job-information box must print this as 01/05/09,
    // while the page-of-pages heading prints it unchanged.
    rel.datetodeliver = "1/5/2009";
    rel.datetofab = "12/31/1998";
    rel.relsymbol = "S";
    rel.relcolor = "BLUE";
    rel.inputby = "ABC";
    // Together with the grade this gives the text "BLACK GR60" in style 5 and in the page-of-pages
    // heading.
    rel.matcode = "B";
    rel.grade = "60";
    rel.dwgno = "D7";
    rel.revision = "2";
    bls.work.releasetext = "J100-R1";
    bls.work.materialusage = "WALLS";
    // Positions matter here: 3 is the job number, 4 the release, 5 the customer, 6 the job name, 7
    // the usage, 8 the drawing number, 11 the material code and 12 the grade. The page-of-pages
    // test blanks entry 8 to lose the drawing number.
    bls.work.arguments = {"", "", "", "J100", "J100-R1", "BUILDCO", "BRIDGE", "WALLS", "D7",
                     "", "", "B", "60"};
    bls.work.sectiontitle = "**** BAR SCHEDULE ****";
    testsupport::headlessprinting();
  }
  void TearDown() override {
    colourtable.clear();
  }
  // The whole style is moved right by 2.5 columns. The tests state columns without the shift and
  // add it when comparing, so a label ending at 30 is looked for at 32.5.
  void style5() {
    settings::gs.parmsline28 = 5;
    bls.style5leftshift = 2.5;
  }
  // Lays out one heading as a document of its own and returns its first page; at(0) throws if no
  // page came out. The result refers into lastdocument, so read it before laying out the next
  // document.
  template <class F>
  const page& laidout(F step) {
    VSPrinter& v = vsprinter();
    v.startdoc();
    step();
    v.enddoc();
    return lastdocument.pages.at(0);
  }
};

// --- style 5 ---

TEST_F(headingstest, style5fieldblockbyfirm) {
  style5();
  struct expect {
    std::string text;
    double column;  // where the text ends (right) or starts (left), before the style's shift
    bool rightend;
    double line;
  };
  struct firm {
    flag orlaviste;
    std::vector<expect> texts;
  } firms[] = {
      {0,
       {{"Contractor:", 30, true, 1}, {"BUILDCO", 31, false, 1}, {"Order No.:", 68, true, 1},
        {"ORD5", 75, true, 1}, {"Release No.:", 68, true, 2}, {"J100-R1", 75, true, 2},
        {"Release Date:", 68, true, 3}, {"3/1/2024", 75, true, 3}, {"Material For:", 30, true, 4},
        {"WALLS", 31, false, 4}, {"Contract No.:", 68, true, 4}, {"J100", 75, true, 4},
        {"Material:", 30, true, 5}, {"BLACK GR60", 31, false, 5}, {"Drawing No.:", 68, true, 5},
        {"D7", 75, true, 5}, {"ACME REBAR", 0, false, 1}, {"Fax 555-0101 ", 0, false, 5}}},
      {-1,
       {{"Contract No.:", 68, true, 1}, {"J100", 75, true, 1}, {"R1", 75, true, 2},
        {"TOWN ST 12345", 31, false, 4}, {"Drawing No.:", 68, true, 4},
        {"Material For:", 30, true, 5}, {"Material:", 68, true, 5},
        {"BLACK GR60", 68, false, 5}}},
  };
  for (const firm& f : firms) {
    settings::gs.iscustomerorlaviste = f.orlaviste;
    const auto t = placedtexts(laidout(printstyle5heading));
    for (const expect& e : f.texts) {
      const placed* p = findtext(t, e.text);
      ASSERT_NE(p, nullptr) << e.text << " orlaviste " << f.orlaviste;
      EXPECT_NEAR(e.rightend ? p->right : p->left, e.column + 2.5, 0.01) << e.text;
      EXPECT_NEAR(p->row, 1.4 * e.line, 0.001) << e.text;
    }
    // Orlaviste's city line has no label; nobody else prints one on line 4 at the left.
    const bool citylabel = std::any_of(t.begin(), t.end(), [](const placed& p) {
      return std::abs(p.row - 5.6) < 0.01 && std::abs(p.right - 32.5) < 0.01;
    });
    EXPECT_EQ(citylabel, !f.orlaviste);
  }
  // The heading prints no page title.
  settings::gs.iscustomerorlaviste = 0;
  // SetUp gave the section a title, so its absence comes from the heading and not from a blank
  // value.
  EXPECT_EQ(findtext(placedtexts(laidout(printstyle5heading)), "**** BAR SCHEDULE ****"), nullptr);
}

// Values are right-aligned at column 75, so a long release number grows leftwards into its label.
// Seven and nine characters leave the labels ending at 68; the eleven of J100-R12345 move the
// whole right-hand label column to 66, not just its own label.
TEST_F(headingstest, style5longreleasenumbermovesrightlabels) {
  style5();
  struct row {
    std::string release;
    double labelend;
  } cases[] = {{"J100-R1", 68}, {"123456789", 68}, {"J100-R12345", 66}};
  for (const row& c : cases) {
    store::stg.currelease.releasenumber = c.release;
    const auto t = placedtexts(laidout(printstyle5heading));
    for (const char* label : {"Order No.:", "Release No.:", "Release Date:", "Drawing No.:"}) {
      const placed* p = findtext(t, label);
      ASSERT_NE(p, nullptr) << label;
      EXPECT_NEAR(p->right, c.labelend + 2.5, 0.01) << c.release << " " << label;
    }
    const placed* value = findtext(t, c.release);
    ASSERT_NE(value, nullptr);
    // The value's right end stays at 75 plus the shift of 2.5, whatever its length.
    EXPECT_NEAR(value->right, 77.5, 0.01);
  }
}

TEST_F(headingstest, style5logoscaledwhenwide) {
  settings::gs.parmsline28 = 5;
  bls.style5leftshift = 0;
  // The asterisk stands for the company number, so company 3 uses LOGO3.BMP.
  settings::gs.parmsline194 = "C:\\LOGO*.BMP";
  drive.write("C:\\LOGO3.BMP", testpictures::bmpfile(4, 2));
  // Sizes are in inches. A logo 2.7 wide is drawn as it is; wider ones shrink to three quarters in
  // both directions, which keeps their proportions: 2.8 by 1.2 becomes 2.1 by 0.9.
  struct row {
    double width, height, drawnwidth, drawnheight;
  } cases[] = {{2.7, 1.0, 2.7, 1.0}, {2.8, 1.2, 2.1, 0.9}, {3.5, 1.0, 2.625, 0.75}};
  for (const row& c : cases) {
    settings::gs.parmsline195 = c.width;
    settings::gs.parmsline196 = c.height;
    const page& p = laidout(printstyle5heading);
    ASSERT_EQ(p.pictures.size(), 1u) << c.width;
    EXPECT_NEAR(p.pictures[0].width, c.drawnwidth, 1e-9);
    EXPECT_NEAR(p.pictures[0].height, c.drawnheight, 1e-9);
    EXPECT_NEAR(p.pictures[0].x, 0, 1e-9);
    EXPECT_NEAR(p.pictures[0].y, 0.1, 1e-9);
    // The logo takes the company lines' place.
    EXPECT_EQ(findtext(placedtexts(p), "ACME REBAR"), nullptr);
  }
  // With the style's shift the logo moves right by it, and the limit narrows by it.
  bls.style5leftshift = 2.5;
  // Without the shift 2.6 would fit, being under 2.7. The shift of 2.5 columns takes 0.25 inch
  // from the room, so the logo is now reduced to 2.6 * 0.75 = 1.95.
  settings::gs.parmsline195 = 2.6;
  const page& p = laidout(printstyle5heading);
  ASSERT_EQ(p.pictures.size(), 1u);
  EXPECT_NEAR(p.pictures[0].x, 0.25, 1e-9);
  EXPECT_NEAR(p.pictures[0].width, 1.95, 1e-9);
}

TEST_F(headingstest, style5tavishlabourandtrambolixcodes) {
  style5();
  settings::gs.iscustomertavish = -1;
  // Entry 0 of the bar lines is a placeholder and real lines start at 1, so the threaded line must
  // not land in entry 0. The labour text below is likewise gathered from 1 to size - 1.
  if (bls.work.lines.empty()) bls.work.lines.assign(1, store::barline{});
  store::barline threaded;
  threaded.szgr = "5";
  threaded.lab = "T";
  bls.work.lines.push_back(threaded);
  const std::string labourtext =
      lines::laborcodestext(bls.work.lines, 1, static_cast<std::int32_t>(bls.work.lines.size()) - 1);
  // rfind with position 0 can match only at the start, so this tests the beginning of the text.
  // Should the gathering of labour codes fail, it shows here and not as a missing text on the
  // page.
  ASSERT_EQ(labourtext.rfind("THREADING/LABOR:  T", 0), 0u) << labourtext;
  auto t = placedtexts(laidout(printstyle5heading));
  const placed* mark = findtext(t, "*** CUT SHEET ***");
  ASSERT_NE(mark, nullptr);
  EXPECT_NEAR(mark->right, 40.5, 0.01);
  const placed* labour = findtext(t, labourtext);
  ASSERT_NE(labour, nullptr);
  EXPECT_NEAR(labour->row, 9.8, 0.001);
  // The totals pages come after the last bar line and carry no title: the labour line moves up.
  bls.work.sectiontitle.clear();
  // Reassigning t ends the use of mark and labour, so the labour line is looked up again. It rises
  // from row 9.8, seven steps of 1.4, to row 9.1, six and a half steps.
  t = placedtexts(laidout(printstyle5heading));
  EXPECT_NEAR(findtext(t, labourtext)->row, 9.1, 0.001);

  // Trambolix: the release's colours from its bar list file, in large type and in colour.
  settings::gs.iscustomertavish = 0;
  settings::gs.iscustomertrambolix = -1;
  settings::gs.parmsline587 = -1;
  // The colours are put in a copy of the release and written only to the file. The current release
  // does not have them, so finding them on the page proves that the heading read the file.
  store::releaserecord rel = store::stg.currelease;
  // Fixed columns: a one-character code, a name of six, a blank, then the second code and name.
  // This gives code 0 with Black and code 2 with Red.
  rel.note[9] = "0Black  2Red   ";
  ASSERT_TRUE(store::writebarlistfile(store::barlistfullpath("J100-R1"), {store::barline{}}));
  ASSERT_TRUE(store::writebarlistheader(store::barlistfullpath("J100-R1"), store::stg.curjob, rel));
  t = placedtexts(laidout(printstyle5heading));
  const placed* first = findtext(t, "0");
  const placed* second = findtext(t, "2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->points, 48);
  EXPECT_NEAR(first->left, 48, 0.01);
  EXPECT_NEAR(second->left, 53, 0.01);
  // The factor 0.8 turns tenths of an inch into rows of an eighth: 8.8 tenths is row 7.04.
  EXPECT_NEAR(first->row, 8.8 * 0.8, 0.001);
  EXPECT_EQ(first->color, materials::colorrgbblackoption("Black"));
  EXPECT_EQ(second->color, materials::colorrgbblackoption("Red"));
  // Guards the comparison above, which would prove little if Red also came out as 0.
  EXPECT_NE(second->color, 0);
  // The heading itself had to build the table, since SetUp left it empty. Row 0 is unused and rows
  // 1 to 30 hold releases.
  ASSERT_GE(colourtable.size(), 31u);
  EXPECT_EQ(colourtable[1][1], "J100-R1");
}

// The box holds three lines, 1.333 rows apart, from row 13 down. A value starts one column after
// its label's end: D.O.T.: ends at 11 + 2.5 = 13.5 and DOT7 starts at 14.5. Customer 10 gets other
// fields in some of the same places, such as Fab Date: where the others have Delivery Date:.
TEST_F(headingstest, jobinfoboxfieldsbycustomer) {
  style5();
  struct field {
    std::string label, value;
    double labelend, row;  // row offset from bls.printtoprow
  };
  struct customer {
    std::int16_t number;
    std::vector<field> fields;
  } cases[] = {
      {0,
       {{"D.O.T.:", "DOT7", 11, 0}, {"D.O.T. ID#:", "ID8", 11, 1.333},
        {"Delivery Date:", "01/05/09", 11, 2.666}, {"Inspector:", "INSPECTOR", 30, 0},
        {"Contact:", "PAT", 30, 1.333}, {"Phone:", "555-1234", 30, 2.666},
        {"Input By:", "ABC", 61, 0}, {"Detailer:", "DETAILER NAME IS", 61, 1.333}}},
      {10,
       {{"Fab Date:", "12/31/98", 11, 2.666}, {"Load Color:", "RED", 30, 0},
        {"Release Symbol:", "S", 30, 1.333}, {"Release Color:", "BLUE", 30, 2.666}}},
  };
  // Longer than its place: only the first 16 characters, "DETAILER NAME IS", are printed.
  settings::gs.parmsline45 = "DETAILER NAME IS LONG";
  for (const customer& c : cases) {
    settings::gs.customernumber = c.number;
    const auto t = placedtexts(laidout(printstyle5jobinfobox));
    for (const field& f : c.fields) {
      const placed* l = findtext(t, f.label);
      const placed* v = findtext(t, f.value);
      ASSERT_NE(l, nullptr) << f.label;
      ASSERT_NE(v, nullptr) << f.value;
      EXPECT_NEAR(l->right, f.labelend + 2.5, 0.01) << f.label;
      EXPECT_NEAR(v->left, f.labelend + 3.5, 0.01) << f.value;
      EXPECT_NEAR(l->row, 13 + f.row, 1e-9) << f.label;
      EXPECT_NEAR(v->row, l->row, 1e-9);
    }
  }
  // A label of its own for the D.O.T. field.
  settings::gs.parmsline87 = "PERMIT";
  const auto t = placedtexts(laidout(printstyle5jobinfobox));
  EXPECT_NE(findtext(t, "PERMIT:"), nullptr);
  EXPECT_NE(findtext(t, "PERMIT ID#:"), nullptr);
}

TEST_F(headingstest, jobinfoboxfirstpageoreverypageandsamecolumns) {
  style5();
  // Goes through printpageheading and not the box's own function, because the choice of whether a
  // page gets a box is what is tested. A page count of 0 stands for the first page.
  auto boxes = [this](std::int16_t pagecount) {
    bls.printpagecount = pagecount;
    return rectangles(laidout(printpageheading));
  };
  struct row {
    flag vt;
    std::int16_t pagecount;
    double shippingoffset;
    bool box;
  } cases[] = {{0, 0, 0, true}, {0, 1, 0, false}, {-1, 1, 0, true}, {-1, 4, 0, true},
               {0, 0, 3, true}};
  for (const row& c : cases) {
    settings::gs.iscustomervt = c.vt;
    bls.printleftoffset = c.shippingoffset;  // a shipping list printed earlier in the session
    const auto r = boxes(c.pagecount);
    ASSERT_EQ(r.size(), c.box ? 1u : 0u) << c.vt << " page " << c.pagecount;
    if (!c.box) continue;
    // Columns 0 to 76 plus the shift of 2.5. The frame starts half a row above the first text row,
    // 13. The offset left by a shipping list must neither move the box nor be changed by it, as
    // the last check in the loop shows.
    EXPECT_NEAR(r[0].left, 2.5, 1e-9);
    EXPECT_NEAR(r[0].right, 78.5, 1e-9);
    EXPECT_NEAR(r[0].top, 12.5, 1e-9);
    EXPECT_NEAR(r[0].bottom, 17.5, 1e-9);
    EXPECT_EQ(bls.printleftoffset, c.shippingoffset);
  }
}

TEST_F(headingstest, jobinfoboxtakesheadingitems) {
  style5();
  settings::settingsglobals& g = settings::gs;
  // Switches on the heading items. Item 1 takes the place of the D.O.T. field, its code R12 giving
  // the order number ORD5; item 2 takes the place of D.O.T. ID#:, and having a blank caption it
  // prints J100 without a label.
  g.parmsline101 = -1;
  g.extraheadingcaptions[1] = "Mill";
  g.extraheadingfields[1] = "R12";
  g.extraheadingcaptions[2] = "";
  g.extraheadingfields[2] = "J1";
  const auto t = placedtexts(laidout(printstyle5jobinfobox));
  const placed* label = findtext(t, "Mill:");
  ASSERT_NE(label, nullptr);
  EXPECT_NEAR(label->right, 13.5, 0.01);
  EXPECT_NE(findtext(t, "ORD5"), nullptr);
  EXPECT_EQ(findtext(t, "D.O.T.:"), nullptr);
  EXPECT_EQ(findtext(t, "D.O.T. ID#:"), nullptr);
  EXPECT_NE(findtext(t, "J100"), nullptr);
}

// --- the date rule ---

TEST(shortyeardate, fourdigityearsonly) {
  // A date with a four-digit year becomes MM/DD/YY with zeros filled in, also when written year
  // first. Two-digit years stay as typed, 1/5/09 without zeros, and so does text that is no date,
  // even if it contains a year as in ASAP 2009.
  struct row {
    std::string text, printed;
  } cases[] = {{"1/5/2009", "01/05/09"},   {"01/05/2012", "01/05/12"}, {"12/31/1998", "12/31/98"},
               {"2/20/2001", "02/20/01"},  {"2009-01-05", "01/05/09"}, {"1/5/09", "1/5/09"},
               {"12/20/01", "12/20/01"},   {"RUSH", "RUSH"},           {"", ""},
               {"ASAP 2009", "ASAP 2009"}};
  for (const row& c : cases) EXPECT_EQ(shortyeardate(c.text), c.printed) << c.text;
}

// --- variant 101 ---

TEST_F(headingstest, variant101cutsheetcells) {
  settings::gs.parmsline28 = 2;
  bls.variant101layout = -1;
  // Epoxy shows in one of two ways. A release of material code E gets the EPOXY mark and a plain
  // grade; a release of another material with some epoxy lines gets no mark but "60 & EPOXY" in
  // the material cell.
  struct row {
    std::string releasetext, matcode;
    flag epoxylines;
    std::string releasecell, material;
    bool mark;
  } cases[] = {
      {"J100-R1", "B", 0, "R1  /", "60", false},
      {"COM", "B", 0, "co/", "60", false},
      {"J100-R1", "E", -1, "R1  /", "60", true},
      {"J100-R1", "B", -1, "R1  /", "60 & EPOXY", false},
  };
  for (const row& c : cases) {
    bls.work.releasetext = c.releasetext;
    store::stg.currelease.matcode = c.matcode;
    bls.work.epoxypresent = c.epoxylines;
    const page& p = laidout(printvariant101heading);
    const auto t = placedtexts(p);
    std::vector<std::string> texts;
    // Trailing blanks and NULs are taken off first, so the comparison depends on a cell's words
    // and not on its padding.
    for (const placed& x : t) texts.push_back(core::trimrightnulsandblanks(x.text));
    auto has = [&texts](const std::string& s) {
      return std::find(texts.begin(), texts.end(), s) != texts.end();
    };
    EXPECT_TRUE(has(c.releasecell)) << c.releasetext;
    EXPECT_TRUE(has(c.material)) << c.matcode;
    EXPECT_EQ(has("EPOXY"), c.mark) << c.matcode;
    // Four one-row boxes from column 0 to 76 on rows 7, 9, 11 and 13.
    const auto r = rectangles(p);
    ASSERT_EQ(r.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(r[k].left, 0, 1e-9);
      EXPECT_NEAR(r[k].right, 76, 1e-9);
      // Each box starts half a row above its text row: 6.5, 8.5, 10.5 and 12.5.
      EXPECT_NEAR(r[k].top, 7 + 2.0 * static_cast<double>(k) - 0.5, 1e-9);
    }
  }
  const auto t = placedtexts(laidout(printvariant101heading));
  const struct {
    std::string text;
    double column;
    bool rightend;
    double row;
  } cells[] = {{"Contractor:", 10, true, 7},     {"BUILDCO", 11, false, 7},
               {"Rel. # / Sheet #:", 65, true, 7}, {"Project No.:", 10, true, 9},
               {"J100", 11, false, 9},            {"Refer to Drawing:", 65, true, 9},
               {"D7", 66, false, 9},              {"Detailer:", 35, true, 11},
               {"ABC", 36, false, 11},            {"Revision:", 65, true, 11},
               {"Date:", 35, true, 13},           {todaydashes(), 36, false, 13},
               {"Material(Mpa):", 65, true, 13},  {"Location:", 10, true, 13}};
  for (const auto& c : cells) {
    const placed* p = findtext(t, c.text);
    ASSERT_NE(p, nullptr) << c.text;
    EXPECT_NEAR(c.rightend ? p->right : p->left, c.column, 0.01) << c.text;
    EXPECT_NEAR(p->row, c.row, 1e-9) << c.text;
  }
  // The firm's name and its telephone lines, taken from the company heading's lines 4 and 5.
  const placed* name = findtext(t, "Orvenhal Reinforcing Steel Co. Ltd.");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->points, 22);
  const placed* tel = findtext(t, "Tel. & Fax 555-0100");
  ASSERT_NE(tel, nullptr);
  EXPECT_NEAR(tel->left, 19, 1e-9);
  EXPECT_NEAR(tel->row, 4.58 * 0.8, 1e-9);
  // Here the second telephone text has no trailing blank, unlike the same company line in style 5;
  // findtext would tell the two apart.
  const placed* second = findtext(t, "Fax 555-0101");
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->left, 52.3, 1e-9);
  EXPECT_EQ(second->points, 12);
  const placed* usage = findtext(t, "WALLS");
  ASSERT_NE(usage, nullptr);
  EXPECT_EQ(usage->points, 18);
  EXPECT_NEAR(usage->row, 19 * 0.8, 1e-9);
}

TEST_F(headingstest, variant101logofallsbacktodefault) {
  settings::gs.parmsline28 = 2;
  bls.variant101layout = -1;
  settings::settingsglobals& g = settings::gs;
  g.logofile = "C:\\LOGOS\\CO*.BMP";
  // Despite their names these two act as the picture's width and height in inches: once a logo is
  // found they become 1.6 and 1.0, the size at which it is drawn.
  g.logoleft = 0.75;
  g.logotop = 0.75;
  // Neither the firm's logo nor the default: no picture, the sizes stay.
  EXPECT_TRUE(laidout(printvariant101heading).pictures.empty());
  EXPECT_EQ(g.logoleft, 0.75);
  EXPECT_EQ(g.logotop, 0.75);
  EXPECT_EQ(g.logofile, "c:\\trilk97\\system\\misc\\ourlogo.wmf");
  // The company's own picture, by its number's digits.
  g.logofile = "C:\\LOGOS\\CO*.BMP";
  drive.write("C:\\LOGOS\\CO3.BMP", testpictures::bmpfile(4, 2));
  const page& p = laidout(printvariant101heading);
  ASSERT_EQ(p.pictures.size(), 1u);
  EXPECT_NEAR(p.pictures[0].width, 1.6, 1e-9);
  EXPECT_NEAR(p.pictures[0].height, 1.0, 1e-9);
  EXPECT_EQ(g.logoleft, 1.6);
  EXPECT_EQ(g.logotop, 1.0);
  // A company number never becomes more than its digits in the name.
  store::stg.curjob.companyindex = -3;
  EXPECT_EQ(companylogofile("C:\\LOGOS\\CO*.BMP"), "C:\\LOGOS\\CO3.BMP");
}

// --- page of pages ---

TEST_F(headingstest, pageofpagescompanystepandjobtext) {
  settings::gs.parmsline28 = 1;
  bls.pageofpagesmode = -1;
  settings::gs.iscustomerfelzor = -1;
  // A page of 72 rows is raised to 76, while 76 and 102 stay as they are.
  struct row {
    std::int16_t rows, after;
  } cases[] = {{72, 76}, {102, 102}, {76, 76}};
  for (const row& c : cases) {
    bls.work.pagerows = c.rows;
    pageofpagescompanysetup();
    EXPECT_EQ(bls.work.pagerows, c.after) << c.rows;
  }
  EXPECT_EQ(bls.companylines[1], "ACME REBAR");
  EXPECT_EQ(bls.companylines[5], "Fax 555-0101 ");

  auto t = placedtexts(laidout(printpageofpagesheading));
  const placed* felzor = findtext(t, "Job#: J100    Rel#: J100-R1");
  ASSERT_NE(felzor, nullptr);
  EXPECT_NEAR(felzor->right, 75, 0.01);
  EXPECT_NEAR(felzor->row, 4.2, 1e-9);

  settings::gs.iscustomerfelzor = 0;
  // Planterox prints the release number after Job#: where others print the job number.
  struct firm {
    flag planterox;
    std::string jobtext;
  } firms[] = {{0, "Job#: J100"}, {-1, "Job#: J100-R1"}};
  for (const firm& f : firms) {
    bls.isplanteroxrun = f.planterox;
    t = placedtexts(laidout(printpageofpagesheading));
    const placed* job = findtext(t, f.jobtext);
    ASSERT_NE(job, nullptr) << f.jobtext;
    EXPECT_NEAR(job->right, 75, 0.01);
    EXPECT_NEAR(job->row, 5.04 * 0.8, 1e-9);
    EXPECT_EQ(job->points, 14);
  }
  bls.isplanteroxrun = 0;
  const struct {
    std::string text;
    double column;
    bool rightend;
    double row;
  } items[] = {{"ACME REBAR", 40, false, 0.4},       {"BUILDCO", 0, false, 3.08 * 0.8},
               {"**** BAR SCHEDULE ****", 30, false, 10}, {"BRIDGE", 0, false, 4.2},
               {"MAIN ST", 0, false, 5.6},           {"TOWN ST 12345", 0, false, 7},
               {"WALLS", 0, false, 8.4},             {"Drawing#: D7", 75, true, 7.14 * 0.8},
               {"Material: BLACK GR60", 75, true, 7.7}, {"DELIVERY DATE: 1/5/2009", 30, false, 5.6},
               {"Complete: ABC", 30, false, 8.4}};
  for (const auto& i : items) {
    const placed* p = findtext(t, i.text);
    ASSERT_NE(p, nullptr) << i.text;
    // The company name is centred on column 40, so its midpoint is compared and not one of its
    // ends.
    if (i.text == "ACME REBAR") EXPECT_NEAR((p->left + p->right) / 2, 40, 0.01);
    else EXPECT_NEAR(i.rightend ? p->right : p->left, i.column, 0.01) << i.text;
    EXPECT_NEAR(p->row, i.row, 1e-9) << i.text;
  }
  EXPECT_EQ(findtext(t, "FAB INFO: "), nullptr);

  // A blank drawing number leaves its text out; blank location lines leave their rows empty.
  bls.work.arguments[8] = "";
  store::stg.curjob.location1 = "";
  t = placedtexts(laidout(printpageofpagesheading));
  EXPECT_TRUE(std::none_of(t.begin(), t.end(), [](const placed& p) {
    return core::left(p.text, 9) == "Drawing#:";
  }));
  // Still at the rows they had with MAIN ST present: the blank line at row 5.6 is not closed up.
  EXPECT_NEAR(findtext(t, "WALLS")->row, 8.4, 1e-9);
  EXPECT_NEAR(findtext(t, "TOWN ST 12345")->row, 7, 1e-9);

  // The counting run shows nothing.
  bls.ispagecountingrun = -1;
  // The page must still exist, since laidout takes page 0, but nothing may be on it.
  const page& counting = laidout(printpageofpagesheading);
  EXPECT_TRUE(counting.texts.empty());
  EXPECT_TRUE(counting.pictures.empty());
}

// --- style 3 ---

TEST_F(headingstest, style3valuesonsixthinchlines) {
  settings::gs.parmsline28 = 3;
  store::stg.currelease.dateordered = "2/1/2024";
  // Differs from the WALLS in bls.work, which shows that this style takes the usage from the
  // release record.
  store::stg.currelease.materialusage = "FOOTINGS";
  const auto t = placedtexts(laidout(printpageheading));
  const struct {
    std::string text;
    double column, row;
  } items[] = {{"J100", 46, 4},          {"J100-R1 ", 62, 4},   {"BRIDGE", 46, 20.0 / 3},
               {"BUILDCO", 46, 28.0 / 3}, {"ABC", 74, 28.0 / 3}, {"2/1/2024", 1, 12},
               {"60", 14, 12},           {"1/5/2009", 23, 12},  {"D7", 38, 12},
               {"FOOTINGS", 50, 12}};
  // An equal count means that the values are all that is printed, with no labels or title around
  // them.
  ASSERT_EQ(t.size(), std::size(items));
  for (const auto& i : items) {
    const placed* p = findtext(t, i.text);
    ASSERT_NE(p, nullptr) << i.text;
    EXPECT_NEAR(p->left, i.column, 1e-9) << i.text;
    EXPECT_NEAR(p->row, i.row, 1e-9) << i.text;
  }
}

// --- the whole printout in style 5, read back from a PDF ---

using word = pdfread::word;
// The words of every page, points from the page's origin as printed.
std::vector<std::vector<word>> pdfwords(const std::string& pdf, const document& doc) {
  return pdfread::pagewords(pdf, doc);
}
using pdfread::findword;

TEST_F(headingstest, style5printoutpdf) {
  dialogs->allowunscripted();
  settings::gs.parmsline28 = 5;
  // Entry 0 is the placeholder again; the 40 bars after it are enough to fill more than one page.
  std::vector<store::barline> lines(1);
  for (int i = 1; i <= 40; ++i) {
    store::barline l;
    l.qty = 2;
    l.szgr = "5";
    l.taglen = 480;
    l.mark = "M" + std::to_string(i);
    lines.push_back(l);
  }
  materials::mg.materials[1].category = "R";
  materials::mg.materials[1].mat6 = "5";
  materials::mg.materials[1].lbsperunit = 1.043;
  // Called after the table entry is filled in, so that the count takes it in.
  materials::setmaterialcount();
  std::array<std::string, 11> notes{};
  printbarlist(lines, "", "J100", "J100-R1", "BUILDCO", "BRIDGE", "WALLS", "D7", "", "", "B", "60",
               notes, -1, 0, store::stg.curjob, store::stg.currelease);
  ASSERT_GE(lastdocument.pages.size(), 2u);
  const std::string pdf = drive.root() + "/style5.pdf";
  ASSERT_TRUE(savepdf(lastdocument, pdf));
  const auto pages = pdfwords(pdf, lastdocument);
  ASSERT_GE(pages.size(), 2u);
  // Every page carries the field block; only the first the job-information box.
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const word* contractor = findword(pages[p], "Contractor:");
    ASSERT_NE(contractor, nullptr) << p;
    // PDF positions are in points, and 7.2 points make a column. The tolerance is wider than for
    // the laid-out page, as the words are measured again from the file.
    EXPECT_NEAR(contractor->xmax / 7.2, 32.5, 0.3);
    EXPECT_NE(findword(pages[p], "ORD5"), nullptr);
    EXPECT_EQ(findword(pages[p], "Inspector:") != nullptr, p == 0) << p;
  }
  const word* inspector = findword(pages[0], "Inspector:");
  ASSERT_NE(inspector, nullptr);
  EXPECT_NEAR(inspector->xmax / 7.2, 32.5, 0.3);
  const word* date = findword(pages[0], "01/05/09");
  ASSERT_NE(date, nullptr);
  EXPECT_NEAR(date->xmin / 7.2, 14.5, 0.3);
}

// --- heading items ---

TEST_F(headingstest, headingitemsswitchandtitles) {
  settings::settingsglobals& g = settings::gs;
  g.extraheadingcaptions[1] = "Mill";
  g.extraheadingcaptions[2] = "";
  g.extraheadingfields[1] = " r12 ";
  g.extraheadingfields[2] = "J1";
  // Title -1 asks for the caption and 0 for the value. The text starts as KEEP to tell "set to
  // blank" from "not touched": a blank caption clears it without printing a lone colon, while item
  // numbers 0 and 10, or the switch being off, leave it alone.
  struct row {
    flag on;
    std::int16_t k;
    std::int16_t title;
    std::string text;
  } cases[] = {{-1, 1, -1, "Mill:"}, {-1, 2, -1, ""},    {-1, 1, 0, "ORD5"}, {-1, 2, 0, "J100"},
               {-1, 0, -1, "KEEP"},  {-1, 10, 0, "KEEP"}, {0, 1, -1, "KEEP"}, {0, 1, 0, "KEEP"}};
  for (const row& c : cases) {
    g.parmsline101 = c.on;
    std::string text = "KEEP";
    headingitemtext(c.k, c.title, text);
    EXPECT_EQ(text, c.text) << c.on << " item " << c.k << " title " << c.title;
  }
  // From the setup lines: Y in either case switches the items on, any other value leaves them.
  struct line101 {
    std::string value, text;
  } lines[] = {{"y", "Mill:"}, {"Y", "Mill:"}, {"N", "KEEP"}, {"YES", "KEEP"}, {"", "KEEP"}};
  for (const line101& c : lines) {
    settings::setparmsvalue(101, c.value);
    settings::setparmsvalue(102, " Mill ");
    // Runs after both lines are set, so that it picks up the switch and the caption together. The
    // blanks around Mill are gone in the printed caption.
    settings::refreshparmsettings();
    std::string text = "KEEP";
    headingitemtext(1, -1, text);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST_F(headingstest, headingitemvaluecodes) {
  store::jobrecord& j = store::stg.curjob;
  store::releaserecord& r = store::stg.currelease;
  j.jobnumber = "j100";
  j.szish = "i";
  j.contracttons = 12;
  j.lbstable[20][1] = 3000;
  j.lbstable[20][2] = 1000;
  j.enotes[10] = "LAST NOTE";
  j.fabrule = "UNION";
  j.highestloadnumber = 7;
  j.mtrrequired = "S";
  r.releasenumber = "j100-r1";
  r.lbstable[20][1] = 250;
  r.lbstable[20][2] = 250;
  r.lbstable[20][3] = 250;
  r.lbstable[20][4] = 250;
  r.note[1] = "FIRST";
  r.relbiditem = "BID9";
  struct row {
    std::string code, value, trimmedcode;
  } cases[] = {
      {"J1", "J100", "J1"},       {"J2", "BRIDGE", "J2"},    {"J3", "BUILDCO", "J3"},
      {"J4", "I", "J4"},          {"J6", "12", "J6"},        {"J7", "2", "J7"},
      {"J8", "", "J8"},           {"J20", "", "J20"},        {"J30", "LAST NOTE", "J30"},
      {"J32", "7", "J32"},        {"J33", "3", "J33"},       {"J35", "", "J35"},
      {"J36", "S", "J36"},        {" r12 ", "ORD5", "R12"},  {"R1", "J100-R1", "R1"},
      {"R7", "1", "R7"},          {"R9", "1", "R9"},         {"R18", "FIRST", "R18"},
      {"R30", "", "R30"},         {"R32", "BID9", "R32"},    {"R", "", "R"},
      {"X1", "", "X1"},           {"", "", ""},              {"R13", "1/5/2009", "R13"},
  };
  for (const row& c : cases) {
    // A copy, because the function changes its argument: " r12 " comes back as "R12". Unknown
    // codes such as X1, or a letter without a number, give a blank value but are still handed back
    // tidied.
    std::string code = c.code;
    EXPECT_EQ(headingitemvalue(code), c.value) << c.code;
    EXPECT_EQ(code, c.trimmedcode);
  }
  // Setup line 72 swaps job name and customer; line 21 shows the fabrication rule.
  settings::gs.parmsline72 = -1;
  settings::gs.parmsline21 = -1;
  for (const row& c : {row{"J2", "BUILDCO", ""}, row{"J3", "BRIDGE", ""}, row{"J20", "UNION", ""}}) {
    std::string code = c.code;
    EXPECT_EQ(headingitemvalue(code), c.value) << c.code;
  }
  // No pounds: no tons.
  r.lbstable = {};
  std::string code = "R7";
  EXPECT_EQ(headingitemvalue(code), "");
}

// --- release colours ---

class colourstest : public headingstest {
 protected:
  // Builds the 15 characters of a colour note. Short parts are filled with blanks and long ones
  // cut, so 0, Black, 1 and Red give "0Black  1Red   ", and the second code is at position 8
  // whatever the names' lengths.
  static std::string note(const std::string& code1, const std::string& name1,
                          const std::string& code2, const std::string& name2) {
    auto fit = [](std::string s, std::size_t n) {
      s.resize(n, ' ');
      return s;
    };
    return fit(code1, 1) + fit(name1, 6) + " " + fit(code2, 1) + fit(name2, 6);
  }
  // Works on a copy, so the current release keeps its own notes. The bar list file is written
  // first and the header then goes into it. A failed ASSERT leaves only this function, not the
  // test that called it.
  void writerelease(const std::string& name, const std::string& note9, const std::string& note8) {
    store::releaserecord rel = store::stg.currelease;
    rel.releasenumber = name;
    rel.note[9] = note9;
    rel.note[8] = note8;
    const std::string path = store::barlistfullpath(name);
    ASSERT_TRUE(store::writebarlistfile(path, {store::barline{}}));
    ASSERT_TRUE(store::writebarlistheader(path, store::stg.curjob, rel));
  }
  void SetUp() override {
    // Must come first, as the base SetUp empties the colour table that is built here.
    headingstest::SetUp();
    settings::gs.parmsline587 = -1;
    ensurecolourtable();
  }
};

TEST_F(colourstest, notescolumnsandsettings) {
  struct row {
    std::string note9, note8;
    std::int16_t customer;
    // Pairs of name number and code number. Code numbers are one more than the digit, so "0" is 1,
    // "9" is 10, and "A" follows as 11. An empty note gives a blank name with code number 0.
    std::array<std::string, 6> columns;  // 3 to 8
    // The same pairs turned back into text, with names in the list's spelling: blue and GREEN come
    // back as Blue and Green. A missing name becomes one blank and its code an empty string. Only
    // the rows for customer 38 have a third colour, from note 8, and an unknown name there, Pink,
    // drops its code too.
    std::array<std::string, 6> settings;  // 61, 62, 63, 64, 95, 96
  } cases[] = {
      {note("0", "Black", "1", "Red"), "", 0, {"1", "1", "3", "2", "", ""},
       {"Black", "0", "Red", "1", " ", ""}},
      {"", "", 0, {"", "0", "", "0", "", ""}, {" ", "", " ", "", " ", ""}},
      {note("A", "blue", "9", "GREEN"), "", 0, {"2", "11", "4", "10", "", ""},
       {"Blue", "A", "Green", "9", " ", ""}},
      {note("0", "Black", "1", "Red"), "2Yellow", 38, {"1", "1", "3", "2", "7", "3"},
       {"Black", "0", "Red", "1", "Yellow", "2"}},
      {note("0", "Black", "1", "Red"), "2Pink  ", 38, {"1", "1", "3", "2", "", ""},
       {"Black", "0", "Red", "1", " ", ""}},
  };
  for (const row& c : cases) {
    settings::gs.customernumber = c.customer;
    writerelease("J100-R1", c.note9, c.note8);
    colourtable.assign(31, colourrow{});
    colourtable[1][1] = "J100-R1";
    barlistheadercolours(-1, 1);
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_EQ(colourtable[1][k + 3], c.columns[k]) << c.note9 << " column " << k + 3;
    std::array<std::string, 101> s{};
    colourrowtosettings(1, s);
    const std::size_t at[6] = {61, 62, 63, 64, 95, 96};
    for (std::size_t k = 0; k < 6; ++k)
      EXPECT_EQ(s[at[k]], c.settings[k]) << c.note9 << " setting " << at[k];
  }
}

TEST_F(colourstest, rowsnamedblankmissingoroff) {
  writerelease("J100-R1", note("0", "Black", "1", "Red"), "");
  colourtable[1][1] = "";
  colourtable[1][3] = "5";  // a blank name keeps its old cells
  colourtable[2][1] = "J100-R1";
  colourtable[3][1] = "J100-R9";  // no bar list file: no colours
  // An old value that must disappear: a named release without a file is cleared, unlike the row
  // with a blank name.
  colourtable[3][3] = "4";
  barlistheadercolours(-1, 1);
  EXPECT_EQ(colourtable[1][3], "5");
  EXPECT_EQ(colourtable[2][5], "3");
  EXPECT_EQ(colourtable[3][3], "");
  EXPECT_EQ(colourtable[3][4], "0");
  // Switched off (setup line 587), nothing is read.
  settings::gs.parmsline587 = 0;
  // A marker no colour lookup gives, so finding it again proves that the row was not rewritten.
  colourtable[2][5] = "x";
  barlistheadercolours(-1, 1);
  EXPECT_EQ(colourtable[2][5], "x");
  // The table keeps its contents when made 30 rows again.
  ensurecolourtable();
  EXPECT_EQ(colourtable.size(), 31u);
  EXPECT_EQ(colourtable[2][5], "x");
}

}  // namespace

namespace {

// The other layouts, one page each of one document, read back from the PDF.
TEST_F(headingstest, otherheadingspdf) {
  struct variant {
    // Each setup changes the globals just before its heading is printed, so one document can hold
    // three different layouts, and page k belongs to entry k.
    std::function<void()> setup;
    void (*heading)();
    std::vector<std::pair<std::string, double>> words;  // a word and where it starts (column)
  } variants[] = {
      {[] {
         settings::gs.parmsline28 = 2;
         bls.variant101layout = -1;
         store::stg.currelease.matcode = std::string(1, 'E');
       },
       printvariant101heading,
       {{"Orvenhal", 19}, {"EPOXY", 53}, {"BUILDCO", 11}, {"R1", 66}}},
      {[] {
         settings::gs.parmsline28 = 1;
         bls.pageofpagesmode = -1;
       },
       printpageofpagesheading,
       {{"Complete:", 30}, {"BRIDGE", 0}, {"DELIVERY", 30}}},
      {[] { settings::gs.parmsline28 = 3; }, printstyle3heading,
       {{"J100", 46}, {"J100-R1", 62}, {"FOOTINGS", 50}}},
  };
  store::stg.currelease.materialusage = "FOOTINGS";
  VSPrinter& v = vsprinter();
  v.startdoc();
  for (std::size_t k = 0; k < std::size(variants); ++k) {
    if (k > 0) v.newpage();
    variants[k].setup();
    variants[k].heading();
    // Both flags go back to 0 so that the next heading is not laid out with the previous one's
    // switch still on; the style number needs no reset, as each setup sets its own.
    bls.variant101layout = bls.pageofpagesmode = 0;
  }
  v.enddoc();
  const std::string pdf = drive.root() + "/headings.pdf";
  ASSERT_TRUE(savepdf(lastdocument, pdf));
  const auto pages = pdfwords(pdf, lastdocument);
  ASSERT_EQ(pages.size(), std::size(variants));
  for (std::size_t k = 0; k < pages.size(); ++k)
    for (const auto& [text, column] : variants[k].words) {
      const word* w = findword(pages[k], text);
      ASSERT_NE(w, nullptr) << "page " << k << " " << text;
      EXPECT_NEAR(w->xmin / 7.2, column, 0.3) << "page " << k << " " << text;
    }
}

}  // namespace
