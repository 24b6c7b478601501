#pragma once
// The reset of every state struct of the detailing screen, for tests: the grid (with its model's
// shape and active cell), the keys and clicks, the line editing flags, the Code and Qty stages,
// the group operations, the menus and their detailing list choices, the folder search, the
// function and dimension grids and the calculators. Registered with the program's resets, so
// testsupport::resetglobals covers it. The seams of actionhooks and screenhooks are no state:
// the program fills them once, and a test that stands in for one puts it back.
#include "platform/state.h"

namespace detailing {

void resetdetailingstate();
inline const int detailingstatereset = platform::registerstatereset(&resetdetailingstate);

}  // namespace detailing
