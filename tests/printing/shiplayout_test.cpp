// The text and box helpers of the shipping list and the recut list.
#include "printing/shiplayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/text.h"
#include "data/settingsstate.h"
#include "printing/barlist/barlist.h"
#include "printing/metrics.h"
#include "printing/surface.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"
#include "printing/headlessprint.h"

namespace {

using namespace printing;

class shiplayouttest : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;

  void SetUp() override {
    vsprinter().startdoc();
    testsupport::headlessprinting();
  }
  // GoogleTest calls this even when an ASSERT ended the test early, so the document does not stay
  // open for the next test.
  void TearDown() override {
    vsprinter().enddoc();
  }
  // Needs an open document with at least one page. The reference belongs to that document, so
  // fetch it again after another startdoc.
  static const page& current() { return vsprinter().doc().pages.back(); }
  // Twips of a text in the shipping list's font (Arial 10.5 unless set).
  static double width(const std::string& t) { return vsprinter().textwidth(t); }
  // Returns copies in drawing order, which lets the tests check shapes by index.
  static std::vector<shapeitem> shapes(shapeitem::kindtype kind) {
    std::vector<shapeitem> out;
    for (const shapeitem& s : current().shapes)
      if (s.kind == kind) out.push_back(s);
    return out;
  }
  // Columns of the vertical rules drawn so far.
  static std::vector<double> rulecolumns() {
    std::vector<double> out;
    // A rule counts as vertical only when both x values are exactly equal, which leaves out
    // slanted lines such as the fraction's slash.
    for (const shapeitem& s : shapes(shapeitem::line))
      if (s.x1 == s.x2) out.push_back(s.x1 * 10);
    return out;
  }
};

TEST_F(shiplayouttest, nothingdrawnwithoutputoff) {
  bls.printoutputon = 0;
  // The offset is not zero on purpose: a box helper that moved its edges before checking the flag
  // would turn 1 and 40 into 4 and 43.
  bls.printleftoffset = 3;
  std::string t = "5-10";
  printshiptextif(bls.printoutputon, t, 10, 2, -1);
  std::array<std::string, 6> cells = {"", "2", "#5", "10-00", "M1", "42"};
  printshipcells(cells, 0, 5, 0);
  printshipcolumnheads(0, 5);
  drawshipheadsbox(5, 0, -1);
  double from = 1, to = 40;
  drawshiprowbox(5, from, to, -1);
  EXPECT_EQ(from, 1);
  EXPECT_EQ(to, 40);
  drawshipfourcolumnbox(5, 0, 77);
  drawshipbox(5, 0, 76, 4);
  EXPECT_TRUE(current().texts.empty());
  EXPECT_TRUE(current().shapes.empty());
  // The recut list's helpers follow their own flag.
  bls.isprintingpass = 0;
  printrightaligned(t, 10, 2, -1);
  drawrecutrowbox(5, 0, 77);
  EXPECT_TRUE(current().texts.empty());
  EXPECT_TRUE(current().shapes.empty());
}

