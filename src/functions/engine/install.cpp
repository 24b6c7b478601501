/*
 * Connects the lower libraries to the calculation functions: each hook set here gets a small
 * lambda that calls the matching function of this namespace, so those libraries can call upwards.
 * The lambdas capture nothing and mostly pass their arguments straight on. The two that run the
 * engine first copy the function line and hand results back through the caller's line array and
 * total weight.
 */
#include "functions/engine/install.h"

#include "bending/lengths/arcsplit.h"
#include "bending/lengths/hookshorthand.h"
#include "functions/engine/engine.h"
#include "functions/engine/functioncodes.h"
#include "functions/engine/generatedlines.h"
#include "functions/runs/laps.h"
#include "functions/macros/macrolines.h"
#include "functions/panels/structurepanel.h"
#include "lines/state.h"
#include "materials/materials.h"
#include "store/incoming.h"

namespace functions {

// Has to run before the lower libraries rely on these hooks. The lambdas hold no state, so nothing
// has to outlive this call.
void installfunctionhooks() {
  // The hook wants a yes or no, so any result of islapcode other than 0 counts as a lap code.
  bending::shorthandhooks.islapcode = [](const std::string& text) { return islapcode(text) != 0; };
  bending::shorthandhooks.laplengthfromcode = [](const std::string& code, const store::barline& line,
                                                 std::int16_t barsize, core::flag epoxy) {
    return laplengthfromcode(code, line, barsize, epoxy);
  };
  bending::shorthandhooks.macrocalltext = [](const std::string& formula, std::int32_t count,
                                             const std::string& sizegrade) {
    return macrocalltext(formula, count, sizegrade);
  };
  materials::materialshooks.linehasfunctioncode = [](store::barline& line) { return linehasfunctioncode(line); };
  lines::lineshooks.linecountsintotals = [](store::barline& line) { return linecountsintotals(line); };
  lines::lineshooks.ismeshline = [](store::barline& line) { return ismeshline(line); };
  store::incominghooks.linehasweight = [](const store::barline& line) { return linehasweight(line); };
  bending::arcsplithooks.copyfunctionheader = [](std::vector<store::barline>& lines, std::size_t index,
                                                 const store::barline& functionline, std::int32_t quantity,
                                                 std::int16_t setquantity) {
    // The hook counts with size_t and the function with a 32-bit index, hence the cast;
    // copyfunctionheader itself ignores an index outside the array.
    copyfunctionheader(lines, static_cast<std::int32_t>(index), functionline, quantity, setquantity);
  };
  // Callers below only weigh or split the lines: the engine works on a copy of the function
  // line, and a set that could not be made counts as nothing generated.
  lines::lineshooks.computefunctioncode = [](const store::barline& functionline, std::vector<store::barline>& out,
                                        double& totalweight, flag imperiallengths) {
    store::barline copy = functionline;
    computefunctioncode(copy, out, totalweight, imperiallengths);
  };
  bending::arcsplithooks.generatefunctionbars = [](const store::barline& functionline,
                                                   std::vector<store::barline>& out, double& totalweight) {
    // Changes the engine makes to the line end with this copy, so the caller's const line stays as
    // it was.
    store::barline copy = functionline;
    generatefunctionbars(copy, out, totalweight);
  };
  lines::lineshooks.panelgridsquarefeettext = [](const std::vector<store::barline>& lines) {
    return panelgridsquarefeettotals(lines);
  };
}

}  // namespace functions
