#include "functions/engine/install.h"

#include "bending/lengths/arcsplit.h"
#include "functions/functionsfixture.h"
#include "lines/totals.h"
#include "materials/materials.h"
#include "settings/cadswitches.h"

namespace {

using functionstest::bar;

class installtest : public functionstest::functionsfixture {
 protected:
  // A LINE line typed in lower case, a comment line, a PANL line with its text parameters, a
  // plain line marked NONE and a line with an unknown code.
  std::vector<store::barline> fixture() {
    store::barline line = bar(2, "5", 960);
    line.code = "line";
    store::barline comment = bar(0, "");
    comment.code = "C";
    comment.commentexpanded = "NORTH WALL";
    store::barline panel = bar(1, "5", 960);
    panel.code = "PANL";
    panel.commentexpanded = "P1    12-0";
    store::barline none = bar(3, "5", 480);
    none.code = "NONE";
    store::barline unknown = bar(4, "5", 480);
    unknown.code = "XYZ";
    return linestest::list({line, comment, panel, none, unknown});
  }
};

TEST_F(installtest, installedhookschangewhatthelowerlibrariesgive) {
  auto before = fixture();
  const bool incomingnone = store::incominghooks.linehasweight ? true : false;
  EXPECT_FALSE(incomingnone);
  EXPECT_FALSE(lines::linecountsintotals(before[5]));  // the plain test took XYZ for a code

  functions::installfunctionhooks();
  auto after = fixture();
  EXPECT_FALSE(lines::linecountsintotals(after[1]));
  EXPECT_EQ(after[1].code, "LINE");
  EXPECT_FALSE(lines::linecountsintotals(after[2]));
  EXPECT_FALSE(lines::linecountsintotals(after[3]));
  EXPECT_TRUE(lines::linecountsintotals(after[4]));
  EXPECT_TRUE(lines::linecountsintotals(after[5]));
  EXPECT_EQ(after[5].code, "");
  EXPECT_TRUE(materials::linehasfunctioncode(after[3]));
  EXPECT_FALSE(functions::iscommentline(after[3]));

  // The production list weighs the NONE line, and leaves the list it reads as it was.
  const auto incoming = fixture();
  EXPECT_TRUE(store::incominghooks.linehasweight(incoming[4]));
  EXPECT_FALSE(store::incominghooks.linehasweight(incoming[1]));
  EXPECT_EQ(incoming[1].code, "line");

  store::barline meshline = bar(1, "6X6W");
  EXPECT_TRUE(lines::ismeshline(meshline));

  // The ring function's lines take the hoop's header.
  store::barline fn = after[1];
  fn.ep = "E";
  fn.fab = "T";
  std::vector<store::barline> generated(2);
  bending::arcsplithooks.copyfunctionheader(generated, 1, fn, 5, -1);
  EXPECT_EQ(generated[1].ep, "E");
  EXPECT_EQ(generated[1].fab, "T");
  EXPECT_EQ(generated[1].qty, 5);
}

TEST_F(installtest, cadswitchesaredecoded) {
  std::vector<std::string> cad(401, std::string(100, ' '));
  auto set = [&](int n, const std::string& v) { cad[static_cast<std::size_t>(n)] = std::string(40, ' ') + v; };
  set(45, "y");
  set(96, "Y");
  set(104, "40");
  set(134, " Y ");
  settings::decodecadswitches(cad);
  const auto& gs = settings::gs;
  EXPECT_TRUE(gs.uppercasetextoption);
  EXPECT_TRUE(gs.cadprefsline45);
  EXPECT_TRUE(gs.cadprefsline96);
  EXPECT_FALSE(gs.cadparmsline132);
  EXPECT_TRUE(gs.cadparmsline134);
  EXPECT_EQ(gs.gridrowsperpage, 40);
  set(104, "60");
  settings::decodecadswitches(cad);
  EXPECT_EQ(gs.gridrowsperpage, 25);
  settings::decodecadswitches({});
  EXPECT_FALSE(gs.uppercasetextoption);
}

}  // namespace
