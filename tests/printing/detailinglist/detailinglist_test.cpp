// The detailing list's page primitives, cell texts and special sections, read back from the page.
#include "printing/detailinglist/dlprimitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bending/types/bendtypes.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "printing/detailinglist/dlsections.h"
#include "printing/detailinglist/dltexts.h"
#include "printing/helpers.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "support/tempdrive.h"
#include "units/bendseqfields.h"

namespace {

using namespace printing;

// Each test starts from cleared globals, a small material table and an empty document, calls one
// printing helper, then reads back the texts and shapes recorded on the shared printer's page. The
// helpers take tenths of an inch across and rows down, while the page stores inches, so the checks
// multiply by 1440 and compare with 144 twips a tenth and 180 twips a row.
class dltest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    testsupport::resetglobals();
  }
  // Tests that loop over layouts call this again between rows, so that a flag set for one layout
  // cannot leak into the next. Flags must therefore be set after it, not before.
  void reset() {
    testsupport::resetglobals();
    // The expected widths are measured with Arial 8 throughout, so a different font name or size
    // here would shift the computed positions.
    settings::gs.parmsline33 = "Arial";
    settings::gs.parmsline34 = 8;
    auto& mg = materials::mg;
    const char* sizes[] = {"4", "5", "13", "S6W2.9", "ACC"};
    const char* cats[] = {"R", "R", "R", "M", "A"};
    for (int i = 0; i < 5; ++i) {
      // Materials are numbered from 1 and entry 0 stays untouched: i = 0 fills entry 1 with bar
      // size 4. The category decides whether a size is treated as a bar, mesh or accessory.
      mg.materials[static_cast<std::size_t>(i + 1)].mat6 = sizes[i];
      mg.materials[static_cast<std::size_t>(i + 1)].category = cats[i];
    }
    // The count is one more than the five materials because the last index belongs to the grand
    // total row.
    mg.materialcount = 6;
    vsprinter().startdoc();
  }
  // This is the last page, so after a page break it means the new one; the finished page has to be
  // reached through its index.
  const page& pg() { return vsprinter().doc().pages.back(); }
  // x of the vertical lines of the page, tenths, sorted.
  std::vector<double> vlines() {
    // Stored inches become tenths, so 0.485 reads as 4.85, and rounding to three places lets whole
    // lists be compared exactly. Box edges belong to rectangles and are left out, while lines
    // drawn twice at the same x count twice.
    std::vector<double> xs;
    for (const shapeitem& s : pg().shapes)
      if (s.kind == shapeitem::line && std::abs(s.x1 - s.x2) < 1e-9) xs.push_back(std::round(s.x1 * 10 * 1000) / 1000);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  // Only separate strokes count. A rectangle's own top and bottom do not, which lets the border
  // tests count just the extra lines.
  int horizontallines() {
    int n = 0;
    for (const shapeitem& s : pg().shapes)
      if (s.kind == shapeitem::line && std::abs(s.y1 - s.y2) < 1e-9) ++n;
    return n;
  }
  testsupport::tempdrive drive;
};

// The tolerance covers the rounding in vlines(): an expected 6 + 85.0 / 33 is 8.57575..., but the
// list holds 8.576.
bool has(const std::vector<double>& xs, double x) {
  return std::any_of(xs.begin(), xs.end(), [&](double v) { return std::abs(v - x) < 0.002; });
}

TEST_F(dltest, diameterovertprintsinthreeplaces) {
  settings::gs.parmsline55 = -1;
  settings::gs.parmsline32a = -1;  // landscape font: Arial 8
  const double o = textwidthtwips("Arial", 8, false, false, "O");
  struct row {
    std::string text, before, after;
  };
  for (const row& r : {row{"DIA. 5", "", " 5 "}, row{"BAR dia. 5", "BAR ", " 5 "}, row{"10 DIA.", "10 ", ""}}) {
    vsprinter().startdoc();
    dltextcell(r.text, 10, 4, false);
    const auto& t = pg().texts;
    std::size_t i = 0;
    // Column 10 is 10 x 144 = 1440 twips; a part before the sign moves the O right by its own
    // measured width.
    double x = 1440;
    if (!r.before.empty()) {
      ASSERT_GT(t.size(), i);
      EXPECT_EQ(t[i].text, r.before);
      EXPECT_NEAR(t[i].x * 1440, x, 0.01);
      x += textwidthtwips("Arial", 8, false, false, r.before);
      ++i;
    }
    ASSERT_GE(t.size(), i + 2) << r.text;
    EXPECT_EQ(t[i].text, "O");
    EXPECT_NEAR(t[i].x * 1440, x, 0.01);
    EXPECT_EQ(t[i + 1].text, "/");
    EXPECT_NEAR(t[i + 1].x * 1440, x + o / 3, 0.01);
    if (!r.after.empty()) {
      ASSERT_EQ(t.size(), i + 3) << r.text;
      EXPECT_EQ(t[i + 2].text, r.after);
      // The part after the sign starts a fixed 144 twips from the O, whatever the O's width, and
      // comes back with a blank added at its end.
      EXPECT_NEAR(t[i + 2].x * 1440, x + 144, 0.01);
    } else {
      EXPECT_EQ(t.size(), i + 2);
    }
    EXPECT_NEAR(t[i].y * 1440, 720, 0.01);
  }
  vsprinter().startdoc();
  dltextcell("NO SIGN", 10, 4, false);
  ASSERT_EQ(pg().texts.size(), 1u);
  EXPECT_EQ(pg().texts[0].text, "NO SIGN");
}

