// The detailing list's page headings, read back from the page: the dispatcher, the placing
// list heading and its firm variants, the cut sheet, 11x17, 8.5 x 14, bending details, label
// list and varying bars headings.
#include "core/clock.h"
#include "printing/detailinglist/dlheads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <functional>

#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/materials.h"
#include "printing/detailinglist/dlstate.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "store/barlistfiles.h"
#include "support/tempdrive.h"
#include "printing/testpictures.h"

namespace {

using namespace printing;

// A text of a page in the list's units: left and right ends in columns (tenths of an inch), top
// in rows (eighths) and in tenths.
struct placed {
  std::string text;
  double left, right, row, tenths, points;
  bool bold, italic;
  std::int32_t color;
  // Titles are checked by their centre, as their left end moves with the font and the wording.
  double centre() const { return (left + right) / 2; }
};
// Page positions are in inches, so x 4.5 and y 0.175 become column 45 and row 1.4. The right end
// is worked out from the font metrics: a text 144 points wide is 2 inches, or 20 columns.
std::vector<placed> placedtexts(const page& p) {
  std::vector<placed> out;
  for (const textitem& t : p.texts) {
    const double w = textwidthpoints(t.fontname, t.points, t.bold, t.italic, t.text) / 72;
    out.push_back({t.text, t.x * 10, (t.x + w) * 10, t.y * 8, t.y * 10, t.points, t.bold, t.italic, t.color});
  }
  return out;
}
// Takes the first exact match in printing order, blanks included. The pointer looks into the given
// vector, so for a temporary such as findtext(headed(), ...) it may be compared with null but not
// kept.
const placed* findtext(const std::vector<placed>& texts, const std::string& what) {
  for (const placed& p : texts)
    if (p.text == what) return &p;
  return nullptr;
}
struct rect {
  double left, top, right, bottom;  // columns and rows
};
// Keeps the drawing order, which the tests use when they take boxes[0] for the first box drawn.
// Lines and other shapes are left out.
std::vector<rect> rectangles(const page& p) {
  std::vector<rect> out;
  for (const shapeitem& s : p.shapes)
    if (s.kind == shapeitem::rectangle) out.push_back({s.x1 * 10, s.y1 * 8, s.x2 * 10, s.y2 * 8});
  return out;
}

// Built as local time, so the heading reads 02:30 PM in every time zone. Years count from 1900 and
// months from 0, which makes 2 March, and tm_isdst at -1 lets mktime decide on summer time.
std::time_t fixedclock() {
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 14;
  tm.tm_min = 30;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

class dlheadstest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;

  void SetUp() override {
    core::setclock(fixedclock());
    auto& g = settings::gs;
    g.parmsline33 = "Arial";
    g.parmsline34 = 8;
    g.parmsline126 = -1;
    // Index 3 matches companyindex below, and the lines count from 1. The heading cuts a line at
    // the "!", so the fax line keeps "Fax 555-0101 " with its trailing blank.
    g.companylines[3] = {"", "ACME REBAR", "1 MILL ROAD", "STEELTOWN", "555-0100", "Fax 555-0101 ! note"};
    store::jobrecord& job = store::stg.curjob;
    job.companyindex = 3;
    job.jobnumber = "J100";
    job.jobname = "BRIDGE";
    job.customer = "BUILDCO";
    job.location1 = "MAIN ST";
    job.location2 = "EAST END";
    store::releaserecord& rel = store::stg.currelease;
    rel.releasenumber = "J100-R1";
    rel.materialusage = "WALLS";
    rel.datetodeliver = "1/5/2027";
    rel.inputby = "ABC";
    // The drawing number is held twice. The legal heading reads this one, while the placing list
    // heading reads dlloc.dwgnotext, so a test has to clear the one its heading uses.
    rel.dwgno = "D7";
    rel.relcolor = "BLUE";
    // The blanks test the trimming: the headings show "SAC=B12".
    rel.relbiditem = " B12 ";
    rel.reldescriptor = "AC1";
    rel.fabinfo = "FAB2";
    // The notes have fixed places: 1 is the delivery time, 2 and 3 are the special instructions
    // and 10 is the carrier after "Ship Via". The iron list takes note 1 as its title instead.
    rel.note[1] = "8 AM";
    rel.note[2] = "CALL FIRST";
    rel.note[3] = "GATE 4";
    rel.note[10] = "TRUCK";
    auto& L = dlloc;
    L.jobnumbertext = "J100";
    L.releasenumbertext = "J100-R1";
    L.customertext = "BUILDCO";
    L.jobnametext = "BRIDGE";
    L.materialusagetext = "WALLS";
    L.dwgnotext = "D7";
    L.matcodetext = "";
    L.releasegradetext = "60";
    L.cutsheettitle = "PLACING LIST";
    // Just the unused entry 0, so the list starts with no print lines.
    L.printlines.resize(1);
    dlrun.rightcolumn = 105;
    vsprinter().startdoc();
  }
  void TearDown() override {
    vsprinter().reset();
  }
  // The heading on a fresh page.
  std::vector<placed> headed(const std::function<void()>& heading = dlprintheading) {
    // A new document gives an empty page, but the list's state stays. dlloc.pagenumber, for one,
    // runs on from call to call, so a test that needs a first page sets it back itself.
    vsprinter().startdoc();
    heading();
    return placedtexts(pg());
  }
  const page& pg() { return vsprinter().doc().pages.back(); }
  void lines(int n) {
    // One entry more than asked for, since entry 0 does not count: lines(24) makes 25 entries and
    // 24 print lines.
    dlloc.printlines.assign(static_cast<std::size_t>(n) + 1, store::barline{});
  }
};

// Expects the text to start (or, right-aligned, end) at the column on the row.
void expectat(const std::vector<placed>& t, const std::string& text, double column, double row,
              bool rightaligned = false) {
  const placed* p = findtext(t, text);
  // An ASSERT in a helper leaves the helper alone. It protects the uses of p below, and the
  // calling test goes on with its next check.
  ASSERT_NE(p, nullptr) << text;
  EXPECT_NEAR(rightaligned ? p->right : p->left, column, 1e-6) << text;
  EXPECT_NEAR(p->row, row, 1e-6) << text;
}

const std::string today = "Thursday, Mar 5 2026 02:30 PM";

// --- the dispatcher ---

TEST_F(dlheadstest, dispatchesbystyleandsetsheadingcolumns) {
  struct style {
    const char* name;
    std::function<void()> set;
    std::string mark;  // a text only that style's heading prints
    // The heading columns come from the style and not from the list's own right column.
    // dlrun.rightcolumn stays at 105 through this whole test, yet 11x17 gives 165 and portrait 76.
    std::int16_t left, mid, right;
  } styles[] = {
      {"portrait", [] { dlrun.isportrait = -1; }, "Release Number J100-R1", 0, 30, 76},
      {"landscape", [] { settings::gs.parmsline32a = -1; }, "Release Number J100-R1", 0, 45, 105},
      {"cut sheet", [] { settings::gs.parmsline32b = -1; }, "REBAR CUT SHEET & SHIPPING LIST", 0, 45, 105},
      {"85x14", [] { settings::gs.parmsline32d = -1; }, "Project: BRIDGE", 0, 65, 135},
      {"11x17", [] { settings::gs.parmsline32c = -1; }, "Steel For:", 0, 80, 165},
      {"bending", [] { dlchoices.isbendingdetails = -1; }, "BENDING DETAILS", 0, 45, 105},
      {"label list",
       [] {
         dlchoices.islabellist = -1;
         dlrun.isportrait = -1;
         dlloc.labeltitle = "LABELS";
       },
       "LABELS", 0, 30, 60},
      {"vary bars",
       [] {
         dlchoices.isvarystrbarslist = -1;
         dlrun.isportrait = -1;
       },
       "VARY STR BARS", 0, 30, 76},
      {"iron list",
       [] {
         // The iron list runs on top of the landscape style, so both flags are on and the iron
         // title has to win over the placing list heading. Note 1 is printed in capitals.
         settings::gs.parmsline32a = -1;
         dlrun.isironlist = -1;
         store::stg.currelease.note[1] = "deck";
       },
       "DECK - IRON LIST", 0, 45, 105},
  };
  // Portrait and landscape share the first mark, so nine styles need eight marks.
  const char* marks[] = {"Release Number J100-R1", "REBAR CUT SHEET & SHIPPING LIST", "Project: BRIDGE",
                         "Steel For:", "BENDING DETAILS", "LABELS", "VARY STR BARS", "DECK - IRON LIST"};
  for (const style& s : styles) {
    auto& g = settings::gs;
    // The flags are global, so a style left on from the row before could win over the one under
    // test.
    g.parmsline32a = g.parmsline32b = g.parmsline32c = g.parmsline32d = 0;
    dlchoices.isbendingdetails = dlchoices.islabellist = dlchoices.isvarystrbarslist = 0;
    dlrun.isportrait = dlrun.isironlist = 0;
    dlloc.pagenumber = 0;
    dlloc.ironlistpagenumber = 0;
    dlrun.pagelinecount = 0;
    s.set();
    const auto t = headed();
    // Each heading has to print its own mark and none of the other seven, so a wrong branch and a
    // second heading on the page both show up.
    for (const char* m : marks)
      EXPECT_EQ(findtext(t, m) != nullptr, s.mark == m) << s.name << ": " << m;
    EXPECT_EQ(dlloc.headingleftcol, s.left) << s.name;
    EXPECT_EQ(dlloc.headingmidcol, s.mid) << s.name;
    EXPECT_EQ(dlloc.headingrightcol, s.right) << s.name;
    // The SAC text and the company lines are the same whatever the style.
    EXPECT_EQ(dlheadloc.sactext, "SAC=B12") << s.name;
    EXPECT_EQ(dlloc.companyheading[5], "Fax 555-0101 ") << s.name;
  }
  // A bid item of blanks trims to nothing, and then the "SAC=" label goes too.
  store::stg.currelease.relbiditem = "   ";
  headed();
  EXPECT_EQ(dlheadloc.sactext, "");
}

TEST_F(dlheadstest, labellistrightcolumntakestheindentrounded) {
  dlchoices.islabellist = -1;
  dlrun.isportrait = -1;
  struct row {
    core::flag nonotes;
    double indent;
    std::int16_t right;
  } cases[] = {{0, 0, 60}, {-1, 0, 36}, {0, 21.25, 81}, {0, 0.5, 60}, {-1, 1.5, 38}};
  for (const row& c : cases) {
    dlrun.labellistnonotes = c.nonotes;
    dlrun.labelindent = c.indent;
    headed();
    EXPECT_EQ(dlloc.headingrightcol, c.right) << c.indent;
  }
}

// --- the placing list heading ---

TEST_F(dlheadstest, placinglistheadingtextsandplaces) {
  settings::gs.parmsline32a = -1;
  const auto t = headed();
  const placed* title = findtext(t, "PLACING LIST");
  ASSERT_NE(title, nullptr);
  // Half of the right column 105 in whole columns is 52, not 52.5. The portrait title gets 38 from
  // 76 in the same way.
  EXPECT_NEAR(title->centre(), 52, 1e-6);
  EXPECT_NEAR(title->tenths, 10.8, 1e-6);  // below the heading's blocks, above the column heads
  EXPECT_EQ(title->points, 18);
  EXPECT_TRUE(title->bold);
  // The company lines as stored, in the middle column.
  expectat(t, "ACME REBAR", 45, 1.4);
  // Company lines are 1.4 rows apart, line k at 1.4 * k, so the fifth stands at row 7.0.
  expectat(t, "1 MILL ROAD", 45, 2.8);
  expectat(t, "Fax 555-0101 ", 45, 7.0);
  expectat(t, "Release Number J100-R1", 105, 1.4, true);
  expectat(t, today, 105, 2.8, true);
  expectat(t, "BRIDGE", 0, 1.4);
  expectat(t, "BUILDCO", 0, 2.8);
  expectat(t, "WALLS", 0, 4.2);
  EXPECT_TRUE(findtext(t, "WALLS")->bold);
  EXPECT_FALSE(findtext(t, "BRIDGE")->bold);
  expectat(t, "Drawing D7", 0, 5.6);
  // Made of the coating name, "GR" with the grade, two blanks and the SAC text. The expected name
  // is taken from the same lookup, so the test does not fix its wording.
  expectat(t, "Material " + materials::coatingnamefromcode("") + " GR60  SAC=B12", 0, 7.0);
  // The labour codes print even when there are none.
  expectat(t, "", 0, 11.2);
  EXPECT_EQ(findtext(t, "Delivery Date 1/5/2027"), nullptr);
  EXPECT_TRUE(pg().pictures.empty());

  // Customer before the job name; no drawing and no material without them; no time.
  settings::gs.parmsline148 = -1;
  settings::gs.parmsline126 = 0;
  dlloc.dwgnotext = "";
  // The coating code is already blank, so this removes the last thing that calls for the material
  // text. The SAC text is still B12 and does not bring the line back by itself.
  dlloc.releasegradetext = "";
  const auto u = headed();
  expectat(u, "BUILDCO", 0, 1.4);
  expectat(u, "BRIDGE", 0, 2.8);
  expectat(u, "Thursday, Mar 5 2026", 105, 2.8, true);
  // Searches inside each text, so that a shortened "Drawing" or "Material" line would be caught
  // too.
  for (const placed& p : u) {
    EXPECT_EQ(p.text.find("Drawing"), std::string::npos);
    EXPECT_EQ(p.text.find("Material"), std::string::npos);
  }
  // A grade alone still gives the material text.
  dlloc.releasegradetext = "40";
  expectat(headed(), "Material " + materials::coatingnamefromcode("") + " GR40  SAC=B12", 0, 7.0);
}

TEST_F(dlheadstest, placinglistportraittitleandlogo) {
  dlrun.isportrait = -1;
  auto t = headed();
  const placed* title = findtext(t, "PLACING LIST");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(title->centre(), 38, 1e-6);
  expectat(t, "ACME REBAR", 30, 1.4);
  expectat(t, today, 76, 2.8, true);

  settings::gs.parmsline194 = "C:\\LOGOS\\CO*.BMP";
  settings::gs.parmsline195 = 2;
  settings::gs.parmsline196 = 0.75;
  drive.write("C:\\LOGOS\\CO3.BMP", testpictures::bmpfile(4, 2));
  t = headed();
  ASSERT_EQ(pg().pictures.size(), 1u);
  EXPECT_NEAR(pg().pictures[0].x, 2.8, 1e-9);
  EXPECT_NEAR(pg().pictures[0].y, 0.1, 1e-9);
  EXPECT_NEAR(pg().pictures[0].width, 2, 1e-9);
  EXPECT_NEAR(pg().pictures[0].height, 0.75, 1e-9);
  // The logo takes the place of the company lines, from the first to the last.
  EXPECT_EQ(findtext(t, "ACME REBAR"), nullptr);
  EXPECT_EQ(findtext(t, "Fax 555-0101 "), nullptr);
  dlrun.isportrait = 0;
  headed();
  ASSERT_EQ(pg().pictures.size(), 1u);
  EXPECT_NEAR(pg().pictures[0].x, 4.05, 1e-9);
}

TEST_F(dlheadstest, placinglistfirmvariants) {
  settings::gs.parmsline32a = -1;
  dlloc.totalweight = 1234.7;  // loaded once for the run; the heading keeps it
  // PUJ: the company lines in the left column, the job block in the middle, no labour codes.
  dlrun.customerpuj = -1;
  auto t = headed();
  expectat(t, "ACME REBAR", 0, 4.2);
  // Here the company block starts at row 4.2, so its fifth line is at 4.2 + 4 * 1.4 = 9.8.
  expectat(t, "Fax 555-0101 ", 0, 9.8);
  expectat(t, "Job No J100", 105, 4.2, true);
  expectat(t, "Release Number J100-R1", 105, 5.6, true);
  expectat(t, today, 105, 7.0, true);
  expectat(t, "BRIDGE", 45, 4.2);
  expectat(t, "BUILDCO", 45, 5.6);
  expectat(t, "WALLS", 45, 7.0);
  EXPECT_FALSE(findtext(t, "WALLS")->bold);
  EXPECT_EQ(findtext(t, "Drawing D7"), nullptr);
  // The labour codes are printed as an empty text when there are none, so finding no empty text
  // shows that this variant leaves them out.
  EXPECT_EQ(findtext(t, ""), nullptr);
  // Cleared before the next firm, so that each variant is seen by itself.
  dlrun.customerpuj = 0;

  // Kvbrandal: the release alone in bold, the location lines, the material text at the right.
  settings::gs.iscustomerkvbrandal = -1;
  vsprinter().startdoc();
  // Done by hand and not through headed(), because the font has to be set between opening the
  // document and printing. Bold is off beforehand, so the check below can tell that the heading
  // turns it off again after the release.
  vsprinter().setfontbold(false);
  dlprintheading();
  t = placedtexts(pg());
  expectat(t, "J100-R1", 105, 1.4, true);
  EXPECT_TRUE(findtext(t, "J100-R1")->bold);
  EXPECT_FALSE(vsprinter().fontbold());
  expectat(t, "MAIN ST", 0, 4.2);
  expectat(t, "EAST END", 0, 5.6);
  expectat(t, "Drawing D7", 0, 5.6);
  expectat(t, "Material " + materials::coatingnamefromcode("") + " GR60  SAC=B12", 95, 11.2, true);
  EXPECT_EQ(findtext(t, "WALLS"), nullptr);
  settings::gs.iscustomerkvbrandal = 0;

  // Mirandole: delivery, shipping and account lines; the total weight on the run's first page.
  settings::gs.iscustomermirandole = -1;
  t = headed();
  expectat(t, "Delivery Date 1/5/2027", 105, 7.0, true);
  expectat(t, "Ship Via TRUCK", 105, 8.4, true);
  // The weight is cut and not rounded: 1234.7 prints as 1234.
  expectat(t, "Total Wt Lbs 1234", 105, 9.8, true);
  expectat(t, "Account Code AC1", 0, 8.4);
  EXPECT_NEAR(dlloc.totalweight, 1234.7, 1e-9);
  // Past the run's first page the weight goes, while the shipping line stays.
  dlrun.pagecounter = 1;
  t = headed();
  EXPECT_NE(findtext(t, "Ship Via TRUCK"), nullptr);
  EXPECT_EQ(findtext(t, "Total Wt Lbs 1234"), nullptr);
}

// --- cut sheet ---

TEST_F(dlheadstest, cutsheetheading) {
  auto& g = settings::gs;
  g.parmsline32b = -1;
  g.parmsline50 = 4;  // red
  g.parmsline300 = 1;
  auto t = headed();
  const placed* firm = findtext(t, "ACME REBAR");
  ASSERT_NE(firm, nullptr);
  EXPECT_NEAR(firm->centre(), 52, 1e-6);
  EXPECT_NEAR(firm->tenths, 1.0, 1e-6);
  EXPECT_EQ(firm->points, 22);
  EXPECT_TRUE(firm->italic);
  EXPECT_EQ(firm->color, qbcolor(4));
  const placed* title = findtext(t, "REBAR CUT SHEET & SHIPPING LIST");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(title->centre(), 52, 1e-6);
  EXPECT_NEAR(title->tenths, 4.55, 1e-6);
  EXPECT_EQ(title->color, qbcolor(4));
  // The size of the firm's name stays in the shared state after the heading, although the title
  // and notes come later.
  EXPECT_EQ(dlloc.headingfontsize, 22);
  expectat(t, "Reinforcing Steel:", 80, 0);
  expectat(t, "To be ASTM 615 Grade 60", 80, 1.4);
  expectat(t, "#3 and Smaller to be Grade 40", 80, 2.8);
  expectat(t, "All steel to be Imported unless Noted", 80, 4.2);
  // The firm's name is set in italics, which must not carry over into the text printed after the
  // heading.
  EXPECT_FALSE(vsprinter().fontitalic());
  EXPECT_EQ(findtext(t, "WALLS  SAC=B12"), nullptr);

  // A typed title, the material line, no notes after the first page or with line 300 at 2.
  g.parmsline8 = "STEEL LIST";
  g.parmsline154 = -1;
  dlloc.pagenumber = 1;
  t = headed();
  EXPECT_NE(findtext(t, "STEEL LIST"), nullptr);
  const placed* usage = findtext(t, "WALLS  SAC=B12");
  ASSERT_NE(usage, nullptr);
  EXPECT_NEAR(usage->centre(), 52, 1e-6);
  EXPECT_NEAR(usage->tenths, 6.2, 1e-6);
  EXPECT_EQ(usage->points, 14);
  EXPECT_EQ(findtext(t, "Reinforcing Steel:"), nullptr);
  dlloc.pagenumber = 0;
  g.parmsline300 = 2;
  EXPECT_EQ(findtext(headed(), "Reinforcing Steel:"), nullptr);

  // The top-left picture at two thirds of its size, and the logo in the corner.
  g.parmsline194 = "C:\\PIC*.BMP";
  g.parmsline195 = 3;
  g.parmsline196 = 1.5;
  g.logofile = "C:\\LOGO*.BMP";
  // These two come out as the logo's width and height, 1.25 by 0.5 inches, and the logo itself
  // stands at 0, 0.
  g.logoleft = 1.25;
  g.logotop = 0.5;
  drive.write("C:\\PIC3.BMP", testpictures::bmpfile(4, 2));
  drive.write("C:\\LOGO3.BMP", testpictures::bmpfile(4, 2));
  headed();
  ASSERT_EQ(pg().pictures.size(), 2u);
  EXPECT_NEAR(pg().pictures[0].x, 0, 1e-9);
  EXPECT_NEAR(pg().pictures[0].y, 0.1, 1e-9);
  // The factor is 0.67: 3 inches become 2.01 and 1.5 become 1.005. This picture is drawn first and
  // the logo second, which the indexes rely on.
  EXPECT_NEAR(pg().pictures[0].width, 2.01, 1e-9);
  EXPECT_NEAR(pg().pictures[0].height, 1.005, 1e-9);
  EXPECT_NEAR(pg().pictures[1].x, 0, 1e-9);
  EXPECT_NEAR(pg().pictures[1].y, 0, 1e-9);
  EXPECT_NEAR(pg().pictures[1].width, 1.25, 1e-9);
  EXPECT_NEAR(pg().pictures[1].height, 0.5, 1e-9);
  // A logo of no size shows nothing.
  g.logotop = 0;
  headed();
  EXPECT_EQ(pg().pictures.size(), 1u);
}

// --- 11x17 ---

TEST_F(dlheadstest, tabloidheadingcompanyandoverrideforms) {
  auto& g = settings::gs;
  g.parmsline32c = -1;
  dlrun.rightcolumn = 165;
  auto t = headed();
  struct top {
    std::string text;
    double y, points;
  };
  // The firm's name is 18 points. The other four lines are 8 points and 1.26 tenths apart from
  // 2.9, so the last is at 2.9 + 3 * 1.26 = 6.68. The fax line loses its trailing blank here,
  // which the placing list heading keeps.
  for (const top& e : {top{"ACME REBAR", 0, 18}, top{"1 MILL ROAD", 2.9, 8}, top{"STEELTOWN", 4.16, 8},
                       top{"555-0100", 5.42, 8}, top{"Fax 555-0101", 6.68, 8}}) {
    const placed* p = findtext(t, e.text);
    ASSERT_NE(p, nullptr) << e.text;
    EXPECT_NEAR(p->centre(), 82, 1e-6) << e.text;
    EXPECT_NEAR(p->tenths, e.y, 1e-6) << e.text;
    EXPECT_EQ(p->points, e.points) << e.text;
  }
  EXPECT_EQ(dlloc.headingfontsize, 18);
  expectat(t, "Steel For:", 125, 1.4);
  expectat(t, "BRIDGE", 125, 2.8);
  expectat(t, "WALLS  SAC=B12", 125, 4.2);

  // One override line: all four top lines take the override form, blanks filled by the company.
  g.detailinglisttexts[3] = "OUR YARD";
  dlloc.materialusagetext = "";
  // Clears the SAC text left by the heading above. With the usage and the bid item blank as well,
  // only the two blanks that join them are left, and they are still printed as a text.
  dlheadloc = {};
  store::stg.currelease.relbiditem = "";
  t = headed();
  for (const top& e : {top{"ACME REBAR", 0.5, 14}, top{"1 MILL ROAD", 2.5, 14}, top{"OUR YARD", 4.7, 10},
                       top{"555-0100", 6.2, 10}}) {
    const placed* p = findtext(t, e.text);
    ASSERT_NE(p, nullptr) << e.text;
    EXPECT_NEAR(p->centre(), 82, 1e-6) << e.text;
    EXPECT_NEAR(p->tenths, e.y, 1e-6) << e.text;
    EXPECT_EQ(p->points, e.points) << e.text;
  }
  // The override form has four lines, so the company's fifth has no place in it.
  EXPECT_EQ(findtext(t, "Fax 555-0101"), nullptr);
  EXPECT_EQ(dlloc.headingfontsize, 10);
  expectat(t, "  ", 125, 4.2);

  g.parmsline194 = "C:\\LOGO*.BMP";
  g.parmsline195 = 2;
  g.parmsline196 = 1;
  drive.write("C:\\LOGO3.BMP", testpictures::bmpfile(4, 2));
  headed();
  ASSERT_EQ(pg().pictures.size(), 1u);
  EXPECT_NEAR(pg().pictures[0].x, 0, 1e-9);
  EXPECT_NEAR(pg().pictures[0].y, 0, 1e-9);
  EXPECT_NEAR(pg().pictures[0].width, 2, 1e-9);
  // The height of 1 inch asked for comes out as 0.8, while the width stays at 2.
  EXPECT_NEAR(pg().pictures[0].height, 0.8, 1e-9);
}

// --- 8.5 x 14 ---

TEST_F(dlheadstest, legalstandardcells) {
  auto& g = settings::gs;
  g.parmsline32d = -1;
  // Half an inch is 5 columns. It moves the first cell's text from column 3 to 8 and the left edge
  // of the boxes to 5, while the third cell stays at 93.045.
  g.parmsline315 = 0.5;
  dlrun.rightcolumn = 135;
  dlloc.totalweight = 12345.6;
  dlrun.weightfactor = 1;
  dlchoices.printweightslbs = -1;
  store::stg.curjob.mtrrequired = "d";
  // 24 lines are the most that still count as one page, so the second page below comes from the
  // totals page.
  lines(24);
  const auto t = headed();
  EXPECT_EQ(dlloc.pagenumber, 1);
  EXPECT_EQ(dlloc.pagecount, 2);  // with the totals page
  EXPECT_EQ(dlloc.countstotalspage, -1);
  const double c1 = 8, c2 = 48.09, c3 = 93.045;
  expectat(t, "ACME REBAR  555-0100  Fax 555-0101", c1, 2);
  expectat(t, "Project: BRIDGE", c1, 4);
  expectat(t, "Address: MAIN ST", c1, 6);
  expectat(t, "Customer: BUILDCO", c1, 8);
  // The typed date 1/5/2027 is reprinted with two digits for each part.
  expectat(t, "Requested Delivery Date: 01/05/27", c2, 2);
  expectat(t, "Requested Delivery Time: 8 AM", c2, 4);
  expectat(t, "Special Instruction #1: CALL FIRST", c2, 6);
  expectat(t, "Special Instruction #2: GATE 4", c2, 8);
  expectat(t, materials::coatingnamefromcode("") + " GR60  SAC=B12", c2, 0);
  expectat(t, "Location: WALLS", c3, 2);
  // Comes from the job's mtrrequired of "d", so the small letter is accepted.
  expectat(t, "DOMESTIC", c3, 0);
  expectat(t, "Page 1 of 2           Release #: " + store::releasenumberfromname("J100-R1"), c3, 4);
  expectat(t, "Job #: J100   By: ABC   Date: 03/05/26   Dwg#: D7", c3, 6);
  // 12345.6 pounds print as 12,345, with the fraction cut off and a thousands comma.
  expectat(t, "Colour: BLUE" + std::string(55, ' ') + "Total Wt LBS 12,345", c3, 8);
  // Four row boxes across the page from the first cell's offset.
  const auto boxes = rectangles(pg());
  ASSERT_EQ(boxes.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(boxes[k].left, 5, 1e-6);
    EXPECT_NEAR(boxes[k].right, 135, 1e-6);
    // The boxes start half a row above the texts in them: tops at 1.5, 3.5, 5.5 and 7.5 for the
    // texts on rows 2, 4, 6 and 8.
    EXPECT_NEAR(boxes[k].top, 2.0 * (k + 1) - 0.5, 1e-6);
  }
}

TEST_F(dlheadstest, legalpagecountandcelledges) {
  auto& g = settings::gs;
  g.parmsline32d = -1;
  dlrun.rightcolumn = 135;
  dlchoices.includetotalspage = 0;
  const std::string release = "           Release #: " + store::releasenumberfromname("J100-R1");
  // The heading adds one to pagebefore and compares it with the page count. 25 lines make two
  // pages, so 1 before gives "Page 2 of 2" and 2 before runs past the end and gives "TOTALS PAGE".
  // A counted totals page makes that "Page 3 of 3", unless weights are off or the totals stand on
  // page one. With page break marks the total is left out: "Page 5".
  struct row {
    int lines;
    std::int16_t pagebefore, breaks;
    core::flag totals, noweights, onpageone;
    std::string page;
  } cases[] = {
      {24, 0, 0, 0, 0, 0, "Page 1 of 1"},
      {25, 0, 0, 0, 0, 0, "Page 1 of 2"},
      {25, 1, 0, 0, 0, 0, "Page 2 of 2"},
      {25, 2, 0, 0, 0, 0, "TOTALS PAGE"},
      {25, 2, 0, -1, 0, 0, "Page 3 of 3"},
      {25, 2, 0, -1, -1, 0, "TOTALS PAGE"},
      {25, 2, 0, -1, 0, -1, "TOTALS PAGE"},
      {25, 4, 2, 0, 0, 0, "Page 5"},
  };
  for (const row& c : cases) {
    lines(c.lines);
    dlloc.pagenumber = c.pagebefore;
    dlloc.pagebreakmarks = c.breaks;
    // All the settings that decide the page text are written for each case, so no case depends on
    // the one before it.
    dlchoices.includetotalspage = c.totals;
    dlloc.noweights = c.noweights;
    dlloc.totalsonpageone = c.onpageone;
    expectat(headed(), c.page + release, 93.045, 4);
  }

  // No weight: the mask shows nothing; the weight is computed first, in the chosen unit.
  dlloc.totalweight = 0;
  dlchoices.printweightslbs = 0;
  auto t = headed();
  expectat(t, "Colour: BLUE" + std::string(55, ' ') + "Total Wt KG ", 93.045, 8);
  dlloc.totalweight = 1000;
  // The factor turns pounds into kilograms. The label follows printweightslbs, which is still 0.
  dlrun.weightfactor = 0.4536;
  expectat(headed(), "Colour: BLUE" + std::string(55, ' ') + "Total Wt KG 454", 93.045, 8);  // 453.6 kg

  // Override line 4 alone, Tavish's title in place of the material, fab information, no drawing.
  g.detailinglisttexts[4] = " NORTH YARD ";
  g.iscustomertavish = -1;
  g.parmsline459 = -1;
  // This heading takes the drawing number from the release record, so dlloc.dwgnotext can stay at
  // D7 and "Dwg#" still disappears.
  store::stg.currelease.dwgno = "";
  t = headed();
  expectat(t, ",NORTH YARD", 3, 2);
  expectat(t, "DETAIL PLACING SHEET", 55, 0);
  EXPECT_EQ(findtext(t, materials::coatingnamefromcode("") + " GR60  SAC=B12"), nullptr);
  expectat(t, "Location: WALLS FAB2", 93.045, 2);
  expectat(t, "Job #: J100   By: ABC   Date: 03/05/26", 93.045, 6);
  EXPECT_EQ(findtext(t, "DOMESTIC"), nullptr);
}

TEST_F(dlheadstest, legalboxedform) {
  auto& g = settings::gs;
  g.parmsline32d = -1;
  g.parmsline315 = 0.5;
  g.parmsline527 = 2;
  g.parmsline194 = "C:\\LOGO*.BMP";
  g.parmsline195 = 2;
  g.parmsline196 = 1;
  drive.write("C:\\LOGO3.BMP", testpictures::bmpfile(4, 2));
  dlrun.rightcolumn = 135;
  dlchoices.includetotalspage = 0;
  lines(24);
  const std::string rn = store::releasenumberfromname("J100-R1");
  const auto t = headed();
  // The page count takes in one page more: the count flag has just been set.
  expectat(t, "Page 1 of 2", 84, 2);
  expectat(t, "Date: 03/05/26", 32, 2);
  expectat(t, "CLIENT: BUILDCO", 32, 4);
  expectat(t, "PROJECT: BRIDGE", 32, 6);
  expectat(t, "PART OF STRUCTURE: WALLS", 32, 8);
  EXPECT_TRUE(findtext(t, "CLIENT: BUILDCO")->bold);
  expectat(t, "Job #: J100           Release #: " + rn, 84, 4);
  expectat(t, "Refer to Drawings: D7", 84, 6);
  expectat(t, "Drawn By: ABC", 84, 8);
  expectat(t, materials::coatingnamefromcode("") + " GR60  SAC=B12", 104, 8);
  expectat(t, "J100-R1           Release #: " + rn, 84, 0);
  EXPECT_TRUE(findtext(t, "J100-R1           Release #: " + rn)->bold);
  EXPECT_FALSE(vsprinter().fontbold());
  // The logo box and four row boxes from column 30 (plus the first cell's width).
  const auto boxes = rectangles(pg());
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_NEAR(boxes[0].left, 0, 1e-6);
  EXPECT_NEAR(boxes[0].right, 30, 1e-6);
  EXPECT_NEAR(boxes[0].top, 1.5, 1e-6);
  // The logo box is 30 columns wide and ends at row 3 + 0.812 * 8 = 9.496, the 0.812 inch being
  // turned into rows of an eighth.
  EXPECT_NEAR(boxes[0].bottom, 3 + 0.812 * 8, 1e-6);
  for (std::size_t k = 1; k < 5; ++k) EXPECT_NEAR(boxes[k].left, 35, 1e-6);
  ASSERT_FALSE(pg().pictures.empty());
  EXPECT_NEAR(pg().pictures[0].x, 0.05, 1e-9);
  EXPECT_NEAR(pg().pictures[0].y, 0.25, 1e-9);
  // The picture is 0.1 inch smaller than asked in both directions, 1.9 by 0.9. Starting at 0.05,
  // it keeps a margin of 0.05 on either side of its 2 inches.
  EXPECT_NEAR(pg().pictures[0].width, 1.9, 1e-9);
  EXPECT_NEAR(pg().pictures[0].height, 0.9, 1e-9);

  // Quarme's boxed form without line 527: no release line on top and no material text.
  g.parmsline527 = 0;
  g.iscustomerquarme = -1;
  const auto u = headed();
  EXPECT_EQ(findtext(u, "J100-R1           Release #: " + rn), nullptr);
  EXPECT_EQ(findtext(u, materials::coatingnamefromcode("") + " GR60  SAC=B12"), nullptr);
  // The page number was not set back, so this second heading is page 2 of the same count.
  expectat(u, "Page 2 of 2", 84, 2);
}

// --- bending details, label list, varying bars ---

TEST_F(dlheadstest, bendingdetailsandlabellistfirstpageorevery) {
  dlchoices.isbendingdetails = -1;
  dlrun.rightcolumn = 100;
  // A value other than 0 shows what the heading does with it: a printed heading leaves it at 4, a
  // skipped one sets it to 0.
  dlrun.toprow = 4;
  auto t = headed();
  const placed* title = findtext(t, "BENDING DETAILS");
  ASSERT_NE(title, nullptr);
  // Half of the right column of 100 set above, which is also where the box ends.
  EXPECT_NEAR(title->centre(), 50, 1e-6);
  EXPECT_NEAR(title->tenths, 0.9, 1e-6);
  EXPECT_EQ(title->points, 22);
  EXPECT_TRUE(title->italic);
  EXPECT_FALSE(vsprinter().fontitalic());
  auto boxes = rectangles(pg());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].left, 0, 1e-6);
  EXPECT_NEAR(boxes[0].right, 100, 1e-6);
  EXPECT_NEAR(boxes[0].top, 0.5, 1e-6);
  EXPECT_NEAR(boxes[0].bottom, 2 + 1.6, 1e-6);
  EXPECT_EQ(dlrun.toprow, 4);
  // From the run's second page on the heading prints nothing, neither text nor box, until
  // headingeverypage asks for it.
  dlrun.pagecounter = 1;
  EXPECT_TRUE(headed().empty());
  EXPECT_TRUE(pg().shapes.empty());
  EXPECT_EQ(dlrun.toprow, 0);
  dlloc.headingeverypage = -1;
  EXPECT_NE(findtext(headed(), "BENDING DETAILS"), nullptr);

  dlchoices.isbendingdetails = 0;
  dlchoices.islabellist = -1;
  dlrun.isportrait = -1;
  dlrun.rightcolumn = 60;
  // Off again, otherwise the label list would print its heading on the later page checked below.
  dlloc.headingeverypage = 0;
  dlloc.labeltitle = "REBAR LABELS";
  dlloc.labelreleasetext = "Release J100-R1";
  dlrun.pagecounter = 0;
  t = headed();
  title = findtext(t, "REBAR LABELS");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(title->centre(), 30, 1e-6);
  EXPECT_NEAR(title->tenths, 0.9, 1e-6);
  EXPECT_EQ(title->points, 22);
  expectat(t, "Release J100-R1", 59, 2, true);
  ASSERT_EQ(rectangles(pg()).size(), 1u);
  dlrun.pagecounter = 2;
  EXPECT_TRUE(headed().empty());
  EXPECT_EQ(dlrun.toprow, 0);
}

