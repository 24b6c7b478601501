#pragma once
// The totals of the detailing list printout: the coating breakout and page-one questions, the
// totals array of the printed lines, the totals chart of the wide styles, the shipping list
// totals page of the others and the weight summary. Every routine works on the run state
// (dlstate.h, dlfootstate.h) and takes no arguments.
//
// Rows are eighths and columns tenths of an inch; a totals row stands on the whole row nearest
// to totalsrow + toprow (halves to even).
namespace printing {

// Asks once, at the first printed line with a coating code, whether the chart is broken out by
// coating (setup line 585 on).
void dlaskmaterialbreakout();
// The breakout question, then for a short cut sheet, 11x17 or 8.5 x 14 list whether the totals
// chart goes on page one below the lines (setup line 611 Y or N, else a question).
void dlasktotalsonpageone();
// The totals of printlines (with the breakout one column per coating, computed in estimating
// mode with the program's modes put back) and, for the cut sheet with setup line 595, those of
// its stock lines.
void dlcomputetotals();
// For one customer's cut sheet with setup lines 595 and 596: materials that are not rebar lose
// their straight weight (and the total row with them), or their straight pieces when they
// have no straight weight.
void dlclearnonrebarstraight();

// The totals chart of the cut sheet, 11x17 and 8.5 x 14 styles (the weight summary in its
// place with setup line 39), on page one or on a page of its own, with its footer.
void dlprinttotalschart();
// Appends the two-letter code of dlfoot.coatingcolumn to dlloc.scratchtext when the totals are
// broken out by coating.
void dlcoatingsuffixlabel();
// The job's mill test report marks.
void dlprintmtrnotice();
// The longest bar and the widest bent bar, three and five rows below the last totals row.
void dlprintlongwidebars();
// The totals page: the chart for the wide styles, the shipping list totals page otherwise;
// nothing when no totals page is printed.
void dlprinttotalspage();
// The weight summary page: bent (heavy and light together), straight and total by size with
// item numbers and grade, the footer, the mill test marks, the notice, DATE SHIPPED and the
// shipping boxes. Light bent stays merged into heavy bent in the totals afterwards.
void dlprintweightsummary();

}  // namespace printing
