#pragma once
// The state the structure functions share while a function line's bars are drawn, and the
// small routines of the range of bars they all use.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "platform/state.h"

namespace cad {

struct structureglobals {
  // True while a range-of-bars run is made: the stock split then follows the range's rules.
  core::flag rangrunactive = 0;
  // A range's runs may end on a stock bar with its hook (set by the range of bars).
  core::flag ranghookonstock = 0;
  // The runs of a run-count label: the label of the first run counts them.
  std::int32_t runcountdrawn = 0;
  // Where a straight run's spacing label goes: 0 beside its bar over the structure; +1 or -1
  // beyond the outline's edge on the bar's left-hand or right-hand side (looking from its start
  // to its end), the edge runlabeledge from the bar, so no bar of the structure crosses it.
  std::int16_t runlabelside = 0;
  double runlabeledge = 0;
  // The runs report of the last range of bars: its caller shows it and empties it.
  std::string rangrunsreport;
  // What the last range said of its pieces left without a label (also in its runs report), for
  // the status line: empty when every piece has one.
  std::string rangunlabelled;
  // What the last range said of the texts drawn before it that its bars run through.
  std::string rangcrossed;
  // The bent bars' labels of the last range that found no place (standclearalong), told.
  std::vector<std::string> rangbentunplaced, rangbentunplacedhandles;
};
inline structureglobals sg;
inline void resetstructureglobals() { sg = structureglobals{}; }
inline const int structureglobalsreset = platform::registerstatereset(&resetstructureglobals);

// Rows 1.. of a table of columns 1.. (row and column 0 unused) sorted by one column, smallest
// first (a selection sort: equal keys need not keep their order).
void sortrowsbycolumn(std::int32_t column, std::vector<std::vector<double>>& table);
// A clearance; a negative one means the default, 2 inches or 50 millimetres.
double clearanceordefault(double clearance);

}  // namespace cad
