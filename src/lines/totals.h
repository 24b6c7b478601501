#pragma once
// The weight totals of a list of bar lines: lines, pieces, weight and linear feet by material
// row, bend group, shipped portion and coating column, with the sums over bend groups and
// over materials; and the truck weight warning built on them.
#include <cstdint>
#include <vector>

#include "lines/state.h"
#include "store/records.h"

namespace lines {

// Bend groups.
constexpr std::int32_t groupstraight = 1, groupheavy = 2, grouplight = 3, groupstock = 4,
                       groupall = 5;
// Quantities.
constexpr std::int32_t qtylines = 0, qtypieces = 1, qtyweight = 2, qtyfeet = 3;
// Portions.
constexpr std::int32_t portionall = 1, portionshipped = 2;

// totals(m, k, c, u, q): material row m 1..rows (row `rows` is the grand total over all
// materials, the spare row after the last material), bend group k 1..5, quantity c 0..3,
// portion u 1..2, coating column q 1..coatings (1 all coatings, 2.. the columns of
// materials::coatingcodefromtext). Weight is pounds in imperial and kilograms in metric length
// mode. Reads outside the bounds give 0 and additions there are skipped, so a table made for
// an empty materials table (no rows) simply stays empty.
struct weighttotals {
  std::int32_t rows = 0;
  std::int32_t coatings = 5;
  std::vector<double> cells;

  // All cells 0 with these bounds.
  void create(std::int32_t materialrows, std::int32_t coatingcolumns);
  bool inbounds(std::int32_t m, std::int32_t k, std::int32_t c, std::int32_t u,
                std::int32_t q) const;
  // Inline, as add: a pass reads every cell of the table as it sums the bend groups.
  double operator()(std::int32_t m, std::int32_t k, std::int32_t c, std::int32_t u,
                    std::int32_t q) const {
    return inbounds(m, k, c, u, q) ? cells[index(m, k, c, u, q)] : 0.0;
  }
  // Inline: a totals pass adds to the table several times a line.
  void add(std::int32_t m, std::int32_t k, std::int32_t c, std::int32_t u, std::int32_t q,
           double v) {
    if (inbounds(m, k, c, u, q)) cells[index(m, k, c, u, q)] += v;
  }

 private:
  std::size_t index(std::int32_t m, std::int32_t k, std::int32_t c, std::int32_t u,
                    std::int32_t q) const {
    return ((((static_cast<std::size_t>(m) - 1) * 5 + static_cast<std::size_t>(k - 1)) * 4 +
             static_cast<std::size_t>(c)) * 2 + static_cast<std::size_t>(u - 1)) *
               static_cast<std::size_t>(coatings) +
           static_cast<std::size_t>(q - 1);
  }
};

inline bool weighttotals::inbounds(std::int32_t m, std::int32_t k, std::int32_t c, std::int32_t u,
                                   std::int32_t q) const {
  return m >= 1 && m <= rows && k >= 1 && k <= 5 && c >= 0 && c <= 3 && u >= 1 && u <= 2 &&
         q >= 1 && q <= coatings;
}

// 1 for "H" or "1", 2 for "L" or "2", 3 for "M" or "3" (trimmed, any case), else 0: the bend
// class code of an estimating line's bend type field.
std::int16_t bendclassfromcode(const std::string& text);

// Forgets the remembered size lookup of addlinetotals (a reloaded materials table).
void forgetrememberedsize();

// Adds one line to bend groups 1 to 4 of its material row. generated: the line was generated
// from a calculation function line (its bend group then always comes from its bend class).
// labor: the line's labor code (a labor material) also gets the line's pieces as units.
void addlinetotals(const store::barline& line, weighttotals& totals, bool generated, bool labor);

// A fresh table over lines first..last (1-based; lines outside the array are passed over), with
// the bend group 5 and grand-total sums. Function lines are expanded in estimating mode. The
// normalised function code is written back into each counted line.
void accumulatelinetotals(std::int32_t first, std::int32_t last, std::vector<store::barline>& lines,
                          weighttotals& totals, bool labor);
void totalalllines(std::vector<store::barline>& lines, weighttotals& totals, bool labor);
// totalalllines over lines the caller keeps as they are: each is weighed from a working copy.
void totalunchangedlines(const std::vector<store::barline>& lines, weighttotals& totals, bool labor);
// Only the lines whose size is a rebar material; with bundleonly only those with a bundle
// quantity. The caller's lines are not changed.
void totalrebarlines(const std::vector<store::barline>& lines, weighttotals& totals,
                     bool bundleonly);

// The line tests of the calculation functions (lines::lineshooks, lines/state.h), the bundle
// quantity of the bundling file of the prefix (lines/bundles.h), and a line's mesh units: the
// sheet area of a "MESH" line over the square feet per unit of its material, else its pieces.
bool linecountsintotals(store::barline& line);
bool ismeshline(store::barline& line);
std::int32_t bundlequantityforline(const std::string& prefix, const store::barline& line);
double meshsheetcount(const store::barline& line);

// Outside estimating mode and with a truck weight limit (pounds, above 0): totals the list and
// warns "Release Too Heavy" when it weighs more than the limit. ask: the box offers Cancel
// (the default button), and cancelled tells whether it was chosen.
void checktruckweight(std::vector<store::barline>& lines, flag& cancelled, flag& tooheavy,
                      flag ask);
// "52,340 lbs = 26.2 tons".
std::string truckweighttext(double pounds);

}  // namespace lines
