// The iron list: bent marks sketched once in a grid, straight bars merged into table rows.
#include "printing/detailinglist/dllines_fixture.h"

namespace dllinestest {
namespace {

class dllinesiron : public dllinesfixture {
 protected:
  void SetUp() override {
    dllinesfixture::SetUp();
    ironlist();
  }
  static void ironlist() {
    dlrun.isironlist = -1;
    dlrun.rightcolumn = 105;
    dlloc.bodyfirstrow = 20;
  }
  static store::barline bent(std::int32_t qty, const std::string& size, const std::string& mark) {
    store::barline l = bar(qty, size, 480, mark, "17");
    l.dim[1] = 96;
    l.dim[2] = 96;
    return l;
  }
  static void firstpass(const std::vector<store::barline>& lines) {
    dlloc.ironfirstpass = -1;
    printall(lines);
  }
  static void secondpass(const std::vector<store::barline>& lines) {
    dlloc.ironfirstpass = 0;
    printall(lines);
  }
  // The captions of the sketches (italic texts at the tenth-of-an-inch grid of dltextat).
  std::vector<placed> captions() {
    std::vector<placed> out;
    for (const placed& p : texts())
      if (p.italic) out.push_back(p);
    return out;
  }
};

TEST_F(dllinesiron, amarkissketchedoncewithitspiecesaddedup) {
  firstpass({bent(4, "5", "B1"), bent(2, "5", "C1"), bent(6, "5", "B1")});
  const auto c = captions();
  ASSERT_EQ(c.size(), 4u);  // B1 and its pieces, C1 and its pieces
  EXPECT_EQ(c[0].text, "B1");
  EXPECT_EQ(c[1].text, "10");
  EXPECT_EQ(c[2].text, "C1");
  // First sketch: column 1, row 1 of an 8-row grid, its box top 2.15 inches down.
  EXPECT_NEAR(c[0].x, 0.5, 1e-6);
  EXPECT_NEAR(c[0].row / 8 * 10, 3096 / 144.0 + 3, 1e-6);
  EXPECT_NEAR(c[1].x, 9, 1e-6);
  EXPECT_EQ(dlline.ironmarks.size(), 2u);
  EXPECT_EQ(dlline.ironmarks[0].pieces, "10");
  // The sketch boxes, 2.4 by 0.65 inches, the second under the first.
  std::vector<shapeitem> boxes;
  for (const shapeitem& s : pg().shapes)
    if (s.kind == shapeitem::rectangle && std::abs(s.x2 - s.x1 - 2.4) < 1e-9) boxes.push_back(s);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NEAR(boxes[0].x1, 0, 1e-9);
  EXPECT_NEAR(boxes[0].y1 * 1440, 3096, 1e-6);
  EXPECT_NEAR(boxes[0].y2 * 1440, 3096 + 936, 1e-6);
  EXPECT_NEAR(boxes[1].y1 * 1440, 3096 + 936, 1e-6);
  // Sketched lines are not counted: only the heads of the grid's page are.
  EXPECT_EQ(dlrun.pagelinecount, 1);
}

TEST_F(dllinesiron, captionsofmarksizesandnotes) {
  store::barline re = bent(3, "6", "A1");
  re.comment = core::padright("RE BARS", 30);
  firstpass({bent(4, "5", "B1"), bent(5, "6", "B1"), re, bent(100, "5", "P1"), bent(1000, "5", "Q1")});
  const auto c = captions();
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[2].text, "B1");  // the same mark in another size is sketched again
  EXPECT_EQ(c[4].text, "6-A1");
  EXPECT_EQ(c[6].text, "P1");
  EXPECT_NEAR(c[7].x - c[6].x, 7.5, 1e-6);  // 100: 8 from the box's left edge
  EXPECT_EQ(c[8].text, "Q1");
  EXPECT_EQ(c[9].text, "1000");
  EXPECT_NEAR(c[9].x - c[8].x, 6.5, 1e-6);  // 1000: 7 from the box's left edge
}

TEST_F(dllinesiron, gridfillscolumnsthenstartsanewpage) {
  dlrun.pageopen = -1;  // the print loop opened the first page
  std::vector<store::barline> lines;
  for (int i = 1; i <= 49; ++i) lines.push_back(bent(1, "5", "M" + std::to_string(i)));
  firstpass(lines);
  // Every full grid starts a page of its own, also the second one.
  ASSERT_EQ(vsprinter().doc().pages.size(), 3u);
  auto marks = [](const page& p) {
    std::vector<std::pair<std::string, double>> out;
    for (const textitem& t : p.texts)
      if (t.italic && t.text[0] == 'M') out.push_back({t.text, t.x * 10});
    return out;
  };
  const auto first = marks(vsprinter().doc().pages[0]);
  ASSERT_EQ(first.size(), 24u);
  EXPECT_NEAR(first[7].second, 0.5, 1e-6);    // M8: column 1
  EXPECT_NEAR(first[8].second, 24.5, 1e-6);   // M9: column 2
  EXPECT_NEAR(first[23].second, 48.5, 1e-6);  // M24: column 3, the last cell
  const auto second = marks(vsprinter().doc().pages[1]);
  ASSERT_EQ(second.size(), 24u);
  EXPECT_EQ(second[0].first, "M25");
  EXPECT_NEAR(second[0].second, 0.5, 1e-6);
  const auto third = marks(vsprinter().doc().pages[2]);
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].first, "M49");
  EXPECT_EQ(dlline.ironnewpage, -1);
  EXPECT_EQ(dlloc.bodyfirstrow, 8);  // the new page's heads stand on row 8
}

