/*
 * Checks how typed function codes are resolved and how the line tests tell functions, comments,
 * mesh and plain bars apart. The lookups take their text by reference and overwrite it with the
 * canonical code, or with an empty string when nothing matches, so text and index are checked
 * together and each lookup gets its own variable. Line tests such as linehasfunctioncode() do the
 * same to line.code. Global settings change some of the answers.
 */
#include "functions/engine/functioncodes.h"

#include "functions/functionsfixture.h"

namespace {

using functions::lookupfunctioncode;
using functionstest::bar;

class functioncodestest : public functionstest::functionsfixture {};

// A short form need not lead to the same code as a longer one: CO is COLM but COL is COLV, and GR
// is GRIX but GRI is GRID. Codes of fewer than four characters come back padded to four, such as
// "RTI ". Blank text counts as code 1 and stays empty, while unknown text gives 0.
TEST_F(functioncodestest, typedcodesarenormalisedtotheircanonicalspelling) {
  struct row {
    const char* typed;
    std::int16_t index;
    const char* code;
  };
  const row cases[] = {
      {"CO", 31, "COLM"}, {"COL", 18, "COLV"}, {"COLM", 31, "COLM"}, {"GRI", 3, "GRID"}, {"GR", 21, "GRIX"},
      {"rti", 10, "RTI "}, {"c", 26, "C   "}, {"CI", 6, "CIRC"}, {"B", 19, "BEAM"}, {"BD", 16, "BDT "},
      {"  line ", 2, "LINE"}, {"LIN", 2, "LINE"}, {"l", 2, "LINE"}, {"N", 1, "NONE"}, {"", 1, ""},
      {"XYZ", 0, ""}, {"T", 0, ""}, {"3", 14, "3RT "}, {"3RTS", 15, "3RTS"}, {"R", 28, "RANG"},
      {"RA", 7, "RADI"}, {"E", 29, "ELLI"}, {"F", 32, "FCON"}, {"FP", 34, "FPAD"}, {"MA", 25, "MACR"},
      {"Line: BARS COVER A RECTANGLE IN ONE DIRECTION", 2, "LINE"},
  };
  for (const row& c : cases) {
    std::string text = c.typed;
    // No row expects -1, so an index that the lookup leaves unset would show up.
    std::int16_t index = -1;
    lookupfunctioncode(text, index);
    EXPECT_EQ(index, c.index) << c.typed;
    EXPECT_EQ(text, c.code) << c.typed;
  }
}

TEST_F(functioncodestest, drawingproductandline130changeshortreadings) {
  settings::gs.cadproductmode = 0;
  // Loading the table in this product mode leaves slot 28 empty, so the load must follow the
  // setting. R then falls to RADI and RAN finds nothing, but the full spelling still reaches 28.
  functions::loadfunctioncodetable();
  EXPECT_TRUE(functions::fg.functioncodes[28].empty());
  std::string r = "R", ran = "RAN", rang = "rang";
  EXPECT_EQ(functions::functioncodeindex(r), 7);
  EXPECT_EQ(r, "RADI");
  EXPECT_EQ(functions::functioncodeindex(ran), 0);
  EXPECT_EQ(ran, "");
  EXPECT_EQ(functions::functioncodeindex(rang), 28);
  EXPECT_EQ(rang, "RANG");

  // This setting works without another load: a lone 3 no longer finds 3RT, while 3R still does.
  settings::gs.parmsline130 = -1;
  std::string three = "3", threert = "3R";
  EXPECT_EQ(functions::functioncodeindex(three), 0);
  EXPECT_EQ(three, "");
  EXPECT_EQ(functions::functioncodeindex(threert), 14);
}

TEST_F(functioncodestest, linetestswritethecodeback) {
  store::barline line = bar(1, "5", 960);
  line.code = "xyz";
  EXPECT_FALSE(functions::linehasfunctioncode(line));
  EXPECT_EQ(line.code, "");
  line.code = "g";
  EXPECT_TRUE(functions::linehasfunctioncode(line));
  EXPECT_EQ(line.code, "GRID");
  line.code = "C";
  EXPECT_TRUE(functions::linehasfunctioncode(line));
  EXPECT_FALSE(functions::iscalcfunctionline(line));  // a comment line
  // A cleared field keeps its bytes, so a list saved unchanged is written byte for byte again.
  line.code = std::string(4, '\0');
  EXPECT_FALSE(functions::linehasfunctioncode(line));
  EXPECT_EQ(line.code, std::string(4, '\0'));
}

TEST_F(functioncodestest, commentmeshweightandtotals) {
  // Text on a PANL line does not turn it into a comment. The same text on a LINE line does, and
  // that line then no longer counts as a calculating function.
  store::barline panel = bar(1, "5");
  panel.code = "PANL";
  panel.commentexpanded = "T1    12-0  ";
  EXPECT_FALSE(functions::iscommentline(panel));
  EXPECT_TRUE(functions::iscalcfunctionline(panel));
  store::barline linewithtext = panel;
  linewithtext.code = "LINE";
  EXPECT_TRUE(functions::iscommentline(linewithtext));
  EXPECT_FALSE(functions::iscalcfunctionline(linewithtext));
  store::barline lower = bar(0, "");
  lower.code = "c";
  EXPECT_TRUE(functions::iscommentline(lower));

  store::barline mesh = bar(1, "5");
  // The mesh test minds the case of the code, unlike the lookups. A mesh size such as 6X6W is
  // enough without any code.
  mesh.code = "mesh";
  EXPECT_FALSE(functions::ismeshline(mesh));
  mesh.code = "MESH";
  EXPECT_TRUE(functions::ismeshline(mesh));
  EXPECT_TRUE(functions::ismeshline(bar(1, "6X6W")));

  struct row {
    store::barline line;
    bool weight;
  };
  store::barline deduct = bar(2, "5", 960);
  deduct.plusminus = "-";
  const row cases[] = {
      {bar(4, "5"), false},          // rebar with pieces but no lengths
      {bar(4, "CHAIR"), true},       // accessory with pieces
      {deduct, true},                // negative pieces still weigh
      {bar(0, "5", 960), false},     // no pieces
      {bar(4, "", 960), false},      // no size
  };
  // Each row is copied, so a check that rewrites the code has a line of its own to change and the
  // const table stays as it is.
  for (row c : cases) EXPECT_EQ(functions::linehasweight(c.line), c.weight) << c.line.szgr;

  store::barline grid = bar(4, "5", 960);
  grid.code = "GRID";
  EXPECT_FALSE(functions::linecountsintotals(grid));
  // The pieces typed on a function line enter the totals in estimating mode.
  settings::gs.isestimatingmode = -1;
  EXPECT_TRUE(functions::linecountsintotals(grid));
}

TEST_F(functioncodestest, recutdataandresets) {
  store::barline line = bar(1, "5", 960);
  line.rccode = "R";
  EXPECT_TRUE(functions::linehasrecutdata(line));
  line.code = "LINE";
  EXPECT_FALSE(functions::linehasrecutdata(line));

  store::barline beam = bar(1, "5");
  beam.code = "BEAM";
  beam.fab = "T";
  beam.relindex = 4;
  beam.callno = 3;
  // Both slots are filled to show which one goes. The BEAM call with 0 empties slot 49 and keeps
  // slot 47 and relindex; the PANL call with -1 empties slot 47, keeps slot 49 and also drops
  // relindex and fab.
  beam.dfinputs[47] = 7;
  beam.dfinputs[49] = 9;
  functions::clearlinecalloutfields(beam, 0);
  EXPECT_EQ(beam.dfinputs[49], 0);
  EXPECT_EQ(beam.dfinputs[47], 7);
  EXPECT_EQ(beam.relindex, 4);
  EXPECT_EQ(beam.callno, 0);
  store::barline panel = beam;
  panel.code = "PANL";
  // Filled again, because the copy was taken after the first call had zeroed it.
  panel.dfinputs[49] = 9;
  functions::clearlinecalloutfields(panel, -1);
  EXPECT_EQ(panel.dfinputs[47], 0);
  EXPECT_EQ(panel.dfinputs[49], 9);
  EXPECT_EQ(panel.relindex, 0);
  EXPECT_EQ(core::trimvariant(panel.fab), "");

  store::barline fn = bar(2, "5");
  fn.code = "LINE";
  store::barline comment = bar(0, "");
  comment.commentexpanded = "A NOTE";
  std::vector<store::barline> list{fn, bar(1, "5", 960), fn, comment};
  // Lines are blanked where they stand and not removed, so positions 2 and 3 can still be read
  // below.
  functions::blankfunctionandcommentlines(list);
  EXPECT_EQ(list[0].code, "LINE");  // slot 0 is never looked at
  EXPECT_EQ(list[1].taglen, 960);
  EXPECT_EQ(list[2].qty, 0);
  EXPECT_EQ(list[2].code, store::barline{}.code);
  EXPECT_TRUE(core::isblanktext(list[3].commentexpanded));
}

}  // namespace

namespace {

// Short forms are not expanded here: R gives row 0, where the typed lookup makes it 28, and blank
// text gives 0 instead of 1. Indexes just outside the table also land on row 0, which does not
// calculate, so a caller gets a usable row in these cases too.
TEST(codetraits, acodeisreadwhole) {
  struct row {
    const char* code;
    std::int16_t index;
  };
  // Lower case and blanks are forgiven; an abbreviation, a blank or an unknown code is no row.
  const row cases[] = {{"rang ", 28}, {" C  ", 26}, {"rti", 10}, {"FPAD", 34}, {"R", 0}, {"", 0}, {"XYZ", 0},
                       {"LINES", 0}};
  for (const row& c : cases) EXPECT_EQ(functions::traitsofcode(c.code).index, c.index) << c.code;
  EXPECT_EQ(functions::traitsofindex(-1).index, 0);
  EXPECT_EQ(functions::traitsofindex(functions::lastfunctioncode + 1).index, 0);
  EXPECT_FALSE(functions::traitsofindex(0).calculates);
}

}  // namespace