TEST_F(dlheadstest, labellisttitleplaces) {
  dlchoices.islabellist = -1;
  dlrun.isportrait = -1;
  dlrun.rightcolumn = 60;
  dlloc.labeltitle = "LABELS";
  dlloc.labelreleasetext = "Release 7";
  struct row {
    double indent;
    core::flag small;
    double x, y, points;
    std::size_t boxes;
  } cases[] = {{0, 0, 30, 0.9, 22, 1}, {0, -1, 30, 2.0, 15, 1}, {21.25, -1, 51.25, 1.0, 15, 1}};
  for (const row& c : cases) {
    dlrun.labelindent = c.indent;
    settings::gs.parmsline161 = c.small;
    const auto t = headed();
    const placed* title = findtext(t, "LABELS");
    ASSERT_NE(title, nullptr) << c.indent;
    EXPECT_NEAR(title->centre(), c.x, 1e-6) << c.indent;
    EXPECT_NEAR(title->tenths, c.y, 1e-6) << c.indent;
    EXPECT_EQ(title->points, c.points) << c.indent;
    // The release text ends one column left of the heading's right column.
    expectat(t, "Release 7", dlloc.headingrightcol - 1, 2, true);
    const auto boxes = rectangles(pg());
    ASSERT_EQ(boxes.size(), c.boxes) << c.indent;
    // The small title has a box of its own, two rows high from 1.5 to 3.5.
    if (c.small) {
      EXPECT_NEAR(boxes[0].top, 1.5, 1e-6);
      EXPECT_NEAR(boxes[0].bottom, 3.5, 1e-6);
    }
  }
  // A blank title: nothing in its place and no box, the release text still.
  dlloc.labeltitle = " ";
  const auto t = headed();
  EXPECT_NE(findtext(t, "Release 7"), nullptr);
  EXPECT_TRUE(rectangles(pg()).empty());
}

