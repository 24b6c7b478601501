// A short detailing list run through the line printers, with the heads, every kind of line and
// the rows they take, read back from the page.
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "printing/detailinglist/dllines_fixture.h"
#include "functions/engine/functioncodes.h"
#include "printing/ui/FVSP.h"
#include "support/qtapp.h"
#include "printing/testpictures.h"

namespace dllinestest {
namespace {

class dllinesrun : public dllinesfixture {
 protected:
  // With TRILK_DLLINES_PNG set to a folder, the page is also written there as a picture.
  void keeppicture(const std::string& name) {
    const char* folder = std::getenv("TRILK_DLLINES_PNG");
    if (!folder) return;
    testsupport::qtapp();
    const page& p = pg();
    const double dpi = 100;
    QImage image(static_cast<int>(p.paperwidth * dpi), static_cast<int>(p.paperheight * dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderpage(painter, p, dpi);
    painter.end();
    image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
  }
  // The rows of the texts that match, in order.
  std::vector<double> rowsof(const std::string& s) {
    std::vector<double> out;
    for (const placed& p : texts())
      if (core::rtrimblanks(p.text) == s) out.push_back(p.row);
    return out;
  }
};

TEST_F(dllinesrun, landscapelistofeverykindofline) {
  functions::loadfunctioncodetable();
  landscape();
  vsprinter().setorientation(1);
  dlrun.toprow = 8;
  store::barline b1 = bar(12, "5", 480, "B1", "17");
  b1.dim[1] = 192;
  b1.dim[2] = 96;
  b1.comment = core::padright("TOP^", 30);
  store::barline h1 = bar(4, "4", 360, "H1", "T3");
  h1.dim[1] = 48;
  h1.dim[8] = 24;  // J: the note goes under the row
  h1.comment = core::padright("HOOK AT TOP", 30);
  store::barline f = bar(0, "", 0, "");
  f.code = "LINE";
  f.comment = core::padright("WALL W1", 30);
  store::barline acc;
  acc.qty = 50;
  acc.szgr = core::padright("ACC", 12);
  acc.accunits = core::padright("EA", 5);
  acc.accdesc = core::padright("CHAIRS", 30);
  dlprintcolumnheads();
  printall({comment("FOOTINGS"), b1, h1, note("SEE DETAIL 4"), f, acc, bar(30, "4", 240, "S1")});
  keeppicture("landscape");

  EXPECT_EQ(rowsof("QTY"), std::vector<double>{8});
  EXPECT_EQ(rowsof("FOOTINGS"), std::vector<double>{10});
  EXPECT_EQ(rowsof("B1"), std::vector<double>{12});
  EXPECT_EQ(rowsof("TOP"), std::vector<double>{12});
  EXPECT_EQ(rowsof("H1"), std::vector<double>{14});
  EXPECT_EQ(rowsof("HOOK AT TOP"), std::vector<double>{16});
  EXPECT_EQ(rowsof("SEE DETAIL 4"), std::vector<double>{18});
  EXPECT_EQ(rowsof("WALL W1"), std::vector<double>{20});
  EXPECT_EQ(rowsof("S1"), std::vector<double>{24});
  EXPECT_EQ(dlrun.pagelinecount, 8);
  EXPECT_NEAR(text("FOOTINGS").x, 2, 1e-6);
  EXPECT_NEAR(text("SEE DETAIL 4").x, 82, 1e-6);
  EXPECT_NEAR(text("HOOK AT TOP").x, 82, 1e-6);
  EXPECT_NEAR(text("H1").x, 26, 1e-6);
  EXPECT_NEAR(text("4-00").end, 44.4, 1e-6);  // B1's A
  EXPECT_NEAR(text("-06").end, 86.4, 1e-6);  // H1's J, the eighth dimension
  // One revision triangle for the caret of B1's note.
  int triangle = 0;
  for (const shapeitem& s : pg().shapes)
    if (s.penwidth == 30) ++triangle;
  EXPECT_EQ(triangle, 3);
}

TEST_F(dllinesrun, tabloidlistwithitemsjoinsandletterorder) {
  tabloid();
  vsprinter().setpapersize(papertabloid);
  vsprinter().setorientation(1);
  dlrun.toprow = 8;
  dlloc.haslabels = -1;
  store::barline b = bar(6, "5", 480, "K1", "T1");
  b.req = 2;
  b.detlabel = "AB  ";
  b.dim[1] = 96;
  b.dim[10] = 24;  // H: in letter order it stands before J
  b.dim[8] = 36;   // J
  b.comment = core::padright("BOTTOM MAT", 30);
  dlprintcolumnheads();
  printall({comment("EAST WALL__"), comment("LEVEL 2"), b, note("VERIFY IN FIELD")});
  keeppicture("tabloid");

  EXPECT_EQ(rowsof("EAST WALL LEVEL 2"), std::vector<double>{10});
  EXPECT_EQ(rowsof("K1"), std::vector<double>{12});
  EXPECT_EQ(rowsof("VERIFY IN FIELD"), std::vector<double>{14});
  EXPECT_NEAR(text("1").end, 5, 1e-6);  // ITEM of the joined comment: its first line
  EXPECT_NEAR(text("3").end, 5, 1e-6);  // the bar, the third line of the list
  EXPECT_NEAR(text("4").end, 5, 1e-6);
  EXPECT_NEAR(text("EAST WALL LEVEL 2").x, 8, 1e-6);
  EXPECT_NEAR(text("BOTTOM MAT").x, 8, 1e-6);
  EXPECT_NEAR(text("AB").end, 42 - 0.7, 1e-6);
  EXPECT_NEAR(text("-06").end, 160 - 6.3 * 3, 1e-6);  // H at place 8
  EXPECT_NEAR(text("-09").end, 160 - 6.3 * 2, 1e-6);  // J at place 9
  EXPECT_EQ(dlloc.joinedlines, 1);
  EXPECT_EQ(dlrun.pagelinecount, 3);
}


TEST_F(dllinesrun, labellistandvaryingbarsblocks) {
  portrait();
  dlchoices.islabellist = -1;
  settings::gs.parmsline192 = -1;
  dlrun.toprow = 6;
  store::barline a = bar(4, "5", 480, "");
  a.detlabel = "A7  ";
  settings::gs.parmsline131 = -1;  // the label cell holds the REL text
  a.comment = core::padright("EACH WAY", 30);
  dlprintcolumnheads();
  printall({comment("FIRST FLOOR"), a});
  keeppicture("labellist");
  EXPECT_NEAR(text("FIRST FLOOR").x, 2, 1e-6);
  EXPECT_NEAR(text("A7").x, 1, 1e-6);
  EXPECT_NEAR(text("    4").end, 18, 1e-6);
  EXPECT_NEAR(text("#5").x, 21, 1e-6);
  EXPECT_NEAR(text("10-00").x, 27, 1e-6);  // no mark: the length in the mark's place
  EXPECT_NEAR(text("EACH WAY").x, 37, 1e-6);
  EXPECT_EQ(count(shapeitem::ellipse), 1);  // around the label, not around the head
  EXPECT_EQ(rowsof("A7"), std::vector<double>{10});

  reset();
  portrait();
  dlchoices.isvarystrbarslist = -1;
  dlrun.toprow = 6;
  dlprintcolumnheads();
  for (std::int16_t block = 1; block <= 3; ++block) {
    // The print loop moves to the next block at a new vary group.
    dlrun.varyblock = block;
    dlrun.pagelinecount = 0;
    printall({bar(2, "4", 240 + 48 * block, "V" + std::to_string(block))});
  }
  keeppicture("varyingbars");
  const double shift[] = {0, 0, 24, 48};
  for (int block = 1; block <= 3; ++block) {
    SCOPED_TRACE(block);
    const placed mark = text("V" + std::to_string(block));
    EXPECT_NEAR(mark.x, 15 + shift[block], 1e-6);
    EXPECT_NEAR(mark.row, 8, 1e-6);
  }
  EXPECT_NEAR(text(" 7-00").end, 12 + 24, 1e-6);
  EXPECT_FALSE(printed("    2"));  // the list shows no quantity
}

TEST_F(dllinesrun, ironlistpagewithsketchesandstraightbars) {
  vsprinter().setorientation(1);
  settings::gs.parmsline32a = -1;
  dlrun.isironlist = -1;
  dlrun.rightcolumn = 105;
  dlloc.bodyfirstrow = 12;
  dlrun.pageopen = -1;
  std::vector<store::barline> lines;
  for (int i = 1; i <= 10; ++i) {
    store::barline l = bar(i, i % 2 ? "5" : "4", 480, "B" + std::to_string(i), i % 3 ? "17" : "T1");
    l.dim[1] = 96 + 12 * i;
    l.dim[2] = 48;
    l.dim[3] = 96;
    lines.push_back(l);
  }
  lines.push_back(bar(12, "4", 480, "S1"));
  store::barline stock = bar(8, "5", 720, "S2");
  stock.comment = core::padright("STK", 30);
  lines.push_back(stock);
  lines.push_back(bar(3, "4", 480, "S3"));
  dlloc.ironfirstpass = -1;
  printall(lines);
  dlloc.ironfirstpass = 0;
  printall(lines);
  keeppicture("ironlist");
  EXPECT_EQ(vsprinter().doc().pages.size(), 1u);
  EXPECT_EQ(dlline.ironmarks.size(), 10u);
  EXPECT_NEAR(text("   15").end, 103.5, 1e-6);  // S1 and S3 together
  EXPECT_NEAR(text("STOCK").x, 74.5, 1e-6);
  EXPECT_EQ(rowsof("   15"), std::vector<double>{14});
  EXPECT_EQ(rowsof("STOCK"), std::vector<double>{16});
}

TEST_F(dllinesrun, legallistwithlabelsweightsandapicture) {
  drive.write(settings::gs.miscfolder + "KEYPLAN.WMF", testpictures::wmffile());
  legal();
  auto& gs = settings::gs;
  gs.parmsline192 = -1;
  vsprinter().setpapersize(paperlegal);
  vsprinter().setorientation(1);
  dlrun.toprow = 11;
  dlloc.haslabels = -1;
  dlrun.printweightcolumn = -1;
  dlloc.curlineweight = 41.7;
  store::barline b = bar(6, "5", 480, "K1", "17");
  b.req = 2;
  b.detlabel = "W12 ";
  b.dim[1] = 96;
  b.dim[2] = 48;
  dlprintcolumnheads();
  printall({comment("@@ABCWXYZ@@KEYPLAN.WMF 1X2 @8"), comment("@@ABCWXYZ@@"), comment("GRID LINES__"),
            comment("A TO D"), b});
  keeppicture("legal");
  ASSERT_EQ(pg().pictures.size(), 1u);
  EXPECT_NEAR(pg().pictures[0].x, 8, 1e-9);  // inches from the left edge
  EXPECT_NEAR(pg().pictures[0].width, 2, 1e-9);
  EXPECT_EQ(rowsof("GRID LINES A TO D"), std::vector<double>{17});
  EXPECT_NEAR(text("GRID LINES A TO D").x, 8, 1e-6);
  EXPECT_EQ(rowsof("K1"), std::vector<double>{19});
  EXPECT_NEAR(text("W12").end, 10, 1e-6);
  EXPECT_NEAR(text("41").end, 47, 1e-6);   // the weight in the "Wt" column
  EXPECT_NEAR(text("Wt").end, 47, 1e-6);
  EXPECT_EQ(count(shapeitem::ellipse), 1);  // around the label of the bar, the heads have none
  EXPECT_EQ(dlrun.pagelinecount, 4);
}

}  // namespace
}  // namespace dllinestest
