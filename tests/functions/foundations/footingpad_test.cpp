/*
 * Checks the lines generated from an FPAD function line: heading, bottom and top bars, standees
 * and grade. pad() builds the input in quarter-inches, generate() makes the lines, and bars() and
 * notes() leave the heading out of the comparison. Bottom bars come before top bars and standees
 * come last, which the checks by index rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "functions/foundations/foundations.h"
#include "functions/handlersfixture.h"
#include "materials/materials.h"

namespace {

using namespace functions;
using functionstest::handlersfixture;

class padtest : public handlersfixture {
 protected:
  // A pad 96 deep with #5 top and #6 bottom bars at 12 inches (default covers).
  static store::barline pad(std::int32_t width, std::int32_t length,
                            std::initializer_list<std::pair<int, std::int32_t>> inputs = {}) {
    store::barline fl = fnline("FPAD", "", {{3, width}, {4, length}, {5, 96}, {8, 5}, {10, 6}, {12, 48}, {13, 48}});
    for (const auto& [k, v] : inputs) fl.dfinputs[static_cast<std::size_t>(k)] = v;
    return fl;
  }
  static std::vector<std::string> notes(const std::vector<store::barline>& out) {
    std::vector<std::string> n;
    for (const auto& l : bars(out)) n.push_back(note(l));
    return n;
  }
};

TEST_F(padtest, squareAndRectangularPads) {
  store::barline sq = pad(288, 288);
  auto out = generate(sq);
  EXPECT_EQ(heading(out[1]), "6'-0\" SQ SPREAD FTG");
  EXPECT_EQ(notes(out), (std::vector<std::string>{"7 Bars EW Bot @ 12\"", "7 Bars EW Top @ 12\""}));
  // 288 less two covers of 12 is 264, and 264 / 48 = 5.5 goes up to 6 spaces and 7 bars. A square
  // pad puts both directions on one line, so 14.
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{14, 14}));
  // pad() does not set slot 21: generate() writes the default into the function line itself.
  EXPECT_EQ(sq.dfinputs[21], 12);  // the default side cover is kept

  store::barline rect = pad(288, 384);
  rect.dfinputs[1] = core::encodecharcodes("F4");
  out = generate(rect);
  EXPECT_EQ(heading(out[1]), "6'-0\" x 8'-0\" SPREAD FTG NOTED AS F4");
  EXPECT_EQ(notes(out), (std::vector<std::string>{"7 Bars Bot @ 12\"", "9 Bars Bot @ 12\"", "7 Bars Top @ 12\"",
                                                  "9 Bars Top @ 12\""}));
  // The 7 bars spaced over the width run the long way, 384 - 24 = 360; the 9 spaced over the
  // length are 288 - 24 = 264.
  EXPECT_EQ(taglens(out), (std::vector<std::int32_t>{360, 264, 360, 264}));

  settings::gs.iscustomernestorvale = -1;
  out = generate(rect);
  EXPECT_EQ(notes(out)[0], "7 Runs Bot @ 12\"");
  settings::gs.iscustomernestorvale = 0;
}

TEST_F(padtest, countsAndStandees) {
  store::barline fl = pad(288, 288, {{9, 1}, {12, 0}, {13, 0}, {8, 0}, {26, 4}, {27, 96}, {28, 1}});
  auto out = generate(fl);
  // A count of 1 is made 2; with no bottom spacing and one bar B cannot be found: no standees.
  EXPECT_EQ(qtys(out), (std::vector<std::int32_t>{4}));

  fl = pad(288, 384, {{26, 4}, {27, 96}, {28, 1}});
  out = generate(fl);
  const store::barline& st = out[out.size() - 1];
  EXPECT_EQ(type(st), "25");
  EXPECT_EQ(note(st), "Standees @ 24\"");
  const std::int32_t h = 96 - 8 - 12 - 5 - 6;  // twice each diameter, quarter-inches
  EXPECT_EQ(st.dim[10], h);
  // h is 65, so integer division gives 32.
  EXPECT_EQ(st.dim[11], h / 2);
  EXPECT_EQ(st.dim[2], 24 + 48);
  EXPECT_EQ(st.dim[4], 32);
  // 264 / 96 goes up to 3 spaces and 4 standees; 168 / 96 goes up to 2 spaces and 3.
  EXPECT_EQ(st.qty, 4 * 3);  // 360 - 96 along, 264 - 96 across
}

TEST_F(padtest, gradeGoesToEveryBarLine) {
  auto& rows = materials::mg.materials;
  rows[static_cast<std::size_t>(materials::mg.materialcount)] = linestest::materialrow("R", "6-75", "L", 1.5);
  materials::setmaterialcount();
  store::barline fl = pad(288, 288, {{34, core::encodecharcodes("75")}});
  // The character codes are joined as decimal digits: '7' is 55 and '5' is 53.
  EXPECT_EQ(fl.dfinputs[34], 5553);
  auto out = generate(fl);
  auto b = bars(out);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(core::trimvariant(b[0].szgr), "6-75");
  EXPECT_EQ(core::trimvariant(b[1].szgr), "5");

  // The 6-75 row is still in the table, but without a grade in slot 34 the size stays plain.
  fl = pad(288, 288);
  b = bars(generate(fl));
  EXPECT_EQ(core::trimvariant(b[0].szgr), "6");
}

}  // namespace
