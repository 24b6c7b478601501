#pragma once
// The varying bars of the Qty column's "V" reach the calculation functions here: the set is
// made by functions::generatevaryingbars with a vary group that no line of the open bar list
// carries.
namespace detailing::macros {

void installvaryingbars();

}  // namespace detailing::macros