TEST_F(dltest, fittedcellsshrinkbyquarterpoints) {
  settings::gs.parmsline32a = -1;
  // A text about 30 tenths wide at the list's 8 points.
  std::string text = "REINFORCING BARS";
  while (textwidthtwips("Arial", 8, false, false, text) / 144 < 30) text += "X";
  // The expected size is found independently: go up from 5 points in quarters until the text is
  // wider than 20 tenths, then take one step back. Twips divided by 144 give tenths.
  double expected = 0;
  for (double s = 5; s <= 14; s += 0.25)
    if (textwidthtwips("Arial", s, false, false, text) / 144 > 20) {
      expected = s - 0.25;
      break;
    }
  dltextcellfit(text, 5, 3, false, 20);
  ASSERT_EQ(pg().texts.size(), 1u);
  EXPECT_DOUBLE_EQ(pg().texts[0].points, expected);
  EXPECT_LE(textwidthtwips("Arial", expected, false, false, text) / 144, 20);
  dltextcellfit(text, 5, 3, false, 2);  // too wide even at 5 points
  // The first size tried, 5, already exceeds the width, so the step back gives 4.75. That is the
  // smallest size a fitted cell takes, even though the text still overflows.
  EXPECT_DOUBLE_EQ(pg().texts[1].points, 4.75);
  dltextcellfit("SHORT", 5, 3, false, 20);
  // Fitting only shrinks: a short text would fit at a larger size but keeps the list's 8 points.
  EXPECT_DOUBLE_EQ(pg().texts[2].points, 8);
  dltextcell(text, 5, 3, false);  // the next cell takes the list's size again
  EXPECT_DOUBLE_EQ(pg().texts[3].points, 8);
}

TEST_F(dltest, pagenumbers) {
  dlrun.isportrait = -1;
  dlrun.rightcolumn = 86;
  dlrun.leftmargincolumns = 10;
  dlrun.pagecounter = 2;
  dlpagenumber();
  ASSERT_EQ(pg().texts.size(), 1u);
  const textitem& t = pg().texts[0];
  // The counter is raised before it is printed, so a stored 2 gives page 3.
  EXPECT_EQ(t.text, "Page 3");
  // The text is right aligned: its left edge plus its measured width ends at the right column, 86
  // tenths.
  EXPECT_NEAR(t.x * 1440 + textwidthtwips(t.fontname, t.points, t.bold, t.italic, t.text), 86 * 144, 0.01);
  EXPECT_NEAR(t.y * 1440, 4.2 * 180, 0.01);
  dlchoices.suppresspagenumbers = -1;
  dlrun.customerpuj = -1;
  dlpagenumber();
  // A suppressed number still prints a blank to fill in, and the counter still moves from 3 to 4.
  EXPECT_EQ(pg().texts[1].text, "Page ____");
  EXPECT_NEAR(pg().texts[1].y * 1440, 8.4 * 180, 0.01);
  EXPECT_EQ(dlrun.pagecounter, 4);
  // Counted without a number, and neither counted nor numbered.
  dlchoices.islabellist = -1;
  dlpagenumber();
  EXPECT_EQ(dlrun.pagecounter, 5);
  dlchoices.islabellist = 0;
  settings::gs.parmsline32b = -1;
  dlpagenumber();
  EXPECT_EQ(dlrun.pagecounter, 5);
  EXPECT_EQ(pg().texts.size(), 2u);
  // A new page ends the page only when something was printed on it.
  settings::gs.parmsline32b = 0;
  dlchoices.suppresspagenumbers = 0;
  // The row count is cleared even when no page is open, but the document keeps its single page.
  dlrun.pagelinecount = 7;
  dlnewpage();
  EXPECT_EQ(vsprinter().pagecount(), 1);
  EXPECT_EQ(dlrun.pagelinecount, 0);
  dlrun.pageopen = -1;
  dlnewpage();
  EXPECT_EQ(vsprinter().pagecount(), 2);
  // The number goes on the page being closed, before the break. The counter stood at 5, so the
  // finished page reads 6 and the new page starts without a number.
  EXPECT_EQ(vsprinter().doc().pages[0].texts.back().text, "Page 6");
  EXPECT_EQ(dlrun.pageopen, 0);
}

