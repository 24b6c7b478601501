#pragma once
// The weight of one bar line and its signed multiplier. Weights are pounds in both length
// modes; the totals turn them into kilograms themselves. Printouts, reports, callouts, exports
// and the totals all weigh lines here so that every figure agrees.
#include <cstdint>
#include <vector>

#include "lines/state.h"
#include "store/records.h"

namespace lines {

// The flag every weighing passes: lengths are imperial unless the job is metric.
flag weighinglengthsimperial();

// The line weighed by its own fields; a function line is not expanded.
double lineweightplain(const store::barline& line);

// Plain lines as lineweightplain; a calculation function line weighs the lines it generates
// (estimating mode only, 0 otherwise). The function code field is normalised in place: a code
// that names no calculation function (blank, unknown or "NONE") is cleared to blanks.
double lineweight(store::barline& line);

// lineweight raised by the scrap markup: the per-size percentage of the markup table (the
// epoxy column for epoxy-coated lines or releases), else the global percentage, which also
// switches the markup on (above 0 and up to 99).
double lineweightwithmarkup(store::barline& line);

// A total of lines' weights (a size, a sheet, a load, a release) as the whole number it shows
// and prints as. Its kilograms are rounded once to the nearest (halves to the even neighbour);
// its pounds are whole already, as every line weighs whole pounds, so they are only cut, which
// drops what a way through kilograms added (0.4536 x 2.2046 is 1.00000656). The screen, the
// files and every page take their totals through here so that one load reads the same
// everywhere; a line's own weight cell keeps its cut.
double wholetotal(double weight, bool kilograms);

// req x estmult x times (each 0 counting as 1), negated for a deduct line.
double linemultiplier(const store::barline& line);

// The calculation-function engine (lines::lineshooks.computefunctioncode).
void computefunctioncode(const store::barline& functionline, std::vector<store::barline>& out,
                         double& totalweight, flag imperiallengths);
// computefunctioncode with the lengths flag of the job.
void generatefunctionbars(const store::barline& functionline, std::vector<store::barline>& out,
                          double& totalweight);

}  // namespace lines
