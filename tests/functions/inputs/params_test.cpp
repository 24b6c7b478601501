// The function-parameter cells: hook kinds, the expansion of "-", lap codes and shorthands by
// the per-code maps and the column headers, Q entries in spacing cells and the code-cell checks.
#include <gtest/gtest.h>

#include <string>

#include "bending/lengths/hookshorthand.h"
#include "bending/types/hooklengths.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "functions/engine/install.h"
#include "functions/inputs/params.h"
#include "functions/functionsfixture.h"
#include "platform/grid.h"
#include "support/tempdrive.h"
#include "units/lengths.h"

namespace {

using functions::checkparametercell;
using functions::expandparametercelltext;
using functions::hookkindforcell;
using functions::spacingforquantity;

class params : public functionstest::functionsfixture {
 protected:
  platform::gridmodel model;
  functions::gridcells grid{model};
  store::barline line;

  void SetUp() override {
    functionstest::functionsfixture::SetUp();
    model.setmaxrows(25);
    model.setmaxcols(17);
    // An error sound file exists, so that the error sound is heard (recorded).
    drive.write("C:\\windows\\media\\Windows XP Error.wav", "w");
  }
  // Leaves the cells alone, so texts from an earlier step stay in the grid until a test overwrites
  // or clears them.
  void code(const std::string& c, const std::string& size = "") {
    line.code = c;
    line.szgr = size;
  }
  // Column comes first here, while the model's setcelltext and setactivecell take the row first.
  // Row 0 stands for the column header.
  void set(int c, int r, const std::string& text) {
    if (r == 0) model.setcolumnheader(c, text);
    else model.setcelltext(r, c, text);
  }
  // "-" (or the entry) typed into (c, r).
  std::string expand(int c, int r, const std::string& entry = "-", core::flag lap = 0) {
    // The expansion is given no coordinates and works from the model's active cell, which must be
    // the same one afterwards.
    model.setactivecell(r, c);
    const std::string out = expandparametercelltext(line, grid, 0, entry, lap, 0, 0);
    EXPECT_EQ(model.activerow(), r);
    EXPECT_EQ(model.activecol(), c);
    return out;
  }
  std::string quantity(int c, const std::string& entry) {
    model.setactivecell(1, c);
    const std::string out = spacingforquantity(line, grid, entry);
    EXPECT_EQ(model.activecol(), c);
    return out;
  }
  // Expected lengths pass through a formatter that follows the unit mode in effect, so call this
  // after the units are switched.
  static std::string len(std::int32_t v) { return core::trimvariant(core::formatlength(v)); }
  // Takes the kind numbers that hookkindforcell returns: 1 and 2 become bend types 1 and T17, and
  // 0 becomes type 2.
  static std::string hook(int kind, int size) {
    return len(bending::hooklength(1, kind == 1 ? "1" : kind == 2 ? "T17" : "2", static_cast<std::int16_t>(size), false));
  }
};

TEST_F(params, hookKindsByCode) {
  struct row {
    const char* code;
    int kindc, kindr;
    const char* text;
    int c, r;
    int kind;
  };
  // Each row puts a text in the kind cell (kindc, kindr) and asks about the hook cell (c, r). For
  // DRPR the text in (2, 16) decides for (2, 15): 181 gives kind 1, 91 gives 0 and 2 gives 2.
  const row rows[] = {
      {"DRPR", 2, 16, "181", 2, 15, 1}, {"DRPR", 2, 16, "91", 2, 15, 0},  {"DRPR", 2, 16, "2", 2, 15, 2},
      {"DRPR", 2, 16, "", 2, 15, 0},    {"DRPR", 4, 5, "180", 4, 4, 1},   {"FPAD", 2, 16, "2", 2, 18, 2},
      {"FPAD", 2, 16, "3", 2, 18, 0},   {"FCON", 4, 15, "8", 4, 4, 0},    {"FCON", 4, 15, "1", 4, 14, 1},
      {"RANG", 2, 20, "1", 2, 6, 1},    {"RANG", 2, 24, "2", 2, 23, 2},   {"BEAM", 2, 12, "1", 2, 11, 0},
  };
  for (const row& r : rows) {
    // Otherwise kind texts of earlier rows would stay in the grid and could decide a later one.
    model.clearcells();
    code(r.code);
    set(r.kindc, r.kindr, r.text);
    EXPECT_EQ(hookkindforcell(line, grid, r.r, r.c), r.kind) << r.code << " " << r.text;
  }
  // Run-type codes: the column headed "Hk=".
  model.clearcells();
  code("line");
  set(7, 0, "Hook #1");
  set(9, 0, "Hk=0to2");
  set(9, 1, "1");
  // Column 7 takes its kind from column 9 of the same row, found by its header. The call also
  // turns line.code into upper case, as the next check shows.
  EXPECT_EQ(hookkindforcell(line, grid, 1, 7), 1);
  EXPECT_EQ(line.code, "LINE");
}

TEST_F(params, dashTakesTheCellsStandardValue) {
  store::stg.stocklaptable[4] = {0, 240, 144};  // #5: 60 in stock, 36 in lap
  code("FPAD");
  set(2, 12, "1-06");
  // For FPAD the cell in row 13 repeats the text above it; for FCON, further down, the cell above
  // holds a bar size that selects the table entry.
  EXPECT_EQ(expand(2, 13), "1-06");
  set(2, 12, "");
  EXPECT_EQ(expand(2, 13), "");
  code("FCON");
  set(2, 12, "5");
  EXPECT_EQ(expand(2, 13), len(240));
  EXPECT_EQ(expand(2, 14), len(144));
  EXPECT_EQ(expand(2, 3), "");  // a cell no map names
  // A lap code in a stock cell gives the lap-splice length; one with its own size needs no size cell.
  EXPECT_EQ(expand(2, 13, "AT13", -1), len(144));
  set(2, 12, "");
  EXPECT_EQ(expand(2, 14, "5AT13", -1), len(144));
  code("DRPR");
  set(2, 8, "5");
  set(2, 16, "180");
  // Row 8 supplies the bar size and row 16 the bend: 180 expects the kind 1 hook and 91 the kind 0
  // hook.
  EXPECT_EQ(expand(2, 15), hook(1, 5));
  set(2, 16, "91");
  EXPECT_EQ(expand(2, 15), hook(0, 5));
  code("LINE", "5");
  set(4, 0, "Stock");
  set(5, 0, "Clrance");
  set(6, 0, "Length");
  set(7, 0, "Hk=0to2");
  // LINE has no size cell in use here: the size comes from the line, and the column header picks
  // the value. Clrance gives 8, which is 2 inches, while Length has no standard value and keeps
  // its dash.
  EXPECT_EQ(expand(4, 1), len(240));
  EXPECT_EQ(expand(5, 1), len(8));
  EXPECT_EQ(expand(6, 1), "-");
  EXPECT_EQ(expand(7, 1), "-");  // "Hk=" names the kind, not a hook length
  metriclengths();
  // The metric clearance is a round 50 mm, not 2 inches converted, which would be 50.8.
  EXPECT_EQ(expand(5, 1), len(50));
}

TEST_F(params, stockLengthsInTheOtherUnit) {
  hardmetricsizes();
  store::stg.stocklaptable[15] = {0, 1000, 500};
  code("LINE", "15");
  set(4, 0, "Stock");
  // Entries for hard metric sizes are in millimetres while lengths are still in quarter inches:
  // 1000 / 25.4 * 4 = 157.48, expected as 157. The second half goes the other way: 80 quarter
  // inches are 20 inches, or 508 mm.
  EXPECT_EQ(expand(4, 1), len(157));
  testsupport::resetglobals();
  code("LINE", "5");
  store::stg.stocklaptable[4] = {0, 80, 40};
  metriclengths();
  EXPECT_EQ(expand(4, 1), len(508));
}

TEST_F(params, macroLapInputAndShorthands) {
  store::stg.stocklaptable[4] = {0, 240, 144};
  code("MACR", "5");
  settings::gs.parmsline567 = 2;
  // Setting 567 chooses the macro input that is the lap: with 2, column 6 expands and column 5
  // keeps its dash; with 9, column 6 keeps it too.
  EXPECT_EQ(expand(6, 1), len(144));
  EXPECT_EQ(expand(5, 1), "-");
  settings::gs.parmsline567 = 9;
  EXPECT_EQ(expand(6, 1), "-");
  // "40D" in a hook cell is the hook length; in a lap cell it is forty diameters of that cell's bar.
  code("DRPR");
  set(2, 8, "5");
  model.setactivecell(15, 2);
  EXPECT_EQ(expandparametercelltext(line, grid, -1, "40D", 0, 0, 0), hook(0, 5));
  model.setactivecell(11, 2);
  store::barline five;
  five.szgr = "5";
  EXPECT_EQ(expandparametercelltext(line, grid, -1, "40D", 0, 0, 0),
            core::trimvariant(bending::lengthshorthand("40D", five, 0)));
}

TEST_F(params, quantityEntries) {
  code("LINE");
  set(3, 0, "Spacing");
  set(2, 1, len(1200));
  set(9, 1, len(8));
  // Ten bars have 9 gaps, and the clearance comes off both ends: 1200 - 2 * 8 = 1184, over 9 is
  // 131.6, expected as 132.
  EXPECT_EQ(quantity(3, "Q10"), len(132));
  EXPECT_EQ(quantity(3, "q10"), len(132));
  // A single bar has no gap to divide by, so the entry comes back as typed.
  EXPECT_EQ(quantity(3, "Q1"), "Q1");
  EXPECT_EQ(quantity(3, " Q "), "Q");
  EXPECT_EQ(quantity(3, "Q2"), len(1184));
  set(9, 1, "");
  struct row {
    std::int32_t span;
    const char* entry;
    std::int32_t spacing;
  };
  // No clearance comes off here. 100 over 4 gaps is 25 and becomes 28, the next whole inch; 1000
  // over 3 gaps is 333.3 and becomes 334, although the next whole inch is 336.
  for (const row& r : {row{100, "Q5", 28}, row{1000, "Q4", 334}}) {
    set(2, 1, len(r.span));
    EXPECT_EQ(quantity(3, r.entry), len(r.spacing)) << r.span;
  }
  set(6, 0, "Qty");
  EXPECT_EQ(quantity(6, "Q5"), "Q5");  // not a spacing column
  metriclengths();
  set(2, 1, len(3000));
  // 3000 mm over 7 gaps is 428.6, expected as 430, a multiple of 10 mm.
  EXPECT_EQ(quantity(3, "Q8"), len(430));
}

TEST_F(params, quantityEntriesOfOtherCodes) {
  set(3, 0, "Spacing");
  code("GRID");
  set(1, 1, len(1200));
  set(2, 1, len(1000));
  EXPECT_EQ(quantity(3, "Q5"), "Q5");
  // COLV takes off the clearance of its "Clrance" column, 7.
  code("COLV");
  set(2, 1, len(1200));
  set(6, 1, "10");
  set(7, 1, len(8));
  // Column 6 holds another length to show which column counts: with the 8 of column 7, 1184 / 9
  // gives 132 again.
  EXPECT_EQ(quantity(3, "Q10"), len(132));
}

TEST_F(params, codeCellChecks) {
  struct row {
    const char* code;
    int c, r;
    const char* typed;
    const char* after;
    int errorsounds;
  };
  // The check rewrites the text in place: it may drop a prefix (S3 to 3), remove a blank (AB CD to
  // ABCD) or cut (14 to 1). ABCDE is cut to ABCD and still sounds the error, while the 0 of LINE
  // is emptied without a sound.
  const row rows[] = {
      {"SPRL", 7, 1, "3", "3", 0},      {"SPRL", 7, 1, "-3", "-3", 0},   {"SPRL", 7, 1, "x", "x", 0},
      {"RADI", 9, 1, "359", "359", 0},  {"RADI", 9, 1, "", "", 0},       {"COLM", 4, 9, "t20", "T20", 0},
      {"BEAM", 4, 23, "S3", "3", 0},    {"BEAM", 4, 23, "03", "3", 0},   {"BEAM", 4, 23, "10", "", 1},
      {"BEAM", 4, 23, "", "", 1},       {"BEAM", 4, 22, "T6", "6", 0},   {"BEAM", 4, 22, "T2", "", 1},
      {"BEAM", 4, 5, "AB CD", "ABCD", 0}, {"BEAM", 4, 5, "AB CDE", "", 1}, {"DRPR", 6, 11, "181", "", 1},
      {"DRPR", 2, 16, "181", "181", 0}, {"DRPR", 6, 11, "0", "", 0},     {"FCON", 2, 16, "T1", "1", 0},
      {"FCON", 2, 16, "T3", "", 1},     {"FCON", 2, 16, "3", "3", 0},    {"FPAD", 4, 3, "26a", "3", 0},
      {"FPAD", 4, 3, "27", "", 1},      {"FPAD", 2, 1, "ABCDE", "ABCD", 1}, {"OCTA", 12, 1, "14", "1", 0},
      {"OCTA", 12, 1, "2", "", 1},      {"LINE", 10, 1, "3", "", 1},     {"LINE", 10, 1, "0", "", 0},
      {"MLEN", 12, 1, "3", "3", 0},
      // The pier's tie type in either form its prompt names; a type it cannot make is refused.
      {"DRPR", 6, 3, "T99", "99", 0},   {"DRPR", 6, 3, "99", "99", 0},   {"DRPR", 6, 3, "t3a", "3A", 0},
      {"DRPR", 6, 3, " T12", "12", 0},
  };
  for (const row& r : rows) {
    // The log of recorded calls is shared, so it is emptied to count the sounds of this row alone.
    platform::recordedcalls().clear();
    code(r.code);
    std::string t = r.typed;
    checkparametercell(t, line, r.c, r.r);
    EXPECT_EQ(t, r.after) << r.code << " (" << r.c << "," << r.r << ") " << r.typed;
    std::size_t sounds = 0;
    for (const auto& call : platform::recordedcalls()) sounds += call == "sound:error";
    EXPECT_EQ(sounds, static_cast<std::size_t>(r.errorsounds)) << r.code << " " << r.typed;
  }
  platform::recordedcalls().clear();
  code("FCON");
  std::string t = "T1";
  checkparametercell(t, line, 2, 16);
  // Accepting T1 as 1 gives a plain beep, logged apart from the error sound, which the table above
  // expects not to hear for this entry.
  EXPECT_EQ(beeps(), 1u);
}

TEST_F(params, codeCellChecksThatExplain) {
  testsupport::scripteddialogs dialogs;
  // One box for each row of the table below, in the same order.
  dialogs->expectmsgbox("4 is an Invalid Additional Extra Turns Adjustment value!");
  dialogs->expectmsgbox("360 is an Invalid Circular Sector Degree value!");
  dialogs->expectmsgbox("Allowable RADI circular sector degree values are:");
  dialogs->expectmsgbox("Allowable DNUT circular sector degree values are:");
  dialogs->expectmsgbox("T3 is an Invalid Column tie type.");
  dialogs->expectmsgbox("3C is an Invalid Drilled Pier tie type.");
  dialogs->expectmsgbox("T5 is an Invalid Drilled Pier tie type.");
  struct row {
    const char* code;
    int c, r;
    const char* typed;
  };
  for (const row& r : {row{"SPRL", 7, 1, "4"}, row{"RADI", 9, 1, "360"}, row{"RADI", 9, 1, "0"}, row{"DNUT", 7, 1, "4.9"},
                       row{"COLM", 4, 9, "T3"}, row{"DRPR", 6, 3, "3C"}, row{"DRPR", 6, 3, "t5"}}) {
    code(r.code);
    std::string t = r.typed;
    checkparametercell(t, line, r.c, r.r);
    EXPECT_EQ(t, "") << r.code << " " << r.typed;
  }
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
  // The code already in effect is not tested again.
  code("COLM");
  // Slot 34 holds the column tie type in encoded form. T3 was refused above, but here it equals
  // the stored type and passes unchanged.
  line.dfinputs[34] = core::encodecharcodes("T3");
  std::string t = "T3";
  checkparametercell(t, line, 4, 9);
  EXPECT_EQ(t, "T3");
}

}  // namespace