// Each row switches on one layout and lists x positions, in tenths, that must or must not carry a
// separator. The total count catches extra lines that neither list names.
TEST_F(dltest, lineboxseparatorsbylayout) {
  struct row {
    const char* name;
    std::function<void()> set;
    bool shortline;
    std::vector<double> present, absent;
    std::size_t count;
  };
  auto landscape = [] { settings::gs.parmsline32a = -1; };
  // Counts written as a sum, such as 15 + 4, are the column separators plus the four side lines of
  // the triple border. On the cut sheet those four stand at 0.1, 0.2, 104.8 and 104.9.
  const std::vector<row> rows = {
      {"landscape", landscape, false, {4.5, 9, 17.5, 25, 33, 39, 81, 87, 93, 99}, {30.5, 35}, 16},
      {"landscape REL", [&] { landscape(); dlrun.printrelcolumn = -1; }, false, {30.5, 35}, {33}, 17},
      {"landscape shapes only", [&] { landscape(); dlrun.printshapecolumn = -1; }, false, {39}, {30.5, 33, 35}, 15},
      {"landscape short", landscape, true, {81}, {87, 93, 99}, 13},
      {"landscape line 142", [&] { landscape(); settings::gs.parmsline142 = -1; }, false, {3.75, 12}, {4.5}, 17},
      {"cut sheet", [] { settings::gs.parmsline32b = -1; }, false, {6, 15.5, 24, 0.1, 0.2, 104.8, 104.9}, {4.5}, 15 + 4},
      {"portrait", [] { dlrun.isportrait = -1; }, false, {4, 7.5, 59.25, 71.25}, {}, 16},
      {"portrait 542 short", [] { dlrun.isportrait = -1; settings::gs.parmsline542 = -1; }, true, {7.5, 59.25}, {4, 63.25}, 12},
      {"label", [] { dlchoices.islabellist = -1; dlrun.isportrait = -1; }, false, {7, 13, 19.5, 25.5, 34.5}, {11}, 5},
      {"label 501 no notes", [] { dlchoices.islabellist = -1; settings::gs.parmsline501 = -1; dlrun.labellistnonotes = -1; }, false, {11, 15}, {13, 34.5}, 5},
      {"iron", [] { dlrun.isironlist = -1; settings::gs.parmsline32a = -1; }, false, {6 + 85.0 / 33, 6 + 85.0 / 33 - 0.15, 6 + 85.0 * 34 / 33, 6 + 85.0 * 34 / 33 + 0.15}, {}, 36},
      {"bending details", [] { dlchoices.isbendingdetails = -1; }, false, {5.5, 29, 35, 93.5}, {}, 14},
      {"11x17", [] { settings::gs.parmsline32c = -1; }, false, {6, 46, 52, 60, 91, 98.3, 155}, {51}, 18 + 4},
      {"11x17 308", [] { settings::gs.parmsline32c = -1; settings::gs.parmsline308 = -1; }, false, {51, 55, 59}, {52}, 19 + 4},
  };
  for (const row& r : rows) {
    reset();
    // The setter runs after reset(), which would otherwise clear the flags it sets.
    r.set();
    // The right edge has to match the layout, because the border's right-hand lines are placed
    // from it: 165 gives 164.8 and 164.9.
    const double x2 = settings::gs.parmsline32c ? 165 : settings::gs.parmsline32b ? 105 : 100;
    dllinebox(7, 0, x2, r.shortline);
    const auto xs = vlines();
    for (double x : r.present) EXPECT_TRUE(has(xs, x)) << r.name << " misses " << x;
    for (double x : r.absent) EXPECT_FALSE(has(xs, x)) << r.name << " has " << x;
    EXPECT_EQ(xs.size(), r.count) << r.name;
    ASSERT_FALSE(pg().shapes.empty());
    EXPECT_EQ(pg().shapes[0].kind, shapeitem::rectangle) << r.name;
  }
  // The 8.5 x 14 list: its heading rows and its line rows, with the layout offset.
  reset();
  settings::gs.parmsline32d = -1;
  settings::gs.parmsline315 = 0.5;
  // Row 5 lies in the heading and row 12 in the list's body, and the two use different separators,
  // so each is drawn on a fresh page.
  dllinebox(5, 0, 135, true);
  auto xs = vlines();
  EXPECT_TRUE(has(xs, 45.09) && has(xs, 90.045));
  reset();
  settings::gs.parmsline32d = -1;
  settings::gs.parmsline315 = 0.5;
  dllinebox(12, 0, 135, true);
  xs = vlines();
  // The outer border line is at 5.1 rather than 0.1 because the offset of 0.5 inch moves the left
  // side by 5 tenths. The right side stays tied to 135 and gives 134.9.
  for (double x : {10.0, 16.0, 44.0, 57.0, 61.9, 114.9, 5.1, 134.9}) EXPECT_TRUE(has(xs, x)) << x;
  EXPECT_EQ(xs.size(), 19u + 4);  // with the triple border's sides
  // The varying straight bars list: three fixed boxes with two separators each.
  reset();
  dlchoices.isvarystrbarslist = -1;
  dllinebox(9, 0, 76, false);
  xs = vlines();
  // The boxes repeat every 24 tenths: 4.85 and 13.5, then 28.85 and 37.5, then 52.85 and 61.5.
  // With the three rectangles that makes nine shapes.
  EXPECT_EQ(xs, (std::vector<double>{4.85, 13.5, 28.85, 37.5, 52.85, 61.5}));
  EXPECT_EQ(pg().shapes.size(), 9u);
}

