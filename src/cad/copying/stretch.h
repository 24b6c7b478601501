#pragma once
// The "-Stretch-" button: a drawn structure (LINE, GRID, GRIX, CMUV, CIRC) or a drawn bar
// callout is made longer or shorter by pointing at it and picking a base and a displacement
// point. A structure's function inputs change by the displacement in the job's length units and
// its lines and callout are redone; a drawn bar's leg or length changes through the bar stretch.
// A RANG structure stretched already is only recomputed and redrawn.
#include <cstdint>

#include "store/records.h"

namespace cad {

void cmdStretchedit_Click();

// The structure steps: the function line's inputs changed by the picked displacement (drawing
// units; s length units a drawing unit), callout callno's origin moved for a near-end stretch.
// False when the new value was refused (not above 0).
bool stretchstructureinputs(store::barline& line, std::int32_t callno, double x0, double y0, double x1, double y1);

void installstretch();

}  // namespace cad
