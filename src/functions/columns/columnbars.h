#pragma once
// The vertical bars of a column storey (COLM): bar diameters by size, the plan positions of the
// bars of a rectangular column and of the column above, the matching of each bar to a bar
// above (lapped, coupled, cranked, terminated or carried up), the dowels, and their bar lines.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "store/records.h"

namespace functions {

using flag = core::flag;

// The nominal diameter of a bar size number in stored length units / in inches (imperial
// lengths) or millimetres.
double bardiameterunits(std::int32_t size, flag imperiallengths, flag imperialsizes);
double bardiameterfromsize(std::int32_t size, flag imperiallengths, flag imperialsizes);

// One vertical bar position (arrays of them are 1-based, element 0 unused).
struct columnbarposition {
  double x = 0, y = 0;          // plan centre from the column's left and bottom faces
  std::int32_t lowerbar = 0;    // column above: the position below feeding this one
  std::int32_t upperbar = 0;    // this column: the matched position above
  std::int32_t size = 0;
  std::int32_t kind = 0;        // 1 lapped/coupled, 2 terminated, 3 straight up, 4 dowel
  std::array<std::array<double, 4>, 5> points{};  // points[1..4] = (x, y, z) at [1..3]
  double crankoffset = 0;
  flag corner = 0, secondbar = 0;
  std::string label;            // line label in the CAD product mode
  flag cranked = 0;
};
using columnpositions = std::vector<columnbarposition>;

// Fills x, y, corner and secondbar of positions 1..count (count from the array's size) and
// lowers secondquantity to count - 4 when it is larger. n and m must be 2 or more.
void columnbarpositions(columnpositions& positions, flag imperiallengths, double dimx, double dimy,
                        double tieclearance, std::int32_t& secondquantity, std::int32_t n, std::int32_t m,
                        std::int32_t tiesize, const std::string& wbeam, double wbeamclearance);
// -1 when the position lies on face 1 bottom, 2 top, 3 left, 4 right (corners included).
flag columnbaronside(std::int16_t face, std::int32_t index, std::int32_t count, std::int32_t n);
// The k-th position in visiting order (corners, then each face from both ends); 0 past count.
std::int32_t columnbarorder(std::int32_t k, std::int32_t count, std::int32_t n);

// The COLM questions the generator reads: p[1..54] as numbers (51 unused), the W-beam text.
struct columnparameters {
  std::array<std::int32_t, 55> p{};
  std::string wbeam;
  bool nocrank = false;
};
// The bar lines of the storey into lines (1-based; left as one empty line when nothing is
// generated), the positions of this column and of the column above filled. p[19] and p[27]
// may come back lowered. Returns an empty text, or why the column cannot be laid out (then
// nothing is generated).
std::string columnbarsgenerate(bool fromcad, std::vector<store::barline>& lines, columnpositions& here,
                               columnpositions& above, flag imperiallengths, const store::barline& functionline,
                               columnparameters& params);

// --- ties ---

// One row of the tie table: [1] elevation, [2] leg offset, [3] spacing, [4] kind, [5] count.
using tierow = std::array<double, 6>;
// Appends the ties of the storey to rows (1-based, element 0 unused; count = rows.size() - 1).
void columntiesgenerate(const store::barline& functionline, const columnpositions& bars, std::vector<tierow>& rows);
// Rows in height order (an exchange sort: equal heights need not keep their order), then each
// row with a count takes in the counts of the rows after it while offset, spacing and kind match.
void sortandmergecolumnties(std::vector<tierow>& rows);
// The zone words of a tie kind; kind 8 in metric lengths rounds spacing to tens of millimetres.
void columnplacementtext(std::int16_t kind, const std::string& tieword, std::string& text, std::int32_t& spacing,
                         bool nocrank, std::int32_t input54);

}  // namespace functions