TEST_F(dltest, tripleborderonthelandscapetables) {
  settings::gs.parmsline32c = -1;
  settings::gs.parmsline248 = 20;
  // A box's top lies half a row above its row: 7 x 180 - 90 = 1170 twips. The heading gets two
  // extra lines at the top and two at the bottom.
  dlbox(7, 0, 165, 180);  // the heading box at 1170 twips: top and bottom
  EXPECT_EQ(horizontallines(), 4);
  auto xs = vlines();
  for (double x : {0.1, 0.2, 164.8, 164.9}) EXPECT_TRUE(has(xs, x)) << x;
  reset();
  settings::gs.parmsline32c = -1;
  settings::gs.parmsline248 = 20;
  dllinebox(47, 0, 165, true);  // top at 20 x 360 + 1170: the table's bottom
  EXPECT_EQ(horizontallines(), 2);
  // The box is 360 twips high, so it ends at 8370 + 360 = 8730. The two closing lines lie inside
  // it, 14.4 and 28.8 twips above that edge.
  const double bottom = 47 * 180 + 270;
  for (const shapeitem& s : pg().shapes)
    if (s.kind == shapeitem::line && s.y1 == s.y2) {
      EXPECT_TRUE(std::abs(s.y1 * 1440 - (bottom - 14.4)) < 0.01 || std::abs(s.y1 * 1440 - (bottom - 28.8)) < 0.01);
    }
  reset();
  settings::gs.parmsline32c = -1;
  dllinebox(20, 0, 165, true);  // a middle line: sides only
  EXPECT_EQ(horizontallines(), 0);
  // The flag works once: dllinebox() draws the closing lines and clears it, so a later box is not
  // closed by mistake. Both boxes are on one page, and the earlier zero shows that these two lines
  // come from the second.
  dlrun.atlastline = -1;  // the list's last line closes the table
  dllinebox(22, 0, 165, true);
  EXPECT_EQ(horizontallines(), 2);
  EXPECT_EQ(dlrun.atlastline, 0);
  reset();
  settings::gs.parmsline32a = -1;  // the landscape placing list has none
  dlbox(7, 0, 105, 180);
  // The one shape is the box's own rectangle, with no border strokes added.
  EXPECT_EQ(pg().shapes.size(), 1u);
}

TEST_F(dltest, rulingsandmarks) {
  // The first argument picks the set of rulings; values without a set, such as 4 and -1, draw
  // nothing. The value 2 draws three lines.
  dlrulings(4, 5, 0, 100, true);
  dlrulings(-1, 5, 0, 100, true);
  EXPECT_TRUE(pg().shapes.empty());
  dlrulings(2, 5, 0, 100, true);
  EXPECT_EQ(vlines(), (std::vector<double>{81.5, 88.5, 99.5}));
  EXPECT_NEAR(pg().shapes[0].y2 * 1440, 5 * 180 + 270, 0.01);

  // A mark is made of three shapes. A count of 2 or more draws two marks, the second 112.5 twips
  // to the right, so 5 looks the same as 2.
  for (std::int16_t count : {1, 2, 5}) {
    vsprinter().startdoc();
    vsprinter().setpenwidth(3);
    dlrevisionmark(10, count);
    EXPECT_EQ(pg().shapes.size(), count >= 2 ? 6u : 3u);
    for (const shapeitem& s : pg().shapes) EXPECT_EQ(s.penwidth, 30);
    // The mark uses its own pen width of 30 and puts the caller's back, so lines drawn afterwards
    // keep their thickness.
    EXPECT_EQ(vsprinter().penwidth(), 3);
    EXPECT_NEAR(pg().shapes[0].x1 * 1440, 45, 0.01);
    if (count >= 2) {
      EXPECT_NEAR(pg().shapes[3].x1 * 1440, 157.5, 0.01);
    }
  }
  vsprinter().startdoc();
  settings::gs.parmsline32c = -1;
  dlcirclevalue(10, 0.5, 1);
  const shapeitem& e = pg().shapes[0];
  EXPECT_EQ(e.kind, shapeitem::ellipse);
  EXPECT_NEAR(e.x1 * 1440, 1440 + 5544, 0.01);
  EXPECT_NEAR(e.x2 * 1440, 1440 + 5544 + 720, 0.01);
  // Row 10 is 1800 twips down, and the ellipse starts 100 twips above it.
  EXPECT_NEAR(e.y1 * 1440, 1700, 0.01);
  EXPECT_EQ(e.penwidth, 25);
}

