/*
 * Evaluates macro formulas, mostly through the function engine, and checks the bend type,
 * dimensions, length and note of the resulting line. setmacro writes a formula into the shared
 * macro table and has to come before run, which builds a MACR line naming that macro by its ID and
 * returns the generated lines with the bar at index 1. One-off formulas, the bracket check and the
 * display of a macro are called directly.
 */
#include <gtest/gtest.h>

#include "bending/types/hooklengths.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/engine.h"
#include "functions/macros/macrolines.h"
#include "functions/functionsfixture.h"
#include "support/tempdrive.h"
#include "units/lengths.h"

namespace {

using namespace functions;

class macrolines : public functionstest::functionsfixture {
 protected:
  static void setmacro(std::size_t row, const std::string& id, const std::string& formula, const std::string& note = "") {
    // A macro row is one string with fixed columns: 40 characters of note, 40 of formula and 20 of
    // ID. The padding matters, since a short note would otherwise shift the formula and the ID.
    store::stg.macrolines[row] = core::padright(note, 40) + core::padright(formula, 40) + core::padright(id, 20);
  }
  // The one line a MACR line of the ID, size #5 and L1 generates.
  static std::vector<store::barline> run(const std::string& id, std::int32_t l1, std::int32_t l2 = 0) {
    store::barline fl;
    store::clearbarline(fl);
    fl.code = "MACR";
    fl.szgr = core::padright("5", 12);
    // Input 3 is the quantity, which the generated line repeats. Input 4 carries the ID as packed
    // character codes, because the inputs are integers.
    fl.dfinputs[3] = 2;
    fl.dfinputs[4] = core::encodecharcodes(id);
    fl.dfinputs[5] = l1;
    fl.dfinputs[6] = l2;
    std::vector<store::barline> lines;
    double w = 0;
    generatefunctionbars(fl, lines, w);
    return lines;
  }
  static std::int32_t hook(std::int16_t slot, const char* type) { return bending::hooklength(slot, type, 5, false); }
};

TEST_F(macrolines, hookShorthandsChooseTheBendType) {
  struct row {
    const char* formula;
    const char* typ;
  };
  // The hooks and their order around L1 select the bend type. "2XS90+L1" is shorthand for a
  // 90-degree hook at both ends and so gives the same type 2 as the first formula.
  const row cases[] = {{"S90+L1+S90", "2"}, {"2XS90+L1", "2"}, {"S90+L1+S180", "T5"}, {"S135+L1+S135", "T17"},
                       {"S90+S90+S180+L1", "SPX"}, {"S180+L1", "1"}, {"S90+L1+S135", "T9"}};
  for (const row& c : cases) {
    SCOPED_TRACE(c.formula);
    setmacro(1, "X1", c.formula);
    const auto out = run("X1", 480);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(core::trimvariant(out[1].typ), c.typ);
    EXPECT_EQ(out[1].qty, 2);
  }
  setmacro(1, "X1", "S90+L1+S90");
  auto out = run("X1", 480);
  // For type 2 the hooks go to dimensions 1 and 7 and the straight length to dimension 2.
  EXPECT_EQ(out[1].dim[1], hook(1, "2"));
  EXPECT_EQ(out[1].dim[2], 480);
  EXPECT_EQ(out[1].dim[7], hook(1, "2"));
  setmacro(1, "X1", "S90+S90+S180+L1");
  out = run("X1", 480);
  // The SPX line has no separate hook dimensions here: both 90-degree hooks and the 180-degree one
  // are added to the 480 in dimension 1.
  EXPECT_EQ(out[1].dim[1], 480 + 2 * hook(1, "2") + hook(1, "1"));
}

TEST_F(macrolines, formulaValuesLengthsAndDiameters) {
  struct row {
    const char* formula;
    std::int32_t l1, want;
  };
  // Rounding is applied to the sum, not to each term: 158.4 twice is 316.8 and gives 317, where
  // rounded terms would give 316. A formula with D rounds its total up to the whole inch, so 480 +
  // 37.5 = 517.5 becomes 520. "L1>L2" takes the larger of 480 and 200.
  const row cases[] = {
      {"L1*.33+L1*.33", 480, 317},  // 158.4 + 158.4
      {"15D", 0, 40},               // 37.5 rounded up to the whole inch
      {"L1+[1-0]", 480, 528},
      {"L1+15D", 480, 520},
      {"L1>L2", 480, 480},
      {"L1+AT13", 480, 624},  // the lap of a #5 bar, 36 inches
  };
  for (const row& c : cases) {
    SCOPED_TRACE(c.formula);
    setmacro(3, "A", c.formula);
    const auto out = run("A", c.l1, 200);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[1].taglen, c.want);
    EXPECT_TRUE(core::isblanktext(out[1].typ));
  }
  metriclengths();
  setmacro(3, "A", "15D");
  // 15 diameters in millimetres, not rounded up to an inch.
  EXPECT_EQ(run("A", 0)[1].taglen, static_cast<std::int32_t>(core::roundhalfeven(15 * core::bardiameterlength(5))));
}

