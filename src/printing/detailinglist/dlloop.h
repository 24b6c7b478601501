#pragma once
// The detailing list's print loop with its page breaks, the piecemark tags that replace the
// list with setup line 302, and the two small line routines: the values of the line about to
// print and the count of printed lines. They work on the run state of dlstate.h.
#include <cstdint>
#include <string>

#include "core/basic.h"
#include "printing/detailinglist/dlstate.h"

namespace printing {


// Prints printlines onto the pages with their headings, breaks and footers.
void dlprintlist();
// One page with four tags for every line whose note reads "PM,mark-location,quantity".
void dlprintpiecemarktags();
// curmark, curbendtype, linevalues, linedims and curlineweight of printlines(lineindex).
void dlprepareline();
// One more printed line on the page.
void dlnextline();

// The note of a piecemark line, trimmed, begins "PM," (case ignored).
bool dlispiecemarknote(const std::string& note);

}  // namespace printing