TEST_F(dllinesiron, sketchrowsbythepiecemarkchart) {
  struct row {
    std::int16_t lastlocationrow;
    std::int32_t rows;
  };
  for (const row& r : {row{0, 8}, row{5, 7}, row{6, 6}, row{7, 6}, row{8, 5}, row{10, 5}}) {
    SCOPED_TRACE(r.lastlocationrow);
    reset();
    ironlist();
    dlloc.lastlocationrow = r.lastlocationrow;
    dlironlistnewpage();
    EXPECT_EQ(dlline.ironsketchrows, r.rows);
    EXPECT_NEAR(dlrun.toprow, (7 - r.rows) * 0.65 * 8 + 20, 1e-9);
    EXPECT_EQ(dlline.ironsketchpage, -1);
    EXPECT_EQ(dlrun.pagelinecount, 1);
  }
}

TEST_F(dllinesiron, straightbarsmergeintoonerowbysizeandlength) {
  store::barline a = bar(5, "4", 480, "S1"), b = bar(3, "4", 360, "S2"), c = bar(7, "4", 480, "S3"),
                 d = bar(2, "5", 480, "S4");
  secondpass({a, b, c, d});
  std::vector<std::string> qty;
  for (const placed& p : texts())
    if (std::abs(p.end - 103.5) < 1e-6) qty.push_back(p.text);
  // The heads, then the rows: 5 + 7 of size 4 at 10 ft, 3 at 7 ft 6, 2 of size 5.
  EXPECT_EQ(qty, (std::vector<std::string>{"Qty", "   12", "    3", "    2"}));
  EXPECT_EQ(dlloc.printlines[3].qty, 0);
  EXPECT_NEAR(text("   12").row, 22, 1e-6);  // bodyfirstrow + 2
  EXPECT_NEAR(text("    2").row, 26, 1e-6);
  EXPECT_NEAR(text("10-00").x, 89.5, 1e-6);
  EXPECT_NEAR(text("4").x, 82.5, 1e-6);
  EXPECT_EQ(dlline.ironstraightcount, 3);
}

TEST_F(dllinesiron, straightbarnotes) {
  struct row {
    std::string note, cell;
  };
  for (const row& r : {row{"CR 2", "CRITICAL"}, row{"STK CR", "STOCK"}, row{"stk", ""}, row{"", ""}}) {
    SCOPED_TRACE(r.note);
    reset();
    ironlist();
    store::barline l = bar(5, "4", 480, "S1");
    l.comment = core::padright(r.note, 30);
    secondpass({l});
    EXPECT_EQ(dlloc.rowcells[0], r.cell);
    if (!r.cell.empty()) {
      EXPECT_NEAR(text(r.cell).x, 74.5, 1e-6);
    }
  }
}

TEST_F(dllinesiron, straightbarwithasketchedmarkisnotlisted) {
  store::barline s = bar(5, "5", 480, "B1");
  firstpass({bent(4, "5", "B1"), s});
  secondpass({bent(4, "5", "B1"), s});
  EXPECT_EQ(dlline.ironstraightcount, 0);
  EXPECT_FALSE(printed("    5"));
}

}  // namespace
}  // namespace dllinestest