TEST_F(shiplayouttest, boxesshiftedbytheoffset) {
  bls.printoutputon = -1;
  bls.printleftoffset = 3;
  bls.leftshiftcolumns = 1;
  double from = 1, to = 40;
  drawshiprowbox(5, from, to, -1);
  // The helper writes the shifted edges back to the caller: 1 + 3 = 4 and 40 + 3 = 43.
  EXPECT_EQ(from, 4);
  EXPECT_EQ(to, 43);
  auto boxes = shapes(shapeitem::rectangle);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].x1 * 10, 4, 1e-9);
  EXPECT_NEAR(boxes[0].x2 * 10, 43, 1e-9);
  // The row box starts half a line above its row and is two lines high: 5 - 0.5 = 4.5, then 6.5.
  EXPECT_NEAR(boxes[0].y1 * 8, 4.5, 1e-9);
  EXPECT_NEAR(boxes[0].y2 * 8, 6.5, 1e-9);
  // Rules at the offset plus 6, 16, 25, 33, 38 and then every 5 1/6 columns, each also shifted
  // by the bar list's left shift.
  auto r = rulecolumns();
  // Five fixed rules plus eleven evenly spaced ones. They do not depend on the box's edges: the
  // box ends at 43, while the last rule stands at 42 + 31 x 11 / 6, about 98.83.
  ASSERT_EQ(r.size(), 16u);
  const double first[] = {6, 16, 25, 33, 38};
  // The 4 is the offset of 3 plus the left shift of 1, so the first rule stands at 4 + 6 = 10.
  for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(r[k], 4 + first[k], 1e-9);
  for (std::size_t i = 1; i <= 11; ++i) EXPECT_NEAR(r[4 + i], 4 + 38 + 31.0 * i / 6, 1e-5);
  EXPECT_NEAR(r.back(), 4 + 38 + 31.0 * 11 / 6, 1e-5);

  // The setup flag chooses between five rules and four; the last one is at 77 either way.
  struct row {
    flag line545;
    std::vector<double> rules;
  } fourcolumn[] = {{-1, {10, 27, 44, 61, 77}}, {0, {10, 31, 54, 77}}};
  for (const row& c : fourcolumn) {
    // A new document gives an empty page, so the counts below cover this case alone.
    vsprinter().startdoc();
    settings::gs.parmsline545 = c.line545;
    drawshipfourcolumnbox(5, 0, 77);
    const auto b = shapes(shapeitem::rectangle);
    ASSERT_EQ(b.size(), 1u);
    // The box moves by the offset only, the rules by offset and left shift: 77 becomes 80 for the
    // box edge and 81 for the last rule.
    EXPECT_NEAR(b[0].x1 * 10, 3, 1e-9);
    EXPECT_NEAR(b[0].x2 * 10, 80, 1e-9);
    const auto rr = rulecolumns();
    ASSERT_EQ(rr.size(), c.rules.size());
    for (std::size_t k = 0; k < rr.size(); ++k) EXPECT_NEAR(rr[k], 4 + c.rules[k], 1e-9);
  }

  vsprinter().startdoc();
  drawshipbox(13, 2.5, 78.5, 4);
  const auto b = shapes(shapeitem::rectangle);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0].x1 * 10, 5.5, 1e-9);
  EXPECT_NEAR(b[0].x2 * 10, 81.5, 1e-9);
  // The last argument sets the depth: the top is 13 - 0.5 = 12.5 and the bottom 13 + 4 + 0.5 =
  // 17.5.
  EXPECT_NEAR(b[0].y1 * 8, 12.5, 1e-9);
  EXPECT_NEAR(b[0].y2 * 8, 17.5, 1e-9);
}

TEST_F(shiplayouttest, cellsandcolumnheads) {
  bls.printoutputon = -1;
  bls.printleftoffset = 3;
  bls.weightunittext = "LB";
  std::array<std::string, 6> cells = {"", "12  ", "#5", "10-00", "M1", "42"};
  printshipcells(cells, 10, 5, -1);
  // Trailing blanks are cut in the caller's own array, not just in the printed text.
  EXPECT_EQ(cells[1], "12");
  const auto& texts = current().texts;
  ASSERT_EQ(texts.size(), 5u);
  // Cell 1 starts at its column (the flag), 4 (MARK) starts there, the others end there.
  const struct {
    // Each column is the offset 3 plus the base 10 plus the cell's own place: 4, 9, 16, 18 and 31
    // give 17, 22, 29, 31 and 44.
    double column;
    bool starts;
  } at[5] = {{17, true}, {22, false}, {29, false}, {31, true}, {44, false}};
  for (std::size_t k = 0; k < 5; ++k) {
    const textitem& t = texts[k];
    // The width comes in points, and 72 points make an inch, so x + w is the text's right end in
    // inches.
    const double w = textwidthpoints(t.fontname, t.points, t.bold, t.italic, t.text) / 72;
    EXPECT_NEAR((at[k].starts ? t.x : t.x + w) * 10, at[k].column, 1e-6) << t.text;
    EXPECT_NEAR(t.y * 8, 5, 1e-9);
  }

  // Either flag alone drops the weight head, shown by an empty unit here. The box and its four
  // dividers stay the same.
  struct row {
    flag line340, hide;
    std::string unit;
  } cases[] = {{0, 0, "LB"}, {-1, 0, ""}, {0, -1, ""}};
  for (const row& c : cases) {
    vsprinter().startdoc();
    settings::gs.parmsline340 = c.line340;
    bls.options.hideweights = c.hide;
    printshipcolumnheads(0, 13);
    const auto& t = current().texts;
    std::vector<std::string> heads;
    for (const textitem& x : t) heads.push_back(x.text);
    std::vector<std::string> wanted = {"QTY", "SIZE", "LENGTH", "MARK"};
    if (!c.unit.empty()) wanted.push_back(c.unit);
    EXPECT_EQ(heads, wanted);
    const auto b = shapes(shapeitem::rectangle);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NEAR(b[0].x1 * 10, 3, 1e-9);
    EXPECT_NEAR(b[0].x2 * 10, 35, 1e-9);
    const auto r = rulecolumns();
    ASSERT_EQ(r.size(), 4u);
    const double k[] = {4.5, 9.5, 16.75, 26};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(r[i], 3 + k[i], 1e-9);
  }
}

