#pragma once
// Start-up of the calculation functions: the function-code table, and the hooks through which
// the libraries below ask for the function-line tests and the header copy.
namespace functions {

// Fills the seams of the lower libraries: bending::shorthandhooks (lap codes and length
// formulas), materials::materialshooks.linehasfunctioncode, lines::lineshooks.linecountsintotals, ismeshline
// and panelgridsquarefeettext, store::incominghooks.linehasweight and
// bending::arcsplithooks.copyfunctionheader, and the engine as lines::lineshooks.computefunctioncode
// and bending::arcsplithooks.generatefunctionbars.
void installfunctionhooks();

}  // namespace functions
