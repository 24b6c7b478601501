#pragma once
// Wall panels measured and stiffeners placed from them: the stiffener cages beside a panel's
// openings #1 and #2, the square feet of one panel line, and the square-feet totals of the
// panels and grids of a list for the release weight report.
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace functions {

// Writes width w, height (panel height - 2 clearances), distance from left and from bottom of
// up to four stiffeners of the STIF line: one on each side of opening #1 and of opening #2
// where the room between the opening and the panel edge takes w plus the clearance.
void stiffenersfrompanel(store::barline& stiffenerline, const store::barline& panelline, std::int32_t width);

// The panel's square feet (openings and knockouts considered) times its pieces. The line's
// quantity becomes 1 and, outside estimating mode, its multiplier 1 and its deduct mark clear:
// pass a copy.
double panelsquarefeet(store::barline& line);

// "Panels Total Square Feet = 12,345" and, two line breaks after it when both are there,
// "Grid/Grix Total Square Feet = ..." of the PANL and the GRID/GRIX lines of lines 1..n; "" when
// there are neither. The lines are not changed.
std::string panelgridsquarefeettotals(const std::vector<store::barline>& lines);

}  // namespace functions
