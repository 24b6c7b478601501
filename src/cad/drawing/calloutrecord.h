#pragma once
// Writing a callout's entry in the release's callout table, and the two lookups from a drawn
// entity back to its callouts. The record's fields are named as in its file layout
// (companion.h); the callout code reads them as:
//   hasplacement  = the text position is set      placex, placey = the text position
//   calloutformat = callout format (11 drawn bar) callouttext    = the heading (80 characters)
//   choiceflags[1..6]  = drawboxes, sortlines, includenotes, includecommentlines,
//                        includebentbars, includestraightbars
//   choiceflags2[1..4] = includemarklines, includeweight, includetimesfield, includetimesinqty
//   extraoffset   = the schedule boxes' total width
//   structureplaced = a structure outline belongs to the callout, rotation its angle,
//   pointx/pointy its insertion point, haspoint the bars were generated from a structure entity,
//   handle1 that entity, lineeditflag length and width swapped, handle2/textdx/textdy the first
//   text and the placement point minus its point, deletetest the entity was picked by the user,
//   drawstate the view of a drawn bar (0 section, 1 and 2 plan, 3 3-D).
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/companion.h"
#include "core/basic.h"

namespace cad {

// The choice flags in the order the record keeps them.
struct calloutrecordflags {
  core::flag drawboxes = 0, sortlines = 0, includenotes = 0, includecommentlines = 0, includebentbars = 0,
             includestraightbars = 0, includemarklines = 0, includeweight = 0, includetimesfield = 0,
             includetimesinqty = 0;
};
calloutrecordflags recordflags(const calloutrecord& r);

// Grows the table to the call number when needed; with format 11 (a drawn bar) the position is
// left alone (the drawer writes the bar's insertion point itself). A kept position is replaced
// only with newpoint or force. Reads `cs.calloutformat` and `cs.calloutchoices`. A call number
// below 1 changes nothing.
void storecalloutrecord(std::int32_t callno, core::flag newpoint, double x, double y, core::flag withheading,
                        core::flag force, double boxoffset, double boxwidth);

// For the length of a scope, what a structure draws (its bubbles, labels and notes) names no
// callout's first text: a callout's record that names none at the start names none at the end,
// so a text callout placed later takes its own first text as its reference, not a structure's.
class structuretextsscope {
 public:
  structuretextsscope();
  ~structuretextsscope();
  structuretextsscope(const structuretextsscope&) = delete;
  structuretextsscope& operator=(const structuretextsscope&) = delete;

 private:
  std::vector<bool> unnamed_;  // by call number: the record named no first text
};

// The call number an entity's link text carries (0 when none or not a number); rethandle gets
// its library mark text.
std::int32_t Coval(const entity* xobj, std::string& rethandle);

// Appends the call numbers whose structure entity (handle1) is this entity, in record order; the
// caller starts with one element holding 0, which the first match fills.
void zcallnolistfromzobj(const entity* zobj, std::vector<std::int32_t>& zcallnolist);

}  // namespace cad