TEST_F(dlheadstest, varybarstitlesoverthreeblocks) {
  dlchoices.isvarystrbarslist = -1;
  for (bool portrait : {true, false}) {
    // Flags hold -1 for on and 0 for off.
    dlrun.isportrait = portrait ? -1 : 0;
    const auto t = headed();
    // Gathers the centres in printing order, so the comparison below also fixes the order from
    // left to right.
    std::vector<double> xs;
    for (const placed& p : t)
      if (p.text == "VARY STR BARS") {
        xs.push_back(p.centre());
        EXPECT_NEAR(p.tenths, 2.0, 1e-6);
        EXPECT_EQ(p.points, 15);
      }
    const std::vector<double> want = portrait ? std::vector<double>{11.25, 35.75, 59.25}
                                              : std::vector<double>{16.25, 49.75, 83.25};
    // Has to stop the test if the count is wrong, as the loop after it indexes three entries.
    ASSERT_EQ(xs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(xs[i], want[i], 1e-6) << portrait;
    // Three block boxes, drawn once for each title, always at 0, 24 and 48.
    const auto boxes = rectangles(pg());
    // Three titles with three boxes each make nine, in the order 0, 24, 48 and then again. That is
    // why i % 3 gives the column: box 4 is at 24 and ends at 47. The boxes do not move with the
    // paper's orientation, while the titles do.
    ASSERT_EQ(boxes.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
      EXPECT_NEAR(boxes[i].left, 24.0 * (i % 3), 1e-6);
      EXPECT_NEAR(boxes[i].right, 24.0 * (i % 3) + 23, 1e-6);
      EXPECT_NEAR(boxes[i].top, 1.5, 1e-6);
    }
  }
}

}  // namespace
