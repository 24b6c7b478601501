/*
 * Points hook slots of the materials, lines, store and bending modules at functions of this
 * namespace through small forwarding lambdas, so installfunctionhooks has to run before code that
 * depends on those slots.
 */
#include "functions/install.h"

#include "bending/lengths/arcsplit.h"
#include "functions/functioncodes.h"
#include "functions/generatedlines.h"
#include "lines/state.h"
#include "materials/materials.h"
#include "store/incoming.h"

namespace functions {

void installfunctionhooks() {
  materials::hooks.linehasfunctioncode = [](store::barline& line) { return linehasfunctioncode(line); };
  lines::hooks.linecountsintotals = [](store::barline& line) { return linecountsintotals(line); };
  lines::hooks.ismeshline = [](store::barline& line) { return ismeshline(line); };
  // The incoming list is only read: its codes are normalised on a copy.
  store::incominghook.linehasweight = [](const store::barline& line) {
    store::barline copy = line;
    return linehasweight(copy);
  };
  bending::arcsplithooks.copyfunctionheader = [](std::vector<store::barline>& lines, std::size_t index,
                                                 const store::barline& functionline, std::int32_t quantity,
                                                 std::int16_t setquantity) {
    // The splitter counts positions in std::size_t while generated lines are numbered in 32 bits,
    // so the index is narrowed here, which assumes it fits.
    copyfunctionheader(lines, static_cast<std::int32_t>(index), functionline, quantity, setquantity);
  };
}

}  // namespace functions
