#include <cmath>

#include "lines/weights.h"
#include "linesfixture.h"

namespace {

using linestest::bar;

class lineweights : public linestest::linesfixture {
 protected:
  void writemarkups(const std::string& text) {
    drive.write(settings::gs.miscfolder + "markuppersize.txt", text);
  }
};

// Whole pounds of pieces x feet x pounds per foot, as the weight factor "L" gives them.
double byfeet(double pieces, double feet, double lbsperfoot) {
  return std::floor(pieces * feet * lbsperfoot + 0.5);
}

TEST_F(lineweights, rebarweighsbyitspublishedunitweightineverysizemode) {
  struct row {
    const char* mode;
    const char* size;
    std::int32_t taglen;  // 20 feet, or 6000 mm in metric lengths
    double expected;
  };
  const double hard15 = 1.570 * 0.3048 / 0.45359237;  // 1.570 kg/m in lb/ft
  const row cases[] = {
      {"I", "5", 960, byfeet(10, 20, 1.043)},
      {"I", "11", 960, byfeet(10, 20, 5.313)},
      {"S", "16", 960, byfeet(10, 20, 1.043)},
      {"S", "36", 960, byfeet(10, 20, 5.313)},
      {"H", "15", 6000, byfeet(10, 6000 * 0.15748 / 48, hard15)},
  };
  for (const row& c : cases) {
    SetUp();
    if (std::string(c.mode) == "S") softmetricsizes();
    if (std::string(c.mode) == "H") {
      hardmetricsizes();
      metriclengths();
    }
    store::barline l = bar(10, c.size, c.taglen);
    EXPECT_DOUBLE_EQ(lines::lineweightplain(l), c.expected) << c.mode << " " << c.size;
    EXPECT_DOUBLE_EQ(lines::lineweight(l), c.expected) << c.mode << " " << c.size;
  }
}

TEST_F(lineweights, othercategoriesweighbytheirownfactors) {
  EXPECT_DOUBLE_EQ(lines::lineweightplain(bar(3, "6X6W")), 63);  // mesh, by the piece
  EXPECT_DOUBLE_EQ(lines::lineweightplain(bar(4, "CHAIR")), 1);   // 4 x 0.25
  store::barline acc = bar(1, "ACC");
  acc.acclbs = 37;
  EXPECT_DOUBLE_EQ(lines::lineweightplain(acc), 37);              // its entered weight
  EXPECT_DOUBLE_EQ(lines::lineweightplain(bar(5, "THR", 960)), 0);  // labor has no weight
  EXPECT_DOUBLE_EQ(lines::lineweightplain(bar(5, "NOSUCH", 960)), 0);
}

TEST_F(lineweights, functioncodesareweighedbytheirgeneratedlinesinestimatingonly) {
  store::barline l = bar(10, "5", 960);
  l.code = "none";
  EXPECT_DOUBLE_EQ(lines::lineweight(l), byfeet(10, 20, 1.043));
  EXPECT_EQ(l.code, "    ");

  int calls = 0;
  lines::hooks.computefunctioncode = [&calls](const store::barline&, std::vector<store::barline>& out,
                                              double& total, lines::flag imperial) {
    ++calls;
    EXPECT_TRUE(imperial);
    out.assign(3, store::barline{});
    total = 1234;
  };
  store::barline grid = bar(10, "5", 960);
  grid.code = " grid";
  EXPECT_DOUBLE_EQ(lines::lineweight(grid), 0);  // outside estimating mode
  EXPECT_EQ(grid.code, "GRID");
  EXPECT_DOUBLE_EQ(lines::lineweightplain(grid), byfeet(10, 20, 1.043));
  EXPECT_EQ(calls, 0);
  settings::gs.isestimatingmode = -1;
  EXPECT_DOUBLE_EQ(lines::lineweight(grid), 1234);
  EXPECT_EQ(calls, 1);
}

TEST_F(lineweights, markupwithoutatableusesthescrappercentonlyinitsrange) {
  store::barline block = bar(1, "BLOCK");  // 1000 lb
  for (double p : {0.0, -5.0, 100.0, 150.0}) {
    settings::gs.scrappercent = p;
    EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(block), 1000) << p;
  }
  settings::gs.scrappercent = 5;
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(block), 1050);
  settings::gs.scrappercent = 99;
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(block), 1990);
}

TEST_F(lineweights, markuptablebysizeandcoating) {
  writemarkups("5,8,12\r\n6\r\n7,0,3\r\n");
  settings::gs.scrappercent = 5;
  store::barline five = bar(10, "5", 960);
  const double w5 = byfeet(10, 20, 1.043);
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(five), w5 * 1.08);
  store::barline six = bar(10, "6", 960);
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(six), byfeet(10, 20, 1.502) * 1.05);
  five.ep = "EP";
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(five), w5 * 1.12);
  five.ep = "  ";
  store::gs.currelease.matcode = "E ";
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(five), w5 * 1.12);
  // An epoxy entry of 0 gives way to the plain one, a plain 0 to the global percentage.
  store::barline seven = bar(10, "7", 960);
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(seven), byfeet(10, 20, 2.044) * 1.03);
  store::gs.currelease.matcode = "  ";
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(seven), byfeet(10, 20, 2.044) * 1.05);
}

TEST_F(lineweights, metricsizenamesfindtheirimperialbarinthemarkuptable) {
  writemarkups("5,8\r\n16,20\r\n");
  settings::gs.scrappercent = 5;
  // Soft-metric sizes in a job kept in feet and inches: 16 is the #5 bar, whatever the unit of
  // its lengths.
  softmetricsizes();
  store::barline sixteen = bar(10, "16", 960);
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(sixteen), byfeet(10, 20, 1.043) * 1.08);
  metriclengths();
  sixteen.taglen = 6096;
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(sixteen),
                   lines::lineweightplain(sixteen) * 1.08);
  // Imperial sizes: 16 is size 16 even in metric lengths (the #16 row is not in the table, so
  // weigh a block named by the number alone).
  SetUp();
  writemarkups("5,8\r\n16,20\r\n");
  settings::gs.scrappercent = 5;
  metriclengths();
  materials::mg.materials[static_cast<std::size_t>(materials::mg.materialcount)] =
      linestest::materialrow("A", "16", "Q", 100);
  materials::setmaterialcount();
  store::barline imperial16 = bar(1, "16");
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(imperial16), 120);
}

TEST_F(lineweights, linemultiplierissignedandskipszeros) {
  store::barline l = bar(7, "5");
  l.times = 3;
  l.plusminus = "-";
  EXPECT_DOUBLE_EQ(lines::linemultiplier(l), -3);
  l.req = 2;
  l.estmult = 1.5f;
  l.plusminus = " ";
  EXPECT_DOUBLE_EQ(lines::linemultiplier(l), 9);
}

}  // namespace
