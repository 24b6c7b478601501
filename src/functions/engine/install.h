#pragma once
// Start-up of the calculation functions: the function-code table, and the hooks through which
// the libraries below ask for the function-line tests and the header copy.
namespace functions {

// Fills the hooks of the lower libraries: materials::hooks.linehasfunctioncode,
// lines::hooks.linecountsintotals and ismeshline, store::incominghook.linehasweight and
// bending::arcsplithooks.copyfunctionheader, and the engine as lines::hooks.computefunctioncode
// and bending::arcsplithooks.generatefunctionbars.
void installfunctionhooks();

}  // namespace functions
