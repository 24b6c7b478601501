#pragma once
// Rounded bends and hooks in a bar's drawing path: before a bar is drawn in section view (or in
// 3-D when it turns back on itself) its path is rewritten so that bends show their bend
// diameter: a bend becomes a shortened leg, a chord drawn as an arc ("X", angle 500 + the rest
// of the turn) and a shortened next leg; a 180-degree hook a straight tail and a semicircle
// (angle 990) across the bend diameter; an arc of more than one turn two arcs, the second one
// bar diameter plus 6 mm further out. All lengths are whole millimetres.
#include <cstdint>
#include <string>

#include "store/records.h"

namespace cad {

// The bend diameter of the line's bends in millimetres: the standard one for the type and size
// (100 when that is below 25), or the line's own (dimension J of the types that carry it) when
// it lies from 25 to 900 mm; another value of the line's own sounds the error and is ignored.
std::int32_t drawbenddiameter(const store::barline& line, const std::string& bendtype);

// The three passes, in the order the drawing runs them. bardiametermm is the bar's diameter in
// millimetres; splitgrow the extra radius (bar diameter + 6 mm) of the second turn of an arc.
// A turn above 180 degrees is kept as it is (drawn with a sharp corner).
std::string roundpathbends(const std::string& path, std::int32_t benddiameter, double bardiametermm);
std::string deductpathhooks(const std::string& path, std::int32_t benddiameter);
std::string roundpathhooks(const std::string& path, std::int32_t benddiameter, std::int32_t splitgrow,
                           const std::string& bendtype);

// All of it for a line: bend rounding when asked (3-D view, or CAD preference line 101), then
// the hooks.
void roundbarpath(std::string& path, const store::barline& line, const std::string& bendtype, bool roundbends);

}  // namespace cad