TEST_F(shiplayouttest, dimensionalignment) {
  // Where the text starts, in twips, for a right-aligned text at column 20.
  struct row {
    std::string text;
    flag dimcell;
    double line140;
    // A 2 put in front only reserves one more digit's width; it is not printed. So 5-10 starts
    // where 25-10 would, while 5-6 gets no extra room.
    std::string measured;  // the text whose width is taken off the column
    // The setup value is in inches: 0.25 x 1440 = 360 twips to the right. With it set, 5-10 is
    // measured as it stands, even in dimension mode.
    double extra;          // twips added after that
  } cases[] = {
      {"5-10", -1, 0, "25-10", 0},       // starts where one digit longer would
      {"15-10", -1, 0, "15-10", 0},      {"5-6", -1, 0, "5-6", 0},
      {"  42", -1, 0, "242", 0},         // a two-character value without a dash
      {"5-10", 0, 0, "5-10", 0},         {"5-10", -1, 0.25, "5-10", 360},
      {"15-10", -1, 0.25, "15-10", 360},
  };
  for (const row& c : cases) {
    vsprinter().startdoc();
    bls.dimcellmode = c.dimcell;
    settings::gs.parmsline140 = c.line140;
    std::string t = c.text;
    printshiptext(t, 20, 3, -1);
    ASSERT_EQ(current().texts.size(), 1u);
    const textitem& x = current().texts[0];
    EXPECT_EQ(x.text, core::trimleftnulsandblanks(c.text));
    // The caller's string loses its leading blanks too, so it must match what was printed.
    EXPECT_EQ(t, x.text);
    EXPECT_NEAR(x.x * 1440, 20 * 144 - width(c.measured) + c.extra, 1e-6) << c.text;
    EXPECT_NEAR(x.y * 8, 3, 1e-9);
    EXPECT_EQ(x.points, 10.5);
  }
  // The font of setup lines 33 and 34 (a size of 7 or less keeps 10.5).
  vsprinter().startdoc();
  settings::gs.parmsline33 = "Courier New";
  settings::gs.parmsline34 = 9;
  std::string t = "A";
  printshiptext(t, 1, 1, 0);
  EXPECT_EQ(current().texts.back().fontname, "Courier New");
  EXPECT_EQ(current().texts.back().points, 9);
  settings::gs.parmsline34 = 7;
  printshiptext(t, 1, 1, 0);
  EXPECT_EQ(current().texts.back().points, 10.5);
}

TEST_F(shiplayouttest, eighthsfraction) {
  bls.dimcellmode = -1;
  bls.eighthsnumerator = 3;
  // A size other than the list's own, so the check for 10.5 at the end cannot pass merely because
  // nothing touched the font.
  vsprinter().setfontsize(12);
  std::string t = "15-10";
  printshiptext(t, 20, 3, -1);
  const auto& texts = current().texts;
  // The value, the numerator and the 8 are separate texts, in that order; the slash is a line
  // shape.
  ASSERT_EQ(texts.size(), 3u);
  const double x0 = 20 * 144, y = 3 * 180;
  // The value moves left by one digit and 72 twips more.
  EXPECT_NEAR(texts[0].x * 1440, x0 - width("15-10") - width("2") - 72, 1e-6);
  EXPECT_EQ(texts[1].text, "3");
  EXPECT_EQ(texts[1].points, 6.5);
  // With x0 = 2880 the 3 starts at 2721.6 and the 8 at 2808, which is 100.8 twips lower.
  EXPECT_NEAR(texts[1].x * 1440, x0 - 158.4, 1e-6);
  EXPECT_NEAR(texts[1].y * 1440, y, 1e-6);
  EXPECT_EQ(texts[2].text, "8");
  EXPECT_NEAR(texts[2].x * 1440, x0 - 72, 1e-6);
  EXPECT_NEAR(texts[2].y * 1440, y + 100.8, 1e-6);
  const auto slash = shapes(shapeitem::line);
  ASSERT_EQ(slash.size(), 1u);
  // The slash rises from lower left to upper right, 144 twips each way: from (2721.6, 748.8) to
  // (2865.6, 604.8).
  EXPECT_NEAR(slash[0].x1 * 1440, x0 - 158.4, 1e-6);
  EXPECT_NEAR(slash[0].y1 * 1440, y + 208.8, 1e-6);
  EXPECT_NEAR(slash[0].x2 * 1440, x0 - 14.4, 1e-6);
  EXPECT_NEAR(slash[0].y2 * 1440, y + 64.8, 1e-6);
  EXPECT_EQ(slash[0].penwidth, 5);
  // The pen must go back to 0, or lines drawn later would take on the slash's thickness.
  EXPECT_EQ(vsprinter().penwidth(), 0);
  EXPECT_EQ(vsprinter().fontsize(), 10.5);  // the value's size is put back
}

