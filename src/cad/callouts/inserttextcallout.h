#pragma once
// Placing a callout in the drawing: the rows of the callout text (as the callout text file
// writer made them) become a small table of texts, optionally under a heading and framed by
// boxes with column lines; a true callout links every text to its row's call number, stores
// the call's callout record and gives each row's bar line the handle of its text. Then the
// user may turn it, drag it and give it leaders, the lap schedule is drawn beside it and the
// drawing zooms to it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"

namespace cad {

using core::flag;

// The lap schedule beside a bend schedule: entry k (from 2) is one bar size in use and its
// lap; entries 0 and 1 stay empty (entry 1 stands for the header row "BAR" / "LAP").
struct lapentry {
  std::string size, lap;
};
using lapschedule = std::vector<lapentry>;

// zptx: the reference point's x, given back as received; zpty may grow (a heading without
// boxes, a callout without boxes and heading). mcallnos: the call number of each table row
// (element r - 1 is row r; 0 or a missing entry is the callout's first call number).
// newpickpt: the point was just picked for a new callout (moved right for the boxes, raised for
// a heading without boxes, as the record then keeps it); without it the point is the one a
// callout's record keeps, drawn from as it is. tfsuccess: the caller's success flag;
// the adjustments and the lap schedule run only while it is set. zoomit: zoom to a true
// callout at the end. calloutdrawboxesxtotalwidth: the smallest total width of the columns
// (0: none). rows: the callout text, one entry a line of the file without its line end
// (handed over in memory, so that nothing written in between by anyone else is drawn); an
// empty list draws nothing.
void inserttextcallout(double& zptx, double& zpty, const std::vector<std::int32_t>& mcallnos, flag newpickpt,
                       flag& tfsuccess, flag zoomit, double calloutdrawboxesxtotalwidth, flag lapscheduledotf,
                       const lapschedule& lapsarray, const std::vector<std::string>& rows);

// The piece of a broken schedule (from 0) that table row sarrayptr belongs to; 0 unless the
// callout is a boxed documentation callout and schedulemaxrows is 5 or more.
std::int32_t inserttextcalloutschedbreaknumber(std::int32_t sarrayptr);

}  // namespace cad
