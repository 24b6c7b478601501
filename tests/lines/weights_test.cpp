#include <cmath>

#include "lines/totals.h"
#include "lines/weights.h"
#include "linesfixture.h"
#include "support/tempdrive.h"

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

TEST_F(lineweights, everyweightfactor) {
  auto bags = linestest::materialrow("A", "TIES", "B", 25);
  bags.qtyperbag = 50;
  const std::size_t spare = static_cast<std::size_t>(materials::mg.materialcount);
  materials::mg.materials[spare] = bags;
  materials::mg.materials[spare + 1] = linestest::materialrow("A", "ODD", "X", 10);
  materials::setmaterialcount();
  struct weighing {
    store::barline line;
    double pounds;
  };
  const weighing cases[] = {
      {bar(120, "TIES"), 75},        // bags of 50: 3 bags of 25 lb
      {bar(100, "TIES"), 50},        // exactly 2 bags
      {bar(1, "TIES"), 25},
      {bar(2, "WIRE", 960), 20},     // "F": 2 x 20 ft x 0.5 lb/ft
      {bar(7, "ODD", 960), 0},       // a factor that weighs nothing
      {bar(1, "5", 480), 10},        // 10.43 lb rounds to the nearest pound
      {bar(1, "5", 504), 11},        // 10.95 lb
  };
  for (const weighing& c : cases)
    EXPECT_DOUBLE_EQ(lines::lineweightplain(c.line), c.pounds) << c.line.szgr << " " << c.line.qty;
  // The rounding setting 2 always rounds up.
  settings::gs.parmsline614 = 2;
  EXPECT_DOUBLE_EQ(lines::lineweightplain(bar(1, "5", 480)), 11);
  EXPECT_DOUBLE_EQ(lines::lineweightplain(bar(120, "TIES")), 75);
}

TEST_F(lineweights, recutlinesweightheirshippedbars) {
  store::barline l = bar(10, "5", 960);
  l.k9 = 4;
  l.rcshoplen = 480;
  EXPECT_DOUBLE_EQ(lines::lineweightplain(l), byfeet(10, 20, 1.043));  // recut mode off
  settings::gs.parmsline21 = -1;
  EXPECT_DOUBLE_EQ(lines::lineweightplain(l), byfeet(4, 10, 1.043));
  l.rccode = "r";
  EXPECT_DOUBLE_EQ(lines::lineweightplain(l), 0);
  EXPECT_EQ(l.qty, 10);  // the caller's line is not changed
}