TEST_F(macrolines, aMissingFormulaOrABadBracketGivesNoLength) {
  EXPECT_TRUE(core::isblanktext(run("ZZ", 480)[1].szgr));  // no line generated
  setmacro(2, "B", "]10[+L1");
  const auto out = run("B", 480);
  EXPECT_EQ(out[1].qty, 2);  // the line stays with its quantity, without a length
  EXPECT_EQ(out[1].taglen, 0);
}

TEST_F(macrolines, oneOffFormulasAreEvaluatedAsTyped) {
  struct row {
    const char* text;
    std::int32_t want;
  };
  // 10-6 is 504 and 2-4 is 112, together 616. An empty term ends the sum: the doubled plus stops
  // at 504, and a leading plus leaves 0.
  const row cases[] = {{"10-6+2-4", 616}, {"10-6++2-4", 504}, {"+5", 0}, {"[10-0]", 480}};
  for (int withid50 = 0; withid50 <= 1; ++withid50)
    for (const row& c : cases) {
      SCOPED_TRACE(std::string(c.text) + (withid50 ? " with ID 50 in the file" : ""));
      // A macro with ID 50 would yield 999 if typed text were ever looked up through it. It sits
      // in row 3, so row 50 of the table must still be blank at the end.
      if (withid50) setmacro(3, "50", "999");
      EXPECT_EQ(macrocalltext(c.text, 1, "5"), c.want);
    }
  EXPECT_TRUE(core::isblanktext(store::stg.macrolines[50]));  // the table is not borrowed
}

TEST_F(macrolines, bracketPairs) {
  EXPECT_EQ(hasbracketpair("[10]"), -1);
  // The order of the brackets isn't checked, and a plus sign without brackets also gives -1. A
  // plain length such as 10-6 gives 0.
  EXPECT_EQ(hasbracketpair("]10["), -1);
  EXPECT_EQ(hasbracketpair("5+6"), -1);
  EXPECT_EQ(hasbracketpair("10-6"), 0);
}

TEST_F(macrolines, theNoteOfTheMacroGoesToAnEmptyNote) {
  settings::gs.parmsline526 = -1;
  setmacro(4, "N", "L1", "west wall dowels");
  EXPECT_EQ(core::trimvariant(run("N", 480)[1].comment), "N");
  // With the first setting alone the empty note receives the ID of the macro; this second one
  // replaces it with the macro's own note in capitals.
  settings::gs.parmsline569 = -1;
  EXPECT_EQ(core::trimvariant(run("N", 480)[1].comment), "WEST WALL DOWELS");
}

TEST_F(macrolines, questionMarkShowsTheMacro) {
  testsupport::scripteddialogs d;
  store::stg.macrofilename = "DEFAULT";
  setmacro(4, "N", "L1+S90", "west wall");
  platform::gridmodel g;
  g.setmaxrows(2);
  g.setmaxcols(6);
  g.setcelltext(1, 4, "N");
  g.setactivecell(1, 5);
  store::barline l;
  l.code = "MACR";
  // 63 is the character code of "?". In column 5 the key shows the macro whose ID stands in column
  // 4 and is consumed by being set to 0; in column 4 itself it passes through unchanged.
  std::int16_t key = 63;
  d->expectmsgbox("Formula = L1+S90");
  showmacronote(g, l, key);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(d->done()) << d->transcripttext();
  EXPECT_EQ(macroshow(l, "Q"), "The Macro Usage Note for this macro is currently empty");
  g.setactivecell(1, 4);
  key = 63;
  showmacronote(g, l, key);
  EXPECT_EQ(key, 63);
}

}  // namespace
