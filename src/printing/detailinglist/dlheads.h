#pragma once
// The page headings of the detailing list printout: the dispatcher that every new page (and the
// totals chart, weight summary and totals page) runs, the placing list heading it prints itself
// on portrait and landscape pages, and the headings of the other styles: cut sheet and shipping
// list, 11x17, 8.5 x 14, bending details, label list, varying straight bars and the iron list
// with its chart of piece marks against locations.
//
// Every routine works on the run state of dlstate.h (dlchoices, dlrun, dlloc) and the state
// below, takes no arguments and returns nothing.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace printing {

// Sizes of the iron list's chart tables: location rows and piece columns.
constexpr int dllocationrows = 100;
constexpr int dlpiececolumns = 33;
// Chart rows of a piece column: 1 the piece key, 2 to 99 the quantity at location row r - 1,
// 100 the piece's total.
constexpr int dlpiecetotalrow = 100;

// The locals of the headings: the iron list's tables and the values every heading prepares.
// Nothing here is carried from page to page; each heading recomputes what it prints.
struct detailinglistheadinglocals {
  // Row r (1 to 100): [1] the location, [2] the mark digits before the note's "-".
  std::array<std::array<std::string, 3>, dllocationrows + 1> locationtable{};
  // [r][j]: r as dlpiecetotalrow describes, j the piece 1 to 33 in the order found. Quantities
  // are number texts with a leading blank before zero and positive values.
  std::array<std::array<std::string, dlpiececolumns + 1>, dlpiecetotalrow + 1> piecemarktable{};
  std::int16_t tablerows = 0;  // locations, then pieces counted by the last build
  std::string sactext;         // "SAC=" and the release's bid item, or empty
  double logox = 0;            // twips: where the last logo was drawn
  bool savedbold = false;      // the font's bold around a bold heading text
  std::int16_t headingcol = 0; // the 8.5 x 14 heading's cell column
  std::string weightunits;     // "LBS" or "KG" in the 8.5 x 14 heading's total weight
};
inline detailinglistheadinglocals dlheadloc;


// Empties dlheadloc and the clock (tests).
void resetdlheads();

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
