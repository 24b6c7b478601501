#pragma once
// The footers of the detailing list's wide styles: the 8.5 x 14 notes row, the cut sheet's and
// the 11x17 title blocks with the page's weights by size, and those weights. Every routine
// works on the run state (dlstate.h, dlfootstate.h) and takes no arguments.
//
// Rows are eighths and columns tenths of an inch; texts go through dltextcell.
#include <string>

#include "printing/detailinglist/dlfootstate.h"

namespace printing {

// The footer of the style in force: the notes row (8.5 x 14), the 11x17 title block, else the
// cut sheet title block. Printed before the page is ended.
void dlprintfooter();
// The notes row of an 8.5 x 14 page on row 61, in 8 points; nothing for the customer that
// takes no notes.
void dlnotesblock();
// The cut sheet's title block: the page's weights by size (labels, "=" and whole weights), the
// customer and job block, the order block, the drawing values, delivery date and release in
// large type, and "SHEET n OF m" (or "TOTALS PAGE").
void dlcutsheettitleblock();
// The 11x17 title block: the note box, the weights by size (shifted by setup line 249), the
// sheet number at the top right (setup line 333), the job block and the material block; the
// whole block stands two rows higher for every line fewer than 32 in a group.
void dltitleblock11x17();

// totalweight, the weight of all printlines, when it is still 0.
void dlloadweight();
// The weights of pagelines by size slot into sheetweights (2 to 11 the bars #2 to #11, 12 the
// rest, 13 the page, 14 the load); the page range moves on past the page.
void dlpageweights();

// The order date of the drafter line: the release's, or today's as mm-dd-yyyy (a year of the
// 1990s written with two digits).
std::string dlorderdatetext();


}  // namespace printing