TEST_F(lineweights, functioncodesareweighedbytheirgeneratedlinesinestimatingonly) {
  store::barline l = bar(10, "5", 960);
  l.code = "none";
  EXPECT_DOUBLE_EQ(lines::lineweight(l), byfeet(10, 20, 1.043));
  EXPECT_EQ(l.code, "    ");

  int calls = 0;
  lines::lineshooks.computefunctioncode = [&calls](const store::barline&, std::vector<store::barline>& out,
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
  store::stg.currelease.matcode = "E ";
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(five), w5 * 1.12);
  // An epoxy entry of 0 gives way to the plain one, a plain 0 to the global percentage.
  store::barline seven = bar(10, "7", 960);
  EXPECT_DOUBLE_EQ(lines::lineweightwithmarkup(seven), byfeet(10, 20, 2.044) * 1.03);
  store::stg.currelease.matcode = "  ";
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

// --- the unit weights of the materials file that a new data drive gets ---

namespace {

class defaultmaterials : public linestest::linesfixture {
 protected:
  void SetUp() override {
    linestest::linesfixture::SetUp();
    testsupport::resetglobals();
    lines::forgetrememberedsize();
    ASSERT_TRUE(static_cast<bool>(materials::loadmaterials()));
    ASSERT_TRUE(drive.read(materials::materialfilepath()).size() > 0);
  }
  // The whole list total of one line, as the totals hold it (kg with metric lengths).
  static double totalweight(const store::barline& line) {
    auto l = linestest::list({line});
    lines::weighttotals t;
    lines::totalalllines(l, t, false);
    return t(materials::mg.materialcount, lines::groupall, lines::qtyweight, lines::portionall, 1);
  }
};

struct publishedbar {
  const char* size;
  double unitweight;  // lb/ft for imperial and soft-metric names, kg/m for hard-metric ones
};

// Imperial #3 to #18 and their soft-metric names, lb/ft.
const publishedbar imperialbars[] = {
    {"3", 0.376}, {"4", 0.668}, {"5", 1.043},  {"6", 1.502},  {"7", 2.044},  {"8", 2.670},
    {"9", 3.400}, {"10", 4.303}, {"11", 5.313}, {"14", 7.650}, {"18", 13.600}};
const publishedbar softbars[] = {
    {"10", 0.376}, {"13", 0.668}, {"16", 1.043}, {"19", 1.502}, {"22", 2.044}, {"25", 2.670},
    {"29", 3.400}, {"32", 4.303}, {"36", 5.313}, {"43", 7.650}, {"57", 13.600}};
// Hard-metric 10 to 55, kg/m.
const publishedbar hardbars[] = {{"10", 0.785}, {"15", 1.570}, {"20", 2.355},  {"25", 3.925},
                                 {"30", 5.495}, {"35", 7.850}, {"45", 11.775}, {"55", 19.625}};

TEST_F(defaultmaterials, imperialandsoftmetricbarsweightheirpublishedpoundsperfoot) {
  // One bar of 1000 feet weighs 1000 times the unit weight, a whole number of pounds.
  for (const bool soft : {false, true}) {
    SetUp();
    if (soft) softmetricsizes();
    for (const publishedbar& b : soft ? softbars : imperialbars) {
      const store::barline l = bar(1, b.size, 48000);
      const double expected = std::round(1000 * b.unitweight);
      EXPECT_DOUBLE_EQ(lines::lineweightplain(l), expected) << (soft ? "soft " : "#") << b.size;
      EXPECT_DOUBLE_EQ(totalweight(l), expected) << (soft ? "soft " : "#") << b.size;
    }
  }
}

TEST_F(defaultmaterials, metriclengthsgivekilogramsofthepublishedweights) {
  // Soft-metric names measured in millimetres: 10 bars of 12 m.
  softmetricsizes();
  metriclengths();
  for (const publishedbar& b : softbars) {
    const store::barline l = bar(10, b.size, 12000);
    const double pounds = 10 * 12 / 0.3048 * b.unitweight;
    EXPECT_NEAR(lines::lineweightplain(l), pounds, 0.5) << "soft " << b.size;
    EXPECT_NEAR(totalweight(l), pounds * 0.4536, 0.5 * 0.4536 + 1e-6) << "soft " << b.size;
  }
  // Hard-metric bars: 10 bars of 12 m weigh 120 m of the published kg/m; the line weight is
  // whole pounds, so the kilograms of the totals may be off by half a pound.
  SetUp();
  hardmetricsizes();
  metriclengths();
  for (const publishedbar& b : hardbars) {
    const store::barline l = bar(10, b.size, 12000);
    const double kg = 120 * b.unitweight;
    EXPECT_NEAR(lines::lineweightplain(l), kg / 0.45359237, 0.5 + 1e-3) << b.size << "M";
    EXPECT_NEAR(totalweight(l), kg, 0.5 * 0.4536 + 0.05) << b.size << "M";
  }
}

TEST_F(defaultmaterials, onesizetextnamesthebarofthecurrentsizemode) {
  // "10" is #10 in imperial sizes, the soft-metric name of #3, and hard-metric 10M; the totals
  // must not carry the row of one size mode into another.
  const store::barline l = bar(1, "10", 48000);
  lines::weighttotals t;
  EXPECT_DOUBLE_EQ(lines::lineweightplain(l), 4303);
  t.create(materials::mg.materialcount, 5);
  lines::addlinetotals(l, t, false, false);
  EXPECT_DOUBLE_EQ(t(materials::materialindexbysize("10"), 1, lines::qtyweight, 1, 1), 4303);
  softmetricsizes();
  EXPECT_DOUBLE_EQ(lines::lineweightplain(l), 376);
  t.create(materials::mg.materialcount, 5);
  lines::addlinetotals(l, t, false, false);
  EXPECT_DOUBLE_EQ(t(materials::materialindexbysize("10"), 1, lines::qtyweight, 1, 1), 376);
  hardmetricsizes();
  EXPECT_NEAR(lines::lineweightplain(l), 1000 * 0.785 * 0.3048 / 0.45359237, 0.5);
  t.create(materials::mg.materialcount, 5);
  lines::addlinetotals(l, t, false, false);
  EXPECT_NEAR(t(materials::materialindexbysize("10"), 1, lines::qtyweight, 1, 1),
              1000 * 0.785 * 0.3048 / 0.45359237, 0.5);
}

}  // namespace
