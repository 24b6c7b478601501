#pragma once
// The callout text file callout.TXT in the ACAD folder: one callout, bend schedule or bar
// schedule carried from the detailing screen to the drawing. CADcreatecallouttxtfile picks and
// prepares the bar lines of the callout range (the callout choices of callouttextchoices.h),
// then writes the file row by row in the layout of the chosen format; the placer reads it back
// and deletes it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "data/records.h"

namespace cad {

using core::flag;

// The bar lines last picked on the drawing for a bend schedule (positions; from element 1).
inline std::vector<std::int32_t> bendschedulepickedlines = std::vector<std::int32_t>(2, 0);

// The last callout text file took no line of its range (set by CADcreatecallouttxtfile), so the
// command can tell the user why nothing was drawn.
inline bool calloutnolinetaken = false;

// acadfolder + "callout.TXT".
std::string callouttxtpath();

// One prepared line of the callout: a copy of a bar line whose rcshoplen holds the position of
// its source line (the source index).
using workinglist = std::vector<store::barline>;  // from element 1

// What the preparation hands the writer besides the lines.
struct calloutwriteinput {
  workinglist lines = workinglist(1);
  flag convert = 0;            // lengths in the other length unit
  std::string sizemode;        // format 2: "I", "M", "B" or "" (no size conversion)
  flag laborwork = 0;          // some line has labor work (the PREP cell)
  flag dropreqcolumn = 0;      // format 4 without the required-count column
  flag groupedsplice = 0;      // format 8: the grouped-splice comment followed the range line
};

// The rows of the file (without line ends) for the prepared lines and the current choices; the
// choice flags that formats 6 and 9 switch are switched. Call numbers go into mcallnos.
std::vector<std::string> callouttxtrows(calloutwriteinput& in, std::vector<std::int32_t>& mcallnos);

// Selects, folds, sorts and orders the callout range and writes callout.TXT. tfsuccess: -1 once
// the file is written. activatethisafter: the CAD window's title. mcallnos: the call numbers of
// the rows, ending in a spare 0 (caller empties it first).
void CADcreatecallouttxtfile(std::string& activatethisafter, flag& tfsuccess, std::vector<std::int32_t>& mcallnos);
// The same, handing back the rows written (without line ends) for the placer, so that the
// callout drawn is the one written here whatever reaches the shared file meanwhile.
void CADcreatecallouttxtfile(std::string& activatethisafter, flag& tfsuccess, std::vector<std::int32_t>& mcallnos,
                             std::vector<std::string>& rowswritten);

}  // namespace cad