TEST_F(shiplayouttest, recutlisthelpers) {
  bls.isprintingpass = -1;
  // The recut list takes its font name from this setting, whatever the setting is called.
  settings::gs.printerport = "Courier New";
  bls.dimcellmode = -1;
  std::string t = " 5-10";
  printrightaligned(t, 30, 4, -1);
  ASSERT_EQ(current().texts.size(), 1u);
  const textitem& x = current().texts[0];
  EXPECT_EQ(x.fontname, "Courier New");
  EXPECT_EQ(x.points, 10.5);
  // The leading blank adds no width: the text is measured as 5-10 with one digit more.
  EXPECT_NEAR(x.x * 1440, 30 * 144 - width("25-10"), 1e-6);
  // "See special sketch" gets no special case here: it is right-aligned like any text.
  std::string s = "See special sketch";
  printrightaligned(s, 30, 6, -1);
  EXPECT_NEAR(current().texts.back().x * 1440, 30 * 144 - width(s), 1e-6);

  bls.leftshiftcolumns = 2;
  drawrecutrowbox(8, 0, 77);
  const auto b = shapes(shapeitem::rectangle);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0].x1 * 10, 0, 1e-9);
  EXPECT_NEAR(b[0].x2 * 10, 77, 1e-9);
  const auto r = rulecolumns();
  ASSERT_EQ(r.size(), 4u);
  // The left shift of 2 moves only the rules, from 10, 31, 54 and 77; the box above stays at 0 to
  // 77.
  const double k[] = {12, 33, 56, 79};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(r[i], k[i], 1e-9);

  // The page count goes up before it prints: the first page is 1.
  vsprinter().startdoc();
  bls.printpagecount = 0;
  printpageof(3);
  printpageof(3);
  ASSERT_EQ(current().texts.size(), 2u);
  EXPECT_EQ(current().texts[0].text, " 1 of 3");
  EXPECT_EQ(current().texts[1].text, " 2 of 3");
  EXPECT_NEAR(current().texts[0].x * 10, 91, 1e-9);
  EXPECT_NEAR(current().texts[0].y * 8, 8.4, 1e-9);
  EXPECT_EQ(bls.printpagecount, 2);
  // The counting pass counts without printing.
  bls.isprintingpass = 0;
  printpageof(3);
  EXPECT_EQ(bls.printpagecount, 3);
  EXPECT_EQ(current().texts.size(), 2u);
}

TEST(twocolumnposition, entriesbycolumn) {
  struct row {
    // n is the entry's number from 1 and m the entries per column. The row is top plus 2 for each
    // place down the column: entry 20 gives 13 + 40 = 53, and entry 21 starts the second column at
    // 15.
    std::int16_t n, m;
    double top;
    std::int16_t column, row;
  } cases[] = {{1, 20, 13, 0, 15},  {20, 20, 13, 0, 53},  {21, 20, 13, 50, 15},
               {40, 20, 13, 50, 53}, {1, 20, 12.5, 0, 14}, {2, 20, 13.5, 0, 18}};
  for (const row& c : cases) {
    // Both start at -1, a value no case expects, so a result left unset would fail.
    std::int16_t column = -1, r = -1;
    printing::twocolumnposition(c.n, column, r, c.top, c.m);
    EXPECT_EQ(column, c.column) << c.n;
    // Halves round to the even row: 12.5 + 2 = 14.5 gives 14, and 13.5 + 4 = 17.5 gives 18.
    EXPECT_EQ(r, c.row) << c.n << " top " << c.top;
  }
}

}  // namespace