// Only bars with no type or a standard bend type get a sketch. Mesh and accessories are told apart
// through the material table that the fixture fills, so the sizes used here must exist in it.
TEST_F(dltest, bendsketchesoflines) {
  auto line = [](const std::string& size, const std::string& type) {
    store::barline l;
    l.szgr = size;
    l.typ = type;
    l.qty = 3;
    l.dim[2] = 480;
    l.dim[3] = 1200;
    l.dim[4] = 480;
    return l;
  };
  dlbendsketch(line("S6W2.9", "17"), 30, 10, false);  // mesh
  dlbendsketch(line("ACC", ""), 30, 10, false);       // accessory
  dlbendsketch(line("5", "ZZ9"), 30, 10, false);      // not a standard type
  EXPECT_TRUE(pg().shapes.empty());
  EXPECT_TRUE(pg().texts.empty());
  dlbendsketch(line("5", ""), 30, 10, false);  // straight: the STR sketch
  ASSERT_FALSE(pg().shapes.empty());
  // The sketch starts at column 30, which is 3 inches, and must stay within 0.44 inch so that it
  // does not run into the next column.
  for (const shapeitem& s : pg().shapes) {
    EXPECT_GE(s.x1, 3.0 - 1e-6);
    EXPECT_LE(s.x2, 3.0 + 2 * 0.22 + 1e-6);
  }
  vsprinter().startdoc();
  // A font other than the list's is set first, to show that printing the dimensions leaves the
  // caller's font in place.
  vsprinter().setfontname("Courier");
  dlbendsketch(line("5", "17"), 30, 10, true);
  EXPECT_GE(pg().shapes.size(), 3u);
  EXPECT_GE(pg().texts.size(), 3u);
  EXPECT_EQ(vsprinter().fontname(), "Courier");
}

// Cells collect in dlrun.dltextline at a place fixed by their column number, not by the order of
// the calls. The call with the last argument true adds the finished line to the copy and empties
// the buffer.
TEST_F(dltest, textcopycells) {
  std::vector<std::string> copy;
  dltextcopycell(copy, "X", 1, true);
  EXPECT_TRUE(copy.empty());  // setup line 30 off
  settings::gs.parmsline30 = -1;
  dltextcopycell(copy, "ABCDEF", 16, false);
  dltextcopycell(copy, "ZZZ", 17, false);
  dltextcopycell(copy, "MARK", 1, false);
  dltextcopycell(copy, "Q", 99, true);
  ASSERT_EQ(copy.size(), 1u);
  // Column 16 keeps only three characters, so ABCDEF becomes ABC. Column 17 has no place in the
  // copy, and ZZZ is dropped. Column 99 puts Q at the very start, ahead of the mark.
  EXPECT_EQ(copy[0], "Q     MARK" + std::string(97, ' ') + "ABC");
  EXPECT_TRUE(dlrun.dltextline.empty());
  settings::gs.parmsline131 = -1;
  dltextcopycell(copy, "X", 1, true);
  EXPECT_EQ(copy.size(), 1u);
}

TEST_F(dltest, styledandturnedcells) {
  VSPrinter& vp = vsprinter();
  vp.setfontname("Arial");
  vp.setfontsize(10);
  vp.setfontbold(true);
  dlbendcell("12", 20, 8, true, false, true, 900, 6.5, true);
  const textitem& t = pg().texts[0];
  EXPECT_EQ(t.angle, 900);
  EXPECT_DOUBLE_EQ(t.points, 6.5);
  EXPECT_TRUE(t.bold);  // kept
  EXPECT_TRUE(t.underline);
  // The cell ends at 20 tenths, but its width is measured in the bold 10 points in force before
  // the call, not in the 6.5 points it prints with.
  EXPECT_NEAR(t.x * 1440, 20 * 144 - textwidthtwips("Arial", 10, true, false, "12"), 0.01);
  // Angle, size and underline return to their earlier values after a bend cell, whereas
  // dltextstyled() leaves its style on for whatever prints next.
  EXPECT_EQ(vp.textangle(), 0);
  EXPECT_EQ(vp.fontsize(), 10);
  EXPECT_FALSE(vp.fontunderline());
  dltextstyled("Before", 62, 49.6, false, true, true);
  EXPECT_TRUE(vp.fontunderline());  // stays in force
  EXPECT_NEAR(pg().texts[1].x * 1440, 62 * 144, 0.01);
  EXPECT_NEAR(pg().texts[1].y * 1440, 49.6 * 180, 0.01);
}

