// The detailing list's row printer and the extra item beside a row.
#include "printing/detailinglist/dllines_fixture.h"
#include "printing/detailinglist/dlprimitives.h"

namespace dllinestest {
namespace {

// Checks the row printer by filling dlloc.rowcells by hand and calling dlprintrow, and the item
// beside a row by calling dlprintlineextra, so the line printer that normally fills the cells is
// not involved. Both take the style, the current row and the settings from shared globals, which
// must be set before the call. The notes travel separately in dlline.rownotes, and a row that
// prints them empties that field. Several tests print two rows on one page, so their later checks
// see the texts and shapes of both.
class dllinesrows : public dllinesfixture {
 protected:
  // Fills rowcells 0 to last and prints them at the row.
  void printrow(std::int16_t last, const std::vector<std::pair<int, std::string>>& cells, std::int16_t row) {
    // Clearing comes first, or cells of an earlier printrow in the same test would print again.
    dlclearrowcells(last);
    for (const auto& [k, v] : cells) dlloc.rowcells[static_cast<std::size_t>(k)] = v;
    dlloc.currow = row;
    dlprintrow();
  }
  // Copies the ovals out in drawing order, so a test can count them and measure them.
  std::vector<shapeitem> ellipses() {
    std::vector<shapeitem> out;
    for (const shapeitem& s : pg().shapes)
      if (s.kind == shapeitem::ellipse) out.push_back(s);
    return out;
  }
};

TEST_F(dllinesrows, labelovalsandnudges) {
  auto& gs = settings::gs;
  struct row {
    std::string name;
    int style;  // 0 cut sheet, 1 11x17, 2 8.5 x 14
    std::string label;
    std::int16_t currow;
    double width, shift;  // inches; width 0: no oval
    double nudge;         // columns left of the cell's place
  };
  // Shifts are in inches and nudges in columns. A label of four characters gets a wider oval and
  // no nudge, while shorter ones move left: 0.7 columns for two characters on the cut sheet, 1.1
  // for one. On the heads' row the oval is dropped but the nudge stays.
  const std::vector<row> rows = {
      {"cut sheet, two characters", 0, "B2", 10, 0.4, 0, 0.7},
      {"cut sheet, one character", 0, "B", 10, 0.4, 0, 1.1},
      {"cut sheet, four characters", 0, "AB12", 10, 0.6, -0.1, 0},
      {"cut sheet, on the heads' row", 0, "B2", 7, 0, 0, 0.7},
      {"11x17, three characters", 1, "ABC", 8, 0.4, 0, 0.3},
      {"8.5 x 14, four characters", 2, "AB12", 12, 0.6, -0.2, 0},
      {"8.5 x 14, row 11", 2, "AB12", 11, 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    reset();
    if (r.style == 0) cutsheet();
    else if (r.style == 1) tabloid();
    else legal();
    gs.parmsline192 = -1;
    printrow(r.style == 0 ? 17 : 20, {{0, r.label}}, r.currow);
    const auto ovals = ellipses();
    if (r.width == 0) {
      EXPECT_TRUE(ovals.empty());
    } else {
      ASSERT_EQ(ovals.size(), 1u);
      // The oval's left edge in twips before the shift. With four characters, 8.5 x 14 gives 1044
      // - 288 = 756, while the cut sheet gives 20 - 144 = -124, which is held at 0.
      const double base = r.style == 0 ? 20 : r.style == 1 ? 5544 : 1044;
      // Never left of the printable area's edge, the list's 0.
      EXPECT_NEAR(ovals[0].x1 * 1440, std::max(0.0, base + r.shift * 1440), 1e-6);
      EXPECT_NEAR((ovals[0].x2 - ovals[0].x1), r.width, 1e-9);
      // The top lies 100 twips above the row: row 10 is at 1800, the oval starts at 1700.
      EXPECT_NEAR(ovals[0].y1 * 1440, r.currow * 180 - 100, 1e-6);
    }
    dlsetcolumns();
    EXPECT_NEAR(text(r.label).end, dlloc.columnx[0] - r.nudge, 1e-6);
  }
}

TEST_F(dllinesrows, labellistovalsbutnotontheheads) {
  portrait();
  dlchoices.islabellist = -1;
  settings::gs.parmsline192 = -1;
  // Row 4 belongs to the heads, so the word there gets no oval. The label in the same cell on row
  // 6 does.
  printrow(17, {{1, "LABEL"}}, 4);
  EXPECT_TRUE(ellipses().empty());
  printrow(17, {{1, "A7"}}, 6);
  ASSERT_EQ(ellipses().size(), 1u);
  EXPECT_NEAR(ellipses()[0].x2 - ellipses()[0].x1, 0.55, 1e-9);
}

TEST_F(dllinesrows, cellsastyledoesnotshow) {
  // Bending details: the label and quantity never print, the dimensions do.
  dlchoices.isbendingdetails = -1;
  // No style function is called for this list, so the right edge has to be set by hand.
  dlrun.rightcolumn = 105;
  printrow(17, {{0, "  2"}, {1, "    5"}, {2, "#5"}, {6, "4-00"}}, 10);
  EXPECT_FALSE(printed("  2"));
  EXPECT_FALSE(printed("    5"));
  EXPECT_NEAR(text("4-00").end, 34.4, 1e-6);

  // The iron list: a quantity of "0" and every cell from 4 on stay blank.
  reset();
  dlrun.isironlist = -1;
  dlrun.rightcolumn = 105;
  // Cell 2 is filled as well, to show that the row does print and that the blanks are not due to a
  // row skipped as a whole.
  printrow(17, {{1, "  0  "}, {2, "#5"}, {4, "MARK"}, {6, "4-00"}}, 10);
  EXPECT_FALSE(printed("  0"));
  EXPECT_FALSE(printed("MARK"));
  EXPECT_FALSE(printed("4-00"));
  EXPECT_NEAR(text("#5").x, 82.5, 1e-6);

  // Varying straight bars: cells 0 to 3, then the row ends (no notes, no extra).
  reset();
  portrait();
  dlchoices.isvarystrbarslist = -1;
  dlrun.varyblock = 1;
  dlrun.printweightcolumn = -1;
  // This row ends before the notes are handled, so they are neither printed nor cleared. The text
  // is still waiting in rownotes afterwards.
  dlline.rownotes = "KEPT";
  printrow(17, {{1, "#5"}, {2, "10-00"}, {3, "V1"}, {5, "TYP"}}, 10);
  EXPECT_TRUE(printed("V1"));
  EXPECT_FALSE(printed("TYP"));
  EXPECT_FALSE(printed("KEPT"));
  EXPECT_EQ(dlline.rownotes, "KEPT");
}

TEST_F(dllinesrows, labellistrowendsbeforethenotesunlesswanted) {
  portrait();
  dlchoices.islabellist = -1;
  // Cell 7 is filled but stays off the page, because the setting that shows it is not on here. The
  // second half turns it on.
  printrow(17, {{1, "A1"}, {6, "TOP"}, {7, "  2"}}, 10);
  EXPECT_TRUE(printed("TOP"));
  EXPECT_FALSE(printed("  2"));
  reset();
  portrait();
  dlchoices.islabellist = -1;
  // Drops the notes in cell 6 without ending the row: cell 7 behind it still prints.
  dlrun.labellistnonotes = -1;
  settings::gs.parmsline501 = -1;
  printrow(17, {{1, "A1"}, {6, "TOP"}, {7, "  2"}}, 10);
  EXPECT_FALSE(printed("TOP"));
  EXPECT_NEAR(text("  2").end, 10, 1e-6);
}

TEST_F(dllinesrows, marginnumbers) {
  auto& gs = settings::gs;
  portrait();
  gs.parmsline590 = -1;
  dlloc.lineindex = 7;
  printrow(17, {{1, "    5"}}, 10);
  const placed n = text("7");
  EXPECT_EQ(n.angle, 900);
  EXPECT_DOUBLE_EQ(n.points, 6.5);
  EXPECT_NEAR(n.x, 0.1, 1e-6);
  // The number stands 1.2 rows below the row it belongs to, here row 10.
  EXPECT_NEAR(n.row, 11.2, 1e-6);
  // The heads' row headed "QTY" gets none; one headed "TOTAL QTY" does.
  reset();
  portrait();
  gs.parmsline590 = -1;
  dlloc.lineindex = 7;
  printrow(17, {{1, "QTY"}}, 4);
  EXPECT_FALSE(printed("7"));
  // Same row and same page as the check before, so it is the wording of the head that decides, not
  // the row.
  printrow(17, {{1, "TOTAL QTY"}}, 4);
  EXPECT_TRUE(printed("7"));

  // The cut sheet's bar lines carry their line number there instead of in a cell.
  reset();
  cutsheet();
  gs.parmsline360 = -1;
  printrow(18, {{1, "    5"}, {18, "42"}}, 10);
  EXPECT_EQ(text("42").angle, 900);
  // The cell is emptied once its number has gone to the margin. The count of two texts below
  // confirms that 42 is not printed a second time in its column.
  EXPECT_EQ(dlloc.rowcells[18], "");
  EXPECT_EQ(texts().size(), 2u);
}

TEST_F(dllinesrows, notescellfitsitsspace) {
  // 11x17: from column 19's place to ten columns before the multiplier's.
  tabloid();
  settings::gs.parmsline249 = 0.5;  // notes at 13, multiplier at 55: 32 columns
  // Too wide for the space at 8 points, so the type has to shrink. The text is neither cut nor
  // wrapped.
  const std::string wide(36, 'W');
  dlline.rownotes = wide;
  printrow(20, {}, 10);
  placed t = text(wide);
  EXPECT_NEAR(t.x, 13, 1e-6);
  EXPECT_LE(t.end, 45 + 1e-6);
  EXPECT_LT(t.points, 8);
  EXPECT_EQ(dlline.rownotes, "");

  reset();
  landscape();
  dlline.rownotes = wide;
  printrow(17, {}, 10);
  t = text(wide);
  EXPECT_NEAR(t.x, 82, 1e-6);
  // From 82 to 105 there are 23 columns, fewer than on the 11x17 list above, and the same text
  // must still fit.
  EXPECT_LE(t.end, 105 + 1e-6);
  EXPECT_LT(t.points, 8);
  dlline.rownotes = "TOP";
  printrow(17, {}, 12);
  // The smaller type was for the wide note alone; the next row is back at 8 points.
  EXPECT_DOUBLE_EQ(text("TOP").points, 8);
}

TEST_F(dllinesrows, legalcommentrowprintsonlyitsitemcell) {
  legal();
  // Limits the next row to this one cell. The printer sets it back to 0 afterwards, otherwise
  // later rows would lose their other cells too.
  dlline.onlycolumn = 18;
  dlline.rownotes = "DROPPED";
  printrow(20, {{2, "#5"}, {18, "4"}}, 14);
  EXPECT_TRUE(printed("4"));
  EXPECT_FALSE(printed("#5"));
  EXPECT_FALSE(printed("DROPPED"));
  EXPECT_EQ(dlline.onlycolumn, 0);
}

TEST_F(dllinesrows, textcopylines) {
  auto& gs = settings::gs;
  gs.parmsline30 = -1;
  landscape();
  dlline.rownotes = "TOP";
  printrow(17, {{0, "  1"}, {1, "    5"}, {4, "B1"}}, 10);
  ASSERT_EQ(dlloc.textcopy.size(), 1u);
  const std::string& l = dlloc.textcopy[0];
  // The copy has fixed text columns: cell 0 at 0, cell 1 at 6, cell 4 at 31. Blanks fill the gaps,
  // so the offsets hold whatever the cells contain.
  EXPECT_EQ(l.substr(0, 3), "  1");
  EXPECT_EQ(l.substr(6, 5), "    5");
  EXPECT_EQ(l.substr(31, 2), "B1");
  EXPECT_EQ(l.substr(89, 3), "TOP");  // at the text column of cell 13
}

// --- the line extra ---

struct extracase {
  // One case for the item beside a row. An empty text together with sketch at false means that
  // nothing at all may be drawn.
  std::string name;
  std::function<void()> setup;
  std::int16_t row;
  std::string text;  // the text printed, empty for a sketch or nothing
  double at;         // its end (right-aligned weight) or start
  bool sketch;
  int linesadded;
};

TEST_F(dllinesrows, lineextrabystyleandrow) {
  const std::vector<extracase> cases = {
      {"cut sheet weight", [] { cutsheet(); dlrun.printweightcolumn = -1; }, 10, "1234", 34, false, 0},
      {"11x17 weight, no labels", [] { tabloid(); dlrun.printweightcolumn = -1; }, 10, "1234", 43, false, 0},
      {"11x17 weight with labels",
       [] {
         tabloid();
         dlrun.printweightcolumn = -1;
         // Labels move the weight: its end goes from 43 to 34.
         dlloc.haslabels = -1;
       },
       10, "1234", 34, false, 0},
      {"8.5 x 14 REL", [] { legal(); dlrun.printrelcolumn = -1; }, 12, "F7", 44, false, 0},
      {"weight wins over REL",
       [] {
         legal();
         dlrun.printrelcolumn = -1;
         // Both columns are asked for, but one text is expected: the weight, ending at 47.
         dlrun.printweightcolumn = -1;
       },
       12, "1234", 47, false, 0},
      {"8.5 x 14 row 11", [] { legal(); dlrun.printrelcolumn = -1; }, 11, "", 0, false, 0},
      {"cut sheet shape", [] { cutsheet(); dlrun.printshapecolumn = -1; }, 10, "", 0, true, 0},
      {"landscape shape", [] { landscape(); dlrun.printshapecolumn = -1; }, 10, "", 0, false, 0},
      {"overlaid, row 6", [] { dlchoices.isbendingdetails = -1; dlchoices.bendshapesoverlaid = -1; }, 6, "", 0, true, 4},
      {"overlaid, row 5", [] { dlchoices.isbendingdetails = -1; dlchoices.bendshapesoverlaid = -1; }, 5, "", 0, false, 0},
  };
  for (const extracase& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    c.setup();
    // The bend type and two dimensions give the sketch cases something to draw.
    store::barline l = bar(3, "5", 480, "B1", "17");
    l.dim[1] = 96;
    l.dim[2] = 96;
    l.fab = "F7";
    setlines({l});
    // Counted from 1, so this is the single line set above.
    dlloc.lineindex = 1;
    // The weight is cut to whole units, not rounded: 1234.9 prints as 1234.
    dlloc.curlineweight = 1234.9;
    dlloc.currow = c.row;
    dlprintlineextra();
    EXPECT_EQ(dlrun.pagelinecount, c.linesadded);
    const auto t = texts();
    if (!c.text.empty()) {
      ASSERT_EQ(t.size(), 1u);
      EXPECT_EQ(t[0].text, c.text);
      // The weight is right-aligned and checked by its end, the REL text F7 by its start.
      EXPECT_NEAR(c.text == "F7" ? t[0].x : t[0].end, c.at, 1e-6);
    } else if (!c.sketch) {
      EXPECT_TRUE(t.empty());
      EXPECT_TRUE(pg().shapes.empty());
    } else {
      EXPECT_FALSE(pg().shapes.empty());
    }
  }
}

TEST_F(dllinesrows, sketchbesidethecutsheetrowstandswherethestyleputsit) {
  cutsheet();
  dlrun.printshapecolumn = -1;
  store::barline l = bar(3, "5", 480, "B1", "17");
  l.dim[1] = 96;
  l.dim[2] = 96;
  setlines({l});
  dlloc.lineindex = 1;
  dlloc.currow = 10;
  dlprintlineextra();
  // A copy, because the new document started below replaces the page.
  const page sketched = pg();
  // The same sketch drawn by the sketch service at column 30, 11.5 tenths from the top.
  vsprinter().startdoc();
  // Row 10 lies 10 x 180 / 144 = 12.5 tenths down, so the sketch starts one tenth above its row.
  dlbendsketch(l, 30, 11.5, false);
  // Stops the test on a mismatch, since the loop uses one index for both pages.
  ASSERT_EQ(pg().shapes.size(), sketched.shapes.size());
  for (std::size_t i = 0; i < pg().shapes.size(); ++i) {
    EXPECT_DOUBLE_EQ(pg().shapes[i].x1, sketched.shapes[i].x1);
    EXPECT_DOUBLE_EQ(pg().shapes[i].y1, sketched.shapes[i].y1);
  }
}

}  // namespace
}  // namespace dllinestest
