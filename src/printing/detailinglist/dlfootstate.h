#pragma once
// The run locals of the detailing list's footers, title blocks, page weights and totals pages
// (dlfoot.h, dltotals.h): dlfoot, owned with the rest of the printout's state in dlstate.h.
#include "printing/detailinglist/dlstate.h"

namespace printing {

// dlfoot back to its start values at the start of a run.
void resetdlfoot();

}  // namespace printing