// --- cell texts ---

store::barline noted(const std::string& comment, const std::string& structure = "") {
  // The size is filled in because dlsizeprefixtext() puts it in front of the mark.
  store::barline l;
  l.comment = comment;
  l.structure = structure;
  l.szgr = "5";
  return l;
}

TEST_F(dltest, celltexts) {
  settings::gs.parmsline52 = -1;
  // The quarter digit is replaced by a blank, so the text keeps its six characters and its column
  // alignment. 120-11 is just as long but has no quarter digit, so it stays whole.
  EXPECT_EQ(dllengthnoquarter("12-034"), "12-03 ");
  EXPECT_EQ(dllengthnoquarter("120-11"), "120-11");
  EXPECT_EQ(dllengthnoquarter("5"), "5");
  settings::gs.parmsline52 = 0;
  EXPECT_EQ(dllengthnoquarter("12-034"), "12-034");

  // Sizes: imperial chosen on a soft metric job and the reverse; hard metric stays.
  auto& gs = settings::gs;
  // A size is converted only when the unit chosen for printing differs from the job's: bar 13 on a
  // soft metric job prints as #4.
  gs.isimperialsizes = 0, gs.issoftmetricsizes = -1;
  dlchoices.printimperialsizes = -1;
  EXPECT_EQ(dlsizetext("13", "13"), "#4");
  gs.isimperialsizes = -1, gs.issoftmetricsizes = 0;
  dlchoices.printimperialsizes = 0;
  EXPECT_EQ(dlsizetext("#4", "4"), "#13");
  EXPECT_EQ(dlsizetext("#4", "S6W2.9"), "#4");  // not rebar
  gs.parmsline18 = -1;
  EXPECT_EQ(dlsizetext("#4", "4"), "#4");
  gs.parmsline18 = 0;
  gs.isimperialsizes = 0, gs.ishardmetricsizes = -1;
  EXPECT_EQ(dlsizetext("15", "13"), "15");

  gs.parmsline32b = -1;
  // On the cut sheet the number is right aligned in three places behind the x. An x already there
  // is not doubled, a blank stays blank, and four digits simply make the text longer.
  EXPECT_EQ(dlmultipliertext("2"), "x  2");
  EXPECT_EQ(dlmultipliertext("x2"), "x2");
  EXPECT_EQ(dlmultipliertext("   "), "   ");
  EXPECT_EQ(dlmultipliertext("1234"), "x1234");
  gs.parmsline32b = 0;
  EXPECT_EQ(dlmultipliertext("2"), "2");

  gs.isimperialsizes = -1, gs.ishardmetricsizes = 0;
  // The comment must begin with RE in its first position: a leading blank gives no size prefix.
  // The mark is trimmed in both cases.
  EXPECT_EQ(dlsizeprefixtext(noted("RE BARS"), " 12A "), "5-12A");
  EXPECT_EQ(dlsizeprefixtext(noted(" RE"), " 12A "), "12A");
}

TEST_F(dltest, linesummaries) {
  // Line arrays count from 1, so element 0 is an empty placeholder here and in the arrays built
  // below.
  std::vector<store::barline> lines(1);
  lines.push_back(noted("ABC12-4", "WALL01A"));
  lines.push_back(noted("XYZ12-9", "wall01B"));
  lines.push_back(noted("QQ 77-1", "PIER02"));
  lines.push_back(noted("no dash", ""));
  // WALL01A and wall01B differ only in case and last letter, so they share one entry. A blank
  // structure adds none.
  EXPECT_EQ(dlstructurecodes(lines), "WALL01,PIER02");
  EXPECT_EQ(dljobnumbersinnotes(lines), "12,77");

  // Two extra lines are added that must not count: another piece, and the right piece without the
  // PM prefix. The empty list further down therefore has to give an empty range.
  auto pm = [](std::vector<int> numbers, std::string piece = "W1") {
    std::vector<store::barline> l(1);
    for (int n : numbers) l.push_back(noted("PM 12-" + piece + "," + std::to_string(n)));
    l.push_back(noted("PM 12-W2,1"));
    l.push_back(noted("XX 12-W1,9"));
    return l;
  };
  // The range stops at the first gap, so 3, 4, 5, 7 gives 3-5. The piece is matched without regard
  // to case.
  EXPECT_EQ(dlpiecerange(pm({3, 4, 5, 7}), "w1"), "3-5");
  EXPECT_EQ(dlpiecerange(pm({7}), "W1"), "7");
  EXPECT_EQ(dlpiecerange(pm({99, 100, 101}), "W1"), "99-100");
  EXPECT_EQ(dlpiecerange(pm({}), "W1"), "");
  EXPECT_EQ(dlpiecerange(pm({3}), "  "), "");

  std::vector<store::barline> breaks(1);
  EXPECT_EQ(dlcountbreaklines(breaks), 0);
  breaks.push_back(noted(""));
  // Blanks around the marker are allowed, but any other text beside it makes the line an ordinary
  // one.
  breaks.back().commentexpanded = "  `>  ";
  breaks.push_back(noted(""));
  breaks.back().commentexpanded = "`>x";
  EXPECT_TRUE(dlisbreakline(breaks[1]));
  EXPECT_EQ(dlcountbreaklines(breaks), 1);
}

