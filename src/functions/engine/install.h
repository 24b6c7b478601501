#pragma once
// Start-up of the calculation functions: the function-code table, and the hooks through which
// the libraries below ask for the function-line tests and the header copy.
namespace functions {

// Fills the seams of the lower libraries: bending::shorthandhooks (lap codes and length
// formulas), materials::hooks.linehasfunctioncode, lines::hooks.linecountsintotals, ismeshline
// and panelgridsquarefeettext, store::incominghook.linehasweight and
// bending::arcsplithooks.copyfunctionheader, and the engine as lines::hooks.computefunctioncode
// and bending::arcsplithooks.generatefunctionbars.
void installfunctionhooks();

}  // namespace functions
