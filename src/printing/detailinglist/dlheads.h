#pragma once
// The page headings of the detailing list printout: the dispatcher that every new page (and the
// totals chart, weight summary and totals page) runs, the placing list heading it prints itself
// on portrait and landscape pages, and the headings of the other styles: cut sheet and shipping
// list, 11x17, 8.5 x 14, bending details, label list, varying straight bars and the iron list
// with its chart of piece marks against locations.
//
// Every routine works on the run state of dlstate.h (dlchoices, dlrun, dlloc, and dlheadloc,
// the headings' own locals), takes no arguments and returns nothing.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "printing/detailinglist/dlstate.h"

namespace printing {



// The heading of every page: the shared values, then the style's heading.
void dlprintheading();
void dlheadingplacinglist();  // portrait and landscape placing list
void dlheadingcutsheet();
void dlheading85x14();
void dlheading11x17();
void dlheadingbendingdetails();
void dlheadinglabellist();
void dlheadingvarystrbars();
void dlheadingironlist();
// The iron list's chart of piece quantities by location, on its first page.
void dlpiecemarkchart();
// The distinct locations of the printed lines' notes, sorted by their first piecemark number.
void dlbuildlocationtable();
// One column per piece of the categories XP, SP, XL, SL, XI, SI: quantity at each location and
// the total. Reads the location table.
void dlbuildpiecemarktable();

// --- texts the headings share ---

// "Thursday, Mar 5 2026", with " 02:30 PM" after it unless setup line 126 is N.
std::string dlheadingdatetext();
// Today as MM/DD/YY.
std::string dlheadingtodaymmddyy();
// coating name of the release's material code, " GR", the grade, two blanks and the SAC text.
std::string dlheadingmaterialtext();

}  // namespace printing