// --- special sections ---

TEST_F(dltest, ironcodesanditemcodes) {
  EXPECT_EQ(dlironcode(1), "XP");
  EXPECT_EQ(dlironcode(6), "SI");
  EXPECT_EQ(dlironcode(0), "");
  EXPECT_EQ(dlironcode(7), "");
  auto& mg = materials::mg;
  mg.materials[3].mat6 = "12";
  mg.materials[4].mat6 = "s6w2.9";
  struct row {
    std::int32_t index;
    const char* code;
  };
  mg.materials[2].mat6 = "5";
  for (const row& r : {row{2, "900500  943647  999505"}, row{1, "900400 999400 943373 999404"},
                       row{3, ""}, row{4, "942750"}, row{5, ""}, row{0, ""}, row{9999, ""}}) {
    // The text starts as junk to prove that a material without a code clears it. Accessories, size
    // 12 and indexes outside the table all end empty.
    std::string code = "junk";
    dlitemcode(code, r.index);
    EXPECT_EQ(code, r.code) << r.index;
  }
  // Lengths printed in the other unit on a soft metric job: "13" is bar 4.
  mg.materials[3].mat6 = "13";
  settings::gs.isimperialsizes = 0, settings::gs.issoftmetricsizes = -1;
  dlrun.convertlengths = -1;
  std::string code;
  dlitemcode(code, 3);
  EXPECT_EQ(code, "900400 999400 943373 999404");
}

TEST_F(dltest, totalschartcountstherowsitprints) {
  materials::mg.materialcount = 4;  // three materials and the grand total row
  lines::weighttotals totals;
  totals.create(4, 5);
  auto put = [&](std::int32_t m, double pieces, double weight) {
    totals.add(m, lines::groupall, lines::qtypieces, lines::portionall, 1, pieces);
    totals.add(m, lines::groupall, lines::qtyweight, lines::portionall, 1, weight);
  };
  put(1, 10, 500);
  put(2, 4, 0);    // an accessory without a weight still has its row
  put(3, 0, 0);    // nothing: no row
  put(4, 14, 500);
  // Materials 1 and 2 take a row each, material 3 has neither pieces nor weight and takes none,
  // and the last index adds two.
  EXPECT_EQ(dltotalschartlines(totals, false), 1 + 1 + 2);
  // With the breakout and twelve columns the rows before the last count columns 2 to 12.
  lines::weighttotals wide;
  wide.create(4, 12);
  wide.add(1, lines::groupall, lines::qtypieces, lines::portionall, 1, 5);
  wide.add(1, lines::groupall, lines::qtypieces, lines::portionall, 3, 2);
  wide.add(1, lines::groupall, lines::qtypieces, lines::portionall, 4, 3);
  wide.add(4, lines::groupall, lines::qtypieces, lines::portionall, 1, 5);
  // Material 1 has pieces in columns 3 and 4, which makes two rows; its overall figure in column 1
  // is left out. Without the breakout it takes a single row.
  EXPECT_EQ(dltotalschartlines(wide, true), 2 + 2);
  EXPECT_EQ(dltotalschartlines(wide, false), 1 + 2);
}

