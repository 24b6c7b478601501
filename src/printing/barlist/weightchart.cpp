// The customer weight chart page: straight stock-length bars and fabricated bars in three
// size groups, with their total, in place of the standard totals page.
#include <array>

#include "bending/types/bendtypes.h"
#include "core/numbers.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "lines/totals.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "printing/barlist/barlist.h"
#include "printing/barlist/barlistbody.h"
#include "printing/barlist/checklist.h"
#include "units/sizes.h"

namespace printing {

namespace {

struct chartrow {
  const char* code;
  const char* description;
};
// The blank first entry lets the index of a row match the index of its value in weightchartvalues,
// 1 to 7.
const chartrow chartrows[8] = {{"", ""},
                               {"WZ34", "#3 & #4 Stock (20' & 40')"},
                               {"WZ34F", "#3 & #4 Fabricated"},
                               {"WZ56", "#5 & #6 Stock (20', 40' & 60')"},
                               {"WZ56F", "#5 & #6 Fabricated"},
                               {"WZ711", "#7 thru #11 Stock (40' & 60')"},
                               {"WZ711F", "#7 thru #11 Fabricated"},
                               {"TOTALS", "TOTALS"}};

// 20, 40 and 60 feet in the job's length unit: quarter-inches, or millimetres in a metric job
// (comparing millimetres with quarter-inch values would count 2.4 m bars as 40-foot stock).
std::array<std::int32_t, 3> stocklengths() {
  // One foot is 304.8 mm or 48 quarter-inches, so 20 feet is 6096 or 960.
  if (settings::gs.ismetriclengths) return {6096, 12192, 18288};
  return {960, 1920, 2880};
}

void text(const std::string& t, double column, double row, bool right = false) {
  std::string s = t;
  printbarlisttext(s, column, row, right ? -1 : 0);
}
void rule(double row) {
  double from = 0, to = 76;
  drawbarlistrowbox(row, from, to, 0);
}

}  // namespace

// Fills odd slots 1 to 5 with stock weight from the lines and the even slots after them with the
// material totals for the same sizes, then subtracts. Whatever is not stock therefore counts as
// fabricated, including a straight #5 bar of 25 feet.
std::array<double, 8> weightchartvalues() {
  std::array<double, 8> v{};
  const auto [l20, l40, l60] = stocklengths();
  for (std::size_t i = 1; i < bls.work.lines.size(); ++i) {
    store::barline& l = bls.work.lines[i];
    if (!materials::isrebarsize(l) || bending::linehasbendtype(l)) continue;
    const std::int16_t n = core::sizenumberfromtext(l.szgr);
    const std::int32_t len = l.taglen;
    // The length must match exactly. 60 feet is not stock for #3 and #4, nor 20 feet for #7 to
    // #11, so such bars end up in the fabricated weight.
    if ((n == 3 || n == 4) && (len == l20 || len == l40))
      v[1] += lines::lineweightwithmarkup(l);
    else if ((n == 5 || n == 6) && (len == l20 || len == l40 || len == l60))
      v[3] += lines::lineweightwithmarkup(l);
    else if (n >= 7 && n <= 11 && (len == l40 || len == l60))
      v[5] += lines::lineweightwithmarkup(l);
  }
  const std::int32_t count = materials::mg.materialcount;
  for (std::int32_t m = 1; m <= count - 1; ++m) {
    const std::string& name = materials::mg.materials[static_cast<std::size_t>(m)].mat6;
    if (!materials::materialisrebar(name)) continue;
    const double n = core::roundhalfeven(core::val(core::trimvariant(name)));
    const double w = bls.totals(m, lines::groupall, lines::qtyweight, 1, 1);
    if (w == 0) continue;
    if (n == 3 || n == 4) v[2] += w;
    else if (n == 5 || n == 6) v[4] += w;
    else if (n >= 7 && n <= 11) v[6] += w;
  }
  // Up to here the even slots hold whole groups: 5000 in total with 3000 of stock leaves 2000
  // fabricated. The grand total has to come after this, or stock would be counted twice. Sizes
  // outside #3 to #11 are in none of the sums.
  v[2] -= v[1];
  v[4] -= v[3];
  v[6] -= v[5];
  v[7] = v[1] + v[2] + v[3] + v[4] + v[5] + v[6];
  return v;
}

void printcustomerweightchart() {
  const std::array<double, 8> values = weightchartvalues();
  // The values are in the job's weight unit.
  const std::string unit = settings::gs.ismetriclengths ? " KG" : " LBS";
  printpageheading();
  const double top = bls.printtoprow;
  rule(top + 5);
  text("K. L. VANTROPE REBAR WEIGHT CHART", 28, top + 5);
  double offset = 10;
  for (int i = 1; i <= 7; ++i) {
    bls.sectionpagestarted = -1;
    // Odd rows open a new size group, so they get an extra gap and a rule. The text rows fall at
    // offsets 14, 16, 20, 22, 26, 28 and 32.
    if (i % 2 == 1) {
      offset += 2;
      rule(top + offset);
    }
    offset += 2;
    const double row = top + offset;
    text(chartrows[i].code, 15, row);
    text(core::ucase(chartrows[i].description), 28, row);
    const double rounded = core::roundhalfeven(values[static_cast<std::size_t>(i)]);
    // A weight that rounds to zero or below prints its code and description without a figure.
    if (rounded > 0) text(core::formatnumberwidth(rounded, 7) + unit, 60, row, true);
    rule(row);
  }
}

}  // namespace printing