TEST_F(dltest, millreportandcolourcodebox) {
  struct row {
    const char* mtr;
    std::vector<std::string> texts;
  };
  // D asks for domestic steel and adds a second text, and a lower case y counts as yes.
  for (const row& r : {row{"D", {"MTR'S REQUIRED", "DOMESTIC"}}, row{"y", {"MTR'S REQUIRED"}}, row{"N", {}}}) {
    vsprinter().startdoc();
    store::stg.curjob.mtrrequired = r.mtr;
    dlmillreportline();
    std::vector<std::string> got;
    for (const textitem& t : pg().texts) got.push_back(t.text);
    EXPECT_EQ(got, r.texts) << r.mtr;
    for (const textitem& t : pg().texts) EXPECT_DOUBLE_EQ(t.points, 28);
  }
  vsprinter().startdoc();
  settings::gs.parmsline32b = -1;
  // The helper is called for each row but acts only on certain ones: row 52 prints the caption and
  // row 54 the whole block of eight cells at once.
  dlcolorcodecell(50, 10);
  dlcolorcodecell(62, 10);
  EXPECT_TRUE(pg().texts.empty());
  dlcolorcodecell(52, 10);
  ASSERT_EQ(pg().texts.size(), 1u);
  EXPECT_EQ(pg().texts[0].text, "COLOR CODE:");
  EXPECT_NEAR(pg().texts[0].x * 1440, 11 * 144, 0.01);
  EXPECT_DOUBLE_EQ(pg().texts[0].points, 8);  // the list's font
  dlcolorcodecell(54, 10);
  ASSERT_EQ(pg().texts.size(), 9u);
  EXPECT_EQ(pg().texts[1].text, "AREA");
  EXPECT_EQ(pg().texts[2].text, "2E2");
  EXPECT_EQ(pg().texts[8].text, "3E1");
  for (std::size_t i = 1; i < 9; ++i) EXPECT_DOUBLE_EQ(pg().texts[i].points, 7.5);
  // 67.5 x 144 and 54 x 180 are both 9720 twips, so the cells stand on the row that was passed in.
  EXPECT_NEAR(pg().texts[2].y * 1440, 67.5 * 144, 0.01);
}

TEST_F(dltest, ironlistheader) {
  settings::gs.parmsline32a = -1;
  dlrun.isironlist = -1;
  store::stg.curjob.jobnumber = "4711";
  store::stg.currelease.note[1] = "north wall";
  store::stg.currelease.note[8] = " TAG ";
  store::stg.currelease.note[9] = "GED";
  store::stg.currelease.releasenumber = "4711-02";
  store::stg.currelease.datetodeliver = "03/15/98";
  std::vector<store::barline> lines(1);
  lines.push_back(noted("ABC12-4", "WALL01A"));
  std::int32_t colour = 255;
  std::int16_t counter = 0;
  double row = 0;
  // Colour, counter and row are passed by reference: the header resets the colour, counts itself
  // and hands back the row it ended on.
  dlironlistheader(colour, lines, counter, row, 100);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(row, 4);
  std::vector<std::string> texts;
  for (const textitem& t : pg().texts) texts.push_back(t.text);
  // After the title the texts come in pairs, a label and then its value, so the values are at the
  // even indexes.
  ASSERT_EQ(texts.size(), 15u);
  EXPECT_EQ(texts[0], "NORTH WALL - IRON LIST");
  EXPECT_EQ(texts[1], "BED:");
  EXPECT_EQ(texts[2], "4711");
  EXPECT_EQ(texts[4], "12");
  EXPECT_EQ(texts[6], "WALL01");
  EXPECT_EQ(texts[8].size(), 8u);  // MM/DD/YY
  // Only the last four characters of the release number are printed.
  EXPECT_EQ(texts[10], "1-02");
  EXPECT_EQ(texts[12], "03/15/98");
  // Notes 8 and 9 are trimmed and joined without a blank between them.
  EXPECT_EQ(texts[14], "TAGGED");
  EXPECT_NEAR(pg().texts[1].y * 1440, 2 * 180, 0.01);
  EXPECT_NEAR(pg().texts[9].y * 1440, 4 * 180, 0.01);
  EXPECT_NEAR(pg().texts[0].x * 1440 + textwidthtwips(pg().texts[0].fontname, 15, true, true, texts[0]) / 2,
              50 * 144, 0.5);
}

TEST_F(dltest, noticeblock) {
  settings::gs.parmsline32b = -1;
  settings::gs.companylines[1][1] = "ACME REBAR";
  store::stg.curjob.companyindex = 1;
  vsprinter().setpenwidth(4);
  // The company name comes from the row of companylines that the job's company index selects. The
  // frame is drawn first with a pen of 100, and the caller's width of 4 is restored afterwards.
  dlnoticeblock();
  std::vector<std::string> texts;
  for (const textitem& t : pg().texts) texts.push_back(t.text);
  ASSERT_GE(texts.size(), 12u);
  EXPECT_EQ(texts[0], "RECEIVED BY  ___________________ DATE _________");
  EXPECT_EQ(texts[7], "by: ACME REBAR");
  EXPECT_TRUE(pg().texts[2].bold && pg().texts[2].underline);
  EXPECT_EQ(vsprinter().penwidth(), 4);
  const shapeitem& box = pg().shapes.front();
  EXPECT_NEAR(box.y1 * 1440, 8010, 0.01);
  EXPECT_NEAR(box.y2 * 1440, 9720, 0.01);
  EXPECT_EQ(box.penwidth, 100);
}

}  // namespace
